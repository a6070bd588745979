#pragma once
// Forms of the application plug-in's verbs that this version does not build
// yet: each says so, so that its verb keeps its number and its place.

#include "framework/OVAppletForm_FRM.h"
#include "framework/OVCommonToolForm_FRM.h"
#include "framework/OVModalForm_FRM.h"

// The text every one of these forms shows.
inline const QString NotBuiltYetText = QStringLiteral("This window is not available in this version.");

class TOVNavigationToolForm : public TOVCommonToolForm {
  OV_CLASS(TOVNavigationToolForm, TOVCommonToolForm)
 public:
  explicit TOVNavigationToolForm(const TOVContainedFormArgs& args);
};

class TOVHistoryToolForm : public TOVCommonToolForm {
  OV_CLASS(TOVHistoryToolForm, TOVCommonToolForm)
 public:
  explicit TOVHistoryToolForm(const TOVContainedFormArgs& args);
};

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

