#pragma once
// The Supply Network applet: the network of orders that supply an order
// (upstream) or that it supplies (downstream) as a gantt chart, one block per
// order in the series of its order class, predecessor/successor arrows by one
// link series. A detail applet that follows the demand or supply order of its
// master, and a master that publishes the order picked in the chart.

#include <memory>
#include <vector>

#include "charts/OVGanttSeries_O.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphDataModule_DM.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphOptionsForm_FRM.h"

class TComboBox;
class TMenuItem;
class TOVAppletTool;
class TOVChart;
class TOVChartDBGrid;
class TOVColumnChooserDialog;
class TOVMemoryDatasetSorter;
class TOVReportDBGrid;
class TOVReportGenerator;
class TOVChartLegend;
class TOVChartScrollBar;
class TPanel;
class TPopupMenu;
class TSpeedButton;
struct IOVColorOptions;
struct IOVPreferencesService;

// Order classes by their class-type numbers.
enum : uint8_t {
  SNCustomerOrderLine = 8, SNDistributionOrder = 11, SNForecast = 12, SNOrder = 23, SNManufacturingOrder = 18,
  SNPurchaseOrder = 29, SNSupplyOrder = 48, SNWarehouseDemandOrder = 63, SNWarehouseSupplyOrder = 65,
  SNSubstitutionOrder = 83
};

// One planning constraint of a block's order.
struct TOVPlanningConstraintInfos {
  uint8_t Kind = 0;  // 1 material, 2 capacity, 0 another class
  QString UniqueCode;
  int32_t ConstraintId = -1;
  TDateTime RequestedDate = 0, AvailableDate = 0, UsedDate = 0;
  QString SOCode, SOStepCode;
  int32_t SOStepId = -1;
  int32_t LeadTime = 0;
  double StandardCost = 0;
  double QuantityNeeded = 0;
};

// The quantity of a block's order allocated to one successor.
struct TOVAllocQtyBySucc {
  double Quantity = 0;
  int32_t SuccessorId = -1;
};

// A site or warehouse met in the site or warehouse view, with its colour.
struct TOVSiteColorInfos {
  int32_t Id = -1;
  QString Name;
  TColor Color = 0;
};

class TOVSNGanttData : public TOVGanttData {
  OV_CLASS(TOVSNGanttData, TOVGanttData)
 public:
  int32_t OrderId = -1;
  std::vector<std::unique_ptr<TOVAllocQtyBySucc>> Allocations;
  QString Code, CustomerOrderCode;
  uint8_t OrderClassType = 0;  // class-type number
  double Quantity = 0;
  uint8_t ConstraintType = 0;  // material 1, capacity 2, both 3, none 4
  double Lateness = 0;         // seconds
  QString SiteCode;
  int32_t SiteId = -1;
  QString WarehouseUniqueCode, WarehouseCode;
  int32_t WarehouseId = -1;
  QString ItemCode, ItemDescription, ProjectCode;
  uint8_t Status = 0;  // planned supply orders: 1 planned .. 4 released
  std::vector<std::unique_ptr<TOVPlanningConstraintInfos>> ConstraintInfos;
  TDateTime DueDate = 0, ActualStartDate = 0, ActualDate = 0, ActualOrderDate = 0;
};

class TOVSNGanttSeries : public TOVGanttSeries {
  OV_CLASS(TOVSNGanttSeries, TOVGanttSeries)
 public:
  using TOVGanttSeries::TOVGanttSeries;
  TOVGanttData* CreateGanttDataObject() override { return new TOVSNGanttData; }
  TOVSNGanttData* Block(int index) const { return static_cast<TOVSNGanttData*>(GetGanttData(index)); }
};

// One node row of a network answer, as the data module's node table gives it.
struct TOVSNNodeRow {
  int32_t OrderId = -1;
  int32_t OrderClass = -1;  // class id
  QString Code, CustomerOrderCode;
  double Quantity = 0;
  int32_t ConstraintType = 0;  // ordinal of the constraint-type domain
  double Lateness = 0;
  bool HasPlannedStart = false;
  TDateTime DueDate = 0, ActualStartDate = 0, ActualDate = 0, ActualOrderDate = 0;
  // The plan's dates, where the order has no actual ones yet: planned supply orders, demand orders.
  TDateTime PlannedStartDate = 0, PlannedEndDate = 0, DueStartDate = 0, PlannedDate = 0;
  int32_t Status = 0;  // ordinal of the status domain, 0 none
  QString SiteCode;
  int32_t SiteId = -1;
  QString WarehouseUniqueCode, WarehouseCode;
  int32_t WarehouseId = -1;
  QString ItemCode, ItemDescription, ProjectCode;
};

struct TOVSNLinkRow {
  int32_t Predecessor = -1, Successor = -1;
  double AllocQuantity = 0;
};

class TOVSupplyNetworkGraphForm : public TOVDataAppletForm {
  OV_CLASS(TOVSupplyNetworkGraphForm, TOVDataAppletForm)
 public:
  explicit TOVSupplyNetworkGraphForm(const TOVContainedFormArgs& args);
  ~TOVSupplyNetworkGraphForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  void SaveClassContext() override;
  void LoadClassContext() override;
  void UserPreferencesChange() override;
  void BeforeClose() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void TransactionRefreshed() override;
  virtual void ArrangeTools();

  // ---- the network
  void ResetNetwork();
  // False when the order is gone (the message is shown) or a service is running.
  bool ProcessNewCo(int32_t orderId, bool downstream);
  void UpstreamDone(int32_t resultCode);
  void DownstreamDone(int32_t resultCode);
  // The answer of the service that ended into blocks and links, laid out around the current order.
  void HandleServiceReturn(bool downstream, int32_t resultCode);
  // Blocks and links of answer rows (steps 5 to 11 of a service return).
  void AddNetwork(const std::vector<TOVSNNodeRow>& nodes, const std::vector<TOVSNLinkRow>& links);
  void HideOlderPurchaseOrders();
  void HideSeries();
  void ShowSeries();
  void SupplyNetworkChartAfterSelectionChange(TObject* sender);
  void BuildMasterContext();
  void UpdateAxes();
  void SetTimeAxisFormat();
  bool IsOrderOfClass(int32_t classId, int32_t recordId);
  int32_t ClassIdOf(int32_t classType);
  // The gantt series of a class type; nullptr for a class outside the chart.
  TOVSNGanttSeries* SeriesOfClassType(int32_t classType) const;
  TOVSNGanttData* FindBlock(int32_t orderId) const;
  // ---- the grids and constraint lines
  // The visible blocks in chart order, current on CurrentOrder.
  void FillGraphData();
  void LocateGraphDataRow(int32_t orderId);
  void ClearConstraints();
  // The lines of the selected block; the constraints of that block, or of every visible manufacturing and
  // distribution order without a single selected block.
  void FillConstraints();
  void DrawConstraintLines();
  // The constraints grid's current row as the selected constraint, published.
  void SelectConstraint();
  QString ConstraintTypeText(int value);
  QString StatusText(int value);
  QString OrderTypeText(int classType);
  // The grids' menus: their default entries, the order's context header, auto-navigation and master-detail.
  void GridPopupMenuPopup(TOVReportDBGrid* grid, TPopupMenu* menu, const QStringList& keys);
  void GanttDataGridUpdateReportHeader(TOVReportGenerator* generator);
  TOVColumnChooserDialog* ColumnChooser = nullptr;
  TPopupMenu *ChartGridPopupMenu = nullptr, *ConstraintsPopupMenu = nullptr;
  // The options dialog on OptionsCallback, Accepted while it is open.
  void ShowOptions();
  std::unique_ptr<TOVSupplyNetworkOptionsFormCallback> OptionsCallback;

  // ---- the navigation history of the blocks the walk landed on
  void ClearHistory();
  void PushHistory(TOVSNGanttData* block);
  // Selects the block at HistoryIndex and shows its network again, loading nothing.
  void GoToHistoryEntry();
  void UpdateNavigationButtons();
  void BackwardForwardSpeedButtonClick(TObject* sender);
  void HistorySpeedButtonClick(TObject* sender);
  void NavigationComboBoxChange();
  void NavigationPanelResize();
  QString HistoryLine(const TOVSNGanttData& block);
  std::vector<TOVSNGanttData*> History;  // not owned: cleared with the network
  int32_t HistoryIndex = -1;

  // ---- colours by view: 0 constraint type, 1 site, 2 lateness, 3 status, 4 order type, 5 warehouse
  void RegisterNetworkColors();
  void PMLegendModeClick(TMenuItem* item);
  TColor BlockColor(TOVSNGanttData& block);
  void RecolorBlock(TOVSNGanttData& block);
  void RecolorAllBlocks();
  void ApplyLegendMode();
  void OVChartLegendGetLegendCount(int& count);
  void OVChartLegendGetLegendInfo(int index, QString& caption, TColor& color);
  uint8_t LegendMode = 4;
  std::vector<TOVSiteColorInfos> SiteColors;  // in the order first coloured
  TMenuItem* PMLegendMode = nullptr;
  // The view's items: constraint type, site, lateness, status, order type, warehouse.
  TMenuItem* LegendModeItems[6] = {};

  // ---- hints: a block's order, a link's dates and allocated quantity; none over the left axis
  void SupplyNetworkChartGetHint(int part, TChartAxis* axis, TChartSeries* series, int index, QStringList& lines);
  void SeriesHint(TChartSeries* series, int index, QStringList& lines);

  QString Text(int32_t id);
  TColor ColorOf(const QString& key) const;

  // ---- state
  int32_t CurrentOrder = -1, InitialOrder = -1;
  TOVSupplyNetworkGraphDataModule* DataModule = nullptr;
  ComPtr<IOVMapper> Mapper;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPreferencesService> PreferencesService;
  bool ShowConstraints = false, ShowLatestPOOnly = false, FollowNewLinks = false;
  int32_t ConstraintHorizon = 604800, LatenessThreshold = 86400, LatenessGranularity = 86400;
  QString DisplayUnit;
  struct TLatenessSettings {
    double OnTimeThreshold = 0;
    uint8_t ProblemType = 0;  // late 0, early 1
    uint8_t ValueMode = 2;    // profit 0, revenue 1, shipment 2
    bool Priority = true, Customer = false, Site = false, Item = false;
    bool Received = false;
  } LatenessSettings;
  bool NonSupplyOrderType = false;
  int32_t SelectedCapacityConstraint = -1, SelectedMaterialConstraint = -1;
  TDateTime SelectedConstraintDate = 0;
  int32_t SelectedSOStep = -1, SelectedDemandTransaction = -1;
  bool Building = false, InSelection = false, FirstLoad = false;
  double MaxLateness = 0, MinLateness = 0;
  int32_t SeriesLevel = 0;
  int32_t NavigationButton = -1, GraphButton = -1, LegendButton = -1, GraphDataButton = -1, ConstraintsButton = -1,
          FollowNewLinksButton = -1, OptionsButton = -1;

  // ---- the series, in chart order, and the links
  std::vector<TOVSNGanttSeries*> GanttSeries;
  TOVLinkSeries* LinkSeries = nullptr;

  // ---- the form's components
  TOVAppletTool *GraphAppletTool = nullptr, *LegendAppletTool = nullptr, *ConstraintsAppletTool = nullptr,
                *ListViewAppletTool = nullptr;
  TPanel *ChartPanel = nullptr, *NavigationPanel = nullptr, *ConstraintsHeaderPanel = nullptr,
         *GraphDataHeaderPanel = nullptr;
  TOVChart* SupplyNetworkChart = nullptr;
  TOVChartScrollBar *VertChartScrollBar = nullptr, *HorizChartScrollBar = nullptr;
  TOVChartLegend* OVChartLegend = nullptr;
  TOVChartDBGrid* GanttDataGrid = nullptr;
  TOVReportDBGrid* ConstraintDataGrid = nullptr;
  TOVMemoryDatasetSorter *GanttDataSorter = nullptr, *ConstraintDataSorter = nullptr;
  TDataSource *GanttDataSource = nullptr, *ConstraintDataSource = nullptr;
  TSpeedButton *ConstraintsColumnButton = nullptr, *GraphDataColumnButton = nullptr;
  TPopupMenu* ChartPopupMenu = nullptr;
  TSpeedButton *BackwardSpeedButton = nullptr, *BackwardHistorySpeedButton = nullptr, *ForwardSpeedButton = nullptr,
               *ForwardHistorySpeedButton = nullptr;
  TComboBox* NavigationComboBox = nullptr;
  TPopupMenu* HistoryPopupMenu = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateLayout();
  void CreateSeries();
  // The row the service's answer gives, read from the node table.
  TOVSNNodeRow ReadNodeRow();
  void FillBlock(TOVSNGanttData& block, const TOVSNNodeRow& row, uint8_t classType);
  void ReadConstraintInfos(TOVSNGanttData& block);
  void ShowTool(TOVAppletTool* tool, int32_t button, bool down);
  void ReadLatenessSettings(IOVMasterData* master);
  int32_t m_progressCookie = 0;
  bool m_closing = false;
  bool m_hiddenForDownstream = false;
};
