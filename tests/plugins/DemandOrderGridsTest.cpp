// The Warehouse Orders and Reservations grids over the small demo: the
// filter each context builds and the rows it shows (counted again from all
// rows of the class), the drill-down modes, the lateness columns, the
// reservations' texts and flags, their delete in one commit (a spy counts
// the client library's calls), and the keys each grid publishes.
#include "tests/osframework/DemoDataApplets.h"

#include "plugins/demandmanagement/OVDemandGridParts.h"
#include "plugins/demandmanagement/OVReservationGrid_FRM.h"
#include "plugins/demandmanagement/OVWarehouseOrderGrid_FRM.h"
#include "pickers/OVUDFAdder_CMP.h"
#include "tests/plugins/DemandGridFixture.h"
#include "tests/plugins/ClientCallSpy.h"

namespace {

using TEntries = std::vector<std::pair<QString, OleVariant>>;
using TRow = std::vector<OleVariant>;

// Supplies grids and contexts under fresh names, and a second, unfiltered reading of the data. The
// tests compare what a grid shows with a count made from that reading, so the expected numbers
// follow the demo data and are not written down.
class DemandOrderGridsTest : public DemandGridTest {
 protected:
  TOVWarehouseOrderGridForm* Orders() {
    // The counter gives each grid its own name, as the drill-down test keeps a second grid beside
    // the first: WarehouseOrders1, then WarehouseOrders2.
    auto* grid = Make<TOVWarehouseOrderGridForm>(QStringLiteral("WarehouseOrders%1").arg(++m_grids), Intf(view).get());
    ShowAll(grid);
    return grid;
  }
  // Turns key and value pairs into a context that a grid can be notified with. The entries are
  // taken by value, so the insertion below leaves the caller's list alone.
  ComPtr<IOVMasterData> Master(TEntries entries, bool refresh = true) {
    // The refresh key goes in front of the caller's entries, so it is added to the context before
    // the filter values.
    if (refresh) entries.insert(entries.begin(), {QStringLiteral("RefreshFilterFields"), OleVariant(true)});
    ComPtr<IOVMasterData> master = Sites(QStringLiteral("Master%1").arg(++m_masters))->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // Reads every row of a class through a table of its own that is given no filter. Element 0 of a
  // row is the record id and the fields follow from 1: for {"warehouseItemP", "dueDate"}, the due
  // date is r[2]. The indexes used in the tests depend on this shift.
  static std::vector<TRow> AllRows(TOVTable* open, const QString& className, const QStringList& fields) {
    TOVTable all(nullptr);
    all.SetTableName(className);
    // Sharing the grid table's transaction makes both readings see the same state of the data.
    all.SetTransaction(open->Transaction().get());
    for (const QString& field : fields) all.AddFieldByName(field);
    all.Open();
    std::vector<TRow> rows;
    for (all.First(); !all.Eof(); all.Next()) {
      TRow row{OleVariant(all.GetRecordID())};
      for (const QString& field : fields) row.push_back(all.FieldByName(field)->Value());
      rows.push_back(row);
    }
    return rows;
  }
  // Missing values can arrive as null or as empty variants; the row predicates must treat both as
  // no value before converting them.
  static bool IsNull(const OleVariant& v) { return v.IsNull() || v.IsEmpty(); }
  // A closed table gives -1, so it can't pass for an open table that rightly shows 0 rows.
  static int Shown(TOVTable* table) { return table->Active() ? table->RecordCount() : -1; }

 private:
  int m_masters = 0, m_grids = 0;
};

TEST_F(DemandOrderGridsTest, FiltersOfTheContextGiveTheirConditionsAndTheRowsTheyMatch) {
  TOVWarehouseOrderGridForm* grid = Orders();
  // The first notification has no filter values. It comes before AllRows, which borrows the
  // transaction of the grid's table.
  grid->Notified(Master({}).get(), true);
  TOVTable* table = grid->WarehouseDemandOrderTbl_;
  // id, item's site code, due date, lateness
  const auto all = AllRows(table, QStringLiteral("BOWarehouseDemandOrder"), {"warehouseItemP.siteP.code", "dueDate", "lateness"});
  ASSERT_GT(all.size(), 5u);
  // Site and due date come from the first order, so the equality cases are built from values that
  // occur in the data.
  const QString site = all[0][1].ToString();
  const OleVariant due = all[0][2];
  // One context with the two results it must give: the filter text and, as a predicate over
  // AllRows rows, the orders that match. The predicate is evaluated apart from the filter, so a
  // well-formed but wrong condition still shows up in the count.
  struct Case {
    const char* name;
    TEntries context;
    QString filter;
    std::function<bool(const TRow&)> row;
  };
  // The two lateness cases differ above one day: an order with lateness 90000 counts for the lower
  // bound alone, but not for the range ending at 86400. The range needs no extra condition, since
  // its upper bound already shuts out 2147483647.
  const std::vector<Case> cases = {
      {"no filter value lists every order", {}, "", [](const TRow&) { return true; }},
      {"the site code on the item's site", {{"BOSite.Code", OleVariant(site)}},
       QStringLiteral("warehouseItemP.siteP.code = '%1'").arg(site), [&](const TRow& r) { return r[1].ToString() == site; }},
      {"equal due dates give one equality",
       {{"DueDateFromChecked", OleVariant(true)}, {"DueDateToChecked", OleVariant(true)}, {"DueDateFrom", due}, {"DueDateTo", due}},
       "<due>", [&](const TRow& r) { return !IsNull(r[2]) && r[2] == due; }},
      {"the lower lateness bound alone adds a not-null condition",
       {{"LateDueDateGreaterChecked", OleVariant(true)}, {"LateDueDateGreater", OleVariant(int32_t(0))}},
       "(lateness >= 0 AND lateness <> 2147483647)", [](const TRow& r) { return !IsNull(r[3]) && r[3].ToInteger() >= 0; }},
      {"both lateness bounds give the range alone",
       {{"LateDueDateGreaterChecked", OleVariant(true)}, {"LateDueDateGreater", OleVariant(int32_t(0))},
        {"LateDueDateLessChecked", OleVariant(true)}, {"LateDueDateLess", OleVariant(int32_t(86400))}},
       "(lateness >= 0 AND lateness <= 86400)",
       [](const TRow& r) { return !IsNull(r[3]) && r[3].ToInteger() >= 0 && r[3].ToInteger() <= 86400; }},
      {"an unknown buyer/planner code shows no row", {{"BOBuyerPlanner.Code", OleVariant(QStringLiteral("NO-SUCH-PLANNER"))}},
       "", [](const TRow&) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same grid takes the cases one after another, so each notification must also replace the
    // conditions left by the one before.
    grid->Notified(Master(c.context).get(), true);
    const QString text = table->Filter().AsString();
    // "<due>" is a marker and no filter text: the date literal is not spelled out here, only the
    // shape of the condition is checked. One '=' means a single equality; a pair of bounds written
    // with >= and <= would contain two.
    if (c.filter == u"<due>") {
      EXPECT_TRUE(text.startsWith(QStringLiteral("dueDate = "))) << text.toStdString();
      EXPECT_EQ(text.count(u'='), 1) << text.toStdString();
    } else {
      EXPECT_EQ(text, c.filter);
    }
    // A closed table counts as 0 here, unlike in Shown, so the unknown planner code may leave the
    // table either closed or open and empty.
    EXPECT_EQ(table->Active() ? table->RecordCount() : 0, int(std::count_if(all.begin(), all.end(), c.row)));
  }
}

TEST_F(DemandOrderGridsTest, DrillDownByBucketAllocationAndDemandTransaction) {
  TOVWarehouseOrderGridForm* grid = Orders();
  grid->Notified(Master({}).get(), true);
  TOVTable* table = grid->WarehouseDemandOrderTbl_;
  const auto all = AllRows(table, QStringLiteral("BOWarehouseDemandOrder"),
                           {"warehouseItemP", "dueDate", "actualDate", "demandOrderTransactionP"});
  ASSERT_FALSE(all.empty());
  const int32_t item = all[0][1].ToInteger();
  // Dates are counted in days and the bucket is half open. With start = 45000 an order dated 45000
  // is inside, and one dated 45030 is outside.
  const double start = all[0][2].ToDate(), end = start + 30;  // the first order's due date is inside, included
  // The date column is an index into the rows of AllRows, so it must follow the order of the field
  // list read above.
  struct Case {
    const char* name;
    TEntries mode;
    int dateColumn;  // 2 due, 3 actual
  };
  // Modes 1 and 2 bucket by due date; 0, 3 and an absent mode bucket by actual date. The last case
  // shows that the key may be left out.
  const Case cases[] = {{"ConstraintMode 1", {{"ConstraintMode", OleVariant(int32_t(1))}}, 2},
                        {"ConstraintMode 2", {{"ConstraintMode", OleVariant(int32_t(2))}}, 2},
                        {"ConstraintMode 0", {{"ConstraintMode", OleVariant(int32_t(0))}}, 3},
                        {"ConstraintMode 3", {{"ConstraintMode", OleVariant(int32_t(3))}}, 3},
                        {"no ConstraintMode", {}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntries entries = {{QStringLiteral("Show_BucketedDemandForWarehouseItem"), OleVariant(true)},
                        {QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)},
                        {QStringLiteral("StartDate"), OleVariant::FromDate(start)},
                        {QStringLiteral("EndDate"), OleVariant::FromDate(end)}};
    // The mode is appended to the four bucket keys, so the case without a mode sends the bucket
    // alone.
    entries.insert(entries.end(), c.mode.begin(), c.mode.end());
    grid->Notified(Master(entries).get(), true);
    const QString field = c.dateColumn == 2 ? QStringLiteral("dueDate") : QStringLiteral("actualDate");
    // The spaces in the patterns matter: " < " does not match " <= ", so a filter that included
    // the end date would fail.
    EXPECT_TRUE(table->Filter().AsString().contains(field + QStringLiteral(" >= "))) << table->Filter().AsString().toStdString();
    EXPECT_TRUE(table->Filter().AsString().contains(field + QStringLiteral(" < ")));
    // An order without the chosen date belongs to no bucket. The null test must precede ToDate, so
    // that a missing date is not compared as a number.
    EXPECT_EQ(Shown(table), int(std::count_if(all.begin(), all.end(), [&](const TRow& r) {
                const OleVariant& date = r[size_t(c.dateColumn)];
                return r[1].ToInteger() == item && !IsNull(date) && date.ToDate() >= start && date.ToDate() < end;
              })));
  }
  // By its demand transaction: that order alone (a grid without the bucket's master link).
  grid = Orders();
  // The pointer still refers to the first grid's table and has to be taken again after the new
  // grid is made.
  table = grid->WarehouseDemandOrderTbl_;
  // Index 4 is the last of the four fields read above, the order's demand transaction.
  const int32_t transaction = all[0][4].ToInteger();
  grid->Notified(Master({{QStringLiteral("Show_DemandByDemandTransactionId"), OleVariant(true)},
                         {QStringLiteral("BODemandTransaction.Id"), OleVariant(transaction)}})
                     .get(),
                 true);
  // Fatal because the next check reads the id of the current row, which means something only when
  // exactly one order is shown.
  ASSERT_EQ(Shown(table), 1);
  EXPECT_EQ(table->GetRecordID(), all[0][0].ToInteger());
  // Allocated to a supply transaction: the orders its index lists.
  std::map<int32_t, int> ordersOf;
  // Joins allocations to orders in memory: r[1] is the supply transaction, r[2] the demand
  // transaction, and order[4] the order's own. Two allocations of supply 7 whose demand
  // transactions belong to two orders give ordersOf[7] = 2.
  for (const TRow& r : AllRows(table, QStringLiteral("BOAllocation"), {"supplyTransactionP", "demandTransactionP"}))
    for (const TRow& order : all)
      if (order[4].ToInteger() == r[2].ToInteger()) ++ordersOf[r[1].ToInteger()];
  // With no allocated order in the data the map is empty and begin() must not be read, so the step
  // is left out.
  if (!ordersOf.empty()) {
    // Reuses the grid of the previous step, so the allocation context must also replace the single
    // order shown there.
    grid->Notified(Master({{QStringLiteral("Show_DemandAllocatedForSupplyTransaction"), OleVariant(true)},
                           {QStringLiteral("BOSupplyTransaction.Id"), OleVariant(ordersOf.begin()->first)}})
                       .get(),
                   true);
    EXPECT_EQ(Shown(table), ordersOf.begin()->second);
  }
  // A mode key without its id closes the tables; the closing open shows what the filter allows.
  grid->Notified(Master({{QStringLiteral("Show_BucketedDemandForWarehouseItem"), OleVariant(true)}}).get(), true);
  EXPECT_TRUE(table->Active());
  EXPECT_TRUE(table->Filter().AsString().isEmpty());
}

TEST_F(DemandOrderGridsTest, LatenessColumnsAreDurationsTheGridIsReadOnlyAndTheKeysArePublishedInOrder) {
  TOVWarehouseOrderGridForm* grid = Orders();
  grid->Notified(Master({}).get(), true);
  TOVTable* table = grid->WarehouseDemandOrderTbl_;
  ASSERT_TRUE(table->Active());
  TField* increase = table->FieldByName(QStringLiteral("Calc_LatenessIncrease"));
  // Both counters are checked after the loop; without them the loop would pass on data that never
  // reaches the two branches.
  int twoDaysLater = 0, withoutPrevious = 0;
  for (table->First(); !table->Eof(); table->Next()) {
    TField* planned = table->FieldByName(QStringLiteral("plannedDate"));
    TField* previous = table->FieldByName(QStringLiteral("previousPlannedDate"));
    // Without a previous date there is nothing to subtract, so the increase must be 0 and not a
    // difference from an empty date.
    if (previous->IsNull()) {
      EXPECT_EQ(increase->AsInteger(), 0);
      // Only rows that do have a planned date are counted, as they show that the missing previous
      // date alone gives 0.
      withoutPrevious += planned->IsNull() ? 0 : 1;
    } else if (!planned->IsNull() && qAbs(double(planned->AsDateTime()) - double(previous->AsDateTime()) - 2) < 1e-6) {
      // The dates are in days and the increase in seconds: 2 days become 2 * 86400 = 172800. The
      // tolerance of 1e-6 days, under a tenth of a second, absorbs rounding in the floating-point
      // dates.
      EXPECT_EQ(increase->AsInteger(), 2 * 86400);
      EXPECT_FALSE(increase->DisplayText().isEmpty());
      EXPECT_NE(increase->DisplayText(), QStringLiteral("172800")) << "shown as a duration";
      ++twoDaysLater;
    }
  }
  EXPECT_GT(twoDaysLater, 0);
  EXPECT_GT(withoutPrevious, 0);
  EXPECT_TRUE(grid->WarehouseOrdersDBGrd->ReadOnly());
  EXPECT_TRUE(table->ReadOnly());
  EXPECT_EQ(grid->WarehouseOrderUDFAdr->Get_DataSource(), grid->WarehouseOrdersDtSrc);
  // The four keys in order, of the current order; none while a notification runs.
  table->First();
  // Moving off the first row shows that the published id follows the current row.
  table->Next();
  ComPtr<IOVMasterData> own = grid->GetMasterInterface();
  int32_t count = 0;
  own->Get_Count(count);
  QStringList keys;
  for (int32_t i = 0; i < count; ++i) {
    QString key;
    own->Get_Key(i, key);
    keys << key;
  }
  // The lists are compared element by element, so the order of the keys counts as well as their
  // presence.
  EXPECT_EQ(keys, (QStringList{"BOWarehouseItem.Id", "BODemandTransaction.Id", "BOWarehouseDemandOrder.Id", "BODemandOrder.Id"}));
  OleVariant id;
  own->Get_ValueForKey(QStringLiteral("BOWarehouseDemandOrder.Id"), 0, id);
  EXPECT_EQ(id.ToInteger(), table->GetRecordID());
  // While this flag is set, moving the cursor must not change what is published: after Next the
  // context still gives the id read before.
  grid->Notifying = true;
  table->Next();
  OleVariant during;
  own->Get_ValueForKey(QStringLiteral("BOWarehouseDemandOrder.Id"), 0, during);
  EXPECT_EQ(during, id);
  // The flag was set by hand and is cleared again, so the grid does not end the test in the middle
  // of a notification.
  grid->Notifying = false;
}

// ---- reservations

TEST_F(DemandOrderGridsTest, ReservationsShowTheirTextsTheCTPFlagsAndFilterByTheirNonEmptyCodes) {
  auto* grid = Make<TOVReservationGridForm>(QStringLiteral("Reservations"), Intf(view).get());
  ShowAll(grid);
  grid->Notified(Master({}).get(), true);
  TOVTable* table = grid->ReservationTbl_;
  ASSERT_TRUE(table->Active());
  // With the id in front, r[1] is the warehouse item and r[2] its code, the two values the later
  // counts select by.
  const auto all = AllRows(table, QStringLiteral("BOReservation"), {"warehouseItemP", "warehouseItemP.code"});
  EXPECT_EQ(table->RecordCount(), int(all.size())) << "no code: every reservation";
  std::set<QString> types, consumptions;
  std::set<std::pair<bool, bool>> flags;
  for (table->First(); !table->Eof(); table->Next()) {
    // The row's class decides whether the two finite fields belong to it; the checks below hang on
    // this flag.
    const bool ctp = table->FieldByName(QStringLiteral("cls"))->AsInteger() == 768;
    types.insert(table->FieldByName(QStringLiteral("TypeStr"))->AsString());
    consumptions.insert(table->FieldByName(QStringLiteral("consumptionTypeStr"))->AsString());
    TField* capacity = table->FieldByName(QStringLiteral("[BOCTPReservation].finiteCapacity"));
    TField* material = table->FieldByName(QStringLiteral("[BOCTPReservation].finiteMaterial"));
    // The text is blank exactly when the row is not of that class. A flag that is false must
    // therefore still show some text, or it would look like a row without the flag.
    EXPECT_EQ(capacity->DisplayText().isEmpty(), !ctp);
    EXPECT_EQ(material->DisplayText().isEmpty(), !ctp);
    // The set keeps distinct pairs, and two booleans make 2 * 2 = 4 of them, so the data has to
    // hold each combination at least once.
    if (ctp) flags.insert({capacity->AsBoolean(), material->AsBoolean()});
  }
  EXPECT_EQ(types, (std::set<QString>{"Reservation", "CTP Reservation"}));
  EXPECT_EQ(consumptions, (std::set<QString>{"Consumes Forecast", "Consumes Nothing", "Consumes Reservation"}));
  EXPECT_EQ(flags.size(), 4u) << "every pair of finite flags";
  // Five empty codes: no condition; one code: its condition alone.
  const TEntries empty = {{"BOSite.Code", OleVariant(QString())}, {"BOWarehouse.Code", OleVariant(QString())},
                          {"BOItem.Code", OleVariant(QString())}, {"BOBuyerPlanner.Code", OleVariant(QString())},
                          {"BOProject.Code", OleVariant(QString())}};
  // A key that is present but empty must act like an absent one and not as a search for an empty
  // code.
  grid->Notified(Master(empty).get(), true);
  EXPECT_EQ(table->Filter().AsString(), QString());
  EXPECT_EQ(table->RecordCount(), int(all.size()));
  const QString item = all[0][2].ToString();
  grid->Notified(Master({{"BOItem.Code", OleVariant(item)}}).get(), true);
  EXPECT_EQ(table->Filter().AsString(), QStringLiteral("warehouseItemP.code = '%1'").arg(item));
  EXPECT_EQ(table->RecordCount(), int(std::count_if(all.begin(), all.end(), [&](const TRow& r) { return r[2].ToString() == item; })));
  // A bucket adds no date condition: the item's reservations.
  const int32_t warehouseItem = all[0][1].ToInteger();
  // The dates span a single day, yet every reservation of the item is expected. The filter text
  // stays empty as well, so the restriction to the item is not visible there and shows only in the
  // row count.
  grid->Notified(Master({{"Show_BucketedDemandForWarehouseItem", OleVariant(true)},
                         {"BOWarehouseItem.Id", OleVariant(warehouseItem)},
                         {"StartDate", OleVariant::FromDate(40000)},
                         {"EndDate", OleVariant::FromDate(40001)}})
                     .get(),
                 true);
  EXPECT_EQ(table->Filter().AsString(), QString());
  EXPECT_EQ(Shown(table),
            int(std::count_if(all.begin(), all.end(), [&](const TRow& r) { return r[1].ToInteger() == warehouseItem; })));
  // All rows shown belong to one warehouse item, so whichever row is current must publish the same
  // id.
  OleVariant published;
  grid->GetMasterInterface()->Get_ValueForKey(QStringLiteral("BOWarehouseItem.Id"), 0, published);
  EXPECT_EQ(published.ToInteger(), warehouseItem);
}

TEST_F(DemandOrderGridsTest, ThreeSelectedReservationsAreDeletedWithOneCommitAndNoDeletesNone) {
  auto* grid = Make<TOVReservationGridForm>(QStringLiteral("Reservations"), Intf(view).get());
  ShowAll(grid);
  grid->Notified(Master({}).get(), true);
  TOVTable* table = grid->ReservationTbl_;
  const int rows = table->RecordCount();
  // Three rows are deleted below, and at least one has to remain for the refused delete at the
  // end.
  ASSERT_GE(rows, 4);
  // Marks the first count rows, stepping the cursor along because the selection applies to the
  // current row. The old selection is cleared first, and the cursor ends on the first row, which
  // is one of the marked ones.
  auto select = [&](int count) {
    TBookmarkList& selected = grid->ReservationDBGrd->SelectedRows();
    selected.Clear();
    table->First();
    for (int i = 0; i < count; ++i, table->Next()) selected.SetCurrentRowSelected(true);
    table->First();
  };
  select(3);
  // The spy is reset directly before the click, so calls made while the form was opened are not
  // counted.
  TClientCallSpy::Get() = TClientCallSpy();
  grid->ReservationDBNvgtr->BtnClick(nbDelete);
  EXPECT_EQ(TClientCallSpy::Get().deleted, 3);
  // Three deletes with one commit means the rows go together; a commit for each row would give 3
  // here.
  EXPECT_EQ(TClientCallSpy::Get().commits, 1);
  EXPECT_TRUE(Dialogs.isEmpty()) << "no question in a scenario";
  // Reopening reads the rows again, so the count shows what was stored and not merely what the
  // open table dropped.
  table->Close();
  table->Open();
  EXPECT_EQ(table->RecordCount(), rows - 3);
  // A read-only applet hides the navigator and deletes nothing.
  grid->ApplyReadOnly(true);
  // Visibility is asked relative to the enclosing panel, so the answer does not depend on whether
  // the windows around it are on screen.
  EXPECT_FALSE(grid->ReservationHeaderPnl->isVisibleTo(grid->ReservationBackPnl));
  // The table itself has to refuse with the silent abort exception; hiding the navigator would not
  // stop a delete that comes by another way.
  EXPECT_THROW(table->Delete(), EAbort);
  grid->ApplyReadOnly(false);
  EXPECT_TRUE(grid->ReservationHeaderPnl->isVisibleTo(grid->ReservationBackPnl));
}

}  // namespace
