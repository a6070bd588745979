#pragma once
// The Transaction Viewer: one warehouse item's supply and demand
// transactions as shapes on a date axis within a horizon (supplies above,
// demands below on an inverted axis), the allocations between them as
// links, and the projected inventory as a daily line in a second chart. The
// item comes from the embedded item selector, a master applet or a drop.

#include <map>
#include <memory>

#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/chart/Chart.h"
#include "plugins/transaction/OVTransactionGraphDataModule_DM.h"
#include "plugins/transaction/OVTransactionGraphOptionsForm_FRM.h"

class TIniOut;
class TLineSeries;
class TOVAppletHostPanel;
class TOVAppletTool;
class TOVChart;
class TOVChartLegend;
class TOVChartScrollBar;
class TOVChartView;
class TOVDBGrid;
class TOVTransactionSeries;
class TPopupMenu;
class TStringList;
struct IOVColorOptions;
struct IOVOptions;
struct IOVPickerAppletForm;

inline const QString TransactionViewerVerbGUID = QStringLiteral("{3CF2AA6C-FC13-11D3-8C2B-00805F53AE3F}");

class TOVTransactionGraphForm : public TOVDataAppletForm {
  OV_CLASS(TOVTransactionGraphForm, TOVDataAppletForm)
 public:
  explicit TOVTransactionGraphForm(const TOVContainedFormArgs& args);
  ~TOVTransactionGraphForm() override;

  static void RequiredGUIDs(QStringList& list);
  static void RequiredClasses(TOVRequiredClassesList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void UserPreferencesChange() override;
  void Notified(IOVMasterData* master, bool process) override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void BeforeClose() override;

  // ---- what the handlers do
  void SetHorizon(TDateTime start, TDateTime end);
  void BuildSeries();
  void Rebuild();
  // The item of a context: the first of the three keys with exactly one
  // value; invalid when none has. Reading stops at an error.
  static int32_t ItemOfContext(IOVMasterData* master);
  // A drag is taken when it holds a family, SKU or warehouse item.
  static bool AcceptsContext(IOVMasterData* master);
  // Shows the item (invalid: nothing happens).
  void ShowItem(int32_t itemID);
  void TransactionChartDragOver(TObject* source, bool& accept);
  void TransactionChartDragDrop(TObject* source);
  void TransactionChartGetHint(TChartClickedPartStyle part, TChartSeries* series, int pointIndex, TStringList& lines);
  void TransactionChartClickSeries(TChartSeries* series, int valueIndex, TMouseButton button, TShiftState shift);
  void TransactionChartAfterSelectionChange();
  void ChartLegendClick();
  void TransactionChartAfterDraw();
  void TransactionChartZoom();
  void SelectOptions();

  // ---- state
  int32_t ItemID = -1;
  TDateTime HorizonStart = 0, HorizonEnd = 0;
  int32_t SupplyMode = 1, DemandMode = 1;
  bool ZoomedToLinks = false, LinkZoomRequested = false, LinkClicked = false;
  double LeftMinimum = 0, LeftMaximum = 0, RightMinimum = 0, RightMaximum = 0;
  double SavedLeftMaximum = 0, SavedRightMaximum = 0;
  std::unique_ptr<TOVTransactionGraphOptionsCallBack> Options;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVOptions> ColorOptionsStore;
  ComPtr<IOVPickerAppletForm> ItemPicker;
  int32_t TreeButton = -1, LegendButton = -1, InventoryLineButton = -1, GridButton = -1, OptionsButton = -1;
  TOVTransactionGraphDataModule* DataModule = nullptr;

  // ---- the form's components
  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerAppletHostPanel = nullptr;
  TOVAppletTool* LegendAppletTool = nullptr;
  TOVChartLegend* ChartLegend = nullptr;
  TOVChart* TransactionChart = nullptr;
  TOVChartScrollBar* TransactionChartScrollBar = nullptr;
  TOVAppletTool* InventoryLineAppletTool = nullptr;
  TOVChart* InventoryLineChart = nullptr;
  TLineSeries* InventoryLineSeries = nullptr;  // owned by the form
  TOVAppletTool* GridAppletTool = nullptr;
  TOVDBGrid* TransactionDbGrid = nullptr;
  TPopupMenu* ChartPopupMenu = nullptr;
  TOVChartView* TransactionChartView = nullptr;
  TDataSource *TransactionDataSource = nullptr, *AllocationDataSource = nullptr, *SeriesDataSource = nullptr,
              *PointDataSource = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateItemPicker();
  void CreateToolbarButtons();
  void SetupAxes();
  void CreateColorOptions();
  void ApplyFilters();
  void BuildInventoryLine();
  void BuildPoints();
  void AddPoint(TOVTable& table, bool supply, int32_t seriesID, int32_t shape);
  void ShowSeriesWithBlocks();
  void RefreshChartView();
  void BuildAllocationLinks();
  void UpdateStaticLines();
  void NotifyItemDetails();
  void ApplyOptions();
  void AfterSeriesCreate(TChartSeries* series);
  std::vector<TOVTransactionSeries*> TransactionSeries() const;
  void RestoreLinkZoom();
  bool m_closing = false;
  // Transactions counted per day and side: (count of the day, placed so far).
  std::map<double, std::pair<int32_t, int32_t>> m_supplyDays, m_demandDays;
};
