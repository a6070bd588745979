// The object server embedded against an orvane-server process over its Unix
// socket: the same work both ways, on databases made alike. Steps: insert
// objects in one transaction and commit them; write a field of each through
// one batch save and commit; read them back through a cursor; read them
// through a filtered, sorted cursor. Prints the objects per second
// of each and the process's time over the embedded server's (goal: at most 2x
// for the cursor read of 100 000 objects). Reads run five times; their median
// counts.
// Usage: bench_orvane_remote [objects]   (default 100 000)

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/OrvaneItems.h"
#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Server.h"

namespace {

[[noreturn]] void Fail(const char* what, long status) {
  std::fprintf(stderr, "%s failed: %ld\n", what, status);
  std::exit(1);
}

double Seconds(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return double(timer.nsecsElapsed()) / 1e9;
}

double Median(const std::function<void()>& work) {
  std::vector<double> runs;
  for (int k = 0; k < 5; ++k) runs.push_back(Seconds(work));
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

struct Times {
  double insert = 0, batch = 0, read = 0, filtered = 0;
  long found = 0;
};

Times Work(const QByteArray& host, const QString& database, const QString& password, long objects) {
  Times t;
  const OAHandle server = OAConnectServer(host.constData(), "OrvaneOS20");
  if (!server) Fail("connect", OAGetLastConnectError());
  const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
  const QByteArray pw = password.toUtf8(), db = database.toUtf8();
  const OAHandle session = OACreateSession(server, "bench", pw.constData(), db.constData(), meta, "");
  if (!session) Fail("logon", OAGetLastSessionError());
  const OAHandle root = OAGetRootTrn(session);
  std::vector<int32_t> ids;
  t.insert = Seconds([&] {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "insert");
    for (long i = 0; i < objects; ++i) {
      int32_t id = 0;
      if (const int32_t status = CreateItem(trn, i, &id)) Fail("create", status);
      ids.push_back(id);
    }
    if (const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail("commit", status);
    OAReleaseTransaction(trn);
  });
  t.batch = Seconds([&] {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "batch");
    const OAString fields[] = {"id", "onHandQty"};
    const OAHandle batch = OABatchPrepare(trn, "BOItem", fields, 2);
    if (!batch) Fail("batch", 0);
    for (size_t i = 0; i < ids.size(); ++i) {
      OAField values[2] = {};
      values[0].type = OA_TYPE_RECORD_ID;
      values[0].value.asInt = ids[i];
      values[1].type = OA_TYPE_DOUBLE;
      values[1].value.asDouble = Quantity(long(i));  // the same values: the filtered cursor finds the same
      if (const int32_t status = OABatchNewObject(batch, values, 2, 1)) Fail("batch object", status);
    }
    int32_t failed = 0;
    if (const int32_t status = OABatchSaveRecords(batch, &failed)) Fail("batch save", status);
    if (const int32_t status = OACommit(trn, ovapicfNormal, 0, nullptr, 0)) Fail("batch commit", status);
    OAReleaseBatch(batch);
    OAReleaseTransaction(trn);
  });
  t.read = Median([&] {
    if (ReadItems(root) != objects) Fail("reading back", 0);
  });
  t.filtered = Median([&] {
    t.found = ReadFilteredItems(root);
    if (t.found < 0) Fail("filtered cursor", OAGetLastCursorError());
  });
  OAReleaseSession(session);
  OADisconnectServer(server);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long objects = argc > 1 ? std::atol(argv[1]) : 100000;
  if (objects <= 0) Fail("a count of objects", objects);
  QTemporaryDir dir;
  const QString data = dir.filePath(QStringLiteral("databases"));
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(data));
  orvane::EmbeddedServer::Instance().Start();
  QFile users(dir.filePath(QStringLiteral("users.txt")));
  if (!users.open(QIODevice::WriteOnly)) Fail("writing the user file", 0);
  users.write("SYSUser id=1 name=\"bench\" isAdmin=true\n");
  users.close();
  const QString password = QUuid::createUuid().toString();
  for (const char* name : {"embedded", "remote"}) {
    QString error;
    if (orvane::EmbeddedServer::Instance().CreateDatabaseFromText(QStringLiteral("Orvane"), QStringLiteral("2_008"),
                                                                  QString::fromLatin1(name), users.fileName(),
                                                                  {{QStringLiteral("bench"), password}}, &error) != 0)
      Fail(qPrintable(error), 0);
  }
  const QString socket = dir.filePath(QStringLiteral("run/OrvaneOS20.sock"));
  QProcess server;
  server.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  server.start(QStringLiteral(ORVANE_SERVER_PATH), {QStringLiteral("--socket"), socket});
  if (!server.waitForStarted(5000)) Fail("starting orvane-server", 0);
  for (int k = 0; k < 500 && !QFile::exists(socket); ++k) QThread::msleep(20);

  const Times embedded = Work(QByteArray(), QStringLiteral("embedded"), password, objects);
  const Times remote = Work("unix:" + QFile::encodeName(socket), QStringLiteral("remote"), password, objects);
  server.terminate();
  server.waitForFinished(10000);
  if (remote.found != embedded.found) Fail("the filtered cursors agreeing", remote.found - embedded.found);

  std::printf("%ld objects (%ld through the filter)\n", objects, embedded.found);
  std::printf("%-28s %14s %14s %8s\n", "step", "embedded/s", "socket/s", "ratio");
  auto row = [&](const char* step, double e, double r, long n) {
    std::printf("%-28s %14.0f %14.0f %7.2fx\n", step, double(n) / e, double(n) / r, r / e);
  };
  row("insert and commit", embedded.insert, remote.insert, objects);
  row("batch save and commit", embedded.batch, remote.batch, objects);
  row("cursor read", embedded.read, remote.read, objects);
  row("filtered, sorted cursor", embedded.filtered, remote.filtered, objects);
  return 0;
}
