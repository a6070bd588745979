// The Resource Utilization applet's loads over the small demo: the
// arguments of the two services, the copy of their results, what a second
// request, a cancelled service and every completion leave behind.

#include "charts/OVChartView_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "platform/vcl/SysUtils.h"
#include "tests/plugins/ResourcesUtilizationFixture.h"

using namespace ru_test;

namespace {

// Each test sets the horizon and options on an opened applet, starts a service, lets it settle and
// then reads what it left in the applet's data module. Arguments are read while the service is
// still running, results after Settle. First supplies ids and field values from the database to
// compare with, and RolledBack looks into the service transaction for leftover result objects.
class ResourceLoadTest : public ResourcesUtilizationAnalysisTest {
 protected:
  // The first row of a class: its id and the fields asked.
  std::pair<int32_t, TOVTable*> First(const char* className, std::initializer_list<const char*> fields) {
    // The table is handed to m_tables at once, which owns it. The raw pointer returned stays valid
    // until the fixture object is destroyed, so callers must not delete it.
    auto* table = new TOVTable(nullptr);
    m_tables.emplace_back(table);
    table->SetTransaction(Reading());
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    // An empty class gives -1, which callers check before using the id. The table stays open on
    // its first row, so a caller can read fields or walk the remaining rows.
    return {table->IsEmpty() ? -1 : table->GetRecordID(), table};
  }
  // Loads the entries as a drop on the global chart does.
  bool Load(TApplet* applet, const TEntries& entries) {
    Drop(applet, entries, true);
    return Settle(applet);
  }
  static int Rows(TDataSet* dataSet) { return dataSet->RecordCount(); }
  // No result object of the class remains in the service transaction.
  static bool RolledBack(TApplet* applet, const char* className) {
    // The table reads through the applet's own service transaction, because uncommitted result
    // rows might not show in another one. One remaining row of the class is enough to give false.
    TOVTable table(nullptr);
    table.SetTransaction(applet->DataModule->ServiceTransaction->GetTransaction().get());
    table.SetTableName(QString::fromLatin1(className));
    table.Open();
    return table.IsEmpty();
  }

 private:
  std::vector<std::unique_ptr<TOVTable>> m_tables;
};

// A TDateTime counts in days, so hours become a fraction: Day(3, 10, 12) is 10 March plus 0.5,
// noon. The double parameter keeps 12 / 24 from being cut to zero.
TDateTime Day(int month, int day, double hours = 0) { return EncodeDate(2026, month, day) + hours / 24; }

}  // namespace

TEST_F(ResourceLoadTest, TheServicesAreAskedWithTheListHorizonAndOptions) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  const auto [resource, site] = ResourceAndSite();
  const int32_t item = First("BOWarehouseItem", {}).first;
  ASSERT_NE(item, -1);
  // An empty list starts nothing.
  applet->ResourceUtilizationServiceRefresh();
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  // An entry of another class is not sent; alone it starts nothing.
  applet->DragInfoListView->AddDragInfo(rkProductionResource, item, QStringLiteral("ITEM"), QStringLiteral("Resource"));
  applet->ResourceUtilizationServiceRefresh();
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  // The test leaves the item in the list, so the one-site list expected below also shows that the
  // item is filtered out of a mixed list.
  ASSERT_TRUE(applet->AddEntry(rkSite, site));

  TOVDBService& global = *applet->DataModule->ResourceUtilizationService;
  // The end sent is a whole day at least one day after the start: noon on 10 March becomes 11
  // March, and so does 8 March, while 13 March stays. The capacity mode is sent one higher than
  // the option, 0 as 1 and 1 as 2.
  const struct {
    const char* what;
    TDateTime start, end;
    uint8_t capacityMode;
    TDateTime sentEnd;
    int32_t sentMode;
  } cases[] = {
      {"half a day", Day(3, 10), Day(3, 10, 12), 0, Day(3, 11), 1},
      {"an end before the start", Day(3, 10), Day(3, 8), 1, Day(3, 11), 2},
      {"whole days", Day(3, 10), Day(3, 13), 1, Day(3, 13), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    applet->HorizonStart = c.start;
    applet->HorizonEnd = c.end;
    applet->Options->CapacityMode = c.capacityMode;
    applet->ResourceUtilizationServiceRefresh();
    ASSERT_TRUE(applet->GetAreDBServicesRunning());
    EXPECT_DOUBLE_EQ(global.GetArgument(0)->Get_Value().ToDouble(), double(c.start));
    EXPECT_DOUBLE_EQ(global.GetArgument(1)->Get_Value().ToDouble(), double(c.sentEnd));
    EXPECT_EQ(Values(global.GetArgument(2).get()), std::vector<int32_t>{site});
    EXPECT_EQ(global.GetArgument(3)->Get_Value().ToInteger(), c.sentMode);
    // The service has to finish before the next case, since a request made during a running load
    // starts nothing.
    ASSERT_TRUE(Settle(applet));
  }

  TOVDBService& detailed = *applet->DataModule->DetailledUtilzationService;
  // The threshold is set in days and sent in seconds, so 2 is expected as 172800. The horizon and
  // capacity mode expected below are those left by the last case of the loop; changing that case
  // changes these values too.
  applet->Options->LatenessThreshold = 2;
  applet->DetailledResourceUtilizationServiceRefresh(resource);
  ASSERT_TRUE(applet->GetAreDBServicesRunning());
  EXPECT_DOUBLE_EQ(detailed.GetArgument(0)->Get_Value().ToDouble(), double(Day(3, 10)));
  EXPECT_DOUBLE_EQ(detailed.GetArgument(1)->Get_Value().ToDouble(), double(Day(3, 13)));
  EXPECT_EQ(detailed.GetArgument(2)->Get_Value().ToInteger(), resource);
  EXPECT_EQ(detailed.GetArgument(3)->Get_Value().ToInteger(), 2);
  EXPECT_EQ(detailed.GetArgument(4)->Get_Value().ToInteger(), 2 * 86400);
  ASSERT_TRUE(Settle(applet));
  // Not a resource: no detailed load.
  applet->DetailledResourceUtilizationServiceRefresh(item);
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  Close(applet);
}

TEST_F(ResourceLoadTest, AGlobalLoadCopiesOneSeriesPerResourceAndADayRowPerDay) {
  TApplet* applet = Open(false);
  ASSERT_TRUE(applet);
  const auto [resource, site] = ResourceAndSite();
  applet->HorizonStart = Day(3, 10);
  // The end day itself is not loaded: 10 to 16 March make the seven days per resource counted
  // below.
  applet->HorizonEnd = Day(3, 17);
  applet->SetGroupMode(ovgrOneDay);
  ASSERT_TRUE(Load(applet, {{SiteKey, site}}));
  TOVResourcesUtilisationDataModule& m = *applet->DataModule;
  // The site's production resources, each with its seven days.
  auto [first, resources] = First("BOProductionResource", {"parentSiteP", "uniqueCode"});
  std::set<QString> codes;
  for (resources->First(); !resources->Eof(); resources->Next())
    if (resources->FieldByName(QStringLiteral("parentSiteP"))->AsInteger() == site)
      codes.insert(resources->FieldByName(QStringLiteral("uniqueCode"))->AsString());
  // With no codes, the comparisons below would hold for an empty load as well.
  ASSERT_FALSE(codes.empty());
  std::set<QString> loaded;
  for (m.RUSeriesMemoryDataset->First(); !m.RUSeriesMemoryDataset->Eof(); m.RUSeriesMemoryDataset->Next())
    loaded.insert(m.RUSeriesMemoryDataset->FieldByName(QStringLiteral("ResourceCode"))->AsString());
  EXPECT_EQ(loaded, codes);
  // The sets above would hide a resource loaded twice; the row count does not. Three resources,
  // for instance, must give exactly 21 rows.
  EXPECT_EQ(Rows(m.RUPointsMemoryDataset), int(codes.size()) * 7);
  TDataSet& points = *m.RUPointsMemoryDataset;
  for (points.First(); !points.Eof(); points.Next()) {
    const double start = points.FieldByName(QStringLiteral("start"))->AsFloat();
    // The whole part of a TDateTime is the day, so a start without a fraction lies at midnight.
    EXPECT_EQ(start, std::trunc(start));
    for (const char* field : {"available", "used"})
      EXPECT_EQ(points.FieldByName(QString::fromLatin1(field))->AsFloat(),
                std::round(points.FieldByName(QString::fromLatin1(field))->AsFloat()));
    EXPECT_TRUE(points.FieldByName(QStringLiteral("Production"))->IsNull()) << "a global row has no detail";
  }
  EXPECT_TRUE(RolledBack(applet, "BOPAERscUtilization"));
  EXPECT_FALSE(applet->RequestPending);

  // A second request while the first runs starts nothing.
  applet->UpdateButtonClick();
  ASSERT_TRUE(applet->GetAreDBServicesRunning());
  applet->UpdateButtonClick();
  // The count is taken before Settle, while the first service still runs; a second one started by
  // the click would make it 2.
  EXPECT_EQ(applet->GetDBServicesCount(), 1);
  ASSERT_TRUE(Settle(applet));

  // A cancelled load leaves the chart of the last one; its transaction is rolled back.
  const int series = applet->ResourceUtilizationView->SeriesCount();
  // An unchanged count says something only if there was a series to lose.
  ASSERT_GT(series, 0);
  applet->UpdateButtonClick();
  ASSERT_TRUE(applet->GetAreDBServicesRunning());
  // The cancel comes while the service is known to run. Settle then lets the completion arrive,
  // which must neither clear nor refill the datasets and must leave the applet no longer busy.
  applet->CancelDBServices();
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->ResourceUtilizationView->SeriesCount(), series);
  EXPECT_EQ(Rows(m.RUPointsMemoryDataset), int(codes.size()) * 7);
  EXPECT_TRUE(RolledBack(applet, "BOPAERscUtilization"));
  EXPECT_FALSE(applet->GetBusy());
  Close(applet);
}

TEST_F(ResourceLoadTest, ADetailedLoadReplacesTheResourcesRowsAndAddsItsSeriesWhenMissing) {
  TApplet* applet = Open();
  ASSERT_TRUE(applet);
  auto [resource, table] = First("BOProductionResource", {"uniqueCode", "planningBuffer"});
  ASSERT_NE(resource, -1);
  const QString code = table->FieldByName(QStringLiteral("uniqueCode"))->AsString();
  const double buffer = table->FieldByName(QStringLiteral("planningBuffer"))->AsFloat();
  applet->HorizonStart = Day(3, 10);
  applet->HorizonEnd = Day(3, 14);
  applet->SetGroupMode(ovgrOneDay);
  // The selection is set by hand, with no click on a chart; the code is also the text expected
  // after the applet's name in the caption.
  applet->SelectedResourceID = resource;
  applet->SelectedResourceCode = code;
  // The first pass finds no series for the resource and adds one. The second finds it there and
  // must replace its rows: 10 to 13 March give 4 rows, where appending would give 8.
  for (int pass = 0; pass < 2; ++pass) {
    applet->DetailledResourceUtilizationServiceRefresh(resource);
    ASSERT_TRUE(Settle(applet));
  }
  TOVResourcesUtilisationDataModule& m = *applet->DataModule;
  EXPECT_NE(applet->LocateSeriesRecord(resource), -1);
  EXPECT_EQ(Rows(m.RUSeriesMemoryDataset), 1);
  // The added series names the caption, shown again once the progress bar has gone.
  const QString named = applet->GetCompoundAppletName() + QStringLiteral(": ") + code;
  // The wait ends as soon as the caption matches and gives up after 100 steps of 50 ms, about five
  // seconds. The check after it then reports the caption actually shown.
  for (int i = 0; i < 100 && CaptionOf(applet) != named; ++i) QTest::qWait(50);
  EXPECT_EQ(CaptionOf(applet), named);
  EXPECT_EQ(Rows(m.RUPointsMemoryDataset), 4) << "the second load replaced the first one's days";
  TDataSet& points = *m.RUPointsMemoryDataset;
  for (points.First(); !points.Eof(); points.Next()) {
    // The resource's buffer is divided by 3600 on its way into the points: 7200 in the table reads
    // as 2 here.
    EXPECT_DOUBLE_EQ(points.FieldByName(QStringLiteral("PlanningBuffer"))->AsFloat(), buffer / 3600);
    EXPECT_FALSE(points.FieldByName(QStringLiteral("Production"))->IsNull());
  }
  EXPECT_TRUE(RolledBack(applet, "BOPAEDetailedRscUtil"));
  Close(applet);
}

TEST(ResourceLoadDay, ALoadRowBelongsToTheNearestWholeDay) {
  // Noon is the turning point and already counts as the next day, while 11.9 hours stays on the
  // same one. Using 31 March also takes the rounding across a month's end.
  const std::pair<TDateTime, TDateTime> cases[] = {
      {Day(3, 31, 18), Day(4, 1)}, {Day(3, 31), Day(3, 31)}, {Day(3, 31, 11.9), Day(3, 31)}, {Day(3, 31, 12), Day(4, 1)}};
  for (const auto& [server, day] : cases)
    EXPECT_EQ(TOVResourcesUtilisationDataModule::LoadDay(server), day) << double(server);
}
