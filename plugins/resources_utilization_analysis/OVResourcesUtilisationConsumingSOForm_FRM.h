#pragma once
// The Resource Plan applet: the supply-order steps that the plan puts on the
// units of production resources, resource groups, sites or site groups
// collected in a request list (dropped from the hosted resource selector or
// any applet, or given by a master or a drill-down), over the horizon; a
// grid of the steps with the planning constraints of the current one; the
// re-planning business rules; its context published for detail applets.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/chart/Chart.h"
#include "plugins/resources_utilization_analysis/OVConsumingSOOptionsForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSODataModule_DM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"

class TButton;
class TChartSeries;
class TEdit;
class TOVChartView;
class TOVGanttSeries;
class TStringList;
class TImageList;
class TIniOut;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVColumnChooserDialog;
class TOVContextCompare;
class TOVDBLookupDialog;
class TOVDBNavigator;
class TOVDragDropListView;
class TOVMemoryDatasetSorter;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;
struct IOVPreferencesService;

// A constraint line of the current step.
struct TOVConstraintInfo {
  TDateTime Date = 0;
  QString Caption;
  TColor Color = 0;
};

// The dates a constraint's detail shows around its available date: from the
// start of the week before its week to the day before the second week after.
std::pair<TDateTime, TDateTime> ConstraintWindow(TDateTime available);

class TOVResourcesUtilisationConsumingSOForm : public TOVDataAppletForm {
  OV_CLASS(TOVResourcesUtilisationConsumingSOForm, TOVDataAppletForm)
 public:
  explicit TOVResourcesUtilisationConsumingSOForm(const TOVContainedFormArgs& args);
  ~TOVResourcesUtilisationConsumingSOForm() override;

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
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void BeforeClose() override;

  // ---- requests and their completion
  void CreateSOStepMetrics();
  void SOStepServiceRefresh(TDateTime start, TDateTime end);
  void SOStepServiceUpdate(int32_t code);
  void HandleServiceTransactionRefresh();
  void HandleBRAfterRollBack();
  // ---- the business rules
  void CallSubcontractMOStepService(int32_t step, int32_t seconds);
  void CallChangeResourceService(int32_t step, int32_t resource);
  void CallDeleteSpecializedOperation(int32_t step, int32_t resource);
  void CallTransferSupplyOrderService(int32_t order, int32_t process, double quantity);
  void CallIBORResourceChangeService();
  // Every service start goes through here; a test puts a double in its place.
  using TServiceStarter = std::function<void(TOVDBService& service, std::function<void(int32_t code)> done)>;
  TServiceStarter ServiceStarter;

  // ---- operations
  void ClearAll();
  void RefreshGantt();
  void SetHorizon(TDateTime start, TDateTime end);
  void SetCapacityMode(uint8_t mode);
  // The horizon options in absolute mode with these dates (whole days).
  void SetAbsoluteHorizon(TDateTime start, TDateTime end);
  void SetLatenessThreshold(int32_t days);
  void SetStepListOnly(bool value);
  void SetUpdatePending(bool value);
  void LoadManufacturingOrder(int32_t order);
  void LoadStepConstraints();
  void PublishContext();
  // A detail drilled into from this applet with that verb is open.
  bool DrilledDetailExists(const QString& verb);
  void SetDateCaptions();
  void ShowOptionDialog();
  bool AddEntry(TOVRequestKind kind, int32_t id);
  // The values of key as entries of kind; whether one was added.
  bool AddRequestsFromContext(IOVMasterData* master, TOVRequestKind kind);

  // ---- re-planning the current step
  void AltResource();
  void AltSite();
  void SubContract();
  void ShowSubContractDialog(TDataSet& step);
  void IBOR();
  void UpdateToolBarButton();
  void PlanPopupMenuPopup();
  // The look-up dialogs run through here; a test puts a double in its place.
  std::function<bool(TOVDBLookupDialog& dialog)> LookupExecutor;
  TOVDBLookupDialog *ChangeResourceLookupDialog = nullptr, *ChangeItemQtyLookupDialog = nullptr;
  int32_t SubContractDuration = 0;  // seconds, the last one entered

  // ---- the gantt chart
  void ChangeView(int32_t view);
  // The block colour of the current points row in the view.
  TColor BlockColor(TDataSet& points, TColor viewColor) const;
  int LegendCount() const;
  void LegendInfo(int index, QString& caption, TColor& color);
  void GanttViewAfterUpdate();
  void GanttViewMetricUpdated();
  void GanttChartAfterSelectionChange();
  void GanttChartHint(TChartClickedPartStyle part, TChartSeries* series, int index, TStringList& lines);
  QString LeftAxisLabel(double value) const;
  void UpdateLeftAxisLabels();
  void PlaceFrozenTimeFence();
  void RemoveConstraintLines();
  // The series the view made, one per resource unit, in row order.
  std::vector<TOVGanttSeries*> PlanSeries() const;
  TEdit* MetricEdit(const QString& name) const;

  // ---- handlers
  void DragOver(TObject* source, bool& accept);
  void DragDrop(TObject* source, bool onChart);
  void RequestPopupMenuPopup();
  void RequestDeleteMenuItemClick();
  void RequestDeleteAllMenuItemClick();
  void StepsDataChange();

  // ---- state
  int32_t HelpContext = 0;
  TOVResourcesUtilisationConsumingSODataModule* DataModule = nullptr;
  std::unique_ptr<TOVConsumingSOCallBack> Options, EditedOptions;
  TOVViewInfoList ResourceLegend, OperationLegend, ItemLegend;
  std::vector<int32_t> PendingModifications;  // step ids changed by a committed change of resource
  int32_t View = 0;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  int32_t FilteredSupplyOrder = -1, FocusedSupplyOrder = -1, SelectedStep = -1;
  int32_t ManufacturingOrderID = -1;
  int32_t DrillDownClassID = 0;
  QString DrillDownSetting;
  bool UpdatePending = false;
  bool ExternalMaster = false;
  bool StepListOnly = false;
  bool RequestQueued = false;  // asked while the plan service ran: started when it ends
  int32_t MinLateness = 0, MaxLateness = 0;
  int32_t DurationPrecision = 2;
  int32_t SelectedView = 0;
  int32_t SubContractLeft = 10, SubContractTop = 10;
  ComPtr<IOVPreferencesService> PreferencesService;
  ComPtr<IOVPickerAppletForm> Picker;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, SeriesDataButton = -1, RequestButton = -1,
          GraphButton = -1, SubContractButton = -1, AltSiteButton = -1, AltResourceButton = -1, IBORButton = -1,
          OptionsButton = -1;
  int32_t ProgressCookie = 0;
  std::vector<TOVConstraintInfo> Constraints;
  int32_t LeftAxisLabelsSize = 0;
  double RowBound = 0;
  int32_t MetricsSupplyOrder = -1;  // its blocks count in full while the metrics are computed

  // ---- the form's components
  TOVAppletTool *ResourcePickerAppletTool = nullptr, *MetricsAppletTool = nullptr, *LegendAppletTool = nullptr,
                *SeriesDataAppletTool = nullptr;
  TOVAppletHostPanel* ResourcePickerAppletHostPanel = nullptr;
  TPanel* GraphPanel = nullptr;
  TPageControl* ChartPageControl = nullptr;
  TTabSheet *RequestTabSheet = nullptr, *PlanTabSheet = nullptr;
  TOVDragDropListView* DragInfoListView = nullptr;
  TImageList* ListViewImageList = nullptr;
  TButton* UpdateButton = nullptr;
  TOVChart* GanttChart = nullptr;
  TOVChartView* GanttView = nullptr;
  TPageControl* MetricsPageControl = nullptr;
  TTabSheet* EmptyIndicatorTabSheet = nullptr;
  std::map<QString, TEdit*> MetricEdits;
  TOVChartLegend* ChartLegend = nullptr;
  TPageControl* GridPageControl = nullptr;
  TTabSheet *StepsTabSheet = nullptr, *ConstraintsTabSheet = nullptr;
  TOVDBNavigator* StepsNavigator = nullptr;
  TOVChartDBGrid *StepsGrid = nullptr, *ConstraintGrid = nullptr;
  TOVMemoryDatasetSorter* StepsSorter = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TDataSource *SeriesDataSource = nullptr, *PointsDataSource = nullptr, *ConstraintDataSource = nullptr;
  TPopupMenu *PlanPopupMenu = nullptr, *StepsPopupMenu = nullptr, *ConstraintPopupMenu = nullptr,
             *RequestPopupMenu = nullptr;
  TMenuItem* ViewMenuItem = nullptr;
  TMenuItem *SubContractMenuItem = nullptr, *AltSiteMenuItem = nullptr, *AltResourceMenuItem = nullptr;
  TMenuItem *RequestDeleteMenuItem = nullptr, *RequestDeleteAllMenuItem = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void TraceLine(const char* method, const char* what);
  QString Message(int32_t id);
  void StartService(TOVDBService& service, std::function<void(int32_t code)> done);
  // Commits the rule's transaction; when committed, then() and both transactions refreshed.
  void CommitRule(int32_t code, const std::function<void()>& then = {}, bool refresh = true);
  void ReadLatenessPreferences(TOVConsumingSOCallBack& options);
  void ReadDurationPrecision();
  void HostResourceSelector();
  void BuildMenus();
  void BuildGrids();
  void BuildGantt();
  // The view off and every series of the chart freed.
  void ClearChart();
  void BuildLookupDialogs();
  bool ExecuteLookup(TOVDBLookupDialog& dialog);
  // The points dataset on its current row, or nullptr without rows.
  TDataSet* CurrentStep();
  void BuildIndicatorPanel();
  void ShowIndicatorPage(const char* name);
  void AddConstraintLines();
  TColor NamedColor(const char* name) const;
  const TOVViewInfoList* LegendList() const;
  // The middle of the block's part inside the horizon.
  double BlockMiddle(TChartSeries* series, int index, double fallback) const;
  void EndLoad();
  bool IsPlanServiceRunning();
  void RollbackBeforeRule();
  bool m_closing = false;
  bool m_loading = true;
  bool m_ruleRollback = false;
};
