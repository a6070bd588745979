/*
 * Draws a distribution network of sites and warehouses over a map picture and lets the user add,
 * edit and delete the links between them. The model lives in DataModule; graph elements point to
 * it through Data(), and ModelNode leads back from an element to its node. Each tab pairs an item,
 * or none for the first tab, with a graph layer of its own, while the nodes share one sites layer.
 * LoadMap fills the model, draws nodes and then links, and starts the analysis, whose end triggers
 * a redraw. Link elements are disposable: most changes throw them away and rebuild them from the
 * model for the current view mode, 1 static or 2 dynamic.
 */
#include "plugins/multisite/OVDistributionNetworkAnalysisForm_FRM.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <algorithm>
#include <cmath>
#include <set>
#include <QtWidgets/QTabBar>

#include "charts/OVChartLegend_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVShrinkPanel_CMP.h"
#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "grids/OVDBGrid_CMP.h"
#include "netgraph/OVLink_CMP.h"
#include "netgraph/OVNetGraph_CMP.h"
#include "netgraph/OVShapeNode_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDialog_DLG.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisSitePropertiesForm_FRM.h"
#include "plugins/multisite/OVDistributionNetworkConfigurationForm_FRM.h"
#include "plugins/multisite/OVLinkEditorForm_FRM.h"

namespace distribution_network_form {

// Layers are looked up by name: the sites layer holds the node elements of all tabs, the default
// link layer holds the links of the first tab.
const QString kAppletSitesLayer = QStringLiteral("SitesLayer");
const QString kDefaultLinkLayer = QStringLiteral("DefaultLinkLayer");
const QString kLinkFeature = QStringLiteral("DistributionProcess");
const QString kGroupKey = QStringLiteral("BOPlanningWarehouseItemGroup.Id");
const QString kSKUItemKey = QStringLiteral("BOSKUItem.Id");
const QString kCapacityResourceDetailGUID = QStringLiteral("{66D179B1-BD09-11D2-BCF3-00805F53AE3F}");
constexpr int32_t SMaps = 12834, SOptions = 12835, SWarehouseEditor = 12837, SSiteProperties = 12836;
// The bit of the shift argument that FormKeyDown tests for the zoom keys.
constexpr int32_t kShiftFlag = 1;

const TFormResourceRegistration formResource(TOVDistributionNetworkAnalysisForm::StaticClass(),
                                             [](TComponent& instance) {
                                               auto& form = static_cast<TForm&>(instance);
                                               form.SetBounds(form.Left(), form.Top(), 900, 600);
                                               form.SetCaption(QStringLiteral("Distribution Network Analysis"));
                                             });
const TOVDataAppletClassRegistration<TOVDistributionNetworkAnalysisForm> formOperations;

// Throws when the drag object cannot give a count. OVNetGraphDragOver catches this and refuses the
// drop.
int KeyCount(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  if (master->Get_KeyCount(key, count) != S_OK) throw Exception(QStringLiteral("The drag object has no keys."));
  return count;
}

// Reads only the first value of the key, even when several records are dragged. A null or empty
// value becomes COVAPIInvalidRecordID.
int32_t FirstValue(IOVMasterData* master, const QString& key) {
  OleVariant value;
  master->Get_ValueForKey(key, 0, value);
  return value.IsNull() || value.IsEmpty() ? COVAPIInvalidRecordID : value.ToInteger();
}

// Gives null for a null element and for one whose data is not a node, such as a link, so callers
// can pass whatever the graph hands them and test the result.
TOVDNADistributionNode* ModelNode(const TOVDisplayElement* element) {
  return element ? dynamic_cast<TOVDNADistributionNode*>(element->Data()) : nullptr;
}

// The drawn neighbours of a model node: static (generic) or dynamic for the item.
TOVDNANodeList Neighbours(const TOVDNADistributionNode* node, bool dynamic, const TOVDNADistributionItem* item) {
  // A null item asks for the generic flows. The item matters in dynamic mode only; static
  // neighbours are the same for each tab. A node that is neither site nor warehouse has no
  // neighbours.
  if (auto* site = dynamic_cast<const TOVDNASite*>(node))
    return dynamic ? site->GetDynamicNeighbours(item) : site->GetStaticNeighbours();
  if (auto* warehouse = dynamic_cast<const TOVDNAWareHouse*>(node))
    return dynamic ? warehouse->GetDynamicNeighbours(item) : warehouse->GetStaticNeighbours();
  return {};
}

// The node that draws a warehouse: itself when its site is expanded, else its site.
TOVDNADistributionNode* DrawnNode(TOVDNAWareHouse* warehouse) {
  // With site S collapsed, its warehouses W1 and W2 both give S; once S is expanded they give
  // themselves. A link between W1 and W2 therefore has the same node at both ends while S is
  // collapsed, and BuildItemLinks drops it.
  if (!warehouse) return nullptr;
  if (!warehouse->Site || warehouse->Site->Expanded) return warehouse;
  return warehouse->Site;
}

}  // namespace distribution_network_form

using namespace distribution_network_form;

// ---- the window

TOVDistributionNetworkAnalysisForm::TOVDistributionNetworkAnalysisForm(const TOVContainedFormArgs& args)
    : TOVDataAppletForm(args) {
  ::SetHelpContext(this, 3010);
  // Both sources stay without a data set until AfterConstruction has made DataModule, which holds
  // the tables.
  SRCWarehouse = MakeComponent<TDataSource>(*this, QStringLiteral("SRCWarehouse"));
  SRCItems = MakeComponent<TDataSource>(*this, QStringLiteral("SRCItems"));

  auto menuItem = [this](TMenuItem* parent, const char* name, const char* caption, std::function<void()> click) {
    auto* item = new TMenuItem(this);
    item->SetName(QString::fromLatin1(name));
    item->SetCaption(QString::fromLatin1(caption));
    // Items without an action, such as submenus and separators, keep an empty OnClick.
    if (click) item->OnClick = [click](TObject*) { click(); };
    parent->Add(item);
    return item;
  };
  NetChartPopupMenu = new TPopupMenu(this);
  NetChartPopupMenu->SetName(QStringLiteral("NetChartPopupMenu"));
  ViewMenu = menuItem(NetChartPopupMenu->Items(), "ViewMenu", "View", nullptr);
  StaticLinksMenu = menuItem(ViewMenu, "StaticLinksMenu", "Static Links", [this] {
    // SetViewMode returns at once when the mode is already on, so UpdateToolbar is called here as
    // well to put the buttons right.
    SetViewMode(1);
    UpdateToolbar();
  });
  DynamicLinksMenu = menuItem(ViewMenu, "DynamicLinksMenu", "Dynamic Links", [this] {
    SetViewMode(2);
    UpdateToolbar();
  });
  for (TMenuItem* item : {StaticLinksMenu, DynamicLinksMenu}) item->SetRadioItem(true);
  StaticLinksMenu->SetChecked(true);
  menuItem(NetChartPopupMenu->Items(), "N1", "-", nullptr);
  RemoveItemMenu = menuItem(NetChartPopupMenu->Items(), "RemoveItemMenu", "Remove Item", [this] { RemoveItemTabs(false); });
  RemoveAllItemsMenu =
      menuItem(NetChartPopupMenu->Items(), "RemoveAllItemsMenu", "Remove All Items", [this] { RemoveItemTabs(true); });
  NetChartPopupMenu->OnPopup = [this](TObject*) { NetChartPopupMenuPopup(); };
  NodePopupMenu = new TPopupMenu(this);
  NodePopupMenu->SetName(QStringLiteral("NodePopupMenu"));
  // Looks up the node when a command runs, not when the menu is built, because the same menu
  // serves all nodes.
  auto popped = [this] { return ModelNode(dynamic_cast<TOVDisplayElement*>(NodePopupMenu->PopupComponent())); };
  // Collapsing or expanding a site changes which elements stand for its warehouses, so links are
  // remade before the sizes are computed.
  auto relook = [this] {
    RebuildLinks();
    ComputeNodeSizes();
    OVNetGraph->update();
  };
  DisplaySiteMenu = menuItem(NodePopupMenu->Items(), "DisplaySiteMenu", "Display Site", [this, popped, relook] {
    if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(popped()))
      DataModule->CollapseSite(OVNetGraph, warehouse->Site, CurrentItem());
    relook();
  });
  DisplayWarehousesMenu =
      menuItem(NodePopupMenu->Items(), "DisplayWarehousesMenu", "Display Warehouses", [this, popped, relook] {
        if (auto* site = dynamic_cast<TOVDNASite*>(popped())) DataModule->ExpandSite(OVNetGraph, site, CurrentItem());
        relook();
      });
  menuItem(NodePopupMenu->Items(), "N2", "-", nullptr);
  PropertiesMenu = menuItem(NodePopupMenu->Items(), "PropertiesMenu", "Properties...",
                            [this, popped] { ShowSiteProperties(popped()); });
  NodePopupMenu->OnPopup = [this](TObject*) { NodePopupMenuPopup(); };

  ItemsGridAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("ItemsGridAppletTool"));
  ItemsGridAppletTool->SetAlign(alLeft);
  ItemsGridAppletTool->SetWidth(185);
  ItemsGridAppletTool->SetSizeable(true);
  ItemsGridAppletTool->OnResize = [this](TObject*) { ResizeAllContainedForms(); };
  PickerPageControl = MakeControl<TPageControl>(this, ItemsGridAppletTool, QStringLiteral("PickerPageControl"));
  PickerPageControl->SetAlign(alClient);
  auto sheet = [this](const char* name, const char* caption) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(name));
    page->SetCaption(QString::fromLatin1(caption));
    page->SetPageControl(PickerPageControl);
    return page;
  };
  ItemPickerTabSheet = sheet("ItemPickerTabSheet", "Planning Item Groups");
  AllItemsTabSheet = sheet("AllItemsTabSheet", "Items");
  FilterShrinkPanel = MakeControl<TOVShrinkPanel>(this, AllItemsTabSheet, QStringLiteral("FilterShrinkPanel"));
  FilterShrinkPanel->SetAlign(alTop);
  FilterShrinkPanel->SetHeight(97);
  FilterShrinkPanel->SetTitle(QStringLiteral("Filter Criteria"));
  FilterShrinkPanel->SetTitlePanelHeight(20);
  ItemLabel = MakeControl<TLabel>(this, FilterShrinkPanel, QStringLiteral("ItemLabel"), 4, 26, 60, 13);
  ItemLabel->SetCaption(QStringLiteral("Item:"));
  ItemEdit = MakeControl<TEdit>(this, FilterShrinkPanel, QStringLiteral("ItemEdit"), 4, 42, 170, 21);
  // The edit is also the context object, so the connection ends with it. The signal comes for
  // changes made by code too, which ClearButtonClick relies on.
  QObject::connect(ItemEdit, &QLineEdit::textChanged, ItemEdit, [this](const QString&) { ItemEditChange(); });
  ApplyButton = MakeControl<TButton>(this, FilterShrinkPanel, QStringLiteral("ApplyButton"), 100, 68, 36, 24);
  ApplyButton->SetCaption(QStringLiteral("Apply"));
  ApplyButton->setToolTip(QStringLiteral("Apply Filter"));
  ApplyButton->OnClick = [this](TObject*) { ApplyButtonClick(); };
  ClearButton = MakeControl<TButton>(this, FilterShrinkPanel, QStringLiteral("ClearButton"), 140, 68, 36, 24);
  ClearButton->SetCaption(QStringLiteral("Clear"));
  ClearButton->setToolTip(QStringLiteral("Clear Filter"));
  ClearButton->OnClick = [this](TObject*) { ClearButtonClick(); };
  ApplyButton->SetEnabled(false);
  ClearButton->SetEnabled(false);
  // Keeps the buttons at the right edge. With a width of 185 and buttons 36 wide, Clear goes to
  // 145, Apply to 105, and the edit becomes 177 wide. Clear must be placed first because Apply is
  // measured from it.
  FilterShrinkPanel->OnResize = [this](TObject*) {
    const int width = FilterShrinkPanel->Width();
    ClearButton->SetLeft(width - 4 - ClearButton->Width());
    ApplyButton->SetLeft(ClearButton->Left() - 4 - ApplyButton->Width());
    ItemEdit->SetBounds(4, ItemEdit->Top(), width - 8, ItemEdit->Height());
  };
  ItemsDbGrid = MakeControl<TOVDBGrid>(this, AllItemsTabSheet, QStringLiteral("ItemsDbGrid"));
  ItemsDbGrid->SetAlign(alClient);
  ItemsDbGrid->SetDataSource(SRCItems);
  ItemsDbGrid->SetReadOnly(true);
  ItemsDbGrid->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgRowSelect,
                           dgAlwaysShowSelection});
  TColumn* code = ItemsDbGrid->Columns().Add();
  code->SetFieldName(QStringLiteral("code"));
  code->Title().SetCaption(QStringLiteral("code"));
  // Marks the column list as set by hand, so the grid shows the single code column and not one for
  // each field.
  ItemsDbGrid->Columns().SetState(csCustomized);
  // Rows can be dragged out to the graph, while the handler on the next line keeps the grid from
  // accepting drops itself.
  ItemsDbGrid->SetDragMode(dmAutomatic);
  ItemsDbGrid->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = false; };
  PickerPageControl->SetActivePage(AllItemsTabSheet);

  NetChartPanel = MakeControl<TPanel>(this, this, QStringLiteral("NetChartPanel"));
  NetChartPanel->SetAlign(alClient);
  NetChartPanel->SetBevelOuter(bvNone);
  OVAppletToolLegend = MakeControl<TOVAppletTool>(this, NetChartPanel, QStringLiteral("OVAppletToolLegend"));
  OVAppletToolLegend->SetAlign(alBottom);
  OVAppletToolLegend->SetHeight(30);
  OVAppletToolLegend->SetSizeable(true);
  ChartLegend = MakeControl<TOVChartLegend>(this, OVAppletToolLegend, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  NetGraphPanel = MakeControl<TPanel>(this, NetChartPanel, QStringLiteral("NetGraphPanel"));
  NetGraphPanel->SetAlign(alClient);
  NetGraphPanel->SetBevelOuter(bvLowered);
  NoMapSelectedLabel = MakeControl<TLabel>(this, NetGraphPanel, QStringLiteral("NoMapSelectedLabel"), 16, 16, 200, 16);
  NoMapSelectedLabel->SetCaption(QStringLiteral("No Map Selected"));
  ItemsTabControl = new QTabBar(NetGraphPanel);
  ItemsTabControl->setObjectName(QStringLiteral("ItemsTabControl"));
  ItemsTabControl->setShape(QTabBar::RoundedSouth);
  // The bar must be able to take the keyboard focus: FormKeyDown asks for it to decide whether
  // Delete removes a tab or the selected links.
  ItemsTabControl->setFocusPolicy(Qt::StrongFocus);
  // This tab belongs to the first entry of Tabs, added further down. The change signal is
  // connected only at the end of the constructor, so adding the tab does not call
  // ItemsTabControlChange while the window is half built.
  ItemsTabControl->addTab(QStringLiteral("Default"));
  OVNetGraph = MakeControl<TOVNetGraph>(this, NetGraphPanel, QStringLiteral("OVNetGraph"));
  OVNetGraph->SetAlign(alClient);
  OVNetGraph->SetPopupMenu(NetChartPopupMenu);
  OVNetGraph->SetAutomaticZoomMode(true);
  OVNetGraph->SetCancelNextDrag(false);
  OVNetGraph->Gradient()->SetEndColor(clTeal);
  // Registers the kind of link that AddLink asks for by name; OVNetGraphNewLink gives the same
  // name for links drawn by hand.
  auto* link = new TOVLinkDisplayFeature(this);
  link->SetFeatureName(kLinkFeature);
  link->SetDisplayElementName(QStringLiteral("Link"));
  link->SetDefColor(clBlack);
  link->SetParent(OVNetGraph);
  // The sizes and colours here are starting values: ApplyNodeLook later sets the colours from the
  // options and ComputeNodeSizes the sizes.
  for (auto [name, shape, color] : {std::tuple{"BOSite", ovstCircle, clBlue},
                                    std::tuple{"BOWarehouse", ovstSquare, TColor(4227327)}}) {
    auto* feature = new TOVShapeNodeDisplayFeature(this);
    feature->SetFeatureName(QString::fromLatin1(name));
    feature->SetDisplayElementName(QStringLiteral("Shape Node"));
    feature->SetShape(shape);
    feature->SetWidth(25);
    feature->SetHeight(25);
    feature->SetColor(color);
    feature->SetPopupMenu(NodePopupMenu);
    feature->SetParent(OVNetGraph);
  }
  OVNetGraph->AddNewLayer(kDefaultLinkLayer, 2)->SetSelectable(true);
  OVNetGraph->AddNewLayer(kAppletSitesLayer, 1)->SetSelectable(true);
  // The graph stays hidden until LoadMap has a picture to show.
  OVNetGraph->SetVisible(false);
  // Tabs and the tab bar run in parallel: the same index means the same tab in both. The first
  // entry has no item and stands for the generic network; it is never removed.
  Tabs.push_back({nullptr, OVNetGraph->LayerList().GetDisplayLayerByName(kDefaultLinkLayer)});
  // The tab bar stands below the graph.
  NetGraphPanel->OnResize = [this](TObject*) {
    const int height = ItemsTabControl->sizeHint().height();
    ItemsTabControl->setGeometry(0, NetGraphPanel->height() - height, NetGraphPanel->width(), height);
    OVNetGraph->SetBounds(0, 0, NetGraphPanel->width(), NetGraphPanel->height() - height);
  };
  // Switches off the alignment set above, so that the bounds given by the resize handler stand.
  OVNetGraph->SetAlign(alNone);

  OVNetGraph->OnNewLink = [this](TOVNodeElement* node, bool& allowed, QString& feature, QString& layer) {
    OVNetGraphNewLink(node, allowed, feature, layer);
  };
  OVNetGraph->OnAfterConstructionLink = [this](TOVNetGraph*, TOVLinkElement* l) { OVNetGraphAfterConstructionLink(l); };
  OVNetGraph->OnEndConstructionLink = [this](TOVNetGraph*, TOVLinkElement* l) { OVNetGraphEndConstructionLink(l); };
  OVNetGraph->OnClick = [this](TOVNetGraph*, TOVDisplayElement* e, TOVLayer*) { OVNetGraphClick(e); };
  OVNetGraph->OnDblClick = [this](TOVNetGraph*, TOVDisplayElement* e, TOVLayer*) { OVNetGraphDblClick(e); };
  OVNetGraph->OnEndMoveElement = [this](TOVNetGraph*, TOVDisplayElement* e) { OVNetGraphEndMoveElement(e); };
  OVNetGraph->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    accept = OVNetGraphDragOver(source);
  };
  OVNetGraph->OnDragDrop = [this](TObject*, TObject* source, int, int) { OVNetGraphDragDrop(source); };
  OVNetGraph->OnHintProduction = [this](TOVDisplayElement* e, bool& allowed, int& w, int& h, QString& text) {
    OVNetGraphHintProduction(e, allowed, w, h, text);
  };
  OVNetGraph->OnHintConstruction = [this](TOVDisplayElement* e, TGraphHintWindow* window) {
    OVNetGraphHintConstruction(e, window);
  };
  CreateHintCharts();
  ChartLegend->SetCustom(true);
  ChartLegend->OnGetLegendCount = [this](TObject*, int& count) { ChartLegendGetLegendCount(count); };
  ChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor& color,
                                        TOVLegendShapeType& shape) { ChartLegendGetLegendInfo(index, caption, color, shape); };
  // The flag keeps a tab change during destruction from reaching a partly torn down window.
  QObject::connect(ItemsTabControl, &QTabBar::currentChanged, ItemsTabControl, [this](int) {
    if (!m_destroying) ItemsTabControlChange();
  });
}

TOVDistributionNetworkAnalysisForm::~TOVDistributionNetworkAnalysisForm() {
  // Set before anything is released; UpdateContext and the tab handler check it and return.
  m_destroying = true;
  if (SitePropertiesDialog) {
    // The callbacks go first: OnClosed clears SitePropertiesDialog, which is still needed here,
    // and both callbacks write to this form. The dialog must also let go of the data module and
    // the node before those disappear.
    SitePropertiesDialog->OnClosed = nullptr;
    SitePropertiesDialog->OnHintDisplayChanged = nullptr;
    SitePropertiesDialog->DataModule = nullptr;
    SitePropertiesDialog->SetNode(nullptr);
    SitePropertiesDialog->ContainedInterface()->Close();
    SitePropertiesDialog = nullptr;
  }
  // No tab signal may arrive while the layers are being emptied.
  ItemsTabControl->disconnect();
  for (TDataSource* source : {SRCWarehouse, SRCItems}) source->SetDataSet(nullptr);
  LastClickedElement = nullptr;
  if (OVNetGraph) {
    OVNetGraph->OnEndMoveElement = nullptr;
    // Link elements and their info objects are deleted by hand in DestroyTabLayer, so this is done
    // while the graph and its layers still exist.
    ClearAllLinks();
  }
  HorizonOptions.Reset();
  ColorOptions.Reset();
  ItemSelector.Reset();
}

// Without the language service the text is empty, and callers show it as it is.
QString TOVDistributionNetworkAnalysisForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// The order matters here. The data module comes first because the steps below work on it, then the
// option services, then the hooks and tables, and last the toolbar and the item picker.
void TOVDistributionNetworkAnalysisForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  DataModule = TDataModule::Create<TOVDistributionNetWorkAnalysisDatamodule>(this);
  // While there was no data module, SetTransactionIsolation could only store the setting; the
  // repeated call applies it to the module's transactions.
  SetTransactionIsolation(Isolated);
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  if (browser) {
    // The two service verbs run before this form's controller is asked for the horizon and colour
    // interfaces. Either pointer can stay null, and the code that uses them checks for that.
    browser->ExecuteVerb(HorizonServiceVerbGUID, self.get());
    browser->ExecuteVerb(ColorServiceVerbGUID, self.get());
  }
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  RegisterColors();
  ChartLegend->Refresh();
  DataModule->ColorOptions = ColorOptions;
  DataModule->StartService = [this](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
    StartDBService(service, tag, done);
  };
  // Several analyses can run at once, one for each tab. Only the first start calls StartBusy, so
  // that it is matched by a single EndBusy.
  DataModule->OnAnalysisStarting = [this](IOVDBService*, int32_t) {
    if (AnalysisRunning) return;
    AnalysisRunning = true;
    StartBusy();
  };
  DataModule->OnAnalysisEnded = [this](IOVDBService*, int32_t, bool, int32_t) {
    // The first analysis to end clears the flag and ends the busy state; one that ends after it
    // finds the flag false and only redraws. For three started together that is one StartBusy, one
    // EndBusy and three redraws.
    const bool wasRunning = AnalysisRunning;
    AnalysisRunning = false;
    // Runs on leaving the handler, also when the redraw throws, so the busy state cannot stay on.
    auto done = qScopeGuard([this, wasRunning] {
      if (wasRunning) EndBusy();
    });
    // Fresh flow and stock values change link widths and node sizes, so both are computed again.
    RebuildLinks();
    ComputeNodeSizes();
    OVNetGraph->update();
  };
  OVNetGraph->SetUserActionMode(ovnguamPointer);
  SRCWarehouse->SetDataSet(DataModule->WarehouseTable);
  SRCItems->SetDataSet(DataModule->ItemTable);

  StartToolbarButtonGroup(true);
  // The returned cookies are what ToolbarButtonClick compares against.
  ShowItemSelectorButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_TREE_VIEW")), Text(12843), 3);
  EndToolbarButtonGroup();
  StartToolbarButtonGroup(true);
  ShowLegendButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_LEGEND")), Text(12850), 3);
  EndToolbarButtonGroup();
  LoadMapButton = AddToolbarButton(OleVariant(QStringLiteral("{7C8044E2-3EAA-11D2-BC6C-00805F53AEEF}")), Text(12844), 2);
  StartToolbarButtonGroup(false);
  StaticButton = AddToolbarButton(OleVariant(QStringLiteral("{E7D3AD20-472B-11D2-BC6C-00805F53AEEF}")), Text(12845), 4);
  DynamicButton = AddToolbarButton(OleVariant(QStringLiteral("{7C8044E4-3EAA-11D2-BC6C-00805F53AEEF}")), Text(12846), 4);
  EndToolbarButtonGroup();
  StartToolbarButtonGroup(false);
  ZoomModeButton = AddToolbarButton(OleVariant(QStringLiteral("{7C8044E3-3EAA-11D2-BC6C-00805F53AEEF}")), Text(12848), 5);
  CreateRelationsButton =
      AddToolbarButton(OleVariant(QStringLiteral("{CC40FF41-E132-11D2-BC93-00805F53AEEF}")), Text(12847), 5);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Text(12849), 6);
  SetToolbarButton(ShowItemSelectorButton, true, true, true);
  SetToolbarButton(ShowLegendButton, true, true, true);
  SetToolbarButton(ZoomModeButton, true, true, true);

  if (browser) {
    // The picker is placed in the sheet named by GetContainedFormWinControlByGUID. When the verb
    // gives no object, ItemSelector stays null and the sheet stays without a picker.
    const OleVariant made = browser->ExecuteVerb(ItemPickerVerbGUID, self.get());
    ComPtr<IUnknown> unknown = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (ItemSelector) {
      ItemSelector->ClearViews();
      ItemSelector->AddView(QStringLiteral("Planning Item Group/Item"));
      ItemSelector->AddView(QStringLiteral("All Items"));
    }
  }
  UpdateToolbar();
}

void TOVDistributionNetworkAnalysisForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  // Write access is asked for distribution processes, coordinate sets and transport modes; the
  // other six classes are requested without it.
  const struct {
    const char* name;
    bool write;
  } classes[] = {{"BODistributionProcess", true}, {"BOMapBackground", false}, {"BOCoordinateSet", true},
                 {"BOTransportMode", true},       {"BOItem", false},          {"BOSite", false},
                 {"BOWarehouse", false},          {"BOWarehouseItem", false}, {"BOPlanningWarehouseItemGroup", false}};
  for (const auto& c : classes) list.Add(OleVariant(QLatin1String(c.name)), c.write, false);
}

void TOVDistributionNetworkAnalysisForm::RequiredGUIDs(QStringList& list) {
  // Besides the verbs this form runs itself, the list has the two option pages that the options
  // dialog hosts.
  TOVDataAppletForm::RequiredGUIDs(list);
  list << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID << ColorOptionsPageVerbGUID << ColorServiceVerbGUID
       << ItemPickerVerbGUID << kCapacityResourceDetailGUID;
}

void TOVDistributionNetworkAnalysisForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Distribution Analysis Metrics"), false);
  list.Add(QStringLiteral("BR: Create distribution process"), false);
}

TWinControl* TOVDistributionNetworkAnalysisForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid == ItemPickerVerbGUID) return ItemPickerTabSheet;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- transactions

ComPtr<IOVTransaction> TOVDistributionNetworkAnalysisForm::TransactionByCaller(IUnknown* caller) {
  // A capacity resource form, recognised by its class name, is given the link editor's
  // transaction, so that it works in the same one as the editor. Any other caller, or null, gets
  // an empty pointer.
  ComPtr<IOVContainedForm> contained = caller ? QueryTo<IOVContainedForm>(caller) : nullptr;
  if (contained && contained->Get_ClassName() == QLatin1String("TOVCapacityResourceForm") && DataModule)
    return DataModule->LinkEditorTransaction->GetTransaction();
  return {};
}

void TOVDistributionNetworkAnalysisForm::TransactionIsCommiting(bool& allow) {
  TOVDataAppletForm::TransactionIsCommiting(allow);
  // Assigned after the inherited call, so it overrides whatever the base class answered;
  // TransactionIsRollingBack does the same.
  allow = true;
}

void TOVDistributionNetworkAnalysisForm::TransactionIsRollingBack(bool& allow) {
  TOVDataAppletForm::TransactionIsRollingBack(allow);
  allow = true;
}

void TOVDistributionNetworkAnalysisForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // Sites are always refreshed. Links, item tabs and analyses are reloaded only when the link
  // editor was opened since the last full reload.
  ReloadNetwork(RefreshItemsOnNextRefresh);
}

void TOVDistributionNetworkAnalysisForm::SetTransactionIsolation(bool isolated) {
  TOVDataAppletForm::SetTransactionIsolation(isolated);
  // Remembered even without a data module, because AfterConstruction applies it later.
  Isolated = isolated;
  if (!DataModule) return;
  for (TOVTransaction* transaction : {DataModule->DistributionAnalysisTransaction, DataModule->LinkEditorTransaction})
    if (transaction && transaction->GetTransaction()) transaction->SetIsolated(isolated);
}

// ---- toolbar and view

void TOVDistributionNetworkAnalysisForm::ToolbarButtonClick(int32_t cookie, bool down) {
  // Finds the button by comparing cookies. The down state is used only by the two show and hide
  // buttons.
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  if (cookie == ShowItemSelectorButton) {
    ItemsGridAppletTool->SetVisible(down);
  } else if (cookie == ShowLegendButton) {
    OVAppletToolLegend->SetVisible(down);
  } else if (cookie == LoadMapButton) {
    ChooseMap();
  } else if (cookie == StaticButton) {
    SetViewMode(1);
  } else if (cookie == DynamicButton) {
    SetViewMode(2);
    // Links cannot be drawn in the dynamic view, so link drawing mode is left.
    OVNetGraph->SetUserActionMode(ovnguamPointer);
  } else if (cookie == ZoomModeButton) {
    OVNetGraph->SetUserActionMode(ovnguamPointer);
  } else if (cookie == CreateRelationsButton) {
    OVNetGraph->SetUserActionMode(ovnguamLink);
  } else if (cookie == OptionsButton) {
    ShowOptions();
  }
}

// The legend and the drawing of relations are offered in the static view only. The button states
// come from ViewMode and the legend panel, so call this after either has changed.
void TOVDistributionNetworkAnalysisForm::UpdateToolbar() {
  const bool isStatic = ViewMode == 1;
  SetToolbarButton(ShowLegendButton, true, isStatic, !OVAppletToolLegend->isHidden());
  SetToolbarButton(StaticButton, true, true, isStatic);
  SetToolbarButton(DynamicButton, true, true, !isStatic);
  SetToolbarButton(CreateRelationsButton, true, isStatic, false);
  SetToolbarButton(ZoomModeButton, true, true, !isStatic);
}

void TOVDistributionNetworkAnalysisForm::SetViewMode(int mode) {
  // Without this return, a second switch to dynamic would store the already hidden legend as the
  // user's choice.
  if (mode == ViewMode) return;
  TOVTransaction* linkEditor = DataModule->LinkEditorTransaction;
  if (mode == 2) {
    // The legend's state is saved before it is hidden and is put back on the return to static.
    // isHidden tells whether the panel itself was hidden; it does not depend on the window being
    // on screen yet.
    SavedLegendVisibility = !OVAppletToolLegend->isHidden();
    OVAppletToolLegend->SetVisible(false);
    linkEditor->SetReadOnly(true);
  } else {
    OVAppletToolLegend->SetVisible(SavedLegendVisibility);
    // Back in static mode the transaction takes the applet's own read-only state, so a read-only
    // applet does not become writable.
    linkEditor->SetReadOnly(GetReadOnlyApplet());
  }
  linkEditor->Refresh();
  // Must be set before the calls below, which read it to choose between static and dynamic links,
  // values and buttons.
  ViewMode = mode;
  StaticLinksMenu->SetChecked(mode == 1);
  DynamicLinksMenu->SetChecked(mode == 2);
  UpdateToolbar();
  RebuildLinks();
  ComputeNodeSizes();
  OVNetGraph->update();
  ChartLegend->Refresh();
}

// ---- map

void TOVDistributionNetworkAnalysisForm::ChooseMap() {
  auto* dialog = TOVForm::Create<TOVMapBackgroundDialog>(
      TOVContainedFormArgs{Text(SMaps), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->CreatorDataModule = DataModule;
  dialog->LocateMapBackground(DataModule->MapBackgroundID);
  const bool chosen = dialog->ShowModal() == mrOk;
  // The chosen code is read before the dialog is closed, and the map is loaded only after that.
  const QString code = chosen ? dialog->GetSelectedMapCode() : QString();
  dialog->ContainedInterface()->Close();
  if (chosen) LoadMap(code);
}

// Returns false in two different cases. An empty or unknown code clears the network and hides the
// graph; a missing or unreadable picture leaves all as it was. ReloadNetwork clears the network
// itself on false.
bool TOVDistributionNetworkAnalysisForm::LoadMap(const QString& code) {
  auto refresh = qScopeGuard([this] { OVNetGraph->update(); });
  TOVTable& maps = *DataModule->MapBackgroundTable;
  if (!maps.Active()) maps.Open();
  // Locate also moves the table to the map's row, which MapPictureBytes then reads.
  if (code.isEmpty() || !maps.Locate(QStringLiteral("code"), code, {})) {
    ClearNetwork();
    OVNetGraph->SetVisible(false);
    return false;
  }
  const QByteArray bytes = MapPictureBytes(maps);
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return false;
  OVNetGraph->SetVisible(true);
  {
    TBitmap picture;
    picture.SetImage(image);
    OVNetGraph->SetBackgroundImage(&picture);
  }
  if (MapLoaded) {
    // The network is already loaded, so only the background changes, and the nodes move to their
    // places on the new map.
    DataModule->SetMapBackground(code);
    DataModule->RefreshSites();
    ApplyNodeLooks();
  } else {
    // The first map builds everything in this order: nodes, generic links, then their drawing.
    // MapLoaded stays true until ClearNetwork, so a later map takes the short way above.
    DataModule->LoadNetwork(code);
    DataModule->LoadGenericLinks();
    BuildNetwork(CurrentItem());
    MapLoaded = true;
    RunAnalysis(nullptr);
  }
  return true;
}

// A null item runs the analysis for the generic network. Without horizon options both dates are
// passed as 0.
void TOVDistributionNetworkAnalysisForm::RunAnalysis(TOVDNADistributionItem* item) {
  const double start = HorizonOptions ? double(HorizonOptions->Get_StartDate()) : 0;
  const double end = HorizonOptions ? double(HorizonOptions->Get_EndDate()) : 0;
  DataModule->StartAnalysis(item, start, end);
}

void TOVDistributionNetworkAnalysisForm::BuildNetwork(TOVDNADistributionItem* item) {
  // Nodes must be in the graph first, since BuildDefaultLinks looks up the elements at both ends
  // of each link.
  DataModule->AddNodesToGraph(OVNetGraph, item);
  BuildDefaultLinks();
  OVNetGraph->update();
}

void TOVDistributionNetworkAnalysisForm::ClearNetwork() {
  MapLoaded = false;
  DataModule->SetMapBackground(QString());
  OVNetGraph->SetBackgroundImage(nullptr);
  // From here things go in order of dependence: item tabs, then links, then the node elements the
  // links join, then the model sites those elements point to. Another order would leave elements
  // with pointers to deleted objects.
  RemoveAllItemTabs();
  ClearAllLinks();
  LastClickedElement = nullptr;
  OVNetGraph->UnselectAll();
  if (TOVLayer* sites = OVNetGraph->LayerList().GetDisplayLayerByName(kAppletSitesLayer)) sites->DestroyAll();
  DataModule->Sites.FreeAll();
}

void TOVDistributionNetworkAnalysisForm::ReloadNetwork(bool reloadItems) {
  // With no map loaded there is nothing to refresh; the first LoadMap reads it all.
  if (!MapLoaded) return;
  // The items grid is cut off during the reload; the guard below connects it again on each way
  // out, the early return included.
  SRCItems->SetEnabled(false);
  WithGraphLocked([&] {
    auto enable = qScopeGuard([this] { SRCItems->SetEnabled(true); });
    // MapLoaded is true at this point, so for a map that still exists LoadMap takes its short way.
    if (!LoadMap(DataModule->MapBackgroundCode)) {
      ClearNetwork();
      return;
    }
    DataModule->RefreshSites();
    ApplyNodeLooks();
    if (reloadItems) {
      // The drawn links go before the model links are freed, and the new drawing waits until the
      // generic links have been read again.
      ClearAllLinks();
      DataModule->Links.FreeAll();
      DataModule->LoadGenericLinks();
      RunAnalysis(nullptr);
      BuildAllLinks();
      ReloadItemTabs(true);
      RefreshItemsOnNextRefresh = false;
    }
  });
}

template <class F>
void TOVDistributionNetworkAnalysisForm::WithGraphLocked(F&& step) {
  // Stops repainting while the step changes many elements. The guard turns it on again and
  // repaints once, also when the step throws.
  OVNetGraph->setUpdatesEnabled(false);
  auto unlock = qScopeGuard([this] {
    OVNetGraph->setUpdatesEnabled(true);
    OVNetGraph->update();
  });
  step();
}

// ---- item tabs

TOVDNADistributionItem* TOVDistributionNetworkAnalysisForm::CurrentItem() const {
  const int index = ItemsTabControl->currentIndex();
  // Null means the generic network, both for the first tab and when no tab is current. Much of the
  // code takes a null item in this sense.
  return index >= 0 && index < int(Tabs.size()) ? Tabs[size_t(index)].Item : nullptr;
}

int TOVDistributionNetworkAnalysisForm::AddTab(TOVDNADistributionItem* item, const QString& code) {
  // An item already shown gets its existing tab back. The search starts at 1 because the first tab
  // has no item.
  for (size_t i = 1; i < Tabs.size(); ++i)
    if (Tabs[i].Item == item) return int(i);
  QString name = code;
  // Layers are found by name, so the name must be unique: if a layer "A" exists, the next becomes
  // "A #2", then "A #3". The tab itself still shows the plain code.
  for (int n = 2; OVNetGraph->LayerList().GetDisplayLayerByName(name); ++n) name = code + QStringLiteral(" #%1").arg(n);
  // The first item tab is made when Tabs has one entry and so gets 3, after the 1 and 2 of the two
  // fixed layers.
  TOVLayer* layer = OVNetGraph->AddNewLayer(name, int(Tabs.size()) + 2);
  layer->SetSelectable(true);
  // Hidden until ItemsTabControlChange shows the layer of the current tab.
  layer->SetVisible(false);
  Tabs.push_back({item, layer});
  // Adding a tab must not run the change handler; the caller selects the tab and calls it when
  // everything is loaded.
  QSignalBlocker quiet(ItemsTabControl);
  ItemsTabControl->addTab(code);
  return int(Tabs.size()) - 1;
}

int TOVDistributionNetworkAnalysisForm::AddItemTab(int32_t itemID) {
  StartBusy();
  auto done = qScopeGuard([this] { EndBusy(); });
  const QString code = DataModule->GetItemCode(itemID);
  TOVDNAItem* item = DataModule->GetItem(itemID, code);
  const size_t before = Tabs.size();
  const int index = AddTab(item, code);
  // An unchanged count means that AddTab found an existing tab, whose links and analysis need no
  // second start.
  if (Tabs.size() == before) return index;
  // Must come before BuildItemLinks, which in static mode walks the item's warehouse items and
  // would find none.
  DataModule->LoadWarehouseItems(item);
  BuildItemLinks(Tabs.back().Layer, item);
  RunAnalysis(item);
  return index;
}

// Works like AddItemTab, but without the LoadWarehouseItems step; ReloadItemTabs makes the same
// distinction by Kind.
int TOVDistributionNetworkAnalysisForm::AddPlanningItemGroupTab(int32_t groupID) {
  StartBusy();
  auto done = qScopeGuard([this] { EndBusy(); });
  const QString code = DataModule->GetPlanningWIGCode(groupID);
  TOVDNAPlanningWIG* group = DataModule->GetPlanningWIG(groupID, code);
  const size_t before = Tabs.size();
  const int index = AddTab(group, code);
  if (Tabs.size() == before) return index;
  BuildItemLinks(Tabs.back().Layer, group);
  RunAnalysis(group);
  return index;
}

void TOVDistributionNetworkAnalysisForm::DestroyTabLayer(TOVLayer* layer) {
  // Goes backwards because each Remove shortens the list.
  for (int i = layer->GetElementCount() - 1; i >= 0; --i) {
    TOVDisplayElement* element = layer->GetElement(i);
    // No pointer to the element may survive it, neither here nor in the graph's selection.
    if (element == LastClickedElement) LastClickedElement = nullptr;
    OVNetGraph->UnSelectElement(element);
    // The info is fetched while the element still exists and deleted separately. The layer itself
    // stays and can be filled again.
    TObject* info = element->Data();
    layer->Remove(element);
    delete element;
    delete info;
  }
}

void TOVDistributionNetworkAnalysisForm::RemoveCurrentItemTab() {
  const int index = ItemsTabControl->currentIndex();
  // The first tab cannot be removed, nor can an index outside Tabs.
  if (index <= 0 || index >= int(Tabs.size())) return;
  // A copy, because the entry is erased before its item is dealt with.
  TOVItemTabInfo tab = Tabs[size_t(index)];
  DestroyTabLayer(tab.Layer);
  OVNetGraph->LayerList().Extract(tab.Layer);
  delete tab.Layer;
  Tabs.erase(Tabs.begin() + index);
  {
    QSignalBlocker quiet(ItemsTabControl);
    ItemsTabControl->removeTab(index);
    // The next tab takes over, or the new last one. With four tabs, removing index 1 keeps 1
    // current, while removing index 3 selects 2.
    ItemsTabControl->setCurrentIndex(std::min(index, ItemsTabControl->count() - 1));
  }
  // An object of kind 1 belongs to its tab and goes with it; planning item groups are not deleted
  // here.
  if (tab.Item && tab.Item->Kind() == 1) delete tab.Item;
  // The bar's signal was blocked, so the change is handled by hand now that Tabs and the bar match
  // again.
  ItemsTabControlChange();
}

void TOVDistributionNetworkAnalysisForm::RemoveAllItemTabs() {
  // Makes each tab current in turn and removes it, from the last down to 1, so that the remaining
  // indexes stay valid.
  for (int index = int(Tabs.size()) - 1; index >= 1; --index) {
    {
      QSignalBlocker quiet(ItemsTabControl);
      ItemsTabControl->setCurrentIndex(index);
    }
    RemoveCurrentItemTab();
  }
  {
    QSignalBlocker quiet(ItemsTabControl);
    ItemsTabControl->setCurrentIndex(0);
  }
  ItemsTabControlChange();
}

void TOVDistributionNetworkAnalysisForm::RemoveItemTabs(bool all) {
  if (all)
    RemoveAllItemTabs();
  else
    RemoveCurrentItemTab();
  // Drawn links go first, then the model's links. The generic links and those of the tabs still
  // open are then read and analysed again, and only after that is everything drawn.
  ClearAllLinks();
  DataModule->Links.FreeAll();
  DataModule->LoadGenericLinks();
  RunAnalysis(nullptr);
  ReloadItemTabs(true);
  RebuildLinks();
}

void TOVDistributionNetworkAnalysisForm::ReloadItemTabs(bool runAnalyses) {
  for (size_t i = 1; i < Tabs.size(); ++i) {
    TOVDNADistributionItem* item = Tabs[i].Item;
    // Only objects of kind 1 have their warehouse items loaded again; groups just get a new
    // analysis if one is asked for.
    if (item->Kind() == 1) DataModule->LoadWarehouseItems(item);
    if (runAnalyses) RunAnalysis(item);
  }
}

void TOVDistributionNetworkAnalysisForm::ItemsTabControlChange() {
  WithGraphLocked([this] {
    const int current = ItemsTabControl->currentIndex();
    // One link layer shows at a time. The nodes are common to all tabs, so their looks must be set
    // again: whether a node is enabled depends on the current item.
    for (size_t i = 0; i < Tabs.size(); ++i) Tabs[i].Layer->SetVisible(int(i) == current);
    ApplyNodeLooks();
    UpdateContext(true);
    TOVDNADistributionItem* item = CurrentItem();
    // The first tab has no item and adds an empty text.
    AddToCompoundAppletCaption(item ? item->Name : QString());
  });
}

// ---- drag and drop

bool TOVDistributionNetworkAnalysisForm::OVNetGraphDragOver(TObject* source) {
  // Nothing can be dropped before a map is current, whatever the source.
  const bool mapCurrent = DataModule->MapBackgroundID != COVAPIInvalidRecordID;
  if (source == ItemsDbGrid) return mapCurrent;
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return false;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    return mapCurrent && master && (KeyCount(master.get(), kGroupKey) > 0 || KeyCount(master.get(), kSKUItemKey) > 0);
  } catch (const Exception&) {
    return false;
  }
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphDragDrop(TObject* source) {
  int index = -1;
  if (source == ItemsDbGrid) {
    // A dragged grid row is the current record of the item table.
    index = AddItemTab(DataModule->ItemTable->GetRecordID());
  } else if (ComPtr<IOVMasterData> master = DraggedMasterData(source)) {
    // When the dragged data holds both keys, the group wins and the item key is not read.
    if (KeyCount(master.get(), kGroupKey) > 0)
      index = AddPlanningItemGroupTab(FirstValue(master.get(), kGroupKey));
    else if (KeyCount(master.get(), kSKUItemKey) > 0)
      index = AddItemTab(FirstValue(master.get(), kSKUItemKey));
  }
  if (index >= 0) {
    // Selects the new or already existing tab silently. The explicit call below then runs once,
    // also when that tab was already current and no signal would have come.
    QSignalBlocker quiet(ItemsTabControl);
    ItemsTabControl->setCurrentIndex(index);
  }
  ItemsTabControlChange();
}

// ---- context and menus

void TOVDistributionNetworkAnalysisForm::UpdateContext(bool notify) {
  if (m_destroying) return;
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master) return;
  // The keys are built from scratch each time, so nothing of an earlier selection is left.
  // Selected links add no key.
  master->Clear();
  for (TOVDisplayElement* element : OVNetGraph->SelectedElements()) {
    if (auto* site = dynamic_cast<TOVDNASite*>(element->Data()))
      master->Add(QStringLiteral("BOSite.Id"), 0, OleVariant(site->ID));
    else if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(element->Data()))
      master->Add(QStringLiteral("BOWarehouse.Id"), 0, OleVariant(warehouse->ID));
  }
  // With nothing selected both keys are still added, as nulls, so that they exist without naming a
  // record.
  if (OVNetGraph->SelectedElements().empty()) {
    master->Add(QStringLiteral("BOSite.Id"), 0, OleVariant::Null());
    master->Add(QStringLiteral("BOWarehouse.Id"), 0, OleVariant::Null());
  }
  const TDateTime start = HorizonOptions ? HorizonOptions->Get_StartDate() : TDateTime(0);
  const TDateTime end = HorizonOptions ? HorizonOptions->Get_EndDate() : TDateTime(0);
  master->Add(QStringLiteral("StartDate"), 0, OleVariant(start));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant(end));
  TOVDNADistributionItem* item = CurrentItem();
  if (!item) {
    master->Add(QStringLiteral("BOItem.Id"), 0, OleVariant::Null());
    master->Add(kGroupKey, 0, OleVariant::Null());
  } else {
    // Kind 1 goes out under the item key, any other kind under the planning group key.
    master->Add(item->Kind() == 1 ? QStringLiteral("BOItem.Id") : kGroupKey, 0, OleVariant(item->ID));
  }
  // Menus call this with false: they need a current context but should not make all detail forms
  // refresh.
  if (notify) NotifyAllDetails();
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphClick(TOVDisplayElement* element) {
  // A second click on the same element does not notify the detail forms again.
  if (element != LastClickedElement) {
    UpdateContext(true);
    // A click on a link leaves an open properties window on the node it shows.
    if (dynamic_cast<TOVNodeElement*>(element)) RefreshSiteProperties(ModelNode(element));
  }
  LastClickedElement = element;
}

void TOVDistributionNetworkAnalysisForm::NetChartPopupMenuPopup() {
  // The first tab cannot be removed, so both commands need at least one item tab.
  RemoveItemMenu->SetEnabled(ItemsTabControl->currentIndex() > 0);
  RemoveAllItemsMenu->SetEnabled(ItemsTabControl->count() > 1);
  StaticLinksMenu->SetChecked(ViewMode == 1);
  DynamicLinksMenu->SetChecked(ViewMode == 2);
  UpdateContext(false);
  FillAutoNavPopupMenu(NetChartPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(NetChartPopupMenu, nullptr);
}

void TOVDistributionNetworkAnalysisForm::NodePopupMenuPopup() {
  UpdateContext(false);
  TOVDNADistributionNode* node = ModelNode(dynamic_cast<TOVDisplayElement*>(NodePopupMenu->PopupComponent()));
  TOVDNADistributionItem* item = CurrentItem();
  // Without an item each node counts as involved; with one, the site or warehouse is asked, and
  // Properties is disabled if it is not.
  bool involved = !item;
  if (auto* site = dynamic_cast<TOVDNASite*>(node)) involved = involved || site->IsInvolved(item);
  if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(node)) involved = involved || warehouse->IsInvolved(item);
  PropertiesMenu->SetEnabled(involved);
  DisplayWarehousesMenu->SetVisible(dynamic_cast<TOVDNASite*>(node) != nullptr);
  DisplaySiteMenu->SetVisible(dynamic_cast<TOVDNAWareHouse*>(node) != nullptr);
  FillAutoNavPopupMenu(NodePopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(NodePopupMenu, nullptr);
}

void TOVDistributionNetworkAnalysisForm::ShowSiteProperties(TOVDNADistributionNode* node) {
  if (!node) return;
  // One window is reused for all nodes. Its OnClosed clears the pointer, so the next call makes a
  // new one.
  if (!SitePropertiesDialog) {
    SitePropertiesDialog = TOVForm::Create<TOVDistributionNetworkAnalysisSitePropertiesForm>(TOVContainedFormArgs{
        Text(SSiteProperties), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
    SitePropertiesDialog->OnClosed = [this](TObject*) { SitePropertiesDialog = nullptr; };
  }
  TOVDistributionNetworkAnalysisSitePropertiesForm* dialog = SitePropertiesDialog;
  dialog->SetReadOnly(GetReadOnlyApplet());
  dialog->SetHintDisplay(uint8_t(HintDisplayKind));
  dialog->DisplayPrecision = DisplayPrecision;
  dialog->DataModule = DataModule;
  // Node and item are set before RefreshCharts, which the same order in RefreshSiteProperties also
  // keeps.
  dialog->SetNode(node);
  dialog->SetItem(CurrentItem());
  dialog->OnHintDisplayChanged = [this](TObject* sender) {
    // A choice made in the window becomes the applet's own, used for later hints and stored with
    // the class context.
    if (auto* from = dynamic_cast<TOVDistributionNetworkAnalysisSitePropertiesForm*>(sender))
      HintDisplayKind = from->HintDisplay;
  };
  dialog->RefreshCharts();
  dialog->Show();
}

void TOVDistributionNetworkAnalysisForm::RefreshSiteProperties(TOVDNADistributionNode* node) {
  // Follows the selection only while the window is open; it never opens it.
  if (!SitePropertiesDialog || !node) return;
  SitePropertiesDialog->SetNode(node);
  SitePropertiesDialog->SetItem(CurrentItem());
  SitePropertiesDialog->RefreshCharts();
}

void TOVDistributionNetworkAnalysisForm::ShowOptions() {
  auto* dialog = TOVForm::Create<TOVDistributionNetworkAnalysisOptionsDialog>(
      TOVContainedFormArgs{Text(SOptions), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  // OK and Cancel close the dialog (saving its bounds), which then hides:
  // closed once, it is freed here, so that a second close does not store the
  // off-screen place a closing form moves to.
  QPointer<TOVDistributionNetworkAnalysisOptionsDialog> alive(dialog);
  auto freed = qScopeGuard([&alive] {
    if (alive && !alive->IsClosing) alive->ContainedInterface()->Close();
    if (alive) alive->Free();
  });
  // The settings are copied in before the dialog is shown and read back only after OK, so Cancel
  // leaves the applet as it was.
  dialog->SetHintDisplayKind(HintDisplayKind);
  dialog->SetPageIndex(OptionsPageIndex);
  dialog->SetTransparentCaptionBackground(TransparentCaptionBackground);
  dialog->SetDisplaySiteCaption(DisplaySiteCaption);
  if (dialog->ShowModal() != mrOk) return;
  OptionsPageIndex = dialog->PageIndex();
  HintDisplayKind = dialog->HintDisplayKind();
  TransparentCaptionBackground = dialog->TransparentCaptionBackground();
  DisplaySiteCaption = dialog->DisplaySiteCaption();
  // Flows and stocks depend on the dates, so a changed horizon needs a full reload with new
  // analyses. The other settings need only the redraw below.
  if (HorizonOptions && HorizonOptions->Get_HasChanged()) ReloadNetwork(true);
  ApplyNodeLooks();
  RebuildLinks();
  ChartLegend->Refresh();
}

// ---- filter

void TOVDistributionNetworkAnalysisForm::ItemEditChange() {
  // Apply is offered only when the text differs from the filter in force, Clear whenever there is
  // text.
  ApplyButton->SetEnabled(ItemEdit->text() != LastAppliedFilter);
  ClearButton->SetEnabled(!ItemEdit->text().isEmpty());
}

void TOVDistributionNetworkAnalysisForm::ApplyButtonClick() {
  ApplyButton->SetEnabled(false);
  LastAppliedFilter = ItemEdit->text();
  DataModule->FilterItems(LastAppliedFilter);
}

void TOVDistributionNetworkAnalysisForm::ClearButtonClick() {
  ClearButton->SetEnabled(false);
  // Emptying the edit runs ItemEditChange. If the last applied filter was "AB", Apply becomes
  // enabled, and the grid stays filtered by "AB" until it is pressed.
  ItemEdit->clear();
}

// ---- static relations, moves and keys

void TOVDistributionNetworkAnalysisForm::OVNetGraphNewLink(TOVNodeElement* node, bool& allowed, QString& feature,
                                                           QString& layer) {
  TOVDNADistributionItem* item = CurrentItem();
  TOVDNADistributionNode* from = ModelNode(node);
  // A link may start only in a writable applet and in static view. On an item's tab the starting
  // node must also hold that item; the far end is checked in OVNetGraphEndConstructionLink.
  allowed = !GetReadOnlyApplet() && ViewMode == 1 && (!item || (from && from->HasItem(item)));
  feature = kLinkFeature;
  const int index = ItemsTabControl->currentIndex();
  // Puts the new link on the current tab's layer, where ClearAllLinks will find it.
  if (index >= 0 && index < int(Tabs.size())) layer = Tabs[size_t(index)].Layer->LayerName();
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphAfterConstructionLink(TOVLinkElement* link) {
  TOVDNADistributionItem* item = CurrentItem();
  // Gives a link being drawn the colour for the current tab: generic, single item or planning
  // group.
  link->SetColor(NamedColor(!item ? "COVGenericLinkColorOption"
                                  : item->Kind() == 1 ? "COVItemLinkColorOption" : "COVPWIGLinkColorOption"));
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphEndConstructionLink(TOVLinkElement* link) {
  TOVDNADistributionNode* from = ModelNode(link->FromNode());
  TOVDNADistributionNode* to = ModelNode(link->ToNode());
  TOVDNADistributionItem* item = CurrentItem();
  // Refuses a link to a node that does not hold the item, or back to its own start. The element
  // and its data are deleted here because no editor opens and so no rebuild follows.
  if ((item && (!to || !to->HasItem(item))) || from == to) {
    if (TOVLayer* layer = link->Layer()) layer->Remove(link);
    delete link->Data();
    delete link;
    return;
  }
  // The drawn element is only temporary: the editor's closing rebuilds all links, and the new one
  // is drawn again only if the model now has it.
  OpenLinkEditor(true, from, item, to);
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphDblClick(TOVDisplayElement* element) {
  if (!element) return;
  TOVDNADistributionNode *from = nullptr, *to = nullptr;
  if (auto* link = dynamic_cast<TOVLinkElement*>(element)) {
    from = ModelNode(link->FromNode());
    to = ModelNode(link->ToNode());
  } else {
    // A double click on a node opens the editor with that node as the start and no end node.
    from = ModelNode(element);
  }
  TOVDNADistributionItem* item = CurrentItem();
  // On an item's tab only nodes that hold the item, or links starting from one, open the editor.
  if (item && (!from || !from->HasItem(item))) return;
  OpenLinkEditor(false, from, item, to);
  OVNetGraph->SetCancelNextDrag(true);
}

void TOVDistributionNetworkAnalysisForm::OpenLinkEditor(bool creation, TOVDNADistributionNode* fromNode,
                                                        TOVDNADistributionItem* item, TOVDNADistributionNode* toNode) {
  auto* editor = TOVForm::Create<TOVLinkEditorForm>(TOVContainedFormArgs{
      Text(SWarehouseEditor), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  editor->Setup(creation, DataModule, ViewMode, fromNode, toNode, item);
  editor->SetDurationUnit(DurationUnit);
  editor->SetReadOnly(GetReadOnlyApplet());
  editor->SetStartingTabIndex(LinkEditorTabIndex);
  // An optional hook that can reach the editor after it is set up and before it is shown.
  if (OnLinkEditorShowing) OnLinkEditorShowing(editor);
  editor->ShowModal();
  // Read before Close; the next editor opens on the same tab.
  LinkEditorTabIndex = editor->TabIndex();
  editor->ContainedInterface()->Close();
  // Makes the next TransactionRefreshed reload links and analyses, not just the sites.
  // ReloadNetwork clears the flag.
  RefreshItemsOnNextRefresh = true;
  RebuildLinks();
  OVNetGraph->update();
}

void TOVDistributionNetworkAnalysisForm::DeleteSelectedLinks() {
  // Dynamic links are computed flows and not records, so they cannot be deleted.
  if (ViewMode != 1) return;
  // Collected first, because the loop below takes links out of the selection it would otherwise be
  // walking.
  std::vector<TOVLinkElement*> links;
  for (TOVDisplayElement* element : OVNetGraph->SelectedElements())
    if (auto* link = dynamic_cast<TOVLinkElement*>(element)) links.push_back(link);
  TOVDNADistributionItem* item = CurrentItem();
  const TOVDNALinkCallback callback = DataModule->DeleteLinkRecordCallback();
  // Declared outside the loop, so it runs after the last element is destroyed, and also when a
  // deletion throws.
  auto rebuild = qScopeGuard([this] { RebuildLinks(); });
  for (TOVLinkElement* link : links) {
    TOVDNADistributionNode* from = ModelNode(link->FromNode());
    TOVDNADistributionNode* to = ModelNode(link->ToNode());
    // Runs at the end of each round, even on continue or an exception. The nodes at both ends are
    // therefore read before the link is gone.
    auto destroy = qScopeGuard([this, link] {
      OVNetGraph->UnSelectElement(link);
      if (link == LastClickedElement) LastClickedElement = nullptr;
      if (TOVLayer* layer = link->Layer()) layer->Remove(link);
      delete link->Data();
      delete link;
    });
    if (!from || !to) continue;
    if (!item)
      from->DeleteGenericStaticLinks(to, callback);
    else
      from->DeleteItemStaticLinks(item, to, callback);
  }
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphEndMoveElement(TOVDisplayElement* element) {
  auto* node = dynamic_cast<TOVNodeElement*>(element);
  auto* location = node ? dynamic_cast<TOVDNAGeoLocation*>(node->Data()) : nullptr;
  if (!location) return;
  const TPoint p = IntegerPoint(node->Position());
  // The model is updated even in a read-only applet, so the node keeps its place when
  // ApplyNodeLook sets positions from the model; only the saving is skipped.
  location->X = p.X, location->Y = p.Y;
  if (!GetReadOnlyApplet()) DataModule->SaveLocation(location->ID, p.X, p.Y);
}

void TOVDistributionNetworkAnalysisForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVDataAppletForm::FormKeyDown(sender, key, shift);
  if (key == VK_DELETE) {
    // The same key removes the tab or the selected links, depending on whether the tab bar has the
    // focus.
    if (ItemsTabControl->hasFocus())
      RemoveCurrentItemTab();
    else
      DeleteSelectedLinks();
  } else if ((shift & kShiftFlag) && (key == VK_OEM_COMMA || key == VK_OEM_PERIOD)) {
    // Shift with comma zooms out and with period zooms in, by 0.25. From 0.25 a further step out
    // would give 0 and is ignored.
    const double zoom = OVNetGraph->Zoom() + (key == VK_OEM_COMMA ? -0.25 : 0.25);
    if (zoom > 0) {
      OVNetGraph->SetZoom(zoom);
      OVNetGraph->update();
    }
  }
}

// ---- drawing

TColor TOVDistributionNetworkAnalysisForm::NamedColor(const char* name) const {
  // Three levels: black, then the default from the table if the name is in it, then the value held
  // by the colour options if there are any.
  TColor color = clBlack;
  for (const TOVNetworkColor& entry : DistributionNetworkColors)
    if (qstrcmp(entry.name, name) == 0) color = entry.defaultColor;
  if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(name), color);
  return color;
}

void TOVDistributionNetworkAnalysisForm::RegisterColors() {
  if (!ColorOptions) return;
  for (const TOVNetworkColor& color : DistributionNetworkColors)
    ColorOptions->RegisterColor(QString::fromLatin1(color.name), Text(color.caption), int32_t(color.defaultColor),
                                false, 0);
  // Each colour is registered with its default before the stored values are loaded over them.
  if (ComPtr<IOVOptions> options = QueryTo<IOVOptions>(ColorOptions.get())) options->LoadFromRegistry();
}

void TOVDistributionNetworkAnalysisForm::ApplyNodeLooks() {
  OVNetGraph->IterateAmongDisplayElement(TOVNodeElement::StaticClass(), [this](TOVDisplayElement* element, bool& go) {
    // Tells the walk to go on to the next node.
    go = true;
    ApplyNodeLook(element);
  });
}

void TOVDistributionNetworkAnalysisForm::ApplyNodeLook(TOVDisplayElement* element) {
  auto* shape = dynamic_cast<TOVShapeNode*>(element);
  TOVDNADistributionNode* node = ModelNode(element);
  // Elements that are not shape nodes, or have no model node, are left alone.
  if (!shape || !node) return;
  int32_t x = 0, y = 0;
  node->GetLocation(x, y);
  shape->TransparentCaption = TransparentCaptionBackground;
  shape->CaptionColor = NamedColor("COVBackgroundFontColor");
  shape->FontColor = NamedColor("COVFontColor");
  shape->ShowCaption = DisplaySiteCaption;
  shape->Color = NamedColor(dynamic_cast<TOVDNASite*>(node) ? "COVSitesColor" : "COVWarehousesColor");
  shape->Caption = node->UniqueCode;
  TOVDNADistributionItem* item = CurrentItem();
  // All nodes are enabled on the first tab and on the tab of a group, kind 2. On an item's tab
  // only the nodes that hold the item are.
  shape->SetEnabled(!item || item->Kind() == 2 || node->HasItem(item));
  shape->SetPosition(TOVPoint{double(x), double(y)});
}

TOVNodeElement* TOVDistributionNetworkAnalysisForm::FindNodeElement(const TOVDNADistributionNode* node) const {
  TOVLayer* sites = OVNetGraph->LayerList().GetDisplayLayerByName(kAppletSitesLayer);
  if (!sites || !node) return nullptr;
  // Searches by the model pointer. A node that is not drawn, such as a warehouse of a collapsed
  // site, gives null, and callers skip the link.
  for (int i = 0; i < sites->GetElementCount(); ++i)
    if (sites->GetElement(i)->Data() == node) return dynamic_cast<TOVNodeElement*>(sites->GetElement(i));
  return nullptr;
}

TOVLinkElement* TOVDistributionNetworkAnalysisForm::FindLink(TOVLayer* layer, const TOVNodeElement* from,
                                                             const TOVNodeElement* to) const {
  // Direction counts: a link from A to B is not found when asked for B to A. Callers swap the
  // arguments to look for the opposite link.
  for (int i = 0; layer && i < layer->GetElementCount(); ++i)
    if (auto* link = dynamic_cast<TOVLinkElement*>(layer->GetElement(i)))
      if (link->FromNode() == from && link->ToNode() == to) return link;
  return nullptr;
}

TOVLinkElement* TOVDistributionNetworkAnalysisForm::AddLink(TOVLayer* layer, TOVNodeElement* from, TOVNodeElement* to,
                                                            int32_t linkKind, int32_t itemKind, const char* color) {
  TOVLinkElement* link = OVNetGraph->CreateLinkDisplayFeature(kLinkFeature);
  if (!link) return nullptr;
  // The info object belongs to this form's code, not to the element's destructor; DestroyTabLayer
  // and the other places that delete links free it too.
  link->SetData(new TOVLinkElementInfo(linkKind, itemKind));
  link->SetColor(NamedColor(color));
  // The link is given its start, then put on the layer, then given its end.
  link->StartConstruction(from);
  OVNetGraph->AddElementToLayer(link, layer->LayerName());
  link->EndConstruction(to);
  return link;
}

// ---- widths and sizes

namespace {
// The distinct values by their text (general format, 15 significant digits).
int DistinctCount(const std::vector<double>& values) {
  // Values that differ only beyond 15 digits count as one: 0.1 + 0.2 and 0.3 both give the text
  // 0.3.
  std::set<QString> texts;
  for (double v : values) texts.insert(QString::number(v, 'g', 15));
  return int(texts.size());
}
}  // namespace

std::vector<int> DistributionLinkWidths(const std::vector<double>& values) {
  std::vector<int> widths(values.size(), 2);
  const int count = DistinctCount(values);
  // With no values or all equal there is nothing to compare: the empty result makes
  // ComputeLinkWidths leave the pens alone. It also keeps the division below from having a zero
  // range.
  if (count <= 1) return {};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  const double smallest = *low, largest = *high;
  // Two distinct values give a factor of 1, three give 2, four or more give 3, so widths run from
  // 2 to at most 5.
  const double factor = count > 4 ? 3.0 : double(count - 1);
  // For 10, 20 and 40 the factor is 2 and the range 30. That gives 0, 0.67 and 2, cut to 0, 0 and
  // 2, and so widths 2, 2 and 4.
  for (size_t i = 0; i < values.size(); ++i)
    widths[i] = int(std::trunc((values[i] - smallest) * factor / (largest - smallest))) + 2;
  return widths;
}

std::vector<int> DistributionNodeSizes(const std::vector<double>& values) {
  std::vector<double> clipped;
  double largest = 0;
  for (double v : values) {
    // Negative stock counts as zero, so sizes never fall below 10.
    clipped.push_back(v < 0 ? 0 : v);
    largest = std::max(largest, clipped.back());
  }
  const int count = DistinctCount(clipped);
  std::vector<int> sizes(values.size(), 25);
  // Equal values give each node the standard size of 25. Past this point at least two values
  // differ and none is negative, so largest is above zero.
  if (count <= 1) return sizes;
  // The number of distinct values sets the largest size: two give 25, three 34, four 37, five or
  // more 34.
  const int k = count > 5 ? 4 : count - 1;
  const int m = 6 - k;
  // For 0, 50 and 100, k is 2 and m is 4, so the steps are 0, 1 and 2 times 12 and the sizes are
  // 10, 22 and 34.
  for (size_t i = 0; i < clipped.size(); ++i)
    sizes[i] = int(std::trunc(clipped[i] * k / largest * (3 * m))) + 10;
  return sizes;
}

void TOVDistributionNetworkAnalysisForm::ComputeLinkWidths(TOVLayer* layer) {
  std::vector<TOVLinkElement*> links;
  std::vector<double> values;
  for (int i = 0; layer && i < layer->GetElementCount(); ++i)
    if (auto* link = dynamic_cast<TOVLinkElement*>(layer->GetElement(i)))
      if (auto* info = dynamic_cast<TOVLinkElementInfo*>(link->Data())) {
        // Links and values are added together, so the same index fits both and the widths computed
        // from them.
        links.push_back(link);
        values.push_back(info->Value);
      }
  const std::vector<int> widths = DistributionLinkWidths(values);
  for (size_t i = 0; i < widths.size(); ++i) links[i]->SetPenWidth(widths[i]);
}

void TOVDistributionNetworkAnalysisForm::ComputeNodeSizes() {
  TOVLayer* sites = OVNetGraph->LayerList().GetDisplayLayerByName(kAppletSitesLayer);
  TOVDNADistributionItem* item = CurrentItem();
  std::vector<TOVShapeNode*> nodes;
  std::vector<double> values;
  for (int i = 0; sites && i < sites->GetElementCount(); ++i) {
    auto* shape = dynamic_cast<TOVShapeNode*>(sites->GetElement(i));
    TOVDNADistributionNode* node = ModelNode(shape);
    if (!shape || !node) continue;
    nodes.push_back(shape);
    // The static view compares target stock, the dynamic view the inventory. A null item asks for
    // the value of the whole node.
    values.push_back(ViewMode == 1 ? node->GetAvgTargetStockValue(item) : node->GetAvgInventoryValue(item));
  }
  const std::vector<int> sizes = DistributionNodeSizes(values);
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->SetWidth(sizes[i]);
    nodes[i]->SetHeight(sizes[i]);
  }
}

void TOVDistributionNetworkAnalysisForm::ClearAllLinks() {
  // Empties the link layers of all tabs; the nodes are on the sites layer and are not touched.
  for (const TOVItemTabInfo& tab : Tabs) DestroyTabLayer(tab.Layer);
}

// Replaces each link element on all tabs, so a link pointer kept from before the call is no longer
// valid.
void TOVDistributionNetworkAnalysisForm::RebuildLinks() {
  ClearAllLinks();
  BuildAllLinks();
  OVNetGraph->update();
}

void TOVDistributionNetworkAnalysisForm::BuildAllLinks() {
  BuildDefaultLinks();
  for (size_t i = 1; i < Tabs.size(); ++i) BuildItemLinks(Tabs[i].Layer, Tabs[i].Item);
}

void TOVDistributionNetworkAnalysisForm::BuildDefaultLinks() {
  // The first tab's layer; the links drawn here are the generic ones, made without an item.
  TOVLayer* layer = Tabs.front().Layer;
  TOVLayer* sites = OVNetGraph->LayerList().GetDisplayLayerByName(kAppletSitesLayer);
  const bool dynamic = ViewMode == 2;
  for (int i = 0; sites && i < sites->GetElementCount(); ++i) {
    auto* from = dynamic_cast<TOVNodeElement*>(sites->GetElement(i));
    TOVDNADistributionNode* node = ModelNode(from);
    if (!node) continue;
    for (TOVDNADistributionNode* neighbour : Neighbours(node, dynamic, nullptr)) {
      TOVNodeElement* to = FindNodeElement(neighbour);
      if (!to || to == from) continue;
      if (dynamic) {
        // Dynamic links keep both directions as separate arrows, because each has a flow value of
        // its own.
        if (TOVLinkElement* link = AddLink(layer, from, to, 2, 3, "COVGenericLinkColorOption"))
          static_cast<TOVLinkElementInfo*>(link->Data())->Value = node->GetFlowValue(neighbour, nullptr);
        continue;
      }
      // In static mode a pair linked both ways is drawn once. If A to B is there when B to A comes
      // up, the existing line loses its arrow and no second one is added.
      if (TOVLinkElement* back = FindLink(layer, to, from)) {
        back->SetShowArrow(false);
        continue;
      }
      AddLink(layer, from, to, 1, 3, "COVGenericLinkColorOption");
    }
  }
  if (dynamic) {
    // Widths are relative to each other, so they wait until all links of the layer have their
    // values.
    ComputeLinkWidths(layer);
    ComputeNodeSizes();
  }
  ApplyNodeLooks();
}

void TOVDistributionNetworkAnalysisForm::BuildItemLinks(TOVLayer* layer, TOVDNADistributionItem* item) {
  if (!item) return;
  // Dynamic links come from the neighbours of each drawn node, static ones from the processes
  // stored with the item's warehouses.
  if (ViewMode == 2) {
    TOVLayer* sites = OVNetGraph->LayerList().GetDisplayLayerByName(kAppletSitesLayer);
    for (int i = 0; sites && i < sites->GetElementCount(); ++i) {
      auto* from = dynamic_cast<TOVNodeElement*>(sites->GetElement(i));
      TOVDNADistributionNode* node = ModelNode(from);
      if (!node) continue;
      for (TOVDNADistributionNode* neighbour : Neighbours(node, true, item))
        if (TOVNodeElement* to = FindNodeElement(neighbour); to && to != from)
          if (TOVLinkElement* link = AddLink(layer, from, to, 2, item->Kind(), "COVGenericLinkColorOption")) {
            auto* info = static_cast<TOVLinkElementInfo*>(link->Data());
            // The value sets the line's width and appears in the hint; the quantity is for the
            // hint only.
            info->Value = node->GetFlowValue(neighbour, item);
            info->Quantity = node->GetFlowQty(neighbour, item);
          }
    }
    ComputeLinkWidths(layer);
    ComputeNodeSizes();
    return;
  }
  for (int w = 0; w < item->WarehouseItemCount(); ++w) {
    TOVDNAWarehouseDistributionItem* warehouseItem = item->WarehouseItem(w);
    for (int l = 0; l < warehouseItem->LinkCount(); ++l) {
      TOVDNADistributionProcess* process = warehouseItem->Link(l);
      // Only static processes are drawn here, kind 1; the dynamic branch above marks its links
      // with 2.
      if (process->LinkKind != 1) continue;
      // The ends are the nodes that stand for the two warehouses at the moment, so links inside a
      // collapsed site have equal ends and are skipped.
      TOVNodeElement* from = FindNodeElement(DrawnNode(process->Supplier));
      TOVNodeElement* to = FindNodeElement(DrawnNode(process->Receiver));
      if (!from || !to || from == to) continue;
      if (TOVLinkElement* back = FindLink(layer, to, from)) {
        back->SetShowArrow(false);
        continue;
      }
      // Several processes can share one line. If W1 and W2 of a collapsed site S both supply W3,
      // the first draws S to W3 and the second finds it here; the line keeps the first one's
      // colour.
      if (FindLink(layer, from, to)) continue;
      // The colour follows the kind of the process and not that of the tab, so one tab can show
      // links of different kinds.
      const char* color = process->ItemKind == 1   ? "COVItemLinkColorOption"
                          : process->ItemKind == 2 ? "COVPWIGLinkColorOption"
                                                   : "COVGenericLinkColorOption";
      AddLink(layer, from, to, process->LinkKind, process->ItemKind, color);
    }
  }
}

// ---- hints and legend

void TOVDistributionNetworkAnalysisForm::OVNetGraphHintProduction(TOVDisplayElement* element, bool& allowed,
                                                                  int& width, int& height, QString& hintText) {
  allowed = true;
  hintText.clear();
  TOVDNADistributionItem* item = CurrentItem();
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QChar br(13);
  if (auto* link = dynamic_cast<TOVLinkElement*>(element)) {
    TOVDNADistributionNode* from = ModelNode(link->FromNode());
    TOVDNADistributionNode* to = ModelNode(link->ToNode());
    auto* info = dynamic_cast<TOVLinkElementInfo*>(link->Data());
    QStringList lines{Text(12838) + u' ' + (from ? from->Name : QString()),
                      Text(12839) + u' ' + (to ? to->Name : QString())};
    // Only dynamic links have a flow value. It is formatted as money, by the language service if
    // there is one and by Format if not.
    if (info && info->LinkKind == 2) lines << Text(12840) + u' ' + (intl ? intl->FmtStr(QStringLiteral("%m"), VarArrayOf({OleVariant(info->Value)}))
                                                               : Format(QStringLiteral("%m"), {info->Value}));
    // A quantity is shown only on a tab with an item; the first tab covers all items.
    if (item) lines << Text(12841) + u' ' + FloatToString(info ? info->Quantity : 0, true);
    hintText = lines.join(br);
    LastHintText = hintText;
    return;
  }
  if (TOVDNADistributionNode* node = ModelNode(element)) ProduceNodeHint(node, width, height, hintText);
  // OVNetGraphHintConstruction reads this afterwards: a node hint without text is the sign to
  // paint a chart.
  LastHintText = hintText;
}

void TOVDistributionNetworkAnalysisForm::OVNetGraphHintConstruction(TOVDisplayElement* element,
                                                                    TGraphHintWindow* window) {
  // Cleared first, so that a chart painter set for an earlier hint does not paint over this one.
  window->OnOwnerPaint = nullptr;
  if (!dynamic_cast<TOVShapeNode*>(element) || !LastHintText.isEmpty()) return;
  if (std::function<void(QPainter&, const QRect&)> draw = PrepareHintChart(window))
    window->OnOwnerPaint = [draw](TGraphHintWindow& hint) {
      if (QPainter* painter = hint.Canvas().Painter()) draw(*painter, QRect(0, 0, hint.Width(), hint.Height()));
    };
  window->update();
}

void TOVDistributionNetworkAnalysisForm::ChartLegendGetLegendCount(int& count) {
  ChartLegend->setFont(font());
  // Must equal the number of rows in ChartLegendGetLegendInfo. Before the data module exists the
  // count is left as it came in.
  if (DataModule) count = 5;
}

void TOVDistributionNetworkAnalysisForm::ChartLegendGetLegendInfo(int index, QString& caption, TColor& color,
                                                                  TOVLegendShapeType& shape) {
  ChartLegend->setFont(font());
  // Outside 0 to 4, or before the data module exists, the arguments stay as they were.
  if (!DataModule || index < 0 || index > 4) return;
  // The shapes match the graph: lines for the three kinds of link, a circle for sites and a square
  // for warehouses.
  static constexpr struct {
    int32_t caption;
    const char* color;
    TOVLegendShapeType shape;
  } entries[] = {{12851, "COVGenericLinkColorOption", ovlstHorzLine},
                 {12853, "COVPWIGLinkColorOption", ovlstHorzLine},
                 {12852, "COVItemLinkColorOption", ovlstHorzLine},
                 {12859, "COVSitesColor", ovlstCircle},
                 {12858, "COVWarehousesColor", ovlstSquare}};
  caption = Text(entries[index].caption);
  color = NamedColor(entries[index].color);
  shape = entries[index].shape;
}

// ---- persistence

void TOVDistributionNetworkAnalysisForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  const bool legend = ReadPersistentPropertyWithDefault(QStringLiteral("COVAppletToolLegendVisibility"), true).ToBool();
  OVAppletToolLegend->SetVisible(legend);
  // Stored as well, because switching to or from the dynamic view restores the legend from this
  // value.
  SavedLegendVisibility = legend;
  FilterShrinkPanel->SetShrinked(
      ReadPersistentPropertyWithDefault(QStringLiteral("COVFilterCriteriaShinked"), true).ToBool());
  TransparentCaptionBackground =
      ReadPersistentPropertyWithDefault(QStringLiteral("COVTransparentFontBackground"), false).ToBool();
  DisplaySiteCaption = ReadPersistentPropertyWithDefault(QStringLiteral("COVDisplaySiteCaption"), true).ToBool();
  // The horizon has to be loaded before LoadMap below, which starts an analysis with its dates.
  if (ComPtr<IOVOptions> options = HorizonOptions ? QueryTo<IOVOptions>(HorizonOptions.get()) : nullptr)
    options->LoadFromRegistry();
  HintDisplayKind = ReadPersistentPropertyWithDefault(QStringLiteral("COVGraphHintDisplay"), 2).ToInteger();
  // Set before the map is loaded, so links are built for the right mode from the start. The call
  // does nothing when the mode is unchanged, hence the separate UpdateToolbar.
  SetViewMode(ReadPersistentPropertyWithDefault(QStringLiteral("COVViewLinkMode"), 1).ToInteger());
  UpdateToolbar();
  // Last, since it draws with all the settings read above. Without a stored code, LoadMap gets an
  // empty text and leaves the graph hidden.
  LoadMap(ReadPersistentPropertyWithDefault(QStringLiteral("COVLastOpenedMapCode"), QString()).ToString());
}

void TOVDistributionNetworkAnalysisForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("COVLastOpenedMapCode"), DataModule->MapBackgroundCode);
  WritePersistentProperty(QStringLiteral("COVTransparentFontBackground"), TransparentCaptionBackground);
  WritePersistentProperty(QStringLiteral("COVDisplaySiteCaption"), DisplaySiteCaption);
  WritePersistentProperty(QStringLiteral("COVFilterCriteriaShinked"), FilterShrinkPanel->Shrinked());
  // The dynamic view hides the legend by itself, so the visibility saved on entering it is stored,
  // not the current one.
  WritePersistentProperty(QStringLiteral("COVAppletToolLegendVisibility"),
                          ViewMode == 2 ? SavedLegendVisibility : !OVAppletToolLegend->isHidden());
  // Either options object may be missing; a null one is skipped and the other still saved.
  for (IUnknown* unknown : {static_cast<IUnknown*>(HorizonOptions.get()), static_cast<IUnknown*>(ColorOptions.get())})
    if (ComPtr<IOVOptions> options = unknown ? QueryTo<IOVOptions>(unknown) : nullptr) options->SaveToRegistry();
  WritePersistentProperty(QStringLiteral("COVGraphHintDisplay"), HintDisplayKind);
  WritePersistentProperty(QStringLiteral("COVViewLinkMode"), ViewMode);
}
