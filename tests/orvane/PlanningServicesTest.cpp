// The order-promising and allocation services on a small plan whose answers
// are worked out by hand beside each table.
//
// The plan (day d = Monday 2027-01-04 00:00 UTC plus d days, also the last
// on-hand update):
//   BOLT@W1 (constrained; bought, supply time 3 days):
//     on hand 10; demand 4 on day 1; supply 6 on day 3; demand 8 on day 4;
//     supply 5 on day 6; a forecast of 100 on day 2 (no demand for the ATP).
//     balance by day 0..6: 10 6 6 12 4 4 9; cumulative ATP: 4 4 4 4 4 4 9;
//     ATP: 4 on day 0, 5 on day 6.
//   BOLT@W2 (time fenced, fence two days; sent from W1 in one day):
//     on hand 3; demand 2 on day 0; supply 7 on day 1; demand 1 on day 5.
//     balance 1 8; cumulative ATP 1 8, unconstrained (-1) from day 2 on.
//   GEAR@W1 (constrained; made from 2 BOLT@W1 each, one hour each on PRESS):
//     a manufacturing order of 4 from day 1 08:00 (its supply on day 1 16:00),
//     a demand of 4 on day 2: ATP 0 throughout.
//   PRESS: one unit, open 08:00-16:00 on days 1 to 5; the order of 4 takes
//     08:00-12:00 of day 1.
//   BOLT@W1/P1, project P1's: 7 on hand; only answers for P1 see it.

#include <QtCore/QVariant>

#include "OrvaneFixture.h"
#include "orvane/api/OrvaneArguments.h"

namespace {

constexpr int64_t kDay = 86400, kHour = 3600;
constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }

enum : int32_t {
  kBoltItem = 20, kBoltW1 = 21, kBoltW2 = 22, kGearItem = 40, kGearW1 = 41,
  kW1 = 11, kW2 = 12, kOnHandW1 = 101, kSupply6 = 103, kDemand8 = 104, kSupply5 = 105,
  kOnHandW2 = 111, kSupply7 = 113, kProject = 50, kBoltP1 = 51, kOnHandP1 = 131
};

QByteArray PlanText() {
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="viewer" defaultAccess=2
BOSite id=10 code="S"
BOWarehouse id=11 code="W1" siteP=10
BOWarehouse id=12 code="W2" siteP=10
BOSupplier id=31 code="ACME" type=1
BOSKUItem id=20 code="BOLT"
BOSKUItem id=40 code="GEAR"
BOWarehouseSKUItem id=21 code="BOLT@W1" itemP=20 warehouseP=11 siteP=10 constraintType=1 defaultSourcingProcessP=30
BOWarehouseSKUItem id=22 code="BOLT@W2" itemP=20 warehouseP=12 siteP=10 constraintType=3 constraintTimeFence=172800 defaultSourcingProcessP=32
BOWarehouseSKUItem id=41 code="GEAR@W1" itemP=40 warehouseP=11 siteP=10 constraintType=1 defaultSourcingProcessP=42
BOPurchasingProcess id=30 code="BUY" warehouseItemP=21 supplierP=31 supplyTime=259200
BODistributionProcess id=32 code="SHIP" warehouseItemP=22 fromWarehouseItemP=21 supplyTime=86400
BOManufacturingProcess id=42 code="MAKE" warehouseItemP=41 siteP=10 supplyTime=864000
BOProcessStep id=43 code="10" sourcingProcessP=42
BOStandardBOMItem id=44 code="B" processStepP=43 warehouseItemP=21 quantity=2 quantityQualifier=1
BOStandardOperation id=45 processStepP=43 sequenceNumber=10 operationDurationQualifier=1 defaultPotentialResourceP=46
BOPotentialResource id=46 operationP=45 resourceP=47 operationDuration=3600 quantity=1
BOCalendar id=48 code="Shifts" siteP=10
BOProductionResource id=47 code="PRESS" siteP=10 calendarP=48 defNbrUnits=1
BOProject id=50 code="P1" siteP=10
BOProjectWarehouseSKUItem id=51 code="BOLT@W1/P1" itemP=20 warehouseP=11 siteP=10 projectP=50 constraintType=1
)";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  for (int d = 1; d <= 5; ++d)
    line(QStringLiteral("BOPeriod id=%1 calendarP=48 startDate=%2 endDate=%3").arg(60 + d).arg(Day(d) + 8 * kHour).arg(Day(d) + 16 * kHour));
  auto transaction = [&](int id, const char* cls, int wi, int type, double qty, int64_t date, int order = 0) {
    line(QStringLiteral("%1 id=%2 warehouseItemP=%3 type=%4 quantity=%5 dueDate=%6 plannedDate=%6%7")
             .arg(cls).arg(id).arg(wi).arg(type).arg(qty).arg(date)
             .arg(order ? QStringLiteral(" orderP=%1").arg(order) : QString()));
  };
  transaction(kOnHandW1, "BOSupplyTransaction", kBoltW1, 8, 10, Day(-5));
  transaction(102, "BODemandTransaction", kBoltW1, 5, 4, Day(1.5));
  transaction(kSupply6, "BOSupplyTransaction", kBoltW1, 3, 6, Day(3.5));
  transaction(kDemand8, "BODemandTransaction", kBoltW1, 5, 8, Day(4.5));
  transaction(kSupply5, "BOSupplyTransaction", kBoltW1, 3, 5, Day(6.5));
  transaction(106, "BODemandTransaction", kBoltW1, 7, 100, Day(2.5));
  transaction(kOnHandW2, "BOSupplyTransaction", kBoltW2, 8, 3, Day(-2));
  transaction(112, "BODemandTransaction", kBoltW2, 5, 2, Day(0.4));
  transaction(kSupply7, "BOSupplyTransaction", kBoltW2, 3, 7, Day(1.5));
  transaction(kOnHandP1, "BOSupplyTransaction", kBoltP1, 8, 7, Day(-1));
  transaction(114, "BODemandTransaction", kBoltW2, 5, 1, Day(5.5));
  line(QStringLiteral("BOManufacturingOrder id=49 code=\"MO1\" warehouseItemP=41 sourcingProcessP=42 quantity=4 "
                      "dueStartDate=%1 dueDate=%2").arg(Day(1) + 8 * kHour).arg(Day(1) + 16 * kHour));
  transaction(121, "BOSupplyTransaction", kGearW1, 1, 4, Day(1) + 16 * kHour, 49);
  transaction(122, "BODemandTransaction", kGearW1, 5, 4, Day(2.5));
  return text;
}

using orvane::args::At;
using orvane::args::Bool;
using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Real;
OAArgumentValue None() { return orvane::args::Null(); }

double Number(const OAField& f) {
  switch (f.type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return f.value.asDouble;
    case OA_TYPE_DATE_TIME: return double(f.value.asInt64);
    default: return double(f.value.asInt);
  }
}

// A row of an answer: warehouse item, date (0: none), quantity.
struct Line {
  int32_t warehouseItem;
  int64_t date;
  double quantity;
  bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "{" << l.warehouseItem << ", day " << double(l.date - kT0) / double(kDay) << ", " << l.quantity << "}";
}
using Lines = std::vector<Line>;

class PlanningServicesTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("atp01"),
        WriteFile(QStringLiteral("atp.txt"), PlanText()),
        {{QStringLiteral("admin"), QStringLiteral("a")}, {QStringLiteral("viewer"), QStringLiteral("v")}}, &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    admin = LogOn("admin", "a", "atp01");
    ASSERT_NE(admin, OA_NULL_HANDLE);
    trn = Transaction(admin);
  }
  OAHandle Transaction(OAHandle session) {
    return Keep(OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "answers"), OAReleaseTransaction);
  }

  // Runs the service to its end in the transaction: its return value, or the start's refusal as the status.
  struct Run {
    int32_t start = 0, status = 0;
    int32_t value = -1;
  };
  Run Start(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
    OAHandle service = OA_NULL_HANDLE;
    EXPECT_EQ(OACreateServiceInstance(in ? in : trn, name, &service), OA_OK) << name;
    Keep(service, OAReleaseService);
    Run run;
    run.start = OAStartService(service, args.data(), int32_t(args.size()));
    while ((run.status = OAGetServiceStatus(service)) == OA_SERVICE_RUNNING) std::this_thread::yield();
    if (const OAField* v = OAGetServiceReturnValue(service); v && run.status == OA_SERVICE_COMPLETED)
      run.value = v->value.asInt;
    return run;
  }
  int32_t Answer(const char* name, std::vector<OAArgumentValue> args, OAHandle in = OA_NULL_HANDLE) {
    const Run run = Start(name, std::move(args), in);
    EXPECT_EQ(run.start, OA_OK) << name;
    EXPECT_EQ(run.status, OA_SERVICE_COMPLETED) << name;
    return run.value;
  }
  std::vector<int32_t> ErrorCodes(OAHandle in = OA_NULL_HANDLE) {
    int32_t count = 0;
    const OAError* errors = OAGetLastErrors(in ? in : trn, &count);
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < count; ++i) codes.push_back(errors[i].code);
    return codes;
  }

  // The values of the cursor's fields of every object it lists, then its id.
  std::vector<std::vector<double>> Rows(OAHandle cursor, int32_t fields = 3) {
    std::vector<std::vector<double>> out;
    EXPECT_NE(cursor, OA_NULL_HANDLE) << OAGetLastCursorError();
    Keep(cursor, OAReleaseCursor);
    OARecordValues record{};
    while (OAGetNextRecord(cursor, &record) == OA_OK) {
      std::vector<double>& row = out.emplace_back();
      for (int32_t i = 0; i < fields; ++i) row.push_back(Number(record.values[i]));
      row.push_back(record.recordId);
    }
    return out;
  }
  static constexpr OAString kLineFields[] = {"warehouseItemP", "startDate", "quantity"};
  static Lines AsLines(const std::vector<std::vector<double>>& rows) {
    Lines out;
    for (const auto& r : rows) out.push_back({int32_t(r[0]), int64_t(r[1]), r[2]});
    return out;
  }
  // The lines of the class in the transaction, by id.
  Lines Selected(const char* cls, OAHandle in = OA_NULL_HANDLE) {
    return AsLines(Rows(OACreateCursor(in ? in : trn, cls, kLineFields, 3, "", OA_NULL_HANDLE)));
  }
  // The detailed ATP's days: per warehouse item, its (date, quantity) rows by date.
  Lines DetailedRows(int32_t answer, OAHandle in = OA_NULL_HANDLE) {
    in = in ? in : trn;
    const OAString perItem[] = {"WarehouseItemP"};
    Lines out;
    for (const auto& wi : Rows(OACreateChildCursor(answer, in, "PAEWarehouseItemATPPV", "BOPAEWarehouseItemATP",
                                                   perItem, 1, OA_NULL_HANDLE), 1)) {
      const OAHandle sort = Keep(OAGetNewSortHandle(), OAReleaseSortHandle);
      OAAddSortField(sort, "startDate", ovapisoAscending);
      const OAString days[] = {"startDate", "startDate", "quantity"};
      for (const Line& l : AsLines(Rows(OACreateChildCursor(int32_t(wi.back()), in, "PAEATPDataPV", "BOPAEATPData",
                                                            days, 3, sort))))
        out.push_back({int32_t(wi[0]), l.date, l.quantity});
    }
    return out;
  }
  // A field of an object as a number.
  double Field(int32_t id, const char* field, OAHandle in = OA_NULL_HANDLE) {
    const OAHandle object = Keep(OAGetObject(in ? in : trn, id), OAReleaseObject);
    const OAField* values = nullptr;
    const OAString name = field;
    EXPECT_EQ(OAGetValues(object, &name, 1, &values), OA_OK) << id << " " << field;
    return values ? Number(values[0]) : -99;
  }
  int32_t Count(const char* cls, OAHandle in) {
    const OAString none[] = {"id"};
    const OAHandle cursor = Keep(OACreateCursor(in, cls, none, 1, "", OA_NULL_HANDLE), OAReleaseCursor);
    return OAGetCount(cursor);
  }
  int32_t DetailedAtp(int32_t item, int64_t start, int64_t end, OAHandle in = OA_NULL_HANDLE) {
    return Answer("Detailed ATP", {Id(item), At(start), At(end)}, in);
  }

  OAHandle admin = OA_NULL_HANDLE;
  OAHandle trn = OA_NULL_HANDLE;
};

TEST_F(PlanningServicesTest, DetailedAtpGivesEachDaysRiseAndUnconstrainedDays) {
  const int32_t answer = DetailedAtp(kBoltItem, kT0, Day(7));
  ASSERT_GT(answer, 0);
  // W1: day 0 holds 4, day 6 rises by 5. W2: 1, then 7 on day 1, unconstrained from day 2 (past the fence).
  // W2's cumulative ATP runs to the fence's end: its demand of 1 on day 5.5 lies in unconstrained time
  // and takes nothing from days 0 and 1 (run to the horizon's end, day 1 would rise by 6 only).
  EXPECT_EQ(DetailedRows(answer), (Lines{{kBoltW1, Day(0), 4}, {kBoltW1, Day(6), 5}, {kBoltW2, Day(0), 1},
                                         {kBoltW2, Day(1), 7}, {kBoltW2, Day(2), -1}, {kBoltW2, Day(3), -1},
                                         {kBoltW2, Day(4), -1}, {kBoltW2, Day(5), -1}, {kBoltW2, Day(6), -1}}));
  // From day 2 to day 5 the past lies in the first day: W1's balance 6 12 4 4 gives 4 on day 2.
  EXPECT_EQ(DetailedRows(DetailedAtp(kBoltItem, Day(2), Day(5))),
            (Lines{{kBoltW1, Day(2), 4}, {kBoltW2, Day(2), -1}, {kBoltW2, Day(3), -1}, {kBoltW2, Day(4), -1}}));

  // A project's answer has its warehouse items only.
  EXPECT_EQ(DetailedRows(Answer("Detailed ATP", {Id(kBoltItem), At(kT0), At(Day(2)), Id(kProject)})),
            (Lines{{kBoltP1, Day(0), 7}}));

  // The plan as the transaction sees it: W1 never constrained (type 2) is -1 every day.
  const OAHandle w1 = Keep(OAGetObject(trn, kBoltW1), OAReleaseObject);
  OAFieldEx never{"constraintType", {.type = OA_TYPE_ENUMERATED, .value = {.asInt = 2}, .length = 0}};
  ASSERT_EQ(OASetValues(w1, &never, 1), OA_OK);
  const Lines w1Days = [&] {
    Lines all = DetailedRows(DetailedAtp(kBoltItem, kT0, Day(3)));
    std::erase_if(all, [](const Line& l) { return l.warehouseItem != kBoltW1; });
    return all;
  }();
  EXPECT_EQ(w1Days, (Lines{{kBoltW1, Day(0), -1}, {kBoltW1, Day(1), -1}, {kBoltW1, Day(2), -1}}));
}

TEST_F(PlanningServicesTest, AtpConfirmationProposesByProposalType) {
  // Cumulative ATP from day 0: W1 4 4 4 4 4 4 9; W2 1 8 -1 ...
  struct Case {
    const char* what;
    double quantity;
    int64_t requested;
    int32_t type;
    int32_t warehouse;
    Lines expected;
  } cases[] = {
      {"W1 covers 5 on day 6", 5, kT0, 2, kW1, {{kBoltW1, Day(6), 5}}},
      {"W2 covers 5 on day 1", 5, kT0, 2, kW2, {{kBoltW2, Day(1), 5}}},
      {"W1 never covers 12: what the requested day has", 12, kT0, 2, kW1, {{kBoltW1, kT0, 4}}},
      {"a row each, the earliest first", 5, kT0, 1, 0, {{kBoltW2, Day(1), 5}, {kBoltW1, Day(6), 5}}},
      {"not before the requested day: W2 8 < 9, unconstrained on day 2", 9, Day(1), 1, 0,
       {{kBoltW2, Day(2), -1}, {kBoltW1, Day(6), 9}}},
      {"together on day 0: 4 + 1", 5, kT0, 0, 0, {{kBoltW1, kT0, 4}, {kBoltW2, kT0, 1}}},
      {"together on day 1: 8 + 3 of 4", 11, kT0, 0, 0, {{kBoltW2, Day(1), 8}, {kBoltW1, Day(1), 3}}},
      {"together on day 2: W2 unconstrained", 100, kT0, 0, 0, {{kBoltW2, Day(2), -1}}},
  };
  for (const Case& c : cases) {
    const int32_t answer = Answer("ATP Confirmation", {Id(kBoltItem), Real(c.quantity), At(c.requested), Int(c.type),
                                                       c.warehouse ? Id(c.warehouse) : None(), None()});
    EXPECT_EQ(Field(answer, "quantity"), c.quantity) << c.what;
    // Only the last answer's rows are in the transaction.
    EXPECT_EQ(Selected("BOPAEATPSelected"), c.expected) << c.what;
    EXPECT_EQ(Count("BOPAEATPConfirmation", trn), 1) << c.what;
  }
}

TEST_F(PlanningServicesTest, FixedQuantityCtpFromAtpLeadTimeAndCapacity) {
  // GEAR of 3 needs 6 BOLT@W1: 4 on hand, 2 bought by day 3; then 3 hours
  // on PRESS from day 3 08:00. Without finite material it starts at once:
  // after MO1's hours, 12:00-15:00 of day 1. Infinite resources: 3 hours.
  struct Case {
    const char* what;
    int32_t item;
    double quantity;
    bool infiniteMaterial, infiniteResources;
    Lines expected;
  } cases[] = {
      {"by ATP on the requested day", kBoltItem, 4, false, false, {{kBoltW1, kT0, 4}, {kBoltW2, Day(1), 4}}},
      {"5 short on W1: bought in 3 days; W2 by ATP once unconstrained", kBoltItem, 9, false, false,
       {{kBoltW1, Day(3), 9}, {kBoltW2, Day(2), 9}}},
      {"finite material and resources", kGearItem, 3, false, false, {{kGearW1, Day(3) + 11 * kHour, 3}}},
      {"infinite material", kGearItem, 3, true, false, {{kGearW1, Day(1) + 15 * kHour, 3}}},
      {"infinite resources", kGearItem, 3, false, true, {{kGearW1, Day(3) + 3 * kHour, 3}}},
      {"infinite both", kGearItem, 3, true, true, {{kGearW1, kT0 + 3 * kHour, 3}}},
      {"20 hours: 4 on day 1, 8 on days 2 and 3", kGearItem, 20, true, false, {{kGearW1, Day(3) + 16 * kHour, 20}}},
      {"40 hours do not fit the calendar", kGearItem, 40, true, false, {{kGearW1, 0, 0}}},
  };
  for (const Case& c : cases) {
    Answer("CTP (Fixed Quantity)", {Id(c.item), Real(c.quantity), At(kT0), Bool(c.infiniteMaterial),
                                    Bool(c.infiniteResources), Id(-1), Id(-1)});
    Lines last = Selected("BOIBCTPSelected");
    last.erase(last.begin(), last.end() - std::ptrdiff_t(c.expected.size()));
    EXPECT_EQ(last, c.expected) << c.what;
  }
}

TEST_F(PlanningServicesTest, FixedDateCtpGivesWhatTheDayAllowsCappedAtTheQuantity) {
  struct Case {
    const char* what;
    int32_t item;
    double quantity;
    int64_t requested;
    bool infiniteMaterial;
    double expected;  // of the first warehouse item
  } cases[] = {
      {"W1 by day 4: 4 and a purchase of 16 that arrives on day 3", kBoltItem, 20, Day(4), false, 20},
      {"W1 by day 2: the purchase comes too late", kBoltItem, 20, Day(2), false, 4},
      {"GEAR by day 1: 4 hours are free on day 1", kGearItem, 10, Day(1), true, 4},
      {"GEAR by day 1: 3 fit", kGearItem, 3, Day(1), true, 3},
      {"GEAR by day 1 with finite material: the 4 bolts on hand make 2, more come on day 3", kGearItem, 3, Day(1),
       false, 2},
  };
  for (const Case& c : cases) {
    const int32_t answer = Answer("CTP (Fixed Date)", {Id(c.item), Real(c.quantity), At(c.requested),
                                                       Bool(c.infiniteMaterial), Bool(false), Id(-1), Id(-1)});
    const OAString fields[] = {"warehouseItemP", "startDate", "quantity"};
    const Lines rows = AsLines(Rows(OACreateChildCursor(answer, trn, "IBCTPSelectedPV", "BOIBCTPSelected", fields, 3,
                                                        OA_NULL_HANDLE)));
    ASSERT_FALSE(rows.empty()) << c.what;
    EXPECT_EQ(rows[0], (Line{c.item == kBoltItem ? kBoltW1 : kGearW1, c.requested, c.expected})) << c.what;
  }
}

TEST_F(PlanningServicesTest, CtpWithAWarehouseWritesTheLineItsOrderAndAllocationUntilRollback) {
  const int32_t answer = Answer("CTP (Fixed Quantity)", {Id(kBoltItem), Real(9), At(kT0), Bool(false), Bool(false),
                                                         Id(kW1), Id(-1)});
  const OAString fields[] = {"customerOrderLineP", "startDate", "quantity"};
  const auto rows = Rows(OACreateChildCursor(answer, trn, "IBCTPSelectedPV", "BOIBCTPSelected", fields, 3, OA_NULL_HANDLE));
  ASSERT_EQ(rows.size(), 1u);
  const int32_t line = int32_t(rows[0][0]);
  ASSERT_GT(line, 0);
  EXPECT_EQ(Field(line, "quantity"), 9);
  EXPECT_EQ(Field(line, "dueDate"), double(Day(3)));
  // The purchase of the 5 short, allocated to the line's demand (temporary, origin CTP).
  const OAString allocation[] = {"quantity", "type", "origin", "supplyTransactionP.orderP.[BOPurchaseOrder].quantity",
                                 "demandTransactionP.orderP", "supplyTransactionP.plannedDate"};
  const auto allocations = Rows(OACreateCursor(trn, "BOAllocation", allocation, 6, "", OA_NULL_HANDLE), 6);
  ASSERT_EQ(allocations.size(), 1u);
  EXPECT_EQ(std::vector<double>(allocations[0].begin(), allocations[0].end() - 1),
            (std::vector<double>{5, 1, 4, 5, double(line), double(Day(3))}));

  // The viewer's transaction takes the answer but no line.
  const OAHandle viewer = LogOn("viewer", "v", "atp01");
  const OAHandle readOnly = Transaction(viewer);
  ASSERT_EQ(OAGetStartTransactionError(readOnly), OA_READ_ONLY_GRANTED);
  const int32_t seen = Answer("CTP (Fixed Quantity)", {Id(kBoltItem), Real(9), At(kT0), Bool(false), Bool(false),
                                                       Id(kW1), Id(-1)}, readOnly);
  EXPECT_EQ(Field(seen, "IBCTPSelectedPV.Count()", readOnly), 1);
  EXPECT_EQ(Count("BOCustomerOrderLine", readOnly), 0);

  // Gone on rollback.
  ASSERT_EQ(OARollback(trn), OA_OK);
  EXPECT_EQ(Count("BOIBCTP", trn), 0);
  EXPECT_EQ(Count("BOCustomerOrderLine", trn), 0);
  EXPECT_EQ(Count("BOAllocation", trn), 0);
}

TEST_F(PlanningServicesTest, AnswersStayInTheCallersTransactionAndAreNeverStored) {
  const int32_t answer = DetailedAtp(kBoltItem, kT0, Day(7));
  const Lines first = DetailedRows(answer);
  // The same arguments give the same rows, in another transaction too.
  const OAHandle other = Transaction(admin);
  EXPECT_EQ(DetailedRows(DetailedAtp(kBoltItem, kT0, Day(7), other), other), first);
  EXPECT_EQ(Count("BOPAEDetailedATP", other), 1);
  const OAHandle root = OAGetRootTrn(admin);
  EXPECT_EQ(Count("BOPAEATPData", root), 0);
  // A commit stores nothing of them.
  ASSERT_EQ(OACommit(trn, ovapicfNormal, 0, nullptr, 0), OA_OK);
  EXPECT_EQ(Count("BOPAEATPData", root), 0);
  EXPECT_EQ(Count("BOPAEDetailedATP", OAGetRootTrn(LogOn("admin", "a", "atp01"))), 0);
  ASSERT_EQ(OARollback(other), OA_OK);
  EXPECT_EQ(Count("BOPAEATPData", other), 0);

  // A user who may only read gets answers in a read-only transaction.
  const OAHandle viewer = Transaction(LogOn("viewer", "v", "atp01"));
  EXPECT_EQ(DetailedRows(DetailedAtp(kBoltItem, kT0, Day(7), viewer), viewer), first);
}

TEST_F(PlanningServicesTest, ArgumentsThatDoNotFitAreRefusedAtTheStart) {
  struct Case {
    const char* what;
    const char* service;
    std::vector<OAArgumentValue> args;
  } cases[] = {
      {"unknown item", "Detailed ATP", {Id(9999), At(kT0), At(Day(7))}},
      {"a warehouse as item", "Detailed ATP", {Id(kW1), At(kT0), At(Day(7))}},
      {"end before start", "Detailed ATP", {Id(kBoltItem), At(Day(7)), At(kT0)}},
      {"end at start", "Detailed ATP", {Id(kBoltItem), At(kT0), At(kT0)}},
      {"an item as project", "Detailed ATP", {Id(kBoltItem), At(kT0), At(Day(7)), Id(kBoltItem)}},
      {"quantity 0", "ATP Confirmation", {Id(kBoltItem), Real(0), At(kT0), Int(1), None(), None()}},
      {"proposal type 3", "ATP Confirmation", {Id(kBoltItem), Real(1), At(kT0), Int(3), None(), None()}},
      {"type 2 without a warehouse", "ATP Confirmation", {Id(kBoltItem), Real(1), At(kT0), Int(2), None(), None()}},
      {"an item as warehouse", "ATP Confirmation", {Id(kBoltItem), Real(1), At(kT0), Int(2), Id(kBoltW1), None()}},
      {"negative quantity", "CTP (Fixed Quantity)",
       {Id(kBoltItem), Real(-1), At(kT0), Bool(false), Bool(false), Id(-1), Id(-1)}},
      {"a warehouse item as item", "CTP (Fixed Date)",
       {Id(kBoltW1), Real(1), At(kT0), Bool(false), Bool(false), Id(-1), Id(-1)}},
      {"a demand as supply", "BR: Replace allocations", {Id(kDemand8), Id(kDemand8), Real(1)}},
      {"negative allocation", "BR: Replace allocations", {Id(kSupply6), Id(kDemand8), Real(-1)}},
      {"a warehouse as transaction", "BR: Generate all the allocation on a transaction", {Id(kW1)}},
  };
  for (const Case& c : cases) {
    const Run run = Start(c.service, c.args);
    EXPECT_EQ(run.start, OA_SERVICE_CANNOT_START) << c.what;
    EXPECT_EQ(ErrorCodes(), std::vector<int32_t>{OA_SERVICE_CANNOT_START}) << c.what;
  }
  // The business-rule services change the plan: not in a read-only transaction.
  const OAHandle viewer = Transaction(LogOn("viewer", "v", "atp01"));
  EXPECT_EQ(Start("BR: Replace allocations", {Id(kSupply6), Id(kDemand8), Real(1)}, viewer).start,
            OA_READ_ONLY_GRANTED);
  EXPECT_EQ(ErrorCodes(viewer), std::vector<int32_t>{OA_READ_ONLY_GRANTED});
}

TEST_F(PlanningServicesTest, ReplaceAllocationsKeepsBothTransactionsTotals) {
  // Supply of 6 on day 3, demand of 8 on day 4.
  struct Case {
    const char* what;
    double quantity;
    bool made;          // an allocation is answered
    double firm;        // on both afterwards
    std::vector<int32_t> errors;
  } cases[] = {
      {"5 made", 5, true, 5, {}},
      {"6 within the supply's 6", 6, true, 6, {}},
      {"7 above what the supply has", 7, false, 6, {2084}},
      {"0 removes it", 0, false, 0, {}},
  };
  int32_t first = 0;
  for (const Case& c : cases) {
    const int32_t id = Answer("BR: Replace allocations", {Id(kSupply6), Id(kDemand8), Real(c.quantity)});
    EXPECT_EQ(id > 0, c.made) << c.what;
    if (c.made) {
      if (!first) first = id;
      EXPECT_EQ(id, first) << c.what << ": the same allocation changes";
      EXPECT_EQ(Field(id, "quantity"), c.quantity) << c.what;
      EXPECT_EQ(Field(id, "type"), 2) << c.what;
    }
    EXPECT_EQ(ErrorCodes(), c.errors) << c.what;
    EXPECT_EQ(Field(kSupply6, "totalFirmAllocatedQty"), c.firm) << c.what;
    EXPECT_EQ(Field(kDemand8, "totalFirmAllocatedQty"), c.firm) << c.what;
    EXPECT_EQ(Field(kSupply6, "qtyNotFirmlyAllocated"), 6 - c.firm) << c.what;
    EXPECT_EQ(Field(kDemand8, "qtyNotFirmlyAllocated"), 8 - c.firm) << c.what;
  }
  EXPECT_EQ(Count("BOAllocation", trn), 0);
}

TEST_F(PlanningServicesTest, GenerateMakesACandidatePerUnallocatedCounterpartByDate) {
  ASSERT_GT(Answer("BR: Replace allocations", {Id(kSupply6), Id(kDemand8), Real(5)}), 0);
  // The demand's supplies of BOLT in both warehouses, but the one allocated already, by date:
  // W1 on hand (day -5), W2 on hand (day -2), P1's on hand (day -1), W2's 7 (day 1), W1's 5 (day 6).
  EXPECT_EQ(Answer("BR: Generate all the allocation on a transaction", {Id(kDemand8)}), 5);
  const OAString fields[] = {"supplyTransactionP", "quantity", "type", "origin"};
  std::vector<std::vector<double>> listed;
  for (auto row : Rows(OACreateChildCursor(kDemand8, trn, "allocationPV", "BOAllocation", fields, 4, OA_NULL_HANDLE), 4)) {
    row.pop_back();
    listed.push_back(row);
  }
  EXPECT_EQ(listed, (std::vector<std::vector<double>>{{kSupply6, 5, 2, 1},
                                                      {kOnHandW1, 0, 0, 0},
                                                      {kOnHandW2, 0, 0, 0},
                                                      {kOnHandP1, 0, 0, 0},
                                                      {kSupply7, 0, 0, 0},
                                                      {kSupply5, 0, 0, 0}}));
  // From the supply's side every other demand of BOLT: W2's 2 (day 0), W1's 4 (day 1), the forecast (day 2)
  // and W2's 1 (day 5).
  EXPECT_EQ(Answer("BR: Generate all the allocation on a transaction", {Id(kSupply6)}), 4);
}

}  // namespace
