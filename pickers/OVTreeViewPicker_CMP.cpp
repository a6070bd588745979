/*
 * Shows the records of a level structure as a tree, either built whole from the data sets or
 * loaded node by node as branches open. Each node owns a record holding its key, its level and the
 * values that link it to ancestors and children; placing, searching and reloading all work from
 * these records. Loading moves data set cursors and pumps messages, so a depth counter marks a
 * load under way: some calls are then put off until it ends, others are refused. Deactivating
 * drops the nodes, and a failed load takes back what it added, so that it can be tried again.
 */
#include "pickers/OVTreeViewPicker_CMP.h"

#include <QtCore/QTimer>

#include "platform/vcl/Menus.h"

namespace {

// Reads a level's data set with its controls disabled, opened for the time
// of the read and set back to its open state afterwards, whatever happens.
void ReadLevelDataSet(TDataSet& dataSet, const std::function<void()>& read) {
  // Controls are disabled before the cursor moves, so bound controls don't follow the scan record
  // by record.
  dataSet.DisableControls();
  // The open state is taken before Open, because restore closes only a data set that was closed on
  // entry.
  const bool wasOpen = dataSet.Active();
  auto restore = [&] {
    if (!wasOpen) dataSet.Close();
    dataSet.EnableControls();
  };
  try {
    dataSet.Open();
    read();
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// Zero is how a record says "no link": GetMasterKeysFromDataset writes it in place of a null
// field.
bool IsZero(const OleVariant& value) { return value == OleVariant(int32_t(0)); }

// The recursion link of the current record: the detail field of the last pair.
bool RecursionLinkIsTop(const TOVPickerLevel& level, TDataSet& dataSet) {
  // The level needs at least one pair here; with none the index would be -1. A null link and a
  // link of 0 both mean a record at the top of its recursion.
  const TField* link = dataSet.FieldByName(level.Pair(level.GetParentCount() - 1)->DetailField);
  return link->IsNull() || link->AsInteger() == 0;
}

// Node is left out on purpose: the copy belongs to a different node, and CreateNewNodeFromNodeInfo
// fills it in.
std::unique_ptr<TOVNodeInfo> CopyNodeInfo(const TOVNodeInfo& info) {
  auto copy = std::make_unique<TOVNodeInfo>();
  copy->Loaded = info.Loaded;
  copy->ChildCount = info.ChildCount;
  copy->HasChildren = info.HasChildren;
  copy->Expanded = info.Expanded;
  copy->DetailKeys = info.DetailKeys;
  copy->MasterKeys = info.MasterKeys;
  copy->KeyValue = info.KeyValue;
  copy->Text = info.Text;
  copy->PickerLevel = info.PickerLevel;
  return copy;
}

}  // namespace

// ---- TOVLoadChildrenHandler

TOVLoadChildrenHandler::~TOVLoadChildrenHandler() { Set_TreeViewPicker(nullptr); }

// Handler and picker point at each other, and either side may start the change. The own field is
// set before the other side is called, so the call back finds nothing to change and the recursion
// ends: handler sets its picker, the picker sets its handler, and the picker then sees that the
// handler already refers to it.
void TOVLoadChildrenHandler::Set_TreeViewPicker(TOVTreeViewPicker* picker) {
  if (picker == m_picker) return;
  TOVTreeViewPicker* former = std::exchange(m_picker, picker);
  if (former) {
    former->RemoveFreeNotification(this);
    if (former->LoadChildrenHandler() == this) former->Set_LoadChildrenHandler(nullptr);
  }
  if (picker) {
    picker->FreeNotification(this);
    if (picker->LoadChildrenHandler() != this) picker->Set_LoadChildrenHandler(this);
  }
}

void TOVLoadChildrenHandler::DoStartProgress() {
  if (OnStartProgress) OnStartProgress(this, 0, InternalGetProgressCount());
}

void TOVLoadChildrenHandler::DoProgress() {
  if (OnProgress) OnProgress(this, InternalGetProgressPosition(), InternalGetProgressCount());
}

// The picker is going away, so the pointer is just dropped; calling back into it as
// Set_TreeViewPicker does would use an object under destruction.
void TOVLoadChildrenHandler::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_picker) m_picker = nullptr;
}

// ---- The embedded tree: a node's record goes with the node; its clicks
// are the picker's.

class TOVTreeViewPicker::TPickerTreeView : public TOVTreeView {
 public:
  TPickerTreeView(TOVTreeViewPicker* picker) : TOVTreeView(picker, picker), m_picker(picker) {}
  // The nodes must go here and not in the base destructor: by then the ItemDeleted override below
  // would no longer be reached, and the records would not be freed.
  ~TPickerTreeView() override { Items()->Clear(); }

 protected:
  void ItemDeleted(TTreeItem* item) override {
    // The picker forgets the node while it is whole; its record stays until
    // the tree's own notice (and OnDeletion) has deleted the node.
    TOVTreeNode* node = TOVTreeNodes::GetNode(item);
    // Holding the record in a local keeps it alive through the base call below; it is freed when
    // this method returns.
    const std::unique_ptr<TOVNodeInfo> info = node ? m_picker->ForgetNode(node) : nullptr;
    TOVTreeView::ItemDeleted(item);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The tree handles the event first, so the picker's handlers run after the tree has dealt with
    // the click.
    TOVTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) m_picker->Notify(m_picker->OnClick);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    TOVTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) m_picker->Notify(m_picker->OnDblClick);
  }

 private:
  TOVTreeViewPicker* m_picker;
};

// ---- TOVTreeViewPicker

// Counts the loads under way; the actions deferred meanwhile are posted once
// the outermost one has ended.
class TOVTreeViewPicker::TLoadScope {
 public:
  // Scopes may nest; only the one that brings the counter back to 0 posts the deferred actions.
  // They go through the event loop because a destructor may be running while an exception unwinds.
  // The picker is the timer's context object, so the call is dropped if the picker is destroyed
  // first.
  explicit TLoadScope(TOVTreeViewPicker& picker) : m_picker(picker) { ++picker.m_loadDepth; }
  ~TLoadScope() {
    if (--m_picker.m_loadDepth == 0 && !m_picker.m_deferred.empty())
      QTimer::singleShot(0, &m_picker, [picker = &m_picker] { picker->RunDeferred(); });
  }

 private:
  TOVTreeViewPicker& m_picker;
};

TOVTreeViewPicker::TOVTreeViewPicker(TComponent* owner, QWidget* parent)
    : TOVCustomPicker(owner, parent), m_tree(new TPickerTreeView(this)) {
  m_tree->SetAlign(alClient);
  m_tree->SetRightClickSelect(true);
  m_tree->SetReadOnly(true);
  m_tree->SetHideSelection(false);
  m_tree->SetMultiSelect(false);
  // Routed last, so the settings above are made before any tree event can reach the picker.
  RouteTreeEvents();
}

TOVTreeViewPicker::~TOVTreeViewPicker() { ReleaseNodes(); }

void TOVTreeViewPicker::ReleaseNodes() {
  // Set before anything is released: from here on Notification just forgets a structure that goes
  // away and does not try to close or rebuild the tree.
  m_nodesReleased = true;
  Set_LoadChildrenHandler(nullptr);
  // The nodes go without telling the applet, which may be gone already.
  m_tree->OnChanging = nullptr;
  m_tree->OnChange = nullptr;
  m_tree->OnSelectionChanged = nullptr;
  m_tree->OnDeletion = nullptr;
  m_tree->Items()->BeginUpdate();
  m_tree->Items()->Clear();
}

// Passes the tree's events on with the picker as sender. The picker's handler is looked up at the
// time of the event, so handlers may be assigned or cleared at any time after this call.
void TOVTreeViewPicker::RouteTreeEvents() {
  TOVTreeView& tree = *m_tree;
  tree.OnExpanding = [this](TObject*, TOVTreeNode* node, bool& allow) { TreeExpanding(node, allow); };
  tree.OnCanSelectNode = [this](TObject*, TOVTreeNode* node, bool& allowed) {
    if (OnCanSelectNode) OnCanSelectNode(this, node, allowed);
  };
  tree.OnChange = [this](TObject*, TOVTreeNode* node) {
    // A node without a record, or no node at all, is not reported.
    if (OnChange && NodeInfo(node)) OnChange(this, node);
  };
  tree.OnChanging = [this](TObject*, TOVTreeNode* node, bool& allow) {
    if (OnChanging) OnChanging(this, node, allow);
  };
  tree.OnCollapsed = [this](TObject*, TOVTreeNode* node) {
    // The open state is kept in the record too, where RefreshNodeProperties reads it to set the
    // nodes again.
    if (TOVNodeInfo* info = NodeInfo(node)) info->Expanded = false;
    if (OnCollapsed) OnCollapsed(this, node);
  };
  tree.OnExpanded = [this](TObject*, TOVTreeNode* node) {
    if (TOVNodeInfo* info = NodeInfo(node)) info->Expanded = true;
    if (OnExpanded) OnExpanded(this, node);
  };
  tree.OnCollapsing = [this](TObject*, TOVTreeNode* node, bool& allow) {
    if (OnCollapsing) OnCollapsing(this, node, allow);
  };
  tree.OnDeletion = [this](TObject*, TOVTreeNode* node) {
    if (OnDeletion) OnDeletion(this, node);
  };
  tree.OnGetImageIndex = [this](TObject*, TOVTreeNode* node) {
    if (OnGetImageIndex) OnGetImageIndex(this, node);
  };
  tree.OnGetSelectedIndex = [this](TObject*, TOVTreeNode* node) {
    if (OnGetSelectedIndex) OnGetSelectedIndex(this, node);
  };
  tree.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
  };
  tree.OnKeyPress = [this](TObject*, QChar& key) {
    if (OnKeyPress) OnKeyPress(this, key);
  };
  tree.OnKeyUp = [this](TObject*, uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
  };
  tree.OnDragDrop = [this](TObject*, TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
  };
  tree.OnDragOver = [this](TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
    // Without a handler a drop is refused explicitly, whatever value the tree passed in.
    if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
    else accept = false;
  };
  tree.OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
  };
  tree.OnStartDrag = [this](TObject*, TDragObject*& dragObject) {
    if (OnStartDrag) OnStartDrag(this, dragObject);
  };
  tree.OnSelectionChanged = [this](TObject*) { doSelectionChanged(); };
  tree.OnDestroy = [this](TObject*) {
    if (m_loadChildrenHandler) m_loadChildrenHandler->CancelLoad();
  };
  // "Expand All" goes through the loader when there is one.
  tree.OnFullExpand = [this](TObject*) {
    if (m_loadChildrenHandler) m_loadChildrenHandler->FullExpand();
    else m_tree->FullExpand();
  };
}

// Hands the record over to the caller, who must keep it until the node is gone, since the node
// still points to it. The root pointer is cleared here as well, so that it can't outlive its node.
std::unique_ptr<TOVNodeInfo> TOVTreeViewPicker::ForgetNode(TOVTreeNode* node) {
  if (node == m_rootNode) m_rootNode = nullptr;
  return std::unique_ptr<TOVNodeInfo>(NodeInfo(node));
}

// Clears each pointer to a component that is being destroyed. The structure needs more than that,
// since the nodes' records point to its levels: while the nodes exist, SetPickerStructure closes
// the tree as well.
void TOVTreeViewPicker::Notification(TComponent* component, TOperation operation) {
  TOVCustomPicker::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == m_loadChildrenHandler) m_loadChildrenHandler = nullptr;
  if (component == m_popupMenu) m_popupMenu = nullptr;
  if (component == m_pendingStructure) m_pendingStructure = nullptr;
  if (component == m_structure) {
    if (m_nodesReleased) m_structure = nullptr;  // the tree may be gone: nothing to rebuild
    else SetPickerStructure(nullptr);
  }
}

// The old menu's notification is withdrawn and the new one's requested, so that a menu destroyed
// elsewhere clears m_popupMenu through Notification.
void TOVTreeViewPicker::SetPopupMenu(TPopupMenu* menu) {
  if (menu == m_popupMenu) return;
  if (m_popupMenu) m_popupMenu->RemoveFreeNotification(this);
  m_popupMenu = menu;
  if (menu) menu->FreeNotification(this);
  m_tree->SetUserPopupMenu(menu);
}

void TOVTreeViewPicker::SetMultiSelect(bool multiSelect) {
  TOVCustomPicker::SetMultiSelect(multiSelect);
  m_tree->SetMultiSelect(multiSelect);
}

void TOVTreeViewPicker::TreeSetDragMode(TDragMode mode) {
  TOVCustomPicker::SetDragMode(mode);
  m_tree->SetDragMode(mode);
}

// ---- Loads and what waits for them

void TOVTreeViewPicker::Defer(std::function<void()> action) { m_deferred.push_back(std::move(action)); }

// The list is taken over before it is run, so an action that defers something new adds to a fresh
// list and not to the one being walked. A failing action is reported and the rest still run.
void TOVTreeViewPicker::RunDeferred() {
  if (Loading()) return;  // the load under way posts them again when it ends
  std::vector<std::function<void()>> actions = std::exchange(m_deferred, {});
  for (auto& action : actions) {
    try {
      action();
    } catch (...) {
      Application().HandleException(this);
    }
  }
}

// AddNode, DeleteNode, MoveNode and LoadNode call this inside their try blocks, so their callers
// see -2 and not this exception.
void TOVTreeViewPicker::RefuseWhileLoading() const {
  if (Loading()) throw Exception(QStringLiteral("The tree picker is loading a node"));
}

// The counterpart of TOVLoadChildrenHandler::Set_TreeViewPicker, with the same order: own field
// first, then the other side.
void TOVTreeViewPicker::Set_LoadChildrenHandler(TOVLoadChildrenHandler* handler) {
  if (handler == m_loadChildrenHandler) return;
  TOVLoadChildrenHandler* former = std::exchange(m_loadChildrenHandler, handler);
  if (former) {
    former->RemoveFreeNotification(this);
    if (former->TreeViewPicker() == this) former->Set_TreeViewPicker(nullptr);
  }
  if (handler) {
    handler->FreeNotification(this);
    if (handler->TreeViewPicker() != this) handler->Set_TreeViewPicker(this);
  }
}

// Opens or closes the tree. Setting the current state again does nothing, and opening without a
// structure raises. Once the Before event has returned, the matching After event follows on
// success and on failure alike.
void TOVTreeViewPicker::SetActive(bool active) {
  if (Loading()) {
    Defer([this, active] { SetActive(active); });
    return;
  }
  if (active == m_active) return;
  if (!m_structure) {
    if (active) throw Exception(QStringLiteral("NO Structure Assigned to the TreeViewPicker"));
    return;
  }
  if (active) {
    Notify(BeforeOpen);
    try {
      ClearTreeBuffers();
      // The root pointer is reset because the modes without a root node leave it null, and
      // LoadFirstLevel takes null to mean that its nodes go to the top.
      m_rootNode = nullptr;
      // Three ways to open: everything at once; a lone root node whose first expansion loads the
      // first level; or the first level straight away.
      if (!m_loadOnDemand) BuildTreeView();
      else if (DisplayRootNode) CreateRootNode(RootNodeText);
      else LoadFirstLevel();
      m_active = true;
    } catch (...) {
      // A failed opening leaves an empty, inactive tree, including the top-level nodes that
      // LoadFirstLevel can't remove itself when there is no root node.
      m_active = false;
      ClearTreeBuffers();
      Notify(AfterOpen);
      throw;
    }
    Notify(AfterOpen);
    return;
  }
  Notify(BeforeClose);
  try {
    // The loader is stopped before the nodes it may be filling are cleared.
    if (m_loadChildrenHandler) m_loadChildrenHandler->CancelLoad();
    m_active = false;
    m_rootNode = nullptr;
    m_tree->ClearSelections();
    ClearTreeBuffers();
  } catch (...) {
    Notify(AfterClose);
    throw;
  }
  Notify(AfterClose);
}

// Closes and reopens the tree, then goes back to the node that had the focus. The nodes are all
// new afterwards, so pointers to nodes or records from before the call are invalid.
void TOVTreeViewPicker::Refresh() {
  if (Loading()) {
    Defer([this] { Refresh(); });
    return;
  }
  m_tree->Items()->BeginUpdate();
  try {
    // Token and key are copied out because the focused record is deleted when the tree is cleared.
    QString token;
    OleVariant key;
    const TOVNodeInfo* focused = NodeInfo(Focused());
    if (focused) {
      token = focused->PickerLevel->Token;
      key = focused->KeyValue;
    }
    SetActive(false);
    SetActive(true);
    // The pointer may refer to a deleted record by now; it serves only as a flag and must not be
    // dereferenced. ExpandTo comes first because SetFocused finds only nodes that are already in
    // the tree.
    if (focused) {
      ExpandTo(token, key);
      SetFocused(token, key);
    }
  } catch (...) {
    m_tree->Items()->EndUpdate();
    throw;
  }
  m_tree->Items()->EndUpdate();
  // Reported once, after updates are on again and the focus is back.
  doSelectionChanged();
}

void TOVTreeViewPicker::SetPickerStructure(TOVTreeViewPickerStructure* structure) {
  if (Loading()) {
    // Kept until then, and forgotten if it goes first.
    if (m_pendingStructure) m_pendingStructure->RemoveFreeNotification(this);
    m_pendingStructure = structure;
    if (structure) structure->FreeNotification(this);
    Defer([this] { SetPickerStructure(std::exchange(m_pendingStructure, nullptr)); });
    return;
  }
  if (structure == m_structure) return;
  // Remembered before closing, so that a picker that was open reopens on the new structure.
  // Without a new structure it stays closed.
  const bool wasActive = m_active;
  if (m_loadChildrenHandler) m_loadChildrenHandler->CancelLoad();
  // The tree is closed while the old structure is still assigned, as SetActive does nothing
  // without one and the records still refer to its levels.
  if (m_structure && m_active) SetActive(false);
  if (m_structure) m_structure->RemoveFreeNotification(this);
  m_structure = structure;
  if (m_structure) {
    m_structure->FreeNotification(this);
    SetActive(wasActive);
  }
  m_tree->viewport()->update();
}

// ---- Nodes and their records

TOVTreeNode* TOVTreeViewPicker::CreateNewNode(TOVTreeNode* parent, TOVPickerLevel* level) {
  // Reads the level's current record, so the caller must have the cursor on it.
  TDataSet& dataSet = *level->DataSet();
  auto info = std::make_unique<TOVNodeInfo>();
  info->PickerLevel = level;
  info->KeyValue = dataSet.FieldByName(level->KeyField)->Value();
  info->Text = dataSet.FieldByName(level->DisplayField)->DisplayText();
  info->DetailKeys = level->GetDetailKeys(dataSet);
  info->ChildCount = level->GetChildCount(dataSet);
  // The record's address is kept because ownership moves to the node in the next call.
  TOVNodeInfo* record = info.get();
  TOVTreeNode* node = CreateNewNodeFromNodeInfo(parent, std::move(info));
  // Done only now, because the ancestors are found by walking up from the record's node, which
  // must already be in place.
  record->MasterKeys = GetAncestorMasterKeys(*record);
  return node;
}

// Takes the master keys from the nodes above the record, where GetMasterKeysFromDataset takes them
// from the record's own detail fields. Two pairs give ((token 0, key 0), (token 1, key 1)); no
// pairs give the integer 0.
OleVariant TOVTreeViewPicker::GetAncestorMasterKeys(const TOVNodeInfo& record) {
  const TOVPickerLevel& level = *record.PickerLevel;
  if (level.GetParentCount() == 0) return int32_t(0);
  std::vector<OleVariant> keys;
  for (int i = 0; i < level.GetParentCount(); ++i) {
    const TOVPickerMasterDetails* pair = level.Pair(i);
    keys.push_back(VarArrayOf({pair->GetMasterToken(), record.GetParentMasterKeyValue(pair->GetMasterIndex())}));
  }
  return VarArrayOf(keys);
}

TOVTreeNode* TOVTreeViewPicker::CreateNewNodeFromNodeInfo(TOVTreeNode* parent, std::unique_ptr<TOVNodeInfo> info) {
  // The node goes in front of its siblings. That is why AddNodesOfLevel and CreateNodesFromDataset
  // scan backwards: records A, B, C are read as C, B, A and end up shown as A, B, C.
  TOVTreeNode* node = m_tree->Items()->AddChildObjectFirst(parent, info->Text, info.get());
  info->Node = node;
  // Ownership is given up only after the node exists; if the insertion raises, the record is still
  // freed.
  info.release();
  return node;
}

// The root node stands for no data record. Its level belongs to no collection, so its level index
// is -1 and no pair can find it as a master.
TOVTreeNode* TOVTreeViewPicker::CreateRootNode(const QString& caption) {
  if (!m_rootLevel) {
    m_rootLevel = std::make_unique<TOVPickerLevel>(nullptr);
    m_rootLevel->Token = QStringLiteral("ROOT");
  }
  auto info = std::make_unique<TOVNodeInfo>();
  info->PickerLevel = m_rootLevel.get();
  info->Text = caption;
  // Claimed before anything is loaded, so that the node can be expanded; Loaded stays false, and
  // the first expansion calls LoadFirstLevel.
  info->HasChildren = true;
  m_rootNode = m_tree->Items()->AddChildObject(nullptr, caption, info.release());
  m_rootNode->SetHasChildren(true);
  return m_rootNode;
}

// Collects, for a level about to be loaded under the node, the key of each master found on the way
// up. Slot i belongs to pair i; a pair without a master node leaves its slot unset, so the
// positions stay right.
OleVariant TOVTreeViewPicker::GetMasterKeys(TOVTreeNode* node, TOVPickerLevel* level) {
  if (!node) return int32_t(0);
  const int count = level->GetParentCount();
  OleVariant keys = VarArrayCreate({0, count - 1}, varVariant);
  for (int i = 0; i < count; ++i) {
    const TOVPickerMasterDetails* pair = level->Pair(i);
    if (TOVTreeNode* master = GetMasterNode(node, pair->GetMasterIndex()))
      keys.PutElement(i, VarArrayOf({pair->GetMasterToken(), NodeInfo(master)->GetDetailFieldValue(pair->MasterField)}));
  }
  return keys;
}

// A null detail field becomes 0, so later code has a single value to test for "no link". The
// level's data set must be on the record meant.
OleVariant TOVTreeViewPicker::GetMasterKeysFromDataset(TOVPickerLevel* level) {
  if (level->GetParentCount() == 0) return int32_t(0);
  TDataSet& dataSet = *level->DataSet();
  std::vector<OleVariant> keys;
  for (int i = 0; i < level->GetParentCount(); ++i) {
    const TOVPickerMasterDetails* pair = level->Pair(i);
    const OleVariant value = dataSet.FieldByName(pair->DetailField)->Value();
    keys.push_back(VarArrayOf({pair->GetMasterToken(), value.IsNull() ? OleVariant(int32_t(0)) : value}));
  }
  return VarArrayOf(keys);
}

// The search starts at the node itself, so a node counts as its own master when its level fits; on
// a recursive level the nearest node wins. Negative indexes are turned away first, because the
// root node's level index is -1 and would match.
TOVTreeNode* TOVTreeViewPicker::GetMasterNode(TOVTreeNode* node, int masterIndex) {
  if (masterIndex < 0) return nullptr;
  for (; node; node = node->GetParent())
    if (NodeInfo(node) && NodeInfo(node)->GetLevelIndex() == masterIndex) return node;
  return nullptr;
}

bool TOVTreeViewPicker::IsNodeHasChildren(TOVTreeNode* node) {
  const TOVNodeInfo* info = NodeInfo(node);
  return CheckChildCheckField(node, info ? info->ChildCount : 0);
}

// The count gives the first answer and the handler may overrule it. An error in the handler or in
// collecting the keys counts as "no children" and does not interrupt the load.
bool TOVTreeViewPicker::CheckChildCheckField(TOVTreeNode* node, int childCount) {
  bool hasChildren = childCount > 0;
  TOVNodeInfo* info = NodeInfo(node);
  if (!OnGetHasChildren || !info) return hasChildren;
  try {
    const OleVariant masterKeys = GetMasterKeys(node, info->PickerLevel);
    OnGetHasChildren(this, info->PickerLevel, info, info->DetailKeys, masterKeys, hasChildren);
  } catch (...) {
    hasChildren = false;
  }
  return hasChildren;
}

void TOVTreeViewPicker::SetHasChildrenFromTest(TOVTreeNode* node) {
  const bool hasChildren = IsNodeHasChildren(node);
  NodeInfo(node)->HasChildren = hasChildren;
  node->SetHasChildren(hasChildren);
}

// ---- Loading on demand

void TOVTreeViewPicker::TreeExpanding(TOVTreeNode* node, bool& allow) {
  // Loads a node's children the first time it is expanded; later expansions skip straight to the
  // handler.
  TOVNodeInfo* info = NodeInfo(node);
  if (m_loadOnDemand && info && !info->Loaded) {
    // One load at a time: the data sets' cursors are in use. The node stays
    // unloaded and the next expansion loads it.
    if (Loading()) {
      allow = false;
      return;
    }
    // Marked before loading; if the load fails, UnloadNode takes the mark back and the next
    // expansion tries again.
    info->Loaded = true;
    if (node == m_rootNode) LoadFirstLevel();
    else LoadChildrenNode(node);
    // The earlier answer was a forecast; now the actual children decide, so a node that turned out
    // empty loses its expand mark.
    node->SetHasChildren(node->Count() > 0);
  }
  if (OnExpanding) OnExpanding(this, node, allow);
}

// Puts the node back to its state before loading: children deleted, and Loaded cleared so that it
// can be loaded again.
void TOVTreeViewPicker::UnloadNode(TOVTreeNode* node) {
  while (TOVTreeNode* child = node->GetFirstChild()) ClearNode(child);
  if (TOVNodeInfo* info = NodeInfo(node)) info->Loaded = false;
}

void TOVTreeViewPicker::AddNodesOfLevel(TOVTreeNode* parent, TOVPickerLevel* level,
                                        const std::function<bool(TDataSet&)>& belongs) {
  // The level must have a data set; the callers check this.
  TDataSet& dataSet = *level->DataSet();
  ReadLevelDataSet(dataSet, [&] {
    // Backwards, because each new node is put in front of the ones already there.
    for (dataSet.Last(); !dataSet.Bof(); dataSet.Prior()) {
      if (belongs(dataSet)) SetHasChildrenFromTest(CreateNewNode(parent, level));
      // Keeps the window alive during long scans. Any event may therefore run between two records,
      // which is what the loading checks guard against.
      Application().ProcessMessages();
    }
  });
}

void TOVTreeViewPicker::LoadFirstLevel() {
  // Declared first, so it ends last: the load still counts as under way while AfterNodeLoad is
  // being notified.
  TLoadScope scope(*this);
  Notify(BeforeNodeLoad);
  // Null when no root node is shown; the new nodes then go to the top of the tree.
  TOVTreeNode* parent = m_rootNode;
  try {
    TOVPickerLevelsCollection& levels = m_structure->Structure();
    for (int i = 0; i < levels.Count(); ++i) {
      TOVPickerLevel* level = levels.GetPickerLevel(i);
      if (level->ParentID != QStringLiteral("0")) continue;
      bool load = true;
      // There is no parent node here, so the handler gets no record and a null key. Declining
      // skips this level alone, whereas in LoadChildrenNode a refusal undoes the whole load.
      if (OnFilterDataset) OnFilterDataset(this, level->DataSet(), nullptr, OleVariant::Null(), load);
      if (!load || !level->DataSet()) continue;
      if (m_loadChildrenHandler) {
        m_loadChildrenHandler->LoadNode(parent, level, i == levels.Count() - 1);
        continue;
      }
      AddNodesOfLevel(parent, level, [&](TDataSet& dataSet) { return RecordBelongs(nullptr, level, dataSet); });
    }
  } catch (...) {
    // Without a root node there is nothing to unload here; SetActive, which started the load,
    // clears the tree.
    if (parent) UnloadNode(parent);
    Notify(AfterNodeLoad);
    throw;
  }
  Notify(AfterNodeLoad);
}

// Loads all levels that can appear under the node: its own level again if that is recursive, then
// each child level. It is all or nothing, as any failure removes the children added so far.
void TOVTreeViewPicker::LoadChildrenNode(TOVTreeNode* node) {
  TLoadScope scope(*this);
  Notify(BeforeNodeLoad);
  m_tree->BeginUpdateNode(node);
  try {
    TOVPickerLevel* own = NodeInfo(node)->PickerLevel;
    std::vector<TOVPickerLevel*> levels;
    if (own->Recursive) levels.push_back(own);
    for (TOVPickerLevel* child = own->GetFirstChild(); child; child = own->GetNextChild(child)) levels.push_back(child);
    const int count = int(levels.size());
    for (int k = 0; k < count; ++k) {
      // With three levels, descending order loads 2, 1, 0. Nodes that the picker adds itself go in
      // front of earlier ones, so the levels then appear in the order 0, 1, 2.
      const int i = m_loadOrder == ovloDescending ? count - 1 - k : k;
      bool refused = false;
      BuildNode(node, levels[size_t(i)], refused, k == count - 1);
      // Sends a refusal through the same cleanup as an error, so levels already loaded for this
      // node are removed too.
      if (refused) throw EAbort();
    }
  } catch (...) {
    UnloadNode(node);
    m_tree->EndUpdateNode(node);
    Notify(AfterNodeLoad);
    throw;
  }
  m_tree->EndUpdateNode(node);
  Notify(AfterNodeLoad);
}

void TOVTreeViewPicker::BuildNode(TOVTreeNode* node, TOVPickerLevel* level, bool& refused, bool last) {
  if (!level) return;
  bool load = true;
  if (OnFilterDataset) {
    TOVNodeInfo* info = NodeInfo(node);
    // Lets the handler get from the record to its node.
    info->Node = node;
    const OleVariant keys = GetMasterKeys(node, level);
    OnFilterDataset(this, level->DataSet(), info, keys, load);
    refused = !load;
  }
  // The data set is looked up after the handler has run, so what the handler did to the level's
  // source counts.
  if (!load || !level->DataSet()) return;
  if (m_loadChildrenHandler) {
    m_loadChildrenHandler->LoadNode(node, level, last);
    return;
  }
  AddNodesOfLevel(node, level, [&](TDataSet& dataSet) { return RecordBelongs(node, level, dataSet); });
}

// Decides whether the current record belongs under the node. At the top a plain level accepts all
// its records, a recursive one just those without a recursion link. With CheckIdMapping off no
// keys are compared below the top, and the data set's content is taken as it is.
bool TOVTreeViewPicker::RecordBelongs(TOVTreeNode* node, TOVPickerLevel* level, TDataSet& dataSet) {
  if (!node || node == m_rootNode) return !level->Recursive || RecursionLinkIsTop(*level, dataSet);
  if (!CheckIdMapping) return true;
  const TOVNodeInfo& parent = *NodeInfo(node);
  const int pairs = level->GetParentCount();
  // The master node of pair i exists and the record's detail field matches its key.
  auto pairMatches = [&](int i) {
    const TOVPickerMasterDetails* pair = level->Pair(i);
    TOVTreeNode* master = GetMasterNode(node, pair->GetMasterIndex());
    return master &&
           dataSet.FieldByName(pair->DetailField)->Value() == NodeInfo(master)->GetDetailFieldValue(pair->MasterField);
  };
  // Inside the recursion only the link matters: a record whose link field holds 7 belongs under
  // the node whose master field holds 7.
  if (level->Recursive && parent.PickerLevel == level) {
    const TOVPickerMasterDetails* link = level->Pair(pairs - 1);
    return dataSet.FieldByName(link->DetailField)->Value() == parent.GetDetailFieldValue(link->MasterField);
  }
  if (level->Recursive) {
    if (pairs == 1) return true;
    for (int i = 0; i < pairs - 1; ++i)
      if (!pairMatches(i)) return false;
    return dataSet.FieldByName(level->Pair(pairs - 1)->DetailField)->IsNull();
  }
  // All pairs must match, up to the outermost ancestor. A level without pairs passes trivially and
  // shows its records under each parent node.
  for (int i = 0; i < pairs; ++i)
    if (!pairMatches(i)) return false;
  return true;
}

// ---- The whole tree at once

void TOVTreeViewPicker::BuildTreeView() {
  m_tree->Items()->BeginUpdate();
  try {
    TOVPickerLevelsCollection& levels = m_structure->Structure();
    for (int i = 0; i < levels.Count(); ++i) {
      TOVPickerLevel* level = levels.GetPickerLevel(i);
      if (!level->DataSet()) continue;
      if (level->Recursive) CreateRecursiveNodesFromDataset(level);
      else CreateNodesFromDataset(level);
    }
  } catch (...) {
    m_tree->Items()->EndUpdate();
    throw;
  }
  m_tree->Items()->EndUpdate();
}

void TOVTreeViewPicker::CreateNodesFromDataset(TOVPickerLevel* level) {
  TDataSet& dataSet = *level->DataSet();
  ReadLevelDataSet(dataSet, [&] {
    std::vector<TOVTreeNode*> parents;
    for (dataSet.Last(); !dataSet.Bof(); dataSet.Prior()) {
      parents.clear();
      GetParentsNode(parents, dataSet, level);
      // One record may get several nodes, one per parent. They count as loaded since their
      // children come from later levels in this same build; AddNode relies on this to insert
      // directly.
      for (TOVTreeNode* parent : parents) NodeInfo(CreateNewNode(parent, level))->Loaded = true;
    }
  });
}

// Reads the level into records without nodes, because in a recursive level a record may come
// before its own parent and can't be placed during the scan.
void TOVTreeViewPicker::FillListFromDataset(std::vector<std::unique_ptr<TOVNodeInfo>>& list, TOVPickerLevel* level) {
  TDataSet& dataSet = *level->DataSet();
  ReadLevelDataSet(dataSet, [&] {
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
      auto info = std::make_unique<TOVNodeInfo>();
      info->PickerLevel = level;
      info->KeyValue = dataSet.FieldByName(level->KeyField)->Value();
      info->Text = dataSet.FieldByName(level->DisplayField)->DisplayText();
      info->DetailKeys = level->GetDetailKeys(dataSet);
      info->MasterKeys = GetMasterKeysFromDataset(level);
      list.push_back(std::move(info));
    }
  });
}

// Places the records without a link first, then takes nodes off a stack and places the records
// linked to each. With links 1 to 0, 2 to 1 and 9 to 8, records 1 and 2 are placed; 9 is never
// reached and is dropped with the list.
void TOVTreeViewPicker::CreateRecursiveNodesFromDataset(TOVPickerLevel* level) {
  std::vector<std::unique_ptr<TOVNodeInfo>> list;
  FillListFromDataset(list, level);
  const int last = level->GetParentCount() - 1;
  const QString linkField = level->Pair(last)->MasterField;
  std::vector<TOVTreeNode*> stack;
  std::vector<TOVTreeNode*> parents;
  // Places the record under each of its parent nodes and pushes the last node made.
  auto place = [&](std::unique_ptr<TOVNodeInfo> info) {
    parents.clear();
    GetParentsNodeFromNodeInfo(parents, *info, level);
    TOVTreeNode* made = nullptr;
    for (size_t k = 0; k < parents.size(); ++k) {
      // Each node needs a record of its own, so all parents but the last get a copy and the last
      // takes the original: with three parents, two copies are made.
      std::unique_ptr<TOVNodeInfo> record = k + 1 < parents.size() ? CopyNodeInfo(*info) : std::move(info);
      record->Loaded = true;
      made = CreateNewNodeFromNodeInfo(parents[k], std::move(record));
    }
    if (made) stack.push_back(made);
  };
  // Takes out of the list, in list order, every record whose recursion link is link.
  auto takeLinkedTo = [&](const OleVariant& link) {
    std::vector<std::unique_ptr<TOVNodeInfo>> taken;
    for (auto it = list.begin(); it != list.end();) {
      // Removing a record as soon as it is taken means it is placed at most once, so the stack
      // loop must come to an end.
      if ((*it)->GetMasterFieldValueByIndex(last) == link) {
        taken.push_back(std::move(*it));
        it = list.erase(it);
      } else {
        ++it;
      }
    }
    return taken;
  };
  for (auto& info : takeLinkedTo(int32_t(0))) place(std::move(info));
  while (!stack.empty()) {
    TOVTreeNode* node = stack.back();
    stack.pop_back();
    for (auto& info : takeLinkedTo(NodeInfo(node)->GetDetailFieldValue(linkField))) place(std::move(info));
  }
}

TOVTreeNode* TOVTreeViewPicker::FindMasterNode(TOVTreeNode* from, TOVTreeNode* within, int masterIndex,
                                               const QString& masterField, const OleVariant& value) {
  if (masterIndex < 0) return nullptr;
  // Walks in tree order, parents before their children. With a limiting node the walk stays in its
  // subtree: if that node is at depth 1 and the following depths are 2, 3, 2, 1, the search stops
  // at the last one.
  for (TOVTreeNode* node = from; node; node = node->GetNext()) {
    if (within && node->Level() <= within->Level()) break;
    const TOVNodeInfo* info = NodeInfo(node);
    // The level is tested first because reading a detail field that the record lacks raises an
    // exception.
    if (info && info->GetLevelIndex() == masterIndex && info->GetDetailFieldValue(masterField) == value) return node;
  }
  return nullptr;
}

void TOVTreeViewPicker::NodesOfParentLevel(std::vector<TOVTreeNode*>& list, const TOVPickerLevel* level) {
  for (TOVTreeNode* node = m_tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
    const TOVNodeInfo* info = NodeInfo(node);
    if (info && info->PickerLevel && info->PickerLevel->ID == level->ParentID) list.push_back(node);
  }
}

// A null entry in the list means the top of the tree, while an empty list means that no place was
// found; callers treat the two differently.
void TOVTreeViewPicker::GetParentsNode(std::vector<TOVTreeNode*>& list, TDataSet& dataSet, TOVPickerLevel* level) {
  if (level->ParentID == QStringLiteral("0")) {
    list.push_back(nullptr);
    return;
  }
  TOVTreeNode* first = m_tree->Items()->GetFirstNode();
  if (!first) return;
  // Without pairs nothing ties the record to one parent, so it goes under each node of the parent
  // level.
  if (level->GetParentCount() == 0) {
    NodesOfParentLevel(list, level);
    return;
  }
  TOVTreeNode* found = nullptr;
  for (int i = 0; i < level->GetParentCount(); ++i) {
    const TOVPickerMasterDetails* pair = level->Pair(i);
    // Pairs run from the outermost ancestor inwards, and each search is confined to the subtree of
    // the node found before. With two pairs, the first finds the grandparent and the second the
    // parent below it; the last node found is the parent.
    found = FindMasterNode(found ? found->GetNext() : first, found, pair->GetMasterIndex(), pair->MasterField,
                           dataSet.FieldByName(pair->DetailField)->Value());
    if (!found) return;
  }
  list.push_back(found);
}

// The same answer as GetParentsNode, but from the keys in the record, so the cursor may have moved
// on.
void TOVTreeViewPicker::GetParentsNodeFromNodeInfo(std::vector<TOVTreeNode*>& list, const TOVNodeInfo& info,
                                                   TOVPickerLevel* level) {
  const int last = level->GetParentCount() - 1;
  const OleVariant link = info.GetMasterFieldValueByIndex(last);
  TOVTreeNode* first = m_tree->Items()->GetFirstNode();
  // A linked record has its parent in its own level. If that parent is not in the tree the list
  // stays empty; the record is not placed elsewhere.
  if (!IsZero(link)) {
    if (TOVTreeNode* node = FindMasterNode(first, nullptr, level->Index(), level->Pair(last)->MasterField, link))
      list.push_back(node);
    return;
  }
  if (level->ParentID == QStringLiteral("0")) {
    list.push_back(nullptr);
    return;
  }
  // The recursion pair is the only one, so a record at the top of the recursion goes under each
  // node of the parent level.
  if (last == 0) {
    NodesOfParentLevel(list, level);
    return;
  }
  TOVTreeNode* found = nullptr;
  for (int i = 0; i < last; ++i) {
    const TOVPickerMasterDetails* pair = level->Pair(i);
    found = FindMasterNode(found ? found->GetNext() : first, nullptr, pair->GetMasterIndex(), pair->MasterField,
                           info.GetMasterFieldValueByIndex(i));
    if (!found) return;
  }
  list.push_back(found);
}

// ---- Clearing

void TOVTreeViewPicker::ClearTreeBuffers() {
  // Deleting the nodes deletes their records too, through ItemDeleted.
  m_tree->Items()->Clear();
  Application().ProcessMessages();
}

void TOVTreeViewPicker::ClearNode(TOVTreeNode* node) { node->Delete(); }

// Sets the nodes again from the flags in their records; nothing is read from the data sets.
void TOVTreeViewPicker::RefreshNodeProperties() {
  for (TOVTreeNode* node = m_tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
    const TOVNodeInfo* info = NodeInfo(node);
    if (!info) continue;
    node->SetHasChildren(info->HasChildren);
    node->SetExpanded(info->Expanded);
  }
}

// ---- Node operations

TOVTreeNode* TOVTreeViewPicker::FindNodeByKey(const QString& token, const OleVariant& key) const {
  for (TOVTreeNode* node = m_tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
    const TOVNodeInfo* info = NodeInfo(node);
    if (info && info->PickerLevel->Token == token && info->KeyValue == key) return node;
  }
  return nullptr;
}

// Key and text come from the data set passed in, the link values from the level's own, so both
// must be on the same record.
std::unique_ptr<TOVNodeInfo> TOVTreeViewPicker::NodeInfoFromRecord(TDataSet& dataSet, TOVPickerLevel* level) {
  auto info = std::make_unique<TOVNodeInfo>();
  info->PickerLevel = level;
  info->KeyValue = dataSet.FieldByName(level->KeyField)->AsInteger();
  info->Text = dataSet.FieldByName(level->DisplayField)->AsString();
  info->DetailKeys = level->GetDetailKeys(*level->DataSet());
  info->MasterKeys = GetMasterKeysFromDataset(level);
  return info;
}

void TOVTreeViewPicker::ParentsOfRecord(std::vector<TOVTreeNode*>& parents, TDataSet& dataSet, TOVPickerLevel* level,
                                        const TOVNodeInfo& info) {
  // Recursive levels use the record alone and the others the data set alone, which is why AddNode
  // may pass an empty record for the latter.
  if (level->Recursive) GetParentsNodeFromNodeInfo(parents, info, level);
  else GetParentsNode(parents, dataSet, level);
}

// Returns 0 when a place was found, -1 when there is no level or no parent node, and -2 on any
// exception.
int TOVTreeViewPicker::AddNode(TDataSet& dataSet, const QString& token, bool select) {
  try {
    RefuseWhileLoading();
    TOVPickerLevel* level = m_structure ? m_structure->Structure().GetPickerLevelByTokenAndDataset(token, dataSet) : nullptr;
    if (!level) return -1;
    // Expanding a parent below may move this cursor; the bookmark brings it back to the record
    // being added.
    const TBookmark bookmark = dataSet.GetBookmark();
    const int32_t key = dataSet.FieldByName(level->KeyField)->AsInteger();
    const std::unique_ptr<TOVNodeInfo> built = level->Recursive ? NodeInfoFromRecord(dataSet, level) : nullptr;
    std::vector<TOVTreeNode*> parents;
    ParentsOfRecord(parents, dataSet, level, built ? *built : TOVNodeInfo());
    // No parent is in the tree yet. ExpandTo loads the ancestors and may show the record that way,
    // but the result is still -1 because no node was added here.
    if (parents.empty()) {
      ExpandTo(token, key);
      if (select) SetFocused(token, key);
      return -1;
    }
    for (TOVTreeNode* parent : parents) {
      TOVTreeNode* made = nullptr;
      // Adding the node to an unloaded parent would show it twice once the parent is loaded.
      if (parent && !NodeInfo(parent)->Loaded) {
        // Loading the parent's children brings the record in with them.
        parent->SetHasChildren(true);
        parent->Expand(false);
        dataSet.GotoBookmark(bookmark);
        made = FindNodeByKey(token, dataSet.FieldByName(level->KeyField)->Value());
      } else if (built) {
        made = CreateNewNodeFromNodeInfo(parent, CopyNodeInfo(*built));
      } else {
        made = CreateNewNode(parent, level);
        SetHasChildrenFromTest(made);
      }
      // With several parents each turn replaces the selection, so the last node made stays
      // selected.
      if (select && made) {
        m_tree->ClearSelections();
        m_tree->SetSelection(made);
      }
    }
    return 0;
  } catch (...) {
    return -2;
  }
}

// Deletes the first node with the key, together with everything below it. Returns 0, or -1 when it
// is not in the tree, or -2 on an exception.
int TOVTreeViewPicker::DeleteNode(const QString& token, const OleVariant& key) {
  try {
    RefuseWhileLoading();
    TOVTreeNode* node = FindNodeByKey(token, key);
    if (!node) return -1;
    ClearNode(node);
    doSelectionChanged();
    return 0;
  } catch (...) {
    return -2;
  }
}

int TOVTreeViewPicker::MoveNode(TDataSet& dataSet, const QString& token, bool select) {
  try {
    RefuseWhileLoading();
    TOVPickerLevel* level = m_structure ? m_structure->Structure().GetPickerLevelByTokenAndDataset(token, dataSet) : nullptr;
    if (!level) return -1;
    const int32_t key = dataSet.FieldByName(level->KeyField)->AsInteger();
    TOVTreeNode* node = FindNodeByKey(token, key);
    if (!node) return -1;
    TOVNodeInfo& info = *NodeInfo(node);
    // The record gets its new links before the parents are looked up, because for a recursive
    // level the lookup reads them from the record.
    info.MasterKeys = GetMasterKeysFromDataset(level);
    info.DetailKeys = level->GetDetailKeys(*level->DataSet());
    std::vector<TOVTreeNode*> parents;
    ParentsOfRecord(parents, dataSet, level, info);
    // The new parent isn't in the tree, or the next test finds it there but not loaded. Moving the
    // node is no use then: it is deleted and comes back when its new ancestors are loaded.
    const bool pairsLeadNowhere = level->GetParentCount() > 0 && parents.empty();
    if (pairsLeadNowhere || (!parents.empty() && parents.front() && !NodeInfo(parents.front())->Loaded)) {
      // The new place is shown by loading it.
      const TBookmark bookmark = dataSet.GetBookmark();
      // This destroys the node and its record, so neither may be used from here on.
      DeleteNode(token, key);
      ExpandTo(token, key);
      dataSet.GotoBookmark(bookmark);
      if (select) SetFocused(token, key);
      return 0;
    }
    // Reached only by a level without pairs; the catch below turns it into -2.
    if (parents.empty()) throw Exception(QStringLiteral("No node of the parent level"));
    // When there are several possible parents, the node goes under the first.
    node->MoveTo(parents.front(), naAddChild);
    if (select) m_tree->SetSelection(node);
    return 0;
  } catch (...) {
    return -2;
  }
}

// Updates the caption on all nodes of the record, since it may appear under several parents. Keys
// and position stay as they are; a changed parent is a matter for MoveNode.
int TOVTreeViewPicker::ModifyNode(TDataSet& dataSet, const QString& token) {
  try {
    int changed = 0;
    for (TOVTreeNode* node = m_tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
      TOVNodeInfo* info = NodeInfo(node);
      if (!info || info->PickerLevel->Token != token) continue;
      const TOVPickerLevel& level = *info->PickerLevel;
      if (info->KeyValue != dataSet.FieldByName(level.KeyField)->Value()) continue;
      info->Text = dataSet.FieldByName(level.DisplayField)->AsString();
      node->SetText(info->Text);
      ++changed;
    }
    return changed ? 0 : -1;
  } catch (...) {
    return -2;
  }
}

int TOVTreeViewPicker::SetNodeText(const OleVariant& key, const QString& token, const QString& text) {
  try {
    int changed = 0;
    for (TOVTreeNode* node = m_tree->Items()->GetFirstNode(); node; node = node->GetNext()) {
      TOVNodeInfo* info = NodeInfo(node);
      if (!info || info->PickerLevel->Token != token || info->KeyValue != key) continue;
      info->Text = text;
      node->SetText(text);
      ++changed;
    }
    return changed ? 0 : -1;
  } catch (...) {
    return -2;
  }
}

int TOVTreeViewPicker::LoadNode(bool expand, const QString& token, const OleVariant& key) {
  try {
    RefuseWhileLoading();
    TOVTreeNode* node = FindNodeByKey(token, key);
    if (!node) return -1;
    TOVNodeInfo* info = NodeInfo(node);
    if (!info->Loaded) {
      // The same steps as in TreeExpanding, so the Expand below finds the node loaded and doesn't
      // load it again.
      info->Loaded = true;
      LoadChildrenNode(node);
      node->SetHasChildren(node->Count() > 0);
    }
    if (expand) node->Expand(false);
    return 0;
  } catch (...) {
    return -2;
  }
}

void TOVTreeViewPicker::SetFocused(const QString& token, const OleVariant& key) {
  if (TOVTreeNode* node = FindNodeByKey(token, key)) {
    m_tree->ClearSelections();
    m_tree->SetSelection(node);
  }
}

void TOVTreeViewPicker::ExpandNode(const QString& token, const OleVariant& key) {
  if (TOVTreeNode* node = FindNodeByKey(token, key)) {
    // The child count may have said "none"; without this the node could not be opened and its
    // children would not be loaded.
    node->SetHasChildren(true);
    node->Expand(false);
  }
}

void TOVTreeViewPicker::CollapseNode(const QString& token, const OleVariant& key) {
  if (TOVTreeNode* node = FindNodeByKey(token, key)) node->Collapse(false);
}

void TOVTreeViewPicker::ExpandTo(const QString& token, const OleVariant& key) {
  // Does nothing during a load, because finding the path would move cursors that the load is
  // using.
  if (Loading() || !m_structure) return;
  if (TOVTreeNode* node = FindNodeByKey(token, key)) {
    node->MakeVisible();
    return;
  }
  std::vector<TOVTokenInfo> path;
  m_tree->Items()->BeginUpdate();
  try {
    GetParentPath(path, token, key);
    // The path runs from the nearest ancestor outwards and is walked in reverse, as a node can be
    // found only after its parent has been opened. For C in B in A the path is B, A, and A is
    // expanded before B, which brings in C.
    for (auto it = path.rbegin(); it != path.rend(); ++it) ExpandNode(it->Token, it->Value);
  } catch (...) {
    m_tree->Items()->EndUpdate();
    throw;
  }
  m_tree->Items()->EndUpdate();
}

// Climbs from the record to the top by reading the data sets, not the tree, and adds each ancestor
// but not the record itself. On a recursive level, 12 linked to 7 and 7 to 3 add 7, then 3, before
// the climb goes on to the parent level.
void TOVTreeViewPicker::GetParentPath(std::vector<TOVTokenInfo>& path, const QString& token, const OleVariant& key) {
  QString at = token;
  OleVariant value = key;
  for (;;) {
    TOVPickerLevel* level = m_structure->Structure().GetPickerLevelByTokenAndID(at, value.ToInteger());
    if (!level || !level->DataSet()) return;
    TDataSet& dataSet = *level->DataSet();
    const bool wasOpen = dataSet.Active();
    TOVPickerLevel* master = nullptr;
    OleVariant link;
    try {
      dataSet.Open();
      if (dataSet.Locate(level->KeyField, value, {})) {
        // A linked record stays within its recursive level; one at the top of the recursion moves
        // on to the level above.
        master = level->Recursive && !RecursionLinkIsTop(*level, dataSet) ? level : level->GetParent();
        const int pair = master ? level->GetParentPickerLevelIndex(master) : -1;
        const QString detail = pair >= 0 ? level->Pair(pair)->DetailField : QString();
        // No pair leads to that master, so the climb ends here with the path found so far.
        if (detail.isEmpty()) master = nullptr;
        else link = dataSet.FieldByName(detail)->Value();
      }
    } catch (...) {
      if (!wasOpen) dataSet.Close();
      throw;
    }
    if (!wasOpen) dataSet.Close();
    if (!master || link.IsNull()) return;
    path.emplace_back(master->Token, link);
    at = master->Token;
    // The link value is the key to look for in the master level on the next round.
    value = link;
  }
}

QString TOVTreeViewPicker::GetTokenNode(const TOVTreeNode* node) const {
  const TOVNodeInfo* info = NodeInfo(node);
  return info ? info->PickerLevel->Token : QString();
}

// Without a record the result is an empty string, not a null value; callers asking about the
// focused or selected node get the same.
OleVariant TOVTreeViewPicker::GetKeyFieldValueNode(const TOVTreeNode* node) const {
  const TOVNodeInfo* info = NodeInfo(node);
  return info ? info->KeyValue : OleVariant(QString());
}

// ---- Questions

QString TOVTreeViewPicker::GetFocusedKeyFieldName() {
  const TOVNodeInfo* info = NodeInfo(Focused());
  return info ? info->PickerLevel->KeyField : QString();
}

OleVariant TOVTreeViewPicker::GetFocusedKeyFieldValue() { return GetKeyFieldValueNode(Focused()); }

QString TOVTreeViewPicker::GetFocusedToken() { return GetTokenNode(Focused()); }

TDataSource* TOVTreeViewPicker::GetFocusedNodeDatasource() {
  const TOVNodeInfo* info = NodeInfo(Focused());
  return info ? info->PickerLevel->Datasource : nullptr;
}

QString TOVTreeViewPicker::GetSelectedKeyFieldName(int index) {
  const TOVNodeInfo* info = SelectedInfo(index);
  return info ? info->PickerLevel->KeyField : QString();
}

OleVariant TOVTreeViewPicker::GetSelectedKeyFieldValue(int index) {
  return GetKeyFieldValueNode(m_tree->GetSelectedNode(index));
}

QString TOVTreeViewPicker::GetSelectedToken(int index) { return GetTokenNode(m_tree->GetSelectedNode(index)); }

TDataSource* TOVTreeViewPicker::GetSelectedNodeDatasource(int index) {
  const TOVNodeInfo* info = SelectedInfo(index);
  return info ? info->PickerLevel->Datasource : nullptr;
}

namespace {
// The initialiser registers the class when the module is loaded; the comma expression only
// supplies a value for the constant.
const bool treeViewPickerRegistered = (RegisterClass(TComponentClass::Of<TOVTreeViewPicker>()), true);
}  // namespace
