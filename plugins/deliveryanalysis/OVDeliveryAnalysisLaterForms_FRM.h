#pragma once
// The Supply Network applet, which this version does not build yet: a data
// applet that says so, so that its verb keeps its number, its place and its
// class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString DeliveryAnalysisNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVSupplyNetworkGraphForm : public TOVDataAppletForm {
  OV_CLASS(TOVSupplyNetworkGraphForm, TOVDataAppletForm)
 public:
  explicit TOVSupplyNetworkGraphForm(const TOVContainedFormArgs& args);
};
