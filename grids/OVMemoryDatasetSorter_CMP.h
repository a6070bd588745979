#pragma once
// The title-click sort handler of grids over memory datasets: the grid's
// sort levels become the dataset's SortedField ("Site.A;Resource.D"), and
// the dataset's SortedField is read back into the levels when the grid
// becomes active, so the title marks show the dataset's order.

#include "grids/OVDBGrid_CMP.h"

class OVORVANE20_EXPORT TOVMemoryDatasetSorter : public TOVSortHandler {
  OV_CLASS(TOVMemoryDatasetSorter, TOVSortHandler)
 public:
  using TOVSortHandler::TOVSortHandler;

 protected:
  void InternalUpdateCurrentSort() override;
  void InternalSort(bool& done) override;
  // Raises EIncompatibleDataSet unless the grid's dataset is a TOVMemoryDataset.
  void ValidateDataSetClass() override;
};
