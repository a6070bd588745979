#pragma once
// The financial monitor, which this version does not build yet: a data
// applet that says so, so that its verb keeps its number, place and class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString PlanMonitorNotBuiltText = QStringLiteral("This window is not available in this version.");

#define OV_PLAN_MONITOR_LATER_FORM(Name)                 \
  class Name : public TOVDataAppletForm {                \
    OV_CLASS(Name, TOVDataAppletForm)                    \
   public:                                               \
    explicit Name(const TOVContainedFormArgs& args);     \
  };

OV_PLAN_MONITOR_LATER_FORM(TOVCashFlowPerformanceForm)

#undef OV_PLAN_MONITOR_LATER_FORM
