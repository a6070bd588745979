// TCustomTreeControl, the tree-view common control.
//
// - `TCustomTreeControl` (QTreeWidget) stands for the tree-view common control: `TTreeItem`s carry a caller's
//   `Param` and ask the control (virtual `ItemText`, `ItemImage`, `ItemColors`, `ToolTipText`) when drawn; the
//   image slot is composed of state image, image and overlay. Expanding (code, button, keys, double click),
//   selecting (code, click, arrow keys; taking the focus selects nothing) and label editing each have a virtual
//   veto before and a notice after; `ItemDeleted` hears of every item, children first, before it goes; `HitTest`
//   gives the platform's flags from the row's geometry; a right press selects nothing. Qt draws no tree lines.

#include "platform/vcl/TreeCtrl.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <algorithm>

TCustomTreeControl* TTreeItem::Control() const { return static_cast<TCustomTreeControl*>(treeWidget()); }

// An item outside a tree has no control to ask, so it falls back to the data stored in the item
// itself; so do columns other than 0.
QVariant TTreeItem::data(int column, int role) const {
  TCustomTreeControl* control = Control();
  if (!control || column != 0) return QTreeWidgetItem::data(column, role);
  return control->ItemData(const_cast<TTreeItem*>(this), role);
}

void TTreeItem::setData(int column, int role, const QVariant& value) {
  // The text is the caller's: an edit reports it (EndLabelEdit) instead.
  if (role == Qt::EditRole && Control()) return;
  QTreeWidgetItem::setData(column, role, value);
}

TCustomTreeControl::TCustomTreeControl(TComponent* owner, QWidget* parent) : TColorControlOf<QTreeWidget>(owner, parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setExpandsOnDoubleClick(false);
  setItemsExpandable(false);  // expanding goes through ExpandItem
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  setUniformRowHeights(true);
  // A change in either image list repaints the viewport; rows are not laid out again for it.
  m_imageLink.OnChange = [this](TObject*) { viewport()->update(); };
  m_stateImageLink.OnChange = m_imageLink.OnChange;
  // Current-item changes from clicks, keys and SelectItem all arrive here, so this is the usual
  // source of SelectionChanged. DeleteItem and SortChildren raise m_quiet to keep passing changes
  // from being reported.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (!m_quiet && !m_destroying) SelectionChanged(static_cast<TTreeItem*>(current));
  });
}

// Set before the members and the base go, so that the teardown reports neither selection changes
// nor deleted items.
TCustomTreeControl::~TCustomTreeControl() { m_destroying = true; }

// Any mode other than taAddFirst and taInsert appends. For taInsert the new item goes right behind
// `after`: with `after` at index 2 it lands at 3. A null `after` puts it first, and so does one
// that is not a child of `parent`, since its index of -1 becomes 0.
TTreeItem* TCustomTreeControl::InsertItem(TTreeItem* parent, TTreeItem* after, TAddMode mode, void* param) {
  auto* item = new TTreeItem;
  item->Param = param;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->SetHasChildrenFlag(false);
  const int count = parent ? parent->childCount() : topLevelItemCount();
  int index = count;
  if (mode == taAddFirst) index = 0;
  else if (mode == taInsert) index = after ? (parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after)) + 1 : 0;
  // m_quiet is a counter rather than a flag, so quiet stretches can nest.
  ++m_quiet;  // an insert moves no selection
  if (parent) parent->insertChild(index, item);
  else insertTopLevelItem(index, item);
  --m_quiet;
  ++m_itemCount;
  return item;
}

// Walks the subtree depth first, last child first, and returns its size, the item included: an
// item with two leaf children gives 3. Nothing is freed here, so ItemDeleted still receives a live
// item with its Param.
int TCustomTreeControl::NoteDeleted(TTreeItem* item) {
  int count = 1;
  for (int i = item->childCount() - 1; i >= 0; --i) count += NoteDeleted(item->Child(i));
  // The highlight pointer must not outlive its item, as SetDropHighlight would later repaint
  // through it.
  if (item == m_dropHighlight) m_dropHighlight = nullptr;
  if (!m_destroying) ItemDeleted(item);
  item->Param = nullptr;  // told: the caller's object may be gone
  return count;
}

void TCustomTreeControl::DeleteItem(TTreeItem* item) {
  if (!item) return;
  // An edit on the item or on a descendant is cancelled first, while EndLabelEdit can still be
  // given a live item.
  if (m_editItem) {
    for (TTreeItem* up = m_editItem; up; up = up->ParentItem())
      if (up == item) EndEditLabel(true);
  }
  // The notices go out before the delete, and the count drops by the whole subtree, not by one.
  m_itemCount -= NoteDeleted(item);
  // The selection may pass through the going items: one notice for where it ends.
  TTreeItem* selected = Selection();
  ++m_quiet;
  delete item;
  --m_quiet;
  // `selected` may point to a freed item by now; it is only compared, never dereferenced.
  if (Selection() != selected && !m_quiet && !m_destroying) SelectionChanged(Selection());
}

// Goes through DeleteItem for each root, last one first, so the notices and the item count stay
// right.
void TCustomTreeControl::DeleteAllItems() {
  while (topLevelItemCount() > 0) DeleteItem(RootItem(topLevelItemCount() - 1));
}

TTreeItem* TCustomTreeControl::NextSibling(const TTreeItem* item) const {
  if (TTreeItem* parent = item->ParentItem()) return parent->Child(parent->indexOfChild(const_cast<TTreeItem*>(item)) + 1);
  return RootItem(indexOfTopLevelItem(const_cast<TTreeItem*>(item)) + 1);
}

TTreeItem* TCustomTreeControl::PrevSibling(const TTreeItem* item) const {
  TTreeItem* parent = item->ParentItem();
  const int index = parent ? parent->indexOfChild(const_cast<TTreeItem*>(item))
                           : indexOfTopLevelItem(const_cast<TTreeItem*>(item));
  // Index 0 has nothing before it, and -1 means the item was not found; both give null.
  if (index <= 0) return nullptr;
  return parent ? parent->Child(index - 1) : RootItem(index - 1);
}

TTreeItem* TCustomTreeControl::NextVisible(const TTreeItem* item) const {
  return static_cast<TTreeItem*>(itemBelow(item));
}

TTreeItem* TCustomTreeControl::PrevVisible(const TTreeItem* item) const {
  return static_cast<TTreeItem*>(itemAbove(item));
}

// Returns true only when the change went through. With `reset` the children are deleted as well,
// and an item already in the wanted state is still processed.
bool TCustomTreeControl::ExpandItem(TTreeItem* item, bool expand, bool reset) {
  if (!item) return false;
  // The flag lets an item without children be expanded, so a caller can announce children and add
  // them when asked.
  if (expand && !item->HasChildrenFlag() && item->childCount() == 0) return false;
  if (item->isExpanded() == expand && !reset) return false;
  // The veto comes before setExpanded, so children inserted by ItemExpanding are already there
  // when the item opens.
  if (!ItemExpanding(item, expand)) return false;
  item->setExpanded(expand);
  // Deleting the children leaves HasChildrenFlag alone, so an item that had it can be expanded and
  // filled again.
  if (reset)
    while (item->childCount() > 0) DeleteItem(item->Child(item->childCount() - 1));
  ItemExpanded(item, expand);
  return true;
}

// Returns true also when the item is already selected, without asking SelectionChanging. The
// notice is not sent from here: setCurrentItem triggers it through the connection made in the
// constructor. A null item clears the selection.
bool TCustomTreeControl::SelectItem(TTreeItem* item) {
  if (item == Selection()) return true;
  if (!SelectionChanging(item)) return false;
  if (item) {
    setCurrentItem(item);
  } else {
    clearSelection();
    setCurrentItem(nullptr);
  }
  return true;
}

void TCustomTreeControl::SetDropHighlight(TTreeItem* item) {
  // Both rows need painting: the old one to lose the highlight colours, the new one to gain them.
  // The member changes first because ItemData reads it while painting.
  TTreeItem* old = m_dropHighlight;
  m_dropHighlight = item;
  RepaintItem(old);
  RepaintItem(item);
}

TTreeItem* TCustomTreeControl::TopItem() const { return ItemAt(QPoint(1, 1)); }

void TCustomTreeControl::SetTopItem(TTreeItem* item) {
  if (item) scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Nothing while hidden or with the redraw off: showing or switching the redraw
// on paints the whole tree, and the item's place would cost a layout each time.
void TCustomTreeControl::RepaintItem(TTreeItem* item) {
  if (item && isVisible() && updatesEnabled()) viewport()->update(visualItemRect(item));
}

int TCustomTreeControl::StateWidth(const TTreeItem* item) const {
  TCustomImageList* states = StateImageList();
  // StateImage 0 means no state image and takes no room, so image 0 of the state list is never
  // shown.
  return states && item->StateImage > 0 ? states->Width() : 0;
}

int TCustomTreeControl::ImageWidth() const { return ImageList() ? ImageList()->Width() : 0; }

int TCustomTreeControl::Margin() const { return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1; }

// Outside the viewport the flags combine: a point above and to the left gives htAbove and
// htToLeft. Inside, the row is read from left to right as indent or button, state image, image,
// label, and the rest. The widths must agree with ItemRect and ItemPixmap.
THitTests TCustomTreeControl::HitTest(QPoint point) const {
  THitTests hits;
  const QRect client = viewport()->rect();
  if (point.y() < 0) hits.Include(htAbove);
  if (point.y() >= client.height()) hits.Include(htBelow);
  if (point.x() < 0) hits.Include(htToLeft);
  if (point.x() >= client.width()) hits.Include(htToRight);
  if (!hits.Empty()) return hits;
  TTreeItem* item = ItemAt(point);
  if (!item) return THitTests{htNowhere};
  const QRect row = visualItemRect(item);
  if (point.x() < row.left()) {
    // The button is the one indentation step just before the row: with the row at 40 and a step of
    // 20, x from 20 to 39 is the button and anything less is indent.
    const bool button = m_hasButtons && item->HasChildrenFlag() && point.x() >= row.left() - indentation();
    return THitTests{button ? htOnButton : htOnIndent};
  }
  // The clamp counts the left margin as part of whatever comes first in the row. With state and
  // image widths of 16, offsets 0 to 15 are the state icon, 16 to 31 the image, and the label
  // starts at 32.
  const int x = std::max(0, point.x() - row.left() - Margin());
  const int state = StateWidth(item);
  const int image = ImageWidth();
  if (x < state) return THitTests{htOnItem, htOnStateIcon};
  if (x < state + image) return THitTests{htOnItem, htOnIcon};
  if (x < state + image + 2 * Margin() + fontMetrics().horizontalAdvance(item->text(0)))
    return THitTests{htOnItem, htOnLabel};
  return THitTests{htOnRight};
}

QRect TCustomTreeControl::ItemRect(TTreeItem* item, bool textOnly) const {
  QRect rect = visualItemRect(item);
  if (rect.isEmpty() || !textOnly) return rect;
  // With the row at 40, a margin of 3 and two 16-pixel images the text part starts at 75. Its
  // width includes a margin on both sides, which ends it where HitTest ends htOnLabel.
  const int left = rect.left() + Margin() + StateWidth(item) + ImageWidth();
  return {left, rect.top(), fontMetrics().horizontalAdvance(item->text(0)) + 2 * Margin(), rect.height()};
}

// Opens the collapsed ancestors from the nearest one outwards. Each goes through ExpandItem, so
// ItemExpanding may refuse one and the item then stays hidden.
void TCustomTreeControl::EnsureVisible(TTreeItem* item) {
  for (TTreeItem* up = item ? item->ParentItem() : nullptr; up; up = up->ParentItem())
    if (!up->isExpanded()) ExpandItem(up, true);
  if (item) scrollToItem(item);
}

bool TCustomTreeControl::EditLabel(TTreeItem* item) {
  if (!item || !m_editLabels) return false;
  setFocus();
  editItem(item);
  // BeginLabelEdit may have refused, so success is judged by whether an editor is now open on this
  // very item.
  return m_editor && m_editItem == item;
}

// Committing reports the text and closing then finds nothing left to report; cancelling skips the
// commit, so closeEditor reports a null text.
void TCustomTreeControl::EndEditLabel(bool cancel) {
  if (!m_editor) return;
  QWidget* editor = m_editor;
  if (!cancel) commitData(editor);
  closeEditor(editor, cancel ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::NoHint);
}

bool TCustomTreeControl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool wanted = trigger == AllEditTriggers || (editTriggers() & trigger);
  // A trigger that is not enabled, or a request while an editor is open, goes to the base without
  // bothering BeginLabelEdit.
  if (!wanted || m_editor) return QTreeWidget::edit(index, trigger, event);
  auto* item = static_cast<TTreeItem*>(itemFromIndex(index));
  if (!m_editLabels || !item || !BeginLabelEdit(item)) return false;
  if (!QTreeWidget::edit(index, trigger, event)) return false;
  m_editItem = item;
  m_editor = indexWidget(index);
  return true;
}

// The base is not called, so the typed text is not written into the item; EndLabelEdit receives it
// and decides.
void TCustomTreeControl::commitData(QWidget* editor) {
  if (editor != m_editor || !m_editItem) return;
  // Clearing m_editItem before the call makes this the only report: closeEditor, which follows,
  // sees null and does not announce a cancel.
  TTreeItem* item = std::exchange(m_editItem, nullptr);
  const auto* line = qobject_cast<QLineEdit*>(editor);
  const QString text = line ? line->text() : QString();
  EndLabelEdit(item, &text);
}

void TCustomTreeControl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor == m_editor) {
    m_editor = nullptr;
    // An item still set here was never committed, so the null text tells EndLabelEdit that the
    // edit was cancelled.
    if (TTreeItem* item = std::exchange(m_editItem, nullptr)) EndLabelEdit(item, nullptr);
  }
  QTreeWidget::closeEditor(editor, hint);
}

// A negative result from `compare` puts its first argument first, and equal items keep their
// order. Only the direct children are sorted; deeper levels move along with them.
bool TCustomTreeControl::SortChildren(TTreeItem* parent, const std::function<int(TTreeItem*, TTreeItem*)>& compare) {
  // Taking items out of the tree loses their expanded state and the current item, so both are
  // recorded first, the state for the whole subtree.
  std::vector<TTreeItem*> expanded;
  std::function<void(TTreeItem*)> collect = [&](TTreeItem* item) {
    if (item->isExpanded()) expanded.push_back(item);
    for (int i = 0; i < item->childCount(); ++i) collect(item->Child(i));
  };
  const int count = parent ? parent->childCount() : topLevelItemCount();
  for (int i = 0; i < count; ++i) collect(parent ? parent->Child(i) : RootItem(i));
  TTreeItem* selected = Selection();
  ++m_quiet;
  QList<QTreeWidgetItem*> items = parent ? parent->takeChildren() : QList<QTreeWidgetItem*>();
  if (!parent)
    while (topLevelItemCount() > 0) items.append(takeTopLevelItem(0));
  std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return compare(static_cast<TTreeItem*>(a), static_cast<TTreeItem*>(b)) < 0;
  });
  if (parent) parent->addChildren(items);
  else addTopLevelItems(items);
  // Restored with setExpanded directly, as ExpandItem would ask ItemExpanding and send notices for
  // a state that has not really changed.
  for (TTreeItem* item : expanded) item->setExpanded(true);
  setCurrentItem(selected);
  --m_quiet;
  return true;
}

QImage TCustomTreeControl::CreateDragImage(TTreeItem* item) {
  const QRect rect = ItemRect(item, false);
  if (rect.isEmpty()) return {};
  return viewport()->grab(rect).toImage();
}

void TCustomTreeControl::SetRedraw(bool on) {
  setUpdatesEnabled(on);
  if (on) viewport()->update();
}

void TCustomTreeControl::SetImageList(TCustomImageList* images) {
  if (ImageList()) ImageList()->UnRegisterChanges(&m_imageLink);
  if (images) images->RegisterChanges(&m_imageLink);
  // The image width is part of each row's content, so a new list needs a layout and not just a
  // repaint.
  doItemsLayout();
}

void TCustomTreeControl::SetStateImageList(TCustomImageList* images) {
  if (StateImageList()) StateImageList()->UnRegisterChanges(&m_stateImageLink);
  if (images) images->RegisterChanges(&m_stateImageLink);
  doItemsLayout();
}

void TCustomTreeControl::SetHasButtons(bool on) {
  m_hasButtons = on;
  // Root items get their button column only when both settings are on.
  setRootIsDecorated(m_hasButtons && m_linesAtRoot);
  viewport()->update();
}

void TCustomTreeControl::SetLinesAtRoot(bool on) {
  m_linesAtRoot = on;
  setRootIsDecorated(m_hasButtons && m_linesAtRoot);
}

// Without the option the inactive highlight takes the base and text colours, so the selection
// blends into the background once the inactive colours apply. With it the active highlight colours
// are copied over.
void TCustomTreeControl::SetShowSelAlways(bool on) {
  QPalette colors = palette();
  const QPalette::ColorGroup from = on ? QPalette::Active : QPalette::Inactive;
  colors.setColor(QPalette::Inactive, QPalette::Highlight,
                  on ? colors.color(from, QPalette::Highlight) : colors.color(from, QPalette::Base));
  colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  on ? colors.color(from, QPalette::HighlightedText) : colors.color(from, QPalette::Text));
  setPalette(colors);
}

// Only a label that runs past the right edge of the viewport gets a tip, which is its full text.
QString TCustomTreeControl::ToolTipText(TTreeItem* item) {
  const QRect text = ItemRect(item, true);
  return text.right() > viewport()->width() ? item->text(0) : QString();
}

// Builds one picture, the state image on the left and the image with its overlay on the right. An
// index outside its list leaves that part transparent but keeps its width, so the label does not
// shift.
QPixmap TCustomTreeControl::ItemPixmap(TTreeItem* item) {
  TCustomImageList* images = ImageList();
  TCustomImageList* states = StateImageList();
  const int stateWidth = StateWidth(item);
  const int imageWidth = ImageWidth();
  if (stateWidth + imageWidth == 0) return {};
  const int height = std::max(images ? images->Height() : 0, stateWidth ? states->Height() : 0);
  QPixmap pixmap(stateWidth + imageWidth, height);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  if (stateWidth && item->StateImage < states->Count()) states->Draw(painter, 0, 0, item->StateImage);
  if (images) {
    const int index = ItemImage(item, item == currentItem());
    if (index >= 0 && index < images->Count()) images->Draw(painter, stateWidth, 0, index);
    // OverlayMask counts from 1: a value of 1 draws image 0 over the item's image, and 0 draws
    // nothing.
    const int overlay = item->OverlayMask - 1;
    if (overlay >= 0 && overlay < images->Count()) images->Draw(painter, stateWidth, 0, overlay);
  }
  return pixmap;
}

QVariant TCustomTreeControl::ItemData(TTreeItem* item, int role) {
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ItemText(item);
    case Qt::DecorationRole: {
      QPixmap pixmap = ItemPixmap(item);
      return pixmap.isNull() ? QVariant() : QVariant(pixmap);
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
      QColor text, back;
      // The drop highlight takes precedence over the cut look. Both are only starting values,
      // because ItemColors runs after them.
      if (item == m_dropHighlight) {
        text = palette().color(QPalette::HighlightedText);
        back = palette().color(QPalette::Highlight);
      } else if (item->Cut) {
        text = palette().color(QPalette::Disabled, QPalette::Text);
      }
      ItemColors(item, text, back);
      const QColor& color = role == Qt::ForegroundRole ? text : back;
      // An invalid colour becomes an empty variant, which leaves the view to its own palette.
      return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ToolTipRole: {
      const QString tip = ToolTipText(item);
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
      // The qualified call is needed: a plain data() is virtual and would come straight back here
      // without end.
      return item->QTreeWidgetItem::data(0, role);
  }
}

void TCustomTreeControl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    event->accept();  // a right click selects nothing
    return;
  }
  if (event->button() == Qt::LeftButton) {
    TTreeItem* item = ItemAt(at);
    // Qt's own expanding is switched off in the constructor, so the button is handled here. The
    // event stops here, so the click does not select the item.
    if (HitTest(at).Contains(htOnButton)) {
      ExpandItem(item, !item->isExpanded());
      event->accept();
      return;
    }
    // The veto has to be asked before the base handles the press, since the base changes the
    // current item without going through SelectItem.
    if (item && item != Selection() && !SelectionChanging(item)) {
      event->accept();
      return;
    }
  }
  QTreeWidget::mousePressEvent(event);
}

// A press selects; moving with the button down does not carry the selection
// along (a drag that starts across other rows drags the pressed one).
void TCustomTreeControl::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    event->accept();
    return;
  }
  QTreeWidget::mouseMoveEvent(event);
}

void TCustomTreeControl::mouseDoubleClickEvent(QMouseEvent* event) {
  TTreeItem* item = ItemAt(event->position().toPoint());
  // The button is left out because the press handler already toggles there.
  if (event->button() == Qt::LeftButton && item && !HitTest(event->position().toPoint()).Contains(htOnButton))
    ExpandItem(item, !item->isExpanded());
  QTreeWidget::mouseDoubleClickEvent(event);
}

// Right opens a closed item and moves to the first child of an open one; Left closes an open item
// and moves to the parent of a closed one. Plus and Minus only open and close. With an item
// selected these keys never reach the base, even when nothing changes.
void TCustomTreeControl::keyPressEvent(QKeyEvent* event) {
  TTreeItem* item = Selection();
  const int key = event->key();
  if (item && (key == Qt::Key_Right || key == Qt::Key_Plus)) {
    if (item->isExpanded() && key == Qt::Key_Right) {
      if (item->childCount() > 0) SelectItem(item->Child(0));
    } else {
      ExpandItem(item, true);
    }
    event->accept();
    return;
  }
  if (item && (key == Qt::Key_Left || key == Qt::Key_Minus)) {
    if (item->isExpanded()) ExpandItem(item, false);
    else if (key == Qt::Key_Left && item->ParentItem()) SelectItem(item->ParentItem());
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TCustomTreeControl::focusInEvent(QFocusEvent* event) {
  // Taking the focus selects nothing.
  ++m_focusing;
  QTreeWidget::focusInEvent(event);
  --m_focusing;
}

QModelIndex TCustomTreeControl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // The base view may ask for a first item when it gains the focus without a current one;
  // answering with the current index, valid or not, keeps that from selecting.
  if (m_focusing) return currentIndex();
  const QModelIndex next = QTreeWidget::moveCursor(action, modifiers);
  // Keyboard moves get the same veto as clicks; a refused one returns the current index, so the
  // cursor stays.
  if (next.isValid() && next != currentIndex() && !SelectionChanging(static_cast<TTreeItem*>(itemFromIndex(next))))
    return currentIndex();
  return next;
}

void TCustomTreeControl::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  // Without buttons nothing is painted in the indentation.
  if (m_hasButtons) QTreeWidget::drawBranches(painter, rect, index);
}
