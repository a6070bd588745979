#pragma once
// The Sourcing Process Options dialog: no controls of its own, one page with
// its tab hidden on which the core plug-in's colour page lists the applet's
// colours. Without the colour page the page stays empty.

#include "framework/OVOptionsForm_FRM.h"

class TTabSheet;

class TOVSourcingProcessOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVSourcingProcessOptionsForm, TOVOptionsForm)
 public:
  explicit TOVSourcingProcessOptionsForm(const TOVContainedFormArgs& args);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void HasInnerOptionsForms(QStringList& list) override;

  TTabSheet* ColorTabSheet = nullptr;
};
