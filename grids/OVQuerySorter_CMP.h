#pragma once
// The sort handler of query datasets: it serves TQuery, whose order its SQL
// text decides, so it sorts nothing and reads no order back.

#include "grids/OVDBGrid_CMP.h"

class OVORVANE20_EXPORT TOVQuerySorter : public TOVSortHandler {
  OV_CLASS(TOVQuerySorter, TOVSortHandler)
 public:
  using TOVSortHandler::TOVSortHandler;

 protected:
  void InternalUpdateCurrentSort() override {}
  void InternalSort(bool&) override {}
  // Raises EIncompatibleDataSet unless the grid's dataset is a TQuery.
  void ValidateDataSetClass() override { CheckDataSetClass(QStringLiteral("TQuery")); }
};
