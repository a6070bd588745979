// The program's main window logged on to a fresh small demo database as the
// demo's administrator: the whole program, with System Administration and
// File > Exit, under the administrator's name.

#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "plugins/osapplication/OVOSApplicationPlugIn_CO.h"
#include "platform/vcl/Menus.h"
#include "tests/plugins/DemoProgramFixture.h"

namespace {

class DemoAdministratorTest : public DemoProgramTest {
 protected:
  void SetUp() override {
    TDemoProgramBrowser::UserName = orvane::demo::kAdministrator;
    StartProgram(QStringLiteral(OV_PROGRAM_REGISTRY_FILE));
  }
  void TearDown() override {
    DemoProgramTest::TearDown();
    TDemoProgramBrowser::UserName = orvane::demo::kPlanner;
  }
};

TEST_F(DemoAdministratorTest, TheAdministratorGetsTheWholeProgramUnderItsName) {
  ASSERT_TRUE(browser && browser->StartupCompleted) << Dialogs.join(u'\n').toStdString();
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'\n').toStdString();
  EXPECT_EQ(browser->Caption(), QStringLiteral("Fennmoor Quorvin 2.0.3 : admin (demo)"));
  EXPECT_FALSE(browser->PlugIns.empty());
  for (const QString& verb : {ExitVerbGUID, SystemAdministrationVerbGUID}) {
    TMenuItem* item = browser->FindVerbMenuItemByGUID(verb);
    ASSERT_TRUE(item) << verb.toStdString();
    EXPECT_TRUE(item->Enabled()) << verb.toStdString();
  }
}

}  // namespace
