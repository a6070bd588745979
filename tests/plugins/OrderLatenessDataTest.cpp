// The order lateness data module with points written in the test: lateness
// in days by class and mode, the extremes, the bubble radii, the type texts.

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include "data/OVAPI_UNT.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/deliveryanalysis/OVOrderLatenessDataModule_DM.h"
#include "tests/data/DemoFixture.h"
#include "tests/plugins/ModuleOwnerScope.h"

namespace {

using TModule = TOVOrderLatenessDataModule;

// Order type codes as stored in the OrderType field; OrderTypeText gives a text for each of these
// five.
constexpr int32_t kLine = 8, kForecast = 12, kPurchase = 29, kDistribution = 11, kManufacturing = 18;

// The tests fill this by position, so the member order is part of every point list: {kLine, 0, -3,
// 0, 10, 20, 5} is committed -3 days, shipment 10, revenue 20, profit 5. Omitted trailing members
// keep their defaults.
struct TLatePoint {
  int32_t cls = kLine;
  double due = 0, committed = 0, requested = 0;  // days
  double shipment = 0, revenue = 0, profit = 0;
  bool hide = false;
};

class OrderLatenessData : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    ASSERT_TRUE(m_registryDir.isValid());
    // The variable belongs to the whole process, so TearDown unsets it again.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    m_transaction = new TOVTransactionInterface;
    m_transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
    auto* services = new TFormServicesDouble;
    services->Texts = ReadStringTable(QStringLiteral(OV_DELIVERY_STRINGS));
    // Keeps a reference for the whole test, as the owner form below is handed only a bare pointer.
    m_servicesHold = services->GetUnknown();
    TModuleOwnerForm* owner = m_owner.Make(QStringLiteral("OrderLateness"), m_servicesHold.get(), m_transaction.get());
    module = TDataModule::Create<TModule>(owner);
    module->TypeStatusMapper = ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
    module->InitPriorityLookup();
    module->PointsDataset->Open();
  }
  // Runs against the order of SetUp: the owner form goes before the transaction it was given, and
  // the base fixture last because the transaction's parent came from its session.
  void TearDown() override {
    module = nullptr;
    m_owner.Free();
    m_transaction.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  // Appends one row, lifting the read-only state of the points just for the insert. Lateness goes
  // in as whole seconds, so 2 days is stored as 172800 and a fraction of a second is cut off.
  void Add(const TLatePoint& p) {
    TOVMemoryDataset& points = *module->PointsDataset;
    module->SetPointsReadOnly(false);
    points.Append();
    auto set = [&points](const char* name, const OleVariant& value) {
      points.FieldByName(QString::fromLatin1(name))->SetValue(value);
    };
    set("OrderID", OleVariant(int32_t(points.RecordCount() + 1)));
    set("OrderType", OleVariant(p.cls));
    set("LatenessOnDue", OleVariant(int32_t(p.due * 86400)));
    set("LatenessOnCommitted", OleVariant(int32_t(p.committed * 86400)));
    set("LatenessOnRequested", OleVariant(int32_t(p.requested * 86400)));
    set("Shipment", OleVariant(p.shipment));
    set("Revenue", OleVariant(p.revenue));
    set("profit", OleVariant(p.profit));
    set("hide", OleVariant(p.hide));
    points.Post();
    module->SetPointsReadOnly(true);
  }
  // Adds to the rows already there; a test that wants a fresh set must empty the table first. The
  // extremes come before the refresh because the calculated Radius depends on them.
  void Fill(std::initializer_list<TLatePoint> points) {
    for (const TLatePoint& p : points) Add(p);
    module->ComputeExtremes();
    module->PointsDataset->Refresh();
  }
  // The calculated field of every point, in table order.
  std::vector<double> Column(const char* name) {
    // The walk leaves the dataset at its end, so callers go back with First() before they use a
    // current row.
    std::vector<double> values;
    TOVMemoryDataset& points = *module->PointsDataset;
    for (points.First(); !points.Eof(); points.Next())
      values.push_back(points.FieldByName(QString::fromLatin1(name))->AsFloat());
    return values;
  }

  TModule* module = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<TOVTransactionInterface> m_transaction;
  ComPtr<IUnknown> m_servicesHold;
  TModuleOwnerScope<TModuleOwnerForm> m_owner;
};

// With 1, 2 and 3 days the result tells which date was used. Order mode 0 takes committed for
// reference 0, requested for 1 and due for another value such as 7; forecasts and order mode 1
// give due in every case listed.
TEST_F(OrderLatenessData, LatenessFollowsClassOrderModeAndReferenceMode) {
  // due 1, committed 2, requested 3 days late.
  const struct {
    int32_t cls;
    uint8_t orderMode, referenceMode;
    double expected;
  } cases[] = {
      {kLine, 0, 0, 2},     {kLine, 0, 1, 3},         {kLine, 0, 7, 1},      {kForecast, 0, 0, 1},
      {kForecast, 0, 1, 1}, {kPurchase, 1, 0, 1},     {kPurchase, 1, 1, 1},  {kLine, 1, 1, 1},
      {kManufacturing, 0, 1, 3} /* not a forecast: the demand reference applies */};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cls << " mode " << int(c.orderMode) << " ref " << int(c.referenceMode));
    module->OrderMode = c.orderMode;
    module->ReferenceMode = c.referenceMode;
    // Each case needs a table with its own point only, since Fill appends and
    // Column("lateness").at(0) reads the first row.
    module->PointsDataset->First();
    while (!module->PointsDataset->IsEmpty()) module->PointsDataset->Delete();
    Fill({{c.cls, 1, 2, 3}});
    module->PointsDataset->First();
    // The same rule is checked twice: by a direct call with seconds in the order due, committed,
    // requested, and through the calculated field of the stored row.
    EXPECT_DOUBLE_EQ(module->LatenessInDays(86400, 2 * 86400, 3 * 86400), c.expected);
    EXPECT_DOUBLE_EQ(Column("lateness").at(0), c.expected);
  }
}

TEST_F(OrderLatenessData, ExtremesCountThePointsBeyondTheThreshold) {
  // Reference mode 0 selects the committed lateness, so the three points count as -3, 1 and 5
  // days.
  module->ReferenceMode = 0;
  const std::initializer_list<TLatePoint> points = {
      {kLine, 0, -3, 0, 10, 20, 5}, {kLine, 0, 1, 0, 40, 10, -2}, {kLine, 0, 5, 0, 30, 50, 8}};
  // Threshold 0 counts early and late alike.
  module->ProblemType = 2;
  module->OnTimeThreshold = 0;
  Fill(points);
  EXPECT_DOUBLE_EQ(module->MinLateness, -3);
  EXPECT_DOUBLE_EQ(module->MaxLateness, 5);
  EXPECT_DOUBLE_EQ(module->MinShipment, 10);
  EXPECT_DOUBLE_EQ(module->MaxShipment, 40);
  EXPECT_DOUBLE_EQ(module->MinRevenue, 10);
  EXPECT_DOUBLE_EQ(module->MaxRevenue, 50);
  EXPECT_DOUBLE_EQ(module->MinProfit, -2);
  EXPECT_DOUBLE_EQ(module->MaxProfit, 8);
  // Late beyond 2 days: only the last point.
  module->OnTimeThreshold = 2;
  module->ComputeExtremes();
  EXPECT_DOUBLE_EQ(module->MinLateness, 5);
  EXPECT_DOUBLE_EQ(module->MaxShipment, 30);
  EXPECT_DOUBLE_EQ(module->MinShipment, 30);
  // Early below 2 days: the first two.
  module->ProblemType = 0;
  module->ComputeExtremes();
  EXPECT_DOUBLE_EQ(module->MinLateness, -3);
  EXPECT_DOUBLE_EQ(module->MaxLateness, 1);
  EXPECT_DOUBLE_EQ(module->MaxShipment, 40);
  // None counted: all zero.
  module->OnTimeThreshold = -5;
  module->ComputeExtremes();
  EXPECT_DOUBLE_EQ(module->MinLateness, 0);
  EXPECT_DOUBLE_EQ(module->MaxShipment, 0);
}

// The radius is (0.1 + 0.9 * share) * span, the share being the value over the largest value: 50
// of 100 gives 0.55 * 8 = 4.4. A negative value has share 0, so -10 gets the same size as 0.
TEST_F(OrderLatenessData, RadiusScalesTheValueByTheLatenessSpan) {
  module->OnTimeThreshold = 0;
  // Lateness -2 .. 6 (span 8); values 0, 50, 100 and -10.
  Fill({{kLine, 0, -2, 0, 0}, {kLine, 0, 6, 0, 50}, {kLine, 0, 1, 0, 100}, {kLine, 0, 3, 0, -10, 0, 0, true}});
  const std::vector<double> radius = Column("Radius");
  EXPECT_DOUBLE_EQ(radius[0], 0.8) << "value 0: a tenth of the span";
  EXPECT_DOUBLE_EQ(radius[1], (0.1 + 0.9 * 0.5) * 8);
  EXPECT_DOUBLE_EQ(radius[2], 8);
  EXPECT_DOUBLE_EQ(radius[3], -0.8) << "a hidden point carries the negative radius";
  // Value mode profit: all profits equal (0) share 1.
  module->OrderValueMode = 2;
  module->PointsDataset->Refresh();
  for (double r : Column("Radius")) EXPECT_DOUBLE_EQ(std::fabs(r), 8);
}

// With one common lateness, maximum minus minimum would be 0 and the bubbles would vanish; -4
// gives a span of 4 instead. The value 10 then has share 10 / 20 and radius 0.55 * 4 = 2.2. Only a
// common lateness of 0 leaves radius 0.
TEST_F(OrderLatenessData, EqualLatenessTakesTheLatenessItselfAsSpan) {
  module->OnTimeThreshold = 0;
  Fill({{kLine, 0, -4, 0, 10}, {kLine, 0, -4, 0, 20}});
  EXPECT_EQ(Column("Radius"), (std::vector<double>{(0.1 + 0.9 * 0.5) * 4, 4})) << "negative span made absolute";
  module->PointsDataset->First();
  while (!module->PointsDataset->IsEmpty()) module->PointsDataset->Delete();
  Fill({{kLine, 0, 0, 0, 10}, {kLine, 0, 0, 0, 20}});
  EXPECT_EQ(Column("Radius"), (std::vector<double>{0, 0}));
}

TEST_F(OrderLatenessData, TypeTextsPriorityLookupAndLatenessTexts) {
  const std::pair<int32_t, const char*> texts[] = {{kLine, "Customer Order"},       {kForecast, "Forecast"},
                                                   {kPurchase, "Purchase Order"},    {kDistribution, "Distribution Order"},
                                                   {kManufacturing, "Manufacturing Order"}, {60, ""}};
  // Code 60 has no text and must give an empty string.
  for (const auto& [cls, text] : texts) EXPECT_EQ(module->OrderTypeText(cls), QLatin1String(text)) << cls;
  Fill({{kDistribution, 1, 2}});
  TOVMemoryDataset& points = *module->PointsDataset;
  points.First();
  EXPECT_EQ(points.FieldByName("OrderType")->DisplayText(), "Distribution Order");
  EXPECT_EQ(points.FieldByName("OrderType")->DisplayLabel(), "Type");
  // Unit and precision take effect when the text is read; no refresh is needed. The committed 2
  // days are the lateness shown.
  module->DurationUnit = ovduHour;
  module->Precision = 0;
  EXPECT_EQ(points.FieldByName("lateness")->DisplayText(), DurationToStr(2 * 86400, 0, ovduHour));
  module->SetPointsReadOnly(false);
  points.Edit();
  // The priority text is looked up from this ID through the table that InitPriorityLookup prepared
  // in SetUp.
  points.FieldByName("PriorityLegendID")->SetAsInteger(5);
  points.Post();
  module->SetPointsReadOnly(true);
  EXPECT_EQ(points.FieldByName("priority")->AsString(), "Medium");
  // Switching the points back to read-only does not lock every field: WarehouseItemID stays
  // writable.
  EXPECT_TRUE(points.FieldByName("OrderCode")->ReadOnly());
  EXPECT_FALSE(points.FieldByName("WarehouseItemID")->ReadOnly());
}

}  // namespace
