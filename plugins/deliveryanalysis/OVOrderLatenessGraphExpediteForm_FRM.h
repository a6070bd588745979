#pragma once
// The expedite dialog: the order to expedite and how much later other orders
// may become.

#include "framework/OVModalForm_FRM.h"

struct TOVOrderLatenessExpediteCallBack {
  int32_t Left = 0;
  int32_t Top = 0;
  QString OrderCode;
  int32_t AllowedDelay = 0;  // seconds
};

class TEdit;
class TOVDurationEdit;
class TOVModalButtonBar;

// Shows the order and edits the allowance; remembers where it was placed.
class TOVOrderLatenessExpediteForm : public TOVModalForm {
  OV_CLASS(TOVOrderLatenessExpediteForm, TOVModalForm)
 public:
  explicit TOVOrderLatenessExpediteForm(const TOVContainedFormArgs& args);

  void BeforeFormIsVisible() override;
  void SaveClassContext() override;
  // 0 OK, 1 Cancel.
  void ModalButtonBarModalButtonClick(int32_t button);

  TOVOrderLatenessExpediteCallBack* CallBack = nullptr;  // not owned
  TEdit* OrderCodeEdit = nullptr;
  TOVDurationEdit* AllowedDelayEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
};
