#pragma once
// The Inventory Profile by Item applet: warehouse items dropped from the
// hosted item selector or from other applets, or named by a master's
// context, their projected inventory asked of the object server through the
// data module, drawn by three chart views: one line per warehouse item
// (Multiple Warehouses), one warehouse item's inventory bars with its levels,
// ATP, demand coverage and time fences (Single Warehouse), or its supply and
// demand bars with a pie-chart hint of their kinds (Inventory Flow); the
// indicators of the current view, a grid of the dated rows, the grouping by
// day, week, month or year, the colours and options kept per user, and the
// warehouse item and dates under the grid cursor published to the details.

#include <memory>

#include "foundation/OVDateGroup_UNT.h"
#include "plugins/inventory_analysis/OVInventoryProfileOptionForm_FRM.h"
#include "charts/OVChartView_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileDatamodule_DM.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TOVChartView;
class TOVColumnChooserDialog;
class TOVMetric;
class TPanel;
class TIniOut;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVContextCompare;
class TOVDBNavigator;
class TOVHintPieChartForm;
class TPageControl;
class TPopupMenu;
class TSpeedButton;
class TTabSheet;
class TChartSeries;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

class TOVInventoryProfileForm : public TOVDataAppletForm {
  OV_CLASS(TOVInventoryProfileForm, TOVDataAppletForm)
 public:
  explicit TOVInventoryProfileForm(const TOVContainedFormArgs& args);
  ~TOVInventoryProfileForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TransactionRefreshed() override;
  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void BeforeClose() override;

  // ---- operations
  void SetHorizon();
  void ShowOptionDialog();
  void ApplyOptions();
  void LoadOptions();
  void SaveOptions();
  void SetView(uint8_t view);
  void SetGroupMode(uint8_t mode);
  void NextGroupMode();
  void SetMultiWarehouseDataType(uint8_t type);
  void SetSingleWarehouseDataType(uint8_t type);
  void SetInventoryFlowDataType(uint8_t type);
  void SetShowTotal(bool flag);
  void SetShowDemandCoverage(bool flag);
  void UpdateSingleWarehouseSeries();
  bool GetAutomaticHorizon() const;
  void SetAutomaticHorizon(bool flag);
  bool IsValueMode() const;
  TOVChartView* CurrentChartView() const;
  void RegisterColors();
  void ApplyColors();
  void UpdateAxis();
  void UpdateGridColumns();
  void UpdateTimeFences();
  void RefreshMetrics();
  void SetMinMaxLevelVisibility();
  void SelectPendingSeries();
  // The hint of a supply (true) or demand bar of the flow view: its kinds as
  // a pie; nullptr for a bar that is not above zero.
  TWinControl* BuildPieHint(bool supply, bool isValue, TChartSeries* series, int pointIndex);
  void RefreshAll();
  void DeleteSeries();
  void RemoveSeries();
  void RemoveAllSeries();
  void SetButtonState();
  void SetMenuState();
  void UpdateCaption();
  bool CanShowDetail();
  void MarkViewsForRefresh();
  // ---- context
  void Notified(IOVMasterData* master, bool settled) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  bool HasAcceptedObject(IOVMasterData* master);
  // Asks for every object of the context (a master's or a drop's), with its
  // constraint mode and dates.
  void LoadValuesFromMaster(IOVMasterData* master);
  // Publishes the warehouse item under the grid cursor, the dates and the
  // constraint mode to the details.
  void RefreshContext();
  void ShowItemSelector();
  // The warehouse item of a series of the multiple view.
  int32_t GetIdBySeries(TChartSeries* series) const;
  TChartSeries* GetSeriesById(int32_t id) const;

  // ---- handlers
  void MasterChartDblClick();
  void MasterChartAfterSelectionChange();
  void ChartPopupPopup();
  void MasterChartDragOver(TObject* source, bool& accept);
  void MasterChartDragDrop(TObject* source);
  void ChartViewAfterUpdate();
  void ChartViewMetricUpdated();
  void ChartViewStartCalculation(TOVViewCalculations calculations);
  void ChartViewEndCalculation(TOVViewCalculations calculations);
  void ChartViewCalculationProgress(const QString& caption, int percent, TOVViewCalculations calculations);
  void UnderMinCanCalcMetric(bool& canCalc);
  void DetailChartGetHintControl(TWinControl*& hintControl, TChartSeries* series, int pointIndex);
  void ChartChartLookChange(TOVChart* sender);
  void ServiceStarting(IOVDBService* service, int32_t jobID);
  void ServiceFinished(IOVDBService* service, int32_t jobID, int32_t status, bool last);
  void StartLoading();
  void LoadingProgress(int32_t percent, const QString& text);
  void EndLoading();

  // ---- state
  TOVInventoryProfileDatamodule* DataModule = nullptr;
  std::unique_ptr<TOVInventoryProfileOptions> Options;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPickerAppletForm> ItemSelector;
  TOVHintPieChartForm* HintForm = nullptr;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  uint8_t View = 0;       // 0 Multiple Warehouses, 1 Single Warehouse, 2 Inventory Flow
  uint8_t GroupMode = 0;  // 0 day, 1 week, 2 month, 3 year
  uint8_t MultiDataType = 0, SingleDataType = 0, FlowDataType = 0;
  bool ShowTotal = false, ShowDemandCoverage = false;
  bool ValueDenied = false;
  uint8_t DrillImage = 0;
  int32_t SelectedItemId = COVAPIInvalidRecordID;
  int32_t PendingSelectionId = COVAPIInvalidRecordID;
  uint8_t LastConstraintType = 0;
  int32_t LastPrecision = 0;
  int32_t SelectedView = 0;
  bool RegroupAfterLoad = false;
  bool BusyStarted = false;
  bool NeedsRefresh[3] = {true, true, true};
  int32_t ProgressCookie = 0;
  bool Constructing = false;
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, MultiButton = -1, SingleButton = -1,
          FlowButton = -1, SeriesDataButton = -1, GroupCycleButton = -1, GroupMenuButton = -1, OptionsButton = -1;
  int32_t GroupEntries[4] = {-1, -1, -1, -1};

  // ---- the form's components
  TOVAppletTool* LeftAppletToolPanel = nullptr;
  TOVAppletHostPanel* PickerAppletHostPanel = nullptr;
  TOVAppletTool *MetricsAppletTool = nullptr, *LegendAppletTool = nullptr, *SeriesDataAppletTool = nullptr;
  TOVChartLegend* ChartLegend = nullptr;
  TPageControl* ChartPageControl = nullptr;
  TTabSheet *MultiWarehouseTabSheet = nullptr, *SingleWarehouseTabSheet = nullptr;
  TOVChart *MasterChart = nullptr, *DetailChart = nullptr;
  TOVChartView *MultiWarehouseChartView = nullptr, *SingleWarehouseChartView = nullptr,
               *InventoryFlowChartView = nullptr;
  TEdit *MinimumInventoryEdit = nullptr, *AverageInventoryEdit = nullptr, *MaximumInventoryEdit = nullptr,
        *MinimumDaysOfDemandEdit = nullptr, *AverageDaysOfDemandEdit = nullptr, *MaximumDaysOfDemandEdit = nullptr,
        *NumberTimesUnderMinLevelEdit = nullptr, *MaximumLevelEdit = nullptr, *OnHandQtyEdit = nullptr;
  TPanel* SelectedSeriesPanel = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TSpeedButton* ColumnChooserButton = nullptr;
  TOVDBNavigator* DBNavigator = nullptr;
  TOVChartDBGrid* SeriesDataGrid = nullptr;
  TDataSource *ItemDataSource = nullptr, *DataDataSource = nullptr;
  TPopupMenu* ChartPopup = nullptr;
  TMenuItem *MultiWarehousesMenu = nullptr, *SingleWarehouseMenu = nullptr, *InventoryFlowMenu = nullptr,
            *InventoryQtyMenu = nullptr, *InventoryValueMenu = nullptr, *DemandCoverageMenu = nullptr,
            *TotalInventoryMenu = nullptr, *RemoveMenu = nullptr, *RemoveAllMenu = nullptr;
  TMenuItem* GroupMenus[4] = {nullptr, nullptr, nullptr, nullptr};
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  void CreateDataModule();
  void CreateToolbar();
  void CreateChartViews();
  void DeactivateChartViews();
  void CreateMetricsPanel();
  void CreateGrid();
  void RequestItem(int32_t id);
  // The horizon end rounded up to whole days from its start.
  TDateTime HorizonEndDay();
  // Redraws the current view when it is marked.
  void RefreshView();
  uint8_t DataTypeOfView() const;
  void ShowSeries(TOVChartView* view, const char* name, bool visible);
  QString MetricText(const char* name, int kind);
  QString Message(int32_t id);
  bool m_closing = false;
};
