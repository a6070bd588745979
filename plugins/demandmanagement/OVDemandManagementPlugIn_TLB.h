#pragma once
// The demand management plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVDemandManagementPlugIn = TGUID::Literal("{5D4A08DF-6A5B-11D1-B6EF-006008058B23}");
inline constexpr TGUID CLASS_OVDemandManagementPlugIn20 = TGUID::Literal("{E0F5D78B-D64E-11D2-BC90-00805F53AEEF}");
inline const QString DemandManagementPlugInProgID = QStringLiteral("OVDemandManagementPlugIn.OVDemandManagementPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVDemandManagementPlugIn : IDispatch {
  OV_INTERFACE_ID("{5D4A08E0-6A5B-11D1-B6EF-006008058B23}")

 protected:
  ~IOVDemandManagementPlugIn() = default;
};
