/*
 * Registers the four performance applets of the plan monitor as verbs of one plug-in. PlugInInit
 * lets the base class initialise from the browser infos first, then sets the plug-in's own name,
 * hint and GUID, and finally adds the verbs from a local table.
 */
#include "plugins/planmonitor/OVPlanMonitorPlugIn_CO.h"

#include "plugins/planmonitor/OVDeliveryPerformance_FRM.h"
#include "plugins/planmonitor/OVInventoryPerformance_FRM.h"
#include "plugins/planmonitor/OVCashFlowPerformance_FRM.h"
#include "plugins/planmonitor/OVResourceUtilizationPerformance_FRM.h"

namespace plan_monitor_plugin {

constexpr int32_t SPlanMonitorName = 13801;
constexpr int32_t SPlanMonitorHint = 13802;

template <class T>
TOVContainedFormClass Form() {
  return TOVContainedFormClass::Of<T>();
}

}  // namespace plan_monitor_plugin

using namespace plan_monitor_plugin;

void TOVPlanMonitorPlugIn::PlugInInit(const OleVariant& browserInfos) {
  TOVPlugIn::PlugInInit(browserInfos);
  FName = SPlanMonitorName;
  FHint = SPlanMonitorHint;
  FGUID = PlanMonitorPlugInGUID;
  const OleVariant none = OleVariant::Null();
  // A row ties a verb's GUID to its name and hint numbers and to the form class that the verb
  // opens. A further applet takes one more row and its form's header.
  const struct {
    const QString& guid;
    int32_t name;
    int32_t hint;
    TOVContainedFormClass formClass;
  } verbs[] = {
      {DeliveryPerformanceVerbGUID, 13803, 13804, Form<TOVDeliveryPerformanceForm>()},
      {ResourceUtilizationPerformanceVerbGUID, 13806, 13807, Form<TOVResourceUtilizationPerformanceForm>()},
      {InventoryPerformanceVerbGUID, 13809, 13810, Form<TOVInventoryPerformanceForm>()},
      {FinancialPerformanceVerbGUID, 13812, 13813, Form<TOVCashFlowPerformanceForm>()},
  };
  for (const auto& verb : verbs) AddVerb(verb.guid, verb.name, verb.hint, VerbTypeApplet, verb.formClass, none, {}, {});
}
