#pragma once
// A compound applet: "Create Inner Applet" puts another Compound Applet Test
// into its host panel, which can nest another in turn.

#include "framework/OVAppletForm_FRM.h"

class TButton;
class TEdit;
class TOVAppletHostPanel;
class TRzSplitter;

class TOVCompoundAppletTestForm : public TOVAppletForm {
  OV_CLASS(TOVCompoundAppletTestForm, TOVAppletForm)
 public:
  explicit TOVCompoundAppletTestForm(const TOVContainedFormArgs& args);

  // Contained applets of any class go into the host panel.
  TWinControl* GetContainedFormWinControlByClassName(const QString& className) override;
  void CreateInnerAppletButtonClick();

  TRzSplitter* Splitter;
  TButton* CreateInnerAppletButton;
  TEdit* Edit1;
  TOVAppletHostPanel* OVAppletHostPanel;
};
