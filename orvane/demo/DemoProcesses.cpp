// The demo's processes and the report kit.
//
// - Demo: a last step (`ReportBom`) adds a report kit at the first site (a per-lot, a negative and an expired
//   component, a bought part of two parents, bought parts running short); the warehouse orders' supply transactions
//   are written after every step (`WarehouseOrderTransactions`, their orders' ids after the highest one made). The
//   "What-If" scenario gets more on hand for the kit's screw and later planned dates for a few customer order
//   lines.

// The demo plan's sourcing processes: purchasing, manufacturing and
// distribution processes with their steps, operations and bills of material,
// setup matrices and the processes' links.

#include <algorithm>
#include <map>

#include "orvane/demo/DemoGenerator.h"

namespace orvane::demo {

// Writes how the warehouse items are supplied, and the setup times and operation steps that go
// with it. `Sourcing` comes first: it stores a process in each warehouse item and, through
// `Manufacturing`, fills `m_stepOf` and `m_bills`. `DeeperBills`, `SourcingLinks` and
// `ProcessGrids` read those results, and `DeeperBills` and `OperationSteps` also walk
// `m_supplyOrders`. Records that refer to each other are created one after the other, and the
// reference back is collected and written with `w.Set`. `ReportBom` keeps its items out of
// `m_warehouseItems`, so it writes their processes, links and defaults itself.
void Generator::DeeperBills() {
  // The key is an index into `m_warehouseItems`, the same number as `SupplyOrder::warehouseItem`,
  // while the pairs hold the component's record id and its quantity per parent.
  std::map<std::ptrdiff_t, std::vector<std::pair<int32_t, double>>> deeper;  // per parent warehouse item
  for (const Site& site : m_sites) {
    std::vector<const WarehouseItem*> made;
    for (int index : site.items) {
      const Item& item = m_items[size_t(index)];
      // `site.items` holds indexes into `m_items`, and `home` is an index into `m_warehouseItems`;
      // neither is a record id, which is what `Ref` is given.
      const WarehouseItem& home = m_warehouseItems[size_t(item.home)];
      // Checking `m_stepOf` here is what lets the `at` call below succeed, since `at` throws for a
      // process without a step.
      if (item.level == 1 && home.supply == Supply::Manufacture && m_stepOf.count(home.process)) made.push_back(&home);
    }
    // Parents come from the first half and their parts from the second. All are of level 1, so the
    // level rule of `Manufacturing` can't keep loops out of the bills; the split does, because no
    // item of the second half becomes a parent here. Five items give half = 2: items 0 and 1 take
    // items 2 and 3 as parts, and item 4 stays out. With none or one, half is 0 and the loop, with
    // its modulo, doesn't run.
    const size_t half = made.size() / 2;
    for (size_t k = 0; k < half; ++k) {
      const WarehouseItem& parent = *made[k];
      const WarehouseItem& part = *made[half + k % (made.size() - half)];
      const double per = r.Between(1, 4) / 2.0;
      w.Create("BOStandardBOMItem", Values()
                                        .Str("code", m_items[size_t(part.item)].code)
                                        .Ref("processStepP", m_stepOf.at(parent.process))
                                        .Ref("warehouseItemP", part.id)
                                        .Dbl("quantity", per)
                                        .Enum("quantityQualifier", 1)
                                        .Date("effectivityDate", kHorizonStart - 180 * kDay));
      // `m_bills` takes the part's index, not its id, as in `Manufacturing`; the pointer
      // difference gives that index because `part` refers into the vector itself.
      m_bills[parent.process].push_back({int(&part - m_warehouseItems.data()), per});
      deeper[&parent - m_warehouseItems.data()].emplace_back(part.id, per);
    }
  }
  // The parents' orders made before take the new lines' dependent demand
  // too, at their start as the other lines'.
  for (const SupplyOrder& order : m_supplyOrders) {
    // Orders whose item got no new line keep the demand they have.
    const auto lines = deeper.find(order.warehouseItem);
    if (lines == deeper.end()) continue;
    const int64_t start = order.due - m_warehouseItems[size_t(order.warehouseItem)].leadTime;
    // The demand is for the whole order: 1.5 per parent and an order of 20 give a demand of 30,
    // due when the parent's work starts, one lead time before the order is due.
    for (const auto& [component, per] : lines->second)
      w.Create("BOSOStepDemandTransaction", Values()
                                                .Ref("orderP", order.id)
                                                .Ref("warehouseItemP", component)
                                                .Int("type", 2)
                                                .Dbl("quantity", per * order.quantity)
                                                .Date("dueDate", start)
                                                .Date("plannedDate", start));
  }
}

// Gives orders of manufactured items one operation step each, on a resource of the item's site.
// Planned times are counted back from the order's due date, except for the few steps placed on the
// shared day. It needs the orders and the resources of the sites to be there already.
void Generator::OperationSteps() {
  const bool small = s.sites == kSmall.sites && s.items == kSmall.items;
  int steps = 0;
  // The first resource's first four steps share both shifts of one weekday, each starting an hour after
  // the one before: 58 h of work on a day of 48 h at most (three units), a day of overload.
  int32_t overloaded = -1;
  int sharing = 0;
  int64_t sharedDay = 0;
  for (const SupplyOrder& mo : m_supplyOrders) {
    const WarehouseItem& wi = m_warehouseItems[size_t(mo.warehouseItem)];
    if (wi.supply != Supply::Manufacture) continue;
    const Site& site = m_sites[size_t(wi.site)];
    // A site without resources has nothing to assign, and the modulo below would divide by zero.
    // The small plan keeps to sites 0 and 1. Both tests come before `steps` is raised, so the step
    // codes have no gaps.
    if (site.resources.empty() || (small && wi.site > 1)) continue;
    ++steps;
    const size_t choices = small ? std::min<size_t>(2, site.resources.size()) : site.resources.size();
    // The small plan takes turns between at most two resources and draws no random number for it:
    // with two, step 1 gets index 1 and step 2 index 0. The larger plans draw from all resources
    // of the site.
    const int32_t resource = site.resources[small ? size_t(steps) % choices : size_t(r.Below(int(choices)))];
    const int32_t assignment = w.Create("BOResourceAssignment", Values().Ref("resourceP", resource));
    // The end falls on the due date or somewhat before it, and the start is counted back from the
    // end, so a step is never planned to finish after its order is due unless the shared day
    // replaces both times.
    int64_t end = mo.due - r.Between(0, 2) * kDay - r.Between(0, 8) * kHour;
    int64_t start = end - r.Between(4, 30) * kHour;
    // The resource to overload is the one the first step happens to get, which need not be the
    // first in the site's list.
    if (overloaded < 0) overloaded = resource;
    if (resource == overloaded && sharing < 4) {
      // Only the first of the four sharing steps fixes the day; the others reuse it whatever their
      // own orders' due dates are.
      if (sharing == 0) {
        // An end before the horizon counts as day 0, which also keeps the remainder below from
        // being negative. Days 5 and 6 of each week counted from the horizon start move on to the
        // next day 0: day 12 has remainder 5 and becomes 12 + 7 - 5 = 14.
        const int day = int(std::max<int64_t>(0, (end - kHorizonStart) / kDay));
        sharedDay = Day(day % 7 >= 5 ? day + 7 - day % 7 : day);
      }
      // The four starts are at hours 6, 7, 8 and 9 with a common end at hour 22, so the steps last
      // 16, 15, 14 and 13 hours, the 58 in sum. `sharing` is raised here and nowhere else.
      start = sharedDay + (6 + sharing++) * kHour;
      end = sharedDay + 22 * kHour;
    }
    // Both assignment references point to the same record. The due window is always the two days
    // up to the order's due date, whatever the planned times are.
    w.Create("BOOperationStep", Values()
                                    .Str("code", Code("OP", steps, 6))
                                    .Ref("plannedSupplyOrderP", mo.id)
                                    .Dbl("qtyToSupply", mo.quantity)
                                    .Date("dueStartDate", mo.due - 2 * kDay)
                                    .Date("dueDate", mo.due)
                                    .Date("plannedStartDate", start)
                                    .Date("plannedDate", end)
                                    .Ref("actualResourceAssignmentP", assignment)
                                    .Ref("infiniteResourceAssignmentP", assignment));
    // Commits in portions to bound the work held open. Orders skipped above never get here, so one
    // value of `steps` can't commit twice.
    if (steps % 10000 == 0) w.Commit();
  }
}

// Writes the setup times between colours, a second setup class with default durations only, and
// overrides for one resource. It needs four entries in `m_colours`, the class `m_colour` and a
// resource at the first site, all of which it reads without a check.
void Generator::SetupMatrices() {
  // A transition holds for one direction only: from index 0 to 3 takes 300 seconds, while the way
  // back from 3 to 0 takes 3600. Pairs not listed get no record.
  const auto transition = [&](size_t from, size_t to, int64_t seconds) {
    w.Create("BOValueTransition", Values()
                                      .Ref("setupValueFromP", m_colours[from])
                                      .Ref("setupValueToP", m_colours[to])
                                      .Dur("duration", seconds));
  };
  transition(0, 1, 900);   // WHITE to RED
  transition(0, 3, 300);   // WHITE to BLACK
  transition(1, 2, 2400);  // RED to BLUE
  transition(3, 0, 3600);  // BLACK to WHITE
  const int32_t finish =
      w.Create("BOSetupClass", Values().Str("code", "FINISH").Str("description", "Surface finish").Dur("defaultDuration", 600));
  // The two values differ in the side that has a default: A has one for changing to it, B one for
  // changing from it. Neither has a transition of its own.
  w.Create("BOSetupValue", Values().Str("code", "A").Ref("setupClassP", finish).Dur("defaultDurationTo", 120));
  w.Create("BOSetupValue", Values().Str("code", "B").Ref("setupClassP", finish).Dur("defaultDurationFrom", 300));
  // The override ties the colour class to a single resource, and the value overrides below hang on
  // it, so it has to be created first.
  const int32_t classOverride = w.Create(
      "BOSetupClassOverride", Values().Ref("setupClassP", m_colour).Ref("productionResourceP", m_sites[0].resources[0]));
  const int32_t white = w.Create("BOSetupValueOverride", Values()
                                                             .Ref("setupClassOverrideP", classOverride)
                                                             .Ref("setupValueP", m_colours[0])
                                                             .Dur("defaultDurationFrom", 450));
  // Has no duration of its own; it is there because a transition override refers to value
  // overrides at both ends.
  const int32_t red = w.Create("BOSetupValueOverride",
                               Values().Ref("setupClassOverrideP", classOverride).Ref("setupValueP", m_colours[1]));
  // Gives this resource 60 seconds for the change from index 0 to 1, for which the general
  // transition above says 900.
  w.Create("BOValueTransitionOverride", Values()
                                            .Ref("setupValueOverrideFromP", white)
                                            .Ref("setupValueOverrideToP", red)
                                            .Dur("duration", 60));
}

// Completes the processes made by `Sourcing`, which must have run, as `wi.process` and
// `wi.supplier` are read here. Purchasing processes get a link record and the supplier they buy
// from, distribution processes the receiving warehouse; manufacturing processes get neither.
void Generator::SourcingLinks() {
  std::vector<std::pair<int32_t, OAField>> buyFrom, receiving;
  const auto link = [&](int32_t process, int32_t warehouseItem) {
    w.Create("BOSourcingProcessWarehouseItem",
             Values().Ref("sourcingProcessP", process).Ref("warehouseItemP", warehouseItem));
  };
  for (const WarehouseItem& wi : m_warehouseItems) {
    if (wi.supply == Supply::Purchase) {
      link(wi.process, wi.id);
      buyFrom.emplace_back(wi.process, ReferenceField(wi.supplier));
    } else if (wi.supply == Supply::Distribution) {
      // The warehouse is found in two steps, as `wi.warehouse` is an index within the item's own
      // site.
      receiving.emplace_back(wi.process, ReferenceField(m_sites[size_t(wi.site)].warehouses[size_t(wi.warehouse)]));
    }
  }
  // These purchases have no entry in the loop above that names their process, so the pairs kept in
  // `m_otherPurchases` bring both ids. All of them buy from the first supplier.
  for (const auto& [process, warehouseItem] : m_otherPurchases) {
    link(process, warehouseItem);
    buyFrom.emplace_back(process, ReferenceField(m_buyFrom[0]));
  }
  w.Set("BOPurchasingProcess", "supplierBuyFromP", buyFrom);
  w.Set("BODistributionProcess", "warehouseReceivingP", receiving);
  // A process with neither a warehouse item nor a link record, the case of a process that supplies
  // nothing.
  w.Create("BOPurchasingProcess", Values()
                                      .Str("code", "BUY-SPARE")
                                      .Str("description", "Bought for no item")
                                      .Ref("supplierP", m_buyFrom[0])
                                      .Ref("supplierBuyFromP", m_buyFrom[0]));
  // Returns 0 when the site has no warehouse item, which the loop at the end takes as nothing to
  // link.
  const auto firstOfSite = [&](int site) {
    for (const WarehouseItem& wi : m_warehouseItems)
      if (wi.site == site) return wi.id;
    return int32_t(0);
  };
  // Names no warehouse item itself; the link records alone tie it to one item of each of the first
  // two sites.
  const int32_t shared = w.Create("BOPurchasingProcess", Values()
                                                             .Str("code", "BUY-SHARED")
                                                             .Str("description", "Bought for two sites")
                                                             .Ref("supplierP", m_buyFrom[0])
                                                             .Ref("supplierBuyFromP", m_buyFrom[0]));
  for (int site : {0, 1})
    if (const int32_t id = firstOfSite(site)) link(shared, id);
}

// Creates the process of each warehouse item by its kind of supply and makes it the item's
// default. The loop takes `wi` by reference because the supplier and process stored in it are read
// by the later methods.
void Generator::Sourcing() {
  std::vector<std::pair<int32_t, OAField>> defaults, defaultResources;
  for (WarehouseItem& wi : m_warehouseItems) {
    const Item& item = m_items[size_t(wi.item)];
    const Site& site = m_sites[size_t(wi.site)];
    const QByteArray at = item.code + "@" + site.code;
    switch (wi.supply) {
      case Supply::Purchase:
        wi.supplier = r.Pick(m_buyFrom);
        wi.process = w.Create("BOPurchasingProcess", Values()
                                                         .Str("code", "BUY-" + at)
                                                         .Str("description", "Bought")
                                                         .Ref("warehouseItemP", wi.id)
                                                         .Ref("supplierP", wi.supplier)
                                                         .Dur("supplyTime", wi.leadTime)
                                                         .Cur("cost", wi.cost));
        break;
      case Supply::Distribution:
        // The code names the receiving site, while the description names the item's own site, from
        // which it is sent. The cost is 5 percent of the item's: 2 for an item of 40.
        wi.process = w.Create("BODistributionProcess", Values()
                                                           .Str("code", "SHIP-" + at)
                                                           .Str("description", "Sent from " + m_sites[size_t(item.site)].code)
                                                           .Ref("warehouseItemP", wi.id)
                                                           .Ref("fromWarehouseItemP", wi.origin)
                                                           .Dur("supplyTime", wi.leadTime)
                                                           .Cur("cost", wi.cost * 0.05));
        break;
      case Supply::Manufacture:
        wi.process = Manufacturing(wi, item, site, at, defaultResources);
        break;
    }
    // The process already refers to the item, so the item's reference to its process can be
    // written only once both exist; it is collected here and set in one go after the loop.
    defaults.emplace_back(wi.id, ReferenceField(wi.process));
  }
  // The operations have the same circle with their potential resources; `Manufacturing` collected
  // these pairs.
  w.Set("BOOperation", "defaultPotentialResourceP", defaultResources);
  w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
}

// Writes one manufacturing process with a single step, its operation, the resources that can run
// it and its bill of material, and returns the process id. The default resource of the operation
// goes to the caller's list, not to the database, and the process's step and bill are kept in
// `m_stepOf` and `m_bills`.
int32_t Generator::Manufacturing(const WarehouseItem& wi, const Item& item, const Site& site, const QByteArray& at,
                                 std::vector<std::pair<int32_t, OAField>>& defaultResources) {
  const int32_t process = w.Create("BOManufacturingProcess", Values()
                                                                 .Str("code", "MAKE-" + at)
                                                                 .Str("description", "Made at " + site.code)
                                                                 .Ref("warehouseItemP", wi.id)
                                                                 .Ref("siteP", site.id)
                                                                 .Dur("supplyTime", wi.leadTime)
                                                                 .Cur("cost", wi.cost * 0.2));
  const int32_t step = w.Create("BOProcessStep", Values().Str("code", "10").Ref("sourcingProcessP", process));
  m_stepOf[process] = step;
  // Decided once and used twice: the operation gets the colour class and the item gets a colour of
  // that class. One without the other would leave the setup without a value or the value without a
  // setup.
  const bool painted = r.Chance(40);
  Values op;
  op.Str("description", item.level == 0 ? "Assemble" : "Machine")
      .Ref("processStepP", step)
      .Int("sequenceNumber", 10)
      .Dbl("yield", r.Between(95, 100) / 100.0)
      .Dur("transferTime", r.Between(0, 4) * kHour)
      .Enum("operationDurationQualifier", 1);
  if (painted) op.Ref("setupClassP", m_colour);
  const int32_t operation = w.Create("BOStandardOperation", op);
  // One or two resources, but no more than the site has. Since the count is capped, going round
  // the list from a random place never takes the same resource twice: with three resources and
  // first = 2, the picks are 2 and 0.
  const int potentials = std::min<int>(int(site.resources.size()), r.Between(1, 2));
  const int first = r.Below(int(site.resources.size()));
  for (int k = 0; k < potentials; ++k) {
    const int32_t potential = w.Create(
        "BOPotentialResource", Values()
                                   .Ref("operationP", operation)
                                   .Ref("resourceP", site.resources[size_t(first + k) % site.resources.size()])
                                   .Dur("operationDuration", r.Between(1, 30) * 60)
                                   .Dbl("quantity", 1));
    // Just the first resource becomes the default; a second one remains an alternative.
    if (k == 0) defaultResources.emplace_back(operation, ReferenceField(potential));
  }
  if (painted) w.Link(wi.id, "setupValuePV", r.Pick(m_colours));
  // Components: parts of a lower level made or bought at the same site, so
  // that no bill of material leads back to its own item.
  std::vector<int> lower;
  // A higher number means a lower level in the bill. Demanding a strictly greater one means that
  // each line goes down, so no chain of these lines can come back to its start.
  for (int index : site.items)
    if (m_items[size_t(index)].level > item.level) lower.push_back(index);
  const int components = std::min<int>(int(lower.size()), r.Between(2, 4));
  // The parts are neighbours in `lower` from a random start, wrapping at the end: five candidates,
  // start 4 and three components give 4, 0 and 1. The cap on `components` keeps them distinct. An
  // empty list gives start 0 and no pass, so `Below` isn't asked for a number out of none.
  for (int k = 0, start = lower.empty() ? 0 : r.Below(int(lower.size())); k < components; ++k) {
    const Item& part = m_items[size_t(lower[size_t(start + k) % lower.size()])];
    const double per = r.Between(1, 8) / 2.0;
    // The bill in memory must match the record written next: it holds the part's index, the record
    // its id.
    m_bills[process].push_back({part.home, per});
    w.Create("BOStandardBOMItem", Values()
                                      .Str("code", at + "/" + QByteArray::number(k + 1))
                                      .Ref("processStepP", step)
                                      .Ref("warehouseItemP", m_warehouseItems[size_t(part.home)].id)
                                      .Dbl("quantity", per)
                                      .Enum("quantityQualifier", 1)
                                      .Date("effectivityDate", kHorizonStart - 180 * kDay));
  }
  return process;
}

// Builds a small two-level bill with known figures: a kit of frames, screws and paint, and a frame
// that uses the same screws. One kit needs 4 screws directly and 2 × 3 through its frames, 10 in
// all. It also queues the changes for the scenario.
void Generator::ReportBom() {
  const Site& site = m_sites[0];
  // Creates the item and its place in the first warehouse of the first site, and returns the id of
  // the latter, which is what processes, bill lines and transactions refer to. The maximum level
  // follows from the stock: 2 × 10 + 100 = 120 for the screw, 100 for the parts with none.
  auto item = [&](const char* code, double cost, double onHand, int64_t leadTime) {
    const int32_t sku = w.Create("BOSKUItem", Values().Str("code", code).Str("description", "Report kit part"));
    return w.Create("BOWarehouseSKUItem", Values()
                                              .Str("code", QByteArray(code) + "@" + site.warehouseCodes[0])
                                              .Str("description", "Report kit part")
                                              .Ref("itemP", sku)
                                              .Ref("SKUItemP", sku)
                                              .Ref("siteP", site.id)
                                              .Ref("warehouseP", site.warehouses[0])
                                              .Str("UOM", "EA")
                                              .Dbl("onHandQty", onHand)
                                              .Cur("standardCost", cost)
                                              .Dur("leadTime", leadTime)
                                              .Ref("buyerPlannerP", m_buyers[0])
                                              .Enum("constraintType", 1)
                                              .Dur("PVOForecastTimeFence", 7 * kDay)
                                              .Dbl("maxLevel", 2 * onHand + 100));
  };
  const int32_t kit = item("RPT-KIT", 50, 0, 5 * kDay), frame = item("RPT-FRAME", 20, 0, 3 * kDay),
                screw = item("RPT-SCREW", 0.5, 10, 7 * kDay), paint = item("RPT-PAINT", 4, 0, 7 * kDay),
                offcut = item("RPT-OFFCUT", 0.1, 0, kDay), old = item("RPT-OLDPART", 1, 0, kDay);
  // Returns the process and its step together, since the default sourcing needs the first and the
  // bill lines need the second.
  auto made = [&](int32_t wi, const char* code) {
    const int32_t process = w.Create("BOManufacturingProcess", Values()
                                                                   .Str("code", code)
                                                                   .Ref("warehouseItemP", wi)
                                                                   .Ref("siteP", site.id)
                                                                   .Dur("supplyTime", kDay));
    return std::pair{process, w.Create("BOProcessStep", Values().Str("code", "10").Ref("sourcingProcessP", process))};
  };
  // Linked to its item and buying from its supplier, as every purchasing process of the plan.
  auto bought = [&](int32_t wi, const char* code) {
    const int32_t supplier = r.Pick(m_buyFrom);
    const int32_t process = w.Create("BOPurchasingProcess", Values()
                                                                .Str("code", code)
                                                                .Ref("warehouseItemP", wi)
                                                                .Ref("supplierP", supplier)
                                                                .Ref("supplierBuyFromP", supplier)
                                                                .Dur("supplyTime", 7 * kDay));
    w.Create("BOSourcingProcessWarehouseItem", Values().Ref("sourcingProcessP", process).Ref("warehouseItemP", wi));
    return process;
  };
  const auto [kitProcess, kitStep] = made(kit, "MAKE-RPT-KIT");
  const auto [frameProcess, frameStep] = made(frame, "MAKE-RPT-FRAME");
  const int32_t screwProcess = bought(screw, "BUY-RPT-SCREW"), paintProcess = bought(paint, "BUY-RPT-PAINT");
  int n = 0;
  // `n` runs on across both steps, so the codes go from RPT/1 to RPT/6 without repeats. An expiry
  // of 0 means none, and then the field isn't written at all.
  auto bom = [&](int32_t step, int32_t wi, double quantity, int qualifier, int64_t expiry = 0) {
    Values v;
    v.Str("code", "RPT/" + QByteArray::number(++n))
        .Ref("processStepP", step)
        .Ref("warehouseItemP", wi)
        .Dbl("quantity", quantity)
        .Enum("quantityQualifier", qualifier)
        .Date("effectivityDate", kHorizonStart - 180 * kDay);
    if (expiry) v.Date("expiryDate", expiry);
    w.Create("BOStandardBOMItem", v);
  };
  bom(kitStep, frame, 2, 1);
  bom(kitStep, screw, 4, 1);
  // The one line with the other quantity qualifier, the per-lot component.
  bom(kitStep, paint, 5, 2);
  // Effective 180 days before the horizon and expired 30 days before it, so the line is out of use
  // for the whole plan.
  bom(kitStep, old, 1, 1, kHorizonStart - 30 * kDay);
  // The second parent of the screw, which lets its use be seen from two levels.
  bom(frameStep, screw, 3, 1);
  // A negative quantity: making a frame yields an offcut instead of using one up.
  bom(frameStep, offcut, -1, 1);
  // The offcut and the old part have no process and so no default.
  std::vector<std::pair<int32_t, OAField>> defaults = {{kit, ReferenceField(kitProcess)},
                                                       {frame, ReferenceField(frameProcess)},
                                                       {screw, ReferenceField(screwProcess)},
                                                       {paint, ReferenceField(paintProcess)}};
  w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
  // Writes the same date as due and planned, and leaves the full quantity not firmly allocated.
  auto transaction = [&](const char* cls, int32_t wi, int32_t type, double quantity, int64_t at) {
    return w.Create(cls, Values()
                             .Ref("warehouseItemP", wi)
                             .Int("type", type)
                             .Dbl("quantity", quantity)
                             .Date("dueDate", at)
                             .Date("plannedDate", at)
                             .Dbl("qtyNotFirmlyAllocated", quantity));
  };
  // The screw starts with 10 on hand and gets 10 more, while 15 and then 30 are demanded: 20 - 15
  // leaves 5, and the second demand ends 25 short. The paint has no stock, and its demand of 3 is
  // dated the day before the horizon.
  transaction("BOSupplyTransaction", screw, 8, 10, kHorizonStart);
  transaction("BODemandTransaction", screw, 2, 15, Day(1) + 10 * kHour);
  transaction("BODemandTransaction", screw, 2, 30, Day(5) + 10 * kHour);
  transaction("BODemandTransaction", paint, 2, 3, Day(-1) + 10 * kHour);

  // The type must name the member of `value` that is filled, here the double and below the 64-bit
  // date. The change is only queued in `m_scenarioChanges`; the base plan keeps its 10 on hand.
  OAField more{};
  more.type = OA_TYPE_DOUBLE;
  more.value.asDouble = 400;
  m_scenarioChanges.push_back({screw, "onHandQty", more});
  // Takes demands 0, 8, 16, 24 and 32, or fewer when the plan has fewer, and moves each two days
  // later.
  for (size_t k = 0; k < m_demands.size() && k < 40; k += 8) {
    OAField later{};
    later.type = OA_TYPE_DATE_TIME;
    later.value.asInt64 = m_demands[k].date + 2 * kDay;
    m_scenarioChanges.push_back({m_demands[k].id, "plannedDate", later});
  }
}

// Writes one process whose operations and bill lines have more fields filled than those of the
// other methods, and adds a step each to a distribution and a purchasing process. It runs after
// `Sourcing`, since it reads `process` from the warehouse items.
void Generator::ProcessGrids() {
  const Site& site = m_sites[0];
  std::vector<int32_t> parts;
  const WarehouseItem* distributed = nullptr;
  const WarehouseItem* bought = nullptr;
  // Parts are up to four purchased items of the first site; the two pointers take the first item
  // of their kind at whatever site. They stay valid as nothing is added to the vector here.
  for (const WarehouseItem& wi : m_warehouseItems) {
    if (wi.supply == Supply::Purchase && wi.site == 0 && parts.size() < 4) parts.push_back(wi.id);
    if (wi.supply == Supply::Purchase && !bought) bought = &wi;
    if (wi.supply == Supply::Distribution && !distributed) distributed = &wi;
  }
  const int32_t process = w.Create("BOManufacturingProcess", Values()
                                                                 .Str("code", "MAKE-GRID@" + site.code)
                                                                 .Str("description", "Three operations")
                                                                 .Ref("siteP", site.id)
                                                                 .Dur("supplyTime", 2 * kDay));
  const int32_t step = w.Create("BOProcessStep", Values().Str("code", "GRID-10").Ref("sourcingProcessP", process));
  std::vector<std::pair<int32_t, OAField>> defaults;
  const char* const names[] = {"Cut", "Weld", "Paint"};
  for (int k = 0; k < 3; ++k) {
    // The fields vary with k so that the rows differ: the yields are 0.99, 0.97 and 0.95, the
    // sequence numbers 10, 20 and 30, and the duration qualifier goes 1, 2, 1.
    const int32_t operation = w.Create("BOStandardOperation", Values()
                                                                  .Str("description", names[k])
                                                                  .Ref("processStepP", step)
                                                                  .Int("sequenceNumber", 10 * (k + 1))
                                                                  .Dbl("yield", 0.99 - k * 0.02)
                                                                  .Dur("transferTime", (k + 1) * kHour)
                                                                  .Dbl("transferLot", 10.0 * (k + 1))
                                                                  .Dbl("rejectConstant", k)
                                                                  .Date("effectivityDate", kHorizonStart - 90 * kDay)
                                                                  .Enum("operationDurationQualifier", 1 + k % 2));
    Values potential;
    potential.Ref("operationP", operation).Dur("operationDuration", (k + 1) * 600).Dbl("quantity", 1);
    // With fewer than three resources the operations share them in turn. With none, the potential
    // resource is still created, without a resource, so that the default below has something to
    // refer to.
    if (!site.resources.empty()) potential.Ref("resourceP", site.resources[size_t(k) % site.resources.size()]);
    defaults.emplace_back(operation, ReferenceField(w.Create("BOPotentialResource", potential)));
  }
  w.Set("BOOperation", "defaultPotentialResourceP", defaults);
  std::vector<int32_t> lines;
  // Quantities are 1 to 4 in order, and the first line alone has a constant part of 0.5. No
  // purchased item at the site means no lines.
  for (size_t k = 0; k < parts.size(); ++k)
    lines.push_back(w.Create("BOStandardBOMItem", Values()
                                                      .Str("code", "GRID/" + QByteArray::number(qulonglong(k + 1)))
                                                      .Ref("processStepP", step)
                                                      .Ref("warehouseItemP", parts[k])
                                                      .Dbl("quantity", double(k + 1))
                                                      .Dbl("constantQuantity", k == 0 ? 0.5 : 0.0)
                                                      .Enum("qualifierType", 1)
                                                      .Enum("quantityQualifier", 1)
                                                      .Date("effectivityDate", kHorizonStart - 90 * kDay)));
  std::vector<std::pair<int32_t, OAField>> predecessors, successors;
  // Chains the first three lines in both directions: 0 before 1 before 2. A fourth line stays
  // outside the chain, and fewer than two lines give no pairs. Each pass adds to both lists, so
  // predecessor and successor always agree.
  for (size_t k = 1; k < lines.size() && k < 3; ++k) {
    predecessors.emplace_back(lines[k], ReferenceField(lines[k - 1]));
    successors.emplace_back(lines[k - 1], ReferenceField(lines[k]));
  }
  w.Set("BOStandardBOMItem", "standardBOMItemPredP", predecessors);
  w.Set("BOStandardBOMItem", "standardBOMItemSuccP", successors);
  // Either kind may be absent from the plan, and then its step is left out.
  if (distributed)
    w.Create("BOProcessStep", Values().Str("code", "GRID-SHIP").Ref("sourcingProcessP", distributed->process));
  if (bought) w.Create("BOProcessStep", Values().Str("code", "GRID-BUY").Ref("sourcingProcessP", bought->process));
}

}  // namespace orvane::demo
