// The Supply Plan applet as a detail of a demo master over the small demo's
// scenario: the contexts it accepts, what it shows for each (against the
// rows read independently in the plan), the state the master's going
// leaves; and as a master: the keys and the date range it publishes.
#include "framework/OVRequiredKeys_UNT.h"
#include "tests/plugins/SupplyPlanDrillDownFixture.h"

namespace {

// The callback is empty because TOnHandDocument brings no components of its own, only a different
// inner object. Both registrations are namespace-scope constants, so they are made during static
// initialisation, before a fixture creates the forms.
const TFormResourceRegistration onHandResource(TOnHandDocument::StaticClass(), [](TComponent&) {});
// Built by its base's resource.
const TFormResourceRegistration followerResource(TPlanFollower::StaticClass(), [](TComponent&) {});

using TEntries = std::vector<std::pair<QString, OleVariant>>;
using TConditions = std::vector<std::tuple<QString, TOVAPIConditionOperator, OleVariant>>;

// Asks the class itself for its required keys, so no master has to be connected. Each image
// becomes one string of key, class type, index name and caption, and comparing whole lists pins
// the order as well as the content. An empty index name leaves two spaces in a row, as in the
// BOSupplyTransaction.Id entry.
TEST_F(SupplyPlanDrillDownTest, DeclaresTheSevenContextsItAccepts) {
  TOVRequiredKeysList list(ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser)).get());
  TOVSupplyPlanForm::RequiredKeys(list);
  QStringList images;
  for (int i = 0; i < list.Count(); ++i) {
    const TOVRequiredImageInfos& image = list.Image(i);
    ASSERT_EQ(image.Keys.size(), 1u);
    EXPECT_EQ(image.Position, 5);
    EXPECT_TRUE(image.DrillIntoByDefault);
    EXPECT_FALSE(image.AlwaysDrillInto);
    // The last arg call takes two strings at once and fills %3 and %4 in a single pass, so a
    // percent sequence inside an index name would not be mistaken for a placeholder.
    images << QStringLiteral("%1 %2 %3 %4")
                  .arg(image.Keys[0].Key)
                  .arg(image.ClassType)
                  .arg(image.ClassIndexName, image.Caption.ToString());
  }
  EXPECT_EQ(images, (QStringList{"BOWarehouseItem.Id 17 orderPV 12459", "BOItem.Id 14 warehouseItemPV.orderPV 12463",
                                 "BODemandTransaction.Id 10 supplyOrderPV 12461",
                                 "BOSourcingProcess.Id 33 supplyOrderPV 12460", "BOSupplyTransaction.Id 49  12462",
                                 "BOSupplyOrder.Id 48 predSupplyOrderPV 12457",
                                 "BOSupplyOrder.Id 48 succSupplyOrderPV 12458"}));
}

// Expected rows are read first through separate tables, then every case goes through the same
// steps: drill down, publish, compare, disconnect. The class numbers are the class types of the
// accepted contexts, such as 17 for BOWarehouseItem and 48 for BOSupplyOrder.
TEST_F(SupplyPlanDrillDownTest, EachContextShowsItsPageAndRowsOrNoData) {
  // Date-times count days, so the bucket is 120 days long. The filters below treat it as half
  // open: an order dated exactly at start is in, one dated exactly at end is out.
  const TDateTime start = DemoLastOnHandUpdate(), end = start + 120;
  const OleVariant from = OleVariant::FromDate(start), to = OleVariant::FromDate(end);
  // A purchase order of the plan and what it refers to.
  TOVTable& purchase = Table(QStringLiteral("BOPurchaseOrder"));
  // The dotted path reaches through the warehouse item to its item, so a single purchase order row
  // yields all the ids that the cases need and they are sure to belong together.
  for (const char* field : {"code", "warehouseItemP", "warehouseItemP.itemP", "supplyingTransactionP"})
    purchase.AddFieldByName(QString::fromLatin1(field));
  purchase.Open();
  ASSERT_FALSE(purchase.IsEmpty());
  const int32_t order = purchase.GetRecordID();
  const QString orderCode = purchase.FieldByName(QStringLiteral("code"))->AsString();
  const int32_t warehouseItem = purchase.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  const int32_t item = purchase.FieldByName(QStringLiteral("warehouseItemP.itemP"))->AsInteger();
  const int32_t supply = purchase.FieldByName(QStringLiteral("supplyingTransactionP"))->AsInteger();
  // A demand transaction allocated to purchase orders.
  int32_t demand = COVAPIInvalidRecordID;
  QStringList allocated;
  TOVTable& demands = Table(QStringLiteral("BODemandTransaction"));
  demands.Open();
  // The loop's Next still runs after a match, which leaves the cursor one row past the matching
  // transaction. The id is therefore kept in demand and must not be read from the table
  // afterwards.
  for (demands.First(); !demands.Eof() && allocated.isEmpty(); demands.Next()) {
    demand = demands.GetRecordID();
    allocated = Members(QStringLiteral("BODemandTransaction"), demand, QStringLiteral("supplyOrderPV"),
                        QStringLiteral("BOPurchaseOrder"));
  }
  ASSERT_FALSE(allocated.isEmpty()) << "the demo allocates demand to purchase orders";
  // A manufacturing order that has preceding purchase orders.
  int32_t succeeding = COVAPIInvalidRecordID;
  QStringList preceding;
  TOVTable& manufacturing = Table(QStringLiteral("BOManufacturingOrder"));
  manufacturing.AddFieldByName(QStringLiteral("sourcingProcessP"));
  manufacturing.Open();
  // Read before the loop moves the cursor, so this process belongs to the row current after
  // opening and need not be the process of the order that ends up in succeeding.
  const int32_t process = manufacturing.FieldByName(QStringLiteral("sourcingProcessP"))->AsInteger();
  for (manufacturing.First(); !manufacturing.Eof() && preceding.isEmpty(); manufacturing.Next()) {
    succeeding = manufacturing.GetRecordID();
    // The id comes from a BOManufacturingOrder table but is looked up as a BOSupplyOrder, because
    // predSupplyOrderPV is used here as an index of that class. The context published later does
    // the same with BOSupplyOrder.Id.
    preceding = Members(QStringLiteral("BOSupplyOrder"), succeeding, QStringLiteral("predSupplyOrderPV"),
                        QStringLiteral("BOPurchaseOrder"));
  }
  ASSERT_FALSE(preceding.isEmpty()) << "the demo links manufacturing orders with preceding purchase orders";
  const int32_t distribution = FirstID(QStringLiteral("BODistributionOrder"));
  // An item context is expected to select by plannedEndDate, unlike a warehouse item context,
  // which goes by dueDate or actualDate depending on the constraint mode.
  const QStringList bucketOfItem =
      Expected(QStringLiteral("BOPurchaseOrder"), {{QStringLiteral("warehouseItemP.itemP"), ovapicoEqual, item},
                                                   {QStringLiteral("plannedEndDate"), ovapicoGreaterOrEqual, from},
                                                   {QStringLiteral("plannedEndDate"), ovapicoLess, to}});
  // Only the date field varies: constraint mode 1 is compared with the dueDate rows, while modes 0
  // and 2 and a missing mode are compared with the actualDate rows.
  auto ofWarehouseItem = [&](const char* date) {
    return Expected(QStringLiteral("BOPurchaseOrder"),
                    {{QStringLiteral("warehouseItemP"), ovapicoEqual, warehouseItem},
                     {QString::fromLatin1(date), ovapicoGreaterOrEqual, from},
                     {QString::fromLatin1(date), ovapicoLess, to}});
  };
  const QStringList byDueDate = ofWarehouseItem("dueDate"), byActualDate = ofWarehouseItem("actualDate");
  // Keeps the mode 1 case from passing merely because two empty lists are equal.
  ASSERT_FALSE(byDueDate.isEmpty());

  const QString warehouseKey = QStringLiteral("BOWarehouseItem.Id");
  const TEntries bucket = {{warehouseKey, warehouseItem}, {QStringLiteral("StartDate"), from},
                           {QStringLiteral("EndDate"), to}};
  // Works on a copy, so bucket keeps its three entries and can itself serve as the case without a
  // constraint mode; withMode(1) returns four entries with the mode last.
  auto withMode = [&](OleVariant mode) {
    TEntries entries = bucket;
    entries.emplace_back(QStringLiteral("ConstraintMode"), mode);
    return entries;
  };
  // With page -1 the grids must be hidden altogether, and rows is not looked at.
  struct Case {
    const char* name;
    int32_t cls;
    QString path;
    TEntries context;
    int page;         // -1: no data
    QStringList rows;  // on the page, sorted
  };
  // Several cases differ in one entry only, to isolate its effect. Order class 77 must give the
  // same rows as 29. A supply transaction of type 3, or without a type, leads to its purchase
  // order, while type 2 shows nothing. The supply transaction's id passed as BOSupplyOrder.Id also
  // shows nothing, since it names no order.
  const Case cases[] = {
      {"demand transaction", 10, "supplyOrderPV", {{QStringLiteral("BODemandTransaction.Id"), demand}}, spPurchase,
       allocated},
      {"demand transaction without an id", 10, "supplyOrderPV", {{QStringLiteral("BODemandTransaction.Id"), OleVariant::Null()}}, -1, {}},
      {"item in a bucket", 14, "warehouseItemPV.orderPV",
       {{QStringLiteral("BOItem.Id"), item}, {QStringLiteral("StartDate"), from}, {QStringLiteral("EndDate"), to},
        {QStringLiteral("BOSupplyOrder.Cls"), 29}},
       spPurchase, bucketOfItem},
      {"item of an unknown order class", 14, "warehouseItemPV.orderPV",
       {{QStringLiteral("BOItem.Id"), item}, {QStringLiteral("StartDate"), from}, {QStringLiteral("EndDate"), to},
        {QStringLiteral("BOSupplyOrder.Cls"), 77}},
       spPurchase, bucketOfItem},
      {"warehouse item, no constraint mode", 17, "orderPV", bucket, spPurchase, byActualDate},
      {"warehouse item, constraint mode 0", 17, "orderPV", withMode(0), spPurchase, byActualDate},
      {"warehouse item, constraint mode 1", 17, "orderPV", withMode(1), spPurchase, byDueDate},
      {"warehouse item, constraint mode 2", 17, "orderPV", withMode(2), spPurchase, byActualDate},
      {"warehouse item, constraint mode 3", 17, "orderPV", withMode(3), -1, {}},
      {"sourcing process", 33, "supplyOrderPV", {{QStringLiteral("BOSourcingProcess.Id"), process}}, spManufacturing,
       Expected(QStringLiteral("BOManufacturingOrder"), {{QStringLiteral("sourcingProcessP"), ovapicoEqual, process}})},
      {"purchase order id", 48, "", {{QStringLiteral("BOSupplyOrder.Id"), order}}, spPurchase, {orderCode}},
      {"distribution order id", 48, "", {{QStringLiteral("BOSupplyOrder.Id"), distribution}}, spDistribution,
       Expected(QStringLiteral("BODistributionOrder"), {{QStringLiteral("id"), ovapicoEqual, distribution}})},
      {"id of another class", 48, "", {{QStringLiteral("BOSupplyOrder.Id"), supply}}, -1, {}},
      {"preceding orders", 48, "predSupplyOrderPV", {{QStringLiteral("BOSupplyOrder.Id"), succeeding}}, spPurchase,
       preceding},
      {"supply transaction of a purchase", 49, "",
       {{QStringLiteral("BOSupplyTransaction.Id"), supply}, {QStringLiteral("BOSupplyTransaction.Type"), 3}},
       spPurchase, {orderCode}},
      {"supply transaction of type 2", 49, "",
       {{QStringLiteral("BOSupplyTransaction.Id"), supply}, {QStringLiteral("BOSupplyTransaction.Type"), 2}}, -1, {}},
      {"supply transaction without a type", 49, "", {{QStringLiteral("BOSupplyTransaction.Id"), supply}},
       spPurchase, {orderCode}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the purchase page. The sourcing process and distribution order cases
    // therefore show that the context itself switched the page, not that an earlier case had left
    // it there.
    detail->GridsPgCntrl->SetActivePageIndex(spPurchase);
    DrillDown(c.cls, c.path);
    Publish(c.context);
    EXPECT_EQ(GridsShown(), c.page >= 0);
    EXPECT_FALSE(detail->FiltersShrnkPnl->Visible()) << "a detail is not filtered by hand";
    // The connection is closed on this path too, so that the next case drills into a detached
    // detail and inherits nothing from this one.
    if (c.page < 0) {
      CloseMasterConnection();
      continue;
    }
    EXPECT_EQ(detail->ActivePageIndex(), c.page);
    // The grid's own order is not under test: both sides are sorted before they are compared.
    EXPECT_EQ(Sorted(ShownCodes()), c.rows);
    CloseMasterConnection();
  }
}

TEST_F(SupplyPlanDrillDownTest, AWarehouseItemWithoutDatesKeepsTheFiltersOfThePreviousContext) {
  const TDateTime start = DemoLastOnHandUpdate();
  const OleVariant from = OleVariant::FromDate(start), to = OleVariant::FromDate(start + 60);
  // The condition on orderPV.Count() picks a warehouse item with at least one order.
  const int32_t warehouseItem = FirstID(QStringLiteral("BOWarehouseItem"), [](TOVTable& t) {
    Where(t, QStringLiteral("orderPV.Count()"), ovapicoGreater, 0);
  });
  // One drill-down serves both publications, so the second context differs from the first only in
  // its missing entries. Constraint mode 1 puts dueDate into the filter text, which makes the kept
  // filter easy to recognise.
  DrillDown(17, QStringLiteral("orderPV"));
  Publish({{QStringLiteral("BOWarehouseItem.Id"), warehouseItem}, {QStringLiteral("StartDate"), from},
           {QStringLiteral("EndDate"), to}, {QStringLiteral("ConstraintMode"), 1}});
  const QString bucket = detail->OrderTable(spPurchase)->Filter().AsString();
  EXPECT_TRUE(bucket.contains(QStringLiteral("dueDate"))) << bucket.toStdString();
  Publish({{QStringLiteral("BOWarehouseItem.Id"), warehouseItem}});
  // The whole filter text is compared, so a changed bound would show up as well as a dropped
  // condition.
  EXPECT_EQ(detail->OrderTable(spPurchase)->Filter().AsString(), bucket);
  // An item context resets them even without dates.
  DrillDown(14, QStringLiteral("warehouseItemPV.orderPV"));
  Publish({{QStringLiteral("BOItem.Id"), FirstID(QStringLiteral("BOItem"))}});
  EXPECT_FALSE(detail->OrderTable(spPurchase)->Filter().AsString().contains(QStringLiteral("dueDate")));
}

TEST_F(SupplyPlanDrillDownTest, ASourcingProcessLeavesTwoTabsAndTheMastersGoingBringsEverythingBack) {
  // The id of a BOManufacturingProcess is published as BOSourcingProcess.Id, which is why the
  // manufacturing tab is the one expected to remain, together with the by-products.
  const int32_t process = FirstID(QStringLiteral("BOManufacturingProcess"));
  DrillDown(33, QStringLiteral("supplyOrderPV"));
  Publish({{QStringLiteral("BOSourcingProcess.Id"), process}});
  QStringList tabs;
  for (TTabSheet* sheet : detail->Sheets)
    if (sheet->TabVisible()) tabs << sheet->Caption();
  EXPECT_EQ(tabs, (QStringList{"Manufacturing Orders", "Coproducts/By-Products"}));
  // The restriction to the process works through the master source, so it must be set on the
  // manufacturing table and absent from the purchase table, whose tab is hidden.
  EXPECT_EQ(detail->OrderTable(spManufacturing)->MasterSource(), detail->DataModule->MasterDtSrc);
  EXPECT_EQ(detail->OrderTable(spPurchase)->MasterSource(), nullptr);

  CloseMasterConnection();
  for (TTabSheet* sheet : detail->Sheets) EXPECT_TRUE(sheet->TabVisible()) << sheet->Caption().toStdString();
  EXPECT_TRUE(detail->GridsPgCntrl->Visible());
  EXPECT_TRUE(detail->FiltersShrnkPnl->Visible());
  // Every page is checked, not just the two that were shown: a master source or index name left
  // behind would keep tying the table to a master that has gone.
  for (int page = 0; page < spPageCount; ++page) {
    EXPECT_EQ(detail->OrderTable(page)->MasterSource(), nullptr) << page;
    EXPECT_TRUE(detail->OrderTable(page)->IndexName().isEmpty()) << page;
  }
  EXPECT_TRUE(detail->OrderTable(spManufacturing)->Active()) << "the active page's table opens again";
  // These pages get back both buttons and the full navigator width of 56; it is 28 while a demand
  // transaction hides insert and delete.
  for (int page : {spPurchase, spManufacturing, spDistribution, spSubstitution}) {
    TOVDBNavigator* navigator = detail->Navigators[size_t(page)];
    EXPECT_TRUE(navigator->VisibleButtons().Contains(nbInsert)) << page;
    EXPECT_TRUE(navigator->VisibleButtons().Contains(nbDelete)) << page;
    EXPECT_EQ(navigator->Width(), 56) << page;
  }
}

// Inserting and deleting are blocked twice: the navigator hides the buttons, and the table itself
// raises EAbort when called directly. EAbort is the silent exception, so the test also expects no
// dialog to have appeared.
TEST_F(SupplyPlanDrillDownTest, OrdersOfADemandTransactionCannotBeInsertedOrDeleted) {
  TOVTable& demands = Table(QStringLiteral("BODemandTransaction"));
  demands.Open();
  DrillDown(10, QStringLiteral("supplyOrderPV"));
  Publish({{QStringLiteral("BODemandTransaction.Id"), demands.GetRecordID()}});
  for (int page : {spPurchase, spManufacturing, spDistribution, spSubstitution}) {
    SCOPED_TRACE(page);
    TOVDBNavigator* navigator = detail->Navigators[size_t(page)];
    EXPECT_FALSE(navigator->VisibleButtons().Contains(nbInsert));
    EXPECT_FALSE(navigator->VisibleButtons().Contains(nbDelete));
    EXPECT_EQ(navigator->Width(), 28);
    TOVTable* table = detail->OrderTable(page);
    // Tables of pages not yet shown may still be closed. Opening them first makes sure that the
    // exception comes from the refusal and not from the table's being inactive.
    if (!table->Active()) table->Open();
    EXPECT_THROW(table->Insert(), EAbort);
    EXPECT_EQ(table->State(), dsBrowse);
    // Deleting needs a current row, so an empty page is tested for inserting only.
    if (!table->IsEmpty()) {
      const int rows = table->RecordCount();
      EXPECT_THROW(table->Delete(), EAbort);
      EXPECT_EQ(table->RecordCount(), rows);
    }
  }
  EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(u'|').toStdString();
  // Once the master has gone orders can be inserted again.
  CloseMasterConnection();
  TOVTable* purchases = detail->OrderTable(spPurchase);
  // The new row is cancelled and never posted, so the plan stays as it was.
  purchases->Insert();
  EXPECT_EQ(purchases->State(), dsInsert);
  purchases->Cancel();
}

// ---- as a master

TEST_F(SupplyPlanDrillDownTest, PublishesTheCurrentRowsKeysPerPageInOrder) {
  // The full order is the three common keys, the page's own key if it has one, then the three date
  // entries. The purchase page thus publishes seven keys and the by-products page six.
  const QStringList dates = {"ConstraintMode", "StartDate", "EndDate"};
  const QStringList order = {"BOSupplyTransaction.Id", "BOWarehouseItem.Id", "BOSupplyOrder.Id"};
  const char* const own[spPageCount] = {"BOPurchaseOrder.Id", "BOManufacturingOrder.Id", "BODistributionOrder.Id",
                                        "BOWarehouseSupplyOrder.Id", nullptr, "BOSubstitutionOrder.Id"};
  // The interface is fetched once, before the loop, so the test also requires the same object to
  // follow each change of page.
  ComPtr<IOVMasterData> data = detail->GetMasterInterface();
  for (int page = 0; page < spPageCount; ++page) {
    SCOPED_TRACE(page);
    detail->GridsPgCntrl->SetActivePageIndex(page);
    // The change handler is called directly, so the test does not depend on the page control
    // raising the event when its index is set from code.
    detail->GridsPgCntrlChange();
    TOVTable* table = detail->OrderTable(page);
    ASSERT_TRUE(table->Active());
    ASSERT_FALSE(table->IsEmpty());
    QStringList keys;
    int32_t count = 0;
    data->Get_Count(count);
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      data->Get_Key(i, key);
      keys << key;
    }
    QStringList expected = order;
    if (own[page]) expected << QString::fromLatin1(own[page]);
    EXPECT_EQ(keys, expected + dates);
    OleVariant value;
    data->Get_ValueForKey(QStringLiteral("BOSupplyOrder.Id"), 0, value);
    const int32_t id = table->GetRecordID();
    // A by-product row is a supply transaction and not an order: its record id is published as
    // BOSupplyTransaction.Id, and the order id comes from its orderP field. On the other pages the
    // record id is the order id, published under both the common key and the page's own.
    if (page == spByProducts) {
      EXPECT_EQ(value.ToInteger(), table->FieldByName(QStringLiteral("orderP"))->AsInteger());
      data->Get_ValueForKey(QStringLiteral("BOSupplyTransaction.Id"), 0, value);
      EXPECT_EQ(value.ToInteger(), id);
    } else {
      EXPECT_EQ(value.ToInteger(), id);
      data->Get_ValueForKey(QString::fromLatin1(own[page]), 0, value);
      EXPECT_EQ(value.ToInteger(), id);
    }
  }
}

TEST_F(SupplyPlanDrillDownTest, TheDateRangeFollowsTheFilterDatesTheRowAndTheLastOnHandUpdate) {
  const TDateTime onHand = DemoLastOnHandUpdate();
  // No rows on the purchase page: the range comes from the filter and the on-hand date alone.
  detail->ItemBtnEdt->SetText(QStringLiteral("no such item"));
  detail->ApplyFilterCriteria();
  ASSERT_TRUE(detail->OrderTable(spPurchase)->IsEmpty());
  // An empty optional stands for an unchecked box, not for an empty date.
  struct Case {
    const char* name;
    std::optional<TDateTime> dueFrom, plannedFrom, dueTo, plannedTo;
    TDateTime start, end;
  };
  // The start is the earlier of the two from dates, but never before the on-hand update. The end
  // is the later of the two to dates, or start + 90 if there is none or it precedes the start.
  // With from at +50 and to at +20, the end becomes 50 + 90 = +140.
  const Case cases[] = {
      {"nothing", {}, {}, {}, {}, onHand, onHand + 90},
      {"due from after the on-hand update", onHand + 10, {}, {}, {}, onHand + 10, onHand + 100},
      {"due from before it", onHand - 10, {}, {}, {}, onHand, onHand + 90},
      {"the earlier of due and planned from", onHand + 20, onHand + 15, {}, {}, onHand + 15, onHand + 105},
      {"planned from alone", {}, onHand + 5, {}, {}, onHand + 5, onHand + 95},
      {"due to", {}, {}, onHand + 30, {}, onHand, onHand + 30},
      {"the later of due and planned to", {}, {}, onHand + 30, onHand + 40, onHand, onHand + 40},
      {"an end before the start", onHand + 50, {}, {}, onHand + 20, onHand + 50, onHand + 140},
  };
  // Pointers to members tie each check box and editor to its field in Case, so one loop can set
  // all four bounds.
  const std::tuple<TCheckBox*, TOVDateTimeEdit*, std::optional<TDateTime> Case::*> bounds[] = {
      {detail->DueDtFromChkBx, detail->DueDtFromDtTmEdt, &Case::dueFrom},
      {detail->PlanDtFromChkBx, detail->PlanDtFromDtTmEdt, &Case::plannedFrom},
      {detail->DueDtToChkBx, detail->DueDtToDtTmEdt, &Case::dueTo},
      {detail->PlanDtToChkBx, detail->PlanDtToDtTmEdt, &Case::plannedTo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An editor whose bound is empty keeps the date of an earlier case and only its box is
    // cleared. In the "due to" case the planned from editor still holds +5, yet the range must
    // start at the on-hand update.
    for (const auto& [box, edit, value] : bounds) {
      if (c.*value) edit->SetDateTime(*(c.*value));
      Check(box, (c.*value).has_value());
    }
    const auto [start, end] = detail->PublishedDateRange();
    EXPECT_DOUBLE_EQ(start, c.start);
    EXPECT_DOUBLE_EQ(end, c.end);
  }
  // Without filter dates the current row's dates widen by a week: the warehouse page's due date.
  for (const auto& [box, edit, value] : bounds) Check(box, false);
  // Clearing and applying again removes the item text that emptied the tables; the search below
  // needs warehouse orders to walk through.
  detail->ClearSpdBtnClick();
  detail->ApplyFilterCriteria();
  detail->GridsPgCntrl->SetActivePageIndex(spWarehouse);
  detail->GridsPgCntrlChange();
  TOVTable* warehouse = detail->OrderTable(spWarehouse);
  TField* due = warehouse->FieldByName(QStringLiteral("dueDate"));
  // The body is empty because the condition does the search. It stops with the cursor on the first
  // row whose due date less seven days is not before the on-hand update, and the field object due
  // reads from that row.
  for (warehouse->First(); !warehouse->Eof() && due->AsDateTime() - 7 < onHand; warehouse->Next()) {
  }
  ASSERT_FALSE(warehouse->Eof()) << "a warehouse order due a week after the on-hand update";
  const TDateTime row = due->AsDateTime();
  const auto [start, end] = detail->PublishedDateRange();
  EXPECT_DOUBLE_EQ(start, row - 7);
  EXPECT_DOUBLE_EQ(end, row + 7);
  // A row due before the on-hand update starts the range there.
  for (warehouse->First(); !warehouse->Eof() && due->AsDateTime() - 7 >= onHand; warehouse->Next()) {
  }
  ASSERT_FALSE(warehouse->Eof());
  EXPECT_DOUBLE_EQ(detail->PublishedDateRange().first, onHand);
}

// The roles are turned round here: the Supply Plan, elsewhere the detail, acts as master, and the
// follower records each context it is told as key=value pairs.
TEST_F(SupplyPlanDrillDownTest, MovingTheCurrentRowNotifiesTheDetails) {
  auto* follower = Make<TPlanFollower>(QStringLiteral("Follower"), Intf(onHandView).get());
  follower->Show();
  detail->DrillDown(Identity(follower).get(), 0, QString());
  TOVTable* purchases = detail->OrderTable(spPurchase);
  // Two rows are the least that let Next move to another record.
  ASSERT_GE(purchases->RecordCount(), 2);
  for (int page : {spPurchase, spManufacturing}) {
    SCOPED_TRACE(page);
    detail->GridsPgCntrl->SetActivePageIndex(page);
    detail->GridsPgCntrlChange();
    TOVTable* table = detail->OrderTable(page);
    table->First();
    // Cleared after the page change and First, so that whatever those have already reported cannot
    // satisfy the check meant for Next.
    follower->Heard.clear();
    table->Next();
    QCoreApplication::processEvents();
    ASSERT_FALSE(follower->Heard.isEmpty());
    // Only the last context counts, because a move may notify more than once and the follower must
    // end up with the row that is now current.
    EXPECT_TRUE(follower->Heard.last().contains(QStringLiteral("BOSupplyOrder.Id=%1").arg(table->GetRecordID())))
        << follower->Heard.last().toStdString();
  }
}

}  // namespace
