#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QToolTip>

#include "platform/vcl/AppObjects.h"
#include "tests/grids/CalendarFixture.h"

namespace {

TDateTime OnMarch(int day, int hour, int minute = 0) { return March(day) + EncodeTime(hour, minute, 0, 0); }

// 460 x 300 with a grid-line width of 1: columns of 65 pixels (the last 64)
// one pixel apart, the header 20 pixels, week rows of 46 and 45.
struct TShapeCalendar : TCalendarFixture {
  TShapeCalendar() {
    calendar->SetBounds(0, 0, 460, 300);
    calendar->SetUsePeriodList(true);
    calendar->SetUseExceptionPeriodList(true);
    calendar->SetUseNbUnitMarkerList(true);
  }
  TRect Cell(int day) const { return calendar->CellRect((day + 2) % 7, (day + 2) / 7 + 1); }
  TOVPeriodBookmark* AddNormal(TDateTime begin, TDateTime end) {
    return calendar->NormalPeriods()->AddPeriod(new TOVPeriod(begin, end));
  }
  TOVPeriodBookmark* AddException(TDateTime begin, TDateTime end) {
    return calendar->ExceptionPeriods()->AddPeriod(new TOVPeriod(begin, end, ovptException));
  }
  TOVPeriodShape* Normal(int i) const { return calendar->PeriodShapes().at(size_t(i)); }
  TOVPeriodShape* Exception(int i) const { return calendar->ExceptionPeriodShapes().at(size_t(i)); }
  TOVNbUnitMarkerShape* Marker(int i) const { return calendar->NbUnitMarkerShapes().at(size_t(i)); }
  // Where a shape's middle lies in the calendar.
  static QPoint Middle(const TControl* shape) {
    return {shape->Left() + shape->Width() / 2, shape->Top() + shape->Height() / 2};
  }
  static void Settle() { QCoreApplication::processEvents(); }
  // A user's double click: a click, then the double click's press and its release.
  static void DoubleClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
  }
};

TEST(OVCalendarShapes, PeriodGeometryAt460PixelsWide) {
  const struct {
    const char* name;
    TDateTime begin, end;
    bool startOnly;  // DisplayOnlyPeriodStartDate
    bool visible;
    int day;         // the cell of the head shape
    int leftOffset;  // from the cell's left edge
    int width;
    std::vector<int> continuations;  // their widths, each from the left edge of the next row
    int rightEdgeDay = 0;            // the last continuation ends at this day's right edge
  } cases[] = {
      // 22/24 of 65 is 59.6, a third of 65 is 21.7.
      {"night shift", OnMarch(8, 22), OnMarch(9, 6), false, true, 8, 59, 21, {}},
      // On Saturday (64 wide) it starts at 454: 6 pixels there, the rest on Sunday's row.
      {"night shift from the week's last day", OnMarch(11, 22), OnMarch(12, 6), false, true, 11, 58, 6, {15}},
      {"three weeks", March(8), March(29), false, true, 8, 0, 262, {460, 460, 183}},
      {"four weeks stop at the month's last day", March(15), EncodeDate(2000, 4, 12), false, true, 15, 0, 262,
       {460, 395}, 31},
      {"begun in the previous month", EncodeDate(2000, 2, 28) + 0.25, OnMarch(2, 12), false, true, 1, 0, 97, {}},
      // One minute: 4 pixels, moved back inside the cell.
      {"shorter than 4 pixels", OnMarch(8, 23, 59), March(9), false, true, 8, 61, 4, {}},
      {"start only", OnMarch(8, 8), OnMarch(8, 17), true, true, 8, 21, 4, {}},
      {"start only, begun in the previous month", EncodeDate(2000, 2, 28) + 0.25, OnMarch(2, 12), true, false, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TShapeCalendar f;
    f.calendar->SetDisplayOnlyPeriodStartDate(c.startOnly);
    f.AddNormal(c.begin, c.end);
    f.calendar->UpdateAll();
    ASSERT_EQ(f.calendar->PeriodShapes().size(), 1u);
    TOVPeriodShape* head = f.Normal(0);
    EXPECT_EQ(head->Visible(), c.visible);
    if (!c.visible) continue;
    const TRect cell = f.Cell(c.day);
    const int numberBottom = cell.Top + 12 + 2;
    const int top = numberBottom + (cell.Bottom - numberBottom) / 2;
    EXPECT_EQ(head->Left(), cell.Left + c.leftOffset);
    EXPECT_EQ(head->Width(), c.width);
    EXPECT_EQ(head->Top(), top);
    EXPECT_EQ(head->Height(), c.startOnly ? (cell.Bottom - top) / 2 : cell.Bottom - top);
    std::vector<int> widths;
    int expectedTop = top;
    for (TOVPeriodShape* next = head->Next(); next; next = next->Next()) {
      widths.push_back(next->Width());
      expectedTop += cell.Height() + 1;
      EXPECT_EQ(next->Left(), 0);
      EXPECT_EQ(next->Top(), expectedTop);
      EXPECT_EQ(next->Height(), head->Height());
      EXPECT_EQ(next->GetHead(), head);
      EXPECT_TRUE(next->Visible());
      if (!next->Next() && c.rightEdgeDay) EXPECT_EQ(next->Left() + next->Width(), f.Cell(c.rightEdgeDay).Right);
    }
    EXPECT_EQ(widths, c.continuations);
  }
}

TEST(OVCalendarShapes, AResizeMovesEveryHeadShapeAndMarker) {
  TShapeCalendar f;
  f.AddNormal(OnMarch(11, 21), OnMarch(12, 5));
  f.AddException(OnMarch(9, 12), OnMarch(9, 13));
  f.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(OnMarch(10, 12), March(20), 3));
  f.calendar->UpdateAll();
  EXPECT_EQ(f.Normal(0)->Left(), f.Cell(11).Left + 56);
  EXPECT_EQ(f.Normal(0)->Next()->Width(), 21 - 8);
  f.calendar->SetBounds(0, 0, 600, 300);  // columns of 85 (the first six) and 84
  EXPECT_EQ(f.Normal(0)->Left(), f.Cell(11).Left + 73);  // 21/24 of 84 is 73.5
  EXPECT_EQ(f.Normal(0)->Width(), 600 - f.Normal(0)->Left());
  EXPECT_EQ(f.Normal(0)->Next()->Width(), 28 - f.Normal(0)->Width());
  EXPECT_EQ(f.Exception(0)->Left(), f.Cell(9).Left + 42);
  EXPECT_EQ(f.Exception(0)->Width(), 4);  // 85/24 is 3.5: widened to 4
  ASSERT_EQ(f.calendar->NbUnitMarkerShapes().size(), 3u);
  EXPECT_EQ(f.Marker(1)->Left(), f.Cell(10).Left + 42);
  EXPECT_EQ(f.Marker(2)->Left(), f.Cell(20).Left);
}

TEST(OVCalendarShapes, ExceptionsHideOrRemoveTheNormalPeriodsTheyOverlap) {
  TShapeCalendar f;
  f.AddNormal(OnMarch(8, 8), OnMarch(8, 17));
  f.AddException(OnMarch(8, 8), OnMarch(8, 8));  // zero length at the normal period's begin
  f.AddNormal(OnMarch(9, 8), OnMarch(9, 17));
  TOVPeriodBookmark* afternoon = f.AddException(OnMarch(9, 13), OnMarch(9, 17));
  f.calendar->UpdateAll();
  ASSERT_EQ(f.calendar->PeriodShapes().size(), 2u);
  ASSERT_EQ(f.calendar->ExceptionPeriodShapes().size(), 2u);

  TOVPeriodShape* removed = f.Normal(0);
  EXPECT_TRUE(removed->Visible());
  EXPECT_EQ(removed->Pen().Style(), psDot);
  EXPECT_EQ(removed->Brush().Style(), bsBDiagonal);
  EXPECT_EQ(removed->Brush().Color(), f.calendar->PeriodColor());
  EXPECT_EQ(removed->Hint(), "Deleted for this resource.");
  EXPECT_FALSE(f.Exception(0)->Visible());  // a zero-length exception is not drawn

  TOVPeriodShape* hidden = f.Normal(1);
  EXPECT_FALSE(hidden->Visible());
  EXPECT_TRUE(f.Exception(1)->Visible());
  EXPECT_EQ(f.Exception(1)->Brush().Color(), f.calendar->ExceptionPeriodColor());
  EXPECT_EQ(f.Exception(1)->Brush().Style(), bsSolid);
  // Made zero-length, the exception leaves the normal period shown as removed.
  afternoon->Period()->SetEndDate(OnMarch(9, 13));
  EXPECT_TRUE(hidden->Visible());
  EXPECT_FALSE(f.Exception(1)->Visible());
  EXPECT_EQ(hidden->Pen().Style(), psDot);
  EXPECT_EQ(hidden->Hint(), "Deleted for this resource.");
}

TEST(OVCalendarShapes, PeriodHintsFollowTheDurationUnitAndPrecision) {
  TShapeCalendar f;
  f.AddNormal(OnMarch(8, 8), OnMarch(8, 17));
  f.AddException(OnMarch(9, 13), OnMarch(9, 14, 30));
  f.calendar->UpdateAll();
  const QString eight = TimeToStr(OnMarch(8, 8));
  const QString one = TimeToStr(OnMarch(9, 13));
  EXPECT_EQ(f.Normal(0)->Hint(), "Time: " + eight + " Duration: 9 h (Default)");
  EXPECT_EQ(f.Exception(0)->Hint(), "Time: " + one + " Duration: 2 h (Exception)");  // Auto: 1.5 h shown whole
  f.calendar->SetDurUnit(ovduMin);
  EXPECT_EQ(f.Normal(0)->Hint(), "Time: " + eight + " Duration: 540 min (Default)");
  f.calendar->SetDurUnit(ovduHour);
  f.calendar->SetPrecision(2);
  EXPECT_EQ(f.Exception(0)->Hint(), "Time: " + one + " Duration: 1.50 h (Exception)");
}

TEST(OVCalendarShapes, UnitMarkersAndTheDefaultStretchesBetweenThem) {
  TShapeCalendar f;
  f.calendar->SetShowHint(true);
  f.calendar->SetDefaultNbUnits(2);
  TOVNbUnitMarker* marker = new TOVNbUnitMarker(March(10), March(20), 5);
  f.calendar->NbUnitMarkers()->AddNbUnitMarker(marker);
  f.calendar->UpdateAll();
  ASSERT_EQ(f.calendar->NbUnitMarkerShapes().size(), 3u);
  const struct {
    TOVNbUnitMarkerType type;
    int day;
  } expected[] = {{ovmtDefault, 1}, {ovmtException, 10}, {ovmtDefault, 20}};
  for (int i = 0; i < 3; ++i) {
    TOVNbUnitMarkerShape* shape = f.Marker(i);
    EXPECT_EQ(shape->MarkerType(), expected[i].type) << i;
    const TRect cell = f.Cell(expected[i].day);
    const int height = ((cell.Bottom - cell.Top - 14) / 2) * 3 / 4;
    EXPECT_EQ(shape->Left(), cell.Left) << i;
    EXPECT_EQ(shape->Top(), cell.Top + 14) << i;
    EXPECT_EQ(shape->Height(), height) << i;
    EXPECT_EQ(shape->Width(), height / 2 + 1) << i;
    EXPECT_EQ(shape->Brush().Color(), f.calendar->GetColor(i == 1 ? 3 : 2)) << i;
  }
  EXPECT_EQ(f.Marker(2)->NbUnitMarkerBookmark()->NbUnitMarker()->EndDate(), EncodeDate(2000, 4, 1));
  EXPECT_EQ(f.Marker(0)->Hint(), "2 Units (Default)|2 Units (Default)");
  f.calendar->SetDefaultNbUnits(4);
  EXPECT_EQ(f.Marker(0)->Hint(), "4 Units (Default)|4 Units (Default)");
  EXPECT_EQ(f.Marker(2)->Hint(), "4 Units (Default)|4 Units (Default)");

  // The tool tip on three lines; the long hint, on the application's status, one line.
  const QString shortHint = "From: " + SysDateToStr(March(10)) + "\nTo: " + SysDateToStr(March(20)) +
                            "\n5 Units (Exception)";
  TOVNbUnitMarkerShape* exception = f.Marker(1);
  EXPECT_EQ(exception->Hint(), shortHint + "|" + QString(shortHint).replace('\n', ' '));
  const QPoint inside(exception->Width() / 2, exception->Height() / 2);
  QHelpEvent help(QEvent::ToolTip, inside, exception->mapToGlobal(inside));
  QCoreApplication::sendEvent(exception, &help);
  EXPECT_EQ(QToolTip::text(), shortHint);
  EXPECT_EQ(QToolTip::text().split('\n').size(), 3);
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(exception, &enter);
  EXPECT_EQ(Application().Hint(), QString(shortHint).replace('\n', ' '));
  QToolTip::hideText();

  // A change of a shown marker rebuilds them and tells the owner.
  int changes = 0;
  f.calendar->OnChange = [&](TObject*) { ++changes; };
  marker->SetNbUnits(6);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(f.Marker(1)->Hint().startsWith("From: "));
  EXPECT_TRUE(f.Marker(1)->Hint().contains("\n6 Units (Exception)|"));
}

TEST(OVCalendarShapes, AMarkerForEverBegunEarlierShowsOnceOnDayOne) {
  TShapeCalendar f;
  f.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(EncodeDate(2000, 1, 12), 0, 3));
  f.calendar->UpdateAll();
  ASSERT_EQ(f.calendar->NbUnitMarkerShapes().size(), 1u);
  TOVNbUnitMarkerShape* shape = f.Marker(0);
  EXPECT_EQ(shape->MarkerType(), ovmtContinued);
  EXPECT_EQ(shape->Left(), f.Cell(1).Left);
  EXPECT_EQ(shape->Hint(), "From: " + SysDateToStr(EncodeDate(2000, 1, 12)) +
                               "\nForever\n3 Units (Continued from exception.)|From: " +
                               SysDateToStr(EncodeDate(2000, 1, 12)) + " Forever 3 Units (Continued from exception.)");
}

TEST(OVCalendarShapes, ThePressFocusesAPeriodThroughItsShape) {
  TShapeCalendar f;
  f.AddNormal(OnMarch(8, 8), OnMarch(8, 17));
  f.AddNormal(OnMarch(11, 22), OnMarch(12, 6));
  f.calendar->UpdateAll();
  TOVPeriodShape* day = f.Normal(0);
  QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(3, 3));
  f.Settle();  // the shape posts its press to the calendar
  EXPECT_EQ(f.calendar->FocusedPeriod(), day);
  EXPECT_EQ(day->Brush().Color(), clHighlight);
  EXPECT_EQ(f.Selection(), std::make_pair(March(8), March(8)));

  // The focused period leaves the selected day unhighlighted; the focus rectangle stays.
  const TRect cell = f.Cell(8);
  QImage image = f.calendar->grab().toImage();
  EXPECT_EQ(image.pixelColor(cell.Right - 4, cell.Top + 4), ColorToQColor(clWindow));
  int dotted = 0;
  for (int x = cell.Left; x < cell.Right; ++x) dotted += image.pixelColor(x, cell.Top) == ColorToQColor(clWindowText);
  EXPECT_GT(dotted, cell.Width() / 4);

  // A continuation takes the focus itself; the first shape gets its brush back.
  TOVPeriodShape* rest = f.Normal(1)->Next();
  ASSERT_NE(rest, nullptr);
  QTest::mouseClick(rest, Qt::LeftButton, {}, QPoint(2, 2));
  f.Settle();
  EXPECT_EQ(f.calendar->FocusedPeriod(), rest);
  EXPECT_EQ(day->Brush().Color(), f.calendar->PeriodColor());
  EXPECT_EQ(f.Selection(), std::make_pair(March(12), March(12)));

  // A press on an empty day clears it, and the day is highlighted again.
  f.Click(20);
  EXPECT_EQ(f.calendar->FocusedPeriod(), nullptr);
  image = f.calendar->grab().toImage();
  EXPECT_EQ(image.pixelColor(f.Cell(20).Right - 4, f.Cell(20).Top + 4), ColorToQColor(clHighlight));
}

TEST(OVCalendarShapes, DoubleClicksReportTheRightPeriodOrMarker) {
  TShapeCalendar f;
  f.AddNormal(OnMarch(8, 8), OnMarch(8, 17));
  TOVPeriod* exception = f.AddException(OnMarch(8, 8), OnMarch(8, 8))->Period();  // shows the normal period removed
  f.AddNormal(OnMarch(9, 8), OnMarch(9, 17));
  f.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(EncodeDate(2000, 2, 20), March(5), 3));
  f.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(March(10), March(20), 4));
  f.calendar->UpdateAll();
  std::vector<TOVPeriod*> periods;
  std::vector<TOVNbUnitMarker*> markers;
  int doubleClicks = 0;
  f.calendar->OnPeriodDblClick = [&](TObject*, TOVPeriod* p) { periods.push_back(p); };
  f.calendar->OnNbUnitMarkerDblClick = [&](TObject*, TOVNbUnitMarker* m) { markers.push_back(m); };
  f.calendar->OnDblClick = [&](TObject*) { ++doubleClicks; };

  f.DoubleClick(f.View(), f.DayPoint(22));  // an empty day
  f.Settle();
  EXPECT_TRUE(periods.empty());
  EXPECT_EQ(doubleClicks, 0);

  f.DoubleClick(f.Normal(1), QPoint(3, 3));
  f.Settle();
  ASSERT_EQ(periods.size(), 1u);
  EXPECT_EQ(periods[0], f.calendar->NormalPeriods()->GetItems(1)->Period());
  EXPECT_TRUE(f.Normal(1)->Spared());

  // The normal period beginning with the exception reports the exception.
  f.DoubleClick(f.Normal(0), QPoint(3, 3));
  f.Settle();
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_EQ(periods[1], exception);

  // Markers: one continued from February fires nothing; one of March does.
  ASSERT_EQ(f.calendar->NbUnitMarkerShapes().size(), 4u);  // continued, default, exception, default
  EXPECT_EQ(f.Marker(0)->MarkerType(), ovmtContinued);
  EXPECT_EQ(doubleClicks, 2);
  f.DoubleClick(f.Marker(0), QPoint(1, 1));
  EXPECT_TRUE(markers.empty());
  EXPECT_EQ(doubleClicks, 3);
  EXPECT_EQ(periods.size(), 2u);
  ASSERT_EQ(f.Marker(2)->MarkerType(), ovmtException);
  TOVNbUnitMarkerShape* march = f.Marker(2);
  // The owner's handler may rebuild the shapes while the shape's own event runs.
  f.calendar->OnNbUnitMarkerDblClick = [&](TObject*, TOVNbUnitMarker* m) {
    markers.push_back(m);
    f.calendar->UpdateAll();
  };
  f.DoubleClick(march, QPoint(1, 1));
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->NbUnits(), 4);
  EXPECT_FALSE(march->Visible());  // spared, out of the list
  EXPECT_EQ(f.calendar->NbUnitMarkerShapes().size(), 4u);
  f.Settle();
  EXPECT_EQ(doubleClicks, 4);  // every shape's double click goes on to the control's
}

TEST(OVCalendarShapes, MonthStepsRebuildAndTheDestructorFreesEverything) {
  TShapeCalendar f;
  for (int day = 1; day <= 31; ++day) f.AddNormal(OnMarch(day, 22), OnMarch(day, 22) + 1.0 / 3);
  f.calendar->NbUnitMarkers()->AddNbUnitMarker(new TOVNbUnitMarker(March(10), EncodeDate(2000, 4, 10), 3));
  f.calendar->UpdateAll();
  EXPECT_EQ(f.calendar->PeriodShapes().size(), 31u);
  f.calendar->SetFocusedPeriod(f.Normal(3));
  f.calendar->NextMonth();
  EXPECT_EQ(f.calendar->PeriodShapes().size(), 1u);  // 31 March's night shift, from 1 April's left edge
  EXPECT_EQ(f.Normal(0)->Left(), f.calendar->CellRect(6, 1).Left);
  ASSERT_EQ(f.calendar->NbUnitMarkerShapes().size(), 2u);
  EXPECT_EQ(f.Marker(0)->MarkerType(), ovmtContinued);
  EXPECT_NE(f.calendar->FocusedPeriod(), nullptr);  // spared, hidden
  EXPECT_FALSE(f.calendar->FocusedPeriod()->Visible());
  f.calendar->PrevMonth();
  EXPECT_EQ(f.calendar->PeriodShapes().size(), 31u);
  // The form frees the calendar with its shapes, spared ones included (checked by the sanitizer build).
}

}  // namespace
