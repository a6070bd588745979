#pragma once
// Allocations tie a quantity of a supply transaction to a demand transaction.
// Both transactions keep their firmly and temporarily allocated totals and
// the quantity not firmly allocated.

#include <QtCore/QVariant>
#include <optional>

#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

// Allocation types and origins.
enum : qint64 { kTemporary = 1, kFirm = 2 };
enum : qint64 { kNoOrigin = 0, kUserOrigin = 1 };

// Recorded when a firm allocation would take more than is left to allocate.
constexpr int32_t kAllocationTooLarge = 2084;

// "BR: Replace allocations": sets, creates or (quantity 0) destroys the firm
// allocation between the two transactions. The allocation's id, 0 when there
// is none afterwards; none (nothing changed, the error recorded) when the
// quantity is more than either transaction has left to allocate.
std::optional<int32_t> ReplaceAllocation(PlanView& plan, int32_t supply, int32_t demand, double quantity);

// "BR: Generate all the allocation on a transaction": a candidate (quantity,
// type and origin 0) for each transaction on the other side, of the same
// item in any warehouse, that is not wholly allocated firmly and has no
// allocation with it yet, in the order of their dates. Answers how many.
int32_t GenerateCandidateAllocations(PlanView& plan, int32_t transaction);

}  // namespace orvane::planning
