/*
 * Fills a two-column list whose rows carry an id in a separately allocated data object. The
 * constructor routes the list's compare, column-click and key events to the My handlers, so a
 * click sets the sort column that the compare handler then reads during AlphaSort. Deletions go
 * through DeleteDragItem, which frees the data along with the row, while the Find methods scan
 * from the top and answer with the first match.
 */
#include "controls/OVDragDropListView_CMP.h"

#include "foundation/OVResMsgsUtils_UNT.h"

namespace {

constexpr int32_t SOVDragDropCodeColumn = 14698;
constexpr int32_t SOVDragDropTypeColumn = 14699;

// Null when the row has no data or data of another class, so callers test the result before
// reading ID.
TOVDragDropData* DataOf(const QTreeWidgetItem* item) {
  return dynamic_cast<TOVDragDropData*>(TListView::ItemData(item));
}

}  // namespace

TOVDragDropListView::TOVDragDropListView(TComponent* owner, QWidget* parent) : TOVListView(owner, parent) {
  OnCompare = [this](TObject* sender, QTreeWidgetItem* a, QTreeWidgetItem* b, int& compare) {
    MyOnCompare(sender, a, b, compare);
  };
  OnColumnClick = [this](TObject* sender, int column) { MyOnColumnClick(sender, column); };
  OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) { MyOnKeyDown(sender, key, shift); };
  SetReadOnly(true);
  SetRowSelect(true);
  SetViewStyle(vsReport);
  AddColumn(GetResMsg(SOVDragDropCodeColumn));
  AddColumn(GetResMsg(SOVDragDropTypeColumn));
  SetColumnAutoSize(0, true);
  SetColumnAutoSize(1, true);
}

TOVDragDropListView::~TOVDragDropListView() {
  // The data dies with its items.
  for (int i = 0; i < ItemCount(); ++i) delete DataOf(Items(i));
}

bool TOVDragDropListView::AddDragInfo(int32_t imageType, int32_t id, const QString& code, const QString& typeText) {
  // Both id and image type must match to count as a duplicate: id 7 with image 1 and id 7 with
  // image 2 can stand side by side.
  for (int i = 0; i < ItemCount(); ++i) {
    const TOVDragDropData* data = DataOf(Items(i));
    if (data && data->ID == id && ItemImageIndex(Items(i)) == imageType) return false;
  }
  QTreeWidgetItem* item = AddItem(code);
  SetItemImageIndex(item, imageType);
  item->setText(1, typeText);
  SetItemData(item, new TOVDragDropData(id));
  return true;
}

void TOVDragDropListView::DeleteDragItem(int index) {
  // Fetched before the row goes, since afterwards the index means another row or none.
  TOVDragDropData* data = DataOf(Items(index));
  DeleteItem(index);
  delete data;
}

bool TOVDragDropListView::DeleteDragInfo(const QString& code) {
  bool deleted = false;
  for (int i = ItemCount() - 1; i >= 0; --i)
    if (Items(i)->text(0) == code) {
      DeleteDragItem(i);
      deleted = true;
    }
  return deleted;
}

bool TOVDragDropListView::DeleteSelection() {
  bool deleted = false;
  // Counting down keeps the indexes still to be visited valid after a deletion, and the loop ends
  // early once nothing is selected.
  for (int i = ItemCount() - 1; i >= 0 && SelCount() > 0; --i)
    if (Items(i)->isSelected()) {
      DeleteDragItem(i);
      deleted = true;
    }
  return deleted;
}

int TOVDragDropListView::FindDragInfoIndexWithID(int32_t id) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (const TOVDragDropData* data = DataOf(Items(i)); data && data->ID == id) return i;
  return -1;
}

int32_t TOVDragDropListView::FindDragInfoIDWithCode(const QString& code) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (Items(i)->text(0) == code) return GetId(i);
  return -1;
}

int TOVDragDropListView::CountDragInfoType(int32_t imageType) const {
  int count = 0;
  for (int i = 0; i < ItemCount(); ++i) count += ItemImageIndex(Items(i)) == imageType ? 1 : 0;
  return count;
}

void TOVDragDropListView::ClearDragInfo() {
  for (int i = ItemCount() - 1; i >= 0; --i) DeleteDragItem(i);
}

int32_t TOVDragDropListView::GetId(int index) const {
  const TOVDragDropData* data = DataOf(Items(index));
  return data ? data->ID : -1;
}

void TOVDragDropListView::MyOnColumnClick(TObject*, int column) {
  m_sortColumn = column;
  AlphaSort();
  // Flipped after sorting, so the first click, with m_ascending still false, sorts descending;
  // both columns share the flag.
  m_ascending = !m_ascending;
}

void TOVDragDropListView::MyOnCompare(TObject*, QTreeWidgetItem* item1, QTreeWidgetItem* item2, int& compare) {
  const int column = m_sortColumn == 0 ? 0 : 1;
  const int order = QString::compare(item1->text(column), item2->text(column), Qt::CaseSensitive);
  // With m_ascending false, "A" against "B" has order < 0, so the result is 1 and B comes first.
  compare = order == 0 ? 0 : (order < 0) == m_ascending ? -1 : 1;
}

void TOVDragDropListView::MyOnKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == VK_DELETE && SelCount() > 0) DeleteSelection();
}

namespace {
const bool dragDropListViewRegistered = (RegisterClass(TComponentClass::Of<TOVDragDropListView>()), true);
}
