// The supply network data module over the small demo: its tables and services
// following a caller's transaction and back, the demand of an SO step on a
// material constraint, the order code look-up and the grids' texts.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "data/OVAPI_UNT.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphDataModule_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

using TNetworkModule = TOVSupplyNetworkGraphDataModule;

class SupplyNetworkData : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the module is created and unset in TearDown, so later tests in the same process
    // do not inherit the path of a folder that is gone.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    m_transaction = new TOVTransactionInterface;
    // Hangs the transaction below the session's root, which is what lets the module read the demo
    // data.
    m_transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    auto* services = new TFormServicesDouble;
    m_servicesHold = services->GetUnknown();
    // The owner gets plain pointers, so the members holding the services and the transaction must
    // outlive it.
    TModuleOwnerForm* owner = m_owner.Make(QStringLiteral("SupplyNetwork"), m_servicesHold.get(), m_transaction.get());
    module = TDataModule::Create<TNetworkModule>(owner);
    module->TypeStatusMapper = ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
  void TearDown() override {
    // The owner is freed first, while the transactions it was given still exist. The base class
    // comes last because their parent belongs to its session.
    module = nullptr;
    m_owner.Free();
    m_caller.Reset();
    m_transaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  // Created on first use and the same object from then on, so tests can compare it by address.
  IOVTransaction* Caller() {
    if (!m_caller) {
      m_caller = new TOVTransactionInterface;
      m_caller->Set_ParentTransaction(session->Get_RootTransaction().get());
    }
    return m_caller.get();
  }
  std::vector<TOVTable*> Tables() const {
    return {module->SupplyNetworkTable, module->NodeTable,  module->LinkTable, module->PlanningConstraintTable,
            module->SOStepTable,        module->SOStepTransactionTable, module->OrderTable};
  }
  // Where every table and service reads; empty when they differ. The order look-up starts on the
  // applet's business-rule transaction, then follows the others.
  IOVTransaction* Everyone(bool withOrders = true) const {
    // One service's transaction serves as the yardstick, and each other reader must hold the
    // identical object. An equal but separate transaction counts as a difference.
    IOVTransaction* common = module->UpStreamSupplyNetworkService->GetTransaction().get();
    if (module->DownstreamSupplyNetworkService->GetTransaction().get() != common) return nullptr;
    for (TOVTable* table : Tables())
      if ((withOrders || table != module->OrderTable) && table->Transaction().get() != common) return nullptr;
    return common;
  }

  TNetworkModule* module = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<TOVTransactionInterface> m_transaction, m_caller;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

TEST_F(SupplyNetworkData, TablesAndServicesFollowTheCallersTransactionAndComeBack) {
  IOVTransaction* original = module->OriginalServiceTransaction->GetTransaction().get();
  EXPECT_TRUE(module->UsesOriginalTransaction());
  EXPECT_EQ(module->GetServiceTransaction().get(), original);
  EXPECT_EQ(Everyone(false), original);
  EXPECT_TRUE(module->GanttDataset->Active() && module->ConstraintDataset->Active());

  // The transaction in use: nothing closed or opened.
  module->SOStepTable->Open();
  int closed = 0;
  module->SOStepTable->AfterClose = [&closed](TDataSet*) { ++closed; };
  module->SetServiceTransaction(original);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(module->SOStepTable->Active());
  EXPECT_FALSE(module->NodeTable->Active());

  module->SetServiceTransaction(Caller());
  // Changing to another transaction closes the open table and opens it again on the new one, hence
  // one close.
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(module->UsesOriginalTransaction());
  EXPECT_EQ(module->GetServiceTransaction().get(), Caller());
  // From the first switch on, the order look-up is included, since it now follows the others.
  EXPECT_EQ(Everyone(), Caller());
  EXPECT_TRUE(module->SOStepTable->Active()) << "the tables are opened again";

  module->SetServiceTransaction(original);
  EXPECT_TRUE(module->UsesOriginalTransaction());
  EXPECT_EQ(Everyone(), original);
  // One close for each real change, there and back; setting the transaction already in use added
  // none.
  EXPECT_EQ(closed, 2);
}

TEST_F(SupplyNetworkData, DemandOfAStepOnAMaterialConstraintAndTheOrderCode) {
  TOVTable demand(nullptr);
  demand.SetTransaction(module->GetServiceTransaction().get());
  demand.SetTableName(QStringLiteral("BOSOStepDemandTransaction"));
  for (const char* field : {"SOStepP", "warehouseItemP", "quantity"}) demand.AddFieldByName(QString::fromLatin1(field));
  demand.Open();
  ASSERT_FALSE(demand.IsEmpty()) << "the demo's steps have demand";
  // Copied out before the table is closed, as the expected values are needed after it.
  const int32_t id = demand.GetRecordID(), step = demand.FieldByName("SOStepP")->AsInteger(),
                item = demand.FieldByName("warehouseItemP")->AsInteger();
  const double quantity = demand.FieldByName("quantity")->AsFloat();
  demand.Close();
  // The item comes first and the step second, the reverse of the order in which they were read
  // above.
  EXPECT_EQ(module->GetDemandTransactionId(item, step), id);
  EXPECT_DOUBLE_EQ(module->GetDemandQuantity(item, step), quantity);

  // A capacity constraint: none, without reading the step.
  TOVTable resources(nullptr);
  resources.SetTransaction(module->GetServiceTransaction().get());
  resources.SetTableName(QStringLiteral("BOProductionResource"));
  resources.Open();
  ASSERT_FALSE(resources.IsEmpty());
  const int32_t resource = resources.GetRecordID();
  int opened = 0;
  // Hooked up only after the look-ups on the material item, so that any opening they caused is not
  // counted.
  module->SOStepTable->AfterOpen = [&opened](TDataSet*) { ++opened; };
  EXPECT_EQ(module->GetDemandTransactionId(resource, step), COVAPIInvalidRecordID);
  EXPECT_DOUBLE_EQ(module->GetDemandQuantity(resource, step), 0);
  EXPECT_EQ(opened, 0);

  TOVTable orders(nullptr);
  orders.SetTransaction(module->GetServiceTransaction().get());
  orders.SetTableName(QStringLiteral("BOCustomerOrderLine"));
  orders.AddFieldByName(QStringLiteral("code"));
  orders.Open();
  EXPECT_EQ(module->GetOrderCode(orders.GetRecordID()), orders.FieldByName("code")->AsString());
  // The number of a production resource gives an empty code rather than an exception.
  EXPECT_EQ(module->GetOrderCode(resource), QString()) << "not an order";
}

TEST_F(SupplyNetworkData, GridTextsOfInvalidDatesAndLateness) {
  TOVMemoryDataset& gantt = *module->GanttDataset;
  EXPECT_EQ(gantt.FindField("actualDate"), nullptr) << "kept in the table only";
  EXPECT_EQ(gantt.FieldByName("customerOrderCode")->DisplayLabel(), "Order Code");
  gantt.Append();
  // Zero means no date here and must show as an empty cell, not as the first day of the calendar.
  gantt.FieldByName("actualOrderDate")->SetAsFloat(0);
  gantt.Post();
  EXPECT_EQ(gantt.FieldByName("actualOrderDate")->DisplayText(), QString());
  gantt.Edit();
  gantt.FieldByName("actualOrderDate")->SetAsDateTime(TDateTime(46000.0));
  gantt.Post();
  // A real date is shown just as the field converts it; only the invalid one gets special
  // treatment.
  EXPECT_EQ(gantt.FieldByName("actualOrderDate")->DisplayText(), gantt.FieldByName("actualOrderDate")->AsString());
  EXPECT_FALSE(gantt.FieldByName("actualOrderDate")->DisplayText().isEmpty());

  TOVMemoryDataset& constraints = *module->ConstraintDataset;
  EXPECT_EQ(constraints.FieldByName("RequestedDate")->DisplayLabel(), "Required Date");
  constraints.Append();
  // The value is in seconds: 2 * 86400 is 172800, or two days. Lateness is left unset in the same
  // record to check the null case.
  constraints.FieldByName("MinimumLateness")->SetAsFloat(2 * 86400);
  constraints.Post();
  EXPECT_EQ(constraints.FieldByName("Lateness")->DisplayText(), QString()) << "null";
  EXPECT_EQ(constraints.FieldByName("MinimumLateness")->DisplayText(), module->DurationToStrBest(2 * 86400, 2, ovduDay));
}

}  // namespace
