// Shows the Data Browser and the Schema Browser following it over the small
// demo database and saves pictures into the folder that OV_SHOT_DIR names
// (the current one by default). Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "platform/vcl/ListCtrls.h"
#include "tests/plugins/PreSalesUtilitiesFixture.h"

namespace {

using PreSalesUtilitiesShot = PreSalesUtilitiesFixture;

QString ShotFile(const char* name) {
  const QString folder =
      qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  return folder + u'/' + QLatin1String(name);
}

TEST_F(PreSalesUtilitiesShot, TheDataBrowserAndTheSchemaBrowserFollowingIt) {
  document->SetBounds(0, 0, 1100, 640);
  auto* browser = Open<TOVDataBrowserForm>(DataBrowserVerbGUID);
  ASSERT_TRUE(browser);
  ASSERT_TRUE(browser->Picker->SelectInList(QStringLiteral("BOWarehouseItem")));
  browser->Picker->ListBox->Click();
  QTest::qWait(400);
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 1120, 660).save(ShotFile("psu_data_browser.png"), "PNG"));
  auto* schema = Open<TOVSchemaBrowserForm>(SchemaBrowserVerbGUID);
  ASSERT_TRUE(schema);
  schema->Notified(browser->GetMasterInterface().get(), true);
  QTest::qWait(400);
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 1120, 660).save(ShotFile("psu_schema_browser.png"), "PNG"));
  EXPECT_TRUE(schema->grab().save(ShotFile("psu_schema_browser_form.png"), "PNG"));
}

}  // namespace
