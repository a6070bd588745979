// Pictures of the Resource Plan applet over the small demo: a site dropped on
// the chart, with the grid of its supply-order steps shown below, the
// lateness view with a step of an order selected, and the alternative
// resource and subcontract dialogs, saved as PNG files into the folder
// OV_SHOT_DIR names.

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "orvane/demo/DemoData.h"
#include "pickers/OVDBLookupDialog_CMP.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationSubContractForm_FRM.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

class ResourcePlanShot : public ResourcesUtilizationAnalysisTest {};

TEST_F(ResourcePlanShot, ASiteDroppedWithItsStepsGrid) {
  Browser()->CreationFlags.clear();
  auto* applet = dynamic_cast<TOVResourcesUtilisationConsumingSOForm*>(Execute(ResourcePlanVerbGUID));
  ASSERT_TRUE(applet);
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1300, 860);
  applet->SetBounds(0, 0, 1280, 800);
  applet->Show();
  QCoreApplication::processEvents();
  const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  applet->SetAbsoluteHorizon(start, start + 42);
  applet->SetHorizon(start, start + 42);
  ComPtr<IOVMasterData> master = Master({{SiteKey, ResourceAndSite().second}});
  TOVDragObject drag(master.get(), nullptr, nullptr);
  bool accept = false;
  applet->DragOver(&drag, accept);
  ASSERT_TRUE(accept);
  applet->DragDrop(&drag, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000));
  applet->ToolbarButtonClick(applet->SeriesDataButton, true);
  QCoreApplication::processEvents();
  const QDir shots(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral(".")));
  EXPECT_TRUE(applet->grab().save(shots.filePath("resource_plan.png"), "PNG"));
  // The lateness view of every site over the demo's horizon, with a linked
  // step of an order selected.
  const TDateTime end = std::ceil(25569.0 + double(orvane::demo::kHorizonEnd) / 86400);
  applet->SetAbsoluteHorizon(start, end);
  applet->SetHorizon(start, end);
  {
    TOVTable sites(nullptr);
    sites.SetTransaction(Reading());
    sites.SetTableName(QStringLiteral("BOSite"));
    sites.Open();
    for (sites.First(); !sites.Eof(); sites.Next()) applet->AddEntry(rkSite, sites.GetRecordID());
  }
  applet->CreateSOStepMetrics();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 60000));
  applet->ChangeView(4);
  TDataSet& links = *applet->DataModule->LinksMemoryDataset;
  for (links.First(); !links.Eof(); links.Next()) {
    const int32_t step = links.FieldByName(QStringLiteral("SOStepIDFrom"))->AsInteger();
    std::vector<TOVGanttSeries*> plan = applet->PlanSeries();
    TOVGanttData* block = plan.empty() ? nullptr : plan.front()->FindBlockByID(step, true);
    if (!block) continue;
    applet->GanttChart->AddSelection(block->Series, block->ValueIndex);
    applet->GanttChartAfterSelectionChange();
    break;
  }
  QCoreApplication::processEvents();
  EXPECT_TRUE(applet->grab().save(shots.filePath("resource_plan_lateness.png"), "PNG"));

  // The two dialogs of the re-planning, pictured while they are open.
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  for (points.First(); !points.Eof() && !points.FieldByName(QStringLiteral("AltResource"))->AsBoolean(); points.Next()) {
  }
  applet->LookupExecutor = [&](TOVDBLookupDialog& dialog) {
    QTimer::singleShot(300, [&] {
      EXPECT_TRUE(dialog.Form()->grab().save(shots.filePath("resource_plan_alternative_resource.png"), "PNG"));
      dialog.Form()->close();
    });
    dialog.Execute();
    return false;
  };
  applet->AltResource();
  QTimer::singleShot(300, [&] {
    if (auto* form = dynamic_cast<TOVResourcesUtilizationSubContractForm*>(QApplication::activeModalWidget())) {
      EXPECT_TRUE(form->grab().save(shots.filePath("resource_plan_subcontract.png"), "PNG"));
      form->ModalButtonBarModalButtonClick(1);
    }
  });
  applet->SubContract();
  applet->ContainedInterface()->Close();
  QCoreApplication::processEvents();
}
