#pragma once
// The debug tools that need the object-server layers: merged into the
// "Debug" group, they replace its Verb Explorer by the one with a Services
// page and add the Missing Navigation Viewer and the Subscription Viewer.
// Listed after the debug plug-in.

#include "framework/OVPlugIn_CO.h"

inline const QString OSDebugPlugInGUID = QStringLiteral("{F1AAAC56-80DB-11D3-9017-0008C70A56B5}");
inline const QString MissingNavigationViewerVerbGUID = QStringLiteral("{F9497101-9DD1-11D3-902B-0008C70A56B5}");
inline const QString SubscriptionViewerVerbGUID = QStringLiteral("{165EB8D1-B179-11D3-903B-0008C70A56B5}");

inline constexpr TGUID LIBID_OVOSDebugPlugIn = TGUID::Literal("{F1AAAC51-80DB-11D3-9017-0008C70A56B5}");
inline constexpr TGUID CLASS_OVOSDebugPlugIn20 = TGUID::Literal("{F1AAAC54-80DB-11D3-9017-0008C70A56B5}");
inline const QString OSDebugPlugInProgID = QStringLiteral("OVOSDebugPlugIn.OVOSDebugPlugIn20");

// The type library's dispatch interface: nothing beyond IDispatch.
struct IOVOSDebugPlugIn : IDispatch {
  OV_INTERFACE_ID("{F1AAAC52-80DB-11D3-9017-0008C70A56B5}")

 protected:
  ~IOVOSDebugPlugIn() = default;
};

class TOVOSDebugPlugIn : public TImplements<TOVPlugIn, IOVOSDebugPlugIn> {
  OV_CLASS(TOVOSDebugPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
