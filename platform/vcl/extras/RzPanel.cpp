/*
 * Computes and paints a panel frame made of an outer border, a plain band of the border width and
 * an inner border. Painting works on one rectangle that every step shrinks, so each part lies
 * inside the previous one and the caption gets what remains. FrameWidths works out the same insets
 * without painting, so StyleWidth and PaintBorder have to agree for every style.
 */
#include "platform/vcl/extras/RzPanel.h"

#include <QtGui/QPainter>

// One line of a bevel on the given sides; rect moves in on those sides.
void DrawFrameSides(QPainter& painter, TRect& rect, TColor topColor, TColor bottomColor, TSides sides) {
  // An empty or inverted rectangle is left as it is, so borders simply stop once a small panel has
  // no room left.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  // Right and Bottom lie one past the last pixel. With all sides, {0, 0, 10, 10} gets its lines at
  // 0 and 9 and comes back as {1, 1, 9, 9}.
  const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
  painter.setPen(ColorToQColor(topColor));
  if (sides & sdTop) painter.drawLine(l, t, r, t);
  if (sides & sdLeft) painter.drawLine(l, t, l, b);
  // Drawn second, so the bottom colour takes the top right and bottom left corners where lines
  // meet.
  painter.setPen(ColorToQColor(bottomColor));
  if (sides & sdRight) painter.drawLine(r, t, r, b);
  if (sides & sdBottom) painter.drawLine(l, b, r, b);
  rect = {rect.Left + (sides & sdLeft ? 1 : 0), rect.Top + (sides & sdTop ? 1 : 0),
          rect.Right - (sides & sdRight ? 1 : 0), rect.Bottom - (sides & sdBottom ? 1 : 0)};
}

TRzCustomPanel::TRzCustomPanel(TComponent* owner, QWidget* parent) : TCustomPanel(owner, parent) {
  resize(185, 41);
  // The frame styles of this class take the place of the base panel's bevel.
  SetBevelOuter(bvNone);
  UpdateFrame();
}

void TRzCustomPanel::SetName(const QString& name) {
  // Compared before the base call, because afterwards Name() is already the new one. A panel named
  // and captioned "Panel1" takes the new name as caption; one captioned "Total" keeps it. An empty
  // caption on an unnamed panel also counts as equal, so the first name fills it.
  const bool follows = m_captionFollowsName && Caption() == Name();
  TCustomPanel::SetName(name);
  if (follows) SetCaption(name);
}

void TRzCustomPanel::SetBorderOuter(TFrameStyle style) {
  m_borderOuter = style;
  UpdateFrame();
}

void TRzCustomPanel::SetBorderInner(TFrameStyle style) {
  m_borderInner = style;
  UpdateFrame();
}

void TRzCustomPanel::SetBorderSides(TSides sides) {
  m_borderSides = sides;
  UpdateFrame();
}

void TRzCustomPanel::SetBorderColor(TColor color) {
  // The colour does not alter the frame's widths, so a repaint suffices.
  m_borderColor = color;
  update();
}

void TRzCustomPanel::SetFrameSides(TSides sides) {
  m_frameSides = sides;
  update();
}

// Must equal the number of one-pixel lines PaintBorder draws for the style; the default covers the
// four two-line styles.
int TRzCustomPanel::StyleWidth(TFrameStyle style) const {
  switch (style) {
    case fsNone: return 0;
    case fsFlat:
    case fsLowered:
    case fsRaised: return 1;
    case fsStatus:
    case fsPopup: return BevelWidth();
    default: return 2;
  }
}

TSides TRzCustomPanel::StyleSides(TFrameStyle style) const {
  // Popup and status borders are bevels all round.
  return style == fsStatus || style == fsPopup ? sdAllSides : m_borderSides;
}

// The rectangle carries four widths, not a position. The border width counts on every side, the
// styles only on their own. A width of 3 with fsRaised outside and fsGroove inside gives 3 + 1 + 2
// = 6 on a side that both use.
TRect TRzCustomPanel::FrameWidths() const {
  TRect widths{BorderWidth(), BorderWidth(), BorderWidth(), BorderWidth()};
  for (TFrameStyle style : {m_borderOuter, m_borderInner}) {
    const int w = StyleWidth(style);
    const TSides sides = StyleSides(style);
    widths.Left += sides & sdLeft ? w : 0;
    widths.Top += sides & sdTop ? w : 0;
    widths.Right += sides & sdRight ? w : 0;
    widths.Bottom += sides & sdBottom ? w : 0;
  }
  return widths;
}

void TRzCustomPanel::PaintBorder(QPainter& painter, TRect& rect, TFrameStyle style) {
  const TSides sides = StyleSides(style);
  // Each call moves rect in by one pixel on the drawn sides, so a second call lands inside the
  // first.
  const auto line = [&](TColor top, TColor bottom) { DrawFrameSides(painter, rect, top, bottom, sides); };
  switch (style) {
    case fsNone: break;
    case fsFlat: line(clBtnShadow, clBtnShadow); break;
    case fsGroove: line(clBtnShadow, clBtnHighlight); line(clBtnHighlight, clBtnShadow); break;
    case fsBump: line(clBtnHighlight, clBtnShadow); line(clBtnShadow, clBtnHighlight); break;
    case fsLowered: line(clBtnShadow, clBtnHighlight); break;
    case fsButtonLowered: line(cl3DDkShadow, clBtnHighlight); line(clBtnShadow, cl3DLight); break;
    case fsRaised: line(clBtnHighlight, clBtnShadow); break;
    case fsButtonRaised: line(clBtnHighlight, cl3DDkShadow); line(cl3DLight, clBtnShadow); break;
    case fsStatus:
      for (int i = 0; i < BevelWidth(); ++i) line(clBtnShadow, clBtnHighlight);
      break;
    case fsPopup:
      for (int i = 0; i < BevelWidth(); ++i) line(clBtnHighlight, clBtnShadow);
      break;
  }
}

void TRzCustomPanel::PaintBorders(QPainter& painter, TRect& rect) {
  PaintBorder(painter, rect, m_borderOuter);
  if (const int w = BorderWidth(); w > 0) {
    const QColor color = ColorToQColor(m_borderColor);
    // The strips overlap at the corners, which does not show as they share one colour.
    painter.fillRect(rect.Left, rect.Top, rect.Width(), w, color);
    painter.fillRect(rect.Left, rect.Bottom - w, rect.Width(), w, color);
    painter.fillRect(rect.Left, rect.Top, w, rect.Height(), color);
    painter.fillRect(rect.Right - w, rect.Top, w, rect.Height(), color);
    rect = {rect.Left + w, rect.Top + w, rect.Right - w, rect.Bottom - w};
  }
  PaintBorder(painter, rect, m_borderInner);
}

void TRzCustomPanel::Paint(QPainter& painter) {
  painter.fillRect(rect(), ColorToQColor(Color()));
  TRect r{0, 0, width(), height()};
  PaintBorders(painter, r);
  // Here r is already the area inside the frame.
  PaintCaption(painter, r);
}
