#pragma once
// The scripter plug-in's interface: outside callers reach the scripting
// objects through it.

#include "platform/com/Unknown.h"
#include "services/scripter/OVScripterService_TLB.h"

constexpr TGUID LIBID_OVScripterPlugIn = TGUID::Literal("{982E5F36-BA02-11D2-9BDF-00805F4955AC}");
constexpr TGUID CLASS_OVScripterPlugIn20 = TGUID::Literal("{982E5F39-BA02-11D2-9BDF-00805F4955AC}");

// Safecall: failures are raised as exceptions with their message.
struct IOVScripterPlugIn : IDispatch {
  OV_INTERFACE_ID("{982E5F37-BA02-11D2-9BDF-00805F4955AC}")
  // Does nothing, at any time.
  virtual void Test() = 0;
  // The scripter service's object of that name (letter case ignored); nil for none.
  virtual ComPtr<IOVScripterObject> Get_Objects(const QString& objectName) = 0;

 protected:
  ~IOVScripterPlugIn() = default;
};
