#include "plugins/resources_utilization_analysis/OVResourcesUtilizationSubContractForm_FRM.h"

#include "controls/OVDurationEdit_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration subContractResource(TOVResourcesUtilizationSubContractForm::StaticClass(),
                                                    [](TComponent& instance) {
                                                      auto& form = static_cast<TForm&>(instance);
                                                      form.resize(300, 190);
                                                      form.SetCaption(QStringLiteral("Subcontract Operation"));
                                                    });

}  // namespace

TOVResourcesUtilizationSubContractForm::TOVResourcesUtilizationSubContractForm(const TOVContainedFormArgs& args)
    : TOVModalForm(args) {
  auto label = [this](const char* name, const char* caption, int top) {
    auto* made = new TLabel(this, this);
    made->SetName(QString::fromLatin1(name));
    made->SetCaption(QString::fromLatin1(caption));
    made->SetBounds(8, top, 100, 16);
  };
  auto code = [this](const char* name, int top) {
    auto* made = new TEdit(this, this);
    made->SetName(QString::fromLatin1(name));
    made->SetBounds(110, top, 170, 21);
    made->SetReadOnly(true);
    made->SetEnabled(false);
    return made;
  };
  label("SOCodeLabel", "SO Code", 12);
  SOCodeEdit = code("SOCodeEdit", 10);
  label("SOStepCodeLabel", "SO Step Code", 42);
  SOStepCodeEdit = code("SOStepCodeEdit", 40);
  label("DurationLabel", "Duration", 72);
  DurationEdit = new TOVDurationEdit(this, this);
  DurationEdit->SetName(QStringLiteral("DurationEdit"));
  DurationEdit->SetBounds(110, 70, 120, 21);
  DurationEdit->SetDurUnit(ovduHour);
  DurationEdit->SetDurPrecision(2);
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    ModalButtonBarModalButtonClick(int32_t(button));
  };
}

void TOVResourcesUtilizationSubContractForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  if (!CallBack) return;
  SetBounds(CallBack->Left, CallBack->Top, width(), height());
  SOCodeEdit->SetText(CallBack->SOCode);
  SOStepCodeEdit->SetText(CallBack->SOStepCode);
  DurationEdit->SetAsSeconds(CallBack->Duration);
}

void TOVResourcesUtilizationSubContractForm::ModalButtonBarModalButtonClick(int32_t button) {
  if (button == ovmbCancel) {
    SetModalResult(mrCancel);
  } else if (button == ovmbOk) {
    if (CallBack) {
      KeepPosition();
      CallBack->SOCode = SOCodeEdit->Text();
      CallBack->SOStepCode = SOStepCodeEdit->Text();
      CallBack->Duration = DurationEdit->GetAsSeconds();
    }
    SetModalResult(mrOk);
  }
}

void TOVResourcesUtilizationSubContractForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  // (a closed window's place is no longer its own)
  if (isVisible()) KeepPosition();
}

void TOVResourcesUtilizationSubContractForm::KeepPosition() {
  if (!CallBack) return;
  CallBack->Left = Left();
  CallBack->Top = Top();
}
