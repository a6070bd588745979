// Pictures of the options dialogs of Resource Utilization and Resource Plan,
// each opened from its applet over the small demo: every tab, saved as PNG
// files into the folder OV_SHOT_DIR names (the plan's also from its
// grid-only layout).

#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

QString ShotDir() { return qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral(".")); }

class ResourceOptionsDialogsShot : public ResourcesUtilizationAnalysisTest {
 protected:
  void SetUp() override {
    ResourcesUtilizationAnalysisTest::SetUp();
    if (HasFatalFailure()) return;
    Browser()->Available << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID << LatenessPreferencesVerbGUID;
  }
};

TEST_F(ResourceOptionsDialogsShot, EveryTabOfBothDialogs) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  QStringList files;
  EXPECT_TRUE(options_dialog::OpenFrom<TOVResourcesUtilizationAnalysisOptionsForm>(
      [&] { applet->ShowOptionDialog(); },
      [&](TOVResourcesUtilizationAnalysisOptionsForm& d) {
        files << options_dialog::GrabTabs(d, ShotDir(), QStringLiteral("resource_utilization_options"));
      }));
  Close(applet);

  Browser()->CreationFlags.clear();
  auto* plan = dynamic_cast<TOVResourcesUtilisationConsumingSOForm*>(Execute(ResourcePlanVerbGUID));
  ASSERT_TRUE(plan);
  plan->SetBounds(0, 0, 1000, 640);
  plan->Show();
  QCoreApplication::processEvents();
  auto grab = [&](const QString& prefix) {
    EXPECT_TRUE(options_dialog::OpenFrom<TOVConsumingSOOptionsForm>(
        [&] { plan->ShowOptionDialog(); },
        [&](TOVConsumingSOOptionsForm& d) { files << options_dialog::GrabTabs(d, ShotDir(), prefix); }));
  };
  grab(QStringLiteral("resource_plan_options"));
  plan->SetStepListOnly(true);
  grab(QStringLiteral("resource_plan_options_grid_only"));
  plan->ContainedInterface()->Close();
  QCoreApplication::processEvents();
  for (const QString& file : files) printf("%s\n", qPrintable(file));
  EXPECT_EQ(files.size(), 6 + 4 + 1);
}

}  // namespace
