// The cash-flow analysis plug-in: the profitability data module over result
// rows written into its own transaction, and the Profitability applet over the
// small demo beside the core plug-in; the Financial Performance monitor's
// drill-down into it.

#include <gtest/gtest.h>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChart_CMP.h"
#include "controls/OVAppletTool_CMP.h"
#include "controls/OVDragDropListView_CMP.h"
#include "framework/OVViewForm_FRM.h"
#include "grids/OVColumnChooserDialog_CMP.h"
#include "grids/OVMemoryDatasetBucketer_CMP.h"
#include "platform/chart/ChartSeries.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/DBGrids.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/extras/IniOut.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/cashflow_analysis/OVCashFlowAnalysisPlugIn_CO.h"
#include "plugins/cashflow_analysis/OVProfitabilityForm_FRM.h"
#include "plugins/core/OVCorePlugIn_TLB.h"
#include "plugins/inventory_analysis/OVHintChartForm_FRM.h"
#include "plugins/planmonitor/OVCashFlowPerformance_FRM.h"
#include "tests/plugins/PlanMonitorFixture.h"

namespace {

// One day's amounts of a result row.
struct TDay {
  double at;  // day number with its time of day
  // The order matters: WriteResult copies these six by position into the result fields. The first
  // three add up to a day's revenues and the last three to its expenses.
  double transferIn, sales, forecast, operation, purchase, transferOut;
};

// Puts the cash-flow plug-in on top of the plan monitor fixture and holds the helpers the tests
// share. A typical test opens the applet, then either writes result rows itself and loads them, or
// drops sites on the applet and waits for the service. It then reads the data set, the menus or
// the panels.
class ProfitabilityTest : public PlanMonitorFixture {
 protected:
  void SetUp() override {
    PlanMonitorFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the plug-in would be added to a half-built fixture.
    if (HasFatalFailure()) return;
    services->Texts.insert(ReadStringTable(QStringLiteral(OV_CASH_FLOW_STRINGS)));
    m_cashFlow = AddPlugIn(new TOVCashFlowAnalysisPlugIn);
    // The profitability verb has to be listed here for the monitor's drill-down to open it. The
    // drill-down test takes it out again and expects the click to do nothing.
    Browser()->Available << ColorServiceVerbGUID << ColorOptionsPageVerbGUID << ProfitabilityVerbGUID;
  }
  // The base goes first, so this reference still holds the plug-in while the base takes down what
  // it set up.
  void TearDown() override {
    PlanMonitorFixture::TearDown();
    m_cashFlow.Reset();
  }
  // Executes the plug-in's verb on the view's container and turns the returned identity into the
  // form. It can return null, so each caller asserts the result before using it. The horizon is
  // fixed to that of the demo data, which keeps results independent of the current date.
  TOVProfitabilityForm* OpenProfitability() {
    const OleVariant identity = m_cashFlow->FindVerbByGUID(ProfitabilityVerbGUID)->Execute(OleVariant(Container(view)));
    auto* applet = identity.IsNull() ? nullptr : dynamic_cast<TOVProfitabilityForm*>(FormOf(identity));
    // Without an applet, the lines the services logged are reported as failures, so the cause
    // shows up beside the caller's failed assertion.
    if (!applet)
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
    if (applet) {
      applet->SetBounds(0, 0, 1000, 640);
      applet->Show();
      applet->HorizonOptions->Set_Mode(0);
      applet->HorizonOptions->Set_AbsoluteStart(Day(orvane::demo::kHorizonStart));
      applet->HorizonOptions->Set_AbsoluteEnd(Day(orvane::demo::kHorizonEnd));
      // Called after the mode and both dates are set, so that the applet takes up the complete
      // horizon. Tests later pass its HorizonStart and HorizonEnd to the service.
      applet->ReadHorizon();
    }
    QCoreApplication::processEvents();
    return applet;
  }
  // A result object with the days in the module's transaction; its id.
  static int32_t WriteResult(TOVProfitabilityDatamodule* module, const std::vector<TDay>& days) {
    // Writes one header row and then its day rows, all in the module's own transaction.
    // LoadResults rolls that transaction back, so an id serves for one load only and every load
    // needs a fresh WriteResult.
    TOVTable header(nullptr);
    header.SetTransaction_(module->ServiceTransaction);
    header.SetTableName(QStringLiteral("BOPAEDailyCashFlow"));
    header.AddFieldByName(QStringLiteral("id"));
    header.Open();
    header.Append();
    header.Post();
    // The id is read after Post and before any day row is written, because each day row refers to
    // its header through it.
    const int32_t id = header.GetRecordID();
    TOVTable rows(nullptr);
    rows.SetTransaction_(module->ServiceTransaction);
    rows.SetTableName(QStringLiteral("BOPAEDailyCashFlowData"));
    // The first two fields are the link to the header and the date. The other six must stay in the
    // order of the values array below, since they are matched by index.
    const char* const fields[] = {"PAEDailyCashFlowP", "startDate", "incomingTransfer", "incomingSales",
                                  "incomingForecastedSales", "outgoingOperationCost", "outgoingPurchase",
                                  "outgoingTransfer"};
    for (const char* field : fields) rows.AddFieldByName(QString::fromLatin1(field));
    rows.Open();
    for (const TDay& d : days) {
      rows.Append();
      rows.FieldByName(QStringLiteral("PAEDailyCashFlowP"))->SetAsInteger(id);
      rows.FieldByName(QStringLiteral("startDate"))->SetAsDateTime(d.at);
      const double values[] = {d.transferIn, d.sales, d.forecast, d.operation, d.purchase, d.transferOut};
      // The offset of 2 skips the link and the date: i = 0 writes transferIn to incomingTransfer,
      // and i = 5 writes transferOut to outgoingTransfer.
      for (int i = 0; i < 6; ++i) rows.FieldByName(QString::fromLatin1(fields[i + 2]))->SetAsFloat(values[i]);
      rows.Post();
    }
    return id;
  }
  // Each inner vector is day, revenues, expenses and balance, the layout of the expected rows in
  // the tests. It moves the data set's own cursor and leaves it at the end; an empty data set
  // gives an empty vector.
  static std::vector<std::vector<double>> Rows(TDataSet& data) {
    std::vector<std::vector<double>> out;
    for (data.First(); !data.Eof(); data.Next()) {
      std::vector<double> row;
      for (const char* field : {"startDate", "incomingCash", "outgoingCash", "cumul"})
        row.push_back(data.FieldByName(QString::fromLatin1(field))->AsFloat());
      out.push_back(row);
    }
    return out;
  }
  // A drag of the site selector's kind carrying the keys.
  void Drop(TOVProfitabilityForm* applet, std::initializer_list<std::pair<const char*, int32_t>> keys) {
    // The drag data comes from the publisher form, so a test must set m_publisher with Open()
    // before it drops anything. The data is cleared first so that keys of an earlier drop don't
    // come along.
    ComPtr<IOVMasterData> dragged = m_publisher->GetMasterInterface();
    dragged->Clear();
    for (const auto& [key, id] : keys) dragged->Add(QString::fromLatin1(key), 0, OleVariant(id));
    // A failed assertion here leaves only this helper. A test that must stop as well wraps the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(applet->AcceptsDrag(dragged.get()));
    applet->DropMasterData(dragged.get());
  }
  // Keeps the event loop running until the applet's services are done, since their results arrive
  // while the test waits. It gives false after 60 seconds, so callers assert it.
  static bool Settle(TOVDataAppletForm* applet) {
    return QTest::qWaitFor([&] { return !applet->GetAreDBServicesRunning(); }, 60000);
  }
  static void Close(TOVProfitabilityForm* applet) {
    applet->ContainedInterface()->Close();
    // Closing can leave work in the event queue, which is delivered here before the test goes on.
    // The form itself is not freed by this; the last test still calls Free on it afterwards.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // The captions of a menu's items, a submenu's after its own as "View/Graph".
  static QStringList Captions(TMenuItem* parent, const QString& path = {}) {
    QStringList out;
    for (int i = 0; i < parent->Count(); ++i) {
      TMenuItem* item = parent->Items(i);
      const QString caption = path + item->Caption();
      out << caption;
      // The recursion lists a submenu's items directly after the submenu, so the result has the
      // order of the menu read from top to bottom. An item without children adds nothing more.
      out << Captions(item, caption + u'/');
    }
    return out;
  }
  // Follows the path one caption per level, so "Group By/Day" first finds "Group By" and then
  // "Day" among its items. The first item with a matching caption wins, and a missing one gives
  // null.
  static TMenuItem* Item(TMenuItem* parent, const QString& path) {
    TMenuItem* found = parent;
    for (const QString& caption : path.split(u'/')) {
      TMenuItem* next = nullptr;
      // Once a level is not found, the test of found keeps the remaining captions from being
      // looked up in a null item, and the result stays null.
      for (int i = 0; found && i < found->Count() && !next; ++i)
        if (found->Items(i)->Caption() == caption) next = found->Items(i);
      found = next;
    }
    return found;
  }
  bool Down(TOVProfitabilityForm* applet, int32_t cookie) { return applet->GetToolbarButtonDownState(cookie) != 0; }
  // Only entries of type 4 count, and the whole line has to match, not just a part of it.
  bool Traced(const QString& text) {
    for (const auto& [type, line] : services->Traced)
      if (type == 4 && line == text) return true;
    return false;
  }

  // Keeps the plug-in alive through a test; the applet is opened through its verb.
  ComPtr<IOVPlugIn> m_cashFlow;
  // Null until a test assigns the result of Open(). Drop uses it without a check.
  TOVDeliveryPerformanceForm* m_publisher = nullptr;
};

TEST_F(ProfitabilityTest, TheDaysBecomeRevenuesExpensesAndARunningBalance) {
  TOVProfitabilityForm* applet = OpenProfitability();
  ASSERT_TRUE(applet);
  TOVProfitabilityDatamodule* module = applet->DataModule;
  QList<int> progress;
  // The handler stays on the module for all the loads below and adds to the same list, which is
  // why each case clears the list first.
  module->OnSetProgress = [&progress](int32_t, int32_t percent, const QString& text) {
    EXPECT_EQ(text, QStringLiteral("Loading Profitability"));
    progress << percent;
  };
  const double day = 46000;
  // In the first case 10 + 20 + 30 gives revenues of 60, 5 + 15 + 25 gives expenses of 45, and the
  // balance is 15. In the second, day + 0.75 is 18:00 and moves to day + 1, where 11:00 already
  // belongs. That day shows 10 and 30 with a balance of 10 - 30 = -20, and the 5 of the day after
  // lifts it to -15.
  const struct {
    const char* what;
    std::vector<TDay> days;
    std::vector<std::vector<double>> rows;  // day, revenues, expenses, balance
  } cases[] = {
      {"one day", {{day + 0.25, 10, 20, 30, 5, 15, 25}}, {{day, 60, 45, 15}}},
      {"18:00 is the next day, 11:00 its own",
       {{day + 0.75, 10, 0, 0, 0, 0, 0}, {day + 1 + 11.0 / 24, 0, 0, 0, 30, 0, 0}, {day + 2, 5, 0, 0, 0, 0, 0}},
       // both on the next day, one bucket: the day's sums and its last balance
       {{day + 1, 10, 30, -20}, {day + 2, 5, 0, -15}}},
      {"no rows", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    progress.clear();
    const int32_t id = WriteResult(module, c.days);
    module->LoadResults(id);
    // The doubles are compared exactly. This works because the amounts and the resulting days are
    // whole numbers, which a double holds without rounding.
    EXPECT_EQ(Rows(*module->DataDataset), c.rows);
    // An empty result reports progress once, at 0, and never reaches 100. With rows only the final
    // report is fixed, so the number of steps in between may change.
    if (c.days.empty()) EXPECT_EQ(progress, QList<int>{0});
    else EXPECT_EQ(progress.last(), 100);
    // The result objects went with the rollback.
    TOVTable gone(nullptr);
    // Opened on the transaction the rows were written in, where they would still be visible if
    // they had not been rolled back.
    gone.SetTransaction_(module->ServiceTransaction);
    gone.SetTableName(QStringLiteral("BOPAEDailyCashFlow"));
    gone.AddFieldByName(QStringLiteral("id"));
    gone.Open();
    EXPECT_FALSE(gone.FindRecordID(id));
  }
  // Net +10, -30, +5 by week: one bucket at -15.
  module->LoadResults(WriteResult(module, {{day, 10, 0, 0, 0, 0, 0}, {day + 1, 0, 0, 0, 30, 0, 0},
                                           {day + 2, 5, 0, 0, 0, 0, 0}}));
  // By day the balance runs 10, then 10 - 30 = -20, then -20 + 5 = -15.
  EXPECT_EQ(Rows(*module->DataDataset),
            (std::vector<std::vector<double>>{{day, 10, 0, 10}, {day + 1, 0, 30, -20}, {day + 2, 5, 0, -15}}));
  // The group mode is changed while the data set is closed, and opening it again builds the new
  // buckets from the days already loaded, without another LoadResults.
  module->DataDataset->Close();
  module->DataDataset->SetGroupMode(ovgrOneWeek);
  module->DataDataset->Open();
  TDataSet& weeks = *module->DataDataset;
  double last = 0;
  int buckets = 0;
  // Keeps the balance of the last bucket. A running balance must end at the same figure however
  // the days are grouped, so -15 is expected here as well.
  for (weeks.First(); !weeks.Eof(); weeks.Next(), ++buckets) last = weeks.FieldByName(QStringLiteral("cumul"))->AsFloat();
  EXPECT_EQ(last, -15);
  // Three days in a row touch at most two calendar weeks. Day 46000 is a Tuesday, so they share
  // one week if it starts on Monday; the check also holds for another first day of the week.
  EXPECT_LE(buckets, 2);
  // Codes of sites and site groups; any other key is no object.
  EXPECT_FALSE(module->SiteCode(QStringLiteral("BOSite.Id"), FirstId("BOSite")).isEmpty());
  EXPECT_FALSE(module->SiteCode(QStringLiteral("BOSiteGroup.Id"), FirstId("BOSiteGroup")).isEmpty());
  // The id belongs to an existing warehouse, so it is the kind of key that is refused. The answer
  // is a message to show, not an empty string.
  EXPECT_EQ(module->SiteCode(QStringLiteral("BOWarehouse.Id"), FirstId("BOWarehouse")),
            QStringLiteral("Error: Object does not exist."));
}

// Both service handlers of the module are replaced, so no real service runs and the test decides
// whether one is running and how it ends.
TEST_F(ProfitabilityTest, AStartWhileRunningDoesNothingAndAFailedRunKeepsTheData) {
  TOVProfitabilityForm* applet = OpenProfitability();
  ASSERT_TRUE(applet);
  TOVProfitabilityDatamodule* module = applet->DataModule;
  module->LoadResults(WriteResult(module, {{46000, 10, 0, 0, 0, 0, 0}}));
  ASSERT_EQ(module->DataDataset->RecordCount(), 1);
  int starts = 0, done = 0;
  auto start = module->OnStartDBService;
  module->OnIsDBServiceRunning = [](IOVDBService*) { return true; };
  // Reports the end at once, from within the start, with false as its last argument for a run that
  // failed. StartService must therefore cope with a run that is over before the start handler
  // returns.
  module->OnStartDBService = [&](IOVDBService* s, int32_t job, const TOVDBServiceCallback& d) {
    ++starts;
    d(s, job, 1, false);
  };
  module->OnServiceDone = [&done] { ++done; };
  module->StartService({FirstId("BOSite")}, applet->HorizonStart, applet->HorizonEnd);
  EXPECT_EQ(starts, 0);
  module->OnIsDBServiceRunning = [](IOVDBService*) { return false; };
  module->StartService({FirstId("BOSite")}, applet->HorizonStart, applet->HorizonEnd);
  EXPECT_EQ(starts, 1);
  // One call in total: the refused start did not report an end, while the failed run did.
  EXPECT_EQ(done, 1);
  // The row loaded at the beginning is still there, so a failed run must not clear or replace the
  // data set.
  EXPECT_EQ(module->DataDataset->RecordCount(), 1);
}

TEST_F(ProfitabilityTest, ASiteDroppedIsListedOnceAndItsChartIsTheServicesDays) {
  m_publisher = Open();
  ASSERT_TRUE(m_publisher);
  TOVProfitabilityForm* applet = OpenProfitability();
  ASSERT_TRUE(applet);
  // The nine colours in order with their defaults.
  const auto& colors = ProfitabilityColors();
  ASSERT_EQ(colors.size(), 9u);
  EXPECT_EQ(QLatin1String(colors[0].name), QStringLiteral("COVTransfertInColor"));
  EXPECT_EQ(QLatin1String(colors[8].name), QStringLiteral("COVCumulativeBalanceColor"));
  for (const auto& color : colors) {
    // Reset for each colour, so that a lookup which sets nothing cannot pass with the value of the
    // colour before it.
    TColor shown = clNone;
    ASSERT_TRUE(applet->ColorOptions);
    applet->ColorOptions->Get_ColorByName(QLatin1String(color.name), shown);
    EXPECT_EQ(shown, color.color) << color.name;
  }
  // On the request page a drop runs nothing until the graph page is shown.
  applet->ShowPage(false);
  const int32_t site = FirstId("BOSite");
  ASSERT_NO_FATAL_FAILURE(Drop(applet, {{"BOSite.Id", site}}));
  // The same site a second time must not add a second item, as the count of 1 below shows.
  ASSERT_NO_FATAL_FAILURE(Drop(applet, {{"BOSite.Id", site}}));
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 1);
  EXPECT_FALSE(applet->GetAreDBServicesRunning());
  // An enabled button marks a request that has changed but not run yet. Showing the graph page
  // runs it, and the button is disabled again.
  EXPECT_TRUE(applet->ApplyButton->Enabled());
  EXPECT_EQ(applet->DataModule->DataDataset->RecordCount(), 0);
  applet->ShowPage(true);
  ASSERT_TRUE(Settle(applet));
  EXPECT_FALSE(applet->ApplyButton->Enabled());
  // The first run chose the group mode from the horizon.
  EXPECT_EQ(applet->GroupMode, BestGroupMode(applet->HorizonStart, applet->HorizonEnd));
  // The first run may have chosen a coarser grouping, so the mode is set to days before the rows
  // are compared.
  applet->SetGroupMode(ovgrOneDay);
  // The day rows sum up to the site's cash-flow figures of the server, read through the financial monitor.
  TDataSet& data = *applet->DataModule->DataDataset;
  ASSERT_GT(data.RecordCount(), 0);
  auto* monitor = OpenMonitor<TOVCashFlowPerformanceForm>(FinancialPerformanceVerbGUID);
  ASSERT_TRUE(monitor);
  // The monitor is limited to the dropped site, so that both sides add up the same cash flows.
  monitor->DataModule()->SetFilterId(site);
  RunAll(monitor);
  TOVTable& figures = *monitor->CashFlowModule()->CashFlowPerformanceTable;
  ASSERT_TRUE(figures.Active());
  const double revenues = figures.FieldByName(QStringLiteral("totalIncoming"))->AsFloat();
  const double expenses = figures.FieldByName(QStringLiteral("totalOutgoing"))->AsFloat();
  double shownRevenues = 0, shownExpenses = 0, balance = 0;
  for (data.First(); !data.Eof(); data.Next()) {
    shownRevenues += data.FieldByName(QStringLiteral("incomingCash"))->AsFloat();
    shownExpenses += data.FieldByName(QStringLiteral("outgoingCash"))->AsFloat();
    // Overwritten on each row, so after the loop it holds the final balance, which has to equal
    // total revenues less total expenses.
    balance = data.FieldByName(QStringLiteral("cumul"))->AsFloat();
  }
  EXPECT_GT(revenues, 0);
  // The tolerance grows by 0.01 for each row, as small differences can add up over the days: 100
  // rows allow a difference of 1.00.
  EXPECT_NEAR(shownRevenues, revenues, 0.01 * data.RecordCount());
  EXPECT_NEAR(shownExpenses, expenses, 0.01 * data.RecordCount());
  EXPECT_NEAR(balance, shownRevenues - shownExpenses, 0.01 * data.RecordCount());
  // The metric edits in money.
  for (auto& group : applet->MetricEdits)
    for (TEdit* edit : group) EXPECT_TRUE(edit->Text().contains(FormatSettings().CurrencyString)) << edit->Text().toStdString();
  // A later run keeps the user's group mode; "Group By" from year gives day.
  applet->SetGroupMode(ovgrOneYear);
  // The graph page is showing now, so this drop starts a run by itself. The group keeps its own
  // key and is listed beside the site.
  ASSERT_NO_FATAL_FAILURE(Drop(applet, {{"BOSiteGroup.Id", FirstId("BOSiteGroup")}}));
  ASSERT_TRUE(Settle(applet));
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 2);
  EXPECT_EQ(applet->GroupMode, ovgrOneYear);
  // The modes go round in a circle, and the one after year is day.
  applet->NextGroupMode();
  EXPECT_EQ(applet->GroupMode, ovgrOneDay);
  // Remove All and the graph page clear the chart.
  applet->ShowPage(false);
  // Emptying the list on the request page changes only the request. Going back to the graph page
  // then runs the empty request, which clears the chart's data.
  applet->RemoveAll();
  applet->ShowPage(true);
  EXPECT_EQ(applet->DataModule->DataDataset->RecordCount(), 0);
  EXPECT_EQ(applet->DragDropListView->ItemCount(), 0);
}

TEST_F(ProfitabilityTest, TheHintOfAWeeksExpenseBarShowsItsWeekAndItsPartsAboveZero) {
  TOVProfitabilityForm* applet = OpenProfitability();
  ASSERT_TRUE(applet);
  TOVProfitabilityDatamodule* module = applet->DataModule;
  // 46000 - 2 = 45998 leaves a remainder of 1 when divided by 7, so the Monday is 45999. Starting
  // there keeps both days in one week.
  const double monday = 46000 - std::fmod(46000 - 2, 7);  // day 2 was a Monday
  // The expenses fall on two days, 5 on Monday and 15 on Tuesday, so the hint can show both parts
  // only if it covers the whole week of the bar.
  module->LoadResults(WriteResult(module, {{monday, 10, 20, 0, 5, 0, 0}, {monday + 1, 0, 0, 0, 0, 15, 0}}));
  applet->SetGroupMode(ovgrOneWeek);
  applet->ChartView->SetActive(true);
  applet->ChartView->RefreshView();
  TChartSeries* expenses = nullptr;
  TChartSeries* balance = nullptr;
  // The series are found by title, so their order in the chart may change but their titles may
  // not.
  for (int i = 0; i < applet->Chart->SeriesCount(); ++i) {
    TChartSeries* series = applet->Chart->Series(i);
    if (series->Title() == QStringLiteral("Expenses")) expenses = series;
    if (series->Title() == QStringLiteral("Cumulative Balance")) balance = series;
  }
  ASSERT_TRUE(expenses && balance);
  ASSERT_GE(expenses->Count(), 1);
  // Fills the applet's single hint form for the first expense bar and returns that same form.
  // HintDate, read below, belongs to this call.
  TWinControl* hint = applet->HintControl(expenses, 0);
  ASSERT_EQ(hint, applet->HintForm);
  EXPECT_EQ(applet->HintForm->SubTitlePanel->Caption(),
            Format(QStringLiteral("%s: %s"), {GetGroupName(ovgrOneWeek),
                                              FormatDateTime(GetGroupDateFormat(ovgrOneWeek), applet->HintDate)}));
  EXPECT_TRUE(applet->HintForm->TitlePanel->Caption().startsWith(QStringLiteral("Expenses: ")));
  // Operation 5 and purchasing 15; no transfer slice.
  EXPECT_EQ(applet->HintForm->PieSeries->Count(), 2);
  // The balance line has no parts to show, so it gets no hint form and null comes back.
  EXPECT_EQ(applet->HintControl(balance, 0), nullptr);
}

TEST_F(ProfitabilityTest, TheFinancialMonitorsDrillDownOpensProfitability) {
  auto* monitor = OpenMonitor<TOVCashFlowPerformanceForm>(FinancialPerformanceVerbGUID);
  ASSERT_TRUE(monitor);
  ASSERT_EQ(monitor->DrillDownVerbs.size(), 1);
  monitor->ToolbarButtonClick(monitor->ProfitabilityButton, false);
  // The browser double records each opening, so the list must hold exactly this one entry after
  // the first click and stay at one after the second.
  EXPECT_EQ(Browser()->IntoView, QStringList{ProfitabilityVerbGUID + QStringLiteral(" at 5")});
  // Not available any more: the click opens nothing.
  Browser()->Available.removeAll(ProfitabilityVerbGUID);
  monitor->ToolbarButtonClick(monitor->ProfitabilityButton, false);
  EXPECT_EQ(Browser()->IntoView.size(), 1);
}

TEST_F(ProfitabilityTest, TheActionsAndTheirButtonsFollowTheGroupModeThePageAndThePanels) {
  m_publisher = Open();
  ASSERT_TRUE(m_publisher);
  TOVProfitabilityForm* a = OpenProfitability();
  ASSERT_TRUE(a);
  // The steps build on each other: every row gives the complete state after its action, with all
  // earlier ones still in effect. Adding, removing or moving a step changes what the later rows
  // must expect. The mode counts from 0 for day to 3 for year and also indexes GroupActions and
  // GroupEntries.
  const struct {
    const char* what;
    std::function<void()> act;
    int mode;
    bool graph, grid, metrics, legend, selector, clearList;
  } steps[] = {
      {"opened", [] {}, 0, true, false, true, true, true, false},
      {"the group button", [&] { a->ToolbarButtonClick(a->GroupButton, false); }, 1, true, false, true, true, true, false},
      {"the drop-down's Year", [&] { a->ToolbarButtonClick(a->GroupEntries[3], false); }, 3, true, false, true, true, true, false},
      {"Group By from Year", [&] { a->GroupByAction->Execute(); }, 0, true, false, true, true, true, false},
      {"the Month action", [&] { a->GroupActions[2]->Execute(); }, 2, true, false, true, true, true, false},
      {"the data grid button", [&] { a->ToolbarButtonClick(a->SeriesDataButton, true); }, 2, true, true, true, true, true, false},
      {"the metrics button", [&] { a->ToolbarButtonClick(a->MetricsButton, false); }, 2, true, true, false, true, true, false},
      {"the legend button", [&] { a->ToolbarButtonClick(a->LegendButton, false); }, 2, true, true, false, false, true, false},
      {"the selector button", [&] { a->ToolbarButtonClick(a->SelectorButton, false); }, 2, true, true, false, false, false, false},
      {"the selector again", [&] { a->ShowSelectorAction->Execute(); }, 2, true, true, false, false, true, false},
      {"the request button", [&] { a->ToolbarButtonClick(a->RequestButton, true); }, 2, false, true, false, false, true, false},
      {"a site dropped", [&] { Drop(a, {{"BOSite.Id", FirstId("BOSite")}}); }, 2, false, true, false, false, true, true},
      {"Clear List", [&] { a->ClearListAction->Execute(); }, 2, false, true, false, false, true, false},
      {"the graph button", [&] { a->ToolbarButtonClick(a->GraphButton, true); }, 2, true, true, false, false, true, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(int(a->GroupMode), step.mode);
    // Looks at all four modes, so that the previous one must be released when a new one is
    // pressed.
    for (int mode = 0; mode < 4; ++mode) {
      EXPECT_EQ(a->GroupActions[mode]->Checked(), mode == step.mode) << mode;
      EXPECT_EQ(Down(a, a->GroupEntries[mode]), mode == step.mode) << mode;
    }
    EXPECT_EQ(a->PageControl->ActivePage(), step.graph ? a->GraphTabSheet : a->RequestTabSheet);
    const struct {
      TAction* action;
      int32_t button;
      // Null for the two pages, which have no panel of their own; for them only the action and the
      // button are compared.
      TOVAppletTool* panel;
      bool shown;
    } toggles[] = {{a->GraphAction, a->GraphButton, nullptr, step.graph},
                   {a->RequestInfoAction, a->RequestButton, nullptr, !step.graph},
                   {a->ShowDataGridAction, a->SeriesDataButton, a->SeriesDataAppletTool, step.grid},
                   {a->ShowMetricsAction, a->MetricsButton, a->MetricsAppletTool, step.metrics},
                   {a->ShowLegendAction, a->LegendButton, a->LegendAppletTool, step.legend},
                   {a->ShowSelectorAction, a->SelectorButton, a->PickerAppletTool, step.selector}};
    for (const auto& t : toggles) {
      EXPECT_EQ(t.action->Checked(), t.shown) << t.action->Caption().toStdString();
      EXPECT_EQ(Down(a, t.button), t.shown) << t.action->Caption().toStdString();
      // Asks for the panel's own hidden flag. Its visibility would also depend on whether its
      // parents are on screen.
      if (t.panel) EXPECT_EQ(!t.panel->isHidden(), t.shown) << t.action->Caption().toStdString();
    }
    // Follows the list, not the page: it is enabled only in the step where a site has just been
    // dropped. That drop is made on the request page, so no run starts between the steps.
    EXPECT_EQ(a->ClearListAction->Enabled(), step.clearList);
  }
  // Clearing the list enabled "Update"; the graph page ran the empty request and cleared the chart.
  EXPECT_EQ(a->DragDropListView->ItemCount(), 0);
  EXPECT_FALSE(a->ApplyButton->Enabled());
  EXPECT_EQ(a->GetToolbarButtonHint(a->RequestButton), QStringLiteral("View Request Information"));
  EXPECT_EQ(a->GetToolbarButtonHint(a->GroupMenuButton), QStringLiteral("Group By"));
  Close(a);
}

TEST_F(ProfitabilityTest, TheChartListAndGridMenusRunTheActions) {
  m_publisher = Open();
  ASSERT_TRUE(m_publisher);
  TOVProfitabilityForm* a = OpenProfitability();
  ASSERT_TRUE(a);
  TMenuItem* chart = a->ChartPopup->Items();
  const QStringList own = {"View",     "View/Request Info", "View/Graph",    "Group By",     "Group By/Day",
                           "Group By/Week", "Group By/Month", "Group By/Year"};
  EXPECT_EQ(Captions(chart), own);
  a->ChartPopupPopup();
  // The chart's own items come first.
  const QStringList filled = Captions(chart);
  ASSERT_GT(filled.size(), own.size());
  // The applet's own items must remain together at the end of the menu, after whatever the chart
  // adds.
  EXPECT_EQ(filled.mid(filled.size() - own.size()), own);
  a->ChartPopupPopup();
  EXPECT_EQ(Captions(chart), filled);  // filled once, not twice
  EXPECT_TRUE(Item(chart, "Group By/Day")->Checked());
  EXPECT_TRUE(Item(chart, "View/Graph")->Checked());
  EXPECT_EQ(Item(chart, "Group By/Week")->Hint(), QStringLiteral("Group By Week"));
  // A click must change the mode and carry over to the other places that show it: the check marks
  // of the menu and the pressed toolbar button.
  Item(chart, "Group By/Month")->Click();
  EXPECT_EQ(a->GroupMode, ovgrOneMonth);
  EXPECT_TRUE(Item(chart, "Group By/Month")->Checked());
  EXPECT_FALSE(Item(chart, "Group By/Day")->Checked());
  EXPECT_TRUE(Down(a, a->GroupEntries[2]));
  Item(chart, "View/Request Info")->Click();
  EXPECT_EQ(a->PageControl->ActivePage(), a->RequestTabSheet);
  EXPECT_TRUE(Item(chart, "View/Request Info")->Checked());

  // The list: views, "Remove" for a selection, "Remove All" while items are listed.
  TMenuItem* list = a->ListPopup->Items();
  EXPECT_EQ(Captions(list), (QStringList{"View", "View/Request Info", "View/Graph", "Remove", "Remove All"}));
  a->ListPopupPopup();
  EXPECT_TRUE(Item(list, "View/Request Info")->Checked());
  EXPECT_FALSE(Item(list, "Remove")->Enabled());
  EXPECT_FALSE(Item(list, "Remove All")->Enabled());
  // The request page is showing since the click above, so the two drops only fill the list and
  // start no run.
  ASSERT_NO_FATAL_FAILURE(Drop(a, {{"BOSite.Id", FirstId("BOSite")}}));
  ASSERT_NO_FATAL_FAILURE(Drop(a, {{"BOSiteGroup.Id", FirstId("BOSiteGroup")}}));
  ASSERT_EQ(a->DragDropListView->ItemCount(), 2);
  a->ListPopupPopup();
  // Two items are listed but none is selected, so "Remove" stays disabled while "Remove All" is
  // enabled.
  EXPECT_FALSE(Item(list, "Remove")->Enabled());
  EXPECT_TRUE(Item(list, "Remove All")->Enabled());
  a->DragDropListView->topLevelItem(0)->setSelected(true);
  // The menu is opened again because the handler sets the enabled state at that moment; selecting
  // an item alone is not relied on.
  a->ListPopupPopup();
  ASSERT_TRUE(Item(list, "Remove")->Enabled());
  Item(list, "Remove")->Click();
  EXPECT_EQ(a->DragDropListView->ItemCount(), 1);
  EXPECT_TRUE(a->ApplyButton->Enabled());
  Item(list, "Remove All")->Click();
  EXPECT_EQ(a->DragDropListView->ItemCount(), 0);
  Item(list, "View/Graph")->Click();
  EXPECT_EQ(a->PageControl->ActivePage(), a->GraphTabSheet);
  EXPECT_EQ(a->DataModule->DataDataset->RecordCount(), 0);
  // The chart's "Remove All" clears the results and the list.
  ASSERT_NO_FATAL_FAILURE(Drop(a, {{"BOSite.Id", FirstId("BOSite")}}));
  ASSERT_TRUE(Settle(a));
  ASSERT_GT(a->DataModule->DataDataset->RecordCount(), 0);
  a->ChartPopupPopup();
  // Looked up after the menu has been opened, because this item is not among the applet's own ones
  // and only appears once the chart's items are filled in.
  TMenuItem* removeAll = Item(chart, "Remove All");
  ASSERT_TRUE(removeAll);
  EXPECT_TRUE(removeAll->Visible() && removeAll->Enabled());
  removeAll->Click();
  EXPECT_EQ(a->DataModule->DataDataset->RecordCount(), 0);
  EXPECT_EQ(a->DragDropListView->ItemCount(), 0);
  EXPECT_FALSE(a->ClearListAction->Enabled());

  // The grid: the column selector over the ten columns, then the grid's own items.
  TMenuItem* grid = a->GridPopup->Items();
  EXPECT_EQ(Captions(grid), QStringList{"Column Selector..."});
  EXPECT_EQ(grid->Items(0)->Hint(), QStringLiteral("Show Column Selector For Chart Data Grid"));
  a->GridPopupPopup();
  // Includes the column selector's own item, so a count above 1 means that the grid's items were
  // added to it.
  const int withDefaults = grid->Count();
  EXPECT_GT(withDefaults, 1);
  a->GridPopupPopup();
  EXPECT_EQ(grid->Count(), withDefaults);  // filled once, not twice
  ASSERT_EQ(a->ColumnChooserDialog->DBGridLinks().Count(), 1);
  EXPECT_EQ(a->ColumnChooserDialog->DBGridLinks().Get_DBGridLink(0)->TabCaption(), QStringLiteral("Graph Data"));
  ASSERT_EQ(a->ChartDataGrid->Columns().Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(a->ChartDataGrid->Columns().Items(i)->Visible());
    EXPECT_EQ(a->ChartDataGrid->Columns().Items(i)->Width(), 80);
  }
  Close(a);
}

TEST_F(ProfitabilityTest, PanelsColumnsAndTheAutomaticHorizonSurviveAReopen) {
  TOVProfitabilityForm* a = OpenProfitability();
  ASSERT_TRUE(a);
  // The defaults.
  EXPECT_EQ(a->PickerAppletTool->Width(), 170);
  EXPECT_EQ(a->MetricsAppletTool->Width(), 146);
  EXPECT_FALSE(a->MetricsAppletTool->isHidden());
  EXPECT_EQ(a->SeriesDataAppletTool->Height(), 140);
  EXPECT_TRUE(a->SeriesDataAppletTool->isHidden());
  EXPECT_EQ(a->LegendAppletTool->Height(), 30);
  EXPECT_FALSE(a->LegendAppletTool->isHidden());
  // This toggle hides the metrics and the next one shows the data grid, both the opposite of their
  // defaults. The sizes below differ from the defaults as well, such as 210 instead of 170, so a
  // reopened applet cannot pass by simply starting afresh.
  a->ShowMetricsAction->Execute();
  a->ShowDataGridAction->Execute();
  a->PickerAppletTool->SetWidth(210);
  a->SeriesDataAppletTool->SetHeight(180);
  a->LegendAppletTool->SetHeight(44);
  a->ChartDataGrid->Columns().Items(3)->SetVisible(false);
  a->ChartView->SetAutomaticHorizon(false);
  // What closing saves (the doubles of the main window keep the applet open).
  a->SaveClassContext();
  // Both saves have to come before the applet is closed and opened again, as the second instance
  // can only restore what was stored by then.
  a->HasPersistentProperties()->Save();
  Close(a);

  a = OpenProfitability();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->PickerAppletTool->Width(), 210);
  EXPECT_TRUE(a->MetricsAppletTool->isHidden());
  EXPECT_FALSE(a->SeriesDataAppletTool->isHidden());
  EXPECT_EQ(a->SeriesDataAppletTool->Height(), 180);
  EXPECT_EQ(a->LegendAppletTool->Height(), 44);
  // The actions and their buttons show the panels as they were kept.
  EXPECT_FALSE(a->ShowMetricsAction->Checked());
  EXPECT_FALSE(Down(a, a->MetricsButton));
  EXPECT_TRUE(a->ShowDataGridAction->Checked());
  EXPECT_TRUE(Down(a, a->SeriesDataButton));
  EXPECT_FALSE(a->ChartDataGrid->Columns().Items(3)->Visible());
  // The neighbouring column is still visible, so the state is kept for each column and not for the
  // grid as a whole.
  EXPECT_TRUE(a->ChartDataGrid->Columns().Items(2)->Visible());
  EXPECT_FALSE(a->ChartView->AutomaticHorizon());
  Close(a);
}

TEST_F(ProfitabilityTest, TheChartCalculationShowsAProgressBarAndTheOperationsAreTraced) {
  m_publisher = Open();
  ASSERT_TRUE(m_publisher);
  TOVProfitabilityForm* a = OpenProfitability();
  ASSERT_TRUE(a);
  for (const char* line : {"Create : Enter", "Create : Exit", "GetContainedFormWinControlByGUID : Enter",
                           "GetContainedFormWinControlByGUID : Exit"})
    EXPECT_TRUE(Traced(QStringLiteral("TOVProfitabilityForm.") + QLatin1String(line))) << line;
  TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(a->ContainedInterface().get());
  ASSERT_TRUE(bar);
  int starts = 0, shown = 0, progress = 0;
  // The applet's own handler is kept and called from the new one; replacing it outright would
  // switch off the progress display this test looks at.
  auto start = a->ChartView->OnStartCalculation;
  a->ChartView->OnStartCalculation = [&](TOVChartView* sender, TOVViewCalculations calculations) {
    start(sender, calculations);
    ++starts;
    // Checked after the applet's handler has run, since that is what captures the progress and
    // shows the bar.
    if (a->ProgressCaptured && bar->ProgressBarVisible()) ++shown;
  };
  auto step = a->ChartView->OnCalculationProgress;
  a->ChartView->OnCalculationProgress = [&](TOVChartView* sender, const QString& caption, int percent,
                                            TOVViewCalculations calculations) {
    step(sender, caption, percent, calculations);
    ++progress;
  };
  ASSERT_NO_FATAL_FAILURE(Drop(a, {{"BOSite.Id", FirstId("BOSite")}}));
  ASSERT_TRUE(Settle(a));
  EXPECT_TRUE(Traced(QStringLiteral("TOVProfitabilityForm.BeforeServiceStart : Enter")));
  EXPECT_TRUE(Traced(QStringLiteral("TOVProfitabilityForm.BeforeServiceStart : Exit")));
  ASSERT_GT(a->DataModule->DataDataset->RecordCount(), 0);
  EXPECT_GE(starts, 1);
  EXPECT_GE(shown, 1);
  EXPECT_GE(progress, 1);
  // Released at the end: not busy, no bar.
  EXPECT_FALSE(a->ProgressCaptured);
  // Each capture of the progress must be paired with a release. A count left above zero would mean
  // the applet still counts as busy.
  EXPECT_EQ(a->BusyCount, 0);
  // The bar may disappear a little later than the release, so the test waits for it up to 5
  // seconds.
  EXPECT_TRUE(QTest::qWaitFor([bar] { return !bar->ProgressBarVisible(); }, 5000));
  // Closed, then freed as the main window frees it.
  Close(a);
  // The pointer is invalid from here on. The checks below read only the trace lines, which the
  // services keep.
  a->Free();
  EXPECT_TRUE(Traced(QStringLiteral("TOVProfitabilityForm.Destroy : Enter")));
  EXPECT_TRUE(Traced(QStringLiteral("TOVProfitabilityForm.Destroy : Exit")));
}

}  // namespace
