#pragma once
// The dialog that chooses a site group, or none: with code entry it asks for
// the code of a new site group and its parent group (Add Site Group), without
// it only for a group (the "Site Group:" boxes of the site and site group
// details). It writes nothing; the caller reads the choice after OK.

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TEdit;
class TImageList;
class TLabel;
class TOVRadioGroup;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TRzPanel;
class TObject;

class TOVAddSiteModalForm : public TOVDataModalForm {
  OV_CLASS(TOVAddSiteModalForm, TOVDataModalForm)
 public:
  static constexpr int32_t SiteKind = 40, SiteGroupKind = 41;

  explicit TOVAddSiteModalForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;

  // 0 "Has No Parent Site Group" or 1 "Has Parent Site Group" before showing; -1 keeps the stored choice.
  void SetInitialChoice(int32_t choice) { InitialChoice = choice; }
  void SetTreeView();
  void SetModalButtons();
  void ModalButtonBarModalButtonClick(TObject* sender, TOVModalButton button);

  // Set by the caller before showing.
  bool CodeEntryMode = false;
  int32_t DefaultKind = 0;
  QString CodeFilter;  // the group of this code is left out (without code entry)
  QString FocusKey;
  int32_t FocusID = -1;
  int32_t InitialChoice = -1;
  // Read by the caller after OK.
  int32_t ResultKind = 0;
  QString Code;
  QString ParentKey;
  int32_t ParentID = -1;

  TRzPanel* EnterCodePanel = nullptr;
  TLabel* EnterCodeLabel = nullptr;
  TEdit* CodeEdit = nullptr;
  TOVRadioGroup* SiteGroupRadioGroup = nullptr;
  TRzPanel* TreeViewPanel = nullptr;
  TRzPanel* TreeViewTitlePanel = nullptr;
  TOVTreeViewPicker* TreeViewPicker = nullptr;
  TOVThreadedLoadNode* ThreadedLoadNode = nullptr;
  TImageList* TreeViewPickerImageList = nullptr;
  TOVTreeViewPickerStructure* SiteGroupPickerStructure = nullptr;
  TOVTable *SiteGroupTable = nullptr, *SiteTable = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
  int SiteGroupImage = -1, SiteImage = -1;

 protected:
  void AfterConstruction() override;

 private:
  QString Text(int32_t id);
};
