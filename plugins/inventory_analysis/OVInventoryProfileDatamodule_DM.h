#pragma once
// The Inventory Profile by Item applet's data module: "Available Inventory
// Metrics" per requested object, one request at a time and the others
// stacked (served last in, first out); the result rows copied into an item
// table and a dated table (bucketed by day, week, month or year) with the
// supply and demand totals, the cumulative ATP, the money values and the
// displayed quantity; the result thrown away by a rollback.

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "plugins/inventory_analysis/OVQueuedServiceDatamodule_DM.h"

class TOVDBService;
class TOVMemoryDataset;
class TOVMemoryDatasetBucketer;
class TOVRAMTable;
struct IOVQuorvinDocumentForm;

// A request waiting for the running one.
class TOVInventoryProfileServiceInfo : public TObject {
  OV_CLASS(TOVInventoryProfileServiceInfo, TObject)
 public:
  TOVInventoryProfileServiceInfo(int32_t objectId, uint8_t constraintType, TDateTime start, TDateTime end)
      : ObjectId(objectId), ConstraintType(constraintType), Start(start), End(end) {}
  int32_t ObjectId;
  uint8_t ConstraintType;
  TDateTime Start, End;
};

class TOVInventoryProfileDatamodule : public TOVQueuedServiceDatamodule {
  OV_CLASS(TOVInventoryProfileDatamodule, TOVQueuedServiceDatamodule)
 public:
  using TOVQueuedServiceDatamodule::TOVQueuedServiceDatamodule;
  ~TOVInventoryProfileDatamodule() override;

  static constexpr int32_t SInfinite = 13529, SLoadingInventory = 13585;

  TOVDBService* InventoryService = nullptr;
  TOVTransaction* OVServiceTransaction = nullptr;
  TOVTable* AvailInventoryTable = nullptr;
  TOVTable* WarehouseItemInventoryTable = nullptr;
  TOVTable* InventoryDataTable = nullptr;
  TOVTable* OVWarehouseItemTable = nullptr;
  TOVTable* WarehouseItemFamilyTable = nullptr;
  TOVTable* WarehouseSKUItemTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TDataSource* AvailInventoryDatasource = nullptr;
  TDataSource* WarehouseItemInventoryDatasource = nullptr;
  TDataSource* InventoryDataDatasource = nullptr;
  TOVRAMTable* ItemRAMTable = nullptr;
  TOVMemoryDataset* ItemDataset = nullptr;
  TDataSource* ItemDataSource = nullptr;
  TOVRAMTable* DataRAMTable = nullptr;
  TOVMemoryDatasetBucketer* DataDataset = nullptr;

  // Set by the applet.
  bool IncludeWip = false, IncludeInTransit = false;
  bool ShowValues = false;
  int32_t RoundingDecimals = 0;
  ComPtr<IOVQuorvinDocumentForm> Document;

  int32_t SelectedItemId() const { return m_selectedItemId; }

  // Start: the horizon start; End: its end rounded up to whole days.
  // ConstraintType 0 fully constrained, 1 fully unconstrained, 2 partly.
  // A request that cannot start is traced.
  void GetAvailableInventory(int32_t objectId, uint8_t constraintType, TDateTime start, TDateTime end);
  void LoadResult(int32_t resultId) override;

  void ClearItems();
  void RemoveItem(int32_t id);
  // Leaves ItemDataset on its first row.
  bool HasItem(int32_t id);
  // Requests again, in their order, the item rows that are warehouse items.
  void ReloadItems(uint8_t constraintType, TDateTime start, TDateTime end);
  // Shows only that warehouse item's dated rows; COVAPIInvalidRecordID for all.
  void SelectItem(int32_t id);

  // Whether objectId belongs to the item already shown (or nothing is shown).
  bool IsSameItem(int32_t objectId);
  // The item (family or SKU item) of a warehouse item; COVAPIInvalidRecordID.
  int32_t GetItemID(int32_t warehouseItemId);
  int32_t GetItemFamilyID(int32_t warehouseItemId);
  int32_t GetSKUId(int32_t warehouseItemId);
  // Empty on any error.
  QString GetItemCode(int32_t id, bool unique);
  QString GetCurrentUOM();
  double GetCurrentStandardCost();

  // The dated rows grouped by day, week, month or year.
  void SetGroupMode(TOVGroupMode mode);
  void SetShowValues(bool flag);
  // The displayed quantity of the DataDataset row being edited or inserted.
  void CalculateQuantity();
  void RecalculateQuantities();
  void SavePosition();
  void RestorePosition();

  // ---- handlers
  void DataDatasetCalcFields(TDataSet* dataSet);
  void DataDatasetstartDateGetText(TField* sender, QString& text, bool displayText);
  void FloatFieldGetText(TField* sender, QString& text, bool displayText);
  void ValueFieldGetText(TField* sender, QString& text, bool displayText);
  void DataDatasetdemandCoverageGetText(TField* sender, QString& text, bool displayText);

 protected:
  void Construct() override;
  TOVDBService* Service() const override { return InventoryService; }
  TOVTransaction* ServiceTransaction() const override { return OVServiceTransaction; }
  void PrepareRequest(const TObject& request) override;
  void CloseResult() override;

 private:
  class TTraceScope;
  void CopyWarehouseItem(int32_t& loaded, int32_t& count, int32_t& base);
  // The id that the table of a class id gives for the warehouse item.
  int32_t LookUp(TOVTable* table, int32_t id, const char* field, const char* method);
  // The buckets made again from the rows.
  void Rebucket();
  QString LoadingText(const QString& code);

  int32_t m_selectedItemId = COVAPIInvalidRecordID;
  int m_savedPosition = 0;
  // The dated rows without bucketing, for writes over every source row.
  TOVMemoryDataset* m_rows = nullptr;
};
