#pragma once
// The signal administration plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVSignalAdministrationPlugIn = TGUID::Literal("{4FC76F00-FFE3-11D1-BCAD-00805F536E80}");
inline constexpr TGUID CLASS_OVSignalAdministrationPlugIn20 = TGUID::Literal("{E0F5D783-D64E-11D2-BC90-00805F53AEEF}");
inline const QString SignalAdministrationPlugInProgID =
    QStringLiteral("OVSignalAdministrationPlugIn.OVSignalAdministrationPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVSignalAdministrationPlugIn : IDispatch {
  OV_INTERFACE_ID("{4FC76F01-FFE3-11D1-BCAD-00805F536E80}")

 protected:
  ~IOVSignalAdministrationPlugIn() = default;
};
