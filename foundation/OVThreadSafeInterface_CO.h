#pragma once
// Holds one interface so that any thread can ask for a pointer usable on it:
// the creating thread uses the interface itself, every other thread gets it
// from the global interface table.

#include "ovorvane20_export.h"
#include "platform/com/TObject.h"
#include "platform/com/Unknown.h"

class OVORVANE20_EXPORT TOVThreadSafeInterface : public TObject {
  OV_CLASS(TOVThreadSafeInterface, TObject)
 public:
  TOVThreadSafeInterface(IUnknown* intf, const TGUID& iid);
  // Revokes the registration (a destructor raises nothing: the table only
  // refuses a cookie that is no longer registered).
  ~TOVThreadSafeInterface() override;

  ComPtr<IUnknown> GetThreadSafeInterface() const;
  int32_t Cookie() const { return m_cookie; }

 private:
  int32_t m_cookie = -1;
  TGUID m_iid;
  uint64_t m_creatingThread;
  IUnknown* m_intf = nullptr;  // counted only when registration failed
};
