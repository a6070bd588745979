#pragma once
// The connection service: the application's one connection to the object
// server (server, schema, database and session proxies), the logon with the
// logon dialog or with given values, who the user is and which rights the
// user has from the server's user tables, the server's events turned into
// messages, and the reconnect dialog when the connection is lost.

#include <QtCore/QString>
#include <memory>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "osframework/OVOSFramework_TLB.h"

class TOVCustomLogonForm;
struct TOVLogonFormCallback;

// Message ids of the service and its dialogs.
enum : int32_t {
  SNotConnected = 13201,
  SConnectionServerError = 13202,
  SDatasetsActive = 13203,
  SAlreadyConnected = 13204,
  SCannotConnect = 13205,
  SMissingMandatoryField = 13206,
  SUnknownServerEvent = 13208,
  SCommunicationFailure = 13209,
  SSystemException = 13210,
  SServerEventReceived = 13211,
  SQXException = 13212,
  SParametersList = 13213,
  SServerShutDown = 13214,
  SFatalErrorWhileConnecting = 13215,
  SAccessRightsNotSet = 13217,
  SInvalidPassword = 13218,
  SUserNameNotFound = 13219,
  SErrorInConnectionService = 13220,
  SReconnecting = 13221,
  SLostConnection = 13222,
  SReconnectIn = 13223,
  SYourLoginID = 13226,
  SUseBlankForLocalServer = 13227,
  SShutdownIfSessionsClosed = 13228,
  SShutdownIn = 13229,
  SCancelReconnection = 13232,
  SVersionMismatch = 13233,
  SCannotReachHost = 13234,
  SAdvancedHostSettings = 13235,
  SInvalidServerName = 13236,
  SShutdownWhenSessionsClosed = 13237
};

// The shell's access rights from the server's stored value: 1 full (0), 2 read-only (1), anything else none (2).
int32_t ConvertAccess(int32_t serverValue);

// The user's rights for one code (a verb GUID text), compared exactly.
struct TOVAccessInfo {
  QString Code;
  int32_t ActualPlanAccess = 2;
  int32_t ScenarioAccess = 2;
};

// The values of one logon, shared with the logon dialogs. The password goes
// from here to the session proxy only.
struct TOVLogonFormCallback {
  ComPtr<IOVServer> Server;
  ComPtr<IOVSchema> Schema;
  QString HostName, ServerName, SchemaName, SchemaVersion, DatabaseName, UserName, UserPassword;
  bool* LogServerEvents = nullptr;  // the service's flag
};

// What makes a logon dialog: caption, container, the values and the names
// the connection was asked for.
struct TOVLogonFormArgs {
  QString Caption;
  ComPtr<IOVContainerForm> Container;
  TOVLogonFormCallback* Values = nullptr;
  QString ServerName, SchemaName, SchemaVersion;
};
using TOVLogonFormClass = TOVCustomLogonForm* (*)(const TOVLogonFormArgs& args);

// The user tables, read in a read-only applet transaction under the root.
class TOVConnectionServiceDataModule {
 public:
  TOVConnectionServiceDataModule();
  ~TOVConnectionServiceDataModule();

  std::unique_ptr<TOVTransaction> Transaction;
  std::unique_ptr<TOVTable> SYSUserTable;
  std::unique_ptr<TOVTable> BOUserTable;
  std::unique_ptr<TDataSource> BOUserDataSource;
  std::unique_ptr<TOVTable> BOAccessRightTable;
};

class TOVCustomConnectionService
    : public TImplements<TOVService, IOVConnectionService, IOVProxyEventHandler> {
  OV_CLASS(TOVCustomConnectionService, TOVService)
 public:
  ~TOVCustomConnectionService() override;

  bool ServiceInit(IOVServiceManager* serviceManager, const OleVariant& infos) override;
  // The connection goes with the services.
  void CleanUp() override;

  // IOVConnectionService
  void Connect(const QString& serverName, const QString& schemaName, const QString& schemaVersion) override;
  void Disconnect() override;
  bool Get_Connected() override;
  ComPtr<IOVSession> Get_Session() override;
  int32_t GetAccess(const QString& code, bool actualPlan) override;
  QString Get_UserName() override;
  int32_t Get_UserID() override { return m_userID; }
  double Get_LastLogin() override { return m_lastLogin; }
  double Get_LoginTime() override { return m_loginTime; }
  void ConnectWith(const QString& hostName, const QString& serverName, const QString& schemaName,
                   const QString& schemaVersion, const QString& databaseName, const QString& userName,
                   const QString& userPassword) override;
  bool Get_IsAdmin() override { return m_isAdmin; }

  // IOVProxyEventHandler
  void ProxyEvent(IOVProxy* sender, int32_t eventType, OleVariant& params) override;

  virtual TOVLogonFormClass GetLogonFormClass() = 0;
  // A user without a BOUser row gets full access (otherwise refused).
  virtual bool AcceptUnknownBOUser() { return false; }
  // A failure that ends Connect is shown with "Error in connection service: "
  // before it is returned; otherwise it is only returned.
  virtual bool ShowConnectFailures() { return true; }

  // The message a server event makes (empty for none); event 105 also ends the application.
  QString ServerEventMessage(int32_t eventType, int32_t code, const OleVariant& values);

  ComPtr<IOVServer> Server;
  ComPtr<IOVSchema> Schema;
  ComPtr<IOVDatabase> Database;
  ComPtr<IOVSession> Session;
  const std::vector<TOVAccessInfo>& AccessRights() const { return m_accessRights; }
  int32_t DefaultAccess() const { return m_defaultAccess; }
  bool Reconnecting() const { return m_reconnecting; }
  TOVConnectionServiceDataModule& DataModule() { return *m_dataModule; }
  bool LogServerEvents = true;

 protected:
  QString Msg(int32_t id);
  QString FmtMsg(int32_t id, const OleVariant& params);
  // An information box with OK.
  void Inform(const QString& text);

 private:
  // One logon attempt on the proxies: true when the user is logged on.
  bool TryLogon();
  void ReadAccessRights();
  void ClearUser();
  void ReleaseProxies();
  void SaveServerSettings();
  ComPtr<IOVContainerForm> BrowserContainer();
  void ShowReconnectForm(const QString& message);

  QString m_userName;
  int32_t m_userID = COVAPIInvalidRecordID;
  bool m_isAdmin = false;
  int32_t m_defaultAccess = 2;
  std::vector<TOVAccessInfo> m_accessRights;
  double m_lastLogin = 0;
  double m_loginTime = 0;
  bool m_connectingWithValues = false;
  std::unique_ptr<TOVLogonFormCallback> m_logonValues;
  std::unique_ptr<TOVConnectionServiceDataModule> m_dataModule;
  bool m_reconnecting = false;
};

class TOVConnectionService : public TOVCustomConnectionService {
  OV_CLASS(TOVConnectionService, TOVCustomConnectionService)
 public:
  TOVLogonFormClass GetLogonFormClass() override;
};
