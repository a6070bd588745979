#pragma once
// The Sourcing Process Options dialog with the core plug-in's colour page as
// its one page.

#include "framework/OVOptionsForm_FRM.h"

class TOVSourcingProcessOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVSourcingProcessOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
};
