/*
 * Drives the module with the test in the place of its service runner. When the module wants a
 * service, the OnStartService handler set in SetUp notes the start and either finishes it at once
 * or, with defer set, queues it until CompleteWaiting. Finish runs the service or, with failNext
 * set, reports a failure, and then calls the module's callback. Result goes another way and writes
 * answer records straight into the module's service transaction. The other events are only
 * recorded, in finished, progress and loadings. Owner, services and transaction have to exist
 * before the module is created.
 */
#pragma once
// The inventory profile data module over the small demo database, owned by a
// contained form, with a service starter that runs each service to its end
// (or holds it back or fails it), and results the test writes itself in the
// module's service transaction.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoInventoryProfile.h"
#include "orvane/demo/DemoMasterPlan.h"
#include "platform/vcl/Resources.h"
#include "plugins/inventory_analysis/OVInventoryProfileDatamodule_DM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

// 25569 is 1 January 1970 as a TDateTime day number, so a start in seconds since then becomes a
// date once divided by 86400: a start of 86400 seconds would give 25570. The argument adds days,
// and parts of a day are allowed.
inline TDateTime DemoDay(double d) { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400 + d; }

// Texts of the plug-in; date arithmetic as the international service does it.
class TProfileServices : public TFormServicesDouble {
  OV_CLASS(TProfileServices, TFormServicesDouble)
 public:
  TProfileServices() { Texts = ReadStringTable(QStringLiteral(OV_INVENTORY_ANALYSIS_STRINGS)); }
  double AddSeconds(double date, int32_t seconds) override { return date + seconds / 86400.0; }
  // Never less than a day: start 10 and end 10 give 11, start 10 and end 12.5 give 13.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
  QString FmtMsg(int32_t id, const OleVariant& params) override {
    return QString(Texts.value(id)).replace(QStringLiteral("%0:s"), params.GetElement(0).ToString());
  }
};

// A table of the class with those fields, open in the transaction.
inline std::unique_ptr<TOVTable> OpenTable(IOVTransaction* transaction, const char* className,
                                           std::initializer_list<const char*> fields) {
  // Transaction, class and fields are set before Open, and callers list each field they mean to
  // use. The caller owns the table.
  auto table = std::make_unique<TOVTable>(nullptr);
  table->SetTransaction(transaction);
  table->SetTableName(QString::fromLatin1(className));
  for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
  table->Open();
  return table;
}

inline int CountRows(TDataSet* dataSet) {
  int n = 0;
  // Counting moves the data set and leaves it at its end, so a record that was current before has
  // to be found again.
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) ++n;
  return n;
}

class TLastOnHandDocument : public TImplements<TInterfacedObject, IOVQuorvinDocumentForm> {
  OV_CLASS(TLastOnHandDocument, TInterfacedObject)
 public:
  double Get_LastOnHandUpdate() override { return LastOnHandUpdate; }
  // Public, so that a test can move the last on-hand update; until then it is the start of the
  // demo horizon.
  double LastOnHandUpdate = DemoDay(0);
};

class InventoryProfileData : public DemoFixture {
 protected:
  using TModule = TOVInventoryProfileDatamodule;

  void SetUp() override {
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the owner and the module are made, so that they find this test's own temporary
    // directory from the start. TearDown removes the variable again.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    appletTransaction = new TOVTransactionInterface;
    appletTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    // The member keeps the services alive, as the owner is handed only a plain pointer to them.
    m_servicesHold = (new TProfileServices)->GetUnknown();
    owner = m_owner.Make(QStringLiteral("InventoryProfile"), m_servicesHold.get(), appletTransaction.get());
    module = TDataModule::Create<TModule>(owner);
    document = new TLastOnHandDocument;
    module->Document = ComPtr<IOVQuorvinDocumentForm>(document.get());
    module->OnStartService = [this](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
      // Noted before the start is deferred or failed, so started lists the starts in their order,
      // whatever becomes of them.
      started.push_back(module->InventoryService->GetArgument(2)->Get_Value().ToInteger());
      if (defer) {
        // The entry holds a counted reference to the service and a copy of the callback, because
        // both are used after this handler has returned.
        waiting.push_back({ComPtr<IOVDBService>(service), tag, done});
        return;
      }
      Finish(service, tag, done);
    };
    module->OnAfterServiceFinished = [this](IOVDBService*, int32_t, int32_t, bool) { ++finished; };
    module->OnLoadingProgress = [this](int32_t percent, const QString&) { progress.push_back(percent); };
    // Counted up here and down at the end of loading, so 0 means that each start has had its end,
    // and 1 that a loading is still open.
    module->OnStartLoading = [this] { ++loadings; };
    module->OnEndLoading = [this] { --loadings; };
  }
  void TearDown() override {
    // The module goes first, together with its owner, while the document and the transaction it
    // works with are still held; the base fixture with the session goes last.
    m_owner.Free();
    document.Reset();
    appletTransaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  void Finish(IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
    if (failNext) {
      // Cleared before the callback, which may start the next service at once; that one must not
      // fail as well.
      failNext = false;
      done(service, tag, 2065, true);
      return;
    }
    // A service that does not start skips the wait, but the callback still gets its code, so the
    // module hears the end of each start. A started one must end as completed; leaving the running
    // state is not enough.
    const int32_t code = service->Start();
    EXPECT_EQ(code, 0) << "the service did not start";
    if (code == 0) EXPECT_TRUE(PumpUntil([&] { return service->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
    if (code == 0) EXPECT_EQ(service->Get_Status(), OA_SERVICE_COMPLETED) << service->Get_CompletionText().toStdString();
    done(service, tag, code, true);
  }
  void CompleteWaiting() {
    ASSERT_FALSE(waiting.empty());
    // The oldest start is copied and taken off the queue before Finish, since the callback may
    // start another service and so add to waiting. With A and B waiting, the first call finishes
    // A.
    auto [service, tag, done] = waiting.front();
    waiting.erase(waiting.begin());
    Finish(service.get(), tag, done);
  }

  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields,
                                    IOVTransaction* transaction = nullptr) {
    return OpenTable(transaction ? transaction : appletTransaction.get(), className, fields);
  }
  // The record id of the object of that class and code.
  int32_t IdOf(const char* className, const QByteArray& code) {
    auto table = Library(className, {"id", "code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString() == QString::fromUtf8(code)) return table->FieldByName("id")->AsInteger();
    // A code missing from the demo fails the test here, and the caller goes on with an invalid id.
    ADD_FAILURE() << "no " << className << " " << code.constData();
    return COVAPIInvalidRecordID;
  }
  // The valve's warehouse items, the main warehouse's first.
  int32_t ValveAt(int k) {
    auto table = Library("BOWarehouseItem", {"id", "code"});
    // The map sorts by code, so k counts in code order and not in table order. A k beyond the two
    // entries gives COVAPIInvalidRecordID.
    QMap<QString, int32_t> found;
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString().startsWith(QLatin1String(orvane::demo::kInventoryProfileItem) + u'@'))
        found[table->FieldByName("code")->AsString()] = table->FieldByName("id")->AsInteger();
    EXPECT_EQ(found.size(), 2);
    return found.values().value(k, COVAPIInvalidRecordID);
  }
  int32_t Valve() { return IdOf("BOSKUItem", orvane::demo::kInventoryProfileItem); }
  // The demo's first four days.
  void Ask(int32_t object) { module->GetAvailableInventory(object, 0, DemoDay(0), DemoDay(4)); }

  // Figures left out are 0, so a test gives the date and only the figures it is about.
  struct TDated {
    double startDate;
    double inventory = 0, wip = 0, atp = 0, demandCoverage = 0;
  };
  // A result written in the module's service transaction, as the service
  // writes its own: the dated rows of each warehouse item.
  int32_t Result(const std::vector<std::pair<int32_t, std::vector<TDated>>>& items) {
    IOVTransaction* service = module->OVServiceTransaction->GetTransaction().get();
    auto answer = Library("BOPAEAvailInventory", {"id", "objectP"}, service);
    answer->Append();
    // The answer names the first item even when several follow, so items must not be empty.
    answer->FieldByName("objectP")->SetAsInteger(items.front().first);
    answer->Post();
    // The records hang together by id: answer, then one per warehouse item, then its dated rows.
    // Each parent is posted first because the rows below it store its id.
    const int32_t answerId = answer->GetRecordID();
    auto perItem = Library("BOPAEWarehouseItemInventory", {"id", "warehouseItemP", "PAEAvailInventoryP"}, service);
    auto dated = Library("BOPAEDetailedInventoryData",
                         {"startDate", "inventory", "wipQty", "ATP", "demandCoverage", "PAEWarehouseItemInventoryP"},
                         service);
    for (const auto& [warehouseItem, rows] : items) {
      perItem->Append();
      perItem->FieldByName("warehouseItemP")->SetAsInteger(warehouseItem);
      perItem->FieldByName("PAEAvailInventoryP")->SetAsInteger(answerId);
      perItem->Post();
      const int32_t perItemId = perItem->GetRecordID();
      for (const TDated& row : rows) {
        dated->Append();
        dated->FieldByName("startDate")->SetAsDateTime(row.startDate);
        dated->FieldByName("inventory")->SetAsFloat(row.inventory);
        dated->FieldByName("wipQty")->SetAsFloat(row.wip);
        dated->FieldByName("ATP")->SetAsFloat(row.atp);
        dated->FieldByName("demandCoverage")->SetAsFloat(row.demandCoverage);
        dated->FieldByName("PAEWarehouseItemInventoryP")->SetAsInteger(perItemId);
        dated->Post();
      }
    }
    return answerId;
  }
  int32_t Result(int32_t warehouseItem, const std::vector<TDated>& rows) { return Result({{warehouseItem, rows}}); }
  // The master plan pump of the valve's first warehouse (cost 2).
  int32_t Pump() {
    // The section after the first '@' of the valve's code is its warehouse: from V@W1 comes W1,
    // and the pump's code then ends in @W1 too.
    return IdOf("BOWarehouseItem", QByteArray(orvane::demo::kMasterPlanItem) + "@" +
                                       module->GetItemCode(ValveAt(0), false).section(u'@', 1).toUtf8());
  }
  // A column of the dated rows, in their order.
  std::vector<double> Column(const char* name) {
    std::vector<double> values;
    TDataSet& rows = *module->DataDataset;
    for (rows.First(); !rows.Eof(); rows.Next()) values.push_back(rows.FieldByName(QString::fromLatin1(name))->AsFloat());
    return values;
  }
  int Rows(TDataSet* dataSet) { return CountRows(dataSet); }

  TModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  ComPtr<TOVTransactionInterface> appletTransaction;
  ComPtr<TLastOnHandDocument> document;
  // For a deferred start failNext counts when the start is completed, not when it is queued, so it
  // can still be set while the start waits.
  bool defer = false, failNext = false;
  struct TWaiting {
    ComPtr<IOVDBService> service;
    int32_t tag;
    TOVDBServiceCallback done;
  };
  std::vector<TWaiting> waiting;
  std::vector<int32_t> started;
  std::vector<int32_t> progress;
  int finished = 0, loadings = 0;

 private:
  QTemporaryDir m_registryDir;
  // Members are destroyed in reverse order, so the owner declared below goes before the services
  // and the directory.
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};
