#pragma once
// The Supply Network applet's options: "Show Latest PO Only" and "Follow New
// Links" on a page of their own, and the core plug-in's order, constraint and
// lateness preference pages. The applet owns the option set and takes the
// values over in its user-preferences step while the dialog is open.

#include "framework/OVOptionsForm_FRM.h"

class TCheckBox;
class TPanel;
class TTabSheet;

class TOVSupplyNetworkOptionsFormCallback : public TOVOptionsFormCallback {
  OV_CLASS(TOVSupplyNetworkOptionsFormCallback, TOVOptionsFormCallback)
 public:
  // Accepted, and both options from another set of this kind.
  void Assign(const TPersistent* source) override;

  bool ShowLatestPOOnly = false;
  bool FollowNewLinks = false;
};

class TOVSupplyNetworkGraphOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVSupplyNetworkGraphOptionsForm, TOVOptionsForm)
 public:
  explicit TOVSupplyNetworkGraphOptionsForm(const TOVContainedFormArgs& args);

  void UpdateFormFromCallback() override;
  void UpdateCallbackFromForm() override;
  void HasInnerOptionsForms(QStringList& list) override;
  void ValueChange(TObject* sender);

  TTabSheet* GraphTabSheet = nullptr;
  TPanel* GraphBevel = nullptr;
  TCheckBox *ShowLatestPOOnlyCheckBox = nullptr, *FollowNewLinksCheckBox = nullptr;

 private:
  TOVSupplyNetworkOptionsFormCallback* Options() const {
    return dynamic_cast<TOVSupplyNetworkOptionsFormCallback*>(Callback);
  }
};
