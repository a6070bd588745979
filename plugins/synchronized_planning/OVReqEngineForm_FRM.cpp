/*
 * Runs the requirements engine from a form and follows it with a timer, either in one go or level
 * by level. A run button picks the levels, copies the parameter page's values into the engine's
 * arguments and starts the service; each timer tick then handles either the lock phase or the
 * engine's status. Finishing, cancelling, resetting and a failed start all end in EndRun, which
 * restores the form. LevelByLevel, CurrentLevel, StopLevel and LevelCount carry the state between
 * clicks, so the methods that change them have to agree on their meaning. The buttons and the
 * contained forms are kept in step with that state by UpdateRunButtons.
 */
#include "plugins/synchronized_planning/OVReqEngineForm_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/Help.h"
#include <QtWidgets/QScrollBar>
#include "plugins/synchronized_planning/OVEngineRun_UNT.h"
#include "plugins/synchronized_planning/OVReqEngineLastRunInfo_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningTexts_UNT.h"

namespace {

using namespace EngineMessages;
constexpr int32_t SProcessedItems = 12321, SLevel = 12322, SLevelErrors = 12333, SCloseLevelByLevel = 12341,
                  SNotSynchronized = 12352, SAbortRequirementsRun = 12363, SRunLevelByLevel = 12359, SRunNextLevel = 12360,
                  SGeneratedRecommendations = 12361;
// Passed on when the completion text is parsed. ShowProgression reads positions 0 to 4, so the
// result needs at least five values.
constexpr int32_t ReqProgressionCount = 21;
// In milliseconds, so the engine is polled about twice a second.
constexpr uint32_t ReqPollInterval = 500;

const QString ReqSupplyManagementPlugInGUID = QStringLiteral("{31C768F1-AD49-11D1-BC5D-00805F536E80}");
// The four codes from here on are sent through Notify to the contained forms, each with one
// boolean value.
const QString ReqRunAllowedNotification = QStringLiteral("{5429A062-481E-11D2-9BC8-00805F4955AC}");
const QString ReqItemSelectionNotification = QStringLiteral("{37B10D41-6D14-11D3-9A7F-0004AC961483}");
const QString ReqReloadListsNotification = QStringLiteral("{858FF7E1-91FB-11D3-9A92-0004AC961483}");
const QString ReqSimulateReadOnlyNotification = QStringLiteral("SimulateReadOnly");

const TFormResourceRegistration reqEngineModuleResource(TOVReqEngineDatamodule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVReqEngineDatamodule&>(instance);
  // GetLockingEngineService and the run code use the service without a null test, so it must be
  // created with the module.
  module.ReqEngineService = MakeComponent<TOVDBService>(module, QStringLiteral("ReqEngineService"));
  module.ReqEngineService->SetServiceName(ReqEngineServiceName);
});

const TFormResourceRegistration reqEngineResource(TOVReqEngineForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(981, 638);
});
const TOVDataAppletClassRegistration<TOVReqEngineForm> reqEngineOperations;

// A parameter's text as the page holds it; null when absent.
QString ReqPageParameter(IOVParametersForm* page, int32_t number, bool& found) {
  found = false;
  OleVariant value;
  // A parameter that is absent leaves found false, while one that is present but Null leaves it
  // true and returns a null string. FillEngineArguments relies on this difference to skip only
  // absent parameters.
  if (!page || page->FindParameter(number, value, found) != S_OK || !found) return {};
  return value.IsNull() || value.IsEmpty() ? QString() : value.ToString();
}

// Text that is not a whole number gives 0, as does empty text.
int32_t ReqIntegerText(const QString& text) { return text.trimmed().toInt(); }

}  // namespace

// Returns the service only while its locking status is 2 and null otherwise, so callers must test
// the result.
TOVDBService* TOVReqEngineDatamodule::GetLockingEngineService() {
  return ReqEngineService->GetLockingStatus() == 2 ? ReqEngineService : nullptr;
}

TOVReqEngineForm::TOVReqEngineForm(const TOVContainedFormArgs& args) : TOVEngineForm(args) {
  CreateControls();
  ::SetHelpContext(this, 7015);
}

TOVReqEngineForm::~TOVReqEngineForm() {
  // Undoes the subscription made at the end of AfterConstruction, under the same condition. The
  // page switch channel is not handled here because it follows registration with the container.
  if (GetBrowserForm() && GetBroadcastService()) Subscribe(ReqEngineRunAllowedChannel, false);
  ParametersPage.Reset();
  ParamService.Reset();
}

void TOVReqEngineForm::RequiredClasses(TOVRequiredClassesList& list) {
  TOVEngineForm::RequiredClasses(list);
  list.Add(OleVariant(QStringLiteral("_DBTransaction")), true, false);
  for (const char* name : {"BOWarehouseItem", "BOBuyerPlanner", "BOProject", "BOSite", "BOPlanningWarehouseItemGroup"})
    list.Add(OleVariant(QString::fromLatin1(name)), false, false);
}

void TOVReqEngineForm::RequiredServices(TOVRequiredServicesList& list) {
  TOVEngineForm::RequiredServices(list);
  list.Add(ReqEngineServiceName, false);
}

void TOVReqEngineForm::RequiredGUIDs(QStringList& list) {
  TOVEngineForm::RequiredGUIDs(list);
  // AfterConstruction executes this verb to create the parameter page.
  list << ReqEngineParametersVerbGUID;
}

void TOVReqEngineForm::CreateControls() {
  const auto label = [this](QWidget* parent, const QString& name, const QString& caption, int x, int y, int w) {
    auto* made = MakeControl<TLabel>(this, parent, name, x, y, w, 16);
    made->SetCaption(caption);
    return made;
  };
  const auto button = [this](QWidget* parent, const char* name, const QString& caption, int x, int y, int w) {
    auto* made = MakeControl<TButton>(this, parent, QString::fromLatin1(name), x, y, w, 25);
    made->SetCaption(caption);
    return made;
  };
  FormScrollBox = MakeControl<TScrollBox>(this, this, QStringLiteral("FormScrollBox"));
  FormScrollBox->SetAlign(alClient);
  // Controls go into the scroll box's inner widget if it has one, otherwise into the box itself.
  // The minimum size below makes the content scroll when the form is smaller than that.
  QWidget* area = FormScrollBox->widget() ? FormScrollBox->widget() : static_cast<QWidget*>(FormScrollBox);
  area->setMinimumSize(960, 580);

  RunGroupBox = MakeControl<TGroupBox>(this, area, QStringLiteral("RunGroupBox"), 8, 4, 344, 568);
  RunGroupBox->SetCaption(QStringLiteral("Run/Progression"));
  StatusPanel = MakeControl<TPanel>(this, RunGroupBox, QStringLiteral("StatusPanel"), 10, 22, 324, 26);
  StatusPanel->SetCaption(QString());
  ProgressLabel = label(StatusPanel, QStringLiteral("ProgressLabel"), QStringLiteral("Status: Not Started"), 8, 5, 308);

  ReqEnginePageControl = MakeControl<TPageControl>(this, RunGroupBox, QStringLiteral("ReqEnginePageControl"), 10, 54, 324, 380);
  ReqEngineProgressTabSheet = MakeComponent<TTabSheet>(*this, QStringLiteral("ReqEngineProgressTabSheet"));
  ReqEngineProgressTabSheet->SetPageControl(ReqEnginePageControl);
  // Both tabs are hidden, so the user cannot switch pages. The code shows the active users during
  // the lock phase and returns to the progress page afterwards.
  ReqEngineProgressTabSheet->SetTabVisible(false);
  ReqEngineActiveUsersTabSheet = MakeComponent<TTabSheet>(*this, QStringLiteral("ReqEngineActiveUsersTabSheet"));
  ReqEngineActiveUsersTabSheet->SetPageControl(ReqEnginePageControl);
  ReqEngineActiveUsersTabSheet->SetTabVisible(false);

  QWidget* progress = ReqEngineProgressTabSheet;
  LevelLabel = label(progress, QStringLiteral("LevelLabel"), QStringLiteral("Level: 0 / 0"), 8, 8, 300);
  ProcessedItemsLabel = label(progress, QStringLiteral("ProcessedItemsLabel"), QStringLiteral("Processed Items: 0 / 0"), 8, 30, 300);
  GlobalProgressBar = MakeControl<TProgressBar>(this, progress, QStringLiteral("GlobalProgressBar"), 8, 50, 300, 18);
  label(progress, QStringLiteral("CurrentItemProgressLabel"), QStringLiteral("Current Item Progress:"), 8, 76, 300);
  SpecificProgressBar = MakeControl<TProgressBar>(this, progress, QStringLiteral("SpecificProgressBar"), 8, 94, 300, 18);
  auto* dates = MakeControl<TGroupBox>(this, progress, QStringLiteral("RunDatesGroupBox"), 4, 124, 312, 240);
  dates->SetCaption(QStringLiteral("Information on Run Dates"));
  // Each row ties a member pointer to the name and caption of its edit, so one loop can create the
  // control and store it in the right field.
  const struct {
    TEdit* TOVReqEngineForm::*edit;
    const char* name;
    const char* caption;
  } edits[] = {
      {&TOVReqEngineForm::IntegrationDateattheLastRequirementsEngineRunEdit,
       "IntegrationDateattheLastRequirementsEngineRunEdit", "Integration Date at the Last Requirements Engine Run:"},
      {&TOVReqEngineForm::LastRequirementsEngineRunStartDateEdit, "LastRequirementsEngineRunStartDateEdit",
       "Last Requirements Engine Run Start Date:"},
      {&TOVReqEngineForm::LastRequirementsEngineRunEndDateEdit, "LastRequirementsEngineRunEndDateEdit",
       "Last Requirements Engine Run End Date:"},
      {&TOVReqEngineForm::LastRequirementsEngineRunDurationEdit, "LastRequirementsEngineRunDurationEdit",
       "Last Requirements Engine Run Duration:"},
  };
  for (int i = 0; i < 4; ++i) {
    // The rows are 54 pixels apart: for i = 2 the label is at 130 and its edit at 148.
    const int y = 22 + i * 54;
    label(dates, QString::fromLatin1(edits[i].name) + QStringLiteral("Label"), QString::fromLatin1(edits[i].caption), 10, y, 292);
    TEdit* edit = MakeControl<TEdit>(this, dates, QString::fromLatin1(edits[i].name), 10, y + 18, 292, 21);
    edit->SetReadOnly(true);
    this->*edits[i].edit = edit;
  }
  auto* usersPanel = MakeControl<TPanel>(this, ReqEngineActiveUsersTabSheet, QStringLiteral("ActiveUsersPanel"));
  usersPanel->SetAlign(alTop);
  usersPanel->SetHeight(22);
  usersPanel->SetCaption(QStringLiteral("Active Users:"));
  ActiveUserListBox = MakeControl<TListBox>(this, ReqEngineActiveUsersTabSheet, QStringLiteral("ActiveUserListBox"));
  ActiveUserListBox->SetAlign(alClient);

  RunAllLowLevelButton = button(RunGroupBox, "RunAllLowLevelButton", QStringLiteral("Run"), 10, 444, 100);
  CancelButton = button(RunGroupBox, "CancelButton", QStringLiteral("Cancel"), 122, 444, 100);
  RunLevelButton = button(RunGroupBox, "RunLevelButton", QStringLiteral("Run Level by Level"), 10, 478, 160);
  RunRemainLevelButton = button(RunGroupBox, "RunRemainLevelButton", QStringLiteral("Run All Remaining Levels"), 174, 478, 160);
  ResetRunButton = button(RunGroupBox, "ResetRunButton", QStringLiteral("Reset to Level 1"), 10, 512, 160);
  ResetRunButton->setEnabled(false);

  // The parameter page is placed in this panel, which GetContainedFormWinControlByGUID returns for
  // its verb. The panel must therefore exist before AfterConstruction runs that verb.
  ParametersHostPanel = MakeControl<TPanel>(this, area, QStringLiteral("ParametersHostPanel"), 358, 4, 608, 568);
  ParametersHostPanel->SetBevelOuter(bvNone);
  ParametersHostPanel->SetCaption(QString());

  ProgressTimer = MakeComponent<TTimer>(*this, QStringLiteral("ProgressTimer"));
  // The timer stays off until a run starts.
  ProgressTimer->SetEnabled(false);
  ProgressTimer->SetInterval(ReqPollInterval);
  IniOut = MakeComponent<TIniOut>(*this, QStringLiteral("IniOut"));

  // One handler serves all three buttons and tells them apart by comparing the sender, so it needs
  // the real button as its argument.
  for (TButton* run : {RunAllLowLevelButton, RunLevelButton, RunRemainLevelButton})
    run->OnClick = [this](TObject* s) { RunAllLowLevelButtonClick(s); };
  CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
  ResetRunButton->OnClick = [this](TObject* s) { ResetRunButtonClick(s); };
  ProgressTimer->SetOnTimer([this](TObject* s) { ProgressTimerTimer(s); });
}

void TOVReqEngineForm::AfterConstruction() {
  TOVEngineForm::AfterConstruction();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ParamService = browser ? QueryTo<IOVParamService>(browser.get()) : nullptr;
  DataModule = TDataModule::Create<TOVReqEngineDatamodule>(this);

  if (browser) {
    ComPtr<IOVPlugIn> supply = browser->FindPlugInByGUID(ReqSupplyManagementPlugInGUID);
    // The button is added only if the plug-in is found and its verb is available. Other methods
    // therefore test the cookie with >= 0 before they use it.
    if (supply && browser->IsVerbAvailable(SupplyRecommendationsAliasGUID, GetDocumentForm().get())) {
      ComPtr<IOVPlugInVerb> verb = supply->FindVerbByGUID(SupplyRecommendationsAliasGUID);
      RecommendationsButton = AddToolbarButton(OleVariant(SupplyRecommendationsAliasGUID), verb ? verb->Get_Hint() : QString(), 6);
    }
  }
  LastRunInfoButton = AddToolbarButton(OleVariant(QStringLiteral("COVBMP_LAST_MRP_RUN_INFO")),
                                       ResMsg(*this, SGeneratedRecommendations), 6);
  if (browser) {
    ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    // This form is passed as the container, so the page becomes a contained form and receives what
    // Notify sends. If the verb returns nothing, ParametersPage is null and the engine gets no
    // arguments from the page.
    const OleVariant made = browser->ExecuteVerb(ReqEngineParametersVerbGUID, self.get());
    ComPtr<IUnknown> page = made.IsNull() || made.IsEmpty() ? nullptr : made.ToUnknown();
    ParametersPage = page ? page.Query<IOVParametersForm>() : nullptr;
  }
  ReqEnginePageControl->SetActivePage(ReqEngineProgressTabSheet);
  // Also notifies the contained forms, so it has to follow the creation of the parameter page.
  UpdateRunButtons();
  CancelButton->setEnabled(false);
  RunRemainLevelButton->setEnabled(false);
  RunLevelButton->SetCaption(ResMsg(*this, SRunLevelByLevel));
  ShowLastRunInfo();
  if (browser && GetBroadcastService()) Subscribe(ReqEngineRunAllowedChannel, true);
}

// Callers check GetBroadcastService first, since it is used here without a test. Connecting and
// disconnecting ask FormControler for the same interface, so the channel is left by the subscriber
// that joined it.
void TOVReqEngineForm::Subscribe(const QString& channel, bool connect) {
  ComPtr<IOVBroadcastSubscriber> subscriber;
  FormControler()->QueryInterface(uuidof<IOVBroadcastSubscriber>(), subscriber.OutPtr());
  if (connect)
    GetBroadcastService()->ConnectToChannel(channel, subscriber.get());
  else
    GetBroadcastService()->DisconnectFromChannel(channel, subscriber.get());
}

void TOVReqEngineForm::AfterRegistrationWithContainer() {
  TOVEngineForm::AfterRegistrationWithContainer();
  if (GetBrowserForm() && GetBroadcastService()) Subscribe(ReqEnginePageSwitchChannel, true);
}

void TOVReqEngineForm::BeforeUnregistrationFromContainer() {
  // Leaves the channel before the base class unregisters the form, the reverse of the order used
  // when registering.
  if (GetBrowserForm() && GetBroadcastService()) Subscribe(ReqEnginePageSwitchChannel, false);
  TOVEngineForm::BeforeUnregistrationFromContainer();
}

TWinControl* TOVReqEngineForm::GetContainedFormWinControlByGUID(const QString& guid) {
  if (guid.compare(ReqEngineParametersVerbGUID, Qt::CaseInsensitive) == 0) return ParametersHostPanel;
  return TOVEngineForm::GetContainedFormWinControlByGUID(guid);
}

void TOVReqEngineForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVEngineForm::ReceiveBroadcast(channel, sender, data);
  if (channel.compare(ReqEnginePageSwitchChannel, Qt::CaseInsensitive) == 0) {
    // The payload is true while the page is being switched. The content is disabled for that time,
    // and once the switch is over it is enabled again and scrolled to the top.
    const bool switching = data.ToBool();
    FormScrollBox->setEnabled(!switching);
    if (!switching) FormScrollBox->verticalScrollBar()->setValue(0);
  } else if (channel.compare(ReqEngineRunAllowedChannel, Qt::CaseInsensitive) == 0) {
    // The page's selection cannot lift the block of a read-only applet, a run or a missing integration date.
    const bool allowed = data.ToBool() && !RunBlocked();
    RunAllLowLevelButton->setEnabled(allowed);
    RunLevelButton->setEnabled(allowed);
  }
}

bool TOVReqEngineForm::RecommendationsContained() {
  return RecommendationsButton >= 0 && FindContained(SupplyRecommendationsAliasGUID);
}

void TOVReqEngineForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVEngineForm::ToolbarButtonClick(cookie, down);
  StartBusy();
  // The destructor ends the busy state on every way out, including the early return below when the
  // recommendations are already shown.
  struct TEndBusy {
    TOVReqEngineForm* form;
    ~TEndBusy() { form->EndBusy(); }
  } endBusy{this};
  if (RecommendationsButton >= 0 && cookie == RecommendationsButton) {
    if (FindContained(SupplyRecommendationsAliasGUID)) return;
    // The creation flags have to be set before ExecuteVerb, which creates the form they apply to.
    AddBrowserCreationFlag(COVDetailCreationFlag);
    AddBrowserCreationFlag(COVSharedTransactionDetailCreationFlag);
    ComPtr<IOVContainedForm> top = GetTopMostAppletForm();
    ComPtr<IOVContainerForm> container = top ? QueryTo<IOVContainerForm>(top.get()) : nullptr;
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->ExecuteVerb(SupplyRecommendationsAliasGUID, container.get());
  } else if (cookie == LastRunInfoButton) {
    ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown());
    auto* dialog = TOVForm::Create<TOVReqEngineLastRunInfoModalForm>(
        TOVContainedFormArgs{ResMsg(*this, SGeneratedRecommendations), self, ComPtr<IOVPlugIn>(), 0, {}});
    ShowModalAndFree(dialog);
  }
}

void TOVReqEngineForm::Notify(const QString& code, bool value) {
  OleVariant data(value);
  NotifyContained(code, data);
}

QString TOVReqEngineForm::FmtMsg(int32_t id, const QString& first, const QString& second) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the language service the text is empty, so a label loses its caption but the run goes
  // on.
  return intl ? intl->FmtMsg(id, VarArrayOf({OleVariant(first), OleVariant(second)})) : QString();
}

// Does nothing unless the recommendations are shown in this applet. A run calls it with true and
// EndRun with false, so each path that leaves a started run must pass through EndRun to make them
// editable again.
void TOVReqEngineForm::SetRecommendationsRunning(bool running) {
  if (!RecommendationsContained()) return;
  SetToolbarButton(RecommendationsButton, true, !running, false);
  Notify(ReqSimulateReadOnlyNotification, running);
}

// ---- the run

void TOVReqEngineForm::RunAllLowLevelButtonClick(TObject* sender) {
  if (!PrepareEngineRun(*this, *DataModule, Refreshing)) return;
  SetRecommendationsRunning(true);
  // The recommendations were already locked above, so this exit also goes through EndRun.
  if (GetIntegrationDate() == COVAPIInvalidDateTime) {
    LocMessageDlg(ResMsg(*this, SNotSynchronized), mtInformation, {mbOK}, 0);
    EndRun();
    return;
  }
  int32_t started = 0;
  {
    StartBusy();
    struct TEndBusy {
      TOVReqEngineForm* form;
      ~TEndBusy() { form->EndBusy(); }
    } endBusy{this};
    ProgressTimer->SetInterval(ReqPollInterval);
    GetMasterInterface()->Add(EngineRunningKey, 0, OleVariant(true));
    DisableTransactionButtons(0);
    ProgressLabel->SetCaption(ResMsg(*this, SNotStarted));
    // LevelByLevel still describes the previous click here. The totals are therefore cleared for a
    // full run and for the first single level, but stay visible between later levels.
    if (!LevelByLevel) {
      GlobalProgressBar->SetPosition(0);
      ProcessedItemsLabel->SetCaption(FmtMsg(SProcessedItems, QStringLiteral("0"), QStringLiteral("0")));
      LevelLabel->SetCaption(FmtMsg(SLevel, QStringLiteral("0"), QStringLiteral("0")));
    }
    SpecificProgressBar->SetPosition(0);
    // A StopLevel of 0 is used for a full run and for all remaining levels. Only a single-level
    // run sets it, to the level being run.
    StopLevel = 0;
    if (sender == RunAllLowLevelButton) {
      CurrentLevel = 1;
      LevelByLevel = false;
    } else if (sender == RunLevelButton) {
      // The first click runs CurrentLevel as it stands, later ones move on first. Starting at 1,
      // two clicks give the pairs 1/1 and 2/2 for current and stop level; Run All Remaining Levels
      // then gives 3/0.
      if (LevelByLevel) {
        ++CurrentLevel;
      } else {
        RunLevelButton->SetCaption(ResMsg(*this, SRunNextLevel));
        LevelByLevel = true;
      }
      StopLevel = CurrentLevel;
    } else if (sender == RunRemainLevelButton) {
      ++CurrentLevel;
      // Leaving level mode makes the end of this run count as a full one, which puts CurrentLevel
      // back to 1.
      LevelByLevel = false;
    }
    UpdateRunButtons();
    // Reads CurrentLevel and StopLevel, so it must come after the choice of levels and before
    // Start.
    FillEngineArguments();
    ProgressTimer->SetEnabled(true);
    started = DataModule->ReqEngineService->Start();
  }
  // Any result other than 0 means the engine did not start: polling stops and EndRun restores the
  // form.
  if (started != 0) {
    CancelButton->setEnabled(false);
    GlobalProgressBar->SetPosition(0);
    SpecificProgressBar->SetPosition(0);
    ProgressTimer->SetEnabled(false);
    EndRun();
  } else {
    // While this flag is set, ticks go to the lock phase and the engine's status is not looked at.
    AcquiringLock = true;
    ProgressTimer->SetEnabled(true);
  }
}

void TOVReqEngineForm::FillEngineArguments() {
  TOVDBService& engine = *DataModule->ReqEngineService;
  engine.CheckConnected();
  // Arguments are skipped below when the page lacks them, and argument 0 is built by adding
  // values. Without clearing, values from the previous run could remain.
  engine.ClearArguments();
  IOVParametersForm* page = ParametersPage.get();
  bool found = false;
  const QString items = ReqPageParameter(page, 0, found);
  if (found) {
    // For "12;;40;" the loop adds "12", an empty value and "40", then stops because nothing is
    // left after the last separator.
    QString rest = items;
    // Every piece is a value, empty ones too; a trailing ";" adds none.
    while (!rest.isEmpty()) {
      const qsizetype at = rest.indexOf(u';');
      engine.GetArgument(0)->AddValue(OleVariant(at < 0 ? rest : rest.left(at)));
      rest = at < 0 ? QString() : rest.mid(at + 1);
    }
  }
  // Arguments 2 and 3 come from the form's level state and not from the page, which is why the
  // list below leaves out both numbers.
  engine.GetArgument(2)->Set_Value(OleVariant(CurrentLevel));
  engine.GetArgument(3)->Set_Value(OleVariant(StopLevel));
  for (int32_t number : {1, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    const QString text = ReqPageParameter(page, number, found);
    // An absent parameter leaves its argument unset, while one that is present but empty is still
    // passed, as 0 or false.
    if (!found) continue;
    OleVariant value;
    // The number decides the type: 7 and 8 are integers, 10 to 12 are doubles and the others are
    // booleans. The text "1" thus becomes 1 for argument 7, 1.0 for 10 and true for 4.
    if (number == 7 || number == 8)
      value = OleVariant(ReqIntegerText(text));
    else if (number >= 10)
      value = OleVariant(text.trimmed().toDouble());
    else
      value = OleVariant(ReqIntegerText(text) != 0);
    engine.GetArgument(number)->Set_Value(value);
  }
}

void TOVReqEngineForm::ProgressTimerTimer(TObject*) {
  // Cancel and reset raise Stopping while they shut the engine down, so a tick arriving in between
  // must not touch the run's state.
  if (Stopping) return;
  // The timer is off while a tick is handled, so the message boxes below cannot let in a second
  // one. Statuses 0 and 1 switch it on again; status 2 leaves it off, which ends the polling.
  ProgressTimer->SetEnabled(false);
  TOVDBService& engine = *DataModule->ReqEngineService;
  if (AcquiringLock) {
    // This branch does not restart the timer itself, so LockPhaseTick is given the timer as well
    // as the flag. The callbacks are matched by position: status text, Cancel button, run buttons,
    // end of run, showing the active users and returning to the progress page.
    LockPhaseTick(*ProgressTimer, engine.GetLockingStatus(), AcquiringLock,
                  {[this](const QString& text) { ProgressLabel->SetCaption(text); },
                   [this](bool enabled) { CancelButton->setEnabled(enabled); },
                   [this] { UpdateRunButtons(); },
                   [this] {
                     EndRun();
                     UpdateRunButtons();
                   },
                   [this] {
                     ReqEnginePageControl->SetActivePage(ReqEngineActiveUsersTabSheet);
                     DataModule->FillActiveUsers(ActiveUserListBox->Items());
                   },
                   [this] { ReqEnginePageControl->SetActivePage(ReqEngineProgressTabSheet); }});
    return;
  }
  switch (engine.GetStatus()) {
    case 0:
      UpdateRunButtons();
      CancelButton->setEnabled(false);
      ProgressLabel->SetCaption(ResMsg(*this, SNotStarted));
      ProgressTimer->SetEnabled(true);
      break;
    case 1:
      CancelButton->setEnabled(true);
      UpdateProgress();
      ProgressLabel->SetCaption(ResMsg(*this, SInProgress));
      ProgressTimer->SetEnabled(true);
      break;
    case 2: {
      CancelButton->setEnabled(false);
      RunAllLowLevelButton->setEnabled(true);
      RunLevelButton->setEnabled(true);
      // Outside level mode the next run starts again at level 1. In level mode CurrentLevel stays
      // at the level just finished, and the next click adds one.
      if (!LevelByLevel) {
        RunLevelButton->SetCaption(ResMsg(*this, SRunLevelByLevel));
        CurrentLevel = 1;
      }
      RunRemainLevelButton->setEnabled(LevelByLevel);
      // Called once more at the end because it updates the labels and LevelCount, which is
      // compared further down. The bars are cleared only afterwards, since this call sets them.
      UpdateProgress();
      GlobalProgressBar->SetPosition(0);
      SpecificProgressBar->SetPosition(0);
      ProgressLabel->SetCaption(ResMsg(*this, SFinished));
      ComPtr<IOVTransaction> transaction = engine.GetTransaction();
      // The result is committed only if the engine's transaction holds nothing worse than
      // warnings.
      if (transaction && transaction->Get_OnlyWarnings()) Commit();
      ComPtr<IOVTransaction> changeLog = GetTopChangeLogTransaction();
      // Without a change log there is nothing to report, so that counts as a run free of errors.
      const bool onlyWarnings = !changeLog || changeLog->Get_OnlyWarnings();
      if (LevelByLevel) {
        if (!onlyWarnings) {
          LocMessageDlg(ResMsg(*this, SLevelErrors), mtWarning, {mbOK}, 0);
          // Errors in one level end the whole level-by-level pass, so the next run begins at level
          // 1.
          ResetRunButtonClick(ResetRunButton);
        }
        // With five levels, the pass ends after level 5, while after level 4 the form waits for
        // the next click. After the reset for errors above, CurrentLevel is 1 and LevelCount 0, so
        // this branch is taken too and the finished text replaces the cancelled one.
        if (CurrentLevel >= LevelCount) {
          ResetLevels();
          ProgressLabel->SetCaption(ResMsg(*this, SFinished));
        }
      }
      EndRun();
      break;
    }
    default:
      break;
  }
  // Handles pending messages so that the new labels and bars are painted before the handler
  // returns.
  Application().ProcessMessages();
}

// Turns the engine's completion text into numbers. The trace service is optional, so both trace
// calls are skipped without it and the values are the same.
std::vector<int32_t> TOVReqEngineForm::ParseProgressionString() {
  const QString name = ClassName();
  ComPtr<IOVTraceService> trace = GetTraceService();
  if (trace) trace->Trace(4, name + QStringLiteral(".ProgressTimerTimer, call to ParseProgressionString : Enter"));
  std::vector<int32_t> values =
      TraceEngineProgression(*this, DataModule->ReqEngineService->GetCompletionText(), ReqProgressionCount);
  if (trace) trace->Trace(4, name + QStringLiteral(".ProgressTimerTimer, call to ParseProgressionString : Exit"));
  return values;
}

void TOVReqEngineForm::UpdateProgress() { ShowProgression(ParseProgressionString()); }

void TOVReqEngineForm::ShowProgression(const std::vector<int32_t>& p) {
  // In level mode the count is taken only during level 1 and kept for the later levels. The
  // end-of-pass test depends on it.
  if (!LevelByLevel || CurrentLevel == 1) LevelCount = p[3];
  ProcessedItemsLabel->SetCaption(FmtMsg(SProcessedItems, QString::number(p[0]), QString::number(p[1])));
  LevelLabel->SetCaption(FmtMsg(SLevel, QString::number(LevelByLevel ? CurrentLevel : p[2]), QString::number(LevelCount)));
  // Both numbers must be above 0, which also avoids dividing by zero. 30 of 120 items give 25, and
  // 1 of 3 gives 33 because the fraction is cut off.
  GlobalProgressBar->SetPosition(p[0] > 0 && p[1] > 0 ? int(double(p[0]) / p[1] * 100) : 0);
  SpecificProgressBar->SetPosition(p[4]);
}

void TOVReqEngineForm::CancelButtonClick(TObject*) {
  ShowCancelled();
  CancelButton->setEnabled(false);
  RunAllLowLevelButton->setEnabled(true);
  RunLevelButton->setEnabled(true);
  RunRemainLevelButton->setEnabled(LevelByLevel);
  if (LevelByLevel) {
    // The next click adds one before it runs, so stepping back repeats the cancelled level:
    // cancelling level 3 leaves 2, and the next click runs 3 again. Cancelling level 1 leaves 0,
    // which leads back to 1.
    --CurrentLevel;
  } else {
    RunLevelButton->SetCaption(ResMsg(*this, SRunLevelByLevel));
    CurrentLevel = 1;
  }
  // Covers both the stop and EndRun, so no tick is handled until the form is restored.
  Stopping = true;
  StopEngineService(*DataModule->ReqEngineService);
  EndRun();
  Stopping = false;
}

// Unlike Cancel, this gives up level mode altogether. The abort of a run and the errors found
// after a level use it as well.
void TOVReqEngineForm::ResetRunButtonClick(TObject*) {
  ShowCancelled();
  ResetLevels();
  Stopping = true;
  StopEngineService(*DataModule->ReqEngineService);
  EndRun();
  Stopping = false;
}

void TOVReqEngineForm::ShowCancelled() {
  ProgressLabel->SetCaption(ResMsg(*this, SCancelled));
  // Stops the polling before the callers shut the engine down.
  ProgressTimer->SetEnabled(false);
  GlobalProgressBar->SetPosition(0);
  SpecificProgressBar->SetPosition(0);
  ProcessedItemsLabel->SetCaption(FmtMsg(SProcessedItems, QStringLiteral("0"), QStringLiteral("0")));
  LevelLabel->SetCaption(FmtMsg(SLevel, QStringLiteral("0"), QStringLiteral("0")));
}

void TOVReqEngineForm::ResetLevels() {
  CancelButton->setEnabled(false);
  RunAllLowLevelButton->setEnabled(true);
  RunLevelButton->setEnabled(true);
  RunRemainLevelButton->setEnabled(false);
  LevelByLevel = false;
  ResetRunButton->setEnabled(false);
  RunLevelButton->SetCaption(ResMsg(*this, SRunLevelByLevel));
  // The first click on Run Level by Level does not add one, so CurrentLevel must already be 1.
  // LevelCount stays 0 until the engine next reports its progress.
  CurrentLevel = 1;
  LevelCount = 0;
  ShowLastRunInfo();
}

void TOVReqEngineForm::EndRun() {
  StartBusy();
  // The destructor runs however the method is left. It ends the busy state first and then
  // refreshes the run dates, so they are also updated after a cancelled or failed run.
  struct TFinally {
    TOVReqEngineForm* form;
    ~TFinally() {
      form->EndBusy();
      form->ShowLastRunInfo();
    }
  } finally{this};
  FinishEngineRun(*this, *DataModule->ReqEngineService, *ActiveUserListBox);
  ReqEnginePageControl->SetActivePage(ReqEngineProgressTabSheet);
  // Depends on IsEngineRunning, so it has to come after FinishEngineRun.
  UpdateRunButtons();
  SetRecommendationsRunning(false);
}

// Any one of the three is enough: a read-only applet, a running engine or an integration date that
// is not set.
bool TOVReqEngineForm::RunBlocked() {
  return GetReadOnlyApplet() || IsEngineRunning() || GetIntegrationDate() == COVAPIInvalidDateTime;
}

void TOVReqEngineForm::UpdateRunButtons() {
  const bool running = IsEngineRunning();
  const bool blocked = RunBlocked();
  if (blocked) {
    for (TButton* run : {RunAllLowLevelButton, RunLevelButton, RunRemainLevelButton}) run->setEnabled(false);
  } else {
    RunAllLowLevelButton->setEnabled(true);
    RunLevelButton->setEnabled(true);
    // Remaining levels exist only in level mode, so this button follows the flag even when runs
    // are allowed.
    RunRemainLevelButton->setEnabled(LevelByLevel);
  }
  ResetRunButton->setEnabled(LevelByLevel);
  if (RecommendationsButton >= 0) SetToolbarButtonEnabledState(RecommendationsButton, running ? 0 : -1);
  Notify(ReqRunAllowedNotification, !blocked);
  // False for the whole level-by-level pass, including the pauses between levels when no engine is
  // running.
  Notify(ReqItemSelectionNotification, !LevelByLevel && !running);
}

void TOVReqEngineForm::ShowLastRunInfo() {
  ShowEngineLastRun(*this, ParamService.get(),
                    {4795, 4794, 4796, IntegrationDateattheLastRequirementsEngineRunEdit,
                     LastRequirementsEngineRunStartDateEdit, LastRequirementsEngineRunEndDateEdit,
                     LastRequirementsEngineRunDurationEdit});
}

void TOVReqEngineForm::TransactionRefreshed() {
  TOVEngineForm::TransactionRefreshed();
  Notify(ReqReloadListsNotification, true);
  // The notification above is sent on each refresh, but a refresh set off by ShowLastRunInfo
  // itself must not call it again. PrepareEngineRun is given the same flag.
  if (Refreshing) return;
  Refreshing = true;
  ShowLastRunInfo();
  Refreshing = false;
}

void TOVReqEngineForm::TransactionReadOnlyChanged() {
  TOVEngineForm::TransactionReadOnlyChanged();
  // The read-only state is one of the conditions in RunBlocked, so the buttons have to be set
  // again.
  UpdateRunButtons();
}

QString TOVReqEngineForm::AbortRunQuestion() { return ResMsg(*this, SAbortRequirementsRun); }

// Aborting resets to level 1, so an interrupted level-by-level pass cannot be resumed.
void TOVReqEngineForm::AbortRun() { ResetRunButtonClick(ResetRunButton); }

void TOVReqEngineForm::FormCloseQuery(TObject* sender, bool& canClose) {
  TOVEngineForm::FormCloseQuery(sender, canClose);
  // Asks only if the form is really closing in the middle of a level-by-level pass. Yes ends the
  // pass and leaves canClose as the base class set it, so a refusal from there still holds; No
  // keeps the form open.
  if (!LevelByLevel || !WillClose) return;
  if (LocMessageDlg(ResMsg(*this, SCloseLevelByLevel), mtWarning, {mbYes, mbNo}, 0) == mrYes)
    LevelByLevel = false;
  else
    canClose = false;
}
