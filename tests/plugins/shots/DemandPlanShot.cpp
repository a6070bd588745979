// Shows the Demand Plan over the small demo database and saves pictures of
// it into the folder OV_SHOT_DIR names (the working folder by default):
// demand_plan.png with the Forecasts page and the date filters,
// demand_plan_items.png with the item filters and the Customer Order Lines
// page, demand_plan_item_lookup.png with the item filter's lookup dialog.
// Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "tests/plugins/DemandPlanFixture.h"

namespace {

class DemandPlanShot : public DemandPlanTest {};

TEST_F(DemandPlanShot, TheForecastsAndTheFilters) {
  document->SetBounds(0, 0, 1000, 680);
  TOVDemandPlanForm* plan = OpenPlan();
  ASSERT_TRUE(plan);
  plan->SubFilterPgCntrl->SetActivePageIndex(2);
  Settle();
  const QString dir = qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  EXPECT_TRUE(document->grab().save(dir + QStringLiteral("/demand_plan.png"), "PNG"));
  plan->SubFilterPgCntrl->SetActivePageIndex(0);
  plan->AppletPageControl->SetActivePageIndex(1);
  plan->AppletPageControlChange();
  Settle();
  EXPECT_TRUE(document->grab().save(dir + QStringLiteral("/demand_plan_items.png"), "PNG"));
  bool saved = false;
  {
    TModalDialogHookScope lookup([&](const TModalDialog& dialog) {
      if (!dialog.Window) return int(mrCancel);
      dialog.Window->resize(420, 360);
      QTest::qWait(200);
      saved = dialog.Window->grab().save(dir + QStringLiteral("/demand_plan_item_lookup.png"), "PNG");
      return int(mrCancel);
    });
    plan->FilterBtnEdtButtonClick(plan->ItemBtnEdt);
  }
  EXPECT_TRUE(saved);
}

}  // namespace
