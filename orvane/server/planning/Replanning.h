#pragma once
// The business rules that re-plan manufacturing order steps by hand: a step
// to another potential resource of its operation, an order to another site
// through a distribution process, a step subcontracted, a specialized
// operation given up for its standard one, and the local re-run of the
// capacity placement on the resources of changed steps.
//
// A rule that does not apply records its reason (2240-2243) as an error in
// the caller's transaction, changes nothing and answers 1; done, it answers 0.

#include <vector>

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

enum : int32_t {
  kNotPotentialResource = 2240, kInvalidDistributionProcess = 2241, kDurationNotPositive = 2242,
  kNotSpecialized = 2243, kNotStandardOperation = 4690
};

// The step keeps its start; its end follows the duration on the new
// resource through that resource's available time. Both assignments move.
int32_t ChangeStepResource(PlanView& plan, int32_t step, int32_t resource);
// The order moves to the same item in the process's supplying warehouse,
// due earlier by the process's supply time, with its quantity; a planned
// distribution order of that quantity brings it back by the old due date.
int32_t TransferOrder(PlanView& plan, int32_t order, double quantity, int32_t process);
// The step leaves its resource (its assignments go) and lasts the seconds.
int32_t SubcontractStep(PlanView& plan, int32_t step, qint64 seconds);
// The step's specialized operation gives way to its standard operation,
// whose id it answers (-1 refused).
int32_t DropSpecializedOperation(PlanView& plan, int32_t step);
// A copy of the step's standard operation with its potential resources,
// coded as given or "<standard's unique code>/<step's code>", on the site of
// the step's order, becomes the step's operation; its id (-1 refused).
int32_t SpecializeStepOperation(PlanView& plan, int32_t step, const QString& code);
// The orders with a step on the listed steps' resources placed again by the
// planning engine's rules, every other order held at its stored dates.
int32_t ReplanResources(PlanView& plan, const std::vector<int32_t>& steps, bool infiniteCapacity);

std::vector<ServiceRoutine> ReplanningServices();

}  // namespace orvane::planning
