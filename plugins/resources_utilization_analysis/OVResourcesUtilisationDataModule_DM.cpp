/*
 * Loads resource utilization results into memory and prepares them for display. A result id leads
 * to a result record, whose master-detail tables yield the resources and days; the copy methods
 * write these as series rows and daily point rows in RAM tables. Bucketing data sets read those
 * tables and group the points by period, and calculated fields then derive percentages, overloads
 * and plotted values from the sums. Work times stay in seconds until they are plotted or shown. A
 * global load replaces everything, while a detailed load replaces the points of one resource only.
 */
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationDataModule_DM.h"

#include <cmath>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace resources_utilisation_dm {

using DM = TOVResourcesUtilisationDataModule;

constexpr int32_t SInfinite = 13924;

struct TRAMField {
  const char* name;
  TOVRAMFieldType type;
  int32_t size;
};

TOVRAMTable* RAMTable(DM& module, const char* name, std::initializer_list<TRAMField> fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TRAMField& field : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(field.type);
    // Only strings take their size from the list; for the other types the given size is not used.
    if (field.type == ovrftString) def->SetByteSize(field.size);
  }
  return table;
}

using data_module_parts::Source;
using data_module_parts::Table;

// Builds the components of each module instance. Construct relies on them as soon as its inherited
// call returns, and then adds fields and handlers. Each table is made before the source that
// points to it, and each source before its detail table.
const TFormResourceRegistration moduleResource(DM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<DM&>(instance);
  m.ServiceTransaction = data_module_parts::NeverCommitting(m, "ServiceTransaction");
  m.ResourceUtilizationService = MakeComponent<TOVDBService>(m, QStringLiteral("ResourceUtilizationService"));
  m.ResourceUtilizationService->SetServiceName(QStringLiteral("Resource Utilization Metrics"));
  m.DetailledUtilzationService = MakeComponent<TOVDBService>(m, QStringLiteral("DetailledUtilzationService"));
  m.DetailledUtilzationService->SetServiceName(QStringLiteral("Detailed Resource Utilization Metrics"));

  m.RscUtilizationTable = Table(m, "RscUtilizationTable", "BOPAERscUtilization", "primaryPV");
  m.RscUtilizationDataSource = Source(m, "RscUtilizationDataSource", m.RscUtilizationTable);
  m.PerRscUtilizationTable = Table(m, "PerRscUtilizationTable", "BOPAEPerRscUtilization", "PAEPerRscUtilizationPV");
  // The global result is three levels deep: result, resource, day. Moving PerRscUtilizationTable
  // to another resource gives RscUtilDataTable that resource's days, which CopyGlobalResult counts
  // on in its nested loop.
  m.PerRscUtilizationTable->SetMasterSource(m.RscUtilizationDataSource);
  m.PerRscUtilisationDataSource = Source(m, "PerRscUtilisationDataSource", m.PerRscUtilizationTable);
  m.RscUtilDataTable = Table(m, "RscUtilDataTable", "BOPAERscUtilData", "PAERscUtilDataPV");
  m.RscUtilDataTable->SetRecordCacheSize(100);
  m.RscUtilDataTable->SetMasterSource(m.PerRscUtilisationDataSource);
  m.DetailledRscUtilTable = Table(m, "DetailledRscUtilTable", "BOPAEDetailedRscUtil", "primaryPV");
  m.DetailledRscUtilDataSource = Source(m, "DetailledRscUtilDataSource", m.DetailledRscUtilTable);
  m.DetailledRscUtilDataTable =
      Table(m, "DetailledRscUtilDataTable", "BOPAEDetailedRscUtilData", "PAEDetailedRscUtilDataPV");
  m.DetailledRscUtilDataTable->SetRecordCacheSize(100);
  // The detailed result is one level shorter: the result record itself carries the resource, and
  // its days hang directly from it.
  m.DetailledRscUtilDataTable->SetMasterSource(m.DetailledRscUtilDataSource);
  m.ProductionResourceTable = Table(m, "ProductionResourceTable", "BOProductionResource", "");
  m.ProductionResourceTable->SetUserDefinedFields(true);
  m.SiteTable = Table(m, "SiteTable", "BOSite", "primaryPV");
  m.ResourceGroupTable = Table(m, "ResourceGroupTable", "BOResourceGroup", "primaryPV");
  m.SiteGroupTable = Table(m, "SiteGroupTable", "BOSiteGroup", "primaryPV");

  m.RUSeriesRAMTable = RAMTable(m, "RUSeriesRAMTable",
                                {{"AggregatedID", ovrftInteger, 4}, {"ResourceID", ovrftInteger, 4},
                                 {"ResourceCode", ovrftString, 128}, {"ConstraintType", ovrftInteger, 4},
                                 {"TimeFence", ovrftInteger, 4}, {"SiteID", ovrftInteger, 4},
                                 {"SiteCode", ovrftString, 128}});
  m.RUPointsRAMTable = RAMTable(
      m, "RUPointsRAMTable",
      {{"AggregatedID", ovrftInteger, 4}, {"SiteID", ovrftInteger, 4},         {"SiteCode", ovrftString, 128},
       {"ResourceID", ovrftInteger, 4},   {"ResourceCode", ovrftString, 128},  {"start", ovrftDateTime, 8},
       {"used", ovrftFloat, 8},           {"available", ovrftFloat, 8},        {"Production", ovrftFloat, 8},
       {"Early", ovrftFloat, 8},          {"Late", ovrftFloat, 8},             {"Planned", ovrftFloat, 8},
       {"Firm", ovrftFloat, 8},           {"AllocationCO", ovrftFloat, 8},     {"WorkBuffer", ovrftFloat, 8},
       {"WorkBufferCount", ovrftInteger, 4}, {"TimeBuffer", ovrftFloat, 8},    {"TimeBufferCount", ovrftInteger, 4},
       {"PlanningBuffer", ovrftFloat, 8}, {"Released", ovrftFloat, 8}});
  auto bucketer = [&m](const char* name, TOVRAMTable* table, const char* bucketed) {
    auto* dataset = MakeComponent<TOVMemoryDatasetBucketer>(m, QString::fromLatin1(name));
    dataset->SetRAMTable(table);
    dataset->SetBucketedField(QString::fromLatin1(bucketed));
    dataset->SetBasedGroupMode(ovgrOneDay);
    return dataset;
  };
  m.RUSeriesMemoryDataset = bucketer("RUSeriesMemoryDataset", m.RUSeriesRAMTable, "ResourceID");
  m.RUSeriesMemoryDataset->BucketFieldDefs()->Add(QString(), ovbtCumulate);
  // Points are grouped on start and resource together, so two resources loaded for the same day
  // keep separate rows.
  m.RUPointsMemoryDataset = bucketer("RUPointsMemoryDataset", m.RUPointsRAMTable, "start;ResourceID");
  m.RUPointsMemoryDataset->BucketFieldDefs()->Add(QStringLiteral("start"), ovbtFirstBucket);
  // Only amounts are summed. Percentages are left out because they cannot be added: 4 of 8 hours
  // and 8 of 8 hours are 50 and 100 percent, yet the two-day bucket is 12 of 16, or 75, which the
  // calculated fields get from the sums.
  for (const char* name : {"Available", "Used", "Setup", "Production", "Early", "OnTime", "Late", "Planned", "Firm",
                           "Released", "AllocationCO", "AllocationOthers", "WorkBuffer", "TimeBuffer",
                           "PlanningBuffer"})
    m.RUPointsMemoryDataset->BucketFieldDefs()->Add(QString::fromLatin1(name), ovbtCumulate);
  // The buffered orders add up with their totals, so that a bucket's average is over all its days.
  for (const char* name : {"WorkBufferCount", "TimeBufferCount"})
    m.RUPointsMemoryDataset->BucketFieldDefs()->Add(QString::fromLatin1(name), ovbtCumulate);
  m.RUSeriesMemoryDataSource = Source(m, "RUSeriesMemoryDataSource", m.RUSeriesMemoryDataset);

  // Everything works in the transaction that never commits.
  for (TOVTable* table : m.ResultTables()) table->SetTransaction_(m.ServiceTransaction);
  for (TOVTable* table : {m.ProductionResourceTable, m.SiteTable, m.ResourceGroupTable, m.SiteGroupTable})
    table->SetTransaction_(m.ServiceTransaction);
  // The services write their results in the same uncommitted transaction from which the tables
  // read; from a separate one the copies could not count on seeing them.
  m.ResourceUtilizationService->SetTransaction_(m.ServiceTransaction);
  m.DetailledUtilzationService->SetTransaction_(m.ServiceTransaction);
});

enum TFieldType_ { kInteger, kString, kFloat, kDate, kBoolean };
// Chooses the OnGetText handler. tMixed is for values whose unit follows ViewMode, and tNone
// leaves the field's own text.
enum TText { tNone, tDate, tDuration, tPercentage, tMixed };

// Describes one field of the points data set. A field that is not calculated needs a column of the
// same name in RUPointsRAMTable, and a calculated one has to be filled by
// RUPointsMemoryDatasetCalcFields.
struct TPointField {
  const char* name;
  TFieldType_ type;
  bool calculated;
  const char* label;  // empty: the field name
  TText text;
};

// clang-format off
constexpr TPointField PointFields[] = {
    {"AggregatedID", kInteger, false, "Aggregated ID", tNone},
    {"SiteID", kInteger, false, "Site ID", tNone},
    {"SiteCode", kString, false, "Site", tNone},
    {"ResourceID", kInteger, false, "Resource ID", tNone},
    {"ResourceCode", kString, false, "Resource", tNone},
    {"start", kDate, false, "Start", tDate},
    {"available", kFloat, false, "Available", tDuration},
    {"used", kFloat, false, "Used", tDuration},
    {"UsedPct", kFloat, true, "Utilization", tPercentage},
    {"Overload", kFloat, true, "", tDuration},
    {"OverloadPct", kFloat, true, "Overload", tPercentage},
    {"Infinite", kBoolean, true, "", tNone},
    {"Threshold_Y", kFloat, true, "Threshold", tNone},
    {"setup", kFloat, true, "Setup", tDuration},
    {"Setup_Y", kFloat, true, "Setup", tMixed},
    {"Production", kFloat, false, "", tDuration},
    {"Production_Y", kFloat, true, "Production", tMixed},
    {"Early", kFloat, false, "", tDuration},
    {"Early_Y", kFloat, true, "Early", tMixed},
    {"OnTime", kFloat, true, "", tDuration},
    {"OnTime_Y", kFloat, true, "On Time", tMixed},
    {"Late", kFloat, false, "", tDuration},
    {"Late_Y", kFloat, true, "Late", tMixed},
    {"Planned", kFloat, false, "", tDuration},
    {"Planned_Y", kFloat, true, "Planned", tMixed},
    {"Firm", kFloat, false, "", tDuration},
    {"Firm_Y", kFloat, true, "Firm", tMixed},
    {"Released", kFloat, false, "", tNone},
    {"Released_Y", kFloat, true, "Released", tMixed},
    {"Confirmed", kFloat, true, "", tNone},
    {"Confirmed_Y", kFloat, true, "", tNone},
    {"AllocationCO", kFloat, false, "CO Allocation", tDuration},
    {"AllocationCO_Y", kFloat, true, "CO Allocation", tMixed},
    {"AllocationOthers", kFloat, true, "Other Allocation", tDuration},
    {"AllocationOthers_Y", kFloat, true, "Other Allocation", tMixed},
    {"WorkBuffer", kFloat, false, "", tNone},
    {"WorkBufferCount", kInteger, false, "", tNone},
    {"WorkBuffer_Y", kFloat, true, "", tNone},
    {"TimeBuffer", kFloat, false, "", tNone},
    {"TimeBufferCount", kInteger, false, "", tNone},
    {"TimeBuffer_Y", kFloat, true, "Time Buffer", tMixed},
    {"PlanningBuffer", kFloat, false, "", tMixed},
};
// clang-format on

TField* MakeField(DM& module, TDataSet& dataSet, const char* name, TFieldType_ type, bool calculated) {
  // Both data sets have fields such as ResourceID in the same module, so the data set's name goes
  // in front to keep the component names apart.
  const QString component = dataSet.Name() + QString::fromLatin1(name);
  TField* field = nullptr;
  switch (type) {
    case kInteger: field = MakeComponent<TIntegerField>(module, component); break;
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

double ValueOf(TDataSet* dataSet, const char* name) { return dataSet->FieldByName(QString::fromLatin1(name))->AsFloat(); }

}  // namespace resources_utilisation_dm

using namespace resources_utilisation_dm;

void TOVResourcesUtilisationDataModule::Construct() {
  TOVDataModule::Construct();
  for (const char* name : {"AggregatedID", "SiteID", "SiteCode", "ResourceID", "ResourceCode", "ConstraintType",
                           "TimeFence"}) {
    // The type is taken from the name: SiteCode and ResourceCode become strings, the other five
    // integers. A new series field has to fit this rule and agree with the type of its
    // RUSeriesRAMTable column.
    const bool code = QByteArray(name).endsWith("Code");
    TField* field = MakeField(*this, *RUSeriesMemoryDataset, name, code ? kString : kInteger, false);
    if (QByteArray(name) == "ResourceCode") field->SetDisplayWidth(30);
  }
  for (const TPointField& spec : PointFields) {
    TField* field = MakeField(*this, *RUPointsMemoryDataset, spec.name, spec.type, spec.calculated);
    if (*spec.label) field->SetDisplayLabel(QString::fromLatin1(spec.label));
    if (spec.type == kString) field->SetDisplayWidth(25);
    switch (spec.text) {
      case tNone: break;
      // The handlers capture the module, not its settings, so a change of GroupMode, Precision or
      // ViewMode takes effect the next time a text is asked for.
      case tDate: field->OnGetText = [this](TField* f, QString& t, bool d) { DateTimeFieldToString(f, t, d); }; break;
      case tDuration: field->OnGetText = [this](TField* f, QString& t, bool d) { DurationFieldToString(f, t, d); }; break;
      case tPercentage:
        field->OnGetText = [this](TField* f, QString& t, bool d) { PercentageFieldToString(f, t, d); };
        break;
      case tMixed: field->OnGetText = [this](TField* f, QString& t, bool d) { MixeFieldToString(f, t, d); }; break;
    }
  }
  RUPointsMemoryDataset->OnCalcFields = [this](TDataSet* d) { RUPointsMemoryDatasetCalcFields(d); };

  // The result tables' fields, as the services write them.
  const struct {
    TOVTable* table;
    QStringList fields;
  } results[] = {
      {RscUtilizationTable, {"id"}},
      {PerRscUtilizationTable,
       {"resourceP", "resourceP.code", "resourceP.constraintType", "resourceP.uniqueCode", "resourceP.parentSiteP",
        "resourceP.parentSiteP.code", "resourceP.constraintTimeFence"}},
      {RscUtilDataTable, {"startDate", "availableTime", "workTime"}},
      {DetailledRscUtilTable,
       {"resourceP", "resourceP.code", "resourceP.constraintType", "resourceP.uniqueCode", "resourceP.parentSiteP",
        "resourceP.parentSiteP.code", "resourceP.planningBuffer", "resourceP.constraintTimeFence"}},
      {DetailledRscUtilDataTable,
       {"startDate", "availableTime", "workTime", "prodWorkTime", "earlyOrdersWorkTime", "lateOrdersWorkTime",
        "plannedOrdersWorkTime", "firmPlannedOrdersWorkTime", "releasedOrdersWorkTime", "coWorkTime",
        "timeBufferTotalDelay", "timeBufferCount", "workBufferTotalWorkTime", "workBufferCount"}},
      {ProductionResourceTable, {"id", "code", "uniqueCode"}},
      {SiteTable, {"id", "code", "uniqueCode"}},
      {ResourceGroupTable, {"id", "code", "uniqueCode"}},
      {SiteGroupTable, {"id", "code", "uniqueCode"}},
  };
  for (const auto& [table, fields] : results)
    for (const QString& name : fields) table->AddFieldByName(name);

  // Starting settings: daily groups as in the bucketing data sets, percentages (a ViewMode of 1
  // means hours) and a threshold equal to full availability.
  Precision = 2;
  GroupMode = ovgrOneDay;
  ViewMode = 0;
  Threshold = 100;
}

// The registration uses this list to put the tables the services write into the service
// transaction, so a new result table belongs here.
std::vector<TOVTable*> TOVResourcesUtilisationDataModule::ResultTables() const {
  return {RscUtilizationTable, PerRscUtilizationTable, RscUtilDataTable, DetailledRscUtilTable,
          DetailledRscUtilDataTable};
}

// Works on one row, with times in seconds. Utilization and overload are set for every row; the
// split by setup, timing, order state and allocation is set only when the row has Production,
// which a global load leaves null.
void TOVResourcesUtilisationDataModule::RUPointsMemoryDatasetCalcFields(TDataSet* dataSet) {
  auto field = [dataSet](const char* name) { return dataSet->FieldByName(QString::fromLatin1(name)); };
  const double available = ValueOf(dataSet, "available");
  const double used = ValueOf(dataSet, "used");
  // Work without any availability is an infinite load; with no work either, the row is simply at 0
  // percent.
  const bool infinite = available == 0 && used > available;
  field("Infinite")->SetAsBoolean(infinite);
  // -1 is the marker for infinite that PercentageText turns into a message. Otherwise 21600
  // seconds used of 28800 give 75.
  field("UsedPct")->SetAsFloat(infinite ? -1 : available != 0 ? used * 100 / available : 0);
  const double capacity = available * Threshold / 100;
  // Zero availability or a zero threshold makes capacity 0, which would be the divisor below, so
  // such rows get no overload. With 28800 available, a threshold of 80 and 28800 used, capacity is
  // 23040, the overload 5760 and its percentage 25, measured against capacity and not
  // availability.
  if (available == 0 || Threshold == 0 || used <= capacity) {
    field("Overload")->SetAsFloat(0);
    field("OverloadPct")->SetAsFloat(0);
  } else {
    field("Overload")->SetAsFloat(used - capacity);
    field("OverloadPct")->SetAsFloat((used - capacity) * 100 / capacity);
  }
  // Cleared first, so that a row that leaves early has nulls and not zeros: null tells "no detail"
  // from "no load", and the text handlers write nothing for it.
  for (const char* name : {"Threshold_Y", "setup", "Setup_Y", "Production_Y", "OnTime", "Early_Y", "OnTime_Y",
                           "Late_Y", "Confirmed", "Confirmed_Y", "Released_Y", "Planned_Y", "Firm_Y",
                           "AllocationOthers", "AllocationCO_Y", "AllocationOthers_Y", "WorkBuffer_Y",
                           "TimeBuffer_Y"})
    field(name)->Clear();
  // A row of the global load carries no detail.
  if (field("Production")->IsNull()) return;

  const bool hours = ViewMode == 1;
  // In hours, 28800 seconds at a threshold of 80 plot at 6.4; in percent the value is 80 itself,
  // or 0 for a row with no availability.
  field("Threshold_Y")->SetAsFloat(hours ? available / 3600 * Threshold / 100 : available != 0 ? Threshold : 0);
  // Setup, on-time, confirmed and other-allocation times are not copied from the results, so each
  // is what remains of used. That makes every split add up to used: 28800 used with 25200 in
  // production leave 3600 of setup.
  const double setup = used - ValueOf(dataSet, "Production");
  const double onTime = used - (ValueOf(dataSet, "Early") + ValueOf(dataSet, "Late"));
  const double confirmed =
      used - (ValueOf(dataSet, "Planned") + ValueOf(dataSet, "Firm") + ValueOf(dataSet, "Released"));
  const double others = used - ValueOf(dataSet, "AllocationCO");
  field("setup")->SetAsFloat(setup);
  field("OnTime")->SetAsFloat(onTime);
  field("Confirmed")->SetAsFloat(confirmed);
  field("AllocationOthers")->SetAsFloat(others);
  // Percentages are shares of availability, not of used, so the parts of a split stack up to
  // UsedPct: 7200 seconds plot as 2 in hours, and as 25 when 28800 are available. An infinite row
  // gets -1 for each part in either mode.
  const auto plotted = [&](double seconds) {
    if (infinite) return -1.0;
    return hours ? seconds / 3600 : available != 0 ? seconds * 100 / available : 0;
  };
  const struct {
    const char* name;
    double seconds;
  } durations[] = {
      {"Setup_Y", setup},
      {"Production_Y", ValueOf(dataSet, "Production")},
      {"Early_Y", ValueOf(dataSet, "Early")},
      {"OnTime_Y", onTime},
      {"Late_Y", ValueOf(dataSet, "Late")},
      {"Confirmed_Y", confirmed},
      {"Released_Y", ValueOf(dataSet, "Released")},
      {"Planned_Y", ValueOf(dataSet, "Planned")},
      {"Firm_Y", ValueOf(dataSet, "Firm")},
      {"AllocationCO_Y", ValueOf(dataSet, "AllocationCO")},
      {"AllocationOthers_Y", others},
  };
  for (const auto& [name, seconds] : durations) field(name)->SetAsFloat(plotted(seconds));
  // Gives the total per buffered order in hours, whatever the ViewMode: 21600 seconds over 3
  // orders make 2. A row with no buffered orders gets 0 instead of a division by zero.
  const auto average = [&](const char* total, const char* count) {
    const int32_t n = field(count)->AsInteger();
    return n > 0 ? ValueOf(dataSet, total) / n / 3600 : 0.0;
  };
  field("WorkBuffer_Y")->SetAsFloat(average("WorkBuffer", "WorkBufferCount"));
  field("TimeBuffer_Y")->SetAsFloat(average("TimeBuffer", "TimeBufferCount"));
}

QString TOVResourcesUtilisationDataModule::DurationText(double seconds) const {
  return DurationToStr(seconds, Precision, ovduHour);
}

QString TOVResourcesUtilisationDataModule::PercentageText(double value) {
  // The exact comparison of doubles works for the marker because it is stored as the literal -1.
  // Without the message service the text is empty.
  if (value == -1) {
    ComPtr<IOVIntlService> intl = GetIntlService();
    return intl ? intl->GetResMsg(SInfinite) : QString();
  }
  return PercentageToString(value, true);
}

// Like the three handlers below, this acts on display text only; for edit text or a null field it
// leaves text as it was passed in.
void TOVResourcesUtilisationDataModule::DateTimeFieldToString(TField* sender, QString& text, bool displayText) {
  if (displayText && !sender->IsNull()) text = FormatDateTime(GetGroupDateFormat(GroupMode), sender->AsDateTime());
}

// Rounds to whole seconds before formatting, because the detailed copy stores its times unrounded.
void TOVResourcesUtilisationDataModule::DurationFieldToString(TField* sender, QString& text, bool displayText) {
  if (displayText && !sender->IsNull()) text = DurationText(std::round(sender->AsFloat()));
}

void TOVResourcesUtilisationDataModule::PercentageFieldToString(TField* sender, QString& text, bool displayText) {
  if (displayText && !sender->IsNull()) text = PercentageText(sender->AsFloat());
}

void TOVResourcesUtilisationDataModule::MixeFieldToString(TField* sender, QString& text, bool displayText) {
  if (!displayText || sender->IsNull()) return;
  // In hours mode the field already holds hours while DurationText takes seconds, so 2.5 goes back
  // to 9000 first.
  text = ViewMode == 1 ? DurationText(sender->AsFloat() * 3600) : PercentageText(sender->AsFloat());
}

// ---- loads

namespace resources_utilisation_dm {

int32_t IntegerOf(TDataSet& table, const char* name) { return table.FieldByName(QString::fromLatin1(name))->AsInteger(); }
QString TextOf(TDataSet& table, const char* name) { return table.FieldByName(QString::fromLatin1(name))->AsString(); }
void Put(TDataSet& row, const char* name, const OleVariant& value) {
  row.FieldByName(QString::fromLatin1(name))->SetValue(value);
}

// The ids, codes and day of a point row of the resource.
void PutPointKeys(TDataSet& points, TDataSet& resource, TDataSet& day) {
  Put(points, "AggregatedID", OleVariant(0));
  Put(points, "SiteID", OleVariant(IntegerOf(resource, "resourceP.parentSiteP")));
  Put(points, "SiteCode", OleVariant(TextOf(resource, "resourceP.parentSiteP.code")));
  Put(points, "ResourceID", OleVariant(IntegerOf(resource, "resourceP")));
  Put(points, "ResourceCode", OleVariant(TextOf(resource, "resourceP.code")));
  // Both loads turn startDate into a day through LoadDay, so a resource's days get the same key
  // from either.
  Put(points, "start", OleVariant::FromDate(DM::LoadDay(ValueOf(&day, "startDate"))));
}

// ResourceCode is the uniqueCode here but the plain code in the point rows, so series and points
// have to be matched by ResourceID and not by code.
void AppendSeriesRow(TDataSet& series, TDataSet& resource) {
  series.Append();
  Put(series, "AggregatedID", OleVariant(0));
  Put(series, "SiteID", OleVariant(IntegerOf(resource, "resourceP.parentSiteP")));
  Put(series, "SiteCode", OleVariant(TextOf(resource, "resourceP.parentSiteP.code")));
  Put(series, "ResourceID", OleVariant(IntegerOf(resource, "resourceP")));
  Put(series, "ResourceCode", OleVariant(TextOf(resource, "resourceP.uniqueCode")));
  Put(series, "ConstraintType", OleVariant(IntegerOf(resource, "resourceP.constraintType")));
  Put(series, "TimeFence", OleVariant(IntegerOf(resource, "resourceP.constraintTimeFence")));
  series.Post();
}

// The copy runs with the points' controls off and inside one update.
struct TPointsUpdate {
  explicit TPointsUpdate(TOVMemoryDatasetBucketer& points) : m_points(points) {
    m_points.DisableControls();
    m_points.BeginUpdate();
  }
  // Undone in reverse order: the update ends while the controls are still off, so they come back
  // to finished data. Being a destructor, it also runs when a copy is left by an exception.
  ~TPointsUpdate() {
    m_points.EndUpdate();
    m_points.EnableControls();
  }
  TOVMemoryDatasetBucketer& m_points;
};

}  // namespace resources_utilisation_dm

// Copies a whole result: one series row for each resource and one point for each of its days, with
// only available and used as amounts. An invalid or unknown id returns false before ClearData is
// reached, so the former load stays in place.
bool TOVResourcesUtilisationDataModule::CopyGlobalResult(int32_t resultID, const TLoadProgress& progress) {
  if (resultID == COVAPIInvalidRecordID) return false;
  RscUtilizationTable->Open();
  if (!RscUtilizationTable->FindRecordID(resultID)) return false;
  PerRscUtilizationTable->Open();
  RscUtilDataTable->Open();
  RUSeriesMemoryDataset->Open();
  RUPointsMemoryDataset->Open();
  ClearData();
  TPointsUpdate update(*RUPointsMemoryDataset);
  TDataSet& points = *RUPointsMemoryDataset;
  TOVTable& resources = *PerRscUtilizationTable;
  TOVTable& days = *RscUtilDataTable;
  // A divisor only inside the loop, which an empty result does not enter; the same holds for count
  // and the loop over days.
  const int n = resources.RecordCount();
  int base = 0, i = 0;
  for (resources.First(); !resources.Eof(); resources.Next(), ++i) {
    AppendSeriesRow(*RUSeriesMemoryDataset, resources);
    const QString code = TextOf(resources, "resourceP.uniqueCode");
    const int count = days.RecordCount();
    int k = 0;
    for (days.First(); !days.Eof(); days.Next(), ++k) {
      points.Append();
      PutPointKeys(points, resources, days);
      Put(points, "available", OleVariant(std::round(ValueOf(&days, "availableTime"))));
      Put(points, "used", OleVariant(std::round(ValueOf(&days, "workTime"))));
      points.Post();
      // Each resource has an equal share of the 100. With 4 resources the second starts at a base
      // of 25, and its day 5 of 10 adds int(12.5), so 37 is reported.
      if (progress) progress(int(100.0 / n * (k + 1) / count) + base, code);
    }
    // Worked out from i rather than added up, so that truncation does not build up: 3 resources
    // give 33, 66 and 100.
    base = int(100.0 / n * (i + 1));
    if (progress) progress(base, code);
  }
  return true;
}

// Brings in one resource beside those already loaded and leaves the others alone. resourceID must
// be the resource of the result record: old points are cleared by the argument, but the new rows
// take their id from the record.
bool TOVResourcesUtilisationDataModule::CopyDetailedResult(int32_t resultID, int32_t resourceID,
                                                          const TLoadProgress& progress, bool& seriesAdded) {
  // Set ahead of the early returns, so the caller gets a defined value on failure as well.
  seriesAdded = false;
  if (resultID == COVAPIInvalidRecordID) return false;
  DetailledRscUtilTable->Open();
  if (!DetailledRscUtilTable->FindRecordID(resultID)) return false;
  DetailledRscUtilDataTable->Open();
  RUSeriesMemoryDataset->Open();
  RUPointsMemoryDataset->Open();
  TPointsUpdate update(*RUPointsMemoryDataset);
  TDataSet& points = *RUPointsMemoryDataset;
  TOVTable& resource = *DetailledRscUtilTable;
  TOVTable& days = *DetailledRscUtilDataTable;
  // An existing series row is reused, whether a global or a detailed load made it, so loading the
  // detail again adds no second row.
  if (LocateSeriesRecord(resourceID) == -1) {
    AppendSeriesRow(*RUSeriesMemoryDataset, resource);
    seriesAdded = true;
  }
  // Without this, a day loaded twice would have two point rows, and its bucket would sum both.
  ClearPointsOf(resourceID);
  const QString code = TextOf(resource, "resourceP.uniqueCode");
  // The planning buffer belongs to the resource, so every day row repeats it. It is stored in
  // hours, while the work times copied below stay in seconds.
  const double planningBuffer = ValueOf(&resource, "resourceP.planningBuffer") / 3600;
  // Each pair is the target field, then the source. Writing Production is what lets the calculated
  // fields fill in the detail of these rows.
  const std::pair<const char*, const char*> copied[] = {
      {"available", "availableTime"},
      {"used", "workTime"},
      {"Production", "prodWorkTime"},
      {"Early", "earlyOrdersWorkTime"},
      {"Late", "lateOrdersWorkTime"},
      {"Planned", "plannedOrdersWorkTime"},
      {"Firm", "firmPlannedOrdersWorkTime"},
      {"Released", "releasedOrdersWorkTime"},
      {"AllocationCO", "coWorkTime"},
      {"WorkBuffer", "workBufferTotalWorkTime"},
      {"WorkBufferCount", "workBufferCount"},
      {"TimeBuffer", "timeBufferTotalDelay"},
      {"TimeBufferCount", "timeBufferCount"},
  };
  const int count = days.RecordCount();
  int k = 0;
  for (days.First(); !days.Eof(); days.Next(), ++k) {
    points.Append();
    PutPointKeys(points, resource, days);
    for (const auto& [to, from] : copied) Put(points, to, OleVariant(ValueOf(&days, from)));
    Put(points, "PlanningBuffer", OleVariant(planningBuffer));
    points.Post();
    // Counts the day just posted, so day 3 of 7 reports 42 and the last day 100.
    if (progress) progress(int((k + 1) * 100.0 / count), code);
  }
  return true;
}

// The RAM tables are emptied first and the data sets above them refreshed afterwards, so that they
// reread empty tables; a closed one is skipped.
void TOVResourcesUtilisationDataModule::ClearData() {
  for (TOVRAMTable* table : {RUSeriesRAMTable, RUPointsRAMTable}) table->ClearTable();
  for (TDataSet* dataSet : {static_cast<TDataSet*>(RUSeriesMemoryDataset), static_cast<TDataSet*>(RUPointsMemoryDataset)})
    if (dataSet->Active()) dataSet->Refresh();
}

// Deleting moves the cursor, so each turn searches afresh, and the loop ends when Locate finds no
// more points of the resource. The points data set must be open.
void TOVResourcesUtilisationDataModule::ClearPointsOf(int32_t resourceID) {
  TDataSet& points = *RUPointsMemoryDataset;
  points.First();
  while (points.Locate(QStringLiteral("ResourceID"), OleVariant(resourceID), {})) points.Delete();
}

// When the resource is found, the cursor stays on its row, so a caller that wants only the number
// must expect the move. A closed data set or an unknown resource gives -1.
int32_t TOVResourcesUtilisationDataModule::LocateSeriesRecord(int32_t resourceID) {
  TDataSet& series = *RUSeriesMemoryDataset;
  if (!series.Active()) return -1;
  const TBookmark position = series.GetBookmark();
  if (series.Locate(QStringLiteral("ResourceID"), OleVariant(resourceID), {})) return series.RecNo();
  // A failed search puts the cursor back where it was; an empty bookmark names no row to return
  // to.
  if (!position.isEmpty()) series.GotoBookmark(position);
  return -1;
}
