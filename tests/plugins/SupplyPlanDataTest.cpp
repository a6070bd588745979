// The supply plan data module over the small demo database, in the actual
// plan and in the demo's scenario: new-order defaults, the checks on
// Released orders and on item-family manufacturing orders, status texts,
// transfer-time texts, the item and warehouse queries, the eligible
// destinations of a distribution order and the operations of the applet.

#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/SysUtils.h"
#include "tests/plugins/SupplyPlanDataFixture.h"

namespace {

// Registered during static initialization, before a test creates the owner form. The builder is
// empty, so the form takes no components or property values from it and keeps the defaults of its
// class.
const TFormResourceRegistration supplyPlanOwnerResource(TSupplyPlanOwnerForm::StaticClass(), [](TComponent&) {});

// The numbers stored in the field "status". Their order matters: tests loop from kPlanned to
// kReleased and treat every status above kFirmPlanned as one to skip.
constexpr int kPlanned = 1, kFirmPlanned = 2, kConfirmed = 3, kReleased = 4;

// Turns the outcome of an action into a text that can be compared: empty when nothing was thrown,
// a fixed text for a silent abort, otherwise the exception's message. Exceptions of other types
// pass through to the test.
QString MessageOf(const std::function<void()>& action) {
  try {
    // EAbort is itself an Exception in the VCL, so it has to be caught first; the handler below
    // would otherwise take it and return its message.
    action();
  } catch (const EAbort&) {
    return QStringLiteral("(silent abort)");
  } catch (const Exception& error) {
    return error.Message();
  }
  return QString();
}

// The base of all tests here. A test calls Start first, since the module, the applet transaction
// and the record ids do not exist before it. Orders then go through AddOrder, which leaves the
// table standing on the new order, ready for Edit or Delete.
class SupplyPlanDataTest : public SupplyPlanDataFixture {
 protected:
  void Start(bool scenario) {
    // Comes first because IdOf and Create read and write through the applet transaction that
    // MakeModule sets up.
    MakeModule(scenario);
    warehouse = IdOf("BOWarehouse", QStringLiteral("S01-W1"));
    warehouseItem = IdOf("BOWarehouseItem", QStringLiteral("I000001@S01-W1"));
    family = IdOf("BOWarehouseItemFamily", QStringLiteral("F0001@S01-W1"));
    ASSERT_NE(warehouseItem, COVAPIInvalidRecordID);
    ASSERT_NE(family, COVAPIInvalidRecordID);
    // AddOrder uses this supplier for purchase orders. It is also the supplier of type 1 that the
    // supplier picker test counts on.
    supplier = Create("BOSupplier", {{"code", QStringLiteral("SUP-T")}, {"type", 1}});
  }

  // A new order in the module's table, its required fields filled, posted.
  int32_t AddOrder(TOVTable& table, int status, int32_t item = 0) {
    table.Open();
    table.Insert();
    // The counter gives each order of a test its own code, T-1, T-2 and so on. It starts again
    // with each test, because the test framework makes a new fixture object for every one.
    table.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("T-%1").arg(++m_orders));
    table.FieldByName(QStringLiteral("status"))->SetAsInteger(status);
    table.FieldByName(QStringLiteral("quantity"))->SetAsFloat(10);
    table.FieldByName(QStringLiteral("dueDate"))->SetAsDateTime(Date());
    table.FieldByName(QStringLiteral("userPriority"))->SetAsInteger(1);
    // Written only where the table allows it; a table that has the field read-only skips this
    // step.
    if (TField* priority = table.FieldByName(QStringLiteral("planningPriority")); !priority->ReadOnly())
      priority->SetAsInteger(1);
    // An item of 0, the default, stands for the warehouse item found by Start. A test passes
    // family to get an order for an item family.
    table.FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(item ? item : warehouseItem);
    // The tables are told apart by address, since only a purchase order gets a supplier and only a
    // distribution order gets an origin.
    if (&table == module->PurchaseOrderTbl_)
      table.FieldByName(QStringLiteral("supplierBuyFromP"))->SetAsInteger(supplier);
    if (&table == module->DistributionOrderTbl_)
      table.FieldByName(QStringLiteral("warehouseItemDistributionOriginP"))->SetAsInteger(warehouseItem);
    // Runs the module's own checks and handlers, so a test that adds an order also exercises them;
    // an exception here ends the calling test.
    table.Post();
    return table.GetRecordID();
  }
  // The order's status as the server holds it, read again.
  int StoredStatus(TOVTable& table, int32_t id) {
    // Closing throws away what the table has buffered, so the status returned is the stored one.
    // As a side effect the table stands on the order afterwards, and callers go on with Edit from
    // there.
    table.Close();
    table.Open();
    EXPECT_TRUE(table.FindRecordID(id));
    return table.FieldByName(QStringLiteral("status"))->AsInteger();
  }
  // The status lookup's text of the table's current order.
  QString StatusTextOf(TOVTable& table) {
    // Pairs each editable table with its own status lookup, so a test that loops over tables can
    // ask for the text without knowing which one it has.
    const std::pair<TOVTable*, TStringField*> lookups[] = {
        {module->PurchaseOrderTbl_, module->PurchaseOrderTbl_StatusLkp},
        {module->ManufacturingOrderTbl_, module->ManufacturingOrderTbl_StatusLkp},
        {module->DistributionOrderTbl_, module->DistributionOrderTbl_StatusLkp},
        {module->SubstitutionOrderTbl_, module->SubstitutionOrderTbl_StatusLkp}};
    for (const auto& [orders, lookup] : lookups)
      if (orders == &table) return lookup->DisplayText();
    // For a table with no status lookup in the list.
    return QString();
  }
  // Reads the pointers from the module at each call, so it is valid only after Start. The
  // warehouse supply orders and the by-products are left out; they have tests of their own below.
  std::vector<TOVTable*> EditableTables() const {
    return {module->PurchaseOrderTbl_, module->ManufacturingOrderTbl_, module->DistributionOrderTbl_,
            module->SubstitutionOrderTbl_};
  }

  // Record ids filled by Start and 0 until then.
  int32_t warehouse = 0, warehouseItem = 0, family = 0, supplier = 0;

 private:
  int m_orders = 0;
};

TEST_F(SupplyPlanDataTest, NewOrdersTakeFirmPlannedAndTodayExceptSubstitutionOrders) {
  Start(false);
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    table->Open();
    // The defaults are set when the record is inserted, so they can be read before anything is
    // posted.
    table->Insert();
    // A substitution order keeps the class's own default (Planned) and no due date.
    const bool defaults = table != module->SubstitutionOrderTbl_;
    EXPECT_EQ(table->FieldByName(QStringLiteral("status"))->AsInteger(), defaults ? kFirmPlanned : kPlanned);
    TField* due = table->FieldByName(QStringLiteral("dueDate"));
    // For a substitution order defaults is false, so the due date must be null; for the other
    // three it must be filled.
    EXPECT_EQ(due->IsNull(), !defaults);
    if (defaults) EXPECT_EQ(due->AsDateTime(), Date());
    EXPECT_EQ(due->EditMask(), GetSysDateTimeMask());
    // Drops the new record, so nothing is stored and the required fields may stay empty.
    table->Cancel();
  }
}

TEST_F(SupplyPlanDataTest, ReleasedOrdersOfTheActualPlanCannotBeEditedAndAreAskedAboutBeforeDelete) {
  Start(false);
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    // Inserting a Released order asks nothing.
    const int32_t id = AddOrder(*table, kReleased);
    // Dialogs collects every text shown since the last clear, so an empty list means that neither
    // the insert nor the post asked.
    EXPECT_EQ(Dialogs, QStringList());
    EXPECT_EQ(owner->BusyCount, 0) << "every post ends the busy state";

    table->Edit();
    // Edit itself succeeds on a Released order. The refusal comes with the first change of a
    // field, as an exception that carries the text.
    EXPECT_EQ(MessageOf([&] { table->FieldByName(QStringLiteral("quantity"))->SetAsFloat(99); }), Text(12446));
    EXPECT_EQ(table->State(), dsBrowse) << "the edit of the whole record is cancelled";
    EXPECT_EQ(table->FieldByName(QStringLiteral("quantity"))->AsFloat(), 10);
    // The refused edit leaves nothing behind: a new order and an edit of a planned one go through.
    const int32_t planned = AddOrder(*table, kPlanned);
    // Edits, posts and deletes the planned order right after the refusal, to show that no state of
    // the refused edit is carried over. Its Delete must not ask either: the list checked at the
    // end of the pass has no room for a third text.
    table->Edit();
    table->FieldByName(QStringLiteral("quantity"))->SetAsFloat(12);
    table->Post();
    table->Delete();
    EXPECT_FALSE(table->FindRecordID(planned));
    // The failed search above is not relied on for the position; this puts the table back on the
    // Released order before the deletes.
    ASSERT_TRUE(table->FindRecordID(id));

    Answer = mrNo;
    // An answer of No stops Delete with a silent abort, so the caller sees an exception but the
    // user gets no second message.
    EXPECT_EQ(MessageOf([&] { table->Delete(); }), QStringLiteral("(silent abort)"));
    EXPECT_TRUE(table->FindRecordID(id)) << "No keeps the order";
    Answer = mrYes;
    table->Delete();
    EXPECT_FALSE(table->FindRecordID(id));
    // One question for each of the two attempts, the refused and the accepted one.
    EXPECT_EQ(Dialogs, QStringList({Text(12479), Text(12479)}));
    // The recorded texts would otherwise add up from table to table and break the next pass.
    Dialogs.clear();
  }
}

TEST_F(SupplyPlanDataTest, AnOrderReleasedDuringTheEditIsAskedAboutWhenPosted) {
  Start(false);
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    const int32_t id = AddOrder(*table, kPlanned);
    table->Edit();
    table->FieldByName(QStringLiteral("status"))->SetAsInteger(kReleased);
    Answer = mrNo;
    // The question comes at Post and not when the status is set. No aborts the post and also ends
    // the edit, as the browse state below shows.
    EXPECT_EQ(MessageOf([&] { table->Post(); }), QStringLiteral("(silent abort)"));
    EXPECT_EQ(table->State(), dsBrowse);
    // Reads the order again and leaves the table on it, so the Edit that follows works on the same
    // order, still Planned.
    EXPECT_EQ(StoredStatus(*table, id), kPlanned);
    EXPECT_EQ(owner->BusyCount, 0);

    table->Edit();
    table->FieldByName(QStringLiteral("status"))->SetAsInteger(kReleased);
    Answer = mrYes;
    table->Post();
    EXPECT_EQ(StoredStatus(*table, id), kReleased);
    // Text 12480 is the question before a post, 12479 the one before a delete. Two posts give two
    // questions.
    EXPECT_EQ(Dialogs, QStringList({Text(12480), Text(12480)}));
    Dialogs.clear();
  }
}

TEST_F(SupplyPlanDataTest, AUserWithoutAccessToTheStatusIsNeverAsked) {
  Start(false);
  // From here on the session gives this answer for the field "status" of every class. It is set
  // after Start, so the module is created with the normal access.
  answering->StatusAccess = 3;
  Answer = mrNo;  // would keep every order, if asked
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    const int32_t id = AddOrder(*table, kPlanned);
    table->Edit();
    table->FieldByName(QStringLiteral("status"))->SetAsInteger(kReleased);
    table->Post();
    EXPECT_EQ(StoredStatus(*table, id), kReleased);
    // The lock on Released orders of the actual plan does not depend on that access.
    table->Edit();
    // The refused change also cancels the edit, so the Delete that follows starts from the browse
    // state.
    EXPECT_EQ(MessageOf([&] { table->FieldByName(QStringLiteral("quantity"))->SetAsFloat(99); }), Text(12446));
    // Goes through although the order is Released and the answer is No: without the question there
    // is nothing to stop it.
    table->Delete();
    EXPECT_FALSE(table->FindRecordID(id));
  }
  // Checked once after the loop, so it covers the inserts, posts and deletes of all four tables.
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(SupplyPlanDataTest, AFailedPostEndsTheBusyStateAndPropagates) {
  Start(false);
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    const int32_t id = AddOrder(*table, kPlanned);
    table->Edit();
    // A record id that is expected to belong to no warehouse item, which makes the post fail.
    table->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(999999);
    const auto moduleHandler = table->OnPostError;
    // Stays at -1 if the error handler never runs, which the comparison with 1 would then show.
    int busyAtError = -1;
    // Put in front of the module's handler, so the busy count is read at the moment of the
    // failure, before that handler can change it.
    table->OnPostError = [&](TDataSet* dataSet, EDatabaseError& error, TDataAction& action) {
      busyAtError = owner->BusyCount;
      moduleHandler(dataSet, error, action);
    };
    // Only that some message arrives is checked, not its wording.
    EXPECT_NE(MessageOf([&] { table->Post(); }), QString());
    // The wrapper refers to locals of this pass, so the module's handler goes back before they are
    // gone.
    table->OnPostError = moduleHandler;
    EXPECT_EQ(busyAtError, 1) << "busy while posting";
    EXPECT_EQ(owner->BusyCount, 0);
    // Gives up the edit that could not be posted, so that StoredStatus can close the table without
    // a pending change.
    table->Cancel();
    EXPECT_EQ(StoredStatus(*table, id), kPlanned);
  }
}

TEST_F(SupplyPlanDataTest, InAScenarioReleasedOrdersAreEditedPostedAndDeletedWithoutMessages) {
  Start(true);
  Answer = mrNo;  // would keep every order, if asked
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    const int32_t id = AddOrder(*table, kReleased);
    table->Edit();
    table->FieldByName(QStringLiteral("quantity"))->SetAsFloat(99);
    // No exception is caught around the edit, the post or the delete, so a refusal of any of them
    // fails the test by itself.
    table->Post();
    // Read again, so the 99 checked below is the stored quantity and not the one in the edit
    // buffer.
    table->Close();
    table->Open();
    ASSERT_TRUE(table->FindRecordID(id));
    EXPECT_EQ(table->FieldByName(QStringLiteral("quantity"))->AsFloat(), 99);
    table->Delete();
    EXPECT_FALSE(table->FindRecordID(id));
  }
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(SupplyPlanDataTest, AnItemFamilyManufacturingOrderCannotBeConfirmedOrReleased) {
  Start(false);
  TOVTable& orders = *module->ManufacturingOrderTbl_;
  struct TCase {
    int32_t item;
    int status;
    bool refused;
  };
  // An item of 0 makes AddOrder use the ordinary warehouse item, for which both statuses pass.
  // Take {family, kConfirmed, true}: the order starts at Firm Planned (2), choosing Confirmed (3)
  // shows text 12483 once, and the field is back at 2.
  const TCase cases[] = {{family, kPlanned, false}, {family, kFirmPlanned, false}, {family, kConfirmed, true},
                         {family, kReleased, true}, {0, kConfirmed, false},        {0, kReleased, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.item ? "family" : "item") << " to " << c.status);
    // Each case starts from Firm Planned, so a refused change has a known status to return to.
    AddOrder(orders, kFirmPlanned, c.item);
    orders.Edit();
    // Released is no choice of the actual plan's list.
    if (c.status == kReleased)
      orders.FieldByName(QStringLiteral("status"))->SetAsInteger(kReleased);
    else
      module->ManufacturingOrderTbl_StatusLkp->SetText(
          module->ActualPlan_SupplyOrderStatusLookupDtSt->LookupKey(c.status));
    EXPECT_EQ(Dialogs, c.refused ? QStringList{Text(12483)} : QStringList());
    // A refusal undoes the status only; it does not raise an exception or cancel the edit, unlike
    // the lock on Released orders.
    EXPECT_EQ(orders.FieldByName(QStringLiteral("status"))->AsInteger(), c.refused ? kFirmPlanned : c.status);
    EXPECT_EQ(orders.State(), dsEdit) << "the edit stays open";
    orders.Cancel();
    Dialogs.clear();
  }
  // A new order of a family goes back to the status it was made with, whatever order was edited before.
  AddOrder(orders, kPlanned);
  // Edits an order that is Planned (1) and cancels, so a status remembered from it would show up
  // as 1 below, where the new order must return to its own Firm Planned (2).
  orders.Edit();
  orders.Cancel();
  orders.Insert();
  // The family is set before the status, because the check on the status depends on which item the
  // order has.
  orders.FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(family);
  module->ManufacturingOrderTbl_StatusLkp->SetText(module->ActualPlan_SupplyOrderStatusLookupDtSt->LookupKey(kConfirmed));
  EXPECT_EQ(Dialogs, QStringList{Text(12483)});
  EXPECT_EQ(orders.FieldByName(QStringLiteral("status"))->AsInteger(), kFirmPlanned);
  EXPECT_EQ(orders.State(), dsInsert);
  orders.Cancel();
}

TEST_F(SupplyPlanDataTest, StatusTextsOfConfirmedAndReleasedComeFromTheEnumeration) {
  Start(false);
  TOVTable& orders = *module->PurchaseOrderTbl_;
  // The choices for the actual plan hold three statuses without Released, yet an order that is
  // already Released must show its text in the cases below.
  EXPECT_EQ(module->ActualPlan_SupplyOrderStatusLookupDtSt->RecordCount(), 3);
  const std::pair<int, const char*> cases[] = {
      {kPlanned, "Planned"}, {kFirmPlanned, "Firm Planned"}, {kConfirmed, "Confirmed"}, {kReleased, "Released"}};
  for (const auto& [status, text] : cases) {
    // The new order is the current one after the post, so the lookup shows its status.
    AddOrder(orders, status);
    EXPECT_EQ(module->PurchaseOrderTbl_StatusLkp->DisplayText(), QString::fromLatin1(text)) << status;
  }
  // A text of no status changes nothing.
  AddOrder(orders, kPlanned);
  orders.Edit();
  // First a known text, which moves the status from 1 to 2. That proves the setter works before
  // the unknown text is tried and has to leave the 2 in place.
  module->PurchaseOrderTbl_StatusLkp->SetText(QStringLiteral("Firm Planned"));
  EXPECT_EQ(orders.FieldByName(QStringLiteral("status"))->AsInteger(), kFirmPlanned);
  module->PurchaseOrderTbl_StatusLkp->SetText(QStringLiteral("Shipped"));
  EXPECT_EQ(orders.FieldByName(QStringLiteral("status"))->AsInteger(), kFirmPlanned);
  orders.Cancel();
  EXPECT_EQ(module->GetStatusText(kReleased), QStringLiteral("Released"));
  // A number that is no status gives an empty text and no error.
  EXPECT_EQ(module->GetStatusText(9), QString());
}

TEST_F(SupplyPlanDataTest, TransferTimeTextsAndManufacturingOrderIds) {
  Start(false);
  TOVTable& orders = *module->DistributionOrderTbl_;
  AddOrder(orders, kPlanned);
  TField* transfer = module->DistributionOrderTbl_transferDelay;
  orders.Edit();
  transfer->SetText(QString());
  EXPECT_TRUE(transfer->IsNull()) << "no duration";
  EXPECT_EQ(transfer->DisplayText(), QString());
  // The field holds seconds: 3 days are 3 * 86400 = 259200.
  transfer->SetText(QStringLiteral("3"));
  EXPECT_EQ(transfer->AsInteger(), 3 * 86400) << "a number without unit is days";
  // Shown with the module's decimals and unit.
  module->SetDecimals(1);
  module->SetDurationUnit(ovduHour);
  // The same 259200 seconds in hours: 259200 / 3600 = 72, with one decimal "72.0 h". In days,
  // below, 259200 / 86400 = 3 gives "3.0 d". The stored value does not change with the unit.
  EXPECT_EQ(transfer->DisplayText(), QStringLiteral("72.0 h"));
  module->SetDurationUnit(ovduDay);
  EXPECT_EQ(transfer->DisplayText(), QStringLiteral("3.0 d"));
  // The invalid duration is a stored value and not a null, but is shown as empty all the same.
  transfer->SetAsInteger(COVAPIInvalidDuration);
  EXPECT_EQ(transfer->DisplayText(), QString());
  orders.Cancel();

  TOVTable& manufacturing = *module->ManufacturingOrderTbl_;
  const int32_t id = AddOrder(manufacturing, kPlanned);
  // The id is shown as a dollar sign and eight upper-case hexadecimal digits, padded with zeros:
  // 255 would read $000000FF. The cast to unsigned keeps a minus sign out of the text.
  EXPECT_EQ(manufacturing.FieldByName(QStringLiteral("id"))->DisplayText(),
            QStringLiteral("$%1").arg(uint32_t(id), 8, 16, QLatin1Char('0')).toUpper());
}

TEST_F(SupplyPlanDataTest, ItemAndWarehouseQueries) {
  Start(false);
  const int32_t item = IdOf("BOItem", QStringLiteral("I000001"));
  ASSERT_NE(item, COVAPIInvalidRecordID);
  EXPECT_EQ(module->GetItemOfWarehouseItem(warehouseItem), item);
  // An invalid id as input gives the invalid id as the answer, here and for either argument of
  // FindWarehouseItem.
  EXPECT_EQ(module->GetItemOfWarehouseItem(COVAPIInvalidRecordID), COVAPIInvalidRecordID);
  EXPECT_EQ(module->FindWarehouseItem(item, warehouse), warehouseItem);
  EXPECT_EQ(module->FindWarehouseItem(item, COVAPIInvalidRecordID), COVAPIInvalidRecordID);
  EXPECT_EQ(module->FindWarehouseItem(COVAPIInvalidRecordID, warehouse), COVAPIInvalidRecordID);
  const int32_t otherWarehouse = IdOf("BOWarehouse", QStringLiteral("S04-W1"));
  EXPECT_EQ(module->ItemIsStockedInWarehouse(item, warehouse), true);
  EXPECT_EQ(module->ItemIsStockedInSite(item, IdOf("BOSite", QStringLiteral("S01"))), true);
  // The queries share this one work table, so a filter or an open state left by one of them would
  // reach the next.
  EXPECT_FALSE(module->WarehouseItemLinksTbl_->Active()) << "the work table is closed on every way out";
  EXPECT_TRUE(module->WarehouseItemLinksTbl_->Filter().IsEmpty());
  (void)otherWarehouse;

  // A failing server answers "none", traced, and is not taken for an answer.
  services->Traced.clear();
  // A class the server does not know makes every use of the work table fail.
  module->WarehouseItemLinksTbl_->SetTableName(QStringLiteral("BONoSuchClass"));
  EXPECT_EQ(module->GetItemOfWarehouseItem(warehouseItem), COVAPIInvalidRecordID);
  EXPECT_EQ(module->FindWarehouseItem(item, warehouse), COVAPIInvalidRecordID);
  QStringList traced;
  for (const auto& [level, text] : services->Traced) traced << text;
  // One entry for each failing call, led by the name of the method. This is how a failure can be
  // told from an item that really was not found, since both return the invalid id.
  EXPECT_EQ(traced.filter(QStringLiteral("TOVSupplyPlanDM.GetItemOfWarehouseItem : ")).size(), 1)
      << traced.join(u'\n').toStdString();
  EXPECT_EQ(traced.filter(QStringLiteral("TOVSupplyPlanDM.FindWarehouseItem : ")).size(), 1);
}

TEST_F(SupplyPlanDataTest, EligibleDestinationsFollowTheOriginOfTheDistributionOrder) {
  Start(false);
  const int32_t site01 = IdOf("BOSite", QStringLiteral("S01"));
  // The warehouse items of S01-W1 (code -> item); the items each other site stocks, and one warehouse item there.
  QMap<QString, int32_t> destinations;
  QMap<int32_t, QSet<int32_t>> itemsOfSite;
  QMap<int32_t, int32_t> someWarehouseItemOfSite;
  {
    // A table of the test's own, so the expected lists are worked out without the module's
    // queries. The block ends its life before the module's tables are opened.
    TOVTable all(nullptr);
    all.SetTransaction(appletTransaction.get());
    all.SetTableName(QStringLiteral("BOWarehouseItem"));
    all.Open();
    for (all.First(); !all.Eof(); all.Next()) {
      const int32_t item = all.FieldByName(QStringLiteral("itemP"))->AsInteger();
      const int32_t site = all.FieldByName(QStringLiteral("siteP"))->AsInteger();
      if (all.FieldByName(QStringLiteral("warehouseP"))->AsInteger() == warehouse)
        destinations[all.FieldByName(QStringLiteral("code"))->AsString()] = item;
      // The origin has to be at another site, so the stock of S01 itself is not collected.
      if (site == site01) continue;
      itemsOfSite[site] << item;
      // Each insert replaces the one before, so the last warehouse item read for a site is kept.
      // Any of them will do as the origin.
      someWarehouseItemOfSite.insert(site, all.GetRecordID());
    }
  }
  // Warehouse items with an item id of 0 are left out: without a known item they are not eligible
  // even when there is no origin to compare with.
  QStringList known;
  for (auto it = destinations.cbegin(); it != destinations.cend(); ++it)
    if (it.value()) known << it.key();
  // An origin at another site that stocks some, not all, of the items of S01-W1.
  int32_t origin = COVAPIInvalidRecordID;
  QStringList stockedAtOrigin;
  for (auto site = itemsOfSite.cbegin(); site != itemsOfSite.cend() && origin == COVAPIInvalidRecordID; ++site) {
    QStringList stocked;
    for (auto it = destinations.cbegin(); it != destinations.cend(); ++it)
      if (site.value().contains(it.value())) stocked << it.key();
    // Wants a proper part of the list, at least one code but not all. Otherwise the result could
    // not be told from an empty list or from the unfiltered one.
    if (!stocked.isEmpty() && stocked.size() < known.size()) {
      origin = someWarehouseItemOfSite.value(site.key());
      stockedAtOrigin = stocked;
    }
  }
  ASSERT_NE(origin, COVAPIInvalidRecordID) << "the demo stocks part of S01-W1's items at another site";

  // Site, warehouse and warehouse items are opened in this order, each placed on its record before
  // the next is opened, so that the last table is read for S01-W1.
  module->LkpMasterSiteTbl_->Open();
  ASSERT_TRUE(module->LkpMasterSiteTbl_->FindRecordID(site01));
  module->LkpDetailWarehouseTbl_->Open();
  ASSERT_TRUE(module->LkpDetailWarehouseTbl_->FindRecordID(warehouse));
  module->LkpDetailWarehouseItemTbl_->Open();
  TDataSet& list = *module->LkpWarehouseItemRAMDataSet_;
  // Fills the list with the origin check switched on and returns its codes in list order. The
  // check is switched off again at the end, so each call starts from the same state.
  auto fill = [&] {
    module->SetCheckDistributionOrigin(true);
    module->LkpDetailWarehouseItemTbl_->Refresh();
    module->FillWarehouseItemList();
    module->SetCheckDistributionOrigin(false);
    QStringList codes;
    for (list.First(); !list.Eof(); list.Next()) codes << list.FieldByName(QStringLiteral("Code"))->AsString();
    return codes;
  };
  auto sorted = [](QStringList codes) {
    // The expected codes are sorted without regard to case; the list is compared in order, so its
    // sorting is tested as well.
    codes.sort(Qt::CaseInsensitive);
    return codes;
  };

  // Without the check nothing is eligible.
  TOVTable& orders = *module->DistributionOrderTbl_;
  AddOrder(orders, kPlanned);
  orders.Edit();
  // AddOrder gave the order an origin in S01-W1; it is replaced here by the one found at the other
  // site. The order stays current after the post, and the fill reads the origin from it.
  orders.FieldByName(QStringLiteral("warehouseItemDistributionOriginP"))->SetAsInteger(origin);
  orders.Post();
  module->LkpDetailWarehouseItemTbl_->Refresh();
  module->FillWarehouseItemList();
  // The check is off at this point, so the list stays empty although the order has a valid origin.
  EXPECT_TRUE(list.IsEmpty());

  // The items stocked in the origin's warehouse or site, sorted on code.
  EXPECT_EQ(fill(), sorted(stockedAtOrigin));
  list.First();
  // The ID must be that of the warehouse item, not of the item, since it is compared with the
  // record found by the same code.
  EXPECT_EQ(list.FieldByName(QStringLiteral("ID"))->AsInteger(),
            IdOf("BOWarehouseItem", sorted(stockedAtOrigin).first()));
  EXPECT_EQ(list.FieldByName(QStringLiteral("Warehouse"))->AsString(), QStringLiteral("S01-W1"));
  EXPECT_EQ(list.FieldByName(QStringLiteral("Site"))->AsString(), QStringLiteral("S01"));

  // No order, so neither origin warehouse nor site: every item whose item is known.
  orders.Close();
  // A filter that matches no code leaves the table open but without a current order.
  AddOVFilter(orders, QStringLiteral("code"), ovapicoEqual, QStringLiteral("no such order"));
  orders.Open();
  EXPECT_EQ(fill(), sorted(known));
  EXPECT_EQ(owner->BusyCount, 0);
}

TEST_F(SupplyPlanDataTest, OperationsOfTheApplet) {
  Start(false);
  module->SetDecimals(300);
  // Decimals above 255 are cut down to 255 before they reach the owner; 3 passes unchanged.
  EXPECT_EQ(owner->LatenessDecimals, 255);
  module->SetDecimals(3);
  EXPECT_EQ(owner->LatenessDecimals, 3);
  EXPECT_EQ(module->Decimals(), 3);
  module->SetDurationUnit(ovduHour);
  // One repaint for each of the three calls: 300 decimals, 3 decimals and the change of unit.
  EXPECT_EQ(owner->Repaints, 3);

  struct TPageCase {
    TOVSupplyOrderPage page;
    TOVTable* table;
  };
  // The last page has no order table, so with it the inner loop expects all six tables to stay
  // closed.
  const TPageCase pages[] = {{TOVSupplyOrderPage::Purchase, module->PurchaseOrderTbl_},
                             {TOVSupplyOrderPage::Manufacturing, module->ManufacturingOrderTbl_},
                             {TOVSupplyOrderPage::Distribution, module->DistributionOrderTbl_},
                             {TOVSupplyOrderPage::Warehouse, module->WarehouseSupplyOrderTbl_},
                             {TOVSupplyOrderPage::ByProducts, module->ByProductTransactionsTbl_},
                             {TOVSupplyOrderPage::Substitution, module->SubstitutionOrderTbl_},
                             {TOVSupplyOrderPage::Other, nullptr}};
  for (const TPageCase& c : pages) {
    owner->Page = c.page;
    // Closing first makes each pass independent of the one before, so exactly the table of the
    // current page may be open afterwards.
    module->CloseOrderTables();
    module->OpenActiveOrderTable();
    for (const TPageCase& other : pages) {
      if (other.table) EXPECT_EQ(other.table->Active(), other.table == c.table) << other.table->Name().toStdString();
    }
  }

  // Under the restoring flags nothing opens at creation.
  module->CloseOrderTables();
  owner->Page = TOVSupplyOrderPage::Purchase;
  owner->Flags = TOVSupplyPlanDM::kRestoringPairFlags;
  // The page is Purchase in both calls, so the flags alone decide whether its table opens.
  module->OpenOrderTableAtCreation();
  EXPECT_FALSE(module->PurchaseOrderTbl_->Active());
  owner->Flags.clear();
  module->OpenOrderTableAtCreation();
  EXPECT_TRUE(module->PurchaseOrderTbl_->Active());

  // A failure at creation names the data sets.
  module->CloseOrderTables();
  // An unknown class makes the open fail. Only the end of the message is compared below, because
  // text from the underlying error may stand before it.
  module->PurchaseOrderTbl_->SetTableName(QStringLiteral("BONoSuchClass"));
  EXPECT_TRUE(
      MessageOf([&] { module->OpenOrderTableAtCreation(); }).endsWith(QStringLiteral(" Can't open all data sets!")));
}

TEST_F(SupplyPlanDataTest, ResettingTheFiltersKeepsTheByProductConditionAndReopensOpenTables) {
  Start(false);
  AddOVFilter(*module->PurchaseOrderTbl_, QStringLiteral("code"), ovapicoEqual, QStringLiteral("X"));
  module->PurchaseOrderTbl_->Open();
  module->ByProductTransactionsTbl_->Open();
  module->ResetOrderFilters();
  EXPECT_TRUE(module->PurchaseOrderTbl_->Active());
  EXPECT_TRUE(module->ByProductTransactionsTbl_->Active());
  // A table that was closed before the reset stays closed; only open ones are opened again.
  EXPECT_FALSE(module->ManufacturingOrderTbl_->Active());
  EXPECT_TRUE(module->PurchaseOrderTbl_->Filter().IsEmpty());
  // The by-product condition is checked on the rows that are read and not on the filter's text, so
  // it may be kept in any form.
  for (module->ByProductTransactionsTbl_->First(); !module->ByProductTransactionsTbl_->Eof();
       module->ByProductTransactionsTbl_->Next())
    EXPECT_TRUE(module->ByProductTransactionsTbl_->FieldByName(QStringLiteral("isByProduct"))->AsBoolean());
}

TEST_F(SupplyPlanDataTest, SupplierPickersLeaveOutTheOtherKindOfSupplier) {
  Start(false);
  Create("BOSupplier", {{"code", QStringLiteral("SUP-2")}, {"type", 2}});
  Create("BOSupplier", {{"code", QStringLiteral("SUP-3")}, {"type", 3}});
  // Buy-from: no type 2; ship-from: no type 1.
  for (const auto& [table, leftOut] :
       {std::pair{module->LkpBuyFromSupplierTbl_, 2}, std::pair{module->LkpShipFromSupplierTbl_, 1}}) {
    SCOPED_TRACE(table->Name().toStdString());
    // A set of types, so it does not matter how many suppliers of each type there are.
    QSet<int> types;
    table->Open();
    for (table->First(); !table->Eof(); table->Next()) types << table->FieldByName(QStringLiteral("type"))->AsInteger();
    QSet<int> expected = {1, 2, 3};
    expected.remove(leftOut);
    EXPECT_EQ(types, expected);
  }
}

}  // namespace

namespace {

// The demo's own orders, in the actual plan and in the scenario.
class SupplyPlanDemoOrdersTest : public SupplyPlanDataTest, public testing::WithParamInterface<bool> {
 protected:
  // The test parameter: false runs over the actual plan, true over the scenario.
  bool InScenario() const { return GetParam(); }
  // The first order of the table with the status; its record id, the table standing on it.
  int32_t FirstOfStatus(TOVTable& table, int status) {
    table.Open();
    // The table stays on the order it finds, and callers edit or read it from there. If none has
    // the status, the table ends after its last record and the invalid id is returned.
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("status"))->AsInteger() == status) return table.GetRecordID();
    return COVAPIInvalidRecordID;
  }
};

TEST_P(SupplyPlanDemoOrdersTest, ReleasedDemoOrdersAreLockedInTheActualPlanOnly) {
  Start(InScenario());
  for (TOVTable* table : EditableTables()) {
    SCOPED_TRACE(table->Name().toStdString());
    const int32_t id = FirstOfStatus(*table, kReleased);
    ASSERT_NE(id, COVAPIInvalidRecordID);
    EXPECT_EQ(StatusTextOf(*table), QStringLiteral("Released"));
    // Remembered because the demo's quantities are not fixed here; one more than it is always a
    // real change.
    const double quantity = table->FieldByName(QStringLiteral("quantity"))->AsFloat();
    table->Edit();
    const QString message =
        MessageOf([&] { table->FieldByName(QStringLiteral("quantity"))->SetAsFloat(quantity + 1); });
    if (InScenario()) {
      EXPECT_EQ(message, QString());
      // Only the scenario has something to post. In the actual plan the refused change has already
      // cancelled the edit.
      table->Post();
    } else {
      EXPECT_EQ(message, Text(12446));
    }
    // Read again from the server: one more in the scenario, unchanged in the actual plan.
    table->Close();
    table->Open();
    ASSERT_TRUE(table->FindRecordID(id));
    EXPECT_EQ(table->FieldByName(QStringLiteral("quantity"))->AsFloat(), InScenario() ? quantity + 1 : quantity);
    // Deleting asks in the actual plan only; No keeps the order there.
    Answer = mrNo;
    // The answer is No in both runs. The scenario deletes all the same, which shows that it does
    // not ask.
    EXPECT_EQ(MessageOf([&] { table->Delete(); }), InScenario() ? QString() : QStringLiteral("(silent abort)"));
    if (!InScenario()) EXPECT_TRUE(table->FindRecordID(id)) << "No keeps the order";
    EXPECT_EQ(Dialogs, InScenario() ? QStringList() : QStringList{Text(12479)});
    Dialogs.clear();
  }
}

TEST_P(SupplyPlanDemoOrdersTest, DemoItemFamilyOrdersAreRefusedConfirmedAndTheGridsReadTheDemo) {
  Start(InScenario());
  TOVTable& manufacturing = *module->ManufacturingOrderTbl_;
  manufacturing.Open();
  int families = 0;
  for (manufacturing.First(); !manufacturing.Eof(); manufacturing.Next()) {
    const int32_t item = manufacturing.FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
    const int status = manufacturing.FieldByName(QStringLiteral("status"))->AsInteger();
    // Leaves ordinary items out, and also orders already Confirmed or Released. That way each
    // remaining change to Confirmed is a real one, and no Released order of the actual plan is
    // edited.
    if (!appletTransaction->IsA(answering->GetClassID(QStringLiteral("BOWarehouseItemFamily")), item) ||
        status > kFirmPlanned)
      continue;
    ++families;
    manufacturing.Edit();
    // Sets the field directly and not through the lookup's text, so the refusal is shown to hold
    // for the field itself.
    manufacturing.FieldByName(QStringLiteral("status"))->SetAsInteger(kConfirmed);
    // Back at the status it had, 1 or 2, before anything is posted. This holds in the actual plan
    // and in the scenario alike.
    EXPECT_EQ(manufacturing.FieldByName(QStringLiteral("status"))->AsInteger(), status);
    manufacturing.Cancel();
  }
  // Without at least one such order the loop would have tested nothing.
  EXPECT_GT(families, 0);
  // One message for each refused order: with two families the list holds text 12483 twice.
  EXPECT_EQ(Dialogs, QStringList(families, Text(12483)));
  Dialogs.clear();

  // Every status shows its text; by-products only, with their manufacturing order's status.
  TOVTable& byProducts = *module->ByProductTransactionsTbl_;
  byProducts.Open();
  // Makes sure the loop below has rows to check.
  EXPECT_FALSE(byProducts.IsEmpty());
  for (byProducts.First(); !byProducts.Eof(); byProducts.Next()) {
    EXPECT_TRUE(byProducts.FieldByName(QStringLiteral("isByProduct"))->AsBoolean());
    EXPECT_FALSE(module->ByProductTransactionsTbl_MOStatusLkp->DisplayText().isEmpty());
  }
  // A status that no order of a table has is skipped. Where one is found, the table's own lookup
  // must agree with the module's text for that status.
  for (TOVTable* table : EditableTables())
    for (int status = kPlanned; status <= kReleased; ++status)
      if (FirstOfStatus(*table, status) != COVAPIInvalidRecordID)
        EXPECT_EQ(StatusTextOf(*table), module->GetStatusText(status)) << table->Name().toStdString() << status;
  module->WarehouseSupplyOrderTbl_->Open();
  EXPECT_EQ(module->WarehouseSupplyOrderTbl_->RecordCount(), 12);
  module->PurchaseOrderTbl_->Open();
  // A field that is not part of the design, so it is there only if the table also takes up the
  // user-defined ones.
  EXPECT_TRUE(module->PurchaseOrderTbl_->FindField(QStringLiteral("Incoterm"))) << "user-defined fields";
}

// Runs each TEST_P above twice, first with false and then with true.
INSTANTIATE_TEST_SUITE_P(ActualPlanAndScenario, SupplyPlanDemoOrdersTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Becomes the end of the test's name, so the two texts must differ and
                           // may hold only letters, digits and underscores.
                           return info.param ? "Scenario" : "ActualPlan";
                         });

}  // namespace
