#pragma once
// The tree picker: a panel around a tree view that shows the levels of a
// structure, one record (TOVNodeInfo) per node, built level by level on
// demand or as a whole tree when it opens; and the base of the loaders that
// can take over the reading of one level's records.

#include <functional>
#include <memory>
#include <vector>

#include "controls/OVTreeView_CMP.h"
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
  void SetActive(bool active) override;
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

  TNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TNotifyEvent BeforeNodeLoad, AfterNodeLoad;
  TOVTVPFilterDatasetEvent OnFilterDataset;
  TOVTVPHasChildrenEvent OnGetHasChildren;
  // After the node's children were loaded on demand.
  TTVExpandingEvent OnExpanding;

  // ---- Node building
  // A node for the current record of the level's data set, first under parent.
  TOVTreeNode* CreateNewNode(TOVTreeNode* parent, TOVPickerLevel* level);
  TOVTreeNode* CreateRootNode(const QString& caption);
  // A new first child carrying the record (the node owns it).
  TOVTreeNode* CreateNewNodeFromNodeInfo(TOVTreeNode* parent, std::unique_ptr<TOVNodeInfo> info);
  OleVariant GetMasterKeys(TOVTreeNode* node, TOVPickerLevel* level);
  OleVariant GetMasterKeysFromDataset(TOVPickerLevel* level);
  OleVariant GetDetailKeys(TOVPickerLevel* level, TDataSet* dataSet) { return level->GetDetailKeys(*dataSet); }
  // The node itself or its nearest ancestor of the level at masterIndex.
  TOVTreeNode* GetMasterNode(TOVTreeNode* node, int masterIndex);
  bool IsNodeHasChildren(TOVTreeNode* node);
  bool CheckChildCheckField(TOVTreeNode* node, int childCount);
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
  void TreeExpanding(TOVTreeNode* node, bool& allow);
  void NodeDeleted(TOVTreeNode* node);
  void SetHasChildrenFromTest(TOVTreeNode* node);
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

  TOVTreeView* m_tree;
  TOVTreeViewPickerStructure* m_structure = nullptr;
  TOVLoadChildrenHandler* m_loadChildrenHandler = nullptr;
  TOVTreeNode* m_rootNode = nullptr;
  std::unique_ptr<TOVPickerLevel> m_rootLevel;
  TOVLoadOrder m_loadOrder = ovloDescending;
  bool m_loadOnDemand = false;
};
