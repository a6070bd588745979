#include "platform/vcl/extras/RzPanel.h"

#include <QtGui/QPainter>

TRzCustomPanel::TRzCustomPanel(TComponent* owner, QWidget* parent) : TControlOf<QFrame>(owner, parent) {
  resize(185, 41);
  UpdateMargins();
}

TRzCustomPanel::~TRzCustomPanel() = default;

void TRzCustomPanel::SetBorderOuter(TFrameStyleEx style) {
  if (style == m_borderOuter) return;
  m_borderOuter = style;
  UpdateMargins();
}

void TRzCustomPanel::SetBorderSides(TSides sides) {
  if (sides == m_borderSides) return;
  m_borderSides = sides;
  UpdateMargins();
}

int TRzCustomPanel::BorderWidth() const {
  switch (m_borderOuter) {
    case fsNone: return 0;
    case fsFlat:
    case fsLowered:
    case fsRaised: return 1;
    default: return 2;
  }
}

void TRzCustomPanel::SetCaption(const QString& caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  update();
}

void TRzCustomPanel::SetName(const QString& name) {
  const bool follows = m_captionFollowsName && m_caption == Name();
  TControlOf<QFrame>::SetName(name);
  if (follows) SetCaption(name);
}

void TRzCustomPanel::UpdateMargins() {
  // The contents rectangle is the client area the aligned children share.
  const int w = BorderWidth();
  auto side = [&](TSide s) { return m_borderSides.Contains(s) ? w : 0; };
  setContentsMargins(side(sdLeft), side(sdTop), side(sdRight), side(sdBottom));
  update();
}

void TRzCustomPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  if (!m_caption.isEmpty()) painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
  if (m_borderOuter == fsNone) return;
  // Light and dark edges: raised lit at the top left, lowered the other way;
  // a groove is a lowered edge with a raised one inside.
  const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
  const bool sunken = m_borderOuter == fsLowered || m_borderOuter == fsGroove || m_borderOuter == fsButtonDown;
  auto edge = [&](int inset, bool lowered) {
    const QRect r = rect().adjusted(inset, inset, -inset - 1, -inset - 1);
    const QColor topLeft = lowered ? dark : light, bottomRight = lowered ? light : dark;
    if (m_borderSides.Contains(sdLeft)) painter.setPen(topLeft), painter.drawLine(r.topLeft(), r.bottomLeft());
    if (m_borderSides.Contains(sdTop)) painter.setPen(topLeft), painter.drawLine(r.topLeft(), r.topRight());
    if (m_borderSides.Contains(sdRight)) painter.setPen(bottomRight), painter.drawLine(r.topRight(), r.bottomRight());
    if (m_borderSides.Contains(sdBottom))
      painter.setPen(bottomRight), painter.drawLine(r.bottomLeft(), r.bottomRight());
  };
  edge(0, sunken);
  if (BorderWidth() == 2) edge(1, !sunken);
}
