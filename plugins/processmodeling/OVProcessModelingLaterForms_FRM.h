#pragma once
// The applets of the process modelling verbs that this version does not
// build yet: each opens a data applet that says it is not available, so that
// each verb keeps its number, its place and its class name. And the Sourcing
// Process Options dialog with the core plug-in's colour page as its one page.

#include "framework/OVOptionsForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"

inline const QString ProcessModelingNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVProcessModelingNotBuiltForm : public TOVDataAppletForm {
  OV_CLASS(TOVProcessModelingNotBuiltForm, TOVDataAppletForm)
 public:
  explicit TOVProcessModelingNotBuiltForm(const TOVContainedFormArgs& args);
};

#define OV_PROCESS_NOT_BUILT_FORM(Name)                                       \
  class Name : public TOVProcessModelingNotBuiltForm {                        \
    OV_CLASS(Name, TOVProcessModelingNotBuiltForm)                            \
   public:                                                                    \
    using TOVProcessModelingNotBuiltForm::TOVProcessModelingNotBuiltForm;     \
  };

OV_PROCESS_NOT_BUILT_FORM(TOVOperationForm)

#undef OV_PROCESS_NOT_BUILT_FORM

class TOVSourcingProcessOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVSourcingProcessOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
};
