/*
 * Keeps one button per item and an index naming the checked one. A change of the items runs
 * through UpdateButtons, which matches the button count, sets captions, checks the indexed button
 * and lays all of them out. Clicks come back through ButtonClick, which takes the index from the
 * sender's place in m_buttons, so that order must stay the item order. While the group is loading
 * these steps are put off until Loaded.
 */
#include "controls/OVRadioGroup_CMP.h"

#include <QtGui/QPainter>
#include <algorithm>

#include "platform/vcl/AppObjects.h"

// ---- TOVGroupButton

TOVGroupButton::TOVGroupButton(TOVCustomRadioGroup* group) : TOVRadioButton(group, group), m_group(group) {
  // The button enters itself in the group's list and its destructor takes it out; the loops in
  // SetButtonCount rely on both to reach their count.
  group->m_buttons.push_back(this);
  // Hidden until ArrangeButtons has given it a place.
  SetVisible(false);
  setEnabled(group->isEnabled());
  OnClick = [group](TObject* sender) { group->ButtonClick(sender); };
}

TOVGroupButton::~TOVGroupButton() {
  std::erase(m_group->m_buttons, this);
}

void TOVGroupButton::ChangeState() {
  // A click handler that leads back here is ignored. Exceptions are handled inside, so the flag is
  // reset even when a handler throws.
  if (m_inClick) return;
  m_inClick = true;
  try {
    if (m_group->CanModify()) TOVRadioButton::ChangeState();
  } catch (...) {
    Application().HandleException(this);
  }
  m_inClick = false;
}

void TOVGroupButton::KeyPress(QChar& key) {
  TOVRadioButton::KeyPress(key);
  m_group->KeyPress(key);
  // Tested last, so that both the button and the group have seen the key before it is cleared.
  if ((key == QChar(u'\b') || key == QChar(u' ')) && !m_group->CanModify()) key = QChar();
}

void TOVGroupButton::KeyDown(uint16_t& key, TShiftState shift) {
  TOVRadioButton::KeyDown(key, shift);
  m_group->KeyDown(key, shift);
}

// ---- TOVCustomRadioGroup

TOVCustomRadioGroup::TOVCustomRadioGroup(TComponent* owner, QWidget* parent) : TRzCustomPanel(owner, parent) {
  SetBorderOuter(fsNone);
  SetBorderInner(fsNone);
  m_itemFont = QFont(QStringLiteral("MS Sans Serif"));
  m_itemFont.setPointSize(8);
  m_items.OnChange = [this](TObject*) { ItemsChange(); };
}

// The buttons are freed here because each one's destructor writes to m_buttons, which no longer
// exists once the base class destructors run.
TOVCustomRadioGroup::~TOVCustomRadioGroup() {
  m_items.OnChange = nullptr;
  while (!m_buttons.empty()) m_buttons.back()->Free();
}

void TOVCustomRadioGroup::ButtonClick(TObject* sender) {
  // Set while UpdateButtons checks a button itself, so that rebuilding the items raises no click
  // of the group.
  if (m_updating) return;
  const auto found = std::find(m_buttons.begin(), m_buttons.end(), sender);
  m_itemIndex = found == m_buttons.end() ? -1 : int(found - m_buttons.begin());
  Click();
}

void TOVCustomRadioGroup::ItemsChange() {
  if (Reading()) return;
  // The index keeps its number, not its item: with index 4, cutting five items to three gives 2,
  // and an empty list gives -1.
  m_itemIndex = std::min(m_itemIndex, m_items.Count() - 1);
  UpdateButtons();
}

void TOVCustomRadioGroup::UpdateButtons() {
  SetButtonCount(m_items.Count());
  for (int i = 0; i < ButtonCount(); ++i) m_buttons[size_t(i)]->SetCaption(m_items.Get(i));
  if (m_itemIndex >= 0) {
    m_updating = true;
    m_buttons[size_t(m_itemIndex)]->SetChecked(true);
    m_updating = false;
  }
  ArrangeButtons();
  update();
}

void TOVCustomRadioGroup::SetButtonCount(int count) {
  while (ButtonCount() < count) new TOVGroupButton(this);
  while (ButtonCount() > count) m_buttons.back()->Free();
}

void TOVCustomRadioGroup::SetItemIndex(int value) {
  if (Reading()) {
    m_itemIndex = value;
    return;
  }
  value = std::clamp(value, -1, ButtonCount() - 1);
  if (value == m_itemIndex) return;
  // Unchecking raises ButtonClick, which sets m_itemIndex to the old button again, so the new
  // value must be stored afterwards. Going from 0 to 2, the first OnClick still sees ItemIndex 0
  // and the second sees 2.
  if (m_itemIndex >= 0) m_buttons[size_t(m_itemIndex)]->SetChecked(false);
  m_itemIndex = value;
  if (value >= 0) m_buttons[size_t(value)]->SetChecked(true);
}

void TOVCustomRadioGroup::SetColumns(int value) {
  value = std::clamp(value, 1, 16);
  if (value == m_columns) return;
  m_columns = value;
  ArrangeButtons();
  update();
}

void TOVCustomRadioGroup::SetCaption(const QString& caption) {
  TRzCustomPanel::SetCaption(caption);
  ArrangeButtons();
}

void TOVCustomRadioGroup::SetItemFont(const QFont& font) {
  m_itemFont = font;
  ArrangeButtons();
}

void TOVCustomRadioGroup::SetItemParentFont(bool value) {
  if (value == m_itemParentFont) return;
  m_itemParentFont = value;
  // A default font makes a button take its parent's again.
  if (value)
    for (TOVGroupButton* button : m_buttons) button->setFont(QFont());
  ArrangeButtons();
  update();
}

void TOVCustomRadioGroup::SetItemHeight(int value) {
  if (value == m_itemHeight) return;
  m_itemHeight = value;
  ArrangeButtons();
}

void TOVCustomRadioGroup::SetVerticalSpacing(int value) {
  if (value == m_verticalSpacing) return;
  m_verticalSpacing = value;
  ArrangeButtons();
}

void TOVCustomRadioGroup::SetStartPos(int index, int value) {
  // Any index other than 1 selects the vertical position.
  int& position = index == 1 ? m_startXPos : m_startYPos;
  if (value == position) return;
  position = value;
  ArrangeButtons();
}

void TOVCustomRadioGroup::SetGroupStyle(TGroupStyle style) {
  if (style == m_groupStyle) return;
  m_groupStyle = style;
  ArrangeButtons();
  update();
}

void TOVCustomRadioGroup::Loaded() {
  // The inherited Loaded goes first because it ends the loading state, during which ArrangeButtons
  // would return without placing anything.
  TRzCustomPanel::Loaded();
  UpdateButtons();
}

// Adds the border width and both frames: 2 for a style from fsGroove to fsButtonRaised, thinStyle
// for the three thin ones. A groove outside and a flat frame inside, with no border width, give 2
// for the layout (thinStyle 0) and 3 for the caption (thinStyle 1).
int TOVCustomRadioGroup::CustomBorder(int thinStyle) const {
  int border = BorderWidth();
  for (TFrameStyle style : {BorderOuter(), BorderInner()}) {
    if (style >= fsGroove && style <= fsButtonRaised)
      border += 2;
    else if (style == fsFlat || style == fsStatus || style == fsPopup)
      border += thinStyle;
  }
  return border;
}

void TOVCustomRadioGroup::ArrangeButtons() {
  if (Reading() || m_buttons.empty()) return;
  const int count = ButtonCount();
  // Rounded up, and columns fill downwards: seven items in three columns stand 3, 3 and 1, while
  // four items stand 2 and 2 and leave the third column empty.
  const int perColumn = (count + m_columns - 1) / m_columns;
  const int columnWidth = (Width() - m_startXPos - 2 * BorderWidth() - 10) / m_columns;
  const int th = QFontMetrics(font()).height();
  int topMargin;
  if (m_groupStyle == gsStandard) {
    // Without a caption the rows only need to clear the frame line, which Paint draws at th / 2 -
    // 1. With th 13 and the default start the first row is at 10, or at 15 below a caption.
    topMargin = Caption().isEmpty() ? th / 2 + 2 + m_startYPos : th + m_startYPos;
  } else {
    const int border = CustomBorder(0) + 1;
    topMargin = Caption().isEmpty() ? border + m_startYPos : th + border + m_startYPos;
  }
  for (int i = 0; i < count; ++i) {
    TOVGroupButton* button = m_buttons[size_t(i)];
    // With three per column, columns 91 wide, a top margin of 15 and the default sizes, item 4 is
    // in column 1, row 1: left 91 + 8 = 99, top 15 + 20 = 35.
    button->SetBounds(columnWidth * (i / perColumn) + m_startXPos,
                      topMargin + (i % perColumn) * (m_itemHeight + m_verticalSpacing), columnWidth, m_itemHeight);
    button->SetVisible(true);
    if (!m_itemParentFont) button->setFont(m_itemFont);
  }
}

void TOVCustomRadioGroup::Paint(QPainter& painter) {
  painter.setFont(font());
  const QFontMetrics metrics(font());
  const int th = metrics.height();
  painter.fillRect(rect(), ColorToQColor(Color()));
  QPoint textAt(8, 0);
  if (m_groupStyle == gsCustom) {
    TRect r{0, 0, width(), height()};
    PaintBorders(painter, r);
    const int border = CustomBorder(1);
    textAt = {border + 2, border};
  } else {
    // An etched line: the highlight one pixel right and down, the shadow at its place.
    const QRect frame(0, th / 2 - 1, width(), height() - (th / 2 - 1));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ColorToQColor(clBtnHighlight));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(ColorToQColor(clBtnShadow));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));
  }
  if (Caption().isEmpty()) return;
  const QRect text(textAt, QSize(metrics.horizontalAdvance(Caption()), th));
  // Painted over the frame first, so its line does not run through the caption.
  painter.fillRect(text, ColorToQColor(Color()));
  painter.setPen(ColorToQColor(isEnabled() ? clWindowText : clGrayText));
  painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption());
}

void TOVCustomRadioGroup::resizeEvent(QResizeEvent* event) {
  TRzCustomPanel::resizeEvent(event);
  ArrangeButtons();
}

bool TOVCustomRadioGroup::event(QEvent* event) {
  const bool result = TRzCustomPanel::event(event);
  if (event->type() == QEvent::EnabledChange)
    for (TOVGroupButton* button : m_buttons) button->setEnabled(isEnabled());
  if (event->type() == QEvent::FontChange) update();
  return result;
}

namespace {
const bool radioGroupRegistered = (RegisterClass(TComponentClass::Of<TOVRadioGroup>()), true);
}
