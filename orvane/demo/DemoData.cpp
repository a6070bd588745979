// The maker of the demo databases and the order of its steps.
//
// - Demo data (`orvane/demo/DemoData.h`): `CreateDemoDatabase` makes the database from a small text of its users
//   and parameters (which clients may not write), then logs on as the administrator and writes the plan through the
//   client library: one read-write transaction per step (security, bucket series, sites and calendars, resources,
//   partners, items, sourcing and bills of material, user-defined fields; the orders committed every 20 000; last a
//   site outside every site group with three warehouses; the privileges after every other step: "Everyone reads",
//   "Planning edits" with its exception "No costs for planning" for the nested group "Order desk" (clerk and
//   dispatcher), and the scenario-only "Order desk keeps sites in scenarios"), references that point forwards set
//   by batches. Bills of material only take parts of a lower level (finished goods, subassemblies, bought parts)
//   made or bought at the same site. The large demo stocks every warehouse: a warehouse left without warehouse
//   items gets 40 of its site's items, sent there from their home warehouse, and the warehouses of the site outside
//   every group 40 items each without a sourcing process (the small demo has bare warehouses). After the plan the
//   demo gets one scenario, "What-If" (`kScenario`, empty, every user known in it), for the scenario documents.
//   Then (`MakeOtherScenarios`) the planner's restricted "Planner Trial" with its public child "Planner Trial B",
//   the clerk's private "Clerk Draft" (when the clerk has a password) and two commits into "What-If" (its first
//   change made again, so the scenario stays as it was) for its log.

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
#include "orvane/demo/DemoGenerator.h"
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

// Runs the steps strictly in the order of the table and commits after each. Steps rely on objects
// and members that earlier ones left, so a new step belongs after those it reads from. An
// exception from a step ends the run; the steps committed before it stay until the caller discards
// the database.
void Generator::Run(const std::function<void(int, const QString&)>& progress) {
  struct Step {
    // Reported before the step runs, so the display stays at 44 during the orders and goes to 98
    // when they are done.
    int percent;  // of the work done before it
    const char* name;
    // A pointer to a member function, called on this generator with the ->* operator.
    void (Generator::*make)();
  };
  // Some lookups fix the order: the capacity resource details and the transport capacity units
  // search for the units and categories by code, so the capacity profiles come before both. A step
  // moved forward also changes the ids of what is created after it.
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
    // A commit for each step keeps the transactions small and lets the next step start from stored
    // objects.
    w.Commit();
  }
  // Follows the last commit of the table and has no entry in it, so it reports no progress of its
  // own; the final 100 comes after it.
  WarehouseOrderTransactions();
  if (progress) progress(100, QStringLiteral("done"));
}

// Works on the first site, warehouse and partners of the plan. The lists indexed with 0 must not
// be empty, so the steps for sites and partners have to be done before; the other steps that take
// m_sites[0] or m_buyFrom[0] need the same.
void Generator::ExpeditableLines() {
  const Site& site = m_sites[0];
  MakeExpeditableLines(w, {site.id, site.warehouses[0], site.warehouseCodes[0], m_sellTo[0].first, m_shipTo[0],
                           m_buyFrom[0], m_shipFrom[0]});
}

void Generator::DeliveryDates() { MakeDeliveryDates(w); }

void Generator::MonitorConstraints() { MakeMonitorConstraints(w); }

void Generator::Signals() { MakeDemoSignals(w, m_readOnlyData, m_readOnlyObjects); }

// Copies what MakeDemand needs out of the generator's members into a DemandInput, so that code
// does not depend on the Generator class.
void Generator::Demand() {
  DemandInput in;
  // There is no flag for the size here: a plan with more items than the small one counts as large.
  in.large = s.items > kSmall.items;
  for (const Site& site : m_sites) in.sites.push_back({site.id, site.code, site.calendar});
  // Only items of level 0 are taken. The home of an item is an index into m_warehouseItems, not an
  // id, hence the step through that vector to get the id.
  for (const Item& item : m_items)
    if (item.level == 0)
      in.finished.push_back({item.id, item.code, item.unit, m_warehouseItems[size_t(item.home)].id});
  // The last site of the plan and the site outside every group.
  in.depotSites.push_back(in.sites.back());
  // This site's number is one past those of the plan: with 4 sites it is number 5. It is looked up
  // by its code, so the step that makes it has to come earlier in the table. Its calendar is
  // passed as 0.
  const QByteArray ungrouped = Code("S", s.sites + 1, 2);
  in.depotSites.push_back({w.Find("BOSite", {{"code", ungrouped.constData()}}), ungrouped, 0});
  // Only the customer's id is handed on; the flag beside it in m_sellTo is dropped.
  for (const auto& [customer, shipsToItself] : m_sellTo) in.sellTo.push_back(customer);
  in.shipTo = m_shipTo;
  MakeDemand(w, r, in);
}

// Hands on the ids in the order of m_items, which decides the items that get alternatives: the
// first three, each with its two successors.
void Generator::AlternativeItems() {
  std::vector<int32_t> ids;
  for (const Item& item : m_items) ids.push_back(item.id);
  MakeAlternativeItems(w, ids);
}

void Generator::ResourceExceptions() { MakeResourceExceptions(w); }

void Generator::ResourcePlanSteps() { MakeResourcePlanSteps(w); }

void Generator::ResourceSubGroups() { MakeResourceSubGroups(w); }

void Generator::OperationCodes() { MakeOperationCodes(w); }

// Takes its material from the first site, with the resources of the second as others. With a
// single site otherResources stays empty, and without groups the group keeps its default.
void Generator::ProcessStepNetworks() {
  ProcessStepDemoInput in;
  in.site = m_sites[0].id;
  in.siteCode = m_sites[0].code;
  in.resources = m_sites[0].resources;
  if (m_sites.size() > 1) in.otherResources = m_sites[1].resources;
  // The site of a warehouse item is an index into m_sites, so 0 means the first site. At most
  // three items are taken, fewer when the site has fewer.
  for (const WarehouseItem& wi : m_warehouseItems)
    if (wi.site == 0 && in.items.size() < 3) in.items.push_back(wi.id);
  if (!m_groups.empty()) in.group = m_groups[0];
  MakeProcessStepNetworks(w, in);
}

void Generator::UserControlledItems() { MarkUserControlledItems(w); }

void Generator::AllocatedDemandOrders() { LinkAllocatedDemandOrders(w); }

void Generator::CustomerOrders() { CustomerOrderTotals(w); }

void Generator::WarehouseOrderMove() { MoveFirstWarehouseOrderPlan(w); }

void Generator::AllocationSources() { MakeAllocationSources(w); }

void Generator::TransactionViewerItem() {
  const Site& site = m_sites[0];
  MakeTransactionViewerItem(w, site.id, site.warehouses[0], site.warehouseCodes[0], m_buyFrom[0], m_shipFrom[0]);
}

void Generator::MasterPlanItems() {
  const Site& site = m_sites[0];
  MakeMasterPlanItems(w, site.id, site.warehouses[0], site.warehouseCodes[0], m_buyers[0], m_buyFrom[0],
                      m_shipFrom[0]);
}

void Generator::InventoryProfileItems() {
  const Site& site = m_sites[0];
  MakeInventoryProfileItems(w, site.id, site.warehouses, site.warehouseCodes, m_buyFrom[0], m_shipFrom[0]);
}

// MakeDistributionNetwork works on the transaction itself rather than through the writer, so the
// callback reports the class and id of what it makes to the writer. ResourceReplanning does the
// same.
void Generator::DistributionNetwork() {
  MakeDistributionNetwork(w.Trn(), [&](const char* className, int32_t id) { w.Made(className, id); });
}

void Generator::ResourceReplanning() {
  MakeResourceReplanningData(w.Trn(), [&](const char* className, int32_t id) { w.Made(className, id); });
}

void Generator::MapBackgrounds() { MakeMapBackgrounds(w); }

void Generator::CapacityProfiles() { MakeCapacityProfiles(w); }

void Generator::CapacityResourceDetails() { MakeCapacityResourceDetails(w); }

void Generator::SetupRules() { MakeSetupRules(w); }

void Generator::SecondCalendars() { MakeSecondCalendars(w); }

void Generator::WarehouseItemUserFields() { MakeWarehouseItemUserFields(w); }

void Generator::SupplyNetworkLinks() { MakeSupplyNetworkLinks(w); }

// Adds two profiles to one transport resource on top of the pallet profiles it got from
// CapacityProfiles, which also made the units and categories searched for here.
void Generator::TransportCapacityUnits() {
  int32_t transport = 0;
  // Each call overwrites the id, so the last transport resource read is the one used; with none it
  // stays 0 and the step ends below.
  w.ForEach("BOTransportResource", {"code"}, [&](int32_t id, const OAField*) { transport = id; });
  const int32_t volume = w.Find("BOCapacityUOM", {{"code", "M3"}});
  const int32_t pallet = w.Find("BOCapacityUOM", {{"code", "PALLET"}});
  const int32_t own = w.Find("BOCapacityCategory", {{"code", "OWN"}});
  const int32_t overflow = w.Find("BOCapacityCategory", {{"code", "OVERFLOW"}});
  // Leaves the step without a change when a resource, unit or category is absent, so no profile
  // refers to an object that does not exist.
  if (transport <= 0 || volume <= 0 || pallet <= 0 || own <= 0 || overflow <= 0) return;
  const std::vector<int32_t> weeks = WeekBuckets(w);
  // 120 cubic metres a week of own capacity at cost 2.
  MakeWeeklyCapacityProfile(w, weeks, transport, volume, own, 2, 120);
  // Overflow in pallets at cost 12, dearer than the 2 and 5 of the own and rented pallets; -1 sets
  // no limit.
  MakeWeeklyCapacityProfile(w, weeks, transport, pallet, overflow, 12, -1);
}

void Generator::UseUpItems() {
  const Site& site = m_sites[0];
  MakeUseUpData(w, site.id, site.warehouses[0], site.warehouseCodes[0], m_buyFrom[0], m_shipFrom[0]);
}

namespace {

// The row of parameter 4328, the start of the last planning-engine run (a
// date-time): two hours before the horizon. Its id lies below the other
// parameters', so the ids of the plan written after them stay as they were.
QByteArray LastPlanningRunParameter() {
  const QByteArray start = QByteArray::number(qlonglong(kHorizonStart - 2 * 3600));
  // Id 9 lies between the last access right, 8, and the first parameter of the table, 10.
  return "BOParameter id=9 number=4328 group=2 type=1 code=\"PE_LastRunStart\" value=\"" +
         start + "\" defaultValue=\"\"\n";
}

// What the database is made from: its users and the parameters, which
// clients may read but not write; counts gets the objects per class.
QByteArray FixedData(std::vector<std::pair<QString, long>>* counts) {
  // Each object becomes one line: the class, then its fields as name=value, with texts in quotes.
  // The values are put in as they are, without escaping, so a name or value added here must not
  // contain a quote or a line break.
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
  // The value serves as the default value too when the row is written.
  struct Parameter {
    int number, group, type;
    const char* code;
    QByteArray value;
  };
  // The start of the horizon as a decimal number, the value of parameter 4602.
  const QByteArray lastUpdate = QByteArray::number(qlonglong(kHorizonStart));
  // The ids follow the position in this table: the first row gets 10, 4602 as the eighth gets 17
  // and the last of the 26 rows gets 35. A row inserted in the middle moves the ids of those after
  // it.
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
  // This row is not in the table, hence the + 1 in the count below. The 5 users and 3 access
  // rights there are written by hand and have to be changed together with the lines above.
  data += LastPlanningRunParameter();
  *counts = {{QStringLiteral("BOUser"), 5}, {QStringLiteral("BOAccessRight"), 3},
             {QStringLiteral("BOParameter"), long(std::size(parameters)) + 1}};
  return data;
}

// The scenario of the actual plan, made empty: a scenario is a persistent
// read-write transaction under the root that outlives its handle.
void MakeScenario(OAHandle session, const std::vector<Generator::Change>& changes) {
  // Started under the root transaction of the session. A handle alone is not taken as success: the
  // start error is asked for as well.
  const OAHandle scenario = OAStartTransaction(OAGetRootTrn(session), OA_TRN_PERSISTENT | OA_TRN_READ_WRITE, kScenario);
  if (scenario == OA_NULL_HANDLE || OAGetStartTransactionError(scenario) != OA_OK)
    throw Failure(OA_UNDEFINED, QStringLiteral("no scenario %1").arg(QLatin1StringView(kScenario)));
  OASetDescription(scenario, "A copy of the plan to try changes in");
  int32_t status = OA_OK;
  // Sets one field at a time and stops at the first failure.
  for (const Generator::Change& c : changes) {
    const OAHandle object = OAGetObject(scenario, c.id);
    const OAFieldEx value{c.field, c.value};
    // An object that cannot be found counts as a failure instead of being skipped.
    status = object == OA_NULL_HANDLE ? OA_UNDEFINED : OASetValues(object, &value, 1);
    // Released before the status is looked at, so the break below leaves no object open.
    if (object != OA_NULL_HANDLE) OAReleaseObject(object);
    if (status != OA_OK) break;
  }
  // The handle goes back before a failure is thrown, so both ways out release it; the scenario
  // itself stays.
  OAReleaseTransaction(scenario);
  if (status != OA_OK) throw Failure(status, QStringLiteral("cannot change the scenario %1").arg(QLatin1StringView(kScenario)));
}

// The password of each demo user, from the file.
Passwords DemoPasswords(const QString& fileName) {
  // Throws a Failure for an empty file name, an unreadable file or a required user without a
  // password. It is called before anything is connected or created, so such a mistake leaves
  // nothing to undo.
  QString error;
  if (fileName.isEmpty()) throw Failure(OA_UNDEFINED, QStringLiteral("no password file is given"));
  const auto read = ReadPasswordFile(fileName, &error);
  if (!read) throw Failure(OA_UNDEFINED, error);
  // Only these three are required. The clerk and the dispatcher may be left out of the file; the
  // clerk's scenario is then not made.
  for (const char* user : {kAdministrator, kPlanner, kViewer}) {
    const bool given = std::any_of(read->begin(), read->end(), [&](const auto& line) {
      // Names are compared without regard to case, as in PasswordOf, and a name with an empty
      // password does not count as given.
      return line.first.compare(QLatin1StringView(user), Qt::CaseInsensitive) == 0 && !line.second.isEmpty();
    });
    if (!given)
      throw Failure(OA_UNDEFINED,
                    QStringLiteral("%1 gives no password for %2").arg(fileName, QLatin1StringView(user)));
  }
  return *read;
}

// The first line with the name decides. A user who is not in the list gives an empty string, which
// DemoSession takes as having no password.
QString PasswordOf(const Passwords& passwords, const char* user) {
  for (const auto& [name, password] : passwords)
    if (name.compare(QLatin1StringView(user), Qt::CaseInsensitive) == 0) return password;
  return {};
}

// A session of the user on the root (empty: the actual plan); none when the
// user has no password.
OAHandle DemoSession(OAHandle server, OAHandle meta, const QByteArray& database, const Passwords& passwords,
                     const char* user, const char* root = "") {
  // Held in a local variable, since constData points into it during the log-on.
  const QByteArray password = PasswordOf(passwords, user).toUtf8();
  // A missing password is no error here: the caller gets a null handle and decides. A log-on that
  // is refused does throw.
  if (password.isEmpty()) return OA_NULL_HANDLE;
  const OAHandle session = OACreateSession(server, user, password.constData(), database.constData(), meta, root);
  if (session == OA_NULL_HANDLE)
    throw Failure(OAGetLastSessionError(), QStringLiteral("%1 cannot log on").arg(QLatin1StringView(user)));
  return session;
}

// A scenario of the session's root (made unless it has no session).
void StartDemoScenario(OAHandle session, int32_t visibility, const char* name, const char* description) {
  // This lets callers pass the result of DemoSession on unchecked: without a session there is
  // simply no scenario.
  if (session == OA_NULL_HANDLE) return;
  // The visibility flags are added to the others; 0 adds none, as for the planner's child
  // scenario.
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
  // Holds the sessions opened here, so that both the normal end and the catch can release them.
  std::vector<OAHandle> sessions;
  // Stores the handle and returns it, so a session is on the list before the next call can throw.
  // Null handles are stored too, and the release loops pass over them.
  const auto keep = [&](OAHandle session) { return sessions.emplace_back(session); };
  try {
    const OAHandle planner = keep(DemoSession(server, meta, database, passwords, kPlanner));
    StartDemoScenario(planner, OA_TRN_VISIBILITY_BOTH, kPlannerScenario, "Only the planner changes it");
    // The second session has the planner's scenario as its root, so the scenario started from it
    // becomes that one's child. The parent must therefore exist before this log-on.
    const OAHandle onTrial = keep(DemoSession(server, meta, database, passwords, kPlanner, kPlannerScenario));
    StartDemoScenario(onTrial, 0, kPlannerChildScenario, "A variant of the planner's trial");
    StartDemoScenario(keep(DemoSession(server, meta, database, passwords, kClerk)), OA_TRN_VISIBILITY_EXPORT,
                      kClerkScenario, "The clerk's own");
    // Logs on to the scenario made by MakeScenario, which has to run first.
    const OAHandle onWhatIf = keep(DemoSession(server, meta, database, passwords, kAdministrator, kScenario));
    // Runs one change in a transaction of its own under the scenario's root and commits it only
    // when the change reports OA_OK. The name given to the transaction differs between the two
    // commits.
    const auto commit = [&](const char* name, const std::function<int32_t(OAHandle)>& change) {
      const OAHandle trn = OAStartTransaction(OAGetRootTrn(onWhatIf), OA_TRN_READ_WRITE, name);
      int32_t status = change(trn);
      if (status == OA_OK) status = OACommit(trn, ovapicfNormal, 0, nullptr, 0);
      // Comes before the throw, so a failed change or commit does not keep its transaction open.
      OAReleaseTransaction(trn);
      if (status != OA_OK) throw Failure(status, QStringLiteral("cannot commit into %1").arg(QLatin1StringView(kScenario)));
    };
    // The scenario's first change made again, twice: the scenario stays as it was.
    for (const char* name : {"scenario change again", "scenario change once more"})
      if (!changes.empty())
        commit(name, [&](OAHandle trn) {
          // changes.front() is reached only when the list is not empty; without changes there are
          // no commits.
          const OAHandle object = OAGetObject(trn, changes.front().id);
          const OAFieldEx value{changes.front().field, changes.front().value};
          const int32_t status = object == OA_NULL_HANDLE ? OA_UNDEFINED : OASetValues(object, &value, 1);
          // A missing object has no handle to give back, and its status is already OA_UNDEFINED.
          if (object != OA_NULL_HANDLE) OAReleaseObject(object);
          return status;
        });
  } catch (...) {
    // Gives back the sessions opened so far, then passes the exception on to CreateDemoDatabase,
    // which turns it into a status.
    for (OAHandle session : sessions)
      if (session) OAReleaseSession(session);
    throw;
  }
  for (OAHandle session : sessions)
    if (session) OAReleaseSession(session);
}

}  // namespace

// Matches the exact lower-case words; for another text it returns false and leaves size as it was.
bool ParseSize(const QString& text, Size* size) {
  if (text == u"small") *size = Size::Small;
  else if (text == u"large") *size = Size::Large;
  else return false;
  return true;
}

// Goes through fixed stages: check the passwords, connect, create the unfinished database, write
// the plan, add the rows clients may not write, make the scenarios, then the jobs, and finish. A
// failure at a stage is thrown and ends in the catch below, which cleans up, fills error and
// returns the status. made is written only on success, and both pointers may be null.
int32_t CreateDemoDatabase(const Options& options, Made* made, QString* error) {
  QElapsedTimer timer;
  timer.start();
  const QByteArray name = options.database.toUtf8();
  // Null until opened, which tells the catch what there is to release.
  OAHandle server = OA_NULL_HANDLE, meta = OA_NULL_HANDLE, session = OA_NULL_HANDLE;
  // True from the creation of the database until it is finished; only in that span does a failure
  // discard it.
  bool created = false;
  try {
    const Passwords passwords = DemoPasswords(options.passwordFile);
    server = OAConnectServer("", "OrvaneOS20");
    const QByteArray schema = options.schema.toUtf8();
    meta = OASearchMeta(server, schema.constData(), "2_008");
    // One check serves for both calls, so a schema that is not found is reported in the same words
    // as a server that does not answer.
    if (server == OA_NULL_HANDLE || meta == OA_NULL_HANDLE)
      throw Failure(OA_COMMUNICATION_EXCEPTION, QStringLiteral("the object server is not running"));
    Made result;
    // The server reads the text by its file name, so the rows are flushed to disk first. The file
    // is removed when this object goes out of scope.
    QTemporaryFile data;
    if (!data.open() || data.write(FixedData(&result.objectsPerClass)) < 0 || !data.flush())
      throw Failure(OA_UNDEFINED, QStringLiteral("cannot write a temporary file"));
    QString reason;
    // Unfinished until every step is done: killed before, it leaves no database of the name.
    const int32_t status = EmbeddedServer::Instance().CreateDatabaseFromText(
        options.schema, QStringLiteral("2_008"), options.database, data.fileName(), passwords, &reason,
        false);
    if (status != OA_OK) throw Failure(status, reason);
    // Set only after success, so a failed creation, for instance of a name already in use, does
    // not discard a database that this call did not make.
    created = true;
    const QByteArray password = PasswordOf(passwords, kAdministrator).toUtf8();
    session = OACreateSession(server, kAdministrator, password.constData(), name.constData(), meta, "");
    if (session == OA_NULL_HANDLE)
      throw Failure(OAGetLastSessionError(), QStringLiteral("the administrator cannot log on"));
    // The time used up to here, for connecting, creating and logging on, is taken off for
    // writingSeconds below.
    const qint64 writing = timer.nsecsElapsed();
    QBuffer readOnly;
    std::vector<Generator::Change> scenarioChanges;
    {
      // The writer and the generator live only in this block, so they are gone before the session
      // is released. What is needed later goes into readOnly and scenarioChanges first.
      Writer writer(session);
      writer.SetDatabase(options.database);
      Generator generator(writer, options.seed, options.size == Size::Large ? kLarge : kSmall);
      generator.Run(options.progress);
      // FixedData has already entered the users, rights and parameters, so a class is searched for
      // and its count added: 5 users there and 2 more here would make one entry of 7.
      for (const auto& [cls, count] : writer.Counts()) {  // classes of the fixed data counted once
        auto known = std::find_if(result.objectsPerClass.begin(), result.objectsPerClass.end(),
                                  [&cls = cls](const auto& entry) { return entry.first == cls; });
        if (known == result.objectsPerClass.end()) result.objectsPerClass.emplace_back(cls, count);
        else known->second += count;
      }
      // These rows are collected as text during the run and added through the server, not through
      // the writer's transaction.
      readOnly.setData(generator.ReadOnlyData());
      scenarioChanges = generator.ScenarioChanges();
      // Added to the counts in the same way, since the writer does not count what is only text.
      for (const auto& [cls, count] : generator.ReadOnlyObjects()) {
        auto known = std::find_if(result.objectsPerClass.begin(), result.objectsPerClass.end(),
                                  [&cls = cls](const auto& entry) { return entry.first == cls; });
        if (known == result.objectsPerClass.end()) result.objectsPerClass.emplace_back(cls, count);
        else known->second += count;
      }
    }
    {  // the administration parameters, and the demo scenario's override of one
      long count = 0;
      // Appended to the byte array while the buffer is still closed; the open below then reads
      // from its beginning, the generator's rows first.
      readOnly.buffer() += AdministrationParameters(&count);
      // The entry for BOParameter exists since FixedData, so it only has to be raised.
      for (auto& [cls, objects] : result.objectsPerClass)
        if (cls == QStringLiteral("BOParameter")) objects += count;
    }
    readOnly.open(QIODevice::ReadOnly);
    // Comes after the plan is committed, so the added text may refer to its objects.
    if (const int32_t added = EmbeddedServer::Instance().AddText(options.database, readOnly, &reason); added != OA_OK)
      throw Failure(added, reason);
    // Searched for only now, since the parameter is among the rows just added. It goes to the end
    // of the list, so the generator's first change, if there is one, remains the one that
    // MakeOtherScenarios repeats. When nothing is found the list stays as it is.
    if (Generator::Change change{0, "value", {}}; FindScenarioParameterOverride(session, &change.id, &change.value))
      scenarioChanges.push_back(change);
    MakeScenario(session, scenarioChanges);
    MakeOtherScenarios(server, meta, name, passwords, scenarioChanges);
    {  // the planner's jobs, last: the other objects keep their ids
      const OAHandle planner = DemoSession(server, meta, name, passwords, kPlanner);
      // DemoSession gives a null handle for a missing password; for the jobs that is an error,
      // since they cannot be made without the planner.
      if (planner == OA_NULL_HANDLE) throw Failure(OAGetLastSessionError(), QStringLiteral("the planner cannot log on"));
      std::map<QString, long> jobs;
      try {
        MakeDemoJobs(planner, options.size == Size::Large, jobs);
      } catch (...) {
        // The outer catch knows only the administrator's session, so this one has to be released
        // here before the exception goes on.
        OAReleaseSession(planner);
        throw;
      }
      OAReleaseSession(planner);
      for (const auto& [cls, count] : jobs) result.objectsPerClass.emplace_back(cls, count);
    }
    // The total is formed last, when the counts of the plan, the added rows and the jobs are all
    // in the list.
    for (const auto& [cls, count] : result.objectsPerClass) result.objects += count;
    OAReleaseSession(session);
    // Cleared so that a failure while finishing does not make the catch release the session a
    // second time.
    session = OA_NULL_HANDLE;
    // Until this succeeds the database counts as unfinished, and a failure here still discards it.
    if (const int32_t finished = EmbeddedServer::Instance().FinishDatabase(options.database, &reason); finished != OA_OK)
      throw Failure(finished, reason);
    // The database is complete from here on, and the catch must no longer discard it.
    created = false;
    OAReleaseMeta(meta);
    OADisconnectServer(server);
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    // With 3 seconds gone before the writing and 63 in all, this gives 60; it includes the
    // scenarios and the jobs as well as the plan.
    result.writingSeconds = double(timer.nsecsElapsed() - writing) / 1e9;
    if (made) *made = std::move(result);
    return OA_OK;
  } catch (const std::exception& e) {
    // Takes exceptions derived from std::exception, those of the libraries as well as Failure. The
    // session is released before its database is discarded, and the server is disconnected last,
    // since the other calls still need it.
    if (error) *error = QString::fromUtf8(e.what());
    if (session) OAReleaseSession(session);
    if (created) EmbeddedServer::Instance().DiscardDatabase(options.database);
    if (meta) OAReleaseMeta(meta);
    if (server) OADisconnectServer(server);
    // Only a Failure carries a status of its own; another exception gives OA_UNDEFINED, with its
    // text in error.
    const auto* failure = dynamic_cast<const Failure*>(&e);
    return failure ? failure->status : OA_UNDEFINED;
  }
}

}  // namespace orvane::demo
