// Pictures of the Inventory Profile by Item options dialog opened from its
// applet over the small demo: every tab, saved as PNG files into the folder
// OV_SHOT_DIR names.

#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"
#include "tests/plugins/InventoryAppletFixture.h"
#include "tests/plugins/OptionsDialogHarness.h"

namespace {

class InventoryProfileOptionsShot : public TInventoryAppletFixture {};

TEST_F(InventoryProfileOptionsShot, EveryTab) {
  auto* applet = OpenApplet<TOVInventoryProfileForm>(InventoryProfileVerbGUID);
  ASSERT_TRUE(applet);
  QStringList files;
  const QString dir = qEnvironmentVariable("OV_SHOT_DIR", QStringLiteral("."));
  EXPECT_TRUE(options_dialog::OpenFrom<TOVInventoryProfileOptionForm>(
      [&] { applet->ShowOptionDialog(); },
      [&](TOVInventoryProfileOptionForm& d) {
        files << options_dialog::GrabTabs(d, dir, QStringLiteral("inventory_profile_options"));
      }));
  // With values denied.
  applet->ValueDenied = true;
  EXPECT_TRUE(options_dialog::OpenFrom<TOVInventoryProfileOptionForm>(
      [&] { applet->ShowOptionDialog(); },
      [&](TOVInventoryProfileOptionForm& d) {
        options_dialog::ShowTabOf(d, d.ViewTabSheet);
        const QString path = QDir(dir).filePath(QStringLiteral("inventory_profile_options_denied.png"));
        EXPECT_TRUE(d.grab().save(path, "PNG"));
        files << path;
      }));
  CloseApplet(applet);
  for (const QString& file : files) printf("%s\n", qPrintable(file));
  EXPECT_EQ(files.size(), 4 + 1);
}

}  // namespace
