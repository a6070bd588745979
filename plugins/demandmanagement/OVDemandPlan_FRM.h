/*
 * Declares the form that steers the demand pages, plus a small holder for a status ordinal. Page
 * state lies in parallel arrays of DemandPageCount entries, so one index names the tab sheet, host
 * panel, grid reference and changed-filter flag of the same page. The filter controls have a table
 * of their own, with one flag per control and page. Components are plain pointers that start null,
 * whereas the outside interfaces are held by ComPtr. The overrides bring in masters, toolbar
 * clicks and drill-down context, and the page and filter methods work on that shared state.
 */
#pragma once
// The Demand Plan applet: a filter panel above seven tab pages, each hosting
// a demand grid applet that is made through its hidden verb the first time
// its page shows. The applet decides which pages are offered, builds the
// context the active page's grid reads (filters, drill-down object, toolbar
// requests) and passes it on; it is master and detail of the active grid,
// and detail of an outside master when opened for one object.

#include <array>
#include <memory>
#include <vector>

#include "osframework/OVDataAppletForm_FRM.h"

// Pointer members and parameters need only these names, so including this header does not pull in
// the control headers. Code that calls through one of the types has to include its definition
// itself.
class TCheckBox;
class TControl;
class TGroupBox;
class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVButtonEdit;
class TOVCheckList;
class TOVDateTimeEdit;
class TOVDBLookupDialog;
class TOVEnumLookupDataSet;
class TOVPageControl;
class TOVShrinkPanel;
class TOVSOStatusData;
class TOVTable;
class TOVUnitEdit;
class TPageControl;
class TPanel;
class TSpeedButton;
class TTabSheet;
struct IOVMapper;

// Sizes every per-page array of the form, so valid page indices run from 0 to 6. The dependent
// demand grids carry the indices 2, 3 and 6; with a smaller count the last of them would lie
// outside the arrays.
constexpr int DemandPageCount = 7;
// Sizes both FilterControls and the outer dimension of FilterUse. The two have to grow together,
// and a slot that is not filled stays null in the first and false in the second.
constexpr int DemandFilterControlCount = 30;

// The status ordinal an item of the customer order line status list stands for.
class TOVCOLineStatusData : public TObject {
  OV_CLASS(TOVCOLineStatusData, TObject)
 public:
  explicit TOVCOLineStatusData(uint8_t status) : Status(status) {}
  uint8_t Status;
};

class TOVDemandPlanForm : public TOVDataAppletForm {
  OV_CLASS(TOVDemandPlanForm, TOVDataAppletForm)
 public:
  // The help topic of F1.
  int32_t HelpContext = 0;

  explicit TOVDemandPlanForm(const TOVContainedFormArgs& args);
  // Defined out of line because IOVMapper is only forward declared here: releasing
  // TypeStatusMapper needs the full type, which the source file has to include.
  ~TOVDemandPlanForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TIniOut* HasPersistentProperties() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionReadOnlyChanged() override;
  void TransactionBeforeRefreshed() override;

  // ---- pages
  void ConnectGridPage(int index);
  void AppletPageControlChange();
  void BuildGridContext(bool fromActiveGrid, bool withFilters);
  void NotifyGrids();
  void UpdateSelectAllButton();
  int ActivePageIndex() const;
  // The grid applet's form on that page; nil until the page first showed.
  TOVContainedForm* GridForm(int index) const;
  bool IsKTV() const { return m_ktv; }

  // ---- filters
  void ArrangeFilterControls();
  void EnableFilterControl(TControl* control, bool enabled);
  void OpenLookupTables();
  void CloseLookupTables();
  bool ApplyFilterCriteria();
  void CommitFocusedFilterControl();
  void FilterControlChange(TObject* sender);
  // Keeps a plain pointer and takes no ownership. A sender that is null or no TControl makes the
  // cast yield null, which also drops the control remembered before, so readers must test the
  // pointer.
  void FilterControlEnter(TObject* sender) { FocusedFilterControl = dynamic_cast<TControl*>(sender); }
  void FilterControlExit(TObject* sender);
  void FilterBtnEdtButtonClick(TOVButtonEdit* edit);
  void DBLkpDlgBeforeExecute(TOVDBLookupDialog* dialog);
  void ApplySpdBtnClick();
  void ClearSpdBtnClick();
  // The lookup dialog behind a filter edit.
  TOVDBLookupDialog* LookupDialogOf(TOVButtonEdit* edit) const;

  // ---- the form's components
  TPanel* AppletBackPnl = nullptr;
  TOVShrinkPanel* FiltersShrnkPnl = nullptr;
  TPageControl* SubFilterPgCntrl = nullptr;
  TTabSheet *ItemFiltersTbSht = nullptr, *OrderFiltersTbSht = nullptr, *DateFiltersTbSht = nullptr;
  TSpeedButton *ApplySpdBtn = nullptr, *ClearSpdBtn = nullptr;
  TPanel *WarehouseItemFilterPanel = nullptr, *COLineFilterPanel = nullptr, *COLineStatusPanel = nullptr,
         *SupplyOrderFilterPanel = nullptr;
  TLabel *SiteLbl = nullptr, *WarehouseLbl = nullptr, *ProjectLbl = nullptr, *ItemLbl = nullptr,
         *BuyerPlannerLbl = nullptr, *PWIGLabel = nullptr, *CustomerShipToCodeLbl = nullptr,
         *CustomerOrderLbl = nullptr, *COLineStatusLabel = nullptr, *SupplyOrderLbl = nullptr, *SOStatusLbl = nullptr;
  TOVButtonEdit *SiteBtnEdt = nullptr, *WarehouseBtnEdt = nullptr, *ProjectBtnEdt = nullptr, *ItemBtnEdt = nullptr,
                *BuyerPlannerBtnEdt = nullptr, *PWIGButtonEdit = nullptr, *CustomerShipToCodeBtnEdt = nullptr,
                *CustomerOrderBtnEdt = nullptr, *SupplyOrderBtnEdt = nullptr;
  TOVCheckList *COLineStatusChkLst = nullptr, *SOStatusChkLst = nullptr;
  TGroupBox *DueDateGrpBx = nullptr, *RequestedDateGrpBx = nullptr, *LatenessGrpBx = nullptr, *LateReqGrpBx = nullptr;
  TCheckBox *DueDtFromChkBx = nullptr, *DueDtToChkBx = nullptr, *ReqDtFromChkBx = nullptr, *ReqDtToChkBx = nullptr,
            *LateGreaterChkBx = nullptr, *LateLowerChkBx = nullptr, *LateReqGreaterChkBx = nullptr,
            *LateReqLowerChkBx = nullptr;
  TOVDateTimeEdit *DueDtFromDtTmEdt = nullptr, *DueDtToDtTmEdt = nullptr, *ReqDtFromDtTmEdt = nullptr,
                  *ReqDtToDtTmEdt = nullptr;
  TOVUnitEdit *LateGreaterUntEdt = nullptr, *LateLowerUntEdt = nullptr, *LateReqGreaterUntEdt = nullptr,
              *LateReqLowerUntEdt = nullptr;
  TOVPageControl* AppletPageControl = nullptr;
  std::array<TTabSheet*, DemandPageCount> TabSheets{};
  std::array<TOVAppletHostPanel*, DemandPageCount> HostPanels{};
  TIniOut* DemandPlanIniOut = nullptr;
  // The lookup tables and their dialogs.
  TOVTable *LkpSiteTbl_ = nullptr, *LkpWarehouseTbl_ = nullptr, *LkpProjectTbl_ = nullptr, *LkpItemTbl_ = nullptr,
           *LkpBuyerPlannerTbl_ = nullptr, *LkpPWIGTable = nullptr, *LkpCustomerTbl_ = nullptr,
           *LkpCustomerOrderTbl_ = nullptr, *LkpSupplyOrderTbl_ = nullptr;
  TOVDBLookupDialog *SiteDBLkpDlg = nullptr, *WarehouseFilterDBLkpDlg = nullptr, *ProjectFilterLkpDlg = nullptr,
                    *ItemFilterDBLkpDlg = nullptr, *BuyerPlannerFilterLkpDlg = nullptr, *PWigDBLookupDialog = nullptr,
                    *CustomerDBLkpDlg = nullptr, *OrderFilterDBLkpDlg = nullptr,
                    *SupplyOrderFilterDBLkpDlg = nullptr;
  TOVEnumLookupDataSet *SOStatusLookupDataSet = nullptr, *COStatusLookupDataSet = nullptr;

  // ---- state
  std::array<ComPtr<IOVMasterDetailAppletForm>, DemandPageCount> Grids;
  // Value-initialised, so no page counts as changed until a flag is set. The flags are kept per
  // page since the grids share one filter panel but take its values separately.
  std::array<bool, DemandPageCount> FiltersChanged{};
  bool InDrillDown = false;
  // A counted reference: the outside master stays alive for as long as it is held here, so it has
  // to be let go when that connection ends.
  ComPtr<IOVMasterData> DrillDownMaster;
  uint8_t DrillDownClassType = 0;
  QString DrillDownIndexName;
  ComPtr<IOVMapper> TypeStatusMapper;
  int32_t ColumnSelectorButton = 0;
  int32_t SelectAllButton = 0;
  TControl* FocusedFilterControl = nullptr;
  std::array<TControl*, DemandFilterControlCount> FilterControls{};
  // Indexed by control first and page second: FilterUse[4][6] is the flag of the fifth control on
  // the seventh page. Swapped indices would still compile, and a control index above 6 would then
  // run past the inner array.
  std::array<std::array<bool, DemandPageCount>, DemandFilterControlCount> FilterUse{};

 protected:
  void AfterConstruction() override;

 private:
  void CreateFilterPanel();
  void CreatePages();
  void CreateLookups();
  void CreateStatusTexts();
  void ConnectFilterEvents();
  void FillStatusLists();
  void FillFilterUse();
  void AddFilterKeys(IOVMasterData* master);
  bool IsOwnGrid(IOVMasterData* master) const;
  void ForwardGridContext();
  // The page of the outside master's object on its settled notification.
  void ChoosePageFromDrillDown();
  int PageOfTransactionType(int32_t ordinal, int fallback) const;
  void ShowPageControl(bool show);
  void SetTabVisible(int index, bool visible);
  void UnlinkGrids();
  void CheckBoxClick(TCheckBox* box);
  QString Text(int32_t id);
  OleVariant MapValue(const QString& domain, int32_t ordinal);
  int32_t ReverseMapValue(const QString& domain, const OleVariant& value);
  bool eventFilter(QObject* watched, QEvent* event) override;

  bool m_ktv = false;
  bool m_createdByDrillDown = false;
  bool m_closing = false;
  // Owns its objects through the TObject base. As the last member it is destroyed first, before
  // the other members and the base class, so a plain pointer to an entry must not be followed
  // during teardown.
  std::vector<std::unique_ptr<TObject>> m_statusData;
};
