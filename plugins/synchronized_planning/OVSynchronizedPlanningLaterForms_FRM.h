#pragma once
// The applets of the synchronized planning verbs that this version does not
// build yet: each says it is not available, so that each verb keeps its
// number, its place and its class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString SynchronizedPlanningNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVConstrainedMasterPlanningForm : public TOVDataAppletForm {
  OV_CLASS(TOVConstrainedMasterPlanningForm, TOVDataAppletForm)
 public:
  explicit TOVConstrainedMasterPlanningForm(const TOVContainedFormArgs& args);
};
