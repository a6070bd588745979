/*
 * Declares the applet form that follows a master's selection through Notified and reacts to
 * refreshes and read-only changes of the transaction. It keeps the ids of the policy and item in
 * PolicyId and ItemId, and its edit controls are paired with one data source per record set. The
 * static Required functions state what the form needs of its context and can be asked without an
 * instance.
 */
#pragma once
// The Inventory Plan applet: the inventory plan policy of its master's
// context with its dated minimum-quantity, safety-stock and demand-coverage
// parameters; the description and parameters are edited here, parameters
// added through the new parameter dialog and deleted. A demand coverage
// parameter publishes its bucket series.

#include "osframework/OVDataAppletForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TDataSource;
class TIniOut;
class TLabel;
class TOVDBButtonEdit;
class TOVDBDateTimeEdit;
class TOVDBDurationEdit;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVInventoryPlanDataModule;
class TOVTableSorter;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRzSplitter;
class TSpeedButton;
class TTabSheet;

class TOVInventoryPlanForm : public TOVDataAppletForm {
  OV_CLASS(TOVInventoryPlanForm, TOVDataAppletForm)
 public:
  explicit TOVInventoryPlanForm(const TOVContainedFormArgs& args);
  ~TOVInventoryPlanForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  // Services and fields add nothing to what the base form asks for, so a service this applet comes
  // to depend on has to be added to the list here.
  static void RequiredServices(TOVRequiredServicesList& list) { TOVDataAppletForm::RequiredServices(list); }
  static void RequiredFields(TOVRequiredFieldsList& list) { TOVDataAppletForm::RequiredFields(list); }
  static void RequiredKeys(TOVRequiredKeysList& list);
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionRefreshed() override;
  void TransactionReadOnlyChanged() override;
  // The inherited context and the column layout of the parameter grid.
  void SaveClassContext() override;
  void LoadClassContext() override;
  // Hands the base form the component that carries the persistent properties; the result is null
  // until IniOut has been assigned.
  TIniOut* HasPersistentProperties() override { return IniOut; }

  void UpdateButtons();
  void ShowPolicy();
  void ShowParameter(int32_t parameterID);
  void PublishContext();

  // ---- handlers
  void ParamDSDataChange();
  void AddButtonClick();
  void DeleteButtonClick();
  void BucketTypeButtonEditButtonClick();
  void NavigationMenuPopup();

  TOVInventoryPlanDataModule* DataModule = nullptr;
  // Holds a counted reference, so the mapper is released with the form unless it is reset earlier.
  ComPtr<IOVMapper> TypeStatusMapper;
  int32_t PolicyId;
  int32_t ItemId;
  int32_t HelpContext = 0;

  // The component pointers from here on start as null, so code that can run before the components
  // are made has to test them.
  TLabel* NoDataLabel = nullptr;
  TPanel* MainPanel = nullptr;
  TOVDBEdit* CodeDBEdit = nullptr;
  TOVDBEdit* DescriptionDBEdit = nullptr;
  TRzSplitter* ParamSplitter = nullptr;
  TSpeedButton* AddButton = nullptr;
  TSpeedButton* DeleteButton = nullptr;
  TOVDBNavigator* ParamNavigator = nullptr;
  TOVDBGrid* ParamGrid = nullptr;
  TOVTableSorter* ParamTableSorter = nullptr;
  TPanel* EffectiveDatePanel = nullptr;
  TOVDBEdit* TypeDBEdit = nullptr;
  TOVDBDateTimeEdit* EffectivityDateEdit = nullptr;
  TPageControl* ParamPageControl = nullptr;
  // The first three sheets have a matching data source further down; EmptyTabSheet has none.
  TTabSheet* MinQtyTabSheet = nullptr;
  TTabSheet* SafetyStockTabSheet = nullptr;
  TTabSheet* DemandCoverageTabSheet = nullptr;
  TTabSheet* EmptyTabSheet = nullptr;
  TOVDBEdit* MinQtyDBEdit = nullptr;
  TLabel* ItemSafetyStockLabel = nullptr;
  TOVDBEdit* ItemSafetyStockDBEdit = nullptr;
  TOVDBEdit* MultiplierDBEdit = nullptr;
  TOVDBDurationEdit* DurationEdit = nullptr;
  TOVDBButtonEdit* BucketTypeButtonEdit = nullptr;
  TOVDBLookupDialog* BucketTypeLookupDialog = nullptr;
  TPopupMenu* NavigationMenu = nullptr;
  TIniOut* IniOut = nullptr;
  TDataSource* PolicyDS = nullptr;
  TDataSource* ParamDS = nullptr;
  TDataSource* MinQtyDS = nullptr;
  TDataSource* SafetyStockDS = nullptr;
  TDataSource* DemandCoverageDS = nullptr;
  TDataSource* WarehouseItemDS = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  int32_t Map(int32_t classType);
  // The kind's table of a class type; none for another.
  TOVTable* KindTable(int32_t classType) const;
  // Starts as true, so a new form counts as loading until code clears the flag.
  bool m_loading = true;
  bool m_destroying = false;
};
