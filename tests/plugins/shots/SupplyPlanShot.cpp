// Shows the Supply Plan applet over the small demo database and saves a
// picture of the screen as the PNG file that OV_SHOT_FILE names
// (supply_plan.png by default): its purchase order page, or with
// OV_SHOT_STAGE "select-all" the page after Select all, or with "detail" a
// second Supply Plan opened as the detail of the first one's current order
// beside it. Run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include <gtest/gtest.h>

#include <QtGui/QScreen>

#include "tests/plugins/SupplyPlanFixture.h"

namespace {

class SupplyPlanShot : public SupplyPlanTest {};

TEST_F(SupplyPlanShot, ThePurchaseOrders) {
  // OV_SHOT_WIDTH widens the document (980 pixels by default).
  const int width = qEnvironmentVariableIsSet("OV_SHOT_WIDTH") ? qEnvironmentVariableIntValue("OV_SHOT_WIDTH") : 980;
  document->SetBounds(0, 0, width, 640);
  QTest::qWait(300);
  const QString stage = qEnvironmentVariable("OV_SHOT_STAGE");
  if (stage == u"select-all") {
    plan->ToolbarButtonClick(plan->SelectAllButton, false);
  } else if (stage == u"detail") {
    auto* detail = Make<TOVSupplyPlanForm>(QStringLiteral("DetailPlan"), Intf(view).get());
    detail->Show();
    // What the order's navigation does: the order's own context, class 48.
    plan->DrillDown(Identity(detail).get(), 48, QString());
    plan->RefreshContext();
    QTest::qWait(800);
  }
  QTest::qWait(300);
  const QString file = qEnvironmentVariableIsSet("OV_SHOT_FILE") ? qEnvironmentVariable("OV_SHOT_FILE")
                                                                  : QStringLiteral("supply_plan.png");
  EXPECT_TRUE(document->screen()->grabWindow(0, 0, 0, width + 20, 660).save(file, "PNG"));
}

}  // namespace
