// The Supply Network applet's grids: the graph data of the blocks, the
// constraints of the picked block with their lines on the chart, and the
// grids' menus and report header.

#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

#include <algorithm>
#include <cmath>

#include "charts/OVReportDBGrid_CMP.h"
#include "charts/OVReportGenerator_CMP.h"
#include "charts/OVChart_CMP.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM_Classes.h"

using namespace supply_network_form;

// ---- the grids and constraint lines

QString TOVSupplyNetworkGraphForm::ConstraintTypeText(int value) {
  // Only 1 to 4 have a text: 1 gives Text(14141) and 4 gives Text(14144). A type that FillBlock
  // could not map is 0 and reads as an empty string.
  return value >= 1 && value <= 4 ? Text(14140 + value) : QString();
}

QString TOVSupplyNetworkGraphForm::StatusText(int value) {
  // Indexed directly by the status, so the order of the ids matters. Status 0, which FillBlock
  // also stores for classes without a status and for unmapped values, shows Text(14222).
  const int32_t texts[] = {14222, 14148, 14149, 14221, 14150};
  return value >= 0 && value <= 4 ? Text(texts[value]) : QString();
}

QString TOVSupplyNetworkGraphForm::OrderTypeText(int classType) {
  // Class 107 is answered with the customer order line's title before the table is searched. Any
  // value not in kSeries, such as the -1 passed by GridPopupMenuPopup, gives an empty string.
  if (classType == 107) return Text(14139);
  for (const TSeriesSpec& spec : kSeries)
    if (spec.classType == classType) return Text(spec.title);
  return {};
}

namespace {

// Holds a RAM table's updates and its dataset's controls until the scope ends.
struct TRowsUpdate {
  TOVRAMTable& table;
  TDataSet& rows;
  TRowsUpdate(TOVRAMTable& t, TDataSet& r) : table(t), rows(r) {
    table.BeginUpdate();
    rows.DisableControls();
  }
  // Runs on exceptions too, so the table and the controls are not left locked. The table's update
  // ends first, and the controls are enabled after it.
  ~TRowsUpdate() {
    table.EndUpdate();
    rows.EnableControls();
  }
};

// Ends when the dataset is empty rather than after a counted number of rows, so it relies on each
// Delete really removing the current row.
void DeleteAll(TDataSet& rows) {
  rows.First();
  while (!rows.IsEmpty()) rows.Delete();
}

}  // namespace

// Rebuilds the grid from the series as they stand, one row for each visible block. Call it after
// blocks are added, hidden or cleared; with empty series it simply empties the grid.
void TOVSupplyNetworkGraphForm::FillGraphData() {
  if (!DataModule || m_closing) return;
  TOVMemoryDataset& rows = *DataModule->GanttDataset;
  // Without the service a duration is plain elapsed time: a block of 1.5 days gives 1.5 * 86400 =
  // 129600 seconds.
  const ComPtr<IOVIntlService> intl = GetIntlService();
  {
    TRowsUpdate update(*DataModule->GanttRAMTable, rows);
    DeleteAll(rows);
    for (TOVSNGanttSeries* series : GanttSeries)
      for (int n = 1; n <= series->VisibleCount(); ++n) {
        // n counts visible blocks from 1, while the series' values are indexed over all blocks.
        // The conversion is what keeps hidden purchase orders out of the grid.
        const int i = series->VisibleIdxToValueIdx(n);
        const TOVSNGanttData& block = *series->Block(i);
        const double start = series->StartValues().Value(i), end = series->EndValues().Value(i);
        auto set = [&rows](const char* field, const OleVariant& value) {
          rows.FieldByName(QString::fromLatin1(field))->SetAsVariant(value);
        };
        rows.Append();
        set("id", OleVariant(block.ID));
        set("code", OleVariant(series->XLabel(i)));
        // Where the block sits: the order's actual dates, or the plan's until it has them.
        set("start", OleVariant::FromDate(start));
        set("end", OleVariant::FromDate(end));
        set("duration", OleVariant(intl ? intl->SecondsBetween(start, end) : int32_t(std::round((end - start) * 86400))));
        set("lateness", OleVariant(int32_t(std::trunc(block.Lateness))));
        set("quantity", OleVariant(block.Quantity));
        set("itemCode", OleVariant(block.ItemCode));
        set("ItemDesciption", OleVariant(block.ItemDescription));
        set("siteCode", OleVariant(block.SiteCode));
        set("warehouseCode", OleVariant(block.WarehouseCode));
        set("dueDate", OleVariant::FromDate(block.DueDate));
        set("actualOrderDate", OleVariant::FromDate(block.ActualOrderDate));
        set("customerOrderCode", OleVariant(block.CustomerOrderCode));
        set("constraintType", OleVariant(ConstraintTypeText(block.ConstraintType)));
        set("status", OleVariant(StatusText(block.Status)));
        set("cls", OleVariant(int32_t(block.OrderClassType)));
        set("orderType", OleVariant(OrderTypeText(block.OrderClassType)));
        rows.Post();
      }
    // Done inside the update scope, so the cursor is already on the current order when the
    // controls are enabled again.
    LocateGraphDataRow(CurrentOrder);
  }
}

void TOVSupplyNetworkGraphForm::LocateGraphDataRow(int32_t orderId) {
  if (DataModule) DataModule->GanttDataset->Locate(QStringLiteral("id"), OleVariant(orderId), {});
}

void TOVSupplyNetworkGraphForm::ClearConstraints() {
  if (!DataModule) return;
  TRowsUpdate update(*DataModule->ConstraintRAMTable, *DataModule->ConstraintDataset);
  DeleteAll(*DataModule->ConstraintDataset);
}

// The old lines go first, so each early return below leaves the chart without constraint lines.
void TOVSupplyNetworkGraphForm::DrawConstraintLines() {
  SupplyNetworkChart->StaticLines().Clear();
  TChartSeries* selected = nullptr;
  int index = -1;
  if (!ShowConstraints || !SupplyNetworkChart->HasSelectedPoint() || CurrentOrder == -1) return;
  SupplyNetworkChart->GetLastSelection(selected, index);
  // The last selection may lie in a series that is not one of the order classes, such as the
  // links; such a selection draws no lines.
  if (std::find(GanttSeries.begin(), GanttSeries.end(), selected) == GanttSeries.end()) return;
  TOVSNGanttData* block = FindBlock(CurrentOrder);
  if (!block) return;
  for (const auto& info : block->ConstraintInfos) {
    // Kind 1 is material, and any other kind is drawn as capacity. Index 0 of kConstraintColors
    // belongs to "none", hence 1 and 2 here.
    const bool material = info->Kind == 1;
    TOVStaticLine* line = SupplyNetworkChart->StaticLines().Add();
    line->SetAxis(ovslaBottomAxis);
    line->SetValue(double(info->RequestedDate));
    line->ReadOnly = true;
    // The pen is changed as a copy and handed back through SetPen.
    TChartPen pen = line->Pen();
    pen.Width = 2;
    pen.Color = ColorOf(QString::fromLatin1(kConstraintColors[material ? 1 : 2]));
    line->SetPen(pen);
    line->SetCaption(Text(material ? 14141 : 14142));
    line->SetVisible(true);
  }
  SupplyNetworkChart->update();
}

// Lists the constraints of the picked block, or those of the visible manufacturing and
// distribution orders when there is no single picked order. The chart's lines are redrawn first,
// even without a data module.
void TOVSupplyNetworkGraphForm::FillConstraints() {
  DrawConstraintLines();
  if (!DataModule) return;
  // Taken off while the rows are rewritten, so that clearing and appending do not fire it row by
  // row. It is set to null explicitly because a moved-from handler need not be empty.
  TDataChangeEvent handler = std::move(ConstraintDataSource->OnDataChange);
  ConstraintDataSource->OnDataChange = nullptr;
  // Puts the handler back on every way out, exceptions included. It refers to the local handler,
  // which is declared earlier and so outlives it.
  struct TAttach {
    TDataSource* source;
    TDataChangeEvent& handler;
    ~TAttach() { source->OnDataChange = std::move(handler); }
  } attach{ConstraintDataSource, handler};
  ClearConstraints();
  // Plain pointers into infos that the blocks own: the blocks must not be cleared before the rows
  // are written.
  std::vector<const TOVPlanningConstraintInfos*> collected;
  TChartSeries* selected = nullptr;
  int index = -1;
  if (SupplyNetworkChart->HasSelectedPoint()) SupplyNetworkChart->GetLastSelection(selected, index);
  // All three conditions are needed: one selected point, a known order, and a selection in an
  // order series. With two blocks selected, the list falls back to that of the visible orders.
  const bool single = SupplyNetworkChart->CountSelectedPoint() == 1 && CurrentOrder != -1 &&
                      std::find(GanttSeries.begin(), GanttSeries.end(), selected) != GanttSeries.end();
  if (single) {
    if (TOVSNGanttData* block = FindBlock(CurrentOrder))
      for (const auto& info : block->ConstraintInfos) collected.push_back(info.get());
  } else {
    for (TOVSNGanttSeries* series : {SeriesOfClassType(SNManufacturingOrder), SeriesOfClassType(SNDistributionOrder)})
      for (int i = 0; i < series->Count(); ++i)
        if (series->Block(i)->Visible())
          for (const auto& info : series->Block(i)->ConstraintInfos) collected.push_back(info.get());
  }
  TOVMemoryDataset& rows = *DataModule->ConstraintDataset;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  // Signed seconds: requested on day 10 and used on day 12.5 gives 216000, and a use before the
  // requested date gives a negative value.
  auto seconds = [&](TDateTime from, TDateTime to) {
    return intl ? intl->SecondsBetween(double(from), double(to)) : int32_t(std::round((double(to) - double(from)) * 86400));
  };
  {
    TRowsUpdate update(*DataModule->ConstraintRAMTable, rows);
    for (const TOVPlanningConstraintInfos* c : collected) {
      auto set = [&rows](const char* field, const OleVariant& value) {
        rows.FieldByName(QString::fromLatin1(field))->SetAsVariant(value);
      };
      rows.Append();
      set("id", OleVariant(c->ConstraintId));
      set("ConstraintType", OleVariant(Text(c->Kind == 1 ? 14141 : 14142)));
      set("ConstraintCode", OleVariant(c->UniqueCode));
      set("RequestedDate", OleVariant::FromDate(c->RequestedDate));
      set("AvailableDate", OleVariant::FromDate(c->AvailableDate));
      set("UsedDate", OleVariant::FromDate(c->UsedDate));
      set("Lateness", OleVariant(seconds(c->RequestedDate, c->UsedDate)));
      set("MinimumLateness", OleVariant(seconds(c->RequestedDate, c->AvailableDate)));
      set("SOCode", OleVariant(c->SOCode));
      set("SOStepCode", OleVariant(c->SOStepCode));
      set("SOStepP", OleVariant(c->SOStepId));
      set("LeadTime", OleVariant(c->LeadTime));
      set("StandardCost", OleVariant(c->StandardCost));
      set("Quantity", OleVariant(c->QuantityNeeded));
      rows.Post();
    }
    // Appending leaves the cursor on the last row; SelectConstraint reads the current one, so the
    // first is made current here.
    if (!collected.empty()) rows.First();
  }
  // The data source's handler is still detached at this point, so the selection has to be brought
  // up to date by a direct call.
  SelectConstraint();
}

void TOVSupplyNetworkGraphForm::SelectConstraint() {
  // Both are reset first, so at most one of them is set afterwards, and neither when the grid is
  // empty.
  SelectedCapacityConstraint = SelectedMaterialConstraint = -1;
  TOVMemoryDataset* rows = DataModule ? DataModule->ConstraintDataset : nullptr;
  if (rows && rows->Active() && !rows->IsEmpty()) {
    const int32_t id = rows->FieldByName(QStringLiteral("id"))->AsInteger();
    const int32_t step = rows->FieldByName(QStringLiteral("SOStepP"))->AsInteger();
    SelectedConstraintDate = rows->FieldByName(QStringLiteral("RequestedDate"))->AsDateTime();
    SelectedSOStep = step;
    // The kind is recognised by the text FillConstraints wrote: Text(14142) for anything but kind
    // 1. Both places must keep using the same text ids.
    if (rows->FieldByName(QStringLiteral("ConstraintType"))->AsString() != Text(14142)) {
      SelectedMaterialConstraint = id;
      SelectedDemandTransaction = DataModule->GetDemandTransactionId(id, step);
    } else {
      SelectedCapacityConstraint = id;
    }
  }
  // Also reached with no constraint selected, so that the details drop the previous one.
  BuildMasterContext();
  NotifyAllDetails();
}

// ---- the grids' menus and report header

void TOVSupplyNetworkGraphForm::GridPopupMenuPopup(TOVReportDBGrid* grid, TPopupMenu* menu, const QStringList& keys) {
  grid->FillDefaultMenuItems(false);
  TOVTable& orders = *DataModule->OrderTable;
  // The table is open just for the header: it is closed on failure before the exception goes on,
  // and below on the normal path.
  try {
    orders.Open();
    if (CurrentOrder != -1 && orders.FindRecordID(CurrentOrder)) {
      // The table holds the stored class number, whereas OrderTypeText expects the class type.
      // Without a mapper or a mapping, -1 is passed and the type stays blank.
      const OleVariant type = Mapper ? Mapper->ReverseMap(OleVariant(kClassTypes),
                                                          OleVariant(orders.FieldByName(QStringLiteral("cls"))->AsInteger()))
                                     : OleVariant::Null();
      const QChar tab = u'\t';
      grid->SetContextHeaderString(orders.FieldByName(QStringLiteral("code"))->AsString() + tab +
                                   OrderTypeText(type.IsNull() || type.IsEmpty() ? -1 : type.ToInteger()) + tab +
                                   orders.FieldByName(QStringLiteral("warehouseItemP.code"))->AsString() + tab +
                                   orders.FieldByName(QStringLiteral("warehouseItemP.siteP.code"))->AsString() + tab +
                                   QStringLiteral("\r\r"));
    }
  } catch (...) {
    orders.Close();
    throw;
  }
  orders.Close();
  FillAutoNavPopupMenu(menu, nullptr, false, &keys, nullptr);
  FillMasterDetailPopupMenu(menu, nullptr);
}

void TOVSupplyNetworkGraphForm::GanttDataGridUpdateReportHeader(TOVReportGenerator* generator) {
  if (generator && DataModule) generator->AddDescription(Text(14214), DataModule->GetOrderCode(CurrentOrder));
}
