// The compared excess inventory report over the small demo: the scenario
// picker, the lookups and the filter they publish, top-down, the service's
// arguments and the compared scenario's on-hand column read through the
// report's own session.

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVCustomTreeView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/reports/OVComparedExcessInventoryDefinition_FRM.h"
#include "plugins/reports/OVComparedExcessInventoryOption_FRM.h"
#include "tests/plugins/PlanningReportsFixture.h"

namespace {

using CE = TOVComparedExcessInventoryDefinitionForm;
// Used as a prefix in two places: the item lookup and the search for the printed row both match
// with startsWith, so the demo item's full code may be longer.
const QString ScrewCode = QStringLiteral("RPT-SCREW");

// Opens the report on the demo for each test and keeps the previewer, the report and its options
// at hand. A test changes the options through Pick or PickScenario, runs Preview, and then reads
// the service's arguments, the header or the rows from the report.
class ComparedExcessReportTest : public PlanningReportsFixture {
 protected:
  void SetUp() override {
    PlanningReportsFixture::SetUp();
    // A fatal failure in the inherited SetUp returns from that function alone, so without this
    // check the report would be opened on a demo that is not ready.
    if (HasFatalFailure()) return;
    // OpenReport fills report and options through its arguments. The assertion below stops the
    // test if one of the three pointers is null and prints the dialogs collected so far, which may
    // tell why.
    previewer = OpenReport(ComparedExcessReportVerbGUID, report, options);
    ASSERT_TRUE(previewer && report && options) << Dialogs.join(u'|').toStdString();
  }
  // The picker's nodes as texts, depth first.
  QStringList PickerTexts() const {
    QStringList texts;
    for (TOVTreeNode* node = options->ScenarioTreeViewPicker->GetTreeNodes()->GetFirstNode(); node; node = node->GetNext())
      texts << node->Text();
    return texts;
  }
  // Picks the scenario of that name in the picker.
  void PickScenario(const QString& name) {
    for (TOVTreeNode* node = options->ScenarioTreeViewPicker->GetTreeNodes()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == name) {
        // The old choice is dropped first, so that the picker does not end up with both the old
        // and the new scenario selected. The change handler is then called directly, so the test
        // does not rely on the picker to report a selection made in code.
        options->ScenarioTreeViewPicker->ClearSelections();
        node->SetSelected(true);
        options->ScenarioSelectionChanged();
        return;
      }
    // This failure is not fatal: the test goes on with the scenario picked before, so later
    // mismatches may just follow from this one.
    ADD_FAILURE() << "no scenario " << name.toStdString();
  }
  // Runs the lookup of the edit, choosing the first record whose code starts with prefix.
  void Pick(TOVButtonEdit* edit, TOVTable* table, const QString& prefix) {
    // The hook has to be in place before the click, because the lookup waits on its dialog. It
    // answers in the user's stead: the table's cursor is left on the matching record and mrOk
    // accepts it, while a table without a match gives mrCancel. An empty prefix matches any code,
    // so the first record is taken.
    TModalDialogHookScope hook([&](const TModalDialog&) {
      for (table->First(); !table->Eof(); table->Next())
        if (table->FieldByName(QStringLiteral("code"))->AsString().startsWith(prefix)) return int(mrOk);
      return int(mrCancel);
    });
    options->LookupButtonClick(edit);
  }
  // Narrows the inherited helper to the entries the options publish, each as a "key=value" text.
  QStringList Entries() const { return PlanningReportsFixture::Entries(options->GetMasterInterface().get()); }
  // The service's filter argument; none when it was not set.
  OleVariant FilterArgument() const {
    TOVDBService& service = *report->ComparedExcessInventoryService;
    // Arguments count from 0: the compared scenario, top-down, then the filter. With fewer than
    // three there is no index 2 to read, and the empty variant stands for "no filter".
    if (service.GetArgumentCount() < 3) return OleVariant();
    return service.GetArgument(2)->Get_Value();
  }
  // The printed row of the warehouse item whose code starts with prefix.
  QStringList RowOf(const QString& prefix) {
    TOVTable& rows = *report->ComparedExcessInventoryItemTable;
    // The row texts are taken while the cursor stands on the match, and the cursor stays there
    // afterwards. An item that is not in the table gives an empty list, so callers assert on that
    // before they index a column.
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName(QStringLiteral("warehouseItemP.code"))->AsString().startsWith(prefix)) return report->RowTexts();
    return {};
  }

  TOVReportPreviewerForm* previewer = nullptr;
  CE* report = nullptr;
  TOVComparedExcessInventoryOptionForm* options = nullptr;
};

TEST_F(ComparedExcessReportTest, ThePickerListsOpenVersionsWithTheRootAsActualPlan) {
  // What the server holds: the uncommitted versions.
  TOVTable versions;
  // The expected names are read straight from the transaction table through the previewer's own
  // transaction, independently of the picker under test.
  versions.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
  versions.SetTableName(QStringLiteral("_DBTransaction"));
  versions.SetReadOnly(true);
  for (const char* field : {"Name", "IsVersion", "IsCommitted"}) versions.AddFieldByName(QString::fromLatin1(field));
  versions.Open();
  QStringList expected, committed;
  for (versions.First(); !versions.Eof(); versions.Next()) {
    const QString name = versions.FieldByName(QStringLiteral("Name"))->AsString();
    // A record must be a version and still uncommitted to be expected. All others land in the
    // second list, whose one use is the check below.
    const bool open = versions.FieldByName(QStringLiteral("IsVersion"))->AsBoolean() &&
                      !versions.FieldByName(QStringLiteral("IsCommitted"))->AsBoolean();
    (open ? expected : committed) << (name == QStringLiteral("Root") ? QStringLiteral("Actual Plan") : name);
  }
  // Without a record to leave out, a picker that showed everything would pass as well.
  ASSERT_FALSE(committed.isEmpty()) << "the demo holds committed changes";
  // Both lists are sorted because the picker has a tree order of its own. That order matters for
  // the first node, so the later check calls PickerTexts again instead of using the sorted copy.
  QStringList shown = PickerTexts();
  shown.sort();
  expected.sort();
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(PickerTexts().value(0), QStringLiteral("Actual Plan")) << "the root on top, picked at start";
  // The root has two names: the user sees "Actual Plan", while the options, the published entry
  // and the service's argument say "Root". The header turns it back into "Actual Plan".
  EXPECT_EQ(options->ComparedScenarioName, QStringLiteral("Root"));
  EXPECT_TRUE(Entries().contains(QStringLiteral("CmpLatenessComparedScenarioName=Root")));
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(report->HeaderValues[CE::hCompared]->Caption(), QStringLiteral("Actual Plan"));
  EXPECT_EQ(report->ComparedExcessInventoryService->GetArgument(0)->Get_Value().ToString(), QStringLiteral("Root"));
  EXPECT_EQ(report->HeaderValues[CE::hLastOnHandUpdate]->Caption(), SysDateToDateStr(PlanDay(0)));
}

// Walks through the choices in one go, each step building on the one before. When several are set,
// the item wins over the warehouse; a new choice higher up clears those below it, so a stale item
// cannot go on filtering.
TEST_F(ComparedExcessReportTest, TheLookupsClearWhatLiesBelowAndTheNarrowestChoiceFilters) {
  options->SiteWarehouseItemFilterRadioButton->SetChecked(true);
  // The click handler is called by hand after the button is checked, as a user's click would do
  // both.
  options->SiteWarehouseItemFilterRadioButton->OnClick(options->SiteWarehouseItemFilterRadioButton);
  // A warehouse without a site: three blanks before it in the option text.
  Pick(options->WarehouseButtonEdit, options->WarehouseTable, QString());
  ASSERT_NE(options->WarehouseID, COVAPIInvalidRecordID);
  const QString warehouse = options->WarehouseButtonEdit->Text();
  // The blanks before the label stay even though no site precedes it, so the text must not be
  // trimmed.
  EXPECT_EQ(options->OptionText, QStringLiteral("   Warehouse: ") + warehouse);
  EXPECT_TRUE(Entries().contains(QStringLiteral("CmpExcessInvOptionString=   Warehouse: ") + warehouse));
  // The warehouse stays chosen here, so two choices compete for the one filter argument.
  Pick(options->ItemButtonEdit, options->ItemTable, ScrewCode);
  ASSERT_NE(options->ItemID, COVAPIInvalidRecordID);
  EXPECT_TRUE(options->TopDownCheckBox->isEnabled());
  Preview(previewer);
  EXPECT_EQ(FilterArgument().ToInteger(), options->ItemID) << "the item before the warehouse";
  // A warehouse empties the item; a site empties both.
  Pick(options->WarehouseButtonEdit, options->WarehouseTable, QString());
  EXPECT_EQ(options->ItemID, COVAPIInvalidRecordID);
  EXPECT_EQ(options->ItemButtonEdit->Text(), QString());
  Preview(previewer);
  EXPECT_EQ(FilterArgument().ToInteger(), options->WarehouseID);
  // Sets an item again under the warehouse, so that the site picked next has two choices to clear.
  Pick(options->ItemButtonEdit, options->ItemTable, QString());
  Pick(options->SiteButtonEdit, options->SiteTable, QString());
  ASSERT_NE(options->SiteID, COVAPIInvalidRecordID);
  EXPECT_EQ(options->WarehouseID, COVAPIInvalidRecordID);
  EXPECT_EQ(options->ItemID, COVAPIInvalidRecordID);
  // The joined text is empty just when both edits are.
  EXPECT_EQ(options->WarehouseButtonEdit->Text() + options->ItemButtonEdit->Text(), QString());
  EXPECT_EQ(options->OptionText, QStringLiteral("Site: ") + options->SiteButtonEdit->Text());
  Preview(previewer);
  EXPECT_EQ(FilterArgument().ToInteger(), options->SiteID);
  // A buyer/planner comes first; No Filter leaves no filter argument.
  options->BuyerPlannerFilterRadioButton->SetChecked(true);
  options->BuyerPlannerFilterRadioButton->OnClick(options->BuyerPlannerFilterRadioButton);
  EXPECT_EQ(options->SiteID, COVAPIInvalidRecordID) << "the other filter's choices go";
  Pick(options->BuyerPlannerButtonEdit, options->BuyerPlannerTable, QString());
  ASSERT_NE(options->BuyerPlannerID, COVAPIInvalidRecordID);
  EXPECT_EQ(options->OptionText, options->BuyerPlannerButtonEdit->Text());
  Preview(previewer);
  EXPECT_EQ(FilterArgument().ToInteger(), options->BuyerPlannerID);
  options->NoFilterRadioButton->SetChecked(true);
  options->NoFilterRadioButton->OnClick(options->NoFilterRadioButton);
  Preview(previewer);
  // Earlier runs in this test did set the filter, so the argument may still exist with its value
  // cleared. A missing, an empty and a null argument all count as no filter.
  EXPECT_TRUE(FilterArgument().IsEmpty() || FilterArgument().IsNull()) << FilterArgument().ToString().toStdString();
  EXPECT_TRUE(Entries().filter(QStringLiteral(".Id=")).isEmpty()) << Entries().join(u'|').toStdString();
}

// Being enabled and being ticked are separate states: without an item the box cannot be used, yet
// its tick stays, is published as True and reaches the service as argument 1.
TEST_F(ComparedExcessReportTest, DeletingTheItemDisablesTopDownButKeepsItPublished) {
  EXPECT_EQ(options->TopDownCheckBox->Caption(), QStringLiteral("Top Down"));
  EXPECT_FALSE(options->TopDownCheckBox->isEnabled());
  options->SiteWarehouseItemFilterRadioButton->SetChecked(true);
  options->SiteWarehouseItemFilterRadioButton->OnClick(options->SiteWarehouseItemFilterRadioButton);
  Pick(options->ItemButtonEdit, options->ItemTable, ScrewCode);
  ASSERT_TRUE(options->TopDownCheckBox->isEnabled());
  options->TopDownCheckBox->SetChecked(true);
  options->PublishOptions();
  // 46 is the virtual-key code of Delete.
  uint16_t key = 46;
  options->ButtonEditKeyDown(options->ItemButtonEdit, key);
  EXPECT_EQ(options->ItemID, COVAPIInvalidRecordID);
  EXPECT_EQ(options->ItemButtonEdit->Text(), QString());
  EXPECT_FALSE(options->TopDownCheckBox->isEnabled());
  EXPECT_TRUE(options->TopDownCheckBox->Checked());
  EXPECT_TRUE(Entries().contains(QStringLiteral("CmpExcessInvTopDown=True"))) << Entries().join(u'|').toStdString();
  Preview(previewer);
  EXPECT_TRUE(report->ComparedExcessInventoryService->GetArgument(1)->Get_Value().ToBool());
}

TEST_F(ComparedExcessReportTest, TheComparedOnHandColumnReadsTheComparedScenarioThroughOneSession) {
  // The document shows the demo scenario, whose screws on hand are 400; the actual plan has 10.
  PickScenario(QStringLiteral("Actual Plan"));
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  // The pointer is kept to compare by address later: the second run must reuse this session
  // instead of opening another.
  IOVSession* session = report->ComparedSession();
  ASSERT_TRUE(session);
  QStringList screw = RowOf(ScrewCode);
  ASSERT_FALSE(screw.isEmpty());
  // The expected text goes through the same kind of formatting as the printed cell, so the check
  // does not depend on the locale's separators.
  EXPECT_EQ(screw[CE::cOnHandCurrent], FloatToString(400, 2, true));
  EXPECT_EQ(screw[CE::cOnHandCompared], FloatToString(10, 2, true));
  EXPECT_EQ(report->TotalTexts().size(), CE::TotalCount);
  for (const QString& total : report->TotalTexts()) EXPECT_FALSE(total.isEmpty());
  // Another scenario: the same session, now on it.
  PickScenario(QString::fromLatin1(orvane::demo::kScenario));
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  EXPECT_EQ(report->ComparedSession(), session);
  EXPECT_EQ(session->Get_RootTransactionName(), QString::fromLatin1(orvane::demo::kScenario));
  screw = RowOf(ScrewCode);
  ASSERT_FALSE(screw.isEmpty());
  EXPECT_EQ(screw[CE::cOnHandCompared], FloatToString(400, 2, true));
  EXPECT_EQ(report->HeaderValues[CE::hCompared]->Caption(), QString::fromLatin1(orvane::demo::kScenario));
}

TEST_F(ComparedExcessReportTest, SortsBySiteOrByTotalDifferenceAndPrintsToPdf) {
  for (int sort : {0, 1}) {
    SCOPED_TRACE(sort);
    options->SortComboBox->SetItemIndex(sort);
    options->PublishOptions();
    Preview(previewer);
    ASSERT_EQ(Dialogs, QStringList());
    EXPECT_EQ(report->HeaderValues[CE::hSort]->Caption(), sort == 0 ? QStringLiteral("Site") : QStringLiteral("Total Difference in Value"));
    TOVTable& rows = *report->ComparedExcessInventoryItemTable;
    // Values are collected in the table's own order, which is the order under test.
    std::vector<QString> sites;
    std::vector<double> values;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      sites.push_back(rows.FieldByName(QStringLiteral("warehouseItemP.siteP.code"))->AsString());
      values.push_back(rows.FieldByName(QStringLiteral("totalDeltaValue"))->AsFloat());
    }
    // A single row would count as sorted whatever the report did.
    ASSERT_GT(sites.size(), 1u);
    // Both sorts run upwards, and equal neighbours are allowed, as several items may share a site.
    EXPECT_TRUE(sort == 0 ? std::is_sorted(sites.begin(), sites.end()) : std::is_sorted(values.begin(), values.end()));
  }
  // Saves a picture when the variable names a directory; otherwise the step is skipped. Pending
  // events are handled first so that the new size is laid out before the grab.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
    previewer->resize(1200, 760);
    QCoreApplication::processEvents();
    previewer->grab().save(shots + QStringLiteral("/compared-excess-previewer.png"));
  }
  // Declared before the file, so the file is closed before the directory is removed at the end of
  // the test.
  QTemporaryDir dir;
  QFile pdf(PrintToPdf(previewer, dir.path(), QStringLiteral("compared_excess_report.pdf")));
  EXPECT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

// Closing repaints the options once, after the inherited step.
TEST_F(ComparedExcessReportTest, ClosingRepaintsTheOptionsOnce) {
  // A hidden form gets no paint events, so the count would be 0 without this.
  options->Show();
  ASSERT_TRUE(options->isVisible());
  EXPECT_EQ(PaintsDuring(options, [this] { options->BeforeClose(); }), 1);
}

// The report's own session carries the planner's password; a run traced at the finest level shows it nowhere.
TEST_F(ComparedExcessReportTest, ARunTracedAtLevelFourShowsNoPassword) {
  // Everything traced from the report's opening through the run.
  PickScenario(QStringLiteral("Actual Plan"));
  Preview(previewer);
  ASSERT_EQ(Dialogs, QStringList());
  ASSERT_TRUE(report->ComparedSession());
  const QString password = report->ComparedSession()->Get_Password();
  // Pins the password to the known one, so that the search below looks for the real text and not
  // for an empty or different one.
  ASSERT_EQ(password, kDemoAdminPassword) << "the compared session logs on as the document's user";
  // With nothing traced, the loop would pass without having looked at a single text.
  ASSERT_FALSE(services->Traced.empty());
  // Remembers whether a level 4 text came by, which proves that the finest tracing was on while
  // the texts were checked.
  bool level4 = false;
  for (const auto& [level, text] : services->Traced) {
    level4 = level4 || level == 4;
    EXPECT_FALSE(text.contains(password, Qt::CaseInsensitive)) << text.toStdString();
  }
  EXPECT_TRUE(level4);
}

}  // namespace
