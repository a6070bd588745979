#pragma once
// Connection points with stable cookies (a cookie names its slot, slots are
// never reused for another position), an iterator over the sinks of a point
// that stays correct while sinks come and go, and the list of remote objects
// one has connected to.

#include <QtCore/QList>

#include "ovorvane20_export.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPointIntf.h"

class TFixConnectionPoint;

// The connection points of one aggregate.
class OVORVANE20_EXPORT TFixConnectionPoints : public TObject {
  OV_CLASS(TFixConnectionPoints, TObject)
 public:
  explicit TFixConnectionPoints(IUnknown* controller);
  ~TFixConnectionPoints() override;

  TFixConnectionPoint* CreateConnectionPoint(const TGUID& iid, TConnectionKind kind, TConnectEvent onConnect);
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator);
  HRESULT FindConnectionPoint(const TGUID& iid, IConnectionPoint** point);
  IUnknown* GetController() const { return m_controller; }

  int PointCount() const { return int(m_points.size()); }
  TFixConnectionPoint* Point(int index) const { return m_points.at(index); }

 private:
  friend class TFixConnectionPoint;
  IUnknown* m_controller;  // not counted
  QList<TFixConnectionPoint*> m_points;
};

class OVORVANE20_EXPORT TFixConnectionPoint : public TImplements<TContainedObject, IConnectionPoint> {
  OV_CLASS(TFixConnectionPoint, TContainedObject)
 public:
  TFixConnectionPoint(TFixConnectionPoints* container, const TGUID& iid, TConnectionKind kind,
                      TConnectEvent onConnect);
  ~TFixConnectionPoint() override;

  HRESULT GetConnectionInterface(TGUID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  HRESULT Advise(IUnknown* sink, int32_t* cookie) override;
  HRESULT Unadvise(int32_t cookie) override;
  HRESULT EnumConnections(IEnumConnections** enumerator) override;

  int AddSink(IUnknown* sink);
  void RemoveSink(int index);

  const TGUID& Iid() const { return m_iid; }
  // Slots, empty ones included: the list never shrinks.
  int SlotCount() const { return int(m_sinks.size()); }
  IUnknown* SinkAt(int slot) const { return m_sinks.at(slot); }

 private:
  TFixConnectionPoints* m_container;
  TGUID m_iid;
  QList<IUnknown*> m_sinks;  // counted; nullptr is an empty slot
  TConnectEvent m_onConnect;
  TConnectionKind m_kind;
};

// An object counted on itself and on its controller, so that it keeps the
// aggregate alive while it exists.
class OVORVANE20_EXPORT TContainedObjectWithRefCount : public TAggregatedObject {
  OV_CLASS(TContainedObjectWithRefCount, TAggregatedObject)
 public:
  using TAggregatedObject::TAggregatedObject;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override;
  int32_t Release() override;

 private:
  std::atomic<int32_t> m_refCount{0};
};

class OVORVANE20_EXPORT TFixEnumConnections : public TImplements<TContainedObjectWithRefCount, IEnumConnections> {
  OV_CLASS(TFixEnumConnections, TContainedObjectWithRefCount)
 public:
  TFixEnumConnections(TFixConnectionPoint* point, int slot, int slotCount);

  HRESULT Next(int32_t count, CONNECTDATA* items, int32_t* fetched) override;
  HRESULT Skip(int32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumConnections** copy) override;

 private:
  TFixConnectionPoint* m_point;
  int m_slot;
  int m_slotCount;  // slots when the enumerator was made
};

class OVORVANE20_EXPORT TFixEnumConnectionPoints
    : public TImplements<TContainedObjectWithRefCount, IEnumConnectionPoints> {
  OV_CLASS(TFixEnumConnectionPoints, TContainedObjectWithRefCount)
 public:
  TFixEnumConnectionPoints(TFixConnectionPoints* container, int index);

  HRESULT Next(int32_t count, IConnectionPoint** points, int32_t* fetched) override;
  HRESULT Skip(int32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumConnectionPoints** copy) override;

 private:
  TFixConnectionPoints* m_container;
  int m_index;
};

class OVORVANE20_EXPORT TOVConnectionRef : public TObject {
  OV_CLASS(TOVConnectionRef, TObject)
 public:
  TOVConnectionRef(IUnknown* sink) : Sink(sink) {}
  bool Visited = false;
  IUnknown* Sink;  // compared by value; the connection point holds the reference
};

// Iterates the sinks of a connection point: every sink that stays connected
// is returned once, a sink removed meanwhile is not returned afterwards, and
// a sink added meanwhile is returned before the iteration ends.
class OVORVANE20_EXPORT TOVConnectionIterator : public TObject {
  OV_CLASS(TOVConnectionIterator, TObject)
 public:
  // Raises EOleSysError when container has no connection point for iid.
  TOVConnectionIterator(IUnknown* container, const TGUID& iid);
  ~TOVConnectionIterator() override;

  ComPtr<IUnknown> Next();
  void Reset();

 private:
  QList<IUnknown*> CurrentSinks();

  ComPtr<IConnectionPointContainer> m_container;
  ComPtr<IConnectionPoint> m_point;
  ComPtr<IEnumConnections> m_enum;
  CONNECTDATA m_connectData;
  int32_t m_fetched = 0;
  QList<TOVConnectionRef*> m_refs;
};

// The remote objects one has connected to, with the cookie of each connection.
class OVORVANE20_EXPORT TOVConnections : public TObject {
  OV_CLASS(TOVConnections, TObject)
 public:
  ~TOVConnections() override;

  int Add(void* intf, int32_t cookie);
  void Remove(void* intf);
  // The entry's cookie, 0 when there is none (-1, a connection under way, counts as present).
  int32_t Find(void* intf) const;
  void* GetUserData(void* intf) const;
  void SetUserData(void* intf, void* data);
  int GetIndexByInterface(void* intf) const;
  void ClearList();
  int Count() const { return int(m_entries.size()); }

 private:
  struct Entry {
    void* intf;
    int32_t cookie;
    void* userData;
  };
  QList<Entry*> m_entries;
};
