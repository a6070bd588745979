#pragma once
// The data-access interfaces: the proxies of the object server's objects,
// their event handlers and child lists, and the values, arguments, errors and
// string lists they hand out. All are dual (IDispatch with its default
// bodies) and safecall; methods follow their slot order.
//
// An interface that extends another one that a class hierarchy implements
// (every proxy interface extends IOVProxy) inherits it virtually, so that
// the base class's implementation serves the extension too.

#include <QtCore/QString>
#include <cstdint>

#include "orvane/api/OrvaneAPI.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// The type library of these interfaces, version 2.0.
constexpr TGUID LIBID_OVDataSet = TGUID::Literal("{008920B0-9336-11D1-B850-00805F49559B}");

struct IOVProxy;
struct IOVProxyList;
struct IOVServer;
struct IOVSchema;
struct IOVStringList;

// Proxy event codes and the Params each one carries.
enum : int32_t {
  COVProxyEventAPIEvent = 0,            // [fatal, event type, native code, values or Null]
  COVProxyEventBeforeRefresh = 1,       // Null
  COVProxyEventAfterRefresh = 2,        // Null
  COVProxyEventSignalRaised = 3,        // signal id
  COVProxyEventSignalChanged = 4,       // signal id
  COVProxyEventDataChanged = 5,         // Null
  COVProxyEventErrorCountChanged = 6,   // Null
  COVProxyEventBeforeCommit = 7,        // True; a handler sets False to cancel
  COVProxyEventAfterCommit = 8,         // Null
  COVProxyEventBeforeRollback = 9,      // True; a handler sets False to cancel
  COVProxyEventAfterRollback = 10,      // Null
  COVProxyEventReadOnlyChanged = 12,    // True when only read access was obtained
  COVProxyEventCommitProgress = 13,     // Null
  COVProxyEventClassNotification = 14,  // the class id
  COVProxyEventServiceNotification = 15,  // the service name
  COVProxyEventSafecallError = 16,      // [exception class, message, address, proxy class, silent]
  COVProxyEventTrace = 17,              // [level, text]
  COVProxyEventErrorLine = 18,          // [level, text]
  COVProxyEventUpdatesAvailable = 19    // Null
};

enum TOVDBTraceEventLevel : int32_t { ovdbtelInfo, ovdbtelWarning, ovdbtelError, ovdbtelFatal };

struct IOVProxyEventHandler : IDispatch {
  OV_INTERFACE_ID("{83262B91-CB31-11D2-8FD0-0008C70A56B5}")
  // The handler may change params: the proxy reads them back for codes 7 and 9.
  virtual void ProxyEvent(IOVProxy* sender, int32_t eventType, OleVariant& params) = 0;

 protected:
  ~IOVProxyEventHandler() = default;
};

struct IOVProxy : IDispatch {
  OV_INTERFACE_ID("{008920B2-9336-11D1-B850-00805F49559B}")
  virtual bool Get_Connected() = 0;
  // Connects first when not connected; COVAPINullHandle when no handle could be had.
  virtual OAHandle Get_Handle() = 0;
  virtual void Set_Handle(OAHandle handle) = 0;
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool CheckConnected() = 0;
  virtual ComPtr<IOVProxy> Get_Parent() = 0;
  virtual void Set_Parent(IOVProxy* parent) = 0;
  virtual ComPtr<IOVProxyList> Get_ParentProxyList() = 0;
  virtual void Set_ParentProxyList(IOVProxyList* list) = 0;
  virtual void Reconnect() = 0;
  virtual int32_t Get_LastError() = 0;
  virtual void RegisterEventHandler(IOVProxyEventHandler* handler) = 0;
  virtual void UnregisterEventHandler(IOVProxyEventHandler* handler) = 0;
  virtual void Assign_(IOVProxy* source) = 0;
  virtual void HandleAPIEvent(const OleVariant& event) = 0;
  virtual bool Get_HasDependents() = 0;
  virtual int32_t Get_UniqueID() = 0;
  virtual bool Get_HandleCanBeReleased() = 0;
  virtual void Set_HandleCanBeReleased(bool value) = 0;

 protected:
  ~IOVProxy() = default;
};

struct IOVProxyList : IDispatch {
  OV_INTERFACE_ID("{BF88C441-935B-11D1-B850-00805F49559B}")
  virtual void Disconnect() = 0;
  // threadID: GetCurrentThreadId() of the caller.
  virtual void AddProxy(IOVProxy* proxy, int32_t uniqueID, uint64_t threadID) = 0;
  virtual void RemoveProxy(int32_t uniqueID) = 0;
  virtual int32_t Get_Count() = 0;
  // Nil past the end.
  virtual ComPtr<IOVProxy> Get_Proxies(int32_t index) = 0;
  virtual bool Get_HasDependents() = 0;
  virtual bool IsProxyInList(IOVProxy* proxy) = 0;
  virtual bool IsProxyInListByID(int32_t uniqueID) = 0;
  virtual ComPtr<IOVProxy> Get_ProxiesByID(int32_t uniqueID) = 0;
  // Null when empty, else an array [0..Count-1] of the ids in list order.
  virtual OleVariant Get_UniqueIDs() = 0;
  virtual int32_t Get_UniqueID() = 0;

 protected:
  ~IOVProxyList() = default;
};

struct IOVStringList : IDispatch {
  OV_INTERFACE_ID("{5D916B33-D165-11D2-8FD0-0008C70A56B5}")
  virtual int32_t Get_Count() = 0;
  virtual QString Get_Strings(int32_t index) = 0;
  virtual void Append(const QString& text) = 0;

 protected:
  ~IOVStringList() = default;
};

struct IOVServer : virtual IOVProxy {
  OV_INTERFACE_ID("{008920BB-9336-11D1-B850-00805F49559B}")
  virtual QString Get_HostName() = 0;
  virtual void Set_HostName(const QString& value) = 0;
  virtual QString Get_ServerName() = 0;
  virtual void Set_ServerName(const QString& value) = 0;
  virtual ComPtr<IOVProxyList> Get_Schemas() = 0;
  virtual ComPtr<IOVStringList> Get_SchemaNames() = 0;
  // Nil for a schema the server does not have.
  virtual ComPtr<IOVStringList> Get_SchemaVersions(const QString& schemaName) = 0;
  virtual bool Get_Available() = 0;
  virtual void Set_Available(bool value) = 0;

 protected:
  ~IOVServer() = default;
};

struct IOVSchema : virtual IOVProxy {
  OV_INTERFACE_ID("{67BE7B7B-F28E-11D2-8FDB-0008C70A56B5}")
  virtual ComPtr<IOVServer> Get_Server() = 0;
  virtual void Set_Server(IOVServer* server) = 0;
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& value) = 0;
  virtual QString Get_Version() = 0;
  virtual void Set_Version(const QString& value) = 0;
  virtual ComPtr<IOVProxyList> Get_Databases() = 0;
  virtual ComPtr<IOVStringList> Get_DBServiceNames() = 0;
  virtual bool IsDBServicePrivate(const QString& name) = 0;
  virtual ComPtr<IOVStringList> Get_DatabaseNames() = 0;
  virtual bool IsDBServiceNameValid(const QString& name) = 0;

 protected:
  ~IOVSchema() = default;
};

struct IOVDatabase : virtual IOVProxy {
  OV_INTERFACE_ID("{67BE7B7E-F28E-11D2-8FDB-0008C70A56B5}")
  virtual ComPtr<IOVSchema> Get_Schema() = 0;
  virtual void Set_Schema(IOVSchema* schema) = 0;
  virtual QString Get_Name() = 0;
  virtual void Set_Name(const QString& value) = 0;
  virtual ComPtr<IOVStringList> Get_RootTransactionNames() = 0;
  virtual ComPtr<IOVProxyList> Get_Sessions() = 0;
  virtual void Load() = 0;
  virtual void LoadFromASCII(const QString& fileName) = 0;
  virtual void LoadFromRDBMS(const QString& a, const QString& b) = 0;
  virtual void Save() = 0;
  virtual void SaveAsASCII(const QString& fileName) = 0;
  virtual QString Get_JournalFileName() = 0;
  virtual void Set_JournalFileName(const QString& value) = 0;
  virtual int32_t Get_MemoryUsage() = 0;
  virtual void Shutdown() = 0;
  virtual void CreateArchive() = 0;
  virtual void DestroyArchive() = 0;
  virtual void Clone(const QString& newName) = 0;
  virtual void Set_JournalEnabled(bool value) = 0;
  virtual void ShutdownEx(int32_t delaySeconds, bool forced) = 0;
  virtual int32_t Get_LocaleID() = 0;
  virtual void Set_LocaleID(int32_t value) = 0;

 protected:
  ~IOVDatabase() = default;
};

struct IOVFieldValue : IDispatch {
  OV_INTERFACE_ID("{6E2BA881-9811-11D1-B852-00805F49559B}")
  virtual int32_t Get_FieldType() = 0;
  virtual bool Get_IsNull() = 0;
  virtual void Clear() = 0;
  virtual bool Get_IsArray() = 0;
  virtual OleVariant Get_ArrayValue(int32_t index) = 0;
  virtual int32_t Get_ArrayCount() = 0;
  virtual OleVariant Get_Value() = 0;
  virtual void Set_Value(const OleVariant& value) = 0;

 protected:
  ~IOVFieldValue() = default;
};

struct IOVArgument : virtual IOVFieldValue {
  OV_INTERFACE_ID("{6E2BA880-9811-11D1-B852-00805F49559B}")
  virtual bool Get_IsMandatory() = 0;
  virtual void AddValue(const OleVariant& value) = 0;
  virtual QString Get_Description() = 0;

 protected:
  ~IOVArgument() = default;
};

struct IOVDBError : IDispatch {
  OV_INTERFACE_ID("{90100901-F508-11D1-B871-00805F49559B}")
  virtual int32_t Get_Severity() = 0;

 protected:
  ~IOVDBError() = default;
};

struct IOVServerDBError : virtual IOVDBError {
  OV_INTERFACE_ID("{7BDB8867-CA9E-11D2-8FD0-0008C70A56B5}")
  virtual QString Get_Text() = 0;
  virtual int32_t Get_ErrorCode() = 0;

 protected:
  ~IOVServerDBError() = default;
};

struct IOVLocalDBError : virtual IOVDBError {
  OV_INTERFACE_ID("{7BDB8865-CA9E-11D2-8FD0-0008C70A56B5}")
  virtual ComPtr<IOVStringList> Get_Arguments() = 0;
  virtual int32_t Get_RscStringID() = 0;

 protected:
  ~IOVLocalDBError() = default;
};
