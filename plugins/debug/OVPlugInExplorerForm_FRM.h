#pragma once
// The Plug-in Explorer: the loaded plug-ins as the shell sees them, the
// selected one's identity and verbs. It publishes the shown plug-in's resource
// module and the selected verb, and follows a plug-in GUID of its master.

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "plugins/debug/OVDebugExplorers_UNT.h"

class TCheckBox;
class TEdit;
class TImage;
class TLabel;
class TOVAppletTool;
class TPanel;
class TPopupMenu;

class TOVPlugInExplorerForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVPlugInExplorerForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVPlugInExplorerForm(const TOVContainedFormArgs& args);

  static void RequiredKeys(TOVRequiredKeysList& list);
  void BeforeFormIsVisible() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  virtual void PublishSelection();

  void PlugInPickerClick();
  void VerbPickerClick() { PublishSelection(); }
  void PlugInExtraDetailsPageControlChange();
  void PlugInExplorerPopupMenuPopup();
  // Nothing when it is the plug-in shown already.
  void ShowPlugIn(IOVPlugIn* plugIn);
  IOVPlugIn* ShownPlugIn() const { return m_shown.get(); }

  TOVAppletTool* PlugInPickerAppletTool;
  TOVImageListBox* PlugInPicker;
  TCustomImageList* PlugInImageList;
  TPanel* PlugInDetails;
  TImage* PlugInImage;
  TLabel* NameLabel;
  TEdit* IDEdit;
  TEdit* DescriptionEdit;
  TCheckBox* HiddenCheckBox;
  TPageControl* PlugInExtraDetailsPageControl;
  TTabSheet* VerbsTabSheet;
  TOVImageListBox* VerbPicker;
  TCustomImageList* VerbImageList;
  TPopupMenu* PlugInExplorerPopupMenu;
  int VerbsPageFills = 0;  // how often the Verbs page was filled

 protected:
  void SaveClassContext() override;
  void LoadClassContext() override;

 private:
  void FillPage(TTabSheet* page);
  ComPtr<IOVPlugIn> m_shown;
  TOVLazyPages m_pages;
  TOVExplorerItems m_plugInItems, m_verbItems;
};
