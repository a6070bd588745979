#pragma once
// Durations and date texts. A duration is a number of seconds, shown in one
// unit ("2.50 h") or spelled out over all units ("1 d 2 h 3 min"). Date and
// time texts follow the current format settings, normalised to two digits
// per field (four for a four-digit year) so that edit masks fit over them;
// typed dates are read leniently, missing fields taken from today.

#include <QtCore/QString>
#include <array>
#include <cstdint>

#include "ovorvane20_export.h"
#include "platform/com/Exceptions.h"

using TDateTime = double;
class TField;

enum TOVDurUnit : uint8_t { ovduAuto, ovduSec, ovduMin, ovduHour, ovduDay, ovduWeek, ovduMonth, ovduYear };

// Seconds per unit; a month is 365/12 days, a year 365 days. Auto is -1.
inline constexpr std::array<int32_t, 8> DurValue = {-1, 1, 60, 3600, 86400, 604800, 2628000, 31536000};
// The fixed, language-independent codes under which a display unit is stored.
inline constexpr std::array<const char16_t*, 8> PrefDurUnitString = {u"a", u"s", u"m", u"h", u"d", u"w", u"mo", u"y"};
// The unit words durations are printed and read with, from the string
// resources (so they follow the installed language); loaded on first use.
OVORVANE20_EXPORT const QString& DurUnitString(TOVDurUnit unit);

// Message ids of this unit.
constexpr int32_t SOVInvalidDate = 14665;
constexpr int32_t SOVInvalidDurationUnit = 14666;
constexpr int32_t SOVInvalidDuration = 14667;

OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EOVDateFuncException, Exception)

// The value in the unit with precision decimals ('2.50 h'); Auto picks the
// largest unit from year down to minute that fits, else seconds. Values
// above 2147483647 are clamped to it.
OVORVANE20_EXPORT QString DurationToStr(double value, int32_t precision, TOVDurUnit unit);
// Every unit the value holds, largest first ('1 d 1 h 1 min 1 s'); 0 is '0 s'.
OVORVANE20_EXPORT QString DurationToExpandedStr(int32_t value);
// Seconds in the unit, and back; Auto counts as seconds.
OVORVANE20_EXPORT double GetDurationValue(double value, TOVDurUnit unit);
OVORVANE20_EXPORT double GetDurInSecond(double value, TOVDurUnit unit);
// Reads '1.5 min', '2 h' or a plain number in defaultUnit (Auto: seconds);
// the magnitude is clamped to 2147483646. Raises EOVDateFuncException with
// SOVInvalidDurationUnit or SOVInvalidDuration.
OVORVANE20_EXPORT double StrToDuration(const QString& text, TOVDurUnit defaultUnit);
// The unit of a preference code (ignoring case); raises EOVDateFuncException
// with SOVInvalidDurationUnit for an unknown code.
OVORVANE20_EXPORT TOVDurUnit GetStrToDurUnit(const QString& code);
// The same, with Auto for an unknown code.
OVORVANE20_EXPORT TOVDurUnit DurUnitPrefStrToDurUnit(const QString& code);

// The short date format with two-digit fields ('M/d/yyyy' gives 'mm/dd/yyyy').
OVORVANE20_EXPORT QString GetDateFormat();
// The long time format with two-digit fields ('h:mm:ss' gives 'hh:mm:ss').
OVORVANE20_EXPORT QString GetTimeFormat();
// Date format, a blank, time format.
OVORVANE20_EXPORT QString GetDateTimeFormat();
// True when the long time format has no "AMPM".
OVORVANE20_EXPORT bool Is24HoursFormat();
OVORVANE20_EXPORT QString SysDateToStr(TDateTime value);
OVORVANE20_EXPORT QString SysDateToDateStr(TDateTime value);
// SysDateToStr, but a date-time at exactly midnight shows the date alone, as
// the platform's "c" format does: the display text of date-time fields.
OVORVANE20_EXPORT QString SysDateToDisplayStr(TDateTime value);
// The text of a date, time or date-time field's value (not null): the date
// alone for a date field; the display text as SysDateToDisplayStr gives it,
// the edit text as SysDateToStr.
OVORVANE20_EXPORT QString DateTimeFieldText(const TField* field, bool displayText);

// Edit masks: "9" a digit, "a" a letter or digit, "/" the date separator,
// ":" the time separator, other characters literal.
OVORVANE20_EXPORT QString GetSysDateMask();
OVORVANE20_EXPORT QString GetSysTimeMask();
OVORVANE20_EXPORT QString GetSysDateTimeMask();
// The date-time mask with every digit and letter position blank.
OVORVANE20_EXPORT QString GetEmptyDateTime();
// A blank date mask, a blank and the time part of text.
OVORVANE20_EXPORT QString GetEmptyDate(const QString& text);
// The date part of text, a blank and a blank time mask.
OVORVANE20_EXPORT QString GetEmptyTime(const QString& text);
// The text before its first blank; empty when it has none.
OVORVANE20_EXPORT QString ExtractDate(const QString& text);
// The text after its last blank; the whole text when it has none.
OVORVANE20_EXPORT QString ExtractTime(const QString& text);
// How many characters from start (1-based) on equal character, ignoring case.
OVORVANE20_EXPORT int32_t ComputeNbChar(QChar character, int32_t start, const QString& text);

// Reads a typed date and time; fields left out are taken from today, "*" is
// now. Nothing typed gives today at midnight with todayWhenEmpty, else 0.
// Raises EOVDateFuncException with SOVInvalidDate for an unreadable text or
// a date outside 1970-01-02 to 2038-01-17.
OVORVANE20_EXPORT TDateTime StrToSysDate(const QString& text, bool todayWhenEmpty);
