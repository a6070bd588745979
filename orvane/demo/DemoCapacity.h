#pragma once
// The demo's storage and transport capacity, a step of the demo databases:
// capacity units of measure and categories, each capacity resource's
// profiles with their weekly capacities (storage overflow without limit),
// and the conversions of the stored and shipped items into the units.

#include <cstdint>
#include <vector>

namespace orvane::demo {

class Writer;

void MakeCapacityProfiles(Writer& w);
// The buckets of the WEEK series.
std::vector<int32_t> WeekBuckets(Writer& w);
// A profile of the resource in the unit and category with the same capacity
// in each of the weeks (-1: no limit); its id.
int32_t MakeWeeklyCapacityProfile(Writer& w, const std::vector<int32_t>& weeks, int32_t resource, int32_t uom,
                                  int32_t category, double cost, double perWeek);

}  // namespace orvane::demo
