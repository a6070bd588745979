#pragma once
// Drives the applet toolbar by hand: buttons, drop-down menus, groups,
// visibility, the toolbar's state and the caption bar's progress display.
// The current button is the last one added or clicked.

#include "framework/OVAppletForm_FRM.h"

class TButton;
class TCheckBox;
class TEdit;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TTrackBar;

// The toolbar-test bitmap of the module's resources.
inline const QString ToolbarTestBitmapName = QStringLiteral("COVBMP_DEMO_TOOLBAR_TEST");

class TOVAppletToolbarTestForm : public TOVAppletForm {
  OV_CLASS(TOVAppletToolbarTestForm, TOVAppletForm)
 public:
  explicit TOVAppletToolbarTestForm(const TOVContainedFormArgs& args);

  void ToolbarButtonClick(int32_t cookie, bool down) override;

  void NewButtonClick();
  void NewButtonMenuClick();
  void NewGroupClick();
  void EndGroupClick();
  void ToggleVisibleClick();
  void CaptureClick();
  void ReleaseClick();
  void TrackBarChange();
  void ThemeEditExit();

  int32_t CurrentButton = 0;
  int32_t ProgressCookie = 0;

  TPageControl* PageControl;
  TTabSheet* TabSheets[4];
  TButton* NewButton;
  TEdit* HintEdit;
  TEdit* ThemeEdit;
  TButton* NewButtonMenuButton;
  TCheckBox* DefaultMenuCheckBox;
  TButton* NewGroupButton;
  TCheckBox* AllowAllUpCheckBox;
  TButton* EndGroupButton;
  TButton* ToggleVisibleButton;
  TButton* EnableToolbarButton;
  TButton* DisableToolbarButton;
  TButton* CaptureButton;
  TButton* ReleaseButton;
  TTrackBar* TrackBar;
  TEdit* StatusEdit;
  TEdit* HeightEdit = nullptr;
  TPopupMenu* PopupMenu;

 protected:
  void AfterConstruction() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};
