#pragma once
// Forms of the debug plug-in's verbs that this version does not build yet:
// each says so, so that its verb keeps its number and its place.

#include "framework/OVMasterDetailAppletForm_FRM.h"

inline const QString DebugNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVDebugNotBuiltForm : public TOVMasterDetailAppletForm {
  OV_CLASS(TOVDebugNotBuiltForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVDebugNotBuiltForm(const TOVContainedFormArgs& args);
};

#define OV_DEBUG_LATER_FORM(Name)                      \
  class Name : public TOVDebugNotBuiltForm {           \
    OV_CLASS(Name, TOVDebugNotBuiltForm)               \
   public:                                             \
    using TOVDebugNotBuiltForm::TOVDebugNotBuiltForm;  \
  };

OV_DEBUG_LATER_FORM(TOVNavigationViewerForm)

#undef OV_DEBUG_LATER_FORM
