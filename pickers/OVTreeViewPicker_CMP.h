#pragma once
// The tree picker: a panel around a tree view that shows the levels of a
// structure, one record (TOVNodeInfo) per node, built level by level on
// demand or as a whole tree when it opens; node operations that keep it in
// step with the applet's records; and the base of the loaders that can take
// over the reading of one level's records.

#include <functional>
#include <memory>
#include <vector>

#include "controls/OVTreeView_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "pickers/OVCustomPicker_CMP.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"

class TOVTreeViewPicker;
class TOVLoadChildrenHandler;

enum TOVLoadOrder { ovloAscending, ovloDescending };

using TOVLoadChildrenProgressInfoProc =
    std::function<void(TOVLoadChildrenHandler* sender, int position, int progressCount)>;
using TOVTVPFilterDatasetEvent = std::function<void(TObject* sender, TDataSet* dataset, TOVNodeInfo* nodeInfo,
                                                    const OleVariant& keys, bool& loadNode)>;
using TOVTVPHasChildrenEvent =
    std::function<void(TObject* sender, TOVPickerLevel* pickerLevel, TOVNodeInfo* nodeInfo,
                       const OleVariant& detailKeys, const OleVariant& masterKeys, bool& hasChildren)>;

// Reads one level's records under a node in the picker's place.
class OVOSORVANE20_EXPORT TOVLoadChildrenHandler : public TComponent {
  OV_CLASS(TOVLoadChildrenHandler, TComponent)
 public:
  explicit TOVLoadChildrenHandler(TComponent* owner = nullptr) : TComponent(owner) {}
  ~TOVLoadChildrenHandler() override;

  TOVTreeViewPicker* TreeViewPicker() const { return m_picker; }
  // Links both ways: the former picker lets go, the new one points back.
  virtual void Set_TreeViewPicker(TOVTreeViewPicker* picker);
  // The level's records under node (nullptr: the top of the tree).
  void LoadNode(TOVTreeNode* node, TOVPickerLevel* level, bool last) { InternalLoadNode(node, level, last); }
  virtual void FullExpand() {}
  virtual int InternalGetProgressCount() { return 0; }
  virtual int InternalGetProgressPosition() { return 0; }
  virtual void WaitTerminateLoading() {}
  virtual void CancelLoad() {}
  virtual void DoStartProgress();
  virtual void DoProgress();

  TOVLoadChildrenProgressInfoProc OnStartProgress;
  TOVLoadChildrenProgressInfoProc OnProgress;

 protected:
  virtual void InternalLoadNode(TOVTreeNode* node, TOVPickerLevel* level, bool last) = 0;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TOVTreeViewPicker* m_picker = nullptr;
};

class OVOSORVANE20_EXPORT TOVTreeViewPicker : public TOVCustomPicker {
  OV_CLASS(TOVTreeViewPicker, TOVCustomPicker)
 public:
  explicit TOVTreeViewPicker(TComponent* owner, QWidget* parent = nullptr);
  ~TOVTreeViewPicker() override;

  TOVTreeView& Tree() const { return *m_tree; }
  static TOVNodeInfo* NodeInfo(const TOVTreeNode* node) {
    return node ? static_cast<TOVNodeInfo*>(node->Data()) : nullptr;
  }

  // ---- Activation and settings
  // Opening builds the tree (or its top level, or only the root node, on
  // demand); on failure the picker stays closed and the exception goes on.
  // Asked while a node loads, it waits until the load has ended (as do
  // Refresh and SetPickerStructure).
  void SetActive(bool active) override;
  // Rebuilds the tree and focuses the same object again.
  void Refresh();
  TOVTreeViewPickerStructure* Structure() const { return m_structure; }
  // A new structure while open reopens the picker with its levels.
  void SetPickerStructure(TOVTreeViewPickerStructure* structure);
  bool LoadOnDemand() const { return m_loadOnDemand; }
  void SetLoadOnDemand(bool value) { m_loadOnDemand = value; }
  bool CheckIdMapping = true;
  bool DisplayRootNode = false;
  QString RootNodeText;
  TOVLoadOrder LoadOrder() const { return m_loadOrder; }
  void SetLoadOrder(TOVLoadOrder order) { m_loadOrder = order; }
  TOVLoadChildrenHandler* LoadChildrenHandler() const { return m_loadChildrenHandler; }
  // Links both ways: the former loader lets go, the new one points back.
  void Set_LoadChildrenHandler(TOVLoadChildrenHandler* handler);
  TOVTreeNode* RootNode() const { return m_rootNode; }
  // A node's children are being read (the top level's included).
  bool Loading() const { return m_loadDepth > 0; }

  // The applet's menu: its items follow the tree's own after a separator.
  TPopupMenu* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TPopupMenu* menu);
  bool DefaultPopupMenuEnabled() const { return m_tree->DefaultPopupMenuEnabled(); }
  void SetDefaultPopupMenuEnabled(bool enabled) { m_tree->SetDefaultPopupMenuEnabled(enabled); }
  TCustomImageList* Images() const { return m_tree->Images(); }
  void SetImages(TCustomImageList* images) { m_tree->SetImages(images); }
  void SetMultiSelect(bool multiSelect) override;
  TColor SelectedTextColor() const { return m_tree->SelectedTextColor(); }
  void SetSelectedTextColor(TColor color) { m_tree->SetSelectedTextColor(color); }
  TColor SelectedBackColor() const { return m_tree->SelectedBackColor(); }
  void SetSelectedBackColor(TColor color) { m_tree->SetSelectedBackColor(color); }
  // The picker's drag mode and cursor are the tree's.
  void SetDragMode(TDragMode mode) override { TreeSetDragMode(mode); }
  TDragMode TreeGetDragMode() const { return m_tree->DragMode(); }
  void TreeSetDragMode(TDragMode mode);
  TCursor DragCursor() const { return m_dragCursor; }
  void SetDragCursor(TCursor cursor) { m_dragCursor = cursor; }
  TOVTreeNodes* GetTreeNodes() const { return m_tree->Items(); }
  void SetTreeNodes(const TOVTreeNodes* nodes) { m_tree->SetTreeNodes(nodes); }
  ComPtr<IUnknown> GetOwnerInterface() override { return m_tree->OwnerForm(); }
  void SetOwnerInterface(const ComPtr<IUnknown>& owner) override { m_tree->SetOwnerForm(owner); }
  void ClearSelections() { m_tree->ClearSelections(); }

  // ---- Node operations: 0 done, -1 nothing found, -2 an exception was
  // swallowed (also the answer while a node loads: nothing is done then).
  // dataSet stands on the record concerned; a node operation that takes a
  // token and key works on the first node of that object in depth-first order.
  int AddNode(TDataSet& dataSet, const QString& token, bool select);
  int DeleteNode(const QString& token, const OleVariant& key);
  int MoveNode(TDataSet& dataSet, const QString& token, bool select);
  // Renames every place of the object.
  int ModifyNode(TDataSet& dataSet, const QString& token);
  int SetNodeText(const OleVariant& key, const QString& token, const QString& text);
  int LoadNode(bool expand, const QString& token, const OleVariant& key);
  // Empties the multi-selection and focuses the node; nothing when none.
  void SetFocused(const QString& token, const OleVariant& key);
  void ExpandNode(const QString& token, const OleVariant& key);
  void CollapseNode(const QString& token, const OleVariant& key);
  // Shows the object's node, expanding its ancestors (and loading them) as
  // far as their records lead; nothing while a node loads.
  void ExpandTo(const QString& token, const OleVariant& key);
  TOVTreeNode* FindNodeByKey(const QString& token, const OleVariant& key) const;
  void FullExpand() { m_tree->FullExpand(); }
  void FullCollapse() { m_tree->FullCollapse(); }
  QString GetTokenNode(const TOVTreeNode* node) const;
  // An empty string without a node or record.
  OleVariant GetKeyFieldValueNode(const TOVTreeNode* node) const;

  // ---- Questions, of the focused node (one with a record) and of the
  // selected nodes (the multi-selection, then the focused node when it is
  // not listed).
  QString GetFocusedKeyFieldName() override;
  OleVariant GetFocusedKeyFieldValue() override;
  QString GetFocusedToken();
  TDataSource* GetFocusedNodeDatasource();
  int GetSelectedCount() override { return m_tree->GetSelectedCount(); }
  QString GetSelectedKeyFieldName(int index) override;
  OleVariant GetSelectedKeyFieldValue(int index) override;
  QString GetSelectedToken(int index);
  TDataSource* GetSelectedNodeDatasource(int index);

  TNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TNotifyEvent BeforeNodeLoad, AfterNodeLoad;
  TOVTVPFilterDatasetEvent OnFilterDataset;
  TOVTVPHasChildrenEvent OnGetHasChildren;
  // The tree's events with the picker as sender (its key and drag events
  // are the picker's own OnKeyDown ... OnStartDrag). OnExpanding comes after
  // the node's children were loaded on demand.
  TTVExpandingEvent OnExpanding;
  TOVTVCanSelectNodeEvent OnCanSelectNode;
  // Only for a node that carries a record.
  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TNotifyEvent OnClick, OnDblClick;
  TTVExpandedEvent OnCollapsed, OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnDeletion;
  TTVExpandedEvent OnGetImageIndex, OnGetSelectedIndex;

  // ---- Node building
  // A node for the current record of the level's data set, first under parent.
  TOVTreeNode* CreateNewNode(TOVTreeNode* parent, TOVPickerLevel* level);
  TOVTreeNode* CreateRootNode(const QString& caption);
  // A new first child carrying the record (the node owns it).
  TOVTreeNode* CreateNewNodeFromNodeInfo(TOVTreeNode* parent, std::unique_ptr<TOVNodeInfo> info);
  OleVariant GetMasterKeys(TOVTreeNode* node, TOVPickerLevel* level);
  OleVariant GetMasterKeysFromDataset(TOVPickerLevel* level);
  // For a node's record: per pair, the key of the nearest ancestor node of
  // the pair's master level; the integer 0 when the level has no pairs.
  OleVariant GetAncestorMasterKeys(const TOVNodeInfo& record);
  OleVariant GetDetailKeys(TOVPickerLevel* level, TDataSet* dataSet) { return level->GetDetailKeys(*dataSet); }
  // The node itself or its nearest ancestor of the level at masterIndex.
  TOVTreeNode* GetMasterNode(TOVTreeNode* node, int masterIndex);
  bool IsNodeHasChildren(TOVTreeNode* node);
  bool CheckChildCheckField(TOVTreeNode* node, int childCount);
  // The node's expand button and HasChildren from the has-children test.
  void SetHasChildrenFromTest(TOVTreeNode* node);
  // Whether the current record of the level's data set goes under the node
  // (nullptr or the root node: the top of the tree).
  bool RecordBelongs(TOVTreeNode* node, TOVPickerLevel* level, TDataSet& dataSet);
  void LoadFirstLevel();
  // A failure (a refused level, or an error while reading) drops the
  // children read so far and leaves the node unloaded; it goes on to the caller.
  void LoadChildrenNode(TOVTreeNode* node);
  void BuildNode(TOVTreeNode* node, TOVPickerLevel* level, bool& refused, bool last);
  void BuildTreeView();
  void CreateNodesFromDataset(TOVPickerLevel* level);
  void CreateRecursiveNodesFromDataset(TOVPickerLevel* level);
  void FillListFromDataset(std::vector<std::unique_ptr<TOVNodeInfo>>& list, TOVPickerLevel* level);
  // Parent nodes of the current record; a nullptr entry stands for the top.
  void GetParentsNode(std::vector<TOVTreeNode*>& list, TDataSet& dataSet, TOVPickerLevel* level);
  void GetParentsNodeFromNodeInfo(std::vector<TOVTreeNode*>& list, const TOVNodeInfo& info, TOVPickerLevel* level);
  void ClearTreeBuffers();
  void ClearNode(TOVTreeNode* node);
  void RefreshNodeProperties();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  class TPickerTreeView;
  class TLoadScope;
  void RouteTreeEvents();
  void TreeExpanding(TOVTreeNode* node, bool& allow);
  // A going node is forgotten; its record is the caller's to free once the node is gone.
  std::unique_ptr<TOVNodeInfo> ForgetNode(TOVTreeNode* node);
  // An activation, structure or refresh asked for while a node loads: run
  // once the outermost load has ended.
  void Defer(std::function<void()> action);
  void RunDeferred();
  // Raises while a node loads (node operations answer -2 then).
  void RefuseWhileLoading() const;
  // The level of the token and the ancestors' addresses, the top-most last,
  // as far as the records lead.
  void GetParentPath(std::vector<TOVTokenInfo>& path, const QString& token, const OleVariant& key);
  // A record for the level's current record, its key and caption from dataSet.
  std::unique_ptr<TOVNodeInfo> NodeInfoFromRecord(TDataSet& dataSet, TOVPickerLevel* level);
  // The parents of the record: from info for a recursive level, else from dataSet.
  void ParentsOfRecord(std::vector<TOVTreeNode*>& parents, TDataSet& dataSet, TOVPickerLevel* level,
                       const TOVNodeInfo& info);
  TOVTreeNode* Focused() const { return TOVTreeNodes::GetNode(m_tree->Selection()); }
  TOVNodeInfo* SelectedInfo(int index) const { return NodeInfo(m_tree->GetSelectedNode(index)); }
  // Drops the node's children and marks it unloaded.
  void UnloadNode(TOVTreeNode* node);
  // Adds, from the last record to the first, a node under parent for each
  // record of the level that belongs.
  void AddNodesOfLevel(TOVTreeNode* parent, TOVPickerLevel* level, const std::function<bool(TDataSet&)>& belongs);
  // The first node from `from` on (inside within's subtree when given) of
  // the level at masterIndex whose masterField value is value.
  TOVTreeNode* FindMasterNode(TOVTreeNode* from, TOVTreeNode* within, int masterIndex, const QString& masterField,
                              const OleVariant& value);
  // Every node, in depth-first order, of the level's parent level.
  void NodesOfParentLevel(std::vector<TOVTreeNode*>& list, const TOVPickerLevel* level);
  void Notify(const TNotifyEvent& event) {
    if (event) event(this);
  }
  // Empties the tree without telling the applet, once, before the tree goes.
  void ReleaseNodes();

  TOVTreeView* m_tree;
  TOVTreeViewPickerStructure* m_structure = nullptr;
  TOVLoadChildrenHandler* m_loadChildrenHandler = nullptr;
  TOVTreeNode* m_rootNode = nullptr;
  std::unique_ptr<TOVPickerLevel> m_rootLevel;
  TOVLoadOrder m_loadOrder = ovloDescending;
  bool m_loadOnDemand = false;
  int m_loadDepth = 0;
  std::vector<std::function<void()>> m_deferred;
  TOVTreeViewPickerStructure* m_pendingStructure = nullptr;
  TPopupMenu* m_popupMenu = nullptr;
  TCursor m_dragCursor = crDrag;
  bool m_nodesReleased = false;
};
