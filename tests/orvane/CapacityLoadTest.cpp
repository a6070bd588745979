// "Capacity Resource Utilization Metrics" on a small network worked out by hand.
//
// Day d = Monday 2027-01-04 plus d days; the horizon is days 0-3. Bucket
// periods P1 (days 0-1) and P2 (days 2-3).
// Storage ST (site S, into W) holds I1 (a pallet per 2, 2 kg each), I2 (a
// pallet each) and I3 (no conversion: not counted). Its pallet profiles:
// OWN cost 1 (10 a day in P1 and P2), RENT cost 2 (5, 5), EXTRA cost 3 (2 in
// P1, none in P2), OVERFLOW cost 9 (infinite); its kilogram profile: OWN
// cost 1 (1000 in P1 only).
//   I1: 20 on hand, 8 to a customer on day 1, 30 bought due day 2 (planned
//   day 1). I2: 8 on hand. I3: 100 on hand.
//   Due dates (infinite capacity): I1 holds 20, 12, 42, 42: pallets 10, 6,
//   21, 21, plus I2's 8: 18, 14, 29, 29; kilograms 40, 24, 84, 84.
//   Pallets cheapest first: day 0: 10, 5, 2, 1; day 1: 10, 4, 0, 0; days 2-3
//   (EXTRA has none): 10, 5, 0, 14. Kilograms on days 2-3: no capacity, all
//   84 on OWN.
// Transport TR (W2 to W, site T) and TR2 (the same pair: TR, the lower id,
// takes its orders); TR3 (W to W2, site S). TR's pallet profile: 20 a day in
// P1, none in P2.
//   D1: 10 of I1 from W2, ships day 1 (planned start), day 0 (due start);
//   D2: 4, no start dates, ends day 3 10:00, one day in transit: ships day 2.
//   D3: 6 of I1 to W2 on TR3 (the receiving item has no conversion: the sending one's).
// Storage ST3 (site U, into W3) holds I4 (12 on hand, a pallet each); its
// pallet profiles OWN cost 1 (10 in P1 and P2) and RENT cost 2 (5 in P1).
//
// "Rsc Utilization Performance Metrics" over the same days: a period is a
// resource's day with a UOM of finite capacity above 0, its load the highest
// use over capacity of those UOMs.
//   Site S, due dates: ST's pallets are infinite (OVERFLOW), its kilograms
//   1000 on days 0-1 only: loads 40/1000 = 0.04 and 24/1000 = 0.024, average
//   0.032; at a threshold of 0.03 day 0 is overloaded (0.04). TR3: infinite,
//   then none: no period.
//   Site U: ST3 uses 12 a day of 15 (days 0-1, min cost 10) and of 10 (days
//   2-3): loads 0.8, 0.8, 1.2, 1.2, average 1; above 100 % days 2-3 (1.2);
//   over the minimum cost every day (12 > 10).
//   Site T, planned dates: TR ships 0 and 5 of 20 on days 0-1 (then none):
//   loads 0 and 0.25, average 0.125; at 0.2 day 1 is overloaded. TR2 has no
//   capacity: two transport resources, two periods.

#include <QtCore/QVariant>
#include <algorithm>
#include <thread>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace capacity_load_test {

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Int;

constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int64_t kH = 3600;
constexpr int64_t At(int64_t day, int64_t hour) { return kT0 + day * 86400 + hour * kH; }

enum : int32_t {
  kS = 10, kT = 11, kW = 12, kW2 = 13, kI1 = 20, kST = 40, kST2 = 41, kTR = 42, kTR2 = 43, kTR3 = 44, kPal = 50,
  kKg = 51, kOwn = 52, kRent = 53, kExtra = 54, kOverflow = 55
};

QByteArray Network() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOSite id=10 code="S"
BOSite id=11 code="T"
BOWarehouse id=12 code="W" siteP=10
BOWarehouse id=13 code="W2" siteP=11
BOSKUItem id=19 code="I"
BOWarehouseSKUItem id=20 code="I1" itemP=19 siteP=10 warehouseP=12 storageResourceP=40
BOWarehouseSKUItem id=21 code="I2" itemP=19 siteP=10 warehouseP=12 storageResourceP=40
BOWarehouseSKUItem id=22 code="I3" itemP=19 siteP=10 warehouseP=12 storageResourceP=40
BOWarehouseSKUItem id=23 code="I1@W2" itemP=19 siteP=11 warehouseP=13
BOStorageResource id=40 code="ST" parentSiteP=10 toWarehouseP=12
BOStorageResource id=41 code="ST2" parentSiteP=11 toWarehouseP=13
BOTransportResource id=42 code="TR" parentSiteP=11 fromWarehouseP=13 toWarehouseP=12
BOTransportResource id=43 code="TR2" parentSiteP=11 fromWarehouseP=13 toWarehouseP=12
BOTransportResource id=44 code="TR3" parentSiteP=10 fromWarehouseP=12 toWarehouseP=13
BOCapacityUOM id=50 code="PAL"
BOCapacityUOM id=51 code="KG"
BOCapacityCategory id=52 code="OWN"
BOCapacityCategory id=53 code="RENT"
BOCapacityCategory id=54 code="EXTRA"
BOCapacityCategory id=55 code="OVERFLOW"
BOCapacityUOMConversion id=56 warehouseItemP=20 capacityUOMP=50 multiplier=0.5
BOCapacityUOMConversion id=57 warehouseItemP=20 capacityUOMP=51 multiplier=2
BOCapacityUOMConversion id=58 warehouseItemP=21 capacityUOMP=50 multiplier=1
BOBucketType id=60 code="BT"
BOCapacityProfile id=70 capacityResourceP=40 capacityUOMP=50 capacityCategoryP=52 cost=1
BOCapacityProfile id=71 capacityResourceP=40 capacityUOMP=50 capacityCategoryP=53 cost=2
BOCapacityProfile id=72 capacityResourceP=40 capacityUOMP=50 capacityCategoryP=54 cost=3
BOCapacityProfile id=73 capacityResourceP=40 capacityUOMP=50 capacityCategoryP=55 cost=9
BOCapacityProfile id=74 capacityResourceP=40 capacityUOMP=51 capacityCategoryP=52 cost=1
BOCapacityProfile id=75 capacityResourceP=42 capacityUOMP=50 capacityCategoryP=52 cost=1
BOCapacityProfile id=76 capacityResourceP=43 capacityUOMP=50 capacityCategoryP=52 cost=1
BOCapacityProfile id=77 capacityResourceP=44 capacityUOMP=50 capacityCategoryP=52 cost=1
BOSite id=14 code="U"
BOWarehouse id=15 code="W3" siteP=14
BOWarehouseSKUItem id=24 code="I4" itemP=19 siteP=14 warehouseP=15 storageResourceP=45
BOStorageResource id=45 code="ST3" parentSiteP=14 toWarehouseP=15
BOCapacityUOMConversion id=59 warehouseItemP=24 capacityUOMP=50 multiplier=1
BOCapacityProfile id=78 capacityResourceP=45 capacityUOMP=50 capacityCategoryP=52 cost=1
BOCapacityProfile id=79 capacityResourceP=45 capacityUOMP=50 capacityCategoryP=53 cost=2
)";
  auto line = [&](const QString& l) { text += l.toUtf8() + '\n'; };
  line(QStringLiteral("BOBucketPeriod id=61 bucketTypeP=60 startDate=%1 endDate=%2").arg(At(0, 0)).arg(At(2, 0)));
  line(QStringLiteral("BOBucketPeriod id=62 bucketTypeP=60 startDate=%1 endDate=%2").arg(At(2, 0)).arg(At(4, 0)));
  int id = 100;
  auto capacity = [&](int profile, int period, double max) {
    line(QStringLiteral("BOCapacity id=%1 capacityProfileP=%2 bucketPeriodP=%3 maxCapacity=%4").arg(id++).arg(profile).arg(period).arg(max));
  };
  capacity(70, 61, 10), capacity(70, 62, 10), capacity(71, 61, 5), capacity(71, 62, 5), capacity(72, 61, 2);
  capacity(73, 61, -1), capacity(73, 62, -1), capacity(74, 61, 1000), capacity(75, 61, 20), capacity(77, 61, -1);
  capacity(78, 61, 10), capacity(78, 62, 10), capacity(79, 61, 5);
  auto transaction = [&](const char* cls, int item, int type, double qty, int64_t due, int64_t planned) {
    line(QStringLiteral("%1 id=%2 warehouseItemP=%3 type=%4 quantity=%5 dueDate=%6 plannedDate=%7")
             .arg(cls).arg(id++).arg(item).arg(type).arg(qty).arg(due).arg(planned));
  };
  transaction("BOSupplyTransaction", 20, 8, 20, At(0, 0), At(0, 0));
  transaction("BODemandTransaction", 20, 5, 8, At(1, 12), At(1, 12));
  transaction("BOSupplyTransaction", 20, 3, 30, At(2, 12), At(1, 12));
  transaction("BOSupplyTransaction", 21, 8, 8, At(0, 0), At(0, 0));
  transaction("BOSupplyTransaction", 22, 8, 100, At(0, 0), At(0, 0));
  transaction("BOSupplyTransaction", 24, 8, 12, At(0, 0), At(0, 0));
  line(QStringLiteral("BODistributionOrder id=80 code=\"D1\" warehouseItemP=20 warehouseItemDistributionOriginP=23 quantity=10 "
                      "plannedStartDate=%1 plannedEndDate=%2 dueStartDate=%3 dueDate=%4")
           .arg(At(1, 6)).arg(At(2, 6)).arg(At(0, 6)).arg(At(1, 6)));
  line(QStringLiteral("BODistributionOrder id=81 code=\"D2\" warehouseItemP=20 warehouseItemDistributionOriginP=23 quantity=4 "
                      "plannedEndDate=%1 dueDate=%1 transferTime=86400")
           .arg(At(3, 10)));
  line(QStringLiteral("BODistributionOrder id=82 code=\"D3\" warehouseItemP=23 warehouseItemDistributionOriginP=20 quantity=6 "
                      "plannedStartDate=%1 plannedEndDate=%2 dueStartDate=%1 dueDate=%2")
           .arg(At(0, 6)).arg(At(1, 6)));
  return text;
}

double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double(f.value.asInt64);
    case OA_TYPE_NULL: return -99;
    default: return double(f.value.asInt);
  }
}

using Row = std::vector<double>;
using Rows = std::vector<Row>;

struct IdList {
  explicit IdList(std::vector<int64_t> ids, int32_t type = OA_TYPE_RECORD_ID) : elements(ids.size()) {
    for (size_t k = 0; k < ids.size(); ++k) elements[k].asInt64 = ids[k];
    value = orvane::args::Null();
    value.isArray = 1;
    value.elementType = type;
    value.arrayValues = elements.data();
    value.arrayCount = int32_t(elements.size());
  }
  std::vector<OAArgumentElement> elements;
  OAArgumentValue value;
};

class CapacityLoadTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("cap01"),
        WriteFile(QStringLiteral("cap01.txt"), Network()), {{QStringLiteral("admin"), QStringLiteral("a")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "cap01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = NewTransaction();
  }
  OAHandle NewTransaction() {
    return Keep(OAStartTransaction(OAGetRootTrn(admin), OA_TRN_READ_WRITE, "cap"), OAReleaseTransaction);
  }
  struct Run {
    int32_t start = 0, status = 0, value = -1;
  };
  Run Start(bool transport, std::vector<int64_t> objects, std::vector<int64_t> roles, int32_t mode, int64_t from = At(0, 0),
            int64_t to = At(4, 0), OAHandle in = OA_NULL_HANDLE) {
    const IdList ids(std::move(objects)), kinds(std::move(roles), OA_TYPE_INTEGER);
    const std::vector<OAArgumentValue> args{Bool(transport), At(from), At(to), ids.value, kinds.value, Int(mode)};
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(in ? in : trn, "Capacity Resource Utilization Metrics", &service), OA_OK);
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED) run.value = v->value.asInt;
    return run;
  }
  int32_t Answer(bool transport, std::vector<int64_t> objects, std::vector<int64_t> roles, int32_t mode) {
    const Run run = Start(transport, std::move(objects), std::move(roles), mode);
    EXPECT_EQ(run.start, OA_OK);
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED);
    return run.value;
  }
  Rows Read(int32_t master, const char* index, const char* cls, std::vector<OAString> fields, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle cursor = Keep(
        OACreateChildCursor(master, in ? in : trn, index, cls, fields.data(), int32_t(fields.size()), OA_NULL_HANDLE),
        OAReleaseCursor);
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Rows out;
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) {
      Row& row = out.emplace_back();
      for (size_t i = 0; i < fields.size(); ++i) row.push_back(Number(record.values[i]));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<double> Resources(int32_t top) {
    std::vector<double> out;
    const OAHandle cursor = Keep(OACreateChildCursor(top, trn, "PAECapacityResourcePV", "BOPAECapacityResource",
                                                     std::vector<OAString>{"capacityResourceP"}.data(), 1, OA_NULL_HANDLE),
                                 OAReleaseCursor);
    OARecordValues record{};
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK) out.push_back(Number(record.values[0]));
    return out;
  }
  // Per UOM and day: resource, UOM, day, total capacity, min-cost capacity, used.
  Rows Days(int32_t top) {
    Rows rows = Read(top, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityUtilDataPV", "BOPAECapacityUtilData",
                     {"PAECapacityResourceP.capacityResourceP", "PAECapacityUOMP.capacityUOMP", "startDate",
                      "totalCapacityAvailable", "minCostCapacityAvailable", "totalCapacityUsed"});
    for (Row& r : rows) r[2] = (r[2] - kT0) / 86400;
    return rows;
  }
  // Per category and day: UOM, day, category, capacity, used.
  Rows Categories(int32_t top) {
    Rows rows = Read(top, "PAECapacityResourcePV.PAECapacityUOMPV.PAECapacityCategoryPV.PAECapacityAvailablePV",
                     "BOPAECapacityAvailable",
                     {"PAECapacityCategoryP.PAECapacityUOMP.capacityUOMP", "PAECapacityUtilDataP.startDate",
                      "PAECapacityCategoryP.capacityCategoryP", "capacityAvailable", "capacityUsed"});
    for (Row& r : rows) r[1] = (r[1] - kT0) / 86400;
    return rows;
  }
  std::vector<int32_t> ErrorCodes(OAHandle in) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in, &count);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(errors[i].code);
    return out;
  }
  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(CapacityLoadTest, StorageCategoriesFillCheapestFirst) {
  const int32_t top = Answer(false, {kST}, {}, 1);
  ASSERT_GT(top, 0);
  //                 resource uom day total min-cost used
  EXPECT_EQ(Days(top), (Rows{{kST, kPal, 0, -1, 10, 18}, {kST, kPal, 1, -1, 10, 14}, {kST, kPal, 2, -1, 10, 29},
                             {kST, kPal, 3, -1, 10, 29}, {kST, kKg, 0, 1000, 1000, 40}, {kST, kKg, 1, 1000, 1000, 24},
                             {kST, kKg, 2, 0, 0, 84}, {kST, kKg, 3, 0, 0, 84}}));
  const Rows categories = Categories(top);
  Rows pallets;
  std::copy_if(categories.begin(), categories.end(), std::back_inserter(pallets), [](const Row& r) { return r[0] == kPal; });
  //                               uom day category capacity used
  EXPECT_EQ(pallets, (Rows{{kPal, 0, kOwn, 10, 10}, {kPal, 0, kRent, 5, 5}, {kPal, 0, kExtra, 2, 2}, {kPal, 0, kOverflow, -1, 1},
                           {kPal, 1, kOwn, 10, 10}, {kPal, 1, kRent, 5, 4}, {kPal, 1, kExtra, 2, 0}, {kPal, 1, kOverflow, -1, 0},
                           {kPal, 2, kOwn, 10, 10}, {kPal, 2, kRent, 5, 5}, {kPal, 2, kExtra, 0, 0}, {kPal, 2, kOverflow, -1, 14},
                           {kPal, 3, kOwn, 10, 10}, {kPal, 3, kRent, 5, 5}, {kPal, 3, kExtra, 0, 0}, {kPal, 3, kOverflow, -1, 14}}));
  EXPECT_EQ(std::count_if(categories.begin(), categories.end(), [](const Row& r) { return r[0] == kKg && r[1] >= 2 && r[4] == 84; }), 2)
      << "without capacity the kilograms stay on their only category";
  // Planned dates (finite): the purchase is in on day 1.
  EXPECT_EQ(Days(Answer(false, {kST}, {}, 2))[1], (Row{kST, kPal, 1, -1, 10, 29}));
  // The resource's own rows through the same index: both UOMs' days.
  const Rows own = Read(top, "PAECapacityResourcePV.PAECapacityUtilDataPV", "BOPAECapacityUtilData", {"totalCapacityUsed"});
  EXPECT_EQ(own.size(), 8u);
}

// Days before the bucket series (days -2 and -1) have no capacity in any
// profile: 0, while the stock on hand already takes room (pallets: I1's 20
// at 0.5 + I2's 8 = 18; kilograms: I1's 20 at 2 = 40). From day 0 the
// pallets are infinite (OVERFLOW), the kilograms 1000.
TEST_F(CapacityLoadTest, DaysBeforeTheBucketSeriesHaveNoCapacityAndTheirStockAsUse) {
  const Run run = Start(false, {kST}, {}, 1, At(-2, 0), At(1, 0));
  ASSERT_EQ(run.status, OA_SERVICE_COMPLETED);
  //                 resource uom day total min-cost used
  EXPECT_EQ(Days(run.value), (Rows{{kST, kPal, -2, 0, 0, 18}, {kST, kPal, -1, 0, 0, 18}, {kST, kPal, 0, -1, 10, 18},
                                   {kST, kKg, -2, 0, 0, 40}, {kST, kKg, -1, 0, 0, 40}, {kST, kKg, 0, 1000, 1000, 40}}));
  // Every category of a day before the series has 0; the use stays on the last (OVERFLOW, the dearest).
  const Rows categories = Categories(run.value);
  Rows before;
  std::copy_if(categories.begin(), categories.end(), std::back_inserter(before),
               [](const Row& r) { return r[0] == kPal && r[1] == -2; });
  EXPECT_EQ(before, (Rows{{kPal, -2, kOwn, 0, 0}, {kPal, -2, kRent, 0, 0}, {kPal, -2, kExtra, 0, 0},
                          {kPal, -2, kOverflow, 0, 18}}));
}

// The storage and transport figures of the utilisation monitor come from the same days (worked out above).
TEST_F(CapacityLoadTest, TheUtilizationMonitorFiguresStorageAndTransportFromTheSameDays) {
  auto figures = [&](int32_t site, double threshold, int32_t mode, std::vector<OAString> names) {
    const double dayZero = double(kT0) / 86400 + 25569;
    const std::vector<OAArgumentValue> args{orvane::args::Real(dayZero), At(At(4, 0)), orvane::args::Real(threshold),
                                            Int(mode), orvane::args::Id(site)};
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(trn, "Rsc Utilization Performance Metrics", &service), OA_OK);
    Keep(service, OAReleaseService);
    EXPECT_EQ(OAStartService(service, args.data(), int32_t(args.size())), OA_OK);
    int32_t status = 0;
    while ((status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    EXPECT_EQ(status, OA_SERVICE_COMPLETED);
    const OAField* v = OAGetServiceReturnValue(service);
    const int32_t id = v ? v->value.asInt : 0;
    const OAHandle object = Keep(OAGetObject(trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    Row out;
    if (object && OAGetValues(object, names.data(), int32_t(names.size()), &values) == OA_OK && values)
      for (size_t i = 0; i < names.size(); ++i) out.push_back(Number(values[i]));
    return std::pair{id, out};
  };
  const std::vector<OAString> storage = {"storageRscCount", "storagePeriodCount", "storageAverageLoad",
                                         "storageOverloadedPeriodCount", "storageAverageOverload", "storageMaxOverload",
                                         "storageOverMinCostCapacityRscCount", "storageOverMinCostCapacityPeriodCount",
                                         "PAEResourceProblemOvrStorPV.Count()"};
  const std::vector<OAString> transport = {"transportRscCount", "transportPeriodCount", "transportAverageLoad",
                                           "transportOverloadedPeriodCount", "transportAverageOverload",
                                           "transportMaxOverload", "transportOverMinCostCapacityRscCount",
                                           "transportOverMinCostCapacityPeriodCount", "PAEResourceProblemOvrTransPV.Count()"};
  const struct {
    const char* what;
    int32_t site;
    double threshold;
    int32_t mode;
    const std::vector<OAString>& names;
    Row expected;
  } cases[] = {
      {"site S storage, due dates", kS, 1.0, 1, storage, {1, 2, 0.032, 0, 0, 0, 0, 0, 0}},
      {"site S storage at 3 %", kS, 0.03, 1, storage, {1, 2, 0.032, 1, 0.04, 0.04, 0, 0, 1}},
      {"site U storage", 14, 1.0, 2, storage, {1, 4, 1.0, 2, 1.2, 1.2, 1, 4, 1}},
      {"site S transport: none finite", kS, 1.0, 2, transport, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"site T transport at 20 %", kT, 0.2, 2, transport, {2, 2, 0.125, 1, 0.25, 0.25, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Row got = figures(c.site, c.threshold, c.mode, c.names).second;
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.names[i];
  }
  // The overloaded storage resource with its days and its highest load.
  const int32_t id = figures(14, 1.0, 2, storage).first;
  EXPECT_EQ(Read(id, "PAEResourceProblemOvrStorPV", "BOPAEResourceProblem", {"resourceP", "overloadedPeriodCount", "maxOverload"}),
            (Rows{{45, 2, 1.2}}));
}

TEST_F(CapacityLoadTest, TransportShipmentsByDay) {
  const int32_t finite = Answer(true, {kTR, kTR2, kTR3}, {}, 2);
  EXPECT_EQ(Days(finite), (Rows{{kTR, kPal, 0, 20, 20, 0}, {kTR, kPal, 1, 20, 20, 5}, {kTR, kPal, 2, 0, 0, 2},
                                {kTR, kPal, 3, 0, 0, 0}, {kTR2, kPal, 0, 0, 0, 0}, {kTR2, kPal, 1, 0, 0, 0},
                                {kTR2, kPal, 2, 0, 0, 0}, {kTR2, kPal, 3, 0, 0, 0}, {kTR3, kPal, 0, -1, -1, 3},
                                {kTR3, kPal, 1, -1, -1, 0}, {kTR3, kPal, 2, 0, 0, 0}, {kTR3, kPal, 3, 0, 0, 0}}));
  // Due dates: D1 ships on day 0.
  const Rows infinite = Days(Answer(true, {kTR}, {}, 1));
  EXPECT_EQ(infinite[0], (Row{kTR, kPal, 0, 20, 20, 5}));
  EXPECT_EQ(infinite[1], (Row{kTR, kPal, 1, 20, 20, 0}));
}

TEST_F(CapacityLoadTest, ResourcesFromSitesWarehousesByRoleOrDirectly) {
  struct Case {
    bool transport;
    std::vector<int64_t> objects, roles;
    std::vector<double> resources;
  };
  const Case cases[] = {
      {true, {kS}, {}, {kTR3}},
      {true, {kW}, {1}, {kTR, kTR2}},
      {true, {kW}, {0}, {kTR3}},
      {true, {kW}, {2}, {kTR, kTR2, kTR3}},
      {true, {kTR3, kW, kT}, {1}, {kTR3, kTR, kTR2}},  // in the order asked, each once
      {false, {kW}, {2}, {kST}},
      {false, {kT, kST}, {}, {kST2, kST}},
  };
  for (const Case& c : cases) EXPECT_EQ(Resources(Answer(c.transport, c.objects, c.roles, 2)), c.resources);
}

TEST_F(CapacityLoadTest, BadArgumentsAreRefusedAtTheStart) {
  struct Case {
    bool transport;
    std::vector<int64_t> objects, roles;
    int32_t mode;
    int64_t from, to;
    int32_t reason;
  };
  const Case cases[] = {
      {true, {kST}, {}, 2, At(0, 0), At(4, 0), 4171},   // a storage resource asked as transport
      {false, {kI1}, {}, 2, At(0, 0), At(4, 0), 4171},  // not a site, warehouse or resource
      {false, {}, {}, 2, At(0, 0), At(4, 0), 4171},
      {true, {kW}, {}, 2, At(0, 0), At(4, 0), 4172},    // a warehouse without its role
      {true, {kW}, {5}, 2, At(0, 0), At(4, 0), 4172},
      {true, {kTR}, {}, 3, At(0, 0), At(4, 0), 2901},
      {true, {kTR}, {}, 2, At(4, 0), At(0, 0), 2900},
  };
  for (const Case& c : cases) {
    const OAHandle t = NewTransaction();
    EXPECT_EQ(Start(c.transport, c.objects, c.roles, c.mode, c.from, c.to, t).start, 2080) << c.reason;
    EXPECT_EQ(ErrorCodes(t), (std::vector<int32_t>{c.reason, 2080}));
  }
}

TEST_F(CapacityLoadTest, AnswersAreTheSameEachTimeAndGoOnRollback) {
  const int32_t first = Answer(false, {kS}, {}, 1);
  EXPECT_EQ(Days(first), Days(Answer(false, {kS}, {}, 1)));
  EXPECT_EQ(Categories(first), Categories(Answer(false, {kS}, {}, 1)));
  ASSERT_EQ(OARollback(trn), OA_OK);
  const OAHandle object = OAGetObject(trn, first);
  EXPECT_EQ(object, OA_NULL_HANDLE) << "rolled back, it is gone";
  if (object) OAReleaseObject(object);
}

}  // namespace capacity_load_test
