/*
 * Exercises the framework's free utility routines and checks results, raised errors and side
 * effects. Most tests walk a table of cases and print the failing input, so a new case is usually
 * one more table row. Routines that depend on number formats run under both locales through
 * UnderBothLocales. Where a routine changes outside state, a fixture supplies it: a registry in a
 * temporary directory, a menu that logs each freed item, or a hook that records dialogs.
 */
#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>
#include <vector>

#include "foundation/ColorModels_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/Variant.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StringLists.h"
#include "tests/support/TestLocales.h"

namespace {

// The message of the exception that body raises; empty when none.
template <class F>
QString RaisedMessage(F&& body) {
  // Only Exception and its descendants are caught; anything else leaves the helper and fails the
  // test. An exception with an empty message would look like no exception, so callers compare with
  // a text that is not empty.
  try {
    body();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

// One value and its stored text, checked in both directions.
struct TTypedText {
  OleVariant value;
  QString text;
};

// Each text is a type letter, an underscore and the value. Wide strings take "w" and ANSI strings
// "s", so the two kinds stay apart on reading. A date is stored as its day number: 36526.5 is noon
// on day 36526. True is written as -1, the automation form of a Boolean. Empty and Null share the
// letter "v" and are told apart by the word behind it.
std::vector<TTypedText> RoundTripCases() {
  return {
      {OleVariant(), "v_empty"},
      {OleVariant::Null(), "v_null"},
      {OleVariant(int32_t(-12)), "i_-12"},
      {OleVariant(int32_t(2147483647)), "i_2147483647"},
      {OleVariant(1.5), "f_1.5"},
      {OleVariant(-0.25), "f_-0.25"},
      {OleVariant(1e20), "f_1E20"},
      {OleVariant(1.5e-7), "f_1.5E-7"},
      {OleVariant(0.0001), "f_0.0001"},
      {OleVariant(123456789012345.0), "f_123456789012345"},
      {OleVariant::FromDate(36526.5), "d_36526.5"},
      {OleVariant::FromDate(-1.25), "d_-1.25"},
      {OleVariant(true), "b_-1"},
      {OleVariant(false), "b_0"},
      {OleVariant::FromAnsiString(""), "s_"},
      {OleVariant::FromAnsiString("Lager Süd"), "s_Lager Süd"},
      {OleVariant(QString("abc")), "w_abc"},
      {OleVariant(QString("Überfällig → 東京")), "w_Überfällig → 東京"},
      {OleVariant(QString()), "w_"},
  };
}

// The type is compared first, because a value read back with the wrong type could still convert to
// an equal number or text.
TEST(TypedValueText, EveryTypeRoundTripsWithDotDecimalsUnderEveryLocale) {
  UnderBothLocales([](bool german) {
    for (const TTypedText& c : RoundTripCases()) {
      SCOPED_TRACE(c.text.toStdString());
      EXPECT_EQ(VariantToRegistryString(c.value), c.text);
      const OleVariant back = RegistryStringToVariant(c.text);
      EXPECT_EQ(back.VarType(), c.value.VarType());
      // Strings are compared as text, since most of them have no numeric form.
      if (back.VarType() == varOleStr || back.VarType() == varString) {
        EXPECT_EQ(back.ToString(), c.value.ToString());
      } else if (!back.IsEmpty() && !back.IsNull()) {
        // Dates and Booleans are compared here too, as doubles. The comparison is exact, so the
        // text must carry enough digits to give back the same double. Empty and Null have no value
        // to compare and end with the type check.
        EXPECT_EQ(back.ToDouble(), c.value.ToDouble());
      }
    }
    // The user's own settings are untouched.
    EXPECT_EQ(FormatSettings().DecimalSeparator, german ? u',' : u'.');
  });
}

// The text names a family of types, not a width. An int16_t of -7 is written as "i_-7", just like
// a 32-bit one, so reading can only give varInteger. In the same way float and currency both come
// back as varDouble.
TEST(TypedValueText, NarrowerTypesComeBackWidened) {
  struct Case {
    OleVariant value;
    QString text;
    TVarType readBack;
  };
  // 0.5 and 2.5 have exact binary forms, so the values stay equal although the type changes. A
  // value such as 0.1 as a float would not equal the double read from its text.
  const Case cases[] = {
      {OleVariant(int16_t(-7)), "i_-7", varInteger},
      {OleVariant(0.5f), "f_0.5", varDouble},
      {OleVariant(2.5).ChangeType(varCurrency), "f_2.5", varDouble},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VariantToRegistryString(c.value), c.text);
    const OleVariant back = RegistryStringToVariant(c.text);
    EXPECT_EQ(back.VarType(), c.readBack) << c.text.toStdString();
    EXPECT_EQ(back.ToDouble(), c.value.ToDouble()) << c.text.toStdString();
  }
}

// The first letter alone chooses the type, and what follows may be odd without raising. For
// Booleans only the exact text "-1" among these forms means True: "b_1", "b_TRUE" and even "b_-1 "
// with a trailing blank read as False.
TEST(TypedValueText, ReadsWhatTheFirstLetterSays) {
  EXPECT_TRUE(RegistryStringToVariant("").IsEmpty());
  for (const char* text : {"b_1", "b_TRUE", "b_", "b_-1 "}) {
    const OleVariant v = RegistryStringToVariant(text);
    EXPECT_EQ(v.VarType(), varBoolean) << text;
    EXPECT_FALSE(v.ToBool()) << text;
  }
  // The prefix's second character is not looked at.
  EXPECT_EQ(RegistryStringToVariant("ix5").ToInteger(), 5);
  // The value starts at the third character, so "f?2.75" gives 2.75. A text shorter than the
  // prefix, such as "w", has an empty value.
  EXPECT_EQ(RegistryStringToVariant("f?2.75").ToDouble(), 2.75);
  EXPECT_EQ(RegistryStringToVariant("w").ToString(), "");
}

// Two failures are kept apart. An unknown type letter or an unknown word after "v_" raises the
// fixed message, and the letter is case-sensitive, as "I_5" shows. A known numeric letter with an
// unreadable number raises EConvertError; 99999999999 is one of these because it exceeds the
// 32-bit limit of 2147483647.
TEST(TypedValueText, BadTextsRaise) {
  UnderBothLocales([](bool) {
    for (const char* text : {"x_1", "v_other", "v_", "V_empty", "I_5"})
      EXPECT_EQ(RaisedMessage([&] { RegistryStringToVariant(text); }), "Bad type format!") << text;
    // Numbers read only with ".", whatever the locale.
    for (const char* text : {"i_abc", "i_", "f_1,5", "d_x", "i_99999999999"})
      EXPECT_THROW(RegistryStringToVariant(text), EConvertError) << text;
  });
  // The type decides, not the value: an int64_t of 5 would fit "i_5" but is still refused. Writing
  // raises instead of storing a text that would read back as another type.
  const OleVariant unsupported[] = {OleVariant(uint8_t(1)), OleVariant(int64_t(5)), OleVariant::FromError(E_FAIL),
                                    VarArrayOf({1, 2})};
  for (const OleVariant& v : unsupported)
    EXPECT_EQ(RaisedMessage([&] { VariantToRegistryString(v); }), "Unsupported variant type!") << v.VarType();
}

// Gives each test its own small registry tree. The member directory outlives TearDown, so the
// variable is unset before the directory it names is removed.
class DeleteRegistryKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // Has to come before the keys are created below, so that they land in the temporary directory.
    qputenv("OV_REGISTRY_DIR", m_dir.path().toLocal8Bit());
    TRegistry r;
    for (const char* key : {"\\Software\\Plan\\Views\\A\\Deep", "\\Software\\Plan\\Views\\B", "\\Software\\Keep"}) {
      // The second argument lets OpenKey create the key with its parents. Opening "Views\\A\\Deep"
      // therefore also makes "Views\\A", which gives the delete test a tree with more than one
      // level.
      ASSERT_TRUE(r.OpenKey(key, true));
      r.WriteString("Value", "x");
      r.CloseKey();
    }
  }
  void TearDown() override { qunsetenv("OV_REGISTRY_DIR"); }

  // A new TRegistry for each question has no current key left from earlier calls, so the leading
  // backslash is enough to fix the path.
  static bool Exists(const QString& key) { return TRegistry().KeyExists(key); }

 private:
  QTemporaryDir m_dir;
};

// The path is given without a leading backslash and with a trailing one. The named key goes with
// everything below it, while its parent and the neighbouring branch stay.
TEST_F(DeleteRegistryKeysTest, DeletesTheTreeBelowTheCurrentUser) {
  DeleteRegistryKeys("Software\\Plan\\Views\\");
  EXPECT_FALSE(Exists("\\Software\\Plan\\Views"));
  EXPECT_FALSE(Exists("\\Software\\Plan\\Views\\A\\Deep"));
  EXPECT_TRUE(Exists("\\Software\\Plan"));
  EXPECT_TRUE(Exists("\\Software\\Keep"));
}

// An empty path or a lone backslash would otherwise name the root of the user's settings. The last
// path is a missing child of an existing key, and that parent must survive.
TEST_F(DeleteRegistryKeysTest, AnEmptyPathOrAMissingKeyDeletesNothing) {
  for (const char* path : {"", "\\", "Software\\Missing", "Software\\Plan\\Views\\A\\Deep\\None"})
    DeleteRegistryKeys(path);
  EXPECT_TRUE(Exists("\\Software\\Plan\\Views\\A\\Deep"));
  EXPECT_TRUE(Exists("\\Software\\Keep"));
}

// Finding matches the name anywhere in an argument, ignoring case, and returns the first hit.
// Extracting takes that same hit but succeeds only if the argument begins with the name. For
// "/Applet:" the hit is "x/applet:y", so extraction fails although "/Applet:Orders" follows.
TEST(CommandLine, FindsAndExtractsSwitches) {
  const QStringList arguments = {"/opt/program/-user:self", "-db:Plans", "x/applet:y", "/Applet:Orders", "-USER:ann"};
  struct Case {
    QString name;
    QString found;
    bool extracted;
    QString value;
  };
  const Case cases[] = {
      {"-db:", "-db:Plans", true, "Plans"},
      {"-DB:", "-db:Plans", true, "Plans"},
      {"-user:", "-USER:ann", true, "ann"},  // never the program's own path
      {"plans", "-db:Plans", false, "unchanged"},
      // The first argument that contains the name does not begin with it.
      {"/Applet:", "x/applet:y", false, "unchanged"},
      {"-missing", "", false, "unchanged"},
      {"", "", false, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(FindCommandLineParam(c.name, arguments), c.found);
    // A fresh marker for each case shows that a failed extraction leaves the caller's variable
    // alone.
    QString value = "unchanged";
    EXPECT_EQ(ExtractCommandLineParam(c.name, value, arguments), c.extracted);
    EXPECT_EQ(value, c.value);
  }
  // The program's own arguments: the test runner's.
  EXPECT_EQ(FindCommandLineParam("--no-such-switch"), "");
}

// Fixes the limits and colours so that tests vary only the number of days. The hook is declared
// after the list it writes to and is therefore destroyed first.
class LatenessColorTest : public ::testing::Test {
 protected:
  // Differences and extremes are passed in seconds, but threshold and step in days, so only the
  // former are multiplied by this.
  static constexpr double Day = 86400;
  // TColor keeps red in the lowest byte, so this is a red of 192 with no green or blue.
  static constexpr TColor Red = 0x0000C0;
  static constexpr TColor Green = 0x00A000;
  static double Lightness(TColor color) { return TColorMixer(color).HLSLightness(); }
  // Threshold 2 days, step 1, extremes 10 days late and 6 days early.
  static TColor Shade(double days) { return ComputeLatenessColor(days * Day, 10 * Day, -6 * Day, 2, 1, Red, Green); }

  // No internal-error dialog may show.
  std::vector<QString> dialogs;
  TModalDialogHookScope hook{[this](const TModalDialog& d) {
    dialogs.push_back(d.Text);
    return 1;
  }};
};

// The threshold itself is already coloured: 1.9 days gives pure white, while 2 days gives a shade
// that is only nearly white.
TEST_F(LatenessColorTest, WhiteWithinTheThresholdAndShadesBeyondIt) {
  for (double days : {0.0, 1.9, -1.5, 1.0, -1.0}) EXPECT_EQ(Shade(days), 0xFFFFFF) << days;
  // At the extreme the starting colour's lightness, nearly white at the threshold.
  EXPECT_NEAR(Lightness(Shade(10)), Lightness(Red), 0.01);
  EXPECT_NEAR(Lightness(Shade(-6)), Lightness(Green), 0.01);
  // The later the work, the darker the shade.
  EXPECT_GT(Lightness(Shade(2)), Lightness(Shade(5)));
  EXPECT_GT(Lightness(Shade(5)), Lightness(Shade(10)));
  EXPECT_GT(Lightness(Shade(2)), 0.9);
  // Beyond the extreme: darker than the start.
  EXPECT_LT(Lightness(Shade(14)), Lightness(Red) - 0.05);
  // The early side takes the early colour's hue.
  EXPECT_NEAR(TColorMixer(Shade(-4)).HLSHue(), TColorMixer(Green).HLSHue(), 1);
  EXPECT_NEAR(TColorMixer(Shade(4)).HLSHue(), TColorMixer(Red).HLSHue(), 1);
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(LatenessColorTest, StepsGroupDaysAndAStepBelowOneCountsAsOne) {
  // Step 3 over 2..10 days: 3 steps to the extreme; days 2 to 4 share the first.
  const auto stepped = [](double days, int step) {
    return ComputeLatenessColor(days * Day, 10 * Day, -6 * Day, 2, step, Red, Green);
  };
  // Counted from the threshold in whole steps of 3, days 2 and 4 both give 0 and day 5 gives (5 -
  // 2) / 3 = 1, so the colour changes there.
  EXPECT_EQ(stepped(2, 3), stepped(4, 3));
  EXPECT_NE(stepped(4, 3), stepped(5, 3));
  EXPECT_EQ(stepped(5, 0), stepped(5, 1));
  EXPECT_EQ(stepped(5, -4), stepped(5, 1));
}

TEST_F(LatenessColorTest, AnExtremeWithinTheThresholdGivesAColourAndNoFault) {
  // Extremes of 1 day and 0 days under a threshold of 2: the divisor would be 0 or negative.
  for (const double extreme : {1 * Day, 0.0, -1 * Day}) {
    // The same value serves as late and as early extreme, so each side also meets an extreme with
    // the wrong sign. With an extreme of 1 day the distance to the threshold is 1 - 2 = -1.
    const TColor late = ComputeLatenessColor(3 * Day, extreme, extreme, 2, 1, Red, Green);
    const TColor early = ComputeLatenessColor(-3 * Day, extreme, extreme, 2, 1, Red, Green);
    // Past the extreme: as dark as the start or darker, never white or light.
    EXPECT_LE(Lightness(late), Lightness(Red) + 0.01) << extreme;
    EXPECT_LE(Lightness(early), Lightness(Green) + 0.01) << extreme;
  }
  EXPECT_NEAR(Lightness(ComputeLatenessColor(2 * Day, Day, Day, 2, 1, Red, Green)), Lightness(Red), 0.01);
  EXPECT_TRUE(dialogs.empty());
}

// A column needs the width of its widest line plus 8 pixels. A line break within a cell starts a
// new line, so "Bolt" and "Stainless steel, M8" are measured apart and the longer one counts.
TEST(AutoSizeGridCols, FitsEveryColumnToItsWidestLineAndSpreadsTheRest) {
  TStringGrid grid(nullptr);
  grid.SetColCount(3);
  grid.SetRowCount(2);
  grid.SetCells(0, 0, "No.");
  grid.SetCells(0, 1, "12");
  grid.SetCells(1, 0, "Item");
  grid.SetCells(1, 1, "Bolt\r\nStainless steel, M8");  // lines count one by one
  // Measured with the grid's own font, so the expected widths hold on a machine with other fonts.
  const QFontMetrics metrics(grid.font());
  const int widths[] = {metrics.horizontalAdvance("No.") + 8, metrics.horizontalAdvance("Stainless steel, M8") + 8, 0};
  const int total = widths[0] + widths[1];

  // Too narrow: the columns just fit their texts; an empty column gets 0.
  grid.resize(total, 100);
  AutoSizeGridCols(&grid);
  for (int col = 0; col < 3; ++col) EXPECT_EQ(grid.ColWidths(col), widths[col]) << col;

  // Room to spare: each column gets a third of it.
  grid.resize(total + 8 + 31, 100);
  // 8 pixels are kept back from the spare width. The other 31 are shared as 31 / 3 = 10 for each
  // of three columns, and the odd pixel stays unused. The empty column gets its share too.
  AutoSizeGridCols(&grid);
  for (int col = 0; col < 3; ++col) EXPECT_EQ(grid.ColWidths(col), widths[col] + 10) << col;

  grid.SetColCount(0);
  AutoSizeGridCols(&grid);  // nothing to size, no division by zero
  AutoSizeGridCols(nullptr);
}

class ClearPopupMenuTest : public ::testing::Test {
 protected:
  // Items A to E, C with two sub-items of which the first has one of its own.
  void SetUp() override {
    for (const char* name : {"A", "B", "C", "D", "E"}) Add(*menu.Items(), name);
    TMenuItem* c = menu.Items()->Items(2);
    Add(*Add(*c, "C1"), "C1a");
    Add(*c, "C2");
  }
  // The item has no owner and is added to its parent, which then frees it. The name is captured by
  // value because the signal comes while the item is being destroyed.
  TMenuItem* Add(TMenuItem& parent, const QString& name) {
    auto* item = new TMenuItem(nullptr);
    item->SetName(name);
    QObject::connect(item->MenuAction(), &QObject::destroyed, [this, name] { freed << name; });
    parent.Add(item);
    return item;
  }
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < menu.Items()->Count(); ++i) names << menu.Items()->Items(i)->Name();
    return names;
  }

  // Declared first: the menu's items tell of their end here until the menu is gone.
  QStringList freed;
  TPopupMenu menu{nullptr};
};

// Going from the last index down keeps the lower indexes valid while items disappear. Indexes 1 to
// 3 are B, C and D, so D goes first. Before C itself goes, its sub-items are freed in order, each
// after its own children: C1a, C1, C2.
TEST_F(ClearPopupMenuTest, FreesTheRangeFromTheLastDownWithSubItemsFirst) {
  ClearPopupMenu(&menu, 1, 3);
  EXPECT_EQ(Names(), (QStringList{"A", "E"}));
  EXPECT_EQ(freed, (QStringList{"D", "C1a", "C1", "C2", "C", "B"}));
}

// As first index -1 stands for 0, and as last index for Count - 1. With five items, 3 and -1
// remove D and E.
TEST_F(ClearPopupMenuTest, MinusOneMeansTheFirstOrTheLastItem) {
  ClearPopupMenu(&menu, 3, -1);
  EXPECT_EQ(Names(), (QStringList{"A", "B", "C"}));
  ClearPopupMenu(&menu, -1, 0);
  EXPECT_EQ(Names(), (QStringList{"B", "C"}));
  ClearPopupMenu(&menu, -1, -1);
  EXPECT_TRUE(Names().isEmpty());
  ClearPopupMenu(&menu, -1, -1);  // no items: nothing happens
  ClearPopupMenu(nullptr, 0, 1);
}

// A first index above the last is an empty range, not an error. With five items index 5 is one too
// high; C, D and E lie in the range but must remain, so both bounds are checked before anything is
// freed.
TEST_F(ClearPopupMenuTest, AnEmptyRangeKeepsEverythingAndABadIndexRaisesBeforeDeleting) {
  ClearPopupMenu(&menu, 3, 2);
  EXPECT_EQ(Names().size(), 5);
  EXPECT_THROW(ClearPopupMenu(&menu, 2, 5), EListError);
  EXPECT_THROW(ClearPopupMenu(&menu, -2, 1), EListError);
  EXPECT_EQ(Names().size(), 5);
  EXPECT_TRUE(freed.isEmpty());
}

TEST(VariantArrays, EmptyArraysAndStringLists) {
  // Bounds 0 to -1 are the accepted form of an empty array. Bounds 1 to 0 hold no element either
  // but are not recognised, and neither is a variant that is no array.
  EXPECT_TRUE(VarIsEmptyArray(VarArrayCreate({0, -1}, varVariant)));
  EXPECT_FALSE(VarIsEmptyArray(VarArrayCreate({1, 0}, varVariant)));
  EXPECT_FALSE(VarIsEmptyArray(VarArrayOf({1})));
  EXPECT_FALSE(VarIsEmptyArray(OleVariant()));
  EXPECT_FALSE(VarIsEmptyArray(OleVariant(QString("x"))));

  TStringList list;
  // A null list gives the same empty array as a list without entries.
  EXPECT_TRUE(VarIsEmptyArray(MakeVariantFromStringList(nullptr)));
  EXPECT_TRUE(VarIsEmptyArray(MakeVariantFromStringList(&list)));
  list.Add("North");
  list.Add("Süd");
  const OleVariant array = MakeVariantFromStringList(&list);
  ASSERT_TRUE(array.IsArray());
  EXPECT_EQ(array.ArrayElementType(), varOleStr);
  EXPECT_EQ(array.ArrayLowBound(1), 0);
  EXPECT_EQ(array.ArrayHighBound(1), 1);
  EXPECT_EQ(array.GetElement(0).ToString(), "North");
  EXPECT_EQ(array.GetElement(1).ToString(), "Süd");
}

// The array starts at index 3, so the search has to use the array's own bounds. The number 12 and
// the ANSI string are passed over even when their text would match, and ignoring case also covers
// letters such as "ü".
TEST(VariantArrays, StringInVariantArrayLooksAtWideStringsOnly) {
  OleVariant array = VarArrayCreate({3, 6}, varVariant);
  array.PutElement(3, int32_t(12));
  array.PutElement(4, OleVariant::FromAnsiString("Ansi"));
  array.PutElement(5, QString("Plan"));
  array.PutElement(6, QString("Süd"));
  struct Case {
    QString text;
    bool caseSensitive;
    bool found;
  };
  const Case cases[] = {
      {"Plan", true, true}, {"plan", true, false}, {"plan", false, true}, {"SÜD", false, true},
      {"12", false, false},  // not a string element
      {"Ansi", true, false}, {"Ansi", false, false}, {"", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringInVariantArray(c.text, array, c.caseSensitive), c.found)
        << c.text.toStdString() << " " << c.caseSensitive;
  EXPECT_FALSE(StringInVariantArray("Plan", OleVariant(QString("Plan")), true));
  EXPECT_FALSE(StringInVariantArray("", VarArrayCreate({0, -1}, varVariant), false));
}

// The text is trimmed as a whole before it is cut, so a blank before the delimiter stays: "a ;b,c"
// gives "a " and leaves "b,c". Without a delimiter in the text the token is everything and the
// rest is empty. With no delimiters given, the token is empty and the trimmed text remains.
TEST(Tokens, GetNextTokenTakesThePartBeforeTheFirstDelimiter) {
  struct Case {
    QString text;
    QString delimiters;
    QString token;
    QString rest;
  };
  const Case cases[] = {
      {"  a,b ", ",", "a", "b"},
      {"a ;b,c", ",;", "a ", "b,c"},
      {"\t abc \n", ",", "abc", ""},
      {",x", ",", "", "x"},
      {"   ", ",", "", ""},
      {" a,b ", "", "", "a,b"},
  };
  for (const Case& c : cases) {
    QString text = c.text;
    EXPECT_EQ(GetNextToken(text, c.delimiters, false), c.token) << c.text.toStdString();
    EXPECT_EQ(text, c.rest) << c.text.toStdString();
    // With the last argument True the token is the same but the text keeps even its outer blanks.
    QString peeked = c.text;
    EXPECT_EQ(GetNextToken(peeked, c.delimiters, true), c.token);
    EXPECT_EQ(peeked, c.text);
  }
}

// Periods that only touch do not overlap: 1-3 and 3-5 give False. An end of 0 means no end, so 4-0
// meets 5-6 but not 1-2. For periods without length the order of arguments matters: 3-3 against
// 1-5 is False, yet 1-3 against 3-3 is True.
TEST(Periods, CheckPeriodOverlapping) {
  struct Case {
    double s1, e1, s2, e2;
    bool overlap;
  };
  const Case cases[] = {
      {1, 5, 3, 8, true},  {3, 8, 1, 5, true},   {1, 3, 3, 5, false}, {3, 5, 1, 3, false},
      {1, 2, 4, 0, false}, {5, 6, 4, 0, true},   {4, 0, 5, 6, true},  {1, 9, 2, 3, true},
      {3, 3, 1, 5, false},  // A without length, B with: never
      {3, 3, 3, 3, true},  {1, 3, 3, 3, true},   {1, 3, 4, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckPeriodOverlapping(c.s1, c.e1, c.s2, c.e2), c.overlap)
        << c.s1 << "-" << c.e1 << " " << c.s2 << "-" << c.e2;
}

// Returns 0 when the library is not loaded.
HMODULE LibraryModule() {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == "OVOrvane20") return module;
  return 0;
}

TEST(ModuleInformation, ReadsTheVersionStringsByPath) {
  const HMODULE library = LibraryModule();
  ASSERT_NE(library, 0u);
  EXPECT_EQ(GetModuleInfo(library, itFileDescription), "Fennmoor Quorvin component library");
  EXPECT_EQ(GetModuleInfo(library, itInternalName), "OVOrvane20");
  EXPECT_EQ(GetResourceModuleInfo(library, itInternalName), "OVOrvane20");
  // This program has no version block; an unknown handle has no file.
  EXPECT_EQ(GetModuleInfo(MainInstance(), itFileVersion), "");
  EXPECT_EQ(GetModuleInfo(0, itFileVersion), "");
  EXPECT_EQ(GetModuleBuildDate(MainInstance()), 0);
  EXPECT_EQ(GetResourceModuleBuildDate(0), 0);
}

TEST(ModuleInformation, TheBuildDateComesFromTheBuildNumber) {
  const HMODULE library = LibraryModule();
  const QString number = GetModuleInfo(library, itBuildNumber);
  ASSERT_GE(number.size(), 11);
  // The number holds a four-digit year, a three-digit day of the year, then hours and minutes. Day
  // 032 is 31 days after 1 January, hence the -1, and so means 1 February.
  const QDate day = QDate(number.left(4).toInt(), 1, 1).addDays(number.mid(4, 3).toInt() - 1);
  const QTime time(number.mid(7, 2).toInt(), number.mid(9, 2).toInt());
  // Date values count days, so the tolerance of 1e-9 is about 0.09 milliseconds.
  EXPECT_NEAR(GetModuleBuildDate(library), QtToDateTime(day, time), 1e-9);
  EXPECT_EQ(GetResourceModuleBuildDate(library), GetModuleBuildDate(library));
}

// A GUID needs both braces and hexadecimal digits only; the third text fails on its final "G".
TEST(SmallRoutines, GuidsCountersAndCompTexts) {
  EXPECT_TRUE(IsValidGUID("{23702BD8-938E-11D2-9BD8-00805F4955AC}"));
  for (const char* text : {"", "23702BD8-938E-11D2-9BD8-00805F4955AC", "{23702BD8-938E-11D2-9BD8-00805F4955AG}",
                           "{23702BD8-938E-11D2-9BD8-00805F4955AC"})
    EXPECT_FALSE(IsValidGUID(text)) << text;

  const int64_t before = RDTSC();
  EXPECT_GT(RDTSC(), before);

  UnderBothLocales([](bool german) {
    const QString sep = german ? "." : ",";
    EXPECT_EQ(CompToStr(0), "0");
    EXPECT_EQ(CompToStr(999), "999");
    EXPECT_EQ(CompToStr(1234567), "1" + sep + "234" + sep + "567");
    EXPECT_EQ(CompToStr(-1234), "-1" + sep + "234");
    // The smallest 64-bit value has no positive counterpart in the type, so turning the sign
    // before grouping the digits would overflow.
    EXPECT_EQ(CompToStr(INT64_MAX), QString("9,223,372,036,854,775,807").replace(",", sep));
    EXPECT_EQ(CompToStr(INT64_MIN), QString("-9,223,372,036,854,775,808").replace(",", sep));
  });
}

}  // namespace
