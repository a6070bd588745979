/*
 * Reports user input through DoChanged and supports dragging the selected item. DoStartDrag
 * switches the scroll timer on and draws the picture that GetDragImages hands out; DoEndDrag
 * switches the timer off again. TimerEventHandler moves the list by one item per tick while the
 * pointer is near an edge.
 */
#include "controls/OVCheckList_CMP.h"

#include <QtGui/QCursor>
#include <QtGui/QPainter>

TOVCheckList::TOVCheckList(TComponent* owner, QWidget* parent)
    : TRzCheckList(owner, parent), m_dragImages(new TImageList(this, 32, 32)), m_scrollTimer(new TTimer(this)) {
  m_scrollTimer->SetEnabled(false);
  m_scrollTimer->SetInterval(200);
  m_scrollTimer->SetOnTimer([this](TObject* sender) { TimerEventHandler(sender); });
}

TOVCheckList::~TOVCheckList() = default;

void TOVCheckList::SetStateForAllItems(TCheckBoxState state, bool includeDisabled) {
  for (int i = 0; i < count(); ++i)
    if (includeDisabled || ItemEnabled(i)) SetItemState(i, state);
}

void TOVCheckList::DoChanged() {
  if (OnChanged) OnChanged(this);
}

void TOVCheckList::KeyUp(uint16_t& key, TShiftState shift) {
  TRzCheckList::KeyUp(key, shift);
  // Told after the inherited handling, so a handler reads the states as the key left them.
  DoChanged();
}

void TOVCheckList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TRzCheckList::MouseUp(button, shift, x, y);
  if (button == mbLeft) DoChanged();
}

void TOVCheckList::DoStartDrag(TDragObject*& dragObject) {
  TRzCheckList::DoStartDrag(dragObject);
  m_scrollTimer->SetEnabled(true);
  CreateDragImage();
}

void TOVCheckList::DoEndDrag(TObject* target, int x, int y) {
  TRzCheckList::DoEndDrag(target, x, y);
  m_scrollTimer->SetEnabled(false);
  viewport()->update();
}

TImageList* TOVCheckList::GetDragImages() { return m_dragImages->Count() > 0 ? m_dragImages : nullptr; }

void TOVCheckList::CreateDragImage() {
  // Cleared before the check, so that without a selected item GetDragImages returns null rather
  // than an earlier picture.
  m_dragImages->Clear();
  if (ItemIndex() < 0) return;
  const QString text = Items().Get(ItemIndex());
  const TRect itemRect = ItemRect(ItemIndex());
  QImage bitmap(QFontMetrics(font()).horizontalAdvance(text) + 10, std::max(1, itemRect.Height()),
                QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  {
    // The inner block ends the painter before the bitmap is handed on.
    QPainter painter(&bitmap);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(bitmap.rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(4, 1, bitmap.width() - 4, bitmap.height() - 1), Qt::AlignLeft | Qt::AlignTop, text);
  }
  m_dragImages->SetSize(bitmap.width(), bitmap.height());
  // White is the mask colour, which leaves the dotted frame and the text.
  m_dragImages->AddMasked(bitmap, clWhite);
}

void TOVCheckList::TimerEventHandler(TObject*) {
  if (!Dragging() || count() == 0) return;
  const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
  // The first row's height stands for all rows. With h = 20, a view 100 high, 10 items and top =
  // 2, y from 0 to 39 scrolls up and y from 61 to 100 scrolls down, since 8 * 20 exceeds 100.
  const int h = std::max(1, sizeHintForRow(0));
  const int height = viewport()->height();
  const int top = TopIndex();
  // Qt shows a drag's picture itself: nothing to hide while scrolling.
  if (pointer.y() >= 0 && pointer.y() < 2 * h && top > 0)
    SetTopIndex(top - 1);
  else if (pointer.y() > height - 2 * h && pointer.y() <= height && (count() - top) * h > height)
    SetTopIndex(top + 1);
}

namespace {
const bool checkListRegistered = (RegisterClass(TComponentClass::Of<TOVCheckList>()), true);
}
