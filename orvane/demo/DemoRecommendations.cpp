// The demo plan's planning results: the recommendations of each action, the
// open changes of the orders and the last planning-engine run.

#include "orvane/demo/DemoGenerator.h"

namespace orvane::demo {

// Writes recommendations on the supply orders and the figures of the last planning run. Orders of
// status 1 serve the recommendations of new supply, all others the changes to existing orders, so
// `m_supplyOrders` and `m_warehouseItems` must be filled first. Recommendations are created
// through `w`; the parameters are instead appended as text to `m_readOnlyData`, with a count in
// `m_readOnlyObjects` that has to grow by one for each row.
void Generator::Recommendations() {
  std::vector<const SupplyOrder*> planned, others;
  for (const SupplyOrder& order : m_supplyOrders) (order.status == 1 ? planned : others).push_back(&order);
  // Two rounds through actions 1 to 7: the first with status 1, the second with status 3.
  for (int k = 0; k < 14; ++k) {
    const int action = k % 7 + 1;
    const int status = k < 7 ? 1 : 3;
    const std::vector<const SupplyOrder*>& from = action == 1 ? planned : others;
    // Without orders of the needed kind the action is skipped; the modulo below would otherwise
    // divide by zero.
    if (from.empty()) continue;
    const SupplyOrder& order = *from[size_t(k * 7 + 3) % from.size()];
    const int32_t item = m_warehouseItems[size_t(order.warehouseItem)].id;
    // Expediting moves the date earlier, hence the minus sign for action 2. The shift is drawn for
    // every action, though only 2 and 3 use it, so the random numbers that follow don't depend on
    // the action.
    const int64_t shift = (action == 2 ? -1 : 1) * r.Between(1, 5) * kDay;
    // Action 4 halves and action 5 doubles: an order of 40 becomes 20 with a change of -20, or 80
    // with a change of 40.
    const double quantity = action == 4 ? order.quantity / 2 : action == 5 ? order.quantity * 2 : order.quantity;
    Values v;
    v.Ref("warehouseItemP", item).Enum("action", action).Enum("status", status);
    const char* cls = "BOSOChangeRcm";
    switch (action) {
      case 1:
        cls = "BONewSupplyRcm";
        v.Ref("plannedSupplyOrderP", order.id).Dbl("rcmQty", order.quantity).Date("rcmDate", order.due);
        break;
      case 2:
      case 3:
        cls = action == 2 ? "BOExpediteRcm" : "BOPostponeRcm";
        v.Ref("supplyOrderP", order.id).Date("rcmDate", order.due + shift).Date("initialDate", order.due)
            .Dur("modifyDuration", shift).Dbl("rcmQty", order.quantity);
        break;
      case 4:
      case 5:
        cls = "BOQuantityChangeRcm";
        v.Ref("supplyOrderP", order.id).Dbl("rcmQty", quantity).Dbl("initialQty", order.quantity)
            .Dbl("modifyQty", quantity - order.quantity);
        break;
      // Action 6 cancels: the recommended quantity is 0 and the change takes away the whole order.
      // Action 7 keeps the quantity, with a change of 0 and the class set before the switch.
      default:
        if (action == 6) cls = "BOCancelRcm";
        v.Ref("supplyOrderP", order.id).Dbl("rcmQty", action == 6 ? 0 : order.quantity)
            .Dbl("modifyQty", action == 6 ? -order.quantity : 0);
    }
    w.Create(cls, v);
  }
  // Parameters clients may not write: added after the plan.
  const std::pair<int, const char*> rows[] = {
      {4794, "REQ_LastRunStart"},       {4795, "REQ_LastRunIntegrationDate"}, {4796, "REQ_LastRunDuration"},
      {4797, "REQ_NewSupplyCount"},     {4798, "REQ_ExpediteCount"},          {4799, "REQ_PostponeCount"},
      {4800, "REQ_DecreaseCount"},      {4801, "REQ_IncreaseCount"},          {4802, "REQ_CancelCount"},
      {4803, "REQ_SkipDemandCount"},    {4804, "REQ_SkipSupplyCount"},        {4805, "REQ_SubstitutionCount"},
      {4806, "REQ_TargetInventoryCount"}, {4809, "REQ_CalculatedItems"},      {4810, "REQ_GeneratedCount"},
      {4811, "REQ_AppliedCount"}};
  for (const auto& [number, code] : rows) {
    // The type follows from the number: the first two rows get 1, the rest 3. These rows carry no
    // value.
    m_readOnlyData += "BOParameter number=" + QByteArray::number(number) + " group=3 type=" +
                      (number <= 4795 ? "1" : "3") + " code=\"" + code + "\"\n";
    ++m_readOnlyObjects[QStringLiteral("BOParameter")];
  }
}

// Adds the three kinds that refer to a transaction code instead of an order, in statuses 1, 3 and
// 4, then one recommendation of status 4 for each order action. The first part gives 3 × 3 × 2 =
// 18 records in the small plan and 2700 otherwise.
void Generator::OtherRecommendations() {
  const bool small = s.sites == kSmall.sites && s.items == kSmall.items;
  const int each = small ? 2 : 300;
  const struct {
    const char* cls;
    int action;
    const char* prefix;
  } kinds[] = {{"BOSkipDemandRcm", 8, "DT"}, {"BOUseTargetInventoryRcm", 9, "TI"}, {"BOSkipSupplyRcm", 10, "ST"}};
  long number = 0;
  for (const auto& kind : kinds)
    for (const int status : {1, 3, 4})
      for (int k = 0; k < each; ++k) {
        // `number` is raised here, then reused for the code and the date. It isn't reset between
        // kinds, so in the small plan DT has 1 to 6, TI 7 to 12 and ST 13 to 18. Steps of 7 spread
        // the items, and the dates start again at day 0 when the number reaches 60.
        const int32_t item = m_warehouseItems[size_t(++number * 7) % m_warehouseItems.size()].id;
        Values v;
        v.Ref("warehouseItemP", item).Enum("action", kind.action).Enum("status", status)
            .Str("transactionCode", Code(kind.prefix, number, 6)).Date("rcmDate", Day(int(number % 60)))
            .Dbl("rcmQty", double(r.Between(1, 50)));
        w.Create(kind.cls, v);
      }
  std::vector<const SupplyOrder*> planned, others;
  for (const SupplyOrder& order : m_supplyOrders) (order.status == 1 ? planned : others).push_back(&order);
  for (int action = 1; action <= 7; ++action) {
    const std::vector<const SupplyOrder*>& from = action == 1 ? planned : others;
    if (from.empty()) continue;
    const SupplyOrder& order = *from[size_t(action * 5 + 1) % from.size()];
    Values v;
    v.Ref("warehouseItemP", m_warehouseItems[size_t(order.warehouseItem)].id).Enum("action", action)
        .Enum("status", 4).Dbl("rcmQty", order.quantity);
    // New supply refers to its order through a different field than the changes do, so the two
    // can't share one call.
    if (action == 1) {
      v.Ref("plannedSupplyOrderP", order.id).Date("rcmDate", order.due);
      w.Create("BONewSupplyRcm", v);
    } else {
      v.Ref("supplyOrderP", order.id).Date("rcmDate", order.due);
      w.Create(action == 2   ? "BOExpediteRcm"
               : action == 3 ? "BOPostponeRcm"
               : action <= 5 ? "BOQuantityChangeRcm"
               : action == 6 ? "BOCancelRcm"
                             : "BOSOChangeRcm",
               v);
    }
  }
}

// Sets each order's reference to its transaction for every plan size, then adds a mass of open
// changes to the larger plans only.
void Generator::OpenChanges() {
  std::vector<std::pair<int32_t, OAField>> transactions;
  for (const SupplyOrder& order : m_supplyOrders)
    if (order.transaction) transactions.emplace_back(order.id, ReferenceField(order.transaction));
  w.Set("BOSupplyOrder", "transactionP", transactions);
  const bool small = s.sites == kSmall.sites && s.items == kSmall.items;
  if (small || m_supplyOrders.empty()) return;
  constexpr int kChanges = 6000;
  for (int k = 0; k < kChanges; ++k) {
    // Picks orders by arithmetic, not at random, so the same orders always give the same changes.
    // An order can be picked more than once.
    const SupplyOrder& order = m_supplyOrders[size_t(k * 13 + 5) % m_supplyOrders.size()];
    const int32_t item = m_warehouseItems[size_t(order.warehouseItem)].id;
    const int action = k % 4 + 2;  // expedite, postpone, decrease, increase
    Values v;
    v.Ref("warehouseItemP", item).Ref("supplyOrderP", order.id).Enum("action", action).Enum("status", 1);
    if (action <= 3) {
      // One to five days, earlier for action 2 and later for 3: k = 4 gives action 2 and -5 days,
      // k = 5 action 3 and 1 day.
      const int64_t shift = (action == 2 ? -1 : 1) * (k % 5 + 1) * kDay;
      v.Date("rcmDate", order.due + shift).Date("initialDate", order.due).Dur("modifyDuration", shift)
          .Dbl("rcmQty", order.quantity);
      w.Create(action == 2 ? "BOExpediteRcm" : "BOPostponeRcm", v);
    } else {
      const double quantity = action == 4 ? order.quantity / 2 : order.quantity * 2;
      v.Dbl("rcmQty", quantity).Dbl("initialQty", order.quantity).Dbl("modifyQty", quantity - order.quantity)
          .Date("rcmDate", order.due);
      w.Create("BOQuantityChangeRcm", v);
    }
    if (k % 10000 == 9999) w.Commit();
  }
}

// Appends the parameters of the engine's last run, with values. The run starts two hours before
// the horizon, and the integration date lies one hour before that.
void Generator::PlanningEngineRun() {
  const qlonglong start = kHorizonStart - 2 * kHour;
  const std::pair<int, QByteArray> rows[] = {{4113, "PE_LastRunStartDate"}, {4128, "PE_LastRunIntegrationDate"},
                                             {4129, "PE_LastRunDuration"}};
  // Matched to `rows` by position, so the two arrays must keep the same order and length.
  const QByteArray values[] = {QByteArray::number(start), QByteArray::number(start - kHour), "1260"};
  for (size_t k = 0; k < std::size(rows); ++k) {
    m_readOnlyData += "BOParameter number=" + QByteArray::number(rows[k].first) + " group=2 type=" +
                      (k < 2 ? "1" : "3") + " code=\"" + rows[k].second + "\" value=\"" + values[k] + "\"\n";
    ++m_readOnlyObjects[QStringLiteral("BOParameter")];
  }
}

}  // namespace orvane::demo
