#pragma once
// The supply plan editor of the master plan: a bucket's supply decreased,
// increased or moved to another bucket; and the dialog that asks whether a
// change the server warned about is kept.

#include <functional>

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanData_O.h"

class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TIniOut;
class TImage;
class TLabel;
class TOVUnitEdit;
class TRadioButton;

// One change of the supply plan, as the editor leaves it.
class TOVSupplyPlanEditorParam {
 public:
  TDateTime StartDate = 0, EndDate = 0;
  uint8_t GroupMode = 0;
  int BucketIndex = 0;
  double QuantityIncrement = 0;
  TDateTime DecreaseStart = 0, DecreaseEnd = 0, IncreaseStart = 0, IncreaseEnd = 0;
  double Quantity = 0;
  std::function<void(TOVSupplyPlanEditorParam&)> OnApply;
};

class TOVSupplyPlanEditorForm : public TOVModalForm {
  OV_CLASS(TOVSupplyPlanEditorForm, TOVModalForm)
 public:
  enum TModification { Decrease, Increase, Transfer };

  explicit TOVSupplyPlanEditorForm(const TOVContainedFormArgs& args);

  TIniOut* HasPersistentProperties() override { return IniOut; }
  void BeforeFormIsVisible() override;

  void ModificationTypeRadioGroupClick();
  void InitialBucketComboBoxChange();
  void ModalButtonBarModalButtonClick(TOVModalButton button);
  void FillBucketList();
  void UpdateQuantities();
  void WriteParam();
  void ApplyChange();
  int GetInitialRecordIndex() const;
  int GetTransferRecordIndex() const;
  TModification Modification() const;
  void SetModification(TModification type);

  TOVSupplyPlanEditorParam* Param = nullptr;
  TOVConstrainedMasterPlanData* PlanData = nullptr;

  TLabel* InitialBucketLabel = nullptr;
  TComboBox *InitialBucketComboBox = nullptr, *TransferBucketComboBox = nullptr;
  TGroupBox *ModificationTypeRadioGroup = nullptr, *TransferGroupBox = nullptr;
  TRadioButton* ModificationButtons[3] = {};
  TEdit *ActualQtyEdit = nullptr, *ResultQtyEdit = nullptr, *TransferActualQtyEdit = nullptr,
        *TransferResultQtyEdit = nullptr;
  TLabel *TransferBucketLabel = nullptr, *TransferActualQtyLabel = nullptr, *TransferResultQtyLabel = nullptr;
  TOVUnitEdit* ModifQtyUnitEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  // A bucket record's window: its start to the next record's start, the last to the end date + 1.
  void Window(int record, TDateTime& start, TDateTime& end) const;
  bool m_updating = false;
};

// "Requested change cannot be made.": apply anyway (5), cancel (3) or view the warnings.
class TOVSupplyPlanErrorDialog : public TOVModalForm {
  OV_CLASS(TOVSupplyPlanErrorDialog, TOVModalForm)
 public:
  TOVSupplyPlanErrorDialog(const TOVContainedFormArgs& args, bool hideIgnore);

  TIniOut* HasPersistentProperties() override { return IniOut; }
  void BeforeFormIsVisible() override;
  void ViewButtonClick();

  TImage* WarningImage = nullptr;
  TLabel* MessageLabel = nullptr;
  TButton *IgnoreButton = nullptr, *AbortButton = nullptr, *ViewButton = nullptr;
  TIniOut* IniOut = nullptr;

 private:
  ComPtr<IOVContainerForm> m_container;
};
