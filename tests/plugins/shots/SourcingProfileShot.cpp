// Pictures of the Sourcing Profile applet over the small demo: the kettle
// V1's processes by week with the chart data and its two pies, then its
// user-defined buckets, saved as PNG files into the folder OV_SHOT_DIR names.

#include <QtCore/QDir>

#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "tests/plugins/SourcingProfileFixture.h"

using namespace sourcing_profile_test;

namespace {

void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

}  // namespace

class SourcingProfileShot : public SourcingProfileFixture {};

TEST_F(SourcingProfileShot, TheKettleByWeekAndByUserDefinedBuckets) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1300, 860);
  applet->SetBounds(0, 0, 1280, 800);
  applet->ToolbarButtonClick(applet->SeriesDataButton, true);
  Show(applet, orvane::demo::kKettleV1);
  // The first week of the made kettles.
  TDataSet& rows = *applet->DataModule->DataDataset;
  for (rows.First(); !rows.Eof() && rows.FieldByName("id")->AsInteger() != Process("UU-MAKE-V1"); rows.Next()) {
  }
  ASSERT_FALSE(rows.Eof());
  applet->UpdatePieCharts();
  Save(applet, "sourcing_profile_week.png");
  applet->SetGroupShape(0, true);
  applet->SetDataType(2);
  ASSERT_TRUE(Find(applet, Process("UU-BUY-V1"), 0));
  applet->UpdatePieCharts();
  Save(applet, "sourcing_profile_periods.png");
  CloseApplet(applet);
}
