#pragma once
// A master-detail applet with nothing in it: opening and closing it must
// leave the memory counters where they were.

#include "framework/OVMasterDetailAppletForm_FRM.h"

class TOVMemTestMasterDetailAppletForm : public TOVMasterDetailAppletForm {
  OV_CLASS(TOVMemTestMasterDetailAppletForm, TOVMasterDetailAppletForm)
 public:
  using TOVMasterDetailAppletForm::TOVMasterDetailAppletForm;
};
