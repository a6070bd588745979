// The Resource Utilization Performance and Inventory Performance monitors
// over the small demo database.

#include <gtest/gtest.h>

#include <QtWidgets/QToolButton>

#include "charts/OVReportDBGrid_CMP.h"
#include "controls/OVButtonEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "controls/OVUnitEdit_CMP.h"
#include "data/OVFilter_CMP.h"
#include "foundation/OVColorScheme_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/inventory_analysis/OVInventoryAnalysisPlugIn_CO.h"
#include "plugins/modalpicker/OVModalPickerForm_FRM.h"
#include "plugins/planmonitor/OVInventoryPerformance_FRM.h"
#include "plugins/planmonitor/OVResourceUtilizationPerformance_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisPlugIn_CO.h"
#include "tests/osframework/AnsweringSession.h"
#include "tests/platform/vcl/TestDataSet.h"
#include "tests/plugins/PlanMonitorFixture.h"

namespace {

using TResourceForm = TOVResourceUtilizationPerformanceForm;
using TInventoryForm = TOVInventoryPerformanceForm;
// Class ids passed to IsA on the service transaction, to tell whether a constraint is a resource
// or a warehouse item.
constexpr int32_t kResourceClassId = 31, kWarehouseItemClassId = 17;
// Compared with what Get_Name returns for a started service, so both texts must match the service
// names exactly.
const QString LatenessCauses = QStringLiteral("Lateness Causes Metrics");
const QString InventoryService = QStringLiteral("Inventory Performance Metrics");

// Tests open a monitor by its verb, run its services with RunAll or a button handler, and wait
// with Settle before reading the answer tables of its data module. Settings that should outlive an
// applet are checked by SaveClassContext, Close and a second open. Calculated fields are tested
// apart from this, by attaching the module's handlers to a local TTestDataSet.
class MonitorsTest : public PlanMonitorFixture {
 protected:
  TResourceForm* OpenResource() { return OpenMonitor<TResourceForm>(ResourceUtilizationPerformanceVerbGUID); }
  TInventoryForm* OpenInventory() { return OpenMonitor<TInventoryForm>(InventoryPerformanceVerbGUID); }
  static void Close(TOVDataAppletForm* applet) {
    applet->ContainedInterface()->Close();
    // Runs what the close left in the event queue before the test opens the next applet.
    QCoreApplication::processEvents();
  }
  // The names of the services the applet starts from now on.
  static void RecordStarts(TOVPlanMonitorPlugInForm* applet, QStringList& started) {
    TOVPlanMonitorPlugInDataModule* module = applet->DataModule();
    // A copy of the handler in place, captured by value below, so the wrapper can still call it
    // after this function has returned.
    auto start = module->OnStartDBService;
    // The list is captured by reference and must therefore outlive the applet's use of this
    // handler.
    module->OnStartDBService = [start, &started](IOVDBService* service, int32_t job, const TOVDBServiceCallback& done) {
      started << service->Get_Name();
      // Passes the start on, so the service really runs and the test still gets an answer.
      start(service, job, done);
    };
  }
  // Shows page index as the user does, by its tab.
  static void ShowPage(TOVPlanMonitorPlugInForm* applet, TTabSheet* page) {
    // Goes through the tab bar instead of SetActivePage, so the page change takes the same path as
    // a user's click.
    applet->PlanMonitorPageControl->TabBar()->setCurrentIndex(page->PageIndex());
    // A failure here leaves this helper but not the calling test, which carries on with its next
    // step.
    ASSERT_EQ(applet->PlanMonitorPageControl->ActivePage(), page);
  }
  // Takes a copy, so lists can be compared without regard to order and the original stays as it
  // was.
  static QStringList Sorted(QStringList list) {
    list.sort();
    return list;
  }
};

// ---- figures derived without a server

TEST_F(MonitorsTest, TheTwelveResourcePercentagesNeedABase) {
  TResourceForm* applet = OpenResource();
  ASSERT_TRUE(applet);
  TOVResourceUtilizationPerformanceDataModule* module = applet->ResourceModule();
  // The module's own rule table drives the test: each rule names a field, its numerator and its
  // denominator.
  const auto& rules = TOVResourceUtilizationPerformanceDataModule::Percentages();
  ASSERT_EQ(rules.size(), 12u);
  TTestDataSet figures(nullptr);
  // Drops whatever columns the data set starts with, so that the rows added below line up with the
  // stored names.
  figures.columns.clear();
  // Each name is taken once even if several rules share it. The order of this list is also the
  // order of the columns and of the values in each row.
  QStringList stored;
  for (const auto& rule : rules)
    for (const char* name : {rule.numerator, rule.denominator})
      if (!stored.contains(QLatin1String(name))) stored << QLatin1String(name);
  // With calculated fields the stored ones are persistent fields too.
  for (const QString& name : stored) {
    const bool time = name.startsWith(QLatin1String("productionAvailTime")) ||
                      name.startsWith(QLatin1String("productionWorkTime"));
    // The column type and the field class created next must agree, float for the times and integer
    // for the rest.
    figures.columns.push_back({name, time ? ftFloat : ftInteger});
    TField* field = time ? static_cast<TField*>(new TFloatField(&figures)) : new TIntegerField(&figures);
    field->SetFieldName(name);
    field->SetDataSet(&figures);
  }
  for (const auto& rule : rules) {
    auto* field = new TFloatField(&figures);
    field->SetFieldName(QLatin1String(rule.field));
    // A calculated field has no column in the rows; its value comes from OnCalcFields for each
    // record. That is why the rows hold numerators and denominators alone.
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(&figures);
    // The field's value stays a ratio, and this handler turns it into the percentage text.
    field->OnGetText = [module](TField* f, QString& t, bool d) { module->PercentageFieldGetText(f, t, d); };
  }
  // The module's handler works on the data set it is given, so it can be checked here without a
  // run of the service.
  figures.OnCalcFields = [module](TDataSet* d) { module->ResourceUtilizationCalcFields(d); };
  // Every numerator 3 over bases 0, 1 and 4.
  for (int base : {0, 1, 4}) {
    std::vector<OleVariant> row;
    for (const QString& name : stored) {
      // A name counts as a base if some rule divides by it. The ratios expected below hold only
      // while no name is a numerator in one rule and a denominator in another.
      const bool isBase = std::any_of(rules.begin(), rules.end(), [&](const auto& r) { return name == QLatin1String(r.denominator); });
      row.push_back(OleVariant(isBase ? base : 3));
    }
    figures.AddRow(row);
  }
  figures.Open();
  int row = 0;
  for (figures.First(); !figures.Eof(); figures.Next(), ++row) {
    for (const auto& rule : rules) {
      SCOPED_TRACE(QStringLiteral("%1 row %2").arg(QLatin1String(rule.field)).arg(row).toStdString());
      TField* field = figures.FieldByName(QLatin1String(rule.field));
      if (row == 0) {
        // Base 0 gives a null field with empty text instead of a division by zero.
        EXPECT_TRUE(field->IsNull());
        EXPECT_EQ(field->DisplayText(), QString());
      } else {
        // Row 1 is 3 / 1 = 3.0 and row 2 is 3 / 4 = 0.75; the texts show them multiplied by 100,
        // as 300 and 75 percent.
        const double expected = row == 1 ? 3.0 : 0.75;
        EXPECT_DOUBLE_EQ(field->AsFloat(), expected);
        EXPECT_EQ(field->DisplayText(), module->PercentageToString(expected * 100, true));
      }
    }
  }
  // The three production times are hours with one decimal whatever the preferences say.
  module->EnforcePreferences(3, QStringLiteral("d"), false);
  TOVTable& answer = *module->ResourceUtilizationPerformanceTable;
  // The seconds are formatted the same way in each round; the name matters for the failure message
  // and for the last check, that the answer's field has a text handler.
  for (const char* name : {"productionAvailTime", "productionWorkTime", "productionWorkTimeForCO"}) {
    TTestDataSet seconds(nullptr);
    seconds.columns = {{QStringLiteral("s"), ftFloat}};
    // 5400 seconds are 1.5 hours.
    seconds.AddRow({5400.0});
    seconds.AddRow({OleVariant::Null()});
    seconds.Open();
    QString text;
    module->GetFieldAsHours(seconds.FieldByName(QStringLiteral("s")), text, true);
    EXPECT_EQ(text, DurationToStr(5400, 1, ovduHour)) << name;
    // The free function formats in fixed hours while the module's method follows the preferences.
    // If both gave the same text, the check above would prove nothing.
    EXPECT_NE(text, module->DurationToStr(5400, 1, ovduHour));
    // The decimal separator depends on the locale, so both forms are accepted.
    EXPECT_TRUE(text.contains(QStringLiteral("1.5")) || text.contains(QStringLiteral("1,5"))) << text.toStdString();
    seconds.Next();
    module->GetFieldAsHours(seconds.FieldByName(QStringLiteral("s")), text, true);
    // The variable still holds the text of the record before, so a null value must actively clear
    // it.
    EXPECT_EQ(text, QString());
    // The answer's field shows its seconds so too.
    EXPECT_TRUE(bool(answer.FieldByName(QLatin1String(name))->OnGetText));
  }
}

// There are three outcomes to keep apart: no record gives empty text, a record with no periods
// gives "N/A", and otherwise the share of periods is shown. The resource monitor differs here,
// since its percentages stay empty for a zero base.
TEST_F(MonitorsTest, TheInventoryPercentagesShowNotApplicableOnlyForAnAnswer) {
  TInventoryForm* applet = OpenInventory();
  ASSERT_TRUE(applet);
  TOVInventoryPerformanceDataModule* module = applet->InventoryModule();
  TTestDataSet figures(nullptr);
  figures.columns = {{QStringLiteral("periodCount"), ftInteger},
                     {QStringLiteral("periodsUnderMinLevel"), ftInteger},
                     {QStringLiteral("periodsWithNegInv"), ftInteger}};
  // The stored columns need field objects of their own, because the calculated fields added below
  // are created by hand too.
  for (const auto& column : figures.columns) {
    auto* field = new TIntegerField(&figures);
    field->SetFieldName(column.name);
    field->SetDataSet(&figures);
  }
  for (const char* name : {"periodsUnderMinLevelPercentage", "periodsWithNegInvPercentage"}) {
    auto* field = new TFloatField(&figures);
    field->SetFieldName(QLatin1String(name));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(&figures);
    field->OnGetText = [module](TField* f, QString& t, bool d) { module->InventoryPercentageGetText(f, t, d); };
  }
  figures.OnCalcFields = [module](TDataSet* d) { module->InventoryPerformanceCalcFields(d); };
  // Reads the current record at each call, so the same lambda serves before and after moving
  // through the rows.
  auto texts = [&figures] {
    return QStringList{figures.FieldByName(QStringLiteral("periodsUnderMinLevelPercentage"))->DisplayText(),
                       figures.FieldByName(QStringLiteral("periodsWithNegInvPercentage"))->DisplayText()};
  };
  // No record: empty.
  figures.Open();
  EXPECT_EQ(texts(), QStringList({QString(), QString()}));
  // Closed before rows are added and then opened again, so that both rows are there from the
  // start.
  figures.Close();
  // periodCount is 0, so neither percentage can be formed although the other two figures are set.
  figures.AddRow({0, 3, 1});
  // 3 of 10 periods give 30 % and 1 of 10 gives 10 %.
  figures.AddRow({10, 3, 1});
  figures.Open();
  EXPECT_EQ(texts(), QStringList({QStringLiteral("N/A"), QStringLiteral("N/A")}));
  figures.Next();
  EXPECT_EQ(texts(), QStringList({module->PercentageToString(30, true), module->PercentageToString(10, true)}));
}

// ---- the resource monitor

TEST_F(MonitorsTest, TheOverloadThresholdReachesTheServiceAsAFractionAndEverySaveRunsAgain) {
  TResourceForm* applet = OpenResource();
  ASSERT_TRUE(applet);
  TOVResourceUtilizationPerformanceDataModule* module = applet->ResourceModule();
  // A fresh user context: 100 %.
  EXPECT_DOUBLE_EQ(module->OverloadThreshold, 1.0);
  // A fatal failure inside RunAll ends just that function; this macro makes it end the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVDBService* service = module->ResourceUtilizationPerformanceService;
  // Argument 2 of the service takes the threshold as a fraction, the same value the module holds.
  EXPECT_DOUBLE_EQ(Argument(service, 2).ToDouble(), 1.0);
  EXPECT_EQ(Argument(service, 3).ToInteger(), 2);
  EXPECT_EQ(Argument(module->LatenessCausesService, 2).ToInteger(), ResourceConstraints);
  TOVTable& answer = *module->ResourceUtilizationPerformanceTable;
  ASSERT_TRUE(answer.Active());
  // The answer's record id is kept because a new run creates a new answer record, which makes a
  // second run visible.
  const int32_t first = answer.GetRecordID();
  // OK without a change still runs the monitor again: a new answer.
  double shown = -1;
  QString page;
  // A negative percent means that the edit is left alone and the dialog is just confirmed. The
  // hook lives until the lambda returns, so it covers the call of ShowOptionsDialog.
  auto options = [&](double percent) {
    TModalDialogHookScope ok([&](const TModalDialog& dialog) {
      auto* form = dynamic_cast<TOVResourceUtilizationPerformanceOptionsForm*>(dialog.Window);
      if (!form) return int(mrCancel);
      // Read before any change, to record what the dialog showed on opening.
      shown = form->OverloadThresholdEdit->GetValue();
      page = form->PageControl->ActivePage()->Caption();
      if (percent >= 0) form->OverloadThresholdEdit->SetValue(percent);
      // The hook answers in place of the user, so the form's OK handler has to be called here for
      // the value to be taken over.
      form->OVModalButtonBarModalButtonClick(nullptr, ovmbOk);
      return int(mrOk);
    });
    applet->ShowOptionsDialog();
  };
  options(-1);
  // The edit works in percent, so the module's 1.0 appears as 100.
  EXPECT_DOUBLE_EQ(shown, 100);
  EXPECT_EQ(page, QStringLiteral("Parameters"));
  // Confirming the dialog starts the services, so the new answer can be read once they have
  // finished.
  ASSERT_TRUE(Settle(applet));
  ASSERT_TRUE(answer.Active());
  EXPECT_NE(answer.GetRecordID(), first);
  // 80 % is 0.8 for the service.
  options(80);
  ASSERT_TRUE(Settle(applet));
  // The module converts on the way in: 80 in the edit becomes 0.8 in the field and in the service
  // argument.
  EXPECT_DOUBLE_EQ(module->OverloadThreshold, 0.8);
  EXPECT_DOUBLE_EQ(Argument(service, 2).ToDouble(), 0.8);
  // Kept in the class context.
  applet->SaveClassContext();
  Close(applet);
  // A new applet instance, so the value it shows must come from the saved context and not from
  // memory of the first.
  TResourceForm* again = OpenResource();
  ASSERT_TRUE(again);
  EXPECT_DOUBLE_EQ(again->ResourceModule()->OverloadThreshold, 0.8);
}

// Checks the answer at three levels: the filter controls, the edits bound to the answer's fields,
// and the overloaded resources against the list of constraints.
TEST_F(MonitorsTest, TheResourceFiguresOfTheDemoAndTheOverloadedResourceFirst) {
  TResourceForm* applet = OpenResource();
  ASSERT_TRUE(applet);
  // The site filter only.
  EXPECT_TRUE(applet->SiteFilterLabel->isVisible());
  // With the site as the one filter offered there is nothing to choose between, so a label takes
  // the place of the radio button.
  EXPECT_FALSE(applet->SiteRadioButton->isVisible());
  EXPECT_FALSE(applet->BuyerButtonEdit->isVisible());
  EXPECT_TRUE(applet->SiteButtonEdit->isVisible());
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVResourceUtilizationPerformanceDataModule* module = applet->ResourceModule();
  TOVTable& answer = *module->ResourceUtilizationPerformanceTable;
  ASSERT_TRUE(answer.Active());
  ASSERT_FALSE(answer.IsEmpty());
  EXPECT_GT(answer.FieldByName(QStringLiteral("productionAvailTime"))->AsFloat(), 0);
  EXPECT_GT(answer.FieldByName(QStringLiteral("productionOverloadedPeriodCount"))->AsInteger(), 0);
  EXPECT_GT(answer.FieldByName(QStringLiteral("PAEResourceProblemOvrProdPV.Count()"))->AsInteger(), 0);
  // Every edit of the four pages shows its field of the answer.
  int edits = 0;
  for (QWidget* widget : applet->findChildren<QWidget*>()) {
    auto* edit = dynamic_cast<TOVDBEdit*>(widget);
    // Skips widgets that are no data edits, and edits bound to another source.
    if (!edit || edit->DataSource() != module->ResourceUtilizationPerformanceDataSource) continue;
    ++edits;
    TField* field = answer.FieldByName(edit->DataField());
    EXPECT_EQ(edit->Text(), field->DisplayText()) << edit->DataField().toStdString();
    // Two empty texts would pass the comparison above, so an integer field with a value must also
    // show something.
    if (!field->IsNull() && field->DataType() == ftInteger)
      EXPECT_FALSE(edit->Text().isEmpty()) << edit->DataField().toStdString();
  }
  // The fixed count fails if an edit loses its data source or a new one is added, cases the loop
  // alone would pass over in silence. Adjust it together with the form.
  EXPECT_EQ(edits, 33);
  // The production times are shown as hours, so their text carries the unit.
  EXPECT_TRUE(applet->findChild<TOVDBEdit*>(QStringLiteral("productionAvailTimeDBEdit"))->Text().contains(u'h'));
  // The demo's seven storage resources carry its stock: their periods and their load show.
  EXPECT_EQ(answer.FieldByName(QStringLiteral("storageRscCount"))->AsInteger(), 7);
  EXPECT_GT(answer.FieldByName(QStringLiteral("storagePeriodCount"))->AsInteger(), 0);
  EXPECT_GT(answer.FieldByName(QStringLiteral("storageAverageLoad"))->AsFloat(), 0);
  EXPECT_FALSE(answer.FieldByName(QStringLiteral("storageOverloadedPeriodPercentage"))->DisplayText().isEmpty());
  // Pictures are written when OV_SHOT_DIR is set; an ordinary run skips this block.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
    applet->resize(900, 640);
    applet->show();
    for (auto [page, name] : {std::pair{applet->StorageTabSheet, "storage"}, {applet->TransportTabSheet, "transport"}}) {
      ShowPage(applet, page);
      // Lets the page lay itself out and paint before it is grabbed.
      QCoreApplication::processEvents();
      applet->grab().save(shots + QStringLiteral("/resource-monitor-%1.png").arg(QLatin1String(name)));
    }
  }
  TOVTable problems(nullptr);
  // Uses the transaction the service worked in, so the table sees the problem records that belong
  // to this answer.
  problems.SetTransaction_(module->ServiceTransaction);
  problems.SetTableName(QStringLiteral("BOPAEResourceProblem"));
  problems.AddFieldByName(QStringLiteral("resourceP"));
  problems.AddFieldByName(QStringLiteral("PAERscUtilPerfOvrProdP"));
  problems.Open();
  // Collects the resources whose problem record points to this answer; records that point
  // elsewhere are passed over.
  QSet<int32_t> overloaded;
  for (problems.First(); !problems.Eof(); problems.Next())
    if (problems.FieldByName(QStringLiteral("PAERscUtilPerfOvrProdP"))->AsInteger() == answer.GetRecordID())
      overloaded << problems.FieldByName(QStringLiteral("resourceP"))->AsInteger();
  problems.Close();
  TOVTable& constraints = *module->ConstraintDataTable;
  ASSERT_TRUE(constraints.Active());
  ASSERT_FALSE(constraints.IsEmpty());
  // The overloaded resource is among the constraints that delay supply orders, all of them resources.
  bool listed = false;
  // Scans the whole list; once a constraint has matched, listed stays true for the remaining rows.
  for (constraints.First(); !constraints.Eof(); constraints.Next())
    listed = overloaded.contains(constraints.FieldByName(QStringLiteral("constraintP"))->AsInteger()) || listed;
  EXPECT_TRUE(listed);
  // The loop above stopped at the end of the table, so the second pass has to go back to the first
  // row.
  constraints.First();
  for (; !constraints.Eof(); constraints.Next())
    EXPECT_TRUE(module->ServiceTransaction->IsA(kResourceClassId,
                                               constraints.FieldByName(QStringLiteral("constraintP"))->AsInteger()));
}

// Covers both sides of the drill-down: the keys the monitor publishes for the applets it opens,
// and the buttons that open them, which depend on the verbs available.
TEST_F(MonitorsTest, AResourceConstraintPublishesItsDaysAndTheDrillDownOpensTheUtilizationApplets) {
  ComPtr<IOVPlugIn> analysis = AddPlugIn(new TOVResourcesUtilizationAnalysisPlugIn);
  // Must come before the applet is opened, since the applet's drill-down buttons depend on the
  // verbs found then.
  Browser()->Available << ResourceUtilizationVerbGUID << CapacityUtilizationVerbGUID;
  TResourceForm* applet = OpenResource();
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->DrillDownVerbs.size(), 2);
  EXPECT_EQ(applet->DrillDownVerbs.value(applet->ResourceUtilizationButton), ResourceUtilizationVerbGUID);
  EXPECT_EQ(applet->DrillDownVerbs.value(applet->StorageTransportButton), CapacityUtilizationVerbGUID);
  // No result yet: the dates and the resource of any kind are cleared.
  applet->FillDetailContext();
  // The keys are published with the value Null instead of being left out, so that a listening
  // applet drops what it had.
  EXPECT_EQ(Sorted(Context(applet)),
            QStringList({QStringLiteral("BOResource.Id=Null"), QStringLiteral("EndDate=Null"),
                         QStringLiteral("StartDate=Null")}));
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVResourceUtilizationPerformanceDataModule* module = applet->ResourceModule();
  TOVTable& constraints = *module->ConstraintDataTable;
  ASSERT_FALSE(constraints.IsEmpty());
  constraints.First();
  // Read from the first row, whose constraint is the one the context should now describe.
  const QString id = constraints.FieldByName(QStringLiteral("constraintP"))->AsString();
  // With a result the dates are the module's horizon, and the key changes from the general
  // BOResource.Id to BOProductionResource.Id.
  EXPECT_EQ(Sorted(Context(applet)),
            QStringList({QStringLiteral("BOProductionResource.Id=") + id,
                         QStringLiteral("EndDate=") + OleVariant(module->HorizonEnd).ToString(),
                         QStringLiteral("StartDate=") + OleVariant(module->HorizonStart).ToString()}));
  applet->ToolbarButtonClick(applet->StorageTransportButton, false);
  applet->ToolbarButtonClick(applet->ResourceUtilizationButton, false);
  // The verbs are listed in the order the buttons were clicked, storage first.
  EXPECT_EQ(Browser()->IntoView, QStringList({CapacityUtilizationVerbGUID + QStringLiteral(" at 5"),
                                              ResourceUtilizationVerbGUID + QStringLiteral(" at 5")}));
  // Closed before the verb is taken away, so that the next applet starts from the reduced list.
  Close(applet);
  // Without the Resource Utilization verb neither button.
  Browser()->Available.removeAll(ResourceUtilizationVerbGUID);
  TResourceForm* without = OpenResource();
  ASSERT_TRUE(without);
  // The capacity verb is still available here, yet its button is gone as well: both depend on the
  // Resource Utilization verb.
  EXPECT_TRUE(without->DrillDownVerbs.isEmpty());
}

// ---- the inventory monitor

TEST_F(MonitorsTest, TheInventoryServiceRunsForThePagesThatShowItsFigures) {
  {
    // This first applet exists to save the causes page as the active one. The applet opened after
    // it then starts on that page, which is where the steps below begin.
    TInventoryForm* first = OpenInventory();
    ASSERT_TRUE(first);
    first->PlanMonitorPageControl->SetActivePage(first->CausesOfLatenessTabSheet);
    first->SaveClassContext();
    Close(first);
  }
  TInventoryForm* applet = OpenInventory();
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->PlanMonitorPageControl->ActivePage(), applet->CausesOfLatenessTabSheet);
  TOVInventoryPerformanceDataModule* module = applet->InventoryModule();
  QStringList started;
  // Hooked in after opening, so services started by opening the applet are not counted.
  RecordStarts(applet, started);
  const QStringList both = Sorted({LatenessCauses, InventoryService});
  const struct {
    const char* step;
    std::function<void()> act;
    // Names of the services this step must start; an empty list means that the step must not run
    // anything.
    QStringList started;
    // Expected value of the module's AllItems after the step, whether or not a service ran.
    bool allItems;
  } steps[] = {
      {"run on all data on the causes page", [&] { applet->RunOnAllDataButtonClick(); }, {LatenessCauses}, false},
      {"then the value page", [&] { ShowPage(applet, applet->ValueTabSheet); }, both, false},
      {"an apply", [&] { applet->ApplyFilterSpeedButtonClick(); }, both, false},
      {"then all items", [&] { ShowPage(applet, applet->AllItemsTabSheet); }, both, true},
      {"away", [&] { ShowPage(applet, applet->DaysCoverageTabSheet); }, {}, false},
      {"and back without an apply", [&] { ShowPage(applet, applet->AllItemsTabSheet); }, {}, true},
  };
  // Each step starts from the state the one before it left, so the order of the table is part of
  // the test. The causes page needs the causes service alone; the inventory service joins in once
  // a page shows its figures, and an apply on the value page runs both again.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    started.clear();
    step.act();
    // The checks wait for the services to finish, since the answer is not ready when the click
    // returns.
    ASSERT_TRUE(Settle(applet));
    EXPECT_EQ(Sorted(started), Sorted(step.started));
    EXPECT_EQ(module->AllItems, step.allItems);
    // The argument belongs to the last run. In the "away" step AllItems is already false while the
    // argument still holds true from the run before, so it is compared just after steps that
    // started the service.
    if (started.contains(InventoryService))
      EXPECT_EQ(Argument(module->InventoryPerformanceService, 4).ToBool(), step.allItems);
  }
  // The run for "All Items" listed every item of the answer.
  TOVTable& all = *module->AllItemsInvTable;
  ASSERT_TRUE(all.Active());
  // The full list must be longer than the excess list, which shows that it is not merely a copy of
  // it.
  EXPECT_GT(all.RecordCount(), module->ItemWithExcessInvTable->RecordCount());
  // The answer's own count and the rows listed are two ways to the same number.
  EXPECT_EQ(all.FieldByName(QStringLiteral("PAEInventoryPerformanceAllItemsP.PAEOverStockedItemAllItemsPV.Count()"))
                ->AsInteger(),
            all.RecordCount());
}

// Each round saves a height in one applet and reads it in the next: 400 comes back as 190, 0 as 5,
// and 120, lying between the bounds, unchanged. The selected problem page is kept with it.
TEST_F(MonitorsTest, TheProblemPanelHeightIsKeptWithinItsBounds) {
  for (const auto& [stored, shown] : {std::pair{400, 190}, std::pair{0, 5}, std::pair{120, 120}}) {
    SCOPED_TRACE(stored);
    TInventoryForm* applet = OpenInventory();
    ASSERT_TRUE(applet);
    applet->ProblemsAppletTool->SetHeight(stored);
    applet->ProblemItemsPageControl->SetActivePage(applet->ExcessTabSheet);
    applet->SaveClassContext();
    // Saved first and then closed, so the second applet takes its layout from the stored context.
    Close(applet);
    TInventoryForm* again = OpenInventory();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ProblemsAppletTool->Height(), shown);
    EXPECT_EQ(again->ProblemItemsPageControl->ActivePage(), again->ExcessTabSheet);
    // Leaves no applet open when the next round stores its own height.
    Close(again);
  }
}

// Each filter's "..." is live when its filter is chosen, while its edit takes
// no typing; the lookups' buttons open their selectors.
TEST_F(MonitorsTest, EachFilterButtonIsLiveAndItsEditTakesNoTyping) {
  // All three monitors are open together, so each row of the table can name its own applet and
  // controls.
  TOVDeliveryPerformanceForm* delivery = Open();
  TInventoryForm* inventory = OpenInventory();
  TResourceForm* resource = OpenResource();
  ASSERT_TRUE(delivery && inventory && resource);
  const struct {
    const char* what;
    TOVPlanMonitorPlugInForm* applet;
    TRadioButton* radio;
    TOVButtonEdit* edit;
    // Runs the radio button's click handler, which is called separately after the button has been
    // checked.
    std::function<void()> choose;
    const char* caption;  // null: the site selector, not opened here
  } cases[] = {
      {"delivery buyer", delivery, delivery->BuyerRadioButton, delivery->BuyerButtonEdit,
       [&] { delivery->BuyerRadioButtonClick(); }, "Buyer/Planner Selector"},
      {"delivery item group", delivery, delivery->ItemGroupRadioButton, delivery->ItemGroupButtonEdit,
       [&] { delivery->ItemGroupRadioButtonClick(); }, "Planning Item Group Selector"},
      {"inventory item", inventory, inventory->ItemRadioButton, inventory->ItemButtonEdit,
       [&] { inventory->ItemRadioButtonClick(); }, "Select Item"},
      {"delivery site", delivery, delivery->SiteRadioButton, delivery->SiteButtonEdit,
       [&] { delivery->SiteRadioButtonClick(); }, nullptr},
      {"resource site", resource, resource->SiteRadioButton, resource->SiteButtonEdit,
       [&] { resource->SiteRadioButtonClick(); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Shown first, because the key and mouse events below are meant for visible widgets.
    c.applet->show();
    c.radio->SetChecked(true);
    c.choose();
    // Stops here if the choice did not enable the edit, since the checks that follow would mean
    // nothing on a disabled one.
    ASSERT_TRUE(c.edit->Enabled());
    EXPECT_TRUE(c.edit->Button()->isEnabled());
    c.edit->SetText(QStringLiteral("AB"));
    QTest::keyClicks(c.edit->EditField(), QStringLiteral("x"));
    QTest::keyClick(c.edit->EditField(), Qt::Key_Backspace);
    EXPECT_EQ(c.edit->Text(), QStringLiteral("AB"));
    if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty()) {
      c.applet->resize(800, 400);
      c.applet->grab().save(shots + QStringLiteral("/monitor-filter-%1.png").arg(QString::fromLatin1(c.what).replace(u' ', u'-')));
    }
    if (!c.caption) continue;
    QStringList shown;
    {
      // Records the caption and cancels, so the selector opens but the filter is left as it was.
      // The hook ends with this block and does not reach the next case.
      TModalDialogHookScope cancel([&](const TModalDialog& dialog) {
        shown << dialog.Caption;
        return int(mrCancel);
      });
      // A real click on the inner button tests its connection to the handler, which calling the
      // handler directly would not.
      QTest::mouseClick(c.edit->Button(), Qt::LeftButton);
    }
    // Exactly one dialog with the expected caption; a second one would lengthen the list.
    EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.caption)});
  }
}

// Follows the item filter through its life: chosen but empty, top-down ticked without an item, an
// item picked, applied, and cleared. The apply button shows at each stage whether there is
// something to run.
TEST_F(MonitorsTest, TopDownNeedsAnItemAndAPickedItemIsTheFilter) {
  TInventoryForm* applet = OpenInventory();
  ASSERT_TRUE(applet);
  // The item edit and the top-down box belong to the item filter and stay disabled until it is
  // chosen.
  EXPECT_FALSE(applet->ItemButtonEdit->Enabled());
  EXPECT_FALSE(applet->TopDownCheckBox->isEnabled());
  applet->ItemRadioButton->SetChecked(true);
  applet->ItemRadioButtonClick();
  EXPECT_TRUE(applet->ItemButtonEdit->Enabled());
  EXPECT_TRUE(applet->TopDownCheckBox->isEnabled());
  // Applies the choice once without an item, so the button goes dead. From this baseline it can be
  // seen whether a later change brings it back.
  applet->ApplyFilterSpeedButtonClick();
  ASSERT_TRUE(Settle(applet));
  EXPECT_FALSE(applet->ApplyFilterSpeedButton->isEnabled());
  // Top-down without an item: nothing to apply.
  applet->TopDownCheckBox->SetChecked(true);
  // The module takes over the tick at once, although without an item it does not enable the apply
  // button.
  EXPECT_TRUE(applet->InventoryModule()->TopDown);
  EXPECT_FALSE(applet->ApplyFilterSpeedButton->isEnabled());
  // An item picked in the item selector.
  const int32_t item = FirstId("BOWarehouseItem");
  // Another applet's context stands for the selector's.
  TOVDeliveryPerformanceForm* other = Open();
  ASSERT_TRUE(other);
  ComPtr<IOVMasterData> pick = other->GetMasterInterface();
  // Emptied first, so the item is the one key the picker finds.
  pick->Clear();
  pick->Add(QStringLiteral("BOWarehouseItem.Id"), 0, OleVariant(item));
  QString caption;
  {
    TModalDialogHookScope ok([&](const TModalDialog& dialog) {
      auto* picker = dynamic_cast<TOVModalPickerForm*>(dialog.Window);
      if (!picker) return int(mrCancel);
      caption = picker->Caption();
      EXPECT_EQ(picker->PickerKind, TOVModalPickerForm::ItemKind);
      // Set before the OK handler runs, because that handler takes the picked item from here.
      picker->SelectorMasterData = pick;
      picker->ModalButtonBarModalButtonClick(picker->ModalButtonBar, ovmbOk);
      return int(mrOk);
    });
    applet->ItemButtonEditButtonClick();
  }
  EXPECT_EQ(caption, QStringLiteral("Select Item"));
  EXPECT_EQ(applet->ItemId, item);
  // Until the filter is applied the picked item is a candidate; it already enables the button but
  // has not reached the service.
  EXPECT_EQ(applet->FilterCandidateId, item);
  EXPECT_FALSE(applet->ItemButtonEdit->Text().isEmpty());
  EXPECT_TRUE(applet->ApplyFilterSpeedButton->isEnabled());
  applet->ApplyFilterSpeedButtonClick();
  ASSERT_TRUE(Settle(applet));
  TOVInventoryPerformanceDataModule* module = applet->InventoryModule();
  // Argument 2 carries the item and argument 3 the top-down flag ticked earlier.
  EXPECT_EQ(Argument(module->InventoryPerformanceService, 2).ToInteger(), item);
  EXPECT_TRUE(Argument(module->InventoryPerformanceService, 3).ToBool());
  // Clear forgets the item.
  applet->ClearFilterSpeedButtonClick();
  EXPECT_TRUE(applet->ItemButtonEdit->Text().isEmpty());
  // The id must go as well as the text, or a later apply could still filter by an item the user no
  // longer sees.
  EXPECT_EQ(applet->ItemId, int32_t(COVAPIInvalidRecordID));
}

// Both filters go through the same code, so one loop tests them. They differ in one point: setting
// the excess filter marks the All Items list as stale, setting the All Items filter does not.
TEST_F(MonitorsTest, TheListFiltersNarrowTheirListAndAnExcessFilterMakesAllItemsStale) {
  TInventoryForm* applet = OpenInventory();
  ASSERT_TRUE(applet);
  // This page has to be active before the run, since that is what makes the service list all
  // items.
  ShowPage(applet, applet->AllItemsTabSheet);
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVInventoryPerformanceDataModule* module = applet->InventoryModule();
  for (TOVItemListFilter* filter : {&applet->ExcessFilter, &applet->AllItemsFilter}) {
    SCOPED_TRACE(filter == &applet->ExcessFilter ? "excess" : "all items");
    TOVTable& table = *filter->Table;
    ASSERT_TRUE(table.Active());
    // The unfiltered count, used below to prove that the filter first removes rows and later gives
    // them all back.
    const int all = table.RecordCount();
    ASSERT_GT(all, 0);
    EXPECT_TRUE(filter->Panel->Shrinked());
    // A limit can be typed once its box is ticked, so the edit starts read-only.
    EXPECT_TRUE(filter->CoverageEdit->ReadOnly());
    EXPECT_EQ(filter->ValueEdit->UnitSymbol(), FormatSettings().CurrencyString);
    EXPECT_EQ(filter->CoverageEdit->UnitSymbol(), QStringLiteral("d"));
    filter->CoverageCheckBox->SetChecked(true);
    EXPECT_FALSE(filter->CoverageEdit->ReadOnly());
    EXPECT_TRUE(filter->ApplyButton->isEnabled());
    filter->CoverageEdit->SetValue(2);
    filter->ValueCheckBox->SetChecked(true);
    filter->ValueEdit->SetValue(100);
    // Reset by hand, so that a flag left over from an earlier action cannot pass for the effect of
    // this apply.
    applet->AllItemsStale = false;
    applet->ListFilterApply(*filter);
    EXPECT_FALSE(filter->ApplyButton->isEnabled());
    // True in the excess round and false in the All Items round.
    EXPECT_EQ(applet->AllItemsStale, filter == &applet->ExcessFilter);
    const QString text = table.Filter().AsString();
    // Both limits must appear in one filter text; a filter with just the limit ticked last would
    // miss a field name.
    EXPECT_TRUE(text.contains(QStringLiteral("demandCoverage")) && text.contains(QStringLiteral("excessQtyValue")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u'2') && text.contains(QStringLiteral("100"))) << text.toStdString();
    // Checks the rows as well as the text: with the limits 2 and 100 each remaining row has a
    // coverage of at least 2 and an excess value of at least 100.
    for (table.First(); !table.Eof(); table.Next()) {
      EXPECT_GE(table.FieldByName(QStringLiteral("demandCoverage"))->AsInteger(), 2);
      EXPECT_GE(table.FieldByName(QStringLiteral("excessQtyValue"))->AsFloat(), 100);
    }
    // Requires that the demo has at least one item outside the limits; otherwise the filter could
    // do nothing unnoticed.
    EXPECT_LT(table.RecordCount(), all);
    // Clear unticks the boxes; the list keeps its filter until the next apply, which lists every row.
    applet->ListFilterClear(*filter);
    EXPECT_FALSE(filter->CoverageCheckBox->Checked());
    EXPECT_FALSE(filter->ClearButton->isEnabled());
    EXPECT_FALSE(table.Filter().IsEmpty());
    // Reset again, now to see that applying an empty filter leaves the flag alone, for the excess
    // filter too.
    applet->AllItemsStale = false;
    applet->ListFilterApply(*filter);
    EXPECT_TRUE(table.Filter().IsEmpty());
    EXPECT_EQ(table.RecordCount(), all);
    EXPECT_FALSE(applet->AllItemsStale);
  }
}

// The context published must follow both the page shown and the current row of that page's table.
// Each case therefore switches the page, reads the keys, moves one row on and reads them again.
TEST_F(MonitorsTest, ThePageAndRowDecideTheKeysPublished) {
  ComPtr<IOVPlugIn> analysis = AddPlugIn(new TOVInventoryAnalysisPlugIn);
  Browser()->Available << InventoryValueVerbGUID << InventoryProfileVerbGUID;
  TInventoryForm* applet = OpenInventory();
  ASSERT_TRUE(applet);
  ASSERT_EQ(applet->DrillDownVerbs.size(), 2);
  // Shown before the run so that the All Items table is filled; its rows are the first case below.
  ShowPage(applet, applet->AllItemsTabSheet);
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVInventoryPerformanceDataModule* module = applet->InventoryModule();
  const QString start = QStringLiteral("StartDate=") + OleVariant(module->HorizonStart).ToString();
  const QString end = QStringLiteral("EndDate=") + OleVariant(module->HorizonEnd).ToString();
  // Builds the expected keys from the row the table stands on when it is called, so it can be used
  // again after each move.
  auto itemKeys = [&](TOVTable* table) {
    return Sorted({QStringLiteral("BOWarehouseItem.Id=") + table->FieldByName(QStringLiteral("itemP"))->AsString(),
                   QStringLiteral("ConstraintMode=0"), end, start});
  };
  const struct {
    const char* where;
    // Empty for the first case, since the All Items page is already in front.
    std::function<void()> show;
    TOVTable* table;
  } rows[] = {
      {"all items", [] {}, module->AllItemsInvTable},
      {"under target", [&] { ShowPage(applet, applet->ProblemsTabSheet); }, module->ItemUnderSafeStockTable},
      {"excess",
       [&] { applet->ProblemItemsPageControl->TabBar()->setCurrentIndex(applet->ExcessTabSheet->PageIndex()); },
       module->ItemWithExcessInvTable},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.where);
    row.show();
    ASSERT_TRUE(row.table->Active());
    // Two rows are needed, or Next would not move and the second check would repeat the first.
    ASSERT_GE(row.table->RecordCount(), 2);
    for (int n = 0; n < 2; ++n) {
      // Nothing but the row changes here, so new keys prove that scrolling alone publishes again.
      if (n == 1) row.table->Next();
      EXPECT_EQ(Sorted(Context(applet)), itemKeys(row.table));
    }
  }
  // A warehouse item constraint of the causes.
  ShowPage(applet, applet->CausesOfLatenessTabSheet);
  TOVTable& constraints = *module->ConstraintDataTable;
  ASSERT_TRUE(constraints.Active());
  ASSERT_FALSE(constraints.IsEmpty());
  const QString id = constraints.FieldByName(QStringLiteral("constraintP"))->AsString();
  // A guard on the demo data: the keys expected below apply to a constraint that is a warehouse
  // item.
  ASSERT_TRUE(module->ServiceTransaction->IsA(kWarehouseItemClassId, id.toInt()));
  // Leaves the row and comes back, so the context is checked after scrolling but for the row whose
  // id was read above.
  constraints.Next();
  constraints.First();
  // The same id goes out under two keys, as constraint and as warehouse item; the item lists above
  // publish it as an item alone.
  EXPECT_EQ(Sorted(Context(applet)),
            Sorted({QStringLiteral("BOConstraint.Id=") + id, QStringLiteral("BOWarehouseItem.Id=") + id,
                    QStringLiteral("ConstraintMode=0"), end, start}));
  // The value page publishes nothing.
  ShowPage(applet, applet->ValueTabSheet);
  // The keys of the page shown before must be withdrawn, not just left unrefreshed.
  EXPECT_EQ(Context(applet), QStringList());
  // The drill-down still opens its applet from this page, although no keys are published.
  applet->ToolbarButtonClick(applet->InventoryProfileButton, false);
  EXPECT_EQ(Browser()->IntoView, QStringList{InventoryProfileVerbGUID + QStringLiteral(" at 5")});
}

// Runs the monitor twice, with full access and with the standard cost denied. The money figures
// must be hidden in the second round, and the figures themselves are compared in the first.
TEST_F(MonitorsTest, TheInventoryFiguresOfTheDemoAndNoValuesWithoutAccessToCosts) {
  const char* const money[] = {"invValueVariation", "maxInvValue", "minInvValue", "avgInvValue"};
  // Kept aside because document->Session is replaced in each round; the second round then wraps
  // the original session and not the first round's wrapper.
  const ComPtr<IOVSession> connected = document->Session;
  // The empty text is the round in which nothing is denied.
  for (const char* denied : {"", "standardcost"}) {
    SCOPED_TRACE(denied);
    ComPtr<TAnsweringSession> answering = AnsweringSession(connected.get(), QString::fromLatin1(orvane::demo::kScenario));
    if (*denied) answering->DeniedFields << QString::fromLatin1(denied);
    // Put in place before the applet is opened, so that its tables are read under the access
    // rights of this round.
    document->Session = ComPtr<IOVSession>(static_cast<IOVSession*>(answering.get()));
    TInventoryForm* applet = OpenInventory();
    ASSERT_TRUE(applet);
    ASSERT_NO_FATAL_FAILURE(RunAll(applet));
    TOVInventoryPerformanceDataModule* module = applet->InventoryModule();
    TOVTable& figures = *module->InventoryPerformanceTable;
    ASSERT_TRUE(figures.Active());
    ASSERT_FALSE(figures.IsEmpty());
    for (const char* name : money) {
      EXPECT_EQ(figures.FieldByName(QString::fromLatin1(name))->Visible(), !*denied) << name;
      // The edits are found by object name, the field name followed by "DBEdit"; renaming one in
      // the form makes the next line fail.
      auto* edit = applet->findChild<TOVDBEdit*>(QString::fromLatin1(name) + QStringLiteral("DBEdit"));
      ASSERT_TRUE(edit) << name;
      // A denied figure differs in its colour too, so the user can tell it from a value that is
      // simply empty.
      EXPECT_EQ(edit->GetPaintColor(), *denied ? GetApplicationDeniedColor() : GetApplicationReadOnlyColor()) << name;
    }
    if (!*denied) {
      // Every edit shows its field of the answer; the demo has items under target and with excess, and a project item.
      for (QWidget* widget : applet->findChildren<QWidget*>())
        if (auto* edit = dynamic_cast<TOVDBEdit*>(widget); edit && edit->DataSource() == module->InventoryPerformanceDataSource)
          EXPECT_EQ(edit->Text(), figures.FieldByName(edit->DataField())->DisplayText()) << edit->DataField().toStdString();
      EXPECT_GT(figures.FieldByName(QStringLiteral("PAEunderStockedItemPV.Count()"))->AsInteger(), 0);
      EXPECT_GT(figures.FieldByName(QStringLiteral("PAEOverStockedItemOverStockedPV.Count()"))->AsInteger(), 0);
      // Each problem list must have as many rows as the answer counts, and the two checks above
      // make sure these counts are not zero.
      EXPECT_EQ(module->ItemUnderSafeStockTable->RecordCount(),
                figures.FieldByName(QStringLiteral("PAEunderStockedItemPV.Count()"))->AsInteger());
      EXPECT_EQ(module->ItemWithExcessInvTable->RecordCount(),
                figures.FieldByName(QStringLiteral("PAEOverStockedItemOverStockedPV.Count()"))->AsInteger());
      EXPECT_FALSE(figures.FieldByName(QStringLiteral("periodsUnderMinLevelPercentage"))->DisplayText().isEmpty());
    }
    // Closed before the session is exchanged for the next round.
    Close(applet);
  }
}

}  // namespace
