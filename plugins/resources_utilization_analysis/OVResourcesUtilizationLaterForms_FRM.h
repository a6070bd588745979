#pragma once
// The applets of the plug-in's verbs that this version does not build yet:
// each opens a data applet that says it is not available, so that each verb
// keeps its number, its place and its class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString ResourcesUtilizationNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVResourcesUtilizationNotBuiltForm : public TOVDataAppletForm {
  OV_CLASS(TOVResourcesUtilizationNotBuiltForm, TOVDataAppletForm)
 public:
  explicit TOVResourcesUtilizationNotBuiltForm(const TOVContainedFormArgs& args);
};

class TOVCapacityUtilizationForm : public TOVResourcesUtilizationNotBuiltForm {
  OV_CLASS(TOVCapacityUtilizationForm, TOVResourcesUtilizationNotBuiltForm)
 public:
  using TOVResourcesUtilizationNotBuiltForm::TOVResourcesUtilizationNotBuiltForm;
};
