#pragma once
// The delivery analysis plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVDeliveryAnalysisPlugIn = TGUID::Literal("{BB081FE4-6CAD-11D1-B5E5-00805F4905F0}");
inline constexpr TGUID CLASS_OVDeliveryAnalysisPlugIn20 = TGUID::Literal("{E0F5D785-D64E-11D2-BC90-00805F53AEEF}");
inline const QString DeliveryAnalysisPlugInProgID = QStringLiteral("OVDeliveryAnalysisPlugIn.OVDeliveryAnalysisPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVDeliveryAnalysisPlugIn : IDispatch {
  OV_INTERFACE_ID("{BB081FE5-6CAD-11D1-B5E5-00805F4905F0}")

 protected:
  ~IOVDeliveryAnalysisPlugIn() = default;
};
