#pragma once
// The material management plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVMaterialManagementPlugIn = TGUID::Literal("{10EDE634-5B76-11D1-A13B-006097B00670}");
inline constexpr TGUID CLASS_OVMaterialManagementPlugIn20 = TGUID::Literal("{E0F5D775-D64E-11D2-BC90-00805F53AEEF}");
inline const QString MaterialManagementPlugInProgID =
    QStringLiteral("OVMaterialManagementPlugIn.OVMaterialManagementPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVMaterialManagementPlugIn : IDispatch {
  OV_INTERFACE_ID("{10EDE635-5B76-11D1-A13B-006097B00670}")

 protected:
  ~IOVMaterialManagementPlugIn() = default;
};
