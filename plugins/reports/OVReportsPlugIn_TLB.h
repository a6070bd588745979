#pragma once
// The reports plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVReportsPlugIn = TGUID::Literal("{EE50FCC0-927E-11D1-BC55-00805F536E80}");
inline constexpr TGUID CLASS_OVReportsPlugIn20 = TGUID::Literal("{E0F5D77B-D64E-11D2-BC90-00805F53AEEF}");
inline const QString ReportsPlugInProgID = QStringLiteral("OVReportsPlugIn.OVReportsPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVReportsPlugIn : IDispatch {
  OV_INTERFACE_ID("{EE50FCC1-927E-11D1-BC55-00805F536E80}")

 protected:
  ~IOVReportsPlugIn() = default;
};
