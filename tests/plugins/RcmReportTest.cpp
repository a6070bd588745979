// The recommendations report over the small demo: the options as entries
// and as the table's filter, the header's texts, the supply order columns of
// each recommendation class, the grouping by action and the buyer/planner.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <map>
#include <set>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCheckList_CMP.h"
#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/ListCtrls.h"
#include "plugins/reports/OVRcmReportDefinitionForm_FRM.h"
#include "plugins/reports/OVRcmReportOptionsForm_FRM.h"
#include "plugins/supplymanagement/OVPlanningShared_O.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using RR = TOVRcmReportDefinitionForm;
// One day in seconds, the unit of the duration edits, of modifyDuration and of the plan's dates: 2
// * kDay is the 172800 in the expected filter.
constexpr int32_t kDay = 86400;

// Opens the recommendations report anew for each test. A test sets the controls of the options
// panel, previews, and then reads back what came of it: the table's filter, the header captions,
// the rows, and the messages collected in Dialogs.
class RcmReportTest : public PlanningReportsFixture {
 protected:
  // A fatal failure in the base SetUp only leaves that function, so it has to be asked for here
  // before the plan is used. A fatal failure in this one keeps the test body from running, which
  // is why the bodies use the three pointers without checking them.
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    if (HasFatalFailure()) return;
    previewer = OpenReport(RecommendationsReportVerbGUID, report, options);
    ASSERT_TRUE(previewer && report && options);
  }
  // Checks exactly the entries whose numbers are given.
  static void Check(TOVCheckList* list, std::set<int32_t> numbers) {
    // Serves both check lists: an entry's number is its action if it carries action data,
    // otherwise its order class. Each entry must carry one of the two.
    for (int i = 0; i < list->Items().Count(); ++i) {
      TObject* data = list->Items().Objects(i);
      const int32_t number = dynamic_cast<TOVChangeRcmActionData*>(data)
                                 ? dynamic_cast<TOVChangeRcmActionData*>(data)->Action
                                 : dynamic_cast<TOVClassTypeData*>(data)->ClassID;
      // Entries not named are unchecked, so a call replaces the whole selection. A number the list
      // doesn't hold is passed over silently.
      list->SetItemChecked(i, numbers.count(number) > 0);
    }
  }
  // Turns a pair of begin and end pointers into a set; last itself is not included.
  static std::set<int32_t> All(const int32_t* first, const int32_t* last) { return {first, last}; }
  // Takes the panel back to no restriction: everything checked, no codes, no durations, no excess,
  // first sort order. It publishes at the end, so nothing of an earlier case stays in force.
  void Reset() {
    Check(options->ActionsChkLst, All(std::begin(RcmActions), std::end(RcmActions)));
    Check(options->OrderTypesChkLst, All(std::begin(RcmOrderTypes), std::end(RcmOrderTypes)));
    for (TOVButtonEdit* edit : {options->ItemButtonEdit, options->SiteButtonEdit, options->WarehouseButtonEdit,
                                options->ProjectButtonEdit, options->BuyerPlannerButtonEdit})
      edit->SetText(QString());
    // The empty duration stands for no limit: with it the filter gets no date condition at all.
    options->MinDelayDurationEdit->SetAsSeconds(OVEmptyDuration);
    options->HorizonDurationEdit->SetAsSeconds(OVEmptyDuration);
    options->MinExcessUnitEdit->SetValue(0);
    options->SortByComboBox->SetItemIndex(0);
    options->PublishOptions();
  }
  // Per row of the report's table: class, action and the printed texts.
  struct TRow {
    // An action of 0 means the field was null.
    int32_t cls, action;
    QStringList texts;
    // In seconds and signed: negative for an expedite, positive for a postponement, 0 where the
    // row has no date change.
    double modifyDuration;
  };
  // Walks the report's own table and leaves its cursor at the end, so it must not be called from
  // inside a loop over that table. A table that isn't open gives no rows.
  std::vector<TRow> Rows() const {
    std::vector<TRow> rows;
    TOVTable& table = *report->RecommendationTable;
    if (!table.Active()) return rows;
    for (table.First(); !table.Eof(); table.Next()) {
      TField* action = table.FieldByName(QStringLiteral("action"));
      TField* duration = table.FieldByName(QStringLiteral("[BOSOChangeRcm].modifyDuration"));
      // RowTexts is called while the cursor stands on the row, so that the texts and the fields
      // belong to the same record.
      rows.push_back({table.FieldByName(QStringLiteral("cls"))->AsInteger(), action->IsNull() ? 0 : action->AsInteger(),
                      report->RowTexts(), duration->IsNull() ? 0.0 : duration->AsFloat()});
    }
    return rows;
  }
  // Code and class by code of the plan's supply orders.
  std::map<QString, std::pair<QString, int32_t>> SupplyOrders() const {
    // Read through a table of its own on the previewer's transaction, so the orders come from the
    // plan the report shows, but without the report's filter. Transaction, table name and fields
    // are set before Open.
    TOVTable orders;
    orders.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
    orders.SetTableName(QStringLiteral("BOSupplyOrder"));
    orders.SetReadOnly(true);
    for (const char* field : {"id", "code", "cls"}) orders.AddFieldByName(QString::fromLatin1(field));
    orders.Open();
    std::map<QString, std::pair<QString, int32_t>> codes;
    for (orders.First(); !orders.Eof(); orders.Next())
      codes[orders.FieldByName(QStringLiteral("code"))->AsString()] = {
          orders.FieldByName(QStringLiteral("code"))->AsString(), orders.FieldByName(QStringLiteral("cls"))->AsInteger()};
    return codes;
  }
  // Empty when no option restricts the rows.
  QString FilterText() const { return report->RecommendationTable->Filter().AsString(); }

  // Filled by OpenReport in SetUp: the previewer is its result, the other two are set through its
  // reference parameters.
  TOVReportPreviewerForm* previewer = nullptr;
  RR* report = nullptr;
  TOVRcmReportOptionsForm* options = nullptr;
};

// Each case compares the complete filter text, so the order of the conditions and the brackets
// count as well.
TEST_F(RcmReportTest, TheOptionsBecomeTheTablesFilter) {
  // An order type can be reached over two links, the changed order or the planned new one, and
  // either may match. Both %1 are replaced by one arg call: arg(11) gives "... supplyOrderP.cls =
  // 11 OR ... plannedSupplyOrderP.cls = 11".
  const QString typeCondition =
      QStringLiteral("([BOSOChangeRcm].supplyOrderP.cls = %1 OR [BOBaseSONewRcm].plannedSupplyOrderP.cls = %1)");
  const struct {
    const char* name;
    // The filter and the header name the checked entries in ascending order of their numbers,
    // whatever order they are written in here: {3, 2} becomes "action = 2 OR action = 3" and
    // "Expedite, Postpone".
    std::set<int32_t> actions, types;
    int32_t minDateChange;
    QString filter;
    QString actionHeader, typeHeader;
    // False where the options leave nothing to print and the message is expected instead. "No
    // order type" still has rows: its condition asks for 0 on both links, which keeps the
    // recommendations that have no supply order on either.
    bool rows;
  } cases[] = {
      {"everything checked", All(std::begin(RcmActions), std::end(RcmActions)),
       All(std::begin(RcmOrderTypes), std::end(RcmOrderTypes)), OVEmptyDuration, QString(), "All", "All", true},
      {"no action", {}, All(std::begin(RcmOrderTypes), std::end(RcmOrderTypes)), OVEmptyDuration,
       QStringLiteral("action = 0"), "", "All", false},  // 0: the null of an enumeration
      {"two actions", {3, 2}, All(std::begin(RcmOrderTypes), std::end(RcmOrderTypes)), OVEmptyDuration,
       QStringLiteral("(action = 2 OR action = 3)"), "Expedite, Postpone", "All", true},
      {"two order types", All(std::begin(RcmActions), std::end(RcmActions)), {29, 11}, OVEmptyDuration,
       u'(' + typeCondition.arg(11) + QStringLiteral(" OR ") + typeCondition.arg(29) + u')', "All",
       "Distribution Order, Purchase Order", true},
      {"no order type", All(std::begin(RcmActions), std::end(RcmActions)), {}, OVEmptyDuration,
       QStringLiteral("([BOSOChangeRcm].supplyOrderP.cls = 0 AND [BOBaseSONewRcm].plannedSupplyOrderP.cls = 0)"),
       "All", "None", true},
      {"two days at least", All(std::begin(RcmActions), std::end(RcmActions)),
       All(std::begin(RcmOrderTypes), std::end(RcmOrderTypes)), 2 * kDay,
       QStringLiteral("([BOSOChangeRcm].modifyDuration >= 172800 OR [BOSOChangeRcm].modifyDuration <= -172800)"), "All",
       "All", true},
  };
  // The case with no action leaves a message behind and the one after it expects none, so the loop
  // relies on Preview starting with an empty Dialogs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Check(options->ActionsChkLst, c.actions);
    Check(options->OrderTypesChkLst, c.types);
    options->MinDelayDurationEdit->SetAsSeconds(c.minDateChange);
    // Reset has already published the unrestricted state; this second call hands over the
    // selections of the case.
    options->PublishOptions();
    Preview(previewer);
    EXPECT_EQ(FilterText(), c.filter);
    EXPECT_EQ(report->HeaderValues[RR::hAction]->Caption(), c.actionHeader);
    EXPECT_EQ(report->HeaderValues[RR::hOrderType]->Caption(), c.typeHeader);
    if (c.rows) {
      EXPECT_EQ(Dialogs, QStringList());
      EXPECT_FALSE(Rows().empty());
    } else {
      // Compared letter by letter: the double space before "Report Options" and the blanks before
      // two of the line breaks belong to the text.
      EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\nThe selections in the  Report Options "
                                                    "panel \nhave left no data available for the report. \nPlease "
                                                    "modify the Options.")});
    }
  }
}

// The interface is fetched once and read again after each change, so it has to show the current
// state of the panel and not a copy from the start.
TEST_F(RcmReportTest, TheOptionsPublishTheirEntries) {
  ComPtr<IOVMasterData> master = options->GetMasterInterface();
  QStringList entries = Entries(master.get());
  // A blank buyer/planner is still published, as the invalid record id, and comes first.
  EXPECT_EQ(entries.mid(0, 1), QStringList{QStringLiteral("BOBuyerPlanner.Id=%1").arg(COVAPIInvalidRecordID)});
  EXPECT_EQ(entries.filter(QStringLiteral("BOSOChangeRcm.Action=")).size(), 10);
  EXPECT_EQ(entries.filter(QStringLiteral("BOSupplyOrder.Type=")),
            (QStringList{"BOSupplyOrder.Type=11", "BOSupplyOrder.Type=18", "BOSupplyOrder.Type=29",
                         "BOSupplyOrder.Type=65", "BOSupplyOrder.Type=83"}));
  EXPECT_TRUE(entries.contains(QStringLiteral("SortBy=0")));
  // Uncheck All and Check All act on the list last pressed.
  options->OrderTypesChkLst->OnMouseDown(options->OrderTypesChkLst, mbRight, {}, 2, 2);
  // The entries are read straight afterwards without PublishOptions, so CheckAll has to publish by
  // itself.
  options->CheckAll(false);
  EXPECT_TRUE(Entries(master.get()).filter(QStringLiteral("BOSupplyOrder.Type=")).isEmpty());
  // The actions keep their ten entries, which shows that only the pressed list was changed.
  EXPECT_EQ(Entries(master.get()).filter(QStringLiteral("BOSOChangeRcm.Action=")).size(), 10);
  options->CheckAll(true);
  EXPECT_EQ(Entries(master.get()).filter(QStringLiteral("BOSupplyOrder.Type=")).size(), 5);
  // A planner that exists in the plan is needed here, because the code typed below must come out
  // as this record's id.
  const auto [planner, plannerCode] = RecordOf(previewer, QStringLiteral("BOBuyerPlanner"), QString());
  ASSERT_NE(planner, COVAPIInvalidRecordID);
  // Blanks around a code are dropped: this is published as "I-1", and the planner's code with a
  // blank behind it still finds its record.
  options->ItemButtonEdit->SetText(QStringLiteral("  I-1 "));
  options->BuyerPlannerButtonEdit->SetText(plannerCode + u' ');
  options->MinDelayDurationEdit->SetAsSeconds(2 * kDay);
  options->HorizonDurationEdit->SetAsSeconds(30 * kDay);
  options->MinExcessUnitEdit->SetValue(5);
  options->SortByComboBox->SetItemIndex(2);
  Check(options->ActionsChkLst, {9, 4});
  options->PublishOptions();
  entries = Entries(master.get());
  // The whole list in its order. The site, warehouse and project left blank have no entry, the
  // five order types are there because CheckAll(true) restored them, and 30 days come out as 30 *
  // 86400 = 2592000 seconds.
  EXPECT_EQ(entries, (QStringList{"BOWarehouseItem.Code=I-1", QStringLiteral("BOBuyerPlanner.Id=%1").arg(planner),
                                  "BOSOChangeRcm.modifyDuration=172800", "HorizonDuration=2592000",
                                  "BOSOChangeRcm.Action=4", "BOSOChangeRcm.Action=9", "BOSupplyOrder.Type=11",
                                  "BOSupplyOrder.Type=18", "BOSupplyOrder.Type=29", "BOSupplyOrder.Type=65",
                                  "BOSupplyOrder.Type=83", "BOSOChangeRcm.modifyQty=5", "SortBy=2"}));
  // Starts at a value that isn't expected, so the check passes only if the call has written the
  // operator.
  int32_t op = -1;
  OleCheck(master->Get_OperatorForKey(QStringLiteral("HorizonDuration"), 0, op));
  EXPECT_EQ(op, 4);
  // A code no buyer/planner has: an empty id, which the report reads as no rows.
  options->BuyerPlannerButtonEdit->SetText(QStringLiteral("NO-SUCH"));
  // Blank and unknown are two different states: a blank code publishes the invalid record id, an
  // unknown one a null. The key is therefore present once, and it takes the getters that include
  // nulls to see it.
  int32_t count = 0;
  OleCheck(master->Get_KeyCountIncludingNull(RcmBuyerPlannerKey, count));
  ASSERT_EQ(count, 1);
  OleVariant id;
  OleCheck(master->Get_ValueForKeyIncludingNull(RcmBuyerPlannerKey, 0, id));
  EXPECT_TRUE(id.IsNull());
}

// The values start after their captions as the captions print, also in a
// wider face than the one the header was laid out in.
TEST_F(RcmReportTest, HeaderValuesStartAfterTheirCaptionsInTheFacePrinted) {
  // The order matters: WidenFaces changes the bands themselves and nothing sets them back, so the
  // layout as designed has to be previewed first.
  for (const bool wider : {false, true}) {
    SCOPED_TRACE(wider ? "wider" : "as laid out");
    if (wider)
      for (TQRCustomBand* band : {report->HeaderBand, report->ActionGroupBand}) WidenFaces(band);
    Preview(previewer);
    ASSERT_EQ(Dialogs, QStringList());
    EXPECT_EQ(OverlappingLabels(report->HeaderBand), QStringList());
    EXPECT_EQ(OverlappingLabels(report->ActionGroupBand), QStringList());
  }
}

TEST_F(RcmReportTest, ABuyerPlannerListsTheRecommendationsOfItsItemsOnly) {
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  // The count without a planner, the measure for both the restricted list and the cleared one
  // further down.
  const size_t all = Rows().size();
  // The planner of the most recommendations, counted from the items' own planners.
  TOVTable recommendations;
  // A second, unfiltered table over the same transaction, so the expected count doesn't come from
  // the report's own filter.
  recommendations.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
  recommendations.SetTableName(QStringLiteral("BORecommendation"));
  recommendations.SetReadOnly(true);
  recommendations.AddFieldByName(QStringLiteral("warehouseItemP.buyerPlannerP.code"));
  recommendations.Open();
  std::map<QString, size_t> byPlanner;
  for (recommendations.First(); !recommendations.Eof(); recommendations.Next())
    ++byPlanner[recommendations.FieldByName(QStringLiteral("warehouseItemP.buyerPlannerP.code"))->AsString()];
  // Recommendations without a planner are counted under the empty code. They have to go, since
  // typing an empty code would clear the restriction instead of choosing them.
  byPlanner.erase(QString());
  ASSERT_FALSE(byPlanner.empty());
  const auto most = std::max_element(byPlanner.begin(), byPlanner.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  options->BuyerPlannerButtonEdit->SetText(most->first);
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(Rows().size(), most->second);
  // Were all recommendations this planner's, the count above would match even if the code had no
  // effect.
  EXPECT_LT(most->second, all);
  EXPECT_EQ(report->HeaderValues[RR::hBuyerPlanner]->Caption(), most->first);
  // No such code: nothing, not the previous planner's rows.
  options->BuyerPlannerButtonEdit->SetText(QStringLiteral("NO-SUCH"));
  Preview(previewer);
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].contains(QStringLiteral("have left no data available"))) << Dialogs[0].toStdString();
  // An empty code clears the link.
  options->BuyerPlannerButtonEdit->SetText(QString());
  Preview(previewer);
  EXPECT_EQ(Rows().size(), all);
  EXPECT_EQ(report->HeaderValues[RR::hBuyerPlanner]->Caption(), QStringLiteral("None"));
}

// Compares the rows previewed under a least date change with those picked by hand from the
// unrestricted preview.
TEST_F(RcmReportTest, ADateChangeCountsAndPrintsByItsSize) {
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  auto changes = [](const std::vector<TRow>& rows) {
    // A multiset, because several rows may be moved by the same time and each has to be counted.
    std::multiset<double> sizes;
    for (const TRow& row : rows)
      if (row.modifyDuration != 0) sizes.insert(row.modifyDuration);
    return sizes;
  };
  const std::multiset<double> all = changes(Rows());
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](double d) { return d < 0; })) << "the demo has an expedite";
  // A least change above the smallest one, so that something is left out.
  double smallest = 1e9;
  for (double change : all) smallest = std::min(smallest, std::abs(change));
  // One day above the smallest size, so at least that change drops out: a smallest change of 86400
  // would give a least change of 172800.
  const int32_t least = int32_t(smallest) + kDay;
  for (int32_t minimum : {2 * kDay, least}) {
    SCOPED_TRACE(minimum / kDay);
    options->MinDelayDurationEdit->SetAsSeconds(minimum);
    options->PublishOptions();
    Preview(previewer);
    ASSERT_EQ(Dialogs, QStringList());
    // Expedites (negative) and postponements alike, by their size.
    std::multiset<double> expected;
    // The limit itself still counts, as with the >= and <= of the filter.
    for (double change : all)
      if (std::abs(change) >= minimum) expected.insert(change);
    const std::vector<TRow> rows = Rows();
    EXPECT_EQ(changes(rows), expected);
    // An expedite prints without its sign: -259200 seconds are formatted as 259200, which reads
    // "3.00 d".
    for (const TRow& row : rows)
      if (row.modifyDuration < 0)
        EXPECT_EQ(row.texts[RR::cDateChange],
                  DurationToStr(int32_t(-row.modifyDuration), report->DurationPrecision, report->DurationUnit));
  }
  // The table still holds the preview of the loop's last pass, the one with the larger limit, so
  // some changes must be missing.
  EXPECT_LT(changes(Rows()).size(), all.size());
  options->MinDelayDurationEdit->SetAsSeconds(2 * kDay);
  options->PublishOptions();
  Preview(previewer);
  EXPECT_EQ(report->HeaderValues[RR::hMinDateChange]->Caption(), QStringLiteral("2.00 d"));  // the display precision and unit
  EXPECT_EQ(DurationToStr(3 * kDay, report->DurationPrecision, report->DurationUnit), QStringLiteral("3.00 d"));
}

TEST_F(RcmReportTest, AHorizonCountsFromTheLastOnHandUpdateOnly) {
  options->HorizonDurationEdit->SetAsSeconds(10 * kDay);
  options->PublishOptions();
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  TOVTable& table = *report->RecommendationTable;
  // With no rows the loop below would check nothing and pass.
  ASSERT_FALSE(table.IsEmpty());
  for (table.First(); !table.Eof(); table.Next()) {
    const double date = table.FieldByName(QStringLiteral("rcmDate"))->AsFloat();
    // Both ends of the horizon are included, as in the filter: a recommendation dated exactly ten
    // days after the update is still listed.
    EXPECT_GE(date, double(PlanDay(0)));
    EXPECT_LE(date, double(PlanDay(10)));
  }
  const qint64 start = orvane::demo::kHorizonStart;
  EXPECT_EQ(FilterText(), QStringLiteral("(rcmDate >= %1 AND rcmDate <= %2)").arg(start).arg(start + 10 * kDay));
  EXPECT_EQ(report->HeaderValues[RR::hHorizon]->Caption(),
            DurationToStr(10 * kDay, report->DurationPrecision, report->DurationUnit));
  EXPECT_EQ(report->HeaderValues[RR::hLastOnHandUpdate]->Caption(), SysDateToDateStr(PlanDay(0)));
  EXPECT_EQ(report->HeaderValues[RR::hLastRequirementsRun]->Caption(), SysDateToDateStr(PlanDay(-2)));
  // Without a last on-hand update the horizon is ignored.
  TPlanReportDocumentInner::NoOnHandUpdate = true;
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(FilterText(), QString());
  EXPECT_EQ(report->HeaderValues[RR::hHorizon]->Caption(), QStringLiteral("None"));
  EXPECT_EQ(report->HeaderValues[RR::hLastOnHandUpdate]->Caption(), QStringLiteral("N/A"));
  // Options that were not set in this test print as "None".
  for (int value : {RR::hItem, RR::hSite, RR::hWarehouse, RR::hProject, RR::hBuyerPlanner, RR::hMinDateChange,
                    RR::hMinQuantityChange})
    EXPECT_EQ(report->HeaderValues[value]->Caption(), QStringLiteral("None")) << value;
}

// Looks at each row of the unrestricted report and derives the two expected texts from the class
// of the recommendation.
TEST_F(RcmReportTest, TheSupplyOrderColumnsFollowTheRecommendationsClass) {
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  const auto orders = SupplyOrders();
  const std::map<int32_t, QString> orderTypes = {{11, "Distribution Order"}, {18, "Manufacturing Order"},
                                                 {29, "Purchase Order"}, {65, "Warehouse Supply Order"},
                                                 {83, "Substitution Order"}};
  TOVTable& table = *report->RecommendationTable;
  std::set<int32_t> classes, actions;
  for (table.First(); !table.Eof(); table.Next()) {
    const int32_t cls = table.FieldByName(QStringLiteral("cls"))->AsInteger();
    classes.insert(cls);
    actions.insert(table.FieldByName(QStringLiteral("action"))->AsInteger());
    const QStringList texts = report->RowTexts();
    SCOPED_TRACE(QString::number(cls).toStdString());
    // Finds the order whose code stands in the given field of the current row. A code that isn't
    // among the plan's orders makes at() throw, which fails the test.
    auto orderOf = [&](const char* field) { return orders.at(table.FieldByName(QString::fromLatin1(field))->AsString()); };
    switch (cls) {
      // A new supply recommendation leads to its order over plannedSupplyOrderP, the change
      // recommendations below over supplyOrderP.
      case 102: {
        const auto [code, orderClass] = orderOf("[BOBaseSONewRcm].plannedSupplyOrderP.code");
        EXPECT_EQ(texts[RR::cSupplyOrder], code);
        EXPECT_EQ(texts[RR::cOrderType], orderTypes.at(orderClass));
        break;
      }
      case 103:
      case 133: {
        const auto [code, orderClass] = orderOf("[BOSOChangeRcm].supplyOrderP.code");
        EXPECT_EQ(texts[RR::cSupplyOrder], code);
        EXPECT_EQ(texts[RR::cOrderType], orderTypes.at(orderClass));
        break;
      }
      case 124:
      case 126:
      case 180: {
        // These classes print a text with a prefix of their own in the order column and leave the
        // order type blank.
        const char* prefix = cls == 124 ? "TRN: TI" : cls == 126 ? "TRN: DT" : "TRN: ST";
        EXPECT_TRUE(texts[RR::cSupplyOrder].startsWith(QString::fromLatin1(prefix))) << texts[RR::cSupplyOrder].toStdString();
        EXPECT_EQ(texts[RR::cOrderType], QString());
        break;
      }
      default:  // quantity changes, cancels, substitutions
        EXPECT_EQ(texts[RR::cSupplyOrder], QString());
        EXPECT_EQ(texts[RR::cOrderType], QString());
    }
  }
  // Makes sure that each branch with expectations of its own was reached; a class missing from the
  // demo would otherwise go unnoticed.
  for (int32_t cls : {102, 103, 124, 126, 133, 180}) EXPECT_TRUE(classes.count(cls)) << cls;
  EXPECT_EQ(actions, All(std::begin(RcmActions), std::end(RcmActions)));
}

TEST_F(RcmReportTest, RowsPrintGroupedByActionAndThePdfIsWritten) {
  QStringList printed;
  // The handler already on the band is kept and called first, so the caption is read and print is
  // tested after the report's own handler has run. Bands it suppresses are not recorded.
  auto inner = report->ActionGroupBand->BeforePrint;
  report->ActionGroupBand->BeforePrint = [&, inner](TQRCustomBand* band, bool& print) {
    if (inner) inner(band, print);
    if (print) printed << report->ActionValue->Caption();
  };
  options->SortByComboBox->SetItemIndex(2);
  options->PublishOptions();
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  // Each action once, in the order of its number; inside one, by recommendation date.
  EXPECT_EQ(printed, (QStringList{"New Supply", "Expedite", "Postpone", "Decrease", "Increase", "Cancel", "Substitution",
                                  "Skip Demand", "Use Target Inventory", "Skip Supply"}));
  // Pairs compare by action first and by date only within the same action, so one is_sorted covers
  // both levels: (2, day 5) before (3, day 1) is in order, (2, day 5) before (2, day 1) is not.
  std::vector<std::pair<int32_t, double>> order;
  TOVTable& table = *report->RecommendationTable;
  for (table.First(); !table.Eof(); table.Next())
    order.emplace_back(table.FieldByName(QStringLiteral("action"))->AsInteger(),
                       table.FieldByName(QStringLiteral("rcmDate"))->AsFloat());
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // A picture of the previewer with its options, for a look by hand.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
    previewer->resize(1200, 760);
    // Lets the new size take effect before the picture is taken.
    QCoreApplication::processEvents();
    previewer->grab().save(shots + QStringLiteral("/recommendations-previewer.png"));
  }
  // The directory is deleted with its contents at the end of the test, so the PDF has to be read
  // before that. The file is declared after it and is therefore closed first.
  QTemporaryDir dir;
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("recommendations_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Only the signature at the start of the file is checked, not the pages.
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

}  // namespace
