// The Storage and Transportation Utilization data module over the small demo:
// the service's six arguments and its run, and results the test writes
// itself in the module's service transaction for the copies of the three
// levels, the daily stacking of the categories, the calculated fields and
// the texts.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <cmath>
#include <limits>

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateGroup_UNT.h"
#include "foundation/OVUtilFunctions_UNT.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Resources.h"
#include "plugins/resources_utilization_analysis/OVCapacityUtilizationDatamodule_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

// A TDateTime counts days and 25569 is 1 January 1970, so the horizon start in Unix seconds is
// divided by 86400 before it is added. The tests place their rows relative to this day.
const TDateTime Day0 = 25569.0 + double(orvane::demo::kHorizonStart) / 86400;

// Services double handed to the owner form. It loads the module's string table, which the texts
// compared below, such as "Infinite" and "N/A", depend on.
class TCUServices : public TFormServicesDouble {
  OV_CLASS(TCUServices, TFormServicesDouble)
 public:
  TCUServices() { Texts = ReadStringTable(QStringLiteral(OV_RESOURCES_UTILIZATION_STRINGS)); }
  // Rounds the length of the period and keeps the time of day of its start: from Day0 + 0.25 to
  // Day0 + 13.5 is 13.25 days, which become 14, so the end is Day0 + 14.25. An empty or reversed
  // period gives one day.
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
};

// One day row of a test result: the day (may carry a time), the figures of
// the UOM's day and the categories' available and used capacity (NaN: no row).
struct TDayRow {
  // Stored as given by Result; the rounding to a day is left to the module.
  double date;
  // A capacity of -1 stands for no limit and 0 for no capacity at all; the two lead to different
  // marks and deltas.
  double totalAvailable, minCost, totalUsed;
  // Pairs of available and used, matched by position with the categoryIds passed to Result.
  std::vector<std::pair<double, double>> categories;
};

// Fixture that hosts the module on an owner form and counts its events. The usual path of a test
// is Result, Load, SelectResource and then SelectCapacityUOM, each level being loaded from the one
// before.
class CapacityUtilizationDataTest : public DemoFixture {
 protected:
  using TModule = TOVCapacityUtilizationDataModule;
  void SetUp() override {
    DemoFixture::SetUp();
    // A fatal failure inside the base SetUp leaves only that function, so it has to be asked for
    // here before the transaction is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before the owner and the module are created, so that registry access during their
    // creation already finds the temporary directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    // The reference is held by the fixture because the owner form gets a bare pointer to the
    // double.
    m_servicesHold = (new TCUServices)->GetUnknown();
    TModuleOwnerForm* owner = m_owner.Make(QStringLiteral("CapacityOwner"), m_servicesHold.get(), transaction.get());
    module = TDataModule::Create<TModule>(owner);
    module->OnServiceEnd = [this](TModule*) { ++ended; };
    // Counts up at each load start and down at each load end, so 0 after a call means that the two
    // events came in pairs.
    module->OnLoadStart = [this](TModule*) { ++loads; };
    module->OnLoadEnd = [this](TModule*) { --loads; };
    module->OnProgress = [this](TModule*, int32_t percent) { progress.push_back(percent); };
  }
  // GoogleTest calls this also after a SetUp that failed, when the owner may not have been made
  // yet.
  void TearDown() override {
    // The owner goes first, since it was given the transaction of the base fixture, which must
    // still exist while the owner is freed.
    m_owner.Free();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  // Opens a table on one class with just the named fields; a field left out of the list can't be
  // read by the caller. After Open the cursor is on the first row, which First and the object code
  // test rely on. The caller owns the table.
  std::unique_ptr<TOVTable> Library(const char* className, std::initializer_list<const char*> fields) {
    auto table = std::make_unique<TOVTable>(nullptr);
    // The module's own service transaction is used, so that rows written through such a table are
    // there when the module reads the result, without a commit in between.
    table->SetTransaction(module->ServiceTransaction->GetTransaction().get());
    table->SetTableName(QString::fromLatin1(className));
    for (const char* field : fields) table->AddFieldByName(QString::fromLatin1(field));
    table->Open();
    return table;
  }
  // Finds a demo record by its code. A missing code gives COVAPIInvalidRecordID instead of a
  // failure, so a test that depends on the record should assert the id.
  int32_t Coded(const char* className, const char* code) {
    auto table = Library(className, {"id", "code"});
    return table->Locate(QStringLiteral("code"), OleVariant(QString::fromLatin1(code)), {})
               ? table->FieldByName(QStringLiteral("id"))->AsInteger()
               : COVAPIInvalidRecordID;
  }
  // Takes whichever row the table delivers first; no order is set, so tests may count on its
  // existence but not on which record it is.
  int32_t First(const char* className) {
    auto table = Library(className, {"id"});
    return table->IsEmpty() ? COVAPIInvalidRecordID : table->FieldByName(QStringLiteral("id"))->AsInteger();
  }
  // A result of one resource with one UOM and the days; returns its id.
  int32_t Result(int32_t resource, int32_t uom, const std::vector<int32_t>& categoryIds, const std::vector<TDayRow>& days) {
    // The rows are written from the top down, because each level stores the id of its parent:
    // result, resource, UOM, then categories and days, and last the category figures that join a
    // category to a day.
    auto head = Library("BOPAECapacityRscUtilization", {"id", "capacityMode"});
    head->Append();
    head->FieldByName(QStringLiteral("capacityMode"))->SetAsInteger(2);
    head->Post();
    // Read after Post, when the row is stored; the resource row below refers to it and the caller
    // gets it as the result id.
    const int32_t id = head->GetRecordID();
    auto rsc = Library("BOPAECapacityResource", {"PAECapacityRscUtilizationP", "capacityResourceP"});
    rsc->Append();
    rsc->FieldByName(QStringLiteral("PAECapacityRscUtilizationP"))->SetAsInteger(id);
    rsc->FieldByName(QStringLiteral("capacityResourceP"))->SetAsInteger(resource);
    rsc->Post();
    const int32_t rscRow = rsc->GetRecordID();
    auto unit = Library("BOPAECapacityUOM", {"PAECapacityResourceP", "capacityUOMP"});
    unit->Append();
    unit->FieldByName(QStringLiteral("PAECapacityResourceP"))->SetAsInteger(rscRow);
    unit->FieldByName(QStringLiteral("capacityUOMP"))->SetAsInteger(uom);
    unit->Post();
    const int32_t uomRow = unit->GetRecordID();
    auto cats = Library("BOPAECapacityCategory", {"PAECapacityUOMP", "capacityCategoryP"});
    // Ids of the category rows in the order of categoryIds, so index c means the same category
    // here and in TDayRow::categories.
    std::vector<int32_t> catRows;
    for (int32_t category : categoryIds) {
      cats->Append();
      cats->FieldByName(QStringLiteral("PAECapacityUOMP"))->SetAsInteger(uomRow);
      cats->FieldByName(QStringLiteral("capacityCategoryP"))->SetAsInteger(category);
      cats->Post();
      catRows.push_back(cats->GetRecordID());
    }
    auto data = Library("BOPAECapacityUtilData", {"PAECapacityResourceP", "PAECapacityUOMP", "startDate",
                                                  "totalCapacityAvailable", "minCostCapacityAvailable",
                                                  "totalCapacityUsed"});
    auto available = Library("BOPAECapacityAvailable",
                             {"PAECapacityCategoryP", "PAECapacityUtilDataP", "capacityAvailable", "capacityUsed"});
    for (const TDayRow& day : days) {
      data->Append();
      // A day refers to the resource row as well as to the UOM row, and these are ids of result
      // rows, not those of the library's resource and UOM.
      data->FieldByName(QStringLiteral("PAECapacityResourceP"))->SetAsInteger(rscRow);
      data->FieldByName(QStringLiteral("PAECapacityUOMP"))->SetAsInteger(uomRow);
      data->FieldByName(QStringLiteral("startDate"))->SetAsDateTime(day.date);
      data->FieldByName(QStringLiteral("totalCapacityAvailable"))->SetAsFloat(day.totalAvailable);
      data->FieldByName(QStringLiteral("minCostCapacityAvailable"))->SetAsFloat(day.minCost);
      data->FieldByName(QStringLiteral("totalCapacityUsed"))->SetAsFloat(day.totalUsed);
      data->Post();
      const int32_t dayRow = data->GetRecordID();
      // Stops at the shorter list, so a day with an empty category list writes no category
      // figures.
      for (size_t c = 0; c < day.categories.size() && c < catRows.size(); ++c) {
        // The gap is skipped without moving the others: with {10, None, 2} the third figure still
        // goes to the third category.
        if (std::isnan(day.categories[c].first)) continue;
        available->Append();
        available->FieldByName(QStringLiteral("PAECapacityCategoryP"))->SetAsInteger(catRows[c]);
        available->FieldByName(QStringLiteral("PAECapacityUtilDataP"))->SetAsInteger(dayRow);
        available->FieldByName(QStringLiteral("capacityAvailable"))->SetAsFloat(day.categories[c].first);
        available->FieldByName(QStringLiteral("capacityUsed"))->SetAsFloat(day.categories[c].second);
        available->Post();
      }
    }
    return id;
  }
  // The module's copy of the resource level of the result, as after the service.
  void Load(int32_t result) {
    // LoadResourceLevel takes no argument and reads the result named by ResultId, so the id must
    // be set first.
    module->ResultId = result;
    module->LoadResourceLevel();
  }
  // The text a user would see, including the replacements made for display such as "Infinite" for
  // a capacity of -1.
  static QString Text(TDataSet& dataSet, const char* field) {
    return dataSet.FieldByName(QString::fromLatin1(field))->DisplayText();
  }
  // The number behind the field, untouched by display texts.
  static double Value(TDataSet& dataSet, const char* field) {
    return dataSet.FieldByName(QString::fromLatin1(field))->AsFloat();
  }

  // Not owned here: the module was created with the owner form as its owner and goes with it, so
  // it must not be used after m_owner.Free().
  TModule* module = nullptr;
  int ended = 0, loads = 0;
  std::vector<int32_t> progress;

 private:
  // Members are destroyed in reverse order, so the owner goes before the services it points to,
  // and the directory goes last.
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

// Copies an array argument in its order and with its duplicates, so a comparison also notices a
// reordered or shortened list.
std::vector<int32_t> Values(IOVArgument* argument) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < argument->Get_ArrayCount(); ++i) values.push_back(argument->Get_ArrayValue(i).ToInteger());
  return values;
}

// NaN is unequal even to itself, which is why Result tests for it with std::isnan. Only the first
// figure of a pair is looked at.
const double None = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Runs the real service through OnStartService to check both the arguments sent and the loading of
// its result, then repeats the request with statuses that bring no result.
TEST_F(CapacityUtilizationDataTest, TheRequestSendsSixArgumentsAndTheServersResultIsLoaded) {
  const int32_t site = First("BOSite"), warehouse = First("BOWarehouse");
  ASSERT_NE(site, COVAPIInvalidRecordID);
  std::vector<std::vector<OleVariant>> seen;
  // Takes over the start of the service. The module learns of the outcome only through done, so
  // the handler has to call it on each path.
  module->OnStartService = [&](IOVDBService* service, int32_t parameter, const TOVDBServiceCallback& done) {
    EXPECT_EQ(parameter, 0);
    TOVDBService& s = *module->CapacityRscService;
    seen.push_back({s.GetArgument(0)->Get_Value(), s.GetArgument(1)->Get_Value(), s.GetArgument(2)->Get_Value(),
                    s.GetArgument(5)->Get_Value()});
    // The warehouse stays in the list twice, in the order given; merging duplicates would lose one
    // of its two roles.
    EXPECT_EQ(Values(s.GetArgument(3).get()), (std::vector<int32_t>{site, warehouse, warehouse}));
    EXPECT_EQ(Values(s.GetArgument(4).get()), (std::vector<int32_t>{2, 0}));
    const int32_t code = service->Start();
    EXPECT_EQ(code, 0);
    // Start returns while the service may still be running, so events are pumped until the status
    // changes. Calling done earlier would let the module load an unfinished result.
    if (code == 0) EXPECT_TRUE(PumpUntil([&] { return service->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
    done(service, parameter, code, true);
  };
  int before = 0;
  module->OnBeforeService = [&](TModule*) { ++before; };
  // A site and a warehouse twice, as warehouse and as warehouse from.
  module->RequestMetrics({site, warehouse, warehouse}, true, Day0 + 0.25, Day0 + 13.5, 1, {2, 0});
  // Fatal, because seen[0] is read right below.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0][0].ToBool());
  EXPECT_DOUBLE_EQ(seen[0][1].ToDouble(), Day0 + 0.25);
  // The period asked for is 13.25 days long; rounded up to 14 it ends at the same time of day as
  // it starts.
  EXPECT_DOUBLE_EQ(seen[0][2].ToDouble(), Day0 + 0.25 + 14) << "whole days from the start";
  EXPECT_EQ(seen[0][3].ToInteger(), 1);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(loads, 0);
  EXPECT_NE(module->ResultId, COVAPIInvalidRecordID);
  EXPECT_FALSE(module->ResourceDataset->IsEmpty()) << "the transport resources of the site";
  EXPECT_FALSE(module->ResourceDataDataset->IsEmpty());
  const int32_t firstResource = module->ResourceDataset->FieldByName(QStringLiteral("id"))->AsInteger();
  EXPECT_TRUE(module->IsResourceLoaded(firstResource));
  // The site was part of the request, but what is loaded are capacity resources, so its own id
  // isn't among them.
  EXPECT_FALSE(module->IsResourceLoaded(site));

  // A failed or cancelled service leaves the datasets empty and still ends.
  for (int32_t status : {3, 2065}) {
    SCOPED_TRACE(status);
    // The service is not started at all; the status is handed straight to the module as the
    // outcome.
    module->OnStartService = [&](IOVDBService* service, int32_t parameter, const TOVDBServiceCallback& done) {
      done(service, parameter, status, true);
    };
    const int endedBefore = ended;
    // Drops the rows of the successful run first, so that rows found after the request could only
    // come from the request itself.
    module->ClearResourceLevel();
    module->RequestMetrics({site}, false, Day0, Day0 + 7, 2, {});
    EXPECT_EQ(ended, endedBefore + 1);
    // The id of the earlier result must not survive, or a later load would read figures that
    // belong to another request.
    EXPECT_EQ(module->ResultId, COVAPIInvalidRecordID);
    EXPECT_TRUE(module->ResourceDataset->IsEmpty());
    EXPECT_TRUE(module->ResourceDataDataset->IsEmpty());
  }
}

// Checks the resource level and the UOM level against the same four days, then week grouping,
// clearing and the texts of empty datasets.
TEST_F(CapacityUtilizationDataTest, ResourceAndUOMDaysCarryInfiniteMarksRoundedDaysAndUtilisation) {
  // A storage resource of no resource group.
  const int32_t resource = Coded("BOStorageResource", "NOPROFILE-STORE"), pallet = Coded("BOCapacityUOM", "PALLET");
  ASSERT_NE(resource, COVAPIInvalidRecordID);
  ASSERT_NE(pallet, COVAPIInvalidRecordID);
  // No categories are needed here: the figures tested come from the UOM's day rows alone.
  const int32_t result = Result(resource, pallet, {}, {
      {Day0 + 0.75, 200, 100, 50, {}},           // 18:00: the next day
      {Day0 + 2 + 11.98 / 24, -1, -1, 40, {}},   // 11:59: the same day; no limit
      {Day0 + 4, 0, 0, 10, {}},                  // no capacity
      {Day0 + 5, 100, 80, 120, {}},              // over both
  });
  Load(result);
  TDataSet& series = *module->ResourceDataset;
  ASSERT_EQ(series.RecordCount(), 1);
  EXPECT_EQ(series.FieldByName(QStringLiteral("id"))->AsInteger(), resource);
  EXPECT_FALSE(Text(series, "code").isEmpty());
  EXPECT_EQ(loads, 0) << "every load start has its end";
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 100);

  // Fills the UOM list and the UOM's day rows of this resource; before this call only the resource
  // level is loaded.
  module->SelectResource(resource);
  TDataSet& uoms = *module->CapacityUOMDataset;
  ASSERT_EQ(uoms.RecordCount(), 1);
  EXPECT_EQ(Text(uoms, "code"), QStringLiteral("PALLET"));
  // Utilisation is used / available x 100 and a delta is used minus capacity. Day 1: 50 / 200
  // gives 25, and 50 - 100 = -50, 50 - 200 = -150. Day 2 has no limit, so utilisation is 0, while
  // the deltas subtract the stored -1: 40 + 1 = 41. Day 4 has capacity 0, so utilisation is 0
  // rather than a division by zero. Day 5: 120 / 100 gives 120, with deltas 40 and 20.
  const struct {
    TDateTime day;
    int infinite, infiniteMinCost;
    const char* available;
    double pct, minCostDelta, totalDelta;
  } rows[] = {
      {Day0 + 1, 0, 0, "200.00", 25, -50, -150},
      {Day0 + 2, 1, 1, "Infinite", 0, 41, 41},
      {Day0 + 4, 0, 0, "0.00", 0, 10, 10},
      {Day0 + 5, 0, 0, "100.00", 120, 40, 20},
  };
  // The casts give both elements one type, which the braced list needs for its deduction.
  for (TDataSet* data : {static_cast<TDataSet*>(module->ResourceDataDataset), static_cast<TDataSet*>(module->CapacityUOMDataDataset)}) {
    SCOPED_TRACE(data->Name().toStdString());
    ASSERT_EQ(data->RecordCount(), 4);
    // The rows are then walked in step with the table above, which therefore has to be in date
    // order.
    data->First();
    for (const auto& row : rows) {
      SCOPED_TRACE(row.available);
      EXPECT_DOUBLE_EQ(data->FieldByName(QStringLiteral("startDate"))->AsDateTime(), row.day);
      EXPECT_EQ(data->FieldByName(QStringLiteral("infiniteCapacity"))->AsInteger(), row.infinite);
      EXPECT_EQ(data->FieldByName(QStringLiteral("infiniteMinCost"))->AsInteger(), row.infiniteMinCost);
      EXPECT_EQ(Text(*data, "totalCapacityAvailable"), QLatin1String(row.available));
      EXPECT_DOUBLE_EQ(Value(*data, "pctUtilization"), row.pct);
      EXPECT_EQ(Text(*data, "capacityUOMCode"), QStringLiteral("PALLET"));
      // Storage has no warehouse from: "N/A" while rows exist.
      EXPECT_EQ(Text(*data, "fromWarehouseCode"), QStringLiteral("N/A"));
      EXPECT_EQ(Text(*data, "resourceGroupCode"), QStringLiteral("(none)"));
      // The deltas and capacityUOMId are checked on the UOM's rows only; the resource level is
      // checked for the shared fields and its resourceId.
      if (data == module->CapacityUOMDataDataset) {
        EXPECT_DOUBLE_EQ(Value(*data, "minCostDelta"), row.minCostDelta);
        EXPECT_DOUBLE_EQ(Value(*data, "totalCapacityDelta"), row.totalDelta);
        EXPECT_EQ(data->FieldByName(QStringLiteral("resourceId"))->AsInteger(), resource);
        EXPECT_EQ(data->FieldByName(QStringLiteral("capacityUOMId"))->AsInteger(), pallet);
      } else {
        EXPECT_EQ(data->FieldByName(QStringLiteral("resourceId"))->AsInteger(), resource);
      }
      data->Next();
    }
  }
  // Stepping past the end leaves the cursor on the last row, so this reads the day with 120
  // percent.
  EXPECT_EQ(Text(*module->CapacityUOMDataDataset, "pctUtilization"), ::PercentageToString(120, 1, false));

  // Week buckets sum the days; emptying the level empties them all.
  TOVMemoryDatasetBucketer& days = *module->ResourceDataDataset;
  // The grouping is changed while the dataset is closed, and Open then builds the buckets anew.
  days.Close();
  days.SetGroupMode(ovgrOneWeek);
  days.Open();
  EXPECT_LT(days.RecordCount(), 4);
  module->ClearResourceLevel();
  EXPECT_TRUE(days.IsEmpty());
  EXPECT_TRUE(module->ResourceDataset->IsEmpty());

  // A resource the result does not hold loads nothing; the texts of empty datasets stay empty.
  module->SelectResource(First("BOSite"));
  EXPECT_TRUE(uoms.IsEmpty());
  EXPECT_TRUE(module->CapacityUOMDataDataset->IsEmpty());
  // Starts with some text, so an empty result shows that the handler really wrote to it rather
  // than leaving it alone.
  QString text = QStringLiteral("unchanged");
  module->FromWarehouseCodeGetText(module->CapacityUOMDataDataset->FieldByName(QStringLiteral("fromWarehouseCode")), text, true);
  EXPECT_EQ(text, QString());
  module->ResourceGroupCodeGetText(module->CapacityUOMDataDataset->FieldByName(QStringLiteral("resourceGroupCode")), text, true);
  EXPECT_EQ(text, QString());
}

// Shows how week buckets treat days without a limit: one such day makes the whole week infinite,
// and the -1 marks are not added up as capacity.
TEST_F(CapacityUtilizationDataTest, AWeekOfNoCapacityWithUseIsOverItsCapacityAndAWeekWithAnInfiniteDayIsInfinite) {
  // Three weeks of one UOM, as the server gives a storage resource whose
  // bucket series starts on the second week's Monday with an unlimited
  // category: before it every day has capacity 0 and holds 10; from it
  // every day is infinite (-1) and holds 12.
  //   week 1: capacity 7 x 0 = 0, used 70, over its capacity by 70, utilisation 0 (no capacity);
  //   week 2: Sunday 0 and six infinite days: "Infinite", used 10 + 6 x 12 = 82, utilisation 0;
  //   week 3: seven infinite days: "Infinite", used 84.
  const int32_t resource = Coded("BOStorageResource", "NOPROFILE-STORE"), pallet = Coded("BOCapacityUOM", "PALLET");
  // The week bucket starts on a Sunday, so for a Monday Day0 this is Day0 - 8. Day d = 7 is then
  // the last one with capacity 0 and d = 8 is Day0 itself, the first without a limit.
  const TDateTime week = GetGroupDate(ovgrOneWeek, Day0 - 7);
  std::vector<TDayRow> days;
  for (int d = 0; d < 21; ++d) {
    const bool series = week + d >= Day0;
    // The 400 is the minimum cost capacity of the unlimited days; this test doesn't compare it.
    days.push_back({week + d, series ? -1.0 : 0.0, series ? 400.0 : 0.0, series ? 12.0 : 10.0, {}});
  }
  Load(Result(resource, pallet, {}, days));
  module->SelectResource(resource);
  TOVMemoryDatasetBucketer& weeks = *module->CapacityUOMDataDataset;
  weeks.Close();
  weeks.SetGroupMode(ovgrOneWeek);
  weeks.Open();
  // Week 1 has a delta of 70 - 0 = 70, yet its utilisation is 0 because there is no capacity to
  // divide by. An unlimited week has utilisation 0 whatever was used.
  const struct {
    const char* available;
    int infinite;
    double used, pct, totalDelta;
  } expected[] = {{"0.00", 0, 70, 0, 70}, {"Infinite", 1, 82, 0, 0}, {"Infinite", 1, 84, 0, 0}};
  ASSERT_EQ(weeks.RecordCount(), 3);
  weeks.First();
  for (const auto& w : expected) {
    SCOPED_TRACE(w.used);
    EXPECT_EQ(Text(weeks, "totalCapacityAvailable"), QLatin1String(w.available));
    EXPECT_EQ(weeks.FieldByName(QStringLiteral("infiniteCapacity"))->AsInteger(), w.infinite);
    // The use is summed over all seven days, with or without a limit, so it stays meaningful in an
    // infinite week.
    EXPECT_DOUBLE_EQ(Value(weeks, "capacityUsed"), w.used);
    EXPECT_DOUBLE_EQ(Value(weeks, "pctUtilization"), w.pct);
    // The delta is compared for the finite week only; the 0 listed for the other weeks is not
    // used.
    if (!w.infinite) EXPECT_DOUBLE_EQ(Value(weeks, "totalCapacityDelta"), w.totalDelta);
    weeks.Next();
  }
}

// Checks the category level, whose charted capacity is a running total within a day in the order
// own, rented, overflow.
TEST_F(CapacityUtilizationDataTest, CategoriesStackTheirCapacityDayByDayAndChartTheUseOnce) {
  const int32_t resource = First("BOStorageResource"), pallet = Coded("BOCapacityUOM", "PALLET");
  const int32_t own = Coded("BOCapacityCategory", "OWN"), rented = Coded("BOCapacityCategory", "RENTED"),
                overflow = Coded("BOCapacityCategory", "OVERFLOW");
  ASSERT_NE(overflow, COVAPIInvalidRecordID);
  // Day 1: 10, 5 and 2; day 2: no row of the second category; day 3: the
  // second category has no limit, the third stacks on the finite total.
  const int32_t result = Result(resource, pallet, {own, rented, overflow},
                                {{Day0 + 1, 17, 10, 12, {{10, 7}, {5, 4}, {2, 1}}},
                                 {Day0 + 2, 12, 10, 3, {{10, 3}, {None, 0}, {2, 0}}},
                                 {Day0 + 3, -1, 10, 30, {{10, 10}, {-1, 20}, {2, 0}}}});
  Load(result);
  module->SelectResource(resource);
  progress.clear();
  // Needs the resource selected before, since the categories belong to a UOM of that resource.
  module->SelectCapacityUOM(pallet);
  EXPECT_EQ(loads, 0);
  TDataSet& categories = *module->CategoryDataset;
  ASSERT_EQ(categories.RecordCount(), 3);
  EXPECT_EQ(Text(categories, "capacityUOMPcode"), QStringLiteral("PALLET"));
  EXPECT_EQ(categories.FieldByName(QStringLiteral("capacityUOMP"))->AsInteger(), pallet);
  TDataSet& data = *module->CategoryDataDataset;
  // Day 1 stacks to 10, 10 + 5 = 15 and 15 + 2 = 17. On day 2 the second category has no row, so
  // the third stands on 10 and reaches 12. On day 3 the second is charted as -1 and adds nothing,
  // so the third again reaches 10 + 2 = 12. The charted use sits on the first category's row (7,
  // 3, 10) and is 0 on the others, while the available text shows each category's own figure.
  const struct {
    int32_t category;
    TDateTime day;
    double charted, chartedUsed;
    const char* available;
  } rows[] = {
      {own, Day0 + 1, 10, 7, "10.00"},
      {own, Day0 + 2, 10, 3, "10.00"},
      {own, Day0 + 3, 10, 10, "10.00"},
      {rented, Day0 + 1, 15, 0, "5.00"},
      {rented, Day0 + 3, -1, 0, "Infinite"},
      {overflow, Day0 + 1, 17, 0, "2.00"},
      {overflow, Day0 + 2, 12, 0, "2.00"},
      {overflow, Day0 + 3, 12, 0, "2.00"},
  };
  // Three rows for own, two for rented because of its missing day, and three for overflow.
  ASSERT_EQ(data.RecordCount(), int(std::size(rows)));
  std::vector<std::tuple<int32_t, double, double, double, QString>> copied;
  for (data.First(); !data.Eof(); data.Next())
    copied.emplace_back(data.FieldByName(QStringLiteral("id"))->AsInteger(),
                        data.FieldByName(QStringLiteral("startDate"))->AsDateTime(), Value(data, "chartCalcCapacityAvailable"),
                        Value(data, "chartCapacityUsed"), Text(data, "capacityAvailable"));
  // Both lists are sorted by category id and day, a pair that occurs once per row, so the
  // comparison doesn't depend on the dataset's order or on the ids the demo assigned.
  std::sort(copied.begin(), copied.end(), [](auto& a, auto& b) {
    return std::pair(std::get<0>(a), std::get<1>(a)) < std::pair(std::get<0>(b), std::get<1>(b));
  });
  std::vector<std::tuple<int32_t, double, double, double, QString>> expected;
  for (const auto& row : rows)
    expected.emplace_back(row.category, row.day, row.charted, row.chartedUsed, QLatin1String(row.available));
  std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) {
    return std::pair(std::get<0>(a), std::get<1>(a)) < std::pair(std::get<0>(b), std::get<1>(b));
  });
  // Tuples compare their doubles exactly, which works because the capacities are small whole
  // numbers and both sides hold whole-day offsets from Day0.
  EXPECT_EQ(copied, expected);
  // The copying loop ended at Eof, so the cursor is put back on a row before fields are read.
  data.First();
  EXPECT_EQ(data.FieldByName(QStringLiteral("capacityUOMId"))->AsInteger(), pallet);
  EXPECT_EQ(data.FieldByName(QStringLiteral("resourceId"))->AsInteger(), resource);
  EXPECT_EQ(Text(data, "resourceGroupCode").isEmpty(), false);

  // Selecting the same UOM again loads nothing; another resource drops the categories' UOM.
  EXPECT_EQ(module->CurrentUOMId, pallet);
  // The handler is called directly instead of refreshing the transaction. It has to forget both
  // selections, because rows loaded before a refresh no longer count as current.
  module->ServiceTransactionAfterRefresh();
  EXPECT_EQ(module->CurrentResourceId, COVAPIInvalidRecordID);
  EXPECT_EQ(module->CurrentUOMId, COVAPIInvalidRecordID);
}

// The key names the table to search, and may carry a suffix for the role of the object; the id
// alone doesn't decide where the code comes from.
TEST_F(CapacityUtilizationDataTest, ObjectCodesComeFromTheLookUpTableOfTheKey) {
  auto sites = Library("BOSite", {"id", "uniqueCode"});
  const int32_t site = sites->FieldByName(QStringLiteral("id"))->AsInteger();
  const QString code = sites->FieldByName(QStringLiteral("uniqueCode"))->AsString();
  EXPECT_EQ(module->GetObjectCode(site, QStringLiteral("BOSite.Id")), code);
  // A site's id looked up under the item key finds nothing and gives an empty code, not an error.
  EXPECT_EQ(module->GetObjectCode(site, QStringLiteral("BOItem.Id")), QString());
  auto storages = Library("BOStorageResource", {"id", "uniqueCode"});
  const int32_t storage = storages->FieldByName(QStringLiteral("id"))->AsInteger();
  // A storage resource is found under its own class and under the general capacity resource key
  // alike.
  for (const char* key : {"BOStorageResource.Id", "BOCapacityResource.Id"})
    EXPECT_EQ(module->GetObjectCode(storage, QString::fromLatin1(key)),
              storages->FieldByName(QStringLiteral("uniqueCode"))->AsString());
  auto warehouses = Library("BOWarehouse", {"id", "uniqueCode"});
  // The From and To suffixes only tell the role of the warehouse; the three keys lead to the same
  // record and code.
  for (const char* key : {"BOWarehouse.Id", "BOWarehouse.Id.From", "BOWarehouse.Id.To"})
    EXPECT_EQ(module->GetObjectCode(warehouses->FieldByName(QStringLiteral("id"))->AsInteger(), QString::fromLatin1(key)),
              warehouses->FieldByName(QStringLiteral("uniqueCode"))->AsString());
}

// Follows the whole path with figures computed by the service: request, resource, UOM, categories.
// It depends on the demo giving its last transport both units and all three categories.
TEST_F(CapacityUtilizationDataTest, TheDemosLastTransportHasTwoUnitsAndAnUnlimitedCategory) {
  auto transports = Library("BOTransportResource", {"id"});
  // Picks the row by its position, so a transport added behind it in the demo data would change
  // what this test looks at.
  transports->Last();
  const int32_t transport = transports->FieldByName(QStringLiteral("id"))->AsInteger();
  module->OnStartService = [&](IOVDBService* service, int32_t parameter, const TOVDBServiceCallback& done) {
    const int32_t code = service->Start();
    if (code == 0) EXPECT_TRUE(PumpUntil([&] { return service->Get_Status() != OA_SERVICE_RUNNING; }, 60000));
    done(service, parameter, code, true);
  };
  module->RequestMetrics({transport}, true, Day0, Day0 + 14, 2, {});
  ASSERT_TRUE(module->IsResourceLoaded(transport));
  module->SelectResource(transport);
  QStringList units;
  // Stays -1 if no PALLET row is met; the comparison of the unit list below would report that
  // case.
  int32_t pallet = -1;
  TDataSet& uoms = *module->CapacityUOMDataset;
  for (uoms.First(); !uoms.Eof(); uoms.Next()) {
    units << Text(uoms, "code");
    if (Text(uoms, "code") == QLatin1String("PALLET")) pallet = uoms.FieldByName(QStringLiteral("id"))->AsInteger();
  }
  // Sorted before comparing, so the order in which the dataset lists the units doesn't matter.
  units.sort();
  EXPECT_EQ(units, (QStringList{QStringLiteral("M3"), QStringLiteral("PALLET")}));
  module->SelectCapacityUOM(pallet);
  QStringList categories;
  TDataSet& category = *module->CategoryDataset;
  for (category.First(); !category.Eof(); category.Next()) categories << Text(category, "code");
  categories.sort();
  EXPECT_EQ(categories, (QStringList{QStringLiteral("OVERFLOW"), QStringLiteral("OWN"), QStringLiteral("RENTED")}));
  // The overflow has no limit: drawn as the infinite mark on every day.
  TDataSet& data = *module->CategoryDataDataset;
  // Counts the overflow rows seen, because the checks inside the loop would pass unnoticed if
  // there were none.
  int infinite = 0;
  for (data.First(); !data.Eof(); data.Next())
    if (Text(data, "code") == QLatin1String("OVERFLOW")) {
      EXPECT_EQ(data.FieldByName(QStringLiteral("infiniteCapacity"))->AsInteger(), 1);
      // Charted as the bare mark -1, not as a total stacked on the other categories.
      EXPECT_DOUBLE_EQ(Value(data, "chartCalcCapacityAvailable"), -1);
      ++infinite;
    }
  EXPECT_GT(infinite, 0);
}
