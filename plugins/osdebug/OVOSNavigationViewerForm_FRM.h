#pragma once
// The Missing Navigation Viewer: the navigations that open up once the
// master's class keys ("<Class>.id") are extended to the class's ancestors.
// Its details receive the extended context; the verbs it finds this way are
// traced as a warning.

#include "plugins/debug/OVNavigationViewerForm_FRM.h"

class TOVOSNavigationViewerForm : public TOVNavigationViewerForm {
  Q_OBJECT
  OV_CLASS(TOVOSNavigationViewerForm, TOVNavigationViewerForm)
 public:
  using TOVNavigationViewerForm::TOVNavigationViewerForm;

 protected:
  void ShowNavigations(IOVMasterData* master) override;

 private:
  // Adds "<Ancestor>.id" with the entry's operator and value for every
  // ancestor of each class key of the master.
  void AddAncestorKeys(IOVMasterData* master);
  // The caption of the master's own verb.
  QString MasterFormName(IOVMasterData* master);
};
