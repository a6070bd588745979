#include "plugins/resources_utilization_analysis/OVResourcesUtilisationConsumingSODataModule_DM.h"

#include <algorithm>
#include <cmath>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"

namespace resource_plan_dm {

using DM = TOVResourcesUtilisationConsumingSODataModule;

constexpr int32_t SLoadResource = 13952, SLoadingCalendar = 13975, SLoadingLinks = 13976;
constexpr int32_t SCapacity = 13942, SMaterial = 13943, SNone = 13949, SBoth = 13950;
constexpr int32_t kSpecializedOperationClass = 79;
constexpr int32_t kMaterialConstraintClass = 43, kCapacityConstraintClass = 116;

enum TKind { kInteger, kString, kFloat, kDuration, kDate, kBoolean };
enum TText { tNone, tDuration, tLateness, tConstraint };

struct TPointField {
  const char* name;
  TKind kind;
  const char* label;  // empty: the field name
  TText text = tNone;
  bool calculated = false;
};

// clang-format off
const TPointField PointFields[] = {
    {"ResourceSID", kInteger, ""},
    {"ResourceUnitID", kInteger, ""},
    {"ResourceUnitNumber", kInteger, ""},
    {"ResourceID", kInteger, ""},
    {"ResourceCode", kString, "Resource"},
    {"SiteCode", kString, "Site"},
    {"WarehouseItemID", kInteger, ""},
    {"WarehouseItemCode", kString, "Item"},
    {"SOID", kInteger, ""},
    {"SOCode", kString, "SO"},
    {"SOStepsID", kInteger, "SO Step"},
    {"SOStepCode", kString, "SO Step"},
    {"OperationID", kInteger, ""},
    {"OperationDescription", kString, "Operation Description"},
    {"quantity", kFloat, "Quantity"},
    {"CapacityUsed", kDuration, "Capacity Used", tDuration},
    {"CapacityUsedInHorizon", kDuration, "Capacity Used In Horizon"},
    {"Production", kDuration, "", tDuration},
    {"ProductionInHorizon", kDuration, "Production In Horizon"},
    {"lateness", kInteger, "Lateness", tLateness},
    {"Status", kInteger, ""},
    {"constraint", kInteger, "Constraint", tConstraint},
    {"AllocateCO", kDuration, "Allocate CO", tDuration},
    {"AllocateCOInHorizon", kDuration, "Allocate CO In Horizon"},
    {"SpecializedOperation", kBoolean, "Specialized Operation"},
    {"AltResource", kBoolean, "Alt. Resource"},
    {"AltSite", kBoolean, "Alt. Site"},
    {"StartDate", kDate, "Start Date"},
    {"EndDate", kDate, "End Date"},
    {"TotalDuration", kDuration, "Duration", tDuration},
    {"QuantityToSupply", kFloat, ""},
    {"setup", kFloat, "Setup", tDuration, true},
    {"SetupInHorizon", kFloat, "Setup In Horizon", tNone, true},
    {"EarlyInHorizon", kFloat, "Early In Horizon", tNone, true},
    {"OnTimeInHorizon", kFloat, "On Time In Horizon", tNone, true},
    {"LateInHorizon", kFloat, "Late In Horizon", tNone, true},
    {"AllocateOthersInHorizon", kFloat, "Allocate Others In Horizon", tNone, true},
    {"PlannedInHorizon", kFloat, "Planned In Horizon", tNone, true},
    {"FirmPlannedInHorizon", kFloat, "Firm Planned In Horizon", tNone, true},
    {"ReleasedInHorizon", kFloat, "Released In Horizon", tNone, true},
    {"ConfirmedInHorizon", kFloat, "Confirmed In Horizon", tNone, true},
    {"ConstraintNoneInHorizon", kFloat, "Constraint None In Horizon", tNone, true},
    {"ConstraintCapacityInHorizon", kFloat, "Constraint Capacity In Horizon", tNone, true},
    {"ConstraintMaterialInHorizon", kFloat, "Constraint Material In Horizon", tNone, true},
    {"ConstraintBothInHorizon", kFloat, "Constraint Both In Horizon", tNone, true},
};
// clang-format on

TOVRAMFieldType RAMType(TKind kind) {
  switch (kind) {
    case kInteger: return ovrftInteger;
    case kString: return ovrftString;
    case kFloat: return ovrftFloat;
    case kDuration: return ovrftDuration;
    case kDate: return ovrftDateTime;
    case kBoolean: return ovrftBoolean;
  }
  return ovrftInteger;
}

struct TRAMField {
  const char* name;
  TKind kind;
};

TOVRAMTable* RAMTable(DM& module, const char* name, const std::vector<TRAMField>& fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TRAMField& field : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(RAMType(field.kind));
    if (field.kind == kString) def->SetByteSize(128);
  }
  return table;
}

TOVMemoryDataset* MemoryDataset(DM& module, const char* name, TOVRAMTable* table) {
  auto* dataset = MakeComponent<TOVMemoryDataset>(module, QString::fromLatin1(name));
  dataset->SetRAMTable(table);
  return dataset;
}

TField* MakeField(DM& module, TDataSet& dataSet, const char* name, TKind kind, bool calculated) {
  const QString component = dataSet.Name() + QString::fromLatin1(name);
  TField* field = nullptr;
  switch (kind) {
    case kInteger:
    case kDuration: field = MakeComponent<TIntegerField>(module, component); break;
    case kString: field = MakeComponent<TStringField>(module, component); field->SetSize(128); break;
    case kFloat: field = MakeComponent<TFloatField>(module, component); break;
    case kDate: field = MakeComponent<TDateTimeField>(module, component); break;
    case kBoolean: field = MakeComponent<TBooleanField>(module, component); break;
  }
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(calculated ? fkCalculated : fkData);
  field->SetDataSet(&dataSet);
  return field;
}

TOVTable* Table(DM& module, const char* name, const char* className, const char* index, TOVTransaction* transaction,
                bool readOnly = true, int32_t cache = 0) {
  auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  if (*index) table->SetIndexName(QString::fromLatin1(index));
  table->SetReadOnly(readOnly);
  if (cache > 0) table->SetRecordCacheSize(cache);
  table->SetTransaction_(transaction);
  return table;
}

TDataSource* Source(DM& module, const char* name, TDataSet* dataSet) {
  auto* source = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
  source->SetDataSet(dataSet);
  return source;
}

TOVDBService* Service(DM& module, const char* name, const char* serviceName, TOVTransaction* transaction) {
  auto* service = MakeComponent<TOVDBService>(module, QString::fromLatin1(name));
  service->SetServiceName(QString::fromLatin1(serviceName));
  service->SetTransaction_(transaction);
  return service;
}

const TFormResourceRegistration moduleResource(DM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<DM&>(instance);
  m.NoCommitTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("NoCommitTransaction"));
  m.NoCommitTransaction->SetCanCommit(false);
  m.CommitTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("CommitTransaction"));
  m.CommitTransaction->SetRestartOnErrors(false);
  m.DataLookupTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("DataLookupTransaction"));
  m.DataLookupTransaction->SetReadOnly(true);
  m.DataLookupTransaction->SetCanCommit(false);
  m.DataLookupTransaction->SetRestartOnErrors(false);

  m.RscUtilSOStepsService = Service(m, "RscUtilSOStepsService", "Resource Utilization SOStep Metrics", m.NoCommitTransaction);
  m.ChangeResourceService =
      Service(m, "ChangeResourceService", "BR: Change Resource Assign To MO Step", m.CommitTransaction);
  m.TransferSupplyOrderService =
      Service(m, "TransferSupplyOrderService", "BR: Transfer Supply Order To Another Site", m.CommitTransaction);
  m.SubcontractMOStepService = Service(m, "SubcontractMOStepService", "BR: Subcontract MO Step", m.CommitTransaction);
  m.DeleteSpecializedOperation = Service(m, "DeleteSpecializedOperation",
                                         "BR: Delete the specialized operation of MO Step", m.CommitTransaction);
  m.IBORResourceChangeService = Service(m, "IBORResourceChangeService", "Resource Change", m.CommitTransaction);

  TOVTransaction* plan = m.NoCommitTransaction;
  m.RscUtilSOStepsTable = Table(m, "RscUtilSOStepsTable", "BOPAERscUtilSOSteps", "primaryPV", plan);
  m.RscUtilSOStepsDataSource = Source(m, "RscUtilSOStepsDataSource", m.RscUtilSOStepsTable);
  m.RscUnitTable = Table(m, "RscUnitTable", "BOPAEResourceUnit", "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV", plan, true, 250);
  m.RscUtilSOStepDataTable = Table(m, "RscUtilSOStepDataTable", "BOPAERscUtilSOStepData",
                                   "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAERscUtilSOStepDataPV", plan, true, 250);
  m.CalendarTable = Table(m, "CalendarTable", "BOPAECalendar", "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAECalendarPV",
                          plan, true, 250);
  m.SOStepLinkTable = Table(m, "SOStepLinkTable", "BOPAESOStepLink", "PAESOStepLinkPV", plan, true, 250);
  for (TOVTable* detail : {m.RscUnitTable, m.RscUtilSOStepDataTable, m.CalendarTable, m.SOStepLinkTable})
    detail->SetMasterSource(m.RscUtilSOStepsDataSource);

  TOVTransaction* lookup = m.DataLookupTransaction;
  m.MOTable = Table(m, "MOTable", "BOManufacturingOrder", "", lookup);
  m.MOStepsTable = Table(m, "MOStepsTable", "BOOperationStep", "SOStepPV", lookup);
  m.MOStepsTable->SetMasterSource(Source(m, "MODataSource", m.MOTable));
  m.OperationStepTable = Table(m, "OperationStepTable", "BOOperationStep", "", lookup);
  m.StepConstraintTable =
      Table(m, "StepConstraintTable", "BOPlanningConstraint", "planningConstraintPV", lookup, true, 100);
  m.StepConstraintTable->SetMasterSource(Source(m, "OperationStepDataSource", m.OperationStepTable));
  m.OperationTable = Table(m, "OperationTable", "BOOperation", "", lookup);
  m.PotentialRSCTable = Table(m, "PotentialRSCTable", "BOPotentialResource", "potentialResourcePV", lookup, true, 100);
  m.PotentialRSCTable->SetMasterSource(Source(m, "OperationDataSource", m.OperationTable));
  m.WarehouseItemTable = Table(m, "WarehouseItemTable", "BOWarehouseItem", "", lookup, false);
  m.DistributionProcessTable =
      Table(m, "DistributionProcessTable", "BODistributionProcess", "validSourcingProcessPV", lookup, true, 100);
  m.DistributionProcessTable->SetMasterSource(Source(m, "WarehouseItemDataSource", m.WarehouseItemTable));
  m.SiteGroupTable = Table(m, "SiteGroupTable", "BOSiteGroup", "", plan, false);
  m.SiteTable = Table(m, "SiteTable", "BOSite", "", plan, false);
  m.ResourceGroupTable = Table(m, "ResourceGroupTable", "BOResourceGroup", "", plan, false);
  m.ProductionResourceTable = Table(m, "ProductionResourceTable", "BOProductionResource", "", plan, false);

  m.RPSeriesRAMTable = RAMTable(m, "RPSeriesRAMTable",
                                {{"ResourceSID", kInteger}, {"ResourceUnitID", kInteger}, {"ResourceUniqueCode", kString}});
  std::vector<TRAMField> points;
  for (const TPointField& field : PointFields)
    if (!field.calculated) points.push_back({field.name, field.kind});
  m.RPPointsRAMTable = RAMTable(m, "RPPointsRAMTable", points);
  m.CalendarRAMTable = RAMTable(m, "CalendarRAMTable", {{"ResourceUniqueCode", kString}, {"ResourceUnitID", kInteger},
                                                        {"Start", kDate}, {"End", kDate}});
  m.LinksRAMTable = RAMTable(m, "LinksRAMTable", {{"SOStepIDFrom", kInteger}, {"SOStepIDTo", kInteger}});
  m.RPSeriesMemoryDataset = MemoryDataset(m, "RPSeriesMemoryDataset", m.RPSeriesRAMTable);
  m.RPPointsMemoryDataset = MemoryDataset(m, "RPPointsMemoryDataset", m.RPPointsRAMTable);
  m.CalendarMemoryDataset = MemoryDataset(m, "CalendarMemoryDataset", m.CalendarRAMTable);
  m.LinksMemoryDataset = MemoryDataset(m, "LinksMemoryDataset", m.LinksRAMTable);
});

int32_t IntegerOf(TDataSet& table, const char* name) {
  TField* field = table.FieldByName(QString::fromLatin1(name));
  return field->IsNull() ? COVAPIInvalidRecordID : field->AsInteger();
}
double FloatOf(TDataSet& table, const char* name) { return table.FieldByName(QString::fromLatin1(name))->AsFloat(); }
QString TextOf(TDataSet& table, const char* name) { return table.FieldByName(QString::fromLatin1(name))->AsString(); }
void Put(TDataSet& row, const char* name, const OleVariant& value) {
  row.FieldByName(QString::fromLatin1(name))->SetValue(value);
}

void AddOnce(TOVViewInfoList& list, int32_t id, const QString& text) {
  if (std::none_of(list.begin(), list.end(), [id](const TOVViewInfo& info) { return info.ID == id; }))
    list.push_back({id, text});
}

// Whole seconds of a span of days, rounded against the dates' own rounding.
qint64 Seconds(double days) { return std::llround(days * 86400); }

int Percent(int done, int rows, double share, int base) {
  return rows > 0 ? int(std::trunc(done * 100.0 / rows * share)) + base : base;
}

// A memory dataset filled with its controls off and inside one update.
struct TFillScope {
  explicit TFillScope(TOVMemoryDataset& dataset) : m_dataset(dataset) {
    if (!m_dataset.Active()) m_dataset.Open();
    m_dataset.DisableControls();
    m_dataset.BeginUpdate();
  }
  ~TFillScope() {
    m_dataset.EndUpdate();
    m_dataset.EnableControls();
  }
  TOVMemoryDataset& m_dataset;
};

}  // namespace resource_plan_dm

QString TOVResourcesUtilisationConsumingSODataModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

using namespace resource_plan_dm;

void TOVResourcesUtilisationConsumingSODataModule::Construct() {
  TOVDataModule::Construct();
  for (const char* name : {"ResourceSID", "ResourceUnitID", "ResourceUniqueCode"})
    MakeField(*this, *RPSeriesMemoryDataset, name, QByteArray(name).endsWith("Code") ? kString : kInteger, false);
  for (const TPointField& spec : PointFields) {
    TField* field = MakeField(*this, *RPPointsMemoryDataset, spec.name, spec.kind, spec.calculated);
    if (*spec.label) field->SetDisplayLabel(QString::fromLatin1(spec.label));
    if (QByteArray(spec.name) == "constraint") field->SetAlignment(taLeftJustify);
    if (QByteArray(spec.name).startsWith("Alt")) field->SetReadOnly(true);
    switch (spec.text) {
      case tNone: break;
      case tDuration:
        field->OnGetText = [this](TField* f, QString& t, bool) { t = f->IsNull() ? QString() : DurationText(f->AsFloat()); };
        break;
      case tLateness:
        field->OnGetText = [this](TField* f, QString& t, bool) { t = f->IsNull() ? QString() : LatenessText(f->AsFloat()); };
        break;
      case tConstraint:
        field->OnGetText = [this](TField* f, QString& t, bool) {
          const int32_t code = f->IsNull() ? 0 : f->AsInteger();
          const int32_t ids[] = {0, SMaterial, SCapacity, SBoth, SNone};
          t = code >= 1 && code <= 4 ? Message(ids[code]) : QString();
        };
        break;
    }
  }
  RPPointsMemoryDataset->OnCalcFields = [this](TDataSet* d) { RPPointsMemoryDatasetCalcFields(d); };
  for (const char* name : {"ResourceUniqueCode", "ResourceUnitID", "Start", "End"})
    MakeField(*this, *CalendarMemoryDataset, name,
              QByteArray(name).endsWith("Code") ? kString : QByteArray(name) == "ResourceUnitID" ? kInteger : kDate, false);
  for (const char* name : {"SOStepIDFrom", "SOStepIDTo"}) MakeField(*this, *LinksMemoryDataset, name, kInteger, false);

  const struct {
    TOVTable* table;
    QStringList fields;
  } tables[] = {
      {RscUtilSOStepsTable, {"id"}},
      {RscUnitTable,
       {"PAEPerRscUtilSOStepsP.resourceP", "PAEPerRscUtilSOStepsP.resourceP.uniqueCode", "id", "unitNumber",
        "PAEPerRscUtilSOStepsP.resourceP.code"}},
      {RscUtilSOStepDataTable,
       {"id", "startDate", "endDate", "totalDuration", "capacityUsed", "capacityUsedInHorizon", "capacityUsedForProd",
        "capacityUsedForProdInHorizon", "lateness", "constraintType", "alternativeResource", "alternativeSite",
        "PAEResourceUnitP", "PAEResourceUnitP.unitNumber", "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP",
        "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.code",
        "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.uniqueCode",
        "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.constraintType",
        "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.parentSiteP.code", "SOStepP", "SOStepP.code",
        "SOStepP.plannedSupplyOrderP", "SOStepP.plannedSupplyOrderP.code", "SOStepP.plannedSupplyOrderP.uniqueCode",
        "SOStepP.plannedSupplyOrderP.quantity", "SOStepP.plannedSupplyOrderP.status",
        "SOStepP.plannedSupplyOrderP.coPercent", "SOStepP.plannedSupplyOrderP.warehouseItemP",
        "SOStepP.plannedSupplyOrderP.warehouseItemP.code", "SOStepP.plannedSupplyOrderP.warehouseItemP.itemP",
        "SOStepP.plannedSupplyOrderP.warehouseItemP.uniqueCode",
        "SOStepP.plannedSupplyOrderP.warehouseItemP.warehouseP.uniqueCode",
        "SOStepP.[BOBOMStep].[BOOperationStep].operationP", "SOStepP.[BOBOMStep].[BOOperationStep].operationP.cls",
        "SOStepP.[BOBOMStep].[BOOperationStep].operationP.description",
        "SOStepP.[BOBOMStep].[BOOperationStep].operationP.uniqueCode", "SOStepP.[BOBOMStep].qtyToSupply"}},
      {CalendarTable,
       {"startDate", "endDate", "PAEResourceUnitP", "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.uniqueCode"}},
      {SOStepLinkTable, {"SOStepPredP", "SOStepSuccP"}},
      {MOTable, {"actualDate", "actualStartDate", "dueDate", "dueStartDate", "code"}},
      {MOStepsTable,
       // (the steps' own dates are not read; the server's steps keep planned dates only)
       {"id", "actualResourceAssignmentP.resourceP", "infiniteResourceAssignmentP.resourceP", "code", "uniqueCode"}},
      {OperationStepTable, {"id"}},
      {StepConstraintTable,
       {"requestedDate", "availableDate", "usedDate", "constraintP", "constraintP.cls", "constraintP.uniqueCode",
        "SOStepP.plannedSupplyOrderP.code", "SOStepP.code"}},
      {OperationTable, {"id", "[BOSpecializedOperation].standardOperationP"}},
      {PotentialRSCTable, {"resourceP", "resourceP.code"}},
      {WarehouseItemTable, {"id"}},
      {DistributionProcessTable,
       {"warehouseSupplyingP", "warehouseSupplyingP.uniqueCode", "uniqueCode", "cls", "id"}},
      {SiteGroupTable, {"id", "uniqueCode"}},
      {SiteTable, {"id", "uniqueCode"}},
      {ResourceGroupTable, {"id", "uniqueCode"}},
      {ProductionResourceTable, {"id", "uniqueCode"}},
  };
  for (const auto& [table, fields] : tables)
    for (const QString& name : fields) table->AddFieldByName(name);
  StepConstraintTable->FieldByName(QStringLiteral("requestedDate"))->SetDisplayLabel(QStringLiteral("Required Date"));
  StepConstraintTable->FieldByName(QStringLiteral("constraintP"))->SetDisplayLabel(QStringLiteral("ID"));
  PotentialRSCTable->FieldByName(QStringLiteral("resourceP.code"))->SetDisplayLabel(QStringLiteral("Resource"));
  MakeField(*this, *StepConstraintTable, "ConstraintType", kString, true);
  for (const char* name : {"lateness", "MinimumLateness"}) {
    TField* field = MakeField(*this, *StepConstraintTable, name, kInteger, true);
    field->OnGetText = [this](TField* f, QString& t, bool) { t = f->IsNull() ? QString() : LatenessText(f->AsFloat()); };
  }
  StepConstraintTable->OnCalcFields = [this](TDataSet* d) { StepConstraintTableCalcFields(d); };
}

// ---- derived fields and texts

void TOVResourcesUtilisationConsumingSODataModule::RPPointsMemoryDatasetCalcFields(TDataSet* dataSet) {
  auto value = [dataSet](const char* name) { return FloatOf(*dataSet, name); };
  auto set = [dataSet](const char* name, double v) { dataSet->FieldByName(QString::fromLatin1(name))->SetAsFloat(v); };
  const double used = value("CapacityUsedInHorizon");
  set("setup", value("CapacityUsed") - value("Production"));
  set("SetupInHorizon", used - value("ProductionInHorizon"));
  const double days = value("lateness") / 86400;
  const double tolerance = OnTimeTolerance;
  set("EarlyInHorizon", days < -tolerance ? used : 0);
  set("LateInHorizon", days > tolerance ? used : 0);
  set("OnTimeInHorizon", days >= -tolerance && days <= tolerance ? used : 0);
  const int32_t status = dataSet->FieldByName(QStringLiteral("Status"))->AsInteger();
  const char* byStatus[] = {"PlannedInHorizon", "FirmPlannedInHorizon", "ConfirmedInHorizon", "ReleasedInHorizon"};
  for (int32_t s = 1; s <= 4; ++s) set(byStatus[s - 1], status == s ? used : 0);
  set("AllocateOthersInHorizon", used - value("AllocateCOInHorizon"));
  const int32_t constraint = dataSet->FieldByName(QStringLiteral("constraint"))->AsInteger();
  const char* byConstraint[] = {"ConstraintMaterialInHorizon", "ConstraintCapacityInHorizon", "ConstraintBothInHorizon",
                                "ConstraintNoneInHorizon"};
  for (int32_t c = 1; c <= 4; ++c) set(byConstraint[c - 1], constraint == c ? used : 0);
}

void TOVResourcesUtilisationConsumingSODataModule::StepConstraintTableCalcFields(TDataSet* dataSet) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const int32_t cls = IntegerOf(*dataSet, "constraintP.cls");
  QString type;
  if (cls == kMaterialConstraintClass) type = Message(SMaterial);
  if (cls == kCapacityConstraintClass) type = Message(SCapacity);
  dataSet->FieldByName(QStringLiteral("ConstraintType"))->SetAsString(type);
  TField* required = dataSet->FieldByName(QStringLiteral("requestedDate"));
  const auto between = [&](const char* later, const char* target) {
    TField* other = dataSet->FieldByName(QString::fromLatin1(later));
    TField* field = dataSet->FieldByName(QString::fromLatin1(target));
    if (!intl || required->IsNull() || other->IsNull())
      field->Clear();
    else
      field->SetAsInteger(intl->SecondsBetween(required->AsDateTime(), other->AsDateTime()));
  };
  between("usedDate", "lateness");
  between("availableDate", "MinimumLateness");
}

QString TOVResourcesUtilisationConsumingSODataModule::DurationText(double seconds) const {
  return DurationToStr(seconds, DurationPrecision, ovduHour);
}

QString TOVResourcesUtilisationConsumingSODataModule::LatenessText(double seconds) const {
  return DurationToStr(seconds, DurationPrecision, ovduDay);
}

// ---- the plan

void TOVResourcesUtilisationConsumingSODataModule::CloseResultTables() {
  for (TOVTable* table : {RscUtilSOStepsTable, RscUtilSOStepDataTable, OperationStepTable, StepConstraintTable})
    table->Close();
}

void TOVResourcesUtilisationConsumingSODataModule::ClearAll() {
  for (TOVRAMTable* table : {RPSeriesRAMTable, RPPointsRAMTable, CalendarRAMTable, LinksRAMTable}) table->ClearTable();
  for (TOVMemoryDataset* dataset : {RPSeriesMemoryDataset, RPPointsMemoryDataset, CalendarMemoryDataset, LinksMemoryDataset})
    if (dataset->Active())
      dataset->Refresh();
    else
      dataset->Open();
}

bool TOVResourcesUtilisationConsumingSODataModule::CopySOStepResult(int32_t resultID, TOVSOStepCopy& copy) {
  copy.Resources.clear();
  copy.Operations.clear();
  copy.Items.clear();
  copy.MinLateness = copy.MaxLateness = 0;
  ClearAll();
  if (resultID == COVAPIInvalidRecordID) return false;
  RscUtilSOStepsTable->Open();
  if (!RscUtilSOStepsTable->FindRecordID(resultID)) return false;
  FillSeriesMemory(copy);
  FillPointsMemory(copy);
  FillCalendarMemory(copy);
  FillLinksMemory(copy);
  return true;
}

void TOVResourcesUtilisationConsumingSODataModule::FillSeriesMemory(TOVSOStepCopy& copy) {
  TOVTable& units = *RscUnitTable;
  units.Open();
  TFillScope scope(*RPSeriesMemoryDataset);
  TDataSet& series = *RPSeriesMemoryDataset;
  const int rows = units.RecordCount();
  int done = 0, sequence = 0;
  for (units.First(); !units.Eof(); units.Next(), ++done) {
    const int32_t resource = IntegerOf(units, "PAEPerRscUtilSOStepsP.resourceP");
    const QString code = TextOf(units, "PAEPerRscUtilSOStepsP.resourceP.uniqueCode");
    if (std::none_of(copy.Resources.begin(), copy.Resources.end(),
                     [resource](const TOVViewInfo& info) { return info.ID == resource; })) {
      copy.Resources.push_back({resource, code});
      ++sequence;
      if (copy.Progress) copy.Progress(Percent(done, rows, 0.1, 0), Format(Message(SLoadResource), {code}));
    }
    series.Append();
    Put(series, "ResourceSID", OleVariant(sequence));
    Put(series, "ResourceUnitID", OleVariant(IntegerOf(units, "id")));
    Put(series, "ResourceUniqueCode", OleVariant(code));
    series.Post();
  }
}

void TOVResourcesUtilisationConsumingSODataModule::FillPointsMemory(TOVSOStepCopy& copy) {
  TOVTable& steps = *RscUtilSOStepDataTable;
  steps.Open();
  TFillScope scope(*RPPointsMemoryDataset);
  TDataSet& points = *RPPointsMemoryDataset;
  const int rows = steps.RecordCount();
  int done = 0, sequence = 0;
  int32_t previousResource = COVAPIInvalidRecordID;
  QString progressText;
  bool latenessSet = false;
  for (steps.First(); !steps.Eof(); steps.Next(), ++done) {
    const int32_t resource = IntegerOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP");
    if (done == 0 || resource != previousResource) {
      ++sequence;
      progressText =
          Format(Message(SLoadResource), {TextOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.uniqueCode")});
    }
    previousResource = resource;
    if (copy.Progress) copy.Progress(Percent(done, rows, 0.4, 10), progressText);

    const double coPercent = FloatOf(steps, "SOStepP.plannedSupplyOrderP.coPercent");
    const int32_t operation = IntegerOf(steps, "SOStepP.[BOBOMStep].[BOOperationStep].operationP");
    const int32_t order = IntegerOf(steps, "SOStepP.plannedSupplyOrderP");
    const TDateTime start = steps.FieldByName(QStringLiteral("startDate"))->AsDateTime();
    const TDateTime end = steps.FieldByName(QStringLiteral("endDate"))->AsDateTime();
    const TDateTime clippedStart = std::max<double>(start, copy.HorizonStart);
    const TDateTime clippedEnd = std::min<double>(end, copy.HorizonEnd);
    const bool shown = copy.GraphVisible || copy.FilteredSupplyOrder == COVAPIInvalidRecordID ||
                       order == copy.FilteredSupplyOrder;
    const bool overlaps = Seconds(copy.HorizonEnd - clippedStart) >= 1 && Seconds(clippedEnd - copy.HorizonStart) >= 1;
    if (!shown || !overlaps) continue;

    const int32_t lateness = IntegerOf(steps, "lateness");
    // The range of the copied steps, from the first one on.
    copy.MinLateness = latenessSet ? std::min(copy.MinLateness, lateness) : lateness;
    copy.MaxLateness = latenessSet ? std::max(copy.MaxLateness, lateness) : lateness;
    latenessSet = true;
    points.Append();
    Put(points, "SiteCode", OleVariant(TextOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.parentSiteP.code")));
    const int32_t item = IntegerOf(steps, "SOStepP.plannedSupplyOrderP.warehouseItemP");
    const QString itemCode = TextOf(steps, "SOStepP.plannedSupplyOrderP.warehouseItemP.code");
    Put(points, "WarehouseItemID", OleVariant(item));
    Put(points, "WarehouseItemCode", OleVariant(itemCode));
    Put(points, "OperationID", OleVariant(operation));
    Put(points, "ResourceSID", OleVariant(sequence));
    Put(points, "ResourceID", OleVariant(resource));
    Put(points, "ResourceCode", OleVariant(TextOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.code")));
    Put(points, "ResourceUnitID", OleVariant(IntegerOf(steps, "PAEResourceUnitP")));
    Put(points, "ResourceUnitNumber", OleVariant(IntegerOf(steps, "PAEResourceUnitP.unitNumber")));
    Put(points, "SOID", OleVariant(order));
    Put(points, "SOCode", OleVariant(TextOf(steps, "SOStepP.plannedSupplyOrderP.code")));
    Put(points, "SOStepsID", OleVariant(IntegerOf(steps, "SOStepP")));
    Put(points, "SOStepCode", OleVariant(TextOf(steps, "SOStepP.code")));
    Put(points, "StartDate", OleVariant::FromDate(start));
    Put(points, "EndDate", OleVariant::FromDate(end));
    Put(points, "TotalDuration", OleVariant(IntegerOf(steps, "totalDuration")));
    Put(points, "quantity", OleVariant(FloatOf(steps, "SOStepP.plannedSupplyOrderP.quantity")));
    Put(points, "QuantityToSupply", OleVariant(FloatOf(steps, "SOStepP.[BOBOMStep].qtyToSupply")));
    const double usedInHorizon = FloatOf(steps, "capacityUsedInHorizon"), used = FloatOf(steps, "capacityUsed");
    Put(points, "CapacityUsedInHorizon", OleVariant(int32_t(usedInHorizon)));
    Put(points, "CapacityUsed", OleVariant(int32_t(used)));
    Put(points, "ProductionInHorizon", OleVariant(IntegerOf(steps, "capacityUsedForProdInHorizon")));
    Put(points, "Production", OleVariant(IntegerOf(steps, "capacityUsedForProd")));
    Put(points, "lateness", OleVariant(lateness));
    Put(points, "Status", OleVariant(IntegerOf(steps, "SOStepP.plannedSupplyOrderP.status")));
    Put(points, "constraint", OleVariant(IntegerOf(steps, "constraintType")));
    Put(points, "AllocateCOInHorizon", OleVariant(int32_t(std::trunc(usedInHorizon * coPercent))));
    Put(points, "AllocateCO", OleVariant(int32_t(std::trunc(used * coPercent))));
    Put(points, "AltResource", OleVariant(steps.FieldByName(QStringLiteral("alternativeResource"))->AsBoolean()));
    Put(points, "AltSite", OleVariant(steps.FieldByName(QStringLiteral("alternativeSite"))->AsBoolean()));
    Put(points, "SpecializedOperation",
        OleVariant(operation > 0 && NoCommitTransaction->IsA(kSpecializedOperationClass, operation)));
    points.Post();
    AddOnce(copy.Operations, operation,
            TextOf(steps, "SOStepP.[BOBOMStep].[BOOperationStep].operationP.description"));
    AddOnce(copy.Items, item, itemCode);
  }
}

void TOVResourcesUtilisationConsumingSODataModule::FillCalendarMemory(TOVSOStepCopy& copy) {
  TOVTable& periods = *CalendarTable;
  periods.Open();
  TFillScope scope(*CalendarMemoryDataset);
  TDataSet& calendar = *CalendarMemoryDataset;
  const int rows = periods.RecordCount();
  int done = 0;
  for (periods.First(); !periods.Eof(); periods.Next(), ++done) {
    calendar.Append();
    Put(calendar, "ResourceUniqueCode",
        OleVariant(TextOf(periods, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.uniqueCode")));
    Put(calendar, "ResourceUnitID", OleVariant(IntegerOf(periods, "PAEResourceUnitP")));
    Put(calendar, "Start", OleVariant::FromDate(periods.FieldByName(QStringLiteral("startDate"))->AsDateTime()));
    Put(calendar, "End", OleVariant::FromDate(periods.FieldByName(QStringLiteral("endDate"))->AsDateTime()));
    calendar.Post();
    if (copy.Progress) copy.Progress(Percent(done + 1, rows, 0.25, 50), Message(SLoadingCalendar));
  }
}

void TOVResourcesUtilisationConsumingSODataModule::FillLinksMemory(TOVSOStepCopy& copy) {
  TOVTable& links = *SOStepLinkTable;
  links.Open();
  TFillScope scope(*LinksMemoryDataset);
  TDataSet& memory = *LinksMemoryDataset;
  const int rows = links.RecordCount();
  int done = 0;
  for (links.First(); !links.Eof(); links.Next(), ++done) {
    memory.Append();
    Put(memory, "SOStepIDFrom", OleVariant(IntegerOf(links, "SOStepPredP")));
    Put(memory, "SOStepIDTo", OleVariant(IntegerOf(links, "SOStepSuccP")));
    memory.Post();
    if (copy.Progress) copy.Progress(Percent(done + 1, rows, 0.25, 75), Message(SLoadingLinks));
  }
}
