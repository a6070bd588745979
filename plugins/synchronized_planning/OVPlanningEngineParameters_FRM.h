#pragma once
// The planning engine's parameters page: the engine's relative factors and
// thresholds as durations, the priority factor of supply allocated to
// customer orders, infinite or finite material and capacity, purchase-order
// synchronisation, use of the requirements engine, and the sites or site
// groups to plan. Its values travel as numbered parameters; values never set
// come from the scenario's parameters.

#include <memory>
#include <vector>

#include "osframework/OVDatamodule_DM.h"
#include "plugins/core/OVParametersForm_FRM.h"

class TCheckBox;
class TGroupBox;
class TOVCheckList;
class TOVDurationEdit;
class TOVRadioGroup;
class TOVSelectionElementData;
class TOVUnitEdit;
class TRadioButton;

// The persistent-property prefix of the saved parameters.
inline const QString PlanningEngineParametersPrefix = QStringLiteral("Planning Engine Service");

class TOVPlanningEngineParametersDatamodule : public TOVDataModule {
  OV_CLASS(TOVPlanningEngineParametersDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVPlanningEngineParametersDatamodule() override;

  TOVTable* SiteTable = nullptr;
  TOVTable* SiteGroupTable = nullptr;

 protected:
  void Construct() override;
};

class TOVPlanningEngineParametersForm : public TOVParametersForm {
  OV_CLASS(TOVPlanningEngineParametersForm, TOVParametersForm)
 public:
  explicit TOVPlanningEngineParametersForm(const TOVContainedFormArgs& args);
  ~TOVPlanningEngineParametersForm() override;
  static void RequiredClasses(TOVRequiredClassesList& list);

  void ReadControls() override;
  void WriteControls() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;

  // The page's list, else the saved property; Empty when neither has it.
  OleVariant ReadParameterValue(int32_t number);
  void SetEditingDisabled(bool blocked);
  void UpdateSiteChoices();
  void EnsureSiteChecked();
  // The checked sites' or site groups' record ids in list order, joined by ";"; null when none.
  OleVariant JoinSiteIds();

  void SiteSelectionRadioButtonClick(TObject* sender);
  void SiteCheckListChanged(TObject* sender);

  TGroupBox* RelativeFactorsGroupBox = nullptr;
  TGroupBox* ParametersGroupBox = nullptr;
  TOVDurationEdit* ConsistentDispDurationEdit = nullptr;
  TOVDurationEdit* DueDateRespectDurationEdit = nullptr;
  TOVDurationEdit* SetupOptDurationEdit = nullptr;
  TOVDurationEdit* GradationDurationEdit = nullptr;
  TOVDurationEdit* SetupLookupDurationEdit = nullptr;
  TOVDurationEdit* ConstraintThresholdDurationEdit = nullptr;
  TOVUnitEdit* PriorityFactorUnitEdit = nullptr;
  TCheckBox* SynchronizePOCheckBox = nullptr;
  TCheckBox* UseReqEngineCheckBox = nullptr;
  TOVRadioGroup* MaterialRadioGroup = nullptr;
  TOVRadioGroup* CapacityRadioGroup = nullptr;
  TGroupBox* SiteSelectionGroupBox = nullptr;
  TRadioButton* AllSitesRadioButton = nullptr;
  TRadioButton* SelectedSiteRadioButton = nullptr;
  TRadioButton* SelectedSiteGroupRadioButton = nullptr;
  TOVCheckList* SiteCheckList = nullptr;

  TOVPlanningEngineParametersDatamodule* DataModule = nullptr;  // owned

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  // The durations of parameters 1 to 6, in that order.
  std::vector<TOVDurationEdit*> DurationEdits() const;
  OleVariant ScenarioParameter(int32_t number, const OleVariant& fallback);
  void FillSiteList(TOVTable* table);
  void ClearSiteList();

  std::vector<std::unique_ptr<TOVSelectionElementData>> m_elements;
};
