/*
 * Exercises a list of timed periods, from loading and editing to queries, pasting and saving, and
 * the links between periods. Each entry wraps a period with a state and a record id; a change to
 * the period marks its entry, and SavePeriods turns the marks into inserts, updates and deletes on
 * the memory dataset, which data.Rows() reads back. Failures show as dialogs whose texts the
 * fixture keeps. Lengths in seconds depend on a conversion time zone set outside the objects, so a
 * TZoneScope has to be in place before periods are built.
 */
#include <gtest/gtest.h>

#include <QtCore/QTimeZone>

#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "grids/OVPeriodList_CMP.h"
#include "tests/grids/PeriodListFixture.h"

namespace {

TDateTime At(int y, int m, int d, int hour = 0, int minute = 0) {
  return EncodeDate(y, m, d) + EncodeTime(hour, minute, 0, 0);
}

// Local dates of one zone without daylight saving for the period tests.
struct TZoneScope {
  explicit TZoneScope(const QTimeZone& zone) { SetDateConversionTimeZone(zone); }
  // Goes back to the system zone, not to the one set before, so scopes should not be nested.
  ~TZoneScope() { SetDateConversionTimeZone(QTimeZone::systemTimeZone()); }
};

class PeriodListTest : public ::testing::Test {
 protected:
  void Bind(TOVPeriodList& l) {
    l.SetDataSource(&data.source);
    l.SetBeginDateDataField("startDate");
    l.SetEndDateDataField("endDate");
    l.SetPeriodIdDataField("id");
  }
  void SetUp() override { Bind(list); }
  TOVPeriod* Add(TOVPeriodList& l, TDateTime begin, TDateTime end, TOVPeriodType type = ovptNormal) {
    return l.AddPeriod(new TOVPeriod(begin, end, type))->Period();
  }

  // Members are built in this order and destroyed in reverse: the zone is set before any period
  // exists, and the list goes before the data source it is bound to. In UTC each day has 24 hours,
  // so day + 8.0 / 24 is 08:00 on any date.
  TZoneScope utc{QTimeZone::utc()};
  TPeriodDataset data;
  TOVPeriodList list{nullptr};
};

TEST_F(PeriodListTest, EveryStateIsSavedAndReadBack) {
  data.Add(At(2024, 5, 1, 8), At(2024, 5, 1, 16), 11);  // stays
  data.Add(At(2024, 5, 2, 8), At(2024, 5, 2, 16), 12);  // changed
  data.Add(At(2024, 5, 3, 8), At(2024, 5, 3, 16), 13);  // deleted
  data.dataSet.Open();
  list.LoadPeriods();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_TRUE(data.dataSet.Eof());
  EXPECT_EQ(list.GetItems(1)->PeriodId, 12);
  EXPECT_EQ(list.GetItems(1)->State, ovpsUnModified);

  std::vector<std::pair<TOVPeriod*, int>> deleted;
  list.OnDeletePeriod = [&](TObject*, TOVPeriod* p, int id) { deleted.emplace_back(p, id); };
  list.GetItems(1)->Period()->SetEndDate(At(2024, 5, 2, 18));
  EXPECT_EQ(list.GetItems(1)->State, ovpsDirty);
  list.DeletePeriod(list.GetItems(2)->Period());
  TOVPeriod* added = Add(list, At(2024, 5, 4, 6), At(2024, 5, 4, 12));
  added->SetEndDate(At(2024, 5, 4, 14));
  // Index 3 shows that the period deleted at index 2 is still in the list; it leaves only with the
  // save.
  EXPECT_EQ(list.GetItems(3)->State, ovpsInserted);  // a change keeps it new
  TOVPeriod* dropped = Add(list, At(2024, 5, 5, 6), At(2024, 5, 5, 12));
  list.DeletePeriod(dropped);
  ASSERT_EQ(deleted.size(), 2u);
  EXPECT_EQ(deleted[0].second, 13);
  EXPECT_EQ(deleted[1].first, dropped);
  EXPECT_EQ(deleted[1].second, 0);  // never saved: no record id

  std::vector<TDataSource*> insertionSources;
  list.OnPeriodInsertion = [&](TObject*, TDataSource* s, TOVPeriod*) { insertionSources.push_back(s); };
  std::vector<int> progress;
  list.OnSaveProgress = [&](TObject*, int i) { progress.push_back(i); };
  EXPECT_TRUE(list.SavePeriods());
  // The save walks from the last entry to the first, so an entry it removes shifts none of those
  // still to come. Entry 4 was added and deleted again and never reaches the dataset, hence the
  // single insertion.
  EXPECT_EQ(progress, (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(insertionSources, std::vector<TDataSource*>{&data.source});
  ASSERT_EQ(list.Count(), 3);
  // The ids loaded go up to 13, and the fixture gives the next number, 14. The entry moved from
  // index 3 to 2 when the deleted one left.
  EXPECT_EQ(list.GetItems(2)->PeriodId, 14);  // the id the post gave its record
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.GetItems(i)->State, ovpsUnModified);
  EXPECT_TRUE(data.messages.isEmpty());

  const std::vector<std::vector<double>> rows = {{At(2024, 5, 1, 8), At(2024, 5, 1, 16), 11, 0},
                                                 {At(2024, 5, 2, 8), At(2024, 5, 2, 18), 12, 0},
                                                 {At(2024, 5, 4, 6), At(2024, 5, 4, 14), 14, 0}};
  EXPECT_EQ(data.Rows(), rows);
  TOVPeriodList reread(nullptr);
  Bind(reread);
  reread.LoadPeriods();
  ASSERT_EQ(reread.Count(), 3);
  EXPECT_EQ(reread.GetItems(2)->PeriodId, 14);
  EXPECT_EQ(reread.GetItems(1)->Period()->EndDate(), At(2024, 5, 2, 18));
  // A saved insert is updated in its own record afterwards.
  list.GetItems(2)->Period()->SetBeginDate(At(2024, 5, 4, 7));
  EXPECT_TRUE(list.SavePeriods());
  EXPECT_EQ(data.Rows()[2][0], At(2024, 5, 4, 7));
  EXPECT_EQ(data.Rows().size(), 3u);
}

TEST_F(PeriodListTest, AnEmptyDatasetLoadsNothingAndAMissingFieldIsShown) {
  data.dataSet.Open();
  list.LoadPeriods();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(data.messages.isEmpty());

  data.Add(At(2024, 5, 1, 8), At(2024, 5, 1, 16), 1);
  data.dataSet.Close();
  data.dataSet.Open();
  list.LoadPeriods();
  ASSERT_EQ(list.Count(), 1);
  list.SetEndDateDataField("stopDate");
  list.LoadPeriods();
  // The period loaded before is gone too: a load that fails on a missing field leaves the list
  // empty.
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(data.messages.size(), 1);
  EXPECT_TRUE(data.messages[0].startsWith(WithQtLineBreaks(GetResMsg(14621) + "\r\r"))) << data.messages[0].toStdString();
  EXPECT_TRUE(data.messages[0].contains("stopDate"));
}

TEST_F(PeriodListTest, AReadErrorKeepsThePeriodsReadBefore) {
  // The id is text here: 7 can be read as a number and x cannot, so the error comes at the second
  // record, after the first period is in the list.
  auto table = MakeTable({{"startDate", ovrftDateTime}, {"endDate", ovrftDateTime}, {"id", ovrftString, 10}});
  AddValues(*table, {At(2024, 5, 1, 8), At(2024, 5, 1, 16), "7"});
  AddValues(*table, {At(2024, 5, 2, 8), At(2024, 5, 2, 16), "x"});
  TOVMemoryDataset texts(nullptr);
  texts.SetRAMTable(table.get());
  texts.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&texts);
  list.SetDataSource(&source);
  list.LoadPeriods();
  EXPECT_EQ(list.Count(), 1);
  ASSERT_EQ(data.messages.size(), 1);
  EXPECT_TRUE(data.messages[0].startsWith(GetResMsg(14621)));
}

TEST_F(PeriodListTest, ARefusedPostEndsTheSaveThereAndCancelsThePendingInsert) {
  data.Add(At(2024, 5, 1, 8), At(2024, 5, 1, 16), 1);
  data.Add(At(2024, 5, 2, 8), At(2024, 5, 2, 16), 2);
  data.dataSet.Open();
  list.LoadPeriods();
  // Moves both ends from 16:00 to 09:00, which makes the loaded entries dirty; the loop below adds
  // three new ones at indexes 2 to 4.
  for (int i = 0; i < 2; ++i) list.GetItems(i)->Period()->SetDuration(3600);
  for (int day = 3; day <= 5; ++day) Add(list, At(2024, 5, day, 8), At(2024, 5, day, 9));
  int posts = 0;
  // Since the save starts at the last entry, entries 4 and 3 are posted and entry 2 is the third,
  // refused one. Entries 1 and 0 are not reached and stay dirty, so their records keep the old
  // ends.
  data.refusePost = [&] { return ++posts == 3; };
  EXPECT_FALSE(list.SavePeriods());
  ASSERT_EQ(data.messages.size(), 1);
  EXPECT_TRUE(data.messages[0].startsWith(WithQtLineBreaks(GetResMsg(14622) + "\r\rrefused")));
  EXPECT_EQ(data.dataSet.State(), dsBrowse);
  const std::vector<TOVPeriodState> states = {ovpsDirty, ovpsDirty, ovpsInserted, ovpsUnModified, ovpsUnModified};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetItems(i)->State, states[size_t(i)]) << i;
  EXPECT_EQ(data.Rows().size(), 4u);  // the two saved inserts only
  EXPECT_EQ(data.Rows()[0][1], At(2024, 5, 1, 16));

  data.refusePost = nullptr;
  // The retry does only what is left, one insert and two updates, and so gives 2 + 3 records
  // without doubling the two already saved.
  EXPECT_TRUE(list.SavePeriods());
  EXPECT_EQ(data.Rows().size(), 5u);
  EXPECT_EQ(data.Rows()[0][1], At(2024, 5, 1, 9));
}

TEST_F(PeriodListTest, Queries) {
  const TDateTime day = At(2024, 5, 6);
  TOVPeriod* morning = Add(list, day + 8.0 / 24, day + 12.0 / 24);
  TOVPeriod* zero = Add(list, day + 14.0 / 24, day + 14.0 / 24);
  TOVPeriod* zeroException = Add(list, day + 16.0 / 24, day + 16.0 / 24, ovptException);
  TOVPeriod* nextDay = Add(list, day + 1 + 8.0 / 24, day + 1 + 10.0 / 24);
  const struct {
    TDateTime at;
    TOVPeriod* found;
  } byDate[] = {{day + 8.0 / 24, morning},           {day + 9.0 / 24, nullptr},
                {day, nullptr},                      {day + 14.0 / 24, nullptr},
                {day + 16.0 / 24, zeroException},    {day + 1 + 8.0 / 24, nextDay}};
  // A lookup matches the begin, not the time covered: 09:00 lies inside the morning period and
  // finds nothing. A normal period of zero length is not found, an exception of zero length is.
  for (const auto& c : byDate) {
    TOVPeriodBookmark* entry = list.GetPeriodByDate(c.at);
    EXPECT_EQ(entry ? entry->Period() : nullptr, c.found) << c.at;
  }

  const struct {
    TDateTime start, end;
    std::vector<TOVPeriod*> inRange;  // the days start to end
    std::vector<TDateTime> copied;    // the begins copied from [start, end)
  } ranges[] = {
      {day, day, {morning, zeroException}, {}},
      {day, day + 1, {morning, zeroException, nextDay}, {day + 8.0 / 24, day + 16.0 / 24}},
      {day + 9.0 / 24, day + 2, {zeroException, nextDay}, {day + 16.0 / 24, day + 1 + 8.0 / 24}},
  };
  // The range query takes in the whole end day, so from day to day still finds 08:00, but it
  // respects the hour of the start: from 09:00 the morning is left out. Copy stops at the end
  // itself, so from day to day it copies nothing. Both pass over the normal period of zero length.
  for (const auto& c : ranges) {
    std::vector<TOVPeriod*> found;
    list.GetPeriodsInDateRange(c.start, c.end, &found);
    EXPECT_EQ(found, c.inRange) << c.start << " " << c.end;
    auto copy = list.Copy(c.start, c.end);
    std::vector<TDateTime> begins;
    for (int i = 0; i < copy->Count(); ++i) {
      begins.push_back(copy->GetItems(i)->Period()->BeginDate());
      EXPECT_EQ(copy->GetItems(i)->State, ovpsInserted);
    }
    EXPECT_EQ(begins, c.copied) << c.start << " " << c.end;
  }
  list.GetPeriodsInDateRange(day, day, nullptr);  // nothing to fill

  // Conflicts with the normal periods: zero-length ones never conflict; an
  // exception not with a period of its own day, but with one of the day
  // before reaching into it.
  TOVPeriod* night = Add(list, day + 1 + 22.0 / 24, day + 2 + 2.0 / 24);
  TOVPeriod exception(day + 2 + 1.0 / 24, day + 2 + 3.0 / 24, ovptException);
  TOVPeriod normal(day + 2 + 1.0 / 24, day + 2 + 3.0 / 24);
  TOVPeriod sameDay(day + 9.0 / 24, day + 10.0 / 24, ovptException);
  const struct {
    const TOVPeriod* period;
    TDateTime begin, end;
    TOVPeriod* conflict;
  } conflicts[] = {
      {&normal, day + 10.0 / 24, day + 13.0 / 24, morning},   // begins inside
      {&normal, day + 7.0 / 24, day + 9.0 / 24, morning},     // ends inside
      {&normal, day + 12.0 / 24, day + 13.0 / 24, nullptr},   // touches its end
      {&normal, day + 7.0 / 24, day + 8.0 / 24, nullptr},     // touches its begin
      {&normal, day + 13.0 / 24, day + 15.0 / 24, nullptr},   // over the zero-length period
      {&normal, day + 15.0 / 24, day + 17.0 / 24, nullptr},   // over the zero-length exception
      {morning, day + 8.0 / 24, day + 12.0 / 24, nullptr},    // itself
      {&sameDay, day + 9.0 / 24, day + 10.0 / 24, nullptr},   // an exception on its own day
      {&exception, day + 2 + 1.0 / 24, day + 2 + 3.0 / 24, night},
      {&normal, day + 2 + 1.0 / 24, day + 2 + 3.0 / 24, night},
  };
  // The times tried are passed apart from the period, so a move can be checked before it is made;
  // the period tells which entry to leave out and whether the rule for exceptions holds.
  for (const auto& c : conflicts) {
    TOVPeriodBookmark* entry = list.PeriodIsConflicting(c.period, c.begin, c.end);
    EXPECT_EQ(entry ? entry->Period() : nullptr, c.conflict) << c.begin << " " << c.end;
  }
  list.DeletePeriod(morning);
  EXPECT_EQ(list.PeriodIsConflicting(&normal, day + 10.0 / 24, day + 13.0 / 24), nullptr);
  EXPECT_EQ(list.GetPeriodByDate(day + 8.0 / 24), nullptr);
  (void)zero;
}

TEST_F(PeriodListTest, PasteMovesByWholeDaysAndLeavesOutWhatEndsAfterTheTarget) {
  const TDateTime day = At(2024, 5, 6);
  TOVPeriodList source(nullptr);
  Add(source, day + 8.0 / 24, day + 12.0 / 24);
  Add(source, day + 20.0 / 24, day + 1, ovptException);  // ends at midnight
  Add(source, day + 22.0 / 24, day + 1 + 2.0 / 24);      // into the next day
  TOVPeriod* old = Add(list, day + 10 + 9.0 / 24, day + 10 + 10.0 / 24);
  TOVPeriod* kept = Add(list, day + 11 + 9.0 / 24, day + 11 + 10.0 / 24);
  int deletions = 0;
  list.OnDeletePeriod = [&](TObject*, TOVPeriod* p, int) { deletions += p == old; };
  // The shift is the 10 days between the two dates, without the 06:00 of the target, so 08:00
  // stays 08:00. The old period in the range is marked deleted; the one on day 11 begins after the
  // range and stays. The second source period ends exactly at the target end and fits; the third
  // would end two hours later and is left out.
  list.Paste(day + 10 + 6.0 / 24, day + 11, &source, day);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(list.GetItems(0)->State, ovpsDeleted);
  EXPECT_EQ(list.GetItems(1)->Period(), kept);
  EXPECT_EQ(list.GetItems(1)->State, ovpsInserted);
  ASSERT_EQ(list.Count(), 4);
  // New periods go to the end of the list: this one of day 10 stands after the kept one of day 11,
  // as entries are not sorted by begin.
  EXPECT_EQ(list.GetItems(2)->Period()->BeginDate(), day + 10 + 8.0 / 24);
  EXPECT_EQ(list.GetItems(3)->Period()->BeginDate(), day + 10 + 20.0 / 24);
  EXPECT_EQ(list.GetItems(3)->Period()->EndDate(), day + 11);
  EXPECT_EQ(list.GetItems(3)->Period()->PeriodType(), ovptException);
  list.Paste(day, day + 1, nullptr, day);
  EXPECT_EQ(list.Count(), 4);
}

TEST(PeriodDaylightSaving, ADayMovedKeepsTheSecondsAndTheEndsClockMoves) {
  TZoneScope berlin(QTimeZone("Europe/Berlin"));  // summer time from 31 March 2024, 02:00
  TOVPeriod period(At(2024, 3, 29, 22), At(2024, 3, 30, 6));
  int changes = 0;
  period.OnChange = [&](TObject*) { ++changes; };
  ASSERT_EQ(period.GetDuration(), 28800);
  // Only the day is used, not the 05:00: the period still begins at 22:00. Its 28800 seconds then
  // cross the hour lost at 02:00, so the end shows 07:00 instead of 06:00.
  period.SetStartDate(At(2024, 3, 30, 5));
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(period.BeginDate(), At(2024, 3, 30, 22));
  EXPECT_DOUBLE_EQ(period.EndDate(), At(2024, 3, 31, 7));
  EXPECT_EQ(period.GetDuration(), 28800);
  EXPECT_EQ(period.Day(), 30);
  EXPECT_EQ(period.Month(), 3);
  EXPECT_EQ(period.Year(), 2024);
  // Here only the time is used. From 20:00 there are 4 hours to midnight and 4 more to 05:00,
  // since one hour of that night is skipped.
  period.SetStartTime(At(2024, 1, 1, 20));
  EXPECT_DOUBLE_EQ(period.BeginDate(), At(2024, 3, 30, 20));
  EXPECT_DOUBLE_EQ(period.EndDate(), At(2024, 3, 31, 5));
  EXPECT_NEAR(period.GetStartTime(), 20.0 / 24, 1e-9);

  TOVPeriodList source(nullptr), target(nullptr);
  source.AddPeriod(new TOVPeriod(At(2024, 3, 29, 22), At(2024, 3, 30, 6)));
  target.Paste(At(2024, 3, 30), At(2024, 4, 1), &source, At(2024, 3, 29));
  ASSERT_EQ(target.Count(), 1);
  EXPECT_DOUBLE_EQ(target.GetItems(0)->Period()->EndDate(), At(2024, 3, 31, 7));
  EXPECT_EQ(target.GetItems(0)->Period()->GetDuration(), 28800);
}

TEST(NNList, BothSidesAgree) {
  TOVNNList a, b;
  auto* x = new TOVNNObject;
  auto* y = new TOVNNObject;
  a.Add(x);
  a.Add(x);
  a.Add(y);
  b.Add(x);
  // x was added twice and counts once, which puts y at index 1; index 2 is past the end and gives
  // null.
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.IndexOf(y), 1);
  EXPECT_EQ(a.GetDNAElement(2), nullptr);
  EXPECT_EQ(x->Lists(), (std::vector<TOVNNList*>{&a, &b}));
  a.Remove(x);
  EXPECT_EQ(a.IndexOf(x), -1);
  EXPECT_EQ(x->Lists(), std::vector<TOVNNList*>{&b});
  a.Add(x);
  // Only unlinks: x is still alive afterwards and stays in b.
  a.RemoveAll();
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(x->Lists(), std::vector<TOVNNList*>{&b});
  EXPECT_TRUE(y->Lists().empty());
  {
    TOVNNList c;
    c.Add(y);
    EXPECT_EQ(y->Lists().size(), 1u);
  }
  EXPECT_TRUE(y->Lists().empty());  // a destroyed list leaves its objects
  delete y;
  a.Add(x);
  // Unlike Remove and RemoveAll this deletes the objects, so x must not be used from here on.
  b.DestroyAllElement();  // x goes, and leaves a too
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_EQ(a.GetCount(), 0);
}

TEST_F(PeriodListTest, AnExceptionsLengthDecidesHowItsLinkedPeriodsShow) {
  const TDateTime day = At(2024, 5, 6);
  TOVPeriodBookmark* normal = list.AddPeriod(new TOVPeriod(day + 8.0 / 24, day + 12.0 / 24));
  TOVPeriodBookmark* other = list.AddPeriod(new TOVPeriod(day + 13.0 / 24, day + 15.0 / 24));
  TOVPeriodList exceptions(nullptr);
  exceptions.SetPeriodType(ovptException);
  TOVPeriodBookmark* exception =
      exceptions.AddPeriod(new TOVPeriod(day + 9.0 / 24, day + 14.0 / 24, ovptException));
  exception->Links().Add(normal);
  exception->Links().Add(other);
  int changes = 0;
  exception->OnChange = [&](TObject*) { ++changes; };
  exception->Period()->SetEndDate(day + 9.0 / 24);  // zero length: the periods show as removed
  EXPECT_EQ(exception->DisplayType(), ovdtInvisible);
  EXPECT_EQ(normal->DisplayType(), ovdtHidden);
  EXPECT_EQ(other->DisplayType(), ovdtHidden);
  EXPECT_EQ(changes, 2);  // its display type, then the change itself
  exception->Period()->SetDuration(3600);  // a length: it takes their place
  EXPECT_EQ(exception->DisplayType(), ovdtVisible);
  EXPECT_EQ(normal->DisplayType(), ovdtInvisible);
  EXPECT_EQ(other->DisplayType(), ovdtInvisible);
  exception->Period()->SetDuration(7200);  // no change of display
  // Two calls for the zero length, two for the new length with its change of display, and one for
  // this change alone.
  EXPECT_EQ(changes, 5);
  // A normal period's change touches no display type.
  normal->Period()->SetEndDate(day + 11.0 / 24);
  EXPECT_EQ(normal->DisplayType(), ovdtInvisible);
  // Destroying an entry takes it out of the links.
  list.DeletePeriod(other->Period());
  // DeletePeriod marks the entry and the save destroys it; that is when the link count falls from
  // 2 to 1, and other must not be used after it.
  list.SavePeriods();
  EXPECT_EQ(exception->Links().GetCount(), 1);
  exceptions.ClearPeriodList();
  EXPECT_TRUE(normal->Lists().empty());
}

TEST_F(PeriodListTest, TheBindingObjectsReadAndWriteTheList) {
  TOVExceptionPeriodListProp prop(&list);
  prop.SetOverrideDataField("override");
  prop.SetBeginDateDataField("from");
  EXPECT_EQ(list.OverrideDataField(), "override");
  EXPECT_EQ(list.BeginDateDataField(), "from");
  EXPECT_EQ(prop.DataSource(), &data.source);
  TOVExceptionPeriodListProp none(nullptr);
  none.SetBeginDateDataField("x");
  EXPECT_EQ(none.BeginDateDataField(), "");
  EXPECT_EQ(none.DataSource(), nullptr);
  TOVPeriod* period = Add(list, At(2024, 5, 6, 8), At(2024, 5, 6, 9));
  EXPECT_EQ(prop.GetPeriod(At(2024, 5, 6, 8)), period);
  {
    TDataSource gone(nullptr);
    // The list outlives this source and has to forget it when the source is destroyed, so the
    // getter gives null afterwards.
    list.SetDataSource(&gone);
  }
  EXPECT_EQ(list.DataSource(), nullptr);
  // Setting the type on the list also changes the periods already in it.
  list.SetPeriodType(ovptException);
  EXPECT_EQ(period->PeriodType(), ovptException);
}

}  // namespace
