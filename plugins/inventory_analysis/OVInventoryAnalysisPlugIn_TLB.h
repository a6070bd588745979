#pragma once
// The inventory analysis plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID CLASS_OVInventoryAnalysisPlugIn20 = TGUID::Literal("{E0F5D789-D64E-11D2-BC90-00805F53AEEF}");
inline const QString InventoryAnalysisPlugInProgID =
    QStringLiteral("OVInventoryAnalysisPlugIn.OVInventoryAnalysisPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVInventoryAnalysisPlugIn : IDispatch {
  OV_INTERFACE_ID("{A1F62742-6D7E-11D1-BC42-00805F53AEEF}")

 protected:
  ~IOVInventoryAnalysisPlugIn() = default;
};
