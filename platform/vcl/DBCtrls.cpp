/*
 * Ties edits, memos, a picture label and a lookup combo box to dataset fields, and adds a keyed
 * list and a repeating button. A field's value arrives through the link's OnDataChange handler,
 * which fills the control; the user's typing marks the link as modified, and OnUpdateData writes
 * the text to the field. Filling a control can raise the same signals as typing, so m_showing and
 * m_filling are set around it. Both lists keep a vector of keys parallel to their rows, so keys
 * and entries must be cleared and added together.
 */
#include "platform/vcl/DBCtrls.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>

#include "platform/vcl/DBFields.h"
#include "platform/vcl/Dialogs.h"

namespace {

// A key that changes the text: the edit must be editing its field first.
bool IsEditingKey(const QKeyEvent* event) {
  // Tested by key code, because any text these keys carry is a control character that the print
  // test below turns down.
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
  // The empty test comes first because at(0) needs a character, and keys such as the arrows have
  // none. Ctrl+C is not an editing key, so copying does not start an edit.
  return !event->text().isEmpty() && event->text().at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier);
}

}  // namespace

void UpdateRecordOnExit(TFieldDataLink& link, QWidget& control) {
  try {
    link.UpdateRecord();
  } catch (const Exception& error) {
    control.setFocus();
    ShowMessage(error.Message());
  }
}

// ---- TDBEdit

TDBEdit::TDBEdit(TComponent* owner, QWidget* parent) : TDBTextControlOf<TEdit>(owner, parent) {
  DataLink().OnDataChange = [this](TObject*) { ShowField(); };
  // The text depends on the editing state as well as the value, so a change of either shows the
  // field again.
  DataLink().OnEditingChange = [this](TObject*) { ShowField(); };
  DataLink().OnUpdateData = [this](TObject*) {
    if (Field()) Field()->SetText(Text());
  };
  QObject::connect(this, &QLineEdit::textEdited, [this] {
    if (!m_showing) DataLink().Modified();
  });
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::ShowField() {
  TField* field = Field();
  m_showing = true;
  setText(!field ? QString() : DataLink().Editing() ? field->Text() : field->DisplayText());
  m_showing = false;
  UpdateEditState();
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
  // Escape is taken only when there is typing to drop; otherwise it goes on to the base class.
  if (event->key() == Qt::Key_Escape && DataLink().IsModified()) {
    DataLink().Reset();
    return;
  }
  // Edit() runs before the base class sees the key, so the character lands in a field already
  // being edited. If Edit() refuses, the key is swallowed and the text stays as it was.
  if (IsEditingKey(event) && !isReadOnly() && !DataLink().Edit()) return;
  TEdit::keyPressEvent(event);
}

// ---- TDBMemo

TDBMemo::TDBMemo(TComponent* owner, QWidget* parent) : TDBTextControlOf<TMemo>(owner, parent) {
  DataLink().OnDataChange = [this](TObject*) {
    SetLinesFromField(Field() ? Field()->AsString() : QString());
    UpdateEditState();
  };
  DataLink().OnEditingChange = [this](TObject*) { UpdateEditState(); };
  // The platform's text: lines joined by CR LF.
  DataLink().OnUpdateData = [this](TObject*) {
    if (Field()) Field()->SetAsString(Lines().join(QStringLiteral("\r\n")));
  };
  // Unlike the edit's textEdited, textChanged also fires when the program sets the text, so
  // without m_showing merely showing a record would mark it modified.
  QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
    if (!m_showing) DataLink().Modified();
  });
}

TDBMemo::~TDBMemo() = default;

TDBImage::TDBImage(TComponent* owner, QWidget* parent) : TControlOf<QLabel>(owner, parent) {
  m_dataLink.SetControl(this);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMinimumHeight(40);
  m_dataLink.OnDataChange = [this](TObject*) {
    QPixmap picture;
    // With no field, a field of another type or a null one, the pixmap stays empty, which clears
    // the previous record's picture.
    if (auto* blob = dynamic_cast<TBlobField*>(Field()); blob && !blob->IsNull()) picture.loadFromData(blob->AsBytes());
    setPixmap(picture);
  };
}

TDBImage::~TDBImage() = default;

void TDBMemo::SetLinesFromField(const QString& text) {
  // CR LF must be the first alternative: "a\r\nb" then gives two lines, while matching CR first
  // would put an empty line between them.
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  m_showing = true;
  // Splitting an empty string would give one empty line, so empty text is turned into no lines
  // here.
  SetLines(text.isEmpty() ? QStringList() : text.split(lineEnd));
  m_showing = false;
}

void TDBMemo::keyPressEvent(QKeyEvent* event) {
  // Return and Enter carry no printable text, so IsEditingKey misses them, yet in a memo they
  // insert a line.
  const bool editing = IsEditingKey(event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (editing && !isReadOnly() && !DataLink().Edit()) return;
  TMemo::keyPressEvent(event);
}

// ---- TDBLookupComboBox

// The link to the list dataset: the entries are read again when it opens,
// closes or changes, not when it only scrolls.
class TDBLookupComboBox::TListLink : public TDataLink {
  OV_CLASS(TListLink, TDataLink)
 public:
  explicit TListLink(TDBLookupComboBox& box) : m_box(box) {}

 protected:
  void ActiveChanged() override { m_box.UpdateListFields(); }
  void DataSetChanged() override { m_box.UpdateListFields(); }
  void DataSetScrolled(int) override {}
  void LayoutChanged() override { m_box.UpdateListFields(); }

 private:
  TDBLookupComboBox& m_box;
};

TDBLookupComboBox::TDBLookupComboBox(TComponent* owner, QWidget* parent)
    : TColorControlOf<QComboBox>(owner, parent), m_listLink(std::make_unique<TListLink>(*this)),
      m_keyValue(OleVariant::Null()) {
  resize(145, 21);
  SetColor(clWindow);
  m_dataLink.SetControl(this);
  m_dataLink.OnDataChange = [this](TObject*) { ShowField(); };
  // activated fires for the user's choice and not for setCurrentIndex, so showing a value does not
  // count as a pick.
  QObject::connect(this, &QComboBox::activated, [this](int index) { Pick(index); });
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

TDataSource* TDBLookupComboBox::ListSource() const { return m_listLink->DataSource(); }

void TDBLookupComboBox::SetListSource(TDataSource* source) { m_listLink->SetDataSource(source); }

void TDBLookupComboBox::SetKeyField(const QString& name) {
  m_keyField = name;
  UpdateListFields();
}

void TDBLookupComboBox::SetListField(const QString& names) {
  m_listField = names;
  UpdateListFields();
}

void TDBLookupComboBox::SetListFieldIndex(int index) {
  m_listFieldIndex = index;
  UpdateListFields();
}

void TDBLookupComboBox::SetKeyValue(const OleVariant& value) {
  m_keyValue = value;
  KeyValueChanged();
}

bool TDBLookupComboBox::ListActive() const { return m_listLink->Active(); }

void TDBLookupComboBox::DropDown() {
  if (!ListActive() || m_listVisible) return;
  m_listVisible = true;
  // The qualified call is needed: this class's showPopup calls DropDown, so an unqualified one
  // would come straight back here.
  QComboBox::showPopup();
}

void TDBLookupComboBox::CloseUp() {
  m_listVisible = false;
  QComboBox::hidePopup();
}

TField* TDBLookupComboBox::ShownListField() const {
  TDataSet* dataSet = m_listLink->DataSet();
  if (!ListActive() || m_listField.isEmpty()) return nullptr;
  const std::vector<TField*> fields = dataSet->GetFieldList(m_listField);
  if (fields.empty()) return nullptr;
  // An index out of range falls back to the first field: with "A;B", index 1 shows B and index 2
  // shows A.
  return m_listFieldIndex >= 0 && m_listFieldIndex < int(fields.size()) ? fields[size_t(m_listFieldIndex)]
                                                                         : fields.front();
}

void TDBLookupComboBox::UpdateListFields() {
  // Clearing the box or walking the dataset may lead back here; a nested rebuild would mix its
  // entries with the ones being read.
  if (m_filling) return;
  m_filling = true;
  m_keys.clear();
  clear();
  TDataSet* dataSet = m_listLink->DataSet();
  try {
    TField* listField = ShownListField();
    TField* keyField = listField && !m_keyField.isEmpty() ? dataSet->FieldByName(m_keyField) : nullptr;
    if (keyField) {
      // Read without moving the list dataset for its other controls.
      const TBookmark bookmark = dataSet->GetBookmark();
      dataSet->DisableControls();
      try {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
          m_keys.push_back(keyField->Value());
          addItem(listField->DisplayText());
        }
        dataSet->GotoBookmark(bookmark);
      } catch (...) {
        // Each DisableControls needs its EnableControls, also when reading a record throws.
        dataSet->EnableControls();
        throw;
      }
      dataSet->EnableControls();
    }
  } catch (...) {
    m_filling = false;
    throw;
  }
  m_filling = false;
  // Clearing the box lost its current entry, but m_keyValue survived, so the entry is looked up
  // again among the new keys.
  KeyValueChanged();
}

// Selects the first entry whose key equals m_keyValue: for keys 10, 20, 20 and the value 20 that
// is index 1. A Null value or an unknown key gives -1, which shows no entry.
void TDBLookupComboBox::KeyValueChanged() {
  int index = -1;
  for (size_t i = 0; i < m_keys.size() && index < 0; ++i)
    if (!VarIsNull(m_keyValue) && m_keys[i] == m_keyValue) index = int(i);
  // The former state is put back rather than false, so a call made during a fill does not end it
  // early.
  const bool filling = m_filling;
  m_filling = true;
  setCurrentIndex(index);
  m_filling = filling;
}

void TDBLookupComboBox::ShowField() {
  TField* field = Field();
  SetKeyValue(field ? field->Value() : OleVariant::Null());
}

void TDBLookupComboBox::Pick(int index) {
  if (m_filling || index < 0 || index >= int(m_keys.size())) return;
  // A copy, because writing the field may cause the list to be read again, which would invalidate
  // a reference into m_keys.
  const OleVariant key = m_keys[size_t(index)];
  // A data source or a field name alone makes the box count as bound; while no field is found, a
  // pick is then undone rather than kept as a free value.
  if (m_dataLink.DataSource() || !m_dataLink.FieldName().isEmpty()) {
    // The field takes the key only while it can be edited; otherwise the
    // shown entry goes back to the field's value.
    if (Field() && m_dataLink.Edit()) {
      Field()->SetValue(key);
    } else {
      KeyValueChanged();
    }
  } else {
    SetKeyValue(key);
  }
  if (OnClick) OnClick(this);
}

// ---- TPopupDataList

TPopupDataList::TPopupDataList(TComponent* owner) : TControlOf<QListWidget>(owner) {
  // Never the active window: a click on it leaves the focus with the editor.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setFocusPolicy(Qt::NoFocus);
}

TPopupDataList::~TPopupDataList() = default;

void TPopupDataList::Fill(TDataSet* dataSet, const QString& keyField, const QString& listField) {
  clear();
  m_keys.clear();
  if (!dataSet || !dataSet->Active()) return;
  TField* key = dataSet->FieldByName(keyField);
  TField* text = dataSet->FieldByName(listField);
  const TBookmark place = dataSet->GetBookmark();
  dataSet->DisableControls();
  try {
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
      m_keys.push_back(key->Value());
      addItem(text->DisplayText());
    }
    // The bookmark is checked because a dataset may have no current record to go back to.
    if (!place.isEmpty()) dataSet->GotoBookmark(place);
  } catch (...) {
    dataSet->EnableControls();
    throw;
  }
  dataSet->EnableControls();
}

OleVariant TPopupDataList::KeyValue() const {
  const int row = currentRow();
  return row >= 0 && row < int(m_keys.size()) ? m_keys[size_t(row)] : OleVariant::Null();
}

// With duplicate keys the first entry is chosen, as in the combo box.
void TPopupDataList::SetKeyValue(const OleVariant& value) {
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (!VarIsClear(value) && m_keys[i] == value) {
      setCurrentRow(int(i));
      return;
    }
  setCurrentRow(-1);
}

// ---- TNavButton

namespace {
constexpr uint32_t InitRepeatPause = 400;
constexpr uint32_t RepeatPause = 100;
}  // namespace

TNavButton::TNavButton(TComponent* owner, QWidget* parent)
    : TSpeedButton(owner, parent), m_repeatTimer(std::make_unique<TTimer>(nullptr)) {
  SetNumGlyphs(2);
  m_repeatTimer->SetEnabled(false);
  m_repeatTimer->SetOnTimer([this](TObject*) { RepeatTimer(); });
}

TNavButton::~TNavButton() = default;

void TNavButton::mousePressEvent(QMouseEvent* event) {
  // Runs ahead of the base class, so the handler can act before the press can lead to a click.
  if (OnMouseDown && isEnabled()) OnMouseDown(this);
  TSpeedButton::mousePressEvent(event);
  // isDown() is read after the base class has handled the press, since that is what puts the
  // button down.
  if (m_repeatsWhileHeld && isDown()) {
    m_repeatTimer->SetInterval(InitRepeatPause);
    m_repeatTimer->SetEnabled(true);
  }
}

void TNavButton::mouseReleaseEvent(QMouseEvent* event) {
  // Stopped first, so no repeat follows the click that the release itself may cause.
  m_repeatTimer->SetEnabled(false);
  TSpeedButton::mouseReleaseEvent(event);
}

// Each tick shortens the pause before clicking: a button held for 650 ms repeats at about 400, 500
// and 600 ms. Once the button is found up or disabled the timer stops, and only a new press starts
// it again.
void TNavButton::RepeatTimer() {
  m_repeatTimer->SetInterval(RepeatPause);
  if (isDown() && isEnabled()) Click();
  else m_repeatTimer->SetEnabled(false);
}
