/*
 * Keeps the pending error info of each thread, decides which exceptions are silent and gives
 * result codes their message text.
 */
#include "platform/com/SafeCall.h"

#include "platform/com/Exceptions.h"

namespace {
// One slot per thread: setting it again replaces what was there, and other threads don't see it.
thread_local std::optional<TErrorInfo> t_errorInfo;
}

void SetErrorInfo(std::optional<TErrorInfo> info) { t_errorInfo = std::move(info); }

// Taking empties the slot, so the same error is reported once; a second call gives nullopt.
std::optional<TErrorInfo> TakeErrorInfo() { return std::exchange(t_errorInfo, std::nullopt); }

bool IsSilentExceptionObject(const TObject& exception) {
  if (exception.InheritsFromName(u"EAbort")) return true;
  if (const auto* ole = dynamic_cast<const EOleSysError*>(&exception))
    return ole->ErrorCode() == SilentExceptionErrorCode;
  return false;
}

bool IsSilentException(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined, so the empty case is answered first.
  if (!error) return false;
  try {
    // An exception_ptr can't be inspected directly; throwing it again lets the handlers sort it by
    // type. Anything not derived from TObject counts as not silent.
    std::rethrow_exception(error);
  } catch (const TObject& object) {
    return IsSilentExceptionObject(object);
  } catch (...) {
    return false;
  }
}

QString SysErrorMessage(HRESULT hr) {
  switch (hr) {
    case E_UNEXPECTED: return QStringLiteral("Catastrophic failure");
    case E_NOTIMPL: return QStringLiteral("Not implemented");
    case E_NOINTERFACE: return QStringLiteral("No such interface supported");
    case E_POINTER: return QStringLiteral("Invalid pointer");
    case E_ABORT: return QStringLiteral("Operation aborted");
    case E_FAIL: return QStringLiteral("Unspecified error");
    case E_OUTOFMEMORY: return QStringLiteral("Not enough storage is available to complete this operation");
    case E_INVALIDARG: return QStringLiteral("The parameter is incorrect");
    case CONNECT_E_NOCONNECTION: return QStringLiteral("The connection point has no such connection");
    case CONNECT_E_CANNOTCONNECT: return QStringLiteral("The connection point cannot take another connection");
    case REGDB_E_CLASSNOTREG: return QStringLiteral("Class not registered");
    // Dropping the "0x" leaves the bare digits: E_ACCESSDENIED, which has no case above, reads
    // "OLE error 80070005".
    default: return QStringLiteral("OLE error ") + HResultToText(hr).mid(2);
  }
}
