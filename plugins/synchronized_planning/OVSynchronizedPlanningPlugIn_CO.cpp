#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"

#include "framework/OVFrameworkServices_TLB.h"
#include "plugins/common/OVAppletVerbs_UNT.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanning_FRM.h"
#include "plugins/synchronized_planning/OVPlanningEngineForm_FRM.h"
#include "plugins/synchronized_planning/OVPlanningEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineForm_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"

namespace {

constexpr int32_t SSynchronizedPlanningName = 12326;
constexpr int32_t SSynchronizedPlanningHint = 12327;

// The main window's keyed store; raises when the main window has none.
ComPtr<IOVSysInfosService> SysInfos(TOVPlugIn& plugIn) {
  ComPtr<IOVBrowserForm> browser = plugIn.GetBrowserForm();
  ComPtr<IOVSysInfosService> sysInfos = browser ? QueryTo<IOVSysInfosService>(browser.get()) : nullptr;
  if (!sysInfos)
    throw EOleSysError(QStringLiteral("The synchronized planning plug-in finds no sys-infos service"), E_NOINTERFACE);
  return sysInfos;
}

}  // namespace

// Safecall: a failure becomes the result; the verbs added before it stay.
void TOVSynchronizedPlanningPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  SafeCall([&] { Init(); });
}

void TOVSynchronizedPlanningPlugIn::Init() {
  FName = SSynchronizedPlanningName;
  FHint = SSynchronizedPlanningHint;
  FGUID = SynchronizedPlanningPlugInGUID;

  const OleVariant none = OleVariant::Null();
  AddAppletVerbs(*this, {
      {MasterPlanVerbGUID, 12328, 12329, AppletForm<TOVConstrainedMasterPlanningForm>(), {}},
      {ReqEngineVerbGUID, 12357, 12358, AppletForm<TOVReqEngineForm>(), {}},
      {PlanningEngineVerbGUID, 12330, 12331, AppletForm<TOVPlanningEngineForm>(), {}},
      {ReqEngineParametersVerbGUID, 12349, none, AppletForm<TOVReqEngineParametersForm>(), {ovvoHidden}},
      {PlanningEngineParametersVerbGUID, 12350, none, AppletForm<TOVPlanningEngineParametersForm>(), {ovvoHidden}},
  });
  AliasVerb(SupplyRecommendationsAliasGUID);

  // Each engine service's parameters are edited by its page's verb.
  SysInfos(*this)->SetAppRegistryValue(ServiceParametersEditorKeyPrefix + ReqEngineServiceName,
                                       OleVariant(ReqEngineParametersVerbGUID));
  SysInfos(*this)->SetAppRegistryValue(ServiceParametersEditorKeyPrefix + PlanningEngineServiceName,
                                       OleVariant(PlanningEngineParametersVerbGUID));
}
