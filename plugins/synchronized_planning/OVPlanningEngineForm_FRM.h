#pragma once
// The planning engine applet: runs the object server's planning engine on the
// document's scenario with the parameters of the embedded page, follows the
// lock phase and the engine's phases, stops the run as soon as the engine's
// transaction holds real errors, commits results that carry only warnings
// and shows the dates of the last run.

#include <vector>

#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/synchronized_planning/OVEngineForm_FRM.h"
#include "services/param/OVParamService_TLB.h"

class TButton;
class TEdit;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TProgressBar;
class TScrollBox;
class TTabSheet;

class TOVPlanningEngineDatamodule : public TOVEnginesDatamodule {
  OV_CLASS(TOVPlanningEngineDatamodule, TOVEnginesDatamodule)
 public:
  using TOVEnginesDatamodule::TOVEnginesDatamodule;
  TOVDBService* GetLockingEngineService() override;

  TOVDBService* PlanningEngineService = nullptr;
};

class TOVPlanningEngineForm : public TOVEngineForm {
  OV_CLASS(TOVPlanningEngineForm, TOVEngineForm)
 public:
  explicit TOVPlanningEngineForm(const TOVContainedFormArgs& args);
  ~TOVPlanningEngineForm() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void TransactionRefreshed() override;
  void TransactionReadOnlyChanged() override;

  void RunButtonClick(TObject* sender);
  void CancelButtonClick(TObject* sender);
  void ProgressTimerTimer(TObject* sender);

  void UpdateRunButton();
  // The four numbers of the engine's completion text; zeros when it holds fewer or other text.
  std::vector<int32_t> ParseProgressionString();
  // The phase, its bar and the steps processed of one progression.
  void ShowPhase(const std::vector<int32_t>& progression);
  void EndRun();
  void ShowLastRunInfo();
  void RefreshLastRunInfo();
  void FillEngineArguments();

 protected:
  QString AbortRunQuestion() override;
  void AbortRun() override;
 public:

  TScrollBox* FormScrollBox = nullptr;
  TPanel* PEControlSectionPanel = nullptr;
  TPanel* StatusPanel = nullptr;
  TLabel* ProgressLabel = nullptr;
  TPageControl* OVPlanningEnginePageControl = nullptr;
  TTabSheet* PlanningEngineProgressTabSheet = nullptr;
  TTabSheet* PlanningEngineActiveUserTabSheet = nullptr;
  TLabel* CurrentPhaseLabel = nullptr;
  TProgressBar* CurrentPhaseProgressBar = nullptr;
  TProgressBar* EngineProgressBar = nullptr;
  TListBox* ActiveUserListBox = nullptr;
  TEdit* IntegrationDateattheLastPlanningEngineRunEdit = nullptr;
  TEdit* LastPlanningEngineRunStartDateEdit = nullptr;
  TEdit* LastPlanningEngineRunEndDateEdit = nullptr;
  TEdit* LastPlanningEngineRunDurationEdit = nullptr;
  TButton* RunButton = nullptr;
  TButton* CancelButton = nullptr;
  TPanel* ParametersHostPanel = nullptr;
  TTimer* ProgressTimer = nullptr;

  bool AcquiringLock = false;
  bool Refreshing = false;
  int32_t LastPercent = 0;
  ComPtr<IOVParamService> ParamService;
  ComPtr<IOVParametersForm> ParametersPage;
  TOVPlanningEngineDatamodule* DataModule = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
};
