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

  // ---- editing
  void COLineDtSrcStateChange(TObject* sender);
  void COLineDBGrdRecordChange(TObject* sender);
  void COLineTbl_AfterOpen(TDataSet* dataSet);
  void COLineDBGrdEditButtonClick(TObject* sender);
  void COLineTbl_statusGetText(TField* field, QString& text, bool displayText);
  void COLineTbl_statusSetText(TField* field, const QString& text);
  void DuplicateSpeedButtonClick(TObject* sender);
  void COLineTbl_NewRecord(TDataSet* dataSet);
  void COLineTbl_BeforeInsert(TDataSet* dataSet);
  void COLineTbl_AfterPost(TDataSet* dataSet);
  void COLineTbl_PostError(TDataSet* dataSet, EDatabaseError& error, TDataAction& action);
  // Column editability by the current line's status (KTV schema only).
  void ApplyStatusRules();
  // The texts of the statuses 2, 3 and 5, in that order, as the pick list of field's column.
  void FillStatusPickList(TOVReportDBGrid* grid, TField* field, int32_t status);
  // The text of a line status; empty when it has none.
  QString StatusText(int32_t status);
  // What a chosen record writes into the current line (put into edit first).
  void ChooseSite(int32_t site, const QString& code);
  void ChooseWarehouse(TOVTable* warehouses, bool withSite);
  void ChooseItem(TOVTable* items, bool withWarehouse, bool withSite);
  void ChooseShipToCustomer(TOVTable* customers);
  void ChooseCustomerOrder(TOVTable* orders);
  void ChooseDate(const QString& fieldName, TDateTime value);
  // Opens the Customer Orders applet on the current line, or brings the open one to the front.
  void OpenCustomerOrder();
  void EditLine();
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
