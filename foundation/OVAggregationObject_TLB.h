#pragma once
// The remote-connection interface of connectable aggregates; the interface id
// travels as text so that late-bound callers can use the pair.

#include <QtCore/QString>

#include "platform/com/Unknown.h"

// The type library of these interfaces, version 1.0.
constexpr TGUID LIBID_OVAggregationObject = TGUID::Literal("{E85FE81F-404C-4D05-9583-AE67385C6769}");

struct IOVRemoteConnectable : IDispatch {
  OV_INTERFACE_ID("{4DC6A492-4033-11D3-9A88-0004AC9682E7}")
  virtual void NewRemoteConnection(IUnknown* connection, const QString& iid) = 0;
  virtual void FreeRemoteConnection(IUnknown* connection, const QString& iid) = 0;

 protected:
  ~IOVRemoteConnectable() = default;
};
