// The requirements computation on a small plan, the expected orders worked
// out by hand in the table beside each case.
//
// Day d = Monday 2027-01-04 00:00 UTC plus d days, the integration date day 0;
// the calendar is open Monday to Friday (days 5, 6, 12, 13 are a weekend).
//   A (index 0): made of 2 B per unit, supply time 2 days, on hand 5;
//                demands 10 on day 3 and 8 on day 9.
//   B (index 1): bought, supply time 3 days, on hand 20, safety stock 10, lot size 50.
// Base run:
//   A: day 3 needs 5 (start 2 working days back: day 1); day 9 needs 8 (start day 7).
//   B: dependent 10 on day 1 (20 -> 10, no order) and 16 on day 7 (10 - 16 < 10:
//      net 16, lot 50, start 3 working days back over the weekend: day 2).

#include <gtest/gtest.h>

#include <ostream>

#include "orvane/server/planning/Mrp.h"

namespace mrp_test {

using namespace orvane::planning;

constexpr qint64 kDay = 86400;
constexpr qint64 kT0 = 1799020800;
constexpr qint64 Day(qint64 d) { return kT0 + d * kDay; }
enum { A = 0, B = 1 };

MrpInput BasePlan() {
  MrpInput in;
  in.integrationDate = Day(0);
  std::vector<qint64> weekdays;
  for (qint64 d = -14; d < 30; ++d)
    if (((d % 7) + 7) % 7 < 5) weekdays.push_back(Day(d));
  MrpItem a{.id = 10, .code = QStringLiteral("A"), .onHand = 5};
  a.process = MrpProcess{MrpProcess::Manufacturing, 11, 2 * kDay, {MrpLine{B, 2}}};
  a.workingDays = weekdays;
  MrpItem b{.id = 20, .code = QStringLiteral("B"), .onHand = 20, .safetyStock = 10, .lotSize = 50};
  b.process = MrpProcess{MrpProcess::Purchase, 21, 3 * kDay};
  b.workingDays = weekdays;
  in.items = {a, b};
  in.demands = {{A, Day(3), 10}, {A, Day(9), 8}};
  return in;
}

struct Order {
  int item;
  qint64 start, due;
  double quantity;
  qint64 lateness = 0;
  bool firm = false;
  bool operator==(const Order&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Order& x) {
  return o << "{" << "AB"[x.item] << " start " << (x.start - kT0) / double(kDay) << " due "
           << (x.due - kT0) / double(kDay) << " qty " << x.quantity << " late " << x.lateness / double(kDay)
           << (x.firm ? " firm" : "") << "}";
}
struct Rcm {
  int action;
  int item;
  int32_t order;
  qint64 date;
  double quantity;
  bool applied = false;
  bool operator==(const Rcm&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rcm& x) {
  return o << "{action " << x.action << " " << "AB"[x.item] << " order " << x.order << " day "
           << (x.date ? (x.date - kT0) / double(kDay) : 0) << " qty " << x.quantity << (x.applied ? " applied" : "")
           << "}";
}

struct Result {
  std::vector<Order> orders;
  std::vector<Rcm> rcms;
  std::vector<int32_t> warnings;
};
Result Plan(const MrpInput& in) {
  const std::optional<std::vector<int>> levels = LowLevelCodes(in);
  EXPECT_TRUE(levels.has_value());
  MrpRun run(in, *levels);
  for (int level = 1; level <= run.Levels(); ++level)
    for (int item : run.ItemsOf(level)) run.PlanItem(item);
  Result r;
  for (const MrpPlannedOrder& p : run.planned) r.orders.push_back({p.item, p.start, p.due, p.quantity, p.lateness, p.firm});
  for (const MrpRecommendation& m : run.recommendations)
    r.rcms.push_back({m.action, m.item, m.order, m.date, m.quantity, m.applied});
  for (const MrpWarning& w : run.warnings) r.warnings.push_back(w.code);
  return r;
}

std::vector<Rcm> NewSupply(const std::vector<Order>& orders) {
  std::vector<Rcm> out;
  for (size_t i = 0; i < orders.size(); ++i)
    out.push_back({kNewSupply, orders[i].item, int32_t(i), 0, orders[i].quantity, orders[i].firm});
  return out;
}

TEST(Mrp, LowLevelCodesFollowTheBillAndFindCycles) {
  MrpInput in = BasePlan();
  EXPECT_EQ(LowLevelCodes(in), (std::vector<int>{1, 2}));
  // C sent from A: A's level is below C's; B below A.
  MrpItem c{.id = 30, .code = QStringLiteral("C")};
  c.process = MrpProcess{MrpProcess::Distribution, 31, kDay, {}, A};
  in.items.push_back(c);
  EXPECT_EQ(LowLevelCodes(in), (std::vector<int>{2, 3, 1}));
  in.items[B].process = MrpProcess{MrpProcess::Manufacturing, 22, kDay, {MrpLine{A, 1}}};
  EXPECT_FALSE(LowLevelCodes(in).has_value());
}

TEST(Mrp, PlannedOrdersAndRecommendationsMatchTheHandWorkedTable) {
  struct Case {
    const char* name;
    void (*change)(MrpInput&);
    std::vector<Order> orders;
    std::vector<Rcm> receipts;  // recommendations on receipts, after the new supplies
    std::vector<int32_t> warnings;
  };
  const Case cases[] = {
      {"base: lot-for-lot A, lot size on B, weekend in B's supply time", [](MrpInput&) {},
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}}, {}, {}},
      {"lot-for-lot B", [](MrpInput& in) { in.items[B].lotSize = 0; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 16}}, {}, {}},
      // B not nettable: day 0 needs the safety stock 10 -> 50, start 3 working days back is day -5:
      // it starts at day 0, five days late (integration date - computed start; 3 working days forward
      // from day 0 would end on day 3, three days late); 50 - 10 - 16 covers the rest.
      {"not nettable", [](MrpInput& in) { in.items[B].nettable = false; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(0), Day(0), 50, 5 * kDay}}, {}, {kMrpLate}},
      // A's 4 of day -2 taken on day 0: 5 - 4 = 1; day 3 needs 9, day 9 8. B: day 1 18 -> 20 - 18 < 10,
      // 50 due day 1 would start day -4: late 4 days; day 7: 52 - 16 = 36.
      {"past due demand", [](MrpInput& in) { in.demands.push_back({A, Day(-2), 4}); },
       {{A, Day(1), Day(3), 9}, {A, Day(7), Day(9), 8}, {B, Day(0), Day(1), 50, 4 * kDay}}, {}, {kMrpLate}},
      // B: 30 due day 4 brought in for day 7 (over a day early: postpone), 24 left, 14 above the safety
      // stock: decrease to 16; 40 due day 12 never needed: cancel.
      {"early and unneeded receipts",
       [](MrpInput& in) { in.receipts = {{501, B, Day(1), Day(4), 30}, {502, B, Day(9), Day(12), 40}}; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}},
       {{kPostpone, B, 501, Day(7), 30}, {kDecrease, B, 501, 0, 16}, {kCancel, B, 502, 0, 40}}, {}},
      // B: 12 due day 9 needed on day 7 (expedite); 22 - 16 < 10 still: an order of 50.
      {"late receipt", [](MrpInput& in) { in.receipts = {{503, B, Day(6), Day(9), 12}}; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}},
       {{kExpedite, B, 503, Day(7), 12}}, {}},
      // Due dates within A's five days: day 3 firm, day 9 not; B's fence 0 firms nothing.
      {"firming by due dates",
       [](MrpInput& in) { in.automaticFirming = true; in.items[A].firmingFence = 5 * kDay; },
       {{A, Day(1), Day(3), 5, 0, true}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}}, {}, {}},
      // Start dates within two days: day 1 firm; with due dates nothing would be (day 3 is out).
      {"firming by start dates",
       [](MrpInput& in) {
         in.automaticFirming = true;
         in.firmingDateType = 2;
         in.items[A].firmingFence = 2 * kDay;
       },
       {{A, Day(1), Day(3), 5, 0, true}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}}, {}, {}},
      {"firming out of the fence by due dates",
       [](MrpInput& in) { in.automaticFirming = true; in.items[A].firmingFence = 2 * kDay; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}}, {}, {}},
      // 2 B per lot: B needs 2 on day 1 and 2 on day 7, 16 left.
      {"per-lot line", [](MrpInput& in) { in.items[A].process->lines[0].perLot = true; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}}, {}, {}},
      // The line ends on day 5: only the order starting day 1 takes B (10): 20 - 10 = 10.
      {"expired line", [](MrpInput& in) { in.items[A].process->lines[0].expiry = Day(5); },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}}, {}, {}},
      // Without a calendar day 9 - 2 days is day 7 and day 7 - 3 days is day 4.
      {"calendar days", [](MrpInput& in) { in.items[A].workingDays.clear(); in.items[B].workingDays.clear(); },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(4), Day(7), 50}}, {}, {}},
      // A without a process: its net requirements stay uncovered, B needs nothing.
      {"no process", [](MrpInput& in) { in.items[A].process.reset(); }, {}, {}, {kMrpNoProcess}},
  };
  for (const Case& c : cases) {
    MrpInput in = BasePlan();
    c.change(in);
    const Result r = Plan(in);
    EXPECT_EQ(r.orders, c.orders) << c.name;
    std::vector<Rcm> rcms = NewSupply(c.orders);
    std::vector<Rcm> got = r.rcms;
    // New supplies come as each order is made; the receipts' at the end of their item.
    std::stable_partition(got.begin(), got.end(), [](const Rcm& x) { return x.action == kNewSupply; });
    rcms.insert(rcms.end(), c.receipts.begin(), c.receipts.end());
    EXPECT_EQ(got, rcms) << c.name;
    EXPECT_EQ(r.warnings, c.warnings) << c.name;
  }
}

// Order sizing on A (B as in the base plan; its orders due day 1 start 3
// working days back, on day -4 (Thursday): at day 0, 4 days late):
TEST(Mrp, OrderSizingGroupsRaisesAndCutsTheNetRequirements) {
  const qint64 late = 4 * kDay;
  struct Case {
    const char* name;
    void (*change)(MrpSizing&);
    std::vector<Order> orders;
    std::vector<int32_t> warnings;
  };
  const Case cases[] = {
      // Day 3 nets 5: raised to 60, which covers day 9 too (5 + 60 - 10 - 8 = 47).
      // B: 120 on day 1, 20 - 120 is 110 under the safety stock: 3 lots of 50.
      {"minimum", [](MrpSizing& s) { s.minimum = 60; },
       {{A, Day(1), Day(3), 60}, {B, Day(0), Day(1), 150, late}}, {kMrpLate}},
      // Day 3: 5 as 4 + 1; day 9: 8 as 4 + 4. B's demand stays 10 and 16: one lot on day 7.
      {"maximum", [](MrpSizing& s) { s.maximum = 4; },
       {{A, Day(1), Day(3), 4}, {A, Day(1), Day(3), 1}, {A, Day(7), Day(9), 4}, {A, Day(7), Day(9), 4},
        {B, Day(2), Day(7), 50}}, {}},
      // Day 3: 5 up to 6, 1 left; day 9: 7 up to 9. B: 12 on day 1 (8 < 10: a lot, late), 18 on day 7 (58 - 18).
      {"increment", [](MrpSizing& s) { s.increment = 3; },
       {{A, Day(1), Day(3), 6}, {A, Day(7), Day(9), 9}, {B, Day(0), Day(1), 50, late}}, {kMrpLate}},
      // Day 3 takes in day 9 (within 7 days): 13. B: 26 on day 1, 16 short: a lot, late.
      {"grouping horizon of 7 days", [](MrpSizing& s) { s.grouping = MrpSizing::Horizon; s.horizon = 7 * kDay; },
       {{A, Day(1), Day(3), 13}, {B, Day(0), Day(1), 50, late}}, {kMrpLate}},
      // Day 9 lies beyond 3 + 5 days: as lot for lot.
      {"grouping horizon of 5 days", [](MrpSizing& s) { s.grouping = MrpSizing::Horizon; s.horizon = 5 * kDay; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}}, {}},
      // The period [day 0, day 14) holds both days: 13 as with the horizon.
      {"bucket series of two weeks",
       [](MrpSizing& s) { s.grouping = MrpSizing::BucketSeries; s.periods = {{Day(-14), Day(0)}, {Day(0), Day(14)}}; },
       {{A, Day(1), Day(3), 13}, {B, Day(0), Day(1), 50, late}}, {kMrpLate}},
      // Weekly periods keep day 3 and day 9 apart.
      {"bucket series of weeks",
       [](MrpSizing& s) { s.grouping = MrpSizing::BucketSeries; s.periods = {{Day(0), Day(7)}, {Day(7), Day(14)}}; },
       {{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 50}}, {}},
      // All together, horizon 7 days: 13 needed; 13 -> min 6 -> 16 by increments of 4 -> cut to 8;
      // 5 left -> 6 -> 8. 5 + 16 - 10 - 8 = 3 left. B: 32 on day 1, 22 short: a lot, late.
      {"minimum, maximum, increment and horizon",
       [](MrpSizing& s) {
         s.minimum = 6;
         s.maximum = 8;
         s.increment = 4;
         s.grouping = MrpSizing::Horizon;
         s.horizon = 7 * kDay;
       },
       {{A, Day(1), Day(3), 8}, {A, Day(1), Day(3), 8}, {B, Day(0), Day(1), 50, late}}, {kMrpLate}},
  };
  for (const Case& c : cases) {
    MrpInput in = BasePlan();
    c.change(in.items[A].sizing);
    const Result r = Plan(in);
    EXPECT_EQ(r.orders, c.orders) << c.name;
    EXPECT_EQ(r.rcms, NewSupply(c.orders)) << c.name;
    EXPECT_EQ(r.warnings, c.warnings) << c.name;
  }
  // The lot size comes first: B's 16 on day 7 is one lot of 50, raised to the minimum 120.
  MrpInput in = BasePlan();
  in.items[B].sizing.minimum = 120;
  EXPECT_EQ(Plan(in).orders, (std::vector<Order>{{A, Day(1), Day(3), 5}, {A, Day(7), Day(9), 8}, {B, Day(2), Day(7), 120}}));
}

}  // namespace mrp_test
