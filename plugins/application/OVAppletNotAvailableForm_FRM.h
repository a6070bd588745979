#pragma once
// The applet a view restores in place of one whose verb is gone: it says
// why, under the name of the applet it replaces.

#include "framework/OVAppletForm_FRM.h"

class TPanel;

class TOVAppletNotAvailableForm : public TOVAppletForm {
  Q_OBJECT
  OV_CLASS(TOVAppletNotAvailableForm, TOVAppletForm)
 public:
  explicit TOVAppletNotAvailableForm(const TOVContainedFormArgs& args);
  // The message names the contained-form name.
  void NameChange() override;

  TPanel* MsgPanel;
};
