/*
 * Lays out the dialog by hand and moves its entries into a TOVNewScenario that SetScenario
 * supplies. Each press on the button bar ends in ModalButtonClick, which first stores the entries
 * and then cancels, shows a message and stays open, or closes with mrOk. Without a scenario the
 * dialog still works, but it stores nothing and only checks that the name is not empty.
 */
#include "plugins/osapplication/OVNewScenarioModalForm_FRM.h"

#include <QtCore/QLocale>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "controls/OVRadioGroup_CMP.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int32_t SEnterAName = 15640;
constexpr int32_t SScenarioExists = 15650;

const TFormResourceRegistration newScenarioResource(TOVNewScenarioModalForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(360, 250);
});

}  // namespace

TOVNewScenarioModalForm::TOVNewScenarioModalForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  // The row lambda holds top by reference, so each call moves the next row down by 30: the edits
  // land at 12, 42 and 72, and the radio group starts at 102.
  int top = 12;
  auto row = [&](const char* name, const char* caption) {
    auto* label = new TLabel(this, this);
    label->SetName(QStringLiteral("%1Label").arg(QLatin1String(name)));
    label->SetCaption(QLatin1String(caption));
    label->SetBounds(12, top + 3, 100, 17);
    auto* edit = new TEdit(this, this);
    edit->SetName(QStringLiteral("%1Edit").arg(QLatin1String(name)));
    edit->SetBounds(116, top, 228, 21);
    top += 30;
    return edit;
  };
  BasedOnEdit = row("BasedOn", "Based on:");
  BasedOnEdit->SetReadOnly(true);
  NameEdit = row("Name", "Scenario Name:");
  DescriptionEdit = row("Description", "Description:");

  AccessRadioGroup = new TOVRadioGroup(this, this);
  AccessRadioGroup->SetName(QStringLiteral("AccessRadioGroup"));
  AccessRadioGroup->SetCaption(QStringLiteral("Access"));
  AccessRadioGroup->SetBounds(12, top, 332, 86);
  // The order of these items is part of the data: the index plus 1 is stored as Visibility, so
  // index 2 below preselects Public, the struct's default of 3.
  for (const char* item : {"Private", "Restricted (only owner can edit)", "Public"})
    AccessRadioGroup->Items().Add(QLatin1String(item));
  AccessRadioGroup->SetItemIndex(2);

  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) { ModalButtonClick(button); };
}

void TOVNewScenarioModalForm::SetScenario(TOVNewScenario* scenario) {
  m_scenario = scenario;
  BasedOnEdit->SetText(scenario ? scenario->ParentName : QString());
}

// A null argument, not merely an empty one, means the message has no placeholder. Without the intl
// service the text comes from GetResMsg and the argument replaces its %s here.
QString TOVNewScenarioModalForm::Text(int32_t id, const QString& argument) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  if (intl) return argument.isNull() ? intl->GetResMsg(id) : intl->FmtMsg(id, VarArrayOf({OleVariant(argument)}));
  const QString text = GetResMsg(id);
  return argument.isNull() ? text : QString(text).replace(QStringLiteral("%s"), argument);
}

void TOVNewScenarioModalForm::ModalButtonClick(TOVModalButton button) {
  // This runs before the button is looked at, so Cancel changes the caller's struct too; the
  // caller has to go by the modal result.
  if (m_scenario) {
    m_scenario->Name = NameEdit->text().trimmed();
    m_scenario->Description = DescriptionEdit->text();
    m_scenario->Visibility = AccessRadioGroup->ItemIndex() + 1;
  }
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  const QString name = m_scenario ? m_scenario->Name : NameEdit->text().trimmed();
  if (name.isEmpty()) {
    LocMessageDlg(Text(SEnterAName), mtInformation, {mbOK}, 0);
    return;
  }
  if (m_scenario) {
    // Names are compared in the user's upper case, so "Sales" is refused when "SALES" exists.
    const QLocale locale;
    const QString upper = locale.toUpper(name);
    for (int i = 0; i < m_scenario->ExistingNames.Count(); ++i)
      if (locale.toUpper(m_scenario->ExistingNames.Strings(i)) == upper) {
        LocMessageDlg(Text(SScenarioExists, name), mtInformation, {mbOK}, 0);
        return;
      }
  }
  SetModalResult(mrOk);
}
