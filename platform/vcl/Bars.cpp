// Status bars, progress bars and tool bars.
//
// - `Bars.h` `TStatusBar` (painted panels, the last one to the edge, `SimplePanel`, owner-drawn panels),
//   `TProgressBar` (the position kept in range when the range changes), `TToolBar`/`TToolButton` (QToolButton:
//   check buttons of one group keep one down, a drop-down's arrow opens its `TPopupMenu`'s QMenu, icons from the
//   bar's Images, HotImages and DisabledImages as the icon's normal, active and disabled modes; freed menus and
//   lists are forgotten).

#include "platform/vcl/Bars.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStylePainter>
#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

// ---- TStatusPanel

void TStatusPanel::SetText(const QString& text) {
  m_text = text;
  m_bar.update();
}

void TStatusPanel::SetWidth(int width) {
  m_width = std::max(0, width);
  m_bar.update();
}

void TStatusPanel::SetStyle(TStatusPanelStyle style) {
  m_style = style;
  m_bar.update();
}

void TStatusPanel::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  m_bar.update();
}

// ---- TStatusBar

TStatusBar::TStatusBar(TComponent* owner, QWidget* parent) : TControlOf<QFrame>(owner, parent) {
  resize(200, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool simple) {
  m_simplePanel = simple;
  update();
}

void TStatusBar::SetSimpleText(const QString& text) {
  m_simpleText = text;
  update();
}

TStatusPanel* TStatusBar::Panels(int index) const {
  if (index < 0 || index >= PanelCount())
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return m_panels[size_t(index)].get();
}

TStatusPanel* TStatusBar::AddPanel() {
  m_panels.push_back(std::make_unique<TStatusPanel>(*this));
  update();
  return m_panels.back().get();
}

void TStatusBar::DeletePanel(int index) {
  Panels(index);
  m_panels.erase(m_panels.begin() + index);
  update();
}

TRect TStatusBar::PanelRect(int index) const {
  Panels(index);
  // Panels stand 2 pixels apart, between a pixel at the top and the bottom.
  int left = 0;
  for (int i = 0; i < index; ++i) left += m_panels[size_t(i)]->Width() + 2;
  const int right = index == PanelCount() - 1 ? width() : std::min(width(), left + m_panels[size_t(index)]->Width());
  return {left, 2, std::max(left, right), height() - 1};
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  QStyleOption option;
  option.initFrom(this);
  const auto drawText = [&](const QString& text, const QRect& r, TAlignment alignment) {
    const Qt::Alignment horizontal = alignment == taCenter        ? Qt::AlignHCenter
                                     : alignment == taRightJustify ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r.adjusted(3, 0, -3, 0), horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text, Qt::ElideRight, r.width() - 6));
  };
  if (m_simplePanel) {
    drawText(m_simpleText, rect().adjusted(0, 2, 0, -1), taLeftJustify);
    return;
  }
  for (int i = 0; i < PanelCount(); ++i) {
    const TRect t = PanelRect(i);
    const QRect r(t.Left, t.Top, t.Width(), t.Height());
    option.rect = r;
    style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &option, &painter, this);
    TStatusPanel* panel = m_panels[size_t(i)].get();
    if (panel->Style() == psOwnerDraw) {
      if (OnDrawPanel) {
        painter.save();
        OnDrawPanel(this, painter, panel, {t.Left + 1, t.Top + 1, t.Right - 1, t.Bottom - 1});
        painter.restore();
      }
    } else {
      drawText(panel->Text(), r, panel->Alignment());
    }
  }
}

// ---- TProgressBar

TProgressBar::TProgressBar(TComponent* owner, QWidget* parent) : TControlOf<QProgressBar>(owner, parent) {
  resize(150, 16);
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

TProgressBar::~TProgressBar() = default;

// A new range would reset a position outside it; the position is kept in it instead.
void TProgressBar::SetMin(int min) {
  const int position = Position();
  setMinimum(min);
  SetPosition(position);
}

void TProgressBar::SetMax(int max) {
  const int position = Position();
  setMaximum(max);
  SetPosition(position);
}

void TProgressBar::SetPosition(int position) { setValue(std::clamp(position, Min(), std::max(Min(), Max()))); }

// ---- TToolButton

TToolButton::TToolButton(TComponent* owner, QWidget* parent) : TControlOf<QToolButton>(owner, parent) {
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setFocusPolicy(Qt::NoFocus);
  QObject::connect(this, &QToolButton::clicked, [this] { Click(); });
  if (TToolBar* bar = ToolBar()) {
    // After the last button, as the platform adds new ones.
    int right = 0;
    for (TToolButton* button : bar->OrderedButtons())
      if (button != this) right = std::max(right, button->Left() + button->Width());
    setGeometry(right, 0, bar->ButtonWidth(), bar->ButtonHeight());
    setAutoRaise(bar->Flat());
    UpdateImage();
    bar->Realign();
  } else {
    resize(23, 22);
  }
}

TToolButton::~TToolButton() {
  if (m_dropdownMenu) m_dropdownMenu->RemoveFreeNotification(this);
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(parentWidget()); }

void TToolButton::SetStyle(TToolButtonStyle style) {
  m_style = style;
  setCheckable(style == tbsCheck);
  setPopupMode(style == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  if (TToolBar* bar = ToolBar()) bar->Realign();
  update();
}

void TToolButton::SetImageIndex(int index) {
  m_imageIndex = index;
  UpdateImage();
}

void TToolButton::UpdateImage() {
  TToolBar* bar = ToolBar();
  QIcon icon;
  const auto add = [&](TCustomImageList* list, QIcon::Mode mode) {
    if (list && m_imageIndex >= 0 && m_imageIndex < list->Count())
      icon.addPixmap(QPixmap::fromImage(list->Image(m_imageIndex)), mode);
  };
  if (bar) {
    add(bar->Images(), QIcon::Normal);
    add(bar->HotImages(), QIcon::Active);
    add(bar->DisabledImages(), QIcon::Disabled);
    if (bar->Images()) setIconSize(QSize(bar->Images()->Width(), bar->Images()->Height()));
  }
  setIcon(icon);
}

void TToolButton::SetDown(bool down) {
  if (m_style != tbsCheck || down == Down()) return;
  setChecked(down);
  if (down) ReleaseOthersOfGroup();
}

void TToolButton::ReleaseOthersOfGroup() {
  TToolBar* bar = ToolBar();
  if (!bar || !m_grouped) return;
  // The group: the grouped check buttons on either side up to the first other one.
  const std::vector<TToolButton*> buttons = bar->OrderedButtons();
  const auto at = std::find(buttons.begin(), buttons.end(), this);
  const auto inGroup = [](TToolButton* b) { return b->Grouped() && b->Style() == tbsCheck; };
  for (auto it = at + 1; it != buttons.end() && inGroup(*it); ++it) (*it)->setChecked(false);
  for (auto it = at; it != buttons.begin() && inGroup(*(it - 1)); --it) (*(it - 1))->setChecked(false);
}

void TToolButton::nextCheckState() {
  // A grouped button that is down stays down unless its group may be all up.
  if (Down() && m_grouped && !m_allowAllUp) return;
  QToolButton::nextCheckState();
  if (Down()) ReleaseOthersOfGroup();
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
  if (m_dropdownMenu) m_dropdownMenu->RemoveFreeNotification(this);
  m_dropdownMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
  TControlOf<QToolButton>::Notification(component, operation);
  if (operation == opRemove && component == m_dropdownMenu) {
    m_dropdownMenu = nullptr;
    setMenu(nullptr);
  }
}

void TToolButton::mousePressEvent(QMouseEvent* event) {
  // The popup menu makes its QMenu with its first item; take the one it has now.
  setMenu(m_dropdownMenu ? m_dropdownMenu->Menu() : nullptr);
  if (m_style == tbsSeparator) return;
  // Without an arrow of its own the whole button opens the menu.
  if (m_style != tbsDropDown) setPopupMode(menu() ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
  QToolButton::mousePressEvent(event);
}

void TToolButton::paintEvent(QPaintEvent* event) {
  if (m_style != tbsSeparator) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  option.rect = QRect(width() / 2 - 1, 2, 2, height() - 4);
  option.state |= QStyle::State_Horizontal;  // the separator of a horizontal bar: a vertical line
  style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

bool TToolButton::event(QEvent* event) {
  const bool handled = TControlOf<QToolButton>::event(event);
  // Shown or hidden, the button takes its room in the row or gives it up.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
    if (TToolBar* bar = ToolBar()) bar->Realign();
  return handled;
}

void TToolButton::Click() {
  if (OnClick) OnClick(this);
}

// ---- TToolBar

TToolBar::TToolBar(TComponent* owner, QWidget* parent) : TControlOf<QFrame>(owner, parent) {
  resize(200, 29);
  SetAlign(alTop);
}

TToolBar::~TToolBar() = default;

std::vector<TToolButton*> TToolBar::OrderedButtons() const {
  std::vector<TToolButton*> buttons;
  for (QObject* child : children())
    if (auto* button = dynamic_cast<TToolButton*>(child)) buttons.push_back(button);
  std::stable_sort(buttons.begin(), buttons.end(), [](TToolButton* a, TToolButton* b) { return a->Left() < b->Left(); });
  return buttons;
}

int TToolBar::ButtonCount() const { return int(OrderedButtons().size()); }

TToolButton* TToolBar::Buttons(int index) const {
  const std::vector<TToolButton*> buttons = OrderedButtons();
  if (index < 0 || index >= int(buttons.size()))
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return buttons[size_t(index)];
}

void TToolBar::SetButtonSize(int width, int height) {
  m_buttonWidth = std::max(1, width);
  m_buttonHeight = std::max(1, height);
  Realign();
}

void TToolBar::SetFlat(bool flat) {
  m_flat = flat;
  for (TToolButton* button : OrderedButtons()) button->setAutoRaise(flat);
}

void TToolBar::SetImageList(TCustomImageList*& field, TCustomImageList* images) {
  if (field) field->RemoveFreeNotification(this);
  field = images;
  if (images) images->FreeNotification(this);
  UpdateButtons();
}

void TToolBar::SetImages(TCustomImageList* images) { SetImageList(m_images, images); }
void TToolBar::SetHotImages(TCustomImageList* images) { SetImageList(m_hotImages, images); }
void TToolBar::SetDisabledImages(TCustomImageList* images) { SetImageList(m_disabledImages, images); }

void TToolBar::UpdateButtons() {
  for (TToolButton* button : OrderedButtons()) button->UpdateImage();
  Realign();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TControlOf<QFrame>::Notification(component, operation);
  if (operation != opRemove) return;
  for (TCustomImageList** field : {&m_images, &m_hotImages, &m_disabledImages})
    if (*field == component) *field = nullptr;
  if (!(ComponentState() & csDestroying)) UpdateButtons();
}

void TToolBar::AlignControls(TControl* control, TRect& rect) {
  TControlOf<QFrame>::AlignControls(control, rect);
  // Separators are 8 pixels wide, drop-down buttons have room for the arrow,
  // other buttons take the bar's button size.
  int left = rect.Left;
  for (TToolButton* button : OrderedButtons()) {
    if (button->isHidden() && button->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
    const int width = button->Style() == tbsSeparator ? 8
                      : button->Style() == tbsDropDown ? m_buttonWidth + 12
                                                       : m_buttonWidth;
    const int height = m_buttonHeight;
    button->setGeometry(left, rect.Top + 2, width, height);
    left += width;
  }
}
