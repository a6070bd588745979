/*
 * Checks how dates are grouped by day, week, month, year and century, and how a group mode and a
 * horizon are chosen for a range of dates. Week groups depend on a first day of the week that is
 * read from the registry once and then kept until ResetOVStartOfWeek(). The fixture therefore
 * points the registry at a temporary directory and resets the kept day before and after each test.
 * A test that writes nothing sees the value as missing and gets Sunday.
 */
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <optional>

#include "foundation/OVDateGroup_UNT.h"
#include "platform/registry/Registry.h"

namespace {

// This key and the value name below must be the ones GOVStartOfWeek() reads, or each case would
// fall back to Sunday.
const QString kWeekKey = QStringLiteral("\\software\\temp");
const QString kWeekValue = QStringLiteral("{71458671-3CE7-11D2-9BC4-00805F4955AC}");

TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

// Registry hives of the test's own, holding the first day of the week as the
// shell writes it (nothing: the value is missing).
class DateGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // The directory is set before the test opens a registry, and the reset follows so that a day
    // kept from an earlier test is not used.
    qputenv("OV_REGISTRY_DIR", m_dir.path().toLocal8Bit());
    ResetOVStartOfWeek();
  }
  void TearDown() override {
    ResetOVStartOfWeek();
    qunsetenv("OV_REGISTRY_DIR");
  }

  // Writes or deletes the value and drops the kept day, so the next GOVStartOfWeek() reads what
  // was written here. Tests that must not reset write to the registry themselves.
  static void WriteFirstDayOfWeek(std::optional<QString> text) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kWeekKey, true));
    if (text)
      registry.WriteString(kWeekValue, *text);
    else
      registry.DeleteValue(kWeekValue);
    ResetOVStartOfWeek();
  }

 private:
  QTemporaryDir m_dir;
};

// The shell counts from 1 for Sunday, the start of week from 0, so "4" gives 3, Wednesday. Sunday
// the 7th is four days after a Wednesday, hence the group of the 3rd. Text that is no number from
// 1 to 7 gives Sunday. Group dates lose the 15:00 of the date.
TEST_F(DateGroupTest, TheWeekStartsOnTheDayTheShellWrote) {
  const TDateTime sunday = Day(2001, 1, 7) + 15.0 / 24;  // Sunday 15:00
  struct Case {
    std::optional<QString> text;
    int32_t start;
    TDateTime weekGroup;
  } cases[] = {
      {QStringLiteral("2"), 1, Day(2001, 1, 1)},  // Monday
      {QStringLiteral("1"), 0, Day(2001, 1, 7)},  // Sunday
      {QStringLiteral("7"), 6, Day(2001, 1, 6)},  // Saturday
      {QStringLiteral("4"), 3, Day(2001, 1, 3)},  // Wednesday
      {std::nullopt, 0, Day(2001, 1, 7)},         // missing: Sunday
      {QStringLiteral("Monday"), 0, Day(2001, 1, 7)},
      {QStringLiteral("0"), 0, Day(2001, 1, 7)},  // no day
      {QStringLiteral("8"), 0, Day(2001, 1, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or(QStringLiteral("(missing)")).toStdString());
    WriteFirstDayOfWeek(c.text);
    EXPECT_EQ(GOVStartOfWeek(), c.start);
    EXPECT_EQ(GetGroupDate(ovgrOneWeek, sunday), c.weekGroup);
    EXPECT_EQ(GetNextGroupDate(ovgrOneWeek, sunday), c.weekGroup + 7);
  }
  // The time of day stays with GetFirstDayOfWeek.
  WriteFirstDayOfWeek(QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(GetFirstDayOfWeek(sunday), Day(2001, 1, 1) + 15.0 / 24);
}

TEST_F(DateGroupTest, TheFirstDayOfTheWeekIsReadOnce) {
  WriteFirstDayOfWeek(QStringLiteral("2"));
  EXPECT_EQ(GOVStartOfWeek(), 1);
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kWeekKey, false));
    // Written without the helper, whose reset would hide that the old day is still kept.
    registry.WriteString(kWeekValue, QStringLiteral("3"));
  }
  EXPECT_EQ(GOVStartOfWeek(), 1);
  ResetOVStartOfWeek();
  EXPECT_EQ(GOVStartOfWeek(), 2);
  // A value of another type counts as no number.
  {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kWeekKey, false));
    registry.WriteInteger(kWeekValue, 2);
  }
  ResetOVStartOfWeek();
  // Read as a number the 2 would give 1, so 0 shows that the default was taken.
  EXPECT_EQ(GOVStartOfWeek(), 0);
}

// A century group carries the year that closes it: 1901 and 2000 both give 2000-01-01, while 2001
// gives 2100-01-01, so the group date can lie after the date. An unknown mode leaves the date and
// its time unchanged, and its next group is one day later.
TEST_F(DateGroupTest, GroupDates) {
  struct Case {
    TOVGroupMode mode;
    TDateTime date, group, next;
  } cases[] = {
      {ovgrOneDay, Day(2001, 1, 31) + 0.75, Day(2001, 1, 31), Day(2001, 2, 1)},
      {ovgrOneMonth, Day(2001, 1, 31), Day(2001, 1, 1), Day(2001, 2, 1)},
      {ovgrOneMonth, Day(2000, 2, 29) + 0.5, Day(2000, 2, 1), Day(2000, 3, 1)},
      {ovgrOneMonth, Day(2001, 12, 31), Day(2001, 12, 1), Day(2002, 1, 1)},
      {ovgrOneYear, Day(2001, 12, 31), Day(2001, 1, 1), Day(2002, 1, 1)},
      {ovgrOneYear, Day(2000, 12, 31), Day(2000, 1, 1), Day(2001, 1, 1)},  // a leap year
      {ovgrOneCentury, Day(2000, 6, 1), Day(2000, 1, 1), Day(2100, 1, 1)},
      {ovgrOneCentury, Day(2001, 6, 1), Day(2100, 1, 1), Day(2200, 1, 1)},
      {ovgrOneCentury, Day(1901, 1, 1), Day(2000, 1, 1), Day(2100, 1, 1)},
      {TOVGroupMode(7), Day(2001, 1, 31) + 0.75, Day(2001, 1, 31) + 0.75, Day(2001, 2, 1) + 0.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), c.date).toStdString());
    EXPECT_DOUBLE_EQ(GetGroupDate(c.mode, c.date), c.group) << int(c.mode);
    EXPECT_DOUBLE_EQ(GetNextGroupDate(c.mode, c.date), c.next) << int(c.mode);
  }
}

TEST_F(DateGroupTest, NextGroupNeitherStaysNorSkipsAGroup) {
  WriteFirstDayOfWeek(QStringLiteral("2"));
  // The century is not in the list because its group date is not the first day of its span, which
  // the checks below require.
  for (TOVGroupMode mode : {ovgrOneDay, ovgrOneWeek, ovgrOneMonth, ovgrOneYear}) {
    // The walk covers the leap day of 2000 and three changes of year.
    for (TDateTime date = Day(1999, 12, 1); date < Day(2002, 3, 1); date += 1) {
      const TDateTime next = GetNextGroupDate(mode, date);
      // Taken together: the next date lies ahead, is itself the start of a group, and the day
      // before it still belongs to the group of the date. So no group is repeated or left out.
      ASSERT_GT(next, date) << int(mode) << " " << date;
      ASSERT_EQ(GetGroupDate(mode, next), next) << int(mode) << " " << date;
      ASSERT_EQ(GetGroupDate(mode, next - 1), GetGroupDate(mode, date)) << int(mode) << " " << date;
    }
  }
}

// Each limit equals (horizon + 1) * increment from the group table: 15 * 1 = 15 days, 14 * 7 = 98,
// 13 * 30 = 390 and 201 * 365 = 73365. Whole days count, so 14.9 is still 14 and stays with day
// groups. A range that runs backwards gives day groups too.
TEST_F(DateGroupTest, BestGroupModeForARange) {
  const TDateTime start = Day(2001, 3, 10) + 0.5;
  const struct {
    double days;
    TOVGroupMode mode;
  } cases[] = {
      {0, ovgrOneDay},        {14, ovgrOneDay},      {14.9, ovgrOneDay},    {15, ovgrOneWeek},
      {97, ovgrOneWeek},      {98, ovgrOneMonth},    {389, ovgrOneMonth},   {390, ovgrOneYear},
      {73364, ovgrOneYear},   {73365, ovgrOneCentury}, {-30, ovgrOneDay},
  };
  for (const auto& c : cases) EXPECT_EQ(BestGroupMode(start, start + c.days), c.mode) << c.days;
}

// The result counts days with both ends included, or is 0 if the second date falls short of the
// mode's horizon. From the group start, January 1st to December 31st gives 365, and the second
// date itself must reach the last day. Otherwise the count runs from the last day of the first
// group to the last day of the second: January 31st to December 31st gives 335, even for December
// 5th.
TEST_F(DateGroupTest, HorizonsInDays) {
  const TDateTime d1 = Day(2001, 1, 15) + 0.25;
  const struct {
    TOVGroupMode mode;
    TDateTime first, second;
    bool fromGroupStart;
    int32_t days;
  } cases[] = {
      {ovgrOneDay, d1, d1 + 13, true, 14},
      {ovgrOneDay, d1, Day(2001, 1, 28), true, 14},  // 13 days after the first day
      {ovgrOneDay, d1, Day(2001, 1, 27) + 0.9, true, 0},
      {ovgrOneDay, d1, Day(2001, 1, 28) + 0.9, false, 14},  // the 15th (its group's last day) to the 28th
      {ovgrOneDay, d1, Day(2001, 1, 27) + 0.9, false, 0},
      {ovgrOneMonth, Day(2001, 1, 15), Day(2001, 12, 31), true, 365},
      {ovgrOneMonth, Day(2001, 1, 15), Day(2001, 12, 31), false, 335},
      {ovgrOneMonth, Day(2001, 1, 15), Day(2001, 12, 5), false, 335},  // the end of December's group counts
      {ovgrOneMonth, Day(2001, 1, 15), Day(2001, 11, 30), false, 0},
      {ovgrOneMonth, Day(2001, 1, 15), Day(2001, 12, 30), true, 0},
      {ovgrOneYear, Day(2001, 5, 5), Day(2200, 12, 31), true, int32_t(Day(2201, 1, 1) - Day(2001, 1, 1))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetGroupDateHorizon(c.mode, c.first, c.second, c.fromGroupStart), c.days)
        << int(c.mode) << " " << FormatDateTime(QStringLiteral("yyyy-mm-dd"), c.second).toStdString() << " "
        << c.fromGroupStart;
}

// Horizons count groups, increments are nominal days: a month counts as 30 and a year as 365.
// Changing either moves the limits that the range test expects. A mode outside the table gives
// empty text and zeros.
TEST_F(DateGroupTest, TheGroupTable) {
  const struct {
    TOVGroupMode mode;
    const char* name;
    int32_t horizon, pointSize;
    double increment;
    QString format;
  } cases[] = {
      {ovgrOneDay, "Day", 14, 4, 1, FormatSettings().ShortDateFormat},
      {ovgrOneWeek, "Week", 13, 5, 7, FormatSettings().ShortDateFormat},
      {ovgrOneMonth, "Month", 12, 6, 30, QStringLiteral("mmm yyyy")},
      {ovgrOneYear, "Year", 200, 7, 365, QStringLiteral("yyyy")},
      {ovgrOneCentury, "Century", 99, 8, 36500, QStringLiteral("yyyy")},
      {TOVGroupMode(5), "", 0, 0, 0, QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    EXPECT_EQ(GetGroupName(c.mode), QString::fromLatin1(c.name));
    EXPECT_EQ(GetGroupHorizon(c.mode), c.horizon);
    EXPECT_EQ(GetGroupPointSize(c.mode), c.pointSize);
    EXPECT_EQ(GetGroupIncrement(c.mode), c.increment);
    EXPECT_EQ(GetGroupDateFormat(c.mode), c.format);
  }
}

}  // namespace
