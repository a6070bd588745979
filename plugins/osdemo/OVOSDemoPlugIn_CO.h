#pragma once
// The object-server "Demo" group: two data applets that open and close the
// object-server layers over and over, to see that they leave no memory
// behind. It bears the demo plug-in's name but does not merge with it.

#include "framework/OVPlugIn_CO.h"

inline const QString OSDemoPlugInGUID = QStringLiteral("{689F7206-D7E8-11D2-8FD1-0008C70A56B5}");
inline const QString DataAppletMemTestVerbGUID = QStringLiteral("{080DBB0F-7295-11D3-9A93-0004AC9682E7}");
inline const QString DatasetMemTestVerbGUID = QStringLiteral("{8F96C173-8D44-11D3-BCDC-0008C710586E}");

inline constexpr TGUID LIBID_OVOSDemoPlugIn = TGUID::Literal("{689F7201-D7E8-11D2-8FD1-0008C70A56B5}");
inline constexpr TGUID CLASS_OVOSDemoPlugIn20 = TGUID::Literal("{689F7204-D7E8-11D2-8FD1-0008C70A56B5}");
inline const QString OSDemoPlugInProgID = QStringLiteral("OVOSDemoPlugIn.OVOSDemoPlugIn20");

// The type library's dispatch interface: nothing beyond IDispatch.
struct IOVOSDemoPlugIn : IDispatch {
  OV_INTERFACE_ID("{689F7202-D7E8-11D2-8FD1-0008C70A56B5}")

 protected:
  ~IOVOSDemoPlugIn() = default;
};

class TOVOSDemoPlugIn : public TImplements<TOVPlugIn, IOVOSDemoPlugIn> {
  OV_CLASS(TOVOSDemoPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
