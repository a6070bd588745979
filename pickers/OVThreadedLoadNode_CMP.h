#pragma once
// The loader that the selectors place beside their tree pickers: it reads a
// level's records under a node on the calling thread, appends their nodes in
// the data set's order, opens the parent as soon as its first child exists
// and leaves the level's data set closed.

#include "pickers/OVTreeViewPicker_CMP.h"

class OVOSORVANE20_EXPORT TOVThreadedLoadNode : public TOVLoadChildrenHandler {
  OV_CLASS(TOVThreadedLoadNode, TOVLoadChildrenHandler)
 public:
  explicit TOVThreadedLoadNode(TComponent* owner = nullptr) : TOVLoadChildrenHandler(owner) {}
  ~TOVThreadedLoadNode() override;

  // The picker it serves builds a node's levels in ascending order, since
  // the loader appends; the former one goes back to descending.
  void Set_TreeViewPicker(TOVTreeViewPicker* picker) override;
  // Expands, and so loads, every node of the picker's tree.
  void FullExpand() override;

 protected:
  void InternalLoadNode(TOVTreeNode* node, TOVPickerLevel* level, bool last) override;

 private:
  // The new node's record; the master keys are those of the load's first node.
  void AppendNode(int32_t key, const QString& text, const OleVariant& detailKeys, int childCount);

  // ---- The load under way
  TOVTreeNode* m_parentNode = nullptr;
  TOVPickerLevel* m_level = nullptr;
  bool m_parentExpanded = false;
  TOVTreeNode* m_lastNode = nullptr;
  bool m_masterKeysKnown = false;
  OleVariant m_masterKeys;
};
