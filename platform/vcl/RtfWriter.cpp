/*
 * Builds RTF in two stages: the body comes first, block by block, and the colours met on the way
 * are gathered for the table that has to stand before it. Each text fragment becomes a colour
 * switch followed by its escaped text. Saving writes the same bytes through a QSaveFile, so the
 * target is replaced only on commit.
 */
#include "platform/vcl/RtfWriter.h"

#include <QtCore/QSaveFile>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

#include "platform/com/Exceptions.h"

namespace {

// Text as RTF: the control characters \ { } escaped, tabs as \tab, a line
// break inside a paragraph as \line, other characters above 127 as \uN?.
void AppendEscaped(QByteArray& out, const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += char(u);
    } else if (u == u'\t') {
      // The space ends the control word and is swallowed by readers; without it a following letter
      // would join the word.
      out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == u'\n') {
      out += "\\line ";
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u" + QByteArray::number(int16_t(u)) + '?';
    }
  }
}

}  // namespace

QByteArray DocumentToRtf(const QTextDocument& document) {
  QList<QRgb> colors;
  auto colorIndex = [&colors](const QColor& color) {
    const QRgb rgb = color.rgb();
    qsizetype index = colors.indexOf(rgb);
    if (index < 0) {
      colors.append(rgb);
      index = colors.size() - 1;
    }
    return int(index) + 1;  // 0 is the default colour
  };
  const QColor defaultColor(Qt::black);
  QByteArray body;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) body += "\\par\n";
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QBrush brush = fragment.charFormat().foreground();
      const QColor color = brush.style() == Qt::NoBrush ? defaultColor : brush.color();
      body += "\\cf" + QByteArray::number(colorIndex(color)) + ' ';
      AppendEscaped(body, fragment.text());
    }
  }
  // The lone ";" after \colortbl is entry 0, so the first gathered colour is \cf1.
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}\n{\\colortbl ;";
  for (const QRgb rgb : colors)
    rtf += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
           QByteArray::number(qBlue(rgb)) + ';';
  rtf += "}\n\\f0\\fs20 " + body + "\\par\n}\n";
  return rtf;
}

void SaveDocumentToRtfFile(const QTextDocument& document, const QString& fileName) {
  QSaveFile file(fileName);
  // A failure at any of the three steps leaves an existing file with its old content.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(DocumentToRtf(document)) < 0 ||
      !file.commit())
    throw Exception(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
}
