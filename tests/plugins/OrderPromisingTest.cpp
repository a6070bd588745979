// Order Promising over the small demo: its four pages made lazily through
// their verbs, the detailed ATP matrix laid out from buckets and from answer
// rows, and the Detailed ATP page running the server's "Detailed ATP".

#include <QtGui/QClipboard>
#include <cmath>
#include <QtGui/QGuiApplication>

#include "controls/OVButtonEdit_CMP.h"
#include "data/OVDataSet_CMP.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "plugins/demandmanagement/OVOrderPromising_O.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/OrderPromisingFixture.h"

namespace {

// Checks the Order Promising host and its Detailed ATP page. The host tests drive the form with
// fixture helpers such as Open, Select and PageForm, and use the browser double's Available,
// Executed and Refused lists to control and observe when a page is made. The ATPCollection tests
// need no form: they feed buckets or answer rows to a collection and read back the three grids it
// fills. The last two page tests run database services and wait for them to stop before reading
// results. The captions stand in page index order, 0 to 3, the same indexes that Select takes.
const QStringList PromisingTabs = {"ATP Query", "Detailed ATP", "Fixed Quantity CTP", "Fixed Date CTP"};

// ---- the host

TEST_F(OrderPromisingTest, OffersFourTabsInOrderAndMakesEachPageOnceWithItsVerb) {
  TOVOrderPromisingForm* form = Open();
  ASSERT_TRUE(form);
  EXPECT_EQ(VisibleTabs(form), PromisingTabs);
  EXPECT_EQ(form->HelpContext, 1010);
  // Nothing stored: the ATP Query page, made into its host panel.
  EXPECT_EQ(form->ActivePageIndex(), 0);
  // Compared as a whole list, so any further verb run while opening would fail here.
  EXPECT_EQ(Browser()->Executed, QStringList{ATPQueryVerbGUID});
  EXPECT_TRUE(PageForm<TOVATPQueryForm>(form, 0));
  EXPECT_FALSE(form->GetBusy());
  EXPECT_FALSE(PageForm<TOVContainedForm>(form, 0)->GetBusy());
  // The walk comes back to 1, 0 and 3 after they were made; a page built a second time would add
  // its GUID to Executed again.
  for (int page : {1, 2, 3, 1, 0, 3}) Select(form, page);
  // The filter keeps the GUIDs with the prefix that the four page verbs share, so another verb run
  // on the way cannot disturb the order check.
  EXPECT_EQ(Browser()->Executed.filter(QStringLiteral("{FD0ABC7")),
            (QStringList{ATPQueryVerbGUID, DetailedATPVerbGUID, FixedQuantityCTPVerbGUID, FixedDateCTPVerbGUID}));
  EXPECT_TRUE(PageForm<TOVDetailedATPForm>(form, 1));
  EXPECT_TRUE(PageForm<TOVFixedQuantityCTPForm>(form, 2));
  EXPECT_TRUE(PageForm<TOVFixedDateCTPForm>(form, 3));
  for (const auto& page : form->Pages) EXPECT_TRUE(page);
  // A page keeps its criteria while others are shown.
  Select(form, 1);
  auto* atp = PageForm<TOVDetailedATPForm>(form, 1);
  atp->ItemCodeEdit->SetText(QStringLiteral("kept"));
  Select(form, 2);
  Select(form, 1);
  // The same pointer shows that the page was reused, not rebuilt with its text carried over.
  EXPECT_EQ(PageForm<TOVDetailedATPForm>(form, 1), atp);
  EXPECT_EQ(atp->ItemCodeEdit->Text(), QStringLiteral("kept"));
}

TEST_F(OrderPromisingTest, AVerbTheUserMayNotOpenHasNoTab) {
  // Taken out before Open, so the form already meets the shorter list when it sets up its tabs.
  // These are the last and the first page, which leaves 1 and 2.
  Browser()->Available.removeAll(FixedDateCTPVerbGUID);
  Browser()->Available.removeAll(ATPQueryVerbGUID);
  TOVOrderPromisingForm* form = Open();
  ASSERT_TRUE(form);
  EXPECT_EQ(VisibleTabs(form), (QStringList{"Detailed ATP", "Fixed Quantity CTP"}));
  // The stored (default) page is hidden: the first shown page is selected and made.
  EXPECT_EQ(form->ActivePageIndex(), 1);
  EXPECT_FALSE(Browser()->Executed.contains(ATPQueryVerbGUID));
  // Selecting the hidden page must neither fill its slot nor run its verb.
  Select(form, 3);
  EXPECT_FALSE(form->Pages[3]);
  EXPECT_FALSE(Browser()->Executed.contains(FixedDateCTPVerbGUID));
}

TEST_F(OrderPromisingTest, TheStoredPageIsSelectedAndAnIndexPastTheLastSelectsTheLast) {
  TOVOrderPromisingForm* form = Open();
  ASSERT_TRUE(form);
  struct Case {
    int stored;
    int selected;
  } cases[] = {{2, 2}, {7, 3}, {0, 0}};
  for (const Case& c : cases) {
    // LoadClassContext reads this property back. With four pages the last index is 3, so a stored
    // 7 ends as 3 while 2 and 0 are taken as they are.
    form->WritePersistentProperty(QStringLiteral("OrderPromisingSelectedPage"), OleVariant(int32_t(c.stored)));
    form->LoadClassContext();
    EXPECT_EQ(form->ActivePageIndex(), c.selected) << c.stored;
    // Loading the context must also make the page, not just move the tab.
    EXPECT_TRUE(form->Pages[size_t(c.selected)]) << c.stored;
  }
  // Closing stores the active page.
  Select(form, 1);
  form->SaveClassContext();
  // The default 0 differs from the expected 1, so a property that was not written would show up
  // here.
  EXPECT_EQ(form->ReadPersistentPropertyWithDefault(QStringLiteral("OrderPromisingSelectedPage"), OleVariant(0)).ToInteger(), 1);
}

TEST_F(OrderPromisingTest, APageWhoseVerbFailsIsMadeAgainOnItsNextSelection) {
  TOVOrderPromisingForm* form = Open();
  ASSERT_TRUE(form);
  // Set after Open, so the refusal meets page 1 and not the ATP Query page made on opening.
  Browser()->Refused << DetailedATPVerbGUID;
  // The failure is reported through the application's exception handler.
  QStringList reported;
  const auto handler = Application().OnException;
  // The lambda holds a reference to the local list, so the old handler has to be put back before
  // this test ends.
  Application().OnException = [&](TObject*, const Exception& e) { reported << e.Message(); };
  Select(form, 1);
  Application().OnException = handler;
  EXPECT_EQ(reported, QStringList{"refused"});
  EXPECT_FALSE(form->Pages[1]);
  EXPECT_FALSE(PageForm<TOVDetailedATPForm>(form, 1));
  // Called directly, CreateActivePage lets the exception out instead of handing it to the
  // application's handler. The failed page is still the active one, so this is a second attempt at
  // its verb.
  EXPECT_THROW(form->CreateActivePage(), EOleSysError);
  Browser()->Refused.clear();
  // Leaving for page 0 and coming back gives page 1 a new selection, which is what triggers the
  // next attempt.
  Select(form, 0);
  Select(form, 1);
  EXPECT_TRUE(form->Pages[1]);
  EXPECT_TRUE(PageForm<TOVDetailedATPForm>(form, 1));
  // Three runs: the refused selection, the direct CreateActivePage call and the successful retry.
  // The double therefore records refused verbs as well.
  EXPECT_EQ(Browser()->Executed.count(DetailedATPVerbGUID), 3);
}

// ---- the matrix

struct TMatrix {
  // Members are initialised in the order they stand: the owner has to exist before the grids made
  // with it, and the grids before the collection that takes their pointers. Keep this order.
  TComponent owner{nullptr};
  TOVMatrixGrid* dates = new TOVMatrixGrid(&owner);
  TOVMatrixGrid* atp = new TOVMatrixGrid(&owner);
  TOVMatrixGrid* totals = new TOVMatrixGrid(&owner);
  TOVATPCollection collection{nullptr, dates, atp, totals};
  TMatrix() {
    // The date grid has one column and the total grid a pair. The column count of the ATP grid is
    // left to FillGrids, as it depends on the number of warehouses.
    dates->SetColCount(1);
    totals->SetColCount(2);
    for (TOVMatrixGrid* grid : {dates, atp, totals}) {
      // Two title rows and one data row are the smallest matrix. The row count comes first because
      // a VCL grid must have more rows than fixed rows.
      grid->SetRowCount(3);
      grid->SetFixedRows(2);
    }
  }
  // Rows from 2 on, each "date|cells of the ATP grid|totals".
  QStringList Rows() const {
    // One warehouse gives five fields: date, ATP, running total, total ATP and total running
    // total. An empty data row thus reads as four bars, "||||".
    QStringList rows;
    for (int r = 2; r < atp->RowCount(); ++r) {
      QStringList cells{dates->Cells(0, r)};
      for (int c = 0; c < atp->ColCount(); ++c) cells << atp->Cells(c, r);
      cells << totals->Cells(0, r) << totals->Cells(1, r);
      rows << cells.join(u'|');
    }
    return rows;
  }
};

// Whole day numbers counted from an arbitrary base, so the tables below can speak of day 0, day 1
// and so on.
TDateTime Day(int day) { return TDateTime(45000 + day); }
// Formats with DateToStr, so the expected text follows the same date format as the grid cells.
QString Date(int day) { return DateToStr(Day(day)); }

TEST(ATPCollection, LaysOutBucketsAsDailyRowsOfWarehousePairsAndTotals) {
  struct Bucket {
    double quantity;
    bool unconstrained;
  };
  // In the third case W1 has 5, 0, 3 and W2 has 0, 2, 0. Day 1 shows 0 with running total 5 for
  // W1, 2 with 2 for W2, and totals 2 and 7. In the last case W2 has no day 1, so its cells are
  // empty and the total's running figure is 3, that of W1 alone, without the 3 W2 had on day 0.
  struct Case {
    const char* what;
    // Indexed by warehouse, then by day; the inner lists may differ in length.
    std::vector<std::vector<Bucket>> warehouses;
    int decimals;
    QStringList rows;
  } cases[] = {
      {"empty", {}, 2, {"||||"}},
      {"5, 0, 3 keeps its running total", {{{5, false}, {0, false}, {3, false}}}, 0,
       {Date(0) + "|5|5|5|5", Date(2) + "|3|8|3|8"}},
      {"a 0 day is shown while another warehouse has stock",
       {{{5, false}, {0, false}, {3, false}}, {{0, false}, {2, false}, {0, false}}},
       0,
       {Date(0) + "|5|5|0|0|5|5", Date(1) + "|0|5|2|2|2|7", Date(2) + "|3|8|0|2|3|10"}},
      {"one unconstrained warehouse makes the totals unconstrained and adds nothing",
       {{{4, false}, {-1, true}, {1, false}}, {{1, false}, {1, false}, {1, false}}},
       0,
       {Date(0) + "|4|4|1|1|5|5", Date(1) + "|Unconstrained|Unconstrained|1|2|Unconstrained|Unconstrained",
        Date(2) + "|1|5|1|3|2|8"}},
      {"two decimals with thousands", {{{1234.5, false}}}, 2, {Date(0) + "|1,234.50|1,234.50|1,234.50|1,234.50"}},
      {"every day 0: the empty data row stays", {{{0, false}, {0, false}}}, 0, {"||||"}},
      {"a warehouse with fewer days gives empty cells", {{{1, false}, {2, false}}, {{3, false}}}, 0,
       {Date(0) + "|1|1|3|3|4|4", Date(1) + "|2|3|||2|3"}},
  };
  for (const Case& c : cases) {
    TMatrix m;
    // Set before FillGrids, which writes the quantities as finished text.
    m.collection.Decimals = c.decimals;
    for (size_t w = 0; w < c.warehouses.size(); ++w) {
      TOVATPInfo* info = m.collection.AddInfo();
      info->WarehouseCode = QStringLiteral("W%1").arg(w + 1);
      for (size_t d = 0; d < c.warehouses[w].size(); ++d)
        info->Buckets->AddBucket(c.warehouses[w][d].unconstrained, Day(int(d)), c.warehouses[w][d].quantity);
    }
    // In the unconstrained case W1 has 4, unconstrained, 1 and W2 has 1, 1, 1. The -1 is not
    // added, so on day 2 W1 runs to 4 + 1 = 5, W2 to 3 and the total to 8.
    m.collection.FillGrids();
    EXPECT_EQ(m.Rows(), c.rows) << c.what;
    // The three grids stand for one table, so their row counts must agree; the 2 added below is
    // for the title rows.
    for (TOVMatrixGrid* grid : {m.dates, m.atp, m.totals}) {
      EXPECT_EQ(grid->RowCount(), c.rows.size() + 2) << c.what;
      EXPECT_EQ(grid->FixedRows(), 2) << c.what;
    }
    // Without a warehouse one untitled pair of columns remains; otherwise there are two columns
    // per warehouse.
    EXPECT_EQ(m.atp->ColCount(), c.warehouses.empty() ? 2 : int(2 * c.warehouses.size())) << c.what;
    // Titles: "Date", ATP/Cumul. pairs under the warehouse codes, and "Total".
    EXPECT_EQ(m.dates->Cells(0, 1), QStringLiteral("Date"));
    EXPECT_EQ(m.totals->Cells(0, 0), QStringLiteral("Total"));
    EXPECT_EQ(m.totals->Cells(0, 1) + m.totals->Cells(1, 1), QStringLiteral("ATPCumul."));
    // Even columns hold the ATP and odd ones the running total. The code stands over both columns
    // of a pair: columns 2 and 3 give 2 / 2 + 1 and 3 / 2 + 1, both W2.
    for (int col = 0; col < m.atp->ColCount(); ++col) {
      EXPECT_EQ(m.atp->Cells(col, 1), col % 2 ? QStringLiteral("Cumul.") : QStringLiteral("ATP")) << c.what;
      EXPECT_EQ(m.atp->Cells(col, 0), c.warehouses.empty() ? QString() : QStringLiteral("W%1").arg(col / 2 + 1));
    }
  }
}

TEST(ATPCollection, AnswerRowsBecomeOneBucketADayUpToTheHorizonEnd) {
  using Rows = std::vector<TOVATPAnswerRow>;
  const TDateTime start = Day(0);
  const TDateTime end = Day(6);  // exclusive; the last row's warehouse fills up to and with its day
  // Row times go to the nearest day: 10:00 is 0.42 of a day and stays, 14:00 is 0.58 and moves day
  // 3 to day 4. A quantity of -1 marks its day unconstrained, and the days filled in after it take
  // over that state with quantity 0 until the next row. With rows the filling runs through day 6,
  // without rows it stops at day 5.
  struct Case {
    const char* what;
    Rows rows;
    std::vector<std::tuple<int, double, bool>> buckets;  // day, quantity, unconstrained
  } cases[] = {
      {"an empty start date is the day before the horizon", {{std::nullopt, 4}, {Day(2), 1}},
       {{-1, 4, false}, {0, 0, false}, {1, 0, false}, {2, 1, false}, {3, 0, false}, {4, 0, false}, {5, 0, false},
        {6, 0, false}}},
      {"10:00 is its day, 14:00 the next", {{Day(1) + 10.0 / 24, 3}, {Day(3) + 14.0 / 24, 2}},
       {{1, 3, false}, {2, 0, false}, {3, 0, false}, {4, 2, false}, {5, 0, false}, {6, 0, false}}},
      {"days 1 and 4: days 2 and 3 are 0 with day 1's unconstrained state", {{Day(1), -1}, {Day(4), 5}},
       {{1, -1, true}, {2, 0, true}, {3, 0, true}, {4, 5, false}, {5, 0, false}, {6, 0, false}}},
      {"no rows: 0 every day of the horizon", {},
       {{0, 0, false}, {1, 0, false}, {2, 0, false}, {3, 0, false}, {4, 0, false}, {5, 0, false}}},
  };
  for (const Case& c : cases) {
    TMatrix m;
    std::vector<int> progress;
    FillATPCollection(m.collection, {{QStringLiteral("W1"), c.rows}}, start, end,
                      [&](int percent) { progress.push_back(percent); });
    // A warehouse without answer rows still gets its entry, filled with zero days.
    ASSERT_EQ(m.collection.Count(), 1) << c.what;
    TOVATPBucketCollection* buckets = m.collection.Items(0)->Buckets;
    EXPECT_EQ(buckets->Owner(), m.collection.Items(0));
    std::vector<std::tuple<int, double, bool>> got;
    // Dates are turned back into offsets from the start, so the day before the horizon reads as
    // -1.
    for (int i = 0; i < buckets->Count(); ++i)
      got.emplace_back(int(double(buckets->Items(i)->StartDate) - double(start)), buckets->Items(i)->Quantity,
                       buckets->Items(i)->Unconstrained);
    EXPECT_EQ(got, c.buckets) << c.what;
    // Has to stop the case here, as back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100) << c.what;
  }
  // Running totals skip unconstrained days; the matrix drops days 0 everywhere.
  TMatrix m;
  // Day 2 is filled in as unconstrained with quantity 0 and is dropped like any zero day, as is
  // day 4. Day 3 runs to 2 + 5 = 7, past the unconstrained day. The progress callback may be left
  // out.
  FillATPCollection(m.collection, {{QStringLiteral("W1"), {{Day(0), 2}, {Day(1), -1}, {Day(3), 5}}}}, start, Day(4));
  m.collection.Decimals = 0;
  m.collection.FillGrids();
  EXPECT_EQ(m.Rows(), (QStringList{Date(0) + "|2|2|2|2", Date(1) + "|Unconstrained|Unconstrained|Unconstrained|Unconstrained",
                                    Date(3) + "|5|7|5|7"}));
}

// ---- the Detailed ATP page on the demo

TEST_F(OrderPromisingTest, DetailedATPAppliesOnlyForAKnownItemAndAProjectWhenAsked) {
  TOVDetailedATPForm* atp = DetailedATP();
  ASSERT_TRUE(atp);
  EXPECT_FALSE(atp->ApplyEnabled());
  EXPECT_FALSE(atp->ApplyButton->isEnabled());
  atp->ItemCodeEdit->SetText(QStringLiteral("NO-SUCH-ITEM"));
  // Setting the text from code moves no focus, so the exit handler that looks the code up is
  // called by hand.
  atp->ItemCodeEditExit();
  EXPECT_EQ(Dialogs, QStringList{"Invalid Item"});
  EXPECT_EQ(atp->ItemID, COVAPIInvalidRecordID);
  EXPECT_FALSE(atp->ApplyEnabled());

  atp->Lkp_ItemTable_->First();
  const QString first = atp->Lkp_ItemTable_->FieldByName(QStringLiteral("code"))->AsString();
  // Read before Next moves the cursor to the second item, which serves later as the different
  // item.
  const int32_t firstID = atp->Lkp_ItemTable_->GetRecordID();
  atp->Lkp_ItemTable_->Next();
  const QString second = atp->Lkp_ItemTable_->FieldByName(QStringLiteral("code"))->AsString();
  atp->ItemCodeEdit->SetText(first);
  atp->ItemCodeEditExit();
  EXPECT_EQ(atp->ItemID, firstID);
  EXPECT_TRUE(atp->ApplyEnabled());
  atp->SpecificProjectRadioButton->SetChecked(true);
  // The radio button was set from code, so the enabled states are worked out again by an explicit
  // call.
  atp->SetControlState();
  EXPECT_TRUE(atp->SpecificProjectEdit->isEnabled());
  EXPECT_FALSE(atp->ApplyEnabled()) << "a specific project and none chosen";
  // Project and text are set directly in place of a pick; an ID other than the invalid one is
  // enough for Apply.
  atp->ProjectID = 7;
  atp->SpecificProjectEdit->SetText(QStringLiteral("P7"));
  atp->SetControlState();
  EXPECT_TRUE(atp->ApplyEnabled());
  // Another item empties the project; the same item keeps it.
  atp->ItemCodeEditExit();
  EXPECT_EQ(atp->ProjectID, 7);
  atp->ItemCodeEdit->SetText(second);
  atp->ItemCodeEditExit();
  EXPECT_EQ(atp->ProjectID, COVAPIInvalidRecordID);
  EXPECT_TRUE(atp->SpecificProjectEdit->Text().isEmpty());
  EXPECT_FALSE(atp->ApplyEnabled());
  atp->ItemCodeEdit->SetText(QString());
  // Emptying the text drops the item at once, without the exit handler.
  EXPECT_EQ(atp->ItemID, COVAPIInvalidRecordID);
  // The single message is still that of the unknown code; emptying the field adds none.
  EXPECT_EQ(Dialogs.size(), 1);
}

TEST_F(OrderPromisingTest, DetailedATPShowsADemoItemOfTwoWarehousesDayByDay) {
  TOVOrderPromisingForm* host = nullptr;
  TOVDetailedATPForm* atp = DetailedATP(&host);
  ASSERT_TRUE(atp);
  // The first demo item with two warehouses in its answer.
  bool found = false;
  // Runs the query item by item until an answer holds two warehouses.
  for (atp->Lkp_ItemTable_->First(); !found && !atp->Lkp_ItemTable_->Eof(); atp->Lkp_ItemTable_->Next()) {
    atp->ItemID = atp->Lkp_ItemTable_->GetRecordID();
    atp->SetControlState();
    Run(atp, 21);
    found = atp->Collection->Count() == 2;
  }
  ASSERT_TRUE(found);
  // The loop's Next runs once more after the match, so the cursor steps back to the matching item.
  // Its code is typed into the edit, and its ID is compared again further down.
  atp->Lkp_ItemTable_->Prior();
  atp->ItemCodeEdit->SetText(atp->Lkp_ItemTable_->FieldByName(QStringLiteral("code"))->AsString());
  // Pictures for a look by hand.
  if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty() && host) {
    host->resize(1000, 600);
    QCoreApplication::processEvents();
    host->grab().save(shots + QStringLiteral("/order-promising-detailed-atp.png"));
  }
  EXPECT_TRUE(atp->ClearButton->isEnabled());
  TOVMatrixGrid* grid = atp->ATPGrid;
  // Two warehouses give two pairs of columns, with the codes over columns 0 and 2.
  ASSERT_EQ(grid->ColCount(), 4);
  ASSERT_GT(grid->RowCount(), 2);
  EXPECT_EQ(grid->Cells(0, 0), atp->Collection->Items(0)->WarehouseCode);
  EXPECT_EQ(grid->Cells(2, 0), atp->Collection->Items(1)->WarehouseCode);
  EXPECT_FALSE(grid->Cells(0, 0).isEmpty());
  // 21 days from the horizon start, and one more, as the answer's buckets run up to the end day.
  EXPECT_EQ(atp->Collection->Items(0)->Buckets->Count(), 22);
  EXPECT_EQ(atp->DateGrid->Cells(0, 2), DateToStr(ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart))));
  // Each shown day: running totals rise by the day's ATP; the totals are the warehouses' sums.
  auto value = [](QString text) { return text.remove(u',').toDouble(); };
  // Running total per warehouse at the last shown row. Days left out of the grid have quantity 0,
  // so skipping them does not break the sum.
  double before[2] = {0, 0};
  for (int row = 2; row < grid->RowCount(); ++row) {
    double sum = 0, cumulative = 0;
    bool unconstrained = false;
    for (int w = 0; w < 2; ++w) {
      const QString quantity = grid->Cells(2 * w, row);
      if (quantity == QLatin1String("Unconstrained")) {
        unconstrained = true;
        // An unconstrained day leaves the warehouse's running total as it was; the next shown day
        // continues from it.
        continue;
      }
      EXPECT_NEAR(value(grid->Cells(2 * w + 1, row)), before[w] + value(quantity), 0.01) << row;
      before[w] = value(grid->Cells(2 * w + 1, row));
      sum += value(quantity);
      cumulative += before[w];
    }
    if (unconstrained) {
      EXPECT_EQ(atp->ATPTotalGrid->Cells(0, row), QStringLiteral("Unconstrained"));
    } else {
      EXPECT_NEAR(value(atp->ATPTotalGrid->Cells(0, row)), sum, 0.01) << row;
      EXPECT_NEAR(value(atp->ATPTotalGrid->Cells(1, row)), cumulative, 0.01) << row;
    }
  }
  // Copied as tab text: 8 header fields, 9 in the title and data lines.
  atp->CopyDataToClipBoard();
  const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  // Equal counts also show that the text has no line break at its end, which would split off one
  // more, empty line.
  ASSERT_EQ(lines.size(), grid->RowCount());
  EXPECT_EQ(lines[0].split(u'\t').size(), 8);
  EXPECT_EQ(lines[0].split(u'\t')[2], grid->Cells(0, 0));
  EXPECT_EQ(lines[0].split(u'\t')[7], QStringLiteral("Total"));
  for (int i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].split(u'\t').size(), 9) << i;
  EXPECT_EQ(lines[2].split(u'\t')[0], atp->DateGrid->Cells(0, 2));
  // The three grids scroll together with the total grid.
  atp->ATPTotalGrid->SetTopRow(std::min(4, atp->ATPTotalGrid->RowCount() - 1));
  atp->ATPGridTopLeftChanged(atp->ATPTotalGrid);
  EXPECT_EQ(atp->DateGrid->TopRow(), atp->ATPTotalGrid->TopRow());
  EXPECT_EQ(atp->ATPGrid->TopRow(), atp->ATPTotalGrid->TopRow());
  // Apply refreshes, and the refresh runs the query over the horizon options' whole days.
  atp->ItemCodeEditExit();
  EXPECT_EQ(atp->ItemID, atp->Lkp_ItemTable_->GetRecordID());
  // Emptied first, so that a count above 0 in the wait below can come only from the new run.
  atp->Collection->DeleteAll();
  atp->ApplyButtonClick();
  // Waiting for the services alone could succeed before the refresh has started one, so a filled
  // collection is required too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !atp->GetAreDBServicesRunning() && atp->Collection->Count() > 0; }, 20000));
  ComPtr<IOVHorizonOptions> horizon = atp->HorizonOptions;
  ASSERT_TRUE(horizon);
  EXPECT_DOUBLE_EQ(double(atp->StartDay), std::trunc(double(horizon->Get_StartDate())));
  // The start may carry a time of day; the end lies a whole number of days, at least one, after
  // that same moment.
  const double days = double(atp->EndDate) - double(horizon->Get_StartDate());
  EXPECT_GE(days, 1.0);
  EXPECT_NEAR(days, std::round(days), 1e-6);
  // Clear empties the matrix.
  atp->ClearButtonClick();
  EXPECT_EQ(atp->Collection->Count(), 0);
  // Back to two title rows and one empty data row.
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_FALSE(atp->ClearButton->isEnabled());
}

TEST_F(OrderPromisingTest, DetailedATPStartsNoSecondServiceAndAFailedRunLeavesTheMatrixEmpty) {
  TOVDetailedATPForm* atp = DetailedATP();
  ASSERT_TRUE(atp);
  atp->Lkp_ItemTable_->First();
  atp->ItemID = atp->Lkp_ItemTable_->GetRecordID();
  atp->SetControlState();
  const TDateTime start = ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart));
  atp->LoadDetailedATP(atp->ItemID, start, TDateTime(double(start) + 30), COVAPIInvalidRecordID);
  const int32_t running = atp->GetDBServicesCount();
  // Asked for again while the first run may still be going; this must not add a service.
  atp->LoadDetailedATP(atp->ItemID, start, TDateTime(double(start) + 30), COVAPIInvalidRecordID);
  // At most, not equal: the first service may already have finished between the two counts.
  EXPECT_LE(atp->GetDBServicesCount(), running);
  EXPECT_LE(running, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !atp->GetAreDBServicesRunning(); }, 20000));
  // The server refuses an end before the start: nothing is read.
  atp->LoadDetailedATP(atp->ItemID, start, TDateTime(double(start) - 3), COVAPIInvalidRecordID);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !atp->GetAreDBServicesRunning(); }, 20000));
  // The first run may have filled the matrix, so the failed one must also leave none of the old
  // rows.
  EXPECT_EQ(atp->Collection->Count(), 0);
  EXPECT_EQ(atp->ATPGrid->RowCount(), 3);
  EXPECT_FALSE(atp->GetBusy());

  // The answers live in the service's own transaction, never in the applet's.
  atp->LoadDetailedATP(atp->ItemID, start, TDateTime(double(start) + 5), COVAPIInvalidRecordID);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !atp->GetAreDBServicesRunning(); }, 20000));
  // Opens the answer table inside the given transaction and counts what is visible from there, so
  // the same query can be put to both transactions.
  auto count = [](IOVTransaction* in) {
    TOVTable table;
    table.SetTableName(QStringLiteral("BOPAEDetailedATP"));
    table.SetTransaction(in);
    table.Open();
    return table.RecordCount();
  };
  EXPECT_GT(count(atp->DetailedATPServiceTransaction->GetTransaction().get()), 0);
  EXPECT_EQ(count(atp->GetTopChangeLogTransaction().get()), 0);
}

}  // namespace
