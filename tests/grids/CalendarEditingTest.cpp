/*
 * Drives a calendar that is bound to datasets through its editing operations: adding, deleting,
 * hiding by exception, moving, copying and pasting periods and markers. Tests seed the lists, save
 * and load them so that the calendar works on stored records, select days with simulated mouse
 * presses, then run an operation. What it did is checked twice, in the shapes on screen and in the
 * dataset rows after SaveCalendar. Edits stay pending until they are saved, which is why the rows
 * are read only after that call.
 */
#include <gtest/gtest.h>

#include <map>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "tests/grids/CalendarFixture.h"

namespace {

// The division has to be in floating point; between integers, hours 0 to 23 would all come out as
// 0.
TDateTime At(TDateTime day, int hour) { return day + hour / 24.0; }
TDateTime April(int day) { return EncodeDate(2000, 4, day); }

// A shown calendar bound to empty datasets, every list in use.
struct TEditedCalendar : TBoundCalendar {
  TEditedCalendar() : TBoundCalendar(false) {
    calendar->SetStartOfWeek(0);
    // Font and bounds are fixed, so the day cells have the same size on each run and the offsets
    // used by Press stay valid.
    QFont font = calendar->font();
    font.setPixelSize(12);
    calendar->setFont(font);
    calendar->SetCalendarDate(March(15));
    form.SetBounds(0, 0, 500, 340);
    form.show();
    calendar->SetBounds(0, 0, 460, 300);
    calendar->SetUsePeriodList(true);
    calendar->SetUseExceptionPeriodList(true);
    calendar->SetUseNbUnitMarkerList(true);
    // Keeps the begin of each inserted period in the order of the events. The paste test uses it
    // to see what was written first.
    calendar->OnPeriodInsertion = [this](TObject*, TDataSource*, TOVPeriod* p) { inserted.push_back(p->BeginDate()); };
  }
  // Records written through the lists and read back, as a form loads them.
  void Seed(const std::vector<std::pair<TDateTime, TDateTime>>& periods,
            const std::vector<std::pair<TDateTime, TDateTime>>& exceptionPeriods = {}) {
    // A period that is accepted belongs to the list from then on, so it is created here and not
    // deleted here.
    for (const auto& [b, e] : periods) calendar->NormalPeriods()->AddPeriod(new TOVPeriod(b, e));
    for (const auto& [b, e] : exceptionPeriods)
      calendar->ExceptionPeriods()->AddPeriod(new TOVPeriod(b, e, ovptException));
    ASSERT_TRUE(calendar->SaveCalendar());
    // Read in order of their start, as the applets' datasets are.
    for (TPeriodDataset* d : {&normal, &exceptions, &markers}) d->dataSet.SetSortedField("startDate");
    calendar->LoadCalendar();
    // Saving the seed may have raised insertion events; clearing leaves a test with only its own.
    inserted.clear();
  }
  // A press on a day's number, where no shape lies, in the day's month.
  void Press(TDateTime date, TShiftState shift) {
    uint16_t y, m, d;
    DecodeDate(date, y, m, d);
    // GetDayCell takes just a day number, so the right month must be on show first. The year is
    // not looked at: dates have to lie in the year shown.
    if (calendar->GetMonth() != m) calendar->SetMonth(m);
    int col, row;
    ASSERT_TRUE(calendar->GetDayCell(col, row, d));
    const TRect r = calendar->CellRect(col, row);
    calendar->ChildMouseDown(nullptr, mbLeft, shift, r.Left + 30, r.Top + 3);
    calendar->ChildMouseUp(nullptr, mbLeft, shift, r.Left + 30, r.Top + 3);
  }
  // A plain press sets the first day and a press with Shift extends to the last. The two may lie
  // in different months, as Press turns the calendar between them.
  void Select(TDateTime first, TDateTime last) {
    Press(first, {ssLeft});
    Press(last, {ssShift, ssLeft});
    ASSERT_EQ(calendar->GetStartDateSelection(), first);
    ASSERT_EQ(calendar->GetEndDateSelection(), last);
  }
  TOVPeriodShape* ShapeOf(const std::vector<TOVPeriodShape*>& shapes, TDateTime begin) const {
    // Begins are compared exactly, so the caller has to reckon the time just as the seed did, with
    // At. Without a match the result is null.
    for (TOVPeriodShape* s : shapes)
      if (s->PeriodBookmark()->Period()->BeginDate() == begin) return s;
    return nullptr;
  }
  // The saved periods as day -> the hours they begin at, in order.
  static std::map<TDateTime, std::vector<int>> ByDay(TPeriodDataset& d) {
    std::map<TDateTime, std::vector<int>> days;
    // An hour stored as a fraction, such as 13 / 24, may come back slightly under 13 when
    // multiplied, so it is rounded and not cut. A day without periods gets no entry in the map.
    for (const auto& row : d.Rows()) days[std::floor(row[0])].push_back(int(std::lround((row[0] - std::floor(row[0])) * 24)));
    for (auto& [day, hours] : days) std::sort(hours.begin(), hours.end());
    return days;
  }
  std::vector<TDateTime> inserted;
};

// The allowed range runs from 2 January 1970 to 17 January 2038 at 00:00, both included; one day
// before or one second after is refused. Each shape count includes the period of 8 March that is
// put straight into the list, which proves the rebuild even when the add is refused.
TEST(OVCalendarEditing, AddPeriodKeepsToTheDateRangeAndRebuildsTheShapesEither) {
  // The same text is used for a date out of range, although it speaks only of overlapping periods.
  const QString refused = GetResMsg(14631);
  EXPECT_EQ(refused, "Cannot add a period to a day that already contains one, or have it overlap with another period.");
  const struct {
    const char* name;
    TDateTime begin, end;
    TOVPeriodType type;
    bool added;
    size_t normalShapes, exceptionShapes;  // March's
  } cases[] = {
      {"1 January 1970", At(EncodeDate(1970, 1, 1), 8), At(EncodeDate(1970, 1, 1), 17), ovptNormal, false, 1, 0},
      {"2 January 1970 to 17 January 2038", EncodeDate(1970, 1, 2), EncodeDate(2038, 1, 17), ovptNormal, true, 2, 0},
      {"a second after 17 January 2038", EncodeDate(2038, 1, 16), EncodeDate(2038, 1, 17) + 1.0 / 86400, ovptNormal,
       false, 1, 0},
      {"an exception period", At(March(9), 8), At(March(9), 9), ovptException, true, 1, 1},
      {"an exception period before 1970", EncodeDate(1969, 12, 31), EncodeDate(1970, 1, 3), ovptException, false, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditedCalendar f;
    int changes = 0;
    f.calendar->OnChange = [&](TObject*) { ++changes; };
    // Added behind the calendar's back: only a rebuild shows it.
    f.calendar->NormalPeriods()->AddPeriod(new TOVPeriod(At(March(8), 8), At(March(8), 12)));
    ASSERT_TRUE(f.calendar->PeriodShapes().empty());
    // Ownership passes to the calendar only when the period is accepted. A refused one stays with
    // this pointer and is freed here, hence release in one branch and get in the other.
    auto period = std::make_unique<TOVPeriod>(c.begin, c.end, c.type);
    if (c.added) {
      f.calendar->AddPeriod(period.release());
    } else {
      try {
        f.calendar->AddPeriod(period.get());
        ADD_FAILURE() << "no error";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), refused);
      }
    }
    EXPECT_EQ(f.calendar->PeriodShapes().size(), c.normalShapes);
    EXPECT_EQ(f.calendar->ExceptionPeriodShapes().size(), c.exceptionShapes);
    // A refused period reports a change just as an accepted one does.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(f.calendar->SaveCalendar());
    TPeriodDataset& d = c.type == ovptNormal ? f.normal : f.exceptions;
    const auto rows = d.Rows();
    const bool found = std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r[0] == c.begin && r[1] == c.end; });
    EXPECT_EQ(found, c.added);
  }
}

// A focused period of the matching kind is deleted alone. With the other kind in focus the two
// commands differ: DeletePeriod does nothing, while DeleteExceptionPeriod falls back to the
// selected days.
TEST(OVCalendarEditing, DeletesTheFocusedPeriodOrThoseOfTheSelectedDays) {
  enum Focus { None, OnNormal, OnException };
  const struct {
    const char* name;
    bool exceptionDelete;  // DeleteExceptionPeriod, else DeletePeriod
    Focus focus;
    int normalsLeft, exceptionsLeft;
    std::vector<TDateTime> deleted;  // the begins reported, in order
  } cases[] = {
      {"the focused normal period", false, OnNormal, 2, 2, {At(March(8), 13)}},
      {"a focused exception period deletes nothing", false, OnException, 3, 2, {}},
      {"the selected days' normal periods", false, None, 1, 2, {At(March(8), 8), At(March(8), 13)}},
      {"the focused exception period", true, OnException, 3, 1, {At(March(8), 10)}},
      {"a focused normal period: the selected days' exceptions", true, OnNormal, 3, 1, {At(March(8), 10)}},
      {"the selected days' exception periods", true, None, 3, 1, {At(March(8), 10)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditedCalendar f;
    f.Seed({{At(March(8), 8), At(March(8), 12)}, {At(March(8), 13), At(March(8), 17)}, {At(March(9), 8), At(March(9), 12)}},
           {{At(March(8), 10), At(March(8), 11)}, {At(March(9), 14), At(March(9), 15)}});
    std::vector<TDateTime> deleted;
    f.calendar->OnDeletePeriod = [&](TObject*, TOVPeriod* p, int id) {
      EXPECT_GT(id, 0);  // a saved record's
      deleted.push_back(p->BeginDate());
    };
    // The day is selected in each case, so a command that wrongly went on to the selection would
    // remove more than expected. For the focused period of 13:00, the one of 8:00 must survive.
    f.Select(March(8), March(8));
    if (c.focus == OnNormal) f.calendar->SetFocusedPeriod(f.ShapeOf(f.calendar->PeriodShapes(), At(March(8), 13)));
    if (c.focus == OnException)
      f.calendar->SetFocusedPeriod(f.ShapeOf(f.calendar->ExceptionPeriodShapes(), At(March(8), 10)));
    if (c.exceptionDelete) f.calendar->DeleteExceptionPeriod();
    else f.calendar->DeletePeriod();
    // Sorted because the order in which the deletions are reported is not part of what is checked.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, c.deleted);
    ASSERT_TRUE(f.calendar->SaveCalendar());
    EXPECT_EQ(f.normal.Rows().size(), size_t(c.normalsLeft));
    EXPECT_EQ(f.exceptions.Rows().size(), size_t(c.exceptionsLeft));
    // The shapes show what is left.
    EXPECT_EQ(f.calendar->PeriodShapes().size(), size_t(c.normalsLeft));
    EXPECT_EQ(f.calendar->ExceptionPeriodShapes().size(), size_t(c.exceptionsLeft));
  }
}

// Hiding a period leaves its record alone and adds an exception of zero length at the same begin.
// Seven days of two periods give 14 exceptions, while all 15 normal periods stay stored.
TEST(OVCalendarEditing, DeletePeriodByExceptionOverAWeekAndRevertingOne) {
  TEditedCalendar f;
  std::vector<std::pair<TDateTime, TDateTime>> week;
  for (int day = 5; day <= 11; ++day) {
    week.push_back({At(March(day), 8), At(March(day), 12)});
    week.push_back({At(March(day), 13), At(March(day), 17)});
  }
  week.push_back({At(March(12), 8), At(March(12), 12)});  // outside the selection
  f.Seed(week);
  f.Select(March(5), March(11));
  f.calendar->DeletePeriodByException();
  ASSERT_TRUE(f.calendar->SaveCalendar());
  const auto exceptions = f.exceptions.Rows();
  ASSERT_EQ(exceptions.size(), 14u);
  for (const auto& row : exceptions) EXPECT_EQ(row[0], row[1]);  // zero length
  std::vector<TDateTime> begins;
  for (const auto& row : exceptions) begins.push_back(row[0]);
  std::sort(begins.begin(), begins.end());
  // The seed was built in date order, so the sorted begins match it one for one. Its last entry,
  // 12 March, lies outside the selection and is not among them.
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(begins[i], week[i].first) << i;
  EXPECT_EQ(f.normal.Rows().size(), 15u);  // the normal periods stay
  for (TOVPeriodShape* shape : f.calendar->PeriodShapes()) {
    const bool inWeek = shape->PeriodBookmark()->Period()->BeginDate() < March(12);
    // Hidden is a display type and not a lack of visibility: the shape is still drawn, with a
    // dotted pen.
    EXPECT_EQ(shape->PeriodBookmark()->DisplayType(), inWeek ? ovdtHidden : ovdtVisible);
    EXPECT_EQ(shape->Pen().Style(), inWeek ? psDot : psSolid);
    EXPECT_TRUE(shape->Visible());
  }

  // The one of Monday morning goes back.
  f.calendar->RevertToOriginalPeriod(At(March(6), 8));
  f.calendar->RevertToOriginalPeriod(At(March(6), 9));  // none begins there: nothing
  ASSERT_TRUE(f.calendar->SaveCalendar());
  // Reverting removes one exception of the 14 and touches only the period beginning at that very
  // time; the one of Monday afternoon stays dotted.
  EXPECT_EQ(f.exceptions.Rows().size(), 13u);
  EXPECT_EQ(f.ShapeOf(f.calendar->PeriodShapes(), At(March(6), 8))->Pen().Style(), psSolid);
  EXPECT_EQ(f.ShapeOf(f.calendar->PeriodShapes(), At(March(6), 13))->Pen().Style(), psDot);

  // A focused normal period alone; a focused exception period nothing.
  f.calendar->SetFocusedPeriod(f.ShapeOf(f.calendar->PeriodShapes(), At(March(12), 8)));
  f.calendar->DeletePeriodByException();
  f.calendar->SetFocusedPeriod(f.calendar->ExceptionPeriodShapes().front());
  f.calendar->DeletePeriodByException();
  ASSERT_TRUE(f.calendar->SaveCalendar());
  EXPECT_EQ(f.exceptions.Rows().size(), 14u);
}

// The period of 8 March is tried on 9 March, where another runs from 8:00 to 12:00. An exception
// at 00:00 of that day marks the whole day as changed, so its normal period no longer stands in
// the way, but other exceptions still do. One at 01:00, or on the next day, has no such effect.
TEST(OVCalendarEditing, CanChangePeriodRefusesOverlapsUnlessTheOtherDayIsChanged) {
  const struct {
    const char* name;
    std::vector<std::pair<TDateTime, TDateTime>> exceptions;
    TDateTime begin, end;
    bool allowed;
  } cases[] = {
      {"over the other period", {}, At(March(9), 10), At(March(9), 14), false},
      {"beside it", {}, At(March(9), 13), At(March(9), 15), true},
      {"its day changed from 00:00", {{March(9), March(9)}}, At(March(9), 10), At(March(9), 14), true},
      {"changed, but an exception overlaps",
       {{March(9), March(9)}, {At(March(9), 13), At(March(9), 16)}},
       At(March(9), 10),
       At(March(9), 14),
       false},
      {"an exception at 00:00 of another day", {{March(10), March(10)}}, At(March(9), 10), At(March(9), 14), false},
      {"an exception from 01:00 of its day", {{At(March(9), 1), At(March(9), 1)}}, At(March(9), 10), At(March(9), 14),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditedCalendar f;
    f.Seed({{At(March(8), 8), At(March(8), 12)}, {At(March(9), 8), At(March(9), 12)}}, c.exceptions);
    // Seed loads the periods in order of their start, so item 0 is the one of 8 March.
    TOVPeriod* moved = f.calendar->NormalPeriods()->GetItems(0)->Period();
    EXPECT_EQ(f.calendar->CanChangePeriod(moved, c.begin, c.end), c.allowed);
  }
}

TEST(OVCalendarEditing, PasteRepeatsTheCopyOverTheSelection) {
  // One copied week: two shifts a day and Wednesday's night shift.
  std::vector<std::pair<TDateTime, TDateTime>> seed;
  for (int day = 5; day <= 11; ++day) {
    seed.push_back({At(March(day), 8), At(March(day), 12)});
    seed.push_back({At(March(day), 13), At(March(day), 17)});
  }
  seed.push_back({At(March(8), 22), At(March(9), 6)});
  // One old period on each day of the targets.
  for (TDateTime day = March(12); day <= April(8); day += 1) seed.push_back({At(day, 9), At(day, 10)});
  const std::vector<int> weekday = {8, 13}, wednesday = {8, 13, 22}, old = {9};
  // DayOfWeek counts from Sunday as 1, so 4 is Wednesday, the day with the night shift.
  auto pasted = [&](TDateTime day) { return DayOfWeek(day) == 4 ? wednesday : weekday; };

  const struct {
    const char* name;
    TDateTime copyFirst, copyLast, first, last;
    // What each target day holds afterwards.
    std::function<std::vector<int>(TDateTime)> expected;
  } cases[] = {
      {"a week over four weeks: four blocks", March(5), March(11), March(12), April(8), pasted},
      {"a week over ten days: one block, the last three days emptied", March(5), March(11), March(12), March(21),
       [&](TDateTime day) { return day <= March(18) ? pasted(day) : day <= March(21) ? std::vector<int>{} : old; }},
      {"a week over four days: the periods ending by day four", March(5), March(11), March(12), March(15),
       [&](TDateTime day) { return day <= March(15) ? weekday : old; }},
      {"three days over one day: nothing", March(5), March(7), March(12), March(12),
       [&](TDateTime) { return old; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditedCalendar f;
    f.Seed(seed);
    f.Select(c.copyFirst, c.copyLast);
    f.calendar->Copy({ovcoPeriods});
    EXPECT_EQ(f.calendar->CopiedDays(), int(c.copyLast - c.copyFirst) + 1);
    // A change not saved yet, outside the targets.
    f.calendar->AddPeriod(new TOVPeriod(At(April(20), 8), At(April(20), 9)));
    f.Select(c.first, c.last);
    f.calendar->Paste({ovcoPeriods});
    // Every pending change reached the datasets before the first block.
    if (c.last - c.first >= 3) {
      ASSERT_FALSE(f.inserted.empty());
      EXPECT_EQ(f.inserted.front(), At(April(20), 8));
    }
    ASSERT_TRUE(f.calendar->SaveCalendar());
    const auto saved = TEditedCalendar::ByDay(f.normal);
    // Reading a missing day with [] adds an empty entry, so that is done on a copy; the original
    // is compared with the second paste below.
    auto days = saved;
    for (TDateTime day = March(12); day <= April(8); day += 1) EXPECT_EQ(days[day], c.expected(day)) << day;
    EXPECT_EQ(days[April(20)], std::vector<int>{8});
    // The same copy pastes again, to the same result.
    f.calendar->Paste({ovcoPeriods});
    ASSERT_TRUE(f.calendar->SaveCalendar());
    EXPECT_EQ(TEditedCalendar::ByDay(f.normal), saved);
    EXPECT_FALSE(f.calendar->ClipBoardEmpty());
  }
}

// Selections are asked for what they contain, then copies are made. A second Copy replaces the
// first, so pasting with all three options brings only the marker: 9 March lands on 6 April, 28
// days on, as 5 March does on 2 April.
TEST(OVCalendarEditing, SelectionContentsAndMarkerCopies) {
  TEditedCalendar f;
  f.Seed({{At(March(6), 8), At(March(6), 12)}}, {{At(March(7), 8), At(March(7), 9)}});
  f.calendar->AddNbUnitMarker(new TOVNbUnitMarker(March(9), March(10), 3));
  f.calendar->AddNbUnitMarker(new TOVNbUnitMarker(March(15), March(16), 4));
  EXPECT_TRUE(f.calendar->ClipBoardEmpty());
  const struct {
    TDateTime first, last;
    TOVCalendarClipboardOptions contains;
  } selections[] = {
      {March(5), March(5), {}},
      {March(5), March(6), {ovcoPeriods}},
      {March(6), March(7), {ovcoPeriods, ovcoExceptionPeriods}},
      {March(12), March(14), {ovcoNbUnitMarkers}},  // a marker at 00:00 of the day after
      {March(5), March(9), {ovcoPeriods, ovcoExceptionPeriods, ovcoNbUnitMarkers}},
  };
  for (const auto& s : selections) {
    f.Select(s.first, s.last);
    EXPECT_EQ(f.calendar->SelectionContains(), s.contains) << s.first;
  }

  // A markers-only copy after a full one carries no periods.
  f.Select(March(5), March(11));
  f.calendar->Copy({ovcoPeriods, ovcoExceptionPeriods, ovcoNbUnitMarkers});
  f.calendar->Copy({ovcoNbUnitMarkers});
  EXPECT_FALSE(f.calendar->ClipBoardEmpty());
  f.Select(April(2), April(8));
  f.calendar->Paste({ovcoPeriods, ovcoExceptionPeriods, ovcoNbUnitMarkers});
  ASSERT_TRUE(f.calendar->SaveCalendar());
  EXPECT_EQ(f.normal.Rows().size(), 1u);
  EXPECT_EQ(f.exceptions.Rows().size(), 1u);
  std::vector<std::vector<double>> markers = f.markers.Rows();
  // Rows sort by their first column, the begin date, so the pasted marker of April is the last of
  // the three.
  std::sort(markers.begin(), markers.end());
  ASSERT_EQ(markers.size(), 3u);
  // The third column is filled from the row itself and is therefore left out of the comparison.
  EXPECT_EQ(markers[2], (std::vector<double>{April(6), April(7), markers[2][2], 3}));
  EXPECT_EQ(f.calendar->GetMonth(), 4);
  EXPECT_EQ(f.calendar->NbUnitMarkerShapes().size(), 3u);  // default, the pasted one, default

  // A pasted marker that overlaps another ends the paste with the error; the shapes show the lists.
  f.calendar->AddNbUnitMarker(new TOVNbUnitMarker(April(8), 0, 5));  // for ever, from before the target
  f.Select(April(9), April(15));
  try {
    f.calendar->Paste({ovcoNbUnitMarkers});
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), GetResMsg(14634));
  }
  // Default from 1 April, 6 to 7 April, default, the one for ever: the paste stopped before adding.
  ASSERT_EQ(f.calendar->NbUnitMarkerShapes().size(), 4u);
  EXPECT_EQ(f.calendar->NbUnitMarkerShapes()[3]->NbUnitMarkerBookmark()->NbUnitMarker()->NbUnits(), 5);
  // The two markers of March, the one pasted on 6 April and the endless one; the failed paste adds
  // none.
  EXPECT_EQ(f.calendar->NbUnitMarkers()->Count(), 4);
}

}  // namespace
