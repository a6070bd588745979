#pragma once
// The Warehouse Orders grid of the Demand Plan: the warehouse demand orders
// read-only, filtered by the Demand Plan's criteria (codes, due dates,
// lateness) or shown under a drill-down master; it publishes the current
// order's keys to its details.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

class TOVTableSorter;
class TOVUDFAdder;
class TPopupMenu;

class TOVWarehouseOrderGridForm : public TOVDemandPlanGridForm {
  OV_CLASS(TOVWarehouseOrderGridForm, TOVDemandPlanGridForm)
 public:
  explicit TOVWarehouseOrderGridForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  void UserPreferencesChange() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void OpenGridTables() override;
  void CloseGridTables() override;
  void ShowBucketedDemandForWarehouseItem(IOVMasterData* master) override;
  void ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) override;
  void ShowDemandByDemandTransactionId(IOVMasterData* master) override;

  void ResetFilterValues();
  void BuildFilter();
  void PublishGridContext();

  TOVReportDBGrid* WarehouseOrdersDBGrd = nullptr;
  TOVTable *WarehouseDemandOrderTbl_ = nullptr, *MasterTbl_ = nullptr, *BuyerPlannerTbl_ = nullptr;
  TDataSource *WarehouseOrdersDtSrc = nullptr, *MasterDtSrc = nullptr, *BuyerPlannerDtSrc = nullptr;
  TOVTableSorter* DemandWarehouseOrderTblSrtr = nullptr;
  TOVUDFAdder* WarehouseOrderUDFAdr = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;
  bool Notifying = false;
  TOVDemandFilterValues Filter;
};
