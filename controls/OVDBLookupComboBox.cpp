/*
 * Keeps a lookup combo box's read-only state in step with its field and paints the text itself, to
 * honour the list field's alignment. DataChange runs the link's earlier handler and then sets the
 * state. KeyValueChanged stores the alignment that paintEvent uses.
 */
#include "controls/OVDBLookupComboBox.h"

#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>

TOVDBLookupComboBox::TOVDBLookupComboBox(TComponent* owner, QWidget* parent)
    : TOVReadOnlyColorOf<TDBLookupComboBox>(owner, parent) {
  m_previousDataChange = DataLink().OnDataChange;
  DataLink().OnDataChange = [this](TObject* sender) { DataChange(sender); };
}

TOVDBLookupComboBox::~TOVDBLookupComboBox() = default;

void TOVDBLookupComboBox::SetReadOnly(bool readOnly) {
  TDBLookupComboBox::SetReadOnly(readOnly);
  AdjustColor();
}

void TOVDBLookupComboBox::SetEnabled(bool enabled) {
  TDBLookupComboBox::SetEnabled(enabled);
  SetFontColor(enabled ? clWindowText : clGrayText);
}

void TOVDBLookupComboBox::DropDown() {
  // A read-only box never opens its list, so no other value can be picked from it.
  if (ReadOnly()) return;
  TDBLookupComboBox::DropDown();
}

void TOVDBLookupComboBox::DataChange(TObject* sender) {
  if (m_previousDataChange) m_previousDataChange(sender);
  // The field's answer replaces the read-only state set before; without a field that state stays.
  if (const TField* field = Field()) SetReadOnly(!field->CanModify());
}

void TOVDBLookupComboBox::KeyValueChanged() {
  TDBLookupComboBox::KeyValueChanged();
  const TField* listField = ShownListField();
  // With no row selected there is no list value to align, so the text goes left.
  m_alignment = listField && currentIndex() >= 0 ? listField->Alignment() : taLeftJustify;
  update();
}

void TOVDBLookupComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QString text = option.currentText;
  // Text and icon are taken out of the option, because the text is drawn separately below.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);

  const QRect button = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
  if (ReadOnly() || !ListActive()) {
    // The arrow drawn again, inactive.
    QStyleOption arrow = option;
    arrow.rect = button.adjusted(1, 1, -1, -1);
    arrow.state &= ~(QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_MouseOver);
    arrow.palette.setCurrentColorGroup(QPalette::Disabled);
    painter.fillRect(arrow.rect, option.palette.button());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
  }

  // The text area lies left of the button (right of it, right to left).
  QRect area(1, 1, width() - button.width() - 2, height() - 2);
  if (layoutDirection() == Qt::RightToLeft) area.moveLeft(button.width() + 1);
  const int textWidth = painter.fontMetrics().horizontalAdvance(text);
  TAlignment alignment = m_alignment;
  if (layoutDirection() == Qt::RightToLeft && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  // In an area 98 wide, a text of 40 starts at 55 when right-aligned, at 29 centred and at 2
  // left-aligned.
  const int x = alignment == taRightJustify ? area.width() - textWidth - 3
                : alignment == taCenter     ? (area.width() - textWidth) / 2
                                            : 2;
  const bool highlighted = hasFocus() && !ListVisible();
  if (highlighted) painter.fillRect(area, option.palette.highlight());
  painter.setPen(option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
  // A text wider than the area can get a negative x; clipping keeps it off the frame and the
  // button.
  painter.setClipRect(area);
  painter.drawText(QRect(area.left() + x, 2, textWidth, area.height()), Qt::AlignLeft | Qt::AlignTop, text);
  if (highlighted) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = area;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}
