#pragma once
// Material requirements planning, level by level of the low-level codes, one
// pass per level, items of a level by code:
//
// - an item's low-level code is 1, or 1 + its deepest parent's (a parent is
//   the item whose default process takes it: a bill-of-material line of a
//   manufacturing process, the origin of a distribution process);
// - gross requirements: the item's demands (past due ones at the integration
//   date), and at the start of each order of its parents the line's quantity
//   times the order's (a per-lot line once) for lines effective then, the
//   whole quantity for a distribution;
// - netting in date order: free stock (on hand, 0 when not nettable) first,
//   then the scheduled receipts in due order, brought in when the stock would
//   fall below the safety stock, then planned orders of the net requirement,
//   sized by the item's order sizing (below); surplus carries on;
// - order sizing: a net requirement first takes in the gross requirements
//   of its grouping window (bucket series: to the end of the period holding
//   its date; horizon: to its date + the horizon; lot for lot: none), then
//   is raised to the smallest multiple of the lot size, to the minimum, to
//   a multiple of the increment, and cut to the maximum (a multiple of the
//   increment when one fits): what is left takes further orders, same date;
// - a planned order starts its supply time (else the lead time) in working
//   days of the calendar (days with a working period) before its due date,
//   in calendar days without a calendar; a start before the integration date
//   moves there and the order is late by the difference;
// - receipts: brought in earlier than due: expedite; later by over a day:
//   postpone; the last brought in and partly used: decrease; never: cancel;
// - automatic firming: a planned order whose due (or start) date lies within
//   the item's firming fence of the integration date is firm planned.
//
// The computation reads and writes plain values: the engine service reads
// them from the plan and writes the orders and recommendations back.

#include <QtCore/QString>
#include <optional>
#include <vector>

#include <QtCore/QtGlobal>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::planning {

struct MrpLine {
  int component = 0;  // index into MrpInput::items
  double quantity = 0;
  bool perLot = false;
  qint64 effective = 0, expiry = 0;  // 0: open
  bool EffectiveAt(qint64 t) const { return (effective == 0 || effective <= t) && (expiry == 0 || t < expiry); }
};

struct MrpProcess {
  enum Kind { Manufacturing, Purchase, Distribution } kind = Purchase;
  int32_t id = 0;
  qint64 supplyTime = -1;  // -1: none, the item's lead time holds
  std::vector<MrpLine> lines;  // manufacturing
  int source = -1;  // distribution: the origin item's index
};

// How an item's orders are sized (the process's settings resolved against
// the item's by the engine service).
struct MrpSizing {
  enum Grouping { LotForLot, BucketSeries, Horizon } grouping = LotForLot;
  double minimum = 0, maximum = 0, increment = 0;  // 0: none
  qint64 horizon = 0;                              // Horizon: seconds
  std::vector<std::pair<qint64, qint64>> periods;  // BucketSeries: [start, end), ascending
};

struct MrpItem {
  int32_t id = 0;
  QString code;
  double onHand = 0;
  bool nettable = true;
  double safetyStock = 0;
  qint64 lotSize = 0;
  qint64 leadTime = 0;
  qint64 firmingFence = 0;
  std::optional<MrpProcess> process;
  MrpSizing sizing;
  std::vector<qint64> workingDays;  // day starts of the calendar, ascending; empty: none
};

struct MrpDemand {
  int item = 0;
  qint64 date = 0;
  double quantity = 0;
};

// A scheduled receipt (status 2 to 4). Its own parent demand comes from its
// lines (manufacturing) or its origin (distribution).
struct MrpReceipt {
  int32_t order = 0;
  int item = 0;
  qint64 start = 0, due = 0;
  double quantity = 0;
};

struct MrpInput {
  std::vector<MrpItem> items;
  std::vector<MrpDemand> demands;
  std::vector<MrpReceipt> receipts;
  std::vector<MrpReceipt> kept;  // planned orders of items not planned now: their parents' demand only
  qint64 integrationDate = 0;
  bool automaticFirming = false;
  int firmingDateType = 1;  // 1 due dates, 2 start dates
};

struct MrpPlannedOrder {
  int item = 0;
  qint64 start = 0, due = 0;
  double quantity = 0;
  qint64 lateness = 0;
  bool firm = false;
};

// Actions of recommendations.
enum MrpAction : int { kNewSupply = 1, kExpedite = 2, kPostpone = 3, kDecrease = 4, kCancel = 6 };

struct MrpRecommendation {
  MrpAction action = kNewSupply;
  int item = 0;
  int32_t order = 0;   // the receipt's order; for new supply the planned order's index
  qint64 date = 0;     // expedite, postpone: the date needed
  double quantity = 0;  // new supply, decrease: the quantity
  bool applied = false;  // a firmed planned order's
  qint64 receiptDue = 0;  // expedite, postpone: the receipt's due date
  double receiptQuantity = 0;  // decrease, cancel: the receipt's quantity
};

// Warnings of the run, per item.
enum : int32_t { kMrpCycle = 2200, kMrpLate = 2201, kMrpNoProcess = 2202 };
struct MrpWarning {
  int32_t code;
  int item;
};

// Low-level codes per item (1 for top items), or none for a cycle in the
// bill of material.
ORVANEAPI_EXPORT std::optional<std::vector<int>> LowLevelCodes(const MrpInput& input);

// The plan of one level: its items' planned orders and recommendations,
// reading the planned orders of the levels above (the input's receipts and
// the orders made so far).
class ORVANEAPI_EXPORT MrpRun {
 public:
  MrpRun(const MrpInput& input, std::vector<int> levels);
  int Levels() const { return m_levelCount; }
  // The items of a level by code.
  std::vector<int> ItemsOf(int level) const;
  // Plans one item of the current level; run the levels in order.
  void PlanItem(int item);

  std::vector<MrpPlannedOrder> planned;
  std::vector<MrpRecommendation> recommendations;
  std::vector<MrpWarning> warnings;

 private:
  qint64 StartOf(const MrpItem& item, qint64 due) const;
  // The end of the grouping window of a net requirement on the date.
  static qint64 GroupingEnd(const MrpSizing& sizing, qint64 date);
  // The next order's quantity for what is still needed.
  static double OrderQuantity(const MrpItem& item, double needed);
  void AddDependentDemand(const MrpItem& parent, qint64 start, double quantity);

  const MrpInput& m_in;
  std::vector<int> m_levels;
  int m_levelCount = 0;
  std::vector<std::vector<MrpDemand>> m_gross;  // per item
  std::vector<std::vector<const MrpReceipt*>> m_receipts;  // per item, by due date
};

}  // namespace orvane::planning
