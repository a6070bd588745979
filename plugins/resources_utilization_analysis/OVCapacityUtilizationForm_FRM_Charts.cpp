// The Storage and Transportation Utilization applet's presentation: the three
// charts and their views, the overload indicators, the grids with their
// column chooser, titles and caption, the category chart's colours and
// hints, the toolbar and the popup menus.

#include <cmath>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationForm_FRM.h"

namespace {

using CUForm = TOVCapacityUtilizationForm;

// Message ids. SGlobalTitle, SCapacityChartDetailedTitle, SResourceCaption and SUOMCaption go
// through Format with the resource type text as first argument; SResourceCaption also gets the
// resource code, and SUOMCaption the resource and UOM codes.
constexpr int32_t SStorage = 13959, STransport = 13960, SCapacityChartNotApplicable = 13961,
                  SCapacityChartInfinite = 14705, SResourceCaption = 13968, SUOMCaption = 13969, SGlobalTitle = 13970,
                  SCapacityChartDetailedTitle = 13971;
// Indexed by group mode like GroupNames, from 0 for day to 3 for year, so both arrays must keep
// the order of the modes.
const char* const GroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK", "COVBMP_CMN_GROUP_MONTH",
                                    "COVBMP_CMN_GROUP_YEAR"};
const char* const GroupNames[] = {"Day", "Week", "Month", "Year"};

// The owner component frees the item. Without a click function OnClick stays unset, which suits
// entries that only hold a submenu.
TMenuItem* CapacityChartMenuItem(TComponent* owner, TMenuItem* parent, const QString& caption,
                                 std::function<void()> click = {}) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  if (click) item->OnClick = [click](TObject*) { click(); };
  parent->Add(item);
  return item;
}

TOleBool Ole(bool value) { return value ? OleTrue : OleFalse; }

}  // namespace

// ---- the toolbar

void TOVCapacityUtilizationForm::BuildToolbar() {
  // An exception part way is shown to the user and ends the build there; cookies not yet assigned
  // keep their -1.
  try {
    // Each of the four panel buttons gets a group of its own because the panels open and close
    // independently. The view buttons below share one group, since one view is shown at a time.
    auto toggle = [this](const char* bitmap, const QString& hint) {
      StartToolbarButtonGroup(true);
      const int32_t cookie = AddToolbarButton(OleVariant(QString::fromLatin1(bitmap)), hint, 3);
      EndToolbarButtonGroup();
      return cookie;
    };
    SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", Message(13907));
    LegendButton = toggle("COVBMP_CMN_LEGEND", Message(13908));
    IndicatorButton = toggle("COVBMP_CMN_METRICS", Message(13909));
    SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", Message(13928));
    StartToolbarButtonGroup(false);
    RequestButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_REQUEST")), QStringLiteral("Request Info"), 4);
    GlobalButton =
        AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_CAPACITY_GLOBAL")), QStringLiteral("Global Utilization"), 4);
    DetailedRscButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_CAPACITY_RSC")),
                                         QStringLiteral("Detailed Resource Utilization"), 4);
    DetailedCapButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_RUG_CAPACITY_UOM")),
                                         QStringLiteral("Detailed Category Utilization"), 4);
    EndToolbarButtonGroup();
    GroupButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_GROUP_DAY")), QStringLiteral("Group By"), 5);
    GroupMenuButton = AddToolbarButton(OleVariant(), QStringLiteral("Group By"), 5);
    // The cookie of each entry is stored at the index of its mode, which is how ToolbarButtonClick
    // finds the mode again.
    for (int mode = 0; mode < 4; ++mode)
      GroupMenuItems[mode] = AddToolbarButtonMenu(GroupMenuButton, QString::fromLatin1(GroupNames[mode]),
                                                  QStringLiteral("Group By ") + QString::fromLatin1(GroupNames[mode]),
                                                  QString(), false);
    OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(13916), 6);
    StartToolbarButtonGroup(false);
    StorageButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CLASS_STORAGE_RESOURCE")), Message(SStorage), 10000);
    TransportButton =
        AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CLASS_TRANSPORT_RESOURCE")), Message(STransport), 10000);
    EndToolbarButtonGroup();
  } catch (const Exception& e) {
    LocMessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
}

// Derives the buttons' state from the form's fields, so it can be called after any change without
// knowing what changed.
void TOVCapacityUtilizationForm::UpdateToolbar() {
  // GroupButton stands for the toolbar as a whole: while it is unassigned there is nothing to
  // update. Past this point the applet tools are used without a null test and must exist.
  if (GroupButton < 0) return;
  const bool globalSelected = GlobalChart && GlobalChart->CountSelectedSeries() > 0;
  const bool detailedSelected = DetailedRscChart && DetailedRscChart->CountSelectedSeries() > 0;
  // The flags after the cookie read as visible, enabled and down, matching what
  // ChartPopupMenuPopup sets on the menu entries.
  SetToolbarButton(SelectorButton, !Linked, true, !LeftAppletTool->isHidden());
  SetToolbarButton(LegendButton, true, true, !LegendAppletTool->isHidden());
  SetToolbarButton(IndicatorButton, true, true, !RightAppletTool->isHidden());
  SetToolbarButton(SeriesDataButton, true, true, !BottomAppletTool->isHidden());
  SetToolbarButton(RequestButton, !Linked, true, View == 0);
  SetToolbarButton(GlobalButton, true, true, View == 1);
  // From view 1 this needs a selected series, since the next view details one resource. In view 3
  // it stays enabled without a selection, so that the user can step back. The chart menu repeats
  // both conditions and has to be changed along with them.
  SetToolbarButton(DetailedRscButton, true, (View == 1 && globalSelected) || View == 2 || View == 3, View == 2);
  SetToolbarButton(DetailedCapButton, true, (View == 2 && detailedSelected) || View == 3, View == 3);
  // Keeps the index inside GroupBitmaps: a mode of 5 would show the year bitmap, and a negative
  // one the day bitmap.
  const int mode = std::clamp<int>(GroupMode, 0, 3);
  SetToolbarButton(GroupButton, true, true, false);
  SetToolbarButtonBitmap(GroupButton, QString::fromLatin1(GroupBitmaps[mode]));
  SetToolbarButton(GroupMenuButton, true, true, false);
  for (int i = 0; i < 4; ++i) SetToolbarButtonDownState(GroupMenuItems[i], Ole(i == mode));
  SetToolbarButton(OptionsButton, true, true, false);
  SetToolbarButton(StorageButton, !Linked, true, ResourceType == 0);
  SetToolbarButton(TransportButton, !Linked, true, ResourceType == 1);
}

void TOVCapacityUtilizationForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // A negative cookie would match any button whose cookie is still -1, and so trigger the wrong
  // action.
  if (cookie < 0) return;
  // Shows or hides panels to match the button, then resizes the contained forms because the space
  // around them has changed.
  auto show = [this, down](std::initializer_list<TOVAppletTool*> tools) {
    for (TOVAppletTool* tool : tools) tool->SetVisible(down);
    ResizeAllContainedForms();
  };
  // Only the four panel buttons use the down state; the others act on the click itself. The legend
  // button switches the legends of all three charts together. GroupButton steps from day to week,
  // month and year and then back to day, and a cookie that matches none of the named buttons is
  // looked up among the group menu entries.
  if (cookie == SelectorButton)
    show({LeftAppletTool});
  else if (cookie == LegendButton)
    show({LegendAppletTool, DetailedRscLegendAppletTool, DetailedCapLegendAppletTool});
  else if (cookie == IndicatorButton)
    show({RightAppletTool});
  else if (cookie == SeriesDataButton)
    show({BottomAppletTool});
  else if (cookie == RequestButton)
    SetView(0);
  else if (cookie == GlobalButton)
    SetView(1);
  else if (cookie == DetailedRscButton)
    SetView(2);
  else if (cookie == DetailedCapButton)
    SetView(3);
  else if (cookie == GroupButton)
    SetGroupMode(GroupMode >= ovgrOneYear ? ovgrOneDay : TOVGroupMode(GroupMode + 1));
  else if (cookie == OptionsButton)
    ShowOptions();
  else if (cookie == StorageButton)
    SetResourceType(0);
  else if (cookie == TransportButton)
    SetResourceType(1);
  else
    for (int mode = 0; mode < 4; ++mode)
      if (cookie == GroupMenuItems[mode]) SetGroupMode(TOVGroupMode(mode));
  // Runs after every branch, so that the buttons show the form's state and not just the click, for
  // instance when the button of the current view is pressed again.
  UpdateToolbar();
}

// ---- the charts

void TOVCapacityUtilizationForm::BuildCharts() {
  for (TOVChart* chart : {GlobalChart, DetailedRscChart, DetailedCapChart}) {
    chart->Title().Visible = true;
    // The chart's own legend stays off because separate legend components, attached at the end,
    // show the series.
    chart->Legend().Visible = false;
    chart->AllowPanning = pmNone;
    chart->BottomAxis()->Title().Caption = QStringLiteral("Day");
    chart->OnChartLookChange = [this](TOVChart* changed) { ChartChartLookChange(changed); };
    chart->OnAfterSelectionChange = [this](TOVChart* changed) { ChartAfterSelectionChange(changed); };
    chart->OnRemoveAllSeries = [this](TOVChart*) { ChartRemoveAllSeries(); };
  }
  GlobalChart->Title().Text = QStringList{QStringLiteral("Storage Utilization")};
  GlobalChart->LeftAxis()->Title().Caption = QStringLiteral("Utilization (%)");
  GlobalChart->LeftAxis()->SetAxisValuesFormat(QStringLiteral("#,##0"));
  GlobalChart->SelectionMode = ovslSameSeries;
  DetailedRscChart->Title().Text = QStringList{QStringLiteral("Detailed Storage Utilization")};
  DetailedRscChart->LeftAxis()->Title().Caption = QStringLiteral("Utilization (%)");
  // Allows one optional decimal where the global chart shows whole numbers: 87.34 reads 87.3 here
  // and 87 there.
  DetailedRscChart->LeftAxis()->SetAxisValuesFormat(QStringLiteral("#,##0.#"));
  DetailedRscChart->SelectionMode = ovslSameSeries;
  // This title is final, while those of the other two charts are replaced by UpdateChartTitles at
  // the end.
  DetailedCapChart->Title().Text = QStringList{QStringLiteral("Detailed Capacity UOM Utilization")};
  DetailedCapChart->LeftAxis()->Title().Caption = QStringLiteral("Capacity");
  // The lines are collected first and then appended, so the hint is left as it was when the
  // handler finds nothing to say.
  DetailedCapChart->OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series,
                                       int index, TStringList& hint) {
    QStringList lines;
    DetailedCapChartGetHint(part, series, index, lines);
    for (const QString& text : lines) hint.Add(text);
  };

  // Builds what the three chart views have in common; the series definitions and metrics are added
  // by the code that follows each call.
  auto view = [this](const char* name, TOVChart* chart, TDataSource* series, TDataSource* data) {
    auto* made = MakeComponent<TOVChartView>(*this, QString::fromLatin1(name));
    made->SetChart(chart);
    made->SetSeriesDatasource(series);
    made->SetSeriesDataDatasource(data);
    // Both datasets use the same field name, so a row belongs to the series that has its id.
    made->DataIdField = made->SeriesIdField = QStringLiteral("id");
    // Sorting by id and then by date keeps the rows of one series together and in date order.
    made->DrawSortField = QStringLiteral("id.a;startDate.a");
    // Matches the initial value of the form's GroupMode; the two have to agree from the start.
    made->SetGroupMode(ovgrOneDay);
    made->SetShowStartOfGroup(true);
    made->SetUseHorizon(true);
    made->SetAutomaticHorizon(false);
    made->OnAfterUpdate = [this](TOVChartView*) { GlobalChartViewAfterUpdate(); };
    // BeginWork runs at every start because every end calls EndWork, but the progress bar is
    // captured only if none is held.
    made->OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
      BeginWork();
      if (ProgressCookie == 0) CaptureProgressBar(ProgressCookie, false);
    };
    made->OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
      if (ProgressCookie != 0) SetProgress(ProgressCookie, percent, caption);
    };
    // The cookie goes back to 0 after the release, so that the next calculation captures a bar
    // again and late progress calls are ignored.
    made->OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
      if (ProgressCookie != 0) {
        ReleaseProgressBar(ProgressCookie);
        ProgressCookie = 0;
      }
      EndWork();
    };
    return made;
  };
  // Defines a line per id, titled by its code and coloured from its id, with the dates along the x
  // axis. Only the y field and the function that combines rows differ between the callers.
  auto line = [](TOVChartView* chartView, const char* name, const char* y, TOVSeriesFunctionType function) {
    TOVSeriesDefinition* made = chartView->SeriesDefinitions()->Add();
    made->SetName(QString::fromLatin1(name));
    made->SetSeriesClass(ovscLine);
    made->SeriesMode = ovsmMultiple;
    made->FunctionType = function;
    made->XField = QStringLiteral("startDate");
    made->YField = QString::fromLatin1(y);
    made->TitleField = QStringLiteral("code");
    made->GetTitleMethod = ovnmTitleField;
    made->GetColorMethod = ovcmGenerateWithIdField;
    return made;
  };
  GlobalChartView = view("GlobalChartView", GlobalChart, ResourceDataSource, ResourceDataDataSource);
  line(GlobalChartView, "MaxCapacityUtilization", "pctUtilization", ovsctSum);
  GlobalChartView->EnableMetrics = false;

  DetailedRcsChartView = view("DetailedRcsChartView", DetailedRscChart, CapacityUOMDataSource, CapacityUOMDataDataSource);
  // Averages the percentages that fall into one group: days at 40 and 60 in the same week plot as
  // 50, not as 100.
  line(DetailedRcsChartView, "Utilization", "pctUtilization", ovsctAverage);
  // The indicators panel reads its metrics from this view only, so the other two views have them
  // switched off.
  DetailedRcsChartView->EnableMetrics = true;
  DetailedRcsChartView->UpdateOnSelection = true;
  DetailedRcsChartView->CalcMetricsWithSelection = true;
  // UpdateMetricsPanel finds these metrics by name, and a name it can't find reads as 0 without an
  // error, so a renamed entry has to be renamed there too. The condition number picks the row test
  // in OnCanCalc below.
  const struct {
    const char* name;
    TOVMetricFunction function;
    const char* field;
    int condition;  // -1: all rows
  } metrics[] = {
      {"OverMinCost", ovmfCount, "id", 0},
      {"MaxMinCostDelta", ovmfMax, "minCostDelta", 1},
      {"OverTotalCapacity", ovmfCount, "id", 2},
      {"MaxTotalCapacityDelta", ovmfMax, "totalCapacityDelta", 3},
      {"Count", ovmfCount, "id", -1},
  };
  for (const auto& spec : metrics) {
    TOVMetric* metric = DetailedRcsChartView->Metrics()->Add();
    metric->Name = QString::fromLatin1(spec.name);
    metric->MetricFunction = spec.function;
    metric->DataField = QString::fromLatin1(spec.field);
    metric->MetricScope = ovmsMultiple;
    metric->AllowInfinite = false;
    // Copied so that the handler captures a plain number; the loop's entry is gone by the time the
    // event fires.
    const int condition = spec.condition;
    // Without a handler no row is filtered out, which makes Count the total that the proportions
    // are divided by.
    if (condition < 0) continue;
    // Tests the dataset's current row, so it relies on the view standing on the row being
    // calculated.
    metric->OnCanCalc = [this, condition](TOVChartView*, TOVMetric*, bool& canCalc) {
      TDataSet& row = *DataModule->CapacityUOMDataDataset;
      auto value = [&row](const char* name) { return row.FieldByName(QString::fromLatin1(name))->AsFloat(); };
      // Cases 0 and 2 count rows over a finite limit: a minCostDelta of 5 with infiniteMinCost 0
      // counts, while a delta of 0 or a set infinite flag does not. Cases 1 and 3 drop only the
      // infinite rows, so their maximum can be zero or negative, which the panel shows as not
      // applicable.
      switch (condition) {
        case 0: canCalc = value("minCostDelta") > 0 && value("infiniteMinCost") == 0; break;
        case 1: canCalc = value("infiniteMinCost") == 0; break;
        case 2: canCalc = value("totalCapacityDelta") > 0 && value("infiniteCapacity") == 0; break;
        default: canCalc = value("infiniteCapacity") == 0; break;
      }
    };
  }
  DetailedRcsChartView->OnMetricUpdated = [this](TOVChartView*) { UpdateMetricsPanel(); };

  DetailedCapChartView = view("DetailedCapChartView", DetailedCapChart, CategoryDataSource, CategoryDataDataSource);
  DetailedCapChartView->EnableMetrics = false;
  // Bars for the capacity used are summed over the rows into one function series, unlike the
  // category lines, which get a series per id. They are added first, so this is definition 0, the
  // index in the name of the colour handler.
  TOVSeriesDefinition* bars = DetailedCapChartView->SeriesDefinitions()->Add();
  bars->SetName(QStringLiteral("CapacityUOM"));
  bars->SetSeriesClass(ovscBar);
  bars->SeriesMode = ovsmFunction;
  bars->FunctionType = ovsctSum;
  bars->XField = QStringLiteral("startDate");
  bars->YField = QStringLiteral("chartCapacityUsed");
  bars->TitleField = QStringLiteral("capacityUOMPcode");
  bars->GetTitleMethod = ovnmTitleField;
  bars->GetColorMethod = ovcmSeriesColorEvent;
  // The bars are a total over the categories and not an entry that could be selected.
  bars->CanSelect = false;
  bars->OnGetColor = [this](TOVSeriesDefinition*, TChartSeries*, TColor& color) {
    DetailedCapChartViewSeriesDefinitions0GetColor(color);
  };
  TOVSeriesDefinition* categories = line(DetailedCapChartView, "Category", "chartCalcCapacityAvailable", ovsctSum);
  // A category's capacity may be unlimited: -1 is the value that marks such a point, and the hint
  // then shows a text in place of the number.
  categories->AllowInfinite = true;
  categories->Infinite = -1;

  GlobalChartLegend->SetChart(GlobalChart);
  DetailedRscChartLegend->SetChart(DetailedRscChart);
  DetailedCapChartLegend->SetChart(DetailedCapChart);
  // Comes last because it needs the charts, and replaces the provisional titles with localized
  // ones that name the resource type.
  UpdateChartTitles();
}

// Keeps the three charts alike by copying the changed look to the other two; the chart that raised
// the event already has it.
void TOVCapacityUtilizationForm::ChartChartLookChange(TOVChart* chart) {
  for (TOVChart* other : {GlobalChart, DetailedRscChart, DetailedCapChart})
    if (other != chart) other->SetChartLook(*chart);
}

// Any type other than 1 reads as storage.
QString TOVCapacityUtilizationForm::TypeText() { return Message(ResourceType == 1 ? STransport : SStorage); }

void TOVCapacityUtilizationForm::UpdateChartTitles() {
  // GlobalChart stands for all three charts. The category chart is left alone, since its title
  // doesn't name the resource type.
  if (!GlobalChart) return;
  GlobalChart->Title().Text = QStringList{Format(Message(SGlobalTitle), {TypeText()})};
  DetailedRscChart->Title().Text = QStringList{Format(Message(SCapacityChartDetailedTitle), {TypeText()})};
  GlobalChart->update();
  DetailedRscChart->update();
}

// The caption grows with the depth of the view: the type alone for the request list and global
// view, then the resource code, then the UOM code as well.
void TOVCapacityUtilizationForm::UpdateCaption() {
  // The codes come from the data module, so there is no caption to build before it exists.
  if (!DataModule) return;
  QString caption = TypeText();
  if (View == 2)
    caption = Format(Message(SResourceCaption),
                     {TypeText(), DataModule->GetObjectCode(SelectedResourceId, QStringLiteral("BOCapacityResource.Id"))});
  else if (View == 3)
    caption = Format(Message(SUOMCaption),
                     {TypeText(), DataModule->GetObjectCode(SelectedResourceId, QStringLiteral("BOCapacityResource.Id")),
                      DataModule->GetObjectCode(SelectedUOMId, QStringLiteral("BOCapacityUOM.Id"))});
  AddToCompoundAppletCaption(caption);
}

// Derives the bar colour from the UOM id of the dataset's current row.
void TOVCapacityUtilizationForm::DetailedCapChartViewSeriesDefinitions0GetColor(TColor& color) {
  TDataSet& row = *DataModule->CategoryDataDataset;
  // With no row to read, the colour passed in is kept.
  if (!row.Active() || row.IsEmpty()) return;
  color = DetailedCapChart->CreateUniqueColor(row.FieldByName(QStringLiteral("capacityUOMId"))->AsInteger(), true);
}

void TOVCapacityUtilizationForm::DetailedCapChartGetHint(int kind, TChartSeries* series, int pointIndex,
                                                        QStringList& lines) {
  // The index is checked against the series because the values are read by position further down.
  if (kind != cpSeries || !series || pointIndex < 0 || pointIndex >= series->Count()) return;
  lines << (series->Title().isEmpty() ? series->Name() : series->Title());
  // Bars stand for capacity used and lines for capacity available, so the class of the series
  // decides which field gives the label.
  const bool bar = dynamic_cast<TBarSeries*>(series) != nullptr;
  TDataSet& data = *DataModule->CategoryDataDataset;
  TField* field = data.FindField(bar ? QStringLiteral("capacityUsed") : QStringLiteral("capacityAvailable"));
  // Uses the field's display label, the same source as the grid's column titles, so hint and grid
  // use the same words. A missing field leaves the label empty.
  const QString caption = field ? field->DisplayLabel() : QString();
  ComPtr<IOVChartSeries> intf;
  // An infinite point has no meaningful number, so a message replaces it. A series that doesn't
  // offer the interface goes straight to the number, formatted like the left axis.
  const QString value =
      IsOrvaneSeries(series, intf) && intf->GetIsInfinite(pointIndex)
          ? Message(SCapacityChartInfinite)
          : FormatFloat(DetailedCapChart->LeftAxis()->AxisValuesFormat(), series->YValues().Value(pointIndex));
  lines << caption + QStringLiteral(": ") + value;
  // The x value is a date, written in the format of the current grouping.
  lines << DetailedCapChart->BottomAxis()->Title().Caption + QStringLiteral(": ") +
               FormatDateTime(GetGroupDateFormat(GroupMode), series->XValues().Value(pointIndex));
}

// ---- the indicators

void TOVCapacityUtilizationForm::BuildMetricsPanel() {
  MetricScrollBox = MakeControl<TScrollBox>(this, RightAppletTool, QStringLiteral("MetricScrollBox"));
  MetricScrollBox->SetAlign(alClient);
  // The label and the panel overlap in the scroll box; UpdateMetricsPanel shows exactly one of
  // them.
  NoMetricLabel = MakeControl<TLabel>(this, MetricScrollBox, QStringLiteral("NoMetricLabel"), 6, 6, 180, 32);
  NoMetricLabel->SetCaption(QStringLiteral("No metric is available in this view."));
  NoMetricLabel->SetWordWrap(true);
  MetricPanel = MakeControl<TPanel>(this, MetricScrollBox, QStringLiteral("MetricPanel"), 0, 0, 190, 340);
  MetricPanel->SetBevelOuter(bvNone);
  // Hidden until a detailed view is shown.
  MetricPanel->SetVisible(false);
  // Each entry takes 44 pixels, with the edit 17 below its label. The seventh starts at 4 + 6 * 44
  // = 268 and ends at 268 + 17 + 21 = 306, inside the panel's height of 340; an eighth would end
  // at 350 and need a taller panel.
  int top = 4;
  auto edit = [this, &top](const char* name, const char* caption) {
    MakeControl<TLabel>(this, MetricPanel, QString::fromLatin1(name) + QStringLiteral("Label"), 6, top, 180, 16)
        ->SetCaption(QString::fromLatin1(caption));
    auto* made = MakeControl<TEdit>(this, MetricPanel, QString::fromLatin1(name), 6, top + 17, 120, 21);
    made->SetReadOnly(true);
    top += 44;
    return made;
  };
  PeriodsEdit = edit("PeriodsEdit", "Number of Periods");
  OverMinCostEdit = edit("OverMinCostEdit", "Over Minimum Cost");
  OverMinCostPctEdit = edit("OverMinCostPctEdit", "Over Minimum Cost Proportion");
  MaxMinCostDeltaEdit = edit("MaxMinCostDeltaEdit", "Maximum Delta With Minimum Cost");
  OverCapacityEdit = edit("OverCapacityEdit", "Over Capacity");
  OverCapacityPctEdit = edit("OverCapacityPctEdit", "Over Capacity Proportion");
  MaxOverloadEdit = edit("MaxOverloadEdit", "Maximum Overload");
}

void TOVCapacityUtilizationForm::UpdateMetricsPanel() {
  // The chart view's metric event is also wired to this method, so it has to cope with a panel
  // that isn't built yet.
  if (!MetricPanel) return;
  // View 3 has no metrics of its own and keeps showing those of the detailed resource view.
  const bool shown = View == 2 || View == 3;
  MetricPanel->SetVisible(shown);
  NoMetricLabel->SetVisible(!shown);
  if (!shown) return;
  // A name that isn't among the view's metrics gives 0.
  auto metric = [this](const char* name) {
    TOVMetric* found = DetailedRcsChartView->GetMetricByName(QString::fromLatin1(name));
    return found ? found->GetValue() : 0.0;
  };
  // Metrics are floating point values, so the counts are cut to whole numbers before they are
  // shown or divided.
  const int64_t count = int64_t(std::trunc(metric("Count")));
  const int64_t overMinCost = int64_t(std::trunc(metric("OverMinCost")));
  const int64_t overCapacity = int64_t(std::trunc(metric("OverTotalCapacity")));
  // No rows: the proportions are 0.
  auto proportion = [count](int64_t part) {
    // 3 periods out of 30 give 3 * 100 / 30 = 10 percent; the test keeps an empty view from
    // dividing by zero.
    return ::PercentageToString(count > 0 ? double(part) * 100 / double(count) : 0, 1, false);
  };
  // A delta of zero or less means that no row exceeded the limit, so there is no overload to
  // report.
  auto delta = [this](double value) {
    return value > 0 ? ::FloatToString(value, 1, true) : Message(SCapacityChartNotApplicable);
  };
  PeriodsEdit->SetText(QString::number(count));
  OverMinCostEdit->SetText(QString::number(overMinCost));
  OverMinCostPctEdit->SetText(proportion(overMinCost));
  MaxMinCostDeltaEdit->SetText(delta(metric("MaxMinCostDelta")));
  OverCapacityEdit->SetText(QString::number(overCapacity));
  OverCapacityPctEdit->SetText(proportion(overCapacity));
  MaxOverloadEdit->SetText(delta(metric("MaxTotalCapacityDelta")));
}

// ---- the grids

void TOVCapacityUtilizationForm::BuildGrids() {
  auto* bar = MakeControl<TPanel>(this, BottomAppletTool, QStringLiteral("GridBarPanel"));
  bar->SetAlign(alTop);
  bar->SetHeight(26);
  bar->SetBevelOuter(bvNone);
  ColumnChooserButton = MakeControl<TButton>(this, bar, QStringLiteral("ColumnChooserButton"), 2, 1, 24, 24);
  ColumnChooserButton->SetHint(QStringLiteral("Column Selector"));
  ColumnChooserButton->SetCaption(QStringLiteral("..."));
  ColumnChooserButton->OnClick = [this](TObject*) { ColumnChooserButtonClick(); };
  DBNavigator = MakeControl<TOVDBNavigator>(this, bar, QStringLiteral("DBNavigator"), 30, 1, 200, 24);
  DBNavigator->SetDataSource(CapacityUOMDataDataSource);
  DBNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast, nbRefresh});
  // The grid is created further down, but it is read through the form only when the event fires.
  DBNavigator->OnNewRuleRecord = [this](TObject*) { GlobalDataGrid->FindInGraph(); };
  // Each rule is split in two conditions, the delta above 0 and the infinite flag equal to 0. They
  // match the row tests of the OverMinCost and OverTotalCapacity metrics, so the navigator stops
  // on the rows that the indicators count; change both together.
  const struct {
    const char* name;
    const char* caption;
    const char* delta;
    const char* infinite;
  } rules[] = {{"OverMinimumCostRule", "Over Minimum Cost", "minCostDelta", "infiniteMinCost"},
               {"OverTotalCapacityRule", "Over Total Capacity", "totalCapacityDelta", "infiniteCapacity"}};
  DBNavigator->SetShowRules(true);
  for (const auto& spec : rules) {
    // The two parts get the names OverMinimumCostRule1 and OverMinimumCostRule2, share one caption
    // and are joined with AND.
    for (int part = 0; part < 2; ++part) {
      TOVDBNavigatorRule* rule = DBNavigator->Rules().Add();
      rule->SetName(QString::fromLatin1(spec.name) + QString::number(part + 1));
      rule->SetCaption(QString::fromLatin1(spec.caption));
      rule->SetField(QString::fromLatin1(part == 0 ? spec.delta : spec.infinite));
      rule->SetCondition(part == 0 ? ovccGT : ovccEQ);
      rule->SetValue(OleVariant(0));
      rule->SetRulesTest(ovctAND);
      rule->SetEnabled(true);
    }
  }
  // Called once, after all the conditions have been added.
  DBNavigator->UpdateRuleGroup(false);

  // Makes a read-only grid that selects whole rows.
  auto grid = [this](const char* name, TDataSource* source) {
    auto* made = MakeControl<TOVChartDBGrid>(this, BottomAppletTool, QString::fromLatin1(name));
    made->SetAlign(alClient);
    made->SetDataSource(source);
    TDBGridOptions options = made->Options();
    options.Include(dgRowSelect);
    options.Exclude(dgEditing);
    made->SetOptions(options);
    made->SetReadOnly(true);
    // Clearing the columns and marking them as customized keeps the grid from creating one for
    // every dataset field; the columns are added explicitly below.
    made->Columns().Clear();
    made->Columns().SetState(csCustomized);
    return made;
  };
  GlobalDataGrid = grid("GlobalDataGrid", ResourceDataDataSource);
  DetailedCapDataGrid = grid("DetailedCapDataGrid", CategoryDataDataSource);
  // Both grids fill the same area, so only one may be visible at a time.
  DetailedCapDataGrid->SetVisible(false);
  // Adds the columns in the order given, which is the order the grid shows them in.
  auto columns = [this](TOVChartDBGrid* target, TDataSet* data,
                        std::initializer_list<std::tuple<const char*, int, bool>> specs) {
    for (const auto& [name, width, visible] : specs) {
      TColumn* column = target->Columns().Add();
      column->SetFieldName(QString::fromLatin1(name));
      column->SetWidth(width);
      column->SetVisible(visible);
      // A column whose field isn't in the dataset is still added, but keeps its default title.
      if (TField* field = data->FindField(column->FieldName())) {
        column->Title().SetCaption(field->DisplayLabel());
        // The title of a number column is aligned right, to stand over its figures.
        if (field->DataType() == ftFloat) column->Title().SetAlignment(taRightJustify);
      }
    }
  };
  // The two capacity columns are added hidden rather than left out, so that they exist as columns
  // for the column chooser.
  columns(GlobalDataGrid, DataModule->ResourceDataDataset,
          {{"startDate", 100, true}, {"totalCapacityAvailable", 70, false}, {"capacityUsed", 70, false},
           {"pctUtilization", 100, true}, {"resourceCode", 100, true}, {"capacityUOMCode", 100, true},
           {"siteCode", 100, true}, {"toWarehouseCode", 100, true}, {"fromWarehouseCode", 100, true},
           {"resourceGroupCode", 100, true}});
  columns(DetailedCapDataGrid, DataModule->CategoryDataDataset,
          {{"startDate", 100, true}, {"capacityAvailable", 64, true}, {"capacityUsed", 64, true},
           {"pctUtilization", 100, true}, {"fromWarehouseCode", 100, true}, {"code", 100, true},
           {"resourceCode", 100, true}, {"resourceGroupCode", 100, true}, {"siteCode", 100, true},
           {"toWarehouseCode", 100, true}, {"capacityUOMCode", 100, true}});
  for (TOVChartDBGrid* target : {GlobalDataGrid, DetailedCapDataGrid})
    target->OnRecordChange = [this](TObject*) {
      // Row changes also occur while the form is being set up or closed, when there is no context
      // worth publishing.
      if (!Constructing && !m_closing) PublishContext();
    };

  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  const std::pair<TOVColumnChooserCaption, const char*> captions[] = {
      {ovccDialog, "Column Selector"},
      {ovccCheckList, "Select the columns you want to display in the grid:"},
      {ovccApplyButton, "Apply"},
      {ovccCancelButton, "Cancel"},
      {ovccOkButton, "OK"},
      {ovccCheckAllHint, "Select all columns"},
      {ovccUncheckAllHint, "Uncheck all columns"},
      {ovccMoveUpHint, "Move column to the left"},
      {ovccMoveDownHint, "Move column to the right"}};
  for (const auto& [which, text] : captions) ColumnChooserDialog->Captions().Set(which, QString::fromLatin1(text));
  // The global grid is listed twice because it serves two views. The order sets the tab numbers
  // that ColumnChooserButtonClick passes.
  const std::pair<TOVChartDBGrid*, const char*> tabs[] = {{GlobalDataGrid, "Global Utilization"},
                                                           {GlobalDataGrid, "Detailed Resource Utilization"},
                                                           {DetailedCapDataGrid, "Detailed Capacity UOM Utilization"}};
  for (const auto& [target, caption] : tabs) {
    TOVDBGridLink* link = ColumnChooserDialog->DBGridLinks().Add();
    link->SetDBGrid(target);
    link->SetTabCaption(QString::fromLatin1(caption));
  }
}

void TOVCapacityUtilizationForm::ColumnChooserButtonClick() {
  // Opens the tab of the current view: 1 for view 2, 2 for view 3, and 0 for the global view and
  // the request list.
  ColumnChooserDialog->Execute(View == 2 ? 1 : View == 3 ? 2 : 0);
}

// ---- the menus

void TOVCapacityUtilizationForm::BuildMenus() {
  auto popup = [this](const char* name) {
    auto* menu = new TPopupMenu(this);
    menu->SetName(QString::fromLatin1(name));
    return menu;
  };
  ChartPopupMenu = popup("ChartPopupMenu");
  TMenuItem* root = ChartPopupMenu->Items();
  ViewMenu = CapacityChartMenuItem(this, root, QStringLiteral("View"));
  const char* const views[] = {"Request Info", "Global Utilization", "Detailed Resource Utilization",
                               "Detailed Category Utilization"};
  // The position of an entry is its view number, and the handler captures it by value.
  for (int v = 0; v < 4; ++v) {
    ViewItems[v] = CapacityChartMenuItem(this, ViewMenu, QString::fromLatin1(views[v]), [this, v] { SetView(v); });
    ViewItems[v]->SetRadioItem(true);
  }
  GroupByMenu = CapacityChartMenuItem(this, root, QStringLiteral("Group By"));
  for (int mode = 0; mode < 4; ++mode) {
    GroupItems[mode] = CapacityChartMenuItem(this, GroupByMenu, QString::fromLatin1(GroupNames[mode]),
                                             [this, mode] { SetGroupMode(TOVGroupMode(mode)); });
    GroupItems[mode]->SetTag(mode);
    GroupItems[mode]->SetRadioItem(true);
  }
  TypeMenu = CapacityChartMenuItem(this, root, QStringLiteral("Capacity Resource Type"));
  for (int type = 0; type < 2; ++type) {
    TypeItems[type] = CapacityChartMenuItem(this, TypeMenu, Message(type == 0 ? SStorage : STransport),
                                            [this, type] { SetResourceType(type); });
    TypeItems[type]->SetTag(type);
    TypeItems[type]->SetRadioItem(true);
    // The menu uses the request list's images, which are numbered by object kind, so storage takes
    // image 4 and transport image 5.
    TypeItems[type]->SetImageIndex(type == 0 ? ckStorage : ckTransport);
  }
  ChartPopupMenu->SetImages(ListImageList);
  ChartPopupMenu->OnPopup = [this](TObject*) { ChartPopupMenuPopup(); };
  // The default entries of one chart therefore have to be removed before the menu opens on
  // another.
  for (TOVChart* chart : {GlobalChart, DetailedRscChart, DetailedCapChart}) chart->SetPopupMenu(ChartPopupMenu);

  GridPopupMenu = popup("GridPopupMenu");
  ColumnSelectorMenuItem = CapacityChartMenuItem(this, GridPopupMenu->Items(), QStringLiteral("Column Selector..."),
                                                 [this] { ColumnChooserButtonClick(); });
  ColumnSelectorMenuItem->SetHint(QStringLiteral("Show Column Selector for Graph Data Grid"));
  GridPopupMenu->OnPopup = [this](TObject*) { GridPopupMenuPopup(); };
  for (TOVChartDBGrid* grid : {GlobalDataGrid, DetailedCapDataGrid}) grid->SetPopupMenu(GridPopupMenu);

  ListViewPopupMenu = popup("ListViewPopupMenu");
  TMenuItem* listView = CapacityChartMenuItem(this, ListViewPopupMenu->Items(), QStringLiteral("View"));
  // Has no action and stays checked, because this menu belongs to the request list, which is the
  // view it names.
  ListRequestInfoItem = CapacityChartMenuItem(this, listView, QStringLiteral("Request Info"));
  ListRequestInfoItem->SetChecked(true);
  ListGlobalItem = CapacityChartMenuItem(this, listView, QStringLiteral("Global Utilization"), [this] { SetView(1); });
  ListRemoveItem = CapacityChartMenuItem(this, ListViewPopupMenu->Items(), QStringLiteral("Remove"),
                                         [this] { ListRemoveMenuClick(); });
  ListRemoveAllItem = CapacityChartMenuItem(this, ListViewPopupMenu->Items(), QStringLiteral("Remove All"),
                                            [this] { ListClearAllClick(); });
  ListViewPopupMenu->OnPopup = [this](TObject*) { ListViewPopupMenuPopup(); };
  DragDropListView->SetPopupMenu(ListViewPopupMenu);
}

void TOVCapacityUtilizationForm::ChartPopupMenuPopup() {
  // The menu may still hold entries from the chart it last opened on, so all three are asked to
  // remove theirs before the current one adds its own. Without this, entries would pile up or act
  // on the wrong chart.
  for (TOVChart* chart : {GlobalChart, DetailedRscChart, DetailedCapChart}) chart->RemoveDefaultMenu();
  if (TOVChartView* view = ViewChartView(View)) {
    TOVChart* chart = view->Chart();
    // Set before the default entries are filled in. A linked form gets its resources from a
    // master, so the user may not clear them here.
    chart->EnabledMenu().RemoveAll = !Linked;
    chart->FillDefaultMenuItems();
  }
  const bool globalSelected = GlobalChart->CountSelectedSeries() > 0;
  const bool detailedSelected = DetailedRscChart->CountSelectedSeries() > 0;
  // The visible and enabled rules from here on mirror those in UpdateToolbar, so that menu and
  // toolbar offer the same choices.
  ViewItems[0]->SetVisible(!Linked);
  ViewItems[2]->SetEnabled((View == 1 && globalSelected) || View == 2 || View == 3);
  ViewItems[3]->SetEnabled((View == 2 && detailedSelected) || View == 3);
  for (int v = 0; v < 4; ++v) ViewItems[v]->SetChecked(v == View);
  for (int mode = 0; mode < 4; ++mode) GroupItems[mode]->SetChecked(mode == int(GroupMode));
  TypeMenu->SetVisible(!Linked);
  for (int type = 0; type < 2; ++type) TypeItems[type]->SetChecked(type == ResourceType);
  FillAutoNavPopupMenu(ChartPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ChartPopupMenu, nullptr);
}

void TOVCapacityUtilizationForm::GridPopupMenuPopup() {
  // Both grids share this menu, so both remove their entries before the grid of the current view
  // adds its own.
  for (TOVChartDBGrid* grid : {GlobalDataGrid, DetailedCapDataGrid}) grid->RemoveDefaultMenuItems(GridPopupMenu);
  (View == 3 ? DetailedCapDataGrid : GlobalDataGrid)->FillDefaultMenuItems(true);
  FillAutoNavPopupMenu(GridPopupMenu, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(GridPopupMenu, nullptr);
}

void TOVCapacityUtilizationForm::ListViewPopupMenuPopup() {
  // Removing needs a selection, while removing all needs only a list that isn't empty.
  ListRemoveItem->SetEnabled(DragDropListView->CountSelection() > 0);
  ListRemoveAllItem->SetEnabled(DragDropListView->ItemCount() > 0);
}

void TOVCapacityUtilizationForm::ListRemoveMenuClick() {
  // From the last selected entry to the first.
  DragDropListView->DeleteSelection();
  // The charts still show the former request; the Apply button is enabled so that the user can
  // refresh them.
  SetApplyEnabled(true);
}

void TOVCapacityUtilizationForm::ListClearAllClick() {
  // Empties the request list only; as with a single removal, nothing is recomputed until Apply is
  // pressed.
  DragDropListView->ClearDragInfo();
  SetApplyEnabled(true);
}
