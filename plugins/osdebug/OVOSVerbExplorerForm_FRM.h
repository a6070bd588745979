#pragma once
// The Verb Explorer with a Services page: the server services a data
// applet's class requires.

#include "plugins/debug/OVVerbExplorerForm_FRM.h"

class TOVOSVerbExplorerForm : public TOVVerbExplorerForm {
  Q_OBJECT
  OV_CLASS(TOVOSVerbExplorerForm, TOVVerbExplorerForm)
 public:
  explicit TOVOSVerbExplorerForm(const TOVContainedFormArgs& args);

  void FillDetailPage(TTabSheet* page, IOVPlugInVerb* verb, const TOVContainedFormClass& formClass) override;

  TTabSheet* ServicesTabSheet;
  TOVImageListBox* ServicesListBox;
};
