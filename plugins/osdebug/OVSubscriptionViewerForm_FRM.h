#pragma once
// The Subscription Viewer: the object-server classes its master data applet
// uses, by name. Empty for a master that is no data applet; it closes with
// its master.

#include "framework/OVMasterDetailAppletForm_FRM.h"

class TOVImageListBox;

class TOVSubscriptionViewerForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVSubscriptionViewerForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVSubscriptionViewerForm(const TOVContainedFormArgs& args);

  // Offered by every master: a key without a name asks nothing of the context.
  static void RequiredKeys(TOVRequiredKeysList& list);
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;

  TOVImageListBox* ClassesListBox;
};
