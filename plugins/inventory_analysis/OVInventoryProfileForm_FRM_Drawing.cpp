// The Inventory Profile by Item applet's drawing: the refresh of the views and
// their metrics, the colours the user can change, the axes, the grid's columns,
// the time fences, the pie hint of the flow view and the caption.

#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM.h"

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "framework/OVOptions_TLB.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "plugins/inventory_analysis/OVInventoryProfileForm_FRM_Common.h"

namespace {

// The colours the user can change, in the order they are registered.
struct TProfileColor {
  // Lookup key as well as registration name: the series, slice and time-fence tables refer to a
  // colour by this text, so a rename has to be made in those tables too.
  const char* name;
  // Message id; RegisterColors turns it into the text shown to the user through Message.
  int32_t caption;
  TColor color;
};
constexpr TProfileColor kColors[] = {
    {"COVMinLevelColor", 13566, RGB(255, 255, 0)},          {"COVInventoryColor", 13532, RGB(0, 0, 128)},
    {"COVATPColor", 13535, RGB(0, 0, 255)},                 {"COVDemandCoverageColor", 13511, RGB(0, 128, 0)},
    {"COVCumulSeriesColor", 13507, RGB(192, 192, 192)},     {"COVDemandColor", 13534, RGB(255, 0, 0)},
    {"COVSupplyColor", 13533, RGB(0, 0, 255)},              {"COVMaxLevelColor", 13570, RGB(128, 128, 0)},
    {"COVCustomerOrderLinesColor", 13568, RGB(149, 223, 181)}, {"COVUnconsumedForcastColor", 13569, RGB(95, 207, 142)},
    {"COVDistributedDemandColor", 13571, RGB(56, 188, 113)}, {"COVConsumedDemandColor", 13572, RGB(41, 141, 84)},
    {"COVOtherDemandColor", 13573, RGB(31, 107, 64)},       {"COVProducedSupplyColor", 13574, RGB(219, 176, 218)},
    {"COVPurchasedSupplyColor", 13575, RGB(200, 134, 198)}, {"COVDistributedSupplyColor", 13576, RGB(180, 88, 177)},
    {"COVOtherSupplyColor", 13577, RGB(126, 56, 124)},      {"COVConstraintTimeFenceColor", 13594, RGB(255, 0, 0)},
    {"COVConfirmingTimeFenceColor", 13596, RGB(128, 0, 0)}, {"COVFirmingTimeFenceColor", 13595, RGB(255, 255, 0)}};
// Which series of which view take which colour; 0 the multiple view, 1 the
// single view, 2 the flow view.
struct TSeriesColor {
  // Index into the views array of ApplyColors, so the order of that array and these numbers must
  // agree.
  int view;
  const char* series;
  const char* color;
};
// A quantity series and its value counterpart take the same colour, so switching between
// quantities and amounts does not change what a colour means. ApplyColors throws on a series name
// that the view does not define.
constexpr TSeriesColor kSeriesColors[] = {
    {0, "TotalQuantity", "COVCumulSeriesColor"},   {0, "TotalValue", "COVCumulSeriesColor"},
    {1, "Quantity", "COVInventoryColor"},          {1, "Value", "COVInventoryColor"},
    {1, "SafetyStock", "COVMinLevelColor"},        {1, "SafetyStockValue", "COVMinLevelColor"},
    {1, "maxLevel", "COVMaxLevelColor"},           {1, "maxLevelValue", "COVMaxLevelColor"},
    {1, "ATP", "COVATPColor"},                     {1, "ATPValue", "COVATPColor"},
    {1, "DemandCoverage", "COVDemandCoverageColor"}, {2, "supplyQuantity", "COVSupplyColor"},
    {2, "supplyValue", "COVSupplyColor"},          {2, "demandQuantity", "COVDemandColor"},
    {2, "demandValue", "COVDemandColor"},          {2, "quantity", "COVInventoryColor"},
    {2, "value", "COVInventoryColor"}};
// The slices of the flow view's hint, with their colours.
struct TSlice {
  // Base name of the field in the data rows. BuildPieHint appends "Value" to it when amounts are
  // shown, so both fields must exist.
  const char* field;
  const char* color;
};
constexpr TSlice kSupplySlices[] = {{"producedSupply", "COVProducedSupplyColor"},
                                    {"purchasedSupply", "COVPurchasedSupplyColor"},
                                    {"distributedSupply", "COVDistributedSupplyColor"},
                                    {"otherSupply", "COVOtherSupplyColor"}};
constexpr TSlice kDemandSlices[] = {{"customerOrderLines", "COVCustomerOrderLinesColor"},
                                    {"unconsumedForecast", "COVUnconsumedForcastColor"},
                                    {"distributedDemand", "COVDistributedDemandColor"},
                                    {"consumedDemand", "COVConsumedDemandColor"},
                                    {"otherDemand", "COVOtherDemandColor"}};
// Message ids for the axis titles and for the two texts that stand in for a coverage of -1.
constexpr int32_t SQuantityAxis = 13581, SValueAxis = 13608, SDemandCoverage = 13511, SInfinite = 13529,
                  SNotAvailable = 13597;

}  // namespace

using namespace inventory_profile_form;

// Brings the whole form in line with the data after items were loaded or removed. With no items
// left it falls back to the multiple view, since the other two views need a selected item.
void TOVInventoryProfileForm::RefreshAll() {
  if (DataModule->ItemDataset->IsEmpty()) SetView(0);
  // The single and flow views draw on DetailChart, so the legend is pointed at it here before
  // anything is redrawn.
  if (View != 0) {
    SelectPendingSeries();
    ChartLegend->SetChart(DetailChart);
  }
  // The rows changed: every view draws them anew when it is next shown.
  MarkViewsForRefresh();
  // Has to follow the marking above, because RefreshView returns at once for a view whose flag is
  // clear.
  RefreshView();
  UpdateAxis();
  UpdateGridColumns();
  UpdateSingleWarehouseSeries();
  UpdateTimeFences();
  SetButtonState();
  SetMinMaxLevelVisibility();
  UpdateCaption();
  // Comes last because it publishes the current row, the view and the selected point, which the
  // steps above may still change.
  RefreshContext();
}

// Draws the current view alone, and only when its flag in NeedsRefresh is set; the other views
// keep their flags until they are shown. The detail views are told the selected item before they
// draw.
void TOVInventoryProfileForm::RefreshView() {
  if (!DataModule || !NeedsRefresh[View]) return;
  TOVChartView* view = CurrentChartView();
  if (View != 0) view->SetSelectedRecord(SelectedItemId);
  view->RefreshView();
  NeedsRefresh[View] = false;
}

// The view has just updated itself, so its flag is cleared here as well and the next RefreshView
// does not repeat the work.
void TOVInventoryProfileForm::ChartViewAfterUpdate() {
  NeedsRefresh[View] = false;
  SetButtonState();
}

void TOVInventoryProfileForm::ChartViewMetricUpdated() {
  UpdateAxis();
  RefreshMetrics();
}

// Takes the busy state, and the progress bar when series are calculated. ChartViewEndCalculation
// gives both back under the same two tests, so a change to a condition here must be made there
// too, or the pairs no longer match.
void TOVInventoryProfileForm::ChartViewStartCalculation(TOVViewCalculations calculations) {
  TDataSet* rows = DataDataSource->DataSet();
  if (!rows || rows->IsEmpty()) return;
  StartBusy();
  if (calculations.Contains(ovvcSeries)) StartLoading();
}

void TOVInventoryProfileForm::ChartViewCalculationProgress(const QString& caption, int percent,
                                                           TOVViewCalculations calculations) {
  // The progress bar is captured for series calculations alone, so progress of other calculations
  // is not shown.
  if (calculations.Contains(ovvcSeries)) SetProgress(ProgressCookie, percent, caption);
}

// Counterpart of ChartViewStartCalculation: releases the progress bar first and the busy state
// after it, the reverse of the order in which they were taken.
void TOVInventoryProfileForm::ChartViewEndCalculation(TOVViewCalculations calculations) {
  TDataSet* rows = DataDataSource->DataSet();
  if (!rows || rows->IsEmpty()) return;
  if (calculations.Contains(ovvcSeries)) EndLoading();
  EndBusy();
}

void TOVInventoryProfileForm::UnderMinCanCalcMetric(bool& canCalc) {
  TDataSet* rows = DataModule->DataDataset;
  // Reads the row the dataset stands on. The comparison is strict: with a safety stock of 50, an
  // inventory of 49 counts as under the minimum and one of 50 does not.
  canCalc = rows->FieldByName(QStringLiteral("safetyStock"))->AsFloat() >
            rows->FieldByName(QStringLiteral("inventory"))->AsFloat();
}

// Keeps both charts looking alike by copying the look of the chart that changed to the other one.
void TOVInventoryProfileForm::ChartChartLookChange(TOVChart* sender) {
  (sender == MasterChart ? DetailChart : MasterChart)->SetChartLook(*sender);
}

// Runs the colour service's verb on this form's controller before asking that same controller for
// its colour options. If it offers none, nothing is registered and the series keep the colours
// they have.
void TOVInventoryProfileForm::RegisterColors() {
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (browser && browser->IsVerbAvailable(ColorServiceVerbGUID, GetDocumentForm().get()))
    browser->ExecuteVerb(ColorServiceVerbGUID, QueryTo<IOVContainerForm>(FormControler()->GetUnknown()).get());
  ColorOptions = QueryTo<IOVColorOptions>(FormControler()->GetUnknown());
  if (!ColorOptions) return;
  for (const TProfileColor& color : kColors)
    ColorOptions->RegisterColor(QString::fromLatin1(color.name), Message(color.caption), color.color, false, 0);
  // Stored colours are read after the registration loop, so the names and their defaults are known
  // by then, and before ApplyColors, which would otherwise paint the defaults.
  if (ComPtr<IOVOptions> options = ColorOptions.Query<IOVOptions>()) options->LoadFromRegistry();
  ApplyColors();
}

// Copies the current colours to the series definitions and the time-fence lines. Without colour
// options it changes nothing.
void TOVInventoryProfileForm::ApplyColors() {
  if (!ColorOptions) return;
  // An Exception ends the work at the entry that raised it and is shown as a message. Entries
  // already handled keep their new colour; the later ones, time fences included, are not reached.
  try {
    TOVChartView* views[] = {MultiWarehouseChartView, SingleWarehouseChartView, InventoryFlowChartView};
    for (const TSeriesColor& assigned : kSeriesColors) {
      TColor color = clBlack;
      ColorOptions->Get_ColorByName(QString::fromLatin1(assigned.color), color);
      TOVSeriesDefinition* definition = views[assigned.view]->SeriesDefByName(QString::fromLatin1(assigned.series));
      if (!definition) throw Exception(QStringLiteral("Unknown series ") + QString::fromLatin1(assigned.series));
      definition->SetColor(color);
    }
    for (const TTimeFence& fence : kTimeFences) {
      TColor color = fence.designColor;
      ColorOptions->Get_ColorByName(QString::fromLatin1(fence.color), color);
      TOVStaticLine* line = DetailChart->StaticLines().GetLineByName(QString::fromLatin1(fence.name));
      // The pen is taken as a copy, changed in its colour alone and set back, so its other
      // attributes survive.
      TChartPen pen = line->Pen();
      pen.Color = color;
      line->SetPen(pen);
    }
  } catch (const Exception& e) {
    LocMessageDlg(e.Message(), mtError, {mbOK}, 0);
  }
}

// Sets titles and number formats for what the current view shows: amounts, quantities or demand
// coverage. It does nothing until the data module and the views exist and the current chart has at
// least one series.
void TOVInventoryProfileForm::UpdateAxis() {
  if (!DataModule || !MultiWarehouseChartView) return;
  TOVChart* chart = CurrentChartView()->Chart();
  if (chart->SeriesCount() == 0) return;
  TChartAxis* left = chart->LeftAxis();
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Fills the argument into the message text; without the language service the title is left
  // empty.
  auto format = [&](int32_t id, const QString& argument) {
    return intl ? intl->FmtMsg(id, VarArrayOf({OleVariant(argument)})) : QString();
  };
  if (IsValueMode()) {
    left->Title().Caption = format(SValueAxis, FormatSettings().CurrencyString);
    left->SetAxisValuesFormat(GetCurrencyAxisFormat());
  } else if (!(View == 0 && MultiDataType == 2)) {
    // Quantities are the case for every view outside value mode, except the multiple view with
    // data type 2, which shows demand coverage and is handled below.
    left->Title().Caption = format(SQuantityAxis, DataModule->GetCurrentUOM());
    left->SetAxisValuesFormat(GetAxisFormatForValues(DisplayPrecision));
    double minimum = 0, maximum = 0;
    left->CalcMinMax(minimum, maximum);
    // A range without height, such as 40 to 40, gets a fixed step of 1. Any other range sets the
    // increment to 0, which also clears a 1 left by an earlier flat range.
    left->SetIncrement(minimum == maximum ? 1 : 0);
  } else {
    left->Title().Caption = Message(SDemandCoverage);
    left->SetAxisValuesFormat(GetAxisFormatForValues(1));
  }
  // The right axis belongs to DetailChart whichever view is current. It is shown just for the
  // single view with demand coverage switched on, and every other combination hides it again.
  TChartAxis* right = DetailChart->RightAxis();
  const bool coverage = View == 1 && ShowDemandCoverage;
  if (coverage) {
    right->Title().Caption = Message(SDemandCoverage);
    right->SetAxisValuesFormat(GetAxisFormatForValues(1));
  }
  right->SetVisible(coverage);
}

// Points the grid's columns at either the quantity or the value field of each pair by renaming the
// column's field, so the grid follows the mode of the current view.
void TOVInventoryProfileForm::UpdateGridColumns() {
  if (!DataModule || !MultiWarehouseChartView) return;
  const bool values = IsValueMode();
  DataModule->SetShowValues(values);
  TDataSet* rows = DataModule->DataDataset;
  for (int i = 0; i < SeriesDataGrid->Columns().Count(); ++i) {
    TColumn* column = SeriesDataGrid->Columns().Items(i);
    TField* field = rows->FindField(column->FieldName());
    // A tag of 1 marks the fields that come as a pair; columns on other fields, or on a name the
    // dataset lacks, stay as they are.
    if (!field || field->Tag() != 1) continue;
    QString name = field->FieldName();
    // The suffix is removed before it may be added again, which makes repeated calls harmless:
    // "inventoryValue" becomes "inventory" and then "inventoryValue" once more in value mode, not
    // "inventoryValueValue". The 5 is the length of "Value".
    const int at = name.indexOf(QStringLiteral("Value"));
    if (at >= 0) name.remove(at, 5);
    if (values) name += QStringLiteral("Value");
    column->SetFieldName(name);
  }
}

void TOVInventoryProfileForm::UpdateTimeFences() {
  TDataSet* items = DataModule->ItemDataset;
  for (const TTimeFence& fence : kTimeFences) {
    TOVStaticLine* line = DetailChart->StaticLines().GetLineByName(QString::fromLatin1(fence.name));
    if (!line) continue;
    // The table holds a pointer to the option's member, so each line reads its own switch. Time
    // fences appear in the single view alone.
    line->SetVisible(View == 1 && (*Options).*fence.shown);
    // The position comes from the current item row. With no item the line keeps its last position.
    if (!items->IsEmpty()) line->SetValue(items->FieldByName(QString::fromLatin1(fence.field))->AsFloat());
  }
}

// kind 0 inventory, 1 demand coverage, 2 average demand coverage, 3 count
QString TOVInventoryProfileForm::MetricText(const char* name, int kind) {
  TOVMetric* metric = CurrentChartView()->GetMetricByName(QString::fromLatin1(name));
  // Nothing shown: no figures; a count that found no row is 0.
  if (!metric || DataModule->ItemDataset->IsEmpty() || (kind != 3 && metric->NotSet())) return QString();
  // From here on there is at least one item, and outside the count kind the metric has a value.
  const double value = metric->GetValue();
  switch (kind) {
    case 0:
      // Inventory metrics are kept as quantities; in value mode they are multiplied by the current
      // standard cost, so 12 pieces at 2.50 are shown as an amount of 30.
      if (IsValueMode()) return Format(QStringLiteral("%m"), {value * DataModule->GetCurrentStandardCost()});
      return FloatToString(value, true);
    case 1:
    case 2:
      // -1 is a marker and not a number of days: the minimum and maximum show the infinite text
      // for it, the average the not-available text.
      if (value == -1) return Message(kind == 1 ? SInfinite : SNotAvailable);
      return ::FloatToString(value, 1, true);
    default: return QString::number(int64_t(value));
  }
}

// Fills the metric boxes from the current view, then the boxes that describe one single item.
void TOVInventoryProfileForm::RefreshMetrics() {
  TTraceScope trace(*this, "RefreshMetrics");
  if (!DataModule || !MinimumInventoryEdit) return;
  MinimumInventoryEdit->SetText(MetricText("MinInventory", 0));
  MaximumInventoryEdit->SetText(MetricText("MaxInventory", 0));
  AverageInventoryEdit->SetText(MetricText("AverageInventory", 0));
  MinimumDaysOfDemandEdit->SetText(MetricText("MinDemandCoverage", 1));
  MaximumDaysOfDemandEdit->SetText(MetricText("MaxDemandCoverage", 1));
  AverageDaysOfDemandEdit->SetText(MetricText("AverageDemandCoverage", 2));
  NumberTimesUnderMinLevelEdit->SetText(MetricText("PeriodsUnderMinLevel", 3));
  // With none or several series selected, the maximum level and on-hand boxes keep their former
  // text. In the multiple view SetMinMaxLevelVisibility hides their panel in that case.
  if (MasterChart->CountSelectedSeries() == 1) {
    TChartSeries* series = nullptr;
    int point = -1;
    MasterChart->GetLastSelection(series, point);
    // Moves the datasets to the selected series first; the two fields below are read from whatever
    // item row is current.
    MultiWarehouseChartView->PositionDatasets(series, point);
    TDataSet* items = DataModule->ItemDataset;
    MaximumLevelEdit->SetText(FloatToString(items->FieldByName(QStringLiteral("maxLevel"))->AsFloat(), true));
    OnHandQtyEdit->SetText(FloatToString(items->FieldByName(QStringLiteral("onHandQty"))->AsFloat(), true));
  }
}

void TOVInventoryProfileForm::SetMinMaxLevelVisibility() {
  TTraceScope trace(*this, "SetMinMaxLevelVisibility");
  // The detail views always concern one item, so the panel is shown there without looking at the
  // selection.
  SelectedSeriesPanel->SetVisible(View != 0 || MasterChart->CountSelectedSeries() == 1);
}

void TOVInventoryProfileForm::DetailChartGetHintControl(TWinControl*& hintControl, TChartSeries* series,
                                                        int pointIndex) {
  // Replaces the hint for the four supply and demand series of the flow view. For any other series
  // hintControl is left as the caller passed it.
  TOVSeriesDefinition* definition = CurrentChartView()->SeriesDefBySeries(series);
  if (!definition) return;
  const QString& name = definition->Name();
  if (name == u"supplyQuantity") hintControl = BuildPieHint(true, false, series, pointIndex);
  else if (name == u"supplyValue") hintControl = BuildPieHint(true, true, series, pointIndex);
  else if (name == u"demandQuantity") hintControl = BuildPieHint(false, false, series, pointIndex);
  else if (name == u"demandValue") hintControl = BuildPieHint(false, true, series, pointIndex);
}

// Fills the one shared HintForm with a pie that splits the bar under the pointer into its sources.
// The next hint overwrites it, so callers must not keep it or free it.
TWinControl* TOVInventoryProfileForm::BuildPieHint(bool supply, bool isValue, TChartSeries* series, int pointIndex) {
  const double y = series->YValues().Value(pointIndex);
  // A bar of zero or less cannot be split into slices, so there is no hint; written this way, the
  // test also turns away a NaN.
  if (!(y > 0)) return nullptr;
  HintForm->setFont(font());
  HintForm->SetTitle(isValue ? Format(QStringLiteral("%s: %m"), {series->Title(), y})
                             : Format(QStringLiteral("%s: %s"), {series->Title(), FloatToString(y, true)}));
  HintForm->SetIsCurrency(isValue);
  HintForm->ValuePrecision = DisplayPrecision;
  // PositionDatasets moves the current row that the rest of the form reads. The position is saved
  // before and restored once the slices are read, so a new early return must not be placed between
  // the two.
  DataModule->SavePosition();
  InventoryFlowChartView->PositionDatasets(series, pointIndex);
  const TOVGroupMode mode = InventoryFlowChartView->GroupMode();
  const double x = series->XValues().Value(pointIndex);
  HintForm->SetSubTitle(
      Format(QStringLiteral("%s: %s"), {GetGroupName(mode), FormatDateTime(GetGroupDateFormat(mode), x)}));
  HintForm->PieSeries->Clear();
  TDataSet* rows = DataModule->DataDataset;
  // Reads the current data row, so it may run only after PositionDatasets and before
  // RestorePosition.
  auto slices = [&](const auto& list) {
    for (const TSlice& slice : list) {
      // For amounts "producedSupply" becomes "producedSupplyValue"; for quantities the name is
      // used as it stands.
      TField* field = rows->FieldByName(QString::fromLatin1(slice.field) + (isValue ? QStringLiteral("Value") : QString()));
      TColor color = clGray;
      if (ColorOptions) ColorOptions->Get_ColorByName(QString::fromLatin1(slice.color), color);
      HintForm->PieSeries->Add(field->AsFloat(), field->DisplayLabel(), color);
    }
  };
  if (supply) slices(kSupplySlices);
  else slices(kDemandSlices);
  DataModule->RestorePosition();
  // Called once the title, subtitle and slices are complete.
  HintForm->PrepareHint();
  return HintForm;
}

void TOVInventoryProfileForm::UpdateCaption() {
  QString text;
  TOVInventoryProfileDatamodule& m = *DataModule;
  if (!m.ItemDataset->IsEmpty()) {
    if (View != 0) {
      // The detail views name the record they show; the multiple view names the current item row
      // and passes true as the second argument only when that is the sole item. Without items the
      // text stays empty.
      text = m.GetItemCode(CurrentChartView()->SelectedRecord(), true);
    } else {
      const int32_t id = m.ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger();
      text = m.GetItemCode(id, m.ItemDataset->RecordCount() == 1);
    }
  }
  AddToCompoundAppletCaption(text);
}
