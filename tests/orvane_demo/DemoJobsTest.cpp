// The planner's jobs on the small demo database, run for a week on a driven clock.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <atomic>

#include "orvane/demo/DemoData.h"
#include "orvane/server/Jobs.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"

namespace {

using namespace orvane;
using namespace orvane::demo;

constexpr qint64 kH = 3600, kDay = 86400;
// Times are seconds counted from kHorizonStart, so At(0, 2) is 7200 seconds after it. The
// expectations below fix the calendar: At(0, 6) is a Monday and At(27, 3) falls on the 31st, which
// makes day 0 the 4th of its month.
constexpr qint64 At(qint64 day, qint64 hour) { return kHorizonStart + day * kDay + hour * kH; }

class DemoJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("databases"))));
    EmbeddedServer::Instance().Start();
    now = At(-1, 0);
    // The lambda reads a member of this fixture, so TearDown must take the clock away again before
    // the fixture is destroyed. The time is set first, otherwise an early reader would get 0.
    SetJobClock([this] { return now.load(); });
    QFile file(m_dir.filePath(QStringLiteral("passwords")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line per user, name, tab, password, with the name as its own password. That is why LogOn
    // below passes kAdministrator twice.
    for (const char* user : {kAdministrator, kPlanner, kViewer, kClerk, kDispatcher})
      file.write(QByteArray(user) + '\t' + user + '\n');
    file.close();
    Options options;
    options.database = QStringLiteral("demo");
    options.passwordFile = file.fileName();
    QString error;
    ASSERT_EQ(CreateDemoDatabase(options, nullptr, &error), 0) << error.toStdString();
    EmbeddedServer::Instance().LogOn(QStringLiteral("demo"), QStringLiteral("Orvane"), QString::fromLatin1(kAdministrator),
                                     QString::fromLatin1(kAdministrator), QString(), admin);
    ASSERT_TRUE(admin);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, and Runner() needs the session.
    // Waiting comes first so that no job is still running when the session goes.
    if (admin) Runner()->Wait();
    {
      std::lock_guard lock(EmbeddedServer::Instance().Mutex());
      admin.reset();
    }
    SetJobClock(nullptr);
  }
  // Hands out a shared pointer taken under the mutex, so callers can Wait after the lock is given
  // back. The hourly loop calls this while it already holds the mutex, so the same thread must be
  // able to lock it twice.
  std::shared_ptr<JobRunner> Runner() {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    return DatabaseJobs(admin->database);
  }
  // The one event of the code; -1 when there is not one.
  int32_t EventOf(const char* code) {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    const ClassDef* c = admin->database->Meta()->Class(u"BOEvent");
    RootTransaction root(admin->database, QStringLiteral("Root"));
    const std::vector<int32_t> ids = root.FindByField(*c, *c->Field(u"code"), QString::fromLatin1(code));
    return ids.size() == 1 ? ids.front() : -1;
  }
  QVariant Value(const char* code, const char* field) {
    const int32_t id = EventOf(code);
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    const auto row = RootTransaction(admin->database, QStringLiteral("Root")).Read(id);
    // When there is no row, the answer is a text naming the code. It shows up in a failed string
    // comparison and reads as 0 through toLongLong().
    if (!row) return QStringLiteral("<no event %1>").arg(QString::fromLatin1(code));
    return row->values.at(size_t(row->cls->FieldIndex(row->cls->Field(QString::fromLatin1(field)))));
  }
  size_t RunsOf(const char* code) {
    const qint64 event = EventOf(code);
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    const ClassDef* runs = admin->database->Meta()->Class(u"BOEventRun");
    return admin->database->Store().FindByField(*runs, *runs->Field(u"eventP"), event, false).size();
  }

  QTemporaryDir m_dir;
  std::atomic<qint64> now{0};
  std::shared_ptr<Session> admin;
};

TEST_F(DemoJobsTest, ThePlannersJobsForAWeek) {
  for (const char* code : {"COUNT", "PROGRESS", "ERRORS", "ARCHIVE", "SHELL", "NIGHTLY"})
    EXPECT_EQ(Value(code, "ownerName").toString(), QStringLiteral("planner")) << code;
  EXPECT_EQ(Value("ARCHIVE", "realTimeStatus").toLongLong(), kEventStopped);
  EXPECT_EQ(Value("SHELL", "realTimeStatus").toLongLong(), kEventNotScheduled);
  // Started by hand, the integration event answers its arguments as given.
  {
    const int32_t integration = EventOf("INTEGRATION");
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    auto root = std::make_shared<RootTransaction>(admin->database, QStringLiteral("Root"));
    ReadWriteTransaction t(root, admin, QStringLiteral("start"), 0, false);
    // Committing a 1 in this field is what starts the event. The block ends before the Wait below,
    // so the mutex is free while the job runs.
    const FieldValue start{t.ClassOf(integration)->Field(u"realTimeStart"), qint64(1)};
    ASSERT_EQ(t.Set(integration, FieldValues(&start, 1)), 0);
    ASSERT_EQ(t.Commit(false, {}), 0);
  }
  Runner()->Wait();
  EXPECT_EQ(Value("INTEGRATION", "status").toLongLong(), kRunSucceeded) << Value("INTEGRATION", "realTimeLastErrors").toString().toStdString();
  EXPECT_EQ(Value("NIGHTLY", "realTimeNextExecutionDate").toLongLong(), At(0, 2));
  EXPECT_EQ(Value("COUNT", "realTimeNextExecutionDate").toLongLong(), At(0, 6));  // Monday
  EXPECT_EQ(Value("PROGRESS", "realTimeNextExecutionDate").toLongLong(), At(27, 3));  // the 31st
  // 168 ticks, from At(0, 0) to At(6, 23). The clock moves before each tick so both show the same
  // hour, and the Wait lets that hour's runs end before the next one begins.
  for (qint64 t = At(0, 0); t < At(7, 0); t += kH) {
    now = t;
    {
      std::lock_guard lock(EmbeddedServer::Instance().Mutex());
      Runner()->Tick(t);
    }
    Runner()->Wait();
  }
  // Seven nights of the group (count, then errors on its success), Monday and Thursday's counts.
  EXPECT_EQ(RunsOf("NIGHTLY"), 7u);
  EXPECT_EQ(RunsOf("COUNT"), 9u);
  EXPECT_EQ(RunsOf("ERRORS"), 7u);
  EXPECT_EQ(RunsOf("ARCHIVE"), 0u);
  // PROGRESS is first due at At(27, 3), well after the last tick at At(6, 23).
  EXPECT_EQ(RunsOf("PROGRESS"), 0u);
  // A failed run still counts as a run: ERRORS has seven of them although its last one failed.
  EXPECT_EQ(Value("ERRORS", "status").toLongLong(), kRunFailed);
  EXPECT_TRUE(Value("ERRORS", "realTimeLastErrors").toString().contains(
      admin->database->Meta()->Message(2082, u"ENU")));
  // Its own schedule fell on days 0 and 3 at hour 6, so the next turn is the following Monday, day
  // 7.
  EXPECT_EQ(Value("COUNT", "realTimeNextExecutionDate").toLongLong(), At(7, 6));
}

}  // namespace
