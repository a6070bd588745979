#pragma once
// The requirements engine applet: runs the object server's requirements
// engine on the document's scenario, all levels of the bills of material at
// once or one level at a time, with the parameters of the embedded page;
// keeps the document read-only for the run, shows the lock phase and the
// progress by level and item, commits results that carry only warnings and
// shows the dates of the last run.

#include <vector>

#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/synchronized_planning/OVEngineForm_FRM.h"
#include "services/param/OVParamService_TLB.h"

class TButton;
class TEdit;
class TGroupBox;
class TIniOut;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TProgressBar;
class TScrollBox;
class TTabSheet;

class TOVReqEngineDatamodule : public TOVEnginesDatamodule {
  OV_CLASS(TOVReqEngineDatamodule, TOVEnginesDatamodule)
 public:
  using TOVEnginesDatamodule::TOVEnginesDatamodule;
  TOVDBService* GetLockingEngineService() override;

  TOVDBService* ReqEngineService = nullptr;
};

class TOVReqEngineForm : public TOVEngineForm {
  OV_CLASS(TOVReqEngineForm, TOVEngineForm)
 public:
  explicit TOVReqEngineForm(const TOVContainedFormArgs& args);
  ~TOVReqEngineForm() override;
  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);
  static void RequiredGUIDs(QStringList& list);

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void TransactionRefreshed() override;
  void TransactionReadOnlyChanged() override;
  void AfterRegistrationWithContainer() override;
  void BeforeUnregistrationFromContainer() override;
  void FormCloseQuery(TObject* sender, bool& canClose) override;
  TIniOut* HasPersistentProperties() override { return IniOut; }
  QString AbortRunQuestion() override;
  // A level-by-level sequence ends with the run.
  void AbortRun() override;

  // ---- the handlers
  // The three run buttons: "Run", "Run Level by Level" (or "Run Next Level") and "Run All Remaining Levels".
  void RunAllLowLevelButtonClick(TObject* sender);
  void CancelButtonClick(TObject* sender);
  void ResetRunButtonClick(TObject* sender);
  void ProgressTimerTimer(TObject* sender);

  // ---- the routines
  // The applet is read-only, runs the engine or its document has no integration date.
  bool RunBlocked();
  void UpdateRunButtons();
  void UpdateProgress();
  // The level, item counts and bars of one progression.
  void ShowProgression(const std::vector<int32_t>& progression);
  // The 21 numbers of the engine's completion text; zeros when it holds fewer or other text.
  std::vector<int32_t> ParseProgressionString();
  void ShowCancelled();
  void ResetLevels();
  void EndRun();
  void ShowLastRunInfo();
  // The engine's arguments from the page's parameters and the levels to run.
  void FillEngineArguments();
  bool RecommendationsContained();

  // ---- the controls
  TScrollBox* FormScrollBox = nullptr;
  TGroupBox* RunGroupBox = nullptr;
  TPanel* StatusPanel = nullptr;
  TLabel* ProgressLabel = nullptr;
  TPageControl* ReqEnginePageControl = nullptr;
  TTabSheet* ReqEngineProgressTabSheet = nullptr;
  TTabSheet* ReqEngineActiveUsersTabSheet = nullptr;
  TLabel* LevelLabel = nullptr;
  TLabel* ProcessedItemsLabel = nullptr;
  TProgressBar* GlobalProgressBar = nullptr;
  TProgressBar* SpecificProgressBar = nullptr;
  TEdit* IntegrationDateattheLastRequirementsEngineRunEdit = nullptr;
  TEdit* LastRequirementsEngineRunStartDateEdit = nullptr;
  TEdit* LastRequirementsEngineRunEndDateEdit = nullptr;
  TEdit* LastRequirementsEngineRunDurationEdit = nullptr;
  TListBox* ActiveUserListBox = nullptr;
  TButton* RunAllLowLevelButton = nullptr;
  TButton* CancelButton = nullptr;
  TButton* RunLevelButton = nullptr;
  TButton* RunRemainLevelButton = nullptr;
  TButton* ResetRunButton = nullptr;
  TPanel* ParametersHostPanel = nullptr;
  TTimer* ProgressTimer = nullptr;
  TIniOut* IniOut = nullptr;

  // ---- state
  int32_t CurrentLevel = 1;
  int32_t StopLevel = 0;
  int32_t LevelCount = 0;
  bool LevelByLevel = false;
  bool AcquiringLock = false;
  bool Stopping = false;
  bool Refreshing = false;
  int32_t RecommendationsButton = -1;
  int32_t LastRunInfoButton = -1;
  ComPtr<IOVParamService> ParamService;
  ComPtr<IOVParametersForm> ParametersPage;
  TOVReqEngineDatamodule* DataModule = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void CreateControls();
  void Subscribe(const QString& channel, bool connect);
  void SetRecommendationsRunning(bool running);
  void Notify(const QString& code, bool value);
  QString FmtMsg(int32_t id, const QString& first, const QString& second);
};
