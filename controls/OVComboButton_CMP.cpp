/*
 * Draws a drop-down arrow over the flat button and opens the menu before the normal click
 * handling. The width is worked out from font, caption, glyph and arrow, so AdjustSize runs again
 * when the caption or font changes.
 */
#include "controls/OVComboButton_CMP.h"

#include <QtGui/QPainter>

TOVComboButton::TOVComboButton(TComponent* owner, QWidget* parent) : TSpeedButton(owner, parent) {
  SetFlat(true);
  AdjustSize();
}

TOVComboButton::~TOVComboButton() = default;

void TOVComboButton::SetDropDownMenu(TPopupMenu* menu) {
  // The notification is moved along with the pointer: Notification clears m_dropDownMenu when the
  // menu is destroyed, and without that Click would use a dead menu.
  if (m_dropDownMenu) m_dropDownMenu->RemoveFreeNotification(this);
  m_dropDownMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TOVComboButton::Notification(TComponent* component, TOperation operation) {
  TSpeedButton::Notification(component, operation);
  if (operation == opRemove && component == m_dropDownMenu) m_dropDownMenu = nullptr;
}

void TOVComboButton::SetCaption(const QString& caption) {
  TSpeedButton::SetCaption(caption);
  AdjustSize();
  update();
}

int TOVComboButton::GetTriangleLines() {
  if (m_triangleLines < 0) m_triangleLines = font().pointSize() <= 10 ? 3 : 4;
  return m_triangleLines;
}

void TOVComboButton::Click() {
  if (m_dropDownMenu) {
    m_dropDownMenu->SetPopupComponent(this);
    const QPoint at = mapToGlobal(QPoint(0, height()));
    m_dropDownMenu->Popup(at.x(), at.y());
  }
  TSpeedButton::Click();
}

void TOVComboButton::AdjustSize() {
  if (!AutoSize() || ComponentState().testAnyFlags(csLoading | csReading)) return;
  // With n = 3, a caption 40 wide, spacing 4, margin 2 and no glyph the width is 6 + 40 + 4 + 4 +
  // 3 + 0 + 4 = 61.
  const int n = GetTriangleLines();
  const int glyphWidth = Glyph().isNull() ? 0 : Glyph().width() / NumGlyphs();
  SetWidth(2 * n + QFontMetrics(font()).horizontalAdvance(Caption()) + Spacing() + 2 * Margin() + 3 + glyphWidth +
           Spacing());
}

void TOVComboButton::paintEvent(QPaintEvent* event) {
  TSpeedButton::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::ButtonText));
  const int n = GetTriangleLines();
  // For n = 3 the lines are 5, 3 and 1 pixels long, each starting one pixel further right and
  // down.
  int length = 2 * n - 1;
  const int shift = isDown() ? 1 : 0;
  int x = width() - Margin() - length - 2 + shift;
  int y = height() - n / 2 - 6 + shift;
  // Each line leaves out its end point, as the platform draws lines.
  for (int i = 0; i < n; ++i, ++x, ++y, length -= 2)
    if (length > 0) painter.drawLine(x, y, x + length - 1, y);
}

bool TOVComboButton::event(QEvent* event) {
  const bool result = TSpeedButton::event(event);
  if (event->type() == QEvent::FontChange) {
    // Dropped before AdjustSize, which would otherwise compute the width with the old font's line
    // count.
    m_triangleLines = -1;
    AdjustSize();
  }
  return result;
}

namespace {
const bool comboButtonRegistered = (RegisterClass(TComponentClass::Of<TOVComboButton>()), true);
}
