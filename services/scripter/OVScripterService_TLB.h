#pragma once
// The scripter service's interfaces: the service itself and the scripter
// objects that scripts and outside callers drive.

#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

// Safecall: failures are raised as exceptions with their message.
struct IOVScripterService : IDispatch {
  OV_INTERFACE_ID("{030853AC-D7C0-11D2-9BE4-00805F4955AC}")
  virtual int32_t Get_EventCount() = 0;
  virtual QString Get_EventNames(int32_t index) = 0;
  virtual void GetEventInfo(const QString& eventName, QString& parameters, QString& description, QString& module,
                            QString& procedure) = 0;
  virtual int32_t Get_ModuleCount() = 0;
  virtual QString Get_ModuleNames(int32_t index) = 0;
  virtual void GetModuleInfo(const QString& moduleName, QString& code, OleVariant& procedures) = 0;
  virtual int32_t Get_ObjectCount() = 0;
  virtual QString Get_ObjectNames(int32_t index) = 0;
  virtual void SetEventMapping(const QString& eventName, const QString& module, const QString& procedure) = 0;
  virtual void SaveModule(const QString& moduleName, const QString& code) = 0;
  virtual void AddUserEvent(const QString& eventName, const QString& parameters, const QString& description) = 0;
  virtual void DeleteUserEvent(const QString& eventName) = 0;
  virtual void CreateModule(const QString& moduleName) = 0;
  virtual void DeleteModule(const QString& moduleName) = 0;
  virtual void FireEvent(const QString& eventName, const OleVariant& parameters, bool& value) = 0;
  virtual ComPtr<IDispatch> Get_Objects(const QString& objectName) = 0;

 protected:
  ~IOVScripterService() = default;
};

// The default dispatch interface of the service's coclass: no members.
struct IOVScripterServiceDummy : IDispatch {
  OV_INTERFACE_ID("{982E5F41-BA02-11D2-9BDF-00805F4955AC}")
 protected:
  ~IOVScripterServiceDummy() = default;
};

inline constexpr TGUID CLSID_OVScripterService20 = TGUID::Literal("{615DD369-D020-11D2-8FD0-0008C70A56B5}");

struct IOVPlugIn;

// What every scripter answers besides its own interface.
struct IOVScripterObject : IDispatch {
  OV_INTERFACE_ID("{030853B1-D7C0-11D2-9BE4-00805F4955AC}")
  virtual QString Get_InstanceGUID() = 0;
  virtual void Set_InstanceGUID(const QString& value) = 0;
  virtual void Set_ScriptedObject(IUnknown* value) = 0;
  virtual QString Get_ObjectName() = 0;
  // The value is queried for IOVBrowserForm.
  virtual void Set_BrowserForm(IUnknown* value) = 0;

 protected:
  ~IOVScripterObject() = default;
};

// The application scripter as the service calls it; scripts reach all its
// members by name (the dispatch ids of the type library are fixed).
struct IOVApplicationScripter : IDispatch {
  OV_INTERFACE_ID("{E3BD70DD-BBB4-11D2-9BDF-00805F4955AC}")
  virtual void FireEvent(const QString& eventName, const OleVariant& parameters) = 0;

 protected:
  ~IOVApplicationScripter() = default;
};

struct IOVAppletScripter : IDispatch {
  OV_INTERFACE_ID("{6DB13121-F296-11D2-9BED-00805F4955AC}")
 protected:
  ~IOVAppletScripter() = default;
};

struct IOVDocumentScripter : IDispatch {
  OV_INTERFACE_ID("{31D07FF1-F3F2-11D2-9BED-00805F4955AC}")
 protected:
  ~IOVDocumentScripter() = default;
};

struct IOVViewScripter : IDispatch {
  OV_INTERFACE_ID("{FB47D577-4FF3-11D3-9A8D-0004AC9682E7}")
 protected:
  ~IOVViewScripter() = default;
};

// The sinks of the application scripter's events.
struct IOVApplicationScripterEvents : IDispatch {
  OV_INTERFACE_ID("{63C8C68B-4C17-11D3-9A8A-0004AC9682E7}")
 protected:
  ~IOVApplicationScripterEvents() = default;
};

inline constexpr TGUID CLSID_OVApplicationScripter20 = TGUID::Literal("{E3BD70DF-BBB4-11D2-9BDF-00805F4955AC}");
inline constexpr TGUID CLSID_OVAppletScripter20 = TGUID::Literal("{6DB13123-F296-11D2-9BED-00805F4955AC}");
inline constexpr TGUID CLSID_OVDocumentScripter20 = TGUID::Literal("{31D07FF3-F3F2-11D2-9BED-00805F4955AC}");
inline constexpr TGUID CLSID_OVViewScripter20 = TGUID::Literal("{FB47D579-4FF3-11D3-9A8D-0004AC9682E7}");

// Operators of AddKeyToVirtualMaster.
enum TOVVirtualMasterContextOperator : int32_t {
  ovvmcoEqual = 0,
  ovvmcoGreater = 1,
  ovvmcoLower = 2,
  ovvmcoGreaterOrEqual = 3,
  ovvmcoLowerOrEqual = 4
};
