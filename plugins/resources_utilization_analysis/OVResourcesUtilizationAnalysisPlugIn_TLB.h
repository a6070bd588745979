#pragma once
// The resource utilisation analysis plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVResourcesUtilizationAnalysisPlugIn =
    TGUID::Literal("{93AFB3EF-5C30-11D1-83A4-006097B00644}");
inline constexpr TGUID CLASS_OVResourcesUtilizationAnalysisPlugIn20 =
    TGUID::Literal("{B96CCA8B-D64D-11D2-8430-006097B00644}");
// Declared only: no factory is registered for it.
inline constexpr TGUID CLASS_OVResourcesUtilizationAnalysisPlugInObject =
    TGUID::Literal("{93AFB3F1-5C30-11D1-83A4-006097B00644}");
inline const QString ResourcesUtilizationAnalysisPlugInProgID =
    QStringLiteral("OVResourcesUtilizationAnalysisPlugIn.OVResourcesUtilizationAnalysisPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVResourcesUtilizationAnalysisPlugIn : IDispatch {
  OV_INTERFACE_ID("{93AFB3F0-5C30-11D1-83A4-006097B00644}")

 protected:
  ~IOVResourcesUtilizationAnalysisPlugIn() = default;
};
