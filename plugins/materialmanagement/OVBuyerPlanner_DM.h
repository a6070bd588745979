#pragma once
// The data of the Buyers/Planners applet: the buyers/planners with the items
// each looks after (an N-N link of the server), and the item selected in the
// item selector with the buyers/planners it is linked to, kept as a list of
// ids so that "Selected Item Linked to" asks the server nothing per row.

#include <vector>

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVBuyerPlannerDataModule : public TOVDataModule {
  OV_CLASS(TOVBuyerPlannerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVBuyerPlannerDataModule() override;

  // Selection master, selection detail, master, detail, in this order.
  void OpenDataSets();
  void RefreshDataSets();
  // The same tables in the reverse order.
  void CloseDataSets();

  bool IsSelectedItemLinkedTo(int32_t recordID) const;
  // The ids of the selection detail's buyers/planners, first to last.
  void LoadSelectedItemLinks();
  // Links or unlinks the selected item and the current buyer/planner, committed at once.
  void LinkSelectedItem();
  void UnlinkSelectedItem();
  // The selected item's id, or the invalid id.
  int32_t SelectedItemID() const;
  // The current buyer/planner's id, or the invalid id.
  int32_t BuyerPlannerID() const;

  void MasterTable_CalcFields(TDataSet* dataSet);
  void DetailTable_CalcFields(TDataSet* dataSet);
  void MasterTable_calculated_isLinkedToChange(TField* field);
  void SelectionMasterDSDataChange();
  void Table_PostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);

  TOVTransaction* LinkTransaction = nullptr;
  TOVTable* SelectionMasterTable_ = nullptr;
  TDataSource* SelectionMasterDS = nullptr;
  TOVTable* SelectionDetailTable_ = nullptr;
  TOVTable* MasterTable_ = nullptr;
  TDataSource* MasterDS = nullptr;
  TOVTable* DetailTable_ = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;
  std::vector<int32_t> SelectedItemLinks;
  // How often the list was rebuilt (once per selected item, never per drawn row).
  int LinkListLoads = 0;

 protected:
  void Construct() override;

 private:
  // Runs the operation; an error is shown in an information box and ends it.
  void Guarded(const std::function<void()>& operation);
  void ChangeLink(bool link);
  bool m_settingLinked = false;
};
