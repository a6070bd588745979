/*
 * Copies the inventory results of a service into two RAM tables, one with a row per warehouse item
 * and one with a row per item and date, and offers the dated rows in date buckets. PrepareRequest
 * sets the service's arguments and closes the previous result; LoadResult then walks the linked
 * result tables and CopyWarehouseItem stores the rows with their derived sums and money values.
 * DataDataset and m_rows share one RAM table: the first shows buckets, the second the source rows.
 * Quantities are stored, so a change of the WIP, in-transit or rounding options takes effect on
 * loaded rows through RecalculateQuantities.
 */
#include "plugins/inventory_analysis/OVInventoryProfileDatamodule_DM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>
#include <cmath>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace inventory_profile_dm {

using ProfileDM = TOVInventoryProfileDatamodule;

// GetItemID compares the cls field with the family and SKU numbers to choose a look-up table,
// while ReloadItems passes the warehouse item number to IsA.
constexpr int32_t kWarehouseItemFamilyClass = 16, kWarehouseItemClass = 17, kWarehouseSKUItemClass = 43;

using namespace inventory_components;

// How a column is merged when several days share a bucket: gLast keeps the last value, gSum adds
// up, and gNone and gKey get no bucket definition. Over three days, supply of 5, 0 and 7 in a gSum
// column gives 12, and stock of 40, 35 and 42 in a gLast column gives 42.
enum TColumnGroup { gNone, gLast, gSum, gKey };

// One column of the dated rows. name, kind and size shape both the RAM table and the dataset
// fields, label and tag go to the fields of DataDataset, and group decides the bucketing.
struct TDataColumn {
  const char* name;
  TColumnKind kind;
  int32_t size;  // strings
  const char* label;
  int32_t tag;
  TColumnGroup group;
};

// The item rows are not bucketed and take no labels, so name, kind and size are enough.
struct TItemColumnSpec {
  const char* name;
  TColumnKind kind;
  int32_t size;
};

// clang-format off
constexpr TItemColumnSpec ItemColumns[] = {
    {"id", kInteger, 0}, {"code", kString, 64}, {"maxLevel", kFloat, 0}, {"onHandQty", kFloat, 0},
    {"standardCost", kCurrency, 0}, {"constrainedTimeFence", kDate, 0}, {"firmingTimeFence", kDate, 0},
    {"confirmingTimeFence", kDate, 0}, {"UOM", kString, 128}};

// The RAM table, the bucket definitions and the fields of both DataDataset and m_rows are made
// from this list, so a new column is added here once. A money twin must be named as its quantity
// plus "Value", because CopyWarehouseItem joins the two: "wip" leads to "wipValue".
constexpr TDataColumn DataColumns[] = {
    {"id", kInteger, 0, "", 0, gLast},
    {"code", kString, 128, "Item", 0, gNone},
    {"projectCode", kString, 255, "Project", 0, gNone},
    {"warehouseCode", kString, 255, "Warehouse", 0, gNone},
    {"siteCode", kString, 255, "Site", 0, gNone},
    {"startDate", kDate, 0, "Day", 0, gKey},
    {"inventory", kFloat, 0, "Inventory Available", 1, gLast},
    {"quantity", kFloat, 0, "Quantity", 0, gLast},
    {"atp", kFloat, 0, "ATP", 1, gNone},
    {"demandCoverage", kFloat, 0, "Demand Coverage", 0, gLast},
    {"wip", kFloat, 0, "WIP", 1, gLast},
    {"inTransit", kFloat, 0, "Intransit", 1, gLast},
    {"maxLevel", kFloat, 0, "", 0, gNone},
    {"safetyStock", kFloat, 0, "Safety Stock", 1, gLast},
    {"customerOrderLines", kFloat, 0, "Customer Order Lines", 1, gSum},
    {"unconsumedForecast", kFloat, 0, "Remaining Forecast", 1, gSum},
    {"distributedDemand", kFloat, 0, "Distributed Demand", 1, gSum},
    {"consumedDemand", kFloat, 0, "Consumed Demand", 1, gSum},
    {"producedSupply", kFloat, 0, "Produced Supply", 1, gSum},
    {"purchasedSupply", kFloat, 0, "Purchased Supply", 1, gSum},
    {"distributedSupply", kFloat, 0, "Distributed Supply", 1, gSum},
    {"decreasedDemand", kFloat, 0, "Decreased Demand", 1, gSum},
    {"increasedSupply", kFloat, 0, "Increased Supply", 1, gSum},
    {"demandForSubstitution", kFloat, 0, "", 0, gSum},
    {"supplyForSubstitution", kFloat, 0, "", 0, gSum},
    {"totalDemand", kFloat, 0, "Total Demand", 1, gSum},
    {"totalSupply", kFloat, 0, "Total Supply", 1, gSum},
    {"otherDemand", kFloat, 0, "Other Demand", 1, gSum},
    {"otherSupply", kFloat, 0, "Other Supply", 1, gSum},
    {"quantityValue", kCurrency, 0, "Value", 0, gLast},
    {"inventoryValue", kCurrency, 0, "Inventory Available", 1, gLast},
    {"atpValue", kCurrency, 0, "ATP", 1, gNone},
    {"wipValue", kCurrency, 0, "WIP", 1, gLast},
    {"inTransitValue", kCurrency, 0, "Intransit", 1, gLast},
    {"safetyStockValue", kCurrency, 0, "Safety Stock", 1, gLast},
    {"customerOrderLinesValue", kCurrency, 0, "Customer Order Lines", 1, gSum},
    {"unconsumedForecastValue", kCurrency, 0, "Remaining Forecast", 1, gSum},
    {"distributedDemandValue", kCurrency, 0, "Distributed Demand", 1, gSum},
    {"consumedDemandValue", kCurrency, 0, "Consumed Demand", 1, gSum},
    {"producedSupplyValue", kCurrency, 0, "Produced Supply", 1, gSum},
    {"purchasedSupplyValue", kCurrency, 0, "Purchased Supply", 1, gSum},
    {"distributedSupplyValue", kCurrency, 0, "Distributed Supply", 1, gSum},
    {"decreasedDemandValue", kCurrency, 0, "Decreased Demand", 1, gSum},
    {"increasedSupplyValue", kCurrency, 0, "Increased Supply", 1, gSum},
    {"demandForSubstitutionValue", kCurrency, 0, "", 0, gSum},
    {"supplyForSubstitutionValue", kCurrency, 0, "", 0, gSum},
    {"otherDemandValue", kCurrency, 0, "Other Demand", 1, gSum},
    {"otherSupplyValue", kCurrency, 0, "Other Supply", 1, gSum},
    {"totalDemandValue", kCurrency, 0, "Total Demand", 1, gSum},
    {"totalSupplyValue", kCurrency, 0, "Total Supply", 1, gSum},
    {"cost", kCurrency, 0, "", 0, gNone},
};
// clang-format on

// The result's dated quantities copied as they stand, each with its value twin.
constexpr const char* CopiedQuantities[][2] = {
    {"customerOrderLines", "customerOrderLines"}, {"unconsumedForecast", "unconsumedForecast"},
    {"distributedDemand", "distributedDemand"},   {"consumedDemand", "consumedDemand"},
    {"producedSupply", "producedSupply"},         {"purchasedSupply", "purchasedSupply"},
    {"distributedSupply", "distributedSupply"},   {"decreasedDemand", "decreasedDemand"},
    {"increasedSupply", "increasedSupply"},       {"demandForSubstitution", "demandForSubstitution"},
    {"supplyForSubstitution", "supplyForSubstitution"}, {"inventory", "inventory"},
    {"wip", "wipQty"},                            {"inTransit", "inTransitQty"},
    {"safetyStock", "minLevelQty"}};
// Quantities whose money twin is quantity times cost. The other and total columns are among them,
// so they must be filled before this list is walked; atp and quantity get their values separately.
constexpr const char* ValuedQuantities[] = {
    "inventory", "wip", "inTransit", "safetyStock", "customerOrderLines", "unconsumedForecast", "distributedDemand",
    "consumedDemand", "producedSupply", "purchasedSupply", "distributedSupply", "decreasedDemand", "increasedSupply",
    "demandForSubstitution", "supplyForSubstitution", "otherDemand", "totalDemand", "otherSupply", "totalSupply"};

// Paths from a dated row to the codes of its item, warehouse, site and project. Construct adds the
// fields under these strings and CopyWarehouseItem reads them by the same strings, so both must
// use the constants.
const QString kPathCode = QStringLiteral("PAEWarehouseItemInventoryP.warehouseItemP.code");
const QString kPathWarehouse = QStringLiteral("PAEWarehouseItemInventoryP.warehouseItemP.warehouseP.code");
const QString kPathSite = QStringLiteral("PAEWarehouseItemInventoryP.warehouseItemP.siteP.code");
const QString kPathProject = QStringLiteral(
    "PAEWarehouseItemInventoryP.warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");

// Creates the module's components and links them. It has to run before Construct, which adds
// fields and handlers to the datasets made here.
const TFormResourceRegistration moduleResource(ProfileDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<ProfileDM&>(instance);
  m.OVServiceTransaction = NeverCommitting(m, "OVServiceTransaction");
  m.InventoryService = Service(m, "InventoryService", "Available Inventory Metrics", m.OVServiceTransaction);

  m.AvailInventoryTable = Table(m, "AvailInventoryTable", "BOPAEAvailInventory", "primaryPV");
  m.AvailInventoryDatasource = Source(m, "AvailInventoryDatasource", m.AvailInventoryTable);
  m.WarehouseItemInventoryTable =
      Table(m, "WarehouseItemInventoryTable", "BOPAEWarehouseItemInventory", "PAEWarehouseItemInventoryPV");
  // The master links form a chain from result to warehouse items to dated rows. CopyWarehouseItem
  // depends on it: with the cursor on one warehouse item, InventoryDataTable yields that item's
  // rows alone.
  m.WarehouseItemInventoryTable->SetMasterSource(m.AvailInventoryDatasource);
  m.WarehouseItemInventoryTable->SetRecordCacheSize(20);
  m.WarehouseItemInventoryDatasource = Source(m, "WarehouseItemInventoryDatasource", m.WarehouseItemInventoryTable);
  m.InventoryDataTable = Table(m, "InventoryDataTable", "BOPAEDetailedInventoryData", "PAEDetailedInventoryDataPV");
  m.InventoryDataTable->SetMasterSource(m.WarehouseItemInventoryDatasource);
  m.InventoryDataTable->SetRecordCacheSize(500);
  // The order by date matters beyond display: CopyWarehouseItem adds up ATP in the order the rows
  // arrive.
  TOVSortFields byDate(m.InventoryDataTable);
  byDate.Add()->SetFieldName(QStringLiteral("startDate"));
  m.InventoryDataTable->SetSortFields(byDate);
  m.InventoryDataDatasource = Source(m, "InventoryDataDatasource", m.InventoryDataTable);
  m.OVWarehouseItemTable = Table(m, "OVWarehouseItemTable", "BOWarehouseItem", "");
  m.WarehouseItemFamilyTable = Table(m, "WarehouseItemFamilyTable", "BOWarehouseItemFamily", "");
  m.WarehouseSKUItemTable = Table(m, "WarehouseSKUItemTable", "BOWarehouseSKUItem", "");
  m.ItemTable = Table(m, "ItemTable", "BOWarehouseItem", "");
  for (TOVTable* table : {m.AvailInventoryTable, m.WarehouseItemInventoryTable, m.InventoryDataTable,
                          m.OVWarehouseItemTable, m.WarehouseItemFamilyTable, m.WarehouseSKUItemTable, m.ItemTable}) {
    table->SetTransaction_(m.OVServiceTransaction);
    // A long fetch is one past the first record: opening takes none.
    table->BeforeScroll = [&m](TDataSet* d) { m.StartLongOperation(d); };
    table->AfterOpen = table->AfterScroll = [&m](TDataSet* d) { m.EndLongOperation(d); };
  }

  m.ItemRAMTable = MakeComponent<TOVRAMTable>(m, QStringLiteral("ItemRAMTable"));
  for (const TItemColumnSpec& column : ItemColumns) AddRAMField(m.ItemRAMTable, column.name, column.kind, column.size);
  m.ItemDataset = MakeComponent<TOVMemoryDataset>(m, QStringLiteral("ItemDataset"));
  m.ItemDataset->SetRAMTable(m.ItemRAMTable);
  m.ItemDataSource = Source(m, "ItemDataSource", m.ItemDataset);

  m.DataRAMTable = MakeComponent<TOVRAMTable>(m, QStringLiteral("DataRAMTable"));
  for (const TDataColumn& column : DataColumns) AddRAMField(m.DataRAMTable, column.name, column.kind, column.size);
  m.DataDataset = MakeComponent<TOVMemoryDatasetBucketer>(m, QStringLiteral("DataDataset"));
  m.DataDataset->SetRAMTable(m.DataRAMTable);
  // The item id is part of the bucket key, so two items with rows on the same day keep separate
  // buckets.
  m.DataDataset->SetBucketedField(QStringLiteral("startDate;id"));
  // One day is the finest grouping, which fits the stored dates, as CopyWarehouseItem cuts them to
  // whole days.
  m.DataDataset->SetBasedGroupMode(ovgrOneDay);
  m.DataDataset->SetGroupMode(ovgrOneDay);
  m.DataDataset->SetShowStartOfGroup(false);
  for (const TDataColumn& column : DataColumns)
    if (column.group == gLast || column.group == gSum)
      m.DataDataset->BucketFieldDefs()->Add(QString::fromLatin1(column.name),
                                            column.group == gLast ? ovbtLastBucket : ovbtCumulate);
});

}  // namespace inventory_profile_dm

using namespace inventory_profile_dm;

// Writes an Enter line when built and an Exit line when destroyed, so a look-up that returns early
// or throws still closes its pair in the trace.
class TOVInventoryProfileDatamodule::TTraceScope {
 public:
  TTraceScope(ProfileDM& module, const char* method) : m_module(module), m_method(method) { Line(" : Enter"); }
  ~TTraceScope() { Line(" : Exit"); }

 private:
  void Line(const char* what) {
    // Without a trace service the line is dropped silently.
    if (ComPtr<IOVTraceService> trace = m_module.GetTraceService())
      trace->Trace(4, QLatin1StringView(m_method) + QLatin1StringView(what));
  }
  ProfileDM& m_module;
  // Not copied, so it must outlive the scope; the look-ups pass string literals.
  const char* m_method;
};

// Creates the fields, attaches the text and calculation handlers, and opens the in-memory datasets
// last, when their fields exist. The service's result tables stay closed until LoadResult opens
// them.
void TOVInventoryProfileDatamodule::Construct() {
  TOVDataModule::Construct();
  for (const TItemColumnSpec& column : ItemColumns)
    MakeField(*this, *ItemDataset, column.name, column.kind, column.size, false);
  for (const TDataColumn& column : DataColumns) {
    TField* field = MakeField(*this, *DataDataset, column.name, column.kind, column.size, false);
    if (*column.label) field->SetDisplayLabel(QString::fromLatin1(column.label));
    field->SetTag(column.tag);
  }
  // This column has no place in DataColumns or the RAM table: DataDatasetCalcFields works it out
  // for the row being shown.
  TField* maxLevelValue = MakeField(*this, *DataDataset, "maxLevelValue", kFloat, 0, true);
  maxLevelValue->SetDisplayLabel(QStringLiteral("Max Level"));
  maxLevelValue->SetTag(1);
  maxLevelValue->OnGetText = [this](TField* f, QString& t, bool d) { ValueFieldGetText(f, t, d); };
  DataDataset->OnCalcFields = [this](TDataSet* d) { DataDatasetCalcFields(d); };
  DataDataset->FieldByName(QStringLiteral("startDate"))->OnGetText = [this](TField* f, QString& t, bool d) {
    DataDatasetstartDateGetText(f, t, d);
  };
  // These columns share one text handler that can switch to money. quantity is here for its number
  // format, since the handler leaves it out of that switch.
  for (const char* name : {"inventory", "atp", "wip", "inTransit", "quantity", "safetyStock"})
    DataDataset->FieldByName(QString::fromLatin1(name))->OnGetText = [this](TField* f, QString& t, bool d) {
      FloatFieldGetText(f, t, d);
    };
  DataDataset->FieldByName(QStringLiteral("demandCoverage"))->OnGetText = [this](TField* f, QString& t, bool d) {
    DataDatasetdemandCoverageGetText(f, t, d);
  };

  // The plain view of the dated rows, for the writes that go over every source row.
  m_rows = MakeComponent<TOVMemoryDataset>(*this, QStringLiteral("DataRowsDataset"));
  // Sharing DataRAMTable means that a write through m_rows changes the very rows the buckets are
  // made from, which is why RecalculateQuantities rebuckets afterwards.
  m_rows->SetRAMTable(DataRAMTable);
  for (const TDataColumn& column : DataColumns) MakeField(*this, *m_rows, column.name, column.kind, column.size, false);

  // The fields requested from each table. A field that CopyWarehouseItem or a look-up reads by
  // name has to be listed here first.
  const struct {
    TOVTable* table;
    QStringList fields;
  } results[] = {
      {AvailInventoryTable, {"id"}},
      {WarehouseItemInventoryTable,
       {"warehouseItemP", "warehouseItemP.uniqueCode", "warehouseItemP.maxLevel", "warehouseItemP.onHandQty",
        "warehouseItemP.standardCost", "warehouseItemP.UOM", "warehouseItemP.PVOFirmingTimeFence",
        "warehouseItemP.constraintTimeFence", "PAEAvailInventoryP"}},
      {InventoryDataTable,
       {"startDate", "inventory", "wipQty", "inTransitQty", "demandCoverage", "minLevelQty", "ATP",
        "customerOrderLines", "unconsumedForecast", "distributedDemand", "consumedDemand", "decreasedDemand",
        "demandForSubstitution", "producedSupply", "purchasedSupply", "distributedSupply", "increasedSupply",
        "supplyForSubstitution", kPathCode, kPathWarehouse, kPathSite, kPathProject, "PAEWarehouseItemInventoryP"}},
      {OVWarehouseItemTable, {"id", "cls"}},
      {WarehouseItemFamilyTable, {"id", "itemFamilyP"}},
      {WarehouseSKUItemTable, {"id", "SKUItemP"}},
      {ItemTable, {"id", "code", "uniqueCode"}},
  };
  for (const auto& [table, fields] : results)
    for (const QString& name : fields) table->AddFieldByName(name);

  // Starts with no item selected, so the first SelectItem with a real id passes its check for a
  // change.
  m_selectedItemId = COVAPIInvalidRecordID;
  ItemDataset->Open();
  DataDataset->Open();
  m_rows->Open();
}

// Lets go of the document while the module's other members still exist.
TOVInventoryProfileDatamodule::~TOVInventoryProfileDatamodule() { Document.Reset(); }

// Builds the progress text for one item. Without the international service the bare item code
// takes the place of the message.
QString TOVInventoryProfileDatamodule::LoadingText(const QString& code) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->FmtMsg(SLoadingInventory, VarArrayOf({OleVariant(code)})) : code;
}

// ---- requests

void TOVInventoryProfileDatamodule::GetAvailableInventory(int32_t objectId, uint8_t constraintType, TDateTime start,
                                                         TDateTime end) {
  // A failure is traced and goes no further, so in ReloadItems one failing item does not keep the
  // following ones from being requested.
  try {
    Request(new TOVInventoryProfileServiceInfo(objectId, constraintType, start, end));
  } catch (const std::exception& error) {
    Trace(1, QStringLiteral("GetAvailableInventory: ") + QString::fromUtf8(error.what()));
  }
}

// Turns a request into the service's arguments. The cast is unchecked, so a request of this module
// must be a TOVInventoryProfileServiceInfo, as GetAvailableInventory creates it.
void TOVInventoryProfileDatamodule::PrepareRequest(const TObject& request) {
  const auto& info = static_cast<const TOVInventoryProfileServiceInfo&>(request);
  // Rows stay when the new object belongs to the same item, so several warehouse items of one SKU
  // or family can stand side by side; another item empties the tables first.
  if (!IsSameItem(info.ObjectId)) ClearItems();
  TOVDBService& service = *InventoryService;
  service.ClearArguments();
  // Arguments go by position, so their order is fixed by the service. The start is passed as a
  // whole day number and the end as a date with its time: a start of 45000.75 goes in as 45000.
  service.GetArgument(0)->Set_Value(int32_t(std::floor(info.Start)));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(info.End));
  service.GetArgument(2)->Set_Value(info.ObjectId);
  service.GetArgument(3)->Set_Value(int32_t(info.ConstraintType));
  service.GetArgument(4)->Set_Value(true);
  // The tables still show the previous result; LoadResult opens them again for the new one.
  CloseResult();
}

// Closes details before their masters, so that no detail table is left open on a closed master.
void TOVInventoryProfileDatamodule::CloseResult() {
  InventoryDataTable->Close();
  WarehouseItemInventoryTable->Close();
  AvailInventoryTable->Close();
}

// ---- copying a result

void TOVInventoryProfileDatamodule::LoadResult(int32_t resultId) {
  // Without a result the rows already loaded stay as they are.
  if (resultId == COVAPIInvalidRecordID) return;
  // Lives until the method returns, so it also spans the early return for a result that is not
  // found.
  TCopyBracket bracket(*this, *DataDataset);
  AvailInventoryTable->Open();
  // Being on the result's record is what limits the two detail tables to this result.
  if (!AvailInventoryTable->FindRecordID(resultId)) return;
  WarehouseItemInventoryTable->Open();
  InventoryDataTable->Open();
  int32_t count = 0;
  // The items are counted before copying because an item's share of the progress depends on their
  // number: with four items, each is worth 25 per cent.
  for (WarehouseItemInventoryTable->First(); !WarehouseItemInventoryTable->Eof(); WarehouseItemInventoryTable->Next())
    ++count;
  int32_t loaded = 0, base = 0;
  for (WarehouseItemInventoryTable->First(); !WarehouseItemInventoryTable->Eof(); WarehouseItemInventoryTable->Next())
    CopyWarehouseItem(loaded, count, base);
}

// Copies the current warehouse item to one row of ItemDataset and its dated rows to DataDataset,
// working out sums, money values and running ATP on the way. The three references carry the
// progress from item to item.
void TOVInventoryProfileDatamodule::CopyWarehouseItem(int32_t& loaded, int32_t& count, int32_t& base) {
  TOVTable& w = *WarehouseItemInventoryTable;
  auto wField = [&w](const char* name) { return w.FieldByName(QString::fromLatin1(name)); };
  const int32_t id = wField("warehouseItemP")->AsInteger();
  // A second copy of an item would double its summed columns in the buckets, so it is skipped.
  // Lowering count lets the others share the whole range: if the first of three is present, the
  // other two end at 50 and 100 per cent.
  if (HasItem(id)) {
    --count;
    return;
  }
  // The time fences are counted from this moment; without a document they are counted from date
  // value 0.
  const double lastOnHandUpdate = Document ? Document->Get_LastOnHandUpdate() : 0;
  const ComPtr<IOVIntlService> intl = GetIntlService();
  // Dates count in days, so the fallback divides the seconds by 86400: 43200 seconds add 0.5, half
  // a day.
  auto addSeconds = [&intl](double date, int32_t seconds) {
    return intl ? intl->AddSeconds(date, seconds) : date + seconds / 86400.0;
  };
  const double cost = wField("warehouseItemP.standardCost")->AsFloat();
  const double maxLevel = wField("warehouseItemP.maxLevel")->AsFloat();
  const QString code = wField("warehouseItemP.uniqueCode")->AsString();
  const double firming = addSeconds(lastOnHandUpdate, wField("warehouseItemP.PVOFirmingTimeFence")->AsInteger());
  ItemDataset->Append();
  auto item = [this](const char* name) { return ItemDataset->FieldByName(QString::fromLatin1(name)); };
  item("id")->SetAsInteger(id);
  item("code")->SetAsString(code);
  item("maxLevel")->SetAsFloat(maxLevel);
  item("onHandQty")->SetAsFloat(wField("warehouseItemP.onHandQty")->AsFloat());
  item("standardCost")->SetAsFloat(cost);
  item("UOM")->SetAsString(wField("warehouseItemP.UOM")->AsString());
  item("firmingTimeFence")->SetAsDateTime(firming);
  // A date value of 1.0 is one day, so this fence lies one day after the firming fence.
  item("confirmingTimeFence")->SetAsDateTime(firming + 1.0);
  item("constrainedTimeFence")
      ->SetAsDateTime(addSeconds(lastOnHandUpdate, wField("warehouseItemP.constraintTimeFence")->AsInteger()));
  ItemDataset->Post();

  TOVTable& d = *InventoryDataTable;
  // The progress needs the number of rows beforehand, hence one pass to count and a second to
  // copy.
  int32_t rowCount = 0;
  for (d.First(); !d.Eof(); d.Next()) ++rowCount;
  int32_t row = 0;
  double atp = 0;
  const QString text = LoadingText(code);
  auto source = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name))->AsFloat(); };
  for (d.First(); !d.Eof(); d.Next()) {
    DataDataset->Append();
    auto set = [this](const char* name, double value) {
      DataDataset->FieldByName(QString::fromLatin1(name))->SetAsFloat(value);
    };
    DataDataset->FieldByName(QStringLiteral("id"))->SetAsInteger(id);
    DataDataset->FieldByName(QStringLiteral("code"))->SetAsString(d.FieldByName(kPathCode)->AsString());
    DataDataset->FieldByName(QStringLiteral("warehouseCode"))->SetAsString(d.FieldByName(kPathWarehouse)->AsString());
    DataDataset->FieldByName(QStringLiteral("siteCode"))->SetAsString(d.FieldByName(kPathSite)->AsString());
    DataDataset->FieldByName(QStringLiteral("projectCode"))->SetAsString(d.FieldByName(kPathProject)->AsString());
    // Rounds to the nearest midnight, so a time just short of midnight lands on the day it is
    // meant for: 45000.9999 becomes 45001, while 45000.2 becomes 45000.
    DataDataset->FieldByName(QStringLiteral("startDate"))
        ->SetAsDateTime(std::trunc(d.FieldByName(QStringLiteral("startDate"))->AsDateTime() + 0.5));
    // These copies come first because the valuing loop below reads them back from the new row.
    for (const auto& [column, field] : CopiedQuantities) set(column, source(field));
    set("demandCoverage", source("demandCoverage"));
    // The two substitution columns have no label of their own and reach the user through these
    // sums. With orders 10, forecast 5, distributed 0, consumed 2, decreased 1 and substitution 3,
    // otherDemand is 4 and totalDemand 21.
    const double otherDemand = source("decreasedDemand") + source("demandForSubstitution");
    const double otherSupply = source("increasedSupply") + source("supplyForSubstitution");
    set("otherDemand", otherDemand);
    set("totalDemand", source("customerOrderLines") + source("unconsumedForecast") + source("distributedDemand") +
                           source("consumedDemand") + otherDemand);
    set("otherSupply", otherSupply);
    set("totalSupply",
        source("producedSupply") + source("purchasedSupply") + source("distributedSupply") + otherSupply);
    set("maxLevel", maxLevel);
    set("cost", cost);
    // Reads the quantities from the row being filled, so the copies and sums above must already be
    // set. A wip of 4 at cost 2.5 puts 10 into wipValue.
    for (const char* name : ValuedQuantities)
      set((QByteArray(name) + "Value").constData(), DataDataset->FieldByName(QString::fromLatin1(name))->AsFloat() * cost);
    // The source holds ATP per date and the stored column is its running total, starting from 0
    // for this item: 10, -3 and 5 are stored as 10, 7 and 12.
    atp += source("ATP");
    set("atp", atp);
    set("atpValue", atp * cost);
    // Needs inventory, wip, inTransit and cost in the row, and must come before Post because it
    // writes to the same row.
    CalculateQuantity();
    DataDataset->Post();
    ++row;
    // The item's share of the range, scaled by its rows done and added to where the item began.
    // For the second of two items, base is 50, and row 5 of 10 gives 25 + 50 = 75.
    const int32_t percent = int32_t(std::trunc(100.0 / count * row / rowCount)) + base;
    if (OnLoadingProgress) OnLoadingProgress(percent, text);
    // Keeps the window alive during a long copy. Event handlers run here in the middle of the
    // walk, so they must not move the cursors of these tables.
    QCoreApplication::processEvents();
  }
  // An item without dated rows counts as loaded too, so the progress still moves on.
  ++loaded;
  // Worked out from the number loaded instead of adding truncated shares, so no rounding loss
  // builds up: three items end at 33, 66 and 100.
  base = int32_t(std::trunc(100.0 / count * loaded));
  if (OnLoadingProgress) OnLoadingProgress(base, text);
  QCoreApplication::processEvents();
}

// Fills quantity and quantityValue from stock plus, as chosen, WIP and in-transit. It works on the
// current row of DataDataset, which the caller must have in an editing state and post afterwards.
void TOVInventoryProfileDatamodule::CalculateQuantity() {
  auto value = [this](const char* name) { return DataDataset->FieldByName(QString::fromLatin1(name))->AsFloat(); };
  double q = value("inventory");
  if (IncludeWip) q += value("wip");
  if (IncludeInTransit) q += value("inTransit");
  // The money value uses the unrounded quantity: 2.346 at cost 100 is worth 234.6, though at two
  // decimals the quantity is stored as 2.35.
  DataDataset->FieldByName(QStringLiteral("quantityValue"))->SetAsFloat(q * value("cost"));
  // nearbyint follows the current rounding mode, by default halves to even: with RoundingDecimals
  // 0, 2.5 becomes 2 and 3.5 becomes 4.
  const double scale = std::pow(10.0, RoundingDecimals);
  DataDataset->FieldByName(QStringLiteral("quantity"))->SetAsFloat(std::nearbyint(q * scale) / scale);
}

// Applies the current options to rows already loaded. It writes through m_rows, as DataDataset
// presents buckets and not source rows. The formula is the same as in CalculateQuantity, and a
// change to one has to be made in the other.
void TOVInventoryProfileDatamodule::RecalculateQuantities() {
  const double scale = std::pow(10.0, RoundingDecimals);
  DataDataset->DisableControls();
  for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
    auto value = [this](const char* name) { return m_rows->FieldByName(QString::fromLatin1(name))->AsFloat(); };
    double q = value("inventory");
    if (IncludeWip) q += value("wip");
    if (IncludeInTransit) q += value("inTransit");
    m_rows->Edit();
    m_rows->FieldByName(QStringLiteral("quantityValue"))->SetAsFloat(q * value("cost"));
    m_rows->FieldByName(QStringLiteral("quantity"))->SetAsFloat(std::nearbyint(q * scale) / scale);
    m_rows->Post();
  }
  // Comes before the controls are enabled again, so they find buckets built from the new
  // quantities.
  Rebucket();
  DataDataset->EnableControls();
}

// Reopening makes the dataset group its rows anew; the rows themselves stay in DataRAMTable.
void TOVInventoryProfileDatamodule::Rebucket() {
  DataDataset->Close();
  DataDataset->Open();
}

// The mode is changed while the dataset is closed, so the buckets are built once, in the new mode,
// on opening. An unchanged mode returns early and spares that work.
void TOVInventoryProfileDatamodule::SetGroupMode(TOVGroupMode mode) {
  if (mode == DataDataset->GroupMode()) return;
  DataDataset->DisableControls();
  DataDataset->Close();
  DataDataset->SetGroupMode(mode);
  DataDataset->Open();
  DataDataset->EnableControls();
}

// ---- the item rows

void TOVInventoryProfileDatamodule::ClearItems() {
  StartLongOperation(DataDataset);
  // Ends the long operation on every way out, exceptions included. It is declared before held, so
  // the controls are released first.
  const auto endLong = qScopeGuard([this] { EndLongOperation(DataDataset); });
  THeldControls held(*DataDataset);
  // The tables are emptied underneath their datasets, which learn of it through the two refreshes
  // below.
  DataRAMTable->ClearTable();
  ItemRAMTable->ClearTable();
  DataDataset->Refresh();
  ItemDataset->Refresh();
}

// Deletes the item's dated rows through m_rows, which sees the source rows and not the buckets,
// and then the item's own row. An id that is not loaded changes nothing.
void TOVInventoryProfileDatamodule::RemoveItem(int32_t id) {
  StartLongOperation(DataDataset);
  const auto endLong = qScopeGuard([this] { EndLongOperation(DataDataset); });
  THeldControls held(*DataDataset);
  m_rows->First();
  while (!m_rows->Eof()) {
    // Deleting brings the following row under the cursor, so the loop steps on just when the row
    // stays; calling Next after a deletion too would skip a row.
    if (m_rows->FieldByName(QStringLiteral("id"))->AsInteger() == id)
      m_rows->Delete();
    else
      m_rows->Next();
  }
  if (ItemDataset->Locate(QStringLiteral("id"), OleVariant(id), {})) ItemDataset->Delete();
}

// Searches the item rows one by one. It leaves ItemDataset on its first row, so a caller that
// needs the current item row must read it beforehand.
bool TOVInventoryProfileDatamodule::HasItem(int32_t id) {
  bool found = false;
  for (ItemDataset->First(); !ItemDataset->Eof() && !found; ItemDataset->Next())
    found = ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger() == id;
  ItemDataset->First();
  return found;
}

// Requests the loaded items again for another constraint type or period. The ids are collected
// first because ClearItems removes the rows they are read from.
void TOVInventoryProfileDatamodule::ReloadItems(uint8_t constraintType, TDateTime start, TDateTime end) {
  std::vector<int32_t> ids;
  for (ItemDataset->First(); !ItemDataset->Eof(); ItemDataset->Next()) {
    const int32_t id = ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger();
    // An id that fails this test is not requested again, and its rows go with the clearing.
    if (OVServiceTransaction->IsA(kWarehouseItemClass, id)) ids.push_back(id);
  }
  ClearItems();
  for (int32_t id : ids) GetAvailableInventory(id, constraintType, start, end);
}

// Selecting the same id again does nothing, which spares the datasets a needless change.
void TOVInventoryProfileDatamodule::SelectItem(int32_t id) {
  if (id == m_selectedItemId) return;
  m_selectedItemId = id;
  ShowItemRows(*DataDataset, *ItemDataset, ItemDataSource, id);
}

// ---- look-ups

bool TOVInventoryProfileDatamodule::IsSameItem(int32_t objectId) {
  // With nothing loaded there is no item to differ from, so PrepareRequest has nothing to clear.
  if (ItemDataset->IsEmpty()) return true;
  // The current row can speak for the others because PrepareRequest clears them before another
  // item is loaded. Warehouse items of one SKU in two warehouses compare as the same item.
  return GetItemID(ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger()) == GetItemID(objectId);
}

// Reads one integer field of the record with this id, opening the table on demand and leaving it
// open. An id of zero or below, or one that is not found, gives COVAPIInvalidRecordID. method
// serves just to name the caller in the trace.
int32_t TOVInventoryProfileDatamodule::LookUp(TOVTable* table, int32_t id, const char* field, const char* method) {
  TTraceScope trace(*this, method);
  if (id == COVAPIInvalidRecordID || id <= 0) return COVAPIInvalidRecordID;
  table->Open();
  if (!table->FindRecordID(id)) return COVAPIInvalidRecordID;
  return table->FieldByName(QString::fromLatin1(field))->AsInteger();
}

// Takes two look-ups: the class of the warehouse item, then the item reference in the table for
// that class. With cls 43 the answer is SKUItemP. Other classes and a failed first look-up end in
// the default branch.
int32_t TOVInventoryProfileDatamodule::GetItemID(int32_t warehouseItemId) {
  const int32_t cls = LookUp(OVWarehouseItemTable, warehouseItemId, "cls", "GetItemID");
  switch (cls) {
    case kWarehouseItemFamilyClass: return GetItemFamilyID(warehouseItemId);
    case kWarehouseSKUItemClass: return GetSKUId(warehouseItemId);
    default: return COVAPIInvalidRecordID;
  }
}

int32_t TOVInventoryProfileDatamodule::GetItemFamilyID(int32_t warehouseItemId) {
  return LookUp(WarehouseItemFamilyTable, warehouseItemId, "itemFamilyP", "GetItemFamilyID");
}

int32_t TOVInventoryProfileDatamodule::GetSKUId(int32_t warehouseItemId) {
  return LookUp(WarehouseSKUItemTable, warehouseItemId, "SKUItemP", "GetSKUId");
}

// An unknown id and a failure both give an empty string, so a caller cannot tell them apart.
QString TOVInventoryProfileDatamodule::GetItemCode(int32_t id, bool unique) {
  try {
    ItemTable->Open();
    if (!ItemTable->FindRecordID(id)) return QString();
    return ItemTable->FieldByName(unique ? QStringLiteral("uniqueCode") : QStringLiteral("code"))->AsString();
  } catch (...) {
    return QString();
  }
}

// Follows the cursor of ItemDataset, not the id kept by SelectItem.
QString TOVInventoryProfileDatamodule::GetCurrentUOM() {
  return ItemDataset->Active() ? ItemDataset->FieldByName(QStringLiteral("UOM"))->AsString() : QString();
}

// The cost of the item row under the cursor, which FloatFieldGetText multiplies by; without an
// item row it is 0.
double TOVInventoryProfileDatamodule::GetCurrentStandardCost() {
  if (!ItemDataset->Active() || ItemDataset->IsEmpty()) return 0;
  return ItemDataset->FieldByName(QStringLiteral("standardCost"))->AsFloat();
}

// The stored numbers do not change, just their texts, so a refresh is enough and no recalculation
// is needed.
void TOVInventoryProfileDatamodule::SetShowValues(bool flag) {
  if (flag == ShowValues) return;
  ShowValues = flag;
  DataDataset->Refresh();
}

// Must be paired with RestorePosition, which enables the controls again. There is room for one
// position, so a nested call would overwrite the outer one.
void TOVInventoryProfileDatamodule::SavePosition() {
  m_savedPosition = DataDataset->RecNo();
  DataDataset->DisableControls();
}

void TOVInventoryProfileDatamodule::RestorePosition() {
  // Set before the controls are enabled, so they do not show a position in between.
  DataDataset->SetRecNo(m_savedPosition);
  DataDataset->EnableControls();
}

// ---- texts and calculated fields

void TOVInventoryProfileDatamodule::DataDatasetCalcFields(TDataSet* dataSet) {
  // The level comes from the current item row and the cost from the dated row: a level of 200 at
  // cost 1.5 gives 300. With no item loaded the level counts as 0.
  const double maxLevel = ItemDataset->Active() && !ItemDataset->IsEmpty()
                              ? ItemDataset->FieldByName(QStringLiteral("maxLevel"))->AsFloat()
                              : 0;
  dataSet->FieldByName(QStringLiteral("maxLevelValue"))
      ->SetAsFloat(maxLevel * dataSet->FieldByName(QStringLiteral("cost"))->AsFloat());
}

void TOVInventoryProfileDatamodule::DataDatasetstartDateGetText(TField* sender, QString& text, bool displayText) {
  // The format follows the group mode, so the text suits the length of the bucket. A null date
  // leaves text as it was passed in.
  if (!sender->IsNull()) text = FormatDateTime(GetGroupDateFormat(DataDataset->GroupMode()), sender->AsDateTime());
  (void)displayText;
}

void TOVInventoryProfileDatamodule::FloatFieldGetText(TField* sender, QString& text, bool displayText) {
  if (sender->IsNull()) return;
  // Money is worked out here from the quantity and the current item's cost, not read from the
  // value twin: 12 at cost 2.5 is shown as 30. quantity stays a number in either mode.
  if (ShowValues && sender->FieldName() != QLatin1String("quantity"))
    text = Format(QStringLiteral("%m"), {sender->AsFloat() * GetCurrentStandardCost()});
  else
    TOVDataModule::FloatFieldGetText(sender, text, displayText);
}

// The field already holds an amount, so it is formatted without being multiplied by the cost.
void TOVInventoryProfileDatamodule::ValueFieldGetText(TField* sender, QString& text, bool) {
  if (!sender->IsNull()) text = Format(QStringLiteral("%m"), {sender->AsFloat()});
}

void TOVInventoryProfileDatamodule::DataDatasetdemandCoverageGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  // A coverage of -1 marks demand that is covered without end and is shown as a word. Without the
  // international service, text stays as it was passed in.
  if (sender->AsFloat() == -1) {
    if (ComPtr<IOVIntlService> intl = GetIntlService()) text = intl->GetResMsg(SInfinite);
    return;
  }
  text = FloatToString(sender->AsFloat(), 1, true);
}
