// The demo's master data: items, families and their views.
//
// - Item views in the demo: every warehouse SKU item refers to its SKU item (`SKUItemP`); each family is an item
//   family with its warehouse item family in the first warehouse of its site (`itemFamilyP`), owned by one
//   buyer/planner and one planning group, both among its `warehouseItemGroupPV`. A last step (after the site
//   outside every group, so the plan's ids stay) adds two projects, "PRJ-A" at S01 and "PRJ-B" at S02, with two
//   project SKU items each ("PX100@S01-W1", "PX200@S01-W2"; "PX100@S02-W1", "ab5005@S02-W1"), SKU items whose codes
//   start with "AB", "ab" and "Ab" ("AB1001" in family "F0001", owned by another buyer/planner than its family;
//   "ab2002" in the family "AB-KITS"; "Ab3003" without family) and "XAB4004", which only contains them, each with a
//   purchasing process; and the sales channels "RETAIL" and "WHOLESALE" with items, a project item and the
//   "AB-KITS" family among them. The user "clerk" (`kClerk`, may change the plan) has no access to `BOBuyerPlanner`
//   in the plan and in scenarios (two `BOAccessRight` rows in the fixed data); its password comes from the password
//   file like the others' (`scripts/run.sh` writes one for it too), but a file without a line for it still makes
//   the demo (the clerk then cannot log on). `tests/data/DemoDatabase.h` gives it the common password. The user
//   "dispatcher" (`kDispatcher`, the same way) has no access to `BOPlannedSupplyOrder` in the actual plan (so none
//   to the planned orders' `status`), full access in scenarios. The last two steps deepen the bills of material to
//   four levels (at each site the first half of the home subassemblies take one of the second half; the orders of
//   those items made before get the new line's dependent demand, a `BOSOStepDemandTransaction` at their start) and
//   add open and confirmed recommendations of actions 1-7 (`BOBaseSONewRcm`, `BODateChangeRcm`,
//   `BOQuantityChangeRcm`, `BOSOChangeRcm`) and, in the read-only data, the rows 4794-4806 and 4809-4811 of the
//   last requirements run without values.

// The demo plan's master data: users and groups, buckets, sites and their
// warehouses, resources, business partners, items and their warehouse items,
// user-defined fields, privileges and the items' planning details.

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "orvane/demo/DemoGenerator.h"

namespace orvane::demo {

namespace {

// Invented place names for the sites.
const char* const kPlaces[] = {"Aldmere", "Brackwater", "Corrin", "Dunhollow", "Eskby",   "Farrowgate", "Glenmark",
                               "Harlow",  "Ivelton",    "Jessop", "Kilbray",   "Lindmoor", "Marrow",     "Nettlebed",
                               "Oakhurst", "Pellow",    "Quarry", "Rennick",   "Stowe",   "Tarnby"};
// Items draws from this list with a fixed 8 and from the next with a fixed 12, and Partners takes
// i % 8 for the groups. A shorter list would be read past its end, and added words would not be
// drawn there.
const char* const kMaterials[] = {"Steel", "Brass", "Alloy", "Polymer", "Oak", "Copper", "Glass", "Rubber"};
const char* const kParts[] = {"bracket", "housing", "shaft", "gear", "panel", "valve", "bearing", "frame", "cover",
                              "spring", "pump", "motor"};
// "EA" fills three of the five places, so an index drawn by Items gives it more often than "KG" or
// "M".
const char* const kUnits[] = {"EA", "EA", "EA", "KG", "M"};

}  // namespace

// Makes the SYSUser class row and the first two user groups. Privileges later finds both the class
// and "Planning" by name, so this has to run before it and the names must stay the same.
void Generator::Security() {
  const int32_t users = w.Create("SYSClass", Values().Str("name", "SYSUser").Int("clsGroup", 663));
  // Membership is a row of its own for each member, so one user can stand in several groups.
  auto group = [&](const char* name, std::initializer_list<int32_t> members) {
    const int32_t id =
        w.Create("SYSDomainGroup", Values().Str("name", name).Int("clsGroup", 662).Ref("classP", users));
    for (int32_t member : members) w.Create("SYSDomainBelongsTo", Values().Ref("groupP", id).Ref("domainP", member));
  };
  group("Administrators", {kAdministratorId});
  group("Planning", {kPlannerId, kViewerId});
  // A verb the planner may only read, in the actual plan and in scenarios.
  const QByteArray verb = "{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}";
  // The two rows differ only in the code: the bare verb stands for the actual plan, and the verb
  // with a leading "S" for scenarios. Both are needed to cover the two.
  w.Create("BOAccessRight", Values().Ref("userP", kPlannerId).Str("code", verb).Int("access", 2));
  w.Create("BOAccessRight", Values().Ref("userP", kPlannerId).Str("code", "S" + verb).Int("access", 2));
}

// Makes four bucket series over the horizon: weeks, calendar months, days and four-week periods.
// Each series is created first because its periods refer to it. ItemDetails finds the weeks again
// by the code "WEEK".
void Generator::Buckets() {
  auto period = [&](int32_t series, int64_t start, int64_t end) {
    w.Create("BOBucketPeriod",
             Values().Ref("bucketTypeP", series).Date("startDate", start).Date("endDate", end).Dur("duration", end - start));
  };
  // Lays the periods end to end, the end of one being the start of the next: with weeks, k = 1
  // runs from day 7 to day 14. The callers get the count by whole division, so a rest shorter than
  // one period at the end of the horizon has no bucket.
  auto periods = [&](int32_t series, int64_t length, int count) {
    for (int k = 0; k < count; ++k) period(series, kHorizonStart + k * length, kHorizonStart + (k + 1) * length);
  };
  periods(w.Create("BOCalendarBucketType", Values()
                                               .Str("code", "WEEK")
                                               .Str("description", "Weeks from Monday")
                                               .Enum("periodType", 2)
                                               .Int("day", 1)
                                               .Int("time", 0)
                                               .Enum("timeZone", 0)),
          7 * kDay, kHorizonDays / 7);
  // Months differ in length, so this series cannot use the lambda for equal periods and is filled
  // by its own loop below.
  const int32_t months = w.Create("BOCalendarBucketType", Values()
                                                              .Str("code", "MONTH")
                                                              .Str("description", "Calendar months")
                                                              .Enum("periodType", 1)
                                                              .Int("day", 1)
                                                              .Int("time", 0)
                                                              .Enum("timeZone", 0));
  // The whole months inside the horizon.
  const QDate first = QDateTime::fromSecsSinceEpoch(kHorizonStart, Qt::UTC).date().addMonths(1);
  // Counts from the first day of the month after the horizon start, so a start on the 4th leaves
  // out the month it falls in; a start on the 1st would leave that month out too. Adding months to
  // a first day never has to shorten the date, and UTC keeps each start at midnight.
  auto monthStart = [&](int k) {
    return QDateTime(QDate(first.year(), first.month(), 1).addMonths(k), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
  };
  // Tests the end of the month, not its start, so a month reaching past the horizon is dropped
  // while one ending exactly on it is kept.
  for (int k = 0; monthStart(k + 1) <= kHorizonEnd; ++k) period(months, monthStart(k), monthStart(k + 1));
  periods(w.Create("BOFixedDurationBucketType", Values()
                                                    .Str("code", "DAY")
                                                    .Str("description", "Days")
                                                    .Dur("duration", kDay)
                                                    .Date("startDate", kHorizonStart)),
          kDay, kHorizonDays);
  // A manual series of four-week planning periods.
  periods(w.Create("BOBucketType", Values().Str("code", "4WEEKS").Str("description", "Planning periods")),
          28 * kDay, kHorizonDays / 28);
}

// Creates the site groups, sites, calendars and warehouses and fills m_sites, which the later
// methods read by index. The resources and storage lists of a site are still empty here; Resources
// fills them.
void Generator::Sites() {
  const int32_t all = w.Create("BOSiteGroup", Values().Str("code", "ALL").Str("description", "Every site"));
  std::vector<int32_t> regions;
  // There are at least two regions, even for a very small demo: 3 sites give 2 regions, and 20
  // give 4. The sites are dealt out to them in turn, so with 4 regions the fifth site is in the
  // first region again.
  const int regionCount = std::max(2, s.sites / 5);
  for (int g = 0; g < regionCount; ++g)
    regions.push_back(w.Create("BOSiteGroup", Values()
                                                  .Str("code", Code("REGION", g + 1, 2))
                                                  .Str("description", "Region " + QByteArray::number(g + 1))
                                                  .Ref("siteGroupParentP", all)));
  // Site and calendar refer to each other. The calendar needs the site's id at creation, so the
  // site's reference back is collected here and set after the loop.
  std::vector<std::pair<int32_t, OAField>> defaults;
  for (int i = 0; i < s.sites; ++i) {
    Site site;
    site.code = Code("S", i + 1, 2);
    site.id = w.Create("BOSite", Values()
                                     .Str("code", site.code)
                                     .Str("description", kPlaces[i % std::size(kPlaces)])
                                     .Enum("timeZone", 0)
                                     .Ref("siteGroupP", regions[size_t(i) % regions.size()]));
    site.calendar = w.Create("BOCalendar", Values()
                                               .Str("code", site.code + "-MAIN")
                                               .Str("description", "Two shifts, Monday to Friday")
                                               .Ref("siteP", site.id)
                                               .Ref("siteDefaultP", site.id));
    defaults.emplace_back(site.id, ReferenceField(site.calendar));
    for (int day = 0; day < kHorizonDays; ++day) {
      if (day % 7 >= 5) continue;  // the horizon starts on a Monday
      // Shift 0 runs from 6:00 to 14:00 and shift 1 from 14:00 to 22:00. The maintenance days in
      // Resources span the same 6:00 to 22:00, so a change of hours belongs in both places.
      for (int shift = 0; shift < 2; ++shift)
        w.Create("BOPeriod", Values()
                                 .Ref("calendarP", site.calendar)
                                 .Date("startDate", Day(day) + (6 + 8 * shift) * kHour)
                                 .Date("endDate", Day(day) + (14 + 8 * shift) * kHour));
    }
    // The position in the list has a meaning: warehouse 0 is the main store, where Items puts the
    // home stock, Family its families and Resources the ends of the transports. Codes and ids are
    // pushed together so that one index serves both.
    for (int k = 0; k < s.warehousesPerSite; ++k) {
      const QByteArray code = site.code + "-W" + QByteArray::number(k + 1);
      site.warehouseCodes.push_back(code);
      site.warehouses.push_back(w.Create("BOWarehouse", Values()
                                                            .Str("code", code)
                                                            .Str("description", k == 0 ? "Main store" : "Outer store")
                                                            .Ref("siteP", site.id)
                                                            .Bool("nettable", true)
                                                            .Ref("receivingCalendarP", site.calendar)
                                                            .Ref("shippingCalendarP", site.calendar)));
    }
    // The site is moved into the list and its local lists are given up, so anything that still
    // needs them has to come before this line.
    m_sites.push_back(std::move(site));
  }
  w.Set("BOSite", "defaultCalendarP", defaults);
}

// Adds one more site after the numbered ones, for instance S21 after 20 sites, with no site group
// and no calendar. It is not put into m_sites, so loops over that list pass it by. It needs the
// items from Items and the field ids from UserFields, and so has to run after both.
void Generator::UngroupedSite() {
  const QByteArray code = Code("S", s.sites + 1, 2);
  const int32_t site = w.Create("BOSite", Values().Str("code", code).Str("description", "Unassigned").Enum("timeZone", 0));
  for (int k = 0; k < 3; ++k) {
    const QByteArray warehouseCode = code + "-W" + QByteArray::number(k + 1);
    const int32_t warehouse = w.Create("BOWarehouse", Values()
                                                          .Str("code", warehouseCode)
                                                          .Str("description", "Outer store")
                                                          .Ref("siteP", site)
                                                          .Bool("nettable", true));
    // Stock without a sourcing process: nothing supplies it.
    const int count = std::min(s.stockedPerBareWarehouse, int(m_items.size()));
    // Takes the same first items for each of the three warehouses. The rows are written directly
    // and not through WarehouseItemAt, so they do not enter m_warehouseItems and the methods that
    // loop over that list leave them alone.
    for (int i = 0; i < count; ++i)
      w.Create("BOWarehouseSKUItem", Values()
                                         .Str("code", m_items[size_t(i)].code + "@" + warehouseCode)
                                         .Str("description", "Unplanned stock")
                                         .Ref("itemP", m_items[size_t(i)].id)
                                         .Ref("SKUItemP", m_items[size_t(i)].id)
                                         .Ref("siteP", site)
                                         .Ref("warehouseP", warehouse)
                                         .Str("UOM", m_items[size_t(i)].unit));
  }
  // The user-defined fields every site has.
  w.Create("BOUDFValue", Values().Ref("UDFP", m_regionField).Ref("boP", site).Str("value", "North"));
  // UserFields gives values only to the sites in m_sites, so this site gets its region and manager
  // here.
  w.Create("BOUDFValue", Values().Ref("UDFP", m_managerField).Ref("boP", site).Str("value", "Manager of Unassigned"));
}

// Sorts the storage and transport resources into groups. It reads the ids that Resources has
// collected, so it has to run after that method.
void Generator::CapacityResourceGroups() {
  const int32_t storage = w.Create("BOResourceGroup", Values().Str("code", "STORAGE").Str("description", "Stores"));
  std::vector<std::pair<int32_t, OAField>> storageGroups;
  for (size_t i = 0; i < m_sites.size(); ++i) {
    int32_t group = storage;
    // The storage resources of the first two sites go straight into STORAGE. From the third site
    // on, each site has a subgroup, so the tree shows both resources directly under a top group
    // and resources one level deeper.
    if (i >= 2)
      group = w.Create("BOResourceGroup", Values()
                                              .Str("code", m_sites[i].code + "-STORAGE")
                                              .Ref("parentSiteP", m_sites[i].id)
                                              .Ref("resourceGroupParentP", storage));
    for (int32_t id : m_sites[i].storage) storageGroups.emplace_back(id, ReferenceField(group));
  }
  // The pairs of all sites are written in one call, each resource with the group chosen for it
  // above.
  w.Set("BOStorageResource", "resourceGroupP", storageGroups);
  const int32_t trucks = w.Create("BOResourceGroup", Values().Str("code", "TRANSPORT").Str("description", "Trucks"));
  // The trains' group hangs below the trucks' group, so TRANSPORT holds both road resources and a
  // subgroup.
  const int32_t trains = w.Create("BOResourceGroup", Values()
                                                         .Str("code", "TRANSPORT-RAIL")
                                                         .Str("description", "Trains")
                                                         .Ref("resourceGroupParentP", trucks));
  std::vector<std::pair<int32_t, OAField>> transportGroups;
  for (int32_t id : m_roadTransports) transportGroups.emplace_back(id, ReferenceField(trucks));
  for (int32_t id : m_railTransports) transportGroups.emplace_back(id, ReferenceField(trains));
  w.Set("BOTransportResource", "resourceGroupP", transportGroups);
}

// Adds two projects, a handful of items with telling codes and two sales channels. It needs two
// sites, a second warehouse at the first site, a family there and at least one supplier in
// m_buyFrom, since these are read by fixed index. Sites, Resources, Partners and Items must
// therefore have run.
void Generator::ProjectsAndChannels() {
  const int32_t harbour = w.Create(
      "BOProject", Values().Str("code", "PRJ-A").Str("description", "Harbour cranes").Ref("siteP", m_sites[0].id));
  const int32_t depot = w.Create(
      "BOProject", Values().Str("code", "PRJ-B").Str("description", "Rail depot").Ref("siteP", m_sites[1].id));
  // Owner 0 gives the family the first buyer/planner and the first planning group. Family also
  // adds it to m_familyItems.
  const int32_t kits = Family("AB-KITS", 0, 0);
  const int32_t plainFamily = m_familiesOfSite[0][0];  // "F0001", its code unlike "AB"
  struct Extra {
    const char* item;
    size_t site, warehouse;
    int32_t family, project;  // 0: none
    size_t buyer;             // of m_buyers
  };
  // The order of the rows matters, because the channels below pick members by their position in
  // made: 0, 1, 2 and 4. New rows belong at the end. The buyer index is taken modulo the number of
  // buyers, so AB1001 differs from the owner of F0001 only if there are at least two.
  const Extra extras[] = {
      {"AB1001", 0, 0, plainFamily, 0, 1},  // its family's owner is another buyer/planner
      {"ab2002", 0, 0, kits, 0, 0},         // owned with its family
      {"Ab3003", 1, 0, 0, 0, 1},
      {"XAB4004", 1, 0, 0, 0, 2},
      {"PX100", 0, 0, plainFamily, harbour, 0},
      {"PX200", 0, 1, 0, harbour, 1},
      {"PX100", 1, 0, 0, depot, 2},
      {"ab5005", 1, 0, 0, depot, 0},
  };
  // Keeps one SKU item for each code, so the eight rows make seven: PX100 occurs at both sites and
  // shares its item. The keys are compared with regard to case, so "AB" and "ab" codes stay apart.
  std::map<QByteArray, int32_t> items;
  std::vector<int32_t> made;
  std::vector<std::pair<int32_t, OAField>> defaults;
  for (size_t k = 0; k < std::size(extras); ++k) {
    const Extra& e = extras[k];
    const Site& at = m_sites[e.site];
    // A code not seen before is inserted with 0, which stands for "not made yet". As this is a
    // reference, the assignment below stores the new id in the map for the next row with the same
    // code.
    int32_t& item = items[e.item];
    if (!item)
      item = w.Create("BOSKUItem", Values().Str("code", e.item).Str("description", "Catalogue part").Dbl("onHandQty", 20));
    Values v;
    v.Str("code", e.item + QByteArray("@") + at.warehouseCodes[e.warehouse])
        .Str("description", "Catalogue part")
        .Ref("itemP", item)
        .Ref("SKUItemP", item)
        .Ref("siteP", at.id)
        .Ref("warehouseP", at.warehouses[e.warehouse])
        .Ref("storageResourceP", at.storage[e.warehouse])
        .Str("UOM", "EA")
        .Dbl("onHandQty", 20)
        .Cur("standardCost", 12.5)
        .Dur("leadTime", 7 * kDay)
        .Ref("buyerPlannerP", m_buyers[e.buyer % m_buyers.size()])
        .Ref("planningWarehouseItemGroupP", m_groups[k % m_groups.size()])
        .Enum("constraintType", 1)
        .Int("lotSize", 10)
        .Bool("nettable", true)
        .Date("nextReviewDate", Day(7));
    // Sets the level column of each parameter to 43, the value ParameterLevels calls kOwn, to go
    // with the parameters written on the row itself.
    for (const char* level :
         {"safetyStockCls", "leadTimeCls", "constraintTypeCls", "lotSizeCls", "nettableCls", "nextReviewDateCls"})
      v.Enum(level, 43);
    if (e.family) v.Ref("warehouseItemFamilyP", e.family);
    if (e.project) v.Ref("projectP", e.project);
    // The project decides the class of the row. Project items are also remembered in
    // m_projectItems, from which ItemDetails gives them their project level.
    const int32_t id = w.Create(e.project ? "BOProjectWarehouseSKUItem" : "BOWarehouseSKUItem", v);
    made.push_back(id);
    if (e.project) m_projectItems.push_back(id);
    // The process refers to the item and the item to its default process, so the item is created
    // first and its reference is collected for the Set after the loop.
    defaults.emplace_back(id, ReferenceField(w.Create("BOPurchasingProcess", Values()
                                                                               .Str("code", "BUY-" + QByteArray(e.item) + "@" + at.code)
                                                                               .Str("description", "Bought")
                                                                               .Ref("warehouseItemP", id)
                                                                               .Ref("supplierP", m_buyFrom[0])
                                                                               .Dur("supplyTime", 7 * kDay)
                                                                               .Cur("cost", 12.5))));
    // Keeps the pair in the order process, warehouse item, the reverse of the pairs in defaults.
    m_otherPurchases.emplace_back(defaults.back().second.value.asInt, id);
  }
  w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
  // Retail sells the first "AB" items, a project item and some finished
  // goods; wholesale the mixed-case item, the "AB" family and others.
  const int32_t retail = w.Create("BOChannelWarehouseItemGroup",
                                  Values().Str("code", "RETAIL").Str("description", "Shops and web store"));
  const int32_t wholesale = w.Create("BOChannelWarehouseItemGroup",
                                     Values().Str("code", "WHOLESALE").Str("description", "Distributors"));
  // These are AB1001, ab2002 and the PX100 of the first site; the next line takes Ab3003 and the
  // family itself.
  for (int32_t member : {made[0], made[1], made[4]}) w.Link(retail, "warehouseItemPV", member);
  for (int32_t member : {made[2], kits}) w.Link(wholesale, "warehouseItemPV", member);
  // Up to six finished goods are dealt out in turn, the first to retail and the second to
  // wholesale, so six of them give three to each channel.
  int finished = 0;
  for (const WarehouseItem& wi : m_warehouseItems)
    if (m_items[size_t(wi.item)].level == 0 && finished < 6)
      w.Link(finished++ % 2 ? wholesale : retail, "warehouseItemPV", wi.id);
}

// Creates setup classes, transport modes, resource groups and the resources of each site. It adds
// to the sites made by Sites, and has to run before Items, because WarehouseItemAt reads the
// storage list filled here.
void Generator::Resources() {
  // Durations are in seconds, so the default colour change takes half an hour and the size change
  // a quarter.
  m_colour = w.Create("BOSetupClass", Values().Str("code", "COLOUR").Str("description", "Paint colour").Dur("defaultDuration", 1800));
  m_size = w.Create("BOSetupClass", Values().Str("code", "SIZE").Str("description", "Tooling size").Dur("defaultDuration", 900));
  for (const char* value : {"WHITE", "RED", "BLUE", "BLACK"})
    m_colours.push_back(w.Create("BOSetupValue", Values()
                                                     .Str("code", value)
                                                     .Ref("setupClassP", m_colour)
                                                     .Dur("defaultDurationFrom", 600)
                                                     .Dur("defaultDurationTo", 1200)));
  // The ids of the sizes are not kept, unlike those of the colours. ItemDetails finds a size again
  // through its setup class, m_size.
  for (const char* value : {"S", "M", "L"})
    w.Create("BOSetupValue", Values().Str("code", value).Ref("setupClassP", m_size).Dur("defaultDurationTo", 600));
  const int32_t road = w.Create("BOTransportMode", Values().Str("code", "ROAD").Str("description", "Truck"));
  const int32_t rail = w.Create("BOTransportMode", Values().Str("code", "RAIL").Str("description", "Train"));

  // The order of the kinds ties three lists together: tops, each site's groups and the kind in a
  // resource's description all use the same index.
  const char* const kinds[] = {"ASSEMBLY", "MACHINING", "PACKING"};
  std::vector<int32_t> tops;
  for (const char* kind : kinds)
    tops.push_back(w.Create("BOResourceGroup", Values().Str("code", kind).Str("description", "All sites")));
  for (size_t i = 0; i < m_sites.size(); ++i) {
    // A reference, not a copy: the resource and storage ids pushed below have to end up in
    // m_sites.
    Site& site = m_sites[i];
    std::vector<int32_t> groups;
    for (size_t k = 0; k < std::size(kinds); ++k)
      groups.push_back(w.Create("BOResourceGroup", Values()
                                                        .Str("code", site.code + "-" + kinds[k])
                                                        .Ref("parentSiteP", site.id)
                                                        .Ref("resourceGroupParentP", tops[k])));
    for (int k = 0; k < s.resourcesPerSite; ++k) {
      // Drawn before the chain because the value is needed twice, for the enum and for the fence
      // below. The same r serves the other methods too, so a draw that is added, removed or moved
      // changes what the later draws return.
      const int constraint = r.Between(1, 3);
      Values v;
      v.Str("code", site.code + "-R" + QByteArray::number(k + 1).rightJustified(2, '0'))
          .Str("description", QByteArray(kinds[k % 3]) + " line " + QByteArray::number(k / 3 + 1))
          .Ref("siteP", site.id)
          .Ref("parentSiteP", site.id)
          .Ref("calendarP", site.calendar)
          .Ref("resourceGroupP", groups[size_t(k) % groups.size()])
          .Int("defNbrUnits", r.Between(1, 3))
          .Dbl("operatingEfficiency", r.Between(85, 100) / 100.0)
          .Cur("hourlyCost", r.Between(40, 180))
          .Dur("planningBuffer", r.Between(0, 4) * kHour)
          .Enum("constraintType", constraint);
      // Only constraint type 3 gets a fence, of 14 days; the other two types leave the field
      // unset.
      if (constraint == 3) v.Dur("constraintTimeFence", 14 * kDay);
      const int32_t id = w.Create("BOProductionResource", v);
      site.resources.push_back(id);
      // The two draws are independent, so a resource can have both setup classes, one of them or
      // none.
      if (r.Chance(50)) w.Link(id, "setupClassApplyPV", m_colour);
      if (r.Chance(30)) w.Link(id, "setupClassApplyPV", m_size);
      if (r.Chance(50)) {  // a maintenance day
        // A whole week plus 0 to 4 days, so the day falls on Monday to Friday: week 2 and offset 3
        // give day 17, a Thursday.
        const int day = r.Below(kHorizonDays / 7) * 7 + r.Below(5);
        w.Create("BORscExceptionPeriod", Values()
                                             .Ref("resourceP", id)
                                             .Date("startDate", Day(day) + 6 * kHour)
                                             .Date("endDate", Day(day) + 22 * kHour));
      }
    }
    // One storage resource for each warehouse, pushed in the same order, so that storage[k]
    // belongs to warehouses[k]. WarehouseItemAt and ProjectsAndChannels rely on this.
    for (size_t k = 0; k < site.warehouses.size(); ++k)
      site.storage.push_back(w.Create("BOStorageResource", Values()
                                                               .Str("code", site.warehouseCodes[k] + "-STORE")
                                                               .Ref("parentSiteP", site.id)
                                                               .Ref("calendarP", site.calendar)
                                                               .Ref("toWarehouseP", site.warehouses[k])));
  }
  // Trucks from each site to the next, trains back from every other one.
  for (size_t i = 0; i < m_sites.size(); ++i) {
    const Site& from = m_sites[i];
    // The remainder closes the ring: the last site delivers to the first.
    const Site& to = m_sites[(i + 1) % m_sites.size()];
    // Joins the first warehouses of the two sites. The mode goes into the row and also picks the
    // list the id is kept in, from which CapacityResourceGroups builds its groups.
    auto transport = [&](const Site& a, const Site& b, int32_t mode, const char* suffix) {
      const int32_t id = w.Create("BOTransportResource", Values()
                                          .Str("code", a.code + "-" + b.code + suffix)
                                          .Ref("parentSiteP", a.id)
                                          .Ref("fromWarehouseP", a.warehouses[0])
                                          .Ref("toWarehouseP", b.warehouses[0])
                                          .Ref("transportModeP", mode));
      (mode == road ? m_roadTransports : m_railTransports).push_back(id);
    };
    transport(from, to, road, "-ROAD");
    // With four sites there are four road links, but trains only from S02 to S01 and from S04 to
    // S03.
    if (i % 2 == 0) transport(to, from, rail, "-RAIL");
  }
}

// Adds the order desk and four privileges. The class row and the Planning group are looked up by
// name, so Security has to come first.
void Generator::Privileges() {
  // Comes before the lookups of operations, arguments, members and kinds, whose ids the privileges
  // below need.
  w.AddSecurityDomains();
  const int32_t planning = w.Find("SYSDomainGroup", {{"name", "Planning"}});
  const int32_t desk = w.Create("SYSDomainGroup", Values()
                                                     .Str("name", "Order desk")
                                                     .Int("clsGroup", 662)
                                                     .Ref("classP", w.Find("SYSClass", {{"name", "SYSUser"}})));
  for (int32_t member : {kClerkId, kDispatcherId})
    w.Create("SYSDomainBelongsTo", Values().Ref("groupP", desk).Ref("domainP", member));
  // The member added here is a group: the desk as a whole stands inside Planning, so its two users
  // are reached through it and need no row of their own there.
  w.Create("SYSDomainBelongsTo", Values().Ref("groupP", planning).Ref("domainP", desk));
  // The name alone does not settle which argument is meant, since OperationGroups finds the same
  // five names under "Add". The search therefore names the operation too, and the arguments of
  // "Get" serve all the privileges here, also the one on "Del".
  const auto argument = [&](const char* name) { return w.Find("SYSOperArg", {{"name", name}, {"operP.name", "Get"}}); };
  const int32_t operation = argument("Operation"), user = argument("User"), cls = argument("Class"),
                member = argument("Member"), kind = argument("Kind");
  // An exceptionOf of 0 makes a privilege that stands by itself; a positive id hangs it below
  // another one. Each pair becomes a row that ties one argument to one domain entry, which may be
  // a group or a single object.
  const auto privilege = [&](const char* name, bool allow, int32_t exceptionOf,
                             std::initializer_list<std::pair<int32_t, int32_t>> arguments) {
    Values values;
    values.Str("name", name).Bool("allow", allow).Ref("ownerP", kAdministratorId);
    if (exceptionOf > 0) values.Ref("exceptionOfP", exceptionOf);
    const int32_t id = w.Create("SYSPrivilege", values);
    for (const auto& [argumentId, entry] : arguments)
      w.Create("SYSPrivArg", Values().Ref("privP", id).Ref("operArgP", argumentId).Ref("domainP", entry).Bool("isEQ", true));
    return id;
  };
  const auto group = [&](const char* name) { return w.Find("SYSDomainGroup", {{"name", name}}); };
  const auto oper = [&](const char* name) { return w.Find("SYSOper", {{"name", name}}); };
  privilege("Everyone reads", true, 0, {{operation, group("Read")}});
  // The id is kept because the next privilege, a denial, is written as an exception to this one.
  const int32_t edits = privilege("Planning edits", true, 0, {{operation, group("Write")}, {user, planning}});
  privilege("No costs for planning", false, edits,
            {{operation, oper("Get")},
             {user, desk},
             {member, w.Find("SYSMember", {{"name", "standardCost"}, {"classP.name", "BOWarehouseItem"}})}});
  // Also a denial, but with 0 for exceptionOf: it is not tied to "Planning edits". It names class
  // and kind as well, which limits it to sites in scenarios.
  privilege("Order desk keeps sites in scenarios", false, 0,
            {{operation, oper("Del")},
             {user, desk},
             {cls, w.Find("SYSClass", {{"name", "BOSite"}})},
             {kind, w.Find("SYSTrnKind", {{"name", "Scenario"}})}});
}

void Generator::SiteDetails() {
  // Both of the first two sites are used below by index. With fewer, nothing in this method is
  // made, not even the extra region at its end.
  if (m_sites.size() < 2) return;
  // Rows are sites and columns are start days 0 and 30. A 0 means no row, so the first site has
  // two costs, the second one from day 30 on, and the second site keeps its single cost.
  const double costs[][2] = {{1250, 1310.5}, {980, 0}};
  for (size_t k = 0; k < 2; ++k)
    for (int n = 0; n < 2; ++n)
      if (costs[k][n] > 0)
        w.Create("BOOperationCost",
                 Values().Date("startDate", Day(30 * n)).Ref("siteP", m_sites[k].id).Cur("dailyCost", costs[k][n]));
  // Integers, booleans and enumerated values all travel in asInt; only the type tells them apart,
  // so it has to suit the column.
  auto field = [](int32_t type, int32_t value) {
    OAField f{};
    f.type = type;
    f.value.asInt = value;
    return f;
  };
  const int32_t site = m_sites[0].id;
  const struct {
    const char* name;
    OAField value;
    int32_t level;
  } overrides[] = {{"PVOPostponeTolerance", field(OA_TYPE_INTEGER, 3), 40},
                   {"PVOExpediteTolerance", field(OA_TYPE_INTEGER, 5), 24},
                   {"PVOPercentLimitIncreaseWTF", field(OA_TYPE_INTEGER, 20), 110},
                   {"PVOGenerateRcm", field(OA_TYPE_BOOLEAN, 1), 40},
                   {"PVOSafetyStockUse", field(OA_TYPE_ENUMERATED, 2), 24}};
  // Each parameter takes two columns: the value under its own name, and the level in the column of
  // that name with "ClsType" added. A new entry therefore needs a name for which both columns
  // exist.
  for (const auto& o : overrides) {
    w.Set("BOSite", o.name, {{site, o.value}});
    w.Set("BOSite", (QByteArray(o.name) + "ClsType").constData(), {{site, field(OA_TYPE_ENUMERATED, o.level)}});
  }
  // Two sites in the zones besides UTC (0, which reads as no zone).
  w.Set("BOSite", "timeZone", {{site, field(OA_TYPE_ENUMERATED, 1)}, {m_sites[1].id, field(OA_TYPE_ENUMERATED, 2)}});
  // Puts a group below a region, which gives the site groups a third tier. Sites makes at least
  // two regions, so REGION01 is there to be found.
  w.Create("BOSiteGroup", Values()
                              .Str("code", "REGION01-EAST")
                              .Str("description", "Eastern part of region 1")
                              .Ref("siteGroupParentP", w.Find("BOSiteGroup", {{"code", "REGION01"}})));
}

// Groups two operations as Security groups users, with the class row of SYSOper in place of
// SYSUser's and another clsGroup. The rows it looks up are of the kind Privileges uses, so it
// belongs after that method's AddSecurityDomains.
void Generator::OperationGroups() {
  const int32_t group = w.Create("SYSDomainGroup", Values()
                                                      .Str("name", "Create and delete")
                                                      .Int("clsGroup", 660)
                                                      .Ref("classP", w.Find("SYSClass", {{"name", "SYSOper"}})));
  for (const char* operation : {"Add", "Del"})
    w.Create("SYSDomainBelongsTo",
             Values().Ref("groupP", group).Ref("domainP", w.Find("SYSOper", {{"name", operation}})));
  // The group is linked to the arguments of "Add" only; those of "Del" are not linked.
  for (const char* argument : {"Operation", "User", "Class", "Member", "Kind"})
    w.Link(group, "operArgPV", w.Find("SYSOperArg", {{"name", argument}, {"operP.name", "Add"}}));
}

// Creates the customers, suppliers, buyers/planners and planning groups and keeps their ids in
// lists. Family and WarehouseItemAt take buyers and groups from these lists, the former by
// remainder, so neither list may be empty when Items runs.
void Generator::Partners() {
  for (int i = 0; i < s.customers; ++i) {
    // In each run of five customers, three get type 3, the fourth type 1 and the fifth type 2.
    const int type = i % 5 == 4 ? 2 : (i % 5 == 3 ? 1 : 3);
    const int32_t id = w.Create("BOCustomer", Values()
                                                  .Str("code", Code("C", i + 1, 4))
                                                  .Str("description", QByteArray(kPlaces[i % std::size(kPlaces)]) +
                                                                          " Trading " + QByteArray::number(i + 1))
                                                  .Enum("type", type));
    // Type 3 enters both lists, type 1 only the sell-to list and type 2 only the ship-to list. The
    // flag in the sell-to entry is true when the customer is in both. The first customer has type
    // 3, so one customer is enough to fill both lists.
    if (type != 2) m_sellTo.push_back({id, type == 3});
    if (type != 1) m_shipTo.push_back(id);
  }
  for (int i = 0; i < s.suppliers; ++i) {
    // In each run of four suppliers, the first and third get type 3, the second type 1 and the
    // fourth type 2. The lists below are filled by the same rule as for customers, so m_buyFrom[0]
    // is the first supplier.
    const int type = i % 4 == 3 ? 2 : (i % 4 == 1 ? 1 : 3);
    const int32_t id = w.Create("BOSupplier", Values()
                                                  .Str("code", Code("V", i + 1, 4))
                                                  .Str("description", QByteArray(kMaterials[i % std::size(kMaterials)]) +
                                                                          " Supplies " + QByteArray::number(i + 1))
                                                  .Enum("type", type));
    if (type != 2) m_buyFrom.push_back(id);
    if (type != 1) m_shipFrom.push_back(id);
  }
  for (int i = 0; i < s.buyers; ++i)
    m_buyers.push_back(w.Create("BOBuyerPlanner", Values()
                                                      .Str("code", Code("BP", i + 1, 2))
                                                      .Str("name", "Planner " + QByteArray::number(i + 1))
                                                      .Str("description", i % 2 ? "Buyer" : "Planner")));
  for (int i = 0; i < s.itemGroups; ++i)
    m_groups.push_back(w.Create("BOPlanningWarehouseItemGroup",
                                Values().Str("code", Code("PG", i + 1, 2)).Str("description", kMaterials[i % 8])));
}

// Creates the families, the items with their home stock and the stock held elsewhere, then the
// totals. It needs the sites with their storage and the lists from Partners, and fills m_items and
// m_warehouseItems, whose positions serve as references from here on.
void Generator::Items() {
  // Item families, one site each, with a warehouse item in its first warehouse.
  const int families = std::max(2, s.items / 25);
  // Sized before any family is made, so that a site without one still has an entry, an empty list
  // that WarehouseItemAt can test.
  m_familiesOfSite.resize(m_sites.size());
  for (int f = 0; f < families; ++f) {
    // The families go round the sites, and f is also passed as owner, so buyers and planning
    // groups rotate along with them.
    const size_t site = size_t(f) % m_sites.size();
    m_familiesOfSite[site].push_back(Family(Code("F", f + 1, 4), site, size_t(f)));
  }
  // The families count towards the requested number: 1000 items are 40 families and 960 SKU items.
  const int skus = s.items - families;
  for (int i = 0; i < skus; ++i) {
    Item item;
    item.code = Code("I", i + 1, 6);
    // The position decides the level: of 960 items, the first 192 are level 0 (finished goods),
    // the next 288 level 1 and the last 480 level 2 (bought).
    item.level = i < skus / 5 ? 0 : (i < skus / 2 ? 1 : 2);
    item.site = r.Below(int(m_sites.size()));
    item.unit = kUnits[r.Below(int(std::size(kUnits)))];
    const QByteArray description = QByteArray(kMaterials[r.Below(8)]) + " " + kParts[r.Below(12)] + " " +
                                   QByteArray::number(r.Between(1, 99));
    Values v;
    v.Str("code", item.code).Str("description", description);
    item.id = w.Create("BOSKUItem", v);
    // Drawn in hundredths to give two decimals: 0.50 to 50.00 for bought items, 20.00 to 500.00
    // for the others.
    const double cost = item.level == 2 ? r.Between(50, 5000) / 100.0 : r.Between(2000, 50000) / 100.0;
    // The item is not in m_items yet, so the current size is the position it is about to take. It
    // is pushed only after home and onHand are set, because the list receives a copy.
    item.home = WarehouseItemAt(item, int(m_items.size()), item.site, 0, cost, description);
    item.onHand = m_warehouseItems.back().onHand;
    m_sites[size_t(item.site)].items.push_back(int(m_items.size()));
    m_items.push_back(item);
    // Some finished goods are also stocked elsewhere and sent there.
    if (item.level == 0 && r.Chance(30)) {
      const int site = r.Below(int(m_sites.size()));
      // At another site the stock goes into the first warehouse, at the home site into the last
      // one.
      const int warehouse = site == item.site ? int(m_sites[size_t(site)].warehouses.size()) - 1 : 0;
      // Fails only at a home site with a single warehouse, where the last one is also the first
      // and the item is there already.
      if (site != item.site || warehouse != 0) {
        // The item has been pushed by now, so its position is the size less one. Compare the call
        // for the home stock above.
        const int k = WarehouseItemAt(item, int(m_items.size()) - 1, site, warehouse, cost, description);
        // WarehouseItemAt has chosen purchase or manufacture from the level. This stock is sent
        // from the home warehouse item instead, in 2 days within the site or 4 from another.
        m_warehouseItems[size_t(k)].supply = Supply::Distribution;
        m_warehouseItems[size_t(k)].origin = m_warehouseItems[size_t(item.home)].id;
        m_warehouseItems[size_t(k)].leadTime = (site == item.site ? 2 : 4) * kDay;
        m_items.back().onHand += m_warehouseItems[size_t(k)].onHand;
      }
    }
  }
  // Has to come before the totals are written, because it still adds to the items' onHand.
  StockBareWarehouses();
  std::vector<std::pair<int32_t, OAField>> onHand;
  for (const Item& item : m_items) onHand.emplace_back(item.id, DoubleField(item.onHand));
  w.Set("BOItem", "onHandQty", onHand);
}

// Creates the family and its warehouse item family in the site's first warehouse, and returns the
// id of the latter, which is what warehouseItemFamilyP expects. The owner is any number; it is
// reduced to a position in the buyers and in the groups.
int32_t Generator::Family(const QByteArray& code, size_t site, size_t owner) {
  const Site& at = m_sites[site];
  const int32_t buyer = m_buyers[owner % m_buyers.size()], group = m_groups[owner % m_groups.size()];
  const int32_t item = w.Create("BOItemFamily", Values().Str("code", code).Str("description", "Family " + code));
  const int32_t family = w.Create("BOWarehouseItemFamily", Values()
                                                               .Str("code", code + "@" + at.warehouseCodes[0])
                                                               .Ref("itemP", item)
                                                               .Ref("itemFamilyP", item)
                                                               .Ref("siteP", at.id)
                                                               .Ref("warehouseP", at.warehouses[0])
                                                               .Str("UOM", "EA")
                                                               .Ref("buyerPlannerP", buyer)
                                                               .Ref("planningWarehouseItemGroupP", group));
  // The owners stand on the row as references and are also linked as members here, because the two
  // are separate fields.
  w.Link(family, "warehouseItemGroupPV", buyer);
  w.Link(family, "warehouseItemGroupPV", group);
  // ItemDetails later gives a note to each family in this list.
  m_familyItems.push_back(family);
  return family;
}

// Gives warehouses that are still without items a few of the site's own, sent from their home
// warehouse item. A setting of 0 turns this off.
void Generator::StockBareWarehouses() {
  if (s.stockedPerBareWarehouse == 0) return;
  // Taken once, before anything is added. That is enough, as the loops below visit each warehouse
  // a single time.
  std::set<std::pair<int, int>> stocked;  // (site, warehouse)
  for (const WarehouseItem& wi : m_warehouseItems) stocked.emplace(wi.site, wi.warehouse);
  for (int site = 0; site < int(m_sites.size()); ++site) {
    const Site& at = m_sites[size_t(site)];
    for (int warehouse = 0; warehouse < int(at.warehouses.size()); ++warehouse) {
      if (stocked.count({site, warehouse})) continue;
      // Limited to the items that have their home at this site; a site without any leaves its
      // warehouses bare.
      const int count = std::min(s.stockedPerBareWarehouse, int(at.items.size()));
      for (int k = 0; k < count; ++k) {
        const int itemIndex = at.items[size_t(k)];
        // The origin's id and cost are copied out before the call below. That call appends to
        // m_warehouseItems, which can move the list and would leave a reference into it dangling.
        const int32_t origin = m_warehouseItems[size_t(m_items[size_t(itemIndex)].home)].id;
        const double cost = m_warehouseItems[size_t(m_items[size_t(itemIndex)].home)].cost;
        const int made = WarehouseItemAt(m_items[size_t(itemIndex)], itemIndex, site, warehouse, cost,
                                         "Stocked from " + at.warehouseCodes[0]);
        // Taken only after the append, and valid until the next one.
        WarehouseItem& sent = m_warehouseItems[size_t(made)];
        sent.supply = Supply::Distribution;
        sent.origin = origin;
        sent.leadTime = 2 * kDay;
        m_items[size_t(itemIndex)].onHand += sent.onHand;
      }
    }
  }
}

// Writes one warehouse item, appends its record to m_warehouseItems and returns the record's
// position. Callers should keep the position and not a reference, since the list grows. The site's
// storage must be filled up to the given warehouse.
int Generator::WarehouseItemAt(const Item& item, int itemIndex, int site, int warehouse, double cost,
                               const QByteArray& description) {
  const Site& at = m_sites[size_t(site)];
  WarehouseItem wi;
  wi.item = itemIndex;
  wi.site = site;
  wi.warehouse = warehouse;
  // A first choice from the level; callers that stock an item away from its home replace it with
  // distribution.
  wi.supply = item.level == 2 ? Supply::Purchase : Supply::Manufacture;
  wi.leadTime = (item.level == 2 ? r.Between(5, 30) : r.Between(2, 10)) * kDay;
  wi.cost = cost;
  // Only finished goods have a price, 1.3 to 1.8 times the cost, rounded to hundredths: 20.01 *
  // 1.35 = 27.0135 becomes 27.01. The others keep 0, and the column is then left unset below.
  wi.price = item.level == 0 ? double(qRound64(cost * r.Real(1.3, 1.8) * 100)) / 100 : 0;
  wi.onHand = r.Between(0, 40) * 10;
  Values v;
  v.Str("code", item.code + "@" + at.warehouseCodes[size_t(warehouse)])
      .Str("description", description)
      .Ref("itemP", item.id)
      .Ref("SKUItemP", item.id)
      .Ref("siteP", at.id)
      .Ref("warehouseP", at.warehouses[size_t(warehouse)])
      .Ref("storageResourceP", at.storage[size_t(warehouse)])
      .Str("UOM", item.unit)
      .Dbl("onHandQty", wi.onHand)
      .Dbl("safetyStock", r.Between(0, 5) * 10)
      .Cur("standardCost", cost)
      .Dur("leadTime", wi.leadTime)
      .Ref("buyerPlannerP", r.Pick(m_buyers))
      .Ref("planningWarehouseItemGroupP", r.Pick(m_groups))
      .Enum("constraintType", r.Between(1, 3));
  if (wi.price > 0) v.Cur("salesPrice", wi.price);
  // Family places its families in the first warehouse, so only finished goods stocked there can
  // join one. The test for an empty list keeps Pick from drawing out of nothing.
  if (item.level == 0 && !m_familiesOfSite[size_t(site)].empty() && warehouse == 0)
    v.Ref("warehouseItemFamilyP", r.Pick(m_familiesOfSite[size_t(site)]));
  wi.id = w.Create("BOWarehouseSKUItem", v);
  m_warehouseItems.push_back(wi);
  return int(m_warehouseItems.size()) - 1;
}

// Defines four fields and gives them values on sites, resources and warehouse items. The class
// type of a field goes with the objects that get it: 40 for sites, 116 for resources, 43 for
// warehouse items. Two ids are kept in members for UngroupedSite.
void Generator::UserFields() {
  m_regionField = w.Create("BOUDF", Values().Str("description", "Region").Enum("classType", 40));
  m_managerField = w.Create("BOUDF", Values().Str("description", "Manager").Enum("classType", 40));
  const int32_t critical = w.Create("BOUDF", Values().Str("description", "Criticality").Enum("classType", 116));
  const int32_t abc = w.Create("BOUDF", Values().Str("description", "ABC class").Enum("classType", 43));
  auto value = [&](int32_t udf, int32_t object, QByteArray text) {
    w.Create("BOUDFValue", Values().Ref("UDFP", udf).Ref("boP", object).Str("value", std::move(text)));
  };
  for (const Site& site : m_sites) {
    value(m_regionField, site.id, r.Chance(50) ? "North" : "South");
    value(m_managerField, site.id, QByteArray("Manager of ") + kPlaces[r.Below(20)]);
    for (int32_t resource : site.resources) value(critical, resource, QByteArray::number(r.Between(1, 3)));
  }
  // One letter out of six places: A has one of them, B two and C three, so A is the rarest class.
  for (const WarehouseItem& wi : m_warehouseItems) value(abc, wi.id, QByteArray(1, "ABBCCC"[r.Below(6)]));
}

// Gives each record in m_warehouseItems a lot size, a nettable flag and a review date of its own,
// and draws for six parameters the level they come from: the item itself, its warehouse or its
// site. The value is written whichever level is drawn.
void Generator::ParameterLevels() {
  constexpr int32_t kOwn = 43, kWarehouse = 60, kSite = 40;
  auto level = [this](std::initializer_list<int32_t> levels) {
    OAField f{};
    f.type = OA_TYPE_ENUMERATED;
    f.value.asInt = levels.begin()[r.Below(int(levels.size()))];
    return f;
  };
  // The caller fills the value through a function, because the member depends on the type: a date
  // needs asInt64, the others asInt.
  auto field = [](int32_t type, auto set) {
    OAField f{};
    f.type = type;
    set(f.value);
    return f;
  };
  // Collects the values by column, so that each column is written with one call for all items. The
  // keys are pointers and are compared by address, not by text, so each name should be used from
  // one place only.
  std::map<const char*, std::vector<std::pair<int32_t, OAField>>> values;
  for (const WarehouseItem& wi : m_warehouseItems) {
    const int32_t lotSize = r.Between(1, 50) * 10;
    const bool nettable = r.Chance(80);
    const int64_t review = Day(r.Below(kHorizonDays));
    values["lotSize"].emplace_back(wi.id, field(OA_TYPE_INTEGER, [&](auto& v) { v.asInt = lotSize; }));
    values["nettable"].emplace_back(wi.id, field(OA_TYPE_BOOLEAN, [&](auto& v) { v.asInt = nettable; }));
    values["nextReviewDate"].emplace_back(wi.id, field(OA_TYPE_DATE_TIME, [&](auto& v) { v.asInt64 = review; }));
    for (const char* cls : {"safetyStockCls", "leadTimeCls", "constraintTypeCls", "lotSizeCls", "nettableCls",
                            "nextReviewDateCls"})
      values[cls].emplace_back(wi.id, level({kOwn, kWarehouse, kSite}));
  }
  for (const auto& [name, pairs] : values) w.Set("BOWarehouseItem", name, pairs);
}

// Completes the rows the other methods have made: totals, buyers, policies, parameter levels,
// sourcing and notes. It reads the orders and demands collected in m_supplyOrders and m_demands,
// so it has to run after they are made. Items without either get small invented totals.
void Generator::ItemDetails() {
  struct Totals {
    double onHand = 0, supply = 0, demand = 0, released = 0;
  };
  // Keyed by the id of the warehouse item. Orders and demands hold a position in m_warehouseItems
  // instead, which is turned into the id here.
  std::map<int32_t, Totals> own;
  for (const SupplyOrder& so : m_supplyOrders) {
    Totals& t = own[m_warehouseItems[size_t(so.warehouseItem)].id];
    t.supply += so.quantity;
    // Status 4 counts as released. Such an order is in the supply total as well, so released is a
    // part of supply and not an addition to it.
    if (so.status == 4) t.released += so.quantity;
  }
  for (const Dated& d : m_demands) own[m_warehouseItems[size_t(d.warehouseItem)].id].demand += d.quantity;
  std::map<int32_t, Totals> skus, families;
  std::vector<std::pair<int32_t, OAField>> supply, demand, released, skuOnHand, famOnHand;
  int32_t shortItem = 0;
  std::vector<std::tuple<int32_t, int32_t, int32_t>> buyers;  // item, buyer, group
  // The function reads the columns by position, v[0] for "cls" up to v[6] for "code", so a change
  // to the list means renumbering them below.
  w.ForEach("BOWarehouseItem",
            {"cls", "onHandQty", "[BOWarehouseSKUItem].SKUItemP", "[BOWarehouseItemFamily].itemFamilyP",
             "buyerPlannerP", "planningWarehouseItemGroupP", "code"},
            [&](int32_t id, const OAField* v) {
              auto found = own.find(id);
              // Without orders or demands the totals are derived from the id, which keeps them the
              // same for the same id: 17 gives a supply of 20, a demand of 20 and nothing
              // released.
              Totals t = found != own.end() ? found->second : Totals{0, double(id % 5) * 10, double(id % 3) * 10, 0};
              // On hand is taken from the row in either case, since neither source of the totals
              // supplies it.
              t.onHand = v[1].value.asDouble;
              // The first AB1001 found is made short: its demand is set to 25 above its supply.
              // The code goes on with "@" and the warehouse, hence the comparison of the start. If
              // there is none, shortItem stays 0 and the step that depends on it is skipped.
              if (!shortItem && v[0].value.asInt == 43 && QByteArray(static_cast<const char*>(v[6].value.asString)).startsWith("AB1001")) {
                shortItem = id;
                t.demand = t.supply + 25;
              }
              supply.emplace_back(id, DoubleField(t.supply));
              demand.emplace_back(id, DoubleField(t.demand));
              released.emplace_back(id, DoubleField(t.released));
              const bool family = v[0].value.asInt == 16;
              // A warehouse item family adds to its item family, any other row to its SKU item.
              // The totals are changed for the short item before this point, so the sums include
              // its shortage.
              Totals& sum = family ? families[v[3].value.asInt] : skus[v[2].value.asInt];
              sum.onHand += t.onHand;
              sum.supply += t.supply;
              sum.demand += t.demand;
              sum.released += t.released;
              // Families are left out because Family has already linked their buyer; rows without
              // a buyer have nothing to link.
              if (!family && v[4].value.asInt > 0) buyers.emplace_back(id, v[4].value.asInt, v[5].value.asInt);
            });
  w.Set("BOWarehouseItem", "totalSupplyQty", supply);
  w.Set("BOWarehouseItem", "totalDemandQty", demand);
  w.Set("BOWarehouseItem", "TotalReleasedSupplyQty", released);
  // SKU items and item families get the same four columns, so one loop body serves both, with the
  // class name beside its sums.
  for (auto [sums, cls] : {std::pair{&skus, "BOSKUItem"}, std::pair{&families, "BOItemFamily"}}) {
    std::vector<std::pair<int32_t, OAField>> on, sup, dem, rel;
    for (const auto& [item, t] : *sums) {
      // Rows without a reference were summed under 0, which is no object to write to.
      if (item <= 0) continue;
      on.emplace_back(item, DoubleField(t.onHand));
      sup.emplace_back(item, DoubleField(t.supply));
      dem.emplace_back(item, DoubleField(t.demand));
      rel.emplace_back(item, DoubleField(t.released));
    }
    w.Set(cls, "onHandQty", on);
    w.Set(cls, "totalSupplyQty", sup);
    w.Set(cls, "totalDemandQty", dem);
    w.Set(cls, "TotalReleasedSupplyQty", rel);
  }
  for (const auto& [item, buyer, group] : buyers) w.Link(item, "warehouseItemGroupPV", buyer);
  // One item is looked after by two buyers/planners.
  if (!buyers.empty() && m_buyers.size() > 1) {
    // Takes the last item in the list and adds whichever of the first two buyers it does not have
    // yet, so the second link is a different one.
    const auto& [item, buyer, group] = buyers.back();
    w.Link(item, "warehouseItemGroupPV", buyer == m_buyers[0] ? m_buyers[1] : m_buyers[0]);
  }

  // Policies: one of the short item's own, one of the first planning group.
  const int32_t ownPolicy = w.Create("BOInventoryPlanPolicy", Values().Str("code", "IPP-ITEM").Str("description", "Item's own policy"));
  const int32_t groupPolicy = w.Create("BOInventoryPlanPolicy", Values().Str("code", "IPP-GROUP").Str("description", "Group policy"));
  // Dated parameters of each kind on the item's policy, two on the group's, none on a third policy.
  {
    const int32_t weeks = w.Find("BOBucketType", {{"code", "WEEK"}});
    w.Create("BOMinQuantityInventoryPlan",
             Values().Ref("inventoryPlanPolicyP", ownPolicy).Date("effectivityDate", kHorizonStart).Dbl("minQty", 25));
    w.Create("BOSafetyStockInventoryPlan", Values()
                                               .Ref("inventoryPlanPolicyP", ownPolicy)
                                               .Date("effectivityDate", kHorizonStart + 28 * kDay)
                                               .Dbl("safetyStockMultiplier", 1.5));
    // The coverage row needs the week buckets and is left out if the lookup finds none. The item's
    // three rows start at days 0, 28 and 56, one kind after the other.
    if (weeks > 0)
      w.Create("BODemandCoverageInventoryPlan", Values()
                                                    .Ref("inventoryPlanPolicyP", ownPolicy)
                                                    .Date("effectivityDate", kHorizonStart + 56 * kDay)
                                                    .Dur("duration", 14 * kDay)
                                                    .Ref("bucketTypeP", weeks));
    w.Create("BOMinQuantityInventoryPlan",
             Values().Ref("inventoryPlanPolicyP", groupPolicy).Date("effectivityDate", kHorizonStart).Dbl("minQty", 10));
    w.Create("BOSafetyStockInventoryPlan", Values()
                                               .Ref("inventoryPlanPolicyP", groupPolicy)
                                               .Date("effectivityDate", kHorizonStart + 14 * kDay)
                                               .Dbl("safetyStockMultiplier", 2));
    w.Create("BOInventoryPlanPolicy", Values().Str("code", "IPP-EMPTY").Str("description", "Policy without parameters"));
  }
  auto enumField = [](int32_t type, int32_t value) {
    OAField f{};
    f.type = type;
    f.value.asInt = value;
    return f;
  };
  if (!m_groups.empty())
    w.Set("BOPlanningWarehouseItemGroup", "inventoryPlanPolicyP", {{m_groups[0], ReferenceField(groupPolicy)}});
  // The groups' parameters come from the site group, but the first group's own postpone tolerance.
  {
    // All groups first get 24 in every level column listed. The first group's exception has to
    // follow the loop, which would otherwise write 24 over its 110.
    std::vector<std::pair<int32_t, OAField>> siteGroup;
    for (int32_t id : m_groups) siteGroup.emplace_back(id, enumField(OA_TYPE_ENUMERATED, 24));
    for (const char* level : {"PVOPercentLimitIncreaseOTFClsType", "PVOPercentLimitIncreaseWTFClsType",
                              "PVOPercentLimitUseTargetInventoryOTFClsType", "PVOPercentLimitUseTargetInventoryWTFClsType",
                              "PVOPostponeToleranceClsType", "PVOExpediteToleranceClsType", "PVOConfirmingTimeFenceClsType",
                              "PVOFirmingTimeFenceClsType", "PVOForecastTimeFenceClsType", "PVOSourcingSelectionMethodClsType",
                              "PVOSafetyStockUseClsType", "PVORcmAllocTypeClsType", "PVOUserControlledClsType",
                              "PVODependentDemandConsumeForecastClsType", "PVOGenerateRcmClsType"})
      w.Set("BOPlanningWarehouseItemGroup", level, siteGroup);
    if (!m_groups.empty()) {
      w.Set("BOPlanningWarehouseItemGroup", "PVOPostponeTolerance", {{m_groups[0], enumField(OA_TYPE_INTEGER, 4)}});
      w.Set("BOPlanningWarehouseItemGroup", "PVOPostponeToleranceClsType", {{m_groups[0], enumField(OA_TYPE_ENUMERATED, 110)}});
    }
  }
  // The short item gets a policy and an expedite tolerance of its own, with 43, the item level, to
  // match. The later write to the same level column covers only project items, so this one stays.
  if (shortItem) {
    w.Set("BOWarehouseItem", "inventoryPlanPolicyP", {{shortItem, ReferenceField(ownPolicy)}});
    w.Set("BOWarehouseItem", "PVOExpediteTolerance", {{shortItem, enumField(OA_TYPE_INTEGER, 5)}});
    w.Set("BOWarehouseItem", "PVOExpediteToleranceClsType", {{shortItem, enumField(OA_TYPE_ENUMERATED, 43)}});
  }
  // Levels of every item's parameters: site, warehouse, group, item, and the project's for its items.
  std::vector<std::pair<int32_t, OAField>> site, warehouse, group, item, project;
  // Builds one list for each level, all over the same items. Each list then goes to a different
  // parameter, so every item shows parameters taken from several levels.
  for (const WarehouseItem& wi : m_warehouseItems) {
    site.emplace_back(wi.id, enumField(OA_TYPE_ENUMERATED, 40));
    warehouse.emplace_back(wi.id, enumField(OA_TYPE_ENUMERATED, 60));
    group.emplace_back(wi.id, enumField(OA_TYPE_ENUMERATED, 110));
    item.emplace_back(wi.id, enumField(OA_TYPE_ENUMERATED, 43));
  }
  for (int32_t id : m_projectItems) project.emplace_back(id, enumField(OA_TYPE_ENUMERATED, 115));
  w.Set("BOWarehouseItem", "PVOGenerateRcmClsType", site);
  w.Set("BOWarehouseItem", "PVOForecastTimeFenceClsType", warehouse);
  w.Set("BOWarehouseItem", "PVOPostponeToleranceClsType", group);
  w.Set("BOWarehouseItem", "PVORcmAllocTypeClsType", item);
  w.Set("BOWarehouseItem", "PVOExpediteToleranceClsType", project);
  if (!m_projectItems.empty()) {
    // The first project item is derived from the first warehouse item; 0 stands for none if there
    // are no warehouse items.
    const int32_t first = m_warehouseItems.empty() ? 0 : m_warehouseItems[0].id;
    w.Set("BOProjectWarehouseSKUItem", "derivedFromWarehouseItemP", {{m_projectItems[0], ReferenceField(first)}});
  }
  // The list is used again for the projects themselves, which is possible only because its items
  // were written above. The new ids go to the end, where the next line picks up the last two.
  w.ForEach("BOProject", {"code"}, [&](int32_t id, const OAField*) { project.emplace_back(id, enumField(OA_TYPE_ENUMERATED, 115)); });
  std::vector<std::pair<int32_t, OAField>> projects(project.end() - std::min<ptrdiff_t>(project.size(), 2), project.end());
  w.Set("BOProject", "PVOExpediteToleranceClsType", projects);
  // Same projects, other column: the level has been written, so the pairs now take the value 7 for
  // the tolerance itself.
  for (auto& p : projects) p.second = enumField(OA_TYPE_INTEGER, 7);
  w.Set("BOProject", "PVOExpediteTolerance", projects);

  // Every sourcing process is available to the item it belongs to.
  w.ForEach("BOSourcingProcess", {"warehouseItemP"}, [&](int32_t id, const OAField* v) {
    // The link runs from the item to the process, the reverse of the reference that is read.
    // Processes without an item are passed over.
    if (v[0].value.asInt > 0) w.Link(v[0].value.asInt, "availableSourcingProcessPV", id);
  });
  // The first warehouse item plans by weeks with three profiles, and has a size beside its colour.
  if (!m_warehouseItems.empty() && m_warehouseItems[0].process) {
    const WarehouseItem& first = m_warehouseItems[0];
    const int32_t weeks = w.Find("BOBucketType", {{"code", "WEEK"}});
    std::vector<int32_t> periods;
    w.ForEach("BOBucketPeriod", {"bucketTypeP"}, [&](int32_t id, const OAField* v) {
      // Keeps the first three periods of the week series in the order they are read; periods of
      // the other series are skipped.
      if (v[0].value.asInt == weeks && periods.size() < 3) periods.push_back(id);
    });
    w.Set("BOWarehouseItem", "bucketTypeP", {{first.id, ReferenceField(weeks)}});
    // Targets rise by 100 and maxima by 150: the three weeks get 100 and 150, 200 and 300, 300 and
    // 450.
    for (size_t k = 0; k < periods.size(); ++k)
      w.Create("BOSourcingProfile", Values()
                                        .Ref("bucketPeriodP", periods[k])
                                        .Dbl("targetQuantity", 100.0 * double(k + 1))
                                        .Dbl("maxQuantity", 150.0 * double(k + 1))
                                        .Ref("warehouseItemP", first.id)
                                        .Ref("sourcingProcessP", first.process));
    // The flag lives in the function itself, which is why it is mutable. It lets only the first
    // size through while the remaining setup values are still read.
    w.ForEach("BOSetupValue", {"setupClassP"}, [&, done = false](int32_t id, const OAField* v) mutable {
      if (!done && v[0].value.asInt == m_size) {
        w.Link(first.id, "setupValuePV", id);
        done = true;
      }
    });
  }
  // Class type 16 is the number that marks a family in the loop over warehouse items above, so the
  // field fits the objects it is given to.
  const int32_t note = w.Create("BOUDF", Values().Str("description", "Family note").Enum("classType", 16));
  for (int32_t family : m_familyItems)
    w.Create("BOUDFValue", Values().Ref("UDFP", note).Ref("boP", family).Str("value", "Seasonal"));
}

}  // namespace orvane::demo
