#pragma once
// The multi-site process modelling plug-in: Sites/Warehouses and Distribution
// Networks in the menus; the site, site group and warehouse details as hidden
// verbs the Sites/Warehouses applet embeds by GUID, and the Distribution
// Networks Configuration page, which it gives to the administration dialog.

#include "framework/OVPlugIn_CO.h"
#include "plugins/multisite/OVMultiSiteProcessModelingPlugIn_TLB.h"

inline const QString MultiSitePlugInGUID = QStringLiteral("{D5F91FC1-AC8A-11D1-BC6E-00805F53AE3F}");
inline const QString SiteDetailVerbGUID = QStringLiteral("{AF249F6A-6CE7-11D1-BC3F-00805F53AE3F}");
inline const QString SiteGroupDetailVerbGUID = QStringLiteral("{AF249F6B-6CE7-11D1-BC3F-00805F53AE3F}");
inline const QString SitesWarehousesVerbGUID = QStringLiteral("{6BD8BC72-6FFC-11D1-BC41-00805F53AE3F}");
inline const QString DistributionNetworksVerbGUID = QStringLiteral("{86632722-1FD2-11D2-BC6A-00805F53AEEF}");
inline const QString WarehouseDetailVerbGUID = QStringLiteral("{0B1AC6F1-26EA-11D2-BCAB-00805F53AE3F}");
inline const QString DistributionNetworksConfigurationVerbGUID =
    QStringLiteral("{781B6511-2DF7-11D2-BC6C-00805F53AEEF}");

class TOVMultiSiteProcessModelingPlugin : public TImplements<TOVPlugIn, IOVMultiSiteProcessModelingPlugIn> {
  OV_CLASS(TOVMultiSiteProcessModelingPlugin, TOVPlugIn)
 public:
  void PlugInInit(const OleVariant& browserInfos) override;
};
