#pragma once
// The signal creation wizard: the user picks a signal type in a category,
// then its object, limits, horizon and bucket size (or its engine, or its
// item), then its priority, evaluation interval and comment. The signal is
// built in the holder the Signals applet passes in the verb's infos; the
// result is 1 on finishing, 2 on Cancel.

#include <functional>
#include <memory>

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "plugins/signaladministration/OVSignalReference.h"
#include "plugins/signaladministration/OVSignals.h"
#include "services/mapper/OVMapperService_TLB.h"

class TComboBox;
class TGroupBox;
class TLabel;
class TListBox;
class TOVButtonEdit;
class TIniOut;
class TOVDBLookupDialog;
class TOVDurationEdit;
class TOVUnitEdit;
class TEdit;
class TPageControl;
class TPanel;
class TRadioButton;
class TTabSheet;
class TOVTable;

// The wizard's buttons: Previous, Next and a third captioned Cancel.
inline constexpr TOVModalButton WizardPreviousButton = ovmbBack, WizardNextButton = ovmbNext,
                                WizardCancelButton = ovmbFinish;

class TOVSignalCreationDataModule : public TOVDataModule {
  OV_CLASS(TOVSignalCreationDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
};

// The base: the pages, the buttons and the common settings.
class TOVSignalCreationForm : public TOVDataModalForm {
  OV_CLASS(TOVSignalCreationForm, TOVDataModalForm)
 public:
  explicit TOVSignalCreationForm(const TOVContainedFormArgs& args);

  // The signal held; nullptr without a holder.
  TOVSADSignal* GetSignal() const;
  virtual void SetSignal(std::unique_ptr<TOVSADSignal> signal);
  virtual bool CanGoNext() = 0;
  virtual bool CanGoBack() = 0;
  // Priority "Medium" and an interval of four hours for a new signal.
  virtual void SetupForType(uint8_t type);
  virtual void NextPage() = 0;
  virtual void PreviousPage() = 0;
  virtual void AdjustHeight();
  virtual void SetSignalReference(const OleVariant& infos);
  void UpdateWizardButtons();

  TDataModuleClass GetDataModuleClass() override;
  // "CreationWizardLeft" and "CreationWizardTop"; -1: centred on the screen.
  void LoadClassContext() override;
  void SaveClassContext() override;

  ComPtr<IOVSignalReference> SignalReference;

  // ---- the form's components
  TOVModalButtonBar* ModalButtonBar = nullptr;
  TPageControl* CreatorPageControl = nullptr;
  TTabSheet* SignalCommonTabSheet = nullptr;
  TComboBox* PriorityComboBox = nullptr;
  TOVDurationEdit* IntervalDurationEdit = nullptr;
  TEdit* CommentEdit = nullptr;

 protected:
  void AfterConstruction() override;
  TTabSheet* AddPage(const char* name);
};

// The object fields of the parameter page.
enum TOVSignalObjectField : uint8_t {
  sofNone, sofCustomerOrder, sofCustomer, sofItem, sofPurchaseOrder, sofManufacturingOrder, sofDistributionOrder,
  sofSite, sofResource, sofStorage, sofTransport, sofMiscItem
};

class TOVStdSignalCreationDataModule : public TOVSignalCreationDataModule {
  OV_CLASS(TOVStdSignalCreationDataModule, TOVSignalCreationDataModule)
 public:
  using TOVSignalCreationDataModule::TOVSignalCreationDataModule;
  bool IsA(int32_t id, int32_t classType);
  // A warehouse item's unit of measure, or an item's first warehouse item's.
  QString ObjectUnit(int32_t id);

  TOVTable *CustomerOrderTable = nullptr, *CustomerTable = nullptr, *ItemTable = nullptr,
           *WarehouseItemTable = nullptr, *SupplyOrderTable = nullptr, *DetailWarehouseItemTable = nullptr,
           *MOTable = nullptr, *DOTable = nullptr, *POTable = nullptr;
  TDataSource* ItemDataSource = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;

 protected:
  void Construct() override;
};

class TOVStdSignalCreationForm : public TOVSignalCreationForm {
  OV_CLASS(TOVStdSignalCreationForm, TOVSignalCreationForm)
 public:
  static constexpr double MinValueLimit = -2147483648.0, MaxValueLimit = 2147483647.0;

  explicit TOVStdSignalCreationForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  TDataModuleClass GetDataModuleClass() override;
  TOVStdSignalCreationDataModule* GetDataModule() const;

  bool CanGoNext() override;
  bool CanGoBack() override;
  void SetupForType(uint8_t type) override;
  void NextPage() override;
  void PreviousPage() override;
  void AdjustHeight() override;
  void BeforeFormIsVisible() override;
  // The selector views last used, per picker kind.
  void LoadClassContext() override;
  void SaveClassContext() override;

  void SelectCategory(int index);
  void SignalsListBoxClick();
  // The units of the limits, also the signal's UnitText.
  void UpdateUnits();
  // Runs the field's lookup or picker; false when it was cancelled.
  bool PickFieldObject(TOVSignalObjectField field);
  TOVButtonEdit* FieldEdit(TOVSignalObjectField field) const;

  // How a field's object is picked, replaceable (the tests answer it): the
  // chosen record id and its text; false when cancelled.
  std::function<bool(TOVSignalObjectField field, int32_t& id, QString& text)> PickObject;

  // ---- state
  int ValuePrecision = 2;
  int32_t LastItemPickerView = 0, LastResourcePickerView = 0, LastSitePickerView = 0;
  uint8_t ShownType = 0;  // the type the parameter page is laid out for

  // ---- the form's components
  TTabSheet *SignalCategoryTabSheet = nullptr, *SignalParametersTabSheet = nullptr, *EngineTabSheet = nullptr,
            *DBItemSheet = nullptr;
  TComboBox* SignalCategoryComboBox = nullptr;
  TPanel* SignalListPanel = nullptr;
  TListBox* SignalsListBox = nullptr;
  TPanel *IDPanel = nullptr, *ID2Panel = nullptr, *ParameterPanel = nullptr, *HorizonPanel = nullptr,
         *BottomPanel = nullptr;
  TOVButtonEdit *CustomerOrderButtonEdit = nullptr, *CustomerPrimaryButtonEdit = nullptr, *ItemButtonEdit = nullptr,
                *POButtonEdit = nullptr, *MOButtonEdit = nullptr, *DOButtonEdit = nullptr, *SiteButtonEdit = nullptr,
                *ResourceButtonEdit = nullptr, *StorageButtonEdit = nullptr, *TransportButtonEdit = nullptr,
                *MiscItemButtonEdit = nullptr;
  TLabel* IDLabel = nullptr;
  TComboBox* BucketTypeComboBox = nullptr;
  TGroupBox *MinGroupBox = nullptr, *MaxGroupBox = nullptr;
  TRadioButton *MinNoneRadioButton = nullptr, *MinThresholdRadioButton = nullptr, *MinSpecificRadioButton = nullptr,
               *MaxNoneRadioButton = nullptr, *MaxThresholdRadioButton = nullptr, *MaxSpecificRadioButton = nullptr;
  TOVUnitEdit *MinUnitEdit = nullptr, *MaxUnitEdit = nullptr;
  TOVDurationEdit* HorizonLengthDurationEdit = nullptr;
  TRadioButton *PlanningEngineRadioButton = nullptr, *MrpDrpRadioButton = nullptr;
  std::unique_ptr<TOVDBLookupDialog> CustomerOrderLookupDialog, CustomerLookupDialog, MOLookupDialog,
      DOLookupDialog, POLookupDialog;
  // The lookups' positions and sizes, per user.
  TIniOut* CreationIniOut = nullptr;
  TIniOut* HasPersistentProperties() override { return CreationIniOut; }

 protected:
  void AfterConstruction() override;
  QString Message(int32_t id);
  TOVParamSignal* ParamSignal() const;
  // An aggregate object of an inventory quantity signal takes no specific limit.
  void ApplyAggregateRule();
  // The limit, horizon and engine handlers leave the signal alone while set.
  bool m_settingUp = false;

 private:
  void LimitClicked(bool minimum, uint8_t kind);
  void LimitValueChanged(bool minimum);
  void LayOutGroup(TGroupBox* group, bool threshold);
  bool DefaultPick(TOVSignalObjectField field, int32_t& id, QString& text);
};

class TOVSignalEditionDataModule : public TOVStdSignalCreationDataModule {
  OV_CLASS(TOVSignalEditionDataModule, TOVStdSignalCreationDataModule)
 public:
  using TOVStdSignalCreationDataModule::TOVStdSignalCreationDataModule;
};

// The Signal Editor verb's dialog: the creation wizard started on the signal
// the holder gives, its type fixed; the category page is never shown.
class TOVSignalEditionForm : public TOVStdSignalCreationForm {
  OV_CLASS(TOVSignalEditionForm, TOVStdSignalCreationForm)
 public:
  using TOVStdSignalCreationForm::TOVStdSignalCreationForm;

  TDataModuleClass GetDataModuleClass() override;
  void SetSignalReference(const OleVariant& infos) override;
  bool CanGoBack() override;
  void PreviousPage() override;
  // No category is preselected.
  void BeforeFormIsVisible() override;
  // The signal's own page with the signal's values.
  void ShowSignalPage();

 protected:
  void AfterConstruction() override;

 private:
  // The engine, item or parameter page of the signal's type.
  TTabSheet* SignalPage() const;
  void LoadSignal();
  void ShowSignalFields();
};
