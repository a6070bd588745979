#pragma once
// The cash-flow analysis plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID CLASS_OVCashFlowAnalysisPlugIn20 = TGUID::Literal("{E0F5D771-D64E-11D2-BC90-00805F53AEEF}");
inline const QString CashFlowAnalysisPlugInProgID = QStringLiteral("OVCashFlowAnalysisPlugIn.OVCashFlowAnalysisPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVCashFlowAnalysisPlugIn : IDispatch {
  OV_INTERFACE_ID("{D6FF91D2-8CF9-11D1-BC46-00805F53AEEF}")

 protected:
  ~IOVCashFlowAnalysisPlugIn() = default;
};
