/*
 * Holds a caption with its display properties and paints it flat in one colour. Setters that can
 * change the text's extent go through AdjustBounds, while those that affect only the look just
 * request a repaint. TextFlags feeds both measuring and drawing, so the computed size matches what
 * Paint draws. Text style, highlight, shadow, angle, rotation and centre point are merely stored
 * here for descendants to draw.
 */
#include "platform/vcl/extras/RzLabel.h"

#include <QtGui/QPainter>

TRzLabel::TRzLabel(TComponent* owner, QWidget* parent) : TControlOf<QWidget>(owner, parent) {
  resize(65, 13);
  SetFontColor(clWindowText);
}

TRzLabel::~TRzLabel() = default;

void TRzLabel::SetCaption(const QString& caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  AdjustBounds();
  update();
}

// Alignment moves the text inside the label without changing its measured size, so a repaint is
// enough.
void TRzLabel::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  update();
}

void TRzLabel::SetAutoSize(bool autoSize) {
  if (autoSize == m_autoSize) return;
  m_autoSize = autoSize;
  // Switching auto size off leaves the present size, as AdjustBounds then returns at once.
  AdjustBounds();
}

void TRzLabel::SetWordWrap(bool wordWrap) {
  if (wordWrap == m_wordWrap) return;
  m_wordWrap = wordWrap;
  AdjustBounds();
  update();
}

void TRzLabel::SetShowAccelChar(bool show) {
  if (show == m_showAccelChar) return;
  m_showAccelChar = show;
  AdjustBounds();
  update();
}

void TRzLabel::SetTransparent(bool transparent) {
  m_transparent = transparent;
  update();
}

void TRzLabel::SetColor(TColor color) {
  m_color = color;
  update();
}

void TRzLabel::SetFontColor(TColor color) {
  m_fontColor = color;
  // The palette carries it too, for those who read a widget's text colour.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, ColorToQColor(color));
  setPalette(palette);
  update();
}

void TRzLabel::SetTextStyle(TTextStyle style) {
  m_textStyle = style;
  update();
}

void TRzLabel::SetLightTextStyle(bool light) {
  m_lightTextStyle = light;
  update();
}

void TRzLabel::SetHighlightColor(TColor color) {
  m_highlightColor = color;
  update();
}

void TRzLabel::SetShadowColor(TColor color) {
  m_shadowColor = color;
  update();
}

void TRzLabel::SetShadowDepth(int depth) {
  m_shadowDepth = depth;
  update();
}

void TRzLabel::SetAngle(int angle) {
  m_angle = angle;
  update();
}

void TRzLabel::SetRotation(TRotation rotation) {
  m_rotation = rotation;
  update();
}

void TRzLabel::SetCenterPoint(TCenterPoint point) {
  m_centerPoint = point;
  update();
}

void TRzLabel::SetFocusControl(TWinControl* control) {
  if (control == m_focusControl) return;
  // The old control's registration is dropped before the new one is made, so only the current
  // control reports its removal. Passing null just clears the link.
  if (m_focusControl) m_focusControl->RemoveFreeNotification(this);
  m_focusControl = control;
  if (control) control->FreeNotification(this);
}

int TRzLabel::TextFlags() const {
  int flags = Qt::AlignTop | Qt::TextExpandTabs;
  flags |= m_alignment == taRightJustify ? Qt::AlignRight : m_alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  if (m_wordWrap) flags |= Qt::TextWordWrap;
  if (m_showAccelChar) flags |= Qt::TextShowMnemonic;
  return flags;
}

// Left and top stay put, so the label grows to the right and downwards. With word wrap the width
// is an input and only the height follows: a label 65 wide whose caption wraps to three lines
// stays 65 wide and becomes three lines high. During loading nothing is computed, and the size
// read from the form stands.
void TRzLabel::AdjustBounds() {
  if (!m_autoSize || Loading()) return;
  const QFontMetrics metrics(font());
  const int wrapWidth = m_wordWrap ? width() : 0x7fff;
  // Measured left-aligned whatever the alignment, so the text starts at the edge of the 32767-wide
  // box; only the width and height of the result are used.
  const int flags = (TextFlags() & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
  const QRect r = metrics.boundingRect(QRect(0, 0, wrapWidth, 0x7fff), flags, m_caption);
  SetBounds(Left(), Top(), m_wordWrap ? width() : r.width(), r.height());
}

void TRzLabel::Paint(QPainter& painter) {
  if (!m_transparent) painter.fillRect(rect(), ColorToQColor(m_color));
  painter.setFont(font());
  painter.setPen(ColorToQColor(isEnabled() ? m_fontColor : clGrayText));
  painter.drawText(rect(), TextFlags(), m_caption);
}

void TRzLabel::Notification(TComponent* component, TOperation operation) {
  TControlOf<QWidget>::Notification(component, operation);
  // Without this m_focusControl would point at a destroyed control.
  if (operation == opRemove && component == m_focusControl) m_focusControl = nullptr;
}

void TRzLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

bool TRzLabel::event(QEvent* event) {
  const bool result = TControlOf<QWidget>::event(event);
  // Runs after the base class has handled the event. Going through the virtual FontChanged lets a
  // descendant react in its own way.
  if (event->type() == QEvent::FontChange && !Loading()) FontChanged();
  // Paint chooses between the font colour and gray by the enabled state.
  if (event->type() == QEvent::EnabledChange) update();
  return result;
}
