#pragma once
// The interfaces of the outside web tier: all arguments are texts.

#include <QtCore/QString>

#include "platform/com/Unknown.h"

constexpr TGUID LIBID_OVTopTierPlugIn = TGUID::Literal("{509BC6A0-024A-11D3-8FDB-0008C70A56B5}");
constexpr TGUID CLASS_OVTopTierPlugIn20 = TGUID::Literal("{509BC6A3-024A-11D3-8FDB-0008C70A56B5}");

struct IRelvoxApp : IDispatch {
  OV_INTERFACE_ID("{C53D5954-9E3D-11D2-B908-00105AAFE402}")
  // Brings the program forward; no log-on is made and the password is never kept.
  virtual void LogIn(const QString& userName, const QString& userPassword) = 0;
  virtual void RequestFailed(const QString& errorString) = 0;

 protected:
  ~IRelvoxApp() = default;
};

struct IRelvoxData : IDispatch {
  OV_INTERFACE_ID("{C53D5956-9E3D-11D2-B908-00105AAFE402}")
  // Shows the records in the data browser of the qualifier's verb (its GUID without braces).
  virtual void StartWithData(const QString& componentID, const QString& dataHeader, const QString& dataContents,
                             const QString& qualifier) = 0;

 protected:
  ~IRelvoxData() = default;
};
