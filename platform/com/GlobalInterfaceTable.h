#pragma once
// The process's global interface table: interfaces registered under a cookie
// so that any thread can ask for them. There are no apartments here, so a
// thread gets the registered pointer itself; the table is safe from any thread.

#include "platform/com/Unknown.h"

struct IGlobalInterfaceTable : IUnknown {
  OV_INTERFACE_ID("{00000146-0000-0000-C000-000000000046}")
  virtual HRESULT RegisterInterfaceInGlobal(IUnknown* unk, const TGUID& iid, int32_t* cookie) = 0;
  virtual HRESULT RevokeInterfaceFromGlobal(int32_t cookie) = 0;
  virtual HRESULT GetInterfaceFromGlobal(int32_t cookie, const TGUID& iid, void** obj) = 0;

 protected:
  ~IGlobalInterfaceTable() = default;
};

constexpr TGUID CLSID_StdGlobalInterfaceTable = TGUID::Literal("{00000323-0000-0000-C000-000000000046}");

constexpr int32_t CLSCTX_INPROC_SERVER = 1;

// Where CoCreateInstance finds the class object of any other class: the class
// registry (platform/registry/ComRegistration.h) installs itself here.
using TClassObjectSource = HRESULT (*)(const TGUID& clsid, const TGUID& iid, void** obj);
OVCORE_EXPORT void SetClassObjectSource(TClassObjectSource source);

// Creates an object of a class known to this process: the standard global
// interface table, or a class the class object source knows.
OVCORE_EXPORT HRESULT CoCreateInstance(const TGUID& clsid, IUnknown* outer, int32_t context, const TGUID& iid,
                                       void** obj);

// Thread id of the caller, as the platform gives it.
OVCORE_EXPORT uint64_t GetCurrentThreadId();
