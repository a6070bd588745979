#pragma once
// The base of every dialog: a compound form that floats, returns its own
// result code, closes on Escape when shown modally, offers "Stay On Top"
// when shown without being modal, and remembers its position and size per
// user. Keys reach the form before its controls (the platform's key preview).

#include "framework/OVCompoundForm_FRM.h"

class TMenuItem;
class TPopupMenu;

class OVFRAMEWORK20_EXPORT TOVModalForm : public TOVCompoundForm {
  Q_OBJECT
  OV_CLASS(TOVModalForm, TOVCompoundForm)
 public:
  explicit TOVModalForm(const TOVContainedFormArgs& args);
  ~TOVModalForm() override;

  // Stores the result, then closes the form through its own IOVContainedForm.
  void SetModalResult(uint16_t value);
  // Shows the form modally (without its popup menu); the result set by SetModalResult.
  int ShowModal();

  void CreateInnerObjects() override;
  void SetInitialEmbedding(bool& docked, bool& canFloat) override;
  void LoadClassContext() override;
  // Unless cancelled (2).
  void SaveClassContext() override;
  // The inherited handler; Escape in a modally shown form cancels it once
  // the handler has returned.
  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;
  void WndProc(TMessage& message) override;

  void PMStayOnTopClick(TObject* sender);
  void StayOnTopPopupMenuPopup(TObject* sender);

  TPopupMenu* StayOnTopPopupMenu;
  TMenuItem* PMStayOnTop;
  uint16_t ModalResultCode = 0;
  bool ShownModal = false;

 protected:
  void AfterConstruction() override;
  // A modal show takes the popup menu away.
  void DoShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Writes "Left", "Top", "Height" and "Width".
  void WriteBounds();
};

// Shows the form modally and frees it unless it freed itself; its result.
OVFRAMEWORK20_EXPORT int ShowModalAndFree(TOVModalForm* form);

// The COM face of a modal form.
class OVFRAMEWORK20_EXPORT TOVModalFormInnerObject : public TOVCompoundFormInnerObject {
  OV_CLASS(TOVModalFormInnerObject, TOVCompoundFormInnerObject)
 public:
  using TOVCompoundFormInnerObject::TOVCompoundFormInnerObject;
};
