// The report grids: the print items lent to a user menu and taken back, the
// copy to the clipboard, the report header and grouping, the chart grid's
// delayed marker, its graph commands and its report, the tree grid's report.

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>

#include "charts/OVChartDBGrid_CMP.h"
#include "charts/OVChartView_CMP.h"
#include "charts/OVChart_CMP.h"
#include "charts/OVReportGeneratorPrintDialog_DLG.h"
#include "charts/OVReportGenerator_CMP.h"
#include "charts/OVTreeDBGrid_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/tree/Tree.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "tests/charts/ChartTestSeries.h"
#include "tests/grids/DBGridFixture.h"

namespace {

// Separators are listed too, as "-", so the expected lists check where the lines fall as well as
// the order of the items.
QStringList Captions(TPopupMenu& menu) {
  QStringList captions;
  for (int i = 0; i < menu.Items()->Count(); ++i) captions << menu.Items()->Items(i)->Caption();
  return captions;
}

// A grid of Group, Item and Qty (the Qty column hidden) over six rows.
template <class TGrid>
class ReportGridFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataSet.columns = {{"Group", ftString}, {"Item", ftString}, {"Qty", ftInteger}};
    const char* groups[] = {"north", "north", "south", "south", "south", "west"};
    // Row i holds item i + 1 and Qty i + 1, so a record's number can be read off its data: record
    // 3 is "south", "item 3", 3.
    for (int i = 0; i < 6; ++i) dataSet.AddRow({QString(groups[i]), QStringLiteral("item %1").arg(i + 1), i + 1});
    source.SetDataSet(&dataSet);
    dataSet.Open();
    // The label differs from the field name on purpose: a test can then tell whether a text came
    // from the name (Group) or from the label (Region).
    dataSet.FieldByName("Group")->SetDisplayLabel(QStringLiteral("Region"));
    grid = new TGrid(&form, &form);
    grid->SetDataSource(&source);
    grid->Columns().SetState(csCustomized);
    grid->Columns().Clear();
    for (int i = 0; i < 3; ++i) grid->Columns().Add()->SetField(dataSet.Fields()[i]);
    // Hidden in the grid but still a column, which lets the clipboard test show that a copy
    // doesn't skip it.
    grid->Columns().Items(2)->SetVisible(false);
  }

  // Runs the report's print dialog with the hook, reading the report first.
  void RunReport(bool preview, const std::function<void(TOVReportGenerator&)>& read) {
    // The hook answers the modal dialog, so the test doesn't wait for a user. The callback runs
    // while the dialog is open, and mrCancel then ends it without printing. The hook is a local
    // and lasts until this method returns, so it must be made before the report starts.
    const TModalDialogHookScope hook([&](const TModalDialog&) {
      read(*grid->ReportGenerator());
      return mrCancel;
    });
    preview ? grid->PrintPreview() : grid->Print();
  }

  // Joins caption and value with one space, so the pair "Site:" and "Lyon" reads "Site: Lyon". The
  // order is that of the generator's list.
  QStringList Header() const {
    QStringList lines;
    for (const auto& entry : grid->ReportGenerator()->Descriptions()) lines << entry->Caption + " " + entry->Value;
    return lines;
  }

  // Members are destroyed in reverse order, so the form, which is passed to the grid as its owner,
  // outlasts the data source and the dataset. Keep it first.
  TForm form{nullptr};
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TGrid* grid = nullptr;
};

using ReportGridTest = ReportGridFixture<TOVReportDBGrid>;

TEST_F(ReportGridTest, AUserMenuBorrowsThePrintItemsAndTheGridsOwnMenuTakesThemBack) {
  TPopupMenu user(&form);
  auto* own = new TMenuItem(&form);
  own->SetCaption(QStringLiteral("Mine"));
  user.Items()->Add(own);
  // The items are lent at the moment the user menu opens, so the menu holds just "Mine" until
  // Popup is called.
  user.OnPopup = [&](TObject*) { grid->FillDefaultMenuItems(true); };
  grid->SetPopupMenu(&user);
  EXPECT_EQ(grid->GetPopupMenu(), &user);
  EXPECT_EQ(grid->PopupMenu(), &user);
  user.Popup(10, 10);
  user.Menu()->hide();
  // The lent items go in front of the menu's own ones, with a separator between the two groups.
  EXPECT_EQ(Captions(user), (QStringList{"Print...", "Print Preview...", "Copy To Clipboard", "-", "Mine"}));

  // Opening the grid's own menu is enough to fetch the items back; nothing is called to return
  // them.
  grid->DefaultPopupMenu()->Popup(10, 10);
  grid->DefaultPopupMenu()->Menu()->hide();
  EXPECT_EQ(Captions(*grid->DefaultPopupMenu()), (QStringList{"Print...", "Print Preview...", "Copy To Clipboard"}));
  // The separator stays where it was lent.
  EXPECT_EQ(Captions(user), (QStringList{"-", "Mine"}));

  // Null doesn't leave the grid without a menu: both getters fall back to the default one.
  grid->SetPopupMenu(nullptr);
  EXPECT_EQ(grid->GetPopupMenu(), grid->DefaultPopupMenu());
  EXPECT_EQ(grid->PopupMenu(), grid->DefaultPopupMenu());
}

TEST_F(ReportGridTest, AUserMenuFreedWhileItHoldsTheItemsGivesThemBack) {
  // A separate owner stands for code outside the form, whose menu can go away while the grid lives
  // on.
  TComponent plugIn(nullptr);
  auto* user = new TPopupMenu(&plugIn);
  grid->SetPopupMenu(user);
  grid->FillDefaultMenuItems(true);
  // Three print items and the separator.
  ASSERT_EQ(user->Items()->Count(), 4);
  user->Free();
  EXPECT_EQ(grid->PopupMenu(), grid->DefaultPopupMenu());
  EXPECT_EQ(Captions(*grid->DefaultPopupMenu()), (QStringList{"Print...", "Print Preview...", "Copy To Clipboard"}));

  // A menu deleted outright frees the items it holds; the grid forgets them.
  auto* other = new TPopupMenu(&plugIn);
  grid->SetPopupMenu(other);
  grid->FillDefaultMenuItems(true);
  delete other;
  // The items died with the menu, so the grid must answer null here and not a stale pointer.
  // Opening the default menu afterwards has to cope with having nothing to fetch.
  EXPECT_EQ(grid->GetDefaultMenuItem(0), nullptr);
  grid->DefaultPopupMenu()->Popup(10, 10);
  EXPECT_TRUE(Captions(*grid->DefaultPopupMenu()).isEmpty());
}

TEST_F(ReportGridTest, TheItemsAreEnabledOnlyWithAnActiveNonEmptyDataSet) {
  // Refreshes the state before reading it, so a check sees the items as they stand for the dataset
  // at that moment.
  auto enabled = [&] {
    grid->SetDefaultMenuItemsState();
    return std::vector<bool>{grid->GetDefaultMenuItem(0)->Enabled(), grid->GetDefaultMenuItem(1)->Enabled(),
                             grid->GetDefaultMenuItem(2)->Enabled()};
  };
  EXPECT_EQ(enabled(), std::vector<bool>(3, true));
  dataSet.Close();
  EXPECT_EQ(enabled(), std::vector<bool>(3, false));
  // Emptied while closed and then opened: the dataset is active but has no rows, which must
  // disable the items just as a closed one does.
  dataSet.rows.clear();
  dataSet.Open();
  EXPECT_EQ(enabled(), std::vector<bool>(3, false));
  grid->SetDataSource(nullptr);
  EXPECT_EQ(enabled(), std::vector<bool>(3, false));
  // The plain report grid has three items, 0 to 2; an index past the end gives null.
  EXPECT_EQ(grid->GetDefaultMenuItem(3), nullptr);
}

TEST_F(ReportGridTest, CopyTakesEveryColumnEndsLinesWithCrLfAndLeavesTheCursorOnTheFirstRecord) {
  // The dataset is closed and opened again so that it starts afresh on the three remaining rows.
  dataSet.rows.resize(3);
  dataSet.Close();
  dataSet.Open();
  // Starts on the last record, so that RecNo 1 after the copy shows that the copy moved the
  // cursor.
  dataSet.Last();
  int scrolls = 0;
  grid->OnRecordChange = [&](TObject*) { ++scrolls; };
  Clipboard().SetAsText(QStringLiteral("old"));
  grid->CopyToClipboard();
  // The heading is the field name Group, not the label Region, and the hidden Qty is included. The
  // last row ends with CR LF too.
  EXPECT_EQ(Clipboard().AsText(), QStringLiteral("Group\tItem\tQty\r\n"
                                                 "north\titem 1\t1\r\n"
                                                 "north\titem 2\t2\r\n"
                                                 "south\titem 3\t3\r\n"));
  EXPECT_EQ(dataSet.RecNo(), 1);
  // The data source must be enabled when the copy is over, or the grid would no longer follow the
  // dataset.
  EXPECT_TRUE(source.Enabled());

  // Nothing while the dataset is closed.
  dataSet.Close();
  Clipboard().SetAsText(QStringLiteral("kept"));
  grid->CopyToClipboard();
  EXPECT_EQ(Clipboard().AsText(), QStringLiteral("kept"));
}

TEST_F(ReportGridTest, TheHeaderNamesTheUserAndTheGroupOfTheFirstSortField) {
  // Checked first because the expected header lines are built from this name.
  ASSERT_FALSE(TOVReportDBGrid::GetNetworkUserName().isEmpty());
  const QString user = "User: " + TOVReportDBGrid::GetNetworkUserName();
  // A value the handler isn't expected to pass, so a handler that never ran would show up in the
  // check for 1.
  int columns = -1;
  grid->OnUpdateReportHeader = [&](TObject* sender, TOVReportGenerator* generator, int& count) {
    EXPECT_EQ(sender, grid);
    columns = count;
    generator->AddDescription(QStringLiteral("Site:"), QStringLiteral("Lyon"));
  };
  QStringList header;
  RunReport(false, [&](TOVReportGenerator&) { header = Header(); });
  // With no sort handler set, the group line still appears, as N/A. The handler's line comes after
  // the standard ones.
  EXPECT_EQ(header, (QStringList{user, "Group: N/A", "Site: Lyon"}));
  EXPECT_EQ(columns, 1);

  TTestSortHandler handler(&form);
  grid->SetSortHandler(&handler);
  // Two sort fields, of which the first added must become the group; Item has no effect on it.
  handler.Add(dataSet.FieldByName("Group"), ovsoSortAscending);
  handler.Add(dataSet.FieldByName("Item"), ovsoSortAscending);
  QString group;
  RunReport(true, [&](TOVReportGenerator& generator) {
    header = Header();
    group = generator.GetGroupFieldName();
  });
  // The generator holds the field name, while the header shows the display label: Group here,
  // Region there.
  EXPECT_EQ(group, "Group");
  EXPECT_EQ(header, (QStringList{user, "Group: Region", "Site: Lyon"}));

  // Without sort fields the group of the report before stays.
  handler.Clear();
  RunReport(false, [&](TOVReportGenerator& generator) { group = generator.GetGroupFieldName(); });
  EXPECT_EQ(group, "Group");
}

TEST_F(ReportGridTest, TheReportEventsReachTheGridsPublishedHandlersAndTheTitlePassesThrough) {
  // One list takes all three steps, so it proves their order as well: both events come before the
  // dialog opens.
  QStringList events;
  grid->GridBeforeInitializeReport = [&](TObject* sender) { events << (sender == grid ? "before" : "?"); };
  grid->GridAfterInitializeReport = [&](TObject* sender) { events << (sender == grid ? "after" : "?"); };
  grid->SetTitle(QStringLiteral("Stock"));
  grid->SetContextHeaderString(QStringLiteral("Site Lyon"));
  QString title;
  RunReport(false, [&](TOVReportGenerator& generator) {
    events << "dialog";
    title = generator.ReportTitle;
  });
  EXPECT_EQ(events, (QStringList{"before", "after", "dialog"}));
  EXPECT_EQ(title, "Stock");
  EXPECT_EQ(grid->GetTitle(), "Stock");
  EXPECT_EQ(grid->ReportGenerator()->ContextHeaderText, "Site Lyon");
}

// ---- the chart grid

// A chart grid over the six rows and a chart with one series, a point per
// row; OnFindSeriesValue names the point of the current record.
class ChartGridTest : public ReportGridFixture<TOVChartDBGrid> {
 protected:
  // The base part must run first, because it creates the grid and the dataset used below.
  void SetUp() override {
    ReportGridFixture::SetUp();
    chart = new TOVChart(&form, &form);
    chart->resize(300, 200);
    series = new TTestOrvaneSeries(&form);
    for (int i = 0; i < 6; ++i) series->AddXY(i, i * 10);
    chart->AddSeries(series);
    grid->SetChart(chart);
    grid->OnFindSeriesValue = [this](TObject*, TChartSeries*& found, int& index) {
      ++finds;
      found = series;
      // RecNo counts from 1 and points from 0: record 5 belongs to point 4.
      index = dataSet.RecNo() - 1;
    };
    chart->SelectionMode = ovslPoints;
    grid->OnChange = [this](TObject*) { ++changes; };
  }

  TOVChart* chart = nullptr;
  TTestOrvaneSeries* series = nullptr;
  int changes = 0;
  int finds = 0;
};

TEST_F(ChartGridTest, ScrollingMovesTheMarkerOnce500msAfterTheLastChange) {
  // Time advances through Step here, so the delay is tested exactly and without real waiting.
  TDrivenClockScope clock;
  auto marker = [&] {
    TChartSeries* marked = nullptr;
    int index = -1;
    chart->GetDataMarker(marked, index);
    // Gives the index of the marked point, -1 without a marker, and -2 if the marker sits on some
    // other series.
    return marked == series ? index : marked ? -2 : -1;
  };
  // The moves are 300 ms apart, less than the 500 ms delay, so each one restarts the wait. After
  // the loop 1200 ms have gone by, but just 300 since the last move, and nothing has fired.
  for (int i = 0; i < 4; ++i) {
    dataSet.Next();
    clock.Step(300);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(finds, 0);
  EXPECT_EQ(marker(), -1);
  // 300 + 200 makes the 500 ms. Four moves from record 1 lead to record 5, hence point 4, and the
  // series was looked up once, not four times.
  clock.Step(200);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(finds, 1);
  EXPECT_EQ(marker(), 4);
  clock.Step(5000);
  EXPECT_EQ(changes, 1);

  // Away and back to the marked record: the chart is left alone (the marker
  // taken away by hand stays away).
  chart->SetDataMarker(nullptr, -1);
  // To record 6 and back to 5 within one delay. OnChange still fires, once for the pair, but the
  // record is the one last marked, so the marker isn't set again.
  dataSet.Next();
  dataSet.Prior();
  clock.Step(500);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(marker(), -1);
  dataSet.Next();
  clock.Step(500);
  EXPECT_EQ(marker(), 5);

  // No point for the record: the marker goes.
  grid->OnFindSeriesValue = [](TObject*, TChartSeries*& found, int& i) { found = nullptr, i = -1; };
  dataSet.First();
  clock.Step(500);
  EXPECT_FALSE(chart->HasDataMarker());
}

TEST_F(ChartGridTest, FindAndSelectInGraph) {
  // From record 1 to record 3, which is point 2.
  dataSet.MoveBy(2);
  grid->SelectInGraph();
  EXPECT_TRUE(chart->IsSelected(series, 2));
  EXPECT_EQ(chart->CountSelectedPoint(), 1);
  // The next selection replaces the one before: point 3 is selected and point 2 no longer is.
  dataSet.Next();
  grid->SelectInGraph();
  EXPECT_TRUE(chart->IsSelected(series, 3));
  EXPECT_FALSE(chart->IsSelected(series, 2));

  grid->FindInGraph();
  EXPECT_TRUE(chart->Flashing());

  // Without a chart nothing happens and nothing is asked.
  grid->SetChart(nullptr);
  // The earlier commands have raised the count, so it starts again from zero.
  finds = 0;
  grid->FindInGraph();
  grid->SelectInGraph();
  grid->SetDataMarkerInChart();
  EXPECT_EQ(finds, 0);
}

TEST_F(ChartGridTest, AChartGridLendsSixItemsThenTheSeparatorEnabledWithSeries) {
  TPopupMenu user(&form);
  grid->SetPopupMenu(&user);
  grid->FillDefaultMenuItems(true);
  EXPECT_EQ(Captions(user), (QStringList{"Print...", "Print Preview...", "Copy To Clipboard", "-", "Find in Graph",
                                         "Select in Graph", "-"}));
  // The inner separator counts as item 3, which puts the two graph commands at 4 and 5.
  EXPECT_TRUE(grid->GetDefaultMenuItem(4)->Enabled());
  // An empty chart disables the graph commands alone; printing depends on the dataset, which still
  // has rows.
  chart->RemoveAllSeries();
  grid->SetDefaultMenuItemsState();
  EXPECT_FALSE(grid->GetDefaultMenuItem(4)->Enabled());
  EXPECT_FALSE(grid->GetDefaultMenuItem(5)->Enabled());
  EXPECT_TRUE(grid->GetDefaultMenuItem(0)->Enabled());
}

TEST_F(ChartGridTest, AChartViewUsingItsHorizonAddsItsDatesAndTheChartPrintsAboveTheRows) {
  TOVChartView view(&form);
  view.SetChart(chart);
  view.SetHorizonStartDate(EncodeDate(2026, 3, 2));
  view.SetHorizonEndDate(EncodeDate(2026, 4, 30));
  // With no chart of its own, the grid must reach the chart through the view.
  grid->SetChart(nullptr);
  grid->SetChartView(&view);
  EXPECT_EQ(grid->GetChart(), chart);
  QStringList header;
  RunReport(false, [&](TOVReportGenerator&) { header = Header(); });
  // The dates are set but the horizon isn't in use yet, so just the user and group lines appear.
  EXPECT_EQ(header.size(), 2);
  view.SetUseHorizon(true);
  TOVReportGenerator* generator = grid->ReportGenerator();
  bool chartBand = false;
  RunReport(true, [&](TOVReportGenerator& report) {
    header = Header();
    chartBand = report.ReportForm()->ChartBand->Visible;
  });
  // Must hold before entries 2 and 3 are read.
  ASSERT_EQ(header.size(), 4);
  EXPECT_EQ(header[2], "Start Date: " + SysDateToDateStr(EncodeDate(2026, 3, 2)));
  EXPECT_EQ(header[3], "End Date: " + SysDateToDateStr(EncodeDate(2026, 4, 30)));
  EXPECT_EQ(generator->ImageType, ovrgiChart);
  EXPECT_EQ(generator->Chart(), chart);
  EXPECT_TRUE(chartBand);
}

TEST_F(ChartGridTest, RemovedChartAndViewAreForgotten) {
  {
    // The view is destroyed at the closing brace while the grid still refers to it, so the grid
    // has to drop its pointer then.
    TOVChartView view(&form);
    grid->SetChartView(&view);
  }
  EXPECT_EQ(grid->ChartView(), nullptr);
  delete chart;
  EXPECT_EQ(grid->Chart(), nullptr);
  // Asked as well because this getter can also answer with a view's chart, and that path must be
  // empty too.
  EXPECT_EQ(grid->GetChart(), nullptr);
}

// ---- the tree grid

using TreeGridTest = ReportGridFixture<TOVTreeDBGrid>;

TEST_F(TreeGridTest, TheTreePrintsAboveTheRows) {
  auto* tree = new TTree(&form, &form);
  grid->SetTree(tree);
  bool treeBand = false;
  RunReport(false, [&](TOVReportGenerator& generator) {
    // Both bands are tested: the tree must show and the chart band must stay hidden.
    treeBand = generator.ReportForm()->TreeBand->Visible && !generator.ReportForm()->ChartBand->Visible;
  });
  EXPECT_TRUE(treeBand);
  EXPECT_EQ(grid->ReportGenerator()->ImageType, ovrgiTree);
  EXPECT_EQ(grid->ReportGenerator()->Tree(), tree);
  // The generator's tree is checked before this point, since the pointer can't be used after the
  // delete; the grid itself must then answer null.
  delete tree;
  EXPECT_EQ(grid->Tree(), nullptr);
}

}  // namespace
