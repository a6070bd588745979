#pragma once
// The question the Storage and Transportation Utilization applet asks when
// its resource type changes while objects are listed: remove all of them or
// only the conflicting ones, and whether to ask again.

#include "framework/OVModalForm_FRM.h"

class TButton;
class TCheckBox;
class TImage;
class TLabel;
class TOVCapacityUtilizationOptions;
class TOVRadioGroup;

class TOVCapacityUtilizationClearModalForm : public TOVModalForm {
  OV_CLASS(TOVCapacityUtilizationClearModalForm, TOVModalForm)
 public:
  explicit TOVCapacityUtilizationClearModalForm(const TOVContainedFormArgs& args);

  void BeforeFormIsVisible() override;
  void OkButtonClick();
  void CancelButtonClick();

  TOVCapacityUtilizationOptions* Options = nullptr;  // the applet's
  TImage* IconImage = nullptr;
  TLabel* MessageLabel = nullptr;
  TOVRadioGroup* ChoiceRadioGroup = nullptr;
  TCheckBox* DontAskCheckBox = nullptr;
  TButton *OkButton = nullptr, *CancelButton = nullptr;
};
