#include "services/connection/OVConnectionService_CO.h"

#include <QtCore/QScopeGuard>
#include <cstring>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "osframework/OVOSFrameworkUtils_UNT.h"
#include "platform/com/SafeCall.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/SysUtils.h"
#include "services/connection/OVLogonForm_FRM.h"
#include "services/connection/OVReconnectForm_FRM.h"

namespace {
const QString CRCR = QStringLiteral("\r\r");

QString ExceptionMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

// The platform's text for an operating-system error code.
QString SystemErrorText(int32_t code) { return QString::fromLocal8Bit(std::strerror(code)); }
}  // namespace

int32_t ConvertAccess(int32_t serverValue) {
  switch (serverValue) {
    case 1:
      return 0;
    case 2:
      return 1;
    default:
      return 2;
  }
}

// ---- the user tables

TOVConnectionServiceDataModule::TOVConnectionServiceDataModule()
    : Transaction(std::make_unique<TOVTransaction>()),
      SYSUserTable(std::make_unique<TOVTable>()),
      BOUserTable(std::make_unique<TOVTable>()),
      BOUserDataSource(std::make_unique<TDataSource>(nullptr)),
      BOAccessRightTable(std::make_unique<TOVTable>()) {
  Transaction->SetName(QStringLiteral("Transaction"));
  Transaction->SetReadOnly(true);
  Transaction->SetRestartOnErrors(false);
  Transaction->SetCanCommit(false);
  SYSUserTable->SetName(QStringLiteral("SYSUserTable"));
  SYSUserTable->SetTableName(QStringLiteral("SYSUser"));
  SYSUserTable->SetIndexName(QStringLiteral("primaryPV"));
  SYSUserTable->SetReadOnly(true);
  SYSUserTable->SetTransaction_(Transaction.get());
  BOUserTable->SetName(QStringLiteral("BOUserTable"));
  BOUserTable->SetTableName(QStringLiteral("BOUser"));
  BOUserTable->SetIndexName(QStringLiteral("primaryPV"));
  BOUserTable->SetReadOnly(true);
  BOUserTable->SetTransaction_(Transaction.get());
  BOUserDataSource->SetDataSet(BOUserTable.get());
  BOAccessRightTable->SetName(QStringLiteral("BOAccessRightTable"));
  BOAccessRightTable->SetTableName(QStringLiteral("BOAccessRight"));
  BOAccessRightTable->SetIndexName(QStringLiteral("accessRightPV"));
  BOAccessRightTable->SetRecordCacheSize(10);
  BOAccessRightTable->SetMasterSource(BOUserDataSource.get());
  BOAccessRightTable->SetReadOnly(true);
  BOAccessRightTable->SetTransaction_(Transaction.get());
}

TOVConnectionServiceDataModule::~TOVConnectionServiceDataModule() {
  // The detail goes before its master's source.
  BOAccessRightTable.reset();
  BOUserDataSource.reset();
}

// ---- the service

TOVCustomConnectionService::~TOVCustomConnectionService() {
  try {
    if (Session && Get_Connected()) ReleaseProxies();
  } catch (...) {
  }
}

bool TOVCustomConnectionService::ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) {
  const bool done = TOVService::ServiceInit(serviceManager, infos);
  SafeCall([&] {
    m_dataModule = std::make_unique<TOVConnectionServiceDataModule>();
    m_accessRights.clear();
    ClearUser();
    LogServerEvents = true;
  });
  return done;
}

void TOVCustomConnectionService::CleanUp() {
  TOVService::CleanUp();
  SafeCall([&] {
    if (Server) ReleaseProxies();
  });
}

QString TOVCustomConnectionService::Msg(int32_t id) {
  if (ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GetBrowserForm().get())) return intl->GetResMsg(id);
  return GetResMsg(id);
}

QString TOVCustomConnectionService::FmtMsg(int32_t id, const OleVariant& params) {
  if (ComPtr<IOVIntlService> intl = QueryTo<IOVIntlService>(GetBrowserForm().get())) return intl->FmtMsg(id, params);
  return ::FmtMsg(id, params, TOVDurUnit{}, 0);
}

void TOVCustomConnectionService::Inform(const QString& text) { LocMessageDlg(text, mtInformation, {mbOK}, 0); }

ComPtr<IOVContainerForm> TOVCustomConnectionService::BrowserContainer() {
  return QueryTo<IOVContainerForm>(GetBrowserForm().get());
}

void TOVCustomConnectionService::ClearUser() {
  m_userName.clear();
  m_userID = COVAPIInvalidRecordID;
  m_isAdmin = false;
  m_lastLogin = 0;
  m_accessRights.clear();
}

void TOVCustomConnectionService::Connect(const QString& serverName, const QString& schemaName,
                                         const QString& schemaVersion) {
  SafeCall([&] {
    try {
      if (Server) {
        Inform(Msg(SConnectionServerError) + CRCR + Msg(SAlreadyConnected));
        return;
      }
      ComPtr<TOVServerInterface> server(new TOVServerInterface);
      server->RegisterEventHandler(this);
      Server = server;
      ComPtr<TOVSchemaInterface> schema(new TOVSchemaInterface);
      schema->Set_Server(Server.get());
      Schema = schema;
      ComPtr<TOVDatabaseInterface> database(new TOVDatabaseInterface);
      database->Set_Schema(Schema.get());
      Database = database;
      ComPtr<TOVSessionInterface> session(new TOVSessionInterface);
      session->Set_Database(Database.get());
      Session = session;

      if (!m_logonValues) {
        m_logonValues = std::make_unique<TOVLogonFormCallback>();
        m_logonValues->LogServerEvents = &LogServerEvents;
      }
      TOVLogonFormCallback& values = *m_logonValues;
      values.Server = Server;
      values.Schema = Schema;
      if (!m_connectingWithValues)
        for (QString* text : {&values.HostName, &values.ServerName, &values.SchemaName, &values.SchemaVersion,
                              &values.DatabaseName, &values.UserName, &values.UserPassword})
          text->clear();
      const auto freeValues = qScopeGuard([this] { m_logonValues.reset(); });

      bool loggedOn = false;
      for (;;) {
        if (!m_connectingWithValues) {
          ComPtr<IOVSysInfosService> infos = QueryTo<IOVSysInfosService>(GetBrowserForm().get());
          TOVCustomLogonForm* dialog = GetLogonFormClass()(
              {infos ? infos->Get_ProductName() : QString(), BrowserContainer(), &values, serverName, schemaName,
               schemaVersion});
          const int result = ShowModalAndFree(dialog);
          if (result != mrOk) {
            ReleaseProxies();
            return;
          }
        }
        Server->Set_HostName(values.HostName);
        Server->Set_ServerName(values.ServerName);
        Schema->Set_Name(values.SchemaName);
        Schema->Set_Version(values.SchemaVersion);
        Database->Set_Name(values.DatabaseName);
        Session->Set_UserName(values.UserName);
        Session->Set_Password(values.UserPassword);
        Session->RegisterEventHandler(this);
        loggedOn = TryLogon();
        if (loggedOn || m_connectingWithValues) break;
      }
      if (loggedOn) SaveServerSettings();
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      if (ShowConnectFailures() && !IsSilentException(error))
        Inform(Msg(SErrorInConnectionService) + CRCR + ExceptionMessage(error));
      throw;
    }
  });
}

bool TOVCustomConnectionService::TryLogon() {
  if (!Session->CheckConnected()) {
    const int32_t code = Session->Get_LastError();
    QString text;
    if (code == OA_USER_NOT_FOUND)
      text = Msg(SUserNameNotFound);
    else if (code == OA_INVALID_PASSWORD)
      text = Msg(SInvalidPassword);
    else
      text = Msg(SCannotConnect) + QStringLiteral(" (") + QString::number(code) + QStringLiteral(")");
    Inform(Msg(SConnectionServerError) + CRCR + text);
    return false;
  }
  TOVConnectionServiceDataModule& module = *m_dataModule;
  const ComPtr<IOVTransaction> transaction = module.Transaction->GetTransaction();
  const auto closeTables = qScopeGuard([&module, &transaction] {
    module.BOAccessRightTable->Close();
    module.BOUserTable->Close();
    module.SYSUserTable->Close();
    transaction->Disconnect();
    transaction->Set_ParentTransaction(nullptr);
  });
  transaction->Set_ParentTransaction(Session->Get_RootTransaction().get());
  transaction->Connect();
  if (!transaction->Get_Connected()) throw Exception(Msg(SFatalErrorWhileConnecting));

  // An exact name wins; otherwise a single row differing only in case.
  TOVTable& users = *module.SYSUserTable;
  users.Open();
  TField* name = users.FieldByName(QStringLiteral("name"));
  const QString wanted = m_logonValues->UserName;
  int32_t found = COVAPIInvalidRecordID;
  int caseVariants = 0;
  for (users.First(); !users.Eof(); users.Next()) {
    const QString rowName = name->AsString();
    if (rowName == wanted) {
      found = users.GetRecordID();
      caseVariants = 0;
      break;
    }
    if (rowName.compare(wanted, Qt::CaseInsensitive) == 0 && caseVariants++ == 0) found = users.GetRecordID();
  }
  if (found == COVAPIInvalidRecordID || caseVariants > 1) throw Exception(Msg(SUserNameNotFound));
  users.FindRecordID(found);
  m_userName = name->AsString();
  m_userID = found;
  m_isAdmin = users.FieldByName(QStringLiteral("isAdmin"))->AsBoolean();
  TField* lastLogin = users.FieldByName(QStringLiteral("lastLogin"));
  m_lastLogin = lastLogin->IsNull() ? 0 : lastLogin->AsDateTime();
  m_loginTime = Now();
  try {
    ReadAccessRights();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    ClearUser();
    m_loginTime = 0;
    // Logged on to the server but not as a user of the program: no connection is left.
    Session->Disconnect();
    Inform(Msg(SAccessRightsNotSet) + CRCR + ExceptionMessage(error));
    return false;
  }
  return true;
}

void TOVCustomConnectionService::ReadAccessRights() {
  TOVConnectionServiceDataModule& module = *m_dataModule;
  if (Session->GetClassID(module.BOUserTable->TableName()) == COVAPIInvalidClassID) {
    m_defaultAccess = 0;
    return;
  }
  TOVTable& boUsers = *module.BOUserTable;
  boUsers.Open();
  if (!boUsers.FindRecordID(m_userID)) {
    if (!AcceptUnknownBOUser()) throw Exception(Msg(SUserNameNotFound));
    m_defaultAccess = 0;
    return;
  }
  m_defaultAccess = ConvertAccess(boUsers.FieldByName(QStringLiteral("defaultAccess"))->AsInteger());
  TOVTable& rights = *module.BOAccessRightTable;
  if (Session->GetClassID(rights.TableName()) == COVAPIInvalidClassID) return;
  rights.Open();
  TField* codeField = rights.FieldByName(QStringLiteral("code"));
  TField* accessField = rights.FieldByName(QStringLiteral("access"));
  for (rights.First(); !rights.Eof(); rights.Next()) {
    QString code = codeField->AsString();
    const bool scenario = code.startsWith(QLatin1Char('S'));
    if (scenario) code.remove(0, 1);
    const int32_t right = ConvertAccess(accessField->AsInteger());
    auto entry = std::find_if(m_accessRights.begin(), m_accessRights.end(),
                              [&code](const TOVAccessInfo& info) { return info.Code == code; });
    if (entry == m_accessRights.end())
      entry = m_accessRights.insert(m_accessRights.end(), {code, m_defaultAccess, m_defaultAccess});
    (scenario ? entry->ScenarioAccess : entry->ActualPlanAccess) = right;
  }
}

int32_t TOVCustomConnectionService::GetAccess(const QString& code, bool actualPlan) {
  if (m_isAdmin) return 0;
  for (const TOVAccessInfo& info : m_accessRights)
    if (info.Code == code) return actualPlan ? info.ActualPlanAccess : info.ScenarioAccess;
  return m_defaultAccess;
}

void TOVCustomConnectionService::ConnectWith(const QString& hostName, const QString& serverName,
                                             const QString& schemaName, const QString& schemaVersion,
                                             const QString& databaseName, const QString& userName,
                                             const QString& userPassword) {
  SafeCall([&] {
    m_connectingWithValues = true;
    const auto done = qScopeGuard([this] {
      m_connectingWithValues = false;
      m_logonValues.reset();
    });
    if (!m_logonValues) {
      m_logonValues = std::make_unique<TOVLogonFormCallback>();
      m_logonValues->LogServerEvents = &LogServerEvents;
    }
    *m_logonValues = {nullptr, nullptr,    hostName, serverName,   schemaName,
                      schemaVersion, databaseName, userName, userPassword, &LogServerEvents};
    ComPtr<IOVConnectionService> self(this);
    self->Connect(serverName, schemaName, schemaVersion);
  });
}

bool TOVCustomConnectionService::Get_Connected() {
  return SafeCall([&] { return Session && Session->Get_Connected(); });
}

ComPtr<IOVSession> TOVCustomConnectionService::Get_Session() { return Session; }

QString TOVCustomConnectionService::Get_UserName() {
  return SafeCall([&] { return Get_Connected() ? m_userName : QString(); });
}

void TOVCustomConnectionService::Disconnect() {
  SafeCall([&] {
    if (!Get_Connected()) {
      Inform(Msg(SConnectionServerError) + CRCR + Msg(SNotConnected));
      return;
    }
    if (Session->Get_HasDependents()) {
      Inform(Msg(SConnectionServerError) + CRCR + Msg(SDatasetsActive));
      return;
    }
    ReleaseProxies();
    ClearUser();
    m_loginTime = 0;
  });
}

void TOVCustomConnectionService::ReleaseProxies() {
  if (Session) {
    Session->UnregisterEventHandler(this);
    Session->Disconnect();
    Session.Reset();
  }
  Database.Reset();
  Schema.Reset();
  if (Server) {
    Server->UnregisterEventHandler(this);
    Server->Disconnect();
    Server.Reset();
  }
}

void TOVCustomConnectionService::SaveServerSettings() {
  ComPtr<IOVOSSysInfosService> infos = QueryTo<IOVOSSysInfosService>(GetBrowserForm().get());
  if (!infos) return;
  TRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKey(infos->Get_ServerRegistryKey(), true)) return;
  registry.WriteString(infos->Get_ServerNameValueName(), m_logonValues->ServerName);
  registry.WriteString(infos->Get_SchemaNameValueName(), m_logonValues->SchemaName);
  registry.WriteString(infos->Get_SchemaVersionValueName(), m_logonValues->SchemaVersion);
}

QString TOVCustomConnectionService::ServerEventMessage(int32_t eventType, int32_t code, const OleVariant& values) {
  switch (eventType) {
    case ovapievUnknown:
      if (code == 0) return Msg(SUnknownServerEvent);
      if (Server && !Server->Get_Connected()) return Msg(SCannotConnect) + QLatin1Char('\n') + SystemErrorText(code);
      return SystemErrorText(code);
    case ovapievCommunicationFailure:
      return Msg(SCommunicationFailure) + (code != 0 ? SystemErrorText(code) : QString());
    case ovapievSystemException:
      return Msg(SSystemException);
    case ovapievQXException:
      return Msg(SQXException);
    case ovapievServerEvent:
      break;
    default:
      return {};
  }
  const int32_t count = values.IsArray() ? VarArrayHighBound(values, 1) - VarArrayLowBound(values, 1) + 1 : 0;
  auto value = [&values](int32_t index) { return values.GetElement(VarArrayLowBound(values, 1) + index); };
  switch (code) {
    case 101:
      return Msg(SQXException);
    case 105: {
      const QString text = Msg(SServerShutDown);
      ShowMessage(text);
      if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->KillApplication();
      return text;
    }
    case 112:
      return {};
    case 114: {
      const int32_t delay = count > 0 ? value(0).ToInteger() : 0;
      if (delay == COVAPIInfiniteDuration) return Msg(SShutdownWhenSessionsClosed);
      const bool announced = count > 1 && value(1).ToString().compare(QStringLiteral("0"), Qt::CaseInsensitive) != 0;
      return FmtMsg(announced ? SShutdownIn : SShutdownIfSessionsClosed, VarArrayOf({OleVariant(delay)}));
    }
    case 117:
      if (Session)
        if (ComPtr<IOVBaseTransaction> root = Session->Get_RootTransaction()) root->Refresh();
      return {};
    default: {
      QString text = FmtMsg(SServerEventReceived, VarArrayOf({OleVariant(code), OleVariant(count)}));
      if (count >= 1) {
        text += QLatin1Char('\n') + Msg(SParametersList);
        for (int32_t n = 0; n < count; ++n) text += QStringLiteral("\n  + ") + VarToStr(value(n));
      }
      return text;
    }
  }
}

void TOVCustomConnectionService::ProxyEvent(IOVProxy*, int32_t eventType, OleVariant& params) {
  SafeCall([&] {
    ComPtr<IOVBrowserForm> browser = GetBrowserForm();
    switch (eventType) {
      case COVProxyEventSafecallError:
        if (browser)
          browser->HandleSafeCallException(params.GetElement(0).ToString(), params.GetElement(1).ToString(),
                                           params.GetElement(2).ToInteger(), params.GetElement(3).ToString(),
                                           params.GetElement(4).ToBool(), ClassName(), QString());
        return;
      case COVProxyEventTrace:
        if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(browser.get()))
          trace->Trace(ConvertDBTraceLevel(params.GetElement(0).ToInteger()), params.GetElement(1).ToString());
        return;
      case COVProxyEventErrorLine:
        if (ComPtr<IOVEventLogService> log = QueryTo<IOVEventLogService>(browser.get()))
          log->LogEvent(ConvertDBTraceLevel(params.GetElement(0).ToInteger()), params.GetElement(1).ToString());
        return;
      case COVProxyEventAPIEvent:
        break;
      default:
        return;
    }
    const bool lost = params.GetElement(0).ToBool();
    const QString message =
        ServerEventMessage(params.GetElement(1).ToInteger(), params.GetElement(2).ToInteger(), params.GetElement(3));
    if (lost) {
      if (!m_reconnecting && Server && m_userID != COVAPIInvalidRecordID) ShowReconnectForm(message);
    } else if (!message.isEmpty() && LogServerEvents) {
      if (ComPtr<IOVEventLogService> log = QueryTo<IOVEventLogService>(browser.get())) log->LogEvent(4, message);
    }
  });
}

void TOVCustomConnectionService::ShowReconnectForm(const QString& message) {
  m_reconnecting = true;
  const auto done = qScopeGuard([this] { m_reconnecting = false; });
  auto* form = TOVForm::Create<TOVReconnectForm>(TOVContainedFormArgs{Msg(SReconnecting), BrowserContainer(), {}, 0, {}});
  form->Server = Server;
  form->SetDetails(message);
  if (ShowModalAndFree(form) == mrCancel)
    if (ComPtr<IOVBrowserForm> browser = GetBrowserForm()) browser->KillApplication();
}

TOVLogonFormClass TOVConnectionService::GetLogonFormClass() {
  return [](const TOVLogonFormArgs& args) -> TOVCustomLogonForm* { return TOVForm::Create<TOVLogonForm>(args); };
}
