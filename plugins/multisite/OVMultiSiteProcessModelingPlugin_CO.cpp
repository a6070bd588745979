/*
 * Initialises the multi-site plug-in in its host. The base class runs first, then the plug-in sets
 * its identity, adds its applet verbs and finally hands one of them to the browser's sys-infos
 * service as an administration page.
 */
#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"

#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisForm_FRM.h"
#include "plugins/multisite/OVDistributionNetworkConfigurationForm_FRM.h"
#include "plugins/multisite/OVSiteDetails_FRM.h"
#include "plugins/multisite/OVSiteFormWithPicker_FRM.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"
#include "plugins/multisite/OVWarehouseDetail_FRM.h"

namespace {

constexpr int32_t SMultiSiteName = 12813;
constexpr int32_t SMultiSiteHint = 12814;

}  // namespace

void TOVMultiSiteProcessModelingPlugin::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SMultiSiteName;
  FHint = SMultiSiteHint;
  FGUID = MultiSitePlugInGUID;

  const OleVariant none = OleVariant::Null();
  // Each row ties a verb GUID to the form class it opens. The two rows that carry a second number
  // are also the two that are not hidden.
  AddAppletVerbs(*this, {
      {SiteDetailVerbGUID, 12816, none, AppletForm<TOVSiteDetails>(), {ovvoHidden}},
      {SiteGroupDetailVerbGUID, 12817, none, AppletForm<TOVSiteGroupDetails>(), {ovvoHidden}},
      {SitesWarehousesVerbGUID, 12815, 12821, AppletForm<TOVSiteFormWithPicker>(), {}},
      {DistributionNetworksVerbGUID, 12825, 12867, AppletForm<TOVDistributionNetworkAnalysisForm>(), {}},
      {WarehouseDetailVerbGUID, 12827, none, AppletForm<TOVWarehouseDetail>(), {ovvoHidden}},
      {DistributionNetworksConfigurationVerbGUID, 12830, none, AppletForm<TOVDistributionNetworkConfigurationForm>(),
       {ovvoHidden}},
  });

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  // A missing browser and a browser without the service both end in the exception below, by which
  // time the verbs have already been added.
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos)
    throw EOleSysError(QStringLiteral("The multi-site plug-in finds no sys-infos service"), E_NOINTERFACE);
  sysInfos->RegisterAdministrationPage(DistributionNetworksConfigurationVerbGUID);
}
