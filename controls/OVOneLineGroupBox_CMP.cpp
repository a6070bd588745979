/*
 * Draws a captioned frame and keeps the children clear of the caption line. AbsoluteFontHeight is
 * the shared measure: ClientRect takes it off the top, Paint derives the frame's upper edge and
 * the caption's box from it, and a font change realigns the children to the new height.
 */
#include "controls/OVOneLineGroupBox_CMP.h"

#include <QtGui/QFontInfo>
#include <QtGui/QPainter>

TOVOneLineGroupBox::TOVOneLineGroupBox(TComponent* owner, QWidget* parent) : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsGroove);
}

// QFontInfo describes the font really in use, so this gives pixels even when the font was set in
// points.
int TOVOneLineGroupBox::AbsoluteFontHeight() const { return QFontInfo(font()).pixelSize(); }

TRect TOVOneLineGroupBox::ClientRect() const {
  TRect rect = TRzCustomPanel::ClientRect();
  rect.Top += AbsoluteFontHeight();
  return rect;
}

void TOVOneLineGroupBox::Paint(QPainter& painter) {
  const QColor color = ColorToQColor(Color());
  painter.setFont(font());
  painter.fillRect(rect(), color);
  const int h = AbsoluteFontHeight();
  // With a 13-pixel font the frame starts at row 5, inside the caption's rows 0 to 12.
  TRect frame{0, h / 2 - 1, width(), height()};
  DrawFrameSides(painter, frame, clBlack, clBlack, FrameSides());
  PaintBorders(painter, frame);
  painter.fillRect(QRect(frame.Left, frame.Top, frame.Width(), frame.Height()), color);
  if (Caption().isEmpty()) return;
  // On a solid background, so the frame line is hidden behind the text.
  const QRect line = painter.boundingRect(QRect(8, 0, width(), h), Qt::TextSingleLine, Caption());
  const QRect text(8, 0, line.width(), h);
  painter.fillRect(text, color);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(text, Qt::TextSingleLine | Qt::AlignVCenter, Caption());
}

void TOVOneLineGroupBox::FontChanged() {
  if (!(ComponentState() & (csLoading | csReading))) repaint();
  Realign();  // the caption line's height moves the children
}

bool TOVOneLineGroupBox::event(QEvent* event) {
  const bool result = TRzCustomPanel::event(event);
  if (event->type() == QEvent::FontChange) FontChanged();
  return result;
}
