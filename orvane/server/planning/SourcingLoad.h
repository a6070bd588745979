#pragma once
// How a warehouse item's supply spreads over its sourcing processes: per
// process (an order's sourcingProcessP), and for supply without one, the
// planned quantity per day and per bucket period of the item's sourcing
// buckets, against the targets of its sourcing profiles.
//
// - The supply transactions count by planned date (constraint type 0) or due
//   date (1), on-hand quantities left out.
// - A day's target is its process's profile for a period covering the day
//   spread evenly over the period's days; a period's is its profile's target.
// - Periods are those of the item's sourcingBucketTypeP overlapping the
//   window, whole; every process has the same ones.

#include "orvane/server/Services.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

enum : int32_t { kBadSourcingConstraint = 4178 };

struct SourcingLoadRequest {
  int32_t item = -1;
  qint64 start = 0, end = 0;
  qint64 constraintType = 0;  // 0 planned dates, 1 due dates
};

int32_t SourcingLoadFault(PlanView& plan, const SourcingLoadRequest& request);

// "Sourcing Process Load Metrics": a BOPAESourcingProcessLoad with a
// BOPAESourcingProcess per process of the item (and one without a process
// when such supply falls in the window), each with a BOPAESourcingData per
// day and a BOPAESourcingProfileData per period; the totals of the
// processes per day (BOPAESourcingDataTotal) and per period
// (BOPAESourcingProfileDataTotal). Its id.
int32_t SourcingProcessLoad(PlanView& plan, const SourcingLoadRequest& request);

ServiceRoutine SourcingLoadService();

}  // namespace orvane::planning
