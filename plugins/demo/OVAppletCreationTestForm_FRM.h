#pragma once
// Opens another Applet Creation Test beside itself (up, down, left, right)
// or in a new view, optionally with the split percentage given, and renames
// its compound caption.

#include "framework/OVMasterDetailAppletForm_FRM.h"

class TButton;
class TEdit;

class TOVAppletCreationTestForm : public TOVMasterDetailAppletForm {
  OV_CLASS(TOVAppletCreationTestForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVAppletCreationTestForm(const TOVContainedFormArgs& args);

  // The view position by the sender's name: 1 up, 2 down, 3 left, 4 right, 5 a new view.
  static int32_t PositionOf(const TComponent* sender);
  void PositionButtonClick(TObject* sender);
  void ChangeNameButtonClick();
  void AddToNameButtonClick();

  TButton* UpButton;
  TButton* DownButton;
  TButton* LeftButton;
  TButton* RightButton;
  TButton* NewViewButton;
  TEdit* NameEdit;
  TButton* ChangeNameButton;
  TEdit* AddToNameEdit;
  TButton* AddToNameButton;
  TEdit* PercentageEdit;
};
