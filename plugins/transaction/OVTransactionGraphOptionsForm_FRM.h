#pragma once
// The transaction graph's options: the horizon, constrained or unconstrained
// dates for supplies and for demands, and the order colours (the core
// plug-in's colour page).

#include "framework/OVOptionsForm_FRM.h"

class TOVDateTimeEdit;
class TRadioButton;
class TTabSheet;

class TOVTransactionGraphOptionsCallBack : public TOVOptionsFormCallback {
  OV_CLASS(TOVTransactionGraphOptionsCallBack, TOVOptionsFormCallback)
 public:
  // 1 constrained (actualDate), 0 unconstrained (dueDate).
  int32_t SupplyMode = 1;
  int32_t DemandMode = 1;
  TDateTime HorizonStart = 0;
  TDateTime HorizonEnd = 0;
};

class TOVTransactionGraphOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVTransactionGraphOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void ControlChangeState();

  TTabSheet *HorizonTabSheet = nullptr, *GraphTabSheet = nullptr;
  TOVDateTimeEdit *StartDateTimeEdit = nullptr, *EndDateTimeEdit = nullptr;
  TRadioButton *SupplyConstraintRadioButton = nullptr, *SupplyUnconstraintRadioButton = nullptr,
               *DemandConstraintRadioButton = nullptr, *DemandUnconstraintRadioButton = nullptr;

 protected:
  void AfterConstruction() override;
};
