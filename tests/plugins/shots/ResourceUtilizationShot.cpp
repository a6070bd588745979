// Pictures of the Resource Utilization applet over the small demo: the
// global chart of every site's resources after a drop, then the detailed
// chart of its busiest resource, saved as PNG files into the folder
// OV_SHOT_DIR names.

#include <QtCore/QDir>

#include "charts/OVChartView_CMP.h"
#include "orvane/demo/DemoData.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

}  // namespace

class ResourceUtilizationShot : public ResourcesUtilizationAnalysisTest {};

TEST_F(ResourceUtilizationShot, TheGlobalAndTheDetailedChart) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1300, 860);
  applet->SetBounds(0, 0, 1280, 800);
  QCoreApplication::processEvents();
  applet->HorizonStart = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  applet->HorizonEnd = applet->HorizonStart + 42;
  TOVTable sites(nullptr);
  sites.SetTransaction(Reading());
  sites.SetTableName(QStringLiteral("BOSite"));
  sites.Open();
  TEntries entries;
  for (sites.First(); !sites.Eof(); sites.Next()) entries.emplace_back(SiteKey, sites.GetRecordID());
  Drop(applet, entries, true);
  ASSERT_TRUE(Settle(applet));
  Save(applet, "resource_utilization_global.png");

  // The resource with the most used time.
  TDataSet& points = *applet->DataModule->RUPointsMemoryDataset;
  std::map<int32_t, double> used;
  for (points.First(); !points.Eof(); points.Next())
    used[points.FieldByName(QStringLiteral("ResourceID"))->AsInteger()] += points.FieldByName(QStringLiteral("used"))->AsFloat();
  const auto busiest = std::max_element(used.begin(), used.end(), [](auto& a, auto& b) { return a.second < b.second; });
  ASSERT_NE(busiest, used.end());
  TChartSeries* series = applet->ResourceUtilizationView->GetSeriesById(busiest->first);
  ASSERT_TRUE(series);
  applet->ResourceChart->AddSelection(series);
  applet->ResourceChartAfterSelectionChange();
  applet->SetDetailledChartOnTop();
  ASSERT_TRUE(Settle(applet));
  Save(applet, "resource_utilization_detailed.png");
  applet->SetViewType(1, true);
  Save(applet, "resource_utilization_lateness.png");
  Close(applet);
}
