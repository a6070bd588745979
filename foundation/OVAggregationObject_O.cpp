/*
 * Builds COM objects from several parts that share one identity and one reference count, and
 * connects such aggregates with each other in both directions. An outer object owns its inner
 * ones, searches them for interfaces and passes coded notifications down to them; an inner object
 * forwards counting to its outer and can hold further inner ones. A connect call on the
 * connectable outer travels down as a notification with the remote object and an interface id. The
 * inner object that serves this id advises on the remote's matching connection point and reports
 * before and after through IOVConnectable.
 */
#include "foundation/OVAggregationObject_O.h"

#include "foundation/OVCodeSite_UNT.h"
#include "platform/com/Exceptions.h"
#include "platform/com/SafeCall.h"

// ---- TOVOuterAggregationObject

TOVOuterAggregationObject::~TOVOuterAggregationObject() {
  // The outer owns its inner objects, so nothing else may free one while it is in this list.
  for (TOVInnerAggregationObject* inner : std::as_const(m_innerObjects)) inner->Free();
  m_innerObjects.clear();
}

bool TOVOuterAggregationObject::GetInterface(const TGUID& iid, void** obj) {
  return QueryListedInterfaces<IUnknown>(GetUnknown(), iid, obj);
}

HRESULT TOVOuterAggregationObject::QueryInterface(const TGUID& iid, void** obj) {
  return QueryInterfaceExceptCaller(iid, nullptr, obj);
}

// The object's own interfaces come first, then the inner objects in order of registration, and the
// first hit wins. The caller is passed over because its QueryInterface has already searched itself
// and its own inner objects.
HRESULT TOVOuterAggregationObject::QueryInterfaceExceptCaller(const TGUID& iid, TOVInnerAggregationObject* caller,
                                                              void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  if (GetInterface(iid, obj)) return S_OK;
  for (TOVInnerAggregationObject* inner : std::as_const(m_innerObjects))
    if (inner != caller && inner->QueryInterfaceNoReturn(iid, obj)) return S_OK;
  return E_NOINTERFACE;
}

int32_t TOVOuterAggregationObject::AddRef() { return ++m_refCount; }

int32_t TOVOuterAggregationObject::Release() {
  const int32_t count = --m_refCount;
  // Destruction can take and drop references, which brings the count to 0 again; m_destroying, set
  // in BeforeDestruction, keeps that from freeing the object a second time.
  if (count == 0 && !m_destroying) Free();
  return count;
}

void TOVOuterAggregationObject::BeforeDestruction() { m_destroying = true; }

void TOVOuterAggregationObject::NotificationFromInner(const QString&, OleVariant&) {}

// References counted on the inner object so far move to the outer: with 2 counted, the outer gains
// 2 and the inner goes to 0. Later Release calls on the inner object reach the outer, so the
// counts must be there.
void TOVOuterAggregationObject::RegisterInnerAggregationObject(TOVInnerAggregationObject* inner) {
  const int32_t counted = inner->m_refCount.exchange(0);
  for (int32_t i = 0; i < counted; ++i) AddRef();
  m_innerObjects.append(inner);
}

// The same data goes by reference to each inner object in turn, so a change made by one is seen by
// the next.
void TOVOuterAggregationObject::NotifyInner(const QString& code, OleVariant& data) {
  for (TOVInnerAggregationObject* inner : std::as_const(m_innerObjects)) inner->NotificationFromOuter(code, data);
}

// The result stays E_UNEXPECTED except for a silent exception or an OLE error with a negative
// code; a zero or positive code would read as success to a COM caller. SetErrorInfo runs for
// foreign exceptions too, with no description set.
HRESULT TOVOuterAggregationObject::SafeCallException(const std::exception_ptr& error) {
  HRESULT result = E_UNEXPECTED;
  TErrorInfo info;
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    info.description = e.Message();
    info.helpContext = e.HelpContext();
    if (IsSilentExceptionObject(e))
      result = SilentExceptionErrorCode;
    else if (const auto* ole = dynamic_cast<const EOleSysError*>(&e); ole && ole->ErrorCode() < 0)
      result = ole->ErrorCode();
  } catch (...) {
  }
  SetErrorInfo(info);
  return result;
}

// ---- TOVInnerAggregationObject

TOVInnerAggregationObject::TOVInnerAggregationObject(TOVOuterAggregationObject* outer) : m_outer(outer) {
  if (m_outer) m_outer->RegisterInnerAggregationObject(this);
}

// The cached outermost object was reached through the outer, so it is dropped as well. From here
// on the object counts its own references.
void TOVInnerAggregationObject::WithdrawFromOuter() {
  if (m_outer) m_outer->m_innerObjects.removeOne(this);
  m_outer = nullptr;
  m_outerMost = nullptr;
}

bool TOVInnerAggregationObject::GetInterface(const TGUID& iid, void** obj) {
  return false;  // never IUnknown: that is the outer object's identity
}

// Searches downward only and leaves the outer out, so an outer object can call it without the
// search coming back to itself. The caller must have cleared the result pointer.
bool TOVInnerAggregationObject::QueryInterfaceNoReturn(const TGUID& iid, void** obj) {
  if (GetInterface(iid, obj)) return true;
  for (TOVInnerAggregationObject* inner : std::as_const(m_innerObjects))
    if (inner->QueryInterfaceNoReturn(iid, obj)) return true;
  return false;
}

HRESULT TOVInnerAggregationObject::QueryInterface(const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  if (QueryInterfaceNoReturn(iid, obj)) return S_OK;
  return m_outer ? m_outer->QueryInterfaceExceptCaller(iid, this, obj) : E_NOINTERFACE;
}

int32_t TOVInnerAggregationObject::AddRef() {
  return m_outer ? m_outer->AddRef() : TOVOuterAggregationObject::AddRef();
}

int32_t TOVInnerAggregationObject::Release() {
  return m_outer ? m_outer->Release() : TOVOuterAggregationObject::Release();
}

void TOVInnerAggregationObject::NotificationFromOuter(const QString& code, OleVariant& data) {
  NotifyInner(code, data);
}

void TOVInnerAggregationObject::NotifyOuter(const QString& code, OleVariant& data) {
  if (m_outer) m_outer->NotificationFromInner(code, data);
}

TOVOuterAggregationObject* TOVInnerAggregationObject::GetOuterMostAggregationObject() {
  if (!m_outerMost) {
    // By class name, so that aggregates of classes from other modules chain too.
    TOVOuterAggregationObject* current = this;
    while (current->InheritsFromName(u"TOVInnerAggregationObject")) {
      auto* inner = static_cast<TOVInnerAggregationObject*>(current);
      if (!inner->m_outer) break;
      current = inner->m_outer;
    }
    m_outerMost = current;
  }
  return m_outerMost;
}

// ---- TOVConnectionPoints

TOVConnectionPoints::TOVConnectionPoints(TOVOuterAggregationObject* outer)
    : TImplements(outer), m_points(new TFixConnectionPoints(outer ? outer->GetUnknown() : GetUnknown())) {}

TOVConnectionPoints::~TOVConnectionPoints() { m_points->Free(); }

HRESULT TOVConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints** enumerator) {
  return m_points->EnumConnectionPoints(enumerator);
}

HRESULT TOVConnectionPoints::FindConnectionPoint(const TGUID& iid, IConnectionPoint** point) {
  return m_points->FindConnectionPoint(iid, point);
}

// ---- TOVConnectableOuterAggregationObject

TOVConnectableOuterAggregationObject::TOVConnectableOuterAggregationObject()
    : m_connectionPoints(new TOVConnectionPoints(this)) {}

void TOVConnectableOuterAggregationObject::NotifyConnection(const QString& code, IUnknown* connection,
                                                            const TGUID& iid) {
  // Element 0 is the connection and element 1 the id as text, the layout that
  // NotificationFromOuter reads back.
  OleVariant data = VarArrayOf({OleVariant(connection), GUIDToString(iid)});
  NotifyInner(code, data);
}

void TOVConnectableOuterAggregationObject::NewRemoteConnection(IUnknown* connection, const QString& iid) {
  SafeCall([&] { NewConnection(connection, StringToGUID(iid)); });
}

void TOVConnectableOuterAggregationObject::FreeRemoteConnection(IUnknown* connection, const QString& iid) {
  SafeCall([&] { FreeConnection(connection, StringToGUID(iid)); });
}

void TOVConnectableOuterAggregationObject::BeforeNewConnection(IUnknown* connection, const TGUID& iid) {
  SafeCall([&] {
    if (OnBeforeNewConnection) OnBeforeNewConnection(connection, iid);
  });
}

// NewRemoteConnection calls this only once Advise has succeeded; a failed advise has had the
// Before event alone.
void TOVConnectableOuterAggregationObject::AfterNewConnection(IUnknown* connection, const TGUID& iid) {
  SafeCall([&] {
    if (OnAfterNewConnection) OnAfterNewConnection(connection, iid);
  });
}

void TOVConnectableOuterAggregationObject::BeforeFreeConnection(IUnknown* connection, const TGUID& iid) {
  SafeCall([&] {
    if (OnBeforeFreeConnection) OnBeforeFreeConnection(connection, iid);
  });
}

void TOVConnectableOuterAggregationObject::AfterFreeConnection(IUnknown* connection, const TGUID& iid) {
  SafeCall([&] {
    if (OnAfterFreeConnection) OnAfterFreeConnection(connection, iid);
  });
}

int32_t TOVConnectableOuterAggregationObject::Get_ConnectionCount(const TGUID& iid) {
  return SafeCall([&] {
    // No count is stored: the sinks advised on this object's point for iid are walked at each
    // call.
    TOVConnectionIterator iterator(GetUnknown(), iid);
    int32_t count = 0;
    while (iterator.Next()) ++count;
    return count;
  });
}

ComPtr<IUnknown> TOVConnectableOuterAggregationObject::Get_Connections(const TGUID& iid, int32_t index) {
  return SafeCall([&]() -> ComPtr<IUnknown> {
    if (index < 0) return {};
    TOVConnectionIterator iterator(GetUnknown(), iid);
    for (int32_t i = 0;; ++i) {
      ComPtr<IUnknown> sink = iterator.Next();
      // Next gives null past the last sink, so an index that is too large returns an empty
      // pointer, as a negative one does.
      if (!sink || i == index) return sink;
    }
  });
}

void TOVConnectableOuterAggregationObject::NewConnection(IUnknown* connection, const TGUID& iid) {
  CSEnterMethod(ClassName() + QStringLiteral(".NewConnection"));
  SafeCall([&] { NotifyConnection(OVConnectCode, connection, iid); });
  CSExitMethod(ClassName() + QStringLiteral(".NewConnection"));
}

void TOVConnectableOuterAggregationObject::FreeConnection(IUnknown* connection, const TGUID& iid) {
  CSEnterMethod(ClassName() + QStringLiteral(".FreeConnection"));
  SafeCall([&] { NotifyConnection(OVDisconnectCode, connection, iid); });
  CSExitMethod(ClassName() + QStringLiteral(".FreeConnection"));
}

void TOVConnectableOuterAggregationObject::FreeConnections() {
  SafeCall([&] {
    // This code carries no data; NotificationFromOuter tests for it before it reads any element.
    OleVariant empty;
    NotifyInner(OVDisconnectAllCode, empty);
  });
}

// ---- TOVConnectableInnerAggregationObject

TOVConnectableInnerAggregationObject::TOVConnectableInnerAggregationObject(TOVOuterAggregationObject* outer,
                                                                           const TGUID& iid1, const TGUID& iid2)
    : TOVInnerAggregationObject(outer),
      m_iid1(iid1),
      m_iid2(iid2),
      m_iid1Text(GUIDToString(iid1)),
      m_iid2Text(GUIDToString(iid2)) {
  CSEnterMethod(ClassName() + QStringLiteral(".Create"));
  auto* owner = dynamic_cast<TOVConnectableOuterAggregationObject*>(GetOuterMostAggregationObject());
  if (!owner) {
    // The exception below ends this object's construction, so the outer's pointer to it is removed
    // first.
    WithdrawFromOuter();
    throw EInvalidOperation(QStringLiteral("%1 needs a connectable outer aggregation object").arg(ClassName()));
  }
  // The points belong to the outermost object, so a remote object finds them on the aggregate as a
  // whole. Their handlers capture this and must not be called once this object is gone. Equal ids
  // get a single point.
  TFixConnectionPoints* points = owner->ConnectionPoints()->FixConnectionPoints();
  points->CreateConnectionPoint(m_iid1, ckMulti, [this](IUnknown* sink, bool on) { ConnectionPointEvent1(sink, on); });
  if (m_iid2 != m_iid1)
    points->CreateConnectionPoint(m_iid2, ckMulti, [this](IUnknown* sink, bool on) { ConnectionPointEvent2(sink, on); });
  CSExitMethod(ClassName() + QStringLiteral(".Create"));
}

TOVConnectableInnerAggregationObject::~TOVConnectableInnerAggregationObject() {
  CSEnterMethod(ClassName() + QStringLiteral(".Destroy"));
  CSExitMethod(ClassName() + QStringLiteral(".Destroy"));
}

ComPtr<IOVConnectable> TOVConnectableInnerAggregationObject::Connectable() {
  ComPtr<IOVConnectable> connectable;
  OleCheck(QueryInterface(uuidof<IOVConnectable>(), connectable.OutPtr()));
  return connectable;
}

ComPtr<IConnectionPoint> TOVConnectableInnerAggregationObject::RemotePoint(IUnknown* connection, const TGUID& iid) {
  ComPtr<IConnectionPointContainer> container;
  OleCheck(connection->QueryInterface(uuidof<IConnectionPointContainer>(), container.OutPtr()));
  ComPtr<IConnectionPoint> point;
  OleCheck(container->FindConnectionPoint(iid, point.Out()));
  return point;
}

// The ids are crossed: a sink that arrives on this side's m_iid1 point is answered by advising on
// the remote's m_iid2 point, and ConnectionPointEvent2 does the reverse.
void TOVConnectableInnerAggregationObject::ConnectionPointEvent1(IUnknown* sink, bool connecting) {
  connecting ? NewRemoteConnection(sink, m_iid2) : FreeRemoteConnection(sink, m_iid2);
}

void TOVConnectableInnerAggregationObject::ConnectionPointEvent2(IUnknown* sink, bool connecting) {
  connecting ? NewRemoteConnection(sink, m_iid1) : FreeRemoteConnection(sink, m_iid1);
}

// Find gives 0 for an unlisted connection, so a repeated connect does nothing. When the remote is
// built from this class too, Advise makes it advise back here, and that nested call finds the
// entry and ends the exchange.
void TOVConnectableInnerAggregationObject::NewRemoteConnection(IUnknown* connection, const TGUID& iid) {
  CSEnterMethod(ClassName() + QStringLiteral(".NewRemoteConnection"));
  if (m_connections.Find(connection) == 0) {
    ComPtr<IOVConnectable> connectable = Connectable();
    connectable->BeforeNewConnection(connection, iid);
    // Marked as under way, so that the remote object's answering advise finds it listed.
    m_connections.Add(connection, -1);
    int32_t cookie = 0;
    try {
      ComPtr<IUnknown> self;
      // Inner objects do not answer for IUnknown, so the outer does, and the remote receives the
      // identity of the whole aggregate.
      OleCheck(QueryInterface(uuidof<IUnknown>(), self.OutPtr()));
      OleCheck(RemotePoint(connection, iid)->Advise(self.get(), &cookie));
    } catch (...) {
      m_connections.Remove(connection);  // a failed advise leaves nothing listed
      throw;
    }
    m_connections.Remove(connection);
    m_connections.Add(connection, cookie);
    connectable->AfterNewConnection(connection, iid);
  }
  CSExitMethod(ClassName() + QStringLiteral(".NewRemoteConnection"));
}

void TOVConnectableInnerAggregationObject::FreeRemoteConnection(IUnknown* connection, const TGUID& iid) {
  CSEnterMethod(ClassName() + QStringLiteral(".FreeRemoteConnection"));
  const int32_t cookie = m_connections.Find(connection);
  if (cookie != 0) {
    ComPtr<IOVConnectable> connectable = Connectable();
    connectable->BeforeFreeConnection(connection, iid);
    // Removed before Unadvise, so that the remote's answering disconnect finds nothing listed and
    // stops. If Unadvise fails, the entry stays removed and AfterFreeConnection is not called.
    m_connections.Remove(connection);
    OleCheck(RemotePoint(connection, iid)->Unadvise(cookie));
    connectable->AfterFreeConnection(connection, iid);
  }
  CSExitMethod(ClassName() + QStringLiteral(".FreeRemoteConnection"));
}

void TOVConnectableInnerAggregationObject::FreeConnections() {
  CSEnterMethod(ClassName() + QStringLiteral(".FreeConnections"));
  ComPtr<IOVConnectable> connectable = Connectable();
  const auto freeAll = [&](const TGUID& own, const TGUID& remote) {
    int32_t count = connectable->Get_ConnectionCount(own);
    while (count > 0) {
      // Index 0 is taken each time because the remote is expected to unadvise here in answer,
      // which shortens the list. The temporary ComPtr holds the connection until the call returns.
      FreeRemoteConnection(connectable->Get_Connections(own, 0).get(), remote);
      const int32_t after = connectable->Get_ConnectionCount(own);
      // A count of 2 goes to 1 and then 0; if it stays at 2, the loop ends instead of asking the
      // same sink forever.
      if (after >= count) break;  // the remote object did not answer
      count = after;
    }
  };
  freeAll(m_iid1, m_iid2);
  freeAll(m_iid2, m_iid1);
  CSExitMethod(ClassName() + QStringLiteral(".FreeConnections"));
}

// Nested inner objects are told first. An id that is neither of this object's two is ignored, so
// several such objects can share one outer, each serving its own pair.
void TOVConnectableInnerAggregationObject::NotificationFromOuter(const QString& code, OleVariant& data) {
  TOVInnerAggregationObject::NotificationFromOuter(code, data);
  if (code == OVDisconnectAllCode) {
    FreeConnections();
    return;
  }
  if (code != OVConnectCode && code != OVDisconnectCode) return;
  const ComPtr<IUnknown> remote = data.GetElement(0).ToUnknown();
  const QString id = data.GetElement(1).ToString();
  const bool connect = code == OVConnectCode;
  const TGUID* other = nullptr;
  // The id names the point on this side, so the opposite one is passed on as the point to find on
  // the remote. Case is ignored because the hex digits of a GUID can be written either way.
  if (id.compare(m_iid1Text, Qt::CaseInsensitive) == 0)
    other = &m_iid2;
  else if (id.compare(m_iid2Text, Qt::CaseInsensitive) == 0)
    other = &m_iid1;
  if (!other) return;
  connect ? NewRemoteConnection(remote.get(), *other) : FreeRemoteConnection(remote.get(), *other);
}
