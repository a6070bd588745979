// The RTF writer: control characters escaped, characters outside ASCII as
// \uN escapes, a colour table of the colours used and one \cf per run.

#include <gtest/gtest.h>

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include "platform/vcl/RtfWriter.h"

TEST(RtfWriterTest, EscapesControlCharactersAndNonAscii) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("a{b}\\c\tGr\u00fc\u00dfe\nnext"));
  const QByteArray rtf = DocumentToRtf(document);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  EXPECT_TRUE(rtf.contains("\\cf1 a\\{b\\}\\\\c\\tab Gr\\u252?\\u223?e\\par\n\\cf1 next")) << rtf.constData();
  EXPECT_TRUE(rtf.endsWith("\\par\n}\n"));
}

TEST(RtfWriterTest, EachColourOnceInTheTableInTheOrderFirstUsed) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat red, blue;
  red.setForeground(QColor(255, 0, 0));
  blue.setForeground(QColor(0, 0, 255));
  cursor.insertText(QStringLiteral("one"), red);
  cursor.insertText(QStringLiteral("two"), blue);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("three"), red);
  const QByteArray rtf = DocumentToRtf(document);
  // The lone semicolon at the start is entry 0, the default colour, so the first colour used gets
  // number 1.
  EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}")) << rtf.constData();
  // "three" goes back to number 1, as red is already in the table.
  EXPECT_TRUE(rtf.contains("\\cf1 one\\cf2 two\\par\n\\cf1 three")) << rtf.constData();
}

TEST(RtfWriterTest, AFileThatCannotBeWrittenRaises) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("x"));
  EXPECT_THROW(SaveDocumentToRtfFile(document, QStringLiteral("/nonexistent-folder/log.rtf")), std::exception);
}
