/*
 * Gives forms that run an engine their common handling of scenarios, locks and closing. The data
 * module turns a transaction into a scenario name, finds that scenario's record and uses its ID to
 * look for scenarios below it. While a lock is awaited, each timer tick passes a status to the
 * form, which updates its display through the given view and decides whether the timer goes on. A
 * close request is judged by whether the form is already closing, an engine runs or a lock channel
 * has a caller.
 */
#include "plugins/synchronized_planning/OVEngineForm_FRM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StringLists.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningTexts_UNT.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"

namespace {

constexpr int32_t SLockNotStarted = 12336, SLockFailed = 12337, SLockInProgress = 12338, SLockSuccessful = 12339;
// Milliseconds between lock polls. The second value is tested before the interval is doubled, so
// from 500 the waits go 1000, 2000, 4000 and then stay there.
constexpr uint32_t LockPollInterval = 500, LongestLockPollInterval = 3200;

// Creates both tables for a new module instance. Construct uses them without a null check, so they
// must exist before it runs. Both read the same table and differ only in the filters Construct
// adds.
const TFormResourceRegistration enginesModuleResource(TOVEnginesDatamodule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVEnginesDatamodule&>(instance);
  for (auto [member, name] : {std::pair{&TOVEnginesDatamodule::ScenarioTable, "ScenarioTable"},
                              std::pair{&TOVEnginesDatamodule::SubScenarioTable, "SubScenarioTable"}}) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
    table->SetTableName(QStringLiteral("_DBTransaction"));
    table->SetRecordCacheSize(10);
    table->SetUserDefinedFields(false);
    table->SetReadOnly(true);
    module.*member = table;
  }
});

const TFormResourceRegistration engineFormResource(TOVEngineForm::StaticClass(), [](TComponent&) {});

}  // namespace

void TOVEnginesDatamodule::Construct() {
  TOVDataModule::Construct();
  ScenarioTable->AddFieldByName(QStringLiteral("Name"));
  ScenarioTable->AddFieldByName(QStringLiteral("IsVersion"));
  AddOVFilter(*ScenarioTable, QStringLiteral("IsVersion"), ovapicoEqual, OleVariant(true));
  SubScenarioTable->AddFieldByName(QStringLiteral("ParentP"));
  SubScenarioTable->AddFieldByName(QStringLiteral("IsVersion"));
  AddOVFilter(*SubScenarioTable, QStringLiteral("IsVersion"), ovapicoEqual, OleVariant(true));
  // The -1 only holds the place: HasSubScenarios sets the real parent ID before it opens the
  // table.
  m_parentCondition = AddOVFilter(*SubScenarioTable, QStringLiteral("ParentP"), ovapicoEqual, OleVariant(int32_t(-1)));
  for (TOVTable* table : {ScenarioTable, SubScenarioTable}) {
    // The long-operation test reads the record position, which a closed table has not.
    table->BeforeOpen = [this](TDataSet* d) {
      if (d->Active()) StartLongOperation(d);
    };
    table->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };
    table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    table->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
  }
}

QString ScenarioNameOf(IUnknown* transaction) {
  if (!transaction) return {};
  if (ComPtr<IOVScenario> scenario = QueryTo<IOVScenario>(transaction)) return scenario->Get_Name();
  // A session's root stands for the scenario the session was opened on (none for the actual plan).
  ComPtr<IOVBaseTransaction> base = QueryTo<IOVBaseTransaction>(transaction);
  ComPtr<IOVSession> session = base ? base->Get_Session() : nullptr;
  // Compares object identities, because two interface pointers to one COM object may differ. A
  // transaction that is not its session's root gets an empty name.
  if (!session || IdentityOf(session->Get_RootTransaction().get()) != IdentityOf(transaction)) return {};
  return session->Get_RootTransactionName();
}

bool TOVEnginesDatamodule::HasSubScenarios(IUnknown* transaction) {
  const QString name = ScenarioNameOf(transaction);
  if (name.isEmpty()) return false;
  // Closes the scenario table on every return below, including the one taken when the name isn't
  // found.
  struct TCloseScenarios {
    TOVTable* table;
    ~TCloseScenarios() { table->Close(); }
  } closeScenarios{ScenarioTable};
  ScenarioTable->Open();
  if (!ScenarioTable->Locate(QStringLiteral("Name"), OleVariant(name), {})) return false;
  // The ID must be read while the table stands on the located record, and set before the
  // subscenario table opens with it as its filter.
  m_parentCondition->SetFieldValue(OleVariant(ScenarioTable->GetRecordID()));
  SubScenarioTable->Open();
  const bool found = !SubScenarioTable->IsEmpty();
  SubScenarioTable->Close();
  return found;
}

void TOVEnginesDatamodule::FillActiveUsers(TStrings& lines) {
  lines.Clear();
  if (TOVDBService* service = GetLockingEngineService()) AddLockingUsers(service->GetLockingText(), lines);
}

// Adds to the lines without clearing them. "A;B" and "A;B;" both give A and B, while "A;;B" also
// gives an empty line between them; only an empty tail is dropped.
void AddLockingUsers(QString text, TStrings& lines) {
  for (qsizetype at = text.indexOf(u';'); at >= 0; at = text.indexOf(u';')) {
    lines.Add(text.left(at));
    text = text.mid(at + 1);
  }
  if (!text.isEmpty()) lines.Add(text);
}

bool TOVEngineForm::IsEngineRunning() {
  ComPtr<IOVMasterData> master = GetMasterInterface();
  int32_t count = 0;
  // Without a master, or when the key count can't be read, the engine counts as not running.
  return master && master->Get_KeyCount(EngineRunningKey, count) == S_OK && count > 0;
}

double TOVEngineForm::GetIntegrationDate() {
  ComPtr<IOVOSDocumentForm> document = GetOSDocumentForm();
  ComPtr<IOVQuorvinDocumentForm> quorvin = document ? QueryTo<IOVQuorvinDocumentForm>(document.get()) : nullptr;
  return quorvin ? quorvin->Get_LastOnHandUpdate() : COVAPIInvalidDateTime;
}

void TOVEngineForm::FormCloseQuery(TObject* sender, bool& canClose) {
  if (GetIsClosing())
    canClose = true;
  else if (IsEngineRunning()) {
    // A close the user asked for is told that the run goes on, and may stop it.
    canClose = WillClose && LocMessageDlg(AbortRunQuestion(), mtWarning, {mbYes, mbNo}, 0) == mrYes;
    if (!canClose) return;
    AbortRun();
    // Asks again after the abort, since a run that is still going must keep the form open.
    if (IsEngineRunning())
      canClose = false;
    else
      TOVDataAppletForm::FormCloseQuery(sender, canClose);
  }
  else if (GetLockChannelCaller())
    canClose = !WillClose;
  else
    TOVDataAppletForm::FormCloseQuery(sender, canClose);
}

void TOVEngineForm::LockPhaseTick(TTimer& timer, int32_t lockingStatus, bool& acquiringLock,
                                  const TOVLockPhaseView& view) {
  // Stops the timer so that no further tick arrives while this one is handled. Statuses 0, 2 and 3
  // start it again; 1 and unknown values leave it off.
  timer.SetEnabled(false);
  switch (lockingStatus) {
    case 0:
      view.SetStatus(ResMsg(*this, SLockNotStarted));
      view.UpdateRunButtons();
      view.EnableCancel(false);
      timer.SetEnabled(true);
      break;
    case 1:
      view.SetStatus(ResMsg(*this, SLockFailed));
      view.EnableCancel(false);
      view.EndRun();
      break;
    case 2:
      view.SetStatus(ResMsg(*this, SLockInProgress));
      view.EnableCancel(true);
      view.ShowActiveUsers();
      if (timer.Interval() < LongestLockPollInterval) timer.SetInterval(timer.Interval() * 2);
      timer.SetEnabled(true);
      break;
    case 3:
      view.SetStatus(ResMsg(*this, SLockSuccessful));
      view.EnableCancel(true);
      acquiringLock = false;
      view.ShowProgress();
      // Waiting may have lengthened the interval, so progress polling starts again at 500.
      timer.SetInterval(LockPollInterval);
      timer.SetEnabled(true);
      break;
    default:
      break;
  }
  Application().ProcessMessages();
}
