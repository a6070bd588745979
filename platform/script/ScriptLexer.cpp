/*
 * Turns script text into a flat list of tokens in one pass from left to right. At each position
 * the first branch that fits the character consumes its text and moves i on, so the order of the
 * branches matters. Blanks, comments and line continuations leave no token, while statement ends
 * do. Malformed text raises EScriptError with the current line and no module.
 */
#include "platform/script/ScriptLexer.h"

#include <QtCore/QDate>

#include "platform/script/ScriptError.h"

// The lexer has no keyword kind: keywords arrive as Name tokens and are told apart here, ignoring
// case. A String token with the same text does not match.
bool TScriptToken::Is(const char* keyword) const {
  return kind == TTokenKind::Name && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

namespace {

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// #yyyy-mm-dd# or #m/d/yyyy#, with an optional hh:nn[:ss], as days since 1899-12-30.
bool ParseDateLiteral(const QString& text, double& days) {
  // One part is a date, two are date and time. On failure days is left untouched.
  const QStringList parts = text.trimmed().split(u' ', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.size() > 2) return false;
  QDate date = QDate::fromString(parts[0], QStringLiteral("yyyy-MM-dd"));
  // Month first: 3/4/2024 is 4 March.
  if (!date.isValid()) date = QDate::fromString(parts[0], QStringLiteral("M/d/yyyy"));
  if (!date.isValid()) return false;
  double fraction = 0;
  if (parts.size() == 2) {
    QTime time = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
    if (!time.isValid()) time = QTime::fromString(parts[1], QStringLiteral("H:mm"));
    if (!time.isValid()) return false;
    // Milliseconds over those of a day: 18:00 gives 64800000 / 86400000 = 0.75.
    fraction = time.msecsSinceStartOfDay() / 86400000.0;
  }
  // For 1900-01-01 12:00 this is 2 days plus 0.5, so 2.5.
  days = double(QDate(1899, 12, 30).daysTo(date)) + fraction;
  return true;
}

}  // namespace

std::vector<TScriptToken> TokenizeScript(const QString& src) {
  std::vector<TScriptToken> tokens;
  int line = 1;
  const qsizetype n = src.size();
  qsizetype i = 0;
  // A line break ends a statement as "\n", a colon as ":".
  auto endStatement = [&](const char* text = "\n") {
    // Blank lines and comments before the first statement give no token, and consecutive ends
    // merge into one.
    if (tokens.empty()) return;
    if (tokens.back().kind == TTokenKind::EndOfStatement) {
      // A line break outranks a colon: "a = 1 :" at the end of a line ends as "\n". A colon after
      // a break changes nothing.
      if (text[0] == '\n') tokens.back().text = QStringLiteral("\n");
      return;
    }
    tokens.push_back({TTokenKind::EndOfStatement, QLatin1String(text), 0, line});
  };
  // Stops before the break, so the main loop still ends the statement and counts the line.
  auto skipToLineEnd = [&] {
    while (i < n && src[i] != u'\n' && src[i] != u'\r') ++i;
  };
  while (i < n) {
    const QChar c = src[i];
    if (c == u' ' || c == u'\t') {
      ++i;
      continue;
    }
    if (c == u'\r' || c == u'\n') {
      // Called before line goes up, so the token bears the number of the line it ends. CR LF
      // counts as one break.
      endStatement();
      if (c == u'\r' && i + 1 < n && src[i + 1] == u'\n') ++i;
      ++i;
      ++line;
      continue;
    }
    if (c == u'\'') {
      skipToLineEnd();
      continue;
    }
    // Must precede the name branch, since an underscore can also start a name. If other text
    // follows the blanks, control falls through to that branch.
    if (c == u'_' && (i + 1 >= n || src[i + 1] == u'\r' || src[i + 1] == u'\n' || src[i + 1] == u' ' ||
                      src[i + 1] == u'\t')) {
      // A line continuation: the rest of the line must be blank.
      qsizetype j = i + 1;
      while (j < n && (src[j] == u' ' || src[j] == u'\t')) ++j;
      if (j >= n || src[j] == u'\r' || src[j] == u'\n') {
        if (j < n && src[j] == u'\r' && j + 1 < n && src[j + 1] == u'\n') ++j;
        // Jumping past the break avoids an end-of-statement token; the line must still be counted
        // here, or later errors would name the wrong one.
        i = j + 1;
        ++line;
        continue;
      }
    }
    if (c == u':') {
      endStatement(":");
      ++i;
      continue;
    }
    if (c == u'"') {
      QString text;
      ++i;
      for (;;) {
        // Tested before src[i] is used, and it keeps a string within its line.
        if (i >= n || src[i] == u'\n' || src[i] == u'\r')
          throw EScriptError(ScriptErr::UnterminatedString, QStringLiteral("Unterminated string constant"), {}, line);
        if (src[i] == u'"') {
          // A doubled quote stands for one: "a""b" gives a"b.
          if (i + 1 < n && src[i + 1] == u'"') {
            text += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += src[i++];
      }
      tokens.push_back({TTokenKind::String, text, 0, line});
      continue;
    }
    if (c == u'#') {
      const qsizetype close = src.indexOf(u'#', i + 1);
      double days = 0;
      if (close < 0 || !ParseDateLiteral(src.mid(i + 1, close - i - 1), days))
        throw EScriptError(ScriptErr::SyntaxError, QStringLiteral("Syntax error"), {}, line);
      tokens.push_back({TTokenKind::Date, src.mid(i + 1, close - i - 1), days, line});
      i = close + 1;
      continue;
    }
    // A dot starts a number only before a digit; otherwise it becomes an operator, as in obj.Name.
    // A sign is likewise a separate operator.
    if (c.isDigit() || (c == u'.' && i + 1 < n && src[i + 1].isDigit())) {
      qsizetype j = i;
      bool isFloat = false;
      while (j < n && src[j].isDigit()) ++j;
      if (j < n && src[j] == u'.') {
        isFloat = true;
        ++j;
        while (j < n && src[j].isDigit()) ++j;
      }
      if (j < n && (src[j] == u'e' || src[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (src[k] == u'+' || src[k] == u'-')) ++k;
        // The exponent is taken only if a digit follows; "1e" gives the number 1 and then the name
        // e.
        if (k < n && src[k].isDigit()) {
          isFloat = true;
          j = k;
          while (j < n && src[j].isDigit()) ++j;
        }
      }
      const QString text = src.mid(i, j - i);
      const double value = text.toDouble();
      // Whole numbers beyond the 32-bit range become Float: 2147483647 is an Integer, 2147483648
      // is not.
      tokens.push_back({isFloat || value > 2147483647.0 ? TTokenKind::Float : TTokenKind::Integer, text, value, line});
      i = j;
      continue;
    }
    if (c == u'&' && i + 1 < n && (src[i + 1] == u'h' || src[i + 1] == u'H')) {
      qsizetype j = i + 2;
      while (j < n && (src[j].isDigit() || QStringLiteral("abcdefABCDEF").contains(src[j]))) ++j;
      bool ok = false;
      const qlonglong value = src.mid(i + 2, j - i - 2).toLongLong(&ok, 16);
      // Also refuses &H with no digits. The value's size then picks the width: &H8000 wraps in 16
      // bits to -32768, while &H10000 is read in 32 bits and stays 65536.
      if (!ok || value > 0xFFFFFFFFLL)
        throw EScriptError(ScriptErr::SyntaxError, QStringLiteral("Syntax error"), {}, line);
      // &HFFFF and &HFFFFFFFF are -1 as in VBScript.
      const double number = value > 0xFFFF && value <= 0xFFFFFFFFLL ? double(int32_t(uint32_t(value)))
                            : value > 0x7FFF                      ? double(int16_t(uint16_t(value)))
                                                                  : double(value);
      tokens.push_back({TTokenKind::Integer, src.mid(i, j - i), number, line});
      // An & touching the digits belongs to the literal, so joining text to it needs a blank
      // before the operator.
      if (j < n && src[j] == u'&') ++j;
      i = j;
      continue;
    }
    if (IsNameStart(c)) {
      qsizetype j = i;
      while (j < n && IsNameChar(src[j])) ++j;
      const QString name = src.mid(i, j - i);
      // Compares the whole word, so remark stays a name.
      if (name.compare(QLatin1String("rem"), Qt::CaseInsensitive) == 0) {
        skipToLineEnd();
        continue;
      }
      tokens.push_back({TTokenKind::Name, name, 0, line});
      i = j;
      continue;
    }
    // The brackets are dropped, and the text between them may hold characters that a plain name
    // cannot.
    if (c == u'[') {
      const qsizetype close = src.indexOf(u']', i);
      if (close < 0) throw EScriptError(ScriptErr::ExpectedIdentifier, QStringLiteral("Expected identifier"), {}, line);
      tokens.push_back({TTokenKind::Name, src.mid(i + 1, close - i - 1), 0, line});
      i = close + 1;
      continue;
    }
    // Tried before the single characters, or "<=" would split into "<" and "=".
    static const char* const twoChar[] = {"<=", ">=", "<>"};
    bool matched = false;
    for (const char* op : twoChar) {
      if (src.mid(i, 2) == QLatin1String(op)) {
        tokens.push_back({TTokenKind::Operator, QLatin1String(op), 0, line});
        i += 2;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (QStringLiteral("+-*/\\^&=<>(),.").contains(c)) {
      // Keeps the difference between "f (x)" and "f(x)", which is otherwise lost because blanks
      // leave no token.
      const bool blank = i > 0 && (src[i - 1] == u' ' || src[i - 1] == u'\t');
      tokens.push_back({TTokenKind::Operator, QString(c), 0, line, blank});
      ++i;
      continue;
    }
    throw EScriptError(ScriptErr::InvalidCharacter, QStringLiteral("Invalid character"), {}, line);
  }
  // Closes a last statement that has no line break. An empty or comment-only script yields just
  // EndOfFile.
  endStatement();
  tokens.push_back({TTokenKind::EndOfFile, {}, 0, line});
  return tokens;
}
