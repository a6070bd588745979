#pragma once
// The applets of the synchronized planning verbs that this version does not
// build yet: each says it is not available, so that each verb keeps its
// number, its place and its class name. The engine applets keep the engine
// base, the planning engine's page the parameters-form base.

#include "plugins/core/OVParametersForm_FRM.h"
#include "plugins/synchronized_planning/OVEngineForm_FRM.h"

inline const QString SynchronizedPlanningNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVReqEngineForm : public TOVEngineForm {
  OV_CLASS(TOVReqEngineForm, TOVEngineForm)
 public:
  explicit TOVReqEngineForm(const TOVContainedFormArgs& args);
};

class TOVPlanningEngineForm : public TOVEngineForm {
  OV_CLASS(TOVPlanningEngineForm, TOVEngineForm)
 public:
  explicit TOVPlanningEngineForm(const TOVContainedFormArgs& args);
};

class TOVPlanningEngineParametersForm : public TOVParametersForm {
  OV_CLASS(TOVPlanningEngineParametersForm, TOVParametersForm)
 public:
  explicit TOVPlanningEngineParametersForm(const TOVContainedFormArgs& args);
};
