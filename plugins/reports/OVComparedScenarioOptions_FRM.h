#pragma once
// What the compared excess inventory and compared lateness options share:
// the picker of the scenario to compare with (uncommitted versions, the root
// shown as "Actual Plan"), its description and owner, the filter radio
// buttons and the site, warehouse, item and buyer/planner lookups with the
// record ids they chose.

#include "plugins/reports/OVReportOptionsForm_FRM.h"

class TEdit;
class TLabel;
class TOVButtonEdit;
class TOVDBLookupDialog;
class TOVTable;
class TOVTreeNode;
class TOVTreeViewPicker;
class TOVTreeViewPickerStructure;
class TRadioButton;
class TScrollBox;

// The option keys both reports read.
inline const QString CmpCurrentScenarioKey = QStringLiteral("CmpLatenessCurrentScenarioName");
inline const QString CmpComparedScenarioKey = QStringLiteral("CmpLatenessComparedScenarioName");
inline const QString RootTransactionName = QStringLiteral("Root");
inline constexpr int32_t SActualPlan = 12976;

class TOVComparedScenarioOptionsForm : public TOVReportOptionsForm {
  OV_CLASS(TOVComparedScenarioOptionsForm, TOVReportOptionsForm)
 public:
  explicit TOVComparedScenarioOptionsForm(const TOVContainedFormArgs& args);
  ~TOVComparedScenarioOptionsForm() override;

  TScrollBox* OptionsScrollBox = nullptr;
  TOVTreeViewPicker* ScenarioTreeViewPicker = nullptr;
  TOVTreeViewPickerStructure* ScenarioPickerStructure = nullptr;
  TOVTable* ScenarioPickerTable = nullptr;
  TOVTable* ScenarioTable = nullptr;
  TEdit* ScenarioDescriptionDBEdit = nullptr;
  TEdit* ScenarioOwnerDBEdit = nullptr;
  TRadioButton* NoFilterRadioButton = nullptr;
  TRadioButton* SiteWarehouseItemFilterRadioButton = nullptr;
  TRadioButton* BuyerPlannerFilterRadioButton = nullptr;
  TLabel* SiteLabel = nullptr;
  TLabel* WarehouseLabel = nullptr;
  TLabel* ItemLabel = nullptr;
  TLabel* BuyerPlannerLabel = nullptr;
  TOVButtonEdit* SiteButtonEdit = nullptr;
  TOVButtonEdit* WarehouseButtonEdit = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TOVButtonEdit* BuyerPlannerButtonEdit = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TOVTable* BuyerPlannerTable = nullptr;
  TOVDBLookupDialog* SiteLookupDialog = nullptr;
  TOVDBLookupDialog* WarehouseLookupDialog = nullptr;
  TOVDBLookupDialog* ItemLookupDialog = nullptr;
  TOVDBLookupDialog* BuyerPlannerLookupDialog = nullptr;

  int32_t SiteID;
  int32_t WarehouseID;
  int32_t ItemID;
  int32_t BuyerPlannerID;
  // The raw name of the scenario picked ("Root" for the actual plan); empty when none.
  QString ComparedScenarioName;

  virtual void PublishOptions() = 0;
  virtual void UpdateEnabledStates();
  // The picked node changed: positions the scenario table and takes its name.
  void ScenarioSelectionChanged();
  // Runs the lookup of the edit; OK takes the record, clears what lay below it and publishes.
  void LookupButtonClick(TOVButtonEdit* edit);
  // Backspace and Delete clear the edit and its id; every key republishes.
  void ButtonEditKeyDown(TOVButtonEdit* edit, uint16_t& key);
  // The name the scenario name keys show: "Actual Plan" for the root.
  QString DisplayName(const QString& name);
  // The current document's title, or "Actual Plan" when it has none.
  QString CurrentScenarioName();
  double LastOnHandUpdate();
  void TransactionRefreshed() override;
  void BeforeClose() override;
  static void RequiredClasses(TOVRequiredClassesList& list);

 protected:
  void AfterConstruction() override;
  // Adds the two scenario name entries.
  void AddScenarioNames(IOVMasterData* master);
  // What a radio button does before the enabled states are refreshed.
  virtual void FilterChanged(TRadioButton*) {}
  QWidget* Box() const;
  // The next free line of the scroll box.
  int NextTop = 8;
  bool m_publishing = false;
};
