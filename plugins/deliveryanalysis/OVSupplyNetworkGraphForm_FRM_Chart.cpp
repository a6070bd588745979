// The Supply Network chart's looks: its time axis, the applet's named
// colours, the block colours of each legend mode, the custom legend, the
// title and the hints of blocks and links.

#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

#include <algorithm>
#include <cmath>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "framework/OVUtils_UNT.h"
#include "platform/vcl/Menus.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM_Classes.h"

namespace {

constexpr int32_t SHintStart = 14111, SHintEnd = 14112, SHintLateness = 14114, SHintProject = 14123,
                  SHintWarehouse = 14153, SHintTimeSpan = 14161, SHintQuantity = 14176, SHintOrderCode = 14215;
// The applet's named colours, in registration order.
const char* const kNetworkColors[] = {
    "{F4C366B0-175E-11D3-8447-006097B00644}", "{F4C366B1-175E-11D3-8447-006097B00644}",
    "{F4C366B2-175E-11D3-8447-006097B00644}", "{F4C366B3-175E-11D3-8447-006097B00644}",
    "{F4C366A0-175E-11D3-8447-006097B00644}", "{F4C366A1-175E-11D3-8447-006097B00644}",
    "{F4C366A2-175E-11D3-8447-006097B00644}", "{F4C366A3-175E-11D3-8447-006097B00644}",
    "{F4C366A4-175E-11D3-8447-006097B00644}", "{F4C366A5-175E-11D3-8447-006097B00644}",
    "{F4C366A6-175E-11D3-8447-006097B00644}", "{37345421-44F6-11D3-BCC3-0008C710586E}",
    "{F4C366AA-175E-11D3-8447-006097B00644}", "{F4C366AB-175E-11D3-8447-006097B00644}",
    "{F4C366AC-175E-11D3-8447-006097B00644}", "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}",
    "{97F2ACAD-238B-11D5-9C01-0004AC9684E5}", "{41724CFA-1756-11D3-8448-006097B00644}",
    "{41724CFC-1756-11D3-8448-006097B00644}", "{41724CFB-1756-11D3-8448-006097B00644}"};
// Numbers (from 1) in the table above.
enum : int {
  // Numbers count from one, so readers subtract 1: ColorStatusPlanned, 13, reads
  // kNetworkColors[12]. Inserting or reordering table entries shifts these numbers and those
  // written out in kLegendRows and BlockColor.
  ColorStatusPlanned = 13, ColorStatusFirm = 14, ColorStatusReleased = 15, ColorStatusConfirmed = 16,
  ColorNoStatus = 17, ColorEarly = 18, ColorLate = 19, ColorOnTime = 20
};
constexpr int32_t NoColor = 0x1FFFFFFF;
// The title word of each view.
constexpr int32_t kViewTitles[] = {14164, 14165, 14167, 14168, 14169, 14166};
constexpr int32_t STitle = 14163;
// The custom legend's rows: text, colour number.
const std::vector<std::pair<int32_t, int>> kLegendRows[] = {
    {{14141, 2}, {14142, 3}, {14143, 4}, {14144, 1}},
    {},
    {{14157, ColorEarly}, {14146, ColorOnTime}, {14147, ColorLate}},
    {{14148, ColorStatusPlanned}, {14149, ColorStatusFirm}, {14150, ColorStatusReleased},
     {14221, ColorStatusConfirmed}, {14222, ColorNoStatus}},
    {},
    {}};

}  // namespace

using namespace supply_network_form;

// ---- the time axis

void TOVSupplyNetworkGraphForm::UpdateAxes() {
  // Zero stands for "no date yet", so a series whose extreme is 0 is skipped instead of pulling
  // the axis back to day zero.
  double min = 0, max = 0;
  for (TOVSNGanttSeries* series : GanttSeries) {
    const double low = series->MinXValue(), high = series->MaxXValue();
    if (low != 0 && (min == 0 || low < min)) min = low;
    if (high != 0 && (max == 0 || high > max)) max = high;
  }
  TChartAxis& bottom = *SupplyNetworkChart->BottomAxis();
  bottom.SetAutomatic(true);
  SupplyNetworkChart->LeftAxis()->SetAutomatic(true);
  const bool any = min != 0 || max != 0;
  // The bare range has to be set before SetTimeAxisFormat, which picks the increment from the
  // axis's current minimum and maximum. With no dates the axis stays automatic.
  if (any) bottom.SetMinMax(min, max);
  SetTimeAxisFormat();
  if (any) {
    // Widens the range by half of the increment just chosen, so bars at the edges get some room. A
    // ten-day range with a one-day increment gains half a day on each side.
    const double half = bottom.Increment() / 2;
    bottom.SetMinMax(min - half, max + half);
  }
  // The rows of the visible blocks with half a row to spare, so that the outer rows show whole.
  bool rows = false;
  // Zero is a valid row here, so the rows flag, not the value, tells whether a visible block was
  // met. Visible rows 0 to 4 give an axis from -0.5 to 4.5; with none visible the left axis stays
  // automatic.
  double low = 0, high = 0;
  for (TOVSNGanttSeries* series : GanttSeries)
    for (int i = 0; i < series->Count(); ++i) {
      if (!series->Block(i)->Visible()) continue;
      const double y = series->YValues().Value(i);
      low = rows ? std::min(low, y) : y;
      high = rows ? std::max(high, y) : y;
      rows = true;
    }
  if (rows) SupplyNetworkChart->LeftAxis()->SetMinMax(low - 0.5, high + 0.5);
  SupplyNetworkChart->update();
}

void TOVSupplyNetworkGraphForm::SetTimeAxisFormat() {
  TChartAxis& bottom = *SupplyNetworkChart->BottomAxis();
  // The span is in days, the unit of TDateTime. Up to one day steps by the minute, above one and
  // up to two days by the hour, and anything longer by the day; 1.5 days thus gets hourly steps
  // with times, 10 days daily steps with dates.
  const double span = bottom.Maximum() - bottom.Minimum();
  const double day = GetGroupIncrement(ovgrOneDay);
  if (span <= 1) {
    bottom.SetIncrement(day / 24 / 60);
    bottom.SetDateTimeFormat(FormatSettings().ShortTimeFormat);
  } else if (span > 2) {
    bottom.SetIncrement(day);
    bottom.SetDateTimeFormat(GetGroupDateFormat(ovgrOneDay));
  } else {
    bottom.SetIncrement(day / 24);
    bottom.SetDateTimeFormat(FormatSettings().ShortTimeFormat);
  }
}

// ---- colours, legend and title

void TOVSupplyNetworkGraphForm::RegisterNetworkColors() {
  if (!ColorOptions) return;
  // Captions and defaults come from the colour preferences.
  for (const char* name : kNetworkColors) ColorOptions->RegisterColor(QString::fromLatin1(name), QString(), NoColor, true, 0);
}

void TOVSupplyNetworkGraphForm::PMLegendModeClick(TMenuItem* item) {
  item->SetChecked(true);
  // The mode must be set before the legend refresh and the recolouring below, since the legend
  // callbacks, BlockColor and the title read it.
  LegendMode = uint8_t(item->Tag());
  // Sites and warehouses share this one list and are looked up by id alone, so entries left from
  // the other view would give wrong names and colours. The recolouring below fills it again.
  if (LegendMode == 1 || LegendMode == 5) SiteColors.clear();
  // Colours by order type are the series' own, so the legend is tied to the chart. The other views
  // detach it and supply their rows through the two callbacks.
  if (LegendMode == 4) {
    OVChartLegend->OnGetLegendCount = nullptr;
    OVChartLegend->OnGetLegendInfo = nullptr;
    OVChartLegend->SetCustom(false);
    OVChartLegend->SetChart(SupplyNetworkChart);
  } else {
    OVChartLegend->SetChart(nullptr);
    OVChartLegend->OnGetLegendCount = [this](TObject*, int& count) { OVChartLegendGetLegendCount(count); };
    OVChartLegend->OnGetLegendInfo = [this](TObject*, int index, QString& caption, TColor& color,
                                            TOVLegendShapeType& shape) {
      OVChartLegendGetLegendInfo(index, caption, color);
      shape = ovlstRectangle;
    };
    OVChartLegend->SetCustom(true);
  }
  OVChartLegend->Refresh();
  // Comes last because in the site and warehouse views colouring the blocks is what creates the
  // legend rows; each new one refreshes the legend again.
  RecolorAllBlocks();
}

void TOVSupplyNetworkGraphForm::ApplyLegendMode() {
  // Takes the same path as a menu click, so that menu mark, legend, block colours and title agree.
  // Without the menu item nothing changes.
  if (LegendMode < 6 && LegendModeItems[LegendMode]) PMLegendModeClick(LegendModeItems[LegendMode]);
}

TColor TOVSupplyNetworkGraphForm::BlockColor(TOVSNGanttData& block) {
  auto named = [this](int number) { return ColorOf(QString::fromLatin1(kNetworkColors[number - 1])); };
  // Returns the colour already listed for the id, or creates one and appends it. Blocks with ids
  // 7, 9, 7 leave two entries, the third block reusing the first colour.
  auto listed = [this](int32_t id, const QString& name, bool hls) {
    for (const TOVSiteColorInfos& entry : SiteColors)
      if (entry.Id == id) return entry.Color;
    SiteColors.push_back({id, name, SupplyNetworkChart->CreateUniqueColor(id, hls)});
    OVChartLegend->Refresh();
    return SiteColors.back().Color;
  };
  switch (LegendMode) {
    case 0: {
      // Indexed by constraint type, with slot 0 unused: type 4, no constraint, takes colour number
      // 1. The pairs must match the first row set of kLegendRows.
      const int numbers[] = {0, 2, 3, 4, 1};
      return block.ConstraintType >= 1 && block.ConstraintType <= 4 ? named(numbers[block.ConstraintType]) : TColor(0);
    }
    case 1:
      return listed(block.SiteId, block.SiteCode, true);
    case 2:
      // Both settings are held in seconds and the integer division passes whole days: 86400
      // becomes 1, and so does 129600.
      return ComputeLatenessColor(block.Lateness, MaxLateness, MinLateness, LatenessThreshold / 86400,
                                  LatenessGranularity / 86400, named(ColorLate), named(ColorEarly));
    case 3: {
      // Indexed by status, whose order differs from that of the colour numbers: status 3 takes
      // ColorStatusConfirmed (16) and status 4 ColorStatusReleased (15).
      const int numbers[] = {ColorNoStatus, ColorStatusPlanned, ColorStatusFirm, ColorStatusConfirmed,
                             ColorStatusReleased};
      return block.Status <= 4 ? named(numbers[block.Status]) : TColor(0);
    }
    case 4:
      return block.Series ? block.Series->SeriesColor() : TColor(0);
    case 5:
      return listed(block.WarehouseId, block.WarehouseUniqueCode, false);
  }
  return 0;
}

void TOVSupplyNetworkGraphForm::RecolorBlock(TOVSNGanttData& block) {
  // A negative index means the block has no value in its series to colour. It is then not passed
  // to BlockColor either, so it adds no site or warehouse to the legend.
  if (block.Series && block.ValueIndex >= 0) block.Series->SetValueColor(block.ValueIndex, BlockColor(block));
}

void TOVSupplyNetworkGraphForm::RecolorAllBlocks() {
  for (TOVSNGanttSeries* series : GanttSeries)
    for (int i = 0; i < series->Count(); ++i) RecolorBlock(*series->Block(i));
  SupplyNetworkChart->Title().Text = QStringList{Format(Text(STitle), {Text(kViewTitles[LegendMode < 6 ? LegendMode : 4])})};
  SupplyNetworkChart->update();
}

void TOVSupplyNetworkGraphForm::OVChartLegendGetLegendCount(int& count) {
  // The site and warehouse views count the entries listed so far, so the number grows while blocks
  // are coloured. The others have fixed rows, such as three for lateness.
  count = LegendMode == 1 || LegendMode == 5 ? int(SiteColors.size()) : LegendMode < 6 ? int(kLegendRows[LegendMode].size()) : 0;
}

void TOVSupplyNetworkGraphForm::OVChartLegendGetLegendInfo(int index, QString& caption, TColor& color) {
  if (LegendMode == 1 || LegendMode == 5) {
    // An index out of range leaves caption and colour as the caller set them.
    if (index < 0 || index >= int(SiteColors.size())) return;
    caption = SiteColors[size_t(index)].Name;
    color = SiteColors[size_t(index)].Color;
    return;
  }
  if (LegendMode >= 6 || index < 0 || index >= int(kLegendRows[LegendMode].size())) return;
  const auto& [text, number] = kLegendRows[LegendMode][size_t(index)];
  caption = Text(text);
  color = ColorOf(QString::fromLatin1(kNetworkColors[number - 1]));
}

// ---- hints

void TOVSupplyNetworkGraphForm::SupplyNetworkChartGetHint(int part, TChartAxis* axis, TChartSeries* series, int index,
                                                          QStringList& lines) {
  lines.clear();
  if (part == cpAxis && axis == SupplyNetworkChart->LeftAxis()) return;  // the rows carry no meaning
  // Parts other than a series keep the cleared list, hence no hint.
  if (part == cpSeries) SeriesHint(series, index, lines);
}

void TOVSupplyNetworkGraphForm::SeriesHint(TChartSeries* series, int index, QStringList& lines) {
  lines.clear();
  if (!series || index < 0 || index >= series->Count()) return;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  auto span = [&](double start, double end) {
    // Without the service the difference in days is turned into whole seconds: 1.5 days gives
    // 129600.
    const double seconds = intl ? intl->SecondsBetween(start, end) : std::round((end - start) * 86400);
    return Text(SHintTimeSpan) + DurationToStr(seconds, GetStrToDurUnit(DisplayUnit));
  };
  if (auto* gantt = dynamic_cast<TOVSNGanttSeries*>(series)) {
    const TOVSNGanttData& block = *gantt->Block(index);
    const double start = gantt->StartValues().Value(index), end = gantt->EndValues().Value(index);
    if (block.OrderClassType != SNForecast) lines << Text(SHistoryOrderLine) + block.Code;
    if (block.OrderClassType == SNCustomerOrderLine) lines << Text(SHintOrderCode) + block.CustomerOrderCode;
    lines << Text(SHistoryItem) + block.ItemCode << Text(SHintProject) + block.ProjectCode
          << Text(SHistorySite) + block.SiteCode << Text(SHintWarehouse) + block.WarehouseCode
          << Text(SHintQuantity) + FloatToString(block.Quantity, true) << Text(SHintStart) + SysDateToStr(start)
          << Text(SHintEnd) + SysDateToStr(end);
    // Only these two classes show a duration between start and end.
    if (block.OrderClassType == SNManufacturingOrder || block.OrderClassType == SNDistributionOrder)
      lines << span(start, end);
    lines << Text(SHintLateness) + DurationToStrBest(block.Lateness, ovduDay);
  } else if (series == LinkSeries) {
    // The cast relies on links joining only blocks of the gantt series, whose data objects are
    // TOVSNGanttData.
    auto* predecessor = static_cast<TOVSNGanttData*>(LinkSeries->Source(index));
    auto* successor = static_cast<TOVSNGanttData*>(LinkSeries->Target(index));
    if (!predecessor || !successor) return;
    // A link runs from the predecessor's end to the successor's start, so the time span shown is
    // the gap between the two orders. Both blocks must hold a valid ValueIndex in their series.
    const double from = predecessor->Series->EndValues().Value(predecessor->ValueIndex);
    const double to = successor->Series->StartValues().Value(successor->ValueIndex);
    // A predecessor can hold several allocations to the same successor, so they are added up.
    // Allocations of 30 and 20 from an order of 80 show as 50.00 / 80.00.
    double allocated = 0;
    for (const auto& allocation : predecessor->Allocations)
      if (allocation->SuccessorId == successor->OrderId) allocated += allocation->Quantity;
    lines << Text(SHintStart) + SysDateToStr(from) << Text(SHintEnd) + SysDateToStr(to) << span(from, to)
          << Text(SHintQuantity) + u' ' + QString::number(allocated, 'f', 2) + QStringLiteral(" / ") +
                 QString::number(predecessor->Quantity, 'f', 2);
  }
}
