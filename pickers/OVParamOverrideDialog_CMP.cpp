/*
 * Runs a modal form in which the current record's parameters are shown and edited. Execute settles
 * the record, rebuilds the rows from the parameter collection and returns the form's modal result.
 * Display settings are kept by the form, not here. The dialog owns both the collection and the
 * form, and the form's rows point into the collection.
 */
#include "pickers/OVParamOverrideDialog_CMP.h"

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/TypInfo.h"

namespace {

// The form's bounds, as a property manager keeps them.
const bool kParamOverrideDialogPropertiesPublished = [] {
  using D = TOVParamOverrideDialog;
  // Member pointers let one helper wrap every bound; a value being set is converted with ToInteger
  // before the setter runs.
  const auto bound = [](const char* name, int (D::*get)() const, void (D::*set)(int), int defaultValue) {
    return Property<D>(
        name, [get](const D& dialog) { return (dialog.*get)(); },
        [set](D& dialog, const OleVariant& value) { (dialog.*set)(value.ToInteger()); }, defaultValue);
  };
  RegisterPublishedProperties(D::StaticClass(), {bound("DlgLeft", &D::DlgLeft, &D::SetDlgLeft, 0),
                                                 bound("DlgTop", &D::DlgTop, &D::SetDlgTop, 0),
                                                 bound("DlgWidth", &D::DlgWidth, &D::SetDlgWidth, 431),
                                                 bound("DlgHeight", &D::DlgHeight, &D::SetDlgHeight, 400)});
  return true;
}();

}  // namespace

TOVParamOverrideDialog::TOVParamOverrideDialog(TComponent* owner)
    : TComponent(owner),
      m_paramsOverride(std::make_unique<TOVParamsOverride>(this)),
      m_form(new TOVParamOverrideForm(this)) {
  // On a 1920 x 1080 screen this gives left (1920 - 431) / 2 = 744 and top (1080 - 400) / 2 = 340.
  m_form->SetBounds((Screen().Width() - 431) / 2, (Screen().Height() - 400) / 2, 431, 400);
  // An owner freeing the dialog frees the form first: the dialog must hear of it.
  m_form->FreeNotification(this);
}

TOVParamOverrideDialog::~TOVParamOverrideDialog() {
  // The rows refer to the items: the form goes first.
  if (m_form) m_form->Free();
}

void TOVParamOverrideDialog::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_form) m_form = nullptr;
}

void TOVParamOverrideDialog::SetDataSource(TDataSource* source) { m_form->SetDataSource(source); }

int TOVParamOverrideDialog::Execute() {
  TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
  if (!dataSet) return mrNone;
  const TDataSetState state = dataSet->State();
  // Posting first means the record id and the rows come from the stored record, not from a
  // half-entered one.
  if (state == dsEdit || state == dsInsert || state == dsSetKey) dataSet->Post();
  if (auto* table = dynamic_cast<TOVTable*>(dataSet)) m_recordID = table->GetRecordID();
  RefreshDialog();
  return m_form->ShowModal();
}

void TOVParamOverrideDialog::RefreshDialog() {
  // AddParamsPanels appends and starts again at the top, so the old rows have to go first.
  m_form->ClearParamsPanels();
  m_form->AddParamsPanels(*m_paramsOverride);
}
