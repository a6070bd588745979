#pragma once
// The "Demo" group: small applets that exercise the framework by hand
// (applets into views, compound applets, the applet toolbar, messages,
// tracing, busy state, auto-navigation, OLE drops, scripting, progress,
// memory) and a picture applet. None of them reads planning data. Not in the
// default profile; the developer profile lists it.

#include "framework/OVPlugIn_CO.h"

inline const QString DemoPlugInGUID = QStringLiteral("{DF6003E2-7007-11D1-9B93-00805F4955AC}");
inline const QString AppletCreationTestVerbGUID = QStringLiteral("{2A1826C0-71A9-11D1-9B94-00805F4955AC}");
inline const QString IntlTestVerbGUID = QStringLiteral("{717C0A45-6750-11D1-9B91-00805F4955AC}");
inline const QString TraceTestVerbGUID = QStringLiteral("{06650CF1-7569-11D1-9B94-00805F4955AC}");
inline const QString CompoundAppletTestVerbGUID = QStringLiteral("{8E220810-6CF2-11D1-9B93-00805F4955AC}");
inline const QString Pelno4VerbGUID = QStringLiteral("{479E5CF0-77AE-11D1-9B94-00805F4955AC}");
inline const QString ToolbarTestVerbGUID = QStringLiteral("{F4521A31-77B9-11D1-9B94-00805F4955AC}");
inline const QString EmptyTestFormVerbGUID = QStringLiteral("{267C8331-B759-11D1-9BA6-00805F4955AC}");
inline const QString AppletMemTestVerbGUID = QStringLiteral("{080DBB0C-7295-11D3-9A93-0004AC9682E7}");
inline const QString MasterDetailMemTestVerbGUID = QStringLiteral("{080DBB0E-7295-11D3-9A93-0004AC9682E7}");

inline constexpr TGUID LIBID_OVDemoPlugIn = TGUID::Literal("{46896AE3-4C6A-11D1-9B8B-00805F4955AC}");
inline constexpr TGUID CLASS_OVDemoPlugIn20 = TGUID::Literal("{615DD360-D020-11D2-8FD0-0008C70A56B5}");
inline const QString DemoPlugInProgID = QStringLiteral("OVDemoPlugIn.OVDemoPlugIn20");

// The type library's dispatch interface: nothing beyond IDispatch.
struct IOVDemoPlugIn : IDispatch {
  OV_INTERFACE_ID("{46896AE4-4C6A-11D1-9B8B-00805F4955AC}")

 protected:
  ~IOVDemoPlugIn() = default;
};

class TOVDemoPlugIn : public TImplements<TOVPlugIn, IOVDemoPlugIn> {
  OV_CLASS(TOVDemoPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
