#pragma once
// The plan monitor plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVPlanMonitorPlugIn = TGUID::Literal("{D9CAD620-9F1D-11D1-B858-00805F49559B}");
inline constexpr TGUID CLASS_OVPlanMonitorPlugIn20 = TGUID::Literal("{E0F5D781-D64E-11D2-BC90-00805F53AEEF}");
inline const QString PlanMonitorPlugInProgID = QStringLiteral("OVPlanMonitorPlugIn.OVPlanMonitorPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVPlanMonitorPlugIn : IDispatch {
  OV_INTERFACE_ID("{D9CAD621-9F1D-11D1-B858-00805F49559B}")

 protected:
  ~IOVPlanMonitorPlugIn() = default;
};
