/*
 * Draws bevelled panels and pictures with QPainter and turns mouse, hover and resize events into
 * the notify events callers assign. Panel setters store a value and then either repaint or go
 * through UpdateFrame, which turns bevel and border sizes into contents margins. Painting walks
 * the same sizes inwards, so the caption lands in the area those margins leave. Both controls pass
 * presses and releases to their own click tracker and fire OnClick when it reports a click. The
 * image control keeps its own copy of the picture and works out placement and transparency from
 * its flags at each paint.
 */
#include "platform/vcl/Panels.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QTextOption>
#include <QtGui/QPainter>

void Frame3D(QPainter& painter, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  const QColor top = ColorToQColor(topColor), bottom = ColorToQColor(bottomColor);
  for (int i = 0; i < width && rect.Width() > 0 && rect.Height() > 0; ++i) {
    // Right and Bottom lie one past the last pixel, so the lines end at r and b. With {0, 0, 10,
    // 10} and width 2 the lines run from 0 to 9, then from 1 to 8, and rect ends as {2, 2, 8, 8}.
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    painter.setPen(top);
    painter.drawLine(l, t, r, t);
    painter.drawLine(l, t, l, b);
    // Drawn second, so the top-right and bottom-left corner pixels take the bottom colour.
    painter.setPen(bottom);
    painter.drawLine(r, t, r, b);
    painter.drawLine(l, b, r, b);
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
}

// ---- TClickTracker

void TClickTracker::Press(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) m_pressed = true;
}

bool TClickTracker::Release(QMouseEvent* event, const QWidget& widget) {
  // Another button's release leaves m_pressed set, so a left press still completes after it.
  if (event->button() != Qt::LeftButton || !m_pressed) return false;
  // The press is used up even when the release falls outside the widget; a later release needs a
  // new press.
  m_pressed = false;
  return widget.rect().contains(event->position().toPoint());
}

// ---- TCustomPanel

TCustomPanel::TCustomPanel(TComponent* owner, QWidget* parent) : TCustomControl(owner, parent) { UpdateFrame(); }

void TCustomPanel::SetColor(TColor color) {
  m_color = color;
  update();
}

void TCustomPanel::SetCaption(const QString& caption) {
  m_caption = caption;
  update();
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel) {
  m_bevelOuter = bevel;
  UpdateFrame();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel) {
  m_bevelInner = bevel;
  UpdateFrame();
}

void TCustomPanel::SetBevelWidth(int width) {
  m_bevelWidth = std::max(1, width);
  UpdateFrame();
}

void TCustomPanel::SetBorderWidth(int width) {
  m_borderWidth = std::max(0, width);
  UpdateFrame();
}

TRect TCustomPanel::FrameWidths() const {
  // Outer bevel, border and inner bevel add up: bevel width 2 with both bevels on and a border of
  // 3 gives 7 a side. Paint insets by the same amounts, so a change here needs one there.
  const int w = (m_bevelOuter != bvNone ? m_bevelWidth : 0) + m_borderWidth + (m_bevelInner != bvNone ? m_bevelWidth : 0);
  return {w, w, w, w};
}

void TCustomPanel::UpdateFrame() {
  // When the constructor calls this, TCustomPanel's own FrameWidths runs, since virtual calls do
  // not reach a descendant yet. A descendant with other widths must call UpdateFrame again itself.
  const TRect w = FrameWidths();
  setContentsMargins(w.Left, w.Top, w.Right, w.Bottom);
  update();
}

void TCustomPanel::Click() {
  if (OnClick) OnClick(this);
}

void TCustomPanel::Resize() {
  if (OnResize) OnResize(this);
}

void TCustomPanel::Paint(QPainter& painter) {
  TRect r{0, 0, width(), height()};
  painter.fillRect(rect(), ColorToQColor(m_color));
  const auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    const bool raised = cut == bvRaised;
    // Frame3D shrinks r as it draws, so the border and the inner bevel start where the outer one
    // ended.
    Frame3D(painter, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, m_bevelWidth);
  };
  bevel(m_bevelOuter);
  r = {r.Left + m_borderWidth, r.Top + m_borderWidth, r.Right - m_borderWidth, r.Bottom - m_borderWidth};
  bevel(m_bevelInner);
  PaintCaption(painter, r);
}

void TCustomPanel::PaintCaption(QPainter& painter, const TRect& r) {
  if (m_caption.isEmpty()) return;
  painter.setPen(palette().color(QPalette::ButtonText));
  if (!m_wordWrap) {
    painter.drawText(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::AlignCenter, m_caption);
    return;
  }
  QTextOption option(Qt::AlignCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Two pixels stay free on the left and on the right, so wrapped lines do not touch the bevel.
  painter.drawText(QRectF(r.Left + 2, r.Top, r.Width() - 4, r.Height()), m_caption, option);
}

void TCustomPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void TCustomPanel::mousePressEvent(QMouseEvent* event) {
  m_click.Press(event);
  event->accept();  // a click on a control is its own, not its parent's
}

void TCustomPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (m_click.Release(event, *this)) Click();
  event->accept();
}

void TCustomPanel::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  Resize();
}

void TCustomPanel::enterEvent(QEnterEvent* event) {
  TCustomControl::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomPanel::leaveEvent(QEvent* event) {
  TCustomControl::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---- TImage

TImage::TImage(TComponent* owner, QWidget* parent) : TColorControlOf<QWidget>(owner, parent) { resize(105, 105); }

TImage::~TImage() = default;

void TImage::ApplyColors() {
  TColorControlOf<QWidget>::ApplyColors();
  // Comes after the base call so that it holds whatever that call sets.
  setAutoFillBackground(false);
}

void TImage::SetPicture(const QImage& picture) {
  // A deep copy: the caller may go on to change or free the pixel buffer behind its image.
  m_picture = picture.copy();
  AdjustSize();
  update();
}

void TImage::SetAutoSize(bool autoSize) {
  m_autoSize = autoSize;
  AdjustSize();
}

void TImage::SetCenter(bool center) {
  m_center = center;
  update();
}

void TImage::SetStretch(bool stretch) {
  m_stretch = stretch;
  update();
}

void TImage::SetTransparent(bool transparent) {
  m_transparent = transparent;
  update();
}

void TImage::AdjustSize() {
  // Without a picture, or with AutoSize off, the control keeps the size it has.
  if (m_autoSize && !m_picture.isNull()) SetBounds(Left(), Top(), m_picture.width(), m_picture.height());
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!m_transparent) painter.fillRect(rect(), palette().color(QPalette::Window));
  if (m_picture.isNull()) return;
  // A picture larger than the control gets a negative offset and is cropped on both sides: 40 wide
  // with a picture of 100 starts at -30.
  const QPoint at = m_center ? QPoint((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2) : QPoint();
  // A transparent bitmap leaves out its bottom-left pixel's colour; a picture
  // with an alpha channel (an icon) keeps its own.
  const bool keyed = m_transparent && !m_picture.hasAlphaChannel();
  // The conditional yields a temporary QImage, which this reference keeps alive to the end of the
  // function; the unkeyed case shares m_picture's pixels.
  const QImage& picture = keyed ? TransparentImage(m_picture, clDefault) : m_picture;
  // Stretch wins over Center: the offset is not used here.
  if (m_stretch) painter.drawImage(rect(), picture);
  else painter.drawImage(at, picture);
}

void TImage::mousePressEvent(QMouseEvent* event) {
  m_click.Press(event);
  event->accept();  // a click on a control is its own, not its parent's
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  if (m_click.Release(event, *this) && OnClick) OnClick(this);
  event->accept();
}
