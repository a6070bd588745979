/*
 * Asks what to remove when the capacity resource type changes, and stores the answer in the option
 * form that Options points to. The stored mode is preselected just before the dialog shows, and OK
 * writes the choice back before it sets the modal result. Cancel leaves the options untouched.
 * Without Options the dialog still opens and closes but neither reads nor stores anything.
 */
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationClearModalForm_FRM.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include "controls/OVRadioGroup_CMP.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationOptionForm_FRM.h"

namespace {

const TFormResourceRegistration capacityClearResource(TOVCapacityUtilizationClearModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(400, 190);
});

}  // namespace

TOVCapacityUtilizationClearModalForm::TOVCapacityUtilizationClearModalForm(const TOVContainedFormArgs& args)
    : TOVModalForm(args) {
  IconImage = new TImage(this, this);
  IconImage->SetName(QStringLiteral("IconImage"));
  IconImage->SetBounds(12, 12, 32, 32);
  MessageLabel = new TLabel(this, this);
  MessageLabel->SetName(QStringLiteral("MessageLabel"));
  MessageLabel->SetCaption(QStringLiteral("You are about to change the capacity resource type, what do you wish to do?"));
  MessageLabel->SetWordWrap(true);
  MessageLabel->SetBounds(56, 12, 330, 32);
  ChoiceRadioGroup = new TOVRadioGroup(this, this);
  ChoiceRadioGroup->SetName(QStringLiteral("ChoiceRadioGroup"));
  ChoiceRadioGroup->SetCaption(QString());
  // The position matters: index 0 is stored as RemoveMode 0 and index 1 as RemoveMode 1.
  ChoiceRadioGroup->Items().Add(QStringLiteral("Remove All Objects"));
  ChoiceRadioGroup->Items().Add(QStringLiteral("Remove Only Conflicting Objects"));
  ChoiceRadioGroup->SetBounds(56, 50, 330, 62);
  DontAskCheckBox = new TCheckBox(this, this);
  DontAskCheckBox->SetName(QStringLiteral("DontAskCheckBox"));
  DontAskCheckBox->SetCaption(QStringLiteral("Do not ask me this in the future."));
  DontAskCheckBox->SetBounds(56, 120, 330, 17);
  OkButton = new TButton(this, this);
  OkButton->SetName(QStringLiteral("OkButton"));
  OkButton->SetCaption(QStringLiteral("OK"));
  OkButton->SetDefault(true);
  OkButton->SetBounds(222, 150, 75, 25);
  OkButton->OnClick = [this](TObject*) { OkButtonClick(); };
  CancelButton = new TButton(this, this);
  CancelButton->SetName(QStringLiteral("CancelButton"));
  CancelButton->SetCaption(QStringLiteral("Cancel"));
  CancelButton->SetCancel(true);
  CancelButton->SetBounds(306, 150, 75, 25);
  CancelButton->OnClick = [this](TObject*) { CancelButtonClick(); };
}

void TOVCapacityUtilizationClearModalForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  IconImage->SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32).toImage());
  // Options must be set before the form is shown for this to take effect. Any mode other than 0
  // selects the second choice.
  if (Options) ChoiceRadioGroup->SetItemIndex(Options->RemoveMode == 0 ? 0 : 1);
}

void TOVCapacityUtilizationClearModalForm::OkButtonClick() {
  if (Options) {
    // Anything but the first choice is stored as 1, also an index of -1 when nothing is selected.
    Options->RemoveMode = ChoiceRadioGroup->ItemIndex() == 0 ? 0 : 1;
    // The check box asks the opposite of the option: checked stores AlwaysAsk as false.
    Options->AlwaysAsk = !DontAskCheckBox->Checked();
  }
  SetModalResult(mrOk);
}

void TOVCapacityUtilizationClearModalForm::CancelButtonClick() { SetModalResult(mrCancel); }
