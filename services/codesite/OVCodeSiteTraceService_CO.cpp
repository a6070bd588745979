#include "services/codesite/OVCodeSiteTraceService_CO.h"

void TOVCodeSiteTraceService::Subscribe(bool connect) {
  ComPtr<IOVBroadcastService> broadcast = QueryTo<IOVBroadcastService>(GetBrowserForm().get());
  if (!broadcast) return;
  if (connect) broadcast->ConnectToChannel(COVTraceChannel, this);
  else broadcast->DisconnectFromChannel(COVTraceChannel, this);
}

void TOVCodeSiteTraceService::AllServiceLoaded() {
  TOVService::AllServiceLoaded();
  SafeCall([&] { Subscribe(true); });
}

void TOVCodeSiteTraceService::CleanUp() {
  SafeCall([&] { Subscribe(false); });
  TOVService::CleanUp();
}

void TOVCodeSiteTraceService::ReceiveBroadcast(const QString& channel, IUnknown*, const OleVariant& data) {
  SafeCall([&] {
    if (channel != COVTraceChannel) return;
    const int32_t type = data.GetElement(1).ToInteger();
    const int32_t step = data.GetElement(2).ToInteger();
    const QString text = data.GetElement(3).ToString();
    if (step > 0) Log().EnterMethod(text);
    else if (step < 0) Log().ExitMethod(text);
    else if (type == 1 || type == 2) Log().SendError(text);
    else if (type == 3) Log().SendWarning(text);
    else if (type == 4 || type == 5) Log().SendMsg(text);
  });
}
