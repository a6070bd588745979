/*
 * Fetches the dated inventory values of one object at a time from a service and turns them into
 * in-memory daily rows that views can regroup by period. PrepareRequest records the object and end
 * day, LoadResult copies the answer into the item and daily tables, and AllRequestsServed then
 * runs RecalculateTotals, which fills in totals and rebuilds the summed rows. DataDataset and
 * CumulDataset present the two dated tables in buckets, while m_rows and m_cumulRows write to
 * those same tables row by row. A write through a plain view therefore has to be followed by
 * Rebucket before the bucketed dataset shows it.
 */
#include "plugins/inventory_analysis/OVInventoryValueDatamodule_DM.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>

#include <array>
#include <cmath>
#include <map>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"

namespace inventory_value_dm {

using ValueDM = TOVInventoryValueDatamodule;
using namespace inventory_components;

// One column description drives three things: the RAM table's storage, the dataset's field and the
// bucketer's aggregation. The bucket member is read only when bucketed is true, and an empty label
// leaves the field's display label alone.
struct TValueColumn {
  const char* name;
  TColumnKind kind;
  int32_t size;
  const char* label;
  TOVBucketType bucket;
  bool bucketed;
};

// clang-format off
constexpr TValueColumn kItemFields[] = {
    {"id", kInteger, 0, "", ovbtLastBucket, false}, {"code", kString, 64, "Code", ovbtLastBucket, false},
    {"cls", kInteger, 0, "", ovbtLastBucket, false}};
// The total, minimum, maximum and average columns receive the same daily number in
// RecalculateTotals; they differ only in how a bucket combines its days. Daily totals of 10, 40
// and 25 in one bucket give a minimum of 10, a maximum of 40 and an average of 25.
constexpr TValueColumn kDataFields[] = {
    {"InventoryAvailable", kCurrency, 0, "Inventory Available", ovbtLastBucket, true},
    {"StartDate", kDate, 0, "Day", ovbtLastBucket, false},
    {"wip", kCurrency, 0, "WIP", ovbtLastBucket, true},
    {"inTransit", kCurrency, 0, "Intransit", ovbtLastBucket, true},
    {"id", kInteger, 0, "", ovbtLastBucket, false},
    {"total", kCurrency, 0, "Total", ovbtLastBucket, true},
    {"minimum", kCurrency, 0, "Minimum", ovbtMinValue, true},
    {"maximum", kCurrency, 0, "Maximum", ovbtMaxValue, true},
    {"average", kCurrency, 0, "Average", ovbtAverage, true},
    {"code", kString, 128, "Code", ovbtLastBucket, false}};
// Holds one row per day with no object id, because BuildCumulativeRows has already added the
// objects together. Field names here start in lower case, unlike some in the daily table, which is
// why TotalOf takes the names as parameters.
constexpr TValueColumn kCumulFields[] = {
    {"startDate", kDate, 0, "Day", ovbtLastBucket, false},
    {"inventoryAvailable", kCurrency, 0, "Inventory Available", ovbtLastBucket, true},
    {"wip", kCurrency, 0, "WIP", ovbtLastBucket, true},
    {"inTransit", kCurrency, 0, "Intransit", ovbtLastBucket, true},
    {"total", kCurrency, 0, "Total", ovbtLastBucket, true}};
// Shown as "N/A" in the total view: they mean nothing summed over objects.
constexpr TValueColumn kCumulCalculated[] = {
    {"minimum", kFloat, 0, "Minimum", ovbtLastBucket, false}, {"maximum", kFloat, 0, "Maximum", ovbtLastBucket, false},
    {"average", kFloat, 0, "Average", ovbtLastBucket, false}, {"code", kString, 64, "Code", ovbtLastBucket, false}};
// clang-format on

template <size_t N>
TOVRAMTable* RAMTable(ValueDM& m, const char* name, const TValueColumn (&columns)[N]) {
  auto* table = MakeComponent<TOVRAMTable>(m, QString::fromLatin1(name));
  for (const TValueColumn& column : columns) AddRAMField(table, column.name, column.kind, column.size);
  return table;
}

// Puts a bucketing dataset over a RAM table that other datasets may share. Only columns marked
// bucketed get an aggregation; the key columns and codes are left out.
template <size_t N>
TOVMemoryDatasetBucketer* Bucketer(ValueDM& m, const char* name, TOVRAMTable* table, const char* key,
                                   const TValueColumn (&columns)[N]) {
  auto* dataSet = MakeComponent<TOVMemoryDatasetBucketer>(m, QString::fromLatin1(name));
  dataSet->SetRAMTable(table);
  dataSet->SetBucketedField(QString::fromLatin1(key));
  // The source rows are one per day, so the base mode stays at a day; the group mode starts there
  // too and is the one DateGetText reads to choose a format.
  dataSet->SetBasedGroupMode(ovgrOneDay);
  dataSet->SetGroupMode(ovgrOneDay);
  dataSet->SetShowStartOfGroup(true);
  for (const TValueColumn& column : columns)
    if (column.bucketed) dataSet->BucketFieldDefs()->Add(QString::fromLatin1(column.name), column.bucket);
  return dataSet;
}

// Calculated fields exist only in the dataset and have no column in the RAM table, so they must
// not be passed to RAMTable as well.
template <size_t N>
void MakeFields(ValueDM& m, TDataSet& dataSet, const TValueColumn (&columns)[N], bool calculated, bool labels) {
  for (const TValueColumn& column : columns) {
    TField* field = MakeField(m, dataSet, column.name, column.kind, column.size, calculated);
    if (labels && *column.label) field->SetDisplayLabel(QString::fromLatin1(column.label));
  }
}

// Creates and links the components that Construct relies on; fields are added and the memory
// datasets opened only there.
const TFormResourceRegistration moduleResource(ValueDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<ValueDM&>(instance);
  m.OVServiceTransaction = NeverCommitting(m, "OVServiceTransaction");
  m.InventoryValueService = Service(m, "InventoryValueService", "Inventory Value Metrics", m.OVServiceTransaction);

  m.OVInventoryValueTable = Table(m, "OVInventoryValueTable", "BOPAEInventoryValue", "primaryPV");
  m.OVInventoryValueDatasource = Source(m, "OVInventoryValueDatasource", m.OVInventoryValueTable);
  m.OVInventoryValueDataTable =
      Table(m, "OVInventoryValueDataTable", "BOPAEInventoryValueData", "PAEInventoryValueDataPV");
  // The data table follows the current record of the value table, so LoadResult has to find the
  // result record before it reads any dated values.
  m.OVInventoryValueDataTable->SetMasterSource(m.OVInventoryValueDatasource);
  TOVSortFields byDate(m.OVInventoryValueDataTable);
  // Date order is required: LoadResult fills the days between a row and the one after it, and
  // would leave holes with unsorted rows.
  byDate.Add()->SetFieldName(QStringLiteral("startDate"));
  m.OVInventoryValueDataTable->SetSortFields(byDate);
  m.OVInventoryValueDataDatasource = Source(m, "OVInventoryValueDataDatasource", m.OVInventoryValueDataTable);
  for (TOVTable* table : {m.OVInventoryValueTable, m.OVInventoryValueDataTable}) {
    table->SetTransaction_(m.OVServiceTransaction);
    table->BeforeScroll = [&m](TDataSet* d) { m.StartLongOperation(d); };
    table->AfterOpen = table->AfterScroll = [&m](TDataSet* d) { m.EndLongOperation(d); };
  }

  m.ItemRAMTable = RAMTable(m, "ItemRAMTable", kItemFields);
  m.ItemDataset = MakeComponent<TOVMemoryDataset>(m, QStringLiteral("ItemDataset"));
  m.ItemDataset->SetRAMTable(m.ItemRAMTable);
  m.ItemDataSource = Source(m, "ItemDataSource", m.ItemDataset);
  m.DataRAMTable = RAMTable(m, "DataRAMTable", kDataFields);
  // The id is part of the key so that two objects on the same day stay in separate buckets.
  // CumulDataset needs only the date, since its rows are already summed over objects.
  m.DataDataset = Bucketer(m, "DataDataset", m.DataRAMTable, "StartDate;id", kDataFields);
  m.StackViewRAMTable = RAMTable(m, "StackViewRAMTable", kCumulFields);
  m.CumulDataset = Bucketer(m, "CumulDataset", m.StackViewRAMTable, "startDate", kCumulFields);
});

}  // namespace inventory_value_dm

using namespace inventory_value_dm;

// The fields are made before the memory datasets are opened at the end, as a dataset's persistent
// fields have to be created while it is closed.
void TOVInventoryValueDatamodule::Construct() {
  TOVQueuedServiceDatamodule::Construct();
  for (const char* name : {"code", "id"}) OVInventoryValueTable->AddFieldByName(QString::fromLatin1(name));
  for (const char* name : {"PAEInventoryValueP", "inventoryValue", "startDate", "cls", "id", "wipValue",
                           "inTransitValue"})
    OVInventoryValueDataTable->AddFieldByName(QString::fromLatin1(name));
  MakeFields(*this, *ItemDataset, kItemFields, false, false);
  MakeFields(*this, *DataDataset, kDataFields, false, true);
  MakeFields(*this, *CumulDataset, kCumulFields, false, true);
  // These four have no stored value behind them; the OnGetText handler set below supplies their
  // text.
  MakeFields(*this, *CumulDataset, kCumulCalculated, true, true);
  auto dateText = [this](TField* f, QString& t, bool d) { DateGetText(f, t, d); };
  DataDataset->FieldByName(QStringLiteral("StartDate"))->OnGetText = dateText;
  CumulDataset->FieldByName(QStringLiteral("startDate"))->OnGetText = dateText;
  for (const TValueColumn& column : kCumulCalculated)
    CumulDataset->FieldByName(QString::fromLatin1(column.name))->OnGetText = [this](TField* f, QString& t, bool d) {
      CumulDatasetNotApplicableGetText(f, t, d);
    };
  // Shares DataRAMTable with DataDataset but has neither its buckets nor its item selection, so
  // loops over it reach the single daily rows of each object.
  m_rows = MakeComponent<TOVMemoryDataset>(*this, QStringLiteral("DataRowsDataset"));
  m_rows->SetRAMTable(DataRAMTable);
  MakeFields(*this, *m_rows, kDataFields, false, false);
  m_cumulRows = MakeComponent<TOVMemoryDataset>(*this, QStringLiteral("CumulRowsDataset"));
  m_cumulRows->SetRAMTable(StackViewRAMTable);
  MakeFields(*this, *m_cumulRows, kCumulFields, false, false);
  for (TDataSet* dataSet : {static_cast<TDataSet*>(ItemDataset), static_cast<TDataSet*>(DataDataset),
                            static_cast<TDataSet*>(CumulDataset), static_cast<TDataSet*>(m_rows),
                            static_cast<TDataSet*>(m_cumulRows)})
    dataSet->Open();
}

// ---- requests

void TOVInventoryValueDatamodule::GetInventoryValue(int32_t objectId, TDateTime start, TDateTime end) {
  Request(new TOVInventoryValueServiceInfo(objectId, start, end));
}

void TOVInventoryValueDatamodule::PrepareRequest(const TObject& request) {
  // The cast is unchecked, so Request must be given nothing but TOVInventoryValueServiceInfo
  // objects in this class.
  const auto& info = static_cast<const TOVInventoryValueServiceInfo&>(request);
  TOVDBService& service = *InventoryValueService;
  service.ClearArguments();
  // LoadResult uses the end day and object id kept here, so both must belong to the request whose
  // result arrives next.
  m_endDay = std::trunc(info.End);
  m_currentObject = info.ObjectId;
  service.GetArgument(0)->Set_Value(int32_t(std::trunc(info.Start)));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(info.End));
  service.GetArgument(2)->Set_Value(info.ObjectId);
  CloseResult();
}

// The detail table is closed before the master it depends on.
void TOVInventoryValueDatamodule::CloseResult() {
  OVInventoryValueDataTable->Close();
  OVInventoryValueTable->Close();
}

// ---- copying a result

void TOVInventoryValueDatamodule::LoadResult(int32_t resultId) {
  // An invalid id, or an id with no record, ends the load without adding an item or any rows.
  if (resultId == COVAPIInvalidRecordID) return;
  OVInventoryValueTable->Open();
  if (!OVInventoryValueTable->FindRecordID(resultId)) return;
  OVInventoryValueDataTable->Open();
  TCopyBracket bracket(*this, *DataDataset);
  // Runs on every exit from here on, including the early return for an object already loaded, and
  // before the bracket ends because it was declared after it.
  const auto toFirst = qScopeGuard([this] { m_rows->First(); });
  // An object is loaded once.
  if (HasItem(m_currentObject)) return;
  const QString code = OVInventoryValueTable->FieldByName(QStringLiteral("code"))->AsString();
  ItemDataset->Append();
  ItemDataset->FieldByName(QStringLiteral("id"))->SetAsInteger(m_currentObject);
  ItemDataset->FieldByName(QStringLiteral("code"))->SetAsString(code);
  ItemDataset->FieldByName(QStringLiteral("cls"))->SetAsInteger(OVServiceTransaction->GetClassID(m_currentObject));
  ItemDataset->Post();

  TOVTable& d = *OVInventoryValueDataTable;
  int32_t count = 0;
  // A separate pass counts the rows so that progress can be given as a percentage; with no rows
  // the copy loop is skipped and the division by count is never reached.
  for (d.First(); !d.Eof(); d.Next()) ++count;
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the international service the progress text is just the object's code.
  const QString text = intl ? intl->FmtMsg(SLoadingInventory, VarArrayOf({OleVariant(code)})) : code;
  // Rounds to the nearest whole day, so a date stored a fraction short still lands on its day:
  // 45000.9999 becomes 45001, while 45000.25 stays 45000. Whole numbers also let
  // BuildCumulativeRows match days by equality.
  auto dayOf = [&d] { return std::trunc(d.FieldByName(QStringLiteral("startDate"))->AsDateTime() + 0.5); };
  // Leaves total, minimum, maximum and average unset; RecalculateTotals writes them later.
  auto append = [this, &code](double day, const std::array<double, 3>& values) {
    m_rows->Append();
    m_rows->FieldByName(QStringLiteral("id"))->SetAsInteger(m_currentObject);
    m_rows->FieldByName(QStringLiteral("code"))->SetAsString(code);
    m_rows->FieldByName(QStringLiteral("StartDate"))->SetAsDateTime(day);
    m_rows->FieldByName(QStringLiteral("InventoryAvailable"))->SetAsFloat(values[0]);
    m_rows->FieldByName(QStringLiteral("wip"))->SetAsFloat(values[1]);
    m_rows->FieldByName(QStringLiteral("inTransit"))->SetAsFloat(values[2]);
    m_rows->Post();
  };
  int32_t i = 0;
  d.First();
  while (!d.Eof()) {
    const double day = dayOf();
    // Read before d.Next(), because the same values are needed again for the gap days once the
    // cursor has moved on.
    const std::array<double, 3> values = {d.FieldByName(QStringLiteral("inventoryValue"))->AsFloat(),
                                          d.FieldByName(QStringLiteral("wipValue"))->AsFloat(),
                                          d.FieldByName(QStringLiteral("inTransitValue"))->AsFloat()};
    append(day, values);
    ++i;
    // Counts source rows, not the filled days: the first of four rows reports 25.
    if (OnLoadingProgress) OnLoadingProgress(int32_t(std::trunc(100.0 / count * i)), text);
    QCoreApplication::processEvents();
    d.Next();
    // With values on days 10 and 13 and an end day of 15, day 10 is repeated on 11 and 12, and day
    // 13 on 14. The end day itself gets no row.
    const double next = d.Eof() ? m_endDay : dayOf();
    // A value holds until the next one; the last up to the day before the end.
    for (double gap = day + 1; gap < next; ++gap) append(gap, values);
  }
}

// ---- derived values

double TOVInventoryValueDatamodule::TotalOf(TDataSet& row, const char* available, const char* wip,
                                            const char* inTransit) const {
  // Parts that are switched off add nothing, so 100 available, 20 WIP and 5 in transit give 105
  // with ShowWIP off, and 0 with all three off.
  double total = 0;
  if (ShowInventoryAvailable) total += row.FieldByName(QString::fromLatin1(available))->AsFloat();
  if (ShowWIP) total += row.FieldByName(QString::fromLatin1(wip))->AsFloat();
  if (ShowInTransit) total += row.FieldByName(QString::fromLatin1(inTransit))->AsFloat();
  return total;
}

// Reopening makes the bucketer read its RAM table afresh, which picks up rows written through
// another dataset.
void TOVInventoryValueDatamodule::Rebucket(TOVMemoryDatasetBucketer& dataSet) {
  dataSet.Close();
  dataSet.Open();
}

// Has to run after a change to the rows or to one of the Show flags, since totals are stored in
// the rows and not worked out on display.
void TOVInventoryValueDatamodule::RecalculateTotals() {
  DataDataset->DisableControls();
  const auto enable = qScopeGuard([this] { DataDataset->EnableControls(); });
  for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
    const double total = TotalOf(*m_rows, "InventoryAvailable", "wip", "inTransit");
    m_rows->Edit();
    for (const char* name : {"total", "minimum", "maximum", "average"})
      m_rows->FieldByName(QString::fromLatin1(name))->SetAsFloat(total);
    m_rows->Post();
  }
  BuildCumulativeRows();
  Rebucket(*DataDataset);
}

void TOVInventoryValueDatamodule::BuildCumulativeRows() {
  CumulDataset->DisableControls();
  const auto enable = qScopeGuard([this] { CumulDataset->EnableControls(); });
  // The map keeps the days in ascending order, so the rows are appended by date, and a day seen
  // for the first time starts with three zeros.
  std::map<double, std::array<double, 3>> days;
  for (m_rows->First(); !m_rows->Eof(); m_rows->Next()) {
    std::array<double, 3>& sum = days[m_rows->FieldByName(QStringLiteral("StartDate"))->AsDateTime()];
    sum[0] += m_rows->FieldByName(QStringLiteral("InventoryAvailable"))->AsFloat();
    sum[1] += m_rows->FieldByName(QStringLiteral("wip"))->AsFloat();
    sum[2] += m_rows->FieldByName(QStringLiteral("inTransit"))->AsFloat();
  }
  StackViewRAMTable->ClearTable();
  // The table was emptied directly, so its plain view has to be refreshed before rows are appended
  // through it.
  m_cumulRows->Refresh();
  for (const auto& [day, sum] : days) {
    m_cumulRows->Append();
    m_cumulRows->FieldByName(QStringLiteral("startDate"))->SetAsDateTime(day);
    m_cumulRows->FieldByName(QStringLiteral("inventoryAvailable"))->SetAsFloat(sum[0]);
    m_cumulRows->FieldByName(QStringLiteral("wip"))->SetAsFloat(sum[1]);
    m_cumulRows->FieldByName(QStringLiteral("inTransit"))->SetAsFloat(sum[2]);
    // TotalOf reads the row being appended, so the three parts must be set first.
    m_cumulRows->FieldByName(QStringLiteral("total"))
        ->SetAsFloat(TotalOf(*m_cumulRows, "inventoryAvailable", "wip", "inTransit"));
    m_cumulRows->Post();
  }
  Rebucket(*CumulDataset);
}

// ---- the objects

void TOVInventoryValueDatamodule::ClearItems() {
  // Both dated datasets are held while the tables are emptied, and all five datasets are then
  // refreshed because they share the three tables cleared here.
  THeldControls data(*DataDataset);
  THeldControls cumul(*CumulDataset);
  DataRAMTable->ClearTable();
  StackViewRAMTable->ClearTable();
  ItemRAMTable->ClearTable();
  for (TDataSet* dataSet : {static_cast<TDataSet*>(ItemDataset), static_cast<TDataSet*>(DataDataset),
                            static_cast<TDataSet*>(CumulDataset), static_cast<TDataSet*>(m_rows),
                            static_cast<TDataSet*>(m_cumulRows)})
    dataSet->Refresh();
}

// An unknown id deletes nothing, but the totals are still made again.
void TOVInventoryValueDatamodule::RemoveItem(int32_t id) {
  if (ItemDataset->Locate(QStringLiteral("id"), OleVariant(id), {})) ItemDataset->Delete();
  {
    THeldControls held(*DataDataset);
    m_rows->First();
    // Deleting moves the cursor to the following row, so Next is called only for rows that are
    // kept; otherwise the row after each deleted one would be skipped.
    while (!m_rows->Eof()) {
      if (m_rows->FieldByName(QStringLiteral("id"))->AsInteger() == id)
        m_rows->Delete();
      else
        m_rows->Next();
    }
  }
  // The remaining rows keep their own totals, but the daily sums over objects still contain the
  // removed one until they are rebuilt.
  RecalculateTotals();
}

// Scans by moving the ItemDataset cursor, so the current item may differ after the call.
bool TOVInventoryValueDatamodule::HasItem(int32_t id) {
  bool found = false;
  for (ItemDataset->First(); !ItemDataset->Eof() && !found; ItemDataset->Next())
    found = ItemDataset->FieldByName(QStringLiteral("id"))->AsInteger() == id;
  return found;
}

void TOVInventoryValueDatamodule::SelectItem(int32_t id) {
  // Selecting the same id again does nothing. The member starts as COVAPIInvalidRecordID, so
  // asking for all objects at first is also a no-op.
  if (id == m_selectedItemId) return;
  m_selectedItemId = id;
  ShowItemRows(*DataDataset, *ItemDataset, ItemDataSource, id);
}

// ---- texts

void TOVInventoryValueDatamodule::DateGetText(TField* sender, QString& text, bool) {
  // A null date leaves the text as it was passed in.
  if (sender->IsNull()) return;
  auto* dataSet = dynamic_cast<TOVMemoryDatasetBucketer*>(sender->DataSet());
  // The format follows the dataset's current grouping, so a date reads differently by day and by
  // month; a field outside a bucketer is shown as a day.
  const TOVGroupMode mode = dataSet ? dataSet->GroupMode() : ovgrOneDay;
  text = FormatDateTime(GetGroupDateFormat(mode), sender->AsDateTime());
}

void TOVInventoryValueDatamodule::CumulDatasetNotApplicableGetText(TField*, QString& text, bool) {
  // An empty dataset gives blank text, so the message appears only when there are rows.
  text = CumulDataset->IsEmpty() ? QString() : Message(SNotApplicable);
}
