// TOVSessionInterface and its root transactions.
//
// - `TOVSessionInterface` (parent: a database, listed in its `Sessions`) owns `TOVActualRootTransactionInterface`,
//   which holds no reference back: it finds the session by its id and answers it as its parent (and asks it whether
//   handles may be given back). Root clones (`TOVRootTransactionInterface`) are the session's children in
//   `RootTransactionClones`; every other transaction is a child of its parent transaction, listed in its
//   `Transactions`. The session subscribes to its server events while connected; lock events (112, 117) of another
//   root are dropped ("Root" and the empty name both mean the actual plan), 117 disconnects the root first; signal
//   events go to the proxy in `Signals` of that id (`FindSignal` makes one around a handle the session's table
//   knows for the id) and always send events 3 and 4. The language code of `LocaleID` (1024: the current locale) is
//   sent at connect and on change; the password stays in memory and goes only to `OACreateSession`.

// The session proxy: connection, properties, transactions, signals and server events.

#include <algorithm>

#include "data/OVDataSet_CO_Session.h"
#include "platform/os/OVLocaleInfo_O.h"
#include "platform/vcl/StringLists.h"

namespace {

// Empty and "Root" both name the actual plan.
QString RootKey(const QString& name) { return name == u"Root" ? QString() : name; }

}  // namespace

// The root and both lists exist from here until ReleaseDependents. FindTransaction and
// Get_IsDatabaseLoggingActive use the root without a null test, so they depend on it being made in
// the constructor and not on first use.
TOVSessionInterface::TOVSessionInterface()
    : m_rootTransaction(new TOVActualRootTransactionInterface(this)),
      m_rootTransactionClones(new TOVProxyList),
      m_signals(new TOVProxyList) {}

void TOVSessionInterface::Set_Database(IOVDatabase* database) {
  SafeCall([&] { SetTypedParent(database, &IOVDatabase::Get_Sessions); });
}

void TOVSessionInterface::Set_UserName(const QString& value) { SetIdentifyingProperty(m_userName, value); }

void TOVSessionInterface::Set_Password(const QString& value) { SetIdentifyingProperty(m_password, value); }

void TOVSessionInterface::Set_RootTransactionName(const QString& value) { SetIdentifyingProperty(m_rootTransactionName, value); }

void TOVSessionInterface::Set_LocaleID(int32_t value) {
  // An unchanged value returns early, which keeps the cached language code and spares a server
  // call. Without a connection only the fields change; AssignHandle sends the code at the next
  // connect.
  SafeCall([&] {
    if (value == m_localeID) return;
    m_localeID = value;
    // Must come before LanguageCode is called below, which would otherwise answer the previous
    // locale's code from the cache.
    m_languageCode.clear();
    if (Get_Connected()) OAChangeSessionLanguage(m_handle, APIName(LanguageCode()));
  });
}

QString TOVSessionInterface::LanguageCode() {
  // The empty string marks a code not read yet, so a lookup that answers nothing is tried again at
  // the next call.
  if (m_languageCode.isEmpty()) m_languageCode = GetLocaleLanguageAbbreviation(m_localeID);
  return m_languageCode;
}

// A source that is not a session leaves this one unchanged. The values go through the setters, not
// straight into the fields, so that a changed identity disconnects as it does for any other
// caller.
void TOVSessionInterface::Assign_(IOVProxy* source) {
  SafeCall([&] {
    const ComPtr<IOVSession> session = ComPtr<IOVProxy>(source).Query<IOVSession>();
    if (!session) return;
    Set_Database(session->Get_Database().get());
    Set_UserName(session->Get_UserName());
    Set_Password(session->Get_Password());
    Set_RootTransactionName(session->Get_RootTransactionName());
    Set_LocaleID(session->Get_LocaleID());
  });
}

// ---------------------------------------------------------------------------
// Connection

OAHandle TOVSessionInterface::ServerHandle() {
  // Walks from database to schema to server; a gap at any step gives the null handle. Nothing is
  // cached, so the handle is the server's current one at each call.
  const ComPtr<IOVDatabase> database = Get_Database();
  const ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  const ComPtr<IOVServer> server = schema ? schema->Get_Server() : nullptr;
  return server ? server->Get_Handle() : COVAPINullHandle;
}

void TOVSessionInterface::AssignHandle() {
  const ComPtr<IOVDatabase> database = Get_Database();
  // Leaves both m_handle and m_lastError as they are: only a refusal by OACreateSession itself
  // records an error here.
  if (!database || !database->CheckConnected()) return;
  const ComPtr<IOVSchema> schema = database->Get_Schema();
  // The converted texts are held in named locals so that they outlive the call below, which takes
  // their pointers.
  const TOVAPIString user(m_userName), password(m_password), databaseName(database->Get_Name()),
      root(m_rootTransactionName);
  m_handle = OACreateSession(ServerHandle(), user.Get(), password.Get(), databaseName.Get(),
                             schema ? schema->Get_Handle() : COVAPINullHandle, root.Get());
  // Returning here skips the subscription, so a failed connect leaves nothing for Unsubscribe to
  // undo.
  if (m_handle == COVAPINullHandle) {
    m_lastError = OAGetLastSessionError();
    return;
  }
  OASessionSetUserData(m_handle, UserData());
  OAChangeSessionLanguage(m_handle, APIName(LanguageCode()));
  GetAPIEventReceptionManager().Subscribe(Get_UniqueID());
  // Set only once Subscribe has returned, so the flag never claims a subscription that was not
  // made.
  m_subscribed = true;
  m_lastError = 0;
}

void TOVSessionInterface::Unsubscribe() {
  // BeforeDisconnect and ReleaseHandle both come through here. The flag makes the second call do
  // nothing, and it is cleared before the manager is called so that a nested call also stops here.
  if (!m_subscribed) return;
  m_subscribed = false;
  GetAPIEventReceptionManager().Unsubscribe(Get_UniqueID());
}

void TOVSessionInterface::BeforeDisconnect() { Unsubscribe(); }

void TOVSessionInterface::ReleaseHandle() {
  // Does nothing after BeforeDisconnect, but covers a release that comes without it. It precedes
  // the release so that the subscription does not outlast the server session.
  Unsubscribe();
  OAReleaseSession(m_handle);
}

void TOVSessionInterface::AfterDisconnect() {
  // CachedNames takes a null pointer as not yet read, so the first question after a reconnect asks
  // the server again.
  m_tableNames.reset();
  m_signalNames.reset();
}

void TOVSessionInterface::DisconnectDependents() {
  // Clones go before the root because they share its handle. The null tests matter once
  // ReleaseDependents has emptied these members.
  if (m_signals) m_signals->Disconnect();
  if (m_rootTransactionClones) m_rootTransactionClones->Disconnect();
  if (m_rootTransaction) m_rootTransaction->Disconnect();
}

void TOVSessionInterface::ReleaseDependents() {
  m_signals.Reset();
  m_rootTransactionClones.Reset();
  m_rootTransaction.Reset();
}

bool TOVSessionInterface::Get_HasDependents() {
  return SafeCall([&] {
    // The root is always there, so it counts only when it has dependents of its own; counting its
    // mere existence would make every session look in use.
    return (m_rootTransaction && m_rootTransaction->Get_HasDependents()) ||
           (m_rootTransactionClones && m_rootTransactionClones->Get_Count() > 0) ||
           (m_signals && m_signals->Get_Count() > 0) || TImplementsShared::Get_HasDependents();
  });
}

// ---------------------------------------------------------------------------
// Transactions

ComPtr<IOVBaseTransaction> TOVSessionInterface::Get_RootTransaction() { return m_rootTransaction; }

ComPtr<IOVBaseTransaction> TOVSessionInterface::FindTransaction(const QString& name) {
  // Searches the proxies below the session's own root only. Transactions under a clone, or known
  // to the server but without a proxy, are not found; TransactionExists answers for the server.
  return SafeCall([&] { return m_rootTransaction->FindTransaction(name); });
}

bool TOVSessionInterface::TransactionExists(const QString& name) {
  return SafeCall([&] {
    if (!CheckConnected()) return false;
    const OAHandle transaction = OAFindTransaction(m_handle, TOVAPIString(name).Get());
    if (transaction == COVAPINullHandle) return false;
    OAReleaseTransaction(transaction);
    return true;
  });
}

bool TOVSessionInterface::Get_IsDatabaseLoggingActive() {
  return SafeCall([&] {
    // The flag is read from the root's handle, so the root has to connect first. False therefore
    // means either that logging is off or that the root could not connect.
    if (!m_rootTransaction->CheckConnected()) return false;
    return (OAGetFlags(m_rootTransaction->Get_Handle()) & OA_TRN_DATABASE_LOGGING) != 0;
  });
}

ComPtr<IOVStringList> TOVSessionInterface::GetConnectedUsers(bool withOwn, bool distinct) {
  return SafeCall([&] {
    // Made before the connection check, so the caller gets an empty list, not null, when the
    // session cannot connect.
    auto users = std::make_shared<TStringList>();
    if (CheckConnected()) {
      int32_t count = 0;
      const OAString* names =
          OAGetConnectedUsers(m_handle, ConvertToAPIBoolean(withOwn), ConvertToAPIBoolean(distinct), &count);
      AddAPIStrings(*users, count, names);
    }
    return ComPtr<IOVStringList>(new TOVStringList(users));
  });
}

// ---------------------------------------------------------------------------
// Signals

void TOVSessionInterface::RefreshSignalIDs() {
  SafeCall([&] {
    // Cleared before the connection check: a failed connect leaves an empty table, not handles
    // from an earlier read.
    m_signalHandles.clear();
    if (!CheckConnected()) return;
    int32_t count = 0;
    const OAHandle* handles = OAGetInstanciatedSignals(m_handle, &count, COVAPINullHandle);
    for (int32_t i = 0; i < count; ++i) m_signalHandles.emplace_back(OAGetSignalID(handles[i]), handles[i]);
  });
}

int32_t TOVSessionInterface::Get_SignalIDs(int32_t index) {
  return SafeCall([&] {
    // With three known signals, indexes 0 to 2 pass, while -1 and 3 raise. The check also makes
    // the cast to size_t below valid.
    if (index < 0 || index >= Get_SignalIDCount())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_signalHandles[size_t(index)].first;
  });
}

OAHandle TOVSessionInterface::FindSignalHandle(int32_t signalID) {
  const auto it = std::find_if(m_signalHandles.begin(), m_signalHandles.end(),
                               [&](const auto& pair) { return pair.first == signalID; });
  return it == m_signalHandles.end() ? COVAPINullHandle : it->second;
}

void TOVSessionInterface::AddSignalHandle(int32_t signalID, OAHandle handle) {
  // The first handle entered for an id wins. With (7, A) in the table, adding (7, B) changes
  // nothing and FindSignalHandle(7) still answers A; B is not released here.
  if (std::none_of(m_signalHandles.begin(), m_signalHandles.end(), [&](const auto& p) { return p.first == signalID; }))
    m_signalHandles.emplace_back(signalID, handle);
}

// The id alone decides; the handle argument is ignored. The pair is only forgotten, its handle is
// not given back to the server.
void TOVSessionInterface::RemoveSignalHandle(int32_t signalID, OAHandle) {
  const auto it = std::find_if(m_signalHandles.begin(), m_signalHandles.end(),
                               [&](const auto& pair) { return pair.first == signalID; });
  if (it != m_signalHandles.end()) m_signalHandles.erase(it);
}

ComPtr<IOVSignal> TOVSessionInterface::FindSignal(int32_t signalID) {
  return SafeCall([&] {
    ComPtr<IOVSignal> found;
    // The callback's answer stops the walk at the first match, while the proxy itself is carried
    // out through found.
    AnyProxyOf<IOVSignal>(m_signals, [&](const ComPtr<IOVSignal>& signal) {
      if (signal->Get_ID() == signalID) found = signal;
      return bool(found);
    });
    if (found) return found;
    const OAHandle handle = FindSignalHandle(signalID);
    if (handle == COVAPINullHandle) return found;
    found = new TOVSignalInterface(handle, signalID);
    // Joining Signals lets the next FindSignal for this id meet the same proxy in the walk above
    // instead of making another.
    found->Set_Session(this);
    return found;
  });
}

void TOVSessionInterface::DoSignalRaised(int32_t signalID) {
  SafeCall([&] {
    if (const ComPtr<IOVSignal> signal = FindSignal(signalID)) signal->DoRaised();
    OleVariant params = signalID;
    SendEvent(COVProxyEventSignalRaised, params);
  });
}

void TOVSessionInterface::DoSignalChanged(int32_t signalID) {
  SafeCall([&] {
    // The proxy comes first: its DoChanged refreshes it, so handlers of the event sent below
    // already see the new state.
    if (const ComPtr<IOVSignal> signal = FindSignal(signalID)) signal->DoChanged();
    OleVariant params = signalID;
    SendEvent(COVProxyEventSignalChanged, params);
  });
}

ComPtr<IOVStringList> TOVSessionInterface::CachedNames(std::shared_ptr<TStringList>& cache,
                                                       const OAString* (*read)(OAHandle, int32_t*)) {
  // A filled cache answers without connecting. When the connect fails nothing is stored, so a
  // later call tries again; an empty answer from the server is stored like any other.
  if (!cache && CheckConnected()) {
    auto names = std::make_shared<TStringList>();
    names->SetSorted(true);
    // The duplicates rule of a VCL string list applies while it is sorted, so both are set before
    // the names are added. Equal names are kept.
    names->SetDuplicates(dupAccept);
    int32_t count = 0;
    const OAString* list = read(m_handle, &count);
    AddAPIStrings(*names, count, list);
    // Assigned last, so an exception during the read leaves the cache unset rather than half
    // filled.
    cache = names;
  }
  return cache ? new TOVStringList(cache) : NewStringList();
}

ComPtr<IOVStringList> TOVSessionInterface::Get_SignalNames() {
  return SafeCall([&] { return CachedNames(m_signalNames, OAGetAvailableSignals); });
}

ComPtr<IOVStringList> TOVSessionInterface::Get_TableNames() {
  return SafeCall([&] { return CachedNames(m_tableNames, OAGetTableNames); });
}

// ---------------------------------------------------------------------------
// Server events

void TOVSessionInterface::HandleAPIEvent(const OleVariant& event) {
  SafeCall([&] {
    // A working copy, because element 0 may be changed below. Elements: 0 the connection-lost
    // flag, 1 the event type, 2 its code, 3 its values.
    OleVariant params = event;
    const int32_t type = params.GetElement(1).ToInteger();
    const int32_t code = params.GetElement(2).ToInteger();
    const OleVariant values = params.GetElement(3);
    // Uses the array's own lower bound rather than assuming 0. Values that are not an array give
    // an empty variant.
    const auto firstValue = [&] { return VarIsArray(values) ? values.GetElement(values.ArrayLowBound(1)) : OleVariant(); };
    // The flag is only ever raised: an event that arrives with it set keeps it, whatever its type
    // and code.
    if (IsFatalAPIEvent(type, code)) params.PutElement(0, true);
    if (params.GetElement(0).ToBool()) {
      const ComPtr<IOVDatabase> database = Get_Database();
      const ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
      if (const ComPtr<IOVServer> server = schema ? schema->Get_Server() : nullptr) {
        // Must precede Disconnect, which is when handles would be given back over a connection
        // that is already lost. The event then still runs through the switch, so listeners hear of
        // the loss.
        server->Set_HandleCanBeReleased(false);
        server->Set_Available(false);
        server->Disconnect();
      }
    }
    switch (type) {
      case ovapievServerEvent:
        if (code == OA_EVENT_SIGNAL_RAISED || code == OA_EVENT_SIGNAL_CHANGED) {
          // Text that is not a number becomes 0: " 42 " gives 42, "abc" gives 0.
          const int32_t id = VarToStr(firstValue()).trimmed().toInt();
          if (code == OA_EVENT_SIGNAL_RAISED)
            DoSignalRaised(id);
          else
            DoSignalChanged(id);
          // Signal events end here and are not sent a second time as the general event below.
          return;
        }
        if (code == OA_EVENT_LOCK_REQUESTED || code == OA_EVENT_LOCK_RELEASED) {
          // With an empty root name here, an event for "Root" or one without a value passes, since
          // both keys are empty; one for "PlanB" is dropped without being passed on.
          if (RootKey(VarToStr(firstValue())) != RootKey(m_rootTransactionName)) return;  // another root's
          if (code == OA_EVENT_LOCK_RELEASED) m_rootTransaction->Disconnect();
        }
        break;
      case ovapievClassNotification: {
        // Listeners get only the first value, not the whole event array; it is empty when the
        // event carries none.
        OleVariant classID = firstValue();
        SendEvent(COVProxyEventClassNotification, classID);
        return;
      }
      case ovapievServiceNotification: {
        OleVariant serviceName = firstValue();
        SendEvent(COVProxyEventServiceNotification, serviceName);
        return;
      }
      default: break;
    }
    // Reached by lock events of this root, other server events and unlisted types. They are passed
    // on whole, with element 0 as updated above.
    SendEvent(COVProxyEventAPIEvent, params);
  });
}
