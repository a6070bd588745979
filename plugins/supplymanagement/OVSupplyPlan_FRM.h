#pragma once
// The Supply Plan applet: the supply orders of the document's scenario on six
// pages (purchase, manufacturing, distribution, warehouse, co-/by-product and
// substitution orders), each a grid over a table of the supply plan data
// module, narrowed by the criteria of the filter panel. The criteria in the
// controls and the tables' filters are separate: Apply copies the criteria
// into all six filters at once, Clear resets the controls only.

#include <array>
#include <memory>
#include <set>

#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/DBCtrls.h"
#include "plugins/supplymanagement/OVPlanningShared_O.h"
#include "plugins/supplymanagement/OVSupplyPlan_DM.h"

class TCheckBox;
class TControl;
class TDataSource;
class TGroupBox;
class TIniOut;
class TLabel;
class TOVButtonEdit;
class TOVCheckList;
class TOVColumnChooserDialog;
class TOVDateTimeEdit;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVReportDBGrid;
class TOVShrinkPanel;
class TOVTable;
class TOVTableSorter;
class TOVUDFAdder;
class TOVUnitEdit;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TTabSheet;

using TOVSOStatusSet = std::set<uint8_t>;

// The pages in page-index order.
enum TOVSupplyPlanPage : int {
  spPurchase, spManufacturing, spDistribution, spWarehouse, spByProducts, spSubstitution, spPageCount
};

// The filter criteria as read from the controls; a date or lateness bound
// counts only when its box is checked.
struct TOVSupplyPlanCriteria {
  QString Site, Warehouse, FromSite, FromWarehouse, Item, PlanningItemGroup, Project, Order;
  QString BuyFrom, ShipFrom;
  QString BuyerPlanner;
  int32_t BuyerPlannerID = -1;  // the buyer/planner chosen in its lookup
  TOVSOStatusSet Statuses;
  bool DueFromChecked = false, DueToChecked = false;
  TDateTime DueFrom = 0, DueTo = 0;
  bool PlannedFromChecked = false, PlannedToChecked = false;
  TDateTime PlannedFrom = 0, PlannedTo = 0;
  bool GreaterChecked = false, LowerChecked = false;
  double Greater = 0, Lower = 0;  // days
};

// Every supply order status: planned, firm planned, confirmed, released.
extern const TOVSOStatusSet AllSOStatuses;

// Rebuilds the filter of the order table of that page from the criteria: the
// table is closed, its filter cleared and the conditions added; it stays
// closed. The buyer/planner restriction makes the table a detail of
// buyerPlannerSource through the page's index (the source already on the
// chosen buyer/planner); without it the table's master is cleared.
void SetSupplyPlanFilter(TOVTable& table, TOVSupplyPlanPage page, const TOVSupplyPlanCriteria& criteria,
                         TDataSource* buyerPlannerSource);

// The empty text when every range is ordered; else the warning of every
// range that is not, with message texts read through text(id).
QString SupplyPlanCriteriaErrors(const TOVSupplyPlanCriteria& criteria, const std::function<QString(int)>& text);

class TOVSupplyPlanForm : public TOVDataAppletForm, public TOVSupplyPlanOwner {
  OV_CLASS(TOVSupplyPlanForm, TOVDataAppletForm)
 public:
  // The help topic of F1.
  int32_t HelpContext = 0;

  explicit TOVSupplyPlanForm(const TOVContainedFormArgs& args);
  ~TOVSupplyPlanForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);

  // ---- filters
  TOVSOStatusSet Get_SOStatusFilter() const;
  void Set_SOStatusFilter(const TOVSOStatusSet& statuses);
  TOVSupplyPlanCriteria Criteria() const;
  // Validates the criteria, then builds all six filters and opens the table
  // of the active page; invalid ranges are shown in one warning and nothing
  // is applied.
  void ApplyFilterCriteria();
  void ApplySpdBtnClick();
  void ClearSpdBtnClick();
  // Keeps the ranges ordered after a change of sender, then sets the buttons.
  void FilterControlChange(TObject* sender);
  // The page-dependent enabling of a filter control and its children.
  void Enable(TControl* control, bool enabled);
  // Every page-dependent filter control set for the page.
  void EnableFilterControls(int page);
  void GridsPgCntrlChange();
  int ActivePageIndex() const;
  TOVTable* OrderTable(int page) const;

  // ---- what the data module asks of the applet
  TOVSupplyOrderPage ActiveOrderPage() override;
  void RepaintOrderGrids() override;
  void SetLatenessDecimals(int decimals) override;
  QString CreationFlags() override { return m_creationFlags; }
  bool IsActualPlan() override;

  // The lookup behind a filter edit's button; the chosen key becomes the
  // edit's text (the buyer/planner's record id is kept too).
  void FilterBtnEdtButtonClick(TOVButtonEdit* edit);

  void UserPreferencesChange() override;
  void BeforeFormIsVisible() override;

  // ---- what the applet keeps per user
  // The shrink state, the active page and the lookup dialogs' bounds.
  TIniOut* HasPersistentProperties() override;
  // The six grids' column layouts, under the history key the persistent
  // properties were cleared from.
  void SaveClassContext() override;
  // The column layouts back; both filter buttons disabled.
  void LoadClassContext() override;

  // ---- handlers
  // The sorters of the purchase, manufacturing, distribution and warehouse
  // grids sort inside the applet's busy state.
  void TblSrtrBeforeSort(TObject* sender);
  void TblSrtrAfterSort(TObject* sender);
  // A click on the header panel above an editable grid focuses the grid
  // when it is enabled.
  void PurchaseHeaderPnlClick() { FocusGrid(spPurchase); }
  void ManufacturingHeaderPnlClick() { FocusGrid(spManufacturing); }
  void DistributionHeaderPnlClick() { FocusGrid(spDistribution); }
  void SubstitutionHeaderPnlClick() { FocusGrid(spSubstitution); }
  // Opens the dialog's data set when it is closed.
  void DBLkpDlgBeforeExecute(TOVDBLookupDialog* dialog);

  // ---- context and drill-down
  static void RequiredKeys(TOVRequiredKeysList& list);
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void SetDDCtx_SupplyAllocatedFromDemandTransaction(IOVMasterData* master, int32_t classType, const QString& path);
  void SetDDCtx_BucketedSupplyforItem(IOVMasterData* master, int32_t classType, const QString& path);
  void SetDDCtx_BucketedSupplyforWarehouseItem(IOVMasterData* master, int32_t classType, const QString& path);
  void SetDDCtx_SupplyOrderBySupplyTransactionId(IOVMasterData* master, int32_t classType, const QString& path);
  void SetDDCtx_SupplyOrderById(IOVMasterData* master, int32_t classType, const QString& path);
  void SetDDCtx_ManufacturingOrdersForSourceProcess(IOVMasterData* master, int32_t classType, const QString& path);
  void SetDDCtx_PredOrSuccSupplyOrders(IOVMasterData* master, int32_t classType, const QString& path);
  void Show_SupplyAllocatedFromDemandTransaction(IOVMasterData* master);
  void Show_BucketedSupplyforItem(IOVMasterData* master);
  void Show_BucketedSupplyforWarehouseItem(IOVMasterData* master);
  void Show_SupplyOrderBySupplyTransactionId(IOVMasterData* master);
  void Show_SupplyOrderById(IOVMasterData* master);
  void Show_ManufacturingOrdersForSourceProcess(IOVMasterData* master);
  void Show_PredOrSuccSupplyOrders(IOVMasterData* master);
  // Publishes the current row of the active page, "ConstraintMode" 0 and
  // the date range, and notifies the details.
  void RefreshContext();
  // "StartDate" and "EndDate": the filter's dates, else the current row's
  // widened by a week, not before the last on-hand update; 90 days when
  // the end comes to nothing.
  std::pair<TDateTime, TDateTime> PublishedDateRange();
  // The six grids' popup menus: print, preview and copy, the navigations
  // and the masters and details.
  void MenuPopup(TPopupMenu* menu);

  // ---- toolbar, status batch, batch delete, select all
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TransactionReadOnlyChanged() override;
  // Select all and the status buttons by page, read-only state and plan.
  void UpdateToolbarStates();
  // Writes status into every selected order that has another, in one batch
  // of the client library (released orders of the actual plan left as
  // they are); orders the server refuses are shown with its errors.
  void SetStatusForSelectedSupplyOrders(QWidget* panel, TOVReportDBGrid* grid, uint8_t status, TField* statusField);
  // Deletes the selected rows (one delete-all when every row is), then commits.
  void BatchDeleteSelectedOrders(TOVReportDBGrid* grid);
  void DeleteSelectedRows(TOVReportDBGrid* grid, TOVTable& table);
  void SelectAllRecords(QWidget* panel, TOVReportDBGrid* grid);
  void DBNvgtrBeforeAction(TOVDBNavigator* navigator, TNavigateBtn button);
  void DBNvgtrClick(TOVDBNavigator* navigator, TNavigateBtn button);
  void DataSourceStateChange(TObject* sender) override;
  // Columns and buttons of an editable grid by its data source's state.
  void OrderDtSrcStateChange(int page);
  void DtSrcDataChange(int page);
  void DBGrdRecordChange(int page);
  void DistributionDBGrdCanEditAcceptKey(QChar key, bool& accept);

  // ---- the lookups behind the grid cells
  void DBGridEditButtonClick(int page);
  void DistributionDBGrdEditButtonClick();

  // ---- the form's components
  TPanel* AppletBackPnl = nullptr;
  TOVShrinkPanel* FiltersShrnkPnl = nullptr;
  TPageControl* ItemFiltersTbSht = nullptr;
  TSpeedButton* ApplySpdBtn = nullptr;
  TSpeedButton* ClearSpdBtn = nullptr;
  TLabel *SiteLbl = nullptr, *FromSiteLbl = nullptr, *ItemLbl = nullptr, *FromWarehouseLbl = nullptr,
         *WarehouseLbl = nullptr, *PWIGLabel = nullptr, *BuyerPlannerLbl = nullptr, *ProjectLbl = nullptr,
         *OrderLbl = nullptr, *OrderStatusLbl = nullptr;
  TOVButtonEdit *SiteBtnEdt = nullptr, *FromSiteBtnEdt = nullptr, *ItemBtnEdt = nullptr,
                *FromWarehouseBtnEdt = nullptr, *WarehouseBtnEdt = nullptr, *PWigButtonEdit = nullptr,
                *BuyerPlannerBtnEdt = nullptr, *ProjectBtnEdt = nullptr, *OrderBtnEdt = nullptr,
                *SupplierBuyFromBtnEdt = nullptr, *SupplierShipFromBtnEdt = nullptr;
  TOVCheckList* OrderStatusChkLst = nullptr;
  TGroupBox *SupplierFilterGroupBox = nullptr, *DueDateGrpBx = nullptr, *PlannedDateGrpBx = nullptr,
            *LatenessGrpBx = nullptr;
  TCheckBox *DueDtFromChkBx = nullptr, *DueDtToChkBx = nullptr, *PlanDtFromChkBx = nullptr, *PlanDtToChkBx = nullptr,
            *GreaterChkBx = nullptr, *LowerChkBx = nullptr;
  TOVDateTimeEdit *DueDtFromDtTmEdt = nullptr, *DueDtToDtTmEdt = nullptr, *PlanDtFromDtTmEdt = nullptr,
                  *PlanDtToDtTmEdt = nullptr;
  TOVUnitEdit *GreaterLatenessUntEdt = nullptr, *LowerLatenessUntEdt = nullptr;
  TPanel* PageControlLtPnl = nullptr;
  TLabel* NoDataLbl = nullptr;
  TPageControl* GridsPgCntrl = nullptr;
  std::array<TTabSheet*, spPageCount> Sheets{};
  std::array<TOVReportDBGrid*, spPageCount> Grids{};
  std::array<TDataSource*, spPageCount> Sources{};
  std::array<TOVTableSorter*, spPageCount> Sorters{};
  std::array<TPanel*, spPageCount> HeaderPanels{};        // the navigators' panels
  std::array<TOVDBNavigator*, spPageCount> Navigators{};  // none on the read-only pages
  std::array<TOVUDFAdder*, spPageCount> UDFAdders{};      // none on the co-product page
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TOVDBLookupDialog *SiteFilterDBLkpDlg = nullptr, *WarehouseFilterDBLkpDlg = nullptr, *ItemFilterDBLkpDlg = nullptr,
                    *PWIGDBLookupDialog = nullptr, *ProjectFilterLkpDlg = nullptr, *OrderFilterDBLkpDlg = nullptr,
                    *BuyerPlannerFilterLkpDlg = nullptr, *SupplierFilterLkpDlg = nullptr;
  // The lookups behind the grid cells.
  TOVDBLookupDialog *SiteDBLkpDlg = nullptr, *WarehouseDBLkpDlg = nullptr, *WarehouseSKUItemDBLkpDlg = nullptr,
                    *WarehouseItemDBLkpDlg = nullptr, *BuyFromSupplierDBLkpDlg = nullptr,
                    *ShipFromSupplierDBLkpDlg = nullptr, *SourceProcessDbLkpDlg = nullptr,
                    *OrgSiteByItemDBLkpDlg = nullptr, *OrgWarehouseByItemDBLkpDlg = nullptr,
                    *RAMWarehouseItemDBLkpDlg = nullptr;
  std::array<TPopupMenu*, spPageCount> PopupMenus{};
  TIniOut* SupplyPlanIniOut = nullptr;
  TOVSupplyPlanDM* DataModule = nullptr;

  // ---- the toolbar buttons the applet adds: their cookies
  int32_t ColumnSelectorButton = 0;
  int32_t SelectAllButton = 0;
  std::array<int32_t, 4> StatusButtons{};  // planned, firm planned, confirmed, released

  // ---- state
  int32_t BuyerPlannerID = -1;  // the buyer/planner chosen in its lookup
  TControl* FocusedFilterControl = nullptr;
  // The controls switched per page and their flags, one row per control.
  std::vector<TControl*> PageControls;
  std::vector<std::array<bool, spPageCount>> EnableTable;
  // Drill-down: whether a master set a context, its class and path.
  bool DrillDownContextSet = false;
  uint8_t MasterClass = 0;
  QString MasterPath;
  // The pages whose orders can be inserted and deleted.
  static constexpr std::array<int, 4> EditablePages{spPurchase, spManufacturing, spDistribution, spSubstitution};
  // Their tables' before-delete and before-insert events as made.
  std::array<std::pair<TDataSetNotifyEvent, TDataSetNotifyEvent>, 4> SavedEditEvents;

 protected:
  void AfterConstruction() override;

 private:
  void CreateFilterPanel();
  void CreatePages();
  void ConnectEvents();
  void AddToolbarButtons();
  void CreateLookupDialogs();
  void BindLookupDialogs();
  void CreatePersistentProperties();
  void FocusGrid(int page);
  void FillEnableTable();
  void FillStatusList();
  void SetUpStatusColumns();
  // The box a date or lateness edit hangs on; nullptr for other controls.
  TCheckBox* BoxOf(TControl* control) const;
  void CheckBoxClick(TCheckBox* box);
  void SelectionOnlyKeyDown(TOVButtonEdit* edit, uint16_t& key);
  void SendExitToFocusedControl();
  QString Text(int id) const;
  bool eventFilter(QObject* watched, QEvent* event) override;

  enum TDrillDownContext {
    ddNone, ddDemandTransaction, ddItem, ddWarehouseItem, ddSourcingProcess, ddSupplyOrder, ddPredOrSucc,
    ddSupplyTransaction
  };
  static TDrillDownContext DrillDownContextOf(int32_t classType, const QString& path);
  // Closes the order tables and makes them details of the master table
  // (of masterClass) through path, the co-products through byProductPath;
  // without allTables only the manufacturing and co-product tables.
  void BindOrderTables(const QString& masterClass, const QString& path, const QString& byProductPath,
                       bool allTables);
  void ShowNoData(bool closeMaster);
  void ShowGrids(bool show);
  void OpenMasterTableIfNamed();
  void ResetOrderTables();
  // Runs a context reader; a failure leaves the "no data" state.
  void ReadContext(const std::function<void()>& read, bool closeMasterOnFailure = true);
  void ActivatePageOfClass(IOVMasterData* master);
  void AddBucketConditions(IOVMasterData* master, const std::array<QString, spPageCount>& fields);
  TDateTime CurrentRowDate(bool start);
  TDateTime LastOnHandUpdate();
  void SetOrderValue(TDataSet* order, const QString& name, const OleVariant& value);
  void EditOrder(TDataSet* order);
  bool RunCellLookup(TOVDBLookupDialog* dialog, const QString& searchText);
  bool RunDateLookup(TDataSet* order, const QString& name);
  void ClearItemFields(TDataSet* order, int page);
  void MoveMasterSite(int32_t site);
  // The warehouse table with every warehouse, or the site's; opened and on
  // the warehouse when there is one.
  TOVTable* OfferWarehouses(int32_t site, int32_t warehouse);
  // The end of a bucket's reading: master table on the object, the page of
  // "BOSupplyOrder.Cls", the grids shown.
  void ShowBucket(IOVMasterData* master, int32_t id);
  class TProgressBar;

  QString m_creationFlags;
  // Set while a status change, delete or select all runs.
  bool m_batchRunning = false;
  // One navigator delete: refused by the before-delete check; the table's
  // before/after-scroll and before/after-delete events meanwhile.
  bool m_deleteRefused = false;
  bool m_deleteEventsSaved = false;
  std::array<TDataSetNotifyEvent, 4> m_savedDeleteEvents;
  // Set while the applet itself changes the filter controls (no user change).
  bool m_adjustingControls = false;
  // The objects of the status list's items.
  std::vector<std::unique_ptr<TOVSOStatusData>> m_statusData;
};
