#pragma once
// The COM server framework's exception handler: a server object given one
// reports the exceptions of its methods there instead of only returning an
// error result. A plain method that answers through handled and result.

#include <QtCore/QString>

#include "platform/com/Unknown.h"

struct IServerExceptionHandler : IUnknown {
  OV_INTERFACE_ID("{6A8D432B-EB81-11D1-AAB1-00C04FB16FBC}")
  virtual void OnException(const QString& serverClass, const QString& exceptionClass, const QString& errorMessage,
                           int32_t exceptAddr, const QString& errorIID, const QString& progID, int32_t& handled,
                           HRESULT& result) = 0;

 protected:
  ~IServerExceptionHandler() = default;
};
