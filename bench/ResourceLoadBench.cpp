// The resource-load services and the re-planning rules on a demo database:
// "Resource Utilization Metrics" over every site for 90 days in both
// capacity modes, "Detailed Resource Utilization Metrics" of resources
// spread over the plan, "Resource Utilization SOStep Metrics" of every site
// and of orders spread over the plan, "Capacity Resource Utilization
// Metrics" of every site's storage and transport resources, and each re-planning rule on steps and orders
// spread over the plan, each in a transaction of its own (rolled back);
// prints the median and the slowest time per service. No goal is set.
// Usage: bench_resource_load [small|large] [count]   (default large, 10)

#include <string>

#include "bench/ServiceBench.h"

namespace {

using bench::Fail;
using bench::IdList;
using bench::Report;
using bench::Spread;
using bench::Timed;
using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;
using orvane::args::Real;

// The first member of the object's index.
int32_t FirstMember(OAHandle trn, int32_t master, const char* index, const char* cls) {
  const OAString id[] = {"id"};
  const OAHandle cursor = OACreateChildCursor(master, trn, index, cls, id, 1, OA_NULL_HANDLE);
  OARecordValues record{};
  const int32_t found = cursor && OAGetNextRecord(cursor, &record) == OA_OK ? record.recordId : -1;
  if (cursor) OAReleaseCursor(cursor);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray size = argc > 1 ? argv[1] : "large";
  const size_t count = argc > 2 ? size_t(std::atoi(argv[2])) : 10;
  if (argc > 3 || (size != "small" && size != "large") || count == 0) {
    std::fprintf(stderr, "usage: %s [small|large] [count]\n", argv[0]);
    return 2;
  }
  bench::DemoServer demo;
  if (!demo.Open(size)) return 1;
  const OAHandle session = demo.session, root = demo.root;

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

  // The resource plan of every site, and one order's; the storage and transport load of every site.
  std::vector<double> plans, orderPlans, storage, transport;
  IdList noRoles({});  // no warehouses, no roles
  noRoles.value.elementType = OA_TYPE_INTEGER;
  for (int k = 0; k < 3; ++k) {
    plans.push_back(Timed(session, "Resource Utilization SOStep Metrics", {At(start), At(end), sites.value, Int(2), Null()}));
    storage.push_back(Timed(session, "Capacity Resource Utilization Metrics",
                            {Bool(false), At(start), At(end), sites.value, noRoles.value, Int(2)}));
    transport.push_back(Timed(session, "Capacity Resource Utilization Metrics",
                              {Bool(true), At(start), At(end), sites.value, noRoles.value, Int(2)}));
  }
  const IdList none({});
  for (int32_t order : Spread(root, "BOManufacturingOrder", count))
    orderPlans.push_back(Timed(session, "Resource Utilization SOStep Metrics", {At(start), At(end), none.value, Int(2), Id(order)}));
  Report("Resource Utilization SOStep Metrics (every site, 90 days)", plans);
  Report("Resource Utilization SOStep Metrics (an order's resources, 90 days)", orderPlans);
  Report("Capacity Resource Utilization Metrics (storage, every site, 90 days)", storage);
  Report("Capacity Resource Utilization Metrics (transport, every site, 90 days)", transport);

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
