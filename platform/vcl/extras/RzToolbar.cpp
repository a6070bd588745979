/*
 * Arranges a toolbar's unaligned child controls from left to right and draws the spacer that can
 * stand between them. AlignControls first lets the panel place the aligned controls, then hands
 * each remaining one to PositionControl with a running offset, which that method must move on for
 * the next control.
 */
#include "platform/vcl/extras/RzToolbar.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>

// ---- TRzToolbar

TRzToolbar::TRzToolbar(TComponent* owner, QWidget* parent) : TRzCustomPanel(owner, parent) {
  SetCaptionFollowsName(false);
  SetBorderOuter(fsNone);
  resize(185, 29);
  SetAlign(alTop);
}

std::vector<TControl*> TRzToolbar::RowControls() const {
  std::vector<TControl*> controls;
  // A control with an alignment of its own is left to the panel, so it takes no index in the row.
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Align() == alNone) controls.push_back(Controls(i));
  return controls;
}

TControl* TRzToolbar::ToolbarControls(int index) const {
  const std::vector<TControl*> controls = RowControls();
  if (index < 0 || index >= int(controls.size()))
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return controls[size_t(index)];
}

void TRzToolbar::SetMargin(int margin) {
  m_margin = std::max(0, margin);
  Realign();
}

void TRzToolbar::PositionControl(int index, int row, int& offset) {
  TControl* control = ToolbarControls(index);
  const TRect client = ClientRect();
  // A control 21 high in a client area 29 high gets a top 4 pixels below the client's.
  const int top = client.Top + row * client.Height() + (client.Height() - control->Height()) / 2;
  control->SetBounds(offset, top, control->Width(), control->Height());
  offset += control->Width();
}

void TRzToolbar::AlignControls(TControl* control, TRect& rect) {
  TRzCustomPanel::AlignControls(control, rect);
  // The row starts at the left edge of rect as the base call leaves it.
  int offset = rect.Left + m_margin;
  const int count = ToolbarControlCount();
  for (int i = 0; i < count; ++i) PositionControl(i, 0, offset);
}

// ---- TRzSpacer

TRzSpacer::TRzSpacer(TComponent* owner, QWidget* parent) : TControlOf<QWidget>(owner, parent) { resize(8, 25); }

TRzSpacer::~TRzSpacer() = default;

void TRzSpacer::SetGrooved(bool grooved) {
  m_grooved = grooved;
  update();
}

void TRzSpacer::paintEvent(QPaintEvent*) {
  if (!m_grooved) return;
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  // At 8 x 25 this is a groove 2 pixels wide and 21 high at x 3, y 2.
  option.rect = QRect(width() / 2 - 1, 2, 2, height() - 4);
  option.state |= QStyle::State_Horizontal;  // the separator of a horizontal bar: a vertical line
  style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}
