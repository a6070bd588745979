/*
 * Checks conversions between durations, dates and text, in both directions. Most tests walk a
 * table of cases, many of them once per locale, with Decimal putting the locale's own separator
 * into the numbers. The functions under test read the format settings in force, so other formats
 * are built with WithFormats and held by a TFormatSettingsScope while the calls run. Failures go
 * through DateFuncErrorText, which lets a message be compared like any other result. Results that
 * depend on the clock are bracketed by readings taken just before and after the call.
 */
#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <climits>
#include <cmath>

#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/SysUtils.h"
#include "tests/support/TestLocales.h"

namespace {

// The text with the locale's decimal separator in place of ".".
QString Decimal(const char* text) { return QString::fromUtf8(text).replace(u'.', FormatSettings().DecimalSeparator); }

// Turns a raised exception into its message, so a call that wrongly succeeds shows up as "no
// error" in the comparison. Only EOVDateFuncException is caught; another exception type leaves
// this function and fails the test.
template <class F>
QString DateFuncErrorText(F&& body) {
  try {
    body();
  } catch (const EOVDateFuncException& e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}

// Midnight of the current day, a value without a fraction, so a time of day can simply be added to
// it. It reads the clock again at each call.
TDateTime Today() { return QtToDateTime(QDate::currentDate(), QTime(0, 0)); }

// Time of day as a fraction of a day, the unit of TDateTime: noon is 43200000 ms, which gives 0.5.
double NowTimeOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 86400000.0; }

// One second as a fraction of a day, used as slack when a result is compared with clock readings.
constexpr double kSecond = 1.0 / 86400;

// The current settings with other date and time formats.
TFormatSettings WithFormats(const char* shortDate, const char* longTime = nullptr, QChar dateSeparator = {}) {
  // Works on a copy, so the current settings stay as they are until the caller installs the result
  // with a TFormatSettingsScope.
  TFormatSettings s = FormatSettings();
  s.ShortDateFormat = QString::fromUtf8(shortDate);
  // A null pointer keeps the current time format, just as a null QChar below keeps the current
  // date separator.
  if (longTime) s.LongTimeFormat = QString::fromUtf8(longTime);
  if (!dateSeparator.isNull()) s.DateSeparator = dateSeparator;
  return s;
}

}  // namespace

// The automatic unit is the largest one that fits into the size of the value: 59 stays in seconds,
// 60 becomes 1 min and 9000 / 3600 gives 2.50 h. A month is 2628000 s and a year 31536000 s, so
// the clamped 2147483647 shows as 68.1 y. A named unit is used even when the value is far smaller
// than it: 90 / 3600 = 0.025, shown as 0.03 h.
TEST(DurationTest, DurationToStrPicksTheUnitAndClamps) {
  struct Case {
    double value;
    int precision;
    TOVDurUnit unit;
    const char* text;
  };
  const Case cases[] = {
      {9000, 2, ovduAuto, "2.50 h"},
      {30, 2, ovduAuto, "30.00 s"},
      {-90, 1, ovduMin, "-1.5 min"},
      {0, 2, ovduAuto, "0.00 s"},        // seconds are the fallback
      {59, 0, ovduAuto, "59 s"},
      {60, 0, ovduAuto, "1 min"},
      {3 * 86400, 0, ovduAuto, "3 d"},
      {604800, 0, ovduAuto, "1 w"},
      {2628000, 1, ovduAuto, "1.0 mo"},
      {3e9, 1, ovduAuto, "68.1 y"},      // clamped to 2147483647 first
      {-3e9, 0, ovduAuto, "-95 y"},      // no lower bound
      {90, 2, ovduHour, "0.03 h"},
      {0.5, 1, ovduSec, "0.5 s"},
  };
  // Decimal has to run inside this body, because it reads the separator of the locale in force at
  // the call.
  UnderBothLocales([&](bool) {
    for (const Case& c : cases)
      EXPECT_EQ(DurationToStr(c.value, c.precision, c.unit), Decimal(c.text)) << c.value << " " << c.precision;
  });
}

// Units with a count of zero are left out and the minus sign appears once, at the front. For
// example 2700000 - 2628000 leaves 72000 s, which is 20 h, so no weeks or days are named. INT_MIN
// is in the table because its magnitude, 2147483648, does not fit into an int32_t: 68 years leave
// 3035648 s, one month leaves 407648 s, and that is 4 d 17 h 14 min 8 s.
TEST(DurationTest, DurationToExpandedStrSpellsOutEveryUnit) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0 s"},
      {86400 + 3600 + 60 + 1, "1 d 1 h 1 min 1 s"},
      {3600, "1 h"},
      {2700000, "1 mo 20 h"},
      {-61, "-1 min 1 s"},
      {604800 + 86400, "1 w 1 d"},
      {INT_MIN, "-68 y 1 mo 4 d 17 h 14 min 8 s"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(DurationToExpandedStr(value), QString::fromUtf8(text)) << value;
}

// The two functions are inverses: GetDurationValue divides seconds by the unit's length,
// GetDurInSecond multiplies by it. Months and years have fixed lengths whatever the calendar says,
// a month being 31536000 / 12 = 2628000 s.
TEST(DurationTest, UnitConversionsTreatAutoAsSeconds) {
  EXPECT_DOUBLE_EQ(GetDurationValue(7200, ovduHour), 2);
  EXPECT_DOUBLE_EQ(GetDurationValue(7200, ovduAuto), 7200);
  EXPECT_DOUBLE_EQ(GetDurationValue(2628000 * 3.0, ovduMonth), 3);
  EXPECT_DOUBLE_EQ(GetDurInSecond(1.5, ovduMin), 90);
  EXPECT_DOUBLE_EQ(GetDurInSecond(2, ovduAuto), 2);
  EXPECT_DOUBLE_EQ(GetDurInSecond(1, ovduYear), 31536000);
}

// A unit word in the text wins over the default unit, which applies only to a bare number: "3"
// with ovduDay gives 259200. Case and surrounding spaces do not matter, and the space before the
// unit is optional. Blank text is zero and no error. Here the clamp works on both sides and ends
// at 2147483646, whereas DurationToStr clamps only upwards and at 2147483647.
TEST(DurationTest, StrToDurationReadsNumberAndUnitWord) {
  struct Case {
    const char* text;
    TOVDurUnit defaultUnit;
    double seconds;
  };
  const Case cases[] = {
      {"1.5 min", ovduSec, 90},
      {"0.5", ovduSec, 0.5},
      {"2 h", ovduSec, 7200},
      {"3", ovduDay, 3 * 86400},
      {"10 MIN", ovduSec, 600},
      {"-2 d", ovduSec, -2 * 86400},
      {" 2h ", ovduSec, 7200},
      {"5", ovduAuto, 5},
      {"", ovduHour, 0},
      {"   ", ovduHour, 0},
      {"1 mo", ovduSec, 2628000},
      {"100 y", ovduSec, 2147483646},   // clamped
      {"-100 y", ovduSec, -2147483646},
  };
  UnderBothLocales([&](bool) {
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrToDuration(Decimal(c.text), c.defaultUnit), c.seconds) << c.text;
  });
}

// The number is read first and whatever follows it is taken as the unit word. In English "1,5 h"
// the number ends after 1, so ",5 h" is reported as the unit. When the number itself cannot be
// read, the message quotes the whole text.
TEST(DurationTest, StrToDurationErrorsNameTheText) {
  UnderBothLocales([](bool german) {
    // The dots around the quoted text belong to the message, so they stay outside Decimal; inside
    // it the German run would turn them into commas.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("abc"), QStringLiteral("Invalid duration unit: abc.")},
        {QStringLiteral("h"), QStringLiteral("Invalid duration: .h.")},  // a unit word without a number
        {QStringLiteral("3 a"), QStringLiteral("Invalid duration unit: a.")},  // not the automatic unit's word
        // The other locale's decimal separator ends the number.
        {german ? QStringLiteral("1.5 h") : QStringLiteral("1,5 h"),
         german ? QStringLiteral("Invalid duration unit: .5 h.") : QStringLiteral("Invalid duration unit: ,5 h.")},
        {Decimal("1.2.3 h"), QStringLiteral("Invalid duration: .") + Decimal("1.2.3 h") + u'.'},
    };
    for (const auto& [text, message] : cases)
      EXPECT_EQ(DateFuncErrorText([&] { StrToDuration(text, ovduSec); }), message) << text.toStdString();
  });
}

// Both functions read the same short codes and ignore case, but differ on anything else:
// GetStrToDurUnit raises, while DurUnitPrefStrToDurUnit falls back to ovduAuto. "min" is a word
// that StrToDuration accepts, not a code, which makes it a good probe for both.
TEST(DurationTest, PreferenceCodes) {
  const std::pair<const char*, TOVDurUnit> cases[] = {
      {"a", ovduAuto}, {"s", ovduSec}, {"m", ovduMin},   {"H", ovduHour},
      {"d", ovduDay},  {"w", ovduWeek}, {"MO", ovduMonth}, {"y", ovduYear},
  };
  for (const auto& [code, unit] : cases) {
    EXPECT_EQ(GetStrToDurUnit(QLatin1String(code)), unit) << code;
    EXPECT_EQ(DurUnitPrefStrToDurUnit(QLatin1String(code)), unit) << code;
  }
  EXPECT_EQ(DateFuncErrorText([] { GetStrToDurUnit(QStringLiteral("min")); }), QStringLiteral("Invalid duration unit: min."));
  EXPECT_EQ(DateFuncErrorText([] { GetStrToDurUnit(QString()); }), QStringLiteral("Invalid duration unit: ."));
  EXPECT_EQ(DurUnitPrefStrToDurUnit(QStringLiteral("min")), ovduAuto);
  // The words come from the string table, the codes do not.
  EXPECT_EQ(DurUnitString(ovduMonth), QStringLiteral("mo"));
  EXPECT_EQ(DurUnitString(ovduAuto), QStringLiteral("a"));
}

// One-letter day, month, hour and second fields are widened to two letters, and upper-case M, D or
// H come out in lower case. Minutes written with n stay as typed, so "H:n:s" becomes "hh:n:ss". In
// "MMMM d yyy" the month and the year both vanish but the spaces around the day remain, which
// gives " dd ".
TEST(DateFormatTest, NormalisedFormatsHaveTwoDigitFields) {
  struct Case {
    const char* shortDate;
    const char* longTime;
    const char* dateFormat;
    const char* timeFormat;
  };
  const Case cases[] = {
      {"M/d/yyyy", "h:mm:ss", "mm/dd/yyyy", "hh:mm:ss"},
      {"dd.MM.yy", "HH:nn", "dd.mm.yy", "hh:nn"},
      {"dd.MM.yy", "H:n:s", "dd.mm.yy", "hh:n:ss"},  // only h, m and s are normalised
      {"dd.MM.yy", "h:NNN", "dd.mm.yy", "hh:NNN"},
      {"d-MMM-yyyy", "h:nn:ss AMPM", "dd-mmm-yyyy", "hh:nn:ss AMPM"},
      {"yyyy/M/d", "AMPM h:nn", "yyyy/mm/dd", "AMPM hh:nn"},
      {"MMMM d yyy", "h.m.s", " dd ", "hh.mm.ss"},  // runs of other lengths give nothing
  };
  for (const Case& c : cases) {
    // The format functions take no arguments and read the current settings, so the scope must live
    // until the last of the three comparisons.
    TFormatSettingsScope scope(WithFormats(c.shortDate, c.longTime));
    EXPECT_EQ(GetDateFormat(), QLatin1String(c.dateFormat)) << c.shortDate;
    EXPECT_EQ(GetTimeFormat(), QLatin1String(c.timeFormat)) << c.longTime;
    EXPECT_EQ(GetDateTimeFormat(), QLatin1String(c.dateFormat) + u' ' + QLatin1String(c.timeFormat));
  }
}

// The English short date format has one-letter fields, so "03/05/24" shows that these texts are
// built from the normalised format. The time 14:07:09 becomes 02:07:09 PM in English, where
// Is24HoursFormat is false.
TEST(DateFormatTest, SystemDateTextsFollowTheLocale) {
  const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  UnderBothLocales([&](bool german) {
    EXPECT_EQ(Is24HoursFormat(), german);
    EXPECT_EQ(SysDateToStr(value), german ? QStringLiteral("05.03.24 14:07:09") : QStringLiteral("03/05/24 02:07:09 PM"));
    EXPECT_EQ(SysDateToDateStr(value), german ? QStringLiteral("05.03.24") : QStringLiteral("03/05/24"));
  });
}

// A digit position becomes 9 and a letter position becomes a. Fields are widened first, so
// "M/d/yyyy" needs ten characters, 99/99/9999, and a month name such as MMM takes aaa. The
// separator is set together with each format so that the two agree.
TEST(DateFormatTest, MasksCoverEveryCharacterOfTheFormat) {
  struct Case {
    const char* shortDate;
    QChar separator;
    const char* longTime;
    const char* dateMask;
    const char* timeMask;
  };
  const Case cases[] = {
      {"M/d/yyyy", u'/', "h:mm:ss AMPM", "99/99/9999", "99:99:99 aa"},
      {"yyyy/M/d", u'/', "hh:nn", "9999/99/99", "99:99"},  // a single letter at the end
      {"dd-MMM-yyyy", u'-', "h:nn:ss", "99/aaa/9999", "99:99:99"},
      {"dd.MM.yy", u'.', "AMPM h:nn", "99/99/99", "aa 99:99"},
  };
  for (const Case& c : cases) {
    TFormatSettingsScope scope(WithFormats(c.shortDate, c.longTime, c.separator));
    EXPECT_EQ(GetSysDateMask(), QLatin1String(c.dateMask)) << c.shortDate;
    EXPECT_EQ(GetSysTimeMask(), QLatin1String(c.timeMask)) << c.longTime;
    EXPECT_EQ(GetSysDateTimeMask(), QLatin1String(c.dateMask) + u' ' + QLatin1String(c.timeMask));
  }
  // The AM/PM positions take the longer of the two words.
  TFormatSettings s = WithFormats("M/d/yyyy", "h:nn AMPM");
  s.TimeAMString = QStringLiteral("a.m.");
  s.TimePMString = QStringLiteral("p.m.");
  TFormatSettingsScope scope(s);
  EXPECT_EQ(GetSysTimeMask(), QStringLiteral("99:99 aaaa"));
}

// The blanks have the widths of the mask. In the first text the seven spaces after the second
// slash are four for the year, one between the parts and two for the hour; the five after the last
// colon are two for the seconds, one space and two for the AM/PM word. The other two functions
// blank one half and keep the other half as typed.
TEST(DateFormatTest, EmptyFormsBlankTheMaskPositions) {
  TFormatSettingsScope scope(WithFormats("M/d/yyyy", "h:mm:ss AMPM"));
  EXPECT_EQ(GetEmptyDateTime(), QStringLiteral("  /  /       :  :   "  "  "));
  EXPECT_EQ(GetEmptyDate(QStringLiteral("1/2/2001 10:30")), QStringLiteral("  /  /     10:30"));
  EXPECT_EQ(GetEmptyTime(QStringLiteral("1/2/2001 10:30")), QStringLiteral("1/2/2001   :  :     "));
}

TEST(DateFormatTest, TextHelpers) {
  const std::tuple<const char*, const char*, const char*> parts[] = {
      {"1/2/2001 10:30", "1/2/2001", "10:30"},
      {"1/2/2001 10:30 PM", "1/2/2001", "PM"},
      {"10:30", "", "10:30"},
      {"", "", ""},
  };
  for (const auto& [text, date, time] : parts) {
    // A text without a space counts as a time, so its date part is empty.
    EXPECT_EQ(ExtractDate(QLatin1String(text)), QLatin1String(date)) << text;
    EXPECT_EQ(ExtractTime(QLatin1String(text)), QLatin1String(time)) << text;
  }
  // Counts the run of one letter from a position that starts at 1, ignoring case: from position 2
  // of "MMm/d" two letters of the run are left. A different letter at the position, or a position
  // past the end, gives 0.
  EXPECT_EQ(ComputeNbChar(u'm', 1, QStringLiteral("MMm/d")), 3);
  EXPECT_EQ(ComputeNbChar(u'M', 2, QStringLiteral("MMm/d")), 2);
  EXPECT_EQ(ComputeNbChar(u'd', 5, QStringLiteral("MMm/d")), 1);
  EXPECT_EQ(ComputeNbChar(u'x', 1, QStringLiteral("abc")), 0);
  EXPECT_EQ(ComputeNbChar(u'a', 9, QStringLiteral("abc")), 0);
}

// The flag decides what blank text means: true gives today at midnight, false gives 0. Spaces
// alone count as blank.
TEST(StrToSysDateTest, NothingTypedGivesTodayOrTheEmptyDate) {
  UnderBothLocales([](bool) {
    for (const char* text : {"", "   "}) {
      EXPECT_DOUBLE_EQ(StrToSysDate(QLatin1String(text), true), Today()) << text;
      EXPECT_DOUBLE_EQ(StrToSysDate(QLatin1String(text), false), 0) << text;
    }
  });
}

// Typed fields are read in the order of the locale's date format, so a lone "5" is May in English
// and the fifth day in German. Two-digit years from 70 up are expected in the 1900s and the low
// ones in the 2000s. The plain numbers 25570 and 50422 are the first and last dates accepted, 2
// January 1970 and 17 January 2038, counted in days from 30 December 1899.
TEST(StrToSysDateTest, DatesWithTheirMissingFieldsFromToday) {
  const QDate today = QDate::currentDate();
  struct Case {
    const char* english;  // 'm/d/yy', 'h:nn:ss AMPM'
    const char* german;   // 'dd/mm/yy' with ".", 'hh:nn:ss'
    TDateTime date;
  };
  const Case cases[] = {
      {"1/2/99", "2.1.99", EncodeDate(1999, 1, 2)},
      {"1/2/05", "2.1.05", EncodeDate(2005, 1, 2)},
      {"1/2/70", "2.1.70", EncodeDate(1970, 1, 2)},
      {"1/2/38", "2.1.38", EncodeDate(2038, 1, 2)},
      {"1/2/2001", "2.1.2001", EncodeDate(2001, 1, 2)},  // four digits typed for a two-letter year
      {"5", "5", EncodeDate(today.year(), 5, today.day())},
      {"1/2", "2.1", EncodeDate(today.year(), 1, 2)},
      {"1/2/1970", "2.1.1970", 25570},
      {"1/17/2038", "17.1.2038", 50422},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases) {
      const QString text = QLatin1String(german ? c.german : c.english);
      // German: '5' is the day; the month is today's.
      const TDateTime date = german && text == u"5" ? EncodeDate(today.year(), today.month(), 5) : c.date;
      // The clock moves on during the call, so the time of day cannot be compared exactly; it has
      // to lie between this reading and one taken afterwards, with a second of slack on both
      // sides.
      const double before = NowTimeOfDay();
      const TDateTime value = StrToSysDate(text, false);
      // A date alone gets the current time of day.
      EXPECT_DOUBLE_EQ(std::trunc(value), date) << text.toStdString();
      EXPECT_GE(value - date, before - kSecond) << text.toStdString();
      EXPECT_LE(value - date, NowTimeOfDay() + kSecond) << text.toStdString();
    }
  });
}

TEST(StrToSysDateTest, FourLetterYearsAndMonthNames) {
  {
    // The block ends this scope before the next formats are installed below.
    TFormatSettingsScope scope(WithFormats("M/d/yyyy"));
    EXPECT_DOUBLE_EQ(std::trunc(StrToSysDate(QStringLiteral("1/2/2001"), false)), EncodeDate(2001, 1, 2));
    EXPECT_DOUBLE_EQ(std::trunc(StrToSysDate(QStringLiteral("7/4"), false)),
                     EncodeDate(QDate::currentDate().year(), 7, 4));
  }
  // "Aug" holds the first letter of the AM string, so the text counts as a
  // time too; its time fields are empty and no time is added.
  TFormatSettingsScope scope(WithFormats("dd-MMM-yyyy", nullptr, u'-'));
  // Compared without std::trunc, unlike the dates above, so an added time of day would fail here.
  EXPECT_DOUBLE_EQ(StrToSysDate(QStringLiteral("12-Aug-2001"), false), EncodeDate(2001, 8, 12));
  EXPECT_DOUBLE_EQ(StrToSysDate(QStringLiteral("12-aug-2001"), false), EncodeDate(2001, 8, 12));
}

// A time without a date falls on today, and missing minutes or seconds are zero, unlike a missing
// time, which is filled from the clock. "12:00 AM" is the start of the day, so its time is 0.
TEST(StrToSysDateTest, TimesOnTodayOrOnTheTypedDate) {
  struct Case {
    const char* english;
    const char* german;
    TDateTime date;  // 0: today
    TDateTime time;
  };
  const Case cases[] = {
      {"10:30", "10:30", 0, EncodeTime(10, 30, 0, 0)},
      {"10:30:15", "10:30:15", 0, EncodeTime(10, 30, 15, 0)},
      {"2/3/2001 10:00 PM", "3.2.2001 22:00", EncodeDate(2001, 2, 3), EncodeTime(22, 0, 0, 0)},
      {"2/3/2001 9:15 am", "3.2.2001 9:15", EncodeDate(2001, 2, 3), EncodeTime(9, 15, 0, 0)},
      {"2/3/2001 12:00 AM", "3.2.2001 0:00", EncodeDate(2001, 2, 3), 0},
      // A letter after the number stands for the AM or PM word.
      {"2/3/2001 10p", "3.2.2001 22:00:00", EncodeDate(2001, 2, 3), EncodeTime(22, 0, 0, 0)},
      {"10:30a", "10:30", 0, EncodeTime(10, 30, 0, 0)},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases) {
      const QString text = QLatin1String(german ? c.german : c.english);
      // Zero can stand for today in the table because day 0 lies far below the first accepted
      // date.
      EXPECT_DOUBLE_EQ(StrToSysDate(text, false), (c.date ? c.date : Today()) + c.time) << text.toStdString();
    }
  });
  // The AM or PM word may come first.
  TFormatSettingsScope scope(WithFormats("M/d/yyyy", "AMPM h:nn"));
  // With the word first in the format, a letter after the number is still understood, as "10a"
  // shows.
  EXPECT_DOUBLE_EQ(StrToSysDate(QStringLiteral("2/3/2001 PM 10:30"), false), EncodeDate(2001, 2, 3) + EncodeTime(22, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToSysDate(QStringLiteral("2/3/2001 10a"), false), EncodeDate(2001, 2, 3) + EncodeTime(10, 0, 0, 0));
}

TEST(StrToSysDateTest, StarIsNow) {
  UnderBothLocales([](bool) {
    const TDateTime before = Today() + NowTimeOfDay();
    const TDateTime value = StrToSysDate(QStringLiteral("*"), false);
    EXPECT_GE(value, before - kSecond);
    EXPECT_LE(value, Today() + NowTimeOfDay() + kSecond);
  });
}

// The first two texts lie one day outside the accepted range on either side. Wrong fields,
// impossible days and an hour of 25 all give the same message, which quotes the text as typed.
// Passing true does not help here, since that flag only matters for blank text. Both arrays must
// keep the same order, because one index picks from either.
TEST(StrToSysDateTest, UnreadableOrOutOfRangeDatesRaise) {
  UnderBothLocales([](bool german) {
    const char* const english[] = {"1/1/1970", "1/18/2038", "13/45/2001", "1/x/2001", "2/30/2001", "1/2/2001 25:00"};
    const char* const germanTexts[] = {"1.1.1970", "18.1.2038", "45.13.2001", "x.1.2001", "30.2.2001", "2.1.2001 25:00"};
    const QString range = german ? QStringLiteral("02.01.70 and 17.01.38") : QStringLiteral("1/2/70 and 1/17/38");
    for (int i = 0; i < 6; ++i) {
      const QString text = QLatin1String(german ? germanTexts[i] : english[i]);
      EXPECT_EQ(DateFuncErrorText([&] { StrToSysDate(text, true); }),
                QStringLiteral("Invalid date: ") + text + QStringLiteral(" (should be between ") + range + u')' + u'.');
    }
  });
  // A word that begins with the letter of the AM or PM word is not that word.
  UnderBothLocales([](bool german) {
    // The German format has a 24-hour clock without AM or PM words, so the question arises only in
    // English.
    if (german) return;
    for (const char* text : {"abc", "Apple", "pqr", "2/3/2001 abc", "10 pqr"})
      EXPECT_TRUE(DateFuncErrorText([&] { StrToSysDate(QLatin1String(text), true); }).startsWith("Invalid date: "))
          << text;
  });
  // The range names the short date format of the locale.
  TFormatSettingsScope scope(WithFormats("M/d/yyyy"));
  EXPECT_EQ(DateFuncErrorText([] { StrToSysDate(QStringLiteral("1/2/1969"), false); }),
            QStringLiteral("Invalid date: 1/2/1969 (should be between 1/2/1970 and 1/17/2038)."));
}
