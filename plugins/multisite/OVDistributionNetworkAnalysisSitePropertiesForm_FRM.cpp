/*
 * Shows the figures of one distribution node, a site or a warehouse, as four pies and a bar chart
 * on five pages. RefreshCharts does the main work: it has the data module fill the series from
 * Node and Item, then sets titles, legends and the page to show. UpdateTabs keeps the visible
 * pages and the radio button in step with the node, the active page and HintDisplay. The Updating
 * flag stops the form's own changes to those controls from being taken for user input. Slice hints
 * go the other way, from a chart point back to the node it stands for.
 */
#include "plugins/multisite/OVDistributionNetworkAnalysisSitePropertiesForm_FRM.h"

#include "charts/OVChart_CMP.h"
#include "controls/OVModalButtonBar_CMP.h"
#include "controls/OVRadioButton_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"

namespace site_properties_form {

constexpr int32_t SValue = 12840, SQty = 12841, SWarehouse = 12842, SNoOutgoing = 12854, SNoIncoming = 12855,
                  SNoInventory = 12857;
// These captions are used when a chart has data; RefreshCharts swaps in a message from the
// resources when it has none, and puts them back on the next refresh.
const QString kAverageInventory = QStringLiteral("Average Inventory");
const QString kIncoming = QStringLiteral("Incoming");
const QString kOutgoing = QStringLiteral("Outgoing");

// Registers the form's initial position and size for its class, applied to an instance through
// this callback.
const TFormResourceRegistration formResource(TOVDistributionNetworkAnalysisSitePropertiesForm::StaticClass(),
                                             [](TComponent& instance) {
                                               auto& form = static_cast<TForm&>(instance);
                                               form.SetBounds(555, 251, 400, 352);
                                             });

}  // namespace site_properties_form

using namespace site_properties_form;

// Builds all controls in code. Node, Item and DataModule are not set here, so the charts stay
// empty until they are given and RefreshCharts is called.
TOVDistributionNetworkAnalysisSitePropertiesForm::TOVDistributionNetworkAnalysisSitePropertiesForm(
    const TOVContainedFormArgs& args)
    : TOVModalForm(args) {
  // A form not freed yet keeps the name: the next one is numbered, which IniOut reads alike.
  QString name = QStringLiteral("OVDistributionNetworkAnalysisSitePropertiesForm");
  // With the plain name taken, the first try is the suffix _2, then _3 and so on until the owner
  // has no component of that name. Without an owner the plain name is kept.
  for (int n = 2; Owner() && Owner()->FindComponent(name); ++n) name = QStringLiteral("OVDistributionNetworkAnalysisSitePropertiesForm_%1").arg(n);
  SetName(name);
  BaseCaption = args.Name;
  SetCaption(BaseCaption);
  SetFormStyle(fsStayOnTop);
  PMStayOnTop->SetChecked(true);

  DistributionNetworkAnalysisSitePropertiesModalButtonBar = MakeControl<TOVModalButtonBar>(
      this, this, QStringLiteral("DistributionNetworkAnalysisSitePropertiesModalButtonBar"));
  DistributionNetworkAnalysisSitePropertiesModalButtonBar->SetAlign(alBottom);
  DistributionNetworkAnalysisSitePropertiesModalButtonBar->SetHeight(40);
  DistributionNetworkAnalysisSitePropertiesModalButtonBar->SetButtons({ovmbOk});
  DistributionNetworkAnalysisSitePropertiesModalButtonBar->OnModalButtonClick = [this](TObject*, TOVModalButton button) {
    if (button == ovmbOk) SetModalResult(mrOk);
  };
  GraphHintDisplayRadioButton = MakeControl<TOVRadioButton>(
      this, DistributionNetworkAnalysisSitePropertiesModalButtonBar, QStringLiteral("GraphHintDisplayRadioButton"), 16,
      11, 160, 17);
  GraphHintDisplayRadioButton->SetCaption(QStringLiteral("&Default Hint Display"));
  GraphHintDisplayRadioButton->SetChecked(false);
  // The handler also has to cope with clicks raised by SetChecked in UpdateTabs, which is why it
  // looks at Updating first.
  GraphHintDisplayRadioButton->OnClick = [this](TObject*) { GraphHintDisplayCheckBoxClick(); };

  SitePropertiesPageControl = MakeControl<TOVPageControl>(this, this, QStringLiteral("SitePropertiesPageControl"));
  SitePropertiesPageControl->SetAlign(alClient);
  SitePropertiesPageControl->SetHotTrack(true);

  // Makes a page with a title panel on top. The panel is returned through the last parameter,
  // since RefreshCharts later changes its caption on some pages.
  auto page = [this](const char* name, const char* caption, const char* panelName, const QString& title,
                     TPanel*& panel) {
    auto* sheet = new TTabSheet(this);
    sheet->SetName(QString::fromLatin1(name));
    sheet->SetCaption(QString::fromLatin1(caption));
    sheet->SetPageControl(SitePropertiesPageControl);
    panel = MakeControl<TPanel>(this, sheet, QString::fromLatin1(panelName));
    panel->SetAlign(alTop);
    panel->SetHeight(30);
    panel->SetCaption(title);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    panel->setFont(font);
    return sheet;
  };
  auto chart = [this](TTabSheet* sheet, const char* name) {
    auto* c = MakeControl<TOVChart>(this, sheet, QString::fromLatin1(name));
    c->SetAlign(alClient);
    c->Zoom().Allow = false;
    c->AllowPanning = pmNone;
    c->Title().Visible = false;
    for (TChartAxis* axis : c->Axes()) axis->SetVisible(false);
    for (TChartWall* wall : {&c->LeftWall(), &c->BottomWall(), &c->BackWall()}) wall->Transparent = true;
    c->SetView3D(false);
    c->Gradient().Visible = true;
    c->Gradient().Direction = gdBottomTop;
    c->Gradient().EndColor = TColor(8421440);
    return c;
  };
  // Adds a pie to a chart and connects the chart's hint. The hint handler gets the series as an
  // argument, so one method can serve all four pies.
  auto pie = [this](TOVChart* c, const char* name) {
    auto* series = new TPieSeries(this);
    series->SetName(QString::fromLatin1(name));
    series->Marks().Visible = false;
    series->SetCircled(true);
    series->OtherSlice().Text = QStringLiteral("Other");
    series->SetParentChart(c);
    c->OnGetHint = [this](TOVChart* sender, TChartClickedPartStyle part, TChartAxis*, TChartSeries* s, int index,
                          TStringList& lines) {
      // Only a hit on a slice is passed on; for legend, title or background the lines stay
      // untouched.
      if (part == cpSeries) PieChartGetHint(sender, s, index, lines);
    };
    return series;
  };
  // The order in which the pages are made here fixes their indexes, and HintDisplay, SitePageIndex
  // and WarehousePageIndex all hold such indexes: 0 warehouses, 1 inventory, 2 incoming actual, 3
  // incoming target, 4 outgoing.
  WarehousesTabSheet = page("WarehousesTabSheet", "Warehouses", "AverageInventoryTitlePanel", kAverageInventory,
                            AverageInventoryTitlePanel);
  WarehousesChart = chart(WarehousesTabSheet, "WarehousesChart");
  WarehousesSeries = pie(WarehousesChart, "WarehousesSeries");
  ActualVsTargetInventoryTabSheet =
      page("ActualVsTargetInventoryTabSheet", "Inventory", "ActualvsTargetInventoryTitlePanel",
           QStringLiteral("Avg Planned Inventory vs Avg Target Inventory"), ActualvsTargetInventoryTitlePanel);
  ActualvsTargetInventoryChart = chart(ActualVsTargetInventoryTabSheet, "ActualvsTargetInventoryChart");
  ActualInventoryValueSeries = new THorizBarSeries(this);
  ActualInventoryValueSeries->SetName(QStringLiteral("ActualInventoryValueSeries"));
  ActualInventoryValueSeries->SetSeriesColor(clRed);
  ActualInventoryValueSeries->SetTitle(QStringLiteral("Average Inventory"));
  TargetInventoryValueSeries = new THorizBarSeries(this);
  TargetInventoryValueSeries->SetName(QStringLiteral("TargetInventoryValueSeries"));
  TargetInventoryValueSeries->SetSeriesColor(clGreen);
  TargetInventoryValueSeries->SetTitle(QStringLiteral("Average Target Stock Inventory"));
  for (THorizBarSeries* series : {ActualInventoryValueSeries, TargetInventoryValueSeries}) {
    series->MarksArrowLength = 20;
    series->SetParentChart(ActualvsTargetInventoryChart);
  }
  IncomingActualTabSheet =
      page("IncomingActualTabSheet", "Incoming (Actual)", "IncomingTitlePanel", kIncoming, IncomingTitlePanel);
  IncomingActualChart = chart(IncomingActualTabSheet, "IncomingActualChart");
  IncomingActualSeries = pie(IncomingActualChart, "IncomingActualSeries");
  IncomingTargetTabSheet = page("IncomingTargetTabSheet", "Incoming (Target)", "IncomingTargetTitlePanel", kIncoming,
                                IncomingTargetTitlePanel);
  IncomingTargetChart = chart(IncomingTargetTabSheet, "IncomingTargetChart");
  IncomingTargetSeries = pie(IncomingTargetChart, "IncomingTargetSeries");
  OutgoingTabSheet = page("OutgoingTabSheet", "Outgoing", "OutgoingTitlePanel", kOutgoing, OutgoingTitlePanel);
  OutgoingChart = chart(OutgoingTabSheet, "OutgoingChart");
  OutgoingSeries = pie(OutgoingChart, "OutgoingSeries");
  // The first page is chosen before OnChange is connected, so this choice cannot be recorded as a
  // page the user picked.
  SitePropertiesPageControl->SetActivePage(WarehousesTabSheet);
  SitePropertiesPageControl->OnChange = [this](TObject*) { SitePropertiesPageControlChange(); };

  IniOut = new TIniOut(this);
  IniOut->SetName(QStringLiteral("IniOut"));
  IniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Only the left and top positions are listed for storage under the current user; the size is
  // not.
  for (const char* entry : {"OVDistributionNetworkAnalysisSitePropertiesForm;Left;;;;0;0",
                            "OVDistributionNetworkAnalysisSitePropertiesForm;Top;;;;0;0"})
    IniOut->Items().Add(QString::fromLatin1(entry));
}

// OnChange is disconnected first because the page control outlives this destructor body, and a
// page change during its teardown would call into a form already half destroyed. OnClosed then
// lets the holder drop its pointer.
TOVDistributionNetworkAnalysisSitePropertiesForm::~TOVDistributionNetworkAnalysisSitePropertiesForm() {
  SitePropertiesPageControl->OnChange = nullptr;
  if (OnClosed) OnClosed(this);
}

// Gives an empty string when the international service is not available, so callers need no check
// of their own.
QString TOVDistributionNetworkAnalysisSitePropertiesForm::Text(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Without a node the cast gives null and the answer is false, so false alone does not prove that
// the node is a warehouse.
bool TOVDistributionNetworkAnalysisSitePropertiesForm::IsSite() const { return dynamic_cast<TOVDNASite*>(Node); }

// Takes over a display kind set from outside. It does not raise OnHintDisplayChanged, which is
// kept for the user's click, so a listener may call this without starting a loop.
void TOVDistributionNetworkAnalysisSitePropertiesForm::SetHintDisplay(uint8_t value) {
  if (value == HintDisplay) return;
  HintDisplay = value;
  UpdateTabs();
}

void TOVDistributionNetworkAnalysisSitePropertiesForm::SetReadOnly(bool value) {
  if (value == ReadOnly) return;
  ReadOnly = value;
  UpdateTabs();
}

// Has to be called after Node, Item or the figures behind them change. Nothing happens until both
// the data module and a node are set, so the previous content stays on screen.
void TOVDistributionNetworkAnalysisSitePropertiesForm::RefreshCharts() {
  if (!DataModule || !Node) return;
  // The warehouse pie exists for sites only and the target pie for warehouses only. The one that
  // does not apply is cleared, or it would keep the slices of the node shown before.
  if (auto* site = dynamic_cast<TOVDNASite*>(Node))
    DataModule->FillWarehousesPie(WarehousesSeries, site, Item);
  else
    WarehousesSeries->Clear();
  if (auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(Node))
    DataModule->FillIncomingTargetPie(IncomingTargetSeries, warehouse, Item);
  else
    IncomingTargetSeries->Clear();
  DataModule->FillInventoryBars(ActualInventoryValueSeries, TargetInventoryValueSeries, Item, Node);
  DataModule->FillIncomingActualPie(IncomingActualSeries, Node, Item);
  DataModule->FillOutgoingPie(OutgoingSeries, Node, Item);
  // Tab visibility must match the new node before the page is chosen below, because that choice
  // relies on TabVisible.
  UpdateTabs();

  // A pie whose values are all zero has nothing to draw, so its slices are removed and the title
  // says there is no inventory.
  if (TOVDistributionNetWorkAnalysisDatamodule::AllValuesZero(WarehousesSeries)) {
    WarehousesSeries->Clear();
    AverageInventoryTitlePanel->SetCaption(Text(SNoInventory));
  } else {
    AverageInventoryTitlePanel->SetCaption(kAverageInventory);
  }
  IncomingTitlePanel->SetCaption(IncomingActualSeries->Count() == 0 ? Text(SNoIncoming) : kIncoming);
  OutgoingTitlePanel->SetCaption(OutgoingSeries->Count() == 0 ? Text(SNoOutgoing) : kOutgoing);

  for (TOVChart* c : {WarehousesChart, IncomingActualChart, IncomingTargetChart, OutgoingChart}) {
    TChartLegend& legend = c->Legend();
    legend.Visible = true;
    legend.Alignment = laRight;
    legend.Color = clInfoBk;
    legend.ColorWidth = 10;
    legend.Inverted = true;
    legend.LegendStyle = lsValues;
    legend.TextStyle = ltsLeftPercent;
    c->MarginRight = 10;
  }

  const bool site = IsSite();
  // The last page is remembered separately for sites and warehouses, so switching between the two
  // kinds of node returns to the page last used for each.
  const int index = site ? SitePageIndex : WarehousePageIndex;
  TTabSheet* wanted =
      index >= 0 && index < SitePropertiesPageControl->PageCount() ? SitePropertiesPageControl->Pages(index) : nullptr;
  // A remembered page may be hidden for this node. For a warehouse with index 0 the Warehouses
  // page is hidden, so the loop takes the first visible one, Inventory at index 1.
  if (!wanted || !wanted->TabVisible()) wanted = nullptr;
  for (int i = 0; !wanted && i < SitePropertiesPageControl->PageCount(); ++i)
    if (SitePropertiesPageControl->Pages(i)->TabVisible()) wanted = SitePropertiesPageControl->Pages(i);
  if (wanted && wanted != SitePropertiesPageControl->ActivePage()) {
    // The flag keeps SitePropertiesPageControlChange from storing this automatic choice as the
    // user's page.
    Updating = true;
    SitePropertiesPageControl->SetActivePage(wanted);
    Updating = false;
  }
  // Run again because the active page may have changed, and the radio button depends on it. It
  // must stay outside the flagged block above, since UpdateTabs itself ends by setting Updating to
  // false.
  UpdateTabs();

  TChartLegend& bars = ActualvsTargetInventoryChart->Legend();
  bars.Visible = true;
  bars.Alignment = laBottom;
  bars.Color = clInfoBk;
  bars.ColorWidth = 10;
  bars.LegendStyle = lsSeries;
  bars.TextStyle = ltsRightPercent;

  // The caption is always built from BaseCaption, so codes do not pile up when the node changes.
  SetCaption(Node->UniqueCode.isEmpty() ? BaseCaption : BaseCaption + QStringLiteral(": ") + Node->UniqueCode);
  for (TOVChart* c : {WarehousesChart, ActualvsTargetInventoryChart, IncomingActualChart, IncomingTargetChart,
                      OutgoingChart})
    c->update();
}

// Updating is a plain flag and not a counter: it is false on return whatever it was before, so a
// caller that needs it must set it again afterwards.
void TOVDistributionNetworkAnalysisSitePropertiesForm::UpdateTabs() {
  Updating = true;
  const bool site = IsSite();
  WarehousesTabSheet->SetTabVisible(site);
  // The test for Node is needed because IsSite is also false without one; with no node both
  // optional pages are hidden.
  IncomingTargetTabSheet->SetTabVisible(Node && !site);
  // The button is checked only while the page shown is the chosen hint display. With HintDisplay 2
  // it is checked on page 2 and cleared on page 4.
  GraphHintDisplayRadioButton->SetChecked(SitePropertiesPageControl->ActivePageIndex() == int(HintDisplay));
  Updating = false;
}

// Records the page the user turned to under the current kind of node, then updates the radio
// button for it.
void TOVDistributionNetworkAnalysisSitePropertiesForm::SitePropertiesPageControlChange() {
  if (Updating) return;
  const int index = SitePropertiesPageControl->ActivePageIndex();
  if (IsSite())
    SitePageIndex = index;
  else
    WarehousePageIndex = index;
  UpdateTabs();
}

// Makes the page now shown the display kind of the graph's node hints. The listener is called
// last, so it can already read the new HintDisplay.
void TOVDistributionNetworkAnalysisSitePropertiesForm::GraphHintDisplayCheckBoxClick() {
  if (Updating) return;
  // With no active page the index can be -1, which would wrap to 255 in the unsigned byte; the
  // lower bound turns it into 0.
  HintDisplay = uint8_t(std::max(0, SitePropertiesPageControl->ActivePageIndex()));
  UpdateTabs();
  if (OnHintDisplayChanged) OnHintDisplayChanged(this);
}

// Finds the node behind a slice by the id the data module keeps for the point. The search runs
// over the nodes that match the given series, with the same Item the pie was filled with.
TOVDNADistributionNode* TOVDistributionNetworkAnalysisSitePropertiesForm::SliceNode(TChartSeries* series,
                                                                                   int pointIndex) const {
  const int32_t id = TOVDistributionNetWorkAnalysisDatamodule::SliceID(series, pointIndex);
  // A negative id belongs to no node, so such a slice gets no hint.
  if (id < 0 || !Node) return nullptr;
  // Works on whichever container the node returns and gives back a pointer to the node itself, or
  // null when the id is no longer in it.
  auto find = [id](const auto& nodes) -> TOVDNADistributionNode* {
    for (auto* node : nodes)
      if (node->ID == id) return node;
    return nullptr;
  };
  if (series == WarehousesSeries) {
    auto* site = dynamic_cast<TOVDNASite*>(Node);
    return site ? site->Warehouses.FindByID(id) : nullptr;
  }
  if (series == IncomingActualSeries) return find(Node->GetIncomingNodes(Item));
  if (series == OutgoingSeries) return find(Node->GetOutgoingNodes(Item));
  if (series == IncomingTargetSeries) return find(Node->GetStaticSuppliers(Item));
  return nullptr;
}

// Writes the warehouse code, then a value and, where it applies, a quantity. The figures are read
// from the nodes at the moment of the hint, except for the target pie.
void TOVDistributionNetworkAnalysisSitePropertiesForm::PieChartGetHint(TOVChart*, TChartSeries* series,
                                                                       int pointIndex, TStringList& lines) {
  // Clearing comes before the checks, so a point without a node ends with no lines at all.
  lines.Clear();
  if (pointIndex < 0) return;
  TOVDNADistributionNode* node = SliceNode(series, pointIndex);
  if (!node) return;
  lines.Add(Text(SWarehouse) + u' ' + node->UniqueCode);
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString value = Text(SValue) + u' ';
  const QString qty = Text(SQty) + u' ';
  if (series == WarehousesSeries) {
    // The cast holds because SliceNode takes nodes of this series from the site's Warehouses list
    // only.
    auto* warehouse = static_cast<TOVDNAWareHouse*>(node);
    TOVDNAWarehouseDistributionItem* own = Item ? warehouse->FindWarehouseItem(Item) : nullptr;
    if (Item) {
      // A warehouse that does not carry the item shows 0 for both value and quantity.
      const double amount = own ? own->AvgInventoryValue : 0;
      lines.Add(value + (intl ? intl->FmtStr(QStringLiteral("%m"), VarArrayOf({OleVariant(amount)}))
                              : Format(QStringLiteral("%m"), {amount})));
      lines.Add(qty + FloatToString(own ? own->AvgInventoryQty : 0, true));
    } else {
      // Null asks for the value over all items. The quantity line is left out here, as it is in
      // the other branches when no item is set.
      lines.Add(value + Format(QStringLiteral("%m"), {warehouse->GetAvgInventoryValue(nullptr)}));
    }
  } else if (series == IncomingActualSeries) {
    // Node is the node of the dialog and the slice is its partner, so this is what Node receives
    // from that partner; the outgoing branch reads the opposite direction.
    lines.Add(value + Format(QStringLiteral("%m"), {Node->GetIncomingValue(node, Item)}));
    if (Item) lines.Add(qty + FloatToString(Node->GetIncomingQty(node, Item), true));
  } else if (series == OutgoingSeries) {
    lines.Add(value + Format(QStringLiteral("%m"), {Node->GetOutgoingValue(node, Item)}));
    if (Item) lines.Add(qty + FloatToString(Node->GetOutgoingQty(node, Item), true));
  } else if (series == IncomingTargetSeries) {
    // The target pie's figure comes from the slice itself and is written as a plain number with
    // %f, not with the money format of the other pies.
    lines.Add(value + Format(QStringLiteral("%f"), {series->YValues().Value(pointIndex)}));
  }
}
