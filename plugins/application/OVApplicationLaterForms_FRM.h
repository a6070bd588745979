#pragma once
// Forms of the application plug-in's verbs that this version does not build
// yet: each says so, so that its verb keeps its number and its place.

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVModalForm_FRM.h"

// The text every one of these forms shows.
inline const QString NotBuiltYetText = QStringLiteral("This window is not available in this version.");

// A dialog with the notice and a button that closes it.
class TOVNotBuiltModalForm : public TOVModalForm {
  OV_CLASS(TOVNotBuiltModalForm, TOVModalForm)
 public:
  explicit TOVNotBuiltModalForm(const TOVContainedFormArgs& args);
};

class TOVNotBuiltAppletForm : public TOVAppletForm {
  OV_CLASS(TOVNotBuiltAppletForm, TOVAppletForm)
 public:
  explicit TOVNotBuiltAppletForm(const TOVContainedFormArgs& args);
};

