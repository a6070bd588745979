#pragma once
// An empty data applet with one toolbar button that does nothing: opening
// and closing it must leave the memory counters where they were.

#include "osframework/OVDataAppletForm_FRM.h"

class TOVMemTestDataAppletForm : public TOVDataAppletForm {
  OV_CLASS(TOVMemTestDataAppletForm, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;

  // The button the applet adds to its toolbar.
  int32_t TestButton = -1;

 protected:
  void AfterConstruction() override;
};
