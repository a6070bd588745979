/*
 * Implements an editable combo box and an edit field with two buttons, plus a variant of the
 * latter bound to a data field. The button edit builds its buttons at once but its edit field only
 * when EditField is first called, and it then watches the field through an event filter. That
 * filter hands keys and mouse events to the button edit's handlers first and afterwards lets
 * RefusesInput decide whether the field may see them. The data variant replaces just the factory
 * and forwards its data properties to the field.
 */
#include "platform/vcl/extras/RzEdit.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <memory>
#include <QtWidgets/QToolButton>

#include "platform/vcl/DBCtrls.h"

// ---- TRzComboBox

TRzComboBox::TRzComboBox(TComponent* owner, QWidget* parent) : TColorControlOf<QComboBox>(owner, parent) {
  resize(145, 21);
  setEditable(true);
  SetColor(clWindow);
  // Fires for typed text and for a changed selection, including changes made by code. OnChange is
  // looked up at each signal, so it can be assigned at any time after construction.
  QObject::connect(this, &QComboBox::currentTextChanged, [this] {
    if (OnChange) OnChange(this);
  });
}

TRzComboBox::~TRzComboBox() = default;

void TRzComboBox::SetStyle(TComboBoxStyle style) { setEditable(style == csDropDown); }

QStringList TRzComboBox::Items() const {
  QStringList items;
  for (int i = 0; i < count(); ++i) items << itemText(i);
  return items;
}

void TRzComboBox::SetItems(const QStringList& items) {
  clear();
  addItems(items);
}

void TRzComboBox::RecreateWnd() {
  DestroyWnd();
  // Entries and typed text are copied first because SetItems clears the box. A plain list has no
  // text of its own to keep, so only an editable box saves it.
  const QStringList items = Items();
  const QString text = isEditable() ? currentText() : QString();
  SetItems(items);
  // Filling an empty combo box makes Qt select the first entry, so the selection is removed
  // explicitly. This also empties the edit part, which is why the saved text goes back afterwards.
  setCurrentIndex(-1);
  if (isEditable()) setEditText(text);
  CreateWnd();
}

// ---- TRzButtonEdit

TRzButtonEdit::TRzButtonEdit(TComponent* owner, QWidget* parent)
    : TControlOf<QFrame>(owner, parent), m_button(new QToolButton(this)), m_altButton(new QToolButton(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_button->setText(QStringLiteral("..."));
  m_altButton->setText(QStringLiteral("..."));
  m_altButton->hide();
  layout->addWidget(m_button);
  layout->addWidget(m_altButton);
  QObject::connect(m_button, &QToolButton::clicked, [this] { ButtonClick(); });
  QObject::connect(m_altButton, &QToolButton::clicked, [this] {
    if (OnAltBtnClick) OnAltBtnClick(this);
  });
  resize(121, 21);
}

TRzButtonEdit::~TRzButtonEdit() = default;

// Creation waits for the first call because a virtual call in the constructor would not reach a
// descendant's CreateEditField. An override must not call EditField, or anything built on it such
// as Text: m_editField is still null then and the call would recurse.
TEdit* TRzButtonEdit::EditField() {
  if (m_editField) return m_editField;
  m_editField = CreateEditField();
  // Position 0 puts the field left of both buttons, and stretch 1 gives it the width they leave.
  static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_editField, 1);
  m_editField->installEventFilter(this);
  // Connected after the factory returns, so text set inside CreateEditField does not raise
  // OnChange.
  QObject::connect(m_editField, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
  setFocusProxy(m_editField);
  return m_editField;
}

TEdit* TRzButtonEdit::CreateEditField() { return new TEdit(this, this); }

// Reads the button's own hidden flag; isVisible would also be false while the button edit itself
// is not on screen.
bool TRzButtonEdit::ButtonVisible() const { return !m_button->isHidden(); }
void TRzButtonEdit::SetButtonVisible(bool visible) { m_button->setVisible(visible); }
bool TRzButtonEdit::AltBtnVisible() const { return !m_altButton->isHidden(); }
void TRzButtonEdit::SetAltBtnVisible(bool visible) { m_altButton->setVisible(visible); }

void TRzButtonEdit::ButtonClick() {
  if (OnButtonClick) OnButtonClick(this);
}

bool TRzButtonEdit::IsCtrlEnter(uint16_t key, TShiftState shift) { return key == VK_RETURN && shift.Contains(ssCtrl); }

void TRzButtonEdit::EditKeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

// True means the event must not reach the edit field. Copying, selecting and moving the cursor
// pass, since only input that would change the text is listed.
bool TRzButtonEdit::RefusesInput(QEvent* event) const {
  if (m_allowKeyEdit) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      if (keyEvent->key() == Qt::Key_Backspace || keyEvent->key() == Qt::Key_Delete) return true;
      for (QKeySequence::StandardKey edit :
           {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
            QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
            QKeySequence::DeleteCompleteLine})
        if (keyEvent->matches(edit)) return true;
      // Catches ordinary typing, space included. Arrow keys carry no text and Ctrl+C carries a
      // control character, so both get through.
      const QString text = keyEvent->text();
      return !text.isEmpty() && text[0].isPrint();
    }
    case QEvent::InputMethod:
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // Marks the drag as not accepted, so its source learns that nothing can be dropped here.
      event->ignore();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // The selection pasted by the middle button.
      return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
      return false;
  }
}

bool TRzButtonEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_editField) return TControlOf<QFrame>::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      uint16_t key = VirtualKeyOf(keyEvent->key());
      if (key) {
        // The handler gets the key by reference and may set it to 0 to swallow it, which ends the
        // handling here. It runs before RefusesInput, so shortcuts still work while typing is
        // refused.
        EditKeyDown(key, ShiftStateOf(keyEvent->modifiers()));
        if (key == 0) return true;
      }
      return RefusesInput(event);
    }
    case QEvent::ContextMenu: {
      // Leaving the switch returns false, and the field opens its usual menu.
      if (m_allowKeyEdit) break;
      // The edit field's own menu without the entries that change the text.
      std::unique_ptr<QMenu> menu(m_editField->createStandardContextMenu());
      // Qt names its standard actions, which identifies them in any language. The two exceptions
      // keep the state Qt gave them, so copy stays gray without a selection.
      for (QAction* action : menu->actions())
        if (action->objectName() != QLatin1String("edit-copy") && action->objectName() != QLatin1String("select-all"))
          action->setEnabled(false);
      menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const TMouseEvent& handler = event->type() == QEvent::MouseButtonPress ? OnMouseDown : OnMouseUp;
      // Relative to the edit field, not to the button edit that is passed as sender.
      const QPoint at = mouse->position().toPoint();
      const TMouseButton button = mouse->button() == Qt::RightButton    ? mbRight
                                  : mouse->button() == Qt::MiddleButton ? mbMiddle
                                                                        : mbLeft;
      if (handler) handler(this, button, ShiftStateOf(mouse->modifiers(), mouse->buttons()), at.x(), at.y());
      return RefusesInput(event);
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      if (OnMouseMove) OnMouseMove(this, ShiftStateOf(mouse->modifiers(), mouse->buttons()), at.x(), at.y());
      break;
    }
    default:
      return RefusesInput(event);
  }
  return false;
}

// ---- TRzDBButtonEdit

TRzDBButtonEdit::~TRzDBButtonEdit() = default;

TEdit* TRzDBButtonEdit::CreateEditField() { return new TDBEdit(this, this); }

// The cast relies on CreateEditField returning a TDBEdit, so a descendant that overrides it again
// must do the same. Each data accessor below creates the field if it does not exist yet.
TDBEdit* TRzDBButtonEdit::DBEditField() { return static_cast<TDBEdit*>(EditField()); }
TDataSource* TRzDBButtonEdit::DataSource() { return DBEditField()->DataSource(); }
void TRzDBButtonEdit::SetDataSource(TDataSource* source) { DBEditField()->SetDataSource(source); }
QString TRzDBButtonEdit::DataField() { return DBEditField()->DataField(); }
void TRzDBButtonEdit::SetDataField(const QString& name) { DBEditField()->SetDataField(name); }
TField* TRzDBButtonEdit::Field() { return DBEditField()->Field(); }
