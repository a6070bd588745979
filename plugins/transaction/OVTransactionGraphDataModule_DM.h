#pragma once
// The transaction graph's data module: the shown warehouse item, its supply
// and demand transactions (filtered to the horizon on the date in use, and
// unfiltered for counting the transactions of a day), all its transactions
// for the grid, its allocations, and the in-memory series and points the
// chart view draws.

#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "osframework/OVDatamodule_DM.h"

class TOVTable;

class TOVTransactionGraphDataModule : public TOVDataModule {
  OV_CLASS(TOVTransactionGraphDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* ItemTable = nullptr;
  TOVTable* SupplyTransactionTable = nullptr;
  TOVTable* DemandTransactionTable = nullptr;
  TOVTable* FilteredSupplyTransactionTable = nullptr;
  TOVTable* FilteredDemandTransactionTable = nullptr;
  TOVTable* TransactionTable = nullptr;
  TOVTable* AllocationTable = nullptr;
  TOVRAMTable* SeriesRAMTable = nullptr;
  TOVRAMTable* PointRAMTable = nullptr;
  TOVMemoryDataset* SeriesMEMDataset = nullptr;
  TOVMemoryDataset* PointMEMDataSet = nullptr;

  // The transaction tables of the item, the dated ones within [start, end]
  // on the date each side uses (actualDate when constrained, else dueDate),
  // sorted by it; reopened.
  void ApplyFilters(int32_t itemID, TDateTime start, TDateTime end, bool supplyConstrained, bool demandConstrained);
  // Positions the item table on the item; false when there is none.
  bool LocateItem(int32_t itemID);
  // Allocations whose demand is of the item, reopened.
  void FilterAllocations(int32_t itemID);
  void PointMEMDataSetLatenessGetText(TField* field, QString& text, bool displayText);

 protected:
  void Construct() override;
};
