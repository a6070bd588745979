// The Financial Performance monitor: its derived figures and dollar-days
// texts without a server, and its two services over the small demo.

#include <gtest/gtest.h>

#include "controls/OVDBEdit_CMP.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/planmonitor/OVCashFlowPerformance_FRM.h"
#include "tests/plugins/PlanMonitorFixture.h"

namespace {

// Checks the monitor from the inside out: first the pure functions that derive totals and format
// dollar-days, then the form with its data module. The form test wraps the module's
// OnStartDBService hook so that one service reports failure, runs, puts the hook back and runs
// again. The module's result ids and tables carry the outcome to the edits, which should stay
// blank until both services have succeeded.
TEST(CashFlowFiguresTest, TotalsBalanceThroughputAndRatiosWithoutABaseAreZero) {
  // In the first row income is 100 + 50 + 25 = 175 and outgoings are 60 + 40 + 10 = 110, leaving a
  // balance of 65. Throughput takes only the 60 off income, giving 115. The fifth input divides
  // the first ratio and the seventh the second, as in 115 / 230 = 0.5; a zero divisor must give 0,
  // not infinity.
  const struct {
    TOVCashFlowStoredFigures in;
    TOVCashFlowDerivedFigures out;
  } cases[] = {
      {{100, 50, 25, 60, 40, 10, 0}, {175, 110, 65, 115, 115.0 / 40, 0}},
      {{100, 50, 25, 60, 0, 10, 230}, {175, 70, 105, 115, 0, 0.5}},
      {{0, 0, 0, 30, 0, 0, 0}, {0, 30, -30, -30, 0, 0}},
  };
  for (const auto& c : cases) {
    const TOVCashFlowDerivedFigures d = DeriveCashFlowFigures(c.in);
    EXPECT_DOUBLE_EQ(d.totalIncoming, c.out.totalIncoming);
    EXPECT_DOUBLE_EQ(d.totalOutgoing, c.out.totalOutgoing);
    EXPECT_DOUBLE_EQ(d.totalBalance, c.out.totalBalance);
    EXPECT_DOUBLE_EQ(d.throughput, c.out.throughput);
    EXPECT_DOUBLE_EQ(d.ratioThroughputOperatingExpense, c.out.ratioThroughputOperatingExpense);
    EXPECT_DOUBLE_EQ(d.ratioThroughputInventory, c.out.ratioThroughputInventory);
  }
}

TEST(CashFlowFiguresTest, DollarDaysAreTheWholeAmountGroupedWithoutSymbol) {
  TFormatSettings english;
  TFormatSettings german = english;
  german.ThousandSeparator = u'.';
  // The foreign currency text and format are set so that a symbol leaking into the result would
  // show up as a mismatch.
  german.DecimalSeparator = u',';
  german.CurrencyString = QStringLiteral("EUR");
  german.CurrencyFormat = 3;
  // The fraction is cut off, not rounded: 999.99 gives 999, and -1500.5 gives -1.500 because the
  // cut goes toward zero.
  const struct {
    double value;
    const TFormatSettings* settings;
    const char* text;
  } cases[] = {{1234567.89, &english, "1,234,567"}, {1234567.89, &german, "1.234.567"},
               {999.99, &english, "999"},           {0, &english, "0"},
               {-1500.5, &german, "-1.500"}};
  for (const auto& c : cases) EXPECT_EQ(DollarDaysText(c.value, *c.settings), QLatin1String(c.text)) << c.value;
}

class CashFlowPerformanceTest : public PlanMonitorFixture {
 protected:
  TOVCashFlowPerformanceForm* OpenCashFlow() {
    return OpenMonitor<TOVCashFlowPerformanceForm>(FinancialPerformanceVerbGUID);
  }
};

TEST_F(CashFlowPerformanceTest, FiguresOnlyOnceBothServicesAnswered) {
  TOVCashFlowPerformanceForm* applet = OpenCashFlow();
  ASSERT_TRUE(applet);
  TOVCashFlowPerformanceDataModule* module = applet->CashFlowModule();
  EXPECT_TRUE(applet->SiteFilterLabel->isVisible());
  EXPECT_FALSE(applet->BuyerRadioButton->isVisible());
  EXPECT_TRUE(applet->DrillDownVerbs.isEmpty()) << "no Profitability loaded, no button";
  // The inventory service fails: no figure.
  auto start = module->OnStartDBService;
  // The original hook is captured by value, since the member it came from is being overwritten.
  // The inventory service never starts: its callback is told at once that it failed, while the
  // other service goes through the real hook.
  module->OnStartDBService = [start](IOVDBService* service, int32_t job, const TOVDBServiceCallback& done) {
    if (service->Get_Name() == QLatin1String("Inventory Performance Metrics")) return done(service, job, 1, false);
    start(service, job, done);
  };
  // A fatal failure inside RunAll only leaves that helper, so the macro is needed to end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  // One service did deliver a result id, yet both tables must remain closed: half an answer is not
  // shown.
  EXPECT_NE(module->CashFlowResultId, int32_t(COVAPIInvalidRecordID));
  EXPECT_EQ(module->InventoryResultId, int32_t(COVAPIInvalidRecordID));
  EXPECT_FALSE(module->CashFlowPerformanceTable->Active());
  EXPECT_FALSE(module->InventoryPerformanceTable->Active());
  auto* total = applet->findChild<TOVDBEdit*>(QStringLiteral("totalIncomingDBEdit"));
  ASSERT_TRUE(total);
  EXPECT_EQ(total->Text(), QString());
  // Both: every page shows the answer's figures.
  module->OnStartDBService = start;
  ASSERT_NO_FATAL_FAILURE(RunAll(applet));
  TOVTable& cash = *module->CashFlowPerformanceTable;
  ASSERT_TRUE(cash.Active());
  ASSERT_TRUE(module->InventoryPerformanceTable->Active());
  // The open row must be the one the service returned, not just some row of the table.
  EXPECT_EQ(cash.GetRecordID(), module->CashFlowResultId);
  auto value = [&cash](const char* name) { return cash.FieldByName(QString::fromLatin1(name))->AsFloat(); };
  EXPECT_GT(value("totalSalesRevenues"), 0);
  // The total is checked against its parts with a tolerance of 0.01, as the values come back as
  // floating-point numbers.
  EXPECT_NEAR(value("totalIncoming"),
              value("totalSalesRevenues") + value("totalForecastRevenues") + value("totalTransferOutValue"), 0.01);
  EXPECT_NEAR(value("totalBalance"), value("totalIncoming") - value("totalOutgoing"), 0.01);
  // The count keeps the loop honest: without it, a form on which no edit was found would pass.
  int edits = 0;
  for (QWidget* widget : applet->findChildren<QWidget*>()) {
    auto* edit = dynamic_cast<TOVDBEdit*>(widget);
    if (!edit) continue;
    ++edits;
    // Stops before the data set pointer is used below, and names the edit that isn't bound.
    ASSERT_TRUE(edit->DataSource() && edit->DataSource()->DataSet()) << edit->Name().toStdString();
    TDataSet* table = edit->DataSource()->DataSet();
    EXPECT_EQ(edit->Text(), table->FieldByName(edit->DataField())->DisplayText()) << edit->DataField().toStdString();
    EXPECT_FALSE(edit->Text().isEmpty()) << edit->DataField().toStdString();
  }
  EXPECT_EQ(edits, 23);
  auto* tddEdit = applet->findChild<TOVDBEdit*>(QStringLiteral("throughputDollarDaysDBEdit"));
  ASSERT_TRUE(tddEdit);
  const QString tdd = tddEdit->Text();
  // Uses the format settings in force during the run, so the check doesn't depend on one locale's
  // symbols.
  EXPECT_FALSE(tdd.contains(FormatSettings().CurrencyString)) << tdd.toStdString();
  EXPECT_FALSE(tdd.contains(FormatSettings().DecimalSeparator)) << tdd.toStdString();
  // Each service had the horizon and no filter.
  for (TOVDBService* service : {module->CashFlowPerformanceService, module->InventoryPerformanceService}) {
    EXPECT_EQ(Argument(service, 0).ToDouble(), module->HorizonStart);
    EXPECT_EQ(Argument(service, 1).ToDouble(), module->ServiceEndDate());
    // Either form of an absent value counts as no filter.
    EXPECT_TRUE(Argument(service, 2).IsNull() || Argument(service, 2).IsEmpty());
  }
}

}  // namespace
