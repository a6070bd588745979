#pragma once
// Forms of the base object-server application plug-in's verbs that this
// version does not build yet: the UDFs page says so, and
// the Users and Applets Security page is the Users page as it stands.

#include "plugins/osapplication/OVOSApplicationLaterForms_FRM.h"
#include "plugins/osapplication/OVUsersSecurityForm_FRM.h"

class TOVUDFForm : public TOVOSNotBuiltAppletForm {
  OV_CLASS(TOVUDFForm, TOVOSNotBuiltAppletForm)
 public:
  using TOVOSNotBuiltAppletForm::TOVOSNotBuiltAppletForm;
};

class TOVUsersAndAppletsSecurityForm : public TOVUsersSecurityForm {
  OV_CLASS(TOVUsersAndAppletsSecurityForm, TOVUsersSecurityForm)
 public:
  using TOVUsersSecurityForm::TOVUsersSecurityForm;
};
