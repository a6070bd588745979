#pragma once
// The base object-server application plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVBaseOSApplicationPlugIn = TGUID::Literal("{1F0D4BE0-BB9B-11D2-8FCD-0008C70A56B5}");
inline constexpr TGUID CLASS_OVBaseOSApplicationPlugIn20 = TGUID::Literal("{ADAC0A51-CD83-11D2-9BE3-00805F4955AC}");
inline const QString BaseOSApplicationPlugInProgID =
    QStringLiteral("OVBaseOSApplicationPlugIn.OVBaseOSApplicationPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVBaseOSApplicationPlugIn : IDispatch {
  OV_INTERFACE_ID("{1F0D4BE1-BB9B-11D2-8FCD-0008C70A56B5}")

 protected:
  ~IOVBaseOSApplicationPlugIn() = default;
};
