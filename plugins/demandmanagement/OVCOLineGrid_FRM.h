#pragma once
// The Customer Order Lines grid of the Demand Plan: the lines one row each,
// filtered by the Demand Plan's criteria (codes, statuses, committed and
// requested dates, committed-date lateness) or shown under a drill-down
// master; it publishes the current line's keys to its details.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

class TOVDBLookupDialog;
class TOVEnumLookupDataSet;
class TOVTableSorter;
class TOVUDFAdder;
class TPanel;
class TPopupMenu;
class TSpeedButton;

inline const QString CustomerOrdersVerbGUID = QStringLiteral("{AC9F67D4-D593-11D2-BCFA-00805F53AE3F}");

class TOVCOLineGridForm : public TOVDemandPlanGridForm {
  OV_CLASS(TOVCOLineGridForm, TOVDemandPlanGridForm)
 public:
  explicit TOVCOLineGridForm(const TOVContainedFormArgs& args);
  void AfterConstruction() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void LoadClassContext() override;
  void OpenGridTables() override;
  void CloseGridTables() override;
  void TransactionReadOnlyChanged() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void ShowBucketedDemandForWarehouseItem(IOVMasterData* master) override;
  void ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) override;
  void ShowDemandByDemandTransactionId(IOVMasterData* master) override;

  void ApplyReadOnly(bool readOnly);
  void ResetFilterValues();
  void BuildFilter();
  bool AllStatusesSelected() const;
  void PublishMasterData();

  TPanel *COLineBackPnl = nullptr, *COLineHeaderPnl = nullptr;
  TOVDBNavigator* COLineDBNvgtr = nullptr;
  TSpeedButton* DuplicateSpeedButton = nullptr;
  TOVReportDBGrid* COLineDBGrd = nullptr;
  TOVTable *COLineTbl_ = nullptr, *MasterTbl_ = nullptr, *BuyerPlannerTbl_ = nullptr;
  TDataSource *COLineDtSrc = nullptr, *MasterDtSrc = nullptr, *BuyerPlannerDtSrc = nullptr;
  TOVTableSorter* CustomerOrderLineTblSrtr = nullptr;
  TOVUDFAdder* COLineUDFAdr = nullptr;
  TOVEnumLookupDataSet *COLineTbl_Status_LookupDataSet = nullptr, *COLineTbl_ConsumptionType_LookupDataSet = nullptr;
  TOVTable *LkpSiteTbl_ = nullptr, *LkpMasterSiteTbl_ = nullptr, *LkpDetailWarehouseTbl_ = nullptr,
           *LkpDetailWarehouseSKUItemTbl_ = nullptr, *LkpCustomerTbl_ = nullptr, *LkpCustomerOrderTbl_ = nullptr;
  TDataSource *LkpMasterSiteDtSrc = nullptr, *LkpDetailWarehouseDtSrc = nullptr;
  TOVDBLookupDialog *SiteDBLkpDlg = nullptr, *WarehouseDBLkpDlg = nullptr, *WarehouseSKUItemDBLkpDlg = nullptr,
                    *CustomerDBLkpDlg = nullptr, *CustomerOrderDBLkpDlg = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;
  TIniOut* IniOut = nullptr;

  bool IsKTVSchema = false;
  bool CustomerOrdersVerbAvailable = false;
  bool Notifying = false;
  // The filter values.
  TOVDemandFilterValues Filter;
  QString ShipToCustomerCode, CustomerOrderCode;
  OleVariant StatusSelection;  // array of Boolean, entry i for status i + 1; Null for none
  bool RequestedDateFromChecked = false, RequestedDateToChecked = false;
  OleVariant RequestedDateFrom, RequestedDateTo;
};
