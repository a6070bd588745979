// The node hints of the Distribution Networks applet: two hidden charts, a
// pie and two horizontal bars, filled by the hint display kind and painted
// onto the graph's hint window (apart from the graph code: the chart and the
// graph name their gradients alike).

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>

#include "charts/OVChart_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/HintWindow.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisForm_FRM.h"

namespace {

// Message ids passed to Text(), which looks up the wording; the English series titles and the
// formats below are fixed strings instead.
constexpr int32_t SOutgoing = 12831, SIncomingActual = 12832, SAverageInventory = 12833, SNoOutgoing = 12854,
                  SNoIncoming = 12855, SItemNotAvailable = 12856, SNoInventory = 12857, SIncomingTarget = 12863,
                  SInventoryBars = 12864, SNoTargetForSite = 12865;

// Sets the legend of the bars chart to one entry per series, under the plot. Both ProduceNodeHint
// and PrepareHintChart apply it, because CreateHintCharts leaves the legend hidden.
void BarsLegend(TChartLegend& legend) {
  legend.Visible = true;
  legend.Alignment = laBottom;
  legend.Color = clInfoBk;
  legend.ColorWidth = 10;
  legend.LegendStyle = lsSeries;
  legend.TextStyle = ltsRightPercent;
}

}  // namespace

// Builds both charts once with one shared look. ProduceNodeHint later refills the same series for
// each node, so their content belongs to the last node asked about.
void TOVDistributionNetworkAnalysisForm::CreateHintCharts() {
  // Axes and walls are hidden and zoom and panning are off, because the chart serves only as a
  // picture drawn through Draw().
  auto hintChart = [this](const char* name) {
    auto* chart = MakeControl<TOVChart>(this, NetGraphPanel, QString::fromLatin1(name));
    chart->SetVisible(false);
    for (TChartAxis* axis : chart->Axes()) axis->SetVisible(false);
    chart->SetView3D(false);
    chart->Gradient().Visible = true;
    chart->Gradient().Direction = gdBottomTop;
    chart->Gradient().EndColor = TColor(8421440);
    chart->Title().Font.setBold(true);
    chart->Title().Font.setPixelSize(16);
    chart->Legend().Visible = false;
    chart->Zoom().Allow = false;
    chart->AllowPanning = pmNone;
    for (TChartWall* wall : {&chart->LeftWall(), &chart->BottomWall(), &chart->BackWall()}) wall->Transparent = true;
    return chart;
  };
  OVHintChart = hintChart("OVHintChart");
  PieSeries = new TPieSeries(this);
  PieSeries->SetName(QStringLiteral("PieSeries"));
  PieSeries->SetCircled(true);
  PieSeries->Marks().Visible = false;
  PieSeries->SetParentChart(OVHintChart);
  // The legend entries are worded by the form, so that each slice shows its share of the pie
  // beside its value.
  OVHintChart->OnGetLegendText = [this](TCustomChart* chart, TLegendStyle, int index, QString& text) {
    OVHintChartGetLegendText(chart, index, text);
  };
  ActualvsTargetInventoryChart = hintChart("ActualvsTargetInventoryChart");
  ActualInventoryValueSeries = new THorizBarSeries(this);
  ActualInventoryValueSeries->SetName(QStringLiteral("ActualInventoryValueSeries"));
  ActualInventoryValueSeries->SetSeriesColor(clRed);
  ActualInventoryValueSeries->SetTitle(QStringLiteral("Average Inventory"));
  TargetInventoryValueSeries = new THorizBarSeries(this);
  TargetInventoryValueSeries->SetName(QStringLiteral("TargetInventoryValueSeries"));
  TargetInventoryValueSeries->SetSeriesColor(clGreen);
  TargetInventoryValueSeries->SetTitle(QStringLiteral("Average Target Stock Inventory"));
  for (THorizBarSeries* series : {ActualInventoryValueSeries, TargetInventoryValueSeries})
    series->SetParentChart(ActualvsTargetInventoryChart);
}

// Works in two steps: the display kind picks which series to fill or which text to give, then the
// size is worked out from what was filled. It runs before PrepareHintChart, which reads the series
// left here.
void TOVDistributionNetworkAnalysisForm::ProduceNodeHint(TOVDNADistributionNode* node, int& width, int& height,
                                                         QString& hintText) {
  using TModule = TOVDistributionNetWorkAnalysisDatamodule;
  // The item is null on the "Default" tab, so whatever receives it here has to accept null as "all
  // items".
  TOVDNADistributionItem* item = CurrentItem();
  const QChar br(13);
  // Clearing first matters for the kinds and branches that never fill the pie: its count then
  // stays 0 and the pie sizing further down is skipped.
  PieSeries->Clear();
  for (TOVChart* chart : {OVHintChart, ActualvsTargetInventoryChart}) {
    chart->Title().Text.clear();
    chart->Title().Font.setPixelSize(9);
  }
  // Kind 0 needs a site and kind 3 a warehouse. The casts tell them apart, and a node of the wrong
  // type gets a text in place of a chart.
  auto* site = dynamic_cast<TOVDNASite*>(node);
  auto* warehouse = dynamic_cast<TOVDNAWareHouse*>(node);
  auto pieTitle = [this](const QString& first, int32_t second) { OVHintChart->Title().Text = {first, Text(second)}; };
  // The kinds follow the page order of the site properties dialog: 0 warehouses, 1 inventory bars,
  // 2 actual incoming, 3 target incoming, 4 outgoing. A new order has to be made in both places.
  switch (HintDisplayKind) {
    case 0:
      if (site) {
        DataModule->FillWarehousesPie(PieSeries, site, item);
        pieTitle(node->Name, SAverageInventory);
        // The two empty cases read differently: no slices at all means the item is not available
        // here, while slices that are all zero mean there is no inventory.
        if (PieSeries->Count() == 0) {
          hintText = node->Name + br + Text(SItemNotAvailable);
        } else if (TModule::AllValuesZero(PieSeries)) {
          // Dropping the zero slices brings the count to 0, so neither the sizing below nor
          // PrepareHintChart treats the pie as drawable.
          PieSeries->Clear();
          hintText = node->Name + br + Text(SNoInventory);
        }
      } else {
        // A node that is not a site has no warehouses to divide into slices, so its average
        // inventory value is given as one line of text.
        hintText = node->UniqueCode + QStringLiteral(": ") +
                   Format(QStringLiteral("%m"), {node->GetAvgInventoryValue(item)});
      }
      break;
    case 1:
      DataModule->FillInventoryBars(ActualInventoryValueSeries, TargetInventoryValueSeries, item, node);
      ActualvsTargetInventoryChart->Title().Text = {node->UniqueCode, Text(SInventoryBars)};
      if (ActualInventoryValueSeries->Count() == 0 && TargetInventoryValueSeries->Count() == 0)
        hintText = node->UniqueCode + br + Text(SItemNotAvailable);
      break;
    case 2:
      DataModule->FillIncomingActualPie(PieSeries, node, item);
      pieTitle(node->Name, SIncomingActual);
      if (TModule::AllValuesZero(PieSeries)) hintText = node->Name + br + Text(SNoIncoming);
      break;
    case 3:
      if (warehouse) {
        DataModule->FillIncomingTargetPie(PieSeries, warehouse, item);
        pieTitle(node->UniqueCode, SIncomingTarget);
        if (TModule::AllValuesZero(PieSeries)) hintText = node->UniqueCode + br + Text(SNoIncoming);
      } else {
        hintText = Text(SNoTargetForSite);
      }
      break;
    case 4:
      DataModule->FillOutgoingPie(PieSeries, node, item);
      pieTitle(node->Name, SOutgoing);
      if (TModule::AllValuesZero(PieSeries)) hintText = node->Name + br + Text(SNoOutgoing);
      break;
    default: break;
  }
  // The pie's width depends on its longest label. With a widest label of 100 pixels the hint
  // becomes 1.5 * 100 + 150 = 300 wide and 150 high.
  if (PieSeries->Count() > 0) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    const QFontMetrics metrics(OVHintChart->Legend().Font);
    int widest = 0;
    for (int i = 0; i < PieSeries->Count(); ++i) {
      const QString label = PieSeries->XLabel(i);
      const double value = PieSeries->YValues().Value(i);
      // The text is measured in the legend's own font, through the international service when
      // there is one and through plain Format otherwise, the same choice the legend text makes.
      widest = std::max(widest, metrics.horizontalAdvance(
                                    intl ? intl->FmtStr(QStringLiteral("%s: %m"), VarArrayOf({label, value}))
                                         : Format(QStringLiteral("%s: %m"), {label, value})));
    }
    height = 150;
    width = int(1.5 * widest + 150);
  }
  if (HintDisplayKind == 1) {
    BarsLegend(ActualvsTargetInventoryChart->Legend());
    height = 200;
    width = 150;
  }
}

// Picks the chart by the display kind, sizes the window and hands back the painter. An empty
// function tells the caller that no chart is to be painted.
std::function<void(QPainter&, const QRect&)> TOVDistributionNetworkAnalysisForm::PrepareHintChart(
    THintWindow* window) {
  TOVChart* chart = nullptr;
  if (HintDisplayKind == 1) {
    if (ActualInventoryValueSeries->Count() == 0 || TargetInventoryValueSeries->Count() == 0) return {};
    BarsLegend(ActualvsTargetInventoryChart->Legend());
    window->SetBounds(window->Left(), window->Top(), 350, 150);
    chart = ActualvsTargetInventoryChart;
  } else {
    if (PieSeries->Count() == 0) return {};
    PreparePieHint(window, OVHintChart, PieSeries);
    chart = OVHintChart;
  }
  // The function holds only a pointer to the shared chart. It must run while the form exists and
  // before the next ProduceNodeHint, which would change what it paints.
  return [chart](QPainter& painter, const QRect& rect) { chart->Draw(painter, rect); };
}

// Puts a legend with one entry per slice to the right of the pie and resizes the window in place,
// keeping its left and top.
void TOVDistributionNetworkAnalysisForm::PreparePieHint(THintWindow* window, TOVChart* chart, TPieSeries* series) {
  chart->SetColor(clInfoBk);
  TChartLegend& legend = chart->Legend();
  legend.Visible = true;
  legend.Alignment = laRight;
  legend.Color = clInfoBk;
  legend.ColorWidth = 10;
  legend.Inverted = true;
  legend.LegendStyle = lsValues;
  legend.TextStyle = ltsLeftValue;
  chart->MarginRight = 10;
  const QFontMetrics metrics(legend.Font);
  int widest = 0;
  // The measured text leaves out the percentage that OVHintChartGetLegendText appends; the factor
  // 1.5 below widens the result beyond the measured width.
  for (int i = 0; i < series->Count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(Format(QStringLiteral("%s: %m"),
                                                               {series->XLabel(i), series->YValues().Value(i)})));
  window->SetBounds(window->Left(), window->Top(), int(1.5 * widest + 150), 150);
}

// Words one legend entry as label, value and share of the whole, summing the pie anew on each call
// since the series changes from node to node.
void TOVDistributionNetworkAnalysisForm::OVHintChartGetLegendText(TCustomChart*, int index, QString& text) {
  // An index outside the series leaves the caller's text as it was.
  if (index < 0 || index >= PieSeries->Count()) return;
  double total = 0;
  for (int i = 0; i < PieSeries->Count(); ++i) total += PieSeries->YValues().Value(i);
  const double value = PieSeries->YValues().Value(index);
  const QString label = PieSeries->XLabel(index);
  // With slices of 30 and 90 the total is 120, so index 0 gives 30 * 100 / 120 = 25. A total of 0
  // yields 0 and avoids a division by zero.
  const QString percent = PercentageToString(total == 0 ? 0 : value * 100 / total, false);
  ComPtr<IOVIntlService> intl = GetIntlService();
  text = intl ? intl->FmtStr(QStringLiteral("%s: %m (%s)"), VarArrayOf({label, value, percent}))
              : Format(QStringLiteral("%s: %m (%s)"), {label, value, percent});
}
