#include "platform/vcl/FilerText.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <cmath>

namespace {

QString FloatText(double value, const char* suffix) {
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
  return text + QLatin1String(suffix);
}

QString QuotedText(const QString& text) {
  QString quoted = text;
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}

// Reads one value of the text form into the writer.
class TValueTextParser {
 public:
  TValueTextParser(TWriter& writer, const QString& text) : m_writer(writer), m_text(text) {}

  void Run() {
    Value();
    SkipBlanks();
    if (m_position < m_text.size()) Fail(QStringLiteral("end of text"));
  }

 private:
  [[noreturn]] void Fail(const QString& expected) const {
    throw EReadError(QStringLiteral("Invalid value text: %1 expected at position %2").arg(expected).arg(m_position + 1));
  }
  void SkipBlanks() {
    while (m_position < m_text.size() && m_text[m_position].isSpace()) ++m_position;
  }
  QChar Peek() {
    SkipBlanks();
    return m_position < m_text.size() ? m_text[m_position] : QChar();
  }
  bool Take(QChar c) {
    if (Peek() != c) return false;
    ++m_position;
    return true;
  }
  static bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
  static bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }

  QString Ident() {
    const qsizetype start = m_position;
    while (m_position < m_text.size() && IsIdentPart(m_text[m_position])) ++m_position;
    return m_text.mid(start, m_position - start);
  }

  void Value() {
    const QChar c = Peek();
    if (c == u'(') {
      ++m_position;
      m_writer.WriteListBegin();
      if (!Take(u')')) {
        do Value();
        while (Take(u','));
        if (!Take(u')')) Fail(QStringLiteral("',' or ')'"));
      }
      m_writer.WriteListEnd();
    } else if (c == u'[') {
      ++m_position;
      QStringList members;
      if (!Take(u']')) {
        do {
          if (!IsIdentStart(Peek())) Fail(QStringLiteral("set member"));
          members << Ident();
        } while (Take(u','));
        if (!Take(u']')) Fail(QStringLiteral("',' or ']'"));
      }
      m_writer.WriteSet(members);
    } else if (c == u'\'') {
      m_writer.WriteString(Quoted());
    } else if (c == u'{') {
      ++m_position;
      const qsizetype start = m_position;
      while (m_position < m_text.size() && m_text[m_position] != u'}') ++m_position;
      if (m_position >= m_text.size()) Fail(QStringLiteral("'}'"));
      const QString digits = m_text.mid(start, m_position - start).remove(u' ');
      ++m_position;
      const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
      if (digits.size() % 2 != 0 || bytes.toHex().toUpper() != digits.toUpper().toLatin1()) Fail(QStringLiteral("hexadecimal digits"));
      m_writer.WriteBinary(bytes);
    } else if (c == u'-' || c == u'+' || c == u'.' || c.isDigit()) {
      Number();
    } else if (IsIdentStart(c)) {
      const QString ident = Ident();
      if (ident.compare(u"True", Qt::CaseInsensitive) == 0)
        m_writer.WriteBoolean(true);
      else if (ident.compare(u"False", Qt::CaseInsensitive) == 0)
        m_writer.WriteBoolean(false);
      else if (ident.compare(u"Null", Qt::CaseInsensitive) == 0)
        m_writer.WriteVariant(OleVariant::Null());
      else
        m_writer.WriteIdent(ident);
    } else {
      Fail(QStringLiteral("value"));
    }
  }

  QString Quoted() {
    QString text;
    ++m_position;
    for (;;) {
      if (m_position >= m_text.size()) Fail(QStringLiteral("closing quote"));
      const QChar c = m_text[m_position++];
      if (c != u'\'') {
        text += c;
      } else if (m_position < m_text.size() && m_text[m_position] == u'\'') {
        text += c;
        ++m_position;
      } else {
        return text;
      }
    }
  }

  void Number() {
    const qsizetype start = m_position;
    if (m_text[m_position] == u'-' || m_text[m_position] == u'+') ++m_position;
    bool isFloat = false, digits = false;
    auto skipDigits = [&] {
      while (m_position < m_text.size() && m_text[m_position].isDigit()) {
        ++m_position;
        digits = true;
      }
    };
    skipDigits();
    if (m_position < m_text.size() && m_text[m_position] == u'.') {
      isFloat = true;
      ++m_position;
      skipDigits();
    }
    if (!digits) Fail(QStringLiteral("number"));
    if (m_position < m_text.size() && (m_text[m_position] == u'e' || m_text[m_position] == u'E')) {
      isFloat = true;
      ++m_position;
      if (m_position < m_text.size() && (m_text[m_position] == u'-' || m_text[m_position] == u'+')) ++m_position;
      digits = false;
      skipDigits();
      if (!digits) Fail(QStringLiteral("exponent"));
    }
    const QString number = m_text.mid(start, m_position - start);
    const QChar suffix = m_position < m_text.size() ? m_text[m_position].toLower() : QChar();
    if (suffix == u's' || suffix == u'c' || suffix == u'd') {
      ++m_position;
      const double value = number.toDouble();
      if (suffix == u's')
        m_writer.WriteSingle(float(value));
      else if (suffix == u'c')
        m_writer.WriteCurrency(OleVariant(value).ToCurrency());
      else
        m_writer.WriteDate(value);
    } else if (isFloat) {
      m_writer.WriteFloat(number.toDouble());
    } else {
      bool ok = false;
      const qint64 value = number.toLongLong(&ok);
      if (!ok) Fail(QStringLiteral("64-bit integer"));
      m_writer.WriteInteger(value);
    }
    if (m_position < m_text.size() && IsIdentPart(m_text[m_position])) Fail(QStringLiteral("separator"));
  }

  TWriter& m_writer;
  const QString& m_text;
  qsizetype m_position = 0;
};

}  // namespace

QString ReadValueText(TReader& reader) {
  switch (reader.NextValue()) {
    case vaList: {
      reader.ReadListBegin();
      QStringList items;
      while (!reader.EndOfList()) items << ReadValueText(reader);
      reader.ReadListEnd();
      return u'(' + items.join(QStringLiteral(", ")) + u')';
    }
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
      return QString::number(reader.ReadInt64());
    case vaSingle:
      return FloatText(reader.ReadSingle(), "s");
    case vaDouble:
      return FloatText(reader.ReadFloat(), "");
    case vaCurrency:
      return FloatText(reader.ReadCurrency().ToDouble(), "c");
    case vaDate:
      return FloatText(reader.ReadDate(), "d");
    case vaString:
      return QuotedText(reader.ReadString());
    case vaIdent:
      return reader.ReadIdent();
    case vaFalse:
    case vaTrue:
      return reader.ReadBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case vaBinary:
      return u'{' + QString::fromLatin1(reader.ReadBinary().toHex().toUpper()) + u'}';
    case vaSet:
      return u'[' + reader.ReadSet().join(QStringLiteral(", ")) + u']';
    case vaNull:
      reader.SkipValue();
      return QStringLiteral("Null");
    default:
      throw EReadError(QStringLiteral("The value has no text form"));
  }
}

void WriteValueText(TWriter& writer, const QString& text) { TValueTextParser(writer, text).Run(); }
