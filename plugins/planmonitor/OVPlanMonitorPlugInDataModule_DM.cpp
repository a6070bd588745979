/*
 * Gives the monitor modules a common way to run metrics services and open the records they answer
 * with. Setters for the horizon and filter only mark the module as stale; RefreshIfNeeded then
 * refreshes the shared transaction, whose services react in their refresh handlers by closing
 * tables, setting arguments and starting. The form supplies the callbacks that start a service and
 * tell whether it runs. The remaining methods turn field values into display text.
 */
#include "plugins/planmonitor/OVPlanMonitorPlugInDataModule_DM.h"

#include <cmath>

#include "platform/vcl/DBFields.h"

namespace plan_monitor_dm {

using TBaseModule = TOVPlanMonitorPlugInDataModule;

const TFormResourceRegistration moduleResource(TBaseModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TBaseModule&>(instance);
  module.ServiceTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("ServiceTransaction"));
  // This transaction serves for running services and reading their results, so it can never
  // commit.
  module.ServiceTransaction->SetCanCommit(false);
  // Lookup tables are not put on ServiceTransaction, unlike the services and result tables added
  // below.
  auto lookup = [&module](const char* name, const char* className) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
    table->SetTableName(QString::fromLatin1(className));
    table->SetReadOnly(true);
    return table;
  };
  module.BuyerPlannerTable = lookup("BuyerPlannerTable", "BOBuyerPlanner");
  module.BuyerPlannerTable->SetRecordCacheSize(5);
  module.PlanningWIGTable = lookup("PlanningWIGTable", "BOPlanningWarehouseItemGroup");
  for (TOVTable* table : {module.BuyerPlannerTable, module.PlanningWIGTable}) module.ShowLongOperations(table);
});

double WholeDay(double date) { return std::trunc(date); }

}  // namespace plan_monitor_dm

using namespace plan_monitor_dm;

void TBaseModule::Construct() {
  TOVDataModule::Construct();
  for (const char* field : {"id", "code"}) BuyerPlannerTable->AddFieldByName(QString::fromLatin1(field));
  BuyerPlannerTable->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Code"));
  for (const char* field : {"code", "description", "id"}) PlanningWIGTable->AddFieldByName(QString::fromLatin1(field));
}

// Sharing ServiceTransaction is what lets one Refresh reach the service's refresh handlers.
TOVDBService* TBaseModule::AddMetricsService(const char* name, const char* serviceName) {
  auto* service = MakeComponent<TOVDBService>(*this, QString::fromLatin1(name));
  service->SetServiceName(QString::fromLatin1(serviceName));
  service->SetTransaction_(ServiceTransaction);
  return service;
}

TOVTable* TBaseModule::AddResultTable(const char* name, const char* className, const char* index) {
  auto* table = MakeComponent<TOVTable>(*this, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  table->SetIndexName(QString::fromLatin1(index));
  table->SetTransaction_(ServiceTransaction);
  table->SetReadOnly(true);
  return table;
}

TDataSource* TBaseModule::AddDataSource(const char* name, TDataSet* dataSet) {
  auto* source = MakeComponent<TDataSource>(*this, QString::fromLatin1(name));
  source->SetDataSet(dataSet);
  return source;
}

// Opening and scrolling both end the long operation; its start is tied to BeforeScroll.
void TBaseModule::ShowLongOperations(TOVTable* table) {
  table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
  table->AfterOpen = table->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
}

// The ready-made cycle for a service with one result table. The callback must set the arguments on
// each run, just before the start. A failed run or a missing answer leaves the table closed.
void TBaseModule::OpenAnswerOnRefresh(TOVDBService* service, TOVTable* table,
                                      std::function<void(TOVDBService*)> arguments) {
  service->OnBeforeRefresh = [this, table](TOVDBService* s) {
    if (!IsRunning(s)) table->Close();
  };
  service->OnAfterRefresh = [this, table, arguments = std::move(arguments)](TOVDBService* s) {
    if (IsRunning(s)) return;
    arguments(s);
    StartService(s, [this, s, table](int32_t code) {
      const int32_t answer = code == 0 ? ReturnedRecordID(s) : COVAPIInvalidRecordID;
      if (answer == COVAPIInvalidRecordID) return;
      table->Open();
      table->SetRecordID(answer);
    });
  };
}

// The filter starts as "none" before the lookup tables open, since an override of OpenLookupTables
// may already read it.
void TBaseModule::AfterConstruction() {
  TOVDataModule::AfterConstruction();
  FilterId = COVAPIInvalidRecordID;
  OpenLookupTables();
}

void TBaseModule::OpenLookupTables() {
  if (!PlanningWIGTable->Active()) PlanningWIGTable->Open();
}

// The flag is cleared after the refresh, so if that throws, the next call tries again. Several
// changed settings cost one refresh.
void TBaseModule::RefreshIfNeeded() {
  if (!NeedsRefresh) return;
  ServiceTransaction->Refresh();
  NeedsRefresh = false;
}

// The time of day is dropped: 45000.75 becomes 45000.
void TBaseModule::SetHorizonStart(double date) {
  HorizonStart = WholeDay(date);
  NeedsRefresh = true;
}

void TBaseModule::SetHorizonEnd(double date) {
  HorizonEnd = WholeDay(date);
  NeedsRefresh = true;
}

void TBaseModule::SetFilterId(int32_t id) {
  FilterId = id;
  NeedsRefresh = true;
}

// Without the international service the length is rounded up to whole days and is at least one:
// start 45000 with end 45002 gives 45002, while equal dates give 45001.
double TBaseModule::ServiceEndDate() {
  if (ComPtr<IOVIntlService> intl = GetIntlService()) return intl->RoundUpToWholeDays(HorizonStart, HorizonEnd);
  return HorizonStart + std::max(1.0, std::ceil(HorizonEnd - HorizonStart));
}

// The field holds days, but DurationToStr takes seconds: 2.5 days are passed as 216000. The two
// infinite marks are tested first, or they would be formatted as huge durations.
void TBaseModule::GetFieldAsDays(TField* sender, QString& text, bool) {
  text.clear();
  try {
    if (sender->IsNull()) return;
    const double days = sender->AsFloat();
    if (days == PlanMonitorInfiniteDays)
      text = Message(SPlanMonitorInfinite);
    else if (days < -2147483646)
      text = Message(SPlanMonitorMinusInfinite);
    else
      text = DurationToStr(days * 86400.0, DisplayPrecision, DisplayUnit);
  } catch (const std::exception&) {
    // A failure shows as an empty cell instead of interrupting the drawing.
    text.clear();
  }
}

// The value is already in seconds here, so it is not multiplied as in GetFieldAsDays.
void TBaseModule::GetFieldAsDuration(TField* sender, QString& text, bool) {
  text.clear();
  try {
    if (!sender->IsNull()) text = DurationToStr(sender->AsFloat(), DisplayPrecision, DisplayUnit);
  } catch (const std::exception&) {
    text.clear();
  }
}

// An index past the service's last argument is ignored. Null clears the argument, so no value from
// an earlier run remains.
void TBaseModule::SetArgument(TOVDBService* service, int32_t index, const OleVariant& value) {
  if (index >= service->GetArgumentCount()) return;
  ComPtr<IOVArgument> argument = service->GetArgument(index);
  if (value.IsNull())
    argument->Clear();
  else
    argument->Set_Value(value);
}

// Goes through text to accept any value that reads as an integer; null, empty or other text gives
// the invalid ID.
int32_t TBaseModule::ReturnedRecordID(TOVDBService* service) {
  ComPtr<IOVFieldValue> returned = service->GetReturnValue();
  const OleVariant value = returned ? returned->Get_Value() : OleVariant();
  if (value.IsNull() || value.IsEmpty()) return COVAPIInvalidRecordID;
  bool isNumber = false;
  const int32_t id = value.ToString().toInt(&isNumber);
  return isNumber ? id : COVAPIInvalidRecordID;
}

// Without a callback the service counts as not running.
bool TBaseModule::IsRunning(TOVDBService* service) {
  return OnIsDBServiceRunning && OnIsDBServiceRunning(service->GetService().get());
}

// With no start callback, nothing happens and done is not called. The completion uses this module,
// so the module must outlive the run.
void TBaseModule::StartService(TOVDBService* service, const std::function<void(int32_t code)>& done) {
  if (!OnStartDBService) return;
  StartBusy();
  // The busy state ends with the completion, which also comes for a start that fails.
  OnStartDBService(service->GetService().get(), 0, [this, done](IOVDBService*, int32_t, int32_t code, bool) {
    // Ends the busy state even if done throws; otherwise StartBusy would stay unmatched.
    struct TEnd {
      TBaseModule* module;
      ~TEnd() { module->EndBusy(); }
    } end{this};
    done(code);
  });
}

// Empty when there is no international service.
QString TBaseModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}
