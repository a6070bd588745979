/*
 * Both print calls first hand the current tree and the tree image type to the report generator,
 * while a free notification clears the pointer when the tree, which is not owned here, goes away.
 */
#include "charts/OVTreeDBGrid_CMP.h"

#include "charts/OVReportGenerator_CMP.h"
#include "platform/tree/Tree.h"

void TOVTreeDBGrid::SetTree(TTree* tree) {
  if (tree == m_tree) return;
  if (m_tree) m_tree->RemoveFreeNotification(this);
  m_tree = tree;
  if (tree) tree->FreeNotification(this);
}

void TOVTreeDBGrid::Notification(TComponent* component, TOperation operation) {
  TOVReportDBGrid::Notification(component, operation);
  if (operation == opRemove && component == m_tree) m_tree = nullptr;
}

void TOVTreeDBGrid::PrepareTreeReport() {
  SetReportGroupField();
  ReportGenerator()->ImageType = ovrgiTree;
  ReportGenerator()->SetTree(m_tree);
}

void TOVTreeDBGrid::Print() {
  PrepareTreeReport();
  ReportGenerator()->Print();
}

void TOVTreeDBGrid::PrintPreview() {
  PrepareTreeReport();
  ReportGenerator()->PrintPreview();
}
