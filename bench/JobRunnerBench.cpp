// The job runner on a demo database (the large one: 500 events more, 1 000
// triggers): the next runs of every trigger over the 26-week horizon, a tick
// at 01:00 on the horizon's first day (the triggers due then fire and their
// events run, to their end), and a commit of an item's description, which the
// runner looks through. No goal is set.
// Usage: bench_job_runner [small|large]   (default large)

#include <atomic>

#include "bench/ServiceBench.h"
#include "orvane/server/Jobs.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"

namespace {

using bench::Fail;
using bench::Report;
using namespace orvane;

QVariant Get(const Row& row, const char* field) {
  return row.values.at(size_t(row.cls->FieldIndex(row.cls->Field(QString::fromLatin1(field)))));
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray size = argc > 1 ? argv[1] : "large";
  if (argc > 2 || (size != "small" && size != "large")) {
    std::fprintf(stderr, "usage: %s [small|large]\n", argv[0]);
    return 2;
  }
  std::atomic<qint64> now{demo::kHorizonStart - 86400};
  SetJobClock([&] { return now.load(); });
  bench::DemoServer demo;
  if (!demo.Open(size)) return 1;
  QFile file(demo.dir.filePath(QStringLiteral("passwords")));
  if (!file.open(QIODevice::ReadOnly)) Fail("passwords", -2);
  const QString password = QString::fromUtf8(file.readLine()).trimmed().section(u'\t', 1);
  std::shared_ptr<Session> admin;
  if (const int32_t status = EmbeddedServer::Instance().LogOn(QStringLiteral("demo"), QStringLiteral("Orvane"),
                                                              QString::fromLatin1(demo::kAdministrator), password,
                                                              QString(), admin))
    Fail("log on", status);

  // Next runs: every run of every trigger over the horizon.
  std::vector<Schedule> schedules;
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    RootTransaction root(admin->database, QStringLiteral("Root"));
    const ClassDef* triggers = admin->database->Meta()->Class(u"BOEventTrigger");
    for (const Row& row : root.ReadExtent(*triggers)) {
      Schedule s;
      s.repetitionType = int32_t(Get(row, "repetitionType").toLongLong());
      s.start = Get(row, "startDate").toLongLong();
      s.frequency = Get(row, "frequency").toLongLong();
      for (int32_t day : root.Members(*triggers->Field(u"selectedDayPV"), row.id))
        if (const auto d = root.Read(day)) s.days.push_back(int32_t(Get(*d, "day").toLongLong()));
      schedules.push_back(std::move(s));
    }
  }
  std::printf("%zu triggers\n", schedules.size());
  std::vector<double> seconds;
  long runs = 0;
  for (int k = 0; k < 3; ++k) {
    QElapsedTimer timer;
    timer.start();
    runs = 0;
    for (const Schedule& s : schedules)
      for (std::optional<qint64> at = NextRun(s, s.start - 1); at && *at < demo::kHorizonEnd; at = NextRun(s, *at)) ++runs;
    seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
  }
  Report(qPrintable(QStringLiteral("next runs over the horizon (%1 runs)").arg(runs)), seconds);

  // A tick: what is due by 01:00 on the first day fires and runs.
  const auto runner = [&] {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    return DatabaseJobs(admin->database);
  }();
  const auto storedRuns = [&] {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    return admin->database->Store().Extent(*admin->database->Meta()->Class(u"BOEventRun")).size();
  };
  seconds.clear();
  for (int k = 0; k < 3; ++k) {
    now = demo::kHorizonStart + 3600 + k * 86400;
    const size_t before = storedRuns();
    QElapsedTimer timer;
    timer.start();
    {
      std::lock_guard lock(EmbeddedServer::Instance().Mutex());
      runner->Tick(now);
    }
    runner->Wait();
    seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    std::printf("  tick %d: %zu event runs\n", k + 1, storedRuns() - before);
  }
  Report("a tick, the due events run", seconds);

  // A commit the runner has nothing to do with.
  seconds.clear();
  for (int k = 0; k < 5; ++k) {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    auto root = std::make_shared<RootTransaction>(admin->database, QStringLiteral("Root"));
    ReadWriteTransaction t(root, admin, QStringLiteral("bench"), 0, false);
    const ClassDef* items = admin->database->Meta()->Class(u"BOItem");
    const int32_t item = root->Extent(*items).front();
    const FieldValue write{items->Field(u"description"), QStringLiteral("bench %1").arg(k)};
    if (t.Set(item, FieldValues(&write, 1)) != 0) Fail("set", -2);
    QElapsedTimer timer;
    timer.start();
    if (const int32_t status = t.Commit(false, {})) Fail("commit", status);
    seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
  }
  Report("an unrelated commit", seconds);
  {
    std::lock_guard lock(EmbeddedServer::Instance().Mutex());
    admin.reset();
  }
  SetJobClock(nullptr);
  return 0;
}
