/*
 * Copies one computed resource plan from server tables into four in-memory datasets and derives
 * load splits and display texts from the copy. The registration block makes the transactions,
 * services, tables and datasets; Construct then gives them fields and handlers. CopySOStepResult
 * clears the old copy, finds the result in the master table and runs the series, points, calendar
 * and links fills in turn, each reading a detail table that follows that master. The first two
 * fills also collect lists in the caller's copy object, the second its lateness range, and all
 * four report progress on one scale from 0 to 100.
 */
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
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace resource_plan_dm {

using PlanDM = TOVResourcesUtilisationConsumingSODataModule;

// Message ids, turned into text by Message() when a label or a progress line is needed.
constexpr int32_t SPlanDataLoadResource = 13952, SLoadingCalendar = 13975, SLoadingLinks = 13976;
constexpr int32_t SCapacity = 13942, SMaterial = 13943, SPlanDataNone = 13949, SBoth = 13950;
// Class numbers as the server data carries them: this one is handed to IsA to test an operation,
// the two below are compared with constraintP.cls.
constexpr int32_t kSpecializedOperationClass = 79;
constexpr int32_t kMaterialConstraintClass = 43, kCapacityConstraintClass = 116;

// Drives two switches: PlanDataRAMType picks the stored column type and PlanDataMakeField the
// field class. A new kind needs a case in both, because PlanDataMakeField uses the field pointer
// straight after its switch and it is still null for a kind without a case.
enum TPlanDataKind {
  kPlanDataInteger,
  kPlanDataString,
  kPlanDataFloat,
  kPlanDataDuration,
  kPlanDataDate,
  kPlanDataBoolean
};
// Selects the OnGetText handler that Construct attaches; tPlanNone leaves the field with its own
// text.
enum TPlanDataText { tPlanNone, tPlanDuration, tPlanLateness, tPlanConstraint };

// One column of the points dataset. The registration block turns the stored entries into
// RPPointsRAMTable columns and Construct makes a field from every entry, so a new entry reaches
// both places. Its value still has to be supplied: in FillPointsMemory for a stored column, in
// RPPointsMemoryDatasetCalcFields for a calculated one.
struct TPlanDataPointField {
  const char* name;
  TPlanDataKind kind;
  const char* label;  // empty: the field name
  TPlanDataText text = tPlanNone;
  // True keeps the column out of the RAM table; its value is worked out for each record from the
  // stored columns.
  bool calculated = false;
};

// clang-format off
const TPlanDataPointField PlanDataPointFields[] = {
    {"ResourceSID", kPlanDataInteger, ""},
    {"ResourceUnitID", kPlanDataInteger, ""},
    {"ResourceUnitNumber", kPlanDataInteger, ""},
    {"ResourceID", kPlanDataInteger, ""},
    {"ResourceCode", kPlanDataString, "Resource"},
    {"SiteCode", kPlanDataString, "Site"},
    {"WarehouseItemID", kPlanDataInteger, ""},
    {"WarehouseItemCode", kPlanDataString, "Item"},
    {"SOID", kPlanDataInteger, ""},
    {"SOCode", kPlanDataString, "SO"},
    {"SOStepsID", kPlanDataInteger, "SO Step"},
    {"SOStepCode", kPlanDataString, "SO Step"},
    {"OperationID", kPlanDataInteger, ""},
    {"OperationDescription", kPlanDataString, "Operation Description"},
    {"quantity", kPlanDataFloat, "Quantity"},
    {"CapacityUsed", kPlanDataDuration, "Capacity Used", tPlanDuration},
    {"CapacityUsedInHorizon", kPlanDataDuration, "Capacity Used In Horizon"},
    {"Production", kPlanDataDuration, "", tPlanDuration},
    {"ProductionInHorizon", kPlanDataDuration, "Production In Horizon"},
    {"lateness", kPlanDataInteger, "Lateness", tPlanLateness},
    {"Status", kPlanDataInteger, ""},
    {"constraint", kPlanDataInteger, "Constraint", tPlanConstraint},
    {"AllocateCO", kPlanDataDuration, "Allocate CO", tPlanDuration},
    {"AllocateCOInHorizon", kPlanDataDuration, "Allocate CO In Horizon"},
    {"SpecializedOperation", kPlanDataBoolean, "Specialized Operation"},
    {"AltResource", kPlanDataBoolean, "Alt. Resource"},
    {"AltSite", kPlanDataBoolean, "Alt. Site"},
    {"StartDate", kPlanDataDate, "Start Date"},
    {"EndDate", kPlanDataDate, "End Date"},
    {"TotalDuration", kPlanDataDuration, "Duration", tPlanDuration},
    {"QuantityToSupply", kPlanDataFloat, ""},
    {"setup", kPlanDataFloat, "Setup", tPlanDuration, true},
    {"SetupInHorizon", kPlanDataFloat, "Setup In Horizon", tPlanNone, true},
    {"EarlyInHorizon", kPlanDataFloat, "Early In Horizon", tPlanNone, true},
    {"OnTimeInHorizon", kPlanDataFloat, "On Time In Horizon", tPlanNone, true},
    {"LateInHorizon", kPlanDataFloat, "Late In Horizon", tPlanNone, true},
    {"AllocateOthersInHorizon", kPlanDataFloat, "Allocate Others In Horizon", tPlanNone, true},
    {"PlannedInHorizon", kPlanDataFloat, "Planned In Horizon", tPlanNone, true},
    {"FirmPlannedInHorizon", kPlanDataFloat, "Firm Planned In Horizon", tPlanNone, true},
    {"ReleasedInHorizon", kPlanDataFloat, "Released In Horizon", tPlanNone, true},
    {"ConfirmedInHorizon", kPlanDataFloat, "Confirmed In Horizon", tPlanNone, true},
    {"ConstraintNoneInHorizon", kPlanDataFloat, "Constraint None In Horizon", tPlanNone, true},
    {"ConstraintCapacityInHorizon", kPlanDataFloat, "Constraint Capacity In Horizon", tPlanNone, true},
    {"ConstraintMaterialInHorizon", kPlanDataFloat, "Constraint Material In Horizon", tPlanNone, true},
    {"ConstraintBothInHorizon", kPlanDataFloat, "Constraint Both In Horizon", tPlanNone, true},
};
// clang-format on

TOVRAMFieldType PlanDataRAMType(TPlanDataKind kind) {
  switch (kind) {
    case kPlanDataInteger:
      return ovrftInteger;
    case kPlanDataString:
      return ovrftString;
    case kPlanDataFloat:
      return ovrftFloat;
    case kPlanDataDuration:
      return ovrftDuration;
    case kPlanDataDate:
      return ovrftDateTime;
    case kPlanDataBoolean:
      return ovrftBoolean;
  }
  // Reached only by a value outside the enumeration, as each of the six kinds returns from the
  // switch.
  return ovrftInteger;
}

struct TPlanDataRAMField {
  const char* name;
  TPlanDataKind kind;
};

// Adds one field definition per entry, in the order given. String columns get 128 bytes, the same
// figure PlanDataMakeField sets as the size of a string field, so the two have to change together.
TOVRAMTable* PlanDataRAMTable(PlanDM& module, const char* name, const std::vector<TPlanDataRAMField>& fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TPlanDataRAMField& field : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(PlanDataRAMType(field.kind));
    if (field.kind == kPlanDataString) def->SetByteSize(128);
  }
  return table;
}

TOVMemoryDataset* MemoryDataset(PlanDM& module, const char* name, TOVRAMTable* table) {
  auto* dataset = MakeComponent<TOVMemoryDataset>(module, QString::fromLatin1(name));
  dataset->SetRAMTable(table);
  return dataset;
}

// Makes one field and attaches it to dataSet. The component is named after the dataset and the
// field together, because names such as ResourceUniqueCode and ResourceUnitID occur in more than
// one dataset of the module and would clash if used alone.
TField* PlanDataMakeField(PlanDM& module, TDataSet& dataSet, const char* name, TPlanDataKind kind, bool calculated) {
  const QString component = dataSet.Name() + QString::fromLatin1(name);
  TField* field = nullptr;
  switch (kind) {
    // Durations are kept as whole seconds, so they share the integer field class although their
    // RAM column has a type of its own.
    case kPlanDataInteger:
    case kPlanDataDuration:
      field = MakeComponent<TIntegerField>(module, component);
      break;
    case kPlanDataString:
      field = MakeComponent<TStringField>(module, component);
      field->SetSize(128);
      break;
    case kPlanDataFloat:
      field = MakeComponent<TFloatField>(module, component);
      break;
    case kPlanDataDate:
      field = MakeComponent<TDateTimeField>(module, component);
      break;
    case kPlanDataBoolean:
      field = MakeComponent<TBooleanField>(module, component);
      break;
  }
  field->SetFieldName(QString::fromLatin1(name));
  field->SetFieldKind(calculated ? fkCalculated : fkData);
  field->SetDataSet(&dataSet);
  return field;
}

// Makes a server table without opening it; its columns follow later, in Construct. An empty index
// leaves the index name unset, and a cache of 0 leaves the record cache size untouched.
TOVTable* PlanDataTable(PlanDM& module, const char* name, const char* className, const char* index,
                        TOVTransaction* transaction, bool readOnly = true, int32_t cache = 0) {
  auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  if (*index) table->SetIndexName(QString::fromLatin1(index));
  table->SetReadOnly(readOnly);
  if (cache > 0) table->SetRecordCacheSize(cache);
  table->SetTransaction_(transaction);
  return table;
}

using data_module_parts::Service;
using data_module_parts::Source;

// Builds the module's components, and the order counts. Transactions come first because the
// services and tables take them as arguments; a master table comes before the data source on it,
// and that source before the detail tables that use it. Likewise each RAM table is made before its
// memory dataset.
const TFormResourceRegistration moduleResource(PlanDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<PlanDM&>(instance);
  m.NoCommitTransaction = data_module_parts::NeverCommitting(m, "NoCommitTransaction");
  m.CommitTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("CommitTransaction"));
  m.CommitTransaction->SetRestartOnErrors(false);
  // Lookups run in a read-only transaction of their own that cannot commit, apart from the plan
  // tables, which read through NoCommitTransaction.
  m.DataLookupTransaction = MakeComponent<TOVTransaction>(m, QStringLiteral("DataLookupTransaction"));
  m.DataLookupTransaction->SetReadOnly(true);
  m.DataLookupTransaction->SetCanCommit(false);
  m.DataLookupTransaction->SetRestartOnErrors(false);

  // The metrics service shares its transaction with the plan tables below. The services after it,
  // which change orders, steps and resources, go through CommitTransaction instead.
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
  m.RscUtilSOStepsTable = PlanDataTable(m, "RscUtilSOStepsTable", "BOPAERscUtilSOSteps", "primaryPV", plan);
  m.RscUtilSOStepsDataSource = Source(m, "RscUtilSOStepsDataSource", m.RscUtilSOStepsTable);
  m.RscUnitTable = PlanDataTable(m, "RscUnitTable", "BOPAEResourceUnit", "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV",
                                 plan, true, 250);
  m.RscUtilSOStepDataTable =
      PlanDataTable(m, "RscUtilSOStepDataTable", "BOPAERscUtilSOStepData",
                    "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAERscUtilSOStepDataPV", plan, true, 250);
  m.CalendarTable = PlanDataTable(m, "CalendarTable", "BOPAECalendar",
                                  "PAEPerRscUtilSOStepsPV.PAEResourceUnitPV.PAECalendarPV", plan, true, 250);
  m.SOStepLinkTable = PlanDataTable(m, "SOStepLinkTable", "BOPAESOStepLink", "PAESOStepLinkPV", plan, true, 250);
  // The four details follow the current record of RscUtilSOStepsTable. This is why a single
  // FindRecordID on the master in CopySOStepResult is enough to select the units, steps, calendar
  // periods and links of one result.
  for (TOVTable* detail : {m.RscUnitTable, m.RscUtilSOStepDataTable, m.CalendarTable, m.SOStepLinkTable})
    detail->SetMasterSource(m.RscUtilSOStepsDataSource);

  // The lookup tables come in master and detail pairs: MOTable, OperationStepTable, OperationTable
  // and WarehouseItemTable each drive the table made right after them. A detail shows rows for the
  // record its master stands on, so the master has to be positioned before the detail is read.
  TOVTransaction* lookup = m.DataLookupTransaction;
  m.MOTable = PlanDataTable(m, "MOTable", "BOManufacturingOrder", "", lookup);
  m.MOStepsTable = PlanDataTable(m, "MOStepsTable", "BOOperationStep", "SOStepPV", lookup);
  m.MOStepsTable->SetMasterSource(Source(m, "MODataSource", m.MOTable));
  m.OperationStepTable = PlanDataTable(m, "OperationStepTable", "BOOperationStep", "", lookup);
  m.StepConstraintTable =
      PlanDataTable(m, "StepConstraintTable", "BOPlanningConstraint", "planningConstraintPV", lookup, true, 100);
  m.StepConstraintTable->SetMasterSource(Source(m, "OperationStepDataSource", m.OperationStepTable));
  m.OperationTable = PlanDataTable(m, "OperationTable", "BOOperation", "", lookup);
  m.PotentialRSCTable =
      PlanDataTable(m, "PotentialRSCTable", "BOPotentialResource", "potentialResourcePV", lookup, true, 100);
  m.PotentialRSCTable->SetMasterSource(Source(m, "OperationDataSource", m.OperationTable));
  m.WarehouseItemTable = PlanDataTable(m, "WarehouseItemTable", "BOWarehouseItem", "", lookup, false);
  m.DistributionProcessTable = PlanDataTable(m, "DistributionProcessTable", "BODistributionProcess",
                                             "validSourcingProcessPV", lookup, true, 100);
  m.DistributionProcessTable->SetMasterSource(Source(m, "WarehouseItemDataSource", m.WarehouseItemTable));
  m.SiteGroupTable = PlanDataTable(m, "SiteGroupTable", "BOSiteGroup", "", plan, false);
  m.SiteTable = PlanDataTable(m, "SiteTable", "BOSite", "", plan, false);
  m.ResourceGroupTable = PlanDataTable(m, "ResourceGroupTable", "BOResourceGroup", "", plan, false);
  m.ProductionResourceTable = PlanDataTable(m, "ProductionResourceTable", "BOProductionResource", "", plan, false);

  m.RPSeriesRAMTable = PlanDataRAMTable(m, "RPSeriesRAMTable",
                                        {{"ResourceSID", kPlanDataInteger},
                                         {"ResourceUnitID", kPlanDataInteger},
                                         {"ResourceUniqueCode", kPlanDataString}});
  std::vector<TPlanDataRAMField> points;
  for (const TPlanDataPointField& field : PlanDataPointFields)
    if (!field.calculated) points.push_back({field.name, field.kind});
  m.RPPointsRAMTable = PlanDataRAMTable(m, "RPPointsRAMTable", points);
  m.CalendarRAMTable = PlanDataRAMTable(m, "CalendarRAMTable",
                                        {{"ResourceUniqueCode", kPlanDataString},
                                         {"ResourceUnitID", kPlanDataInteger},
                                         {"Start", kPlanDataDate},
                                         {"End", kPlanDataDate}});
  m.LinksRAMTable =
      PlanDataRAMTable(m, "LinksRAMTable", {{"SOStepIDFrom", kPlanDataInteger}, {"SOStepIDTo", kPlanDataInteger}});
  // Each dataset is a view of one RAM table. The fills write through the dataset, while ClearAll
  // empties the table underneath and then refreshes the dataset.
  m.RPSeriesMemoryDataset = MemoryDataset(m, "RPSeriesMemoryDataset", m.RPSeriesRAMTable);
  m.RPPointsMemoryDataset = MemoryDataset(m, "RPPointsMemoryDataset", m.RPPointsRAMTable);
  m.CalendarMemoryDataset = MemoryDataset(m, "CalendarMemoryDataset", m.CalendarRAMTable);
  m.LinksMemoryDataset = MemoryDataset(m, "LinksMemoryDataset", m.LinksRAMTable);
});

// A null becomes COVAPIInvalidRecordID, the same marker that CopySOStepResult and the order filter
// test for, so a missing reference can be told from a real id. The fills read plain numbers
// through this function too, and a null number then carries that marker.
int32_t PlanDataIntegerOf(TDataSet& table, const char* name) {
  TField* field = table.FieldByName(QString::fromLatin1(name));
  return field->IsNull() ? COVAPIInvalidRecordID : field->AsInteger();
}
double PlanDataFloatOf(TDataSet& table, const char* name) {
  return table.FieldByName(QString::fromLatin1(name))->AsFloat();
}
QString PlanDataTextOf(TDataSet& table, const char* name) {
  return table.FieldByName(QString::fromLatin1(name))->AsString();
}
// The row has to be in insert or edit state, so the fills make these calls between Append and
// Post.
void PlanDataPut(TDataSet& row, const char* name, const OleVariant& value) {
  row.FieldByName(QString::fromLatin1(name))->SetValue(value);
}

// Compares ids alone: the first text met for an id stays, and a later, different text for it is
// ignored. The list keeps the order in which ids were first met.
void AddOnce(TOVViewInfoList& list, int32_t id, const QString& text) {
  if (std::none_of(list.begin(), list.end(), [id](const TOVViewInfo& info) { return info.ID == id; }))
    list.push_back({id, text});
}

// Whole seconds of a span of days, rounded against the dates' own rounding.
qint64 Seconds(double days) { return std::llround(days * 86400); }

// Maps the rows done onto one stretch of the progress scale: base is where the stretch starts,
// share its width as a fraction of 100. With 10 of 20 rows, share 0.25 and base 50, half of 25 is
// 12.5, cut to 12, which gives 62. No rows gives base and avoids a division by zero. The four
// fills cover 0 to 10, 10 to 50, 50 to 75 and 75 to 100, so changing one share means moving the
// bases after it.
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
  // Undoes the constructor's steps in reverse order. As a destructor it also runs when a fill is
  // left by an exception, so the dataset does not stay inside an update with its controls
  // disabled.
  ~TFillScope() {
    m_dataset.EndUpdate();
    m_dataset.EnableControls();
  }
  TOVMemoryDataset& m_dataset;
};

}  // namespace resource_plan_dm

// Gives an empty string when the language service cannot be had, so callers show a blank text and
// need no check of their own.
QString TOVResourcesUtilisationConsumingSODataModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

using namespace resource_plan_dm;

// Adds the fields to the datasets and tables, then the labels and handlers. Everything below the
// base call dereferences components made in the registration block, so that block must have run by
// then.
void TOVResourcesUtilisationConsumingSODataModule::Construct() {
  TOVDataModule::Construct();
  // The kind follows from the name: ResourceUniqueCode ends in Code and becomes text, the other
  // two become integers. Names and kinds have to agree with the columns of RPSeriesRAMTable.
  for (const char* name : {"ResourceSID", "ResourceUnitID", "ResourceUniqueCode"})
    PlanDataMakeField(*this, *RPSeriesMemoryDataset, name,
                      QByteArray(name).endsWith("Code") ? kPlanDataString : kPlanDataInteger, false);
  for (const TPlanDataPointField& spec : PlanDataPointFields) {
    TField* field = PlanDataMakeField(*this, *RPPointsMemoryDataset, spec.name, spec.kind, spec.calculated);
    if (*spec.label) field->SetDisplayLabel(QString::fromLatin1(spec.label));
    // The field holds an integer, which would be right-aligned by default, but its handler shows
    // words.
    if (QByteArray(spec.name) == "constraint") field->SetAlignment(taLeftJustify);
    if (QByteArray(spec.name).startsWith("Alt")) field->SetReadOnly(true);
    switch (spec.text) {
      case tPlanNone:
        break;
      case tPlanDuration:
        // A null shows as blank, not as a zero duration. The handler captures the module and reads
        // DurationPrecision only when a text is asked for, so a changed precision takes effect at
        // the next redraw without new fields. The lateness handler below works the same way.
        field->OnGetText = [this](TField* f, QString& t, bool) { t = f->IsNull() ? QString() : DurationText(f->AsFloat()); };
        break;
      case tPlanLateness:
        field->OnGetText = [this](TField* f, QString& t, bool) { t = f->IsNull() ? QString() : LatenessText(f->AsFloat()); };
        break;
      case tPlanConstraint:
        field->OnGetText = [this](TField* f, QString& t, bool) {
          // A null counts as 0 and shows blank, as does a code outside 1 to 4; the range test also
          // keeps the index within ids. Code 3, for example, gives the SBoth text. The order of
          // ids has to match byConstraint in RPPointsMemoryDatasetCalcFields, or the text and the
          // split columns would disagree.
          const int32_t code = f->IsNull() ? 0 : f->AsInteger();
          const int32_t ids[] = {0, SMaterial, SCapacity, SBoth, SPlanDataNone};
          t = code >= 1 && code <= 4 ? Message(ids[code]) : QString();
        };
        break;
    }
  }
  RPPointsMemoryDataset->OnCalcFields = [this](TDataSet* d) { RPPointsMemoryDatasetCalcFields(d); };
  // ResourceUniqueCode becomes text and ResourceUnitID an integer; whatever else is listed falls
  // through to a date, which fits Start and End.
  for (const char* name : {"ResourceUniqueCode", "ResourceUnitID", "Start", "End"})
    PlanDataMakeField(*this, *CalendarMemoryDataset, name,
                      QByteArray(name).endsWith("Code")      ? kPlanDataString
                      : QByteArray(name) == "ResourceUnitID" ? kPlanDataInteger
                                                             : kPlanDataDate,
                      false);
  for (const char* name : {"SOStepIDFrom", "SOStepIDTo"})
    PlanDataMakeField(*this, *LinksMemoryDataset, name, kPlanDataInteger, false);

  // The columns each server table is opened with. A dotted path follows references from the row to
  // another object, as SOStepP.plannedSupplyOrderP.code goes from a step through its order to the
  // order's code. The fills and the calculated fields ask for columns by exactly these strings, so
  // a path newly read there has to be added here as well.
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
  // The fields exist only once the loop above has run, so labels are set after it.
  StepConstraintTable->FieldByName(QStringLiteral("requestedDate"))->SetDisplayLabel(QStringLiteral("Required Date"));
  StepConstraintTable->FieldByName(QStringLiteral("constraintP"))->SetDisplayLabel(QStringLiteral("ID"));
  PotentialRSCTable->FieldByName(QStringLiteral("resourceP.code"))->SetDisplayLabel(QStringLiteral("Resource"));
  // The three fields made from here on have no server column; StepConstraintTableCalcFields fills
  // them for each record. The two numbers are in seconds and LatenessText turns them into days for
  // display.
  PlanDataMakeField(*this, *StepConstraintTable, "ConstraintType", kPlanDataString, true);
  for (const char* name : {"lateness", "MinimumLateness"}) {
    TField* field = PlanDataMakeField(*this, *StepConstraintTable, name, kPlanDataInteger, true);
    field->OnGetText = [this](TField* f, QString& t, bool) { t = f->IsNull() ? QString() : LatenessText(f->AsFloat()); };
  }
  StepConstraintTable->OnCalcFields = [this](TDataSet* d) { StepConstraintTableCalcFields(d); };
}

// ---- derived fields and texts

void TOVResourcesUtilisationConsumingSODataModule::RPPointsMemoryDatasetCalcFields(TDataSet* dataSet) {
  // Splits the point's CapacityUsedInHorizon three times over: by lateness, by order status and by
  // constraint type. In each split the matching column takes the whole amount and the others get
  // 0, so adding up one column over many points gives the load of that category. Setup and the
  // share of other orders are found by subtraction, so each pair adds up to the total it was taken
  // from.
  auto value = [dataSet](const char* name) { return PlanDataFloatOf(*dataSet, name); };
  auto set = [dataSet](const char* name, double v) { dataSet->FieldByName(QString::fromLatin1(name))->SetAsFloat(v); };
  const double used = value("CapacityUsedInHorizon");
  set("setup", value("CapacityUsed") - value("Production"));
  set("SetupInHorizon", used - value("ProductionInHorizon"));
  // Lateness is stored in seconds and OnTimeTolerance is compared in days. With a tolerance of 1
  // and 3600 seconds used, a lateness of 86400 is 1 day and still on time, because both bounds are
  // included; 172800 is 2 days, so LateInHorizon gets 3600 and the other two get 0. A negative
  // lateness beyond the tolerance counts as early.
  const double days = value("lateness") / 86400;
  const double tolerance = OnTimeTolerance;
  set("EarlyInHorizon", days < -tolerance ? used : 0);
  set("LateInHorizon", days > tolerance ? used : 0);
  set("OnTimeInHorizon", days >= -tolerance && days <= tolerance ? used : 0);
  const int32_t status = dataSet->FieldByName(QStringLiteral("Status"))->AsInteger();
  const char* byStatus[] = {"PlannedInHorizon", "FirmPlannedInHorizon", "ConfirmedInHorizon", "ReleasedInHorizon"};
  // Status codes start at 1, hence the s - 1. A status outside 1 to 4 matches nothing and leaves
  // all four columns at 0, so such a point is missing from this split but still counts in the
  // others.
  for (int32_t s = 1; s <= 4; ++s) set(byStatus[s - 1], status == s ? used : 0);
  set("AllocateOthersInHorizon", used - value("AllocateCOInHorizon"));
  const int32_t constraint = dataSet->FieldByName(QStringLiteral("constraint"))->AsInteger();
  const char* byConstraint[] = {"ConstraintMaterialInHorizon", "ConstraintCapacityInHorizon", "ConstraintBothInHorizon",
                                "ConstraintNoneInHorizon"};
  // Same scheme for the constraint codes: code 2 puts the whole amount into
  // ConstraintCapacityInHorizon and 0 into the other three.
  for (int32_t c = 1; c <= 4; ++c) set(byConstraint[c - 1], constraint == c ? used : 0);
}

// Works out the three calculated columns of a constraint row: the type's text and two time spans,
// both counted from the required date. A class other than material or capacity leaves the type
// empty.
void TOVResourcesUtilisationConsumingSODataModule::StepConstraintTableCalcFields(TDataSet* dataSet) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const int32_t cls = PlanDataIntegerOf(*dataSet, "constraintP.cls");
  QString type;
  if (cls == kMaterialConstraintClass) type = Message(SMaterial);
  if (cls == kCapacityConstraintClass) type = Message(SCapacity);
  dataSet->FieldByName(QStringLiteral("ConstraintType"))->SetAsString(type);
  TField* required = dataSet->FieldByName(QStringLiteral("requestedDate"));
  // Writes the seconds between the required date and the date column named by later into target.
  // Without the language service, or with either date null, the target is cleared instead of set
  // to 0, so the display handlers show a blank and not a lateness of zero.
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

// Takes seconds, as the stored durations do, and formats them with the hour as unit at the
// module's current precision.
QString TOVResourcesUtilisationConsumingSODataModule::DurationText(double seconds) const {
  return DurationToStr(seconds, DurationPrecision, ovduHour);
}

// Also takes seconds, but formats with the day as unit, so lateness and durations read differently
// though they are stored alike.
QString TOVResourcesUtilisationConsumingSODataModule::LatenessText(double seconds) const {
  return DurationToStr(seconds, DurationPrecision, ovduDay);
}

// ---- the plan

void TOVResourcesUtilisationConsumingSODataModule::CloseResultTables() {
  // Closes the master and the step table of the plan together with the operation step and its
  // constraints. The memory datasets are not touched, so a plan already copied stays readable;
  // CopySOStepResult opens the tables it needs again by itself.
  for (TOVTable* table : {RscUtilSOStepsTable, RscUtilSOStepDataTable, OperationStepTable, StepConstraintTable})
    table->Close();
}

void TOVResourcesUtilisationConsumingSODataModule::ClearAll() {
  // The RAM tables are emptied first, so that the refresh or the opening below finds no rows.
  // Afterwards all four datasets are open and empty, whether or not they were open before.
  for (TOVRAMTable* table : {RPSeriesRAMTable, RPPointsRAMTable, CalendarRAMTable, LinksRAMTable}) table->ClearTable();
  for (TOVMemoryDataset* dataset : {RPSeriesMemoryDataset, RPPointsMemoryDataset, CalendarMemoryDataset, LinksMemoryDataset})
    if (dataset->Active())
      dataset->Refresh();
    else
      dataset->Open();
}

// Replaces the previous copy with the plan of resultID. Lists, lateness range and datasets are
// reset before any check, so a false return leaves an empty copy and not the rows of an earlier
// result. The reset is also needed by FillSeriesMemory, which numbers a resource only when
// copy.Resources does not hold it yet.
bool TOVResourcesUtilisationConsumingSODataModule::CopySOStepResult(int32_t resultID, TOVSOStepCopy& copy) {
  copy.Resources.clear();
  copy.Operations.clear();
  copy.Items.clear();
  // Both stay 0 when no step passes the filters in FillPointsMemory.
  copy.MinLateness = copy.MaxLateness = 0;
  ClearAll();
  if (resultID == COVAPIInvalidRecordID) return false;
  RscUtilSOStepsTable->Open();
  // Finding the record also moves the master table to it, and the detail tables read by the fills
  // depend on that position. The fills must therefore not run before this line or after the master
  // has moved on.
  if (!RscUtilSOStepsTable->FindRecordID(resultID)) return false;
  FillSeriesMemory(copy);
  FillPointsMemory(copy);
  FillCalendarMemory(copy);
  FillLinksMemory(copy);
  return true;
}

// Writes one series row per resource unit and numbers the resources from 1 in the order they
// appear. Units of one resource share its number: units of A, A and B get ResourceSID 1, 1 and 2.
// A repeated resource takes the current number, so this relies on the units of a resource arriving
// next to each other.
void TOVResourcesUtilisationConsumingSODataModule::FillSeriesMemory(TOVSOStepCopy& copy) {
  TOVTable& units = *RscUnitTable;
  units.Open();
  TFillScope scope(*RPSeriesMemoryDataset);
  TDataSet& series = *RPSeriesMemoryDataset;
  const int rows = units.RecordCount();
  int done = 0, sequence = 0;
  for (units.First(); !units.Eof(); units.Next(), ++done) {
    const int32_t resource = PlanDataIntegerOf(units, "PAEPerRscUtilSOStepsP.resourceP");
    const QString code = PlanDataTextOf(units, "PAEPerRscUtilSOStepsP.resourceP.uniqueCode");
    // Also limits progress reports to the first unit of each resource. Progress is optional and is
    // tested before every call.
    if (std::none_of(copy.Resources.begin(), copy.Resources.end(),
                     [resource](const TOVViewInfo& info) { return info.ID == resource; })) {
      copy.Resources.push_back({resource, code});
      ++sequence;
      if (copy.Progress) copy.Progress(Percent(done, rows, 0.1, 0), Format(Message(SPlanDataLoadResource), {code}));
    }
    series.Append();
    PlanDataPut(series, "ResourceSID", OleVariant(sequence));
    PlanDataPut(series, "ResourceUnitID", OleVariant(PlanDataIntegerOf(units, "id")));
    PlanDataPut(series, "ResourceUniqueCode", OleVariant(code));
    series.Post();
  }
}

// Copies the steps that touch the horizon and pass the order filter, one point per step, and
// gathers the operations, items and lateness range of just those steps. Resources are not gathered
// here; FillSeriesMemory has listed them from the units.
void TOVResourcesUtilisationConsumingSODataModule::FillPointsMemory(TOVSOStepCopy& copy) {
  TOVTable& steps = *RscUtilSOStepDataTable;
  steps.Open();
  TFillScope scope(*RPPointsMemoryDataset);
  TDataSet& points = *RPPointsMemoryDataset;
  const int rows = steps.RecordCount();
  int done = 0, sequence = 0;
  int32_t previousResource = COVAPIInvalidRecordID;
  QString progressText;
  // Tells the first copied step from later ones. Without it the starting 0 would count as a value:
  // steps late by 7200 and 3600 seconds have to give 3600 to 7200, not 0 to 7200.
  bool latenessSet = false;
  for (steps.First(); !steps.Eof(); steps.Next(), ++done) {
    const int32_t resource = PlanDataIntegerOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP");
    // Numbers each change of resource between neighbouring rows, before any row is skipped, so a
    // resource whose steps all lie outside the horizon still uses up a number. The test for the
    // first row is needed because a null resource equals the initial previousResource and would
    // otherwise keep number 0 and an empty progress text.
    if (done == 0 || resource != previousResource) {
      ++sequence;
      progressText = Format(Message(SPlanDataLoadResource),
                            {PlanDataTextOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.uniqueCode")});
    }
    previousResource = resource;
    // Reported for skipped rows too, so progress keeps moving through a long run of steps outside
    // the horizon. The text is formatted only when the resource changes.
    if (copy.Progress) copy.Progress(Percent(done, rows, 0.4, 10), progressText);

    const double coPercent = PlanDataFloatOf(steps, "SOStepP.plannedSupplyOrderP.coPercent");
    const int32_t operation = PlanDataIntegerOf(steps, "SOStepP.[BOBOMStep].[BOOperationStep].operationP");
    const int32_t order = PlanDataIntegerOf(steps, "SOStepP.plannedSupplyOrderP");
    const TDateTime start = steps.FieldByName(QStringLiteral("startDate"))->AsDateTime();
    const TDateTime end = steps.FieldByName(QStringLiteral("endDate"))->AsDateTime();
    // The clipped dates serve the overlap test alone; the point keeps the step's full start and
    // end.
    const TDateTime clippedStart = std::max<double>(start, copy.HorizonStart);
    const TDateTime clippedEnd = std::min<double>(end, copy.HorizonEnd);
    // With the graph visible the order filter is ignored and the steps of all orders are copied.
    // With it hidden only the filtered order's steps pass, or all of them when no order is set.
    const bool shown = copy.GraphVisible || copy.FilteredSupplyOrder == COVAPIInvalidRecordID ||
                       order == copy.FilteredSupplyOrder;
    // At least one whole second of the step has to reach past each end of the horizon. A step that
    // ends exactly at HorizonStart gives 0 seconds in the second test and is skipped, and so is
    // one that starts exactly at HorizonEnd by the first. A step of no length inside the horizon
    // is kept.
    const bool overlaps = Seconds(copy.HorizonEnd - clippedStart) >= 1 && Seconds(clippedEnd - copy.HorizonStart) >= 1;
    if (!shown || !overlaps) continue;

    const int32_t lateness = PlanDataIntegerOf(steps, "lateness");
    // The range of the copied steps, from the first one on.
    copy.MinLateness = latenessSet ? std::min(copy.MinLateness, lateness) : lateness;
    copy.MaxLateness = latenessSet ? std::max(copy.MaxLateness, lateness) : lateness;
    latenessSet = true;
    points.Append();
    PlanDataPut(points, "SiteCode",
                OleVariant(PlanDataTextOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.parentSiteP.code")));
    const int32_t item = PlanDataIntegerOf(steps, "SOStepP.plannedSupplyOrderP.warehouseItemP");
    const QString itemCode = PlanDataTextOf(steps, "SOStepP.plannedSupplyOrderP.warehouseItemP.code");
    PlanDataPut(points, "WarehouseItemID", OleVariant(item));
    PlanDataPut(points, "WarehouseItemCode", OleVariant(itemCode));
    PlanDataPut(points, "OperationID", OleVariant(operation));
    PlanDataPut(points, "ResourceSID", OleVariant(sequence));
    PlanDataPut(points, "ResourceID", OleVariant(resource));
    PlanDataPut(points, "ResourceCode",
                OleVariant(PlanDataTextOf(steps, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.code")));
    PlanDataPut(points, "ResourceUnitID", OleVariant(PlanDataIntegerOf(steps, "PAEResourceUnitP")));
    PlanDataPut(points, "ResourceUnitNumber", OleVariant(PlanDataIntegerOf(steps, "PAEResourceUnitP.unitNumber")));
    PlanDataPut(points, "SOID", OleVariant(order));
    PlanDataPut(points, "SOCode", OleVariant(PlanDataTextOf(steps, "SOStepP.plannedSupplyOrderP.code")));
    PlanDataPut(points, "SOStepsID", OleVariant(PlanDataIntegerOf(steps, "SOStepP")));
    PlanDataPut(points, "SOStepCode", OleVariant(PlanDataTextOf(steps, "SOStepP.code")));
    PlanDataPut(points, "StartDate", OleVariant::FromDate(start));
    PlanDataPut(points, "EndDate", OleVariant::FromDate(end));
    PlanDataPut(points, "TotalDuration", OleVariant(PlanDataIntegerOf(steps, "totalDuration")));
    PlanDataPut(points, "quantity", OleVariant(PlanDataFloatOf(steps, "SOStepP.plannedSupplyOrderP.quantity")));
    PlanDataPut(points, "QuantityToSupply", OleVariant(PlanDataFloatOf(steps, "SOStepP.[BOBOMStep].qtyToSupply")));
    const double usedInHorizon = PlanDataFloatOf(steps, "capacityUsedInHorizon"),
                 used = PlanDataFloatOf(steps, "capacityUsed");
    // Cut to whole seconds, as the duration fields are integers.
    PlanDataPut(points, "CapacityUsedInHorizon", OleVariant(int32_t(usedInHorizon)));
    PlanDataPut(points, "CapacityUsed", OleVariant(int32_t(used)));
    PlanDataPut(points, "ProductionInHorizon", OleVariant(PlanDataIntegerOf(steps, "capacityUsedForProdInHorizon")));
    PlanDataPut(points, "Production", OleVariant(PlanDataIntegerOf(steps, "capacityUsedForProd")));
    PlanDataPut(points, "lateness", OleVariant(lateness));
    PlanDataPut(points, "Status", OleVariant(PlanDataIntegerOf(steps, "SOStepP.plannedSupplyOrderP.status")));
    PlanDataPut(points, "constraint", OleVariant(PlanDataIntegerOf(steps, "constraintType")));
    // Here coPercent is multiplied in directly, so it acts as a fraction and not as a number out
    // of 100. With 3601 seconds used and 0.25 the product 900.25 is cut to 900, and
    // AllocateOthersInHorizon later comes out as 2701, so the two parts still add up.
    PlanDataPut(points, "AllocateCOInHorizon", OleVariant(int32_t(std::trunc(usedInHorizon * coPercent))));
    PlanDataPut(points, "AllocateCO", OleVariant(int32_t(std::trunc(used * coPercent))));
    PlanDataPut(points, "AltResource",
                OleVariant(steps.FieldByName(QStringLiteral("alternativeResource"))->AsBoolean()));
    PlanDataPut(points, "AltSite", OleVariant(steps.FieldByName(QStringLiteral("alternativeSite"))->AsBoolean()));
    // The id is tested first, so IsA is asked only about a positive id; a step without an
    // operation gives false when the marker for a missing id is not positive.
    PlanDataPut(points, "SpecializedOperation",
                OleVariant(operation > 0 && NoCommitTransaction->IsA(kSpecializedOperationClass, operation)));
    points.Post();
    // Done after the filters, so the two lists offer only operations and items that occur among
    // the copied points.
    AddOnce(copy.Operations, operation,
            PlanDataTextOf(steps, "SOStepP.[BOBOMStep].[BOOperationStep].operationP.description"));
    AddOnce(copy.Items, item, itemCode);
  }
}

// Copies the calendar periods of the result's units, each with its unit's id and its resource's
// unique code. Neither the horizon nor the order filter applies here, so a period may lie wholly
// outside the horizon.
void TOVResourcesUtilisationConsumingSODataModule::FillCalendarMemory(TOVSOStepCopy& copy) {
  TOVTable& periods = *CalendarTable;
  periods.Open();
  TFillScope scope(*CalendarMemoryDataset);
  TDataSet& calendar = *CalendarMemoryDataset;
  const int rows = periods.RecordCount();
  int done = 0;
  for (periods.First(); !periods.Eof(); periods.Next(), ++done) {
    calendar.Append();
    PlanDataPut(calendar, "ResourceUniqueCode",
                OleVariant(PlanDataTextOf(periods, "PAEResourceUnitP.PAEPerRscUtilSOStepsP.resourceP.uniqueCode")));
    PlanDataPut(calendar, "ResourceUnitID", OleVariant(PlanDataIntegerOf(periods, "PAEResourceUnitP")));
    PlanDataPut(calendar, "Start",
                OleVariant::FromDate(periods.FieldByName(QStringLiteral("startDate"))->AsDateTime()));
    PlanDataPut(calendar, "End", OleVariant::FromDate(periods.FieldByName(QStringLiteral("endDate"))->AsDateTime()));
    calendar.Post();
    // Counts the row just posted, hence done + 1: the last period brings progress to exactly 75,
    // where the links begin.
    if (copy.Progress) copy.Progress(Percent(done + 1, rows, 0.25, 50), Message(SLoadingCalendar));
  }
}

// Copies each link as a pair of step ids, predecessor first. Links are not filtered, so either end
// may name a step that FillPointsMemory skipped; a reader that joins links to points by SOStepsID
// has to allow for an id without a point.
void TOVResourcesUtilisationConsumingSODataModule::FillLinksMemory(TOVSOStepCopy& copy) {
  TOVTable& links = *SOStepLinkTable;
  links.Open();
  TFillScope scope(*LinksMemoryDataset);
  TDataSet& memory = *LinksMemoryDataset;
  const int rows = links.RecordCount();
  int done = 0;
  for (links.First(); !links.Eof(); links.Next(), ++done) {
    memory.Append();
    PlanDataPut(memory, "SOStepIDFrom", OleVariant(PlanDataIntegerOf(links, "SOStepPredP")));
    PlanDataPut(memory, "SOStepIDTo", OleVariant(PlanDataIntegerOf(links, "SOStepSuccP")));
    memory.Post();
    // The last link brings progress to 100. A result without links never gets here, so the final
    // report is then the one from an earlier fill.
    if (copy.Progress) copy.Progress(Percent(done + 1, rows, 0.25, 75), Message(SLoadingLinks));
  }
}
