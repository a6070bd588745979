#pragma once
// Error information of the safecall convention (one record per thread, as the
// system's error-info object), and the notion of a silent exception: one that
// is never shown to the user, only traced.

#include <QtCore/QString>
#include <exception>
#include <optional>

#include "platform/com/ComTypes.h"
#include "platform/com/TObject.h"

struct TErrorInfo {
  QString description;
  QString source;
  QString helpFile;
  int helpContext = 0;
  TGUID guid;
};

// Hands error info to the calling thread (SetErrorInfo); an empty one clears it.
OVCORE_EXPORT void SetErrorInfo(std::optional<TErrorInfo> info);
// Takes the calling thread's error info, leaving none.
OVCORE_EXPORT std::optional<TErrorInfo> TakeErrorInfo();

// The silent error code: severity 1, facility 64, code 0.
constexpr HRESULT SilentExceptionErrorCode = MakeHResult(0x80400000);

// An abort exception (by class name) or a COM error carrying the silent code.
OVCORE_EXPORT bool IsSilentExceptionObject(const TObject& exception);
OVCORE_EXPORT bool IsSilentException(const std::exception_ptr& error);

// The text the system gives for a result code when no error info came with it.
OVCORE_EXPORT QString SysErrorMessage(HRESULT hr);
