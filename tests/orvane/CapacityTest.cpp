// Capacity loading on a test-built resource, the placements worked out by hand.
//
// Day d = Monday 2027-01-04 00:00 UTC plus d days; the resource's calendar is
// open Monday to Friday 08:00-16:00. Orders A and B each need 6 working hours
// and are due Tuesday 16:00 (A before B by code).
//   finite:             A Tue 10-16;           B Mon 12 - Tue 10 (capacity)
//   infinite:           A, B Tue 10-16
//   two units:          A, B Tue 10-16
//   exception Tue 8-12: A Mon 14 - Tue 16;     B Mon 08-14
//   integration Mon 13: A Tue 10-16; B forward Mon 13-16, Tue 08-10, Wed 08-09,
//                       ends Wed 09:00, 17 h late (capacity)

#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "orvane/server/planning/Capacity.h"

namespace orvane::planning {
std::ostream& operator<<(std::ostream& o, const Interval& i) {
  constexpr qint64 kT0 = 1799020800;
  return o << "[" << (i.start - kT0) / 3600.0 << "h, " << (i.end - kT0) / 3600.0 << "h]";
}
}  // namespace orvane::planning

namespace capacity_test {

using namespace orvane::planning;

constexpr qint64 kT0 = 1799020800;  // a Monday
constexpr qint64 At(qint64 day, qint64 hour) { return kT0 + day * 86400 + hour * 3600; }
constexpr qint64 kHour = 3600;
enum { Mon = 0, Tue = 1, Wed = 2, Thu = 3 };

std::vector<Interval> Weekdays() {
  std::vector<Interval> v;
  for (qint64 d = 0; d < 14; ++d)
    if (d % 7 < 5) v.push_back({At(d, 8), At(d, 16)});
  return v;
}

CapacityStep Step(qint64 duration, qint64 transfer = 0) {
  CapacityStep s;
  s.duration = duration;
  s.transferTime = transfer;
  return s;
}

CapacityInput TwoOrders(int units = 1, std::vector<Interval> exceptions = {}) {
  CapacityInput in;
  in.integrationDate = At(Mon, 0);
  in.resources = {{7, units, AvailableTime(Weekdays(), std::move(exceptions))}};
  for (const char* code : {"B", "A"}) {  // input order must not matter
    CapacityOrder o;
    o.id = code[0] == 'A' ? 1 : 2;
    o.code = QString::fromLatin1(code);
    o.due = At(Tue, 16);
    o.quantity = 1;
    o.steps = {Step(6 * kHour)};
    in.orders.push_back(o);
  }
  return in;
}

struct Expected {
  const char* name;
  CapacityInput input;
  Interval a, b, infiniteB;
  int typeB;
  qint64 latenessB;
  bool forwardB;
};

TEST(Capacity, HandComputedPlacements) {
  CapacityInput infinite = TwoOrders();
  infinite.finiteCapacity = false;
  CapacityInput integration = TwoOrders();
  integration.integrationDate = At(Mon, 13);
  const Interval tue{At(Tue, 10), At(Tue, 16)};
  const std::vector<Expected> cases = {
      {"finite", TwoOrders(), tue, {At(Mon, 12), At(Tue, 10)}, tue, kConstraintCapacity, 0, false},
      {"infinite", infinite, tue, tue, tue, kConstraintNone, 0, false},
      {"two units", TwoOrders(2), tue, tue, tue, kConstraintNone, 0, false},
      {"exception", TwoOrders(1, {{At(Tue, 8), At(Tue, 12)}}), {At(Mon, 14), At(Tue, 16)}, {At(Mon, 8), At(Mon, 14)},
       {At(Mon, 14), At(Tue, 16)}, kConstraintCapacity, 0, false},
      {"integration", integration, tue, {At(Mon, 13), At(Wed, 9)}, tue, kConstraintCapacity, 17 * kHour, true},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    const CapacityResult r = PlanCapacity(c.input);
    ASSERT_FALSE(r.noTime);
    const OrderPlacement& b = r.orders[0];
    const OrderPlacement& a = r.orders[1];
    EXPECT_EQ(r.sequence, (std::vector<int>{1, 0}));  // A first
    EXPECT_EQ(a.planned, c.a);
    EXPECT_EQ(a.steps[0].finite, c.a);
    EXPECT_EQ(a.steps[0].infinite, c.a);
    EXPECT_EQ(a.steps[0].constraintType, kConstraintNone);
    EXPECT_EQ(a.lateness, 0);
    EXPECT_EQ(b.planned, c.b);
    EXPECT_EQ(b.steps[0].finite, c.b);
    EXPECT_EQ(b.steps[0].infinite, c.infiniteB);
    EXPECT_EQ(b.steps[0].constraintType, c.typeB);
    EXPECT_EQ(b.lateness, c.latenessB);
    EXPECT_EQ(b.forward, c.forwardB);
  }
  // Two units: the second order goes on the second unit.
  const CapacityResult two = PlanCapacity(TwoOrders(2));
  EXPECT_EQ(two.orders[1].steps[0].unit, 0);
  EXPECT_EQ(two.orders[0].steps[0].unit, 1);
}

// Two steps: 2 h then 3 h with a 1 h transfer, due Tue 16:00 on one unit:
// the second Tue 13-16, the first ends by Tue 12:00: Tue 10-12.
TEST(Capacity, StepsFollowTheirPredecessorsAfterTransfer) {
  CapacityInput in = TwoOrders();
  in.orders.resize(1);
  in.orders[0].steps = {Step(2 * kHour), Step(3 * kHour, kHour)};
  CapacityResult r = PlanCapacity(in);
  ASSERT_EQ(r.orders[0].steps.size(), 2u);
  EXPECT_EQ(r.orders[0].steps[0].finite, (Interval{At(Tue, 10), At(Tue, 12)}));
  EXPECT_EQ(r.orders[0].steps[1].finite, (Interval{At(Tue, 13), At(Tue, 16)}));
  EXPECT_EQ(r.orders[0].planned, (Interval{At(Tue, 10), At(Tue, 16)}));
  // Forward from Tue 15:00: the first Tue 15-16, Wed 08-09; the second Wed 10-13, 21 h late.
  in.integrationDate = At(Tue, 15);
  r = PlanCapacity(in);
  EXPECT_TRUE(r.orders[0].forward);
  EXPECT_EQ(r.orders[0].steps[0].finite, (Interval{At(Tue, 15), At(Wed, 9)}));
  EXPECT_EQ(r.orders[0].steps[1].finite, (Interval{At(Wed, 10), At(Wed, 13)}));
  EXPECT_EQ(r.orders[0].lateness, 21 * kHour);
}

// A released order keeps its dates and takes that time before the others:
// B released on Tue 10-16 leaves A Mon 12 - Tue 10.
TEST(Capacity, ReleasedOrdersKeepTheirDatesAndGoFirst) {
  CapacityInput in = TwoOrders();
  in.orders[0].released = true;
  in.orders[0].steps[0].released = {At(Tue, 10), At(Tue, 16)};
  const CapacityResult r = PlanCapacity(in);
  EXPECT_EQ(r.sequence, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.orders[0].planned, (Interval{At(Tue, 10), At(Tue, 16)}));
  EXPECT_EQ(r.orders[1].planned, (Interval{At(Mon, 12), At(Tue, 10)}));
  EXPECT_EQ(r.orders[1].steps[0].constraintType, kConstraintCapacity);
}

// A component of A (2 needed, none on hand) arrives Wednesday 08:00: with
// finite material A runs Wed 08-14 (material), 22 h late; with infinite
// material Tue 10-16. The earlier order's consumption counts: B, due later
// and placed after A, needs 2 more, which the Thursday supply brings.
TEST(Capacity, FiniteMaterialWaitsForTheComponent) {
  for (bool finiteMaterial : {true, false}) {
    SCOPED_TRACE(finiteMaterial);
    CapacityInput in = TwoOrders();
    in.finiteMaterial = finiteMaterial;
    in.items = {{.id = 55, .onHand = 0, .supplies = {{At(Thu, 8), 2}, {At(Wed, 8), 2}}}};
    for (CapacityOrder& o : in.orders) o.components = {{0, 2}};
    in.orders[0].due = At(Thu, 16);  // B
    const CapacityResult r = PlanCapacity(in);
    const OrderPlacement& a = r.orders[1];
    const OrderPlacement& b = r.orders[0];
    if (finiteMaterial) {
      EXPECT_EQ(a.planned, (Interval{At(Wed, 8), At(Wed, 14)}));
      EXPECT_EQ(a.steps[0].constraintType, kConstraintMaterial);
      EXPECT_EQ(a.lateness, 22 * kHour);
      EXPECT_EQ(a.materialNeeded, At(Tue, 10));
      EXPECT_EQ(a.materialAvailable, At(Wed, 8));
      EXPECT_EQ(a.materialItem, 55);
      EXPECT_EQ(b.planned, (Interval{At(Thu, 10), At(Thu, 16)}));
      EXPECT_EQ(b.steps[0].constraintType, kConstraintNone);
    } else {
      EXPECT_EQ(a.planned, (Interval{At(Tue, 10), At(Tue, 16)}));
      EXPECT_EQ(a.steps[0].constraintType, kConstraintNone);
      EXPECT_EQ(a.materialAvailable, 0);
    }
  }
}

// Material late and the resource busy: both constraints on the first step.
TEST(Capacity, MaterialAndCapacityTogether) {
  CapacityInput in = TwoOrders();
  in.items = {{.id = 55, .onHand = 0, .supplies = {{At(Mon, 12), 1}}}};
  in.orders[0].components = {{0, 1}};  // B waits for Mon 12:00, then for A's time
  in.orders[0].due = At(Mon, 16);
  in.orders[1].due = At(Mon, 16);
  in.orders[0].steps[0].duration = 2 * kHour;
  in.orders[1].steps[0].duration = 4 * kHour;
  // A (first): Mon 12-16. B: backward would be Mon 10-12, before its material;
  // forward from Mon 12 with A there: Tue 08-10 (infinite, backward to Mon 12: Mon 14-16).
  const CapacityResult r = PlanCapacity(in);
  EXPECT_EQ(r.orders[1].planned, (Interval{At(Mon, 12), At(Mon, 16)}));
  EXPECT_EQ(r.orders[0].planned, (Interval{At(Tue, 8), At(Tue, 10)}));
  EXPECT_EQ(r.orders[0].steps[0].infinite, (Interval{At(Mon, 14), At(Mon, 16)}));
  EXPECT_EQ(r.orders[0].steps[0].constraintType, kConstraintBoth);
}

// Consumption takes on hand first, then the supplies by date, in the order
// the orders are placed: a followed supply is needed by the earliest start of
// an order taking from it. A (first, Tue 10:00) takes 3 of the 4 on hand; B
// (Mon 12:00, infinite material) the last 1 and 2 of supply 901; nothing
// takes from 902. With 3 more on B than all there is, B is uncovered.
TEST(Capacity, SuppliesAreNeededByTheFirstOrderTakingFromThem) {
  CapacityInput in = TwoOrders();
  in.finiteMaterial = false;
  in.items = {{.id = 55, .onHand = 4, .supplies = {{At(Thu, 8), 5, 902}, {At(Wed, 8), 2, 901}}}};
  in.orders[1].components = {{0, 3}};  // A
  in.orders[0].components = {{0, 3}};  // B
  CapacityResult r = PlanCapacity(in);
  EXPECT_EQ(r.orders[0].planned.start, At(Mon, 12));
  EXPECT_EQ(r.supplyNeeded, (std::map<int32_t, qint64>{{901, At(Mon, 12)}}));
  in.orders[0].components = {{0, 5}};  // B takes 1 + 2 + 2: 902 as well
  r = PlanCapacity(in);
  EXPECT_EQ(r.supplyNeeded, (std::map<int32_t, qint64>{{901, At(Mon, 12)}, {902, At(Mon, 12)}}));
  EXPECT_EQ(r.orders[0].uncoveredItem, 0);

  in.finiteMaterial = true;
  in.orders[0].components = {{0, 11}};  // 3 + 11 > 4 + 2 + 5
  r = PlanCapacity(in);
  EXPECT_EQ(r.orders[0].uncoveredItem, 55);
  EXPECT_EQ(r.orders[1].uncoveredItem, 0);
  EXPECT_EQ(r.orders[0].planned, (Interval{At(Mon, 12), At(Tue, 10)}));  // capacity alone
  EXPECT_EQ(r.orders[0].steps[0].constraintType, kConstraintCapacity);
}

TEST(Capacity, NoAvailableTimeStopsTheRun) {
  CapacityInput in = TwoOrders();
  in.resources[0].available.clear();  // no calendar
  CapacityRun run(in);
  EXPECT_FALSE(run.Next());
  ASSERT_TRUE(run.Result().noTime);
  EXPECT_EQ(*run.Result().noTime, 1);  // A, placed first
  // Too little time before the calendar ends.
  in = TwoOrders();
  in.orders[0].steps[0].duration = 1000 * kHour;
  EXPECT_TRUE(PlanCapacity(in).noTime);
}

TEST(Capacity, AvailableTimeAndDurations) {
  EXPECT_EQ(AvailableTime({{At(Mon, 8), At(Mon, 12)}, {At(Mon, 10), At(Mon, 16)}, {At(Tue, 8), At(Tue, 16)}},
                          {{At(Mon, 9), At(Mon, 10)}, {At(Mon, 15), At(Tue, 9)}}),
            (std::vector<Interval>{{At(Mon, 8), At(Mon, 9)}, {At(Mon, 10), At(Mon, 15)}, {At(Tue, 9), At(Tue, 16)}}));
  EXPECT_EQ(StepDuration(600, 60, 10, false, 0.5), 600 + 1200);
  EXPECT_EQ(StepDuration(600, 60, 10, true, 1), 660);
  EXPECT_EQ(StepDuration(0, 60, 3, false, 0), 180);  // no efficiency: as 1
}

}  // namespace capacity_test
