// The Inventory Value applet's data module over a demo database: the first
// buyer/planner's "Inventory Value Metrics" over 200 days from the plan's
// horizon start, then the copy of its rows into the daily table (every day
// filled), the totals and the daily sums over objects. Prints the days and
// the seconds of the server's run and of the copy.
// Usage: bench_inventory_value [small|large]   (default large)

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <cmath>
#include <cstdio>

#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "plugins/inventory_analysis/OVInventoryValueDatamodule_DM.h"
#include "tests/data/DemoSession.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

class TBenchServices : public TFormServicesDouble {
  OV_CLASS(TBenchServices, TFormServicesDouble)
};

int32_t FirstBuyerPlanner(IOVTransaction* transaction) {
  TOVTable table(nullptr);
  table.SetTransaction(transaction);
  table.SetTableName(QStringLiteral("BOBuyerPlanner"));
  table.AddFieldByName(QStringLiteral("id"));
  table.Open();
  return table.Eof() ? -1 : table.GetRecordID();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  TDemoSession demo;
  qputenv("OV_REGISTRY_DIR", demo.dir.filePath(QStringLiteral("registry")).toLocal8Bit());
  if (const int failed = demo.OpenFromArguments(argc, argv)) return failed;

  const ComPtr<IUnknown> services = (new TBenchServices)->GetUnknown();
  int result = 1;
  {
    TModuleOwnerScope<TModuleOwnerForm> owner;
    auto* module = TDataModule::Create<TOVInventoryValueDatamodule>(
        owner.Make(QStringLiteral("InventoryValue"), services.get(), demo.transaction.get()));
    double serverSeconds = 0, copySeconds = 0;
    module->OnStartService = [&](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
      QElapsedTimer timer;
      timer.start();
      int32_t code = service->Start();
      while (code == 0 && service->Get_Status() == OA_SERVICE_RUNNING && timer.elapsed() < 600000)
        QCoreApplication::processEvents();
      serverSeconds = double(timer.nsecsElapsed()) / 1e9;
      timer.restart();
      done(service, tag, code == 0 && service->Get_Status() == OA_SERVICE_COMPLETED ? 0 : code == 0 ? 1033 : code,
           true);
      copySeconds = double(timer.nsecsElapsed()) / 1e9;
    };
    const int32_t buyer = FirstBuyerPlanner(demo.transaction.get());
    const TDateTime start = 25569.0 + double(orvane::demo::kHorizonStart) / 86400;
    module->GetInventoryValue(buyer, start, start + 200);
    const int days = module->DataDataset->RecordCount();
    if (buyer > 0 && days == 200 && module->CumulDataset->RecordCount() == 200) {
      result = 0;
      std::printf("buyer/planner %d, 200 days: service %.3f s; %d daily rows copied, filled and totalled in %.3f s\n",
                  buyer, serverSeconds, days, copySeconds);
    } else {
      std::fprintf(stderr, "inventory value: buyer/planner %d, %d days\n", buyer, days);
    }
    owner.Free();
  }
  return result;
}
