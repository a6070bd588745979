// Message texts by id through the internationalisation service and its
// resource manager: n lookups over 80 ids of the component library's string
// table once they are cached; prints lookups per second. Usage:
// bench_res_msg [lookups] (default 1000000).

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "services/intl/OVIntlService_CO.h"
#include "services/resourcemanager/OVResourceManagerService_CO.h"
#include "tests/framework/FormInterfaceDefaults.h"

namespace {

// The main window and its service manager: services register with it and
// are found through it by interface id.
class TWindowStandIn : public TImplements<TInterfacedObject, TBrowserFormDefaults, IOVServiceManager> {
  OV_CLASS(TWindowStandIn, TInterfacedObject)
 public:
  void RegisterService(IOVService* service) override { m_services.emplace_back(service); }
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {
    // Walks a copy of the list, because a service that registers another one from its
    // AllServiceLoaded would invalidate iterators into m_services. One added that way is not
    // called by this loop.
    for (const ComPtr<IOVService>& service : std::vector(m_services)) service->AllServiceLoaded();
  }
  int32_t Get_ServiceCount() override { return int32_t(m_services.size()); }
  // A negative index turns into a huge size_t, so at() throws for it as for one past the end.
  ComPtr<IOVService> Get_Services(int32_t index) override { return m_services.at(size_t(index)); }
  void CleanUp() {
    // Every service is cleaned up before the first reference is dropped, so during CleanUp the
    // others can still be found through GetInterface.
    for (const ComPtr<IOVService>& service : m_services) service->CleanUp();
    m_services.clear();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    // The window's own interfaces win; after them the first registered service that answers the
    // id.
    if (TImplements::GetInterface(iid, obj)) return true;
    for (const ComPtr<IOVService>& service : m_services)
      if (service->QueryInterface(iid, obj) == S_OK) return true;
    return false;
  }

 private:
  std::vector<ComPtr<IOVService>> m_services;
};

class TBenchIntlService : public TOVIntlService {
 protected:
  ComPtr<IUnknown> CreateResourceManager() override {
    return ComPtr<IUnknown>(static_cast<TAutoObject*>(new TOVResourceManagerService)->GetUnknown());
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const long lookups = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  // Text that is not a number parses as 0 and is refused here too.
  if (lookups < 1 || lookups > 1000000000) {
    std::fprintf(stderr, "usage: %s [lookups]   (1 .. 1000000000)\n", argv[0]);
    return 2;
  }
  ComPtr<TWindowStandIn> window(new TWindowStandIn);
  auto* service = new TBenchIntlService;
  ComPtr<IOVIntlService> intl(service);
  // AllServiceLoaded reaches only services already in the window's list, so ServiceInit has to
  // come first.
  static_cast<IOVService*>(service)->ServiceInit(window.get(), OleVariant::Null());
  window->AllServiceLoaded();
  constexpr int32_t first = 14601, count = 80;
  // Asks for each id once before the timer starts, so first-time loading is not measured.
  for (int32_t id = first; id < first + count; ++id) intl->GetResMsg(id);
  QElapsedTimer timer;
  timer.start();
  qsizetype length = 0;
  // The ids repeat in a cycle: i = 83 gives 83 % 80 = 3, id 14604. Summing the lengths makes use
  // of every result.
  for (long i = 0; i < lookups; ++i) length += intl->GetResMsg(first + int32_t(i % count)).size();
  const double seconds = std::max(timer.nsecsElapsed() / 1e9, 1e-9);
  std::printf("GetResMsg, cached: %.0f lookups/s (%lld characters)\n", lookups / seconds, static_cast<long long>(length));
  // 14680 is the last id of the range, 14601 + 79. The outcome is kept in a variable so that
  // CleanUp runs whether or not the text matched.
  const bool right = intl->GetResMsg(14680) == QStringLiteral("Requested message ID not found in application resources.");
  window->CleanUp();
  if (!right) {
    std::fprintf(stderr, "string 14680 was not found\n");
    return 1;
  }
  return 0;
}
