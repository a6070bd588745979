// The Forecasts and Customer Order Lines grids over the small demo: the
// filter each context builds and the rows it shows (counted again from all
// rows of the class), the drill-down modes, the keys each grid publishes,
// forecast editing, and the read-only and schema-dependent presentation.
#include "tests/osframework/DemoDataApplets.h"
#include <set>

#include "grids/OVColumnChooserDialog_CMP.h"
#include "plugins/demandmanagement/OVDemandGridParts.h"
#include "tests/plugins/DemandGridFixture.h"

namespace {

using TEntries = std::vector<std::pair<QString, OleVariant>>;

// Opens grids, builds the contexts sent to them and reads unfiltered rows to count against. The
// expected counts are worked out in C++ from those rows, so they do not rely on the filter under
// test.
class DemandGridsTest : public DemandGridTest {
 protected:
  // T needs a constructor that Make can call and an OpenGridTables method. The tables are already
  // open on return, so a test can read rows or send a notification at once.
  template <class T>
  T* Grid(const QString& name) {
    auto* grid = Make<T>(name, Intf(view).get());
    ShowAll(grid);
    grid->OpenGridTables();
    return grid;
  }
  ComPtr<IOVMasterData> Master(const TEntries& entries) {
    // The running number gives each context a name of its own (Master1, Master2 and so on), so
    // entries of one context do not mix with those of the next. Entries are added in the order
    // given.
    ComPtr<IOVMasterData> master = Sites(QStringLiteral("Master%1").arg(++m_masters))->GetMasterInterface();
    for (const auto& [key, value] : entries) master->Add(key, 0, value);
    return master;
  }
  // Every row of the class in the transaction of an open table of a grid.
  static std::vector<std::vector<OleVariant>> AllRows(TOVTable* open, const QString& className,
                                                      const QStringList& fields) {
    // A table without an owner that ends with this function. The rows are returned as values, so
    // they outlive it. Only the transaction of the open table is used, so the class read here may
    // differ from that table's class.
    TOVTable all(nullptr);
    all.SetTableName(className);
    all.SetTransaction(open->Transaction().get());
    // The fields are added before Open, and the values are read back in the same order: row[i]
    // belongs to fields[i]. The callers rely on this when they index the rows by number.
    for (const QString& field : fields) all.AddFieldByName(field);
    all.Open();
    std::vector<std::vector<OleVariant>> rows;
    for (all.First(); !all.Eof(); all.Next()) {
      std::vector<OleVariant> row;
      for (const QString& field : fields) row.push_back(all.FieldByName(field)->Value());
      rows.push_back(row);
    }
    return rows;
  }
  // Lists the keys by index, in the order the master holds them, so a comparison with a list also
  // checks their order.
  static QStringList Keys(IOVMasterData* master) {
    int32_t count = 0;
    master->Get_Count(count);
    QStringList keys;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      master->Get_Key(i, key);
      keys << key;
    }
    return keys;
  }

 private:
  int m_masters = 0;
};

// Sends one context after another to the same two grids and checks the filter text as well as the
// number of rows. As the grids are reused, a condition left over from the previous case would show
// up in the next one.
TEST_F(DemandGridsTest, FiltersOfTheContextGiveTheirConditionsAndTheRowsTheyMatch) {
  auto* forecasts = Grid<TOVForecastGridForm>(QStringLiteral("Forecasts"));
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  const QStringList lineFields = {"warehouseItemP.siteP.code", "committedDate", "committedDateLateness", "status",
                                  "requestedDate"};
  const auto allLines = AllRows(lines->COLineTbl_, QStringLiteral("BOCustomerOrderLine"), lineFields);
  // The first three columns have the same meaning as in the line rows: site code, date, lateness.
  // The predicates below can therefore use r[0], r[1] and r[2] for both grids; only lines have a
  // status, in r[3].
  const auto allForecasts =
      AllRows(forecasts->ForecastTbl_, QStringLiteral("BOForecast"), {"warehouseItemP.warehouseP.siteP.code", "dueDate", "lateness"});
  ASSERT_GT(allLines.size(), 10u);
  ASSERT_GT(allForecasts.size(), 10u);
  // The site is taken from an existing line and the due date from an existing forecast, so each
  // value belongs to at least one real row.
  const QString site = allLines[0][0].ToString();
  const OleVariant committed = allLines[0][1];
  const OleVariant due = allForecasts[0][1];
  // Builds the array of ticks for the status filter. The position is zero-based while the stored
  // status starts at 1: ticks at positions 0 and 2 select status 1 and 3.
  auto statuses = [](std::initializer_list<bool> ticks) {
    std::vector<OleVariant> items;
    for (bool tick : ticks) items.push_back(OleVariant(tick));
    return VarArrayOf(items);
  };
  using TLine = std::vector<OleVariant>;
  // A value that is null and one that was not set both count as missing, so neither can match a
  // date or a lateness bound.
  auto isNull = [](const OleVariant& v) { return v.IsNull() || v.IsEmpty(); };
  struct Case {
    const char* name;
    TEntries context;
    QString forecastFilter, lineFilter;
    std::function<bool(const TLine&)> forecastRow, lineRow;
  };
  // The lower bound of 0 treats the two grids differently. A forecast with lateness 0 passes,
  // since its null value is 2147483647. A line with 0 drops out, since 0 is the null there, and so
  // its predicate asks for more than 0.
  const std::vector<Case> cases = {
      {"RefreshFilterFields alone lists every row", {}, "", "", [](const TLine&) { return true; },
       [](const TLine&) { return true; }},
      {"site code",
       {{"BOSite.Code", OleVariant(site)}},
       QStringLiteral("warehouseItemP.warehouseP.siteP.code = '%1'").arg(site),
       QStringLiteral("warehouseItemP.siteP.code = '%1'").arg(site),
       [&](const TLine& r) { return r[0].ToString() == site; }, [&](const TLine& r) { return r[0].ToString() == site; }},
      {"equal From and To give one equality",
       {{"DueDateFromChecked", OleVariant(true)},
        {"DueDateToChecked", OleVariant(true)},
        {"DueDateFrom", due},
        {"DueDateTo", due}},
       "dueDate = <due>", "committedDate = <due>", [&](const TLine& r) { return !isNull(r[1]) && r[1] == due; },
       [&](const TLine& r) { return !isNull(r[1]) && r[1] == due; }},
      // The library's null of a duration is its invalid value, of an integer 0.
      {"the lower lateness bound alone adds a not-null condition",
       {{"LateDueDateGreaterChecked", OleVariant(true)}, {"LateDueDateGreater", OleVariant(int32_t(0))}},
       "(lateness >= 0 AND lateness <> 2147483647)", "(committedDateLateness >= 0 AND committedDateLateness <> 0)",
       [&](const TLine& r) { return !isNull(r[2]) && r[2].ToInteger() >= 0; },
       [&](const TLine& r) { return r[2].ToInteger() > 0; }},
      {"the upper lateness bound alone adds none",
       {{"LateDueDateLessChecked", OleVariant(true)}, {"LateDueDateLess", OleVariant(int32_t(0))}},
       "lateness <= 0", "committedDateLateness <= 0",
       [&](const TLine& r) { return !isNull(r[2]) && r[2].ToInteger() <= 0; },
       [&](const TLine& r) { return !isNull(r[2]) && r[2].ToInteger() <= 0; }},
      {"all statuses ticked add no group",
       {{"COLineStatusFilter", statuses({true, true, true, true, true})}},
       "", "", [](const TLine&) { return true; }, [](const TLine&) { return true; }},
      {"statuses 0 and 2 give an OR group joined by AND",
       {{"BOSite.Code", OleVariant(site)}, {"COLineStatusFilter", statuses({true, false, true, false, false})}},
       QStringLiteral("warehouseItemP.warehouseP.siteP.code = '%1'").arg(site),
       QStringLiteral("(warehouseItemP.siteP.code = '%1' AND (status = 1 OR status = 3))").arg(site),
       [&](const TLine& r) { return r[0].ToString() == site; },
       [&](const TLine& r) { return r[0].ToString() == site && (r[3].ToInteger() == 1 || r[3].ToInteger() == 3); }},
      {"no status ticked matches no line",
       {{"COLineStatusFilter", statuses({false, false, false, false, false})}},
       "", "status = 0", [](const TLine&) { return true; }, [](const TLine&) { return false; }},
      {"an unknown buyer/planner code shows no row",
       {{"BOBuyerPlanner.Code", OleVariant(QStringLiteral("NO-SUCH-PLANNER"))}},
       "", "", [](const TLine&) { return false; }, [](const TLine&) { return false; }},
  };
  (void)committed;
  // Filter text and row count are both needed. An unknown planner leaves the text empty and yet
  // must show no row, which the text alone would not reveal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntries entries = c.context;
    // Put in front of the case's own entries, so the master receives this key first. The cases
    // leave it out of their contexts for that reason.
    entries.insert(entries.begin(), {QStringLiteral("RefreshFilterFields"), OleVariant(true)});
    ComPtr<IOVMasterData> master = Master(entries);
    forecasts->Notified(master.get(), true);
    lines->Notified(master.get(), true);
    const QString dueText = QStringLiteral("<due>");
    // Compares the text exactly unless it holds the date marker. For "dueDate = <due>" the marker
    // starts at position 10, so the first ten characters are compared, and the single equals sign
    // rules out a pair of >= and <= bounds.
    auto expectText = [&](TOVTable* table, QString expected) {
      QString text = table->Filter().AsString();
      if (expected.contains(dueText)) {
        // The date's text is the library's; its place and operator are checked.
        const int at = expected.indexOf(dueText);
        EXPECT_EQ(text.left(at), expected.left(at));
        EXPECT_EQ(text.count(u'='), 1) << text.toStdString();
        return;
      }
      EXPECT_EQ(text, expected);
    };
    expectText(forecasts->ForecastTbl_, c.forecastFilter);
    expectText(lines->COLineTbl_, c.lineFilter);
    auto count = [](const auto& rows, const std::function<bool(const TLine&)>& pick) {
      return int(std::count_if(rows.begin(), rows.end(), pick));
    };
    // A closed table counts as zero rows, so a grid may answer a context without matches either by
    // an empty table or by leaving it closed.
    EXPECT_EQ(forecasts->ForecastTbl_->Active() ? forecasts->ForecastTbl_->RecordCount() : 0,
              count(allForecasts, c.forecastRow));
    EXPECT_EQ(lines->COLineTbl_->Active() ? lines->COLineTbl_->RecordCount() : 0, count(allLines, c.lineRow));
  }
}

// Checks that modes 1 and 2 filter on dueDate, while mode 0 and a missing mode filter on
// actualDate, and that the end of the bucket is optional.
TEST_F(DemandGridsTest, BucketedDemandOfAWarehouseItemTakesItsDateFieldFromTheConstraintMode) {
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  auto* forecasts = Grid<TOVForecastGridForm>(QStringLiteral("Forecasts"));
  const auto all = AllRows(lines->COLineTbl_, QStringLiteral("BOCustomerOrderLine"), {"warehouseItemP", "dueDate", "actualDate"});
  const auto allForecasts = AllRows(lines->COLineTbl_, QStringLiteral("BOForecast"), {"warehouseItemP", "dueDate", "actualDate"});
  ASSERT_FALSE(all.empty());
  const int32_t item = all[0][0].ToInteger();
  // Dates are counted in days, so this is a window of 20 days to either side of the first line's
  // due date. That line lies inside it whenever dueDate is the field used.
  const double start = all[0][1].ToDate() - 20, end = all[0][1].ToDate() + 20;
  struct Case {
    const char* name;
    TEntries mode;
    // Index into the rows read above: 1 is dueDate and 2 is actualDate. It picks the column for
    // the count and also the field name expected in the filter.
    int dateColumn;
    bool withEnd;
  };
  const Case cases[] = {{"ConstraintMode 1", {{"ConstraintMode", OleVariant(int32_t(1))}}, 1, true},
                        {"ConstraintMode 2", {{"ConstraintMode", OleVariant(int32_t(2))}}, 1, true},
                        {"ConstraintMode 0", {{"ConstraintMode", OleVariant(int32_t(0))}}, 2, true},
                        {"no ConstraintMode", {}, 2, true},
                        {"StartDate alone is open-ended", {{"ConstraintMode", OleVariant(int32_t(1))}}, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEntries entries = {{QStringLiteral("Show_BucketedDemandForWarehouseItem"), OleVariant(true)},
                        {QStringLiteral("BOWarehouseItem.Id"), OleVariant(item)},
                        {QStringLiteral("StartDate"), OleVariant::FromDate(start)}};
    if (c.withEnd) entries.push_back({QStringLiteral("EndDate"), OleVariant::FromDate(end)});
    entries.insert(entries.end(), c.mode.begin(), c.mode.end());
    entries.insert(entries.begin(), {QStringLiteral("RefreshFilterFields"), OleVariant(true)});
    ComPtr<IOVMasterData> master = Master(entries);
    // Counts the item's rows in a half-open window: a date equal to start belongs to it, a date
    // equal to end does not. Without an end date there is no upper bound, and a row without a date
    // is not counted.
    auto expected = [&](const std::vector<std::vector<OleVariant>>& rows) {
      return int(std::count_if(rows.begin(), rows.end(), [&](const std::vector<OleVariant>& r) {
        const OleVariant& date = r[size_t(c.dateColumn)];
        if (r[0].ToInteger() != item || date.IsNull() || date.IsEmpty()) return false;
        return date.ToDate() >= start && (!c.withEnd || date.ToDate() < end);
      }));
    };
    lines->Notified(master.get(), true);
    forecasts->Notified(master.get(), true);
    const QString field = c.dateColumn == 1 ? QStringLiteral("dueDate") : QStringLiteral("actualDate");
    EXPECT_TRUE(lines->COLineTbl_->Filter().AsString().contains(field + QStringLiteral(" >= ")))
        << lines->COLineTbl_->Filter().AsString().toStdString();
    // Checks both directions: the upper bound must be there when an end date was sent and must be
    // absent when it was not.
    EXPECT_EQ(lines->COLineTbl_->Filter().AsString().contains(field + QStringLiteral(" < ")), c.withEnd);
    ASSERT_TRUE(lines->COLineTbl_->Active());
    EXPECT_EQ(lines->COLineTbl_->RecordCount(), expected(all));
    EXPECT_EQ(forecasts->ForecastTbl_->Active() ? forecasts->ForecastTbl_->RecordCount() : 0, expected(allForecasts));
  }
  // Looks at the table as the last case left it: due dates from start on, without an end. The
  // first line read above qualifies, so this shows that the comparisons were not all between
  // zeros.
  EXPECT_GT(lines->COLineTbl_->RecordCount(), 0) << "the item's lines are shown";
}

// Hiding the buttons is not enough, because the keyboard reaches the table directly. The table
// itself must therefore refuse, and closing the master must bring the buttons back.
TEST_F(DemandGridsTest, DemandAllocatedToASupplyTransactionRefusesInsertAndDeleteUntilTheMasterCloses) {
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  auto* forecasts = Grid<TOVForecastGridForm>(QStringLiteral("Forecasts"));
  // The lines whose demand transactions are allocated to one supply transaction.
  std::map<int32_t, int32_t> lineOf;
  // Two passes join lines and allocations. The first maps a demand transaction to its line, the
  // second collects the lines for each supply transaction and skips allocations whose demand is
  // not a customer order line.
  for (const auto& row : AllRows(lines->COLineTbl_, QStringLiteral("BOCustomerOrderLine"), {"id", "demandOrderTransactionP"}))
    lineOf[row[1].ToInteger()] = row[0].ToInteger();
  // A set, so a line with two allocations to the same supply transaction counts once, as it is one
  // row in the grid.
  std::map<int32_t, std::set<int32_t>> linesOf;
  for (const auto& row : AllRows(lines->COLineTbl_, QStringLiteral("BOAllocation"), {"supplyTransactionP", "demandTransactionP"}))
    if (lineOf.count(row[1].ToInteger())) linesOf[row[0].ToInteger()].insert(lineOf[row[1].ToInteger()]);
  ASSERT_FALSE(linesOf.empty()) << "an allocation to a customer order line";
  const int32_t supply = linesOf.begin()->first;
  // Kept in a variable because the same master is sent to both forms and is needed again for the
  // closing call.
  ComPtr<IOVMasterData> master = Master({{QStringLiteral("Show_DemandAllocatedForSupplyTransaction"), OleVariant(true)},
                                         {QStringLiteral("BOSupplyTransaction.Id"), OleVariant(supply)}});
  for (auto [table, navigator, form] :
       {std::tuple<TOVTable*, TOVDBNavigator*, TOVDemandPlanGridForm*>{lines->COLineTbl_, lines->COLineDBNvgtr, lines},
        {forecasts->ForecastTbl_, forecasts->ForecastDBNvgtr, forecasts}}) {
    SCOPED_TRACE(form->Name().toStdString());
    form->Notified(master.get(), true);
    ASSERT_TRUE(table->Active());
    EXPECT_EQ(navigator->VisibleButtons(), (TNavButtonSet{nbPost, nbCancel}));
    // Two visible buttons take 28 pixels and four take 56 further down, so the navigator's width
    // follows the number of buttons at 14 each.
    EXPECT_EQ(navigator->width(), 28);
    const int rows = table->RecordCount();
    // Only the lines have an independently counted number. For forecasts the loop checks just that
    // the refused calls leave the row count as it was.
    if (form == lines) EXPECT_EQ(rows, int(linesOf.begin()->second.size()));
    // Delete is tried only when there is a row to delete, whereas Insert has to be refused on an
    // empty table too.
    if (rows > 0) EXPECT_THROW(table->Delete(), EAbort) << "keyboard Delete";
    EXPECT_THROW(table->Insert(), EAbort) << "keyboard Insert";
    EXPECT_EQ(table->RecordCount(), rows);
    form->MasterConnectionClosing(master.get());
    EXPECT_EQ(navigator->VisibleButtons(), (TNavButtonSet{nbInsert, nbDelete, nbPost, nbCancel}));
    EXPECT_EQ(navigator->width(), 56);
  }
}

TEST_F(DemandGridsTest, DemandOfOneTransactionAndAnIdThatDoesNotExist) {
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  const auto all = AllRows(lines->COLineTbl_, QStringLiteral("BOCustomerOrderLine"), {"demandOrderTransactionP"});
  // Stands for "none found". The loop keeps the last transaction that is set, and the assertion
  // after it stops the test if no line has one.
  int32_t transaction = -1;
  for (const auto& row : all)
    if (!row[0].IsNull() && !row[0].IsEmpty()) transaction = row[0].ToInteger();
  ASSERT_NE(transaction, -1);
  // The temporary master lives until the end of this whole statement, so the pointer passed to
  // Notified stays valid during the call.
  lines->Notified(Master({{QStringLiteral("Show_DemandByDemandTransactionId"), OleVariant(true)},
                          {QStringLiteral("BODemandTransaction.Id"), OleVariant(transaction)}})
                      .get(),
                  true);
  ASSERT_TRUE(lines->COLineTbl_->Active());
  EXPECT_EQ(lines->COLineTbl_->RecordCount(), 1);
  EXPECT_EQ(lines->COLineTbl_->FieldByName(QStringLiteral("demandOrderTransactionP"))->AsInteger(), transaction);
  // A warehouse item that does not exist: an empty grid, no exception.
  EXPECT_NO_THROW(lines->Notified(Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)},
                                          {QStringLiteral("Show_BucketedDemandForWarehouseItem"), OleVariant(true)},
                                          {QStringLiteral("BOWarehouseItem.Id"), OleVariant(int32_t(99999999))}})
                                      .get(),
                                  true));
  // Both a closed table and an open one without rows count as an empty grid.
  EXPECT_TRUE(!lines->COLineTbl_->Active() || lines->COLineTbl_->RecordCount() == 0);
}

// Covers three things in turn: the keys and their order, the silence while Notifying is set, and
// the list index that a select-all request has to carry.
TEST_F(DemandGridsTest, EachGridPublishesTheKeysOfItsRowButNotWhileANotificationRuns) {
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  auto* forecasts = Grid<TOVForecastGridForm>(QStringLiteral("Forecasts"));
  ComPtr<IOVMasterData> master = Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)}});
  forecasts->Notified(master.get(), true);
  lines->Notified(master.get(), true);
  struct Case {
    TOVDemandPlanGridForm* grid;
    TOVTable* table;
    QStringList keys;
  };
  const Case cases[] = {
      {forecasts, forecasts->ForecastTbl_,
       {"BOWarehouseItem.Id", "BODemandTransaction.Id", "BOForecast.Id", "BODemandOrder.Id"}},
      // The demo has dependent demand, so the line's demand transaction is published.
      {lines, lines->COLineTbl_,
       {"BOCustomerOrderLine.Id", "BODemandOrder.Id", "BOWarehouseItem.Id", "BODemandTransaction.Id", "BOCustomer.Id",
        "BOCustomerOrder.Id"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid->Name().toStdString());
    ComPtr<IOVMasterData> own = c.grid->GetMasterInterface();
    EXPECT_EQ(Keys(own.get()), c.keys);
    // Moves to the second row after the notifications, so the id read next must come from
    // following the scroll and not from the row that was current when the grid was opened.
    c.table->First();
    c.table->Next();
    OleVariant id;
    // The call returns a result code in the COM manner, where a negative value means failure.
    ASSERT_GE(own->Get_ValueForKey(QStringLiteral("BODemandOrder.Id"), 0, id), 0);
    // In both grids the published demand order id is the record id of the current row, whichever
    // class that row has.
    EXPECT_EQ(id.ToInteger(), c.table->GetRecordID());
  }
  // While a notification runs nothing is published: the keys come once at its end.
  lines->Notifying = true;
  ComPtr<IOVMasterData> own = lines->GetMasterInterface();
  OleVariant before;
  own->Get_ValueForKey(QStringLiteral("BODemandOrder.Id"), 0, before);
  lines->COLineTbl_->Next();
  OleVariant during;
  own->Get_ValueForKey(QStringLiteral("BODemandOrder.Id"), 0, during);
  EXPECT_EQ(during, before);
  lines->Notifying = false;
  // "SelectAllRecords" 1 selects lines, 0 and 2 do not.
  for (int32_t index : {0, 2, 1}) {
    SCOPED_TRACE(index);
    // Each turn starts without a selection, so the zero expected for 0 and 2 cannot be hidden or
    // spoiled by rows selected earlier.
    lines->COLineDBGrd->SelectedRows().Clear();
    lines->Notified(Master({{QStringLiteral("SelectAllRecords"), OleVariant(index)}}).get(), true);
    EXPECT_EQ(lines->COLineDBGrd->SelectedRows().Count(), index == 1 ? lines->COLineTbl_->RecordCount() : 0);
  }
}

// First refuses a new forecast on the actual plan, then uses a second grid on a scenario, where no
// question comes, to check the item buttons and how site, warehouse and item depend on one
// another.
TEST_F(DemandGridsTest, ANewForecastIsAskedForOnTheActualPlanAndTakesTodayAndItsItemButtons) {
  TOVForecastGridForm* actual = ForecastGrid(true);
  Answer = mrNo;
  const int rows = actual->ForecastTbl_->RecordCount();
  EXPECT_THROW(actual->ForecastTbl_->Insert(), EAbort);
  // The refusal has to come before the table enters insert state, or the user would be left with a
  // half-made row.
  EXPECT_EQ(actual->ForecastTbl_->State(), dsBrowse) << "No starts no row";
  EXPECT_EQ(actual->ForecastTbl_->RecordCount(), rows);
  ASSERT_EQ(Dialogs.size(), 1);
  EXPECT_TRUE(Dialogs[0].startsWith(QStringLiteral("Creating entries in the Demand Plan"))) << Dialogs[0].toStdString();

  Dialogs.clear();
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* table = grid->ForecastTbl_;
  // Counts how many of the site, warehouse and item columns can be picked from: a column must show
  // the ellipsis button and must not be read-only. The result is 3 during an insert and 0 during
  // an edit or while browsing.
  auto buttons = [&] {
    QStringList shown;
    for (const char* field : {"warehouseItemP.warehouseP.siteP.code", "warehouseItemP.warehouseP.code", "warehouseItemP.code"}) {
      TColumn* column = FindDemandColumn(grid->ForecastDBGrd, QString::fromLatin1(field));
      if (column->ButtonStyle() == cbsEllipsis && !column->ReadOnly()) shown << QString::fromLatin1(field);
    }
    return shown.size();
  };
  table->Edit();
  EXPECT_EQ(buttons(), 0) << "no item buttons while editing";
  table->Cancel();
  table->Insert();
  EXPECT_TRUE(Dialogs.isEmpty()) << "nothing asked in a scenario";
  EXPECT_EQ(buttons(), 3);
  EXPECT_EQ(table->FieldByName(QStringLiteral("dueDate"))->AsDateTime(), Date());
  // Another site clears warehouse and item; the same one keeps them.
  table->Cancel();
  // From here on an existing row is used, because it already has a site, a warehouse and an item
  // that can be kept or cleared.
  table->First();
  const int32_t site = table->FieldByName(QStringLiteral("warehouseItemP.warehouseP.siteP"))->AsInteger();
  const QString siteCode = table->FieldByName(QStringLiteral("warehouseItemP.warehouseP.siteP.code"))->AsString();
  const QString item = table->FieldByName(QStringLiteral("warehouseItemP.code"))->AsString();
  grid->ChooseSite(site, siteCode);
  EXPECT_EQ(table->FieldByName(QStringLiteral("warehouseItemP.code"))->AsString(), item);
  // Any id other than the row's own makes it another site. The warehouse and item belong to the
  // old site, so their codes and their references must both go.
  grid->ChooseSite(site + 100000, QStringLiteral("OTHER"));
  EXPECT_TRUE(table->FieldByName(QStringLiteral("warehouseItemP.code"))->IsNull());
  EXPECT_TRUE(table->FieldByName(QStringLiteral("warehouseItemP.warehouseP"))->IsNull());
  EXPECT_TRUE(table->FieldByName(QStringLiteral("warehouseItemP"))->IsNull());
  // Drops the changed site, so the stored forecast stays as it was and the insert below starts
  // from browse state.
  table->Cancel();
  EXPECT_EQ(buttons(), 0);
  // A warehouse picked without a site fills the site.
  table->Insert();
  // The new row has no site yet, so the site passed along with the warehouse must fill both the
  // reference and its code.
  grid->ChooseWarehouse(7, QStringLiteral("WH"), site, siteCode);
  EXPECT_EQ(table->FieldByName(QStringLiteral("warehouseItemP.warehouseP.siteP"))->AsInteger(), site);
  EXPECT_EQ(table->FieldByName(QStringLiteral("warehouseItemP.warehouseP.siteP.code"))->AsString(), siteCode);
  table->Cancel();
}

// Posts two forecasts for the same item that differ in nothing entered here, so the codes have to
// be told apart by the grid itself.
TEST_F(DemandGridsTest, ANewForecastPostsWithACodeOfItsOwn) {
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* table = grid->ForecastTbl_;
  table->First();
  const int32_t item = table->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger();
  const int rows = table->RecordCount();
  QStringList codes;
  for (int i = 0; i < 2; ++i) {
    table->Insert();
    table->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(item);
    table->FieldByName(QStringLiteral("originalQty"))->SetAsFloat(15);
    // Read before Post: the code is already there when the row is inserted, not only once it is
    // stored.
    codes << table->FieldByName(QStringLiteral("code"))->AsString();
    table->Post();
    EXPECT_EQ(table->State(), dsBrowse);
  }
  EXPECT_EQ(table->RecordCount(), rows + 2);
  EXPECT_NE(codes[0], codes[1]);
  for (const QString& code : codes) EXPECT_TRUE(code.startsWith(QStringLiteral("FC-"))) << code.toStdString();
}

// The lookup reaches the site directly from the item, while the forecast reaches it through the
// warehouse. Picking an item must fill both levels with the same codes.
TEST_F(DemandGridsTest, AnItemPickedForANewForecastBringsItsWarehouseAndSite) {
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* items = grid->LkpDetailWarehouseItemTbl_;
  ASSERT_TRUE(items->Active());
  for (const char* shown : {"warehouseP.code", "siteP.code", "description"})
    EXPECT_NE(items->FindField(QString::fromLatin1(shown)), nullptr) << shown << " is a column of the item lookup";
  items->Last();
  const QString warehouse = items->FieldByName(QStringLiteral("warehouseP.code"))->AsString();
  const QString site = items->FieldByName(QStringLiteral("siteP.code"))->AsString();
  // Without this, two empty codes would compare equal below and prove nothing.
  ASSERT_FALSE(warehouse.isEmpty());
  grid->ForecastTbl_->Insert();
  // ChooseItem is given the lookup table and takes the item from its current row, here the last
  // one.
  grid->ChooseItem(items);
  EXPECT_EQ(grid->ForecastTbl_->FieldByName(QStringLiteral("warehouseItemP"))->AsInteger(), items->GetRecordID());
  EXPECT_EQ(grid->ForecastTbl_->FieldByName(QStringLiteral("warehouseItemP.warehouseP.code"))->AsString(), warehouse);
  EXPECT_EQ(grid->ForecastTbl_->FieldByName(QStringLiteral("warehouseItemP.warehouseP.siteP.code"))->AsString(), site);
  grid->ForecastTbl_->Cancel();
}

TEST_F(DemandGridsTest, DuplicateCopiesSixFieldsAndLeavesTheDueDateEmptyWithItsColumnSelected) {
  TOVForecastGridForm* grid = ForecastGrid();
  EXPECT_FALSE(grid->DuplicateSpeedButton->Glyph().isNull());
  TOVTable* table = grid->ForecastTbl_;
  table->First();
  const QStringList copied = {"originalQty", "comment", "warehouseItemP", "warehouseItemP.code",
                              "warehouseItemP.warehouseP.code", "warehouseItemP.warehouseP.siteP.code"};
  std::vector<OleVariant> values;
  // The values are saved before the click, because afterwards the same field objects show the new
  // row.
  for (const QString& name : copied) values.push_back(table->FieldByName(name)->Value());
  grid->DuplicateSpeedButtonClick();
  ASSERT_EQ(table->State(), dsInsert);
  for (int i = 0; i < copied.size(); ++i) EXPECT_EQ(table->FieldByName(copied[i])->Value(), values[size_t(i)]) << copied[i].toStdString();
  EXPECT_TRUE(table->FieldByName(QStringLiteral("dueDate"))->IsNull());
  // Compares the field objects themselves, so the selected column must be the due date of this
  // very table: the one value the user still has to enter.
  EXPECT_EQ(grid->ForecastDBGrd->SelectedField(), table->FieldByName(QStringLiteral("dueDate")));
  EXPECT_FALSE(grid->DuplicateSpeedButton->isEnabled());
  // Cancels through the navigator, as a user would. The button is off while the copy is unposted
  // and has to come back once the table is browsing again.
  grid->ForecastDBNvgtr->BtnClick(nbCancel);
  EXPECT_TRUE(grid->DuplicateSpeedButton->isEnabled());
  EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(DemandGridsTest, LatenessIncreaseIsTheMoveOfThePlannedDateInSeconds) {
  TOVForecastGridForm* grid = ForecastGrid();
  TOVTable* table = grid->ForecastTbl_;
  // The field objects are fetched once and stay in use during the loop. Their values follow the
  // current row.
  TField* planned = table->FieldByName(QStringLiteral("plannedDate"));
  TField* previous = table->FieldByName(QStringLiteral("previousPlannedDate"));
  // The last counter takes rows lacking one of the dates and also rows whose date did not move,
  // since both have an increase of 0.
  int later = 0, earlier = 0, missing = 0;
  for (table->First(); !table->Eof(); table->Next()) {
    const int32_t increase = table->FieldByName(QStringLiteral("Calc_LatenessIncrease"))->AsInteger();
    if (planned->IsNull() || previous->IsNull()) {
      EXPECT_EQ(increase, 0);
      ++missing;
      continue;
    }
    const double days = double(planned->AsDateTime()) - double(previous->AsDateTime());
    // Dates are in days, so the difference is multiplied by 86400 to give seconds and cut toward
    // zero. A date moved half a day later gives 43200, half a day earlier gives -43200.
    EXPECT_EQ(increase, int32_t(std::trunc(days * 86400)));
    (increase > 0 ? later : increase < 0 ? earlier : missing) += 1;
  }
  EXPECT_GT(later, 0);
  EXPECT_GT(earlier, 0) << "the demo moves planned dates both ways";
  EXPECT_GT(missing, 0);
}

TEST_F(DemandGridsTest, AReadOnlyAppletHidesNavigatorAndDuplicateAndSelectsRows) {
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  auto* forecasts = Grid<TOVForecastGridForm>(QStringLiteral("Forecasts"));
  // Read-only comes first and is then taken back, so the second turn also shows that the header,
  // the options and editing are restored.
  for (bool readOnly : {true, false}) {
    lines->ApplyReadOnly(readOnly);
    forecasts->SetGridReadOnly(readOnly);
    for (auto [header, grid] : {std::pair<TPanel*, TOVReportDBGrid*>{lines->COLineHeaderPnl, lines->COLineDBGrd},
                                {forecasts->ForecastHeaderPnl, forecasts->ForecastDBGrd}}) {
      // Asks whether the header would be visible within its parent, which does not depend on the
      // window itself being on the screen.
      EXPECT_EQ(header->isVisibleTo(header->parentWidget()), !readOnly);
      // Row selection and cell editing are opposites here: a read-only grid selects whole rows, an
      // editable one lets the user enter a cell.
      EXPECT_EQ(grid->Options().Contains(dgRowSelect), readOnly);
      EXPECT_EQ(grid->Options().Contains(dgEditing), !readOnly);
      EXPECT_EQ(grid->ReadOnly(), readOnly);
    }
  }
}

TEST_F(DemandGridsTest, LinesShowEveryConsumptionTypeByItsTextAndAHiddenStatusColumnFiltersNoStatus) {
  auto* lines = Grid<TOVCOLineGridForm>(QStringLiteral("Lines"));
  const std::map<int32_t, QString> texts = {
      {1, "Consumes Forecast"}, {2, "Consumes Nothing"}, {3, "Consumes Reservation"}};
  std::map<int32_t, int> seen;
  TOVTable* table = lines->COLineTbl_;
  for (table->First(); !table->Eof(); table->Next()) {
    const int32_t type = table->FieldByName(QStringLiteral("consumptionType"))->AsInteger();
    ++seen[type];
    // Stops at an unknown type before texts.at looks it up, which would throw for a missing key.
    ASSERT_TRUE(texts.count(type)) << type;
    EXPECT_EQ(table->FieldByName(QStringLiteral("LkpConsumptionType"))->AsString(), texts.at(type));
  }
  EXPECT_EQ(seen.size(), 3u) << "the demo has every consumption type";
  // Without a status column (no status field) a status selection adds no condition.
  HideDemandColumn(lines->ColumnChooserDlg, lines->COLineDBGrd, QStringLiteral("status"));
  // Only the first status is ticked, which with the column present would give a condition on
  // status 1. With the column hidden, the filter text must stay empty.
  lines->Notified(Master({{QStringLiteral("RefreshFilterFields"), OleVariant(true)},
                          {QStringLiteral("COLineStatusFilter"),
                           VarArrayOf({OleVariant(true), OleVariant(false), OleVariant(false), OleVariant(false),
                                       OleVariant(false)})}})
                      .get(),
                  true);
  EXPECT_EQ(table->Filter().AsString(), QString());
}

}  // namespace
