#pragma once
// The Profitability applet ("Cash Flow Balance Graph"): sites and site
// groups dragged from the embedded site selector (or another applet) onto
// its list or chart are sent to "Cash Flow Metrics"; their daily revenues and
// expenses are charted as bars and the cumulative balance as a line, by day,
// week, month or year, with minimum, average and maximum metrics, a data
// grid and a pie-chart hint that breaks a bar down into its parts. The
// toolbar buttons, the drop-down group entries and the popup menus all run
// the form's actions; the panels' sizes and visibility are kept per user.

#include <memory>

#include "charts/OVChartView_CMP.h"
#include "plugins/cashflow_analysis/OVProfitabilityDatamodule_DM.h"

class TAction;
class TActionList;
class TButton;
class TEdit;
class TIniOut;
class TMenuItem;
class TOVColumnChooserDialog;
class TPopupMenu;
class TSpeedButton;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVDragDropListView;
class TOVHintPieChartForm;
class TPageControl;
class TTabSheet;
class TChartSeries;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

// The colours the applet registers, in order: name, caption message, default.
struct TOVProfitabilityColor {
  const char* name;
  int32_t caption;
  TColor color;
};
const std::vector<TOVProfitabilityColor>& ProfitabilityColors();

class TOVProfitabilityForm : public TOVDataAppletForm {
  OV_CLASS(TOVProfitabilityForm, TOVDataAppletForm)
 public:
  explicit TOVProfitabilityForm(const TOVContainedFormArgs& args);
  ~TOVProfitabilityForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void TransactionRefreshed() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void UserPreferencesChange() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void BeforeClose() override;

  // ---- the request
  bool AcceptsDrag(IOVMasterData* dragged);
  // Adds the sites and site groups of dragged; the count added.
  int DropMasterData(IOVMasterData* dragged);
  void RunRequest();
  void ClearResults();
  void RemoveSelected();
  void RemoveAll();
  // ---- pages and groups
  void ShowPage(bool graph);
  void SetGroupMode(TOVGroupMode mode);
  void NextGroupMode();
  void ShowOptionsDialog();
  void ReadHorizon();
  void ApplySeriesColors();
  void RefreshMetrics();
  // Checks the actions of the current group mode, page and panels shown,
  // enables "Clear List" for a list with items; the menu items follow.
  void UpdateActions();
  void ShowPanel(TOVAppletTool* tool, bool visible);
  void ChartPopupPopup();
  void ListPopupPopup();
  void GridPopupPopup();
  // The pie-chart hint of a point; nullptr for none.
  TWinControl* HintControl(TChartSeries* series, int pointIndex);
  QString Message(int32_t id);

  // ---- handlers
  void BeforeServiceStart();
  void ServiceDone();

  TOVProfitabilityDatamodule* DataModule = nullptr;
  std::unique_ptr<TOVProfitabilityOptions> Options;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPickerAppletForm> SiteSelector;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  TOVGroupMode GroupMode = ovgrOneDay;
  bool GraphShown = true;
  bool AutoGroupMode = false;
  bool PendingGroupModeSet = false;
  TOVGroupMode PendingGroupMode = ovgrOneDay;
  TDateTime HintDate = 0;
  int32_t SelectedView = 0;
  bool Constructing = false;
  bool UpdateEnabled = false;
  // The progress bar of the chart calculation, while captured.
  int32_t ProgressCookie = 0;
  bool ProgressCaptured = false;
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, SeriesDataButton = -1, RequestButton = -1,
          GraphButton = -1, GroupButton = -1, GroupMenuButton = -1, OptionsButton = -1;
  int32_t GroupEntries[4] = {-1, -1, -1, -1};

  TActionList* ActionList = nullptr;
  // Day, week, month, year.
  TAction* GroupActions[4] = {};
  TAction *RequestInfoAction = nullptr, *GraphAction = nullptr, *ShowDataGridAction = nullptr,
          *ShowMetricsAction = nullptr, *ShowLegendAction = nullptr, *ShowSelectorAction = nullptr,
          *OptionsAction = nullptr, *ClearListAction = nullptr, *GroupByAction = nullptr;
  TPopupMenu *ChartPopup = nullptr, *ListPopup = nullptr, *GridPopup = nullptr;
  TMenuItem *ListRemoveItem = nullptr, *ColumnSelectorItem = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TSpeedButton* ColumnSpeedButton = nullptr;
  TIniOut* IniOut = nullptr;

  TOVAppletTool *PickerAppletTool = nullptr, *MetricsAppletTool = nullptr, *SeriesDataAppletTool = nullptr,
                *LegendAppletTool = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet *RequestTabSheet = nullptr, *GraphTabSheet = nullptr;
  TOVDragDropListView* DragDropListView = nullptr;
  TButton* ApplyButton = nullptr;
  TOVChart* Chart = nullptr;
  TOVChartLegend* ChartLegend = nullptr;
  TOVChartView* ChartView = nullptr;
  TOVChartDBGrid* ChartDataGrid = nullptr;
  TDataSource* DataSource = nullptr;
  TOVHintPieChartForm* HintForm = nullptr;
  // The nine metric edits: revenues, expenses, balance; each minimum, average, maximum.
  TEdit* MetricEdits[3][3] = {};

 protected:
  void AfterConstruction() override;

 private:
  void CreateLayout();
  void CreateChartView();
  void CreateToolbar();
  void CreateActions();
  void CreateMenus();
  // A proxy that runs action from the toolbar button of the cookie.
  void BindButton(TAction* action, int32_t cookie);
  // A menu item under parent that shows and runs action.
  TMenuItem* ActionItem(TMenuItem* parent, TAction* action, bool radio);
  void TraceLine(const char* method, const char* what);
  void SetUpdateEnabled(bool value);
  std::vector<std::pair<TMenuItem*, TAction*>> m_actionItems;
  bool m_closing = false;
};
