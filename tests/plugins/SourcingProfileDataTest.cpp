// The sourcing profile's bucket periods and sorted items, and its data
// module over the small demo: the kettles' processes by day and by weekly
// bucket, their texts and load proportions, and targets written to the
// sourcing profiles through the change log.

#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "orvane/demo/DemoUseUp.h"
#include "plugins/inventory_analysis/OVSourcingProfileDatamodule_DM.h"
#include "tests/plugins/InventoryProfileDataFixture.h"

namespace {

// Checks the two containers apart from the data module: the period list must give null for an
// index outside 0 to Count - 1, and the keyed collection must hold its items by ascending key
// whatever order they were added in.
TEST(SourcingProfileValues, PeriodsAreFoundOnlyInsideTheListAndItemsKeepTheirKeyOrder) {
  TOVBucketPeriods periods;
  for (int k = 0; k < 3; ++k) {
    TOVBucketPeriod* period = periods.Add();
    EXPECT_EQ(period->StartDate, 0);
    // The periods touch, each ending where the next begins: 100 to 107, 107 to 114, 114 to 121.
    period->StartDate = 100 + 7 * k;
    period->EndDate = 107 + 7 * k;
  }
  // A start of -1 stands for "not found". Index 3 is the boundary case, one past the last of three
  // periods, while index 2 must still give 100 + 7 * 2 = 114.
  for (const auto& [index, start] : std::vector<std::pair<int, double>>{{-1, -1}, {0, 100}, {2, 114}, {3, -1}}) {
    const TOVBucketPeriod* found = periods.Find(index);
    EXPECT_EQ(found ? found->StartDate : -1, start) << index;
  }
  periods.Clear();
  EXPECT_EQ(periods.Count(), 0);
  EXPECT_FALSE(periods.Find(0));

  // The collection is given its item class, so AddKey has to build the derived item; the cast
  // below fails if it builds a plain one.
  TOVDoubleCollection items(TCollectionItemClass::Of<TOVSourcingDoubleItem>());
  for (double key : {30.0, 10.0, 20.0}) {
    auto* item = dynamic_cast<TOVSourcingDoubleItem*>(items.AddKey(key));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->TargetQty, 0);
    EXPECT_EQ(item->PlannedQty, 0);
    // The target is derived from the key, so the later comparison shows that each item's
    // quantities moved with its key when the order changed.
    item->TargetQty = key * 2;
  }
  std::vector<double> keys, targets;
  for (int i = 0; i < items.Count(); ++i) {
    keys.push_back(items.GetItem(i)->Key);
    targets.push_back(static_cast<TOVSourcingDoubleItem*>(items.GetItem(i))->TargetQty);
  }
  EXPECT_EQ(keys, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(targets, (std::vector<double>{20, 40, 60}));
  // An existing key must return the item already there. A newly added one would start with a
  // target of 0, as checked above, and not 40.
  EXPECT_EQ(static_cast<TOVSourcingDoubleItem*>(items.FindOrAdd(20))->TargetQty, 40);
}

// Runs the data module without its form. A request has finished loading when it returns, because
// the start callback waits for the service, so tests can read the datasets straight after Ask. Two
// counters record how many services were started and how often a target change was announced.
class SourcingProfileData : public DemoFixture {
 protected:
  using TModule = TOVSourcingProfileDataModule;

  void SetUp() override {
    // The base set-up comes first because the session it provides is used for the transaction
    // below.
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    appletTransaction = new TOVTransactionInterface;
    // The applet's transaction hangs under the session's root. Edits gathered in it stay apart
    // from other children of the root until it commits, which the change log tests rely on.
    appletTransaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    m_servicesHold = (new TProfileServices)->GetUnknown();
    owner = m_owner.Make(QStringLiteral("SourcingProfile"), m_servicesHold.get(), appletTransaction.get());
    module = TDataModule::Create<TModule>(owner);
    // Replaces the asynchronous start: it pumps events until the service leaves the running state,
    // for at most 60 seconds, then reports 0 only for a completed service and 1 otherwise. The
    // callback is also called when the start fails, so the module still hears of the end of its
    // request.
    module->StartService = [this](TModule*, IOVDBService* service, const TOVDBServiceCallback& done) {
      ++started;
      const int32_t code = service->Start();
      EXPECT_EQ(code, 0);
      if (code == 0) EXPECT_TRUE(PumpUntil([&] { return service->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
      done(service, 0, code == 0 && service->Get_Status() == OA_SERVICE_COMPLETED ? 0 : 1, true);
    };
    module->OnTargetChanged = [this](TModule*) { ++targetChanges; };
  }
  void TearDown() override {
    // The owner was made with pointers to the services and the transaction, so it goes first, then
    // the transaction, and the base fixture last.
    m_owner.Free();
    appletTransaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  int32_t Kettle(const char* code) {
    // The code must be followed by '@', so an item whose code merely begins with the same
    // characters is not taken. Without a match the test is marked failed and the invalid id is
    // returned.
    auto table = OpenTable(appletTransaction.get(), "BOWarehouseItem", {"id", "code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString().startsWith(QString::fromLatin1(code) + u'@')) return table->GetRecordID();
    ADD_FAILURE() << "no " << code;
    return COVAPIInvalidRecordID;
  }
  int32_t Process(const char* code) {
    // Unlike the kettles, processes are matched on their whole code.
    auto table = OpenTable(appletTransaction.get(), "BOSourcingProcess", {"id", "code"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("code")->AsString() == QLatin1String(code)) return table->GetRecordID();
    ADD_FAILURE() << "no " << code;
    return COVAPIInvalidRecordID;
  }
  // The four weeks from the demo's first day.
  void Ask(const char* kettle, int32_t constraint = 0) {
    // The end is exclusive: day 28 is the first day after the window, which makes 28 day buckets
    // or four weekly ones.
    module->Request(Kettle(kettle), constraint, DemoDay(0), DemoDay(28));
  }
  // The row of the process (0: without one) starting on that demo day.
  bool Find(int32_t process, int day) {
    // Leaves the cursor on the row it found, and Text and Value read from that row, so a
    // successful Find has to come before them. After a miss the cursor is at the end.
    TDataSet& rows = *module->DataDataset;
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName("id")->AsInteger() == process && rows.FieldByName("startDate")->AsDateTime() == DemoDay(day))
        return true;
    return false;
  }
  // Gives the text as displayed, which can be "N/A" where Value gives 0 for the same field.
  QString Text(const char* field) { return module->DataDataset->FieldByName(QString::fromLatin1(field))->DisplayText(); }
  double Value(const char* field) { return module->DataDataset->FieldByName(QString::fromLatin1(field))->AsFloat(); }
  // The item's stored profiles, as the change log sees them: (period, process) -> target.
  std::map<std::pair<int32_t, int32_t>, double> Profiles(int32_t item, IOVTransaction* transaction) {
    // What is found depends on the transaction passed in: the applet's own shows its uncommitted
    // profiles, a separate one under the root does not. Rows sharing a period and process would
    // collapse into one entry, so the map's size counts distinct pairs.
    std::map<std::pair<int32_t, int32_t>, double> found;
    auto table = OpenTable(transaction, "BOSourcingProfile",
                           {"id", "warehouseItemP", "bucketPeriodP", "sourcingProcessP", "targetQuantity"});
    for (table->First(); !table->Eof(); table->Next())
      if (table->FieldByName("warehouseItemP")->AsInteger() == item)
        found[{table->FieldByName("bucketPeriodP")->AsInteger(), table->FieldByName("sourcingProcessP")->AsInteger()}] =
            table->FieldByName("targetQuantity")->AsFloat();
    return found;
  }

  TModule* module = nullptr;
  TModuleOwnerForm* owner = nullptr;
  ComPtr<TOVTransactionInterface> appletTransaction;
  int started = 0, targetChanges = 0;

 private:
  QTemporaryDir m_registryDir;
  // Keeps the services referenced while the owner, which receives only the bare pointer, is using
  // them.
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

// Counts service starts to tell a repeated request from a forced one. The same item, constraint
// and window must be answered from what is loaded.
TEST_F(SourcingProfileData, TheItemShownIsNotAskedAgainUnlessForced) {
  Ask(orvane::demo::kKettleV1);
  EXPECT_EQ(started, 1);
  EXPECT_NE(module->ResultID, COVAPIInvalidRecordID);
  EXPECT_TRUE(module->DailyLoaded);
  Ask(orvane::demo::kKettleV1);
  EXPECT_EQ(started, 1);
  // No item is passed: the forced request has to reuse the current one, as the check of
  // CurrentItem confirms.
  module->ForceRequest(0, DemoDay(0), DemoDay(28));
  EXPECT_EQ(started, 2);
  EXPECT_EQ(module->CurrentItem, Kettle(orvane::demo::kKettleV1));
  EXPECT_EQ(module->HorizonFirst(), DemoDay(0));
  // The last day is inclusive here, so a window ending at day 28 gives day 27.
  EXPECT_EQ(module->HorizonLast(), DemoDay(27));
  module->ClearRequest();
  EXPECT_EQ(module->CurrentItem, COVAPIInvalidRecordID);
  EXPECT_TRUE(module->DataDataset->IsEmpty());
  EXPECT_TRUE(module->SourceDataset->IsEmpty());
}

// Takes one loaded item through day rows, calendar weeks, user-defined weekly buckets and
// aggregation. The steps build on each other, since each changes the state of the same module.
TEST_F(SourcingProfileData, DayAndWeekRowsWithTheirTextsAndLoadProportions) {
  Ask(orvane::demo::kKettleV1);
  const int32_t make = Process("UU-MAKE-V1"), buy = Process("UU-BUY-V1");
  // Three sources: the two processes and the supply without one.
  std::map<int32_t, QString> sources;
  for (module->SourceDataset->First(); !module->SourceDataset->Eof(); module->SourceDataset->Next())
    sources[module->SourceDataset->FieldByName("id")->AsInteger()] = module->SourceDataset->FieldByName("code")->DisplayText();
  EXPECT_EQ(sources, (std::map<int32_t, QString>{{0, "Other"}, {make, "UU-MAKE-V1"}, {buy, "UU-BUY-V1"}}));
  // Each source has a row for each of the 28 days, 84 in all, including the days on which nothing
  // is planned.
  EXPECT_EQ(CountRows(module->DataDataset), 3 * 28);

  // Day rows: a day's maximum is not known; day 2 holds the made 30 of 30 planned.
  ASSERT_TRUE(Find(make, 2));
  EXPECT_EQ(Text("maxQty"), "N/A");
  EXPECT_EQ(Value("plannedQty"), 30);
  EXPECT_EQ(Value("plannedLoadProportion"), 100);
  ASSERT_TRUE(Find(0, 10));
  EXPECT_EQ(Text("code"), "Other");
  for (const char* field : {"targetQty", "maxQty", "targetLoadProportion"}) EXPECT_EQ(Text(field), "N/A") << field;

  // Grouped by week as the chart groups it, a bucket's totals are its days' together.
  module->DataDataset->Close();
  module->DataDataset->SetGroupMode(ovgrOneWeek);
  module->DataDataset->Open();
  EXPECT_LT(CountRows(module->DataDataset), 3 * 28);
  // Days 2 and 4 share their week whichever day it starts on.
  for (const auto& [process, planned, share] :
       std::vector<std::tuple<int32_t, double, double>>{{make, 30, 100.0 * 30 / 45}, {buy, 15, 100.0 * 15 / 45}}) {
    TDataSet& rows = *module->DataDataset;
    // The start date of a calendar week depends on its first weekday, so Find can't be used. The
    // loop stops at the process's first row with a planned quantity instead.
    rows.First();
    while (!rows.Eof() && (rows.FieldByName("id")->AsInteger() != process || Value("plannedQty") == 0)) rows.Next();
    ASSERT_FALSE(rows.Eof());
    EXPECT_EQ(Value("plannedQty"), planned);
    EXPECT_EQ(Value("totalPlannedQty"), 45);
    EXPECT_NEAR(Value("plannedLoadProportion"), share, 1e-9);
  }
  // Day grouping is restored before the module is switched to its own buckets.
  module->DataDataset->Close();
  module->DataDataset->SetGroupMode(ovgrOneDay);
  module->DataDataset->Open();

  // Weekly buckets: one period per week of the window, the same for every process.
  module->SetCustomBuckets(true);
  EXPECT_TRUE(module->ProfileLoaded);
  // The profiles are loaded without another service run, so the count stays at one.
  EXPECT_EQ(started, 1);
  ASSERT_EQ(module->BucketPeriods->Count(), 4);
  EXPECT_EQ(module->BucketPeriods->Items(0)->StartDate, DemoDay(0));
  EXPECT_EQ(module->BucketPeriods->Items(3)->EndDate, DemoDay(28));
  EXPECT_EQ(CountRows(module->DataDataset), 3 * 4);
  // With user-defined buckets the horizon is counted in period numbers from 1, not in dates.
  EXPECT_EQ(module->HorizonFirst(), 1);
  EXPECT_EQ(module->HorizonLast(), 4);
  struct TCase {
    int32_t process;
    int day;
    double planned, target, plannedShare, targetShare;
    const char* code;
    const char* maxText;
  };
  // Week 1: made 30, bought 15 of 45 planned; targets 30 and 10 of 40. Week 2: made 20, 5 without a process.
  const TCase cases[] = {{make, 0, 30, 30, 100.0 * 30 / 45, 75, "UU-MAKE-V1", "45.00"},
                         {buy, 0, 15, 10, 100.0 * 15 / 45, 25, "UU-BUY-V1", "15.00"},
                         {make, 7, 20, 30, 80, 75, "UU-MAKE-V1", "45.00"},
                         {0, 7, 5, 0, 20, 0, "Other", "N/A"},
                         {buy, 14, 0, 10, 0, 25, "UU-BUY-V1", "15.00"}};
  for (const TCase& c : cases) {
    ASSERT_TRUE(Find(c.process, c.day)) << c.code << " " << c.day;
    EXPECT_EQ(Value("plannedQty"), c.planned) << c.code << " " << c.day;
    EXPECT_EQ(Value("targetQty"), c.target) << c.code << " " << c.day;
    EXPECT_NEAR(Value("plannedLoadProportion"), c.plannedShare, 1e-9) << c.code << " " << c.day;
    EXPECT_NEAR(Value("targetLoadProportion"), c.targetShare, 1e-9) << c.code << " " << c.day;
    // The delta is planned share less target share, so it is negative when a process falls short:
    // about 66.67 - 75 = -8.33 for the made kettles in week 1.
    EXPECT_NEAR(Value("deltaToTarget"), c.plannedShare - c.targetShare, 1e-9) << c.code << " " << c.day;
    EXPECT_EQ(Text("code"), QString::fromLatin1(c.code));
    EXPECT_EQ(Text("maxQty"), QString::fromLatin1(c.maxText)) << c.code << " " << c.day;
    // The chart places a bucket by its number: day 14 gives 14 / 7 + 1 = 3.
    EXPECT_EQ(Value("chartDate"), c.day / 7 + 1);
    EXPECT_EQ(Text("startDate"), SysDateToDateStr(DemoDay(c.day)) + " - " + SysDateToDateStr(DemoDay(c.day + 7)));
  }
  // The value read as a number was 0 in the cases above, but the text must show that a supply
  // without a process can't have a target.
  ASSERT_TRUE(Find(0, 7));
  EXPECT_EQ(Text("targetLoadProportion"), "N/A");

  // Aggregated: one row per class and bucket; the source rows named by their class.
  module->SetAggregated(true);
  // Rows are now keyed by class instead of by process id, so code that looks rows up must ask
  // KeyField first.
  EXPECT_EQ(module->KeyField(), "type");
  std::vector<QString> classes;
  for (module->SourceDataset->First(); !module->SourceDataset->Eof(); module->SourceDataset->Next())
    classes.push_back(module->SourceDataset->FieldByName("code")->DisplayText());
  // Sorted because only the set of names matters here, not the order of the source rows.
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<QString>{"Manufacturing", "Other", "Purchasing"}));
  module->DataDataset->First();
  // A row for a whole class has no single process code to show, but it still has a class text.
  EXPECT_EQ(Text("code"), "N/A");
  EXPECT_EQ(Text("typeCode").isEmpty(), false);
}

// Only the remainder by 256 decides the text: 77 + 256 = 333 leaves 77, and 81 + 512 = 593 leaves
// 81. A remainder that isn't one of the three named classes, such as 79 or 0, falls to "Other".
TEST_F(SourcingProfileData, ClassesAreReadModulo256) {
  const std::pair<int32_t, const char*> cases[] = {{77, "Manufacturing"}, {78, "Purchasing"}, {81, "Distribution"},
                                                   {77 + 256, "Manufacturing"}, {81 + 512, "Distribution"},
                                                   {79, "Other"}, {0, "Other"}};
  for (const auto& [cls, text] : cases) EXPECT_EQ(module->ClassText(cls), text) << cls;
}

// Uses the kettle whose first bucket has neither targets nor planned supply for its process, so
// both proportions have a total of 0 to cope with. Rows come from the sources and buckets, so the
// user may edit them but not change their number.
TEST_F(SourcingProfileData, ABucketWithoutTargetsHasNoTargetLoadAndRowsAreNeitherAddedNorDeleted) {
  Ask(orvane::demo::kKettleV2);
  module->SetCustomBuckets(true);
  const int32_t make = Process("UU-MAKE-V2");
  ASSERT_TRUE(Find(make, 0));
  EXPECT_EQ(Value("totalTargetQty"), 0);
  EXPECT_EQ(Value("targetLoadProportion"), 0);
  EXPECT_EQ(Value("plannedLoadProportion"), 0);
  const int rows = CountRows(module->DataDataset);
  EXPECT_THROW(module->DataDataset->Append(), EAbort);
  // The refused append must also leave the dataset browsing, not in a half-made new row.
  EXPECT_EQ(module->DataDataset->State(), dsBrowse);
  EXPECT_THROW(module->DataDataset->Delete(), EAbort);
  EXPECT_EQ(CountRows(module->DataDataset), rows);
}

// Follows a target from the grid row into the applet's transaction and then, after the commit,
// back through a fresh request.
TEST_F(SourcingProfileData, ATargetWithoutProfileMakesOneCommittedIntoTheChangeLog) {
  const int32_t item = Kettle(orvane::demo::kKettleV2), make = Process("UU-MAKE-V2");
  Ask(orvane::demo::kKettleV2);
  module->SetCustomBuckets(true);
  const auto before = Profiles(item, appletTransaction.get());
  ASSERT_TRUE(Find(make, 0));
  // The period is read before the edit because, with the process, it forms the key under which the
  // new profile is looked up afterwards.
  const int32_t period = module->DataDataset->FieldByName("bucketPeriodP")->AsInteger();
  // A profile id of 0 marks a row with no stored profile behind it; posting has to create one and
  // put its id in the row.
  EXPECT_EQ(module->DataDataset->FieldByName("sourcingProfileP")->AsInteger(), 0);
  EXPECT_EQ(before.count({period, make}), 0u);

  TDataSet& rows = *module->DataDataset;
  rows.Edit();
  rows.FieldByName("targetQty")->SetAsFloat(40);
  rows.FieldByName("maxQty")->SetAsFloat(60);
  rows.Post();
  EXPECT_EQ(targetChanges, 1);
  EXPECT_TRUE(module->TargetsChanged);
  EXPECT_EQ(Value("totalTargetQty"), 40);
  // The edited target is the only one in its bucket, so 40 of 40 gives 100 percent.
  EXPECT_EQ(Value("targetLoadProportion"), 100);
  EXPECT_GT(rows.FieldByName("sourcingProfileP")->AsInteger(), 0);
  auto after = Profiles(item, appletTransaction.get());
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ((after[{period, make}]), 40);
  // Nothing reached the database before the document commits.
  ComPtr<TOVTransactionInterface> reading = new TOVTransactionInterface;
  reading->Set_ParentTransaction(session->Get_RootTransaction().get());
  EXPECT_EQ(Profiles(item, reading.get()).count({period, make}), 0u);

  // The same target again changes nothing and tells nobody.
  ASSERT_TRUE(Find(make, 0));
  rows.Edit();
  rows.FieldByName("targetQty")->SetAsFloat(40);
  rows.Post();
  EXPECT_EQ(targetChanges, 1);
  EXPECT_EQ(Value("totalTargetQty"), 40);

  ASSERT_TRUE(appletTransaction->Commit(true, false));
  // The item is unchanged, so a plain request would be skipped; forcing it reads the stored values
  // back and resets TargetsChanged.
  module->ForceRequest(0, DemoDay(0), DemoDay(28));
  module->SetCustomBuckets(true);
  ASSERT_TRUE(Find(make, 0));
  EXPECT_EQ(Value("targetQty"), 40);
  EXPECT_EQ(Value("maxQty"), 60);
  EXPECT_FALSE(module->TargetsChanged);
}

// A failed commit must leave no trace: no profile, no new totals, no notification. The row stays
// in edit, so the entered value is still there to be posted again or cancelled.
TEST_F(SourcingProfileData, AFailedCommitLeavesTheRowInEditAndNothingStored) {
  const int32_t item = Kettle(orvane::demo::kKettleV2), make = Process("UU-MAKE-V2");
  Ask(orvane::demo::kKettleV2);
  module->SetCustomBuckets(true);
  const auto before = Profiles(item, appletTransaction.get());
  // Returning false here vetoes the commit, which makes the failure repeatable without disturbing
  // the database.
  module->EditionTransaction->OnBeforeCommit = [](TOVReadWriteTransaction*) { return false; };
  ASSERT_TRUE(Find(make, 0));
  TDataSet& rows = *module->DataDataset;
  rows.Edit();
  rows.FieldByName("targetQty")->SetAsFloat(40);
  EXPECT_THROW(rows.Post(), EAbort);
  EXPECT_EQ(rows.State(), dsEdit);
  // The row must not keep the id of a profile that was never stored, or a later post would take it
  // for an existing one.
  EXPECT_EQ(rows.FieldByName("sourcingProfileP")->AsInteger(), 0);
  EXPECT_EQ(Value("totalTargetQty"), 0);
  EXPECT_EQ(targetChanges, 0);
  EXPECT_FALSE(module->TargetsChanged);
  EXPECT_EQ(Profiles(item, appletTransaction.get()), before);
  // Ends the edit that the failed post left open.
  rows.Cancel();
}

}  // namespace
