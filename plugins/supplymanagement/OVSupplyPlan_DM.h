#pragma once
// The Supply Plan applet's data module: the six supply-order tables behind
// its grids (purchase, manufacturing, distribution, warehouse, by-product
// and substitution orders), the lookup tables of its filters and in-grid
// pickers, the two status lookups, and the checks that run when an order
// is created, edited, posted or deleted in the grids (Released orders of
// the actual plan, item-family manufacturing orders).
//
// The applet makes one module in its constructor, owned by itself, and
// implements TOVSupplyPlanOwner; a step that needs the applet is skipped
// when the owner does not implement it (the before-delete check requires it).

#include <QtCore/QString>
#include <array>

#include "data/OVDataSet_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVLookupDataSet_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"

// The grid pages of the applet, each showing one order table.
enum class TOVSupplyOrderPage { Other, Purchase, Manufacturing, Distribution, Warehouse, ByProducts, Substitution };

// What the module asks of the Supply Plan applet that owns it.
class TOVSupplyPlanOwner {
 public:
  // The page of the applet's page control that is active.
  virtual TOVSupplyOrderPage ActiveOrderPage() = 0;
  // Repaints the six order grids.
  virtual void RepaintOrderGrids() = 0;
  // The decimals of the two lateness edits.
  virtual void SetLatenessDecimals(int decimals) = 0;
  // The creation flags the applet was created with.
  virtual QString CreationFlags() = 0;
  // Whether the applet's document is the actual plan.
  virtual bool IsActualPlan() = 0;

 protected:
  ~TOVSupplyPlanOwner() = default;
};

class TOVSupplyPlanDM : public TOVDataModule {
  OV_CLASS(TOVSupplyPlanDM, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // The creation flag under which a document restores a virtual
  // master-detail pair: the order table is not opened at creation.
  static inline const QString kRestoringPairFlags = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");

  // ---- Order tables (the first four editable, AutoCommit, with
  // user-defined fields).
  TOVTable* PurchaseOrderTbl_ = nullptr;
  TOVTable* ManufacturingOrderTbl_ = nullptr;
  TOVTable* DistributionOrderTbl_ = nullptr;
  TOVTable* SubstitutionOrderTbl_ = nullptr;
  TOVTable* WarehouseSupplyOrderTbl_ = nullptr;
  // isByProduct equal True.
  TOVTable* ByProductTransactionsTbl_ = nullptr;
  // Master of the order tables in drill-down contexts; the applet sets its class.
  TOVTable* MasterTbl_ = nullptr;
  TDataSource* MasterDtSrc = nullptr;

  // The status lookups (text through StatusLkpGetText); the by-product one
  // shows the status of the producing manufacturing order.
  TStringField* PurchaseOrderTbl_StatusLkp = nullptr;
  TStringField* ManufacturingOrderTbl_StatusLkp = nullptr;
  TStringField* DistributionOrderTbl_StatusLkp = nullptr;
  TStringField* SubstitutionOrderTbl_StatusLkp = nullptr;
  TStringField* ByProductTransactionsTbl_MOStatusLkp = nullptr;
  // The distribution order's transfer time, in seconds, shown as a duration.
  TField* DistributionOrderTbl_transferDelay = nullptr;

  // ---- Filter pickers
  TOVTable* LkpSiteTbl_ = nullptr;
  TOVTable* LkpItemTbl_ = nullptr;
  TOVTable* LkpProjectTbl_ = nullptr;
  TOVTable* LkpSupplyOrderTbl_ = nullptr;
  TOVTable* LkpWarehouseFilterTbl_ = nullptr;
  TOVTable* LkpBuyerPlannerTbl_ = nullptr;
  TOVTable* MasterBuyerPlannerTable = nullptr;
  TDataSource* MasterBuyerPlannerDataSource = nullptr;
  TOVTable* LkpPWIGTable = nullptr;
  TOVTable* LkpSupplierTbl_ = nullptr;

  // ---- In-grid pickers
  // type not equal 2.
  TOVTable* LkpBuyFromSupplierTbl_ = nullptr;
  // type not equal 1.
  TOVTable* LkpShipFromSupplierTbl_ = nullptr;
  TOVTable* LkpMasterSiteTbl_ = nullptr;
  TDataSource* LkpMasterSiteDtSrc = nullptr;
  // The warehouses of LkpMasterSiteTbl_'s site.
  TOVTable* LkpDetailWarehouseTbl_ = nullptr;
  TDataSource* LkpDetailWarehouseDtSrc = nullptr;
  // The warehouse items of LkpDetailWarehouseTbl_'s warehouse, with the
  // calculated flags CalcIsInFromWarehouse and CalcIsInFromSite.
  TOVTable* LkpDetailWarehouseItemTbl_ = nullptr;
  TOVTable* LkpDetailWarehouseSKUItemTbl_ = nullptr;
  TOVTable* LkpMasterItemTbl_ = nullptr;
  TDataSource* LkpMasterItemDtSrc = nullptr;
  // The sites (one each) and warehouses that stock LkpMasterItemTbl_'s item.
  TOVTable* LkpDistOriginSiteTbl_ = nullptr;
  TOVTable* LkpDistOriginWarehouseTbl_ = nullptr;
  TOVTable* LkpMasterWarehouseItemTbl_ = nullptr;
  TDataSource* LkpMasterWarehouseItemDtSrc = nullptr;
  TOVTable* LkpManufacturingProcessTbl_ = nullptr;
  TOVTable* LkpSubstitutionProcessTbl_ = nullptr;

  // ---- Work tables of the item and warehouse queries
  TOVTable* WarehouseItemLinksTbl_ = nullptr;
  TOVTable* LkpItemTable_ = nullptr;
  TDataSource* LkpItemDtSrc = nullptr;
  TOVTable* LkpDtlWarehouseItemTable_ = nullptr;

  // ---- The eligible destinations of a distribution order (Code,
  // Description, Site, Warehouse, ID, Project), sorted on Code.
  TOVRAMTable* LkpWarehouseItemRAMTable_ = nullptr;
  TOVMemoryDataset* LkpWarehouseItemRAMDataSet_ = nullptr;

  // ---- Status and class texts
  // 1 "Planned", 2 "Firm Planned", 3 "Confirmed" (the applet puts the
  // enumeration's texts in).
  TOVLookupDataSet* ActualPlan_SupplyOrderStatusLookupDtSt = nullptr;
  // Every status of the enumeration whose base id the applet sets (150).
  TOVEnumWithIDLookupDataSet* Scenario_SupplyOrderStatusLookupDtSt = nullptr;
  // Key k: string resource 700 + k (k the class id in cls).
  TOVRscStringDataSet* ClassTypeRscStrDtSt = nullptr;

  // ---- Operations of the applet
  // Closes the six order tables.
  void CloseOrderTables();
  // Opens the order table of the active grid page; another page opens nothing.
  void OpenActiveOrderTable();
  // As OpenActiveOrderTable, except under kRestoringPairFlags; a failure
  // gets " Can't open all data sets!" appended to its message and is raised again.
  void OpenOrderTableAtCreation();
  // Empties the six order tables' filters (the by-product condition put
  // back), reopening the tables that were open.
  void ResetOrderFilters();
  // The enumeration's text of the status; empty when it has none.
  QString GetStatusText(int32_t status);
  // The item of the warehouse item; COVAPIInvalidRecordID for none and on
  // failure (traced).
  int32_t GetItemOfWarehouseItem(int32_t warehouseItemID);
  // The warehouse item of the item in the warehouse; COVAPIInvalidRecordID
  // for none and on failure (traced).
  int32_t FindWarehouseItem(int32_t itemID, int32_t warehouseID);
  bool ItemIsStockedInWarehouse(int32_t itemID, int32_t warehouseID);
  bool ItemIsStockedInSite(int32_t itemID, int32_t siteID);
  // Decimals of float and duration texts; the lateness edits get 0 to 255.
  void SetDecimals(int32_t decimals);
  int32_t Decimals() const { return m_decimals; }
  void SetDurationUnit(TOVDurUnit unit);
  TOVDurUnit DurationUnit() const { return m_durationUnit; }
  // When set, the calculated flags of LkpDetailWarehouseItemTbl_ compare
  // each warehouse item with the origin of the current distribution order.
  bool CheckDistributionOrigin() const { return m_checkDistributionOrigin; }
  void SetCheckDistributionOrigin(bool value) { m_checkDistributionOrigin = value; }
  // Fills the eligible-destination list from LkpDetailWarehouseItemTbl_.
  void FillWarehouseItemList();
  // The silent abort, for BeforeInsert and BeforeDelete where orders may
  // not be created or deleted.
  void AbortEvent(TDataSet* dataSet);
  // OnSetText of a lookup field: the key of the text in its lookup dataset
  // into the field's key field; an unknown text changes nothing.
  void LookupFieldSetText(TField* sender, const QString& text);

  // ---- Handlers of the module's components
  void OVTableBeforePost(TDataSet* dataSet);
  void OVTableAfterPost(TDataSet* dataSet);
  void Tbl_PostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);
  void Tbl_BeforeDelete(TDataSet* dataSet);
  // The defaults of a new purchase, manufacturing or distribution order.
  void SupplyOrderTbl_NewRecord(TDataSet* dataSet);
  void ManufacturingOrderTbl_StatusLkpChange(TField* sender);
  void StatusLkpGetText(TField* sender, QString& text, bool displayText);
  void ManufacturingOrderTbl_idGetText(TField* sender, QString& text, bool displayText);
  void TransferTimeGetText(TField* sender, QString& text, bool displayText);
  void TransferTimeSetText(TField* sender, const QString& text);
  void ByProductQuantityGetText(TField* sender, QString& text, bool displayText);
  void LkpDetailWarehouseItemTbl_CalcFields(TDataSet* dataSet);

 protected:
  void Construct() override;
  void DestroyModule() override;

 private:
  enum TEditableOrder { kPurchase, kManufacturing, kDistribution, kSubstitution, kEditableOrders };
  // The applet, when the owner is one.
  TOVSupplyPlanOwner* Applet();
  bool IsActualPlan();
  // Whether the user may see the status of the table's class (access not 3).
  bool StatusAccessible(TOVTable& table);
  // Purchase, manufacturing, distribution and substitution orders.
  std::array<TOVTable*, kEditableOrders> EditableOrderTables() const;
  TOVTable* OrderTableOf(TOVSupplyOrderPage page) const;
  void FieldValidate(TEditableOrder order, TField* sender);
  // BeforeEdit and AfterInsert of the editable order tables.
  void StoreStatusBeforeEdit(TEditableOrder order);
  // Whether the item has a warehouse item whose placeField is placeID.
  bool ItemIsStockedAt(int32_t itemID, const QString& placeField, int32_t placeID);
  // The plug-in's message of the id, through the internationalisation service.
  QString Message(int32_t id);
  void TraceFailure(const QString& operation, const std::exception& error);

  bool m_changingStatus = false;
  std::array<uint8_t, kEditableOrders> m_statusBeforeEdit{};
  int32_t m_decimals = 0;
  TOVDurUnit m_durationUnit = ovduAuto;
  bool m_checkDistributionOrigin = false;
};
