#pragma once
// The product's main window and the object-server windows between it and
// the object-server browser. They specialise the browser through its
// virtual methods only.

#include "shell/OVOSBrowserForm_FRM.h"

class OVSHELL_EXPORT TOVBaseOSBrowserForm : public TOVOSBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVBaseOSBrowserForm, TOVOSBrowserForm)
 public:
  using TOVOSBrowserForm::TOVOSBrowserForm;
};

class OVSHELL_EXPORT TOVCommonBrowserForm : public TOVBaseOSBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVCommonBrowserForm, TOVBaseOSBrowserForm)
 public:
  using TOVBaseOSBrowserForm::TOVBaseOSBrowserForm;
};

class OVSHELL_EXPORT TOVQuorvinBrowserForm : public TOVCommonBrowserForm {
  Q_OBJECT
  OV_CLASS(TOVQuorvinBrowserForm, TOVCommonBrowserForm)
 public:
  using TOVCommonBrowserForm::TOVCommonBrowserForm;
  TOVContainedFormClass GetAboutFormClass() override;
};
