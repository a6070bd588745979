#pragma once
// The process modelling plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVProcessModelingPlugIn = TGUID::Literal("{179B66E2-E4F4-4FE7-84DA-1495C7F84F5D}");
inline constexpr TGUID CLASS_OVProcessModelingPlugIn20 = TGUID::Literal("{E0F5D779-D64E-11D2-BC90-00805F53AEEF}");
inline const QString ProcessModelingPlugInProgID = QStringLiteral("OVProcessModelingPlugIn.OVProcessModelingPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVProcessModelingPlugIn : IDispatch {
  OV_INTERFACE_ID("{43F805C5-8E9D-11D1-BC57-00805F53AE3F}")

 protected:
  ~IOVProcessModelingPlugIn() = default;
};
