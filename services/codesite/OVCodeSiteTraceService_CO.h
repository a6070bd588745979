#pragma once
// Mirrors the trace into the developer log: each line the trace service
// broadcasts becomes a message of the matching kind, "+" and "-" lines
// entering and exiting a nested block.

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "framework/OVStandardBroadcastChannels_UNT.h"
#include "platform/os/OVDeveloperLog_O.h"

class TOVCodeSiteTraceService : public TImplements<TOVService, IOVBroadcastSubscriber> {
  OV_CLASS(TOVCodeSiteTraceService, TOVService)
 public:
  void AllServiceLoaded() override;
  void CleanUp() override;
  void ReceiveBroadcast(const QString& channel, IUnknown* sender, const OleVariant& data) override;

 protected:
  virtual TOVDeveloperLog& Log() { return TOVDeveloperLog::Client(); }

 private:
  void Subscribe(bool connect);
};
