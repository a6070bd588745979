#pragma once
// The new calendar dialog: the code of a new calendar and the site it
// belongs to, chosen in a tree of site groups and sites. OK is offered once
// the code has more than blanks and a site is focused.

#include "controls/OVModalButtonBar_CMP.h"
#include "osframework/OVDataModalForm_FRM.h"

class TEdit;
class TImageList;
class TLabel;
class TOVTable;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TRzPanel;

class TOVNewCalendarFrm : public TOVDataModalForm {
  OV_CLASS(TOVNewCalendarFrm, TOVDataModalForm)
 public:
  explicit TOVNewCalendarFrm(const TOVContainedFormArgs& args);
  ~TOVNewCalendarFrm() override;

  // Focuses the node of token and id (a site group or a site), shows the
  // dialog and answers its modal result (1 OK, 2 Cancel); on OK the site and
  // the code as typed.
  int Execute(const QString& token, int32_t id, int32_t& siteID, QString& code);
  // What Execute does before it shows the dialog.
  void Prepare(const QString& token, int32_t id, int32_t& siteID, QString& code);
  void EntriesChange();
  void NewCalendarMdlBtnBrModalButtonClick(TObject* sender, TOVModalButton button);

  TLabel* CalendarPromptLbl = nullptr;
  TEdit* CalendarPromptEdt = nullptr;
  TRzPanel* SitePromptPnl = nullptr;
  TOVTreeViewPicker* SiteTrVwPckr = nullptr;
  TOVThreadedLoadNode* SiteLoader = nullptr;
  TImageList* PickerImgLst = nullptr;
  TOVTreeViewPickerStructure* SiteStructure = nullptr;
  TOVModalButtonBar* NewCalendarMdlBtnBr = nullptr;
  TOVTable *SiteGroupTbl = nullptr, *SiteTbl = nullptr, *FirstLevelSiteTbl = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  int32_t* m_siteID = nullptr;
  QString* m_code = nullptr;
};
