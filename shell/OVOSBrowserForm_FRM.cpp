// The object-server window: logon, the early password check, the title and scenario documents.
//
// - Logon (`TOVOSBrowserForm`, first show, through the connection service): with "/Autologon" and "/HostName:",
//   "/DatabaseName:", "/UserName:", "/UserPassword:" (switches in any case; an empty password value takes
//   `OV_USER_PASSWORD` from the environment); else the machine's "Auto Logon" key (the profile's own first;
//   "Enabled" "1", "Only If Automated" honoured; "UserPassword" sealed with the machine's key, in base64; one that
//   does not open ends the start with its reason); else the logon dialog. A refused logon ends the start: the
//   objects made are released at shut-down, no menu or document is built.
// - Early password check, for an Auto Logon (switches or key) on the embedded server only: `PrepareLogon` (from
//   `AfterConstruction`, once the profile is chosen) starts `OACheckPassword` with the same credentials on a thread
//   of its own (`StartPasswordCheck`) while the window and services are built. `main` starts it earlier still,
//   after opening the hives and before the application object (`TOVEarlyPasswordCheck`: only when the machine lists
//   no profile to choose, no usage is asked and no switch is missing; it makes its own thread Qt's main thread
//   first); `PrepareLogon` takes it over when its logon and Server settings are the same (`Take`), else starts its
//   own; one not taken ends with `main`. Before its thread starts, the early check forks the process that makes the
//   next slow check (`OAStartPasswordCheckProcess`, `orvane/server/PasswordProcess.cpp`: forked while the program
//   has one thread, it takes the stored hash and the password over a socket pair, answers one byte and ends, reaped
//   on a thread of its own; the next `OACheckPassword` ends it when it made no slow check; without an answer the
//   check runs in the program), so that Argon2id maps and faults in its 64 MiB outside the program's address space
//   and the window's thread does not wait on its lock. The check passes no meta handle (`OACheckPassword` with
//   `OA_NULL_HANDLE`: the database's own schema), so the embedded server reads the stored hash as soon as the file
//   is open and starts the slow check before the built-in schema is parsed. The embedded server's check of a
//   database not open yet opens it for the logon (scenarios, domains, the user's privileges) while the slow check
//   runs beside; a database keeps the privilege model and each user's rights it read (`Database::PrivilegesOf`)
//   until its store's change count moves (its own commits and other writers' as its reads see them), so the
//   window's logon and the first document's find them read; the logon's own check of the same password waits for it
//   and finds it known; the thread ends with the logon; its copy of the password is cleared when its check ends.
//
// - Title: the product's + " : " + user + " (" + host + ", " + database + ")" (no host for the embedded server);
//   the splash adds the user's last logon or "This is your first login...". Verb access: the user's right on the
//   verb's GUID (in a scenario document: "S" + GUID) with the form class's operations (`FindDataAppletClass`:
//   required services and fields, the actual-plan-only question); without a document, the actual-plan right.
//   Shut-down disconnects and drops the saved layouts of scenarios the database no longer has (kept when no
//   scenario name comes back). The first document is "(Actual Plan)". The inner objects answer `IOVOSBrowserForm`
//   and `IOVOSSysInfosService`; the file also registers `OVDataSet.tlb` 2.0 and `OVOSFramework.tlb` 1.0.
// - Scenario documents (`TOVOSBrowserForm::GetDocumentFormClass` answers `TOVOSDocumentForm`): the session
//   (`Session`, from the connection's by `Assign_`) opens before the base constructor runs (a delegating
//   constructor), on the actual plan when the scenario name (without one, the name) is exactly "(Actual Plan)",
//   else on that scenario. A scenario the server lacks (2091), a root of another name, a user record that is no
//   SYSUser (662) raise 15801 and 15674, logged by `OpenDocument`; a session that does not connect says why through
//   the connection's session (one not connected has no texts). The first name decides the actual plan ("Actual
//   Plan", 15621, as title).

#include "shell/OVOSBrowserForm_FRM.h"

#include <QtCore/QProcessEnvironment>
#include <QtCore/QThread>
#include <optional>

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVUtils_UNT.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/os/OVDataProtection_O.h"
#include "platform/registry/Registry.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"
#include "shell/OVSysInfos_O.h"

namespace {
const TFormResourceRegistration osBrowserResource(TOVOSBrowserForm::StaticClass(), [](TComponent&) {});
const TFormResourceRegistration osLoadingFormResource(TOVOSLoadingAndWelcomeForm::StaticClass(), [](TComponent&) {});

// Asked of a form class: whether it may run in the actual plan or a scenario.
const QString ActualPlanOnlyKey = QStringLiteral("{FF9E82C1-903F-11D2-9BD5-00805F4955AC}");

constexpr int32_t SFirstLogin = 15805;
constexpr int32_t SLastLogon = 15806;
constexpr int32_t SMissingDatabaseName = 15807;
constexpr int32_t SMissingHostName = 15808;
constexpr int32_t SMissingUserName = 15809;
constexpr int32_t SMissingUserPassword = 15810;
constexpr int32_t SUnusableAutoLogonPassword = 15811;

// The text after the switch's first ":".
QString SwitchValue(const QString& parameter) { return parameter.mid(parameter.indexOf(QLatin1Char(':')) + 1); }

// The right that is the more restrictive (2 no access, 1 read-only, 0 full).
int32_t CombineAccess(int32_t verbRight, int32_t userRight) {
  if (userRight == 2) return 2;
  if (userRight == 1 && verbRight != 2) return 1;
  return verbRight;
}
}  // namespace

// ---- TOVOSBrowserForm

ComPtr<IOVConnectionService> TOVOSBrowserForm::ConnectionService() {
  return QueryTo<IOVConnectionService>(GetFormControlerInterface());
}

void TOVOSBrowserForm::CreateBrowserInnerObject() { new TOVOSBrowserFormInnerObject(FormControler()); }

void TOVOSBrowserForm::CreateSysInfosInnerObject() {
  TOVBrowserForm::CreateSysInfosInnerObject();
  new TOVOSSysInfosInnerObject(FormControler());
}

TOVServerSettings ReadServerSettings() {
  TOVServerSettings settings{DefaultServerName, DefaultSchemaName, DefaultSchemaVersion};
  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  if (machine.OpenKeyReadOnly(ServerRegistryKey))
    for (auto [valueName, value] : {std::pair{ServerNameValueName, &settings.serverName},
                                    {SchemaNameValueName, &settings.schemaName},
                                    {SchemaVersionValueName, &settings.schemaVersion}})
      if (const QString text = machine.ReadString(valueName); !text.isEmpty()) *value = text;
  return settings;
}

std::optional<TOVAutoLogon> TOVOSBrowserForm::AutoLogon() {
  return ReadAutoLogon(CommandLineArguments(), UserRegistryProfile, StartedByAutomation(),
                       [this](const QString& stored) { return UnprotectPassword(stored); });
}

std::optional<TOVAutoLogon> TOVOSBrowserForm::ReadAutoLogon(const QStringList& arguments, const QString& profile,
                                                            bool automated,
                                                            const std::function<QString(const QString&)>& unprotect) {
  if (!FindCommandLineParam(QStringLiteral("AutoLogon"), arguments).isEmpty()) {
    QStringList values;
    const std::pair<const char*, int32_t> switches[] = {{"HostName", SMissingHostName},
                                                        {"DatabaseName", SMissingDatabaseName},
                                                        {"UserName", SMissingUserName},
                                                        {"UserPassword", SMissingUserPassword}};
    for (const auto& [name, missing] : switches) {
      const QString parameter = FindCommandLineParam(QLatin1String(name), arguments);
      if (parameter.isEmpty()) throw Exception(ShellMsg(missing));
      values << SwitchValue(parameter);
    }
    // A password on the command line is seen by every local user: an empty one comes from the environment.
    if (values[3].isEmpty())
      values[3] = QProcessEnvironment::systemEnvironment().value(QLatin1String(UserPasswordVariable));
    return TOVAutoLogon{values[0], values[1], values[2], values[3]};
  }

  TRegistry machine;
  machine.SetRootKey(HKEY_LOCAL_MACHINE);
  const QString autoLogonKey = ClientRegistryKey + QStringLiteral("\\Auto Logon");
  const bool opened =
      machine.OpenKeyReadOnly(autoLogonKey + profile) || machine.OpenKeyReadOnly(autoLogonKey);
  const bool automatic = opened && machine.ReadString(QStringLiteral("Enabled")) == QStringLiteral("1") &&
                         (machine.ReadString(QStringLiteral("Only If Automated")) != QStringLiteral("1") || automated);
  if (!automatic) return std::nullopt;
  return TOVAutoLogon{machine.ReadString(QStringLiteral("HostName")),
                      machine.ReadString(QStringLiteral("DatabaseName")), machine.ReadString(QStringLiteral("UserName")),
                      unprotect(machine.ReadString(QStringLiteral("UserPassword")))};
}

void TOVOSBrowserForm::PrepareLogon() {
  std::optional<TOVAutoLogon> logon;
  try {
    logon = AutoLogon();
  } catch (const Exception&) {
    return;  // the logon says why
  }
  // A server elsewhere is left to the logon.
  if (!logon || !logon->host.isEmpty()) return;
  // The slow check of the password runs while the window is built; the
  // logon's check of the same password waits for it and finds it known.
  const TOVServerSettings server = ReadServerSettings();
  m_passwordCheck = TOVEarlyPasswordCheck::Take(*logon, server);
  if (m_passwordCheck.joinable())
    logon->password.fill(QChar(0));
  else
    m_passwordCheck = StartPasswordCheck(server, std::move(*logon));
}

std::jthread TOVOSBrowserForm::StartPasswordCheck(const TOVServerSettings& server, TOVAutoLogon logon) {
  return std::jthread([server, logon = std::move(logon)]() mutable {
    const auto text = [](const QString& value) -> OAString { return value.utf16(); };
    // No schema is looked up first: the embedded server's slow check starts
    // on the stored hash while it reads the database's own schema. The
    // logon checks the schema.
    const OAHandle handle = OAConnectServer(text(logon.host), text(server.serverName));
    if (handle) OACheckPassword(handle, text(logon.user), text(logon.password), text(logon.database), OA_NULL_HANDLE);
    if (handle) OADisconnectServer(handle);
    logon.password.fill(QChar(0));
  });
}

// ---- TOVEarlyPasswordCheck

namespace {
TOVEarlyPasswordCheck* offeredCheck = nullptr;  // GUI thread only
}  // namespace

TOVEarlyPasswordCheck::TOVEarlyPasswordCheck(const QStringList& arguments) {
  // A profile to choose may name another logon.
  if (AsksForUsage(arguments) || HasUserProfiles()) return;
  // A missing switch is the window's to tell.
  if (!FindCommandLineParam(QStringLiteral("AutoLogon"), arguments).isEmpty())
    for (const char* name : {"HostName", "DatabaseName", "UserName", "UserPassword"})
      if (FindCommandLineParam(QLatin1String(name), arguments).isEmpty()) return;
  std::optional<TOVAutoLogon> logon;
  try {
    logon = TOVOSBrowserForm::ReadAutoLogon(arguments, QString(), IsStartedByAutomation(arguments),
                                            [](const QString& stored) {
                                              return stored.isEmpty() ? QString()
                                                                      : QString::fromUtf8(UnprotectMachineText(stored));
                                            });
  } catch (const std::exception&) {
    return;  // the window's logon says why
  }
  if (!logon || !logon->host.isEmpty()) return;
  m_server = ReadServerSettings();
  m_logon = *logon;
  logon->password.fill(QChar(0));
  // Argon2id's memory is mapped in a process of its own, forked while this
  // one has a single thread: the window's thread, which maps libraries and
  // memory meanwhile, would wait while the check's pages are faulted in.
  OAStartPasswordCheckProcess();
  // Qt takes the first thread that asks for its thread data as the main
  // thread: this one, before the check's, which may ask before the
  // application exists.
  QThread::currentThread();
  m_thread = TOVOSBrowserForm::StartPasswordCheck(m_server, m_logon);
  offeredCheck = this;
}

TOVEarlyPasswordCheck::~TOVEarlyPasswordCheck() {
  if (offeredCheck == this) offeredCheck = nullptr;
  m_logon.password.fill(QChar(0));
}

bool TOVEarlyPasswordCheck::Offered() { return offeredCheck; }

std::jthread TOVEarlyPasswordCheck::Take(const TOVAutoLogon& logon, const TOVServerSettings& server) {
  TOVEarlyPasswordCheck* check = offeredCheck;
  if (!check || check->m_logon != logon || check->m_server != server) return {};
  offeredCheck = nullptr;
  check->m_logon.password.fill(QChar(0));
  return std::move(check->m_thread);
}

bool TOVOSBrowserForm::Logon() {
  if (!TOVBrowserForm::Logon()) return false;
  const TOVServerSettings server = ReadServerSettings();
  ComPtr<IOVConnectionService> connection = ConnectionService();
  if (!connection) return false;
  // The plug-ins' modules load while the password check goes on.
  if (m_passwordCheck.joinable()) LoadPlugInModules();
  if (const std::optional<TOVAutoLogon> logon = AutoLogon())
    connection->ConnectWith(logon->host, server.serverName, server.schemaName, server.schemaVersion, logon->database,
                            logon->user, logon->password);
  else
    connection->Connect(server.serverName, server.schemaName, server.schemaVersion);
  if (m_passwordCheck.joinable()) m_passwordCheck.join();
  return connection->Get_Connected();
}

void TOVOSBrowserForm::Logoff() {
  try {
    TOVBrowserForm::Logoff();
    if (ComPtr<IOVConnectionService> connection = ConnectionService())
      if (connection->Get_Connected()) connection->Disconnect();
  } catch (...) {
  }
}

void TOVOSBrowserForm::ShutDown() {
  try {
    CleanScenarioLayouts();
  } catch (...) {
  }
  TOVBrowserForm::ShutDown();
}

void TOVOSBrowserForm::CleanScenarioLayouts() {
  ComPtr<IOVConnectionService> connection = ConnectionService();
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  ComPtr<IOVDatabase> database = session ? session->Get_Database() : nullptr;
  if (!database) return;
  ComPtr<IOVStringList> names = database->Get_RootTransactionNames();
  QStringList scenarios;
  for (int32_t n = 0; names && n < names->Get_Count(); ++n) scenarios << names->Get_Strings(n);
  // No name at all is also what names that could not be read look like: that
  // is no reason to forget every scenario's layout.
  if (scenarios.isEmpty()) return;
  const QString documentsKey = ClientRegistryKey + QStringLiteral("\\Documents");
  TRegistry user;
  if (!user.OpenKeyReadOnly(documentsKey)) return;
  for (const QString& document : user.GetKeyNames()) {
    const QString key = documentsKey + QLatin1Char('\\') + document;
    TRegistry layout;
    if (!layout.OpenKeyReadOnly(key)) continue;
    const QString scenario = layout.ReadString(QStringLiteral("FirstContainedFormName"));
    layout.CloseKey();
    if (!scenario.isEmpty() && !scenarios.contains(scenario, Qt::CaseInsensitive) &&
        scenario.compare(ActualPlanDocumentName, Qt::CaseInsensitive) != 0)
      DeleteRegistryKeys(key);
  }
}

QString TOVOSBrowserForm::UnprotectPassword(const QString& stored) {
  if (stored.isEmpty()) return {};
  try {
    return QString::fromUtf8(UnprotectMachineText(stored));
  } catch (const EOVDataProtectionError& e) {
    throw Exception(ShellFmtMsg(SUnusableAutoLogonPassword, VarArrayOf({OleVariant(e.Message())})));
  }
}

QString TOVOSBrowserForm::GetApplicationTitle() {
  QString title = TOVBrowserForm::GetApplicationTitle();
  ComPtr<IOVConnectionService> connection = ConnectionService();
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  if (!session) return title;
  ComPtr<IOVDatabase> database = session->Get_Database();
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  ComPtr<IOVServer> server = schema ? schema->Get_Server() : nullptr;
  const QString host = server ? server->Get_HostName() : QString();
  title += QStringLiteral(" : ") + connection->Get_UserName() + QStringLiteral(" (");
  if (!host.isEmpty()) title += host + QStringLiteral(", ");
  return title + (database ? database->Get_Name() : QString()) + QLatin1Char(')');
}

QString TOVOSBrowserForm::GetToolUserName() {
  ComPtr<IOVConnectionService> connection = ConnectionService();
  return connection ? connection->Get_UserName() : QString();
}

QString TOVOSBrowserForm::GetToolUserPassword() {
  ComPtr<IOVConnectionService> connection = ConnectionService();
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  return session ? session->Get_Password() : QString();
}

void TOVOSBrowserForm::GetUpdateCommand(const QString& updateClsID, const QString& codebase, QStringList& command,
                                        int32_t availableVersion) {
  TOVBrowserForm::GetUpdateCommand(updateClsID, codebase, command, availableVersion);
  command << QStringLiteral("AutoLogon");
}

QString TOVOSBrowserForm::GetUpdateInput() {
  ComPtr<IOVConnectionService> connection = ConnectionService();
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  if (!session) return {};
  ComPtr<IOVDatabase> database = session->Get_Database();
  ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
  ComPtr<IOVServer> server = schema ? schema->Get_Server() : nullptr;
  return QStringLiteral("HostName:%1\nDatabaseName:%2\nUserName:%3\nUserPassword:%4\n")
      .arg(server ? server->Get_HostName() : QString(), database ? database->Get_Name() : QString(),
           connection->Get_UserName(), session->Get_Password());
}

TOVLoadingAndWelcomeForm* TOVOSBrowserForm::GetLoadingFormClass(const QString& caption, IOVContainerForm* container) {
  return TOVForm::Create<TOVOSLoadingAndWelcomeForm>(TOVContainedFormArgs{caption, container, {}, 0, {}});
}

TOVDocumentFormClass TOVOSBrowserForm::GetDocumentFormClass() { return &CreateDocumentForm<TOVOSDocumentForm>; }

void TOVOSBrowserForm::GetLastDocument(QString& name, bool& readOnly) {
  name = ActualPlanDocumentName;
  readOnly = false;
}

void TOVOSBrowserForm::RestoreOpenedDocuments() {
  const QString scenario = FindCommandLineParam(QStringLiteral("Scenario:"), CommandLineArguments());
  if (scenario.isEmpty())
    TOVBrowserForm::RestoreOpenedDocuments();
  else
    OpenDocument(SwitchValue(scenario), false, QString());
}

void TOVOSBrowserForm::RegisterTypeLibraries() {
  TOVBrowserForm::RegisterTypeLibraries();
  RegisterTypeLibrary(QStringLiteral("OVDataSet.tlb"), LIBID_OVDataSet, 2, 0);
  RegisterTypeLibrary(QStringLiteral("OVOSFramework.tlb"), LIBID_OVOSFramework, 1, 0);
}

int32_t TOVOSBrowserForm::GetClassID(const OleVariant& objectClass) {
  const int32_t inherited = TOVBrowserForm::GetClassID(objectClass);
  if (objectClass.VarType() != varOleStr && objectClass.VarType() != varString) return inherited;
  ComPtr<IOVConnectionService> connection = ConnectionService();
  ComPtr<IOVSession> session = connection ? connection->Get_Session() : nullptr;
  if (!session) return inherited;
  const int32_t id = session->GetClassID(objectClass.ToString());
  return id == COVAPIInvalidClassID ? 0 : id;
}

int32_t TOVOSBrowserForm::GetVerbDefaultAccessRight(const QString& verbGUID, IUnknown* document) {
  const int32_t right = TOVBrowserForm::GetVerbDefaultAccessRight(verbGUID, document);
  if (right == VerbNoAccess) return right;
  ComPtr<IOVConnectionService> connection = ConnectionService();
  if (!connection) return right;
  ComPtr<IOVOSDocumentForm> osDocument = QueryTo<IOVOSDocumentForm>(document);
  ComPtr<IOVSession> session = osDocument ? osDocument->Get_Session() : nullptr;
  int32_t access = 0;
  if (session) {
    access = connection->GetAccess(verbGUID, session->Get_InActualPlan());
  } else {
    // Offered when a scenario allows it; CheckVerbAccess runs it only with the actual plan's right.
    access = connection->GetAccess(verbGUID, true);
    if (access == VerbNoAccess) access = connection->GetAccess(verbGUID, false);
  }
  return CombineAccess(right, access);
}

void TOVOSBrowserForm::CheckVerbAccess(const QString& verbGUID, IUnknown* document, QString& reason,
                                       IOVPlugIn* plugIn, int32_t& right) {
  TOVBrowserForm::CheckVerbAccess(verbGUID, document, reason, plugIn, right);
  if (right == VerbNoAccess) return;
  ComPtr<IOVConnectionService> connection = ConnectionService();
  if (!connection) return;
  ComPtr<IOVSession> session;
  bool actualPlan = true;
  if (ComPtr<IOVOSDocumentForm> osDocument = QueryTo<IOVOSDocumentForm>(document)) {
    session = osDocument->Get_Session();
    if (session) actualPlan = session->Get_InActualPlan();
  }
  if (!session) {
    session = connection->Get_Session();
    // Without a document the verb works on the actual plan.
    right = CombineAccess(right, connection->GetAccess(verbGUID, true));
    if (right == VerbNoAccess) return;
  }
  if (!session || !plugIn) return;
  ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(verbGUID);
  const TOVContainedFormClass formClass = verb ? FindContainedFormClass(verb->Get_FormClass()) : TOVContainedFormClass();
  if (!formClass) return;

  TOVRequiredClassesList classes;
  formClass.RequiredClasses(classes);
  for (int i = 0; i < classes.Count() && right != VerbNoAccess; ++i) {
    const TOVRequiredClassInfos& entry = classes.GetClassInfos(i);
    const int32_t id = RequiredClassID(session.get(), entry.ClassRef);
    if (id == COVAPIInvalidClassID) {
      if (!entry.Optional) right = VerbNoAccess;
      continue;
    }
    const int32_t access = session->GetClassAccess(id, true);
    if (entry.Optional) continue;
    if (access == 3)
      right = VerbNoAccess;
    else if (access == 0 && entry.NeedsWriteAccess)
      right = 1;
  }

  if (const TOVDataAppletClassOperations operations = FindDataAppletClass(formClass.ClassType());
      right != VerbNoAccess && operations.RequiredServices) {
    TOVRequiredServicesList services;
    operations.RequiredServices(services);
    ComPtr<IOVDatabase> database = session->Get_Database();
    ComPtr<IOVSchema> schema = database ? database->Get_Schema() : nullptr;
    for (int i = 0; i < services.Count() && right != VerbNoAccess; ++i) {
      const TOVRequiredServiceInfos& entry = services.GetServiceInfos(i);
      if (entry.Optional) continue;
      if (!schema || !schema->IsDBServiceNameValid(entry.ServiceName) ||
          session->GetDBServiceAccess(entry.ServiceName) == 3)
        right = VerbNoAccess;
    }
    TOVRequiredFieldsList fields;
    if (operations.RequiredFields) operations.RequiredFields(fields);
    for (int i = 0; i < fields.Count() && right != VerbNoAccess; ++i) {
      const TOVRequiredFieldInfos& entry = fields.GetFieldInfos(i);
      if (entry.Optional) continue;
      const int32_t id = RequiredClassID(session.get(), entry.ClassRef);
      const OAFieldDescription* description =
          id == COVAPIInvalidClassID ? nullptr : session->GetFieldDescription(id, entry.FieldName, false);
      if (!description || (IsRealFieldDescription(description) && session->GetFieldAccess(id, entry.FieldName) == 3))
        right = VerbNoAccess;
    }
  }

  if (right == VerbNoAccess) return;
  int32_t messageID = 0;
  const OleVariant allowed = formClass.GetClassInfos(ActualPlanOnlyKey, OleVariant(actualPlan), messageID);
  if (messageID > 0) reason = ShellMsg(messageID);
  if (!VarIsClear(allowed) && !allowed.ToBool()) right = VerbNoAccess;
}

int32_t TOVOSBrowserForm::GetFieldAccess(int32_t classID, const QString& fieldName, IOVOSDocumentForm* document) {
  ComPtr<IOVSession> session = document ? document->Get_Session() : nullptr;
  if (!session)
    if (ComPtr<IOVConnectionService> connection = ConnectionService()) session = connection->Get_Session();
  if (!session) throw Exception(QStringLiteral("Not connected to the object server."));
  return session->GetFieldAccess(classID, fieldName);
}

// ---- TOVOSBrowserFormInnerObject

int32_t TOVOSBrowserFormInnerObject::GetFieldAccess(int32_t classID, const QString& fieldName,
                                                    IOVOSDocumentForm* document) {
  return SafeCall([&] {
    auto* browser = dynamic_cast<TOVOSBrowserForm*>(GetControledForm());
    if (!browser) throw Exception(QStringLiteral("Internal Error! The main window is gone."));
    return browser->GetFieldAccess(classID, fieldName, document);
  });
}

// ---- TOVOSLoadingAndWelcomeForm

QString TOVOSLoadingAndWelcomeForm::GetWelcomeText() {
  QString text = TOVLoadingAndWelcomeForm::GetWelcomeText() + QStringLiteral("\r\r");
  ComPtr<IOVConnectionService> connection = QueryTo<IOVConnectionService>(GBrowserForm.get());
  const double lastLogin = connection ? connection->Get_LastLogin() : 0;
  if (lastLogin != 0) return text + ShellFmtMsg(SLastLogon, VarArrayOf({OleVariant(SysDateToStr(lastLogin))}));
  return text + ShellMsg(SFirstLogin);
}
