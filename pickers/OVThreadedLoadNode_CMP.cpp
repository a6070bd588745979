/*
 * Loads the records of one picker level as child nodes of a given node, in a single pass over the
 * level's data set. For each record that belongs under the node, the loop copies what it needs,
 * moves on and then appends the node from the copies. The members describing the load under way
 * are reset at its start and shared with the append step.
 */
#include "pickers/OVThreadedLoadNode_CMP.h"

// Detaching here gives the picker its descending load order back.
TOVThreadedLoadNode::~TOVThreadedLoadNode() { Set_TreeViewPicker(nullptr); }

void TOVThreadedLoadNode::Set_TreeViewPicker(TOVTreeViewPicker* picker) {
  if (picker == TreeViewPicker()) return;
  if (TOVTreeViewPicker* former = TreeViewPicker()) former->SetLoadOrder(ovloDescending);
  if (picker) picker->SetLoadOrder(ovloAscending);
  TOVLoadChildrenHandler::Set_TreeViewPicker(picker);
}

void TOVThreadedLoadNode::FullExpand() {
  if (TOVTreeViewPicker* picker = TreeViewPicker()) picker->Tree().FullExpand();
}

void TOVThreadedLoadNode::InternalLoadNode(TOVTreeNode* node, TOVPickerLevel* level, bool) {
  TOVTreeViewPicker& picker = *TreeViewPicker();
  m_parentNode = node;
  m_level = level;
  m_parentExpanded = false;
  m_lastNode = nullptr;
  m_masterKeysKnown = false;
  TDataSet& dataSet = *level->DataSet();
  dataSet.DisableControls();
  auto finish = [&] {
    dataSet.Close();
    dataSet.EnableControls();
  };
  try {
    dataSet.Open();
    for (dataSet.First(); !dataSet.Eof();) {
      const bool belongs = picker.RecordBelongs(node, level, dataSet);
      int32_t key = 0;
      QString text;
      OleVariant detailKeys;
      int childCount = 0;
      if (belongs) {
        key = dataSet.FieldByName(level->KeyField)->AsInteger();
        text = dataSet.FieldByName(level->DisplayField)->DisplayText();
        detailKeys = level->GetDetailKeys(dataSet);
        childCount = level->GetChildCount(dataSet);
      }
      dataSet.Next();
      if (belongs) AppendNode(key, text, detailKeys, childCount);
      // Runs once per load, as soon as the node has a child; the flag is set before Expand. A load
      // without a parent node has nothing to open.
      if (!m_parentExpanded && node && node->Count() > 0) {
        m_parentExpanded = true;
        node->Expand(false);
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TOVThreadedLoadNode::AppendNode(int32_t key, const QString& text, const OleVariant& detailKeys, int childCount) {
  TOVTreeViewPicker& picker = *TreeViewPicker();
  auto info = std::make_unique<TOVNodeInfo>();
  info->PickerLevel = m_level;
  info->KeyValue = key;
  info->Text = text;
  info->DetailKeys = detailKeys;
  info->ChildCount = childCount;
  TOVNodeInfo* record = info.get();
  m_lastNode = picker.Tree().Items()->AddChildObject(m_parentNode, text, info.release());
  record->Node = m_lastNode;
  // Nodes of one load share their parent, so the ancestors' keys are worked out once and reused.
  if (!m_masterKeysKnown) {
    m_masterKeysKnown = true;
    m_masterKeys = picker.GetAncestorMasterKeys(*record);
  }
  record->MasterKeys = m_masterKeys;
  picker.SetHasChildrenFromTest(m_lastNode);
}

namespace {
const bool threadedLoadNodeRegistered = (RegisterClass(TComponentClass::Of<TOVThreadedLoadNode>()), true);
}  // namespace
