/*
 * Checks how dates, times and numbers are turned into text and back under given format settings.
 * Most tests walk a table whose rows hold an input with its English and German result, and run it
 * once per locale through UnderBothLocales, which tells the body which one is active. The
 * conversion functions take no settings argument: they read the current thread's set, which
 * TFormatSettingsScope replaces for a block. Failing conversions go through ConvertErrorText, so
 * that the exact message can be compared like any other result.
 */
#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <limits>
#include <thread>

#include "platform/com/Exceptions.h"
#include "platform/com/Variant.h"
#include "platform/vcl/SysUtils.h"
#include "tests/support/TestLocales.h"

namespace {

// Runs the body and turns its outcome into a string. Only EConvertError is caught; another
// exception leaves the helper and fails the test. A body that succeeds gives "no error", so a
// missing exception shows up as a readable mismatch.
template <class F>
QString ConvertErrorText(F&& body) {
  try {
    body();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return QStringLiteral("no error");
}

// An afternoon hour, one-digit minutes and seconds and a two-digit millisecond part let one value
// show the 12-hour clock and zero padding at once: 14 against 2, 07 against 7, 045 against 45.
const TDateTime kTuesday = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);

// A value counts days from 1899-12-30, with the time of day as its fraction. For -1.25 the whole
// part -1 goes one day back and the fraction counts forward from midnight, so 0.25 gives 06:00 on
// December 29.
TEST(DateTimeTest, CalendarDateAndTimeOfDayBothWays) {
  const struct {
    TDateTime value;
    QDate date;
    QTime time;
  } cases[] = {
      {0, QDate(1899, 12, 30), QTime(0, 0)},
      {36526.5, QDate(2000, 1, 1), QTime(12, 0)},
      {-1.25, QDate(1899, 12, 29), QTime(6, 0)},  // the time of day stays positive
      {2.0 + 1.0 / 86400000 * 1500, QDate(1900, 1, 1), QTime(0, 0, 1, 500)},
  };
  for (const auto& c : cases) {
    QDate date;
    QTime time;
    DateTimeToQt(c.value, date, time);
    EXPECT_EQ(date, c.date) << c.value;
    EXPECT_EQ(time, c.time) << c.value;
    // The way back starts from the expected date and time and is compared with a tolerance, since
    // milliseconds are no exact binary fractions of a day.
    EXPECT_NEAR(QtToDateTime(c.date, c.time), c.value, 1e-12) << c.value;
  }
}

}  // namespace

TEST(FormatSettingsTest, BuiltFromTheLocale) {
  EXPECT_EQ(English().DecimalSeparator, u'.');
  EXPECT_EQ(English().ThousandSeparator, u',');
  EXPECT_EQ(English().DateSeparator, u'/');
  EXPECT_EQ(English().ShortDateFormat, QStringLiteral("m/d/yy"));
  EXPECT_EQ(English().LongTimeFormat, QStringLiteral("h:nn:ss AMPM"));
  EXPECT_EQ(English().CurrencyString, QStringLiteral("$"));
  EXPECT_EQ(German().DecimalSeparator, u',');
  EXPECT_EQ(German().ThousandSeparator, u'.');
  EXPECT_EQ(German().DateSeparator, u'.');
  EXPECT_EQ(German().ShortDateFormat, QStringLiteral("dd/mm/yy"));
  EXPECT_EQ(German().ShortTimeFormat, QStringLiteral("hh:nn"));
  EXPECT_EQ(German().CurrencyString, QStringLiteral("€"));
  EXPECT_EQ(German().CurrencyFormat, 3);  // "1 €"
  EXPECT_EQ(German().NegCurrFormat, 8);   // "-1 €"
  // Month names count from 0, so index 2 is March; the day names start with Sunday at 0.
  EXPECT_EQ(German().LongMonthNames[2], QStringLiteral("März"));
  EXPECT_EQ(German().LongDayNames[0], QStringLiteral("Sonntag"));
  // The neutral locale gives the platform's default set.
  EXPECT_EQ(TFormatSettings::FromLocale(QLocale::c()).ShortDateFormat, QStringLiteral("M/d/yyyy"));
}

TEST(FormatSettingsTest, ScopeReplacesTheCurrentThreadsSettingsOnly) {
  const QChar before = FormatSettings().DecimalSeparator;
  {
    TFormatSettings custom;
    custom.DecimalSeparator = u'#';
    TFormatSettingsScope scope(custom);
    // FloatToStr is handed no settings, so the changed separator shows that it reads the current
    // ones.
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1#5"));
    QChar other;
    // A thread started inside the scope still sees the old separator, as the replacement belongs
    // to the thread that made it. The join comes before the comparison, so the captured variable
    // is written by then.
    std::thread([&] { other = FormatSettings().DecimalSeparator; }).join();
    EXPECT_EQ(other, before);
  }
  // Leaving the block ends the scope, which puts the former settings back.
  EXPECT_EQ(FormatSettings().DecimalSeparator, before);
}

TEST(DateTest, EncodeAndDecode) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
  EXPECT_EQ(EncodeDate(2024, 2, 29), 45351);
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  // One row each for February 29 in a common year, a month past 12, year 0, and the 31st of a
  // 30-day month. They are refused, not carried over into the next month.
  for (auto bad : {std::array{2023, 2, 29}, std::array{2024, 13, 1}, std::array{0, 1, 1}, std::array{2024, 4, 31}})
    EXPECT_EQ(ConvertErrorText([&] { EncodeDate(bad[0], bad[1], bad[2]); }), QStringLiteral("Invalid argument to date encode"));
  EXPECT_EQ(ConvertErrorText([] { EncodeTime(24, 0, 0, 0); }), QStringLiteral("Invalid argument to time encode"));
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);

  uint16_t y, m, d, h, n, s, z;
  DecodeDate(-1.25, y, m, d);  // before the epoch the fraction is still the time of day
  EXPECT_EQ((std::array{y, m, d}), (std::array<uint16_t, 3>{1899, 12, 29}));
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ(h, 6);
  DecodeDate(kTuesday, y, m, d);
  DecodeTime(kTuesday, h, n, s, z);
  // The time of day is stored as a binary fraction, so the 45 ms must be rounded on decoding;
  // plain truncation could give 44.
  EXPECT_EQ((std::array{y, m, d, h, n, s, z}), (std::array<uint16_t, 7>{2024, 3, 5, 14, 7, 9, 45}));

  // Days of the week count from 1 for Sunday to 7 for Saturday, unlike the name tables, which
  // start at 0.
  EXPECT_EQ(DayOfWeek(kTuesday), 3);
  EXPECT_EQ(DayOfWeek(0), 7);  // 1899-12-30 was a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1);
  // Century years are leap years only when 400 divides them, which separates 1900 from 2000.
  for (auto [year, leap] : {std::pair{1900, false}, {2000, true}, {2023, false}, {2024, true}})
    EXPECT_EQ(IsLeapYear(year), leap) << year;
}

TEST(DateTest, FormatDateTimeLetters) {
  struct Case {
    const char* format;
    const char* english;
    const char* german;
  };
  // The number of letters picks the form: d and dd are the day number, ddd and dddd its name,
  // ddddd and dddddd the short and long date of the settings. A slash stands for the locale's date
  // separator, so d/m/yy gives 5.3.24 in German. An AM/PM marker switches the hour to twelve and
  // takes its upper or lower case from the format. Quoted text is copied as it stands, and an
  // empty format acts like "c".
  const Case cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045", "2024-03-05 14:07:09.045"},
      {"d/m/yy", "5/3/24", "5.3.24"},
      {"dd mm yyy z", "05 03 2024 45", "05 03 2024 45"},
      {"dddd d mmmm", "Tuesday 5 March", "Dienstag 5 März"},
      {"ddd mmm", "Tue Mar", "Di. März"},
      {"ddddd", "3/5/24", "05.03.24"},
      {"dddddd", "Tuesday, March 5, 2024", "Dienstag, 5. März 2024"},
      {"c", "3/5/24 2:07:09 PM", "05.03.24 14:07:09"},
      {"", "3/5/24 2:07:09 PM", "05.03.24 14:07:09"},
      {"hh:mm", "14:07", "14:07"},  // m right after an hour is the minute
      {"h:nn am/pm", "2:07 pm", "2:07 pm"},
      {"H:NN A/P", "2:07 P", "2:07 P"},
      {"h:nn ampm", "2:07 PM", "2:07 PM"},
      {"t", "2:07 PM", "14:07"},
      {"tt", "2:07:09 PM", "14:07:09"},
      {"'yyyy' \"mm\" yyyy", "yyyy mm 2024", "yyyy mm 2024"},
      {"hh:nn:ss", "14:07:09", "14:07:09"},
  };
  // The tables are UTF-8 because of names such as März, so both the format and the expected text
  // are decoded from UTF-8.
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases)
      EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), kTuesday), QString::fromUtf8(german ? c.german : c.english))
          << c.format;
    // Midnight: "c" shows the date alone; 12 o'clock at night is 12 AM.
    EXPECT_EQ(FormatDateTime(QStringLiteral("c"), EncodeDate(2024, 3, 5)), german ? QStringLiteral("05.03.24") : QStringLiteral("3/5/24"));
    EXPECT_EQ(FormatDateTime(QStringLiteral("h ampm"), EncodeDate(2024, 3, 5)), QStringLiteral("12 AM"));
  });
}

// The order of day and month comes from the locale: the same date is 5.3.2024 in German and
// 3/5/2024 in English. Blanks around the text are accepted, and 24 is read as 2024.
TEST(DateTest, StrToDateAndTimeReadTheLocalesOrder) {
  const TDateTime march5 = EncodeDate(2024, 3, 5);
  UnderBothLocales([&](bool german) {
    EXPECT_EQ(StrToDate(german ? QStringLiteral("5.3.2024") : QStringLiteral("3/5/2024")), march5);
    EXPECT_EQ(StrToDate(german ? QStringLiteral(" 05.03.24") : QStringLiteral("03/05/24 ")), march5);
    const QString noYear = german ? QStringLiteral("5.3") : QStringLiteral("3/5");
    uint16_t y, m, d;
    DecodeDate(StrToDate(noYear), y, m, d);
    // A date without a year takes the current one, so the expected year is asked for at run time.
    EXPECT_EQ((std::array{int(y), int(m), int(d)}), (std::array{QDate::currentDate().year(), 3, 5}));
    // These fail under both locales: too few parts, a month or day out of range, text after the
    // date, and a separator of neither locale.
    for (const char* bad : {"", "3", "13/45/2024", "45.13.2024", "3/5/2024x", "2024-03-05"})
      EXPECT_EQ(ConvertErrorText([&] { StrToDate(QLatin1String(bad)); }), QStringLiteral("'%1' is not a valid date").arg(QLatin1String(bad)));

    // Hours alone are enough, and 12 with am is the hour after midnight, so 12:30 am is 0:30. A
    // marker limits the hour to twelve, which is why 13:00 PM is refused although 13:00 would be a
    // valid hour.
    EXPECT_EQ(StrToTime(QStringLiteral("14:07:09")), EncodeTime(14, 7, 9, 0));
    EXPECT_EQ(StrToTime(QStringLiteral("2:07 PM")), EncodeTime(14, 7, 0, 0));
    EXPECT_EQ(StrToTime(QStringLiteral("12:30 am")), EncodeTime(0, 30, 0, 0));
    EXPECT_EQ(StrToTime(QStringLiteral("9")), EncodeTime(9, 0, 0, 0));
    for (const char* bad : {"13:00 PM", "25:00", "10:61", "10:", "x"})
      EXPECT_EQ(ConvertErrorText([&] { StrToTime(QLatin1String(bad)); }), QStringLiteral("'%1' is not a valid time").arg(QLatin1String(bad)));
    EXPECT_EQ(StrToDateTime(german ? QStringLiteral("5.3.2024 14:07") : QStringLiteral("3/5/2024 2:07 PM")),
              march5 + EncodeTime(14, 7, 0, 0));
    // Text left over after a complete date and time makes the whole string invalid.
    EXPECT_THROW(StrToDateTime(QStringLiteral("3/5/2024 2:07 PM junk")), EConvertError);
  });
}

TEST(NumberTest, FloatToStrFFormats) {
  struct Case {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* english;
    const char* german;
  };
  // Precision limits the significant digits before the decimals are laid out: 123.456 with
  // precision 4 becomes 123.5 and is then padded to 123.50. When the whole part needs more digits
  // than that, as in 123456.789, the result falls back to exponent form. For ffExponent, digits is
  // the least number of exponent digits, so 1 gives E-4 and 2 gives E+03. A value that rounds to
  // zero loses its sign.
  const Case cases[] = {
      {1234567.891, ffFixed, 15, 2, "1234567.89", "1234567,89"},
      {1234567.891, ffNumber, 15, 2, "1,234,567.89", "1.234.567,89"},
      {1234.5, ffNumber, 15, 0, "1,235", "1.235"},
      {1234.5, ffCurrency, 15, 2, "$1,234.50", "1.234,50 €"},
      {-1234.5, ffCurrency, 15, 2, "($1,234.50)", "-1.234,50 €"},
      {1234.5678, ffExponent, 4, 2, "1.235E+03", "1,235E+03"},
      {-0.00012, ffExponent, 3, 1, "-1.20E-4", "-1,20E-4"},
      {0, ffExponent, 3, 2, "0.00E+00", "0,00E+00"},
      {0.000012345, ffGeneral, 15, 0, "0.000012345", "0,000012345"},
      {0.0000012345, ffGeneral, 15, 0, "1.2345E-6", "1,2345E-6"},
      {1e20, ffGeneral, 15, 2, "1E20", "1E20"},
      {2.5, ffFixed, 15, 0, "3", "3"},  // half away from zero
      {0.125, ffFixed, 15, 2, "0.13", "0,13"},
      {0.006, ffFixed, 15, 2, "0.01", "0,01"},
      {-0.001, ffFixed, 15, 2, "0.00", "0,00"},
      {999.999, ffFixed, 15, 2, "1000.00", "1000,00"},
      {9.99, ffNumber, 15, 1, "10.0", "10,0"},
      {123.456, ffFixed, 4, 2, "123.50", "123,50"},       // precision caps significant digits
      {123456.789, ffFixed, 4, 2, "1.235E5", "1,235E5"},  // too many digits for the precision
      {1e20, ffFixed, 15, 2, "1E20", "1E20"},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases)
      EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromUtf8(german ? c.german : c.english))
          << c.value << " format " << c.format;
  });
}

TEST(NumberTest, FormatFloatPictures) {
  struct Case {
    const char* format;
    double value;
    const char* english;
    const char* german;
  };
  // A 0 always shows a digit and a # only one that is needed, so 0.5 under "#.##" has no leading
  // zero. Surplus whole digits are written in full, and a comma anywhere before the point turns
  // grouping on. Sections stand for positive, negative and zero: 0.001 rounds to zero in the first
  // one and therefore takes the third, while -3 with an empty second section uses the first with a
  // minus sign. "00.0e-0" keeps two whole digits, so 0.0123 becomes 12.3e-3.
  const Case cases[] = {
      {"0.00", 1234.567, "1234.57", "1234,57"},
      {"#,##0.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
      {"#,##0", -1234.5, "-1,235", "-1.235"},
      {"#.##", 0.5, ".5", ",5"},
      {"#.##", 2, "2", "2"},
      {".00", -1123.4567, "-1123.46", "-1123,46"},  // no placeholder before the point
      {".0", 12, "12.0", "12,0"},
      {".00", 0.5, ".50", ",50"},
      {"#,.00", 1234567.891, "1,234,567.89", "1.234.567,89"},
      {"0.0#", 2.5, "2.5", "2,5"},
      {"0.0#", 2.567, "2.57", "2,57"},
      {"000", 7, "007", "007"},
      {"#0", 0, "0", "0"},
      {"#", 12345, "12345", "12345"},
      {"0 'pcs'", 3, "3 pcs", "3 pcs"},
      {"\"$\"0.00;(\"$\"0.00);\"none\"", -4.5, "($4.50)", "($4,50)"},
      {"0.00;(0.00);\"none\"", 0.001, "none", "none"},
      {"0.00;;\"none\"", -3, "-3.00", "-3,00"},
      {"0.0", -0.01, "0.0", "0,0"},  // no sign on a value that shows as zero
      {"0.00E+00", 1234.5, "1.23E+03", "1,23E+03"},
      {"00.0e-0", 0.0123, "12.3e-3", "12,3e-3"},
      {"0.0E+00", 0, "0.0E+00", "0,0E+00"},
      {"", 1.5, "1.5", "1,5"},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases)
      EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(german ? c.german : c.english))
          << c.format << " " << c.value;
  });
}

TEST(NumberTest, FloatToStrIsGeneralWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;  // with "." for the decimal separator
  };
  // The rows sit on both edges of plain notation. 123456789012345 has fifteen digits and is
  // written out, while 1E15 would need sixteen. At the small end 0.00001 is still plain and
  // 0.0000099 already takes an exponent.
  const Case cases[] = {{0, "0"},           {0.1, "0.1"},         {-2.5, "-2.5"},
                        {1.0 / 3, "0.333333333333333"},           {2.0 / 3, "0.666666666666667"},
                        {1e15, "1E15"},     {123456789012345.0, "123456789012345"},
                        {0.0001, "0.0001"}, {-0.00001, "-0.00001"}, {0.0000099, "9.9E-6"},
                        {-1.5e-10, "-1.5E-10"}, {100, "100"},     {std::numeric_limits<double>::infinity(), "INF"}};
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases) {
      QString expected = QString::fromUtf8(c.text);
      // Swapping the point is enough for German, because the general format writes no thousand
      // separators.
      if (german) expected.replace(u'.', u',');
      EXPECT_EQ(FloatToStr(c.value), expected);
    }
    // Fixed notation down to 0.00001 reads back exactly.
    for (double value : {0.00001, -0.000012345, 0.0000999999999999, 123456789012345.0})
      EXPECT_EQ(StrToFloat(FloatToStr(value)), value) << value;
  });
}

TEST(NumberTest, StrToFloatUsesTheDecimalSeparator) {
  UnderBothLocales([&](bool german) {
    EXPECT_EQ(StrToFloat(german ? QStringLiteral("1,5") : QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(StrToFloat(german ? QStringLiteral("  -2,5e3 ") : QStringLiteral("  -2.5E3 ")), -2500);
    EXPECT_EQ(StrToFloat(QStringLiteral("+42")), 42);
    EXPECT_EQ(StrToFloat(german ? QStringLiteral(",5") : QStringLiteral(".5")), 0.5);
    const QString wrongSeparator = german ? QStringLiteral("1.5") : QStringLiteral("1,5");
    // The other locale's decimal separator is refused, not skipped as a grouping mark, so "1,5"
    // cannot silently become 15 in English. An exponent beyond the range of double raises too
    // instead of giving infinity.
    for (const QString& bad : {wrongSeparator, QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("1e"),
                               QStringLiteral("1 2"), QStringLiteral("1e999")})
      EXPECT_EQ(ConvertErrorText([&] { StrToFloat(bad); }), QStringLiteral("'%1' is not a valid floating point value").arg(bad));
  });
}

TEST(NumberTest, StrToInt) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Hexadecimal may start with $, 0x, or x in either case. It fills the 32 bits as a pattern, so
  // $FFFFFFFF is -1 and XFFEEDB6A is -1123478. A minus sign negates the result: -x1E is -30, and
  // -$80000000 stays at the smallest integer.
  const Case good[] = {{"123", 123},      {"  -42", -42},       {"+7", 7},
                       {"$FF", 255},      {"0x1a", 26},         {"$FFFFFFFF", -1},
                       {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
                       {"x1E", 30},       {"-x1E", -30},        {"XFFEEDB6A", -1123478},
                       {"-$80000000", INT32_MIN}};
  for (const Case& c : good) {
    EXPECT_EQ(StrToInt(QLatin1String(c.text)), c.value) << c.text;
    int32_t value = 0;
    EXPECT_TRUE(TryStrToInt(QLatin1String(c.text), value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // Blanks are accepted in front but not behind, so "1 " fails while "  -42" above passes. Decimal
  // text must fit into 32 signed bits, hexadecimal text into 32 bits, and a second sign or prefix
  // is refused.
  for (const char* bad :
       {"2147483648", "12a", "", " ", "1 ", "1.0", "$", "$100000000", "--1", "x", "-X", "x1G", "$x1", "0xx1"}) {
    EXPECT_EQ(ConvertErrorText([&] { StrToInt(QLatin1String(bad)); }),
              QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(bad)));
    int32_t value = 5;
    EXPECT_FALSE(TryStrToInt(QLatin1String(bad), value)) << bad;
  }
  EXPECT_EQ(StrToIntDef(QStringLiteral("x"), -3), -3);
}

TEST(FormatTest, Conversions) {
  struct Case {
    const char* format;
    // An initializer list only points to its elements. They live as long as the table because the
    // table is initialised as an aggregate; giving Case a constructor would end them early.
    std::initializer_list<TFormatArg> args;
    const char* english;
    const char* german;  // nullptr: as in English
  };
  // An explicit index also moves the running position: after %0:s the next plain %s takes argument
  // 1, which gives "b a b". A star takes its width or precision from the list ahead of the value,
  // so 4, 7 prints 7 in a field of four. Zeros from %.4d do not count the sign, and exponents have
  // at least three digits here, unlike the 1E20 of FloatToStr. For %e the precision counts
  // significant digits, so %.3e gives -1.23E+003.
  const Case cases[] = {
      {"%d items", {42}, "42 items", nullptr},
      {"[%5d|%-5d]", {42, 42}, "[   42|42   ]", nullptr},
      {"%.4d", {-7}, "-0007", nullptr},
      {"%d", {int64_t(1) << 40}, "1099511627776", nullptr},
      {"%x %.4x %X", {255, 10, -1}, "FF 000A FFFFFFFF", nullptr},
      {"%u", {-1}, "4294967295", nullptr},
      {"%s and %s", {"a", "b"}, "a and b", nullptr},
      {"%1:s %0:s %s", {"a", "b"}, "b a b", nullptr},
      {"%-6s|%6s|%.2s", {"ab", "cd", "efgh"}, "ab    |    cd|ef", nullptr},
      {"%*d|%-*d|%.*f", {4, 7, 3, 8, 1, 2.25}, "   7|8  |2.3", "   7|8  |2,3"},
      {"%f %.0f %5.1f", {1.5, 2.5, 3.14159}, "1.50 3   3.1", "1,50 3   3,1"},
      {"%n", {1234567.5}, "1,234,567.50", "1.234.567,50"},
      {"%.0n", {1234567.5}, "1,234,568", "1.234.568"},
      {"%g %g", {0.5, 1e20}, "0.5 1E020", "0,5 1E020"},
      {"%e", {1234.5}, "1.23450000000000E+003", "1,23450000000000E+003"},
      {"%.3e", {-1234.5}, "-1.23E+003", "-1,23E+003"},
      {"%-60s%s", {"name", "value"}, nullptr, nullptr},
      {"100%%", {}, "100%", nullptr},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases) {
      // A row without English text is the padding case, put together here: the four letters of
      // "name" need 56 blanks to fill the field of 60. A row without German text expects the
      // English one.
      QString expected = c.english ? QString::fromUtf8(german && c.german ? c.german : c.english)
                                   : QStringLiteral("name") + QString(56, u' ') + QStringLiteral("value");
      EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), expected) << c.format;
    }
  });
}

TEST(FormatTest, MismatchedOrMissingArgumentsRaise) {
  struct Case {
    const char* format;
    std::initializer_list<TFormatArg> args;
    const char* message;
  };
  // Arguments are not converted between kinds: %f refuses the integer 1, and a star width refuses
  // a string. A kind mismatch and a missing argument have separate messages, and both quote the
  // whole format, not just the failing part.
  const Case cases[] = {
      {"%d", {"x"}, "Format '%d' invalid or incompatible with argument"},
      {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
      {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {"%y", {1}, "Format '%y' invalid or incompatible with argument"},
      {"50%", {1}, "Format '50%' invalid or incompatible with argument"},
      {"%*d", {"x", 1}, "Format '%*d' invalid or incompatible with argument"},
      {"%d %d", {1}, "No argument for format '%d %d'"},
      {"%5:d", {1}, "No argument for format '%5:d'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertErrorText([&] { Format(QString::fromUtf8(c.format), c.args); }), QString::fromUtf8(c.message));
}

TEST(VariantLocaleTest, ConversionsFollowTheCurrentSettings) {
  // Noon keeps the time of day from being zero, so the text form has to show date and time.
  const TDateTime noon = EncodeDate(2024, 3, 5) + 0.5;
  UnderBothLocales([&](bool german) {
    EXPECT_EQ(OleVariant(1.5).ToString(), german ? QStringLiteral("1,5") : QStringLiteral("1.5"));
    // The currency value is held in ten-thousandths, so 12500 reads as 1.25.
    EXPECT_EQ(OleVariant(TCurrency{12500}).ToString(), german ? QStringLiteral("1,25") : QStringLiteral("1.25"));
    EXPECT_EQ(OleVariant(german ? QStringLiteral("2,25") : QStringLiteral("2.25")).ToDouble(), 2.25);
    // Text in the wrong locale's form surfaces here as a variant cast error, not as the
    // EConvertError of StrToFloat.
    EXPECT_THROW(OleVariant(german ? QStringLiteral("2.25") : QStringLiteral("2,25")).ToDouble(), EVariantTypeCastError);
    EXPECT_EQ(OleVariant::FromDate(noon).ToString(),
              german ? QStringLiteral("05.03.24 12:00:00") : QStringLiteral("3/5/24 12:00:00 PM"));
    EXPECT_EQ(OleVariant(german ? QStringLiteral("5.3.2024 12:00") : QStringLiteral("3/5/2024 12:00 PM")).ToDate(), noon);
    EXPECT_EQ(OleVariant(german ? QStringLiteral("5.3.2024") : QStringLiteral("3/5/2024")).ChangeType(varDate).ToDate(),
              EncodeDate(2024, 3, 5));
    // Comparing a string with a number reads the string by the current settings, so each locale's
    // own spelling equals 1.5.
    EXPECT_TRUE(OleVariant(german ? QStringLiteral("1,5") : QStringLiteral("1.5")) == OleVariant(1.5));
  });
}
