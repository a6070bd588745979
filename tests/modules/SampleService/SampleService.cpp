// A sample service module: a service that counts the steps it is driven through
// in its trace (through the main window's trace service).

#include "tests/modules/SampleService/SampleService.h"

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVService_CO.h"
#include "platform/registry/ComRegistration.h"

OV_COM_SERVER_MODULE()

namespace {

class TSampleService : public TOVService {
  OV_CLASS(TSampleService, TOVService)
 public:
  void UserPreferencesChange() override {
    TOVService::UserPreferencesChange();
    Trace(QStringLiteral("preferences changed"));
  }
  void CleanUp() override {
    TOVService::CleanUp();
    Trace(QStringLiteral("cleaned up"));
  }

 private:
  void Trace(const QString& text) {
    SafeCall([&] {
      if (ComPtr<IOVTraceService> trace = QueryTo<IOVTraceService>(GetBrowserForm().get())) trace->Trace(4, text);
    });
  }
};

const TStaticFactory<TAutoObjectFactory<TSampleService>> serviceFactory(
    ComServer(), TGUID::Literal("{6A1F0E20-2222-4C3D-9E8F-00000000C001}"), SampleServiceProgID,
    QStringLiteral("Sample service"));

}  // namespace
