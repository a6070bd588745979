// The Resource Utilization applet's charts: the global chart (a utilisation
// line per resource, site or for all resources), the detailed chart of one
// resource (stacked bars of its used time in one of four breakdowns, buffer
// and threshold lines), their views, static lines, legend order and hints,
// the metrics panel, and the grid with its rules and report header.

#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "charts/OVStaticLine_O.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilizationAnalysisForm_FRM.h"
#include "services/param/OVParamService_TLB.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

using RUForm = TOVResourcesUtilisationAnalysistForm;

// Message ids, turned into text by Message(). SFrom, STo, SCapacityMode, SAggregation and
// SThreshold are patterns that go through Format with one argument; the others are used as they
// are.
constexpr int32_t SResourceUtilization = 13917, SUtilization = 13922, SChartInfinite = 13924, SUtilizationHours = 13941,
                  SChartDetailedTitle = 13940, SChartFinite = 13986, SThreshold = 13987, SFrom = 13990, STo = 13991,
                  SCapacityMode = 13992, SAggregation = 13994, SSite = 13955, SChartNone = 13962;
// Indexed by Options->DetailledType from 0 to 3; the callers test the type against 4 before they
// index.
constexpr int32_t STypeNames[] = {13919, 13920, 13921, 13993};
constexpr int32_t kChartFrozenPeriodParameter = 4324;
// First index of GroupItems, telling the two "Group By" menus apart.
constexpr int kGlobal = 0, kDetailed = 1;

// The breakdown bars: definition, Y field, title, colour preference.
struct TBar {
  // The key that joins the tables: TypeBars, BarSpec, DetailedMetrics and SeriesDefByName all go
  // by this text, so a rename must be made in each of them.
  const char* name;
  const char* field;
  const char* title;
  // Handed to ColorOptions as the name of the colour when ShowDetailedSeries shows the bar.
  const char* color;
};
// Definitions are added to the detailed view in this order, but the numbers in the legend come
// from TypeBars.
const TBar Bars[] = {
    {"Production", "Production_Y", "Production", "{1EC5255C-179C-11D3-8448-006097B00644}"},
    {"Setup", "Setup_Y", "Setup", "{1EC5255B-179C-11D3-8448-006097B00644}"},
    {"Late", "Late_Y", "Late", "{41724CFC-1756-11D3-8448-006097B00644}"},
    {"OnTime", "OnTime_Y", "OnTime", "{41724CFB-1756-11D3-8448-006097B00644}"},
    {"Early", "Early_Y", "Early", "{41724CFA-1756-11D3-8448-006097B00644}"},
    {"Released", "Released_Y", "Released", "{F4C366AC-175E-11D3-8447-006097B00644}"},
    {"Firm", "Firm_Y", "Firm Planned", "{F4C366AB-175E-11D3-8447-006097B00644}"},
    {"Planned", "Planned_Y", "Planned", "{F4C366AA-175E-11D3-8447-006097B00644}"},
    {"AllocationOthers", "AllocationOthers_Y", "Others", "{1EC52561-179C-11D3-8448-006097B00644}"},
    {"AllocationCO", "AllocationCO_Y", "Customer Order", "{1EC52560-179C-11D3-8448-006097B00644}"},
};
// The last definition, after the lines.
const TBar ConfirmedBar = {"Confirmed", "Confirmed_Y", "Confirmed", "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}"};

// Returns null for a name that is not a bar, such as "Threshold". ShowDetailedSeries uses the
// result without a test, so each name in TypeBars must be found here.
const TBar* BarSpec(const QString& name) {
  for (const TBar& spec : Bars)
    if (name == QLatin1String(spec.name)) return &spec;
  return name == QLatin1String(ConfirmedBar.name) ? &ConfirmedBar : nullptr;
}
// The lines of the detailed chart.
struct TLine {
  const char* name;
  const char* field;
  const char* title;
  // VCL colours have blue in the high byte and red in the low one: 0x00C080FF is red 255, green
  // 128, blue 192.
  TColor color;
  TSeriesPointerStyle pointer;
  // The buffers are in hours and use the right axis, while the threshold is read against the bars
  // on the left axis.
  TVertAxis axis;
};
// All of these are hidden until ShowDetailedSeries picks them: the threshold with any breakdown,
// the buffers by Options->DetailledBuffer.
const TLine Lines[] = {
    {"TimeBuffer", "TimeBuffer_Y", "Time Buffer", 0x00C080FF, psTriangle, aRightAxis},
    {"PlanningBuffer", "PlanningBuffer", "Planning Buffer", 0x00C08000, psDownTriangle, aRightAxis},
    {"WorkBuffer", "WorkBuffer_Y", "Work Buffer", 0x00004080, psTriangle, aRightAxis},
    {"Threshold", "Threshold_Y", "Capacity Threshold", clYellow, psCircle, aLeftAxis},
};

// The bars of each view type, in stacking order (the legend's numbers).
const std::vector<const char*> TypeBars[] = {{"Setup", "Production"},
                                             {"Early", "OnTime", "Late"},
                                             {"Planned", "Firm", "Released", "Confirmed"},
                                             {"AllocationCO", "AllocationOthers"}};

// The metrics both views carry: name, function, field, counted only above the threshold.
struct TMetricSpec {
  const char* name;
  TOVMetricFunction function;
  const char* field;
  // When set, the view asks OverloadMetricsCanCalc whether a point counts towards this metric.
  bool overload;
};
// The names double as keys of the panel's edits and are looked up again by ShowCapacityMetrics;
// the series filter reads "OverloadPeriods" as well.
const TMetricSpec CapacityMetrics[] = {
    {"Periods", ovmfCount, "ResourceID", false},
    {"Available", ovmfSum, "Available", false},
    {"Used", ovmfSum, "Used", false},
    {"OverloadPeriods", ovmfCount, "ResourceID", true},
    // The excess over the threshold capacity, so that the duration is not overstated.
    {"Overload", ovmfSum, "Overload", true},
    {"OverloadMax", ovmfMax, "Overload", false},
    {"OverloadMaxPct", ovmfMax, "OverloadPct", true},
    {"OverloadAverage", ovmfAverage, "Overload", false},
    {"OverloadAveragePct", ovmfAverage, "OverloadPct", true},
};
// Each name serves as metric name, data field and edit key. The field is the plain one, for
// example "Setup", and not the "Setup_Y" that the bars draw, so the totals do not depend on the
// chart's percentage or hours mode.
const char* const DetailedMetrics[] = {"Setup",    "Production", "Early",        "OnTime",           "Late",     "Planned",
                                       "Firm",     "Released",   "AllocationCO", "AllocationOthers", "Confirmed"};
// The boxes of the detailed time use, by view type.
const std::vector<std::pair<const char*, const char*>> DetailedBoxes[] = {
    {{"Setup", "Setup"}, {"Production", "Production"}},
    {{"Early", "Early"}, {"OnTime", "On Time"}, {"Late", "Late"}},
    {{"Planned", "Planned"}, {"Firm", "Firm Planned"}, {"Released", "Released"}, {"Confirmed", "Confirmed"}},
    {{"AllocationCO", "Customer Order"}, {"AllocationOthers", "Others"}}};

// Gives the order of the grid's columns. SetAggregateType finds "ResourceCode" and "SiteCode" by
// name to show or hide them.
const char* const GridColumns[] = {"start",       "ResourceCode", "SiteCode",   "available",      "used",
                                   "UsedPct",     "OverloadPct",  "Setup_Y",    "Production_Y",   "Early_Y",
                                   "OnTime_Y",    "Late_Y",       "Planned_Y",  "Firm_Y",         "Released_Y",
                                   "AllocationCO_Y", "AllocationOthers_Y", "Confirmed_Y"};

// An item made without a click function is either the parent of a submenu or, with the caption
// "-", a separator.
TMenuItem* ChartMenuItem(TComponent* owner, TMenuItem* parent, const QString& caption,
                         std::function<void()> click = {}) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  // The handler holds its own copy of the function and runs long after this call, so a lambda
  // passed in must capture the caller's locals by value.
  if (click) item->OnClick = [click](TObject*) { click(); };
  parent->Add(item);
  return item;
}

// Reads the record the dataset stands on, so the caller has to position it first.
double Value(TDataSet& dataSet, const char* name) { return dataSet.FieldByName(QString::fromLatin1(name))->AsFloat(); }

}  // namespace

// ---- construction

void TOVResourcesUtilisationAnalysistForm::BuildCharts() {
  // Both views share the datasets, the id field, the busy handling and the capacity metrics; what
  // differs is set after each is made.
  auto view = [this](const char* name, TOVChart* chart) {
    auto* made = MakeComponent<TOVChartView>(*this, QString::fromLatin1(name));
    made->SetChart(chart);
    made->SetSeriesDatasource(RUSeriesMemDataSource);
    made->SetSeriesDataDatasource(RUPointsMemDataSource);
    // ResourceID is the start value. SetAggregateType later changes it for the global view alone;
    // the detailed view stays on single resources.
    made->DataIdField = made->SeriesIdField = QStringLiteral("ResourceID");
    made->SetShowStartOfGroup(true);
    made->SetUseHorizon(true);
    // Start and end test the same condition so that each StartBusy is met by an EndBusy. The
    // points must therefore not go from empty to filled, or back, during a calculation.
    made->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
      if (DataModule && !DataModule->RUPointsMemoryDataset->IsEmpty()) StartBusy();
    };
    made->OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
      if (DataModule && !DataModule->RUPointsMemoryDataset->IsEmpty()) EndBusy();
    };
    for (const TMetricSpec& spec : CapacityMetrics) {
      TOVMetric* metric = made->Metrics()->Add();
      metric->Name = QString::fromLatin1(spec.name);
      metric->MetricFunction = spec.function;
      metric->DataField = QString::fromLatin1(spec.field);
      if (spec.overload) metric->OnCanCalc = [this](TOVChartView*, TOVMetric* m, bool& can) { OverloadMetricsCanCalc(m, can); };
    }
    return made;
  };

  ResourceUtilizationView = view("ResourceUtilizationView", ResourceChart);
  ResourceUtilizationView->CalcMetricsWithSelection = true;
  // The metrics of this view get the multiple scope; the series filter reads one of them by series
  // id through GetValueById.
  for (int i = 0; i < ResourceUtilizationView->Metrics()->Count(); ++i)
    ResourceUtilizationView->Metrics()->Items(i)->MetricScope = ovmsMultiple;
  // One definition yields a line per resource or site. SetAggregateType reaches it as item 0, so a
  // further definition would have to be added after it.
  TOVSeriesDefinition* line = ResourceUtilizationView->SeriesDefinitions()->Add();
  line->SetName(QStringLiteral("ResourceUtilization"));
  line->SetSeriesClass(ovscLine);
  line->SeriesMode = ovsmMultiple;
  line->FunctionType = ovsctSum;
  line->XField = QStringLiteral("start");
  line->YField = QStringLiteral("UsedPct");
  line->TitleField = QStringLiteral("ResourceCode");
  // Shown when all resources are summed into one line: SetAggregateType then switches the title
  // method to hard coded. In the other cases the title comes from TitleField.
  line->Title = QStringLiteral("Aggregated Resource");
  line->GetTitleMethod = ovnmTitleField;
  line->GetColorMethod = ovcmGenerateWithIdField;
  line->AllowInfinite = true;
  // -1 is declared as the value of an infinite load, so it is not plotted as a percentage;
  // HintValue likewise gives a text in place of a number for such points.
  line->Infinite = -1;
  line->OnGetSeriesVisibility = [this](TOVSeriesDefinition*, TChartSeries*, int32_t id, bool& visible) {
    ResourceUtilizationViewSeriesDefinitions0GetSeriesVisibility(id, visible);
  };
  ResourceUtilizationView->OnMetricUpdated = [this](TOVChartView* v) { ShowCapacityMetrics(v); };

  DetailedChartView = view("DetailedChartView", DetailledChart);
  // The global chart is the first on top. SetDetailledChartOnTop turns these metrics on, since
  // both views would otherwise write to the same edits.
  DetailedChartView->EnableMetrics = false;
  // These come on top of the capacity metrics that the shared lambda has already added, so this
  // view carries both sets.
  for (const char* name : DetailedMetrics) {
    TOVMetric* metric = DetailedChartView->Metrics()->Add();
    metric->Name = QString::fromLatin1(name);
    metric->DataField = QString::fromLatin1(name);
  }
  auto definition = [this](const char* name, const char* field, const char* title, TOVSeriesClass kind) {
    TOVSeriesDefinition* made = DetailedChartView->SeriesDefinitions()->Add();
    made->SetName(QString::fromLatin1(name));
    made->SetSeriesClass(kind);
    // One series per definition, unlike the global line: the points dataset is then limited to a
    // single resource by its master link.
    made->SeriesMode = ovsmSingle;
    made->XField = QStringLiteral("start");
    made->YField = QString::fromLatin1(field);
    made->Title = QString::fromLatin1(title);
    made->GetTitleMethod = ovnmHardCoded;
    return made;
  };
  auto bar = [&](const TBar& spec) {
    TOVSeriesDefinition* made = definition(spec.name, spec.field, spec.title, ovscBar);
    made->AllowInfinite = true;
    made->Infinite = -1;
    // The series does not exist until the view creates it, so stacking can be set only in this
    // callback. Without it the parts of one period would not add up to a single bar.
    made->OnAfterSeriesCreate = [](TOVChartView*, TChartSeries* series) {
      if (auto* bars = dynamic_cast<TBarSeries*>(series)) bars->SetMultiBar(mbStacked);
    };
  };
  for (const TBar& spec : Bars) bar(spec);
  for (const TLine& spec : Lines) {
    TOVSeriesDefinition* made = definition(spec.name, spec.field, spec.title, ovscLine);
    // The lines are guides drawn over the bars and cannot be selected, so a selection here
    // concerns the bars.
    made->CanSelect = false;
    made->VerticalAxis = spec.axis;
    made->SetColor(spec.color);
    // The style is copied so that the handler keeps its own value once the loop variable is gone.
    const TSeriesPointerStyle pointer = spec.pointer;
    made->OnAfterSeriesCreate = [pointer](TOVChartView*, TChartSeries* series) {
      if (auto* points = dynamic_cast<TCustomSeries*>(series)) {
        points->Pointer().Visible = true;
        points->Pointer().Style = pointer;
      }
    };
  }
  bar(ConfirmedBar);
  // The detailed view has the capacity metrics too, so a single update fills the capacity,
  // overload and time use boxes.
  DetailedChartView->OnMetricUpdated = [this](TOVChartView* v) {
    ShowCapacityMetrics(v);
    ShowDetailedMetrics(v);
  };

  // The global chart: whole series selected, several at a time.
  ResourceChart->SelectionMode = ovslSameSeries;
  ResourceChart->SelectionMultiple = true;
  ResourceChart->SelectionMoveFront = true;
  ResourceChart->DataMarker().Visible = true;
  ResourceChart->EnabledMenu().CopyData = true;
  ResourceChart->EnabledMenu().RemoveAll = true;
  ResourceChart->OnAfterSelectionChange = [this](TOVChart*) { ResourceChartAfterSelectionChange(); };
  ResourceChart->OnRemoveAllSeries = [this](TOVChart*) { RemoveAllSeries(); };
  // The handler fills a QStringList that is then copied into the chart's own list; a part of the
  // chart it does not deal with yields no lines, and the hint gets nothing added.
  ResourceChart->OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series,
                                    int index, TStringList& hint) {
    QStringList lines;
    ResourceChartGetHint(part, series, index, lines);
    for (const QString& text : lines) hint.Add(text);
  };
  // Here the same point is selected across the series, that is a period with its whole stack,
  // where the global chart selects whole series.
  DetailledChart->SelectionMode = ovslSamePoints;
  DetailledChart->SelectionMultiple = true;
  DetailledChart->AutoMoveMode = ovamHorizontal;
  DetailledChart->DataMarker().Visible = true;
  DetailledChart->DataMarker().Mode = ovmmVertical;
  DetailledChart->RightAxis()->Title().Caption = QStringLiteral("Buffer in hours");
  DetailledChart->RightAxis()->SetGridVisible(false);
  // Start and end positions are percentages of the axis length, as in TeeChart. From 5 to 40 the
  // buffer lines get a band of 35 percent of the height instead of lying across all the bars.
  DetailledChart->RightAxis()->SetStartPosition(5);
  DetailledChart->RightAxis()->SetEndPosition(40);
  DetailledChart->OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series,
                                     int index, TStringList& hint) {
    QStringList lines;
    DetailledChartGetHint(part, series, index, lines);
    for (const QString& text : lines) hint.Add(text);
  };
  DetailledChart->OnDataMarkerDraw = [this](TOVChart*, TChartSeries* series, int index, double&, double& y,
                                            TOVMarkerMode& mode) {
    auto* bars = dynamic_cast<TBarSeries*>(series);
    if (!bars || !Options) return;
    // The other methods allow for a type above 3, which has no entry in TypeBars; it is capped
    // here so that the index stays in range.
    const uint8_t type = std::min<uint8_t>(Options->DetailledType, 3);
    // The marker's height is taken from the first bar of the stack, whichever bar is pointed at.
    // For type 1 the first is "Early", so pointing at "Late" still uses the origin of the "Early"
    // bar.
    TOVSeriesDefinition* first = DetailedChartView->SeriesDefByName(QString::fromLatin1(TypeBars[type].front()));
    TChartSeries* top = first && first->SeriesList().GetCount() > 0 ? first->SeriesList().GetSeries(0) : nullptr;
    // The first definition may have no series yet, or fewer points than the series pointed at; y
    // then keeps the value the chart passed in.
    if (auto* firstBars = dynamic_cast<TBarSeries*>(top); firstBars && index < firstBars->Count())
      y = firstBars->PointOrigin(index, true);
    mode = ovmmTop;
  };

  // Static lines.
  auto staticLine = [](TOVChart* chart, const char* name, const char* caption, TColor color, int width,
                       TOVStaticLineAxis axis, bool readOnly) {
    // The lines are found again by name and their pointers are used without a test, so the names
    // given here must match those in the Show and Hide methods.
    TOVStaticLine* made = chart->StaticLines().Add();
    made->Name = QString::fromLatin1(name);
    made->SetCaption(QString::fromLatin1(caption));
    TChartPen pen;
    pen.Color = color;
    pen.Width = width;
    made->SetPen(pen);
    made->SetAxis(axis);
    made->ReadOnly = readOnly;
    // Lines start hidden because they have no value yet; the Show methods set the value before
    // they make a line visible.
    made->SetVisible(false);
    return made;
  };
  // The one static line that can be moved by hand. Moving it changes the stored threshold and
  // recalculates the overload metrics.
  TOVStaticLine* threshold = staticLine(ResourceChart, "Threshold", "Threshold", clYellow, 1, ovslaLeftAxis, false);
  threshold->OnValueChange = [this](TOVStaticLine* moved) { ResourceChartStaticLines0ValueChange(moved->Value()); };
  staticLine(ResourceChart, "FrozenTimeFence", "Frozen Time Fence", clWhite, 1, ovslaBottomAxis, true);
  staticLine(DetailledChart, "FrozenTimeFence", "Frozen Time Fence", clWhite, 1, ovslaBottomAxis, true);
  staticLine(DetailledChart, "ConstraintTimeFence", "Constraint Time Fence", 0x000080FF, 2, ovslaBottomAxis, true);
  staticLine(DetailledChart, "ReleasingTimeFence", "Releasing Time Fence", 0x00004080, 1, ovslaBottomAxis, true);

  // Sorting goes with the "#n#" numbers that ChartLegendGetLegendInfo puts before the captions,
  // which bring the detailed bars into stacking order.
  ChartLegend->SetSorted(true);
  ChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor&, TOVLegendShapeType&) {
    ChartLegendGetLegendInfo(index, caption);
  };
  OVChartDBGrid->SetChartView(ResourceUtilizationView);
  BuildMenus();
  BuildMetricsPanel();
  BuildGrid();
}

void TOVResourcesUtilisationAnalysistForm::BuildMenus() {
  auto popup = [this](const char* name) {
    auto* menu = new TPopupMenu(this);
    menu->SetName(QString::fromLatin1(name));
    return menu;
  };
  auto groupBy = [this](TMenuItem* parent, int page) {
    // The menu runs from year to day, but the items are stored by mode number, the index by which
    // SetGroupModeControls checks them.
    const std::pair<const char*, TOVGroupMode> modes[] = {
        {"Year", ovgrOneYear}, {"Month", ovgrOneMonth}, {"Week", ovgrOneWeek}, {"Day", ovgrOneDay}};
    TMenuItem* group = ChartMenuItem(this, parent, QStringLiteral("Group By"));
    for (const auto& [caption, mode] : modes) {
      // A plain copy for the lambda to capture in place of the structured binding.
      const TOVGroupMode chosen = mode;
      TMenuItem* item =
          ChartMenuItem(this, group, QString::fromLatin1(caption), [this, chosen] { SetGroupMode(chosen); });
      item->SetRadioItem(true);
      GroupItems[page][std::min<int>(mode, 3)] = item;
    }
  };
  ResourceChartPopupMenu = popup("ResourceChartPopupMenu");
  TMenuItem* aggregate = ChartMenuItem(this, ResourceChartPopupMenu->Items(), QStringLiteral("Aggregate"));
  // The position of a caption is the number handed to SetAggregateType, so the order must stay: 0
  // all, 1 by site, 2 none.
  const char* const aggregations[] = {"All resources", "Resources with same site", "None"};
  for (uint8_t type = 0; type < 3; ++type) {
    AggregateItems[type] = ChartMenuItem(this, aggregate, QString::fromLatin1(aggregations[type]),
                                         [this, type] { SetAggregateType(type, true); });
    AggregateItems[type]->SetRadioItem(true);
  }
  groupBy(ResourceChartPopupMenu->Items(), kGlobal);
  ResourceChartPopupMenu->OnPopup = [this](TObject*) { ResourceChartPopupMenuPopup(); };
  ResourceChart->SetPopupMenu(ResourceChartPopupMenu);

  DetailledChartPopupMenu = popup("DetailledChartPopupMenu");
  groupBy(DetailledChartPopupMenu->Items(), kDetailed);
  TMenuItem* viewMenu = ChartMenuItem(this, DetailledChartPopupMenu->Items(), QStringLiteral("View"));
  // "Hours" is listed first but belongs in slot 1, since SetViewModeControls compares the slot
  // with Options->DetailledMode.
  ViewModeItems[1] = ChartMenuItem(this, viewMenu, QStringLiteral("Hours"), [this] { SetViewMode(1, true); });
  ViewModeItems[0] = ChartMenuItem(this, viewMenu, QStringLiteral("Percentage"), [this] { SetViewMode(0, true); });
  ChartMenuItem(this, viewMenu, QStringLiteral("-"));
  // Same order as TypeBars, STypeNames and DetailedBoxes; the position becomes
  // Options->DetailledType and indexes all of them.
  const char* const types[] = {"Setup vs Production", "Lateness Type", "Supply Order Status", "Allocation Type"};
  for (uint8_t type = 0; type < 4; ++type)
    ViewTypeItems[type] =
        ChartMenuItem(this, viewMenu, QString::fromLatin1(types[type]), [this, type] { SetViewType(type, true); });
  TMenuItem* buffer = ChartMenuItem(this, DetailledChartPopupMenu->Items(), QStringLiteral("Buffer information"));
  // The positions 0, 1 and 2 are the cases of the buffer switch in ShowDetailedSeries.
  const char* const buffers[] = {"Time", "Work", "None"};
  for (uint8_t mode = 0; mode < 3; ++mode)
    BufferItems[mode] =
        ChartMenuItem(this, buffer, QString::fromLatin1(buffers[mode]), [this, mode] { SetBufferMode(mode, true); });
  for (TMenuItem* item : {ViewModeItems[0], ViewModeItems[1], ViewTypeItems[0], ViewTypeItems[1], ViewTypeItems[2],
                          ViewTypeItems[3], BufferItems[0], BufferItems[1], BufferItems[2]})
    item->SetRadioItem(true);
  DetailledChartPopupMenu->OnPopup = [this](TObject*) { DetailledChartPopupMenuPopup(); };
  DetailledChart->SetPopupMenu(DetailledChartPopupMenu);

  GridPopupMenu = popup("GridPopupMenu");
  // The dialog is made later, in BuildGrid. The handler reads the member when the item is clicked,
  // so building the menu first does no harm.
  GridColumnSelectorMenuItem = ChartMenuItem(this, GridPopupMenu->Items(), QStringLiteral("Column Selector..."),
                                             [this] { OVColumnChooserDialog->Execute(0); });
  OVChartDBGrid->SetPopupMenu(GridPopupMenu);
}

void TOVResourcesUtilisationAnalysistForm::BuildMetricsPanel() {
  auto* box = MakeControl<TScrollBox>(this, MetricsAppletTool, QStringLiteral("MetricsScrollBox"));
  box->SetAlign(alClient);
  // Running offset shared by the group calls below; each group moves it past its own height plus a
  // gap of 2.
  int top = 0;
  auto group = [&](const char* name, const char* caption,
                   const std::vector<std::tuple<const char*, const char*, bool>>& rows) {
    // 22 for the frame and 24 per row. "Capacity" with three rows is 94 high and starts at 0, so
    // "Overload" starts at 96; with four rows it is 118 high, and the detail boxes start at 216.
    auto* made = MakeControl<TGroupBox>(this, box, QString::fromLatin1(name), 2, top, 150, 22 + 24 * int(rows.size()));
    made->SetCaption(QString::fromLatin1(caption));
    int y = 18;
    for (const auto& [metric, label, percentage] : rows) {
      MakeControl<TLabel>(this, made, QString::fromLatin1(metric) + QStringLiteral("Label"), 6, y + 3, 52, 16)
          ->SetCaption(QString::fromLatin1(label));
      auto edit = [&](const QString& key, int left, int width) {
        auto* value = MakeControl<TEdit>(this, made, key + QStringLiteral("Edit"), left, y, width, 20);
        // The edits only display results; nothing reads a value back from them.
        value->SetReadOnly(true);
        m_metricEdits[key] = value;
      };
      // Both layouts end at the same right edge: 58 + 88 is 146 for a single edit, and with a
      // percentage the second edit runs from 106 to 146.
      edit(QString::fromLatin1(metric), 58, percentage ? 46 : 88);
      if (percentage) edit(QString::fromLatin1(metric) + QStringLiteral("Pct"), 106, 40);
      y += 24;
    }
    top += made->Height() + 2;
    return made;
  };
  CapacityGroupBox = group("CapacityGroupBox", "Capacity",
                           {{"Periods", "Number of Periods", false}, {"Available", "Available", false},
                            {"Used", "Used", true}});
  OverloadGroupBox = group("OverloadGroupBox", "Overload",
                           {{"OverloadPeriods", "Number of Periods", true}, {"Overload", "Duration", true},
                            {"OverloadMax", "Maximum", true}, {"OverloadAverage", "Average", true}});
  // The four detail boxes share one place, so the offset is kept and restored for each;
  // SetViewTypeControls shows at most one of them.
  const int detailTop = top;
  for (int type = 0; type < 4; ++type) {
    top = detailTop;
    std::vector<std::tuple<const char*, const char*, bool>> rows;
    for (const auto& [metric, label] : DetailedBoxes[type]) rows.emplace_back(metric, label, true);
    // The temporary byte array behind constData lives until the end of this statement, and group
    // turns the name into a QString before it returns.
    DetailedTimeUseBoxes[type] =
        group(QStringLiteral("DetailedTimeUseBox%1").arg(type).toLatin1().constData(), "Detailed Time Use", rows);
    DetailedTimeUseBoxes[type]->SetVisible(false);
  }
}

void TOVResourcesUtilisationAnalysistForm::BuildGrid() {
  TDBGridOptions options = OVChartDBGrid->Options();
  options.Include(dgRowSelect);
  options.Exclude(dgEditing);
  OVChartDBGrid->SetOptions(options);
  OVChartDBGrid->SetReadOnly(true);
  OVChartDBGrid->Columns().Clear();
  // Customized columns keep the grid to the list above rather than generating a column for each
  // field of the dataset.
  OVChartDBGrid->Columns().SetState(csCustomized);
  for (const char* name : GridColumns) {
    TColumn* column = OVChartDBGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(name));
    column->SetWidth(64);
    // Without a data module or such a field the column is still added, but gets no caption or
    // alignment from the field.
    TField* field = DataModule ? DataModule->RUPointsMemoryDataset->FindField(column->FieldName()) : nullptr;
    if (field) column->Title().SetCaption(field->DisplayLabel());
    // These captions come after the field's display label on purpose of order: set earlier, they
    // would be overwritten by it.
    if (QByteArray(name) == "Firm_Y") column->Title().SetCaption(QStringLiteral("Firm Planned"));
    if (QByteArray(name) == "AllocationOthers_Y") column->Title().SetCaption(QStringLiteral("Other Allocations"));
    if (QByteArray(name) == "Confirmed_Y") column->Title().SetCaption(QStringLiteral("Confirmed"));
    if (field && field->DataType() == ftFloat) column->Title().SetAlignment(taRightJustify);
  }
  OVChartDBGrid->OnUpdateReportHeader = [this](TObject*, TOVReportGenerator* generator, int& value) {
    value = OVChartDBGridUpdateReportHeader(generator);
  };

  // A rule compares its field either with a fixed value or with another field of the same record.
  // The two "Infinite" rules go together: Available 0 and Used 5 meets both, while Available 0 and
  // Used 0 meets just the first.
  const struct {
    const char* name;
    const char* caption;
    const char* field;
    TOVCompareCondition condition;
    OleVariant value;
    // When not empty this names the field to compare with, and value is ignored.
    const char* valueField;
    // The two setup rules start disabled, because the breakdown they compare belongs to the
    // detailed chart; SetDetailledChartOnTop enables their group and SetResourceChartOnTop
    // disables it again.
    bool enabled;
  } rules[] = {
      {"OverloadRule1", "Overload", "OverloadPct", ovccGT, OleVariant(0), "", true},
      {"InfiniteRule1", "Infinite", "Available", ovccLE, OleVariant(0), "", true},
      {"InfiniteRule2", "Infinite", "Used", ovccGT, OleVariant(), "Available", true},
      {"MoreSetupThanProductionRule1", "More setup than production", "Infinite", ovccEQ, OleVariant(false), "", false},
      {"MoreSetupThanProductionRule2", "More setup than production", "Setup_Y", ovccGT, OleVariant(), "Production_Y",
       false},
  };
  OVDBNavigator->SetShowRules(true);
  for (const auto& spec : rules) {
    TOVDBNavigatorRule* rule = OVDBNavigator->Rules().Add();
    rule->SetName(QString::fromLatin1(spec.name));
    rule->SetCaption(QString::fromLatin1(spec.caption));
    rule->SetField(QString::fromLatin1(spec.field));
    rule->SetCondition(spec.condition);
    if (*spec.valueField)
      rule->SetValueField(QString::fromLatin1(spec.valueField));
    else
      rule->SetValue(spec.value);
    rule->SetRulesTest(ovctAND);
    rule->SetEnabled(spec.enabled);
  }
  OVDBNavigator->UpdateRuleGroup(false);

  OVColumnChooserDialog = new TOVColumnChooserDialog(this);
  OVColumnChooserDialog->SetName(QStringLiteral("OVColumnChooserDialog"));
  OVColumnChooserDialog->Captions().Set(ovccDialog, QStringLiteral("Column Selector"));
  TOVDBGridLink* link = OVColumnChooserDialog->DBGridLinks().Add();
  link->SetDBGrid(OVChartDBGrid);
  link->SetTabCaption(QStringLiteral("Resource Plan"));
}

// ---- looks

void TOVResourcesUtilisationAnalysistForm::SetChartLook(TOVChart* chart) {
  chart->Title().Visible = true;
  TChartAxis* left = chart->LeftAxis();
  left->SetLabelsVisible(true);
  left->SetAutomatic(true);
  left->SetGridVisible(true);
  left->SetIncrement(1);
}

void TOVResourcesUtilisationAnalysistForm::SetVerticalAxis(TOVChart* chart) {
  // Percentages use the same number format as hours, with " %" added.
  const QString percentFormat = GetAxisFormatForValues(0) + QStringLiteral(" %");
  TChartAxis* left = chart->LeftAxis();
  // Hours apply to the detailed chart alone; the global chart stays on percentages whatever
  // DetailledMode says.
  if (chart == DetailledChart && Options && Options->DetailledMode == 1) {
    left->Title().Caption = Message(SUtilizationHours);
    left->SetAxisValuesFormat(GetAxisFormatForValues(0));
  } else {
    left->Title().Caption = Message(SUtilization);
    left->SetAxisValuesFormat(percentFormat);
  }
  // The buffers stay in hours in both modes, so the right axis has no percent sign.
  if (chart == DetailledChart) chart->RightAxis()->SetAxisValuesFormat(GetAxisFormatForValues(0));
  chart->update();
}

// ---- static lines

double TOVResourcesUtilisationAnalysistForm::LastOnHandUpdate() {
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  // 0 stands for "not known", when there is no document form or it does not offer the interface.
  // The fences built on it treat 0 as a reason to hide the line.
  return quorvin ? quorvin->Get_LastOnHandUpdate() : 0;
}

double TOVResourcesUtilisationAnalysistForm::FrozenTimeFence() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVParamService> params = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  double days = 0;
  if (params && DataModule) {
    const OleVariant value =
        params->GetParam(DataModule->ServiceTransaction->GetTransaction().get(), kChartFrozenPeriodParameter);
    // A null or empty parameter leaves days at 0, and the fence then falls on the last on-hand
    // update itself.
    if (!value.IsNull() && !value.IsEmpty()) days = value.ToDouble();
  }
  // Dates are counted in days, so the parameter is added as it is: 45000.25 with 7 days gives
  // 45007.25, the same time of day a week later.
  return LastOnHandUpdate() + days;
}

void TOVResourcesUtilisationAnalysistForm::ShowResourceChartLines() {
  TOVStaticLines& lines = ResourceChart->StaticLines();
  TOVStaticLine* threshold = lines.GetLineByName(QStringLiteral("Threshold"));
  threshold->SetValue(Options->Threshold);
  threshold->SetVisible(true);
  TOVStaticLine* frozen = lines.GetLineByName(QStringLiteral("FrozenTimeFence"));
  const double fence = FrozenTimeFence();
  frozen->SetValue(fence);
  // A fence of 0 has no date to mark, so the line is hidden instead of being drawn at the start of
  // the calendar.
  frozen->SetVisible(fence != 0);
}

void TOVResourcesUtilisationAnalysistForm::ShowDetailedChartLines() {
  TOVStaticLines& lines = DetailledChart->StaticLines();
  TOVStaticLine* frozen = lines.GetLineByName(QStringLiteral("FrozenTimeFence"));
  const double fence = FrozenTimeFence();
  frozen->SetValue(fence);
  frozen->SetVisible(fence != 0);
  double constraint = 0;
  TDataSet& series = *DataModule->RUSeriesMemoryDataset;
  // Reads the record the series dataset stands on, so that must already be the resource of the
  // detailed chart. An empty or closed dataset leaves the fence at 0, and the line is hidden.
  if (series.Active() && !series.IsEmpty()) {
    switch (series.FieldByName(QStringLiteral("ConstraintType"))->AsInteger()) {
      case 2: constraint = LastOnHandUpdate(); break;
      // TimeFence is in seconds and the date in days: 172800 / 86400 puts the fence 2 days after
      // the last on-hand update. Type 2 puts it on the update itself, and other types have no
      // line.
      case 3: constraint = LastOnHandUpdate() + Value(series, "TimeFence") / 86400; break;
      default: break;
    }
  }
  TOVStaticLine* line = lines.GetLineByName(QStringLiteral("ConstraintTimeFence"));
  line->SetValue(constraint);
  line->SetVisible(constraint != 0);
}

void TOVResourcesUtilisationAnalysistForm::HideStaticLines() {
  // Covers the lines that the two Show methods can turn on.
  for (const char* name : {"Threshold", "FrozenTimeFence"})
    ResourceChart->StaticLines().GetLineByName(QString::fromLatin1(name))->SetVisible(false);
  for (const char* name : {"FrozenTimeFence", "ConstraintTimeFence"})
    DetailledChart->StaticLines().GetLineByName(QString::fromLatin1(name))->SetVisible(false);
}

void TOVResourcesUtilisationAnalysistForm::ResourceChartStaticLines0ValueChange(double value) {
  // The threshold is kept as a whole number, so a line dropped at 84.6 counts as 85.
  Options->Threshold = int32_t(std::lround(value));
  DataModule->Threshold = Options->Threshold;
  // OverloadMetricsCanCalc compares with Options->Threshold, so the new value must be stored
  // before the metrics are calculated again.
  ResourceUtilizationView->CalcMetrics();
}

// ---- pages

void TOVResourcesUtilisationAnalysistForm::SetResourceChartOnTop() {
  TTraceScope trace(*this, "SetResourceChartOnTop");
  // Set before anything else because RestartChartView and SetGroupMode choose by this number.
  ViewPage = 1;
  DetailedChartView->EnableMetrics = false;
  // Remembered before the page is turned; the later branches need to know whether the page was
  // already on top.
  const bool shown = ChartPageControl->ActivePage() == ResourceTabSheet;
  if (!shown) {
    TOVMemoryDatasetBucketer& points = *DataModule->RUPointsMemoryDataset;
    // The detailed page leaves the points linked to one resource. The link is taken off while the
    // dataset is closed, and once open again it holds the points of all resources.
    points.Close();
    points.SetMasterField(QString());
    points.SetDetailField(QString());
    points.SetDataSource(nullptr);
    points.Open();
    SetToolbarButtonDownState(ResourceGraphButton, OleTrue);
    SetToolbarButtonEnabledState(DetailledGraphButton,
                                 SelectedResourceID != COVAPIInvalidRecordID ? OleTrue : OleFalse);
    ChartLegend->SetSelection(true);
    ChartLegend->SetChart(ResourceChart);
    OVChartDBGrid->SetChartView(ResourceUtilizationView);
    ResourceUtilizationView->EnableMetrics = true;
    SetViewTypeControls();
    OVDBNavigator->EnabledRulesGroup(QStringLiteral("MoreSetupThanProductionRule1"), false);
  }
  // A pending request is loaded in place of the plain redraw, as the data on hand no longer fits
  // the request list. The page is turned first, so the load fills a visible chart.
  if (RequestPending) {
    if (!shown) ChartPageControl->SetActivePage(ResourceTabSheet);
    ResourceUtilizationServiceRefresh();
  } else if (!shown) {
    ChartPageControl->SetActivePage(ResourceTabSheet);
    ResourceChart->update();
    ChartLegend->Refresh();
    ResourceUtilizationView->RefreshView();
  }
  SetVerticalAxis(ResourceChart);
}

void TOVResourcesUtilisationAnalysistForm::SetDetailledChartOnTop() {
  TTraceScope trace(*this, "SetDetailledChartOnTop");
  // With no single resource to show, the axis is brought up to date but page, dataset links and
  // metrics stay untouched.
  if (ResourceChart->CountSelectedSeries() != 1 || SelectedResourceID == COVAPIInvalidRecordID) {
    SetVerticalAxis(DetailledChart);
    return;
  }
  ViewPage = 2;
  ResourceUtilizationView->EnableMetrics = false;
  const bool shown = ChartPageControl->ActivePage() == DetailedTabSheet;
  if (!shown) {
    TOVMemoryDatasetBucketer& points = *DataModule->RUPointsMemoryDataset;
    points.Close();
    // Links the points to the current series record by ResourceID, so moving that record changes
    // which points the grid and the detailed chart get.
    points.SetMasterField(QStringLiteral("ResourceID"));
    points.SetDetailField(QStringLiteral("ResourceID"));
    points.SetDataSource(DataModule->RUSeriesMemoryDataSource);
    points.Open();
    SetToolbarButtonDownState(DetailledGraphButton, OleTrue);
    SetToolbarButtonEnabledState(DetailledGraphButton, OleTrue);
    ChartLegend->SetSelection(false);
    ChartLegend->SetChart(DetailledChart);
    OVChartDBGrid->SetChartView(DetailedChartView);
    DetailedChartView->EnableMetrics = true;
    SetViewTypeControls();
    OVDBNavigator->EnabledRulesGroup(QStringLiteral("MoreSetupThanProductionRule1"), true);
  }
  // The order of the tests matters: locating the resource moves the master record, so the points
  // read next belong to it. A null "setup" means that the points hold the global figures but not
  // the breakdown, which then has to be loaded.
  const bool present = LocateSeriesRecord(SelectedResourceID) != -1 && !DataModule->RUPointsMemoryDataset->IsEmpty() &&
                       !DataModule->RUPointsMemoryDataset->FieldByName(QStringLiteral("setup"))->IsNull();
  if (present) {
    if (!shown) {
      // The page is made active before ShowDetailedSeries, which leaves all series hidden while
      // another page is on top.
      DetailedChartView->SetSelectedRecord(SelectedResourceID);
      ChartPageControl->SetActivePage(DetailedTabSheet);
      ShowDetailedSeries();
      DetailledChart->update();
      ChartLegend->Refresh();
      DetailedChartView->RefreshView();
    }
  } else {
    if (!shown) {
      // Hidden before the page turns, so that the bars of an earlier resource are not shown while
      // this one still has to be loaded.
      HideDetailedSeries();
      ChartPageControl->SetActivePage(DetailedTabSheet);
    }
    DetailledResourceUtilizationServiceRefresh(SelectedResourceID);
  }
  // The earlier call ran before the page was turned, and the time use box appears only while the
  // detailed page is active; this call is the one that shows it.
  SetViewTypeControls();
  SetVerticalAxis(DetailledChart);
}

void TOVResourcesUtilisationAnalysistForm::RestartChartView() {
  TOVChartView* view = ViewPage == 2 ? DetailedChartView : ResourceUtilizationView;
  if (!view) return;
  // Switching the view off and on makes it rebuild its series from the datasets and the current
  // settings.
  view->SetActive(false);
  view->SetActive(true);
}

void TOVResourcesUtilisationAnalysistForm::ResourceChartAfterSelectionChange() {
  TDataSet& series = *DataModule->RUSeriesMemoryDataset;
  // The series id is a ResourceID only with aggregation type 2; for the other types it is a site
  // or the total, which the detailed chart cannot show.
  if (ResourceChart->CountSelectedSeries() == 1 && AggregationType == 2 && !series.IsEmpty()) {
    TChartSeries* selected = nullptr;
    int index = -1;
    ResourceChart->GetLastSelection(selected, index);
    const int32_t id = selected ? ResourceUtilizationView->GetIdBySeries(selected) : -1;
    // Locating also moves the series dataset to the resource, from which its id and code are read.
    // If it is not found, the earlier selection stays.
    if (id >= 0 && series.Locate(QStringLiteral("ResourceID"), OleVariant(id), {})) {
      SelectedResourceID = series.FieldByName(QStringLiteral("ResourceID"))->AsInteger();
      SelectedResourceCode = series.FieldByName(QStringLiteral("ResourceCode"))->AsString();
      AddToCompoundAppletCaption(SelectedResourceCode);
      SetToolbarButtonEnabledState(DetailledGraphButton, OleTrue);
    }
  } else {
    // Several series, none, or an aggregated one leave no resource for the detailed chart, so its
    // button and the caption are reset along with the selection.
    ClearSelection();
    AddToCompoundAppletCaption(QString());
    SetToolbarButtonEnabledState(DetailledGraphButton, OleFalse);
  }
  SetGroupModeControls();
  SetViewTypeControls();
  ChartLegend->Refresh();
}

void TOVResourcesUtilisationAnalysistForm::RemoveAllSeries() {
  StartBusy();
  // The request list is emptied first and the loaded data after it. The pending flag is dropped
  // once both are gone, since there is nothing left to load.
  DragInfoListView->ClearDragInfo();
  SetResourceChartOnTop();
  ResourceUtilizationClearData();
  SetRequestPending(false);
  // Restarted after the data is cleared, so that the chart is rebuilt from empty datasets.
  RestartChartView();
  ResourceUtilizationView->RefreshView();
  HideStaticLines();
  EndBusy();
}

// ---- aggregation, grouping, view type, mode and buffer

void TOVResourcesUtilisationAnalysistForm::SetAggregateType(uint8_t type, bool restart) {
  TTraceScope trace(*this, "SetAggregateType");
  AggregationType = type;
  Options->AggregationType = type;
  // The field that tells one line of the global chart from another; datasets and view must use the
  // same one, or series ids would not match the records.
  const QString idField = type == 0   ? QStringLiteral("AggregatedID")
                          : type == 1 ? QStringLiteral("SiteID")
                                      : QStringLiteral("ResourceID");
  const QString titleField = type == 1 ? QStringLiteral("SiteCode") : QStringLiteral("ResourceCode");
  TOVResourcesUtilisationDataModule& m = *DataModule;
  // The bucketed fields are changed while both datasets are closed, and take effect on reopening.
  m.RUPointsMemoryDataset->Close();
  m.RUSeriesMemoryDataset->Close();
  m.RUSeriesMemoryDataset->SetBucketedField(idField);
  // Points are bucketed by period and id together. With "start;SiteID", three resources of one
  // site that have a point on the same day fall into one bucket.
  m.RUPointsMemoryDataset->SetBucketedField(QStringLiteral("start;") + idField);
  m.RUPointsMemoryDataset->Open();
  m.RUSeriesMemoryDataset->Open();
  ResourceUtilizationView->DataIdField = ResourceUtilizationView->SeriesIdField = idField;
  TOVSeriesDefinition* line = ResourceUtilizationView->SeriesDefinitions()->Items(0);
  line->TitleField = titleField;
  // The sum of all resources has no code of its own, so it takes the fixed title of the
  // definition.
  line->GetTitleMethod = type == 0 ? ovnmHardCoded : ovnmTitleField;
  // The definition has to look up its fields again after the title field and the datasets have
  // changed.
  line->InitFields();
  if (restart) RestartChartView();
  // Columns that mean nothing for a bucket are hidden: type 0 hides resource and site, type 1
  // hides the resource, type 2 shows both.
  for (int i = 0; i < OVChartDBGrid->Columns().Count(); ++i) {
    TColumn* column = static_cast<TColumn*>(OVChartDBGrid->Columns().Items(i));
    if (column->FieldName() == QStringLiteral("ResourceCode")) column->SetVisible(type == 2);
    if (column->FieldName() == QStringLiteral("SiteCode")) column->SetVisible(type != 0);
  }
  SetAggregateTypeControls();
}

void TOVResourcesUtilisationAnalysistForm::SetAggregateTypeControls() {
  for (uint8_t type = 0; type < 3; ++type)
    if (AggregateItems[type]) AggregateItems[type]->SetChecked(type == AggregationType);
  SetToolbarButtonEnabledState(DetailledGraphButton,
                               AggregationType == 2 && SelectedResourceID != COVAPIInvalidRecordID ? OleTrue : OleFalse);
  // Grouping by site is offered when at least one entry of the request list is of class 40 or 41;
  // an empty list disables it.
  bool sites = false;
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i)
    sites = sites || IDIsClass(DragInfoListView->GetId(i), 40) || IDIsClass(DragInfoListView->GetId(i), 41);
  if (AggregateItems[1]) AggregateItems[1]->SetEnabled(sites);
}

void TOVResourcesUtilisationAnalysistForm::SetGroupMode(TOVGroupMode mode) {
  GroupMode = mode;
  if (DataModule) DataModule->GroupMode = mode;
  for (TOVChartView* view : {ResourceUtilizationView, DetailedChartView})
    if (view) view->SetGroupMode(mode);
  // Same rule as in ShowDetailedSeries: the work buffer is drawn by day only. Changing to weeks
  // hides it while the option stays 1, so going back to days shows it again.
  if (DetailedChartView && Options)
    if (TOVSeriesDefinition* work = DetailedChartView->SeriesDefByName(QStringLiteral("WorkBuffer")))
      work->SetVisible(ViewPage == 2 && mode == ovgrOneDay && Options->DetailledBuffer == 1);
  SetGroupModeControls();
}

void TOVResourcesUtilisationAnalysistForm::SetGroupModeControls() {
  static const char* const bitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                        "COVBMP_CMN_GROUP_YEAR"};
  // Modes beyond the fourth share the last slot, so the index fits the bitmaps and the menu items.
  const int mode = std::min<int>(GroupMode, 3);
  if (GroupButton >= 0) {
    SetToolbarButtonBitmap(GroupButton, QString::fromLatin1(bitmaps[mode]));
    for (int i = 0; i < 4; ++i) SetToolbarButtonDownState(GroupMenuItems[i], i == mode ? OleTrue : OleFalse);
  }
  for (auto& page : GroupItems)
    for (int i = 0; i < 4; ++i)
      if (page[i]) page[i]->SetChecked(i == mode);
  // The item is disabled but keeps its check mark, as the chosen buffer is not changed by the
  // grouping.
  if (BufferItems[1]) BufferItems[1]->SetEnabled(GroupMode == ovgrOneDay);
}

void TOVResourcesUtilisationAnalysistForm::SetViewType(uint8_t type, bool restart) {
  // Stored first, because ShowDetailedSeries and SetViewTypeControls both read the type from
  // Options.
  Options->DetailledType = type;
  ShowDetailedSeries();
  SetViewTypeControls();
  if (restart) RestartChartView();
}

void TOVResourcesUtilisationAnalysistForm::SetViewMode(uint8_t mode, bool restart) {
  Options->DetailledMode = mode;
  // The data module keeps its own copy of the mode, which must be set before the view is restarted
  // and reads the points again.
  DataModule->ViewMode = mode;
  SetViewModeControls();
  if (restart) {
    SetVerticalAxis(DetailledChart);
    RestartChartView();
  }
}

void TOVResourcesUtilisationAnalysistForm::SetBufferMode(uint8_t mode, bool restart) {
  Options->DetailledBuffer = mode;
  ShowDetailedSeries();
  SetBufferModeControls();
  if (restart) RestartChartView();
}

void TOVResourcesUtilisationAnalysistForm::SetViewTypeControls() {
  // All boxes are hidden first, so at most the one of the current type is left visible.
  for (TGroupBox* box : DetailedTimeUseBoxes) box->SetVisible(false);
  const uint8_t type = Options->DetailledType;
  // The title has two lines; a type above 3 leaves the second one empty.
  DetailledChart->Title().Text =
      QStringList{Message(SChartDetailedTitle), type < 4 ? Message(STypeNames[type]) : QString()};
  for (uint8_t i = 0; i < 4; ++i) ViewTypeItems[i]->SetChecked(i == type);
  if (type < 4 && ChartPageControl->ActivePage() == DetailedTabSheet) DetailedTimeUseBoxes[type]->SetVisible(true);
  DetailledChart->update();
}

void TOVResourcesUtilisationAnalysistForm::SetViewModeControls() {
  for (uint8_t i = 0; i < 2; ++i) ViewModeItems[i]->SetChecked(i == Options->DetailledMode);
}

void TOVResourcesUtilisationAnalysistForm::SetBufferModeControls() {
  for (uint8_t i = 0; i < 3; ++i) BufferItems[i]->SetChecked(i == Options->DetailledBuffer);
}

void TOVResourcesUtilisationAnalysistForm::HideDetailedSeries() {
  // Hides the lines as well as the bars, giving ShowDetailedSeries a clean start from which it
  // turns on what the options ask for.
  TOVSeriesDefinitions& definitions = *DetailedChartView->SeriesDefinitions();
  for (int i = 0; i < definitions.Count(); ++i) definitions.Items(i)->SetVisible(false);
}

void TOVResourcesUtilisationAnalysistForm::ShowDetailedSeries() {
  HideDetailedSeries();
  // On the global page everything stays hidden; SetDetailledChartOnTop calls this again after it
  // has turned the page.
  if (ChartPageControl->ActivePage() != DetailedTabSheet) return;
  auto show = [this](const char* name) {
    if (TOVSeriesDefinition* definition = DetailedChartView->SeriesDefByName(QString::fromLatin1(name)))
      definition->SetVisible(true);
  };
  const uint8_t type = Options->DetailledType;
  if (type < 4) {
    for (const char* name : TypeBars[type]) {
      TOVSeriesDefinition* definition = DetailedChartView->SeriesDefByName(QString::fromLatin1(name));
      // Without colour options the definition keeps the colour it has. Grey is the start value
      // handed to the lookup.
      if (ColorOptions) {
        TColor color = clGray;
        ColorOptions->Get_ColorByName(QString::fromLatin1(BarSpec(definition->Name())->color), color);
        definition->SetColor(color);
      }
      definition->SetVisible(true);
    }
  }
  // A value other than 0 or 1 shows no buffer, which is what the "None" item sets. With 1 and a
  // grouping other than days no buffer is drawn either.
  switch (Options->DetailledBuffer) {
    case 0:
      show("TimeBuffer");
      show("PlanningBuffer");
      break;
    case 1:
      if (GroupMode == ovgrOneDay) show("WorkBuffer");
      break;
    default: break;
  }
  show("Threshold");
}

// Run on each opening because the request list may have changed since, and with it whether
// grouping by site is possible.
void TOVResourcesUtilisationAnalysistForm::ResourceChartPopupMenuPopup() { SetAggregateTypeControls(); }

void TOVResourcesUtilisationAnalysistForm::DetailledChartPopupMenuPopup() {
  SetGroupModeControls();
  SetViewModeControls();
  SetViewTypeControls();
  SetBufferModeControls();
}

// ---- series visibility, legend and hints

void TOVResourcesUtilisationAnalysistForm::ResourceUtilizationViewSeriesDefinitions0GetSeriesVisibility(
    int32_t seriesRowId, bool& visible) {
  TDataSet& series = *DataModule->RUSeriesMemoryDataset;
  const QString idField = ResourceUtilizationView->SeriesIdField;
  // Constraint type 0 counts as unconstrained. A row that is not found counts as constrained,
  // since the flag stays false.
  bool unconstrained = false;
  if (series.Locate(idField, OleVariant(seriesRowId), {}))
    unconstrained = series.FieldByName(QStringLiteral("ConstraintType"))->AsInteger() == 0;
  // The two filters name what is shown. With constraint on and unconstraint off, a type 0 resource
  // is hidden and a type 2 one stays; with both off all series are hidden.
  if (!(Options->FilterConstraint && Options->FilterUnConstraint)) {
    if (unconstrained && !Options->FilterUnConstraint) visible = false;
    if (!unconstrained && !Options->FilterConstraint) visible = false;
  }
  // Comes on top of the constraint filters: a series needs at least one period at or above the
  // threshold to stay.
  if (Options->FilterOverload) {
    TOVMetric* periods = ResourceUtilizationView->GetMetricByName(QStringLiteral("OverloadPeriods"));
    if (!periods || periods->GetValueById(seriesRowId) <= 0) visible = false;
  }
}

void TOVResourcesUtilisationAnalysistForm::ChartLegendGetLegendInfo(int index, QString& caption) {
  // Captions of the global chart are left as the legend made them, as is an index past the last
  // series.
  if (ChartLegend->Chart() != DetailledChart || index >= DetailledChart->SeriesCount()) return;
  TChartSeries* series = DetailledChart->Series(index);
  TOVSeriesDefinition* definition = DetailedChartView->SeriesDefBySeries(series);
  // Bars are numbered from 1 in stacking order: with type 1, "Early" gets "#1#", "OnTime" "#2#"
  // and "Late" "#3#". Series outside the breakdown, such as the threshold, stay at 0 and get
  // "#0#".
  int order = 0;
  const uint8_t type = Options->DetailledType;
  if (type > 3) {
    order = 9;
  } else if (definition) {
    const auto& names = TypeBars[type];
    for (size_t i = 0; i < names.size(); ++i)
      if (definition->Name() == QLatin1String(names[i])) order = int(i) + 1;
  }
  caption = QStringLiteral("#%1#").arg(order) + (series->Title().isEmpty() ? series->Name() : series->Title());
}

QString TOVResourcesUtilisationAnalysistForm::CapacityModeText() {
  return Format(Message(SCapacityMode), {Message(Options->CapacityMode == 0 ? SChartInfinite : SChartFinite)});
}

QString TOVResourcesUtilisationAnalysistForm::HintValue(TChartSeries* series, int pointIndex, bool detailed) {
  ComPtr<IOVChartSeries> intf;
  // Tested before the number is read, as the value of an infinite point is a marker and not a
  // load.
  if (IsOrvaneSeries(series, intf) && intf->GetIsInfinite(pointIndex)) return Message(SChartInfinite);
  const double value = series->YValues().Value(pointIndex);
  if (!detailed) return DataModule->PercentageText(value);
  TOVSeriesDefinition* definition = DetailedChartView->SeriesDefBySeries(series);
  const QString name = definition ? definition->Name() : QString();
  const bool buffer = name == QLatin1String("TimeBuffer") || name == QLatin1String("WorkBuffer") ||
                      name == QLatin1String("PlanningBuffer");
  // Buffers are in hours even when the bars show percentages. DurationText is given seconds, so
  // 1.5 hours is passed as 5400.
  if (buffer || Options->DetailledMode == 1) return DataModule->DurationText(value * 3600);
  return DataModule->PercentageText(value);
}

void TOVResourcesUtilisationAnalysistForm::ResourceChartGetHint(int kind, TChartSeries* series, int pointIndex,
                                                                QStringList& lines) {
  // A hint is given for a point of a series or for the title; other parts of the chart add no
  // lines.
  if (kind == cpSeries && series && pointIndex >= 0) {
    lines << (series->Title().isEmpty() ? series->Name() : series->Title());
    const QString axis = ResourceChart->LeftAxis()->Title().Caption;
    if (!axis.isEmpty()) lines << Format(QStringLiteral("%s: "), {Message(SUtilization)}) + HintValue(series, pointIndex, false);
    const QString bottom = ResourceChart->BottomAxis()->Title().Caption;
    if (!bottom.isEmpty())
      lines << Format(QStringLiteral("%s: "), {bottom}) +
                   FormatDateTime(GetGroupDateFormat(GroupMode), series->XValues().Value(pointIndex));
  } else if (kind == cpTitle) {
    // The horizon's end is the first moment after it, so one day is taken off: an end at midnight
    // of 15 March is shown as 14 March.
    lines << Message(SResourceUtilization) << Format(Message(SFrom), {SysDateToStr(HorizonStart)})
          << Format(Message(STo), {SysDateToStr(HorizonEnd - 1)}) << CapacityModeText()
          << Format(Message(SThreshold), {DataModule->PercentageText(Options->Threshold)});
  }
}

void TOVResourcesUtilisationAnalysistForm::DetailledChartGetHint(int kind, TChartSeries* series, int pointIndex,
                                                                 QStringList& lines) {
  if (kind == cpSeries && series && pointIndex >= 0) {
    lines << (series->Title().isEmpty() ? series->Name() : series->Title());
    // Taken from the series and not from the chart, so a buffer line is labelled with the right
    // axis and a bar with the left.
    TChartAxis* axis = series->GetVertAxis();
    const QString title = axis ? axis->Title().Caption : QString();
    lines << (title.isEmpty() ? QString() : Format(QStringLiteral("%s: "), {title})) + HintValue(series, pointIndex, true);
    const QString bottom = DetailledChart->BottomAxis()->Title().Caption;
    if (!bottom.isEmpty())
      lines << Format(QStringLiteral("%s: "), {bottom}) +
                   FormatDateTime(GetGroupDateFormat(GroupMode), series->XValues().Value(pointIndex));
  } else if (kind == cpTitle) {
    const uint8_t type = Options->DetailledType;
    lines << SelectedResourceCode << (type < 4 ? Message(STypeNames[type]) : QString()) << CapacityModeText()
          << Format(Message(SThreshold), {DataModule->PercentageText(Options->Threshold)});
  }
}

// ---- metrics

void TOVResourcesUtilisationAnalysistForm::OverloadMetricsCanCalc(TOVMetric*, bool& canCalc) {
  // Judges the point the dataset stands on. A load equal to the threshold counts: with a threshold
  // of 100, a point at 100 percent is overloaded.
  canCalc = Value(*DataModule->RUPointsMemoryDataset, "UsedPct") >= Options->Threshold;
}

TEdit* TOVResourcesUtilisationAnalysistForm::MetricEdit(const QString& name) const {
  const auto found = m_metricEdits.find(name);
  return found != m_metricEdits.end() ? found->second : nullptr;
}

void TOVResourcesUtilisationAnalysistForm::ShowCapacityMetrics(TOVChartView* view) {
  // A metric the view does not have reads as 0, so its edit shows zero and the method goes on.
  auto value = [view](const char* name) {
    TOVMetric* metric = view->GetMetricByName(QString::fromLatin1(name));
    return metric ? metric->GetValue() : 0.0;
  };
  auto set = [this](const char* name, const QString& text) {
    if (TEdit* edit = MetricEdit(QString::fromLatin1(name))) edit->SetText(text);
  };
  auto percent = [this](double value) { return DataModule->PercentageText(value); };
  // Percentages are worked out here from the totals, with a test against zero: 120 used of 100
  // available gives 120 percent, and nothing available gives 0 instead of a division by zero. In
  // the same way 5 overloaded periods of 20 give 25 percent.
  const double periods = value("Periods"), available = value("Available"), used = value("Used");
  const double overload = value("Overload"), overloadPeriods = value("OverloadPeriods");
  set("Periods", QString::number(int64_t(periods)));
  set("Available", DataModule->DurationText(available));
  set("Used", DataModule->DurationText(used));
  set("UsedPct", percent(available > 0 ? used * 100 / available : 0));
  set("OverloadPeriods", QString::number(int64_t(overloadPeriods)));
  set("OverloadPeriodsPct", percent(periods > 0 ? overloadPeriods * 100 / periods : 0));
  set("Overload", DataModule->DurationText(overload));
  set("OverloadPct", percent(available > 0 ? overload * 100 / available : 0));
  set("OverloadMax", DataModule->DurationText(value("OverloadMax")));
  set("OverloadMaxPct", percent(value("OverloadMaxPct")));
  set("OverloadAverage", DataModule->DurationText(value("OverloadAverage")));
  set("OverloadAveragePct", percent(value("OverloadAveragePct")));
  // The edits are used without a test, so the panel must have an "Overload" row with a percentage.
  for (const char* name : {"Overload", "OverloadPct"}) {
    TEdit* edit = MetricEdit(QString::fromLatin1(name));
    QPalette palette = edit->palette();
    // With no overload the colour is taken back from the panel, otherwise the text would stay red
    // after an earlier overload.
    palette.setColor(QPalette::Text, overload > 0 ? QColor(Qt::red) : MetricsAppletTool->palette().color(QPalette::Text));
    edit->setPalette(palette);
  }
}

void TOVResourcesUtilisationAnalysistForm::ShowDetailedMetrics(TOVChartView* view) {
  // The shares are parts of the used time and not of the available time: 30 hours of setup in 120
  // used is 25 percent. With nothing used they show 0.
  TOVMetric* usedMetric = view->GetMetricByName(QStringLiteral("Used"));
  const double used = usedMetric ? usedMetric->GetValue() : 0;
  for (const char* name : DetailedMetrics) {
    TOVMetric* metric = view->GetMetricByName(QString::fromLatin1(name));
    const double value = metric ? metric->GetValue() : 0;
    const QString key = QString::fromLatin1(name);
    if (TEdit* edit = MetricEdit(key)) edit->SetText(DataModule->DurationText(value));
    if (TEdit* edit = MetricEdit(key + QStringLiteral("Pct")))
      edit->SetText(DataModule->PercentageText(used > 0 ? value * 100 / used : 0));
  }
}

// ---- the grid's report header

int TOVResourcesUtilisationAnalysistForm::OVChartDBGridUpdateReportHeader(TOVReportGenerator* generator) {
  // The messages are patterns with a place for a value; filled with an empty string they serve as
  // bare captions.
  auto caption = [this](int32_t id) { return Format(Message(id), {QString()}); };
  generator->AddDescription(caption(SCapacityMode),
                            Message(Options->CapacityMode == 0 ? SChartInfinite : SChartFinite));
  // Any type other than 1 and 2 is reported as all resources, in line with SetAggregateType's type
  // 0.
  const QString aggregation = AggregationType == 1   ? Message(SSite)
                              : AggregationType == 2 ? Message(SChartNone)
                                                     : QStringLiteral("All resources");
  generator->AddDescription(caption(SAggregation), aggregation);
  generator->AddDescription(caption(SThreshold), DataModule->PercentageText(Options->Threshold));
  return 2;
}
