#pragma once
// The "Debug" group of developer tools: applets that show the framework's
// registries, the trace lines and the context a master passes on. Not in the
// default profile; the developer profile lists it.

#include "framework/OVPlugIn_CO.h"

inline const QString DebugPlugInGUID = QStringLiteral("{F30AD6A7-EC35-11D2-8FD8-0008C70A56B5}");
inline const QString ContextViewerVerbGUID = QStringLiteral("{F30AD6A8-EC35-11D2-8FD8-0008C70A56B5}");
inline const QString NavigationViewerVerbGUID = QStringLiteral("{8286FEC0-6A2E-11D3-9001-0008C70A56B5}");
inline const QString TraceViewerVerbGUID = QStringLiteral("{BF407152-EE1C-11D2-8FD8-0008C70A56B5}");
inline const QString AutoTestsVerbGUID = QStringLiteral("{4D4450D0-FBC9-11D2-9BED-00805F4955AC}");
inline const QString PlugInExplorerVerbGUID = QStringLiteral("{165865A1-34A2-11D3-8FF6-0008C70A56B5}");
inline const QString VerbExplorerVerbGUID = QStringLiteral("{0C1AB200-34BD-11D3-8FF6-0008C70A56B5}");
inline const QString ResourceModuleExplorerVerbGUID = QStringLiteral("{E2649903-4527-11D3-8FFA-0008C70A56B5}");
inline const QString TestExplorerVerbGUID = QStringLiteral("{A62F5525-4139-11D3-9A88-0004AC9682E7}");
inline const QString SystemMonitorVerbGUID = QStringLiteral("{5CF665B7-5183-11D3-9A8D-0004AC9682E7}");
inline const QString StringsTestsVerbGUID = QStringLiteral("{4C405583-CC8A-4810-B03E-291680E32DA5}");

inline constexpr TGUID LIBID_OVDebugPlugIn = TGUID::Literal("{F30AD6A2-EC35-11D2-8FD8-0008C70A56B5}");
inline constexpr TGUID CLASS_OVDebugPlugIn20 = TGUID::Literal("{F30AD6A5-EC35-11D2-8FD8-0008C70A56B5}");
inline const QString DebugPlugInProgID = QStringLiteral("OVDebugPlugIn.OVDebugPlugIn20");

// The type library's dispatch interface: nothing beyond IDispatch.
struct IOVDebugPlugIn : IDispatch {
  OV_INTERFACE_ID("{F30AD6A3-EC35-11D2-8FD8-0008C70A56B5}")

 protected:
  ~IOVDebugPlugIn() = default;
};

class TOVDebugPlugIn : public TImplements<TOVPlugIn, IOVDebugPlugIn> {
  OV_CLASS(TOVDebugPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
