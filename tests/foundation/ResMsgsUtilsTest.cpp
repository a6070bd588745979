/*
 * Checks the message helpers from the string lookup up to the finished text. GetResMsg finds a
 * message by its number, ExtractFormatString cuts one placeholder off the front of a text, FmtStr
 * fills the placeholders of a format from a variant array, and FmtMsg does the same for a message
 * found by number. An argument that is absent or of the wrong type becomes a note inside the
 * result, while an argument that is no array from zero, or an index too long to convert, raises an
 * exception. The large FmtStr table runs under an English and a German locale, because numbers,
 * dates and money read differently there.
 */
#include <gtest/gtest.h>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/vcl/SysUtils.h"
#include "tests/support/TestLocales.h"

TEST(ResMsgTest, MessagesComeFromEveryModulesStringTable) {
  EXPECT_EQ(GetResMsg(14666), QStringLiteral("Invalid duration unit: %0:s."));
  EXPECT_EQ(GetResMsg(14677), QStringLiteral("<Index specifier %d out of range>"));
  // This program's own table is searched too.
  EXPECT_EQ(GetResMsg(100), QStringLiteral("main text"));
  // An ID that no table holds gives a text with the number in it, not an empty string or an
  // exception.
  EXPECT_EQ(GetResMsg(999999), QStringLiteral("Requested message ID not found in application resources. (999999)"));
  EXPECT_EQ(GetResMsg(-5), QStringLiteral("Requested message ID not found in application resources. (-5)"));
}

TEST(ExtractFormatStringTest, TakesOnePlaceholderFromTheFront) {
  struct Case {
    const char* text;
    const char* placeholder;
    const char* type;
    int32_t index;  // 7: left untouched
    bool longFlag;
    const char* rest;
  };
  // "%12:LD!" splits into index 12, the long flag, type "d" in lower case and the rest "!", while
  // the placeholder text keeps its own case.
  const Case cases[] = {
      {"%0:lu rest", "%0:lu", "u", 0, true, " rest"},
      {"%s", "%s", "s", 7, false, ""},
      {"%12:LD!", "%12:LD", "d", 12, true, "!"},
      {"%ld%s", "%ld", "d", 7, true, "%s"},
      {"%M", "%M", "m", 7, false, ""},
      {"%3:p", "%3:p", "p", 3, false, ""},
  };
  for (const Case& c : cases) {
    QString text = QLatin1String(c.text), placeholder, type;
    int32_t index = 7;
    // The flag starts as the opposite of the expected value, so a call that left it alone would
    // fail. The index differs: without one in the placeholder, as in "%s", the caller's 7 must
    // survive.
    bool longFlag = !c.longFlag;
    ASSERT_TRUE(ExtractFormatString(text, index, longFlag, placeholder, type)) << c.text;
    EXPECT_EQ(placeholder, QLatin1String(c.placeholder));
    EXPECT_EQ(type, QLatin1String(c.type));
    EXPECT_EQ(index, c.index) << c.text;
    EXPECT_EQ(longFlag, c.longFlag) << c.text;
    EXPECT_EQ(text, QLatin1String(c.rest));
  }
}

TEST(ExtractFormatStringTest, NoPlaceholderChangesNothing) {
  // Near misses: "%1d" has digits but no colon, "%:s" a colon but no digits, "%ll" no type after
  // the flag, and "x%s" does not begin with its placeholder.
  for (const char* bad : {"%1d", "%l", "%", "x%s", "%:s", "%ll", "%0:", "%q", "%0:1s", "%l1:s", "%%d", ""}) {
    QString text = QLatin1String(bad), placeholder = QStringLiteral("keep"), type = QStringLiteral("keep");
    int32_t index = 7;
    bool longFlag = true;
    EXPECT_FALSE(ExtractFormatString(text, index, longFlag, placeholder, type)) << bad;
    EXPECT_EQ(text, QLatin1String(bad));
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(longFlag);
    EXPECT_EQ(placeholder, QStringLiteral("keep"));
    EXPECT_EQ(type, QStringLiteral("keep"));
  }
  // An index too long for 32 bits reaches the caller.
  QString text = QStringLiteral("%99999999999:s"), placeholder, type;
  int32_t index = 0;
  bool longFlag = false;
  EXPECT_THROW(ExtractFormatString(text, index, longFlag, placeholder, type), EConvertError);
}

TEST(FmtStrTest, PlaceholdersAndTheirFallbacks) {
  // An afternoon hour and a day that differs from the month make the locales visible: 14:07:09
  // turns into 02:07:09 PM, and 03/05 into 05.03.
  const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  struct Case {
    const char* format;
    OleVariant arguments;
    TOVDurUnit unit;
    // Digits after the point of a "%u" duration: 90 seconds in minutes with 1 give "1.5 min".
    // "%lf" prints four digits though its row passes 2.
    int precision;
    const char* english;
    const char* german;  // nullptr: as in English
  };
  // An explicit index also moves the position for what follows: "%1:s %0:s %s" with a and b gives
  // "b a b", as index 1 comes after index 0. A rejected argument and the silent "%p" use up their
  // position too. "%lu" splits 90061 seconds into 86400 + 3600 + 60 + 1 and ignores unit and
  // precision.
  const Case cases[] = {
      {"No %", VarArrayOf({1}), ovduAuto, 2, "No %", nullptr},
      {"100%%", VarArrayOf({1}), ovduAuto, 2, "100%%", nullptr},
      {"%", VarArrayOf({1}), ovduAuto, 2, "%", nullptr},
      {"x%%s", VarArrayOf({"y"}), ovduAuto, 2, "x%y", nullptr},  // the first "%" is literal
      {"%s and %s", VarArrayOf({"a"}), ovduAuto, 2, "a and <Index specifier 1 out of range>", nullptr},
      {"%2:s", VarArrayOf({"a"}), ovduAuto, 2, "<Index specifier 2 out of range>", nullptr},
      {"%s %s", VarArrayOf(std::vector<OleVariant>{}), ovduAuto, 2,
       "<Index specifier 0 out of range> <Index specifier 1 out of range>", nullptr},
      {"%d", VarArrayOf({"x"}), ovduAuto, 2, "x", nullptr},  // a string always passes
      {"%d", VarArrayOf({2.5}), ovduAuto, 2, "<Parameter 0 is not of the correct type>", nullptr},
      {"%s", VarArrayOf({5}), ovduAuto, 2, "<Parameter 0 is not of the correct type>", nullptr},
      {"%d", VarArrayOf({OleVariant::Null()}), ovduAuto, 2, "<Parameter 0 is not of the correct type>", nullptr},
      {"%s %d", VarArrayOf({"a", true}), ovduAuto, 2, "a <Parameter 1 is not of the correct type>", nullptr},
      {"%1:s %0:s %s", VarArrayOf({"a", "b"}), ovduAuto, 2, "b a b", nullptr},
      {"%0:s %s", VarArrayOf({5, "b"}), ovduAuto, 2, "<Parameter 0 is not of the correct type> b", nullptr},
      {"%d and %ld", VarArrayOf({-12, 7}), ovduAuto, 2, "-12 and 7", nullptr},
      {"%0:D %S", VarArrayOf({3, "A"}), ovduAuto, 2, "3 A", nullptr},
      {"%1d x%l", VarArrayOf({1}), ovduAuto, 2, "%1d x%l", nullptr},
      {"%f", VarArrayOf({2.5}), ovduAuto, 2, "2.50", "2,50"},
      {"%lf", VarArrayOf({2.5}), ovduAuto, 2, "2.5000", "2,5000"},
      {"%f", VarArrayOf({2.5f}), ovduAuto, 2, "2.50", "2,50"},
      {"%f", VarArrayOf({2}), ovduAuto, 2, "<Parameter 0 is not of the correct type>", nullptr},
      {"%u", VarArrayOf({9000}), ovduAuto, 2, "2.50 h", "2,50 h"},
      {"%u", VarArrayOf({90}), ovduMin, 1, "1.5 min", "1,5 min"},
      {"%lu", VarArrayOf({90061}), ovduMin, 1, "1 d 1 h 1 min 1 s", nullptr},
      {"%u", VarArrayOf({1.5}), ovduMin, 1, "<Parameter 0 is not of the correct type>", nullptr},
      {"%a", VarArrayOf({OleVariant::FromDate(when)}), ovduAuto, 2, "03/05/24 02:07:09 PM", "05.03.24 14:07:09"},
      {"%t", VarArrayOf({OleVariant::FromDate(when)}), ovduAuto, 2, "2:07:09 PM", "14:07:09"},
      {"%a", VarArrayOf({when}), ovduAuto, 2, "<Parameter 0 is not of the correct type>", nullptr},
      {"%m", VarArrayOf({1234.5}), ovduAuto, 2, "$1,234.50", "1.234,50 €"},
      {"%m", VarArrayOf({-2.5}), ovduAuto, 2, "($2.50)", "-2,50 €"},
      {"[%p]%s", VarArrayOf({"a", "b"}), ovduAuto, 2, "[]b", nullptr},
      // No character is lost on the way.
      {"Größe %s: 5 €", VarArrayOf({"日本"}), ovduAuto, 2, "Größe 日本: 5 €", nullptr},
  };
  UnderBothLocales([&](bool german) {
    for (const Case& c : cases) {
      const char* expected = german && c.german ? c.german : c.english;
      // Both sides are decoded as UTF-8, since some rows hold characters that Latin-1 would
      // garble.
      EXPECT_EQ(FmtStr(QString::fromUtf8(c.format), c.arguments, c.unit, c.precision), QString::fromUtf8(expected))
          << c.format;
    }
  });
}

TEST(FmtStrTest, ArgumentsThatAreNoArrayFromZeroReachTheCaller) {
  EXPECT_THROW(FmtStr(QStringLiteral("%s"), OleVariant("x"), ovduAuto, 2), EVariantError);
  OleVariant fromOne = VarArrayCreate({1, 1}, varVariant);
  // The element is filled in, so the lower bound of 1 is what makes the call fail.
  fromOne.PutElement(1, OleVariant("a"));
  EXPECT_THROW(FmtStr(QStringLiteral("%s"), fromOne, ovduAuto, 2), EVariantError);
  // Without placeholders the arguments are never read.
  EXPECT_EQ(FmtStr(QStringLiteral("plain"), VarArrayOf({1}), ovduAuto, 2), QStringLiteral("plain"));
}

TEST(FmtMsgTest, FillsTheMessageOfAnId) {
  EXPECT_EQ(FmtMsg(14666, VarArrayOf({"zz"}), ovduAuto, 2), QStringLiteral("Invalid duration unit: zz."));
  EXPECT_EQ(FmtMsg(SOVErrorConvertingParameter, VarArrayOf({4}), ovduAuto, 2),
            QStringLiteral("<Error converting parameter 4>"));
  // The text for an unknown ID has no placeholder, so the argument 4 leaves no trace.
  EXPECT_EQ(FmtMsg(999999, VarArrayOf({4}), ovduAuto, 2),
            QStringLiteral("Requested message ID not found in application resources. (999999)"));
}
