#pragma once
// The supply management plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVSupplyManagementPlugIn = TGUID::Literal("{931F19E0-5ADF-11D1-BEE7-00805F5AAA72}");
inline constexpr TGUID CLASS_OVSupplyManagementPlugIn20 = TGUID::Literal("{E0F5D77D-D64E-11D2-BC90-00805F53AEEF}");
inline const QString SupplyManagementPlugInProgID = QStringLiteral("OVSupplyManagementPlugIn.OVSupplyManagementPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVSupplyManagementPlugIn : IDispatch {
  OV_INTERFACE_ID("{931F19E1-5ADF-11D1-BEE7-00805F5AAA72}")

 protected:
  ~IOVSupplyManagementPlugIn() = default;
};
