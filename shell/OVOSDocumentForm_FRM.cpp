// The object-server document form: the session's event handler.
//
// - The document form is the session's `IOVProxyEventHandler` (uncounted): lock requests and releases of its plan
//   (112, 117) go to the event log as 15802 (flag "true", any case), 15803 or 15804; signal and class events to the
//   applets (`NotifyContained`); safecall, trace and error lines to the window's handlers; a handler's failure to
//   `HandleException`, never back into the data layer. The form channels (created, closing) subscribe the session
//   to the classes its applets answer through `IOVDataSource::Get_ClassesUsed` (declared in `OVOSFramework_TLB`),
//   left at close or when the document is freed without closing. At the first show a read-write document whose
//   probe transaction gets only read access turns read-only (broadcast on its channel; the menu ticks it).
//   `TOVOSDocumentFormInnerObject` answers `IOVOSDocumentForm` (`TOVDocumentFormSlots` forwards `IOVDocumentForm`).

#include "shell/OVOSDocumentForm_FRM.h"

#include <QtCore/QScopeGuard>
#include <set>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Proxy.h"
#include "data/OVDataSet_CO_Session.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "shell/OVBrowserForm_FRM.h"

namespace {
const TFormResourceRegistration osDocumentFormResource(TOVOSDocumentForm::StaticClass(), [](TComponent& instance) {
  static_cast<TForm&>(instance).SetBounds(0, 0, 500, 350);
});

constexpr int32_t SActualPlan = 15621;
constexpr int32_t SUserUnknownInScenario = 15674;
constexpr int32_t SScenarioDeleted = 15801;
constexpr int32_t SLockRequestEnforced = 15802;
constexpr int32_t SLockRequest = 15803;
constexpr int32_t SLockReleased = 15804;
// The class the logged-on user's record must belong to in a scenario.
constexpr int32_t UserClassID = 662;

// Why the session did not connect: its own text for the code, else the
// connection's (a session that is not connected has no texts).
QString ConnectFailure(IOVSession* session, IOVSession* connected) {
  const int32_t code = session->Get_LastError();
  if (QString text = session->GetErrorText(code); !text.isEmpty()) return text;
  if (QString text = connected->GetErrorText(code); !text.isEmpty()) return text;
  return QStringLiteral("The object server refused the session (%1).").arg(code);
}
}  // namespace

ComPtr<IOVSession> TOVOSDocumentForm::OpenSession(const TOVDocumentFormArgs& args) {
  ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(args.Container.get());
  ComPtr<IOVSession> connected = connection ? connection->Get_Session() : nullptr;
  if (!connected) throw Exception(QStringLiteral("Not connected to the object server."));
  ComPtr<IOVSession> session(new TOVSessionInterface);
  auto disconnect = qScopeGuard([&session] { session->Disconnect(); });
  session->Assign_(connected.get());
  const QString scenario = args.ScenarioName.isEmpty() ? args.Name : args.ScenarioName;
  const bool actualPlan = scenario == ActualPlanDocumentName;
  if (!actualPlan) session->Set_RootTransactionName(scenario);
  if (!session->CheckConnected()) {
    if (!actualPlan && session->Get_LastError() == OA_NO_SUCH_SCENARIO) throw Exception(ShellMsg(SScenarioDeleted));
    throw Exception(ConnectFailure(session.get(), connected.get()));
  }
  if (!actualPlan) {
    ComPtr<IOVBaseTransaction> root = session->Get_RootTransaction();
    if (!root || root->Get_Name() != session->Get_RootTransactionName()) throw Exception(ShellMsg(SScenarioDeleted));
    if (!root->IsA(UserClassID, connection->Get_UserID())) throw Exception(ShellMsg(SUserUnknownInScenario));
  }
  disconnect.dismiss();
  return session;
}

TOVOSDocumentForm::TOVOSDocumentForm(const TOVDocumentFormArgs& args) : TOVOSDocumentForm(args, OpenSession(args)) {}

TOVOSDocumentForm::TOVOSDocumentForm(const TOVDocumentFormArgs& args, ComPtr<IOVSession> session)
    : TOVDocumentForm(args), Session(std::move(session)) {
  Session->RegisterEventHandler(this);
}

TOVOSDocumentForm::~TOVOSDocumentForm() {
  if (!Session) return;
  Session->UnregisterEventHandler(this);
  Session->Disconnect();
  Session.Reset();
}

void TOVOSDocumentForm::CreateInnerObjects() { new TOVOSDocumentFormInnerObject(FormControler()); }

HRESULT TOVOSDocumentForm::QueryInterface(const TGUID& iid, void** obj) {
  return QueryProxyEventHandler(this, iid, obj);
}

// ---- the form channels

void TOVOSDocumentForm::AfterRegistrationWithContainer() {
  TOVDocumentForm::AfterRegistrationWithContainer();
  if (!GetBrowserForm()) return;
  ComPtr<IOVBroadcastSubscriber> subscriber = QueryTo<IOVBroadcastSubscriber>(GetFormControlerInterface());
  for (const QString& channel : {COVFormCreatedChannel, COVFormClosingChannel})
    GetBroadcastService()->ConnectToChannel(channel, subscriber.get());
  m_inFormChannels = true;
}

void TOVOSDocumentForm::LeaveFormChannels() {
  if (!m_inFormChannels) return;
  m_inFormChannels = false;
  ComPtr<IOVBroadcastSubscriber> subscriber = QueryTo<IOVBroadcastSubscriber>(GetFormControlerInterface());
  for (const QString& channel : {COVFormCreatedChannel, COVFormClosingChannel})
    GetBroadcastService()->DisconnectFromChannel(channel, subscriber.get());
}

void TOVOSDocumentForm::BeforeClose() {
  TOVDocumentForm::BeforeClose();
  LeaveFormChannels();
}

// Freed without closing: the broadcast service must not keep the form.
void TOVOSDocumentForm::BeforeUnregistrationFromContainer() {
  LeaveFormChannels();
  TOVDocumentForm::BeforeUnregistrationFromContainer();
}

std::vector<int32_t> TOVOSDocumentForm::ClassesOfApplet(const OleVariant& form) {
  ComPtr<IUnknown> unknown = form.ToUnknown();
  ComPtr<IOVContainedForm> contained = unknown ? QueryTo<IOVContainedForm>(unknown.get()) : nullptr;
  int32_t type = 0;
  if (!contained || contained->Get_FormType(type) < 0 || type != FormTypeApplet) return {};
  ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(GetFormControlerInterface());
  if (!IsContainerFor(self.get(), contained.get())) return {};
  ComPtr<IOVDataSource> source = QueryTo<IOVDataSource>(unknown.get());
  OleVariant ids;
  if (!source || source->Get_ClassesUsed(ids) < 0) return {};
  std::set<int32_t> sorted;
  if (ids.IsArray())
    for (int32_t i = ids.ArrayLowBound(); i <= ids.ArrayHighBound(); ++i) sorted.insert(ids.GetElement(i).ToInteger());
  return {sorted.begin(), sorted.end()};
}

void TOVOSDocumentForm::ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) {
  TOVDocumentForm::ReceiveBroadcast(channel, sender, data);
  const bool created = channel.compare(COVFormCreatedChannel, Qt::CaseInsensitive) == 0;
  if (!created && channel.compare(COVFormClosingChannel, Qt::CaseInsensitive) != 0) return;
  try {
    for (int32_t id : ClassesOfApplet(data))
      if (created)
        Session->SubscribeToClassEvents(id, true, true, true, true);
      else
        Session->UnsubscribeFromClassEvents(id);
  } catch (...) {
    // A form without a class list subscribes nothing.
  }
}

// ---- the plan

void TOVOSDocumentForm::Refresh() {
  TOVDocumentForm::Refresh();
  if (ComPtr<IOVBaseTransaction> root = Session->Get_RootTransaction()) root->Refresh();
}

void TOVOSDocumentForm::BeforeFormIsVisible() {
  TOVDocumentForm::BeforeFormIsVisible();
  if (!ReadOnlyToggleEnabled) return;  // opened read-only
  ComPtr<TOVTransactionInterface> probe(new TOVTransactionInterface);
  const auto disconnect = qScopeGuard([&probe] {
    probe->Disconnect();
    probe->Set_ParentTransaction(nullptr);
  });
  probe->Set_ParentTransaction(Session->Get_RootTransaction().get());
  probe->Connect();
  if (!probe->Get_ReadOnly()) return;
  // Only read access: another user may hold the plan's lock. The user may
  // leave read-only mode later.
  ReadOnly = true;
  Broadcast(DocumentChannel, OleVariant(true), true);
}

QString TOVOSDocumentForm::GetDocumentTitle() {
  return IsActualPlan() ? ShellMsg(SActualPlan) : TOVDocumentForm::GetDocumentTitle();
}

QString TOVOSDocumentForm::GetClassNameForID(int32_t classID) { return Session->GetClassName(classID); }

// ---- the session's events

void TOVOSDocumentForm::ProxyEvent(IOVProxy*, int32_t eventType, OleVariant& params) {
  try {
    switch (eventType) {
      case COVProxyEventAPIEvent: HandleServerEvent(params); break;
      case COVProxyEventSignalRaised: NotifyContained(COVSignalRaisedNotification, params); break;
      case COVProxyEventSignalChanged: NotifyContained(COVSignalChangedNotification, params); break;
      case COVProxyEventClassNotification: NotifyContained(COVClassNotification, params); break;
      case COVProxyEventSafecallError:
        HandleSafeCallException(params.GetElement(0).ToString(), params.GetElement(1).ToString(),
                                params.GetElement(2).ToInteger(), params.GetElement(3).ToString(),
                                params.GetElement(4).ToBool());
        break;
      case COVProxyEventTrace:
        GetTraceService()->Trace(ConvertDBTraceLevel(params.GetElement(0).ToInteger()),
                                 params.GetElement(1).ToString());
        break;
      case COVProxyEventErrorLine:
        GetEventLogService()->LogEvent(ConvertDBTraceLevel(params.GetElement(0).ToInteger()),
                                       params.GetElement(1).ToString());
        break;
      default: break;
    }
  } catch (...) {
    // Nothing goes back into the data layer, which called from its own dispatch.
    Application().HandleException(this);
  }
}

void TOVOSDocumentForm::HandleServerEvent(const OleVariant& params) {
  if (params.GetElement(1).ToInteger() != ovapievServerEvent) return;
  const int32_t code = params.GetElement(2).ToInteger();
  if (code != OA_EVENT_LOCK_REQUESTED && code != OA_EVENT_LOCK_RELEASED) return;
  const OleVariant values = params.GetElement(3);
  const auto value = [&values](int32_t n) {
    return values.IsArray() && values.ArrayLowBound() + n <= values.ArrayHighBound()
               ? VarToStr(values.GetElement(values.ArrayLowBound() + n))
               : QString();
  };
  const OleVariant title(GetDocumentTitle());
  QString text;
  if (code == OA_EVENT_LOCK_RELEASED) {
    text = ShellFmtMsg(SLockReleased, VarArrayOf({title}));
  } else if (value(3).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    text = ShellFmtMsg(SLockRequestEnforced,
                       VarArrayOf({title, OleVariant(value(1)), OleVariant(value(2).trimmed().toInt())}));
  } else {
    text = ShellFmtMsg(SLockRequest, VarArrayOf({title, OleVariant(value(1))}));
  }
  GetEventLogService()->LogEvent(EventInformation, text);
}

// ---- TOVOSDocumentFormInnerObject

TOVOSDocumentForm* TOVOSDocumentFormInnerObject::GetOSDocument() const {
  return dynamic_cast<TOVOSDocumentForm*>(GetContainedForm());
}

ComPtr<IOVSession> TOVOSDocumentFormInnerObject::Get_Session() {
  return SafeCall([&] {
    TOVOSDocumentForm* document = GetOSDocument();
    return document ? document->Session : ComPtr<IOVSession>();
  });
}

bool TOVOSDocumentFormInnerObject::Get_IsActualPlan() {
  return SafeCall([&] {
    TOVOSDocumentForm* document = GetOSDocument();
    return document && document->IsActualPlan();
  });
}
