#pragma once
// The Sourcing Profile applet, which this version does not build yet: a data
// applet that says so, so that its verb keeps its number, its place and its class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString InventoryAnalysisNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVSourcingProfileForm : public TOVDataAppletForm {
  OV_CLASS(TOVSourcingProfileForm, TOVDataAppletForm)
 public:
  explicit TOVSourcingProfileForm(const TOVContainedFormArgs& args);
};
