// Pictures of the Resource Utilization Performance and Inventory Performance
// monitors over the small demo after "Run on all data": every page of each,
// saved as PNG files into the folder OV_SHOT_DIR names.

#include <QtCore/QDir>

#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "plugins/planmonitor/OVInventoryPerformance_FRM.h"
#include "plugins/planmonitor/OVResourceUtilizationPerformance_FRM.h"
#include "tests/plugins/PlanMonitorFixture.h"

namespace {

void Save(QWidget* widget, const QString& name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(name);
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name.toStdString();
}

// Each page of the monitor shown as the user shows it, then saved.
void SavePages(TOVPlanMonitorPlugInForm* applet, const QString& prefix) {
  TPageControl* pages = applet->PlanMonitorPageControl;
  for (int i = 0; i < pages->PageCount(); ++i) {
    pages->TabBar()->setCurrentIndex(i);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000));
    Save(applet, QStringLiteral("%1_%2.png").arg(prefix).arg(i));
  }
}

}  // namespace

class PlanMonitorShot : public PlanMonitorFixture {};

TEST_F(PlanMonitorShot, EveryPageOfBothMonitors) {
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1000, 700);
  auto* resources = OpenMonitor<TOVResourceUtilizationPerformanceForm>(ResourceUtilizationPerformanceVerbGUID);
  ASSERT_TRUE(resources);
  resources->SetBounds(0, 0, 900, 640);
  Save(resources, QStringLiteral("resource_monitor_start.png"));
  ASSERT_NO_FATAL_FAILURE(RunAll(resources));
  ASSERT_NO_FATAL_FAILURE(SavePages(resources, QStringLiteral("resource_monitor")));
  resources->ContainedInterface()->Close();
  QCoreApplication::processEvents();
  auto* inventory = OpenMonitor<TOVInventoryPerformanceForm>(InventoryPerformanceVerbGUID);
  ASSERT_TRUE(inventory);
  inventory->SetBounds(0, 0, 900, 640);
  ASSERT_NO_FATAL_FAILURE(RunAll(inventory));
  ASSERT_NO_FATAL_FAILURE(SavePages(inventory, QStringLiteral("inventory_monitor")));
  // The excess list with its filter open.
  inventory->PlanMonitorPageControl->TabBar()->setCurrentIndex(1);
  inventory->ProblemItemsPageControl->TabBar()->setCurrentIndex(1);
  inventory->ExcessFilter.Panel->SetShrinked(false);
  Save(inventory, QStringLiteral("inventory_monitor_excess.png"));
}
