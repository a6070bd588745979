// Proxies: TOVProxyInterface and its handle-table id.
//
// - Proxies (`TOVProxyInterface`): a proxy's `UniqueID` is its handle-table id (kind `HandleKindProxy`), and that
//   id is the user data handed to the library (`ProxyUserData`, `FindProxy`), so a callback for a proxy that has
//   gone finds nothing. The child list holds proxies of its own thread uncounted; the tree is held upwards (child
//   to parent and to its parent list, counted). `AssignHandle` and `ReleaseHandle` are a subclass's; the
//   destruction steps run in `BeforeDestruction`, while the object is whole. The safecall hook sends event 16 (the
//   exception address is 0) and gives the silent code for silent exceptions. Walks over child lists use
//   `TOVProxyIterator` (a snapshot of ids).

#include "data/OVDataSet_CO.h"

#include <cxxabi.h>

#include <algorithm>
#include <typeinfo>

#include "foundation/OVUtilFunctions_UNT.h"
#include "platform/com/GlobalInterfaceTable.h"
#include "platform/com/HandleTable.h"
#include "platform/com/SafeCall.h"
#include "platform/vcl/StringLists.h"

namespace {

// The library speaks UTF-16 from the moment the data layer is loaded; the
// reception managers go with it, before the handle table they are listed in
// (made first, so that it is destroyed after them).
struct TUnitLifetime {
  TUnitLifetime() {
    THandleTable::Global();
    OAUseWideStrings(1);
  }
  ~TUnitLifetime() { FreeAPIMessageReceptionManagers(); }
} g_unit;

// The demangler allocates its result with malloc, hence std::free as the deleter. When demangling
// fails, the raw type name is returned instead.
QString DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

}  // namespace

// These instantiations match the extern template declarations in the header. Without them, users
// of these bases would have no definition to link against.
template class TAutoIntfObject<IOVProxy>;
template class TAutoIntfObject<IOVProxyList>;
template class TAutoIntfObject<IOVStringList>;
template class TAutoIntfObject<IOVFieldValue>;
template class TAutoIntfObject<IOVDBError>;

TOVProxyInterface* FindProxy(int32_t uniqueID) {
  return THandleTable::Global().FindAs<TOVProxyInterface>(uint32_t(uniqueID), HandleKindProxy);
}

// Ids are compared instead of addresses, since pointers to different interfaces of one object need
// not be equal.
bool SameProxy(IOVProxy* a, IOVProxy* b) {
  if (!a || !b) return !a && !b;
  return a->Get_UniqueID() == b->Get_UniqueID();
}

// ---------------------------------------------------------------------------
// TOVProxyInterface

TOVProxyInterface::TOVProxyInterface() : m_uniqueID(int32_t(THandleTable::Global().Add(this, HandleKindProxy))) {}

TOVProxyInterface::~TOVProxyInterface() { THandleTable::Global().Remove(uint32_t(m_uniqueID)); }

void TOVProxyInterface::BeforeDestruction() {
  // Clearing the handlers first keeps the events of the steps below from reaching anyone.
  m_handlers.clear();
  // Nothing may leave a release; with no handler left, a failure goes nowhere.
  const auto quietly = [](const auto& step) {
    try {
      step();
    } catch (...) {
    }
  };
  // Each step has its own guard, so a failing disconnect still lets the proxy leave its parent and
  // list. The child lists must outlast Disconnect, which walks them through DisconnectDependents.
  quietly([&] { Disconnect(); });
  quietly([&] { ReleaseDependents(); });
  quietly([&] { Set_Parent(nullptr); });
  quietly([&] { Set_ParentProxyList(nullptr); });  // listed without a parent too
  TAutoIntfObject::BeforeDestruction();
}

HRESULT TOVProxyInterface::SafeCallException(const std::exception_ptr& error) {
  HRESULT result = TAutoObject::SafeCallException(error);
  // The error info set by the base call is put aside here and restored at the end, because calls
  // made by the event handlers could replace it.
  std::optional<TErrorInfo> info = TakeErrorInfo();
  QString className, message;
  bool silent = false;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    className = e.ClassName();
    message = e.Message();
    silent = IsSilentException(e);
  } catch (const std::exception& e) {
    className = DemangledName(typeid(e));
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("$00000000");
  }
  // The silent code replaces the automation result, but handlers are still told and can see the
  // flag as the last element of the event's array.
  if (silent) result = GetSilentExceptionErrorCode();
  if (HasEventHandlers()) {
    // Code addresses are not known here: the address is 0.
    OleVariant params = VarArrayOf({className, message, int32_t(0), ClassName(), silent});
    // A handler that fails here must not hide the error being reported, so its exception is
    // dropped and the original result is returned.
    try {
      SendEvent(COVProxyEventSafecallError, params);
    } catch (...) {
    }
  }
  SetErrorInfo(std::move(info));
  return result;
}

bool TOVProxyInterface::Get_Connected() { return m_handle != COVAPINullHandle; }

// Reading the handle may connect the proxy. The answer can still be COVAPINullHandle when
// AssignHandle finds none, so callers have to allow for it.
OAHandle TOVProxyInterface::Get_Handle() {
  return SafeCall([&] {
    if (!Get_Connected()) Connect();
    return m_handle;
  });
}

// On a proxy that never connected itself the flag is still false, so Disconnect forgets a handle
// set here without calling ReleaseHandle.
void TOVProxyInterface::Set_Handle(OAHandle handle) { m_handle = handle; }

void TOVProxyInterface::Connect() {
  SafeCall([&] {
    if (Get_Connected()) return;
    AssignHandle();
    if (m_handle != COVAPINullHandle) m_releaseFlag = true;
  });
}

void TOVProxyInterface::Disconnect() {
  SafeCall([&] {
    if (!Get_Connected()) return;
    BeforeDisconnect();
    // Children go first, so that they give up their handles while this proxy's handle still
    // exists.
    DisconnectDependents();
    // This must be asked before the flag is cleared below. When the answer is no, the handle is
    // only forgotten, and the next use obtains a new one.
    if (Get_HandleCanBeReleased()) ReleaseHandle();
    m_handle = COVAPINullHandle;
    m_releaseFlag = false;
    // Runs with the handle already null, so Get_Connected is false inside the override; subclasses
    // drop their caches here.
    AfterDisconnect();
  });
}

bool TOVProxyInterface::CheckConnected() {
  return SafeCall([&] {
    if (!Get_Connected()) Connect();
    return Get_Connected();
  });
}

ComPtr<IOVProxy> TOVProxyInterface::Get_Parent() { return m_parent; }

// A proxy that had no parent is neither disconnected nor taken off a list; it just gets the new
// one.
void TOVProxyInterface::Set_Parent(IOVProxy* parent) {
  SafeCall([&] {
    if (SameProxy(parent, m_parent.get())) return;
    if (m_parent) {
      Set_ParentProxyList(nullptr);
      // Disconnect has to run while m_parent is still set, because Get_HandleCanBeReleased asks
      // the parents. With the parent gone first, a handle they had barred from release would be
      // released.
      Disconnect();
      m_parent.Reset();
    }
    m_parent = parent;
  });
}

ComPtr<IOVProxyList> TOVProxyInterface::Get_ParentProxyList() { return m_parentProxyList; }

void TOVProxyInterface::Set_ParentProxyList(IOVProxyList* list) {
  SafeCall([&] {
    IOVProxyList* current = m_parentProxyList.get();
    if (!list && !current) return;
    if (list && current && list->Get_UniqueID() == current->Get_UniqueID()) return;
    // The member is switched before either list is called, so a call back into this proxy sees the
    // new list. The local reference keeps the old list alive until RemoveProxy returns.
    const ComPtr<IOVProxyList> old = std::exchange(m_parentProxyList, ComPtr<IOVProxyList>(list));
    if (old) old->RemoveProxy(m_uniqueID);
    if (list) list->AddProxy(this, m_uniqueID, GetCurrentThreadId());
  });
}

// Only this proxy gets a handle again at once. Those below it were disconnected too and reconnect
// when next used.
void TOVProxyInterface::Reconnect() {
  SafeCall([&] {
    Disconnect();
    Connect();
  });
}

void TOVProxyInterface::SetIdentifyingProperty(QString& property, const QString& value) {
  SafeCall([&] {
    if (value == property) return;
    // Disconnecting comes before the assignment, so the release steps still see the old value that
    // the handle belongs to.
    Disconnect();
    property = value;
  });
}

int32_t TOVProxyInterface::Get_LastError() { return m_lastError; }

// A null handler or one already registered is ignored. The pointer is not counted, so a handler
// has to unregister before it is destroyed.
void TOVProxyInterface::RegisterEventHandler(IOVProxyEventHandler* handler) {
  if (handler && std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end())
    m_handlers.push_back(handler);
}

void TOVProxyInterface::UnregisterEventHandler(IOVProxyEventHandler* handler) {
  std::erase(m_handlers, handler);
}

// The question climbs to the top of the tree. If a server's flag is false, a session three levels
// down answers false as well, even when it obtained its own handle.
bool TOVProxyInterface::Get_HandleCanBeReleased() {
  return SafeCall([&] {
    if (!m_releaseFlag) return false;
    return m_parent ? m_parent->Get_HandleCanBeReleased() : true;
  });
}

void TOVProxyInterface::SendEvent(int32_t code, OleVariant& params) {
  // Handlers may register or unregister during the event, which would invalidate a loop over
  // m_handlers itself. The second lookup avoids calling a pointer that has left meanwhile.
  const std::vector<IOVProxyEventHandler*> registered = m_handlers;
  for (IOVProxyEventHandler* handler : registered)
    if (std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
      handler->ProxyEvent(this, code, params);
}

// For events without data: handlers share a Null variant, and whatever they write into it is
// discarded.
void TOVProxyInterface::SendEvent(int32_t code) {
  OleVariant params = OleVariant::Null();
  SendEvent(code, params);
}

// The event data is a two-element array, the level at index 0 and the text at index 1.
void TOVProxyInterface::Trace(const QString& text, TOVDBTraceEventLevel level) {
  OleVariant params = VarArrayOf({int32_t(level), text});
  SendEvent(COVProxyEventTrace, params);
}

void TOVProxyInterface::LogError(const QString& text, TOVDBTraceEventLevel level) {
  OleVariant params = VarArrayOf({int32_t(level), text});
  SendEvent(COVProxyEventErrorLine, params);
}

// ---------------------------------------------------------------------------
// TOVProxyList

TOVProxyList::TOVProxyList()
    : m_threadID(GetCurrentThreadId()), m_uniqueID(THandleTable::Global().Add(this, HandleKindProxyList)) {}

TOVProxyList::~TOVProxyList() { THandleTable::Global().Remove(m_uniqueID); }

void TOVProxyList::BeforeDestruction() {
  while (!m_references.empty()) {
    // The copy keeps a counted proxy alive through Set_Parent. Removing the entry beforehand
    // shortens the list on each pass, so the loop ends even when Set_Parent throws.
    const TOVProxyReference reference = m_references.back();
    m_references.pop_back();
    try {
      reference.proxy->Set_Parent(nullptr);
    } catch (...) {
    }
  }
  TAutoIntfObject::BeforeDestruction();
}

void TOVProxyList::Disconnect() {
  SafeCall([&] {
    // Walking a snapshot of ids lets proxies leave the list while others are being disconnected.
    TOVProxyIterator proxies(this);
    while (ComPtr<IOVProxy> proxy = proxies.Next()) proxy->Disconnect();
  });
}

// Duplicates are not checked here; Set_ParentProxyList avoids them by returning early when the
// list is unchanged.
void TOVProxyList::AddProxy(IOVProxy* proxy, int32_t uniqueID, uint64_t threadID) {
  if (!proxy) return;
  // A proxy counts its list, so a counted entry forms a cycle that keeps both alive until the
  // proxy leaves. Entries from the list's own thread avoid this and rely on the proxy to remove
  // itself before it goes.
  const bool counted = threadID != m_threadID;
  m_references.push_back({proxy, uniqueID, counted, counted ? ComPtr<IOVProxy>(proxy) : nullptr});
}

void TOVProxyList::RemoveProxy(int32_t uniqueID) {
  const auto it = std::find_if(m_references.begin(), m_references.end(),
                               [&](const TOVProxyReference& r) { return r.uniqueID == uniqueID; });
  if (it == m_references.end()) return;
  const TOVProxyReference removed = *it;  // a counted proxy is released once its record has gone
  m_references.erase(it);
}

// The returned pointer points into the vector and is valid only until an entry is added or
// removed.
const TOVProxyList::TOVProxyReference* TOVProxyList::Find(int32_t uniqueID) const {
  for (const TOVProxyReference& reference : m_references)
    if (reference.uniqueID == uniqueID) return &reference;
  return nullptr;
}

ComPtr<IOVProxy> TOVProxyList::Get_Proxies(int32_t index) {
  if (index < 0 || index >= Get_Count()) return nullptr;
  return m_references[size_t(index)].proxy;
}

// Being listed is not enough: the proxies are asked in turn, so a list holding only proxies that
// answer false, as the base class does, gives false.
bool TOVProxyList::Get_HasDependents() {
  return SafeCall([&] {
    TOVProxyIterator proxies(this);
    while (ComPtr<IOVProxy> proxy = proxies.Next())
      if (proxy->Get_HasDependents()) return true;
    return false;
  });
}

bool TOVProxyList::IsProxyInList(IOVProxy* proxy) {
  return SafeCall([&] { return proxy && IsProxyInListByID(proxy->Get_UniqueID()); });
}

ComPtr<IOVProxy> TOVProxyList::Get_ProxiesByID(int32_t uniqueID) {
  const TOVProxyReference* reference = Find(uniqueID);
  return reference ? reference->proxy : nullptr;
}

OleVariant TOVProxyList::Get_UniqueIDs() {
  // An empty list answers Null, as the bounds below would otherwise run from 0 to -1. Three
  // proxies give bounds 0 to 2.
  if (m_references.empty()) return OleVariant::Null();
  OleVariant ids = VarArrayCreate({0, Get_Count() - 1}, varInteger);
  for (int32_t i = 0; i < Get_Count(); ++i) ids.PutElement(i, m_references[size_t(i)].uniqueID);
  return ids;
}

// ---------------------------------------------------------------------------
// TOVProxyIterator

TOVProxyIterator::TOVProxyIterator(ComPtr<IOVProxyList> list) : m_list(std::move(list)) {
  if (m_list) m_ids.SetAsVariantArray(m_list->Get_UniqueIDs());
}

ComPtr<IOVProxy> TOVProxyIterator::Next() {
  // Each id is looked up again at its turn, so a proxy that left since the snapshot is skipped and
  // its old pointer is never used.
  while (m_list && m_position < m_ids.Count())
    if (ComPtr<IOVProxy> proxy = m_list->Get_ProxiesByID(m_ids.Items(m_position++))) return proxy;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Values and arguments

bool TOVFieldValue::HoldsArray() const { return m_isArray && m_value.IsArray() && m_value.ArrayDimCount() == 1; }

OleVariant TOVFieldValue::Get_ArrayValue(int32_t index) {
  return SafeCall([&] { return HoldsArray() ? m_value.GetElement(index) : OleVariant(); });
}

// The count assumes a lower bound of 0: a high bound of 2 means three elements.
int32_t TOVFieldValue::Get_ArrayCount() { return HoldsArray() ? m_value.ArrayHighBound(1) + 1 : 0; }

void TOVArgument::AddValue(const OleVariant& value) {
  SafeCall([&] {
    if (!m_isArray) return;
    // The first value creates an array with bounds 0 to 0. For the second, the high bound 0 gives
    // last = 1, the array grows to 0 to 1 and the value goes in at 1. After Clear the value is
    // Empty, so a new array is started.
    if (m_value.IsEmpty()) {
      m_value = VarArrayCreate({0, 0}, varVariant);
      m_value.PutElement(0, value);
      return;
    }
    const int32_t last = m_value.ArrayHighBound(1) + 1;
    m_value.ArrayRedim(last);
    m_value.PutElement(last, value);
  });
}

// ---------------------------------------------------------------------------
// Errors

TOVServerDBError::TOVServerDBError(IOVProxy* session, const OAError* error)
    : TImplements(error ? error->severity : 1), m_errorCode(error ? error->code : COVAPIUndefined) {
  // The text is formatted right away, so the error object does not keep the library's record.
  // Asking the session for its handle may connect it; without a session the null handle is passed.
  if (error)
    m_text = ConvertAPIStringToWideString(OAFormatError(session ? session->Get_Handle() : COVAPINullHandle, error, 1));
}

TOVLocalDBError::TOVLocalDBError(int32_t rscStringID, int32_t severity, const OleVariant& arguments)
    : TImplements(severity), m_rscStringID(rscStringID), m_arguments(std::make_shared<TStringList>()) {
  if (VarIsClear(arguments)) return;
  // The bounds come from the array itself, so one running from 1 to 2 fills the list at 0 and 1.
  for (int32_t i = arguments.ArrayLowBound(1); i <= arguments.ArrayHighBound(1); ++i)
    m_arguments->Add(VarToStr(arguments.GetElement(i)));
}

// Each call makes a new view over the same shared list. Text appended through one view shows in
// the others, and a view stays usable after the error object has gone.
ComPtr<IOVStringList> TOVLocalDBError::Get_Arguments() { return new TOVStringList(m_arguments); }

// ---------------------------------------------------------------------------
// String lists

int32_t TOVStringList::Get_Count() { return m_strings ? m_strings->Count() : 0; }

QString TOVStringList::Get_Strings(int32_t index) {
  return SafeCall([&] { return m_strings ? m_strings->Strings(index) : QString(); });
}

void TOVStringList::Append(const QString& text) {
  SafeCall([&] {
    if (m_strings) m_strings->Add(text);
  });
}

// The returned view is the sole owner of the new list, which is freed together with it.
ComPtr<IOVStringList> NewStringList(const QStringList& texts) {
  auto strings = std::make_shared<TStringList>();
  for (const QString& text : texts) strings->Add(text);
  return new TOVStringList(strings);
}
