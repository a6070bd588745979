// The resource-load services and the re-planning rules on a demo database:
// "Resource Utilization Metrics" over every site for 90 days in both
// capacity modes, "Detailed Resource Utilization Metrics" of resources
// spread over the plan, and each re-planning rule on steps and orders
// spread over the plan, each in a transaction of its own (rolled back);
// prints the median and the slowest time per service. No goal is set.
// Usage: bench_resource_load [small|large] [count]   (default large, 10)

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

namespace {

[[noreturn]] void Fail(const char* what, int32_t status) {
  std::fprintf(stderr, "%s failed: %d\n", what, status);
  std::exit(1);
}

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;
using orvane::args::Real;

// An array argument of record ids; the ids live as long as it.
struct IdList {
  explicit IdList(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) elements.push_back(OAArgumentElement{.asInt64 = id});
    value = Null();
    value.isArray = 1;
    value.elementType = OA_TYPE_RECORD_ID;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
  }
  std::vector<OAArgumentElement> elements;
  OAArgumentValue value;
};

// Seconds the service takes to its end in a new transaction of the session;
// a rule's refusal (an error of its transaction) is counted in refused.
double Timed(OAHandle session, const char* name, std::vector<OAArgumentValue> args, int* refused = nullptr) {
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
  OAReleaseService(service);
  OARollback(trn);
  OAReleaseTransaction(trn);
  return seconds;
}

// The objects of the class the test holds for (on the fields' values), at most count spread evenly.
std::vector<int32_t> Spread(OAHandle trn, const char* cls, size_t count, std::vector<OAString> fields = {"id"},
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

// The first member of the object's index.
int32_t FirstMember(OAHandle trn, int32_t master, const char* index, const char* cls) {
  const OAString id[] = {"id"};
  const OAHandle cursor = OACreateChildCursor(master, trn, index, cls, id, 1, OA_NULL_HANDLE);
  OARecordValues record{};
  const int32_t found = cursor && OAGetNextRecord(cursor, &record) == OA_OK ? record.recordId : -1;
  if (cursor) OAReleaseCursor(cursor);
  return found;
}

void Report(const char* service, std::vector<double> seconds, int refused = 0) {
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

}  // namespace

int main(int argc, char** argv) {
  const QByteArray size = argc > 1 ? argv[1] : "large";
  const size_t count = argc > 2 ? size_t(std::atoi(argv[2])) : 10;
  if (argc > 3 || (size != "small" && size != "large") || count == 0) {
    std::fprintf(stderr, "usage: %s [small|large] [count]\n", argv[0]);
    return 2;
  }
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  qputenv("ORVANE_DATA_DIR", QFile::encodeName(dir.filePath(QStringLiteral("databases"))));
  orvane::EmbeddedServer::Instance().Start();
  orvane::demo::Options options;
  options.size = size == "large" ? orvane::demo::Size::Large : orvane::demo::Size::Small;
  options.database = QStringLiteral("demo");
  const QByteArray password = QUuid::createUuid().toByteArray();
  QFile passwords(dir.filePath(QStringLiteral("passwords")));
  if (!passwords.open(QIODevice::WriteOnly)) return 1;
  for (const char* user : {orvane::demo::kAdministrator, orvane::demo::kPlanner, orvane::demo::kViewer})
    passwords.write(QByteArray(user) + '\t' + password + '\n');
  passwords.close();
  options.passwordFile = passwords.fileName();
  orvane::demo::Made made;
  QString error;
  if (orvane::demo::CreateDemoDatabase(options, &made, &error) != 0) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("%s demo database: %ld objects\n", size.constData(), made.objects);
  const OAHandle server = OAConnectServer("", "OrvaneOS20");
  const OAHandle meta = OASearchMeta(server, "Orvane", "2_008");
  const OAHandle session = OACreateSession(server, orvane::demo::kAdministrator, password.constData(), "demo", meta, "");
  if (!session) Fail("log on", OAGetLastSessionError());
  const OAHandle root = OAGetRootTrn(session);

  constexpr int64_t start = orvane::demo::kHorizonStart, end = start + 90 * 86400;
  const IdList sites(Spread(root, "BOSite", 1000));
  std::vector<double> finite, infinite, detailed;
  for (int k = 0; k < 3; ++k) {
    finite.push_back(Timed(session, "Resource Utilization Metrics", {At(start), At(end), sites.value, Int(2)}));
    infinite.push_back(Timed(session, "Resource Utilization Metrics", {At(start), At(end), sites.value, Int(1)}));
  }
  for (int32_t resource : Spread(root, "BOProductionResource", count))
    detailed.push_back(
        Timed(session, "Detailed Resource Utilization Metrics", {At(start), At(end), Id(resource), Int(2), Int(86400)}));
  Report("Resource Utilization Metrics (every site, 90 days, finite)", finite);
  Report("Resource Utilization Metrics (every site, 90 days, infinite)", infinite);
  Report("Detailed Resource Utilization Metrics (a resource, 90 days)", detailed);

  // The rules: steps of operations with a second potential resource, steps
  // of specialized operations, orders of items with a valid distribution process.
  std::vector<double> moves, subcontracts, specialized, transfers, changes;
  int refusedTransfers = 0;
  const std::vector<int32_t> alternatives =
      Spread(root, "BOOperationStep", count, {"operationP.potentialResourcePV.Count()"},
             [](const OAField* v) { return v[0].value.asInt > 1; });
  for (int32_t step : alternatives) {
    const OAHandle object = OAGetObject(root, step);
    const OAString names[] = {"operationP", "actualResourceAssignmentP.resourceP"};
    const OAField* v = nullptr;
    if (OAGetValues(object, names, 2, &v) != OA_OK) Fail("step", -3);
    const int32_t operation = v[0].value.asInt, current = v[1].value.asInt;
    OAReleaseObject(object);
    const OAString fields[] = {"resourceP"};
    const OAHandle cursor = OACreateChildCursor(operation, root, "potentialResourcePV", "BOPotentialResource", fields, 1, OA_NULL_HANDLE);
    OARecordValues record{};
    int32_t other = -1;
    while (OAGetNextRecord(cursor, &record) == OA_OK)
      if (record.values[0].value.asInt != current) other = record.values[0].value.asInt;
    OAReleaseCursor(cursor);
    moves.push_back(Timed(session, "BR: Change Resource Assign To MO Step", {Id(step), Id(other)}));
    const IdList changed({step});
    changes.push_back(Timed(session, "Resource Change", {changed.value, Bool(false)}));
  }
  for (int32_t step : Spread(root, "BOOperationStep", count))
    subcontracts.push_back(Timed(session, "BR: Subcontract MO Step", {Id(step), Int(7200)}));
  for (int32_t step : Spread(root, "BOOperationStep", count, {"operationP.[BOSpecializedOperation].standardOperationP"},
                             [](const OAField* v) { return v[0].value.asInt > 0; }))
    specialized.push_back(Timed(session, "BR: Delete the specialized operation of MO Step", {Id(step)}));
  for (int32_t order : Spread(root, "BOPlannedSupplyOrder", count, {"warehouseItemP.validSourcingProcessPV.Count()"},
                              [](const OAField* v) { return v[0].value.asInt > 0; })) {
    const OAHandle object = OAGetObject(root, order);
    const OAString names[] = {"warehouseItemP", "quantity"};
    const OAField* v = nullptr;
    if (OAGetValues(object, names, 2, &v) != OA_OK) Fail("order", -3);
    const int32_t item = v[0].value.asInt;
    const double quantity = v[1].value.asDouble;
    OAReleaseObject(object);
    const int32_t process = FirstMember(root, item, "validSourcingProcessPV", "BODistributionProcess");
    transfers.push_back(Timed(session, "BR: Transfer Supply Order To Another Site",
                              {Id(order), Real(quantity), Null(), Id(process)}, &refusedTransfers));
  }
  Report("BR: Change Resource Assign To MO Step", moves);
  Report("Resource Change (one step, finite)", changes);
  Report("BR: Subcontract MO Step", subcontracts);
  Report("BR: Delete the specialized operation of MO Step", specialized);
  Report("BR: Transfer Supply Order To Another Site", transfers, refusedTransfers);
  OAReleaseSession(session);
  return 0;
}
