// Formatting: TFormatSettings and the conversions.
//
// - `SysUtils.h`: `TFormatSettings` built from a QLocale (Qt's "C" locale gives the English (US) set), one current
//   set per thread (`FormatSettings()`, `TFormatSettingsScope` in tests), connected to OleVariant's locale hooks
//   when OVOrvane20 loads; FormatDateTime, FloatToStrF/FloatToStr, StrToFloat/StrToInt/StrToDate/StrToTime, Format,
//   Encode/DecodeDate and Time, DayOfWeek, IsLeapYear with the platform's semantics and error texts;
//   `AnsiCompareStr` and `AnsiCompareText` collate with QCollator.

#include "platform/vcl/SysUtils.h"

#include <QtCore/QCollator>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/com/Exceptions.h"
#include "platform/com/Variant.h"

namespace {

// Converts dates, times and numbers to text and back by a set of locale settings. Functions called
// without settings use the thread's current set, which is built from QLocale() on first use. A
// TDateTime is a double: whole days from the day below, and the time of day as a fraction. Dates
// are written by TDateTimeFormatter and read by TDateTimeScanner; numbers are first broken into
// decimal digits by TFloatDigits, which FloatToStrF and FormatFloat round and lay out. The Try
// functions report bad text by returning false, and their plain counterparts throw EConvertError.
constexpr qint64 kJulianDayOfZero = 2415019;  // 1899-12-30
constexpr int kMSecsPerDay = 86400000;

// ---------------------------------------------------------------- settings

const char16_t* const kShortMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                          u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
const char16_t* const kLongMonths[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
// Sunday is first, to match DayIndex and the order in which FromLocale fills the names.
const char16_t* const kShortDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kLongDays[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

// Besides the plain space, the no-break and narrow no-break spaces that locale data put into
// patterns and amounts.
bool IsBlank(QChar c) { return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F); }

// Qt's date and time patterns in FormatDateTime's letters. In the short forms
// the separator becomes "/" or ":"; literal text is quoted.
QString TranslatePattern(const QString& pattern, QChar separator, QChar placeholder, bool dropZone) {
  QString result;
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    qsizetype run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == u'\'') {
      const qsizetype end = pattern.indexOf(u'\'', i + 1);
      // Without a closing quote the literal runs to the end of the pattern.
      const QString literal = pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
      if (!literal.isEmpty()) result += u'"' + literal + u'"';
      i = end < 0 ? pattern.size() : end + 1;
      continue;
    }
    const QString letters(run, c);
    // Months and minutes need care: Qt's M becomes m and its m becomes n. With "." as separator
    // and "/" as placeholder, "dd.MM.yyyy" becomes "dd/mm/yyyy"; with dropZone, "HH:mm:ss t"
    // becomes "hh:nn:ss". Other letters are quoted, as is a "/" or ":" that is not the separator,
    // since FormatDateTime would replace it.
    if (c == u'd' || c == u'y' || c == u's' || c == u'z') result += letters;
    else if (c == u'M') result += QString(run, u'm');
    else if (c == u'm') result += QString(run, u'n');
    else if (c == u'h' || c == u'H') result += QString(std::min<qsizetype>(run, 2), u'h');
    else if (c == u'A' || c == u'a') {
      result += QStringLiteral("AMPM");
      // Takes the P of "AP" or "ap" along, which would otherwise come out as a quoted letter.
      if (i + run < pattern.size() && pattern[i + run].toUpper() == u'P') ++run;
    }
    else if (c == u't' && dropZone) {
      while (result.endsWith(u' ')) result.chop(1);
    } else if (c.isLetter()) result += u'"' + letters + u'"';
    else if (c == separator && !placeholder.isNull()) result += QString(run, placeholder);
    else if (c == u'/' || c == u':' || c == u'"') result += u'"' + letters + u'"';
    else result += IsBlank(c) ? QString(run, u' ') : letters;
    i += run;
  }
  return result.trimmed();
}

// "d.M.yy" gives "."; a pattern made of letters, blanks and quotes gives a null character, for
// which FromLocale sets its own default.
QChar FirstSeparator(const QString& pattern) {
  for (QChar c : pattern)
    if (!c.isLetter() && !IsBlank(c) && c != u'\'') return c;
  return {};
}

// In the templates $ stands for the currency symbol and 1 for the number. format must be 0 to 15,
// which both callers see to.
QString NegativeCurrencyTemplate(int format) {
  static const char16_t* const templates[16] = {u"($1)", u"-$1", u"$-1", u"$1-", u"(1$)", u"-1$", u"1-$", u"1$-",
                                                u"-1 $", u"-$ 1", u"1 $-", u"$ 1-", u"$ -1", u"1- $", u"($ 1)", u"(1 $)"};
  return QString::fromUtf16(templates[format]);
}

// The current thread's settings; built from QLocale() when first asked.
std::optional<TFormatSettings>& CurrentSlot() {
  // Each thread has its own slot, so a change of settings does not reach other threads. An empty
  // slot means that nothing has been built or set yet.
  thread_local std::optional<TFormatSettings> current;
  return current;
}

// ------------------------------------------------------------------- dates

QDate DateOf(TDateTime value) { return QDate::fromJulianDay(kJulianDayOfZero + qint64(std::trunc(value))); }

int MSecsOf(TDateTime value) {
  // The fraction counts forward from midnight even for days before day zero: -1.25 is day -1 at
  // 06:00, not 18:00 of the day before.
  const double fraction = std::fabs(value - std::trunc(value));
  // A fraction just below 1 can round up to a full day, which would show as hour 24; it is held at
  // 23:59:59.999.
  return int(std::min<qint64>(std::llround(fraction * kMSecsPerDay), kMSecsPerDay - 1));
}

// Fills with zeros up to digits and does not cut longer numbers: Pad(7, 2) is "07" and Pad(12, 1)
// is "12".
QString Pad(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')); }

// Splits the value into date and time parts once, then walks the format and appends to m_out.
// Formats named by a token, such as the short date, run through the same Append. One object serves
// one Run, as m_out is not emptied, and the settings are held by reference.
class TDateTimeFormatter {
 public:
  TDateTimeFormatter(TDateTime value, const TFormatSettings& settings) : m_value(value), m_s(settings) {
    m_date = DateOf(value);
    const int msecs = MSecsOf(value);
    m_hour = msecs / 3600000;
    m_minute = msecs / 60000 % 60;
    m_second = msecs / 1000 % 60;
    m_msec = msecs % 1000;
  }

  QString Run(const QString& format) {
    Append(format.isEmpty() ? QStringLiteral("C") : format);
    return m_out;
  }

 private:
  static bool StartsWithText(QStringView text, qsizetype pos, QLatin1String what) {
    return text.mid(pos).startsWith(what, Qt::CaseInsensitive);
  }

  // Looks ahead from an hour token for the AM/PM marker that belongs to it. A further h, or an a
  // that starts no marker, ends the search with false, so in "hh:nn hh:nn am/pm" the first hour is
  // on the 24-hour clock and the second on the 12-hour one.
  static bool Uses12HourClock(QStringView format, qsizetype from) {
    bool quoted = false;
    for (qsizetype p = from; p < format.size(); ++p) {
      const QChar c = format[p];
      if (c == u'\'' || c == u'"') quoted = !quoted;
      else if (!quoted && (c == u'h' || c == u'H')) return false;
      else if (!quoted && (c == u'a' || c == u'A'))
        return StartsWithText(format, p, QLatin1String("AM/PM")) || StartsWithText(format, p, QLatin1String("A/P")) ||
               StartsWithText(format, p, QLatin1String("AMPM"));
    }
    return false;
  }

  int DayIndex() const { return m_date.dayOfWeek() % 7; }  // 0 = Sunday

  // Nested formats (ddddd, t, c ...) go two levels deep, no more.
  void Append(QStringView format) {
    // Keeps a date format that itself contains "ddddd" or "c" from recursing without end. A format
    // nested too deep adds nothing to the output.
    if (m_level >= 2) return;
    ++m_level;
    QChar lastToken = u' ';
    qsizetype p = 0;
    while (p < format.size()) {
      // token decides the meaning without regard to case, while starter keeps the case as written.
      // Runs are counted by starter, so "Mm" is two tokens.
      const QChar starter = format[p++];
      QChar token = starter.toUpper();
      if (token >= u'A' && token <= u'Z') {
        // An m whose last token letter before it was h means minutes: in "hh:mm" the colon does
        // not touch lastToken. In "dd/mm" the m stays the month.
        if (token == u'M' && lastToken == u'H') token = u'N';
        lastToken = token;
      }
      auto count = [&] {
        int n = 1;
        while (p < format.size() && format[p] == starter) ++p, ++n;
        return n;
      };
      switch (token.unicode()) {
        case u'Y': {
          const int n = count();
          // "y" and "yy" give the last two digits, longer runs the year with at least four.
          m_out += n <= 2 ? Pad(m_date.year() % 100, 2) : Pad(m_date.year(), 4);
          break;
        }
        case u'M': {
          const int n = count();
          if (n <= 2) m_out += Pad(m_date.month(), n);
          else m_out += (n == 3 ? m_s.ShortMonthNames : m_s.LongMonthNames)[size_t(m_date.month() - 1)];
          break;
        }
        case u'D': {
          const int n = count();
          if (n <= 2) m_out += Pad(m_date.day(), n);
          else if (n == 3) m_out += m_s.ShortDayNames[size_t(DayIndex())];
          else if (n == 4) m_out += m_s.LongDayNames[size_t(DayIndex())];
          else Append(n == 5 ? m_s.ShortDateFormat : m_s.LongDateFormat);
          break;
        }
        case u'H': {
          // count() has to run before the look-ahead below, since it moves p past this token's own
          // letters; a leftover h would make Uses12HourClock answer false.
          const int n = std::min(count(), 2);
          int hour = m_hour;
          // On the 12-hour clock hour 0 shows as 12 and hour 13 as 1, while 12 stays 12.
          if (Uses12HourClock(format, p)) hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
          m_out += Pad(hour, n);
          break;
        }
        case u'N': m_out += Pad(m_minute, std::min(count(), 2)); break;
        case u'S': m_out += Pad(m_second, std::min(count(), 2)); break;
        // 7 milliseconds are "7" for "z" or "zz" and "007" for "zzz".
        case u'Z': m_out += count() < 3 ? QString::number(m_msec) : Pad(m_msec, 3); break;
        case u'T': Append(count() == 1 ? m_s.ShortTimeFormat : m_s.LongTimeFormat); break;
        case u'C':
          // Called for its effect on p: a run of c letters counts as one token.
          count();
          Append(m_s.ShortDateFormat);
          // At midnight the date stands alone. Milliseconds by themselves do not bring the time
          // in.
          if (m_hour || m_minute || m_second) {
            m_out += u' ';
            Append(m_s.LongTimeFormat);
          }
          break;
        case u'A': {
          // p has already passed the first letter, and the markers are compared from that letter
          // on.
          const qsizetype start = p - 1;
          if (StartsWithText(format, start, QLatin1String("AM/PM"))) {
            // The marker is copied out of the format, so its case is kept: "am/pm" gives "pm" and
            // "AM/PM" gives "PM". "AMPM" below takes the texts from the settings instead.
            m_out += format.mid(start + (m_hour >= 12 ? 3 : 0), 2);
            p = start + 5;
          } else if (StartsWithText(format, start, QLatin1String("A/P"))) {
            m_out += format.mid(start + (m_hour >= 12 ? 2 : 0), 1);
            p = start + 3;
          } else if (StartsWithText(format, start, QLatin1String("AMPM"))) {
            m_out += m_hour < 12 ? m_s.TimeAMString : m_s.TimePMString;
            p = start + 4;
          } else if (StartsWithText(format, start, QLatin1String("AAAA"))) {
            m_out += m_s.LongDayNames[size_t(DayIndex())];
            p = start + 4;
          } else if (StartsWithText(format, start, QLatin1String("AAA"))) {
            m_out += m_s.ShortDayNames[size_t(DayIndex())];
            p = start + 3;
          } else {
            m_out += starter;
          }
          break;
        }
        case u'/':
          // A null separator leaves the "/" out altogether.
          if (!m_s.DateSeparator.isNull()) m_out += m_s.DateSeparator;
          break;
        case u':':
          if (!m_s.TimeSeparator.isNull()) m_out += m_s.TimeSeparator;
          break;
        case u'\'':
        case u'"': {
          // Literal text runs to the same kind of quote, so one kind may stand inside the other.
          // Without a closing quote it runs to the end.
          const qsizetype end = format.indexOf(starter, p);
          m_out += format.mid(p, (end < 0 ? format.size() : end) - p);
          p = end < 0 ? format.size() : end + 1;
          break;
        }
        default: m_out += starter;
      }
    }
    --m_level;
  }

  TDateTime m_value;
  const TFormatSettings& m_s;
  QDate m_date;
  int m_hour, m_minute, m_second, m_msec;
  int m_level = 0;
  QString m_out;
};

// The scanner of date and time texts.
class TDateTimeScanner {
 public:
  // Both arguments are held by reference and must outlive the scanner. The scans share one
  // position and do not go back after a failure, so a second attempt needs a fresh scanner.
  TDateTimeScanner(const QString& text, const TFormatSettings& settings) : m_text(text), m_s(settings) {}

  bool AtEnd() const { return m_pos >= m_text.size(); }
  void Rewind() { m_pos = 0; }

  bool ScanDate(TDateTime& date) {
    // The order of the parts comes from the short date format, so "3/4/2024" is 4 March under MDY
    // and 3 April under DMY.
    const QString order = DateOrder();
    int n1, n2, n3, l1, l2, l3;
    if (!ScanNumber(n1, l1) || !ScanChar(m_s.DateSeparator) || !ScanNumber(n2, l2)) return false;
    int year, month, day, yearLength;
    if (ScanChar(m_s.DateSeparator)) {
      if (!ScanNumber(n3, l3)) return false;
      if (order == u"MDY") year = n3, yearLength = l3, month = n1, day = n2;
      else if (order == u"DMY") year = n3, yearLength = l3, month = n2, day = n1;
      else year = n1, yearLength = l1, month = n2, day = n3;
    } else {
      // Two numbers are day and month of the current year; with YMD the month comes first, as with
      // MDY. The length of 4 keeps the year out of the century step below.
      year = QDate::currentDate().year();
      yearLength = 4;
      if (order == u"DMY") day = n1, month = n2;
      else month = n1, day = n2;
    }
    // A separator after the last part is accepted, as in "1.2.2024.".
    ScanChar(m_s.DateSeparator);
    ScanBlanks();
    if (yearLength <= 2) {
      // Places a two-digit year in the hundred years that start at centuryBase. In 2025 with a
      // window of 50 the base is 1975: 80 becomes 1980, while 30 becomes 1930 and then 2030. With
      // a window of 0 the year stays in the current century.
      const int centuryBase = QDate::currentDate().year() - m_s.TwoDigitYearCenturyWindow;
      year += centuryBase / 100 * 100;
      if (m_s.TwoDigitYearCenturyWindow > 0 && year < centuryBase) year += 100;
    }
    return TryEncodeDate(year, month, day, date);
  }

  bool ScanTime(TDateTime& time) {
    // The marker may stand before or after the time. baseHour is -1 for none, 0 for AM and 12 for
    // PM, and is added to the hour.
    int baseHour = ScanAmPm();
    if (baseHour >= 0) ScanBlanks();
    int hour, minute = 0, second = 0, msec = 0, length;
    if (!ScanNumber(hour, length)) return false;
    if (ScanChar(m_s.TimeSeparator)) {
      if (!ScanNumber(minute, length)) return false;
      if (ScanChar(m_s.TimeSeparator)) {
        if (!ScanNumber(second, length)) return false;
        if (ScanChar(m_s.DecimalSeparator) && !ScanNumber(msec, length)) return false;
      }
    }
    if (baseHour < 0) baseHour = ScanAmPm();
    if (baseHour >= 0) {
      // With a marker the hour must be 1 to 12. 12 counts as 0 before the base is added, so 12 AM
      // is hour 0, 12 PM is 12 and 3 PM is 15.
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour += baseHour;
    }
    ScanBlanks();
    return TryEncodeTime(hour, minute, second, msec, time);
  }

 private:
  // "DMY", "MDY" or "YMD": which comes first in the short date format.
  QString DateOrder() const {
    // The first d, m or y decides, whatever its case.
    for (QChar c : m_s.ShortDateFormat) {
      const QChar u = c.toUpper();
      if (u == u'D') return QStringLiteral("DMY");
      if (u == u'Y') return QStringLiteral("YMD");
      if (u == u'M') return QStringLiteral("MDY");
    }
    return QStringLiteral("MDY");
  }

  void ScanBlanks() {
    while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
  }

  bool ScanNumber(int& value, int& length) {
    ScanBlanks();
    value = 0;
    length = 0;
    // Stopping once the value reaches 1000 limits it to 9999, so it cannot overflow. Of "20245"
    // the scan takes 2024 and leaves the 5 for the next step. Digits of other scripts are not
    // accepted.
    while (m_pos < m_text.size() && m_text[m_pos].isDigit() && m_text[m_pos].unicode() < 128 && value < 1000) {
      value = value * 10 + (m_text[m_pos].unicode() - u'0');
      ++m_pos;
      // Leading zeros count towards the length, so "0024" is the year 24 while "24" is a two-digit
      // year.
      ++length;
    }
    return length > 0;
  }

  bool ScanChar(QChar c) {
    ScanBlanks();
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
      ++m_pos;
      return true;
    }
    return false;
  }

  bool ScanString(const QString& what) {
    ScanBlanks();
    // An empty text would match anywhere, and a locale without an AM text would then read every
    // time as morning.
    if (what.isEmpty() || !QStringView(m_text).mid(m_pos).startsWith(what, Qt::CaseInsensitive)) return false;
    m_pos += what.size();
    return true;
  }

  int ScanAmPm() {
    // The texts of the settings are tried first; the English ones are accepted under any settings.
    if (ScanString(m_s.TimeAMString) || ScanString(QStringLiteral("AM"))) return 0;
    if (ScanString(m_s.TimePMString) || ScanString(QStringLiteral("PM"))) return 12;
    return -1;
  }

  const QString& m_text;
  const TFormatSettings& m_s;
  qsizetype m_pos = 0;
};

[[noreturn]] void ConvertError(const char* text, const QString& value) {
  throw EConvertError(QString::fromLatin1(text).arg(value));
}

// ----------------------------------------------------------------- numbers

// A value as 0.<digits> x 10^exponent, with at most 18 significant digits
// and no trailing zeros; no digits is zero.
struct TFloatDigits {
  // Taken from the sign bit, so it is also set for -0.0 and stays set when rounding leaves zero.
  // Code that writes a sign has to test IsZero as well.
  bool negative = false;
  int exponent = 0;
  QString digits;

  // The value must be finite, as the text of an infinity or NaN has no digits to take apart.
  // FloatToStrF and FormatFloat sort those out beforehand.
  explicit TFloatDigits(double value) {
    negative = std::signbit(value);
    if (value == 0) return;
    char buffer[40];
    // One digit before the point and 17 after it make the 18 significant digits.
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(u'e');
    digits = text.left(e).remove(u'.');
    // The point moves from behind the first digit to before it, so the exponent goes up by one:
    // 12.5 prints as 1.25e+01 and becomes digits "125" with exponent 2.
    exponent = text.mid(e + 1).toInt() + 1;
    Trim();
  }

  // Keeps count significant digits, rounding half away from zero.
  void Round(int count) {
    // A negative count means that the value lies below a tenth of the last place kept, so it
    // becomes zero. A count of 0 still rounds by the first digit: 0.6 without decimals becomes 1.
    if (count < 0 || digits.isEmpty()) {
      if (count < 0) digits.clear();
      Trim();
      return;
    }
    if (digits.size() <= count) return;
    // The decision rests on the 18 digits, not on the number as typed: 1.005 is held as
    // 1.00499999999999989 and gives 1.00 with two decimals.
    const bool up = digits[count] >= u'5';
    digits.truncate(count);
    if (up) {
      // The carry turns trailing nines to zeros. If it runs out at the front, a 1 is put before
      // them and the exponent rises: 9.99 to two digits goes from "99" to "100" with exponent 2,
      // which is 10.
      qsizetype i = digits.size() - 1;
      while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
      if (i >= 0) {
        digits[i] = QChar(digits[i].unicode() + 1);
      } else {
        digits.prepend(u'1');
        ++exponent;
      }
    }
    Trim();
  }

  bool IsZero() const { return digits.isEmpty(); }
  // Positions outside the digits read as 0, on either side. The layout functions rely on this for
  // trailing zeros, and for the zeros after the point in numbers such as 0.05.
  QChar Digit(int index) const { return index >= 0 && index < digits.size() ? digits[index] : u'0'; }

 private:
  void Trim() {
    while (digits.endsWith(u'0')) digits.chop(1);
    // Gives zero a single form, so a value rounded away behaves like one that was zero from the
    // start.
    if (digits.isEmpty()) exponent = 0;
  }
};

QString GeneralText(const TFloatDigits& d, int precision, int expDigits, const TFormatSettings& s) {
  if (d.IsZero()) return QStringLiteral("0");
  QString text;
  // Scientific form starts when the whole part has more digits than precision, or when more than
  // four zeros follow the point: 0.00001 stays as it is, 0.000001 becomes 1E-6. The exponent shown
  // is one less than the stored one, because one digit stands before the point.
  if (d.exponent > precision || d.exponent < -4) {
    text = d.digits.left(1);
    if (d.digits.size() > 1) text += s.DecimalSeparator + d.digits.mid(1);
    QString exponent = QString::number(std::abs(d.exponent - 1));
    while (exponent.size() < std::clamp(expDigits, 0, 4)) exponent.prepend(u'0');
    text += (d.exponent - 1 < 0 ? QStringLiteral("E-") : QStringLiteral("E")) + exponent;
  } else if (d.exponent <= 0) {
    text = QStringLiteral("0") + s.DecimalSeparator + QString(-d.exponent, u'0') + d.digits;
  } else {
    // Digit supplies the zeros that were trimmed: digits "12" with exponent 4 give "1200".
    for (int i = 0; i < d.exponent; ++i) text += d.Digit(i);
    if (d.digits.size() > d.exponent) text += s.DecimalSeparator + d.digits.mid(d.exponent);
  }
  return d.negative ? u'-' + text : text;
}

// precision counts all digits of the mantissa, the one before the point included. d must be
// rounded already: 1234.5 rounded to 3 digits, with 2 exponent digits, gives 1.23E+03. Zero is
// written with exponent 0 and without a sign.
QString ExponentFormText(const TFloatDigits& d, int precision, int expDigits, const TFormatSettings& s) {
  QString text(d.Digit(0));
  if (precision > 1) {
    text += s.DecimalSeparator;
    for (int i = 1; i < precision; ++i) text += d.Digit(i);
  }
  const int exponent = d.IsZero() ? 0 : d.exponent - 1;
  QString digits = QString::number(std::abs(exponent));
  while (digits.size() < std::clamp(expDigits, 0, 4)) digits.prepend(u'0');
  text += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + digits;
  return d.negative && !d.IsZero() ? u'-' + text : text;
}

// The unsigned fixed-point text with decimals digits, grouped by thousands
// when asked.
QString FixedText(const TFloatDigits& d, int decimals, bool grouped, const TFormatSettings& s) {
  // d must already be rounded to decimals places, as digits beyond them are simply not written.
  // With an exponent of 0 or less there is no whole part and "0" stands in for it.
  QString whole;
  for (int i = 0; i < d.exponent; ++i) whole += d.Digit(i);
  if (whole.isEmpty()) whole = QStringLiteral("0");
  if (grouped && !s.ThousandSeparator.isNull())
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, s.ThousandSeparator);
  if (decimals <= 0) return whole;
  whole += s.DecimalSeparator;
  for (int i = 0; i < decimals; ++i) whole += d.Digit(d.exponent + i);
  return whole;
}

QString CurrencyText(const QString& number, bool negative, const TFormatSettings& s) {
  static const char16_t* const positive[4] = {u"$1", u"1$", u"$ 1", u"1 $"};
  QString pattern = negative ? NegativeCurrencyTemplate(std::min<int>(s.NegCurrFormat, 15))
                             : QString::fromUtf16(positive[std::min<int>(s.CurrencyFormat, 3)]);
  QString result;
  // Built character by character, so a "$" or "1" inside the currency symbol is not taken for a
  // placeholder. number comes without a sign, since the pattern carries it.
  for (QChar c : pattern) {
    if (c == u'$') result += s.CurrencyString;
    else if (c == u'1') result += number;
    else result += c;
  }
  return result;
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// ------------------------------------------------------------------ public

TFormatSettings::TFormatSettings() {
  for (size_t i = 0; i < 12; ++i) {
    ShortMonthNames[i] = QString::fromUtf16(kShortMonths[i]);
    LongMonthNames[i] = QString::fromUtf16(kLongMonths[i]);
  }
  for (size_t i = 0; i < 7; ++i) {
    ShortDayNames[i] = QString::fromUtf16(kShortDays[i]);
    LongDayNames[i] = QString::fromUtf16(kLongDays[i]);
  }
}

// Derives the set from the locale's patterns and from sample amounts. The separators are found
// first, because the translation of the short patterns depends on them.
TFormatSettings TFormatSettings::FromLocale(const QLocale& locale) {
  TFormatSettings s;
  // Qt's "C" locale writes dates as "d MMM yyyy"; the platform's neutral set is
  // the English (United States) one.
  if (locale.language() == QLocale::C) return s;
  s.DecimalSeparator = locale.decimalPoint().isEmpty() ? QChar(u'.') : locale.decimalPoint()[0];
  // A null separator switches grouping off, as FixedText and RenderPicture test for it.
  s.ThousandSeparator = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator()[0];
  // Kept apart from a decimal comma, so that a list of numbers can still be split.
  s.ListSeparator = s.DecimalSeparator == u',' ? u';' : u',';

  const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  s.DateSeparator = FirstSeparator(shortDate);
  s.TimeSeparator = FirstSeparator(shortTime);
  // Has to be settled before TranslatePattern uses it below. It covers a pattern without any
  // separator character.
  if (s.DateSeparator.isNull()) s.DateSeparator = u'/';
  if (s.TimeSeparator.isNull()) s.TimeSeparator = u':';
  s.ShortDateFormat = TranslatePattern(shortDate, s.DateSeparator, u'/', false);
  // No separator is passed, so punctuation in the long date stays literal and does not follow a
  // later change of DateSeparator.
  s.LongDateFormat = TranslatePattern(locale.dateFormat(QLocale::LongFormat), QChar(), QChar(), false);
  s.ShortTimeFormat = TranslatePattern(shortTime, s.TimeSeparator, u':', true);
  s.LongTimeFormat = TranslatePattern(locale.timeFormat(QLocale::LongFormat), s.TimeSeparator, u':', true);
  s.TimeAMString = locale.amText();
  s.TimePMString = locale.pmText();

  for (int i = 0; i < 12; ++i) {
    s.ShortMonthNames[size_t(i)] = locale.monthName(i + 1, QLocale::ShortFormat);
    s.LongMonthNames[size_t(i)] = locale.monthName(i + 1, QLocale::LongFormat);
  }
  for (int i = 0; i < 7; ++i) {
    const int qtDay = i == 0 ? 7 : i;  // Qt counts from Monday
    s.ShortDayNames[size_t(i)] = locale.dayName(qtDay, QLocale::ShortFormat);
    s.LongDayNames[size_t(i)] = locale.dayName(qtDay, QLocale::LongFormat);
  }

  // Currency: where the symbol stands, how many decimals, and which of the
  // negative patterns the locale writes.
  s.CurrencyString = locale.currencySymbol(QLocale::CurrencySymbol);
  const QString symbol = s.CurrencyString;
  // The layout is read off a formatted 1: where the symbol stands relative to the number, and
  // whether a blank lies between them.
  const QString one = locale.toCurrencyString(1.0);
  if (!symbol.isEmpty() && one.contains(symbol)) {
    const bool before = one.indexOf(symbol) < one.indexOf(locale.toString(1));
    const bool spaced = before ? IsBlank(one[one.indexOf(symbol) + symbol.size()])
                               : one.indexOf(symbol) > 0 && IsBlank(one[one.indexOf(symbol) - 1]);
    // The index fits the table in CurrencyText: 0 is "$1", 1 is "1$", 2 is "$ 1" and 3 is "1 $".
    // An amount such as "1,00 €" gives 1 + 2 = 3.
    s.CurrencyFormat = uint8_t((before ? 0 : 1) + (spaced ? 2 : 0));
  }
  const qsizetype point = one.indexOf(s.DecimalSeparator);
  int decimals = 0;
  // Counts the digits after the decimal separator: "$1.00" gives 2, and an amount without a
  // separator gives 0.
  for (qsizetype i = point + 1; point >= 0 && i < one.size() && one[i].isDigit(); ++i) ++decimals;
  s.CurrencyDecimals = uint8_t(decimals);
  // The sample is reduced to the form of the templates and then looked up: "-1,00 €" becomes "-1
  // €", then "-1 $", which is format 8. Blanks are made plain first because the templates hold
  // ordinary spaces. Without a match NegCurrFormat keeps its default.
  QString negative = locale.toCurrencyString(-1.0);
  negative.replace(locale.toString(1.0, 'f', decimals), QStringLiteral("1"));
  if (!symbol.isEmpty()) negative.replace(symbol, QStringLiteral("$"));
  negative.replace(locale.negativeSign(), QStringLiteral("-"));
  for (QChar& c : negative)
    if (IsBlank(c)) c = u' ';
  for (int format = 0; format < 16; ++format)
    if (NegativeCurrencyTemplate(format) == negative) s.NegCurrFormat = uint8_t(format);
  return s;
}

// The reference leads into the thread's slot, so SetFormatSettings changes what it shows. Once the
// set is built, a later change of the default QLocale does not alter it.
const TFormatSettings& FormatSettings() {
  std::optional<TFormatSettings>& current = CurrentSlot();
  if (!current) current = TFormatSettings::FromLocale(QLocale());
  return *current;
}

void SetFormatSettings(const TFormatSettings& settings) { CurrentSlot() = settings; }

// Asking for the current set before replacing it also builds it where the thread had none yet, so
// the destructor has a set to put back. The scope must end on the thread that opened it, because
// the slot belongs to the thread.
TFormatSettingsScope::TFormatSettingsScope(const TFormatSettings& settings) : m_saved(FormatSettings()) {
  SetFormatSettings(settings);
}

TFormatSettingsScope::~TFormatSettingsScope() { SetFormatSettings(m_saved); }

TDateTime Now() {
  // Date and time come from one reading of the clock; two readings could fall on either side of
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  return QtToDateTime(now.date(), now.time());
}

TDateTime Date() { return QtToDateTime(QDate::currentDate(), QTime(0, 0)); }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // The month is tested before it goes into QDate to find the length of the month. On failure date
  // is left as it was.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > QDate(year, month, 1).daysInMonth())
    return false;
  // 1900-01-01 gives 2. Days before day zero give negative whole numbers.
  date = double(QDate(year, month, day).toJulianDay() - kJulianDayOfZero);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date;
  if (!TryEncodeDate(year, month, day, date)) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return date;
}

// The result is a fraction of a day below 1: 18:00 gives 0.75. 24:00 and a leap second are
// refused, and time is then left alone.
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  time = (((hour * 60 + minute) * 60 + second) * 1000 + msec) / double(kMSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, minute, second, msec, time)) throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return time;
}

void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day) {
  // The whole part alone gives the date. DecodeTime uses the fraction alone, so the two can be
  // called on the same value.
  const QDate d = DateOf(date);
  year = uint16_t(d.year());
  month = uint16_t(d.month());
  day = uint16_t(d.day());
}

void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& msec) {
  const int msecs = MSecsOf(time);
  hour = uint16_t(msecs / 3600000);
  minute = uint16_t(msecs / 60000 % 60);
  second = uint16_t(msecs / 1000 % 60);
  msec = uint16_t(msecs % 1000);
}

// 1 is Sunday and 7 is Saturday. Day zero was a Saturday: Qt counts it as 6, which gives 7 here.
int DayOfWeek(TDateTime date) { return DateOf(date).dayOfWeek() % 7 + 1; }

void DateTimeToQt(TDateTime value, QDate& date, QTime& time) {
  date = DateOf(value);
  time = QTime::fromMSecsSinceStartOfDay(MSecsOf(value));
}

TDateTime QtToDateTime(const QDate& date, const QTime& time) {
  const double days = double(date.toJulianDay() - kJulianDayOfZero);
  const double fraction = time.msecsSinceStartOfDay() / double(kMSecsPerDay);
  // Before day zero the time is subtracted, to match MSecsOf, which ignores the sign of the
  // fraction: 1899-12-29 06:00 is -1.25.
  return days < 0 ? days - fraction : days + fraction;
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings) {
  return TDateTimeFormatter(value, settings).Run(format);
}

QString FormatDateTime(const QString& format, TDateTime value) { return FormatDateTime(format, value, FormatSettings()); }
// Five d letters stand for the short date format, as "tt" below stands for the long time format.
QString DateToStr(TDateTime value) { return FormatDateTime(QStringLiteral("ddddd"), value); }
QString TimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("tt"), value); }
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings) {
  return FormatDateTime(QStringLiteral("c"), value, settings);
}
QString DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings()); }

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings) {
  TDateTimeScanner scanner(text, settings);
  // The AtEnd test refuses text left over after the date. value may have been written by then, so
  // it means something only when the result is true.
  return scanner.ScanDate(value) && scanner.AtEnd();
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
  TDateTimeScanner scanner(text, settings);
  return scanner.ScanTime(value) && scanner.AtEnd();
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings) {
  TDateTimeScanner scanner(text, settings);
  TDateTime date = 0, time = 0;
  // Accepts a date alone or a date followed by a time. Anything else is tried from the start as a
  // time alone, with a new scanner.
  if (scanner.ScanDate(date) && (scanner.AtEnd() || scanner.ScanTime(time)) && scanner.AtEnd()) {
    // The time is subtracted from a negative date, by the same rule as in QtToDateTime.
    value = date >= 0 ? date + time : date - time;
    return true;
  }
  return TryStrToTime(text, value, settings);
}

TDateTime StrToDate(const QString& text) {
  TDateTime value;
  if (!TryStrToDate(text, value, FormatSettings())) ConvertError("'%1' is not a valid date", text);
  return value;
}

TDateTime StrToTime(const QString& text) {
  TDateTime value;
  if (!TryStrToTime(text, value, FormatSettings())) ConvertError("'%1' is not a valid time", text);
  return value;
}

TDateTime StrToDateTime(const QString& text) {
  TDateTime value;
  if (!TryStrToDateTime(text, value, FormatSettings())) ConvertError("'%1' is not a valid date and time", text);
  return value;
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& s) {
  // TFloatDigits cannot take these values apart, so they leave here with fixed texts that do not
  // depend on the settings.
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  // 18 is the number of digits TFloatDigits holds.
  precision = std::clamp(precision, 1, 18);
  TFloatDigits d(value);
  switch (format) {
    case ffGeneral:
      d.Round(precision);
      return GeneralText(d, precision, digits, s);
    case ffExponent:
      d.Round(precision);
      return ExponentFormText(d, precision, digits, s);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      digits = std::clamp(digits, 0, 18);
      // A whole part with more digits than precision cannot be shown exactly, so all three formats
      // fall back to scientific form here, without grouping or currency symbol.
      if (d.exponent > precision) {
        d.Round(precision);
        return GeneralText(d, precision, 0, s);
      }
      // Decimals are turned into significant digits: 1234.567 with 2 decimals has exponent 4 and
      // is rounded to 6 digits, giving 1234.57.
      d.Round(std::min(precision, d.exponent + digits));
      // Tested after rounding, so -0.001 with two decimals is "0.00" and not "-0.00".
      const bool negative = d.negative && !d.IsZero();
      const QString number = FixedText(d, digits, format != ffFixed, s);
      if (format == ffCurrency) return CurrencyText(number, negative, s);
      return negative ? u'-' + number : number;
    }
  }
  return {};
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings());
}

// 15 digits hide the binary remainder: 0.1 shows as 0.1, although its 18 digits end in a 6.
QString FloatToStr(double value, const TFormatSettings& settings) { return FloatToStrF(value, ffGeneral, 15, 0, settings); }
QString FloatToStr(double value) { return FloatToStr(value, FormatSettings()); }

namespace {

// The sections of a FormatFloat picture, split at ";" outside quotes.
QStringList FormatSections(const QString& format) {
  // There is at least one section, so the caller may read sections[0] unchecked. Quotes stay in
  // the text because TPicture and RenderPicture interpret them again.
  QStringList sections{QString()};
  QChar quote;
  for (QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      sections.append(QString());
      continue;
    }
    sections.last() += c;
  }
  return sections;
}

// Counts the placeholders of one section ahead of rendering: rounding and the first digit written
// depend on how many there are. In "0.0#" lastDecZero is 0 and decPlaces is 2, so one decimal is
// the least and two are the most shown.
struct TPicture {
  int intPlaces = 0;       // 0 and # before the decimal point
  int decPlaces = 0;       // after it
  int lastDecZero = -1;    // the last 0 after it
  int expDigits = -1;      // -1: no exponent
  bool thousands = false;

  explicit TPicture(const QString& section) {
    bool decimals = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
      const QChar c = section[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (expDigits < 0 && (c == u'E' || c == u'e') && i + 1 < section.size() &&
                 (section[i + 1] == u'+' || section[i + 1] == u'-')) {
        expDigits = 0;
        for (i += 2; i < section.size() && section[i] == u'0'; ++i) ++expDigits;
        // Steps back onto the last character of the exponent, since the loop moves on by itself.
        --i;
      } else if (expDigits >= 0) {
        continue;
      } else if (c == u'0' || c == u'#') {
        if (decimals) {
          if (c == u'0') lastDecZero = decPlaces;
          ++decPlaces;
        } else {
          ++intPlaces;
        }
      } else if (c == u'.') {
        decimals = true;
      } else if (c == u',') {
        thousands = true;
      }
    }
  }
};

// value is not negative; the sign is the caller's.
QString RenderPicture(const QString& section, const TPicture& p, double value, const TFormatSettings& s) {
  TFloatDigits d(value);
  int exponent = 0;
  // At least one digit counts before the point, even where the picture has no placeholder there.
  const int leading = std::max(p.intPlaces, 1);
  if (p.expDigits >= 0) {
    d.Round(leading + p.decPlaces);
    // Moves the point so that as many whole digits remain as the picture has places: 1234.5 in
    // "0.00E+00" is rounded to 123 with exponent 4, shows exponent 3 and is written as 1.23E+03.
    if (!d.IsZero()) exponent = d.exponent - leading;
    d.exponent -= exponent;
  } else {
    // Rounds at the last decimal place of the picture; the number of whole digits is not limited
    // by it.
    d.Round(d.exponent + p.decPlaces);
  }
  QString whole;
  // Stays empty for values below 1, so that "#.##" shows 0.5 as ".5" while "0.##" shows "0.5".
  for (int i = 0; i < d.exponent; ++i) whole += d.Digit(i);
  while (whole.startsWith(u'0')) whole.remove(0, 1);
  QString fraction;
  for (int i = 0; i < p.decPlaces; ++i) fraction += d.Digit(d.exponent + i);
  // Trailing zeros are dropped down to the last "0" placeholder: with "0.0#" the value 2.5 has
  // decimals "50" and shows "5", and 2 shows "0".
  int shownDecimals = int(fraction.size());
  while (shownDecimals > p.lastDecZero + 1 && fraction[shownDecimals - 1] == u'0') --shownDecimals;

  QString text;
  auto digitAt = [&](int position) {  // position 0 is the units
    // Places beyond the number read as 0, which fills "000". The thousands separator goes in after
    // the digit at place 3, 6 and so on: in 1234 the 1 is at place 3 and is followed by it.
    text += position < whole.size() ? whole[whole.size() - 1 - position] : QChar(u'0');
    if (p.thousands && position > 0 && position % 3 == 0 && !s.ThousandSeparator.isNull()) text += s.ThousandSeparator;
  };
  int intIndex = 0, decIndex = 0;
  bool decimals = false, zeroSeen = false, exponentDone = false;
  QChar quote;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        text += c;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (!exponentDone && p.expDigits >= 0 && (c == u'E' || c == u'e') && i + 1 < section.size() &&
               (section[i + 1] == u'+' || section[i + 1] == u'-')) {
      text += c;
      // "E-" writes a sign only for a negative exponent, "E+" writes one in both cases.
      if (exponent < 0)
        text += u'-';
      else if (section[i + 1] == u'+')
        text += u'+';
      text += QStringLiteral("%1").arg(std::abs(exponent), p.expDigits, 10, QLatin1Char('0'));
      for (i += 2; i < section.size() && section[i] == u'0'; ++i) {
      }
      --i;
      exponentDone = true;
    } else if ((c == u'0' || c == u'#') && !exponentDone) {
      if (decimals) {
        if (decIndex < shownDecimals) text += fraction[decIndex];
        ++decIndex;
        continue;
      }
      // The place this placeholder stands for, counted from the units. Digits that do not fit the
      // picture come out before the first placeholder: "0" with 1234 writes 123 first and then the
      // 4.
      const int position = p.intPlaces - 1 - intIndex;
      if (intIndex == 0)
        for (int q = int(whole.size()) - 1; q > position; --q) digitAt(q);
      // From the first "0" on, places are filled even where the number has no digit: 7 gives "7"
      // for "###", "07" for "#00" and "007" for "000".
      zeroSeen = zeroSeen || c == u'0';
      if (position < whole.size() || zeroSeen) digitAt(position);
      ++intIndex;
    } else if (c == u'.' && !decimals && !exponentDone) {
      // With no digit placeholder before the point the whole number still shows.
      if (intIndex == 0)
        for (int q = int(whole.size()) - 1; q >= 0; --q) digitAt(q);
      decimals = true;
      // The separator is left out when no decimals follow it: 3 in "0.##" is "3".
      if (shownDecimals > 0) text += s.DecimalSeparator;
    } else if (c != u',') {
      text += c;
    }
  }
  return text;
}

}  // namespace

QString FormatFloat(const QString& format, double value, const TFormatSettings& s) {
  // Without a picture, and for infinities and NaN, the general form with 15 digits is used.
  if (format.isEmpty() || !std::isfinite(value)) return FloatToStrF(value, ffGeneral, 15, 0, s);
  const QStringList sections = FormatSections(format);
  const bool negative = value < 0;
  QString section = sections[0];
  bool minus = negative;
  // The sections are for positive, negative and zero values. A negative section brings its own
  // sign, such as brackets, so no minus is added. If it is missing or empty, the first section is
  // used with a minus.
  if (negative && sections.size() > 1 && !sections[1].isEmpty()) {
    section = sections[1];
    minus = false;
  }
  TPicture picture(section);
  QString text = RenderPicture(section, picture, std::fabs(value), s);
  // A value that shows as zero takes the zero section, and no sign.
  TFloatDigits rounded(std::fabs(value));
  // Must be the same rounding as in RenderPicture, or the choice of the zero section would not fit
  // the digits shown.
  rounded.Round(picture.expDigits >= 0 ? std::max(picture.intPlaces, 1) + picture.decPlaces
                                       : rounded.exponent + picture.decPlaces);
  if (rounded.IsZero()) {
    minus = false;
    if (sections.size() > 2 && !sections[2].isEmpty()) {
      section = sections[2];
      text = RenderPicture(section, TPicture(section), 0.0, s);
    } else if (negative && section != sections[0]) {
      text = RenderPicture(sections[0], TPicture(sections[0]), 0.0, s);
    }
  }
  return minus ? u'-' + text : text;
}

QString FormatFloat(const QString& format, double value) { return FormatFloat(format, value, FormatSettings()); }

// Rewrites the text with "." as its point and lets the C locale convert it, so the result depends
// on the given settings alone. Thousands separators are not accepted. value changes only on
// success.
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& s) {
  // [blanks][sign]digits[separator digits][E[sign]digits][blanks]
  QString normal;
  qsizetype p = 0;
  const qsizetype n = text.size();
  while (p < n && IsBlank(text[p])) ++p;
  if (p < n && (text[p] == u'+' || text[p] == u'-')) normal += text[p++];
  int mantissaDigits = 0;
  while (p < n && IsAsciiDigit(text[p])) normal += text[p++], ++mantissaDigits;
  if (p < n && text[p] == s.DecimalSeparator) {
    normal += u'.';
    ++p;
    while (p < n && IsAsciiDigit(text[p])) normal += text[p++], ++mantissaDigits;
  }
  // Digits on either side of the separator count, so ".5" passes this test, while a lone sign or
  // separator fails.
  if (mantissaDigits == 0) return false;
  if (p < n && (text[p] == u'e' || text[p] == u'E')) {
    normal += u'e';
    ++p;
    if (p < n && (text[p] == u'+' || text[p] == u'-')) normal += text[p++];
    int exponentDigits = 0;
    while (p < n && IsAsciiDigit(text[p])) normal += text[p++], ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  while (p < n && IsBlank(text[p])) ++p;
  if (p != n) return false;
  bool ok = false;
  const double result = QLocale::c().toDouble(normal, &ok);
  // A number too large for a double, such as 1E999, is refused and not returned as infinity.
  if (!ok || !std::isfinite(result)) return false;
  value = result;
  return true;
}

bool TryStrToFloat(const QString& text, double& value) { return TryStrToFloat(text, value, FormatSettings()); }

double StrToFloat(const QString& text, const TFormatSettings& settings) {
  double value = 0;
  if (!TryStrToFloat(text, value, settings)) ConvertError("'%1' is not a valid floating point value", text);
  return value;
}

double StrToFloat(const QString& text) { return StrToFloat(text, FormatSettings()); }

bool TryStrToInt(const QString& text, int32_t& value) {
  qsizetype p = 0;
  const qsizetype n = text.size();
  while (p < n && text[p] == u' ') ++p;
  bool negative = false;
  // The sign comes before the base prefix: "-$10" is -16.
  if (p < n && (text[p] == u'+' || text[p] == u'-')) negative = text[p++] == u'-';
  int base = 10;
  if (p < n && (text[p] == u'$' || text[p] == u'x' || text[p] == u'X')) {
    base = 16;
    ++p;
  } else if (p + 1 < n && text[p] == u'0' && (text[p + 1] == u'x' || text[p + 1] == u'X')) {
    base = 16;
    p += 2;
  }
  // Catches an empty text, a lone sign and a prefix without digits.
  if (p == n) return false;
  uint64_t magnitude = 0;
  for (; p < n; ++p) {
    const int digit = IsAsciiDigit(text[p]) ? text[p].unicode() - u'0'
                      : base == 16 && text[p].toUpper() >= u'A' && text[p].toUpper() <= u'F'
                          ? text[p].toUpper().unicode() - u'A' + 10
                          : -1;
    if (digit < 0) return false;
    magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    // Testing at each digit keeps the magnitude within 32 bits before the next multiplication, so
    // the 64-bit value cannot overflow however long the text is.
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  if (base == 16) {
    // Hexadecimal fills the 32 bits: "$FFFFFFFF" is -1.
    const uint32_t bits = uint32_t(magnitude);
    value = int32_t(negative ? 0u - bits : bits);
    return true;
  }
  // The negative range reaches one further: "-2147483648" is accepted and "2147483648" is not.
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  // Negated in 64 bits, because 2147483648 does not fit an int32_t before the sign is applied.
  value = negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
  return true;
}

int32_t StrToInt(const QString& text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) ConvertError("'%1' is not a valid integer value", text);
  return value;
}

int32_t StrToIntDef(const QString& text, int32_t defaultValue) {
  int32_t value = 0;
  // The default also stands in for a number out of range, not just for text that is no number.
  return TryStrToInt(text, value) ? value : defaultValue;
}

namespace {
int Compare(const QString& a, const QString& b, Qt::CaseSensitivity sensitivity) {
  // Qt's "C" locale collates by code point; the neutral order is the English one.
  const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
  // A collator is kept per thread for each case rule and built anew only when the locale has
  // changed, which spares the set-up on each comparison of a sort. The order follows QLocale(),
  // not the thread's FormatSettings().
  thread_local std::optional<QCollator> collators[2];
  std::optional<QCollator>& collator = collators[sensitivity == Qt::CaseSensitive ? 1 : 0];
  if (!collator || collator->locale() != locale) {
    collator.emplace(locale);
    collator->setCaseSensitivity(sensitivity);
  }
  const int result = collator->compare(a, b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
}  // namespace

int AnsiCompareStr(const QString& a, const QString& b) { return Compare(a, b, Qt::CaseSensitive); }
int AnsiCompareText(const QString& a, const QString& b) { return Compare(a, b, Qt::CaseInsensitive); }

// Besides the types the header names, m: money, by the currency settings.
QString Format(const QString& format, std::initializer_list<TFormatArg> args, const TFormatSettings& s) {
  // A vector gives access by index, which "%1:s" needs.
  const std::vector<TFormatArg> list(args);
  // Returns the exception for the caller to throw. The format is cut to 255 characters to keep the
  // message short.
  const auto invalid = [&]() -> EConvertError {
    return EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format.left(255)));
  };
  size_t next = 0;
  auto take = [&]() -> const TFormatArg& {
    // Also reached when an index such as "%5:d" points past the arguments.
    if (next >= list.size()) throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format.left(255)));
    return list[next++];
  };
  auto integerArg = [&](const TFormatArg& arg) -> std::optional<int64_t> {
    if (auto v = std::get_if<int32_t>(&arg.Value())) return *v;
    if (auto v = std::get_if<int64_t>(&arg.Value())) return *v;
    return std::nullopt;
  };
  QString out;
  qsizetype p = 0;
  const qsizetype n = format.size();
  while (p < n) {
    const QChar c = format[p++];
    if (c != u'%') {
      out += c;
      continue;
    }
    if (p < n && format[p] == u'%') {
      out += u'%';
      ++p;
      continue;
    }
    // A number or "*"; -1 when neither is there.
    auto number = [&]() -> int {
      if (p < n && format[p] == u'*') {
        ++p;
        // "*" uses up an argument, so in "%*d" the first argument is the width and the second the
        // value. It has to be an integer.
        const std::optional<int64_t> v = integerArg(take());
        if (!v) throw invalid();
        return int(*v);
      }
      if (p >= n || !IsAsciiDigit(format[p])) return -1;
      int value = 0;
      while (p < n && IsAsciiDigit(format[p])) value = std::min(value * 10 + (format[p++].unicode() - u'0'), 1 << 20);
      return value;
    };
    // This number may be an argument index or a width; the colon after it decides.
    int width = number();
    if (p < n && format[p] == u':') {
      ++p;
      // Later specifiers count on from here: after "%0:s" the next one takes argument 1.
      next = size_t(std::max(width, 0));
      // Marks the width as not yet read, since the number belonged to the index. A "-" and the
      // real width may still follow.
      width = -1;
    }
    bool left = false;
    if (width < 0 && p < n && format[p] == u'-') {
      left = true;
      ++p;
    }
    if (width < 0) width = number();
    int precision = -1;
    if (p < n && format[p] == u'.') {
      ++p;
      // A point without a number means precision 0, unlike no point at all, which leaves -1 and so
      // the default of the type.
      precision = std::max(number(), 0);
    }
    if (p >= n) throw invalid();
    const QChar type = format[p++].toLower();
    const TFormatArg& arg = take();
    QString text;
    switch (type.unicode()) {
      case u'd':
      case u'u':
      case u'x': {
        const std::optional<int64_t> v = integerArg(arg);
        if (!v) throw invalid();
        const bool is32 = std::holds_alternative<int32_t>(arg.Value());
        bool negative = false;
        if (type == u'd') {
          negative = *v < 0;
          // Negated as an unsigned number, so the smallest 64-bit value gives its proper
          // magnitude.
          text = QString::number(negative ? -(uint64_t(*v)) : uint64_t(*v));
        } else {
          // A 32-bit argument is cut to its own width: -1 shows as FFFFFFFF in "%x", not as
          // sixteen F digits.
          const uint64_t bits = is32 ? uint64_t(uint32_t(*v)) : uint64_t(*v);
          text = type == u'x' ? QString::number(bits, 16).toUpper() : QString::number(bits);
        }
        // For integers the precision is the least number of digits. The sign is added afterwards
        // and does not count: "%.3d" of -5 is "-005".
        if (precision > text.size()) text.prepend(QString(precision - text.size(), u'0'));
        if (negative) text.prepend(u'-');
        break;
      }
      case u'e':
      case u'f':
      case u'g':
      case u'm':
      case u'n': {
        // Integers are not converted: an integer argument for "%f" raises the error.
        const double* v = std::get_if<double>(&arg.Value());
        if (!v) throw invalid();
        if (type == u'm') text = FloatToStrF(*v, ffCurrency, 18, precision < 0 ? s.CurrencyDecimals : precision, s);
        else if (type == u'e') text = FloatToStrF(*v, ffExponent, precision < 0 ? 15 : precision, 3, s);
        else if (type == u'g') text = FloatToStrF(*v, ffGeneral, precision < 0 ? 15 : precision, 3, s);
        else text = FloatToStrF(*v, type == u'f' ? ffFixed : ffNumber, 18, precision < 0 ? 2 : precision, s);
        break;
      }
      case u's': {
        const QString* v = std::get_if<QString>(&arg.Value());
        if (!v) throw invalid();
        // For text the precision is the greatest length.
        text = precision >= 0 ? v->left(precision) : *v;
        break;
      }
      default: throw invalid();
    }
    // width is a minimum, so longer text is not cut.
    if (width > text.size()) {
      const QString padding(width - text.size(), u' ');
      text = left ? text + padding : padding + text;
    }
    out += text;
  }
  return out;
}

QString Format(const QString& format, std::initializer_list<TFormatArg> args) {
  return Format(format, args, FormatSettings());
}

// OleVariant's text conversions follow the current thread's settings.
namespace {
// The hooks ask for the thread's settings when they are called, so a TFormatSettingsScope affects
// variant conversions too.
QString VariantFloatToStr(double value) { return FloatToStr(value); }
bool VariantStrToFloat(const QString& text, double& value) { return TryStrToFloat(text, value); }
QString VariantDateToStr(double days) { return DateTimeToStr(days); }
bool VariantStrToDate(const QString& text, double& days) { return TryStrToDateTime(text, days, FormatSettings()); }

// The constant exists for its initializer, which installs the hooks during static initialization,
// before any function here has to be called.
const bool g_variantHooksInstalled = [] {
  SetVariantLocaleHooks({VariantFloatToStr, VariantStrToFloat, VariantDateToStr, VariantStrToDate});
  return true;
}();
}  // namespace
