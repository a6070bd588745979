// The Resource Plan applet among doubles of the main window over the small
// demo: its requests and re-planning rules through a service double, the
// copy of a real plan with its derived fields, the toolbar, drill-downs,
// masters' contexts, the published context and what is kept.

#include <map>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

using TPlan = TOVResourcesUtilisationConsumingSOForm;

// One start seen by the service double: the service, its arguments, its completion.
struct TStart {
  QString service;
  // The single value of each argument, by argument index.
  std::vector<OleVariant> values;
  // The same arguments read as lists, by the same index. Arguments that carry several ids, such as
  // the requested sites, are checked here.
  std::vector<std::vector<int32_t>> lists;
  // The applet's completion. The tests call it with 0 for success, 1033 for a failure and 2065 for
  // a cancelled service.
  std::function<void(int32_t)> done;
};

// Tests of what is sent install the double and complete each start by hand. Tests of what comes
// back leave it out and load a real plan with LoadSite.
class ResourcePlanTest : public ResourcesUtilizationAnalysisTest {
 protected:
  TPlan* OpenPlan(bool withSelector = true) {
    // With this flag the applet opens without its selector, which the tests that don't need one
    // use.
    Browser()->CreationFlags = withSelector ? QString() : QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
    auto* applet = dynamic_cast<TPlan*>(Execute(ResourcePlanVerbGUID));
    // When nothing opened, the messages logged by the service double are added to the failure,
    // since a null applet alone would not tell the cause.
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  void ClosePlan(TPlan* applet) {
    applet->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Every start goes to the double instead of the server.
  void UseDouble(TPlan* applet) {
    // Here the plan's own request is captured too. The applet therefore stays busy after a request
    // until the test completes it, and no points arrive by themselves.
    applet->ServiceStarter = [this](TOVDBService& service, std::function<void(int32_t)> done) {
      TStart start{service.ServiceName(), {}, {}, std::move(done)};
      for (int32_t i = 0; i < service.GetArgumentCount(); ++i) {
        ComPtr<IOVArgument> argument = service.GetArgument(i);
        start.values.push_back(argument->Get_Value());
        // The same argument is stored in both forms, so values and lists have equal length and
        // share their indexes.
        start.lists.push_back(Values(argument.get()));
      }
      starts.push_back(std::move(start));
    };
  }
  std::vector<QString> Started() const {
    std::vector<QString> names;
    for (const TStart& s : starts) names.push_back(s.service);
    return names;
  }
  // Gives the record the freshly opened table stands on, or -1 for a class without records. Tests
  // that depend on a real record check for a positive id.
  int32_t FirstID(const char* className) {
    TOVTable table(nullptr);
    table.SetTransaction(Reading());
    table.SetTableName(QString::fromLatin1(className));
    table.Open();
    return table.IsEmpty() ? -1 : table.GetRecordID();
  }
  // Both horizons get the same bounds, so the plan's horizon covers its whole absolute range.
  void SetClip(TPlan* applet, TDateTime start, TDateTime end) {
    applet->SetAbsoluteHorizon(start, end);
    applet->SetHorizon(start, end);
  }
  // A manufacturing order of the demo with steps on resources in both capacity modes.
  int32_t OrderWithSteps() {
    // An order counts if one of its steps has a resource in the infinite and in the actual
    // assignment alike. Loading it then finds resources whichever capacity mode is set.
    TOVTable steps(nullptr);
    steps.SetTransaction(Reading());
    steps.SetTableName(QStringLiteral("BOOperationStep"));
    for (const char* field : {"plannedSupplyOrderP", "infiniteResourceAssignmentP.resourceP",
                              "actualResourceAssignmentP.resourceP"})
      steps.AddFieldByName(QString::fromLatin1(field));
    steps.Open();
    for (steps.First(); !steps.Eof(); steps.Next())
      if (!steps.FieldByName(QStringLiteral("infiniteResourceAssignmentP.resourceP"))->IsNull() &&
          !steps.FieldByName(QStringLiteral("actualResourceAssignmentP.resourceP"))->IsNull())
        return steps.FieldByName(QStringLiteral("plannedSupplyOrderP"))->AsInteger();
    // No step has both assignments; the callers check for a positive id.
    return -1;
  }
  // A real load of the site over [start, end).
  bool LoadSite(TPlan* applet, int32_t site, TDateTime start, TDateTime end) {
    // The horizon and the single entry have to be in place before the request, because it is built
    // from them. The result is false if the site is not accepted or the load takes longer than 60
    // seconds.
    SetClip(applet, start, end);
    applet->DragInfoListView->ClearDragInfo();
    if (!applet->AddEntry(rkSite, site)) return false;
    applet->CreateSOStepMetrics();
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000);
  }
  // Runs through the whole data set and leaves it at the end, so callers have to position it again
  // before reading a current row.
  static std::vector<int32_t> Column(TDataSet& dataSet, const char* field) {
    std::vector<int32_t> values;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
      values.push_back(dataSet.FieldByName(QString::fromLatin1(field))->AsInteger());
    return values;
  }
  // A points row from field values by name; the others stay null.
  static void AddPoint(TPlan* applet, const std::map<QString, OleVariant>& values) {
    // Builds the row in the order of the table's field definitions. A name that matches no
    // definition is ignored, so a misspelt key leaves its field null without an error.
    TOVRAMTable& table = *applet->DataModule->RPPointsRAMTable;
    std::vector<OleVariant> row(table.FieldDefs()->Count(), OleVariant::Null());
    for (int i = 0; i < table.FieldDefs()->Count(); ++i) {
      const auto found = values.find(table.FieldDefs()->Items(i)->Name());
      if (found != values.end()) row[size_t(i)] = found->second;
    }
    AddValues(table, row);
    // The row was added to the table beneath, so the data set is closed and opened to read it.
    applet->DataModule->RPPointsMemoryDataset->Close();
    applet->DataModule->RPPointsMemoryDataset->Open();
  }
  // The site of the demo whose resources carry planned steps in March 2026.
  int32_t Site() { return ResourceAndSite().second; }

  // The captured starts, oldest first. A completion may add another, as when a committed rule asks
  // for the plan again.
  std::vector<TStart> starts;
};

// Hours are added as a fraction of a day, so PlanDay(3, 4, 15) is 4 March plus 0.625, or 15:00.
TDateTime PlanDay(int month, int day, double hours = 0) { return EncodeDate(2026, month, day) + hours / 24; }

// The demo's planning horizon.
TDateTime PlanFrom() { return std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400); }
// Rounded up to a whole day, so that the last day of the horizon is fully covered even if it ends
// during that day.
TDateTime PlanTo() { return std::ceil(25569.0 + double(orvane::demo::kHorizonEnd) / 86400); }

// Reads whole numbers and dates as well as floats, which lets the tests calculate with any of
// them.
double NumberOf(TDataSet& dataSet, const char* field) { return dataSet.FieldByName(QString::fromLatin1(field))->AsFloat(); }

}  // namespace

// ---- requests

TEST_F(ResourcePlanTest, ARequestNeedsARequestedObjectOrAnOrderAndSendsFiveArguments) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  UseDouble(applet);
  const int32_t site = Site(), item = FirstID("BOWarehouseItem"), order = FirstID("BOManufacturingOrder");
  ASSERT_GT(item, 0);
  ASSERT_GT(order, 0);
  // Neither an entry nor an order is set yet, so this call must not start anything; the check
  // below covers both calls.
  applet->CreateSOStepMetrics();
  // An entry of another class is not sent; alone it starts nothing.
  applet->DragInfoListView->AddDragInfo(rkProductionResource, item, QStringLiteral("ITEM"), QStringLiteral("Resource"));
  applet->CreateSOStepMetrics();
  EXPECT_TRUE(starts.empty());
  ASSERT_TRUE(applet->AddEntry(rkSite, site));

  // An empty horizon is widened by one day: 10 March to 10 March is sent as 10 to 11 March. A
  // horizon of whole days goes unchanged. The applet's capacity modes 0 and 1 are sent as 1 and 2.
  const struct {
    const char* what;
    TDateTime start, end;
    uint8_t mode;
    int32_t order;
    TDateTime sentEnd;
    int32_t sentMode;
  } cases[] = {
      {"an empty horizon", PlanDay(3, 10), PlanDay(3, 10), 0, -1, PlanDay(3, 11), 1},
      {"whole days, finite", PlanDay(3, 10), PlanDay(3, 13), 1, -1, PlanDay(3, 13), 2},
      {"one order", PlanDay(3, 10), PlanDay(3, 11), 0, order, PlanDay(3, 11), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must see its own single request, so the one before is dropped.
    starts.clear();
    SetClip(applet, c.start, c.end);
    applet->Options->CapacityMode = c.mode;
    applet->ManufacturingOrderID = c.order;
    // The order filter is reset, so the order sent can come from ManufacturingOrderID alone.
    applet->FilteredSupplyOrder = COVAPIInvalidRecordID;
    applet->CreateSOStepMetrics();
    ASSERT_EQ(Started(), std::vector<QString>{"Resource Utilization SOStep Metrics"});
    const TStart& s = starts.front();
    // The checks below index up to argument 4, so a shorter list has to stop the test.
    ASSERT_EQ(s.values.size(), 5u);
    EXPECT_DOUBLE_EQ(s.values[0].ToDouble(), double(c.start));
    EXPECT_DOUBLE_EQ(s.values[1].ToDouble(), double(c.sentEnd));
    // The list holds the site alone, although the entry added first is still among the requested
    // objects.
    EXPECT_EQ(s.lists[2], std::vector<int32_t>{site});
    EXPECT_EQ(s.values[3].ToInteger(), c.sentMode);
    if (c.order > 0)
      EXPECT_EQ(s.values[4].ToInteger(), c.order);
    else
      EXPECT_TRUE(s.values[4].IsEmpty() || s.values[4].IsNull());
    // The applet is busy from the start of a request until its completion, and a cancelled one
    // ends that state as well.
    EXPECT_TRUE(applet->GetBusy());
    s.done(2065);  // cancelled
    EXPECT_FALSE(applet->GetBusy());
  }
  // Only an order: the request goes without objects.
  starts.clear();
  applet->DragInfoListView->ClearDragInfo();
  applet->ManufacturingOrderID = order;
  // Calls the request step directly with its dates, and the order alone is enough for it to start.
  applet->SOStepServiceRefresh(PlanDay(3, 10), PlanDay(3, 11));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts.front().lists[2].empty());
  starts.front().done(2065);
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, AnInvalidResultEmptiesEveryTableAndEndsBusy) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  UseDouble(applet);
  // A row is put in first, so that the empty points table at the end proves it was cleared and not
  // just never filled.
  AddPoint(applet, {{"SOStepsID", 7}});
  ASSERT_TRUE(applet->AddEntry(rkSite, Site()));
  applet->CreateSOStepMetrics();
  ASSERT_EQ(starts.size(), 1u);
  starts.front().done(0);  // finished, but no result object
  // A completion without a usable result must still release the applet, or it would stay busy with
  // nothing running.
  EXPECT_FALSE(applet->GetBusy());
  for (TDataSet* dataSet : {static_cast<TDataSet*>(applet->DataModule->RPSeriesMemoryDataset),
                            static_cast<TDataSet*>(applet->DataModule->RPPointsMemoryDataset),
                            static_cast<TDataSet*>(applet->DataModule->CalendarMemoryDataset),
                            static_cast<TDataSet*>(applet->DataModule->LinksMemoryDataset)})
    EXPECT_TRUE(dataSet->IsEmpty()) << dataSet->Name().toStdString();
  ClosePlan(applet);
}

// The real service is used because the first request has to be still running when the second is
// asked for.
TEST_F(ResourcePlanTest, ARequestAskedWhileOneRunsStartsWhenItEnds) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->AddEntry(rkSite, Site()));
  SetClip(applet, PlanFrom(), PlanTo());
  applet->CreateSOStepMetrics();
  ASSERT_TRUE(applet->GetAreDBServicesRunning());
  // With one request under way this call only sets the queued flag; the new request starts when
  // the running one ends.
  applet->CreateSOStepMetrics();
  EXPECT_TRUE(applet->RequestQueued);
  // The flag falls when the queued request starts, so waiting for the flag alone would end too
  // early. The second condition waits for that request to finish.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->RequestQueued && !applet->GetAreDBServicesRunning(); }, 60000));
  EXPECT_FALSE(applet->DataModule->RPPointsMemoryDataset->IsEmpty());
  ClosePlan(applet);
}

// ---- the copy of a real plan

TEST_F(ResourcePlanTest, TheCopyKeepsStepsOverlappingTheHorizonBySecondsWithTheirOwnDates) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadSite(applet, Site(), PlanFrom(), PlanTo()));
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  ASSERT_FALSE(points.IsEmpty());
  // The first step serves for all four cases; its dates are read now because each copy below
  // refills the points.
  points.First();
  const int32_t step = points.FieldByName(QStringLiteral("SOStepsID"))->AsInteger();
  const TDateTime start = points.FieldByName(QStringLiteral("StartDate"))->AsDateTime();
  const TDateTime end = points.FieldByName(QStringLiteral("EndDate"))->AsDateTime();
  // The cases place horizons one second inside the step's ends, which needs a step of positive
  // length.
  ASSERT_LT(start, end);
  // One second as a fraction of a day, the unit of TDateTime.
  const double second = 1.0 / 86400;
  // Touching is not overlapping. For a step ending at 10:00, a horizon that starts at 10:00 leaves
  // it out, while one that starts at 09:59:59 keeps it.
  const struct {
    const char* what;
    TDateTime clipStart, clipEnd;
    bool kept;
  } cases[] = {
      {"ends at the horizon start", end, end + 10, false},
      {"starts at the horizon end", start - 10, start, false},
      {"a second past the horizon start", end - second, end + 10, true},
      {"a second before the horizon end", start - 10, start + second, true},
  };
  // The id of the finished result. It can be copied again under other horizons without another
  // request.
  const int32_t result = applet->DataModule->RscUtilSOStepsService->GetReturnValue()->Get_Value().ToInteger();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same result copied again under another clip.
    TOVSOStepCopy copy;
    copy.HorizonStart = c.clipStart;
    copy.HorizonEnd = c.clipEnd;
    ASSERT_TRUE(applet->DataModule->CopySOStepResult(result, copy));
    const bool found = points.Locate(QStringLiteral("SOStepsID"), OleVariant(step), {});
    // Whether the step is among the refilled points is the whole test of the overlap rule.
    EXPECT_EQ(found, c.kept);
    if (found) {
      // The dates must be the step's own, not cut to the horizon. Half a second of tolerance
      // absorbs the rounding of day fractions.
      EXPECT_NEAR(points.FieldByName(QStringLiteral("StartDate"))->AsDateTime(), start, second / 2);
      EXPECT_NEAR(points.FieldByName(QStringLiteral("EndDate"))->AsDateTime(), end, second / 2);
    }
  }
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, TheCopyFillsLegendsOnceLatenessRangeAndCustomerOrderShares) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadSite(applet, Site(), PlanFrom(), PlanTo()));
  TOVResourcesUtilisationConsumingSODataModule& m = *applet->DataModule;
  TDataSet& points = *m.RPPointsMemoryDataset;
  // More than one point is needed for the legend and lateness checks to mean something; it also
  // keeps the minimum and maximum below off an empty list.
  ASSERT_GT(points.RecordCount(), 1);
  // Each legend holds each id of the points once.
  const auto ids = [](const TOVViewInfoList& list) {
    // An insert that finds the id already present returns false, so a duplicate legend entry fails
    // here and names its id.
    std::set<int32_t> set;
    for (const TOVViewInfo& info : list) EXPECT_TRUE(set.insert(info.ID).second) << info.ID;
    return set;
  };
  const auto distinct = [&](const char* field) {
    // The points repeat an id for each step that uses it, and the set reduces them to what a
    // legend should hold.
    const std::vector<int32_t> values = Column(points, field);
    return std::set<int32_t>(values.begin(), values.end());
  };
  EXPECT_EQ(ids(applet->OperationLegend), distinct("OperationID"));
  EXPECT_EQ(ids(applet->ItemLegend), distinct("WarehouseItemID"));
  const std::set<int32_t> resources = ids(applet->ResourceLegend), onPoints = distinct("ResourceID");
  // The resource legend may also hold resources without any step, so it has to contain the points'
  // resources but need not equal them. The comparison relies on sorted ranges, which sets provide.
  EXPECT_TRUE(std::includes(resources.begin(), resources.end(), onPoints.begin(), onPoints.end()));
  const std::vector<int32_t> lateness = Column(points, "lateness");
  EXPECT_EQ(applet->MinLateness, *std::min_element(lateness.begin(), lateness.end()));
  EXPECT_EQ(applet->MaxLateness, *std::max_element(lateness.begin(), lateness.end()));
  // The customer orders' share of each step, from the result rows and their orders.
  std::map<int32_t, std::pair<double, double>> result;  // step: used, coPercent
  TOVTable& rows = *m.RscUtilSOStepDataTable;
  // Keeps each step's used capacity and its order's customer share, keyed by step, as the source
  // for the check below.
  for (rows.First(); !rows.Eof(); rows.Next())
    result[rows.FieldByName(QStringLiteral("SOStepP"))->AsInteger()] = {
        NumberOf(rows, "capacityUsed"), NumberOf(rows, "SOStepP.plannedSupplyOrderP.coPercent")};
  bool shared = false;
  for (points.First(); !points.Eof(); points.Next()) {
    // A step that is missing from the result rows makes this lookup throw, so a point without a
    // source row can't pass unnoticed.
    const auto& [used, share] = result.at(points.FieldByName(QStringLiteral("SOStepsID"))->AsInteger());
    // The share is cut off, not rounded: 5000 used at a share of 0.3335 gives 1667.5 and is stored
    // as 1667.
    EXPECT_EQ(points.FieldByName(QStringLiteral("AllocateCO"))->AsInteger(), int32_t(std::trunc(used * share)));
    // Shares of exactly 0 or 1 would hide a wrong formula, so at least one step with a share in
    // between is required.
    shared = shared || (share > 0 && share < 1);
  }
  EXPECT_TRUE(shared) << "the demo has a partly allocated order on the site";
  // Units of one resource come as series rows of one sequence number.
  EXPECT_GT(m.RPSeriesMemoryDataset->RecordCount(), int(applet->ResourceLegend.size()));
  EXPECT_FALSE(m.CalendarMemoryDataset->IsEmpty());
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, DerivedFieldsOfAStep) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  TOVResourcesUtilisationConsumingSODataModule& m = *applet->DataModule;
  // The tolerance is in days while lateness is in seconds, so one day means 86400 seconds either
  // way.
  m.OnTimeTolerance = 1;
  TDataSet& points = *m.RPPointsMemoryDataset;
  // The first four cases lie on and just past the tolerance: 86400 seconds is still on time and
  // 86401 is late, and the same holds for early. Statuses 1 to 4 and constraints 1 to 4 each fill
  // one field, while constraints 0 and 5 fill none.
  const struct {
    int32_t lateness, status, constraint;
    const char *early, *onTime, *late;
    const char* byStatus;      // the one status field holding the use
    const char* byConstraint;  // the one constraint field holding it, or none
  } cases[] = {
      {-86400, 1, 1, "", "OnTimeInHorizon", "", "PlannedInHorizon", "ConstraintMaterialInHorizon"},
      {86400, 2, 2, "", "OnTimeInHorizon", "", "FirmPlannedInHorizon", "ConstraintCapacityInHorizon"},
      {-86401, 3, 3, "EarlyInHorizon", "", "", "ConfirmedInHorizon", "ConstraintBothInHorizon"},
      {86401, 4, 4, "", "", "LateInHorizon", "ReleasedInHorizon", "ConstraintNoneInHorizon"},
      {0, 4, 0, "", "OnTimeInHorizon", "", "ReleasedInHorizon", ""},
      {0, 4, 5, "", "OnTimeInHorizon", "", "ReleasedInHorizon", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lateness << " s, status " << c.status << ", constraint " << c.constraint);
    // The table is emptied so that the row added for this case is the single one and the first.
    m.RPPointsRAMTable->ClearTable();
    AddPoint(applet, {{"CapacityUsed", 5000}, {"Production", 3000}, {"CapacityUsedInHorizon", 4000},
                      {"ProductionInHorizon", 2500}, {"AllocateCOInHorizon", 1000}, {"lateness", c.lateness},
                      {"Status", c.status}, {"constraint", c.constraint}});
    points.First();
    // Setup is the used capacity less production: 5000 - 3000 = 2000 for the whole step and 4000 -
    // 2500 = 1500 within the horizon. What is not allocated to customer orders is 4000 - 1000 =
    // 3000.
    EXPECT_EQ(NumberOf(points, "setup"), 2000);
    EXPECT_EQ(NumberOf(points, "SetupInHorizon"), 1500);
    EXPECT_EQ(NumberOf(points, "AllocateOthersInHorizon"), 3000);
    // The one field that matches the case must hold the full use of 4000 and the others 0.
    // QByteArray makes this a comparison of text; comparing the plain pointers would not do that.
    for (const char* field : {"EarlyInHorizon", "OnTimeInHorizon", "LateInHorizon"})
      EXPECT_EQ(NumberOf(points, field), QByteArray(field) == c.early || QByteArray(field) == c.onTime ||
                                               QByteArray(field) == c.late
                                           ? 4000
                                           : 0)
          << field;
    // The same rule for the status: the use goes whole into one field, so the four fields add up
    // to it.
    for (const char* field : {"PlannedInHorizon", "FirmPlannedInHorizon", "ConfirmedInHorizon", "ReleasedInHorizon"})
      EXPECT_EQ(NumberOf(points, field), QByteArray(field) == c.byStatus ? 4000 : 0) << field;
    for (const char* field : {"ConstraintNoneInHorizon", "ConstraintCapacityInHorizon", "ConstraintMaterialInHorizon",
                              "ConstraintBothInHorizon"})
      EXPECT_EQ(NumberOf(points, field), QByteArray(field) == c.byConstraint ? 4000 : 0) << field;
    // The field keeps its number, and its display text gives the name. The names below are indexed
    // by the constraint value, with an empty text for 0 and 5.
    const QString text = points.FieldByName(QStringLiteral("constraint"))->DisplayText();
    const char* const names[] = {"", "Material", "Capacity", "Both", "None", ""};
    EXPECT_EQ(text, QLatin1String(names[c.constraint]));
  }
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, AStepsPlanningConstraintsAreNamedWithTheirLateness) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  // A step of the demo with planning constraints.
  TOVTable constraints(nullptr);
  constraints.SetTransaction(Reading());
  constraints.SetTableName(QStringLiteral("BOPlanningConstraint"));
  for (const char* field : {"SOStepP", "constraintP.cls", "requestedDate", "availableDate", "usedDate"})
    constraints.AddFieldByName(QString::fromLatin1(field));
  constraints.Open();
  ASSERT_FALSE(constraints.IsEmpty());
  // The step of the first constraint is taken, so at least one constraint is known to belong to
  // it.
  const int32_t step = constraints.FieldByName(QStringLiteral("SOStepP"))->AsInteger();
  std::map<int32_t, std::pair<int32_t, int32_t>> expected;  // class: lateness, minimum lateness
  for (constraints.First(); !constraints.Eof(); constraints.Next())
    if (constraints.FieldByName(QStringLiteral("SOStepP"))->AsInteger() == step) {
      // Both latenesses are measured from the requested date. Used half a day after it gives 43200
      // seconds, and available an hour before it gives -3600. The product is rounded because most
      // day fractions have no exact binary form.
      const double required = NumberOf(constraints, "requestedDate");
      expected[constraints.FieldByName(QStringLiteral("constraintP.cls"))->AsInteger()] = {
          int32_t(std::llround((NumberOf(constraints, "usedDate") - required) * 86400)),
          int32_t(std::llround((NumberOf(constraints, "availableDate") - required) * 86400))};
    }
  // The step's id is all the row needs, since LoadStepConstraints looks up the constraints by the
  // current point.
  AddPoint(applet, {{"SOStepsID", step}});
  applet->LoadStepConstraints();
  TDataSet& loaded = *applet->DataModule->StepConstraintTable;
  ASSERT_TRUE(loaded.Active());
  int rows = 0;
  for (loaded.First(); !loaded.Eof(); loaded.Next(), ++rows) {
    const int32_t cls = loaded.FieldByName(QStringLiteral("constraintP.cls"))->AsInteger();
    SCOPED_TRACE(cls);
    const QString type = loaded.FieldByName(QStringLiteral("ConstraintType"))->AsString();
    // Class 43 is shown as Material and class 116 as Capacity; for another class the type stays
    // empty.
    EXPECT_EQ(type, cls == 43 ? QStringLiteral("Material") : cls == 116 ? QStringLiteral("Capacity") : QString());
    // Checked before the lookups below, because indexing a map with a missing key would add an
    // entry of zeros.
    ASSERT_TRUE(expected.count(cls));
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("lateness"))->AsInteger(), expected[cls].first);
    EXPECT_EQ(loaded.FieldByName(QStringLiteral("MinimumLateness"))->AsInteger(), expected[cls].second);
  }
  // An empty table would pass through the loop without a single check, so at least one row is
  // required.
  EXPECT_GT(rows, 0);
  ClosePlan(applet);
}

// ---- the business rules

TEST_F(ResourcePlanTest, TheBusinessRulesSendTheirArgumentsAndCommitOnlyOnSuccess) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  UseDouble(applet);
  TOVResourcesUtilisationConsumingSODataModule& m = *applet->DataModule;
  // Two counters fed by the transactions' events. They show whether a completion really committed
  // and refreshed, which the captured starts alone would not.
  int commits = 0, lookupRefreshes = 0;
  m.CommitTransaction->OnAfterCommit = [&](TOVReadWriteTransaction*) { ++commits; };
  m.DataLookupTransaction->OnAfterRefresh = [&](TOVBaseTransaction*) { ++lookupRefreshes; };
  const int32_t step = FirstID("BOOperationStep"), resource = ResourceAndSite().first;
  const int32_t order = FirstID("BOManufacturingOrder"), process = FirstID("BODistributionProcess");
  // With a site requested, the refresh after a commit has a plan to ask for, and that request
  // shows up among the starts.
  ASSERT_TRUE(applet->AddEntry(rkSite, Site()));

  // The transfer: argument 2 stays empty.
  applet->CallTransferSupplyOrderService(order, process, 12.5);
  ASSERT_EQ(Started(), std::vector<QString>{"BR: Transfer Supply Order To Another Site"});
  // The service takes its arguments in another order than the call: order, quantity, an empty one,
  // then the process, which is the call's second parameter.
  EXPECT_EQ(starts[0].values[0].ToInteger(), order);
  EXPECT_DOUBLE_EQ(starts[0].values[1].ToDouble(), 12.5);
  EXPECT_TRUE(starts[0].values[2].IsEmpty() || starts[0].values[2].IsNull());
  EXPECT_TRUE(starts[0].lists[2].empty());
  EXPECT_EQ(starts[0].values[3].ToInteger(), process);
  starts[0].done(1033);  // failed: nothing committed, nothing refreshed
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(lookupRefreshes, 0);

  // A committed change of resource: its step pending, both transactions refreshed (the plan asked again).
  starts.clear();
  applet->CallChangeResourceService(step, resource);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].values[0].ToInteger(), step);
  EXPECT_EQ(starts[0].values[1].ToInteger(), resource);
  starts[0].done(0);
  EXPECT_EQ(commits, 1);
  // The step enters the pending list after its change has been committed, not when the rule
  // starts.
  EXPECT_EQ(applet->PendingModifications, std::vector<int32_t>{step});
  EXPECT_EQ(lookupRefreshes, 1);
  // The second start is the plan's own request, set off by the refresh.
  EXPECT_EQ(Started(), (std::vector<QString>{"BR: Change Resource Assign To MO Step", "Resource Utilization SOStep Metrics"}));
  // The plan request is cancelled so that the applet is not busy when the next rule is called.
  starts[1].done(2065);

  // Deleting a specialized operation reads its step back, then changes the resource.
  starts.clear();
  applet->CallDeleteSpecializedOperation(step, resource);
  // The change of resource must not be there yet, since it depends on the deletion having gone
  // through.
  ASSERT_EQ(Started(), std::vector<QString>{"BR: Delete the specialized operation of MO Step"});
  EXPECT_EQ(starts[0].values[0].ToInteger(), step);
  // Success commits the deletion and leads straight on to the change, with no plan request in
  // between.
  starts[0].done(0);
  ASSERT_EQ(Started(), (std::vector<QString>{"BR: Delete the specialized operation of MO Step",
                                             "BR: Change Resource Assign To MO Step"}));
  EXPECT_EQ(starts[1].values[0].ToInteger(), step);
  EXPECT_EQ(starts[1].values[1].ToInteger(), resource);
  // The change is cancelled here, so it neither commits nor touches the pending list, which still
  // holds the step once.
  starts[1].done(2065);
  EXPECT_EQ(applet->PendingModifications, std::vector<int32_t>{step});

  // "Resource Change": the pending steps in order, the list emptied on start.
  starts.clear();
  // The ids are deliberately out of numeric order, so a sorted list would be told apart from one
  // sent as it stands.
  applet->PendingModifications = {step, step + 2, step + 1};
  applet->Options->CapacityMode = 0;
  applet->CallIBORResourceChangeService();
  ASSERT_EQ(Started(), std::vector<QString>{"Resource Change"});
  EXPECT_EQ(starts[0].lists[0], (std::vector<int32_t>{step, step + 2, step + 1}));
  // Argument 1 is true here, with the capacity mode at 0.
  EXPECT_TRUE(starts[0].values[1].ToBool());
  // The list is empty before the completion arrives, so a step can't be sent twice by a second
  // click.
  EXPECT_TRUE(applet->PendingModifications.empty());
  starts[0].done(0);
  // The three commits are the change, the deletion and this service. The failed transfer and the
  // cancelled change added none.
  EXPECT_EQ(commits, 3);

  // A rollback of the rules' transaction forgets the pending steps.
  applet->PendingModifications = {step};
  m.CommitTransaction->Rollback(false);
  EXPECT_TRUE(applet->PendingModifications.empty());
  // The events refer to counters local to this test, so they are removed before the applet closes.
  m.CommitTransaction->OnAfterCommit = nullptr;
  m.DataLookupTransaction->OnAfterRefresh = nullptr;
  ClosePlan(applet);
}

// ---- the window

TEST_F(ResourcePlanTest, TheToolbarHasElevenButtonsInOrderWithTheirGroups) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  // The toolbar is found through the applet's contained interface, the same object ClosePlan
  // closes it by.
  TOVAppletToolbar* toolbar = view->FindAppletToolbar(applet->ContainedInterface().get());
  ASSERT_TRUE(toolbar);
  // The table is in toolbar order. With no plan loaded the four re-planning buttons are disabled,
  // while the panels and the graph start out down.
  const struct {
    int32_t cookie;
    const char* hint;
    int tag;
    bool down, enabled;
  } buttons[] = {
      {applet->SelectorButton, "Show Resource Selector", 3, true, true},
      {applet->LegendButton, "Show Legend", 3, true, true},
      {applet->MetricsButton, "Show Indicator", 3, true, true},
      {applet->SeriesDataButton, "Show a detailed grid of each series data.", 3, false, true},
      {applet->RequestButton, "Request Information", 4, false, true},
      {applet->GraphButton, "Graph", 4, true, true},
      {applet->SubContractButton, "Subcontract an Operation", 2, false, false},
      {applet->AltSiteButton, "Select Alternative Site/Warehouse", 2, false, false},
      {applet->AltResourceButton, "Select Alternative Resource", 2, false, false},
      {applet->IBORButton, "Resource Change", 2, false, false},
      {applet->OptionsButton, "Show Options", 6, false, true},
  };
  std::vector<int32_t> cookies;
  // Collects the group numbers of the toggle buttons; a set shows whether two of them share one.
  std::set<int> toggleGroups;
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.hint);
    cookies.push_back(b.cookie);
    auto* button = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(b.cookie));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Hint(), QLatin1String(b.hint));
    EXPECT_EQ(button->Tag(), b.tag);
    EXPECT_EQ(bool(applet->GetToolbarButtonDownState(b.cookie)), b.down);
    EXPECT_EQ(bool(applet->GetToolbarButtonEnabledState(b.cookie)), b.enabled);
    EXPECT_TRUE(applet->GetToolbarButtonVisibleState(b.cookie));
    // A toggle has a group of its own and may stand alone in the up position. The remaining
    // buttons outside the request and graph pair belong to no group and act as plain push buttons.
    if (b.tag == 3) {
      EXPECT_TRUE(button->AllowAllUp);
      toggleGroups.insert(button->GroupIndex());
    } else if (b.tag != 4) {
      EXPECT_EQ(button->GroupIndex(), 0);
    }
  }
  // Cookies that rise along the table show that the buttons were added in this order.
  EXPECT_TRUE(std::is_sorted(cookies.begin(), cookies.end()));
  // Four toggles with four different groups, so pressing one can't release another.
  EXPECT_EQ(toggleGroups.size(), 4u);
  auto* request = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->RequestButton));
  auto* graph = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(applet->GraphButton));
  EXPECT_FALSE(request->AllowAllUp);
  EXPECT_NE(request->GroupIndex(), 0);
  // The request and graph buttons share a group that can't be all up, so exactly one of the two
  // pages is chosen at any time.
  EXPECT_EQ(request->GroupIndex(), graph->GroupIndex());
  // A click on the button itself checks the group's behaviour along with the page; the way back
  // below goes through the applet's handler.
  request->Click();
  EXPECT_FALSE(graph->Down());
  EXPECT_EQ(applet->ChartPageControl->ActivePage(), applet->RequestTabSheet)
      << applet->ChartPageControl->ActivePage()->Name().toStdString();
  applet->ToolbarButtonClick(applet->GraphButton, true);
  EXPECT_EQ(applet->ChartPageControl->ActivePage(), applet->PlanTabSheet)
      << applet->ChartPageControl->ActivePage()->Name().toStdString();
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, TenDrillDownEntriesAndTheGridOnlyLayout) {
  TOVRequiredKeysList list(g_dataAppletBrowser.get());
  TPlan::RequiredKeys(list);
  // Five classes appear twice, first for the full plan and then with the setting for the list
  // alone. The entries for an order have no dates, as the order brings its own horizon.
  const struct {
    const char* key;
    bool dates;
    const char* setting;
    int32_t caption;
  } entries[] = {
      {"BOManufacturingOrder.Id", false, "", 13930},         {"BOProductionResource.Id", true, "", 13931},
      {"BOResourceGroup.Id", true, "", 13932},               {"BOSite.Id", true, "", 13933},
      {"BOSiteGroup.Id", true, "", 13934},                   {"BOManufacturingOrder.Id", false, "SOStepListOnly", 13935},
      {"BOProductionResource.Id", true, "SOStepListOnly", 13936}, {"BOResourceGroup.Id", true, "SOStepListOnly", 13937},
      {"BOSite.Id", true, "SOStepListOnly", 13938},          {"BOSiteGroup.Id", true, "SOStepListOnly", 13939},
  };
  ASSERT_EQ(list.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    OleVariant caption;
    int32_t classType = 0, position = 0;
    QString index;
    // Both flags start at the opposite of what is expected, so a call that leaves them alone fails
    // the checks.
    bool byDefault = false, always = true;
    ASSERT_TRUE(list.GetImageInfos(i, caption, classType, index, position, byDefault, always));
    EXPECT_EQ(caption.ToInteger(), entries[i].caption);
    EXPECT_EQ(index, QLatin1String(entries[i].setting));
    EXPECT_EQ(position, 5);
    EXPECT_TRUE(byDefault);
    EXPECT_FALSE(always);
    QString key;
    int32_t count = 0;
    ASSERT_TRUE(list.GetKeyInfos(i, 0, key, count));
    EXPECT_EQ(key, QLatin1String(entries[i].key));
    // A key at index 2 must exist exactly for the entries that need dates, so the return value
    // itself is compared.
    EXPECT_EQ(list.GetKeyInfos(i, 2, key, count), entries[i].dates);
  }
  EXPECT_EQ(services->Texts.value(13935), QStringLiteral("Supply Order Step List (Manufacturing Order)"));

  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  // The setting text, not the class, decides on the layout: the class stays the same in the second
  // call and the layout changes back.
  applet->DrillDownContextSetting(nullptr, 116, QStringLiteral("SOStepListOnly"));
  EXPECT_TRUE(applet->StepListOnly);
  // isHidden tells the panel's own state, whether or not the windows around it are shown.
  EXPECT_TRUE(applet->GraphPanel->isHidden());
  EXPECT_FALSE(applet->SeriesDataAppletTool->isHidden());
  // The grid takes over the room of the hidden graph, and the empty setting below puts it back at
  // the bottom.
  EXPECT_EQ(applet->SeriesDataAppletTool->Align(), alClient);
  EXPECT_EQ(applet->GridPageControl->ActivePage(), applet->StepsTabSheet);
  for (int32_t cookie : {applet->MetricsButton, applet->LegendButton, applet->SeriesDataButton, applet->RequestButton,
                         applet->GraphButton})
    EXPECT_FALSE(applet->GetToolbarButtonVisibleState(cookie));
  applet->DrillDownContextSetting(nullptr, 116, QString());
  EXPECT_FALSE(applet->GraphPanel->isHidden());
  EXPECT_EQ(applet->SeriesDataAppletTool->Align(), alBottom);
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, MastersContextsStartOneRequestAndOnlyWhenUsable) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  UseDouble(applet);
  const int32_t site = Site();
  const OleVariant from = OleVariant::FromDate(PlanFrom()), to = OleVariant::FromDate(PlanTo());
  const TEntries usable = {{SiteKey, site}, {QStringLiteral("StartDate"), from}, {QStringLiteral("EndDate"), to}};
  // The same context is delivered twice while the double keeps the first request open. One start
  // has to be the result.
  applet->Notified(Master(usable).get(), true);
  applet->Notified(Master(usable).get(), true);
  ASSERT_EQ(Started(), std::vector<QString>{"Resource Utilization SOStep Metrics"});
  EXPECT_DOUBLE_EQ(starts[0].values[0].ToDouble(), double(PlanFrom()));
  EXPECT_EQ(starts[0].lists[2], std::vector<int32_t>{site});
  // The completion must not bring up a second request for the repeated context; the count below is
  // still 1.
  starts[0].done(2065);

  // A site without dates clears the plan and asks nothing.
  AddPoint(applet, {{"SOStepsID", 7}});
  applet->Notified(Master({{SiteKey, site}}).get(), true);
  EXPECT_EQ(starts.size(), 1u);
  // The unusable context does more than start nothing: the requested objects and the points of the
  // earlier plan are gone too.
  EXPECT_EQ(applet->DragInfoListView->ItemCount(), 0);
  EXPECT_TRUE(applet->DataModule->RPPointsMemoryDataset->IsEmpty());

  // Two order ids of an order drill-down load no order.
  applet->DrillDownContextSetting(nullptr, 18, QString());
  const int32_t order = FirstID("BOManufacturingOrder");
  // The two ids go in under the same key one by one, which makes the order ambiguous.
  ComPtr<IOVMasterData> two = Master({});
  two->Add(QStringLiteral("BOManufacturingOrder.Id"), 0, OleVariant(order));
  two->Add(QStringLiteral("BOManufacturingOrder.Id"), 0, OleVariant(order + 1));
  applet->Notified(two.get(), true);
  // With two candidates neither is taken, and no request is made.
  EXPECT_EQ(applet->ManufacturingOrderID, COVAPIInvalidRecordID);
  EXPECT_EQ(starts.size(), 1u);
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, AnOrdersHorizonFollowsTheCapacityMode) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  TOVTable orders(nullptr);
  orders.SetTransaction(Reading());
  orders.SetTableName(QStringLiteral("BOManufacturingOrder"));
  for (const char* field : {"dueStartDate", "dueDate", "actualStartDate", "actualDate"})
    orders.AddFieldByName(QString::fromLatin1(field));
  orders.Open();
  // The order needs resources in both capacity modes, since the requested objects are checked once
  // for each.
  const int32_t order = OrderWithSteps();
  ASSERT_GT(order, 0);
  // The expected dates are read from this row in both cases, so the order has to be found first.
  ASSERT_TRUE(orders.FindRecordID(order));
  // The start's day; an end with a time of day moves to the next day.
  const auto day = [](double d) { return std::floor(d); };
  // An end of 46092.25 becomes 46093, while 46092.0 is already a whole day and stays as it is.
  const auto endDay = [](double d) { return d == std::floor(d) ? d : std::floor(d) + 1; };
  // Mode 0 takes the horizon from the due dates and mode 1 from the actual dates.
  const struct {
    uint8_t mode;
    const char *start, *end;
  } cases[] = {{0, "dueStartDate", "dueDate"}, {1, "actualStartDate", "actualDate"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    applet->Options->CapacityMode = c.mode;
    // The objects of the mode before are removed, so the count below comes from this load.
    applet->DragInfoListView->ClearDragInfo();
    applet->LoadManufacturingOrder(order);
    EXPECT_EQ(applet->FilteredSupplyOrder, order);
    EXPECT_DOUBLE_EQ(applet->HorizonStart, day(NumberOf(orders, c.start)));
    EXPECT_DOUBLE_EQ(applet->HorizonEnd, endDay(NumberOf(orders, c.end)));
    // The absolute horizon has to move along, or the chart's horizon would start outside it.
    EXPECT_DOUBLE_EQ(applet->HorizonOptions->Get_AbsoluteStart(), applet->HorizonStart);
    EXPECT_GT(applet->DragInfoListView->ItemCount(), 0);
  }
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, AGridOnlyOrderDrillDownListsThatOrdersStepsOnly) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  const int32_t order = OrderWithSteps();
  ASSERT_GT(order, 0);
  // The drill-down setting has to come before the context, because the context is then handled
  // under the layout it chose. The wait lets the real request finish before the column is read.
  const auto load = [&](const QString& setting) {
    applet->DrillDownContextSetting(nullptr, 18, setting);
    applet->Notified(Master({{QStringLiteral("BOManufacturingOrder.Id"), order}}).get(), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000));
    return Column(*applet->DataModule->RPPointsMemoryDataset, "SOID");
  };
  const std::vector<int32_t> gridOnly = load(QStringLiteral("SOStepListOnly"));
  // A check over all steps also passes on an empty list, so the list must hold something.
  ASSERT_FALSE(gridOnly.empty());
  EXPECT_TRUE(std::all_of(gridOnly.begin(), gridOnly.end(), [order](int32_t so) { return so == order; }));
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, OnlyTheGridOnlyLayoutFiltersTheStepsByOrder) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadSite(applet, Site(), PlanFrom(), PlanTo()));
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  const std::vector<int32_t> all = Column(points, "SOID");
  // At least two orders are needed, or the filtered and the unfiltered copy would look the same.
  ASSERT_GT(std::set<int32_t>(all.begin(), all.end()).size(), 1u);
  const int32_t order = all.front();
  // One finished result is copied twice, so the two outcomes differ by the layout flag alone.
  const int32_t result = applet->DataModule->RscUtilSOStepsService->GetReturnValue()->Get_Value().ToInteger();
  for (bool graph : {true, false}) {
    SCOPED_TRACE(graph);
    TOVSOStepCopy copy;
    copy.HorizonStart = PlanFrom();
    copy.HorizonEnd = PlanTo();
    // With the graph visible the order filter is ignored and all steps are kept. Without it the
    // copy keeps those of the given order.
    copy.GraphVisible = graph;
    copy.FilteredSupplyOrder = order;
    ASSERT_TRUE(applet->DataModule->CopySOStepResult(result, copy));
    const std::vector<int32_t> copied = Column(points, "SOID");
    // The exact count also catches a filter that drops some of the order's own steps, which the
    // check below would miss.
    EXPECT_EQ(copied.size(), graph ? all.size() : size_t(std::count(all.begin(), all.end(), order)));
    if (!graph) EXPECT_TRUE(std::all_of(copied.begin(), copied.end(), [order](int32_t so) { return so == order; }));
  }
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, TheCurrentStepIsPublishedWithTheHorizon) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  SetClip(applet, PlanDay(3, 2), PlanDay(3, 9));
  // The points are still empty. The horizon is published all the same, and the ids go out as Null
  // instead of being left out.
  applet->PublishContext();
  const QString start = OleVariant::FromDate(PlanDay(3, 2)).ToString(), end = OleVariant::FromDate(PlanDay(3, 9)).ToString();
  const QStringList empty = {"StartDate=" + start, "EndDate=" + end, "BOProductionResource.Id=Null", "BOSupplyOrder.Id=Null",
                             "BOSOStep.Id=Null", "BOOperation.Id=Null", "BOWarehouseItem.Id=Null", "BOConstraint.Id=Null",
                             "BOConstraint.Cls=Null"};
  EXPECT_EQ(Context(applet), empty);
  // Five different ids, so a field published under the wrong name would show.
  AddPoint(applet, {{"ResourceID", 11}, {"SOID", 12}, {"SOStepsID", 13}, {"OperationID", 14}, {"WarehouseItemID", 15}});
  applet->PublishContext();
  EXPECT_EQ(Context(applet), (QStringList{"StartDate=" + start, "EndDate=" + end, "BOProductionResource.Id=11",
                                          "BOSupplyOrder.Id=12", "BOSOStep.Id=13", "BOOperation.Id=14",
                                          "BOWarehouseItem.Id=15", "BOConstraint.Id=Null", "BOConstraint.Cls=Null"}));
  ClosePlan(applet);
}

// The window runs from 7 days before the start of the week to 13 days after it. For 4 March the
// week starts on 1 March, which gives 22 February to 14 March. Half an hour into Sunday 8 March
// the week is already the next one, giving 1 to 21 March.
TEST(ResourcePlanConstraintWindow, FromTheWeekBeforeToTheDayBeforeTheSecondWeekAfter) {
  // Weeks start on Sunday: 1 March 2026 is one.
  const struct {
    TDateTime available, from, to;
  } cases[] = {
      {PlanDay(3, 4, 15), PlanDay(2, 22), PlanDay(3, 14)},
      {PlanDay(3, 1), PlanDay(2, 22), PlanDay(3, 14)},
      {PlanDay(3, 7, 23.5), PlanDay(2, 22), PlanDay(3, 14)},
      {PlanDay(3, 8, 0.5), PlanDay(3, 1), PlanDay(3, 21)},
  };
  // Exact comparison works because the bounds are whole days; the time of day in the input must
  // not get into them.
  for (const auto& c : cases) {
    const auto [from, to] = ConstraintWindow(c.available);
    EXPECT_EQ(from, c.from) << c.available;
    EXPECT_EQ(to, c.to) << c.available;
  }
}

TEST_F(ResourcePlanTest, RequestEntriesShowTheImageOfTheirClass) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->ListViewImageList->Count(), 4);
  // The value of each request kind doubles as the index of its image, so the order of the kinds
  // and the order of the images have to agree.
  const std::pair<TOVRequestKind, const char*> kinds[] = {{rkSiteGroup, "BOSiteGroup"}, {rkSite, "BOSite"},
                                                          {rkResourceGroup, "BOResourceGroup"},
                                                          {rkProductionResource, "BOProductionResource"}};
  for (const auto& [kind, className] : kinds) {
    const int32_t id = FirstID(className);
    ASSERT_GT(id, 0) << className;
    ASSERT_TRUE(applet->AddEntry(kind, id));
    // The entry is looked up by its id because entries of the earlier kinds are still in the list.
    const int index = applet->DragInfoListView->FindDragInfoIndexWithID(id);
    ASSERT_GE(index, 0);
    EXPECT_EQ(TListView::ItemImageIndex(applet->DragInfoListView->topLevelItem(index)), int(kind)) << className;
  }
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, OptionsPositionsAndTheSelectorsViewAreKeptForTheNextApplet) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(applet->Picker);
  // The values a first applet starts with. The ones set below differ from them, so that values
  // read back can't be mistaken for defaults.
  EXPECT_EQ(applet->SubContractLeft, 10);
  EXPECT_EQ(applet->Options->Threshold, 100);
  EXPECT_TRUE(applet->Options->ShowConstraints);
  applet->Options->CapacityMode = 1;
  applet->Options->Threshold = 140;
  applet->Options->ShowConstraints = false;
  applet->Options->ShowLeftAxisLabels = false;
  applet->SubContractLeft = 120;
  applet->SubContractTop = 80;
  // The picker's view is changed on the picker itself, and the applet has to fetch it from there
  // when it saves.
  applet->Picker->Set_SelectedView(2);
  bool canClose = true;
  // Runs the close query and the saving of the class context before the window goes away, while
  // the picker and options still exist.
  applet->FormCloseQuery(applet, canClose);
  applet->SaveClassContext();
  ClosePlan(applet);

  // A second applet, so what it shows can only have come from what was kept.
  applet = OpenPlan();
  ASSERT_TRUE(applet);
  const TOVConsumingSOCallBack& read = *applet->Options;
  EXPECT_EQ(read.CapacityMode, 1);
  EXPECT_EQ(read.Threshold, 140);
  EXPECT_FALSE(read.ShowConstraints);
  EXPECT_FALSE(read.ShowLeftAxisLabels);
  // The options being edited are a separate object and have to start from the values read as well.
  EXPECT_EQ(applet->EditedOptions->Threshold, 140);
  EXPECT_EQ(applet->SubContractLeft, 120);
  EXPECT_EQ(applet->SubContractTop, 80);
  // The view is restored in the applet's own field and, below, in the newly made picker.
  EXPECT_EQ(applet->SelectedView, 2);
  ASSERT_TRUE(applet->Picker);
  EXPECT_EQ(applet->Picker->Get_SelectedView(), 2);
  // Finite capacity names the planned dates.
  EXPECT_EQ(applet->GanttChart->BottomAxis()->Title().Caption, QStringLiteral("Planned Date"));
  ClosePlan(applet);
}

TEST_F(ResourcePlanTest, TheSmallDemoPlansWhatThePlanShows) {
  TPlan* applet = OpenPlan(false);
  ASSERT_TRUE(applet);
  TOVTable sites(nullptr);
  sites.SetTransaction(Reading());
  sites.SetTableName(QStringLiteral("BOSite"));
  sites.Open();
  for (sites.First(); !sites.Eof(); sites.Next()) applet->AddEntry(rkSite, sites.GetRecordID());
  // Loads all sites from the given start to the end of the demo, and is used again later with a
  // start in the middle of a step.
  const auto load = [&](TDateTime start) {
    SetClip(applet, start, PlanTo());
    applet->CreateSOStepMetrics();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000));
  };
  load(PlanFrom());
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  // Units are collected per resource as sets, so several steps on one unit do not count as several
  // units.
  std::map<int32_t, std::set<int32_t>> unitsWithSteps;  // resource: units
  bool specialized = false;
  int32_t overnight = -1;  // a step over a midnight, and that midnight
  TDateTime midnight = 0;
  for (points.First(); !points.Eof(); points.Next()) {
    unitsWithSteps[points.FieldByName(QStringLiteral("ResourceID"))->AsInteger()].insert(
        points.FieldByName(QStringLiteral("ResourceUnitID"))->AsInteger());
    specialized = specialized || points.FieldByName(QStringLiteral("SpecializedOperation"))->AsBoolean();
    const TDateTime start = points.FieldByName(QStringLiteral("StartDate"))->AsDateTime();
    // The first midnight after the start must lie strictly before the end. A step from 10.9 to
    // 11.2 crosses 11, while one that ends exactly at 11 does not count.
    if (overnight < 0 && std::floor(start) + 1 < points.FieldByName(QStringLiteral("EndDate"))->AsDateTime()) {
      overnight = points.FieldByName(QStringLiteral("SOStepsID"))->AsInteger();
      midnight = std::floor(start) + 1;
    }
  }
  // Without such a resource the chart's separate rows for units would never be exercised by the
  // demo.
  EXPECT_TRUE(std::any_of(unitsWithSteps.begin(), unitsWithSteps.end(), [](const auto& r) { return r.second.size() > 1; }))
      << "steps on two units of one resource";
  EXPECT_TRUE(specialized) << "a step of a specialized operation";
  // A horizon starting at that midnight shows the step crossing its start, with its own start.
  ASSERT_GT(overnight, 0);
  // The new horizon starts inside the step, which therefore overlaps it and has to stay in the
  // plan.
  load(midnight);
  ASSERT_TRUE(points.Locate(QStringLiteral("SOStepsID"), OleVariant(overnight), {}));
  // The start read back lies before the horizon, so it was not cut to the horizon's edge.
  EXPECT_LT(points.FieldByName(QStringLiteral("StartDate"))->AsDateTime(), midnight);
  // A warehouse item with a valid distribution process.
  TOVResourcesUtilisationConsumingSODataModule& m = *applet->DataModule;
  // Both tables are open together, so that the processes follow the current warehouse item as the
  // loop moves on.
  m.WarehouseItemTable->Open();
  m.DistributionProcessTable->Open();
  bool distributed = false;
  // The loop ends at the first item that has a process; one is enough for the site change to be
  // shown.
  for (m.WarehouseItemTable->First(); !m.WarehouseItemTable->Eof() && !distributed; m.WarehouseItemTable->Next())
    distributed = !m.DistributionProcessTable->IsEmpty();
  EXPECT_TRUE(distributed);
  ClosePlan(applet);
}
