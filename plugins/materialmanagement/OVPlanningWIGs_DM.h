#pragma once
// The data of the Planning Item Groups applet: the planning item groups with
// their policy and the planning parameters they override, the items of the
// current group, and the item selected in the item selector, whose group
// pointer is changed and committed at once.

#include "plugins/materialmanagement/OVItemGroupMembers_DM.h"

class TOVEnumLookupDataSet;

class TOVPlanningWIGsDataModule : public TOVItemGroupMembersDataModule {
  OV_CLASS(TOVPlanningWIGsDataModule, TOVItemGroupMembersDataModule)
 public:
  using TOVItemGroupMembersDataModule::TOVItemGroupMembersDataModule;

  // The overridable parameters, in the order of the override dialog.
  static const std::vector<const char*>& OverrideFields();

  TOVEnumLookupDataSet* SourcingSelectionMethod = nullptr;
  TOVEnumLookupDataSet* RcmAllocType = nullptr;
  TOVEnumLookupDataSet* SafetyStockUse = nullptr;
  TDataSource* SourcingSelectionMethodDS = nullptr;
  TDataSource* RcmAllocTypeDS = nullptr;
  TDataSource* SafetyStockUseDS = nullptr;

 protected:
  void Construct() override;

 private:
  // A value written into a parameter is the group's own: its level becomes the group's class.
  void OverrideFieldChange(TField* field);
};
