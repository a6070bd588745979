// The built-in functions and constants of the language as the scripts use
// them: strings, conversions, tests, arrays, dates and MsgBox.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/script/ScriptEngine.h"
#include "platform/script/ScriptObjects.h"

namespace {

using TArgs = std::vector<OleVariant>;
using TFunction = std::function<OleVariant(TScriptEngine&, TArgs&)>;

// One entry of the function table. CallBuiltinFunction checks the argument count against both
// limits before the call, so a body may read its first minArgs arguments without testing for them.
struct TBuiltin {
  int minArgs;
  int maxArgs;  // -1: any number
  TFunction call;
};

// Being noreturn, it lets the if chains of DateAdd, DateDiff and datepart end with a call to it
// and leave their result variable unset on that path.
[[noreturn]] void InvalidCall() { ScriptFail(ScriptErr::InvalidCall, ScriptErrorText(ScriptErr::InvalidCall)); }

OleVariant Opt(const TArgs& a, size_t i) { return i < a.size() ? a[i] : OleVariant(); }
bool Has(const TArgs& a, size_t i) { return i < a.size(); }

// Day 0 of a script date. The whole part of a date value counts days from here and the fraction is
// the time of day, so 1.5 is noon on the day after this one.
const QDate kDateBase(1899, 12, 30);

// Text goes through the locale's strToDate hook and fails as a type mismatch when it can't be
// read; other values are taken as a day number.
QDateTime ToDateTime(const OleVariant& v) {
  double days;
  if (v.VarType() == varOleStr || v.VarType() == varString) {
    if (!VariantLocaleHooks().strToDate(v.ToString(), days))
      ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  } else {
    days = ScriptToDouble(v);
  }
  const double whole = std::trunc(days);
  // Below zero the fraction still counts forward from midnight: -1.25 splits into day -1 and 0.25,
  // which is 06:00 on the day before the base. Hence trunc and fabs rather than floor.
  const double fraction = std::fabs(days - whole);
  const QDate date = kDateBase.addDays(qint64(whole));
  return QDateTime(date, QTime(0, 0).addMSecs(int(std::llround(fraction * 86400000.0) % 86400000)));
}

OleVariant FromDateTime(const QDateTime& dt) {
  const double whole = double(kDateBase.daysTo(dt.date()));
  const double fraction = dt.time().msecsSinceStartOfDay() / 86400000.0;
  // On days before the base the time is subtracted, to match how ToDateTime reads it: day -1 at
  // 06:00 gives -1 - 0.25 = -1.25. Adding would give -0.75, which reads back as day 0 at 18:00.
  return OleVariant::FromDate(whole >= 0 ? whole + fraction : whole - fraction);
}

// 1 for the first day of the week (Sunday unless firstDay says otherwise, 1 Sunday ... 7 Saturday).
int Weekday(const QDate& d, int firstDay = 1) {
  if (firstDay == 0) firstDay = 1;  // vbUseSystemDayOfWeek
  if (firstDay < 1 || firstDay > 7) ScriptFail(ScriptErr::InvalidCall, ScriptErrorText(ScriptErr::InvalidCall));
  // Qt numbers the days from Monday 1 to Sunday 7; the remainder maps Sunday to 1 and Saturday to
  // 7.
  const int sundayBased = d.dayOfWeek() % 7 + 1;
  // Adding 7 keeps the left side of % from going negative: a Sunday with firstDay 2 gives (1 - 2 +
  // 7) % 7 + 1 = 7, the last day of a week that starts on Monday.
  return (sundayBased - firstDay + 7) % 7 + 1;
}

// A negative number goes back in time. The intervals y, d and w add plain days. Year and month
// steps use Qt's calendar arithmetic, which falls back to the last valid day: January 31 plus one
// month is the last day of February.
OleVariant DateAdd(const QString& interval, double number, const QDateTime& dt) {
  const QString i = interval.toLower();
  // The fraction is dropped toward zero, so 1.9 hours adds one hour and -1.9 takes one away.
  const qint64 n = qint64(std::trunc(number));
  QDateTime r;
  if (i == u"yyyy") r = dt.addYears(int(n));
  else if (i == u"q") r = dt.addMonths(int(n * 3));
  else if (i == u"m") r = dt.addMonths(int(n));
  else if (i == u"y" || i == u"d" || i == u"w") r = dt.addDays(n);
  else if (i == u"ww") r = dt.addDays(n * 7);
  else if (i == u"h") r = dt.addSecs(n * 3600);
  else if (i == u"n") r = dt.addSecs(n * 60);
  else if (i == u"s") r = dt.addSecs(n);
  else InvalidCall();
  return FromDateTime(r);
}

// Counts calendar boundaries crossed from a to b, negative when b is earlier: December 31 to
// January 1 is one year, and November to the next February is 4 + (0 - 3) = 1 quarter. The
// interval w differs, as it counts whole spans of seven days.
OleVariant DateDiff(const QString& interval, const QDateTime& a, const QDateTime& b) {
  const QString i = interval.toLower();
  qint64 r;
  // For ww both dates are first moved back to their Sunday, so a Saturday and the day after it are
  // one week apart. For h and n the times are cut to the full hour or minute, so 9:59 to 10:01 is
  // one hour.
  if (i == u"yyyy") r = b.date().year() - a.date().year();
  else if (i == u"q") r = (b.date().year() - a.date().year()) * 4 + ((b.date().month() - 1) / 3 - (a.date().month() - 1) / 3);
  else if (i == u"m") r = (b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
  else if (i == u"y" || i == u"d") r = a.date().daysTo(b.date());
  else if (i == u"w") r = a.date().daysTo(b.date()) / 7;
  else if (i == u"ww") r = (a.date().addDays(-(Weekday(a.date()) - 1))).daysTo(b.date().addDays(-(Weekday(b.date()) - 1))) / 7;
  else if (i == u"h") r = QDateTime(a.date(), QTime(a.time().hour(), 0)).secsTo(QDateTime(b.date(), QTime(b.time().hour(), 0))) / 3600;
  else if (i == u"n") r = QDateTime(a.date(), QTime(a.time().hour(), a.time().minute())).secsTo(QDateTime(b.date(), QTime(b.time().hour(), b.time().minute()))) / 60;
  else if (i == u"s") r = a.secsTo(b);
  else InvalidCall();
  // The result is a Long when it fits in 32 bits; a larger one, such as the seconds in a century,
  // becomes a Double instead of wrapping.
  return r >= INT32_MIN && r <= INT32_MAX ? OleVariant(int32_t(r)) : OleVariant(double(r));
}

// The names follow the script's types, not the enum's: varSmallint is the 16-bit Integer and
// varInteger the 32-bit Long. Arrays are tested first because the switch has no case for them.
QString TypeName(const OleVariant& v) {
  if (v.IsArray()) return QStringLiteral("Variant()");
  switch (v.VarType()) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("Integer");
    case varInteger: return QStringLiteral("Long");
    case varSingle: return QStringLiteral("Single");
    case varDouble: return QStringLiteral("Double");
    case varCurrency: return QStringLiteral("Currency");
    case varDate: return QStringLiteral("Date");
    case varOleStr: case varString: return QStringLiteral("String");
    case varBoolean: return QStringLiteral("Boolean");
    case varByte: return QStringLiteral("Byte");
    case varDispatch: return ScriptObjectTypeName(v);
    case varUnknown: return QStringLiteral("Unknown");
    default: return QStringLiteral("Variant");
  }
}

// Reads a length argument; zero is allowed and a negative value fails the call.
int32_t Count(const OleVariant& v) {
  const int32_t n = ScriptToLong(v);
  if (n < 0) InvalidCall();
  return n;
}

// Reads a 1-based position, so 0 fails the call. Callers subtract 1 to get Qt's 0-based index.
int32_t Start(const OleVariant& v) {
  const int32_t n = ScriptToLong(v);
  if (n < 1) InvalidCall();
  return n;
}

// Serves both UBound and LBound. A value that is no array is a type mismatch, while an unallocated
// array or a dimension outside 1 to ArrayDimCount is a subscript error. Without a second argument
// the first dimension is meant.
OleVariant Bound(const TArgs& a, bool upper) {
  const OleVariant& array = a[0];
  if (!array.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  if (IsUnallocatedArray(array)) ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
  const int dim = Has(a, 1) ? ScriptToLong(a[1]) : 1;
  if (dim < 1 || dim > array.ArrayDimCount())
    ScriptFail(ScriptErr::SubscriptOutOfRange, ScriptErrorText(ScriptErr::SubscriptOutOfRange));
  return OleVariant(int32_t(upper ? array.ArrayHighBound(dim) : array.ArrayLowBound(dim)));
}

// The common body of the conversion functions from cstr to cdate. Null is refused before anything
// else, a text target leaves early through ScriptToString, and what remains is reduced to a plain
// value for ChangeType.
OleVariant Convert(const OleVariant& raw, TVarType type) {
  if (raw.IsNull()) ScriptFail(ScriptErr::InvalidUseOfNull, ScriptErrorText(ScriptErr::InvalidUseOfNull));
  if (type == varOleStr) return OleVariant(ScriptToString(raw));
  OleVariant v = raw;
  if (IsObjectVariant(v)) v = OleVariant(ScriptToString(raw));  // the default value, or a type mismatch
  if (v.IsArray()) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  // Text meant for a numeric type is first parsed by the script's own number rules. Boolean and
  // Date targets are left out, so their text reaches ChangeType as it is.
  if (type != varBoolean && type != varDate && (v.VarType() == varOleStr || v.VarType() == varString)) {
    double d;
    if (!ScriptStrToNumber(v.ToString(), d)) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
    v = OleVariant(d);
  }
  // Exceptions from ChangeType are turned into script errors here. A value out of range keeps its
  // own error, Overflow; the other failures are given as a type mismatch.
  try {
    return v.ChangeType(type);
  } catch (const EVariantOverflowError&) {
    ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
  } catch (const Exception&) {
    ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
  }
}

// Int and Fix keep the type of their argument.
OleVariant Rounded(const OleVariant& v, double (*round)(double)) {
  if (v.IsNull()) return v;
  const double d = ScriptToDouble(v);
  switch (v.VarType()) {
    // Integer types have nothing to round, so the value goes back unchanged; a Boolean comes back
    // as a 16-bit number.
    case varSmallint: case varInteger: case varByte: case varBoolean: return v.VarType() == varBoolean ? OleVariant(int16_t(d)) : v;
    case varDate: return OleVariant::FromDate(round(d));
    // The remaining types, text among them, come back as a Double.
    default: return OleVariant(round(d));
  }
}

// Reads Null as empty text, for join, filter and msgbox, where Null is not treated as an error.
QString Str(const OleVariant& v) { return v.IsNull() ? QString() : ScriptToString(v); }

// The function table, built on the first call and shared by later ones. Keys must be lower case
// because lookups use a lower-case name. Bodies get the argument vector by reference and may
// change it, as vartype does.
const QHash<QString, TBuiltin>& Builtins() {
  static const QHash<QString, TBuiltin> table = [] {
    QHash<QString, TBuiltin> t;
    // Strings; Null in gives Null out where VBScript does so.
    t.insert("len", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int32_t(ScriptToString(a[0]).size())); }});
    // Qt gives the whole text when the count exceeds its length, so Left("ab", 5) is "ab". It
    // would treat a negative count the same way, which is why Count has to reject one.
    t.insert("left", {2, 2, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(ScriptToString(a[0]).left(Count(a[1]))); }});
    t.insert("right", {2, 2, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(ScriptToString(a[0]).right(Count(a[1]))); }});
    // Positions are 1-based: Mid("report", 2, 3) becomes mid(1, 3) and gives "epo". A start past
    // the end gives empty text.
    t.insert("mid", {2, 3, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      const QString s = ScriptToString(a[0]);
      const int32_t start = Start(a[1]);
      return OleVariant(Has(a, 2) ? s.mid(start - 1, Count(a[2])) : s.mid(start - 1));
    }});
    t.insert("instr", {2, 4, [](auto&, TArgs& a) {
      // InStr([start,] string1, string2 [, compare])
      const bool withStart = a.size() >= 3;
      // The optional start comes first, so its presence shifts the two texts by one place. With
      // three arguments the first is therefore the start, and a compare mode can be given only
      // along with all the others.
      const int32_t start = withStart ? Start(a[0]) : 1;
      const OleVariant& hay = a[withStart ? 1 : 0];
      const OleVariant& needle = a[withStart ? 2 : 1];
      if (hay.IsNull() || needle.IsNull()) return OleVariant::Null();
      const Qt::CaseSensitivity cs = Has(a, 3) && ScriptToLong(a[3]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      const QString h = ScriptToString(hay);
      // A start one past the end is still searched; anything beyond that is answered with 0.
      if (start > h.size() + 1) return OleVariant(int32_t(0));
      // Adding 1 turns Qt's index into a script position and a miss, -1, into 0. InStr(3,
      // "banana", "an") searches from index 2, finds index 3 and returns 4.
      return OleVariant(int32_t(h.indexOf(ScriptToString(needle), start - 1, cs) + 1));
    }});
    t.insert("instrrev", {2, 4, [](auto&, TArgs& a) {
      if (a[0].IsNull() || a[1].IsNull()) return OleVariant::Null();
      const QString h = ScriptToString(a[0]);
      const int32_t start = Has(a, 2) ? ScriptToLong(a[2]) : -1;
      if (start == 0 || start < -1) InvalidCall();
      const Qt::CaseSensitivity cs = Has(a, 3) && ScriptToLong(a[3]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      const QString n = ScriptToString(a[1]);
      // The start is the last character a match may cover, but lastIndexOf wants the highest index
      // where one may begin, so the needle's length is taken off. For InStrRev("a.b.c", ".") that
      // is 5 - 1 = 4; the match at index 3 gives 4.
      const qsizetype from = start == -1 ? h.size() - n.size() : start - n.size();
      // Qt counts a negative index from the end of the text, so a needle too long to fit has to be
      // answered here.
      if (from < 0) return OleVariant(int32_t(0));
      return OleVariant(int32_t(h.lastIndexOf(n, from, cs) + 1));
    }});
    t.insert("lcase", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(ScriptToString(a[0]).toLower()); }});
    t.insert("ucase", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(ScriptToString(a[0]).toUpper()); }});
    // Strips the space character alone; tabs and line breaks stay, which Qt's trimmed would
    // remove.
    t.insert("trim", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      QString s = ScriptToString(a[0]);
      while (s.startsWith(u' ')) s.remove(0, 1);
      while (s.endsWith(u' ')) s.chop(1);
      return OleVariant(s);
    }});
    t.insert("ltrim", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      QString s = ScriptToString(a[0]);
      while (s.startsWith(u' ')) s.remove(0, 1);
      return OleVariant(s);
    }});
    t.insert("rtrim", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      QString s = ScriptToString(a[0]);
      while (s.endsWith(u' ')) s.chop(1);
      return OleVariant(s);
    }});
    // Replace(expression, find, with [, start [, count [, compare]]]): the text
    // from start on, with at most count replacements (-1: all).
    t.insert("replace", {3, 6, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      const QString find = ScriptToString(a[1]);
      const QString with = ScriptToString(a[2]);
      // An Empty argument counts as left out, for start and count alike.
      const int32_t start = Has(a, 3) && !a[3].IsEmpty() ? Start(a[3]) : 1;
      const int32_t count = Has(a, 4) && !a[4].IsEmpty() ? ScriptToLong(a[4]) : -1;
      if (count < -1) InvalidCall();
      const Qt::CaseSensitivity cs = Has(a, 5) && ScriptToLong(a[5]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      // What stands before start is dropped from the result, not just skipped: Replace("banana",
      // "a", "o", 3) works on "nana" and gives "nono".
      const QString s = ScriptToString(a[0]).mid(start - 1);
      // An empty search text would match at the same place without moving on, and with count -1
      // the loop below would not end.
      if (find.isEmpty() || count == 0) return OleVariant(s);
      QString out;
      qsizetype from = 0;
      for (int32_t done = 0; count == -1 || done < count; ++done) {
        const qsizetype at = s.indexOf(find, from, cs);
        if (at < 0) break;
        out += s.mid(from, at - from) + with;
        // The search goes on behind the match in the source text, so a replacement that itself
        // contains the search text is not replaced again.
        from = at + find.size();
      }
      return OleVariant(out + s.mid(from));
    }});
    // Split(expression [, delimiter [, count [, compare]]]): at most count parts, the last holding the rest.
    t.insert("split", {1, 4, [](auto&, TArgs& a) {
      if (a[0].IsNull()) ScriptFail(ScriptErr::InvalidUseOfNull, ScriptErrorText(ScriptErr::InvalidUseOfNull));
      const QString s = ScriptToString(a[0]);
      const QString delimiter = Has(a, 1) ? ScriptToString(a[1]) : QStringLiteral(" ");
      const int32_t count = Has(a, 2) && !a[2].IsEmpty() ? ScriptToLong(a[2]) : -1;
      if (count < -1) InvalidCall();
      const Qt::CaseSensitivity cs = Has(a, 3) && ScriptToLong(a[3]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      std::vector<OleVariant> items;
      if (!s.isEmpty() && count != 0) {
        qsizetype from = 0;
        // The loop stops one short of count so that the last item can take the rest:
        // Split("a,b,c", ",", 2) gives "a" and "b,c". An empty delimiter skips the loop, and the
        // whole text becomes one item.
        while (!delimiter.isEmpty() && (count == -1 || int32_t(items.size()) < count - 1)) {
          const qsizetype at = s.indexOf(delimiter, from, cs);
          if (at < 0) break;
          items.push_back(OleVariant(s.mid(from, at - from)));
          from = at + delimiter.size();
        }
        items.push_back(OleVariant(s.mid(from)));
      }
      // Empty text or a count of 0 gives an array with bounds 0 to -1, so a loop from the low to
      // the high bound runs zero times.
      return items.empty() ? VarArrayCreate({0, -1}, varVariant) : VarArrayOf(items);
    }});
    t.insert("join", {1, 2, [](auto&, TArgs& a) {
      if (!a[0].IsArray() || a[0].ArrayDimCount() != 1) ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
      QStringList parts;
      // Goes by the array's own bounds rather than from 0. A Null element adds empty text but
      // keeps its place between the delimiters.
      for (int32_t i = a[0].ArrayLowBound(1); i <= a[0].ArrayHighBound(1); ++i) parts << Str(a[0].GetElement(i));
      return OleVariant(parts.join(Has(a, 1) ? ScriptToString(a[1]) : QStringLiteral(" ")));
    }});
    t.insert("space", {1, 1, [](auto&, TArgs& a) { return OleVariant(QString(Count(a[0]), u' ')); }});
    t.insert("string", {2, 2, [](auto&, TArgs& a) {
      const OleVariant& c = a[1];
      // A number is a character code, reduced modulo 256: String(3, 321) uses 321 % 256 = 65 and
      // gives "AAA". Text supplies its first character, so empty text has nothing to repeat and
      // fails.
      const QString text = IsNumericVariant(c) && c.VarType() != varOleStr ? QString(QChar(ScriptToLong(c) % 256)) : ScriptToString(c);
      if (text.isEmpty()) InvalidCall();
      return OleVariant(QString(Count(a[0]), text[0]));
    }});
    t.insert("strcomp", {2, 3, [](auto&, TArgs& a) {
      if (a[0].IsNull() || a[1].IsNull()) return OleVariant::Null();
      const Qt::CaseSensitivity cs = Has(a, 2) && ScriptToLong(a[2]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      const int c = ScriptToString(a[0]).compare(ScriptToString(a[1]), cs);
      // The sign is all that counts in Qt's comparison result, so it is brought to exactly -1, 0
      // or 1.
      return OleVariant(int16_t(c < 0 ? -1 : c > 0 ? 1 : 0));
    }});
    t.insert("strreverse", {1, 1, [](auto&, TArgs& a) {
      QString s = ScriptToString(a[0]);
      std::reverse(s.begin(), s.end());
      return OleVariant(s);
    }});
    // Chr and ChrW share this body, so both take codes up to 65535 and return a single UTF-16
    // unit.
    auto chr = [](auto&, TArgs& a) {
      const int32_t code = ScriptToLong(a[0]);
      if (code < 0 || code > 0xFFFF) InvalidCall();
      return OleVariant(QString(QChar(char16_t(code))));
    };
    t.insert("chr", {1, 1, chr});
    t.insert("chrw", {1, 1, chr});
    auto asc = [](auto&, TArgs& a) {
      const QString s = ScriptToString(a[0]);
      // Without a first character there is no code to return, and s[0] must not be read.
      if (s.isEmpty()) InvalidCall();
      return OleVariant(int32_t(s[0].unicode()));
    };
    t.insert("asc", {1, 1, asc});
    t.insert("ascw", {1, 1, asc});

    // Conversions.
    t.insert("cstr", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varOleStr); }});
    // The variant names are a size off from the script's: CLng maps to the 32-bit varInteger and
    // CInt to the 16-bit varSmallint.
    t.insert("clng", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varInteger); }});
    t.insert("cint", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varSmallint); }});
    t.insert("cbyte", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varByte); }});
    t.insert("cdbl", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varDouble); }});
    t.insert("csng", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varSingle); }});
    t.insert("ccur", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varCurrency); }});
    t.insert("cbool", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varBoolean); }});
    t.insert("cdate", {1, 1, [](auto&, TArgs& a) { return Convert(a[0], varDate); }});
    // Int rounds down and Fix toward zero: -2.5 gives -3 here and -2 in the next entry, while
    // positive numbers give the same in both.
    t.insert("int", {1, 1, [](auto&, TArgs& a) { return Rounded(a[0], [](double d) { return std::floor(d); }); }});
    t.insert("fix", {1, 1, [](auto&, TArgs& a) { return Rounded(a[0], [](double d) { return std::trunc(d); }); }});
    t.insert("abs", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull() || a[0].IsEmpty()) return a[0].IsNull() ? a[0] : OleVariant(int16_t(0));
      if (a[0].VarType() == varSmallint || a[0].VarType() == varInteger) {
        const int64_t v = std::llabs(a[0].ToInt64());
        // An Integer stays one where the result fits: Abs of the Integer -32768 is 32768, beyond
        // 16 bits, so it comes back as a Long.
        return v <= 32767 && a[0].VarType() == varSmallint ? OleVariant(int16_t(v)) : OleVariant(int32_t(v));
      }
      return OleVariant(std::fabs(ScriptToDouble(a[0])));
    }});
    t.insert("sgn", {1, 1, [](auto&, TArgs& a) {
      const double d = ScriptToDouble(a[0]);
      return OleVariant(int16_t(d < 0 ? -1 : d > 0 ? 1 : 0));
    }});
    t.insert("round", {1, 2, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      const int digits = Has(a, 1) ? ScriptToLong(a[1]) : 0;
      if (digits < 0) InvalidCall();
      const double scale = std::pow(10.0, digits);
      // In the default rounding mode nearbyint takes halves to the even neighbour: Round(2.5) is
      // 2, Round(3.5) is 4, and Round(0.125, 2) goes from 12.5 to 12 to 0.12. FormatNumber rounds
      // halves differently.
      const double r = std::nearbyint(ScriptToDouble(a[0]) * scale) / scale;
      // An integer argument has no decimals to round, so it goes back with its type and value
      // kept.
      if (a[0].VarType() == varSmallint || a[0].VarType() == varInteger) return a[0];
      return OleVariant(r);
    }});
    t.insert("sqr", {1, 1, [](auto&, TArgs& a) {
      const double d = ScriptToDouble(a[0]);
      if (d < 0) InvalidCall();
      return OleVariant(std::sqrt(d));
    }});
    // Hex and Oct: an Integer (or Byte, Boolean, Empty) in 16 bits, anything else in 32.
    auto radix = [](const OleVariant& v, int base) {
      if (v.IsNull()) return v;
      const int32_t n = ScriptToLong(v);
      const TVarType vt = v.VarType();
      const bool word = (vt == varSmallint || vt == varByte || vt == varBoolean || vt == varEmpty) && n >= -32768 && n <= 32767;
      // The cast to uint16_t keeps the sign bits out of the upper half: Hex(-1) is FFFF for an
      // Integer, while a Long -1 gives FFFFFFFF.
      return OleVariant(QString::number(word ? uint32_t(uint16_t(n)) : uint32_t(n), base).toUpper());
    };
    t.insert("hex", {1, 1, [radix](auto&, TArgs& a) { return radix(a[0], 16); }});
    t.insert("oct", {1, 1, [radix](auto&, TArgs& a) { return radix(a[0], 8); }});
    // Turns a plain double function into a table entry. Angles are in radians, as in the C
    // library.
    auto math = [](double (*f)(double)) {
      return [f](auto&, TArgs& a) { return OleVariant(f(ScriptToDouble(a[0]))); };
    };
    t.insert("atn", {1, 1, math([](double d) { return std::atan(d); })});
    t.insert("cos", {1, 1, math([](double d) { return std::cos(d); })});
    t.insert("sin", {1, 1, math([](double d) { return std::sin(d); })});
    t.insert("tan", {1, 1, math([](double d) { return std::tan(d); })});
    t.insert("exp", {1, 1, [](auto&, TArgs& a) {
      const double r = std::exp(ScriptToDouble(a[0]));
      // From about 709.8 on the result is too large for a double and becomes infinite, which a
      // script gets as Overflow.
      if (!std::isfinite(r)) ScriptFail(ScriptErr::Overflow, ScriptErrorText(ScriptErr::Overflow));
      return OleVariant(r);
    }});
    t.insert("log", {1, 1, [](auto&, TArgs& a) {
      const double d = ScriptToDouble(a[0]);
      // Zero is refused along with the negatives, because its logarithm is not finite.
      if (d <= 0) InvalidCall();
      return OleVariant(std::log(d));
    }});
    // Rnd: the language's generator, x = (x * 1140671485 + 12820163) mod 2^24.
    t.insert("rnd", {0, 1, [](TScriptEngine& engine, TArgs& a) {
      // A missing argument acts like a positive one and takes the next number. Zero repeats the
      // last number and leaves the seed alone.
      const double n = Has(a, 0) ? ScriptToDouble(a[0]) : 1;
      if (n == 0) return OleVariant(engine.lastRnd);
      // A negative argument sets the seed from its own bits, with the top byte folded into the low
      // 24, and then takes one step like the other calls. The same negative argument therefore
      // restarts the same sequence.
      if (n < 0) {
        const float f = float(n);
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        engine.rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
      }
      engine.rndSeed = uint32_t((uint64_t(engine.rndSeed) * 1140671485u + 12820163u) & 0xFFFFFF);
      // The seed stays below 2^24, which a float holds exactly, so the result is at least 0 and
      // below 1.
      engine.lastRnd = float(engine.rndSeed) / float(1 << 24);
      return OleVariant(engine.lastRnd);
    }});
    t.insert("rgb", {3, 3, [](auto&, TArgs& a) {
      // Clamping keeps a component from spilling into its neighbour's byte. Red sits in the low
      // byte: RGB(255, 128, 0) is 255 + 128 * 256 = 33023.
      auto part = [](const OleVariant& v) { return std::clamp(ScriptToLong(v), 0, 255); };
      return OleVariant(int32_t(part(a[0]) | part(a[1]) << 8 | part(a[2]) << 16));
    }});
    // FormatNumber(value [, digits [, leading zero [, parentheses [, grouping]]]]): "," groups, the locale's decimals.
    auto formatNumber = [](TArgs& a, double scale, const QString& suffix) {
      // The common body of the three number formats. It works on the absolute value and adds the
      // sign at the end, so grouping deals with digits alone. With a point as decimal sign,
      // -1234.5 becomes 1234.50, then 1,234.50, then -1,234.50 or (1,234.50).
      if (a[0].IsNull()) InvalidCall();
      const double v = ScriptToDouble(a[0]) * scale;
      // A negative digit count means the default of 2, just as a missing one does.
      const int digits = Has(a, 1) && !a[1].IsEmpty() && ScriptToLong(a[1]) >= 0 ? ScriptToLong(a[1]) : 2;
      // The leading zero and the grouping are on unless their argument is 0, so -1 and -2 both
      // leave them on. Parentheses need exactly -1.
      const bool leading = !Has(a, 2) || a[2].IsEmpty() || ScriptToLong(a[2]) != 0;
      const bool parens = Has(a, 3) && !a[3].IsEmpty() && ScriptToLong(a[3]) == -1;
      const bool group = !Has(a, 4) || a[4].IsEmpty() || ScriptToLong(a[4]) != 0;
      // Half away from zero, as the formatting functions round.
      const double p = std::pow(10.0, digits);
      const double rounded = std::round(std::fabs(v) * p) / p;
      // QString::number writes a point whatever the locale, so the text can be split on it below.
      QString text = QString::number(rounded, 'f', digits);
      QString whole = text.section(u'.', 0, 0);
      const QString fraction = text.section(u'.', 1);
      // With no decimals the zero is the whole result, so it stays.
      if (!leading && whole == u"0" && digits > 0) whole.clear();
      // Working from the right keeps the remaining positions valid as commas go in: 1234567 gets
      // one at index 4, then one at 1, and becomes 1,234,567.
      if (group)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
      // The locale's decimal sign is found by formatting 0.5 and taking the middle of a
      // three-character result; another length falls back to a point.
      const QString half = VariantLocaleHooks().floatToStr(0.5);
      const QChar point = half.size() == 3 ? half[1] : QChar(u'.');
      text = whole + (digits > 0 ? QString(point) + fraction : QString()) + suffix;
      // A value that rounds to zero gets no sign: -0.001 with two decimals shows as plain zero.
      // The suffix is already attached, so it ends up inside the parentheses.
      if (v < 0 && rounded != 0) text = parens ? u'(' + text + u')' : u'-' + text;
      return OleVariant(text);
    };
    t.insert("formatnumber", {1, 5, [formatNumber](auto&, TArgs& a) { return formatNumber(a, 1, {}); }});
    // The factor 100 is applied before rounding, so FormatPercent(0.1256, 1) shows 12.6 and not
    // 13.
    t.insert("formatpercent", {1, 5, [formatNumber](auto&, TArgs& a) { return formatNumber(a, 100, QStringLiteral("%")); }});
    t.insert("formatcurrency", {1, 5, [formatNumber](auto&, TArgs& a) {
      OleVariant r = formatNumber(a, 1, {});
      QString text = r.ToString();
      // The dollar sign goes between the minus or parenthesis and the digits: -5.00 becomes -$5.00
      // and (5.00) becomes ($5.00). It is fixed and does not follow the locale.
      return OleVariant(text.startsWith(u'-') ? QStringLiteral("-$") + text.mid(1)
                        : text.startsWith(u'(') ? QStringLiteral("($") + text.mid(1)
                                                : QStringLiteral("$") + text);
    }});
    t.insert("scriptengine", {0, 0, [](auto&, TArgs&) { return OleVariant(QStringLiteral("VBScript")); }});
    t.insert("scriptenginemajorversion", {0, 0, [](auto&, TArgs&) { return OleVariant(int32_t(5)); }});
    t.insert("scriptengineminorversion", {0, 0, [](auto&, TArgs&) { return OleVariant(int32_t(8)); }});
    t.insert("scriptenginebuildversion", {0, 0, [](auto&, TArgs&) { return OleVariant(int32_t(16384)); }});
    // Escape and Unescape: %XX for Latin-1, %uXXXX beyond; letters, digits and @*_+-./ stay.
    t.insert("escape", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      QString out;
      for (QChar c : ScriptToString(a[0])) {
        const char16_t u = c.unicode();
        // The u < 128 test is needed because Qt counts accented characters as letters too. U+00E9
        // becomes %E9 and U+20AC becomes %u20AC; toUpper covers just the hex digits, so the u
        // stays lower case.
        if ((u < 128 && (c.isLetterOrNumber() || QStringLiteral("@*_+-./").contains(c)))) out += c;
        else if (u < 256) out += (QStringLiteral("%") + QStringLiteral("%1").arg(uint(u), 2, 16, QChar(u'0')).toUpper());
        else out += (QStringLiteral("%u") + QStringLiteral("%1").arg(uint(u), 4, 16, QChar(u'0')).toUpper());
      }
      return OleVariant(out);
    }});
    t.insert("unescape", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      const QString s = ScriptToString(a[0]);
      QString out;
      for (qsizetype i = 0; i < s.size(); ++i) {
        bool ok = false;
        // The long form is tried first and needs six characters to be left. For %u20AC the digits
        // are read from i + 2, and i += 5 together with the loop's own step moves past them.
        if (s[i] == u'%' && i + 5 < s.size() + 0 && (s[i + 1] == u'u' || s[i + 1] == u'U')) {
          const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
          if (ok && s.mid(i + 2, 4).size() == 4) {
            out += QChar(char16_t(code));
            i += 5;
            continue;
          }
        }
        // The short form comes second. When neither can be read, the percent sign is copied as it
        // stands, so malformed text passes through without an error.
        if (s[i] == u'%' && i + 2 < s.size() + 0) {
          const uint code = s.mid(i + 1, 2).toUInt(&ok, 16);
          if (ok) {
            out += QChar(char16_t(code));
            i += 2;
            continue;
          }
        }
        out += s[i];
      }
      return OleVariant(out);
    }});

    // Tests.
    t.insert("isnull", {1, 1, [](auto&, TArgs& a) { return OleVariant(a[0].IsNull()); }});
    t.insert("isempty", {1, 1, [](auto&, TArgs& a) { return OleVariant(a[0].IsEmpty()); }});
    t.insert("isarray", {1, 1, [](auto&, TArgs& a) { return OleVariant(a[0].IsArray()); }});
    t.insert("isobject", {1, 1, [](auto&, TArgs& a) { return OleVariant(IsObjectVariant(a[0])); }});
    // A Date is ruled out by its type, whatever IsNumericVariant would say about it.
    t.insert("isnumeric", {1, 1, [](auto&, TArgs& a) { return OleVariant(a[0].VarType() != varDate && IsNumericVariant(a[0])); }});
    t.insert("isdate", {1, 1, [](auto&, TArgs& a) {
      if (a[0].VarType() == varDate) return OleVariant(true);
      // Text is put to the same locale hook that ToDateTime uses, so what passes here can be read
      // by the date functions. The parsed day number itself is not needed.
      double days;
      return OleVariant((a[0].VarType() == varOleStr || a[0].VarType() == varString) &&
                        VariantLocaleHooks().strToDate(a[0].ToString(), days));
    }});
    t.insert("vartype", {1, 1, [](auto&, TArgs& a) {
      if (a[0].VarType() == varDispatch && a[0].ToDispatch()) {
        OleVariant value;
        // An object that offers a default value is reported by the type of that value, which
        // replaces the argument; one that does not is reported as varDispatch.
        if (auto* d = dynamic_cast<TScriptDefaultValue*>(a[0].ToDispatch().get()); d && d->ScriptDefaultValue(value))
          a[0] = value;
        else
          return OleVariant(int16_t(varDispatch));
      }
      // An array gives varArray with varVariant, 8192 + 12 = 8204. Both string types give
      // varOleStr, so a script sees one string type.
      const TVarType vt = a[0].IsArray() ? TVarType(varArray | varVariant) : a[0].VarType() == varString ? varOleStr : a[0].VarType();
      return OleVariant(int16_t(vt));
    }});
    t.insert("typename", {1, 1, [](auto&, TArgs& a) { return OleVariant(TypeName(a[0])); }});

    // Arrays.
    // Filter(strings, value [, include [, compare]]): the strings that hold value (or, with include False, do not).
    t.insert("filter", {2, 4, [](auto&, TArgs& a) {
      if (!a[0].IsArray() || a[0].ArrayDimCount() != 1 || IsUnallocatedArray(a[0]))
        ScriptFail(ScriptErr::TypeMismatch, ScriptErrorText(ScriptErr::TypeMismatch));
      const QString value = ScriptToString(a[1]);
      const bool include = !Has(a, 2) || ScriptToBool(a[2]);
      const Qt::CaseSensitivity cs = Has(a, 3) && ScriptToLong(a[3]) == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      std::vector<OleVariant> kept;
      for (int32_t i = a[0].ArrayLowBound(1); i <= a[0].ArrayHighBound(1); ++i) {
        const QString item = Str(a[0].GetElement(i));
        // Comparing the test with include serves both modes: Filter(Array("ab", "cd"), "a", False)
        // keeps "cd", where contains is false as well. Items come back as text, whatever type they
        // had.
        if (item.contains(value, cs) == include) kept.push_back(OleVariant(item));
      }
      return kept.empty() ? VarArrayCreate({0, -1}, varVariant) : VarArrayOf(kept);
    }});
    // The one entry without an upper limit on its arguments, which become the elements in their
    // order.
    t.insert("array", {0, -1, [](auto&, TArgs& a) { return a.empty() ? VarArrayCreate({0, -1}, varVariant) : VarArrayOf(a); }});
    t.insert("ubound", {1, 2, [](auto&, TArgs& a) { return Bound(a, true); }});
    t.insert("lbound", {1, 2, [](auto&, TArgs& a) { return Bound(a, false); }});

    // Dates.
    t.insert("now", {0, 0, [](auto&, TArgs&) {
      // Milliseconds are cut off, so the value holds whole seconds.
      const QDateTime now = QDateTime::currentDateTime();
      return FromDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
    }});
    t.insert("date", {0, 0, [](auto&, TArgs&) { return FromDateTime(QDateTime(QDate::currentDate(), QTime(0, 0))); }});
    t.insert("time", {0, 0, [](auto&, TArgs&) {
      const QTime now = QTime::currentTime();
      // The whole part is 0, so the value is a time without a date.
      return OleVariant::FromDate(QTime(now.hour(), now.minute(), now.second()).msecsSinceStartOfDay() / 86400000.0);
    }});
    // This and the next five entries read one field through ToDateTime, so they take text and
    // numbers as well as dates; Null passes through.
    t.insert("year", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int16_t(ToDateTime(a[0]).date().year())); }});
    t.insert("month", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int16_t(ToDateTime(a[0]).date().month())); }});
    t.insert("day", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int16_t(ToDateTime(a[0]).date().day())); }});
    t.insert("hour", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int16_t(ToDateTime(a[0]).time().hour())); }});
    t.insert("minute", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int16_t(ToDateTime(a[0]).time().minute())); }});
    t.insert("second", {1, 1, [](auto&, TArgs& a) { return a[0].IsNull() ? a[0] : OleVariant(int16_t(ToDateTime(a[0]).time().second())); }});
    t.insert("weekday", {1, 2, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      return OleVariant(int16_t(Weekday(ToDateTime(a[0]).date(), Has(a, 1) ? ScriptToLong(a[1]) : 1)));
    }});
    t.insert("timer", {0, 0, [](auto&, TArgs&) {
      // Seconds since midnight with their fraction, as a Single. The count starts over at
      // midnight, so a difference taken across it is negative.
      return OleVariant(float(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
    }});
    t.insert("datevalue", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      // Keeps the day and drops the time; timevalue does the reverse.
      return FromDateTime(QDateTime(ToDateTime(a[0]).date(), QTime(0, 0)));
    }});
    t.insert("timevalue", {1, 1, [](auto&, TArgs& a) {
      if (a[0].IsNull()) return a[0];
      return OleVariant::FromDate(ToDateTime(a[0]).time().msecsSinceStartOfDay() / 86400000.0);
    }});
    t.insert("monthname", {1, 2, [](auto&, TArgs& a) {
      // The names are English whatever the locale, and the short form is their first three
      // letters.
      static const char* const names[] = {"January", "February", "March", "April", "May", "June", "July",
                                          "August", "September", "October", "November", "December"};
      const int32_t m = ScriptToLong(a[0]);
      if (m < 1 || m > 12) InvalidCall();
      const QString name = QLatin1String(names[m - 1]);
      return OleVariant(Has(a, 1) && ScriptToBool(a[1]) ? name.left(3) : name);
    }});
    t.insert("weekdayname", {1, 3, [](auto&, TArgs& a) {
      static const char* const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
      const int32_t d = ScriptToLong(a[0]);
      int first = Has(a, 2) && !a[2].IsEmpty() ? ScriptToLong(a[2]) : 1;
      // 0 stands for the system's first day, taken as Sunday here as in Weekday.
      if (first == 0) first = 1;
      if (d < 1 || d > 7 || first < 1 || first > 7) InvalidCall();
      // The day counts from the first day of the week, so the two 1-based numbers are added and
      // wrapped: WeekdayName(1, False, 2) gives (0 + 1) % 7 = 1, Monday.
      const QString name = QLatin1String(names[(d - 1 + first - 1) % 7]);
      return OleVariant(Has(a, 1) && !a[1].IsEmpty() && ScriptToBool(a[1]) ? name.left(3) : name);
    }});
    // DatePart(interval, date [, first day of week]): yyyy q m y d w ww h n s.
    t.insert("datepart", {2, 4, [](auto&, TArgs& a) {
      if (a[1].IsNull()) return a[1];
      const QString i = ScriptToString(a[0]).toLower();
      const QDateTime dt = ToDateTime(a[1]);
      // Matters for w and ww alone; the other intervals do not look at it.
      const int first = Has(a, 2) && !a[2].IsEmpty() ? ScriptToLong(a[2]) : 1;
      const QDate d = dt.date();
      int r;
      if (i == u"yyyy") r = d.year();
      else if (i == u"q") r = (d.month() - 1) / 3 + 1;
      else if (i == u"m") r = d.month();
      else if (i == u"y") r = d.dayOfYear();
      else if (i == u"d") r = d.day();
      else if (i == u"w") r = Weekday(d, first);
      else if (i == u"ww") {
        // Week 1 holds January 1; weeks start on the first day of the week.
        const QDate jan1(d.year(), 1, 1);
        // The days of week 1 that fall before January 1 are added to the count. In a year that
        // begins on a Monday, with weeks from Sunday, January 6 gives (5 + 1) / 7 + 1 = 1 and
        // January 7 gives 7 / 7 + 1 = 2.
        r = (d.dayOfYear() - 1 + Weekday(jan1, first) - 1) / 7 + 1;
      } else if (i == u"h") r = dt.time().hour();
      else if (i == u"n") r = dt.time().minute();
      else if (i == u"s") r = dt.time().second();
      else InvalidCall();
      return OleVariant(int32_t(r));
    }});
    // FormatDateTime(date [, format]): 0 general, 1 long date, 2 short date, 3 long time, 4 short time.
    t.insert("formatdatetime", {1, 2, [](auto&, TArgs& a) {
      if (a[0].IsNull()) InvalidCall();
      const QDateTime dt = ToDateTime(a[0]);
      const int format = Has(a, 1) ? ScriptToLong(a[1]) : 0;
      // Formats 0 and 2 use the same locale hook, but 2 passes whole days without the time. The
      // long date is fixed to US English and the times to the 24-hour clock.
      switch (format) {
        case 0: return OleVariant(VariantLocaleHooks().dateToStr(ScriptToDouble(FromDateTime(dt))));
        case 1: return OleVariant(QLocale(QLocale::English, QLocale::UnitedStates).toString(dt.date(), QStringLiteral("dddd, MMMM d, yyyy")));
        case 2: return OleVariant(VariantLocaleHooks().dateToStr(double(kDateBase.daysTo(dt.date()))));
        case 3: return OleVariant(dt.time().toString(QStringLiteral("HH:mm:ss")));
        case 4: return OleVariant(dt.time().toString(QStringLiteral("HH:mm")));
        default: InvalidCall();
      }
    }});
    t.insert("dateadd", {3, 3, [](auto&, TArgs& a) {
      // A Null date passes through before the interval and the number are looked at.
      if (a[2].IsNull()) return a[2];
      return DateAdd(ScriptToString(a[0]), ScriptToDouble(a[1]), ToDateTime(a[2]));
    }});
    t.insert("datediff", {3, 5, [](auto&, TArgs& a) {
      if (a[1].IsNull() || a[2].IsNull()) return OleVariant::Null();
      return DateDiff(ScriptToString(a[0]), ToDateTime(a[1]), ToDateTime(a[2]));
    }});
    t.insert("dateserial", {3, 3, [](auto&, TArgs& a) {
      // Months and days outside their range carry over, as in VBScript.
      const QDate first(ScriptToLong(a[0]), 1, 1);
      if (!first.isValid()) InvalidCall();
      // Adding months to January 1 before adding days makes the carry work: month 3 with day 0
      // goes to March 1 and back one day, to the last day of February. Month 14 lands in February
      // of the next year.
      const QDate d = first.addMonths(ScriptToLong(a[1]) - 1).addDays(ScriptToLong(a[2]) - 1);
      return FromDateTime(QDateTime(d, QTime(0, 0)));
    }});
    t.insert("timeserial", {3, 3, [](auto&, TArgs& a) {
      // The parts are summed as signed seconds, so those out of range carry: TimeSerial(1, -30, 0)
      // is 3600 - 1800 = 1800 seconds, or 00:30. The products are doubles, so large arguments do
      // not overflow an int.
      const double seconds = ScriptToLong(a[0]) * 3600.0 + ScriptToLong(a[1]) * 60.0 + ScriptToLong(a[2]);
      return OleVariant::FromDate(seconds / 86400.0);
    }});

    // Dialogs.
    t.insert("msgbox", {1, 5, [](TScriptEngine& engine, TArgs& a) {
      const QString prompt = Str(a[0]);
      const int buttons = Has(a, 1) && !a[1].IsEmpty() ? ScriptToLong(a[1]) : 0;
      const QString title = Has(a, 2) ? Str(a[2]) : QString();
      // Without a messageBox handler in the engine no dialog is asked for and the answer is 1, the
      // value of vbOK, so the script goes on as if OK had been chosen.
      return OleVariant(int16_t(engine.messageBox ? engine.messageBox(prompt, buttons, title) : 1));
    }});
    return t;
  }();
  return table;
}

}  // namespace

// The name must already be in lower case, as the lookup does no folding of its own.
bool IsBuiltinFunction(const QString& lowerName) { return Builtins().contains(lowerName); }

OleVariant CallBuiltinFunction(TScriptEngine& engine, const QString& lowerName, std::vector<OleVariant>& args) {
  // The name must have passed IsBuiltinFunction. On a const QHash the operator returns a copy,
  // kept alive by the reference, and an unknown name gives a default entry whose empty function
  // throws when called.
  const TBuiltin& f = Builtins()[lowerName];
  // A negative maxArgs switches the upper limit off. This test is what lets the bodies index their
  // required arguments directly.
  if (int(args.size()) < f.minArgs || (f.maxArgs >= 0 && int(args.size()) > f.maxArgs))
    ScriptFail(ScriptErr::WrongArgCount,
               QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(lowerName));
  return f.call(engine, args);
}

// Looks up a constant by its lower-case name. On a miss it returns false and leaves value as it
// was. The table is built once, on the first call.
bool FindBuiltinConstant(const QString& lowerName, OleVariant& value) {
  static const QHash<QString, OleVariant> constants = [] {
    QHash<QString, OleVariant> c;
    c.insert("vbcrlf", OleVariant(QStringLiteral("\r\n")));
    c.insert("vbnewline", OleVariant(QStringLiteral("\r\n")));
    c.insert("vbcr", OleVariant(QStringLiteral("\r")));
    c.insert("vblf", OleVariant(QStringLiteral("\n")));
    c.insert("vbtab", OleVariant(QStringLiteral("\t")));
    c.insert("vbnullstring", OleVariant(QString()));
    // A 16-bit value is an Integer to a script. The type numbers have to agree with what vartype
    // returns, and vbTextCompare with the tests for 1 in the text functions.
    const std::pair<const char*, int16_t> numbers[] = {
        {"vbokonly", 0}, {"vbokcancel", 1}, {"vbabortretryignore", 2}, {"vbyesnocancel", 3}, {"vbyesno", 4},
        {"vbretrycancel", 5}, {"vbcritical", 16}, {"vbquestion", 32}, {"vbexclamation", 48}, {"vbinformation", 64},
        {"vbok", 1}, {"vbcancel", 2}, {"vbabort", 3}, {"vbretry", 4}, {"vbignore", 5}, {"vbyes", 6}, {"vbno", 7},
        {"vbempty", 0}, {"vbnull", 1}, {"vbinteger", 2}, {"vblong", 3}, {"vbsingle", 4}, {"vbdouble", 5},
        {"vbcurrency", 6}, {"vbdate", 7}, {"vbstring", 8}, {"vbobject", 9}, {"vberror", 10}, {"vbboolean", 11},
        {"vbvariant", 12}, {"vbbyte", 17}, {"vbarray", 8192}, {"vbbinarycompare", 0}, {"vbtextcompare", 1},
        {"vbsunday", 1}, {"vbmonday", 2}, {"vbtuesday", 3}, {"vbwednesday", 4}, {"vbthursday", 5}, {"vbfriday", 6},
        {"vbsaturday", 7}};
    for (const auto& [name, number] : numbers) c.insert(QLatin1String(name), OleVariant(number));
    // The date formats match the cases of formatdatetime, and the 0 of vbUseSystemDayOfWeek is
    // what Weekday turns into Sunday.
    const std::pair<const char*, int16_t> more[] = {
        {"vbusesystemdayofweek", 0}, {"vbusesystem", 0}, {"vbfirstjan1", 1}, {"vbfirstfourdays", 2},
        {"vbfirstfullweek", 3}, {"vbgeneraldate", 0}, {"vblongdate", 1}, {"vbshortdate", 2}, {"vblongtime", 3},
        {"vbshorttime", 4}, {"vbtrue", -1}, {"vbfalse", 0}, {"vbusedefault", -2}, {"vbdatabasecompare", 2},
        {"vbdefaultbutton1", 0}, {"vbdefaultbutton2", 256}, {"vbdefaultbutton3", 512}, {"vbdefaultbutton4", 768},
        {"vbapplicationmodal", 0}, {"vbsystemmodal", 4096}, {"vbdataobject", 13}, {"vbdecimal", 14}};
    for (const auto& [name, number] : more) c.insert(QLatin1String(name), OleVariant(number));
    // Too far below zero for the 16-bit tables, so it goes in on its own as a Long.
    c.insert("vbobjecterror", OleVariant(int32_t(-2147221504)));
    c.insert("vbnullchar", OleVariant(QString(QChar(0))));
    c.insert("vbformfeed", OleVariant(QStringLiteral("\f")));
    c.insert("vbverticaltab", OleVariant(QStringLiteral("\v")));
    // Colors use the byte order of rgb, with red lowest: vbRed equals RGB(255, 0, 0), and vbYellow
    // is red plus green. Blue sits in the third byte, which is why these need 32 bits.
    const std::pair<const char*, int32_t> colors[] = {{"vbblack", 0x000000}, {"vbred", 0x0000FF}, {"vbgreen", 0x00FF00},
        {"vbyellow", 0x00FFFF}, {"vbblue", 0xFF0000}, {"vbmagenta", 0xFF00FF}, {"vbcyan", 0xFFFF00}, {"vbwhite", 0xFFFFFF}};
    for (const auto& [name, number] : colors) c.insert(QLatin1String(name), OleVariant(number));
    return c;
  }();
  auto it = constants.find(lowerName);
  if (it == constants.end()) return false;
  value = *it;
  return true;
}
