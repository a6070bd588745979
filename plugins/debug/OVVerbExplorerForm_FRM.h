#pragma once
// The Verb Explorer: every verb in force (each verb GUID as the shell
// resolves it), and for the selected one its registration, the plug-ins that
// offer it, the verbs its applet opens, the verbs that open it, the classes it
// requires and the context keys it navigates by. It publishes a verb or
// plug-in GUID and follows a verb GUID of its master.

#include <QtCore/QSet>

#include "framework/OVMasterDetailAppletForm_FRM.h"
#include "plugins/debug/OVDebugExplorers_UNT.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TListView;
class TOVAppletTool;
class TOVCustomTreeView;
class TPanel;
class TPopupMenu;

class TOVVerbExplorerForm : public TOVMasterDetailAppletForm {
  Q_OBJECT
  OV_CLASS(TOVVerbExplorerForm, TOVMasterDetailAppletForm)
 public:
  explicit TOVVerbExplorerForm(const TOVContainedFormArgs& args);

  static void RequiredKeys(TOVRequiredKeysList& list);
  void BeforeFormIsVisible() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  // Fills one extra-details page; descendants add pages.
  virtual void FillDetailPage(TTabSheet* page, IOVPlugInVerb* verb, const TOVContainedFormClass& formClass);

  void VerbPickerClick();
  void VerbExtraDetailsPageControlChange();
  void VerbListBoxClick(TOVImageListBox* list);
  void PlugInListViewChange();
  void VerbExplorerPopupMenuPopup();
  // The verb in force for a GUID: the one of the last loaded plug-in that answers it.
  ComPtr<IOVPlugInVerb> FindVerb(const QString& guid);
  // The picker's record of a GUID (exact comparison); nil for none.
  TOVExplorerItem* PickerRecord(const QString& guid);

  TOVAppletTool* VerbPickerAppletTool;
  TOVImageListBox* VerbPicker;
  TCustomImageList* VerbImageList;
  TCustomImageList* PlugInImageList;
  TPanel* VerbDetails;
  TImage* VerbImage;
  TLabel* NameLabel;
  TEdit* IDEdit;
  TEdit* DescriptionEdit;
  TEdit* CaptionEdit;
  TEdit* MenuEdit;
  TComboBox* VerbTypeComboBox;
  TCheckBox* HiddenCheckBox;
  TCheckBox* AutoExecCheckBox;
  TCheckBox* SeparatorCheckBox;
  TPageControl* VerbExtraDetailsPageControl;
  TTabSheet* PluginsTabSheet;
  TListView* PlugInListView;
  TTabSheet* RequiredVerbsTabSheet;
  TOVImageListBox* RequiredVerbsListBox;
  TTabSheet* UsedByTabSheet;
  TOVImageListBox* UsedByListBox;
  TTabSheet* ClassesTabSheet;
  TOVImageListBox* ClassesListBox;
  TTabSheet* KeysTabSheet;
  TOVCustomTreeView* KeysTreeView;
  TPopupMenu* VerbExplorerPopupMenu;
  int PageFills = 0;  // how often a page was filled

 protected:
  void SaveClassContext() override;
  void LoadClassContext() override;

 private:
  void ShowVerb(const TOVExplorerItem* record);
  void FillActivePage();
  void AddRequiredVerbs(const TOVContainedFormClass& formClass, QSet<QString>& listed);
  // Whether the form class requires guid, directly or through the verbs it requires.
  bool Requires(const TOVContainedFormClass& formClass, const QString& guid, QSet<QString>& visited);
  TOVLazyPages m_pages;
  TOVExplorerItems m_records, m_classItems, m_plugInItems;
  QString m_shownGUID;
};
