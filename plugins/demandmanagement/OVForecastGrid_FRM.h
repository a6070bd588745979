#pragma once
// The Forecasts grid of the Demand Plan: forecasts one row each, filtered by
// the Demand Plan's criteria or shown under a drill-down master, added (item
// chosen only for a new row), duplicated, edited and deleted.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

class TOVDBLookupDialog;
class TOVTableSorter;
class TOVUDFAdder;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TIntegerField;

class TOVForecastGridForm : public TOVDemandPlanGridForm {
  OV_CLASS(TOVForecastGridForm, TOVDemandPlanGridForm)
 public:
  explicit TOVForecastGridForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void OpenGridTables() override;
  void CloseGridTables() override;
  void TransactionReadOnlyChanged() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void ShowBucketedDemandForWarehouseItem(IOVMasterData* master) override;
  void ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) override;
  void ShowDemandByDemandTransactionId(IOVMasterData* master) override;

  void SetGridReadOnly(bool readOnly);
  void BuildFilter();
  // The current row's keys to the details; nothing while a notification runs.
  void PublishRowContext();

  // Editing.
  void ForecastDtSrcStateChange();
  void ForecastTbl_BeforeInsert(TDataSet* dataSet);
  void ForecastTbl_NewRecord(TDataSet* dataSet);
  void ForecastTbl_CalcFields(TDataSet* dataSet);
  void DuplicateSpeedButtonClick();
  void ForecastDBGrdEditButtonClick();
  // The cell choices of a row: another site clears warehouse and item, a
  // warehouse brings its site, an item its warehouse and site.
  void ChooseSite(int32_t site, const QString& code);
  void ChooseWarehouse(int32_t warehouse, const QString& code, int32_t site, const QString& siteCode);
  void ChooseItem(TOVTable* items);
  void ChooseDueDate(TDateTime due);

  TPanel *ForecastBackPnl = nullptr, *ForecastHeaderPnl = nullptr;
  TOVDBNavigator* ForecastDBNvgtr = nullptr;
  TSpeedButton* DuplicateSpeedButton = nullptr;
  TOVReportDBGrid* ForecastDBGrd = nullptr;
  TOVTable *ForecastTbl_ = nullptr, *MasterTbl_ = nullptr, *BuyerPlannerTbl_ = nullptr;
  TDataSource *ForecastDtSrc = nullptr, *MasterDtSrc = nullptr, *BuyerPlannerDtSrc = nullptr;
  TOVTableSorter* ForecastTblSrtr = nullptr;
  TOVUDFAdder* ForecastUDFAdr = nullptr;
  TOVTable *LkpSiteTbl_ = nullptr, *LkpMasterSiteTbl_ = nullptr, *LkpDetailWarehouseTbl_ = nullptr,
           *LkpDetailWarehouseItemTbl_ = nullptr;
  TDataSource *LkpMasterSiteDtSrc = nullptr, *LkpDetailWarehouseDtSrc = nullptr;
  TOVDBLookupDialog *SiteDBLkpDlg = nullptr, *WarehouseDBLkpDlg = nullptr, *WarehouseItemDBLkpDlg = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;
  TIniOut* IniOut = nullptr;

  TOVDemandFilterValues Filter;
  bool InNotification = false;
  bool Duplicating = false;
};
