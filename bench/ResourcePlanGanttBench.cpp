// The Resource Plan applet's gantt chart over a demo database: the plan of
// its busiest site (the one with the most steps over the demo's first 90
// days) loaded into the applet, then the gantt built from it again (rows,
// blocks, unit calendars, links, frozen fence and left axis labels) and
// painted. Prints the sizes and the seconds of the request with its copy,
// of building the gantt and of a painting, best of three. No goal is set.
// Usage: bench_resource_plan_gantt [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/AppObjects.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

using TPlan = TOVResourcesUtilisationConsumingSOForm;

class ResourcePlanGanttBench : public ResourcesUtilizationAnalysisTest {
 protected:
  // The plan of the site's steps; the seconds of the request and its copy.
  double Load(TPlan* applet, int32_t site) {
    applet->DragInfoListView->ClearDragInfo();
    applet->AddEntry(rkSite, site);
    QElapsedTimer timer;
    timer.start();
    applet->CreateSOStepMetrics();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning() && !applet->GetBusy(); }, 600000));
    return double(timer.nsecsElapsed()) / 1e9;
  }
};

TEST_F(ResourcePlanGanttBench, TheBusiestSitesGanttOver90Days) {
  Browser()->CreationFlags.clear();
  auto* applet = dynamic_cast<TPlan*>(Execute(ResourcePlanVerbGUID));
  ASSERT_TRUE(applet);
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1300, 860);
  applet->SetBounds(0, 0, 1280, 800);
  applet->Show();
  QCoreApplication::processEvents();
  const TDateTime start = std::trunc(25569.0 + double(orvane::demo::kHorizonStart) / 86400);
  applet->SetAbsoluteHorizon(start, start + 90);
  applet->SetHorizon(start, start + 90);

  // The busiest site.
  TDataSet& points = *applet->DataModule->RPPointsMemoryDataset;
  int32_t busiest = -1;
  int most = -1;
  {
    TOVTable sites(nullptr);
    sites.SetTransaction(Reading());
    sites.SetTableName(QStringLiteral("BOSite"));
    sites.Open();
    for (sites.First(); !sites.Eof(); sites.Next()) {
      Load(applet, sites.GetRecordID());
      if (points.RecordCount() > most) {
        most = points.RecordCount();
        busiest = sites.GetRecordID();
      }
    }
  }
  ASSERT_GT(most, 0) << "no site has steps";

  double request = 1e9, build = 1e9, paint = 1e9;
  for (int round = 0; round < 3; ++round) {
    request = std::min(request, Load(applet, busiest));
    ASSERT_EQ(points.RecordCount(), most);
    QElapsedTimer timer;
    timer.start();
    applet->RefreshGantt();
    build = std::min(build, double(timer.nsecsElapsed()) / 1e9);
    timer.restart();
    applet->GanttChart->grab();
    paint = std::min(paint, double(timer.nsecsElapsed()) / 1e9);
  }
  int calendars = 0, links = 0;
  TOVChart& chart = *applet->GanttChart;
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    auto* series = dynamic_cast<TOVGanttSeries*>(chart.Series(i));
    if (series && series->Title() == QStringLiteral("Calendar")) calendars += series->Count();
    if (auto* link = dynamic_cast<TOVLinkSeries*>(chart.Series(i))) links += link->Count();
  }
  std::printf("steps %d on %zu unit rows, %d calendar periods, %d links\n", most, applet->PlanSeries().size(),
              calendars, links);
  std::printf("request with its copy %.3f s; gantt built %.3f s; painted %.3f s (best of 3)\n", request, build, paint);
  applet->ContainedInterface()->Close();
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  DemoFixture::DemoSize = orvane::demo::Size::Large;
  if (argc > 1 && argv[1][0] != '-') {
    if (!orvane::demo::ParseSize(QString::fromLocal8Bit(argv[1]), &DemoFixture::DemoSize)) {
      std::fprintf(stderr, "usage: %s [small|large]\n", argv[0]);
      return 2;
    }
    --argc;
    for (int i = 1; i < argc; ++i) argv[i] = argv[i + 1];
  }
  TApplicationHost app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
