// The Resource Utilization data module over the small demo: the calculated
// fields and texts of load points in buckets, in both view modes.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <map>

#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/resources_utilization_analysis/OVResourcesUtilisationDataModule_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/grids/RAMTableFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

constexpr double H = 3600;  // seconds

// Works on one module without a visible applet. A test writes rows with AddPoint into
// RUPointsRAMTable, sets the module's options, and calls Points() to reopen RUPointsMemoryDataset,
// which merges and calculates them. Value, IsNull and Text then read whatever record that dataset
// stands on, so they mean nothing before Points().
class ResourcesUtilisationDataTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // A failed ASSERT in the base leaves just the base's SetUp, so without this check the lines
    // below would go on with a missing transaction.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    // The variable is set before the module exists, so that a registry lookup made during its
    // creation already goes to the temporary directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    m_services = new TFormServicesDouble;
    m_services->Texts.insert(ReadStringTable(QStringLiteral(OV_RESOURCES_UTILIZATION_STRINGS)));
    // m_services is a plain pointer for typed access; this reference is what keeps the double
    // alive.
    m_servicesHold = m_services->GetUnknown();
    TModuleOwnerForm* owner = m_owner.Make(QStringLiteral("Owner"), m_servicesHold.get(), transaction.get());
    // The fixture never deletes the module. It belongs to the owner form and goes with
    // m_owner.Free(), after which the pointer is stale.
    module = TDataModule::Create<TOVResourcesUtilisationDataModule>(owner);
  }
  // Reverse order of SetUp: the owner form was given the transaction as a raw pointer, so it has
  // to go before the demo closes that transaction.
  void TearDown() override {
    m_owner.Free();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  // One point row of resource 7 on the day; fields not given are null.
  void AddPoint(TDateTime day, const std::map<QString, OleVariant>& values) {
    // The row is built in the order of the table's field definitions. Names are compared with
    // case, and a name that matches no field is dropped silently, so a misspelt key shows up as a
    // null field and not as an error.
    TOVRAMTable& table = *module->RUPointsRAMTable;
    std::vector<OleVariant> row;
    for (int i = 0; i < table.FieldDefs()->Count(); ++i) {
      const QString name = table.FieldDefs()->Items(i)->Name();
      const auto found = values.find(name);
      // Given values win over the defaults, so a test may also pass its own start or ResourceID.
      row.push_back(found != values.end() ? found->second
                    : name == "start"     ? OleVariant(day)
                    : name == "ResourceID" ? OleVariant(7)
                                           : OleVariant::Null());
    }
    AddValues(table, row);
  }
  // Closing and opening again makes the dataset take in rows and options changed since the last
  // call.
  TOVMemoryDatasetBucketer& Points() {
    TOVMemoryDatasetBucketer& points = *module->RUPointsMemoryDataset;
    points.Close();
    points.Open();
    points.First();
    return points;
  }
  double Value(const char* name) { return module->RUPointsMemoryDataset->FieldByName(name)->AsFloat(); }
  bool IsNull(const char* name) { return module->RUPointsMemoryDataset->FieldByName(name)->IsNull(); }
  QString Text(const char* name) { return module->RUPointsMemoryDataset->FieldByName(name)->DisplayText(); }

  TOVResourcesUtilisationDataModule* module = nullptr;

 private:
  QTemporaryDir m_registryDir;
  TFormServicesDouble* m_services = nullptr;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

// The calculated fields expected to be null on a global row and -1 on a row with use but no
// capacity. Threshold_Y and the two buffer fields are left out, because the test for infinite use
// makes no claim about them.
const char* const DetailFields[] = {"Setup_Y", "Production_Y", "Early_Y", "OnTime_Y", "Late_Y", "Confirmed_Y",
                                    "Released_Y", "Planned_Y", "Firm_Y", "AllocationCO_Y", "AllocationOthers_Y"};

}  // namespace

// With 8 h available and 9 h used, UsedPct is 32400 / 28800 = 112.5. At a threshold of 100 the
// overload is the 3600 s above 8 h, and 3600 / 28800 gives 12.5 %. At 125 the limit is 10 h, so 9
// h is no overload, nor is exactly 10 h. A threshold of 0 turns overload off altogether.
TEST_F(ResourcesUtilisationDataTest, UseAndOverloadOfABucketFollowCapacityAndThreshold) {
  EXPECT_EQ(module->Threshold, 100);
  EXPECT_EQ(module->Precision, 2);
  const struct {
    const char* name;
    double available, used;
    int32_t threshold;
    // Without capacity there is nothing to divide by: no use counts as 0 %, while some use gives
    // the marker -1, with Infinite set and the text to match.
    double usedPct, overload, overloadPct;
    bool infinite;
    const char* usedPctText;  // empty: not looked at
  } cases[] = {
      {"9 h of 8 h", 8 * H, 9 * H, 100, 112.5, 3600, 12.5, false, ""},
      {"9 h of 8 h at 125 %", 8 * H, 9 * H, 125, 112.5, 0, 0, false, ""},
      {"exactly at the threshold", 8 * H, 10 * H, 125, 125, 0, 0, false, "125 %"},
      {"no capacity, no use", 0, 0, 100, 0, 0, 0, false, "0 %"},
      {"no capacity, some use", 0, 2 * H, 100, -1, 0, 0, true, "Infinite"},
      {"no threshold", 8 * H, 9 * H, 0, 112.5, 0, 0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows of the previous case would fall into the same bucket or add a second one, so the
    // table is emptied first.
    module->RUPointsRAMTable->ClearTable();
    AddPoint(EncodeDate(2026, 3, 2), {{"available", c.available}, {"used", c.used}});
    module->Threshold = c.threshold;
    ASSERT_EQ(Points().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Value("UsedPct"), c.usedPct);
    EXPECT_DOUBLE_EQ(Value("Overload"), c.overload);
    EXPECT_DOUBLE_EQ(Value("OverloadPct"), c.overloadPct);
    EXPECT_EQ(module->RUPointsMemoryDataset->FieldByName("Infinite")->AsBoolean(), c.infinite);
    if (*c.usedPctText) EXPECT_EQ(Text("UsedPct"), c.usedPctText);
    // A global row carries no detail.
    for (const char* field : DetailFields) EXPECT_TRUE(IsNull(field)) << field;
    // Missing detail has to stay null with an empty text, so that it can't be mistaken for a real
    // 0.
    for (const char* field : {"setup", "OnTime", "Confirmed", "AllocationOthers", "Threshold_Y", "WorkBuffer_Y"}) {
      EXPECT_TRUE(IsNull(field)) << field;
      EXPECT_EQ(Text(field), QString()) << field;
    }
  }
}

// The parts not stored are what remains of the 10 h used: setup is 10 - 6 production = 4, on time
// is 10 - 2 early - 2 late = 6, confirmed is 10 - 2 planned - 2 firm - 1 released = 5, and other
// allocations are 10 - 4 = 6. In percent of 16 h these are 25, 37.5, 31.25 and 37.5.
TEST_F(ResourcesUtilisationDataTest, DetailedBucketsSplitTheUsedTimeInEitherUnit) {
  // Two days of one week: 16 h available, 10 h used, of which 6 h production.
  for (int day : {2, 3})
    AddPoint(EncodeDate(2026, 3, day),
             {{"available", 8 * H}, {"used", 5 * H}, {"Production", 3 * H}, {"Early", 1 * H}, {"Late", 1 * H},
              {"Planned", 1 * H}, {"Firm", 1 * H}, {"Released", 0.5 * H}, {"AllocationCO", 2 * H},
              {"WorkBuffer", 3 * H}, {"WorkBufferCount", 2}, {"TimeBuffer", 0.0}, {"TimeBufferCount", 0}});
  module->RUPointsMemoryDataset->Close();
  module->RUPointsMemoryDataset->SetGroupMode(ovgrOneWeek);
  // The bucketer and the module each hold a group mode; the test sets both to the same week.
  module->GroupMode = ovgrOneWeek;
  const struct {
    uint8_t viewMode;
    double threshold, setup, production, onTime, confirmed, others;
    const char* setupText;
  } cases[] = {
      {0, 100, 25, 37.5, 37.5, 31.25, 37.5, "25 %"},  // percent of 16 h
      {1, 16, 4, 6, 6, 5, 6, "4.00"},                 // hours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.viewMode));
    module->ViewMode = c.viewMode;
    ASSERT_EQ(Points().RecordCount(), 1);
    // The plain field stays in seconds in both view modes; the unit changes in the _Y fields.
    EXPECT_DOUBLE_EQ(Value("setup"), 4 * H);
    // The threshold of 100 % is drawn in the unit of the view: 100 in percent, 16 in hours, which
    // is all of the available time.
    EXPECT_DOUBLE_EQ(Value("Threshold_Y"), c.threshold);
    EXPECT_DOUBLE_EQ(Value("Setup_Y"), c.setup);
    EXPECT_DOUBLE_EQ(Value("Production_Y"), c.production);
    EXPECT_DOUBLE_EQ(Value("OnTime_Y"), c.onTime);
    EXPECT_DOUBLE_EQ(Value("Confirmed_Y"), c.confirmed);
    EXPECT_DOUBLE_EQ(Value("AllocationOthers_Y"), c.others);
    EXPECT_TRUE(Text("Setup_Y").startsWith(c.setupText)) << Text("Setup_Y").toStdString();
    // 6 h of work buffer over the week's 4 buffered orders; no time-buffered order is no division.
    EXPECT_DOUBLE_EQ(Value("WorkBuffer_Y"), 1.5);
    // The buffer averages don't follow the view mode: the same hours are expected in the percent
    // case.
    EXPECT_DOUBLE_EQ(Value("TimeBuffer_Y"), 0.0);
  }
  EXPECT_TRUE(Text("setup").startsWith("4.00")) << Text("setup").toStdString();
  // The bucket shows as its week's first day in the week format.
  const TDateTime weekStart = GetGroupDate(ovgrOneWeek, EncodeDate(2026, 3, 3));
  EXPECT_EQ(Text("start"), FormatDateTime(GetGroupDateFormat(ovgrOneWeek), weekStart));
}

// The marker doesn't depend on a part's own time: Early is 0 here and Production is 1 h, yet both
// give -1.
TEST_F(ResourcesUtilisationDataTest, UseWithoutCapacityMarksEveryDetailValueInfinite) {
  AddPoint(EncodeDate(2026, 3, 2), {{"available", 0.0}, {"used", 2 * H}, {"Production", 1 * H}, {"Early", 0.0},
                                    {"Late", 0.0}, {"AllocationCO", 0.0}});
  for (uint8_t mode : {0, 1}) {
    SCOPED_TRACE(int(mode));
    module->ViewMode = mode;
    Points();
    EXPECT_DOUBLE_EQ(Value("UsedPct"), -1);
    for (const char* field : DetailFields) EXPECT_DOUBLE_EQ(Value(field), -1) << field;
    if (mode == 0) EXPECT_EQ(Text("Production_Y"), "Infinite");
  }
  // The loop leaves the module in the hours view, so this shows that UsedPct keeps its text there
  // too.
  EXPECT_EQ(Text("UsedPct"), "Infinite");
}
