/*
 * Reads the demand order of each demand transaction into a map, gathers the pairs the allocations
 * give into two sets, and writes the links only once both reads are done.
 */
#include "orvane/demo/DemoDemandGrids.h"

#include <set>
#include <unordered_map>

namespace orvane::demo {

void LinkAllocatedDemandOrders(Writer& w) {
  std::unordered_map<int32_t, int32_t> orderOf;  // demand transaction -> its demand order
  w.ForEach("BODemandOrderTransaction", {"demandOrderP"}, [&](int32_t id, const OAField* v) {
    if (v[0].value.asInt != OA_INVALID_RECORD_ID) orderOf[id] = v[0].value.asInt;
  });
  // Sets, because two allocations from one supply to transactions of the same demand order would
  // give that order twice.
  std::set<std::pair<int32_t, int32_t>> links, transactions;
  w.ForEach("BOAllocation", {"supplyTransactionP", "demandTransactionP"}, [&](int32_t, const OAField* v) {
    transactions.emplace(v[0].value.asInt, v[1].value.asInt);
    const auto order = orderOf.find(v[1].value.asInt);
    if (order != orderOf.end()) links.emplace(v[0].value.asInt, order->second);
  });
  for (const auto& [supply, order] : links) w.Link(supply, "demandOrderPV", order);
  for (const auto& [supply, demand] : transactions) w.Link(supply, "demandTransactionPV", demand);
}

}  // namespace orvane::demo
