#pragma once
// The Inventory Value applet's data module: "Inventory Value Metrics" per
// requested object (site, site group, warehouse, item, family, warehouse
// item, buyer/planner, planning group), its dated values copied into an item
// table and a daily table with every day between two values filled, the
// totals of the parts shown, and one total row per day over all objects;
// both dated tables bucketed by day, week, month or year (by the chart views
// that draw them).

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "plugins/inventory_analysis/OVQueuedServiceDatamodule_DM.h"

class TOVMemoryDatasetBucketer;
class TOVRAMTable;

// A request waiting for the running one.
class TOVInventoryValueServiceInfo : public TObject {
  OV_CLASS(TOVInventoryValueServiceInfo, TObject)
 public:
  TOVInventoryValueServiceInfo(int32_t objectId, TDateTime start, TDateTime end)
      : ObjectId(objectId), Start(start), End(end) {}
  int32_t ObjectId;
  TDateTime Start, End;
};

class TOVInventoryValueDatamodule : public TOVQueuedServiceDatamodule {
  OV_CLASS(TOVInventoryValueDatamodule, TOVQueuedServiceDatamodule)
 public:
  using TOVQueuedServiceDatamodule::TOVQueuedServiceDatamodule;

  static constexpr int32_t SLoadingInventory = 13585, SNotApplicable = 13597;

  TOVDBService* InventoryValueService = nullptr;
  TOVTransaction* OVServiceTransaction = nullptr;
  TOVTable* OVInventoryValueTable = nullptr;
  TOVTable* OVInventoryValueDataTable = nullptr;
  TDataSource* OVInventoryValueDatasource = nullptr;
  TDataSource* OVInventoryValueDataDatasource = nullptr;
  TOVRAMTable* ItemRAMTable = nullptr;
  TOVMemoryDataset* ItemDataset = nullptr;
  TDataSource* ItemDataSource = nullptr;
  TOVRAMTable* DataRAMTable = nullptr;
  TOVMemoryDatasetBucketer* DataDataset = nullptr;
  TOVRAMTable* StackViewRAMTable = nullptr;
  TOVMemoryDatasetBucketer* CumulDataset = nullptr;

  // The parts a total is made of; set by the applet.
  bool ShowInventoryAvailable = true, ShowWIP = true, ShowInTransit = true;

  int32_t SelectedItemId() const { return m_selectedItemId; }

  // Start: the first day; End: the day after the last one, in whole days.
  // A request that cannot start raises to the caller.
  void GetInventoryValue(int32_t objectId, TDateTime start, TDateTime end);
  void LoadResult(int32_t resultId) override;

  void ClearItems();
  void RemoveItem(int32_t id);
  bool HasItem(int32_t id);
  // Only that object's daily rows in DataDataset; COVAPIInvalidRecordID for all.
  void SelectItem(int32_t id);
  // The totals of the daily rows and the rows of CumulDataset made again.
  void RecalculateTotals();

  // ---- handlers
  void DateGetText(TField* sender, QString& text, bool displayText);
  void CumulDatasetNotApplicableGetText(TField* sender, QString& text, bool displayText);

 protected:
  void Construct() override;
  TOVDBService* Service() const override { return InventoryValueService; }
  TOVTransaction* ServiceTransaction() const override { return OVServiceTransaction; }
  void PrepareRequest(const TObject& request) override;
  void CloseResult() override;
  void AllRequestsServed() override { RecalculateTotals(); }

 private:
  void BuildCumulativeRows();
  // Makes the buckets again from the rows.
  static void Rebucket(TOVMemoryDatasetBucketer& dataSet);
  double TotalOf(TDataSet& row, const char* available, const char* wip, const char* inTransit) const;

  int32_t m_currentObject = COVAPIInvalidRecordID;
  TDateTime m_endDay = 0;
  int32_t m_selectedItemId = COVAPIInvalidRecordID;
  // Plain views of the two dated tables, for writes over every source row.
  TOVMemoryDataset* m_rows = nullptr;
  TOVMemoryDataset* m_cumulRows = nullptr;
};
