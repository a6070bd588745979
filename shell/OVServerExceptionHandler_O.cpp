#include "shell/OVServerExceptionHandler_O.h"

#include <cstdio>

#include "foundation/OVUtilFunctions_UNT.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/ClassRegistry.h"

void TOVServerExceptionHandlerInnerObject::OnException(const QString& serverClass, const QString& exceptionClass,
                                                       const QString& errorMessage, int32_t exceptAddr,
                                                       const QString&, const QString&, int32_t& handled, HRESULT&) {
  handled = 1;
  // A class name that is not registered counts as not silent.
  const TClass* classType = FindClassType(exceptionClass);
  const bool silent = classType && IsSilentExceptionClass(classType);
  try {
    if (ComPtr<IOVBrowserForm> browser = QueryTo<IOVBrowserForm>(static_cast<IServerExceptionHandler*>(this)))
      browser->HandleSafeCallException(exceptionClass, errorMessage, exceptAddr, serverClass, silent, QString(),
                                       QString());
  } catch (const std::exception& e) {
    // A plain method: nothing may leave it.
    std::fprintf(stderr, "%s\n", e.what());
  }
}
