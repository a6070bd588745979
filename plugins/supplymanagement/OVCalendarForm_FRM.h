#pragma once
// The Calendars applet: the calendars of every site in a tree (site groups,
// sites, calendars; sites without a group at the top), narrowed by a code
// filter; for the calendar focused (or the one a master names) its code,
// site, description and site-default flag, its periods on a month calendar,
// the resources working by it and the warehouses receiving or shipping by
// it. Calendars are added and deleted from the toolbar and committed at
// once; period edits travel with the applet's commit. The focused resource
// is published as master context.

#include "osframework/OVDataAppletForm_FRM.h"
#include "plugins/supplymanagement/OVContextCompare_O.h"

class TCheckBox;
class TDataSource;
class TComboBox;
class TIniOut;
class TImageList;
class TLabel;
class TMenuItem;
class TOVButtonEdit;
class TOVCalendar;
class TOVCalendarDM;
class TOVDBEdit;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVPeriod;
class TOVShrinkPanel;
class TOVAppletTool;
class TOVThreadedLoadNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TPageControl;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TSpinEdit;
class TTabSheet;

class TOVCalendarForm : public TOVDataAppletForm {
  OV_CLASS(TOVCalendarForm, TOVDataAppletForm)
 public:
  // The help topic of F1.
  int32_t HelpContext = 0;

  explicit TOVCalendarForm(const TOVContainedFormArgs& args);
  ~TOVCalendarForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredKeys(TOVRequiredKeysList& list);

  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void MasterConnectionClosing(IOVMasterData* master) override;
  void NewMasterConnecting(IOVMasterData* master) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  void LoadClassContext() override;
  void SaveClassContext() override;
  void UserPreferencesChange() override;
  void TransactionRefreshed() override;
  void TransactionIsRollingBack(bool& allow) override;
  void TransactionRollbackCompleted() override;
  void TransactionReadOnlyChanged() override;
  // A calendar whose periods could not be written stops the commit.
  void TransactionIsCommiting(bool& allow) override;
  void SaveDataChanges() override;

  void ApplyFilterCriteria();
  // Shows the period dialog; adding, an OK adds the period to the calendar.
  int PeriodEdition(TOVPeriod* period, bool adding);
  void SaveCalendarAndPeriods();
  void RefreshContext();
  void UpdateToolbarButtons();
  void SetCalendarReadOnly(bool readOnly);
  void UpdateSiteDefaultCheckBox();
  // The periods were changed on screen: the applet becomes dirty.
  void PeriodsChanged();

  // ---- handlers
  void CalendarTrVwPckrSelectionChange();
  void FilterBtnEdtButtonClick();
  void FilterBtnEdtChange();
  void ApplySpdBtnClick();
  void ClearSpdBtnClick();
  void MonthCmbBxChange();
  void YearUntEdtChange();
  void CalendarChange();
  void CalendarPeriodDblClick(TOVPeriod* period);
  void CalendarPppMnPopup();
  void MnItmClick(TMenuItem* item);
  void SiteDefaultCalendarCheckBoxClick(TObject* sender);

  // ---- state
  TOVContextCompare ContextCompare;
  TOVCalendarDM* DataModule = nullptr;
  int32_t TreeViewButton = -1, AddButton = -1, DeleteButton = -1;
  bool PeriodsModified = false;
  bool RollingBack = false;
  bool SiteDefaultUpdate = false;
  // The last write of the periods failed; the commit waits for another.
  bool SaveFailed = false;
  QString CalendarPanelTitle = QStringLiteral("Calendar");
  ComPtr<IOVMasterData> Master;

  // ---- the form's components
  TOVAppletTool* PickerApltTl = nullptr;
  TOVShrinkPanel* FiltersShrnkPnl = nullptr;
  TLabel* CalendarFilterLbl = nullptr;
  TOVButtonEdit* CalendarFilterBtnEdt = nullptr;
  TSpeedButton *ApplySpdBtn = nullptr, *ClearSpdBtn = nullptr;
  TOVTreeViewPicker* CalendarTrVwPckr = nullptr;
  TOVThreadedLoadNode* CalendarLoader = nullptr;
  TImageList* TreeviewImgLst = nullptr;
  TOVTreeViewPickerStructure* CalendarStructure = nullptr;
  TPanel* CalendarToolPnl = nullptr;
  TLabel* NoDataLbl = nullptr;
  TPageControl* CalendarPgCntrl = nullptr;
  TTabSheet *DescriptionTabSheet = nullptr, *ResourcesTabSheet = nullptr, *WhereUsedTabSheet = nullptr;
  TOVShrinkPanel* CalendarShrnkPnl = nullptr;
  TOVDBEdit *CodeDBEdt = nullptr, *SiteDBEdt = nullptr, *DescriptionDBEdt = nullptr;
  TCheckBox* SiteDefaultCalendarCheckBox = nullptr;
  TComboBox* MonthCmbBx = nullptr;
  TSpinEdit* YearUntEdt = nullptr;
  TLabel* CalendarTitleLbl = nullptr;
  TOVCalendar* Calendar = nullptr;
  TOVDBGrid *ResourcesDBGrd = nullptr, *ReceivingGrid = nullptr, *ShippingGrid = nullptr;
  TPopupMenu *CalendarPppMn = nullptr, *DrillDownPppMn = nullptr;
  TMenuItem *CopyMnItm = nullptr, *PasteMnItm = nullptr, *AddPeriodMnItm = nullptr, *DeletePeriodMnItm = nullptr,
            *EditPeriodMnItm = nullptr;
  TOVDBLookupDialog* CalCodeFilterLkpDlg = nullptr;
  TDataSource *CalendarDtSrc = nullptr, *PeriodDtSrc = nullptr, *ResourceDtSrc = nullptr, *ReceivingDtSrc = nullptr,
              *ShippingDtSrc = nullptr;
  TIniOut* IniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  class TBusy;
  void CreatePicker();
  void CreateDescriptionPage();
  void CreateGridPages();
  void CreateMenus();
  QString Text(int32_t id);
  QString FocusedToken();
  // Message 12454 with the first and last dates a period may have.
  void ShowPeriodLimits();
  void AddCalendar();
  void DeleteCalendar();
  void ShowPages(bool visible);
  void SetMonthYearControls();
  void SignalPeriodChange();
  bool m_destroying = false;
};
