/*
 * Drives an applet form with four numbered views: 0 for the request list, 1 to 3 for the charts.
 * Toolbar buttons and popup menus call the same setters for view, resource type and grouping, and
 * the Update methods read that state back to set buttons, titles, caption and indicators.
 * Component pointers start null and toolbar cookies at -1, which lets several updates return early
 * while the form is half built. The Build methods depend on order: the grids need the data module
 * and data sources, and the menus need the charts, grids and request list to attach to.
 */
#pragma once
// The Storage and Transportation Utilization applet: storage or transport
// resources, directly or through their sites and warehouses, collected in a
// request list (dropped from the resource selector or another applet, or
// given by a master); the object server computes their capacity used and
// available per day, shown in three views: a utilisation line per resource,
// a line per capacity UOM of one resource with overload indicators, and for
// one UOM the used capacity as bars and its categories' capacity stacked.
// Read-only; it publishes the current row's resource and UOM with the
// horizon to its details.

#include <memory>

#include "foundation/OVDateGroup_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationDatamodule_DM.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationOptionForm_FRM.h"

class TButton;
class TChartSeries;
class TEdit;
class TImageList;
class TIniOut;
class TLabel;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVChartView;
class TOVColumnChooserDialog;
class TOVContextCompare;
class TOVDBNavigator;
class TOVDragDropListView;
class TOVMetric;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TTabSheet;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

// The kinds of listed objects, by the image of their entry.
enum TOVCapacityKind : int32_t { ckSite, ckWarehouse, ckWarehouseFrom, ckWarehouseTo, ckStorage, ckTransport };

// The toolbar and chart menu open the detailed views step by step. View 2 is enabled from view 1
// once a series is selected there, and view 3 from view 2 in the same way; from view 3 the way
// back to 2 stays open.
class TOVCapacityUtilizationForm : public TOVDataAppletForm {
  OV_CLASS(TOVCapacityUtilizationForm, TOVDataAppletForm)
 public:
  explicit TOVCapacityUtilizationForm(const TOVContainedFormArgs& args);
  ~TOVCapacityUtilizationForm() override;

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
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void TransactionRefreshed() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void BeforeClose() override;

  // ---- operations
  void AddObject(const QString& key, int32_t id);
  void ApplyContext(IOVMasterData* master);
  void Refresh();
  void ServiceEnded();
  void SetView(int view);
  void SetResourceType(int type);
  void SetGroupMode(TOVGroupMode mode);
  void TakeHorizon();
  void ApplyOptions();
  void PublishContext();
  void ShowOptions();
  void RemoveConflicts();
  void ClearRequest();
  void ShowResource(int32_t id);
  // Whether a context key fits the current resource type.
  bool KeyFits(const QString& key) const;
  // The chart popup menu tests the result for null and then adds no default chart items.
  TOVChartView* ViewChartView(int view) const;
  void SetApplyEnabled(bool enabled);

  // ---- presentation
  void BuildToolbar();
  void UpdateToolbar();
  // Reads the metrics of DetailedRcsChartView for view 2 and view 3 alike, and shows a notice in
  // the other views.
  void UpdateMetricsPanel();
  void UpdateChartTitles();
  void UpdateCaption();
  QString TypeText();

  // ---- handlers
  void ApplyButtonClick() { Refresh(); }
  void ViewDragOver(TObject* source, bool onDetailedChart, bool& accept);
  void ViewDragDrop(TObject* source);
  void ChartAfterSelectionChange(TOVChart* chart);
  void ChartRemoveAllSeries();
  void GlobalChartViewAfterUpdate();
  void ChartPopupMenuPopup();
  void GridPopupMenuPopup();
  void ListViewPopupMenuPopup();
  void ColumnChooserButtonClick();
  void DetailedCapChartViewSeriesDefinitions0GetColor(TColor& color);
  // The kind is the clicked part of the chart; anything but a point of a series leaves the lines
  // empty.
  void DetailedCapChartGetHint(int kind, TChartSeries* series, int pointIndex, QStringList& lines);
  void ListRemoveMenuClick();
  void ListClearAllClick();
  void ChartChartLookChange(TOVChart* chart);

  // ---- state
  int32_t HelpContext = 0;
  // Runs from 0 to 3 and also indexes ViewItems; at -1 no view button is down and the indicators
  // are hidden.
  int View = -1;
  // Also the index into TypeItems.
  int ResourceType = 0;  // 0 storage, 1 transport
  int32_t CapacityMode = 2;
  TOVGroupMode GroupMode = ovgrOneDay;
  TDateTime StartDate = 0, EndDate = 0;
  bool RecomputeGroupMode = false;
  // The caption looks up the resource's code in views 2 and 3, and the UOM's code in view 3 only.
  int32_t SelectedResourceId = -1, SelectedUOMId = -1;
  // While true, the selector, request and resource type buttons are hidden, as are the matching
  // chart menu entries, and the charts' default menu loses its remove-all entry.
  bool Linked = false;
  QString SourceClass;
  // Starts true so that row changes in the grids publish nothing while the form is being set up.
  bool Constructing = true;
  // BuildGrids reads column labels from its datasets without a null test, so it has to be set
  // before the grids are built.
  TOVCapacityUtilizationDataModule* DataModule = nullptr;
  std::unique_ptr<TOVCapacityUtilizationOptions> Options;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVPickerAppletForm> Picker;
  // 0 means that no progress bar is held; the three chart views share this one cookie.
  int32_t ProgressCookie = 0;
  int BusyCount = 0;
  // The cookies of the toolbar, in the order the toolbar shows them.
  int32_t SelectorButton = -1, LegendButton = -1, IndicatorButton = -1, SeriesDataButton = -1, RequestButton = -1,
          GlobalButton = -1, DetailedRscButton = -1, DetailedCapButton = -1, GroupButton = -1, GroupMenuButton = -1,
          OptionsButton = -1, StorageButton = -1, TransportButton = -1;
  // Indexed by group mode, so a clicked cookie is turned back into a mode by its position.
  int32_t GroupMenuItems[4] = {-1, -1, -1, -1};

  // ---- the form's components
  TOVAppletTool *LeftAppletTool = nullptr, *RightAppletTool = nullptr, *BottomAppletTool = nullptr;
  TOVAppletTool *LegendAppletTool = nullptr, *DetailedRscLegendAppletTool = nullptr,
                *DetailedCapLegendAppletTool = nullptr;
  TOVAppletHostPanel* PickerAppletHostPanel = nullptr;
  TScrollBox* MetricScrollBox = nullptr;
  TLabel* NoMetricLabel = nullptr;
  TPanel* MetricPanel = nullptr;
  TEdit *PeriodsEdit = nullptr, *OverMinCostEdit = nullptr, *OverMinCostPctEdit = nullptr,
        *MaxMinCostDeltaEdit = nullptr, *OverCapacityEdit = nullptr, *OverCapacityPctEdit = nullptr,
        *MaxOverloadEdit = nullptr;
  TPageControl* MainPageControl = nullptr;
  TTabSheet *DropInfoTabSheet = nullptr, *GlobalTabSheet = nullptr, *DetailedRscTabSheet = nullptr,
            *DetailedCapTabSheet = nullptr;
  TOVDragDropListView* DragDropListView = nullptr;
  TImageList* ListImageList = nullptr;
  TButton* ApplyButton = nullptr;
  TOVChart *GlobalChart = nullptr, *DetailedRscChart = nullptr, *DetailedCapChart = nullptr;
  TOVChartLegend *GlobalChartLegend = nullptr, *DetailedRscChartLegend = nullptr, *DetailedCapChartLegend = nullptr;
  // DetailedRcsChartView is the one view of the three with metrics.
  TOVChartView *GlobalChartView = nullptr, *DetailedRcsChartView = nullptr, *DetailedCapChartView = nullptr;
  TButton* ColumnChooserButton = nullptr;
  TOVDBNavigator* DBNavigator = nullptr;
  // GlobalDataGrid serves the global and the detailed resource view, and DetailedCapDataGrid the
  // category view.
  TOVChartDBGrid *GlobalDataGrid = nullptr, *DetailedCapDataGrid = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TDataSource *ResourceDataSource = nullptr, *ResourceDataDataSource = nullptr, *CapacityUOMDataSource = nullptr,
              *CapacityUOMDataDataSource = nullptr, *CategoryDataSource = nullptr, *CategoryDataDataSource = nullptr;
  TPopupMenu *ChartPopupMenu = nullptr, *GridPopupMenu = nullptr, *ListViewPopupMenu = nullptr;
  TMenuItem *ViewMenu = nullptr, *GroupByMenu = nullptr, *TypeMenu = nullptr;
  // Indexed by view number; the menu handlers rely on it to check and enable entries.
  TMenuItem* ViewItems[4] = {};
  TMenuItem* GroupItems[4] = {};
  TMenuItem* TypeItems[2] = {};
  TMenuItem *ColumnSelectorMenuItem = nullptr, *ListRequestInfoItem = nullptr, *ListGlobalItem = nullptr,
            *ListRemoveItem = nullptr, *ListRemoveAllItem = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void HostResourceSelector();
  void BuildCharts();
  void BuildMetricsPanel();
  void BuildGrids();
  void BuildMenus();
  void RebuildChartView(TOVChartView* view);
  void BeginWork();
  void EndWork();
  QString Message(int32_t id);
  // Once set, row changes in the grids no longer publish a context.
  bool m_closing = false;
};
