#pragma once
// The exception family: every exception the system raises descends from
// Exception, which carries a message and a help context and, through TObject,
// its class name and ancestors' names.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <exception>

#include "platform/com/ComTypes.h"
#include "platform/com/TObject.h"

class OVCORE_EXPORT Exception : public TObject, public std::exception {
  OV_CLASS(Exception, TObject)
 public:
  explicit Exception(const QString& message, int helpContext = 0);

  const QString& Message() const { return m_message; }
  void SetMessage(const QString& message);
  int HelpContext() const { return m_helpContext; }
  void SetHelpContext(int helpContext) { m_helpContext = helpContext; }

  const char* what() const noexcept override { return m_utf8.constData(); }

 private:
  QString m_message;
  QByteArray m_utf8;
  int m_helpContext = 0;
};

// Declares an exception class that adds nothing but its name; Export is the
// library's export macro, so that the class can be caught in every module.
#define OV_DECLARE_EXCEPTION(Export, Name, Parent) \
  class Export Name : public Parent {             \
    OV_CLASS(Name, Parent)                        \
   public:                                        \
    using Parent::Parent;                         \
  };

// The abort exception: silent, never shown to the user.
class OVCORE_EXPORT EAbort : public Exception {
  OV_CLASS(EAbort, Exception)
 public:
  using Exception::Exception;
  EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EConvertError, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EListError, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EStringListError, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EInvalidOperation, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EInvalidArgument, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EOSError, Exception)
// A file that cannot be opened, written or read.
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EInOutError, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EVariantError, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EVariantTypeCastError, EVariantError)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EVariantOverflowError, EVariantError)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EVariantBadIndexError, EVariantError)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EVariantInvalidArgError, EVariantError)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EVariantArrayCreateError, EVariantError)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EOleError, Exception)
OV_DECLARE_EXCEPTION(OVCORE_EXPORT, EInvalidCast, Exception)

// A COM error with its result code.
class OVCORE_EXPORT EOleSysError : public EOleError {
  OV_CLASS(EOleSysError, EOleError)
 public:
  EOleSysError(const QString& message, HRESULT errorCode, int helpContext = 0);
  HRESULT ErrorCode() const { return m_errorCode; }

 private:
  HRESULT m_errorCode;
};

// A COM error as a safecall caller sees it: code, message and error source.
class OVCORE_EXPORT EOleException : public EOleSysError {
  OV_CLASS(EOleException, EOleSysError)
 public:
  EOleException(const QString& message, HRESULT errorCode, const QString& source = {},
                const QString& helpFile = {}, int helpContext = 0);
  const QString& Source() const { return m_source; }
  const QString& HelpFile() const { return m_helpFile; }

 private:
  QString m_source;
  QString m_helpFile;
};

// Raises EOleSysError for a failure code (with the code's text); does nothing for success.
OVCORE_EXPORT void OleCheck(HRESULT hr);
