// The Resource Detail applet's data module.
//
// - `TOVResourceDataModule`: the Resource Detail applet's 22 tables from one spec list (class, read-only, cache,
//   master source, index, fields with read-only/required/duration marks); duration fields carry tag 1 and the
//   module's text handlers (unit and precision reset to Auto and 2 by `OpenTables`). Setup value and transition
//   override posts and deletes commit their transaction at once.

#include "plugins/supplymanagement/OVResourceDatamodule_DM.h"

#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"

namespace resource_dm {

using TTableMember = TOVTable* TOVResourceDataModule::*;
using TSourceMember = TDataSource* TOVResourceDataModule::*;

// A bit set, so further marks can be combined. The registration below tests kRO with a mask and
// leaves tables without it writable.
enum TFlag : unsigned { kRO = 1 };
// One row per table, used in two passes: the form resource registration creates the table from
// name, className, flags and cacheSize, and Construct later applies master, index and fields. The
// member pointers let both passes reach the right table of whichever module instance they are
// given.
struct TTableSpec {
  TTableMember member;
  const char* name;
  const char* className;
  unsigned flags;
  // 0 leaves the table's own record cache size in place.
  int cacheSize;
  TSourceMember master;  // nullptr: none
  // The relation on the master's class that the detail follows, such as periodPV from
  // CalendarDataSource. It is applied only when master is set.
  const char* index;
  // "path", "path!" read-only, "path*" required, "path~" a duration field (tag 1, the module's texts)
  QStringList fields;
};

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVResourceDataModule;
  // Built on the first call and shared by later ones, so callers may keep references to its rows.
  // A table added here also needs its member in the class, and a place in the open and close lists
  // below if the module is to open and close it.
  static const std::vector<TTableSpec> specs = {
      {&M::ProductionResourceTable, "ProductionResourceTable", "BOProductionResource", 0, 0, nullptr, "",
       {"id!", "constraintType", "calendarP.code", "calendarP.description!", "calendarP.siteP!",
        "calendarP.periodPV.Count()!", "calendarP.resourcePV.Count()!", "calendarP", "code*", "defNbrUnits*",
        "description", "hourlyCost", "planningBuffer", "siteP.code!", "siteP.description!", "siteP*", "parentSiteP",
        "planningConstraintPV.Count()!", "UDFValuePV.Count()!", "potentialResourcePV.Count()!",
        "RscExceptionPeriodPV.Count()!", "setupClassApplyPV.Count()!", "setupClassOverridePV.Count()!",
        "StartValuePV.Count()!", "siteP.timeZone!", "operatingEfficiency*", "resourceAssignmentPV.Count()!",
        "resourceGroupP", "resourceGroupP.code", "constraintTimeFence", "cls!"}},
      {&M::ResourceTable, "ResourceTable", "BOProductionResource", 0, 0, nullptr, "", {}},
      {&M::CalendarTable, "CalendarTable", "BOCalendar", kRO, 0, nullptr, "", {"id", "code"}},
      {&M::PeriodTable, "PeriodTable", "BOPeriod", kRO, 500, &M::CalendarDataSource, "periodPV",
       {"id", "endDate", "startDate"}},
      {&M::RscExceptionPeriodTable, "RscExceptionPeriodTable", "BORscExceptionPeriod", 0, 500,
       &M::ResourceDataSource, "RscExceptionPeriodPV", {"id", "endDate*", "resourceP*", "startDate*"}},
      {&M::UnitExceptionTable, "UnitExceptionTable", "BOUnitException", 0, 0, &M::ResourceDataSource,
       "unitExceptionPV", {"id!", "nbrUnits", "startDate", "endDate", "productionResourceP*"}},
      {&M::AvailableSetupClassTable, "AvailableSetupClassTable", "BOSetupClass", 0, 500, &M::ResourceDataSource,
       "setupClassNotApplyPV", {"id!", "code!", "defaultDuration!"}},
      {&M::AppliedSetupClassTable, "AppliedSetupClassTable", "BOSetupClass", 0, 0, &M::ResourceDataSource,
       "setupClassApplyPV", {"code*", "defaultDuration", "id!"}},
      {&M::SetupValueTable, "SetupValueTable", "BOSetupValue", kRO, 500, &M::AppliedSetupClassDataSource,
       "setupValuePV", {"id", "code", "defaultDurationFrom", "defaultDurationTo", "setupClassP"}},
      {&M::ValueTransitionTable, "ValueTransitionTable", "BOValueTransition", kRO, 500, &M::SetupValueDataSource,
       "valueTransitionFromPV",
       {"id", "duration", "setupValueFromP", "setupValueToP", "setupValueFromP.code", "setupValueToP.code"}},
      {&M::SetupClassOverrideTable, "SetupClassOverrideTable", "BOSetupClassOverride", 0, 500,
       &M::ResourceDataSource, "setupClassOverridePV",
       {"id!", "defaultDuration", "setupClassP.code!", "setupClassP*", "productionResourceP*"}},
      {&M::SetupValueOverrideTable, "SetupValueOverrideTable", "BOSetupValueOverride", 0, 500,
       &M::SetupClassOverrideDataSource, "setupValueOverridePV",
       {"id!", "defaultDurationFrom~", "defaultDurationTo~", "setupClassOverrideP*", "setupValueP.code!",
        "setupValueP*"}},
      {&M::GlobalValueTransitionOverrideTable, "GlobalValueTransitionOverrideTable", "BOValueTransitionOverride", 0,
       500, &M::SetupClassOverrideDataSource, "setupValueOverridePV.valueTransitionOverrideFromPV",
       {"id!", "duration~", "setupValueOverrideFromP*", "setupValueOverrideToP*",
        "setupValueOverrideFromP.setupValueP.code!", "setupValueOverrideToP.setupValueP.code!"}},
      {&M::IndexedValueTransitionOverrideTable, "IndexedValueTransitionOverrideTable", "BOValueTransitionOverride", 0,
       500, &M::SetupValueOverrideDataSource, "valueTransitionOverrideFromPV",
       {"id!", "duration", "setupValueOverrideFromP*", "setupValueOverrideToP*",
        "setupValueOverrideFromP.setupValueP.code!", "setupValueOverrideToP.setupValueP.code!"}},
      {&M::StartValueTable, "StartValueTable", "BOStartValue", 0, 500, &M::ResourceDataSource, "StartValuePV",
       {"id!", "numberUnits*", "SetupValueP*", "productionResourceP*", "setupValueP.code!",
        "setupValueP.setupClassP!"}},
      {&M::PotentialResourceTable, "PotentialResourceTable", "BOPotentialResource", 0, 500, &M::ResourceDataSource,
       "potentialResourcePV",
       {"id!", "operationP*", "operationP.uniqueCode", "operationP.[BOStandardOperation].processStepP.sourcingProcessP!",
        "operationP.[BOStandardOperation].processStepP.sourcingProcessP.uniqueCode!", "operationP.id!", "cls!",
        "operationP.cls!"}},
      {&M::SetupValueSVOLookupTable, "SetupValueSVOLookupTable", "BOSetupValue", kRO, 500,
       &M::AppliedSetupClassDataSource, "setupValuePV", {"id", "code"}},
      {&M::SetupValueSVLookupTable, "SetupValueSVLookupTable", "BOSetupValue", kRO, 500,
       &M::AppliedSetupClassDataSource, "setupValuePV", {"id", "code"}},
      {&M::SetupValueOverrideToLookupTable, "SetupValueOverrideToLookupTable", "BOSetupValueOverride", kRO, 500,
       &M::SetupClassOverrideDataSource, "setupValueOverridePV", {"id", "setupValueP.code"}},
      {&M::SetupValueOverrideFromLookupTable, "SetupValueOverrideFromLookupTable", "BOSetupValueOverride", kRO, 500,
       &M::SetupClassOverrideDataSource, "setupValueOverridePV", {"id", "setupValueP.code"}},
      {&M::ResourceGroupLookupTable, "ResourceGroupLookupTable", "BOResourceGroup", kRO, 0, nullptr, "",
       {"id", "code*", "description"}},
      {&M::CalendarLookupTable, "CalendarLookupTable", "BOCalendar", kRO, 0, nullptr, "",
       {"id", "code", "description", "siteP"}},
  };
  return specs;
}
// clang-format on

const TFormResourceRegistration resourceModuleResource(TOVResourceDataModule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVResourceDataModule&>(instance);
  // This pass creates bare tables only. Masters and fields wait for Construct, because a row may
  // name a data source that is created further down.
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(m, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(spec.flags & kRO);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    m.*spec.member = table;
  }
  // Set after the loop, as the one table for which the module switches user-defined fields on.
  m.ProductionResourceTable->SetUserDefinedFields(true);
  // Called after the tables exist, since each source takes its table's pointer at once. Called
  // earlier, it would bind a source to no table.
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.ProductionResourceDataSource = source("ProductionResourceDataSource", m.ProductionResourceTable);
  m.ResourceDataSource = source("ResourceDataSource", m.ResourceTable);
  m.SetupClassOverrideDataSource = source("SetupClassOverrideDataSource", m.SetupClassOverrideTable);
  m.SetupValueOverrideDataSource = source("SetupValueOverrideDataSource", m.SetupValueOverrideTable);
  m.AppliedSetupClassDataSource = source("AppliedSetupClassDataSource", m.AppliedSetupClassTable);
  m.SetupValueDataSource = source("SetupValueDataSource", m.SetupValueTable);
  m.CalendarDataSource = source("CalendarDataSource", m.CalendarTable);
  m.GlobalValueTransitionOverrideDataSource =
      source("GlobalValueTransitionOverrideDataSource", m.GlobalValueTransitionOverrideTable);
  m.StartValueDataSource = source("StartValueDataSource", m.StartValueTable);
});

// The fields the table's class has (another version of the schema may lack some).
void AddFields(TOVTable& table, const QStringList& specs, std::vector<TField*>& durations) {
  // Taken by value because the marks are cut off the end before the name is used.
  for (QString path : specs) {
    bool readOnly = false, required = false, duration = false;
    // Loops so that a path may carry several marks in any order. "defaultDurationFrom~" sets
    // duration and leaves "defaultDurationFrom"; "periodPV.Count()!" loses only the "!".
    while (path.endsWith(u'!') || path.endsWith(u'*') || path.endsWith(u'~')) {
      (path.endsWith(u'!') ? readOnly : path.endsWith(u'*') ? required : duration) = true;
      path.chop(1);
    }
    TField* field = nullptr;
    try {
      field = table.AddFieldByName(path);
    } catch (const Exception&) {
      // A field the class lacks is skipped and the rest are still added. Code that uses these
      // fields later should therefore look them up with FindField where it can do without them.
      continue;
    }
    if (!field) continue;
    // The two marks work differently: without "!" the field keeps the read-only state it was
    // created with, while the required state is overwritten either way.
    if (readOnly) field->SetReadOnly(true);
    field->SetRequired(required);
    if (duration) durations.push_back(field);
  }
}

// Adds a field that stores nothing itself: it takes the value of key in the current row, finds the
// lookup row with that id and shows its result field. If SetupValueP is 42, the start value shows
// the code of the SetupValueSVLookupTable row whose id is 42.
TStringField* AddLookup(TOVResourceDataModule& module, TOVTable& table, const char* name, const char* key,
                        TOVTable* lookup, const char* result, const char* label) {
  // The table's name goes in front because two tables have a field called SetupValueCodeLookup,
  // and the component names must differ within the module.
  auto* field = MakeComponent<TStringField>(module, table.Name() + QLatin1String(name));
  field->SetFieldName(QLatin1String(name));
  field->SetFieldKind(fkLookup);
  field->SetSize(100);
  field->SetDataSet(&table);
  field->SetLookupDataSet(lookup);
  field->SetKeyFields(QLatin1String(key));
  field->SetLookupKeyFields(QStringLiteral("id"));
  field->SetLookupResultField(QLatin1String(result));
  field->SetDisplayLabel(QLatin1String(label));
  return field;
}

// A field that AddFields skipped is passed over here as well.
void Label(TOVTable& table, const char* field, const char* label) {
  if (TField* found = table.FindField(QLatin1String(field))) found->SetDisplayLabel(QLatin1String(label));
}

// A key field that may only be chosen for a new record.
void KeyReadOnlyWhileBrowsing(TDataSource* source, std::initializer_list<const char*> fields) {
  // The names are copied into a vector because the initializer list's storage ends with the call.
  // Only the pointers are copied, so pass string literals. The handler replaces one set earlier on
  // the same source.
  source->OnStateChange = [source, fields = std::vector<const char*>(fields)](TObject*) {
    TDataSet* dataSet = source->DataSet();
    // Anything but dsInsert locks the keys, dsEdit included: a saved row can have its other fields
    // changed, but to choose another key it must be deleted and added again.
    for (const char* name : fields)
      if (TField* field = dataSet->FindField(QLatin1String(name))) field->SetReadOnly(dataSet->State() != dsInsert);
  };
}

}  // namespace resource_dm

// Writes an enter line when created and an exit line when destroyed, so the exit is traced on an
// early return or an exception too. Without a trace service it writes nothing.
class TOVResourceDataModule::TTraceScope {
 public:
  TTraceScope(TOVResourceDataModule& module, const char* method)
      : m_trace(module.GetTraceService()),
        m_name(module.ClassName() + u'.' + QLatin1StringView(method)) {
    if (m_trace) m_trace->Trace(4, QStringLiteral("+") + m_name + QStringLiteral(" : Enter"));
  }
  ~TTraceScope() {
    if (m_trace) m_trace->Trace(4, QStringLiteral("-") + m_name + QStringLiteral(" : Exit"));
  }

 private:
  ComPtr<IOVTraceService> m_trace;
  QString m_name;
};

// Finishes the module once its tables and sources exist. Masters and fields come first, then the
// lookups, labels and event handlers, because those find the fields by name and a handler tied to
// a field not yet added would be left out.
void TOVResourceDataModule::Construct() {
  namespace dm = resource_dm;
  TOVDataModule::Construct();
  std::vector<TField*> durations;
  for (const dm::TTableSpec& spec : dm::TableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    // Tables without a master are left unlinked. For the others, source and index belong together:
    // the source gives the current master row and the index says which of its relations to list.
    if (spec.master) {
      table.SetMasterSource(this->*spec.master);
      table.SetIndexName(QString::fromLatin1(spec.index));
    }
    dm::AddFields(table, spec.fields, durations);
  }
  dm::AddLookup(*this, *SetupValueOverrideTable, "SetupValueCodeLookup", "setupValueP", SetupValueSVOLookupTable, "code",
            "Setup Value");
  dm::AddLookup(*this, *GlobalValueTransitionOverrideTable, "SetupValueToCodeLookup", "setupValueOverrideToP",
            SetupValueOverrideToLookupTable, "setupValueP.code", "To");
  dm::AddLookup(*this, *GlobalValueTransitionOverrideTable, "SetupValueFromCodeLookup", "setupValueOverrideFromP",
            SetupValueOverrideFromLookupTable, "setupValueP.code", "From");
  // The only one of the four lookups that is marked required; SetupValueP beneath it carries the
  // "*" mark in the spec as well.
  dm::AddLookup(*this, *StartValueTable, "SetupValueCodeLookup", "SetupValueP", SetupValueSVLookupTable, "code",
            "Setup Value")
      ->SetRequired(true);
  dm::Label(*SetupValueOverrideTable, "defaultDurationFrom", "Default Duration From");
  dm::Label(*SetupValueOverrideTable, "defaultDurationTo", "Default Duration To");
  dm::Label(*SetupValueOverrideTable, "setupValueP.code", "Setup Value");
  dm::Label(*SetupValueOverrideTable, "setupValueP", "Setup Value");
  dm::Label(*GlobalValueTransitionOverrideTable, "duration", "Duration");
  dm::Label(*GlobalValueTransitionOverrideTable, "setupValueOverrideFromP", "Setup Value From");
  dm::Label(*GlobalValueTransitionOverrideTable, "setupValueOverrideToP", "Setup Value To");
  dm::Label(*GlobalValueTransitionOverrideTable, "setupValueOverrideFromP.setupValueP.code", "From");
  dm::Label(*GlobalValueTransitionOverrideTable, "setupValueOverrideToP.setupValueP.code", "To");
  dm::Label(*IndexedValueTransitionOverrideTable, "duration", "Duration");
  dm::Label(*IndexedValueTransitionOverrideTable, "setupValueOverrideFromP.setupValueP.code", "From");
  dm::Label(*IndexedValueTransitionOverrideTable, "setupValueOverrideToP.setupValueP.code", "To");
  dm::Label(*StartValueTable, "numberUnits", "Number of Units");
  for (const char* name : {"id", "code", "description", "siteP"}) {
    // A name added to the loop needs an entry here too, as at() throws for an unknown key and
    // would end Construct.
    static const std::map<QString, const char*> labels = {
        {QStringLiteral("id"), "Id"}, {QStringLiteral("code"), "Code"},
        {QStringLiteral("description"), "Description"}, {QStringLiteral("siteP"), "SiteP"}};
    dm::Label(*CalendarLookupTable, name, labels.at(QLatin1String(name)));
  }
  // Covers the fields marked "~": from and to of the setup value overrides and the duration of the
  // global transition overrides. Another field joins them by getting the mark in its spec.
  for (TField* field : durations) {
    field->SetTag(1);
    field->OnGetText = [this](TField* sender, QString& text, bool displayText) {
      DurationGetText(sender, text, displayText);
    };
    field->OnSetText = [this](TField* sender, const QString& text) { DurationSetText(sender, text); };
  }

  // New-record defaults.
  ProductionResourceTable->AfterInsert = [](TDataSet* dataSet) {
    // A new resource starts with one unit, which also fills a field marked required.
    dataSet->FieldByName(QStringLiteral("defNbrUnits"))->SetAsInteger(1);
  };
  RscExceptionPeriodTable->AfterInsert = [this](TDataSet* dataSet) {
    // The owner comes from ResourceTable, the master of this table, and not from
    // ProductionResourceTable. With no current resource it is COVAPIInvalidRecordID.
    dataSet->FieldByName(QStringLiteral("resourceP"))->SetAsInteger(ResourceID());
  };
  UnitExceptionTable->AfterInsert = [this](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("productionResourceP"))->SetAsInteger(ResourceID());
  };
  StartValueTable->AfterInsert = [this](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("productionResourceP"))->SetAsInteger(ResourceID());
  };
  SetupClassOverrideTable->AfterInsert = [this](TDataSet* dataSet) {
    dataSet->FieldByName(QStringLiteral("setupClassP"))->SetAsInteger(FocusedSetupClassID());
    // The override starts from the default duration of the class it overrides, read from the
    // focused row of AppliedSetupClassTable. That row must therefore still be the intended class
    // when the insert happens.
    if (TField* duration = AppliedSetupClassTable->FindField(QStringLiteral("defaultDuration")))
      dataSet->FieldByName(QStringLiteral("defaultDuration"))->SetValue(duration->Value());
    dataSet->FieldByName(QStringLiteral("productionResourceP"))->SetAsInteger(ResourceID());
  };
  SetupValueOverrideTable->BeforeInsert = [this](TDataSet* dataSet) { SetupValueOverrideTableBeforeInsert(dataSet); };
  SetupValueOverrideTable->AfterInsert = [this](TDataSet* dataSet) {
    // Relies on the BeforeInsert handler above, which runs first and makes sure that an open
    // SetupClassOverrideTable has a posted row whose id can be read here.
    dataSet->FieldByName(QStringLiteral("setupClassOverrideP"))->SetAsInteger(SetupClassOverrideTable->GetRecordID());
  };
  // A post does more than a delete: besides committing, it reloads the two lookup tables that list
  // the overrides.
  SetupValueOverrideTable->AfterPost = [this](TDataSet* dataSet) { SetupValueOverrideTableAfterPost(dataSet); };
  SetupValueOverrideTable->AfterDelete = [this](TDataSet* dataSet) { CommitAfterChange(dataSet); };
  GlobalValueTransitionOverrideTable->AfterPost = [this](TDataSet* dataSet) { CommitAfterChange(dataSet); };
  GlobalValueTransitionOverrideTable->AfterDelete = [this](TDataSet* dataSet) { CommitAfterChange(dataSet); };
  AppliedSetupClassTable->AfterScroll = [this](TDataSet* dataSet) { AppliedSetupClassTableAfterScroll(dataSet); };

  dm::KeyReadOnlyWhileBrowsing(SetupValueOverrideDataSource, {"setupValueP"});
  dm::KeyReadOnlyWhileBrowsing(GlobalValueTransitionOverrideDataSource,
                           {"setupValueOverrideFromP", "setupValueOverrideToP"});
  dm::KeyReadOnlyWhileBrowsing(StartValueDataSource, {"SetupValueP"});

  if (TField* calendar = ProductionResourceTable->FindField(QStringLiteral("calendarP")))
    calendar->OnChange = [this](TField* sender) { CalendarPChange(sender); };
  if (TField* code = ProductionResourceTable->FindField(QStringLiteral("calendarP.code"))) {
    // The code is edited as text although the stored reference is calendarP. It must be writable
    // for typed text to reach CalendarCodeSetText, which turns the code into an id.
    code->SetReadOnly(false);
    code->OnSetText = [this](TField* sender, const QString& text) { CalendarCodeSetText(sender, text); };
  }
}

// The current row of ResourceTable, or COVAPIInvalidRecordID while the table is closed or empty,
// so that handlers can ask at any time without reading a row that isn't there.
int32_t TOVResourceDataModule::ResourceID() {
  return ResourceTable->Active() && !ResourceTable->IsEmpty() ? ResourceTable->GetRecordID() : COVAPIInvalidRecordID;
}

int32_t TOVResourceDataModule::FocusedSetupClassID() {
  return AppliedSetupClassTable->Active() && !AppliedSetupClassTable->IsEmpty() ? AppliedSetupClassTable->GetRecordID()
                                                                                 : COVAPIInvalidRecordID;
}

bool TOVResourceDataModule::Editing() const {
  const TDataSetState state = ProductionResourceTable->State();
  return state == dsEdit || state == dsInsert;
}

// With the invalid id neither resource table is moved, and both stay on the row where opening them
// left them.
void TOVResourceDataModule::OpenTables() { OpenTables(COVAPIInvalidRecordID); }

// Opens masters before their details. The setup override, setup value and transition tables are
// not opened here; SyncSetup does that for the focused setup class.
void TOVResourceDataModule::OpenTables(int32_t resourceID) {
  TTraceScope trace(*this, "OpenTables");
  DurationUnit = ovduAuto;
  DurationPrecision = 2;
  try {
    ProductionResourceTable->Open();
    // ProductionResourceTable and ResourceTable are two cursors over the same class. The first
    // holds the edited record and the second is the master of the detail tables, so both must be
    // moved to the same id or the details would belong to another resource.
    if (resourceID != COVAPIInvalidRecordID) ProductionResourceTable->SetRecordID(resourceID);
    ResourceTable->Open();
    if (resourceID != COVAPIInvalidRecordID) ResourceTable->SetRecordID(resourceID);
    CalendarTable->Open();
    // Needs ProductionResourceTable on its record, as it reads calendarP from there. It closes
    // CalendarTable again to set the filter and leaves it and PeriodTable open.
    ApplyCalendar();
    for (TOVTable* table : {RscExceptionPeriodTable, UnitExceptionTable, PeriodTable, AvailableSetupClassTable,
                            AppliedSetupClassTable})
      table->Open();
    // Closed and cleared first because OpenTables may run again on open tables, and the filter
    // would otherwise still hold the condition of the earlier run.
    PotentialResourceTable->Close();
    PotentialResourceTable->Filter().Clear();
    AddOVFilter(*PotentialResourceTable, QStringLiteral("operationP.cls"), ovapicoEqual, OleVariant(80));
    PotentialResourceTable->Open();
  } catch (const Exception& error) {
    // The first failure ends the opening: the user sees its message, the tables further down are
    // not opened, and the method returns normally. Callers that depend on a table should check
    // Active.
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  }
}

// Closes each detail before its master, for example IndexedValueTransitionOverrideTable, then
// SetupValueOverrideTable, then SetupClassOverrideTable. Keep that order when adding a table, so
// that no open detail is left following a closed master.
void TOVResourceDataModule::CloseTables() {
  for (TOVTable* table :
       {SetupValueSVLookupTable, SetupValueSVOLookupTable, SetupValueOverrideToLookupTable,
        SetupValueOverrideFromLookupTable, RscExceptionPeriodTable, UnitExceptionTable, PeriodTable,
        GlobalValueTransitionOverrideTable, IndexedValueTransitionOverrideTable, SetupValueOverrideTable,
        SetupClassOverrideTable, StartValueTable, ValueTransitionTable, SetupValueTable, AppliedSetupClassTable,
        AvailableSetupClassTable, PotentialResourceTable, CalendarTable, ResourceTable, ProductionResourceTable})
    table->Close();
}

// Brings the setup tables in line with the focused row of AppliedSetupClassTable: they are closed,
// the class overrides are filtered to that class, and they are opened again.
void TOVResourceDataModule::SyncSetup() {
  for (TOVTable* table : {SetupValueOverrideToLookupTable, SetupValueOverrideFromLookupTable,
                          GlobalValueTransitionOverrideTable, IndexedValueTransitionOverrideTable,
                          SetupValueOverrideTable, SetupClassOverrideTable, StartValueTable, ValueTransitionTable,
                          SetupValueTable})
    table->Close();
  // Without an applied class the tables closed above stay closed, so no rows of the previous class
  // remain on view.
  if (!AppliedSetupClassTable->Active() || AppliedSetupClassTable->IsEmpty()) return;
  // Going from class 7 to class 9, the condition for 7 must be removed before the one for 9 is
  // added. Together with the master, the filter leaves the overrides of this class for this
  // resource, so an empty table means that there is none yet.
  SetupClassOverrideTable->Filter().Clear();
  AddOVFilter(*SetupClassOverrideTable, QStringLiteral("setupClassP"), ovapicoEqual,
              OleVariant(AppliedSetupClassTable->GetRecordID()));
  // Masters come first here, the reverse of closing: SetupClassOverrideTable before the value
  // overrides, and these before the indexed transitions. StartValueTable opens with the filter
  // that AppliedSetupClassTableAfterScroll last gave it.
  for (TOVTable* table : {SetupClassOverrideTable, SetupValueOverrideTable, SetupValueSVLookupTable,
                          SetupValueSVOLookupTable, SetupValueOverrideToLookupTable, SetupValueOverrideFromLookupTable,
                          GlobalValueTransitionOverrideTable, IndexedValueTransitionOverrideTable, SetupValueTable,
                          ValueTransitionTable, StartValueTable})
    table->Open();
}

// Keeps the start values to the focused setup class. With no class focused the filter asks for the
// invalid id; leaving it out instead would list the resource's start values of other classes.
void TOVResourceDataModule::AppliedSetupClassTableAfterScroll(TDataSet*) {
  StartValueTable->Close();
  StartValueTable->Filter().Clear();
  AddOVFilter(*StartValueTable, QStringLiteral("setupValueP.setupClassP"), ovapicoEqual,
              OleVariant(FocusedSetupClassID()));
  StartValueTable->Open();
}

void TOVResourceDataModule::SetupValueOverrideTableBeforeInsert(TDataSet*) {
  // A class override comes first, so that the value override has one to belong to.
  if (!SetupClassOverrideTable->Active() || !SetupClassOverrideTable->IsEmpty()) return;
  // Insert runs the table's AfterInsert handler, which fills in class, duration and resource. Post
  // must follow at once, as the value override about to be inserted takes this row's id as its
  // owner.
  SetupClassOverrideTable->Insert();
  SetupClassOverrideTable->Post();
}

// The cast is unchecked, so attach this handler to TOVTable data sets only. A table without a
// transaction is left alone.
void TOVResourceDataModule::CommitAfterChange(TDataSet* dataSet) {
  if (ComPtr<IOVTransaction> transaction = static_cast<TOVTable*>(dataSet)->Transaction())
    transaction->Commit(true, false);
}

void TOVResourceDataModule::SetupValueOverrideTableAfterPost(TDataSet* dataSet) {
  // The commit comes before the lists are read again, so that they are loaded with the new
  // override already committed.
  CommitAfterChange(dataSet);
  // The from and to lists of the transitions offer the new override.
  for (TOVTable* table : {SetupValueOverrideToLookupTable, SetupValueOverrideFromLookupTable}) {
    table->Close();
    table->Open();
  }
}

// The display flag is ignored, so an editor starts with the same text that the grid shows. Unit
// and precision are read on each call, and a change to them shows the next time the text is
// fetched.
void TOVResourceDataModule::DurationGetText(TField* sender, QString& text, bool) {
  text = sender->IsNull() ? QString() : TOVDataModule::DurationToStr(sender->AsFloat(), DurationPrecision, DurationUnit);
}

void TOVResourceDataModule::DurationSetText(TField* sender, const QString& text) {
  // Blank text means no duration, which is stored as null and differs from a duration of zero.
  if (text.trimmed().isEmpty()) {
    sender->Clear();
    return;
  }
  try {
    // The fraction is cut off, not rounded: 90.7 is stored as 90.
    sender->SetAsInteger(int32_t(std::trunc(StrToDuration(text, DurationUnit))));
  } catch (const Exception&) {
    sender->Clear();  // unreadable: no duration, without a message
  }
}

// Makes CalendarTable hold just the calendar of the current resource, with PeriodTable listing
// that calendar's periods.
void TOVResourceDataModule::ApplyCalendar() {
  TField* calendarP = ProductionResourceTable->FindField(QStringLiteral("calendarP"));
  int32_t calendar = COVAPIInvalidRecordID;
  // A null, zero or negative reference keeps the invalid id, so the filter is still set. Without a
  // filter CalendarTable would list the calendars in general, and PeriodTable would show the
  // periods of whichever came first.
  if (calendarP && !calendarP->IsNull() && calendarP->AsInteger() > 0) calendar = calendarP->AsInteger();
  // The detail closes before its master and opens after it, so the periods are read for the new
  // calendar.
  PeriodTable->Close();
  CalendarTable->Close();
  CalendarTable->Filter().Clear();
  AddOVFilter(*CalendarTable, QStringLiteral("id"), ovapicoEqual, OleVariant(calendar));
  CalendarTable->Open();
  PeriodTable->Open();
}

void TOVResourceDataModule::CalendarPChange(TField*) {
  // Tells a change made while the record is edited or inserted from one outside editing. Only the
  // former deletes exception periods and notifies the listener; the calendar tables are refreshed
  // in both cases.
  const bool editing = Editing();
  if (editing) DeleteAllExceptionPeriods();
  ApplyCalendar();
  // Called last, so the listener finds the exception periods gone and the new calendar's periods
  // open.
  if (editing && OnCalendarChanged) OnCalendarChanged();
}

// Empties the exception periods of ResourceTable's current resource. There is no Next in the loop
// because a delete moves the cursor to a neighbouring row: three rows take three deletes, and then
// the table is empty.
void TOVResourceDataModule::DeleteAllExceptionPeriods() {
  if (!RscExceptionPeriodTable->Active()) return;
  RscExceptionPeriodTable->First();
  while (!RscExceptionPeriodTable->Eof() && !RscExceptionPeriodTable->IsEmpty()) RscExceptionPeriodTable->Delete();
}

void TOVResourceDataModule::PrepareCalendarLookupTable() {
  StartBusy();
  // Ends the busy state in a destructor, so that a failing filter or open does not leave the
  // module busy.
  struct TEndBusy {
    TOVResourceDataModule* module;
    ~TEndBusy() { module->EndBusy(); }
  } endBusy{this};
  CalendarLookupTable->Close();
  CalendarLookupTable->Filter().Clear();
  // Only calendars of the resource's own site are offered. The filter is rebuilt on each call
  // because the site may have changed since the last one.
  AddOVFilter(*CalendarLookupTable, QStringLiteral("siteP"), ovapicoEqual,
              ProductionResourceTable->FieldByName(QStringLiteral("siteP"))->Value());
  CalendarLookupTable->Open();
}

// Turns a typed code into a record id. Blank text succeeds with the invalid id, meaning that the
// reference is to be removed; an unknown code returns false and leaves id as it was. The table
// must be open, and a match moves its cursor to the row found.
bool TOVResourceDataModule::ChangeForeignKeyWithCode(TOVTable* table, const QString& code, int32_t& id) {
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) {
    id = COVAPIInvalidRecordID;
    return true;
  }
  // No locate options are given, so the whole code must match, including its case.
  if (!table->Locate(QStringLiteral("code"), OleVariant(trimmed), {})) return false;
  id = table->GetRecordID();
  return true;
}

void TOVResourceDataModule::CalendarCodeSetText(TField* sender, const QString& text) {
  // Leaving the editor without a change must stop here: going on would edit and post the record,
  // and could delete its exception periods.
  if (text == sender->DisplayText()) return;
  PrepareCalendarLookupTable();
  int32_t id = COVAPIInvalidRecordID;
  // An unknown code, or one from another site, leaves the record untouched and shows no message.
  if (!ChangeForeignKeyWithCode(CalendarLookupTable, text, id)) return;
  TOVTable& resource = *ProductionResourceTable;
  // A record already being edited or inserted goes on with its pending changes; only a browsed one
  // has to be put into edit first.
  if (resource.State() == dsBrowse) resource.Edit();
  // Setting the reference runs CalendarPChange. The record is in edit by now, so the exception
  // periods are deleted and the calendar tables reloaded before the next line runs.
  resource.FieldByName(QStringLiteral("calendarP"))->SetAsInteger(id);
  // Goes through SetAsString, which stores the value directly. Setting the field's text instead
  // would call this handler again.
  sender->SetAsString(text.trimmed());
  // Posts the whole record, so other changes pending on it are saved together with the calendar.
  resource.Post();
}
