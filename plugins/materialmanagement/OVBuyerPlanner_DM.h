#pragma once
// The data of the Buyers/Planners applet: the buyers/planners with the items
// each looks after (an N-N link of the server), and the item selected in the
// item selector with the buyers/planners it is linked to, kept as a list of
// ids so that "Selected Item Linked to" asks the server nothing per row.

#include "plugins/materialmanagement/OVItemGroupMembers_DM.h"

class TOVBuyerPlannerDataModule : public TOVItemGroupMembersDataModule {
  OV_CLASS(TOVBuyerPlannerDataModule, TOVItemGroupMembersDataModule)
 public:
  using TOVItemGroupMembersDataModule::TOVItemGroupMembersDataModule;

  bool IsSelectedItemLinkedTo(int32_t recordID) const;
  // The ids of the selection detail's buyers/planners, first to last.
  void LoadSelectedItemLinks();
  // Links or unlinks the selected item and the current buyer/planner, committed at once.
  void LinkSelectedItem();
  void UnlinkSelectedItem();
  // The current buyer/planner's id, or the invalid id.
  int32_t BuyerPlannerID() const { return GroupID(); }

  void MasterTable_CalcFields(TDataSet* dataSet);
  void MasterTable_calculated_isLinkedToChange(TField* field);
  void SelectionMasterDSDataChange();

  std::vector<int32_t> SelectedItemLinks;
  // How often the list was rebuilt (once per selected item, never per drawn row).
  int LinkListLoads = 0;

 protected:
  void Construct() override;

 private:
  void ChangeLink(bool link);
  bool m_settingLinked = false;
};
