/*
 * Extends the plain hint window with a borrowed control that is sized, placed and painted along
 * with the hint. CalcHintRect makes room for the control, ActivateHint moves it in before the base
 * shows the window, and Paint draws its picture last, over the text. Free notifications keep the
 * pointer valid: it is cleared when the control is removed.
 */
#include "controls/OVHintWindow_CMP.h"

#include <QtGui/QPainter>
#include <algorithm>

namespace {

// Room around the contained control.
constexpr int ControlMargin = 5;
constexpr int ControlLeft = 2;
constexpr int ControlTop = 2;

}  // namespace

TOVHintWindow::~TOVHintWindow() {
  if (m_containedControl) m_containedControl->RemoveFreeNotification(this);
}

void TOVHintWindow::SetContainedControl(TWinControl* control) {
  if (control == m_containedControl) return;
  // The old control's notification is withdrawn before the pointer changes, as afterwards there is
  // no way to reach it.
  if (m_containedControl) m_containedControl->RemoveFreeNotification(this);
  m_containedControl = control;
  if (control) control->FreeNotification(this);
}

void TOVHintWindow::Notification(TComponent* component, TOperation operation) {
  THintWindow::Notification(component, operation);
  if (operation == opRemove && component == m_containedControl) m_containedControl = nullptr;
}

TRect TOVHintWindow::CalcHintRect(int maxWidth, const QString& hint, const void* data) {
  TRect rect = THintWindow::CalcHintRect(maxWidth, hint, data);
  if (!m_containedControl) return rect;
  // The width only grows but the height is replaced: a 120 x 17 text rect from (0, 0) with an 80 x
  // 60 control gives max(120, 85) = 120 by 65.
  rect.Right = std::max(rect.Right, m_containedControl->Width() + ControlMargin);
  rect.Bottom = m_containedControl->Height() + ControlMargin;
  return rect;
}

void TOVHintWindow::ActivateHint(const TRect& rect, const QString& hint) {
  if (m_containedControl) {
    m_containedControl->SetParent(this);
    m_containedControl->SetBounds(ControlLeft, ControlTop, m_containedControl->Width(), m_containedControl->Height());
    m_containedControl->SetVisible(true);
  }
  THintWindow::ActivateHint(rect, hint);
}

void TOVHintWindow::Paint() {
  THintWindow::Paint();
  if (m_containedControl)
    Canvas().Painter()->drawPixmap(m_containedControl->Left(), m_containedControl->Top(),
                                   m_containedControl->Widget()->grab());
}
