// Shows the Sourcing Processes applet over the small demo database and saves
// pictures of it into the folder OV_SHOT_DIR names (the working folder by
// default): sourcing_empty.png before a choice, then with the five-step
// diamond chosen in the selector its Description, Order Size, step Grid and
// step Graph pages; and the Sourcing Process Options dialog opened from the
// toolbar as sourcing_options_0_Colors.png. Runs offscreen or
// under xvfb-run.

#include <gtest/gtest.h>

#include "platform/vcl/ComCtrls.h"
#include "plugins/processmodeling/OVSourcingProcessOptionsForm_FRM.h"
#include "tests/plugins/OptionsDialogHarness.h"
#include "tests/plugins/SourcingProcessFixture.h"

namespace {

class SourcingProcessShot : public SourcingProcessFixture {};

TEST_F(SourcingProcessShot, EmptyDescriptionOrderSizeGridAndGraph) {
  document->SetBounds(0, 0, 1100, 700);
  TOVSourcingProcessForm* applet = Open(true);
  ASSERT_TRUE(applet);
  applet->SetBounds(0, 0, 1060, 660);
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  Settle();
  EXPECT_TRUE(applet->grab().save(dir + QStringLiteral("/sourcing_empty.png"), "PNG"));
  applet->Picker->LocateNode(QString(), Process("MAKE-DIAMOND"));
  Settle();
  EXPECT_TRUE(applet->grab().save(dir + QStringLiteral("/sourcing_description.png"), "PNG"));
  applet->SourcingProcessPageControl->SetActivePage(applet->OrderSizeTabSheet);
  QCoreApplication::processEvents();
  EXPECT_TRUE(applet->grab().save(dir + QStringLiteral("/sourcing_ordersize.png"), "PNG"));
  applet->SourcingProcessPageControl->SetActivePage(applet->ProcessStepsTabSheet);
  applet->DataModule->ProcessStepTable_->FindRecordID(Step("D-40 Join"));
  Settle();
  EXPECT_TRUE(applet->grab().save(dir + QStringLiteral("/sourcing_grid.png"), "PNG"));
  applet->ProcessStepPageControl->SetActivePage(applet->GraphTabSheet);
  QCoreApplication::processEvents();
  EXPECT_TRUE(applet->grab().save(dir + QStringLiteral("/sourcing_graph.png"), "PNG"));
  Close(applet);
}

TEST_F(SourcingProcessShot, OptionsDialog) {
  TOVSourcingProcessForm* applet = Open(true);
  ASSERT_TRUE(applet);
  applet->Picker->LocateNode(QString(), Process("MAKE-DIAMOND"));
  Settle();
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  EXPECT_TRUE(options_dialog::Run<TOVSourcingProcessOptionsForm>(
      [&] { applet->ToolbarButtonClick(applet->OptionsButton, false); },
      [&](TOVSourcingProcessOptionsForm& dialog) {
        QTest::qWait(100);
        // Its one tab is hidden: the dialog as it shows.
        EXPECT_TRUE(dialog.grab().save(dir + QStringLiteral("/sourcing_options_0_Colors.png"), "PNG"));
      }));
  Close(applet);
}

}  // namespace
