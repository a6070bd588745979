#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"

#include "framework/OVFrameworkServices_TLB.h"
#include "plugins/core/OVCorePlugIn_CO.h"
#include "plugins/synchronized_planning/OVPlanningEngineForm_FRM.h"
#include "plugins/synchronized_planning/OVPlanningEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineForm_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanning_FRM.h"

namespace {

constexpr int32_t SSynchronizedPlanningName = 12326;
constexpr int32_t SSynchronizedPlanningHint = 12327;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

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
  const struct {
    const QString& guid;
    int32_t name;
    OleVariant hint;
    TOVContainedFormClass formClass;
    TOVVerbOptions options;
  } verbs[] = {
      {MasterPlanVerbGUID, 12328, 12329, Form<TOVConstrainedMasterPlanningForm>(), {}},
      {ReqEngineVerbGUID, 12357, 12358, Form<TOVReqEngineForm>(), {}},
      {PlanningEngineVerbGUID, 12330, 12331, Form<TOVPlanningEngineForm>(), {}},
      {ReqEngineParametersVerbGUID, 12349, none, Form<TOVReqEngineParametersForm>(), {ovvoHidden}},
      {PlanningEngineParametersVerbGUID, 12350, none, Form<TOVPlanningEngineParametersForm>(), {ovvoHidden}},
  };
  for (const auto& verb : verbs)
    AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, verb.options, {});
  AliasVerb(SupplyRecommendationsAliasGUID);

  // Each engine service's parameters are edited by its page's verb.
  SysInfos(*this)->SetAppRegistryValue(ServiceParametersEditorKeyPrefix + ReqEngineServiceName,
                                       OleVariant(ReqEngineParametersVerbGUID));
  SysInfos(*this)->SetAppRegistryValue(ServiceParametersEditorKeyPrefix + PlanningEngineServiceName,
                                       OleVariant(PlanningEngineParametersVerbGUID));
}
