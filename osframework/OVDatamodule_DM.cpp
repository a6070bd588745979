// TOVDataModule, the data module base.
//
// - `TOVDataModule` (a `TDataModule`, made with `TDataModule::Create<T>(owner)` or `DataModuleClassOf<T>()`; every
//   class from T up to `TOVDataModule` needs its builder, else `CheckClassResource` fails): the owner is a
//   contained form whose controller answers `IOVDataSource`. Its own builder sets `OldCreateOrder`, so a derived
//   module's `OnCreate` runs before the base binds anything. `Construct` then fetches the owner's change-log and
//   BR-trigger transactions (`ResetTransactions`; an owner without a data source fails the construction) and
//   `ConnectTransactions` binds only what has nothing yet: transaction components without a parent become children
//   of the change-log, tables without a transaction work in the BR-trigger, enumeration lookups without a session
//   take the change-log's; float fields that are no money and have no text handler get `FloatFieldGetText`, integer
//   data fields of a table whose class field is a duration (`IsDurationTableField` of `OVOSFrameworkUtils_UNT`) get
//   `DurationFieldGetText` (precision from the field's definition, 2 without one). `AfterConstruction` gives every
//   proxy and table the redirects of its trace, log and safecall reports (to the owner's trace and event-log
//   services through `ConvertDBTraceLevel`, and to its `HandleSafeCallException`), a module transaction that can
//   commit `DoDataChange` (the owning data applet's `SetDirty(true)`), and tables the busy hooks
//   (`StartLongOperation` only on record 1 of several, off both ends, once until `EndLongOperation`).
//   `EnforcePreferences` puts the precision into the fields and the texts (`DurationToStr` also the unit, unless it
//   is "b" or locked). `OpenTables`, `CloseTables` (last component first, each traced at level 3 as name and index,
//   "Orders3") and `RefreshTables` are virtual; `Free` closes the tables before the transactions go. The owner is
//   read from `Owner()` each time (no cached pointer): once the owner lets go of the module, `GetContainedForm` is
//   nil with a level-3 trace line. Server-service components without a transaction work in the BR-trigger and
//   signals without a session in its session; a module transaction in which a server-service component (its
//   `Transaction_`) runs without an `OnAfterRefresh` handler gets `DoUpdatesAvailable`.

#include "osframework/OVDatamodule_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVContainedForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/Forms.h"

namespace {

// No components; the old create order, so that a derived module's OnCreate
// runs before the base binds its components.
const TFormResourceRegistration dataModuleResource(TOVDataModule::StaticClass(), [](TComponent& instance) {
  static_cast<TOVDataModule&>(instance).SetOldCreateOrder(true);
});

constexpr int32_t kTraceWarning = 3;
constexpr int32_t kTraceInformation = 4;

// A server-service component of the owner runs in the transaction component
// and does not refresh itself after a refresh.
bool RunsServiceWithoutRefreshHandler(const TComponent& owner, const TOVTransaction* transaction) {
  for (int i = 0; i < owner.ComponentCount(); ++i)
    if (auto* service = dynamic_cast<TOVDBService*>(owner.Components(i));
        service && service->Transaction_() == transaction && !service->OnAfterRefresh)
      return true;
  return false;
}

}  // namespace

TOVDataModule::TOVDataModule(TComponent* owner) : TDataModule(owner) {}

void TOVDataModule::Construct() {
  CheckClassResource(ClassType(), &TOVDataModule::StaticClass());
  m_afterConstruction = false;
  TDataModule::Construct();
  m_preferencesEnforced = false;
  m_durUnitLocked = false;
  m_longOperationRunning = false;
  Trace(kTraceInformation, QStringLiteral("+TOVDataModule.Create"));
  ResetTransactions();
  InstallFieldFormatters();
  Trace(kTraceInformation, QStringLiteral("-TOVDataModule.Create"));
}

void TOVDataModule::InstallFieldFormatters() {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* field = dynamic_cast<TField*>(Components(i));
    if (!field || field->OnGetText) continue;
    if (auto* number = dynamic_cast<TFloatField*>(field); number && !number->Currency())
      field->OnGetText = [this](TField* f, QString& text, bool displayText) { FloatFieldGetText(f, text, displayText); };
    else if (IsDurationTableField(field))
      field->OnGetText = [this](TField* f, QString& text, bool displayText) { DurationFieldGetText(f, text, displayText); };
  }
}

void TOVDataModule::AfterConstruction() {
  m_afterConstruction = true;
  TDataModule::AfterConstruction();
  Trace(kTraceInformation, QStringLiteral("+TOVDataModule.AfterConstruction"));
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* component = Components(i);
    if (auto* proxy = dynamic_cast<TOVProxy*>(component)) {
      RedirectReports(*proxy);
      auto* transaction = dynamic_cast<TOVTransaction*>(proxy);
      if (!transaction) continue;
      if (!transaction->OnDataChange && transaction->CanCommit())
        transaction->OnDataChange = [this](TOVReadWriteTransaction* t) { DoDataChange(t); };
      if (!transaction->OnUpdatesAvailable && RunsServiceWithoutRefreshHandler(*this, transaction))
        transaction->OnUpdatesAvailable = [this](TOVTransaction* t) { DoUpdatesAvailable(t); };
    } else if (auto* table = dynamic_cast<TOVTable*>(component)) {
      table->OnStartRemoteOperation = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
      table->OnEndRemoteOperation = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
      RedirectReports(*table);
    }
  }
  Trace(kTraceInformation, QStringLiteral("-TOVDataModule.AfterConstruction"));
}

void TOVDataModule::RedirectReports(TOVComponentReports& component) {
  component.OnSafeCallException = [this](TObject* sender, const QString& exceptionClassName, const QString& message,
                                         quintptr address, const QString& objectClassName, bool silent) {
    RedirectSafeCallException(sender, exceptionClassName, message, address, objectClassName, silent);
  };
  component.OnTrace = [this](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
    RedirectTrace(sender, text, level);
  };
  component.OnLogError = [this](TObject* sender, const QString& text, TOVDBTraceEventLevel level) {
    RedirectLogError(sender, text, level);
  };
}

void TOVDataModule::DestroyModule() {
  Trace(kTraceInformation, QStringLiteral("+TOVDataModule.Destroy"));
  CloseTables();
  m_brTrigger.Reset();
  m_changeLog.Reset();
  Trace(kTraceInformation, QStringLiteral("-TOVDataModule.Destroy"));
  m_eventLogService.Reset();
  m_intlService.Reset();
  m_traceService.Reset();
  TDataModule::DestroyModule();
}

// ---- transactions

void TOVDataModule::ResetTransactions() {
  const ComPtr<IOVDataSource> dataSource = GetDataSource();
  if (!dataSource)
    throw EInvalidOperation(QStringLiteral("%1: the owner offers no data source").arg(ClassName()));
  ComPtr<IOVTransaction> changeLog, brTrigger;
  OleCheck(dataSource->Get_ChangeLogTransaction(changeLog));
  OleCheck(dataSource->Get_BRTriggerTransaction(brTrigger));
  SetTransactions(brTrigger.get(), changeLog.get());
}

void TOVDataModule::SetTransactions(IOVTransaction* brTrigger, IOVTransaction* changeLog) {
  bool changed = false;
  if (m_brTrigger.get() != brTrigger) {
    m_brTrigger = ComPtr<IOVTransaction>(brTrigger);
    changed = true;
  }
  if (m_changeLog.get() != changeLog) {
    m_changeLog = ComPtr<IOVTransaction>(changeLog);
    changed = true;
  }
  if (changed) ConnectTransactions(this, m_brTrigger.get(), m_changeLog.get());
}

void TOVDataModule::ConnectTransactions(TComponent* owner, IOVTransaction* brTrigger, IOVTransaction* changeLog) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* component = owner->Components(i);
    if (auto* transaction = dynamic_cast<TOVBaseTransaction*>(component)) {
      if (!transaction->GetParentTransaction()) transaction->SetParentTransaction(changeLog);
    } else if (auto* table = dynamic_cast<TOVTable*>(component)) {
      if (!table->Transaction()) table->SetTransaction(brTrigger);
    } else if (auto* service = dynamic_cast<TOVDBService*>(component)) {
      if (!service->GetTransaction()) service->SetTransaction(brTrigger);
    } else if (auto* signal = dynamic_cast<TOVSignal*>(component)) {
      if (!signal->GetSession() && brTrigger) signal->SetSession(brTrigger->Get_Session().get());
    } else if (auto* lookup = dynamic_cast<TOVEnumWithIDLookupDataSet*>(component)) {
      if (!lookup->GetSession() && changeLog) lookup->SetSession(changeLog->Get_Session().get());
    }
  }
}

// ---- the owner and its services

TOVContainedForm* TOVDataModule::GetContainedForm() {
  // The owner lets go of the module before freeing it.
  auto* form = dynamic_cast<TOVContainedForm*>(Owner());
  if (!form && m_traceService) m_traceService->Trace(kTraceWarning, ClassName() + QStringLiteral(": ContainedForm accessed in destructor"));
  return form;
}

ComPtr<IOVDataSource> TOVDataModule::GetDataSource() {
  try {
    TOVContainedForm* form = GetContainedForm();
    return form ? QueryTo<IOVDataSource>(form->GetFormControlerInterface()) : ComPtr<IOVDataSource>();
  } catch (...) {
    return {};
  }
}

ComPtr<IOVSession> TOVDataModule::GetSession() { return m_changeLog ? m_changeLog->Get_Session() : ComPtr<IOVSession>(); }

bool TOVDataModule::GetReadOnly() { return m_changeLog && m_changeLog->Get_ReadOnly(); }

ComPtr<IOVBrowserForm> TOVDataModule::GetBrowserForm() {
  TOVContainedForm* form = GetContainedForm();
  return form ? form->GetBrowserForm() : ComPtr<IOVBrowserForm>();
}

ComPtr<IOVEventLogService> TOVDataModule::GetEventLogService() {
  if (!m_eventLogService)
    if (TOVContainedForm* form = GetContainedForm()) m_eventLogService = form->GetEventLogService();
  return m_eventLogService;
}

ComPtr<IOVIntlService> TOVDataModule::GetIntlService() {
  if (!m_intlService)
    if (TOVContainedForm* form = GetContainedForm()) m_intlService = form->GetIntlService();
  return m_intlService;
}

ComPtr<IOVTraceService> TOVDataModule::GetTraceService() {
  if (!m_traceService)
    if (TOVContainedForm* form = GetContainedForm()) m_traceService = form->GetTraceService();
  return m_traceService;
}

void TOVDataModule::Trace(int32_t level, const QString& text) {
  if (const ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(level, text);
}

void TOVDataModule::StartBusy() {
  if (TOVContainedForm* form = GetContainedForm()) form->StartBusy();
}

void TOVDataModule::EndBusy() {
  if (TOVContainedForm* form = GetContainedForm()) form->EndBusy();
}

// ---- texts by the preferences

QString TOVDataModule::DurationToStr(double value, int32_t precision, TOVDurUnit unit) const {
  if (m_preferencesEnforced) {
    precision = m_precision;
    if (!m_durUnitLocked && m_durUnitPref != QLatin1String("b")) unit = DurUnitPrefStrToDurUnit(m_durUnitPref);
  }
  return ::DurationToStr(value, precision, unit);
}

QString TOVDataModule::DurationToStrBest(double value, int32_t precision, TOVDurUnit unit) const {
  return ::DurationToStr(value, m_preferencesEnforced ? m_precision : precision, unit);
}

QString TOVDataModule::FloatToString(double value, int32_t precision, bool displayText) const {
  return ::FloatToString(value, m_preferencesEnforced ? m_precision : precision, displayText);
}

QString TOVDataModule::PercentageToString(double value, bool displayText) const {
  return ::PercentageToString(value, 0, displayText);
}

void TOVDataModule::SetOnStartLongOperation(const TNotifyEvent&) {
  Trace(kTraceWarning,
        ClassName() + QStringLiteral(": OnStartLongOperation should not be set, it exists only for backward compatibility"));
}

void TOVDataModule::SetOnEndLongOperation(const TNotifyEvent&) {
  Trace(kTraceWarning,
        ClassName() + QStringLiteral(": OnEndLongOperation should not be set, it exists only for backward compatibility"));
}

void TOVDataModule::EnforcePreferences(int32_t precision, const QString& durUnitPref, bool unitLocked) {
  m_precision = precision;
  m_durUnitPref = durUnitPref;
  m_durUnitLocked = unitLocked;
  m_preferencesEnforced = true;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* dataSet = dynamic_cast<TDataSet*>(Components(i));
    if (!dataSet) continue;
    for (int f = 0; f < dataSet->FieldCount(); ++f) {
      TField* field = dataSet->Fields()[f];
      if (field->DataType() == ftInteger) {
        if (field->FieldNo() <= 0)
          field->SetTag(precision);
        else if (field->FieldNo() <= dataSet->FieldDefs().Count())
          dataSet->FieldDefs().Items(field->FieldNo() - 1)->SetPrecision(precision);
      } else if (auto* number = dynamic_cast<TFloatField*>(field);
                 number && field->DataType() == ftFloat && !number->Currency()) {
        number->SetPrecision(precision);
      }
    }
  }
}

// ---- field texts

void TOVDataModule::PercentageFieldGetText(TField* sender, QString& text, bool displayText) {
  text = sender->IsNull() ? QString() : PercentageToString(sender->AsFloat() * 100, displayText);
}

void TOVDataModule::FloatFieldGetText(TField* sender, QString& text, bool displayText) {
  text = sender->IsNull() ? QString() : FloatToString(sender->AsFloat(), 2, displayText);
}

void TOVDataModule::DurationFieldGetText(TField* sender, QString& text, bool) {
  text.clear();
  if (sender->IsNull()) return;
  int32_t precision = 2;
  if (auto* table = dynamic_cast<TOVTable*>(sender->DataSet()))
    if (const TOVFieldDef* def = table->GetOVFieldDef(sender->FieldNo())) precision = def->Precision();
  text = DurationToStr(sender->AsInteger(), precision, ovduAuto);
}

// ---- busy state and transaction events

void TOVDataModule::StartLongOperation(TDataSet* dataSet) {
  // Only a fetch past the first of several records takes long enough.
  if (dataSet->RecNo() != 1 || dataSet->Bof() || dataSet->Eof() || dataSet->RecNo() == dataSet->RecordCount() ||
      m_longOperationRunning)
    return;
  m_longOperationRunning = true;
  StartBusy();
}

void TOVDataModule::EndLongOperation(TDataSet*) {
  if (!m_longOperationRunning) return;
  m_longOperationRunning = false;
  EndBusy();
}

void TOVDataModule::DoDataChange(TOVReadWriteTransaction*) {
  if (auto* applet = dynamic_cast<TOVDataAppletForm*>(GetContainedForm())) applet->SetDirty(true);
}

void TOVDataModule::DoUpdatesAvailable(TOVTransaction* transaction) {
  if (transaction->OnAfterRefresh) return;
  if (const ComPtr<IOVDataSource> dataSource = GetDataSource())
    OleCheck(dataSource->OnUpdatesAvailable(transaction->GetTransaction().get()));
}

// ---- redirects

void TOVDataModule::RedirectSafeCallException(TObject*, const QString& exceptionClassName, const QString& message,
                                              quintptr address, const QString& objectClassName, bool silent) {
  // The address only informs: the form's report takes 32 bits of it.
  if (TOVContainedForm* form = GetContainedForm())
    form->HandleSafeCallException(exceptionClassName, message, int32_t(address), objectClassName, silent);
}

void TOVDataModule::RedirectTrace(TObject*, const QString& text, TOVDBTraceEventLevel level) {
  Trace(ConvertDBTraceLevel(level), text);
}

void TOVDataModule::RedirectLogError(TObject*, const QString& text, TOVDBTraceEventLevel level) {
  if (const ComPtr<IOVEventLogService> log = GetEventLogService()) log->LogEvent(ConvertDBTraceLevel(level), text);
}

// ---- tables

void TOVDataModule::OpenTables() {
  Trace(kTraceInformation, QStringLiteral("+TOVDataModule.OpenTables"));
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* table = dynamic_cast<TOVTable*>(Components(i)); table && table->GetClassID() != COVAPIInvalidClassID)
      table->Open();
  Trace(kTraceInformation, QStringLiteral("-TOVDataModule.OpenTables"));
}

void TOVDataModule::CloseTables() {
  Trace(kTraceInformation, QStringLiteral("+TOVDataModule.CloseTables"));
  for (int i = ComponentCount() - 1; i >= 0; --i)
    if (auto* table = dynamic_cast<TOVTable*>(Components(i))) {
      Trace(kTraceWarning, table->Name() + QString::number(i));
      table->Close();
    }
  Trace(kTraceInformation, QStringLiteral("-TOVDataModule.CloseTables"));
}

void TOVDataModule::RefreshTables() {
  Trace(kTraceInformation, QStringLiteral("+TOVDataModule.RefreshTables"));
  CloseTables();
  OpenTables();
  Trace(kTraceInformation, QStringLiteral("-TOVDataModule.RefreshTables"));
}
