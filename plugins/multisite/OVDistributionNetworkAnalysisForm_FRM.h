#pragma once
// The Distribution Networks applet: the network of sites and warehouses on a
// map picture, its static relations (the server's distribution processes) or
// the dynamic exchanges an analysis found over the horizon, for all items
// ("Default") or for one item or planning item group per further tab. Nodes
// are moved (the position is stored for the map), static relations drawn to
// open the link editor, and deleted; the selection is the drill-down context.

#include <memory>
#include <vector>

#include "charts/OVChartLegend_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

class QTabBar;
class TOVDistributionNetworkAnalysisSitePropertiesForm;
class TCustomChart;
class TGraphHintWindow;
class THintWindow;
class QPainter;
class QRect;
class THorizBarSeries;
class TOVChart;
class TPieSeries;
class TButton;
class TEdit;
class TLabel;
class TMenuItem;
class TOVAppletTool;
class TOVChartLegend;
class TOVDBGrid;
class TOVDisplayElement;
class TOVLayer;
class TOVLinkElement;
class TOVNetGraph;
class TOVNodeElement;
class TOVShrinkPanel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TTabSheet;
struct IOVHorizonOptions;
struct IOVPickerAppletForm;

// What a link element of the applet stands for.
class TOVLinkElementInfo : public TObject {
  OV_CLASS(TOVLinkElementInfo, TObject)
 public:
  TOVLinkElementInfo(int32_t linkKind, int32_t itemKind) : LinkKind(linkKind), ItemKind(itemKind) {}
  double Quantity = 0;
  double Value = 0;
  int32_t LinkKind;  // 1 static relation, 2 dynamic exchange
  int32_t ItemKind;  // 1 item, 2 planning item group, 3 generic
};

// A tab's item or group (none on "Default") and the layer of its links.
struct TOVItemTabInfo {
  TOVDNADistributionItem* Item = nullptr;
  TOVLayer* Layer = nullptr;
};

// The named colours of the applet, in the order they are registered.
struct TOVNetworkColor {
  const char* name;
  int32_t caption;
  TColor defaultColor;
};
inline constexpr TOVNetworkColor DistributionNetworkColors[] = {
    {"COVGenericLinkColorOption", 12851, clBlack}, {"COVItemLinkColorOption", 12852, clBlue},
    {"COVPWIGLinkColorOption", 12853, clGreen},    {"COVFontColor", 12861, clBlack},
    {"COVBackgroundFontColor", 12862, clWhite},    {"COVSitesColor", 12826, clBlue},
    {"COVWarehousesColor", 12824, clYellow}};

// Link widths from the links' values: all 2 while fewer than two values
// differ (an empty answer), else 2 up to 5 by the spread of the values.
std::vector<int> DistributionLinkWidths(const std::vector<double>& values);
// Node sizes from the nodes' values (a negative one counts as 0): all 25
// while fewer than two values differ, else 10 up to 37.
std::vector<int> DistributionNodeSizes(const std::vector<double>& values);

class TOVDistributionNetworkAnalysisForm : public TOVDataAppletForm {
  OV_CLASS(TOVDistributionNetworkAnalysisForm, TOVDataAppletForm)
 public:
  explicit TOVDistributionNetworkAnalysisForm(const TOVContainedFormArgs& args);
  ~TOVDistributionNetworkAnalysisForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  ComPtr<IOVTransaction> TransactionByCaller(IUnknown* caller) override;
  void TransactionIsCommiting(bool& allow) override;
  void TransactionIsRollingBack(bool& allow) override;
  void TransactionRefreshed() override;
  void SetTransactionIsolation(bool isolated) override;
  void FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) override;

  bool LoadMap(const QString& code);
  void SetViewMode(int mode);
  void UpdateToolbar();
  int AddItemTab(int32_t itemID);
  int AddPlanningItemGroupTab(int32_t groupID);
  void RemoveCurrentItemTab();
  void RemoveAllItemTabs();
  void RemoveItemTabs(bool all);
  void ReloadItemTabs(bool runAnalyses);
  TOVDNADistributionItem* CurrentItem() const;
  void UpdateContext(bool notify);
  void OpenLinkEditor(bool creation, TOVDNADistributionNode* fromNode, TOVDNADistributionItem* item,
                      TOVDNADistributionNode* toNode);
  void ReloadNetwork(bool reloadItems);
  void ClearNetwork();
  void BuildNetwork(TOVDNADistributionItem* item);
  void DeleteSelectedLinks();
  void ShowOptions();
  void ChooseMap();
  void ShowSiteProperties(TOVDNADistributionNode* node);
  void RefreshSiteProperties(TOVDNADistributionNode* node);

  // ---- drawing
  void RegisterColors();
  void ApplyNodeLooks();
  void ApplyNodeLook(TOVDisplayElement* element);
  void RebuildLinks();
  void ClearAllLinks();
  void BuildAllLinks();
  void BuildDefaultLinks();
  void BuildItemLinks(TOVLayer* layer, TOVDNADistributionItem* item);
  void ComputeLinkWidths(TOVLayer* layer);
  void ComputeNodeSizes();
  TOVNodeElement* FindNodeElement(const TOVDNADistributionNode* node) const;
  TOVLinkElement* FindLink(TOVLayer* layer, const TOVNodeElement* from, const TOVNodeElement* to) const;

  // ---- handlers
  void OVNetGraphNewLink(TOVNodeElement* node, bool& allowed, QString& feature, QString& layer);
  void OVNetGraphAfterConstructionLink(TOVLinkElement* link);
  void OVNetGraphEndConstructionLink(TOVLinkElement* link);
  void OVNetGraphClick(TOVDisplayElement* element);
  void OVNetGraphDblClick(TOVDisplayElement* element);
  void OVNetGraphEndMoveElement(TOVDisplayElement* element);
  bool OVNetGraphDragOver(TObject* source);
  void OVNetGraphDragDrop(TObject* source);
  void ItemsTabControlChange();
  void NetChartPopupMenuPopup();
  void NodePopupMenuPopup();
  void ApplyButtonClick();
  void ClearButtonClick();
  void ItemEditChange();
  void OVNetGraphHintProduction(TOVDisplayElement* element, bool& allowed, int& width, int& height, QString& hintText);
  void OVNetGraphHintConstruction(TOVDisplayElement* element, TGraphHintWindow* window);
  void OVHintChartGetLegendText(TCustomChart* chart, int index, QString& text);
  void ChartLegendGetLegendCount(int& count);
  void ChartLegendGetLegendInfo(int index, QString& caption, TColor& color, TOVLegendShapeType& shape);
  // Legend look and window size of a pie hint.
  void PreparePieHint(THintWindow* window, TOVChart* chart, TPieSeries* series);
  // The hint of a node: fills the hint charts by the hint display kind; the
  // text when there is nothing to chart, and the window size of a chart.
  void ProduceNodeHint(TOVDNADistributionNode* node, int& width, int& height, QString& hintText);
  // After a node hint without text: sizes the window and answers what paints
  // the chart on it; none when there is nothing to chart.
  std::function<void(QPainter&, const QRect&)> PrepareHintChart(THintWindow* window);

  TOVDistributionNetWorkAnalysisDatamodule* DataModule = nullptr;
  int ViewMode = 1;
  int HintDisplayKind = 2;
  bool DisplaySiteCaption = true;
  bool TransparentCaptionBackground = false;
  int DisplayPrecision = 2;
  bool MapLoaded = false;
  bool AnalysisRunning = false;
  bool RefreshItemsOnNextRefresh = true;
  TOVDisplayElement* LastClickedElement = nullptr;
  QString LastAppliedFilter;
  int OptionsPageIndex = 0;
  int LinkEditorTabIndex = 0;
  int DurationUnit = 0;
  // Called with the link editor before it is shown modally (tests drive it there).
  std::function<void(class TOVLinkEditorForm*)> OnLinkEditorShowing;
  bool SavedLegendVisibility = true;
  bool Isolated = false;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  ComPtr<IOVColorOptions> ColorOptions;
  ComPtr<IOVPickerAppletForm> ItemSelector;
  int32_t ShowItemSelectorButton = -1, ShowLegendButton = -1, LoadMapButton = -1, StaticButton = -1,
          DynamicButton = -1, ZoomModeButton = -1, CreateRelationsButton = -1, OptionsButton = -1;
  std::vector<TOVItemTabInfo> Tabs;
  // The modeless site properties dialog while it is open.
  TOVDistributionNetworkAnalysisSitePropertiesForm* SitePropertiesDialog = nullptr;

  // ---- the form's components
  TOVAppletTool* ItemsGridAppletTool = nullptr;
  TPageControl* PickerPageControl = nullptr;
  TTabSheet *ItemPickerTabSheet = nullptr, *AllItemsTabSheet = nullptr;
  TOVShrinkPanel* FilterShrinkPanel = nullptr;
  TLabel* ItemLabel = nullptr;
  TEdit* ItemEdit = nullptr;
  TButton *ApplyButton = nullptr, *ClearButton = nullptr;
  TOVDBGrid* ItemsDbGrid = nullptr;
  TPanel *NetChartPanel = nullptr, *NetGraphPanel = nullptr;
  TLabel* NoMapSelectedLabel = nullptr;
  TOVNetGraph* OVNetGraph = nullptr;
  QTabBar* ItemsTabControl = nullptr;
  TOVAppletTool* OVAppletToolLegend = nullptr;
  TOVChartLegend* ChartLegend = nullptr;
  // The hint charts: hidden, painted onto the graph's hint window only.
  TOVChart* OVHintChart = nullptr;
  TPieSeries* PieSeries = nullptr;
  TOVChart* ActualvsTargetInventoryChart = nullptr;
  THorizBarSeries *ActualInventoryValueSeries = nullptr, *TargetInventoryValueSeries = nullptr;
  // The text the last hint production gave (empty: a chart is drawn).
  QString LastHintText;
  TDataSource *SRCWarehouse = nullptr, *SRCItems = nullptr;
  TPopupMenu *NetChartPopupMenu = nullptr, *NodePopupMenu = nullptr;
  TMenuItem *ViewMenu = nullptr, *StaticLinksMenu = nullptr, *DynamicLinksMenu = nullptr, *RemoveItemMenu = nullptr,
            *RemoveAllItemsMenu = nullptr, *DisplaySiteMenu = nullptr, *DisplayWarehousesMenu = nullptr,
            *PropertiesMenu = nullptr;

  // A tab (with its hidden layer) for the item, or the item's tab when it has one.
  int AddTab(TOVDNADistributionItem* item, const QString& code);

 protected:
  void AfterConstruction() override;

 private:
  void CreateHintCharts();
  void DestroyTabLayer(TOVLayer* layer);
  TOVLinkElement* AddLink(TOVLayer* layer, TOVNodeElement* from, TOVNodeElement* to, int32_t linkKind,
                          int32_t itemKind, const char* color);
  TColor NamedColor(const char* name) const;
  void RunAnalysis(TOVDNADistributionItem* item);
  template <class F>
  void WithGraphLocked(F&& step);
  QString Text(int32_t id);
  bool m_destroying = false;
};
