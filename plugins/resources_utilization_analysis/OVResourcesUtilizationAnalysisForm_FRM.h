#pragma once
// The Resource Utilization applet: production resources, resource groups,
// sites and site groups collected in a request list (dropped from the core
// plug-in's resource selector or any other applet, or given by a master),
// whose load over the horizon the object server computes; a global chart, a
// detailed chart of one resource, a metrics panel and a grid of the points.
// It publishes the current point's resource and dates as a master.

#include <memory>

#include "foundation/OVDateGroup_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationDataModule_DM.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationOptions_FRM.h"

class TButton;
class TIniOut;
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
  static void CopyOptions(const TOVResourcesUtilizationCallBack& from, TOVResourcesUtilizationCallBack& to) {
    to.Assign(&from);
  }
  void RestartChartView();
  void ShowOptionDialog();
  void SetResourceChartOnTop();
  void SetDetailledChartOnTop();
  void SetGroupMode(TOVGroupMode mode);
  // The global load (its requests come later): clears the pending request.
  void ResourceUtilizationServiceRefresh();
  void ResourceUtilizationClearData();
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

  // ---- state
  int32_t HelpContext = 0;
  TOVResourcesUtilisationDataModule* DataModule = nullptr;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  int ViewPage = 1;
  TOVGroupMode GroupMode = ovgrOneDay;
  uint8_t AggregationType = 2;
  bool RequestPending = false;
  bool ExternalMaster = false;
  bool PickerWasVisible = true;
  int32_t SelectedResourceID = COVAPIInvalidRecordID;
  QString SelectedResourceCode;
  int32_t SelectedView = 0;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  std::unique_ptr<TOVResourcesUtilizationCallBack> Options, EditedOptions;
  ComPtr<IOVPreferencesService> PreferencesService;
  ComPtr<IOVPickerAppletForm> Picker;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, SeriesDataButton = -1, RequestButton = -1,
          ResourceGraphButton = -1, DetailledGraphButton = -1, GroupButton = -1, GroupMenuButton = -1,
          OptionsButton = -1;
  int32_t GroupMenuItems[4] = {-1, -1, -1, -1};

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
  TOVDBNavigator* OVDBNavigator = nullptr;
  TOVChartDBGrid* OVChartDBGrid = nullptr;
  TDataSource *RUSeriesMemDataSource = nullptr, *RUPointsMemDataSource = nullptr;
  TPopupMenu* DragDropInfoPopupMenu = nullptr;
  TMenuItem *RequestDeleteMenuItem = nullptr, *RequestDeleteAllMenuItem = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  class TTraceScope;
  void HostResourceSelector();
  void ReadLatenessPreferences(TOVResourcesUtilizationCallBack& options);
  void ReadHorizon();
  void ApplyGroupControls();
  void ApplyThreshold();
  void ClearSelection();
  QString Message(int32_t id);
  bool m_closing = false;
};
