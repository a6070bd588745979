// The Resource Plan applet's re-planning over the small demo: which actions
// the current step offers, the alternative resource and site chosen in their
// look-up dialogs, the subcontract dialog, and a real change of resource
// through the server's rules with the plan reloaded after it.

#include <set>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "controls/OVDurationEdit_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "orvane/demo/DemoData.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationSubContractForm_FRM.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

using TPlan = TOVResourcesUtilisationConsumingSOForm;

// One captured start. The double runs nothing, so a rule counts as still running for the applet
// until the test calls its completion.
struct TRuleStart {
  QString service;
  std::vector<OleVariant> values;
  // The applet's own completion, called by a test with the result code it wants the applet to see.
  std::function<void(int32_t)> done;
};

class ResourcePlanReplanTest : public ResourcesUtilizationAnalysisTest {
 protected:
  TPlan* OpenPlan() {
    // Empty creation flags are what ResourcePlanTest uses to open the plan with its selector.
    Browser()->CreationFlags.clear();
    // The cast gives null when no applet opened or another class came back, so the tests assert on
    // the result before using it.
    auto* applet = dynamic_cast<TPlan*>(Execute(ResourcePlanVerbGUID));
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
  // The starts of the rules go to the double; the plan's own request runs.
  void UseDouble(TPlan* applet) {
    // The double recognizes the plan's request by the address of its service object, not by its
    // name. That request goes to the real server, which lets a test reload the plan while the
    // rules themselves are just recorded.
    applet->ServiceStarter = [this, applet](TOVDBService& service, std::function<void(int32_t)> done) {
      if (&service == applet->DataModule->RscUtilSOStepsService) {
        applet->StartDBService(service.GetService().get(), 0,
                       [done = std::move(done)](IOVDBService*, int32_t, int32_t code, bool) { done(code); });
        // By now the completion has been moved into the adapter, so falling through would record a
        // start with an empty one.
        return;
      }
      TRuleStart start{service.ServiceName(), {}, std::move(done)};
      // The argument values are read at the moment of the start, in argument order, so values[i]
      // is the service's argument i.
      for (int32_t i = 0; i < service.GetArgumentCount(); ++i) start.values.push_back(service.GetArgument(i)->Get_Value());
      starts.push_back(std::move(start));
    };
  }
  static bool Settle(TPlan* applet) {
    // Both conditions have to hold together: no service running and the applet no longer busy. The
    // wait keeps handling events, and after 60 seconds it gives up and returns false.
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000);
  }
  // Every site's steps over the demo's horizon.
  bool LoadAll(TPlan* applet) {
    // Day 25569 is 1 January 1970 in TDateTime, so Unix seconds become days by dividing by 86400.
    // Rounding the start down and the end up gives whole days: 129600 seconds is 25570.5, which
    // would be 25570 as a start and 25571 as an end.
    const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
    const TDateTime end = std::ceil(25569.0 + double(orvane::demo::kHorizonEnd) / 86400);
    applet->SetAbsoluteHorizon(start, end);
    applet->SetHorizon(start, end);
    TOVTable sites(nullptr);
    sites.SetTransaction(Reading());
    sites.SetTableName(QStringLiteral("BOSite"));
    sites.Open();
    for (sites.First(); !sites.Eof(); sites.Next()) applet->AddEntry(rkSite, sites.GetRecordID());
    applet->CreateSOStepMetrics();
    return Settle(applet);
  }
  // Moves the points to the first step the test accepts.
  static bool FindStep(TPlan* applet, const std::function<bool(TDataSet&)>& accept) {
    // On success the points stay on the accepted row, and the tests then read that row and run the
    // applet's commands on it. Without a match the points are left at the end and the result is
    // false.
    TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
    for (points.First(); !points.Eof(); points.Next())
      if (accept(points)) return true;
    return false;
  }
  static bool Flag(TDataSet& points, const char* name) { return points.FieldByName(QString::fromLatin1(name))->AsBoolean(); }
  static int32_t Int(TDataSet& points, const char* name) { return points.FieldByName(QString::fromLatin1(name))->AsInteger(); }
  // The enabled state of the four re-planning buttons.
  static std::vector<bool> Buttons(TPlan* applet) {
    // The order is subcontract, site, resource, resource change, so index 3 in the tests is the
    // "Resource Change" button.
    std::vector<bool> enabled;
    for (int32_t cookie : {applet->SubContractButton, applet->AltSiteButton, applet->AltResourceButton, applet->IBORButton})
      enabled.push_back(bool(applet->GetToolbarButtonEnabledState(cookie)));
    return enabled;
  }
  std::vector<QString> Started() const {
    std::vector<QString> names;
    for (const TRuleStart& s : starts) names.push_back(s.service);
    return names;
  }

  // The captured starts in the order they came. Tests clear it between phases, so that index 0 is
  // the first start of the current phase.
  std::vector<TRuleStart> starts;
};

// Moving through the points is enough to change the buttons, while a direct write to the pending
// steps needs UpdateToolBarButton. The two accepted steps carry exactly one of the two flags each,
// so a mix-up of the site and resource buttons would show.
TEST_F(ResourcePlanReplanTest, TheButtonsFollowTheCurrentStepAndThePendingChanges) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  applet->UpdateToolBarButton();
  // Nothing is loaded yet, so there is no current step and even the subcontract button is off.
  EXPECT_EQ(Buttons(applet), (std::vector<bool>{false, false, false, false}));
  ASSERT_TRUE(LoadAll(applet));
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  ASSERT_TRUE(FindStep(applet, [](TDataSet& p) { return Flag(p, "AltResource") && !Flag(p, "AltSite"); }));
  EXPECT_EQ(Buttons(applet), (std::vector<bool>{true, false, true, false}));
  ASSERT_TRUE(FindStep(applet, [](TDataSet& p) { return !Flag(p, "AltResource") && Flag(p, "AltSite"); }));
  EXPECT_EQ(Buttons(applet), (std::vector<bool>{true, true, false, false}));
  // The list is written directly, past the applet's own rules, so the toolbar has to be told to
  // look again.
  applet->PendingModifications = {Int(points, "SOStepsID")};
  applet->UpdateToolBarButton();
  EXPECT_TRUE(Buttons(applet)[3]);
  EXPECT_FALSE(applet->GetReadOnlyApplet());
  ClosePlan(applet);
}

// The offered resources are compared with a set worked out here from the tables. The path goes
// from the step's specialized operation to its standard operation, then to the potential resources
// of that standard operation.
TEST_F(ResourcePlanReplanTest, ASpecializedStepOffersItsStandardOperationsResourcesThenDeletesAndChanges) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadAll(applet));
  UseDouble(applet);
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  ASSERT_TRUE(FindStep(applet, [](TDataSet& p) { return Flag(p, "SpecializedOperation") && Flag(p, "AltResource"); }))
      << "a specialized step with an alternative resource";
  // Both ids are copied now because the later checks need them after the points may have moved.
  const int32_t step = Int(points, "SOStepsID"), resource = Int(points, "ResourceID");
  // The standard operation's potential resources, read apart.
  TOVTable operation(nullptr);
  operation.SetTransaction(Reading());
  operation.SetTableName(QStringLiteral("BOSpecializedOperation"));
  operation.AddFieldByName(QStringLiteral("standardOperationP"));
  operation.Open();
  // The standard operation is read from the row found here, so a miss has to stop the test.
  ASSERT_TRUE(operation.FindRecordID(Int(points, "OperationID")));
  TOVTable potential(nullptr);
  potential.SetTransaction(Reading());
  potential.SetTableName(QStringLiteral("BOPotentialResource"));
  potential.AddFieldByName(QStringLiteral("resourceP"));
  potential.AddFieldByName(QStringLiteral("operationP"));
  potential.Open();
  // A set is used because neither the order of the potential resources nor a repeated one matters
  // to the comparison.
  std::set<int32_t> expected;
  const int32_t standard = operation.FieldByName(QStringLiteral("standardOperationP"))->AsInteger();
  for (potential.First(); !potential.Eof(); potential.Next())
    if (potential.FieldByName(QStringLiteral("operationP"))->AsInteger() == standard)
      expected.insert(potential.FieldByName(QStringLiteral("resourceP"))->AsInteger());

  std::set<int32_t> offered;
  QString preset;
  int32_t other = -1;
  // This stands in for running the dialog. It receives the prepared dialog, leaves its data set on
  // the chosen row and returns true to accept or false to cancel.
  applet->LookupExecutor = [&](TOVDBLookupDialog& dialog) {
    EXPECT_EQ(dialog.Get_DialogCaption(), QStringLiteral("Alternative Resource Selector"));
    QStringList columns;
    for (int i = 0; i < dialog.Get_Columns().Count(); ++i) columns << dialog.Get_Columns()[i]->FieldName();
    EXPECT_EQ(columns, QStringList{"resourceP.code"});
    // The value the dialog would be positioned on at first; below it has to equal the code of the
    // step's current resource.
    preset = dialog.LocateValue.ToString();
    TDataSet& offer = *dialog.Get_DataSet();
    for (offer.First(); !offer.Eof(); offer.Next()) offered.insert(offer.FieldByName(QStringLiteral("resourceP"))->AsInteger());
    // The second pass stops on the first resource other than the current one and leaves the data
    // set there, since that row is the choice. If there is none, the end is reached, other becomes
    // -1 and the dialog counts as cancelled.
    for (offer.First(); !offer.Eof(); offer.Next())
      if (offer.FieldByName(QStringLiteral("resourceP"))->AsInteger() != resource) break;
    other = offer.Eof() ? -1 : offer.FieldByName(QStringLiteral("resourceP"))->AsInteger();
    return other > 0;
  };
  applet->AltResource();
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(preset, points.FieldByName(QStringLiteral("ResourceCode"))->AsString());
  ASSERT_GT(other, 0) << "another potential resource";
  // At this point the deletion alone may have started. The change of resource has to wait for the
  // completion below.
  ASSERT_EQ(Started(), std::vector<QString>{"BR: Delete the specialized operation of MO Step"});
  EXPECT_EQ(starts[0].values[0].ToInteger(), step);
  starts[0].done(0);
  ASSERT_EQ(Started(), (std::vector<QString>{"BR: Delete the specialized operation of MO Step",
                                             "BR: Change Resource Assign To MO Step"}));
  // Argument 1 of the change is the new resource, carried over from the dialog through the
  // completed deletion.
  EXPECT_EQ(starts[1].values[1].ToInteger(), other);

  // Choosing the current resource starts nothing.
  starts.clear();
  ASSERT_TRUE(Settle(applet));
  // AltResource works on the current row, so the points must be back on the same step before it is
  // called again.
  ASSERT_TRUE(points.Locate(QStringLiteral("SOStepsID"), OleVariant(step), {}));
  applet->LookupExecutor = [&](TOVDBLookupDialog& dialog) {
    // Here the dialog is accepted, not cancelled, with its row on the resource the step already
    // has.
    return dialog.Get_DataSet()->Locate(QStringLiteral("resourceP"), OleVariant(resource), {});
  };
  applet->AltResource();
  EXPECT_TRUE(starts.empty());
  ClosePlan(applet);
}

// The test looks for one item with distribution processes and one without, and calls AltSite once
// for each kind.
TEST_F(ResourcePlanReplanTest, AnAlternativeSiteIsOfferedOnlyFromValidDistributionProcesses) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadAll(applet));
  UseDouble(applet);
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  TOVResourcesUtilisationConsumingSODataModule& m = *applet->DataModule;
  // Items with and without a valid distribution process, among the steps offering a site.
  int opened = 0;
  int32_t chosenProcess = -1;
  applet->LookupExecutor = [&](TOVDBLookupDialog& dialog) {
    ++opened;
    EXPECT_EQ(dialog.Get_DialogCaption(), QStringLiteral("Alternative Site/Warehouse Selector"));
    EXPECT_EQ(dialog.Get_Columns().Count(), 1);
    if (dialog.Get_Columns().Count() == 1) EXPECT_EQ(dialog.Get_Columns()[0]->Title().Caption(), QStringLiteral("Code"));
    // The choice is the row the data set is already on, since this executor does not move it.
    chosenProcess = dialog.Get_DataSet()->FieldByName(QStringLiteral("id"))->AsInteger();
    return true;
  };
  // Counts the distribution processes of one item. The process table is opened with the item as
  // the current warehouse item, and an item that isn't found counts as zero.
  auto processes = [&m](int32_t item) {
    m.WarehouseItemTable->Open();
    m.DistributionProcessTable->Close();
    // A fresh filter replaces whatever is on the table, so an earlier narrowing can't change the
    // count.
    m.DistributionProcessTable->SetFilter(TOVFilter(m.DistributionProcessTable));
    const bool found = m.WarehouseItemTable->FindRecordID(item);
    if (found) m.DistributionProcessTable->Open();
    const int count = found ? m.DistributionProcessTable->RecordCount() : 0;
    m.DistributionProcessTable->Close();
    m.WarehouseItemTable->Close();
    return count;
  };
  bool withProcess = false, withoutProcess = false;
  for (points.First(); !points.Eof(); points.Next()) {
    const int32_t item = Int(points, "WarehouseItemID");
    const bool has = processes(item) > 0;
    // Once a kind has been checked, further items of that kind are passed over. After one item
    // with processes, for instance, the loop goes on until it meets one without.
    if ((has && withProcess) || (!has && withoutProcess)) continue;
    // (the flag decides whether it is offered: set it to ask for the item's processes either way)
    points.Edit();
    points.FieldByName(QStringLiteral("AltSite"))->SetAsBoolean(true);
    points.Post();
    // The counter runs on over the whole loop, so each call is judged by how much it grew.
    const int before = opened;
    starts.clear();
    applet->AltSite();
    if (has) {
      withProcess = true;
      EXPECT_EQ(opened, before + 1);
      ASSERT_EQ(Started(), std::vector<QString>{"BR: Transfer Supply Order To Another Site"});
      EXPECT_EQ(starts[0].values[0].ToInteger(), Int(points, "SOID"));
      EXPECT_DOUBLE_EQ(starts[0].values[1].ToDouble(), points.FieldByName(QStringLiteral("quantity"))->AsFloat());
      EXPECT_EQ(starts[0].values[3].ToInteger(), chosenProcess);
      starts[0].done(1);
    } else {
      withoutProcess = true;
      EXPECT_EQ(opened, before) << "no dialog without a valid distribution process";
      EXPECT_TRUE(starts.empty());
    }
    if (withProcess && withoutProcess) break;
  }
  // The loop may also end because the points ran out, so both kinds must be shown to have been
  // met.
  EXPECT_TRUE(withProcess);
  EXPECT_TRUE(withoutProcess);
  ClosePlan(applet);
}

TEST_F(ResourcePlanReplanTest, TheSubcontractDialogOpensWhereItWasClosedWithOkAndSendsSeconds) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadAll(applet));
  UseDouble(applet);
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  points.First();
  const int32_t step = Int(points, "SOStepsID");
  // The values of -1 match no expected position or duration, so a dialog that was never found
  // fails the checks.
  struct TSeen {
    int left = -1, top = -1;
    QString caption, order, stepCode;
    int32_t duration = -1;
  };
  // Runs the dialog: reads it, moves it, sets the duration, then OK or Cancel.
  auto run = [&](bool ok, int moveTo, int32_t seconds) {
    TSeen seen;
    // The timer is set before SubContract because that call does not return while the modal dialog
    // is open. The shot fires inside the dialog's event loop, and the references it captures are
    // still valid there.
    QTimer::singleShot(100, [&] {
      auto* form = dynamic_cast<TOVResourcesUtilizationSubContractForm*>(QApplication::activeModalWidget());
      if (!form) return;
      // Everything is read before the dialog is moved and edited, so it shows what the applet put
      // there.
      seen = {form->frameGeometry().x(), form->frameGeometry().y(), form->Caption(), form->SOCodeEdit->Text(),
              form->SOStepCodeEdit->Text(), form->DurationEdit->GetAsSeconds()};
      form->SetBounds(moveTo, moveTo, form->width(), form->height());
      form->DurationEdit->SetAsSeconds(seconds);
      // Button 0 is OK and button 1 is Cancel.
      form->ModalButtonBarModalButtonClick(ok ? 0 : 1);
    });
    applet->SubContract();
    return seen;
  };
  // Moves the dialog to 120, 120 and enters three and a half hours, which must reach the service
  // as 12600 seconds.
  const TSeen first = run(true, 120, 3 * 3600 + 1800);
  EXPECT_EQ(first.left, 10);
  EXPECT_EQ(first.top, 10);
  EXPECT_EQ(first.caption, QStringLiteral("Subcontract an Operation"));
  EXPECT_EQ(first.order, points.FieldByName(QStringLiteral("SOCode"))->AsString());
  EXPECT_EQ(first.stepCode, points.FieldByName(QStringLiteral("SOStepCode"))->AsString());
  EXPECT_EQ(first.duration, Int(points, "TotalDuration"));
  ASSERT_EQ(Started(), std::vector<QString>{"BR: Subcontract MO Step"});
  EXPECT_EQ(starts[0].values[0].ToInteger(), step);
  EXPECT_EQ(starts[0].values[1].ToInteger(), 3 * 3600 + 1800);
  starts[0].done(1);
  EXPECT_EQ(applet->SubContractDuration, 3 * 3600 + 1800);

  // Cancel: where OK left it, nothing sent, the place kept.
  starts.clear();
  // This run also moves the dialog, to 300, and enters 60 seconds, so that values kept by mistake
  // would be seen.
  const TSeen second = run(false, 300, 60);
  EXPECT_EQ(second.left, 120);
  EXPECT_EQ(second.top, 120);
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(applet->SubContractLeft, 120);
  ClosePlan(applet);
}

// No double is installed for the first part, so the rule, its commit and the reload all run
// against the server.
TEST_F(ResourcePlanReplanTest, ACommittedChangeOfResourceReloadsThePlanWithTheStepOnItsNewRow) {
  TPlan* applet = OpenPlan();
  ASSERT_TRUE(applet);
  ASSERT_TRUE(LoadAll(applet));
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  // Specialized steps are left out because their change begins with a deletion, as the test above
  // shows.
  ASSERT_TRUE(FindStep(applet, [](TDataSet& p) { return Flag(p, "AltResource") && !Flag(p, "SpecializedOperation"); }));
  const int32_t step = Int(points, "SOStepsID"), resource = Int(points, "ResourceID");
  int32_t chosen = -1;
  applet->LookupExecutor = [&](TOVDBLookupDialog& dialog) {
    TDataSet& offer = *dialog.Get_DataSet();
    for (offer.First(); !offer.Eof(); offer.Next())
      if (offer.FieldByName(QStringLiteral("resourceP"))->AsInteger() != resource) {
        chosen = offer.FieldByName(QStringLiteral("resourceP"))->AsInteger();
        return true;
      }
    return false;
  };
  EXPECT_FALSE(Buttons(applet)[3]) << "no change committed yet";
  applet->AltResource();
  ASSERT_GT(chosen, 0);
  // The wait covers the rule as well as the plan request that follows its commit.
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->PendingModifications, std::vector<int32_t>{step});
  // The reload filled the points anew, so the step has to be looked up again before its fields are
  // read.
  ASSERT_TRUE(points.Locate(QStringLiteral("SOStepsID"), OleVariant(step), {}));
  EXPECT_EQ(Int(points, "ResourceID"), chosen);
  // Its block lies on a row of the new resource.
  const int32_t unit = Int(points, "ResourceUnitID");
  std::vector<TOVGanttSeries*> plan = applet->PlanSeries();
  ASSERT_FALSE(plan.empty());
  TOVGanttData* block = plan.front()->FindBlockByID(step, true);
  ASSERT_TRUE(block);
  EXPECT_EQ(applet->GanttView->GetSeriesById(unit), block->Series);
  EXPECT_TRUE(Buttons(applet)[3]);

  // "Resource Change" starts with the step and is disabled again.
  UseDouble(applet);
  // The double is in place from here on, so this start is recorded and does not reach the server.
  applet->ToolbarButtonClick(applet->IBORButton, true);
  ASSERT_EQ(Started(), std::vector<QString>{"Resource Change"});
  // Starting the service empties the pending list, so the button goes off before any completion
  // arrives.
  EXPECT_FALSE(Buttons(applet)[3]);
  starts[0].done(1);
  ClosePlan(applet);
}

}  // namespace
