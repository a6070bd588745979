#pragma once
// The Inventory Profile by Item applet's options and its options dialog: the
// core plug-in's horizon and colour pages and its own pages of the three
// views' data types and series, the constraint type, the inventory taken and
// the automatic horizon. Any click marks the dialog dirty; the dialog keeps
// its position per user.

#include "framework/OVOptionsForm_FRM.h"

class TCheckBox;
class TIniOut;
class TRadioButton;
class TTabSheet;

// The options the applet and its dialog exchange; Accepted is the flag OK
// and Apply set and the applet clears when it applies them.
class TOVInventoryProfileOptions : public TOVOptionsFormCallback {
  OV_CLASS(TOVInventoryProfileOptions, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;

  uint8_t MultiDataType = 0;  // 0 quantity, 1 value, 2 demand coverage
  bool ShowTotal = false;
  uint8_t SingleDataType = 0;  // 0 quantity, 1 value
  bool ShowDemandCoverage = false;
  bool ShowMaxLevel = false;
  bool ShowSafetyStock = false;
  bool ShowATP = false;
  bool ShowConstraintTimeFence = false;
  bool ShowConfirmingTimeFence = false;
  bool ShowFirmingTimeFence = false;
  uint8_t FlowDataType = 0;  // 0 quantity, 1 value
  bool AutomaticHorizon = false;
  uint8_t ConstraintType = 0;  // 0 fully constrained, 1 fully unconstrained, 2 partly constrained
  bool IncludeWip = false;
  bool IncludeInTransit = false;
  bool ValueDenied = false;  // money values may not be shown
};

class TOVInventoryProfileOptionForm : public TOVOptionsForm {
  OV_CLASS(TOVInventoryProfileOptionForm, TOVOptionsForm)
 public:
  explicit TOVInventoryProfileOptionForm(const TOVContainedFormArgs& args);

  // The horizon and colour pages go on their own tabs.
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void HasInnerOptionsForms(QStringList& list) override;
  // The tab shown last; "View" when none was kept.
  void LoadClassContext() override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void Change(TObject* sender);

  TOVInventoryProfileOptions* Options() const { return dynamic_cast<TOVInventoryProfileOptions*>(Callback); }

  TTabSheet *HorizonTabSheet = nullptr, *ViewTabSheet = nullptr, *OthersTabSheet = nullptr;
  TTabSheet* ColorsTabSheet = nullptr;
  // View
  TRadioButton *MultiInventoryQtyRadio = nullptr, *MultiInventoryValueRadio = nullptr, *DemandCoverageRadio = nullptr;
  TCheckBox* ShowTotalInvCheckBox = nullptr;
  TRadioButton *SingleInventoryQtyRadio = nullptr, *SingleInventoryValueRadio = nullptr;
  TCheckBox *SafetyStockCheckBox = nullptr, *MaxLevelCheckBox = nullptr, *ShowDemandCoverageCheckBox = nullptr;
  TCheckBox *ATPCheckBox = nullptr, *ShowTimeFenceCheckBox = nullptr, *ConfirmingTimeFenceCheckBox = nullptr;
  TCheckBox* FirmingTimeFenceCheckBox = nullptr;
  TRadioButton *InvFlowInventoryQtyRadio = nullptr, *InvFlowInventoryValueRadio = nullptr;
  // Others
  TRadioButton *FullyConstrainedRadioButton = nullptr, *PartlyConstrainedRadioButton = nullptr;
  TRadioButton* FullyUnconstrainedRadioButton = nullptr;
  TCheckBox *WipCheckBox = nullptr, *InTransitCheckBox = nullptr, *AutomaticHorizonCheckBox = nullptr;
  TIniOut* IniOut = nullptr;
};
