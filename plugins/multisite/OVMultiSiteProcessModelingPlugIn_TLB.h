#pragma once
// The multi-site process modelling plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID CLASS_OVMultiSiteProcessModelingPlugIn20 =
    TGUID::Literal("{E0F5D777-D64E-11D2-BC90-00805F53AEEF}");
inline const QString MultiSiteProcessModelingPlugInProgID =
    QStringLiteral("OVMultiSiteProcessModelingPlugIn.OVMultiSiteProcessModelingPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVMultiSiteProcessModelingPlugIn : IDispatch {
  OV_INTERFACE_ID("{AF249F64-6CE7-11D1-BC3F-00805F53AE3F}")

 protected:
  ~IOVMultiSiteProcessModelingPlugIn() = default;
};
