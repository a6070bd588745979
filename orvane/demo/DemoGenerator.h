#pragma once
// The generator of the demo plan: its scale, the objects its steps refer to
// and the class whose steps write them. Shared by DemoData.cpp and the files
// of its steps (masters, processes, orders, recommendations); not installed.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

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
  void Run(const std::function<void(int, const QString&)>& progress);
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

  // The master data (DemoMasterData.cpp).

  void Security();
  void Buckets();
  void Sites();
  // A site outside every site group, with three warehouses (made last, so
  // the other objects keep their ids).
  void UngroupedSite();
  // The storage and transport resources in resource groups (made last, so
  // the other objects keep their ids): "STORAGE" holds the stores of the
  // first two sites, a group of its own under it those of every further
  // site; "TRANSPORT" holds the trucks, "TRANSPORT-RAIL" under it the trains.
  void CapacityResourceGroups();
  // What the item views need besides the plan (made last, so the other
  // objects keep their ids): two projects with their warehouse SKU items,
  // codes that start alike in either letter case ("AB", "ab", "Ab"; "XAB"
  // only contains it), a family of such a code, and two sales channels.
  void ProjectsAndChannels();
  void Resources();
  // Who may do what: everyone reads; the planning group (and the order desk
  // inside it) writes, but the order desk sees no standard costs and removes
  // no sites in scenarios.
  void Privileges();
  // Daily operation costs of the first two sites; parameter overrides of the
  // first site from the site (40), site group (24) and item group (110)
  // levels; time zones of the first two sites; and a child group under the first site's group, which then holds
  // sites and a group. Made last, so that the ids of everything else stay.
  void SiteDetails();
  // "Create and delete": the operations Add and Del, with the arguments of Add.
  void OperationGroups();
  // Customers are sell-to (1), ship-to (2) or both (3); orders are sold to
  // the first and shipped to the second. Suppliers are buy-from (1) or
  // ship-from (2) or both; purchases are bought from the first and shipped
  // from the second.
  void Partners();
  void Items();
  // An item family with its warehouse item family in the site's first
  // warehouse, owned by one buyer/planner and one planning group (both also
  // among the groups it belongs to); answers the warehouse item family.
  int32_t Family(const QByteArray& code, size_t site, size_t owner);
  // A warehouse without warehouse items gets some of its site's items, sent
  // there from their home warehouse.
  void StockBareWarehouses();
  // A warehouse SKU item of the item in a site's warehouse; answers its index in m_warehouseItems.
  int WarehouseItemAt(const Item& item, int itemIndex, int site, int warehouse, double cost,
                      const QByteArray& description);
  void UserFields();
  // Planning parameters of the warehouse items and the level each value comes
  // from (a class type: the item itself, its warehouse or its site).
  void ParameterLevels();
  // The totals of the warehouse items (their supply orders and customer
  // demands; a fixed share for the others) summed into their SKU items and
  // families; one item short of supply; inventory plan policies at item and
  // group level; parameter overrides at item, group and project level;
  // available sourcing processes, sourcing profiles, setup values, buyer
  // links and user-defined fields of families.
  void ItemDetails();

  // The sourcing processes (DemoProcesses.cpp).

  // Made last, so that the ids of everything else stay. Bills of material
  // four levels deep: at each site the first half of the subassemblies made
  // in their home warehouse (in the order of the site's items) take one of
  // the second half, which take bought parts only.
  void DeeperBills();
  // An operation step of each manufacturing order around its dates, on a
  // production resource of the order's site; the small plan has its steps at
  // two sites, on two resources of each.
  void OperationSteps();
  // Changeovers between some colours; the class FINISH, whose values have a
  // default each and no transitions; and the first resource's own colour
  // durations: WHITE's default from and WHITE to RED.
  void SetupMatrices();
  // The links of purchasing processes to the warehouse items they serve,
  // their buy-from suppliers and the receiving warehouses of distribution
  // processes (made last, so the other objects keep their ids); a purchasing
  // process serving no item and one serving items of the first two sites.
  void SourcingLinks();
  void Sourcing();
  // A manufacturing process with one step: an operation on one or two of the
  // site's resources and a bill of material of parts from lower levels.
  int32_t Manufacturing(const WarehouseItem& wi, const Item& item, const Site& site, const QByteArray& at,
                        std::vector<std::pair<int32_t, OAField>>& defaultResources);
  // A kit at the first site for the reports: KIT takes FRAME 2 and SCREW 4
  // per unit, PAINT 5 per lot and OLDPART (expired); FRAME takes SCREW 3 and
  // gives OFFCUT 1 per unit (a by-product). SCREW (two parents) and PAINT are
  // bought and run short: SCREW on days 1 and 5, PAINT before the start. The
  // demo scenario gives SCREW more on hand and some customer order lines later
  // planned dates.
  void ReportBom();
  // A manufacturing process at the first site whose one step has three
  // operations and a bill of material in which each of three lines can
  // replace the one before; a step of a distribution and of a purchasing process.
  void ProcessGrids();

  // The orders and the supply plan (DemoOrders.cpp).

  // What the supply plan needs besides the orders (made last, so the other
  // objects keep their ids): the planned orders' priorities, dates, lateness
  // (none on some, early or late on the others), quantities done, supplying
  // transactions and ship-from suppliers; manufacturing orders of item
  // families, substitution orders, purchase orders of the project items,
  // by-products of manufacturing order steps and user-defined fields of the
  // purchase orders.
  void SupplyPlan();
  // Links only, made last so that the ids of everything else stay: each
  // manufacturing order under its sourcing process; customer-order demand
  // allocated to the supply orders of its warehouse item (purchase,
  // manufacturing and distribution orders); and manufacturing orders with the
  // orders that precede them (orders of other items of the site, due
  // earlier), each link written in both directions.
  void SupplyLinks();
  // What the order promising and the allocations read (made last, so the
  // other objects keep their ids): an on-hand transaction per warehouse item
  // at the last on-hand update, the dependent demand of the manufacturing
  // orders (their components when they start) and of the distribution
  // orders (at the origin when they leave), a constraint time fence, and
  // firm allocations of the customer order lines' demands, netted by date:
  // on hand first, then the supplies planned by the demand's due date, in
  // date order; what is not there stays short.
  void Allocations();
  // What the inventory projection reads apart (made last, so the other
  // objects keep their ids): order quantity increments, forecast time
  // fences and maximum levels; warehouse demand orders with their demand
  // (type 10); the demand of the substitution orders on the warehouse items
  // they substitute for (14); and the supply (9) of the warehouse orders,
  // which go in with the read-only data after the plan, so that their ids
  // follow the highest one made here.
  void InventoryProjection();
  // The warehouse orders' supply transactions: the orders take the ids after
  // the last one made, in their order.
  void WarehouseOrderTransactions();
  void Orders();

  // The recommendations and the last runs (DemoRecommendations.cpp).

  // Open recommendations of each action the classes here carry (1 new
  // supply on planned orders; 2 expedite, 3 postpone, 4 decrease, 5
  // increase, 6 cancel, 7 substitution on the others), a confirmed one of
  // each too; and the rows of the figures of the last requirements run,
  // without values until a run writes them.
  void Recommendations();
  // Skip demand (8), use target inventory (9) and skip supply (10)
  // recommendations with their transaction codes, open, confirmed and
  // rejected alike; and a rejected change of each of actions 1 to 7.
  void OtherRecommendations();
  // Each planned order's supply transaction as its transactionP; in the
  // large plan, thousands of open date and quantity changes of the orders of
  // the three kinds (Released ones among them), for runs over many rows.
  void OpenChanges();
  // The planning engine's last run beside parameter 4328 (its start): the
  // start again (4113), the integration date it used (4128) and its
  // duration in seconds (4129), as data clients may not write.
  void PlanningEngineRun();

  // The steps the other files of the demo make, called from here (DemoData.cpp).

  // What the demand grids show beyond the orders (made last, so the other
  // objects keep their ids).
  void ExpeditableLines();
  void DeliveryDates();
  void MonitorConstraints();
  void Signals();
  void Demand();
  void AlternativeItems();
  void ResourceExceptions();
  void ResourcePlanSteps();
  void ResourceSubGroups();
  void OperationCodes();
  void ProcessStepNetworks();
  void UserControlledItems();
  void AllocatedDemandOrders();
  void CustomerOrders();
  void WarehouseOrderMove();
  void AllocationSources();
  void TransactionViewerItem();
  void MasterPlanItems();
  void InventoryProfileItems();
  void DistributionNetwork();
  void ResourceReplanning();
  void MapBackgrounds();
  void CapacityProfiles();
  void CapacityResourceDetails();
  void SetupRules();
  void SecondCalendars();
  void WarehouseItemUserFields();
  void SupplyNetworkLinks();
  // The last transport resource ships in cubic metres too and has the
  // overflow without limit, as the storage resources do.
  void TransportCapacityUnits();
  void UseUpItems();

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

}  // namespace orvane::demo
