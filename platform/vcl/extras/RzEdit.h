#pragma once
// The third-party combo box and button edits the system's controls derive
// from. The combo box keeps its entries across a re-creation of its window
// (as the platform's list did) but not the selected one. A button edit is an
// edit field with a main and an alternate button beside it; the edit field
// comes from a factory a descendant replaces, and its keys and mouse events
// reach the button edit's own events.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <functional>

#include "platform/vcl/ColorControl.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ListCtrls.h"

class QToolButton;
class TDataSource;
class TDBEdit;
class TField;

class OVORVANE20_EXPORT TRzComboBox : public TColorControlOf<QComboBox> {
  OV_CLASS(TRzComboBox, TWinControl)
 public:
  // 145 x 21, an editable drop-down.
  explicit TRzComboBox(TComponent* owner, QWidget* parent = nullptr);
  ~TRzComboBox() override;

  TComboBoxStyle Style() const { return isEditable() ? csDropDown : csDropDownList; }
  void SetStyle(TComboBoxStyle style);
  QStringList Items() const;
  void SetItems(const QStringList& items);
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index) { setCurrentIndex(index); }
  QString Text() const { return currentText(); }
  // The edit part of a drop-down; nullptr for a list.
  QLineEdit* EditPart() const { return lineEdit(); }
  // The window made again: the entries stay, the selection goes.
  void RecreateWnd();

  TNotifyEvent OnChange;

 protected:
  virtual void DestroyWnd() {}
  virtual void CreateWnd() {}
};

class OVORVANE20_EXPORT TRzButtonEdit : public TControlOf<QFrame> {
  OV_CLASS(TRzButtonEdit, TWinControl)
 public:
  // 121 x 21; the main button shows, the alternate one does not.
  explicit TRzButtonEdit(TComponent* owner, QWidget* parent = nullptr);
  ~TRzButtonEdit() override;

  // Made by CreateEditField on first demand.
  TEdit* EditField();
  QToolButton* Button() const { return m_button; }
  QToolButton* AltButton() const { return m_altButton; }
  bool ButtonVisible() const;
  void SetButtonVisible(bool visible);
  bool AltBtnVisible() const;
  void SetAltBtnVisible(bool visible);

  QString Text() { return EditField()->Text(); }
  void SetText(const QString& text) { EditField()->SetText(text); }
  // The edit field's read-only state.
  bool ReadOnly() { return EditField()->ReadOnly(); }
  void SetReadOnly(bool readOnly) { EditField()->SetReadOnly(readOnly); }
  // The button edit with its edit field and buttons.
  bool Enabled() const { return isEnabled(); }
  virtual void SetEnabled(bool enabled) { setEnabled(enabled); }
  // Off: the edit field takes no typing, pasting, cutting or dropping, while
  // it stays writable for code and its buttons stay as they are (a value
  // chosen with the button, never typed). On by default.
  bool AllowKeyEdit() const { return m_allowKeyEdit; }
  void SetAllowKeyEdit(bool allow) { m_allowKeyEdit = allow; }

  TNotifyEvent OnButtonClick;
  TNotifyEvent OnAltBtnClick;
  TNotifyEvent OnChange;
  // Keys and mouse events of the edit field reach OnKeyDown, OnMouseDown,
  // OnMouseMove and OnMouseUp with the button edit as sender.

 protected:
  // The edit field, parented by the button edit (its events are wired after).
  virtual TEdit* CreateEditField();
  // A key pressed in the edit field; the normal handling is OnKeyDown.
  virtual void EditKeyDown(uint16_t& key, TShiftState shift);
  void ButtonClick();
  static bool IsCtrlEnter(uint16_t key, TShiftState shift);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // An input event of the edit field that AllowKeyEdit off refuses.
  bool RefusesInput(QEvent* event) const;

  TEdit* m_editField = nullptr;
  bool m_allowKeyEdit = true;
  QToolButton* m_button;
  QToolButton* m_altButton;
};

class OVORVANE20_EXPORT TRzDBButtonEdit : public TRzButtonEdit {
  OV_CLASS(TRzDBButtonEdit, TRzButtonEdit)
 public:
  using TRzButtonEdit::TRzButtonEdit;
  ~TRzDBButtonEdit() override;

  TDBEdit* DBEditField();
  TDataSource* DataSource();
  void SetDataSource(TDataSource* source);
  QString DataField();
  void SetDataField(const QString& name);
  TField* Field();

 protected:
  TEdit* CreateEditField() override;
};
