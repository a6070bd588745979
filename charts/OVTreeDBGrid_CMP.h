#pragma once
// TOVTreeDBGrid, the report grid that prints a tree above its rows.

#include "charts/OVReportDBGrid_CMP.h"

class TTree;

class OVORVANE20_EXPORT TOVTreeDBGrid : public TOVReportDBGrid {
  OV_CLASS(TOVTreeDBGrid, TOVReportDBGrid)
 public:
  using TOVReportDBGrid::TOVReportDBGrid;

  TTree* Tree() const { return m_tree; }
  void SetTree(TTree* tree);

  void Print() override;
  void PrintPreview() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void PrepareTreeReport();

  TTree* m_tree = nullptr;
};
