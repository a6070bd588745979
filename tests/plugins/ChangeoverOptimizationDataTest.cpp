// The changeover optimisation data module over the small demo: bucket rows
// copied into day rows with their cost curves, the texts of the affected
// items, and both services run on the demo's kettle.

#include "grids/OVRAMTable_CMP.h"
#include "orvane/demo/DemoUseUp.h"
#include "plugins/inventory_analysis/OVChangeoverOptimizationDatamodule_DM.h"
#include "plugins/inventory_analysis/OVQueuedServiceDatamodule_DM.h"
#include "tests/plugins/InventoryProfileDataFixture.h"

namespace {

// Runs the data module against the demo database and against hand-made bucket rows. The fixture
// builds an in-memory bucket dataset with the fields that AppendBucket reads, so the cost
// arithmetic can be tested without a service. The last test takes the full path instead: set the
// arguments, run the service, open the result by the returned record id, then copy its buckets
// into the module's day rows. SetUp and TearDown must mirror each other, because the module lives
// under an owner that works on the applet transaction.
class ChangeoverOptimizationData : public DemoFixture {
 protected:
  using TModule = TOVChangeoverOptimizationDataModule;

  void SetUp() override {
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // Points the registry at a temporary directory before any module object exists, so settings
    // read or written during creation stay out of the user's own.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    appletTransaction = new TOVTransactionInterface;
    // The applet transaction hangs below the session's root, so the module and the lookup helpers
    // read the demo through the same transaction.
    appletTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    m_servicesHold = (new TProfileServices)->GetUnknown();
    owner = m_owner.Make(QStringLiteral("ChangeoverOptimization"), m_servicesHold.get(), appletTransaction.get());
    module = TDataModule::Create<TModule>(owner);
    buckets = std::make_unique<TOVRAMTable>(nullptr);
    bucketRows = std::make_unique<TOVMemoryDataset>(nullptr);
    bucketRows->SetName(QStringLiteral("Buckets"));
    // The dataset is only a view; the rows and field layout live in the RAM table, which therefore
    // has to outlive it.
    bucketRows->SetRAMTable(buckets.get());
    for (const char* name : {"startDate", "cumulativeDemandQty", "cumulativeDemandValue", "cumulativeUnCommittedSupply",
                             "futureCommittedSupply", "releasedSupplyInv"}) {
      // Each column is added twice, once to the RAM table as storage and once to the dataset as a
      // field, and both must agree on the kind. Only startDate is a date.
      const auto kind = QByteArrayView(name) == "startDate" ? inventory_components::kDate : inventory_components::kFloat;
      inventory_components::AddRAMField(buckets.get(), name, kind, 0);
      inventory_components::MakeField(*owner, *bucketRows, name, kind, 0, false);
    }
    bucketRows->Open();
  }
  // Releases in reverse order of creation: the dataset before its table, and the owner before the
  // transaction it was given. The base fixture goes last, as it provides the session.
  void TearDown() override {
    bucketRows.reset();
    buckets.reset();
    m_owner.Free();
    appletTransaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  struct TBucket {
    double start, demandQty, demandValue, uncommitted, futureCommitted, released;
  };
  void Append(const TBucket& b) {
    bucketRows->Append();
    bucketRows->FieldByName("startDate")->SetAsDateTime(b.start);
    bucketRows->FieldByName("cumulativeDemandQty")->SetAsFloat(b.demandQty);
    bucketRows->FieldByName("cumulativeDemandValue")->SetAsFloat(b.demandValue);
    bucketRows->FieldByName("cumulativeUnCommittedSupply")->SetAsFloat(b.uncommitted);
    bucketRows->FieldByName("futureCommittedSupply")->SetAsFloat(b.futureCommitted);
    bucketRows->FieldByName("releasedSupplyInv")->SetAsFloat(b.released);
    bucketRows->Post();
  }
  // Walks the module's day rows from the first to the end, which leaves the cursor at the end; a
  // test that needs a current row must position it again.
  std::vector<double> Column(const char* name) {
    std::vector<double> values;
    TDataSet& rows = *module->DataDataset;
    for (rows.First(); !rows.Eof(); rows.Next()) values.push_back(rows.FieldByName(QString::fromLatin1(name))->AsFloat());
    return values;
  }
  // Runs the service to its end; the record id it returns.
  int32_t Run(TOVDBService& service) {
    const int32_t code = service.GetService()->Start();
    EXPECT_EQ(code, 0);
    // Keeps events running while waiting, up to the given limit, until the status is no longer
    // running.
    EXPECT_TRUE(PumpUntil([&] { return service.GetService()->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
    const ComPtr<IOVFieldValue> returned = service.GetService()->Get_ReturnValue();
    // A missing or null return value becomes the invalid record id, which the Open methods then
    // refuse.
    return returned && !returned->Get_IsNull() ? returned->Get_Value().ToInteger() : COVAPIInvalidRecordID;
  }
  int32_t IdOf(const char* className, const QByteArray& code) {
    auto table = OpenTable(appletTransaction.get(), className, {"id", "code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString().toUtf8() == code) return table->GetRecordID();
    // The function returns a value, so a fatal assertion can't be used here; the failure is
    // recorded and the caller gets the invalid id.
    ADD_FAILURE() << "no " << className << " " << code.constData();
    return COVAPIInvalidRecordID;
  }
  // Warehouse item codes have the form item@warehouse. The demo's warehouse is learned from the V1
  // kettle's code, and everything from its @ onward is appended to the wanted item.
  QByteArray AtDemoWarehouse(const char* item) {
    auto table = OpenTable(appletTransaction.get(), "BOWarehouseItem", {"code"});
    for (table->First(); !table->Eof(); table->Next()) {
      const QByteArray code = table->FieldByName("code")->AsString().toUtf8();
      if (code.startsWith(QByteArray(orvane::demo::kKettleV1) + "@")) return item + code.mid(code.indexOf('@'));
    }
    ADD_FAILURE() << "no demo kettle";
    return item;
  }

  TModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  // Created in SetUp and passed to the owner, which is why TearDown resets it only after the owner
  // is freed.
  ComPtr<TOVTransactionInterface> appletTransaction;
  std::unique_ptr<TOVRAMTable> buckets;
  std::unique_ptr<TOVMemoryDataset> bucketRows;

 private:
  QTemporaryDir m_registryDir;
  // Holds a reference to the services object for as long as the fixture lives.
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

TEST_F(ChangeoverOptimizationData, BucketRowsBecomeDayRowsWithTheirCostCurves) {
  // Day 0 of the calendar is skipped; 23:00 falls on the next day; 11:00 stays.
  const TBucket rows[] = {{0.2, 9, 9, 9, 9, 9},
                          {DemoDay(0) + 23.0 / 24, 10, 1000, 500, 1300, 200},
                          {DemoDay(2) + 11.0 / 24, 18, 1800, 700, 0, 100}};
  module->CostReductionPercentage = 0;
  for (const TBucket& row : rows) {
    Append(row);
    // AppendBucket copies the current row, here the one just posted, and reports whether it did;
    // the 0.2 start must be refused.
    EXPECT_EQ(module->AppendBucket(*bucketRows), row.start > 1) << row.start;
  }
  EXPECT_EQ(Column("date"), (std::vector<double>{DemoDay(1), DemoDay(2)}));
  EXPECT_EQ(Column("cumDemandQty"), (std::vector<double>{10, 18}));
  EXPECT_EQ(Column("minInventoryValue"), (std::vector<double>{200, 100}));
  // Without a cost reduction the opportunity cost is the noncommitted supply.
  EXPECT_EQ(Column("costReduction"), (std::vector<double>{0, 0}));
  EXPECT_EQ(Column("totalOpportunityCost"), Column("cumUncommitedSupply"));
  // The loss is future committed plus released supply: 1300 + 200 = 1500 and 0 + 100 = 100.
  EXPECT_EQ(Column("totalPotentialLoss"), (std::vector<double>{1500, 100}));

  module->CostReductionPercentage = 25;
  // Rows already copied are recomputed in place. 25% of the demand values 1000 and 1800 is 250 and
  // 450; added to the uncommitted 500 and 700 this gives 750 and 1150. The loss doesn't depend on
  // the percentage and must not move.
  module->RecalculateDerivedValues();
  EXPECT_EQ(Column("costReduction"), (std::vector<double>{250, 450}));
  EXPECT_EQ(Column("totalOpportunityCost"), (std::vector<double>{750, 1150}));
  EXPECT_EQ(Column("totalPotentialLoss"), (std::vector<double>{1500, 100}));

  // The day text follows the group mode.
  module->DataDataset->First();
  EXPECT_EQ(module->DataDataset->FieldByName("date")->DisplayText(),
            FormatDateTime(GetGroupDateFormat(ovgrOneDay), DemoDay(1)));
  module->ClearBuckets();
  EXPECT_TRUE(module->DataDataset->IsEmpty());
}

TEST_F(ChangeoverOptimizationData, ANullSpecificDemandShowsNoTextAndQuantitiesTakeThePrecision) {
  TField* value = bucketRows->FieldByName("cumulativeDemandQty");
  // A fresh row leaves the field null, which is the state the first check needs.
  bucketRows->Append();
  // Starts with a text so that a handler which leaves its argument untouched is caught.
  QString text = QStringLiteral("x");
  module->UseUpImpactedTablespecificDemandGetText(value, text, true);
  EXPECT_EQ(text, QString());
  value->SetAsFloat(40);
  module->UseUpImpactedTablespecificDemandGetText(value, text, true);
  EXPECT_EQ(text, module->PercentageToString(40, true));
  value->SetAsFloat(2.125);
  module->Precision = 1;
  module->QuantityGetText(value, text, true);
  EXPECT_EQ(text, module->FloatToString(2.125, 1, true));
  // Drops the row that was never posted.
  bucketRows->Cancel();
}

// The demo's kettle V1 replaced by V2 (their figures checked by hand in the
// server's own tests): V1 and its components are impacted; the base, which
// V2 takes too, is common; V1's demand is all its own.
TEST_F(ChangeoverOptimizationData, TheServicesAnswerForTheDemosKettle) {
  const int32_t v1 = IdOf("BOWarehouseItem", AtDemoWarehouse(orvane::demo::kKettleV1));
  const int32_t v2 = IdOf("BOWarehouseItem", AtDemoWarehouse(orvane::demo::kKettleV2));
  const int32_t base = IdOf("BOWarehouseItem", AtDemoWarehouse("UU-BASE"));
  module->SetImpactArguments({v1}, {v2}, DemoDay(0), DemoDay(21), false);
  ASSERT_TRUE(module->OpenImpactResult(Run(*module->UseUpImpactService)));
  std::map<int32_t, std::pair<double, bool>> impacted;
  TOVTable& rows = *module->UseUpImpactedTable;
  for (rows.First(); !rows.Eof(); rows.Next())
    impacted[rows.FieldByName("WarehouseItemP")->AsInteger()] = {rows.FieldByName("specificDemand")->AsFloat(),
                                                                 rows.FieldByName("common")->AsBoolean()};
  // Compared before the lookups below, because the map's operator[] would add an entry for a
  // missing id and change the size.
  EXPECT_EQ(impacted.size(), 4u);  // V1, base, lid V1, seal
  EXPECT_EQ(impacted[v1], std::make_pair(100.0, false));
  EXPECT_TRUE(impacted[base].second);
  // Uses contains, which doesn't insert: the replacement itself must not be listed as impacted.
  EXPECT_FALSE(impacted.contains(v2));
  // "analyse" is written in the transaction that never commits.
  rows.First();
  rows.Edit();
  rows.FieldByName("analyse")->SetAsBoolean(true);
  rows.Post();
  EXPECT_TRUE(rows.FieldByName("analyse")->AsBoolean());
  // The result tables are closed before the rollback discards the edit they were showing.
  module->CloseImpactTables();
  module->UseUpImpactTransaction->Rollback(false);
  EXPECT_FALSE(module->OpenImpactResult(COVAPIInvalidRecordID));

  module->SetOptimizationArguments({v1}, {v1}, DemoDay(0), DemoDay(21), false);
  ASSERT_TRUE(module->OpenOptimizationResult(Run(*module->UseUpOptimizationService)));
  // This local name hides the fixture's own bucket table; the rows here come from the service.
  TOVTable& buckets = *module->UseUpOptimizationBucketTable;
  int copied = 0;
  double lastDemand = 0;
  for (buckets.First(); !buckets.Eof(); buckets.Next()) {
    copied += module->AppendBucket(buckets) ? 1 : 0;
    // The column is cumulative, so the value left after the loop is the demand of the whole
    // window.
    lastDemand = buckets.FieldByName("cumulativeDemandQty")->AsFloat();
  }
  EXPECT_EQ(copied, 21);  // a bucket a day
  // 20 + 30 + 15 = 65, which the last copied day row must repeat.
  EXPECT_EQ(lastDemand, 20 + 30 + 15);  // V1's customer demand in the window
  EXPECT_EQ(Column("cumDemandQty").back(), lastDemand);
}

}  // namespace
