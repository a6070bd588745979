// The engine applet base over the small demo: sub-scenarios, the users
// holding the database, the close refused during a run, and the lock phase
// of a real requirements engine run while another session holds the lock.

#include <gtest/gtest.h>

#include "orvane/server/planning/LockPhase.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StringLists.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "tests/plugins/SynchronizedPlanningFixture.h"

namespace {

// Replaces the search for the locking service with one known engine. It is reported just while its
// locking status is 2, the state the tests wait for while another session holds the lock, and
// otherwise the result is null.
class TTestEnginesModule : public TOVEnginesDatamodule {
  OV_CLASS(TTestEnginesModule, TOVEnginesDatamodule)
 public:
  using TOVEnginesDatamodule::TOVEnginesDatamodule;
  TOVDBService* GetLockingEngineService() override { return Engine->GetLockingStatus() == 2 ? Engine : nullptr; }
  // Set by the registration below when the module is created; GetLockingEngineService uses it
  // without a null check.
  TOVDBService* Engine = nullptr;
};
const TFormResourceRegistration testEnginesModuleResource(TTestEnginesModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TTestEnginesModule&>(instance);
  module.Engine = MakeComponent<TOVDBService>(module, QStringLiteral("Engine"));
  module.Engine->SetServiceName(ReqEngineServiceName);
});

// Counts the aborts and lets a test decide whether an abort ends the run. The applet takes a run
// as going on while its master data holds EngineRunningKey, so clearing that data is how the run
// stops here. With AbortStops false the key stays, as for a run that goes on after the abort.
class TTestEngineApplet : public TOVEngineForm {
  OV_CLASS(TTestEngineApplet, TOVEngineForm)
 public:
  using TOVEngineForm::TOVEngineForm;
  int Aborts = 0;
  bool AbortStops = true;

 protected:
  QString AbortRunQuestion() override { return QStringLiteral("Abort the run?"); }
  void AbortRun() override {
    ++Aborts;
    if (AbortStops) GetMasterInterface()->Clear();
  }
};
const TFormResourceRegistration testEngineResource(TTestEngineApplet::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(300, 200);
});

class EngineFormTest : public SynchronizedPlanningFixture {
 protected:
  void SetUp() override {
    SynchronizedPlanningFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that method alone, so without this check
    // the applet would be made on a view that may not exist.
    if (HasFatalFailure()) return;
    applet = Make<TTestEngineApplet>(QStringLiteral("Engine"), Intf(view).get());
    module = TDataModule::Create<TTestEnginesModule>(applet);
    ASSERT_TRUE(applet->GetTopBRTriggerTransaction()->CheckConnected());
  }

  // One lock-phase tick on the timer, as an engine applet's timer runs it.
  TOVLockPhaseView View() {
    // The callbacks record what the tick asks for, so the tests can count calls and compare texts.
    // They capture the fixture, so the view must not be kept beyond the test.
    return {[this](const QString& text) { Status << text; },
            [this](bool enabled) { CancelEnabled = enabled; },
            [this] { ++RunButtonUpdates; },
            [this] { ++RunsEnded; },
            [this] { module->FillActiveUsers(Users); },
            [this] { ++ProgressShown; }};
  }

  TTestEngineApplet* applet = nullptr;
  TTestEnginesModule* module = nullptr;
  QStringList Status;
  bool CancelEnabled = false;
  int RunButtonUpdates = 0, RunsEnded = 0, ProgressShown = 0;
  TStringList Users;
};

QStringList Lines(const TStrings& lines) {
  QStringList texts;
  for (int32_t i = 0; i < lines.Count(); ++i) texts << lines.Strings(i);
  return texts;
}

}  // namespace

TEST_F(EngineFormTest, OnlyAScenarioWithASubScenarioHasSubScenarios) {
  // Carries a name that no scenario has, for the row that looks one up by name and finds none.
  ComPtr<TOVScenarioInterface> unknown = new TOVScenarioInterface;
  unknown->Set_Name(QStringLiteral("No Such Scenario"));
  using namespace orvane::demo;
  const struct {
    const char* what;
    QString scenario;  // the session's; a null text: the transaction below instead
    ComPtr<IUnknown> transaction;
    bool expected;
  } cases[] = {
      {"a scenario with a child", QString::fromLatin1(kPlannerScenario), {}, true},
      {"a scenario without", QString::fromLatin1(kScenario), {}, false},
      {"the child itself", QString::fromLatin1(kPlannerChildScenario), {}, false},
      {"the actual plan", QStringLiteral(""), {}, false},
      {"a scenario by a name not found", QString(), ComPtr<IUnknown>(static_cast<IOVScenario*>(unknown.get())), false},
      {"a transaction below the root", QString(), ComPtr<IUnknown>(applet->GetTopBRTriggerTransaction()), false},
      {"nothing", QString(), nullptr, false},
  };
  for (const auto& c : cases) {
    // A null text and an empty one differ: the empty one opens a session, on the actual plan,
    // while the null one leaves the session out and takes the row's own transaction.
    ComPtr<IOVSession> on = c.scenario.isNull() ? nullptr : ScenarioSession(session.get(), c.scenario);
    const ComPtr<IUnknown> transaction = on ? ComPtr<IUnknown>(on->Get_RootTransaction()) : c.transaction;
    EXPECT_EQ(module->HasSubScenarios(transaction.get()), c.expected) << c.what;
    // Both tables must be closed again on each path, also when the answer is no or the transaction
    // is null.
    EXPECT_FALSE(module->ScenarioTable->Active()) << c.what;
    EXPECT_FALSE(module->SubScenarioTable->Active()) << c.what;
  }
}

TEST(EngineLockingUsers, EachSeparatedPartIsALineAndATrailingSeparatorAddsNone) {
  // An empty part counts as a line at the start and in the middle, but not at the end: "a;;b"
  // gives three lines, ";a" two and "a;" one.
  const struct {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"a;b", {"a", "b"}}, {"a;;b", {"a", "", "b"}}, {"a;", {"a"}}, {"", {}}, {"a", {"a"}}, {";a", {"", "a"}},
  };
  for (const auto& c : cases) {
    TStringList lines;
    lines.Add(QStringLiteral("old"));
    // Clearing is done here by the caller; the rows don't settle what AddLockingUsers does with
    // lines already in the list.
    lines.Clear();
    AddLockingUsers(QString::fromLatin1(c.text), lines);
    EXPECT_EQ(Lines(lines), c.lines) << c.text;
  }
}

TEST_F(EngineFormTest, CloseIsRefusedSilentlyDuringARunUnlessTheContainerCloses) {
  ComPtr<IOVMasterData> master = applet->GetMasterInterface();
  ASSERT_TRUE(master);
  bool canClose = true;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_TRUE(canClose) << "no run: the data applet decides";

  // The key alone makes the applet believe in a run; no engine is started.
  ASSERT_EQ(master->Add(EngineRunningKey, 0, OleVariant(true)), S_OK);
  EXPECT_TRUE(applet->IsEngineRunning());
  // The flag starts as the opposite of the expected answer, here and in the IsClosing case below,
  // so a handler that leaves it untouched fails.
  canClose = true;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(Shown, QStringList()) << "refused without a message";

  // When the container closes, the applet lets go even though the run goes on, and AbortRun is not
  // called.
  applet->IsClosing = true;
  canClose = false;
  applet->FormCloseQuery(applet, canClose);
  EXPECT_TRUE(canClose);
  applet->IsClosing = false;
  EXPECT_EQ(applet->Aborts, 0);
  ASSERT_EQ(master->Clear(), S_OK);
  EXPECT_FALSE(applet->IsEngineRunning());
}

// A close the user asked for (the applet's own or the program's) during a run
// asks whether to abort it: No keeps the applet and its run, Yes stops the run
// and closes; a run that does not stop keeps the applet.
TEST_F(EngineFormTest, ACloseDuringARunAsksWhetherToAbortIt) {
  const struct {
    const char* what;
    int answer;
    bool stops;
    bool closes;
    int aborts;
  } cases[] = {
      {"No", mrNo, true, false, 0},
      {"Yes", mrYes, true, true, 1},
      {"Yes, but the run goes on", mrYes, false, false, 1},
  };
  ComPtr<IOVMasterData> master = applet->GetMasterInterface();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(master->Add(EngineRunningKey, 0, OleVariant(true)), S_OK);
    applet->Aborts = 0;
    applet->AbortStops = c.stops;
    Shown.clear();
    Answer = [&](const TModalDialog&) { return c.answer; };
    // Marks the close as one the user asked for. With the flag off, the same call during a run is
    // refused without a question, as the test above shows.
    applet->WillClose = true;
    bool canClose = true;
    applet->FormCloseQuery(applet, canClose);
    applet->WillClose = false;
    EXPECT_EQ(Shown, QStringList{QStringLiteral("Abort the run?")});
    EXPECT_EQ(canClose, c.closes);
    EXPECT_EQ(applet->Aborts, c.aborts);
    // No leaves the count at 0, so the run goes on. Yes with stops set gives 1 abort and no run.
    // Yes with stops off gives 1 abort and a run that is still there.
    EXPECT_EQ(applet->IsEngineRunning(), !c.stops || c.aborts == 0);
    // Two of the rows leave the run going, so it is cleared before the next row adds its own.
    ASSERT_EQ(master->Clear(), S_OK);
  }
  // The handler refers to the loop's row, which no longer exists, so it must not stay behind for a
  // later dialog.
  Answer = nullptr;
}

TEST_F(EngineFormTest, TheLockPhaseListsTheHolderBacksOffToFourSecondsAndSucceedsOnRelease) {
  // The lock has to be held before the engine starts; otherwise the engine could take it at once
  // and the status 2 awaited below might not appear.
  ASSERT_NO_FATAL_FAILURE(HoldLock());
  TOVDBService& engine = *module->Engine;
  FillEngineArguments(engine);
  ASSERT_EQ(engine.Start(), 0);
  ASSERT_TRUE(WaitFor([&] { return engine.GetLockingStatus() == 2; }));

  // The timer follows this clock from here on, so the tick times are exact and don't depend on the
  // speed of the machine.
  TDrivenClockScope clock;
  TTimer timer(applet);
  bool acquiring = true;
  std::vector<uint64_t> ticks;
  const uint64_t start = ClockMilliseconds();
  timer.SetOnTimer([&](TObject*) {
    ticks.push_back(ClockMilliseconds() - start);
    applet->LockPhaseTick(timer, engine.GetLockingStatus(), acquiring, View());
  });
  timer.SetInterval(500);
  timer.SetEnabled(true);
  // The interval doubles from 500 to 1000, 2000 and 4000 and then stays there. Each step is as
  // long as the interval then in force, so it gives one tick, and the running sums are the times
  // expected below.
  for (uint64_t step : {500, 1000, 2000, 4000, 4000}) clock.Step(step);
  EXPECT_EQ(ticks, (std::vector<uint64_t>{500, 1500, 3500, 7500, 11500}));
  EXPECT_EQ(timer.Interval(), 4000u);
  EXPECT_EQ(Status.value(0), QStringLiteral("Acquiring Lock: In Progress"));
  EXPECT_EQ(Status.count(QStringLiteral("Acquiring Lock: In Progress")), 5);
  EXPECT_TRUE(CancelEnabled);
  EXPECT_EQ(Lines(Users), QStringList{QString::fromLatin1(orvane::demo::kPlanner)});
  EXPECT_TRUE(acquiring);

  ASSERT_NO_FATAL_FAILURE(ReleaseLock());
  // Without pumping events: the session's answer to the release event disconnects its root, the run with it.
  ASSERT_TRUE(WaitFor([&] { return engine.GetLockingStatus() == 3; }, 20000, false));
  // The last tick left an interval of 4000, so a full step is needed before the timer sees the new
  // status. That tick ends the lock phase and puts the interval back to 500, with the timer still
  // on.
  clock.Step(4000);
  EXPECT_EQ(Status.back(), QStringLiteral("Acquiring Lock: Successful"));
  EXPECT_FALSE(acquiring);
  EXPECT_EQ(ProgressShown, 1);
  EXPECT_EQ(timer.Interval(), 500u);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(RunsEnded, 0);
  // The lock phase is over, but the engine is still at work. The timer goes off first, and the run
  // must end before the transaction is rolled back.
  timer.SetEnabled(false);
  ASSERT_TRUE(WaitFor([&] { return engine.GetStatus() != 1; }));
  applet->GetTopBRTriggerTransaction()->Rollback(false);
}

TEST_F(EngineFormTest, PastTheWaitTheLockFailsAndTheRunEnds) {
  ASSERT_NO_FATAL_FAILURE(HoldLock());
  // The call returns the wait that was in force, which is kept so that it can be put back.
  const auto wait = orvane::planning::SetDatabaseLockWait(std::chrono::milliseconds(50));
  TOVDBService& engine = *module->Engine;
  FillEngineArguments(engine);
  ASSERT_EQ(engine.Start(), 0);
  // The result is kept and asserted later: a failing ASSERT here would return before the old wait
  // is restored and leave 50 ms to the tests that follow.
  const bool failed = WaitFor([&] { return engine.GetLockingStatus() == 1; });
  orvane::planning::SetDatabaseLockWait(wait);
  ASSERT_TRUE(failed);

  TDrivenClockScope clock;
  TTimer timer(applet);
  bool acquiring = true;
  timer.SetOnTimer([&](TObject*) { applet->LockPhaseTick(timer, engine.GetLockingStatus(), acquiring, View()); });
  timer.SetInterval(500);
  timer.SetEnabled(true);
  clock.Step(500);
  EXPECT_EQ(Status, QStringList{QStringLiteral("Acquiring Lock: Failed")});
  EXPECT_FALSE(CancelEnabled);
  EXPECT_EQ(RunsEnded, 1);
  EXPECT_FALSE(timer.Enabled());
  // Ten intervals of 500 pass without another status text.
  clock.Step(5000);
  EXPECT_EQ(Status.size(), 1) << "the timer stays off";
  ASSERT_TRUE(WaitFor([&] { return engine.GetStatus() != 1; }));
}

TEST_F(EngineFormTest, ANotStartedLockKeepsPollingAndAnUnknownStatusStopsTheTimer) {
  TDrivenClockScope clock;
  TTimer timer(applet);
  bool acquiring = true;
  // The status is a plain variable here, read anew at each tick through the reference the handler
  // holds, so the test can change it without an engine.
  int32_t status = 0;
  timer.SetOnTimer([&](TObject*) { applet->LockPhaseTick(timer, status, acquiring, View()); });
  timer.SetInterval(500);
  timer.SetEnabled(true);
  clock.Step(500);
  EXPECT_EQ(Status, QStringList{QStringLiteral("Acquiring Lock: Not Started")});
  EXPECT_EQ(RunButtonUpdates, 1);
  EXPECT_FALSE(CancelEnabled);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 500u);
  // Not one of the statuses 0 to 3 that the other lock tests meet. The timer stops, but the phase
  // is not marked as finished.
  status = 7;
  clock.Step(500);
  EXPECT_EQ(Status.size(), 1) << "an unknown status leaves the label";
  EXPECT_FALSE(timer.Enabled());
  EXPECT_TRUE(acquiring);
}
