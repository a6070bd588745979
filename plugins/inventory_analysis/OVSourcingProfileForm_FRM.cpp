/*
 * Shows how the sourcing processes of one warehouse item share its load over a horizon: a line
 * chart by process or process type, two pies for the current bucket, a legend, and a grid where
 * targets and maximums can be edited. An item arrives from the master form's context or a drop,
 * goes through HandleContext to the data module's request, and comes back first as RequestDone,
 * then as loaded rows that are drawn and published to detail forms. The chart view reads the
 * module's source rows as series and its data rows as points, joined on "key". DataType,
 * Aggregation, GroupMode and the custom bucket shape are changed through setters, which keep
 * chart, grid, toolbar and module in step. The flags Constructing, SelectionSync, GridSync and
 * m_closing stop these parts from setting each other off, so new event handlers should respect
 * them.
 */
#include "plugins/inventory_analysis/OVSourcingProfileForm_FRM.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>
#include <map>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVPieChartSeries_O.h"
#include "charts/OVReportGenerator_CMP.h"
#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVTreeView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVDateGroup_UNT.h"
#include "framework/OVContainerForm_FRM.h"
#include "framework/OVDragObject_CMP.h"
#include "framework/OVOptions_TLB.h"
#include "framework/OVRequiredKeys_UNT.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVDBNavigator_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVMemoryDatasetSorter_CMP.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVInventoryAppletParts.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"
#include "plugins/common/OVAppletParts_UNT.h"

namespace sourcing_profile_form {

using SourcingForm = TOVSourcingProfileForm;
using inventory_applets::KeyCount;

// Creation flag that marks the form as a detail of another form; AfterConstruction reads it into
// IsDetail and then makes no item picker.
const QString kDetailFlag = QStringLiteral("{8AB597C2-B17C-11D2-9BDD-00805F4955AC}");
const QString kPickerView = QStringLiteral("PickerView");
// The context keys handled, and those that name the item, in the order they are tried.
const char* const kSourcingContextKeys[] = {"BOWarehouseItemFamily.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItem.Id",
                                            "StartDate", "EndDate"};
// Also the keys that RequiredKeys announces and that a drag must carry to be accepted.
// HandleContext takes the first one whose id is of the warehouse item class.
const char* const kSourcingItemKeys[] = {"BOWarehouseItemFamily.Id", "BOWarehouseSKUItem.Id", "BOWarehouseItem.Id"};
// Class number that an id must have before it is sent to the data module; HandleContext and
// RequestAgain both test it with IDIsClass.
constexpr int32_t kSourcingWarehouseItemClass = 17;
// Ids of localized texts, turned into strings by Message() or the international service.
constexpr int32_t SSourcingShowItemSelector = 13517, SSourcingShowIndicators = 13518, SSourcingShowLegend = 13519,
                  SSourcingOptions = 13526, SSourcingDisplayChartData = 13563, SSourcingOptionsCaption = 13564,
                  SSourcingProfile = 13586, SDataType = 13589, SSourcingManufacturing = 13590,
                  SSourcingDistribution = 13591, SSourcingOther = 13592, SSourcingPurchasing = 13593,
                  SLoadingData = 13598, SWarehouseItemCaption = 13600;

// The definitions of the chart view, by data type: field and left axis title.
struct TDefinition {
  // Serves as the series definition's name as well as its Y field, so VisibleDefinition can find
  // the definition by it.
  const char* field;
  const char* axisTitle;
};
// The index is the DataType value, which is also stored in the user's settings. The order must
// match kDataTypeNames and the Data Type radio buttons of the options dialog; a reordering would
// change what stored settings mean.
constexpr TDefinition kDefinitions[] = {{"plannedQty", "Planned Quantity"},
                                        {"plannedLoadProportion", "Planned Load Proportion (%)"},
                                        {"targetLoadProportion", "Target Load Proportion (%)"},
                                        {"deltaToTarget", "Delta To Target (%)"}};
// Menu and toolbar captions, indexed by DataType like kDefinitions.
constexpr const char* kDataTypeNames[] = {"Planned Quantity", "Planned Load Proportion", "Target Load Proportion",
                                          "Delta to Target"};
// Indexed by GroupMode, 0 for Day to 3 for Year, and parallel to the bitmaps below. The
// user-defined shape has no place here: it is entry 4 in the menu and toolbar arrays and is drawn
// with GroupMode 0.
constexpr const char* kSourcingGroupNames[] = {"Day", "Week", "Month", "Year"};
constexpr const char* kSourcingGroupBitmaps[] = {"COVBMP_CMN_GROUP_DAY", "COVBMP_CMN_GROUP_WEEK",
                                                 "COVBMP_CMN_GROUP_MONTH", "COVBMP_CMN_GROUP_YEAR"};
// The grid's columns in display order. UpdateEditableColumns opens "targetQty" and "maxQty" for
// typing; the others stay read-only.
constexpr const char* kSourcingGridColumns[] = {"code",
                                                "typeCode",
                                                "startDate",
                                                "plannedQty",
                                                "plannedLoadProportion",
                                                "targetQty",
                                                "maxQty",
                                                "targetLoadProportion",
                                                "deltaToTarget"};
struct TColorDef {
  const char* name;
  int32_t caption;
  TColor color;
};
// The names are the lookup keys used in SeriesColor, so a renamed entry must be renamed there too.
// The colours are the defaults given when the names are registered.
constexpr TColorDef kSourcingColors[] = {{"ManufacturingColor", SSourcingManufacturing, TColor(0x00FF0000)},
                                         {"PurchasingColor", SSourcingPurchasing, TColor(0x00800080)},
                                         {"DistributionColor", SSourcingDistribution, TColor(0x00008000)},
                                         {"OtherColor", SSourcingOther, TColor(0x00808080)}};
const QString kUserDefinedBitmap = QStringLiteral("COVBMP_CMN_GROUP_USER");

// Registered during static initialization, so that the form class has its starting size and
// caption before an instance is made.
const TFormResourceRegistration formResource(SourcingForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<SourcingForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 900, 600);
  form.SetCaption(QStringLiteral("Sourcing Profile"));
});
const TOVDataAppletClassRegistration<SourcingForm> formOperations;
const TFormResourceRegistration optionsResource(TOVSourcingProfileOptionForm::StaticClass(),
                                                [](TComponent& form) { static_cast<TForm&>(form).resize(420, 330); });

// Gives an empty variant when there is no master, so callers must test the result before they
// convert it.
OleVariant SourcingKeyValue(IOVMasterData* master, const QString& key, int32_t index = 0) {
  OleVariant value;
  if (master) master->Get_ValueForKey(key, index, value);
  return value;
}

}  // namespace sourcing_profile_form

using namespace sourcing_profile_form;

// ---- options and their dialog

void TOVSourcingProfileOptions::Assign(const TPersistent* source) {
  // A source of another type is left to the base class. For a matching source the five fields are
  // copied here and the base Assign is not called, so a new option must be added to this list or
  // it is lost on copying.
  const auto* other = dynamic_cast<const TOVSourcingProfileOptions*>(source);
  if (!other) {
    TOVOptionsFormCallback::Assign(source);
    return;
  }
  Accepted = other->Accepted;
  DataType = other->DataType;
  Aggregation = other->Aggregation;
  ConstraintType = other->ConstraintType;
  AutomaticHorizon = other->AutomaticHorizon;
}

// Adds the horizon and colour pages to the dialog. Their values live in HorizonOptions and
// ColorOptions, not in TOVSourcingProfileOptions.
void TOVSourcingProfileOptionForm::HasInnerOptionsForms(QStringList& list) {
  TOVOptionsForm::HasInnerOptionsForms(list);
  list << HorizonOptionsPageVerbGUID << ColorOptionsPageVerbGUID;
}

// Builds the View and Others pages in code. The position of each radio button is the value it
// stands for, so the item lists must keep the order of the stored values.
void TOVSourcingProfileOptionForm::AfterConstruction() {
  TOVOptionsForm::AfterConstruction();
  auto page = [this](const char* name, const char* caption) {
    return applet_parts::MakeTabSheet(this, PageControl, name, caption);
  };
  // Makes one titled box of radio buttons and stores them in the caller's array, which must have
  // room for all items. The height is 24 plus 22 an item: four items give 112, so the Data Type
  // box at 4 ends at 116 and the next one can start at 122.
  auto group = [this](TTabSheet* sheet, const char* name, const char* caption, int top,
                      std::initializer_list<const char*> items, TRadioButton** radios) {
    auto* box = MakeControl<TGroupBox>(this, sheet, QString::fromLatin1(name), 8, top, 300, 24 + 22 * int(items.size()));
    box->SetCaption(QString::fromLatin1(caption));
    int k = 0;
    for (const char* item : items) {
      // The index is appended to the group's name to keep component names distinct, as in
      // "DataTypeRadioGroup0" and "DataTypeRadioGroup1".
      radios[k] = MakeControl<TRadioButton>(this, box, QString::fromLatin1(name) + QString::number(k), 12, 20 + 22 * k, 270, 20);
      radios[k]->SetCaption(QString::fromLatin1(item));
      radios[k]->OnClick = [this](TObject*) { ParamChange(); };
      ++k;
    }
  };
  TTabSheet* view = page("ViewTabSheet", "View");
  group(view, "DataTypeRadioGroup", "Data Type", 4,
        {"Planned Quantity", "Planned Load Proportion", "Target Load Proportion", "Delta To Target"}, DataTypeRadios);
  group(view, "AggregationRadioGroup", "Aggregation", 122, {"None", "Sourcing Process Type"}, AggregationRadios);
  TTabSheet* others = page("OthersTabSheet", "Others");
  group(others, "ConstraintTypeRadioGroup", "Constraint Type", 4, {"Fully Constrained Data", "Fully Unconstrained Data"},
        ConstraintTypeRadios);
  auto* chart = MakeControl<TGroupBox>(this, others, QStringLiteral("ChartGroupBox"), 8, 80, 300, 48);
  chart->SetCaption(QStringLiteral("Chart"));
  AutomaticHorizonCheckBox = MakeControl<TCheckBox>(this, chart, QStringLiteral("AutomaticHorizonCheckBox"), 12, 20, 250, 20);
  AutomaticHorizonCheckBox->SetCaption(QStringLiteral("Automatic Horizon"));
  AutomaticHorizonCheckBox->OnClick = [this](TObject*) { ParamChange(); };
}

namespace {

// Position of the first ticked button. With none ticked it gives 0, which is a valid value for
// each of the options read this way.
int CheckedIndex(TRadioButton* const* radios, int count) {
  for (int k = 0; k < count; ++k)
    if (radios[k]->Checked()) return k;
  return 0;
}

}  // namespace

void TOVSourcingProfileOptionForm::UpdateFormFromCallback() {
  TOVOptionsForm::UpdateFormFromCallback();
  auto* options = dynamic_cast<TOVSourcingProfileOptions*>(Callback);
  if (!options) return;
  // The stored number is capped to the last button, so a value above the range ticks that one
  // rather than reading past the array.
  DataTypeRadios[std::min<int>(options->DataType, 3)]->SetChecked(true);
  AggregationRadios[options->Aggregation ? 1 : 0]->SetChecked(true);
  ConstraintTypeRadios[std::min<int>(options->ConstraintType, 1)]->SetChecked(true);
  AutomaticHorizonCheckBox->SetChecked(options->AutomaticHorizon);
  // Comes last because ticking the controls above can run their click handlers, which mark the
  // page as changed before the user has touched it.
  SetDirty(false);
}

// The reverse of UpdateFormFromCallback. Accepted is not set in this body, and the form applies
// the values only after it finds Accepted true.
void TOVSourcingProfileOptionForm::UpdateCallbackFromForm() {
  TOVOptionsForm::UpdateCallbackFromForm();
  auto* options = dynamic_cast<TOVSourcingProfileOptions*>(Callback);
  if (!options) return;
  options->DataType = uint8_t(CheckedIndex(DataTypeRadios, 4));
  options->Aggregation = CheckedIndex(AggregationRadios, 2) == 1;
  options->ConstraintType = uint8_t(CheckedIndex(ConstraintTypeRadios, 2));
  options->AutomaticHorizon = AutomaticHorizonCheckBox->Checked();
}

void TOVSourcingProfileOptionForm::ParamChange() { SetDirty(true); }

// ---- the window

TOVSourcingProfileForm::TOVSourcingProfileForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  // The two data sources are made first, without a dataset, because the grid and the chart view
  // bind to them below. CreateDataModule attaches the datasets later, so the controls can be built
  // before any data exists.
  SourceDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("SourceDataSource"));
  DataDataSource = MakeComponent<TDataSource>(*this, QStringLiteral("DataDataSource"));
  // The order matters: the pies need MetricsAppletTool, the grid needs SeriesDataAppletTool and
  // MainChart, the chart view needs MainChart, and the menus attach to both the chart and the
  // grid.
  CreateLayout();
  CreatePies();
  CreateGrid();
  CreateChartView();
  CreateMenus();
  // Each entry names a tool, a property and its default. The default widths and heights repeat
  // those given in CreateLayout, so change both together.
  IniOut = applet_parts::MakeIniOut(this, "IniOut",
      {"PickerAppletTool;Width;200;;;0;0", "MetricsAppletTool;Visible;True;;;0;0", "MetricsAppletTool;Width;200;;;0;0",
       "LegendAppletTool;Visible;True;;;0;0", "LegendAppletTool;Height;30;;;0;0",
       "SeriesDataAppletTool;Visible;False;;;0;0", "SeriesDataAppletTool;Height;200;;;0;0"});
}

TOVSourcingProfileForm::~TOVSourcingProfileForm() {
  // Set before anything is taken down, so that late notifications and load events return early.
  m_closing = true;
  // The resize handlers are dropped first, so that size changes during destruction cannot call
  // into a half-destroyed form.
  PickerAppletTool->OnResize = nullptr;
  PickerAppletHostPanel->OnResize = nullptr;
  if (SourcingChartView) SourcingChartView->SetActive(false);
  // Unhooks the controls from the module's datasets. After BeforeClose this has already been done,
  // and setting null again changes nothing.
  for (TDataSource* source : {SourceDataSource, DataDataSource}) source->SetDataSet(nullptr);
  // Releases the interfaces while the form's controls still exist, instead of leaving it to the
  // destruction of the members.
  ItemSelector.Reset();
  ColorOptions.Reset();
  HorizonOptions.Reset();
}

// Builds the dockable tools around the chart, then the chart itself. The chart fills what the
// tools leave free, and its handlers forward to methods of the form.
void TOVSourcingProfileForm::CreateLayout() {
  PickerAppletTool = MakeAppletTool(this, this, QStringLiteral("PickerAppletTool"), alLeft, 200, false);
  PickerAppletHostPanel = applet_parts::MakePickerHostPanel(*this, PickerAppletTool, "PickerAppletHostPanel");

  SeriesDataAppletTool = MakeAppletTool(this, this, QStringLiteral("SeriesDataAppletTool"), alBottom, 200, false);
  MetricsAppletTool = MakeAppletTool(this, this, QStringLiteral("MetricsAppletTool"), alRight, 200);
  LegendAppletTool = MakeAppletTool(this, this, QStringLiteral("LegendAppletTool"), alBottom, 30);
  ChartLegend = MakeControl<TOVChartLegend>(this, LegendAppletTool, QStringLiteral("ChartLegend"));
  ChartLegend->SetAlign(alClient);
  // Entries are ordered by their caption text, which is why ChartLegendGetLegendInfo starts each
  // caption with a number built for sorting.
  ChartLegend->SetSorted(true);
  ChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor&, TOVLegendShapeType&) {
    ChartLegendGetLegendInfo(index, caption);
  };

  MainChart = MakeControl<TOVChart>(this, this, QStringLiteral("MainChart"));
  MainChart->SetAlign(alClient);
  MainChart->SetView3D(false);
  // The chart's own legend is off because the separate ChartLegend in its tool takes its place.
  MainChart->Legend().Visible = false;
  MainChart->Title().Text = QStringList{QStringLiteral("Sourcing Profile")};
  MainChart->DataMarker().Visible = true;
  // Selection works on a whole series and one at a time. The pies, the detail panel and
  // UpdatePieCharts all rely on a single last selected series.
  MainChart->SelectionMode = ovslSameSeries;
  MainChart->SelectionMultiple = false;
  MainChart->EnabledMenu().CopyData = MainChart->EnabledMenu().RemoveAll = true;
  MainChart->SetShowHint(true);
  MainChart->OnAfterSelectionChange = [this](TOVChart*) { MainChartAfterSelectionChange(); };
  MainChart->OnDragOver = [this](TObject*, TObject* source, int, int, TDragState, bool& accept) {
    MainChartDragOver(source, accept);
  };
  MainChart->OnDragDrop = [this](TObject*, TObject* source, int, int) { MainChartDragDrop(source); };
  // Removing all series also clears the request and the stored context; otherwise the next refresh
  // would bring the same lines back.
  MainChart->OnRemoveAllSeries = [this](TOVChart*) { ClearApplet(); };
  MainChart->OnGetHint = [this](TOVChart*, TChartClickedPartStyle part, TChartAxis*, TChartSeries* series, int index,
                                TStringList& lines) {
    if (part == cpSeries) MainChartGetHint(series, index, lines);
  };
  // In the period shape x values are period numbers counted from 1, while the period list is
  // looked up from 0: x = 3 asks for index 2. In the day shape the text is left as the axis made
  // it.
  MainChart->BottomAxis()->OnGetAxisLabel = [this](TChartAxis*, int, double value, QString& text) {
    if (CustomBuckets()) MainChartGetAxisLabel(int(std::lround(value)) - 1, text);
  };
  SelectedBucketLine = MainChart->StaticLines().Add();
  SelectedBucketLine->Name = QStringLiteral("SelectedBucket");
  SelectedBucketLine->SetCaption(QStringLiteral("Selected Bucket"));
  SelectedBucketLine->SetAxis(ovslaBottomAxis);
  SelectedBucketLine->ReadOnly = true;
  // Hidden when created, so an unset position is not drawn on the chart.
  SelectedBucketLine->SetVisible(false);
  ChartLegend->SetChart(MainChart);
}

void TOVSourcingProfileForm::CreatePies() {
  auto* box = MakeControl<TScrollBox>(this, MetricsAppletTool, QStringLiteral("MetricsScrollBox"));
  box->SetAlign(alClient);
  // The height holds the detail panel and both pies: 160 + 200 + 200 = 560 of the 570.
  auto* inside = MakeControl<TPanel>(this, box, QStringLiteral("MetricsPanel"), 0, 0, 180, 570);
  inside->SetBevelOuter(bvNone);
  // Makes one pie with its title and its "nothing to show" label. The series and label come back
  // through the reference parameters, the chart through the return value.
  auto pie = [this, inside](const char* panelName, const char* caption, const char* chartName, const char* seriesName,
                            TOVPieSeries*& series, TLabel*& label) {
    auto* panel = MakeControl<TPanel>(this, inside, QString::fromLatin1(panelName));
    panel->SetAlign(alTop);
    panel->SetHeight(200);
    panel->SetBevelOuter(bvNone);
    auto* title = MakeControl<TLabel>(this, panel, QString::fromLatin1(panelName) + QStringLiteral("Title"));
    title->SetAlign(alTop);
    title->SetCaption(QString::fromLatin1(caption));
    label = MakeControl<TLabel>(this, panel, QString::fromLatin1(panelName) + QStringLiteral("Label"));
    label->SetAlign(alBottom);
    label->SetCaption(QStringLiteral("Select a Sourcing Profile"));
    auto* chart = MakeControl<TOVChart>(this, panel, QString::fromLatin1(chartName));
    chart->SetAlign(alClient);
    for (TChartAxis* axis : chart->Axes()) axis->SetVisible(false);
    chart->SetView3D(false);
    chart->AllowPanning = pmNone;
    chart->Zoom().Allow = false;
    chart->Title().Visible = false;
    chart->Legend().Visible = true;
    // Selects a slice rather than the whole series, since a slice stands for one process or
    // process type and PieSelectionChange needs its index.
    chart->SelectionMode = ovslSamePoints;
    chart->SetShowHint(true);
    series = MakeComponent<TOVPieSeries>(*this, QString::fromLatin1(seriesName));
    series->SetCircled(true);
    series->Marks().Visible = true;
    series->SetValueFormat(QStringLiteral("# ##0.##"));
    series->OtherSlice().Text = QStringLiteral("Other");
    series->SetParentChart(chart);
    chart->OnAfterSelectionChange = [this](TOVChart* sender) { PieSelectionChange(sender); };
    // The pointer is captured by value, so this must stay below the line that creates the series;
    // captured earlier, it would hold whatever the member held before.
    chart->OnGetHint = [series](TOVChart*, TChartClickedPartStyle, TChartAxis*, TChartSeries*, int index, TStringList& lines) {
      lines.Clear();
      // The hint can be asked for without a valid slice, so the index is checked before the label
      // is read.
      if (index >= 0 && index < series->Count()) lines.Add(series->XLabel(index));
    };
    // Starts hidden with the label showing. UpdatePieCharts swaps the two once the slices add up
    // to more than zero.
    chart->SetVisible(false);
    return chart;
  };
  // Created bottom first: the target pie stays above.
  DetailPanel = MakeControl<TPanel>(this, inside, QStringLiteral("DetailPanel"));
  DetailPanel->SetAlign(alTop);
  DetailPanel->SetHeight(160);
  DetailPanel->SetBevelOuter(bvNone);
  // Stays hidden until one real sourcing process is selected; see MainChartAfterSelectionChange.
  DetailPanel->SetVisible(false);
  // Makes a captioned read-only field. A pair takes 16 + 20 pixels and pairs start 38 apart, so
  // the last one, at 116, ends at 152 inside the panel's 160.
  auto edit = [this](const char* name, const char* caption, int top) {
    auto* label = MakeControl<TLabel>(this, DetailPanel, QString::fromLatin1(name) + QStringLiteral("Label"), 6, top, 180, 16);
    label->SetCaption(QString::fromLatin1(caption));
    auto* made = MakeControl<TEdit>(this, DetailPanel, QString::fromLatin1(name), 6, top + 16, 176, 20);
    made->SetReadOnly(true);
    return made;
  };
  CodeEdit = edit("CodeEdit", "Code:", 2);
  DescriptionEdit = edit("DescriptionEdit", "Description:", 40);
  CostEdit = edit("CostEdit", "Cost:", 78);
  SupplyTimeEdit = edit("SupplyTimeEdit", "Supply Time:", 116);
  PlannedPieChart = pie("PlannedLoadPanel", "Planned Load", "PlannedPieChart", "PlannedPieSeries", PlannedPieSeries,
                        PlannedPieLabel);
  TargetPieChart = pie("TargetLoadPanel", "Target Load", "TargetPieChart", "TargetPieSeries", TargetPieSeries, TargetPieLabel);
}

void TOVSourcingProfileForm::CreateGrid() {
  auto* header = MakeControl<TPanel>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataHeaderPanel"));
  header->SetAlign(alTop);
  header->SetHeight(26);
  header->SetBevelOuter(bvNone);
  ColumnChooserButton = MakeControl<TSpeedButton>(this, header, QStringLiteral("ColumnChooserButton"), 2, 2, 23, 22);
  ColumnChooserButton->SetHint(QStringLiteral("Column Selector"));
  DBNavigator = MakeControl<TOVDBNavigator>(this, header, QStringLiteral("DBNavigator"), 30, 2, 200, 22);
  DBNavigator->SetDataSource(DataDataSource);
  // No insert or delete buttons: the rows come from the service result, and editing changes values
  // in them without adding or removing any.
  DBNavigator->SetVisible({nbFirst, nbPrior, nbNext, nbLast, nbPost, nbCancel});
  SeriesDataGrid = MakeControl<TOVChartDBGrid>(this, SeriesDataAppletTool, QStringLiteral("SeriesDataGrid"));
  SeriesDataGrid->SetAlign(alClient);
  SeriesDataGrid->SetDataSource(DataDataSource);
  for (const char* field : kSourcingGridColumns) {
    TColumn* column = SeriesDataGrid->Columns().Add();
    column->SetFieldName(QString::fromLatin1(field));
    column->SetWidth(100);
    // Every column starts read-only; UpdateEditableColumns decides later, from the shape, the
    // aggregation and the transaction, whether two of them open.
    column->SetReadOnly(true);
  }
  // Marks the column list as set by hand, so the grid keeps these columns instead of making one
  // for each field of the dataset.
  SeriesDataGrid->Columns().SetState(csCustomized);
  auto* sorter = new TOVMemoryDatasetSorter(this);
  sorter->SetName(QStringLiteral("MemoryDatasetSorter"));
  SeriesDataGrid->SetSortHandler(sorter);
  sorter->Set_SortDepth(3);
  SeriesDataGrid->OnRecordChange = [this](TObject*) {
    // TargetChanged steps through other records while it corrects the chart. Without this test
    // each step would notify the detail forms and rebuild the pies.
    if (GridSync) return;
    // A new current row can mean another process and another bucket, so detail forms get the new
    // process id and the pies are summed for the new bucket.
    PublishMasterData();
    UpdatePieCharts();
  };
  SeriesDataGrid->OnCanEditAcceptKey = [this](TObject*, QChar key, bool& accept) { SeriesDataGridCanEditAcceptKey(key, accept); };
  SeriesDataGrid->OnUpdateReportHeader = [this](TObject*, TOVReportGenerator* generator, int&) {
    SeriesDataGridUpdateReportHeader(generator);
  };
  // Needs MainChart, so CreateLayout must have run before CreateGrid.
  SeriesDataGrid->SetChart(MainChart);
  ColumnChooserDialog = new TOVColumnChooserDialog(this);
  ColumnChooserDialog->SetName(QStringLiteral("ColumnChooserDialog"));
  inventory_applets::SetUpColumnChooser(*ColumnChooserDialog, SeriesDataGrid, {"Sourcing Profile"});
  ColumnChooserButton->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
}

// Tells the chart view how to turn the rows into lines: source rows give the series, data rows the
// points. The four data types are four definitions over the same rows, and switching between them
// changes visibility, not data.
void TOVSourcingProfileForm::CreateChartView() {
  SourcingChartView = MakeComponent<TOVChartView>(*this, QStringLiteral("SourcingChartView"));
  TOVChartView& view = *SourcingChartView;
  view.SetChart(MainChart);
  view.SetSeriesDatasource(SourceDataSource);
  view.SetSeriesDataDatasource(DataDataSource);
  // The same field name links points to their series on both sides. Because it is "key" and not
  // "id", one setup serves both single processes and process types.
  view.DataIdField = view.SeriesIdField = QStringLiteral("key");
  // Points must reach each line in date order, so rows are sorted by id and then by startDate,
  // both ascending.
  view.DrawSortField = QStringLiteral("id.a;startDate.a");
  view.SetUseHorizon(true);
  view.SetAutomaticHorizon(true);
  view.SetGroupMode(ovgrOneDay);
  view.SetShowStartOfGroup(true);
  view.UpdateOnSelection = true;
  view.EnableMetrics = false;
  for (const TDefinition& spec : kDefinitions) {
    TOVSeriesDefinition* definition = view.SeriesDefinitions()->Add();
    definition->SetName(QString::fromLatin1(spec.field));
    definition->SetSeriesClass(ovscLine);
    definition->SeriesMode = ovsmMultiple;
    definition->FunctionType = ovsctSum;
    // X comes from "chartDate", not from "startDate", so the axis can carry dates in the day shape
    // and period numbers in the user-defined one.
    definition->XField = QStringLiteral("chartDate");
    definition->YField = QString::fromLatin1(spec.field);
    definition->GetTitleMethod = ovnmTitleField;
    definition->TitleField = QStringLiteral("code");
    definition->GetColorMethod = ovcmSeriesColorEvent;
    // Reads the key from the row the source dataset stands on when the event fires. With no rows
    // the key is 0, which SeriesColor maps to the "other" colour.
    definition->OnGetColor = [this](TOVSeriesDefinition*, TChartSeries*, TColor& color) {
      TDataSet* source = SourceDataSource->DataSet();
      color = SeriesColor(source && !source->IsEmpty() ? source->FieldByName(QStringLiteral("key"))->AsInteger() : 0);
    };
    // The loop variable is a reference, so comparing addresses finds the first entry. This matches
    // the case DataType 0.
    definition->SetVisible(&spec == &kDefinitions[0]);
  }
  view.OnAfterUpdate = [this](TOVChartView*) { SourcingChartViewAfterUpdate(); };
  // StartBusy and the progress bar capture are undone in OnEndCalculation. ProgressCookie is
  // shared with the loading of rows in CreateDataModule, so the two phases write to the same bar.
  view.OnStartCalculation = [this](TOVChartView*, TOVViewCalculations) {
    StartBusy();
    CaptureProgressBar(ProgressCookie, false);
  };
  view.OnCalculationProgress = [this](TOVChartView*, const QString& caption, int percent, TOVViewCalculations) {
    SetProgress(ProgressCookie, percent, caption);
  };
  view.OnEndCalculation = [this](TOVChartView*, TOVViewCalculations) {
    ReleaseProgressBar(ProgressCookie);
    EndBusy();
  };
}

void TOVSourcingProfileForm::CreateMenus() {
  ChartPopup = new TPopupMenu(this);
  ChartPopup->SetName(QStringLiteral("ChartPopup"));
  // Adds an entry to the given parent, or to the top of ChartPopup when the parent is null. An
  // empty click function leaves the entry without a handler, as for submenu heads and the
  // separator.
  auto item = [this](TMenuItem* parent, const QString& name, const QString& caption, std::function<void()> click) {
    auto* made = new TMenuItem(this);
    made->SetName(name);
    made->SetCaption(caption);
    if (click) made->OnClick = [click](TObject*) { click(); };
    (parent ? parent : ChartPopup->Items())->Add(made);
    return made;
  };
  TMenuItem* aggregation = item(nullptr, QStringLiteral("AggregationMenu"), QStringLiteral("Aggregation"), nullptr);
  AggregationMenus[0] = item(aggregation, QStringLiteral("AggregationNoneMenu"), QStringLiteral("None"), [this] { SetAggregation(false); });
  AggregationMenus[1] = item(aggregation, QStringLiteral("AggregationTypeMenu"), QStringLiteral("Sourcing Process Type"),
                             [this] { SetAggregation(true); });
  TMenuItem* groupBy = item(nullptr, QStringLiteral("GroupByMenu"), QStringLiteral("Group By"), nullptr);
  for (uint8_t mode = 0; mode < 4; ++mode) {
    // The handler captures mode by value, as the loop variable is gone by the time the user
    // clicks.
    GroupMenus[mode] =
        item(groupBy, QString::fromLatin1(kSourcingGroupNames[mode]) + QStringLiteral("Menu"),
             QString::fromLatin1(kSourcingGroupNames[mode]), [this, mode] { SetGroupShape(mode, false); });
    GroupMenus[mode]->SetHint(QStringLiteral("Group By ") + QString::fromLatin1(kSourcingGroupNames[mode]));
  }
  item(groupBy, QStringLiteral("GroupSeparatorMenu"), QStringLiteral("-"), nullptr);
  // Entry 4 stands for the user-defined shape; the mode passed with it is 0, since no grouping is
  // laid over the periods.
  GroupMenus[4] = item(groupBy, QStringLiteral("UserDefinedMenu"), QStringLiteral("User-defined"), [this] { SetGroupShape(0, true); });
  GroupMenus[4]->SetHint(QStringLiteral("Use User-defined Buckets"));
  TMenuItem* dataType = item(nullptr, QStringLiteral("DataTypeMenu"), QStringLiteral("Data Type"), nullptr);
  for (uint8_t type = 0; type < 4; ++type)
    DataTypeMenus[type] = item(dataType, QStringLiteral("DataType%1Menu").arg(type), QString::fromLatin1(kDataTypeNames[type]),
                               [this, type] { SetDataType(type); });
  for (TMenuItem* radio : AggregationMenus) radio->SetRadioItem(true);
  // Check marks are set when the menu opens, so the setters need not keep the menu up to date.
  ChartPopup->OnPopup = [this](TObject*) { ChartPopupPopup(); };
  MainChart->SetPopupMenu(ChartPopup);

  GridPopup = new TPopupMenu(this);
  GridPopup->SetName(QStringLiteral("GridPopup"));
  auto* columns = new TMenuItem(this);
  columns->SetName(QStringLiteral("ColumnSelectorMenu"));
  columns->SetCaption(QStringLiteral("Column Selector..."));
  columns->OnClick = [this](TObject*) { ColumnChooserDialog->Execute(0); };
  GridPopup->Items()->Add(columns);
  // The navigation entries depend on the current state, so they are filled in each time the menu
  // opens.
  GridPopup->OnPopup = [this](TObject*) {
    FillAutoNavPopupMenu(GridPopup, nullptr, false, nullptr, nullptr);
    FillMasterDetailPopupMenu(GridPopup, nullptr);
  };
  SeriesDataGrid->SetPopupMenu(GridPopup);
}

// Creates the module and wires its events before the datasets are attached to the form. For a
// request the events come as OnBeforeRequest, StartService and OnRequestDone; the copying of rows
// has its own start, progress and end.
void TOVSourcingProfileForm::CreateDataModule() {
  DataModule = TDataModule::Create<TOVSourcingProfileDataModule>(this);
  TOVSourcingProfileDataModule& m = *DataModule;
  m.OnBeforeRequest = [this](TOVSourcingProfileDataModule*) {
    // Matched by the EndBusy at the top of RequestDone. A path that ends a request without
    // OnRequestDone would leave the form busy.
    StartBusy();
    // The view is switched off while the rows under it are replaced; RequestDone switches it on
    // again.
    SourcingChartView->SetActive(false);
  };
  m.OnRequestDone = [this](TOVSourcingProfileDataModule*) { RequestDone(); };
  m.StartService = [this](TOVSourcingProfileDataModule*, IOVDBService* service, const TOVDBServiceCallback& done) {
    StartDBService(service, 0, done);
  };
  m.OnLoadStart = [this](TOVSourcingProfileDataModule*) {
    StartBusy();
    CaptureProgressBar(ProgressCookie, false);
  };
  m.OnLoadProgress = [this](TOVSourcingProfileDataModule*, int32_t percent) {
    SetProgress(ProgressCookie, percent, Message(SLoadingData));
  };
  // The rows come in after the request is done: drawn once they are all in.
  m.OnLoadEnd = [this](TOVSourcingProfileDataModule*) {
    // The bar and the busy state are given back before the closing test, so that both are released
    // even when the form is going away.
    ReleaseProgressBar(ProgressCookie);
    EndBusy();
    if (m_closing) return;
    SourcingChartView->RefreshView();
    UpdatePieCharts();
    PublishMasterData();
    SetButtonState();
  };
  m.OnTargetChanged = [this](TOVSourcingProfileDataModule*) { TargetChanged(); };
  m.OnAfterCopy = [](TOVSourcingProfileDataModule*) {};
  // Attached after the handlers are set, so changes in the datasets find a fully wired module.
  SourceDataSource->SetDataSet(m.SourceDataset);
  DataDataSource->SetDataSet(m.DataDataset);
}

void TOVSourcingProfileForm::CreateToolbar() {
  auto toggle = [this](const char* bitmap, int32_t hint, bool down) {
    return applet_parts::AddToolbarToggle(*this, bitmap, Message(hint), down);
  };
  SelectorButton = toggle("COVBMP_CMN_TREE_VIEW", SSourcingShowItemSelector, true);
  // Disabled until CreateItemSelector has actually obtained a picker; a detail form keeps it
  // disabled.
  SetToolbarButtonEnabledState(SelectorButton, false);
  // isHidden tells whether the tool itself was hidden. A visibility test would also be false
  // merely because the form is not on screen yet.
  LegendButton = toggle("COVBMP_CMN_LEGEND", SSourcingShowLegend, !LegendAppletTool->isHidden());
  MetricsButton = toggle("COVBMP_CMN_METRICS", SSourcingShowIndicators, !MetricsAppletTool->isHidden());
  SeriesDataButton = toggle("COVBMP_CMN_SERIES_DATA", SSourcingDisplayChartData, !SeriesDataAppletTool->isHidden());
  // Two buttons share this group: the first steps to the next data type at each click, the second
  // opens the list of all four. Group By below is built the same way.
  DataTypeButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_LINESERIES_GRAPH")), Message(SDataType), 4);
  DataTypeMenuButton = AddToolbarButton(OleVariant(), QStringLiteral("Data Type"), 4);
  StartToolbarButtonGroup(false);
  for (int type = 0; type < 4; ++type)
    DataTypeEntries[type] = AddToolbarButtonMenu(DataTypeMenuButton, QString::fromLatin1(kDataTypeNames[type]),
                                                 QString::fromLatin1(kDataTypeNames[type]), QString(), false);
  EndToolbarButtonGroup();
  const QString groupBy = QStringLiteral("Group By");
  GroupCycleButton = AddToolbarButton(OleVariant(QString::fromLatin1(kSourcingGroupBitmaps[0])), groupBy, 5);
  GroupMenuButton = AddToolbarButton(OleVariant(), groupBy, 5);
  StartToolbarButtonGroup(false);
  for (int mode = 0; mode < 4; ++mode)
    GroupEntries[mode] = AddToolbarButtonMenu(
        GroupMenuButton, QString::fromLatin1(kSourcingGroupNames[mode]),
        QStringLiteral("Group By ") + QString::fromLatin1(kSourcingGroupNames[mode]), QString(), false);
  // Kept at index 4, after the four calendar groups, as in GroupMenus; ToolbarButtonClick and
  // SetButtonState count on that position.
  GroupEntries[4] = AddToolbarButtonMenu(GroupMenuButton, QStringLiteral("User-defined"),
                                         QStringLiteral("Use User-defined Buckets"), QString(), false);
  EndToolbarButtonGroup();
  OptionsButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_CMN_OPTIONS")), Message(SSourcingOptions), 6);
  LoadSpeedButtonGlyph(ColumnChooserButton, QStringLiteral("COVBMP_CMN_COLUMN_SELECTOR"));
}

// Finishes what needs the framework's services. The module must exist before LoadClassContext,
// whose setters call it, and the horizon and colour options must be there before their stored
// values are read.
void TOVSourcingProfileForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  // While this is set, the setters skip their "nothing changed" test. A stored value equal to the
  // member's default would otherwise never be passed on to the module, grid and chart.
  Constructing = true;
  // Resets the flag on every way out, including an exception.
  const auto done = qScopeGuard([this] { Constructing = false; });
  HelpContext = 4040;
  ::SetHelpContext(this, HelpContext);
  CreateDataModule();
  CreateToolbar();

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
  // Runs the horizon service on this form's own controller; the interface is then queried from
  // that same controller. If the service is not available, HorizonOptions can stay null, and its
  // users test for that.
  if (browser && browser->IsVerbAvailable(HorizonServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(HorizonServiceVerbGUID, self.get());
  HorizonOptions = QueryTo<IOVHorizonOptions>(FormControler()->GetUnknown());
  // Zero dates make the first RefreshHorizon see a difference and pass the real horizon to the
  // chart.
  HorizonStart = HorizonEnd = 0;
  RegisterColors();
  Options = std::make_unique<TOVSourcingProfileOptions>();
  ContextCompare = std::make_unique<TOVContextCompare>();
  // The dates count as part of the context, so a master that changes just its horizon still causes
  // a new request.
  for (const char* key : kSourcingContextKeys) ContextCompare->Keys << QString::fromLatin1(key);

  IsDetail = HasCreationFlag(kDetailFlag);
  if (!IsDetail) CreateItemSelector();
  // The stored data type and aggregation stay.
  LoadClassContext();
  PublishMasterData();
  // The group is not stored, so the first result picks the grouping that suits the horizon.
  PickBestGroup = true;
  UpdateEditableColumns();
  SetButtonState();
}

// Can be called again: an existing picker is reused, and the tool and button are brought in line
// with it. MasterConnectionClosing relies on this when a detail form becomes independent.
void TOVSourcingProfileForm::CreateItemSelector() {
  if (!ItemSelector) {
    ComPtr<IUnknown> unknown = applet_parts::ExecuteVerbInForm(*this, ItemPickerVerbGUID);
    ItemSelector = unknown ? unknown.Query<IOVPickerAppletForm>() : nullptr;
    if (ItemSelector) {
      // The view the user last had in the picker, written back by FormCloseQuery.
      SelectedView = ReadPersistentPropertyWithDefault(kPickerView, OleVariant(0)).ToInteger();
      ItemSelector->Set_SelectorFlag(OleTrue);
      ItemSelector->Set_MultiSelect(0);
      ItemSelector->Set_DragEnabled(OleTrue);
      ItemSelector->Set_SelectedView(SelectedView);
    }
  }
  PickerAppletTool->SetVisible(ItemSelector != nullptr);
  // A negative cookie means the button has not been made, so there is no button state to set.
  if (SelectorButton >= 0) {
    SetToolbarButtonEnabledState(SelectorButton, ItemSelector != nullptr);
    SetToolbarButtonDownState(SelectorButton, ItemSelector != nullptr);
  }
  ResizeAllContainedForms();
}

// Asks the browser for the colour service and registers the four process type colours. Without the
// service the form still works, and SeriesColor falls back to grey for named colours.
void TOVSourcingProfileForm::RegisterColors() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(ColorServiceVerbGUID, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (!ColorOptions) return;
  for (const TColorDef& color : kSourcingColors)
    ColorOptions->RegisterColor(QString::fromLatin1(color.name), Message(color.caption), color.color, false, 0);
  // Read after the registration, so that the user's stored colours are applied to names that
  // already exist.
  if (ComPtr<IOVOptions> options = ColorOptions.Query<IOVOptions>()) options->LoadFromRegistry();
}

// Gives an empty string when there is no international service, so captions and hints may be empty
// but no caller has to test for it.
QString TOVSourcingProfileForm::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Detaches the data sources before the module is freed, because the datasets belong to the module
// and the controls would otherwise point at freed objects. The pointer is then cleared, and other
// methods test it.
void TOVSourcingProfileForm::BeforeClose() {
  m_closing = true;
  TOVDataAppletForm::BeforeClose();
  if (SourcingChartView) SourcingChartView->SetActive(false);
  if (DataModule) {
    SourceDataSource->SetDataSet(nullptr);
    DataDataSource->SetDataSet(nullptr);
    DataModule->Free();
    DataModule = nullptr;
  }
}

void TOVSourcingProfileForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVDataAppletForm::FormCloseQuery(sender, canClose);
  // When the form is already closing, the picker's view is not read or written again.
  if (IsClosing) return;
  if (ItemSelector) WritePersistentProperty(kPickerView, OleVariant(ItemSelector->Get_SelectedView()));
}

// ---- what the framework asks

void TOVSourcingProfileForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVDataAppletForm::RequiredClasses(list);
  applet_parts::AddRequiredClasses(list, {"BOBucketPeriod", "BOSourcingProfile", "BOWarehouseItem",
                                          "BOSourcingProcess"});
}

void TOVSourcingProfileForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVDataAppletForm::RequiredServices(list);
  list.Add(QStringLiteral("Sourcing Process Load Metrics"), false);
}

void TOVSourcingProfileForm::RequiredGUIDs(QStringList& list) {
  TOVDataAppletForm::RequiredGUIDs(list);
  list << HorizonOptionsPageVerbGUID << HorizonServiceVerbGUID << ColorOptionsPageVerbGUID << ColorServiceVerbGUID
       << ItemPickerVerbGUID;
}

void TOVSourcingProfileForm::RequiredKeys(TOVRequiredKeysList& list) {
  TOVDataAppletForm::RequiredKeys(list);
  // Each key opens an image of its own, so the three item keys are listed as alternatives and not
  // as one combined set.
  for (const char* key : kSourcingItemKeys) {
    list.StartNewImage();
    list.Add(QString::fromLatin1(key), 0);
  }
}

TWinControl* TOVSourcingProfileForm::GetContainedFormWinControlByGUID(const QString& guid) {
  // Gives the picker its place inside this form. The GUID is compared without regard to case
  // because its text may come in either form.
  if (guid.compare(ItemPickerVerbGUID, Qt::CaseInsensitive) == 0) return PickerAppletHostPanel;
  return TOVDataAppletForm::GetContainedFormWinControlByGUID(guid);
}

// ---- what is kept

void TOVSourcingProfileForm::LoadClassContext() {
  TOVDataAppletForm::LoadClassContext();
  auto read = [this](const char* name, const OleVariant& fallback) {
    return ReadPersistentPropertyWithDefault(QString::fromLatin1(name), fallback);
  };
  // Stored numbers are clamped before use, so a value outside the range, say 7, becomes the
  // nearest valid one, here 1.
  ConstraintType = uint8_t(std::clamp(read("ConstraintType", OleVariant(0)).ToInteger(), 0, 1));
  SetAggregation(read("Aggregation", OleVariant(false)).ToBool());
  SetDataType(uint8_t(std::clamp(read("ViewMode", OleVariant(0)).ToInteger(), 0, 3)));
  // Must be read before SetGroupShape, which uses it to set the chart's automatic horizon.
  AutomaticHorizon = read("AutomaticHorizon", OleVariant(false)).ToBool();
  const bool custom = read("UseCustomBuckets", OleVariant(false)).ToBool();
  // The calendar group is not kept between sessions: the form starts with days or with
  // user-defined buckets, and RequestDone may then pick a better group.
  SetGroupShape(0, custom);
  ColumnChooserDialog->SetRegistryRoot(HKEY_CURRENT_USER);
  ColumnChooserDialog->SetRegistryKey(GetHistoryRegistryKey());
  ColumnChooserDialog->LoadFromRegistry();
  MainChart->SetRegistryPath(GetHistoryRegistryKey());
  MainChart->SetRegistryKey(QStringLiteral("Chart"));
  MainChart->LoadChartLook();
  if (HorizonOptions)
    if (ComPtr<IOVOptions> options = HorizonOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  // Comes after the horizon options are loaded, so the chart and the first request use the stored
  // horizon.
  RefreshHorizon();
}

// Writes the same names that LoadClassContext reads; "ViewMode" holds the data type. A renamed
// property must be changed in both methods or the setting falls back to its default.
void TOVSourcingProfileForm::SaveClassContext() {
  TOVDataAppletForm::SaveClassContext();
  WritePersistentProperty(QStringLiteral("ConstraintType"), OleVariant(int32_t(ConstraintType)));
  WritePersistentProperty(QStringLiteral("Aggregation"), OleVariant(Aggregation));
  WritePersistentProperty(QStringLiteral("ViewMode"), OleVariant(int32_t(DataType)));
  WritePersistentProperty(QStringLiteral("AutomaticHorizon"), OleVariant(AutomaticHorizon));
  WritePersistentProperty(QStringLiteral("UseCustomBuckets"), OleVariant(CustomBuckets()));
  ColumnChooserDialog->SaveToRegistry();
  MainChart->SaveChartLook();
  // Either service may be missing, so null interfaces are skipped before the options interface is
  // asked for.
  for (ComPtr<IUnknown> aggregated : {ComPtr<IUnknown>(HorizonOptions), ComPtr<IUnknown>(ColorOptions)})
    if (aggregated)
      if (ComPtr<IOVOptions> options = aggregated.Query<IOVOptions>()) options->SaveToRegistry();
}

// ---- options

void TOVSourcingProfileForm::ShowOptionDialog() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString caption =
      intl ? intl->FmtMsg(SSourcingOptionsCaption, VarArrayOf({OleVariant(Message(SSourcingProfile))})) : QString();
  // The dialog edits a copy of the current settings. Nothing in the form changes until
  // UserPreferencesChange applies an accepted copy.
  Options->DataType = DataType;
  Options->Aggregation = Aggregation;
  Options->ConstraintType = ConstraintType;
  Options->AutomaticHorizon = AutomaticHorizon;
  // Cleared first, so that a cancelled dialog cannot be taken for an earlier accepted one.
  Options->Accepted = false;
  applet_parts::ShowModalDialog<TOVSourcingProfileOptionForm>(*this, caption, Options.get());
  if (Options->Accepted) UserPreferencesChange();
}

void TOVSourcingProfileForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (!Options || !Options->Accepted || !DataModule) return;
  // Cleared at once, so that a further call without a new acceptance does not apply the same
  // values again.
  Options->Accepted = false;
  // The old horizon and constraint are kept for the comparison below, as the next lines overwrite
  // the members.
  const TDateTime start = HorizonStart, end = HorizonEnd;
  const uint8_t constraint = ConstraintType;
  RefreshHorizon();
  SetDataType(Options->DataType);
  SetAggregation(Options->Aggregation);
  ConstraintType = Options->ConstraintType;
  AutomaticHorizon = Options->AutomaticHorizon;
  // Period numbers need the automatic horizon whatever the user chose; SetGroupShape applies the
  // same rule.
  SourcingChartView->SetAutomaticHorizon(AutomaticHorizon || CustomBuckets());
  const bool horizonChanged = start != HorizonStart || end != HorizonEnd;
  // The horizon and the constraint type are inputs of the service, so a change needs a new
  // request. The other options concern display, and a redraw is enough.
  if (horizonChanged || constraint != ConstraintType) {
    PickBestGroup = true;
    RequestAgain();
  } else {
    SourcingChartView->RefreshView();
  }
  // A detail form whose user picked another horizon stops following the master's options.
  // HandleContext turns the link on again with the next context.
  if (IsDetail) SetMasterOptionsSynchronization(!horizonChanged);
}

void TOVSourcingProfileForm::RefreshHorizon() {
  if (!HorizonOptions) return;
  const TDateTime start = HorizonOptions->Get_StartDate(), end = HorizonOptions->Get_EndDate();
  // Returns early when nothing changed, which leaves the chart's horizon as it was. SetGroupShape
  // therefore sets the chart's horizon itself when the shape changes.
  if (start == HorizonStart && end == HorizonEnd) return;
  HorizonStart = start;
  HorizonEnd = end;
  if (CustomBuckets()) {
    // In the period shape the x axis runs over period numbers, from 1 to the number of periods,
    // and not over dates.
    SourcingChartView->SetHorizonStartDate(1);
    SourcingChartView->SetHorizonEndDate(DataModule->BucketPeriods->Count());
  } else {
    SourcingChartView->SetHorizonStartDate(HorizonStart);
    // The end date is exclusive: a horizon from day 100 to day 107 is drawn from 100 to 106, which
    // is seven days.
    SourcingChartView->SetHorizonEndDate(HorizonEnd - 1);
  }
}

// ---- toolbar and menus

void TOVSourcingProfileForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  // Buttons that were not created may have a negative cookie, so a negative click must not be
  // compared with them.
  if (cookie < 0) return;
  // Handles the four buttons that show or hide a tool. When the cookie was one of them, nothing
  // below applies.
  if (applet_parts::ToggleTools(*this, cookie, down, {{SelectorButton, PickerAppletTool},
                                                      {LegendButton, LegendAppletTool},
                                                      {MetricsButton, MetricsAppletTool},
                                                      {SeriesDataButton, SeriesDataAppletTool}})) {
    SetButtonState();
    return;
  }
  // Steps through the four types and wraps round: after type 3, (3 + 1) % 4 is 0 again.
  if (cookie == DataTypeButton) SetDataType(uint8_t((DataType + 1) % 4));
  else if (cookie == GroupCycleButton) NextGroup();
  else if (cookie == OptionsButton) ShowOptionDialog();
  else {
    for (uint8_t type = 0; type < 4; ++type)
      if (cookie == DataTypeEntries[type]) SetDataType(type);
    for (uint8_t mode = 0; mode < 4; ++mode)
      if (cookie == GroupEntries[mode]) SetGroupShape(mode, false);
    if (cookie == GroupEntries[4]) SetGroupShape(0, true);
  }
  SetButtonState();
}

void TOVSourcingProfileForm::SetButtonState() {
  // The setters run during construction and in other early calls, when the toolbar may not exist
  // yet.
  if (SelectorButton < 0) return;
  const bool custom = CustomBuckets();
  SetToolbarButtonBitmap(
      GroupCycleButton,
      custom ? kUserDefinedBitmap : QString::fromLatin1(kSourcingGroupBitmaps[std::min<uint8_t>(GroupMode, 3)]));
  // GroupMode is 0 in the user-defined shape, so without the custom test the Day entry would
  // appear pressed along with User-defined.
  for (uint8_t mode = 0; mode < 4; ++mode) SetToolbarButtonDownState(GroupEntries[mode], !custom && GroupMode == mode);
  SetToolbarButtonDownState(GroupEntries[4], custom);
  for (uint8_t type = 0; type < 4; ++type) SetToolbarButtonDownState(DataTypeEntries[type], DataType == type);
  SetToolbarButtonDownState(LegendButton, !LegendAppletTool->isHidden());
  SetToolbarButtonDownState(MetricsButton, !MetricsAppletTool->isHidden());
  SetToolbarButtonDownState(SeriesDataButton, !SeriesDataAppletTool->isHidden());
  SetToolbarButtonEnabledState(SelectorButton, ItemSelector != nullptr);
  SetToolbarButtonDownState(SelectorButton, !PickerAppletTool->isHidden());
}

void TOVSourcingProfileForm::ChartPopupPopup() {
  // A detail form takes its item from the master, so clearing the chart is offered in an
  // independent form alone. This must be set before the default entries are filled in.
  MainChart->EnabledMenu().RemoveAll = !IsDetail;
  MainChart->FillDefaultMenuItems();
  FillAutoNavPopupMenu(ChartPopup, nullptr, false, nullptr, nullptr);
  FillMasterDetailPopupMenu(ChartPopup, nullptr);
  const bool custom = CustomBuckets();
  for (uint8_t mode = 0; mode < 4; ++mode) GroupMenus[mode]->SetChecked(!custom && GroupMode == mode);
  GroupMenus[4]->SetChecked(custom);
  for (uint8_t type = 0; type < 4; ++type) DataTypeMenus[type]->SetChecked(DataType == type);
  AggregationMenus[0]->SetChecked(!Aggregation);
  AggregationMenus[1]->SetChecked(Aggregation);
}

// ---- group, data type and aggregation

void TOVSourcingProfileForm::SetGroupShape(uint8_t mode, bool custom) {
  // Picking the shape already in use does nothing, except during construction, when it must be
  // passed on even if it equals the default.
  if (!Constructing && mode == GroupMode && custom == CustomBuckets()) return;
  StartBusy();
  const auto done = qScopeGuard([this] { EndBusy(); });
  // User-defined buckets are drawn a period a point: no grouping over them.
  GroupMode = custom ? 0 : mode;
  // Binds the rows of the chosen shape, which may mean loading the result into it first. It must
  // come before the horizon is read from the module below.
  DataModule->SetCustomBuckets(custom);
  UpdateEditableColumns();
  // Switched off so that group mode and horizon change together, without a redraw for each.
  SourcingChartView->SetActive(false);
  SourcingChartView->SetAutomaticHorizon(AutomaticHorizon || custom);
  SourcingChartView->SetGroupMode(TOVGroupMode(GroupMode));
  TChartAxis* bottom = MainChart->BottomAxis();
  if (custom) {
    SourcingChartView->SetHorizonStartDate(DataModule->HorizonFirst());
    SourcingChartView->SetHorizonEndDate(DataModule->HorizonLast());
    // Period labels have two lines, start and end date, so room is made for two font heights plus
    // 8: a height of 13 gives 34 pixels.
    bottom->LabelsSize = std::abs(2 * QFontMetrics(bottom->LabelsFont()).height()) + 8;
  } else {
    SourcingChartView->SetHorizonStartDate(HorizonStart);
    SourcingChartView->SetHorizonEndDate(HorizonEnd - 1);
    // Zero gives up the fixed size, so the one-line date labels are measured by the axis again.
    bottom->LabelsSize = 0;
  }
  // After targets were edited, the result at hand no longer matches them, so the service is asked
  // again and the view is switched on when the answer arrives.
  if (DataModule->TargetsChanged) RequestAgain();
  else SourcingChartView->SetActive(true);
  SetButtonState();
}

// Goes round Day, Week, Month, Year, User-defined and back to Day. The custom test comes first
// because that shape also has GroupMode 0 and would otherwise move on to Week.
void TOVSourcingProfileForm::NextGroup() {
  if (CustomBuckets()) SetGroupShape(0, false);
  else if (GroupMode >= 3) SetGroupShape(0, true);
  else SetGroupShape(uint8_t(GroupMode + 1), false);
}

void TOVSourcingProfileForm::RequestAgain() {
  // Without a valid warehouse item there is nothing to ask for, so the form is emptied instead of
  // keeping old lines.
  if (DataModule->CurrentItem != COVAPIInvalidRecordID &&
      IDIsClass(DataModule->CurrentItem, kSourcingWarehouseItemClass))
    DataModule->ForceRequest(ConstraintType, HorizonStart, HorizonEnd);
  else
    ClearApplet();
}

// Finds the definition through DataType, not through its visible flag. SetDataType therefore calls
// it once before and once after changing DataType.
TOVSeriesDefinition* TOVSourcingProfileForm::VisibleDefinition() const {
  return SourcingChartView->SeriesDefByName(QString::fromLatin1(kDefinitions[std::min<uint8_t>(DataType, 3)].field));
}

void TOVSourcingProfileForm::SetDataType(uint8_t type) {
  if (!Constructing && type == DataType) return;
  const bool active = SourcingChartView->Active();
  SourcingChartView->SetActive(false);
  if (TOVSeriesDefinition* old = VisibleDefinition()) old->SetVisible(false);
  DataType = std::min<uint8_t>(type, 3);
  VisibleDefinition()->SetVisible(true);
  // During construction the view goes back to the state it had, since there may be no rows to
  // draw; later a change of type always leaves it active.
  if (active || !Constructing) SourcingChartView->SetActive(true);
  UpdateLeftAxisTitle();
  SetButtonState();
}

void TOVSourcingProfileForm::UpdateLeftAxisTitle() {
  QString title = QString::fromLatin1(kDefinitions[std::min<uint8_t>(DataType, 3)].axisTitle);
  // Just the quantity type has a unit, which depends on the item. The other titles already carry a
  // percent sign.
  if (DataType == 0 && DataModule && DataModule->CurrentItem != COVAPIInvalidRecordID)
    title += QStringLiteral(" (%1)").arg(DataModule->ItemUOM());
  MainChart->LeftAxis()->Title().Caption = title;
}

void TOVSourcingProfileForm::SetAggregation(bool flag) {
  if (!Constructing && flag == Aggregation) return;
  Aggregation = flag;
  // Switches the module's key between process and process type; everything below depends on the
  // new key.
  DataModule->SetAggregated(flag);
  UpdateEditableColumns();
  // The selected series belongs to the old set of keys, so the selection and the process details
  // are dropped before the chart is redrawn.
  MainChart->ClearSelection(false);
  DetailPanel->SetVisible(false);
  SourcingChartView->RefreshView();
  UpdatePieCharts();
}

void TOVSourcingProfileForm::UpdateEditableColumns() {
  // Targets are kept per process and bucket period, so editing needs the user-defined shape,
  // single processes and a form that may write.
  const bool editable = CustomBuckets() && !Aggregation && !GetReadOnlyApplet();
  for (int i = 0; i < SeriesDataGrid->Columns().Count(); ++i) {
    TColumn* column = SeriesDataGrid->Columns().Items(i);
    const QString& name = column->FieldName();
    if (name == u"targetQty" || name == u"maxQty") column->SetReadOnly(!editable);
  }
  // The grid's own editing option and read-only flag must follow the columns; with either left
  // closed, opening the two columns would have no effect.
  TDBGridOptions options = SeriesDataGrid->Options();
  if (editable) options.Include(dgEditing);
  else options.Exclude(dgEditing);
  SeriesDataGrid->SetOptions(options);
  SeriesDataGrid->SetReadOnly(!editable);
}

void TOVSourcingProfileForm::TransactionReadOnlyChanged() {
  TOVDataAppletForm::TransactionReadOnlyChanged();
  UpdateEditableColumns();
}

void TOVSourcingProfileForm::TransactionIsCommiting(bool& allow) {
  TOVDataAppletForm::TransactionIsCommiting(allow);
  // Posts a row still being edited, so that a value just typed is part of the commit.
  if (DataModule && (DataModule->DataDataset->State() == dsEdit)) DataModule->DataDataset->Post();
}

void TOVSourcingProfileForm::TransactionRefreshed() {
  TOVDataAppletForm::TransactionRefreshed();
  // Other data may have changed in the refresh, so the item shown is requested again, unless the
  // form is closing.
  if (DataModule && !m_closing) RequestAgain();
}

void TOVSourcingProfileForm::SeriesDataGridCanEditAcceptKey(QChar, bool& accept) {
  TDataSet* rows = DataDataSource->DataSet();
  // Rows with id 0 stand for no real process and so have no profile to write; typing is refused
  // there and in an empty grid.
  accept = rows && !rows->IsEmpty() && rows->FieldByName(QStringLiteral("id"))->AsInteger() != 0;
}

// ---- context

void TOVSourcingProfileForm::Notified(IOVMasterData* master, bool settled) {
  TOVDataAppletForm::Notified(master, settled);
  // Waits until the master's context has settled, so that a run of changes does not start a
  // request for each.
  if (!settled || m_closing || !DataModule) return;
  HandleContext(master);
}

// Single entry point for a new context, whether it came from the master or by a drop. The horizon
// is set before the item is requested, because the request carries the dates.
void TOVSourcingProfileForm::HandleContext(IOVMasterData* master) {
  if (!master || ContextCompare->IsSameContext(master)) return;
  StartBusy();
  const auto done = qScopeGuard([this] { EndBusy(); });
  // Also empties the stored context, which is why StoreContext has to come at the end.
  ClearApplet();
  // Both dates are needed; with one alone the horizon stays as it is.
  if (HorizonOptions && KeyCount(master, QStringLiteral("StartDate")) > 0 && KeyCount(master, QStringLiteral("EndDate")) > 0) {
    HorizonOptions->Set_Mode(0);
    HorizonOptions->Set_AbsoluteStart(SourcingKeyValue(master, QStringLiteral("StartDate")).ToDouble());
    HorizonOptions->Set_AbsoluteEnd(SourcingKeyValue(master, QStringLiteral("EndDate")).ToDouble());
    RefreshHorizon();
  }
  for (const char* key : kSourcingItemKeys) {
    const QString name = QString::fromLatin1(key);
    if (KeyCount(master, name) == 0) continue;
    const OleVariant value = SourcingKeyValue(master, name);
    // A key may be present without a value; the next key is then tried.
    if (value.IsNull() || value.IsEmpty()) continue;
    const int32_t id = value.ToInteger();
    // An id of another class, such as a family, is passed over and the loop goes on. If no key
    // fits, the form stays empty.
    if (IDIsClass(id, kSourcingWarehouseItemClass)) {
      DataModule->Request(id, ConstraintType, HorizonStart, HorizonEnd);
      break;
    }
  }
  SetMasterOptionsSynchronization(true);
  ContextCompare->StoreContext(master);
}

// Looks just for the presence of an item key; the class of the id is tested on the drop, in
// HandleContext. An exception while reading the dragged object means the drop is refused.
void TOVSourcingProfileForm::MainChartDragOver(TObject* source, bool& accept) {
  accept = false;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    for (const char* key : kSourcingItemKeys)
      if (KeyCount(master.get(), QString::fromLatin1(key)) > 0) accept = true;
  } catch (const Exception&) {
    accept = false;
  }
}

void TOVSourcingProfileForm::MainChartDragDrop(TObject* source) {
  if (ComPtr<IOVMasterData> master = DraggedMasterData(source)) HandleContext(master.get());
}

void TOVSourcingProfileForm::MasterConnectionClosing(IOVMasterData* master) {
  TOVDataAppletForm::MasterConnectionClosing(master);
  if (m_closing || IsClosing) return;
  // Without its master the form becomes independent and gets a picker of its own, so the user can
  // still choose an item.
  IsDetail = false;
  CreateItemSelector();
  ResizeAllContainedForms();
  SetButtonState();
}

void TOVSourcingProfileForm::ClearApplet() {
  DataModule->ClearRequest();
  // Forgets the last context, so that receiving the same one again loads it and is not ignored as
  // unchanged.
  ContextCompare->Context.Clear();
  AddToCompoundAppletCaption(QString());
  UpdatePieCharts();
  SourcingChartView->RefreshView();
}

void TOVSourcingProfileForm::PublishMasterData() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  if (!master || !DataModule) return;
  master->Clear();
  const int32_t item = DataModule->CurrentItem;
  // A missing item is published as null, so that detail forms clear themselves instead of keeping
  // the previous one.
  master->Add(QStringLiteral("BOWarehouseItem.Id"), 0, item == COVAPIInvalidRecordID ? OleVariant::Null() : OleVariant(item));
  TDataSet* rows = DataModule->DataDataset;
  // An aggregated row stands for several processes, so no single process id can be given.
  const bool process = !rows->IsEmpty() && !Aggregation;
  master->Add(QStringLiteral("BOSourcingProcess.Id"), 0,
              process ? OleVariant(rows->FieldByName(QStringLiteral("id"))->AsInteger()) : OleVariant::Null());
  master->Add(QStringLiteral("StartDate"), 0, OleVariant::FromDate(HorizonStart));
  master->Add(QStringLiteral("EndDate"), 0, OleVariant::FromDate(HorizonEnd));
  master->Add(QStringLiteral("ConstraintMode"), 0, OleVariant(int32_t(ConstraintType)));
  // Sent once, after all keys are in, so the detail forms see a complete context.
  NotifyAllDetails();
}

// ---- requests and edits

void TOVSourcingProfileForm::RequestDone() {
  // Comes before the closing test to balance the StartBusy of OnBeforeRequest on every path.
  EndBusy();
  if (m_closing || !DataModule) return;
  // The horizon is taken over when both ends are positive; otherwise the chart keeps the one it
  // has.
  if (DataModule->HorizonFirst() > 0 && DataModule->HorizonLast() > 0) {
    SourcingChartView->SetHorizonStartDate(DataModule->HorizonFirst());
    SourcingChartView->SetHorizonEndDate(DataModule->HorizonLast());
  }
  AddToCompoundAppletCaption(DataModule->CurrentItem != COVAPIInvalidRecordID ? DataModule->ItemCode() : QString());
  // Picks a group for the new horizon once and then respects the user's choice. In the
  // user-defined shape the flag stays set, so the pick waits for the next request made in a
  // calendar shape.
  if (PickBestGroup && !CustomBuckets()) {
    PickBestGroup = false;
    const uint8_t best = uint8_t(std::min(int(BestGroupMode(HorizonStart, HorizonEnd)), 3));
    GroupMode = best;
    // The view is still inactive here, so the mode is set directly; going through SetGroupShape
    // would rebind the rows for no gain.
    SourcingChartView->SetGroupMode(TOVGroupMode(best));
  }
  UpdateLeftAxisTitle();
  SourcingChartView->SetActive(true);
  SetButtonState();
}

// An edited target changes the total of its bucket, and with it the figures of every other process
// there. The edited point is set first, then the matching point of each other series is found, its
// row given the new total, and its value copied to the chart, without a full redraw.
void TOVSourcingProfileForm::TargetChanged() {
  TOVChart& chart = *MainChart;
  TDataSet& rows = *DataModule->DataDataset;
  TOVSeriesDefinition* definition = VisibleDefinition();
  const QString yField = definition->YField;
  TChartSeries* series = nullptr;
  int point = -1;
  SourcingChartView->GetSeriesAndValueIndexWithCurrentRecord(series, point);
  // Total and date must be read before the loop, which moves the dataset away from the edited row.
  const double total = rows.FieldByName(QStringLiteral("totalTargetQty"))->AsFloat();
  const double chartDate = rows.FieldByName(QStringLiteral("chartDate"))->AsFloat();
  if (series && point >= 0) series->YValues().SetValue(point, rows.FieldByName(yField)->AsFloat());
  // Silences the grid's record event while the loop moves through rows.
  GridSync = true;
  DataModule->SaveRecNo();
  // Puts the user back on the edited row and lifts GridSync, even if posting a total throws.
  const auto restore = qScopeGuard([this] {
    DataModule->RestoreRecNo();
    GridSync = false;
  });
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    TChartSeries* other = chart.Series(i);
    // The edited series is already done, and series of other data types are not on show.
    if (other == series || SourcingChartView->SeriesDefBySeries(other) != definition) continue;
    for (int k = 0; k < other->Count(); ++k) {
      if (other->XValues().Value(k) != chartDate) continue;
      // Moves the datasets to the row behind this point; PostTotalTarget and the field read after
      // it both work on the current row.
      SourcingChartView->PositionDatasets(other, k);
      DataModule->PostTotalTarget(total);
      other->YValues().SetValue(k, rows.FieldByName(yField)->AsFloat());
    }
  }
  chart.update();
}

// ---- colours, pies and selection

TColor TOVSourcingProfileForm::SeriesColor(int32_t key) {
  auto named = [this](const char* name) {
    // Stays grey when the colour service is missing.
    TColor color = clGray;
    if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(name), color);
    return color;
  };
  if (key == 0) return named("OtherColor");
  // Single processes get a colour derived from their id; the four named colours serve process
  // types.
  if (!Aggregation) return MainChart->CreateUniqueColor(key, true);
  // The type's class is the key modulo 256: key 333 gives 77 and so the manufacturing colour.
  // Unlisted classes share the "other" colour.
  switch (key % 256) {
    case 77: return named("ManufacturingColor");
    case 78: return named("PurchasingColor");
    case 81: return named("DistributionColor");
    default: return named("OtherColor");
  }
}

// Rebuilds both pies for the bucket of the current grid row. It first makes an empty slice for
// each key, then adds up the rows of the bucket, removes empty slices and finally repeats the
// chart's selection.
void TOVSourcingProfileForm::UpdatePieCharts() {
  if (!DataModule) return;
  for (TOVPieSeries* pie : {TargetPieSeries, PlannedPieSeries}) pie->Clear();
  TOVMemoryDataset& pieRows = *DataModule->PieChartDataset;
  TDataSet& sources = *DataModule->SourceDataset;
  TDataSet& rows = *DataModule->DataDataset;
  const QString key = DataModule->KeyField();
  // Maps a key to its slice index. One map serves both pies because their slices are added in the
  // same order.
  std::map<int32_t, int> sliceOf;
  pieRows.Refresh();
  if (!pieRows.IsEmpty() && !rows.IsEmpty()) {
    sources.DisableControls();
    const int recNo = sources.RecNo();
    for (sources.First(); !sources.Eof(); sources.Next()) {
      const int32_t id = sources.FieldByName(QStringLiteral("key"))->AsInteger();
      // When aggregated, several sources share one type key; the first gives the label and the
      // rest add no slice.
      if (sliceOf.count(id)) continue;
      const QString label = sources.FieldByName(QStringLiteral("code"))->DisplayText();
      const TColor color = SeriesColor(id);
      sliceOf[id] = TargetPieSeries->AddWithId(0, id, label, color);
      PlannedPieSeries->AddWithId(0, id, label, color);
    }
    // Returns to the row the source dataset stood on, as other code reads its current row.
    if (recNo > 0) sources.SetRecNo(recNo);
    sources.EnableControls();
    int32_t selected = COVAPIInvalidRecordID;
    TChartSeries* series = nullptr;
    int point = -1;
    MainChart->GetLastSelection(series, point);
    if (series) selected = SourcingChartView->GetIdBySeries(series);
    const TOVGroupMode mode = TOVGroupMode(GroupMode);
    // The bucket is the calendar group of the current row. With Month, all rows in that row's
    // month are summed; in the user-defined shape GroupMode is 0, so rows count when they share
    // its start day.
    const TDateTime group = GetGroupDate(mode, rows.FieldByName(QStringLiteral("startDate"))->AsDateTime());
    pieRows.DisableControls();
    for (pieRows.First(); !pieRows.Eof(); pieRows.Next()) {
      if (GetGroupDate(mode, pieRows.FieldByName(QStringLiteral("startDate"))->AsDateTime()) != group) continue;
      const auto slice = sliceOf.find(pieRows.FieldByName(key)->AsInteger());
      if (slice == sliceOf.end()) continue;
      for (auto [pie, field] : {std::pair{PlannedPieSeries, "plannedQty"}, std::pair{TargetPieSeries, "targetQty"}})
        pie->YValues().SetValue(slice->second,
                                pie->YValues().Value(slice->second) + pieRows.FieldByName(QString::fromLatin1(field))->AsFloat());
    }
    pieRows.EnableControls();
    for (TOVPieSeries* pie : {TargetPieSeries, PlannedPieSeries}) {
      // Goes backwards so that a removal does not shift the slices still to be tested. It must
      // follow the summing, since removals make the indexes in sliceOf invalid. The negated test
      // also drops values that are not numbers.
      for (int i = pie->Count() - 1; i >= 0; --i)
        if (!(pie->YValues().Value(i) > 0)) pie->Delete(i);
      auto* chart = static_cast<TOVChart*>(pie->ParentChart());
      // Keeps the pie's selection event from changing the main chart in turn.
      SelectionSync = true;
      chart->ClearSelection(false);
      for (int i = 0; i < pie->Count(); ++i)
        if (pie->GetSliceId(i) == selected) chart->AddSelection(pie, i);
      SelectionSync = false;
    }
  }
  // Runs even when there were no rows: the cleared pies total 0, so the charts hide and the labels
  // show.
  for (auto [pie, label] : {std::pair{TargetPieSeries, TargetPieLabel}, std::pair{PlannedPieSeries, PlannedPieLabel}}) {
    double total = 0;
    for (int i = 0; i < pie->Count(); ++i) total += pie->YValues().Value(i);
    pie->ParentChart()->SetVisible(total > 0);
    label->SetVisible(!(total > 0));
  }
}

void TOVSourcingProfileForm::MainChartAfterSelectionChange() {
  // Set while code, not the user, changes a selection; without this the chart and the pies would
  // keep answering each other.
  if (SelectionSync) return;
  TChartSeries* series = nullptr;
  int point = -1;
  MainChart->GetLastSelection(series, point);
  const int32_t id = series ? SourcingChartView->GetIdBySeries(series) : COVAPIInvalidRecordID;
  SelectionSync = true;
  for (TOVPieSeries* pie : {TargetPieSeries, PlannedPieSeries}) {
    auto* chart = static_cast<TOVChart*>(pie->ParentChart());
    chart->ClearSelection(false);
    for (int i = 0; i < pie->Count(); ++i)
      if (pie->GetSliceId(i) == id) chart->AddSelection(pie, i);
  }
  SelectionSync = false;
  // Key 0 and aggregated types have no single process behind them, so there are no details to
  // show.
  const bool real = series && id != 0 && id != COVAPIInvalidRecordID && !Aggregation;
  DetailPanel->SetVisible(real);
  if (real) {
    TOVMemoryDatasetBucketer& sources = *DataModule->SourceDataset;
    // Moves the source dataset to the selected process, and the fields below are read from that
    // row.
    if (sources.Locate(QStringLiteral("id"), OleVariant(id), {})) {
      CodeEdit->SetText(series->Title());
      DescriptionEdit->SetText(sources.FieldByName(QStringLiteral("Description"))->AsString());
      SupplyTimeEdit->SetText(DataModule->DurationToStrBest(sources.FieldByName(QStringLiteral("SupplyTime"))->AsFloat(),
                                                             DisplayPrecision, ovduDay));
      CostEdit->SetText(Format(QStringLiteral("%m"), {sources.FieldByName(QStringLiteral("Cost"))->AsFloat()}));
    }
  }
  SetButtonState();
}

// Selecting a slice selects the line with the same id in the main chart, at the date of the data
// marker when there is one.
void TOVSourcingProfileForm::PieSelectionChange(TOVChart* pie) {
  if (SelectionSync) return;
  TChartSeries* slices = nullptr;
  int slice = -1;
  pie->GetLastSelection(slices, slice);
  auto* series = dynamic_cast<TOVPieSeries*>(slices);
  if (!series || slice < 0) return;
  TChartSeries* line = SourcingChartView->GetSeriesById(int32_t(series->GetSliceId(slice)));
  if (!line) return;
  TChartSeries* marked = nullptr;
  int index = -1;
  MainChart->GetDataMarker(marked, index);
  // The first point is taken when there is no marker or when the line has no point at the marker's
  // x.
  int point = 0;
  if (marked && index >= 0) {
    const double x = marked->XValues().Value(index);
    for (int k = 0; k < line->Count(); ++k)
      if (line->XValues().Value(k) == x) point = k;
  }
  SelectionSync = true;
  MainChart->ClearSelection(false);
  // A line without points can be selected just as a whole.
  if (line->Count() > 0) MainChart->AddSelection(line, point);
  else MainChart->AddSelection(line);
  SelectionSync = false;
  // Called directly because the guard above suppressed the chart's own event; it brings the other
  // pie and the details into line.
  MainChartAfterSelectionChange();
}

// ---- legend, hints and labels

void TOVSourcingProfileForm::ChartLegendGetLegendInfo(int index, QString& caption) {
  if (index < 0 || index >= MainChart->SeriesCount()) return;
  TChartSeries* series = MainChart->Series(index);
  double sum = 0;
  for (int k = 0; k < series->Count(); ++k) sum += series->YValues().Value(k);
  // The average is cut to a whole number; a series without points counts as 0, which avoids a
  // division by zero.
  const int64_t average = series->Count() > 0 ? int64_t(std::trunc(sum / series->Count())) : 0;
  // The legend sorts by text, so the average is subtracted from a large number to put high
  // averages first: 120 gives 4294967175 and 5 gives 4294967290, and the first sorts before the
  // second.
  const QString order = QString::asprintf("%9.0f", 4294967295.0 - double(average));
  caption = DataType == 0 ? QStringLiteral("#%1#%2 (%3)").arg(order, series->Title()).arg(average)
                          : QStringLiteral("#%1#%2 (%3 %)").arg(order, series->Title()).arg(average);
}

// Replaces the hint in the user-defined shape, where x is a period number that would mean little
// to the user. In the day shape the chart's own lines are kept.
void TOVSourcingProfileForm::MainChartGetHint(TChartSeries* series, int pointIndex, TStringList& lines) {
  if (!CustomBuckets() || !series) return;
  lines.Clear();
  TOVBucketPeriod* period = DataModule->BucketPeriods->Find(
      pointIndex >= 0 && pointIndex < series->Count() ? int(std::lround(series->XValues().Value(pointIndex))) - 1 : -1);
  if (!period) return;
  lines.Add(series->Title());
  lines.Add(QStringLiteral("%1: %2").arg(MainChart->LeftAxis()->Title().Caption,
                                          FloatToString(series->YValues().Value(pointIndex), true)));
  lines.Add(MainChart->BottomAxis()->Title().Caption + QStringLiteral(": ") + SysDateToDateStr(period->StartDate) +
            QStringLiteral(" - ") + SysDateToDateStr(period->EndDate));
  // For the delta type the two proportions it compares are added as well.
  if (DataType != 3) return;
  const int32_t id = SourcingChartView->GetIdBySeries(series);
  for (const char* name : {"targetLoadProportion", "plannedLoadProportion"}) {
    TOVSeriesDefinition* definition = SourcingChartView->SeriesDefByName(QString::fromLatin1(name));
    for (int i = 0; definition && i < definition->SeriesList().GetCount(); ++i) {
      TChartSeries* other = definition->SeriesList().GetSeries(i);
      // Matches the process by id and takes the same point index; shorter series are skipped so as
      // not to read past their end.
      if (SourcingChartView->GetIdBySeries(other) != id || pointIndex >= other->Count()) continue;
      lines.Add(QStringLiteral("%1: %2").arg(other->Title(), FloatToString(other->YValues().Value(pointIndex), true)));
    }
  }
}

void TOVSourcingProfileForm::MainChartGetAxisLabel(int valueIndex, QString& text) {
  const TOVBucketPeriod* period = DataModule ? DataModule->BucketPeriods->Find(valueIndex) : nullptr;
  // The carriage return puts the end date on a second line, for which SetGroupShape reserves the
  // height. A number without a period gives an empty label.
  text = period ? SysDateToDateStr(period->StartDate) + QLatin1Char('\r') + SysDateToDateStr(period->EndDate) : QString();
}

void TOVSourcingProfileForm::SourcingChartViewAfterUpdate() {
  SetButtonState();
  if (!DataModule) return;
  // The field's label heads the date column, so the grid heading follows the group or reads
  // "Period", like the chart's axis.
  TField* start = DataModule->DataDataset->FieldByName(QStringLiteral("startDate"));
  if (CustomBuckets()) {
    MainChart->BottomAxis()->Title().Caption = QStringLiteral("Period");
    start->SetDisplayLabel(QStringLiteral("Period"));
  } else {
    MainChart->BottomAxis()->Title().Caption = QString();
    start->SetDisplayLabel(GetGroupName(TOVGroupMode(GroupMode)));
  }
}

void TOVSourcingProfileForm::SeriesDataGridUpdateReportHeader(TOVReportGenerator* generator) {
  // Puts the item code on the printed grid, so a report can be told apart from that of another
  // item.
  generator->AddDescription(Message(SWarehouseItemCaption), DataModule ? DataModule->ItemCode() : QString());
}
