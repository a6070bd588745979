// The system's tree view: nodes, items and strings.
//
// - `TOVTreeNode`/`TOVTreeNodes`/`TOVTreeStrings`/`TOVCustomTreeView`: the nodes are the other half of the items
//   (the control's items are the list); the node stream keeps the platform's 27-to-282-byte records, with a record
//   size or text length out of range refused as `EReadError`; its 32-bit Data field holds, in place of the
//   platform's pointer, an index into a process-wide table of Data pointers, so 64-bit addresses come back whole. A
//   node that writes or reads an index holds its entry until it goes or takes other Data
//   (`TOVTreeNode::StreamDataEntries` counts them); indexes are not reused, so an older stream reads no Data. Node
//   texts in the stream and the tab-indented text are Windows-1252 (`platform/vcl/AnsiCodePage.h`, the one ANSI
//   conversion, also the registry file's). Both forms are read and written without recursion and without walking
//   sibling lists or levels, so deep chains and long sibling lists cost their size. A move with the left button
//   down carries no selection along (`TCustomTreeControl::mouseMoveEvent`): a drag drags the pressed row. Nodes
//   cleared while the tree's owner goes down (`csDestroying`) send no selection change, so no handler of a
//   half-destroyed form runs. Qt keeps its windows: `DestroyWnd` and `CreateWnd` (the node stream through a new
//   window) are only called by tests; colour and border changes apply to the live widget. Automatic drags use
//   `TControl`'s drag with the row's picture as drag image.

#include "controls/OVCustomTreeView_CMP.h"

#include <QtCore/QMutex>
#include <QtWidgets/QApplication>
#include <unordered_map>

#include "platform/vcl/AnsiCodePage.h"
#include "platform/vcl/Filer.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The node stream has 32 bits for a Data pointer: it holds the pointer's
// number in this table instead, so a 64-bit address comes back whole. The
// stream was only ever meaningful inside the process that wrote it. Each node
// that wrote or read a pointer holds its entry until the node goes or takes
// other data; numbers are not reused, so a stream older than its nodes reads
// no Data rather than another node's.
class TNodeDataTable {
 public:
  static TNodeDataTable& Instance() {
    static TNodeDataTable table;
    return table;
  }
  // Gives the number for data and counts one more holder; every call needs a matching Release. Two
  // nodes with the same pointer share a number: the first call might return 1 with one holder, the
  // second returns 1 again with two. Numbers start at 1, so 0 in a record means no Data.
  uint32_t Hold(void* data) {
    QMutexLocker lock(&m_mutex);
    auto [it, added] = m_ids.try_emplace(data, m_next);
    if (added) m_entries.emplace(m_next++, TEntry{data, 0});
    ++m_entries.at(it->second).Holders;
    return it->second;
  }
  void Release(uint32_t id) {
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(id);
    // The condition itself counts the holder down. An unknown number is ignored, and the entry
    // goes from both maps once the last holder has let go; the same pointer held again later gets
    // a new number.
    if (it == m_entries.end() || --it->second.Holders > 0) return;
    m_ids.erase(it->second.Data);
    m_entries.erase(it);
  }
  // Returns null for 0 and for a number whose holders have all gone.
  void* DataOf(uint32_t id) {
    QMutexLocker lock(&m_mutex);
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.Data;
  }
  size_t Size() {
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
  }

 private:
  struct TEntry {
    void* Data;
    int Holders;
  };
  QMutex m_mutex;
  uint32_t m_next = 1;
  std::unordered_map<void*, uint32_t> m_ids;
  std::unordered_map<uint32_t, TEntry> m_entries;
};

[[noreturn]] void IndexError() { throw ETreeViewError(QStringLiteral("Index out of range")); }

// Restores a tree's change events on every exit.
class TChangeEventsAside {
 public:
  explicit TChangeEventsAside(TOVCustomTreeView* tree, bool changing)
      : m_tree(tree), m_change(std::move(tree->OnChange)), m_changing(changing ? std::move(tree->OnChanging) : nullptr) {
    // Emptied explicitly, since a moved-from handler need not be empty. The destructor puts the
    // stored handlers back over whatever was assigned in the meantime.
    tree->OnChange = nullptr;
    if (changing) tree->OnChanging = nullptr;
    m_restoreChanging = changing;
  }
  ~TChangeEventsAside() {
    m_tree->OnChange = std::move(m_change);
    if (m_restoreChanging) m_tree->OnChanging = std::move(m_changing);
  }

 private:
  TOVCustomTreeView* m_tree;
  TTVChangedEvent m_change;
  TTVChangingEvent m_changing;
  bool m_restoreChanging = false;
};

}  // namespace

// ---- TOVTreeNode

TOVTreeNode::TOVTreeNode(TOVTreeNodes* owner) : m_owner(owner) {}

// A node can go from two sides. Deleted as a node, it still has its item and removes it here; the
// notice then comes back through ItemDeleted, where m_deleting keeps Delete from destroying it a
// second time. Deleted through its item, ItemDeleted has already cleared m_itemId, so GetParent
// gives null and the item is not touched again.
TOVTreeNode::~TOVTreeNode() {
  m_deleting = true;
  TOVCustomTreeView* tree = GetTreeView();
  // The tree keeps plain pointers to these three nodes, so each has to be cleared before the
  // node's memory goes.
  if (tree->m_lastDropTarget == this) tree->m_lastDropTarget = nullptr;
  if (tree->m_dragNode == this) tree->m_dragNode = nullptr;
  if (tree->m_rightClickNode == this) tree->m_rightClickNode = nullptr;
  TOVTreeNode* parent = GetParent();
  // The last child to go takes the parent's children flag with it. A parent that is itself being
  // destroyed is left alone.
  if (parent && !parent->m_deleting && parent->Count() <= 1) {
    Collapse(false);
    parent->SetHasChildren(false);
  }
  // The control's deletion notice clears ItemId and raises OnDeletion.
  if (m_itemId) tree->DeleteItem(m_itemId);
  m_itemId = nullptr;
  // While the window goes its saved node stream takes over the entry.
  if (tree->m_windowGoing && tree->m_savedNodes && m_dataId) tree->m_savedDataIds.push_back(std::exchange(m_dataId, 0));
  ReleaseDataId();
  m_data = nullptr;
}

void TOVTreeNode::ReleaseDataId() {
  // The number is zeroed as it is released, so a second call cannot take away another node's hold.
  if (m_dataId) TNodeDataTable::Instance().Release(std::exchange(m_dataId, 0));
}

size_t TOVTreeNode::StreamDataEntries() { return TNodeDataTable::Instance().Size(); }

TOVCustomTreeView* TOVTreeNode::GetTreeView() const { return m_owner->Owner(); }
TCustomTreeControl* TOVTreeNode::Control() const { return m_owner->Owner(); }

void TOVTreeNode::ReSort() {
  if (TOVTreeNode* parent = GetParent()) parent->AlphaSort();
  else GetTreeView()->AlphaSort();
}

// Stores the text and, under a text sort, sorts the siblings again, so the node's index may differ
// afterwards. Before AddItem has set m_inTree there is nothing to sort.
void TOVTreeNode::SetText(const QString& text) {
  m_text = text;
  if (m_itemId) Control()->RepaintItem(m_itemId);
  const TSortType sort = GetTreeView()->SortType();
  if ((sort == stText || sort == stBoth) && m_inTree) ReSort();
}

void TOVTreeNode::SetData(void* data) {
  // The same pointer keeps its stream number; a different one gives the old number up, and
  // WriteRecord or ReadRecord takes a new one when needed.
  if (data != m_data) ReleaseDataId();
  m_data = data;
  const TSortType sort = GetTreeView()->SortType();
  // Without OnCompare the comparison would fall back to the texts, which a change of Data does not
  // affect.
  if ((sort == stData || sort == stBoth) && GetTreeView()->OnCompare && !m_deleting && m_inTree) ReSort();
}

// Unchanged, nothing is repainted: the image events set the index while the item is painted.
void TOVTreeNode::SetImageIndex(int index) {
  if (index == m_imageIndex) return;
  m_imageIndex = index;
  if (m_itemId) Control()->RepaintItem(m_itemId);
}

void TOVTreeNode::SetSelectedIndex(int index) {
  if (index == m_selectedIndex) return;
  m_selectedIndex = index;
  if (m_itemId) Control()->RepaintItem(m_itemId);
}

void TOVTreeNode::SetOverlayIndex(int index) {
  m_overlayIndex = index;
  if (m_itemId) {
    // The item stores the index shifted by one: index 2 becomes 3, and -1 becomes 0. AddItem
    // applies the same shift.
    m_itemId->OverlayMask = index + 1;
    Control()->RepaintItem(m_itemId);
  }
}

void TOVTreeNode::SetStateIndex(int index) {
  m_stateIndex = index;
  if (m_itemId) {
    m_itemId->StateImage = index >= 0 ? index : 0;
    Control()->RepaintItem(m_itemId);
  }
}

bool TOVTreeNode::GetState(TNodeState state) const {
  if (!m_itemId) return false;
  switch (state) {
    case nsCut: return m_itemId->Cut;
    case nsDropHighlighted: return Control()->DropHighlight() == m_itemId;
    case nsFocused: return m_itemId->Focused;
    // Asks the control's own selection, not GetSelection of the tree, which puts a right-clicked
    // node first.
    case nsSelected: return Control()->Selection() == m_itemId;
    case nsExpanded: return m_itemId->isExpanded();
  }
  return false;
}

void TOVTreeNode::SetExpanded(bool expanded) {
  if (expanded) Expand(false);
  else Collapse(false);
}

void TOVTreeNode::SetSelected(bool selected) {
  if (selected) Control()->SelectItem(m_itemId);
  else if (Selected()) Control()->SelectItem(nullptr);
}

void TOVTreeNode::SetCut(bool cut) {
  if (!m_itemId) return;
  m_itemId->Cut = cut;
  Control()->RepaintItem(m_itemId);
}

void TOVTreeNode::SetFocused(bool focused) {
  if (m_itemId) m_itemId->Focused = focused;
}

void TOVTreeNode::SetDropTarget(bool dropTarget) {
  if (dropTarget) Control()->SetDropHighlight(m_itemId);
  else if (DropTarget()) Control()->SetDropHighlight(nullptr);
}

void TOVTreeNode::SetHasChildren(bool hasChildren) {
  if (m_itemId) m_itemId->SetHasChildrenFlag(hasChildren);
}

void TOVTreeNode::Expand(bool recurse) { ExpandItem(true, recurse); }
void TOVTreeNode::Collapse(bool recurse) { ExpandItem(false, recurse); }

// Expands or collapses the node, raising the tree's events itself. With recurse the node goes
// first, then its subtree in GetNext order, one node at a time, until a node outside the subtree
// turns up; each node asks its own permission, so one refusal does not stop the rest.
void TOVTreeNode::ExpandItem(bool expand, bool recurse) {
  if (recurse) {
    ExpandItem(expand, false);
    for (TOVTreeNode* node = GetNext(); node && node->HasAsParent(this); node = node->GetNext())
      node->ExpandItem(expand, false);
    return;
  }
  TOVCustomTreeView* tree = GetTreeView();
  // While this is set, ItemExpanding and ItemExpanded stay silent, so the control's own notices do
  // not raise the events a second time. The former value is restored on every exit, which keeps
  // nested calls from handlers right.
  const bool wasManual = std::exchange(tree->m_manualNotify, true);
  struct Restore {
    TOVCustomTreeView* tree;
    bool was;
    ~Restore() { tree->m_manualNotify = was; }
  } restore{tree, wasManual};
  if (!DoCanExpand(expand)) return;
  // The expanded or collapsed event comes before the item itself changes.
  DoExpand(expand);
  Control()->ExpandItem(m_itemId, expand);
}

bool TOVTreeNode::DoCanExpand(bool expand) {
  // A node without children refuses, so no event is raised for it.
  if (!HasChildren()) return false;
  return expand ? GetTreeView()->CanExpand(this) : GetTreeView()->CanCollapse(this);
}

void TOVTreeNode::DoExpand(bool expand) {
  if (!HasChildren()) return;
  if (expand) GetTreeView()->Expand(this);
  else GetTreeView()->Collapse(this);
}

TOVTreeNode* TOVTreeNode::GetParent() const { return m_itemId ? TOVTreeNodes::GetNode(m_itemId->ParentItem()) : nullptr; }

TOVTreeNode* TOVTreeNode::GetNextSibling() const {
  return m_itemId ? TOVTreeNodes::GetNode(Control()->NextSibling(m_itemId)) : nullptr;
}

TOVTreeNode* TOVTreeNode::GetPrevSibling() const {
  return m_itemId ? TOVTreeNodes::GetNode(Control()->PrevSibling(m_itemId)) : nullptr;
}

TOVTreeNode* TOVTreeNode::GetFirstChild() const { return m_itemId ? TOVTreeNodes::GetNode(m_itemId->Child(0)) : nullptr; }

TOVTreeNode* TOVTreeNode::GetLastChild() const {
  return m_itemId ? TOVTreeNodes::GetNode(m_itemId->Child(m_itemId->childCount() - 1)) : nullptr;
}

TOVTreeNode* TOVTreeNode::GetNextVisible() const {
  if (!IsNodeVisible()) return nullptr;
  return TOVTreeNodes::GetNode(Control()->NextVisible(m_itemId));
}

TOVTreeNode* TOVTreeNode::GetPrevVisible() const {
  return m_itemId ? TOVTreeNodes::GetNode(Control()->PrevVisible(m_itemId)) : nullptr;
}

// The next node in depth-first order: the first child, else the next sibling of the node or of its
// nearest ancestor that has one. Null ends the walk.
TOVTreeNode* TOVTreeNode::GetNext() const {
  if (TOVTreeNode* child = GetFirstChild()) return child;
  for (const TOVTreeNode* node = this; node; node = node->GetParent())
    if (TOVTreeNode* next = node->GetNextSibling()) return next;
  return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, or the parent when
// there is no previous sibling.
TOVTreeNode* TOVTreeNode::GetPrev() const {
  TOVTreeNode* node = GetPrevSibling();
  if (!node) return GetParent();
  while (TOVTreeNode* last = node->GetLastChild()) node = last;
  return node;
}

// Counts the nodes before this one in depth-first order, so the cost grows with the position. For
// a root A with children A1 and A2 followed by a root B, B has index 3. GetNodeFromIndex goes the
// other way.
int TOVTreeNode::GetAbsoluteIndex() const {
  int index = 0;
  for (TOVTreeNode* node = GetPrev(); node; node = node->GetPrev()) ++index;
  return index;
}

// The position among the siblings; root items have no parent item, so the control is asked for
// theirs. Returns -1 without an item.
int TOVTreeNode::GetIndex() const {
  if (!m_itemId) return -1;
  TTreeItem* parent = m_itemId->ParentItem();
  return parent ? parent->indexOfChild(m_itemId) : Control()->indexOfTopLevelItem(m_itemId);
}

TOVTreeNode* TOVTreeNode::GetItem(int index) const {
  TOVTreeNode* node = index >= 0 && index < Count() ? TOVTreeNodes::GetNode(m_itemId->Child(index)) : nullptr;
  if (!node) IndexError();
  return node;
}

int TOVTreeNode::IndexOf(TOVTreeNode* child) const {
  return child && child->GetParent() == this ? child->GetIndex() : -1;
}

bool TOVTreeNode::HasAsParent(TOVTreeNode* node) const {
  // Every node counts as lying below null, the invisible root. Callers that mean a real node must
  // test for null first, as MoveTo does.
  if (!node) return true;
  for (TOVTreeNode* up = GetParent(); up; up = up->GetParent())
    if (up == node) return true;
  return false;
}

int TOVTreeNode::Level() const {
  int level = 0;
  for (TTreeItem* up = m_itemId ? m_itemId->ParentItem() : nullptr; up; up = up->ParentItem()) ++level;
  return level;
}

bool TOVTreeNode::IsNodeVisible() const { return m_itemId && !Control()->ItemRect(m_itemId, true).isEmpty(); }

QRect TOVTreeNode::DisplayRect(bool textOnly) const {
  return m_itemId ? Control()->ItemRect(m_itemId, textOnly) : QRect();
}

void TOVTreeNode::MakeVisible() { Control()->EnsureVisible(m_itemId); }

bool TOVTreeNode::EditText() { return Control()->EditLabel(m_itemId); }

void TOVTreeNode::EndEdit(bool cancel) { Control()->EndEditLabel(cancel); }

// Sorts the direct children only. Without a compare function the tree's DefaultCompare decides,
// which asks OnCompare and otherwise compares the texts.
bool TOVTreeNode::CustomSort(const TTVCompare& compare, int32_t data) {
  if (!m_itemId) return false;
  TOVCustomTreeView* tree = GetTreeView();
  return Control()->SortChildren(m_itemId, [&](TTreeItem* a, TTreeItem* b) {
    TOVTreeNode* first = TOVTreeNodes::GetNode(a);
    TOVTreeNode* second = TOVTreeNodes::GetNode(b);
    return compare ? compare(first, second, data) : tree->DefaultCompare(first, second, data);
  });
}

void TOVTreeNode::Delete() {
  // Makes the call harmless from within the destructor, when the item's deletion notice leads back
  // here.
  if (!m_deleting) delete this;
}

void TOVTreeNode::DeleteChildren() {
  if (!m_itemId) return;
  Control()->ExpandItem(m_itemId, false, true);
  // A collapse refused by a handler still drops the children.
  while (m_itemId->childCount() > 0) Control()->DeleteItem(m_itemId->Child(m_itemId->childCount() - 1));
  SetHasChildren(false);
}

// Copies the texts, indexes, flags and the Data pointer of another node, but not its children.
void TOVTreeNode::Assign(const TPersistent* source) {
  const auto* node = dynamic_cast<const TOVTreeNode*>(source);
  if (!node) {
    TPersistent::Assign(source);
    return;
  }
  // Read before any setter runs, because InternalMove passes the node itself as source and the
  // setters change what these would return.
  const bool focused = node->Focused(), dropTarget = node->DropTarget(), cut = node->Cut();
  const bool hasChildren = node->HasChildren();
  SetText(node->m_text);
  SetData(node->m_data);
  SetImageIndex(node->m_imageIndex);
  SetSelectedIndex(node->m_selectedIndex);
  SetStateIndex(node->m_stateIndex);
  SetOverlayIndex(node->m_overlayIndex);
  SetFocused(focused);
  SetDropTarget(dropTarget);
  SetCut(cut);
  SetHasChildren(hasChildren);
}

// Moves the node with its subtree, with OnChange and OnChanging held back for the whole move. The
// child modes use destination as the new parent; the others use its parent, or the root level when
// destination is null. The new parent is expanded afterwards.
void TOVTreeNode::MoveTo(TOVTreeNode* destination, TNodeAttachMode mode) {
  TOVCustomTreeView* tree = GetTreeView();
  TChangeEventsAside aside(tree, true);
  // A node cannot move onto itself or below one of its own descendants; such a call changes
  // nothing.
  if (destination && (destination == this || destination->HasAsParent(this))) return;
  TOVTreeNode* newParent = mode == naAddChild || mode == naAddChildFirst ? destination
                           : destination                                  ? destination->GetParent()
                                                                          : nullptr;
  TAddMode addMode = taAdd;
  if (mode == naInsert) {
    // Inserting before a node means inserting after its previous sibling. Among A, B, C a move to
    // C goes after B, while a move to A finds no sibling and becomes taAddFirst. newParent must be
    // worked out before this, since destination is replaced here.
    destination = destination ? destination->GetPrevSibling() : nullptr;
    addMode = destination ? taInsert : taAddFirst;
  } else if (mode == naAddFirst || mode == naAddChildFirst) {
    addMode = taAddFirst;
  }
  InternalMove(destination, newParent ? newParent->m_itemId : nullptr, addMode);
  if (TOVTreeNode* parent = GetParent()) {
    parent->SetHasChildren(true);
    parent->Expand(false);
  }
}

// An item cannot change its parent, so a new item is made at the target, the children are moved
// under it, and the old item is deleted. The node object stays the same, so pointers to it remain
// valid.
void TOVTreeNode::InternalMove(TOVTreeNode* node, TTreeItem* parentItem, TAddMode mode) {
  TTreeItem* afterItem = mode == taInsert && node ? node->m_itemId : nullptr;
  // Both are read from the old item and set again at the end, once m_itemId points to the new one.
  const bool hasChildren = HasChildren();
  const bool selected = Selected();
  TOVTreeNode* oldParent = GetParent();
  // This node is the only child, so the parent is collapsed and loses its children flag before it
  // becomes empty.
  if (oldParent && oldParent->CompareCount(1)) {
    oldParent->Collapse(false);
    oldParent->SetHasChildren(false);
  }
  TTreeItem* oldItem = m_itemId;
  // Cuts the old item off from the node; otherwise its deletion below would reach ItemDeleted with
  // this node and destroy it.
  oldItem->Param = nullptr;
  TTreeItem* newItem = m_owner->AddItem(parentItem, afterItem, this, mode);
  if (!newItem) throw EOutOfResources(QStringLiteral("Insert Error"));
  // Runs from the last child to the first, each put in front: for a, b, c the new item gets c,
  // then b before it, then a, which keeps the order. Since a moved child leaves the old item,
  // counting down also keeps the remaining indexes valid. This has to finish before the old item
  // is deleted, or its children would go with it.
  for (int i = oldItem->childCount() - 1; i >= 0; --i) {
    if (TOVTreeNode* child = TOVTreeNodes::GetNode(oldItem->Child(i)))
      child->InternalMove(nullptr, newItem, taAddFirst);
  }
  Control()->DeleteItem(oldItem);
  m_itemId = newItem;
  Assign(this);
  SetHasChildren(hasChildren);
  if (selected) SetSelected(true);
}

// Writes the record's size and then just the used part of info. With a fixed part of 27 bytes, the
// text "Node" gives a size of 31. A node with Data takes hold of a table entry on its first write
// and keeps the same number for later ones.
void TOVTreeNode::WriteRecord(TStream& stream, TNodeInfo& info) {
  // The length field is one byte, so longer texts are cut at 255 characters; each takes one byte
  // in Windows-1252.
  const QByteArray text = StringToAnsi(QStringView(m_text).left(255));
  info.ImageIndex = m_imageIndex;
  info.SelectedIndex = m_selectedIndex;
  info.OverlayIndex = m_overlayIndex;
  info.StateIndex = m_stateIndex;
  // Only a node with children or their button can be expanded; not asking a
  // leaf spares the item view's search for its row.
  info.HasChildren = HasChildren() ? 1 : 0;
  info.Expanded = (info.HasChildren || Count() > 0) && Expanded() ? 1 : 0;
  if (m_data && !m_dataId) m_dataId = TNodeDataTable::Instance().Hold(m_data);
  info.Data = m_data ? m_dataId : 0;
  info.Count = Count();
  info.TextLength = uint8_t(text.size());
  std::memcpy(info.Text, text.constData(), size_t(text.size()));
  const int32_t size = NodeInfoFixedSize + int32_t(text.size());
  stream.WriteBuffer(&size, sizeof(size));
  stream.WriteBuffer(&info, size);
}

// Reads one record into this node and returns how many children follow in the stream. Every
// damaged field raises EReadError.
int32_t TOVTreeNode::ReadRecord(TStream& stream, TNodeInfo& info, std::vector<TOVTreeNode*>& expandList) {
  int32_t size = 0;
  stream.ReadBuffer(&size, sizeof(size));
  // Checked before the second read, which writes size bytes into info and would otherwise run past
  // its end.
  if (size < NodeInfoFixedSize || size > int32_t(sizeof(TNodeInfo)))
    throw EReadError(QStringLiteral("Damaged node stream: record size %1").arg(size));
  stream.ReadBuffer(&info, size);
  if (NodeInfoFixedSize + info.TextLength != size)
    throw EReadError(QStringLiteral("Damaged node stream: text length %1 in a record of %2").arg(info.TextLength).arg(size));
  // ReadData counts down to exactly zero, which a negative count would not reach.
  if (info.Count < 0) throw EReadError(QStringLiteral("Damaged node stream: %1 children").arg(info.Count));
  SetText(AnsiToString(QByteArray(info.Text, info.TextLength)));
  SetImageIndex(info.ImageIndex);
  SetSelectedIndex(info.SelectedIndex);
  SetStateIndex(info.StateIndex);
  SetOverlayIndex(info.OverlayIndex);
  // Gives null when the number's entry has gone. Otherwise the node takes a hold of its own below,
  // so the entry outlives the node that wrote it.
  void* data = TNodeDataTable::Instance().DataOf(info.Data);
  SetData(data);
  if (data && !m_dataId) m_dataId = TNodeDataTable::Instance().Hold(data);
  SetHasChildren(info.HasChildren != 0);
  // Only noted here: the children are not read yet, so the expansion waits until the whole tree
  // stands.
  if (info.Expanded) expandList.push_back(this);
  return info.Count;
}

// Both walk the subtree with a list of their own, not by recursion, so that a
// deep tree neither exhausts the stack nor costs more than its size.
void TOVTreeNode::WriteData(TStream& stream, TNodeInfo& info) {
  // The end of the list is taken next. For a node P with children a and b, P is written, a and b
  // are pushed, then b with its subtree is written, then a. ReadData adds each child in front of
  // those already there, so b followed by a comes out as a, b again.
  std::vector<TOVTreeNode*> pending{this};
  while (!pending.empty()) {
    TOVTreeNode* node = pending.back();
    pending.pop_back();
    node->WriteRecord(stream, info);
    // The last child is written first.
    for (int i = 0; i < node->Count(); ++i)
      if (TOVTreeNode* child = TOVTreeNodes::GetNode(node->m_itemId->Child(i))) pending.push_back(child);
  }
}

// Reads the record of this node and then its subtree. The open list holds the path from this node
// down to the current one, each with the number of children still to come; a node with none left
// is dropped and its parent goes on.
void TOVTreeNode::ReadData(TStream& stream, TNodeInfo& info, std::vector<TOVTreeNode*>& expandList) {
  struct TOpen {
    TOVTreeNode* Node;
    int32_t Left;  // children still to read
  };
  std::vector<TOpen> open{{this, ReadRecord(stream, info, expandList)}};
  while (!open.empty()) {
    TOpen& top = open.back();
    if (top.Left == 0) {
      open.pop_back();
      continue;
    }
    // Counted before the push below, which may move the list's elements and leave top dangling.
    --top.Left;
    TOVTreeNode* child = m_owner->AddChildFirst(top.Node, QString());
    open.push_back({child, child->ReadRecord(stream, info, expandList)});
  }
}

// ---- TOVTreeNodes

TOVTreeNodes::TOVTreeNodes(TOVCustomTreeView* owner) : m_owner(owner) {}

TOVTreeNodes::~TOVTreeNodes() { Clear(); }

int TOVTreeNodes::Count() const { return m_owner->ItemCount(); }

// With an item still present the event is left to ItemDeleted, which clears m_itemId and calls
// here again. So OnDeletion is raised once, whichever side the deletion starts from.
void TOVTreeNodes::Delete(TOVTreeNode* node) {
  if (!node->m_itemId && m_owner->OnDeletion) m_owner->OnDeletion(this, node);
  node->Delete();
}

// Deletes root by root, each taking its subtree along. A root item without a node has nothing to
// delete itself through, so the control removes it directly; otherwise the loop would not end.
void TOVTreeNodes::Clear() {
  while (Count() > 0) {
    TOVTreeNode* first = GetFirstNode();
    if (first) Delete(first);
    else m_owner->DeleteItem(m_owner->RootItem(0));
  }
  m_owner->DeleteAllItems();
}

TOVTreeNode* TOVTreeNodes::AddChildObjectFirst(TOVTreeNode* parent, const QString& s, void* value) {
  return InternalAddObject(parent, s, value, taAddFirst);
}

TOVTreeNode* TOVTreeNodes::AddChildObject(TOVTreeNode* parent, const QString& s, void* value) {
  return InternalAddObject(parent, s, value, taAdd);
}

TOVTreeNode* TOVTreeNodes::AddObjectFirst(TOVTreeNode* node, const QString& s, void* value) {
  return InternalAddObject(node ? node->GetParent() : nullptr, s, value, taAddFirst);
}

// Adds a sibling of node at the end of its level; null adds a root.
TOVTreeNode* TOVTreeNodes::AddObject(TOVTreeNode* node, const QString& s, void* value) {
  return InternalAddObject(node ? node->GetParent() : nullptr, s, value, taAdd);
}

// Inserts before node, which is done by inserting after its previous sibling, or first when it has
// none. A null node appends a root.
TOVTreeNode* TOVTreeNodes::InsertObject(TOVTreeNode* node, const QString& s, void* value) {
  TOVTreeNode* parent = node ? node->GetParent() : nullptr;
  TOVTreeNode* before = node ? node->GetPrevSibling() : nullptr;
  std::unique_ptr<TOVTreeNode> created(m_owner->CreateNode());
  created->SetData(value);
  created->SetText(s);
  const TAddMode mode = !node ? taAdd : before ? taInsert : taAddFirst;
  TTreeItem* item = AddItem(parent ? parent->m_itemId : nullptr, before ? before->m_itemId : nullptr, created.get(), mode);
  if (!item) throw EOutOfResources(QStringLiteral("Insert error"));
  created->m_itemId = item;
  AddedNode(parent);
  return created.release();
}

// Creates a node and its item under parent, or at the root level for null. Data and text are set
// before AddItem, while m_inTree is still false, so neither starts a sort. The node belongs to the
// local pointer until its item stands, so an exception on the way frees it.
TOVTreeNode* TOVTreeNodes::InternalAddObject(TOVTreeNode* parent, const QString& s, void* value, TAddMode mode) {
  std::unique_ptr<TOVTreeNode> created(m_owner->CreateNode());
  created->SetData(value);
  created->SetText(s);
  TTreeItem* item = AddItem(parent ? parent->m_itemId : nullptr, nullptr, created.get(), mode);
  if (!item) throw EOutOfResources(QStringLiteral("Insert Error"));
  created->m_itemId = item;
  AddedNode(parent);
  return created.release();
}

TTreeItem* TOVTreeNodes::AddItem(TTreeItem* parentItem, TTreeItem* afterItem, TOVTreeNode* node, TAddMode mode) {
  // From here on SetText and SetData may sort the siblings.
  node->m_inTree = true;
  TTreeItem* item = m_owner->InsertItem(parentItem, afterItem, mode, node);
  // The setters skip these while a node has no item, so the values they stored are carried over
  // now.
  item->OverlayMask = node->m_overlayIndex + 1;
  item->StateImage = node->m_stateIndex >= 0 ? node->m_stateIndex : 0;
  return item;
}

void TOVTreeNodes::AddedNode(TOVTreeNode* parent) {
  if (!parent) return;
  parent->SetHasChildren(true);
  Repaint(parent);
}

// Repaints the node or, when it is hidden, its nearest visible ancestor, whose button may have
// changed. Nothing is painted between BeginUpdate and EndUpdate.
void TOVTreeNodes::Repaint(TOVTreeNode* node) {
  if (m_updateCount > 0) return;
  while (node && !node->IsNodeVisible()) node = node->GetParent();
  if (node) m_owner->RepaintItem(node->m_itemId);
}

TOVTreeNode* TOVTreeNodes::GetFirstNode() const { return GetNode(m_owner->RootItem(0)); }

// Steps through the tree from the first node, so the cost grows with index. A negative index or
// one past the last node throws ETreeViewError.
TOVTreeNode* TOVTreeNodes::GetNodeFromIndex(int index) const {
  TOVTreeNode* node = index >= 0 ? GetFirstNode() : nullptr;
  for (int i = 0; node && i < index; ++i) node = node->GetNext();
  if (!node) IndexError();
  return node;
}

void TOVTreeNodes::BeginUpdate() {
  // Calls may nest: only the outermost pair switches redrawing off and on, and each BeginUpdate
  // needs its EndUpdate.
  if (m_updateCount++ == 0) SetUpdateState(true);
}

void TOVTreeNodes::EndUpdate() {
  if (--m_updateCount == 0) SetUpdateState(false);
}

void TOVTreeNodes::SetUpdateState(bool updating) { m_owner->SetRedraw(!updating); }

// Copies the nodes by way of the node stream, so a copy carries what a record holds: up to 255
// characters of Windows-1252 text, the indexes, the expanded state and the Data pointer.
void TOVTreeNodes::Assign(const TPersistent* source) {
  const auto* nodes = dynamic_cast<const TOVTreeNodes*>(source);
  if (!nodes) {
    TPersistent::Assign(source);
    return;
  }
  Clear();
  TMemoryStream stream;
  nodes->WriteData(stream);
  stream.SetPosition(0);
  ReadData(stream);
}

void TOVTreeNodes::DefineProperties(TFiler& filer) {
  // The last argument lets the property be written only when the tree has nodes.
  filer.DefineBinaryProperty(
      QStringLiteral("Data"), [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, Count() > 0);
}

// Writes the number of roots, then the roots from last to first, because ReadData puts each one in
// front of the others.
void TOVTreeNodes::WriteData(TStream& stream) const {
  std::vector<TOVTreeNode*> roots;
  for (int i = 0; TOVTreeNode* node = GetNode(m_owner->RootItem(i)); ++i) roots.push_back(node);
  const int32_t count = int32_t(roots.size());
  stream.WriteBuffer(&count, sizeof(count));
  TNodeInfo info{};
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) (*it)->WriteData(stream, info);
}

void TOVTreeNodes::ReadData(TStream& stream) {
  Clear();
  BeginUpdate();
  // Ends the update on an exception too, so damaged input does not leave redrawing switched off.
  // Nodes read up to then stay in the tree.
  struct TEnd {
    TOVTreeNodes* Nodes;
    ~TEnd() { Nodes->EndUpdate(); }
  } end{this};
  std::vector<TOVTreeNode*> expandList;
  int32_t count = 0;
  stream.ReadBuffer(&count, sizeof(count));
  if (count < 0) throw EReadError(QStringLiteral("Damaged node stream: %1 roots").arg(count));
  TNodeInfo info{};
  for (int32_t i = 0; i < count; ++i) AddFirst(nullptr, QString())->ReadData(stream, info, expandList);
  // Parents stand before their children in the list. Expanding goes through the normal events, so
  // a handler can refuse it.
  for (TOVTreeNode* node : expandList) node->Expand(false);
}

// ---- TOVTreeStrings

namespace {

// The level of a text line (its leading tabs and spaces) and its text.
int LineLevel(const QString& line, QString& text) {
  // Each leading tab or space counts as one level: two tabs and "abc" give level 2 and the text
  // "abc". A node text that itself starts with a space therefore comes back one level deeper.
  int level = 0;
  while (level < line.size() && (line[level] == u'\t' || line[level] == u' ')) ++level;
  text = line.mid(level);
  return level;
}

}  // namespace

QString TOVTreeStrings::Get(int32_t index) const {
  TOVTreeNode* node = m_owner->GetNodeFromIndex(index);
  return QString(node->Level(), u'\t') + node->Text();
}

TObject* TOVTreeStrings::GetObject(int32_t index) const {
  return static_cast<TObject*>(m_owner->GetNodeFromIndex(index)->Data());
}

void TOVTreeStrings::PutObject(int32_t index, TObject* object) { m_owner->GetNodeFromIndex(index)->SetData(object); }

// Inserts before the node at index, on that node's level. Leading tabs are kept as text here,
// unlike in Add, and an index equal to the count throws.
void TOVTreeStrings::Insert(int32_t index, const QString& text) { m_owner->Insert(m_owner->GetNodeFromIndex(index), text); }

void TOVTreeStrings::Delete(int32_t index) { m_owner->GetNodeFromIndex(index)->Delete(); }

void TOVTreeStrings::SetUpdateState(bool updating) { m_owner->SetUpdateState(updating); }

// Appends a line at the level its indent gives, relative to the tree's last node, and returns its
// index. A line that holds just character 26 adds nothing.
int32_t TOVTreeStrings::Add(const QString& line) {
  const int32_t result = Count();
  if (line == QString(QChar(26))) return result;
  QString text;
  const int level = LineLevel(line, text);
  TOVTreeNode* last = result > 0 ? m_owner->GetNodeFromIndex(result - 1) : nullptr;
  const int lastLevel = last ? last->Level() : 0;
  TOVTreeNode* parent = last;
  if (!last || level > lastLevel) {
    // A line may go at most one level deeper than the last node. In an empty tree any indent is
    // accepted and the line becomes a root.
    if (last && level - lastLevel > 1) throw ETreeViewError(QStringLiteral("Invalid Level"));
  } else {
    // Climbs from the last node to the parent for the new line. With the last node at level 2 and
    // a line at level 1, i = 2 gives the level 1 node and i = 1 the level 0 node, under which the
    // line is added. Running out of parents is fine only in the final step, where null means a
    // root.
    for (int i = lastLevel; i >= level; --i) {
      parent = parent ? parent->GetParent() : nullptr;
      if (!parent && i > level) throw ETreeViewError(QStringLiteral("Invalid Level"));
    }
  }
  m_owner->AddChild(parent, text);
  return result;
}

// Replaces the tree with the lines of a Windows-1252 text. current is the node added last and
// currentLevel its level; each line is placed relative to them, which avoids the walk from the
// first node that Add makes for every line.
void TOVTreeStrings::LoadTreeText(TStream& stream) {
  m_owner->BeginUpdate();
  struct End {
    TOVTreeNodes* owner;
    ~End() { owner->EndUpdate(); }
  } end{m_owner};
  Clear();
  TMemoryStream bytes;
  bytes.LoadFromStream(stream);
  TStringList lines;
  lines.SetText(AnsiToString(bytes.Bytes()));
  TOVTreeNode* current = nullptr;
  int currentLevel = 0;
  try {
    for (int32_t i = 0; i < lines.Count(); ++i) {
      QString text;
      const int level = LineLevel(lines.Get(i), text);
      // The first line becomes a root whatever its indent, and counts as level 0.
      if (!current) {
        current = m_owner->AddChild(nullptr, text);
        continue;
      }
      if (level == currentLevel) {
        current = m_owner->AddChild(current->GetParent(), text);
      } else if (level == currentLevel + 1) {
        current = m_owner->AddChild(current, text);
        currentLevel = level;
      } else if (level < currentLevel) {
        // From level 3 to a line at level 1: node starts at level 2, one step takes it to level 1,
        // and the line goes under that node's parent at level 0. For a line at level 0 that parent
        // is null, which adds a root.
        TOVTreeNode* node = current->GetParent();
        for (int up = currentLevel - 1; node && up > level; --up) node = node->GetParent();
        current = m_owner->AddChild(node ? node->GetParent() : nullptr, text);
        currentLevel = level;
      } else {
        throw ETreeViewError(QStringLiteral("Invalid Level %1 %2").arg(level).arg(text));
      }
    }
  } catch (...) {
    // The lines placed before the error stay, so the view is repainted before the exception goes
    // on.
    m_owner->Owner()->viewport()->update();
    throw;
  }
}

void TOVTreeStrings::SaveTreeText(TStream& stream) const {
  QByteArray text;
  // Depth first with each node's level, the next child of each open level kept.
  struct TOpen {
    TTreeItem* Parent;  // nullptr for the roots
    int Next;
  };
  std::vector<TOpen> open{{nullptr, 0}};
  while (!open.empty()) {
    TOpen& top = open.back();
    TTreeItem* item = top.Parent ? top.Parent->Child(top.Next) : m_owner->Owner()->RootItem(top.Next);
    if (!item) {
      open.pop_back();
      continue;
    }
    // Advanced before the push below, which may move the list's elements and leave top dangling.
    ++top.Next;
    // The roots' entry is the first in the list, so a list of one means level 0 and a child of a
    // root gets one tab.
    const int level = int(open.size()) - 1;
    if (TOVTreeNode* node = TOVTreeNodes::GetNode(item)) {
      text += QByteArray(level, '\t');
      text += StringToAnsi(node->Text());
      text += "\r\n";
    }
    // Pushed for an item without a node too: it writes no line, but its children are still
    // visited.
    open.push_back({item, 0});
  }
  if (!text.isEmpty()) stream.WriteBuffer(text.constData(), int32_t(text.size()));
}

// ---- TOVCustomTreeView

TOVCustomTreeView::TOVCustomTreeView(TComponent* owner, QWidget* parent)
    : TCustomTreeControl(owner, parent), m_items(std::make_unique<TOVTreeNodes>(this)),
      m_dragImages(std::make_unique<TImageList>(nullptr, 32, 32)) {
  resize(121, 97);
  setFocusPolicy(Qt::StrongFocus);
}

TOVCustomTreeView::~TOVCustomTreeView() {
  // The selection moving while the nodes go is no change to tell of.
  OnChanging = nullptr;
  OnChange = nullptr;
  // Done here rather than left to the members' destructors: the nodes' destructors use this tree's
  // fields, and the deletion notices must still reach ItemDeleted of this class.
  DeleteAllNodes();
  // Frees the entries of a saved stream that CreateWnd has not read back.
  ReleaseSavedDataIds();
}

void TOVCustomTreeView::DeleteAllNodes() {
  while (Items()->Count() > 0) {
    if (TOVTreeNode* node = Items()->GetFirstNode()) node->Delete();
    else DeleteItem(RootItem(0));
  }
}

// Mouse and drag positions come relative to the whole widget, while rows are looked up relative to
// the viewport inside the frame.
QPoint TOVCustomTreeView::ClientPoint(int x, int y) const { return viewport()->mapFrom(this, QPoint(x, y)); }

TOVTreeNode* TOVCustomTreeView::GetSelection() const {
  // Between press and release of the right button with right-click selection on, the clicked node
  // passes for the selected one, though the control's own selection has not moved.
  if (m_rightClickNode) return m_rightClickNode;
  return TOVTreeNodes::GetNode(Selection());
}

void TOVCustomTreeView::SetSelection(TOVTreeNode* node) {
  if (node) node->SetSelected(true);
  else SelectItem(nullptr);
}

void TOVCustomTreeView::SetTopItem(TOVTreeNode* node) {
  if (node) TCustomTreeControl::SetTopItem(node->ItemId());
}

TOVTreeNode* TOVCustomTreeView::GetDropTarget() const {
  if (TOVTreeNode* node = TOVTreeNodes::GetNode(DropHighlight())) return node;
  // Once the drag has left the tree nothing is highlighted any more; the node remembered by
  // DragOver still answers.
  return m_lastDropTarget;
}

void TOVCustomTreeView::SetDropTarget(TOVTreeNode* node) {
  if (node) node->SetDropTarget(true);
  else SetDropHighlight(nullptr);
}

int TOVCustomTreeView::DefaultCompare(TOVTreeNode* node1, TOVTreeNode* node2, int32_t data) {
  if (OnCompare) {
    // A handler that sets no result declares the two nodes equal.
    int32_t compare = 0;
    OnCompare(this, node1, node2, data, compare);
    return compare;
  }
  return AnsiCompareStr(node1->Text(), node2->Text());
}

bool TOVCustomTreeView::CustomSort(const TTVCompare& compare, int32_t data) {
  auto order = [&](TTreeItem* a, TTreeItem* b) {
    TOVTreeNode* first = TOVTreeNodes::GetNode(a);
    TOVTreeNode* second = TOVTreeNodes::GetNode(b);
    return compare ? compare(first, second, data) : DefaultCompare(first, second, data);
  };
  // The roots are sorted first, then each node's children before the walk steps into them, so
  // GetNext follows the new order and meets every node once. The result tells of the root level
  // only.
  const bool sorted = SortChildren(nullptr, order);
  for (TOVTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext())
    if (node->HasChildren()) SortChildren(node->ItemId(), order);
  return sorted;
}

void TOVCustomTreeView::SetSortType(TSortType sortType) {
  if (sortType == m_sortType) return;
  m_sortType = sortType;
  // A data sort without OnCompare changes nothing now, as there is nothing to compare the Data
  // with.
  if (sortType == stText || sortType == stBoth || ((sortType == stData) && OnCompare)) AlphaSort();
}

void TOVCustomTreeView::FullExpand() {
  for (TOVTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNextSibling()) node->Expand(true);
}

void TOVCustomTreeView::FullCollapse() {
  for (TOVTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNextSibling()) node->Collapse(true);
}

void TOVCustomTreeView::SetIndent(int indent) {
  if (indent != Indent()) TCustomTreeControl::SetIndent(indent);
}

void TOVCustomTreeView::SetShowButtons(bool on) {
  m_showButtons = on;
  SetHasButtons(on);
}

void TOVCustomTreeView::SetShowRoot(bool on) {
  m_showRoot = on;
  SetLinesAtRoot(on);
}

void TOVCustomTreeView::SetReadOnly(bool on) {
  m_readOnly = on;
  SetEditLabels(!on);
}

void TOVCustomTreeView::SetHideSelection(bool on) {
  m_hideSelection = on;
  SetShowSelAlways(!on);
  viewport()->update();
}

void TOVCustomTreeView::SetHotTrack(bool on) {
  m_hotTrack = on;
  SetTrackSelect(on);
}

void TOVCustomTreeView::SetBorderStyle(TBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  setFrameShape(style == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TOVCustomTreeView::LoadFromStream(TStream& stream) { TOVTreeStrings(Items()).LoadTreeText(stream); }

void TOVCustomTreeView::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TOVCustomTreeView::SaveToStream(TStream& stream) { TOVTreeStrings(Items()).SaveTreeText(stream); }

void TOVCustomTreeView::SaveToFile(const QString& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(stream);
}

// Saves the nodes, the top row, the selection and the indent, then deletes the nodes; CreateWnd
// puts them back. All of it has to be read while the nodes still exist.
void TOVCustomTreeView::DestroyWnd() {
  // Makes the nodes hand their Data numbers to m_savedDataIds as they go, which keeps the saved
  // stream's pointers readable, and keeps ItemDeleted from raising OnDeletion.
  m_windowGoing = true;
  if (Items()->Count() > 0) {
    m_savedNodes = std::make_unique<TMemoryStream>();
    Items()->WriteData(*m_savedNodes);
    m_savedNodes->SetPosition(0);
    if (TOVTreeNode* top = GetTopItem()) m_savedTopIndex = top->GetAbsoluteIndex();
    if (TOVTreeNode* selected = TOVTreeNodes::GetNode(Selection())) m_savedSelectionIndex = selected->GetAbsoluteIndex();
  }
  m_savedIndent = Indent();
  TChangeEventsAside aside(this, false);
  DeleteAllNodes();
}

void TOVCustomTreeView::CreateWnd() {
  // Reset first, so that deletions from now on are reported normally again.
  m_windowGoing = false;
  if (m_savedNodes) {
    std::unique_ptr<TMemoryStream> saved = std::move(m_savedNodes);
    Items()->ReadData(*saved);
    // Only after reading, when the new nodes hold the entries themselves; released earlier, the
    // entries would be gone and the nodes would get no Data.
    ReleaseSavedDataIds();
    // The index is tested because GetNodeFromIndex throws past the last node.
    if (Items()->Count() > m_savedTopIndex) SetTopItem(Items()->GetNodeFromIndex(m_savedTopIndex));
    if (Items()->Count() > m_savedSelectionIndex) {
      TChangeEventsAside aside(this, false);
      SetSelection(Items()->GetNodeFromIndex(m_savedSelectionIndex));
    }
    m_savedTopIndex = 0;
    m_savedSelectionIndex = 0;
  }
  if (m_savedIndent != -1) SetIndent(std::exchange(m_savedIndent, -1));
}

void TOVCustomTreeView::ReleaseSavedDataIds() {
  // The list is emptied before the loop, so that no number is released twice.
  for (uint32_t id : std::exchange(m_savedDataIds, {})) TNodeDataTable::Instance().Release(id);
}

bool TOVCustomTreeView::CanEdit(TOVTreeNode* node) {
  bool allow = true;
  if (OnEditing) OnEditing(this, node, allow);
  return allow;
}

bool TOVCustomTreeView::CanChange(TOVTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

bool TOVCustomTreeView::CanCollapse(TOVTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}

bool TOVCustomTreeView::CanExpand(TOVTreeNode* node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}

void TOVCustomTreeView::Change(TOVTreeNode* node) {
  if (OnChange) OnChange(this, node);
}

void TOVCustomTreeView::Collapse(TOVTreeNode* node) {
  if (OnCollapsed) OnCollapsed(this, node);
}

void TOVCustomTreeView::Expand(TOVTreeNode* node) {
  if (OnExpanded) OnExpanded(this, node);
}

void TOVCustomTreeView::Edit(TOVTreeNode* node, const QString* text) {
  // A null text leaves the node as it is and raises no event. Otherwise OnEdited may still change
  // the text before it is stored.
  if (!text) return;
  QString s = *text;
  if (OnEdited) OnEdited(this, node, s);
  if (node) node->SetText(s);
}

QString TOVCustomTreeView::ItemText(TTreeItem* item) {
  TOVTreeNode* node = TOVTreeNodes::GetNode(item);
  return node ? node->Text() : QString();
}

int TOVCustomTreeView::ItemImage(TTreeItem* item, bool selected) {
  TOVTreeNode* node = TOVTreeNodes::GetNode(item);
  if (!node) return -1;
  TTVExpandedEvent& event = selected ? OnGetSelectedIndex : OnGetImageIndex;
  // The handler sets the index on the node, which is read back afterwards. This runs during
  // painting, so the node's setters repaint only on a real change.
  if (event) event(this, node);
  return selected ? node->SelectedIndex() : node->ImageIndex();
}

QString TOVCustomTreeView::ToolTipText(TTreeItem* item) {
  const QString text = ItemText(item);
  // Texts of 80 characters or more are cut to their first 79; shorter ones follow the inherited
  // rule.
  if (text.size() < 80) return TCustomTreeControl::ToolTipText(item);
  return text.left(79);
}

bool TOVCustomTreeView::ItemExpanding(TTreeItem* item, bool expand) {
  TOVTreeNode* node = TOVTreeNodes::GetNode(item);
  // During TOVTreeNode::ExpandItem permission has already been asked, so the control gets a plain
  // yes.
  if (m_manualNotify || !node) return true;
  return expand ? CanExpand(node) : CanCollapse(node);
}

void TOVCustomTreeView::ItemExpanded(TTreeItem* item, bool expand) {
  TOVTreeNode* node = TOVTreeNodes::GetNode(item);
  if (m_manualNotify || !node) return;
  if (expand) Expand(node);
  else Collapse(node);
}

bool TOVCustomTreeView::SelectionChanging(TTreeItem* item) { return CanChange(TOVTreeNodes::GetNode(item)); }

void TOVCustomTreeView::SelectionChanged(TTreeItem* item) {
  // Nodes cleared while the owner goes down change no selection its handlers could read.
  if (ComponentState() & csDestroying) return;
  Change(TOVTreeNodes::GetNode(item));
}

bool TOVCustomTreeView::BeginLabelEdit(TTreeItem* item) {
  return !Dragging() && CanEdit(TOVTreeNodes::GetNode(item));
}

void TOVCustomTreeView::EndLabelEdit(TTreeItem* item, const QString* text) { Edit(TOVTreeNodes::GetNode(item), text); }

void TOVCustomTreeView::ItemDeleted(TTreeItem* item) {
  TOVTreeNode* node = TOVTreeNodes::GetNode(item);
  if (!node) return;
  // Marks the item as gone before the node is deleted: the node's destructor then leaves the item
  // alone, and TOVTreeNodes::Delete knows that it is time for OnDeletion.
  node->m_itemId = nullptr;
  // While the window goes the nodes go quietly.
  if (m_windowGoing) node->Delete();
  else Items()->Delete(node);
}

void TOVCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const QPoint at = ClientPoint(x, y);
  // Both nodes are noted before the inherited handling, so that anything it sets off, such as a
  // drag or a handler reading the selection, already finds them.
  if (button == mbRight && m_rightClickSelect) m_rightClickNode = GetNodeAt(at.x(), at.y());
  if (button == mbLeft) m_dragNode = GetNodeAt(at.x(), at.y());
  TCustomTreeControl::MouseDown(button, shift, x, y);
}

void TOVCustomTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomTreeControl::MouseUp(button, shift, x, y);
  // Cleared after the inherited handling, so a handler run by it still gets the right-clicked node
  // from GetSelection.
  if (button == mbRight) m_rightClickNode = nullptr;
}

void TOVCustomTreeView::DoStartDrag(TDragObject*& dragObject) {
  TCustomTreeControl::DoStartDrag(dragObject);
  m_lastDropTarget = nullptr;
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  // The pressed row is dragged even if the pointer has moved on since; the row under the pointer
  // serves only when no press was noted. The node is used up here, so a later drag does not start
  // with it.
  TOVTreeNode* node = std::exchange(m_dragNode, nullptr);
  if (!node) node = GetNodeAt(at.x(), at.y());
  // Emptied before the early returns, so GetDragImages returns null instead of the picture of an
  // earlier drag.
  m_dragImages->Clear();
  if (!node) return;
  const QImage image = CreateDragImage(node->ItemId());
  if (image.isNull()) return;
  m_dragImages->SetSize(image.width(), image.height());
  m_dragImages->Add(image);
}

void TOVCustomTreeView::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  TCustomTreeControl::DragOver(source, x, y, state, accept);
  if (state == dsDragLeave) {
    // The highlight goes when the drag leaves, but its node is kept for GetDropTarget until the
    // drag ends or moves over a row again.
    m_lastDropTarget = TOVTreeNodes::GetNode(DropHighlight());
    SetDropHighlight(nullptr);
    return;
  }
  const QPoint at = ClientPoint(x, y);
  TOVTreeNode* node = GetNodeAt(at.x(), at.y());
  // Skips a row that is already highlighted, so moving within it does not set the highlight again,
  // except for the row remembered when the drag left.
  if (node && (!node->DropTarget() || node == m_lastDropTarget)) {
    m_lastDropTarget = nullptr;
    node->SetDropTarget(accept);
  }
}

void TOVCustomTreeView::DoEndDrag(TObject* target, int x, int y) {
  TCustomTreeControl::DoEndDrag(target, x, y);
  m_lastDropTarget = nullptr;
}

TImageList* TOVCustomTreeView::GetDragImages() { return m_dragImages->Count() > 0 ? m_dragImages.get() : nullptr; }
