#pragma once
// Forms of the base object-server application plug-in's verbs that this
// version does not build yet: the UDFs page says so.

#include "plugins/osapplication/OVOSApplicationLaterForms_FRM.h"

class TOVUDFForm : public TOVOSNotBuiltAppletForm {
  OV_CLASS(TOVUDFForm, TOVOSNotBuiltAppletForm)
 public:
  using TOVOSNotBuiltAppletForm::TOVOSNotBuiltAppletForm;
};
