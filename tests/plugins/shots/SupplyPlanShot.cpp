// Shows the Supply Plan applet over the small demo database on its purchase
// order page and saves a picture of the screen as the PNG file that
// OV_SHOT_FILE names (supply_plan.png by default). Run under xvfb-run with
// QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "tests/plugins/SupplyPlanFixture.h"

namespace {

class SupplyPlanShot : public SupplyPlanTest {};

TEST_F(SupplyPlanShot, ThePurchaseOrders) {
  document->SetBounds(0, 0, 980, 640);
  QTest::qWait(300);
  const QString file = qEnvironmentVariableIsSet("OV_SHOT_FILE") ? qEnvironmentVariable("OV_SHOT_FILE")
                                                                  : QStringLiteral("supply_plan.png");
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, 1000, 660).save(file, "PNG"));
}

}  // namespace
