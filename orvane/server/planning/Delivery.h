#pragma once
// Delivery analysis over the pegging of the plan. A demand order is supplied
// by the supply orders whose supply transactions are allocated to its demand
// transactions; a supply order by those allocated to its dependent demand
// (the demand of its steps; a distribution order's on its origin). The
// answers are transient objects of the caller's transaction.
//
// An order's planned date: a demand order's planned date, a supply order's
// planned end (its actual date, else planned end date), else its due date.
// Its lateness: planned date minus the reference date, which is a customer
// order line's committed date (date basis 5) or requested date (basis 1)
// when it has one, else the due date.

#include <optional>
#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// Order types of the lateness request.
enum : int { kLineOrders = 0, kForecastOrders = 1, kPurchaseOrders = 2, kDistributionOrders = 3, kManufacturingOrders = 4 };
// Problem types and date bases.
enum : int { kEarlyProblem = 0, kLateProblem = 2 };
enum : int { kRequestedDateBasis = 1, kCommittedDateBasis = 5 };
// Constraint types of network nodes.
enum : qint64 { kMaterialConstraint = 1, kCapacityConstraint = 2, kMaterialAndCapacity = 3, kNoConstraint = 4 };

constexpr qint64 kDefaultMostDelay = 7 * kDay;
// Recorded (as a warning) when expediting finds nothing to gain.
constexpr int32_t kNothingToGain = 2810;

// The orders a lateness answer keeps: late (early) by more than the threshold
// on the date basis. With an expedite pending the rows carry the orders'
// previous planned dates (what the expedite moved them from), else none.
struct ProblemFilter {
  int problem = kLateProblem;
  qint64 threshold = 0;
  int basis = kCommittedDateBasis;
  bool expeditePending = false;
};

// The orders of the types planned in [start, end) of any entry of the
// request list (none: all). An entry is a ship-to customer, a buy-from
// supplier, a site group (with the groups below it), site, warehouse,
// item, item family, warehouse item, planning item group or buyer/planner
// of the order's warehouse item. End supply only: of the supply orders,
// those allocated straight to demand orders.
struct OrderLatenessRequest {
  std::vector<int> orderTypes;
  bool endSupplyOnly = false;
  qint64 start = 0, end = 0;
  std::vector<int32_t> requestList;
  ProblemFilter filter;
};
// 0 when the request fits, else the reason (28xx).
int32_t OrderLatenessFault(PlanView& plan, const OrderLatenessRequest& r);
// "Order Lateness Metrics": a BOPAEOrderLateness with the least, mean and
// largest lateness (seconds), the count and the totals of the rows, and a
// BOPAEOrderData per order kept, in id order; answers its id.
int32_t OrderLateness(PlanView& plan, const OrderLatenessRequest& r);

struct DownstreamDemandRequest {
  int32_t supplyOrder = -1;
  ProblemFilter filter;
};
int32_t DownstreamDemandFault(PlanView& plan, const DownstreamDemandRequest& r);
// "Downstream Demand Metrics": a BOPAEDownstreamDemand with a row per demand
// order the supply order supplies at any depth ("PAEOrderDataDOPV") and per
// end supply order on the way, itself included ("PAEOrderDataESOPV"), of
// those the filter keeps.
int32_t DownstreamDemand(PlanView& plan, const DownstreamDemandRequest& r);

struct SupplyNetworkRequest {
  int32_t order = -1;
  bool upstream = true;
};
int32_t SupplyNetworkFault(PlanView& plan, const SupplyNetworkRequest& r);
// "Upstream Supply Network Metrics" and "Downstream Supply Network Metrics":
// a BOPAESupplyNetwork with a node per order met from the order (its
// suppliers level by level, or the orders it supplies), the order on level
// 0, and a link per supplying and supplied pair met with the quantity
// allocated between them. A node's constraint type: 4 when not late (on
// its due date); else 1 when a supplier ends after the order was due to
// start and that explains the lateness, 3 when the order is later than
// that explains, 2 when no supplier ends after its due start.
int32_t SupplyNetwork(PlanView& plan, const SupplyNetworkRequest& r);

struct ExpediteRequest {
  int32_t line = -1;
  qint64 mostDelay = kDefaultMostDelay;
};
int32_t ExpediteFault(PlanView& plan, const ExpediteRequest& r);
// "Expediting": gives the customer order line the supply allocated to
// demand orders of its warehouse item due later, supply available before
// what the line has now, latest supply of the line first, earliest supply
// offered first, as long as none of those orders gets later by more than
// the most delay. Writes the allocations, planned dates, lateness and
// previous planned dates of the orders changed and answers 1; 0 with the
// warning 2810 when the line would not get earlier (nothing written).
int32_t Expedite(PlanView& plan, const ExpediteRequest& r);

// The five services, for the server's table.
std::vector<ServiceRoutine> DeliveryServices();

}  // namespace orvane::planning
