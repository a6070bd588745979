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

namespace capacity_utilization_dm {

using DM = TOVCapacityUtilizationDataModule;

constexpr int32_t SInfinite = 13924, SNotApplicable = 13961, SNone = 13962;

// The never-filled counters of a series row are plain integers: the memory
// tables keep no 8-byte integers.
enum TKind { kInteger, kString, kFloat, kDate };
struct TColumn {
  const char* name;
  TKind kind;
};

TOVRAMFieldType RAMType(TKind kind) {
  switch (kind) {
    case kInteger: return ovrftInteger;
    case kString: return ovrftString;
    case kFloat: return ovrftFloat;
    case kDate: return ovrftDateTime;
  }
  return ovrftInteger;
}

TOVRAMTable* RAMTable(DM& module, const char* name, const std::vector<TColumn>& columns) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TColumn& column : columns) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(column.name));
    def->SetDataType(RAMType(column.kind));
    if (column.kind == kString) def->SetByteSize(128);
  }
  return table;
}

TOVTable* Table(DM& module, const char* name, const char* className, const char* index) {
  auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  if (*index) table->SetIndexName(QString::fromLatin1(index));
  table->SetReadOnly(true);
  return table;
}

TDataSource* Source(DM& module, const char* name, TDataSet* dataSet) {
  auto* source = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
  source->SetDataSet(dataSet);
  return source;
}

// The series rows of the resource and capacity UOM levels.
const std::vector<TColumn> SeriesColumns = {{"code", kString},         {"id", kInteger},
                                            {"overCapacity", kInteger}, {"overMinCost", kInteger},
                                            {"maxMinCost", kFloat},      {"maxOverload", kFloat}};
std::vector<TColumn> DataColumns(bool minCost) {
  std::vector<TColumn> columns = {{"id", kInteger},
                                  {"resourceCode", kString},
                                  {"capacityUOMCode", kString},
                                  {"startDate", kDate},
                                  {"totalCapacityAvailable", kFloat},
                                  {"capacityUsed", kFloat},
                                  {"siteCode", kString},
                                  {"toWarehouseCode", kString},
                                  {"fromWarehouseCode", kString},
                                  {"resourceGroupCode", kString}};
  if (minCost) columns.push_back({"minCostCapacity", kFloat});
  columns.push_back({"infiniteCapacity", kInteger});
  columns.push_back({"infiniteMinCost", kInteger});
  return columns;
}
const std::vector<TColumn> CategoryColumns = {
    {"id", kInteger}, {"code", kString}, {"capacityUOMP", kInteger}, {"capacityUOMPcode", kString}};
const std::vector<TColumn> CategoryDataColumns = {
    {"id", kInteger},           {"code", kString},
    {"startDate", kDate},       {"capacityAvailable", kFloat},
    {"capacityUsed", kFloat},   {"chartCapacityAvailable", kFloat},
    {"chartCapacityUsed", kFloat}, {"siteCode", kString},
    {"fromWarehouseCode", kString}, {"toWarehouseCode", kString},
    {"resourceGroupCode", kString}, {"resourceCode", kString},
    {"capacityUOMCode", kString}, {"infiniteCapacity", kInteger}};

const TFormResourceRegistration moduleResource(DM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<DM&>(instance);
  m.ServiceTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("ServiceTransaction"));
  m.ServiceTransaction->SetCanCommit(false);
  m.CapacityRscService = MakeComponent<TOVDBService>(m, QStringLiteral("CapacityRscService"));
  m.CapacityRscService->SetServiceName(QStringLiteral("Capacity Resource Utilization Metrics"));

  m.CapacityRscUtilizationTable = Table(m, "CapacityRscUtilizationTable", "BOPAECapacityRscUtilization", "");
  m.CapacityRscUtilizationDataSource = Source(m, "CapacityRscUtilizationDataSource", m.CapacityRscUtilizationTable);
  m.CapacityResourceTable = Table(m, "CapacityResourceTable", "BOPAECapacityResource", "PAECapacityResourcePV");
  m.CapacityResourceTable->SetMasterSource(m.CapacityRscUtilizationDataSource);
  m.CapacityResourceTable->SetRecordCacheSize(20);
  m.CapacityResourceDataSource = Source(m, "CapacityResourceDataSource", m.CapacityResourceTable);
  m.CapacityUOMTable = Table(m, "CapacityUOMTable", "BOPAECapacityUOM", "PAECapacityUOMPV");
  m.CapacityUOMTable->SetMasterSource(m.CapacityResourceDataSource);
  m.CapacityUOMTable->SetRecordCacheSize(20);
  m.CapacityUOMDataSource = Source(m, "CapacityUOMDataSource", m.CapacityUOMTable);
  m.CapacityUtilDataTable = Table(m, "CapacityUtilDataTable", "BOPAECapacityUtilData", "PAECapacityUtilDataPV");
  m.CapacityUtilDataTable->SetRecordCacheSize(500);
  m.CapacityCategoryTable = Table(m, "CapacityCategoryTable", "BOPAECapacityCategory", "PAECapacityCategoryPV");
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

  m.ResourceRAMTable = RAMTable(m, "ResourceRAMTable", SeriesColumns);
  m.CapacityUOMRAMTable = RAMTable(m, "CapacityUOMRAMTable", SeriesColumns);
  m.ResourceDataRAMTable = RAMTable(m, "ResourceDataRAMTable", DataColumns(false));
  m.CapacityUOMDataRAMTable = RAMTable(m, "CapacityUOMDataRAMTable", DataColumns(true));
  m.CategoryRAMTable = RAMTable(m, "CategoryRAMTable", CategoryColumns);
  m.CategoryDataRAMTable = RAMTable(m, "CategoryDataRAMTable", CategoryDataColumns);
  auto memory = [&m](const char* name, TOVRAMTable* table) {
    auto* dataset = MakeComponent<TOVMemoryDataset>(m, QString::fromLatin1(name));
    dataset->SetRAMTable(table);
    return dataset;
  };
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

  for (TOVTable* table : m.ResultTables()) table->SetTransaction_(m.ServiceTransaction);
  for (TOVTable* table : {m.SiteTable, m.WarehouseTable, m.CapacityRscTable, m.CapUOMTable})
    table->SetTransaction_(m.ServiceTransaction);
  m.CapacityRscService->SetTransaction_(m.ServiceTransaction);
});

TField* MakeField(DM& module, TDataSet& dataSet, const QString& name, TKind kind, bool calculated) {
  const QString component = dataSet.Name() + name;
  TField* field = nullptr;
  switch (kind) {
    case kInteger: field = MakeComponent<TIntegerField>(module, component); break;
    case kString:
      field = MakeComponent<TStringField>(module, component);
      field->SetSize(128);
      break;
    case kFloat: field = MakeComponent<TFloatField>(module, component); break;
    case kDate: field = MakeComponent<TDateTimeField>(module, component); break;
  }
  field->SetFieldName(name);
  field->SetFieldKind(calculated ? fkCalculated : fkData);
  field->SetDataSet(&dataSet);
  return field;
}

void MakeFields(DM& module, TDataSet& dataSet, const std::vector<TColumn>& columns) {
  for (const TColumn& column : columns) MakeField(module, dataSet, QString::fromLatin1(column.name), column.kind, false);
}

TField* FieldOf(TDataSet& dataSet, const char* name) { return dataSet.FieldByName(QString::fromLatin1(name)); }
double FloatOf(TDataSet& dataSet, const char* name) { return FieldOf(dataSet, name)->AsFloat(); }
double FloatOf(TDataSet& dataSet, const QString& name) { return dataSet.FieldByName(name)->AsFloat(); }
int32_t IntegerOf(TDataSet& dataSet, const char* name) { return FieldOf(dataSet, name)->AsInteger(); }
QString TextOf(TDataSet& dataSet, const QString& name) { return dataSet.FieldByName(name)->AsString(); }
void Put(TDataSet& row, const char* name, const OleVariant& value) { FieldOf(row, name)->SetValue(value); }

// The data rows' captions: field, then one caption per data dataset (resource, UOM, category).
const struct {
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

void TOVCapacityUtilizationDataModule::Construct() {
  TOVDataModule::Construct();
  ResultId = CurrentResourceId = CurrentUOMId = COVAPIInvalidRecordID;

  // The result tables' fields, as the service writes them.
  const QString resourcePaths[] = {QStringLiteral("capacityResourceP.parentSiteP.code"),
                                   QStringLiteral("capacityResourceP.code"),
                                   QStringLiteral("capacityResourceP.toWarehouseP.code"),
                                   QStringLiteral("capacityResourceP.[BOTransportResource].fromWarehouseP.code"),
                                   QStringLiteral("capacityResourceP.resourceGroupP.code")};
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
  for (TOVTable* table : {CapacityResourceTable, CapacityUOMTable}) {
    MakeField(*this, *table, QStringLiteral("code"), kString, true);
    MakeField(*this, *table, QStringLiteral("id"), kInteger, true);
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
  for (const char* name : {"pctUtilization", "minCostCapacity", "minCostDelta", "totalCapacityDelta"})
    MakeField(*this, *ResourceDataDataset, QString::fromLatin1(name), kFloat, true);
  for (const char* name : {"resourceId", "capacityUOMId"})
    MakeField(*this, *ResourceDataDataset, QString::fromLatin1(name), kInteger, true);
  for (const char* name : {"pctUtilization", "minCostDelta", "totalCapacityDelta"})
    MakeField(*this, *CapacityUOMDataDataset, QString::fromLatin1(name), kFloat, true);
  for (const char* name : {"capacityUOMId", "resourceId"})
    MakeField(*this, *CapacityUOMDataDataset, QString::fromLatin1(name), kInteger, true);
  for (const char* name : {"chartCalcCapacityAvailable", "pctUtilization"})
    MakeField(*this, *CategoryDataDataset, QString::fromLatin1(name), kFloat, true);
  for (const char* name : {"capacityUOMId", "resourceId"})
    MakeField(*this, *CategoryDataDataset, QString::fromLatin1(name), kInteger, true);
  ResourceDataDataset->OnCalcFields = [this](TDataSet* d) { ResourceDataDatasetCalcFields(d); };
  CapacityUOMDataDataset->OnCalcFields = [this](TDataSet* d) { CapacityUOMDataDatasetCalcFields(d); };
  CategoryDataDataset->OnCalcFields = [this](TDataSet* d) { CategoryDataDatasetCalcFields(d); };

  // Captions and texts.
  TDataSet* data[] = {ResourceDataDataset, CapacityUOMDataDataset, CategoryDataDataset};
  for (int level = 0; level < 3; ++level) {
    TDataSet& dataSet = *data[level];
    for (const auto& caption : Captions)
      if (TField* field = dataSet.FindField(QString::fromLatin1(caption.field)); field && *caption.captions[level])
        field->SetDisplayLabel(QString::fromLatin1(caption.captions[level]));
    auto bind = [&dataSet](const char* name, auto handler) {
      if (TField* field = dataSet.FindField(QString::fromLatin1(name))) field->OnGetText = handler;
    };
    bind("startDate", [this](TField* f, QString& t, bool d) { DateFieldGetText(f, t, d); });
    bind("pctUtilization", [this](TField* f, QString& t, bool d) { UtilizationGetText(f, t, d); });
    bind("fromWarehouseCode", [this](TField* f, QString& t, bool d) { FromWarehouseCodeGetText(f, t, d); });
    bind("resourceGroupCode", [this](TField* f, QString& t, bool d) { ResourceGroupCodeGetText(f, t, d); });
    if (level < 2)
      bind("totalCapacityAvailable", [this](TField* f, QString& t, bool d) { TotalCapacityAvailableGetText(f, t, d); });
    else
      bind("capacityAvailable",
           [this](TField* f, QString& t, bool d) { CategoryDataDatasetcapacityAvailableGetText(f, t, d); });
  }
  ServiceTransaction->OnAfterRefresh = [this](auto&&...) { ServiceTransactionAfterRefresh(); };
  for (TDataSet* dataSet : MemoryDatasets()) dataSet->Open();
}

std::vector<TDataSet*> TOVCapacityUtilizationDataModule::MemoryDatasets() const {
  return {ResourceDataset, ResourceDataDataset, CapacityUOMDataset, CapacityUOMDataDataset, CategoryDataset,
          CategoryDataDataset};
}

std::vector<TOVTable*> TOVCapacityUtilizationDataModule::ResultTables() const {
  return {CapacityRscUtilizationTable, CapacityResourceTable, CapacityUOMTable, CapacityUtilDataTable,
          CapacityCategoryTable, CapacityCategoryDataTable};
}

QString TOVCapacityUtilizationDataModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// ---- the request

void TOVCapacityUtilizationDataModule::RequestMetrics(const std::vector<int32_t>& objectIds, bool isTransport,
                                                      TDateTime startDate, TDateTime endDate, int32_t capacityMode,
                                                      const std::vector<int32_t>& warehouseRoles) {
  for (TOVTable* table : ResultTables()) table->Close();
  ServiceTransaction->Rollback(true);
  ResultId = COVAPIInvalidRecordID;
  ObjectIds = objectIds;
  WarehouseRoles = warehouseRoles;
  ComPtr<IOVIntlService> intl = GetIntlService();
  const double end = intl ? intl->RoundUpToWholeDays(startDate, endDate) : endDate;
  TOVDBService& service = *CapacityRscService;
  service.GetArgument(0)->Set_Value(OleVariant(isTransport));
  service.GetArgument(1)->Set_Value(OleVariant::FromDate(startDate));
  service.GetArgument(2)->Set_Value(OleVariant::FromDate(end));
  ComPtr<IOVArgument> objects = service.GetArgument(3);
  objects->Clear();
  for (int32_t id : ObjectIds) objects->AddValue(OleVariant(id));
  ComPtr<IOVArgument> roles = service.GetArgument(4);
  roles->Clear();
  for (int32_t role : WarehouseRoles) roles->AddValue(OleVariant(role));
  service.GetArgument(5)->Set_Value(OleVariant(capacityMode));
  if (OnBeforeService) OnBeforeService(this);
  if (OnStartService)
    OnStartService(service.GetService().get(), 0,
                   [this](IOVDBService* done, int32_t, int32_t status, bool) { ServiceDone(done, status); });
}

void TOVCapacityUtilizationDataModule::ServiceDone(IOVDBService*, int32_t status) {
  auto ended = qScopeGuard([this] {
    if (OnServiceEnd) OnServiceEnd(this);
  });
  ResultId = COVAPIInvalidRecordID;
  if (status != 0) return;
  ComPtr<IOVFieldValue> value = CapacityRscService->GetReturnValue();
  ResultId = !value || value->Get_IsNull() ? COVAPIInvalidRecordID : value->Get_Value().ToInteger();
  LoadResourceLevel();
}

void TOVCapacityUtilizationDataModule::ClearResourceLevel() {
  CurrentResourceId = CurrentUOMId = COVAPIInvalidRecordID;
  EmptyDataset(ResourceDataset);
  EmptyDataset(ResourceDataDataset);
}

void TOVCapacityUtilizationDataModule::SelectResource(int32_t resourceId) {
  if (resourceId == CurrentResourceId) return;
  CurrentResourceId = resourceId;
  CurrentUOMId = COVAPIInvalidRecordID;
  LoadCapacityUOMLevel();
}

void TOVCapacityUtilizationDataModule::SelectCapacityUOM(int32_t uomId) {
  if (uomId == CurrentUOMId) return;
  CurrentUOMId = uomId;
  LoadCategories();
}

bool TOVCapacityUtilizationDataModule::IsResourceLoaded(int32_t id) {
  TDataSet& series = *ResourceDataset;
  if (!series.Active() || series.IsEmpty()) return false;
  return series.Locate(QStringLiteral("id"), OleVariant(id), {});
}

QString TOVCapacityUtilizationDataModule::GetObjectCode(int32_t id, const QString& key) {
  TOVTable* table = nullptr;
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
  if (!table->Active()) table->Open();
  if (!table->FindRecordID(id)) return {};
  return table->FieldByName(QStringLiteral("uniqueCode"))->AsString();
}

// ---- the copies

void TOVCapacityUtilizationDataModule::EmptyDataset(TDataSet* dataSet) {
  if (!dataSet->Active()) return;
  dataSet->DisableControls();
  auto enabled = qScopeGuard([dataSet] { dataSet->EnableControls(); });
  // A bucketer's row may stand for several stored rows: the table is emptied under it.
  if (auto* memory = dynamic_cast<TOVMemoryDataset*>(dataSet); memory && memory->GetRAMTable()) {
    memory->GetRAMTable()->ClearTable();
    memory->Refresh();
    return;
  }
  dataSet->First();
  while (!dataSet->IsEmpty()) {
    dataSet->First();
    dataSet->Delete();
  }
}

bool TOVCapacityUtilizationDataModule::PositionOnResult() {
  if (ResultId == COVAPIInvalidRecordID) return false;
  CapacityRscUtilizationTable->Open();
  return CapacityRscUtilizationTable->FindRecordID(ResultId);
}

void TOVCapacityUtilizationDataModule::Progress(int32_t percent) {
  if (OnProgress) OnProgress(this, percent);
}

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
  auto closed = qScopeGuard([this] {
    CapacityResourceTable->Close();
    CapacityRscUtilizationTable->Close();
  });
  if (!PositionOnResult()) return;
  CapacityResourceTable->Open();
  if (!CapacityResourceTable->Locate(QStringLiteral("capacityResourceP"), OleVariant(CurrentResourceId), {})) return;
  LoadLevel(TLevel::CapacityUOM);
}

void TOVCapacityUtilizationDataModule::LoadLevel(TLevel level) {
  const bool resource = level == TLevel::Resource;
  TOVTable& master = resource ? *CapacityResourceTable : *CapacityUOMTable;
  TDataSet& series = resource ? static_cast<TDataSet&>(*ResourceDataset) : *CapacityUOMDataset;
  TDataSet& data = resource ? static_cast<TDataSet&>(*ResourceDataDataset) : *CapacityUOMDataDataset;
  const QString prefix = resource ? QString() : QStringLiteral("PAECapacityResourceP.");
  TOVTable& days = *CapacityUtilDataTable;

  if (OnLoadStart) OnLoadStart(this);
  Loading = true;
  data.DisableControls();
  auto ended = qScopeGuard([&] {
    Loading = false;
    if (OnLoadEnd) OnLoadEnd(this);
    data.EnableControls();
  });
  days.Close();
  days.SetMasterSource(resource ? CapacityResourceDataSource : CapacityUOMDataSource);
  days.SetIndexName(QStringLiteral("PAECapacityUtilDataPV"));
  // A UOM level sits under the located resource row, which stays where it is.
  if (resource) master.Close();
  master.Open();
  days.Open();
  const int64_t total = int64_t(master.RecordCount()) * days.RecordCount();
  for (master.First(); !master.Eof(); master.Next()) {
    series.Insert();
    Put(series, "code", OleVariant(TextOf(master, QStringLiteral("code"))));
    Put(series, "id", OleVariant(IntegerOf(master, "id")));
    const int32_t id = IntegerOf(master, "id");
    for (days.First(); !days.Eof(); days.Next()) {
      data.Append();
      Put(data, "id", OleVariant(id));
      Put(data, "resourceCode",
          OleVariant(TextOf(days, QStringLiteral("PAECapacityUOMP.PAECapacityResourceP.capacityResourceP.code"))));
      Put(data, "capacityUOMCode", OleVariant(TextOf(days, QStringLiteral("PAECapacityUOMP.capacityUOMP.code"))));
      Put(data, "siteCode", OleVariant(TextOf(master, prefix + QStringLiteral("capacityResourceP.parentSiteP.code"))));
      Put(data, "resourceGroupCode",
          OleVariant(TextOf(master, prefix + QStringLiteral("capacityResourceP.resourceGroupP.code"))));
      Put(data, "toWarehouseCode",
          OleVariant(TextOf(master, prefix + QStringLiteral("capacityResourceP.toWarehouseP.code"))));
      Put(data, "fromWarehouseCode",
          OleVariant(TextOf(master, prefix + QStringLiteral("capacityResourceP.[BOTransportResource].fromWarehouseP.code"))));
      Put(data, "startDate", OleVariant::FromDate(RoundDay(FloatOf(days, "startDate"))));
      const double available = FloatOf(days, "totalCapacityAvailable");
      const double minCost = FloatOf(days, "minCostCapacityAvailable");
      Put(data, "totalCapacityAvailable", OleVariant(available));
      Put(data, "infiniteCapacity", OleVariant(available == -1 ? 1 : 0));
      Put(data, "infiniteMinCost", OleVariant(minCost == -1 ? 1 : 0));
      Put(data, "capacityUsed", OleVariant(FloatOf(days, "totalCapacityUsed")));
      if (!resource) Put(data, "minCostCapacity", OleVariant(minCost));
      data.Post();
      // No estimate, no progress.
      if (total > 0) Progress(int32_t(int64_t(data.RecordCount()) * 100 / total));
    }
    series.Post();
  }
  days.Close();
  master.Close();
}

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
  if (!CapacityResourceTable->Locate(QStringLiteral("capacityResourceP"), OleVariant(CurrentResourceId), {}) ||
      !CapacityUOMTable->Locate(QStringLiteral("capacityUOMP"), OleVariant(CurrentUOMId), {})) {
    data.EnableControls();
    return;
  }
  TOVTable& category = *CapacityCategoryTable;
  TOVTable& rows = *CapacityCategoryDataTable;
  category.Open();
  rows.Open();
  if (OnLoadStart) OnLoadStart(this);
  const int64_t total = int64_t(category.RecordCount()) * rows.RecordCount();
  TOVDoubleCollection dayTotals(TCollectionItemClass::Of<TOVCategoryFloatItem>());
  dayTotals.AutoAdd = true;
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
    Put(categories, "capacityUOMP", OleVariant(IntegerOf(category, "PAECapacityUOMP.capacityUOMP")));
    Put(categories, "capacityUOMPcode", OleVariant(TextOf(category, QStringLiteral("PAECapacityUOMP.capacityUOMP.code"))));
    Put(categories, "id", OleVariant(IntegerOf(category, "capacityCategoryP")));
    Put(categories, "code", OleVariant(TextOf(category, QStringLiteral("capacityCategoryP.code"))));
    categories.Post();
    const int32_t id = IntegerOf(categories, "id");
    const QString code = TextOf(categories, QStringLiteral("code"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
      data.Append();
      Put(data, "id", OleVariant(id));
      Put(data, "code", OleVariant(code));
      Put(data, "resourceCode", OleVariant(TextOf(category, resourcePath + QStringLiteral("code"))));
      Put(data, "siteCode", OleVariant(TextOf(category, resourcePath + QStringLiteral("parentSiteP.code"))));
      Put(data, "resourceGroupCode", OleVariant(TextOf(category, resourcePath + QStringLiteral("resourceGroupP.code"))));
      Put(data, "toWarehouseCode", OleVariant(TextOf(category, resourcePath + QStringLiteral("toWarehouseP.code"))));
      Put(data, "fromWarehouseCode",
          OleVariant(TextOf(category, resourcePath + QStringLiteral("[BOTransportResource].fromWarehouseP.code"))));
      Put(data, "capacityUOMCode", OleVariant(TextOf(category, QStringLiteral("PAECapacityUOMP.capacityUOMP.code"))));
      const TDateTime day = RoundDay(FloatOf(rows, "PAECapacityUtilDataP.startDate"));
      Put(data, "startDate", OleVariant::FromDate(day));
      const double available = FloatOf(rows, "capacityAvailable");
      const bool infinite = available == -1;
      // An infinite category is drawn as the infinite mark; it adds nothing
      // to the day's total, so the categories above it stack on the finite sum.
      auto* dayTotal = static_cast<TOVCategoryFloatItem*>(dayTotals.FindOrAdd(day));
      if (!infinite) dayTotal->Capacity += available;
      Put(data, "chartCapacityAvailable", OleVariant(dayTotal->Capacity));
      Put(data, "capacityAvailable", OleVariant(available));
      Put(data, "infiniteCapacity", OleVariant(infinite ? 1 : 0));
      const double used = FloatOf(rows, "capacityUsed");
      Put(data, "capacityUsed", OleVariant(used));
      Put(data, "chartCapacityUsed", OleVariant(first ? used : 0.0));
      data.Post();
      if (total > 0) Progress(int32_t(int64_t(data.RecordCount()) * 100 / total));
    }
  }
}

// ---- calculated fields

void TOVCapacityUtilizationDataModule::ResourceDataDatasetCalcFields(TDataSet* dataSet) {
  if (Loading) return;
  const double available = FloatOf(*dataSet, "totalCapacityAvailable");
  const bool infinite = IntegerOf(*dataSet, "infiniteCapacity") == 1;
  FieldOf(*dataSet, "pctUtilization")
      ->SetAsFloat(available > 0 && !infinite ? FloatOf(*dataSet, "capacityUsed") * 100 / available : 0);
  FieldOf(*dataSet, "resourceId")->SetAsInteger(IntegerOf(*dataSet, "id"));
  FieldOf(*dataSet, "capacityUOMId")->Clear();
}

void TOVCapacityUtilizationDataModule::CapacityUOMDataDatasetCalcFields(TDataSet* dataSet) {
  if (Loading) return;
  const double available = FloatOf(*dataSet, "totalCapacityAvailable");
  const double used = FloatOf(*dataSet, "capacityUsed");
  const bool infinite = IntegerOf(*dataSet, "infiniteCapacity") == 1;
  FieldOf(*dataSet, "pctUtilization")->SetAsFloat(available > 0 && !infinite ? used * 100 / available : 0);
  FieldOf(*dataSet, "minCostDelta")->SetAsFloat(used - FloatOf(*dataSet, "minCostCapacity"));
  FieldOf(*dataSet, "totalCapacityDelta")->SetAsFloat(used - available);
  FieldOf(*dataSet, "resourceId")->SetAsInteger(CurrentResourceId);
  FieldOf(*dataSet, "capacityUOMId")->SetAsInteger(IntegerOf(*dataSet, "id"));
}

void TOVCapacityUtilizationDataModule::CategoryDataDatasetCalcFields(TDataSet* dataSet) {
  if (Loading) return;
  const double available = FloatOf(*dataSet, "capacityAvailable");
  const bool infinite = IntegerOf(*dataSet, "infiniteCapacity") == 1;
  FieldOf(*dataSet, "pctUtilization")
      ->SetAsFloat(available > 0 && !infinite ? FloatOf(*dataSet, "capacityUsed") * 100 / available : 0);
  FieldOf(*dataSet, "resourceId")->SetAsInteger(CurrentResourceId);
  FieldOf(*dataSet, "capacityUOMId")->SetAsInteger(CurrentUOMId);
  FieldOf(*dataSet, "chartCalcCapacityAvailable")
      ->SetAsFloat(infinite ? -1 : FloatOf(*dataSet, "chartCapacityAvailable"));
}

void TOVCapacityUtilizationDataModule::CapacityResourceTableCalcFields(TDataSet* dataSet) {
  FieldOf(*dataSet, "code")->SetAsString(TextOf(*dataSet, QStringLiteral("capacityResourceP.code")));
  FieldOf(*dataSet, "id")->SetAsInteger(IntegerOf(*dataSet, "capacityResourceP"));
}

void TOVCapacityUtilizationDataModule::CapacityUOMTableCalcFields(TDataSet* dataSet) {
  FieldOf(*dataSet, "code")->SetAsString(TextOf(*dataSet, QStringLiteral("capacityUOMP.code")));
  FieldOf(*dataSet, "id")->SetAsInteger(IntegerOf(*dataSet, "capacityUOMP"));
}

// ---- texts

void TOVCapacityUtilizationDataModule::DateFieldGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) {
    text.clear();
    return;
  }
  auto* bucketer = dynamic_cast<TOVMemoryDatasetBucketer*>(sender->DataSet());
  const TOVGroupMode mode = bucketer ? bucketer->GroupMode() : ovgrOneDay;
  text = FormatDateTime(GetGroupDateFormat(mode), sender->AsDateTime());
}

namespace capacity_utilization_dm {

QString CapacityText(DM& module, TField* sender, bool infinite) {
  if (infinite) return module.Message(SInfinite);
  return module.FloatToString(sender->AsFloat(), 2, true);
}

}  // namespace capacity_utilization_dm

void TOVCapacityUtilizationDataModule::TotalCapacityAvailableGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  text = CapacityText(*this, sender, IntegerOf(*sender->DataSet(), "infiniteCapacity") == 1);
}

void TOVCapacityUtilizationDataModule::CategoryDataDatasetcapacityAvailableGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  text = CapacityText(*this, sender, IntegerOf(*sender->DataSet(), "infiniteCapacity") == 1);
}

void TOVCapacityUtilizationDataModule::UtilizationGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull()) return;
  const double value = sender->AsFloat();
  text = value == -1 ? Message(SInfinite) : ::PercentageToString(value, 1, false);
}

void TOVCapacityUtilizationDataModule::FromWarehouseCodeGetText(TField* sender, QString& text, bool) {
  text = sender->AsString();
  if (text.isEmpty() && sender->DataSet()->RecordCount() > 0) text = Message(SNotApplicable);
}

void TOVCapacityUtilizationDataModule::ResourceGroupCodeGetText(TField* sender, QString& text, bool) {
  text = sender->AsString();
  if (text.isEmpty() && sender->DataSet()->RecordCount() > 0) text = Message(SNone);
}

void TOVCapacityUtilizationDataModule::ServiceTransactionAfterRefresh() {
  CurrentResourceId = CurrentUOMId = COVAPIInvalidRecordID;
}
