/*
 * Declares the contracts by which an object offers event sources and clients attach sinks to them.
 * A client asks the container for the point of an interface id, passes its sink to Advise and
 * keeps the cookie for Unadvise; the two enumerators walk the points and the connections.
 */
#pragma once
// The connection-point interfaces, with their HRESULT answers as in COM.

#include <functional>

#include "platform/com/Unknown.h"

// Pairs one sink with the cookie that ends its connection; whoever receives it from an enumerator
// has to release pUnk.
struct CONNECTDATA {
  IUnknown* pUnk = nullptr;  // counted when handed out by an enumerator
  int32_t dwCookie = 0;
};

// Declared ahead because the point and its container refer to each other.
struct IConnectionPointContainer;

struct IEnumConnections : IUnknown {
  OV_INTERFACE_ID("{B196B287-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT Next(int32_t count, CONNECTDATA* items, int32_t* fetched) = 0;
  virtual HRESULT Skip(int32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnections** copy) = 0;

 protected:
  // Protected and not virtual, so nobody can delete through the interface pointer; lifetime runs
  // through Release alone.
  ~IEnumConnections() = default;
};

struct IConnectionPoint : IUnknown {
  OV_INTERFACE_ID("{B196B286-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT GetConnectionInterface(TGUID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, int32_t* cookie) = 0;
  virtual HRESULT Unadvise(int32_t cookie) = 0;
  virtual HRESULT EnumConnections(IEnumConnections** enumerator) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IEnumConnectionPoints : IUnknown {
  OV_INTERFACE_ID("{B196B285-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT Next(int32_t count, IConnectionPoint** points, int32_t* fetched) = 0;
  virtual HRESULT Skip(int32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

 protected:
  ~IEnumConnectionPoints() = default;
};

struct IConnectionPointContainer : IUnknown {
  OV_INTERFACE_ID("{B196B284-BAB4-101A-B69C-00AA00341D07}")
  virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator) = 0;
  virtual HRESULT FindConnectionPoint(const TGUID& iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

enum TConnectionKind { ckSingle, ckMulti };

// Called when a sink is advised (Connecting true) or unadvised.
using TConnectEvent = std::function<void(IUnknown* sink, bool connecting)>;
