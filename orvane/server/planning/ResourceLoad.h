#pragma once
// The load of production resources as the plan holds it: each unit's
// available time (its calendar minus its exception periods) and the time the
// steps' assignments take inside it, per day; with the detailed splits of one
// resource's load (setup, lateness, status, customer-order share, buffers).

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/Capacity.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// Capacity modes as the clients send them: which assignment of a step counts.
enum : qint64 { kInfiniteCapacityMode = 1, kFiniteCapacityMode = 2 };
enum : int32_t { kLoadBadHorizon = 2900, kBadCapacityMode = 2901, kNotProductionResource = 2903 };

// The working time of one unit of each production resource: its calendar
// (its own, else its site's default) minus its exception periods. Reads the
// periods once.
class ResourceCalendars {
 public:
  explicit ResourceCalendars(PlanView& plan);
  std::vector<Interval> UnitAvailability(PlanView& plan, const Row& resource) const;

 private:
  std::map<int32_t, std::vector<Interval>> m_periods, m_exceptions;  // by calendar, by resource
};

// A production resource's site: parentSiteP, else siteP.
int32_t ResourceSite(const Row& resource);

// The potential resource a step runs on: the one of its operation on the
// resource (when given and potential), else the operation's default.
std::optional<Row> StepPotential(PlanView& plan, const Row& operation, int32_t resource = -1);
// A step's working time on a potential resource for the order's quantity.
qint64 PotentialDuration(PlanView& plan, const Row& operation, const Row& potential, double orderQuantity);
// A step's place in its order: its sequence number, else its operation's.
qint64 StepSequence(PlanView& plan, const Row& step);

// The production resources behind resources, resource groups (with their
// child groups), sites and site groups (with theirs), ascending; none when
// an id is none of these.
std::optional<std::vector<int32_t>> ProductionResourcesOf(PlanView& plan, const std::vector<int32_t>& ids);

struct LoadRequest {
  qint64 start = 0, end = 0;
  std::vector<int32_t> objects;
  qint64 mode = kFiniteCapacityMode;
  qint64 latenessThreshold = 0;  // the detailed load: seconds past (or before) the due date
  int32_t order = -1;            // the resource plan: a manufacturing order whose resources it shows
};

// 0 when the request fits, else the reason (29xx).
int32_t LoadRequestFault(PlanView& plan, const LoadRequest& request);
// The resource plan's: resources (possibly none) or an order, or both.
int32_t SOStepRequestFault(PlanView& plan, const LoadRequest& request);

// "Resource Utilization Metrics": a BOPAERscUtilization, per resource a
// BOPAEPerRscUtilization with a BOPAERscUtilData per day; its id.
int32_t ResourceUtilization(PlanView& plan, const LoadRequest& request);
// "Detailed Resource Utilization Metrics" of the one resource: a
// BOPAEDetailedRscUtil with a BOPAEDetailedRscUtilData per day; its id.
int32_t DetailedResourceUtilization(PlanView& plan, const LoadRequest& request);
// "Resource Utilization SOStep Metrics": the resource plan over the horizon
// of the requested resources and of those the order's steps are on. A
// BOPAERscUtilSOSteps; per resource a BOPAEPerRscUtilSOSteps with a
// BOPAEResourceUnit per unit, holding a BOPAECalendar per working period
// and a BOPAERscUtilSOStepData per step placed on the unit that overlaps the
// horizon; a BOPAESOStepLink between consecutive steps of an order shown.
int32_t ResourceUtilizationSOSteps(PlanView& plan, const LoadRequest& request);

// Seconds per day from a first day: available on all units of a production
// resource, worked by the steps the capacity mode places on it, and the
// customer orders' share of that work.
struct ResourceDays {
  std::vector<double> available, work, customerOrders;
};
std::map<int32_t, ResourceDays> DailyLoads(PlanView& plan, const std::vector<int32_t>& resources, qint64 mode,
                                           qint64 first, size_t days);

// A service whose start checks the arguments (fault: 0, else the reason,
// recorded with the refusal 2080) and whose work is one step under the
// server's lock; a rule changing the plan is refused in a read-only
// transaction (2079) and answers when its start returns.
using ServiceArguments = std::vector<ArgumentValue>;
ServiceRoutine CheckedRoutine(const char* name, std::vector<ArgumentDef> arguments, bool changesPlan, int32_t returnType,
                              const char* done, std::function<int32_t(PlanView&, const ServiceArguments&)> fault,
                              std::function<qint64(PlanView&, const ServiceArguments&)> work);

// The three services, for the server's table.
std::vector<ServiceRoutine> ResourceLoadServices();

}  // namespace orvane::planning
