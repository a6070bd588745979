#pragma once
// The Order Lateness applet: the lateness of planned orders as bubbles with
// a legend, indicators and a grid of the same orders. In list mode the
// orders of the business partners, locations and items of its request list
// ("Order Lateness Metrics"); in detail mode the demand orders downstream of
// the supply order its master publishes ("Downstream Demand Metrics"). It
// publishes its current order, edits order priorities and expedites a
// customer order line ("Expediting").

#include <memory>
#include <set>

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/deliveryanalysis/OVOrderLatenessDataModule_DM.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphExpediteForm_FRM.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphOptionsForm_FRM.h"

class TEdit;
class TGroupBox;
class TIniOut;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVChartScrollBar;
class TOVColumnChooserDialog;
class TOVContextCompare;
class TOVDBNavigator;
class TOVChartView;
class TOVDragDropListView;
class TOVReportGenerator;
class TOVSeriesDefinition;
class TOVStaticLine;
class TChartAxis;
class TChartSeries;
class TOVMemoryDatasetSorter;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpeedButton;
class TButton;
class TTabSheet;
class TTrackBar;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;
struct IOVPreferencesService;

// Request list entries: the kinds of business partners, locations and items.
enum : int32_t {
  RequestCustomer = 0, RequestSupplier, RequestSiteGroup, RequestSite, RequestWarehouse, RequestItemGroup,
  RequestItemFamily, RequestSKUItem, RequestBuyerPlanner, RequestWarehouseItem, RequestPlanningItemGroup
};

class TOVOrderLatenessGraphForm : public TOVDataAppletForm {
  OV_CLASS(TOVOrderLatenessGraphForm, TOVDataAppletForm)
 public:
  explicit TOVOrderLatenessGraphForm(const TOVContainedFormArgs& args);
  ~TOVOrderLatenessGraphForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  TIniOut* HasPersistentProperties() override { return LatenessIniOut; }
  void UserPreferencesChange() override;
  void BeforeClose() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void TransactionIsCommiting(bool& allow) override;
  void TransactionIsRollingBack(bool& allow) override;
  void TransactionReadOnlyChanged() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;

  // ---- options, context and master/detail
  void CreateSelectors();
  void PublishContext();
  void ReadContextOptions(IOVMasterData* master);
  static void CopyOptions(const TOVOrderLatenessCallBack& from, TOVOrderLatenessCallBack& to);
  void ShowOptionsDialog();
  void ReadLatenessPreferences(TOVOrderLatenessCallBack& options);
  void SetPrecision(int32_t value);
  void SetDurationUnit(TOVDurUnit value);
  void SetOrderMode(uint8_t value);
  void SetProblemType(uint8_t value);
  void SetReferenceMode(uint8_t value);
  void SetOrderValueMode(uint8_t value);
  void SetOnTimeThreshold(int32_t value);
  // ---- priorities and expediting
  bool CanExpedite();
  void UpdateExpediteButton();
  void ExpediteCurrentOrder();
  void ExpediteDone(bool failed);
  void WritePriority(TDataSet* dataSet);
  void ServiceTransactionRefreshed();
  // ---- request list and loading
  void ReloadData();
  void LoadOrderLateness();
  void OrderLatenessLoaded(bool failed);
  void LoadDownstreamDemand();
  void DownstreamDemandLoaded(bool failed);
  void ClearPoints();
  void FillPriorityTable();
  void FillOrderTypeTable();
  void FillLatenessTable();
  void FillRequestLegends();
  void ValidateRequestList();
  int32_t FindSiteGroupEntry(int32_t siteGroupID);
  void SetNeedsUpdate(bool value);
  // The day-aligned range of the points' planned dates (fromZero: a zero bound is not yet set).
  void WidenDates(TDateTime planned, bool fromZero);
  // Whether the drag carries something the request list takes in this order mode.
  bool MainChartDragOver(TObject* source);
  void MainChartDragDrop(TObject* source, bool onChart);
  // The entries of every value of the key; whether one was new.
  bool AddDroppedKeys(IOVMasterData* master, const QString& key);
  // The entry of the record of the kind's look-up table; whether it was new.
  bool AddRecordEntry(int32_t kind, int32_t id);
  // A warehouse item's warehouse and its item (family or SKU item kind); whether either was new.
  bool AddWarehouseItemEntries(int32_t id, int32_t itemKind);
  void RemoveSelectedEntries();
  void RemoveAllEntries();
  void RequestPopupMenuPopup();
  void RequestDeleteMenuItemClick();
  void RequestDeleteAllMenuItemClick();
  void DragInfoListViewDeletion();
  // Delete on the chart: every series selected empties the list, else the selected entries go.
  void MainChartRemoveSeries();
  // ---- chart
  void SetChartTitle();
  void RebuildChart();
  // Sorts the value-sorted points on the sizing field; their count.
  int SortPointsBySize();
  QString SizingField() const;
  QString BuildDrawSortField() const;
  void AdjustLegendMode();
  void BindLegendDataset();
  // The chart view makes series only of legend rows: points without one (an
  // order of no customer entry in the customers legend) are left out of it and of the grid.
  void FilterPointsByLegend(TDataSet& legend, const QString& field);
  void ShowAllPoints();
  void RequestKindsPresent(bool& customers, bool& locations, bool& items) const;
  void ApplyRadiusRatio(bool repaint);
  void ApplyRadiusFilter(bool apply);
  void SortSeriesByRadius();
  int BubbleCount() const;
  bool HasHiddenBubbles() const;
  void CheckViewMenu();
  TColor ColorByName(const char* name) const;
  void SeriesCreated(TChartSeries* series);
  void PointColor(TColor& color);
  void ChartViewAfterUpdate();
  void ChartViewMetricUpdated();
  void MainChartBeforeDrawSeries();
  void MainChartGetHint(int part, TChartSeries* series, int index, QStringList& lines);
  void MainChartCopyDataToClipboard(QStringList& lines);
  void MainChartLegendGetLegendInfo(int index, QString& caption);
  void ChartPopupMenuPopup();
  void LegendMenuItemClick(uint8_t mode);
  void ViewMenuItemClick(uint8_t mode);
  // Sets hide on the points of the selected bubbles (all points: hidden false).
  void SetBubblesHidden(bool selectedOnly);
  void HideCurrentOrder();
  void OrderLatenessGridUpdateReportHeader(TOVReportGenerator* generator, int& columnCount);
  // ---- handlers
  void PointsDataSourceDataChange(TField* field);
  void OrderLatenessGridChange();
  void GridPopupMenuPopup();

  QString Text(int32_t id);
  int32_t ClassIdOf(int32_t classType);

  // ---- state
  bool IsKTVSchema = false;
  ComPtr<IOVPreferencesService> PreferencesService;
  ComPtr<IOVMapper> TypeStatusMapper;
  bool CustomerOrderLineClassAvailable = false, ForecastClassAvailable = false, PurchaseOrderClassAvailable = false,
       DistributionOrderClassAvailable = false, ManufacturingOrderClassAvailable = false;
  bool ExpeditingAvailable = false;
  int32_t Precision = 2;
  TOVDurUnit DurationUnit = ovduAuto;
  TDateTime Today = 0;
  ComPtr<IOVPickerAppletForm> ItemPicker, BusinessPartnerPicker;
  int32_t ItemPickerView = 0, BusinessPartnerPickerView = 0;
  TOVOrderLatenessDataModule* DataModule = nullptr;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  int32_t ProgressCookie = 0;
  int32_t MasterSupplyOrderID = -1;
  int32_t ExpediteLeft = 10, ExpediteTop = 10, ExpediteAllowedDelay = 604800;
  std::unique_ptr<TOVOrderLatenessCallBack> Options, WorkingOptions;
  bool NeedsUpdate = false;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  TDateTime HorizonStart = 0, HorizonEnd = 0, DataStart = 0, DataEnd = 0;
  bool ExpeditePending = false;
  bool UpdatingViewMenu = false;
  double RadiusFilter = 0, RadiusRatio = 0;
  int32_t FilteredCount = 0;
  bool DetailMode = false;
  int32_t SelectorsButton = -1, IndicatorsButton = -1, LegendButton = -1, GraphButton = -1, SeriesDataButton = -1,
          RequestButton = -1, ExpediteButton = -1, OptionsButton = -1;
  double MinIncrease = 0, MaxIncrease = 0;

  // ---- the form's components
  TOVAppletTool* PickerAppletTool = nullptr;
  TPageControl* PickerPageControl = nullptr;
  TTabSheet *ItemPickerTabSheet = nullptr, *BusinessPartnerPickerTabSheet = nullptr;
  TOVAppletHostPanel *ItemPickerHostPanel = nullptr, *BusinessPartnerPickerHostPanel = nullptr;
  TPageControl* ChartPageControl = nullptr;
  TTabSheet *RequestTabSheet = nullptr, *GraphTabSheet = nullptr;
  TPanel *RequestTitlePanel = nullptr, *RequestButtonPanel = nullptr;
  TOVDragDropListView* DragInfoListView = nullptr;
  TButton* UpdateButton = nullptr;
  TOVChart* MainChart = nullptr;
  TOVChartView* OVChartView = nullptr;
  TDataSource* LegendDataSource = nullptr;
  TOVSeriesDefinition* SeriesDefinition = nullptr;
  TOVStaticLine* PastDueLine = nullptr;
  TPopupMenu* ChartPopupMenu = nullptr;
  TMenuItem *SortSeriesMenuItem = nullptr, *ViewMenuItem = nullptr, *LegendMenuItem = nullptr,
            *HideCurrentSelectionMenuItem = nullptr, *ShowAllMenuItem = nullptr;
  TMenuItem* ViewMenuItems[3] = {};
  TMenuItem* LegendMenuItems[6] = {};
  TPopupMenu* RequestPopupMenu = nullptr;
  TMenuItem *RequestDeleteMenuItem = nullptr, *RequestDeleteAllMenuItem = nullptr;
  TOVChartScrollBar *HorizontalScrollBar = nullptr, *VerticalScrollBar = nullptr;
  TOVAppletTool* MetricAppletTool = nullptr;
  TScrollBox* MetricScrollBox = nullptr;
  TGroupBox *OrdersGroupBox = nullptr, *LatenessGroupBox = nullptr, *BubbleGroupBox = nullptr;
  TEdit *CountEdit = nullptr, *TotalValueEdit = nullptr, *TotalRevenuesEdit = nullptr, *TotalProfitEdit = nullptr,
        *ThresholdEdit = nullptr, *MaximumEdit = nullptr, *AverageEdit = nullptr;
  TTrackBar *SizeFactorTrackBar = nullptr, *SizeFilterTrackBar = nullptr;
  TOVAppletTool* LegendAppletTool = nullptr;
  TOVChartLegend* MainChartLegend = nullptr;
  TOVAppletTool* SeriesDataAppletTool = nullptr;
  TSpeedButton* ColumnChooserButton = nullptr;
  TOVDBNavigator* PointsNavigator = nullptr;
  TOVChartDBGrid* OrderLatenessGrid = nullptr;
  TOVMemoryDatasetSorter* PointsSorter = nullptr;
  TDataSource* PointsDataSource = nullptr;
  TPopupMenu* GridPopupMenu = nullptr;
  TMenuItem *HideCurrentOrderMenuItem = nullptr, *ShowAllOrdersMenuItem = nullptr, *ExpediteSeparator = nullptr,
            *ExpediteMenuItem = nullptr, *ColumnSelectorMenuItem = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TIniOut* LatenessIniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateLayout();
  void CreateIndicators();
  void CreateSeriesData();
  void CreateChart();
  void CreateChartMenu();
  void ShowTool(TOVAppletTool* tool, bool visible);
  // Ends busy and releases the progress bar of a load.
  void EndLoad();
  // Opens the datasets a load fills and clears the points; false when nothing was begun.
  void BeginPoints();
  void EndPoints();
  // The row's values into a new point (not yet posted).
  // A point per answer row, between the dataset's BeginUpdate and EndUpdate.
  void AppendPoints(TOVTable& rows, bool listMode, const QString& progressText);
  void AppendPoint(TOVTable& rows, bool listMode);
  // Sets the legend mode of the kind; whether the entry was new.
  bool AddEntry(int32_t kind, int32_t id, const QString& code);
  bool m_closing = false;
  std::set<int32_t> m_chartOrders;  // the orders of the points the chart shows
  void AttachPointEvents();
  TDataSetNotifyEvent m_calcFields;
};
