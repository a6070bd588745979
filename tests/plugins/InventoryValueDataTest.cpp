// The inventory value data module over the small demo: the request stack,
// the valve's values from the server worked out by hand, and results written
// by the test for the day filling, the totals, the daily sums over objects,
// the week buckets and the texts of the total view; a small site's weeks
// worked out by hand.

#include "plugins/inventory_analysis/OVInventoryValueDatamodule_DM.h"
#include "foundation/OVDateGroup_UNT.h"
#include "tests/plugins/InventoryProfileDataFixture.h"
#include "tests/plugins/InventoryValueSite.h"

namespace {

// Puts the test between the module and its service. A request made through Ask reaches the
// OnStartService hook, which notes the object and either finishes the request at once or parks it
// in waiting until CompleteWaiting. Finish then calls done, which tells the module that the
// request has ended and lets it start the next one.
class InventoryValueData : public DemoFixture {
 protected:
  using TModule = TOVInventoryValueDatamodule;
  // The amounts default to zero, so {day, 10} is a row with stock available and nothing in process
  // or in transit.
  struct TValueRow {
    double startDate;
    double available = 0, wip = 0, inTransit = 0;
  };

  void SetUp() override {
    DemoFixture::SetUp();
    // The registry directory is set before the owner and the module are created, so that they run
    // with the temporary one.
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    appletTransaction = new TOVTransactionInterface;
    appletTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    m_servicesHold = (new TProfileServices)->GetUnknown();
    owner = m_owner.Make(QStringLiteral("InventoryValue"), m_servicesHold.get(), appletTransaction.get());
    // The module is created under the owner form, and teardown frees it through m_owner; no test
    // deletes it.
    module = TDataModule::Create<TModule>(owner);
    module->OnStartService = [this](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
      // Argument 2 of the service is the object asked for. Noting it at the start gives the order
      // in which requests were really served.
      started.push_back(module->InventoryValueService->GetArgument(2)->Get_Value().ToInteger());
      if (defer) {
        waiting.push_back({ComPtr<IOVDBService>(service), tag, done});
        // Returning without calling done leaves the request running as far as the module knows, so
        // further requests have to wait in its stack.
        return;
      }
      Finish(service, tag, done);
    };
    module->OnAfterServiceFinished = [this](IOVDBService*, int32_t, int32_t, bool) { ++finished; };
    // Goes up at the start of loading and down at its end, so zero after a request means that the
    // two events came in pairs.
    module->OnStartLoading = [this] { ++loadings; };
    module->OnEndLoading = [this] { --loadings; };
  }
  // The owner goes first because it was given the services and the transaction as plain pointers.
  // The base comes last, as the transaction hangs below its session's root.
  void TearDown() override {
    m_owner.Free();
    appletTransaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // Runs the server's service, or copies the rows the test wrote for the
  // object, as the service would have answered.
  void Finish(IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
    // Can be read again even for a parked request: those waiting in the module have not started,
    // so the argument still names the running one.
    const int32_t object = module->InventoryValueService->GetArgument(2)->Get_Value().ToInteger();
    // Tests for the key and not for rows, so an object written with an empty list gets an empty
    // answer and does not go to the server.
    if (written.contains(object)) {
      // Loaded before done is called, because done can start the next request straight away.
      module->LoadResult(Result(written.value(object)));
      done(service, tag, 2065, true);  // the service itself did not run
      return;
    }
    const int32_t code = service->Start();
    EXPECT_EQ(code, 0);
    // Messages are pumped while waiting, until the status is no longer running. A start that
    // returned another code is not waited for, but done is still called with that code so that the
    // request ends.
    if (code == 0) EXPECT_TRUE(PumpUntil([&] { return service->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
    done(service, tag, code, true);
  }
  void CompleteWaiting() {
    ASSERT_FALSE(waiting.empty());
    // Copied out and removed before Finish, because done may start the next request, whose hook
    // adds to this same vector. A reference to the front would not survive that.
    auto [service, tag, done] = waiting.front();
    waiting.erase(waiting.begin());
    Finish(service.get(), tag, done);
  }
  // Opens a class table in the applet's transaction unless another is given; Result passes the
  // module's service transaction.
  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields,
                                    IOVTransaction* transaction = nullptr) {
    return OpenTable(transaction ? transaction : appletTransaction.get(), className, fields);
  }
  // Records of the classes the applet accepts, the first ones of each.
  int32_t First(const char* className, int k = 0) {
    auto table = Library(className, {"id"});
    // Steps over k records, so k counts from zero: k = 2 moves twice and stops on the third. With
    // too few records the expectation fails and the invalid id is returned.
    for (table->First(); !table->Eof() && k > 0; table->Next()) --k;
    EXPECT_FALSE(table->Eof()) << className;
    return table->Eof() ? COVAPIInvalidRecordID : table->FieldByName("id")->AsInteger();
  }
  // Writes an answer with its dated rows into the module's service transaction and returns the
  // answer's id, which is what LoadResult takes.
  int32_t Result(const std::vector<TValueRow>& rows) {
    IOVTransaction* service = module->OVServiceTransaction->GetTransaction().get();
    auto answer = Library("BOPAEInventoryValue", {"id", "code"}, service);
    answer->Append();
    answer->FieldByName("code")->SetAsString(QStringLiteral("WRITTEN"));
    // Posted before its id is read, since the dated rows below point to the answer by that id.
    answer->Post();
    const int32_t id = answer->GetRecordID();
    auto dated = Library("BOPAEInventoryValueData",
                         {"PAEInventoryValueP", "startDate", "inventoryValue", "wipValue", "inTransitValue"}, service);
    for (const TValueRow& row : rows) {
      dated->Append();
      dated->FieldByName("PAEInventoryValueP")->SetAsInteger(id);
      dated->FieldByName("startDate")->SetAsDateTime(row.startDate);
      dated->FieldByName("inventoryValue")->SetAsFloat(row.available);
      dated->FieldByName("wipValue")->SetAsFloat(row.wip);
      dated->FieldByName("inTransitValue")->SetAsFloat(row.inTransit);
      dated->Post();
    }
    return id;
  }
  // Days 0 .. end - 1 of the demo.
  void Ask(int32_t object, double endDay) { module->GetInventoryValue(object, DemoDay(0), DemoDay(endDay)); }
  // Reads the column from the first row to the last in the dataset's current order and leaves the
  // cursor at the end, so a caller that wants a row afterwards has to move back.
  std::vector<double> Column(TDataSet& rows, const char* name) {
    std::vector<double> values;
    for (rows.First(); !rows.Eof(); rows.Next()) values.push_back(rows.FieldByName(QString::fromLatin1(name))->AsFloat());
    return values;
  }
  // The daily rows' days, counted from the demo's first.
  std::vector<double> Days(TDataSet& rows, const char* field) {
    std::vector<double> days;
    for (double d : Column(rows, field)) days.push_back(d - DemoDay(0));
    return days;
  }
  int Rows(TDataSet* dataSet) { return CountRows(dataSet); }

  TModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  ComPtr<TOVTransactionInterface> appletTransaction;
  bool defer = false;
  // Rows that stand in for the server's answer, by object id. An object without an entry here is
  // computed by the real service.
  QHash<int32_t, std::vector<TValueRow>> written;
  // A parked start: everything needed to finish it later. The smart pointer keeps the service
  // alive until then.
  struct TWaiting {
    ComPtr<IOVDBService> service;
    int32_t tag;
    TOVDBServiceCallback done;
  };
  std::vector<TWaiting> waiting;
  std::vector<int32_t> started;
  int finished = 0, loadings = 0;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

TEST_F(InventoryValueData, AValueHoldsUntilTheNextRowsDayAndTheLastUpToTheEnd) {
  // A row's time is taken to the nearest day: 13:00 on day 0 becomes day 1 and 11:59 stays on day
  // 0. In the fourth case 13:00 on day 5 becomes day 6, so the value 1 holds for days 2 to 5 and 2
  // for days 6 and 7. Days before the first value get no row, and the end day is left out.
  const struct {
    const char* name;
    std::vector<TValueRow> rows;
    double endDay;
    std::vector<double> days, values;
  } cases[] = {
      {"13:00 counts from the next day", {{DemoDay(0) + 13.0 / 24, 5}}, 3, {1, 2}, {5, 5}},
      {"11:59 counts from its own day", {{DemoDay(0) + (11 * 60 + 59) / 1440.0, 5}}, 3, {0, 1, 2}, {5, 5, 5}},
      {"day 1 and day 4 up to day 7", {{DemoDay(1), 10}, {DemoDay(4), 20}}, 7, {1, 2, 3, 4, 5, 6},
       {10, 10, 10, 20, 20, 20}},
      {"day 2 then 13:00 on day 5 leave no day empty", {{DemoDay(2), 1}, {DemoDay(5) + 13.0 / 24, 2}}, 8,
       {2, 3, 4, 5, 6, 7}, {1, 1, 1, 1, 2, 2}},
      {"no rows", {}, 7, {}, {}},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    module->ClearItems();
    // A different warehouse for each case, so the demo must have at least five.
    const int32_t object = First("BOWarehouse", k++);
    written[object] = c.rows;
    Ask(object, c.endDay);
    // With defer off the hook finishes within Ask, so the results can be checked right away.
    EXPECT_FALSE(module->Running());
    EXPECT_EQ(loadings, 0);
    EXPECT_TRUE(module->HasItem(object));
    EXPECT_EQ(Rows(module->ItemDataset), 1);
    EXPECT_EQ(Days(*module->DataDataset, "StartDate"), c.days);
    EXPECT_EQ(Column(*module->DataDataset, "InventoryAvailable"), c.values);
  }
}

TEST_F(InventoryValueData, TheValvesValuesComeFromTheServerWithTheirSums) {
  // The valve in the first warehouse (cost 3): 40 30 27 36 on hand, 15 in
  // process on days 0..2, 10 in transit on days 0..3 (the demo's own figures).
  auto items = Library("BOWarehouseItem", {"id", "code"});
  int32_t valve = COVAPIInvalidRecordID;
  // The code has to begin with the item's code and '@', so an item whose code merely starts the
  // same way is not taken. The first match wins.
  for (items->First(); !items->Eof() && valve == COVAPIInvalidRecordID; items->Next())
    if (items->FieldByName("code")->AsString().startsWith(QLatin1String(orvane::demo::kInventoryProfileItem) + u'@'))
      valve = items->FieldByName("id")->AsInteger();
  ASSERT_NE(valve, COVAPIInvalidRecordID);
  Ask(valve, 4);
  ASSERT_EQ(Rows(module->ItemDataset), 1);
  EXPECT_EQ(module->ItemDataset->FieldByName("cls")->AsInteger(), module->OVServiceTransaction->GetClassID(valve));
  TDataSet& rows = *module->DataDataset;
  EXPECT_EQ(Days(rows, "StartDate"), std::vector<double>({0, 1, 2, 3}));
  // Quantities times the cost of 3: 40, 30, 27 and 36 on hand give 120, 90, 81 and 108. The 15 in
  // process give 45 and the 10 in transit give 30, so day 0 totals 120 + 45 + 30 = 195 and day 3
  // totals 108 + 0 + 30 = 138.
  EXPECT_EQ(Column(rows, "InventoryAvailable"), std::vector<double>({120, 90, 81, 108}));
  EXPECT_EQ(Column(rows, "wip"), std::vector<double>({45, 45, 45, 0}));
  EXPECT_EQ(Column(rows, "inTransit"), std::vector<double>({30, 30, 30, 30}));
  EXPECT_EQ(Column(rows, "total"), std::vector<double>({195, 165, 156, 138}));
  // With a single object loaded, the sums over objects are its own totals.
  EXPECT_EQ(Column(*module->CumulDataset, "total"), std::vector<double>({195, 165, 156, 138}));

  // Asked again: the service runs, nothing is copied a second time.
  started.clear();
  Ask(valve, 4);
  EXPECT_EQ(started, std::vector<int32_t>({valve}));
  EXPECT_EQ(Rows(module->DataDataset), 4);
  EXPECT_EQ(Rows(module->ItemDataset), 1);
}

TEST_F(InventoryValueData, RequestsMadeWhileOneRunsAreServedLastInFirstOut) {
  defer = true;
  const int32_t a = First("BOSite"), b = First("BOWarehouse"), c = First("BOBuyerPlanner"), d = First("BOSiteGroup");
  for (int32_t object : {a, b, c, d}) written[object] = {{DemoDay(0), 1}};
  for (int32_t object : {a, b, c, d}) Ask(object, 2);
  // The first request is running and is not counted; b, c and d wait.
  EXPECT_EQ(module->PendingRequests(), 3);
  // Finishing a starts d, the latest one asked for, then c, then b. Every completion parks the
  // next start, so there is one to finish on each turn.
  for (int i = 0; i < 4; ++i) CompleteWaiting();
  EXPECT_EQ(started, std::vector<int32_t>({a, d, c, b}));
  EXPECT_EQ(finished, 1);  // once, after the last
  EXPECT_FALSE(module->Running());
  EXPECT_EQ(Rows(module->ItemDataset), 4);
}

TEST_F(InventoryValueData, AFailedStartEndsItsRequestRaisesAndTheStackGoesOn) {
  const int32_t a = First("BOSite"), b = First("BOWarehouse"), c = First("BOBuyerPlanner");
  for (int32_t object : {a, b, c}) written[object] = {{DemoDay(0), 1}};
  defer = true;
  Ask(a, 2);
  Ask(b, 2);
  Ask(c, 2);
  // The framework calls back a start that fails, then raises: the stack goes on once.
  auto run = module->OnStartService;
  module->OnStartService = [&](IOVDBService* service, int32_t tag, const TOVDBServiceCallback& done) {
    module->OnStartService = run;
    done(service, tag, COVAPIUndefined, true);
    throw Exception(QStringLiteral("no server"));
  };
  CompleteWaiting();  // a ends; c fails to start and is traced; b runs
  // c is missing because the hook that failed it records nothing. b appears once: the failed done
  // already moved the module on to b, and the exception that followed must not start it again.
  EXPECT_EQ(started, std::vector<int32_t>({a, b}));
  CompleteWaiting();
  EXPECT_FALSE(module->Running());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(module->HasItem(a));
  EXPECT_FALSE(module->HasItem(c));
  EXPECT_TRUE(module->HasItem(b));

  // A start that raises before the framework took it reaches the caller, and nothing stays running.
  module->OnStartService = [](IOVDBService*, int32_t, const TOVDBServiceCallback&) {
    throw Exception(QStringLiteral("refused"));
  };
  EXPECT_THROW(Ask(a, 2), Exception);
  EXPECT_FALSE(module->Running());
  // The refused request also ends with the finished event, the second one after that of the stack.
  EXPECT_EQ(finished, 2);
}

TEST_F(InventoryValueData, TotalsAreTheShownPartsAndTheDailySumsCoverEveryObject) {
  const int32_t a = First("BOSite"), b = First("BOWarehouse");
  // The three parts differ by powers of ten, so a total shows which parts went into it: 222 is 20
  // + 2 + 200, and 220 is the same day without the part in process. b has one row, which holds for
  // day 1 too.
  written[a] = {{DemoDay(0), 10, 1, 100}, {DemoDay(1), 20, 2, 200}};
  written[b] = {{DemoDay(0), 30, 3, 300}};
  Ask(a, 2);
  Ask(b, 2);
  const struct {
    bool available, wip, inTransit;
    std::vector<double> totals, cumulTotals;
  } cases[] = {{false, true, false, {1, 2, 3, 3}, {4, 5}},
               {true, true, true, {111, 222, 333, 333}, {444, 555}},
               {true, false, true, {110, 220, 330, 330}, {440, 550}}};
  for (const auto& c : cases) {
    module->ShowInventoryAvailable = c.available;
    module->ShowWIP = c.wip;
    module->ShowInTransit = c.inTransit;
    // The three flags are set first and the totals worked out once. For the part in process alone,
    // day 0 sums to 1 + 3 = 4 and day 1 to 2 + 3 = 5.
    module->RecalculateTotals();
    // a's days, then b's.
    EXPECT_EQ(Column(*module->DataDataset, "total"), c.totals);
    EXPECT_EQ(Column(*module->CumulDataset, "total"), c.cumulTotals);
  }
  TDataSet& cumul = *module->CumulDataset;
  EXPECT_EQ(Days(cumul, "startDate"), std::vector<double>({0, 1}));
  EXPECT_EQ(Column(cumul, "inventoryAvailable"), std::vector<double>({40, 50}));
  // The last case hid this part, yet its own sum is still there: the flags decide what enters the
  // total, not what the columns hold.
  EXPECT_EQ(Column(cumul, "wip"), std::vector<double>({4, 5}));
  EXPECT_EQ(Column(cumul, "inTransit"), std::vector<double>({400, 500}));
  // Minimum, average and maximum mean nothing over several objects.
  cumul.First();
  // The cursor was put back on the first row because reading the columns above left it at the end.
  for (const char* name : {"minimum", "average", "maximum", "code"})
    EXPECT_EQ(cumul.FieldByName(QString::fromLatin1(name))->DisplayText(), QStringLiteral("N/A")) << name;

  // One object shown alone, then removed: the sums follow.
  module->SelectItem(b);
  EXPECT_EQ(Column(*module->DataDataset, "InventoryAvailable"), std::vector<double>({30, 30}));
  // The invalid id selects no single object and so shows all of them again.
  module->SelectItem(COVAPIInvalidRecordID);
  module->RemoveItem(b);
  EXPECT_FALSE(module->HasItem(b));
  EXPECT_EQ(Column(cumul, "inventoryAvailable"), std::vector<double>({10, 20}));
  module->ClearItems();
  EXPECT_EQ(Rows(&cumul), 0);
}

TEST_F(InventoryValueData, AWeekBucketShowsItsLastDayAndTheMinimumAverageAndMaximumOfItsDays) {
  const int32_t a = First("BOSite");
  // Days 0..6 of a week, then 7..8 of the next.
  const double week = GetGroupDate(ovgrOneWeek, DemoDay(3));
  // Carried forward day by day, the 40 of day 2 fills days 2 to 4 and the 20 of day 5 fills days 5
  // and 6. The request ends before day 9, so the second week has two days.
  written[a] = {{week, 10}, {week + 2, 40}, {week + 5, 20}, {week + 7, 5}, {week + 8, 7}};
  module->GetInventoryValue(a, week, week + 9);
  TOVMemoryDatasetBucketer& rows = *module->DataDataset;
  // The bucketer is closed while its grouping changes, and opening it again builds the buckets.
  rows.Close();
  rows.SetGroupMode(ovgrOneWeek);
  rows.Open();
  // Daily totals 10 10 40 40 40 20 20 | 5 7.
  EXPECT_EQ(Column(rows, "total"), std::vector<double>({20, 7}));
  EXPECT_EQ(Column(rows, "minimum"), std::vector<double>({10, 5}));
  EXPECT_EQ(Column(rows, "maximum"), std::vector<double>({40, 7}));
  // The first week is 10 + 10 + 40 + 40 + 40 + 20 + 20 = 180 over seven days. The second is 5 + 7
  // = 12 over the two days it has, not over seven.
  EXPECT_EQ(Column(rows, "average"), std::vector<double>({180.0 / 7, 6}));
  // The grouping survives a recalculation.
  module->RecalculateTotals();
  EXPECT_EQ(rows.GroupMode(), ovgrOneWeek);
  EXPECT_EQ(Column(rows, "minimum"), std::vector<double>({10, 5}));
}


TEST_F(InventoryValueData, AWeeksBarIsTheValueAtTheEndOfItsLastDayNotTheStockOnHandAtCost) {
  // The site of InventoryValueSite.h, not committed, over two weeks.
  const double week = GetGroupDate(ovgrOneWeek, DemoDay(3));
  const int32_t site = MakeValueSite(appletTransaction.get(), week);
  // The site has no entry in written, so the real service works out its values over fourteen days.
  module->GetInventoryValue(site, week, week + 14);
  ASSERT_TRUE(module->HasItem(site));
  EXPECT_EQ(Column(*module->CumulDataset, "total"), kValueSiteDays);
  TOVMemoryDatasetBucketer& bars = *module->CumulDataset;
  bars.Close();
  bars.SetGroupMode(ovgrOneWeek);
  bars.Open();
  // A bucket carries the date of its week's first day, although the amount it shows is that of the
  // last.
  EXPECT_EQ(Days(bars, "startDate"), std::vector<double>({week - DemoDay(0), week + 7 - DemoDay(0)}));
  EXPECT_EQ(Column(bars, "inventoryAvailable"), std::vector<double>({275, 250}));
  // Equal to the available column, so nothing in process or in transit adds to these two bars.
  EXPECT_EQ(Column(bars, "total"), std::vector<double>({275, 250}));
}

}  // namespace
