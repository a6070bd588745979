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
class TSpeedButton;
class TTabSheet;

// The status number an item of the status check list stands for.
class TOVSOStatusData : public TObject {
  OV_CLASS(TOVSOStatusData, TObject)
 public:
  explicit TOVSOStatusData(uint8_t status) : Status(status) {}
  uint8_t Status;
};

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
                    *OrgSiteByItemDBLkpDlg = nullptr, *OrgWarehouseByItemDBLkpDlg = nullptr;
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

  QString m_creationFlags;
  // Set while the applet itself changes the filter controls (no user change).
  bool m_adjustingControls = false;
  // The objects of the status list's items.
  std::vector<std::unique_ptr<TOVSOStatusData>> m_statusData;
};
