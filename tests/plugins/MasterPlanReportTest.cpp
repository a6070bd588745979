// The master plan report: the buckets it sums the service's rows into, and
// the report over the small demo's master plan items, its header, its
// options and the messages of bad options.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDateTimeEdit.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/reports/OVMasterPlanReportDefinitionForm_FRM.h"
#include "plugins/reports/OVMasterPlanReportOptionForm_FRM.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using MPR = TOVMasterPlanReportDefinitionForm;

// Builds a service row from the few values the bucket cases vary. The order lines follow the
// forecast at half its size and the purchase is 1 in each row, so a case states just date,
// forecast, inventory and, where it matters, ATP and target.
TOVConstrainedMasterPlanRecord Row(double start, double forecast, double inventory, double atp = 0, double target = 0) {
  TOVConstrainedMasterPlanRecord row;
  row.StartDate = start;
  row.OriginalForecast = forecast;
  row.CustomerOrderLines = forecast / 2;
  row.PurchasedSupply = 1;
  row.Inventory = inventory;
  row.ATP = atp;
  row.MinLevelQty = target;
  return row;
}

TEST(MasterPlanBuckets, RowsGoIntoOneBucketPerGroupFromTheFirstRow) {
  QTemporaryDir registry;
  // The variable has to be set before the registry is opened below, so that the start-of-week
  // setting lands in the temporary directory and not among the settings of the machine that runs
  // the test.
  qputenv("OV_REGISTRY_DIR", registry.path().toLocal8Bit());
  {
    TRegistry settings;
    ASSERT_TRUE(settings.OpenKey(QStringLiteral("\\software\\temp"), true));
    settings.WriteString(QStringLiteral("{71458671-3CE7-11D2-9BC4-00805F4955AC}"), QStringLiteral("2"));  // Monday
  }
  // The setting is stored first and the start of week reset afterwards, so that the grouping works
  // with the Monday just written. The expected week starts, first + 7 and first + 14, depend on
  // it.
  ResetOVStartOfWeek();
  const double first = EncodeDate(2027, 2, 1);  // a Monday
  struct TCase {
    const char* name;
    TOVGroupMode mode;
    std::vector<TOVConstrainedMasterPlanRecord> rows;
    // One expected value per bucket, in bucket order. In the weeks case 1 and 2 February share the
    // first bucket: forecast 1 + 2 = 3 and ATP 2 + 3 = 5 are summed, while inventory 6 and target
    // 8 come from the later row. 9 February opens the second bucket with cumulative ATP 5 + 1 = 6.
    // The row of 2 March goes into the bucket starting 15 February, because a row past the current
    // bucket opens the directly following one, and the cumulative ATP becomes 6 + 4 = 10.
    std::vector<double> starts, forecasts, inventories, atps, cumulative, targets;
  } cases[] = {
      {"weeks: the 30th goes into the bucket after the 8th", ovgrOneWeek,
       {Row(first, 1, 5, 2, 7), Row(first + 1, 2, 6, 3, 8), Row(first + 8, 4, 7, 1, 9), Row(first + 29, 8, 3, 4, 1)},
       {first, first + 7, first + 14}, {3, 4, 8}, {6, 7, 3}, {5, 1, 4}, {5, 6, 10}, {8, 9, 1}},
      {"a row without date is Before, the next starts at its own date", ovgrOneWeek,
       {Row(0, 1, 10), Row(first + 2, 2, 11), Row(first + 3, 4, 12)}, {0, first + 2}, {1, 6}, {10, 12}, {0, 0}, {0, 0}, {0, 0}},
      {"-1 in a bucket's first row stays for the rest", ovgrOneDay,
       {Row(first, 1, 1, 5), Row(first + 1, 1, 1, -1), Row(first + 2, 1, 1, 3)},
       {first, first + 1, first + 2}, {1, 1, 1}, {1, 1, 1}, {5, -1, -1}, {5, -1, -1}, {0, 0, 0}},
      {"months", ovgrOneMonth,
       {Row(first, 1, 1), Row(first + 27, 2, 2), Row(first + 28, 4, 3), Row(first + 70, 8, 4)},
       {first, EncodeDate(2027, 3, 1), EncodeDate(2027, 4, 1)}, {3, 4, 8}, {2, 3, 4}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"years", ovgrOneYear, {Row(first, 1, 1), Row(EncodeDate(2028, 1, 3), 2, 2)},
       {first, EncodeDate(2028, 1, 1)}, {1, 2}, {1, 2}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOVConstrainedMasterPlanData buckets;
    // An ATP of -1 is a marker and no quantity, so it is not summed: daily values of 5, -1 and 3
    // have to give 5, -1 and -1 in both the ATP and the cumulative ATP. Month and year buckets
    // after the first start on the calendar boundary, for instance on 1 April for a row of 12
    // April.
    BuildMasterPlanBuckets(c.rows, c.mode, buckets);
    // The count is asserted before the loop, since the expected vectors are indexed by bucket and
    // a surplus bucket would read past their end.
    ASSERT_EQ(size_t(buckets.GetCount()), c.starts.size());
    for (int i = 0; i < buckets.GetCount(); ++i) {
      const TOVConstrainedMasterPlanRecord& b = *buckets.GetItem(i);
      EXPECT_EQ(b.StartDate, c.starts[i]) << i;
      EXPECT_EQ(b.OriginalForecast, c.forecasts[i]) << i;
      EXPECT_EQ(b.Inventory, c.inventories[i]) << i;
      EXPECT_EQ(b.ATP, c.atps[i]) << i;
      EXPECT_EQ(b.CumulativeATP, c.cumulative[i]) << i;
      EXPECT_EQ(b.MinLevelQty, c.targets[i]) << i;
    }
  }
  ResetOVStartOfWeek();
  qunsetenv("OV_REGISTRY_DIR");
}

// Opens the report in a previewer and lets a test drive it through its options: Pick chooses the
// object, SetRange the dates and the bucket size, the fixture's Preview runs the report, and
// Header and Lines read back the texts of that run. Messages end up in Dialogs, which is why tests
// compare it with an empty list after a good run.
class MasterPlanReportTest : public PlanningReportsFixture {
 protected:
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so the failure has to
    // be tested here before the report is opened on a half-prepared fixture.
    if (HasFatalFailure()) return;
    previewer = OpenReport(MasterPlanReportVerbGUID, report, options);
    ASSERT_TRUE(previewer && report && options);
  }
  // Picks the item of that class whose code starts with prefix.
  void Pick(const char* className, const char* key, const char* prefix) {
    const auto [id, code] = RecordOf(previewer, QString::fromLatin1(className), QString::fromLatin1(prefix));
    // ASSERT leaves just this helper, not the test that called it. Callers therefore wrap Pick in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with the previous selection.
    ASSERT_NE(id, COVAPIInvalidRecordID) << prefix;
    TOVPickerContext context;
    context.Code = context.UniqueCode = code;
    context.Key = QString::fromLatin1(key);
    context.RecordID = id;
    context.SelectedView = 1;
    // Hands the options a picker's context directly, so no picker dialog has to open. The key
    // tells what kind of object was chosen: BOWarehouseSKUItem.Id selects entry 2 of the item type
    // box and BOWarehouseItemFamily.Id entry 4.
    options->TakePick(context);
  }
  void SetRange(double start, double end, int bucketSize) {
    options->StartDateTimeEdit->SetDateTime(start);
    options->EndDateTimeEdit->SetDateTime(end);
    options->BucketSizeComboBox->SetItemIndex(bucketSize);
    // Publishing comes after the three controls are set, so the report gets a matching range and
    // bucket size. The end given here is the last day included, but it is published as the day
    // after: PlanDay(6) goes out as PlanDay(7). Bucket size 0 stands for days and 1 for weeks.
    options->PublishOptions();
  }
  QString Header(MPR::THeaderValue value) const { return report->HeaderValues[value]->Caption(); }
  std::vector<QStringList> Lines() const {
    std::vector<QStringList> lines;
    // The buckets are those of the last preview, and their texts are copied, so a test can keep
    // the lines of one run and compare them with the next.
    for (int i = 0; i < report->Buckets.GetCount(); ++i) lines.push_back(report->DetailTexts(i));
    return lines;
  }
  // The service's rows as the report read them.
  std::vector<TOVConstrainedMasterPlanRecord> ServiceRows() const {
    std::vector<TOVConstrainedMasterPlanRecord> rows;
    TOVTable& data = *report->CMPDataTable;
    // Walks the report's own table from the start and leaves its cursor at the end. Just the
    // fields needed for the daily comparison are read; ATP, for one, is not, so it cannot be
    // checked against these rows.
    for (data.First(); !data.Eof(); data.Next()) {
      TOVConstrainedMasterPlanRecord& r = rows.emplace_back();
      TField* start = data.FieldByName(QStringLiteral("startDate"));
      // A missing date becomes 0, which marks the row before the horizon. Other dates are rounded
      // to the nearest day, since a converted date-time can fall a little short: 46419.99999 would
      // lose a day with trunc alone, while 46420.49999 after adding 0.5 gives 46420.
      r.StartDate = start->IsNull() ? 0 : std::trunc(start->AsDateTime() + 0.5);
      r.Inventory = data.FieldByName(QStringLiteral("inventory"))->AsFloat();
      r.PurchasedSupply = data.FieldByName(QStringLiteral("purchasedSupply"))->AsFloat();
      r.CustomerOrderLines = data.FieldByName(QStringLiteral("CustomerOrderLines"))->AsFloat();
      r.ConsumedDemand = data.FieldByName(QStringLiteral("consumedDemand"))->AsFloat();
      r.DistributedDemand = data.FieldByName(QStringLiteral("distributedDemand"))->AsFloat();
      r.UnconsumedForecast = data.FieldByName(QStringLiteral("unconsumedForecast"))->AsFloat();
      r.MinLevelQty = data.FieldByName(QStringLiteral("minLevelQty"))->AsFloat();
    }
    return rows;
  }
  static QString Q(double value) { return FloatToString(value, 2, true); }

  TOVReportPreviewerForm* previewer = nullptr;
  MPR* report = nullptr;
  TOVMasterPlanReportOptionForm* options = nullptr;
};

TEST_F(MasterPlanReportTest, AWarehouseItemByDayShowsTheServiceRowsAndByWeekTheirSums) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  EXPECT_EQ(options->ItemTypeComboBox->ItemIndex(), 2);
  SetRange(PlanDay(0), PlanDay(9), 0);
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(previewer->AttachedPrinter());
  // With day buckets the grouping has nothing to add up, so the service's rows and the report's
  // lines must match one to one.
  const std::vector<TOVConstrainedMasterPlanRecord> rows = ServiceRows();
  const std::vector<QStringList> days = Lines();
  ASSERT_EQ(days.size(), rows.size());
  ASSERT_EQ(days.size(), 11u);  // before and ten days
  EXPECT_EQ(days[0][MPR::cDate], QStringLiteral("Before"));
  // The hand-worked projection: on hand 10, then 0 0 -5 10 2 2 2.
  const double inventory[] = {10, 0, 0, -5, 10, 2, 2, 2};
  for (size_t i = 0; i < days.size(); ++i) {
    SCOPED_TRACE(i);
    const TOVConstrainedMasterPlanRecord& r = rows[i];
    if (i > 0) EXPECT_EQ(days[i][MPR::cDate], SysDateToDateStr(PlanDay(double(i) - 1)));
    if (i < std::size(inventory)) EXPECT_EQ(days[i][MPR::cInventory], Q(inventory[i]));
    EXPECT_EQ(days[i][MPR::cInventory], Q(r.Inventory));
    EXPECT_EQ(days[i][MPR::cPurchases], Q(r.PurchasedSupply));
    EXPECT_EQ(days[i][MPR::cCustomerOrders], Q(r.CustomerOrderLines));
    // Other demand puts consumed and distributed demand together. The total below adds the order
    // lines and the unconsumed forecast, not the original one, as forecast already used up by
    // orders would count twice.
    EXPECT_EQ(days[i][MPR::cOtherDemand], Q(r.ConsumedDemand + r.DistributedDemand));
    EXPECT_EQ(days[i][MPR::cTotalDemand],
              Q(r.UnconsumedForecast + r.CustomerOrderLines + r.ConsumedDemand + r.DistributedDemand));
  }
  // Day 1 takes the order line of 20 and the purchase of 20; day 2 consumes 5, day 4 distributes 8.
  EXPECT_EQ(days[2][MPR::cCustomerOrders], Q(20));
  EXPECT_EQ(days[2][MPR::cPurchases], Q(20));
  EXPECT_EQ(days[3][MPR::cOtherDemand], Q(5));
  EXPECT_EQ(days[5][MPR::cOtherDemand], Q(8));
  EXPECT_EQ(days[2][MPR::cTarget], Q(rows[2].MinLevelQty));

  SetRange(PlanDay(0), PlanDay(9), 1);
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  const std::vector<QStringList> weeks = Lines();
  // Before plus at least two weeks: ten days in a row cross one week boundary for sure and can
  // cross two, depending on the first weekday. Hence a lower bound and no exact count.
  ASSERT_GE(weeks.size(), 3u);
  EXPECT_EQ(weeks[0][MPR::cDate], QStringLiteral("Before"));
  EXPECT_TRUE(weeks[1][MPR::cDate].startsWith(SysDateToDateStr(PlanDay(0)) + QStringLiteral(" - ")));
  EXPECT_TRUE(weeks.back()[MPR::cDate].endsWith(QStringLiteral(" - ") + SysDateToDateStr(PlanDay(10))))
      << weeks.back()[MPR::cDate].toStdString();
  // Demand and supply columns over the weeks sum to those over the days; each week ends on its last day's inventory.
  for (int column : {MPR::cCustomerOrders, MPR::cOtherDemand, MPR::cTotalDemand, MPR::cPurchases,
                     MPR::cTotalSupply}) {
    double byDay = 0, byWeek = 0;
    for (const QStringList& line : days) byDay += QString(line[column]).remove(u',').toDouble();
    for (const QStringList& line : weeks) byWeek += QString(line[column]).remove(u',').toDouble();
    EXPECT_DOUBLE_EQ(byWeek, byDay) << column;
  }
  EXPECT_EQ(weeks.back()[MPR::cInventory], days.back()[MPR::cInventory]);
  for (const QStringList& line : weeks) {
    double demand = 0, supply = 0;
    for (int column : {MPR::cRemainingForecast, MPR::cCustomerOrders, MPR::cOtherDemand})
      demand += QString(line[column]).remove(u',').toDouble();
    for (int column : {MPR::cManufacturing, MPR::cPurchases, MPR::cDistribution, MPR::cOtherSupply})
      supply += QString(line[column]).remove(u',').toDouble();
    // The totals printed for a week must agree with the parts printed beside them, so the parts
    // are read back from the texts. Formatting the sums again with Q levels out binary rounding
    // before the comparison.
    EXPECT_EQ(Q(demand), line[MPR::cTotalDemand]);
    EXPECT_EQ(Q(supply), line[MPR::cTotalSupply]);
  }
}

TEST_F(MasterPlanReportTest, TheHeaderTellsTheRunsTheLevelTheGroupingTheValuesAndTheConstraint) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  SetRange(PlanDay(0), PlanDay(9), 1);
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(Header(MPR::hLastRequirementsRun), SysDateToDisplayStr(PlanDay(-2)));
  EXPECT_EQ(Header(MPR::hLastPlanningRun), QStringLiteral("N/A"));
  EXPECT_EQ(Header(MPR::hLastOnHandUpdate), SysDateToDisplayStr(PlanDay(0)));
  EXPECT_EQ(Header(MPR::hLevel), QStringLiteral("SKU Item"));
  EXPECT_EQ(Header(MPR::hDateRange), SysDateToDateStr(PlanDay(0)) + QStringLiteral(" - ") + SysDateToDateStr(PlanDay(10)));
  EXPECT_EQ(Header(MPR::hGroupedBy), QStringLiteral("Grouped by Week"));
  EXPECT_EQ(Header(MPR::hValuesShown), QStringLiteral("Values Shown in UOM"));
  EXPECT_EQ(Header(MPR::hUOM), QStringLiteral("pcs"));
  EXPECT_TRUE(Header(MPR::hItem).startsWith(QStringLiteral("MP-PUMP@")));
  // Constraint type 3 with a fence of three days.
  EXPECT_EQ(Header(MPR::hTimeFence), SysDateToDateStr(PlanDay(3)));
  EXPECT_EQ(Header(MPR::hFamily), QString());
  EXPECT_EQ(Header(MPR::hOnHand), Q(10));

  const struct {
    TRadioButton* radio;
    const char* text;
  } constraints[] = {{options->FullyUnconstrainedRadioButton, "Fully Unconstrained"},
                     {options->PartlyConstrainedRadioButton, "Partly Constrained"},
                     {options->FullyConstrainedRadioButton, "Fully Constrained"}};
  for (const auto& c : constraints) {
    // Checking a radio button is enough for the next preview to use it; the range and the pick
    // from above stay in force.
    c.radio->SetChecked(true);
    Preview(previewer);
    EXPECT_EQ(Header(MPR::hConstraint), QString::fromLatin1(c.text));
    // Without constraints the ATP column and its right neighbour have to read N/A in each line.
    // The check takes two columns from cATP on and so depends on them staying side by side.
    const bool unconstrained = c.radio == options->FullyUnconstrainedRadioButton;
    for (const QStringList& line : Lines())
      if (unconstrained)
        EXPECT_EQ(line.mid(MPR::cATP, 2), QStringList({"N/A", "N/A"})) << c.text;
  }
  options->ShowCurrencyValuesCheckBox->SetChecked(true);
  Preview(previewer);
  EXPECT_EQ(Header(MPR::hValuesShown), QStringLiteral("Values Shown in ") + FormatSettings().CurrencyString);
  EXPECT_TRUE(Lines().back()[MPR::cInventory].contains(FormatSettings().CurrencyString));

  // A family: its own header line, no target inventory unless aggregated, no time fence (constraint type 2).
  options->ShowCurrencyValuesCheckBox->SetChecked(false);
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseItemFamily", "BOWarehouseItemFamily.Id", "MP-FAM@"));
  EXPECT_EQ(options->ItemTypeComboBox->ItemIndex(), 4);
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(Header(MPR::hLevel), QStringLiteral("Item Family"));
  EXPECT_EQ(Header(MPR::hFamily), QStringLiteral("Nonaggregated Family"));
  EXPECT_EQ(Header(MPR::hTimeFence), QStringLiteral("N/A"));
  EXPECT_EQ(Lines().back()[MPR::cTarget], QStringLiteral("N/A"));
  options->AggregatedFamilyCheckBox->SetChecked(true);
  Preview(previewer);
  EXPECT_EQ(Header(MPR::hFamily), QStringLiteral("Aggregated Family"));
  EXPECT_NE(Lines().back()[MPR::cTarget], QStringLiteral("N/A"));

  // A buyer/planner: no warehouse item details.
  ASSERT_NO_FATAL_FAILURE(Pick("BOBuyerPlanner", "BOBuyerPlanner.Id", ""));
  Preview(previewer);
  EXPECT_EQ(Header(MPR::hLevel), QStringLiteral("Buyer/Planner"));
  EXPECT_EQ(Header(MPR::hWarehouse), QStringLiteral("N/A"));
}

// The values start after their captions as the captions print, also in a
// wider face than the one the header was laid out in.
TEST_F(MasterPlanReportTest, HeaderValuesStartAfterTheirCaptionsInTheFacePrinted) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  SetRange(PlanDay(0), PlanDay(9), 1);
  // The wide faces stay on the header band once set, so the run with the original layout has to
  // come first.
  for (const bool wider : {false, true}) {
    SCOPED_TRACE(wider ? "wider" : "as laid out");
    if (wider) WidenFaces(report->HeaderBand);
    Preview(previewer);
    ASSERT_EQ(Dialogs, QStringList());
    EXPECT_EQ(OverlappingLabels(report->HeaderBand), QStringList());
  }
  if (!qEnvironmentVariable("OV_SHOT_DIR").isEmpty()) {
    QTemporaryDir dir;
    PrintToPdf(previewer, dir.path(), QStringLiteral("master_plan_wide_faces.pdf"));
  }
}

// The options' labels fit their texts, also in a larger font.
TEST_F(MasterPlanReportTest, TheOptionsLabelsFitTheirTexts) {
  // Size 0 leaves the font alone and checks the form as designed. The larger font comes second,
  // because the form keeps it.
  for (const int size : {0, 12}) {
    SCOPED_TRACE(size);
    if (size) EnlargeFont(options, size);
    EXPECT_EQ(CutTexts(options), QStringList());
    // Pictures are saved only when OV_SHOT_DIR is set; an ordinary run skips this. Pending events
    // are processed after the resize so that the grab shows the finished layout.
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
      options->resize(std::max(options->width(), 220), 480);
      QCoreApplication::processEvents();
      options->grab().save(shots + QStringLiteral("/master-plan-options-%1.png").arg(size));
    }
  }
}

TEST_F(MasterPlanReportTest, PrintsToAPdfFile) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  SetRange(PlanDay(0), PlanDay(20), 1);
  QTemporaryDir dir;
  Dialogs.clear();
  // The directory object is declared before the file, so the file is closed before the directory
  // and the PDF in it are deleted.
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("master_plan_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 1000);
}

TEST_F(MasterPlanReportTest, OneDayIsAValidRange) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  // Start and end on the same day are accepted because the published end is a day later,
  // PlanDay(3). Equal dates written straight into the published entries are refused, as the case
  // "end at start" in the next test shows.
  SetRange(PlanDay(2), PlanDay(2), 0);
  Preview(previewer);
  EXPECT_EQ(Dialogs, QStringList());
  EXPECT_EQ(report->ReportState, 1);
  EXPECT_EQ(Lines().back()[MPR::cDate], SysDateToDateStr(PlanDay(2)));
}

TEST_F(MasterPlanReportTest, MissingOrBadOptionsAreRefusedWithTheirMessage) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  const int32_t item = options->SelectedRecordID;
  const int32_t family = RecordOf(previewer, QStringLiteral("BOWarehouseItemFamily"), QStringLiteral("MP-FAM@")).first;
  const double start = PlanDay(0), end = PlanDay(5);
  // A complete set of entries that the report accepts. Each bad case leaves out or replaces one of
  // them, so a message can be traced to that entry.
  const std::vector<std::pair<QString, OleVariant>> good = {
      {"BOWarehouseSKUItem.Id", item}, {"StartDate", start}, {"EndDate", end}, {"ShowCurrencyValues", false},
      {"AggregatedFamily", false}, {"AggregatedDerivedFrom", false}, {"ConstraintMode", 0}, {"BucketSize", 0}};
  auto without = [&](const char* key) {
    std::vector<std::pair<QString, OleVariant>> entries;
    for (const auto& entry : good)
      if (entry.first != QString::fromLatin1(key)) entries.push_back(entry);
    return entries;
  };
  // The new entry goes to the end of the list, so the entries change places as well. The report
  // has to find them by key for the expected messages to hold.
  auto replaced = [&](const char* key, const QString& newKey, const OleVariant& value) {
    std::vector<std::pair<QString, OleVariant>> entries = without(key);
    entries.emplace_back(newKey, value);
    return entries;
  };
  const QString prefix = QStringLiteral("Could not generate report\n\n");
  const struct {
    const char* name;
    std::vector<std::pair<QString, OleVariant>> entries;
    // Null marks the case that must run without a dialog. It comes last and so also shows that the
    // refusals before it leave the report usable.
    const char* message;
  } cases[] = {
      {"no item", without("BOWarehouseSKUItem.Id"), "Provide a value for parameter: Item"},
      {"a family as SKU item", replaced("BOWarehouseSKUItem.Id", "BOWarehouseSKUItem.Id", family),
       "The item provided is not valid.  Choose a valid item and try again."},
      {"no start", without("StartDate"), "Provide a value for parameter: Start date"},
      {"no valid start", replaced("StartDate", "StartDate", 0.0), "Invalid Date"},
      {"no end", without("EndDate"), "Provide a value for parameter: End date"},
      {"no valid end", replaced("EndDate", "EndDate", QStringLiteral("never")), "Invalid Date"},
      {"end at start", replaced("EndDate", "EndDate", start), "The start date must be prior to the end date."},
      {"no constraint", without("ConstraintMode"), "Provide a value for parameter: Constraint type"},
      {"no family flag", without("AggregatedFamily"), "Provide a value for parameter: Aggregated Family"},
      {"no derived-from flag", without("AggregatedDerivedFrom"),
       "Provide a value for parameter: Aggregated Derived-From"},
      {"no currency flag", without("ShowCurrencyValues"), "Provide a value for parameter: Currency Values"},
      {"no bucket size", without("BucketSize"), "No group mode provided!"},
      {"all there", good, nullptr},
  };
  ComPtr<IOVMasterData> master = options->GetMasterInterface();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes into the published data and past the option controls, so that entries can be missing
    // or malformed. Calling SetRange here would publish the controls' values over them.
    SetEntries(master.get(), c.entries);
    Preview(previewer);
    if (c.message) EXPECT_EQ(Dialogs, QStringList{prefix + QString::fromLatin1(c.message).replace(u'\r', u'\n')});
    else EXPECT_EQ(Dialogs, QStringList());
  }
}

TEST_F(MasterPlanReportTest, OptionsArePublishedAndKeptAndAHiddenCostTurnsTheCurrencyOff) {
  ASSERT_NO_FATAL_FAILURE(Pick("BOWarehouseSKUItem", "BOWarehouseSKUItem.Id", "MP-PUMP@"));
  options->PartlyConstrainedRadioButton->SetChecked(true);
  options->AggregatedDerivedFromCheckBox->SetChecked(true);
  SetRange(PlanDay(0), PlanDay(6), 2);
  const int32_t item = options->SelectedRecordID;
  // The order of the entries is part of the check. The start goes out as a date but the end as a
  // plain number, so their texts look different; partly constrained is mode 2.
  EXPECT_EQ(Entries(options->GetMasterInterface().get()),
            QStringList({QStringLiteral("BOWarehouseSKUItem.Id=%1").arg(item),
                         "StartDate=" + OleVariant::FromDate(PlanDay(0)).ToString(),
                         "EndDate=" + OleVariant(double(PlanDay(7))).ToString(), "ShowCurrencyValues=False",
                         "AggregatedFamily=False", "AggregatedDerivedFrom=True", "ConstraintMode=2", "BucketSize=2"}));
  EXPECT_TRUE(options->ShowCurrencyValuesCheckBox->isEnabled());
  options->SaveClassContext();
  // What is saved is the length of the range, 6 days from PlanDay(0) to PlanDay(6), and not its
  // dates. Loading adds that length to the new start, so an old range does not come back.
  EXPECT_EQ(options->ReadPersistentPropertyWithDefault(QStringLiteral("HorizonDuration"), 0).ToDouble(), 6.0);
  EXPECT_EQ(options->ReadPersistentPropertyWithDefault(QStringLiteral("BucketSize"), 0).ToInteger(), 2);
  EXPECT_EQ(options->ReadPersistentPropertyWithDefault(QStringLiteral("SelectedView"), 0).ToInteger(), 1);
  // A new options applet starts at the last on-hand update and keeps the horizon and bucket size.
  options->LoadClassContext();
  EXPECT_EQ(std::floor(options->StartDateTimeEdit->DateTime()), std::floor(PlanDay(0)));
  EXPECT_EQ(std::floor(options->EndDateTimeEdit->DateTime()), std::floor(PlanDay(6)));
  EXPECT_EQ(options->BucketSizeComboBox->ItemIndex(), 2);

  // Has to be set before the second report is opened, because its options look up the access to
  // costs while opening. The first options form, opened with costs visible, had the box enabled
  // above.
  TCostHidingSession::HideCost = true;
  MPR* hiddenReport = nullptr;
  TOVMasterPlanReportOptionForm* hidden = nullptr;
  ASSERT_TRUE(OpenReport(MasterPlanReportVerbGUID, hiddenReport, hidden));
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->CurrencyValuesDenied);
  EXPECT_FALSE(hidden->ShowCurrencyValuesCheckBox->isEnabled());
  EXPECT_FALSE(hidden->ShowCurrencyValuesCheckBox->Checked());
}

}  // namespace
