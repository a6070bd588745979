#pragma once
// Available to promise: per warehouse item, day by day, what can still be
// promised from on-hand and planned supplies without short-changing the
// demands already planned.
//
// balance(d) = on-hand + supplies planned up to day d - demands due up to day d
// cumulative ATP(d) = the lowest balance from day d to the end of the
// constrained time (never below 0); a day's ATP is the rise of the cumulative
// ATP over the day before (the first day holds the past). Days past the
// constrained time are unconstrained (-1): constraint type 2 never
// constrains, type 3 only up to the last on-hand update plus its
// constraintTimeFence. Forecasts are not demands here.

#include <QtCore/QVariant>
#include <optional>
#include <vector>

#include "orvane/server/planning/PlanView.h"
#include "orvane/server/planning/PlanTypes.h"

namespace orvane::planning {

constexpr double kUnconstrained = -1;

// Constraint types of warehouse items.
enum : qint64 { kConstrained = 1, kNeverConstrained = 2, kTimeFenced = 3 };


// One warehouse item's plan as the ATP reads it.
struct ItemPlan {
  int32_t warehouseItem = 0;
  int32_t warehouse = -1;
  double onHand = 0;
  struct Movement {
    qint64 date;
    double quantity;  // supplies add, demands take away
  };
  std::vector<Movement> movements;
  // The end of the constrained time: days that start from it on are unconstrained.
  qint64 constrainedUntil = 0;
  qint64 lastMovement = 0;
};

// The warehouse items of the item: without a project those of no project,
// with one the project's.
std::vector<int32_t> WarehouseItemsOf(PlanView& plan, int32_t item, std::optional<int32_t> project);
ItemPlan ReadItemPlan(PlanView& plan, int32_t warehouseItem, std::optional<qint64> lastOnHandUpdate);

// The cumulative ATP of each day from the day of start up to end.
struct AtpSeries {
  qint64 firstDay = 0;
  std::vector<double> cumulative;  // kUnconstrained on unconstrained days

  size_t Days() const { return cumulative.size(); }
  qint64 DayStartOf(size_t day) const { return firstDay + qint64(day) * kDay; }
  // The day the moment lies in, the first for earlier ones, past the last for later ones.
  size_t DayOf(qint64 when) const;
  bool Unconstrained(size_t day) const { return cumulative[day] == kUnconstrained; }
  // A day's ATP: the rise of the cumulative ATP (kUnconstrained on unconstrained days).
  double DayAtp(size_t day) const;
};
AtpSeries ComputeAtp(const ItemPlan& plan, qint64 start, qint64 end);
// The series from the day of from to the day after the latest of the plan's
// movements and until.
AtpSeries ComputeAtpAhead(const ItemPlan& plan, qint64 from, qint64 until);

// "Detailed ATP": the answer's record id.
int32_t DetailedAtp(PlanView& plan, int32_t item, qint64 start, qint64 end, std::optional<int32_t> project);

// Proposal types of "ATP Confirmation".
enum : qint64 { kAnyCombination = 0, kAnySingleWarehouse = 1, kSpecificWarehouse = 2 };

struct AtpProposal {
  int32_t warehouseItem;
  qint64 date;
  double quantity;  // kUnconstrained when the warehouse is not constrained then
  bool covers;
};
// The proposal lines for quantity from the series of the warehouse items
// (for a specific warehouse, its items' only), never before requested.
std::vector<AtpProposal> ConfirmAtp(const std::vector<std::pair<int32_t, AtpSeries>>& series, double quantity,
                                    qint64 requested, qint64 proposalType);

// "ATP Confirmation": the answer's record id; the transaction's earlier
// proposal lines go.
int32_t AtpConfirmation(PlanView& plan, int32_t item, double quantity, qint64 requested, qint64 proposalType,
                        std::optional<int32_t> warehouse, std::optional<int32_t> project);

}  // namespace orvane::planning
