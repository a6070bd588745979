// The demand grid base over the small demo's forecasts: select all and the
// navigator's multi-row delete with their progress, time left and cancel,
// one commit of the table per delete (a spy counts the client library's calls), and the
// legacy-system question on the actual plan.
#include "platform/vcl/Clock.h"
#include "framework/OVViewForm_FRM.h"
#include "tests/plugins/DemandGridFixture.h"
#include "tests/plugins/ClientCallSpy.h"

namespace {

// A delete commits the table's transaction once; the forecast's AfterDelete
// commits the business rules' trigger transaction once more.
constexpr int kCommitsOfADelete = 2;

// Resets the shared spy around each test. The base SetUp runs first, so whatever it makes the
// library do is not counted. TearDown resets before the base TearDown, because an onDelete
// callback left in the spy would still refer to locals of the finished test body.
class DemandGridBaseTest : public DemandGridTest {
 protected:
  void SetUp() override {
    DemandGridTest::SetUp();
    TClientCallSpy::Get() = TClientCallSpy();
  }
  void TearDown() override {
    TClientCallSpy::Get() = TClientCallSpy();
    DemandGridTest::TearDown();
  }
};

// Runs the same select-all at two sizes and compares the whole list of progress steps with one
// computed here, so a missing, extra or differently timed step fails.
TEST_F(DemandGridBaseTest, SelectAllReportsEveryHundredthRowWithTheTimeLeftAndKeepsTheCurrentRow) {
  TOVForecastGridForm* grid = ForecastGrid();
  // The demo's forecasts (a step a row), then 250 of them (a step every two rows).
  for (int added : {0, 250}) {
    SCOPED_TRACE(added);
    TOVTable* table = added ? NewForecasts(grid, added) : grid->ForecastTbl_;
    const int total = table->RecordCount();
    ASSERT_GE(total, 100);
    table->First();
    table->Next();
    table->Next();
    // The third row is the current one, so a grid that stopped on the first or the last row after
    // its pass would be noticed.
    const int32_t current = table->GetRecordID();
    Services().Steps.clear();
    {
      TDrivenClockScope clock;
      // Each step moves the driven clock on by 1000 ms, so k seconds have passed when step k,
      // counted from 0, is reported. That makes the time left exact.
      Services().OnStep = [&] { clock.Step(1000); };
      grid->SelectAllRecords(grid, grid->ForecastDBGrd);
      // The callback holds a reference to the clock, which ends with this scope, so it must be
      // removed before then.
      Services().OnStep = nullptr;
    }
    EXPECT_EQ(grid->ForecastDBGrd->SelectedRows().Count(), total);
    EXPECT_EQ(table->GetRecordID(), current);
    // A step every total/100 rows; 0 s left at the first, then trunc(total x elapsed / done - elapsed).
    std::vector<TProgressStep> expected;
    // With 250 rows the step is 2. The second report (k = 1) has done = 4 and 250 * 1 / 4 - 1 =
    // 61.5, cut to 61 s left. Below 200 rows the integer division gives a step of 1.
    const int step = std::max(total / 100, 1);
    for (int k = 0, done = 0; k * step < total; ++k) {
      done = std::min(done + step, total);
      expected.push_back({13681, done, total, int32_t(double(total) * k / done - k)});
    }
    EXPECT_EQ(Services().Steps, expected);
    ASSERT_FALSE(Services().Steps.empty());
    EXPECT_EQ(Services().Steps.front().Left, 0);
    EXPECT_EQ(grid->BusyCount, 0);
    EXPECT_TRUE(table->AfterScroll) << "the scroll events are back";
  }
}

TEST_F(DemandGridBaseTest, ACancelledSelectAllLeavesNothingSelectedAndAnEmptyTableShowsNoStep) {
  TOVForecastGridForm* grid = ForecastGrid();
  // The cancel is pressed from inside the third step, while the selection is still running. The
  // rows selected up to then must be dropped again, not kept as a partial selection.
  Services().OnStep = [&] {
    if (Services().Steps.size() == 3) Bar(view, grid)->CancelProgressSpeedButtonClick(nullptr);
  };
  grid->SelectAllRecords(grid, grid->ForecastDBGrd);
  EXPECT_EQ(Services().Steps.size(), 3u) << "the step that is cancelled is the last";
  EXPECT_EQ(grid->ForecastDBGrd->SelectedRows().Count(), 0);

  Services().Steps.clear();
  // The cancelling callback goes before the second half, since the cleared step list could reach
  // three entries again.
  Services().OnStep = nullptr;
  // The condition is added while the tables are closed and takes effect when they are opened
  // again. It leaves no forecast, which the assertion below confirms before the select-all.
  grid->CloseGridTables();
  TOVDemandPlanGridForm::AddAndCondition(grid->ForecastTbl_, QStringLiteral("code"), OleVariant(QStringLiteral("NONE")),
                                         ovapicoEqual);
  grid->OpenGridTables();
  ASSERT_TRUE(grid->ForecastTbl_->IsEmpty());
  grid->SelectAllRecords(grid, grid->ForecastDBGrd);
  EXPECT_TRUE(Services().Steps.empty());
  EXPECT_EQ(grid->ForecastDBGrd->SelectedRows().Count(), 0);
  EXPECT_EQ(grid->BusyCount, 0);
}

// Deletes 12 rows in three rounds: 1, then 6, then the last 5, leaving 11, 5 and 0 stored. The spy
// is reset before each click because its counts add up.
TEST_F(DemandGridBaseTest, TheNavigatorDeletesTheCurrentRowSomeRowsOrEveryRowWithOneCommitEach) {
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* table = NewForecasts(grid, 12);
  ASSERT_EQ(table->RecordCount(), 12);
  TClientCallSpy& spy = TClientCallSpy::Get();

  // Nothing else selected: only the navigator's own delete.
  grid->ForecastDBGrd->SelectedRows().Clear();
  spy = TClientCallSpy();
  grid->ForecastDBNvgtr->BtnClick(nbDelete);
  EXPECT_EQ(spy.deleted, 1);
  EXPECT_EQ(spy.destroyAll, 0);
  EXPECT_EQ(spy.commits, kCommitsOfADelete);
  EXPECT_EQ(StoredRows(table), 11);

  // Five rows besides the current one, row by row.
  Select(grid, [](int row) { return row >= 1 && row <= 5; });
  spy = TClientCallSpy();
  Services().Steps.clear();
  grid->ForecastDBNvgtr->BtnClick(nbDelete);
  // Five selected rows and the navigator's own make six single deletes, yet the commits stay the
  // same as for one row.
  EXPECT_EQ(spy.deleted, 6);
  EXPECT_EQ(spy.commits, kCommitsOfADelete);
  EXPECT_EQ(StoredRows(table), 5);
  EXPECT_EQ(grid->ForecastDBGrd->SelectedRows().Count(), 0);
  ASSERT_FALSE(Services().Steps.empty());
  EXPECT_EQ(Services().Steps.front(), (TProgressStep{13707, 2, 6, 0})) << "the navigator's row counts as done";
  EXPECT_TRUE(table->BeforeDelete && table->AfterScroll) << "the table's events are back";

  // Every row: the navigator's row, then one delete-all.
  grid->SelectAllRecords(grid, grid->ForecastDBGrd);
  ASSERT_EQ(grid->ForecastDBGrd->SelectedRows().Count(), 5);
  spy = TClientCallSpy();
  grid->ForecastDBNvgtr->BtnClick(nbDelete);
  // The navigator still deletes its own row singly. The other four go in one call, which the spy
  // counts under destroyAll and not under deleted.
  EXPECT_EQ(spy.deleted, 1);
  EXPECT_EQ(spy.destroyAll, 1);
  EXPECT_EQ(spy.commits, kCommitsOfADelete);
  EXPECT_EQ(StoredRows(table), 0);
  EXPECT_EQ(grid->BusyCount, 0);
  EXPECT_TRUE(Dialogs.isEmpty()) << "nothing is asked in a scenario: " << Dialogs.join(u'|').toStdString();
}

TEST_F(DemandGridBaseTest, OnTheActualPlanTheLegacyQuestionIsAskedOnceAndNoDeletesNothing) {
  TOVForecastGridForm* grid = ForecastGrid(true);
  TOVTable* table = NewForecasts(grid, 8);
  Dialogs.clear();  // the question before each new forecast
  TClientCallSpy& spy = TClientCallSpy::Get();
  const QString question = services->Texts.value(13674);
  ASSERT_FALSE(question.isEmpty());

  Select(grid, [](int row) { return row >= 1 && row <= 4; });
  spy = TClientCallSpy();
  Answer = mrNo;
  // The refusal leaves the click as an EAbort, and it has to come before the first library call:
  // the sum below is zero only if nothing was deleted or committed.
  EXPECT_THROW(grid->ForecastDBNvgtr->BtnClick(nbDelete), EAbort);
  EXPECT_EQ(Dialogs, QStringList{question});
  EXPECT_EQ(spy.deleted + spy.destroyAll + spy.commits, 0);
  EXPECT_EQ(table->RecordCount(), 8);
  EXPECT_TRUE(table->BeforeDelete) << "the handlers are untouched";

  Dialogs.clear();
  Answer = mrYes;
  // The selection is made anew, so this half does not depend on what the refused delete left
  // selected. Four rows and the navigator's own make five deletes, and 8 - 5 = 3 rows remain.
  Select(grid, [](int row) { return row >= 1 && row <= 4; });
  grid->ForecastDBNvgtr->BtnClick(nbDelete);
  EXPECT_EQ(Dialogs, QStringList{question}) << "once, however many rows";
  EXPECT_EQ(spy.deleted, 5);
  EXPECT_EQ(spy.commits, kCommitsOfADelete);
  EXPECT_EQ(StoredRows(table), 3);
}

TEST_F(DemandGridBaseTest, ACancelledDeleteCommitsTheRowsDeletedSoFar) {
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* table = NewForecasts(grid, 10);
  Select(grid, [](int row) { return row >= 1 && row <= 7; });
  TClientCallSpy& spy = TClientCallSpy::Get();
  spy = TClientCallSpy();
  // Set after the reset above, which would otherwise replace the callback along with the counts.
  spy.onDelete = [&] {
    if (spy.deleted == 3) Bar(view, grid)->CancelProgressSpeedButtonClick(nullptr);
  };
  grid->ForecastDBNvgtr->BtnClick(nbDelete);
  // Eight rows were due, the navigator's and seven selected. The cancel during the third delete
  // spares the other five, so 10 - 3 = 7 rows stay stored, and the three are still committed.
  EXPECT_EQ(spy.deleted, 3) << "the navigator's row and the rows up to the cancel";
  EXPECT_EQ(spy.commits, kCommitsOfADelete);
  EXPECT_EQ(StoredRows(table), 7);
}

TEST_F(DemandGridBaseTest, DatasetEventsHoldOneBusyLevelAndNoneAtTheEnds) {
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* table = grid->ForecastTbl_;
  table->First();
  // Leaves the first record, because there StartLongOperation takes no busy level, as the end of
  // this test shows.
  table->Next();
  grid->StartLongOperation(table);
  grid->StartLongOperation(table);
  // Two starts in a row raise the level once, and the two ends must bring it back to 0 and not
  // below.
  EXPECT_EQ(grid->BusyCount, 1);
  grid->EndLongOperation(table);
  grid->EndLongOperation(table);
  EXPECT_EQ(grid->BusyCount, 0);
  table->First();
  grid->StartLongOperation(table);
  EXPECT_EQ(grid->BusyCount, 0) << "at the first record";
  EXPECT_EQ(grid->LongOperationCount, 0);
}

}  // namespace
