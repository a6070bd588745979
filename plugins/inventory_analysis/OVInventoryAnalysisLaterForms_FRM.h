#pragma once
// The Changeover Optimization and Sourcing Profile applets,
// which this version does not build yet: data applets that say so, so that
// their verbs keep their numbers, their places and their class names.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString InventoryAnalysisNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVChangeoverOptimizationForm : public TOVDataAppletForm {
  OV_CLASS(TOVChangeoverOptimizationForm, TOVDataAppletForm)
 public:
  explicit TOVChangeoverOptimizationForm(const TOVContainedFormArgs& args);
};

class TOVSourcingProfileForm : public TOVDataAppletForm {
  OV_CLASS(TOVSourcingProfileForm, TOVDataAppletForm)
 public:
  explicit TOVSourcingProfileForm(const TOVContainedFormArgs& args);
};
