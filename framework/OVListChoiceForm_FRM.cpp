/*
 * Builds the pick-one dialog in code and carries the choice in and out through Callback. The
 * caller fills the list with SetChoices and sets Callback before showing the form, because
 * FormShow checks StartIndex against the entries present at that moment. The button handler stores
 * the result and ends the dialog.
 */
#include "framework/OVListChoiceForm_FRM.h"

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/extras/LayoutPanel.h"
#include "platform/vcl/extras/RzBorder.h"

namespace {

const TFormResourceRegistration listChoiceFormResource(TOVListChoiceForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVListChoiceForm&>(instance);
  form.SetCaption(QString());
  form.resize(426, 340);
});

// The form's name, numbered as the platform numbers a second open instance.
QString UniqueFormName(const QString& name) {
  QString unique = name;
  // The suffix goes on the original name each time: with OVListChoiceForm and OVListChoiceForm_1
  // taken, the result is OVListChoiceForm_2.
  for (int n = 1; Application().FindComponent(unique); ++n) unique = name + QStringLiteral("_%1").arg(n);
  return unique;
}

}  // namespace

TOVListChoiceForm::TOVListChoiceForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  SetName(UniqueFormName(QStringLiteral("OVListChoiceForm")));
  OVModalButtonBar = new TOVModalButtonBar(this, this);
  OVModalButtonBar->SetName(QStringLiteral("OVModalButtonBar"));
  OVModalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  OVModalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    OVModalButtonBarModalButtonClick(sender, button);
  };
  LayoutPanel = new TLayoutPanel(this, this);
  LayoutPanel->SetName(QStringLiteral("LayoutPanel"));
  LayoutPanel->SetAlign(alClient);
  Border = new TRzBorder(this, LayoutPanel);
  Border->SetName(QStringLiteral("Border"));
  ListBox = new TListBox(this, LayoutPanel);
  ListBox->SetName(QStringLiteral("ListBox"));
  LayoutPanel->SetChildMetrics(Border, {8, 8, 8, 0});
  // Each number is 2 more than the border's, which keeps the list box inside the frame.
  LayoutPanel->SetChildMetrics(ListBox, {10, 10, 10, 2});
  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  for (const char* item : {"OVListChoiceForm;Left;10;;;0;0", "OVListChoiceForm;Top;10;;;0;0",
                           "OVListChoiceForm;Height;300;;;0;0", "OVListChoiceForm;Width;400;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(item));
}

void TOVListChoiceForm::SetChoices(const TStrings& list) { ListBox->Items().Assign(list); }

void TOVListChoiceForm::FormShow(TObject* sender) {
  TOVModalForm::FormShow(sender);
  ListBox->setFocus();
  // With 3 entries, a StartIndex of 3 or more leaves the selection alone, while -1 passes the test
  // and reaches SetItemIndex.
  if (Callback && Callback->StartIndex < ListBox->Items().Count()) ListBox->SetItemIndex(Callback->StartIndex);
}

void TOVListChoiceForm::OVModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  if (button != ovmbOk) {
    SetModalResult(mrCancel);
    return;
  }
  // Written on OK only, so after a cancel ResultIndex keeps its earlier value. OK with nothing
  // selected still ends in mrOk, with -1 here.
  if (Callback) Callback->ResultIndex = ListBox->ItemIndex();
  SetModalResult(mrOk);
}

TIniOut* TOVListChoiceForm::HasPersistentProperties() { return IniOut; }
