#pragma once
// The class registry: which module serves a class, kept under
// Software\Classes of the machine hive, and creating objects by class id or
// ProgID by loading that module (dlopen) and asking its class factory.
// The module side (factories, TComServer) is in platform/com/ComServer.h;
// this part needs the registry and so lives with it in OVOrvane20.
//
// Keys written for each class of a module:
//   <ProgID>                        (default) description
//   <ProgID>\CLSID                  (default) {class id}
//   CLSID\{class id}                (default) description
//   CLSID\{class id}\ProgID         (default) ProgID
//   CLSID\{class id}\InprocServer32 (default) the module's full path
//   CLSID\{class id}\TypeLib        (default) {library id}, when it has one
//   TypeLib\{library id}\<version>  (default) name; "0\linux" the module's path

#include <QtCore/QString>
#include <functional>

#include "ovorvane20_export.h"
#include "platform/com/ComServer.h"
#include "platform/com/Exceptions.h"

// A failure to create a registered object; ErrorCode tells which step:
// CO_E_CLASSSTRING / REGDB_E_CLASSNOTREG (not registered), CO_E_DLLNOTFOUND
// (the library does not load), CO_E_ERRORINDLL (no DllGetClassObject), or the
// code with which the module or its factory refused.
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EComCreateError, EOleSysError)

// Writes or removes the keys of every class of server, served by modulePath.
OVORVANE20_EXPORT void RegisterComServer(const TComServer& server, const QString& modulePath);
OVORVANE20_EXPORT void UnregisterComServer(const TComServer& server);

// The class id registered for a ProgID; raises EComCreateError when none is.
OVORVANE20_EXPORT TGUID ProgIDToClassID(const QString& progID);
// The module registered for a class id; empty when none is.
OVORVANE20_EXPORT QString ClassModulePath(const TGUID& clsid);

// S_OK when the type library is registered in that version (the registry
// keeps no locales: lcid is not looked at), else TYPE_E_LIBNOTREGISTERED.
OVORVANE20_EXPORT HRESULT LoadRegTypeLib(const TGUID& libID, uint16_t major, uint16_t minor, uint32_t lcid);

// A new object of the class, as its IUnknown; raise EComCreateError.
OVORVANE20_EXPORT ComPtr<IUnknown> CreateComObject(const TGUID& clsid);
OVORVANE20_EXPORT ComPtr<IUnknown> CreateOleObject(const QString& progID);

// A module's entry points, loaded once per path and kept for the process.
// Raises EComCreateError when it does not load or lacks the entry point.
OVORVANE20_EXPORT void* LoadComModuleEntry(const QString& modulePath, const char* entryPoint);

// The path of the module that holds address (a function of that module).
OVORVANE20_EXPORT QString ModulePathOf(const void* address);

// Defines this module's ComServer() and its four exports; one line in one
// source file of every module that serves classes.
#define OV_COM_SERVER_MODULE()                                                                           \
  TComServer& ComServer() {                                                                              \
    static TComServer server;                                                                            \
    return server;                                                                                       \
  }                                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const TGUID& clsid,        \
                                                                              const TGUID& iid, void** obj) { \
    return ComServer().GetClassObject(clsid, iid, obj);                                                  \
  }                                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {                         \
    return ComServer().CanUnloadNow();                                                                   \
  }                                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {                       \
    return ComServerRegistrationResult(                                                                  \
        [] { RegisterComServer(ComServer(), ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer))); }); \
  }                                                                                                      \
  extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {                     \
    return ComServerRegistrationResult([] { UnregisterComServer(ComServer()); });                        \
  }

// Runs a registration step: S_OK, or the failure as code and error info.
OVORVANE20_EXPORT HRESULT ComServerRegistrationResult(const std::function<void()>& step);
