/*
 * Checks a calendar grid control: how it divides its size, steps through months, turns mouse input
 * into a range of days, finds and stores periods and markers, and paints. The mouse tests press at
 * points the fixture gives for days of one March, then read two separate results, the selected
 * range and the current date. The storage tests use a bound calendar with three lists, each with
 * its own data source: the use flags decide what LoadCalendar reads, and SaveCalendar writes the
 * lists back. Painting is read from a grabbed image, which has to be taken again after a change.
 */
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QMenu>

#include "grids/OVCalendar_CMP.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "tests/grids/CalendarFixture.h"

namespace {

// The six gaps between seven cells come off first, then the header row's fixed 20; the rest is
// divided evenly. For 101 wide with line width 1, 101 - 6 = 95 and 95 / 7 = 13 with 4 over, so
// four columns get 14 and three get 13. For 33 high, 33 - 6 - 20 = 7, which six rows share as 2,
// 1, 1, 1, 1, 1. A height of 20 would leave -6, and the rows stop at 0.
TEST(OVCalendarSizing, ColumnsAndRowsShareTheControlLeftOversToTheFirst) {
  const struct {
    int width, height, lineWidth;
    std::vector<int> cols, rows;  // rows 0 to 6
  } cases[] = {
      {460, 300, 1, {65, 65, 65, 65, 65, 65, 64}, {20, 46, 46, 46, 46, 45, 45}},
      {460, 300, 2, {64, 64, 64, 64, 64, 64, 64}, {20, 45, 45, 45, 45, 44, 44}},
      {100, 26, 1, {14, 14, 14, 13, 13, 13, 13}, {20, 0, 0, 0, 0, 0, 0}},  // too low for the header
      {100, 20, 1, {14, 14, 14, 13, 13, 13, 13}, {20, 0, 0, 0, 0, 0, 0}},
      {101, 33, 1, {14, 14, 14, 14, 13, 13, 13}, {20, 2, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    TCalendarFixture f;
    f.calendar->SetGridLineWidth(c.lineWidth);
    f.calendar->SetBounds(0, 0, c.width, c.height);
    std::vector<int> cols, rows;
    for (int i = 0; i < 7; ++i) {
      cols.push_back(f.calendar->ColWidths(i));
      rows.push_back(f.calendar->RowHeights(i));
    }
    EXPECT_EQ(cols, c.cols) << c.width << " x " << c.height << " / " << c.lineWidth;
    EXPECT_EQ(rows, c.rows) << c.width << " x " << c.height << " / " << c.lineWidth;
  }
}

// A step into a shorter month cuts the day back to that month's last day: 31 January gives 29
// February in 2024 and 28 February in 2023.
TEST(OVCalendar, MonthAndYearStepsKeepTheDayInsideTheMonth) {
  enum Step { Next, Prev, NextYear, PrevYear, Month, Year };
  const struct {
    TDateTime from;
    Step step;
    int value;
    TDateTime to;
  } cases[] = {
      {EncodeDate(2024, 1, 31), Next, 0, EncodeDate(2024, 2, 29)},
      {EncodeDate(2023, 1, 31), Next, 0, EncodeDate(2023, 2, 28)},
      {EncodeDate(2024, 1, 15), Prev, 0, EncodeDate(2023, 12, 15)},
      {EncodeDate(2024, 3, 31), Prev, 0, EncodeDate(2024, 2, 29)},
      {EncodeDate(2023, 12, 31), Next, 0, EncodeDate(2024, 1, 31)},
      {EncodeDate(2024, 2, 29), Year, 2023, EncodeDate(2023, 2, 28)},
      {EncodeDate(2024, 2, 29), NextYear, 0, EncodeDate(2025, 2, 28)},
      {EncodeDate(2024, 2, 29), PrevYear, 0, EncodeDate(2023, 2, 28)},
      {EncodeDate(2024, 3, 31), Month, 4, EncodeDate(2024, 4, 30)},
      {EncodeDate(2024, 3, 31), Month, 2, EncodeDate(2024, 2, 29)},
  };
  TForm form(nullptr);
  auto* calendar = new TOVCalendar(&form, &form);
  for (const auto& c : cases) {
    calendar->SetCalendarDate(c.from);
    switch (c.step) {
      case Next: calendar->NextMonth(); break;
      case Prev: calendar->PrevMonth(); break;
      case NextYear: calendar->NextYear(); break;
      case PrevYear: calendar->PrevYear(); break;
      case Month: calendar->SetMonth(c.value); break;
      case Year: calendar->SetYear(c.value); break;
    }
    EXPECT_EQ(calendar->CalendarDate(), c.to) << c.from << " step " << c.step;
  }
  // These read what the last case left behind, 29 February 2024; a case appended to the table
  // changes the values to expect.
  EXPECT_EQ(calendar->GetMonth(), 2);
  EXPECT_EQ(calendar->GetYear(), 2024);
}

// The selection runs from a fixed anchor to a moving end and is reported in ascending order, while
// the current date follows the moving end. Click 8, shift-click 22, shift-click 3 gives 3 to 8
// with the date on 3, because the anchor stays at 8. A right click inside the range or a control
// click moves the date alone.
TEST(OVCalendar, TheMouseSelectsDays) {
  enum Kind { Click, ShiftClick, CtrlClick, Right, Drag, DayNames };
  struct Action {
    Kind kind;
    // A day of the month, except for DayNames, where it is a column index, and for Right, where 0
    // means the row of day names.
    int day;
    int to = 0;  // a drag's last day
  };
  const struct {
    const char* name;
    std::vector<Action> actions;
    int first, last, date, popups;
  } cases[] = {
      {"click", {{Click, 8}}, 8, 8, 8, 0},
      {"shift-click below the anchor", {{Click, 8}, {ShiftClick, 22}}, 8, 22, 22, 0},
      {"shift-click above the anchor", {{Click, 22}, {ShiftClick, 8}}, 8, 22, 8, 0},
      {"shift-click moves the end only", {{Click, 8}, {ShiftClick, 22}, {ShiftClick, 3}}, 3, 8, 3, 0},
      {"drag", {{Drag, 8, 16}}, 8, 16, 16, 0},
      {"drag back over the anchor", {{Drag, 16, 2}}, 2, 16, 2, 0},
      {"right click inside", {{Click, 8}, {ShiftClick, 22}, {Right, 15}}, 8, 22, 15, 1},
      {"right click outside", {{Click, 8}, {ShiftClick, 22}, {Right, 25}}, 25, 25, 25, 1},
      {"ctrl-click changes no selection", {{Click, 8}, {CtrlClick, 12}}, 8, 8, 12, 0},
      {"day names", {{Click, 8}, {DayNames, 3}}, 8, 8, 8, 0},
      {"right click on the day names", {{Click, 8}, {DayNames, 3}, {Right, 0}}, 8, 8, 8, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCalendarFixture f;
    TPopupMenu* menu = new TPopupMenu(&f.form);
    auto* item = new TMenuItem(&f.form);
    item->SetCaption("Add period");
    menu->Items()->Add(item);
    int popups = 0;
    menu->OnPopup = [&](TObject*) { ++popups; };
    f.calendar->SetPopupMenu(menu);
    EXPECT_EQ(f.Selection(), std::make_pair(TDateTime(0), TDateTime(0)));  // nothing selected yet
    for (const Action& a : c.actions) {
      switch (a.kind) {
        case Click: f.Click(a.day); break;
        case ShiftClick: f.Click(a.day, Qt::ShiftModifier); break;
        case CtrlClick: f.Click(a.day, Qt::ControlModifier); break;
        case Right:
          if (a.day) {
            f.Click(a.day, {}, Qt::RightButton);
          } else {
            QTest::mouseClick(f.View(), Qt::RightButton, {}, QPoint(10, 5));
          }
          break;
        case Drag: {
          QTest::mousePress(f.View(), Qt::LeftButton, {}, f.DayPoint(a.day));
          // Visits the days one by one in either direction, the last one included: a drag from 16
          // to 2 has step -1, starts moving at 15 and ends when d reaches 1.
          const int step = a.to > a.day ? 1 : -1;
          for (int d = a.day + step; d != a.to + step; d += step) QTest::mouseMove(f.View(), f.DayPoint(d));
          // The pointer then goes to a day that would show if the drag were still active: after 8
          // to 16 it goes to 2, which would give 2 to 8, and after 16 to 2 it goes to 3, which
          // would give 3 to 16.
          QTest::mouseRelease(f.View(), Qt::LeftButton, {}, f.DayPoint(a.to));
          // Moving after the release extends nothing.
          QTest::mouseMove(f.View(), f.DayPoint(a.to == 2 ? 3 : 2));
          break;
        }
        case DayNames: QTest::mouseClick(f.View(), Qt::LeftButton, {}, QPoint(10 + 41 * a.day, 5)); break;
      }
    }
    EXPECT_EQ(f.Selection(), std::make_pair(March(c.first), March(c.last)));
    EXPECT_EQ(f.calendar->CalendarDate(), March(c.date));
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(f.calendar->FocusedPeriod(), nullptr);
    if (menu->Menu()) menu->Menu()->close();
    EXPECT_TRUE(f.calendar->DateSelected(March(c.first)));
    EXPECT_FALSE(f.calendar->DateSelected(March(c.last) + 1));
  }
}

TEST(OVCalendar, ADoubleClickWithoutAFocusedPeriodFiresNothing) {
  TCalendarFixture f;
  int doubleClicks = 0;
  f.calendar->OnDblClick = [&](TObject*) { ++doubleClicks; };
  QTest::mouseDClick(f.View(), Qt::LeftButton, {}, f.DayPoint(9));
  EXPECT_EQ(doubleClicks, 0);
  f.calendar->ChildDblClick(f.calendar);  // a shape's double click goes on to the platform's
  EXPECT_EQ(doubleClicks, 1);
}

TEST(OVCalendar, ShapesMessagesCarryTheCoordinatesAndTheButton) {
  TCalendarFixture f;
  const QPoint at = f.DayPoint(9);
  // x goes into the upper 16 bits and y into the lower 16, so x = 100 and y = 50 travel as 100 *
  // 65536 + 50 = 6553650.
  f.calendar->WMPeriodMouseDown(uint32_t(at.x()) << 16 | uint32_t(at.y()), mbLeft);
  f.calendar->WMPeriodMouseUp(uint32_t(at.x()) << 16 | uint32_t(at.y()), mbLeft);
  EXPECT_EQ(f.Selection(), std::make_pair(March(9), March(9)));
  const QPoint other = f.DayPoint(20);
  // A right press outside the selection moves it without waiting for a release. The 20th also
  // becomes the anchor, which is why the shifted press on the 9th yields 9 to 20.
  f.calendar->WMPeriodMouseDown(uint32_t(other.x()) << 16 | uint32_t(other.y()), mbRight);
  EXPECT_EQ(f.Selection(), std::make_pair(March(20), March(20)));
  f.calendar->ChildMouseDown(nullptr, mbLeft, TShiftState{ssShift, ssLeft}, at.x(), at.y());
  f.calendar->ChildMouseUp(nullptr, mbLeft, TShiftState{ssLeft}, at.x(), at.y());
  EXPECT_EQ(f.Selection(), std::make_pair(March(9), March(20)));
}

TEST(OVCalendar, ColoursAndQueries) {
  TForm form(nullptr);
  auto* calendar = new TOVCalendar(&form, &form);
  EXPECT_EQ(calendar->PeriodColor(), TColor(0xFF0000));
  EXPECT_EQ(calendar->ExceptionPeriodColor(), TColor(0x00FF00));
  EXPECT_EQ(calendar->GetColor(2), 0);
  // An index outside the colour table reads as clWindowText, and writing to one, as with -1 below,
  // changes nothing.
  EXPECT_EQ(calendar->GetColor(4), clWindowText);
  calendar->SetColor(3, clRed);
  calendar->SetColor(-1, clRed);
  EXPECT_EQ(calendar->ExceptionNbUnitColor(), clRed);
  EXPECT_EQ(calendar->GetColor(-1), clWindowText);

  // A normal and an exception period at one instant: the exception is found.
  const TDateTime at = March(6) + 0.25;
  // Times are fractions of a day: the normal period runs from 06:00 to 12:00 on the 6th, the
  // exception from 06:00 to 08:24, and the later one starts at 06:00 on the 7th.
  TOVPeriod* normal = calendar->NormalPeriods()->AddPeriod(new TOVPeriod(at, at + 0.25))->Period();
  TOVPeriod* later = calendar->NormalPeriods()->AddPeriod(new TOVPeriod(at + 1, at + 1.25))->Period();
  TOVPeriod* exception =
      calendar->ExceptionPeriods()->AddPeriod(new TOVPeriod(at, at + 0.1, ovptException))->Period();
  EXPECT_EQ(calendar->GetPeriodByDate(at), exception);
  EXPECT_EQ(calendar->GetPeriodByDate(at + 1), later);
  EXPECT_EQ(calendar->GetPeriodByDate(at + 2), nullptr);
  std::vector<TOVPeriod*> found;
  // The range reaches past midnight of its last day, since the later period starts at 06:00 on the
  // 7th and is found. Exceptions come before normal periods in the result.
  calendar->GetPeriodsInDateRange(March(6), March(7), &found);
  EXPECT_EQ(found, (std::vector<TOVPeriod*>{exception, normal, later}));
  calendar->GetPeriodsInDateRange(March(6), March(7), nullptr);
  TOVNbUnitMarker* marker =
      calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(March(6) + 0.5, March(8), 3))->NbUnitMarker();
  // The marker starts at noon on the 6th but is found at midnight that day, so the start's time
  // does not count; its end date, the 8th, is already outside.
  EXPECT_EQ(calendar->GetNbUnitMarkerByDate(March(6)), marker);
  EXPECT_EQ(calendar->GetNbUnitMarkerByDate(March(8)), nullptr);
}

// The bound data offers two normal periods, one exception and one marker; a list whose flag is off
// stays empty.
TEST(OVCalendar, LoadsOnlyTheListsItUses) {
  const struct {
    bool periods, exceptions, markers;
    int normalCount, exceptionCount, markerCount;
  } cases[] = {
      {false, false, false, 0, 0, 0},
      {false, true, false, 0, 0, 0},  // exceptions only with the normal periods
      {true, false, false, 2, 0, 0},
      {true, true, false, 2, 1, 0},
      {false, false, true, 0, 0, 1},
  };
  for (const auto& c : cases) {
    TBoundCalendar b;
    b.calendar->SetUsePeriodList(c.periods);
    b.calendar->SetUseExceptionPeriodList(c.exceptions);
    b.calendar->SetUseNbUnitMarkerList(c.markers);
    b.calendar->LoadCalendar();
    EXPECT_EQ(b.calendar->NormalPeriods()->Count(), c.normalCount);
    EXPECT_EQ(b.calendar->ExceptionPeriods()->Count(), c.exceptionCount);
    EXPECT_EQ(b.calendar->NbUnitMarkers()->Count(), c.markerCount);
  }
}

TEST(OVCalendar, SavesTheThreeListsAndPassesTheirEventsOn) {
  TBoundCalendar b;
  b.calendar->SetUsePeriodList(true);
  b.calendar->SetUseExceptionPeriodList(true);
  b.calendar->SetUseNbUnitMarkerList(true);
  b.calendar->LoadCalendar();
  std::vector<QString> events;
  b.calendar->OnPeriodInsertion = [&](TObject* s, TDataSource* d, TOVPeriod*) {
    EXPECT_EQ(s, b.calendar);
    EXPECT_EQ(d, &b.normal.source);
    events.push_back("normal");
  };
  b.calendar->OnExceptionPeriodInsertion = [&](TObject*, TDataSource* d, TOVPeriod*) {
    EXPECT_EQ(d, &b.exceptions.source);
    events.push_back("exception");
  };
  b.calendar->OnMarkerInsertion = [&](TObject*, TDataSource* d, TOVNbUnitMarker*) {
    EXPECT_EQ(d, &b.markers.source);
    events.push_back("marker");
  };
  b.calendar->OnSaveProgress = [&](TObject*, int i) { events.push_back(QString::number(i)); };
  b.calendar->OnDeletePeriod = [&](TObject* s, TOVPeriod*, int id) {
    EXPECT_EQ(s, b.calendar);
    events.push_back("deleted " + QString::number(id));
  };
  b.calendar->NormalPeriods()->AddPeriod(new TOVPeriod(March(8) + 0.25, March(8) + 0.5));
  b.calendar->ExceptionPeriods()->AddPeriod(new TOVPeriod(March(8) + 0.3, March(8) + 0.4, ovptException));
  // Item 0 is the exception that was loaded, with id 3, and not the one just added. One row goes
  // and one comes, so the table ends with one row again.
  b.calendar->ExceptionPeriods()->DeletePeriod(b.calendar->ExceptionPeriods()->GetItems(0)->Period());
  b.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(March(1), March(2), 5));
  EXPECT_TRUE(b.calendar->SaveCalendar());
  // The deletion is logged ahead of the first progress report. Progress then counts down, and the
  // new normal period, added last, is inserted right after 2; the exception and the marker follow
  // once the count has reached 0.
  EXPECT_EQ(events, (std::vector<QString>{"deleted 3", "2", "normal", "1", "0", "exception", "marker"}));
  EXPECT_EQ(b.normal.Rows().size(), 3u);
  EXPECT_EQ(b.exceptions.Rows().size(), 1u);
  EXPECT_EQ(b.markers.Rows().size(), 2u);

  // A list that cannot be saved makes the whole save fail; the others are still saved.
  b.calendar->NormalPeriods()->AddPeriod(new TOVPeriod(March(9) + 0.25, March(9) + 0.5));
  b.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(March(3), March(4), 5));
  b.normal.refusePost = [] { return true; };
  EXPECT_FALSE(b.calendar->SaveCalendar());
  EXPECT_EQ(b.markers.messages.size(), 1);  // the dialog hook installed last answers
  EXPECT_EQ(b.normal.Rows().size(), 3u);
  EXPECT_EQ(b.markers.Rows().size(), 3u);
}

// Painting, read back from the grabbed control.
struct TPaintedCalendar : TCalendarFixture {
  QImage Grab() { return calendar->grab().toImage(); }
  // Pixels of a colour in the lower right part of a day's cell (clear of its number).
  int Count(const QImage& image, int day, TColor color) const {
    // The 1st of this month is a Wednesday, column 3, and row 0 holds the day names. The 9th is
    // therefore at column (9 + 2) % 7 = 4 and row (9 + 2) / 7 + 1 = 2.
    const TRect r = calendar->CellRect((day + 2) % 7, (day + 2) / 7 + 1);
    int n = 0;
    for (int y = r.Top + r.Height() / 2; y < r.Bottom - 1; ++y)
      for (int x = r.Left + r.Width() / 2; x < r.Right - 1; ++x) n += image.pixelColor(x, y) == ColorToQColor(color);
    return n;
  }
  // Dark pixels in the upper left part, where the day's number is.
  int NumberPixels(const QImage& image, int day) const {
    const TRect r = calendar->CellRect((day + 2) % 7, (day + 2) / 7 + 1);
    int n = 0;
    for (int y = r.Top; y < r.Top + r.Height() / 2; ++y)
      for (int x = r.Left; x < r.Left + r.Width() / 2; ++x) n += image.pixelColor(x, y).lightness() < 100;
    return n;
  }
  // The number of pixels Count looks at, so equality means the colour fills that part completely.
  // A cell 40 wide and 30 high gives (30 - 15 - 1) * (40 - 20 - 1) = 14 * 19 = 266. Both methods
  // have to change together.
  int Area(int day) const {
    const TRect r = calendar->CellRect((day + 2) % 7, (day + 2) / 7 + 1);
    return (r.Height() - r.Height() / 2 - 1) * (r.Width() - r.Width() / 2 - 1);
  }
};

TEST(OVCalendar, PaintsTheHeaderTheSelectionAndTheWeekEnds) {
  TPaintedCalendar f;
  f.Click(9);
  f.Click(11, Qt::ShiftModifier);  // Thursday to Saturday
  QImage image = f.Grab();
  // The day names on the button face.
  const TRect header = f.calendar->CellRect(1, 0);
  EXPECT_EQ(image.pixelColor(header.Right - 3, header.Bottom - 3), ColorToQColor(clBtnFace));
  EXPECT_EQ(f.Count(image, 9, clHighlight), f.Area(9));
  EXPECT_EQ(f.Count(image, 11, clHighlight), f.Area(11));
  EXPECT_EQ(f.Count(image, 8, clWindow), f.Area(8));
  EXPECT_EQ(f.Count(image, 12, clBtnFace), 0);  // a Sunday without the pattern

  f.calendar->SetWeekEndPattern(true);
  image = f.Grab();
  for (int day : {4, 5, 12, 18, 26}) {
    // Hatching shows both colours, so each must cover more than a tenth of the area; a plain fill
    // would leave one of them at 0.
    EXPECT_GT(f.Count(image, day, clBtnFace), f.Area(day) / 10) << day;
    EXPECT_GT(f.Count(image, day, clWindow), f.Area(day) / 10) << day;
  }
  EXPECT_EQ(f.Count(image, 11, clHighlight), 0);  // the hatching covers the selection
  EXPECT_GT(f.NumberPixels(image, 11), 0);        // and the number shows dark on it
  EXPECT_EQ(f.Count(image, 10, clHighlight), f.Area(10));
  EXPECT_EQ(f.Count(image, 8, clBtnFace), 0);  // a Wednesday
}

}  // namespace
