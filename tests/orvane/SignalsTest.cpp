// The catalogue's signals read on a small plan whose answers are worked out
// by hand below. Day d = Monday 2027-01-04 00:00 UTC (the last on-hand
// update, where every horizon starts) plus d days.
//
// Lateness: L1 (2 of A@W1, customer C1 by CO1) is due day 2, committed day 1,
// requested day 0 and planned day 4: 3 days late on its committed date, 4 on
// the requested one. L2 (also C1's) is due and committed day 5, planned day
// 3: 2 days early. PO1 (A@W1) is due day 3 and ends day 5: 2 days late. A@W1
// accepts 3 days of lateness.
// Inventory: INV@W1 (safety stock 7, max level 8.5) holds 10 and loses 1 a
// day: 9 8 7 6 5 at the ends of days 0-4, under its safety stock on day 3.
// COV@W1 holds 3 and loses 1 a day (coverage 2 1 0 0 ...); OVR@W1 holds 20
// and has no demand (coverage infinite). ATP@W1 holds 10 with 4 due on day
// 2: its cumulative ATP stays 6.
// A@W1's lines (2 due day 2, 1 due day 5) exceed its forecast of 2 due day 3
// in that week.
// Site S2 (W2): VAL@W2 (cost 5) holds 4, PO2 brings 4 on day 1 (20 paid),
// L3 ships 2 at 30 on day 8 (60 earned): balances 0, then -20, then 40 from
// day 8; inventory value 20, then 40, then 30 from day 8.
// Load: R1 (S1, one unit, 08:00-16:00 on days 0-4) works 10 hours on day 0
// (1.25), nothing later: 10 of 40 hours that week.
// Storage STO (S1) holds STK@W1's 12 pallets against 10 (cost 1) and 5 (cost
// 2) a day on days 0-4: 0.8 of its capacity, 2 over the cheapest.
// A recommendation on P@W1 is dated day 3.

#include <QtCore/QVariant>
#include <algorithm>
#include <thread>

#include "OrvaneFixture.h"
#include "ReceivedEvents.h"
#include "orvane/api/OrvaneArguments.h"
#include "orvane/server/ReadSet.h"
#include "orvane/server/Schema.h"
#include "orvane/server/Transaction.h"

namespace signals_test {

using orvane::args::Id;
using orvane::args::Int;
using orvane::args::Null;
using orvane::args::Real;
constexpr auto String = orvane::args::Text;

constexpr int64_t kT0 = 1799020800;  // Monday 2027-01-04 00:00 UTC
constexpr int64_t kDay = 86400, kH = 3600;
// Takes fractions: Day(0.5) is Monday noon, and Day(-1) is the day before the horizon starts.
constexpr int64_t Day(double d) { return kT0 + int64_t(d * double(kDay)); }
// At(0, 8) is 08:00 on day 0.
constexpr int64_t At(int64_t day, int64_t hour) { return kT0 + day * kDay + hour * kH; }

// PlanText writes these ids again as plain numbers. Both places must change together, or the tests
// point at other objects.
enum : int32_t {
  kS1 = 10, kS2 = 11, kW1 = 12, kW2 = 13, kItemA = 19, kA = 20, kInv = 21, kCov = 22, kOvr = 23, kAtp = 24,
  kVal = 25, kP = 26, kStorage = 27, kStk = 28, kC1 = 50, kL1 = 60, kL2 = 61, kL3 = 62, kPO1 = 70, kR1 = 80, kRunParameter = 6
};

// Writes the plan as text, one record a line: class, id, then fields. A record may refer to a
// later one: site 10 names calendar 16, and capacity 38 names bucket period 35, which is added
// further down. Most records without dates stand in the literal; the dated ones are worked out
// from kT0.
QByteArray PlanText() {
  // The literal stops in the middle of record 300, whose date, day 3, is appended as a number
  // together with the newline.
  QByteArray text = R"(SYSUser id=1 name="admin" isAdmin=true
BOUser id=2 name="planner" defaultAccess=1
BOUser id=3 name="viewer" defaultAccess=2
BOParameter id=6 number=4113 group=2 type=1 code="LastPlanningRun" value="1000"
BOSite id=10 code="S1" defaultCalendarP=16
BOSite id=11 code="S2"
BOWarehouse id=12 code="W1" siteP=10
BOWarehouse id=13 code="W2" siteP=11
BOCalendar id=16 code="CAL" siteP=10
BOItem id=19 code="A"
BOWarehouseSKUItem id=20 code="A@W1" itemP=19 warehouseP=12 siteP=10 acceptableLateness=259200
BOWarehouseSKUItem id=21 code="INV@W1" warehouseP=12 siteP=10 safetyStock=7 maxLevel=8.5
BOWarehouseSKUItem id=22 code="COV@W1" warehouseP=12 siteP=10
BOWarehouseSKUItem id=23 code="OVR@W1" warehouseP=12 siteP=10
BOWarehouseSKUItem id=24 code="ATP@W1" warehouseP=12 siteP=10
BOWarehouseSKUItem id=25 code="VAL@W2" warehouseP=13 siteP=11 standardCost=5
BOWarehouseSKUItem id=26 code="P@W1" warehouseP=12 siteP=10
BOCustomer id=50 code="C1"
BOCustomerOrder id=51 code="CO1" sellToCustomerP=50
BOProductionResource id=80 code="R1" siteP=10 parentSiteP=10 defNbrUnits=1
BOStorageResource id=27 code="STO" parentSiteP=10 toWarehouseP=12
BOWarehouseSKUItem id=28 code="STK@W1" warehouseP=12 siteP=10 storageResourceP=27
BOCapacityUOM id=30 code="PAL"
BOCapacityCategory id=31 code="OWN"
BOCapacityCategory id=32 code="RENT"
BOCapacityUOMConversion id=33 warehouseItemP=28 capacityUOMP=30 multiplier=1
BOBucketType id=34 code="BT"
BOCapacityProfile id=36 capacityResourceP=27 capacityUOMP=30 capacityCategoryP=31 cost=1
BOCapacityProfile id=37 capacityResourceP=27 capacityUOMP=30 capacityCategoryP=32 cost=2
BOCapacity id=38 capacityProfileP=36 bucketPeriodP=35 maxCapacity=10
BOCapacity id=39 capacityProfileP=37 bucketPeriodP=35 maxCapacity=5
BOSkipSupplyRcm id=300 warehouseItemP=26 rcmDate=)" + QByteArray::number(qlonglong(Day(3))) + "\n";
  auto line = [&](const QString& s) { text += s.toUtf8() + '\n'; };
  // Both capacities refer to this one bucket, so 10 and 5 pallets, 15 in all, hold for days 0 to
  // 4.
  line(QStringLiteral("BOBucketPeriod id=35 bucketTypeP=34 startDate=%1 endDate=%2").arg(Day(0)).arg(Day(5)));
  line(QStringLiteral("BOParameter id=5 number=4602 group=1 type=1 code=\"INT_LastOnHandUpdate\" value=\"%1\"").arg(kT0));
  // Five periods of eight hours, with ids 400 to 404, are the 40 hours that the week's load is
  // measured against.
  for (int d = 0, id = 400; d < 5; ++d)
    line(QStringLiteral("BOPeriod id=%1 calendarP=16 startDate=%2 endDate=%3").arg(id++).arg(At(d, 8)).arg(At(d, 16)));
  // The four dates all differ, so a signal that used the wrong basis would show: planned day 4 is
  // 3 days after the committed date, 4 after the requested one and 2 after the due date.
  line(QStringLiteral("BOCustomerOrderLine id=60 code=\"L1\" customerOrderP=51 warehouseItemP=20 quantity=2 dueDate=%1 "
                      "committedDate=%2 requestedDate=%3 plannedDate=%4")
           .arg(Day(2)).arg(Day(1)).arg(Day(0)).arg(Day(4)));
  // %1 stands twice, for the due and the committed date. No requested date is given.
  line(QStringLiteral("BOCustomerOrderLine id=61 code=\"L2\" customerOrderP=51 warehouseItemP=20 quantity=1 dueDate=%1 "
                      "committedDate=%1 plannedDate=%2")
           .arg(Day(5)).arg(Day(3)));
  // Names no customer order, so it does not belong to C1 as L1 and L2 do.
  line(QStringLiteral("BOCustomerOrderLine id=62 code=\"L3\" warehouseItemP=25 quantity=2 SalesPrice=30 dueDate=%1 "
                      "plannedDate=%1")
           .arg(Day(8)));
  line(QStringLiteral("BOPurchaseOrder id=70 code=\"PO1\" warehouseItemP=20 quantity=1 status=1 dueDate=%1 "
                      "plannedEndDate=%2")
           .arg(Day(3)).arg(Day(5)));
  // Due and ending on the same day, so neither late nor early. Four pieces at the standard cost of
  // 5 make the 20 paid on day 1.
  line(QStringLiteral("BOPurchaseOrder id=71 code=\"PO2\" warehouseItemP=25 quantity=4 status=1 dueDate=%1 "
                      "plannedEndDate=%1")
           .arg(Day(1)));
  // Carries the two operation steps that load R1. It ends on day 20, past the longest horizon of
  // the cases below, which is two weeks.
  line(QStringLiteral("BOManufacturingOrder id=100 code=\"MO1\" warehouseItemP=26 quantity=1 status=1 dueDate=%1 "
                      "plannedEndDate=%1")
           .arg(Day(20)));
  // Six hours here and four in the next record, overlapping from 10:00 to 14:00 on the same unit.
  // That is how ten hours fall on a day of eight: 10 / 8 = 1.25 for the day and 10 / 40 = 0.25 for
  // the week.
  line(QStringLiteral("BOResourceAssignment id=90 resourceP=80 unit=1 startDate=%1 endDate=%2").arg(At(0, 8)).arg(At(0, 14)));
  line(QStringLiteral("BOResourceAssignment id=91 resourceP=80 unit=1 startDate=%1 endDate=%2").arg(At(0, 10)).arg(At(0, 14)));
  line(QStringLiteral("BOOperationStep id=101 code=\"S1\" plannedSupplyOrderP=100 actualResourceAssignmentP=90"));
  line(QStringLiteral("BOOperationStep id=102 code=\"S2\" plannedSupplyOrderP=100 actualResourceAssignmentP=91"));
  // Ids count up in the order of the calls below, and the last test names two of them. INV@W1
  // takes 200 for its supply and 201 to 205 for its demands, so COV@W1 has 206 for its supply and
  // 207 for its first demand. A transaction added in front of these would shift them.
  int id = 200;
  // The day number may be a fraction and gives both the due and the planned date. With order 0 the
  // orderP field is not written at all.
  auto transaction = [&](const char* cls, int item, int type, double qty, double when, int order = 0) {
    line(QStringLiteral("%1 id=%2 %3warehouseItemP=%4 type=%5 quantity=%6 dueDate=%7 plannedDate=%7")
             .arg(QLatin1StringView(cls)).arg(id++)
             .arg(order ? QStringLiteral("orderP=%1 ").arg(order) : QString())
             .arg(item).arg(type).arg(qty).arg(Day(when)));
  };
  // Dated one day before the horizon, so the stock is there from the start.
  transaction("BOSupplyTransaction", kInv, 8, 10, -1);
  // Demands fall at noon, so each one counts at the end of its own day: 10 - 1 = 9 on day 0, down
  // to 5 on day 4.
  for (int d = 0; d < 5; ++d) transaction("BODemandTransaction", kInv, 2, 1, d + 0.5);
  transaction("BOSupplyTransaction", kCov, 8, 3, -1);
  // Three demands use up the stock of 3 and the others go on, so the fourth, on day 3, takes it to
  // -1. That puts COV@W1 among the results of the warehouse case.
  for (int d = 0; d < 6; ++d) transaction("BODemandTransaction", kCov, 2, 1, d + 0.5);
  // With no demand the coverage has no end and is above even a threshold of 1000.
  transaction("BOSupplyTransaction", kOvr, 8, 20, -1);
  // The multiplier is 1, so 12 pieces are 12 pallets: 12 / 15 = 0.8 of the capacity.
  transaction("BOSupplyTransaction", kStk, 8, 12, -1);
  transaction("BOSupplyTransaction", kAtp, 8, 10, -1);
  transaction("BODemandTransaction", kAtp, 2, 4, 2.5);
  transaction("BOSupplyTransaction", kVal, 8, 4, -1);
  // Tied to PO2 by its id 71. The stock goes from 4 to 8, and its value at a cost of 5 from 20 to
  // 40.
  transaction("BOSupplyTransaction", kVal, 3, 4, 1, 71);
  // Two pieces leave for L3: 6 stay, worth 30, and 2 * 30 = 60 comes in.
  transaction("BODemandTransaction", kVal, 5, 2, 8, kL3);
  transaction("BODemandTransaction", kA, 5, 2, 2, kL1);
  transaction("BODemandTransaction", kA, 5, 1, 5, kL2);
  // The forecast. Within a week the two lines make 2 + 1 = 3 and exceed it; within two days they
  // do not.
  transaction("BODemandTransaction", kA, 7, 2, 3);
  return text;
}

constexpr int64_t kWeek = 7 * kDay;

// Each test gets a database made from PlanText and a planner session on it. Signals are made as
// the planner; the tests log on as admin where a change has to come from another session.
class SignalsTest : public OrvaneFixture {
 protected:
  void SetUp() override {
    OrvaneFixture::SetUp();
    QString error;
    // The users named here match the user records in the text by name. A result of 0 means that
    // the database was made; otherwise error holds the reason.
    const int32_t made = orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
        QStringLiteral("Orvane"), QStringLiteral("2_008"), QStringLiteral("sig01"),
        WriteFile(QStringLiteral("sig01.txt"), PlanText()),
        {{QStringLiteral("admin"), QStringLiteral("a")}, {QStringLiteral("planner"), QStringLiteral("p")},
         {QStringLiteral("viewer"), QStringLiteral("v")}},
        &error);
    ASSERT_EQ(made, 0) << error.toStdString();
    planner = LogOn("planner", "p", "sig01");
    ASSERT_NE(planner, OA_NULL_HANDLE);
  }

  // Gives back the null handle for a refused signal instead of failing, because the test of bad
  // arguments expects it. With an interval of 600 seconds, evaluations come from explicit calls
  // and commits rather than from the timer.
  OAHandle Instanciate(OAHandle session, const char* name, std::vector<OAArgumentValue> args) {
    return Keep(OAInstanciateSignal(session, name, args.data(), int32_t(args.size()), 600, OA_NULL_HANDLE),
                OAReleaseSignal);
  }
  // The objects of the signal's results, ascending.
  std::vector<int32_t> Results(OAHandle session, int32_t signal) {
    // The cursor has no filter and runs over the results of whatever signals are stored, so the
    // signal's id is read along with the object to pick out the right ones.
    const OAString names[] = {"SIGInstanceP", "boP"};
    const OAHandle cursor =
        Keep(OACreateCursor(OAGetRootTrn(session), "SIGResult", names, 2, "", OA_NULL_HANDLE), OAReleaseCursor);
    std::vector<int32_t> out;
    OARecordValues record{};
    // Without a cursor the loop does not run, and the list stays empty.
    while (cursor && OAGetNextRecord(cursor, &record) == OA_OK)
      if (record.values[0].value.asInt == signal) out.push_back(record.values[1].value.asInt);
    // The cursor was given no order. Sorting lets the tests compare with lists written in
    // ascending order of id.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Runs the change on a transaction of its own and returns the commit's status, which the caller
  // has to check. The transaction is released whether or not the commit went through.
  int32_t Commit(OAHandle session, const std::function<void(OAHandle)>& change) {
    const OAHandle t = OAStartTransaction(OAGetRootTrn(session), OA_TRN_READ_WRITE, "change");
    change(t);
    const int32_t status = OACommit(t, ovapicfNormal, 0, nullptr, 0);
    OAReleaseTransaction(t);
    return status;
  }
  // A text value is passed by pointer, so the caller's buffer has to last through this call.
  static void SetValue(OAHandle t, int32_t id, const char* field, OAField value) {
    const OAHandle object = OAGetObject(t, id);
    const OAFieldEx f = {field, value};
    ASSERT_EQ(OASetValues(object, &f, 1), OA_OK) << field;
    OAReleaseObject(object);
  }

  OAHandle planner = OA_NULL_HANDLE;
};

// A duration travels as 32-bit seconds; two weeks, the longest used here, are 1209600. Its type is
// what sets it apart from a plain integer.
OAArgumentValue Duration(int64_t seconds) {
  OAArgumentValue v = Int(int32_t(seconds));
  v.value.type = OA_TYPE_DURATION;
  return v;
}
// The object argument of the signals is described as OA_TYPE_REFERENCE, so the type that Id sets
// is replaced.
OAArgumentValue Ref(int32_t id) {
  OAArgumentValue v = Id(id);
  v.value.type = OA_TYPE_REFERENCE;
  return v;
}

TEST_F(SignalsTest, EachFamilyRaisesOnTheObjectsWorkedOutByHand) {
  struct Case {
    const char* name;
    std::vector<OAArgumentValue> args;  // before the comment and the priority
    std::vector<int32_t> objects;       // none: not raised
  };
  // Limits are strict. L1 is 3 days late on its committed date, which is over 2 days but not over
  // 3.5 or 4; on its requested date 4 days are over 3.5. With a first argument of 2 the limit is
  // the item's own 3 days, and 3 days do not exceed it. Early signals take negative thresholds: L2
  // at -2 days passes -1 but not -3. Inventory is read at the ends of days, so the opening 10 does
  // not count as above 9.
  const Case cases[] = {
      // Lateness on each date basis, the threshold not reached, the object's own limit.
      {"co line based on commited date by co late", {Int(0), Duration(2 * kDay), Ref(kL1)}, {kL1}},
      {"co line based on commited date by co late", {Int(0), Duration(4 * kDay), Ref(kL1)}, {}},
      {"co line based on commited date by co late", {Int(0), Duration(3.5 * kDay), Ref(kL1)}, {}},
      {"co line based on requested date by co late", {Int(0), Duration(3.5 * kDay), Ref(kL1)}, {kL1}},
      {"co line based on commited date by co late", {Int(2), Duration(0), Ref(kL1)}, {}},
      {"co line based on commited date by customer late", {Duration(kWeek), Int(0), Duration(2 * kDay), Ref(kC1)}, {kL1}},
      {"co line based on commited date by item late", {Duration(kDay), Int(0), Duration(2 * kDay), Ref(kItemA)}, {}},
      {"co line based on commited date by item late", {Duration(kWeek), Int(0), Duration(2 * kDay), Ref(kItemA)}, {kL1}},
      {"co line based on commited date by item early", {Duration(kWeek), Int(0), Duration(-kDay), Ref(kItemA)}, {kL2}},
      {"co line based on commited date by item early", {Duration(kWeek), Int(0), Duration(-3 * kDay), Ref(kItemA)}, {}},
      {"purchase order by po late", {Int(0), Duration(kDay), Ref(kPO1)}, {kPO1}},
      {"purchase order by po late", {Int(0), Duration(2 * kDay), Ref(kPO1)}, {}},
      {"any supply order by item late", {Duration(kWeek), Int(0), Duration(kDay), Ref(kA)}, {kPO1}},
      // Inventory under its safety stock on day 3, not within two days; given limits.
      {"inventory quantity by item below", {Duration(2 * kDay), Int(1), Real(0), Ref(kInv)}, {}},
      {"inventory quantity by item below", {Duration(4 * kDay), Int(1), Real(0), Ref(kInv)}, {kInv}},
      {"inventory quantity by item below", {Duration(2 * kDay), Int(0), Real(8.5), Ref(kInv)}, {kInv}},
      {"inventory quantity by item above", {Duration(kDay), Int(2), Real(0), Ref(kInv)}, {kInv}},
      {"inventory quantity by item above", {Duration(kWeek), Int(0), Real(9), Ref(kInv)}, {}},
      // A warehouse's items: A@W1 and COV@W1 go below 0, their safety stock.
      {"inventory quantity by item below", {Duration(4 * kDay), Int(1), Real(0), Ref(kW1)}, {kA, kInv, kCov}},
      // Coverage, ATP, inventory at the end, demand over forecast.
      {"demand coverage by item below", {Duration(6 * kDay), Real(1.5), Ref(kCov)}, {kCov}},
      {"demand coverage by item below", {Duration(6 * kDay), Real(1000), Ref(kOvr)}, {}},
      {"demand coverage by item above", {Duration(6 * kDay), Real(1000), Ref(kOvr)}, {kOvr}},
      {"atp by item below", {Duration(kWeek), Real(7), Ref(kAtp)}, {kAtp}},
      {"atp by item below", {Duration(kWeek), Real(5), Ref(kAtp)}, {}},
      {"inventory at the end by item", {Duration(4 * kDay), Ref(kInv)}, {kInv}},
      {"inventory at the end by item", {Duration(2 * kDay), Ref(kInv)}, {}},
      {"demand exceed forecast by item", {Duration(kWeek), Ref(kA)}, {kA}},
      {"demand exceed forecast by item", {Duration(2 * kDay), Ref(kA)}, {}},
      // The cash balance per bucket, the inventory value.
      {"profitability balance by site below", {Duration(2 * kWeek), Real(0), Ref(kS2), Int(2)}, {kS2}},
      {"profitability balance by site below", {Duration(2 * kWeek), Real(-30), Ref(kS2), Int(2)}, {}},
      {"profitability balance by site above", {Duration(2 * kWeek), Real(30), Ref(kS2), Int(1)}, {kS2}},
      {"profitability balance by site above", {Duration(kWeek), Real(30), Ref(kS2), Int(2)}, {}},
      {"inventory value by warehouse below", {Duration(2 * kWeek), Real(25), Ref(kW2)}, {kW2}},
      {"inventory value by warehouse below", {Duration(2 * kWeek), Real(15), Ref(kW2)}, {}},
      {"inventory value by warehouse above", {Duration(2 * kWeek), Real(35), Ref(kS2)}, {kS2}},
      {"inventory value by warehouse above", {Duration(2 * kWeek), Real(45), Ref(kW2)}, {}},
      // 10 hours on 8 is 1.25 on day 0; the week is a quarter loaded.
      {"production resource util by pr above", {Duration(5 * kDay), Real(1.0), Ref(kR1), Int(1)}, {kR1}},
      {"production resource util by pr above", {Duration(5 * kDay), Real(1.3), Ref(kR1), Int(1)}, {}},
      {"production resource util by pr above", {Duration(5 * kDay), Real(1.0), Ref(kS1), Int(2)}, {}},
      {"production resource util by pr below", {Duration(5 * kDay), Real(0.3), Ref(kS1), Int(2)}, {kR1}},
      {"total storage util by storage above", {Duration(3 * kDay), Real(0.75), Ref(kStorage)}, {kStorage}},
      {"total storage util by storage above", {Duration(3 * kDay), Real(0.9), Ref(kS1)}, {}},
      {"storage util over min cost by storage", {Duration(3 * kDay), Ref(kS1)}, {kStorage}},
      // A recommendation inside the horizon, and outside it.
      {"outstanding recommendation", {Duration(5 * kDay), Ref(kP)}, {kP}},
      {"outstanding recommendation", {Duration(2 * kDay), Ref(kP)}, {}},
  };
  for (const Case& c : cases) {
    // The table is const and leaves out the comment and the priority, which are the same for each
    // case and are added to a copy.
    std::vector<OAArgumentValue> args = c.args;
    args.push_back(String("hand"));
    args.push_back(Int(2));
    const OAHandle signal = Instanciate(planner, c.name, args);
    // The session's signal status goes into the message to tell why a signal was refused.
    ASSERT_NE(signal, OA_NULL_HANDLE) << c.name << " " << OAGetSignalStatus(planner);
    ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK) << c.name;
    // Several cases share a name, so the index is added. It comes from the address, which works
    // because c is a reference into the array.
    const std::string what = std::string(c.name) + " #" + std::to_string(&c - cases);
    // Taken before the delete, since the results are looked up by this id once more when the
    // signal is gone.
    const int32_t id = OAGetSignalID(signal);
    EXPECT_EQ(OAIsSignalRaised(signal), c.objects.empty() ? ovapiFalse : ovapiTrue) << what;
    EXPECT_EQ(Results(planner, id), c.objects) << what;
    // The same plan gives the same results.
    ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
    // A second evaluation has to replace the stored results: one that added to them would list L1
    // twice.
    EXPECT_EQ(Results(planner, id), c.objects) << what;
    // Deleting the signal also removes its results.
    EXPECT_EQ(OADeleteSignal(signal), OA_OK);
    EXPECT_TRUE(Results(planner, id).empty()) << what;
  }
}

// The signal follows the time stored in the LastPlanningRun parameter. The plan starts with 1000,
// in seconds since 1970, which is long before the signal was made, so the first evaluation does
// not raise it.
TEST_F(SignalsTest, AnEngineRunAfterTheSignalWasMadeRaisesItAndEachLaterRunChangesIt) {
  Received received;
  ASSERT_EQ(OARegisterEventCallback(planner, &Received::Callback, &received), OA_OK);
  // Takes neither an object nor a threshold, just the comment and the priority.
  const OAHandle signal = Instanciate(planner, "planning engine run", {String(""), Int(3)});
  ASSERT_NE(signal, OA_NULL_HANDLE) << OAGetSignalStatus(planner);
  ASSERT_EQ(OASetSignalSendEvent(signal, ovapiTrue), OA_OK);
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiFalse) << "the stored run is older than the signal";

  // The change comes from another session than the one that made the signal and hears its events.
  const OAHandle admin = LogOn("admin", "a", "sig01");
  const auto run = [&](int64_t at) {
    // A named variable, because value points into its buffer until the commit inside the call
    // below is done.
    const QByteArray text = QByteArray::number(qlonglong(at));
    OAField value{};
    value.type = OA_TYPE_STRING;
    value.value.asString = text.constData();
    ASSERT_EQ(Commit(admin, [&](OAHandle t) { SetValue(t, kRunParameter, "value", value); }), OA_OK);
  };
  // A time 100 seconds ahead is later than the making of the signal, whatever second that fell in.
  // The second run takes a later time again, so that it counts as a new run.
  const int64_t now = QDateTime::currentSecsSinceEpoch();
  run(now + 100);  // the commit reads the signal
  ASSERT_TRUE(received.WaitFor(1));
  EXPECT_EQ(received.events[0].code, OA_EVENT_SIGNAL_RAISED);
  EXPECT_EQ(OAIsSignalRaised(signal), ovapiTrue);
  EXPECT_TRUE(Results(planner, OAGetSignalID(signal)).empty()) << "an engine run has no objects";
  run(now + 200);
  ASSERT_TRUE(received.WaitFor(2));
  EXPECT_EQ(received.events[1].code, OA_EVENT_SIGNAL_CHANGED);
}

// The arguments go both ways: they are described, given and read back, and then refused one fault
// at a time with the session's status as the reason.
TEST_F(SignalsTest, ArgumentsAreReadBackAsGivenAndBadOnesAreRefusedWithTheirText) {
  int32_t count = 0;
  const QStringList names = Texts(OAGetAvailableSignals(planner, &count), count);
  for (const char* name : {"co line based on commited date by co early", "co line based on commited date by co late",
                           "inventory quantity by item below", "total transport util by transport above",
                           "inventory at the end by item", "mrp engine run", "planning engine run",
                           "outstanding recommendation"})
    EXPECT_TRUE(names.contains(QLatin1StringView(name))) << name;
  // An exact count of the names that do not begin with "Demo: ". Adding a signal to the catalogue
  // or taking one out means changing this number.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const QString& n) { return !n.startsWith(u"Demo: "); }), 53);

  const OAArgumentDescription* info = OAGetSignalArgsInfo(planner, "profitability balance by site below", &count);
  ASSERT_EQ(count, 6);
  // Names and types run in parallel, by the position of the argument.
  const char* expected[] = {"Horizon", "Threshold", "Object", "Bucket type", "Comment", "Priority"};
  const int32_t types[] = {OA_TYPE_DURATION, OA_TYPE_DOUBLE, OA_TYPE_REFERENCE, OA_TYPE_INTEGER, OA_TYPE_STRING,
                           OA_TYPE_INTEGER};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Text(info[i].name), expected[i]);
    EXPECT_EQ(info[i].type, types[i]) << expected[i];
    // Just the comment, at index 4, may be left out.
    EXPECT_EQ(info[i].mandatory, i == 4 ? ovapiFalse : ovapiTrue) << expected[i];
  }
  // The threshold's type follows the signal: a duration for lateness here, a double for the
  // balance above.
  EXPECT_EQ(OAGetSignalArgsInfo(planner, "co line based on commited date by co late", &count)[1].type, OA_TYPE_DURATION);

  const OAHandle signal = Instanciate(planner, "co line based on commited date by item late",
                                      {Duration(kWeek), Int(0), Duration(2 * kDay), Ref(kItemA), String("mine"), Int(1)});
  ASSERT_NE(signal, OA_NULL_HANDLE);
  EXPECT_EQ(Text(OAGetSignalName(signal)), "co line based on commited date by item late");
  EXPECT_EQ(OAGetSignalCheckInterval(signal), 600);
  const OAField* values = OAGetSignalArguments(signal, &count);
  ASSERT_EQ(count, 6);
  // A duration comes back in the integer member, in seconds.
  EXPECT_EQ(values[0].value.asInt, kWeek);
  EXPECT_EQ(values[2].value.asInt, 2 * kDay);
  EXPECT_EQ(values[3].value.asInt, kItemA);
  EXPECT_EQ(Text(values[4].value.asString), "mine");
  EXPECT_EQ(values[5].value.asInt, 1);

  struct Bad {
    const char* what;
    const char* name;
    std::vector<OAArgumentValue> args;
    // What OAGetSignalStatus must give for the session after the refusal.
    int32_t code;
  };
  // Each entry has one thing wrong, so its code points to one check. Priorities 0 and 4 lie just
  // outside the allowed 1 to 3. The number that picks the limit is 0 for the given threshold, 1
  // for the safety stock and 2 for the maximum level: 2 is refused for "below" here, while the
  // cases worked out by hand use it with "above".
  const Bad bad[] = {
      {"unknown name", "inventory quantity by item sideways", {}, 4510},
      {"no priority", "atp by item below", {Duration(kWeek), Real(1), Ref(kAtp), String("")}, 4511},
      {"a null object", "atp by item below", {Duration(kWeek), Real(1), Null(), String(""), Int(1)}, 4511},
      {"a text as threshold", "atp by item below", {Duration(kWeek), String("x"), Ref(kAtp), String(""), Int(1)}, 4511},
      {"a line for a purchase order", "purchase order by po late", {Int(0), Duration(0), Ref(kL1), String(""), Int(1)}, 4512},
      {"a site for an item", "atp by item below", {Duration(kWeek), Real(1), Ref(kR1), String(""), Int(1)}, 4512},
      {"a negative horizon", "atp by item below", {Duration(-1), Real(1), Ref(kAtp), String(""), Int(1)}, 4513},
      {"priority 0", "atp by item below", {Duration(kWeek), Real(1), Ref(kAtp), String(""), Int(0)}, 4514},
      {"priority 4", "atp by item below", {Duration(kWeek), Real(1), Ref(kAtp), String(""), Int(4)}, 4514},
      {"safety stock for lateness", "purchase order by po early", {Int(1), Duration(0), Ref(kPO1), String(""), Int(1)}, 4517},
      {"max level for a lower limit", "inventory quantity by item below",
       {Duration(kWeek), Int(2), Real(0), Ref(kInv), String(""), Int(1)}, 4517},
      {"bucket type 5", "production resource util by pr above",
       {Duration(kWeek), Real(1), Ref(kR1), Int(5), String(""), Int(1)}, 4518},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(Instanciate(planner, b.name, b.args), OA_NULL_HANDLE) << b.what;
    EXPECT_EQ(OAGetSignalStatus(planner), b.code) << b.what;
    // Each code needs a text that a client can show.
    EXPECT_FALSE(Text(OAFormatMessage(planner, b.code, 0)).isEmpty()) << b.what;
  }
  EXPECT_EQ(Text(OAFormatMessage(planner, 4514, 0)), "The priority must be 1, 2 or 3.");
  // Called for the count alone. The one signal is that made above with good arguments.
  OAGetInstanciatedSignals(planner, &count, 0);
  EXPECT_EQ(count, 1) << "no refused signal was made";

  // A user who may only read makes none.
  const OAHandle viewer = LogOn("viewer", "v", "sig01");
  // The arguments are good, so the user is the reason. In the plan the viewer has a defaultAccess
  // of 2 where the planner has 1.
  EXPECT_EQ(Instanciate(viewer, "atp by item below", {Duration(kWeek), Real(1), Ref(kAtp), String(""), Int(1)}),
            OA_NULL_HANDLE);
  EXPECT_EQ(OAGetSignalStatus(viewer), 4515);
}

TEST_F(SignalsTest, SignalsOutliveTheSessionAndAreListedToTheirUserOnly) {
  // INV@W1 falls to 6 on day 3, inside the four days and under its safety stock of 7, so the
  // evaluation raises the signal.
  const OAHandle signal = Instanciate(planner, "inventory quantity by item below",
                                      {Duration(4 * kDay), Int(1), Real(0), Ref(kInv), String("kept"), Int(2)});
  ASSERT_NE(signal, OA_NULL_HANDLE);
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  // Suspended after the evaluation, so that the signal is stored both raised and suspended and
  // each state can be checked later.
  ASSERT_EQ(OASuspendSignal(signal), OA_OK);
  const int32_t id = OAGetSignalID(signal);
  int32_t count = 0;
  // Being an administrator does not widen the list: it holds the user's own signals.
  EXPECT_EQ(OAGetInstanciatedSignals(LogOn("admin", "a", "sig01"), &count, 0), nullptr);
  EXPECT_EQ(count, 0) << "the administrator has none of its own";

  // Every session goes, and the database closes; the next one finds the signal stored.
  for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) it->second(it->first);
  // Emptied so that the tear-down does not release the same handles a second time. The handles in
  // planner and signal are dead from here on.
  m_opened.clear();
  const OAHandle again = LogOn("planner", "p", "sig01");
  const OAHandle* listed = OAGetInstanciatedSignals(again, &count, 0);
  ASSERT_EQ(count, 1);
  const OAHandle kept = Keep(listed[0], OAReleaseSignal);
  EXPECT_EQ(OAGetSignalID(kept), id);
  EXPECT_EQ(OAIsSignalSuspended(kept), ovapiTrue);
  EXPECT_EQ(OAIsSignalRaised(kept), ovapiTrue);
  // The test asks for no evaluation after the new logon, so these results are the ones stored
  // before.
  EXPECT_EQ(Results(again, id), std::vector<int32_t>{kInv});
  const OAField* values = OAGetSignalArguments(kept, &count);
  ASSERT_EQ(count, 6);
  EXPECT_EQ(Text(values[4].value.asString), "kept");
}

// The commits come from the admin session, and each one changes a single thing: an object that was
// read, a search that was made, or something the reading never used.
TEST_F(SignalsTest, ACommitReadsTheSignalAgainWhenItChangesWhatTheLastReadingRead) {
  Received received;
  ASSERT_EQ(OARegisterEventCallback(planner, &Received::Callback, &received), OA_OK);
  // INV@W1 stays at or above its safety stock (7) for two days: 9, 8.
  const OAHandle signal = Instanciate(planner, "inventory quantity by item below",
                                      {Duration(2 * kDay), Int(1), Real(0), Ref(kInv), String("commits"), Int(2)});
  ASSERT_NE(signal, OA_NULL_HANDLE);
  ASSERT_EQ(OASetSignalSendEvent(signal, ovapiTrue), OA_OK);
  // The later commits are measured against what this evaluation read.
  ASSERT_EQ(OAEvaluateSignalNow(signal), OA_OK);
  ASSERT_EQ(OAIsSignalRaised(signal), ovapiFalse);

  const OAHandle admin = LogOn("admin", "a", "sig01");
  // Puts the number into the member that belongs to the type. A date passes through the double
  // without loss, since whole seconds of this size are exact in it.
  const auto field = [](int32_t type, double value) {
    OAField f{};
    f.type = type;
    if (type == OA_TYPE_DOUBLE)
      f.value.asDouble = value;
    else if (type == OA_TYPE_DATE_TIME)
      f.value.asInt64 = int64_t(value);
    else
      f.value.asInt = int32_t(value);
    return f;
  };
  const auto number = [&](double value) { return field(OA_TYPE_DOUBLE, value); };
  // Takes the running number of the event expected next. A signal that stops being raised also
  // sends OA_EVENT_SIGNAL_CHANGED, so the raised state is checked apart from the code.
  const auto expect = [&](size_t count, int32_t code, bool raised, const char* what) {
    ASSERT_TRUE(received.WaitFor(count)) << what;
    EXPECT_EQ(received.events[count - 1].code, code) << what;
    EXPECT_EQ(OAIsSignalRaised(signal), raised ? ovapiTrue : ovapiFalse) << what;
  };
  // An object the reading read.
  ASSERT_EQ(Commit(admin, [&](OAHandle t) { SetValue(t, kInv, "safetyStock", number(8.5)); }), OA_OK);
  // With a safety stock of 8.5 the 8 at the end of day 1 is too low, though the 9 of day 0 is not.
  expect(1, OA_EVENT_SIGNAL_RAISED, true, "safety stock raised");
  ASSERT_EQ(Commit(admin, [&](OAHandle t) { SetValue(t, kInv, "safetyStock", number(7)); }), OA_OK);
  expect(2, OA_EVENT_SIGNAL_CHANGED, false, "safety stock lowered");
  // A new object that the reading's search for the item's demands finds, then gone again.
  int32_t demand = 0;
  // A demand of 3 at noon on day 0 leaves 9 - 3 = 6, under the safety stock of 7. The object did
  // not exist at the last reading, so it is noticed through the search and not as an object read.
  // Its id is kept for the commit that destroys it.
  ASSERT_EQ(Commit(admin, [&](OAHandle t) {
              const OAFieldEx values[] = {{"warehouseItemP", field(OA_TYPE_REFERENCE, kInv)},
                                          {"type", field(OA_TYPE_INTEGER, 2)},
                                          {"quantity", number(3)},
                                          {"dueDate", field(OA_TYPE_DATE_TIME, double(Day(0.5)))},
                                          {"plannedDate", field(OA_TYPE_DATE_TIME, double(Day(0.5)))}};
              ASSERT_EQ(OACreateObject(t, "BODemandTransaction", values, 5, &demand), OA_OK);
            }),
            OA_OK);
  expect(3, OA_EVENT_SIGNAL_RAISED, true, "a demand of 3 on day 0");
  ASSERT_EQ(Commit(admin, [&](OAHandle t) {
              const OAHandle object = OAGetObject(t, demand);
              ASSERT_EQ(OADestroyObject(object), OA_OK);
              OAReleaseObject(object);
            }),
            OA_OK);
  expect(4, OA_EVENT_SIGNAL_CHANGED, false, "the demand gone");
  // What the reading never looked at sends nothing.
  ASSERT_EQ(Commit(admin, [&](OAHandle t) { SetValue(t, kVal, "safetyStock", number(100)); }), OA_OK);
  // VAL@W2 has the same class and the same field as the change that raised the signal, but it is
  // another object, so no fifth event comes.
  EXPECT_FALSE(received.WaitFor(5, 1));
}

// Tries ReadSet without a signal: some reads are noted, and then one change at a time is held
// against them to see whether it counts as touching the reading.
TEST_F(SignalsTest, ACommitTouchesAReadingOnlyThroughWhatItRead) {
  using namespace orvane;
  std::shared_ptr<Session> admin;
  ASSERT_EQ(EmbeddedServer::Instance().LogOn(QStringLiteral("sig01"), QStringLiteral("Orvane"), QStringLiteral("admin"),
                                             QStringLiteral("a"), QString(), admin),
            0);
  // Held to the end of the test, because the code below uses the server's objects directly and not
  // through the client library.
  std::lock_guard lock(EmbeddedServer::Instance().Mutex());
  const Schema& schema = *admin->database->Meta();
  const auto cls = [&](const char* name) { return schema.Class(QString::fromLatin1(name)); };
  const auto field = [&](const char* c, const char* name) { return cls(c)->Field(QString::fromLatin1(name)); };
  auto root = std::make_shared<RootTransaction>(admin->database, QStringLiteral("Root"));
  ReadSet reads;
  {
    // Reads of this database are noted in reads while this object lives. The block around it is
    // there to end the noting before the next read.
    const NotingReads noting(*admin->database, reads);
    root->Read(kInv);
    root->FindByField(*cls("BODemandTransaction"), *field("BODemandTransaction", "warehouseItemP"), qint64(kInv));
    // Searches the class BOSupplyOrder, so that the cases can change a BOPurchaseOrder, which lies
    // below it.
    root->FindByField(*cls("BOSupplyOrder"), *field("BOSupplyOrder", "warehouseItemP"), qint64(kA));
    // Takes the ids alone: a new site touches the reading, a changed one does not.
    root->Extent(*cls("BOSite"));
    // Reads the objects as well as their ids, so a changed customer touches the reading too.
    root->ReadExtent(*cls("BOCustomer"));
  }
  root->Read(kCov);  // not noted any more

  // These ids follow from the order of the transaction calls in PlanText and have to move with it.
  constexpr int32_t kCovDemand = 207, kCovSupply = 206;  // of COV@W1
  struct Case {
    const char* what;
    std::function<void(ReadWriteTransaction&)> change;
    bool touches;
  };
  // Returns a function that holds copies of its arguments, so the table can store the change and
  // the loop can carry it out later.
  const auto set = [](int32_t id, const FieldDef* f, QVariant value) {
    return [=](ReadWriteTransaction& t) {
      const FieldValue values[] = {{f, value}};
      ASSERT_EQ(t.SetByServer(id, values), OA_OK);
    };
  };
  // The new object gets no field values. A new demand touches the reading all the same, although
  // it names no item: any new object of a class searched counts.
  const auto create = [&](const char* c) {
    return [=](ReadWriteTransaction& t) {
      int32_t id = 0;
      ASSERT_EQ(t.Create(*cls(c), {}, id, false), OA_OK);
    };
  };
  // Demand 207 belongs to COV@W1 and not to the item searched for, yet destroying it touches the
  // reading. In doubt the set answers that the reading has to be made again.
  const auto destroy = [](int32_t id) {
    return [=](ReadWriteTransaction& t) { ASSERT_EQ(t.Destroy(id, false), OA_OK); };
  };
  // For a search the field decides: a new quantity on a demand changes nothing, while a new item
  // does, even one that moves the demand to INV@W1 from elsewhere. For an object read by id, a
  // change to another object of the class does not count.
  const Case cases[] = {
      {"a field of an object read", set(kInv, field("BOWarehouseSKUItem", "safetyStock"), 1.0), true},
      {"the same field of another object", set(kCov, field("BOWarehouseSKUItem", "safetyStock"), 1.0), false},
      {"another field of an object searched by its item",
       set(kCovDemand, field("BODemandTransaction", "quantity"), 5.0), false},
      {"the field searched by", set(kCovDemand, field("BODemandTransaction", "warehouseItemP"), qint64(kInv)), true},
      {"the field searched by, in a class below the one searched",
       set(71, field("BOPurchaseOrder", "warehouseItemP"), qint64(kA)), true},
      {"another field there", set(71, field("BOPurchaseOrder", "quantity"), 9.0), false},
      {"a new object of a class searched", create("BODemandTransaction"), true},
      {"a destroyed object of a class searched", destroy(kCovDemand), true},
      {"a destroyed object of a class not searched", destroy(kCovSupply), false},
      {"a new object of a class whose ids were read", create("BOSite"), true},
      {"a changed one there", set(kS2, field("BOSite", "code"), QStringLiteral("S2b")), false},
      {"a changed object of a class read whole", set(kC1, field("BOCustomer", "code"), QStringLiteral("C1b")), true},
      {"an object read after the reading", set(kCov, field("BOWarehouseSKUItem", "maxLevel"), 3.0), false},
  };
  for (const Case& c : cases) {
    // Each case has its own transaction, which is not committed, so its change does not reach the
    // next one. Demand 207 can thus be changed twice and then destroyed.
    ReadWriteTransaction t(root, admin, QStringLiteral("case"), 0, false);
    c.change(t);
    EXPECT_EQ(reads.TouchedBy(t.Changes()), c.touches) << c.what;
  }
  // With this flag set a change counts whatever it is. The one tried below is the last case of the
  // table, which did not touch the reading a moment ago.
  reads.everyCommit = true;
  ReadWriteTransaction t(root, admin, QStringLiteral("clock"), 0, false);
  set(kCov, field("BOWarehouseSKUItem", "maxLevel"), 3.0)(t);
  EXPECT_TRUE(reads.TouchedBy(t.Changes())) << "a reading that followed the clock";
}

}  // namespace signals_test
