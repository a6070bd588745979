// TOVDataModalForm.
//
// - `TOVDataModalForm` (`OVDataModalForm_FRM`, a `TOVMasterDetailModalForm`): in `AfterConstruction` it asks its
//   container's `IOVDataSource` for the BR-trigger and change-log (a container that is no data form fails the
//   construction), makes the data module of `GetDataModuleClass` (none in the base) owned by the form, binds its
//   own components with `TOVDataModule::ConnectTransactions`, gives data sources `DataSourceStateChange` (a table
//   whose source starts editing reports a data change at once) and integer duration fields of tables the duration
//   text, then installs the report redirects of its proxies and tables; traces "+TOVDataModalForm.Create" ...
//   "-TOVDataModalForm.AfterConstruction". Its inner object `TOVDataModalFormInnerObject` answers `IOVDataSource`:
//   the two borrowed transactions and a fresh `GetClassesUsedByForm` list on every `Get_ClassesUsed`. The module is
//   freed in `BeforeDestruction`, before the other components. The form neither commits nor rolls back: its edits
//   are in the opener's transactions.

#include "osframework/OVDataModalForm_FRM.h"

#include "data/OVDataSet_CMP.h"
#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVDatamodule_DM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"

namespace {
const TFormResourceRegistration dataModalFormResource(TOVDataModalForm::StaticClass(), [](TComponent&) {});
}  // namespace

TOVDataModalForm::TOVDataModalForm(const TOVContainedFormArgs& args) : TOVMasterDetailModalForm(args) {}

void TOVDataModalForm::BeforeDestruction() {
  Trace(QStringLiteral("+TOVDataModalForm.Destroy"));
  if (DataModule) {
    DataModule->Free();
    DataModule = nullptr;
  }
  TOVMasterDetailModalForm::BeforeDestruction();
  Trace(QStringLiteral("-TOVDataModalForm.Destroy"));
}

void TOVDataModalForm::Trace(const QString& text) {
  if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(4, text);
}

void TOVDataModalForm::AfterConstruction() {
  TOVMasterDetailModalForm::AfterConstruction();
  Trace(QStringLiteral("+TOVDataModalForm.Create"));
  ComPtr<IOVDataSource> opener = ContainerForm ? QueryTo<IOVDataSource>(ContainerForm.get()) : ComPtr<IOVDataSource>();
  if (!opener) throw Exception(QStringLiteral("A data modal form needs a container that is a data form."));
  OleCheck(opener->Get_BRTriggerTransaction(BRTriggerTransaction));
  OleCheck(opener->Get_ChangeLogTransaction(ChangeLogTransaction));
  if (const TDataModuleClass moduleClass = GetDataModuleClass())
    DataModule = dynamic_cast<TOVDataModule*>(moduleClass.Create(this));
  TOVDataModule::ConnectTransactions(this, BRTriggerTransaction.get(), ChangeLogTransaction.get());
  BindDataFormComponents(this, [this](TObject* sender) { DataSourceStateChange(sender); });
  Trace(QStringLiteral("-TOVDataModalForm.Create"));

  Trace(QStringLiteral("+TOVDataModalForm.AfterConstruction"));
  RedirectComponentReports(this);
  Trace(QStringLiteral("-TOVDataModalForm.AfterConstruction"));
}

void TOVDataModalForm::CreateInnerObjects() { new TOVDataModalFormInnerObject(FormControler()); }

ComPtr<IOVSession> TOVDataModalForm::GetSession() {
  return ChangeLogTransaction ? ChangeLogTransaction->Get_Session() : ComPtr<IOVSession>();
}

void TOVDataModalForm::DataSourceStateChange(TObject* sender) {
  auto* source = dynamic_cast<TDataSource*>(sender);
  if (!source || !IsEditMode(source->State())) return;
  if (auto* table = dynamic_cast<TOVTable*>(source->DataSet())) table->NotifyDataChange();
}

void TOVDataModalForm::RedirectSafeCallException(TObject*, const QString& exceptionClassName, const QString& message,
                                                 quintptr address, const QString& objectClassName, bool silent) {
  HandleSafeCallException(exceptionClassName, message, int32_t(address), objectClassName, silent);
}

void TOVDataModalForm::RedirectTrace(TObject*, const QString& text, TOVDBTraceEventLevel level) {
  if (ComPtr<IOVTraceService> trace = GetTraceService()) trace->Trace(ConvertDBTraceLevel(level), text);
}

void TOVDataModalForm::RedirectLogError(TObject*, const QString& text, TOVDBTraceEventLevel level) {
  if (ComPtr<IOVEventLogService> log = GetEventLogService()) log->LogEvent(ConvertDBTraceLevel(level), text);
}

// ---------------------------------------------------------------------------
// TOVDataModalFormInnerObject

TOVDataModalForm* TOVDataModalFormInnerObject::GetDataModalForm() const {
  return dynamic_cast<TOVDataModalForm*>(GetContainedForm());
}

HRESULT TOVDataModalFormInnerObject::Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guard([&](TOVContainedForm*) {
    if (TOVDataModalForm* form = GetDataModalForm()) value = form->BRTriggerTransaction;
  });
}

HRESULT TOVDataModalFormInnerObject::Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Guard([&](TOVContainedForm*) {
    if (TOVDataModalForm* form = GetDataModalForm()) value = form->ChangeLogTransaction;
  });
}

HRESULT TOVDataModalFormInnerObject::OnUpdatesAvailable(IOVTransaction* transaction) {
  return Guard([&](TOVContainedForm*) {
    if (TOVDataModalForm* form = GetDataModalForm()) form->OnUpdatesAvailable(transaction);
  });
}

HRESULT TOVDataModalFormInnerObject::Get_ClassesUsed(OleVariant& value) {
  value = OleVariant();
  return Guard([&](TOVContainedForm*) {
    TOVDataModalForm* form = GetDataModalForm();
    if (!form) return;
    TOVSortedIntegerList classes;
    GetClassesUsedByForm(form, form->GetSession().get(), classes, false, false);
    value = classes.GetAsVariantArray();
  });
}
