#include "orvane/demo/DemoData.h"

#include <QtCore/QBuffer>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoAllocations.h"
#include "orvane/demo/DemoAlternatives.h"
#include "orvane/demo/DemoCapacity.h"
#include "orvane/demo/DemoCapacityResources.h"
#include "orvane/demo/DemoSetupRules.h"
#include "orvane/demo/DemoCalendars.h"
#include "orvane/demo/DemoUseUp.h"
#include "orvane/demo/DemoDelivery.h"
#include "orvane/demo/DemoSupplyNetwork.h"
#include "orvane/demo/DemoExpedite.h"
#include "orvane/demo/DemoMasterPlan.h"
#include "orvane/demo/DemoInventoryProfile.h"
#include "orvane/demo/DemoTransactions.h"
#include "orvane/demo/DemoUserFields.h"
#include "orvane/demo/DemoMonitors.h"
#include "orvane/demo/DemoSignals.h"
#include "orvane/demo/DemoJobs.h"
#include "orvane/demo/DemoParameters.h"
#include "orvane/demo/DemoDemand.h"
#include "orvane/demo/DemoDemandGrids.h"
#include "orvane/demo/DemoCustomerOrders.h"
#include "orvane/demo/DemoWarehouseOrders.h"
#include "orvane/demo/DemoSelection.h"
#include "orvane/demo/DemoDistribution.h"
#include "orvane/demo/DemoMaps.h"
#include "orvane/demo/DemoProcessSteps.h"
#include "orvane/demo/DemoResourceExceptions.h"
#include "orvane/demo/DemoResourcePlan.h"
#include "orvane/demo/DemoResourceGroups.h"
#include "orvane/demo/DemoResources.h"
#include "orvane/demo/DemoWriter.h"
#include "orvane/server/Server.h"

namespace orvane::demo {
namespace {

constexpr int kHorizonDays = int((kHorizonEnd - kHorizonStart) / kDay);

struct Scale {
  int sites;
  int warehousesPerSite;
  int items;
  int resourcesPerSite;
  int customers;
  int suppliers;
  int buyers;
  int itemGroups;
  int customerOrders;
  int forecasts;
  int orders;  // demand and supply orders together
  // Warehouse items in every warehouse that has none otherwise, this many each.
  int stockedPerBareWarehouse;
};

constexpr Scale kSmall{3, 2, 60, 3, 12, 6, 3, 2, 40, 100, 400, 0};
constexpr Scale kLarge{20, 3, 10000, 20, 500, 200, 20, 10, 12000, 20000, 100000, 40};

// Invented place names for the sites.
const char* const kPlaces[] = {"Aldmere", "Brackwater", "Corrin", "Dunhollow", "Eskby",   "Farrowgate", "Glenmark",
                               "Harlow",  "Ivelton",    "Jessop", "Kilbray",   "Lindmoor", "Marrow",     "Nettlebed",
                               "Oakhurst", "Pellow",    "Quarry", "Rennick",   "Stowe",   "Tarnby"};
const char* const kMaterials[] = {"Steel", "Brass", "Alloy", "Polymer", "Oak", "Copper", "Glass", "Rubber"};
const char* const kParts[] = {"bracket", "housing", "shaft", "gear", "panel", "valve", "bearing", "frame", "cover",
                              "spring", "pump", "motor"};
const char* const kUnits[] = {"EA", "EA", "EA", "KG", "M"};

// The record ids of the users in the text the database is made from.
constexpr int32_t kAdministratorId = 1, kPlannerId = 2, kViewerId = 3, kClerkId = 4, kDispatcherId = 7;

// Objects the later steps refer to.
struct Site {
  int32_t id = 0;
  QByteArray code;
  int32_t calendar = 0;
  std::vector<int32_t> warehouses;
  std::vector<QByteArray> warehouseCodes;
  std::vector<int32_t> storage;    // per warehouse
  std::vector<int32_t> resources;  // production resources
  std::vector<int32_t> items;      // indexes into Generator::m_items
};

enum class Supply { Purchase, Manufacture, Distribution };

struct WarehouseItem {
  int32_t id = 0;
  int item = 0;  // index into Generator::m_items
  int site = 0;
  int warehouse = 0;  // index into the site's warehouses
  Supply supply = Supply::Purchase;
  int32_t process = 0;
  int32_t origin = 0;  // distribution: the warehouse item supplying it
  int32_t supplier = 0;
  int64_t leadTime = 0;
  double cost = 0;
  double price = 0;
  double onHand = 0;
};

// A supply order Orders made, for the supply plan step.
struct SupplyOrder {
  int32_t id = 0;
  int warehouseItem = 0;  // index into Generator::m_warehouseItems
  int status = 1;
  int64_t due = 0;
  double quantity = 0;
  int32_t transaction = 0;  // its supply transaction
};

struct Item {
  int32_t id = 0;
  QByteArray code;
  int level = 0;  // 0 finished goods, 1 subassemblies, 2 purchased parts
  int site = 0;
  int home = 0;   // its warehouse item in the site's first warehouse (index into m_warehouseItems)
  const char* unit = "EA";
  double onHand = 0;  // of its warehouse items together
};

class Generator {
 public:
  Generator(Writer& writer, uint64_t seed, const Scale& scale) : w(writer), r(seed), s(scale) {}

  // Each step in a transaction of its own.
  void Run(const std::function<void(int, const QString&)>& progress) {
    struct Step {
      int percent;  // of the work done before it
      const char* name;
      void (Generator::*make)();
    };
    const Step steps[] = {{0, "users and groups", &Generator::Security},
                          {2, "bucket series", &Generator::Buckets},
                          {4, "sites and calendars", &Generator::Sites},
                          {8, "resources", &Generator::Resources},
                          {12, "business partners", &Generator::Partners},
                          {14, "items", &Generator::Items},
                          {26, "sourcing processes and bills of material", &Generator::Sourcing},
                          {40, "user-defined fields", &Generator::UserFields},
                          {44, "orders", &Generator::Orders},
                          {98, "parameter levels", &Generator::ParameterLevels},
                          {99, "a site without a group", &Generator::UngroupedSite},
                          {99, "projects, channels and item codes", &Generator::ProjectsAndChannels},
                          {99, "supply plan", &Generator::SupplyPlan},
                          {99, "on hand, dependent demand and allocations", &Generator::Allocations},
                          {99, "supply allocations and order links", &Generator::SupplyLinks},
                          {99, "storage and transport resource groups", &Generator::CapacityResourceGroups},
                          {99, "setup matrices", &Generator::SetupMatrices},
                          {99, "bills of material of four levels", &Generator::DeeperBills},
                          {99, "recommendations and the last requirements run's rows", &Generator::Recommendations},
                          {99, "privileges", &Generator::Privileges},
                          {99, "sourcing process links", &Generator::SourcingLinks},
                          {99, "operation steps", &Generator::OperationSteps},
                          {99, "other and rejected recommendations", &Generator::OtherRecommendations},
                          {99, "inventory projection", &Generator::InventoryProjection},
                          {99, "report bill of material and shortages", &Generator::ReportBom},
                          {99, "distribution network", &Generator::DistributionNetwork},
                          {99, "the planning engine's last run", &Generator::PlanningEngineRun},
                          {99, "demand orders, reservations and dependent demand", &Generator::Demand},
                          {99, "orders' transactions and the large plan's open changes", &Generator::OpenChanges},
                          {99, "process steps of each kind and a replacement chain", &Generator::ProcessGrids},
                          {99, "item totals, policies, overrides and sourcing profiles", &Generator::ItemDetails},
                          {99, "customer order lines that expediting makes earlier", &Generator::ExpeditableLines},
                          {99, "demand planned by its pegged supply", &Generator::DeliveryDates},
                          {99, "resource re-planning: pegged shares, alternatives and specialized operations",
                           &Generator::ResourceReplanning},
                          {99, "map backgrounds and positions", &Generator::MapBackgrounds},
                          {99, "alternative items", &Generator::AlternativeItems},
                          {99, "unit exceptions and start values of resources", &Generator::ResourceExceptions},
                          {99, "process step networks", &Generator::ProcessStepNetworks},
                          {99, "user-controlled items", &Generator::UserControlledItems},
                          {99, "planning constraints of late supply orders", &Generator::MonitorConstraints},
                          {99, "master plan items worked out by hand", &Generator::MasterPlanItems},
                          {99, "demand orders of each supply transaction", &Generator::AllocatedDemandOrders},
                          {99, "nested production resource groups", &Generator::ResourceSubGroups},
                          {99, "codes of operations", &Generator::OperationCodes},
                          {99, "inventory profile items worked out by hand", &Generator::InventoryProfileItems},
                          {99, "storage and transport capacity profiles", &Generator::CapacityProfiles},
                          {99, "use-up and sourcing load items", &Generator::UseUpItems},
                          {99, "an item with every drawn kind of transaction", &Generator::TransactionViewerItem},
                          {99, "dates and sources of the allocations' transactions", &Generator::AllocationSources},
                          {99, "capacity resource details", &Generator::CapacityResourceDetails},
                          {99, "customer order totals", &Generator::CustomerOrders},
                          {99, "a warehouse order planned two days later than before", &Generator::WarehouseOrderMove},
                          {99, "setup classes and values in detail", &Generator::SetupRules},
                          {99, "a resource plan step on a second unit", &Generator::ResourcePlanSteps},
                          {99, "the planner's signals", &Generator::Signals},
                          {99, "second calendars and warehouse calendars", &Generator::SecondCalendars},
                          {99, "user-defined fields of the warehouse items", &Generator::WarehouseItemUserFields},
                          {99, "a late line's network through a distribution order", &Generator::SupplyNetworkLinks},
                          {99, "a transport resource with two capacity units and unlimited overflow",
                           &Generator::TransportCapacityUnits},
                          {99, "an operation group besides Read and Write", &Generator::OperationGroups},
                          {99, "operation costs, site overrides and a child site group", &Generator::SiteDetails}};
    for (const Step& step : steps) {
      if (progress) progress(step.percent, QString::fromLatin1(step.name));
      (this->*step.make)();
      w.Commit();
    }
    WarehouseOrderTransactions();
    if (progress) progress(100, QStringLiteral("done"));
  }
  // Objects of classes clients may not write, in the text data format, to be
  // added after the plan; and how many they are.
  const QByteArray& ReadOnlyData() const { return m_readOnlyData; }
  // What the demo scenario changes: (object, field, value).
  struct Change {
    int32_t id;
    const char* field;
    OAField value;
  };
  const std::vector<Change>& ScenarioChanges() const { return m_scenarioChanges; }
  const std::map<QString, long>& ReadOnlyObjects() const { return m_readOnlyObjects; }

 private:
  int64_t Day(int day) const { return kHorizonStart + day * kDay; }

  void Security() {
    const int32_t users = w.Create("SYSClass", Values().Str("name", "SYSUser").Int("clsGroup", 663));
    auto group = [&](const char* name, std::initializer_list<int32_t> members) {
      const int32_t id =
          w.Create("SYSDomainGroup", Values().Str("name", name).Int("clsGroup", 662).Ref("classP", users));
      for (int32_t member : members) w.Create("SYSDomainBelongsTo", Values().Ref("groupP", id).Ref("domainP", member));
    };
    group("Administrators", {kAdministratorId});
    group("Planning", {kPlannerId, kViewerId});
    // A verb the planner may only read, in the actual plan and in scenarios.
    const QByteArray verb = "{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}";
    w.Create("BOAccessRight", Values().Ref("userP", kPlannerId).Str("code", verb).Int("access", 2));
    w.Create("BOAccessRight", Values().Ref("userP", kPlannerId).Str("code", "S" + verb).Int("access", 2));
  }

  void Buckets() {
    auto period = [&](int32_t series, int64_t start, int64_t end) {
      w.Create("BOBucketPeriod",
               Values().Ref("bucketTypeP", series).Date("startDate", start).Date("endDate", end).Dur("duration", end - start));
    };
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
    const int32_t months = w.Create("BOCalendarBucketType", Values()
                                                                .Str("code", "MONTH")
                                                                .Str("description", "Calendar months")
                                                                .Enum("periodType", 1)
                                                                .Int("day", 1)
                                                                .Int("time", 0)
                                                                .Enum("timeZone", 0));
    // The whole months inside the horizon.
    const QDate first = QDateTime::fromSecsSinceEpoch(kHorizonStart, Qt::UTC).date().addMonths(1);
    auto monthStart = [&](int k) {
      return QDateTime(QDate(first.year(), first.month(), 1).addMonths(k), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    };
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

  void Sites() {
    const int32_t all = w.Create("BOSiteGroup", Values().Str("code", "ALL").Str("description", "Every site"));
    std::vector<int32_t> regions;
    const int regionCount = std::max(2, s.sites / 5);
    for (int g = 0; g < regionCount; ++g)
      regions.push_back(w.Create("BOSiteGroup", Values()
                                                    .Str("code", Code("REGION", g + 1, 2))
                                                    .Str("description", "Region " + QByteArray::number(g + 1))
                                                    .Ref("siteGroupParentP", all)));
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
        for (int shift = 0; shift < 2; ++shift)
          w.Create("BOPeriod", Values()
                                   .Ref("calendarP", site.calendar)
                                   .Date("startDate", Day(day) + (6 + 8 * shift) * kHour)
                                   .Date("endDate", Day(day) + (14 + 8 * shift) * kHour));
      }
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
      m_sites.push_back(std::move(site));
    }
    w.Set("BOSite", "defaultCalendarP", defaults);
  }

  // A site outside every site group, with three warehouses (made last, so
  // the other objects keep their ids).
  void UngroupedSite() {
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
    w.Create("BOUDFValue", Values().Ref("UDFP", m_managerField).Ref("boP", site).Str("value", "Manager of Unassigned"));
  }

  // The storage and transport resources in resource groups (made last, so
  // the other objects keep their ids): "STORAGE" holds the stores of the
  // first two sites, a group of its own under it those of every further
  // site; "TRANSPORT" holds the trucks, "TRANSPORT-RAIL" under it the trains.
  void CapacityResourceGroups() {
    const int32_t storage = w.Create("BOResourceGroup", Values().Str("code", "STORAGE").Str("description", "Stores"));
    std::vector<std::pair<int32_t, OAField>> storageGroups;
    for (size_t i = 0; i < m_sites.size(); ++i) {
      int32_t group = storage;
      if (i >= 2)
        group = w.Create("BOResourceGroup", Values()
                                                .Str("code", m_sites[i].code + "-STORAGE")
                                                .Ref("parentSiteP", m_sites[i].id)
                                                .Ref("resourceGroupParentP", storage));
      for (int32_t id : m_sites[i].storage) storageGroups.emplace_back(id, ReferenceField(group));
    }
    w.Set("BOStorageResource", "resourceGroupP", storageGroups);
    const int32_t trucks = w.Create("BOResourceGroup", Values().Str("code", "TRANSPORT").Str("description", "Trucks"));
    const int32_t trains = w.Create("BOResourceGroup", Values()
                                                           .Str("code", "TRANSPORT-RAIL")
                                                           .Str("description", "Trains")
                                                           .Ref("resourceGroupParentP", trucks));
    std::vector<std::pair<int32_t, OAField>> transportGroups;
    for (int32_t id : m_roadTransports) transportGroups.emplace_back(id, ReferenceField(trucks));
    for (int32_t id : m_railTransports) transportGroups.emplace_back(id, ReferenceField(trains));
    w.Set("BOTransportResource", "resourceGroupP", transportGroups);
  }

  // What the item views need besides the plan (made last, so the other
  // objects keep their ids): two projects with their warehouse SKU items,
  // codes that start alike in either letter case ("AB", "ab", "Ab"; "XAB"
  // only contains it), a family of such a code, and two sales channels.
  void ProjectsAndChannels() {
    const int32_t harbour = w.Create(
        "BOProject", Values().Str("code", "PRJ-A").Str("description", "Harbour cranes").Ref("siteP", m_sites[0].id));
    const int32_t depot = w.Create(
        "BOProject", Values().Str("code", "PRJ-B").Str("description", "Rail depot").Ref("siteP", m_sites[1].id));
    const int32_t kits = Family("AB-KITS", 0, 0);
    const int32_t plainFamily = m_familiesOfSite[0][0];  // "F0001", its code unlike "AB"
    struct Extra {
      const char* item;
      size_t site, warehouse;
      int32_t family, project;  // 0: none
      size_t buyer;             // of m_buyers
    };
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
    std::map<QByteArray, int32_t> items;
    std::vector<int32_t> made;
    std::vector<std::pair<int32_t, OAField>> defaults;
    for (size_t k = 0; k < std::size(extras); ++k) {
      const Extra& e = extras[k];
      const Site& at = m_sites[e.site];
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
      for (const char* level :
           {"safetyStockCls", "leadTimeCls", "constraintTypeCls", "lotSizeCls", "nettableCls", "nextReviewDateCls"})
        v.Enum(level, 43);
      if (e.family) v.Ref("warehouseItemFamilyP", e.family);
      if (e.project) v.Ref("projectP", e.project);
      const int32_t id = w.Create(e.project ? "BOProjectWarehouseSKUItem" : "BOWarehouseSKUItem", v);
      made.push_back(id);
      if (e.project) m_projectItems.push_back(id);
      defaults.emplace_back(id, ReferenceField(w.Create("BOPurchasingProcess", Values()
                                                                                 .Str("code", "BUY-" + QByteArray(e.item) + "@" + at.code)
                                                                                 .Str("description", "Bought")
                                                                                 .Ref("warehouseItemP", id)
                                                                                 .Ref("supplierP", m_buyFrom[0])
                                                                                 .Dur("supplyTime", 7 * kDay)
                                                                                 .Cur("cost", 12.5))));
      m_otherPurchases.emplace_back(defaults.back().second.value.asInt, id);
    }
    w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
    // Retail sells the first "AB" items, a project item and some finished
    // goods; wholesale the mixed-case item, the "AB" family and others.
    const int32_t retail = w.Create("BOChannelWarehouseItemGroup",
                                    Values().Str("code", "RETAIL").Str("description", "Shops and web store"));
    const int32_t wholesale = w.Create("BOChannelWarehouseItemGroup",
                                       Values().Str("code", "WHOLESALE").Str("description", "Distributors"));
    for (int32_t member : {made[0], made[1], made[4]}) w.Link(retail, "warehouseItemPV", member);
    for (int32_t member : {made[2], kits}) w.Link(wholesale, "warehouseItemPV", member);
    int finished = 0;
    for (const WarehouseItem& wi : m_warehouseItems)
      if (m_items[size_t(wi.item)].level == 0 && finished < 6)
        w.Link(finished++ % 2 ? wholesale : retail, "warehouseItemPV", wi.id);
  }

  // What the supply plan needs besides the orders (made last, so the other
  // objects keep their ids): the planned orders' priorities, dates, lateness
  // (none on some, early or late on the others), quantities done, supplying
  // transactions and ship-from suppliers; manufacturing orders of item
  // families, substitution orders, purchase orders of the project items,
  // by-products of manufacturing order steps and user-defined fields of the
  // purchase orders.
  void SupplyPlan() {
    auto field = [](int32_t type, int64_t value) {
      OAField f{};
      f.type = type;
      if (type == OA_TYPE_DATE_TIME) f.value.asInt64 = value;
      else f.value.asInt = int32_t(value);
      return f;
    };
    std::map<std::pair<const char*, const char*>, std::vector<std::pair<int32_t, OAField>>> values;  // (class, field)
    auto set = [&](const char* cls, const char* name, int32_t id, OAField value) {
      values[{cls, name}].emplace_back(id, value);
    };
    constexpr const char* kPlanned = "BOPlannedSupplyOrder";
    // Dates, lateness and quantities done of a planned order; of its kind's
    // released orders (counted by released) every other one is done.
    auto plan = [&](const SupplyOrder& order, int64_t leadTime, int& released) {
      const bool hasLateness = r.Chance(75);
      const int64_t lateness = r.Chance(20) ? 0 : r.Between(-2, 8) * kDay + r.Between(0, 3) * 6 * kHour;
      if (hasLateness) set(kPlanned, "lateness", order.id, field(OA_TYPE_DURATION, lateness));
      const int64_t end = order.due + (hasLateness ? lateness : 0);
      set(kPlanned, "userPriority", order.id, field(OA_TYPE_INTEGER, r.Between(1, 9)));
      set(kPlanned, "requestedDate", order.id, field(OA_TYPE_DATE_TIME, order.due));
      set(kPlanned, "targetDate", order.id, field(OA_TYPE_DATE_TIME, order.due));
      set(kPlanned, "plannedEndDate", order.id, field(OA_TYPE_DATE_TIME, end));
      set(kPlanned, "plannedStartDate", order.id, field(OA_TYPE_DATE_TIME, end - leadTime));
      if (order.transaction)
        set(kPlanned, "supplyingTransactionP", order.id, ReferenceField(order.transaction));
      const bool complete = order.status == 4 && released++ % 2 == 0;
      const double done = complete ? order.quantity : (order.status == 4 ? order.quantity / 2 : 0);
      set(kPlanned, "qtySupplied", order.id, DoubleField(done));
      set(kPlanned, "qtyInProcess", order.id, DoubleField(order.status >= 3 ? order.quantity - done : 0));
      if (order.status == 4) {
        set(kPlanned, "actualStartDate", order.id, field(OA_TYPE_DATE_TIME, order.due - leadTime));
        if (complete) set(kPlanned, "actualDate", order.id, field(OA_TYPE_DATE_TIME, end));
      }
      return std::pair{end, done};
    };
    // Each kind at least twice in each status: a status fewer of a kind's
    // orders have takes orders of its neighbour (4 of 3, 1 of 2...), due in
    // the same weeks, or else of the status most of them have.
    std::map<Supply, std::map<int, std::vector<SupplyOrder*>>> byStatus;
    for (SupplyOrder& order : m_supplyOrders)
      byStatus[m_warehouseItems[size_t(order.warehouseItem)].supply][order.status].push_back(&order);
    for (auto& [kind, orders] : byStatus)
      for (int status = 1; status <= 4; ++status)
        while (orders[status].size() < 2) {
          std::vector<SupplyOrder*>* from = &orders[status % 2 ? status + 1 : status - 1];
          for (int other = 1; other <= 4 && from->size() <= 2; ++other)
            if (orders[other].size() > from->size()) from = &orders[other];
          if (from->size() <= 2) break;
          SupplyOrder* order = from->back();
          from->pop_back();
          order->status = status;
          orders[status].push_back(order);
          set(kPlanned, "status", order->id, field(OA_TYPE_ENUMERATED, status));
          set("BOSupplyOrder", "calculatedStatus", order->id, field(OA_TYPE_ENUMERATED, status));
        }
    std::map<Supply, int> released;
    for (const SupplyOrder& order : m_supplyOrders) {
      const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
      const auto [end, done] = plan(order, wi.leadTime, released[wi.supply]);
      if (wi.supply == Supply::Purchase) {
        constexpr const char* kPurchase = "BOPurchaseOrder";
        set(kPurchase, "supplierShipFromP", order.id, ReferenceField(r.Pick(m_shipFrom)));
        set(kPurchase, "dueOrderDate", order.id, field(OA_TYPE_DATE_TIME, order.due - wi.leadTime));
        set(kPurchase, "plannedOrderDate", order.id, field(OA_TYPE_DATE_TIME, end - wi.leadTime));
        if (order.status >= 3) set(kPurchase, "plannedDeliveryDate", order.id, field(OA_TYPE_DATE_TIME, order.due));
        if (order.status == 4) set(kPurchase, "confirmedDeliveryDate", order.id, field(OA_TYPE_DATE_TIME, end));
        if (order.status == 4 && done < order.quantity)
          set(kPurchase, "changedDeliveryDate", order.id, field(OA_TYPE_DATE_TIME, end + kDay));
      } else if (wi.supply == Supply::Distribution) {
        set("BODistributionOrder", "qtyToShip", order.id, DoubleField(order.quantity - done));
      }
    }

    // Orders the order step makes none of, in each status: of the item
    // families, substitution orders and purchase orders of the project items.
    std::map<QByteArray, int> releasedOf;  // by class
    auto order = [&](const char* cls, const QByteArray& code, int32_t warehouseItem, int status, Values& v,
                     int32_t transactionType) {
      const int day = status >= 3 ? r.Below(14) : r.Between(14, kHorizonDays - 1);
      const int64_t due = Day(day) + 12 * kHour;
      const double quantity = r.Between(1, 20) * 10;
      v.Str("code", code)
          .Ref("warehouseItemP", warehouseItem)
          .Dbl("quantity", quantity)
          .Date("dueDate", due)
          .Date("dueStartDate", due - 2 * kDay)
          .Enum("status", status)
          .Enum("calculatedStatus", status)
          .Int("planningPriority", r.Between(1, 5));
      SupplyOrder made{w.Create(cls, v), -1, status, due, quantity, 0};  // not of m_warehouseItems
      made.transaction = w.Create("BOSupplyTransaction", Values()
                                                             .Ref("orderP", made.id)
                                                             .Ref("warehouseItemP", warehouseItem)
                                                             .Int("type", transactionType)
                                                             .Dbl("quantity", quantity)
                                                             .Date("dueDate", due)
                                                             .Date("plannedDate", due));
      plan(made, 2 * kDay, releasedOf[cls]);
      return made;
    };
    int familyOrders = 0;
    for (const std::vector<int32_t>& families : m_familiesOfSite)
      for (int32_t family : families) {
        Values v;
        ++familyOrders;
        order("BOManufacturingOrder", Code("MOF", familyOrders, 5), family, 2 - familyOrders % 2, v, 1);
      }
    std::vector<int> made;  // manufactured warehouse items
    for (size_t k = 0; k < m_warehouseItems.size(); ++k)
      if (m_warehouseItems[k].supply == Supply::Manufacture) made.push_back(int(k));
    for (int k = 0; k < 8 && !made.empty(); ++k) {
      const WarehouseItem& wi = m_warehouseItems[size_t(made[size_t(k * 7) % made.size()])];
      const std::vector<int>& atSite = m_sites[size_t(wi.site)].items;
      const WarehouseItem& from = m_warehouseItems[size_t(m_items[size_t(atSite[size_t(k) % atSite.size()])].home)];
      Values v;
      v.Ref("sourcingProcessP", wi.process).Ref("warehouseItemSubstitutForP", from.id);
      const SupplyOrder substitution = order("BOSubstitutionOrder", Code("SO", k + 1, 7), wi.id, k % 4 + 1, v, 13);
      m_substitutions.push_back({substitution.id, from.id, substitution.due, substitution.quantity});
    }
    for (size_t k = 0; k < m_projectItems.size(); ++k) {
      Values v;
      v.Ref("supplierBuyFromP", m_buyFrom[0]).Ref("supplierShipFromP", m_shipFrom[0]).Cur("purchasePrice", 12.5);
      order("BOPurchaseOrder", Code("POP", long(k) + 1, 5), m_projectItems[k], int(k) % 4 + 1, v, 3);
    }

    // By-products: a step of some manufacturing orders yields another item
    // of the site; one step in four yields its own item (no by-product).
    int steps = 0;
    for (const SupplyOrder& mo : m_supplyOrders) {
      const WarehouseItem& wi = m_warehouseItems[size_t(mo.warehouseItem)];
      if (wi.supply != Supply::Manufacture || steps == 16) continue;
      ++steps;
      const int32_t step = w.Create("BOSOStep", Values().Str("code", Code("ST", steps, 5)).Ref("plannedSupplyOrderP", mo.id));
      const std::vector<int>& atSite = m_sites[size_t(wi.site)].items;
      const bool byProduct = steps % 4 != 0;
      const int32_t yields =
          byProduct ? m_warehouseItems[size_t(m_items[size_t(r.Pick(atSite))].home)].id : wi.id;
      w.Create("BOSOStepSupplyTransaction", Values()
                                                .Str("code", Code("BY", steps, 5))
                                                .Bool("isByProduct", byProduct)
                                                .Ref("SOStepP", step)
                                                .Ref("orderP", mo.id)
                                                .Ref("warehouseItemP", yields)
                                                .Int("type", 1)
                                                .Dbl("quantity", r.Between(1, 10) * 2.5)
                                                .Date("dueDate", mo.due)
                                                .Date("plannedDate", mo.due + r.Between(0, 2) * kDay));
    }

    // User-defined fields of the purchase orders, with values on some.
    const int32_t note = w.Create("BOUDF", Values().Str("description", "Buyer note").Enum("classType", 29));
    const int32_t terms = w.Create("BOUDF", Values().Str("description", "Incoterm").Enum("classType", 29));
    static const char* const kTerms[] = {"EXW", "FCA", "DAP", "DDP"};
    for (const SupplyOrder& po : m_supplyOrders)
      if (m_warehouseItems[size_t(po.warehouseItem)].supply == Supply::Purchase && r.Chance(50)) {
        w.Create("BOUDFValue", Values().Ref("UDFP", terms).Ref("boP", po.id).Str("value", kTerms[r.Below(4)]));
        if (r.Chance(30))
          w.Create("BOUDFValue", Values().Ref("UDFP", note).Ref("boP", po.id).Str("value", "Call before delivery"));
      }
    for (const auto& [target, pairs] : values) w.Set(target.first, target.second, pairs);

    // Warehouse orders come from the warehouses' own system: clients may not
    // write them, so they go into the read-only data.
    for (int k = 0; k < 12; ++k) {
      const WarehouseItem& wi = m_warehouseItems[size_t(k * 5) % m_warehouseItems.size()];
      const int status = k % 4 + 1;
      const int64_t due = Day(status >= 3 ? r.Below(14) : r.Between(14, kHorizonDays - 1)) + 10 * kHour;
      const int quantity = r.Between(1, 30) * 10;
      m_warehouseOrders.push_back({0, wi.id, due, double(quantity)});
      QByteArray line = "BOWarehouseSupplyOrder code=\"" + Code("WO", k + 1, 7) +
                        "\" warehouseItemP=" + QByteArray::number(wi.id) +
                        " quantity=" + QByteArray::number(quantity) +
                        " dueDate=" + QByteArray::number(qlonglong(due)) +
                        " requestedDate=" + QByteArray::number(qlonglong(due)) +
                        " calculatedStatus=" + QByteArray::number(status) + " comment=\"Replenishment " +
                        QByteArray::number(k + 1) + "\"";
      if (k % 3) line += " lateness=" + QByteArray::number(qlonglong(r.Between(-1, 4) * kDay));
      m_readOnlyData += line + "\n";
      ++m_readOnlyObjects[QStringLiteral("BOWarehouseSupplyOrder")];
    }
  }

  // Links only, made last so that the ids of everything else stay: each
  // manufacturing order under its sourcing process; customer-order demand
  // allocated to the supply orders of its warehouse item (purchase,
  // manufacturing and distribution orders); and manufacturing orders with the
  // orders that precede them (orders of other items of the site, due
  // earlier), each link written in both directions.
  void SupplyLinks() {
    std::map<int, std::vector<const SupplyOrder*>> ofWarehouseItem;
    for (const SupplyOrder& order : m_supplyOrders) {
      ofWarehouseItem[order.warehouseItem].push_back(&order);
      const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
      if (wi.supply == Supply::Manufacture && wi.process) w.Link(wi.process, "supplyOrderPV", order.id);
    }
    // The first demand transactions, each pegged to the orders of its own
    // warehouse item and to a purchase and a distribution order of its site
    // (the parts and transfers behind it).
    std::map<std::pair<int, Supply>, std::vector<int32_t>> atSite;  // (site, kind) -> orders
    for (const SupplyOrder& order : m_supplyOrders) {
      const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
      atSite[{wi.site, wi.supply}].push_back(order.id);
    }
    int pegged = 0;
    for (const auto& [transaction, warehouseItem] : m_customerDemand) {
      if (pegged == 30) break;
      std::set<int32_t> orders;
      if (auto own = ofWarehouseItem.find(warehouseItem); own != ofWarehouseItem.end())
        for (size_t k = 0; k < own->second.size() && k < 2; ++k) orders.insert(own->second[k]->id);
      const int site = m_warehouseItems[size_t(warehouseItem)].site;
      for (Supply kind : {Supply::Purchase, Supply::Distribution})
        if (auto others = atSite.find({site, kind}); others != atSite.end() && !others->second.empty())
          orders.insert(others->second[size_t(pegged) % others->second.size()]);
      if (orders.empty()) continue;
      ++pegged;
      for (int32_t order : orders) w.Link(transaction, "supplyOrderPV", order);
    }
    int linked = 0;
    for (const SupplyOrder& order : m_supplyOrders) {
      const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
      if (wi.supply != Supply::Manufacture || linked == 10) continue;
      ++linked;
      int preceding = 0;
      for (const SupplyOrder& before : m_supplyOrders) {
        const WarehouseItem& input = m_warehouseItems[size_t(before.warehouseItem)];
        if (&before == &order || input.site != wi.site || input.item == wi.item || before.due >= order.due) continue;
        w.Link(order.id, "predSupplyOrderPV", before.id);
        w.Link(before.id, "succSupplyOrderPV", order.id);
        if (++preceding == 3) break;
      }
    }
  }

  void Resources() {
    m_colour = w.Create("BOSetupClass", Values().Str("code", "COLOUR").Str("description", "Paint colour").Dur("defaultDuration", 1800));
    m_size = w.Create("BOSetupClass", Values().Str("code", "SIZE").Str("description", "Tooling size").Dur("defaultDuration", 900));
    for (const char* value : {"WHITE", "RED", "BLUE", "BLACK"})
      m_colours.push_back(w.Create("BOSetupValue", Values()
                                                       .Str("code", value)
                                                       .Ref("setupClassP", m_colour)
                                                       .Dur("defaultDurationFrom", 600)
                                                       .Dur("defaultDurationTo", 1200)));
    for (const char* value : {"S", "M", "L"})
      w.Create("BOSetupValue", Values().Str("code", value).Ref("setupClassP", m_size).Dur("defaultDurationTo", 600));
    const int32_t road = w.Create("BOTransportMode", Values().Str("code", "ROAD").Str("description", "Truck"));
    const int32_t rail = w.Create("BOTransportMode", Values().Str("code", "RAIL").Str("description", "Train"));

    const char* const kinds[] = {"ASSEMBLY", "MACHINING", "PACKING"};
    std::vector<int32_t> tops;
    for (const char* kind : kinds)
      tops.push_back(w.Create("BOResourceGroup", Values().Str("code", kind).Str("description", "All sites")));
    for (size_t i = 0; i < m_sites.size(); ++i) {
      Site& site = m_sites[i];
      std::vector<int32_t> groups;
      for (size_t k = 0; k < std::size(kinds); ++k)
        groups.push_back(w.Create("BOResourceGroup", Values()
                                                          .Str("code", site.code + "-" + kinds[k])
                                                          .Ref("parentSiteP", site.id)
                                                          .Ref("resourceGroupParentP", tops[k])));
      for (int k = 0; k < s.resourcesPerSite; ++k) {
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
        if (constraint == 3) v.Dur("constraintTimeFence", 14 * kDay);
        const int32_t id = w.Create("BOProductionResource", v);
        site.resources.push_back(id);
        if (r.Chance(50)) w.Link(id, "setupClassApplyPV", m_colour);
        if (r.Chance(30)) w.Link(id, "setupClassApplyPV", m_size);
        if (r.Chance(50)) {  // a maintenance day
          const int day = r.Below(kHorizonDays / 7) * 7 + r.Below(5);
          w.Create("BORscExceptionPeriod", Values()
                                               .Ref("resourceP", id)
                                               .Date("startDate", Day(day) + 6 * kHour)
                                               .Date("endDate", Day(day) + 22 * kHour));
        }
      }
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
      const Site& to = m_sites[(i + 1) % m_sites.size()];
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
      if (i % 2 == 0) transport(to, from, rail, "-RAIL");
    }
  }

  // Who may do what: everyone reads; the planning group (and the order desk
  // inside it) writes, but the order desk sees no standard costs and removes
  // no sites in scenarios.
  void Privileges() {
    w.AddSecurityDomains();
    const int32_t planning = w.Find("SYSDomainGroup", {{"name", "Planning"}});
    const int32_t desk = w.Create("SYSDomainGroup", Values()
                                                       .Str("name", "Order desk")
                                                       .Int("clsGroup", 662)
                                                       .Ref("classP", w.Find("SYSClass", {{"name", "SYSUser"}})));
    for (int32_t member : {kClerkId, kDispatcherId})
      w.Create("SYSDomainBelongsTo", Values().Ref("groupP", desk).Ref("domainP", member));
    w.Create("SYSDomainBelongsTo", Values().Ref("groupP", planning).Ref("domainP", desk));
    const auto argument = [&](const char* name) { return w.Find("SYSOperArg", {{"name", name}, {"operP.name", "Get"}}); };
    const int32_t operation = argument("Operation"), user = argument("User"), cls = argument("Class"),
                  member = argument("Member"), kind = argument("Kind");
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
    const int32_t edits = privilege("Planning edits", true, 0, {{operation, group("Write")}, {user, planning}});
    privilege("No costs for planning", false, edits,
              {{operation, oper("Get")},
               {user, desk},
               {member, w.Find("SYSMember", {{"name", "standardCost"}, {"classP.name", "BOWarehouseItem"}})}});
    privilege("Order desk keeps sites in scenarios", false, 0,
              {{operation, oper("Del")},
               {user, desk},
               {cls, w.Find("SYSClass", {{"name", "BOSite"}})},
               {kind, w.Find("SYSTrnKind", {{"name", "Scenario"}})}});
  }

  // "Create and delete": the operations Add and Del, with the arguments of Add.
  // Daily operation costs of the first two sites; parameter overrides of the
  // first site from the site (40), site group (24) and item group (110)
  // levels; time zones of the first two sites; and a child group under the first site's group, which then holds
  // sites and a group. Made last, so that the ids of everything else stay.
  void SiteDetails() {
    if (m_sites.size() < 2) return;
    const double costs[][2] = {{1250, 1310.5}, {980, 0}};
    for (size_t k = 0; k < 2; ++k)
      for (int n = 0; n < 2; ++n)
        if (costs[k][n] > 0)
          w.Create("BOOperationCost",
                   Values().Date("startDate", Day(30 * n)).Ref("siteP", m_sites[k].id).Cur("dailyCost", costs[k][n]));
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
    for (const auto& o : overrides) {
      w.Set("BOSite", o.name, {{site, o.value}});
      w.Set("BOSite", (QByteArray(o.name) + "ClsType").constData(), {{site, field(OA_TYPE_ENUMERATED, o.level)}});
    }
    // Two sites in the zones besides UTC (0, which reads as no zone).
    w.Set("BOSite", "timeZone", {{site, field(OA_TYPE_ENUMERATED, 1)}, {m_sites[1].id, field(OA_TYPE_ENUMERATED, 2)}});
    w.Create("BOSiteGroup", Values()
                                .Str("code", "REGION01-EAST")
                                .Str("description", "Eastern part of region 1")
                                .Ref("siteGroupParentP", w.Find("BOSiteGroup", {{"code", "REGION01"}})));
  }

  void OperationGroups() {
    const int32_t group = w.Create("SYSDomainGroup", Values()
                                                        .Str("name", "Create and delete")
                                                        .Int("clsGroup", 660)
                                                        .Ref("classP", w.Find("SYSClass", {{"name", "SYSOper"}})));
    for (const char* operation : {"Add", "Del"})
      w.Create("SYSDomainBelongsTo",
               Values().Ref("groupP", group).Ref("domainP", w.Find("SYSOper", {{"name", operation}})));
    for (const char* argument : {"Operation", "User", "Class", "Member", "Kind"})
      w.Link(group, "operArgPV", w.Find("SYSOperArg", {{"name", argument}, {"operP.name", "Add"}}));
  }

  // Changeovers between some colours; the class FINISH, whose values have a
  // default each and no transitions; and the first resource's own colour
  // durations: WHITE's default from and WHITE to RED.
  // Made last, so that the ids of everything else stay. Bills of material
  // four levels deep: at each site the first half of the subassemblies made
  // in their home warehouse (in the order of the site's items) take one of
  // the second half, which take bought parts only.
  void DeeperBills() {
    std::map<std::ptrdiff_t, std::vector<std::pair<int32_t, double>>> deeper;  // per parent warehouse item
    for (const Site& site : m_sites) {
      std::vector<const WarehouseItem*> made;
      for (int index : site.items) {
        const Item& item = m_items[size_t(index)];
        const WarehouseItem& home = m_warehouseItems[size_t(item.home)];
        if (item.level == 1 && home.supply == Supply::Manufacture && m_stepOf.count(home.process)) made.push_back(&home);
      }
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
        m_bills[parent.process].push_back({int(&part - m_warehouseItems.data()), per});
        deeper[&parent - m_warehouseItems.data()].emplace_back(part.id, per);
      }
    }
    // The parents' orders made before take the new lines' dependent demand
    // too, at their start as the other lines'.
    for (const SupplyOrder& order : m_supplyOrders) {
      const auto lines = deeper.find(order.warehouseItem);
      if (lines == deeper.end()) continue;
      const int64_t start = order.due - m_warehouseItems[size_t(order.warehouseItem)].leadTime;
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

  // Open recommendations of each action the classes here carry (1 new
  // supply on planned orders; 2 expedite, 3 postpone, 4 decrease, 5
  // increase, 6 cancel, 7 substitution on the others), a confirmed one of
  // each too; and the rows of the figures of the last requirements run,
  // without values until a run writes them.
  void Recommendations() {
    std::vector<const SupplyOrder*> planned, others;
    for (const SupplyOrder& order : m_supplyOrders) (order.status == 1 ? planned : others).push_back(&order);
    for (int k = 0; k < 14; ++k) {
      const int action = k % 7 + 1;
      const int status = k < 7 ? 1 : 3;
      const std::vector<const SupplyOrder*>& from = action == 1 ? planned : others;
      if (from.empty()) continue;
      const SupplyOrder& order = *from[size_t(k * 7 + 3) % from.size()];
      const int32_t item = m_warehouseItems[size_t(order.warehouseItem)].id;
      const int64_t shift = (action == 2 ? -1 : 1) * r.Between(1, 5) * kDay;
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
      m_readOnlyData += "BOParameter number=" + QByteArray::number(number) + " group=3 type=" +
                        (number <= 4795 ? "1" : "3") + " code=\"" + code + "\"\n";
      ++m_readOnlyObjects[QStringLiteral("BOParameter")];
    }
  }

  // Skip demand (8), use target inventory (9) and skip supply (10)
  // recommendations with their transaction codes, open, confirmed and
  // rejected alike; and a rejected change of each of actions 1 to 7.
  void OtherRecommendations() {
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

  // Each planned order's supply transaction as its transactionP; in the
  // large plan, thousands of open date and quantity changes of the orders of
  // the three kinds (Released ones among them), for runs over many rows.
  void OpenChanges() {
    std::vector<std::pair<int32_t, OAField>> transactions;
    for (const SupplyOrder& order : m_supplyOrders)
      if (order.transaction) transactions.emplace_back(order.id, ReferenceField(order.transaction));
    w.Set("BOSupplyOrder", "transactionP", transactions);
    const bool small = s.sites == kSmall.sites && s.items == kSmall.items;
    if (small || m_supplyOrders.empty()) return;
    constexpr int kChanges = 6000;
    for (int k = 0; k < kChanges; ++k) {
      const SupplyOrder& order = m_supplyOrders[size_t(k * 13 + 5) % m_supplyOrders.size()];
      const int32_t item = m_warehouseItems[size_t(order.warehouseItem)].id;
      const int action = k % 4 + 2;  // expedite, postpone, decrease, increase
      Values v;
      v.Ref("warehouseItemP", item).Ref("supplyOrderP", order.id).Enum("action", action).Enum("status", 1);
      if (action <= 3) {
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

  // An operation step of each manufacturing order around its dates, on a
  // production resource of the order's site; the small plan has its steps at
  // two sites, on two resources of each.
  // The planning engine's last run beside parameter 4328 (its start): the
  // start again (4113), the integration date it used (4128) and its
  // duration in seconds (4129), as data clients may not write.
  void PlanningEngineRun() {
    const qlonglong start = kHorizonStart - 2 * kHour;
    const std::pair<int, QByteArray> rows[] = {{4113, "PE_LastRunStartDate"}, {4128, "PE_LastRunIntegrationDate"},
                                               {4129, "PE_LastRunDuration"}};
    const QByteArray values[] = {QByteArray::number(start), QByteArray::number(start - kHour), "1260"};
    for (size_t k = 0; k < std::size(rows); ++k) {
      m_readOnlyData += "BOParameter number=" + QByteArray::number(rows[k].first) + " group=2 type=" +
                        (k < 2 ? "1" : "3") + " code=\"" + rows[k].second + "\" value=\"" + values[k] + "\"\n";
      ++m_readOnlyObjects[QStringLiteral("BOParameter")];
    }
  }

  void OperationSteps() {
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
      if (site.resources.empty() || (small && wi.site > 1)) continue;
      ++steps;
      const size_t choices = small ? std::min<size_t>(2, site.resources.size()) : site.resources.size();
      const int32_t resource = site.resources[small ? size_t(steps) % choices : size_t(r.Below(int(choices)))];
      const int32_t assignment = w.Create("BOResourceAssignment", Values().Ref("resourceP", resource));
      int64_t end = mo.due - r.Between(0, 2) * kDay - r.Between(0, 8) * kHour;
      int64_t start = end - r.Between(4, 30) * kHour;
      if (overloaded < 0) overloaded = resource;
      if (resource == overloaded && sharing < 4) {
        if (sharing == 0) {
          const int day = int(std::max<int64_t>(0, (end - kHorizonStart) / kDay));
          sharedDay = Day(day % 7 >= 5 ? day + 7 - day % 7 : day);
        }
        start = sharedDay + (6 + sharing++) * kHour;
        end = sharedDay + 22 * kHour;
      }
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
      if (steps % 10000 == 0) w.Commit();
    }
  }

  void SetupMatrices() {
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
    w.Create("BOSetupValue", Values().Str("code", "A").Ref("setupClassP", finish).Dur("defaultDurationTo", 120));
    w.Create("BOSetupValue", Values().Str("code", "B").Ref("setupClassP", finish).Dur("defaultDurationFrom", 300));
    const int32_t classOverride = w.Create(
        "BOSetupClassOverride", Values().Ref("setupClassP", m_colour).Ref("productionResourceP", m_sites[0].resources[0]));
    const int32_t white = w.Create("BOSetupValueOverride", Values()
                                                               .Ref("setupClassOverrideP", classOverride)
                                                               .Ref("setupValueP", m_colours[0])
                                                               .Dur("defaultDurationFrom", 450));
    const int32_t red = w.Create("BOSetupValueOverride",
                                 Values().Ref("setupClassOverrideP", classOverride).Ref("setupValueP", m_colours[1]));
    w.Create("BOValueTransitionOverride", Values()
                                              .Ref("setupValueOverrideFromP", white)
                                              .Ref("setupValueOverrideToP", red)
                                              .Dur("duration", 60));
  }

  // The links of purchasing processes to the warehouse items they serve,
  // their buy-from suppliers and the receiving warehouses of distribution
  // processes (made last, so the other objects keep their ids); a purchasing
  // process serving no item and one serving items of the first two sites.
  void SourcingLinks() {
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
        receiving.emplace_back(wi.process, ReferenceField(m_sites[size_t(wi.site)].warehouses[size_t(wi.warehouse)]));
      }
    }
    for (const auto& [process, warehouseItem] : m_otherPurchases) {
      link(process, warehouseItem);
      buyFrom.emplace_back(process, ReferenceField(m_buyFrom[0]));
    }
    w.Set("BOPurchasingProcess", "supplierBuyFromP", buyFrom);
    w.Set("BODistributionProcess", "warehouseReceivingP", receiving);
    w.Create("BOPurchasingProcess", Values()
                                        .Str("code", "BUY-SPARE")
                                        .Str("description", "Bought for no item")
                                        .Ref("supplierP", m_buyFrom[0])
                                        .Ref("supplierBuyFromP", m_buyFrom[0]));
    const auto firstOfSite = [&](int site) {
      for (const WarehouseItem& wi : m_warehouseItems)
        if (wi.site == site) return wi.id;
      return int32_t(0);
    };
    const int32_t shared = w.Create("BOPurchasingProcess", Values()
                                                               .Str("code", "BUY-SHARED")
                                                               .Str("description", "Bought for two sites")
                                                               .Ref("supplierP", m_buyFrom[0])
                                                               .Ref("supplierBuyFromP", m_buyFrom[0]));
    for (int site : {0, 1})
      if (const int32_t id = firstOfSite(site)) link(shared, id);
  }

  // Customers are sell-to (1), ship-to (2) or both (3); orders are sold to
  // the first and shipped to the second. Suppliers are buy-from (1) or
  // ship-from (2) or both; purchases are bought from the first and shipped
  // from the second.
  void Partners() {
    for (int i = 0; i < s.customers; ++i) {
      const int type = i % 5 == 4 ? 2 : (i % 5 == 3 ? 1 : 3);
      const int32_t id = w.Create("BOCustomer", Values()
                                                    .Str("code", Code("C", i + 1, 4))
                                                    .Str("description", QByteArray(kPlaces[i % std::size(kPlaces)]) +
                                                                            " Trading " + QByteArray::number(i + 1))
                                                    .Enum("type", type));
      if (type != 2) m_sellTo.push_back({id, type == 3});
      if (type != 1) m_shipTo.push_back(id);
    }
    for (int i = 0; i < s.suppliers; ++i) {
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

  void Items() {
    // Item families, one site each, with a warehouse item in its first warehouse.
    const int families = std::max(2, s.items / 25);
    m_familiesOfSite.resize(m_sites.size());
    for (int f = 0; f < families; ++f) {
      const size_t site = size_t(f) % m_sites.size();
      m_familiesOfSite[site].push_back(Family(Code("F", f + 1, 4), site, size_t(f)));
    }
    const int skus = s.items - families;
    for (int i = 0; i < skus; ++i) {
      Item item;
      item.code = Code("I", i + 1, 6);
      item.level = i < skus / 5 ? 0 : (i < skus / 2 ? 1 : 2);
      item.site = r.Below(int(m_sites.size()));
      item.unit = kUnits[r.Below(int(std::size(kUnits)))];
      const QByteArray description = QByteArray(kMaterials[r.Below(8)]) + " " + kParts[r.Below(12)] + " " +
                                     QByteArray::number(r.Between(1, 99));
      Values v;
      v.Str("code", item.code).Str("description", description);
      item.id = w.Create("BOSKUItem", v);
      const double cost = item.level == 2 ? r.Between(50, 5000) / 100.0 : r.Between(2000, 50000) / 100.0;
      item.home = WarehouseItemAt(item, int(m_items.size()), item.site, 0, cost, description);
      item.onHand = m_warehouseItems.back().onHand;
      m_sites[size_t(item.site)].items.push_back(int(m_items.size()));
      m_items.push_back(item);
      // Some finished goods are also stocked elsewhere and sent there.
      if (item.level == 0 && r.Chance(30)) {
        const int site = r.Below(int(m_sites.size()));
        const int warehouse = site == item.site ? int(m_sites[size_t(site)].warehouses.size()) - 1 : 0;
        if (site != item.site || warehouse != 0) {
          const int k = WarehouseItemAt(item, int(m_items.size()) - 1, site, warehouse, cost, description);
          m_warehouseItems[size_t(k)].supply = Supply::Distribution;
          m_warehouseItems[size_t(k)].origin = m_warehouseItems[size_t(item.home)].id;
          m_warehouseItems[size_t(k)].leadTime = (site == item.site ? 2 : 4) * kDay;
          m_items.back().onHand += m_warehouseItems[size_t(k)].onHand;
        }
      }
    }
    StockBareWarehouses();
    std::vector<std::pair<int32_t, OAField>> onHand;
    for (const Item& item : m_items) onHand.emplace_back(item.id, DoubleField(item.onHand));
    w.Set("BOItem", "onHandQty", onHand);
  }

  // An item family with its warehouse item family in the site's first
  // warehouse, owned by one buyer/planner and one planning group (both also
  // among the groups it belongs to); answers the warehouse item family.
  int32_t Family(const QByteArray& code, size_t site, size_t owner) {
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
    w.Link(family, "warehouseItemGroupPV", buyer);
    w.Link(family, "warehouseItemGroupPV", group);
    m_familyItems.push_back(family);
    return family;
  }

  // A warehouse without warehouse items gets some of its site's items, sent
  // there from their home warehouse.
  void StockBareWarehouses() {
    if (s.stockedPerBareWarehouse == 0) return;
    std::set<std::pair<int, int>> stocked;  // (site, warehouse)
    for (const WarehouseItem& wi : m_warehouseItems) stocked.emplace(wi.site, wi.warehouse);
    for (int site = 0; site < int(m_sites.size()); ++site) {
      const Site& at = m_sites[size_t(site)];
      for (int warehouse = 0; warehouse < int(at.warehouses.size()); ++warehouse) {
        if (stocked.count({site, warehouse})) continue;
        const int count = std::min(s.stockedPerBareWarehouse, int(at.items.size()));
        for (int k = 0; k < count; ++k) {
          const int itemIndex = at.items[size_t(k)];
          const int32_t origin = m_warehouseItems[size_t(m_items[size_t(itemIndex)].home)].id;
          const double cost = m_warehouseItems[size_t(m_items[size_t(itemIndex)].home)].cost;
          const int made = WarehouseItemAt(m_items[size_t(itemIndex)], itemIndex, site, warehouse, cost,
                                           "Stocked from " + at.warehouseCodes[0]);
          WarehouseItem& sent = m_warehouseItems[size_t(made)];
          sent.supply = Supply::Distribution;
          sent.origin = origin;
          sent.leadTime = 2 * kDay;
          m_items[size_t(itemIndex)].onHand += sent.onHand;
        }
      }
    }
  }

  // A warehouse SKU item of the item in a site's warehouse; answers its index in m_warehouseItems.
  int WarehouseItemAt(const Item& item, int itemIndex, int site, int warehouse, double cost,
                      const QByteArray& description) {
    const Site& at = m_sites[size_t(site)];
    WarehouseItem wi;
    wi.item = itemIndex;
    wi.site = site;
    wi.warehouse = warehouse;
    wi.supply = item.level == 2 ? Supply::Purchase : Supply::Manufacture;
    wi.leadTime = (item.level == 2 ? r.Between(5, 30) : r.Between(2, 10)) * kDay;
    wi.cost = cost;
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
    if (item.level == 0 && !m_familiesOfSite[size_t(site)].empty() && warehouse == 0)
      v.Ref("warehouseItemFamilyP", r.Pick(m_familiesOfSite[size_t(site)]));
    wi.id = w.Create("BOWarehouseSKUItem", v);
    m_warehouseItems.push_back(wi);
    return int(m_warehouseItems.size()) - 1;
  }

  void Sourcing() {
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
      defaults.emplace_back(wi.id, ReferenceField(wi.process));
    }
    w.Set("BOOperation", "defaultPotentialResourceP", defaultResources);
    w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
  }

  // A manufacturing process with one step: an operation on one or two of the
  // site's resources and a bill of material of parts from lower levels.
  int32_t Manufacturing(const WarehouseItem& wi, const Item& item, const Site& site, const QByteArray& at,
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
    const int potentials = std::min<int>(int(site.resources.size()), r.Between(1, 2));
    const int first = r.Below(int(site.resources.size()));
    for (int k = 0; k < potentials; ++k) {
      const int32_t potential = w.Create(
          "BOPotentialResource", Values()
                                     .Ref("operationP", operation)
                                     .Ref("resourceP", site.resources[size_t(first + k) % site.resources.size()])
                                     .Dur("operationDuration", r.Between(1, 30) * 60)
                                     .Dbl("quantity", 1));
      if (k == 0) defaultResources.emplace_back(operation, ReferenceField(potential));
    }
    if (painted) w.Link(wi.id, "setupValuePV", r.Pick(m_colours));
    // Components: parts of a lower level made or bought at the same site, so
    // that no bill of material leads back to its own item.
    std::vector<int> lower;
    for (int index : site.items)
      if (m_items[size_t(index)].level > item.level) lower.push_back(index);
    const int components = std::min<int>(int(lower.size()), r.Between(2, 4));
    for (int k = 0, start = lower.empty() ? 0 : r.Below(int(lower.size())); k < components; ++k) {
      const Item& part = m_items[size_t(lower[size_t(start + k) % lower.size()])];
      const double per = r.Between(1, 8) / 2.0;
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

  void UserFields() {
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
    for (const WarehouseItem& wi : m_warehouseItems) value(abc, wi.id, QByteArray(1, "ABBCCC"[r.Below(6)]));
  }

  // Planning parameters of the warehouse items and the level each value comes
  // from (a class type: the item itself, its warehouse or its site).
  void ParameterLevels() {
    constexpr int32_t kOwn = 43, kWarehouse = 60, kSite = 40;
    auto level = [this](std::initializer_list<int32_t> levels) {
      OAField f{};
      f.type = OA_TYPE_ENUMERATED;
      f.value.asInt = levels.begin()[r.Below(int(levels.size()))];
      return f;
    };
    auto field = [](int32_t type, auto set) {
      OAField f{};
      f.type = type;
      set(f.value);
      return f;
    };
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

  // What the order promising and the allocations read (made last, so the
  // other objects keep their ids): an on-hand transaction per warehouse item
  // at the last on-hand update, the dependent demand of the manufacturing
  // orders (their components when they start) and of the distribution
  // orders (at the origin when they leave), a constraint time fence, and
  // firm allocations of the customer order lines' demands, netted by date:
  // on hand first, then the supplies planned by the demand's due date, in
  // date order; what is not there stays short.
  void Allocations() {
    std::vector<std::vector<Dated>> supplies(m_warehouseItems.size());
    for (size_t k = 0; k < m_warehouseItems.size(); ++k) {
      const WarehouseItem& wi = m_warehouseItems[k];
      const int32_t id = w.Create("BOSupplyTransaction", Values()
                                                             .Str("code", "OH-" + QByteArray::number(wi.id))
                                                             .Ref("warehouseItemP", wi.id)
                                                             .Int("type", 8)
                                                             .Dbl("quantity", wi.onHand)
                                                             .Date("dueDate", kHorizonStart)
                                                             .Date("plannedDate", kHorizonStart));
      supplies[k].push_back({id, int(k), kHorizonStart, wi.onHand});
    }
    std::vector<std::pair<int32_t, OAField>> fence;
    OAField twoWeeks{};
    twoWeeks.type = OA_TYPE_DURATION;
    twoWeeks.value.asInt = int32_t(14 * kDay);
    for (const WarehouseItem& wi : m_warehouseItems) fence.emplace_back(wi.id, twoWeeks);
    w.Set("BOWarehouseItem", "constraintTimeFence", fence);
    for (const SupplyOrder& order : m_supplyOrders) {
      const WarehouseItem& wi = m_warehouseItems[size_t(order.warehouseItem)];
      supplies[size_t(order.warehouseItem)].push_back({order.transaction, order.warehouseItem, order.due, order.quantity});
      const int64_t start = order.due - wi.leadTime;
      auto dependent = [&](const char* cls, int32_t type, int32_t component, double quantity) {
        w.Create(cls, Values()
                          .Ref("orderP", order.id)
                          .Ref("warehouseItemP", component)
                          .Int("type", type)
                          .Dbl("quantity", quantity)
                          .Date("dueDate", start)
                          .Date("plannedDate", start));
      };
      if (wi.supply == Supply::Manufacture)
        for (const auto& [component, per] : m_bills[wi.process])
          dependent("BOSOStepDemandTransaction", 2, m_warehouseItems[size_t(component)].id, per * order.quantity);
      else if (wi.supply == Supply::Distribution && wi.origin)
        dependent("BOSOStepDemandTransaction", 6, wi.origin, order.quantity);
    }
    std::vector<std::vector<Dated>> demands(m_warehouseItems.size());
    for (const Dated& d : m_demands) demands[size_t(d.warehouseItem)].push_back(d);
    std::map<int32_t, double> firm;  // per transaction
    auto byDate = [](const Dated& a, const Dated& b) { return std::tie(a.date, a.id) < std::tie(b.date, b.id); };
    for (size_t k = 0; k < m_warehouseItems.size(); ++k) {
      std::sort(supplies[k].begin(), supplies[k].end(), byDate);
      std::sort(demands[k].begin(), demands[k].end(), byDate);
      size_t next = 0;
      double left = supplies[k].empty() ? 0 : supplies[k][0].quantity;
      for (const Dated& d : demands[k]) {
        double wanted = d.quantity;
        while (wanted > 0 && next < supplies[k].size() && supplies[k][next].date <= d.date) {
          const double take = std::min(wanted, left);
          if (take > 0) {
            w.Create("BOAllocation", Values()
                                         .Dbl("quantity", take)
                                         .Enum("type", 2)
                                         .Enum("origin", 5)
                                         .Ref("supplyTransactionP", supplies[k][next].id)
                                         .Ref("demandTransactionP", d.id));
            firm[supplies[k][next].id] += take;
            firm[d.id] += take;
            wanted -= take;
            left -= take;
          }
          if (left <= 0 && ++next < supplies[k].size()) left = supplies[k][next].quantity;
        }
      }
    }
    std::vector<std::pair<int32_t, OAField>> allocated, notAllocated;
    auto total = [&](const Dated& t) {
      const double f = firm.count(t.id) ? firm[t.id] : 0;
      allocated.emplace_back(t.id, DoubleField(f));
      notAllocated.emplace_back(t.id, DoubleField(t.quantity - f));
    };
    for (const auto& list : supplies)
      for (const Dated& t : list) total(t);
    for (const Dated& t : m_demands) total(t);
    w.Set("BOTransaction", "totalFirmAllocatedQty", allocated);
    w.Set("BOTransaction", "qtyNotFirmlyAllocated", notAllocated);
  }

  // What the inventory projection reads apart (made last, so the other
  // objects keep their ids): order quantity increments, forecast time
  // fences and maximum levels; warehouse demand orders with their demand
  // (type 10); the demand of the substitution orders on the warehouse items
  // they substitute for (14); and the supply (9) of the warehouse orders,
  // which go in with the read-only data after the plan, so that their ids
  // follow the highest one made here.
  void InventoryProjection() {
    std::vector<std::pair<int32_t, OAField>> increments, fences, levels;
    for (const WarehouseItem& wi : m_warehouseItems) {
      static constexpr double kIncrements[] = {0, 1, 5, 10};
      increments.emplace_back(wi.id, DoubleField(kIncrements[r.Below(4)]));
      OAField fence{};
      fence.type = OA_TYPE_DURATION;
      fence.value.asInt = int32_t(r.Between(1, 4) * 7 * kDay);
      fences.emplace_back(wi.id, fence);
      levels.emplace_back(wi.id, DoubleField(std::round(wi.onHand * 2) + 100));
    }
    w.Set("BOWarehouseItem", "orderQuantityIncrement", increments);
    w.Set("BOWarehouseItem", "PVOForecastTimeFence", fences);
    w.Set("BOWarehouseItem", "maxLevel", levels);
    // The orders' own demand, and the substitution orders' dependent demand.
    auto demand = [&](int32_t order, int32_t warehouseItem, int32_t type, double quantity, int64_t due) {
      Values v;
      if (type == 10) v.Ref("demandOrderP", order);
      w.Create(type == 10 ? "BODemandOrderTransaction" : "BOSOStepDemandTransaction",
               v.Ref("orderP", order)
                   .Ref("warehouseItemP", warehouseItem)
                   .Int("type", type)
                   .Dbl("quantity", quantity)
                   .Date("dueDate", due)
                   .Date("plannedDate", due)
                   .Dbl("qtyNotFirmlyAllocated", quantity));
    };
    for (int k = 0; k < 12; ++k) {
      const WarehouseItem& wi = m_warehouseItems[size_t(k * 7 + 3) % m_warehouseItems.size()];
      const int64_t due = Day(r.Below(kHorizonDays)) + 14 * kHour;
      const double quantity = r.Between(1, 20) * 5;
      const int32_t order = w.Create("BOWarehouseDemandOrder", Values()
                                                                   .Str("code", Code("WD", k + 1, 7))
                                                                   .Ref("warehouseItemP", wi.id)
                                                                   .Dbl("quantity", quantity)
                                                                   .Date("dueDate", due));
      demand(order, wi.id, 10, quantity, due);
    }
    for (const OrderOf& s : m_substitutions) demand(s.id, s.warehouseItem, 14, s.quantity, s.due);
  }

  // What the demand grids show beyond the orders (made last, so the other
  // objects keep their ids).
  void ExpeditableLines() {
    const Site& site = m_sites[0];
    MakeExpeditableLines(w, {site.id, site.warehouses[0], site.warehouseCodes[0], m_sellTo[0].first, m_shipTo[0],
                             m_buyFrom[0], m_shipFrom[0]});
  }
  void DeliveryDates() { MakeDeliveryDates(w); }
  void MonitorConstraints() { MakeMonitorConstraints(w); }
  void Signals() { MakeDemoSignals(w, m_readOnlyData, m_readOnlyObjects); }

  void Demand() {
    DemandInput in;
    in.large = s.items > kSmall.items;
    for (const Site& site : m_sites) in.sites.push_back({site.id, site.code, site.calendar});
    for (const Item& item : m_items)
      if (item.level == 0)
        in.finished.push_back({item.id, item.code, item.unit, m_warehouseItems[size_t(item.home)].id});
    // The last site of the plan and the site outside every group.
    in.depotSites.push_back(in.sites.back());
    const QByteArray ungrouped = Code("S", s.sites + 1, 2);
    in.depotSites.push_back({w.Find("BOSite", {{"code", ungrouped.constData()}}), ungrouped, 0});
    for (const auto& [customer, shipsToItself] : m_sellTo) in.sellTo.push_back(customer);
    in.shipTo = m_shipTo;
    MakeDemand(w, r, in);
  }

  // The warehouse orders' supply transactions: the orders take the ids after
  // the last one made, in their order.
  void AlternativeItems() {
    std::vector<int32_t> ids;
    for (const Item& item : m_items) ids.push_back(item.id);
    MakeAlternativeItems(w, ids);
  }
  void ResourceExceptions() { MakeResourceExceptions(w); }
  void ResourcePlanSteps() { MakeResourcePlanSteps(w); }
  void ResourceSubGroups() { MakeResourceSubGroups(w); }
  void OperationCodes() { MakeOperationCodes(w); }
  void ProcessStepNetworks() {
    ProcessStepDemoInput in;
    in.site = m_sites[0].id;
    in.siteCode = m_sites[0].code;
    in.resources = m_sites[0].resources;
    if (m_sites.size() > 1) in.otherResources = m_sites[1].resources;
    for (const WarehouseItem& wi : m_warehouseItems)
      if (wi.site == 0 && in.items.size() < 3) in.items.push_back(wi.id);
    if (!m_groups.empty()) in.group = m_groups[0];
    MakeProcessStepNetworks(w, in);
  }
  void UserControlledItems() { MarkUserControlledItems(w); }
  void AllocatedDemandOrders() { LinkAllocatedDemandOrders(w); }
  void CustomerOrders() { CustomerOrderTotals(w); }
  void WarehouseOrderMove() { MoveFirstWarehouseOrderPlan(w); }

  void AllocationSources() { MakeAllocationSources(w); }

  void TransactionViewerItem() {
    const Site& site = m_sites[0];
    MakeTransactionViewerItem(w, site.id, site.warehouses[0], site.warehouseCodes[0], m_buyFrom[0], m_shipFrom[0]);
  }

  void MasterPlanItems() {
    const Site& site = m_sites[0];
    MakeMasterPlanItems(w, site.id, site.warehouses[0], site.warehouseCodes[0], m_buyers[0], m_buyFrom[0],
                        m_shipFrom[0]);
  }

  void InventoryProfileItems() {
    const Site& site = m_sites[0];
    MakeInventoryProfileItems(w, site.id, site.warehouses, site.warehouseCodes, m_buyFrom[0], m_shipFrom[0]);
  }

  void DistributionNetwork() {
    MakeDistributionNetwork(w.Trn(), [&](const char* className, int32_t id) { w.Made(className, id); });
  }

  void ResourceReplanning() {
    MakeResourceReplanningData(w.Trn(), [&](const char* className, int32_t id) { w.Made(className, id); });
  }
  void MapBackgrounds() { MakeMapBackgrounds(w); }
  void CapacityProfiles() { MakeCapacityProfiles(w); }
  void CapacityResourceDetails() { MakeCapacityResourceDetails(w); }
  void SetupRules() { MakeSetupRules(w); }
  void SecondCalendars() { MakeSecondCalendars(w); }
  void WarehouseItemUserFields() { MakeWarehouseItemUserFields(w); }
  void SupplyNetworkLinks() { MakeSupplyNetworkLinks(w); }
  // The last transport resource ships in cubic metres too and has the
  // overflow without limit, as the storage resources do.
  void TransportCapacityUnits() {
    int32_t transport = 0;
    w.ForEach("BOTransportResource", {"code"}, [&](int32_t id, const OAField*) { transport = id; });
    const int32_t volume = w.Find("BOCapacityUOM", {{"code", "M3"}});
    const int32_t pallet = w.Find("BOCapacityUOM", {{"code", "PALLET"}});
    const int32_t own = w.Find("BOCapacityCategory", {{"code", "OWN"}});
    const int32_t overflow = w.Find("BOCapacityCategory", {{"code", "OVERFLOW"}});
    if (transport <= 0 || volume <= 0 || pallet <= 0 || own <= 0 || overflow <= 0) return;
    const std::vector<int32_t> weeks = WeekBuckets(w);
    MakeWeeklyCapacityProfile(w, weeks, transport, volume, own, 2, 120);
    MakeWeeklyCapacityProfile(w, weeks, transport, pallet, overflow, 12, -1);
  }
  void UseUpItems() {
    const Site& site = m_sites[0];
    MakeUseUpData(w, site.id, site.warehouses[0], site.warehouseCodes[0], m_buyFrom[0], m_shipFrom[0]);
  }

  void WarehouseOrderTransactions() {
    const int32_t last = w.LastMade();
    for (size_t k = 0; k < m_warehouseOrders.size(); ++k) {
      const OrderOf& o = m_warehouseOrders[k];
      const QByteArray due = QByteArray::number(qlonglong(o.due));
      m_readOnlyData += "BOSupplyTransaction code=\"" + Code("WT", long(k) + 1, 7) + "\" orderP=" +
                        QByteArray::number(last + 1 + qlonglong(k)) + " warehouseItemP=" +
                        QByteArray::number(o.warehouseItem) + " type=9 quantity=" + QByteArray::number(o.quantity) +
                        " dueDate=" + due + " plannedDate=" + due + " qtyNotFirmlyAllocated=" +
                        QByteArray::number(o.quantity) + "\n";
      ++m_readOnlyObjects[QStringLiteral("BOSupplyTransaction")];
    }
  }

  // A kit at the first site for the reports: KIT takes FRAME 2 and SCREW 4
  // per unit, PAINT 5 per lot and OLDPART (expired); FRAME takes SCREW 3 and
  // gives OFFCUT 1 per unit (a by-product). SCREW (two parents) and PAINT are
  // bought and run short: SCREW on days 1 and 5, PAINT before the start. The
  // demo scenario gives SCREW more on hand and some customer order lines later
  // planned dates.
  void ReportBom() {
    const Site& site = m_sites[0];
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
    bom(kitStep, paint, 5, 2);
    bom(kitStep, old, 1, 1, kHorizonStart - 30 * kDay);
    bom(frameStep, screw, 3, 1);
    bom(frameStep, offcut, -1, 1);
    std::vector<std::pair<int32_t, OAField>> defaults = {{kit, ReferenceField(kitProcess)},
                                                         {frame, ReferenceField(frameProcess)},
                                                         {screw, ReferenceField(screwProcess)},
                                                         {paint, ReferenceField(paintProcess)}};
    w.Set("BOWarehouseItem", "defaultSourcingProcessP", defaults);
    auto transaction = [&](const char* cls, int32_t wi, int32_t type, double quantity, int64_t at) {
      return w.Create(cls, Values()
                               .Ref("warehouseItemP", wi)
                               .Int("type", type)
                               .Dbl("quantity", quantity)
                               .Date("dueDate", at)
                               .Date("plannedDate", at)
                               .Dbl("qtyNotFirmlyAllocated", quantity));
    };
    transaction("BOSupplyTransaction", screw, 8, 10, kHorizonStart);
    transaction("BODemandTransaction", screw, 2, 15, Day(1) + 10 * kHour);
    transaction("BODemandTransaction", screw, 2, 30, Day(5) + 10 * kHour);
    transaction("BODemandTransaction", paint, 2, 3, Day(-1) + 10 * kHour);

    OAField more{};
    more.type = OA_TYPE_DOUBLE;
    more.value.asDouble = 400;
    m_scenarioChanges.push_back({screw, "onHandQty", more});
    for (size_t k = 0; k < m_demands.size() && k < 40; k += 8) {
      OAField later{};
      later.type = OA_TYPE_DATE_TIME;
      later.value.asInt64 = m_demands[k].date + 2 * kDay;
      m_scenarioChanges.push_back({m_demands[k].id, "plannedDate", later});
    }
  }

  // A manufacturing process at the first site whose one step has three
  // operations and a bill of material in which each of three lines can
  // replace the one before; a step of a distribution and of a purchasing process.
  void ProcessGrids() {
    const Site& site = m_sites[0];
    std::vector<int32_t> parts;
    const WarehouseItem* distributed = nullptr;
    const WarehouseItem* bought = nullptr;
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
      if (!site.resources.empty()) potential.Ref("resourceP", site.resources[size_t(k) % site.resources.size()]);
      defaults.emplace_back(operation, ReferenceField(w.Create("BOPotentialResource", potential)));
    }
    w.Set("BOOperation", "defaultPotentialResourceP", defaults);
    std::vector<int32_t> lines;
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
    for (size_t k = 1; k < lines.size() && k < 3; ++k) {
      predecessors.emplace_back(lines[k], ReferenceField(lines[k - 1]));
      successors.emplace_back(lines[k - 1], ReferenceField(lines[k]));
    }
    w.Set("BOStandardBOMItem", "standardBOMItemPredP", predecessors);
    w.Set("BOStandardBOMItem", "standardBOMItemSuccP", successors);
    if (distributed)
      w.Create("BOProcessStep", Values().Str("code", "GRID-SHIP").Ref("sourcingProcessP", distributed->process));
    if (bought) w.Create("BOProcessStep", Values().Str("code", "GRID-BUY").Ref("sourcingProcessP", bought->process));
  }

  void Orders() {
    std::vector<std::vector<int>> finishedAt(m_sites.size());
    std::vector<int> finished;
    for (size_t k = 0; k < m_warehouseItems.size(); ++k)
      if (m_items[size_t(m_warehouseItems[k].item)].level == 0) {
        finishedAt[size_t(m_warehouseItems[k].site)].push_back(int(k));
        finished.push_back(int(k));
      }
    int made = 0;
    auto commitNow = [&] {
      if (++made % 20000 == 0) w.Commit();
    };
    auto demand = [&](int32_t order, const WarehouseItem& wi, double quantity, int64_t due, int32_t type) {
      const int32_t id = w.Create("BODemandOrderTransaction", Values()
                                          .Ref("demandOrderP", order)
                                          .Ref("orderP", order)
                                          .Ref("warehouseItemP", wi.id)
                                          .Int("type", type)
                                          .Dbl("quantity", quantity)
                                          .Date("dueDate", due)
                                          .Date("plannedDate", due));
      if (type != 7) m_demands.push_back({id, int(&wi - m_warehouseItems.data()), due, quantity});
      return id;
    };
    for (int k = 0; k < s.customerOrders; ++k) {
      const int site = r.Below(int(m_sites.size()));
      const std::vector<int>& choice = finishedAt[size_t(site)].empty() ? finished : finishedAt[size_t(site)];
      const QByteArray code = Code("CO", k + 1, 6);
      const auto [customer, shipsToItself] = r.Pick(m_sellTo);
      const int32_t shipTo = shipsToItself ? customer : r.Pick(m_shipTo);
      const int32_t order = w.Create("BOCustomerOrder",
                                     Values().Str("code", code).Ref("sellToCustomerP", customer).Ref("siteP", m_sites[size_t(site)].id));
      const int lines = r.Between(1, 4);
      const int day = r.Below(kHorizonDays);
      for (int line = 1; line <= lines; ++line) {
        const WarehouseItem& wi = m_warehouseItems[size_t(r.Pick(choice))];
        const int64_t due = Day(std::min(kHorizonDays - 1, day + r.Below(3))) + 16 * kHour;
        const double quantity = r.Between(1, 20) * 5;
        const int32_t id = w.Create("BOCustomerOrderLine", Values()
                                                               .Str("code", code + "-" + QByteArray::number(line))
                                                               .Ref("customerOrderP", order)
                                                               .Ref("shipToCustomerP", shipTo)
                                                               .Int("sequenceNumber", line)
                                                               .Ref("warehouseItemP", wi.id)
                                                               .Dbl("quantity", quantity)
                                                               .Date("dueDate", due)
                                                               .Date("requestedDate", due)
                                                               .Int("priority", r.Between(0, 9))
                                                               .Cur("SalesPrice", wi.price));
        m_customerDemand.push_back({demand(id, wi, quantity, due, 5), int(&wi - m_warehouseItems.data())});
        ++m_orders;
        commitNow();
      }
    }
    for (int k = 0; k < s.forecasts; ++k) {
      const WarehouseItem& wi = m_warehouseItems[size_t(finished[size_t(k) % finished.size()])];
      const int64_t due = Day(r.Below(kHorizonDays / 7) * 7) + 8 * kHour;
      const double quantity = r.Between(4, 80) * 5;
      const int32_t id = w.Create("BOForecast", Values()
                                                    .Str("code", Code("FC", k + 1, 6))
                                                    .Ref("warehouseItemP", wi.id)
                                                    .Dbl("quantity", quantity)
                                                    .Date("dueDate", due));
      demand(id, wi, quantity, due, 7);
      ++m_orders;
      commitNow();
    }
    for (int k = 0; m_orders < s.orders; ++k, ++m_orders) {
      const WarehouseItem& wi = r.Pick(m_warehouseItems);
      const int day = r.Below(kHorizonDays);
      const int64_t due = Day(day) + 12 * kHour;
      // Orders due in the first two weeks are confirmed or released already.
      const int status = day < 14 ? r.Between(3, 4) : r.Between(1, 2);
      const double quantity = r.Between(1, 40) * 10;
      Values v;
      v.Ref("warehouseItemP", wi.id)
          .Dbl("quantity", quantity)
          .Date("dueDate", due)
          .Date("dueStartDate", due - wi.leadTime)
          .Enum("status", status)
          .Enum("calculatedStatus", status)
          .Int("planningPriority", r.Between(1, 5));
      const char* cls = nullptr;
      int32_t type = 0;
      switch (wi.supply) {
        case Supply::Purchase:
          cls = "BOPurchaseOrder";
          type = 3;
          v.Str("code", Code("PO", k + 1, 7)).Ref("supplierBuyFromP", wi.supplier).Cur("purchasePrice", wi.cost);
          break;
        case Supply::Manufacture:
          cls = "BOManufacturingOrder";
          type = 1;
          v.Str("code", Code("MO", k + 1, 7)).Ref("sourcingProcessP", wi.process);
          break;
        case Supply::Distribution:
          cls = "BODistributionOrder";
          type = 4;
          v.Str("code", Code("DO", k + 1, 7))
              .Ref("warehouseItemDistributionOriginP", wi.origin)
              .Dur("transferTime", wi.leadTime);
          break;
      }
      const int32_t id = w.Create(cls, v);
      const int32_t transaction = w.Create("BOSupplyTransaction", Values()
                                                                      .Ref("orderP", id)
                                                                      .Ref("warehouseItemP", wi.id)
                                                                      .Int("type", type)
                                                                      .Dbl("quantity", quantity)
                                                                      .Date("dueDate", due)
                                                                      .Date("plannedDate", due));
      m_supplyOrders.push_back({id, int(&wi - m_warehouseItems.data()), status, due, quantity, transaction});
      commitNow();
    }
  }

  // The totals of the warehouse items (their supply orders and customer
  // demands; a fixed share for the others) summed into their SKU items and
  // families; one item short of supply; inventory plan policies at item and
  // group level; parameter overrides at item, group and project level;
  // available sourcing processes, sourcing profiles, setup values, buyer
  // links and user-defined fields of families.
  void ItemDetails() {
    struct Totals {
      double onHand = 0, supply = 0, demand = 0, released = 0;
    };
    std::map<int32_t, Totals> own;
    for (const SupplyOrder& so : m_supplyOrders) {
      Totals& t = own[m_warehouseItems[size_t(so.warehouseItem)].id];
      t.supply += so.quantity;
      if (so.status == 4) t.released += so.quantity;
    }
    for (const Dated& d : m_demands) own[m_warehouseItems[size_t(d.warehouseItem)].id].demand += d.quantity;
    std::map<int32_t, Totals> skus, families;
    std::vector<std::pair<int32_t, OAField>> supply, demand, released, skuOnHand, famOnHand;
    int32_t shortItem = 0;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> buyers;  // item, buyer, group
    w.ForEach("BOWarehouseItem",
              {"cls", "onHandQty", "[BOWarehouseSKUItem].SKUItemP", "[BOWarehouseItemFamily].itemFamilyP",
               "buyerPlannerP", "planningWarehouseItemGroupP", "code"},
              [&](int32_t id, const OAField* v) {
                auto found = own.find(id);
                Totals t = found != own.end() ? found->second : Totals{0, double(id % 5) * 10, double(id % 3) * 10, 0};
                t.onHand = v[1].value.asDouble;
                if (!shortItem && v[0].value.asInt == 43 && QByteArray(static_cast<const char*>(v[6].value.asString)).startsWith("AB1001")) {
                  shortItem = id;
                  t.demand = t.supply + 25;
                }
                supply.emplace_back(id, DoubleField(t.supply));
                demand.emplace_back(id, DoubleField(t.demand));
                released.emplace_back(id, DoubleField(t.released));
                const bool family = v[0].value.asInt == 16;
                Totals& sum = family ? families[v[3].value.asInt] : skus[v[2].value.asInt];
                sum.onHand += t.onHand;
                sum.supply += t.supply;
                sum.demand += t.demand;
                sum.released += t.released;
                if (!family && v[4].value.asInt > 0) buyers.emplace_back(id, v[4].value.asInt, v[5].value.asInt);
              });
    w.Set("BOWarehouseItem", "totalSupplyQty", supply);
    w.Set("BOWarehouseItem", "totalDemandQty", demand);
    w.Set("BOWarehouseItem", "TotalReleasedSupplyQty", released);
    for (auto [sums, cls] : {std::pair{&skus, "BOSKUItem"}, std::pair{&families, "BOItemFamily"}}) {
      std::vector<std::pair<int32_t, OAField>> on, sup, dem, rel;
      for (const auto& [item, t] : *sums) {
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
    if (shortItem) {
      w.Set("BOWarehouseItem", "inventoryPlanPolicyP", {{shortItem, ReferenceField(ownPolicy)}});
      w.Set("BOWarehouseItem", "PVOExpediteTolerance", {{shortItem, enumField(OA_TYPE_INTEGER, 5)}});
      w.Set("BOWarehouseItem", "PVOExpediteToleranceClsType", {{shortItem, enumField(OA_TYPE_ENUMERATED, 43)}});
    }
    // Levels of every item's parameters: site, warehouse, group, item, and the project's for its items.
    std::vector<std::pair<int32_t, OAField>> site, warehouse, group, item, project;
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
      const int32_t first = m_warehouseItems.empty() ? 0 : m_warehouseItems[0].id;
      w.Set("BOProjectWarehouseSKUItem", "derivedFromWarehouseItemP", {{m_projectItems[0], ReferenceField(first)}});
    }
    w.ForEach("BOProject", {"code"}, [&](int32_t id, const OAField*) { project.emplace_back(id, enumField(OA_TYPE_ENUMERATED, 115)); });
    std::vector<std::pair<int32_t, OAField>> projects(project.end() - std::min<ptrdiff_t>(project.size(), 2), project.end());
    w.Set("BOProject", "PVOExpediteToleranceClsType", projects);
    for (auto& p : projects) p.second = enumField(OA_TYPE_INTEGER, 7);
    w.Set("BOProject", "PVOExpediteTolerance", projects);

    // Every sourcing process is available to the item it belongs to.
    w.ForEach("BOSourcingProcess", {"warehouseItemP"}, [&](int32_t id, const OAField* v) {
      if (v[0].value.asInt > 0) w.Link(v[0].value.asInt, "availableSourcingProcessPV", id);
    });
    // The first warehouse item plans by weeks with three profiles, and has a size beside its colour.
    if (!m_warehouseItems.empty() && m_warehouseItems[0].process) {
      const WarehouseItem& first = m_warehouseItems[0];
      const int32_t weeks = w.Find("BOBucketType", {{"code", "WEEK"}});
      std::vector<int32_t> periods;
      w.ForEach("BOBucketPeriod", {"bucketTypeP"}, [&](int32_t id, const OAField* v) {
        if (v[0].value.asInt == weeks && periods.size() < 3) periods.push_back(id);
      });
      w.Set("BOWarehouseItem", "bucketTypeP", {{first.id, ReferenceField(weeks)}});
      for (size_t k = 0; k < periods.size(); ++k)
        w.Create("BOSourcingProfile", Values()
                                          .Ref("bucketPeriodP", periods[k])
                                          .Dbl("targetQuantity", 100.0 * double(k + 1))
                                          .Dbl("maxQuantity", 150.0 * double(k + 1))
                                          .Ref("warehouseItemP", first.id)
                                          .Ref("sourcingProcessP", first.process));
      w.ForEach("BOSetupValue", {"setupClassP"}, [&, done = false](int32_t id, const OAField* v) mutable {
        if (!done && v[0].value.asInt == m_size) {
          w.Link(first.id, "setupValuePV", id);
          done = true;
        }
      });
    }
    const int32_t note = w.Create("BOUDF", Values().Str("description", "Family note").Enum("classType", 16));
    for (int32_t family : m_familyItems)
      w.Create("BOUDFValue", Values().Ref("UDFP", note).Ref("boP", family).Str("value", "Seasonal"));
  }

  Writer& w;
  Random r;
  const Scale& s;
  std::vector<Site> m_sites;
  int32_t m_regionField = 0;   // the user-defined fields of the sites
  int32_t m_managerField = 0;
  std::vector<Item> m_items;
  std::vector<std::vector<int32_t>> m_familiesOfSite;  // warehouse item families per site
  std::vector<WarehouseItem> m_warehouseItems;
  std::vector<std::pair<int32_t, bool>> m_sellTo;  // and whether it is a ship-to customer too
  std::vector<int32_t> m_shipTo, m_buyFrom, m_shipFrom, m_buyers, m_groups, m_colours;
  std::vector<SupplyOrder> m_supplyOrders;  // the planned supply orders, as made
  // The components of each manufacturing process: warehouse item (index into
  // m_warehouseItems) and quantity per unit.
  std::map<int32_t, std::vector<std::pair<int, double>>> m_bills;
  std::map<int32_t, int32_t> m_stepOf;  // the step of each manufacturing process
  // A transaction the allocation step nets: its id, warehouse item (index), date and quantity.
  struct Dated {
    int32_t id;
    int warehouseItem;
    int64_t date;
    double quantity;
  };
  std::vector<Dated> m_demands;  // the customer order lines' demands, as made
  // The customer-order lines' demand transactions, with their warehouse items (indexes).
  std::vector<std::pair<int32_t, int>> m_customerDemand;
  std::vector<int32_t> m_projectItems;       // the project warehouse SKU items
  std::vector<int32_t> m_familyItems;        // the warehouse item families
  // An order the inventory projection step gives transactions: its id (0 for
  // the warehouse orders, added later), warehouse item id, due date, quantity.
  struct OrderOf {
    int32_t id, warehouseItem;
    int64_t due;
    double quantity;
  };
  std::vector<OrderOf> m_warehouseOrders;  // in the order of the read-only data
  std::vector<OrderOf> m_substitutions;    // the warehouse item each substitutes for
  std::vector<std::pair<int32_t, int32_t>> m_otherPurchases;  // purchasing process, warehouse item: not in m_warehouseItems
  QByteArray m_readOnlyData;
  std::vector<Change> m_scenarioChanges;
  std::map<QString, long> m_readOnlyObjects;  // by class
  int32_t m_colour = 0, m_size = 0;
  std::vector<int32_t> m_roadTransports, m_railTransports;
  int m_orders = 0;
};

// The row of parameter 4328, the start of the last planning-engine run (a
// date-time): two hours before the horizon. Its id lies below the other
// parameters', so the ids of the plan written after them stay as they were.
QByteArray LastPlanningRunParameter() {
  const QByteArray start = QByteArray::number(qlonglong(kHorizonStart - 2 * 3600));
  return "BOParameter id=9 number=4328 group=2 type=1 code=\"PE_LastRunStart\" value=\"" +
         start + "\" defaultValue=\"\"\n";
}

// What the database is made from: its users and the parameters, which
// clients may read but not write; counts gets the objects per class.
QByteArray FixedData(std::vector<std::pair<QString, long>>* counts) {
  QByteArray data;
  const auto user = [&](const char* cls, int32_t id, const char* name, const char* rest) {
    // Users are entries of the users domain.
    data += QByteArray(cls) + " id=" + QByteArray::number(id) + " name=\"" + name + "\" clsGroup=662 " + rest + "\n";
  };
  user("BOUser", kAdministratorId, kAdministrator, "isAdmin=true defaultAccess=1 data=\"Administers the system\"");
  user("BOUser", kPlannerId, kPlanner, "defaultAccess=1 data=\"Plans supply and demand\"");
  user("BOUser", kViewerId, kViewer, "defaultAccess=2 data=\"Reads the plan\"");
  user("BOUser", kClerkId, kClerk, "defaultAccess=1 data=\"Plans without the buyers and planners\"");
  user("BOUser", kDispatcherId, kDispatcher, "defaultAccess=1 data=\"Plans without the planned supply orders\"");
  // The clerk's rights: no access to the buyers/planners, in the actual plan
  // and in scenarios (ids below the parameters', so the plan's stay as they were).
  // The dispatcher's: none to the planned supply orders in the actual plan.
  for (const auto& [id, owner, code] : {std::tuple{5, kClerkId, "BOBuyerPlanner"},
                                        std::tuple{6, kClerkId, "SBOBuyerPlanner"},
                                        std::tuple{8, kDispatcherId, "BOPlannedSupplyOrder"}})
    data += "BOAccessRight id=" + QByteArray::number(id) + " userP=" + QByteArray::number(owner) + " code=\"" +
            code + "\" access=3\n";
  struct Parameter {
    int number, group, type;
    const char* code;
    QByteArray value;
  };
  const QByteArray lastUpdate = QByteArray::number(qlonglong(kHorizonStart));
  const Parameter parameters[] = {
      {4301, 1, 4, "SYS_CurrencyString", "$"},
      {4302, 1, 3, "SYS_CurrencyFormat", "0"},
      {4303, 1, 3, "SYS_NegativeCurrencyFormat", "1"},
      {4304, 1, 4, "SYS_ThousandSeparator", ","},
      {4305, 1, 4, "SYS_DecimalSeparator", "."},
      {4306, 1, 3, "SYS_CurrencyDecimals", "2"},
      {4316, 1, 3, "SYS_FirstDayOfWeek", "1"},
      {4602, 1, 1, "INT_LastOnHandUpdate", lastUpdate},
      {4102, 2, 3, "PE_ConsistentDispatching", "14400"},
      {4103, 2, 3, "PE_DueDateRespect", "86400"},
      {4104, 2, 3, "PE_SetupOptimization", "14400"},
      {4105, 2, 3, "PE_GradationWeight", "0"},
      {4106, 2, 3, "PE_SetupGroupingPeriod", "0"},
      {4111, 2, 3, "PE_InfiniteCapacity", "0"},
      {4112, 2, 3, "PE_InfiniteMaterial", "0"},
      {4114, 2, 3, "PE_ConstraintThreshold", "1800"},
      {4115, 2, 2, "PE_PriorityFactorAllocatedToCO", "1.5"},
      {4124, 2, 3, "PE_SynchronizePurchaseOrders", "0"},
      {4125, 2, 3, "PE_UseRequirementsEngine", "0"},
      {4324, 2, 3, "PE_FrozenPeriod", "2"},
      {4340, 2, 3, "PE_Option4340", "0"},
      {4341, 2, 3, "PE_Option4341", "3600"},
      {4782, 3, 3, "REQ_TopDown", "1"},
      {4783, 3, 3, "REQ_BottomUp", "0"},
      {4784, 3, 3, "REQ_AutomaticFirming", "1"},
      {4785, 3, 3, "REQ_FirmingDateType", "1"},
  };
  int id = 10;
  for (const Parameter& p : parameters)
    data += "BOParameter id=" + QByteArray::number(id++) + " number=" + QByteArray::number(p.number) +
            " group=" + QByteArray::number(p.group) + " type=" + QByteArray::number(p.type) + " code=\"" + p.code +
            "\" value=\"" + p.value + "\" defaultValue=\"" + p.value + "\"\n";
  data += LastPlanningRunParameter();
  *counts = {{QStringLiteral("BOUser"), 5}, {QStringLiteral("BOAccessRight"), 3},
             {QStringLiteral("BOParameter"), long(std::size(parameters)) + 1}};
  return data;
}

// The scenario of the actual plan, made empty: a scenario is a persistent
// read-write transaction under the root that outlives its handle.
void MakeScenario(OAHandle session, const std::vector<Generator::Change>& changes) {
  const OAHandle scenario = OAStartTransaction(OAGetRootTrn(session), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, kScenario);
  if (scenario == OA_NULL_HANDLE || OAGetStartTransactionError(scenario) != OA_OK)
    throw Failure(OA_UNDEFINED, QStringLiteral("no scenario %1").arg(QLatin1StringView(kScenario)));
  OASetDescription(scenario, "A copy of the plan to try changes in");
  int32_t status = OA_OK;
  for (const Generator::Change& c : changes) {
    const OAHandle object = OAGetObject(scenario, c.id);
    const OAFieldEx value{c.field, c.value};
    status = object == OA_NULL_HANDLE ? OA_UNDEFINED : OASetValues(object, &value, 1);
    if (object != OA_NULL_HANDLE) OAReleaseObject(object);
    if (status != OA_OK) break;
  }
  OAReleaseTransaction(scenario);
  if (status != OA_OK) throw Failure(status, QStringLiteral("cannot change the scenario %1").arg(QLatin1StringView(kScenario)));
}

// The password of each demo user, from the file.
Passwords DemoPasswords(const QString& fileName) {
  QString error;
  if (fileName.isEmpty()) throw Failure(OA_UNDEFINED, QStringLiteral("no password file is given"));
  const auto read = ReadPasswordFile(fileName, &error);
  if (!read) throw Failure(OA_UNDEFINED, error);
  for (const char* user : {kAdministrator, kPlanner, kViewer}) {
    const bool given = std::any_of(read->begin(), read->end(), [&](const auto& line) {
      return line.first.compare(QLatin1StringView(user), Qt::CaseInsensitive) == 0 && !line.second.isEmpty();
    });
    if (!given)
      throw Failure(OA_UNDEFINED,
                    QStringLiteral("%1 gives no password for %2").arg(fileName, QLatin1StringView(user)));
  }
  return *read;
}

QString PasswordOf(const Passwords& passwords, const char* user) {
  for (const auto& [name, password] : passwords)
    if (name.compare(QLatin1StringView(user), Qt::CaseInsensitive) == 0) return password;
  return {};
}

// A session of the user on the root (empty: the actual plan); none when the
// user has no password.
OAHandle DemoSession(OAHandle server, OAHandle meta, const QByteArray& database, const Passwords& passwords,
                     const char* user, const char* root = "") {
  const QByteArray password = PasswordOf(passwords, user).toUtf8();
  if (password.isEmpty()) return OA_NULL_HANDLE;
  const OAHandle session = OACreateSession(server, user, password.constData(), database.constData(), meta, root);
  if (session == OA_NULL_HANDLE)
    throw Failure(OAGetLastSessionError(), QStringLiteral("%1 cannot log on").arg(QLatin1StringView(user)));
  return session;
}

// A scenario of the session's root (made unless it has no session).
void StartDemoScenario(OAHandle session, int32_t visibility, const char* name, const char* description) {
  if (session == OA_NULL_HANDLE) return;
  const OAHandle scenario =
      OAStartTransaction(OAGetRootTrn(session), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE | visibility, name);
  if (scenario == OA_NULL_HANDLE) throw Failure(OA_UNDEFINED, QStringLiteral("no scenario %1").arg(QLatin1StringView(name)));
  OASetDescription(scenario, description);
  OAReleaseTransaction(scenario);
}

// Scenarios of several owners and visibilities, and two commits into the
// demo scenario for its log.
void MakeOtherScenarios(OAHandle server, OAHandle meta, const QByteArray& database, const Passwords& passwords,
                        const std::vector<Generator::Change>& changes) {
  std::vector<OAHandle> sessions;
  const auto keep = [&](OAHandle session) { return sessions.emplace_back(session); };
  try {
    const OAHandle planner = keep(DemoSession(server, meta, database, passwords, kPlanner));
    StartDemoScenario(planner, OA_TRN_VISIBILITY_BOTH, kPlannerScenario, "Only the planner changes it");
    const OAHandle onTrial = keep(DemoSession(server, meta, database, passwords, kPlanner, kPlannerScenario));
    StartDemoScenario(onTrial, 0, kPlannerChildScenario, "A variant of the planner's trial");
    StartDemoScenario(keep(DemoSession(server, meta, database, passwords, kClerk)), OA_TRN_VISIBILITY_EXPORT,
                      kClerkScenario, "The clerk's own");
    const OAHandle onWhatIf = keep(DemoSession(server, meta, database, passwords, kAdministrator, kScenario));
    const auto commit = [&](const char* name, const std::function<int32_t(OAHandle)>& change) {
      const OAHandle trn = OAStartTransaction(OAGetRootTrn(onWhatIf), OA_TRN_READ_WRITE, name);
      int32_t status = change(trn);
      if (status == OA_OK) status = OACommit(trn, ovapicfNormal, 0, nullptr, 0);
      OAReleaseTransaction(trn);
      if (status != OA_OK) throw Failure(status, QStringLiteral("cannot commit into %1").arg(QLatin1StringView(kScenario)));
    };
    // The scenario's first change made again, twice: the scenario stays as it was.
    for (const char* name : {"scenario change again", "scenario change once more"})
      if (!changes.empty())
        commit(name, [&](OAHandle trn) {
          const OAHandle object = OAGetObject(trn, changes.front().id);
          const OAFieldEx value{changes.front().field, changes.front().value};
          const int32_t status = object == OA_NULL_HANDLE ? OA_UNDEFINED : OASetValues(object, &value, 1);
          if (object != OA_NULL_HANDLE) OAReleaseObject(object);
          return status;
        });
  } catch (...) {
    for (OAHandle session : sessions)
      if (session) OAReleaseSession(session);
    throw;
  }
  for (OAHandle session : sessions)
    if (session) OAReleaseSession(session);
}

}  // namespace

bool ParseSize(const QString& text, Size* size) {
  if (text == u"small") *size = Size::Small;
  else if (text == u"large") *size = Size::Large;
  else return false;
  return true;
}

int32_t CreateDemoDatabase(const Options& options, Made* made, QString* error) {
  QElapsedTimer timer;
  timer.start();
  const QByteArray name = options.database.toUtf8();
  OAHandle server = OA_NULL_HANDLE, meta = OA_NULL_HANDLE, session = OA_NULL_HANDLE;
  bool created = false;
  try {
    const Passwords passwords = DemoPasswords(options.passwordFile);
    server = OAConnectServer("", "OrvaneOS20");
    const QByteArray schema = options.schema.toUtf8();
    meta = OASearchMeta(server, schema.constData(), "2_008");
    if (server == OA_NULL_HANDLE || meta == OA_NULL_HANDLE)
      throw Failure(OA_COMMUNICATION_EXCEPTION, QStringLiteral("the object server is not running"));
    Made result;
    QTemporaryFile data;
    if (!data.open() || data.write(FixedData(&result.objectsPerClass)) < 0 || !data.flush())
      throw Failure(OA_UNDEFINED, QStringLiteral("cannot write a temporary file"));
    QString reason;
    // Unfinished until every step is done: killed before, it leaves no database of the name.
    const int32_t status = EmbeddedServer::Instance().CreateDatabaseFromText(
        options.schema, QStringLiteral("2_008"), options.database, data.fileName(), passwords, &reason,
        false);
    if (status != OA_OK) throw Failure(status, reason);
    created = true;
    const QByteArray password = PasswordOf(passwords, kAdministrator).toUtf8();
    session = OACreateSession(server, kAdministrator, password.constData(), name.constData(), meta, "");
    if (session == OA_NULL_HANDLE)
      throw Failure(OAGetLastSessionError(), QStringLiteral("the administrator cannot log on"));
    const qint64 writing = timer.nsecsElapsed();
    QBuffer readOnly;
    std::vector<Generator::Change> scenarioChanges;
    {
      Writer writer(session);
      writer.SetDatabase(options.database);
      Generator generator(writer, options.seed, options.size == Size::Large ? kLarge : kSmall);
      generator.Run(options.progress);
      for (const auto& [cls, count] : writer.Counts()) {  // classes of the fixed data counted once
        auto known = std::find_if(result.objectsPerClass.begin(), result.objectsPerClass.end(),
                                  [&cls = cls](const auto& entry) { return entry.first == cls; });
        if (known == result.objectsPerClass.end()) result.objectsPerClass.emplace_back(cls, count);
        else known->second += count;
      }
      readOnly.setData(generator.ReadOnlyData());
      scenarioChanges = generator.ScenarioChanges();
      for (const auto& [cls, count] : generator.ReadOnlyObjects()) {
        auto known = std::find_if(result.objectsPerClass.begin(), result.objectsPerClass.end(),
                                  [&cls = cls](const auto& entry) { return entry.first == cls; });
        if (known == result.objectsPerClass.end()) result.objectsPerClass.emplace_back(cls, count);
        else known->second += count;
      }
    }
    {  // the administration parameters, and the demo scenario's override of one
      long count = 0;
      readOnly.buffer() += AdministrationParameters(&count);
      for (auto& [cls, objects] : result.objectsPerClass)
        if (cls == QStringLiteral("BOParameter")) objects += count;
    }
    readOnly.open(QIODevice::ReadOnly);
    if (const int32_t added = EmbeddedServer::Instance().AddText(options.database, readOnly, &reason); added != OA_OK)
      throw Failure(added, reason);
    if (Generator::Change change{0, "value", {}}; FindScenarioParameterOverride(session, &change.id, &change.value))
      scenarioChanges.push_back(change);
    MakeScenario(session, scenarioChanges);
    MakeOtherScenarios(server, meta, name, passwords, scenarioChanges);
    {  // the planner's jobs, last: the other objects keep their ids
      const OAHandle planner = DemoSession(server, meta, name, passwords, kPlanner);
      if (planner == OA_NULL_HANDLE) throw Failure(OAGetLastSessionError(), QStringLiteral("the planner cannot log on"));
      std::map<QString, long> jobs;
      try {
        MakeDemoJobs(planner, options.size == Size::Large, jobs);
      } catch (...) {
        OAReleaseSession(planner);
        throw;
      }
      OAReleaseSession(planner);
      for (const auto& [cls, count] : jobs) result.objectsPerClass.emplace_back(cls, count);
    }
    for (const auto& [cls, count] : result.objectsPerClass) result.objects += count;
    OAReleaseSession(session);
    session = OA_NULL_HANDLE;
    if (const int32_t finished = EmbeddedServer::Instance().FinishDatabase(options.database, &reason); finished != OA_OK)
      throw Failure(finished, reason);
    created = false;
    OAReleaseMeta(meta);
    OADisconnectServer(server);
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    result.writingSeconds = double(timer.nsecsElapsed() - writing) / 1e9;
    if (made) *made = std::move(result);
    return OA_OK;
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    if (session) OAReleaseSession(session);
    if (created) EmbeddedServer::Instance().DiscardDatabase(options.database);
    if (meta) OAReleaseMeta(meta);
    if (server) OADisconnectServer(server);
    const auto* failure = dynamic_cast<const Failure*>(&e);
    return failure ? failure->status : OA_UNDEFINED;
  }
}

}  // namespace orvane::demo
