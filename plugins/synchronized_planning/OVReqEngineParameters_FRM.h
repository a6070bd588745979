#pragma once
// The requirements engine's parameters page: automatic firming and its date
// type, the items the engine runs on (all, modified, one, or those of the
// buyers/planners, projects, sites and planning item groups checked), the
// bill-of-material order and whether user-controlled and other items take
// part. Its values travel as numbered parameters; it previews the items a
// criteria selection matches and tells its host whether the selection allows
// a run.

#include <memory>
#include <vector>

#include "plugins/core/OVParametersForm_FRM.h"

class TCheckBox;
class TComboBox;
class TDataSource;
class TGroupBox;
class TIniOut;
class TImage;
class TLabel;
class TOVButtonEdit;
class TOVCheckList;
class TOVDBGrid;
class TOVDBLookupDialog;
class TOVMemoryDatasetSorter;
class TOVReqEngineParametersDataModule;
class TOVShrinkPanel;
class TPageControl;
class TPanel;
class TRadioButton;
class TScrollBox;
class TSpeedButton;
class TTabSheet;

// The run-allowed channel (Boolean payload) and the page-switch channel
// (true while the page switches its tab, false after).
inline const QString ReqEngineRunAllowedChannel = QStringLiteral("{D1CF44F1-2CFE-11D5-B431-0008C71058E1}");
inline const QString ReqEnginePageSwitchChannel = QStringLiteral("{DE2EE1C1-887F-11D3-A27F-00805F53AE3F}");
// The persistent-property prefix of the saved parameters.
inline const QString ReqEngineParametersPrefix = QStringLiteral("Requirement Engine Service");

// What each criteria item stands for.
class TOVSelectionElementData : public TObject {
  OV_CLASS(TOVSelectionElementData, TObject)
 public:
  TOVSelectionElementData(int32_t id, const QString& code) : Id(id), Code(code) {}
  int32_t Id;
  QString Code;
};

class TOVReqEngineParametersForm : public TOVParametersForm {
  OV_CLASS(TOVReqEngineParametersForm, TOVParametersForm)
 public:
  explicit TOVReqEngineParametersForm(const TOVContainedFormArgs& args);
  ~TOVReqEngineParametersForm() override;
  static void RequiredClasses(TOVRequiredClassesList& list);

  void ReadControls() override;
  void WriteControls() override;
  void SaveClassContext() override;
  void LoadClassContext() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void AfterFormIsVisible() override;
  TIniOut* HasPersistentProperties() override { return IniOut; }

  // ---- the page's routines
  // The page's list, else the saved property; Empty when neither has it.
  OleVariant ReadParameterValue(int32_t number);
  void FillSelectionLists();
  // The checked criteria's record ids, ascending.
  std::vector<int32_t> CollectSelection();
  void CheckSelection(const std::vector<int32_t>& ids);
  void SelectItemsFromText(const QString& text, int32_t modified);
  void TakeSelectionSnapshot();
  bool SelectionDiffers();
  void UpdateApplyButton(bool enable);
  void BroadcastRunAllowed();
  void EnableControls(QWidget* control, bool enabled);
  // Whether the item picked is a warehouse item of the lookup table.
  bool LocateItem(const QString& uniqueCode);

  // ---- the handlers
  void ParameterCheckBoxClick(TObject* sender);
  void ItemSelectionRadioButtonClick(TObject* sender);
  void SingleItemRadioButtonClick(TObject* sender);
  void ItemButtonEditKeyPress(TObject* sender, QChar& key);
  void ItemButtonEditChange(TObject* sender);
  void ItemButtonEditButtonClick(TObject* sender);
  void SelectionElementChanged(TObject* sender);
  void UserControlledCheckBoxClick(TObject* sender);
  void IntersectionImageClick(TObject* sender);
  void UnionImageClick(TObject* sender);
  void UnionOrIntersectionRadioButtonClick(TObject* sender);
  void ApplyButtonClick(TObject* sender);
  void ClearButtonClick(TObject* sender);
  void ParamPageControlChanging(TObject* sender, bool& allowChange);
  void ParamPageControlChange(TObject* sender);

  // ---- the controls
  TPageControl* ParamPageControl = nullptr;
  TTabSheet* FirmingTabSheet = nullptr;
  TTabSheet* ItemSelectionTabSheet = nullptr;
  TScrollBox* FirmingConfirmingScrollBox = nullptr;
  TCheckBox* AutoFirmingCheckBox = nullptr;
  TGroupBox* FirmingGroupBox = nullptr;
  TLabel* FirmingDateTypeLabel = nullptr;
  TComboBox* FirmingDateTypeComboBox = nullptr;
  TRadioButton* AllItemsRadioButton = nullptr;
  TRadioButton* SingleItemRadioButton = nullptr;
  TRadioButton* ModifiedItemsRadioButton = nullptr;
  TRadioButton* SelectedItemsRadioButton = nullptr;
  TPanel* SingleItemPanel = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TPanel* TopDownBottomUpSinglePanel = nullptr;
  TOVShrinkPanel* SelectionShrinkPanel = nullptr;
  TOVCheckList* BuyerPlannerCheckList = nullptr;
  TOVCheckList* ProjectCheckList = nullptr;
  TOVCheckList* SiteCheckList = nullptr;
  TOVCheckList* PlanningWIGCheckList = nullptr;
  TRadioButton* IntersectionRadioButton = nullptr;
  TImage* IntersectionImage = nullptr;
  TRadioButton* UnionRadioButton = nullptr;
  TImage* UnionImage = nullptr;
  TGroupBox* RunOnGroupBox = nullptr;
  TCheckBox* UserControlledCheckBox = nullptr;
  TCheckBox* NonUserControlledCheckBox = nullptr;
  TPanel* TopDownRzPanel = nullptr;
  TGroupBox* TopDownBottomUpGroupBox = nullptr;
  TCheckBox* TopDownCheckBox = nullptr;
  TCheckBox* BottomUpCheckBox = nullptr;
  TGroupBox* ViewSelectedGroupBox = nullptr;
  TSpeedButton* ApplyButton = nullptr;
  TSpeedButton* ClearButton = nullptr;
  TPanel* SelectionPreviewBackPanel = nullptr;
  TOVDBGrid* ItemSelectionDBGrid = nullptr;
  TOVMemoryDatasetSorter* ItemSelectionDatasetSorter = nullptr;
  TDataSource* SelectionDataSource = nullptr;
  TOVDBLookupDialog* ItemLookupDialog = nullptr;
  TIniOut* IniOut = nullptr;

  // ---- state
  TOVReqEngineParametersDataModule* DataModule = nullptr;  // owned
  bool ListsLoaded = false;
  bool PreviewShown = false;
  struct TSnapshot {
    std::vector<int32_t> Ids;
    bool Intersection = true, UserControlled = true, NonUserControlled = true;
  } Snapshot;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void ArrangeItemSelection();
  // The four lists in the order the page fills them.
  std::vector<TOVCheckList*> CheckLists() const;
  // The scenario parameter, or fallback without a parameter service.
  OleVariant ScenarioParameter(int32_t number, const OleVariant& fallback);
  void ApplyFirmingDependency();
  // Checks button with its click handler detached.
  void CheckQuietly(TRadioButton* button);
  void FallBackToLookup(bool itemFound);
  bool AnyChecked() const;

  std::vector<std::unique_ptr<TOVSelectionElementData>> m_elements;
  bool m_itemFound = false;
  TPanel* m_choicePanel = nullptr;
};
