#pragma once
// What the service benchmarks share: a demo database on the embedded server
// with the administrator's session on it, a service timed to its end in a
// transaction of its own (rolled back), ids spread over a class, and the line
// of figures per service.

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/demo/DemoData.h"
#include "orvane/server/Server.h"

namespace bench {

[[noreturn]] inline void Fail(const char* what, int32_t status) {
  std::fprintf(stderr, "%s failed: %d\n", what, status);
  std::exit(1);
}

// The demo database of the size ("small" or "large") in a folder of its own, and the administrator logged on.
struct DemoServer {
  QTemporaryDir dir;
  OAHandle session = OA_NULL_HANDLE;
  OAHandle root = OA_NULL_HANDLE;

  bool Open(const QByteArray& size) {
    if (!dir.isValid()) return false;
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
    orvane::EmbeddedServer::Instance().Start();
    orvane::demo::Options options;
    options.size = size == "large" ? orvane::demo::Size::Large : orvane::demo::Size::Small;
    options.database = QStringLiteral("demo");
    const QByteArray password = QUuid::createUuid().toByteArray();
    QFile passwords(dir.filePath(QStringLiteral("passwords")));
    if (!passwords.open(QIODevice::WriteOnly)) return false;
    for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
      passwords.write(QByteArray(user) + '\t' + password + '\n');
    passwords.close();
    options.passwordFile = passwords.fileName();
    orvane::demo::Made made;
    QString error;
    if (orvane::demo::CreateDemoDatabase(options, &made, &error) != 0) {
      std::fprintf(stderr, "%s\n", qPrintable(error));
      return false;
    }
    std::printf("%s demo database: %ld objects\n", size.constData(), made.objects);
    const OAHandle server = OAConnectServer("", "OrvaneOS20");
    const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
    session = OACreateSession(server, orvane::demo::kAdministrator, password.constData(), "demo", meta, "");
    if (!session) Fail("log on", OAGetLastSessionError());
    root = OAGetRootTrn(session);
    return true;
  }
};

// An array argument of record ids; the ids live as long as it.
struct IdList {
  explicit IdList(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) elements.push_back(OAArgumentElement{.asInt64 = id});
    value = orvane::args::Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
  }
  std::vector<OAArgumentElement> elements;
  OAArgumentValue value;
};

// Seconds the service takes to its end in a new transaction of the session. A refusal (an error of its
// transaction) is counted in refused, or fails the run without it; show prints those fields of the answer.
inline double Timed(OAHandle session, const char* name, std::vector<OAArgumentValue> args, int* refused = nullptr,
                    const std::vector<OAString>& show = {}) {
  const OAHandle trn = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "bench");
  OAHandle service = OA_NULL_HANDLE;
  if (OACreateServiceInstance(trn, name, &service) != OA_OK) Fail(name, -2);
  QElapsedTimer timer;
  timer.start();
  const int32_t started = OAStartService(service, args.data(), int32_t(args.size()));
  if (started != OA_OK) Fail(name, started);
  int32_t status;
  while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) QThread::usleep(50);
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  if (status != OA_SERVICE_COMPLETED) Fail(name, status);
  int32_t count = 0;
  const OAError* errors = OAGetLastErrors(trn, &count);
  for (int32_t i = 0; i < count; ++i)
    if (errors[i].severity != 0) {
      if (!refused) Fail(name, errors[i].code);
      ++*refused;
      break;
    }
  if (!show.empty()) {
    const OAField* answer = OAGetServiceReturnValue(service);
    const OAHandle object = answer ? OAGetObject(trn, answer->value.asInt) : OA_NULL_HANDLE;
    const OAField* v = nullptr;
    if (!object || OAGetValues(object, show.data(), int32_t(show.size()), &v) != OA_OK) Fail(name, -4);
    std::printf("  %s:", name);
    for (size_t i = 0; i < show.size(); ++i) {
      const double value = v[i].type == OA_TYPE_DOUBLE || v[i].type == OA_TYPE_CURRENCY ? v[i].value.asDouble
                                                                                          : double(v[i].value.asInt);
      std::printf(" %s=%.6g", static_cast<const char*>(show[i]), value);
    }
    std::printf("\n");
    OAReleaseObject(object);
  }
  OAReleaseService(service);
  OARollback(trn);
  OAReleaseTransaction(trn);
  return seconds;
}

// The objects of the class the test holds for (on the fields' values), at most count spread evenly.
inline std::vector<int32_t> Spread(OAHandle trn, const char* cls, size_t count, std::vector<OAString> fields = {"id"},
                                   const std::function<bool(const OAField*)>& holds = {}) {
  const OAHandle cursor = OACreateCursor(trn, cls, fields.data(), int32_t(fields.size()), "", OA_NULL_HANDLE);
  if (!cursor) Fail(cls, -3);
  std::vector<int32_t> all;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK)
    if (!holds || holds(record.values)) all.push_back(record.recordId);
  OAReleaseCursor(cursor);
  std::vector<int32_t> out;
  for (size_t k = 0; k < count && !all.empty(); ++k) out.push_back(all[k * all.size() / count]);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The median and the slowest of the runs, and how many were refused.
inline void Report(const char* service, std::vector<double> seconds, int refused = 0) {
  if (seconds.empty()) {
    std::printf("%-60s no runs\n", service);
    return;
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%-60s %3zu runs  median %7.4f s  slowest %7.4f s", service, seconds.size(), seconds[seconds.size() / 2],
              seconds.back());
  if (refused) std::printf("  (%d refused)", refused);
  std::printf("\n");
}

}  // namespace bench
