// The recommendations data module over the small demo database, in the
// actual plan and in the demo's scenario: the three recommendation tables,
// the status texts, the change recommendations of one supply order and the
// failures of opening a table and of an invalid supply order id.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <set>

#include "orvane/demo/DemoData.h"
#include "platform/vcl/Resources.h"
#include "plugins/supplymanagement/OVRecommendations_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

// A status of supply orders, not of recommendations. In a recommendation's own status field the
// same number 4 stands for Reject, so keep apart the orderStatus and rcmStatus columns of the
// cases below.
constexpr int kReleasedStatus = 4;

// Each test calls MakeModule itself instead of SetUp doing it, because the plan kind differs
// between tests and, in two of them, between passes of a loop. Such loops call FreeModule at the
// end of a pass, before the next MakeModule overwrites the members.
class RecommendationsDataTest : public DemoFixture {
 protected:
  // Builds the chain the module hangs on: a copy of the fixture's session, an applet transaction
  // below that session's root transaction, an owner with services, and the module created in that
  // owner. It returns void because ASSERT_TRUE can be used in void functions alone.
  void MakeModule(bool scenario) {
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the session and the module exist, so that whatever they look up under
    // OV_REGISTRY_DIR lands in this fixture's temporary directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    plan = new TOVSessionInterface;
    plan->Assign_(session.get());
    // The root transaction name is chosen after Assign_ has copied the settings and before Connect
    // uses them. For the actual plan it is taken unchanged from the fixture's session.
    plan->Set_RootTransactionName(scenario ? QString::fromLatin1(orvane::demo::kScenario)
                                           : session->Get_RootTransactionName());
    plan->Connect();
    appletTransaction = new TOVTransactionInterface;
    appletTransaction->Set_ParentTransaction(plan->Get_RootTransaction().get());
    auto* services = new TFormServicesDouble;
    services->Texts = ReadStringTable(QStringLiteral(OV_SUPPLY_MANAGEMENT_STRINGS));
    // The owner gets a raw pointer, so this member keeps the services alive. FreeModule leaves it
    // alone; the next MakeModule replaces it once the old owner is gone.
    m_servicesHold = services->GetUnknown();
    owner = m_owner.Make(QStringLiteral("Recommendations"), m_servicesHold.get(), appletTransaction.get());
    module = TDataModule::Create<TOVRecommendationsDM>(owner);
    // Must agree with the root transaction chosen above, and is set while the module's main tables
    // are still closed, since the tests open them after this method returns.
    module->InActualPlan = !scenario;
  }
  // Frees the module with its owner, and the plan's transactions.
  void FreeModule() {
    // Goes from user to used: the owner takes the module and its tables with it, then the applet
    // transaction is released, and its parent plan comes last.
    m_owner.Free();
    appletTransaction.Reset();
    plan.Reset();
  }
  void TearDown() override {
    // Tests that loop have already freed their last module, so FreeModule has to bear a second
    // call with nothing left to free.
    FreeModule();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // A table of the class in the applet transaction, opened, with the fields.
  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields) {
    // This table does not pass through the module, which makes it an independent answer to compare
    // the module's tables with. Class and extra fields are set while it is still closed. AddChange
    // passes no fields and still finds the class's plain ones by name; the list is for what a test
    // wants to name explicitly, such as paths into a subclass.
    auto table = std::make_unique<TOVTable>(nullptr);
    table->SetTransaction(appletTransaction.get());
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  // The ids of the table's rows.
  static std::set<int32_t> Ids(TOVTable& table) {
    // A set makes the comparison independent of the tables' sort order. The scan leaves the
    // table's cursor at the end, so position it again before reading fields.
    std::set<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next()) ids.insert(table.GetRecordID());
    return ids;
  }
  // A committed change recommendation of the order in the given status.
  int32_t AddChange(int32_t order, int status) {
    // Action 3 is the postpone action, which fits a date change. The row is committed so that
    // tables opened afterwards can show it; a table that is already open must be closed and opened
    // again, as ChangeRecommendationsOfOneSupplyOrder does.
    auto table = Library("BODateChangeRcm", {});
    table->Insert();
    table->FieldByName(QStringLiteral("supplyOrderP"))->SetAsInteger(order);
    table->FieldByName(QStringLiteral("action"))->SetAsInteger(3);
    table->FieldByName(QStringLiteral("status"))->SetAsInteger(status);
    table->Post();
    // Taken after Post, when the row is stored, and before the commit, while the cursor is certain
    // to be on it.
    const int32_t id = table->GetRecordID();
    appletTransaction->Commit(false, false);
    return id;
  }
  // A planned supply order in the status, made so when none is.
  int32_t OrderInStatus(int status) {
    // Looks for a fitting order first, to leave the demo data alone where possible. Otherwise the
    // first order is changed and committed, so the table needs at least one row. Asked for 4 with
    // no Released order present, it turns the first order into one and returns that order's id.
    auto orders = Library("BOPurchaseOrder", {"status"});
    for (orders->First(); !orders->Eof(); orders->Next())
      if (orders->FieldByName(QStringLiteral("status"))->AsInteger() == status) return orders->GetRecordID();
    orders->First();
    orders->Edit();
    orders->FieldByName(QStringLiteral("status"))->SetAsInteger(status);
    orders->Post();
    appletTransaction->Commit(false, false);
    return orders->GetRecordID();
  }
  // On success the cursor stays on the row found, and callers read its fields right after. On
  // failure it is left at the end.
  static bool LocateId(TOVTable& table, int32_t id) {
    for (table.First(); !table.Eof(); table.Next())
      if (table.GetRecordID() == id) return true;
    return false;
  }
  // Keeps the labels in field order. A field whose label is empty or merely repeats its field name
  // counts as unlabelled and is skipped, so a new field without a label does not disturb
  // ColumnsInOrder.
  QStringList Labels(TOVTable& table) {
    QStringList labels;
    for (int f = 0; f < table.FieldCount(); ++f)
      if (!table.Fields()[f]->DisplayLabel().isEmpty() && table.Fields()[f]->DisplayLabel() != table.Fields()[f]->FieldName())
        labels << table.Fields()[f]->DisplayLabel();
    return labels;
  }

  // Belongs to the owner below and dangles after FreeModule until the next MakeModule.
  TOVRecommendationsDM* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  ComPtr<TOVSessionInterface> plan;
  ComPtr<TOVTransactionInterface> appletTransaction;

 private:
  // One directory serves every MakeModule of a test and is removed with the fixture.
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

// Turns the outcome of an action into one comparable text: empty when nothing was thrown,
// otherwise class and message, as in "EInvalidId: Not a valid record id: $FFFFFFFF.". The EAbort
// handler has to stand first, because the handler for Exception would catch it too.
QString ClassAndMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAbort&) {
    return QStringLiteral("(silent abort)");
  } catch (const Exception& error) {
    return error.ClassName() + QStringLiteral(": ") + error.Message();
  }
  return QString();
}

TEST_F(RecommendationsDataTest, TheThreeTablesHoldTheRecommendationsOfTheirClasses) {
  for (const bool scenario : {false, true}) {
    SCOPED_TRACE(scenario ? "scenario" : "actual plan");
    MakeModule(scenario);
    module->OpenMainDataSets();
    // Reads the base class without a filter and sorts the rows by class number here, so the
    // expectation does not lean on the module's own filters.
    auto all = Library("BORecommendation", {"cls"});
    std::set<int32_t> changes, newOrders, others;
    for (all->First(); !all->Eof(); all->Next()) {
      const int cls = all->FieldByName(QStringLiteral("cls"))->AsInteger();
      const int32_t id = all->GetRecordID();
      // Changes: the base, date (expedite, postpone), quantity and cancel classes; new supplies.
      if (cls == 44 || cls == 735 || cls == 103 || cls == 133 || cls == 736 || cls == 1760) changes.insert(id);
      // A row of a class named in none of the three conditions enters no set, and would show up as
      // a difference if one of the module's tables held it.
      if (cls == 737 || cls == 102) newOrders.insert(id);
      if (cls == 124 || cls == 126 || cls == 180) others.insert(id);
    }
    // Without these checks a demo lacking such rows would let the comparisons below pass on empty
    // sets.
    EXPECT_FALSE(changes.empty());
    EXPECT_FALSE(newOrders.empty());
    EXPECT_FALSE(others.empty());
    EXPECT_EQ(Ids(*module->SOChangeRcmTbl_), changes);
    EXPECT_EQ(Ids(*module->BaseSONewRcmTbl_), newOrders);
    EXPECT_EQ(Ids(*module->OtherRcmTbl_), others);
    // Opened again without clearing its filter: the class conditions twice, the same rows.
    module->OtherRcmTbl_->Close();
    module->OtherRcmTbl_->Open();
    EXPECT_EQ(Ids(*module->OtherRcmTbl_), others);
    std::set<int> statuses;
    for (module->OtherRcmTbl_->First(); !module->OtherRcmTbl_->Eof(); module->OtherRcmTbl_->Next())
      statuses.insert(module->OtherRcmTbl_->FieldByName(QStringLiteral("status"))->AsInteger());
    // Shows that the class conditions do not narrow by status: open (1), confirmed (3) and
    // rejected (4) rows all come through.
    EXPECT_EQ(statuses, (std::set<int>{1, 3, 4}));
    FreeModule();
  }
}

TEST_F(RecommendationsDataTest, ColumnsInOrder) {
  // The tables stay closed here, so the labels must be in place once the module is created. The
  // lists are compared with order and duplicates, which is why "Excess Qty" stands twice among the
  // changes.
  MakeModule(false);
  EXPECT_EQ(Labels(*module->SOChangeRcmTbl_),
            (QStringList{"Action", "Recommended Date", "Modify Date by", "Recommended Qty", "Excess Qty", "Excess Qty",
                         "Supply Order ID", "Supply Order Class", "Order Code", "Item", "UOM", "Warehouse", "Site",
                         "Initial Date", "Initial Qty", "Status", "Buy-from Supplier", "Ship-from Supplier",
                         "ERP Changed Delivery Date", "ERP Confirmed Delivery Date", "ERP Planned Delivery Date"}));
  EXPECT_EQ(Labels(*module->BaseSONewRcmTbl_),
            (QStringList{"Action", "Recommended Date", "Recommended Qty", "Confirm?", "Status", "Planned Supply Order",
                         "Item", "UOM", "Warehouse", "Site", "Order code", "Buy-from Supplier", "Ship-from Supplier",
                         "ERP Changed Delivery Date", "ERP Confirmed Delivery Date", "ERP Planned Delivery Date"}));
  EXPECT_EQ(Labels(*module->OtherRcmTbl_), (QStringList{"Action", "Recommended Date", "Recommended Qty", "Confirm?",
                                                        "Status", "Item", "UOM", "Warehouse", "Site", "Transaction"}));
  EXPECT_EQ(module->ClassTypeLookupDataSet->EnumeratedBaseID(), 700);
}

// Whether an open change of a Released order may be confirmed: not in the actual plan.
TEST_F(RecommendationsDataTest, CanEditStatusByPlanAndOrderStatus) {
  // The first two rows differ in the plan alone: an open change of a Released order is locked in
  // the actual plan and editable in the scenario. With order status 1 both plans allow the edit.
  // The last two rows show that a change already at 3 or 4 is locked whatever the plan.
  const struct {
    bool scenario;
    int orderStatus;
    int rcmStatus;
    bool canEdit;
  } cases[] = {
      {false, kReleasedStatus, 1, false}, {true, kReleasedStatus, 1, true}, {false, 1, 1, true},
      {true, 1, 1, true},           {false, 1, 3, false},       {true, kReleasedStatus, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scenario " << c.scenario << " order " << c.orderStatus << " rcm "
                                    << c.rcmStatus);
    MakeModule(c.scenario);
    // The order and its change are made before the main tables open, so the new row is among those
    // read.
    const int32_t rcm = AddChange(OrderInStatus(c.orderStatus), c.rcmStatus);
    module->OpenMainDataSets();
    TOVTable& changes = *module->SOChangeRcmTbl_;
    ASSERT_TRUE(LocateId(changes, rcm));
    EXPECT_EQ(changes.FieldByName(QStringLiteral("Calc_CanEditStatus"))->AsBoolean(), c.canEdit);
    FreeModule();
  }
}

TEST_F(RecommendationsDataTest, StatusTextsAndEnteredTexts) {
  MakeModule(false);
  module->OpenMainDataSets();
  TOVTable& changes = *module->SOChangeRcmTbl_;
  TField* status = changes.FieldByName(QStringLiteral("status"));
  // Locate also places the cursor, and the cases below edit this open row.
  ASSERT_TRUE(changes.Locate(QStringLiteral("status"), 1, {}));
  EXPECT_EQ(status->Text(), QStringLiteral("Open"));
  // Texts are matched exactly and by what may be entered, not by what is shown. "Manually Apply"
  // gives 3 although 3 is displayed as "Confirmed"; typing "Confirmed" itself, or "reject" in
  // lower case, leaves the status at 1.
  const struct {
    const char* text;
    int status;
  } cases[] = {{"Manually Apply", 3}, {"Reject", 4}, {"reject", 1}, {"Confirmed", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    changes.Edit();
    status->SetText(QString::fromLatin1(c.text));
    EXPECT_EQ(status->AsInteger(), c.status);
    // Drops the edit, so the next case starts from status 1 again.
    changes.Cancel();
  }
  ASSERT_TRUE(changes.Locate(QStringLiteral("status"), 3, {}));
  EXPECT_EQ(status->Text(), QStringLiteral("Confirmed"));
}

TEST_F(RecommendationsDataTest, TransactionCodeTextFollowsTheAction) {
  MakeModule(true);
  module->OpenMainDataSets();
  // The code lies in a different subclass for each kind of row, so all three paths are added, and
  // the action decides below which one is read for the row.
  auto codes = Library("BORecommendation", {"[BOSkipDemandRcm].transactionCode", "[BOSkipSupplyRcm].transactionCode",
                                            "[BOUseTargetInventoryRcm].transactionCode"});
  TOVTable& others = *module->OtherRcmTbl_;
  std::set<int> actions;
  for (others.First(); !others.Eof(); others.Next()) {
    const int action = others.FieldByName(QStringLiteral("action"))->AsInteger();
    actions.insert(action);
    const char* path = action == 8    ? "[BOSkipDemandRcm].transactionCode"
                       : action == 10 ? "[BOSkipSupplyRcm].transactionCode"
                                      : "[BOUseTargetInventoryRcm].transactionCode";
    ASSERT_TRUE(LocateId(*codes, others.GetRecordID()));
    const QString expected = codes->FieldByName(QString::fromLatin1(path))->AsString();
    // An empty expectation would match an empty calculated text and prove nothing.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(others.FieldByName(QStringLiteral("calculated_transactionCode"))->Text(), expected);
  }
  // Confirms that the demo took the loop through each of the three paths, with 9 handled by the
  // last one.
  EXPECT_EQ(actions, (std::set<int>{8, 9, 10}));
}

TEST_F(RecommendationsDataTest, RowsCanNeitherBeInsertedNorDeleted) {
  MakeModule(false);
  module->OpenMainDataSets();
  for (TOVTable* table : {module->SOChangeRcmTbl_, module->BaseSONewRcmTbl_, module->OtherRcmTbl_}) {
    SCOPED_TRACE(table->Name().toStdString());
    const std::set<int32_t> before = Ids(*table);
    EXPECT_EQ(ClassAndMessageOf([&] { table->Insert(); }), QStringLiteral("(silent abort)"));
    // Puts the cursor on an existing row after the refused insert, so that Delete has something to
    // refuse.
    table->First();
    EXPECT_EQ(ClassAndMessageOf([&] { table->Delete(); }), QStringLiteral("(silent abort)"));
    EXPECT_EQ(Ids(*table), before);
  }
}

TEST_F(RecommendationsDataTest, ChangeRecommendationsOfOneSupplyOrder) {
  MakeModule(false);
  module->OpenMainDataSets();
  auto changes = Library("BOSOChangeRcm", {"supplyOrderP"});
  ASSERT_FALSE(changes->Eof());
  // The order is taken from an existing change, so together with the one added next it has at
  // least two, and a filter that lets through a single row would be noticed.
  const int32_t order = changes->FieldByName(QStringLiteral("supplyOrderP"))->AsInteger();
  AddChange(order, 1);
  std::set<int32_t> ofOrder;
  changes->Close();
  changes->Open();
  for (changes->First(); !changes->Eof(); changes->Next())
    if (changes->FieldByName(QStringLiteral("supplyOrderP"))->AsInteger() == order) ofOrder.insert(changes->GetRecordID());
  ASSERT_GE(ofOrder.size(), 2u);

  // The context is set before the order is shown. The new-order table is then open but without
  // rows, while the others' table stays closed.
  module->SetDDCtx_RecommendationsBySupplyOrder();
  module->Show_RecommendationsBySupplyOrder(order);
  EXPECT_EQ(Ids(*module->SOChangeRcmTbl_), ofOrder);
  EXPECT_TRUE(module->BaseSONewRcmTbl_->Active());
  EXPECT_TRUE(Ids(*module->BaseSONewRcmTbl_).empty());
  EXPECT_FALSE(module->OtherRcmTbl_->Active());

  // Going back to master mode lifts the restriction to one order from both open tables, but does
  // not open the others' table.
  module->SetMasterMode();
  EXPECT_GT(Ids(*module->SOChangeRcmTbl_).size(), ofOrder.size());
  EXPECT_FALSE(Ids(*module->BaseSONewRcmTbl_).empty());
  EXPECT_FALSE(module->OtherRcmTbl_->Active());
}

TEST_F(RecommendationsDataTest, InvalidSupplyOrderIds) {
  MakeModule(false);
  module->SetDDCtx_RecommendationsBySupplyOrder();
  // The id is printed as eight hexadecimal digits, so the invalid id with all 32 bits set reads
  // FFFFFFFF.
  EXPECT_EQ(ClassAndMessageOf([&] { module->Show_RecommendationsBySupplyOrder(COVAPIInvalidRecordID); }),
            QStringLiteral("EInvalidId: Not a valid record id: $FFFFFFFF."));
  // An id of valid form with no order behind it fails later, and the error arrives wrapped in a
  // second message. The beginning and the end are compared, leaving open the text between.
  // 0x7ABCDEF is padded to 07ABCDEF.
  const QString unreachable = ClassAndMessageOf([&] { module->Show_RecommendationsBySupplyOrder(0x7ABCDEF); });
  EXPECT_TRUE(unreachable.startsWith(QStringLiteral("EInvalidId: EInvalidId. Original exception:\r"))) << unreachable.toStdString();
  EXPECT_TRUE(unreachable.endsWith(QStringLiteral("'\rNot a valid record id: $07ABCDEF."))) << unreachable.toStdString();
}

TEST_F(RecommendationsDataTest, OpeningAndClosingFailuresNameTheTable) {
  MakeModule(false);
  // Stands between two good tables in the list, which shows where opening stops: the one before it
  // remains open, the one after it is not reached.
  TOVTable broken(nullptr);
  broken.SetName(QStringLiteral("BrokenTbl_"));
  broken.SetTransaction(appletTransaction.get());
  broken.SetTableName(QStringLiteral("BONoSuchClass"));
  const QString message =
      ClassAndMessageOf([&] { TOVRecommendationsDM::TryOpeningDataSets({module->LkpSiteTbl_, &broken, module->LkpItemTbl_}); });
  EXPECT_TRUE(message.endsWith(QStringLiteral("\r(in TryOpeningDataSets, DataSet.Name= 'BrokenTbl_')")))
      << message.toStdString();
  EXPECT_TRUE(module->LkpSiteTbl_->Active());
  EXPECT_FALSE(module->LkpItemTbl_->Active());
  // LkpItemTbl_ was never opened, so closing must also accept a table that is already closed.
  TOVRecommendationsDM::TryClosingDataSets({module->LkpSiteTbl_, module->LkpItemTbl_});
  EXPECT_FALSE(module->LkpSiteTbl_->Active());
}

}  // namespace
