// The planning engine applet over the small demo: the engine's arguments,
// the phase shown while it runs, the poll backing off while the percentage
// stays, a finite run committed, a run stopped by the engine's errors, and
// an invalid integration date, on the driven clock.

#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "orvane/server/Services.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/ExtCtrls.h"
#include "plugins/synchronized_planning/OVPlanningEngineForm_FRM.h"
#include "tests/plugins/EngineAppletFixture.h"

namespace {

// A parameters page with fixed answers, given to the applet in place of the real one. Values are
// looked up by parameter number through FindParameter; the setters accept and drop what they get,
// and lookup by index returns E_NOTIMPL.
class TFixedPlanningParameters : public TImplements<TInterfacedObject, IOVParametersForm> {
  OV_CLASS(TFixedPlanningParameters, TInterfacedObject)
 public:
  explicit TFixedPlanningParameters(std::map<int32_t, QString> values) : Values(std::move(values)) {}
  HRESULT SetParameter(int32_t, const OleVariant&) override { return S_OK; }
  HRESULT SaveParameters(const QString&) override { return S_OK; }
  HRESULT Get_ParameterCount(int32_t& value) override { return value = int32_t(Values.size()), S_OK; }
  HRESULT ClearParameters() override { return S_OK; }
  // Three outcomes: a number outside the map gives found = false and leaves value untouched, a
  // null QString gives found = true with a Null variant, and other text is handed over as a
  // string. The call succeeds in each case, so a caller has to check found.
  HRESULT FindParameter(int32_t number, OleVariant& value, bool& found) override {
    found = Values.contains(number);
    if (found) value = Values[number].isNull() ? OleVariant::Null() : OleVariant(Values[number]);
    return S_OK;
  }
  HRESULT Get_ParameterNumber(int32_t, int32_t&) override { return E_NOTIMPL; }
  HRESULT Get_ParameterValue(int32_t, OleVariant&) override { return E_NOTIMPL; }
  std::map<int32_t, QString> Values;
};

class PlanningEngineFormTest : public EngineAppletFixture {
 protected:
  // The observer outlives the test body, and the one set below captures that body's locals by
  // reference. Without this reset a later run would call into variables that no longer exist.
  void TearDown() override {
    orvane::SetProgressObserver(nullptr);
    EngineAppletFixture::TearDown();
  }
  // Must come first in a test: applet is null until then, and Engine, Steps and LastRunStart
  // dereference it.
  TOVPlanningEngineForm* Open() {
    applet = Make<TOVPlanningEngineForm>(QStringLiteral("PlanningEngine"), Intf(engineView).get());
    for (TForm* form : std::initializer_list<TForm*>{host, engineDocument, engineView, applet}) form->Show();
    QCoreApplication::processEvents();
    return applet;
  }
  TOVDBService& Engine() { return *applet->DataModule->PlanningEngineService; }
  // The operation steps' planned dates, by record id.
  std::map<int32_t, std::pair<double, double>> Steps() {
    // Reads through the applet's own transaction. Keying by record id makes two snapshots
    // comparable with == whatever order the rows come in.
    TOVTable table(applet);
    table.SetTableName(QStringLiteral("BOOperationStep"));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    for (const char* f : {"plannedStartDate", "plannedDate"}) table.AddFieldByName(QString::fromLatin1(f));
    table.Open();
    std::map<int32_t, std::pair<double, double>> steps;
    for (table.First(); !table.Eof(); table.Next())
      steps[table.GetRecordID()] = {table.FieldByName(QStringLiteral("plannedStartDate"))->AsFloat(),
                                    table.FieldByName(QStringLiteral("plannedDate"))->AsFloat()};
    return steps;
  }
  QString LastRunStart() { return applet->LastPlanningEngineRunStartDateEdit->Text(); }

  TOVPlanningEngineForm* applet = nullptr;
};

}  // namespace

TEST_F(PlanningEngineFormTest, TheArgumentsComeFromThePage) {
  Open();
  ASSERT_TRUE(planningPage) << "the applet executes its parameters verb";
  EXPECT_TRUE(applet->RunButton->isEnabled());
  // Parameters arrive as text, and the checks below fix the type each argument takes: "14400" an
  // integer, "1.5" a double, "1" a boolean, "12;15" a list.
  std::map<int32_t, QString> values{{1, "14400"}, {2, "86400"}, {3, "0"},  {4, "7200"},  {5, "60"},
                                    {6, "1800"},  {7, "1.5"},   {8, "1"},  {9, "0"},     {10, "1"},
                                    {11, "0"},    {12, "3600"}, {13, "-1"}, {14, "12;15"}};
  applet->ParametersPage = ComPtr<IOVParametersForm>(new TFixedPlanningParameters(values));
  applet->FillEngineArguments();
  const auto value = [&](int32_t n) { return Engine().GetArgument(n)->Get_Value(); };
  // Number 0 is not in the map: this argument comes from the engine document's integration date,
  // not from the page.
  EXPECT_DOUBLE_EQ(value(0).ToDouble(), TEngineDocument::IntegrationDate);
  for (int32_t n : {1, 2, 3, 4, 5, 6, 12}) EXPECT_EQ(value(n).ToInteger(), values[n].toInt()) << n;
  EXPECT_DOUBLE_EQ(value(7).ToDouble(), 1.5);
  // Parameter 13 is "-1", so a true value is not limited to 1.
  for (int32_t n : {8, 10, 13}) EXPECT_TRUE(value(n).ToBool()) << n;
  for (int32_t n : {9, 11}) EXPECT_FALSE(value(n).ToBool()) << n;
  ComPtr<IOVArgument> sites = Engine().GetArgument(14);
  // ASSERT rather than EXPECT, since the next two lines index into the array.
  ASSERT_EQ(sites->Get_ArrayCount(), 2);
  EXPECT_EQ(sites->Get_ArrayValue(0).ToInteger(), 12);
  EXPECT_EQ(sites->Get_ArrayValue(1).ToInteger(), 15);

  // All sites: a null parameter 14 adds no value; a parameter not found leaves its argument unset.
  values[14] = QString();
  values.erase(3);
  // The first page object holds its own copy of the map, so the edits need a new one. The same
  // engine is filled again: argument 14 must drop from two values to none and argument 3 from 0 to
  // null, which shows that nothing is left over from the earlier fill.
  applet->ParametersPage = ComPtr<IOVParametersForm>(new TFixedPlanningParameters(values));
  applet->FillEngineArguments();
  EXPECT_EQ(Engine().GetArgument(14)->Get_ArrayCount(), 0);
  EXPECT_TRUE(Engine().GetArgument(3)->Get_IsNull());
}

TEST_F(PlanningEngineFormTest, APhaseShowsItsNumbersBarAndSteps) {
  Open();
  // The four numbers are the phase, the phase count, the steps in process and the percentage.
  applet->ShowPhase({2, 5, 17, 40});
  EXPECT_EQ(applet->CurrentPhaseLabel->Caption(), QStringLiteral("Current Phase: 2/5"));
  EXPECT_EQ(applet->CurrentPhaseProgressBar->Position(), 40);
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: In Progress (Processing: 17 SO Steps)"));
}

TEST_F(PlanningEngineFormTest, AFiniteRunPlansTheStepsCommitsAndShowsItsDates) {
  Open();
  const QString before = LastRunStart();
  EXPECT_NE(before, QStringLiteral("N/A")) << "the demo's last run";
  // Taken before the click, as the run rewrites these dates.
  const auto stepsBefore = Steps();
  ASSERT_FALSE(stepsBefore.empty());

  TDrivenClockScope clock;
  applet->RunButton->Click();
  // Click returns with the run still under way; it goes on as the driven clock is stepped.
  ASSERT_TRUE(applet->IsEngineRunning());
  EXPECT_FALSE(applet->RunButton->isEnabled());
  EXPECT_TRUE(applet->TransactionButtonsDisabled);
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Finished"));
  EXPECT_TRUE(applet->RunButton->isEnabled());
  EXPECT_FALSE(applet->TransactionButtonsDisabled);
  EXPECT_NE(LastRunStart(), before);
  const auto stepsAfter = Steps();
  // Planning moves the existing steps: the count stays the same while the dates differ.
  EXPECT_EQ(stepsAfter.size(), stepsBefore.size());
  EXPECT_NE(stepsAfter, stepsBefore) << "the engine placed the steps";

  // Committed: a session of its own sees the run.
  ComPtr<IOVSession> other = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
  ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
  reading->Set_ParentTransaction(other->Get_RootTransaction().get());
  ASSERT_TRUE(reading->CheckConnected());
  // Parameter 4113 holds the run's start as a date number, so it is formatted the way the edit
  // shows it before the two are compared.
  const OleVariant start = syncServices->GetParam(reading.get(), 4113);
  EXPECT_EQ(SysDateToStr(start.ToDouble()), LastRunStart());
  reading->Rollback(false);
  reading->Disconnect();
  other->Disconnect();
}

TEST_F(PlanningEngineFormTest, WhileThePercentageStaysThePollBacksOffToFourSeconds) {
  Open();
  // Atomic because the observer waits on the engine's side while the test goes on stepping the
  // clock and reads or sets these flags.
  std::atomic<bool> release = false, held = false;
  orvane::SetProgressObserver([&](const QString& text) {
    if (text.startsWith(QStringLiteral("2,5,")) && !release) {
      held = true;
      // Holds the engine at the start of phase 2 so that the percentage cannot move. The wait is
      // bounded at 4000 sleeps of 5 ms, about 20 seconds, so a test that never sets release still
      // ends.
      for (int i = 0; i < 4000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  });
  TDrivenClockScope clock;
  applet->RunButton->Click();
  // Both conditions matter: the engine is held, and the applet is past acquiring its lock, so the
  // ticks that follow are progress polls.
  ASSERT_TRUE(RunUntil(clock, [&] { return held && !applet->AcquiringLock; }));
  std::vector<uint32_t> intervals;
  clock.Step(applet->ProgressTimer->Interval());
  EXPECT_TRUE(applet->ProgressLabel->Caption().startsWith(QStringLiteral("Status: In Progress (Processing: ")))
      << applet->ProgressLabel->Caption().toStdString();
  // Held before phase 2 is told: phase 1 stays.
  EXPECT_EQ(applet->CurrentPhaseLabel->Caption(), QStringLiteral("Current Phase: 1/5"));
  for (int tick = 0; tick < 5; ++tick) {
    // Read before the step, because the tick itself may lengthen the interval.
    intervals.push_back(applet->ProgressTimer->Interval());
    clock.Step(applet->ProgressTimer->Interval());
  }
  // Lets the engine go on; the wait for the end of the run below depends on it.
  release = true;
  // The first held tick may come before or after the percentage settles.
  ASSERT_TRUE(intervals[0] == 500 || intervals[0] == 1000) << intervals[0];
  // Each interval doubles up to the cap: 500, 1000, 2000, 4000, 4000, or 1000, 2000, 4000, 4000,
  // 4000. Five samples reach 4000 from either start.
  for (size_t k = 1; k < intervals.size(); ++k) EXPECT_EQ(intervals[k], std::min(intervals[k - 1] * 2, 4000u)) << k;
  EXPECT_EQ(intervals.back(), 4000u);
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }, 4000));
  EXPECT_EQ(applet->ProgressLabel->Caption(), QStringLiteral("Status: Finished"));
}

// The engine ends soon after error 2221: a poll that sees the error while it
// runs cancels the run, one that comes later sees it finished with errors;
// either way nothing is committed.
TEST_F(PlanningEngineFormTest, AResourceWithoutTimeEndsTheRunAndNothingIsCommitted) {
  Open();
  // Every production resource on a calendar without periods.
  {
    TOVTable calendars(applet);
    calendars.SetTableName(QStringLiteral("BOCalendar"));
    calendars.SetTransaction(applet->GetTopChangeLogTransaction().get());
    calendars.AddFieldByName(QStringLiteral("code"));
    calendars.Open();
    calendars.Insert();
    calendars.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("NO TIME"));
    calendars.Post();
    // Read after Post, when the new calendar is stored, and used as the reference the resources
    // point to.
    const int32_t empty = calendars.GetRecordID();
    TOVTable resources(applet);
    resources.SetTableName(QStringLiteral("BOProductionResource"));
    resources.SetTransaction(applet->GetTopChangeLogTransaction().get());
    resources.AddFieldByName(QStringLiteral("calendarP"));
    resources.Open();
    for (resources.First(); !resources.Eof(); resources.Next()) {
      resources.Edit();
      resources.FieldByName(QStringLiteral("calendarP"))->SetAsInteger(empty);
      resources.Post();
    }
    // Commits the calendar and the resource changes before the run starts, so they are not part of
    // what the run itself may leave uncommitted.
    applet->Commit();
  }
  // Both baselines are taken after the setup commit, so a difference at the end could only come
  // from the run.
  const QString before = LastRunStart();
  const auto stepsBefore = Steps();
  TDrivenClockScope clock;
  applet->RunButton->Click();
  ASSERT_TRUE(RunUntil(clock, [&] { return !applet->IsEngineRunning(); }));
  const QString status = applet->ProgressLabel->Caption();
  EXPECT_TRUE(status == QStringLiteral("Status: Cancelled") || status == QStringLiteral("Status: Finished"))
      << status.toStdString();
  // The caption "Status: Finished" also ends a good run, so this is what tells the two apart: the
  // engine's transaction holds more than warnings.
  EXPECT_FALSE(Engine().GetTransaction()->Get_OnlyWarnings()) << "error 2221";
  EXPECT_EQ(LastRunStart(), before);
  EXPECT_EQ(Steps(), stepsBefore);
  EXPECT_TRUE(applet->RunButton->isEnabled());
}

TEST_F(PlanningEngineFormTest, AnInvalidIntegrationDateDisablesRunAndBlocksThePage) {
  // Set before Open, so that the applet and its page already meet the invalid date when they are
  // created and shown.
  TEngineDocument::IntegrationDate = COVAPIInvalidDateTime;
  Open();
  EXPECT_FALSE(applet->RunButton->isEnabled());
  ASSERT_TRUE(planningPage);
  EXPECT_FALSE(planningPage->ConsistentDispDurationEdit->isEnabled());
  EXPECT_FALSE(planningPage->AllSitesRadioButton->isEnabled());
}
