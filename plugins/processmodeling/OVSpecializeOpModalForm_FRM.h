#pragma once
// The dialog asked before a specialized operation is made for an order step:
// the server's default code or a code the user types. An empty code on OK
// asks for the default one.

#include "controls/OVModalButtonBar_CMP.h"
#include "framework/OVModalForm_FRM.h"

class TEdit;
class TRadioButton;

class TOVSpecializeOpModalForm : public TOVModalForm {
  OV_CLASS(TOVSpecializeOpModalForm, TOVModalForm)
 public:
  static constexpr int DialogWidth = 236, DialogHeight = 156;

  explicit TOVSpecializeOpModalForm(const TOVContainedFormArgs& args);

  void FormMinInfo(TPoint& size) override;
  void FormMaxInfo(TPoint& size) override;
  void LoadClassContext() override;
  void SaveClassContext() override;

  // Shows the dialog; its modal result (1 OK, 2 Cancel). The code is written on OK only.
  int Execute(QString& code);
  // The choice applied: the edit enabled and focused for a typed code.
  void RadioButtonClick();
  void UpdateButtons();
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  TRadioButton* DefaultCOdeRadioButton = nullptr;
  TRadioButton* UserDefCodeRadioButton = nullptr;
  TEdit* CodeEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;

 private:
  QString* m_resultCode = nullptr;
};
