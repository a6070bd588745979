// The distribution services on a small network whose answers are worked out
// by hand below.
//
// Day d = Monday 2027-01-04 00:00 UTC plus d days; the analysis runs over the
// four days [0, 4), each day's inventory read at its end.
//
// Site S with the warehouses A, B and C; the item ITEM in all three, PART in A
// and B; ITEM@B and PART@B belong to the planning group GRP.
//   ITEM@A (cost 2, safety stock 5): on hand 20, a purchase of 10 on day 2:
//     20 20 30 30, mean 25.
//   ITEM@B (cost 3, safety stock 4): on hand 8, a customer line of 8 on day 1:
//     8 0 0 0, mean 2.
//   ITEM@C (cost 3): nothing, mean 0.
//   PART@A (cost 1, safety stock 2): on hand 4.  PART@B (cost 1): on hand 6.
// Distribution orders of ITEM from A: 10 into B due day 1, 30 into C due day 2,
// 100 into B due day 9 (outside the horizon).
// Distribution processes: GEN-AB generic A->B (weight 2, truck TRUCK); GEN-BC
// generic B->C (weight 0: not active); ITM-AC for ITEM@C from A; GRP-CB for
// GRP from C to B.

#include <QtCore/QVariant>
#include <map>
#include <tuple>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace distribution_test {

constexpr int64_t kDay = 86400;
constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
// Fractions place an event inside a day: Day(1.5) is kT0 + 129600, noon of day 1, so a reading at
// the end of day 1 already counts it. Negative values fall before the horizon.
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }

// These ids must equal the id= values written in PlanText, since the tests pass them straight to
// the services and compare them with the record references read back. The enum is unscoped so that
// they convert silently to int32_t arguments and to the doubles of a Row.
enum : int32_t {
  kSite = 10, kA = 11, kB = 12, kC = 13, kItem = 20, kPart = 21, kGroup = 30, kItemA = 40, kItemB = 41,
  kItemC = 42, kPartA = 43, kPartB = 44, kTruck = 51, kGenAB = 60, kGenBC = 61, kItmAC = 62, kGrpCB = 63
};

// Builds the plan as one record per line. Records without dates stand in the literal; those whose
// dates follow from kT0 are appended below it. Process NOWHERE has no warehouses, so it gives no
// link row in any expected result, but it does count among the five processes that
// CreationRefusals finds.
QByteArray PlanText() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="viewer" defaultAccess=2
BOSite id=10 code="S"
BOWarehouse id=11 code="A" siteP=10
BOWarehouse id=12 code="B" siteP=10
BOWarehouse id=13 code="C" siteP=10
BOSKUItem id=20 code="ITEM"
BOSKUItem id=21 code="PART"
BOPlanningWarehouseItemGroup id=30 code="GRP"
BOWarehouseSKUItem id=40 code="ITEM@A" itemP=20 warehouseP=11 siteP=10 standardCost=2 safetyStock=5
BOWarehouseSKUItem id=41 code="ITEM@B" itemP=20 warehouseP=12 siteP=10 standardCost=3 safetyStock=4 planningWarehouseItemGroupP=30
BOWarehouseSKUItem id=42 code="ITEM@C" itemP=20 warehouseP=13 siteP=10 standardCost=3
BOWarehouseSKUItem id=43 code="PART@A" itemP=21 warehouseP=11 siteP=10 standardCost=1 safetyStock=2
BOWarehouseSKUItem id=44 code="PART@B" itemP=21 warehouseP=12 siteP=10 standardCost=1 planningWarehouseItemGroupP=30
BOTransportMode id=50 code="ROAD"
BOTransportResource id=51 code="TRUCK" fromWarehouseP=11 toWarehouseP=12 transportModeP=50
BODistributionProcess id=60 code="GEN-AB" warehouseSupplyingP=11 warehouseReceivingP=12 isGeneric=true weight=2 transportResourceP=51
BODistributionProcess id=61 code="GEN-BC" warehouseSupplyingP=12 warehouseReceivingP=13 isGeneric=true weight=0
BODistributionProcess id=62 code="ITM-AC" warehouseSupplyingP=11 warehouseReceivingP=13 warehouseItemP=42 fromWarehouseItemP=40 weight=1
BODistributionProcess id=63 code="GRP-CB" warehouseSupplyingP=13 warehouseReceivingP=12 planningWarehouseItemGroupPV=[30] weight=1
BODistributionProcess id=64 code="NOWHERE" isGeneric=true weight=1
)";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  // Every order leaves ITEM@A, because the origin is fixed at 40; only the receiving warehouse
  // item, quantity and due date vary.
  auto order = [&](int id, const char* code, int into, double qty, int64_t due) {
    line(QStringLiteral("BODistributionOrder id=%1 code=\"%2\" warehouseItemP=%3 warehouseItemDistributionOriginP=40 "
                        "status=3 quantity=%4 dueDate=%5")
             .arg(id).arg(code).arg(into).arg(qty).arg(due));
  };
  // The flow is valued at the receiving warehouse item's cost: 10 into B at cost 3 gives 30, not
  // the 20 that A's cost of 2 would give. DO2 likewise gives 30 * 3 = 90.
  order(80, "DO1", kItemB, 10, Day(1.5));
  order(81, "DO2", kItemC, 30, Day(2.5));
  // If the horizon's end were ignored, this order would raise the A to B flow from 10 to 110.
  order(82, "DO3", kItemB, 100, Day(9.5));
  // The %6 placeholder occurs twice, so a single argument sets both the due date and the planned
  // date.
  auto transaction = [&](int id, const char* cls, int wi, int type, double qty, int64_t when) {
    line(QStringLiteral("%1 id=%2 warehouseItemP=%3 type=%4 quantity=%5 dueDate=%6 plannedDate=%6")
             .arg(cls).arg(id).arg(wi).arg(type).arg(qty).arg(when));
  };
  // Opening stock is dated one day before the horizon, so it is already there in the reading of
  // day 0.
  transaction(101, "BOSupplyTransaction", kItemA, 8, 20, Day(-1));
  transaction(102, "BOSupplyTransaction", kItemA, 3, 10, Day(2.5));
  transaction(103, "BOSupplyTransaction", kItemB, 8, 8, Day(-1));
  transaction(104, "BODemandTransaction", kItemB, 5, 8, Day(1.5));
  transaction(105, "BOSupplyTransaction", kPartA, 8, 4, Day(-1));
  transaction(106, "BOSupplyTransaction", kPartB, 8, 6, Day(-1));
  return text;
}

using orvane::args::At;
using orvane::args::Id;
using orvane::args::Int;

OAArgumentValue None() { return orvane::args::Null(); }

// Brings a field to a double so that whole rows can be compared at once. Types not listed are read
// as 32-bit integers, which suits record ids, integers and flags but not strings; that is why
// Detail handles uniqueCode apart from the numeric columns.
double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double(f.value.asInt64);
    default: return double(f.value.asInt);
  }
}

using Row = std::vector<double>;
using Rows = std::vector<Row>;

// A link row: supplying and receiving warehouse, flow quantity and value,
// weight, type, origin (0 none), process (-1 none), active, transport (-1 none).
constexpr OAString kLinkFields[] = {"srcWarehouseP", "dstWarehouseP", "totalFlowQty", "totalFlowValue",
                                    "averageWeight", "linkType", "linkOrigin", "distributionProcessP",
                                    "isActive", "transportResourceP"};
// A node row: warehouse, average inventory quantity and value, target quantity and value.
constexpr OAString kNodeFields[] = {"warehouseP", "averageInventoryQty", "averageInventoryValue",
                                    "averageTargetStockQty", "averageTargetStockValue"};

// Holds one analysis result, copied out of the database. The defaulted comparison is exact,
// covering every double, the row order and the link codes, so two runs are equal only if they
// agree in all of these.
struct Analysis {
  Rows nodes, links;
  QStringList linkCodes;
  bool operator==(const Analysis&) const = default;
};

// Each test gets its own fixture and a newly built database, so changes made by one test do not
// reach the next. Within a test the helpers share trn by default, and a process made by Create is
// therefore seen by a later Analyse before any commit.
class DistributionServicesTest : public OrvaneFixture {
 protected:
  // The base SetUp must run before the embedded server is used. The ASSERT macros leave SetUp at
  // the first failure, so no logon is tried on a database that was not created.
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("dist01"),
        WriteFile(QStringLiteral("distribution.txt"), PlanText()),
        {{QStringLiteral("admin"), QStringLiteral("a")}, {QStringLiteral("viewer"), QStringLiteral("v")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "dist01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Transaction(admin);
  }
  // Asks for a read-write transaction whatever the user's rights. For the viewer the request still
  // yields a usable transaction, but one in which the business rule is refused with
  // OA_READ_ONLY_GRANTED.
  OAHandle Transaction(OAHandle session) {
    return Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "links"), OAReleaseTransaction);
  }

  // The start field is what OAStartService returned and status is the state after the service
  // stopped running. The value stays -1 unless the service completed and returned something.
  struct Run {
    int32_t start = 0, status = 0;
    int32_t value = -1;
  };
  // Runs a service to its end in the given transaction, or in trn when none is given. The
  // arguments are positional and must follow the order the service describes.
  Run Start(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(in ? in : trn, name, &service), OA_OK) << name;
    Keep(service, OAReleaseService);
    Run run;
    // The status is polled even after a refused start; it is then OA_SERVICE_ENDED, so the loop
    // ends at once.
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED)
      run.value = v->value.asInt;
    return run;
  }
  // Returns the codes in the order the transaction reports them. The refusal tests rely on that
  // order: the specific reason first, then OA_SERVICE_CANNOT_START.
  std::vector<int32_t> ErrorCodes(OAHandle in = OA_NULL_HANDLE) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in ? in : trn, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  // Reads the child rows of a master record, in cursor order, into rows of n numbers. The
  // uniqueCode is requested as one more column after them, at position n, and goes to codes when
  // the caller wants it, so the numeric rows keep the layout of their field list.
  Rows Detail(int32_t master, const char* index, const char* cls, const OAString* fields, int32_t n,
              QStringList* codes = nullptr) {
    std::vector<OAString> names(fields, fields + n);
    names.push_back("uniqueCode");
    const OAHandle cursor =
        Keep(OACreateChildCursor(master, trn, index, cls, names.data(), n + 1, OA_NULL_HANDLE), OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    // The cursor is tested again because EXPECT_NE above records a failure without leaving the
    // function.
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (int32_t i = 0; i < n; ++i) row.push_back(Number(record.values[i]));
      if (codes) *codes << QString::fromUtf8(static_cast<const char*>(record.values[n].value.asString));
    }
    return out;
  }
  // Runs the analysis and copies its result. The service returns the id of a master record, under
  // which the node and link rows hang as two child indexes. Without an object a null argument is
  // sent, which means every item. If the service gives no id, the result is empty and the caller's
  // comparisons fail.
  Analysis Analyse(std::optional<int32_t> object, int64_t start = Day(0), int64_t end = Day(4)) {
    const Run run = Start("Distribution Analysis Metrics", {At(start), At(end), object ? Id(*object) : None()});
    EXPECT_EQ(run.start, OA_OK);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    Analysis a;
    if (run.value <= 0) return a;
    a.nodes = Detail(run.value, "PAEDistributionNodePV", "BOPAEDistributionNode", kNodeFields, 5);
    a.links = Detail(run.value, "PAEDistributionLinkPV", "BOPAEDistributionLink", kLinkFields, 10, &a.linkCodes);
    return a;
  }
  // Returns -99 when the object or its value cannot be read, which keeps that case apart from -1,
  // the value of an empty reference. The field may also be an expression, such as a Count() on an
  // index.
  double Field(int32_t id, const char* field, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle object = Keep(OAGetObject(in ? in : trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    if (!object || OAGetValues(object, &name, 1, &values) != OA_OK || !values) return -99;
    return Number(values[0]);
  }
  // Passes the arguments in the order code, transport, supplying, receiving, link, supply time.
  // The link decides the kind of process: a warehouse item makes it that item's own, a group makes
  // it the group's, and none makes it generic. On success the value of the Run is the new
  // process's id.
  Run Create(const char* code, std::optional<int32_t> transport, int32_t from, int32_t to, std::optional<int32_t> link,
             int32_t supplyTime, OAHandle in = OA_NULL_HANDLE) {
    return Start("BR: Create distribution process",
                 {orvane::args::Text(code), transport ? Id(*transport) : None(), Id(from), Id(to), link ? Id(*link) : None(),
                  Int(supplyTime)},
                 in);
  }
  // The members of an index of the object.
  std::vector<int32_t> Members(int32_t master, const char* index, const char* cls) {
    // A cursor needs a field list, but the result is taken from each record's recordId rather than
    // from this column.
    const OAString id[] = {"id"};
    const OAHandle cursor = Keep(OACreateChildCursor(master, trn, index, cls, id, 1, OA_NULL_HANDLE), OAReleaseCursor);
    std::vector<int32_t> out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) out.push_back(record.recordId);
    return out;
  }

  OAHandle admin = OA_NULL_HANDLE;
  // The transaction that the helpers use when given none. It holds a test's uncommitted changes
  // until OACommit or OARollback.
  OAHandle trn = OA_NULL_HANDLE;
};

// Link row: from, to, quantity, value, weight, type, origin, process, active, transport.
Row L(int32_t from, int32_t to, double qty, double value, double weight, int type, int origin, int32_t process,
      bool active, int32_t transport = -1) {
  // The casts are needed because brace initialisation refuses to narrow integers to double. A flag
  // becomes 0 or 1, the same as Number gives for isActive.
  return {double(from), double(to), qty, value, weight, double(type), double(origin), double(process),
          double(active), double(transport)};
}

// For every item, A holds 25 + 4 = 29 worth 25*2 + 4*1 = 54, with target 5 + 2 = 7 worth 5*2 + 2*1
// = 12; B holds 2 + 6 = 8 worth 2*3 + 6*1 = 12. Link type is 1 for a process without flow, 2 for
// flow without a process and 3 for both. Origin is 1 for an item's own process, 2 for a group's
// and 3 for a generic one. C is a node with zeros when ITEM is in scope, but absent for PART,
// which has no warehouse item there.
TEST_F(DistributionServicesTest, LinksAndNodesByScopeWorkedOutByHand) {
  struct Case {
    const char* what;
    std::optional<int32_t> object;
    Rows nodes, links;
  } cases[] = {
      {"every item: no item's own process",
       std::nullopt,
       {{kA, 29, 54, 7, 12}, {kB, 8, 12, 4, 12}, {kC, 0, 0, 0, 0}},
       {L(kA, kB, 10, 30, 2, 3, 3, kGenAB, true, kTruck), L(kA, kC, 30, 90, 0, 2, 0, -1, false),
        L(kB, kC, 0, 0, 0, 1, 3, kGenBC, false), L(kC, kB, 0, 0, 1, 1, 2, kGrpCB, true)}},
      {"the item ITEM: its own process before the others",
       kItem,
       {{kA, 25, 50, 5, 10}, {kB, 2, 6, 4, 12}, {kC, 0, 0, 0, 0}},
       {L(kA, kB, 10, 30, 2, 3, 3, kGenAB, true, kTruck), L(kA, kC, 30, 90, 1, 3, 1, kItmAC, true),
        L(kB, kC, 0, 0, 0, 1, 3, kGenBC, false), L(kC, kB, 0, 0, 1, 1, 2, kGrpCB, true)}},
      {"the item PART: no flow, nothing into C",
       kPart,
       {{kA, 4, 4, 2, 2}, {kB, 6, 6, 0, 0}},
       {L(kA, kB, 0, 0, 2, 1, 3, kGenAB, true, kTruck), L(kC, kB, 0, 0, 1, 1, 2, kGrpCB, true)}},
      {"the group GRP: its members at B only",
       kGroup,
       {{kB, 8, 12, 4, 12}},
       {L(kA, kB, 10, 30, 2, 3, 3, kGenAB, true, kTruck), L(kC, kB, 0, 0, 1, 1, 2, kGrpCB, true)}},
  };
  for (const Case& c : cases) {
    const Analysis a = Analyse(c.object);
    EXPECT_EQ(a.nodes, c.nodes) << c.what;
    EXPECT_EQ(a.links, c.links) << c.what;
    // These checks hold across the table: no order or process in the plan goes into A, and an
    // item's own process may appear only when that item is the scope.
    for (const Row& link : a.links) {
      EXPECT_NE(link[1], kA) << c.what << ": nothing flows into A";
      if (!c.object || c.object != kItem) EXPECT_NE(link[6], 1) << c.what << ": an item's own process";
    }
  }
  // The link rows' codes name both ends; the same request gives the same answer.
  const Analysis all = Analyse(std::nullopt);
  // The rows come ordered by supplying and then receiving warehouse, and the indexes used by the
  // tests below depend on it.
  EXPECT_EQ(all.linkCodes, (QStringList{"A/B", "A/C", "B/C", "C/B"}));
  EXPECT_EQ(Analyse(std::nullopt), all);
  EXPECT_EQ(Analyse(kItem), Analyse(kItem));
  // A horizon from day 1 takes the order due then and drops the day-0 inventory; from day 3, no order.
  const Analysis later = Analyse(kItem, Day(1), Day(4));
  ASSERT_EQ(later.nodes.size(), 3u);
  // The readings of days 1 to 3 are 20, 30 and 30, so the mean is 80/3 and its value at cost 2 is
  // 160/3. The target does not depend on the horizon.
  EXPECT_EQ(later.nodes[0], (Row{kA, 80.0 / 3, 160.0 / 3, 5, 10}));
  EXPECT_EQ(later.links[0], L(kA, kB, 10, 30, 2, 3, 3, kGenAB, true, kTruck));
  // DO1 and DO2 fall due on days 1 and 2, before this horizon. The links stay because their
  // processes still apply, but their type drops from 3 to 1.
  const Analysis last = Analyse(kItem, Day(3), Day(4));
  EXPECT_EQ(last.links[0], L(kA, kB, 0, 0, 2, 1, 3, kGenAB, true, kTruck));
  EXPECT_EQ(last.links[1], L(kA, kC, 0, 0, 1, 1, 1, kItmAC, true));
}

TEST_F(DistributionServicesTest, TheServicesDescribeTheirArguments) {
  using Described = std::vector<std::tuple<int32_t, bool>>;  // type, mandatory
  const std::pair<const char*, Described> services[] = {
      {"Distribution Analysis Metrics",
       {{OA_TYPE_DATE_TIME, true}, {OA_TYPE_DATE_TIME, true}, {OA_TYPE_RECORD_ID, false}}},
      {"BR: Create distribution process",
       {{OA_TYPE_STRING, true}, {OA_TYPE_RECORD_ID, false}, {OA_TYPE_RECORD_ID, true}, {OA_TYPE_RECORD_ID, true},
        {OA_TYPE_RECORD_ID, false}, {OA_TYPE_INTEGER, true}}}};
  for (const auto& [name, expected] : services) {
    OAHandle service = OA_NULL_HANDLE;
    ASSERT_EQ(OACreateServiceInstance(trn, name, &service), OA_OK) << name;
    Keep(service, OAReleaseService);
    int32_t count = 0;
    const OAArgumentDescription* described = OAGetServiceArgsDesc(service, &count);
    Described got;
    // The mandatory flag is reduced to a bool so that the whole list, including its length,
    // compares with the expected one.
    for (int32_t i = 0; i < count; ++i) got.emplace_back(described[i].type, described[i].mandatory != 0);
    EXPECT_EQ(got, expected) << name;
    EXPECT_EQ(OAGetServiceReturnType(service), OA_TYPE_RECORD_ID) << name;
  }
}

// The start must lie strictly before the end, else the reason is 2700. The scope must be an item
// or a planning group; any other object, or an id that does not exist, gives 2701.
TEST_F(DistributionServicesTest, AnalysisRefusals) {
  struct Case {
    const char* what;
    int64_t start, end;
    std::optional<int32_t> object;
    int32_t reason;
  } cases[] = {
      {"equal dates", Day(2), Day(2), std::nullopt, 2700},
      {"inverted dates", Day(3), Day(1), std::nullopt, 2700},
      {"a warehouse for an item", Day(0), Day(4), kA, 2701},
      {"a warehouse item for an item", Day(0), Day(4), kItemA, 2701},
      {"no such object", Day(0), Day(4), kNoSuchObject, 2701},
  };
  for (const Case& c : cases) {
    const Run run = Start("Distribution Analysis Metrics", {At(c.start), At(c.end), c.object ? Id(*c.object) : None()});
    EXPECT_EQ(run.start, OA_SERVICE_CANNOT_START) << c.what;
    EXPECT_EQ(run.status, OA_SERVICE_ENDED) << c.what;
    // All cases run in the same transaction, yet each list holds exactly two codes, so the errors
    // of one refusal do not pile up on those of the one before.
    EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{c.reason, OA_SERVICE_CANNOT_START})) << c.what;
  }
  // The analysis reads in a read-only transaction too.
  const OAHandle viewer = LogOn("viewer", "v", "dist01");
  EXPECT_GT(Start("Distribution Analysis Metrics", {At(Day(0)), At(Day(4)), None()}, Transaction(viewer)).value, 0);
}

TEST_F(DistributionServicesTest, ACreatedItemProcessIsTheItemsSourcingAndTheNextAnalysisShowsIt) {
  // ITEM@A is the receiving item, so the service looks for the same item at the supplying
  // warehouse B and should record ITEM@B as fromWarehouseItemP.
  const Run made = Create("ITM-BA", std::nullopt, kB, kA, kItemA, 7200);
  ASSERT_EQ(made.start, OA_OK);
  ASSERT_EQ(made.status, OA_SERVICE_COMPLETED);
  const int32_t id = made.value;
  ASSERT_GT(id, 0);
  // The keys are compared as pointers, not as text, so this map serves only to be walked through;
  // a lookup by field name would not be reliable. Weight 1 and cost 0 are not passed to the
  // service and are what it sets itself.
  const std::map<const char*, double> expected = {
      {"warehouseSupplyingP", kB}, {"warehouseReceivingP", kA}, {"warehouseItemP", kItemA},
      {"fromWarehouseItemP", kItemB}, {"isGeneric", 0}, {"weight", 1}, {"cost", 0}, {"supplyTime", 7200},
      {"transportResourceP", -1}, {"planningWarehouseItemGroupPV.Count()", 0}, {"warehouseItemPV.Count()", 0}};
  for (const auto& [field, value] : expected) EXPECT_EQ(Field(id, field), value) << field;
  const std::vector<int32_t> sourcing = Members(kItemA, "sourcingProcessPV", "BOSourcingProcess");
  EXPECT_NE(std::find(sourcing.begin(), sourcing.end(), id), sourcing.end());

  const Analysis a = Analyse(kItem);
  // The four links of ITEM plus the new B to A one, which sorts between A/C and B/C and so stands
  // at index 2.
  ASSERT_EQ(a.links.size(), 5u);
  EXPECT_EQ(a.links[2], L(kB, kA, 0, 0, 1, 1, 1, id, true));
  for (const Row& link : Analyse(std::nullopt).links) EXPECT_NE(link[7], id) << "not without an item";

  // The link by the name the client destroys it by takes the item off the process.
  EXPECT_EQ(OADestroyLink(trn, id, "sourcingProcessPV", kItemA), OA_OK);
  // The link is held by the process's own warehouseItemP reference. Destroying it through
  // sourcingProcessPV clears that reference but leaves the process in place, neither generic nor
  // tied to a group.
  EXPECT_EQ(Field(id, "warehouseItemP"), -1);
  EXPECT_TRUE(Members(kItemA, "sourcingProcessPV", "BOSourcingProcess").empty());
  EXPECT_EQ(OADestroyLink(trn, id, "sourcingProcessPV", kItemA), OA_RECORD_NOT_FOUND) << "linked no more";
  EXPECT_EQ(Analyse(kItem).links.size(), 4u) << "a process of no item applies to nothing";
  // Made again the same way; from the warehouse item's side the index is no N-N one.
  EXPECT_EQ(OACreateNewLink(trn, kItemA, "sourcingProcessPV", id), OA_UNDEFINED);
  // The process must come first and the warehouse item second, the reverse of the refused call
  // above.
  EXPECT_EQ(OACreateNewLink(trn, id, "sourcingProcessPV", kItemA), OA_OK);
  EXPECT_EQ(Field(id, "warehouseItemP"), kItemA);
  EXPECT_EQ(OACreateNewLink(trn, id, "sourcingProcessPV", kC), OA_UNDEFINED) << "a warehouse has no such index";

  // Rolls back the creation together with the link changes made after it. The same trn is then
  // used again for the reads below.
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Field(id, "id"), -99) << "rolled back, it is gone";
  EXPECT_EQ(Analyse(kItem).links.size(), 4u);
}

TEST_F(DistributionServicesTest, GenericAndGroupProcesses) {
  // With no link the process is generic. TRUCK itself runs from A to B, but the service accepts it
  // for C to A: the resource's own route is not matched against the process.
  const Run generic = Create("GEN-CA", kTruck, kC, kA, std::nullopt, 0);
  ASSERT_EQ(generic.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Field(generic.value, "isGeneric"), 1);
  EXPECT_EQ(Field(generic.value, "transportResourceP"), kTruck);
  EXPECT_EQ(Field(generic.value, "warehouseItemP"), -1);
  EXPECT_EQ(Field(generic.value, "fromWarehouseItemP"), -1);

  // GRP is accepted for B because its members ITEM@B and PART@B are there. The group is stored in
  // a multi-valued index, not in a single reference, hence the check through Members and Count().
  const Run group = Create("GRP-AB", std::nullopt, kA, kB, kGroup, 3600);
  ASSERT_EQ(group.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Field(group.value, "isGeneric"), 0);
  EXPECT_EQ(Members(group.value, "planningWarehouseItemGroupPV", "BOPlanningWarehouseItemGroup"),
            std::vector<int32_t>{kGroup});
  EXPECT_EQ(Field(group.value, "planningWarehouseItemGroupPV.Count()"), 1);
  // A warehouse item of another item at the supplying warehouse is not taken: PART has none at C.
  const Run part = Create("ITM-CB", std::nullopt, kC, kB, kPartB, 0);
  ASSERT_EQ(part.status, OA_SERVICE_COMPLETED);
  EXPECT_EQ(Field(part.value, "fromWarehouseItemP"), -1);

  // Every item: the generic C->A is a new row; A->B keeps the generic process before the new group's.
  const Analysis a = Analyse(std::nullopt);
  // The rows are A/B, A/C, B/C, C/A and C/B. ITM-CB adds none, since an item's own process is left
  // out when every item is in scope.
  ASSERT_EQ(a.links.size(), 5u);
  EXPECT_EQ(a.links[0], L(kA, kB, 10, 30, 2, 3, 3, kGenAB, true, kTruck));
  EXPECT_EQ(a.links[3], L(kC, kA, 0, 0, 1, 1, 3, generic.value, true, kTruck));
  // The group: its own process first.
  EXPECT_EQ(Analyse(kGroup).links[0], L(kA, kB, 10, 30, 1, 3, 2, group.value, true));
  // Reading the count through a second transaction shows that the link to the group was stored
  // along with the process and was not just visible inside trn.
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_EQ(Field(group.value, "planningWarehouseItemGroupPV.Count()", Transaction(admin)), 1) << "committed";
}

// Each case breaks a single rule and keeps its other arguments valid, so the reason code can come
// only from that rule. A code of blanks counts as empty and shares reason 2707 with a code already
// in use.
TEST_F(DistributionServicesTest, CreationRefusals) {
  struct Case {
    const char* what;
    const char* code;
    std::optional<int32_t> transport;
    int32_t from, to;
    std::optional<int32_t> link;
    int32_t supplyTime;
    int32_t reason;
  } cases[] = {
      {"no such supplying warehouse", "X", std::nullopt, kNoSuchObject, kA, std::nullopt, 0, 2702},
      {"a site as receiving warehouse", "X", std::nullopt, kA, kSite, std::nullopt, 0, 2702},
      {"the same warehouse", "X", std::nullopt, kA, kA, std::nullopt, 0, 2703},
      {"a warehouse as transport resource", "X", kB, kA, kB, std::nullopt, 0, 2704},
      {"a warehouse item of another warehouse", "X", std::nullopt, kA, kB, kItemA, 0, 2705},
      {"a group with no member in the receiving warehouse", "X", std::nullopt, kB, kA, kGroup, 0, 2705},
      {"an item instead of its warehouse item", "X", std::nullopt, kA, kB, kItem, 0, 2705},
      {"a negative supply time", "X", std::nullopt, kA, kB, std::nullopt, -1, 2706},
      {"a code taken", "GEN-AB", std::nullopt, kC, kA, std::nullopt, 0, 2707},
      {"an empty code", "  ", std::nullopt, kC, kA, std::nullopt, 0, 2707},
  };
  for (const Case& c : cases) {
    const Run run = Create(c.code, c.transport, c.from, c.to, c.link, c.supplyTime);
    EXPECT_EQ(run.start, OA_SERVICE_CANNOT_START) << c.what;
    EXPECT_EQ(ErrorCodes(), (std::vector<int32_t>{c.reason, OA_SERVICE_CANNOT_START})) << c.what;
  }
  const OAString code[] = {"code"};
  const OAHandle cursor = Keep(OACreateCursor(trn, "BODistributionProcess", code, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
  // The five are the processes 60 to 64 of the plan, NOWHERE included. A refusal that left a
  // record behind would raise the count.
  EXPECT_EQ(OAGetCount(cursor), 5) << "nothing made";
  // A read-only transaction takes no business rule.
  const OAHandle viewer = LogOn("viewer", "v", "dist01");
  const OAHandle readOnly = Transaction(viewer);
  // The arguments are valid, so the refusal comes from the transaction alone, and the start
  // returns its own code instead of OA_SERVICE_CANNOT_START.
  EXPECT_EQ(Create("X", std::nullopt, kC, kA, std::nullopt, 0, readOnly).start, OA_READ_ONLY_GRANTED);
}

}  // namespace distribution_test
