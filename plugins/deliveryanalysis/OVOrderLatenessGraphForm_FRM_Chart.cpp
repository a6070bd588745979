// The Order Lateness bubble chart: one bubble series per legend row, the
// bubble size controls, the legend texts, hints, the past-due line, the
// indicators, the chart and grid menus and the copy of the chart data.

#include <algorithm>
#include <cmath>
#include <set>

#include "charts/OVBubble_O.h"
#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TrackBar.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"

namespace order_lateness_chart {

// Ids that Text() turns into the captions of the chart title, the hints and the printed report
// header, so a changed number changes the wording shown there.
constexpr int32_t SWarehouse = 14154, SSite = 14155, SItemCaption = 14156,
                  SDemandOrderTitle = 14178, SSupplyOrderTitle = 14179, SEarly = 14185, SLate = 14187, SProject = 14188,
                  SValue = 14189, SRevenues = 14190, SProfit = 14191, SOrderType = 14194, SLatenessType = 14195,
                  SOnTimeThreshold = 14196, SFrom = 14206, STo = 14207, SOrderCode = 14213;

// The color strings in this block are keys for ColorByName, not colors. This one is also the last
// entry of kLatenessColors, so the late end of the point colors and legend row 2 share one
// setting.
const char* const kLateColor = "{41724CFC-1756-11D3-8448-006097B00644}";
const char* const kEarlyColor = "{41724CFA-1756-11D3-8448-006097B00644}";
// Indexed by legend ID minus one: ID 1 takes the first entry and ID 9 the last. SeriesCreated
// tests for 1 to 9 before it reads, so the test and the array length must change together.
const char* const kPriorityColors[] = {
    "{F4C36691-175E-11D3-8447-006097B00644}", "{F4C36692-175E-11D3-8447-006097B00644}",
    "{F4C36693-175E-11D3-8447-006097B00644}", "{F4C36694-175E-11D3-8447-006097B00644}",
    "{F4C36695-175E-11D3-8447-006097B00644}", "{F4C36696-175E-11D3-8447-006097B00644}",
    "{F4C36697-175E-11D3-8447-006097B00644}", "{F4C36698-175E-11D3-8447-006097B00644}",
    "{F4C36699-175E-11D3-8447-006097B00644}"};
// Indexed directly by the order type's legend ID, 0 to 4, in step with kOrderTypeShapes.
const char* const kOrderTypeColors[] = {
    "{F4C366A0-175E-11D3-8447-006097B00644}", "{F4C366A1-175E-11D3-8447-006097B00644}",
    "{F4C366A3-175E-11D3-8447-006097B00644}", "{F4C366A4-175E-11D3-8447-006097B00644}",
    "{F4C366A2-175E-11D3-8447-006097B00644}"};
// Used when LegendShape is 1. IDs 0 and 1 are both circles, so those two order types differ by
// color alone.
const TSeriesPointerStyle kOrderTypeShapes[] = {psCircle, psCircle, psTriangle, psDiamond, psRectangle};
const char* const kLatenessColors[] = {"{41724CFA-1756-11D3-8448-006097B00644}",
                                       "{41724CFB-1756-11D3-8448-006097B00644}", kLateColor};
// The point field of each legend mode.
const char* const kLegendFields[] = {"PriorityLegendID", "OrderTypeLegendID", "CustomerLegendID",
                                     "SiteLegendID",     "ItemsLegendID",     "LatenessLegendID"};

// Creates an item, names it and adds it to its parent. Without a click function OnClick stays
// unset, which suits the entries that just open a submenu and the separator.
TMenuItem* MenuItem(TComponent* owner, TMenuItem* parent, const char* name, const char* caption,
                    std::function<void()> click = {}) {
  auto* item = new TMenuItem(owner);
  item->SetName(QString::fromLatin1(name));
  item->SetCaption(QString::fromLatin1(caption));
  if (click) item->OnClick = [click](TObject*) { click(); };
  parent->Add(item);
  return item;
}

// Gives null for a null series and for a series of another class, so callers test the result
// before they use it.
TOVBubbleSeries* Bubbles(TChartSeries* series) { return dynamic_cast<TOVBubbleSeries*>(series); }

// Restores the points' record and controls however the block ends.
struct TPointsPosition {
  // PositionDatasets and the loops over the bubbles move the record of the points; an object of
  // this type on the stack undoes that, also when an exception leaves the block.
  TDataSet* points;
  int recNo;
  explicit TPointsPosition(TDataSet* dataSet) : points(dataSet), recNo(dataSet->RecNo()) { points->DisableControls(); }
  ~TPointsPosition() {
    // The range test covers a dataset that had no current record or that has fewer records now
    // than at the start.
    if (recNo > 0 && recNo <= points->RecordCount()) points->SetRecNo(recNo);
    // Controls come back after the record is restored, so bound controls do not follow the moves
    // made in between.
    points->EnableControls();
  }
};

}  // namespace order_lateness_chart

using namespace order_lateness_chart;

// ---- construction

void TOVOrderLatenessGraphForm::CreateChart() {
  TOVChart& chart = *MainChart;
  chart.BackWall().Color = clWhite;
  chart.BackWall().Transparent = true;
  chart.BackWall().Size = 4;
  chart.BottomWall().Size = chart.LeftWall().Size = 3;
  chart.Gradient().Visible = true;
  chart.Gradient().Direction = gdBottomTop;
  chart.Gradient().EndColor = TColor(8421440);
  chart.Title().Font.setBold(true);
  chart.Title().Font.setPixelSize(16);
  chart.Title().Text = QStringList{QStringLiteral("Demand Orders")};
  chart.Foot().Visible = false;
  chart.Legend().Visible = false;
  chart.BottomAxis()->AxisPenColor() = Qt::white;
  chart.LeftAxis()->AxisPenColor() = Qt::black;
  chart.RightAxis()->SetVisible(false);
  chart.TopAxis()->SetVisible(false);
  chart.SetView3D(false);
  chart.SetColor(clSilver);
  chart.SelectionMode = ovslPoints;
  chart.SelectionMultiple = true;
  chart.SelectionMoveFront = true;
  chart.AutoMoveMode = ovamBoth;
  chart.DataMarker().Visible = true;
  chart.EnabledMenu().CopyData = true;
  // The line gets its place and visibility from MainChartBeforeDrawSeries before the series are
  // drawn; here it just receives its fixed properties.
  PastDueLine = chart.StaticLines().Add();
  PastDueLine->Name = QStringLiteral("PastDueLine");
  PastDueLine->SetCaption(QStringLiteral("Past Due Line"));
  TChartPen pen;
  pen.Color = clYellow;
  PastDueLine->SetPen(pen);
  // Both values of the line are positions on the date axis, which lets it run at a slant: see
  // MainChartBeforeDrawSeries.
  PastDueLine->SetAxis(ovslaBottomAxis);
  PastDueLine->View = ovslv2D;
  // Its values are computed from today's date and the lateness axis, so the user must not drag it.
  PastDueLine->ReadOnly = true;
  PastDueLine->SnapToPoint = false;
  PastDueLine->ExactEdit = false;
  PastDueLine->SetNotificationInterval(250);
  PastDueLine->SetVisible(false);
  // Set before the chart view hooks the axis: day labels whatever the view's grouping.
  chart.BottomAxis()->OnGetNextAxisLabel = [](TChartAxis* axis, int labelIndex, double& value, bool& stop) {
    stop = GetNextBucketDate(ovgrOneDay, axis, labelIndex, value, false);
  };
  chart.OnBeforeDrawSeries = [this](TCustomChart*) { MainChartBeforeDrawSeries(); };
  chart.OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series, int index,
                           TStringList& hint) {
    // For other parts of the chart the hint text is left as it arrived.
    if (part != cpSeries && part != cpTitle) return;
    hint.Clear();
    QStringList lines;
    MainChartGetHint(part, series, index, lines);
    for (const QString& line : lines) hint.Add(line);
  };
  chart.OnCopyDataToClipboard = [this](TOVChart*, TStrings& strings) {
    QStringList lines;
    MainChartCopyDataToClipboard(lines);
    for (const QString& line : lines) strings.Add(line);
  };
  chart.OnRemoveSeries = [this](TOVChart*) { MainChartRemoveSeries(); };
  chart.OnRemoveAllSeries = [this](TOVChart*) { RemoveAllEntries(); };
  MainChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor&, TOVLegendShapeType&) {
    MainChartLegendGetLegendInfo(index, caption);
  };

  LegendDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("LegendDataSource"));
  OVChartView = MakeComponent<TOVChartView>(*this, QStringLiteral("OVChartView"));
  TOVChartView& view = *OVChartView;
  view.SetChart(MainChart);
  // The legend rows become the series and the point records their bubbles. The field that joins
  // the two, DataIdField, depends on the legend mode and is set in BindLegendDataset.
  view.SetSeriesDatasource(LegendDataSource);
  view.SetSeriesDataDatasource(PointsDataSource);
  view.SeriesIdField = QStringLiteral("ID");
  view.SetUseHorizon(true);
  // The date range is not taken from the view's own calculation; RebuildChart hands it over before
  // each activation.
  view.SetAutomaticHorizon(false);
  view.SetGroupMode(ovgrOneDay);
  view.SetUseGroupMode(false);
  view.SetShowStartOfGroup(false);
  view.UpdateOnSelection = true;
  view.CalcMetricsWithSelection = true;
  view.EnableMetrics = true;
  SeriesDefinition = view.SeriesDefinitions()->Add();
  TOVSeriesDefinition& definition = *SeriesDefinition;
  definition.SetName(QStringLiteral("SeriesDefinition"));
  definition.SetSeriesClass(ovscBubble);
  definition.SeriesMode = ovsmMultiple;
  definition.FunctionType = ovsctSum;
  // X is a date, Y is lateness in days (code that prints it multiplies by 86400 to get seconds)
  // and X2 is the bubble radius.
  definition.XField = QStringLiteral("PlannedDate");
  definition.YField = QStringLiteral("Lateness");
  definition.X2Field = QStringLiteral("Radius");
  definition.TitleField = QStringLiteral("Code");
  definition.XLabelField = QStringLiteral("OrderCode");
  definition.AllowNullValues = false;
  definition.ShowInLegend = true;
  definition.Title = QStringLiteral("OVSeriesDefinition1");
  definition.AllowInfinite = false;
  definition.CanSelect = true;
  definition.GetTitleMethod = ovnmTitleField;
  // This is the starting value. RebuildChart switches to the color event for legend mode 5, where
  // each bubble has its own color, and back again for the other modes.
  definition.GetColorMethod = ovcmGenerateWithIdField;
  definition.VerticalAxis = aLeftAxis;
  definition.OnGetColor = [this](TOVSeriesDefinition*, TChartSeries*, TColor& color) { PointColor(color); };
  definition.OnAfterSeriesCreate = [this](TOVChartView*, TChartSeries* series) { SeriesCreated(series); };
  // The metric names are looked up again in ChartViewMetricUpdated, where a name that is not found
  // shows as 0, so rename them in both places.
  const struct {
    const char* name;
    TOVMetricFunction function;
    const char* field;
  } kMetrics[] = {{"OrderCount", ovmfCount, "OrderID"},      {"Shipment", ovmfSum, "Shipment"},
                  {"Revenue", ovmfSum, "Revenue"},           {"Profit", ovmfSum, "profit"},
                  {"AverageLateness", ovmfAverage, "lateness"}, {"MaxLateness", ovmfMax, "lateness"}};
  for (const auto& spec : kMetrics) {
    TOVMetric* metric = view.Metrics()->Add();
    metric->Name = metric->Caption = QString::fromLatin1(spec.name);
    metric->MetricFunction = spec.function;
    metric->DataField = QString::fromLatin1(spec.field);
    metric->MetricScope = ovmsMultiple;
    // Refers to the Title of the series definition, not to its Name; the two strings must stay
    // equal.
    metric->SeriesDef = QStringLiteral("OVSeriesDefinition1");
  }
  view.OnAfterUpdate = [this](TOVChartView*) { ChartViewAfterUpdate(); };
  view.OnMetricUpdated = [this](TOVChartView*) { ChartViewMetricUpdated(); };
  // Hidden bubbles and those the size filter leaves out do not count.
  view.OnCalcMetrics = [this](TOVChartView*, TChartSeries* series, int index, TOVCalculationMetricsMode& mode) {
    TOVBubbleSeries* bubbles = Bubbles(series);
    // Reads the flag from the current record of the points, so the answer depends on which record
    // is current when the event fires.
    const bool hidden = DataModule && DataModule->PointsDataset->FieldByName(QStringLiteral("hide"))->AsBoolean();
    if (hidden || (bubbles && index >= 0 && index < bubbles->Count() && !bubbles->IsVisible(index)))
      mode = ovcmSkipAll;
  };
  view.OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
    // A cookie of 0 means that no progress bar is held. A calculation that starts while one is
    // held goes on using the same bar.
    if (ProgressCookie == 0) CaptureProgressBar(ProgressCookie, false);
  };
  view.OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
    SetProgress(ProgressCookie, percent, caption);
  };
  view.OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
    ReleaseProgressBar(ProgressCookie);
    ProgressCookie = 0;
  };
  OrderLatenessGrid->SetChartView(OVChartView);
  OrderLatenessGrid->OnUpdateReportHeader = [this](TObject*, TOVReportGenerator* generator, int& columnCount) {
    OrderLatenessGridUpdateReportHeader(generator, columnCount);
  };
  // The ratio changes how large the bubbles are drawn, not which ones count, so the metrics need
  // no new calculation.
  SizeFactorTrackBar->OnChange = [this](TObject*) { ApplyRadiusRatio(true); };
  // The metrics follow once the filter is let go (at once for a move by keyboard).
  SizeFilterTrackBar->OnChange = [this](TObject*) {
    ApplyRadiusFilter(true);
    if (!SizeFilterTrackBar->isSliderDown()) OVChartView->CalcMetrics();
  };
  QObject::connect(SizeFilterTrackBar, &QSlider::sliderReleased, SizeFilterTrackBar,
                   [this] { OVChartView->CalcMetrics(); });
  CreateChartMenu();
}

// Builds the popup menu and wires its clicks. The position of an entry in the View and Legend
// lists is the value stored in OrderValueMode and LegendMode, so reordering the captions would
// change what they do. Check marks and enabled states are set when the menu opens.
void TOVOrderLatenessGraphForm::CreateChartMenu() {
  ChartPopupMenu = new TPopupMenu(this);
  ChartPopupMenu->SetName(QStringLiteral("ChartPopupMenu"));
  TMenuItem* root = ChartPopupMenu->Items();
  SortSeriesMenuItem = MenuItem(this, root, "SortSeriesMenuItem", "Sort Series", [this] { SortSeriesByRadius(); });
  ViewMenuItem = MenuItem(this, root, "ViewMenuItem", "View");
  const char* const values[] = {"Value", "Revenues", "Profit Margin"};
  for (uint8_t mode = 0; mode < 3; ++mode) {
    // The mode is appended as one digit, giving ViewMenuItem0 to ViewMenuItem2; the click function
    // captures it by value because the loop variable is gone by the time of the click.
    ViewMenuItems[mode] = MenuItem(this, ViewMenuItem, (QByteArray("ViewMenuItem") + char('0' + mode)).constData(),
                                   values[mode], [this, mode] { ViewMenuItemClick(mode); });
    ViewMenuItems[mode]->SetRadioItem(true);
  }
  LegendMenuItem = MenuItem(this, root, "LegendMenuItem", "Legend");
  const char* const legends[] = {"Priority", "Order Types", "Customers", "Sites/Warehouses", "Items",
                                 "Lateness Variation"};
  for (uint8_t mode = 0; mode < 6; ++mode) {
    LegendMenuItems[mode] = MenuItem(this, LegendMenuItem,
                                     (QByteArray("LegendMenuItem") + char('0' + mode)).constData(), legends[mode],
                                     [this, mode] { LegendMenuItemClick(mode); });
    LegendMenuItems[mode]->SetRadioItem(true);
  }
  MenuItem(this, root, "ChartSeparator1", "-");
  HideCurrentSelectionMenuItem = MenuItem(this, root, "HideCurrentSelectionMenuItem", "Hide Current Selection",
                                          [this] { SetBubblesHidden(true); });
  ShowAllMenuItem = MenuItem(this, root, "ShowAllMenuItem", "Show All Orders", [this] { SetBubblesHidden(false); });
  ChartPopupMenu->OnPopup = [this](TObject*) { ChartPopupMenuPopup(); };
  MainChart->SetPopupMenu(ChartPopupMenu);
  // These two items are not created here, just given their actions: the first flips the flag of
  // the current record, the second runs the same code as Show All Orders in the chart menu.
  HideCurrentOrderMenuItem->OnClick = [this](TObject*) { HideCurrentOrder(); };
  ShowAllOrdersMenuItem->OnClick = [this](TObject*) { SetBubblesHidden(false); };
}

// ---- rebuilding

void TOVOrderLatenessGraphForm::SetChartTitle() {
  MainChart->Title().Text = QStringList{Text(Options->OrderMode == 0 ? SDemandOrderTitle : SSupplyOrderTitle)};
  MainChart->update();
}

// Names the point field that decides the size order. SortPointsBySize and BuildDrawSortField both
// take it from here, so the size filter and the draw order follow the same value. Modes other than
// 1 and 2 fall back to Shipment.
QString TOVOrderLatenessGraphForm::SizingField() const {
  switch (Options->OrderValueMode) {
    case 1: return QStringLiteral("Revenue");
    case 2: return QStringLiteral("profit");
    default: return QStringLiteral("Shipment");
  }
}

// Sorts ascending, so a record number is a rank counted from the smallest value; ApplyRadiusFilter
// depends on that. A new sort field needs the dataset closed and reopened, while an unchanged one
// needs just a refresh. Returns the number of records.
int TOVOrderLatenessGraphForm::SortPointsBySize() {
  TOVMemoryDataset& sorted = *DataModule->SortedPointsDataset;
  const QString field = SizingField() + QStringLiteral(".A");
  if (sorted.SortedField() != field || !sorted.Active()) {
    sorted.Close();
    sorted.SetSortedField(field);
    sorted.Open();
  } else {
    sorted.Refresh();
  }
  return sorted.RecordCount();
}

// Groups the points by legend row and puts the largest first within each group. Legend mode 0 with
// value mode 1 gives "PriorityLegendID.D;Revenue.D". A mode above 5 has no entry in kLegendFields
// and gives an empty string.
QString TOVOrderLatenessGraphForm::BuildDrawSortField() const {
  if (Options->LegendMode > 5) return {};
  return QString::fromLatin1(kLegendFields[Options->LegendMode]) + QStringLiteral(".D;") + SizingField() +
         QStringLiteral(".D");
}

// Runs after a change of legend, value or hidden orders. The view is switched off, its settings
// and legend binding are replaced, and switching it on again creates the series. Size filter,
// metrics and series order follow in that sequence, since each works on the bubbles now on the
// chart. Does nothing while the form is closing or before the data module and view exist.
void TOVOrderLatenessGraphForm::RebuildChart() {
  if (!DataModule || !OVChartView || m_closing) return;
  OVChartView->SetActive(false);
  // The mode first: the draw order groups the points by its field.
  AdjustLegendMode();
  const int n = SortPointsBySize();
  // In mode 5 the color comes from PointColor for each bubble; in the other modes the view
  // generates one from the ID field, which SeriesCreated may replace.
  SeriesDefinition->GetColorMethod = Options->LegendMode == 5 ? ovcmValueColorEvent : ovcmGenerateWithIdField;
  // With points present the axis spans DataStart to DataEnd. Without any it falls back to the
  // requested horizon, so the empty chart still has a sensible range.
  OVChartView->SetHorizonStartDate(n > 0 ? DataStart : HorizonStart);
  OVChartView->SetHorizonEndDate(n > 0 ? DataEnd : HorizonEnd);
  OVChartView->SetAutomaticHorizon(false);
  OVChartView->SetUseHorizon(true);
  OVChartView->DrawSortField = BuildDrawSortField();
  // Metrics stay off until the size filter is applied, so that the totals are computed once and
  // from the bubbles that remain visible.
  OVChartView->EnableMetrics = false;
  // Must come before the activation, which needs the legend rows and the joining field of the new
  // mode.
  BindLegendDataset();
  OVChartView->SetActive(true);
  // Has to wait for the activation because the filter's rank is worked out from the number of
  // bubbles on the chart.
  ApplyRadiusFilter(true);
  OVChartView->EnableMetrics = true;
  OVChartView->CalcMetrics();
  SortSeriesByRadius();
}

// Reports which kinds of request are in the drag list. The kind is read from the item's image
// index, and the range tests rely on the location kinds, and likewise the item kinds, having
// consecutive values.
void TOVOrderLatenessGraphForm::RequestKindsPresent(bool& customers, bool& locations, bool& items) const {
  customers = locations = items = false;
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i) {
    const int32_t kind = TListView::ItemImageIndex(DragInfoListView->Items(i));
    customers |= kind == RequestCustomer;
    locations |= kind >= RequestSiteGroup && kind <= RequestWarehouse;
    items |= kind >= RequestItemFamily && kind <= RequestPlanningItemGroup;
  }
}

// Replaces a customer, site or item legend that no request supports. The preference is items, then
// locations, then customers, then priority: mode 2 with just a warehouse in the list becomes 3,
// and mode 3 with an empty list becomes 0. Modes 0, 1 and 5 need no request and stay.
void TOVOrderLatenessGraphForm::AdjustLegendMode() {
  bool customers = false, locations = false, items = false;
  RequestKindsPresent(customers, locations, items);
  // A reference, so the corrected mode is written straight into Options and the rest of
  // RebuildChart sees it.
  uint8_t& mode = Options->LegendMode;
  if ((mode == 2 && !customers) || (mode == 4 && !items))
    mode = items ? 4 : locations ? 3 : customers ? 2 : 0;
  else if (mode == 3 && !locations)
    mode = items ? 4 : customers ? 2 : 0;
}

// Connects the legend dataset of the current mode to the view. The list of datasets must keep the
// order of kLegendFields, since one mode indexes both.
void TOVOrderLatenessGraphForm::BindLegendDataset() {
  TOVOrderLatenessDataModule& m = *DataModule;
  TOVMemoryDataset* const legends[] = {m.PriorityDataset, m.OrderTypeDataset, m.CustomerDataset,
                                       m.SiteDataset,     m.ItemsDataset,     m.LatenessDataset};
  const uint8_t mode = Options->LegendMode;
  if (mode <= 5) {
    LegendDataSource->SetDataSet(legends[mode]);
    OVChartView->DataIdField = QString::fromLatin1(kLegendFields[mode]);
  }
  // With a mode above 5 the dataset bound before stays in place; it is refreshed, but the points
  // are not filtered by it.
  if (TDataSet* legend = LegendDataSource->DataSet(); legend && legend->Active()) {
    legend->Refresh();
    if (mode <= 5) FilterPointsByLegend(*legend, OVChartView->DataIdField);
  }
}

// Leaves out the orders that have no row in the current legend. With legend IDs 1 and 3, an order
// whose points all carry 2 goes out of the chart and out of the sorted points.
void TOVOrderLatenessGraphForm::FilterPointsByLegend(TDataSet& legend, const QString& field) {
  // The filter of the previous mode must go first, or the points it hides would be missing from
  // the loop below.
  ShowAllPoints();
  std::set<int32_t> ids;
  for (legend.First(); !legend.Eof(); legend.Next()) ids.insert(legend.FieldByName(QStringLiteral("ID"))->AsInteger());
  // The loop above ran the legend to its end, so it is put back on its first row.
  legend.First();
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  points.DisableControls();
  // The set is a member because the filter event reads it long after this method has returned.
  m_chartOrders.clear();
  bool every = true;
  for (points.First(); !points.Eof(); points.Next()) {
    if (ids.count(points.FieldByName(field)->AsInteger()))
      m_chartOrders.insert(points.FieldByName(QStringLiteral("OrderID"))->AsInteger());
    else
      every = false;
  }
  points.First();
  points.EnableControls();
  // When each point has its legend row there is nothing to leave out, and both datasets stay
  // unfiltered.
  if (every) return;
  // The test goes by OrderID, so an order stays when at least one of its points matches the
  // legend.
  const TFilterRecordEvent inChart = [this](TDataSet* dataSet, bool& accept) {
    accept = m_chartOrders.count(dataSet->FieldByName(QStringLiteral("OrderID"))->AsInteger()) > 0;
  };
  points.SetOnFilterRecord(inChart);
  // The sorted points get the same filter, since ApplyRadiusFilter turns a count of bubbles on the
  // chart into a record number in that dataset.
  DataModule->SortedPointsDataset->SetOnFilterRecord(inChart);
}

// Removes the legend filter from both point datasets and leaves a dataset without one untouched.
void TOVOrderLatenessGraphForm::ShowAllPoints() {
  for (TOVMemoryDataset* dataSet : {DataModule->PointsDataset, DataModule->SortedPointsDataset})
    if (dataSet->OnFilterRecord()) dataSet->SetOnFilterRecord({});
}

// Looks up a configured color by its key; white is the start value and the result when no color
// options are present.
TColor TOVOrderLatenessGraphForm::ColorByName(const char* name) const {
  TColor color = clWhite;
  if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(name), color);
  return color;
}

// Gives a new series its color and pointer shape. The ID is read from the current record of the
// legend dataset, which is taken to be the row this series was made for.
void TOVOrderLatenessGraphForm::SeriesCreated(TChartSeries* series) {
  TOVBubbleSeries* bubbles = Bubbles(series);
  if (!bubbles) return;
  bubbles->XValues().SetDateTime(true);
  TSeriesPointerStyle shape = psCircle;
  // The generated color is the default. It stays for the customer, site and item legends and for
  // an ID outside the range of its color table.
  TColor color = bubbles->SeriesColor();
  const int32_t id = LegendDataSource->DataSet()->FieldByName(QStringLiteral("ID"))->AsInteger();
  switch (Options->LegendMode) {
    case 0:
      if (id >= 1 && id <= 9) color = ColorByName(kPriorityColors[id - 1]);
      break;
    case 1:
      if (id >= 0 && id <= 4) {
        color = ColorByName(kOrderTypeColors[id]);
        if (Options->LegendShape == 1) shape = kOrderTypeShapes[id];
      }
      break;
    case 5:
      if (id >= 0 && id <= 2) color = ColorByName(kLatenessColors[id]);
      break;
    default: break;
  }
  bubbles->Pointer().Style = shape;
  bubbles->SetSeriesColor(color);
}

// Colors one bubble by how much its lateness grew. Reads the current point record, so the points
// must stand on that bubble. Increases are kept in days and passed in seconds: 0.5 becomes 43200.
void TOVOrderLatenessGraphForm::PointColor(TColor& color) {
  if (Options->LegendMode != 5) return;
  TDataSet& points = *DataModule->PointsDataset;
  color = ComputeLatenessColor(points.FieldByName(QStringLiteral("LatenessIncrease"))->AsFloat() * 86400,
                               MaxIncrease * 86400, MinIncrease * 86400, Options->LatenessThreshold,
                               Options->LatenessGranularity, ColorByName(kLateColor), ColorByName(kEarlyColor));
}

void TOVOrderLatenessGraphForm::ChartViewAfterUpdate() {
  CopyOptions(*Options, *WorkingOptions);
  // Newly created series do not yet have the ratio of the track bar, so it is applied here,
  // without asking for a repaint.
  ApplyRadiusRatio(false);
}

// ---- bubble size

void TOVOrderLatenessGraphForm::ApplyRadiusRatio(bool repaint) {
  // The cast keeps the fraction: position 3 of 10 gives 0.3, where integer division would give 0.
  RadiusRatio = double(SizeFactorTrackBar->Position()) / SizeFactorTrackBar->Max();
  bool changed = false;
  for (int i = 0; i < SeriesDefinition->SeriesList().GetCount(); ++i)
    if (TOVBubbleSeries* bubbles = Bubbles(SeriesDefinition->SeriesList().GetSeries(i));
        bubbles && bubbles->RadiusRatio() != RadiusRatio) {
      bubbles->SetRadiusRatio(RadiusRatio);
      changed = true;
    }
  // A repaint is asked for when at least one series really got a new ratio.
  if (changed && repaint) MainChart->update();
}

// Turns the track bar into a radius limit by rank, so equal steps of the slider cover about equal
// numbers of bubbles whatever their sizes. Sets RadiusFilter, and with apply also hands it to the
// series and counts the bubbles it hides.
void TOVOrderLatenessGraphForm::ApplyRadiusFilter(bool apply) {
  FilteredCount = 0;
  const int maximum = SizeFilterTrackBar->Max();
  const int k = BubbleCount() * SizeFilterTrackBar->Position();
  RadiusFilter = 0;
  // Below one whole bubble no filter applies. With 12 bubbles, position 5 and a maximum of 100, k
  // is 60, less than 100, so the limit stays 0.
  if (k >= maximum) {
    TOVMemoryDataset& sorted = *DataModule->SortedPointsDataset;
    // With 40 bubbles, position 25 and a maximum of 100, k is 1000 and the record is number 10, so
    // the limit is the radius of the tenth smallest.
    const int recNo = k / maximum;
    // The chart and the sorted points can differ in number; a rank past the last record leaves the
    // filter off.
    if (sorted.Active() && recNo <= sorted.RecordCount()) {
      sorted.SetRecNo(recNo);
      RadiusFilter = sorted.FieldByName(QStringLiteral("Radius"))->AsFloat();
    }
  }
  if (!apply) return;
  for (int i = 0; i < MainChart->SeriesCount(); ++i) {
    TOVBubbleSeries* bubbles = Bubbles(MainChart->Series(i));
    if (!bubbles) continue;
    bubbles->SetRadiusFilter(RadiusFilter);
    bubbles->Repaint();
    // Counted after the limit is set, because IsVisible answers by it.
    if (RadiusFilter > 0)
      for (int j = 0; j < bubbles->Count(); ++j)
        if (!bubbles->IsVisible(j)) ++FilteredCount;
  }
  MainChart->update();
  // The legend texts show shares of the visible bubbles, which depend on FilteredCount, so they
  // must be fetched again.
  MainChartLegend->Refresh();
}

void TOVOrderLatenessGraphForm::SortSeriesByRadius() {
  // Compares series by their bubble 0, which the draw order puts first by size. Empty series and
  // those that are not bubbles count as 0.
  auto firstRadius = [](TChartSeries* series) {
    TOVBubbleSeries* bubbles = Bubbles(series);
    return bubbles && bubbles->Count() > 0 ? bubbles->GetRadiusValue(0) : 0.0;
  };
  for (bool moved = true; moved;) {
    moved = false;
    // Moving a series shifts the indexes, so the scan starts again after each move. It ends when
    // no series has a smaller first radius than the next one; the strict comparison keeps equal
    // neighbors from being swapped forever.
    for (int i = 0; i + 1 < MainChart->SeriesCount(); ++i)
      if (firstRadius(MainChart->Series(i)) < firstRadius(MainChart->Series(i + 1))) {
        MainChart->MoveSeriesOnFront(MainChart->Series(i));
        moved = true;
        break;
      }
  }
  MainChartLegend->Refresh();
}

// Counts the bubbles of all series, including those that are hidden or filtered out.
int TOVOrderLatenessGraphForm::BubbleCount() const {
  int count = 0;
  for (int i = 0; i < MainChart->SeriesCount(); ++i)
    if (TOVBubbleSeries* bubbles = Bubbles(MainChart->Series(i))) count += bubbles->Count();
  return count;
}

// A negative radius marks a hidden bubble here. The size filter is not consulted, so a slider move
// alone does not enable Show All Orders.
bool TOVOrderLatenessGraphForm::HasHiddenBubbles() const {
  for (int i = 0; i < MainChart->SeriesCount(); ++i)
    if (TOVBubbleSeries* bubbles = Bubbles(MainChart->Series(i)))
      for (int j = 0; j < bubbles->Count(); ++j)
        if (bubbles->GetRadiusValue(j) < 0) return true;
  return false;
}

// ---- legend, hints, past-due line and indicators

void TOVOrderLatenessGraphForm::MainChartLegendGetLegendInfo(int index, QString& caption) {
  // The legend can ask for an index that has no series; the caption is then left unchanged.
  if (index < 0 || index >= MainChart->SeriesCount()) return;
  TOVBubbleSeries* bubbles = Bubbles(MainChart->Series(index));
  if (!bubbles) return;
  const int n = BubbleCount();
  if (n > 0) MainChartLegend->SetSorted(true);
  const int shown = n - FilteredCount;
  int v = 0;
  double p = 0;
  if (n != 0) {
    for (int j = 0; j < bubbles->Count(); ++j)
      if (bubbles->IsVisible(j)) ++v;
    // The share is taken of the bubbles still visible on the whole chart, not of all of them, and
    // is 0 when the filter leaves none: 20 visible here out of 50 gives 40 percent.
    p = shown > 0 ? v * 100.0 / shown : 0;
  } else {
    v = bubbles->Count();
  }
  // Zero-padded: the legend sorts its texts as text.
  const QString key = QStringLiteral("%1").arg(double(shown - v + 1), 12, 'f', 1, QLatin1Char('0'));
  caption = u'#' + key + u'#' + bubbles->Title() + QStringLiteral(" (") + ::PercentageToString(p, 1, false) + u')';
}

void TOVOrderLatenessGraphForm::MainChartBeforeDrawSeries() {
  TChartAxis& lateness = *MainChart->LeftAxis();
  TChartAxis& dates = *MainChart->BottomAxis();
  double least = 0, most = 0;
  lateness.CalcMinMax(least, most);
  // The line belongs to problem type 2 and needs a nonzero greatest lateness and a date axis with
  // some width.
  const bool shown = Options->ProblemType == 2 && most != 0 && dates.Minimum() != dates.Maximum();
  if (!shown) {
    PastDueLine->SetValue(0);
    PastDueLine->SetValue2(0);
    PastDueLine->SetVisible(false);
    return;
  }
  // The line joins the points where the planned date equals today plus the lateness. If today is
  // day 100 and the lateness axis runs from 0 to 5, it goes from 100 to 105.
  PastDueLine->SetValue(double(Today) + lateness.Minimum());
  PastDueLine->SetValue2(double(Today) + lateness.Maximum());
  // Shown when its span overlaps the date axis. A span of 100 to 105 shows on an axis from 90 to
  // 103, but not on one from 90 to 100, which it merely touches.
  PastDueLine->SetVisible(PastDueLine->Value() < dates.Maximum() && PastDueLine->Value2() > dates.Minimum());
}

void TOVOrderLatenessGraphForm::MainChartGetHint(int part, TChartSeries* series, int index, QStringList& lines) {
  lines.clear();
  const auto pair = [this](int32_t caption, const QString& value) { return Text(caption) + QStringLiteral(": ") + value; };
  if (part == cpTitle) {
    lines << pair(SOrderType, Text(Options->OrderMode == 0 ? SDemandOrderTitle : SSupplyOrderTitle))
          << Text(SFrom) + u':' + SysDateToDateStr(HorizonStart) << Text(STo) + u':' + SysDateToDateStr(HorizonEnd - 1)
          << pair(SLatenessType, Text(Options->ProblemType == 0 ? SEarly : SLate))
          << pair(SOnTimeThreshold, DurationToStr(Options->OnTimeThreshold * 86400.0, DurationUnit));
    return;
  }
  // An index outside the series leaves the hint empty.
  if (part != cpSeries || !series || index < 0 || index >= series->Count()) return;
  TDataSet& points = *DataModule->PointsDataset;
  // The hint must not move the record on which the user stands in the grid.
  TPointsPosition restore(&points);
  // Puts the points on the record of this bubble; the text function below reads from whichever
  // record is current.
  OVChartView->PositionDatasets(series, index);
  auto text = [&points](const char* field) { return points.FieldByName(QString::fromLatin1(field))->AsString(); };
  lines << series->XLabel(index) << pair(SOrderCode, text("CustomerOrder")) << pair(SSite, text("SiteCode"))
        << pair(SWarehouse, text("WarehouseCode")) << pair(SItemCaption, text("ItemCode"))
        << pair(SProject, text("ProjectCode"));
  const QString latenessTitle = MainChart->LeftAxis()->Title().Caption;
  // Lateness is plotted in days and DurationToStr takes seconds: 1.5 days is passed as 129600.
  lines << (latenessTitle.isEmpty() ? QString() : latenessTitle + QStringLiteral(": ")) +
               DurationToStr(series->YValues().Value(index) * 86400, DurationUnit);
  lines << MainChart->BottomAxis()->Title().Caption + QStringLiteral(": ") +
               MainChart->BottomAxis()->LabelValue(series->XValues().Value(index));
  const std::pair<int32_t, const char*> sizing = Options->OrderValueMode == 0   ? std::pair{SValue, "Shipment"}
                                                 : Options->OrderValueMode == 2 ? std::pair{SProfit, "profit"}
                                                                                : std::pair{SRevenues, "Revenue"};
  lines << Text(sizing.first) +
               Format(QStringLiteral(": %m"), {points.FieldByName(QString::fromLatin1(sizing.second))->AsFloat()});
}

void TOVOrderLatenessGraphForm::ChartViewMetricUpdated() {
  // A metric that the view does not know counts as 0 instead of failing.
  auto metric = [this](const char* name) {
    TOVMetric* found = OVChartView->GetMetricByName(QString::fromLatin1(name));
    return found ? found->GetValue() : 0.0;
  };
  auto money = [](double value) { return Format(QStringLiteral("%m"), {value}); };
  CountEdit->SetText(QString::number(int64_t(std::trunc(metric("OrderCount")))));
  // All three boxes are enabled first, because an earlier update for supply orders may have left
  // two of them disabled.
  for (TEdit* edit : {TotalValueEdit, TotalRevenuesEdit, TotalProfitEdit}) edit->SetEnabled(true);
  TotalValueEdit->SetText(money(metric("Shipment")));
  if (Options->OrderMode == 0) {
    TotalRevenuesEdit->SetText(money(metric("Revenue")));
    TotalProfitEdit->SetText(money(metric("Profit")));
  } else {
    // Revenue and profit are shown for demand orders; otherwise the boxes are emptied, so no
    // figures from an earlier chart remain.
    for (TEdit* edit : {TotalRevenuesEdit, TotalProfitEdit}) {
      edit->SetText(QString());
      edit->SetEnabled(false);
    }
  }
  ThresholdEdit->SetText(DurationToStr(Options->OnTimeThreshold * 86400.0, DurationUnit));
  MaximumEdit->SetText(DurationToStr(metric("MaxLateness") * 86400, DurationUnit));
  AverageEdit->SetText(DurationToStr(metric("AverageLateness") * 86400, DurationUnit));
}

// ---- menus

void TOVOrderLatenessGraphForm::CheckViewMenu() {
  // Setting a check mark may count as a click. While this flag is up, ViewMenuItemClick ignores
  // it, so refreshing the marks does not rebuild the chart.
  UpdatingViewMenu = true;
  for (uint8_t mode = 0; mode < 3; ++mode) ViewMenuItems[mode]->SetChecked(Options->OrderValueMode == mode);
  UpdatingViewMenu = false;
}

// Brings the menu up to date each time it opens, as selection, hidden bubbles and requests may
// have changed since.
void TOVOrderLatenessGraphForm::ChartPopupMenuPopup() {
  const bool anySeries = MainChart->SeriesCount() > 0;
  SortSeriesMenuItem->SetEnabled(anySeries);
  ViewMenuItem->SetEnabled(anySeries);
  HideCurrentSelectionMenuItem->SetEnabled(MainChart->HasSelection());
  ShowAllMenuItem->SetEnabled(HasHiddenBubbles());
  CheckViewMenu();
  bool customers = false, locations = false, items = false;
  RequestKindsPresent(customers, locations, items);
  // Indexed by legend mode, with the same conditions on requests as AdjustLegendMode; the lateness
  // variation is offered for demand orders.
  const bool enabled[] = {true, true, customers, locations, items, Options->OrderMode == 0};
  for (uint8_t mode = 0; mode < 6; ++mode) {
    LegendMenuItems[mode]->SetEnabled(enabled[mode]);
    LegendMenuItems[mode]->SetChecked(Options->LegendMode == mode);
  }
  const int bubbles = BubbleCount();
  // A series can be removed when it stands for a customer, a site or an item, that is in modes 2
  // to 4, and not in detail mode.
  MainChart->EnabledMenu().Remove = !DetailMode && bubbles > 0 && Options->LegendMode >= 2 && Options->LegendMode <= 4;
  MainChart->EnabledMenu().RemoveAll = !DetailMode && (anySeries || bubbles > 0);
  // Called after the EnabledMenu flags are set, since it builds the chart's own entries from them.
  MainChart->FillDefaultMenuItems();
  FillAutoNavPopupMenu(ChartPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ChartPopupMenu, nullptr);
}

// The mode is a request: RebuildChart may replace it through AdjustLegendMode when the drag list
// does not support it.
void TOVOrderLatenessGraphForm::LegendMenuItemClick(uint8_t mode) {
  Options->LegendMode = mode;
  RebuildChart();
}

void TOVOrderLatenessGraphForm::ViewMenuItemClick(uint8_t mode) {
  if (UpdatingViewMenu) return;
  // Stored before the menu and chart are refreshed, since both read the value mode from Options.
  SetOrderValueMode(mode);
  CheckViewMenu();
  RebuildChart();
}

// ---- hiding and showing

void TOVOrderLatenessGraphForm::SetBubblesHidden(bool selectedOnly) {
  // With selectedOnly the selected bubbles are hidden; without it the flag is cleared on the
  // points instead. Both ways end in a rebuild, because the bubbles on the chart do not change by
  // writing the flag.
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  if (!points.Active() || points.IsEmpty()) return;
  // The post events are taken off during the loop so that they do not run for each record, and are
  // put back on both ways out.
  const TDataSetNotifyEvent beforePost = points.BeforePost, afterPost = points.AfterPost;
  points.BeforePost = nullptr;
  points.AfterPost = nullptr;
  points.DisableControls();
  // The points are normally read-only; this opens them for the writes below, and both ways out
  // close them again.
  DataModule->SetPointsReadOnly(false);
  try {
    auto setHidden = [&points](bool hidden) {
      points.Edit();
      points.FieldByName(QStringLiteral("hide"))->SetAsBoolean(hidden);
      points.Post();
    };
    if (selectedOnly) {
      // The points are positioned per bubble: gather them first, the chart is not redrawn meanwhile.
      std::vector<std::pair<TChartSeries*, int>> selected;
      for (int i = 0; i < MainChart->SeriesCount(); ++i) {
        TChartSeries* series = MainChart->Series(i);
        if (!Bubbles(series) || !MainChart->HasSelectedPoint(series)) continue;
        // When a whole series is selected all its bubbles are taken, otherwise just those selected
        // one by one.
        for (int j = 0; j < series->Count(); ++j)
          if (MainChart->IsSelected(series) || MainChart->IsSelected(series, j)) selected.emplace_back(series, j);
      }
      for (const auto& [series, index] : selected) {
        OVChartView->PositionDatasets(series, index);
        setHidden(true);
      }
    } else {
      for (points.First(); !points.Eof(); points.Next()) setHidden(false);
    }
  } catch (...) {
    // Restores the same state as the normal path before passing the exception on; the chart is not
    // rebuilt then.
    DataModule->SetPointsReadOnly(true);
    points.BeforePost = beforePost;
    points.AfterPost = afterPost;
    points.EnableControls();
    throw;
  }
  DataModule->SetPointsReadOnly(true);
  // Returns to the first record while controls are still disabled, so that bound controls refresh
  // once, at their final place.
  points.First();
  points.BeforePost = beforePost;
  points.AfterPost = afterPost;
  points.EnableControls();
  RebuildChart();
}

void TOVOrderLatenessGraphForm::HideCurrentOrder() {
  // Flips the flag of the current record, so a second click shows the order again. Unlike
  // SetBubblesHidden it keeps the post events connected and does not call RebuildChart itself.
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  if (!points.Active() || points.IsEmpty()) return;
  TField* hide = points.FieldByName(QStringLiteral("hide"));
  // Lifts the write lock of this one field and afterwards puts back whatever setting it had.
  const bool readOnly = hide->ReadOnly();
  hide->SetReadOnly(false);
  points.Edit();
  hide->SetAsBoolean(!hide->AsBoolean());
  points.Post();
  hide->SetReadOnly(readOnly);
}

// ---- copy data and the printed grid

void TOVOrderLatenessGraphForm::MainChartCopyDataToClipboard(QStringList& lines) {
  lines << MainChart->Title().Text;
  // The set yields each date once and in ascending order. Each becomes a column shared by all
  // series, so equal dates of different series line up.
  std::set<double> unique;
  for (int i = 0; i < MainChart->SeriesCount(); ++i)
    for (double x : MainChart->Series(i)->XValues().Values()) unique.insert(x);
  const std::vector<double> dates(unique.begin(), unique.end());
  TChartAxis& dateAxis = *MainChart->BottomAxis();
  lines << QStringLiteral("\t\t") + dateAxis.Title().Caption;
  // The first two columns hold the series title and the order code, so the dates start after two
  // tabs.
  QString header = QStringLiteral("\t");
  for (double date : dates) header += u'\t' + dateAxis.LabelValue(date);
  lines << header;
  TDataSet& points = *DataModule->PointsDataset;
  // Finding the record of each bubble moves the points, so their place is kept until the copy is
  // done.
  TPointsPosition restore(&points);
  for (int i = 0; i < MainChart->SeriesCount(); ++i) {
    TChartSeries* series = MainChart->Series(i);
    for (int j = 0; j < series->Count(); ++j) {
      OVChartView->PositionDatasets(series, j);
      // The date is certain to be found, since the list was built from the same values.
      const auto at = std::lower_bound(dates.begin(), dates.end(), series->XValues().Value(j));
      // The number of tabs between the order code and the value. With dates 10, 12 and 15, a
      // bubble at 12 has index 1 and gets 2 tabs, which places it under the second date.
      const int column = int(at - dates.begin()) + 1;
      // The title stands on the first row of its series; the following rows leave that column
      // empty.
      lines << (j == 0 ? series->Title() : QString()) + u'\t' + series->XLabel(j) + QString(column, u'\t') +
                   MainChart->LeftAxis()->LabelValue(series->YValues().Value(j));
    }
    // A blank line closes each series, including an empty one.
    lines << QString();
  }
}

// Prints order type, lateness type and on-time threshold above the grid, worded as in the hint of
// the chart title, and sets the header's column count to 2.
void TOVOrderLatenessGraphForm::OrderLatenessGridUpdateReportHeader(TOVReportGenerator* generator, int& columnCount) {
  generator->AddDescription(Text(SOrderType), Text(Options->OrderMode == 0 ? SDemandOrderTitle : SSupplyOrderTitle));
  generator->AddDescription(Text(SLatenessType), Text(Options->ProblemType == 0 ? SEarly : SLate));
  generator->AddDescription(Text(SOnTimeThreshold), DurationToStr(Options->OnTimeThreshold * 86400.0, DurationUnit));
  columnCount = 2;
}
