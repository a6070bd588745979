// The delivery analysis services on a small plan whose answers are worked
// out by hand below. Day d = Monday 2027-01-04 00:00 UTC plus d days.
//
// Site S1 in group G under group GP, site S2 in no group; warehouse W1 at
// S1, W2 at S2. FG@W1 (cost 10, price 25, buyer/planner BP, group PG),
// COMP@W1 (cost 2), FG@W2.
//
// L1, a line of 10 FG@W1 for C1: due 10, requested 9, committed 11,
// planned 13 (late 3 on its due, 2 on its committed, 4 on its requested
// date); its price 30. It gets 10 of MO, a manufacturing order of FG@W1 due
// to start 7, due 10, planned 9..13 (late 3), priority 2, which needs 20
// COMP@W1 and gets 12 of PO1 (SUP1, due and planned 6) and 8 of PO2 (SUP2,
// due 6, planned 9: late 3).
//   Constraint types: PO1 on time 4; PO2 late, nothing before it 2; MO late
//   3 while PO2's end explains 9 - 7 = 2: 3; L1 late 3, MO's end explains
//   13 - 10 = 3: 1.
// L2 (6 for C2, due and planned 20) and L3 (4 for C1, due and planned 11)
// get the 10 on hand (day 0). F1, a forecast of 5 FG@W2, due 12, planned 11.
//
// Expediting L1: L2 (due latest) gives its 6 first and gets 6 of MO (day 13,
// still before its due date: no delay); then L3 gives 4 and gets MO's other
// 4 (planned 13: 2 days later). L1 then has the on-hand stock: planned 10.

#include <QtCore/QVariant>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace delivery_test {

constexpr int64_t kDay = 86400;
constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
// Takes fractions of a day and cuts to whole seconds: Day(0.5) is kT0 + 43200.
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }

// The record ids of the plan. PlanText writes most of them again as plain numbers, so an id has to
// change in both places. The transaction ids are used through these names only. Ids 300 to 304,
// the allocations, have no name because the tests identify an allocation by its two ends.
enum : int32_t {
  kGP = 7, kG = 8, kS1 = 10, kS2 = 11, kW1 = 12, kW2 = 13, kFG = 20, kComp = 21, kCtpItem = 22, kFam = 24, kBP = 30, kPG = 31,
  kFGW1 = 40, kCompW1 = 41, kFGW2 = 42, kFamW1 = 44, kC1 = 50, kC2 = 51, kSup1 = 52, kSup2 = 53,
  kL1 = 100, kF1 = 101, kL2 = 102, kL3 = 103, kMO = 110, kPO1 = 111, kPO2 = 112, kStep = 120,
  kDT1 = 200, kSTMO = 201, kDTMO = 202, kSTPO1 = 203, kSTPO2 = 204, kDT2 = 205, kOnHand = 206, kDT3 = 207,
  kF1T = 208
};

// Writes the plan in the loader's text form, one record a line. Master data is fixed text; orders,
// transactions and allocations are formatted because their dates derive from kT0. Supply and
// demand match exactly: MO's 10 go to L1, 12 + 8 of the purchases to MO's 20, and the on-hand 10
// to L2 and L3 as 6 + 4. With nothing left over, expediting can only take from other demand.
QByteArray PlanText() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="viewer" defaultAccess=2
BOSiteGroup id=7 code="GP"
BOSiteGroup id=8 code="G" siteGroupParentP=7
BOSite id=10 code="S1" siteGroupP=8
BOSite id=11 code="S2"
BOWarehouse id=12 code="W1" siteP=10
BOWarehouse id=13 code="W2" siteP=11
BOSKUItem id=20 code="FG"
BOSKUItem id=21 code="COMP"
BOSKUItem id=22 code="CTPI"
BOBuyerPlanner id=30 code="BP"
BOPlanningWarehouseItemGroup id=31 code="PG"
BOItemFamily id=24 code="FAM"
BOWarehouseItemFamily id=44 code="FAM@W1" itemP=24 itemFamilyP=24 warehouseP=12 siteP=10
BOWarehouseSKUItem id=40 code="FG@W1" itemP=20 warehouseP=12 siteP=10 standardCost=10 salesPrice=25 buyerPlannerP=30 planningWarehouseItemGroupP=31 warehouseItemFamilyP=44
BOWarehouseSKUItem id=41 code="COMP@W1" itemP=21 warehouseP=12 siteP=10 standardCost=2
BOWarehouseSKUItem id=42 code="FG@W2" itemP=20 warehouseP=13 siteP=11 standardCost=10 salesPrice=25
BOWarehouseSKUItem id=43 code="CTPI@W1" itemP=22 warehouseP=12 siteP=10 constraintType=1 defaultSourcingProcessP=60
BOCustomer id=50 code="C1"
BOCustomer id=51 code="C2"
BOSupplier id=52 code="SUP1" type=1
BOSupplier id=53 code="SUP2" type=1
BOPurchasingProcess id=60 code="BUYC" warehouseItemP=43 supplierP=52 supplyTime=86400
)";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  auto at = [](double d) { return QString::number(Day(d)); };
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  // Lines L2 and L3 below carry neither a committed nor a requested date, so L1 is the one line on
  // which the date basis makes a difference.
  line(QStringLiteral("BOCustomerOrderLine id=100 code=\"L1\" warehouseItemP=40 quantity=10 dueDate=%1 requestedDate=%2 "
                      "committedDate=%3 plannedDate=%4 previousPlannedDate=%5 shipToCustomerP=50 priority=3 SalesPrice=30")
           .arg(at(10), at(9), at(11), at(13), at(12)));
  line(QStringLiteral("BOForecast id=101 code=\"F1\" warehouseItemP=42 quantity=5 dueDate=%1 plannedDate=%2")
           .arg(at(12), at(11)));
  line(QStringLiteral("BOCustomerOrderLine id=102 code=\"L2\" warehouseItemP=40 quantity=6 dueDate=%1 plannedDate=%1 "
                      "shipToCustomerP=51")
           .arg(at(20)));
  line(QStringLiteral("BOCustomerOrderLine id=103 code=\"L3\" warehouseItemP=40 quantity=4 dueDate=%1 plannedDate=%1 "
                      "shipToCustomerP=50")
           .arg(at(11)));
  line(QStringLiteral("BOManufacturingOrder id=110 code=\"MO\" warehouseItemP=40 quantity=10 status=1 userPriority=2 "
                      "dueStartDate=%1 dueDate=%2 plannedStartDate=%3 plannedEndDate=%4")
           .arg(at(7), at(10), at(9), at(13)));
  line(QStringLiteral("BOPurchaseOrder id=111 code=\"PO1\" warehouseItemP=41 quantity=12 status=1 supplierBuyFromP=52 "
                      "dueDate=%1 plannedEndDate=%1")
           .arg(at(6)));
  line(QStringLiteral("BOPurchaseOrder id=112 code=\"PO2\" warehouseItemP=41 quantity=8 status=1 supplierBuyFromP=53 "
                      "dueDate=%1 plannedEndDate=%2")
           .arg(at(6), at(9)));
  line(QStringLiteral("BOOperationStep id=120 code=\"MO-10\" plannedSupplyOrderP=110"));
  // Appends one transaction, whose due and planned date are the same. An order of -1 leaves orderP
  // out altogether, which is how on-hand stock is written: supply that belongs to no order.
  auto transaction = [&](int id, const char* cls, int order, int wi, int type, double qty, double when,
                         const char* more = "") {
    line(QStringLiteral("%1 id=%2 %3warehouseItemP=%4 type=%5 quantity=%6 dueDate=%7 plannedDate=%7 %8")
             .arg(cls)
             .arg(id)
             .arg(order > 0 ? QStringLiteral("orderP=%1 ").arg(order) : QString())
             .arg(wi)
             .arg(type)
             .arg(qty)
             .arg(Day(when))
             .arg(QLatin1String(more)));
  };
  transaction(kDT1, "BODemandTransaction", kL1, kFGW1, 5, 10, 13);
  transaction(kSTMO, "BOSupplyTransaction", kMO, kFGW1, 1, 10, 13);
  // The component demand falls on MO's due start, day 7, not on its planned start, day 9. PO2
  // arrives on day 9, and the difference of 2 days is what it explains of MO's lateness.
  transaction(kDTMO, "BOSOStepDemandTransaction", kMO, kCompW1, 2, 20, 7, "SOStepP=120");
  transaction(kSTPO1, "BOSupplyTransaction", kPO1, kCompW1, 3, 12, 6);
  transaction(kSTPO2, "BOSupplyTransaction", kPO2, kCompW1, 3, 8, 9);
  transaction(kDT2, "BODemandTransaction", kL2, kFGW1, 5, 6, 20);
  transaction(kOnHand, "BOSupplyTransaction", -1, kFGW1, 8, 10, 0);
  transaction(kDT3, "BODemandTransaction", kL3, kFGW1, 5, 4, 11);
  transaction(kF1T, "BODemandTransaction", kF1, kFGW2, 7, 5, 12);
  // Ties a quantity of one supply to one demand. These records are the only link between orders,
  // so the network and expediting answers follow from the five calls below.
  auto allocation = [&](int id, int supply, int demand, double qty) {
    line(QStringLiteral("BOAllocation id=%1 quantity=%2 type=2 supplyTransactionP=%3 demandTransactionP=%4")
             .arg(id)
             .arg(qty)
             .arg(supply)
             .arg(demand));
  };
  allocation(300, kSTMO, kDT1, 10);
  allocation(301, kSTPO1, kDTMO, 12);
  allocation(302, kSTPO2, kDTMO, 8);
  allocation(303, kOnHand, kDT2, 6);
  allocation(304, kOnHand, kDT3, 4);
  return text;
}

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Real;

// Stands for an optional argument left out, such as the most delay of Expediting.
OAArgumentValue None() { return orvane::args::Null(); }

// Turns a field of any type into a double so that whole rows compare with one ==. Ids and dates in
// seconds are far below 2^53 and stay exact. An invalid date becomes 0, which the tests use to
// mean no date.
double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return f.value.asInt64 == OA_INVALID_DATE_TIME ? 0 : double(f.value.asInt64);
    default: return double(f.value.asInt);
  }
}

using Row = std::vector<double>;
using Rows = std::vector<Row>;

// What a lateness request differs in.
struct Lateness {
  // The defaults ask for late orders (problem 2) on the committed date (basis 5) within days 0 to
  // 30. Basis 1 is the requested date and problem 0 means early. The tests name only the members
  // they change, and designated initializers must follow the order of declaration, so moving a
  // member breaks them.
  std::vector<int32_t> types{};
  bool endSupplyOnly = false;
  int64_t start = Day(0), end = Day(30);
  std::vector<int32_t> request{};
  int32_t problem = 2, threshold = 0, basis = 5;
  bool pending = false;
};

// Runs the services in one read-write transaction of the admin, on a database made from PlanText.
// Answers are records made in that transaction, so a test first gets an answer's id and then reads
// its fields and child rows there.
class DeliveryServicesTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("dlv01"),
        WriteFile(QStringLiteral("delivery.txt"), PlanText()),
        {{QStringLiteral("admin"), QStringLiteral("a")}, {QStringLiteral("viewer"), QStringLiteral("v")}}, &error);
    // A plan that failed to load would make later checks fail in confusing ways, so set-up stops
    // here with the loader's message.
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "dlv01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Transaction(admin);
  }
  // Asks for read-write whoever the session belongs to. The viewer is granted less, and tests use
  // that to get a read-only transaction.
  OAHandle Transaction(OAHandle session) {
    return Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "delivery"), OAReleaseTransaction);
  }
  // Builds an array argument, which only points to its elements. The elements therefore live in
  // m_lists until the test ends, and not in a local that would be gone before the service reads
  // them.
  OAArgumentValue List(const std::vector<int32_t>& values, int32_t type) {
    auto& elements = m_lists.emplace_back();
    for (int32_t v : values) elements.push_back(OAArgumentElement{.asInt = v});
    OAArgumentValue a = orvane::args::Null(OA_TYPE_NULL);
    a.isArray = 1;
    a.elementType = type;
    // Taken after the last push_back, since a growing vector may move its elements. For an empty
    // list the count is 0 and the pointer is not to be read.
    a.arrayValues = elements.data();
    a.arrayCount = int32_t(elements.size());
    return a;
  }

  // The start code and the final status are kept apart because a service can be refused at the
  // start or fail while running. The value stays -1 unless the service completed and returned
  // something, so it cannot be mistaken for a record id.
  struct Run {
    int32_t start = 0, status = 0;
    int32_t value = -1;
  };
  // Creates a service, starts it and waits until it is no longer running. It judges neither the
  // start code nor the status, so tests of refusals can use it too. Without a transaction given,
  // it runs in trn.
  Run Start(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(in ? in : trn, name, &service), OA_OK) << name;
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    // The return value is looked at only after completion; otherwise -1 remains.
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED)
      run.value = v->value.asInt;
    // A run without a text leaves the one from an earlier run in place.
    if (const OAString text = OAGetLastCompletionText(service)) m_text = static_cast<const char*>(text);
    return run;
  }
  std::string m_text;  // the last completion text
  // For services that must succeed: returns the id of the answer record. The checks here do not
  // stop the test, because ASSERT macros cannot be used in a function that returns a value, so
  // callers assert that the id is above 0 before they read from it.
  int32_t Answer(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
    const Run run = Start(name, std::move(args), in);
    EXPECT_EQ(run.start, OA_OK) << name;
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED) << name << ": " << m_text;
    return run.value;
  }
  // Codes in the order they were reported. A refused start gives two, the particular reason first
  // and the general OA_SERVICE_CANNOT_START after it.
  std::vector<int32_t> ErrorCodes(OAHandle in = OA_NULL_HANDLE) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in ? in : trn, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  // Reads the chosen fields of a record's children, in cursor order. It reads in trn only, so the
  // children of an answer made in another transaction cannot be fetched with it.
  Rows Detail(int32_t master, const char* index, const char* cls, std::vector<OAString> fields) {
    const OAHandle cursor = Keep(OACreateChildCursor(master, trn, index, cls, fields.data(), int32_t(fields.size()),
                                                     OA_NULL_HANDLE),
                                 OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << index << " " << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    // A cursor that could not be made has been reported above, and the test goes on; the guard
    // then gives no rows instead of using a null handle.
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (size_t i = 0; i < fields.size(); ++i) row.push_back(Number(record.values[i]));
    }
    return out;
  }
  // Reads one field of a record, or -99 if the record or the value cannot be had. The rollback
  // test relies on this to see that a record is gone. The name may also be a path that ends in
  // Count(), as the network test uses it.
  double Field(int32_t id, const char* field, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle object = Keep(OAGetObject(in ? in : trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    if (!object || OAGetValues(object, &name, 1, &values) != OA_OK || !values) return -99;
    return Number(values[0]);
  }
  // The service takes its arguments by position, so this order is part of its interface. Both
  // lists hold integers but differ in element type: order types are plain numbers, request entries
  // are record ids.
  std::vector<OAArgumentValue> LatenessArgs(const Lateness& l) {
    return {List(l.types, OA_TYPE_INTEGER), Bool(l.endSupplyOnly), At(l.start), At(l.end),
            List(l.request, OA_TYPE_RECORD_ID), Int(l.problem), Int(l.threshold), Int(l.basis), Bool(l.pending)};
  }
  // The rows' orders of a lateness answer.
  std::vector<int32_t> Orders(int32_t answer, const char* index = "PAEOrderDataPV") {
    // The other index names are for Downstream Demand Metrics, which keeps two such lists under
    // one answer, the demand and the end supply.
    std::vector<int32_t> out;
    for (const Row& r : Detail(answer, index, "BOPAEOrderData", {"orderP"})) out.push_back(int32_t(r[0]));
    return out;
  }

  // Both handles are passed to Keep or come from the fixture's LogOn, so tests do not release
  // them.
  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
  std::deque<std::vector<OAArgumentElement>> m_lists;
};

// The order type codes of a lateness request. They run from 0 to 4, and 5 is what the refusal test
// uses as an unknown type.
constexpr int32_t kLines = 0, kForecasts = 1, kPurchase = 2, kDistribution = 3, kManufacturing = 4;
const std::vector<int32_t> kSupply = {kPurchase, kDistribution, kManufacturing};

// A threshold must be exceeded, not just reached: L1 is 13 - 11 = 2 days late on its committed
// date and drops out at two days, but stays on its requested date with 13 - 9 = 4. The horizon
// includes its start and excludes its end, so planned day 13 is outside 12..13 and inside 13..14.
TEST_F(DeliveryServicesTest, OrderLatenessKeepsTheOrdersOfTheRequestWorkedOutByHand) {
  // An empty expectation is a valid answer with no rows, not a refusal. Request entries of
  // different classes add up: SUP2 brings PO2 and PG brings MO.
  struct Case {
    const char* what;
    Lateness request;
    std::vector<int32_t> orders;
  } cases[] = {
      {"late lines on the committed date", {.types = {kLines}}, {kL1}},
      {"late lines on the requested date", {.types = {kLines}, .basis = 1}, {kL1}},
      {"not late beyond two days on the committed date", {.types = {kLines}, .threshold = 2 * kDay}, {}},
      {"late beyond two days on the requested date", {.types = {kLines}, .threshold = 2 * kDay, .basis = 1}, {kL1}},
      {"early demand", {.types = {kLines, kForecasts}, .problem = 0}, {kF1}},
      {"late supply", {.types = kSupply}, {kMO, kPO2}},
      {"late end supply only", {.types = kSupply, .endSupplyOnly = true}, {kMO}},
      {"the end supply filter leaves demand alone", {.types = {kLines}, .endSupplyOnly = true}, {kL1}},
      {"customer C1", {.types = {kLines}, .request = {kC1}}, {kL1}},
      {"customer C2", {.types = {kLines}, .request = {kC2}}, {}},
      {"supplier SUP2", {.types = {kPurchase}, .request = {kSup2}}, {kPO2}},
      {"supplier SUP1: its order on time", {.types = {kPurchase}, .request = {kSup1}}, {}},
      {"the group above S1's group", {.types = {kLines}, .request = {kGP}}, {kL1}},
      {"the group above S1's group, early forecasts", {.types = {kForecasts}, .request = {kGP}, .problem = 0}, {}},
      {"site S2", {.types = {kForecasts}, .request = {kS2}, .problem = 0}, {kF1}},
      {"warehouse W1", {.types = kSupply, .request = {kW1}}, {kMO, kPO2}},
      {"item COMP", {.types = kSupply, .request = {kComp}}, {kPO2}},
      {"item FG, early", {.types = {kForecasts}, .request = {kFG}, .problem = 0}, {kF1}},
      {"warehouse item COMP@W1", {.types = kSupply, .request = {kCompW1}}, {kPO2}},
      {"planning group PG", {.types = kSupply, .request = {kPG}}, {kMO}},
      {"buyer/planner BP", {.types = {kLines}, .request = {kBP}}, {kL1}},
      {"item family FAM: the items of its warehouse family", {.types = {kLines}, .request = {kFam}}, {kL1}},
      {"warehouse item family FAM@W1", {.types = {kLines}, .request = {kFamW1}}, {kL1}},
      {"entries of several classes", {.types = kSupply, .request = {kSup2, kPG}}, {kMO, kPO2}},
      {"the horizon ends before the planned date", {.types = {kLines}, .start = Day(12), .end = Day(13)}, {}},
      {"the horizon starts on the planned date", {.types = {kLines}, .start = Day(13), .end = Day(14)}, {kL1}},
  };
  // The row order counts in the comparison, and the total must agree with the rows.
  for (const Case& c : cases) {
    const int32_t answer = Answer("Order Lateness Metrics", LatenessArgs(c.request));
    ASSERT_GT(answer, 0) << c.what;
    EXPECT_EQ(Orders(answer), c.orders) << c.what;
    EXPECT_EQ(Field(answer, "numberOfOrders"), double(c.orders.size())) << c.what;
  }
}

TEST_F(DeliveryServicesTest, OrderLatenessRowsAndTotalsCarryTheOrdersValuesAndLateness) {
  const int32_t answer = Answer("Order Lateness Metrics", LatenessArgs({.types = {kLines, kPurchase, kManufacturing},
                                                                        .basis = 1}));
  // order, lateness, planned, shipment, revenue, margin, priority, buyer/planner
  const Rows rows = Detail(answer, "PAEOrderDataPV", "BOPAEOrderData",
                           {"orderP", "lateness", "plannedDate", "shipmentValue", "revenue", "margin", "priority",
                            "buyerPlannerP"});
  // Shipment value is quantity times cost, revenue is quantity times price. L1 has its own price:
  // 10 * 30 = 300, less 100 makes 200. MO takes the item's price: 10 * 25 = 250. COMP has no sales
  // price, so PO2 has revenue 0 and margin -(8 * 2) = -16. The requested date basis moves only L1,
  // to 4 days; supply is measured on its due date.
  EXPECT_EQ(rows, (Rows{{kL1, 4 * kDay, double(Day(13)), 100, 300, 200, 3, kBP},
                        {kMO, 3 * kDay, double(Day(13)), 100, 250, 150, 2, kBP},
                        {kPO2, 3 * kDay, double(Day(9)), 16, 0, -16, 1, -1}}));
  // Sums over the three rows above: 100 + 100 + 16 = 216 and 300 + 250 + 0 = 550. The average
  // lateness is (4 + 3 + 3) / 3 days, which is 288000 seconds.
  const std::map<const char*, double> totals = {{"minLateness", 3 * kDay},       {"maxLateness", 4 * kDay},
                                                {"averageLateness", 10 * kDay / 3.0}, {"numberOfOrders", 3},
                                                {"totalShipmentValue", 216},     {"totalRevenue", 550}};
  for (const auto& [field, value] : totals) EXPECT_DOUBLE_EQ(Field(answer, field), value) << field;
  // The same request gives the same answer.
  const int32_t again = Answer("Order Lateness Metrics", LatenessArgs({.types = {kLines, kPurchase, kManufacturing},
                                                                       .basis = 1}));
  EXPECT_EQ(Detail(again, "PAEOrderDataPV", "BOPAEOrderData",
                   {"orderP", "lateness", "plannedDate", "shipmentValue", "revenue", "margin", "priority",
                    "buyerPlannerP"}),
            rows);
  // Previous planned dates only with an expedite pending.
  for (const bool pending : {false, true}) {
    // The plan gives L1 day 12 as its previous planned date. Without the flag the field holds an
    // invalid date, which Number reads as 0.
    const int32_t late = Answer("Order Lateness Metrics", LatenessArgs({.types = {kLines}, .pending = pending}));
    EXPECT_EQ(Detail(late, "PAEOrderDataPV", "BOPAEOrderData", {"previousPlannedDate"}),
              (Rows{{pending ? double(Day(12)) : 0}}))
        << pending;
  }
}

TEST_F(DeliveryServicesTest, TheAnswersAreGoneOnRollback) {
  const int32_t answer = Answer("Order Lateness Metrics", LatenessArgs({.types = {kLines}}));
  const int32_t network = Answer("Upstream Supply Network Metrics", {Id(kL1)});
  // Shows that the record is there before the rollback; without this, the -99 below could also
  // come from an answer that was never made.
  ASSERT_EQ(Field(answer, "numberOfOrders"), 1);
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Field(answer, "numberOfOrders"), -99);
  EXPECT_EQ(Field(network, "orderP"), -99);
  // Read-only transactions take the answers too.
  const OAHandle viewer = LogOn("viewer", "v", "dlv01");
  const OAHandle readOnly = Transaction(viewer);
  for (const char* network : {"Upstream Supply Network Metrics", "Downstream Supply Network Metrics"})
    EXPECT_GT(Answer(network, {Id(kMO)}, readOnly), 0) << network;
  EXPECT_GT(Answer("Downstream Demand Metrics", {Id(kPO2), Int(2), Int(0), Int(5), Bool(false)}, readOnly), 0);
  const int32_t read = Answer("Order Lateness Metrics", LatenessArgs({.types = {kLines}}), readOnly);
  // The answer exists only in the transaction that made it, so the same one has to be given for
  // reading.
  EXPECT_EQ(Field(read, "numberOfOrders", readOnly), 1) << m_text;
}

// Upstream follows allocations from demand to supply, downstream the other way, and neither turns
// round: going down from PO2 reaches MO and L1, but not PO1, which feeds MO as well. On-hand stock
// belongs to no order, so L2 has no node but itself and no link.
TEST_F(DeliveryServicesTest, SupplyNetworksUpAndDownWithTheirLinksAndConstraintTypes) {
  struct Case {
    const char* what;
    const char* service;
    int32_t order;
    // The supply count includes the starting order if that is a supply order: going up from MO
    // gives MO, PO1 and PO2, hence 3, while L1 is not counted in its own network.
    Rows nodes;  // order, level, constraint type, counted as supply
    Rows links;  // predecessor, successor, quantity
    double supplyOrders;
  } cases[] = {
      {"upstream of the line", "Upstream Supply Network Metrics", kL1,
       {{kL1, 0, 1, 0}, {kMO, 1, 3, 1}, {kPO1, 2, 4, 1}, {kPO2, 2, 2, 1}},
       {{kMO, kL1, 10}, {kPO1, kMO, 12}, {kPO2, kMO, 8}}, 3},
      {"downstream of the late purchase", "Downstream Supply Network Metrics", kPO2,
       {{kPO2, 0, 2, 1}, {kMO, 1, 3, 1}, {kL1, 2, 1, 0}},
       {{kPO2, kMO, 8}, {kMO, kL1, 10}}, 2},
      {"upstream of the manufacturing order", "Upstream Supply Network Metrics", kMO,
       {{kMO, 0, 3, 1}, {kPO1, 1, 4, 1}, {kPO2, 1, 2, 1}},
       {{kPO1, kMO, 12}, {kPO2, kMO, 8}}, 3},
      {"downstream of the line: itself", "Downstream Supply Network Metrics", kL1, {{kL1, 0, 1, 0}}, {}, 0},
      {"upstream of on-hand stock only", "Upstream Supply Network Metrics", kL2, {{kL2, 0, 4, 0}}, {}, 0},
  };
  for (const Case& c : cases) {
    const int32_t network = Answer(c.service, {Id(c.order)});
    ASSERT_GT(network, 0) << c.what;
    Rows nodes = Detail(network, "PAESupplyNetworkNodePV", "BOPAESupplyNetworkNode",
                        {"orderP", "level", "constraintType", "supplyOrderNetworkP"});
    // The reference holds the network's id, which differs from run to run, so it is reduced to 1
    // or 0 before the comparison.
    for (Row& n : nodes) n[3] = n[3] == network;
    EXPECT_EQ(nodes, c.nodes) << c.what;
    EXPECT_EQ(Detail(network, "PAESupplyNetworkLinkPV", "BOPAESupplyNetworkLink",
                     {"orderPredP", "orderSuccP", "allocQuantity"}),
              c.links)
        << c.what;
    EXPECT_EQ(Field(network, "supplyOrderPV.Count()"), c.supplyOrders) << c.what;
    EXPECT_EQ(Field(network, "PAESupplyNetworkNodePV.Count()"), double(c.nodes.size())) << c.what;
  }
  // The planning constraints of a node's order through its steps (none written here) and the step's demand.
  EXPECT_EQ(Detail(kMO, "SOStepPV.planningConstraintPV", "BOPlanningConstraint", {"constraintP"}), Rows{});
  // The 20 COMP@W1 that MO needs hang on its step as well as on the order, because their
  // transaction was written with SOStepP=120.
  EXPECT_EQ(Detail(kStep, "SOStepDemandTransactionPV", "BOSOStepDemandTransaction", {"quantity"}), (Rows{{20}}));
}

// CTPI@W1 has no stock, only a purchasing process as its default source. The 5 asked for must
// therefore come from a purchase order made in this transaction, and the network has to see
// records that were never committed.
TEST_F(DeliveryServicesTest, TheNetworkOfACtpLineInItsTransactionShowsTheOrdersMadeForIt) {
  const int32_t ctp = Answer("CTP (Fixed Quantity)",
                             {Id(kCtpItem), Real(5), At(Day(0)), Bool(false), Bool(false), Id(kW1), Id(-1)});
  const Rows selected = Detail(ctp, "IBCTPSelectedPV", "BOIBCTPSelected", {"customerOrderLineP"});
  ASSERT_EQ(selected.size(), 1u);
  // The service makes the line itself, so its id is known only from the selection row.
  const int32_t line = int32_t(selected[0][0]);
  const int32_t network = Answer("Upstream Supply Network Metrics", {Id(line)});
  const Rows links = Detail(network, "PAESupplyNetworkLinkPV", "BOPAESupplyNetworkLink",
                            {"orderPredP", "orderSuccP", "allocQuantity", "orderPredP.cls"});
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0][1], line);
  EXPECT_EQ(links[0][2], 5);
  EXPECT_EQ(links[0][3], 29) << "a purchase order";
  // The line and its one purchase order.
  EXPECT_EQ(Field(network, "PAESupplyNetworkNodePV.Count()"), 2);
}

// Demand is measured on the date basis, the end supply on its due date. At two days on the
// committed date L1 (2 late) drops out while MO (3 late) stays; at three days on the requested
// date L1 (4 late) stays and MO drops out. Whether the starting order itself is late does not
// matter: PO1 is on time and gives the same answer as PO2.
TEST_F(DeliveryServicesTest, DownstreamDemandOfASupplyOrderAndTheEndSupplyOnTheWay) {
  struct Case {
    const char* what;
    int32_t order, problem, threshold, basis;
    std::vector<int32_t> demand, endSupply;
  } cases[] = {
      {"the late purchase, late", kPO2, 2, 0, 5, {kL1}, {kMO}},
      {"beyond two days: the line is late by two on its committed date", kPO2, 2, int32_t(2 * kDay), 5, {}, {kMO}},
      {"beyond two days on the requested date", kPO2, 2, int32_t(2 * kDay), 1, {kL1}, {kMO}},
      {"beyond three days", kPO2, 2, int32_t(3 * kDay), 1, {kL1}, {}},
      {"early", kPO2, 0, 0, 5, {}, {}},
      {"the on-time purchase reaches the same", kPO1, 2, 0, 5, {kL1}, {kMO}},
      {"the end supply itself", kMO, 2, 0, 5, {kL1}, {kMO}},
  };
  for (const Case& c : cases) {
    const int32_t answer = Answer("Downstream Demand Metrics",
                                  {Id(c.order), Int(c.problem), Int(c.threshold), Int(c.basis), Bool(false)});
    ASSERT_GT(answer, 0) << c.what;
    EXPECT_EQ(Orders(answer, "PAEOrderDataDOPV"), c.demand) << c.what;
    EXPECT_EQ(Orders(answer, "PAEOrderDataESOPV"), c.endSupply) << c.what;
  }
}

// With a most delay of one day only L2 may give. L1 would then have 6 from stock but still 4 of
// MO, and would stay planned on day 13. That is no gain, so the service completes, reports 2810
// and leaves the plan alone.
TEST_F(DeliveryServicesTest, ExpeditingTakesTheSupplyOfLaterDemandWithinTheMostDelay) {
  struct Case {
    const char* what;
    std::optional<int32_t> mostDelay;
    bool gains;
  } cases[] = {
      {"the default week", std::nullopt, true},
      {"two days: exactly what L3 loses", int32_t(2 * kDay), true},
      {"one day: L3 may not give, L1 keeps 4 of MO", int32_t(kDay), false},
  };
  const std::vector<OAString> allocation = {"supplyTransactionP", "demandTransactionP", "quantity"};
  for (const Case& c : cases) {
    // Each case starts from the loaded plan: the case before it changed dates and allocations in
    // this same transaction.
    ASSERT_EQ(OARollback(trn), OA_OK);
    const Run run = Start("Expediting", {Id(kL1), c.mostDelay ? Int(*c.mostDelay) : None()});
    ASSERT_EQ(run.start, OA_OK) << c.what;
    ASSERT_EQ(run.status, OA_SERVICE_COMPLETED) << c.what;
    const Rows allocations = [&] {
      const OAHandle cursor =
          Keep(OACreateCursor(trn, "BOAllocation", allocation.data(), 3, "", OA_NULL_HANDLE), OAReleaseCursor);
      // The set sorts the rows by supply, demand and quantity, so the comparison depends neither
      // on cursor order nor on the ids that rewritten allocations get. The expected rows below
      // must be listed in that sorted order.
      std::set<Row> out;
      OARecordValues r{};
      while (OAGetNextRecord(cursor, &r) == OA_OK) out.insert({Number(r.values[0]), Number(r.values[1]), Number(r.values[2])});
      return Rows(out.begin(), out.end());
    }();
    if (!c.gains) {
      EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{2810})) << c.what;
      EXPECT_EQ(Field(kL1, "plannedDate"), double(Day(13))) << c.what << ": nothing written";
      EXPECT_EQ(allocations.size(), 5u) << c.what;
      continue;
    }
    EXPECT_EQ(ErrorCodes(), std::vector<int32_t>{}) << c.what;
    // L1's stock and MO's quantity have changed hands: the on-hand 10 go to L1, and MO's 10 are
    // split into 6 for L2 and 4 for L3. The two allocations of the purchases to MO stay untouched.
    EXPECT_EQ(allocations, (Rows{{kSTMO, kDT2, 6}, {kSTMO, kDT3, 4}, {kSTPO1, kDTMO, 12}, {kSTPO2, kDTMO, 8},
                                 {kOnHand, kDT1, 10}}))
        << c.what;
    // order: planned, lateness, previous planned date
    const std::map<int32_t, Row> expected = {{kL1, {double(Day(10)), 0, double(Day(13))}},
                                             {kL2, {double(Day(20)), 0, double(Day(20))}},
                                             {kL3, {double(Day(13)), 2 * kDay, double(Day(11))}}};
    // The previous planned date is the one just before this run, so L1 shows day 13 and no longer
    // the 12 it was loaded with. L2 was given other supply but keeps day 20 in both fields.
    for (const auto& [order, values] : expected)
      EXPECT_EQ((Row{Field(order, "plannedDate"), Field(order, "lateness"), Field(order, "previousPlannedDate")}),
                values)
          << c.what << " " << order;
    // Planned on day 10, L1 is a day before its committed date, 11, and a day after its requested
    // date, 9.
    EXPECT_EQ(Field(kL1, "committedDateLateness"), -kDay);
    EXPECT_EQ(Field(kL1, "requestedDateLateness"), kDay);
    // The demand transaction has to move along with its order, and its allocated total must still
    // cover the quantity of 10.
    EXPECT_EQ(Field(kDT1, "plannedDate"), double(Day(10)));
    EXPECT_EQ(Field(kDT1, "totalFirmAllocatedQty"), 10);
    EXPECT_EQ(Field(kOnHand, "totalFirmAllocatedQty"), 10);
    // The analysis sees the line on time now, with its previous planned date.
    const int32_t late = Answer("Order Lateness Metrics", LatenessArgs({.types = {kLines}, .pending = true}));
    // L3 takes L1's place as the late line: it moved from day 11 to day 13.
    EXPECT_EQ(Orders(late), (std::vector<int32_t>{kL3})) << c.what;
    EXPECT_EQ(Detail(late, "PAEOrderDataPV", "BOPAEOrderData", {"previousPlannedDate"}), (Rows{{double(Day(11))}}));
  }
}

TEST_F(DeliveryServicesTest, RefusalsNameTheirReason) {
  struct Case {
    const char* what;
    const char* service;
    // A function, not a finished vector, so that list arguments are built only when their case
    // runs.
    std::function<std::vector<OAArgumentValue>()> args;
    int32_t reason;
  };
  // Captures the request by value, because the returned function is called after this one has
  // ended.
  auto lateness = [this](Lateness l) { return [this, l] { return LatenessArgs(l); }; };
  const Case cases[] = {
      {"end at the start", "Order Lateness Metrics", lateness({.types = {kLines}, .start = Day(5), .end = Day(5)}), 2800},
      {"end before the start", "Order Lateness Metrics", lateness({.types = {kLines}, .start = Day(5), .end = Day(4)}),
       2800},
      {"order type 5", "Order Lateness Metrics", lateness({.types = {kLines, 5}}), 2801},
      {"problem type 1", "Order Lateness Metrics", lateness({.types = {kLines}, .problem = 1}), 2802},
      {"date basis 3", "Order Lateness Metrics", lateness({.types = {kLines}, .basis = 3}), 2803},
      {"negative threshold", "Order Lateness Metrics", lateness({.types = {kLines}, .threshold = -1}), 2804},
      {"unknown request entry", "Order Lateness Metrics", lateness({.types = {kLines}, .request = {kNoSuchObject}}), 2805},
      {"an order as request entry", "Order Lateness Metrics", lateness({.types = {kLines}, .request = {kC1, kMO}}),
       2805},
      {"downstream demand of a line", "Downstream Demand Metrics",
       [] { return std::vector<OAArgumentValue>{Id(kL1), Int(2), Int(0), Int(5), Bool(false)}; }, 2806},
      {"downstream demand, problem type 1", "Downstream Demand Metrics",
       [] { return std::vector<OAArgumentValue>{Id(kMO), Int(1), Int(0), Int(5), Bool(false)}; }, 2802},
      {"the network of a warehouse", "Upstream Supply Network Metrics",
       [] { return std::vector<OAArgumentValue>{Id(kW1)}; }, 2807},
      {"the network of no object", "Downstream Supply Network Metrics",
       [] { return std::vector<OAArgumentValue>{Id(kNoSuchObject)}; }, 2807},
      {"expediting a manufacturing order", "Expediting",
       [] { return std::vector<OAArgumentValue>{Id(kMO), Int(0)}; }, 2808},
      {"expediting with a negative delay", "Expediting",
       [] { return std::vector<OAArgumentValue>{Id(kL1), Int(-1)}; }, 2809},
  };
  // The cases share one transaction, and the exact comparison of the codes shows that a start
  // replaces the errors of the one before. A single unsuitable entry refuses the whole request, as
  // with C1 and MO together.
  for (const Case& c : cases) {
    const Run run = Start(c.service, c.args());
    EXPECT_EQ(run.start, OA_SERVICE_CANNOT_START) << c.what;
    EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{c.reason, OA_SERVICE_CANNOT_START})) << c.what;
  }
  // Expediting changes the plan: not in a read-only transaction.
  const OAHandle viewer = Transaction(LogOn("viewer", "v", "dlv01"));
  // This refusal has a start code of its own and does not come as OA_SERVICE_CANNOT_START.
  EXPECT_EQ(Start("Expediting", {Id(kL1), None()}, viewer).start, OA_READ_ONLY_GRANTED);
}

}  // namespace delivery_test
