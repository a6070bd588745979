// Pictures of the Changeover Optimization applet over the small demo: the
// Replacement page after the kettle V1 was dropped as the item to replace
// and V2 as its replacement, then the Graph page with all six curves and the
// changeover line, saved as PNG files into the folder OV_SHOT_DIR names.

#include <QtCore/QDir>

#include "charts/OVChart_CMP.h"
#include "platform/vcl/Menus.h"
#include "tests/plugins/ChangeoverOptimizationFixture.h"

using namespace changeover_test;

namespace {

void Save(QWidget* widget, const char* name) {
  QCoreApplication::processEvents();
  const QString path = QDir(qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."))).filePath(QLatin1String(name));
  EXPECT_TRUE(widget->grab().save(path, "PNG")) << name;
}

}  // namespace

class ChangeoverOptimizationShot : public ChangeoverOptimizationFixture {};

TEST_F(ChangeoverOptimizationShot, TheReplacementAndTheGraphPage) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  for (QWidget* widget : std::initializer_list<QWidget*>{host, document, view}) widget->resize(1300, 860);
  applet->SetBounds(0, 0, 1280, 800);
  Drop(applet, applet->ToReplaceGrid, {Item(orvane::demo::kKettleV1)});
  Drop(applet, applet->ReplacementGrid, {Item(orvane::demo::kKettleV2)});
  ASSERT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
  Save(applet, "changeover_replacement.png");
  applet->ToolbarButtonClick(applet->GraphButton, true);
  ASSERT_TRUE(Settle(applet));
  applet->OpportunityCostMenu->Click();
  applet->PotentialLossMenu->Click();
  ASSERT_TRUE(applet->ChangeoverLine->Visible());
  Save(applet, "changeover_graph.png");
  Close(applet);
}
