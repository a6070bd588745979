// The month-day selectors, shown offscreen and clicked on their cells.

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "grids/OVMultiDaysSelector_CMP.h"
#include "platform/vcl/Dialogs.h"

namespace {

QStringList Selected(const TOVMultiDaysSelector& s) {
  QStringList out;
  for (int32_t i = 0; i < s.SelectedDays()->Count(); ++i) out << s.SelectedDays()->Strings(i);
  return out;
}

// The cell whose text is the day, as (col, row); (-1, -1) when none.
std::pair<int, int> CellOf(const TOVMultiDaysSelector& s, int day) {
  // With day names shown, row 0 holds the names and is passed over, so the days are looked for
  // from row 1 on.
  for (int row = 0; row < s.RowCount(); ++row)
    for (int col = 0; col < 7; ++col)
      if (!(s.ShowDayNames() && row == 0) && s.GetCellText(col, row) == QString::number(day)) return {col, row};
  // A negative column means the day is not drawn; ClickDay refuses it, and the layout test uses it
  // to show that a month stops at its last day.
  return {-1, -1};
}

// Calls the handler itself with the pixel at the middle of the cell, so the control has to work
// out the cell from the position as it would for a real click.
void Click(TOVMultiDaysSelector& s, int col, int row, TShiftState shift = {}) {
  const TRect cell = s.CellRect(col, row);
  s.MouseDown(mbLeft, shift, cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
}
// The cell is looked up at each click because it depends on the month and on the row of names.
// When the day is not found, the assertion ends this helper only and the calling test goes on.
void ClickDay(TOVMultiDaysSelector& s, int day, TShiftState shift = {}) {
  const auto [col, row] = CellOf(s, day);
  ASSERT_GE(col, 0) << day;
  Click(s, col, row, shift);
}

class MultiDaysSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    selector.resize(210, 140);
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
  }
  TOVMultiDaysSelector selector{nullptr};
};

TEST_F(MultiDaysSelectorTest, MonthsLaidOutFromSunday) {
  // A new selector stands on the month of 30 December 1899, day zero of TDateTime.
  EXPECT_EQ(selector.Month(), 12);
  EXPECT_EQ(selector.Year(), 1899);
  struct Case {
    int year, month;
    bool names;
    std::pair<int, int> dayOne;
    int days;
  } cases[] = {
      {1899, 12, false, {5, 0}, 31},  // a Friday: the sixth column of the first row
      {1899, 12, true, {5, 1}, 31},
      {1900, 2, false, {4, 0}, 28},   // not a leap year
      {2000, 2, false, {2, 0}, 29},   // a leap year of 400
      {2024, 2, true, {4, 1}, 29},
      {2027, 5, false, {6, 0}, 31},   // begins on a Saturday: the last column
      {2026, 11, false, {0, 0}, 30},  // begins on a Sunday: the first column
  };
  for (const Case& c : cases) {
    selector.SetShowDayNames(c.names);
    selector.SetYear(c.year);
    selector.SetMonth(c.month);
    // Six rows of days are enough even for 31 days from column 6, which take 37 of the 42 cells.
    // The names add a row, which moves day one from row 0 to row 1.
    EXPECT_EQ(selector.RowCount(), c.names ? 7 : 6);
    EXPECT_EQ(CellOf(selector, 1), c.dayOne) << c.year << "-" << c.month;
    EXPECT_EQ(selector.DaysThisMonth(), c.days) << c.year << "-" << c.month;
    EXPECT_GE(CellOf(selector, c.days).first, 0);
    EXPECT_EQ(CellOf(selector, c.days + 1).first, -1);
  }
  selector.SetShowDayNames(true);
  EXPECT_EQ(selector.GetCellText(0, 0), FormatSettings().ShortDayNames[0]);
}

TEST_F(MultiDaysSelectorTest, ClicksAndCtrlClicks) {
  selector.SetShowDayNames(false);
  const TShiftState ctrl{ssCtrl};
  struct Step {
    int day;
    bool ctrl;
    QStringList after;
  } steps[] = {
      {10, false, {"10"}},
      {2, true, {"2", "10"}},
      {31, true, {"2", "10", "31"}},
      {10, true, {"2", "31"}},
      {31, false, {"31"}},  // a plain click on a selected day leaves it alone
      {31, true, {}},
  };
  // The steps build on each other: a plain click makes its day the whole selection, while Ctrl
  // adds or removes one day. Days sort as numbers, 2 before 10, where text order would reverse
  // them.
  for (const Step& s : steps) {
    ClickDay(selector, s.day, s.ctrl ? ctrl : TShiftState{});
    EXPECT_EQ(Selected(selector), s.after) << s.day << (s.ctrl ? " with Ctrl" : "");
  }
  // Empty cells and day names select nothing.
  ClickDay(selector, 5);
  Click(selector, 0, 0);  // before the first, a Friday
  // Day 5 is still selected, so a click beside the days does not clear the selection either.
  EXPECT_EQ(Selected(selector), QStringList{"5"});
  selector.SetShowDayNames(true);
  Click(selector, 3, 0);
  EXPECT_EQ(Selected(selector), QStringList{"5"});
}

TEST_F(MultiDaysSelectorTest, AGivenListIsUsedAndSorted) {
  TStringList days;
  for (const char* d : {"30", "4", "12"}) days.Add(QString::fromLatin1(d));
  selector.SetSelectedDays(&days);
  // The selector works on the caller's list itself, not on a copy: it is sorted in place, and the
  // Ctrl click below adds day 7 to it.
  EXPECT_EQ(selector.SelectedDays(), &days);
  EXPECT_EQ(Selected(selector), QStringList({"4", "12", "30"}));
  ClickDay(selector, 7, TShiftState{ssCtrl});
  EXPECT_EQ(days.Count(), 4);
}

TEST(EventTriggerMultiDaysSelectorTest, ToggleAndConfirmLateDays) {
  TOVEventTriggerMultiDaysSelector selector(nullptr);
  selector.SetShowDayNames(false);
  selector.resize(210, 120);
  selector.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
  std::vector<std::tuple<int, int, bool>> clicks;
  selector.OnCellClick = [&](TObject*, int col, int row, bool selected) { clicks.emplace_back(col, row, selected); };
  QStringList asked;
  int answer = mrOk;
  // The hook answers each dialog in the user's place. It reads answer by reference, so each step
  // below can set its own reply.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    asked << dialog.Text;
    return answer;
  });
  struct Step {
    int day;
    int answer;
    bool asks;
    bool selected;
    QStringList after;
  } steps[] = {
      {28, mrOk, false, true, {"28"}},
      {5, mrOk, false, true, {"5", "28"}},  // no Ctrl needed: each click toggles its day
      {30, mrCancel, true, false, {"5", "28"}},
      {31, mrOk, true, true, {"5", "28", "31"}},
      {29, mrOk, true, true, {"5", "28", "29", "31"}},
      {28, mrOk, false, false, {"5", "29", "31"}},
      {31, mrOk, false, false, {"5", "29"}},  // taking a day off asks nothing
  };
  for (const Step& s : steps) {
    asked.clear();
    clicks.clear();
    answer = s.answer;
    ClickDay(selector, s.day);
    EXPECT_EQ(Selected(selector), s.after) << s.day;
    ASSERT_EQ(asked.size(), s.asks ? 1 : 0) << s.day;
    if (s.asks) EXPECT_TRUE(asked[0].contains(QStringLiteral("less than %1 days").arg(s.day))) << asked[0].toStdString();
    // Each click is reported once, even when the dialog was cancelled. The flag is the day's state
    // afterwards, so cancelling 30 gives false just as taking off 28 does.
    ASSERT_EQ(clicks.size(), 1u);
    const auto [col, row] = CellOf(selector, s.day);
    EXPECT_EQ(clicks[0], std::make_tuple(col, row, s.selected));
  }
  // A click outside the days is reported, unselected.
  clicks.clear();
  Click(selector, 0, 0);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_tuple(0, 0, false));
  EXPECT_EQ(Selected(selector), QStringList({"5", "29"}));
}

}  // namespace
