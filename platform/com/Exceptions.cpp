/*
 * Constructs the exceptions and raises failed HRESULTs as EOleSysError, with the text
 * SysErrorMessage gives for the code.
 */
#include "platform/com/Exceptions.h"

#include "platform/com/SafeCall.h"

Exception::Exception(const QString& message, int helpContext)
    : m_message(message), m_utf8(message.toUtf8()), m_helpContext(helpContext) {}

void Exception::SetMessage(const QString& message) {
  // Both forms change together because what() returns a pointer into m_utf8; a pointer taken from
  // what() earlier must not be used after this.
  m_message = message;
  m_utf8 = message.toUtf8();
}

EOleSysError::EOleSysError(const QString& message, HRESULT errorCode, int helpContext)
    : EOleError(message, helpContext), m_errorCode(errorCode) {}

EOleException::EOleException(const QString& message, HRESULT errorCode, const QString& source,
                             const QString& helpFile, int helpContext)
    : EOleSysError(message, errorCode, helpContext), m_source(source), m_helpFile(helpFile) {}

void OleCheck(HRESULT hr) {
  if (Failed(hr)) throw EOleSysError(SysErrorMessage(hr), hr);
}
