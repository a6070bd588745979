/*
 * Drives one planning engine run from a form, with a timer polling the engine service.
 * RunButtonClick prepares the document, copies the embedded page's parameters into the service's
 * arguments and starts it. ProgressTimerTimer then follows first the lock phase, while
 * AcquiringLock is set, and after that the engine's status. A refused start, a finished run and a
 * cancelled run all go through EndRun, which releases the service and the document before the
 * buttons and last-run dates are updated. The Refreshing flag keeps transaction refreshes from
 * redrawing those dates at the wrong moment.
 */
#include "plugins/synchronized_planning/OVPlanningEngineForm_FRM.h"

#include "data/OVDataSet_CMP_Services.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Help.h"
#include "plugins/synchronized_planning/OVEngineRun_UNT.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningTexts_UNT.h"

namespace {

using namespace EngineMessages;
constexpr int32_t SCurrentPhase = 12324, SProcessingSteps = 12325, SAbortPlanningRun = 12364;
// ShowPhase reads indexes 0 to 3, so this count must not go below four.
constexpr int32_t PlanningProgressionCount = 4;
// Both are timer intervals in milliseconds. The second is the largest interval that is still
// doubled, so the ticks can end up further apart than that.
constexpr uint32_t PlanningPollInterval = 500, LongestDoubledInterval = 3200;

// Gives the data module its service component, which the form and GetLockingEngineService use
// without a null check.
const TFormResourceRegistration planningEngineModuleResource(TOVPlanningEngineDatamodule::StaticClass(),
                                                             [](TComponent& instance) {
  auto& module = static_cast<TOVPlanningEngineDatamodule&>(instance);
  module.PlanningEngineService = MakeComponent<TOVDBService>(module, QStringLiteral("PlanningEngineService"));
  module.PlanningEngineService->SetServiceName(PlanningEngineServiceName);
});

const TFormResourceRegistration planningEngineResource(TOVPlanningEngineForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(664, 558);
});
const TOVDataAppletClassRegistration<TOVPlanningEngineForm> planningEngineOperations;

}  // namespace

// Answers with the service only while its locking status is 2, so the base class's user list has
// an engine to ask just during the wait for the lock.
TOVDBService* TOVPlanningEngineDatamodule::GetLockingEngineService() {
  return PlanningEngineService->GetLockingStatus() == 2 ? PlanningEngineService : nullptr;
}

TOVPlanningEngineForm::TOVPlanningEngineForm(const TOVContainedFormArgs& args) : TOVEngineForm(args) {
  ::SetHelpContext(this, 7010);
  CreateControls();
}

// Releases the page before the parameter service, while the form's own members are all still
// alive.
TOVPlanningEngineForm::~TOVPlanningEngineForm() {
  ParametersPage.Reset();
  ParamService.Reset();
}

void TOVPlanningEngineForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVEngineForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("_DBTransaction")), true, false);
}

void TOVPlanningEngineForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVEngineForm::RequiredServices(list);
  list.Add(PlanningEngineServiceName, false);
}

void TOVPlanningEngineForm::RequiredGUIDs(QStringList& list) {
  TOVEngineForm::RequiredGUIDs(list);
  list << PlanningEngineParametersVerbGUID;
}

// Builds the whole form in code: the run section on the left, the host panel for the parameters
// page on the right. The handlers are connected at the end, when the controls they use exist.
void TOVPlanningEngineForm::CreateControls() {
  const auto label = [this](QWidget* parent, const QString& name, const QString& caption, int x, int y, int w) {
    auto* made = MakeControl<TLabel>(this, parent, name, x, y, w, 16);
    made->SetCaption(caption);
    return made;
  };
  FormScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("FormScrollBox"));
  FormScrollBox->SetAlign(alClient);
  // Controls go on the scroll box's inner widget if it has one, otherwise on the box itself.
  QWidget* area = FormScrollBox->widget() ? FormScrollBox->widget() : static_cast<QWidget*>(FormScrollBox);
  // Wide enough for the 345 pixel run section and the 511 pixel host panel, 856 together; a
  // smaller form scrolls.
  area->setMinimumSize(860, 520);
  PEControlSectionPanel = MakeControl<TPanel>(this, area, QStringLiteral("PEControlSectionPanel"), 0, 0, 345, 520);
  PEControlSectionPanel->SetBevelOuter(bvNone);
  PEControlSectionPanel->SetCaption(QString());
  auto* run = MakeControl<TGroupBox>(this, PEControlSectionPanel, QStringLiteral("RunGroupBox"), 8, 4, 329, 508);
  run->SetCaption(QStringLiteral("Run/Progression"));
  StatusPanel = MakeControl<TPanel>(this, run, QStringLiteral("StatusPanel"), 10, 22, 309, 26);
  StatusPanel->SetCaption(QString());
  ProgressLabel = label(StatusPanel, QStringLiteral("ProgressLabel"), QStringLiteral("Status: Not Started"), 8, 5, 295);

  OVPlanningEnginePageControl = MakeControl<TPageControl>(this, run, QStringLiteral("OVPlanningEnginePageControl"), 10, 54, 309, 120);
  PlanningEngineProgressTabSheet = MakeComponent<TTabSheet>(*this, QStringLiteral("PlanningEngineProgressTabSheet"));
  PlanningEngineProgressTabSheet->SetPageControl(OVPlanningEnginePageControl);
  // Both tabs are hidden, so the user cannot switch pages; the code picks the progress or the
  // active-users page by the run's phase.
  PlanningEngineProgressTabSheet->SetTabVisible(false);
  PlanningEngineActiveUserTabSheet = MakeComponent<TTabSheet>(*this, QStringLiteral("PlanningEngineActiveUserTabSheet"));
  PlanningEngineActiveUserTabSheet->SetPageControl(OVPlanningEnginePageControl);
  PlanningEngineActiveUserTabSheet->SetTabVisible(false);
  QWidget* progress = PlanningEngineProgressTabSheet;
  CurrentPhaseLabel = label(progress, QStringLiteral("CurrentPhaseLabel"), QStringLiteral("Current Phase:"), 8, 8, 290);
  CurrentPhaseProgressBar = MakeControl<TProgressBar>(this, progress, QStringLiteral("CurrentPhaseProgressBar"), 8, 28, 290, 18);
  label(progress, QStringLiteral("TotalLabel"), QStringLiteral("Total:"), 8, 54, 290);
  EngineProgressBar = MakeControl<TProgressBar>(this, progress, QStringLiteral("EngineProgressBar"), 8, 74, 290, 18);
  auto* usersPanel = MakeControl<TPanel>(this, PlanningEngineActiveUserTabSheet, QStringLiteral("ActiveUsersPanel"));
  usersPanel->SetAlign(alTop);
  usersPanel->SetHeight(22);
  usersPanel->SetCaption(QStringLiteral("Active Users:"));
  ActiveUserListBox = MakeControl<TListBox>(this, PlanningEngineActiveUserTabSheet, QStringLiteral("ActiveUserListBox"));
  ActiveUserListBox->SetAlign(alClient);

  // Pairs each edit member with its name and caption, so one loop can create the edit and store it
  // in the right field.
  const struct {
    TEdit* TOVPlanningEngineForm::*edit;
    const char* name;
    const char* caption;
  } edits[] = {
      {&TOVPlanningEngineForm::IntegrationDateattheLastPlanningEngineRunEdit,
       "IntegrationDateattheLastPlanningEngineRunEdit", "Integration Date at the Last Planning Engine Run :"},
      {&TOVPlanningEngineForm::LastPlanningEngineRunStartDateEdit, "LastPlanningEngineRunStartDateEdit",
       "Last Planning Engine Run Start Date:"},
      {&TOVPlanningEngineForm::LastPlanningEngineRunEndDateEdit, "LastPlanningEngineRunEndDateEdit",
       "Last Planning Engine Run End Date:"},
      {&TOVPlanningEngineForm::LastPlanningEngineRunDurationEdit, "LastPlanningEngineRunDurationEdit",
       "Last Planning Engine Run Duration:"},
  };
  // Rows start at 184 and are 54 apart, so the last label is at 346 and its edit ends at 385,
  // above the buttons at 410. The bound must match the number of table entries.
  for (int i = 0; i < 4; ++i) {
    const int y = 184 + i * 54;
    label(run, QString::fromLatin1(edits[i].name) + QStringLiteral("Label"), QString::fromLatin1(edits[i].caption), 10, y, 309);
    TEdit* edit = MakeControl<TEdit>(this, run, QString::fromLatin1(edits[i].name), 10, y + 18, 309, 21);
    edit->SetReadOnly(true);
    this->*edits[i].edit = edit;
  }
  RunButton = MakeControl<TButton>(this, run, QStringLiteral("RunButton"), 10, 410, 100, 25);
  RunButton->SetCaption(QStringLiteral("Run"));
  CancelButton = MakeControl<TButton>(this, run, QStringLiteral("CancelButton"), 122, 410, 100, 25);
  CancelButton->SetCaption(QStringLiteral("Cancel"));

  ParametersHostPanel = MakeControl<TPanel>(this, area, QStringLiteral("ParametersHostPanel"), 345, 0, 511, 448);
  ParametersHostPanel->SetBevelOuter(bvNone);
  ParametersHostPanel->SetCaption(QString());

  ProgressTimer = MakeComponent<TTimer>(*this, QStringLiteral("ProgressTimer"));
  // The timer stays off until RunButtonClick has started the engine; that method also sets the
  // interval used for polling.
  ProgressTimer->SetEnabled(false);
  ProgressTimer->SetInterval(200);
  RunButton->OnClick = [this](TObject* s) { RunButtonClick(s); };
  CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
  ProgressTimer->SetOnTimer([this](TObject* s) { ProgressTimerTimer(s); });
}

// Order matters here: the parameter service comes before the first display of the dates, and the
// parameters page before UpdateRunButton, which notifies it.
void TOVPlanningEngineForm::AfterConstruction() {
  // Keeps a TransactionRefreshed that arrives during the inherited construction from showing dates
  // before ParamService is set.
  Refreshing = true;
  TOVEngineForm::AfterConstruction();
  Refreshing = false;
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ParamService = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  DataModule = TDataModule::Create<TOVPlanningEngineDatamodule>(this);
  if (browser) {
    ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    const OleVariant made = browser->ExecuteVerb(PlanningEngineParametersVerbGUID, self.get());
    ParametersHostPanel->SetAlign(alNone);
    ParametersHostPanel->SetBounds(PEControlSectionPanel->Width(), 0, 511, 448);
    // A null or empty result leaves ParametersPage null; FillEngineArguments then sets only
    // argument 0.
    ComPtr<IUnknown> page = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    ParametersPage = page ? page.Query<IOVParametersForm>() : nullptr;
  }
  RefreshLastRunInfo();
  OVPlanningEnginePageControl->SetActivePage(PlanningEngineProgressTabSheet);
  UpdateRunButton();
  CancelButton->setEnabled(false);
  ShowLastRunInfo();
}

// Names the host panel as the place for the parameters page; the GUID is compared without regard
// to case, and other GUIDs go to the base class.
TWinControl* TOVPlanningEngineForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(PlanningEngineParametersVerbGUID, Qt::CaseInsensitive) == 0) return ParametersHostPanel;
  return TOVEngineForm::GetContainedFormWinControlByGUID(guid);
}

// ---- the run

void TOVPlanningEngineForm::RunButtonClick(TObject*) {
  // On refusal PrepareEngineRun has already put back what it changed, so EndRun is not needed.
  if (!PrepareEngineRun(*this, *DataModule, Refreshing)) return;
  int32_t started = 0;
  {
    StartBusy();
    // Ends the busy state when the block is left, even by an exception, and so before EndRun opens
    // a busy state of its own.
    struct TEndBusy {
      TOVPlanningEngineForm* form;
      ~TEndBusy() { form->EndBusy(); }
    } endBusy{this};
    // Starts each run at the short interval again, since an earlier run may have doubled it.
    ProgressTimer->SetInterval(PlanningPollInterval);
    // The key must be set before UpdateRunButton, which disables Run and tells the parameters page
    // because IsEngineRunning finds it.
    GetMasterInterface()->Add(EngineRunningKey, 0, OleVariant(true));
    DisableTransactionButtons(0);
    UpdateRunButton();
    CancelButton->setEnabled(false);
    ProgressLabel->SetCaption(ResMsg(*this, SNotStarted));
    EngineProgressBar->SetPosition(0);
    FillEngineArguments();
    started = DataModule->PlanningEngineService->Start();
  }
  // Zero means started. Any other result is rolled back through EndRun, as the document is already
  // read-only and the running key set.
  if (started != 0) {
    CancelButton->setEnabled(false);
    EngineProgressBar->SetPosition(0);
    CurrentPhaseProgressBar->SetPosition(0);
    ProgressTimer->SetEnabled(false);
    EndRun();
  } else {
    // Set before the timer is enabled, so the first tick goes to the lock phase and not to the
    // status switch.
    AcquiringLock = true;
    ProgressTimer->SetEnabled(true);
  }
}

// Argument 0 is the integration date; 1 to 14 come from the page under the same numbers. Arguments
// 1 to 6 and 12 are integers, 7 is a floating-point number, 8 to 11 and 13 are flags, and 14 is a
// list.
void TOVPlanningEngineForm::FillEngineArguments() {
  TOVDBService& engine = *DataModule->PlanningEngineService;
  engine.CheckConnected();
  // Argument 14 is filled by adding values, so ids of an earlier run must be gone first.
  engine.ClearArguments();
  engine.GetArgument(0)->Set_Value(OleVariant::FromDate(GetIntegrationDate()));
  for (int32_t number = 1; number <= 14; ++number) {
    OleVariant value;
    bool found = false;
    // A parameter the page does not supply is skipped, and its argument stays as ClearArguments
    // left it.
    if (!ParametersPage || ParametersPage->FindParameter(number, value, found) != S_OK || !found) continue;
    const QString text = value.IsNull() || value.IsEmpty() ? QString() : value.ToString().trimmed();
    // One value is added per id: "12; 15;" adds 12 and 15. An empty text adds none.
    if (number == 14) {
      for (const QString& id : text.split(u';', Qt::SkipEmptyParts))
        engine.GetArgument(14)->AddValue(OleVariant(id.trimmed().toInt()));
    } else if (number == 7) {
      engine.GetArgument(7)->Set_Value(OleVariant(text.toDouble()));
    } else if (number <= 6 || number == 12) {
      engine.GetArgument(number)->Set_Value(OleVariant(text.toInt()));
    } else {
      engine.GetArgument(number)->Set_Value(OleVariant(text.toInt() != 0));
    }
  }
}

// One poll of the engine. The timer is off while a tick works, so ticks cannot overlap; a branch
// that wants another tick must enable it again.
void TOVPlanningEngineForm::ProgressTimerTimer(TObject*) {
  ProgressTimer->SetEnabled(false);
  TOVDBService& engine = *DataModule->PlanningEngineService;
  if (AcquiringLock) {
    // The callbacks are matched by position to the members of TOVLockPhaseView, so their order
    // must follow that struct.
    LockPhaseTick(*ProgressTimer, engine.GetLockingStatus(), AcquiringLock,
                  {[this](const QString& text) { ProgressLabel->SetCaption(text); },
                   [this](bool enabled) { CancelButton->setEnabled(enabled); },
                   [this] { UpdateRunButton(); },
                   [this] {
                     // EndRun calls UpdateRunButton afterwards, which has the last word on whether
                     // Run stays enabled.
                     RunButton->setEnabled(true);
                     EndRun();
                   },
                   [this] {
                     OVPlanningEnginePageControl->SetActivePage(PlanningEngineActiveUserTabSheet);
                     DataModule->FillActiveUsers(ActiveUserListBox->Items());
                   },
                   [this] { OVPlanningEnginePageControl->SetActivePage(PlanningEngineProgressTabSheet); }});
    return;
  }
  switch (engine.GetStatus()) {
    case 0:
      UpdateRunButton();
      CancelButton->setEnabled(false);
      ProgressLabel->SetCaption(ResMsg(*this, SNotStarted));
      ProgressTimer->SetEnabled(true);
      break;
    case 1: {
      CancelButton->setEnabled(true);
      // The bar still holds the previous tick's percentage here, so it must be read before the new
      // one is set.
      LastPercent = EngineProgressBar->Position();
      EngineProgressBar->SetPosition(engine.GetCompletionPercentage());
      // Polls less often while the percentage stands still: 500 goes to 1000, 2000 and 4000, and
      // 4000 is over the limit and is kept. Progress does not shorten the interval again during
      // the run.
      if (EngineProgressBar->Position() == LastPercent && ProgressTimer->Interval() <= LongestDoubledInterval)
        ProgressTimer->SetInterval(ProgressTimer->Interval() * 2);
      ShowPhase(ParseProgressionString());
      ComPtr<IOVTransaction> transaction = engine.GetTransaction();
      // The errors are refreshed first, so that the check below judges the current ones.
      if (transaction) transaction->RefreshErrors(true);
      // No transaction, or one with only warnings, lets the run go on; a real error takes the same
      // path as the Cancel button.
      if (!transaction || transaction->Get_OnlyWarnings())
        ProgressTimer->SetEnabled(true);
      else
        CancelButtonClick(CancelButton);
      break;
    }
    case 2: {
      CancelButton->setEnabled(false);
      EngineProgressBar->SetPosition(0);
      CurrentPhaseLabel->SetCaption(ResMsg(*this, SCurrentPhase));
      CurrentPhaseProgressBar->SetPosition(0);
      ProgressLabel->SetCaption(ResMsg(*this, SFinished));
      ComPtr<IOVTransaction> transaction = engine.GetTransaction();
      // The commit must come before EndRun, which disconnects the service the transaction was
      // taken from. Without a transaction nothing is committed.
      if (transaction && transaction->Get_OnlyWarnings()) Commit();
      EndRun();
      RunButton->setEnabled(true);
      break;
    }
    default:
      break;
  }
  Application().ProcessMessages();
}

// For 2, 5, 1200 and 40 the phase reads 2/5, the phase bar stands at 40 and 1200 is shown as the
// processed steps. The vector must hold four numbers. Without the international service the phase
// and step texts stay empty.
void TOVPlanningEngineForm::ShowPhase(const std::vector<int32_t>& p) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  const QString phase =
      intl ? intl->FmtStr(QStringLiteral(" %0:d/%1:d"), VarArrayOf({OleVariant(p[0]), OleVariant(p[1])})) : QString();
  CurrentPhaseLabel->SetCaption(ResMsg(*this, SCurrentPhase) + phase);
  CurrentPhaseProgressBar->SetPosition(p[3]);
  const QString steps = intl ? intl->FmtMsg(SProcessingSteps, VarArrayOf({OleVariant(QString::number(p[2]))})) : QString();
  ProgressLabel->SetCaption(ResMsg(*this, SInProgress) + QStringLiteral(" (") + steps + QStringLiteral(")"));
}

// The result has four entries even for unreadable text, which ShowPhase relies on.
std::vector<int32_t> TOVPlanningEngineForm::ParseProgressionString() {
  return TraceEngineProgression(*this, DataModule->PlanningEngineService->GetCompletionText(), PlanningProgressionCount);
}

// Also called by the timer on a real error and by AbortRun. The timer goes off first so that no
// tick polls a service being stopped, and the service gets time to stop before EndRun disconnects
// it.
void TOVPlanningEngineForm::CancelButtonClick(TObject*) {
  ProgressTimer->SetEnabled(false);
  EngineProgressBar->SetPosition(0);
  CurrentPhaseProgressBar->SetPosition(0);
  ProgressLabel->SetCaption(ResMsg(*this, SCancelled));
  CurrentPhaseLabel->SetCaption(ResMsg(*this, SCurrentPhase));
  StopEngineService(*DataModule->PlanningEngineService);
  CancelButton->setEnabled(false);
  RunButton->setEnabled(true);
  EndRun();
}

QString TOVPlanningEngineForm::AbortRunQuestion() { return ResMsg(*this, SAbortPlanningRun); }

// Returns only after the service was told to stop and EndRun has run, so the caller finds the
// run's state already cleared.
void TOVPlanningEngineForm::AbortRun() { CancelButtonClick(CancelButton); }

// The common end of a run, whether it finished, was cancelled or never started.
void TOVPlanningEngineForm::EndRun() {
  StartBusy();
  struct TFinally {
    TOVPlanningEngineForm* form;
    // Runs after UpdateRunButton, or when a step throws, so the busy state is closed and the dates
    // are shown either way.
    ~TFinally() {
      form->EndBusy();
      form->ShowLastRunInfo();
    }
  } finally{this};
  // Must come before UpdateRunButton: while the running key is still there, Run would stay
  // disabled.
  FinishEngineRun(*this, *DataModule->PlanningEngineService, *ActiveUserListBox);
  OVPlanningEnginePageControl->SetActivePage(PlanningEngineProgressTabSheet);
  UpdateRunButton();
}

// Run is blocked for a read-only applet, during a run, or without an integration date. The
// parameters page gets the same flag, true meaning blocked, so the two change together.
void TOVPlanningEngineForm::UpdateRunButton() {
  const bool blocked = GetReadOnlyApplet() || IsEngineRunning() || GetIntegrationDate() == COVAPIInvalidDateTime;
  RunButton->setEnabled(!blocked);
  OleVariant data(blocked);
  NotifyContained(PlanningEngineParametersVerbGUID, data);
}

void TOVPlanningEngineForm::ShowLastRunInfo() {
  // The numbers follow the field order of TOVLastRunFields: integration date, start, duration. The
  // end has no parameter, as it is computed from the last two.
  ShowEngineLastRun(*this, ParamService.get(),
                    {4128, 4113, 4129, IntegrationDateattheLastPlanningEngineRunEdit,
                     LastPlanningEngineRunStartDateEdit, LastPlanningEngineRunEndDateEdit,
                     LastPlanningEngineRunDurationEdit});
}

// Does nothing while Refreshing is set, as during the refresh in PrepareEngineRun, and sets the
// flag itself so that a nested call returns at once. EndRun avoids this guard by calling
// ShowLastRunInfo directly.
void TOVPlanningEngineForm::RefreshLastRunInfo() {
  if (Refreshing) return;
  Refreshing = true;
  ShowLastRunInfo();
  Refreshing = false;
}

void TOVPlanningEngineForm::TransactionRefreshed() {
  TOVEngineForm::TransactionRefreshed();
  RefreshLastRunInfo();
}

// The read-only state is one of the conditions in UpdateRunButton, so the button and the
// parameters page are brought up to date here.
void TOVPlanningEngineForm::TransactionReadOnlyChanged() {
  TOVEngineForm::TransactionReadOnlyChanged();
  UpdateRunButton();
}
