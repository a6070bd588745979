#pragma once
// Data-aware controls: an edit and a memo that show and write one field of
// the current record, and a combo box that picks the field's value from the
// keys of a list dataset, showing their list field. Each follows its field
// through a field data link whose data-change handler shows the value; a
// descendant may put a handler of its own in front of it.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <memory>
#include <vector>

#include "platform/com/Variant.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/EnumSet.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/StdCtrls.h"

// Leaving a data-aware control hands its edit to the field; a value the
// field refuses is shown to the user and the control keeps the focus.
OVORVANE20_EXPORT void UpdateRecordOnExit(TFieldDataLink& link, QWidget& control);

// What the data-aware edit and memo share: the field data link and the
// read-only state, with the widget taking typing only when neither the
// control is read-only nor its field unmodifiable. Base is TEdit or TMemo.
template <class Base>
class TDBTextControlOf : public Base {
 public:
  explicit TDBTextControlOf(TComponent* owner, QWidget* parent = nullptr) : Base(owner, parent) {
    m_dataLink.SetControl(this);
    m_dataLink.OnActiveChange = [this](TObject*) { UpdateEditState(); };
    UpdateEditState();
  }

  TDataSource* DataSource() const { return m_dataLink.DataSource(); }
  void SetDataSource(TDataSource* source) { m_dataLink.SetDataSource(source); }
  const QString& DataField() const { return m_dataLink.FieldName(); }
  void SetDataField(const QString& name) { m_dataLink.SetFieldName(name); }
  TField* Field() const { return m_dataLink.Field(); }
  // The link's read-only state.
  bool ReadOnly() const override { return m_dataLink.ReadOnly(); }
  void SetReadOnly(bool readOnly) override {
    m_dataLink.SetReadOnly(readOnly);
    UpdateEditState();
  }

 protected:
  // The link the control shows its field through.
  TFieldDataLink& DataLink() { return m_dataLink; }
  const TFieldDataLink& DataLink() const { return m_dataLink; }
  void UpdateEditState() { Base::setReadOnly(ReadOnly() || !Field() || !Field()->CanModify()); }
  void focusOutEvent(QFocusEvent* event) override {
    Base::focusOutEvent(event);
    UpdateRecordOnExit(m_dataLink, *this);
  }

  // Set while the control shows the field's value, which is no edit of the user's.
  bool m_showing = false;

 private:
  TFieldDataLink m_dataLink;
};

class OVORVANE20_EXPORT TDBEdit : public TDBTextControlOf<TEdit> {
  OV_CLASS(TDBEdit, TEdit)
 public:
  explicit TDBEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TDBEdit() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowField();
};

class OVORVANE20_EXPORT TDBMemo : public TDBTextControlOf<TMemo> {
  OV_CLASS(TDBMemo, TMemo)
 public:
  explicit TDBMemo(TComponent* owner, QWidget* parent = nullptr);
  ~TDBMemo() override;

 protected:
  // Lines end at CR LF, CR or LF.
  void SetLinesFromField(const QString& text);
  void keyPressEvent(QKeyEvent* event) override;
};

// Shows the picture its field holds (the bytes of a PNG, JPEG or BMP image);
// nothing for a null field or bytes that are no picture.
class OVORVANE20_EXPORT TDBImage : public TControlOf<QLabel> {
  OV_CLASS(TDBImage, TWinControl)
 public:
  explicit TDBImage(TComponent* owner, QWidget* parent = nullptr);
  ~TDBImage() override;

  void SetDataSource(TDataSource* source) { m_dataLink.SetDataSource(source); }
  void SetDataField(const QString& name) { m_dataLink.SetFieldName(name); }
  TField* Field() const { return m_dataLink.Field(); }
  bool ReadOnly() const { return m_dataLink.ReadOnly(); }
  void SetReadOnly(bool readOnly) { m_dataLink.SetReadOnly(readOnly); }

 private:
  TFieldDataLink m_dataLink;
};

// The combo box follows its data field's value among the keys (KeyField) of
// the records of ListSource and shows their ListField; picking an entry
// writes its key to the field.
class OVORVANE20_EXPORT TDBLookupComboBox : public TColorControlOf<QComboBox> {
  OV_CLASS(TDBLookupComboBox, TWinControl)
 public:
  // 145 x 21.
  explicit TDBLookupComboBox(TComponent* owner, QWidget* parent = nullptr);
  ~TDBLookupComboBox() override;

  TDataSource* DataSource() const { return m_dataLink.DataSource(); }
  virtual void SetDataSource(TDataSource* source) { m_dataLink.SetDataSource(source); }
  const QString& DataField() const { return m_dataLink.FieldName(); }
  virtual void SetDataField(const QString& name) { m_dataLink.SetFieldName(name); }
  TField* Field() const { return m_dataLink.Field(); }
  TDataSource* ListSource() const;
  void SetListSource(TDataSource* source);
  const QString& KeyField() const { return m_keyField; }
  void SetKeyField(const QString& name);
  // Several names separated by ";"; the entries show the one at ListFieldIndex.
  const QString& ListField() const { return m_listField; }
  void SetListField(const QString& names);
  int ListFieldIndex() const { return m_listFieldIndex; }
  void SetListFieldIndex(int index);
  // The key the field holds (Null when none or not in the list).
  const OleVariant& KeyValue() const { return m_keyValue; }
  void SetKeyValue(const OleVariant& value);
  // The list is shown, opened and closed.
  bool ListVisible() const { return m_listVisible; }
  bool ListActive() const;
  virtual bool ReadOnly() const { return m_dataLink.ReadOnly(); }
  virtual void SetReadOnly(bool readOnly) { m_dataLink.SetReadOnly(readOnly); }
  bool Enabled() const { return isEnabled(); }
  virtual void SetEnabled(bool enabled) { setEnabled(enabled); }
  // Opens and closes the list.
  virtual void DropDown();
  virtual void CloseUp();

  void showPopup() override { DropDown(); }
  void hidePopup() override { CloseUp(); }

  // After an entry is picked.
  TNotifyEvent OnClick;

 protected:
  TFieldDataLink& DataLink() { return m_dataLink; }
  // The list field whose text the entries show.
  TField* ShownListField() const;
  // Reads the entries from the list dataset again.
  void UpdateListFields();
  virtual void KeyValueChanged();

 private:
  class TListLink;
  void ShowField();
  void Pick(int index);

  TFieldDataLink m_dataLink;
  std::unique_ptr<TListLink> m_listLink;
  std::vector<OleVariant> m_keys;
  OleVariant m_keyValue;
  QString m_keyField;
  QString m_listField;
  int m_listFieldIndex = 0;
  bool m_listVisible = false;
  bool m_filling = false;
};

// The drop-down list of a lookup field: the ListField texts of the records of
// a list dataset, each standing for its KeyField value.
class OVORVANE20_EXPORT TPopupDataList : public TControlOf<QListWidget> {
  OV_CLASS(TPopupDataList, TWinControl)
 public:
  explicit TPopupDataList(TComponent* owner);
  ~TPopupDataList() override;

  // Reads the entries from the dataset's records; the dataset stays put.
  void Fill(TDataSet* dataSet, const QString& keyField, const QString& listField);
  // The key of the chosen entry; Null without one.
  OleVariant KeyValue() const;
  // Chooses the entry of that key (none when it is not in the list).
  void SetKeyValue(const OleVariant& value);

 private:
  std::vector<OleVariant> m_keys;
};

// The record navigator's buttons, in their order on the bar.
enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TNavButtonSet = TEnumSet<TNavigateBtn, 10>;
using ENavClick = std::function<void(TObject* sender, TNavigateBtn button)>;

// A navigator button: its place on the bar, two glyphs (enabled, disabled)
// and, with RepeatsWhileHeld, clicks repeated while it is held down.
class OVORVANE20_EXPORT TNavButton : public TSpeedButton {
  OV_CLASS(TNavButton, TSpeedButton)
 public:
  explicit TNavButton(TComponent* owner, QWidget* parent = nullptr);
  ~TNavButton() override;

  TNavigateBtn Index() const { return m_index; }
  void SetIndex(TNavigateBtn index) { m_index = index; }
  // Held down, the button clicks after 400 ms and then every 100 ms, on the
  // platform's timer (so on a driven clock too).
  bool RepeatsWhileHeld() const { return m_repeatsWhileHeld; }
  void SetRepeatsWhileHeld(bool value) { m_repeatsWhileHeld = value; }

  // Runs when the button is pressed down (before its click).
  TNotifyEvent OnMouseDown;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void RepeatTimer();

  TNavigateBtn m_index = nbFirst;
  bool m_repeatsWhileHeld = false;
  std::unique_ptr<TTimer> m_repeatTimer;
};
