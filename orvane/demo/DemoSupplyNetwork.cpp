/*
 * Turns transactions and allocations into a graph of orders, walks it upstream from late customer
 * order lines and adds two allocations for the first line that qualifies. Transactions are
 * resolved to orders first, since allocations name transactions while the walk needs orders. The
 * reading ends before the walk, and the new allocations then use the transaction lists kept for
 * each order.
 */
#include "orvane/demo/DemoSupplyNetwork.h"

#include <map>
#include <set>

namespace orvane::demo {
namespace {

bool IsSet(const OAField& f) { return f.type == OA_TYPE_REFERENCE && f.value.asInt > 0; }
bool IsDate(const OAField& f) { return f.type == OA_TYPE_DATE_TIME && f.value.asInt64 != OA_INVALID_DATE_TIME; }

}  // namespace

void MakeSupplyNetworkLinks(Writer& w) {
  // A transaction's order: its own, else its step's planned supply order.
  std::map<int32_t, int32_t> orderOf;
  std::map<int32_t, std::vector<int32_t>> supplyOf, demandOf;  // order -> its transactions
  // Both calls fill the shared orderOf, as an allocation has one end on each side, but each call
  // fills its own lists by order.
  auto read = [&](const char* cls, const char* stepCls, std::map<int32_t, std::vector<int32_t>>& byOrder) {
    auto add = [&](int32_t id, const OAField& order) {
      // A transaction met again in the second pass is skipped, so it stays in the list of one
      // order and is listed there once.
      if (!IsSet(order) || orderOf.count(id)) return;
      orderOf[id] = order.value.asInt;
      byOrder[order.value.asInt].push_back(id);
    };
    w.ForEach(cls, {"orderP"}, [&](int32_t id, const OAField* v) { add(id, v[0]); });
    w.ForEach(stepCls, {"SOStepP.plannedSupplyOrderP"}, [&](int32_t id, const OAField* v) { add(id, v[0]); });
  };
  read("BOSupplyTransaction", "BOSOStepSupplyTransaction", supplyOf);
  read("BODemandTransaction", "BOSOStepDemandTransaction", demandOf);
  std::map<int32_t, std::set<int32_t>> suppliers;  // order -> orders that supply it
  w.ForEach("BOAllocation", {"supplyTransactionP", "demandTransactionP", "quantity"}, [&](int32_t, const OAField* v) {
    // Allocations without a positive quantity, with an end that has no order, or within one order
    // give no edge.
    if (v[2].value.asDouble <= 0) return;
    const auto from = orderOf.find(v[0].value.asInt), to = orderOf.find(v[1].value.asInt);
    if (from != orderOf.end() && to != orderOf.end() && from->second != to->second)
      suppliers[to->second].insert(from->second);
  });
  std::set<int32_t> purchases;
  w.ForEach("BOPurchaseOrder", {"cls"}, [&](int32_t id, const OAField*) { purchases.insert(id); });
  std::map<int32_t, int64_t> distributionEnds;
  w.ForEach("BODistributionOrder", {"actualDate"}, [&](int32_t id, const OAField* v) {
    // Both lists must exist because front() is called on them below; lateLines is filtered by
    // demandOf for the same reason.
    if (IsDate(v[0]) && supplyOf.count(id) && demandOf.count(id)) distributionEnds[id] = v[0].value.asInt64;
  });
  std::vector<int32_t> lateLines;
  w.ForEach("BOCustomerOrderLine", {"lateness"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt > 0 && demandOf.count(id)) lateLines.push_back(id);
  });
  for (int32_t line : lateLines) {
    // The first purchase order met walking up from the line.
    int32_t purchase = -1;
    std::set<int32_t> seen{line};
    std::vector<int32_t> next{line};
    while (!next.empty() && purchase < 0) {
      const int32_t order = next.back();
      next.pop_back();
      // The loop runs on after a match, so of several purchase orders supplying the same order the
      // highest id stays: of 12 and 15 it is 15.
      for (int32_t supplier : suppliers[order]) {
        if (purchases.count(supplier)) purchase = supplier;
        // Following only unseen orders ends the walk even when orders supply each other in a
        // circle.
        if (seen.insert(supplier).second) next.push_back(supplier);
      }
    }
    if (purchase < 0) continue;
    // The distribution order that ends first, outside the network.
    int32_t distribution = -1;
    // The map runs by ascending id and the comparison is strict, so the lowest id wins a tie: ends
    // 500, 300 and 300 for ids 4, 6 and 9 choose 6.
    for (const auto& [id, end] : distributionEnds)
      if (!seen.count(id) && (distribution < 0 || end < distributionEnds[distribution])) distribution = id;
    if (distribution < 0) return;
    auto allocate = [&](int32_t supply, int32_t demand) {
      w.Create("BOAllocation", Values()
                                   .Ref("supplyTransactionP", supply)
                                   .Ref("demandTransactionP", demand)
                                   .Dbl("quantity", 1)
                                   .Enum("type", 1)
                                   .Enum("origin", 2));
    };
    // With these two the purchase order reaches the line through the distribution order as well as
    // by the path the walk found.
    allocate(supplyOf[distribution].front(), demandOf[line].front());
    allocate(supplyOf[purchase].front(), demandOf[distribution].front());
    return;
  }
}

}  // namespace orvane::demo
