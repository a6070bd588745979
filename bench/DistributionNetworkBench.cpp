// The distribution network analysis data module over a demo database:
// LoadNetwork on the first map (every site and warehouse with its position),
// the generic links, and an analysis run for all items over the demo's 26
// weeks with its rows mapped onto the model (the run itself on the server
// included). Prints the sizes and the seconds of each, best of three.
// Usage: bench_distribution_network [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>

#include "platform/vcl/Resources.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"
#include "tests/data/DemoSession.h"
#include "tests/plugins/ModuleOwnerScope.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  auto* services = new TFormServicesDouble;
  services->Texts = ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS));
  const ComPtr<IUnknown> servicesHold = services->GetUnknown();
  double load = 1e9, run = 1e9;
  int sites = 0, warehouses = 0, links = 0;
  for (int round = 0; round < 3; ++round) {
    TModuleOwnerScope<TModuleOwnerForm> scope;
    TModuleOwnerForm* owner = scope.Make(QStringLiteral("DistributionNetwork"), servicesHold.get(), demo.transaction.get());
    auto* module = TDataModule::Create<TOVDistributionNetWorkAnalysisDatamodule>(owner);
    bool done = false;
    module->StartService = [&](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& finish) {
      const int32_t code = service->Start();
      while (code == 0 && service->Get_Status() == OA_SERVICE_RUNNING) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
      }
      finish(service, tag, code, true);
    };
    module->OnAnalysisEnded = [&](IOVDBService*, int32_t, bool, int32_t code) { done = code == 0; };
    QElapsedTimer timer;
    timer.start();
    module->LoadNetwork(QStringLiteral("EUROPE"));
    module->LoadGenericLinks();
    load = std::min(load, timer.nsecsElapsed() / 1e9);
    timer.restart();
    module->StartAnalysis(nullptr, 25569.0 + double(orvane::demo::kHorizonStart) / 86400,
                          25569.0 + double(orvane::demo::kHorizonEnd) / 86400);
    run = std::min(run, timer.nsecsElapsed() / 1e9);
    if (!done) {
      std::fprintf(stderr, "the analysis did not end\n");
      return 1;
    }
    sites = module->Sites.Count(), warehouses = module->WareHouses.Count(), links = module->Links.Count();
    scope.Free();
  }
  std::printf("sites %d, warehouses %d, links after the run %d\n", sites, warehouses, links);
  std::printf("LoadNetwork and generic links: %.3f s; all-items analysis with its rows: %.3f s (best of 3)\n", load, run);
  return 0;
}
