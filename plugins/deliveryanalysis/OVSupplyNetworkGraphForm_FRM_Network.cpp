// The Supply Network applet's network: the upstream and downstream services'
// rows read into blocks of the order classes' series and their links, the
// older purchase orders hidden, the block picked, and the navigation history.

#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

#include <algorithm>
#include <cmath>

#include "charts/OVChart_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Menus.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM_Classes.h"

namespace {

using namespace supply_network_form;

constexpr int32_t SReadingObjects = 14108, SNone = 14124, SOrderGone = 14160;
constexpr int32_t CapacityConstraintClassType = 31, MaterialConstraintClassType = 43;
const QString kNoRow = QStringLiteral("Unexpected Order Code (cls field)");

// The classes whose blocks get a mapped status and planning constraints in FillBlock; blocks of
// other classes keep status 0 and no constraints.
bool PlannedSupplyOrder(uint8_t classType) {
  return classType == SNDistributionOrder || classType == SNManufacturingOrder || classType == SNPurchaseOrder ||
         classType == SNSubstitutionOrder;
}

// An order's date, and the date its work starts: the actual ones once the order has them, until
// then the plan's (a supply order's planned end, a demand order's planned date, else the due date).
TDateTime EffectiveDate(const TOVSNNodeRow& row) {
  // The first date that is not 0 wins, 0 being DateField's "no date". With no actual or planned
  // end date, a planned date of 45000 and a due date of 45003, the result is 45000.
  for (TDateTime date : {row.ActualDate, row.PlannedEndDate, row.PlannedDate, row.DueDate})
    if (double(date) != 0) return date;
  return 0;
}

// Without any start date the end is returned, which gives the block no length instead of a start
// at date 0.
TDateTime EffectiveStartDate(const TOVSNNodeRow& row, TDateTime end) {
  for (TDateTime date : {row.ActualStartDate, row.PlannedStartDate, row.DueStartDate})
    if (double(date) != 0) return date;
  return end;
}

// A missing or null return value becomes the invalid record id, which HandleServiceReturn then
// looks up like any other id.
int32_t NetworkResult(TOVDBService& service) {
  ComPtr<IOVFieldValue> value = service.GetService()->Get_ReturnValue();
  return !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
}

// Null, empty and the server's invalid date read as 0.
TDateTime DateField(TDataSet& rows, const QString& name) {
  // FindField allows for a column that is not there, so a row without the field reads the same as
  // one with a null value.
  TField* field = rows.FindField(name);
  if (!field || field->IsNull()) return 0;
  const double value = field->AsFloat();
  return value == double(COVAPIInvalidDateTime) ? TDateTime(0) : field->AsDateTime();
}

QString TextField(TDataSet& rows, const QString& name) {
  TField* field = rows.FindField(name);
  return field ? field->AsString() : QString();
}

// The default of -1 means "no record", which FindBlock rejects. Callers reading a plain number or
// a code to be mapped, such as the status, pass 0 instead.
int32_t IntegerField(TDataSet& rows, const QString& name, int32_t fallback = -1) {
  TField* field = rows.FindField(name);
  return !field || field->IsNull() ? fallback : field->AsInteger();
}

double FloatField(TDataSet& rows, const QString& name) {
  TField* field = rows.FindField(name);
  return !field || field->IsNull() ? 0.0 : field->AsFloat();
}

const QString kPlannedOrder = QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].");
const QString kOrderItem = QStringLiteral("orderP.warehouseItemP.");

}  // namespace

using namespace supply_network_form;

// ---- the network

TOVSNGanttSeries* TOVSupplyNetworkGraphForm::SeriesOfClassType(int32_t classType) const {
  // GanttSeries and kSeries are parallel: entry i of one describes entry i of the other. Adding or
  // moving an order class means changing both in step. An unknown class, -1 included, gives null.
  for (size_t i = 0; i < GanttSeries.size(); ++i)
    if (kSeries[i].classType == classType) return GanttSeries[i];
  return nullptr;
}

TOVSNGanttData* TOVSupplyNetworkGraphForm::FindBlock(int32_t orderId) const {
  // The search is started from the first series, but the block found may belong to another one, so
  // callers go through block->Series. The cast relies on the blocks of these series being
  // TOVSNGanttData.
  if (orderId < 0 || GanttSeries.empty()) return nullptr;
  return static_cast<TOVSNGanttData*>(GanttSeries.front()->FindBlockByID(orderId, true));
}

void TOVSupplyNetworkGraphForm::HideSeries() {
  // SeriesLevel makes hiding nestable: the series are shown only while it is above 0. From level
  // 1, two hides lead to -1; the first ShowSeries reaches 0 and changes nothing, the second
  // reaches 1 and shows them. Each hide therefore needs exactly one show.
  if (--SeriesLevel > 0) return;
  for (TOVSNGanttSeries* series : GanttSeries) series->SetActive(false);
  if (LinkSeries) LinkSeries->SetActive(false);
}

void TOVSupplyNetworkGraphForm::ShowSeries() {
  if (++SeriesLevel <= 0) return;
  // A series without visible blocks stays inactive, even though the level allows showing it.
  for (TOVSNGanttSeries* series : GanttSeries) series->SetActive(series->VisibleCount() > 0);
  if (LinkSeries) LinkSeries->SetActive(true);
}

// Empties the chart, the grids and the history, then reads the current order's upstream network
// afresh. AddNetwork skips orders already on the chart, so a full clear is what brings in changed
// order data.
void TOVSupplyNetworkGraphForm::ResetNetwork() {
  LinkSeries->Clear();
  LinkSeries->SetActive(false);
  for (TOVSNGanttSeries* series : GanttSeries) {
    series->Clear();
    series->SetActive(false);
  }
  FillGraphData();
  MaxLateness = MinLateness = 0;
  // The history holds plain pointers to blocks of the series just cleared, so none of its entries
  // may be kept.
  ClearHistory();
  ClearConstraints();
  SupplyNetworkChart->StaticLines().Clear();
  // Makes the next AddNetwork leave the chart without a selection.
  FirstLoad = true;
  if (CurrentOrder != -1) ProcessNewCo(CurrentOrder, false);
}

// Starts the upstream or downstream service for an order. True means that it was started; its rows
// arrive later through UpstreamDone or DownstreamDone. CurrentOrder is changed even when the
// answer is false.
bool TOVSupplyNetworkGraphForm::ProcessNewCo(int32_t orderId, bool downstream) {
  SupplyNetworkChart->StaticLines().Clear();
  CurrentOrder = orderId;
  if (!IsOrderOfClass(ClassIdOf(SNOrder), CurrentOrder)) {
    LocMessageDlg(Text(SOrderGone), mtInformation, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  TOVSupplyNetworkGraphDataModule& m = *DataModule;
  TOVDBService& service = downstream ? *m.DownstreamSupplyNetworkService : *m.UpStreamSupplyNetworkService;
  // A service that is still running is not started again; the caller gets false and must finish
  // its own display work.
  if (IsDBServiceRunning(service.GetService().get())) return false;
  // The tables still hold the previous result; they are closed before the rollback and the new
  // run, and HandleServiceReturn opens them again.
  for (TOVTable* table : {m.LinkTable, m.NodeTable, m.SupplyNetworkTable}) table->Close();
  if (m.UsesOriginalTransaction()) m.OriginalServiceTransaction->Rollback(true);
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(CurrentOrder));
  // Paired with the EndBusy in HandleServiceReturn, which the callback reaches through either of
  // the two Done methods.
  StartBusy();
  StartDBService(service.GetService().get(), 0, [this, downstream](IOVDBService*, int32_t, int32_t code, bool) {
    // The service may finish while the form is closing; nothing of the form's data may be touched
    // then.
    if (m_closing || !DataModule) return;
    if (downstream) DownstreamDone(code);
    else UpstreamDone(code);
  });
  return true;
}

void TOVSupplyNetworkGraphForm::UpstreamDone(int32_t resultCode) {
  // A supply order given as the initial order is followed both ways: once its upstream rows are
  // in, a second pass reads the downstream ones. Other orders need the one pass.
  const bool followDown = InitialOrder == CurrentOrder && IsOrderOfClass(ClassIdOf(SNSupplyOrder), InitialOrder);
  // An extra hide around the one in HandleServiceReturn. Without it the half-built network would
  // appear between the two passes.
  if (followDown) HideSeries();
  HandleServiceReturn(false, resultCode);
  if (followDown) {
    // The chart stays hidden until the downstream pass is in (or could not start).
    m_hiddenForDownstream = ProcessNewCo(InitialOrder, true);
    // No downstream pass will come to undo the extra hide, so it is undone here to keep
    // SeriesLevel balanced.
    if (!m_hiddenForDownstream) ShowSeries();
  } else {
    FillGraphData();
  }
}

// Also ends downstream passes started by a click on the chart. Those had no extra hide, and a
// ShowSeries for them would raise SeriesLevel too far; the flag tells the two cases apart.
void TOVSupplyNetworkGraphForm::DownstreamDone(int32_t resultCode) {
  HandleServiceReturn(true, resultCode);
  // Only the second pass of the master's supply order was hidden for.
  if (m_hiddenForDownstream) ShowSeries();
  m_hiddenForDownstream = false;
  FillGraphData();
}

// Copies the node table's current row without moving the cursor. Columns that are absent or null
// for an order's class come back as 0, -1 or an empty text from the field helpers, so one reader
// serves all classes.
TOVSNNodeRow TOVSupplyNetworkGraphForm::ReadNodeRow() {
  TOVTable& rows = *DataModule->NodeTable;
  TOVSNNodeRow row;
  row.OrderId = IntegerField(rows, QStringLiteral("orderP"));
  row.OrderClass = IntegerField(rows, QStringLiteral("orderP.cls"));
  row.Code = TextField(rows, QStringLiteral("orderP.code"));
  row.CustomerOrderCode = TextField(rows, QStringLiteral("orderP.[BODemandOrder].[BOCustomerOrderLine].customerOrderP.code"));
  row.Quantity = FloatField(rows, QStringLiteral("orderP.quantity"));
  row.ConstraintType = IntegerField(rows, QStringLiteral("constraintType"), 0);
  row.Lateness = FloatField(rows, QStringLiteral("orderP.lateness"));
  row.PlannedStartDate = DateField(rows, kPlannedOrder + QStringLiteral("plannedStartDate"));
  // Kept separately because FillBlock ignores the lateness of some orders that have no planned
  // start.
  row.HasPlannedStart = double(row.PlannedStartDate) != 0;
  row.PlannedEndDate = DateField(rows, kPlannedOrder + QStringLiteral("plannedEndDate"));
  row.DueStartDate = DateField(rows, kPlannedOrder + QStringLiteral("dueStartDate"));
  row.PlannedDate = DateField(rows, QStringLiteral("orderP.[BODemandOrder].plannedDate"));
  row.DueDate = DateField(rows, QStringLiteral("orderP.dueDate"));
  row.ActualStartDate = DateField(rows, QStringLiteral("orderP.actualStartDate"));
  row.ActualDate = DateField(rows, QStringLiteral("orderP.actualDate"));
  row.ActualOrderDate = DateField(rows, kPlannedOrder + QStringLiteral("[BOPurchaseOrder].actualOrderDate"));
  row.Status = IntegerField(rows, kPlannedOrder + QStringLiteral("status"), 0);
  row.SiteCode = TextField(rows, kOrderItem + QStringLiteral("siteP.code"));
  row.SiteId = IntegerField(rows, kOrderItem + QStringLiteral("siteP"));
  row.WarehouseUniqueCode = TextField(rows, kOrderItem + QStringLiteral("warehouseP.uniqueCode"));
  row.WarehouseCode = TextField(rows, kOrderItem + QStringLiteral("warehouseP.code"));
  row.WarehouseId = IntegerField(rows, kOrderItem + QStringLiteral("warehouseP"));
  row.ItemCode = TextField(rows, kOrderItem + QStringLiteral("itemP.code"));
  row.ItemDescription = TextField(rows, kOrderItem + QStringLiteral("description"));
  row.ProjectCode = TextField(rows, kOrderItem + QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"));
  return row;
}

// Reads a finished service's result into plain rows and hands them to AddNetwork. Whatever the
// outcome, the progress bar, the busy state and the series' level are restored on return.
void TOVSupplyNetworkGraphForm::HandleServiceReturn(bool downstream, int32_t resultCode) {
  HideSeries();
  // While this is set, SupplyNetworkChartAfterSelectionChange returns at once, so the selections
  // AddNetwork makes do not start further loads.
  Building = true;
  CaptureProgressBar(m_progressCookie, false);
  SetProgress(m_progressCookie, 0, Format(Text(SReadingObjects), {0, 0}));
  // Its destructor runs on each return below and on exceptions. Building is reset last, so a
  // selection change raised while the series are shown again is still ignored.
  struct TEnd {
    TForm_* form;
    ~TEnd() {
      form->ReleaseProgressBar(form->m_progressCookie);
      form->m_progressCookie = 0;
      form->ShowSeries();
      form->EndBusy();
      form->Building = false;
    }
  } end{this};
  // Any code but 0 leaves the chart as it was; the clean-up above still runs.
  if (resultCode != 0) return;
  TOVSupplyNetworkGraphDataModule& m = *DataModule;
  m.SupplyNetworkTable->Open();
  if (!m.SupplyNetworkTable->FindRecordID(
          NetworkResult(downstream ? *m.DownstreamSupplyNetworkService : *m.UpStreamSupplyNetworkService)))
    return;
  m.NodeTable->Open();
  m.LinkTable->Open();
  // Nodes and links are copied out completely before any block is built, so the building does not
  // depend on these tables' cursors.
  std::vector<TOVSNNodeRow> nodes;
  for (m.NodeTable->First(); !m.NodeTable->Eof(); m.NodeTable->Next()) nodes.push_back(ReadNodeRow());
  std::vector<TOVSNLinkRow> links;
  TOVTable& linkRows = *m.LinkTable;
  for (linkRows.First(); !linkRows.Eof(); linkRows.Next())
    links.push_back({IntegerField(linkRows, QStringLiteral("orderPredP")), IntegerField(linkRows, QStringLiteral("orderSuccP")),
                     FloatField(linkRows, QStringLiteral("allocQuantity"))});
  m.LinkTable->Close();
  AddNetwork(nodes, links);
}

void TOVSupplyNetworkGraphForm::FillBlock(TOVSNGanttData& block, const TOVSNNodeRow& row, uint8_t classType) {
  // Turns a stored value into the enumeration's number within the given domain. Without a mapper
  // or a mapping it yields 0, which stands outside the valid constraint types.
  auto reverse = [this](const char* domain, int32_t value) {
    const OleVariant mapped = Mapper ? Mapper->ReverseMap(OleVariant(QString::fromLatin1(domain)), OleVariant(value))
                                     : OleVariant::Null();
    return mapped.IsNull() || mapped.IsEmpty() ? 0 : mapped.ToInteger();
  };
  block.OrderClassType = classType;
  block.Code = row.Code;
  block.Quantity = row.Quantity;
  block.OrderId = row.OrderId;
  block.ConstraintType = uint8_t(reverse("U_TBOPlanConstraintType", row.ConstraintType));
  // Translates the type into a position in kConstraintColors, where "none" comes first: type 4
  // takes colour 0, type 2 takes colour 2. The -1 in slot 0 is never used, because the check below
  // admits 1 to 4.
  const int colorIndex[] = {-1, 1, 2, 3, 0};
  if (block.ConstraintType >= 1 && block.ConstraintType <= 4)
    block.Color = ColorOf(QString::fromLatin1(kConstraintColors[colorIndex[block.ConstraintType]]));
  block.DueDate = row.DueDate;
  block.Status = PlannedSupplyOrder(classType) ? uint8_t(reverse("U_TBOSOStatus", row.Status)) : 0;
  block.ActualOrderDate = row.ActualOrderDate;
  const bool fromStart = classType == SNManufacturingOrder || classType == SNDistributionOrder;
  // A manufacturing or distribution order without a planned start counts as on time, so its stored
  // lateness does not widen the range below.
  block.Lateness = fromStart && !row.HasPlannedStart ? 0 : row.Lateness;
  // The range begins at 0 on both sides and only widens until ResetNetwork. With a maximum of
  // 3600, a lateness of 5400.6 raises it to 5401, while -100 can lower only the minimum.
  if (block.Lateness > MaxLateness) MaxLateness = std::round(block.Lateness);
  else if (block.Lateness < MinLateness) MinLateness = std::round(block.Lateness);
  block.CustomerOrderCode = row.CustomerOrderCode;
  block.ActualStartDate = row.ActualStartDate;
  block.ActualDate = row.ActualDate;
  block.SiteCode = row.SiteCode;
  block.SiteId = row.SiteId;
  block.WarehouseUniqueCode = row.WarehouseUniqueCode;
  block.WarehouseCode = row.WarehouseCode;
  block.WarehouseId = row.WarehouseId;
  block.ItemCode = row.ItemCode;
  block.ItemDescription = row.ItemDescription;
  block.ProjectCode = row.ProjectCode.isEmpty() ? Text(SNone) : row.ProjectCode;
  if (PlannedSupplyOrder(classType)) ReadConstraintInfos(block);
  RecolorBlock(block);
}

// Runs one query for the block's order and appends what it finds. It does not clear the list
// first, so it must be called once per block, as AddNetwork does by filling only new ones.
void TOVSupplyNetworkGraphForm::ReadConstraintInfos(TOVSNGanttData& block) {
  TOVTable& rows = *DataModule->PlanningConstraintTable;
  rows.Close();
  // An empty filter replaces the one left by the previous block; AddOVFilter then adds this
  // order's condition to it.
  rows.SetFilter(TOVFilter(&rows));
  AddOVFilter(rows, QStringLiteral("SOStepP.plannedSupplyOrderP"), ovapicoEqual, OleVariant(block.OrderId));
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    auto info = std::make_unique<TOVPlanningConstraintInfos>();
    const OleVariant kind = Mapper ? Mapper->ReverseMap(OleVariant(kClassTypes),
                                                        OleVariant(IntegerField(rows, QStringLiteral("constraintP.cls"))))
                                   : OleVariant::Null();
    const int32_t type = kind.IsNull() || kind.IsEmpty() ? 0 : kind.ToInteger();
    // A class that is neither of the two, or has no mapping, becomes 0. The grid and the chart's
    // lines treat whatever is not 1 as capacity.
    info->Kind = type == MaterialConstraintClassType ? 1 : type == CapacityConstraintClassType ? 2 : 0;
    info->UniqueCode = TextField(rows, QStringLiteral("constraintP.uniqueCode"));
    info->ConstraintId = IntegerField(rows, QStringLiteral("constraintP"));
    info->RequestedDate = DateField(rows, QStringLiteral("requestedDate"));
    info->AvailableDate = DateField(rows, QStringLiteral("availableDate"));
    info->UsedDate = DateField(rows, QStringLiteral("usedDate"));
    info->SOCode = TextField(rows, QStringLiteral("SOStepP.plannedSupplyOrderP.code"));
    info->SOStepCode = TextField(rows, QStringLiteral("SOStepP.code"));
    info->SOStepId = IntegerField(rows, QStringLiteral("SOStepP"));
    info->LeadTime = IntegerField(rows, QStringLiteral("constraintP.[BOWarehouseItem].leadTime"), 0);
    info->StandardCost = FloatField(rows, QStringLiteral("constraintP.[BOWarehouseItem].standardCost"));
    block.ConstraintInfos.push_back(std::move(info));
  }
  rows.Close();
  // The look-ups read other tables: after the walk.
  for (auto& info : block.ConstraintInfos)
    info->QuantityNeeded = DataModule->GetDemandQuantity(info->ConstraintId, info->SOStepId);
}

// Adds one pass to what the chart already shows. Blocks must exist before links, links before
// untangling, and the sort must come before any use of a ValueIndex, since it can change a block's
// position.
void TOVSupplyNetworkGraphForm::AddNetwork(const std::vector<TOVSNNodeRow>& nodes,
                                           const std::vector<TOVSNLinkRow>& links) {
  const int total = int(nodes.size() + links.size());
  int count = 0;
  auto progress = [&] {
    ++count;
    // Multiplied before dividing, as these are integers: 30 of 40 gives 3000 / 40 = 75, where 30 /
    // 40 would give 0.
    SetProgress(m_progressCookie, total ? count * 100 / total : 100, Format(Text(SReadingObjects), {count, total}));
  };
  for (const TOVSNNodeRow& row : nodes) {
    const OleVariant mapped =
        Mapper ? Mapper->ReverseMap(OleVariant(kClassTypes), OleVariant(row.OrderClass)) : OleVariant::Null();
    const int32_t classType = mapped.IsNull() || mapped.IsEmpty() ? -1 : mapped.ToInteger();
    if (TOVSNGanttSeries* series = SeriesOfClassType(classType)) {
      // The passes overlap, at least in the order they start from. An order already on the chart
      // keeps its block and its data.
      if (!series->FindBlockByID(row.OrderId, true)) {
        const auto& spec = kSeries[std::find(GanttSeries.begin(), GanttSeries.end(), series) - GanttSeries.begin()];
        // Warehouse orders sit at their due date. With a planned start of 45000, a planned end of
        // 45002 and no actual dates, a manufacturing order spans the two days, while a purchase
        // order is a point at 45002.
        const TDateTime end = spec.dates == TSeriesSpec::AtDue ? row.DueDate : EffectiveDate(row);
        const TDateTime start = spec.dates == TSeriesSpec::AtDue             ? row.DueDate
                                : spec.dates == TSeriesSpec::FromActualStart ? EffectiveStartDate(row, end)
                                                                             : end;
        const int index = series->AddGanttWithColor(double(start), double(end), 0, row.Code, row.OrderId, ovgsDefault,
                                                    series->SeriesColor());
        // The index holds only until the sort further down, so the block is filled straight away.
        FillBlock(*series->Block(index), row, uint8_t(classType));
      }
    } else {
      // The order's class is not one of the chart's, or could not be mapped. The row is skipped
      // after the message and still counts as progress.
      LocMessageDlg(kNoRow, mtInformation, TMsgDlgButtons{mbOK}, 0);
    }
    progress();
  }
  for (const TOVSNLinkRow& link : links) {
    // A link is entered from whichever end is on the chart, the predecessor first. The other end
    // may be unknown: it is stored by id. Links with neither end on the chart are passed over.
    if (TOVSNGanttData* predecessor = FindBlock(link.Predecessor)) {
      predecessor->AddSuccessorByID(link.Successor, LinkSeries, QString());
      // A link met again (both passes give it) allocates once.
      const bool known = std::any_of(predecessor->Allocations.begin(), predecessor->Allocations.end(),
                                     [&](const auto& a) { return a->SuccessorId == link.Successor; });
      if (!known) predecessor->Allocations.push_back(std::make_unique<TOVAllocQtyBySucc>(
                      TOVAllocQtyBySucc{link.AllocQuantity, link.Successor}));
    } else if (TOVSNGanttData* successor = FindBlock(link.Successor)) {
      successor->AddPredecessorByID(link.Predecessor, LinkSeries, QString());
    }
    progress();
  }
  // The links were entered by order id, so they are updated once all blocks of this pass are
  // there.
  GanttSeries.front()->UpdateLinksByID(false);
  for (TOVSNGanttSeries* series : GanttSeries) series->Sort(series->StartValues(), loAscending);
  if (ShowLatestPOOnly) HideOlderPurchaseOrders();
  // Looked up after the sort, and null if the service did not return the current order; history
  // and selection are skipped then.
  TOVSNGanttData* block = FindBlock(CurrentOrder);
  if (block) {
    // y is handed through the call and may come back changed, so it is set to 0 again before the
    // other direction is laid out.
    double y = 0;
    block->Series->UnTangle(block, y, -1);
    y = 0;
    block->Series->UnTangle(block, y, +1);
    PushHistory(block);
  }
  SupplyNetworkChart->ClearSelection(true);
  // The first network stays unselected, so FillConstraints lists the constraints of all visible
  // manufacturing and distribution orders rather than those of one block.
  if (FirstLoad) FirstLoad = false;
  else if (block) SupplyNetworkChart->AddSelection(block->Series, block->ValueIndex);
  SupplyNetworkChart->update();
  // Building keeps the selection handler from running for the changes above, so its follow-up work
  // is done here directly.
  FillConstraints();
  UpdateAxes();
  NotifyAllDetails();
}

// Among the purchase orders feeding the same successor, keeps the one that starts last. With
// starts 10, 20 and 15, the second replaces and hides the first; the third is hidden too if it has
// fewer than two successors.
void TOVSupplyNetworkGraphForm::HideOlderPurchaseOrders() {
  TOVSNGanttSeries* purchases = SeriesOfClassType(SNPurchaseOrder);
  for (int i = 0; i < purchases->Count(); ++i) {
    TOVSNGanttData* order = purchases->Block(i);
    // Orders hidden in an earlier round are skipped, as are those without a successor, which have
    // nothing to be compared through.
    if (!order->Visible() || order->GetSuccessorsCount() == 0) continue;
    TOVGanttData* best = nullptr;
    // Just the first successor is looked at. Its predecessors can be of any class, so the others
    // are filtered out by their series.
    for (TOVGanttData* candidate : order->GetSuccessors(0)->Predecessors()) {
      if (candidate->Series != purchases || !candidate->Visible()) continue;
      const double start = purchases->StartValues().Value(candidate->ValueIndex);
      if (!best) {
        best = candidate;
      } else if (start > purchases->StartValues().Value(best->ValueIndex)) {
        best->SetVisible(false);
        best = candidate;
      } else if (candidate->GetSuccessorsCount() < 2) {
        candidate->SetVisible(false);
      }
    }
  }
  SupplyNetworkChart->update();
}

// Follows a new selection. The chart passes itself as sender, and GoToHistoryEntry passes null; a
// null sender expands the network whatever FollowNewLinks says, but neither loads rows nor adds to
// the history.
void TOVSupplyNetworkGraphForm::SupplyNetworkChartAfterSelectionChange(TObject* sender) {
  if (Building || InSelection) return;
  AddToCompoundAppletCaption(QString());
  // Reset first, so an empty selection or one outside the order series leaves no current order
  // behind.
  CurrentOrder = -1;
  if (!SupplyNetworkChart->HasSelectedPoint()) {
    FillConstraints();
  } else {
    TChartSeries* selected = nullptr;
    int index = -1;
    SupplyNetworkChart->GetLastSelection(selected, index);
    // Null for a series of another kind, such as one that holds links, which ends the handling of
    // the selection here.
    auto* series = dynamic_cast<TOVSNGanttSeries*>(selected);
    if (series && index >= 0 && index < series->Count() &&
        std::find(GanttSeries.begin(), GanttSeries.end(), series) != GanttSeries.end()) {
      // Set while the network is rearranged, so that selection changes caused by this work do not
      // come back in. The guard object clears it on exceptions as well.
      InSelection = true;
      struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
      } done{InSelection};
      TOVSNGanttData* block = series->Block(index);
      CurrentOrder = block->ID;
      AddToCompoundAppletCaption(block->Code);
      const bool fromChart = sender == SupplyNetworkChart;
      bool loading = false;
      HideSeries();
      try {
        if (!sender || FollowNewLinks) series->NetworkDisplay(block, false, true, false);
        if (fromChart && FollowNewLinks) {
          // Links that still ask for orders not on the chart are loaded, the upstream ones first;
          // the downstream pass is started only if there are none. One click starts at most one
          // service here.
          if (block->GetPredecessorRequestsCount() > 0) loading = ProcessNewCo(block->ID, false);
          else if (block->GetSuccessorRequestsCount() > 0) loading = ProcessNewCo(block->ID, true);
        }
      } catch (...) {
        // Without this an exception would leave SeriesLevel one too low and the series hidden for
        // good.
        ShowSeries();
        throw;
      }
      ShowSeries();
      // With a service under way, AddNetwork and the Done methods do this work when the rows
      // arrive. Doing it here as well would enter the block in the history too early.
      if (!loading) {
        if (ShowLatestPOOnly) HideOlderPurchaseOrders();
        FillConstraints();
        if (FollowNewLinks || !sender) {
          series->ExpandY(0, true, true);
          double y = 0;
          series->UnTangle(block, y, -1);
          y = 0;
          series->UnTangle(block, y, +1);
          SupplyNetworkChart->LeftAxis()->SetAutomatic(true);
          FillGraphData();
          // Moving through the history must not add to it, so only clicks on the chart are
          // recorded.
          if (fromChart) PushHistory(block);
          UpdateAxes();
        }
        LocateGraphDataRow(CurrentOrder);
      }
    }
  }
  // Reached without an order too, so that the details follow the selection being cleared.
  BuildMasterContext();
  NotifyAllDetails();
}

// ---- the navigation history

QString TOVSupplyNetworkGraphForm::HistoryLine(const TOVSNGanttData& block) {
  const QString gap = QStringLiteral("     ");
  return Text(SHistoryOrderLine) + block.Code + gap + Text(SHistoryItem) + block.ItemCode + gap + Text(SHistorySite) + block.SiteCode;
}

void TOVSupplyNetworkGraphForm::ClearHistory() {
  History.clear();
  NavigationComboBox->Items().Clear();
  HistoryIndex = -1;
  UpdateNavigationButtons();
}

// Adds a visited block after the current entry and makes it current. A block that is already
// current is not entered twice in a row, though it may appear again elsewhere.
void TOVSupplyNetworkGraphForm::PushHistory(TOVSNGanttData* block) {
  if (!block) return;
  if (HistoryIndex != -1 && History[size_t(HistoryIndex)] == block) return;
  // After the current entry; the entries beyond it stay.
  HistoryIndex = HistoryIndex == -1 ? int32_t(History.size()) : HistoryIndex + 1;
  // With entries 0 to 2 and 1 current, the new one becomes 2 and the old 2 moves to 3. With no
  // current entry, it goes to the end.
  History.insert(History.begin() + HistoryIndex, block);
  // The combo box mirrors History position for position; its index is used directly as the history
  // index, so both must be changed together.
  NavigationComboBox->Items().InsertObject(HistoryIndex, HistoryLine(*block), block);
  UpdateNavigationButtons();
}

// Brings the controls in line with HistoryIndex. With three entries and index 0, only the forward
// buttons are enabled; with -1, neither direction is.
void TOVSupplyNetworkGraphForm::UpdateNavigationButtons() {
  const int32_t count = int32_t(History.size());
  const bool back = HistoryIndex > 0, forward = HistoryIndex >= 0 && HistoryIndex < count - 1;
  BackwardSpeedButton->setEnabled(back);
  BackwardHistorySpeedButton->setEnabled(back);
  ForwardSpeedButton->setEnabled(forward);
  ForwardHistorySpeedButton->setEnabled(forward);
  NavigationComboBox->SetItemIndex(HistoryIndex);
  NavigationComboBox->setEnabled(count > 0);
}

void TOVSupplyNetworkGraphForm::GoToHistoryEntry() {
  // Callers change HistoryIndex before calling, so it is checked here before it is used. The combo
  // box, for one, may report no selected item.
  if (HistoryIndex < 0 || HistoryIndex >= int32_t(History.size())) return;
  UpdateNavigationButtons();
  TOVSNGanttData* block = History[size_t(HistoryIndex)];
  {
    struct TBuilding {
      bool& flag;
      ~TBuilding() { flag = false; }
    } building{Building};
    // Clearing and adding would each trigger the selection handler; Building holds it off. The
    // inner scope must end before the direct call below, which would otherwise return at once.
    Building = true;
    SupplyNetworkChart->ClearSelection(true);
    SupplyNetworkChart->AddSelection(block->Series, block->ValueIndex);
    SupplyNetworkChart->update();
  }
  SupplyNetworkChart->update();
  // The null sender marks a move through the history: the block's network is displayed, but no new
  // entry is made.
  SupplyNetworkChartAfterSelectionChange(nullptr);
}

void TOVSupplyNetworkGraphForm::BackwardForwardSpeedButtonClick(TObject* sender) {
  HistoryIndex += sender == BackwardSpeedButton ? -1 : 1;
  GoToHistoryEntry();
}

void TOVSupplyNetworkGraphForm::NavigationComboBoxChange() {
  // UpdateNavigationButtons sets the item itself; a change to the entry that is already current
  // needs no navigation.
  if (NavigationComboBox->ItemIndex() == HistoryIndex) return;
  HistoryIndex = NavigationComboBox->ItemIndex();
  GoToHistoryEntry();
}

void TOVSupplyNetworkGraphForm::HistorySpeedButtonClick(TObject* sender) {
  while (HistoryPopupMenu->Items()->Count() > 0) HistoryPopupMenu->Items()->Items(0)->Free();
  // The button decides the direction. With five entries and index 2, backward lists 1 and 0,
  // forward lists 3 and 4, nearest first.
  const int step = sender == BackwardHistorySpeedButton ? -1 : 1;
  const int32_t last = int32_t(History.size()) - 1;
  // From the entry next to the current one to the first (backward) or the last (forward).
  for (int32_t i = HistoryIndex + step; i >= 0 && i <= last; i += step) {
    auto* item = new TMenuItem(HistoryPopupMenu);
    item->SetCaption(NavigationComboBox->Items().Strings(i));
    // The tag is the entry's absolute position in the history, not its place in the menu. The menu
    // is rebuilt on each click, so positions shifted by later insertions are not reused.
    item->SetTag(i);
    item->OnClick = [this, item](TObject*) {
      HistoryIndex = item->Tag();
      GoToHistoryEntry();
    };
    HistoryPopupMenu->Items()->Add(item);
  }
  // The cast is unchecked, so this handler may be attached to speed buttons only.
  auto* button = static_cast<TSpeedButton*>(sender);
  const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
  HistoryPopupMenu->Popup(corner.x(), corner.y());
}

void TOVSupplyNetworkGraphForm::NavigationPanelResize() {
  // Fills the panel up to a margin of 8, but never below 80. With the box at 60, a panel of 300
  // gives 232, while one of 120 would give 52 and so yields 80.
  NavigationComboBox->SetWidth(std::max(80, NavigationPanel->Width() - NavigationComboBox->Left() - 8));
}
