#pragma once
// The buckets plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID CLASS_OVBucketsPlugIn20 = TGUID::Literal("{E6422F84-E771-11D2-BC94-00805F53AEEF}");
inline const QString BucketsPlugInProgID = QStringLiteral("OVBucketsPlugIn.OVBucketsPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVBucketsPlugIn : IDispatch {
  OV_INTERFACE_ID("{E6422F82-E771-11D2-BC94-00805F53AEEF}")

 protected:
  ~IOVBucketsPlugIn() = default;
};
