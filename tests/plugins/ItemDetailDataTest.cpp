// The item detail data module over the small demo database: the quantities
// of a family and of a SKU item with "All Warehouses" on and off against
// sums computed here, other supply and the projected balance, the policy
// and its origin, where the sourcing processes come from, and the edits the
// module refuses.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <map>
#include <set>

#include "orvane/demo/DemoData.h"
#include "platform/vcl/Resources.h"
#include "plugins/materialmanagement/OVItemDetail_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

// The zero defaults matter: ReadQuantities adds into entries that map's operator[] has just
// created. Other supply and the projected balance have no member, since ExpectQuantities derives
// them.
struct TSums {
  double onHand = 0, supply = 0, demand = 0, released = 0;
};

// Runs the data module without the real item detail form: a form from the owner scope stands in
// for it, with a services double and an applet transaction. Library reads through that same
// transaction, so the expected sums and the module's values come from the same data.
class ItemDetailDataTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // The registry variable is set before the owner and the module exist, so whatever they look up
    // there while being made is found in the temporary directory and not in the user's own.
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    appletTransaction = new TOVTransactionInterface;
    // The applet transaction gets the session's root transaction as its parent before a table or
    // the module is given it.
    appletTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    auto* services = new TFormServicesDouble;
    services->Texts = ReadStringTable(QStringLiteral(OV_MATERIAL_MANAGEMENT_STRINGS));
    // The hold keeps a reference to the services double for the whole test. The strings are copied
    // to m_texts as well, so Text compares with the same table that the module is given.
    m_servicesHold = services->GetUnknown();
    m_texts = services->Texts;
    owner = m_owner.Make(QStringLiteral("ItemDetail"), m_servicesHold.get(), appletTransaction.get());
    module = TDataModule::Create<TOVItemDetailDataModule>(owner);
  }
  void TearDown() override {
    // Goes backwards through SetUp: the owner is freed while the transaction it was given is still
    // there, and the base fixture, which holds the session, comes last.
    m_owner.Free();
    appletTransaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // A table of the test's own, independent of the module's data sets and their cursors. The fields
  // have to be added before Open. The callers keep it in a local variable, so it is destroyed
  // before TearDown resets the transaction.
  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields) {
    auto table = std::make_unique<TOVTable>(nullptr);
    table->SetTransaction(appletTransaction.get());
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  // The module's master on the item, its data sets open.
  void Show(int32_t item) {
    // Closing first lets a test call Show several times. The master is placed on the item before
    // the other data sets open, so they open for that item. FAIL and ASSERT_EQ leave only this
    // helper; the calling test goes on.
    module->CloseDataSets();
    try {
      module->MasterTable_->Open();
    } catch (const Exception& e) {
      FAIL() << e.Message().toStdString();
    }
    module->MasterTable_->SetRecordID(item);
    ASSERT_EQ(module->MasterTable_->GetRecordID(), item);
    module->OpenDataSets();
    // The lookup table has a cursor of its own, which the master's move does not stand in for, so
    // it is placed on the item too.
    module->LkpWarehouseItemTable_->SetRecordID(item);
  }
  double Calc(const char* name) { return module->MasterTable_->FieldByName(QString::fromLatin1(name))->AsFloat(); }
  // On hand is no part of the balance. With on hand 5, supply 10, demand 12 and released 4, other
  // supply is 10 - 4 = 6 and the balance 10 - 12 = -2.
  void ExpectQuantities(const TSums& sums) {
    EXPECT_DOUBLE_EQ(Calc("calculated_onHandQty"), sums.onHand);
    EXPECT_DOUBLE_EQ(Calc("calculated_totalSupplyQty"), sums.supply);
    EXPECT_DOUBLE_EQ(Calc("calculated_totalDemandQty"), sums.demand);
    EXPECT_DOUBLE_EQ(Calc("calculated_totalReleasedSupplyQty"), sums.released);
    EXPECT_DOUBLE_EQ(Calc("calculated_totalOtherSupplyQty"), sums.supply - sums.released);
    EXPECT_DOUBLE_EQ(Calc("calculated_proj_inv_balance"), sums.supply - sums.demand);
  }
  // The warehouse items' own quantities, and their sums per generic item (SKU item or item family).
  void ReadQuantities() {
    // Fills all five maps in one pass and has to run before a test picks its items from them. Two
    // SKU rows with SKUItemP 7 and on hand 3 and 4 keep 3 and 4 in ownSums, while
    // genericSums[7].onHand becomes 7 and members[7] becomes 2.
    auto items = Library("BOWarehouseItem", {"cls", "onHandQty", "totalSupplyQty", "totalDemandQty",
                                             "TotalReleasedSupplyQty", "[BOWarehouseSKUItem].SKUItemP",
                                             "[BOWarehouseItemFamily].itemFamilyP"});
    for (items->First(); !items->Eof(); items->Next()) {
      auto f = [&](const char* name) { return items->FieldByName(QString::fromLatin1(name)); };
      const TSums own{f("onHandQty")->AsFloat(), f("totalSupplyQty")->AsFloat(), f("totalDemandQty")->AsFloat(),
                      f("TotalReleasedSupplyQty")->AsFloat()};
      const int32_t id = items->GetRecordID();
      ownSums[id] = own;
      cls[id] = f("cls")->AsInteger();
      // Class 16 is a family item and takes its generic item from itemFamilyP; a row of another
      // class is read as a SKU item through SKUItemP.
      const int32_t generic = cls[id] == 16 ? f("[BOWarehouseItemFamily].itemFamilyP")->AsInteger()
                                            : f("[BOWarehouseSKUItem].SKUItemP")->AsInteger();
      genericOf[id] = generic;
      TSums& sum = genericSums[generic];
      sum.onHand += own.onHand;
      sum.supply += own.supply;
      sum.demand += own.demand;
      sum.released += own.released;
      ++members[generic];
    }
  }
  // QHash::value answers an empty string for an id the table lacks and adds no entry.
  QString Text(int32_t id) const { return m_texts.value(id); }

  TOVItemDetailDataModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  ComPtr<TOVTransactionInterface> appletTransaction;
  // ownSums, cls and genericOf are keyed by the warehouse item's record id, genericSums and
  // members by the generic item's. genericOf leads from the first kind of key to the second.
  std::map<int32_t, TSums> ownSums, genericSums;
  std::map<int32_t, int32_t> cls, genericOf, members;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  QHash<int32_t, QString> m_texts;
  // Declared last and so destroyed first, before the services and the transaction the owner was
  // given, even when TearDown has not freed it.
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

TEST_F(ItemDetailDataTest, QuantitiesAreTheItemsOwnOrTheSumsOverAllWarehouses) {
  // The items are picked by their data and not by fixed ids. For the SKU item the sum must exceed
  // its own supply, say 15 against 10; with equal numbers the two settings could not be told
  // apart.
  ReadQuantities();
  int32_t family = 0, sku = 0;
  for (const auto& [id, type] : cls) {
    if (type == 16 && !family && genericSums[genericOf[id]].supply > 0) family = id;
    // A SKU item another warehouse's item adds supply to.
    if (type == 43 && !sku && members[genericOf[id]] > 1 && genericSums[genericOf[id]].supply > ownSums[id].supply) sku = id;
  }
  ASSERT_TRUE(family && sku);
  for (const int32_t item : {family, sku}) {
    SCOPED_TRACE(item);
    // The round before leaves the setting on, so it is switched off again before the next item
    // shows. Switching it on afterwards needs no new Show: the calculated fields must follow at
    // once.
    module->Set_AllSites(false);
    Show(item);
    ExpectQuantities(ownSums[item]);
    module->Set_AllSites(true);
    ExpectQuantities(genericSums[genericOf[item]]);
    // Over all warehouses a SKU item counts another warehouse's item too.
    if (item == sku) EXPECT_NE(Calc("calculated_totalSupplyQty"), ownSums[item].supply);
  }
  // The loop ends on the SKU item, so its level text is checked first, and the family has to be
  // shown again for the other one.
  EXPECT_EQ(module->MasterTable_->FieldByName(QStringLiteral("calculated_level"))->AsString(), Text(16111));
  Show(family);
  EXPECT_EQ(module->MasterTable_->FieldByName(QStringLiteral("calculated_level"))->AsString(), Text(16112));
}

TEST_F(ItemDetailDataTest, OneItemIsShortOfSupplyAndShowsANegativeBalance) {
  ReadQuantities();
  int32_t shortItem = 0;
  // Without a break the last short SKU item in id order is taken; any of them would do. The test
  // never calls Set_AllSites, so the item's own sums are also what the module must show from the
  // start.
  for (const auto& [id, sums] : ownSums)
    if (cls[id] == 43 && sums.supply - sums.demand < 0) shortItem = id;
  ASSERT_TRUE(shortItem);
  Show(shortItem);
  EXPECT_LT(Calc("calculated_proj_inv_balance"), 0);
  ExpectQuantities(ownSums[shortItem]);
}

TEST_F(ItemDetailDataTest, ThePolicyComesFromTheItemOrItsPlanningGroupOrNowhere) {
  auto items = Library("BOWarehouseItem", {"inventoryPlanPolicyP", "inventoryPlanPolicyP.code",
                                           "planningWarehouseItemGroupP.inventoryPlanPolicyP",
                                           "planningWarehouseItemGroupP.inventoryPlanPolicyP.code"});
  int32_t own = 0, grouped = 0, none = 0;
  for (items->First(); !items->Eof(); items->Next()) {
    const bool ownPolicy = !items->FieldByName(QStringLiteral("inventoryPlanPolicyP"))->IsNull();
    const bool groupPolicy = !items->FieldByName(QStringLiteral("planningWarehouseItemGroupP.inventoryPlanPolicyP"))->IsNull();
    // The first case needs both policies, so that the item's own one is seen to win over the
    // group's. The second has only the group's, the third neither.
    if (ownPolicy && groupPolicy && !own) own = items->GetRecordID();
    if (!ownPolicy && groupPolicy && !grouped) grouped = items->GetRecordID();
    if (!ownPolicy && !groupPolicy && !none) none = items->GetRecordID();
  }
  ASSERT_TRUE(own && grouped && none);
  struct TCase {
    int32_t item;
    const char* code;
    int32_t origin;  // a message, 0 for none
  };
  for (const TCase& c : {TCase{own, "IPP-ITEM", 16132}, TCase{grouped, "IPP-GROUP", 16130}, TCase{none, "", 0}}) {
    SCOPED_TRACE(c.code);
    Show(c.item);
    TOVTable& m = *module->MasterTable_;
    EXPECT_EQ(m.FieldByName(QStringLiteral("calculated_InventoryPlanPolicyCode"))->AsString(), QLatin1String(c.code));
    EXPECT_EQ(m.FieldByName(QStringLiteral("calculated_InventoryPlanPolicyOrigin"))->AsString(),
              c.origin ? Text(c.origin) : QString());
    // An item without a policy must give the invalid record id, together with the empty code and
    // origin checked above.
    const int32_t id = m.FieldByName(QStringLiteral("calculated_InventoryPlanPolicyID"))->AsInteger();
    if (c.origin)
      EXPECT_GT(id, 0);
    else
      EXPECT_EQ(id, COVAPIInvalidRecordID);
  }
}

TEST_F(ItemDetailDataTest, TheProfilesItemAndSetupValuesOfThePlannedItemAreRead) {
  auto profiles = Library("BOSourcingProfile", {"warehouseItemP", "sourcingProcessP"});
  ASSERT_FALSE(profiles->IsEmpty());
  // The item is taken from the first profile row, so it has at least one profile; the counts below
  // are those of this demo item.
  const int32_t item = profiles->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  Show(item);
  ASSERT_TRUE(module->HasSourcing() && module->HasSetupValues() && module->HasBuyerPlanners());
  EXPECT_FALSE(module->SourcingProcessTable_->IsEmpty());
  EXPECT_EQ(module->DeleteSourcingProfileTable_->RecordCount(), 3);
  // At most one value of each setup class; the size among them.
  std::set<int32_t> classes;
  TOVTable& setup = *module->SetupValueTable_;
  // insert().second is false when the class is in the set already, so a second value of one setup
  // class fails here.
  for (setup.First(); !setup.Eof(); setup.Next())
    EXPECT_TRUE(classes.insert(setup.FieldByName(QStringLiteral("setupClassP"))->AsInteger()).second);
  EXPECT_FALSE(classes.empty());
  EXPECT_EQ(module->BuyerPlannerTable_->RecordCount(), 1);
  // Its process belongs to it.
  EXPECT_EQ(module->GetSourcingProcessApplyTo(), Text(16132));
  bool anyDefault = false;
  for (module->SourcingProcessTable_->First(); !module->SourcingProcessTable_->Eof(); module->SourcingProcessTable_->Next())
    anyDefault |= module->SourcingProcessTable_->FieldByName(QStringLiteral("CalcIsDefaultSourcingProcess"))->AsBoolean();
  EXPECT_TRUE(anyDefault);

  // Clearing the bucket series of an item with profiles changes nothing; the order grouping series clears.
  TOVTable& m = *module->MasterTable_;
  // The refused edits leave no error to catch: after each SetText the field itself is read to see
  // whether the old value stayed.
  m.Edit();
  m.FieldByName(QStringLiteral("bucketTypeP.code"))->SetText(QString());
  EXPECT_FALSE(m.FieldByName(QStringLiteral("bucketTypeP"))->IsNull());
  m.FieldByName(QStringLiteral("bucketTypeP.code"))->SetText(QStringLiteral("MONTH"));
  EXPECT_EQ(m.FieldByName(QStringLiteral("bucketTypeP.code"))->AsString(), QStringLiteral("WEEK"));
  // The grouping series first gets the bucket series' id, so that the empty text below has
  // something to clear.
  m.FieldByName(QStringLiteral("orderGroupingBucketTypeP"))->SetAsInteger(m.FieldByName(QStringLiteral("bucketTypeP"))->AsInteger());
  m.FieldByName(QStringLiteral("orderGroupingBucketTypeP.code"))->SetText(QString());
  EXPECT_TRUE(m.FieldByName(QStringLiteral("orderGroupingBucketTypeP"))->IsNull());
  m.FieldByName(QStringLiteral("orderGroupingHorizon"))->Clear();
  m.Post();
  EXPECT_EQ(m.FieldByName(QStringLiteral("orderGroupingHorizon"))->AsInteger(), 0);
}

TEST_F(ItemDetailDataTest, AnItemWithoutProfilesLosesItsBucketSeriesOnAnEmptyText) {
  auto items = Library("BOWarehouseItem", {"sourcingProfilePV.Count()", "bucketTypeP"});
  int32_t item = 0;
  // The id is taken before Next moves on, and the loop ends on the first item whose profile count
  // is 0.
  for (items->First(); !items->Eof() && !item; items->Next())
    if (items->FieldByName(QStringLiteral("sourcingProfilePV.Count()"))->AsInteger() == 0) item = items->GetRecordID();
  ASSERT_TRUE(item);
  Show(item);
  auto weeks = Library("BOBucketType", {"code"});
  ASSERT_TRUE(weeks->Locate(QStringLiteral("code"), QStringLiteral("WEEK"), {}));
  TOVTable& m = *module->MasterTable_;
  m.Edit();
  // WEEK is set first, so the clearing is tested whatever series the item had before.
  m.FieldByName(QStringLiteral("bucketTypeP"))->SetAsInteger(weeks->GetRecordID());
  m.FieldByName(QStringLiteral("bucketTypeP.code"))->SetText(QString());
  EXPECT_TRUE(m.FieldByName(QStringLiteral("bucketTypeP"))->IsNull());
  // Drops the edit, so nothing of this test is posted.
  m.Cancel();
}

}  // namespace
