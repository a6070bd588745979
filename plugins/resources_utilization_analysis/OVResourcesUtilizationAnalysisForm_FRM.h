/*
 * Declares a form that shows resource load in a global and a detailed chart, with a legend, a
 * metrics panel and a grid, all fed by one data module. Both chart views read the same series and
 * points datasets, so turning the page rewires the points dataset, the legend and the grid to the
 * chart that comes on top. Aggregation, view type, view mode and buffer choices are stored in
 * Options, and the view on top is then restarted to redraw with them. Selecting a single series in
 * the global chart sets SelectedResourceID, without which the detailed page does not open. The
 * Build methods must have run before the charts are used, since the other methods look up series,
 * lines and metrics by the names given there.
 */
#pragma once
// The Resource Utilization applet: production resources, resource groups,
// sites and site groups collected in a request list (dropped from the core
// plug-in's resource selector or any other applet, or given by a master),
// whose load over the horizon the object server computes; a global chart, a
// detailed chart of one resource, a metrics panel and a grid of the points.
// It publishes the current point's resource and dates as a master.

#include <cmath>
#include <map>
#include <memory>

#include "foundation/OVDateGroup_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationDataModule_DM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisOptionsForm_FRM.h"

class TButton;
class TEdit;
class TGroupBox;
class TIniOut;
class TOVChartView;
class TOVColumnChooserDialog;
class TOVMetric;
class TOVReportGenerator;
class TChartSeries;
struct IOVDBService;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVContextCompare;
class TOVDBNavigator;
class TOVDragDropListView;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;
struct IOVPreferencesService;

// The kinds of requested objects: the list's image index.
enum TOVRequestKind : int32_t { rkSiteGroup, rkSite, rkResourceGroup, rkProductionResource };

class TOVResourcesUtilisationAnalysistForm : public TOVDataAppletForm {
  OV_CLASS(TOVResourcesUtilisationAnalysistForm, TOVDataAppletForm)
 public:
  explicit TOVResourcesUtilisationAnalysistForm(const TOVContainedFormArgs& args);
  ~TOVResourcesUtilisationAnalysistForm() override;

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
  void NewMasterConnecting(IOVMasterData* master) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionRefreshed() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void BeforeClose() override;

  // ---- operations
  void SetRequestPending(bool value);
  void UpdateMasterContext();
  // The target object itself is kept and filled through Assign, so pointers to it stay valid.
  static void CopyOptions(const TOVResourcesUtilizationCallBack& from, TOVResourcesUtilizationCallBack& to) {
    to.Assign(&from);
  }
  void RestartChartView();
  void ShowOptionDialog();
  // Besides turning the page this starts the load of a pending request, even when the global chart
  // was already on top.
  void SetResourceChartOnTop();
  // Needs exactly one selected series in the global chart and a valid SelectedResourceID;
  // otherwise the page stays as it is.
  void SetDetailledChartOnTop();
  void SetGroupMode(TOVGroupMode mode);

  // ---- the loads
  void ResourceUtilizationServiceRefresh();
  void ResourceUtilizationServiceUpdate(IOVDBService* service, int32_t code);
  void DetailledResourceUtilizationServiceRefresh(int32_t resourceID);
  void DetailledResourceUtilizationServiceUpdate(IOVDBService* service, int32_t code);
  void ResourceUtilizationClearData();
  void DetailedUtilizationClearData();
  // The detailed page takes a result of -1 to mean that the resource is not in the series dataset
  // and has to be loaded.
  int32_t LocateSeriesRecord(int32_t resourceID);
  bool IsRequestClass(int32_t recordID);

  // ---- charts, metrics and grid
  void SetChartLook(TOVChart* chart);
  void SetVerticalAxis(TOVChart* chart);
  // The type is 0 for all resources together, 1 for one series per site, 2 for one per resource.
  // Without restart the datasets are rebucketed but the view is not redrawn.
  void SetAggregateType(uint8_t type, bool restart);
  void SetAggregateTypeControls();
  void SetGroupModeControls();
  void SetViewType(uint8_t type, bool restart);
  // Mode 0 shows percentages and 1 shows hours.
  void SetViewMode(uint8_t mode, bool restart);
  // Mode 0 shows the time and planning buffers, 1 the work buffer, 2 none.
  void SetBufferMode(uint8_t mode, bool restart);
  void SetViewTypeControls();
  void SetViewModeControls();
  void SetBufferModeControls();
  void HideDetailedSeries();
  void ShowDetailedSeries();
  void ShowResourceChartLines();
  void ShowDetailedChartLines();
  void HideStaticLines();
  // Both views write into the same edits, so the page methods let just the view on top calculate
  // its metrics.
  void ShowCapacityMetrics(TOVChartView* view);
  void ShowDetailedMetrics(TOVChartView* view);
  // The metrics panel's edit of a metric ("Used"), or of its percentage ("UsedPct").
  TEdit* MetricEdit(const QString& name) const;
  // Entries for every value of the four object keys of master, in the kinds' given order.
  void AddEntriesFrom(IOVMasterData* master, std::initializer_list<TOVRequestKind> kinds);
  bool AddEntry(TOVRequestKind kind, int32_t id);
  bool IsServiceRunning();

  // ---- handlers
  void ResourceChartDragOver(TObject* source, bool& accept);
  void ResourceChartDragDrop(TObject* source, bool onChart);
  void DragInfoListViewChanged();
  void DragDropInfoPopupMenuPopup();
  void RequestDeleteMenuItemClick();
  void RequestDeleteAllMenuItemClick();
  void UpdateButtonClick();
  void ResourceChartAfterSelectionChange();
  void ResourceChartStaticLines0ValueChange(double value);
  void ResourceChartGetHint(int kind, TChartSeries* series, int pointIndex, QStringList& lines);
  void DetailledChartGetHint(int kind, TChartSeries* series, int pointIndex, QStringList& lines);
  void ChartLegendGetLegendInfo(int index, QString& caption);
  void OverloadMetricsCanCalc(TOVMetric* metric, bool& canCalc);
  // Can turn visible off but does not turn it on; a series that passes the filters keeps the value
  // handed in.
  void ResourceUtilizationViewSeriesDefinitions0GetSeriesVisibility(int32_t seriesRowId, bool& visible);
  void RemoveAllSeries();
  int OVChartDBGridUpdateReportHeader(TOVReportGenerator* generator);
  void ResourceChartPopupMenuPopup();
  void DetailledChartPopupMenuPopup();

  // ---- state
  int32_t HelpContext = 0;
  TOVResourcesUtilisationDataModule* DataModule = nullptr;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  // 1 is the global chart and 2 the detailed one. RestartChartView picks its view by this number,
  // so it is set before the view is restarted.
  int ViewPage = 1;
  // SetGroupMode keeps this in step with the data module and both views; assigning the field alone
  // leaves the charts on the old grouping.
  TOVGroupMode GroupMode = ovgrOneDay;
  // Mirrored in Options->AggregationType; SetAggregateType writes both. A resource can be picked
  // for the detailed chart only while this is 2.
  uint8_t AggregationType = 2;
  bool RequestPending = false;
  bool ExternalMaster = false;
  bool PickerWasVisible = true;
  // COVAPIInvalidRecordID means that no resource is selected, which also keeps the detailed
  // chart's toolbar button disabled.
  int32_t SelectedResourceID = COVAPIInvalidRecordID;
  QString SelectedResourceCode;
  int32_t SelectedView = 0;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  // Options must exist before the chart handlers run, since most of them read it without a test.
  std::unique_ptr<TOVResourcesUtilizationCallBack> Options, EditedOptions;
  ComPtr<IOVPreferencesService> PreferencesService;
  ComPtr<IOVPickerAppletForm> Picker;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  // -1 marks a button that has not been made; SetGroupModeControls tests GroupButton for this
  // before it touches the group menu.
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, SeriesDataButton = -1, RequestButton = -1,
          ResourceGraphButton = -1, DetailledGraphButton = -1, GroupButton = -1, GroupMenuButton = -1,
          OptionsButton = -1;
  // Indexed like GroupItems, by group mode from day to year.
  int32_t GroupMenuItems[4] = {-1, -1, -1, -1};
  int32_t ProgressCookie = 0;

  // ---- the form's components
  TOVAppletTool* ResourcePickerAppletTool = nullptr;
  TOVAppletHostPanel* ResourcePickerAppletHostPanel = nullptr;
  TPanel* FormClientPanel = nullptr;
  TOVAppletTool *MetricsAppletTool = nullptr, *LegendAppletTool = nullptr, *SeriesDataAppletTool = nullptr;
  TOVChartLegend* ChartLegend = nullptr;
  TPanel* ChartPanel = nullptr;
  TPageControl* ChartPageControl = nullptr;
  TTabSheet *DragDropInfoTabSheet = nullptr, *ResourceTabSheet = nullptr, *DetailedTabSheet = nullptr;
  TOVDragDropListView* DragInfoListView = nullptr;
  TButton* UpdateButton = nullptr;
  TOVChart *ResourceChart = nullptr, *DetailledChart = nullptr;
  TOVChartView *ResourceUtilizationView = nullptr, *DetailedChartView = nullptr;
  TPopupMenu *ResourceChartPopupMenu = nullptr, *DetailledChartPopupMenu = nullptr, *GridPopupMenu = nullptr;
  // "All resources", "Resources with same site", "None".
  TMenuItem* AggregateItems[3] = {};
  // "Group By" of the global and of the detailed pop-up, by group mode (day to year).
  TMenuItem* GroupItems[2][4] = {};
  // Indexed by mode number and not by place in the menu, where "Hours" comes first.
  TMenuItem* ViewModeItems[2] = {};    // "Percentage", "Hours"
  TMenuItem* ViewTypeItems[4] = {};    // setup vs production, lateness, order status, allocation
  TMenuItem* BufferItems[3] = {};      // "Time", "Work", "None"
  TMenuItem* GridColumnSelectorMenuItem = nullptr;
  TOVColumnChooserDialog* OVColumnChooserDialog = nullptr;
  TGroupBox *CapacityGroupBox = nullptr, *OverloadGroupBox = nullptr;
  // The "Detailed Time Use" boxes, by view type.
  TGroupBox* DetailedTimeUseBoxes[4] = {};
  TOVDBNavigator* OVDBNavigator = nullptr;
  TOVChartDBGrid* OVChartDBGrid = nullptr;
  TDataSource *RUSeriesMemDataSource = nullptr, *RUPointsMemDataSource = nullptr;
  TPopupMenu* DragDropInfoPopupMenu = nullptr;
  TMenuItem *RequestDeleteMenuItem = nullptr, *RequestDeleteAllMenuItem = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  // Traces a method's entry and exit at level 4.
  class TTraceScope {
   public:
    // Keeps the bare pointer to the method name, so the text must outlive the scope; the callers
    // pass string literals.
    TTraceScope(TOVResourcesUtilisationAnalysistForm& form, const char* method) : m_form(form), m_method(method) {
      Line(QStringLiteral(" : Entering"));
    }
    // Runs on early returns too, so the exit is traced whichever way the method is left.
    ~TTraceScope() { Line(QStringLiteral(" : Exiting")); }

   private:
    void Line(const QString& what) {
      // The service is asked for anew for each line, and without one nothing is written.
      if (ComPtr<IOVTraceService> trace = m_form.GetTraceService())
        trace->Trace(4, m_form.ClassName() + u'.' + QLatin1StringView(m_method) + what);
    }
    TOVResourcesUtilisationAnalysistForm& m_form;
    const char* m_method;
  };
  TDateTime RoundedHorizonEnd();
  void HostResourceSelector();
  void ReadLatenessPreferences(TOVResourcesUtilizationCallBack& options);
  void ReadHorizon();
  void ApplyThreshold();
  void ClearSelection();
  void BuildCharts();
  void BuildMetricsPanel();
  void BuildMenus();
  void BuildGrid();
  void EndLoad();
  TOVResourcesUtilisationDataModule::TLoadProgress LoadProgress();
  double FrozenTimeFence();
  double LastOnHandUpdate();
  QString CapacityModeText();
  QString HintValue(TChartSeries* series, int pointIndex, bool detailed);
  QString Message(int32_t id);
  // Filled by BuildMetricsPanel. The key is the metric's name, with "Pct" added for its
  // percentage, so "Used" and "UsedPct" are two edits of one row.
  std::map<QString, TEdit*> m_metricEdits;
  bool m_closing = false;
};
