// Shows the Item Groups applet over the small demo with its Buyer/Planner
// page after an item was dragged onto a buyer/planner, and saves the picture
// into the folder OV_SHOT_DIR names (the working folder by default) as
// item_groups_buyer_planner.png, then its Planning Item Group page with the
// first group's items as item_groups_planning.png and the group's parameter
// overrides as item_groups_overrides.png. Runs offscreen or under xvfb-run.

#include <gtest/gtest.h>

#include "controls/OVTreeView_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "plugins/materialmanagement/OVBuyerPlanner_FRM.h"
#include "plugins/materialmanagement/OVItemGrouping_FRM.h"
#include "plugins/materialmanagement/OVPlanningWIGs_FRM.h"
#include "pickers/OVParamOverrideDialog_CMP.h"
#include "tests/plugins/ItemDetailFixture.h"

namespace {

class ItemGroupsShot : public ItemDetailFixture {
 protected:
  static QString Dir() {
    return qEnvironmentVariableIsSet("OV_SHOT_DIR") ? qEnvironmentVariable("OV_SHOT_DIR") : QStringLiteral(".");
  }
};

TEST_F(ItemGroupsShot, BuyerPlannerPageAfterADrop) {
  document->SetBounds(0, 0, 1000, 640);
  Browser()->Available = QStringList{BuyerPlannerVerbGUID, PlanningItemGroupsVerbGUID};
  auto* groups = dynamic_cast<TOVItemGroupingForm*>(Execute(ItemGroupsVerbGUID));
  ASSERT_TRUE(groups);
  groups->Show();
  QTest::qWait(100);
  TOVBuyerPlannerForm* buyers = nullptr;
  for (QObject* child : groups->BuyerPlannerHostPanel->children())
    if (auto* form = dynamic_cast<TOVBuyerPlannerForm*>(child)) buyers = form;
  ASSERT_TRUE(buyers);
  const int32_t item = FindItem("BOWarehouseSKUItem", {"code"});
  ComPtr<IOVMasterData> selection = Master({{QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)}});
  buyers->Notified(selection.get(), true);
  buyers->DataModule->MasterTable_->First();
  buyers->DataModule->MasterTable_->Next();
  TOVDragObject drag(selection.get(), nullptr, buyers->MasterGrid);
  ASSERT_TRUE(buyers->GridDragOver(buyers->MasterGrid, &drag, dsDragEnter));
  buyers->GridDragDrop(buyers->MasterGrid, &drag);
  buyers->DataModule->DetailTable_->FindRecordID(item);
  QTest::qWait(150);
  EXPECT_TRUE(groups->grab().save(Dir() + QStringLiteral("/item_groups_buyer_planner.png"), "PNG"));
  groups->ItemGroupingPageControl->SetActivePage(groups->PlanningWIGsTabSheet);
  groups->ItemGroupingPageControlChange();
  TOVPlanningWIGsForm* planning = nullptr;
  for (QObject* child : groups->PlanningWIGsHostPanel->children())
    if (auto* form = dynamic_cast<TOVPlanningWIGsForm*>(child)) planning = form;
  ASSERT_TRUE(planning);
  planning->DataModule->MasterTable_->First();
  QTest::qWait(100);
  EXPECT_TRUE(groups->grab().save(Dir() + QStringLiteral("/item_groups_planning.png"), "PNG"));
  TOVParamOverrideDialog* overrides = planning->ParamOverrideDialog;
  overrides->RefreshDialog();
  overrides->Form()->show();
  QTest::qWait(100);
  EXPECT_TRUE(overrides->Form()->grab().save(Dir() + QStringLiteral("/item_groups_overrides.png"), "PNG"));
  overrides->Form()->hide();
}

}  // namespace
