/*
 * Asks for the kind, the code and the detail of a new event in one small modal dialog. Execute
 * keeps the addresses of the caller's three variables and shows the form. Changes of kind, code,
 * service or command run through UpdateOkButton, which offers OK while AddEventAcceptable agrees,
 * and ButtonClick then writes the answers through the kept addresses and closes. ServiceNames has
 * to be filled before the form is shown, since BeforeFormIsVisible copies it into the combo.
 * Position and last kind are kept between uses as persistent properties.
 */
#include "plugins/baseosapplication/OVAddEventModalForm_FRM.h"

#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioGroup_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const TFormResourceRegistration addEventResource(TOVAddEventModalForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVAddEventModalForm&>(instance);
  form.SetCaption(QStringLiteral("Add Event"));
  form.setFixedSize(TOVAddEventModalForm::FixedWidth, TOVAddEventModalForm::FixedHeight);
});

}  // namespace

bool AddEventAcceptable(int32_t kind, const QString& code, const QString& serviceName, const QString& command) {
  // Blank means empty after trimming, so a code of three spaces is refused for each kind of event.
  if (code.trimmed().isEmpty()) return false;
  switch (kind) {
    case NewEventGroup:
      return true;
    case NewServiceEvent:
      return !serviceName.trimmed().isEmpty();
    case NewShellEvent:
      return !command.trimmed().isEmpty();
    // An index outside the three kinds, such as -1 for no choice, keeps OK disabled.
    default:
      return false;
  }
}

TOVAddEventModalForm::TOVAddEventModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(QStringLiteral("OVAddEventModalForm"));
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ButtonClick(button); };
  NewEventRadioGroup = new TOVRadioGroup(this, this);
  NewEventRadioGroup->SetName(QStringLiteral("NewEventRadioGroup"));
  NewEventRadioGroup->SetCaption(QString());
  NewEventRadioGroup->SetBounds(8, 8, 284, 80);
  for (const char* item : {"New Event Group", "New Service Event", "New Shell Event"})
    NewEventRadioGroup->Items().Add(QString::fromLatin1(item));
  // Chosen before OnClick is connected: the handler reaches labels and edits that are made further
  // down and are still null here.
  NewEventRadioGroup->SetItemIndex(NewEventGroup);
  NewEventRadioGroup->OnClick = [this](TObject*) { UpdateEventControls(); };
  CodeLabel = MakeControl<TLabel>(this, this, QStringLiteral("CodeLabel"), 8, 100, 100, 17);
  CodeLabel->SetCaption(QStringLiteral("Code:"));
  CodeEdit = MakeControl<TEdit>(this, this, QStringLiteral("CodeEdit"), 108, 97, 184, 21);
  CodeEdit->setMaxLength(100);
  CodeEdit->OnChange = [this](TObject*) { UpdateOkButton(); };
  ServiceNameLabel = MakeControl<TLabel>(this, this, QStringLiteral("ServiceNameLabel"), 8, 130, 100, 17);
  ServiceNameLabel->SetCaption(QStringLiteral("Service Name:"));
  ServiceNameComboBox = MakeControl<TComboBox>(this, this, QStringLiteral("ServiceNameComboBox"), 108, 127, 184, 21);
  ServiceNameComboBox->SetStyle(csDropDownList);
  ServiceNameComboBox->OnChange = [this](TObject*) { UpdateOkButton(); };
  // Lies on the same spot as the service pair; UpdateEventControls shows at most one of the two.
  CommandStringLabel = MakeControl<TLabel>(this, this, QStringLiteral("CommandStringLabel"), 8, 130, 100, 17);
  CommandStringLabel->SetCaption(QStringLiteral("Command String:"));
  CommandStringEdit = MakeControl<TEdit>(this, this, QStringLiteral("CommandStringEdit"), 108, 127, 184, 21);
  CommandStringEdit->setMaxLength(250);
  CommandStringEdit->OnChange = [this](TObject*) { UpdateOkButton(); };
  UpdateEventControls();
}

// The references are kept as pointers and written while the dialog runs, so the caller's variables
// have to live until this returns.
int TOVAddEventModalForm::Execute(QString& code, int32_t& kind, QString& detail) {
  m_code = &code;
  m_kind = &kind;
  m_detail = &detail;
  return ShowModal();
}

void TOVAddEventModalForm::LoadClassContext() {
  TOVModalForm::LoadClassContext();
  const auto read = [this](const QString& name, int fallback) {
    return ReadPersistentPropertyWithDefault(name, OleVariant(fallback)).ToInteger();
  };
  // Without a kept position the form is centred: on a screen of 1920 by 1080 that gives left (1920
  // - 300) / 2 = 810 and top (1080 - 245) / 2 = 417.
  move(read(Name() + QStringLiteral("_Left"), (Screen().Width() - FixedWidth) / 2),
       read(Name() + QStringLiteral("_Top"), (Screen().Height() - FixedHeight) / 2));
  NewEventRadioGroup->SetItemIndex(read(NewEventRadioGroup->Name() + QStringLiteral("_ItemIndex"), NewEventGroup));
  // Run directly, so that the visible fields follow the restored kind whether or not setting the
  // index raised OnClick.
  UpdateEventControls();
}

// The property names have to match those LoadClassContext reads; they are built from component
// names, so renaming the form or the radio group loses the kept values.
void TOVAddEventModalForm::SaveClassContext() {
  WritePersistentProperty(Name() + QStringLiteral("_Left"), OleVariant(int32_t(Left())));
  WritePersistentProperty(Name() + QStringLiteral("_Top"), OleVariant(int32_t(Top())));
  WritePersistentProperty(NewEventRadioGroup->Name() + QStringLiteral("_ItemIndex"),
                          OleVariant(int32_t(NewEventRadioGroup->ItemIndex())));
  TOVModalForm::SaveClassContext();
}

void TOVAddEventModalForm::BeforeFormIsVisible() {
  TOVModalForm::BeforeFormIsVisible();
  // An empty list leaves the combo's items as they are.
  if (ServiceNames.Count() > 0) ServiceNameComboBox->Items().Assign(ServiceNames);
  // OK starts disabled and comes back when the next change of an input runs UpdateOkButton.
  OVModalButtonBar->SetEnabledButtons({ovmbCancel});
}

// Hiding a field does not clear it: a command typed before switching to another kind is still
// there on switching back, and ButtonClick ignores it meanwhile.
void TOVAddEventModalForm::UpdateEventControls() {
  const int kind = NewEventRadioGroup->ItemIndex();
  CommandStringLabel->setVisible(kind == NewShellEvent);
  CommandStringEdit->setVisible(kind == NewShellEvent);
  ServiceNameLabel->setVisible(kind == NewServiceEvent);
  ServiceNameComboBox->setVisible(kind == NewServiceEvent);
  UpdateOkButton();
}

void TOVAddEventModalForm::UpdateOkButton() {
  const bool ok = AddEventAcceptable(NewEventRadioGroup->ItemIndex(), CodeEdit->Text(), ServiceNameComboBox->Text(),
                                     CommandStringEdit->Text());
  OVModalButtonBar->SetEnabledButtons(ok ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbCancel});
}

// Whatever is not OK counts as Cancel and leaves the caller's variables untouched.
void TOVAddEventModalForm::ButtonClick(int button) {
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  const int32_t kind = NewEventRadioGroup->ItemIndex();
  if (m_code) *m_code = CodeEdit->Text();
  if (m_kind) *m_kind = kind;
  // The detail follows the kind, not what was typed: for kind 0 it is empty even if the hidden
  // command edit holds text.
  if (m_detail)
    *m_detail = kind == NewServiceEvent ? ServiceNameComboBox->Text()
                : kind == NewShellEvent ? CommandStringEdit->Text()
                                        : QString();
  SetModalResult(mrOk);
}
