#pragma once
// A test bench of framework behaviours, one page each: auto-navigation
// entries, OLE drops on a memo, running a typed script, the caption bar's
// progress display, tree nodes and the Windows tool, allocation speed, and
// mouse-ups while the applet is busy.

#include <memory>

#include "framework/OVMasterDetailAppletForm_FRM.h"

class TButton;
class TEdit;
class TListBox;
class TMemo;
class TOVAppletTool;
class TOVIntlButton;
class TOVTreeView;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScriptControl;
class TTimer;
class TTrackBar;

inline const QString CustomClipboardFormatName = QStringLiteral("RelvoxationalCustomClipboardFormat");
inline const QString WindowsToolVerbGUID = QStringLiteral("{76B1D7B1-8DB7-11D1-9B9E-00805F4955AC}");

// What the scripting page's scripts see as "BrowserForm": a small facade,
// not the main window's interfaces. Trace(text) writes a log trace line;
// PlugInName(guid) names a loaded plug-in (empty for none).
ComPtr<IDispatch> MakeScriptBrowserFacade(const ComPtr<IOVBrowserForm>& browser);

class TOVEmptyTestForm : public TOVMasterDetailAppletForm {
  OV_CLASS(TOVEmptyTestForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVEmptyTestForm(const TOVContainedFormArgs& args);
  ~TOVEmptyTestForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void LoadClassContext() override;

  void AutoNavPopupMenuPopup();
  void Button1Click();
  void DragTestMemoDragOver(TObject* source, bool& accept);
  void DragTestMemoDragDrop(TObject* source);
  void RunScriptButtonClick();
  // Runs the procedure with the arguments of an array; raises for anything else.
  void RunScriptProcedure(const QString& procedure, const OleVariant& arguments);
  void CaptureButtonClick();
  void ReleaseButtonClick();
  void ProgressTrackBarChange();
  void OVIntlButton1Click();
  void Button4Click();
  void MakeAllocButtonClick();
  void BusyListBoxClick();
  void BusyListBoxMouseUp();
  void BusyTimerTimer();

  uint16_t CustomClipboardFormat = 0;
  int32_t ProgressCookie = 0;

  TPageControl* PageControl;
  TPanel* AutoNavPanel;
  TPopupMenu* AutoNavPopupMenu;
  TButton* Button1;
  TMemo* DragTestMemo;
  TMemo* ScriptMemo;
  TButton* RunScriptButton;
  TButton* CaptureButton;
  TButton* ReleaseButton;
  TTrackBar* ProgressTrackBar;
  TEdit* ProgressCaptionEdit;
  TOVIntlButton* OVIntlButton1;
  TOVTreeView* TreeView;
  TButton* Button4;
  TEdit* AllocCountEdit;
  TButton* MakeAllocButton;
  TEdit* AllocTimeEdit;
  TListBox* BusyListBox;
  TTimer* BusyTimer;
  TOVAppletTool* OVAppletTool1;

 protected:
  void AfterConstruction() override;

 private:
  std::unique_ptr<TScriptControl> m_scriptControl;
};
