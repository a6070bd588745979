// Shows the data browsers over the small demo database and saves pictures
// into the folder that OV_SHOT_DIR names (the current one by default): the
// object-server top-tier browser on two named sites and its options dialog,
// then a browser of the warehouse items with its entry form. Run under
// xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "controls/OVAppletTool_CMP.h"
#include "plugins/osapplication/OVOSTopTierDataBrowserForm_FRM.h"
#include "tests/plugins/DataBrowserFixture.h"

namespace {

using DataBrowserShot = DataBrowserFixture;

QString ShotFile(const char* name) {
  const QString folder =
      qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  return folder + u'/' + QLatin1String(name);
}

TEST_F(DataBrowserShot, TheTopTierBrowserAndItsOptions) {
  document->SetBounds(0, 0, 980, 520);
  auto* form = dynamic_cast<TOVOSTopTierDataBrowserForm*>(Execute(TopTierVerb));
  ASSERT_TRUE(form);
  form->TableName = QStringLiteral("BOSite");
  form->KeyFields = VarArrayOf({OleVariant(QStringLiteral("code"))});
  form->BeginUpdate();
  form->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S01"))}));
  form->AddRecord(VarArrayOf({OleVariant(QStringLiteral("S02"))}));
  form->EndUpdate();
  QTest::qWait(400);
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 1000, 540).save(ShotFile("top_tier_browser.png"), "PNG"));
  answer = [](const TModalDialog& dialog) {
    if (!dialog.Window) return int(mrCancel);
    QTest::qWait(300);
    EXPECT_TRUE(dialog.Window->grab().save(ShotFile("top_tier_options.png"), "PNG"));
    return int(mrCancel);
  };
  form->ToolbarButtonClick(form->OptionsButton, false);
}

TEST_F(DataBrowserShot, TheWarehouseItemsWithTheEntryForm) {
  document->SetBounds(0, 0, 980, 520);
  TTestDataBrowser* browser = OpenBrowser(QStringLiteral("BOWarehouseItem"));
  browser->ToolbarButtonClick(browser->DataEntryButton, true);
  QTest::qWait(400);
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 1000, 540).save(ShotFile("warehouse_items_browser.png"), "PNG"));
}

}  // namespace
