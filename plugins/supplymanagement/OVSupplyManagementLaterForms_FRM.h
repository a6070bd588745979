#pragma once
// Applets of the supply management plug-in's verbs that this version does not
// build yet: each is a data applet that says so, so that its verb keeps its
// number, its place and its class name.

#include "osframework/OVDataAppletForm_FRM.h"

// The text every one of these applets shows.
inline const QString SupplyManagementNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVSupplyManagementNotBuiltForm : public TOVDataAppletForm {
  OV_CLASS(TOVSupplyManagementNotBuiltForm, TOVDataAppletForm)
 public:
  explicit TOVSupplyManagementNotBuiltForm(const TOVContainedFormArgs& args);
};

#define OV_SUPPLY_NOT_BUILT_FORM(Name)                                       \
  class Name : public TOVSupplyManagementNotBuiltForm {                      \
    OV_CLASS(Name, TOVSupplyManagementNotBuiltForm)                          \
   public:                                                                   \
    using TOVSupplyManagementNotBuiltForm::TOVSupplyManagementNotBuiltForm; \
  };

OV_SUPPLY_NOT_BUILT_FORM(TOVCalendarForm)
OV_SUPPLY_NOT_BUILT_FORM(TOVResourceFormWithPicker)

#undef OV_SUPPLY_NOT_BUILT_FORM
