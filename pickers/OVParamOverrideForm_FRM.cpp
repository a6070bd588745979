/*
 * Builds one row per parameter, binds an editor to its field and keeps the image, the delete
 * button and the modal buttons in step with the dataset. The form hooks the data source's state
 * change and hands its settings to a row at construction, so later changes to the hint, the class
 * type field or the duration format reach only rows built afterwards. A change in an editor runs
 * through EditorChanged to UpdateImage, while the delete button clears the image field and posts.
 * Rows hold plain pointers to the form and the parameter items, so both must outlive them.
 */
#include "pickers/OVParamOverrideForm_FRM.h"

#include <QtWidgets/QComboBox>

#include "controls/OVDBCheckBox_CMP.h"
#include "controls/OVDBDateTimeEdit_CMP.h"
#include "controls/OVDBDurationEdit_CMP.h"
#include "controls/OVDBEdit_CMP.h"
#include "controls/OVDBLookupComboBox.h"
#include "controls/OVDBUnitEdit_CMP.h"
#include "controls/OVImageListPanel_CMP.h"
#include "controls/OVLabel_CMP.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Resources.h"

namespace {

// The columns fit side by side: image from 3 to 21, editor from 23 to 368, delete button from 372
// to 391, in a row 393 wide.
constexpr int kPanelWidth = 393;
constexpr int kEditorLeft = 23, kEditorWidth = 345, kRowHeight = 19;
constexpr int kCaptionTop = 7, kEditorTop = 22;

bool IsEditing(const TDataSet* dataSet) {
  const TDataSetState state = dataSet ? dataSet->State() : dsInactive;
  return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// The glyph from the data components' own bitmaps.
QImage DeleteOverrideGlyph() {
  for (HMODULE module : EnumModules())
    if (ModuleName(module) == QLatin1String("OVOSOrvane20"))
      return LoadBitmapResource(FindResourceHInstance(module), QStringLiteral("COVBMP_DELETE_OVERRIDE"));
  return {};
}

}  // namespace

// ---- TOVParamOverridePanel

TOVParamOverridePanel::TOVParamOverridePanel(TOVParamOverrideForm* form, int top, TOVParamOverride* paramOverride)
    : TPanel(form, form->ParamsScrollBox()->Client()->Widget()),
      m_form(form),
      m_override(paramOverride),
      m_image(new TOVImageListPanel(this, this)),
      m_deleteButton(new TSpeedButton(this, this)) {
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetCaption(QString());
  m_deleteButton->SetFlat(true);
  const QImage glyph = DeleteOverrideGlyph();
  LoadSpeedButtonGlyph(m_deleteButton, &glyph);
  m_deleteButton->SetHint(form->DeleteOverrideButtonHint());
  m_deleteButton->SetShowHint(true);
  m_deleteButton->OnClick = [this](TObject*) { DeleteOverride(); };
  // Set before the DataSet call below, which reads it, and before CreateEditor, which binds the
  // editor to it.
  m_dataSource = form->DataSource();
  m_image->SetImageList(form->ImageList());
  m_classTypeFieldName = form->ClassTypeFieldName();
  // Without a dataset the row has neither editor nor caption.
  if (DataSet()) {
    // A missing field leaves the row without an editor, though it still gets a label. CreateEditor
    // also sets m_isBoolean, on which the label and the layout below depend.
    if (TField* field = GetParamField()) CreateEditor(*field);
    if (!m_isBoolean) {
      m_label = new TOVLabel(this, this);
      m_label->SetBounds(kEditorLeft, kCaptionTop, m_label->Width(), m_label->Height());
    }
  }
  // A check box carries its own caption, so a boolean row needs no label line: its controls run
  // from 7 to 26 in a height of 30, those of other rows from 22 to 41 in a height of 45.
  const int rowTop = m_isBoolean ? kCaptionTop : kEditorTop;
  m_image->SetBounds(3, rowTop, 18, kRowHeight);
  if (m_editor) m_editor->SetBounds(kEditorLeft, rowTop, kEditorWidth, kRowHeight);
  m_deleteButton->SetBounds(372, rowTop, kRowHeight, kRowHeight);
  SetBounds(0, top, kPanelWidth, m_isBoolean ? CBooleanHeight : CHeight);
  UpdateControls();
  SetVisible(true);
}

TOVParamOverridePanel::~TOVParamOverridePanel() = default;

void TOVParamOverridePanel::CreateEditor(TField& field) {
  const TOVTable* table = dynamic_cast<const TOVTable*>(DataSet());
  const TOVFieldDef* def = table ? table->FieldDefOf(&field) : nullptr;
  // If the dataset is not a TOVTable, or has no definition for the field, the type falls back to
  // string and the default branch makes a plain edit.
  const int32_t type = def ? def->APIFieldType() : OA_TYPE_STRING;
  const QString name = m_override->ParamFieldName();
  auto changed = [this](TObject*) { EditorChanged(); };
  switch (type) {
    case OA_TYPE_RECORD_ID:
    case OA_TYPE_INTEGER:
    case OA_TYPE_UNSIGNED:
    case OA_TYPE_UNSIGNED_LONG: {
      auto* edit = new TOVDBUnitEdit(this, this);
      edit->SetMin(m_override->MinValue());
      edit->SetMax(m_override->MaxValue());
      edit->SetDataSource(m_dataSource);
      edit->SetDataField(name);
      edit->OnChange = changed;
      m_editor = edit;
      break;
    }
    case OA_TYPE_BOOLEAN: {
      auto* box = new TOVDBCheckBox(this, this);
      box->SetCaption(m_override->Caption());
      box->SetDataSource(m_dataSource);
      box->SetDataField(name);
      box->OnClick = changed;
      m_editor = box;
      m_isBoolean = true;
      break;
    }
    case OA_TYPE_DURATION: {
      auto* edit = new TOVDBDurationEdit(this, this);
      edit->SetDurPrecision(m_form->DurPrecision());
      edit->SetDurUnit(m_form->DurUnit());
      edit->SetDataSource(m_dataSource);
      edit->SetDataField(name);
      edit->OnChange = changed;
      m_editor = edit;
      break;
    }
    case OA_TYPE_DATE_TIME: {
      auto* edit = new TOVDBDateTimeEdit(this, this);
      edit->SetDataSource(m_dataSource);
      edit->SetDataField(name);
      // The field's change is the edit's report of a new value.
      edit->OnDataChange = changed;
      m_editor = edit;
      break;
    }
    case OA_TYPE_ENUMERATED: {
      TDataSource* list = m_override->ListSource();
      auto* lookup = list ? dynamic_cast<TOVEnumLookupDataSet*>(list->DataSet()) : nullptr;
      // The list has to be a TOVEnumLookupDataSet, which names the key and text fields. Otherwise
      // this break leaves the switch and the row has a label but no editor.
      if (!lookup) break;
      // Opened before its key and text fields are asked for; the row does not close it again.
      if (!lookup->Active()) lookup->Open();
      auto* combo = new TOVDBLookupComboBox(this, this);
      combo->SetListSource(list);
      combo->SetKeyField(lookup->GetKeyField()->FieldName());
      combo->SetListField(lookup->GetTextField()->FieldName());
      combo->SetDataSource(m_dataSource);
      combo->SetDataField(name);
      // The activated signal fires when the user picks an entry, not when the combo box is set
      // from code.
      QObject::connect(combo, &QComboBox::activated, [this] { EditorChanged(); });
      m_editor = combo;
      break;
    }
    default: {
      auto* edit = new TOVDBEdit(this, this);
      edit->SetDataSource(m_dataSource);
      edit->SetDataField(name);
      edit->OnChange = changed;
      m_editor = edit;
      break;
    }
  }
}

TDataSet* TOVParamOverridePanel::DataSet() const { return m_dataSource ? m_dataSource->DataSet() : nullptr; }

// An empty name, a missing dataset and an Exception from the lookup all come back as nullptr, so
// callers have one case to test.
TField* TOVParamOverridePanel::FindField(const QString& name) const {
  TDataSet* dataSet = DataSet();
  try {
    return dataSet && !name.isEmpty() ? dataSet->FindField(name) : nullptr;
  } catch (const Exception&) {
    return nullptr;
  }
}

TField* TOVParamOverridePanel::GetParamField() const { return FindField(m_override->ParamFieldName()); }

TField* TOVParamOverridePanel::GetImageField() const { return FindField(m_override->ImageFieldName()); }

void TOVParamOverridePanel::UpdateControls() {
  // Starting again from the item's caption keeps the suffix below from piling up when
  // UpdateControls runs more than once.
  SetLabelCaption(m_override->Caption());
  SetImageIndex(GetImageIndexWithFieldName(m_override->ImageFieldName()));
  const TField* field = GetParamField();
  m_deleteButton->SetVisible(field && field->CanModify());
  SetReadOnly(m_override->ReadOnly());
  if (m_form->OnDisplayOverride) {
    bool notAvailable = false;
    m_form->OnDisplayOverride(notAvailable);
    if (notAvailable) SetLabelCaption(GetLabelCaption() + QStringLiteral(" (Not Available)"));
  }
}

int TOVParamOverridePanel::GetImageIndexWithFieldName(const QString& fieldName) {
  if (ComponentState() & (csLoading | csDestroying)) return -1;
  TDataSet* dataSet = DataSet();
  if (!dataSet) return -1;
  TField* field = dataSet->FieldByName(fieldName);
  int index = -1;
  if (m_form->OnGetImageIndex) m_form->OnGetImageIndex(field, index);
  return index;
}

void TOVParamOverridePanel::EditorChanged() {
  // A change reported while the dataset is not being edited leaves the image alone, since the
  // record then has no new value of its own.
  if (IsEditing(DataSet())) UpdateImage();
}

// An edited value belongs to the record itself, so the image comes from the record's class type
// field instead of the item's image field.
void TOVParamOverridePanel::UpdateImage() { SetImageIndex(GetImageIndexWithFieldName(m_classTypeFieldName)); }

// Deleting clears the image field and leaves the parameter field alone, which only has to exist.
// Other edits pending in the record are posted along with it. The image field is read again after
// the post, so that the row shows its new state.
void TOVParamOverridePanel::DeleteOverride() {
  TField* paramField = GetParamField();
  TField* imageField = GetImageField();
  if (!paramField || !imageField) return;
  TDataSet* dataSet = DataSet();
  if (!IsEditing(dataSet)) dataSet->Edit();
  imageField->Clear();
  dataSet->Post();
  SetImageIndex(GetImageIndexWithFieldName(m_override->ImageFieldName()));
}

QString TOVParamOverridePanel::GetLabelCaption() const {
  if (m_label) return m_label->Caption();
  if (auto* box = dynamic_cast<TOVDBCheckBox*>(m_editor)) return box->text();
  return {};
}

void TOVParamOverridePanel::SetLabelCaption(const QString& caption) {
  if (m_label)
    m_label->SetCaption(caption);
  else if (auto* box = dynamic_cast<TOVDBCheckBox*>(m_editor))
    box->SetCaption(caption);
}

int TOVParamOverridePanel::GetImageIndex() const { return m_image->ImageIndex(); }

void TOVParamOverridePanel::SetImageIndex(int index) {
  m_image->SetImageIndex(index);
  UpdateDeleteButton();
}

// The button is off for a value at the first level and for a read-only row. With the form's
// default first level index of -1, an image index of -1 turns it off too.
void TOVParamOverridePanel::UpdateDeleteButton() {
  m_deleteButton->setEnabled(m_image->ImageIndex() != m_form->FirstLevelClassImageIndex() && !GetReadOnly());
}

void TOVParamOverridePanel::SetImageList(TCustomImageList* list) { m_image->SetImageList(list); }

void TOVParamOverridePanel::SetDataSource(TDataSource* source) { m_dataSource = source; }

bool TOVParamOverridePanel::GetReadOnly() const {
  const TField* field = GetParamField();
  return m_readOnly || !field || !field->CanModify();
}

// Keeps the requested flag but gives the editor the effective one: if false is requested and the
// field cannot be modified, the editor is still read-only.
void TOVParamOverridePanel::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  const bool editorReadOnly = GetReadOnly();
  // SetReadOnly is called through the concrete type, so an editor type added to CreateEditor needs
  // a branch here too, or it is not told of the flag.
  if (auto* edit = dynamic_cast<TOVDBUnitEdit*>(m_editor))
    edit->SetReadOnly(editorReadOnly);
  else if (auto* box = dynamic_cast<TOVDBCheckBox*>(m_editor))
    box->SetReadOnly(editorReadOnly);
  else if (auto* duration = dynamic_cast<TOVDBDurationEdit*>(m_editor))
    duration->SetReadOnly(editorReadOnly);
  else if (auto* date = dynamic_cast<TOVDBDateTimeEdit*>(m_editor))
    date->SetReadOnly(editorReadOnly);
  else if (auto* combo = dynamic_cast<TOVDBLookupComboBox*>(m_editor))
    combo->SetReadOnly(editorReadOnly);
  else if (auto* text = dynamic_cast<TOVDBEdit*>(m_editor))
    text->SetReadOnly(editorReadOnly);
  UpdateDeleteButton();
}

// ---- TOVParamOverrideForm

TOVParamOverrideForm::TOVParamOverrideForm(TComponent* owner)
    : TForm(owner), m_paramsScrollBox(new TScrollBox(this, this)), m_modalButtonBar(new TOVModalButtonBar(this, this)) {
  SetName(QStringLiteral("OVParamOverrideForm"));
  SetBorderStyle(bsSizeToolWin);
  resize(431, 400);
  m_paramsScrollBox->SetName(QStringLiteral("ParamsScrollBox"));
  m_paramsScrollBox->setFrameShape(QFrame::NoFrame);
  m_paramsScrollBox->SetAlign(alClient);
  m_modalButtonBar->SetName(QStringLiteral("ModalButtonBar"));
  m_modalButtonBar->SetButtons({ovmbOk, ovmbCancel});
  m_modalButtonBar->OnModalButtonClick = [this](TObject* sender, TOVModalButton button) {
    ModalButtonBarModalButtonClick(sender, button);
  };
}

TOVParamOverrideForm::~TOVParamOverrideForm() { ReleaseDataSource(); }

// Tops add up from the rows' heights: a text, a boolean and another text row start at 0, 45 and
// 75.
void TOVParamOverrideForm::AddParamsPanels(TOVParamsOverride& paramsOverride) {
  int top = 0;
  for (int i = 0; i < paramsOverride.Count(); ++i) {
    auto* panel = new TOVParamOverridePanel(this, top, paramsOverride.Items(i));
    m_panels.push_back(panel);
    top += panel->Height();
  }
}

void TOVParamOverrideForm::ClearParamsPanels() {
  std::vector<TOVParamOverridePanel*> panels;
  // The list is emptied before the rows are freed, so nothing that runs during Free can reach a
  // half-destroyed row through m_panels.
  panels.swap(m_panels);
  for (TOVParamOverridePanel* panel : panels) panel->Free();
}

void TOVParamOverrideForm::SetImageList(TCustomImageList* list) {
  m_imageList = list;
  for (TOVParamOverridePanel* panel : m_panels) panel->SetImageList(list);
}

void TOVParamOverrideForm::SetDataSource(TDataSource* source) {
  if (source == m_dataSource) return;
  ReleaseDataSource();
  m_dataSource = source;
  if (source) {
    source->FreeNotification(this);
    m_previousStateChange = source->OnStateChange;
    source->OnStateChange = [this](TObject* sender) { DataSourceStateChange(sender); };
  }
  for (TOVParamOverridePanel* panel : m_panels) panel->SetDataSource(source);
  UpdateButtons();
}

void TOVParamOverrideForm::ReleaseDataSource() {
  if (!m_dataSource) return;
  m_dataSource->OnStateChange = std::move(m_previousStateChange);
  // The content of a moved-from handler cannot be relied on, and DataSourceStateChange tests it,
  // so it is emptied explicitly.
  m_previousStateChange = nullptr;
  m_dataSource->RemoveFreeNotification(this);
  m_dataSource = nullptr;
}

void TOVParamOverrideForm::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_dataSource) {
    // The source itself is going, so its handler is not put back as in ReleaseDataSource; the
    // pointers are just dropped, here and in the rows.
    m_dataSource = nullptr;
    m_previousStateChange = nullptr;
    for (TOVParamOverridePanel* panel : m_panels) panel->SetDataSource(nullptr);
  }
  if (component == m_imageList) SetImageList(nullptr);
}

void TOVParamOverrideForm::UpdateButtons() {
  const bool editing = m_dataSource && IsEditing(m_dataSource->DataSet());
  m_modalButtonBar->SetEnabledButtons(editing ? TOVModalButtons{ovmbOk, ovmbCancel} : TOVModalButtons{ovmbOk});
}

void TOVParamOverrideForm::DataSourceStateChange(TObject* sender) {
  UpdateButtons();
  if (m_previousStateChange) m_previousStateChange(sender);
}

void TOVParamOverrideForm::ModalButtonBarModalButtonClick(TObject*, TOVModalButton button) {
  TDataSet* dataSet = m_dataSource ? m_dataSource->DataSet() : nullptr;
  if (button == ovmbOk) {
    // Post comes before the modal result: if it throws, the result is not set and the form stays
    // open.
    if (dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) dataSet->Post();
    SetModalResult(mrOk);
  } else if (button == ovmbCancel) {
    if (dataSet) dataSet->Cancel();
    SetModalResult(mrCancel);
  }
}
