// Pictures of the Resource Utilization Performance, Inventory Performance and
// Financial Performance monitors over the small demo after "Run on all data":
// every page of each; then the Profitability applet with a site dropped: its
// graph with the data grid, and a bar's pie-chart hint, the view with its
// toolbar, and its chart, list and grid popup menus. Saved as PNG files into
// the folder OV_SHOT_DIR names.

#include <QtCore/QDir>
#include <QtWidgets/QMenu>

#include "controls/OVShrinkPanel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "framework/OVViewForm_FRM.h"
#include "plugins/cashflow_analysis/OVCashFlowAnalysisPlugIn_CO.h"
#include "plugins/cashflow_analysis/OVProfitabilityForm_FRM.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "platform/vcl/Menus.h"
#include "plugins/planmonitor/OVCashFlowPerformance_FRM.h"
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

// A popup menu (and the submenu of its item, when named) shown, then saved.
void SaveMenu(TPopupMenu* popup, const std::function<void()>& fill, const QString& name, const QString& submenu = {}) {
  fill();
  QMenu* menu = popup->Menu();
  ASSERT_TRUE(menu);
  menu->popup(QPoint(0, 0));
  QCoreApplication::processEvents();
  Save(menu, name + QStringLiteral(".png"));
  if (!submenu.isEmpty()) {
    QMenu* sub = nullptr;
    for (int i = 0; i < popup->Items()->Count(); ++i)
      if (popup->Items()->Items(i)->Caption() == submenu) sub = popup->Items()->Items(i)->SubMenu();
    ASSERT_TRUE(sub);
    sub->popup(QPoint(menu->width(), 0));
    QCoreApplication::processEvents();
    Save(sub, name + QStringLiteral("_sub.png"));
    sub->hide();
  }
  menu->hide();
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
  inventory->ContainedInterface()->Close();
  QCoreApplication::processEvents();
  auto* cash = OpenMonitor<TOVCashFlowPerformanceForm>(FinancialPerformanceVerbGUID);
  ASSERT_TRUE(cash);
  cash->SetBounds(0, 0, 900, 640);
  ASSERT_NO_FATAL_FAILURE(RunAll(cash));
  ASSERT_NO_FATAL_FAILURE(SavePages(cash, QStringLiteral("financial_monitor")));
  cash->ContainedInterface()->Close();
  QCoreApplication::processEvents();

  services->Texts.insert(ReadStringTable(QStringLiteral(OV_CASH_FLOW_STRINGS)));
  ComPtr<IOVPlugIn> cashFlow = AddPlugIn(new TOVCashFlowAnalysisPlugIn);
  Browser()->Available << ColorServiceVerbGUID << ColorOptionsPageVerbGUID;
  const OleVariant made = cashFlow->FindVerbByGUID(ProfitabilityVerbGUID)->Execute(OleVariant(Container(view)));
  auto* profitability = dynamic_cast<TOVProfitabilityForm*>(FormOf(made));
  ASSERT_TRUE(profitability);
  profitability->SetBounds(0, 0, 980, 660);
  profitability->Show();
  profitability->HorizonOptions->Set_Mode(0);
  profitability->HorizonOptions->Set_AbsoluteStart(Day(orvane::demo::kHorizonStart));
  profitability->HorizonOptions->Set_AbsoluteEnd(Day(orvane::demo::kHorizonStart) + 42);
  profitability->ReadHorizon();
  auto* publisher = Open();
  ASSERT_TRUE(publisher);
  ComPtr<IOVMasterData> site = publisher->GetMasterInterface();
  site->Clear();
  site->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(FirstId("BOSite")));
  profitability->ShowPage(false);
  profitability->DropMasterData(site.get());
  Save(profitability, QStringLiteral("profitability_request.png"));
  profitability->ShowPage(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !profitability->GetAreDBServicesRunning(); }, 60000));
  profitability->SetGroupMode(ovgrOneWeek);
  profitability->ChartView->RefreshView();
  profitability->ToolbarButtonClick(profitability->SeriesDataButton, true);
  Save(profitability, QStringLiteral("profitability_graph.png"));
  TChartSeries* revenues = nullptr;
  for (int i = 0; i < profitability->Chart->SeriesCount(); ++i)
    if (profitability->Chart->Series(i)->Title() == QStringLiteral("Revenues")) revenues = profitability->Chart->Series(i);
  ASSERT_TRUE(revenues);
  int point = 0;
  while (point < revenues->Count() && !(revenues->YValues().Value(point) > 0)) ++point;
  ASSERT_LT(point, revenues->Count());
  ASSERT_TRUE(profitability->HintControl(revenues, point));
  TOVHintPieChartForm* hint = profitability->HintForm;
  Save(hint, QStringLiteral("profitability_hint.png"));
  // The applet's toolbar and its "Group By" drop-down.
  TOVAppletToolbar* toolbar = view->FindAppletToolbar(profitability->ContainedInterface().get());
  ASSERT_TRUE(toolbar);
  Save(toolbar, QStringLiteral("profitability_toolbar.png"));
  auto* dropDown = dynamic_cast<TOVAppletSpeedButton*>(toolbar->FindButton(profitability->GroupMenuButton));
  ASSERT_TRUE(dropDown && dropDown->ExistingDropDownMenu());
  SaveMenu(dropDown->ExistingDropDownMenu(), [] {}, QStringLiteral("profitability_group_menu"));
  SaveMenu(profitability->ChartPopup, [&] { profitability->ChartPopupPopup(); }, QStringLiteral("profitability_chart_menu"),
           QStringLiteral("Group By"));
  SaveMenu(profitability->GridPopup, [&] { profitability->GridPopupPopup(); }, QStringLiteral("profitability_grid_menu"));
  profitability->ShowPage(false);
  profitability->DragDropListView->topLevelItem(0)->setSelected(true);
  SaveMenu(profitability->ListPopup, [&] { profitability->ListPopupPopup(); }, QStringLiteral("profitability_list_menu"),
           QStringLiteral("View"));
}
