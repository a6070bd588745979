#pragma once
// The object-server application plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVOSApplicationPlugIn = TGUID::Literal("{1F90C311-BA33-11D2-8FCC-0008C70A56B5}");
inline constexpr TGUID CLASS_OVOSApplicationPlugIn20 = TGUID::Literal("{615DD36D-D020-11D2-8FD0-0008C70A56B5}");
inline const QString OSApplicationPlugInProgID = QStringLiteral("OVOSApplicationPlugIn.OVOSApplicationPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVOSApplicationPlugIn : IDispatch {
  OV_INTERFACE_ID("{1F90C312-BA33-11D2-8FCC-0008C70A56B5}")

 protected:
  ~IOVOSApplicationPlugIn() = default;
};
