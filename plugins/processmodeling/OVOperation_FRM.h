#pragma once
// The Operations applet: one operation of a process step, standard or
// specialized for a manufacturing-order step, with its potential resources.
// A standard operation reached from an order step can be specialized for
// that step, a specialized one reverted to its standard operation, both by
// business rules of the object server.

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/processmodeling/OVOperation_DM.h"

class TButton;
class TLabel;
class TMenuItem;
class TOVColumnChooserDialog;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVShrinkPanel;
class TPanel;
class TPopupMenu;

class TOVOperationForm : public TOVDataAppletForm {
  OV_CLASS(TOVOperationForm, TOVDataAppletForm)
 public:
  explicit TOVOperationForm(const TOVContainedFormArgs& args);
  ~TOVOperationForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionRefreshed() override;
  void TransactionIsCommiting(bool& allow) override;
  void TransactionIsRollingBack(bool& allow) override;
  void TransactionRollbackCompleted() override;
  void TransactionReadOnlyChanged() override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  void LoadOperation(int32_t id);
  void SetControlsVisibility(bool specialized);
  void SetToolbarButtons();
  void ApplyReadOnly();
  void RefreshContext();
  void SpecializeOperation();
  void SpecializeCompleted(int32_t errorCode);
  void RevertOperation();
  void RevertCompleted(int32_t errorCode);
  // Steps 1-3 of the resource choice: the look-up filtered by the site and the step type's class.
  void PrepareResourceLookup();
  void PotRscDBGridEditButtonClick();
  void RemoveResourceMenuItemClick();
  void MenuPopup();
  void ResourcePopupMenuPopup();
  void ResourceDataSourceDataChange();
  void PotRscToolButtonClick(bool insert);
  // The shown operation's record id; invalid when none is shown.
  int32_t ShownOperationID() const;

  TOperationDataModule* DataModule = nullptr;
  int32_t SpecializeButton = -1, RevertButton = -1, ColumnSelectorButton = -1;
  int32_t StepId = COVAPIInvalidRecordID;
  ComPtr<IOVMasterData> DrillDownMaster;
  int32_t HelpContext = 0;

  TLabel* NoDisplayLabel = nullptr;
  TOVShrinkPanel* CurrOpShrinkPanel = nullptr;
  TLabel *CodeLabel = nullptr, *SequenceNumberLabel = nullptr, *ProcessStepLabel = nullptr, *BasedOnLabel = nullptr;
  TOVDBEdit *UniqueCodeEdit = nullptr, *SequenceNumberEdit = nullptr, *ProcessStepEdit = nullptr,
            *StandardOperationEdit = nullptr, *DescriptionEdit = nullptr, *MultiplierEdit = nullptr,
            *YieldEdit = nullptr, *RejectConstantEdit = nullptr, *TransferLotEdit = nullptr, *QualifierEdit = nullptr;
  TOVDBDurationEdit* TransferTimeEdit = nullptr;
  TPanel* PotentialRscPanel = nullptr;
  TButton *InsertToolButton = nullptr, *DeleteToolButton = nullptr;
  TOVDBNavigator* PotRscNavigator = nullptr;
  TOVDBGrid* PotRscDBGrid = nullptr;
  TPopupMenu *OperationPopupMenu = nullptr, *ResourcePopupMenu = nullptr;
  TMenuItem* RemoveResourceMenuItem = nullptr;
  TOVColumnChooserDialog* PotRscColumnChooser = nullptr;
  TOVDBLookupDialog *RscLookupDialog = nullptr, *SiteLookupDialog = nullptr;
  TDataSource* ResourceDataSource = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString Text(int32_t id);
  // Commits the rules' transaction; a refused one is rolled back.
  bool CommitServiceTransaction();
  void StartService(TOVDBService& service, std::function<void(int32_t code)> done);
  void ShowPanels(bool shown);
  // The quantity column, in the grid and in the column selector's layout.
  void SetQuantityVisible(bool visible);
  // The operation table shown, open.
  TOVTable* OpenShown() const;
};
