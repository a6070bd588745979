// Pictures of the Resource Plan applet over the small demo: a site dropped on
// the chart, with the grid of its supply-order steps shown below, saved as
// PNG files into the folder OV_SHOT_DIR names.

#include <QtCore/QDir>

#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "orvane/demo/DemoData.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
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
  // The lateness view with a linked step of an order selected.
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
  applet->ContainedInterface()->Close();
  QCoreApplication::processEvents();
}
