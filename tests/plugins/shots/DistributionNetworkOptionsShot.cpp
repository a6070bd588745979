// The Distribution Networks applet's options dialog opened from its toolbar
// over the small demo's "EUROPE" map: every tab saved as
// distribution_options_<n>_<tab>.png into OV_SHOT_DIR (the working folder by
// default). Runs offscreen or under xvfb-run.

#include "plugins/multisite/OVDistributionNetworkAnalysisDialog_DLG.h"
#include "tests/plugins/DistributionNetworkAnalysisFixture.h"
#include "tests/plugins/OptionsDialogHarness.h"

namespace {

using namespace distribution_network_test;
using TDialog = TOVDistributionNetworkAnalysisOptionsDialog;

TEST_F(DistributionNetworkAnalysisTest, OptionsShot) {
  Browser()->Available << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  LoadEurope(applet);
  if (HasFatalFailure()) return;
  Settle(applet);
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QDir::currentPath();
  QStringList files;
  EXPECT_TRUE(options_dialog::Run<TDialog>([&] { applet->ToolbarButtonClick(applet->OptionsButton, false); },
                                           [&](TDialog& dialog) {
                                             QTest::qWait(100);
                                             files = options_dialog::GrabTabs(dialog, dir, QStringLiteral("distribution_options"));
                                           }));
  EXPECT_EQ(files.size(), 3);
  Close(applet);
}

}  // namespace
