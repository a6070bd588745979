#pragma once
// An applet with nothing but a label: opening and closing it must leave the
// memory counters where they were.

#include "framework/OVAppletForm_FRM.h"

class TLabel;

class TOVMemTestAppletForm : public TOVAppletForm {
  OV_CLASS(TOVMemTestAppletForm, TOVAppletForm)
 public:
  explicit TOVMemTestAppletForm(const TOVContainedFormArgs& args);

  TLabel* Label1;
};
