/*
 * Runs a small modal dialog that shows one order code read-only and lets the user edit a duration.
 * Values travel through a struct the caller owns and hands over in CallBack after construction and
 * before the dialog is shown. BeforeFormIsVisible copies the struct into the controls, OK writes
 * the duration back, and SaveClassContext writes the window position back. Without a struct the
 * dialog still opens but loads and stores nothing.
 */
#include "plugins/deliveryanalysis/OVOrderLatenessGraphExpediteForm_FRM.h"

#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration expediteResource(TOVOrderLatenessExpediteForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(317, 147);
});

}  // namespace

TOVOrderLatenessExpediteForm::TOVOrderLatenessExpediteForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto label = [this](const char* name, const char* caption, int top) {
    auto* made = new TLabel(this, this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    made->SetBounds(8, top, 300, 16);
  };
  label("OrderCodeLabel", "Order Code:", 8);
  OrderCodeEdit = new TEdit(this, this);
  OrderCodeEdit->SetName(QStringLiteral("OrderCodeEdit"));
  OrderCodeEdit->SetBounds(8, 26, 300, 21);
  OrderCodeEdit->SetReadOnly(true);
  OrderCodeEdit->SetColor(clWindow);
  label("AllowedDelayLabel", "Max delay increase for other orders:", 54);
  AllowedDelayEdit = new TOVDurationEdit(this, this);
  AllowedDelayEdit->SetName(QStringLiteral("AllowedDelayEdit"));
  AllowedDelayEdit->SetBounds(8, 72, 150, 21);
  AllowedDelayEdit->SetDurPrecision(2);
  AllowedDelayEdit->SetDurUnit(ovduSec);
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    ModalButtonBarModalButtonClick(int32_t(button));
  };
}

void TOVOrderLatenessExpediteForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  if (!CallBack) return;
  // Only the position comes from the struct; the current width and height are passed back in
  // unchanged.
  SetBounds(CallBack->Left, CallBack->Top, width(), height());
  OrderCodeEdit->SetText(CallBack->OrderCode);
  AllowedDelayEdit->SetAsSeconds(CallBack->AllowedDelay);
}

void TOVOrderLatenessExpediteForm::ModalButtonBarModalButtonClick(int32_t button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
  } else if (button == ovmbOk) {
    // The delay is stored on OK alone, so after Cancel the struct still holds the value it came
    // with.
    if (CallBack) CallBack->AllowedDelay = AllowedDelayEdit->GetAsSeconds();
    SetModalResult(mrOk);
  }
}

void TOVOrderLatenessExpediteForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  if (!CallBack) return;
  CallBack->Left = Left();
  CallBack->Top = Top();
}
