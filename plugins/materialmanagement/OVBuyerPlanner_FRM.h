#pragma once
// The Buyers/Planners applet: the buyers/planners above, the items the
// current one looks after below, and the item selector on the left. Items
// dragged onto a buyer/planner are linked to it, "Selected Item Linked to"
// links or unlinks the selected item, and the remove button unlinks items;
// each link is committed at once.

#include "plugins/materialmanagement/OVBuyerPlanner_DM.h"
#include "plugins/materialmanagement/OVItemGroupMembers_FRM.h"

class TOVBuyerPlannerForm : public TOVItemGroupMembersForm {
  OV_CLASS(TOVBuyerPlannerForm, TOVItemGroupMembersForm)
 public:
  explicit TOVBuyerPlannerForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  // Also shows "Selected Item Linked to" only for fewer than two items.
  void SetSelectedItemCount(int count) override;
  void DSStateChange();

  TOVBuyerPlannerDataModule* DataModule = nullptr;

 protected:
  TOVItemGroupMembersDataModule* CreateDataModule() override;
  void FollowSelectedItem(int32_t item) override;
  void PublishGroup(IOVMasterData* own) override;
  void AddDroppedItem(int32_t item, int32_t group) override;
  void RemoveItem(int32_t item) override;
};
