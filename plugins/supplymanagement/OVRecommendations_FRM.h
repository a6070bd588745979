#pragma once
// The Supply Recommendations applet: the recommendations the requirements
// engine wrote, on three tabs (changes to supply orders, new orders, the
// others), narrowed by the filter panel; a recommendation is confirmed or
// rejected in its Status cell, or many at once from the toolbar in one batch
// of the client library. As a master it offers the current row's supply
// order, supply transaction and warehouse item; as the detail of a supply
// order it shows that order's change recommendations only.

#include <memory>
#include <set>
#include <vector>

#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/DBGrids.h"
#include "plugins/supplymanagement/OVPlanningShared_O.h"
#include "plugins/supplymanagement/OVRecommendations_DM.h"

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
class TOVUnitEdit;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpeedButton;
class TTabSheet;

// Recommendation actions 0..15 and supply order class ids 0..191.
using TOVRcmActionSet = std::set<uint8_t>;
using TOVSOClassSet = std::set<uint8_t>;

// Every action (1 to 10) and every order type (distribution, manufacturing, purchase order).
extern const TOVRcmActionSet AllRcmActions;
extern const TOVSOClassSet AllRcmOrderClasses;

class TOVRecommendationsForm : public TOVDataAppletForm {
  OV_CLASS(TOVRecommendationsForm, TOVDataAppletForm)
 public:
  explicit TOVRecommendationsForm(const TOVContainedFormArgs& args);
  ~TOVRecommendationsForm() override;

  // The tabs in page order.
  enum TTab : int { tabChanges, tabNewOrders, tabOthers, tabCount };

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TIniOut* HasPersistentProperties() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& indexName) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void TransactionReadOnlyChanged() override;
  void UserPreferencesChange() override;

  // ---- the applet
  void PublishMasterContext();
  void RefreshContextEventHandler(TObject* sender);
  void RefreshDisplayPrecision();
  void RefreshDisplayPrecisionEventHandler(TObject* sender);
  void SetFilterDecimals(int value);
  void ApplyReadOnlyMode(bool readOnly);
  void EnableRecommendationButtons(bool hasRecords);
  // Editable: not read-only, no simulated read-only, and read-write rights
  // on the change recommendation class and on its status.
  bool IsEditable();
  void SetDDCtx_RecommendationsBySupplyOrder();
  void Show_RecommendationsBySupplyOrder(IOVMasterData* master);
  void FillStatusPickList(TOVReportDBGrid* grid, const QString& field);
  // The status cell's pick-list button on rows that may change only.
  void UpdateStatusButtonStyle(TOVReportDBGrid* grid);
  // Whether the grid's current row may be confirmed or rejected.
  bool RowMayChange(TOVReportDBGrid* grid);
  QWidget* GetGridBackPanel(TOVReportDBGrid* grid);
  void ClearGridSelection(TOVReportDBGrid* grid);
  int ActiveTab() const;
  TOVReportDBGrid* ActiveGrid() const;
  TOVTable* TableOf(int tab) const;
  void SupplyRecommendationsPageControlChange();
  void ChangeRcmHeaderPnlClick(TPanel* header);
  void SOChangeRcmDSDataChange();
  void MenuPopup(TPopupMenu* menu);
  void DrawStatusCell(TOVReportDBGrid* grid, const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);

  // ---- the filter
  TOVRcmActionSet Get_RcmActionFilter() const;
  void Set_RcmActionFilter(const TOVRcmActionSet& actions);
  TOVSOClassSet Get_SOClassFilter() const;
  void Set_SOClassFilter(const TOVSOClassSet& classes);
  void FilterInputControlChange();
  void ApplyFilterCriteria();
  void KeepValueRangesOrdered(TObject* sender);
  void KeepDateRangesOrdered(TObject* sender);
  void CommitFocusedFilterControl();
  void FilterApplySpdBtnClick();
  void FilterClearSpdBtnClick();
  void FilterControlEnter(TControl* sender);
  void FilterControlExit(TControl* sender);
  void FilterControlChange(TObject* sender);
  void RangeCheckBoxClick(TCheckBox* box);
  void OrderTypesCheckBoxClick();
  // The lookup behind a filter edit's button.
  void FilterBtnEdtButtonClick(TOVButtonEdit* edit);
  // Backspace or Delete empties a selection-only edit; other keys are swallowed.
  void SelectionOnlyKeyDown(TOVButtonEdit* edit, uint16_t& key);

  // ---- the runs over the selection
  void SelectAllRecords(TOVReportDBGrid* grid);
  void ConfirmSelectedRecommendations(TOVReportDBGrid* grid, TOVTable* table, bool confirm);

  // ---- the form's components
  TPanel* AppletBackPnl = nullptr;
  TOVShrinkPanel* FiltersShrnkPnl = nullptr;
  TPanel* FiltersBackPnl = nullptr;
  TScrollBox* CriteriaScrollBox = nullptr;
  TPageControl* SubFilterPgCntrl = nullptr;
  TTabSheet *ItemFiltersTbSht = nullptr, *OrderFiltersTbSht = nullptr, *QtyFiltersTbSht = nullptr,
            *DateFiltersTbSht = nullptr;
  TPanel* ToolbarPanel = nullptr;
  TSpeedButton* FilterApplySpdBtn = nullptr;
  TSpeedButton* FilterClearSpdBtn = nullptr;
  TOVButtonEdit *SiteBtnEdt = nullptr, *WarehouseBtnEdt = nullptr, *ItemBtnEdt = nullptr,
                *BuyerPlannerBtnEdt = nullptr, *ProjectBtnEdt = nullptr, *SupplierBuyFromBtnEdt = nullptr,
                *SupplierShipFromBtnEdt = nullptr;
  TOVCheckList* ActionsChkLst = nullptr;
  TCheckBox* OrderTypesCheckBox = nullptr;
  TOVCheckList* OrderTypesChkLst = nullptr;
  TGroupBox* SupplierGroupBox = nullptr;
  TGroupBox *InitialQtyGrpBx = nullptr, *RecommendedQtyGrpBx = nullptr, *ModifyQtyByGrpBx = nullptr;
  TCheckBox *InitQtyGreaterChkBx = nullptr, *InitQtyLessChkBx = nullptr, *RcmQtyGreaterChkBx = nullptr,
            *RcmQtyLessChkBx = nullptr, *ModQtyGreaterChkBx = nullptr, *ModQtyLessChkBx = nullptr;
  TOVUnitEdit *InitQtyGreaterUntEdt = nullptr, *InitQtyLessUntEdt = nullptr, *RcmQtyGreaterUntEdt = nullptr,
              *RcmQtyLessUntEdt = nullptr, *ModQtyGreaterUntEdt = nullptr, *ModQtyLessUntEdt = nullptr;
  TGroupBox *InitialDateGrpBx = nullptr, *RecommendedDateGrpBx = nullptr, *DelayGrpBx = nullptr;
  TCheckBox *InitDateFromChkBx = nullptr, *InitDateToChkBx = nullptr, *RcmDateFromChkBx = nullptr,
            *RcmDateToChkBx = nullptr, *DlyFromChkBx = nullptr, *DlyToChkBx = nullptr;
  TOVDateTimeEdit *InitDateFromDtTmEdt = nullptr, *InitDateToDtTmEdt = nullptr, *RcmDateFromDtTmEdt = nullptr,
                  *RcmDateToDtTmEdt = nullptr;
  TOVUnitEdit *DlyFromUntEdt = nullptr, *DlyToUntEdt = nullptr;
  TOVDBLookupDialog *SiteFilterLkpDlg = nullptr, *WarehouseFilterLkpDlg = nullptr, *ItemFilterLkpDlg = nullptr,
                    *BuyerPlannerFilterLkpDlg = nullptr, *ProjectLookupDialog = nullptr,
                    *SupplierFilterLkpDlg = nullptr;

  TPanel* NoDataPnl = nullptr;
  TLabel* NoDataLbl = nullptr;
  TPageControl* SupplyRecommendationsPageControl = nullptr;
  TTabSheet *SupplyOrderChangeTabSheet = nullptr, *NewOrderTabSheet = nullptr, *OthersTabSheet = nullptr;
  TPanel *ChangeRcmBackPnl = nullptr, *NewOrderRcmBackPnl = nullptr, *OthersRcmBackPnl = nullptr;
  TPanel *ChangeRcmHeaderPnl = nullptr, *NewOrderRcmHeaderPnl = nullptr, *OthersRcmHeaderPnl = nullptr;
  TOVDBNavigator *ChangeRcmDBNvgtr = nullptr, *NewOrderRcmDBNvgtr = nullptr, *OthersRcmDBNvgtr = nullptr;
  TOVReportDBGrid *SOChangeRcmDBGrd = nullptr, *NewOrderRcmDBGrd = nullptr, *OthersRcmDBGrd = nullptr;
  TDataSource *SOChangeRcmDS = nullptr, *BaseSONewRcmDS = nullptr, *OtherRecommendationsDS = nullptr;
  TOVTableSorter *SOChangeRcmTableSorter = nullptr, *NewOrderRcmTableSorter = nullptr, *OthersRcmTblSrtr = nullptr;
  TPopupMenu *SupplyOrderChangesPopupMenu = nullptr, *NewOrdersPopupMenu = nullptr, *OthersPopupMenu = nullptr;
  TOVColumnChooserDialog *SupplyOrderChangeColumnChooserDialog = nullptr, *NewOrderColumnChooserDialog = nullptr,
                         *OthersColumnChooserDialog = nullptr;
  TIniOut* RecommendationsIniOut = nullptr;

  // ---- state
  TControl* FocusedFilterControl = nullptr;
  int32_t ColumnSelectorButton = 0;
  int32_t ConfirmButton = 0;
  TOVRecommendationsDM* RecommendationsDM = nullptr;
  QString MasterIndexName;
  char MasterClassType = 0;
  int DisplayPrecision = 2;
  bool DrillDownMode = false;
  bool ReadOnlyMode = false;
  int32_t SelectAllButton = 0;
  int32_t RejectButton = 0;
  int32_t BuyerPlannerID = -1;
  int32_t ProjectID = -1;
  bool SimulateReadOnly = false;

  // The help topic of F1.
  int32_t HelpContext = 0;

 protected:
  void AfterConstruction() override;

 private:
  void CreateFilterPanel();
  void CreateTabs();
  void CreateLookupDialogs();
  void CreatePersistentProperties();
  void AddToolbarButtons();
  void ConnectEvents();
  void FillActionAndOrderTypeLists();
  TOVReportDBGrid* GridOf(int tab) const;
  TCheckBox* BoxOf(TControl* edit) const;
  QString Text(int id);
  bool eventFilter(QObject* watched, QEvent* event) override;
  class TTraceScope;

  // The objects of the check lists' items.
  std::vector<std::unique_ptr<TObject>> m_itemData;
  // Set while the applet itself sets filter controls.
  bool m_adjustingControls = false;
  // Set while a run over the selection goes on.
  bool m_runGoing = false;
};
