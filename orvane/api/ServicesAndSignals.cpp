// The library's calls on services and signals.

#include "orvane/api/Library.h"
#include "orvane/remote/Protocol.h"
#include <deque>

using namespace orvane;
using namespace orvane::library;

namespace {

// Argument descriptors in both string widths, made once for each list.
const OAArgumentDescription* Descriptors(const std::vector<ArgumentDef>& arguments, int32_t* count) {
  // Written before the cache is consulted, so the count is right on each call, also when the list
  // is already made. A null count is allowed.
  if (count) *count = int32_t(arguments.size());
  struct Made {
    // The list may move while it grows, which is harmless because its address is taken only after
    // the last entry is in.
    std::vector<OAArgumentDescription> list;
    // Deques, because emplace_back on a deque leaves the existing elements where they are. The
    // descriptions point into these strings, and a vector that grew would move short strings,
    // which keep their characters inside the object, and leave those pointers dangling.
    std::deque<QByteArray> narrow;
    std::deque<std::u16string> wide;
  };
  // Entries are added and never removed, so a returned pointer outlives the service or session
  // handle it was asked through. The key is the address of the argument list and not its content:
  // a list passed here has to stay in place and unchanged for as long as the library is used.
  static std::map<std::pair<const void*, bool>, Made> made;
  const bool wide = LibraryUsesWideStrings();
  // The width is part of the key, so a caller that switches with OAUseWideStrings gets a second
  // set of names, and the pointers handed out for the first width stay as they were.
  auto [it, isNew] = made.try_emplace({&arguments, wide});
  if (isNew)
    for (const ArgumentDef& a : arguments) {
      const OAString name = wide ? static_cast<OAString>(it->second.wide.emplace_back(a.name.toStdU16String()).c_str())
                                 : it->second.narrow.emplace_back(a.name.toUtf8()).constData();
      it->second.list.push_back({name, a.mandatory ? ovapiTrue : ovapiFalse, a.type, a.isArray ? ovapiTrue : ovapiFalse});
    }
  // A list without arguments answers null with a count of 0, also on later calls, as its empty
  // entry stays in the map.
  return it->second.list.empty() ? nullptr : it->second.list.data();
}

// The values as the arguments take them: false when one does not fit its
// argument's type or form (a mandatory one left out is the caller's to see).
bool ArgumentsOf(const std::vector<ArgumentDef>& defs, const OAArgumentValue* values, int32_t count,
                 std::vector<ArgumentValue>& arguments) {
  // Fewer values than definitions are accepted, more are not. With two definitions, a count of 1
  // yields one entry, a count of 3 is refused, and a count of 0 passes even with null values.
  if (count < 0 || size_t(count) > defs.size() || (count > 0 && !values)) return false;
  for (int32_t i = 0; i < count; ++i) {
    const ArgumentDef& def = defs[size_t(i)];
    const OAArgumentValue& v = values[i];
    // The entry is appended before it is checked, so after a false return the vector holds a
    // partial list and must not be used.
    ArgumentValue& out = arguments.emplace_back();
    // The caller's flag is reduced to zero or nonzero before it is compared, so a value other than
    // 1 also marks an array. A single value for an array argument is refused, not wrapped.
    if ((v.isArray != 0) != def.Array()) return false;
    if (!def.Array()) {
      if (!ValueOf(v.value, def.type, out.value)) return false;
      continue;
    }
    // An array of no elements is valid and leaves the entry's elements empty; its pointer may then
    // be null. The element type must match exactly, even for an empty array.
    if (v.arrayCount < 0 || (v.arrayCount > 0 && !v.arrayValues) || v.elementType != def.ElementType()) return false;
    for (int32_t j = 0; j < v.arrayCount; ++j) {
      // Each element is dressed up as a full field so that ValueOf converts array elements by the
      // same rules as single values.
      OAField element{};
      element.type = v.elementType;
      // The copy below takes the raw bytes of the value, whichever member is in use. That holds
      // only while both unions have the same size, so a change to one of them must stop the build
      // here.
      static_assert(sizeof(OAArgumentElement) == sizeof(element.value));
      std::memcpy(&element.value, &v.arrayValues[j], sizeof element.value);
      if (!ValueOf(element, def.ElementType(), out.elements.emplace_back())) return false;
    }
  }
  return true;
}

// Finds the handle and runs the body on it, with one failure value both for Call and for a handle
// that is not a service's. The cast to R lets a body return a constant such as ovapiTrue where the
// call's result is an int32_t. It serves the embedded server's handles only, so callers test for a
// remote handle first.
template <class R, class F>
R ServiceCall(OAHandle service, R failure, F&& body) {
  return Call(failure, [&]() -> R {
    auto* h = Find<ServiceHandle>(service);
    return h ? R(body(*h)) : failure;
  });
}

// Like ServiceCall, but a handle whose signal has been deleted also counts as unknown. The handle
// itself still exists then and has to be released, which is why OAReleaseSignal does not go
// through here.
template <class R, class F>
R SignalCall(OAHandle signal, R failure, F&& body) {
  return Call(failure, [&]() -> R {
    auto* h = Find<SignalHandle>(signal);
    return h && !h->signal->Deleted() ? R(body(*h)) : failure;
  });
}

// The session's handle of the signal: the one made before while it lives, else a new one.
OAHandle SignalHandleFor(const std::shared_ptr<Signal>& signal, const std::shared_ptr<Session>& session) {
  // The map is keyed by the bare address of the session, so an entry can outlive both its session
  // and its handle, and a later session may be created at the same address.
  auto known = signal->handles.find(session.get());
  if (known != signal->handles.end()) {
    auto* h = Find<SignalHandle>(known->second);
    // An entry is trusted only if the handle is still found, stands for this very signal and
    // belongs to this living session. Without the last test a new session at a reused address
    // would receive a handle that belongs to an ended one.
    if (h && h->signal == signal && h->session.lock() == session) return known->second;
  }
  auto handle = std::make_unique<SignalHandle>();
  handle->signal = signal;
  handle->session = session;
  const OAHandle made = Add(std::move(handle), Handled::SignalKind);
  // Replaces a stale entry as well, so the signal keeps at most one known handle for each session
  // address.
  signal->handles[session.get()] = made;
  return made;
}

// The library's handle of a signal of the session's server: the one made
// before while it stands for that signal, else a new one.
OAHandle RemoteSignal(const Route& session, OAHandle id) {
  // The null handle is the server's answer for no signal. It must not get a handle here, or the
  // caller would take a failure for success.
  if (id == OA_NULL_HANDLE) return OA_NULL_HANDLE;
  const OAHandle known = OnRemote(session, session.kind, [&](RemoteHandle& h) -> OAHandle {
    auto it = h.signalHandles.find(id);
    if (it == h.signalHandles.end()) return OA_NULL_HANDLE;
    auto* s = static_cast<RemoteHandle*>(FindRemote(it->second, Handled::SignalKind));
    // The remembered handle may have been released and its number given to something else. It is
    // reused only if it still stands for the same server id on the same connection, since ids of
    // two servers can coincide.
    return s && s->id == id && s->connection == session.connection ? it->second : OA_NULL_HANDLE;
  });
  if (known) return known;
  const OAHandle made = AddRemote(session.connection, id, Handled::SignalKind);
  OnRemote(session, session.kind, [&](RemoteHandle& h) {
    // Assigned and not inserted, so that an entry found stale above is overwritten.
    h.signalHandles[id] = made;
    return 0;
  });
  return made;
}

}  // namespace

extern "C" {

int32_t OACreateServiceInstance(OAHandle transaction, OAString serviceName, OAHandle* service) {
  // Cleared first, so the caller never reads an old handle after a failure.
  if (service) *service = OA_NULL_HANDLE;
  if (auto r = Remote(transaction, Handled::TransactionKind)) {
    // Refused before the server is asked: an instance created there without a place for its handle
    // could never be released by the caller.
    if (!service) return OA_INVALID_HANDLE;
    const std::optional<QCborArray> result = r->Ask("OACreateServiceInstance", {r->id, TextArg(serviceName)});
    // The answer is the status followed by the server's handle. An answer of another length is
    // treated like a lost connection.
    if (!result || result->size() != 2) return OA_COMMUNICATION_EXCEPTION;
    *service = AddRemote(r->connection, OAHandle(result->at(1).toInteger()), Handled::ServiceKind);
    return int32_t(result->at(0).toInteger());
  }
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] {
    auto* t = Find<TransactionHandle>(transaction);
    if (!t || !service) return int32_t(OA_INVALID_HANDLE);
    const QString name = In(serviceName);
    // Two things are needed: the routine that can be run, and the entry in the database's schema.
    // A routine the schema does not list is as undefined as a listed one without a routine.
    const ServiceRoutine* def = FindServiceRoutine(name);
    // The database offers the services its schema lists.
    const ServiceDef* listed = t->session->database->Meta()->Service(name);
    if (!def || !listed) return int32_t(OA_UNDEFINED);
    auto handle = std::make_unique<ServiceHandle>();
    // Taken from the schema's entry and kept on the handle, while the arguments, the return type
    // and the blocking mode are read from the instance's definition.
    handle->isPrivate = listed->isPrivate;
    handle->instance = std::make_shared<ServiceInstance>(*def, t->transaction, t->session);
    *service = Add(std::move(handle), Handled::ServiceKind);
    return int32_t(OA_OK);
  });
}

int32_t OAServiceSetUserData(OAHandle service, void* userData) { return SetUserData<ServiceHandle>(service, userData); }

const OAArgumentDescription* OAGetServiceArgsDesc(OAHandle service, int32_t* count) {
  // Set before either path runs, so each failure leaves a count of 0 beside the null pointer.
  if (count) *count = 0;
  if (auto r = Remote(service, Handled::ServiceKind)) return r->KeptArguments("OAGetServiceArgsDesc", {r->id}, count);
  return ServiceCall(service, static_cast<const OAArgumentDescription*>(nullptr),
                     [&](ServiceHandle& h) { return Descriptors(h.instance->Def().arguments, count); });
}

int32_t OAStartService(OAHandle service, const OAArgumentValue* values, int32_t count) {
  if (auto r = Remote(service, Handled::ServiceKind)) {
    // Values that cannot be encoded are refused here with the status the embedded path gives for
    // values that do not fit, and the server is not asked.
    bool ok = true;
    const QCborArray arguments = ArgumentsArg(values, count, ok);
    return ok ? r->Status("OAStartService", {r->id, arguments}) : int32_t(OA_UNDEFINED);
  }
  return ServiceCall(service, int32_t(OA_INVALID_HANDLE), [&](ServiceHandle& h) {
    std::vector<ArgumentValue> arguments;
    // Start is reached only with a list that was converted completely; on a misfit the partial
    // list is dropped and the service is left unstarted.
    if (!ArgumentsOf(h.instance->Def().arguments, values, count, arguments)) return int32_t(OA_UNDEFINED);
    return h.instance->Start(std::move(arguments));
  });
}

// The service's thread takes the server's lock at each step: it is waited for outside it.
int32_t OAKillService(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OAKillService", {r->id});
  // A reference of its own, taken inside the call. It keeps the instance alive for the wait below
  // even if another thread releases the handle in the meantime.
  std::shared_ptr<ServiceInstance> instance;
  const int32_t status = ServiceCall(service, int32_t(OA_INVALID_HANDLE), [&](ServiceHandle& h) {
    instance = h.instance;
    // The request has to precede Join, which would otherwise wait for a service that nobody has
    // asked to stop.
    instance->RequestStop();
    return int32_t(OA_OK);
  });
  // Empty when the handle was not found; there is nothing to wait for then.
  if (instance) instance->Join();
  return status;
}

int32_t OAGetServiceStatus(OAHandle service) {
  // A handle that is not known reads as an ended service, so a caller polling until the end stops
  // instead of waiting forever.
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OAGetServiceStatus", {r->id}, OA_SERVICE_ENDED);
  return ServiceCall(service, int32_t(OA_SERVICE_ENDED), [](ServiceHandle& h) { return h.instance->Status(); });
}

int8_t OAGetCompletionPercentage(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return int8_t(r->Status("OAGetCompletionPercentage", {r->id}, 0));
  return ServiceCall(service, int8_t(0), [](ServiceHandle& h) { return int8_t(h.instance->Percentage()); });
}

OAString OAGetLastCompletionText(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Text("OAGetLastCompletionText", {r->id});
  // The text is kept in the handle's answer and only a pointer goes out, so the caller must not
  // use it beyond the release of the service.
  return ServiceCall(service, OAString(nullptr),
                     [](ServiceHandle& h) { return h.Fresh().Text(h.instance->CompletionText()); });
}

OAString OAGetLockStatusInfo(OAHandle service, int32_t* status) {
  if (status) *status = 0;
  if (auto r = Remote(service, Handled::ServiceKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetLockStatusInfo", {r->id});
    // Here the text comes first and the status second, the other way round from the answer to
    // OACreateServiceInstance.
    if (!result || result->size() != 2) return nullptr;
    if (status) *status = int32_t(result->at(1).toInteger());
    const QString text = result->at(0).toString();
    // An answer that is not a string is passed on as a null QString, which Qt keeps apart from an
    // empty one. The text is stored in this side's handle, as the array it came from ends with the
    // call.
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) { return h.Fresh().Text(result->at(0).isString() ? text : QString()); });
  }
  return ServiceCall(service, OAString(nullptr), [&](ServiceHandle& h) {
    QString text;
    // One call yields both the code and its text, so the two describe the same moment.
    const int32_t lock = h.instance->LockStatus(&text);
    if (status) *status = lock;
    return h.Fresh().Text(text.isNull() ? QStringLiteral("") : text);
  });
}

int32_t OAGetServiceReturnType(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OAGetServiceReturnType", {r->id}, 0);
  // Zero stands for no return value; OAIsServiceHasReturns and OAGetServiceReturnValue test the
  // same field.
  return ServiceCall(service, int32_t(0), [](ServiceHandle& h) { return h.instance->Def().returnType; });
}

const OAField* OAGetServiceReturnValue(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetServiceReturnValue", {r->id});
    if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) -> const OAField* {
      Answer& a = h.Fresh();
      // The strings of the field go into the answer's texts, next to the field that points at
      // them, in the width the caller has chosen.
      if (!remote::FieldFromCbor(result->at(0), a.fields.emplace_back(), a.texts, LibraryUsesWideStrings())) return nullptr;
      // This is the field just added only because Fresh hands out an answer without earlier
      // fields. The same holds for the embedded path below.
      return a.fields.data();
    });
  }
  return ServiceCall(service, static_cast<const OAField*>(nullptr), [](ServiceHandle& h) -> const OAField* {
    // A service that declares no return type answers null, so the caller can tell this from a
    // returned value without asking OAIsServiceHasReturns first.
    if (!h.instance->Def().returnType) return nullptr;
    Answer& a = h.Fresh();
    a.fields.push_back(a.Field(h.instance->Def().returnType, h.instance->ReturnValue()));
    return a.fields.data();
  });
}

int32_t OAIsServiceBlockingMode(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OAIsServiceBlockingMode", {r->id}, ovapiTrue);
  // The one yes-or-no call on services whose failure value is true: an unknown handle is reported
  // as blocking.
  return ServiceCall(service, int32_t(ovapiTrue),
                     [](ServiceHandle& h) { return h.instance->Def().blocking ? ovapiTrue : ovapiFalse; });
}

int32_t OAIsServiceHasReturns(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OAIsServiceHasReturns", {r->id}, ovapiFalse);
  return ServiceCall(service, int32_t(ovapiFalse),
                     [](ServiceHandle& h) { return h.instance->Def().returnType ? ovapiTrue : ovapiFalse; });
}

int32_t OAIsServicePrivate(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OAIsServicePrivate", {r->id}, ovapiFalse);
  return ServiceCall(service, int32_t(ovapiFalse), [](ServiceHandle& h) { return h.isPrivate ? ovapiTrue : ovapiFalse; });
}

// Until per-user rights are stored, every user may run every service.
int32_t OACanExecuteService(OAHandle service) {
  if (auto r = Remote(service, Handled::ServiceKind)) return r->Status("OACanExecuteService", {r->id}, ovapiFalse);
  return ServiceCall(service, int32_t(ovapiFalse), [](ServiceHandle&) { return ovapiTrue; });
}

int32_t OAReleaseService(OAHandle service) {
  if (Remote(service, Handled::ServiceKind)) return ReleaseRemote(service, Handled::ServiceKind, "OAReleaseService");
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] { return Release<ServiceHandle>(service); });
}

const OAString* OAGetAvailableSignals(OAHandle session, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind)) return r->Texts("OAGetAvailableSignals", {r->id}, count);
  return Call(static_cast<const OAString*>(nullptr), [&]() -> const OAString* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    QStringList names;
    // The names are the same for each session. The session only proves that the caller is logged
    // on and holds the answer.
    for (const SignalDef& def : SignalDefs()) names << def.name;
    return s->Fresh().Texts(names, count);
  });
}

const OAArgumentDescription* OAGetSignalArgsInfo(OAHandle session, OAString signalName, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind))
    return r->KeptArguments("OAGetSignalArgsInfo", {r->id, TextArg(signalName)}, count);
  return Call(static_cast<const OAArgumentDescription*>(nullptr), [&]() -> const OAArgumentDescription* {
    // The name is looked up only once the session is found, so an unknown session and an unknown
    // signal both end in null with a count of 0.
    const SignalDef* def = Find<SessionHandle>(session) ? FindSignalDef(In(signalName)) : nullptr;
    return def ? Descriptors(def->arguments, count) : nullptr;
  });
}

OAHandle OAInstanciateSignal(OAHandle session, OAString signalName, const OAArgumentValue* values, int32_t count,
                             int32_t checkInterval, OAHandle) {
  if (auto r = Remote(session, Handled::SessionKind)) {
    bool ok = true;
    const QCborArray arguments = ArgumentsArg(values, count, ok);
    if (!ok) return OA_NULL_HANDLE;
    // The status call carries a handle here. Its 32 bits travel as a signed number and the cast
    // restores them: a handle of 0x80000001 arrives as -2147483647 and becomes 0x80000001 again.
    // Zero stands for failure and passes through RemoteSignal as the null handle.
    const OAHandle id =
        OAHandle(r->Status("OAInstanciateSignal", {r->id, TextArg(signalName), arguments, checkInterval}, 0));
    return RemoteSignal(*r, id);
  }
  return Call(OA_NULL_HANDLE, [&] {
    auto* s = Find<SessionHandle>(session);
    if (!s) return OA_NULL_HANDLE;
    const SignalDef* def = FindSignalDef(In(signalName));
    std::vector<ArgumentValue> given;
    // The outcome is kept on the session, where OAGetSignalStatus reads it, as the call itself can
    // only return a handle. The unknown signal must be tested first because the next test reads
    // its definition. Values of a wrong type and surplus values are reported with the same code as
    // a missing argument.
    s->signalStatus = !def                                                      ? int32_t(kSignalUnknown)
                      : !ArgumentsOf(def->arguments, values, count, given) ? int32_t(kSignalArgumentMissing)
                                                                            : int32_t(OA_OK);
    std::shared_ptr<Signal> signal;
    // Reached only with a known signal and converted values. Its result replaces the OK set above,
    // so a refusal at this stage also reaches OAGetSignalStatus.
    if (s->signalStatus == OA_OK) s->signalStatus = InstanciateSignal(s->session, *def, given, checkInterval, signal);
    // If the session already holds a living handle of this signal, that handle is returned again,
    // so two equal results may stand for one signal and one release.
    return s->signalStatus == OA_OK ? SignalHandleFor(signal, s->session) : OA_NULL_HANDLE;
  });
}

int32_t OAGetSignalStatus(OAHandle session) {
  if (auto r = Remote(session, Handled::SessionKind)) return r->Status("OAGetSignalStatus", {r->id}, OA_INVALID_HANDLE);
  return Call(int32_t(OA_INVALID_HANDLE), [&] {
    auto* s = Find<SessionHandle>(session);
    // Reading does not reset it: the value stays until the session's next OAInstanciateSignal.
    return s ? s->signalStatus : int32_t(OA_INVALID_HANDLE);
  });
}

const OAHandle* OAGetInstanciatedSignals(OAHandle session, int32_t* count, int32_t) {
  if (count) *count = 0;
  if (auto r = Remote(session, Handled::SessionKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetInstanciatedSignals", {r->id});
    if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
    std::vector<int32_t> handles;
    // The server's ids are translated to this side's handles before the answer is opened, since
    // RemoteSignal itself goes through OnRemote on the same session. Known signals keep the
    // handles they had.
    for (const QCborValue& v : result->at(0).toArray()) handles.push_back(int32_t(RemoteSignal(*r, OAHandle(v.toInteger()))));
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) -> const OAHandle* {
      Answer& a = h.Fresh();
      a.integers = std::move(handles);
      if (count) *count = int32_t(a.integers.size());
      return a.integers.empty() ? nullptr : reinterpret_cast<const OAHandle*>(a.integers.data());
    });
  }
  return Call(static_cast<const OAHandle*>(nullptr), [&]() -> const OAHandle* {
    auto* s = Find<SessionHandle>(session);
    if (!s) return nullptr;
    Answer& a = s->Fresh();
    const std::vector<std::shared_ptr<Signal>> mine = SignalsOf(*s->session);
    // Signals already known to the session keep their handle, so repeated calls list the same
    // numbers and do not pile up new handles.
    for (const std::shared_ptr<Signal>& signal : mine) a.integers.push_back(int32_t(SignalHandleFor(signal, s->session)));
    if (count) *count = int32_t(a.integers.size());
    // Handles are unsigned 32-bit: the same bytes as the integers.
    return a.integers.empty() ? nullptr : reinterpret_cast<const OAHandle*>(a.integers.data());
  });
}

int32_t OASignalSetUserData(OAHandle signal, void* userData) { return SetUserData<SignalHandle>(signal, userData); }

OAString OAGetSignalName(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Text("OAGetSignalName", {r->id});
  return SignalCall(signal, OAString(nullptr), [](SignalHandle& h) { return h.Fresh().Text(h.signal->Def().name); });
}

int32_t OAGetSignalCheckInterval(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OAGetSignalCheckInterval", {r->id}, OA_INVALID_DURATION);
  // The setter refuses this failure value as an interval, so it cannot have been set through
  // OASetSignalCheckInterval.
  return SignalCall(signal, int32_t(OA_INVALID_DURATION), [](SignalHandle& h) { return h.signal->Interval(); });
}

int32_t OADoesSignalSendEvent(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OADoesSignalSendEvent", {r->id}, ovapiFalse);
  return SignalCall(signal, int32_t(ovapiFalse), [](SignalHandle& h) { return h.signal->SendsEvent() ? ovapiTrue : ovapiFalse; });
}

int32_t OAGetSignalID(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OAGetSignalID", {r->id}, OA_INVALID_RECORD_ID);
  return SignalCall(signal, int32_t(OA_INVALID_RECORD_ID), [](SignalHandle& h) { return h.signal->Id(); });
}

int32_t OAIsSignalSuspended(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OAIsSignalSuspended", {r->id}, ovapiFalse);
  return SignalCall(signal, int32_t(ovapiFalse), [](SignalHandle& h) { return h.signal->Suspended() ? ovapiTrue : ovapiFalse; });
}

int32_t OAIsSignalRaised(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OAIsSignalRaised", {r->id}, ovapiFalse);
  return SignalCall(signal, int32_t(ovapiFalse), [](SignalHandle& h) { return h.signal->Raised() ? ovapiTrue : ovapiFalse; });
}

int32_t OASetSignalCheckInterval(OAHandle signal, int32_t checkInterval) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OASetSignalCheckInterval", {r->id, checkInterval});
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [&](SignalHandle& h) {
    // Zero and negative intervals are refused, and so is the constant that
    // OAGetSignalCheckInterval returns for failure. The signal keeps its old interval then.
    if (checkInterval <= 0 || checkInterval == OA_INVALID_DURATION) return int32_t(OA_OUT_OF_BOUNDS);
    h.signal->SetInterval(checkInterval);
    // Must follow SetInterval, so that the watch is set up with the new interval and not the old
    // one.
    WatchSignal(h.signal);
    return int32_t(OA_OK);
  });
}

int32_t OASetSignalSendEvent(OAHandle signal, int32_t sendsEvent) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OASetSignalSendEvent", {r->id, sendsEvent});
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [&](SignalHandle& h) {
    // Any nonzero number switches the event on.
    h.signal->SetSendsEvent(sendsEvent != 0);
    return int32_t(OA_OK);
  });
}

int32_t OAResumeSignal(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OAResumeSignal", {r->id});
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    h.signal->SetSuspended(false);
    return int32_t(OA_OK);
  });
}

int32_t OASuspendSignal(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OASuspendSignal", {r->id});
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    h.signal->SetSuspended(true);
    return int32_t(OA_OK);
  });
}

int32_t OAEvaluateSignalNow(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OAEvaluateSignalNow", {r->id});
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    // Runs within the call, and neither the suspension nor the interval is tested here. OA_OK says
    // only that the evaluation was run; whether the signal is raised has to be asked with
    // OAIsSignalRaised.
    h.signal->Evaluate();
    return int32_t(OA_OK);
  });
}

const OAField* OAGetSignalArguments(OAHandle signal, int32_t* count) {
  if (count) *count = 0;
  if (auto r = Remote(signal, Handled::SignalKind)) {
    const std::optional<QCborArray> result = r->Ask("OAGetSignalArguments", {r->id});
    if (!result || result->isEmpty() || !result->at(0).isArray()) return nullptr;
    return OnRemote(*r, r->kind, [&](RemoteHandle& h) -> const OAField* {
      Answer& a = h.Fresh();
      for (const QCborValue& v : result->at(0).toArray())
        if (!remote::FieldFromCbor(v, a.fields.emplace_back(), a.texts, LibraryUsesWideStrings())) return nullptr;
      // Written only after all values were read. If the third of three is unreadable, the caller
      // gets null and a count of 0, not two fields.
      if (count) *count = int32_t(a.fields.size());
      return a.fields.empty() ? nullptr : a.fields.data();
    });
  }
  return SignalCall(signal, static_cast<const OAField*>(nullptr), [&](SignalHandle& h) -> const OAField* {
    Answer& a = h.Fresh();
    const std::vector<ArgumentDef>& defs = h.signal->Def().arguments;
    // Walks the definitions and takes the argument at the same position. The signal must therefore
    // hold one argument for each definition, including those the caller left out when creating it.
    for (size_t i = 0; i < defs.size(); ++i) a.fields.push_back(a.Field(defs[i].type, h.signal->Arguments()[i]));
    if (count) *count = int32_t(a.fields.size());
    return a.fields.empty() ? nullptr : a.fields.data();
  });
}

int32_t OADeleteSignal(OAHandle signal) {
  if (auto r = Remote(signal, Handled::SignalKind)) return r->Status("OADeleteSignal", {r->id});
  return SignalCall(signal, int32_t(OA_INVALID_HANDLE), [](SignalHandle& h) {
    // The handle does not keep its session alive. Once the session is gone, nobody can be shown to
    // own the signal through this handle.
    const std::shared_ptr<Session> session = h.session.lock();
    // Ownership goes by user name, without regard to case, and not by session: another session of
    // the same user may delete the signal too.
    if (!session || session->userName.compare(h.signal->OwnerName(), Qt::CaseInsensitive) != 0)
      return int32_t(kSignalNotOwner);
    h.signal->Delete();
    return int32_t(OA_OK);
  });
}

int32_t OAReleaseSignal(OAHandle signal) {
  if (Remote(signal, Handled::SignalKind)) return ReleaseRemote(signal, Handled::SignalKind, "OAReleaseSignal");
  // Goes to Release directly and not through SignalCall, so the handle of a deleted signal can
  // still be given back.
  return Call(int32_t(OA_COMMUNICATION_EXCEPTION), [&] { return Release<SignalHandle>(signal); });
}

}  // extern "C"
