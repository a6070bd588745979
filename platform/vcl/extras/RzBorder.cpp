/*
 * Draws the frame in one or two passes coloured by the style; each setter stores its value and
 * schedules a repaint.
 */
#include "platform/vcl/extras/RzBorder.h"

#include <QtGui/QPainter>

TRzBorder::TRzBorder(TComponent* owner, QWidget* parent) : TControlOf<QWidget>(owner, parent) {
  // Qt then delivers mouse events as if this widget and its children were not there, so clicks
  // reach what lies under the frame.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(100, 100);
}

void TRzBorder::SetBorderOuter(TFrameStyle style) {
  m_borderOuter = style;
  update();
}

void TRzBorder::SetBorderSides(TSides sides) {
  m_borderSides = sides;
  update();
}

void TRzBorder::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TRect rect{0, 0, width(), height()};
  switch (m_borderOuter) {
    case fsNone: break;
    case fsFlat: DrawFrameSides(painter, rect, clBtnShadow, clBtnShadow, m_borderSides); break;
    case fsRaised:
      DrawFrameSides(painter, rect, clBtnHighlight, cl3DDkShadow, m_borderSides);
      DrawFrameSides(painter, rect, clBtnFace, clBtnShadow, m_borderSides);
      break;
    // Shadow as the first colour and highlight as the second, the reverse of fsRaised, make the
    // frame look sunken.
    default:
      DrawFrameSides(painter, rect, clBtnShadow, clBtnHighlight, m_borderSides);
      DrawFrameSides(painter, rect, cl3DDkShadow, clBtnFace, m_borderSides);
  }
}
