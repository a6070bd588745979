// The job automation data module: its tables of service events, steps,
// triggers, selected days and links, their fields, lookups and master links,
// and what each table does on a new record or a post.

#include "plugins/baseosapplication/OVJobAutomationForm_FRM.h"

#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "plugins/baseosapplication/OVJobAutomationForm_FRM_Common.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace {

const TFormResourceRegistration jobModuleResource(TOVJobAutomationDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVJobAutomationDataModule&>(instance);
  const auto table = [&](TOVTable*& member, const char* name, const char* className) {
    member = MakeComponent<TOVTable>(module, QLatin1String(name));
    member->SetTableName(QLatin1String(className));
    member->SetUserDefinedFields(false);
  };
  table(module.EventTriggerTable, "EventTriggerTable", "BOEventTrigger");
  table(module.EventPickerTable, "EventPickerTable", "BOEvent");
  table(module.ServiceEventTable, "ServiceEventTable", "BOServiceEvent");
  table(module.ShellEventTable, "ShellEventTable", "BOShellEvent");
  table(module.EventGroupTable, "EventGroupTable", "BOEventGroup");
  table(module.EventStepDtlTable, "EventStepDtlTable", "BOEventStep");
  table(module.EventDtlTable, "EventDtlTable", "BOEvent");
  table(module.SelectedDayDtlTable, "SelectedDayDtlTable", "BOSelectedDay");
  table(module.EventTriggerDtlTable, "EventTriggerDtlTable", "BOEventTrigger");
  table(module.PredEventLinkTable, "PredEventLinkTable", "BOEventLink");
  table(module.SuccEventLinkTable, "SuccEventLinkTable", "BOEventLink");
  table(module.EventParameterTable, "EventParameterTable", "BOEventParameter");
  table(module.DistinctEventStepDtlTable, "DistinctEventStepDtlTable", "BOEventStep");
  table(module.ResumeTable, "ResumeTable", "BOEvent");
  table(module.LkpEventTable, "LkpEventTable", "BOEvent");
  table(module.LkpEventStepTable, "LkpEventStepTable", "BOEventStep");
  table(module.LkpPredEventLinkTable, "LkpPredEventLinkTable", "BOEventLink");
  table(module.LkpSuccEventLinkTable, "LkpSuccEventLinkTable", "BOEventLink");
  for (TOVTable* lookup : {module.LkpEventTable, module.LkpEventStepTable, module.LkpPredEventLinkTable,
                           module.LkpSuccEventLinkTable})
    lookup->SetReadOnly(true);
  const auto source = [&](TDataSource*& member, const char* name, TOVTable* data) {
    member = MakeComponent<TDataSource>(module, QLatin1String(name));
    member->SetDataSet(data);
  };
  source(module.MEventTriggerDataSource, "MEventTriggerDataSource", module.EventTriggerTable);
  source(module.MEventDataSource, "MEventDataSource", module.ServiceEventTable);
  source(module.MEventStepDataSource, "MEventStepDataSource", module.EventStepDtlTable);
  const auto lookup = [&](TOVEnumLookupDataSet*& member, const char* name) {
    member = MakeComponent<TOVEnumLookupDataSet>(module, QLatin1String(name));
  };
  lookup(module.RepetitionTypeLookup, "RepetitionTypeLookup");
  lookup(module.EventLinkTypeLookup, "EventLinkTypeLookup");
  lookup(module.ClassTypeLookup, "ClassTypeLookup");
  lookup(module.EventStatusLookup, "EventStatusLookup");
  lookup(module.StepStatusLookup, "StepStatusLookup");
});

using data_module_parts::MakeField;

void AddFields(TOVTable* table, std::initializer_list<const char*> names) {
  for (const char* name : names) table->AddFieldByName(QLatin1String(name));
}

// A lookup text of an enumerated field, through an enumeration lookup on it.
void AddLookupText(TComponent& owner, TOVTable* table, TOVEnumLookupDataSet* lookup, const char* keyField,
                   const char* name) {
  lookup->SetDataSet(table);
  lookup->SetDataField(QLatin1String(keyField));
  auto* text = MakeField<TStringField>(owner, *table, QLatin1String(name), fkLookup);
  text->SetSize(240);
  text->SetLookupDataSet(lookup);
  text->SetKeyFields(QLatin1String(keyField));
  text->SetLookupKeyFields(QStringLiteral("ID"));
  text->SetLookupResultField(QStringLiteral("String"));
}

}  // namespace

using namespace job_automation;

// ---- data module

void TOVJobAutomationDataModule::Construct() {
  TOVDataModule::Construct();
  AddFields(EventTriggerTable, {"id", "code", "description", "startDate", "endDate", "frequency", "repetitionType",
                                "realTimeNextExecutionDate", "eventPV.Count()", "selectedDayPV.Count()"});
  EventTriggerTable->FieldByName(QStringLiteral("code"))->SetRequired(true);
  MakeField<TBooleanField>(*this, *EventTriggerTable, QStringLiteral("CalcNoEndDate"), fkCalculated);
  AddLookupText(*this, EventTriggerTable, RepetitionTypeLookup, "repetitionType", "LkpRepetitionType");
  EventTriggerTable->OnNewRecord = [this](TDataSet* d) { EventTriggerTableNewRecord(d); };
  EventTriggerTable->OnCalcFields = [this](TDataSet* d) { EventTriggerTableCalcFields(d); };
  EventTriggerTable->AfterPost = [this](TDataSet* d) { CommitAfterPost(d); };
  EventTriggerTable->AfterDelete = [this](TDataSet* d) { CommitAfterPost(d); };

  AddFields(EventPickerTable, {"id", "code", "description", "cls", "realTimeStatus", "realTimeStart", "realTimeStop",
                               "realTimeResume", "realTimeLastExecutionDate", "realTimeNextExecutionDate"});
  AddLookupText(*this, EventPickerTable, ClassTypeLookup, "cls", "LkpClassType");

  for (TOVTable* table : EventTables()) {
    AddFields(table, {"id", "code", "description", "cls", "status", "realTimeStatus", "realTimeStart", "realTimeStop",
                      "realTimeResume", "realTimeLastExecutionDate", "realTimeNextExecutionDate",
                      "realTimeLastErrors", "eventStepPV.Count()", "eventTriggerPV.Count()"});
    // The other kinds' fields, empty, so that one set of controls binds to any kind.
    if (table == ServiceEventTable) AddFields(table, {"ServiceName", "eventParameterPV.Count()"});
    else MakeField<TStringField>(*this, *table, QStringLiteral("ServiceName"), fkCalculated)->SetSize(250);
    if (table == ShellEventTable) AddFields(table, {"commandString"});
    else MakeField<TStringField>(*this, *table, QStringLiteral("commandString"), fkCalculated)->SetSize(250);
    for (const char* date : {"realTimeLastExecutionDate", "realTimeNextExecutionDate"})
      table->FieldByName(QLatin1String(date))->OnGetText = [this](TField* f, QString& text, bool) {
        ExecutionDateGetText(f, text);
      };
  }
  AddLookupText(*this, ServiceEventTable, EventStatusLookup, "realTimeStatus", "LkpStatus");
  for (TOVTable* table : {ShellEventTable, EventGroupTable}) {
    auto* status = MakeField<TStringField>(*this, *table, QStringLiteral("LkpStatus"), fkLookup);
    status->SetSize(240);
    status->SetLookupDataSet(EventStatusLookup);
    status->SetKeyFields(QStringLiteral("realTimeStatus"));
    status->SetLookupKeyFields(QStringLiteral("ID"));
    status->SetLookupResultField(QStringLiteral("String"));
  }

  AddFields(EventStepDtlTable, {"id", "code", "eventP", "eventGroupP", "status", "eventGroupP.id", "eventGroupP.code",
                                "eventP.code", "eventP.description", "eventLinkPredPV.Count()",
                                "eventLinkSuccPV.Count()"});
  AddLookupText(*this, EventStepDtlTable, StepStatusLookup, "status", "LkpStepStatus");
  EventStepDtlTable->OnNewRecord = [this](TDataSet* d) { EventStepDtlTableNewRecord(d); };

  AddFields(EventDtlTable, {"id", "code", "description", "realTimeNextExecutionDate", "realTimeLastExecutionDate"});
  Detail(EventDtlTable, MEventTriggerDataSource, QStringLiteral("eventPV"));
  AddFields(SelectedDayDtlTable, {"id", "day", "eventTriggerP"});
  Detail(SelectedDayDtlTable, MEventTriggerDataSource, QStringLiteral("selectedDayPV"));
  SelectedDayDtlTable->OnNewRecord = [this](TDataSet* d) { SelectedDayDtlTableNewRecord(d); };
  AddFields(EventTriggerDtlTable, {"id", "code", "description", "startDate", "endDate"});
  EventTriggerDtlTable->SetReadOnly(true);

  for (auto [table, index] : {std::pair{PredEventLinkTable, "eventLinkPredPV"}, std::pair{SuccEventLinkTable, "eventLinkSuccPV"}}) {
    AddFields(table, {"id", "type", "eventStepPredP", "eventStepSuccP", "eventStepPredP.code", "eventStepSuccP.code",
                      "eventStepPredP.eventP", "eventStepSuccP.eventP", "eventStepPredP.eventP.code",
                      "eventStepSuccP.eventP.code"});
    Detail(table, MEventStepDataSource, QLatin1String(index));
    table->OnNewRecord = [this](TDataSet* d) { LinkTableNewRecord(d); };
  }
  AddLookupText(*this, PredEventLinkTable, EventLinkTypeLookup, "type", "LkpType");
  auto* succType = MakeField<TStringField>(*this, *SuccEventLinkTable, QStringLiteral("LkpType"), fkLookup);
  succType->SetSize(240);
  succType->SetLookupDataSet(EventLinkTypeLookup);
  succType->SetKeyFields(QStringLiteral("type"));
  succType->SetLookupKeyFields(QStringLiteral("ID"));
  succType->SetLookupResultField(QStringLiteral("String"));

  AddFields(EventParameterTable, {"id", "number", "value", "serviceEventP"});
  AddFields(DistinctEventStepDtlTable, {"eventGroupP", "eventGroupP.code", "eventGroupP.description",
                                        "eventGroupP.realTimeLastExecutionDate",
                                        "eventGroupP.realTimeNextExecutionDate"});
  TOVFieldNames distinct(DistinctEventStepDtlTable);
  distinct.Add()->SetFieldName(QStringLiteral("eventGroupP"));
  DistinctEventStepDtlTable->SetDistinctFields(distinct);
  DistinctEventStepDtlTable->SetReadOnly(true);
  AddFields(ResumeTable, {"realTimeResume", "id", "realTimeStart", "realTimeStop", "realTimeStatus"});
  AddFields(LkpEventTable, {"id", "code", "description"});
  AddFields(LkpEventStepTable, {"id", "code", "eventP", "eventP.code"});
  AddFields(LkpPredEventLinkTable, {"id", "eventStepSuccP.code"});
  Detail(LkpPredEventLinkTable, MEventStepDataSource, QStringLiteral("eventLinkPredPV"));
  AddFields(LkpSuccEventLinkTable, {"id", "eventStepPredP.code"});
  Detail(LkpSuccEventLinkTable, MEventStepDataSource, QStringLiteral("eventLinkSuccPV"));
  MEventStepDataSource->OnDataChange = [this](TObject*, TField* field) {
    if (!field) MEventStepDataSourceDataChange();
  };
}

void TOVJobAutomationDataModule::MEventStepDataSourceDataChange() {
  // A step being inserted has no links yet.
  if (EventStepDtlTable->State() != dsInsert) LoadLinkedCodes();
}

void TOVJobAutomationDataModule::LoadLinkedCodes() {
  const bool steps = EventStepDtlTable->Active();
  const auto load = [steps](TOVTable* links, const char* field, QStringList& codes) {
    codes.clear();
    links->Close();
    if (!steps) return;
    links->Open();
    for (links->First(); !links->Eof(); links->Next()) codes << links->FieldByName(QLatin1String(field))->AsString();
  };
  load(LkpPredEventLinkTable, "eventStepSuccP.code", PredCodes);
  load(LkpSuccEventLinkTable, "eventStepPredP.code", SuccCodes);
}

std::vector<TOVTable*> TOVJobAutomationDataModule::PageTables() const {
  return {EventTriggerTable, EventPickerTable, ServiceEventTable, ShellEventTable, EventGroupTable,
          EventStepDtlTable, EventDtlTable,    SelectedDayDtlTable, EventTriggerDtlTable, PredEventLinkTable,
          SuccEventLinkTable, EventParameterTable, DistinctEventStepDtlTable};
}

void TOVJobAutomationDataModule::EventTriggerTableNewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("New Event Trigger"));
  dataSet->FieldByName(QStringLiteral("repetitionType"))->SetAsInteger(RepeatOnce);
  dataSet->FieldByName(QStringLiteral("startDate"))->SetAsDateTime(Now());
  dataSet->FieldByName(QStringLiteral("endDate"))->SetAsDateTime(COVAPIInvalidDateTime);
}

void TOVJobAutomationDataModule::EventTriggerTableCalcFields(TDataSet* dataSet) {
  TField* end = dataSet->FieldByName(QStringLiteral("endDate"));
  dataSet->FieldByName(QStringLiteral("CalcNoEndDate"))
      ->SetAsBoolean(end->IsNull() || end->AsDateTime() == COVAPIInvalidDateTime);
}

void TOVJobAutomationDataModule::EventStepDtlTableNewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("eventGroupP"))->SetAsInteger(PickedGroupID);
  dataSet->FieldByName(QStringLiteral("status"))->SetAsInteger(1);
}

void TOVJobAutomationDataModule::SelectedDayDtlTableNewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("eventTriggerP"))->SetAsInteger(EventTriggerTable->GetRecordID());
}

void TOVJobAutomationDataModule::LinkTableNewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("type"))->SetAsInteger(1);
}

void TOVJobAutomationDataModule::ExecutionDateGetText(TField* sender, QString& text) {
  text = sender->IsNull() || sender->AsDateTime() == COVAPIInvalidDateTime ? NotDefinedText
                                                                           : SysDateToDisplayStr(sender->AsDateTime());
}

void TOVJobAutomationDataModule::CommitAfterPost(TDataSet* dataSet) {
  auto* table = static_cast<TOVTable*>(dataSet);
  if (!table->AutoCommit() && table->Transaction()) table->Transaction()->Commit(true, false);
}
