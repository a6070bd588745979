#pragma once
// COM aggregates assembled at run time: one outer object (the identity and the
// one reference count) and inner objects that each implement some interfaces.
// QueryInterface on any part reaches every interface of the aggregate.
// The connectable variants connect two aggregates to each other symmetrically
// over connection points.

#include <QtCore/QList>
#include <functional>

#include "foundation/OVAggregationObject_TLB.h"
#include "foundation/OVConnectionPoints_O.h"
#include "ovorvane20_export.h"
#include "platform/com/ComObject.h"
#include "platform/com/Variant.h"

class TOVInnerAggregationObject;

class OVORVANE20_EXPORT TOVOuterAggregationObject : public TObject, public IUnknown {
  OV_CLASS(TOVOuterAggregationObject, TObject)
 public:
  TOVOuterAggregationObject() = default;
  ~TOVOuterAggregationObject() override;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override;
  int32_t Release() override;
  virtual void NotificationFromInner(const QString& code, OleVariant& data);

  HRESULT SafeCallException(const std::exception_ptr& error) override;
  void BeforeDestruction() override;

  // Takes over the references the inner object counted on itself.
  void RegisterInnerAggregationObject(TOVInnerAggregationObject* inner);
  HRESULT QueryInterfaceExceptCaller(const TGUID& iid, TOVInnerAggregationObject* caller, void** obj);
  int GetInnerObjectsCount() const { return int(m_innerObjects.size()); }
  void NotifyInner(const QString& code, OleVariant& data);

  IUnknown* GetUnknown() { return static_cast<IUnknown*>(this); }
  int32_t RefCount() const { return m_refCount.load(); }

 protected:
  // The class's own interface table.
  virtual bool GetInterface(const TGUID& iid, void** obj);

 private:
  friend class TOVInnerAggregationObject;
  std::atomic<int32_t> m_refCount{0};
  bool m_destroying = false;
  QList<TOVInnerAggregationObject*> m_innerObjects;  // owned, in registration order
};

class OVORVANE20_EXPORT TOVInnerAggregationObject : public TOVOuterAggregationObject {
  OV_CLASS(TOVInnerAggregationObject, TOVOuterAggregationObject)
 public:
  // Registers with outer when it is given; without one the object counts on itself.
  explicit TOVInnerAggregationObject(TOVOuterAggregationObject* outer);

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  int32_t AddRef() override;
  int32_t Release() override;
  virtual void NotificationFromOuter(const QString& code, OleVariant& data);

  // The search of an outer object applied to this one; never goes outward.
  bool QueryInterfaceNoReturn(const TGUID& iid, void** obj);
  void NotifyOuter(const QString& code, OleVariant& data);
  TOVOuterAggregationObject* GetOuterMostAggregationObject();
  TOVOuterAggregationObject* OuterObject() const { return m_outer; }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override;
  // For a constructor that fails after registering: the outer object forgets it.
  void WithdrawFromOuter();

 private:
  TOVOuterAggregationObject* m_outer;  // not counted
  TOVOuterAggregationObject* m_outerMost = nullptr;
};

// The connection point container of an aggregate.
class OVORVANE20_EXPORT TOVConnectionPoints
    : public TImplements<TOVInnerAggregationObject, IConnectionPointContainer> {
  OV_CLASS(TOVConnectionPoints, TOVInnerAggregationObject)
 public:
  explicit TOVConnectionPoints(TOVOuterAggregationObject* outer);
  ~TOVConnectionPoints() override;

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator) override;
  HRESULT FindConnectionPoint(const TGUID& iid, IConnectionPoint** point) override;
  TFixConnectionPoints* FixConnectionPoints() const { return m_points; }

 private:
  TFixConnectionPoints* m_points;
};

struct IOVConnectable : IDispatch {
  OV_INTERFACE_ID("{D680DD1A-3AA8-11D3-9A86-0004AC9682E7}")
  virtual void BeforeNewConnection(IUnknown* connection, const TGUID& iid) = 0;
  virtual void AfterNewConnection(IUnknown* connection, const TGUID& iid) = 0;
  virtual void BeforeFreeConnection(IUnknown* connection, const TGUID& iid) = 0;
  virtual void AfterFreeConnection(IUnknown* connection, const TGUID& iid) = 0;
  virtual int32_t Get_ConnectionCount(const TGUID& iid) = 0;
  virtual ComPtr<IUnknown> Get_Connections(const TGUID& iid, int32_t index) = 0;
  virtual void NewConnection(IUnknown* connection, const TGUID& iid) = 0;
  virtual void FreeConnection(IUnknown* connection, const TGUID& iid) = 0;
  virtual void FreeConnections() = 0;

 protected:
  ~IOVConnectable() = default;
};

using TOVConnectionEvent = std::function<void(IUnknown* connection, const TGUID& iid)>;

// Notification codes of the connection protocol.
inline const QString OVConnectCode = QStringLiteral("{62A7257C-3B6F-11D3-9A88-0004AC9682E7}");
inline const QString OVDisconnectCode = QStringLiteral("{62A72573-3B6F-11D3-9A88-0004AC9682E7}");
inline const QString OVDisconnectAllCode = QStringLiteral("{D680DD1C-3AA8-11D3-9A86-0004AC9682E7}");

class OVORVANE20_EXPORT TOVConnectableOuterAggregationObject
    : public TImplements<TOVOuterAggregationObject, IOVRemoteConnectable, IOVConnectable> {
  OV_CLASS(TOVConnectableOuterAggregationObject, TOVOuterAggregationObject)
 public:
  TOVConnectableOuterAggregationObject();

  // IOVRemoteConnectable
  void NewRemoteConnection(IUnknown* connection, const QString& iid) override;
  void FreeRemoteConnection(IUnknown* connection, const QString& iid) override;
  // IOVConnectable
  void BeforeNewConnection(IUnknown* connection, const TGUID& iid) override;
  void AfterNewConnection(IUnknown* connection, const TGUID& iid) override;
  void BeforeFreeConnection(IUnknown* connection, const TGUID& iid) override;
  void AfterFreeConnection(IUnknown* connection, const TGUID& iid) override;
  int32_t Get_ConnectionCount(const TGUID& iid) override;
  ComPtr<IUnknown> Get_Connections(const TGUID& iid, int32_t index) override;
  void NewConnection(IUnknown* connection, const TGUID& iid) override;
  void FreeConnection(IUnknown* connection, const TGUID& iid) override;
  void FreeConnections() override;

  TOVConnectionPoints* ConnectionPoints() const { return m_connectionPoints; }

  TOVConnectionEvent OnBeforeNewConnection;
  TOVConnectionEvent OnAfterNewConnection;
  TOVConnectionEvent OnBeforeFreeConnection;
  TOVConnectionEvent OnAfterFreeConnection;

 private:
  void NotifyConnection(const QString& code, IUnknown* connection, const TGUID& iid);
  TOVConnectionPoints* m_connectionPoints;  // an inner object: the aggregate owns it
};

class OVORVANE20_EXPORT TOVConnectableInnerAggregationObject : public TOVInnerAggregationObject {
  OV_CLASS(TOVConnectableInnerAggregationObject, TOVInnerAggregationObject)
 public:
  // The outermost object must be a TOVConnectableOuterAggregationObject.
  TOVConnectableInnerAggregationObject(TOVOuterAggregationObject* outer, const TGUID& iid1, const TGUID& iid2);
  ~TOVConnectableInnerAggregationObject() override;

  void NotificationFromOuter(const QString& code, OleVariant& data) override;

  void ConnectionPointEvent1(IUnknown* sink, bool connecting);
  void ConnectionPointEvent2(IUnknown* sink, bool connecting);
  void NewRemoteConnection(IUnknown* connection, const TGUID& iid);
  void FreeRemoteConnection(IUnknown* connection, const TGUID& iid);
  void FreeConnections();

  const TOVConnections& Connections() const { return m_connections; }

 private:
  ComPtr<IOVConnectable> Connectable();
  ComPtr<IConnectionPoint> RemotePoint(IUnknown* connection, const TGUID& iid);

  TGUID m_iid1, m_iid2;
  QString m_iid1Text, m_iid2Text;
  TOVConnections m_connections;
};
