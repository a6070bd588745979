#pragma once
// What both engine applets share around a long server run: whether this
// applet runs one, the document's integration date, the close refused during
// a run, the check for sub-scenarios before the lock, the users that hold
// the database while the engine waits for its lock, and the lock-phase tick
// of the applets' progress timers.

#include <functional>

#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"

class TOVDBService;
class TOVFieldFilterNode;
class TStrings;
class TTimer;

// The master data key an engine applet holds while its run goes on.
inline const QString EngineRunningKey = QStringLiteral("COV_CIK_ENGINE_RUNNING");

class TOVEnginesDatamodule : public TOVDataModule {
  OV_CLASS(TOVEnginesDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  // Whether the transaction is a scenario with at least one sub-scenario;
  // false for anything that is no scenario or a scenario not found.
  bool HasSubScenarios(IUnknown* transaction);
  // The users holding the database while the engine waits for its lock,
  // one a line; nothing while no engine waits.
  void FillActiveUsers(TStrings& lines);
  // The engine's service while its lock is in progress (locking status 2); nil here.
  virtual TOVDBService* GetLockingEngineService() { return nullptr; }

  TOVTable* ScenarioTable = nullptr;
  TOVTable* SubScenarioTable = nullptr;

 protected:
  void Construct() override;

 private:
  TOVFieldFilterNode* m_parentCondition = nullptr;  // "ParentP", set before each use
};

// The scenario a transaction is: its own name as a scenario, or the
// scenario its session was opened on for the session's root; empty else.
QString ScenarioNameOf(IUnknown* transaction);

// The users of a locking text, one a line: each part before a ";" (empty
// ones too), then what follows the last one unless it is empty.
void AddLockingUsers(QString text, TStrings& lines);

// What the lock phase changes in an engine applet.
struct TOVLockPhaseView {
  std::function<void(const QString&)> SetStatus;
  std::function<void(bool)> EnableCancel;
  std::function<void()> UpdateRunButtons;
  // The applet's end-of-run restore.
  std::function<void()> EndRun;
  // Shows the active-users page with its list filled.
  std::function<void()> ShowActiveUsers;
  std::function<void()> ShowProgress;
};

class TOVEngineForm : public TOVDataAppletForm {
  Q_OBJECT
  OV_CLASS(TOVEngineForm, TOVDataAppletForm)
 public:
  using TOVDataAppletForm::TOVDataAppletForm;

  // The applet's master data holds EngineRunningKey.
  bool IsEngineRunning();
  // The document's last on-hand update; COVAPIInvalidDateTime (0) without one.
  double GetIntegrationDate();
  // The container closes: yes; a run goes on: for a close (the applet's or
  // the program's) the user is asked whether to abort the run, Yes stops it
  // and the data applet decides, else no (silently when nothing closes, as
  // for a save); this applet switches its document's read-only mode: only
  // when it will not close; else the data applet decides.
  void FormCloseQuery(TObject* sender, bool& canClose) override;

  // One tick of the progress timer while the lock is being acquired: the
  // timer stops on entry and starts again only while the phase goes on.
  void LockPhaseTick(TTimer& timer, int32_t lockingStatus, bool& acquiringLock, const TOVLockPhaseView& view);

 protected:
  // The question asked when the applet closes during a run.
  virtual QString AbortRunQuestion() { return {}; }
  // Stops the run as the applet's Cancel does.
  virtual void AbortRun() {}
};
