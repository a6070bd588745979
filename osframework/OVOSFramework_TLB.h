#pragma once
// The object-server framework's interfaces: the connection service that
// holds the application's one session, the object-server variants of the
// main window and of documents, and the names of the machine's Server
// settings. Dual and safecall like the framework's own.

#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVFramework_TLB.h"

// The type library of these interfaces, version 1.0.
constexpr TGUID LIBID_OVOSFramework = TGUID::Literal("{15E1E61D-BEC4-4C51-9511-52374182E881}");

struct IOVOSDocumentForm;

struct IOVConnectionService : IDispatch {
  OV_INTERFACE_ID("{030853BD-D7C0-11D2-9BE4-00805F4955AC}")
  // Logs on with the logon dialog.
  virtual void Connect(const QString& serverName, const QString& schemaName, const QString& schemaVersion) = 0;
  virtual void Disconnect() = 0;
  virtual bool Get_Connected() = 0;
  // nil before the first logon.
  virtual ComPtr<IOVSession> Get_Session() = 0;
  // 0 full access, 1 read-only, 2 no access.
  virtual int32_t GetAccess(const QString& code, bool actualPlan) = 0;
  virtual QString Get_UserName() = 0;
  virtual int32_t Get_UserID() = 0;
  virtual double Get_LastLogin() = 0;
  virtual double Get_LoginTime() = 0;
  // Logs on without a dialog; a failed attempt is not repeated.
  virtual void ConnectWith(const QString& hostName, const QString& serverName, const QString& schemaName,
                           const QString& schemaVersion, const QString& databaseName, const QString& userName,
                           const QString& userPassword) = 0;
  virtual bool Get_IsAdmin() = 0;

 protected:
  ~IOVConnectionService() = default;
};

// The main window of the object-server shell: IOVBrowserForm and field access.
struct IOVOSBrowserForm : IOVBrowserForm {
  OV_INTERFACE_ID("{1B4C3B12-B5EF-11D2-8FCA-0008C70A56B5}")
  // The object server's field access (0 read only, 3 denied) in the
  // document's session, or the connection's without a document.
  virtual int32_t GetFieldAccess(int32_t classID, const QString& fieldName, IOVOSDocumentForm* document) = 0;

 protected:
  ~IOVOSBrowserForm() = default;
};

// A document working on its own session of the plan or of a scenario.
struct IOVOSDocumentForm : IOVDocumentForm {
  OV_INTERFACE_ID("{1B4C3B14-B5EF-11D2-8FCA-0008C70A56B5}")
  virtual ComPtr<IOVSession> Get_Session() = 0;
  virtual bool Get_IsActualPlan() = 0;

 protected:
  ~IOVOSDocumentForm() = default;
};

// Where a data module or an embedded page finds its transactions, and the
// classes a data applet shows.
struct IOVDataSource : IDispatch {
  OV_INTERFACE_ID("{08C4F5C3-444D-11D3-8FFA-0008C70A56B5}")
  virtual ComPtr<IOVTransaction> Get_BRTriggerTransaction() = 0;
  virtual ComPtr<IOVTransaction> Get_ChangeLogTransaction() = 0;
  virtual void OnUpdatesAvailable(IOVTransaction* transaction) = 0;
  // A variant array of class ids.
  virtual OleVariant Get_ClassesUsed() = 0;

 protected:
  ~IOVDataSource() = default;
};

// The names and defaults of the machine's Server settings.
struct IOVOSSysInfosService : IDispatch {
  OV_INTERFACE_ID("{41E7E406-8185-11D3-BCD7-0008C710586E}")
  virtual QString Get_ServerRegistryKey() = 0;
  virtual QString Get_DefaultServerName() = 0;
  virtual QString Get_SchemaNameValueName() = 0;
  virtual QString Get_DefaultSchemaName() = 0;
  virtual QString Get_SchemaVersionValueName() = 0;
  virtual QString Get_DefaultSchemaVersion() = 0;
  virtual QString Get_ServerNameValueName() = 0;

 protected:
  ~IOVOSSysInfosService() = default;
};
