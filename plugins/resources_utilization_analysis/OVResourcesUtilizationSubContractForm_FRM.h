#pragma once
// The subcontract dialog of the Resource Plan applet: the step's order and
// step codes and the duration of the subcontracted operation; remembers where
// it was placed.

#include "framework/OVModalForm_FRM.h"

// What the applet and the dialog exchange.
struct TOVSubContractCallBack {
  int32_t Left = 10;
  int32_t Top = 10;
  QString SOCode;
  QString SOStepCode;
  int32_t Duration = 0;  // seconds
};

class TEdit;
class TOVDurationEdit;
class TOVModalButtonBar;

class TOVResourcesUtilizationSubContractForm : public TOVModalForm {
  OV_CLASS(TOVResourcesUtilizationSubContractForm, TOVModalForm)
 public:
  explicit TOVResourcesUtilizationSubContractForm(const TOVContainedFormArgs& args);

  void BeforeFormIsVisible() override;
  void SaveClassContext() override;
  // 0 OK, 1 Cancel.
  void ModalButtonBarModalButtonClick(int32_t button);

  // The window's left and top into the record.
  void KeepPosition();

  TOVSubContractCallBack* CallBack = nullptr;  // not owned
  TEdit *SOCodeEdit = nullptr, *SOStepCodeEdit = nullptr;
  TOVDurationEdit* DurationEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
};
