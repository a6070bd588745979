#pragma once
// The object-server framework's interfaces: the connection service that
// holds the application's one session, the object-server variants of the
// main window and of documents, the names of the machine's Server
// settings, and the interfaces through which data applets, their data
// modules and their child applets reach each other. Dual and safecall like
// the framework's own.

#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/Variant.h"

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

// The object-server document's notifications: a class id whose objects changed, a signal id.
inline const QString COVClassNotification = QStringLiteral("{621599D2-D0A7-11D2-9BE3-00805F4955AC}");
inline const QString COVSignalRaisedNotification = QStringLiteral("{F629ED71-7286-11D3-9005-0008C70A56B5}");
inline const QString COVSignalChangedNotification = QStringLiteral("{F629ED72-7286-11D3-9005-0008C70A56B5}");
// Broadcast channels of data applets. Find: [instance GUID, handle-table id
// of a TOVFindAppletCallback] that the applet with that GUID fills in.
// Reconnect: sent by the document once it is loaded. Refresh document: the
// IOVDocumentForm whose top-most data applets refresh.
inline const QString COVFindDataAppletChannel = QStringLiteral("{A00C4713-2C7D-11D2-BC5C-0008C710586E}");
inline const QString COVReconnectChildDataAppletsChannel = QStringLiteral("{A00C4714-2C7D-11D2-BC5C-0008C710586E}");
inline const QString COVRefreshDocumentChannel = QStringLiteral("{0F991DE1-7E6C-11D2-9BD4-00805F4955AC}");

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

// ---- data applets
// Every method answers an HRESULT; results arrive in the last out argument,
// which the implementation clears first.

// An applet as a data applet: the IOVMasterDetailAppletForm slots, then its
// transaction operations. Each succeeds without effect once the form is gone.
struct IOVDataAppletForm : IOVMasterDetailAppletForm {
  OV_INTERFACE_ID("{1B4C3B16-B5EF-11D2-8FCA-0008C70A56B5}")
  virtual HRESULT DisableTransactionButtons(int32_t mode) = 0;
  virtual HRESULT EnableTransactionButtons() = 0;
  virtual HRESULT RefreshTransaction() = 0;
  virtual HRESULT Commit() = 0;
  virtual HRESULT Rollback() = 0;
  virtual HRESULT Get_TransactionsCanRestart(bool& value) = 0;
  virtual HRESULT Set_TransactionsCanRestart(bool value) = 0;
  virtual HRESULT ShowTransactionErrors() = 0;

 protected:
  ~IOVDataAppletForm() = default;
};

// Where a data module or an embedded page finds its transactions.
struct IOVDataSource : IDispatch {
  OV_INTERFACE_ID("{08C4F5C3-444D-11D3-8FFA-0008C70A56B5}")
  // The transaction tables and server services use.
  virtual HRESULT Get_BRTriggerTransaction(ComPtr<IOVTransaction>& value) = 0;
  // The parent of a module's own transaction components.
  virtual HRESULT Get_ChangeLogTransaction(ComPtr<IOVTransaction>& value) = 0;
  // A transaction of a data module reports updates available.
  virtual HRESULT OnUpdatesAvailable(IOVTransaction* transaction) = 0;
  // An array of the ids of the classes the form shows.
  virtual HRESULT Get_ClassesUsed(OleVariant& value) = 0;

 protected:
  ~IOVDataSource() = default;
};

// The parent end of the link between two data applets.
struct IOVParentData : IDispatch {
  OV_INTERFACE_ID("{DAD9BF1A-945F-11D2-9BD8-00805F4955AC}")
  // Disconnects every child and every parent of the applet.
  virtual HRESULT CleanUp() = 0;
  // The transaction the applet gives to caller.
  virtual HRESULT Get_BRTriggerTransaction(IUnknown* caller, ComPtr<IOVTransaction>& value) = 0;
  virtual HRESULT Get_ChangeLogTransaction(IUnknown* caller, ComPtr<IOVTransaction>& value) = 0;

 protected:
  ~IOVParentData() = default;
};

// The child end of the link.
struct IOVChildData : IDispatch {
  OV_INTERFACE_ID("{DAD9BF17-945F-11D2-9BD8-00805F4955AC}")
  // The parent as an IOVDataAppletForm reference; Null or an empty reference when there is none.
  virtual HRESULT Get_ParentData(OleVariant& value) = 0;
  // Attaches to the parent given as its IOVParentData; Null detaches.
  virtual HRESULT Set_ParentData(const OleVariant& value) = 0;
  // A notification from the parent, passed further down.
  virtual HRESULT NotificationFromParentData(const QString& name, OleVariant& data) = 0;

 protected:
  ~IOVChildData() = default;
};

// The administration dialog as its pages reach it. HRESULTs as the contained
// form's own busy methods, which the dialog's inner object shares.
struct IOVAdministrationForm : IDispatch {
  OV_INTERFACE_ID("{C428EEE2-684D-11D2-9BCF-00805F4955AC}")
  virtual HRESULT StartBusy() = 0;
  virtual HRESULT EndBusy() = 0;
  // What pressing Apply does.
  virtual HRESULT ApplyChanges() = 0;

 protected:
  ~IOVAdministrationForm() = default;
};
