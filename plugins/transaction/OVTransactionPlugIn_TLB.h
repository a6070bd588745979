#pragma once
// The transaction plug-in's type library (include only; nothing to link).

#include "framework/OVFramework_TLB.h"

inline constexpr TGUID LIBID_OVTransactionPlugIn = TGUID::Literal("{3CF2AA66-FC13-11D3-8C2B-00805F53AE3F}");
inline constexpr TGUID CLASS_OVTransactionPlugIn20 = TGUID::Literal("{3CF2AA69-FC13-11D3-8C2B-00805F53AE3F}");
inline const QString TransactionPlugInProgID = QStringLiteral("OVTransactionPlugIn.OVTransactionPlugIn20");

// The plug-in object's dispatch interface: nothing beyond IDispatch.
struct IOVTransactionPlugIn : IDispatch {
  OV_INTERFACE_ID("{3CF2AA67-FC13-11D3-8C2B-00805F53AE3F}")

 protected:
  ~IOVTransactionPlugIn() = default;
};
