#pragma once
// The core plug-in's type library: the interfaces other plug-ins use to talk
// to its applets and options objects (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVCorePlugIn = TGUID::Literal("{B30B19F0-7321-11D1-BC46-00805F536E80}");
inline constexpr TGUID CLASS_OVCorePlugIn20 = TGUID::Literal("{E0F5D773-D64E-11D2-BC90-00805F53AEEF}");
inline const QString CorePlugInProgID = QStringLiteral("OVCorePlugIn.OVCorePlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVCorePlugIn : IDispatch {
  OV_INTERFACE_ID("{B30B19F1-7321-11D1-BC46-00805F536E80}")

 protected:
  ~IOVCorePlugIn() = default;
};
