#pragma once
// The Sites/Warehouses applet: the core plug-in's site selector at the left
// and, at the right, the detail page of what is selected: a site, a site
// group or a warehouse (each its own applet, made through its hidden verb).
// "Add Site Group" asks the add site dialog for a new group and hands it to
// the site group page; "Delete Selected Site Group" hands the deletion to it.

#include "osframework/OVDataAppletForm_FRM.h"

class TIniOut;
class TLabel;
class TOVAppletHostPanel;
class TOVAppletTool;
class TPageControl;
class TPanel;
class TTabSheet;
struct IOVPickerAppletForm;

class TOVSiteFormWithPicker : public TOVDataAppletForm {
  OV_CLASS(TOVSiteFormWithPicker, TOVDataAppletForm)
 public:
  explicit TOVSiteFormWithPicker(const TOVContainedFormArgs& args);
  ~TOVSiteFormWithPicker() override;

  static void RequiredGUIDs(QStringList& list);
  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override { return SiteFormWithPickerIniOut; }
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void Notified(IOVMasterData* master, bool stability) override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  // Once shown: the selector, which loads its own stored view when it shows, takes "Picker_ItemIndex" again.
  void LoadClassContext() override;

  void SetToolbarButtons(const QString& key);
  void AddObject();
  void DeleteObject();
  QString GetSchemaName();

  ComPtr<IOVPickerAppletForm> Selector;
  ComPtr<IOVDetailData> SiteDetail, SiteGroupDetail, WarehouseDetail;
  int32_t ShowSelectorButton = -1, AddButton = -1, DeleteButton = -1;
  int32_t CurrentSiteGroupID = -1;
  int32_t HelpContext = 3001;

  TOVAppletTool* PickerAppletTool = nullptr;
  TOVAppletHostPanel* PickerHostPanel = nullptr;
  TPanel* DetailPanel = nullptr;
  TPageControl* AppletPageControl = nullptr;
  TTabSheet *EmptyTabSheet = nullptr, *SiteGroupTabSheet = nullptr, *SiteTabSheet = nullptr,
            *WarehouseTabSheet = nullptr;
  TLabel* NoDisplayLabel = nullptr;
  TOVAppletHostPanel *SiteGroupHostPanel = nullptr, *SiteHostPanel = nullptr, *WarehouseHostPanel = nullptr;
  TIniOut* SiteFormWithPickerIniOut = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  QString Text(int32_t id);
  bool m_closing = false;
};
