#pragma once
// The applets of the material management verbs that this version does not
// build yet: each opens a data applet that says it is not available, so that
// each verb keeps its number, its place and its class name.

#include "osframework/OVDataAppletForm_FRM.h"

inline const QString MaterialManagementNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVMaterialManagementNotBuiltForm : public TOVDataAppletForm {
  OV_CLASS(TOVMaterialManagementNotBuiltForm, TOVDataAppletForm)
 public:
  explicit TOVMaterialManagementNotBuiltForm(const TOVContainedFormArgs& args);
};

#define OV_MATERIAL_NOT_BUILT_FORM(Name)                                       \
  class Name : public TOVMaterialManagementNotBuiltForm {                      \
    OV_CLASS(Name, TOVMaterialManagementNotBuiltForm)                          \
   public:                                                                     \
    using TOVMaterialManagementNotBuiltForm::TOVMaterialManagementNotBuiltForm; \
  };

OV_MATERIAL_NOT_BUILT_FORM(TOVPlanningWIGsForm)

#undef OV_MATERIAL_NOT_BUILT_FORM
