/*
 * Places the module in a form with a transaction under the session's root, and replaces its
 * service start with a lambda that notes the item and either queues the call or hands it to
 * Finish. Finish calls the module back directly, so unless defer is set a run is over, with its
 * results loaded, by the time StartAnalysis returns. Tests steer this by setting defer, failNext
 * and craft beforehand, and with defer they call CompleteWaiting once for each start. Helpers read
 * through the applet's transaction unless given another, and that choice decides which uncommitted
 * rows they see.
 */
#pragma once
// The distribution network analysis data module over the small demo
// database, owned by a contained form, with a service starter that runs each
// service to its end (or holds it back, fails it, or adds result rows first).

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <map>
#include <set>

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Resources.h"
#include "plugins/multisite/OVDistributionNetworkAnalysisDatamodule_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"


using TModule = TOVDistributionNetWorkAnalysisDatamodule;
using Link = TOVDNADistributionProcess;

// Turns Unix seconds into a day number counted from 30 December 1899, on which 1 January 1970 is
// day 25569. For example, 129600 seconds give 25569 + 1.5 = 25570.5, noon on the following day.
inline double Day(int64_t utcSeconds) { return 25569.0 + double(utcSeconds) / 86400.0; }

class DistributionNetworkData : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the module exists, so that whatever it keeps in the registry lands in this test's
    // own temporary folder.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    appletTransaction = new TOVTransactionInterface;
    appletTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    auto* services = new TFormServicesDouble;
    services->Texts = ReadStringTable(QStringLiteral(OV_MULTISITE_STRINGS));
    m_texts = services->Texts;
    // Holds a reference to the services for the life of the fixture, since the raw pointer above
    // is gone once SetUp ends.
    m_servicesHold = services->GetUnknown();
    owner = m_owner.Make(QStringLiteral("DistributionNetwork"), m_servicesHold.get(), appletTransaction.get());
    module = TDataModule::Create<TModule>(owner);
    module->StartService = [this](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
      // Noted at the moment of starting, so starts gives the order in which requests were served,
      // not the order in which they were made. A null entry is a run over all items.
      starts.push_back(module->AnalysisItem);
      if (defer) {
        waiting.push_back({ComPtr<IOVDBService>(service), tag, done});
        return;
      }
      Finish(service, tag, done);
    };
    module->OnAnalysisEnded = [this](IOVDBService*, int32_t, bool, int32_t code) { ended.push_back(code); };
  }
  void TearDown() override {
    // The form, and the module with it, goes before the transaction it was given.
    m_owner.Free();
    appletTransaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // Runs the service to its end, lets the test add rows to its result, then completes.
  void Finish(IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
    // Fails one run only: the flag is cleared first, the service is never started, craft is
    // skipped and the callback gets a nonzero code.
    if (failNext) {
      failNext = false;
      done(service, tag, 2065, true);
      return;
    }
    const int32_t code = service->Start();
    if (code == 0) EXPECT_TRUE(PumpUntil([&] { return service->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
    // Has to come after the service has ended, when its result rows exist, and before done, in
    // which the module loads them and rolls them back.
    if (code == 0 && craft) craft(service);
    done(service, tag, code, true);
  }
  void CompleteWaiting() {
    ASSERT_FALSE(waiting.empty());
    // Copied and removed before Finish, because finishing a run can start the next one, which
    // appends to waiting and could invalidate a reference into it.
    auto [service, tag, done] = waiting.front();
    waiting.erase(waiting.begin());
    Finish(service.get(), tag, done);
  }

  // Fields are named before the table is opened. The caller owns the table.
  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields,
                                    IOVTransaction* transaction = nullptr) {
    auto table = std::make_unique<TOVTable>(nullptr);
    table->SetTransaction(transaction ? transaction : appletTransaction.get());
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  // Every stored position of the map: geo location -> (x, y).
  std::map<int32_t, std::pair<int32_t, int32_t>> Positions(const char* map) {
    std::map<int32_t, std::pair<int32_t, int32_t>> found;
    auto table = Library("BOCoordinateSet", {"x", "y", "geoLocationP", "mapBackgroundP.code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("mapBackgroundP.code")->AsString() == QLatin1StringView(map))
        found[table->FieldByName("geoLocationP")->AsInteger()] = {table->FieldByName("x")->AsInteger(),
                                                                  table->FieldByName("y")->AsInteger()};
    return found;
  }
  // The first generic link of the model and an item held at both of its ends.
  std::pair<Link*, TOVDNAItem*> GenericLinkWithItem() {
    module->LoadNetwork(QStringLiteral("EUROPE"));
    module->LoadGenericLinks();
    std::map<int32_t, std::set<int32_t>> heldAt;  // item -> warehouses
    auto items = Library("BOWarehouseItem", {"itemP", "warehouseP", "itemP.code"});
    std::map<int32_t, QString> codes;
    for (items->First(); !items->Eof(); items->Next()) {
      heldAt[items->FieldByName("itemP")->AsInteger()].insert(items->FieldByName("warehouseP")->AsInteger());
      codes[items->FieldByName("itemP")->AsInteger()] = items->FieldByName("itemP.code")->AsString();
    }
    // Takes the first link whose two warehouses both hold some item, and loads that item's
    // warehouses into the model. Without a match both pointers are null, so callers assert on them
    // first.
    for (Link* link : module->Links)
      for (const auto& [item, warehouses] : heldAt)
        if (item > 0 && warehouses.count(link->Supplier->ID) && warehouses.count(link->Receiver->ID)) {
          TOVDNAItem* model = module->GetItem(item, codes[item]);
          module->LoadWarehouseItems(model);
          return {link, model};
        }
    return {nullptr, nullptr};
  }
  void Run(TOVDNADistributionItem* item) {
    module->StartAnalysis(item, Day(orvane::demo::kHorizonStart), Day(orvane::demo::kHorizonEnd));
  }
  // A row added to the result of the run, in the service's transaction.
  void AddResultLink(IOVDBService* service, int32_t src, int32_t dst, int32_t linkType, int32_t origin,
                     int32_t process, double qty) {
    // The service's return value is the ID of its analysis, so this works only once the service
    // has run, as it has inside craft.
    const int32_t analysis = service->Get_ReturnValue()->Get_Value().ToInteger();
    auto rows = Library("BOPAEDistributionLink",
                        {"PAEDistributionAnalysisP", "srcWarehouseP", "dstWarehouseP", "linkType", "linkOrigin",
                         "distributionProcessP", "isActive", "averageWeight", "totalFlowQty"},
                        module->TransactionService->GetTransaction().get());
    rows->Append();
    rows->FieldByName("PAEDistributionAnalysisP")->SetAsInteger(analysis);
    rows->FieldByName("srcWarehouseP")->SetAsInteger(src);
    rows->FieldByName("dstWarehouseP")->SetAsInteger(dst);
    rows->FieldByName("linkType")->SetAsInteger(linkType);
    rows->FieldByName("linkOrigin")->SetAsInteger(origin);
    if (process != COVAPIInvalidRecordID) rows->FieldByName("distributionProcessP")->SetAsInteger(process);
    rows->FieldByName("isActive")->SetAsBoolean(true);
    rows->FieldByName("averageWeight")->SetAsFloat(0.4);
    rows->FieldByName("totalFlowQty")->SetAsFloat(qty);
    rows->Post();
  }
  int Count(int32_t linkKind) {
    int n = 0;
    for (Link* l : module->Links) n += l->LinkKind == linkKind;
    return n;
  }
  QString Text(int32_t id) const { return m_texts.value(id); }
  // A generic link record made through the module, between two warehouses of the model.
  Link* Created(const QString& code, TOVDNADistributionItem* item, TOVDNAWareHouse* receiver,
                TOVDNAWareHouse* supplier) {
    // Relies on a new link being appended at the end of Links, and gives null if none was added.
    const int before = module->Links.Count();
    module->CreateStaticLink(code, COVAPIInvalidRecordID, 3600, item, receiver, supplier);
    EXPECT_EQ(module->Links.Count(), before + 1);
    return module->Links.Count() > before ? module->Links[module->Links.Count() - 1] : nullptr;
  }

  TModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  ComPtr<TOVTransactionInterface> appletTransaction;
  bool defer = false, failNext = false;
  std::function<void(IOVDBService*)> craft;
  struct TWaiting {
    // Keeps the service alive while its run is held back.
    ComPtr<IOVDBService> service;
    int32_t tag;
    TOVDBServiceCallback done;
  };
  std::vector<TWaiting> waiting;
  std::vector<TOVDNADistributionItem*> starts;
  std::vector<int32_t> ended;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  QHash<int32_t, QString> m_texts;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

