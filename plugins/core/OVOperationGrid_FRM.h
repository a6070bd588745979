#pragma once
// The operations grid: a detail applet that lists and edits the standard
// operations of the process step its drill-down master selects. It follows
// the master only after a drill-down with the process-step class and
// publishes the step, its sourcing process and the current operation.

#include "osframework/OVDataAppletForm_FRM.h"

class TDataSource;
class TOVDBGrid;
class TOVDBNavigator;
class TOVOperationGridDataModule;
class TOVTableSorter;
class TPanel;
class TPopupMenu;
struct IOVMapper;
struct IOVPreferencesService;

class TOVOperationGridForm : public TOVDataAppletForm {
  OV_CLASS(TOVOperationGridForm, TOVDataAppletForm)
 public:
  explicit TOVOperationGridForm(const TOVContainedFormArgs& args);
  ~TOVOperationGridForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);

  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionReadOnlyChanged() override;
  void SetReadOnlyApplet(bool value) override;
  void UserPreferencesChange() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  // The grid's read-only state, options and the navigator's visibility.
  void UpdateReadOnlyState();
  // The master context: the step's process and id, the current operation.
  void RefreshContext();
  // The date cells' dialog; the other cells have no button.
  void OperationDBGridEditButtonClick();

  TPanel* TitlePanel = nullptr;
  TOVDBNavigator* OperationDBNav = nullptr;
  TOVDBGrid* OperationDBGrid = nullptr;
  TPopupMenu* OperationPopupMenu = nullptr;
  TOVTableSorter* OperationGridTableSorter = nullptr;
  TDataSource* OperationDataSource = nullptr;
  TOVOperationGridDataModule* DataModule = nullptr;

  ComPtr<IOVMasterData> DrillDownMaster;
  int32_t DrillDownClassType = 0;
  ComPtr<IOVPreferencesService> PreferencesService;
  ComPtr<IOVMapper> TypeStatusMapper;

 protected:
  void AfterConstruction() override;

 private:
  void OperationDataSourceStateChange();
  void OperationPopupMenuPopup();
  int32_t ReverseMapClass(int32_t classID);
  int32_t MapClass(int32_t classType);
  bool m_destroying = false;
};
