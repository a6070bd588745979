#pragma once
// The synchronized planning plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVSynchronizedPlanningPlugIn = TGUID::Literal("{F4AB2988-7305-11D1-B6F5-006008058B23}");
inline constexpr TGUID CLASS_OVSynchronizedPlanningPlugIn20 = TGUID::Literal("{E0F5D77F-D64E-11D2-BC90-00805F53AEEF}");
inline const QString SynchronizedPlanningPlugInProgID =
    QStringLiteral("OVSynchronizedPlanningPlugIn.OVSynchronizedPlanningPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVSynchronizedPlanningPlugIn : IDispatch {
  OV_INTERFACE_ID("{F4AB2989-7305-11D1-B6F5-006008058B23}")

 protected:
  ~IOVSynchronizedPlanningPlugIn() = default;
};
