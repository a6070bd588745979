#pragma once
// Forms of the core plug-in's verbs that this version does not build yet:
// each says so, so that its verb keeps its number, its place and its class
// name. The grids are data applets, as the finished forms will be.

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
