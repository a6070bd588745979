#pragma once
// Capacity loading by calendar: the operation steps of manufacturing orders
// placed on the units of their resources, in the resources' available time
// (calendar periods minus exception periods), interrupted by the rest.
//
// - Orders in turn: released ones first (they keep their dates and take that
//   capacity), then by low-level code from the bottom up, due date, planning
//   priority, code.
// - Backward from the due date: the last step ends at the latest free time at
//   or before it, each earlier step at or before the next one's start less
//   that one's transfer time. A first step starting before the lower bound
//   (the integration date, or later the date its material is there) switches
//   the order to forward scheduling from that bound.
// - On each step the unit with the latest start (backward) or the earliest
//   end (forward) takes it; ties go to the lower unit.
// - Finite capacity: units are busy with what earlier orders took; infinite:
//   never. Both placements are computed; the infinite one ignores the busy
//   time only.
// - Finite material: a component is there at the first date its projected
//   available (on hand + supplies by that date - what earlier orders took)
//   covers the order's quantity of it; the orders planned here supply their
//   item at their end. A component never covered does not hold its order
//   (there is no date to wait for); the order names it (uncoveredItem).
// - Each order's consumption takes on hand first, then the supplies by date:
//   the supplies it takes from are needed by the order's start.
//
// The computation reads and writes plain values: the engine service reads
// them from the plan and writes the placements back.

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <map>
#include <optional>
#include <vector>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::planning {

struct Interval {
  qint64 start = 0, end = 0;
  bool operator==(const Interval&) const = default;
};

struct CapacityResource {
  int32_t id = 0;
  int units = 1;
  std::vector<Interval> available;  // ascending, disjoint
};

// Calendar periods minus exception periods, ascending and merged.
ORVANEAPI_EXPORT std::vector<Interval> AvailableTime(std::vector<Interval> periods, std::vector<Interval> exceptions);

// A step's working time: the setup, then the run of the quantity (once per
// lot) at the resource's efficiency.
ORVANEAPI_EXPORT qint64 StepDuration(qint64 setup, qint64 operationDuration, double quantity, bool perLot,
                                     double efficiency);

struct CapacityStep {
  int resource = 0;        // index into CapacityInput::resources
  qint64 duration = 0;     // working seconds
  qint64 transferTime = 0;  // after the step before it
  Interval released;       // a released order's stored dates
};

struct CapacityComponent {
  int item = 0;  // index into CapacityInput::items
  double quantity = 0;
};

struct CapacityOrder {
  int32_t id = 0;
  int item = -1;  // the item it supplies (index into items), -1: none tracked
  QString code;
  int level = 1;
  qint64 due = 0;
  int priority = 1;
  bool released = false;
  double quantity = 0;
  std::vector<CapacityStep> steps;  // by sequence number
  std::vector<CapacityComponent> components;
};

struct MaterialSupply {
  qint64 date = 0;
  double quantity = 0;
  int32_t order = 0;  // an order whose date follows the need (OrderPlacement::supplyNeeded), else 0
};

struct MaterialItem {
  int32_t id = 0;
  double onHand = 0;
  std::vector<MaterialSupply> supplies;
};

struct CapacityInput {
  std::vector<CapacityResource> resources;
  std::vector<CapacityOrder> orders;
  std::vector<MaterialItem> items;
  qint64 integrationDate = 0;
  bool finiteCapacity = true;
  bool finiteMaterial = true;
};

enum : int { kConstraintMaterial = 1, kConstraintCapacity = 2, kConstraintBoth = 3, kConstraintNone = 4 };
enum : int32_t { kCapacityLate = 2220, kCapacityNoTime = 2221 };

struct StepPlacement {
  int unit = 0;
  Interval finite, infinite;
  int constraintType = kConstraintNone;
};

struct OrderPlacement {
  Interval planned;
  qint64 lateness = 0;
  bool forward = false;
  // The dates the first step's material was needed and there (0: none).
  qint64 materialNeeded = 0, materialAvailable = 0;
  int32_t materialItem = 0;  // the component that came last, its id
  int32_t uncoveredItem = 0;  // finite material: a component never covered, its id
  std::vector<StepPlacement> steps;
};

struct CapacityResult {
  std::vector<OrderPlacement> orders;  // as the input's
  std::vector<int> sequence;           // the orders' indexes in the order placed
  // Per supply's order (MaterialSupply::order): the earliest start of an order taking from it.
  std::map<int32_t, qint64> supplyNeeded;
  // A step without available time: its order's index (error 2221).
  std::optional<int> noTime;
};

// Places every order; callable step by step: Next() places one order and
// answers false once done or a step found no time.
class ORVANEAPI_EXPORT CapacityRun {
 public:
  explicit CapacityRun(const CapacityInput& input);
  bool Next();
  size_t Placed() const { return m_next; }
  size_t Count() const { return m_result.sequence.size(); }
  const CapacityResult& Result() const { return m_result; }

 private:
  struct Placement {
    bool ok = false;
    std::vector<std::pair<int, std::vector<Interval>>> pieces;  // per step: unit, time taken
    std::vector<Interval> spans;
    bool forward = false;
  };
  Placement Place(const CapacityOrder& order, qint64 lower, bool finite) const;
  bool PlaceStep(const CapacityStep& step, qint64 bound, qint64 lower, bool backward, bool finite, int& unit,
                 std::vector<Interval>& pieces) const;
  qint64 MaterialDate(const CapacityOrder& order, int32_t& item, int32_t& uncovered) const;
  void TakeMaterial(const CapacityOrder& order, qint64 start);

  const CapacityInput& m_in;
  std::vector<std::vector<std::vector<Interval>>> m_busy;  // per resource, per unit
  std::vector<std::vector<MaterialSupply>> m_supplies;     // per item, by date
  std::vector<double> m_consumed;                          // per item
  CapacityResult m_result;
  size_t m_next = 0;
};

ORVANEAPI_EXPORT CapacityResult PlanCapacity(const CapacityInput& input);

}  // namespace orvane::planning
