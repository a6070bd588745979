/*
 * Draws list items with an optional image and with colours that depend on selection, item state
 * and read-only mode. The colour set by the user is kept apart from the one painted, so read-only
 * mode can override it and later give it back. OnGetListItemInfo supplies state and image while an
 * item is drawn, and OnDrawItem replaces the drawing altogether.
 */
#include "controls/OVImageListBox_CMP.h"

#include <QtGui/QPainter>

#include "foundation/OVColorScheme_UNT.h"

TOVImageListBox::TOVImageListBox(TComponent* owner, QWidget* parent) : TListBox(owner, parent) {
  SetStyle(lbOwnerDrawVariable);
  ApplyPaintColor(m_normalColor);
  QObject::connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, this, [this] {
    // The reset comes first so that AdjustColor reads the application's colour after it. Passing
    // this as context ends the connection with the list box.
    ResetApplicationColors();
    AdjustColor();
  });
}

TOVImageListBox::~TOVImageListBox() = default;

void TOVImageListBox::SetImages(TCustomImageList* images) {
  if (images == m_images) return;
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = images;
  if (images) images->FreeNotification(this);
  // The items take their new heights.
  doItemsLayout();
}

void TOVImageListBox::Notification(TComponent* component, TOperation operation) {
  TListBox::Notification(component, operation);
  if (operation == opRemove && component == m_images) m_images = nullptr;
}

void TOVImageListBox::SetReadOnly(bool readOnly) {
  if (readOnly == m_readOnly) return;
  m_readOnly = readOnly;
  AdjustColor();
}

void TOVImageListBox::SetColor(TColor color) {
  if (color == m_normalColor) return;
  m_normalColor = color;
  // While read-only, the new colour is only remembered; SetReadOnly(false) applies it through
  // AdjustColor.
  if (!m_readOnly) ApplyPaintColor(color);
}

void TOVImageListBox::AdjustColor() { ApplyPaintColor(m_readOnly ? GetApplicationReadOnlyColor() : m_normalColor); }

void TOVImageListBox::ApplyPaintColor(TColor color) {
  // DrawItem fills items with m_paintColor, while the palette's Base colours the view's
  // background, so both must change together.
  m_paintColor = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, ColorToQColor(color));
  setPalette(palette);
  viewport()->update();
}

void TOVImageListBox::SetItemIndex(int index) {
  TListBox::SetItemIndex(index);
  // Click also runs when code sets the index, even to the item already selected, but not when no
  // item is selected afterwards.
  if (ItemIndex() >= 0) Click();
}

void TOVImageListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbRight) {
    const int index = ItemAtPos({x, y}, true);
    // Selects before the base handles the press, so that already sees the new item.
    if (index >= 0) SetItemIndex(index);
  }
  TListBox::MouseDown(button, shift, x, y);
}

void TOVImageListBox::MeasureItem(int index, int& height) {
  // The row only grows: a height of 16 with 24-pixel images becomes 24, and the base receives that
  // value.
  if (m_images) height = std::max(height, m_images->Height());
  TListBox::MeasureItem(index, height);
}

void TOVImageListBox::DrawItem(QPainter& canvas, int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    TListBox::DrawItem(canvas, index, rect, state);
    return;
  }
  canvas.save();
  TOVListItemState itemState = ovlisNormal;
  int imageIndex = -1;
  if (OnGetListItemInfo) OnGetListItemInfo(this, index, itemState, imageIndex);
  const bool selected = state.testFlag(odSelected);
  QFont font = canvas.font();
  if (itemState == ovlisDenied) font.setStrikeOut(true);
  canvas.setFont(font);
  TColor brush = selected ? clHighlight : m_paintColor;
  TColor text = selected ? clHighlightText : clWindowText;
  // Selection colours win over the state's colours, but a denied item is struck out even when
  // selected.
  if (!selected && itemState != ovlisNormal) {
    text = GetApplicationDeniedColor();
    brush = GetApplicationReadOnlyColor();
  }
  const QRect area(rect.Left, rect.Top, rect.Width(), rect.Height());
  canvas.fillRect(area, ColorToQColor(brush));
  if (index >= 0 && index < count()) {
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const int imageSlot = m_images ? m_images->Width() + 4 : 0;
    // The image's room is reserved even for items without one, so texts line up. With 16-pixel
    // images the slot is 20 and the text begins 22 from the edge, the right edge in right-to-left
    // layout.
    QRect textArea = area.adjusted(rightToLeft ? 0 : 2 + imageSlot, 0, rightToLeft ? -(2 + imageSlot) : 0, 0);
    canvas.setPen(ColorToQColor(text));
    canvas.drawText(textArea, Qt::AlignVCenter | Qt::TextSingleLine | (rightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                    item(index)->text());
    if (m_images && imageIndex >= 0) {
      // QRect::right() is the last pixel inside, hence the + 1: for an area from 0 to 99 and a
      // 16-pixel image, x is 82, leaving 2 pixels free at the edge.
      const int x = rightToLeft ? area.right() + 1 - 2 - m_images->Width() : area.left() + 2;
      m_images->Draw(canvas, x, area.top(), imageIndex, itemState == ovlisNormal);
    }
  }
  canvas.restore();
}

namespace {
// The comma expression yields a value for the constant, so the class is registered during static
// initialisation.
const bool imageListBoxRegistered = (RegisterClass(TComponentClass::Of<TOVImageListBox>()), true);
}
