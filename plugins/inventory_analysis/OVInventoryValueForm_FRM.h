#pragma once
// The Inventory Value applet: the money value of the inventory available,
// in process and in transit of the objects named by the master (the hosted
// item selector or another applet) or dropped on the charts, over the
// horizon, in three views: the total of all objects as stacked bars, one
// line per object, or one object's totals per group with their daily
// minimum, average and maximum; indicators of the current view, a grid of
// the chart data, the grouping by day, week, month or year, and the options
// and colours kept per user.

#include <memory>

#include "charts/OVChartView_CMP.h"
#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryValueDatamodule_DM.h"

class TCheckBox;
class TEdit;
class TIniOut;
class TMenuItem;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVChartLegend;
class TOVColumnChooserDialog;
class TOVContextCompare;
class TPageControl;
class TPopupMenu;
class TSpeedButton;
class TTabSheet;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

// The options exchanged with the options dialog.
class TOVInventoryValueCallBack : public TOVOptionsFormCallback {
  OV_CLASS(TOVInventoryValueCallBack, TOVOptionsFormCallback)
 public:
  void Assign(const TPersistent* source) override;

  bool ShowInventoryAvailable = true, ShowWIP = true, ShowInTransit = true;
  bool AutomaticHorizon = false;
  // Set by OK; the applet applies the options once and clears it.
  bool Changed = false;
};

// The options dialog: the horizon and colour pages, the series shown and the
// automatic horizon.
class TOVInventoryValueOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVInventoryValueOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  // At least one of the three series stays checked.
  void ShowValueCheckBoxClick(TCheckBox* clicked);

  TCheckBox* InventoryValueCheckBox = nullptr;
  TCheckBox* WIPValueCheckBox = nullptr;
  TCheckBox* InTransitValueCheckBox = nullptr;
  TCheckBox* AutomaticHorizonCheckBox = nullptr;

 protected:
  void AfterConstruction() override;
};

class TOVInventoryValueForm : public TOVDataAppletForm {
  OV_CLASS(TOVInventoryValueForm, TOVDataAppletForm)
 public:
  explicit TOVInventoryValueForm(const TOVContainedFormArgs& args);
  ~TOVInventoryValueForm() override;

  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);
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
  void Notified(IOVMasterData* master, bool settled) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void DrillDownContextSetting(IOVMasterData* master, int32_t classType, const QString& classIndexName) override;

  // ---- operations
  void LoadOptions();
  void SaveOptions();
  void ApplyOptions();
  void ApplyAutomaticHorizon(bool value);
  void SetHorizon();
  void ReloadAllItems();
  void ShowOptionDialog();
  void SetView(uint8_t view);
  void ChangeGroupMode(uint8_t mode);
  void CycleGroupMode();
  bool CanShowDetailed();
  void SetButtonState();
  void SetMenuState();
  void InvalidateViews();
  TOVChartView* CurrentChartView() const;
  void RemoveSelectedItems();
  void RemoveAllItems();
  void RefreshMetrics();
  // The menu's show items: one of the three series stays shown.
  void ShowValueMenuClick(TMenuItem* item);
  bool HasAcceptedObject(IOVMasterData* master);
  // Asks for every accepted object of a master's or a drop's context not
  // shown yet, after the horizon it names.
  void LoadValuesFromMaster(IOVMasterData* master);

  // ---- handlers
  void ChartDragOver(TObject* source, bool& accept);
  void ChartDragDrop(TObject* source);
  void ChartAfterSelectionChange(TOVChart* chart);
  void MultiItemChartDblClick();
  void ChartPopupPopup();
  void ChartViewAfterUpdate();
  void BeforeServiceStart();
  void AfterServiceFinished();

  // ---- state
  TOVInventoryValueDatamodule* DataModule = nullptr;
  std::unique_ptr<TOVInventoryValueCallBack> Options;
  std::unique_ptr<TOVContextCompare> ContextCompare;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPickerAppletForm> ItemSelector;
  uint8_t View = 0;       // 0 Total, 1 Individual, 2 Detailed
  uint8_t GroupMode = 0;  // 0 day, 1 week, 2 month, 3 year
  bool AutomaticHorizon = false;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  bool HorizonChanged = false;
  bool DrillDown = false;
  bool ExternalMaster = false;
  bool ServiceBusy = false;
  bool ViewNeedsRefresh[3] = {true, true, true};
  int32_t SelectedViewIndex = 0;
  int32_t ProgressCookie = 0;
  bool Constructing = false;
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, TotalButton = -1, IndividualButton = -1,
          DetailedButton = -1, SeriesDataButton = -1, GroupCycleButton = -1, GroupMenuButton = -1,
          OptionsButton = -1;
  int32_t GroupEntries[4] = {-1, -1, -1, -1};

  // ---- the form's components
  TOVAppletTool* LeftAppletToolPanel = nullptr;
  TOVAppletHostPanel* PickerAppletHostPanel = nullptr;
  TOVAppletTool *MetricsAppletTool = nullptr, *SeriesDataAppletTool = nullptr;
  TOVAppletTool *LegendAppletTool = nullptr, *MultiItemLegendAppletTool = nullptr, *DetailLegendAppletTool = nullptr;
  TOVChartLegend *ChartLegend = nullptr, *MultiItemChartLegend = nullptr, *DetailChartLegend = nullptr;
  TPageControl* MasterPageControl = nullptr;
  TTabSheet *StackTabSheet = nullptr, *MultiTabSheet = nullptr, *DetailTabSheet = nullptr;
  TOVChart *StackChart = nullptr, *MultiItemChart = nullptr, *StatChart = nullptr;
  TOVChartView *StackChartView = nullptr, *MultipleItemChartView = nullptr, *DetailedChartView = nullptr;
  // Minimum, average and maximum of inventory available, WIP, in transit and total.
  TEdit* MetricEdits[4][3] = {};
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TSpeedButton* ColumnChooserButton = nullptr;
  TOVChartDBGrid* ChartDataGrid = nullptr;
  TDataSource *ItemDataSource = nullptr, *DataDataSource = nullptr, *CumulDataSource = nullptr;
  TPopupMenu* ChartPopup = nullptr;
  TMenuItem *StackViewMnu = nullptr, *MultipleItemViewMnu = nullptr, *StatisticsMenu = nullptr;
  TMenuItem* ShowValueMenus[3] = {};
  TMenuItem* GroupModeMenus[4] = {};
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateLayout();
  void CreateChartViews();
  void CreateMetricsPanel();
  void CreateGrid();
  void CreateMenus();
  void CreateDataModule();
  void CreateToolbar();
  void CreateItemSelector();
  void RegisterColors();
  void RequestItem(int32_t id);
  void DeactivateChartViews();
  QString Message(int32_t id);
  bool m_closing = false;
};
