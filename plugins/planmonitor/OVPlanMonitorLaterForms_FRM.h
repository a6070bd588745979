#pragma once
// The resource utilisation, inventory and financial monitors, which this
// version does not build yet: data applets that say so, so that their verbs
// keep their numbers, places and class names.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString PlanMonitorNotBuiltText = QStringLiteral("This window is not available in this version.");

#define OV_PLAN_MONITOR_LATER_FORM(Name)                 \
  class Name : public TOVDataAppletForm {                \
    OV_CLASS(Name, TOVDataAppletForm)                    \
   public:                                               \
    explicit Name(const TOVContainedFormArgs& args);     \
  };

OV_PLAN_MONITOR_LATER_FORM(TOVResourceUtilizationPerformanceForm)
OV_PLAN_MONITOR_LATER_FORM(TOVInventoryPerformanceForm)
OV_PLAN_MONITOR_LATER_FORM(TOVCashFlowPerformanceForm)

#undef OV_PLAN_MONITOR_LATER_FORM
