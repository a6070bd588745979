#include "controls/OVComboBox_CMP.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

namespace {

bool IsKeyEvent(const QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // Focus moves on (the window, not the control, takes Tab).
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key != Qt::Key_Tab && key != Qt::Key_Backtab;
}

bool IsMouseEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

}  // namespace

TOVComboBox::TOVComboBox(TComponent* owner, QWidget* parent) : TOVReadOnlyColorOf<TRzComboBox>(owner, parent) {
  WatchEditPart();
}

TOVComboBox::~TOVComboBox() = default;

void TOVComboBox::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  AdjustColor();
  if (QLineEdit* edit = EditPart()) edit->setReadOnly(readOnly);
}

void TOVComboBox::DestroyWnd() {
  m_savedItemIndex = ItemIndex();
  TRzComboBox::DestroyWnd();
}

void TOVComboBox::CreateWnd() {
  TRzComboBox::CreateWnd();
  if (m_savedItemIndex == -2) return;
  SetItemIndex(m_savedItemIndex);
  m_savedItemIndex = -2;
}

void TOVComboBox::WatchEditPart() {
  if (QLineEdit* edit = EditPart()) {
    edit->removeEventFilter(this);
    edit->installEventFilter(this);
    edit->setReadOnly(m_readOnly);
  }
}

bool TOVComboBox::SwallowsInput() const { return m_readOnly && !(ComponentState() & csDesigning); }

bool TOVComboBox::event(QEvent* event) {
  // A drop-down made later (SetStyle) gets a new edit part, complete once polished.
  if (event->type() == QEvent::ChildPolished) WatchEditPart();
  // Keys reach the control itself when it has no edit part (a list); they
  // would change the selection as much as the mouse does.
  if (SwallowsInput() && (IsMouseEvent(event) || (!EditPart() && IsKeyEvent(event)))) return true;
  return TOVReadOnlyColorOf<TRzComboBox>::event(event);
}

bool TOVComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditPart() && SwallowsInput() && IsKeyEvent(event)) return true;
  return TOVReadOnlyColorOf<TRzComboBox>::eventFilter(watched, event);
}
