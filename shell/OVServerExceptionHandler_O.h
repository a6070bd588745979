#pragma once
// The main window's COM server exception handler, an inner object of its
// controller: what a server object's method raised goes to the main
// window's HandleSafeCallException, silent when the exception's class is
// registered and is a silent class.

#include "framework/OVContainerForm_FRM.h"
#include "ovshell_export.h"
#include "platform/com/ServerExceptionHandler.h"

class OVSHELL_EXPORT TOVServerExceptionHandlerInnerObject
    : public TImplements<TOVFormInnerObject, IServerExceptionHandler> {
  OV_CLASS(TOVServerExceptionHandlerInnerObject, TOVFormInnerObject)
 public:
  using TImplements::TImplements;

  // Handled := 1; result stays; errorIID and progID are not used.
  void OnException(const QString& serverClass, const QString& exceptionClass, const QString& errorMessage,
                   int32_t exceptAddr, const QString& errorIID, const QString& progID, int32_t& handled,
                   HRESULT& result) override;
};
