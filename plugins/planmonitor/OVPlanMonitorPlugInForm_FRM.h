#pragma once
// The base of the plan monitor applets: a filter (a site or site group, a
// buyer/planner or a planning item group) in a shrink panel, a notice until
// the first run, the result pages of the monitor, drill-down buttons into
// other plug-ins' applets and an options dialog with the horizon. Nothing is
// computed until Apply or "Run on all data".

#include <initializer_list>
#include <utility>

#include "framework/OVOptionsForm_FRM.h"
#include "plugins/planmonitor/OVPlanMonitorPlugInDataModule_DM.h"

class TButton;
class TDataSource;
class TGroupBox;
class TLabel;
class TOVDBEdit;
class TMenuItem;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVModalPickerForm;
class TOVShrinkPanel;
class TPageControl;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;
class TTabSheet;
struct IOVHorizonOptions;

class TOVPlanMonitorPlugInForm : public TOVDataAppletForm {
  OV_CLASS(TOVPlanMonitorPlugInForm, TOVDataAppletForm)
 public:
  explicit TOVPlanMonitorPlugInForm(const TOVContainedFormArgs& args);
  ~TOVPlanMonitorPlugInForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredGUIDs(QStringList& list);

  // ---- virtual operations, in slot order
  virtual void ClearFilterSpeedButtonClick();
  virtual TDataModuleClass GetDataModuleClass() = 0;
  virtual TOVContainedFormClass GetOptionsFormClass() = 0;
  virtual int32_t GetOptionsCaptionId() = 0;
  // Adds a toolbar button and a popup item for the verb; the button's cookie.
  virtual int32_t AddDrillDownVerb(IOVPlugIn* plugIn, const QString& verbGUID);
  virtual void RedisplayResults() {}
  virtual void AddDrillDownVerbs() = 0;
  virtual void UpdateFilterControls();
  virtual void PrepareSitePicker(TOVModalPickerForm* picker);

  // ---- the filter
  void SetFilterChanged(bool value);
  void SiteRadioButtonClick();
  void BuyerRadioButtonClick();
  void ItemGroupRadioButtonClick();
  void SiteButtonEditButtonClick();
  void BuyerButtonEditButtonClick();
  void BuyerButtonEditChange();
  void ItemGroupButtonEditButtonClick();
  void ItemGroupButtonEditChange();
  virtual void ApplyFilterSpeedButtonClick();
  void RunOnAllDataButtonClick();
  void ShowOptionsDialog();
  // Runs the dialog on the site selector; false when it was cancelled.
  bool PickSite();
  // The site selector's kind, classes and views, and no OK without a pick.
  void ConfigureSitePicker(TOVModalPickerForm* picker);


  TOVPlanMonitorPlugInDataModule* DataModule() const { return m_dataModule; }
  bool FilterChanged() const { return m_filterChanged; }

  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void UserPreferencesChange() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeFormIsVisible() override;
  void BeforeClose() override;

  TOVShrinkPanel* FilterShrinkPanel = nullptr;
  TPanel* FilterLayoutPanel = nullptr;
  TRadioButton *SiteRadioButton = nullptr, *BuyerRadioButton = nullptr, *ItemGroupRadioButton = nullptr;
  TOVButtonEdit *SiteButtonEdit = nullptr, *BuyerButtonEdit = nullptr, *ItemGroupButtonEdit = nullptr;
  TLabel* SiteFilterLabel = nullptr;
  TPanel* FilterButtonsPanel = nullptr;
  TSpeedButton *ApplyFilterSpeedButton = nullptr, *ClearFilterSpeedButton = nullptr;
  TPanel* UseFilterPanel = nullptr;
  TLabel* EnterCriteriaLabel = nullptr;
  TButton* RunOnAllDataButton = nullptr;
  TPageControl* PlanMonitorPageControl = nullptr;
  TOVDBLookupDialog *BuyerLookupDialog = nullptr, *PlanningWIGLookupDialog = nullptr;
  TPopupMenu* PlanMonitorPopupMenu = nullptr;

  int32_t SiteId = COVAPIInvalidRecordID;
  int32_t BuyerId = COVAPIInvalidRecordID;
  int32_t ItemGroupId = COVAPIInvalidRecordID;
  int32_t ItemId = COVAPIInvalidRecordID;
  int32_t FilterCandidateId = COVAPIInvalidRecordID;
  int32_t LastSitePickerView = 0;
  int32_t LastItemPickerView = 0;
  int32_t DisplayPrecision = 2;
  TOVDurUnit DisplayUnit = ovduAuto;
  bool Constructing = false;
  int32_t OptionsButton = -1;
  int32_t HelpContext = 0;
  ComPtr<IOVHorizonOptions> HorizonOptions;
  // Drill-down buttons by cookie: the verb they open.
  QHash<int32_t, QString> DrillDownVerbs;

 protected:
  void AfterConstruction() override;
  // The text of a plug-in message.
  QString Message(int32_t id);
  // A label and a read-only data edit of field on source, named after the
  // field ("coCountDBEdit"; a second edit of a field gets a number).
  TOVDBEdit* DataRow(QWidget* parent, const char* caption, const char* field, TDataSource* source, int top);
  TGroupBox* GroupBox(QWidget* parent, const char* name, const char* caption, int top, int height);
  // Hides the buyer/planner and item group filters and the choice between
  // the three, for a monitor filtered by site only.
  void OfferSiteFilterOnly();
  // Data rows of (caption, field) 24 pixels apart, the first at top; and a
  // group box of them, the first at 18.
  using TDataRows = std::initializer_list<std::pair<const char*, const char*>>;
  void DataRows(QWidget* parent, TDataSource* source, int top, TDataRows rows);
  TGroupBox* GroupOfRows(QWidget* parent, const char* name, const char* caption, int top, int height,
                         TDataSource* source, TDataRows rows);

 private:
  void CreateFilter();
  void CreateResultArea();
  void ShowResults();

  TOVPlanMonitorPlugInDataModule* m_dataModule = nullptr;
  bool m_filterChanged = false;
};

// A page of pages, owned by owner; index places it, -1 after the others.
TTabSheet* AddMonitorPage(TComponent* owner, TPageControl* pages, const char* name, const char* caption, int index = -1);

// The options dialog of a monitor: the horizon page, and the pages its monitor adds.
class TOVPlanMonitorPlugInOptionsForm : public TOVOptionsForm {
  OV_CLASS(TOVPlanMonitorPlugInOptionsForm, TOVOptionsForm)
 public:
  using TOVOptionsForm::TOVOptionsForm;
  void HasInnerOptionsForms(QStringList& list) override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  // The owner applet's data module; none when the owner is no plan monitor.
  TOVPlanMonitorPlugInDataModule* OwnerDataModule() const;

  TOVContainedForm* OwnerApplet = nullptr;
};
