#pragma once
// The Changeover Optimization applet: warehouse items of one site dropped
// from the item selector as items to replace and replacements, the items
// the replacement touches (each to analyse or not), and per bucket the
// total opportunity cost against the total potential loss of keeping the
// items to replace, with the changeover point where the first reaches the
// second, found automatically or set by hand. The applet only reads.

#include <memory>
#include <vector>

#include "charts/OVChartView_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/Grids.h"
#include "plugins/inventory_analysis/OVChangeoverOptimizationDatamodule_DM.h"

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
class TOVDateTimeEdit;
class TOVReportGenerator;
class TOVStaticLine;
class TOVUnitEdit;
class TPageControl;
class TPopupMenu;
class TRadioButton;
class TRzSplitter;
class TTabSheet;
struct IOVColorOptions;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

// A request list's grid: a header cell and one code per row below it, at
// least two rows, the column as wide as the grid.
class TOVRequestGrid : public TStringGrid {
  OV_CLASS(TOVRequestGrid, TStringGrid)
 public:
  TOVRequestGrid(TComponent* owner, QWidget* parent, const QString& header);
  // The code at row (the list's length), the row count grown when needed.
  void PutCode(int row, const QString& code);
  // The row holding code removed, rows below moved up; an emptied last row
  // is dropped down to two rows.
  void RemoveCode(const QString& code);
  void ClearCodes();
  void AutoSizeColumns();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

struct TOVObjectInfo {
  int32_t ID;
  QString Code;
};
struct TOVAnalyseInfo {
  int32_t ID;
  bool Analyse;
  bool Seen;
};
struct TOVUseUpInfo {
  double Date, CumulativeDemandQty, CumulativeDemandValue, CumulativeUnCommittedSupply, ReleasedSupplyInv,
      FutureCommittedSupply;
};

class TOVChangeoverOptimizationForm : public TOVDataAppletForm {
  OV_CLASS(TOVChangeoverOptimizationForm, TOVDataAppletForm)
 public:
  explicit TOVChangeoverOptimizationForm(const TOVContainedFormArgs& args);
  ~TOVChangeoverOptimizationForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredFields(TOVRequiredFieldsList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void UserPreferencesChange() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TransactionRefreshed() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  void BeforeClose() override;

  // ---- the request
  void GridDragOver(TObject* source, bool& accept);
  void GridDragDrop(TOVRequestGrid* grid, TObject* source);
  void RemoveFromRequest(TOVRequestGrid* grid, QString code);
  void RemoveAllFromRequest(TOVRequestGrid* grid);
  void RequestImpactedItems();
  void SynchronizeAnalyseFlags();
  void AnalyseChange();
  void ResetAnalyse();
  // ---- the optimisation and the chart
  void RequestOptimization();
  void RedrawChart();
  void ComputeAutomaticChangeover();
  void SetChangeoverDate(double date);
  void SetChangeoverDemand(double demand);
  void RefreshMetrics();
  void RefreshStaticLine();
  void ChartViewAfterUpdate();
  void CostReductionUnitEditChange();
  void AutomaticCheckBoxClick();
  void SetBottomAxisInDate(bool inDate);
  void SetGroupMode(uint8_t mode);
  void SetGroupStates();
  void ShowPage(bool graph);
  void ShowOptionDialog();
  void ChartGridUpdateReportHeader(TOVReportGenerator* generator);
  void LegendGetInfo(int index, QString& caption);

  // ---- state
  int32_t HelpContext = 0;
  TOVChangeoverOptimizationDataModule* DataModule = nullptr;
  std::unique_ptr<TOVUseUpOptimizationCallBack> Options, DialogOptions;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPickerAppletForm> ItemSelector;
  std::vector<TOVObjectInfo> ItemsToReplace, Replacements;
  std::vector<TOVAnalyseInfo> AnalyseList;
  std::vector<TOVUseUpInfo> UseUpInfos;
  int32_t AnalysedCount = 0;
  int32_t SiteID = COVAPIInvalidRecordID;
  double ChangeoverDate = 0, ChangeoverQty = 0, ChangeoverValue = 0;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  uint8_t GroupMode = 4;  // 0 day .. 3 year, 4 century (also: choose at the next redraw)
  bool NeedsUpdate = false;
  double AppliedCostReduction = 25;
  int32_t Precision = 2;
  int32_t SelectedView = 0;
  bool AnalyseSyncDone = true;
  // A service is running; a request for it meanwhile is dropped.
  bool ImpactRunning = false, OptimizationRunning = false;
  bool ShowOpportunityCost = false, ShowPotentialLoss = false;
  int32_t ProgressCookie = 0;
  int32_t SelectorButton = -1, LegendButton = -1, MetricsButton = -1, ImpactedButton = -1, RequestButton = -1,
          GraphButton = -1, SeriesDataButton = -1, GroupCycleButton = -1, GroupMenuButton = -1, OptionsButton = -1;
  int32_t GroupEntries[4] = {-1, -1, -1, -1};
  // The group cycle button's bitmap; none for century.
  QString GroupCycleBitmap;

  // ---- the form's components
  TOVAppletTool* PicketAppletTool = nullptr;
  TOVAppletHostPanel* SitePickerAppletHostPanel = nullptr;
  TPageControl* UseUpPageControl = nullptr;
  TTabSheet *ReplacementTabSheet = nullptr, *GraphTabSheet = nullptr;
  TRzSplitter* RequestSplitter = nullptr;
  TOVRequestGrid *ToReplaceGrid = nullptr, *ReplacementGrid = nullptr;
  TButton* UpdateButton = nullptr;
  TOVChart* UseUpChart = nullptr;
  TOVChartView* ChartView = nullptr;
  TOVStaticLine* ChangeoverLine = nullptr;
  TOVAppletTool *LegendAppletTool = nullptr, *MetricsAppletTool = nullptr, *SeriesDataAppletTool = nullptr,
                *GridAppletTool = nullptr;
  TOVChartLegend* OVChartLegend = nullptr;
  TEdit* ImpactedItemEdit = nullptr;
  TOVUnitEdit* CostReductionUnitEdit = nullptr;
  TRadioButton *DateRadioButton = nullptr, *DemandRadioButton = nullptr;
  TOVDateTimeEdit* ChangeoverDateEdit = nullptr;
  TEdit* DemandEdit = nullptr;
  TCheckBox* AutomaticCheckBox = nullptr;
  TOVChartDBGrid* ChartGrid = nullptr;
  TOVChartDBGrid* ImpactedItemGrid = nullptr;
  TDataSource *ImpactedDataSource = nullptr, *ChartDataSource = nullptr;
  TOVColumnChooserDialog* ColumnChooserDialog = nullptr;
  TPopupMenu *ChartPopup = nullptr, *RequestPopup = nullptr, *ImpactedPopup = nullptr, *ChartGridPopup = nullptr;
  TMenuItem *GroupByMenu = nullptr, *DatesMenu = nullptr, *DemandMenu = nullptr;
  TMenuItem* GroupMenuEntries[4] = {};
  TMenuItem *OpportunityCostMenu = nullptr, *PotentialLossMenu = nullptr, *RemoveMenu = nullptr,
            *RemoveAllMenu = nullptr, *ResetMenu = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateLayout();
  void CreateChartView();
  void CreateMetricsPanel();
  void CreateGrids();
  void CreateMenus();
  void CreateToolbar();
  void CreateItemSelector();
  void RegisterColors();
  void ReadHorizon();
  // The request splitter between 20 and 80 %.
  void HoldRequestSplitter();
  void StartService(TOVDBService* service, std::function<void(int32_t result, bool ok)> done);
  void PurgeRequestLists();
  std::vector<int32_t> Ids(const std::vector<TOVObjectInfo>& list) const;
  bool InDemandInValue() const { return ItemsToReplace.size() >= 2; }
  bool GraphShowing() const;
  QString Message(int32_t id);
  TOVRequestGrid* m_menuGrid = nullptr;
  bool m_closing = false;
};
