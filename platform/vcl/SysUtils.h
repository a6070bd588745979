#pragma once
// Format settings and the formatting routines with the platform's semantics:
// dates and times as days since 1899-12-30 (TDateTime), numbers as text
// under a TFormatSettings. Each thread has one current set, built from
// QLocale() when first used; every routine has a form that takes the settings
// explicitly. OleVariant's text conversions follow the current set.

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <variant>

#include "ovorvane20_export.h"

class QDate;
class QLocale;
class QTime;

using TDateTime = double;

// The line break of this platform, as TStrings.Text writes it.
inline constexpr char16_t sLineBreak[] = u"\n";

struct OVORVANE20_EXPORT TFormatSettings {
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  uint8_t CurrencyFormat = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-",
  // 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
  uint8_t NegCurrFormat = 1;
  QChar ThousandSeparator = u',';
  QChar DecimalSeparator = u'.';
  uint8_t CurrencyDecimals = 2;
  QChar DateSeparator = u'/';
  QChar TimeSeparator = u':';
  QChar ListSeparator = u',';
  QString CurrencyString = QStringLiteral("$");
  // Date and time formats in FormatDateTime's letters; "/" and ":" in them
  // stand for DateSeparator and TimeSeparator.
  QString ShortDateFormat = QStringLiteral("M/d/yyyy");
  QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
  QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
  std::array<QString, 12> ShortMonthNames;
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames;  // from Sunday
  std::array<QString, 7> LongDayNames;
  // Two-digit years fall within this many years of the current one.
  int TwoDigitYearCenturyWindow = 50;

  TFormatSettings();  // the English (United States) set
  static TFormatSettings FromLocale(const QLocale& locale);
};

// The current thread's settings.
OVORVANE20_EXPORT const TFormatSettings& FormatSettings();
OVORVANE20_EXPORT void SetFormatSettings(const TFormatSettings& settings);

// Replaces the current thread's settings for its lifetime.
class OVORVANE20_EXPORT TFormatSettingsScope {
 public:
  explicit TFormatSettingsScope(const TFormatSettings& settings);
  ~TFormatSettingsScope();
  TFormatSettingsScope(const TFormatSettingsScope&) = delete;
  TFormatSettingsScope& operator=(const TFormatSettingsScope&) = delete;

 private:
  TFormatSettings m_saved;
};

// Dates.
// The current date and time, and today at midnight.
OVORVANE20_EXPORT TDateTime Now();
OVORVANE20_EXPORT TDateTime Date();
OVORVANE20_EXPORT bool IsLeapYear(int year);
// Raises EConvertError "Invalid argument to date encode" / "... time encode".
OVORVANE20_EXPORT TDateTime EncodeDate(int year, int month, int day);
OVORVANE20_EXPORT TDateTime EncodeTime(int hour, int minute, int second, int msec);
OVORVANE20_EXPORT bool TryEncodeDate(int year, int month, int day, TDateTime& date);
OVORVANE20_EXPORT bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
OVORVANE20_EXPORT void DecodeDate(TDateTime date, uint16_t& year, uint16_t& month, uint16_t& day);
OVORVANE20_EXPORT void DecodeTime(TDateTime time, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& msec);
// 1 for Sunday to 7 for Saturday.
OVORVANE20_EXPORT int DayOfWeek(TDateTime date);
// The calendar date and time of day (to the millisecond) of a TDateTime, and
// back; a date before 1899-12-30 keeps its time of day as a positive fraction.
OVORVANE20_EXPORT void DateTimeToQt(TDateTime value, QDate& date, QTime& time);
OVORVANE20_EXPORT TDateTime QtToDateTime(const QDate& date, const QTime& time);

// Letters (case-insensitive): c, d, dd, ddd, dddd, ddddd, dddddd, m, mm, mmm,
// mmmm (minutes right after an hour), yy, yyyy, h, hh, n, nn, s, ss, z, zzz,
// t, tt, am/pm, a/p, ampm, / and :; "..." and '...' are literal. An empty
// format is "c".
OVORVANE20_EXPORT QString FormatDateTime(const QString& format, TDateTime value);
OVORVANE20_EXPORT QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings);
OVORVANE20_EXPORT QString DateToStr(TDateTime value);
OVORVANE20_EXPORT QString TimeToStr(TDateTime value);
OVORVANE20_EXPORT QString DateTimeToStr(TDateTime value);
OVORVANE20_EXPORT QString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Read in ShortDateFormat's order of day, month and year with DateSeparator,
// and h[:n[:s[.z]]] with TimeSeparator and an optional AM/PM text.
OVORVANE20_EXPORT bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings);
OVORVANE20_EXPORT bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
OVORVANE20_EXPORT bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings);
// Raise EConvertError "'x' is not a valid date" (time, date and time).
OVORVANE20_EXPORT TDateTime StrToDate(const QString& text);
OVORVANE20_EXPORT TDateTime StrToTime(const QString& text);
OVORVANE20_EXPORT TDateTime StrToDateTime(const QString& text);

// Numbers.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
OVORVANE20_EXPORT QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
OVORVANE20_EXPORT QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                                      const TFormatSettings& settings);
OVORVANE20_EXPORT QString FloatToStr(double value);
OVORVANE20_EXPORT QString FloatToStr(double value, const TFormatSettings& settings);
OVORVANE20_EXPORT bool TryStrToFloat(const QString& text, double& value);
OVORVANE20_EXPORT bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings);
// Raises EConvertError "'x' is not a valid floating point value".
OVORVANE20_EXPORT double StrToFloat(const QString& text);
OVORVANE20_EXPORT double StrToFloat(const QString& text, const TFormatSettings& settings);
// Decimal, or hexadecimal after "$", "x" or "0x" (any case); leading blanks
// are skipped.
OVORVANE20_EXPORT bool TryStrToInt(const QString& text, int32_t& value);
// Raises EConvertError "'x' is not a valid integer value".
OVORVANE20_EXPORT int32_t StrToInt(const QString& text);
OVORVANE20_EXPORT int32_t StrToIntDef(const QString& text, int32_t defaultValue);

// A number in a picture: up to three sections "positive;negative;zero"
// (a negative value without its section gets a "-"); in a section 0 is a
// digit, # a digit when there is one, the first . the decimal separator, a ,
// anywhere groups thousands, E+ / E- (or e) with 0s the exponent, "..." and
// '...' literal text, anything else itself. An empty format is FloatToStr's.
OVORVANE20_EXPORT QString FormatFloat(const QString& format, double value);
OVORVANE20_EXPORT QString FormatFloat(const QString& format, double value, const TFormatSettings& settings);

// Locale-aware comparison, with and without case.
OVORVANE20_EXPORT int AnsiCompareStr(const QString& a, const QString& b);
OVORVANE20_EXPORT int AnsiCompareText(const QString& a, const QString& b);

// An argument of Format: an integer, a 64-bit integer, a floating-point value
// or a text.
class OVORVANE20_EXPORT TFormatArg {
 public:
  TFormatArg(int32_t value) : m_value(value) {}
  TFormatArg(uint32_t value) : m_value(int32_t(value)) {}
  TFormatArg(int64_t value) : m_value(value) {}
  TFormatArg(double value) : m_value(value) {}
  TFormatArg(const QString& value) : m_value(value) {}
  TFormatArg(const char16_t* value) : m_value(QString::fromUtf16(value)) {}
  TFormatArg(const char* value) : m_value(QString::fromUtf8(value)) {}
  template <class T>
  TFormatArg(T*) = delete;

  const std::variant<int32_t, int64_t, double, QString>& Value() const { return m_value; }

 private:
  std::variant<int32_t, int64_t, double, QString> m_value;
};

// "%[index:][-][width][.precision]type" with the types d, u, x, e, f, g, n
// and s; "*" takes a width or precision from the arguments; "%%" is "%".
// Raises EConvertError "Format 'x' invalid or incompatible with argument" and
// "No argument for format 'x'".
OVORVANE20_EXPORT QString Format(const QString& format, std::initializer_list<TFormatArg> args);
OVORVANE20_EXPORT QString Format(const QString& format, std::initializer_list<TFormatArg> args,
                                 const TFormatSettings& settings);
