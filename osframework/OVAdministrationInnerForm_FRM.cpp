/*
 * Gives an administration page its transactions, its data module and its read-only state. The page
 * takes two transactions from its host while it is constructed, then creates the data module its
 * class names and connects the transactions. While it is registered with its container it listens
 * on a broadcast channel and updates its read-only state, which follows the change log
 * transaction. An inner object on the page's controler offers the same transactions onward and
 * turns exceptions into HRESULTs.
 */
#include "osframework/OVAdministrationInnerForm_FRM.h"

#include "foundation/OVIntegerList_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "osframework/OVDatamodule_DM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/Exceptions.h"

namespace {

const TFormResourceRegistration administrationPageResource(TOVAdministrationInnerForm::StaticClass(),
                                                           [](TComponent&) {});

// Never returns null: a missing container and one that does not offer the interface end in the
// same exception, so the constructor can use the result unchecked.
ComPtr<IOVDataSource> HostDataSource(const TOVContainedFormArgs& args) {
  ComPtr<IOVDataSource> source = args.Container ? QueryTo<IOVDataSource>(args.Container.get()) : nullptr;
  if (!source)
    throw EOleSysError(QStringLiteral("An administration page needs a host that offers its transactions."),
                       E_NOINTERFACE);
  return source;
}

}  // namespace

TOVAdministrationInnerForm::TOVAdministrationInnerForm(const TOVContainedFormArgs& args) : TOVCompoundForm(args) {
  FormType = FormTypeInnerPage;
  const ComPtr<IOVDataSource> host = HostDataSource(args);
  // A failing HRESULT becomes an exception here and the page is not built. Success does not prove
  // that a transaction was given, which is why the methods below test ChangeLogTransaction before
  // using it.
  OleCheck(host->Get_BRTriggerTransaction(BRTriggerTransaction));
  OleCheck(host->Get_ChangeLogTransaction(ChangeLogTransaction));
}

void TOVAdministrationInnerForm::AfterConstruction() {
  TOVCompoundForm::AfterConstruction();
  // Asked for here and not in the constructor, because a base class constructor cannot reach the
  // overrides of a derived page.
  const TDataModuleClass moduleClass = GetDataModuleClass();
  if (!moduleClass)
    throw Exception(QStringLiteral("Abstract error: %1 names no data module class.").arg(ClassName()));
  DataModule = dynamic_cast<TOVDataModule*>(moduleClass.Create(this));
  TOVDataModule::ConnectTransactions(this, BRTriggerTransaction.get(), ChangeLogTransaction.get());
  // Comes after the transactions are connected, so the first state is set on a page that is fully
  // wired.
  UpdateReadOnlyState();
}

void TOVAdministrationInnerForm::BeforeDestruction() {
  // The module goes before the base class takes the form down, so it never outlives the page it
  // was created for; the pointer is cleared for code that runs later in the teardown.
  if (DataModule) {
    DataModule->Free();
    DataModule = nullptr;
  }
  TOVCompoundForm::BeforeDestruction();
}

void TOVAdministrationInnerForm::CreateInnerObjects() { new TOVCompoundFormInnerObject(FormControler()); }

void TOVAdministrationInnerForm::CreateExtraInnerObjects() {
  TOVCompoundForm::CreateExtraInnerObjects();
  new TOVAdminDataSourceInnerObject(FormControler());
}

ComPtr<IOVSession> TOVAdministrationInnerForm::GetSession() {
  return ChangeLogTransaction ? ChangeLogTransaction->Get_Session() : ComPtr<IOVSession>();
}

// Without a change log transaction the page counts as writable.
bool TOVAdministrationInnerForm::GetReadOnly() { return ChangeLogTransaction && ChangeLogTransaction->Get_ReadOnly(); }

// Connects and disconnects under the same conditions, and does nothing when there is no browser
// form, no subscriber interface on the controler or no broadcast service.
void TOVAdministrationInnerForm::ConnectReadOnlyChannel(bool connecting) {
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  ComPtr<IOVBroadcastService> service = GetBroadcastService();
  if (!subscriber || !service) return;
  if (connecting)
    service->ConnectToChannel(COVAdministrationReadOnlyChannel, subscriber.get());
  else
    service->DisconnectFromChannel(COVAdministrationReadOnlyChannel, subscriber.get());
}

void TOVAdministrationInnerForm::AfterRegistrationWithContainer() {
  TOVCompoundForm::AfterRegistrationWithContainer();
  ConnectReadOnlyChannel(true);
}

void TOVAdministrationInnerForm::BeforeUnregistrationFromContainer() {
  TOVCompoundForm::BeforeUnregistrationFromContainer();
  ConnectReadOnlyChannel(false);
}

void TOVAdministrationInnerForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVCompoundForm::ReceiveBroadcast(channel, sender, data);
  // The broadcast serves only as a signal: its data is not read here.
  if (channel == COVAdministrationReadOnlyChannel) UpdateReadOnlyState();
}

void TOVAdministrationInnerForm::NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) {
  TOVCompoundForm::NotificationFromContainer(id, params, passOn);
  if (id == COVAdministrationCancelNotification) {
    Cancelled = true;
  } else if (id == COVAdministrationPageLeftNotification) {
    // The parameter carries the verb GUID of the page being left, so of several pages told, only
    // the one whose own GUID matches runs BeforePageChange.
    if (params.ToString() == GetVerbGUID()) BeforePageChange();
  }
}

// ---------------------------------------------------------------------------
// TOVAdminDataSourceInnerObject

TOVAdministrationInnerForm* TOVAdminDataSourceInnerObject::GetAdministrationInnerForm() const {
  // No controler or no form gives null, which Run treats as nothing to do; a form of another class
  // is an error and throws.
  TOVContainerForm* form = Controler() ? Controler()->ControledForm() : nullptr;
  if (!form) return nullptr;
  auto* page = dynamic_cast<TOVAdministrationInnerForm*>(form);
  if (!page) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  return page;
}

template <class F>
HRESULT TOVAdminDataSourceInnerObject::Run(F&& body) {
  try {
    if (TOVAdministrationInnerForm* page = GetAdministrationInnerForm()) body(*page);
    return S_OK;
  } catch (...) {
    return SafeCallException(std::current_exception());
  }
}

HRESULT TOVAdminDataSourceInnerObject::Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) {
  // Cleared first, because Run may skip the body or fail; the caller then gets null and not an old
  // pointer.
  value.Reset();
  return Run([&](TOVAdministrationInnerForm& page) { value = page.BRTriggerTransaction; });
}

HRESULT TOVAdminDataSourceInnerObject::Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) {
  value.Reset();
  return Run([&](TOVAdministrationInnerForm& page) { value = page.ChangeLogTransaction; });
}

HRESULT TOVAdminDataSourceInnerObject::OnUpdatesAvailable(IOVTransaction* transaction) {
  return Run([&](TOVAdministrationInnerForm& page) { page.OnUpdatesAvailable(transaction); });
}

HRESULT TOVAdminDataSourceInnerObject::Get_ClassesUsed(OleVariant& value) {
  // Empty unless the body gets to its last line, so a caller that receives S_OK may still find no
  // array here.
  value = OleVariant();
  return Run([&](TOVAdministrationInnerForm& page) {
    TOVSortedIntegerList classes;
    // The session pointer comes from a temporary ComPtr that lives until this call returns; it is
    // null when the page has no change log transaction.
    GetClassesUsedByForm(&page, page.GetSession().get(), classes, false, false);
    value = classes.GetAsVariantArray();
  });
}
