#pragma once
// The data shared by the applets that put warehouse items into item groups
// (buyers/planners, planning item groups): the groups with the items of the
// current one, and the item selected in the item selector, whose changes are
// committed at once in a transaction of their own.

#include <functional>
#include <vector>

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVItemGroupMembersDataModule : public TOVDataModule {
  OV_CLASS(TOVItemGroupMembersDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVItemGroupMembersDataModule() override;

  // Opens the tables in the order of OpenOrder.
  void OpenDataSets();
  void RefreshDataSets();
  // Detail, master, selection detail, selection master.
  void CloseDataSets();

  // The selected item's id, or the invalid id.
  int32_t SelectedItemID() const;
  // The current group's id (none while one is inserted), or the invalid id.
  int32_t GroupID() const;
  // Whether the current group's items hold the item (moves the detail to it).
  bool DetailHolds(int32_t item);

  // Runs the operation; an error is shown in an information box and ends it. False then.
  bool Guarded(const std::function<void()>& operation);
  // Puts the selection master in edit state, runs the change and posts it,
  // committed at once; a failure cancels the pending changes and is passed on.
  void ChangeSelectedItem(const std::function<void()>& change);

  void DetailTable_CalcFields(TDataSet* dataSet);
  void Table_PostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);

  TOVTransaction* LinkTransaction = nullptr;
  TOVTable* SelectionMasterTable_ = nullptr;
  TDataSource* SelectionMasterDS = nullptr;
  TOVTable* SelectionDetailTable_ = nullptr;
  TOVTable* MasterTable_ = nullptr;
  TDataSource* MasterDS = nullptr;
  TOVTable* DetailTable_ = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;

 protected:
  // The tables' classes and the fields both kinds share; subclasses add theirs after it.
  void Construct() override;
  // Adds the field; read-only when asked.
  static TField* AddField(TOVTable& table, const char* name, bool readOnly = false);
  template <class F>
  F* AddCalculated(TOVTable& table, const char* name) {
    auto* field = MakeComponent<F>(*this, table.Name() + QString::fromLatin1(name));
    field->SetFieldName(QString::fromLatin1(name));
    field->SetFieldKind(fkCalculated);
    field->SetDataSet(&table);
    return field;
  }

  std::vector<TOVTable*> OpenOrder;
};
