/*
 * Implements connection points whose sinks sit in numbered slots, with enumerators over points and
 * sinks. Advise runs the on-connect event, stores the sink in a slot and returns the slot number
 * plus one as the cookie; Unadvise turns the cookie back into the slot and empties it. Enumerators
 * walk the live lists and count on the controller, so the aggregate stays while one is held.
 * TOVConnectionIterator enumerates afresh at each step to follow changes, and TOVConnections keeps
 * the cookies on the connecting side.
 */
#include "foundation/OVConnectionPoints_O.h"

#include "platform/com/Exceptions.h"

namespace {

// The code an exception inside an advise, unadvise or enumeration gives.
HRESULT CodeOfCurrentException() {
  // Rethrows the exception being handled in order to sort it by type, so this may be called only
  // from inside a catch block.
  try {
    throw;
  } catch (const EOleSysError& e) {
    // An exception that carries a success code, such as 0, must not reach the caller as success,
    // so only negative codes pass through.
    return e.ErrorCode() < 0 ? e.ErrorCode() : E_UNEXPECTED;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace

// ---- TFixConnectionPoints

TFixConnectionPoints::TFixConnectionPoints(IUnknown* controller) : m_controller(controller) {}

TFixConnectionPoints::~TFixConnectionPoints() {
  for (qsizetype i = m_points.size() - 1; i >= 0; --i) m_points[i]->Free();
  m_points.clear();
}

TFixConnectionPoint* TFixConnectionPoints::CreateConnectionPoint(const TGUID& iid, TConnectionKind kind,
                                                                TConnectEvent onConnect) {
  // The new point is not lost if the caller ignores the result: its constructor appends it to
  // m_points, and the container's destructor frees it.
  return new TFixConnectionPoint(this, iid, kind, std::move(onConnect));
}

HRESULT TFixConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  try {
    auto* e = new TFixEnumConnectionPoints(this, 0);
    *enumerator = e;
    e->AddRef();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT TFixConnectionPoints::FindConnectionPoint(const TGUID& iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // If two points share an interface id, the one created first is found.
  for (TFixConnectionPoint* p : m_points) {
    if (p->Iid() == iid) {
      *point = p;
      p->AddRef();
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

// ---- TFixConnectionPoint

TFixConnectionPoint::TFixConnectionPoint(TFixConnectionPoints* container, const TGUID& iid, TConnectionKind kind,
                                         TConnectEvent onConnect)
    : TImplements(container->GetController()),
      m_container(container),
      m_iid(iid),
      m_onConnect(std::move(onConnect)),
      m_kind(kind) {
  m_container->m_points.append(this);
}

TFixConnectionPoint::~TFixConnectionPoint() {
  // Sinks still connected are released without telling the on-connect event.
  for (IUnknown* sink : std::exchange(m_sinks, {}))
    if (sink) sink->Release();
}

int TFixConnectionPoint::AddSink(IUnknown* sink) {
  // The first empty slot is taken before the list grows, and no sink ever moves, so cookies stay
  // valid. With A, B and C connected and B removed, D gets slot 1 and so cookie 2, while C keeps
  // cookie 3.
  qsizetype slot = m_sinks.indexOf(nullptr);
  if (slot < 0) {
    slot = m_sinks.size();
    m_sinks.append(nullptr);
  }
  m_sinks[slot] = sink;
  if (sink) sink->AddRef();
  return int(slot);
}

void TFixConnectionPoint::RemoveSink(int index) {
  // The slot is emptied before the release, so code that the release runs already finds it free.
  IUnknown* sink = std::exchange(m_sinks[index], nullptr);
  if (sink) sink->Release();
}

HRESULT TFixConnectionPoint::GetConnectionInterface(TGUID* iid) {
  if (!iid) return E_POINTER;
  *iid = m_iid;
  return S_OK;
}

HRESULT TFixConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  return m_container->GetController()->QueryInterface(uuidof<IConnectionPointContainer>(),
                                                      reinterpret_cast<void**>(container));
}

HRESULT TFixConnectionPoint::Advise(IUnknown* sink, int32_t* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  // Checking slot 0 is enough for a single point, because AddSink fills the first empty slot and
  // so uses slot 0 again after a disconnect.
  if (m_kind == ckSingle && !m_sinks.isEmpty() && m_sinks[0]) return CONNECT_E_CANNOTCONNECT;
  try {
    // The event runs before the sink is stored, so it can refuse the connection by throwing: no
    // slot is taken, the cookie stays 0 and the caller gets the error code.
    if (m_onConnect) m_onConnect(sink, true);
    *cookie = AddSink(sink) + 1;
    return S_OK;
  } catch (...) {
    return CodeOfCurrentException();
  }
}

HRESULT TFixConnectionPoint::Unadvise(int32_t cookie) {
  const int slot = cookie - 1;
  // Cookie 0 gives slot -1 and is refused here, as are cookies beyond the list and cookies whose
  // slot is already empty.
  if (slot < 0 || slot >= m_sinks.size() || !m_sinks[slot]) return CONNECT_E_NOCONNECTION;
  try {
    // The sink is still counted while the event runs, and an exception from the event leaves it
    // connected.
    if (m_onConnect) m_onConnect(m_sinks[slot], false);
    RemoveSink(slot);
    return S_OK;
  } catch (...) {
    return CodeOfCurrentException();
  }
}

HRESULT TFixConnectionPoint::EnumConnections(IEnumConnections** enumerator) {
  if (!enumerator) return E_POINTER;
  *enumerator = nullptr;
  try {
    // The slot count is fixed now: sinks appended later are not enumerated, but one put into an
    // earlier empty slot is seen if the enumerator has not passed it.
    auto* e = new TFixEnumConnections(this, 0, SlotCount());
    *enumerator = e;
    e->AddRef();
    return S_OK;
  } catch (...) {
    return CodeOfCurrentException();
  }
}

// ---- TContainedObjectWithRefCount

HRESULT TContainedObjectWithRefCount::QueryInterface(const TGUID& iid, void** obj) {
  if (!obj) return E_POINTER;
  *obj = nullptr;
  return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

int32_t TContainedObjectWithRefCount::AddRef() {
  // The returned number is the controller's count, not this object's own.
  const int32_t result = Controller()->AddRef();
  ++m_refCount;
  return result;
}

int32_t TContainedObjectWithRefCount::Release() {
  const int32_t result = Controller()->Release();
  // The object's own count decides when it is freed. Nothing may touch a member after Free.
  if (--m_refCount == 0) Free();
  return result;
}

// ---- TFixEnumConnections

TFixEnumConnections::TFixEnumConnections(TFixConnectionPoint* point, int slot, int slotCount)
    : TImplements(point->Controller()), m_point(point), m_slot(slot), m_slotCount(slotCount) {}

HRESULT TFixEnumConnections::Next(int32_t count, CONNECTDATA* items, int32_t* fetched) {
  int32_t filled = 0;
  while (filled < count && m_slot < m_slotCount) {
    // Empty slots are passed over and do not count as items. With A in slot 0, slot 1 empty and C
    // in slot 2, Next(2) returns A with cookie 1 and C with cookie 3. The caller must release each
    // sink it receives.
    if (IUnknown* sink = m_point->SinkAt(m_slot)) {
      sink->AddRef();
      items[filled].pUnk = sink;
      items[filled].dwCookie = m_slot + 1;
      ++filled;
    }
    ++m_slot;
  }
  if (fetched) *fetched = filled;
  return filled == count ? S_OK : S_FALSE;
}

HRESULT TFixEnumConnections::Skip(int32_t count) {
  int32_t skipped = 0;
  while (skipped < count && m_slot < m_slotCount) {
    // Only filled slots count towards the number to skip.
    if (m_point->SinkAt(m_slot)) ++skipped;
    ++m_slot;
  }
  return skipped == count ? S_OK : S_FALSE;
}

HRESULT TFixEnumConnections::Reset() {
  m_slot = 0;
  return S_OK;
}

HRESULT TFixEnumConnections::Clone(IEnumConnections** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  try {
    auto* e = new TFixEnumConnections(m_point, m_slot, m_slotCount);
    *copy = e;
    e->AddRef();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// ---- TFixEnumConnectionPoints

TFixEnumConnectionPoints::TFixEnumConnectionPoints(TFixConnectionPoints* container, int index)
    : TImplements(container->GetController()), m_container(container), m_index(index) {}

HRESULT TFixEnumConnectionPoints::Next(int32_t count, IConnectionPoint** points, int32_t* fetched) {
  int32_t given = 0;
  while (given < count && m_index < m_container->PointCount()) {
    TFixConnectionPoint* point = m_container->Point(m_index++);
    point->AddRef();
    points[given++] = point;
  }
  if (fetched) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

HRESULT TFixEnumConnectionPoints::Skip(int32_t count) {
  // With three points and the index at 1, Skip(2) lands exactly on the end and succeeds, while
  // Skip(3) stops at the end and returns S_FALSE.
  if (m_index + count > m_container->PointCount()) {
    m_index = m_container->PointCount();
    return S_FALSE;
  }
  m_index += count;
  return S_OK;
}

HRESULT TFixEnumConnectionPoints::Reset() {
  m_index = 0;
  return S_OK;
}

HRESULT TFixEnumConnectionPoints::Clone(IEnumConnectionPoints** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  try {
    auto* e = new TFixEnumConnectionPoints(m_container, m_index);
    *copy = e;
    e->AddRef();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// ---- TOVConnectionIterator

TOVConnectionIterator::TOVConnectionIterator(IUnknown* container, const TGUID& iid) {
  HRESULT hr = container ? container->QueryInterface(uuidof<IConnectionPointContainer>(), m_container.OutPtr())
                         : E_POINTER;
  if (Failed(hr)) throw EOleSysError(QStringLiteral("The object is no connection point container"), hr);
  hr = m_container->FindConnectionPoint(iid, m_point.Out());
  if (Failed(hr))
    throw EOleSysError(QStringLiteral("No connection point for %1").arg(GUIDToString(iid)), hr);
  for (IUnknown* sink : CurrentSinks()) m_refs.append(new TOVConnectionRef(sink));
}

TOVConnectionIterator::~TOVConnectionIterator() {
  qDeleteAll(m_refs);
}

QList<IUnknown*> TOVConnectionIterator::CurrentSinks() {
  QList<IUnknown*> sinks;
  // A new enumerator is made for each pass, because an old one would miss slots appended since it
  // was created.
  OleCheck(m_point->EnumConnections(m_enum.Out()));
  OleCheck(m_enum->Reset());
  // One at a time; the connection point keeps its own reference.
  while (m_enum->Next(1, &m_connectData, &m_fetched) == S_OK && m_fetched == 1) {
    sinks.append(m_connectData.pUnk);
    // The reference from the enumerator is given back at once, so the list holds uncounted
    // pointers that are good only while the sinks stay connected.
    m_connectData.pUnk->Release();
  }
  return sinks;
}

ComPtr<IUnknown> TOVConnectionIterator::Next() {
  // Brings m_refs in line with the sinks connected now, keeping the visited marks, and then
  // returns the first unvisited one. If A was returned and then B leaves and C joins, B's entry is
  // deleted and C comes next. An empty pointer marks the end.
  const QList<IUnknown*> now = CurrentSinks();
  QList<TOVConnectionRef*> kept;
  for (TOVConnectionRef* ref : std::as_const(m_refs)) {
    if (now.contains(ref->Sink))
      kept.append(ref);
    else
      delete ref;
  }
  m_refs = kept;
  for (IUnknown* sink : now) {
    const bool known = std::any_of(m_refs.cbegin(), m_refs.cend(), [sink](TOVConnectionRef* r) { return r->Sink == sink; });
    if (!known) m_refs.append(new TOVConnectionRef(sink));
  }
  for (TOVConnectionRef* ref : std::as_const(m_refs)) {
    if (!ref->Visited) {
      ref->Visited = true;
      return ComPtr<IUnknown>(ref->Sink);
    }
  }
  return {};
}

void TOVConnectionIterator::Reset() {
  for (TOVConnectionRef* ref : std::as_const(m_refs)) ref->Visited = false;
}

// ---- TOVConnections

TOVConnections::~TOVConnections() { ClearList(); }

int TOVConnections::Add(void* intf, int32_t cookie) {
  // Duplicates are not checked; lookups and Remove act on the first matching entry. The returned
  // index shifts when an earlier entry is removed.
  m_entries.append(new Entry{intf, cookie, nullptr});
  return int(m_entries.size() - 1);
}

void TOVConnections::Remove(void* intf) {
  const int index = GetIndexByInterface(intf);
  if (index >= 0) delete m_entries.takeAt(index);
}

int32_t TOVConnections::Find(void* intf) const {
  const int index = GetIndexByInterface(intf);
  return index >= 0 ? m_entries[index]->cookie : 0;
}

void* TOVConnections::GetUserData(void* intf) const {
  const int index = GetIndexByInterface(intf);
  return index >= 0 ? m_entries[index]->userData : nullptr;
}

void TOVConnections::SetUserData(void* intf, void* data) {
  const int index = GetIndexByInterface(intf);
  if (index >= 0) m_entries[index]->userData = data;
}

int TOVConnections::GetIndexByInterface(void* intf) const {
  for (qsizetype i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]->intf == intf) return int(i);
  return -1;
}

void TOVConnections::ClearList() {
  // Deletes only the entries: the interfaces are not released and the user data is not freed, so
  // both remain the caller's concern.
  qDeleteAll(m_entries);
  m_entries.clear();
}
