#pragma once
// The Planning Item Groups applet: the planning item groups above with their
// inventory plan policy, the items of the current group below, the item
// selector on the left. A dropped item moves into the group (an item belongs
// to one group at most), the remove button takes items out, each committed
// at once; a toolbar button opens the group's parameter overrides.

#include "plugins/materialmanagement/OVItemGroupMembers_FRM.h"
#include "plugins/materialmanagement/OVPlanningWIGs_DM.h"

class TCustomImageList;
class TOVParamOverrideDialog;

class TOVPlanningWIGsForm : public TOVItemGroupMembersForm {
  OV_CLASS(TOVPlanningWIGsForm, TOVItemGroupMembersForm)
 public:
  explicit TOVPlanningWIGsForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TransactionReadOnlyChanged() override;
  void UserPreferencesChange() override;
  // The page token: the button follows every page change, the context this page's showing.
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;

  // The item joins the current group (leaving another); committed at once.
  void AffectWarehouseItem(int32_t item);
  // The item leaves the current group when it is one of its items.
  void RemoveWarehouseItem(int32_t item);
  void UpdateParamOverrideButton();

  void MasterGridEditButtonClick();
  void MasterGridCanEditAcceptKey(QChar key, bool& accept);
  void ParamOverrideDialogGetImageIndex(TField* field, int& imageIndex);

  TOVPlanningWIGsDataModule* DataModule = nullptr;
  TOVParamOverrideDialog* ParamOverrideDialog = nullptr;
  TCustomImageList* ParamOverrideImageList = nullptr;
  TPopupMenu* MasterGridPopupMenu = nullptr;
  int32_t SiteImage = -1, ItemGroupImage = -1, ItemImage = -1, SiteGroupImage = -1;
  int32_t ParamOverrideButton = -1;

 protected:
  TOVItemGroupMembersDataModule* CreateDataModule() override;
  void ConstructionDone() override;
  bool TakesNotifications() const override;
  void FollowSelectedItem(int32_t item) override;
  void PublishGroup(IOVMasterData* own) override;
  void AddDroppedItem(int32_t item, int32_t group) override;
  void RemoveItem(int32_t item) override { RemoveWarehouseItem(item); }
  void MasterSourceChanged() override { UpdateParamOverrideButton(); }
  void PageShown() override;

 private:
  // Sets the selected item's group (none: the invalid id) when the test on the
  // current group's items passes; refreshes the groups and their items.
  void MoveSelectedItem(int32_t item, bool memberWanted, bool toGroup);
};
