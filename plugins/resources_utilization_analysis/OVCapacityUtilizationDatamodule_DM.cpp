/*
 * Asks the capacity service for utilization metrics and copies its result from server tables into
 * in-memory datasets that grids and charts can read, one level at a time. RequestMetrics fills the
 * arguments and starts the service; ServiceDone keeps the returned id in ResultId and loads the
 * resource level. SelectResource and SelectCapacityUOM then load the UOM and category levels on
 * demand. ResultId, CurrentResourceId and CurrentUOMId are the shared state: each load finds its
 * master rows through them, so they must be set before it runs. Calculated fields and text
 * handlers derive percentages, deltas and display texts from the copied rows.
 */
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationDatamodule_DM.h"

#include <QtCore/QScopeGuard>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace capacity_utilization_dm {

using CapacityDM = TOVCapacityUtilizationDataModule;

// Ids of message resources, looked up through Message(). They stand in for a value in the text
// handlers: an infinite capacity, an empty from-warehouse code and an empty resource group code.
constexpr int32_t SCapacityDataInfinite = 13924, SCapacityDataNotApplicable = 13961, SCapacityDataNone = 13962;

// The never-filled counters of a series row are plain integers: the memory
// tables keep no 8-byte integers.
enum TCapacityDataKind { kCapacityDataInteger, kCapacityDataString, kCapacityDataFloat, kCapacityDataDate };
// One stored column of an in-memory table. The same column list builds both the RAM table and the
// data fields of the dataset over it, so the two agree on names and types. The name is a bare
// pointer, which is fine for the string literals used here but not for temporary text.
struct TCapacityDataColumn {
  const char* name;
  TCapacityDataKind kind;
};

TOVRAMFieldType CapacityDataRAMType(TCapacityDataKind kind) {
  switch (kind) {
    case kCapacityDataInteger:
      return ovrftInteger;
    case kCapacityDataString:
      return ovrftString;
    case kCapacityDataFloat:
      return ovrftFloat;
    case kCapacityDataDate:
      return ovrftDateTime;
  }
  // Reached only for a value outside the enum. The switch has no default, so a compiler that
  // checks enum switches can point out a kind added without a case.
  return ovrftInteger;
}

// Builds an empty RAM table whose columns follow the list in order. It makes no fields: Construct
// adds those to the dataset through MakeFields, from the same list.
TOVRAMTable* CapacityDataRAMTable(CapacityDM& module, const char* name,
                                  const std::vector<TCapacityDataColumn>& columns) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TCapacityDataColumn& column : columns) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(column.name));
    def->SetDataType(CapacityDataRAMType(column.kind));
    // CapacityDataMakeField gives its string fields the same 128. Change both together, so that
    // the table column and the field reading it keep one length.
    if (column.kind == kCapacityDataString) def->SetByteSize(128);
  }
  return table;
}

using data_module_parts::Source;
using data_module_parts::Table;

// The series rows of the resource and capacity UOM levels.
const std::vector<TCapacityDataColumn> SeriesColumns = {
    {"code", kCapacityDataString},         {"id", kCapacityDataInteger},       {"overCapacity", kCapacityDataInteger},
    {"overMinCost", kCapacityDataInteger}, {"maxMinCost", kCapacityDataFloat}, {"maxOverload", kCapacityDataFloat}};
// Columns of a day row, shared by the resource and UOM levels. With minCost, minCostCapacity is a
// stored column, as the UOM level needs; without it the resource dataset gets a calculated field
// of that name in Construct. LoadLevel follows the same split and writes minCostCapacity for the
// UOM level only.
std::vector<TCapacityDataColumn> DataColumns(bool minCost) {
  std::vector<TCapacityDataColumn> columns = {{"id", kCapacityDataInteger},
                                              {"resourceCode", kCapacityDataString},
                                              {"capacityUOMCode", kCapacityDataString},
                                              {"startDate", kCapacityDataDate},
                                              {"totalCapacityAvailable", kCapacityDataFloat},
                                              {"capacityUsed", kCapacityDataFloat},
                                              {"siteCode", kCapacityDataString},
                                              {"toWarehouseCode", kCapacityDataString},
                                              {"fromWarehouseCode", kCapacityDataString},
                                              {"resourceGroupCode", kCapacityDataString}};
  if (minCost) columns.push_back({"minCostCapacity", kCapacityDataFloat});
  columns.push_back({"infiniteCapacity", kCapacityDataInteger});
  columns.push_back({"infiniteMinCost", kCapacityDataInteger});
  return columns;
}
const std::vector<TCapacityDataColumn> CategoryColumns = {{"id", kCapacityDataInteger},
                                                          {"code", kCapacityDataString},
                                                          {"capacityUOMP", kCapacityDataInteger},
                                                          {"capacityUOMPcode", kCapacityDataString}};
const std::vector<TCapacityDataColumn> CategoryDataColumns = {{"id", kCapacityDataInteger},
                                                              {"code", kCapacityDataString},
                                                              {"startDate", kCapacityDataDate},
                                                              {"capacityAvailable", kCapacityDataFloat},
                                                              {"capacityUsed", kCapacityDataFloat},
                                                              {"chartCapacityAvailable", kCapacityDataFloat},
                                                              {"chartCapacityUsed", kCapacityDataFloat},
                                                              {"siteCode", kCapacityDataString},
                                                              {"fromWarehouseCode", kCapacityDataString},
                                                              {"toWarehouseCode", kCapacityDataString},
                                                              {"resourceGroupCode", kCapacityDataString},
                                                              {"resourceCode", kCapacityDataString},
                                                              {"capacityUOMCode", kCapacityDataString},
                                                              {"infiniteCapacity", kCapacityDataInteger}};

// Creates and wires the module's components. Construct uses them without checking for null, so
// this has to run before it. The result tables form a master-detail chain: utilization, resource,
// UOM, category, category data. Opening or reading a table therefore means little until the tables
// above it stand on the right row, which is why the load methods locate from the top down.
const TFormResourceRegistration moduleResource(CapacityDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<CapacityDM&>(instance);
  m.ServiceTransaction = data_module_parts::NeverCommitting(m, "ServiceTransaction");
  m.CapacityRscService = MakeComponent<TOVDBService>(m, QStringLiteral("CapacityRscService"));
  m.CapacityRscService->SetServiceName(QStringLiteral("Capacity Resource Utilization Metrics"));

  m.CapacityRscUtilizationTable =
      Table(m, "CapacityRscUtilizationTable", "BOPAECapacityRscUtilization", "");
  m.CapacityRscUtilizationDataSource =
      Source(m, "CapacityRscUtilizationDataSource", m.CapacityRscUtilizationTable);
  m.CapacityResourceTable =
      Table(m, "CapacityResourceTable", "BOPAECapacityResource", "PAECapacityResourcePV");
  m.CapacityResourceTable->SetMasterSource(m.CapacityRscUtilizationDataSource);
  m.CapacityResourceTable->SetRecordCacheSize(20);
  m.CapacityResourceDataSource = Source(m, "CapacityResourceDataSource", m.CapacityResourceTable);
  m.CapacityUOMTable = Table(m, "CapacityUOMTable", "BOPAECapacityUOM", "PAECapacityUOMPV");
  m.CapacityUOMTable->SetMasterSource(m.CapacityResourceDataSource);
  m.CapacityUOMTable->SetRecordCacheSize(20);
  m.CapacityUOMDataSource = Source(m, "CapacityUOMDataSource", m.CapacityUOMTable);
  // This table gets no master source here, because it serves two levels. LoadLevel attaches it to
  // the resource or to the UOM data source before opening it.
  m.CapacityUtilDataTable =
      Table(m, "CapacityUtilDataTable", "BOPAECapacityUtilData", "PAECapacityUtilDataPV");
  m.CapacityUtilDataTable->SetRecordCacheSize(500);
  m.CapacityCategoryTable =
      Table(m, "CapacityCategoryTable", "BOPAECapacityCategory", "PAECapacityCategoryPV");
  m.CapacityCategoryTable->SetMasterSource(m.CapacityUOMDataSource);
  m.CapacityCategoryTable->SetRecordCacheSize(20);
  m.CapacityCategoryDataSource = Source(m, "CapacityCategoryDataSource", m.CapacityCategoryTable);
  m.CapacityCategoryDataTable =
      Table(m, "CapacityCategoryDataTable", "BOPAECapacityAvailable", "PAECapacityAvailablePV");
  m.CapacityCategoryDataTable->SetMasterSource(m.CapacityCategoryDataSource);
  m.CapacityCategoryDataTable->SetRecordCacheSize(500);

  m.SiteTable = Table(m, "SiteTable", "BOSite", "");
  m.WarehouseTable = Table(m, "WarehouseTable", "BOWarehouse", "");
  m.CapacityRscTable = Table(m, "CapacityRscTable", "BOCapacityResource", "");
  m.CapUOMTable = Table(m, "CapUOMTable", "BOCapacityUOM", "");

  m.ResourceRAMTable = CapacityDataRAMTable(m, "ResourceRAMTable", SeriesColumns);
  m.CapacityUOMRAMTable = CapacityDataRAMTable(m, "CapacityUOMRAMTable", SeriesColumns);
  m.ResourceDataRAMTable = CapacityDataRAMTable(m, "ResourceDataRAMTable", DataColumns(false));
  m.CapacityUOMDataRAMTable = CapacityDataRAMTable(m, "CapacityUOMDataRAMTable", DataColumns(true));
  m.CategoryRAMTable = CapacityDataRAMTable(m, "CategoryRAMTable", CategoryColumns);
  m.CategoryDataRAMTable = CapacityDataRAMTable(m, "CategoryDataRAMTable", CategoryDataColumns);
  auto memory = [&m](const char* name, TOVRAMTable* table) {
    auto* dataset = MakeComponent<TOVMemoryDataset>(m, QString::fromLatin1(name));
    dataset->SetRAMTable(table);
    return dataset;
  };
  // Makes a dataset that groups the rows of its RAM table by date and id, so two resources on the
  // same day stay apart. Each group shows its first date, the sums of the listed fields and the
  // highest infiniteCapacity. The maximum matters because infinite capacity is stored as -1 and is
  // summed like any number: seven infinite days add up to -7, which no longer reads as infinite,
  // while the flag is still 1.
  auto bucketer = [&m](const char* name, TOVRAMTable* table, std::initializer_list<const char*> sums) {
    auto* dataset = MakeComponent<TOVMemoryDatasetBucketer>(m, QString::fromLatin1(name));
    dataset->SetRAMTable(table);
    dataset->SetBucketedField(QStringLiteral("startDate;id"));
    dataset->SetBasedGroupMode(ovgrOneDay);
    dataset->SetGroupMode(ovgrOneDay);
    dataset->BucketFieldDefs()->Add(QStringLiteral("startDate"), ovbtFirstBucket);
    for (const char* field : sums) dataset->BucketFieldDefs()->Add(QString::fromLatin1(field), ovbtCumulate);
    dataset->BucketFieldDefs()->Add(QStringLiteral("infiniteCapacity"), ovbtMaxValue);
    return dataset;
  };
  m.ResourceDataset = memory("ResourceDataset", m.ResourceRAMTable);
  m.CapacityUOMDataset = memory("CapacityUOMDataset", m.CapacityUOMRAMTable);
  m.CategoryDataset = memory("CategoryDataset", m.CategoryRAMTable);
  m.ResourceDataDataset = bucketer("ResourceDataDataset", m.ResourceDataRAMTable,
                                   {"capacityUsed", "minCostCapacity", "totalCapacityAvailable"});
  m.CapacityUOMDataDataset = bucketer("CapacityUOMDataDataset", m.CapacityUOMDataRAMTable,
                                      {"capacityUsed", "minCostCapacity", "totalCapacityAvailable"});
  m.CategoryDataDataset =
      bucketer("CategoryDataDataset", m.CategoryDataRAMTable,
               {"capacityAvailable", "capacityUsed", "chartCapacityAvailable", "chartCapacityUsed"});

  // ResultTables() returns the member pointers as they are now, so this loop must come after all
  // the tables are created. The service and the tables share one transaction, which lets the
  // tables read what the service wrote there and lets RequestMetrics drop an old result with a
  // single rollback.
  for (TOVTable* table : m.ResultTables()) table->SetTransaction_(m.ServiceTransaction);
  for (TOVTable* table : {m.SiteTable, m.WarehouseTable, m.CapacityRscTable, m.CapUOMTable})
    table->SetTransaction_(m.ServiceTransaction);
  m.CapacityRscService->SetTransaction_(m.ServiceTransaction);
});

// Creates a persistent field and attaches it to a dataset that is still closed. Construct makes
// all fields before it opens the in-memory datasets, and a new field belongs there too.
TField* CapacityDataMakeField(CapacityDM& module, TDataSet& dataSet, const QString& name, TCapacityDataKind kind,
                              bool calculated) {
  // The dataset name goes in front because several datasets have a field of the same name, and
  // component names must be unique within their owner. For example, code in CategoryDataset
  // becomes CategoryDatasetcode.
  const QString component = dataSet.Name() + name;
  TField* field = nullptr;
  switch (kind) {
    case kCapacityDataInteger:
      field = MakeComponent<TIntegerField>(module, component);
      break;
    case kCapacityDataString:
      field = MakeComponent<TStringField>(module, component);
      field->SetSize(128);
      break;
    case kCapacityDataFloat:
      field = MakeComponent<TFloatField>(module, component);
      break;
    case kCapacityDataDate:
      field = MakeComponent<TDateTimeField>(module, component);
      break;
  }
  // Name and kind are set before the field joins the dataset, so it arrives complete: a calculated
  // field is filled by OnCalcFields, a data field by the table column of the same name.
  field->SetFieldName(name);
  field->SetFieldKind(calculated ? fkCalculated : fkData);
  field->SetDataSet(&dataSet);
  return field;
}

void MakeFields(CapacityDM& module, TDataSet& dataSet, const std::vector<TCapacityDataColumn>& columns) {
  for (const TCapacityDataColumn& column : columns)
    CapacityDataMakeField(module, dataSet, QString::fromLatin1(column.name), column.kind, false);
}

// FieldByName raises an error for an unknown name, so this helper and those built on it need a
// field that exists. Where a field may be absent, as in the caption loop of Construct, FindField
// is used and its result tested.
TField* FieldOf(TDataSet& dataSet, const char* name) { return dataSet.FieldByName(QString::fromLatin1(name)); }
double CapacityDataFloatOf(TDataSet& dataSet, const char* name) { return FieldOf(dataSet, name)->AsFloat(); }
double CapacityDataFloatOf(TDataSet& dataSet, const QString& name) { return dataSet.FieldByName(name)->AsFloat(); }
int32_t CapacityDataIntegerOf(TDataSet& dataSet, const char* name) { return FieldOf(dataSet, name)->AsInteger(); }
QString CapacityDataTextOf(TDataSet& dataSet, const QString& name) { return dataSet.FieldByName(name)->AsString(); }
// The row must already be in insert or edit state. The load methods call Insert or Append first,
// then Put for each column, then Post.
void CapacityDataPut(TDataSet& row, const char* name, const OleVariant& value) { FieldOf(row, name)->SetValue(value); }

// The data rows' captions: field, then one caption per data dataset (resource, UOM, category).
const struct {
  // The caption position is the level number used in Construct: 0 resource, 1 UOM, 2 category. An
  // empty caption leaves the field's own label alone, so code is relabelled to Category at level 2
  // and not touched at the others.
  const char* field;
  const char* captions[3];
} Captions[] = {
    {"startDate", {"Day", "Day", "Day"}},
    {"totalCapacityAvailable", {"Total Capacity", "Total Capacity Available", ""}},
    {"capacityAvailable", {"", "", "Capacity Available"}},
    {"capacityUsed", {"Capacity Used", "Capacity Used", "Capacity Used"}},
    {"pctUtilization", {"Utilization", "Utilization", "Utilization"}},
    {"resourceCode", {"Resource", "Resource", "Resource"}},
    {"capacityUOMCode", {"Capacity UOM", "Capacity UOM Code", "Capacity UOM"}},
    {"code", {"", "", "Category"}},
    {"siteCode", {"Site", "Site", "Site"}},
    {"toWarehouseCode", {"To Warehouse", "To Warehouse", "To Warehouse"}},
    {"fromWarehouseCode", {"From Warehouse", "From Warehouse", "From Warehouse"}},
    {"resourceGroupCode", {"Resource Group", "Resource Group", "Resource Group"}},
    {"minCostCapacity", {"", "Min Cost Capacity", ""}},
    {"minCostDelta", {"", "Min Cost Delta", ""}},
    {"totalCapacityDelta", {"", "Total Capacity Delta", ""}},
};

}  // namespace capacity_utilization_dm

using namespace capacity_utilization_dm;

// Adds the fields, hooks up the handlers and opens the in-memory datasets. The order matters:
// stored and calculated fields come first, then captions and text handlers, which look the fields
// up by name, and the datasets open last, when their field lists are complete.
void TOVCapacityUtilizationDataModule::Construct() {
  TOVDataModule::Construct();
  // All three ids start invalid. PositionOnResult then refuses to load anything until a service
  // run has returned a result.
  ResultId = CurrentResourceId = CurrentUOMId = COVAPIInvalidRecordID;

  // The result tables' fields, as the service writes them.
  const QString resourcePaths[] = {QStringLiteral("capacityResourceP.parentSiteP.code"),
                                   QStringLiteral("capacityResourceP.code"),
                                   QStringLiteral("capacityResourceP.toWarehouseP.code"),
                                   QStringLiteral("capacityResourceP.[BOTransportResource].fromWarehouseP.code"),
                                   QStringLiteral("capacityResourceP.resourceGroupP.code")};
  // LoadLevel reads these paths by name, as they stand for the resource table and with
  // PAECapacityResourceP. in front for the UOM table. A path changed here must change there as
  // well.
  CapacityRscUtilizationTable->AddFieldByName(QStringLiteral("id"));
  CapacityResourceTable->AddFieldByName(QStringLiteral("capacityResourceP"));
  for (const QString& path : resourcePaths) CapacityResourceTable->AddFieldByName(path);
  CapacityUOMTable->AddFieldByName(QStringLiteral("capacityUOMP"));
  CapacityUOMTable->AddFieldByName(QStringLiteral("capacityUOMP.code"));
  for (const QString& path : resourcePaths) CapacityUOMTable->AddFieldByName(QStringLiteral("PAECapacityResourceP.") + path);
  for (const char* path : {"totalCapacityAvailable", "startDate", "PAECapacityUOMP.capacityUOMP.code",
                           "PAECapacityUOMP.PAECapacityResourceP.capacityResourceP.code", "minCostCapacityAvailable",
                           "totalCapacityUsed"})
    CapacityUtilDataTable->AddFieldByName(QString::fromLatin1(path));
  for (const char* path : {"capacityCategoryP", "PAECapacityUOMP.capacityUOMP", "capacityCategoryP.code",
                           "PAECapacityUOMP.capacityUOMP.code"})
    CapacityCategoryTable->AddFieldByName(QString::fromLatin1(path));
  for (const char* path : {"code", "parentSiteP.code", "resourceGroupP.code", "toWarehouseP.code",
                           "[BOTransportResource].fromWarehouseP.code"})
    CapacityCategoryTable->AddFieldByName(QStringLiteral("PAECapacityUOMP.PAECapacityResourceP.capacityResourceP.") +
                                          QString::fromLatin1(path));
  for (const char* path : {"PAECapacityCategoryP.capacityCategoryP", "capacityAvailable", "PAECapacityUtilDataP.startDate",
                           "PAECapacityUtilDataP.totalCapacityAvailable", "capacityUsed",
                           "PAECapacityUtilDataP.totalCapacityUsed"})
    CapacityCategoryDataTable->AddFieldByName(QString::fromLatin1(path));
  // Both tables get calculated fields named code and id, although their real columns have
  // different names. That lets LoadLevel run one loop over either table without asking which level
  // it is on.
  for (TOVTable* table : {CapacityResourceTable, CapacityUOMTable}) {
    CapacityDataMakeField(*this, *table, QStringLiteral("code"), kCapacityDataString, true);
    CapacityDataMakeField(*this, *table, QStringLiteral("id"), kCapacityDataInteger, true);
  }
  CapacityResourceTable->OnCalcFields = [this](TDataSet* d) { CapacityResourceTableCalcFields(d); };
  CapacityUOMTable->OnCalcFields = [this](TDataSet* d) { CapacityUOMTableCalcFields(d); };
  for (TOVTable* table : {SiteTable, WarehouseTable, CapacityRscTable, CapUOMTable}) {
    table->AddFieldByName(QStringLiteral("uniqueCode"));
    table->AddFieldByName(QStringLiteral("id"));
  }

  // The in-memory datasets' fields: stored, then calculated.
  MakeFields(*this, *ResourceDataset, SeriesColumns);
  MakeFields(*this, *CapacityUOMDataset, SeriesColumns);
  MakeFields(*this, *CategoryDataset, CategoryColumns);
  MakeFields(*this, *ResourceDataDataset, DataColumns(false));
  MakeFields(*this, *CapacityUOMDataDataset, DataColumns(true));
  MakeFields(*this, *CategoryDataDataset, CategoryDataColumns);
  // These are calculated for the resource level because its RAM table has no such columns.
  // minCostCapacity is missing from the matching list for the UOM dataset below, where it is
  // stored.
  for (const char* name : {"pctUtilization", "minCostCapacity", "minCostDelta", "totalCapacityDelta"})
    CapacityDataMakeField(*this, *ResourceDataDataset, QString::fromLatin1(name), kCapacityDataFloat, true);
  for (const char* name : {"resourceId", "capacityUOMId"})
    CapacityDataMakeField(*this, *ResourceDataDataset, QString::fromLatin1(name), kCapacityDataInteger, true);
  for (const char* name : {"pctUtilization", "minCostDelta", "totalCapacityDelta"})
    CapacityDataMakeField(*this, *CapacityUOMDataDataset, QString::fromLatin1(name), kCapacityDataFloat, true);
  for (const char* name : {"capacityUOMId", "resourceId"})
    CapacityDataMakeField(*this, *CapacityUOMDataDataset, QString::fromLatin1(name), kCapacityDataInteger, true);
  for (const char* name : {"chartCalcCapacityAvailable", "pctUtilization"})
    CapacityDataMakeField(*this, *CategoryDataDataset, QString::fromLatin1(name), kCapacityDataFloat, true);
  for (const char* name : {"capacityUOMId", "resourceId"})
    CapacityDataMakeField(*this, *CategoryDataDataset, QString::fromLatin1(name), kCapacityDataInteger, true);
  ResourceDataDataset->OnCalcFields = [this](TDataSet* d) { ResourceDataDatasetCalcFields(d); };
  CapacityUOMDataDataset->OnCalcFields = [this](TDataSet* d) { CapacityUOMDataDatasetCalcFields(d); };
  CategoryDataDataset->OnCalcFields = [this](TDataSet* d) { CategoryDataDatasetCalcFields(d); };

  // Captions and texts.
  TDataSet* data[] = {ResourceDataDataset, CapacityUOMDataDataset, CategoryDataDataset};
  for (int level = 0; level < 3; ++level) {
    TDataSet& dataSet = *data[level];
    // A caption is applied only if the dataset has the field and the text for this level is not
    // empty. At level 2, totalCapacityAvailable fails both tests, while capacityAvailable passes
    // and becomes Capacity Available.
    for (const auto& caption : Captions)
      if (TField* field = dataSet.FindField(QString::fromLatin1(caption.field)); field && *caption.captions[level])
        field->SetDisplayLabel(QString::fromLatin1(caption.captions[level]));
    // Sets a text handler on a field if this dataset has it and otherwise does nothing, so the
    // same calls can serve all three levels.
    auto bind = [&dataSet](const char* name, auto handler) {
      if (TField* field = dataSet.FindField(QString::fromLatin1(name))) field->OnGetText = handler;
    };
    bind("startDate", [this](TField* f, QString& t, bool d) { DateFieldGetText(f, t, d); });
    bind("pctUtilization", [this](TField* f, QString& t, bool d) { UtilizationGetText(f, t, d); });
    bind("fromWarehouseCode", [this](TField* f, QString& t, bool d) { FromWarehouseCodeGetText(f, t, d); });
    bind("resourceGroupCode", [this](TField* f, QString& t, bool d) { ResourceGroupCodeGetText(f, t, d); });
    // The levels keep their capacity under different names: totalCapacityAvailable for resources
    // and UOMs, capacityAvailable for categories. Each has its own handler, and both end in
    // CapacityText.
    if (level < 2)
      bind("totalCapacityAvailable", [this](TField* f, QString& t, bool d) { TotalCapacityAvailableGetText(f, t, d); });
    else
      bind("capacityAvailable",
           [this](TField* f, QString& t, bool d) { CategoryDataDatasetcapacityAvailableGetText(f, t, d); });
  }
  ServiceTransaction->OnAfterRefresh = [this](auto&&...) { ServiceTransactionAfterRefresh(); };
  // Opened once here and left open. Later loads empty and refill the datasets instead of closing
  // them, so attached controls keep their link.
  for (TDataSet* dataSet : MemoryDatasets()) dataSet->Open();
}

std::vector<TDataSet*> TOVCapacityUtilizationDataModule::MemoryDatasets() const {
  return {ResourceDataset, ResourceDataDataset, CapacityUOMDataset, CapacityUOMDataDataset, CategoryDataset,
          CategoryDataDataset};
}

// Listed from master to detail. The registration code uses the list to assign the transaction and
// RequestMetrics uses it to close the tables, so a new result table belongs here to get both.
std::vector<TOVTable*> TOVCapacityUtilizationDataModule::ResultTables() const {
  return {CapacityRscUtilizationTable, CapacityResourceTable, CapacityUOMTable, CapacityUtilDataTable,
          CapacityCategoryTable, CapacityCategoryDataTable};
}

// Without the international service the text is empty, so callers show a blank and do not fail.
QString TOVCapacityUtilizationDataModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// ---- the request

void TOVCapacityUtilizationDataModule::RequestMetrics(const std::vector<int32_t>& objectIds, bool isTransport,
                                                      TDateTime startDate, TDateTime endDate, int32_t capacityMode,
                                                      const std::vector<int32_t>& warehouseRoles) {
  // The tables are closed before the rollback because their rows come from the transaction that is
  // about to be undone. ResultId is reset right after it, so no load can look for the old result
  // while the new one is being computed. The in-memory rows are not touched here;
  // LoadResourceLevel empties them once the service has succeeded.
  for (TOVTable* table : ResultTables()) table->Close();
  ServiceTransaction->Rollback(true);
  ResultId = COVAPIInvalidRecordID;
  ObjectIds = objectIds;
  WarehouseRoles = warehouseRoles;
  ComPtr<IOVIntlService> intl = GetIntlService();
  // The end date is rounded so that the period covers whole days. Without the international
  // service the given end date is passed on as it is.
  const double end = intl ? intl->RoundUpToWholeDays(startDate, endDate) : endDate;
  TOVDBService& service = *CapacityRscService;
  // The arguments are addressed by position: 0 transport flag, 1 start, 2 end, 3 object ids, 4
  // warehouse roles, 5 capacity mode. The order has to match what the service expects.
  service.GetArgument(0)->Set_Value(OleVariant(isTransport));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(startDate));
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(end));
  ComPtr<IOVArgument> objects = service.GetArgument(3);
  // AddValue appends, so both list arguments are cleared first. Otherwise a request for objects 7
  // and 8 after one for object 5 would ask for all three.
  objects->Clear();
  for (int32_t id : ObjectIds) objects->AddValue(OleVariant(id));
  ComPtr<IOVArgument> roles = service.GetArgument(4);
  roles->Clear();
  for (int32_t role : WarehouseRoles) roles->AddValue(OleVariant(role));
  service.GetArgument(5)->Set_Value(OleVariant(capacityMode));
  if (OnBeforeService) OnBeforeService(this);
  // The start is left to the OnStartService handler. If none is set, nothing runs and ResultId
  // stays invalid. The callback captures this, so the module must still exist when the service
  // reports back.
  if (OnStartService)
    OnStartService(service.GetService().get(), 0,
                   [this](IOVDBService* done, int32_t, int32_t status, bool) { ServiceDone(done, status); });
}

void TOVCapacityUtilizationDataModule::ServiceDone(IOVDBService*, int32_t status) {
  // The guard fires OnServiceEnd on every way out, including a failed status and an error during
  // loading. On success it comes after LoadResourceLevel, so listeners find the resource rows
  // already in place.
  auto ended = qScopeGuard([this] {
    if (OnServiceEnd) OnServiceEnd(this);
  });
  ResultId = COVAPIInvalidRecordID;
  // Any status other than 0 leaves ResultId invalid and loads nothing.
  if (status != 0) return;
  ComPtr<IOVFieldValue> value = CapacityRscService->GetReturnValue();
  // A missing or null return value also counts as no result. LoadResourceLevel still runs and then
  // just empties the resource datasets.
  ResultId = !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
  LoadResourceLevel();
}

// Resetting both ids matters as much as emptying the rows: SelectResource returns early for the
// current id, so choosing the same resource after a clear would otherwise load nothing. The UOM
// and category datasets are emptied by their own load methods, not here.
void TOVCapacityUtilizationDataModule::ClearResourceLevel() {
  CurrentResourceId = CurrentUOMId = COVAPIInvalidRecordID;
  EmptyDataset(ResourceDataset);
  EmptyDataset(ResourceDataDataset);
}

void TOVCapacityUtilizationDataModule::SelectResource(int32_t resourceId) {
  if (resourceId == CurrentResourceId) return;
  // The id is stored before loading because LoadCapacityUOMLevel locates the resource by it and
  // the calculated fields copy it into their rows. The UOM id is dropped since it belonged to the
  // previous resource; keeping it would make SelectCapacityUOM skip the load when the new resource
  // has the same UOM.
  CurrentResourceId = resourceId;
  CurrentUOMId = COVAPIInvalidRecordID;
  LoadCapacityUOMLevel();
}

void TOVCapacityUtilizationDataModule::SelectCapacityUOM(int32_t uomId) {
  if (uomId == CurrentUOMId) return;
  CurrentUOMId = uomId;
  LoadCategories();
}

// Locate moves the cursor of ResourceDataset to the row it finds, so a true answer also changes
// the current resource row.
bool TOVCapacityUtilizationDataModule::IsResourceLoaded(int32_t id) {
  TDataSet& series = *ResourceDataset;
  if (!series.Active() || series.IsEmpty()) return false;
  return series.Locate(QStringLiteral("id"), OleVariant(id), {});
}

QString TOVCapacityUtilizationDataModule::GetObjectCode(int32_t id, const QString& key) {
  TOVTable* table = nullptr;
  // Several keys share a table: the plain, From and To warehouse keys all use the warehouse table,
  // and storage, transport and general resource keys use the resource table. An unknown key leaves
  // the pointer null and gives an empty code.
  if (key == QLatin1String("BOSite.Id"))
    table = SiteTable;
  else if (key == QLatin1String("BOWarehouse.Id") || key == QLatin1String("BOWarehouse.Id.From") ||
           key == QLatin1String("BOWarehouse.Id.To"))
    table = WarehouseTable;
  else if (key == QLatin1String("BOStorageResource.Id") || key == QLatin1String("BOTransportResource.Id") ||
           key == QLatin1String("BOCapacityResource.Id"))
    table = CapacityRscTable;
  else if (key == QLatin1String("BOCapacityUOM.Id"))
    table = CapUOMTable;
  if (!table || id == COVAPIInvalidRecordID) return {};
  // The lookup table is opened on first use and stays open for later calls. An id that is not
  // found gives an empty code, the same as an invalid id.
  if (!table->Active()) table->Open();
  if (!table->FindRecordID(id)) return {};
  return table->FieldByName(QStringLiteral("uniqueCode"))->AsString();
}

// ---- the copies

void TOVCapacityUtilizationDataModule::EmptyDataset(TDataSet* dataSet) {
  // Removes every row while the dataset stays open. Controls are disabled meanwhile so they don't
  // redraw for each change, and the guard enables them again on all exits. A dataset without a RAM
  // table falls through to the loop below, which deletes the first row until none is left.
  if (!dataSet->Active()) return;
  dataSet->DisableControls();
  auto enabled = qScopeGuard([dataSet] { dataSet->EnableControls(); });
  // A bucketer's row may stand for several stored rows: the table is emptied under it.
  if (auto* memory = dynamic_cast<TOVMemoryDataset*>(dataSet); memory && memory->GetRAMTable()) {
    memory->GetRAMTable()->ClearTable();
    // The table was cleared behind the dataset's back, so the dataset has to read it again to
    // notice that its rows are gone.
    memory->Refresh();
    return;
  }
  dataSet->First();
  while (!dataSet->IsEmpty()) {
    dataSet->First();
    dataSet->Delete();
  }
}

// Opens the top table and puts it on the row of the current result, which the detail tables below
// depend on. It leaves the table open even when the row is not found; callers set up their closing
// guard beforehand to cover that case.
bool TOVCapacityUtilizationDataModule::PositionOnResult() {
  if (ResultId == COVAPIInvalidRecordID) return false;
  CapacityRscUtilizationTable->Open();
  return CapacityRscUtilizationTable->FindRecordID(ResultId);
}

void TOVCapacityUtilizationDataModule::Progress(int32_t percent) {
  if (OnProgress) OnProgress(this, percent);
}

// The datasets are emptied before the result is looked up, so a missing result shows no rows
// instead of those of an earlier request.
void TOVCapacityUtilizationDataModule::LoadResourceLevel() {
  EmptyDataset(ResourceDataset);
  EmptyDataset(ResourceDataDataset);
  auto closed = qScopeGuard([this] { CapacityRscUtilizationTable->Close(); });
  if (!PositionOnResult()) return;
  LoadLevel(TLevel::Resource);
}

void TOVCapacityUtilizationDataModule::LoadCapacityUOMLevel() {
  EmptyDataset(CapacityUOMDataset);
  EmptyDataset(CapacityUOMDataDataset);
  // The detail table is closed before its master, so it does not follow the master while that one
  // shuts down. The guard also covers the two early returns below.
  auto closed = qScopeGuard([this] {
    CapacityResourceTable->Close();
    CapacityRscUtilizationTable->Close();
  });
  if (!PositionOnResult()) return;
  CapacityResourceTable->Open();
  // The result row must be found first, as the resource table shows only its details. Standing on
  // the chosen resource then limits the UOM table that LoadLevel opens.
  if (!CapacityResourceTable->Locate(QStringLiteral("capacityResourceP"), OleVariant(CurrentResourceId), {})) return;
  LoadLevel(TLevel::CapacityUOM);
}

// Copies one level: a series row for each master row and a data row for each of its days. The
// level picks the tables, the datasets and the path prefix; the loop itself is the same. The
// caller must already have positioned the tables above the master, and it closes those tables
// afterwards.
void TOVCapacityUtilizationDataModule::LoadLevel(TLevel level) {
  const bool resource = level == TLevel::Resource;
  TOVTable& master = resource ? *CapacityResourceTable : *CapacityUOMTable;
  TDataSet& series = resource ? static_cast<TDataSet&>(*ResourceDataset) : *CapacityUOMDataset;
  TDataSet& data = resource ? static_cast<TDataSet&>(*ResourceDataDataset) : *CapacityUOMDataDataset;
  const QString prefix = resource ? QString() : QStringLiteral("PAECapacityResourceP.");
  TOVTable& days = *CapacityUtilDataTable;

  if (OnLoadStart) OnLoadStart(this);
  // While this is set, the calculation handlers of all three data datasets return at once, so
  // half-filled rows are not computed during the copy. The guard clears it before it calls
  // OnLoadEnd and enables the controls, so anyone reading the rows from then on gets calculated
  // values.
  Loading = true;
  data.DisableControls();
  auto ended = qScopeGuard([&] {
    Loading = false;
    if (OnLoadEnd) OnLoadEnd(this);
    data.EnableControls();
  });
  // One day table serves both levels, so it is closed before its master source is switched and
  // opened only after the master table. From then on it shows just the days of the current master
  // row.
  days.Close();
  days.SetMasterSource(resource ? CapacityResourceDataSource : CapacityUOMDataSource);
  days.SetIndexName(QStringLiteral("PAECapacityUtilDataPV"));
  // A UOM level sits under the located resource row, which stays where it is.
  if (resource) master.Close();
  master.Open();
  days.Open();
  // An estimate: the day count of the first master row times the number of master rows. With 3
  // resources and 30 days the total is 90, and 45 copied rows report 50 percent. Masters with
  // uneven day counts shift the figure. The 64-bit product keeps large results from overflowing.
  const int64_t total = int64_t(master.RecordCount()) * days.RecordCount();
  for (master.First(); !master.Eof(); master.Next()) {
    series.Insert();
    CapacityDataPut(series, "code", OleVariant(CapacityDataTextOf(master, QStringLiteral("code"))));
    CapacityDataPut(series, "id", OleVariant(CapacityDataIntegerOf(master, "id")));
    const int32_t id = CapacityDataIntegerOf(master, "id");
    // Moving the master has already limited the day table to that master's rows, so this loop
    // needs no filter of its own.
    for (days.First(); !days.Eof(); days.Next()) {
      data.Append();
      CapacityDataPut(data, "id", OleVariant(id));
      CapacityDataPut(data, "resourceCode",
                      OleVariant(CapacityDataTextOf(
                          days, QStringLiteral("PAECapacityUOMP.PAECapacityResourceP.capacityResourceP.code"))));
      CapacityDataPut(data, "capacityUOMCode",
                      OleVariant(CapacityDataTextOf(days, QStringLiteral("PAECapacityUOMP.capacityUOMP.code"))));
      CapacityDataPut(
          data, "siteCode",
          OleVariant(CapacityDataTextOf(master, prefix + QStringLiteral("capacityResourceP.parentSiteP.code"))));
      CapacityDataPut(
          data, "resourceGroupCode",
          OleVariant(CapacityDataTextOf(master, prefix + QStringLiteral("capacityResourceP.resourceGroupP.code"))));
      CapacityDataPut(
          data, "toWarehouseCode",
          OleVariant(CapacityDataTextOf(master, prefix + QStringLiteral("capacityResourceP.toWarehouseP.code"))));
      CapacityDataPut(
          data, "fromWarehouseCode",
          OleVariant(CapacityDataTextOf(
              master, prefix + QStringLiteral("capacityResourceP.[BOTransportResource].fromWarehouseP.code"))));
      CapacityDataPut(data, "startDate", OleVariant::FromDate(RoundDay(CapacityDataFloatOf(days, "startDate"))));
      const double available = CapacityDataFloatOf(days, "totalCapacityAvailable");
      const double minCost = CapacityDataFloatOf(days, "minCostCapacityAvailable");
      CapacityDataPut(data, "totalCapacityAvailable", OleVariant(available));
      // The service marks infinite capacity with -1. The flag is stored next to the number because
      // the bucketer sums the number and takes the maximum of the flag, so the mark outlives
      // grouping into longer periods.
      CapacityDataPut(data, "infiniteCapacity", OleVariant(available == -1 ? 1 : 0));
      CapacityDataPut(data, "infiniteMinCost", OleVariant(minCost == -1 ? 1 : 0));
      CapacityDataPut(data, "capacityUsed", OleVariant(CapacityDataFloatOf(days, "totalCapacityUsed")));
      // Only the UOM level stores this column. In the resource dataset the field of this name is
      // calculated and has no place in the RAM table.
      if (!resource) CapacityDataPut(data, "minCostCapacity", OleVariant(minCost));
      data.Post();
      // No estimate, no progress.
      if (total > 0) Progress(int32_t(int64_t(data.RecordCount()) * 100 / total));
    }
    series.Post();
  }
  days.Close();
  master.Close();
}

// Copies the categories of the current resource and UOM with their daily values, and builds
// running totals per day for a stacked chart. Both datasets are emptied first, so a selection that
// can't be found leaves the level blank.
void TOVCapacityUtilizationDataModule::LoadCategories() {
  TDataSet& categories = *CategoryDataset;
  TDataSet& data = *CategoryDataDataset;
  EmptyDataset(&categories);
  EmptyDataset(&data);
  auto closed = qScopeGuard([this] {
    CapacityUOMTable->Close();
    CapacityResourceTable->Close();
    CapacityRscUtilizationTable->Close();
  });
  if (!PositionOnResult()) return;
  data.DisableControls();
  CapacityResourceTable->Open();
  CapacityUOMTable->Open();
  // The resource must be located before the UOM, because the UOM table shows only the rows of the
  // current resource; the short-circuit keeps that order. The guard that enables the controls does
  // not exist yet at this point, so this exit has to do it by hand.
  if (!CapacityResourceTable->Locate(QStringLiteral("capacityResourceP"), OleVariant(CurrentResourceId), {}) ||
      !CapacityUOMTable->Locate(QStringLiteral("capacityUOMP"), OleVariant(CurrentUOMId), {})) {
    data.EnableControls();
    return;
  }
  TOVTable& category = *CapacityCategoryTable;
  TOVTable& rows = *CapacityCategoryDataTable;
  // Opened only now that the UOM row is located, since both tables are details beneath it.
  category.Open();
  rows.Open();
  if (OnLoadStart) OnLoadStart(this);
  const int64_t total = int64_t(category.RecordCount()) * rows.RecordCount();
  // Holds one running capacity total per day across all categories. AutoAdd makes FindOrAdd create
  // an item for a day it has not met, and the item class given here is what makes the static_cast
  // in the loop valid.
  TOVDoubleCollection dayTotals(TCollectionItemClass::Of<TOVCategoryFloatItem>());
  dayTotals.AutoAdd = true;
  // This guard is declared after the one that closes the upper tables, so it runs before it: the
  // category rows close first, then the UOM, resource and utilization tables.
  auto ended = qScopeGuard([&] {
    data.EnableControls();
    if (OnLoadEnd) OnLoadEnd(this);
    rows.Close();
    category.Close();
  });
  const QString resourcePath = QStringLiteral("PAECapacityUOMP.PAECapacityResourceP.capacityResourceP.");
  bool first = true;
  for (category.First(); !category.Eof(); category.Next(), first = false) {
    categories.Append();
    CapacityDataPut(categories, "capacityUOMP",
                    OleVariant(CapacityDataIntegerOf(category, "PAECapacityUOMP.capacityUOMP")));
    CapacityDataPut(categories, "capacityUOMPcode",
                    OleVariant(CapacityDataTextOf(category, QStringLiteral("PAECapacityUOMP.capacityUOMP.code"))));
    CapacityDataPut(categories, "id", OleVariant(CapacityDataIntegerOf(category, "capacityCategoryP")));
    CapacityDataPut(categories, "code",
                    OleVariant(CapacityDataTextOf(category, QStringLiteral("capacityCategoryP.code"))));
    categories.Post();
    const int32_t id = CapacityDataIntegerOf(categories, "id");
    const QString code = CapacityDataTextOf(categories, QStringLiteral("code"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
      data.Append();
      CapacityDataPut(data, "id", OleVariant(id));
      CapacityDataPut(data, "code", OleVariant(code));
      CapacityDataPut(data, "resourceCode",
                      OleVariant(CapacityDataTextOf(category, resourcePath + QStringLiteral("code"))));
      CapacityDataPut(data, "siteCode",
                      OleVariant(CapacityDataTextOf(category, resourcePath + QStringLiteral("parentSiteP.code"))));
      CapacityDataPut(data, "resourceGroupCode",
                      OleVariant(CapacityDataTextOf(category, resourcePath + QStringLiteral("resourceGroupP.code"))));
      CapacityDataPut(data, "toWarehouseCode",
                      OleVariant(CapacityDataTextOf(category, resourcePath + QStringLiteral("toWarehouseP.code"))));
      CapacityDataPut(data, "fromWarehouseCode",
                      OleVariant(CapacityDataTextOf(
                          category, resourcePath + QStringLiteral("[BOTransportResource].fromWarehouseP.code"))));
      CapacityDataPut(data, "capacityUOMCode",
                      OleVariant(CapacityDataTextOf(category, QStringLiteral("PAECapacityUOMP.capacityUOMP.code"))));
      // Rounding gives all rows of one day the same key, so the categories of that day meet in one
      // running total.
      const TDateTime day = RoundDay(CapacityDataFloatOf(rows, "PAECapacityUtilDataP.startDate"));
      CapacityDataPut(data, "startDate", OleVariant::FromDate(day));
      const double available = CapacityDataFloatOf(rows, "capacityAvailable");
      const bool infinite = available == -1;
      // An infinite category is drawn as the infinite mark; it adds nothing
      // to the day's total, so the categories above it stack on the finite sum.
      auto* dayTotal = static_cast<TOVCategoryFloatItem*>(dayTotals.FindOrAdd(day));
      // For a day with categories of 10, infinite and 5, the chart values become 10, 10 and 15.
      // Each row holds the top of its stack, so the order in which the categories are read decides
      // how they pile up. The infinite one must be skipped, or its -1 would lower the sum to 14.
      if (!infinite) dayTotal->Capacity += available;
      CapacityDataPut(data, "chartCapacityAvailable", OleVariant(dayTotal->Capacity));
      CapacityDataPut(data, "capacityAvailable", OleVariant(available));
      CapacityDataPut(data, "infiniteCapacity", OleVariant(infinite ? 1 : 0));
      const double used = CapacityDataFloatOf(rows, "capacityUsed");
      CapacityDataPut(data, "capacityUsed", OleVariant(used));
      // The chart's used amount is taken from the first category alone. If a day has 30 used in
      // the first category and 20 in the second, this column gets 30 and 0, while capacityUsed
      // keeps both numbers.
      CapacityDataPut(data, "chartCapacityUsed", OleVariant(first ? used : 0.0));
      data.Post();
      if (total > 0) Progress(int32_t(int64_t(data.RecordCount()) * 100 / total));
    }
  }
}

// ---- calculated fields

void TOVCapacityUtilizationDataModule::ResourceDataDatasetCalcFields(TDataSet* dataSet) {
  // Nothing is computed during a load, when the row may still lack values. The percentage is 0
  // unless capacity is finite and above zero, which also avoids dividing by zero: 80 used of 100
  // gives 80, 80 used of 0 gives 0. Here the row's id is the resource, so there is no UOM to name
  // and that field is cleared.
  if (Loading) return;
  const double available = CapacityDataFloatOf(*dataSet, "totalCapacityAvailable");
  const bool infinite = CapacityDataIntegerOf(*dataSet, "infiniteCapacity") == 1;
  FieldOf(*dataSet, "pctUtilization")
      ->SetAsFloat(available > 0 && !infinite ? CapacityDataFloatOf(*dataSet, "capacityUsed") * 100 / available : 0);
  FieldOf(*dataSet, "resourceId")->SetAsInteger(CapacityDataIntegerOf(*dataSet, "id"));
  FieldOf(*dataSet, "capacityUOMId")->Clear();
}

void TOVCapacityUtilizationDataModule::CapacityUOMDataDatasetCalcFields(TDataSet* dataSet) {
  if (Loading) return;
  const double available = CapacityDataFloatOf(*dataSet, "totalCapacityAvailable");
  const double used = CapacityDataFloatOf(*dataSet, "capacityUsed");
  const bool infinite = CapacityDataIntegerOf(*dataSet, "infiniteCapacity") == 1;
  FieldOf(*dataSet, "pctUtilization")->SetAsFloat(available > 0 && !infinite ? used * 100 / available : 0);
  // Both deltas are used minus capacity, so a positive value means more was used than the limit.
  // With 80 used, 100 available and a minimum cost capacity of 70, they are 10 and -20.
  FieldOf(*dataSet, "minCostDelta")->SetAsFloat(used - CapacityDataFloatOf(*dataSet, "minCostCapacity"));
  FieldOf(*dataSet, "totalCapacityDelta")->SetAsFloat(used - available);
  // At this level the row's id is the UOM. The resource is not stored under its id in the row, so
  // it comes from the current selection, which therefore has to match the rows that are loaded.
  FieldOf(*dataSet, "resourceId")->SetAsInteger(CurrentResourceId);
  FieldOf(*dataSet, "capacityUOMId")->SetAsInteger(CapacityDataIntegerOf(*dataSet, "id"));
}

void TOVCapacityUtilizationDataModule::CategoryDataDatasetCalcFields(TDataSet* dataSet) {
  if (Loading) return;
  const double available = CapacityDataFloatOf(*dataSet, "capacityAvailable");
  const bool infinite = CapacityDataIntegerOf(*dataSet, "infiniteCapacity") == 1;
  FieldOf(*dataSet, "pctUtilization")
      ->SetAsFloat(available > 0 && !infinite ? CapacityDataFloatOf(*dataSet, "capacityUsed") * 100 / available : 0);
  // The row's id is the category here, so both the resource and the UOM come from the current
  // selection.
  FieldOf(*dataSet, "resourceId")->SetAsInteger(CurrentResourceId);
  FieldOf(*dataSet, "capacityUOMId")->SetAsInteger(CurrentUOMId);
  // Puts -1 back as the infinite mark for the chart, because chartCapacityAvailable holds only the
  // finite running total. With a total of 10 below it, an infinite category yields -1 here and not
  // 10.
  FieldOf(*dataSet, "chartCalcCapacityAvailable")
      ->SetAsFloat(infinite ? -1 : CapacityDataFloatOf(*dataSet, "chartCapacityAvailable"));
}

void TOVCapacityUtilizationDataModule::CapacityResourceTableCalcFields(TDataSet* dataSet) {
  // Supplies the common names code and id that LoadLevel reads. The id is the resource's own id,
  // the value that LoadCapacityUOMLevel later uses to locate the row, and not the id of the result
  // row.
  FieldOf(*dataSet, "code")->SetAsString(CapacityDataTextOf(*dataSet, QStringLiteral("capacityResourceP.code")));
  FieldOf(*dataSet, "id")->SetAsInteger(CapacityDataIntegerOf(*dataSet, "capacityResourceP"));
}

void TOVCapacityUtilizationDataModule::CapacityUOMTableCalcFields(TDataSet* dataSet) {
  // Same aliases for the UOM table: the id is that of the UOM itself, which LoadCategories uses to
  // find the row again.
  FieldOf(*dataSet, "code")->SetAsString(CapacityDataTextOf(*dataSet, QStringLiteral("capacityUOMP.code")));
  FieldOf(*dataSet, "id")->SetAsInteger(CapacityDataIntegerOf(*dataSet, "capacityUOMP"));
}

// ---- texts

void TOVCapacityUtilizationDataModule::DateFieldGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) {
    text.clear();
    return;
  }
  auto* bucketer = dynamic_cast<TOVMemoryDatasetBucketer*>(sender->DataSet());
  // The date format follows the bucketer's current grouping, so the text suits the period a row
  // stands for. A dataset that is not a bucketer is treated as daily.
  const TOVGroupMode mode = bucketer ? bucketer->GroupMode() : ovgrOneDay;
  text = FormatDateTime(GetGroupDateFormat(mode), sender->AsDateTime());
}

namespace capacity_utilization_dm {

// Takes the infinite state as a parameter instead of testing the value for -1, since a grouped
// value is a sum and may have lost that mark.
QString CapacityText(CapacityDM& module, TField* sender, bool infinite) {
  if (infinite) return module.Message(SCapacityDataInfinite);
  return module.FloatToString(sender->AsFloat(), 2, true);
}

}  // namespace capacity_utilization_dm

void TOVCapacityUtilizationDataModule::TotalCapacityAvailableGetText(TField* sender, QString& text, bool) {
  // A null field leaves the text as the caller passed it in. The flag is read from the same record
  // as the field, so the handler depends on the dataset's current row.
  if (sender->IsNull()) return;
  text = CapacityText(*this, sender, CapacityDataIntegerOf(*sender->DataSet(), "infiniteCapacity") == 1);
}

void TOVCapacityUtilizationDataModule::CategoryDataDatasetcapacityAvailableGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  text = CapacityText(*this, sender, CapacityDataIntegerOf(*sender->DataSet(), "infiniteCapacity") == 1);
}

void TOVCapacityUtilizationDataModule::UtilizationGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  const double value = sender->AsFloat();
  text = value == -1 ? Message(SCapacityDataInfinite) : ::PercentageToString(value, 1, false);
}

void TOVCapacityUtilizationDataModule::FromWarehouseCodeGetText(TField* sender, QString& text, bool) {
  text = sender->AsString();
  // An empty code gets the replacement text only if the dataset has rows. In an empty dataset the
  // cell stays blank, so it doesn't look like a record without a from-warehouse.
  if (text.isEmpty() && sender->DataSet()->RecordCount() > 0) text = Message(SCapacityDataNotApplicable);
}

void TOVCapacityUtilizationDataModule::ResourceGroupCodeGetText(TField* sender, QString& text, bool) {
  text = sender->AsString();
  // Same rule as for the from-warehouse, with the text for a resource that belongs to no group.
  if (text.isEmpty() && sender->DataSet()->RecordCount() > 0) text = Message(SCapacityDataNone);
}

void TOVCapacityUtilizationDataModule::ServiceTransactionAfterRefresh() {
  // Forgets the selection after a refresh, because the rows read before it may be out of date. The
  // next SelectResource or SelectCapacityUOM then loads again even for the same id, where it would
  // otherwise return early.
  CurrentResourceId = CurrentUOMId = COVAPIInvalidRecordID;
}
