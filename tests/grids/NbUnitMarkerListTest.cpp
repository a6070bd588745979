/*
 * Exercises a list of dated unit markers, first in memory and then against a memory dataset. A
 * marker goes in through AddNbUnitMarker, which refuses overlaps and wraps it in an entry with a
 * state and a record id. Saving turns those states into posted or deleted records, which the tests
 * read back through data.Rows(). A start or end date of 0 means open on that side. The fixture
 * binds the fields but leaves the dataset closed, so a test adds its records, opens it and then
 * loads.
 */
#include <gtest/gtest.h>

#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVNbUnitMarkerList_CMP.h"
#include "tests/grids/PeriodListFixture.h"

namespace {

// Days as date-times: day n is n days after 1 March 2024.
TDateTime Day(double n) { return EncodeDate(2024, 3, 1) + n; }

class NbUnitMarkerListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.SetDataSource(&data.source);
    list.SetStartDateDataField("startDate");
    list.SetEndDateDataField("endDate");
    list.SetIdDataField("id");
    list.SetNbUnitsDataField("units");
  }
  // A 0 is passed on as the open date 0; Day(0) would be 1 March 2024 itself. The list owns the
  // marker once it is accepted.
  TOVNbUnitMarker* Add(double start, double end, int units = 1) {
    return list.AddNbUnitMarker(new TOVNbUnitMarker(start ? Day(start) : 0, end ? Day(end) : 0, units))
        ->NbUnitMarker();
  }
  std::vector<double> Starts(const TOVNbUnitMarkerList& l) {
    std::vector<double> starts;
    for (int i = 0; i < l.Count(); ++i) starts.push_back(l.GetItems(i)->NbUnitMarker()->StartDate());
    return starts;
  }

  TPeriodDataset data;
  TOVNbUnitMarkerList list{nullptr};
};

TEST_F(NbUnitMarkerListTest, OverlapsAndCoverage) {
  // One marker in the list, another one tried against it (0 = open).
  const struct {
    double start, end, otherStart, otherEnd;
    bool conflict;
  } cases[] = {
      {1, 3, 3, 5, false},    // touching
      {1, 4, 3, 5, true},     //
      {3, 5, 1, 4, true},     //
      {10, 0, 12, 14, true},  // for ever from day 10: everything after
      {10, 0, 5, 11, true},   // still running on day 10
      {10, 0, 5, 10, false},  // ends as it starts
      {10, 0, 11, 0, true},   // two for ever
      {0, 8, 5, 6, true},     // no start: everything before its end
      {0, 8, 8, 9, false},    //
  };
  // Each case has a list of its own, or the markers of earlier cases would be in the way. Ends are
  // exclusive: a marker from day 10 for ever does not meet one from 5 to 10, but does meet one
  // from 5 to 11.
  for (const auto& c : cases) {
    TOVNbUnitMarkerList l(nullptr);
    l.AddNbUnitMarker(new TOVNbUnitMarker(c.start ? Day(c.start) : 0, c.end ? Day(c.end) : 0, 2));
    const TOVNbUnitMarker other(Day(c.otherStart), c.otherEnd ? Day(c.otherEnd) : 0, 3);
    EXPECT_EQ(l.MarkerIsConflicting(&other, other.StartDate(), other.EndDate()), c.conflict)
        << c.start << "-" << c.end << " against " << c.otherStart << "-" << c.otherEnd;
  }

  // Starts at 08:00 on day 4, yet is found from midnight of that day: coverage counts the start by
  // whole days. The end is exclusive, so 5.99 is covered and 6 is not.
  TOVNbUnitMarker* morning = Add(4 + 8.0 / 24, 6);
  const struct {
    double at;
    TOVNbUnitMarker* covering;
  } coverage[] = {{4, morning}, {4 + 7.0 / 24, morning}, {5.99, morning}, {6, nullptr}, {3.99, nullptr}};
  for (const auto& c : coverage) {
    TOVNbUnitMarkerBookmark* entry = list.GetNbUnitMarkerByDate(Day(c.at));
    EXPECT_EQ(entry ? entry->NbUnitMarker() : nullptr, c.covering) << c.at;
  }
  // Itself is no conflict; a marker marked deleted neither.
  EXPECT_FALSE(list.MarkerIsConflicting(morning, Day(4), Day(6)));
  list.DeleteNbUnitMarker(morning);
  EXPECT_EQ(list.GetNbUnitMarkerByDate(Day(5)), nullptr);
  // Days 5 to 6 belonged to the deleted marker, so this would throw if it still counted.
  EXPECT_NO_THROW(Add(5, 7));
}

TEST_F(NbUnitMarkerListTest, AddingKeepsStartOrderAndRefusesAnOverlap) {
  Add(5, 6);
  Add(1, 2);
  TOVNbUnitMarker* first = list.GetItems(0)->NbUnitMarker();
  Add(3, 4);
  EXPECT_EQ(Starts(list), (std::vector<double>{Day(1), Day(3), Day(5)}));
  EXPECT_EQ(list.GetItems(1)->State, ovmsInserted);
  // Days 3.5 to 4.5 cut into the marker from 3 to 4. The list must refuse it before taking
  // ownership, or the delete below would free it twice.
  auto* overlapping = new TOVNbUnitMarker(Day(3.5), Day(4.5), 9);
  try {
    list.AddNbUnitMarker(overlapping);
    ADD_FAILURE() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), GetResMsg(14634));
  }
  delete overlapping;  // still the caller's
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItems(0)->NbUnitMarker(), first);
  // Zero-length markers at one instant go after those already there.
  TOVNbUnitMarker* a = Add(7, 7);
  TOVNbUnitMarker* b = Add(7, 7);
  EXPECT_EQ(list.GetItems(3)->NbUnitMarker(), a);
  EXPECT_EQ(list.GetItems(4)->NbUnitMarker(), b);
}

TEST_F(NbUnitMarkerListTest, CopyAndPasteByDayOffsets) {
  Add(2 + 8.0 / 24, 4, 2);
  Add(4, 0, 5);  // for ever, starting exactly at the end of the copy
  Add(1, 2, 7);  // before the copy
  // The copy counts its dates from the start of the range, so 08:00 on day 2 becomes 8/24 and day
  // 4 becomes 2. An open end stays 0 and is not shifted.
  auto copy = list.Copy(Day(2), Day(4));
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_NEAR(copy->GetItems(0)->NbUnitMarker()->StartDate(), 8.0 / 24, 1e-9);
  EXPECT_DOUBLE_EQ(copy->GetItems(0)->NbUnitMarker()->EndDate(), 2);
  EXPECT_DOUBLE_EQ(copy->GetItems(1)->NbUnitMarker()->StartDate(), 2);
  EXPECT_EQ(copy->GetItems(1)->NbUnitMarker()->EndDate(), 0);
  EXPECT_EQ(copy->GetItems(1)->State, ovmsInserted);
  EXPECT_EQ(list.Cut(Day(2), Day(4)), nullptr);

  TOVNbUnitMarkerList target(nullptr);
  TOVNbUnitMarker* before = target.AddNbUnitMarker(new TOVNbUnitMarker(Day(10), Day(11), 1))->NbUnitMarker();
  TOVNbUnitMarker* replaced = target.AddNbUnitMarker(new TOVNbUnitMarker(Day(21), Day(22), 1))->NbUnitMarker();
  // The second marker's shifted start equals the target end: kept.
  target.Paste(Day(20), Day(22), copy.get());
  // The marker from 21 to 22 lay in the target range and is only marked deleted, so it still
  // counts and keeps its place by start: 10, 20 1/3, 21, 22.
  ASSERT_EQ(target.Count(), 4);
  EXPECT_EQ(target.GetItems(0)->NbUnitMarker(), before);
  EXPECT_EQ(target.GetItems(0)->State, ovmsInserted);
  EXPECT_NEAR(target.GetItems(1)->NbUnitMarker()->StartDate(), Day(20 + 8.0 / 24), 1e-9);
  EXPECT_DOUBLE_EQ(target.GetItems(1)->NbUnitMarker()->EndDate(), Day(22));
  EXPECT_EQ(target.GetItems(1)->NbUnitMarker()->NbUnits(), 2);
  EXPECT_EQ(target.GetItems(2)->NbUnitMarker(), replaced);
  EXPECT_EQ(target.GetItems(2)->State, ovmsDeleted);
  EXPECT_DOUBLE_EQ(target.GetItems(3)->NbUnitMarker()->StartDate(), Day(22));
  EXPECT_EQ(target.GetItems(3)->NbUnitMarker()->EndDate(), 0);  // still for ever

  // A target end before the second marker's shifted start leaves it out;
  // an overlap ends the paste with the error, the markers pasted before staying.
  TOVNbUnitMarkerList shortTarget(nullptr);
  // The first marker is pasted although it ends on day 22, after the target: the start decides.
  shortTarget.Paste(Day(20), Day(21), copy.get());
  EXPECT_EQ(shortTarget.Count(), 1);
  TOVNbUnitMarkerList blocked(nullptr);
  blocked.AddNbUnitMarker(new TOVNbUnitMarker(Day(45), Day(46), 1));  // in the way of the marker for ever
  // The second marker would run from day 32 for ever and so over the one at 45; the first is
  // already in at 30 1/3.
  EXPECT_THROW(blocked.Paste(Day(30), Day(40), copy.get()), Exception);
  EXPECT_EQ(Starts(blocked), (std::vector<double>{Day(30 + 8.0 / 24), Day(45)}));
  blocked.Paste(Day(30), Day(40), nullptr);
  EXPECT_EQ(blocked.Count(), 2);
}

TEST_F(NbUnitMarkerListTest, SavedAndReadBack) {
  data.Add(Day(1), Day(3), 1, 2);
  data.Add(Day(3), 0, 2, 4);
  data.dataSet.Open();
  list.LoadNbUnitMarkers();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItems(1)->MarkerId, 2);
  EXPECT_EQ(list.GetItems(1)->NbUnitMarker()->NbUnits(), 4);
  EXPECT_EQ(list.GetItems(1)->NbUnitMarker()->EndDate(), 0);

  list.GetItems(0)->NbUnitMarker()->SetNbUnits(3);  // the units alone
  EXPECT_EQ(list.GetItems(0)->State, ovmsDirty);
  list.DeleteNbUnitMarker(list.GetItems(1)->NbUnitMarker());
  // The marker deleted above ran for ever from day 3; this one fits in only because deleted
  // markers are passed over.
  TOVNbUnitMarker* added = Add(10, 12, 6);
  std::vector<TOVNbUnitMarker*> inserted;
  list.OnNbUnitMarkerInsertion = [&](TObject*, TDataSource* s, TOVNbUnitMarker* m) {
    EXPECT_EQ(s, &data.source);
    inserted.push_back(m);
  };
  EXPECT_TRUE(list.SaveNbUnitMarkers());
  EXPECT_EQ(inserted, std::vector<TOVNbUnitMarker*>{added});
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItems(1)->MarkerId, 3);  // given by the post
  EXPECT_EQ(data.Rows(), (std::vector<std::vector<double>>{{Day(1), Day(3), 1, 3}, {Day(10), Day(12), 3, 6}}));

  // Changed and saved again: the same record.
  added->SetEndDate(Day(14));
  EXPECT_TRUE(list.SaveNbUnitMarkers());
  EXPECT_EQ(data.Rows(), (std::vector<std::vector<double>>{{Day(1), Day(3), 1, 3}, {Day(10), Day(14), 3, 6}}));
  EXPECT_TRUE(data.messages.isEmpty());
}

TEST_F(NbUnitMarkerListTest, WithoutEndAndUnitsFieldsMarkersLoadForEverWithNoUnitsAndCannotBeSaved) {
  data.Add(Day(1), Day(3), 1, 2);
  data.Add(Day(5), Day(6), 2, 4);
  data.dataSet.Open();
  list.SetEndDateDataField("");
  list.SetNbUnitsDataField("");
  list.LoadNbUnitMarkers();
  // Both markers now run for ever and overlap, yet both are loaded: reading does not refuse what
  // adding would.
  ASSERT_EQ(list.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(list.GetItems(i)->NbUnitMarker()->EndDate(), 0);
    EXPECT_EQ(list.GetItems(i)->NbUnitMarker()->NbUnits(), 0);
  }
  list.GetItems(1)->NbUnitMarker()->SetNbUnits(1);
  EXPECT_FALSE(list.SaveNbUnitMarkers());
  ASSERT_EQ(data.messages.size(), 1);
  EXPECT_TRUE(data.messages[0].startsWith(WithQtLineBreaks(GetResMsg(14633) + "\r\r")));
  // The failed save leaves no edit pending, and the marker stays dirty so that a later save tries
  // it again.
  EXPECT_EQ(data.dataSet.State(), dsBrowse);
  EXPECT_EQ(list.GetItems(1)->State, ovmsDirty);
  EXPECT_EQ(data.Rows()[1][3], 4);

  list.SetIdDataField("key");
  list.LoadNbUnitMarkers();
  // No field is called key, so the load fails; the markers of the load before are gone by then,
  // not kept.
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(data.messages.size(), 2);
  EXPECT_TRUE(data.messages[1].startsWith(WithQtLineBreaks(GetResMsg(14632) + "\r\r")));
}

TEST_F(NbUnitMarkerListTest, TheBindingObjectReadsAndWritesTheList) {
  TOVNbUnitMarkerListProp prop(&list);
  prop.SetNbUnitsDataField("count");
  EXPECT_EQ(list.NbUnitsDataField(), "count");
  EXPECT_EQ(prop.IdDataField(), "id");
  TOVNbUnitMarker* marker = Add(1, 2);
  EXPECT_EQ(prop.GetNbUnitMarker(Day(1.5)), marker);
  // Without a list the object drops what is set and reads back empty values instead of failing.
  TOVNbUnitMarkerListProp none(nullptr);
  none.SetIdDataField("x");
  EXPECT_EQ(none.IdDataField(), "");
  EXPECT_EQ(none.GetNbUnitMarker(Day(1.5)), nullptr);
}

}  // namespace
