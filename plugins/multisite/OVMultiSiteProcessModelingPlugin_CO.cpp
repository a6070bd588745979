#include "plugins/multisite/OVMultiSiteProcessModelingPlugin_CO.h"

#include "plugins/multisite/OVDistributionNetworkAnalysisForm_FRM.h"
#include "plugins/multisite/OVDistributionNetworkConfigurationForm_FRM.h"
#include "plugins/multisite/OVSiteDetails_FRM.h"
#include "plugins/multisite/OVSiteFormWithPicker_FRM.h"
#include "plugins/multisite/OVSiteGroupDetails_FRM.h"
#include "plugins/multisite/OVWarehouseDetail_FRM.h"

namespace {

constexpr int32_t SMultiSiteName = 12813;
constexpr int32_t SMultiSiteHint = 12814;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace

void TOVMultiSiteProcessModelingPlugin::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SMultiSiteName;
  FHint = SMultiSiteHint;
  FGUID = MultiSitePlugInGUID;

  const OleVariant none = OleVariant::Null();
  const struct {
    const QString& guid;
    int32_t name;
    OleVariant hint;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
  } verbs[] = {
      {SiteDetailVerbGUID, 12816, none, Form<TOVSiteDetails>(), {ovvoHidden}},
      {SiteGroupDetailVerbGUID, 12817, none, Form<TOVSiteGroupDetails>(), {ovvoHidden}},
      {SitesWarehousesVerbGUID, 12815, 12821, Form<TOVSiteFormWithPicker>(), {}},
      {DistributionNetworksVerbGUID, 12825, 12867, Form<TOVDistributionNetworkAnalysisForm>(), {}},
      {WarehouseDetailVerbGUID, 12827, none, Form<TOVWarehouseDetail>(), {ovvoHidden}},
      {DistributionNetworksConfigurationVerbGUID, 12830, none, Form<TOVDistributionNetworkConfigurationForm>(),
       {ovvoHidden}},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, verb.options, {});

  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos)
    throw EOleSysError(QStringLiteral("The multi-site plug-in finds no sys-infos service"), E_NOINTERFACE);
  sysInfos->RegisterAdministrationPage(DistributionNetworksConfigurationVerbGUID);
}
