// The order-promising and allocation services on a demo database: "Detailed
// ATP" over the plan's 26 weeks (goal: under 0.5 s each), "ATP Confirmation"
// of each proposal type, "CTP (Fixed Quantity)" and "CTP (Fixed Date)" with
// finite material and resources, and "BR: Generate all the allocation on a
// transaction" on a customer order line's demand, and a full run of "REQ:
// Requirements Engine Service" over every item (goal: under 2 s) and a stop
// of it during a level (goal: under 1 s), the inventory projection's three
// metrics on buyers/planners over 200 days (goal: under 1 s each), the bill
// of material explosion of manufacturing processes spread over the plan (all
// levels; the deepest one's levels and rows shown) and the material
// shortages of every item (to day 28 with the affected orders, and to each
// item's time fence), the distribution network analysis of every item and
// of single items over the 26 weeks, and the planning engine over every
// manufacturing order, finite and infinite, and a stop of it; the use-up and
// sourcing load services on a site's items over 180 days. Each runs for items spread
// over the plan, each in a transaction of its own; prints the median and the
// slowest time per service.
// Usage: bench_orvane_services [small|large] [items]   (default large, 20)

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/ServiceBench.h"

namespace {

using bench::Fail;
using bench::Timed;
using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Real;

// The ids of the cursor's objects, at most count of them spread evenly.
std::vector<int32_t> Spread(OAHandle trn, const char* cls, size_t count) {
  const OAString id[] = {"id"};
  const OAHandle cursor = OACreateCursor(trn, cls, id, 1, "", OA_NULL_HANDLE);
  std::vector<int32_t> all;
  OARecordValues record{};
  while (OAGetNextRecord(cursor, &record) == OA_OK) all.push_back(record.recordId);
  OAReleaseCursor(cursor);
  std::vector<int32_t> out;
  for (size_t k = 0; k < count && !all.empty(); ++k) out.push_back(all[k * all.size() / count]);
  return out;
}

void Report(const char* service, std::vector<double> seconds, double goal) {
  std::sort(seconds.begin(), seconds.end());
  std::printf("%-60s %3zu runs  median %7.4f s  slowest %7.4f s", service, seconds.size(), seconds[seconds.size() / 2],
              seconds.back());
  if (goal > 0) std::printf("  (goal under %.1f s: %s)", goal, seconds.back() < goal ? "met" : "missed");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const QByteArray size = argc > 1 ? argv[1] : "large";
  const size_t items = argc > 2 ? size_t(std::atoi(argv[2])) : 20;
  if (argc > 3 || (size != "small" && size != "large") || items == 0) {
    std::fprintf(stderr, "usage: %s [small|large] [items]\n", argv[0]);
    return 2;
  }
  bench::DemoServer demo;
  if (!demo.Open(size)) return 1;
  const OAHandle session = demo.session, root = demo.root;

  constexpr int64_t start = orvane::demo::kHorizonStart, end = orvane::demo::kHorizonEnd;
  const std::vector<int32_t> chosen = Spread(root, "BOSKUItem", items);
  std::vector<double> detailed, confirmation, fixedQuantity, fixedDate, generate;
  for (int32_t item : chosen) {
    detailed.push_back(Timed(session, "Detailed ATP", {Id(item), At(start), At(end)}));
    for (int32_t type : {0, 1})
      confirmation.push_back(Timed(session, "ATP Confirmation",
                                   {Id(item), Real(50), At(start + 7 * 86400), Int(type), Id(-1), Id(-1)}));
    fixedQuantity.push_back(Timed(session, "CTP (Fixed Quantity)",
                                  {Id(item), Real(200), At(start), Bool(false), Bool(false), Id(-1), Id(-1)}));
    fixedDate.push_back(Timed(session, "CTP (Fixed Date)",
                              {Id(item), Real(200), At(start + 28 * 86400), Bool(false), Bool(false), Id(-1), Id(-1)}));
  }
  for (int32_t demand : Spread(root, "BODemandTransaction", items))
    generate.push_back(Timed(session, "BR: Generate all the allocation on a transaction", {Id(demand)}));
  // The requirements engine over every item, all levels, twice.
  const OAArgumentElement all[] = {{.asString = "-1"}};
  OAArgumentValue everyItem = orvane::args::Null();
  everyItem.isArray = 1;
  everyItem.elementType = OA_TYPE_STRING;
  everyItem.arrayValues = all;
  everyItem.arrayCount = 1;
  std::vector<double> engine;
  for (int k = 0; k < 2; ++k)
    engine.push_back(Timed(session, "REQ: Requirements Engine Service", {everyItem, orvane::args::Null(), Int(1), Int(0)}));
  Report("Detailed ATP (26 weeks)", detailed, 0.5);
  Report("ATP Confirmation (types 0 and 1)", confirmation, 0);
  Report("CTP (Fixed Quantity), finite", fixedQuantity, 0);
  Report("CTP (Fixed Date), finite", fixedDate, 0);
  Report("BR: Generate all the allocation on a transaction", generate, 0);
  // Stopped at each level once the level's run shows: the time the stop takes to end it.
  std::vector<double> stops;
  for (int level = 1; level <= 3; ++level) {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "bench");
    OAHandle service = OA_NULL_HANDLE;
    if (OACreateServiceInstance(trn, "REQ: Requirements Engine Service", &service) != OA_OK) Fail("stop", -2);
    const OAArgumentValue args[] = {everyItem, orvane::args::Null(), Int(1), Int(0)};
    if (const int32_t started = OAStartService(service, args, 4); started != OA_OK) Fail("stop", started);
    const QByteArray wanted = QByteArray::number(level);
    while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) {
      const OAString text = OAGetLastCompletionText(service);
      if (text && QByteArray(static_cast<const char*>(text)).split(',').value(2) == wanted) break;
      QThread::usleep(50);
    }
    QElapsedTimer timer;
    timer.start();
    OAKillService(service);
    stops.push_back(double(timer.nsecsElapsed()) / 1e9);
    OAReleaseService(service);
    OARollback(trn);
    OAReleaseTransaction(trn);
  }
  Report("REQ: Requirements Engine Service (every item)", engine, 2);
  Report("REQ: a stop during levels 1 to 3", stops, 1);
  // The inventory projection on buyers/planners over 200 days: the master
  // plan with their families, the inventory value, and the available
  // inventory of each of their warehouse items (a buyer/planner is no object
  // of its own there), timed together.
  constexpr int64_t days200 = start + 200 * 86400;
  const int32_t startDay = int32_t(start / 86400 + 25569);
  std::vector<double> masterPlan, value, available;
  for (int32_t buyer : Spread(root, "BOBuyerPlanner", std::min<size_t>(items, 5))) {
    masterPlan.push_back(Timed(session, "Constrained Master Plan Metrics",
                               {Id(buyer), At(start), At(days200), Int(0), Bool(false), Bool(true), Bool(false)}));
    value.push_back(Timed(session, "Inventory Value Metrics", {Int(startDay), At(days200), Id(buyer)}));
    double total = 0;
    const OAString id[] = {"id"};
    const OAHandle cursor = OACreateChildCursor(buyer, root, "warehouseItemPV", "BOWarehouseItem", id, 1, OA_NULL_HANDLE);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK)
      total += Timed(session, "Available Inventory Metrics", {Int(startDay), At(days200), Id(record.recordId), Int(0), Bool(true)});
    OAReleaseCursor(cursor);
    available.push_back(total);
  }
  Report("Constrained Master Plan Metrics (buyer/planner, 200 days)", masterPlan, 1);
  Report("Inventory Value Metrics (buyer/planner, 200 days)", value, 1);
  Report("Available Inventory Metrics (a buyer/planner's items, 200 days)", available, 1);
  // Explosions: the report's level 1 is the item, so levels - 1 are its components'.
  std::vector<double> explosions;
  size_t deepestRows = 0;
  int32_t deepestLevel = 0;
  for (int32_t process : Spread(root, "BOManufacturingProcess", items)) {
    const OAHandle object = OAGetObject(root, process);
    const OAString field[] = {"warehouseItemP"};
    const OAField* values = nullptr;
    if (OAGetValues(object, field, 1, &values) != OA_OK) Fail("reading a process", -1);
    const int32_t item = values[0].value.asInt;
    OAReleaseObject(object);
    explosions.push_back(Timed(session, "BOM Explosion Metrics", {Id(item), Id(process), Real(10), At(start), Bool(true)}));
    // Its rows, once more outside the timing.
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "rows");
    OAHandle service = OA_NULL_HANDLE;
    std::vector<OAArgumentValue> args{Id(item), Id(process), Real(10), At(start), Bool(true)};
    OACreateServiceInstance(trn, "BOM Explosion Metrics", &service);
    OAStartService(service, args.data(), int32_t(args.size()));
    while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) QThread::usleep(50);
    const int32_t answer = OAGetServiceReturnValue(service)->value.asInt;
    const OAString level[] = {"lowLevelCode"};
    const OAHandle rows =
        OACreateChildCursor(answer, trn, "PAEBOMExplosionItemPV", "BOPAEBOMExplosionItem", level, 1, OA_NULL_HANDLE);
    OARecordValues record{};
    size_t count = 0;
    int32_t deepest = 0;
    while (OAGetNextRecord(rows, &record) == OA_OK) {
      ++count;
      deepest = std::max(deepest, record.values[0].value.asInt);
    }
    if (deepest > deepestLevel || (deepest == deepestLevel && count > deepestRows)) {
      deepestLevel = deepest;
      deepestRows = count;
    }
    OAReleaseCursor(rows);
    OAReleaseService(service);
    OARollback(trn);
    OAReleaseTransaction(trn);
  }
  std::vector<double> shortages, fenced;
  for (int k = 0; k < 2; ++k) {
    shortages.push_back(Timed(session, "MaterialShortage metrics",
                              {At(start), At(start + 28 * 86400), orvane::args::Null(), orvane::args::Null(),
                               orvane::args::Null(), orvane::args::Null(), Bool(false), Bool(true)}));
    fenced.push_back(Timed(session, "MaterialShortage metrics",
                           {At(start), orvane::args::Null(), orvane::args::Null(), orvane::args::Null(),
                            orvane::args::Null(), orvane::args::Null(), Bool(false), Bool(false)}));
  }
  std::printf("deepest explosion: %d levels, %zu rows\n", deepestLevel, deepestRows);
  Report("BOM Explosion Metrics (all levels)", explosions, 0);
  Report("MaterialShortage metrics (every item, 28 days, affected orders)", shortages, 0);
  Report("MaterialShortage metrics (every item, time fences)", fenced, 0);
  // The distribution network over the plan's 26 weeks: every item, and single items.
  std::vector<double> network, networkOfItem;
  for (int k = 0; k < 3; ++k)
    network.push_back(Timed(session, "Distribution Analysis Metrics", {At(start), At(end), orvane::args::Null()}));
  for (int32_t item : chosen)
    networkOfItem.push_back(Timed(session, "Distribution Analysis Metrics", {At(start), At(end), Id(item)}));
  Report("Distribution Analysis Metrics (every item, 26 weeks)", network, 0);
  Report("Distribution Analysis Metrics (an item, 26 weeks)", networkOfItem, 0);
  // The planning engine over every site's manufacturing orders, finite and
  // infinite capacity (finite material), and a stop once capacity is loaded.
  std::vector<OAArgumentValue> engineArgs(14, orvane::args::Null());
  engineArgs[0] = At(start);
  std::vector<double> finite, infinite, engineStops;
  for (int k = 0; k < 2; ++k) {
    engineArgs[9] = Bool(false);
    finite.push_back(Timed(session, "Planning Engine Service", engineArgs));
    engineArgs[9] = Bool(true);
    infinite.push_back(Timed(session, "Planning Engine Service", engineArgs));
  }
  engineArgs[9] = Bool(false);
  for (int k = 0; k < 3; ++k) {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "bench");
    OAHandle service = OA_NULL_HANDLE;
    if (OACreateServiceInstance(trn, "Planning Engine Service", &service) != OA_OK) Fail("engine stop", -2);
    if (const int32_t started = OAStartService(service, engineArgs.data(), int32_t(engineArgs.size())); started != OA_OK)
      Fail("engine stop", started);
    while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) {
      const OAString text = OAGetLastCompletionText(service);
      if (text && QByteArray(static_cast<const char*>(text)).startsWith("3,")) break;
      QThread::usleep(50);
    }
    QElapsedTimer timer;
    timer.start();
    OAKillService(service);
    engineStops.push_back(double(timer.nsecsElapsed()) / 1e9);
    OAReleaseService(service);
    OARollback(trn);
    OAReleaseTransaction(trn);
  }
  Report("Planning Engine Service (finite capacity)", finite, 0);
  Report("Planning Engine Service (infinite capacity)", infinite, 0);
  Report("Planning Engine Service: a stop while loading capacity", engineStops, 1);
  // The delivery analysis: the late orders of all five kinds over the whole
  // plan, and the largest upstream network among a spread of lines (found
  // untimed, then timed).
  const OAArgumentElement kinds[] = {{.asInt = 0}, {.asInt = 1}, {.asInt = 2}, {.asInt = 3}, {.asInt = 4}};
  OAArgumentValue types = orvane::args::Null();
  types.isArray = 1;
  types.elementType = OA_TYPE_INTEGER;
  types.arrayValues = kinds;
  types.arrayCount = 5;
  OAArgumentValue everywhere = orvane::args::Null();
  everywhere.isArray = 1;
  everywhere.elementType = OA_TYPE_RECORD_ID;
  std::vector<double> lateness;
  for (int k = 0; k < 3; ++k)
    lateness.push_back(Timed(session, "Order Lateness Metrics",
                             {types, Bool(false), At(start - 365 * 86400), At(end + 365 * 86400), everywhere, Int(2),
                              Int(0), Int(5), Bool(false)}));
  Report("Order Lateness Metrics (late orders of the five kinds, all)", lateness, 0);
  int32_t largest = -1, largestNodes = 0;
  {
    const OAHandle trn = OAStartTransaction(root, OA_TRN_READ_WRITE, "bench");
    for (int32_t line : Spread(root, "BOCustomerOrderLine", 4 * items)) {
      OAHandle service = OA_NULL_HANDLE;
      if (OACreateServiceInstance(trn, "Upstream Supply Network Metrics", &service) != OA_OK) Fail("network", -2);
      const OAArgumentValue order = Id(line);
      if (OAStartService(service, &order, 1) != OA_OK) Fail("network", -3);
      while (OAGetServiceStatus(service) == OA_SERVICE_RUNNING) QThread::usleep(50);
      const int32_t answer = OAGetServiceReturnValue(service)->value.asInt;
      const OAHandle object = OAGetObject(trn, answer);
      const OAString count = "PAESupplyNetworkNodePV.Count()";
      const OAField* nodes = nullptr;
      if (object && OAGetValues(object, &count, 1, &nodes) == OA_OK && nodes && nodes->value.asInt > largestNodes) {
        largestNodes = nodes->value.asInt;
        largest = line;
      }
      if (object) OAReleaseObject(object);
      OAReleaseService(service);
    }
    OARollback(trn);
    OAReleaseTransaction(trn);
  }
  std::vector<double> upstream, downstream;
  for (int k = 0; k < 3 && largest > 0; ++k) {
    upstream.push_back(Timed(session, "Upstream Supply Network Metrics", {Id(largest)}));
    downstream.push_back(Timed(session, "Downstream Supply Network Metrics", {Id(largest)}));
  }
  std::printf("largest upstream network of %zu lines: %d nodes\n", 4 * items, largestNodes);
  if (largest > 0) {
    Report("Upstream Supply Network Metrics (the largest line network)", upstream, 0);
    Report("Downstream Supply Network Metrics (the same line)", downstream, 0);
  }

  // Use-up and sourcing load on the first site's items over 180 days: each
  // replaced by the next, analysed alone, its sourcing processes' load.
  const std::vector<int32_t> sites = Spread(root, "BOSite", 1);
  const int32_t firstSite = sites.empty() ? -1 : sites.front();
  const std::vector<int32_t> siteItems =
      bench::Spread(root, "BOWarehouseItem", items + 1, {"siteP"}, [&](const OAField* v) { return v[0].value.asInt == firstSite; });
  std::vector<double> impacted, optimization, sourcing;
  const int64_t halfYear = start + 180 * 86400;
  for (size_t k = 0; k + 1 < siteItems.size(); ++k) {
    const bench::IdList replaced({siteItems[k]}), replacement({siteItems[k + 1]});
    impacted.push_back(Timed(session, "Use Up Impacted Items Metrics",
                             {replaced.value, replacement.value, At(start), At(halfYear), Bool(false)}));
    optimization.push_back(Timed(session, "Use Up Optimization Metrics",
                                 {replaced.value, replaced.value, At(start), At(halfYear), Bool(false)}));
    sourcing.push_back(Timed(session, "Sourcing Process Load Metrics", {Id(siteItems[k]), At(start), At(halfYear), Int(0)}));
  }
  Report("Use Up Impacted Items Metrics (an item of a site, 180 days)", impacted, 0);
  Report("Use Up Optimization Metrics (an item of a site, 180 days)", optimization, 0);
  Report("Sourcing Process Load Metrics (an item of a site, 180 days)", sourcing, 0);
  OAReleaseSession(session);
  return 0;
}
