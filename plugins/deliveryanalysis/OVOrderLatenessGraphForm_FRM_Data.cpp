// The Order Lateness applet's data: the request list of items, sites, site
// groups and partners dropped on the chart or picked, the legends' tables,
// and the lateness services' rows read into the points of the chart.

#include "plugins/deliveryanalysis/OVOrderLatenessGraphForm_FRM.h"

#include <algorithm>
#include <set>

#include "charts/OVChart_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "framework/OVDragObject_CMP.h"

namespace {

// Text ids given to Text(). SDecreasedLateness is the first of three consecutive ids:
// FillLatenessTable adds 0, 1 and 2 to it, giving 14218, 14219 and 14220.
constexpr int32_t SItem = 14156, SDemandOrder = 14178, SSupplyOrder = 14179, SBusinessPartner = 14192,
                  SLocation = 14193, SDecreasedLateness = 14218;

TField* FieldOf(TDataSet& dataSet, const QString& name) { return dataSet.FindField(name); }

// A field the dataset lacks reads as empty text instead of raising. AppendPoint relies on this
// when it tries one path after another and skips those that give nothing.
QString TextOf(TDataSet& dataSet, const QString& name) {
  TField* field = FieldOf(dataSet, name);
  return field ? field->AsString() : QString();
}

// The fallback covers both a missing field and a null one. Callers that treat the result as a
// record id pass -1, so that "no record" stays distinct from the default 0.
int32_t IntegerOf(TDataSet& dataSet, const QString& name, int32_t fallback = 0) {
  TField* field = FieldOf(dataSet, name);
  return !field || field->IsNull() ? fallback : field->AsInteger();
}

double FloatOf(TDataSet& dataSet, const QString& name) {
  TField* field = FieldOf(dataSet, name);
  return !field || field->IsNull() ? 0.0 : field->AsFloat();
}

// Prefixes of field paths into the lateness rows. Both end in a dot, so a field name can be
// appended directly.
const QString kLineOf = QStringLiteral("orderP.[BODemandOrder].[BOCustomerOrderLine].");
const QString kItemOf = QStringLiteral("orderP.warehouseItemP.");

}  // namespace

void TOVOrderLatenessGraphForm::SetNeedsUpdate(bool value) {
  NeedsUpdate = value;
  UpdateButton->SetEnabled(value);
}

namespace {

// The keys a drop reads, in the order it reads them.
const char* const kDropKeys[] = {"BOCustomer.Id",          "BOSupplier.Id",
                                 "BOSiteGroup.Id",         "BOSite.Id",
                                 "BOWarehouse.Id",         "BOBuyerPlanner.Id",
                                 "BOWarehouseItemGroup.Id", "BOWarehouseItemFamily.Id",
                                 "BOWarehouseSKUItem.Id",  "BOItemFamily.Id",
                                 "BOSKUItem.Id",           "BOWarehouseItem.Id",
                                 "BOPlanningWarehouseItemGroup.Id"};

// The kind a key adds; the two warehouse item keys add two entries (-1 here).
int32_t KindOfKey(const QString& key) {
  // Built once, at the first call. BOWarehouseItemFamily.Id and BOWarehouseSKUItem.Id are left out
  // on purpose: they get -1, and AddDroppedKeys must route them to AddWarehouseItemEntries before
  // the kind is used.
  static const QHash<QString, int32_t> kinds = {
      {"BOCustomer.Id", RequestCustomer},         {"BOSupplier.Id", RequestSupplier},
      {"BOSiteGroup.Id", RequestSiteGroup},       {"BOSite.Id", RequestSite},
      {"BOWarehouse.Id", RequestWarehouse},       {"BOWarehouseItemGroup.Id", RequestItemGroup},
      {"BOItemFamily.Id", RequestItemFamily},     {"BOSKUItem.Id", RequestSKUItem},
      {"BOBuyerPlanner.Id", RequestBuyerPlanner}, {"BOWarehouseItem.Id", RequestWarehouseItem},
      {"BOPlanningWarehouseItemGroup.Id", RequestPlanningItemGroup}};
  return kinds.value(key, -1);
}

// A null master or a failed call counts as no keys, so the sums and comparisons in
// MainChartDragOver need no error handling of their own.
int32_t KeyCount(IOVMasterData* master, const char* key) {
  int32_t count = 0;
  return master && master->Get_KeyCount(QString::fromLatin1(key), count) == S_OK ? count : 0;
}

}  // namespace

// Accepts a drag that carries at least one key the drop can read. One partner of the wrong side
// refuses the whole drag: with OrderMode 0, three items and one supplier are turned down together.
bool TOVOrderLatenessGraphForm::MainChartDragOver(TObject* source) {
  if (!source || source->ClassName() != QLatin1String("TOVDragObject")) return false;
  try {
    ComPtr<IOVMasterData> master = DraggedMasterData(source);
    if (!master) return false;
    int32_t total = 0;
    for (const char* key : kDropKeys) total += KeyCount(master.get(), key);
    if (Options->OrderMode == 0 && KeyCount(master.get(), "BOSupplier.Id") > 0) return false;
    if (Options->OrderMode == 1 && KeyCount(master.get(), "BOCustomer.Id") > 0) return false;
    return total > 0;
  } catch (const std::exception&) {
    return false;
  }
}

// Adds what was dropped and reports nothing back. AddEntry moves LegendMode even when the list
// takes no new entry, so the mode is saved first and put back when the drop added nothing.
void TOVOrderLatenessGraphForm::MainChartDragDrop(TObject* source, bool onChart) {
  const uint8_t legendMode = Options->LegendMode;
  bool added = false;
  if (source && source->ClassName() == QLatin1String("TOVDragObject")) {
    try {
      ComPtr<IOVMasterData> master = DraggedMasterData(source);
      // The order of kDropKeys also decides the legend, since the last key that reaches AddEntry
      // sets the mode. Customers dropped together with SKU items end on mode 4, the items.
      for (const char* key : kDropKeys)
        if (AddDroppedKeys(master.get(), QString::fromLatin1(key))) added = true;
    } catch (const std::exception&) {
      added = false;
    }
  }
  if (!added) {
    Options->LegendMode = legendMode;
    return;
  }
  // A drop on the chart loads at once. A drop elsewhere just enables the update button, so several
  // drops can be collected before one load.
  if (onChart) ReloadData();
  else SetNeedsUpdate(true);
}

// Reads the values of one key and adds an entry for each usable one. Values that fail to read, are
// null or are empty are skipped without stopping the rest. The result is true when at least one
// entry was added.
bool TOVOrderLatenessGraphForm::AddDroppedKeys(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  if (!master || master->Get_KeyCount(key, count) != S_OK) return false;
  const int32_t kind = KindOfKey(key);
  bool added = false;
  for (int32_t i = 0; i < count; ++i) {
    OleVariant value;
    if (master->Get_ValueForKey(key, i, value) != S_OK || value.IsNull() || value.IsEmpty()) continue;
    const int32_t id = value.ToInteger();
    // Two keys name a warehouse item but stand for its warehouse and its item, so one value can
    // give two entries. The others add one entry of their own kind.
    const bool made = key == QLatin1String("BOWarehouseItemFamily.Id") ? AddWarehouseItemEntries(id, RequestItemFamily)
                      : key == QLatin1String("BOWarehouseSKUItem.Id")  ? AddWarehouseItemEntries(id, RequestSKUItem)
                                                                       : AddRecordEntry(kind, id);
    added = made || added;
  }
  return added;
}

bool TOVOrderLatenessGraphForm::AddRecordEntry(int32_t kind, int32_t id) {
  TOVOrderLatenessDataModule& m = *DataModule;
  struct TLookup {
    TOVTable* table;
    const char* code;
  };
  // Indexed by kind, so the rows must stay in the numeric order of the request kinds. A new kind
  // needs its row at the matching position, or codes would be read from another table.
  const TLookup lookups[] = {{m.CustomerTable, "code"},       {m.SupplierTable, "code"},
                             {m.SiteGroupTable, "code"},      {m.SiteTable, "code"},
                             {m.WarehouseTable, "uniqueCode"}, {m.PlanningWarehouseItemGroupTable, "uniqueCode"},
                             {m.ItemTable, "code"},           {m.ItemTable, "code"},
                             {m.BuyerPlannerTable, "uniqueCode"}, {m.WarehouseItemTable, "code"},
                             {m.PlanningWarehouseItemGroupTable, "code"}};
  // Also catches the -1 that KindOfKey gives for a key without a kind of its own.
  if (kind < 0 || kind >= int32_t(std::size(lookups))) return false;
  TOVTable& table = *lookups[kind].table;
  table.Open();
  const bool found = table.FindRecordID(id);
  // The code has to be read before Close, while the table still stands on the record found.
  const QString code = found ? table.FieldByName(QString::fromLatin1(lookups[kind].code))->AsString() : QString();
  table.Close();
  if (!found) return false;
  return AddEntry(kind, id, code);
}

// Turns one warehouse item record into a warehouse entry and an entry of itemKind for its item.
// The codes are read whether or not the record was found, but they are used just when the matching
// id is not -1.
bool TOVOrderLatenessGraphForm::AddWarehouseItemEntries(int32_t id, int32_t itemKind) {
  TOVTable& table = *DataModule->WarehouseItemTable;
  table.Open();
  const bool found = table.FindRecordID(id);
  const int32_t warehouse = found ? IntegerOf(table, QStringLiteral("warehouseP"), -1) : -1;
  const int32_t item = found ? IntegerOf(table, QStringLiteral("itemP"), -1) : -1;
  const QString warehouseCode = TextOf(table, QStringLiteral("warehouseP.uniqueCode"));
  const QString itemCode = TextOf(table, QStringLiteral("itemP.code"));
  table.Close();
  // Two separate statements, so both entries are tried. Joined in one || expression, a successful
  // warehouse entry would keep the item from being added.
  const bool warehouseAdded = warehouse != -1 && AddEntry(RequestWarehouse, warehouse, warehouseCode);
  const bool itemAdded = item != -1 && AddEntry(itemKind, item, itemCode);
  return warehouseAdded || itemAdded;
}

// Removes entries whose id does not belong to a class allowed for their kind, so that such ids do
// not reach the service. A kind without a class list here, such as a supplier, is kept unchecked.
void TOVOrderLatenessGraphForm::ValidateRequestList() {
  auto classes = [this](std::initializer_list<int32_t> classTypes) {
    std::vector<int32_t> ids;
    for (int32_t classType : classTypes) ids.push_back(ClassIdOf(classType));
    return ids;
  };
  const std::vector<int32_t> customers = classes({7}), locations = classes({41, 40, 60}), groups = classes({110}),
                             items = classes({62, 17, 14});
  // Runs from the end so that a deletion does not shift entries still to be visited. Deletion goes
  // by code and could shorten the list by more than one, hence the second bounds check inside the
  // loop.
  for (int i = DragInfoListView->ItemCount() - 1; i >= 0; --i) {
    if (i >= DragInfoListView->ItemCount()) continue;
    const int32_t kind = TListView::ItemImageIndex(DragInfoListView->Items(i));
    const std::vector<int32_t>* allowed = kind == RequestCustomer                                      ? &customers
                                          : kind >= RequestSiteGroup && kind <= RequestWarehouse       ? &locations
                                          : kind == RequestPlanningItemGroup                           ? &groups
                                          : kind >= RequestItemFamily && kind <= RequestWarehouseItem ? &items
                                                                                                        : nullptr;
    if (!allowed) continue;
    const int32_t id = DragInfoListView->GetId(i);
    if (std::any_of(allowed->begin(), allowed->end(), [&](int32_t classId) { return IDIsClass(id, classId); }))
      continue;
    DragInfoListView->DeleteDragInfo(DragInfoListView->Items(i)->text(0));
  }
}

// Finds the request entry that covers a site group by climbing its parents. If the list holds just
// EUROPE and the site lies in PARIS, under FRANCE, under EUROPE, the third step returns the id of
// EUROPE. The invalid id means that no group on the way is listed.
int32_t TOVOrderLatenessGraphForm::FindSiteGroupEntry(int32_t siteGroupID) {
  if (siteGroupID == 0 || siteGroupID == COVAPIInvalidRecordID) return COVAPIInvalidRecordID;
  TOVTable& groups = *DataModule->SiteGroupTable;
  groups.Open();
  int32_t entry = COVAPIInvalidRecordID;
  // A group met before ends the walk: a cyclic hierarchy cannot hang it.
  std::set<int32_t> met;
  for (int32_t group = siteGroupID; group != 0 && group != COVAPIInvalidRecordID && met.insert(group).second;) {
    if (!groups.FindRecordID(group)) break;
    // The match goes by code, as do the other legend lookups of AppendPoint in list mode. The code
    // is read from the record FindRecordID has just moved to.
    entry = DragInfoListView->FindDragInfoIDWithCode(TextOf(groups, QStringLiteral("code")));
    if (entry != COVAPIInvalidRecordID) break;
    group = IntegerOf(groups, QStringLiteral("siteGroupParentP"), 0);
  }
  groups.Close();
  return entry;
}

// Deletes the request entries behind the selected series, which works only where a series title is
// an entry's code. Modes 0, 1 and 5 draw series by priority, order type and lateness, so there is
// no entry to delete, and in detail mode the entries come from the answer.
void TOVOrderLatenessGraphForm::RemoveSelectedEntries() {
  const uint8_t mode = Options->LegendMode;
  if (DetailMode || mode == 0 || mode == 1 || mode == 5 || !MainChart->HasSelection()) return;
  bool deleted = false;
  for (int i = MainChart->SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* series = MainChart->Series(i);
    // A single selected point is enough to count its whole series as selected. The delete call
    // stands before "|| deleted" so that it also runs after an earlier success.
    if (MainChart->HasSelectedPoint(series) || MainChart->IsSelected(series))
      deleted = DragInfoListView->DeleteDragInfo(series->Title()) || deleted;
  }
  if (!deleted) return;
  // With entries left, the points must be asked for again. An empty list needs no service call, so
  // the chart is just cleared and redrawn.
  if (DragInfoListView->ItemCount() > 0) {
    ReloadData();
  } else {
    ClearPoints();
    RebuildChart();
  }
}

void TOVOrderLatenessGraphForm::RemoveAllEntries() {
  DragInfoListView->ClearDragInfo();
  ClearPoints();
  RebuildChart();
}

// A selection that covers the complete chart empties the request list, whatever the legend mode
// is. A chart without series starts with all as false and takes the other path.
void TOVOrderLatenessGraphForm::MainChartRemoveSeries() {
  bool all = MainChart->SeriesCount() > 0;
  for (int i = 0; i < MainChart->SeriesCount() && all; ++i) all = MainChart->IsSelected(MainChart->Series(i));
  if (all) RemoveAllEntries();
  else RemoveSelectedEntries();
}

void TOVOrderLatenessGraphForm::FormKeyDown(TObject* sender, uint16_t& key, int32_t shift) {
  TOVDataAppletForm::FormKeyDown(sender, key, shift);
  // The base class sees the key first and may change it, as it is passed by reference, so the test
  // comes after that call. Setting key to 0 then marks it as handled.
  if (key != 46 || ChartPageControl->ActivePage() != GraphTabSheet) return;
  key = 0;
  MainChartRemoveSeries();
}

void TOVOrderLatenessGraphForm::RequestPopupMenuPopup() {
  RequestDeleteMenuItem->SetEnabled(DragInfoListView->CountSelection() > 0);
  RequestDeleteAllMenuItem->SetEnabled(DragInfoListView->ItemCount() > 0);
}

void TOVOrderLatenessGraphForm::RequestDeleteMenuItemClick() {
  if (!DragInfoListView->DeleteSelection()) return;
  SetNeedsUpdate(true);
  AdjustLegendMode();
}

void TOVOrderLatenessGraphForm::RequestDeleteAllMenuItemClick() {
  DragInfoListView->ClearDragInfo();
  ClearPoints();
  SetNeedsUpdate(true);
}

// Entries can also be deleted while the form is being torn down. The guard keeps such a late call
// from using the button and the options then.
void TOVOrderLatenessGraphForm::DragInfoListViewDeletion() {
  if (m_closing || GetIsClosing() || !Options) return;
  SetNeedsUpdate(true);
  AdjustLegendMode();
}

namespace {

// Leaves the dataset open and without rows. Delete moves on to a neighbouring row, so the loop
// needs no Next.
void EmptyDataset(TDataSet& dataSet) {
  if (!dataSet.Active()) dataSet.Open();
  dataSet.First();
  while (!dataSet.IsEmpty()) dataSet.Delete();
}

// The dataset must already be open. The fill methods get this from EmptyDataset, either directly
// or through ClearPoints.
void AppendLegend(TDataSet& dataSet, int32_t id, const QString& code) {
  dataSet.Append();
  dataSet.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
  dataSet.FieldByName(QStringLiteral("Code"))->SetAsString(code);
  dataSet.Post();
}

}  // namespace

// Empties the points together with the three legend tables that FillRequestLegends fills. Call
// that method afterwards if entries remain. The priority, order type and lateness tables are left
// as they are.
void TOVOrderLatenessGraphForm::ClearPoints() {
  ShowAllPoints();
  for (TDataSet* dataSet : std::initializer_list<TDataSet*>{DataModule->CustomerDataset, DataModule->SiteDataset,
                                                           DataModule->ItemsDataset, DataModule->PointsDataset})
    EmptyDataset(*dataSet);
}

void TOVOrderLatenessGraphForm::FillPriorityTable() {
  TOVMemoryDataset& table = *DataModule->PriorityDataset;
  EmptyDataset(table);
  // Priorities count from 1 while their texts start at SMaximumPriority, hence the minus one:
  // priority 1 takes the first text and priority 9 the one eight further on. AppendPoint stores
  // priority 0 as 1 so that it finds a row here.
  for (int32_t id = 1; id <= 9; ++id) AppendLegend(table, id, Text(TOVOrderLatenessDataModule::SMaximumPriority + id - 1));
}

// The ids are the same ones AppendPoint stores as OrderTypeLegendID and LoadOrderLateness sends as
// order types. Just the types of the current order mode are listed: 0 and 1, or 2 to 4.
void TOVOrderLatenessGraphForm::FillOrderTypeTable() {
  TOVMemoryDataset& table = *DataModule->OrderTypeDataset;
  EmptyDataset(table);
  if (Options->OrderMode == 0) {
    for (int32_t id : {0, 1}) AppendLegend(table, id, Text(TOVOrderLatenessDataModule::SCustomerOrder + id));
  } else {
    for (int32_t id : {2, 3, 4}) AppendLegend(table, id, Text(TOVOrderLatenessDataModule::SCustomerOrder + id));
  }
}

void TOVOrderLatenessGraphForm::FillLatenessTable() {
  TOVMemoryDataset& table = *DataModule->LatenessDataset;
  EmptyDataset(table);
  // The ids follow LatenessLegendID in AppendPoint: 0 for a negative increase, 1 for none, 2 for a
  // positive one.
  for (int32_t id : {0, 1, 2}) AppendLegend(table, id, Text(SDecreasedLateness + id));
}

// Appends without emptying first, so ClearPoints must have run, or the legend rows would double.
// The kind, read back from the entry's image index, picks the table.
void TOVOrderLatenessGraphForm::FillRequestLegends() {
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i) {
    QTreeWidgetItem* entry = DragInfoListView->Items(i);
    const int32_t kind = TListView::ItemImageIndex(entry);
    TDataSet* table = kind == RequestCustomer                                          ? DataModule->CustomerDataset
                      : kind >= RequestSiteGroup && kind <= RequestWarehouse           ? DataModule->SiteDataset
                      : kind >= RequestItemFamily && kind <= RequestPlanningItemGroup ? DataModule->ItemsDataset
                                                                                       : nullptr;
    if (table) AppendLegend(*table, DragInfoListView->GetId(i), entry->text(0));
  }
}

// Shows the legend that fits the new entry: 2 for partners, 3 for sites and warehouses, 4 for
// items. The comparisons rely on the kinds being numbered in that order. The mode changes before
// the list decides on the entry, which is why MainChartDragDrop restores it.
bool TOVOrderLatenessGraphForm::AddEntry(int32_t kind, int32_t id, const QString& code) {
  const int32_t text = kind <= RequestSupplier ? SBusinessPartner : kind <= RequestWarehouse ? SLocation : SItem;
  Options->LegendMode = kind <= RequestSupplier ? 2 : kind <= RequestWarehouse ? 3 : 4;
  return DragInfoListView->AddDragInfo(kind, id, code, Text(text));
}

void TOVOrderLatenessGraphForm::ReloadData() {
  if (!DataModule) return;
  SetChartTitle();
  if (DetailMode) LoadDownstreamDemand();
  else LoadOrderLateness();
}

// Sends the request list and options to the lateness service, and OrderLatenessLoaded picks up the
// answer. While a run is in progress it returns before clearing NeedsUpdate, so a pending change
// keeps its button enabled.
void TOVOrderLatenessGraphForm::LoadOrderLateness() {
  TOVDBService& service = *DataModule->OrderLatenessService;
  if (IsDBServiceRunning(service.GetService().get())) return;
  SetNeedsUpdate(false);
  ValidateRequestList();
  if (DragInfoListView->ItemCount() == 0) {
    ClearPoints();
    FillRequestLegends();
    FillOrderTypeTable();
    RebuildChart();
    MainChart->update();
    return;
  }
  const TOVOrderLatenessCallBack& o = *Options;
  service.ClearArguments();
  // The argument takes several values, one for each order type in use. Types of the other order
  // mode are not sent, even if their flags are set.
  ComPtr<IOVArgument> types = service.GetArgument(0);
  if (o.OrderMode == 0) {
    if (o.UseCustomerOrderLines) types->AddValue(OleVariant(0));
    if (o.UseForecasts) types->AddValue(OleVariant(1));
  } else {
    if (o.UsePurchaseOrders) types->AddValue(OleVariant(2));
    if (o.UseDistributionOrders) types->AddValue(OleVariant(3));
    if (o.UseManufacturingOrders) types->AddValue(OleVariant(4));
  }
  service.GetArgument(1)->Set_Value(OleVariant(o.EndSupplyOnly));
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(HorizonStart));
  const ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the international service the end of the horizon is sent unrounded.
  const double end = intl ? intl->RoundUpToWholeDays(HorizonStart, HorizonEnd) : double(HorizonEnd);
  service.GetArgument(3)->Set_Value(OleVariant::FromDate(end));
  ComPtr<IOVArgument> requests = service.GetArgument(4);
  for (int i = 0; i < DragInfoListView->ItemCount(); ++i) requests->AddValue(OleVariant(DragInfoListView->GetId(i)));
  service.GetArgument(5)->Set_Value(OleVariant(int32_t(o.ProblemType)));
  // The option holds days and the service takes seconds: 3 days become 259200.
  service.GetArgument(6)->Set_Value(OleVariant(o.OnTimeThreshold * 86400));
  service.GetArgument(7)->Set_Value(OleVariant(o.ReferenceMode == 0 ? 5 : 1));
  service.GetArgument(8)->Set_Value(OleVariant(ExpeditePending));
  // Closed before the run, because OrderLatenessLoaded opens them again to read the new result.
  DataModule->OrderLatenessTable->Close();
  DataModule->OrderLatenessDataTable->Close();
  // Matched by EndBusy in EndLoad, which the completion handler reaches on success and on failure
  // alike.
  StartBusy();
  StartDBService(service.GetService().get(), 0,
                 [this](IOVDBService*, int32_t, int32_t code, bool) { OrderLatenessLoaded(code != 0); });
}

// Loads the orders that depend on one supply order. The request list is not sent, since
// AppendPoint fills it from the answer. Without a master order, or during a run, the chart is
// merely repainted.
void TOVOrderLatenessGraphForm::LoadDownstreamDemand() {
  TOVDBService& service = *DataModule->DownstreamDemandService;
  if (MasterSupplyOrderID == COVAPIInvalidRecordID || IsDBServiceRunning(service.GetService().get())) {
    MainChart->update();
    return;
  }
  SetNeedsUpdate(false);
  const TOVOrderLatenessCallBack& o = *Options;
  service.ClearArguments();
  service.GetArgument(0)->Set_Value(OleVariant(MasterSupplyOrderID));
  service.GetArgument(1)->Set_Value(OleVariant(int32_t(o.ProblemType)));
  service.GetArgument(2)->Set_Value(OleVariant(o.OnTimeThreshold * 86400));
  service.GetArgument(3)->Set_Value(OleVariant(o.ReferenceMode == 0 ? 5 : 1));
  service.GetArgument(4)->Set_Value(OleVariant(ExpeditePending));
  DataModule->DownStreamDemandTable->Close();
  DataModule->DownstreamDemandDataTable->Close();
  StartBusy();
  StartDBService(service.GetService().get(), 0,
                 [this](IOVDBService*, int32_t, int32_t code, bool) { DownstreamDemandLoaded(code != 0); });
}

void TOVOrderLatenessGraphForm::EndLoad() {
  ReleaseProgressBar(ProgressCookie);
  ProgressCookie = 0;
  EndBusy();
}

// Prepares the points for bulk loading and must be paired with EndPoints. The handlers are taken
// off because AfterPost redraws the chart: 500 appended rows would mean 500 rebuilds. A second
// call without EndPoints between them would overwrite m_calcFields with the null handler.
void TOVOrderLatenessGraphForm::BeginPoints() {
  TOVOrderLatenessDataModule& m = *DataModule;
  for (TDataSet* dataSet : std::initializer_list<TDataSet*>{m.SiteDataset, m.ItemsDataset, m.PointsDataset})
    if (!dataSet->Active()) dataSet->Open();
  ShowAllPoints();
  TOVMemoryDataset& points = *m.PointsDataset;
  m_calcFields = points.OnCalcFields;
  points.OnCalcFields = nullptr;
  points.BeforePost = nullptr;
  points.AfterPost = nullptr;
  points.DisableControls();
  m.SetPointsReadOnly(false);
  ClearPoints();
}

void TOVOrderLatenessGraphForm::AttachPointEvents() {
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  // Once loading is over, posting a point means its priority was edited: it is written out before
  // the post, and the chart is redrawn after it.
  points.BeforePost = [this](TDataSet* d) { WritePriority(d); };
  points.AfterPost = [this](TDataSet*) { RebuildChart(); };
}

void TOVOrderLatenessGraphForm::EndPoints() {
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  // The calculation handler is back before Refresh, so the refreshed rows can be calculated.
  // EnableControls comes last and balances the DisableControls in BeginPoints.
  points.OnCalcFields = m_calcFields;
  DataModule->SetPointsReadOnly(true);
  AttachPointEvents();
  points.Refresh();
  points.First();
  points.EnableControls();
}

// Stretches the data range to whole days around a planned date. With fromZero, a bound of 0 means
// "not set yet". Without that rule a start of 0 would stay, since a date such as 45000.5 is not
// below it.
void TOVOrderLatenessGraphForm::WidenDates(TDateTime planned, bool fromZero) {
  if ((fromZero && double(DataStart) == 0) || planned < DataStart) DataStart = GetGroupDate(ovgrOneDay, planned);
  if ((fromZero && double(DataEnd) == 0) || planned > DataEnd) DataEnd = GetNextGroupDate(ovgrOneDay, planned);
}

namespace {

// Counts by walking the rows and leaves the cursor at the end, so the caller has to go back with
// First.
int RowCount(TOVTable& rows) {
  int count = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) ++count;
  return count;
}

}  // namespace

// Reads the rows twice, first to count them for the progress bar and then to add the points. On
// success the BeginUpdate made here stays open, and the caller must call EndUpdate. On failure
// both EndUpdate and EndPoints happen here before the exception goes on.
void TOVOrderLatenessGraphForm::AppendPoints(TOVTable& rows, bool listMode, const QString& progressText) {
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  points.BeginUpdate();
  try {
    SetProgress(ProgressCookie, 0, progressText);
    MinIncrease = MaxIncrease = 0;
    const int total = RowCount(rows);
    int done = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      WidenDates(rows.FieldByName(QStringLiteral("plannedDate"))->AsDateTime(), !listMode);
      AppendPoint(rows, listMode);
      // Integer percent: row 3 of 8 gives 300 / 8 = 37. The total cannot be zero inside the loop.
      SetProgress(ProgressCookie, ++done * 100 / total, progressText);
    }
  } catch (...) {
    // The points read so far stay, shown and read-only again.
    points.EndUpdate();
    EndPoints();
    throw;
  }
}

void TOVOrderLatenessGraphForm::AppendPoint(TOVTable& rows, bool listMode) {
  TOVMemoryDataset& points = *DataModule->PointsDataset;
  const TDateTime planned = rows.FieldByName(QStringLiteral("plannedDate"))->AsDateTime();
  const TField* previous = rows.FieldByName(QStringLiteral("previousPlannedDate"));
  // A missing previous date reads as 0 and gives no increase, so a new order is shown as unchanged
  // rather than as moved by its entire date value. Otherwise the increase is in days: 45010
  // against 45007.5 gives 2.5.
  const double previousDate = previous->IsNull() ? 0.0 : previous->AsFloat();
  const double increase = previousDate != 0 ? double(planned) - previousDate : 0.0;
  // Both limits start at 0 in AppendPoints, so the range includes 0 even when the dates all moved
  // the same way.
  MinIncrease = std::min(MinIncrease, increase);
  MaxIncrease = std::max(MaxIncrease, increase);
  const int32_t classId = IntegerOf(rows, QStringLiteral("orderP.cls"));
  const int32_t classType = DataModule->ClassTypeOf(classId);
  // The numbers match the rows of FillOrderTypeTable. An order of another class gets -1 and
  // belongs to no legend row.
  const int32_t typeLegend = classType == CustomerOrderLineClassType    ? 0
                             : classType == ForecastClassType           ? 1
                             : classType == PurchaseOrderClassType      ? 2
                             : classType == DistributionOrderClassType  ? 3
                             : classType == ManufacturingOrderClassType ? 4
                                                                        : -1;
  const int32_t priority = IntegerOf(rows, QStringLiteral("priority"));
  const QString customer = TextOf(rows, kLineOf + QStringLiteral("shipToCustomerP.code"));
  int32_t customerLegend = -1, siteLegend = -1, itemsLegend = -1;
  const QString itemCode = TextOf(rows, kItemOf + (listMode ? QStringLiteral("code") : QStringLiteral("itemP.code")));
  // In list mode the legend ids come from the request entries that the row matches by code. In
  // detail mode they are the row's own record ids, and the entries are created from them.
  if (listMode) {
    auto entry = [this](const QString& code) {
      return code.isEmpty() ? COVAPIInvalidRecordID : DragInfoListView->FindDragInfoIDWithCode(code);
    };
    // The first path with a listed code wins, so the order of the paths is the order of
    // preference. A row whose warehouse and site are both listed is counted under the warehouse.
    auto first = [&](std::initializer_list<QString> paths) {
      for (const QString& path : paths) {
        const int32_t id = entry(TextOf(rows, path));
        if (id != COVAPIInvalidRecordID) return id;
      }
      return COVAPIInvalidRecordID;
    };
    customerLegend = Options->OrderMode == 0
                         ? entry(customer)
                         : entry(TextOf(rows, QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].["
                                                             "BOPurchaseOrder].supplierBuyFromP.code")));
    siteLegend = first({kItemOf + QStringLiteral("warehouseP.uniqueCode"), kItemOf + QStringLiteral("warehouseP.code"),
                        kItemOf + QStringLiteral("siteP.code"), kItemOf + QStringLiteral("siteP.siteGroupP.code")});
    // The paths above reach just the site's own group. This climbs further, so that a listed
    // parent group also catches the row.
    if (siteLegend == COVAPIInvalidRecordID)
      siteLegend = FindSiteGroupEntry(IntegerOf(rows, kItemOf + QStringLiteral("siteP.siteGroupP")));
    const QString family = kItemOf + QStringLiteral("[BOWarehouseSKUItem].warehouseItemFamilyP.");
    // Item and item family entries carry the item's code, not the warehouse item's.
    itemsLegend = first({kItemOf + QStringLiteral("uniqueCode"), kItemOf + QStringLiteral("code"),
                         kItemOf + QStringLiteral("itemP.code"), family + QStringLiteral("uniqueCode"),
                         family + QStringLiteral("code"), family + QStringLiteral("itemP.code"),
                         QStringLiteral("buyerPlannerP.uniqueCode"),
                         kItemOf + QStringLiteral("planningWarehouseItemGroupP.code")});
  } else {
    // Here -1 marks a missing record, and no entry is made for it.
    customerLegend = IntegerOf(rows, kLineOf + QStringLiteral("shipToCustomerP"), -1);
    siteLegend = IntegerOf(rows, kItemOf + QStringLiteral("warehouseP"), -1);
    itemsLegend = IntegerOf(rows, kItemOf + QStringLiteral("itemP"), -1);
    if (Options->OrderMode == 0 && customerLegend != -1) AddEntry(RequestCustomer, customerLegend, customer);
    if (siteLegend != -1)
      AddEntry(RequestWarehouse, siteLegend, TextOf(rows, kItemOf + QStringLiteral("warehouseP.uniqueCode")));
    if (itemsLegend != -1) AddEntry(RequestSKUItem, itemsLegend, itemCode);
  }

  points.Append();
  auto set = [&points](const char* name, const OleVariant& value) {
    points.FieldByName(QString::fromLatin1(name))->SetValue(value);
  };
  set("OrderID", OleVariant(IntegerOf(rows, QStringLiteral("orderP"))));
  set("OrderCode", OleVariant(TextOf(rows, QStringLiteral("orderP.code"))));
  set("OrderType", OleVariant(classId));
  set("PlannedDate", OleVariant::FromDate(planned));
  set("Shipment", OleVariant(FloatOf(rows, QStringLiteral("shipmentValue"))));
  set("Revenue", OleVariant(FloatOf(rows, QStringLiteral("revenue"))));
  set("profit", OleVariant(FloatOf(rows, QStringLiteral("margin"))));
  set("LatenessOnDue", OleVariant(IntegerOf(rows, QStringLiteral("orderP.lateness"))));
  set("LatenessOnCommitted", OleVariant(IntegerOf(rows, kLineOf + QStringLiteral("committedDateLateness"))));
  set("LatenessOnRequested", OleVariant(IntegerOf(rows, kLineOf + QStringLiteral("requestedDateLateness"))));
  set("LatenessIncrease", OleVariant(increase));
  set("CustomerCode", OleVariant(customer));
  set("SiteCode", OleVariant(TextOf(rows, kItemOf + QStringLiteral("siteP.code"))));
  set("WarehouseCode", OleVariant(TextOf(rows, kItemOf + QStringLiteral("warehouseP.code"))));
  set("ItemCode", OleVariant(itemCode));
  set("ProjectCode",
      OleVariant(TextOf(rows, kItemOf + QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code"))));
  set("PriorityLegendID", OleVariant(priority == 0 ? 1 : priority));
  set("OrderTypeLegendID", OleVariant(typeLegend));
  set("LatenessLegendID", OleVariant(increase < 0 ? 0 : increase == 0 ? 1 : 2));
  set("CustomerLegendID", OleVariant(customerLegend));
  set("SiteLegendID", OleVariant(siteLegend));
  set("ItemsLegendID", OleVariant(itemsLegend));
  if (listMode) {
    set("CustomerOrder", OleVariant(TextOf(rows, kLineOf + QStringLiteral("customerOrderP.code"))));
    set("hide", OleVariant(false));
  }
  set("WarehouseItemID", OleVariant(IntegerOf(rows, QStringLiteral("orderP.warehouseItemP"))));
  // BeginPoints has removed the post handlers, so this neither writes a priority nor redraws the
  // chart.
  points.Post();
}

namespace {

// The service answers with the id of its result record. A missing or null answer becomes the
// invalid id, which both handlers treat as nothing to read.
int32_t ResultOf(TOVDBService& service) {
  ComPtr<IOVFieldValue> value = service.GetService()->Get_ReturnValue();
  return !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
}

}  // namespace

// Runs when the lateness service ends and turns its result record into points. A failed run
// returns early and leaves the earlier points and dates in place.
void TOVOrderLatenessGraphForm::OrderLatenessLoaded(bool failed) {
  CaptureProgressBar(ProgressCookie, false);
  // A destructor does the clean-up, so the progress bar and busy state are also released on the
  // early return and when AppendPoints throws.
  struct TEnd {
    TOVOrderLatenessGraphForm* form;
    ~TEnd() { form->EndLoad(); }
  } end{this};
  if (failed || !DataModule) return;
  // The range starts as the requested horizon, and WidenDates enlarges it for orders planned
  // outside.
  DataStart = HorizonStart;
  DataEnd = HorizonEnd;
  TOVOrderLatenessDataModule& m = *DataModule;
  const int32_t result = ResultOf(*m.OrderLatenessService);
  bool begun = false;
  if (result != COVAPIInvalidRecordID) {
    m.OrderLatenessTable->Open();
    if (m.OrderLatenessTable->FindRecordID(result)) {
      m.OrderLatenessDataTable->Open();
      BeginPoints();
      begun = true;
      // Must follow BeginPoints, which empties the legend tables.
      FillRequestLegends();
      FillOrderTypeTable();
      AppendPoints(*m.OrderLatenessDataTable, true, Text(Options->OrderMode == 0 ? SDemandOrder : SSupplyOrder));
    }
  }
  if (begun) m.PointsDataset->EndUpdate();
  DataModule->ComputeExtremes();
  if (begun) EndPoints();
  RebuildChart();
  m.OrderLatenessDataTable->Close();
  m.OrderLatenessTable->Close();
  // The points have been copied into the memory dataset by now, so ending the service transaction
  // does not take them away. The tables that read through it are closed first.
  m.ServiceTransaction->Rollback(false);
  PublishContext();
  UpdateExpediteButton();
}

void TOVOrderLatenessGraphForm::DownstreamDemandLoaded(bool failed) {
  CaptureProgressBar(ProgressCookie, false);
  struct TEnd {
    TOVOrderLatenessGraphForm* form;
    ~TEnd() { form->EndLoad(); }
  } end{this};
  if (failed || !DataModule) return;
  // Zero marks the range as unset, so the dates of the rows alone decide it.
  DataStart = DataEnd = 0;
  TOVOrderLatenessDataModule& m = *DataModule;
  const int32_t result = ResultOf(*m.DownstreamDemandService);
  bool begun = false;
  if (result != COVAPIInvalidRecordID) {
    // The index is chosen by order mode and set while the table is still closed, so the rows come
    // in that order once it opens.
    m.DownstreamDemandDataTable->SetIndexName(
        QString::fromLatin1(Options->OrderMode == 0 ? "PAEOrderDataDOPV" : "PAEOrderDataESOPV"));
    m.DownStreamDemandTable->Open();
    if (m.DownStreamDemandTable->FindRecordID(result)) {
      m.DownstreamDemandDataTable->Open();
      BeginPoints();
      begun = true;
      FillOrderTypeTable();
      AppendPoints(*m.DownstreamDemandDataTable, false, QString());
    }
  }
  if (begun) {
    m.PointsDataset->EndUpdate();
    // The reverse of the order in OrderLatenessLoaded: in this mode AppendPoints adds the request
    // entries, so the legends can be filled only afterwards.
    FillRequestLegends();
    // The entries the answer added are what is shown: nothing to update.
    SetNeedsUpdate(false);
  }
  DataModule->ComputeExtremes();
  if (begun) EndPoints();
  RebuildChart();
  m.DownstreamDemandDataTable->Close();
  m.DownStreamDemandTable->Close();
  m.ServiceTransaction->Rollback(false);
  PublishContext();
  UpdateExpediteButton();
}
