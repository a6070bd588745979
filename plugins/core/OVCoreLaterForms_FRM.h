#pragma once
// Forms of the core plug-in's verbs that this version does not build yet:
// each says so, so that its verb keeps its number, its place and its class
// name. The selectors and grids are data applets, the editors compound forms,
// as the finished forms will be.

#include "framework/OVCompoundForm_FRM.h"
#include "osframework/OVDataAppletForm_FRM.h"

// The text every one of these forms shows.
inline const QString CoreNotBuiltText = QStringLiteral("This window is not available in this version.");

class TOVNotBuiltDataAppletForm : public TOVDataAppletForm {
  OV_CLASS(TOVNotBuiltDataAppletForm, TOVDataAppletForm)
 public:
  explicit TOVNotBuiltDataAppletForm(const TOVContainedFormArgs& args);
};

class TOVOperationGridForm : public TOVNotBuiltDataAppletForm {
  OV_CLASS(TOVOperationGridForm, TOVNotBuiltDataAppletForm)
 public:
  using TOVNotBuiltDataAppletForm::TOVNotBuiltDataAppletForm;
};

class TOVBillOfMaterialGridForm : public TOVNotBuiltDataAppletForm {
  OV_CLASS(TOVBillOfMaterialGridForm, TOVNotBuiltDataAppletForm)
 public:
  using TOVNotBuiltDataAppletForm::TOVNotBuiltDataAppletForm;
};

// The service-parameter editors.
class TOVNotBuiltParametersForm : public TOVCompoundForm {
  OV_CLASS(TOVNotBuiltParametersForm, TOVCompoundForm)
 public:
  explicit TOVNotBuiltParametersForm(const TOVContainedFormArgs& args);
};

class TOVGenerateBucketPeriodsServiceParametersForm : public TOVNotBuiltParametersForm {
  OV_CLASS(TOVGenerateBucketPeriodsServiceParametersForm, TOVNotBuiltParametersForm)
 public:
  using TOVNotBuiltParametersForm::TOVNotBuiltParametersForm;
};
