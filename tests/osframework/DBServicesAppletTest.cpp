// Server services run from a data applet in a view: the combined progress
// bar, Cancel, the completion codes, the slowing poll on a driven clock and
// callbacks that raise; on doubles the test steers, then on the embedded
// server's demo services.

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <functional>
#include <optional>
#include <vector>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CO_Session.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/extras/RzProgressBar.h"
#include "tests/osframework/DBServiceDouble.h"
#include "tests/osframework/DataAppletFixture.h"

namespace {

// One call of a completion callback. The service is compared by address and not held, so the test
// keeps its own ComPtr for as long as it compares. PrintTo leaves the service out: two entries
// that differ only there print alike.
struct TCompletion {
  IOVDBService* service;
  int32_t jobID;
  int32_t errorCode;
  bool lastService;
  bool operator==(const TCompletion&) const = default;
  friend void PrintTo(const TCompletion& c, std::ostream* out) {
    *out << "{job " << c.jobID << ", code " << c.errorCode << (c.lastService ? ", last}" : "}");
  }
};

// One call of a progress callback. It has no service field, so a callback that cares which service
// called has to check that itself.
struct TProgressCall {
  int32_t jobID;
  TOleEnum lockingStatus;
  TOleEnum status;
  int32_t percentage;
  QString text;
  bool operator==(const TProgressCall&) const = default;
};

class DBServicesAppletTest : public DataAppletFixture {
 protected:
  void SetUp() override {
    DataAppletFixture::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so without this check the
    // applet would be made on a view that may not exist.
    if (HasFatalFailure()) return;
    applet = Sites(QStringLiteral("Sites"));
    bar = view->FindAppletCaptionBar(Intf<IOVContainedForm>(applet).get());
    ASSERT_NE(bar, nullptr);
  }

  // A running service whose transaction holds no errors.
  ComPtr<TServiceDouble> Service(int8_t percentage = 0, const QString& text = {}) {
    ComPtr<TServiceDouble> service(new TServiceDouble);
    service->Percentage = percentage;
    service->Text = text;
    // Completion codes are drawn from the transaction's errors. A completed service that has no
    // transaction is reported as COVAPIUndefined instead of 0.
    service->Transaction = applet->BRTriggerTransaction;
    return service;
  }
  TOVDBServiceCallback Recording() {
    // The services given this callback share one list, so the order of its entries is the order in
    // which they were reported.
    return [this](IOVDBService* service, int32_t jobID, int32_t code, bool last) {
      completions.push_back({service, jobID, code, last});
    };
  }
  int BarPercent() const { return bar->ProgressBar()->Percent(); }
  // A nonzero Tag marks the bar as taken by at least one service that has no progress callback of
  // its own.
  bool BarTaken() const { return bar->ProgressBar()->Tag() != 0; }

  // Being a member, the clock is in place before SetUp makes the applet and lasts until after
  // TearDown has closed it. Tests reach a poll by stepping it, not by waiting.
  TDrivenClockScope clock;
  TDemoSitesApplet* applet = nullptr;
  TOVAppletCaptionBar* bar = nullptr;
  std::vector<TCompletion> completions;
};

TEST_F(DBServicesAppletTest, ServicesWithoutProgressCallbacksShareTheBar) {
  ComPtr<TServiceDouble> first = Service(40, QStringLiteral("Planning"));
  ComPtr<TServiceDouble> second = Service(60, QStringLiteral("Checking"));
  applet->StartDBService(first.get(), 1, Recording());
  applet->StartDBService(second.get(), 2, Recording());

  EXPECT_TRUE(BarTaken());
  EXPECT_EQ(applet->GetDBServicesCount(), 2);
  EXPECT_TRUE(applet->GetAreDBServicesRunning());
  EXPECT_TRUE(applet->IsDBServiceRunning(first.get()));
  EXPECT_FALSE(applet->IsDBServiceRunning(Service().get()));
  EXPECT_EQ(applet->PeakRunningDBServices, 2);
  // The first poll is due 200 ms after the start. The bar shows the mean of its services: (40 +
  // 60) / 2 = 50.
  clock.Step(200);
  EXPECT_EQ(BarPercent(), 50);
  EXPECT_EQ(bar->Caption(), QStringLiteral("Checking"));  // the last running one's text

  // An ended service counts whole while the other runs on.
  first->Status = 2;
  // The first service now counts as 100, whatever its own percentage says: (100 + 20) / 2 = 60. If
  // it were dropped from the mean, the bar would fall back to 20.
  second->Percentage = 20;
  clock.Step(700);
  EXPECT_EQ(BarPercent(), 60);
  EXPECT_EQ(completions, (std::vector<TCompletion>{{first.get(), 1, 0, false}}));
  EXPECT_TRUE(BarTaken());

  // The gaps between polls grow from 200 to 700 to 1200 ms, so this step reaches the third poll.
  // With nothing left to run, the entry carries the last flag, and the bar, the peak count and the
  // timer are reset.
  second->Status = 2;
  clock.Step(1200);
  EXPECT_EQ(completions.back(), (TCompletion{second.get(), 2, 0, true}));
  EXPECT_FALSE(BarTaken());
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  EXPECT_EQ(applet->PeakRunningDBServices, 0);
  EXPECT_FALSE(applet->DBServicePollTimer->Enabled());
}

TEST_F(DBServicesAppletTest, PollsAfter200MsThenEach500MsLater) {
  ComPtr<TServiceDouble> service = Service();
  applet->StartDBService(service.get(), 1, Recording());
  // Due times after the start: 200, 900 (200 + 700), 2100 (900 + 1200), 3800.
  const struct {
    uint64_t step;
    int polls;
  } steps[] = {{199, 0}, {1, 1}, {699, 1}, {1, 2}, {1199, 2}, {1, 3}, {1699, 3}, {1, 4}};
  // The steps come in pairs, one ending 1 ms before a poll is due and one ending on it, so a poll
  // that came early or late would show in the count.
  for (const auto& s : steps) {
    clock.Step(s.step);
    EXPECT_EQ(service->Polls, s.polls) << "after a step of " << s.step;
  }
  // A service started meanwhile joins without resetting the interval.
  ComPtr<TServiceDouble> joining = Service();
  applet->StartDBService(joining.get(), 2, Recording());
  // The poll at 3800 set the next gap to 1700 + 500 = 2200 ms. Had the joining service restarted
  // the interval, it would have been polled 200 ms after its start; instead both services are
  // asked together at 6000.
  clock.Step(2199);
  EXPECT_EQ(joining->Polls, 0);
  clock.Step(1);
  EXPECT_EQ(joining->Polls, 1);
  EXPECT_EQ(service->Polls, 5);
}

TEST_F(DBServicesAppletTest, ServiceWithItsOwnProgressCallbackLeavesTheBar) {
  ComPtr<TServiceDouble> own = Service(90, QStringLiteral("Own")), counted = Service(30, QStringLiteral("Counted"));
  std::vector<TProgressCall> calls;
  own->Locking = 5;
  // A progress callback takes the service out of the shared bar: its percentage goes to the
  // callback alone, and the bar stays free until a service without one starts.
  applet->StartDBServiceWProg(
      own.get(), 7,
      [&](IOVDBService* service, int32_t jobID, TOleEnum locking, TOleEnum status, int32_t percentage,
          const QString& text) {
        EXPECT_EQ(service, own.get());
        calls.push_back({jobID, locking, status, percentage, text});
      },
      Recording());
  EXPECT_FALSE(BarTaken());
  applet->StartDBService(counted.get(), 8, Recording());
  clock.Step(200);
  // Counting both would give (90 + 30) / 2 = 60 and might show the other text.
  EXPECT_EQ(BarPercent(), 30);
  EXPECT_EQ(bar->Caption(), QStringLiteral("Counted"));
  EXPECT_EQ(calls, (std::vector<TProgressCall>{{7, 5, 1, 90, QStringLiteral("Own")}}));

  // Once the counted one has gone, the bar is released though the other runs on.
  counted->Status = 2;
  own->Status = 2;
  own->Percentage = 100;
  clock.Step(700);
  EXPECT_FALSE(BarTaken());
  // The poll that finds the service ended still makes a progress call, with status 2 and the final
  // percentage.
  EXPECT_EQ(calls.back(), (TProgressCall{7, 5, 2, 100, QStringLiteral("Own")}));
  // Both end in the same poll and are reported in the order they were started. The last flag looks
  // at all services of the applet, not just those of the bar, so only the second entry has it.
  EXPECT_EQ(completions, (std::vector<TCompletion>{{own.get(), 7, 0, false}, {counted.get(), 8, 0, true}}));
}

TEST_F(DBServicesAppletTest, CancelStopsTheRunningServicesOfTheBar) {
  ComPtr<TServiceDouble> first = Service(10), second = Service(20), own = Service(30);
  applet->StartDBService(first.get(), 1, Recording());
  applet->StartDBServiceWProg(own.get(), 3, [](auto&&...) {}, Recording());
  applet->StartDBService(second.get(), 2, Recording());

  // Cancel covers only the services that share the bar. The doubles still answer status 1 after
  // Stop, so 2065 comes from the cancel and not from a status they report.
  applet->CancelDBServices();  // at once, without waiting for the timer
  EXPECT_EQ(first->Stops, 1);
  EXPECT_EQ(second->Stops, 1);
  EXPECT_EQ(own->Stops, 0);
  // Neither entry is the last one, because the service with its own progress callback still runs.
  EXPECT_EQ(completions, (std::vector<TCompletion>{{first.get(), 1, 2065, false}, {second.get(), 2, 2065, false}}));
  EXPECT_FALSE(BarTaken());
  EXPECT_TRUE(applet->IsDBServiceRunning(own.get()));

  own->Status = 2;
  // Enough to reach the next poll, whether its gap is still the first 200 ms or has already grown
  // to 700.
  clock.Step(700);
  EXPECT_EQ(completions.back(), (TCompletion{own.get(), 3, 0, true}));
}

TEST_F(DBServicesAppletTest, CancelButtonOfTheBarStopsTheServicesAtTheNextPoll) {
  ShowAll(applet);
  ComPtr<TServiceDouble> first = Service(10), second = Service(20);
  applet->StartDBService(first.get(), 1, Recording());
  applet->StartDBService(second.get(), 2, Recording());
  TSpeedButton* cancel = bar->CancelButton();
  ASSERT_TRUE(cancel->isEnabled());
  QTest::mouseClick(cancel, Qt::LeftButton);
  // The click by itself reports nothing; the stops and their completions wait for the poll, unlike
  // a direct CancelDBServices, which does both at once.
  EXPECT_TRUE(completions.empty());

  clock.Step(200);
  EXPECT_EQ(first->Stops + second->Stops, 2);
  EXPECT_EQ(completions, (std::vector<TCompletion>{{first.get(), 1, 2065, false}, {second.get(), 2, 2065, true}}));
  EXPECT_FALSE(applet->DBServicePollTimer->Enabled());
}

TEST_F(DBServicesAppletTest, EndedServicesReportTheirCompletionCodes) {
  struct Case {
    const char* name;
    std::function<void(TServiceDouble&)> end;
    int32_t code;
  };
  // Builds a completed service with two entries in its transaction. The first always has severity
  // 0, so a real error comes second and is missed by a check that looks at the first entry alone.
  // Severity 0 twice gives code 0, while a 1 in second place gives 1033.
  const auto withError = [](int32_t severity) {
    return [severity](TServiceDouble& service) {
      service.Transaction = ComPtr<IOVTransaction>(new TOVTransactionInterface);
      service.Transaction->AddError(1, 0, {}, false);
      service.Transaction->AddError(2, severity, {}, false);
      service.Status = 2;
    };
  };
  const Case cases[] = {
      {"completed with warnings", withError(0), 0},
      {"completed with errors", withError(1), 1033},
      {"ended without a result", [](TServiceDouble& s) { s.Status = 0; }, 2065},
      {"raising while polled", [](TServiceDouble& s) { s.PollRaises = true; }, COVAPIUndefined},
      {"completed without a transaction",
       [](TServiceDouble& s) {
         s.Status = 2;
         s.Transaction.Reset();
       },
       COVAPIUndefined},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completions.clear();
    // The second service keeps the applet busy, so the ending one is reported without the last
    // flag and the bar stays up to be measured.
    ComPtr<TServiceDouble> ending = Service(50), other = Service(50);
    applet->StartDBService(ending.get(), 1, Recording());
    applet->StartDBService(other.get(), 2, Recording());
    c.end(*ending);
    clock.Step(200);
    EXPECT_EQ(completions, (std::vector<TCompletion>{{ending.get(), 1, c.code, false}}));
    // (100 + 50) / 2 = 75, also for the services that ended badly.
    EXPECT_EQ(BarPercent(), 75);  // the ended one counts whole
    EXPECT_EQ(applet->GetDBServicesCount(), 1);
    // Each case needs an applet with no services left: the growing gap starts again at 200 ms only
    // then, and the next case steps just that far. The completion this adds is dropped by the
    // clear at the top of the loop.
    applet->CancelDBServices();  // the other goes on until cancelled
    ASSERT_FALSE(applet->GetAreDBServicesRunning());
  }
}

TEST_F(DBServicesAppletTest, ServiceThatDoesNotRunOnIsReportedAtOnce) {
  struct Case {
    const char* name;
    int32_t startCode;
    bool blocking;
    int32_t reported;
  };
  // A nonzero start code ends the run whether or not the service blocks. Code 0 ends it only for a
  // blocking service, whose work is done when Start returns.
  const Case cases[] = {{"refused", 1042, false, 1042}, {"blocking", 0, true, 0}, {"blocking, failed", 9, true, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    completions.clear();
    ComPtr<TServiceDouble> service = Service();
    service->StartCode = c.startCode;
    service->Blocking = c.blocking;
    applet->StartDBService(service.get(), 4, Recording());
    EXPECT_EQ(completions, (std::vector<TCompletion>{{service.get(), 4, c.reported, true}}));
    EXPECT_FALSE(applet->GetAreDBServicesRunning());
    EXPECT_FALSE(applet->DBServicePollTimer->Enabled());
    EXPECT_FALSE(BarTaken());
    // Far beyond the first poll at 200 ms, so a service wrongly left in the list would have been
    // polled by now.
    clock.Step(2000);
    EXPECT_EQ(service->Polls, 0);
  }

  // A start that raises is reported, then raised to the caller.
  ComPtr<TServiceDouble> running = Service(), raising = Service();
  applet->StartDBService(running.get(), 5, Recording());
  raising->StartRaises = true;
  completions.clear();
  EXPECT_THROW(applet->StartDBService(raising.get(), 6, Recording()), EInvalidOperation);
  // The last flag is false because the service started before it still runs; the failed start
  // leaves that one alone.
  EXPECT_EQ(completions, (std::vector<TCompletion>{{raising.get(), 6, COVAPIUndefined, false}}));
  EXPECT_FALSE(applet->IsDBServiceRunning(raising.get()));
  EXPECT_THROW(applet->StartDBService(nullptr, 7, Recording()), EInvalidArgument);
  applet->CancelDBServices();
}

TEST_F(DBServicesAppletTest, RaisingCallbackIsShownAndThePollGoesOn) {
  std::vector<std::pair<QString, QString>> shown;
  // Answers the error dialogs in place of a user and keeps their texts, so no modal dialog holds
  // up the poll.
  TModalDialogHookScope hook([&](const TModalDialog& dialog) {
    shown.emplace_back(dialog.Caption, dialog.Text);
    return mrOk;
  });
  ComPtr<TServiceDouble> raising = Service(), quiet = Service();
  int quietProgress = 0;
  applet->StartDBServiceWProg(
      raising.get(), 1, [](auto&&...) { throw EInvalidOperation(QStringLiteral("progress failed")); },
      [](auto&&...) { throw EInvalidOperation(QStringLiteral("completion failed")); });
  applet->StartDBServiceWProg(quiet.get(), 2, [&](auto&&...) { ++quietProgress; }, Recording());

  clock.Step(200);
  EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{{QStringLiteral("Internal exception"),
                                                                QStringLiteral("progress failed")}}));
  EXPECT_EQ(quietProgress, 1);
  // The second poll raises twice for this service, once in its progress call and once in its
  // completion: 1 + 2 = 3 dialogs. It leaves the list even so, and the quiet service gets its
  // second progress call in the same poll.
  raising->Status = 2;
  clock.Step(700);
  EXPECT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown.back().second, QStringLiteral("completion failed"));
  EXPECT_EQ(quietProgress, 2);
  EXPECT_FALSE(applet->IsDBServiceRunning(raising.get()));
  quiet->Status = 2;
  clock.Step(1200);
  // Only the quiet service records completions. It has the last flag, which shows that the raising
  // one is no longer counted.
  EXPECT_EQ(completions, (std::vector<TCompletion>{{quiet.get(), 2, 0, true}}));
}

TEST_F(DBServicesAppletTest, AppletStaysOpenWhileAServiceRuns) {
  ShowAll(applet);
  ComPtr<TServiceDouble> service = Service();
  applet->StartDBService(service.get(), 1, Recording());
  // Turns null when the applet is deleted, which tells a refused close from a real one without
  // touching a dead object.
  QPointer<TDemoSitesApplet> alive(applet);
  Close(applet);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(applet->GetIsClosing());

  service->Status = 2;
  // The service leaves the list at a poll, not when its status changes, so the second Close has to
  // come after this step.
  clock.Step(200);
  Close(applet);
  EXPECT_FALSE(alive);
}

// ---- the embedded server's demo services, in a transaction below the applet's BR-trigger

class DemoDBServicesAppletTest : public DBServicesAppletTest {
 protected:
  // Makes a service whose own transaction sits under the applet's. The parent is set before
  // Connect, and name and transaction are in place before the caller asks for arguments or starts
  // it.
  ComPtr<IOVDBService> DemoService(const char* name) {
    ComPtr<TOVTransactionInterface> transaction(new TOVTransactionInterface);
    transaction->Set_ParentTransaction(applet->BRTriggerTransaction.get());
    transaction->Connect();
    ComPtr<TOVDBServiceInterface> service(new TOVDBServiceInterface);
    service->Set_Name(QString::fromLatin1(name));
    service->Set_Transaction(transaction.get());
    return ComPtr<IOVDBService>(static_cast<IOVDBService*>(service.get()));
  }
};

TEST_F(DemoDBServicesAppletTest, EachDemoServiceIsReportedWithItsCode) {
  const struct {
    const char* name;
    OleVariant argument;  // the first one's value, when it has arguments
    int32_t code;
    bool atOnce;
  } cases[] = {
      {"Demo: Count objects", QStringLiteral("BOSite"), 0, true},  // blocking
      {"Demo: Fails to start", {}, OA_SERVICE_CANNOT_START, true},
      {"Demo: Progress", 1, 0, false},
      {"Demo: Ends with errors", {}, 1033, false},
      {"Demo: Ends without result", {}, 2065, false},
      {"Demo: Throws", {}, 1033, false},  // the server's error in the transaction
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    completions.clear();
    ComPtr<IOVDBService> service = DemoService(c.name);
    // Services listed with an empty argument are not asked for argument 0, as they may have none.
    if (!c.argument.IsEmpty()) service->Get_Arguments(0)->Set_Value(c.argument);
    applet->StartDBService(service.get(), 3, Recording());
    if (!c.atOnce) {
      EXPECT_TRUE(applet->IsDBServiceRunning(service.get()));
      EXPECT_TRUE(completions.empty());
      // Only the applet's polls ask the server, as the service's errors are read once.
      ASSERT_TRUE(PumpUntil([&] {
        // The server works in real time while the applet polls on the driven clock, so each round
        // steps exactly one interval and causes one poll. The interval is read anew each time
        // because it grows.
        clock.Step(applet->DBServicePollTimer->Interval());
        return !completions.empty();
      }));
    }
    EXPECT_EQ(completions, (std::vector<TCompletion>{{service.get(), 3, c.code, true}}));
    EXPECT_FALSE(applet->GetAreDBServicesRunning());
    EXPECT_FALSE(BarTaken());
  }
}

TEST_F(DemoDBServicesAppletTest, RunningDemoServiceShowsItsStepsUntilCancelled) {
  ComPtr<IOVDBService> service = DemoService("Demo: Progress");
  // The other test passes 1 and waits for the end; the larger value here keeps the service running
  // until it is cancelled.
  service->Get_Arguments(0)->Set_Value(1000);
  applet->StartDBService(service.get(), 1, Recording());
  // Asks the service directly while the clock stands still, so the applet's first poll, 200 ms on,
  // already finds progress to show.
  ASSERT_TRUE(PumpUntil([&] { return service->Get_CompletionPercentage() > 0; }));
  clock.Step(200);
  EXPECT_GT(BarPercent(), 0);
  EXPECT_TRUE(bar->Caption().startsWith(QStringLiteral("Step "))) << bar->Caption().toStdString();

  applet->CancelDBServices();
  EXPECT_EQ(completions, (std::vector<TCompletion>{{service.get(), 1, 2065, true}}));
  // Unlike the double, a demo service changes its status when stopped: 0, ended without a result.
  EXPECT_EQ(service->Get_Status(), 0) << "stopped on the server";
}

}  // namespace
