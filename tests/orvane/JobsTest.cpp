// Job automation on a driven clock. Day d = Monday 2027-01-04 00:00 UTC plus d days.
//
// The group G (its trigger DAILY every day at 06:00) has the steps S0 (COUNT),
// S1 (ERR, ends with errors), S2 (OK2) and S3 (FIX): S0 -> S1 on completion,
// S1 -> S2 on success, S1 -> S3 on failure. Each run of G runs S0, S1, S3 in
// that order and passes S2 by. STOPPED (its own daily trigger) is stopped.

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <atomic>

#include "OrvaneFixture.h"
#include "orvane/server/Jobs.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Services.h"
#include "orvane/server/Transaction.h"

namespace jobs_test {

using namespace orvane;

constexpr qint64 kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr qint64 kDay = 86400, kH = 3600;
// Hours may pass 24 or days be negative, since this is plain addition: At(0, 6) is 1799020800 + 6
// * 3600 = 1799042400.
constexpr qint64 At(qint64 day, qint64 hour) { return kT0 + day * kDay + hour * kH; }
// Unlike At, this takes calendar dates, so the table below can name month ends and leap days
// directly. The zone is given as UTC, so results do not shift with the machine's local zone.
qint64 Utc(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()).toSecsSinceEpoch();
}

// Ids of objects in PlanText; the two must be changed together. The step ids do not follow the run
// order: S0, which runs first, has the highest id (24), so a group run in id order would fail the
// tests.
enum : int32_t {
  kCount = 10, kErr = 12, kOk2 = 13, kFix = 15, kGroup = 20, kS0 = 24, kS1 = 21, kS2 = 22, kDaily = 30,
  kStopped = 40, kStoppedTrigger = 41, kProgress = 50, kViewerEvent = 60, kWrites = 70, kShell = 80
};

QByteArray PlanText() {
  // One object a line: its class, its id, then its fields. Fields ending in P hold the id of
  // another object, so eventP=12 makes step S1 run ERR. Tests rely on what is absent too: no
  // trigger lists PROGRESS, and no BOSelectedDay exists.
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
BOAccessRight id=4 userP=2 code="Demo: Throws" access=3
BOServiceEvent id=10 code="COUNT" ServiceName="Demo: Count objects" ownerName="planner"
BOEventParameter id=11 serviceEventP=10 number=0 value="SYSUser"
BOServiceEvent id=12 code="ERR" ServiceName="Demo: Ends with errors" ownerName="planner"
BOServiceEvent id=13 code="OK2" ServiceName="Demo: Count objects" ownerName="planner"
BOEventParameter id=14 serviceEventP=13 number=0 value="BOUser"
BOServiceEvent id=15 code="FIX" ServiceName="Demo: Count objects" ownerName="planner"
BOEventParameter id=16 serviceEventP=15 number=0 value="BOUser"
BOEventGroup id=20 code="G" ownerName="planner"
BOEventStep id=21 code="S1" eventP=12 eventGroupP=20
BOEventStep id=22 code="S2" eventP=13 eventGroupP=20
BOEventStep id=23 code="S3" eventP=15 eventGroupP=20
BOEventStep id=24 code="S0" eventP=10 eventGroupP=20
BOEventLink id=25 type=3 eventStepPredP=24 eventStepSuccP=21
BOEventLink id=26 type=1 eventStepPredP=21 eventStepSuccP=22
BOEventLink id=27 type=2 eventStepPredP=21 eventStepSuccP=23
BOServiceEvent id=40 code="STOPPED" ServiceName="Demo: Count objects" ownerName="planner" realTimeStatus=3
BOEventParameter id=42 serviceEventP=40 number=0 value="BOUser"
BOServiceEvent id=50 code="PROGRESS" ServiceName="Demo: Progress" ownerName="planner"
BOEventParameter id=51 serviceEventP=50 number=0 value="300"
BOServiceEvent id=60 code="VIEWER" ServiceName="Demo: Count objects" ownerName="viewer"
BOEventParameter id=61 serviceEventP=60 number=0 value="BOUser"
BOSite id=90 code="S1"
BOWarehouse id=91 code="W1" siteP=90
BOWarehouse id=92 code="W2" siteP=90
BOItem id=93 code="I1"
BOWarehouseSKUItem id=94 code="I1@W1" itemP=93 warehouseP=91 siteP=90
BOServiceEvent id=70 code="WRITES" ServiceName="BR: Create distribution process" ownerName="planner"
BOEventParameter id=71 serviceEventP=70 number=0 value="DP-JOB"
BOEventParameter id=72 serviceEventP=70 number=2 value="91"
BOEventParameter id=73 serviceEventP=70 number=3 value="92"
BOEventParameter id=74 serviceEventP=70 number=5 value="86400"
BOServiceEvent id=75 code="TRANSIENT" ServiceName="Where Used Metrics" ownerName="planner"
BOEventParameter id=76 serviceEventP=75 number=0 value="94"
BOShellEvent id=80 code="SHELL" commandString="touch /tmp/never" ownerName="planner"
BOServiceEvent id=100 code="UNKNOWN" ServiceName="No such service" ownerName="planner"
BOServiceEvent id=101 code="PRIVATE" ServiceName="BR: Generate all buckets" ownerName="planner"
BOServiceEvent id=102 code="DENIED" ServiceName="Demo: Throws" ownerName="planner"
BOServiceEvent id=103 code="MISFIT" ServiceName="Demo: Progress" ownerName="planner"
BOEventParameter id=104 serviceEventP=103 number=0 value="abc"
BOServiceEvent id=105 code="EMPTY" ServiceName="Demo: Progress" ownerName="planner"
BOEventParameter id=106 serviceEventP=105 number=0 value=""
)";
  // The triggers are added apart from the raw text because their start dates are computed from
  // kT0. The list in eventPV names the events run: 20 is the group G, and 41 below lists 40, the
  // stopped event.
  text += QStringLiteral("BOEventTrigger id=30 code=\"DAILY\" repetitionType=2 frequency=86400 startDate=%1 eventPV=[20]\n")
              .arg(At(0, 6)).toUtf8();
  text += QStringLiteral("BOEventTrigger id=41 code=\"DAILY2\" repetitionType=2 frequency=86400 startDate=%1 eventPV=[40]\n")
              .arg(At(0, 7)).toUtf8();
  return text;
}

// The next runs, by hand.
TEST(NextRunTest, Table) {
  // Each schedule in the table starts here, and its time of day carries over: the weekly and
  // monthly runs expected below all fall at 09:00.
  const qint64 jan4 = Utc(2027, 1, 4, 9);  // a Monday, 09:00
  // The schedule's values are, in order, repetition, start, end, frequency in seconds and days.
  // Weekly days count from Sunday as 1, so {2, 5} is Monday and Thursday: after Monday January 4
  // comes Thursday January 7. Monthly days past a month's end fall on its last day, so 31 gives
  // February 28 in 2027 and 29 in 2028.
  struct Case {
    const char* what;
    Schedule schedule;
    // Exclusive: the next run must lie strictly later. A single run at jan4 is still found from
    // jan4 - 1 but not from jan4 itself. The end date, by contrast, is inclusive: a run due
    // exactly then is still expected.
    qint64 after;
    // Empty when no run is left, or when the schedule lacks what it needs, such as a frequency or
    // days.
    std::optional<qint64> next;
  } cases[] = {
      {"once, ahead", {kRepeatOnce, jan4, {}, 0, {}}, jan4 - 1, jan4},
      {"once, past", {kRepeatOnce, jan4, {}, 0, {}}, jan4, std::nullopt},
      {"periodic, a future start", {kRepeatPeriodic, jan4, {}, 3600, {}}, jan4 - 86400, jan4},
      {"periodic, between runs", {kRepeatPeriodic, jan4, {}, 3600, {}}, jan4 + 5400, jan4 + 7200},
      {"periodic, on the end date", {kRepeatPeriodic, jan4, jan4 + 7200, 3600, {}}, jan4 + 3600, jan4 + 7200},
      {"periodic, past the end date", {kRepeatPeriodic, jan4, jan4 + 7200, 3600, {}}, jan4 + 7200, std::nullopt},
      {"periodic without frequency", {kRepeatPeriodic, jan4, {}, 0, {}}, jan4 - 1, std::nullopt},
      {"weekly Monday, Thursday, from Monday's run", {kRepeatWeekly, jan4, {}, 0, {2, 5}}, jan4, Utc(2027, 1, 7, 9)},
      {"weekly, Thursday to next Monday", {kRepeatWeekly, jan4, {}, 0, {2, 5}}, Utc(2027, 1, 7, 9), Utc(2027, 1, 11, 9)},
      {"weekly, a Sunday", {kRepeatWeekly, jan4, {}, 0, {1}}, jan4, Utc(2027, 1, 10, 9)},
      {"weekly without days", {kRepeatWeekly, jan4, {}, 0, {}}, jan4 - 1, std::nullopt},
      {"monthly 31 in February 2027", {kRepeatMonthly, jan4, {}, 0, {31}}, Utc(2027, 1, 31, 9), Utc(2027, 2, 28, 9)},
      {"monthly 31 in February 2028", {kRepeatMonthly, jan4, {}, 0, {31}}, Utc(2028, 1, 31, 9), Utc(2028, 2, 29, 9)},
      {"monthly 30 and 31 in April: once on the 30th", {kRepeatMonthly, jan4, {}, 0, {30, 31}}, Utc(2027, 4, 30, 9),
       Utc(2027, 5, 30, 9)},
      {"monthly 1 and 31, the first", {kRepeatMonthly, jan4, {}, 0, {1, 31}}, Utc(2027, 1, 31, 9), Utc(2027, 2, 1, 9)},
      {"monthly, not before the start", {kRepeatMonthly, jan4, {}, 0, {1}}, jan4 - 10 * 86400, Utc(2027, 2, 1, 9)},
      {"monthly, past the end date", {kRepeatMonthly, jan4, Utc(2027, 2, 27), 0, {28}}, jan4, Utc(2027, 1, 28, 9)},
      {"monthly, none left before the end", {kRepeatMonthly, jan4, Utc(2027, 2, 27), 0, {28}}, Utc(2027, 1, 28, 9),
       std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NextRun(c.schedule, c.after), c.next) << c.what;
}

// Every service the schema lists has a routine.
TEST(JobServicesTest, EverySchemaServiceHasARoutine) {
  // Adding a service to the schema without a routine fails here, with the service's name in the
  // message.
  const auto schema = Schema::Builtin();
  for (const ServiceDef& s : schema->Services()) EXPECT_NE(FindServiceRoutine(s.name), nullptr) << s.name.toStdString();
}

// Gives each test a database made anew from PlanText, two sessions on it and a clock that moves
// only when a test sets it. Jobs run apart from the test's thread of control, so helpers touch the
// data under the server's mutex and wait for the runner with it released.
class JobsTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    // The clock is in place before the database is made, because next run dates are already worked
    // out when a test begins: the first test reads At(0, 6) before any tick.
    now = At(0, 0);
    SetJobClock([this] { return now.load(); });
    QString error;
    ASSERT_EQ(EmbeddedServer::Instance().CreateDatabaseFromText(QStringLiteral("Orvane"), QStringLiteral("2_008"),
                                                               QStringLiteral("jobs"),
                                                               WriteFile(QStringLiteral("jobs.txt"), PlanText()),
                                                               kPlanPasswords, &error),
              0)
        << error.toStdString();
    // Logon reports failure only through a null session, hence the check of both pointers below.
    planner = Logon("planner", "plan");
    admin = Logon("admin", "S3cret!");
    ASSERT_TRUE(planner && admin);
  }
  void TearDown() override {
    // Jobs are let finish first, while the session and the clock they may use still exist. Runner
    // reads admin->database, so this is skipped when SetUp failed before logging on.
    if (admin) Runner()->Wait();
    {
      std::lock_guard lock(EmbeddedServer::Instance().Mutex());
      planner.reset();
      admin.reset();
    }
    // The clock function captures this fixture, so it must be removed before the fixture is
    // destroyed.
    SetJobClock(nullptr);
    OrvaneFixture::TearDown();
  }

  // Bound to the database named jobs; a test that makes another database has to call LogOn itself.
  // The status is dropped, and a null result stands for a failed logon.
  std::shared_ptr<Session> Logon(const char* user, const char* password) {
    std::shared_ptr<Session> session;
    EmbeddedServer::Instance().LogOn(QStringLiteral("jobs"), QStringLiteral("Orvane"), QString::fromLatin1(user),
                                     QString::fromLatin1(password), QString(), session);
    return session;
  }
  // The returned pointer shares ownership, so the runner stays alive after the mutex is released
  // and the caller can wait on it without holding the lock. It needs admin to be set.
  std::shared_ptr<JobRunner> Runner() {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    return DatabaseJobs(admin->database);
  }
  // Moves time to t and runs what is due then. Returning only after the jobs have ended makes runs
  // repeatable: nothing from one tick is still going when the next one starts.
  void Tick(qint64 t) {
    // Set before the runner's tick, so that code reading the clock during the jobs sees the same
    // time as the tick.
    now = t;
    {
      std::lock_guard lock(EmbeddedServer::Instance().Mutex());
      // Runner locks the mutex again on this thread, so this depends on a mutex that its holder
      // may lock twice.
      Runner()->Tick(t);
    }
    Runner()->Wait();
  }
  // Reads through a new transaction each time, so it shows what is committed now. A destroyed or
  // unknown object gives the text <gone>, whatever field is asked for; a field without an index
  // gives <no field>.
  QVariant Value(int32_t id, const char* field) {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    RootTransaction root(admin->database, QStringLiteral("Root"));
    const auto row = root.Read(id);
    if (!row) return QVariant(QStringLiteral("<gone>"));
    const int at = row->cls->FieldIndex(row->cls->Field(QString::fromLatin1(field)));
    return at >= 0 ? row->values.at(size_t(at)) : QVariant(QStringLiteral("<no field>"));
  }
  // A value that is no number reads as 0, the markers <gone> and <no field> included. An expected
  // 0 therefore does not prove that the object or field exists; use Value where that matters.
  qint64 Int(int32_t id, const char* field) { return Value(id, field).toLongLong(); }
  // Writes and commits as the session: the commit's status, its error codes in codes.
  // changes answers the status of its writes.
  int32_t Commit(const std::shared_ptr<Session>& session, const std::function<int32_t(ReadWriteTransaction&)>& changes,
                 std::vector<int32_t>* codes = nullptr) {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    auto root = std::make_shared<RootTransaction>(session->database, QStringLiteral("Root"));
    ReadWriteTransaction t(root, session, QStringLiteral("test"), 0, session->readOnly);
    const int32_t written = changes(t);
    // A failed write skips the commit, and its status is the answer. The errors are taken in both
    // cases, so codes can hold those of the write or those found by the commit.
    const int32_t status = written != 0 ? written : t.Commit(false, {});
    for (const TransactionError& e : t.TakeErrors())
      if (codes) codes->push_back(e.code);
    return status;
  }
  int32_t Set(const std::shared_ptr<Session>& session, int32_t id, const char* field, const QVariant& value,
              std::vector<int32_t>* codes = nullptr) {
    return Commit(
        session,
        [&](ReadWriteTransaction& t) {
          // The field is looked up in the object's own class, so one helper serves events,
          // triggers and parameters alike.
          const ClassDef* cls = t.ClassOf(id);
          const FieldValue write{cls->Field(QString::fromLatin1(field)), value};
          return t.Set(id, FieldValues(&write, 1));
        },
        codes);
  }
  // The request fields work both ways: writing 1 asks for the action, and reading 1 says that the
  // action is open at present. A stopped event, for example, reads 1 in realTimeResume and 0 in
  // realTimeStart.
  int32_t Request(int32_t event, const char* request, const std::shared_ptr<Session>& by = nullptr) {
    return Set(by ? by : planner, event, request, qint64(1));
  }
  // Whole rows are compared when two simulations are matched, so a field added here becomes part
  // of that comparison.
  struct RunRow {
    int32_t event;
    qint64 start;
    qint64 status;
    QString errors;
    bool operator==(const RunRow&) const = default;
  };
  // Every stored run, in the order they were recorded.
  std::vector<RunRow> Runs(int32_t event = -1) {
    // A negative event, the default, selects the runs of all events, steps and groups together.
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    RootTransaction root(admin->database, QStringLiteral("Root"));
    std::vector<RunRow> out;
    for (const Row& r : root.ReadExtent(*admin->database->Meta()->Class(u"BOEventRun"))) {
      const auto get = [&](const char* f) { return r.values.at(size_t(r.cls->FieldIndex(r.cls->Field(QString::fromLatin1(f))))); };
      RunRow row{int32_t(get("eventP").toLongLong()), get("startDate").toLongLong(), get("status").toLongLong(),
                 get("errors").toString()};
      if (event < 0 || row.event == event) out.push_back(row);
    }
    return out;
  }
  QString Message(int32_t code) { return admin->database->Meta()->Message(code, u"ENU"); }

  // Atomic, because the clock function may read it from a job while the test sets it.
  std::atomic<qint64> now{0};
  // The helpers reach the database through admin, so a test that reopens or replaces the database
  // must assign it again.
  std::shared_ptr<Session> planner, admin;
};

// Two weeks, ticking every hour: the daily trigger runs its group once a day at 06:00.
TEST_F(JobsTest, TwoWeeksOfTheDailyGroup) {
  EXPECT_EQ(Int(kDaily, "realTimeNextExecutionDate"), At(0, 6));
  EXPECT_EQ(Int(kGroup, "realTimeStatus"), kEventScheduled);
  EXPECT_EQ(Int(kGroup, "realTimeNextExecutionDate"), At(0, 6));
  // The ticks go from day 0 at 00:00 to day 13 at 23:00, 336 in all, and pass 06:00 fourteen
  // times.
  for (qint64 t = At(0, 0); t < At(14, 0); t += kH) Tick(t);
  std::vector<RunRow> group = Runs(kGroup);
  ASSERT_EQ(group.size(), 14u);
  for (size_t d = 0; d < group.size(); ++d) {
    EXPECT_EQ(group[d].start, At(qint64(d), 6));
    EXPECT_EQ(group[d].status, kRunFailed);  // its step S1 failed
  }
  // Steps in link order, S2 passed by after S1's failure, S3 run on it; each before its group.
  std::vector<int32_t> firstDay;
  // The clock stands still during a tick, so the group and the steps it runs share one start time,
  // and that time picks out a single day's runs.
  for (const RunRow& r : Runs())
    if (r.start == At(0, 6)) firstDay.push_back(r.event);
  // The group comes last because its run is recorded once its steps are done.
  EXPECT_EQ(firstDay, (std::vector<int32_t>{kCount, kErr, kFix, kGroup}));
  EXPECT_TRUE(Runs(kOk2).empty());
  EXPECT_EQ(Runs(kFix).size(), 14u);
  EXPECT_EQ(Int(kFix, "status"), kRunSucceeded);
  EXPECT_EQ(Int(kErr, "status"), kRunFailed);
  EXPECT_TRUE(Value(kErr, "realTimeLastErrors").toString().contains(Message(kServiceEndedWithErrors)));
  // A group's errors name the step they came from by its code, here S1.
  EXPECT_TRUE(Value(kGroup, "realTimeLastErrors").toString().startsWith(QStringLiteral("S1: ")));
  EXPECT_EQ(Int(kGroup, "realTimeLastExecutionDate"), At(13, 6));
  EXPECT_EQ(Int(kGroup, "realTimeNextExecutionDate"), At(14, 6));
  // The stopped event never ran, and Resume does not catch up what it missed.
  EXPECT_TRUE(Runs(kStopped).empty());
  EXPECT_EQ(Int(kStopped, "realTimeStatus"), kEventStopped);
  // While stopped, an event offers Resume and not Start.
  EXPECT_EQ(Int(kStopped, "realTimeResume"), 1);
  EXPECT_EQ(Int(kStopped, "realTimeStart"), 0);
  ASSERT_EQ(Request(kStopped, "realTimeResume"), 0);
  Runner()->Wait();
  EXPECT_EQ(Int(kStopped, "realTimeStatus"), kEventScheduled);
  EXPECT_TRUE(Runs(kStopped).empty());
  // The event's trigger is due at 07:00, but the first tick after that comes at 08:00. It runs
  // once, and the run carries the tick's time, not the time it was due.
  Tick(At(14, 8));
  ASSERT_EQ(Runs(kStopped).size(), 1u);
  EXPECT_EQ(Runs(kStopped)[0].start, At(14, 8));
}

// Commits of a trigger, or of its links to events, schedule its events again.
TEST_F(JobsTest, ACommitOfATriggerOrOfItsLinksSchedulesItsEventsAgain) {
  // The clock is still at 00:00, so moving the start from 06:00 to 09:00 leaves a run ahead on the
  // same day. No tick is needed: the commit alone updates the trigger and its group.
  ASSERT_EQ(Set(admin, kDaily, "startDate", At(0, 9)), 0);
  EXPECT_EQ(Int(kDaily, "realTimeNextExecutionDate"), At(0, 9));
  EXPECT_EQ(Int(kGroup, "realTimeNextExecutionDate"), At(0, 9));
  EXPECT_EQ(Int(kCount, "realTimeNextExecutionDate"), 0) << "no trigger runs it";
  // Links from the trigger's side: COUNT joins the events of DAILY and takes over its next run
  // date.
  ASSERT_EQ(Commit(admin, [](ReadWriteTransaction& t) { return t.Link(kDaily, QStringLiteral("eventPV"), kCount, true); }),
            0);
  EXPECT_EQ(Int(kCount, "realTimeNextExecutionDate"), At(0, 9));
}

TEST_F(JobsTest, TheSameRunsTwice) {
  const auto simulate = [&] {
    for (qint64 t = At(0, 0); t < At(14, 0); t += kH) Tick(t);
    std::vector<RunRow> runs = Runs();
    // Error texts are left out of the comparison; event, start, status and order must match.
    for (RunRow& r : runs) r.errors.clear();
    return runs;
  };
  const std::vector<RunRow> first = simulate();
  // Again on a database made anew.
  Runner()->Wait();
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    planner.reset();
    admin.reset();
  }
  // Both sessions are let go, under the mutex, before the server is started again.
  EmbeddedServer::Instance().Start();
  now = At(0, 0);
  QString error;
  ASSERT_EQ(EmbeddedServer::Instance().CreateDatabaseFromText(QStringLiteral("Orvane"), QStringLiteral("2_008"),
                                                             QStringLiteral("jobs2"),
                                                             WriteFile(QStringLiteral("jobs2.txt"), PlanText()),
                                                             kPlanPasswords, &error),
            0);
  EmbeddedServer::Instance().LogOn(QStringLiteral("jobs2"), QStringLiteral("Orvane"), QStringLiteral("admin"),
                                   QStringLiteral("S3cret!"), QString(), admin);
  ASSERT_TRUE(admin);
  planner = admin;
  EXPECT_EQ(simulate(), first);
  // Each day gives four rows: COUNT, ERR, FIX and the group. The stopped event adds none, so 14
  // days make 56. This also keeps two empty simulations from passing as equal.
  EXPECT_EQ(first.size(), 14u * 4);
}

TEST_F(JobsTest, MissedWhileClosedRunsOnce) {
  Tick(At(0, 12));  // today's 06:00 run, late
  ASSERT_EQ(Runs(kGroup).size(), 1u);
  // The database closes; three days later it opens again.
  Runner()->Wait();
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    // Keeps the database alive while the sessions are reset. Declared after the lock, it is
    // destroyed before it, so this last hold is also given up with the mutex held.
    const auto db = admin->database;
    planner.reset();
    admin.reset();
  }
  EmbeddedServer::Instance().Start();
  // Set before logging on, because opening the database is what finds the missed runs: no Tick
  // follows, and the run expected below starts at this time.
  now = At(3, 12);
  admin = Logon("admin", "S3cret!");
  ASSERT_TRUE(admin);
  Runner()->Wait();
  const std::vector<RunRow> runs = Runs(kGroup);
  // The 06:00 runs of days 1, 2 and 3 were all missed, yet only one is made up, giving two with
  // day 0's.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].start, At(3, 12));
  // The late run does not shift the schedule: the next one is back at 06:00.
  EXPECT_EQ(Int(kGroup, "realTimeNextExecutionDate"), At(4, 6));
  planner = admin;
}

TEST_F(JobsTest, StartStopAndResume) {
  EXPECT_EQ(Int(kProgress, "realTimeStatus"), kEventNotScheduled);
  ASSERT_EQ(Request(kProgress, "realTimeStart"), 0);
  // Read without waiting, so the job must still be going here; a service that ended at once would
  // make this and the refusal below fail.
  EXPECT_EQ(Int(kProgress, "realTimeStatus"), kEventRunning);
  EXPECT_EQ(Int(kProgress, "realTimeStart"), 0);
  EXPECT_EQ(Int(kProgress, "realTimeStop"), 1);
  // Start while running is refused.
  std::vector<int32_t> codes;
  EXPECT_NE(Set(planner, kProgress, "realTimeStart", qint64(1), &codes), 0);
  EXPECT_EQ(codes, std::vector<int32_t>{kJobRequestRefused});
  ASSERT_EQ(Request(kProgress, "realTimeStop"), 0);
  // Stop is only a request, accepted while the job goes on; the stopped status is certain once the
  // runner is done.
  Runner()->Wait();
  EXPECT_EQ(Int(kProgress, "realTimeStatus"), kEventStopped);
  EXPECT_EQ(Int(kProgress, "status"), kRunStopped);
  EXPECT_EQ(Int(kProgress, "realTimeResume"), 1);
  EXPECT_EQ(Int(kProgress, "realTimeStart"), 0);
  EXPECT_EQ(Int(kProgress, "realTimeStop"), 0);
  ASSERT_EQ(Request(kProgress, "realTimeResume"), 0);
  // Resume does not run the event again. With no trigger it goes back to not scheduled, and Start
  // is open once more.
  EXPECT_EQ(Int(kProgress, "realTimeStatus"), kEventNotScheduled);
  EXPECT_EQ(Int(kProgress, "realTimeStart"), 1);
  // Writes other than the accepted requests are refused.
  codes.clear();
  // The event is no longer stopped, so there is nothing to resume.
  EXPECT_NE(Set(planner, kProgress, "realTimeResume", qint64(1), &codes), 0);
  EXPECT_EQ(codes, std::vector<int32_t>{kJobRequestRefused});
  codes.clear();
  // Start is open at this point, so it is the value that is refused: a request has to write 1.
  EXPECT_NE(Set(planner, kProgress, "realTimeStart", qint64(0), &codes), 0);
  EXPECT_EQ(codes, std::vector<int32_t>{kJobRequestRefused});
  // A request rolled back runs nothing.
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    auto root = std::make_shared<RootTransaction>(planner->database, QStringLiteral("Root"));
    ReadWriteTransaction t(root, planner, QStringLiteral("test"), 0, false);
    const FieldValue write{t.ClassOf(kCount)->Field(u"realTimeStart"), qint64(1)};
    // The write itself is accepted; a job starts only with the commit, which the rollback rules
    // out.
    ASSERT_EQ(t.Set(kCount, FieldValues(&write, 1)), 0);
    t.Rollback();
  }
  Runner()->Wait();
  EXPECT_TRUE(Runs(kCount).empty());
}

TEST_F(JobsTest, RunRefusals) {
  struct Case {
    int32_t event;
    int32_t code;
  } cases[] = {{100, kJobUnknownService}, {101, kJobPrivateService}, {102, kJobServiceDenied},
               {103, kJobBadArgument},    {105, kJobArgumentMissing}};
  for (const Case& c : cases) {
    // The request is accepted and the refusal shows only as the run's status. Event 102 is refused
    // although admin asks for it, since what counts for the run is the right of its owner, the
    // planner.
    ASSERT_EQ(Request(c.event, "realTimeStart", admin), 0) << c.event;
    Runner()->Wait();
    EXPECT_EQ(Int(c.event, "status"), kRunRefused) << c.event;
    EXPECT_EQ(Value(c.event, "realTimeLastErrors").toString(), Message(c.code)) << c.event;
  }
  // The planner may not ask for a service denied to it.
  std::vector<int32_t> codes;
  // Here the user who asks is the one without the right, so the commit fails and no run comes of
  // it.
  EXPECT_NE(Set(planner, 102, "realTimeStart", qint64(1), &codes), 0);
  EXPECT_EQ(codes, std::vector<int32_t>{kJobServiceDenied});
  // An event of a user who may only read fails as the service could not write.
  ASSERT_EQ(Request(kViewerEvent, "realTimeStart", admin), 0);
  Runner()->Wait();
  // Failed and not refused: the service was begun and met the limit when it came to write.
  EXPECT_EQ(Int(kViewerEvent, "status"), kRunFailed);
  EXPECT_EQ(Value(kViewerEvent, "realTimeLastErrors").toString(), Message(OA_READ_ONLY_GRANTED));
  // Shell events never run.
  ASSERT_EQ(Request(kShell, "realTimeStart", admin), 0);
  Runner()->Wait();
  // The request is accepted as for other events, but the run is recorded as not executed.
  EXPECT_EQ(Int(kShell, "status"), kRunNotExecuted);
  // This would exist had the command run. A file of that name left by anything else fails the test
  // too.
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/never")));
}

TEST_F(JobsTest, CompletedRunsKeepTheirChangesOnly) {
  ASSERT_EQ(Request(kWrites, "realTimeStart"), 0);
  Runner()->Wait();
  ASSERT_EQ(Int(kWrites, "status"), kRunSucceeded) << Value(kWrites, "realTimeLastErrors").toString().toStdString();
  ASSERT_EQ(Request(75, "realTimeStart"), 0);
  Runner()->Wait();
  ASSERT_EQ(Int(75, "status"), kRunSucceeded) << Value(75, "realTimeLastErrors").toString().toStdString();
  // Taken only after the last wait, so the jobs above are not held up by it.
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  Storage& store = admin->database->Store();
  const Schema& schema = *admin->database->Meta();
  const ClassDef* process = schema.Class(u"BODistributionProcess");
  // The code is the event's parameter number 0, so this shows both that the argument arrived and
  // that the run's object was committed, once.
  EXPECT_EQ(store.FindByField(*process, *process->Field(u"code"), QStringLiteral("DP-JOB"), false).size(), 1u);
  // The metrics run succeeded as well, but the objects it works with are not kept in the store.
  EXPECT_TRUE(store.Extent(*schema.Class(u"BOPAEWhereUsed")).empty());
}

TEST_F(JobsTest, CommitRefusals) {
  struct Case {
    const char* what;
    std::function<int32_t(ReadWriteTransaction&)> change;
    int32_t code;
  };
  // Builds a change to be made later, inside Commit. It copies its arguments, as the function it
  // returns outlives this call.
  const auto set = [](int32_t id, const char* field, QVariant value) {
    return [=](ReadWriteTransaction& t) {
      const FieldValue w{t.ClassOf(id)->Field(QString::fromLatin1(field)), value};
      return t.Set(id, FieldValues(&w, 1));
    };
  };
  const auto create = [](const char* cls, std::vector<std::pair<const char*, QVariant>> values) {
    return [=](ReadWriteTransaction& t) {
      const ClassDef* c = t.Data().Meta()->Class(QString::fromLatin1(cls));
      std::vector<FieldValue> w;
      // Fields are resolved when the change runs, since only then is there a transaction whose
      // schema can be asked.
      for (const auto& [f, v] : values) w.push_back({c->Field(QString::fromLatin1(f)), v});
      int32_t id = -1;
      return t.Create(*c, w, id);
    };
  };
  // Each change breaks one rule. The new link from S1 back to S0 closes a circle with the plan's
  // S0 -> S1, and the end date At(0, 5) lies one hour before the start At(0, 6).
  const std::vector<Case> cases = {
      {"a private service", set(kCount, "ServiceName", QStringLiteral("BR: Generate all buckets")), kJobPrivateService},
      {"a link cycle", create("BOEventLink", {{"type", qint64(1)}, {"eventStepPredP", qint64(kS1)}, {"eventStepSuccP", qint64(kS0)}}),
       kJobLinkCycle},
      {"frequency 0", set(kDaily, "frequency", qint64(0)), kJobBadFrequency},
      {"an end before the start", set(kDaily, "endDate", At(0, 5)), kJobBadEndDate},
      {"day 8 weekly",
       [&](ReadWriteTransaction& t) {
         // Joined with | and not ||, so both writes are made whatever the first one answers, and
         // the result is 0 only if both succeed. Day 8 is wrong only together with the weekly
         // repetition, so both must be in one transaction.
         return set(kDaily, "repetitionType", qint64(kRepeatWeekly))(t) |
                create("BOSelectedDay", {{"day", qint64(8)}, {"eventTriggerP", qint64(kDaily)}})(t);
       },
       kJobBadDay},
      {"day 32 monthly",
       [&](ReadWriteTransaction& t) {
         // Day 32 lies past the longest month, unlike 31, which is moved to the end of shorter
         // ones.
         return set(kDaily, "repetitionType", qint64(kRepeatMonthly))(t) |
                create("BOSelectedDay", {{"day", qint64(32)}, {"eventTriggerP", qint64(kDaily)}})(t);
       },
       kJobBadDay},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> codes;
    EXPECT_NE(Commit(planner, c.change, &codes), 0) << c.what;
    // Other errors may come along with the expected one. No case leaves anything behind, so their
    // order does not matter.
    EXPECT_NE(std::find(codes.begin(), codes.end(), c.code), codes.end()) << c.what;
  }
  // Nothing of them was stored.
  EXPECT_EQ(Int(kDaily, "frequency"), kDay);
  EXPECT_EQ(Value(kCount, "ServiceName").toString(), QStringLiteral("Demo: Count objects"));
}

TEST_F(JobsTest, OwnersAndOwnedObjects) {
  // Who last changed what an event runs owns it.
  ASSERT_EQ(Set(admin, kCount, "ServiceName", QStringLiteral("Demo: Progress")), 0);
  EXPECT_EQ(Value(kCount, "ownerName").toString(), QStringLiteral("admin"));
  // A description does not alter what the event runs, so the owner stays.
  ASSERT_EQ(Set(planner, kCount, "description", QStringLiteral("only a text")), 0);
  EXPECT_EQ(Value(kCount, "ownerName").toString(), QStringLiteral("admin"));
  // Object 11 is the parameter of COUNT. Changing it alters what the event runs, so the event
  // passes to the planner though its own row was not written.
  ASSERT_EQ(Set(planner, 11, "value", QStringLiteral("5")), 0);
  EXPECT_EQ(Value(kCount, "ownerName").toString(), QStringLiteral("planner"));
  // The trigger lists the group; the group its trigger from the other end.
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    RootTransaction root(admin->database, QStringLiteral("Root"));
    const ClassDef* event = admin->database->Meta()->Class(u"BOEvent");
    // The plan fills only the trigger's eventPV; this reads the same link from the event's end.
    EXPECT_EQ(root.Members(*event->Field(u"eventTriggerPV"), kGroup), std::vector<int32_t>{kDaily});
  }
  // Destroying the group takes its steps and their links; the events the steps ran stay.
  ASSERT_EQ(Commit(planner, [](ReadWriteTransaction& t) { return t.Destroy(kGroup); }), 0);
  // The field name plays no part here, as a missing object is reported before its fields are
  // looked at.
  for (int32_t id : std::vector<int32_t>{kGroup, kS0, kS1, kS2, 25, 26, 27}) EXPECT_EQ(Value(id, "id"), QVariant(QStringLiteral("<gone>"))) << id;
  EXPECT_EQ(Value(kErr, "code").toString(), QStringLiteral("ERR"));
  // Destroying a trigger takes its days.
  ASSERT_EQ(Commit(planner, [](ReadWriteTransaction& t) {
              // The plan has no selected days, so one is made first; otherwise the empty extent at
              // the end would prove nothing.
              const ClassDef* day = t.Data().Meta()->Class(u"BOSelectedDay");
              const std::vector<FieldValue> w = {{day->Field(u"day"), qint64(2)}, {day->Field(u"eventTriggerP"), qint64(kStoppedTrigger)}};
              int32_t id = -1;
              return t.Create(*day, w, id);
            }),
            0);
  ASSERT_EQ(Commit(planner, [](ReadWriteTransaction& t) { return t.Destroy(kStoppedTrigger); }), 0);
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  EXPECT_TRUE(admin->database->Store().Extent(*admin->database->Meta()->Class(u"BOSelectedDay")).empty());
}

}  // namespace jobs_test
