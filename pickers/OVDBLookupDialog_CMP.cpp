/*
 * Drives one TLookupForm that is made with the component and reused by each Execute, so captions,
 * columns and the key field name persist between runs. Many settings live directly in the form and
 * its grid picker, while the component keeps the flags and the stored bounds. Execute prepares the
 * bounds, fonts, selection, search text and OK button, shows the window modally and turns its
 * result into a yes or no. The focused and selected keys are read live from the data set, so
 * moving its cursor or closing it afterwards changes the answers.
 */
#include "pickers/OVDBLookupDialog_CMP.h"

#include "controls/OVLabel_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

namespace {

// What the search edit and its label take above the grid panel.
constexpr int kQuickSearchHeight = 48;

// The window's bounds, as a property manager keeps them.
const bool kLookupDialogPropertiesPublished = [] {
  using D = TOVDBLookupDialog;
  // Makes an integer property from a getter and setter pair; a written variant goes through
  // ToInteger and then the setter, so it reaches the window at once.
  const auto bound = [](const char* name, int (D::*get)() const, void (D::*set)(int), int defaultValue) {
    return Property<D>(
        name, [get](const D& dialog) { return (dialog.*get)(); },
        [set](D& dialog, const OleVariant& value) { (dialog.*set)(value.ToInteger()); }, defaultValue);
  };
  RegisterPublishedProperties(D::StaticClass(), {bound("DlgLeft", &D::Get_DlgLeft, &D::Set_DlgLeft, 200),
                                                 bound("DlgTop", &D::Get_DlgTop, &D::Set_DlgTop, 150),
                                                 bound("DlgWidth", &D::Get_DlgWidth, &D::Set_DlgWidth, 350),
                                                 bound("DlgHeight", &D::Get_DlgHeight, &D::Set_DlgHeight, 300)});
  return true;
}();

}  // namespace

// The form is made without an owner, so the destructor has to free it. Set_ReadOnly is called
// although the flag already starts as true, because the navigator strip and the grid options must
// be brought to match it.
TOVDBLookupDialog::TOVDBLookupDialog(TComponent* owner)
    : TComponent(owner), TOVComponentReports(static_cast<TComponent&>(*this)), m_form(new TLookupForm(nullptr)) {
  m_form->GridPicker()->GetColumns().Clear();
  const bool ownerIsForm = OwnerForm() != nullptr;
  m_ownerFont = ownerIsForm;
  m_ownerGridTitleFont = ownerIsForm;
  Set_ReadOnly(true);
}

TOVDBLookupDialog::~TOVDBLookupDialog() { m_form->Free(); }

void TOVDBLookupDialog::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The form's data source must let go of a data set that is being destroyed; Set_DataSet asked
  // for this notice.
  if (operation == opRemove && component == Get_DataSet()) m_form->DataSource()->SetDataSet(nullptr);
}

TForm* TOVDBLookupDialog::OwnerForm() const { return dynamic_cast<TForm*>(Owner()); }

TDataSet* TOVDBLookupDialog::Get_DataSet() const { return m_form->DataSource()->DataSet(); }

void TOVDBLookupDialog::Set_DataSet(TDataSet* dataSet) {
  // The notice is withdrawn from the old data set first, so that setting the same one again still
  // ends with a registration.
  if (TDataSet* old = Get_DataSet()) old->RemoveFreeNotification(this);
  m_form->DataSource()->SetDataSet(dataSet);
  if (dataSet) dataSet->FreeNotification(this);
}

bool TOVDBLookupDialog::KeyFieldMissing() const {
  TDataSet* dataSet = Get_DataSet();
  // A closed data set does not count as lacking the key, since its fields cannot be judged yet.
  return dataSet && dataSet->Active() && !m_form->KeyDataSet();
}

bool TOVDBLookupDialog::Execute() {
  if (BeforeExecute) BeforeExecute(this);
  // BeforeExecute has already run, so its handler can still change the bounds, fonts or data set
  // used for this run. With PosSizeReset off the window keeps its last place and size.
  if (m_posSizeReset) ResetFormPosSize();
  if (TForm* owner = OwnerForm()) {
    if (m_ownerFont) m_form->setFont(owner->font());
    if (m_ownerGridTitleFont) m_form->GridPicker()->SetTitleFont(owner->font());
  }
  // Rows marked in an earlier run must not count as selected in this one.
  m_form->GridPicker()->ClearSelections();
  if (m_autoLocate) m_form->SearchEdit()->SetText(LocateValue.IsNull() ? QString() : LocateValue.ToString());
  // A choice on a data set without the key field would name no record.
  const bool keyFieldMissing = KeyFieldMissing();
  if (keyFieldMissing)
    Trace(QStringLiteral("The lookup dialog cannot choose a record: the data set %1 has no key field \"%2\".")
              .arg(Get_DataSet()->Name(), Get_KeyFieldName()),
          ovdbtelWarning);
  // The OK state is decided once, before the window appears; with custom enabling it is left as
  // the caller set it, which is why the missing key is tested again after the window closes.
  if (!m_customButtonsEnabling) {
    TDataSet* dataSet = Get_DataSet();
    m_form->OkOVIntlButton()->SetEnabled(dataSet && dataSet->Active() && !dataSet->IsEmpty() && !keyFieldMissing);
  }
  const int modalResult = m_form->ShowModal();
  // The missing key needs its own test because the picker then answers the integer 0, which is not
  // Null. A Null key in the chosen record, or a data set closed in the meantime, also turns OK
  // into False.
  const bool result = modalResult == mrOk && !keyFieldMissing && !Get_FocusedValue().IsNull();
  if (AfterExecute) AfterExecute(this, result);
  return result;
}

void TOVDBLookupDialog::ResetFormPosSize() {
  int left = m_dlgLeft, top = m_dlgTop;
  if (m_screenCenter) {
    // On a 1920 by 1080 screen the default 350 by 300 window lands at left 785 and top 390, and
    // the stored left and top are not used.
    left = (Screen().Width() - m_dlgWidth) / 2;
    top = (Screen().Height() - m_dlgHeight) / 2;
  }
  m_form->SetBounds(left, top, m_dlgWidth, m_dlgHeight);
}

OleVariant TOVDBLookupDialog::Get_FocusedValue() {
  TDataSet* dataSet = Get_DataSet();
  if (!dataSet || !dataSet->Active()) return OleVariant::Null();
  return m_form->GridPicker()->GetFocusedKeyFieldValue();
}

int TOVDBLookupDialog::Get_SelectedCount() {
  TDataSet* dataSet = Get_DataSet();
  if (!dataSet || !dataSet->Active()) return 0;
  TOVDBGridPicker& picker = *m_form->GridPicker();
  const int count = picker.GetSelectedCount();
  // The focused record counts as selected; an empty set has none.
  if (dataSet->IsEmpty()) return count;
  // With three rows marked and the cursor on a fourth, no marked key equals the focused one and
  // the answer is 4; with the cursor on one of the three it stays 3. In a multiple selection each
  // comparison moves the data set to that row and back.
  const OleVariant focused = picker.GetFocusedKeyFieldValue();
  for (int i = 0; i < count; ++i)
    if (picker.GetSelectedKeyFieldValue(i) == focused) return count;
  return count + 1;
}

OleVariant TOVDBLookupDialog::Get_SelectedValues(int index) {
  TDataSet* dataSet = Get_DataSet();
  if (!dataSet || !dataSet->Active()) return OleVariant::Null();
  TOVDBGridPicker& picker = *m_form->GridPicker();
  // In the example of three marked rows and a fourth focused, indexes 0 to 2 go to the picker and
  // index 3 gives the focused key.
  if (index == picker.GetSelectedCount() && index < Get_SelectedCount()) return picker.GetFocusedKeyFieldValue();
  return picker.GetSelectedKeyFieldValue(index);
}

bool TOVDBLookupDialog::Get_OKButtonEnabled() const { return m_form->OkOVIntlButton()->Enabled(); }

void TOVDBLookupDialog::Set_OKButtonEnabled(bool value) {
  // The value is ignored while custom enabling is off, so CustomButtonsEnabling has to be turned
  // on first.
  if (m_customButtonsEnabling) m_form->OkOVIntlButton()->SetEnabled(value);
}

bool TOVDBLookupDialog::Get_CancelButtonEnabled() const { return m_form->CancelOVIntlButton()->Enabled(); }

void TOVDBLookupDialog::Set_CancelButtonEnabled(bool value) {
  if (m_customButtonsEnabling) m_form->CancelOVIntlButton()->SetEnabled(value);
}

QString TOVDBLookupDialog::Get_OkCaption() const { return m_form->OkOVIntlButton()->Caption(); }

void TOVDBLookupDialog::Set_OkCaption(const QString& caption) { m_form->OkOVIntlButton()->SetCaption(caption); }

QString TOVDBLookupDialog::Get_CancelCaption() const { return m_form->CancelOVIntlButton()->Caption(); }

void TOVDBLookupDialog::Set_CancelCaption(const QString& caption) {
  m_form->CancelOVIntlButton()->SetCaption(caption);
}

QString TOVDBLookupDialog::Get_PromptCaption() const { return m_form->PromptRzLabel()->Caption(); }

void TOVDBLookupDialog::Set_PromptCaption(const QString& caption) { m_form->PromptRzLabel()->SetCaption(caption); }

void TOVDBLookupDialog::Set_DlgLeft(int value) {
  m_dlgLeft = value;
  // The other three bounds are taken from the window and not from the stored values, so setting
  // one does not undo a move or resize made by the user.
  const QRect bounds(m_form->Left(), m_form->Top(), m_form->Width(), m_form->Height());
  m_form->SetBounds(value, bounds.y(), bounds.width(), bounds.height());
}

void TOVDBLookupDialog::Set_DlgTop(int value) {
  m_dlgTop = value;
  const QRect bounds(m_form->Left(), m_form->Top(), m_form->Width(), m_form->Height());
  m_form->SetBounds(bounds.x(), value, bounds.width(), bounds.height());
}

void TOVDBLookupDialog::Set_DlgWidth(int value) {
  m_dlgWidth = value;
  const QRect bounds(m_form->Left(), m_form->Top(), m_form->Width(), m_form->Height());
  m_form->SetBounds(bounds.x(), bounds.y(), value, bounds.height());
}

void TOVDBLookupDialog::Set_DlgHeight(int value) {
  m_dlgHeight = value;
  const QRect bounds(m_form->Left(), m_form->Top(), m_form->Width(), m_form->Height());
  m_form->SetBounds(bounds.x(), bounds.y(), bounds.width(), value);
}

TForm& TOVDBLookupDialog::RequiredOwnerForm(const char* property) const {
  TForm* owner = OwnerForm();
  if (!owner)
    throw EPropertyError(
        QStringLiteral("Cannot assign True to property %1: Owner is not a TForm.").arg(QLatin1String(property)));
  return *owner;
}

void TOVDBLookupDialog::Set_OwnerFont(bool value) {
  // The flag is cleared first, so the property reads False if RequiredOwnerForm throws; it turns
  // True only after the font has been applied.
  m_ownerFont = false;
  if (!value) return;
  m_form->setFont(RequiredOwnerForm("OwnerFont").font());
  m_ownerFont = true;
}

void TOVDBLookupDialog::Set_OwnerGridTitleFont(bool value) {
  m_ownerGridTitleFont = false;
  if (!value) return;
  m_form->GridPicker()->SetTitleFont(RequiredOwnerForm("OwnerGridTitleFont").font());
  m_ownerGridTitleFont = true;
}

void TOVDBLookupDialog::Set_ReadOnly(bool value) {
  m_readOnly = value;
  m_form->NavigationPanel()->SetVisible(!value);
  TOVDBGridPicker& picker = *m_form->GridPicker();
  picker.Grid().SetReadOnly(value);
  // Only the editing options and dgRowSelect are switched, so the others, dgMultiSelect among
  // them, survive and SetDBGridOptions leaves MultiSelect as it was.
  TDBGridOptions options = picker.GetDBGridOptions();
  const TDBGridOptions editing{dgEditing, dgAlwaysShowEditor, dgIndicator, dgColLines, dgRowLines};
  if (value) {
    options = options - editing;
    options.Include(dgRowSelect);
  } else {
    options = options + editing;
    options.Exclude(dgRowSelect);
  }
  picker.SetDBGridOptions(options);
}

void TOVDBLookupDialog::Set_UsesQuickSearch(bool value) {
  // The height changes below are relative, so repeating the same value would shrink or grow the
  // grid panel by another 48 pixels.
  if (value == m_usesQuickSearch) return;
  m_usesQuickSearch = value;
  m_form->SearchEdit()->SetVisible(value);
  m_form->PromptRzLabel()->SetVisible(value);
  TPanel* panel = m_form->GridPanel();
  // Top and height change by the same 48 pixels, so the panel's lower edge stays put: top 56 with
  // height 200 becomes top 8 with height 248, and back.
  if (value)
    panel->SetBounds(panel->Left(), 56, panel->Width(), panel->Height() - kQuickSearchHeight);
  else
    panel->SetBounds(panel->Left(), 8, panel->Width(), panel->Height() + kQuickSearchHeight);
}

namespace {
const bool dbLookupDialogRegistered = (RegisterClass(TComponentClass::Of<TOVDBLookupDialog>()), true);
}  // namespace
