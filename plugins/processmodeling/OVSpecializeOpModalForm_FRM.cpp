/*
 * A small modal dialog that lets the user take the default code or type one. Both radio buttons
 * lead to RadioButtonClick, which sets up the edit and then lets UpdateButtons decide whether OK
 * is available. Execute keeps a pointer to the caller's string, and the OK handler writes the
 * answer through it before closing the dialog. Position, size and the last choice are kept as
 * persistent properties.
 */
#include "plugins/processmodeling/OVSpecializeOpModalForm_FRM.h"

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Used for both reading and writing the choice, without the form name that prefixes the position
// keys. A changed spelling would no longer find choices already stored.
const QString kDefaultChecked = QStringLiteral("DefaultCOdeRadioButton_Checked");

const TFormResourceRegistration specializeResource(TOVSpecializeOpModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(TOVSpecializeOpModalForm::DialogWidth, TOVSpecializeOpModalForm::DialogHeight);
});

}  // namespace

TOVSpecializeOpModalForm::TOVSpecializeOpModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVSpecializeOpModalForm"));
  ModalButtonBar = new TOVModalButtonBar(this, this);
  ModalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  ModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  ModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
  DefaultCOdeRadioButton = MakeControl<TRadioButton>(this, this, QStringLiteral("DefaultCOdeRadioButton"), 12, 10, 200, 17);
  DefaultCOdeRadioButton->SetCaption(QStringLiteral("Default Code"));
  UserDefCodeRadioButton = MakeControl<TRadioButton>(this, this, QStringLiteral("UserDefCodeRadioButton"), 12, 34, 200, 17);
  UserDefCodeRadioButton->SetCaption(QStringLiteral("User-defined Code"));
  CodeEdit = MakeControl<TEdit>(this, this, QStringLiteral("CodeEdit"), 30, 56, 190, 21);
  DefaultCOdeRadioButton->SetChecked(true);
  DefaultCOdeRadioButton->OnClick = [this](TObject*) { RadioButtonClick(); };
  UserDefCodeRadioButton->OnClick = [this](TObject*) { RadioButtonClick(); };
  CodeEdit->OnChange = [this](TObject*) { UpdateButtons(); };
  // Brings the edit and the buttons in line with the initial choice, as the handlers were attached
  // after it was set.
  RadioButtonClick();
}

// Minimum and maximum are the same, which fixes the dialog's size.
void TOVSpecializeOpModalForm::FormMinInfo(TPoint& size) { size = {DialogWidth, DialogHeight}; }

void TOVSpecializeOpModalForm::FormMaxInfo(TPoint& size) { size = {DialogWidth, DialogHeight}; }

void TOVSpecializeOpModalForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  const auto read = [this](const char* suffix, int fallback) {
    return ReadPersistentPropertyWithDefault(Name() + QLatin1String(suffix), OleVariant(fallback)).ToInteger();
  };
  const int width = read("_Width", 320), height = read("_Height", 185);
  // Without a stored position the dialog is centred: on a 1920 wide screen with width 320, left is
  // (1920 - 320) / 2 = 800.
  SetBounds(read("_Left", (Screen().Width() - width) / 2), read("_Top", (Screen().Height() - height) / 2), width,
            height);
  const bool byDefault = ReadPersistentPropertyWithDefault(kDefaultChecked, OleVariant(true)).ToBool();
  (byDefault ? DefaultCOdeRadioButton : UserDefCodeRadioButton)->SetChecked(true);
  RadioButtonClick();
}

void TOVSpecializeOpModalForm::SaveClassContext() {
  TOVModalForm::SaveClassContext();
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(Name() + QStringLiteral("_Width"), OleVariant(int32_t(Width())));
  WritePersistentProperty(Name() + QStringLiteral("_Height"), OleVariant(int32_t(Height())));
  WritePersistentProperty(kDefaultChecked, OleVariant(DefaultCOdeRadioButton->Checked()));
}

// The string behind code has to live until ShowModal returns, because the OK handler writes to it.
int TOVSpecializeOpModalForm::Execute(QString& code) {
  m_resultCode = &code;
  return ShowModal();
}

void TOVSpecializeOpModalForm::RadioButtonClick() {
  // The user-defined button alone decides; the other is forced to its opposite, so exactly one
  // state results.
  const bool typed = UserDefCodeRadioButton->Checked();
  DefaultCOdeRadioButton->SetChecked(!typed);
  CodeEdit->SetEnabled(typed);
  CodeEdit->SetReadOnly(!typed);
  if (typed) {
    CodeEdit->setFocus();
    CodeEdit->selectAll();
  }
  UpdateButtons();
}

void TOVSpecializeOpModalForm::UpdateButtons() {
  // A typed code of blanks only leaves just Cancel enabled, while "A1" enables OK too.
  const bool ok = !UserDefCodeRadioButton->Checked() || !CodeEdit->Text().trimmed().isEmpty();
  ModalButtonBar->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

void TOVSpecializeOpModalForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button == ovmbOk) {
    // The default choice is returned as an empty string. Cancel leaves the caller's string
    // untouched.
    if (m_resultCode) *m_resultCode = UserDefCodeRadioButton->Checked() ? CodeEdit->Text() : QString();
    SetModalResult(mrOk);
  } else if (button == ovmbCancel) {
    SetModalResult(mrCancel);
  }
}
