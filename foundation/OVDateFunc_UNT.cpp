/*
 * Converts durations and date-times to text and back under the current format settings. The
 * format, mask and blank-text builders walk the short date or long time format letter by letter,
 * measuring each run with ComputeNbChar. Reading goes through StrToSysDate, which first decides
 * whether the text holds a date, a time or both. ReadDatePart then consumes its fields from the
 * front of the text and ReadTimePart reads what is left, so the date has to be read first. The
 * unit words are loaded once and serve both printing and parsing of durations; text that cannot be
 * read raises EOVDateFuncException.
 */
#include "foundation/OVDateFunc_UNT.h"

#include <QtCore/QDateTime>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "foundation/OVResourceModuleList_UNT.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr double kMaxDuration = 2147483647.0;
// One below the printing limit, so typed text cannot yield 2147483647 itself.
constexpr double kMaxTypedDuration = 2147483646.0;
constexpr TDateTime kFirstSysDate = 25570;  // 1970-01-02
// Both limits are inclusive. Signed 32-bit seconds run out on 2038-01-19, so this day leaves room
// for the zone offset when a local date becomes UTC.
constexpr TDateTime kLastSysDate = 50422;   // 2038-01-17
// Indexed by TOVDurUnit, so the order must follow the enum. The numbers jump from 14664 to 14669
// because 14665 to 14667 are the message ids in the header.
constexpr int32_t kUnitWordIds[8] = {14659, 14660, 14661, 14662, 14663, 14664, 14669, 14670};

// Auto is stored as -1; taking the magnitude turns it into one second, so callers need no special
// case and the sign is not flipped.
double UnitSeconds(TOVDurUnit unit) { return std::abs(double(DurValue[unit])); }

[[noreturn]] void RaiseDateFunc(int32_t id, std::initializer_list<TFormatArg> args) {
  throw EOVDateFuncException(Format(GetResMsg(id), args));
}

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

bool IsDateSeparator(QChar c, const TFormatSettings& s) { return c == u'/' || c == s.DateSeparator; }
bool IsTimeSeparator(QChar c, const TFormatSettings& s) { return c == u':' || c == s.TimeSeparator; }

// Takes the next field from the front of text: up to the first blank or
// separator; then leading blanks go, up to and including one separator.
QString NextField(QString& text, QChar separator) {
  // Takes at least one character from a text that is not empty, either a field or a separator, so
  // loops that run until their format is empty come to an end.
  qsizetype end = 0;
  while (end < text.size() && text[end] != u' ' && text[end] != separator) ++end;
  const QString field = text.left(end);
  text.remove(0, end);
  while (!text.isEmpty() && (text[0] == u' ' || text[0] == separator)) {
    const QChar c = text[0];
    text.remove(0, 1);
    // Stopping after one separator keeps an omitted field visible: "3//2024" gives "3", then an
    // empty field, then "2024", and the caller fills the gap.
    if (c == separator) break;
  }
  return field;
}

bool IsAsciiNumber(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool StartsWithLetterOf(QChar c, const QString& word) {
  return !word.isEmpty() && QString(c).compare(word.left(1), Qt::CaseInsensitive) == 0;
}

// A value that stands for the AM or PM word: a start of it ("p", "pm"), not
// any text that begins with its letter ("abc").
bool IsStartOfWord(const QString& value, const QString& word) {
  // An empty value would match every word, so callers test for that first.
  return !word.isEmpty() && word.startsWith(value, Qt::CaseInsensitive);
}

QString BlankMask(QString mask) {
  for (QChar& c : mask)
    if (c == u'9' || c == u'a' || c == u'A') c = u' ';
  return mask;
}

// The date part of StrToSysDate: consumes the date fields of text. Sets
// given when a field was typed; false when a field cannot be read.
bool ReadDatePart(QString& text, const TFormatSettings& s, TDateTime& date, bool& given) {
  // The format drives the loop and the typed text only supplies values. With M/d/yyyy, "5/12"
  // yields the fields "5" and "12", and the missing year comes from today.
  const QDate today = QDate::currentDate();
  // The format's "/" stands for the separator.
  QString format = s.ShortDateFormat.toUpper().replace(u'/', s.DateSeparator);
  QStringList fields;
  // One text field is taken for each format field; anything after the last one stays in text for
  // ReadTimePart.
  while (!format.isEmpty()) {
    const QString field = NextField(format, s.DateSeparator);
    QString value = NextField(text, s.DateSeparator);
    if (!value.isEmpty()) {
      given = true;
      if (field == u"YY" && IsAsciiNumber(value)) {
        // Two digits are expanded; a longer year is taken as typed.
        int year = value.toInt();
        // "38" becomes 2038 and "70" becomes 1970. "39" and "40" become 2039 and 1940, which the
        // range test at the end then rejects.
        if (value.size() <= 2) year += year < 40 ? 2000 : 1900;
        value = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
      } else if (field == u"MMM") {
        // A month name is replaced by its number; a value that matches no name stays as typed and
        // is left to TryStrToDate.
        for (int month = 0; month < 12; ++month)
          if (value.compare(s.ShortMonthNames[size_t(month)], Qt::CaseInsensitive) == 0) {
            value = TwoDigits(month + 1);
            break;
          }
      }
    } else if (field == u"YYYY") {
      value = QString::number(today.year());
    } else if (field.startsWith(u'Y')) {
      value = TwoDigits(today.year() % 100);
    } else if (field.startsWith(u'M')) {
      value = TwoDigits(today.month());
    } else {
      // Takes the day fields and also any field whose letter was not recognised above.
      value = TwoDigits(today.day());
    }
    fields << value;
  }
  // With nothing typed the date keeps the value the caller set, and given stays false to tell the
  // caller so.
  if (!given) return true;
  return TryStrToDate(fields.join(s.DateSeparator), date, s) && date >= kFirstSysDate && date <= kLastSysDate;
}

// The time part of StrToSysDate: rebuilds what is left of text along the
// long time format and reads it. Sets given when a field was typed.
bool ReadTimePart(QString text, const TFormatSettings& s, TDateTime& time, bool& given) {
  // The text comes in by value, so unlike ReadDatePart this leaves the caller's copy untouched.
  const QString am = s.TimeAMString.toUpper(), pm = s.TimePMString.toUpper();
  const bool twelveHours = s.LongTimeFormat.contains(QLatin1String("AMPM"));
  QString format = s.LongTimeFormat.toUpper().replace(u':', s.TimeSeparator).simplified();
  QString built;
  bool suffixWritten = false;
  // Replaces the separator left by the previous field with a blank: "10:30:" becomes "10:30 PM ".
  // The trailing blank is cut off after the loop.
  auto writeAmPm = [&](const QString& word) {
    if (!built.isEmpty() && built.back() == s.TimeSeparator) built.chop(1);
    built += u' ' + word + u' ';
  };
  while (!format.isEmpty() && !suffixWritten) {
    // Format fields end at the time separator or a blank.
    const QString field = NextField(format, s.TimeSeparator);
    const QString value = NextField(text, s.TimeSeparator);
    if (!value.isEmpty()) {
      given = true;
      if (IsStartOfWord(value, am)) {
        writeAmPm(am);
      } else if (IsStartOfWord(value, pm)) {
        writeAmPm(pm);
      } else if (StartsWithLetterOf(value.back(), am) || StartsWithLetterOf(value.back(), pm)) {
        // '10a': the letter stands for the whole word, which must end the
        // text for the time reader, so no default fields follow it.
        built += value.left(value.size() - 1);
        writeAmPm(StartsWithLetterOf(value.back(), am) ? am : pm);
        suffixWritten = true;
      } else {
        // With hh:mm:ss, "9:15" builds "9:", "15:" and a default "00:", which ends up as
        // "9:15:00".
        built += value + s.TimeSeparator;
      }
    } else if (field.startsWith(u'H')) {
      // A twelve-hour clock has no hour 0, so an omitted hour is written as 12 there.
      built += (twelveHours ? QStringLiteral("12") : QStringLiteral("00")) + s.TimeSeparator;
    } else if (field.startsWith(u'M') || field.startsWith(u'N') || field.startsWith(u'S')) {
      built += QStringLiteral("00") + s.TimeSeparator;
    }
  }
  if (!given) return true;
  // Each piece written above ends in exactly one separator or blank, and something was written if
  // given is set, so one character can be cut without a check.
  built.chop(1);
  built = built.trimmed();
  while (built.endsWith(s.TimeSeparator)) built.chop(1);
  return TryStrToTime(built, time, s);
}

}  // namespace

const QString& DurUnitString(TOVDurUnit unit) {
  static std::array<QString, 8> words;
  static std::once_flag loaded;
  // Loading happens once even when several threads ask at the same time. The words then stay fixed
  // for the life of the process, so the returned reference remains valid.
  std::call_once(loaded, [] {
    TOVResourceModuleList modules;
    for (size_t i = 0; i < words.size(); ++i) modules.LoadString(kUnitWordIds[i], words[i]);
  });
  return words[unit];
}

QString DurationToStr(double value, int32_t precision, TOVDurUnit unit) {
  value = std::min(value, kMaxDuration);
  const bool negative = value < 0;
  // The unit is chosen by magnitude, as a negative value would be below every unit. With precision
  // 2, -9000 picks hours and gives "-2.50 h".
  value = std::abs(value);
  if (unit == ovduAuto) {
    unit = ovduSec;
    // Below 60 nothing matches and the unit stays at seconds.
    for (int u = ovduYear; u >= ovduMin; --u)
      if (DurValue[size_t(u)] <= value) {
        unit = TOVDurUnit(u);
        break;
      }
  }
  const QString number = FloatToStrF(value / UnitSeconds(unit), ffFixed, 15, precision);
  return (negative ? QStringLiteral("-") : QString()) + number + u' ' + DurUnitString(unit);
}

QString DurationToExpandedStr(int32_t value) {
  // The loop below skips units larger than the rest, so zero would produce an empty text.
  if (value == 0) return QStringLiteral("0 ") + DurUnitString(ovduSec);
  // Widened to 64 bits first, because the magnitude of the lowest 32-bit value does not fit in 32
  // bits.
  int64_t rest = std::abs(int64_t(value));
  QString text;
  for (int u = ovduYear; u >= ovduSec; --u) {
    const int64_t seconds = DurValue[size_t(u)];
    // Units that do not fit are left out: 86460 gives one day, then skips hours and ends with one
    // minute.
    if (seconds > rest) continue;
    if (!text.isEmpty()) text += u' ';
    text += QString::number(rest / seconds) + u' ' + DurUnitString(TOVDurUnit(u));
    rest %= seconds;
  }
  return value < 0 ? u'-' + text : text;
}

double GetDurationValue(double value, TOVDurUnit unit) { return value / UnitSeconds(unit); }

double GetDurInSecond(double value, TOVDurUnit unit) { return value * UnitSeconds(unit); }

double StrToDuration(const QString& text, TOVDurUnit defaultUnit) {
  if (defaultUnit == ovduAuto) defaultUnit = ovduSec;
  QString rest = text.trimmed();
  if (rest.isEmpty()) return 0;
  const bool negative = rest.startsWith(u'-');
  // The sign comes off before the scan, which accepts only digits and the decimal separator; it is
  // put back after the clamp, so the limit holds on both sides of zero.
  if (negative) rest.remove(0, 1);
  const QChar decimal = FormatSettings().DecimalSeparator;
  qsizetype end = 0;
  while (end < rest.size() && ((rest[end] >= u'0' && rest[end] <= u'9') || rest[end] == decimal)) ++end;
  // "1.5 min" splits into "1.5" and "min" and gives 90. If the decimal separator is a comma, the
  // scan stops at the point, ".5 min" is taken as the unit and the unit error is raised.
  const QString number = rest.left(end);
  const QString unitText = rest.mid(end).trimmed().toLower();

  TOVDurUnit unit = defaultUnit;
  if (!unitText.isEmpty()) {
    int found = -1;
    // Matches whole words only, from the smallest unit up; if two units had the same word, the
    // smaller would win.
    for (int u = ovduSec; u <= ovduYear && found < 0; ++u)
      if (unitText == DurUnitString(TOVDurUnit(u)).toLower()) found = u;
    if (found < 0) RaiseDateFunc(SOVInvalidDurationUnit, {unitText});
    unit = TOVDurUnit(found);
  }
  double value = 0;
  if (!TryStrToFloat(number, value)) RaiseDateFunc(SOVInvalidDuration, {text});
  value = std::min(value * UnitSeconds(unit), kMaxTypedDuration);
  return negative ? -value : value;
}

TOVDurUnit DurUnitPrefStrToDurUnit(const QString& code) {
  for (int u = ovduAuto; u <= ovduYear; ++u)
    if (code.compare(QString::fromUtf16(PrefDurUnitString[size_t(u)]), Qt::CaseInsensitive) == 0) return TOVDurUnit(u);
  // Auto is the answer both for its own code "a" and for an unknown code.
  return ovduAuto;
}

TOVDurUnit GetStrToDurUnit(const QString& code) {
  const TOVDurUnit unit = DurUnitPrefStrToDurUnit(code);
  // Compares with the Auto code again to tell a real "a" from the fallback.
  if (unit == ovduAuto && code.compare(QString::fromUtf16(PrefDurUnitString[ovduAuto]), Qt::CaseInsensitive) != 0)
    RaiseDateFunc(SOVInvalidDurationUnit, {code});
  return unit;
}

int32_t ComputeNbChar(QChar character, int32_t start, const QString& text) {
  int32_t count = 0;
  // A start below 1 counts from the first character, and one past the end gives 0. The format
  // walkers pass the 1-based position of the letter they just read, so the run is at least 1 and
  // their index moves on.
  for (qsizetype i = std::max(start, 1) - 1; i < text.size(); ++i) {
    if (text[i].toUpper() != character.toUpper()) break;
    ++count;
  }
  return count;
}

QString GetDateFormat() {
  const QString& format = FormatSettings().ShortDateFormat;
  QString result;
  for (int32_t i = 0; i < format.size();) {
    const QChar letter = format[i].toLower();
    if (letter != u'm' && letter != u'd' && letter != u'y') {
      result += format[i++];
      continue;
    }
    const int32_t run = ComputeNbChar(letter, i + 1, format);
    i += run;
    // A run of any other length, such as "dddd", adds nothing, while the characters around it are
    // kept. GetSysDateMask accepts the same lengths; change both together, or the mask no longer
    // fits the text.
    if (letter == u'm' && run <= 2) result += QStringLiteral("mm");
    else if (letter == u'm' && run == 3) result += QStringLiteral("mmm");
    else if (letter == u'd' && run <= 2) result += QStringLiteral("dd");
    else if (letter == u'y' && run == 2) result += QStringLiteral("yy");
    else if (letter == u'y' && run == 4) result += QStringLiteral("yyyy");
  }
  return result;
}

QString GetTimeFormat() {
  const QString& format = FormatSettings().LongTimeFormat;
  const qsizetype amPm = format.indexOf(QLatin1String("AMPM"));
  QString result;
  for (int32_t i = 0; i < format.size();) {
    // Tested before the letters, since the M's of "AMPM" would otherwise be taken for minutes.
    // Without the marker the index is -1 and matches no position.
    if (i == amPm) {
      // The character after "AMPM" becomes the blank that sets it apart.
      result += QStringLiteral("AMPM");
      i += 4;
      if (i < format.size()) {
        result += u' ';
        ++i;
      }
      continue;
    }
    const QChar letter = format[i].toLower();
    if (letter != u'h' && letter != u'm' && letter != u's') {
      result += format[i++];
      continue;
    }
    i += ComputeNbChar(letter, i + 1, format);
    result += QString(2, letter);
  }
  return result;
}

QString GetDateTimeFormat() { return GetDateFormat() + u' ' + GetTimeFormat(); }

bool Is24HoursFormat() { return !FormatSettings().LongTimeFormat.contains(QLatin1String("AMPM")); }

QString SysDateToStr(TDateTime value) { return FormatDateTime(GetDateTimeFormat(), value); }

QString SysDateToDateStr(TDateTime value) { return FormatDateTime(GetDateFormat(), value); }

QString SysDateToDisplayStr(TDateTime value) {
  uint16_t hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(value, hour, minute, second, msec);
  // Milliseconds are not tested, so a time within the first second after midnight shows the date
  // alone.
  return hour || minute || second ? SysDateToStr(value) : SysDateToDateStr(value);
}

QString DateTimeFieldText(const TField* field, bool displayText) {
  const TDateTime value = field->AsDateTime();
  if (field->DataType() == ftDate) return SysDateToDateStr(value);
  return displayText ? SysDateToDisplayStr(value) : SysDateToStr(value);
}

QString GetSysDateMask() {
  const TFormatSettings& s = FormatSettings();
  const QString& format = s.ShortDateFormat;
  QString mask;
  for (int32_t i = 0; i < format.size();) {
    const QChar letter = format[i].toLower();
    if (letter != u'm' && letter != u'd' && letter != u'y') {
      // Writes the mask's own "/" whether the format holds a literal slash or the configured
      // separator.
      mask += IsDateSeparator(format[i], s) ? QChar(u'/') : format[i];
      ++i;
      continue;
    }
    const int32_t run = ComputeNbChar(letter, i + 1, format);
    i += run;
    if ((letter == u'm' || letter == u'd') && run <= 2) mask += QStringLiteral("99");
    else if (letter == u'm' && run == 3) mask += QStringLiteral("aaa");
    else if (letter == u'y' && run == 2) mask += QStringLiteral("99");
    else if (letter == u'y' && run == 4) mask += QStringLiteral("9999");
  }
  return mask;
}

QString GetSysTimeMask() {
  const TFormatSettings& s = FormatSettings();
  const QString& format = s.LongTimeFormat;
  const qsizetype amPm = format.indexOf(QLatin1String("AMPM"));
  QString mask;
  for (int32_t i = 0; i < format.size();) {
    if (i == amPm) {
      // As wide as the longer of the two words, so that either fits; no position is added when
      // both are empty.
      mask += QString(std::max(s.TimeAMString.size(), s.TimePMString.size()), u'a');
      i += 4;
      continue;
    }
    const QChar letter = format[i].toLower();
    if (letter == u'h' || letter == u'n' || letter == u'm' || letter == u's') {
      i += ComputeNbChar(letter, i + 1, format);
      mask += QStringLiteral("99");
      continue;
    }
    mask += IsTimeSeparator(format[i], s) ? QChar(u':') : format[i];
    ++i;
  }
  return mask;
}

QString GetSysDateTimeMask() { return GetSysDateMask() + u' ' + GetSysTimeMask(); }

QString GetEmptyDateTime() { return BlankMask(GetSysDateTimeMask()); }

// A text without a blank counts as a time: "10:30" is kept here, whereas GetEmptyTime finds no
// date in it.
QString GetEmptyDate(const QString& text) { return BlankMask(GetSysDateMask()) + u' ' + ExtractTime(text); }

QString GetEmptyTime(const QString& text) { return ExtractDate(text) + u' ' + BlankMask(GetSysTimeMask()); }

QString ExtractDate(const QString& text) {
  const qsizetype blank = text.indexOf(u' ');
  return blank < 0 ? QString() : text.left(blank);
}

QString ExtractTime(const QString& text) {
  const qsizetype blank = text.lastIndexOf(u' ');
  return blank < 0 ? text : text.mid(blank + 1);
}

TDateTime StrToSysDate(const QString& text, bool todayWhenEmpty) {
  const TFormatSettings& s = FormatSettings();
  // The clock is read once for both values, so now - today is a pure time of day even around
  // midnight.
  const TDateTime now = Now();
  const TDateTime today = std::trunc(now);
  QString rest = text.trimmed();
  if (rest == u"*") rest = DateTimeToStr(now);

  const bool hasDateSeparator = rest.contains(s.DateSeparator);
  bool hasTime = rest.contains(s.TimeSeparator) ||
                 (!s.TimeAMString.isEmpty() && rest.contains(s.TimeAMString[0], Qt::CaseInsensitive)) ||
                 (!s.TimePMString.isEmpty() && rest.contains(s.TimePMString[0], Qt::CaseInsensitive));
  // Without any separator or AM/PM letter the text is a date, so "5" fills the first date field.
  // "10:30" and "10a" are times only and keep today's date. This must be settled before
  // ReadDatePart shortens the text.
  const bool hasDate = hasDateSeparator || (!rest.isEmpty() && !hasTime);

  bool ok = true, dateGiven = false, timeGiven = false;
  TDateTime date = today, time = 0;
  if (hasDate) ok = ReadDatePart(rest, s, date, dateGiven);
  if (ok && hasTime) ok = ReadTimePart(rest, s, time, timeGiven);
  // Both readers fail only after setting their flag, so this early return cannot hide a reading
  // error.
  if (!dateGiven && !timeGiven) return todayWhenEmpty ? today : 0;
  if (!ok)
    RaiseDateFunc(SOVInvalidDate, {text, DateToStr(kFirstSysDate), DateToStr(kLastSysDate)});
  // A date typed alone takes the current time of day: entered at 15:00, it gives 15:00 on that
  // date.
  if (dateGiven && !hasTime) time = now - today;
  return date + time;
}
