// Safe-call exceptions: traces and the log.
//
// - `HandleSafeCallException` traces silent reports (type 4), logs the others as fatal errors (type 1) with the
//   call stack after the text; a report that fails again goes only to stderr.
//   `TOVServerExceptionHandlerInnerObject` (`OVServerExceptionHandler_O`, aggregated right after the registry lock)
//   answers `IServerExceptionHandler` (`platform/com/ServerExceptionHandler.h`) through the same trap, silent when
//   `FindClassType` (`platform/com/ClassRegistry.h`: classes by name; the library registers its exception classes)
//   knows the class and it descends from `EAbort`.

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
