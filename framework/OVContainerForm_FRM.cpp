// The form controller and the container form.
//
// - `TOVContainerForm` (`OVContainerForm_FRM`) keeps no list of its contained forms: they are the sinks of its
//   controller's `IOVContainedForm` connection point, made by `TOVContainerFormInnerObject` (which descendants
//   create); the point's connect handler connects back on the contained form's `IOVContainerForm` point and places
//   the form into the host the virtual lookups choose (a `TPageControl` gets a sheet each; a document's tab is
//   hidden).
// - Cookies are ids of `THandleTable::Global()` (kind `HandleKindContainedForm`) made at registration and removed
//   at unregistration; the host control's `Tag` holds one. `Get_FormControler` gives the controller's id
//   (`HandleKindFormControler`); parent windows travel as window ids (`Handle()`).
// - Services come through `GetBrowserForm()` asked for the service's interface, held in a `TOVThreadSafeInterface`
//   (`framework/OVFrameworkServices_TLB.h` declares the service interfaces the forms use).
// - Persistent properties: string values "User_<name>" under `GetHistoryRegistryKey()` in the user hive, as typed
//   value texts (`VariantToRegistryString`).
//
// - `TOVFormControler` (`OVContainerForm_FRM`) is a form's COM identity: an outer aggregation object with its
//   connection points as its first inner object, holding a reference to itself until `ClearSelfReference`.
//   `TOVFormInnerObject` is the base of the forms' inner objects: the close code (`NotifyInnerOfClose`) calls
//   `BeforeClose`, other codes are ignored.

#include "framework/OVContainerForm_FRM.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <memory>

#include "controls/OVAppletHostPanel_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVTests_CMP.h"
#include "foundation/OVTests_TLB.h"
#include "foundation/OVThreadSafeInterface_CO.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

// ---- TOVFormControler

TOVFormControler::TOVFormControler(TOVContainerForm* form)
    : m_selfReference(GetUnknown()), m_form(form), m_connectionPoints(new TOVConnectionPoints(this)) {}

// Ends the time in which the controller keeps itself alive. The caller needs a reference of its
// own first, or this call can free the controller, so the container form takes
// m_controllerReference before calling it.
void TOVFormControler::ClearSelfReference() {
  // Moved out first: the last release frees this object, member included.
  ComPtr<IUnknown> self = std::move(m_selfReference);
}

void TOVFormControler::NotifyInnerOfClose() {
  // The notification passes its data by reference, so a variable is needed even though closing
  // carries none. TOVFormInnerObject ignores it and nothing is read back.
  OleVariant empty;
  NotifyInner(COVNotifyInnerOfCloseCode, empty);
}

// ---- TOVFormInnerObject

TOVFormInnerObject::TOVFormInnerObject(TOVOuterAggregationObject* controller)
    : TOVInnerAggregationObject(controller), m_controller(dynamic_cast<TOVFormControler*>(controller)) {}

// An aggregated object shares the lifetime of its outer object, so the outer count is the
// meaningful one. Its own count is used only when there is no outer object.
int32_t TOVFormInnerObject::Get_RefCount() {
  TOVOuterAggregationObject* outer = OuterObject();
  return outer ? outer->RefCount() : RefCount();
}

void TOVFormInnerObject::NotificationFromOuter(const QString& code, OleVariant&) {
  if (code == COVNotifyInnerOfCloseCode) BeforeClose();
}

void TOVFormInnerObject::BeforeClose() {}

// ---- TOVContainerForm

namespace {

// The callback runs for an instance of the registered class, which is what makes the static_cast
// valid. The handler captures the form by reference and is stored in that same form, so it does
// not outlive it.
const TFormResourceRegistration containerFormResource(TOVContainerForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVContainerForm&>(instance);
  form.OnCloseQuery = [&form](TObject* sender, bool& canClose) { form.FormCloseQuery(sender, canClose); };
});

// Also the filter for partial clearing: values under the same key that lack this prefix are left
// alone there.
const QString PersistentPrefix = QStringLiteral("User_");
constexpr int32_t EventLogError = 2;

// Queued events run inside this call, so handlers can re-enter the form while a caller is in the
// middle of a loop.
void ProcessMessages() { QCoreApplication::processEvents(); }

// A contained form's answer; empty, 0 or false when it fails.
template <class T, class M, class... A>
T Ask(IOVContainedForm* form, M method, A&&... args) {
  // The method's out parameter comes last and starts value-initialized. On failure a fresh T{} is
  // returned, not whatever the callee may have written before failing.
  T value{};
  if ((form->*method)(std::forward<A>(args)..., value) < 0) return T{};
  return value;
}

// Only negative codes count as failures. A success code other than S_OK, such as S_FALSE, passes
// without an exception.
void RaiseOnFailure(HRESULT hr) {
  if (hr < 0) OleCheck(hr);
}

}  // namespace

TOVContainerForm::TOVContainerForm(TComponent* owner, QWidget* parent)
    : TOVStyleForm(owner, parent), m_testSubject(new TOVTestSubject(this)) {
  m_testSubject->SetName(QStringLiteral("TestSubject"));
  m_dummyFocusButton = new TButton(this, this);
  m_dummyFocusButton->SetName(QStringLiteral("DummyFocusButton"));
  // With left -20 and width 10 the button ends at -10, outside the visible area. It stays a real
  // widget that can take the focus, which RemoveFocus needs.
  m_dummyFocusButton->SetBounds(-20, m_dummyFocusButton->Top(), 10, 10);
  m_dummyFocusButton->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  m_controller = new TOVFormControler(this);
  // The form's own reference must exist before ClearSelfReference drops the controller's; in the
  // other order the controller would be freed here.
  m_controllerReference = m_controller->GetUnknown();
  m_controller->ClearSelfReference();
  // The id is what Get_FormControler hands out. It stays valid until the destructor removes it.
  m_controllerId = THandleTable::Global().Add(m_controller, HandleKindFormControler);
}

// Freeing one owned form can remove others from the component list, so the loop checks the index
// against the current count again before using it.
TOVContainerForm::~TOVContainerForm() {
  // Owned forms first, last first, while this form is still whole.
  for (int i = ComponentCount() - 1; i >= 0; --i)
    if (i < ComponentCount() && Components(i)->InheritsFromName(u"TForm")) Components(i)->Free();
  // Cuts the way back to this form first: a client still holding the controller then finds no
  // form, and WithForm answers with its neutral value instead of reaching a destroyed object.
  m_controller->ResetControledForm();
  THandleTable::Global().Remove(m_controllerId);
  // Covers contained forms that are still registered now; their ids must not stay in the global
  // table after the container is gone.
  for (uint32_t cookie : std::as_const(m_cookies)) THandleTable::Global().Remove(cookie);
  // This can be the last reference, so m_controller, a plain pointer to the same object, is
  // cleared right after and not used again.
  m_controllerReference.Reset();
  m_controller = nullptr;
  // Holders of services that were never requested are still null, and deleting null does nothing.
  for (TOVThreadSafeInterface* holder : {m_broadcast, m_eventLog, m_intl, m_resourceManager, m_sysInfos, m_trace})
    delete holder;
}

// In these lookups null means "no host known": HostFor goes on to its next lookup, and a docked
// form for which all of them give null is registered but not placed.
TWinControl* TOVContainerForm::GetContainedFormWinControlByType(int32_t) { return nullptr; }
TWinControl* TOVContainerForm::GetContainedFormWinControlByCookie(int32_t) { return nullptr; }
TWinControl* TOVContainerForm::GetContainedFormWinControlByClassName(const QString&) { return nullptr; }
TWinControl* TOVContainerForm::GetContainedFormWinControlByGUID(const QString&) { return nullptr; }
void TOVContainerForm::ReceiveBroadcast(const QString&, IUnknown*, const OleVariant&) {}
void TOVContainerForm::NotificationFromContained(const QString&, OleVariant&) {}
void TOVContainerForm::SaveClassContext() {}
// An override has to call this version. FormShow checks the flag to detect that, and uses it to
// load the context only once.
void TOVContainerForm::LoadClassContext() { m_classContextLoaded = true; }

// The first form that fails ends the walk with an exception, so the forms after it are not
// reached.
void TOVContainerForm::UnDirtyAll() {
  ForEachContained([](IOVContainedForm* form, bool&) { RaiseOnFailure(form->UnDirtyAll()); });
}

// Walks the sinks of one connection point of the controller until they run out or the callback
// sets goOn to false. The reference in sink keeps the current object alive during the callback,
// even if it disconnects itself there.
void TOVContainerForm::ForEach(const TGUID& iid, const TForEachCallback& callback) {
  if (!callback) return;
  TOVConnectionIterator iterator(m_controller->GetUnknown(), iid);
  bool goOn = true;
  while (goOn) {
    ComPtr<IUnknown> sink = iterator.Next();
    if (!sink) break;
    callback(sink.get(), goOn);
  }
}

// Sinks that do not answer with the interface are skipped without ending the walk.
void TOVContainerForm::ForEachContained(const std::function<void(IOVContainedForm*, bool&)>& body) {
  ForEach(uuidof<IOVContainedForm>(), [&](IUnknown* sink, bool& goOn) {
    ComPtr<IOVContainedForm> form;
    if (sink->QueryInterface(uuidof<IOVContainedForm>(), form.OutPtr()) == S_OK) body(form.get(), goOn);
  });
}

// The order sets the priority: a host chosen for the class wins over one for the verb GUID, and
// that over one for the form type. A form that fails to tell its GUID or type is looked up with an
// empty string or 0.
TWinControl* TOVContainerForm::HostFor(IOVContainedForm* contained) {
  TWinControl* host = GetContainedFormWinControlByClassName(contained->Get_ClassName());
  if (!host) host = GetContainedFormWinControlByGUID(Ask<QString>(contained, &IOVContainedForm::Get_VerbGUID));
  if (!host) host = GetContainedFormWinControlByType(Ask<int32_t>(contained, &IOVContainedForm::Get_FormType));
  return host;
}

void TOVContainerForm::RegisterContainedForm(IOVContainedForm* contained) {
  // The cookie is made before the docked test, so floating forms can be found, selected and closed
  // by cookie too.
  const uint32_t cookie = THandleTable::Global().Add(contained, HandleKindContainedForm);
  // Keyed by COM identity, so the cookie is found again whichever interface pointer of the same
  // object is passed later.
  m_cookies.insert(IdentityOf(contained).get(), cookie);  // a key only: the form holds its identity
  if (!Ask<bool>(contained, &IOVContainedForm::Get_Docked)) return;  // floating: registered, not placed
  TWinControl* host = HostFor(contained);
  if (!host) return;
  TWinControl* parent = host;
  // For a page control the sheet, not the control itself, becomes the parent and carries the tag.
  // Several forms can therefore share one page control, while a plain host names one form at a
  // time.
  if (auto* pages = dynamic_cast<TPageControl*>(host)) {
    auto* sheet = new TTabSheet(this);
    sheet->SetCaption(Ask<QString>(contained, &IOVContainedForm::Get_Caption));
    sheet->SetPageControl(pages);
    sheet->SetTabVisible(Ask<int32_t>(contained, &IOVContainedForm::Get_FormType) != 1);
    pages->SetActivePage(sheet);
    parent = sheet;
  }
  // The tag is the link from the host back to its form: resizing, selecting and unregistering all
  // rely on it.
  parent->SetTag(int32_t(cookie));
  RaiseOnFailure(contained->SetParentWindow(int32_t(parent->Handle())));
  const TRect client = parent->ClientRect();
  // SetSize takes the height first, then the width.
  RaiseOnFailure(contained->SetSize(client.Height(), client.Width()));
}

// Undoes RegisterContainedForm. The cookie is read first because the tags are matched against it,
// and its table entries go last.
void TOVContainerForm::UnRegisterContainedForm(IOVContainedForm* contained) {
  const int32_t cookie = CookieOf(contained);
  TWinControl* host = Ask<bool>(contained, &IOVContainedForm::Get_Docked) ? HostFor(contained) : nullptr;
  bool pageRemoved = false;
  // Reached for floating forms and for forms without a host from the lookups. An applet host panel
  // may still carry the cookie; clearing its tag makes ResizeAllContainedForms skip the panel from
  // then on.
  if (!host) {
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* panel = dynamic_cast<TOVAppletHostPanel*>(Components(i)); panel && panel->Tag() == cookie) {
        panel->SetTag(0);
        break;
      }
  } else if (auto* pages = dynamic_cast<TPageControl*>(host)) {
    TTabSheet* page = nullptr;
    for (int i = 0; i < pages->PageCount() && !page; ++i)
      if (pages->Pages(i)->Tag() == cookie) page = pages->Pages(i);
    if (page) {
      // Chooses the page to show after the removal. If page 2 of pages 0 to 3 is active and goes,
      // page 1 follows; if page 0 of three goes, the present page 1 follows; if the only page
      // goes, the choice stays null.
      TTabSheet* activateAfter = nullptr;
      if (page == pages->ActivePage()) {
        const int index = page->PageIndex();
        if (index > 0)
          activateAfter = pages->Pages(index - 1);
        else if (pages->PageCount() >= 2)
          activateAfter = pages->Pages(1);
      } else {
        // The page to remove is in the background: the current page is remembered, the other is
        // brought to the front, and pending events are handled before it is taken apart. Line by
        // line the user's page comes back at the end.
        activateAfter = pages->ActivePage();
        pages->SetActivePage(page);
        ProcessMessages();
      }
      // The form must leave the sheet's window before the sheet is freed, or it would keep a
      // parent window that no longer exists.
      RaiseOnFailure(contained->SetParentWindow(0));
      page->SetPageControl(nullptr);
      page->Free();
      pages->SetActivePage(activateAfter);
      pageRemoved = true;
    }
  } else {
    host->SetTag(0);
  }
  // The page branch has already cleared the parent window when it removed a sheet. This covers
  // plain hosts, floating forms and page controls in which no sheet carried the cookie.
  if (!pageRemoved) RaiseOnFailure(contained->SetParentWindow(0));
  THandleTable::Global().Remove(uint32_t(cookie));
  // From here on CookieOf gives 0 for this form.
  m_cookies.remove(IdentityOf(contained).get());
}

// Pending events are handled first, so that a close still under way can take effect before the
// answer is given. One form is enough, so the walk stops at the first.
bool TOVContainerForm::HasContainedForm() {
  ProcessMessages();
  bool found = false;
  ForEachContained([&](IOVContainedForm*, bool& goOn) { found = true, goOn = false; });
  return found;
}

// 0 is the tag of a host without a form and finds nothing. Other ids are looked up as contained
// forms only, and the result holds its own reference.
ComPtr<IOVContainedForm> TOVContainerForm::GetContainedFormByCookie(int32_t cookie) const {
  if (cookie == 0) return {};
  return ComPtr<IOVContainedForm>(
      THandleTable::Global().FindAs<IOVContainedForm>(uint32_t(cookie), HandleKindContainedForm));
}

// Gives 0 for an object that is not registered here.
int32_t TOVContainerForm::CookieOf(IUnknown* contained) const {
  return int32_t(m_cookies.value(IdentityOf(contained).get(), 0));
}

// An unknown cookie is ignored. The local reference keeps the form alive through Close and the
// events handled after it.
void TOVContainerForm::CloseContainedFormByCookie(int32_t cookie) {
  if (ComPtr<IOVContainedForm> form = GetContainedFormByCookie(cookie)) {
    RaiseOnFailure(form->Close());
    ProcessMessages();
  }
}

void TOVContainerForm::CloseContainedFormsByType(int32_t formType) {
  ForEachContained([&](IOVContainedForm* form, bool&) {
    // Returning skips only this form; goOn stays true and the walk continues.
    if (Ask<int32_t>(form, &IOVContainedForm::Get_FormType) != formType) return;
    RaiseOnFailure(form->Close());
    ProcessMessages();
  });
}

// Only types 1 and 2 can be docked this way; a call with another type does nothing.
void TOVContainerForm::DockContainedFormsByType(int32_t formType) {
  if (formType != 1 && formType != 2) return;
  ForEachContained([&](IOVContainedForm* form, bool&) {
    if (Ask<int32_t>(form, &IOVContainedForm::Get_FormType) == formType) RaiseOnFailure(form->Set_Docked(true));
  });
}

void TOVContainerForm::CloseAllContainedForms() {
  ForEachContained([](IOVContainedForm* form, bool&) {
    RaiseOnFailure(form->Close());
    ProcessMessages();
  });
}

// Searches depth first through nested containers. A sink that is not the wanted form but is a
// container itself is asked the same question about its own sinks, so a form two levels down is
// found through the container between.
bool TOVContainerForm::IsContainerFor(IOVContainerForm* container, IOVContainedForm* contained) {
  if (!container) return false;
  bool found = false;
  TOVConnectionIterator iterator(container, uuidof<IOVContainedForm>());
  while (!found) {
    ComPtr<IUnknown> sink = iterator.Next();
    if (!sink) break;
    ComPtr<IOVContainedForm> form;
    sink->QueryInterface(uuidof<IOVContainedForm>(), form.OutPtr());
    if (form.get() == contained) {
      found = true;
    } else if (ComPtr<IOVContainerForm> below = sink.Query<IOVContainerForm>()) {
      found = below->IsContainerFor(below.get(), contained);
    }
  }
  return found;
}

void TOVContainerForm::ResizeContainedForms(TWinControl* host) {
  if (!host) return;
  if (auto* pages = dynamic_cast<TPageControl*>(host)) {
    // The active page's client area serves for all pages, so forms on background pages already
    // have the right size when their page is shown. Without an active page the size is 0 by 0.
    // Pages with tag 0 are skipped by the cookie lookup.
    const TRect client = pages->ActivePage() ? pages->ActivePage()->ClientRect() : TRect();
    for (int i = 0; i < pages->PageCount(); ++i)
      if (ComPtr<IOVContainedForm> form = GetContainedFormByCookie(pages->Pages(i)->Tag()))
        RaiseOnFailure(form->SetSize(client.Height(), client.Width()));
  } else if (ComPtr<IOVContainedForm> form = GetContainedFormByCookie(host->Tag())) {
    const TRect client = host->ClientRect();
    RaiseOnFailure(form->SetSize(client.Height(), client.Width()));
  }
}

void TOVContainerForm::ResizeAllContainedForms() {
  // Hosts are asked for by form type here, and types without a host are skipped. A host returned
  // for two types is simply resized twice.
  for (int32_t formType : {3, 1, 2, 4, 6, 7})
    if (TWinControl* host = GetContainedFormWinControlByType(formType)) ResizeContainedForms(host);
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* panel = dynamic_cast<TOVAppletHostPanel*>(Components(i)); panel && panel->Tag() != 0)
      ResizeContainedForms(panel);
}

void TOVContainerForm::SelectContainedFormByCookie(int32_t cookie) {
  ComPtr<IOVContainedForm> contained = GetContainedFormByCookie(cookie);
  if (!contained) return;
  // A floating form has no page to bring forward, so it gets the focus instead.
  if (!Ask<bool>(contained.get(), &IOVContainedForm::Get_Docked)) {
    RaiseOnFailure(contained->SetFocus());
    return;
  }
  TWinControl* host = HostFor(contained.get());
  // Lets a descendant name a host for one particular form when class, GUID and type give none.
  if (!host) host = GetContainedFormWinControlByCookie(cookie);
  // Only a page control has something to select; for a plain host nothing is done.
  if (auto* pages = dynamic_cast<TPageControl*>(host))
    for (int i = 0; i < pages->PageCount(); ++i)
      if (pages->Pages(i)->Tag() == cookie) {
        pages->SetActivePage(pages->Pages(i));
        break;
      }
}

// The same data variant goes to the forms in turn, so each sees what earlier ones wrote;
// FindContainedAll depends on this. A failing form does not keep the rest from being notified: the
// error is logged unless it is silent, and the walk goes on.
void TOVContainerForm::NotifyContained(const QString& code, OleVariant& data) {
  ForEachContained([&](IOVContainedForm* form, bool&) {
    try {
      RaiseOnFailure(form->NotificationFromContainer(code, data));
    } catch (const Exception& e) {
      if (!IsSilentExceptionObject(e))
        GetEventLogService()->LogEvent(EventLogError, QStringLiteral("Error in NotifyContained: ") + e.Message());
    }
  });
}

// The variant carries the question and the answer. It starts as the name, and a form that knows
// the answer replaces it with an object. While it is still a string the search continues; the
// first change of type ends it, and the result is null if the new value has no contained form in
// it.
ComPtr<IOVContainedForm> TOVContainerForm::FindContained(const QString& name) {
  OleVariant data(name);
  ComPtr<IOVContainedForm> found;
  ForEachContained([&](IOVContainedForm* form, bool& goOn) {
    RaiseOnFailure(form->NotificationFromContainer(COVFindContainedCode, data));
    if (data.VarType() == varOleStr) return;
    if (ComPtr<IUnknown> answer = data.ToUnknown()) found = answer.Query<IOVContainedForm>();
    goOn = false;
  });
  return found;
}

bool TOVContainerForm::FindContainedAll(const QString& name, OleVariant& forms) {
  forms = OleVariant();
  // Element 0 holds the name and forms append their matches after it, so the high bound is the
  // number of matches. With two matches data runs from 0 to 2, and elements 1 and 2 are copied
  // into a result array with bounds 1 to 2.
  OleVariant data = VarArrayOf({OleVariant(name)});
  NotifyContained(COVFindContainedAllCode, data);
  const int32_t matches = data.ArrayHighBound();
  if (matches < 1) return false;
  forms = VarArrayCreate({1, matches}, varUnknown);
  for (int32_t i = 1; i <= matches; ++i) forms.PutElement(i, data.GetElement(i));
  return true;
}

// ---- persistent properties

TRegistry* TOVContainerForm::OpenHistoryKey() {
  // The caller owns the returned object; the methods below hold it in a unique_ptr.
  auto* registry = new TRegistry;
  registry->SetRootKey(HKEY_CURRENT_USER);
  // The second argument allows the key to be created, so a first use with no key yet is not an
  // error.
  if (!registry->OpenKey(GetHistoryRegistryKey(), true)) {
    delete registry;
    throw Exception(QStringLiteral("Cannot open registry for persistent property lookup!"));
  }
  return registry;
}

void TOVContainerForm::ClearPersistentProperties() { DeleteRegistryKeys(GetHistoryRegistryKey()); }

bool TOVContainerForm::ClearPersistentProperty(const QString& name, bool partial) {
  std::unique_ptr<TRegistry> registry(OpenHistoryKey());
  if (!partial) return registry->DeleteValue(PersistentPrefix + name);
  // Partial mode deletes each prefixed value whose name contains the text anywhere, with case
  // respected: "Width" removes "User_Width" and "User_ColWidth1". The result is that of the last
  // deletion, and false when nothing matched.
  bool result = false;
  for (const QString& value : registry->GetValueNames())
    if (value.startsWith(PersistentPrefix) && value.contains(name)) result = registry->DeleteValue(value);
  return result;
}

void TOVContainerForm::WritePersistentProperty(const QString& name, const OleVariant& value) {
  std::unique_ptr<TRegistry> registry(OpenHistoryKey());
  registry->WriteString(PersistentPrefix + name, VariantToRegistryString(value));
}

OleVariant TOVContainerForm::ReadPersistentProperty(const QString& name) {
  std::unique_ptr<TRegistry> registry(OpenHistoryKey());
  const QString text = registry->ValueExists(PersistentPrefix + name) ? registry->ReadString(PersistentPrefix + name)
                                                                      : QString();
  // A missing value and an empty text both read as an empty variant, which is how
  // ReadPersistentPropertyWithDefault knows to use its default.
  return text.isEmpty() ? OleVariant() : RegistryStringToVariant(text);
}

OleVariant TOVContainerForm::ReadPersistentPropertyWithDefault(const QString& name, const OleVariant& defaultValue) {
  OleVariant value = ReadPersistentProperty(name);
  return value.IsEmpty() ? defaultValue : value;
}

// ---- services

ComPtr<IUnknown> TOVContainerForm::Service(TOVThreadSafeInterface*& holder, const TGUID& iid, bool required) {
  // The holder is made on the first successful request and kept until the destructor. A failed
  // request leaves it null, so the next call asks the main form again.
  if (!holder) {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    ComPtr<IUnknown> service;
    // Without a main form the lookup counts as "interface not supported" and takes the same path
    // as a refusal.
    const HRESULT hr = browser ? browser->QueryInterface(iid, service.OutPtr()) : E_NOINTERFACE;
    if (hr != S_OK) {
      // An optional service gives null, while a required one goes to OleCheck with the failure
      // code.
      if (!required) return {};
      OleCheck(hr);
    }
    holder = new TOVThreadSafeInterface(service.get(), iid);
  }
  return holder->GetThreadSafeInterface();
}

ComPtr<IOVBroadcastService> TOVContainerForm::GetBroadcastService() {
  return Service(m_broadcast, uuidof<IOVBroadcastService>(), true).Query<IOVBroadcastService>();
}
ComPtr<IOVEventLogService> TOVContainerForm::GetEventLogService() {
  return Service(m_eventLog, uuidof<IOVEventLogService>(), true).Query<IOVEventLogService>();
}
// The one service here requested as optional, so callers have to test the result for null.
ComPtr<IOVIntlService> TOVContainerForm::GetIntlService() {
  return Service(m_intl, uuidof<IOVIntlService>(), false).Query<IOVIntlService>();
}
ComPtr<IOVResourceManagerService> TOVContainerForm::GetResourceManagerService() {
  return Service(m_resourceManager, uuidof<IOVResourceManagerService>(), true).Query<IOVResourceManagerService>();
}
ComPtr<IOVSysInfosService> TOVContainerForm::GetSysInfosService() {
  return Service(m_sysInfos, uuidof<IOVSysInfosService>(), true).Query<IOVSysInfosService>();
}
ComPtr<IOVTraceService> TOVContainerForm::GetTraceService() {
  return Service(m_trace, uuidof<IOVTraceService>(), true).Query<IOVTraceService>();
}

int32_t TOVContainerForm::LoadBitmap(const QString& name) { return GetResourceManagerService()->GetBitmap(name); }

namespace {

// Id 0 stands for no bitmap and gives null. The image stays with the handle table's entry, and the
// callers here do not free it.
const QImage* BitmapOf(int32_t id) {
  return id ? THandleTable::Global().FindAs<QImage>(uint32_t(id), HandleKindBitmap) : nullptr;
}

}  // namespace

// The leading :: selects the free function; without it the name would find this member.
void TOVContainerForm::LoadSpeedButtonGlyph(TSpeedButton* button, const QString& name) {
  ::LoadSpeedButtonGlyph(button, BitmapOf(LoadBitmap(name)));
}

int32_t TOVContainerForm::AddImageToList(TCustomImageList* list, const QString& name, TCustomImageList* secondList) {
  return ::AddImageToList(list, BitmapOf(LoadBitmap(name)), secondList, -1);
}

// Images are added in the order of the names, and the index of each is dropped.
void TOVContainerForm::AddImagesToList(TCustomImageList* list, const QStringList& names,
                                       TCustomImageList* secondList) {
  for (const QString& name : names) AddImageToList(list, name, secondList);
}

int32_t TOVContainerForm::GetGenUID() { return GetSysInfosService()->Get_GenUID(); }

IUnknown* TOVContainerForm::GetFormControlerInterface() const { return m_controller->GetUnknown(); }

void TOVContainerForm::HandleSafeCallException(const QString& exceptionClass, const QString& message,
                                               int32_t exceptAddr, const QString& objectClass, bool silent) {
  // Without a main window nobody reports: the failure still reaches the caller as its result.
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  if (!browser) return;
  // The report names two classes: objectClass is the object in which the error surfaced, and
  // ClassName() with Name() identify the form behind it.
  browser->HandleSafeCallException(exceptionClass, message, exceptAddr, objectClass, silent, ClassName(), Name());
}

// ---- focus and handlers

void TOVContainerForm::InitTestSubject() {
  // A name given earlier is kept; the class name is only the default.
  if (m_testSubject->InstanceName().isEmpty()) m_testSubject->SetInstanceName(ClassName());
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IUnknown> testApp = browser ? browser->Get_TestApp() : ComPtr<IUnknown>();
  // Without a main form, a test application or its connectable interface the subject is simply not
  // connected.
  if (ComPtr<IOVConnectable> connectable = testApp ? testApp.Query<IOVConnectable>() : ComPtr<IOVConnectable>())
    connectable->NewConnection(m_testSubject->Interface(), uuidof<IOVTestComp>());
}

// Call in pairs with RestoreFocus: the parked widget is forgotten at the start, so a second call
// in a row, with the focus already on the dummy button, leaves nothing to restore.
void TOVContainerForm::RemoveFocus() {
  m_parkedFocus = nullptr;
  QWidget* active = QApplication::focusWidget();
  if (active && active != m_dummyFocusButton && m_dummyFocusButton->isEnabled()) {
    m_parkedFocus = active;
    m_dummyFocusButton->setFocus();
  }
}

void TOVContainerForm::RestoreFocus() {
  // A widget that was disabled or hidden in the meantime does not get the focus back. The parked
  // widget is forgotten in either case.
  if (m_parkedFocus && m_parkedFocus->isEnabled() && m_parkedFocus->isVisible()) m_parkedFocus->setFocus();
  m_parkedFocus = nullptr;
}

// Moving the focus away and back makes the focused control go through its loss of focus, so
// whatever it does on leaving happens now.
void TOVContainerForm::ForceOnExit() {
  RemoveFocus();
  RestoreFocus();
}

// The save-all answer passes from form to form and is stored at the end, so one form's answer is
// known to the next. The first refusal ends the walk. canClose is only ever set to false, so a
// refusal made before this handler stands.
void TOVContainerForm::FormCloseQuery(TObject*, bool& canClose) {
  bool answer = SaveAllAnswer;
  ForEachContained([&](IOVContainedForm* form, bool& goOn) {
    bool ok = true;
    RaiseOnFailure(form->CloseQuery(answer, WillClose, ok));
    if (!ok) canClose = false, goOn = false;
  });
  SaveAllAnswer = answer;
}

// A form uses up the key by setting it to 0. The walk stops there, so later forms do not see it,
// and the caller sees 0 through the reference.
void TOVContainerForm::FormKeyDown(TObject*, uint16_t& key, int32_t shift) {
  if (key == 0) return;
  ForEachContained([&](IOVContainedForm* form, bool& goOn) {
    RaiseOnFailure(form->KeyDown(key, shift));
    goOn = key != 0;
  });
}

void TOVContainerForm::FormResize(TObject*) { ResizeAllContainedForms(); }

void TOVContainerForm::resizeEvent(QResizeEvent* event) {
  // The inherited handling comes first; the contained forms are then fitted to their hosts.
  TOVStyleForm::resizeEvent(event);
  FormResize(this);
}

void TOVContainerForm::FormShow(TObject* sender) {
  // Read before the inherited FormShow, which belongs to the same change of state. The test
  // subject is set up on the first show only.
  const bool firstShow = !Shown();
  TOVStyleForm::FormShow(sender);
  if (firstShow) InitTestSubject();
  if (m_classContextLoaded) return;
  LoadClassContext();
  // Still false only when an override left out the inherited call. The flag then stays unset, so
  // loading and this message repeat at the next show.
  if (!m_classContextLoaded)
    LocMessageDlg(QStringLiteral("Internal error! LoadClassContext has been overriden in ") + ClassName() +
                      QStringLiteral(" and inherited was not called..."),
                  mtInformation, {mbOK}, 0);
}

// ---- TOVContainerFormInnerObject

TOVContainerFormInnerObject::TOVContainerFormInnerObject(TOVFormControler* controller) : TImplements(controller) {
  // ckMulti lets many contained forms connect at once. The handler is called for connecting and
  // disconnecting alike, with the flag telling which.
  controller->ConnectionPoints()->FixConnectionPoints()->CreateConnectionPoint(
      uuidof<IOVContainedForm>(), ckMulti,
      [this](IUnknown* sink, bool connecting) { ConnectEventFromContainedForm(sink, connecting); });
}

// Null once the form's destructor has reset the controller, so callers have to test it.
TOVContainerForm* TOVContainerFormInnerObject::GetControledForm() const {
  return Controler() ? Controler()->ControledForm() : nullptr;
}

void TOVContainerFormInnerObject::ResetControledForm() {
  if (Controler()) Controler()->ResetControledForm();
}

// Reached through NotifyInnerOfClose while the form still exists. After the controller has been
// reset there is nothing to save and only the inherited part runs.
void TOVContainerFormInnerObject::BeforeClose() {
  TOVFormInnerObject::BeforeClose();
  // The properties of one save are written together.
  if (TOVContainerForm* form = GetControledForm())
    RegistryTransaction(HKEY_CURRENT_USER, [form] { form->SaveClassContext(); });
}

// The common path of the interface methods with a result: the form is looked up inside SafeCall,
// and body runs only if it is still there. Otherwise the caller gets none, for example 0 from
// Get_FormControler.
template <class R, class F>
R TOVContainerFormInnerObject::WithForm(R none, F&& body) {
  return SafeCall([&]() -> R {
    TOVContainerForm* form = GetControledForm();
    return form ? body(form) : none;
  });
}

// The same for methods without a result: when the form is gone the call does nothing.
template <class F>
void TOVContainerFormInnerObject::WithForm(F&& body) {
  SafeCall([&] {
    if (TOVContainerForm* form = GetControledForm()) body(form);
  });
}

void TOVContainerFormInnerObject::ConnectEventFromContainedForm(IUnknown* sink, bool connecting) {
  ComPtr<IOVContainedForm> contained;
  // A sink that is not a contained form is ignored in both directions.
  if (!sink || sink->QueryInterface(uuidof<IOVContainedForm>(), contained.OutPtr()) != S_OK) return;
  ComPtr<IConnectionPointContainer> points = contained.Query<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  if (points) points->FindConnectionPoint(uuidof<IOVContainerForm>(), point.Out());
  if (connecting) {
    int32_t cookie = 0;
    // The link back is made before registration, so the contained form already knows its container
    // when it receives its parent window and size. The cookie here belongs to the connection and
    // is not the handle id kept in m_cookies.
    if (point) point->Advise(static_cast<IOVContainerForm*>(this), &cookie);
    Connections().Add(contained.get(), cookie);
    RegisterContainedForm(contained.get());
  } else {
    // Runs in the reverse order: the form is taken out of its host while the link back still
    // stands. The stored cookie is needed by Unadvise, so its entry is removed last.
    UnRegisterContainedForm(contained.get());
    if (point) point->Unadvise(Connections().Find(contained.get()));
    Connections().Remove(contained.get());
  }
}

namespace {

// Errors of the Exception family are shown; the connection goes on.
template <class F>
void ShowingErrors(const QString& text, F&& body) {
  try {
    // Exceptions outside the Exception family are not caught here and pass on to the SafeCall
    // around the caller.
    body();
  } catch (const Exception& e) {
    LocMessageDlg(text + QStringLiteral("\r\r") + e.Message(), mtInformation, {mbOK}, 0);
  }
}

}  // namespace

void TOVContainerFormInnerObject::RegisterContainedForm(IOVContainedForm* contained) {
  WithForm([&](TOVContainerForm* form) {
    ShowingErrors(QStringLiteral("An error occured while a form was registering itself!"),
                  [&] { form->RegisterContainedForm(contained); });
  });
}

// Because errors are shown here and not passed on, the connect handler still goes on to Unadvise
// and drop its connection entry when the form could not be removed from its host properly.
void TOVContainerFormInnerObject::UnRegisterContainedForm(IOVContainedForm* contained) {
  WithForm([&](TOVContainerForm* form) {
    ShowingErrors(QStringLiteral("An error occured while a form was unregistering itself!"),
                  [&] { form->UnRegisterContainedForm(contained); });
  });
}

HRESULT TOVContainerFormInnerObject::SafeCallException(const std::exception_ptr& error) {
  HRESULT result = TOVFormInnerObject::SafeCallException(error);
  TOVContainerForm* form = GetControledForm();
  // Without a form there is nobody to report to, and the inherited result goes back unchanged.
  if (!form) return result;
  const TSafeCallExceptionInfo info = DescribeSafeCallException(error);
  // A silent error returns its own code, so the calling side can tell it from one that should be
  // shown. The report is still passed on, marked as silent.
  if (info.silent) result = SilentExceptionErrorCode;
  // No code addresses cross the interface: the address argument is 0.
  form->HandleSafeCallException(info.exceptionClass, info.message, 0, ClassName(), info.silent);
  return result;
}

// Gives the class of the form, unlike the plain ClassName() used in SafeCallException, which names
// this inner object.
QString TOVContainerFormInnerObject::Get_ClassName() {
  return WithForm<QString>({}, [](TOVContainerForm* form) { return form->ClassName(); });
}

void TOVContainerFormInnerObject::SelectContainedFormByCookie(int32_t cookie) {
  WithForm([&](TOVContainerForm* form) { form->SelectContainedFormByCookie(cookie); });
}

int32_t TOVContainerFormInnerObject::Get_FormControler() {
  return WithForm<int32_t>(0, [](TOVContainerForm* form) { return form->ControlerId(); });
}

void TOVContainerFormInnerObject::NotificationFromContained(const QString& code, OleVariant& data) {
  WithForm([&](TOVContainerForm* form) { form->NotificationFromContained(code, data); });
}

bool TOVContainerFormInnerObject::IsContainerFor(IOVContainerForm* container, IOVContainedForm* contained) {
  return WithForm<bool>(false, [&](TOVContainerForm* form) { return form->IsContainerFor(container, contained); });
}

void TOVContainerFormInnerObject::NotifyContained(const QString& code, OleVariant& data) {
  WithForm([&](TOVContainerForm* form) { form->NotifyContained(code, data); });
}

ComPtr<IOVContainedForm> TOVContainerFormInnerObject::FindContained(const QString& name) {
  return WithForm<ComPtr<IOVContainedForm>>({}, [&](TOVContainerForm* form) { return form->FindContained(name); });
}

ComPtr<IOVBrowserForm> TOVContainerFormInnerObject::Get_BrowserForm() {
  return WithForm<ComPtr<IOVBrowserForm>>({}, [](TOVContainerForm* form) { return form->GetBrowserForm(); });
}

ComPtr<IOVTestSubject> TOVContainerFormInnerObject::Get_TestSubject() {
  return WithForm<ComPtr<IOVTestSubject>>({}, [](TOVContainerForm* form) {
    // The query takes a reference of its own, so the result can be handed out across the
    // interface.
    return ComPtr<IUnknown>(form->TestSubject()->Interface()).Query<IOVTestSubject>();
  });
}

void TOVContainerFormInnerObject::ResizeAllContainedForms() {
  WithForm([](TOVContainerForm* form) { form->ResizeAllContainedForms(); });
}

void TOVContainerFormInnerObject::RemoveFocus() {
  WithForm([](TOVContainerForm* form) { form->RemoveFocus(); });
}

void TOVContainerFormInnerObject::RestoreFocus() {
  WithForm([](TOVContainerForm* form) { form->RestoreFocus(); });
}

// When the form is gone the answer is false and forms is left as the caller passed it.
bool TOVContainerFormInnerObject::FindContainedAll(const QString& name, OleVariant& forms) {
  return WithForm<bool>(false, [&](TOVContainerForm* form) { return form->FindContainedAll(name, forms); });
}

void TOVContainerFormInnerObject::ReceiveBroadcast(const QString& channel, IUnknown* sender,
                                                   const OleVariant& data) {
  // The base form ignores broadcasts; a descendant overrides its ReceiveBroadcast to react to a
  // channel.
  WithForm([&](TOVContainerForm* form) { form->ReceiveBroadcast(channel, sender, data); });
}
