// The Resource Plan applet's gantt chart: one row per resource unit, one
// block per step coloured by the view, the unit calendars behind the blocks,
// the links between steps, the frozen time fence and the constraint lines of
// the current step, the legend of the view and the indicator panel.

#include <algorithm>
#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVGanttSeries_O.h"
#include "charts/OVStaticLine_O.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "data/OVAPI_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSOForm_FRM.h"
#include "services/param/OVParamService_TLB.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace resource_plan_gantt {

using RPForm = TOVResourcesUtilisationConsumingSOForm;

constexpr int32_t kGanttFrozenPeriodParameter = 4324;
constexpr int32_t SCalendar = 13982, SLinks = 13983, SStart = 13944, SEnd = 13945, SFromTo = 13985,
                  SCapacityModeHint = 13984, SThresholdHint = 13987, SGanttInfinite = 13924, SGanttFinite = 13986;
// The two values of constraintP.cls that AddConstraintLines tells apart: the first makes a
// "Material" line, the second a "Capacity" line. A row of another class gets an empty caption and
// the kNoConstraint colour.
constexpr int32_t kGanttItemConstraintClass = 43, kResourceConstraintClass = 116;

// These strings are the names under which NamedColor asks the colour options for a colour. The
// blocks and the fixed legends take their colours from the same constants, so a legend entry and
// its blocks stay in step.
const char* const kPlanned = "{F4C366AA-175E-11D3-8447-006097B00644}";
const char* const kFirmPlanned = "{F4C366AB-175E-11D3-8447-006097B00644}";
const char* const kReleased = "{F4C366AC-175E-11D3-8447-006097B00644}";
const char* const kConfirmed = "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}";
const char* const kEarly = "{41724CFA-1756-11D3-8448-006097B00644}";
const char* const kOnTime = "{41724CFB-1756-11D3-8448-006097B00644}";
const char* const kLate = "{41724CFC-1756-11D3-8448-006097B00644}";
const char* const kNoConstraint = "{F4C366B0-175E-11D3-8447-006097B00644}";
const char* const kMaterial = "{F4C366B1-175E-11D3-8447-006097B00644}";
const char* const kCapacity = "{F4C366B2-175E-11D3-8447-006097B00644}";
const char* const kBoth = "{F4C366B3-175E-11D3-8447-006097B00644}";
const char* const kNoSetup = "{1EC5255A-179C-11D3-8448-006097B00644}";
const char* const kSetup = "{1EC5255B-179C-11D3-8448-006097B00644}";
const char* const kProduction = "{1EC5255C-179C-11D3-8448-006097B00644}";
const char* const kCustomerOrder = "{1EC52560-179C-11D3-8448-006097B00644}";
const char* const kOtherOrder = "{1EC52561-179C-11D3-8448-006097B00644}";

// The fixed legends of views 3 to 7: message and colour.
struct TLegendEntry {
  int32_t caption;
  const char* color;
};
// Indexed by View - 3, so the order of the rows is the order of the views: view 5 reads row 2, the
// four order statuses. A new view needs its row at the matching place, and the range checks in
// LegendCount and LegendInfo extended.
const std::vector<TLegendEntry> kFixedLegends[] = {
    {{13918, kSetup}, {13988, kNoSetup}},
    {{13946, kEarly}, {13947, kOnTime}, {13948, kLate}},
    {{14001, kPlanned}, {14002, kFirmPlanned}, {14003, kReleased}, {14004, kConfirmed}},
    {{13980, kCustomerOrder}, {13981, kOtherOrder}},
    {{13949, kNoConstraint}, {13942, kCapacity}, {13943, kMaterial}, {13950, kBoth}},
};

// The chart view's metrics: name and the points field summed (a count for the first).
const std::pair<const char*, const char*> kMetrics[] = {
    {"BlockCount", "SOStepsID"},
    {"Used", "CapacityUsedInHorizon"},
    {"Setup", "SetupInHorizon"},
    {"Production", "ProductionInHorizon"},
    {"Early", "EarlyInHorizon"},
    {"OnTime", "OnTimeInHorizon"},
    {"Late", "LateInHorizon"},
    {"Planned", "PlannedInHorizon"},
    {"FirmPlanned", "FirmPlannedInHorizon"},
    {"Released", "ReleasedInHorizon"},
    {"Confirmed", "ConfirmedInHorizon"},
    {"AllocateCO", "AllocateCOInHorizon"},
    {"AllocateOthers", "AllocateOthersInHorizon"},
    {"ConstraintNone", "ConstraintNoneInHorizon"},
    {"ConstraintCapacity", "ConstraintCapacityInHorizon"},
    {"ConstraintMaterial", "ConstraintMaterialInHorizon"},
    {"ConstraintBoth", "ConstraintBothInHorizon"},
};

// The indicator pages: page name, caption, then per value its metric and label.
struct TIndicatorPage {
  const char* name;
  const char* caption;
  std::vector<std::pair<const char*, const char*>> values;
};
// A page name here must equal one returned by IndicatorPageOf, since ShowIndicatorPage finds the
// tab by that name plus "TabSheet". The metric names must equal those in kMetrics: they are the
// keys for both the metric and its edit boxes, and a metric that is not found reads as 0.
const TIndicatorPage kIndicatorPages[] = {
    {"Setup", "Setup vs Production", {{"Setup", "Setup:"}, {"Production", "Production:"}}},
    {"Late", "Lateness", {{"Early", "Early:"}, {"OnTime", "On Time:"}, {"Late", "Late:"}}},
    {"SO",
     "Supply Order Status",
     {{"Planned", "Planned:"}, {"FirmPlanned", "Firm Planned:"}, {"Released", "Released:"}, {"Confirmed", "Confirmed:"}}},
    {"Alloc", "Allocation Type", {{"AllocateCO", "Customer Order:"}, {"AllocateOthers", "Others:"}}},
    {"Constraint",
     "Constraints",
     {{"ConstraintNone", "None:"}, {"ConstraintCapacity", "Capacity:"}, {"ConstraintMaterial", "Material:"},
      {"ConstraintBoth", "Both:"}}},
};
// The indicator page of a view, or none.
const char* IndicatorPageOf(int32_t view) {
  // Views 0 to 2 colour by an id and have no figures of their own, so they fall to the default;
  // the null result makes ShowIndicatorPage show the empty page.
  switch (view) {
    case 3: return "Setup";
    case 4: return "Late";
    case 5: return "SO";
    case 6: return "Alloc";
    case 7: return "Constraint";
    default: return nullptr;
  }
}

// A missing field and a null value both count as 0, so the colour calculations need no checks of
// their own.
double NumberOf(TDataSet& dataSet, const char* name) {
  TField* field = dataSet.FindField(QString::fromLatin1(name));
  return field && !field->IsNull() ? field->AsFloat() : 0;
}
// A missing field or a null gives the invalid record id rather than 0, so callers can tell "no id"
// from a real one with a single comparison.
int32_t GanttIntegerOf(TDataSet& dataSet, const char* name) {
  TField* field = dataSet.FindField(QString::fromLatin1(name));
  return field && !field->IsNull() ? field->AsInteger() : COVAPIInvalidRecordID;
}

// v of the setup and allocation views: minus the share in per cent, as seconds of days.
double ShareValue(double part, double whole) { return whole > 0 ? -(part / whole * 100) * 86400 : 0; }

}  // namespace resource_plan_gantt

using namespace resource_plan_gantt;

// ---- the chart and its view

void TOVResourcesUtilisationConsumingSOForm::BuildGantt() {
  GanttChart->Title().Text = QStringList{Message(13904)};
  GanttChart->BottomAxis()->Title().Caption = QStringLiteral("Planned Date");
  GanttChart->BottomAxis()->SetDateTime(true);
  GanttChart->LeftAxis()->Title().Caption = QStringLiteral("Resources");
  GanttChart->LeftAxis()->SetAxisValuesFormat(QStringLiteral("###0.###"));
  // The labels stay hidden until UpdateLeftAxisLabels has measured the titles and set the width.
  // The increment of 1 matches the rows, and LeftAxisLabel turns a row position into the title of
  // its unit.
  GanttChart->LeftAxis()->SetLabelsVisible(false);
  GanttChart->LeftAxis()->SetIncrement(1);
  GanttChart->LeftAxis()->OnGetAxisLabel = [this](TChartAxis*, int, double value, QString& text) {
    text = LeftAxisLabel(value);
  };
  GanttChart->Legend().Visible = false;
  GanttChart->SelectionMode = ovslPoints;
  GanttChart->AutoMoveMode = ovamBoth;
  GanttChart->DataMarker().Visible = true;
  GanttChart->DataMarker().Mode = ovmmVertical;
  GanttChart->SetPopupMenu(PlanPopupMenu);
  // The lines are made once, hidden and without a value. PlaceFrozenTimeFence later finds the
  // fence by its name, so the name given here and the one looked up there must stay the same.
  auto staticLine = [this](const char* name, const char* caption, TColor color) {
    TOVStaticLine* made = GanttChart->StaticLines().Add();
    made->Name = QString::fromLatin1(name);
    made->SetCaption(QString::fromLatin1(caption));
    TChartPen pen;
    pen.Color = color;
    made->SetPen(pen);
    made->SetAxis(ovslaBottomAxis);
    made->ReadOnly = true;
    made->SetVisible(false);
  };
  staticLine("DateMarkerStaticLine", "Date Marker", clRed);
  staticLine("FrozenTimeFenceStaticLine", "Frozen Time Fence", clWhite);
  // (before the view hooks the chart: the view calls it on)
  GanttChart->OnAfterSelectionChange = [this](TOVChart*) { GanttChartAfterSelectionChange(); };
  // The automatic move and the marker below both aim at the middle of the visible part of a block.
  // On a series that is not a gantt series, or with an index out of range, BlockMiddle hands back
  // the x it was given.
  GanttChart->OnAutoMove = [this](TOVChart*, TChartSeries* series, int index, double& x, double&, TOVAutoMoveMode&) {
    x = BlockMiddle(series, index, x);
  };
  GanttChart->OnDataMarkerDraw = [this](TOVChart*, TChartSeries* series, int index, double& x, double&, TOVMarkerMode&) {
    x = BlockMiddle(series, index, x);
  };
  // Once the series are removed from the chart, the request list that asked for them is emptied
  // too, and CreateSOStepMetrics runs between StartBusy and EndBusy.
  GanttChart->OnRemoveAllSeries = [this](TOVChart*) {
    DragInfoListView->ClearDragInfo();
    StartBusy();
    CreateSOStepMetrics();
    EndBusy();
  };
  GanttChart->OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series, int index,
                                 TStringList& lines) { GanttChartHint(part, series, index, lines); };

  GanttView = MakeComponent<TOVChartView>(*this, QStringLiteral("GanttView"));
  GanttView->SetSeriesDatasource(SeriesDataSource);
  GanttView->SetSeriesDataDatasource(PointsDataSource);
  // Both datasets are joined on the unit: a row of the series dataset makes a series, and the
  // points with the same ResourceUnitID become its blocks. GetSeriesById therefore takes a unit
  // id, which is how the calendar periods find their row.
  GanttView->SeriesIdField = GanttView->DataIdField = QStringLiteral("ResourceUnitID");
  GanttView->SetUseHorizon(true);
  GanttView->SetUseGroupMode(false);
  GanttView->EnableMetrics = true;
  GanttView->CalcMetricsWithSelection = true;
  TOVSeriesDefinition* gantt = GanttView->SeriesDefinitions()->Add();
  gantt->SetName(QStringLiteral("GanttSeries"));
  gantt->SetSeriesClass(ovscGantt);
  gantt->SeriesMode = ovsmMultiple;
  gantt->XField = QStringLiteral("StartDate");
  gantt->X2Field = QStringLiteral("EndDate");
  gantt->YField = QStringLiteral("ResourceSID");
  // The step id travels as the second Y value. The rest of the code counts on a block's ID being
  // its SOStepsID when it finds blocks for links and selection, or goes from a block back to its
  // points row.
  gantt->Y2Field = QStringLiteral("SOStepsID");
  gantt->TitleField = QStringLiteral("ResourceUniqueCode");
  gantt->XLabelField = QStringLiteral("SOStepCode");
  gantt->GetTitleMethod = ovnmTitleField;
  gantt->GetColorMethod = ovcmValueColorEvent;
  gantt->CanSelect = true;
  gantt->ShowInLegend = true;
  // BlockColor reads the current row of the points dataset, so the colour belongs to the right
  // block only while the view stands on that block's row when it calls this.
  gantt->OnGetColor = [this](TOVSeriesDefinition*, TChartSeries*, TColor& color) {
    color = BlockColor(*DataModule->RPPointsMemoryDataset, color);
  };
  // The steps of one order can lie on the rows of several units, so selection and expansion are
  // allowed to reach across the series. Links are off here for the individual series.
  gantt->OnAfterSeriesCreate = [](TOVChartView*, TChartSeries* series) {
    auto* plan = dynamic_cast<TOVGanttSeries*>(series);
    if (!plan) return;
    plan->XValues().SetDateTime(true);
    plan->InterSeriesSelections = true;
    plan->InterSeriesExpansion = true;
    plan->DrawLinks = false;
  };
  for (const auto& [name, field] : kMetrics) {
    TOVMetric* metric = GanttView->Metrics()->Add();
    metric->Name = QString::fromLatin1(name);
    metric->DataField = QString::fromLatin1(field);
    // Wrapping the name in QByteArray makes the comparison one of text; two plain char pointers
    // would be compared by address. The block count needs a count because its field is an id,
    // whose sum would mean nothing.
    metric->MetricFunction = QByteArray(name) == "BlockCount" ? ovmfCount : ovmfSum;
    metric->MetricScope = ovmsMultiple;
  }
  // Notes the order of the current points row before a calculation starts, so that OnCalcMetrics
  // can compare each block with a fixed order while the dataset moves. With no rows the invalid id
  // is stored, which switches the special case below off.
  GanttView->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
    TDataSet& points = *DataModule->RPPointsMemoryDataset;
    MetricsSupplyOrder = points.Active() && !points.IsEmpty() ? GanttIntegerOf(points, "SOID") : COVAPIInvalidRecordID;
  };
  // Blocks of the noted order are switched to ovcmCalcAll; the others keep the mode the view
  // proposes. The test for the invalid id comes first, otherwise points without an order would
  // match a calculation that has none.
  GanttView->OnCalcMetrics = [this](TOVChartView*, TChartSeries*, int, TOVCalculationMetricsMode& mode) {
    if (MetricsSupplyOrder != COVAPIInvalidRecordID &&
        GanttIntegerOf(*DataModule->RPPointsMemoryDataset, "SOID") == MetricsSupplyOrder)
      mode = ovcmCalcAll;
  };
  GanttView->OnAfterUpdate = [this](TOVChartView*) { GanttViewAfterUpdate(); };
  GanttView->OnMetricUpdated = [this](TOVChartView*) { GanttViewMetricUpdated(); };
  GanttView->SetChart(GanttChart);
  StepsGrid->SetChartView(GanttView);

  // The legend is custom because its entries depend on the view and not on the series: it asks
  // LegendCount and LegendInfo, which read View. A change of View therefore shows once the legend
  // is refreshed, as RefreshGantt does.
  ChartLegend->SetCustom(true);
  ChartLegend->SetOrientation(ovloBoth);
  ChartLegend->SetSelection(false);
  ChartLegend->OnGetLegendCount = [this](TObject*, int& count) { count = LegendCount(); };
  ChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor& color, TOVLegendShapeType&) {
    LegendInfo(index, caption, color);
  };
  BuildIndicatorPanel();
}

void TOVResourcesUtilisationConsumingSOForm::RefreshGantt() {
  if (!DataModule || !GanttView) return;
  // The view is switched off before the horizon and the sort order change and is switched on again
  // below, so the new settings are in place when it builds its series.
  GanttView->SetActive(false);
  GanttView->SeriesDefinitions()->Items(0)->GetColorMethod = ovcmValueColorEvent;
  GanttView->SetHorizonStartDate(HorizonStart);
  GanttView->SetHorizonEndDate(HorizonEnd);
  GanttView->DrawSortField = QStringLiteral("ResourceID.A;ResourceUnitNumber.A;StartDate.A");
  // Only the series dataset has to have rows. Points that are active but empty still turn the view
  // on, so a unit without steps keeps its row; with no units at all the old series are freed
  // instead of staying on screen.
  if (DataModule->RPPointsMemoryDataset->Active() && DataModule->RPSeriesMemoryDataset->Active() &&
      !DataModule->RPSeriesMemoryDataset->IsEmpty())
    GanttView->SetActive(true);
  else
    ClearChart();
  ChartLegend->Refresh();
  UpdateLeftAxisLabels();
  StepsGrid->update();
  ConstraintGrid->update();
}

void TOVResourcesUtilisationConsumingSOForm::ClearChart() {
  if (!GanttView) return;
  GanttView->SetActive(false);
  GanttView->FreeSeries();
}

// Asks the view and not the chart, because the chart also holds the calendar series, which are of
// the same class. The pointers are borrowed and last until the view frees or rebuilds its series,
// so fetch them anew and do not store them.
std::vector<TOVGanttSeries*> TOVResourcesUtilisationConsumingSOForm::PlanSeries() const {
  std::vector<TOVGanttSeries*> series;
  if (!GanttView) return series;
  for (int i = 0; i < GanttView->SeriesCount(); ++i)
    if (auto* plan = dynamic_cast<TOVGanttSeries*>(GanttView->GetSeries(i))) series.push_back(plan);
  return series;
}

void TOVResourcesUtilisationConsumingSOForm::GanttViewAfterUpdate() {
  // The plan series are collected before calendars and links are added. The order of the steps
  // matters: rows are laid out first, since the calendars take their position from them, then
  // links are attached, and the selection is restored once the blocks and their links exist.
  const std::vector<TOVGanttSeries*> plan = PlanSeries();
  // Serves as the way into the whole plan: the calls made on it below work for blocks of other
  // units too. It is null when the chart is empty, and then rows, links and selection are skipped.
  TOVGanttSeries* first = GanttChart->SeriesCount() > 0 ? dynamic_cast<TOVGanttSeries*>(GanttChart->Series(0)) : nullptr;
  if (first) {
    // Rows run downwards into negative numbers. If ExpandY returns -4, RowBound is -3 and the axis
    // spans -3.5 to -0.5, which holds rows -1, -2 and -3 with half a row of margin at both ends.
    RowBound = first->ExpandY(-1, true, false) + 1;
    for (TOVGanttSeries* series : plan) series->Marks().Visible = true;
    TChartAxis* left = GanttChart->LeftAxis();
    left->SetAutomatic(false);
    left->SetMinMax(RowBound - 0.5, -0.5);
  }

  // One calendar series per unit, on its plan series' row, behind every series.
  TDataSet& calendar = *DataModule->CalendarMemoryDataset;
  std::vector<TChartSeries*> calendars;
  TColor calendarColor = 12632256;
  if (ColorOptions) ColorOptions->Get_ColorByName(QStringLiteral("CalendarColor"), calendarColor);
  if (calendar.Active()) {
    TOVGanttSeries* current = nullptr;
    int32_t unit = COVAPIInvalidRecordID;
    // Consecutive periods of one unit share a series: units 5, 5, 8 give one series with two
    // blocks and one with a single block. The rows should come grouped by unit, as a unit that
    // returns later starts another series. Periods of units without a plan series are passed over.
    for (calendar.First(); !calendar.Eof(); calendar.Next()) {
      const int32_t periodUnit = GanttIntegerOf(calendar, "ResourceUnitID");
      auto* owner = dynamic_cast<TOVGanttSeries*>(GanttView->GetSeriesById(periodUnit));
      if (!owner) continue;
      if (!current || periodUnit != unit) {
        unit = periodUnit;
        current = new TOVGanttSeries(GanttChart);
        current->SetTitle(Message(SCalendar));
        current->Marks().Visible = false;
        current->XValues().SetDateTime(true);
        current->Pointer().InflateMargins = false;
        current->Pointer().VertSize = 2;
        current->Pointer().Style = psCircle;
        current->SetShowInLegend(false);
        // Calendar blocks carry the unit id and not a step id, so they must not be selectable: a
        // selection is read as a step. GanttChartHint also uses this flag to decide whether a
        // block may be looked up among the steps.
        current->SetCanSelect(false);
        current->InterSeriesExpansion = false;
        current->InterSeriesSelections = false;
        current->SetSeriesColor(calendarColor);
        // Derived from the size of the unit's own blocks, so the calendar keeps its distance when
        // these are made thicker: a VertSize of 8 gives an offset of -12.
        current->YOffset = -owner->Pointer().VertSize - 4;
        current->SetParentChart(GanttChart);
        calendars.push_back(current);
      }
      // The row comes from the plan series, so it has to be laid out before this runs. The
      // resource code becomes the block's label, which UpdateLeftAxisLabels measures for the width
      // of the axis.
      current->AddGantt(calendar.FieldByName(QStringLiteral("Start"))->AsDateTime(),
                        calendar.FieldByName(QStringLiteral("End"))->AsDateTime(), owner->ExpandYPos(),
                        calendar.FieldByName(QStringLiteral("ResourceUniqueCode"))->AsString(), periodUnit, ovgsDefault);
    }
  }
  // (the plan series move to the end: the calendars are drawn first)
  if (!calendars.empty())
    for (TOVGanttSeries* series : plan) {
      // The loop runs over the list taken at the start and not over the chart's own, so removing
      // and adding again does not disturb it, and the plan series keep their order among
      // themselves.
      GanttChart->RemoveSeries(series);
      series->SetParentChart(GanttChart);
    }

  // The links between steps, drawn by one link series above the plan.
  TDataSet& links = *DataModule->LinksMemoryDataset;
  if (first && links.Active() && !links.IsEmpty()) {
    auto* linkSeries = new TOVLinkSeries(GanttChart);
    linkSeries->SetTitle(Message(SLinks));
    linkSeries->XValues().SetDateTime(true);
    linkSeries->SetSeriesColor(clBlack);
    linkSeries->SetShowInLegend(false);
    linkSeries->Pointer().PenWidth = 2;
    linkSeries->SetParentChart(GanttChart);
    // Registered with each plan series before the first link is added, because a link can start on
    // a block of any unit.
    for (TOVGanttSeries* series : plan) series->RegisterLinkSeries(linkSeries);
    for (links.First(); !links.Eof(); links.Next()) {
      const int32_t from = GanttIntegerOf(links, "SOStepIDFrom"), to = GanttIntegerOf(links, "SOStepIDTo");
      // A link is entered once. It hangs on the predecessor when that block is on the chart, even
      // if the successor is not; otherwise it hangs on the successor. A link with neither end on
      // the chart is dropped.
      if (TOVGanttData* predecessor = first->FindBlockByID(from, true))
        predecessor->AddSuccessorByID(to, linkSeries);
      else if (TOVGanttData* successor = first->FindBlockByID(to, true))
        successor->AddPredecessorByID(from, linkSeries);
    }
    first->UpdateLinksByID(true);
  }

  // The selected step again, or the first one of the filtered order.
  TDataSet& points = *DataModule->RPPointsMemoryDataset;
  // A selected step takes precedence over the filtered order. If that step is no longer among the
  // points, nothing is selected and the filter is not tried. Locate also moves the current points
  // row, so the current step and the selected block agree.
  bool found = false;
  if (SelectedStep != COVAPIInvalidRecordID)
    found = points.Locate(QStringLiteral("SOStepsID"), OleVariant(SelectedStep), {});
  else if (FilteredSupplyOrder != COVAPIInvalidRecordID)
    found = points.Locate(QStringLiteral("SOID"), OleVariant(FilteredSupplyOrder), {});
  if (found && first)
    if (TOVGanttData* block = first->FindBlockByID(GanttIntegerOf(points, "SOStepsID"), true))
      GanttChart->AddSelection(block->Series, block->ValueIndex);

  UpdateLeftAxisLabels();
  PlaceFrozenTimeFence();
  GanttChart->update();
}

double TOVResourcesUtilisationConsumingSOForm::BlockMiddle(TChartSeries* series, int index, double fallback) const {
  auto* plan = dynamic_cast<TOVGanttSeries*>(series);
  if (!plan || index < 0 || index >= plan->Count()) return fallback;
  // Clipped to the horizon so that the result lies where the block can be seen. With a horizon
  // from day 100 to 110 and a block from 95 to 104, the visible part is 100 to 104 and the result
  // 102; the plain middle, 99.5, would lie off the chart.
  const double start = std::max<double>(plan->StartValues().Value(index), HorizonStart);
  const double end = std::min<double>(plan->EndValues().Value(index), HorizonEnd);
  return start + (end - start) / 2;
}

// ---- colours and the legend

TColor TOVResourcesUtilisationConsumingSOForm::NamedColor(const char* name) const {
  // Black is the colour when the colour options service is absent.
  TColor color = clBlack;
  if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(name), color);
  return color;
}

TColor TOVResourcesUtilisationConsumingSOForm::BlockColor(TDataSet& points, TColor viewColor) const {
  // Codes count from 1, so code 2 takes the second colour. A code outside 1 to 4, which includes a
  // missing one, keeps the colour the view proposed.
  auto byStatus = [&](int32_t code, const char* const colors[4]) {
    return code >= 1 && code <= 4 ? NamedColor(colors[code - 1]) : viewColor;
  };
  switch (View) {
    // Views 0 to 2 derive the colour from the id alone. LegendInfo passes the ids of its list to
    // the same function with the same flag; change both together or the legend no longer matches
    // the blocks.
    case 0:
      return GanttChart->CreateUniqueColor(GanttIntegerOf(points, "ResourceID"), true);
    case 1:
      return GanttChart->CreateUniqueColor(GanttIntegerOf(points, "OperationID"), true);
    case 2:
      return GanttChart->CreateUniqueColor(GanttIntegerOf(points, "WarehouseItemID"), true);
    case 3: {
      // The share is turned into a negative lateness so that the lateness scale can colour it.
      // Setup of 1800 in a capacity of 7200 is 25 per cent, which gives -25 * 86400 = -2160000; a
      // full share gives -8640000, the lower bound passed below, which stands at the setup
      // colour's end.
      double v = ShareValue(NumberOf(points, "setup"), NumberOf(points, "CapacityUsed"));
      if (v >= 4320000) v = -8640000;
      return ComputeLatenessColor(v, 8640000, -8640000, 0, 1, NamedColor(kProduction), NamedColor(kSetup));
    }
    case 4:
      // Unlike the share views, this one takes its bounds from the form's MinLateness and
      // MaxLateness and its threshold and granularity from the options, so the same lateness can
      // change colour when these do.
      return ComputeLatenessColor(NumberOf(points, "lateness"), MaxLateness, MinLateness, Options->LatenessThreshold,
                                  Options->LatenessGranularity, NamedColor(kLate), NamedColor(kEarly));
    case 5: {
      // Ordered by status code: 3 is confirmed and 4 is released. The legend lists the two the
      // other way round, so its order must not be copied here.
      const char* const colors[] = {kPlanned, kFirmPlanned, kConfirmed, kReleased};
      return byStatus(GanttIntegerOf(points, "Status"), colors);
    }
    case 6:
      // The same scale as for setup: a block wholly allocated to customer orders lies at the lower
      // bound, and one with no such allocation gives 0, the threshold passed here.
      return ComputeLatenessColor(ShareValue(NumberOf(points, "AllocateCO"), NumberOf(points, "CapacityUsed")), 8640000,
                                  -8640000, 0, 1, NamedColor(kOtherOrder), NamedColor(kCustomerOrder));
    case 7: {
      // Ordered by constraint code: 1 material, 2 capacity, 3 both, 4 none. The legend shows them
      // in a different order.
      const char* const colors[] = {kMaterial, kCapacity, kBoth, kNoConstraint};
      return byStatus(GanttIntegerOf(points, "constraint"), colors);
    }
    default: return viewColor;
  }
}

const TOVViewInfoList* TOVResourcesUtilisationConsumingSOForm::LegendList() const {
  // Null means that the view has a fixed legend or none; LegendCount and LegendInfo then turn to
  // kFixedLegends.
  switch (View) {
    case 0: return &ResourceLegend;
    case 1: return &OperationLegend;
    case 2: return &ItemLegend;
    default: return nullptr;
  }
}

int TOVResourcesUtilisationConsumingSOForm::LegendCount() const {
  if (const TOVViewInfoList* list = LegendList()) return int(list->size());
  return View >= 3 && View <= 7 ? int(kFixedLegends[View - 3].size()) : 0;
}

void TOVResourcesUtilisationConsumingSOForm::LegendInfo(int index, QString& caption, TColor& color) {
  if (const TOVViewInfoList* list = LegendList()) {
    // An index out of range leaves the caption and the colour as the caller passed them.
    if (index < 0 || index >= int(list->size())) return;
    caption = (*list)[size_t(index)].Text;
    color = GanttChart->CreateUniqueColor((*list)[size_t(index)].ID, true);
    return;
  }
  if (View < 3 || View > 7 || index < 0 || index >= int(kFixedLegends[View - 3].size())) return;
  // The colour test below compares pointers, so it recognises the entry because the table holds
  // the kNoSetup constant itself; a literal with the same text need not match.
  const TLegendEntry& entry = kFixedLegends[View - 3][size_t(index)];
  caption = Message(entry.caption);
  // "No Setup" has no colour of the options: the production colour it stands beside.
  color = NamedColor(entry.color == kNoSetup ? kProduction : entry.color);
}

void TOVResourcesUtilisationConsumingSOForm::ChangeView(int32_t view) {
  // The empty page is shown first, then the page of the new view if it has one. View is set before
  // the tool bar and the chart are brought up to date, since the block colours and the legend read
  // it. The menu items are matched by Tag, not by position.
  ShowIndicatorPage(nullptr);
  for (int i = 0; i < ViewMenuItem->Count(); ++i)
    ViewMenuItem->Items(i)->SetChecked(ViewMenuItem->Items(i)->Tag() == view);
  View = view;
  ShowIndicatorPage(IndicatorPageOf(view));
  UpdateToolBarButton();
  RefreshGantt();
}

// ---- the left axis, the lines

QString TOVResourcesUtilisationConsumingSOForm::LeftAxisLabel(double value) const {
  // A row is recognised by exact equality with a block's Y value. Units without blocks have none,
  // so a second pass compares their ExpandYPos. A value that fits neither, such as one between two
  // rows, gets an empty label.
  for (TOVGanttSeries* series : PlanSeries())
    for (int i = 0; i < series->Count(); ++i)
      if (series->YValues().Value(i) == value) return series->Title();
  for (TOVGanttSeries* series : PlanSeries())
    if (series->Count() == 0 && series->ExpandYPos() == value) return series->Title();
  return QString();
}

void TOVResourcesUtilisationConsumingSOForm::UpdateLeftAxisLabels() {
  int width = 0;
  // With an empty request list the width stays 0, which also hides the labels below whatever the
  // option says.
  if (DragInfoListView->ItemCount() > 0) {
    const QFontMetrics metrics(GanttChart->LeftAxis()->LabelsFont());
    // Goes over the chart's series and not PlanSeries, so that the calendars are included. These
    // are known by their title, and the resource codes they carry as block labels are measured as
    // well.
    for (int i = 0; i < GanttChart->SeriesCount(); ++i) {
      auto* series = dynamic_cast<TOVGanttSeries*>(GanttChart->Series(i));
      if (!series) continue;
      width = std::max(width, metrics.horizontalAdvance(series->Title()));
      if (series->Title() == Message(SCalendar))
        for (int j = 0; j < series->Count(); ++j) width = std::max(width, metrics.horizontalAdvance(series->XLabel(j)));
    }
  }
  LeftAxisLabelsSize = width;
  GanttChart->LeftAxis()->LabelsSize = width;
  GanttChart->LeftAxis()->SetLabelsVisible(Options && Options->ShowLeftAxisLabels && width > 0);
  GanttChart->update();
}

void TOVResourcesUtilisationConsumingSOForm::PlaceFrozenTimeFence() {
  ComPtr<IOVDocumentForm> document = GetDocumentForm();
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVParamService> params = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  // The fence is the last on-hand update plus the frozen period in days: an update on day 45000
  // and a period of 5 give 45005. Without the parameter the period is 0 and the fence stands on
  // the update itself; if both are missing the sum is 0 and the line is hidden.
  double days = 0;
  if (params && DataModule) {
    const OleVariant value =
        params->GetParam(DataModule->NoCommitTransaction->GetTransaction().get(), kGanttFrozenPeriodParameter);
    if (!value.IsNull() && !value.IsEmpty()) days = value.ToDouble();
  }
  const double fence = (quorvin ? quorvin->Get_LastOnHandUpdate() : 0) + days;
  TOVStaticLine* line = GanttChart->StaticLines().GetLineByName(QStringLiteral("FrozenTimeFenceStaticLine"));
  line->SetValue(fence);
  line->SetVisible(fence != 0);
}

void TOVResourcesUtilisationConsumingSOForm::RemoveConstraintLines() {
  TOVStaticLines& lines = GanttChart->StaticLines();
  // Lines are not kept by pointer but found by name, colour and date. The break deletes one line
  // per entry, so two equal constraints remove two lines, and an entry recorded while constraints
  // were hidden simply finds none. The date marker and the fence have other names and stay.
  for (const TOVConstraintInfo& info : Constraints)
    for (int i = lines.Count() - 1; i >= 0; --i) {
      auto* line = static_cast<TOVStaticLine*>(lines.Items(i));
      if (line->Name == info.Caption && line->Pen().Color == info.Color && line->Value() == info.Date) {
        lines.Delete(i);
        break;
      }
    }
  Constraints.clear();
}

void TOVResourcesUtilisationConsumingSOForm::AddConstraintLines() {
  TDataSet& constraints = *DataModule->StepConstraintTable;
  // Rows are only appended to Constraints here, so RemoveConstraintLines has to run before the
  // constraints of another step are loaded, or the old lines stay among the new.
  if (!constraints.Active()) return;
  for (constraints.First(); !constraints.Eof(); constraints.Next()) {
    const int32_t cls = GanttIntegerOf(constraints, "constraintP.cls");
    TOVConstraintInfo info;
    info.Date = constraints.FieldByName(QStringLiteral("requestedDate"))->AsDateTime();
    info.Caption = cls == kGanttItemConstraintClass  ? QStringLiteral("Material")
                   : cls == kResourceConstraintClass ? QStringLiteral("Capacity")
                                                     : QString();
    info.Color = NamedColor(cls == kGanttItemConstraintClass  ? kMaterial
                            : cls == kResourceConstraintClass ? kCapacity
                                                              : kNoConstraint);
    // Recorded before the option is tested, so Constraints describes the step even while its lines
    // are not drawn.
    Constraints.push_back(info);
    if (!Options->ShowConstraints) continue;
    TOVStaticLine* line = GanttChart->StaticLines().Add();
    line->Name = info.Caption;
    line->SetCaption(info.Caption);
    TChartPen pen;
    pen.Color = info.Color;
    pen.Width = 2;
    line->SetPen(pen);
    line->SetAxis(ovslaBottomAxis);
    line->ReadOnly = true;
    line->SetValue(info.Date);
    line->SetVisible(true);
  }
  // The loop ends past the last row; this puts the table back on its first one.
  constraints.First();
  if (Options->ShowConstraints && !Constraints.empty()) GanttChart->update();
}

// ---- selection and hints

void TOVResourcesUtilisationConsumingSOForm::GanttChartAfterSelectionChange() {
  std::vector<TOVGanttSeries*> plan = PlanSeries();
  // The focus of the previous selection is taken away before the new block is known, so it also
  // goes when nothing is selected any more.
  if (!plan.empty()) plan.front()->ClearFocus(true);
  TChartSeries* series = nullptr;
  int index = -1;
  GanttChart->GetLastSelection(series, index);
  auto* selected = dynamic_cast<TOVGanttSeries*>(series);
  // The block is taken only if the chart still has a selection and the last one was on a gantt
  // series. Otherwise both the step and the focused order are reset, so that no later refresh
  // selects the old step again.
  TOVGanttData* block = selected && GanttChart->HasSelection() ? selected->GetGanttData(index) : nullptr;
  if (!block) {
    FocusedSupplyOrder = SelectedStep = COVAPIInvalidRecordID;
    GanttChart->update();
    return;
  }
  TDataSet& points = *DataModule->RPPointsMemoryDataset;
  SelectedStep = block->ID;
  // Moves the points dataset to the clicked step, which makes it the current step, and reads the
  // order whose blocks are focused below.
  if (points.Locate(QStringLiteral("SOStepsID"), OleVariant(SelectedStep), {}))
    FocusedSupplyOrder = GanttIntegerOf(points, "SOID");
  selected->NetworkDisplay(block, true, true, false);
  if (block->GetPredecessorsCount() + block->GetSuccessorsCount() + block->GetPredecessorRequestsCount() +
          block->GetSuccessorRequestsCount() >
      0) {
    // Every block of the order, found by the points of that order.
    const int recNo = points.RecNo();
    // The walk moves the current row, so the record number is kept and set back afterwards;
    // without that the current step would no longer be the selected one. Blocks are focused
    // through their own series, as they may belong to other units.
    for (points.First(); !points.Eof(); points.Next())
      if (GanttIntegerOf(points, "SOID") == FocusedSupplyOrder)
        if (TOVGanttData* other = selected->FindBlockByID(GanttIntegerOf(points, "SOStepsID"), true))
          other->Series->AddFocusWithData(other);
    points.SetRecNo(recNo);
  }
  GanttChart->update();
}

void TOVResourcesUtilisationConsumingSOForm::GanttChartHint(TChartClickedPartStyle part, TChartSeries* series,
                                                           int index, TStringList& lines) {
  auto dated = [this](int32_t caption, double date) {
    return Message(caption) + QStringLiteral(": ") + FormatDateTime(QStringLiteral("c"), date);
  };
  if (part == cpSeries) {
    auto* plan = dynamic_cast<TOVGanttSeries*>(series);
    if (!plan || index < 0 || index >= plan->Count()) return;
    lines.Clear();
    lines.Add(plan->Title());
    lines.Add(plan->XLabel(index));
    TDataSet& points = *DataModule->RPPointsMemoryDataset;
    TOVGanttData* block = plan->GetGanttData(index);
    // A calendar block fails the first test, so its unit id is never taken for a step id; its hint
    // shows title, label and dates without an order code.
    if (plan->GetCanSelect() && block && points.Locate(QStringLiteral("SOStepsID"), OleVariant(block->ID), {}))
      lines.Add(points.FieldByName(QStringLiteral("SOCode"))->AsString());
    lines.Add(dated(SStart, plan->StartValues().Value(index)));
    lines.Add(dated(SEnd, plan->EndValues().Value(index)));
  } else if (part == cpTitle) {
    lines.Clear();
    lines.Add(Format(Message(SFromTo), {DateToStr(HorizonStart), DateToStr(HorizonEnd)}));
    // Mode 1 is shown as finite; any other value reads as infinite.
    lines.Add(
        Format(Message(SCapacityModeHint), {Message(Options->CapacityMode == 1 ? SGanttFinite : SGanttInfinite)}));
    lines.Add(Format(Message(SThresholdHint), {FormatFloat(QStringLiteral("0.0"), Options->Threshold) + u'%'}));
  }
}

// ---- the indicator panel

void TOVResourcesUtilisationConsumingSOForm::BuildIndicatorPanel() {
  // Makes the label and the edit boxes of one metric and files the boxes in MetricEdits under the
  // metric's name, with "Pct" added for the share. GanttViewMetricUpdated writes to both boxes of
  // each page metric, so those rows must be built with share set.
  auto row = [this](QWidget* parent, const char* metric, const char* label, int y, bool share) {
    MakeControl<TLabel>(this, parent, QString::fromLatin1(metric) + QStringLiteral("Label"), 6, y + 3, 96, 16)
        ->SetCaption(QString::fromLatin1(label));
    auto edit = [&](const QString& key, int left, int top, int width) {
      auto* made = MakeControl<TEdit>(this, parent, key + QStringLiteral("Edit"), left, top, width, 20);
      made->SetReadOnly(true);
      MetricEdits[key] = made;
    };
    if (share) {
      // The hours on the label's line, the share beside them.
      edit(QString::fromLatin1(metric), 6, y + 20, 70);
      edit(QString::fromLatin1(metric) + QStringLiteral("Pct"), 80, y + 20, 50);
    } else {
      edit(QString::fromLatin1(metric), 100, y, 44);
    }
  };
  auto* capacity = MakeControl<TGroupBox>(this, MetricsAppletTool, QStringLiteral("CapacityGroupBox"), 0, 0, 150, 70);
  capacity->SetAlign(alTop);
  capacity->SetCaption(QStringLiteral("Capacity"));
  row(capacity, "BlockCount", "Number of Blocks:", 18, false);
  row(capacity, "Used", "Used:", 42, false);
  MetricsPageControl = MakeControl<TPageControl>(this, MetricsAppletTool, QStringLiteral("MetricsPageControl"));
  MetricsPageControl->SetAlign(alClient);
  for (const TIndicatorPage& spec : kIndicatorPages) {
    auto* page = new TTabSheet(this);
    page->SetName(QString::fromLatin1(spec.name) + QStringLiteral("TabSheet"));
    page->SetCaption(QString::fromLatin1(spec.caption));
    page->SetPageControl(MetricsPageControl);
    // The tabs are hidden because the view picks the page, not the user; ShowIndicatorPage
    // switches them with SetActivePage.
    page->SetTabVisible(false);
    // The height follows the number of rows at 44 each, the same step by which y grows below:
    // three values give 22 + 132 = 154.
    auto* group = MakeControl<TGroupBox>(this, page, QString::fromLatin1(spec.name) + QStringLiteral("GroupBox"), 0, 0,
                                         150, 22 + 44 * int(spec.values.size()));
    group->SetAlign(alTop);
    group->SetCaption(QString::fromLatin1(spec.caption));
    int y = 18;
    for (const auto& [metric, label] : spec.values) {
      row(group, metric, label, y, true);
      y += 44;
    }
  }
  EmptyIndicatorTabSheet = new TTabSheet(this);
  EmptyIndicatorTabSheet->SetName(QStringLiteral("EmptyTabSheet"));
  EmptyIndicatorTabSheet->SetPageControl(MetricsPageControl);
  EmptyIndicatorTabSheet->SetTabVisible(false);
  MetricsPageControl->SetActivePage(EmptyIndicatorTabSheet);
}

void TOVResourcesUtilisationConsumingSOForm::ShowIndicatorPage(const char* name) {
  if (!MetricsPageControl) return;
  // The empty page is the fallback for a null name and for a name without a tab.
  TTabSheet* page = EmptyIndicatorTabSheet;
  if (name)
    for (int i = 0; i < MetricsPageControl->PageCount(); ++i)
      if (MetricsPageControl->Pages(i)->Name() == QString::fromLatin1(name) + QStringLiteral("TabSheet"))
        page = MetricsPageControl->Pages(i);
  MetricsPageControl->SetActivePage(page);
}

TEdit* TOVResourcesUtilisationConsumingSOForm::MetricEdit(const QString& name) const {
  // An unknown name gives null instead of adding an empty entry, as the map's index operator
  // would.
  const auto found = MetricEdits.find(name);
  return found != MetricEdits.end() ? found->second : nullptr;
}

void TOVResourcesUtilisationConsumingSOForm::GanttViewMetricUpdated() {
  auto value = [this](const char* name) {
    TOVMetric* metric = GanttView->GetMetricByName(QString::fromLatin1(name));
    return metric ? metric->GetValue() : 0.0;
  };
  auto hours = [this](double seconds) {
    // Metrics are in seconds and shown in hours with DurationPrecision decimals: 5400 at precision
    // 2 uses the format "0.00" and shows 1.50. A negative precision counts as 0, since a string
    // cannot have a negative length.
    return FormatFloat(QStringLiteral("0.") + QString(std::max(DurationPrecision, 0), u'0'), seconds / 3600);
  };
  const double used = value("Used");
  MetricEdit(QStringLiteral("BlockCount"))->SetText(QString::number(int64_t(std::trunc(value("BlockCount")))));
  MetricEdit(QStringLiteral("Used"))->SetText(hours(used));
  for (const TIndicatorPage& page : kIndicatorPages)
    for (const auto& [metric, label] : page.values) {
      // The share is taken of the used capacity: 1800 of 7200 shows 25.0. With nothing used it is
      // 0, which avoids a division by zero.
      const double v = value(metric);
      MetricEdit(QString::fromLatin1(metric))->SetText(hours(v));
      MetricEdit(QString::fromLatin1(metric) + QStringLiteral("Pct"))
          ->SetText(FormatFloat(QStringLiteral("0.0"), used != 0 ? v / used * 100 : 0));
    }
}
