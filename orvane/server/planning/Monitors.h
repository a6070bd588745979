#pragma once
// The plan monitors' figures over a horizon [start, end): why supply orders
// are late, how well customer orders are delivered, how production
// resources are loaded, how the projected inventory performs, and the daily
// cash flow of sites. Each answer is a transient object of the caller's
// transaction with its details.
//
// A filter narrows the figures to the warehouse items of a site, site group
// (with the groups below it), buyer/planner, planning item group, item or
// warehouse item; the resource and cash-flow figures take sites and site
// groups only. None: the whole plan.

#include <optional>
#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// "No value" of a lateness and "infinite" of a coverage.
constexpr double kNoLateness = 2147483647.0;
constexpr qint64 kInfiniteDays = 2147483647;

// Constraint kinds.
enum : qint64 { kItemConstraints = 0, kResourceConstraints = 1, kAllConstraints = 2 };
// When a constraint's late orders are due: the seven days from the start's
// day, the rest of the start's month, later, or in several of these.
enum : qint64 { kDueThisWeek = 0, kDueThisMonth = 1, kDueLater = 2, kDueInSeveral = 3 };

struct CausesRequest {
  qint64 start = 0, end = 0;
  qint64 kind = kAllConstraints;
  qint64 count = 10;
  std::optional<int32_t> filter;
};
int32_t CausesFault(PlanView& plan, const CausesRequest& r);
// "Lateness Causes Metrics": the supply orders of the filter's items due in
// the horizon; the late ones (planned end after due) each go to the
// planning constraint of its steps of the kind that delays it most (used
// date minus requested date); per constraint a row, the most late orders
// first, as many as the count.
int32_t LatenessCauses(PlanView& plan, const CausesRequest& r);

struct DeliveryRequest {
  qint64 start = 0, end = 0;
  qint64 threshold = 0;
  qint64 basis = 0;  // 0 committed date, 1 requested date
  std::optional<int32_t> filter;
};
int32_t DeliveryFault(PlanView& plan, const DeliveryRequest& r);
// "Delivery Performance Metrics": customer order lines, end-supply orders
// (allocated straight to demand orders) and forecasts due in the horizon;
// late when the planned date is more than the threshold after the
// reference date. Averages and maxima over the late ones.
int32_t DeliveryPerformance(PlanView& plan, const DeliveryRequest& r);

struct RscPerformanceRequest {
  qint64 start = 0, end = 0;
  double threshold = 1.0;
  qint64 mode = 2;  // 1 infinite, 2 finite
  std::optional<int32_t> filter;
};
int32_t RscPerformanceFault(PlanView& plan, const RscPerformanceRequest& r);
// "Rsc Utilization Performance Metrics": per production resource and day
// with available time, its load (work over available time); overloaded
// above the threshold. A problem row per resource with overloaded days.
// Storage and transport resources of the sites from the days of "Capacity
// Resource Utilization Metrics": a period is a resource's day with a UOM of
// finite capacity above 0, its load the highest use over capacity of those
// UOMs; over the minimum cost when one uses more than its cheapest profiles.
int32_t UtilizationPerformance(PlanView& plan, const RscPerformanceRequest& r);

struct InventoryRequest {
  qint64 start = 0, end = 0;
  std::optional<int32_t> filter;
  bool topDown = false;   // an item's family members too
  bool allItems = false;  // a row per item in the all-items list
};
int32_t InventoryFault(PlanView& plan, const InventoryRequest& r);
// "Inventory Performance Metrics": the daily projected inventory (planned
// dates) of each warehouse item in scope; the coverage of what it holds at
// the start, its days under its safety stock and below 0, and its value at
// standard cost.
int32_t InventoryPerformance(PlanView& plan, const InventoryRequest& r);

struct CashFlowRequest {
  qint64 start = 0, end = 0;
  std::vector<int32_t> sites;  // sites and site groups; none: every site
};
int32_t CashFlowFault(PlanView& plan, const CashFlowRequest& r);
// "Cash Flow Metrics": a row per day with the sites' sales (order lines
// shipped times their price), forecast sales (remaining forecast times the
// item's price), transfers out to other sites and in from them, purchases
// received and operation cost (worked hours times the hourly cost).
int32_t DailyCashFlow(PlanView& plan, const CashFlowRequest& r);
// "CashFlow Performance Metrics": those days summed, the balance as their
// running sum.
int32_t CashFlowPerformance(PlanView& plan, const CashFlowRequest& r);

// The six services, for the server's table.
std::vector<ServiceRoutine> MonitorServices();

}  // namespace orvane::planning
