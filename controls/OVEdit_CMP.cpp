/*
 * Gives edits a common way to read keys as characters and to paint their text without the focus,
 * and recolours the plain edit when its read-only state is set.
 */
#include "controls/OVEdit_CMP.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

QChar PressedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    default: break;
  }
  // Ctrl+C, for example, gives 2 + 1 = 3.
  if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
    return QChar(event.key() - Qt::Key_A + 1);
  const QString text = event.text();
  return text.isEmpty() || text[0].unicode() == 127 ? QChar() : text[0];
}

void PaintEditText(QWidget& edit, const QString& text, TColor background, int x, int y) {
  QPainter painter(&edit);
  painter.fillRect(edit.rect(), ColorToQColor(background));
  painter.setFont(edit.font());
  painter.setPen(ColorToQColor(edit.isEnabled() ? clWindowText : clGrayText));
  // drawText takes the baseline, so the ascent is added to the top edge y.
  painter.drawText(x, y + QFontMetrics(edit.font()).ascent(), text);
}

TOVEdit::~TOVEdit() = default;

void TOVEdit::SetReadOnly(bool readOnly) {
  TEdit::SetReadOnly(readOnly);
  AdjustColor();
}
