#pragma once
// The presales utilities: applets for direct access to the object server's
// database, the Data Browser and the Schema Browser.

#include "framework/OVPlugIn_CO.h"

inline const QString PreSalesUtilitiesPlugInGUID = QStringLiteral("{F89E72E4-E8DE-11D1-B86F-00805F49559B}");
inline const QString DataBrowserVerbGUID = QStringLiteral("{D0BF86A0-6951-11D2-8FA6-0008C70A56B5}");
inline const QString SchemaBrowserVerbGUID = QStringLiteral("{0BDB81CB-A33F-4DDB-ACC3-2F75734565EA}");

inline constexpr TGUID LIBID_OVPreSalesUtilitiesPlugIn = TGUID::Literal("{F89E72E0-E8DE-11D1-B86F-00805F49559B}");
inline constexpr TGUID CLASS_OVPreSalesUtilitiesPlugIn20 = TGUID::Literal("{615DD36F-D020-11D2-8FD0-0008C70A56B5}");
inline const QString PreSalesUtilitiesPlugInProgID = QStringLiteral("OVPreSalesUtilitiesPlugIn.OVPreSalesUtilitiesPlugIn20");

// The type library's dispatch interface: nothing beyond IDispatch.
struct IOVPreSalesUtilitiesPlugIn : IDispatch {
  OV_INTERFACE_ID("{F89E72E1-E8DE-11D1-B86F-00805F49559B}")

 protected:
  ~IOVPreSalesUtilitiesPlugIn() = default;
};

class TOVPreSalesUtilitiesPlugIn : public TImplements<TOVPlugIn, IOVPreSalesUtilitiesPlugIn> {
  OV_CLASS(TOVPreSalesUtilitiesPlugIn, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
