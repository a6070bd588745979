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

// Creates an object of a class known to this process. Only the standard
// global interface table is known until the class registry is present.
OVCORE_EXPORT HRESULT CoCreateInstance(const TGUID& clsid, IUnknown* outer, int32_t context, const TGUID& iid,
                                       void** obj);

// Thread id of the caller, as the platform gives it.
OVCORE_EXPORT uint64_t GetCurrentThreadId();
