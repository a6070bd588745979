// The report generator over a data grid: panels, groups, descriptions,
// picture bands, the report text and the events of a run; its print dialog
// driven through the modal-dialog hook; the printer set-up's paper matching;
// the chart and tree pictures.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include "charts/OVChart_CMP.h"
#include "charts/OVReportGeneratorPrintDialog_DLG.h"
#include "charts/OVReportGenerator_CMP.h"
#include "grids/OVDBGrid_CMP.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// In the report text a tab follows each cell and a lone carriage return, without a line feed, ends
// each line.
const QString Tab(QChar(9));
const QString Cr(QChar(13));

// A grid over a dataset of a Group, an Item and a Qty column, and a
// generator printing it.
class ReportGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataSet.columns = {{"Group", ftString}, {"Item", ftString}, {"Qty", ftInteger}};
    // Rows of one group are adjacent, giving three groups of 2, 3 and 1 records. Item and Qty
    // count from 1 to 6 across them.
    const char* groups[] = {"north", "north", "south", "south", "south", "west"};
    for (int i = 0; i < 6; ++i) dataSet.AddRow({QString(groups[i]), QStringLiteral("item %1").arg(i + 1), i + 1});
    source.SetDataSet(&dataSet);
    dataSet.Open();
    grid = new TOVDBGrid(&form, &form);
    grid->SetName(QStringLiteral("StockGrid"));
    grid->SetDataSource(&source);
    // Customized columns keep the list built here instead of following the dataset's fields by
    // default.
    grid->Columns().SetState(csCustomized);
    grid->Columns().Clear();
    for (int i = 0; i < 3; ++i) grid->Columns().Add()->SetField(dataSet.Fields()[i]);
    generator = new TOVReportGenerator(&form);
    generator->SetGrid(grid);
  }

  // Twelve integer columns of 150 pixels.
  void UseTwelveColumns() {
    // The dataset is closed while its columns and rows are replaced, and opened again before
    // dataSet.Fields() is read.
    dataSet.Close();
    dataSet.columns.clear();
    for (int i = 1; i <= 12; ++i) dataSet.columns.push_back({QStringLiteral("C%1").arg(i), ftInteger});
    dataSet.rows.clear();
    dataSet.AddRow(std::vector<OleVariant>(12, OleVariant(7)));
    dataSet.Open();
    // The old columns were bound to fields of the former layout, so they are dropped and built
    // anew.
    grid->Columns().Clear();
    for (int i = 0; i < 12; ++i) {
      TColumn* column = grid->Columns().Add();
      column->SetField(dataSet.Fields()[i]);
      column->SetWidth(150);
    }
  }

  TQRReportGeneratorForm& Form() { return *generator->ReportForm(); }

  TForm form{nullptr};
  TTestDataSet dataSet;
  TDataSource source{nullptr};
  TOVDBGrid* grid = nullptr;
  TOVReportGenerator* generator = nullptr;
};

TEST_F(ReportGeneratorTest, TwelveColumnsOf150PixelsMakePanelsOfSevenAndFive) {
  UseTwelveColumns();
  // InitializeReport sets a run up and ResetReport ends it. The tests that call the first directly
  // pair it with the second.
  generator->InitializeReport(true);
  ASSERT_EQ(generator->PanelCount(), 2);
  // A panel is a pair of first and last column, both included. Seven columns need 4 + 1050 + 6 * 8
  // = 1102 of the 1248 available. An eighth would need 4 + 1200 + 7 * 8 = 1260, so it opens the
  // next panel.
  EXPECT_EQ(generator->Panel(0), std::make_pair(0, 6));
  EXPECT_EQ(generator->Panel(1), std::make_pair(7, 11));
  // The seven columns stretch to the printable width: (1248 - (4 + 1050 + 48)) / 7.
  ASSERT_EQ(generator->RowEntries().size(), 7u);
  // The 146 left over divided by 7 is 20 in whole numbers, which is added to each width of 150.
  EXPECT_EQ(generator->RowEntries()[0]->Label->Width, 150 + 20);
  // The second label starts after the margin of 2, the stretched first column of 170 and the gap
  // of 8.
  EXPECT_EQ(generator->RowEntries()[1]->Label->Left, 2 + 170 + 8);
  generator->ResetReport();
}

TEST_F(ReportGeneratorTest, ColumnsWiderThanThePageTakePanelsOfTheirOwnWithoutAnEmptyOne) {
  UseTwelveColumns();
  grid->Columns().Items(0)->SetWidth(2000);
  grid->Columns().Items(1)->SetWidth(2000);
  // PrecalculatePanels works out the division alone, without setting up a run, so there is nothing
  // to reset.
  generator->PrecalculatePanels();
  ASSERT_GE(generator->PanelCount(), 3);
  // Each column of 2000 exceeds the 1248 of the page and still gets a panel. No empty panel may
  // come before the first one or between the two.
  EXPECT_EQ(generator->Panel(0), std::make_pair(0, 0));
  EXPECT_EQ(generator->Panel(1), std::make_pair(1, 1));
  EXPECT_EQ(generator->Panel(2).first, 2);
}

TEST_F(ReportGeneratorTest, ManyPanelsAreNotCutOff) {
  UseTwelveColumns();
  // At 1300 every column is wider than the page and fills a panel by itself. The panel count
  // therefore equals the column count: the first 12 and 25 copies of them, 312 in all.
  for (int i = 0; i < 12; ++i) grid->Columns().Items(i)->SetWidth(1300);
  for (int copy = 0; copy < 25; ++copy)
    for (int i = 0; i < 12; ++i) grid->Columns().Add()->SetField(dataSet.Fields()[i]), grid->Columns().Items(grid->Columns().Count() - 1)->SetWidth(1300);
  generator->PrecalculatePanels();
  EXPECT_EQ(generator->PanelCount(), 12 * 26);
}

TEST_F(ReportGeneratorTest, TheGroupColumnIsLeftOutAndHeadsEachGroup) {
  generator->SetGroupField(QStringLiteral("Group"));
  // The four options are picture, text, background and legend, in that order. Here only the text
  // is printed.
  generator->SetOptions(false, true, false, false);
  generator->InitializeReport(true);
  ASSERT_EQ(generator->RowEntries().size(), 2u);
  EXPECT_EQ(generator->RowEntries()[0]->FieldName, "Item");
  QStringList headings, counts;
  // The same labels serve every group, so their captions are collected each time the band has been
  // printed.
  Form().DetailBand->AfterPrint = [&](TQRCustomBand*, bool) {
    headings << Form().DetailLabel->Caption();
    counts << Form().DetailCountLabel->Caption() + "|" + Form().SubDetailCountLabel->Caption();
  };
  generator->GetReport()->Prepare();
  EXPECT_EQ(headings, (QStringList{"Group: \"north\"", "Group: \"south\"", "Group: \"west\""}));
  // The first part is the number of the group out of all groups, the second the number of records
  // in it: 2, 3 and 1.
  EXPECT_EQ(counts, (QStringList{" 1/3|(2) ", " 2/3|(3) ", " 3/3|(1) "}));
  generator->ResetReport();
}

TEST_F(ReportGeneratorTest, WithoutAGroupFieldOneHeadingCountsEveryRecord) {
  generator->SetOptions(false, true, false, false);
  generator->InitializeReport(true);
  int rows = 0;
  Form().SubDetailBand->AfterPrint = [&](TQRCustomBand*, bool) { ++rows; };
  generator->GetReport()->Prepare();
  // Without a group field the whole dataset counts as one group with an empty heading, so its
  // record count is 6.
  EXPECT_EQ(Form().DetailCountLabel->Caption(), " 1/1");
  EXPECT_EQ(Form().DetailLabel->Caption(), "");
  EXPECT_EQ(Form().SubDetailCountLabel->Caption(), "(6) ");
  EXPECT_EQ(rows, 6);
  generator->ResetReport();
}

TEST_F(ReportGeneratorTest, SetGroupFieldClearsANameOfAnInvisibleColumn) {
  generator->SetGroupField(QStringLiteral("Qty"));
  EXPECT_EQ(generator->GetGroupFieldName(), "Qty");
  // Hiding the column does not touch the stored name by itself here. The test sets the name again
  // to see it cleared.
  grid->Columns().Items(2)->SetVisible(false);
  generator->SetGroupField(QStringLiteral("Qty"));
  EXPECT_EQ(generator->GetGroupFieldName(), "");
  // A name that matches no column at all is kept. Only a column that exists but is hidden has its
  // name cleared.
  generator->SetGroupField(QStringLiteral("Elsewhere"));
  EXPECT_EQ(generator->GetGroupFieldName(), "Elsewhere");
}

TEST_F(ReportGeneratorTest, DescriptionLinesFillColumnsTopDown) {
  struct Case {
    int lines;
    int rows;
  };
  // The lines are spread over two columns with at least two rows: five lines need three rows, four
  // need two, and a single line still gets two.
  for (const Case c : {Case{5, 3}, Case{1, 2}, Case{4, 2}}) {
    SCOPED_TRACE(c.lines);
    // The descriptions are supplied from within this event, which InitializeReport raises.
    generator->OnGetDescription = [&](TObject*, int&) {
      for (int i = 1; i <= c.lines; ++i) generator->AddDescription(QStringLiteral("Caption %1").arg(i), "value");
    };
    generator->InitializeReport(true);
    // This refers to the generator's own list, which ResetReport empties, so the labels must be
    // checked before the reset.
    const auto& lines = generator->Descriptions();
    ASSERT_EQ(int(lines.size()), c.lines);
    // The label height is measured, so the expected positions do not rest on the size of a font.
    const int h1 = lines[0]->CaptionLabel->Height;
    EXPECT_EQ(Form().DescriptionBand->Height, c.rows * h1 + 2 * c.rows + 2);
    for (int k = 0; k < c.lines; ++k) {
      // Lines run down a column first. With five lines in three rows, k = 3 gives 3 / 3 = 1 and 3
      // % 3 = 0, so the fourth line starts the second column at left 626 and top 2.
      EXPECT_EQ(lines[size_t(k)]->CaptionLabel->Left, 624 * (k / c.rows) + 2);
      EXPECT_EQ(lines[size_t(k)]->CaptionLabel->Top, (h1 + 2) * (k % c.rows) + 2);
      EXPECT_GT(lines[size_t(k)]->ValueLabel->Left, lines[size_t(k)]->CaptionLabel->Left + lines[size_t(k)]->CaptionLabel->Width);
    }
    generator->ResetReport();
    EXPECT_TRUE(generator->Descriptions().empty());
  }
}

TEST_F(ReportGeneratorTest, APictureWithoutTextFillsThePage) {
  TOVChart chart(&form, &form);
  generator->SetChart(&chart);
  generator->OnGetDescription = [&](TObject*, int&) { generator->AddDescription("a", "b"); };
  generator->SetOptions(true, false, false, false);
  generator->InitializeReport(true);
  EXPECT_TRUE(Form().ChartBand->Enabled);
  EXPECT_FALSE(Form().ColumnHeaderBand->Enabled);
  // Without text the picture gets what is left of the 720 after the description band and the
  // amounts of 32, 8 and 16.
  EXPECT_EQ(Form().ChartBand->Height, 720 - (32 + Form().DescriptionBand->Height + 8 + 16));
  EXPECT_EQ(Form().ChartBand->ParentBand(), Form().DescriptionBand);
  generator->ResetReport();
  // The first run is reset before the options change, so the second set-up starts afresh.
  generator->SetOptions(true, true, false, false);
  generator->InitializeReport(true);
  // With text on the same page the picture gets half of what remains: (720 - 32) / 2 = 344.
  EXPECT_EQ(Form().ChartBand->Height, (720 - 32) / 2);
  generator->ResetReport();
}

TEST_F(ReportGeneratorTest, ThePreviewStopsAfterTheFirstPageAndAPrintHasThemAll) {
  // Sixty rows more make 66, enough to fill several pages.
  for (int i = 0; i < 60; ++i) dataSet.AddRow({QStringLiteral("east"), QStringLiteral("more"), i});
  dataSet.Refresh();
  generator->SetOptions(false, true, false, false);
  generator->SetPreviewMode(true);
  generator->InitializeReport(true);
  generator->GetReport()->Prepare();
  // One page is all that a preview prepares, however many records follow.
  EXPECT_EQ(generator->GetReport()->QRPrinter()->PageCount(), 1);
  generator->SetPreviewMode(false);
  // The same set-up is prepared a second time with only the preview mode changed, so the page
  // limit must not stick to the report.
  generator->GetReport()->Prepare();
  EXPECT_GE(generator->GetReport()->QRPrinter()->PageCount(), 3);
  generator->ResetReport();
}

TEST_F(ReportGeneratorTest, TheReportTextIsTabSeparatedWithCarriageReturns) {
  // The two rows left are both in the group "north", so the text below has one group heading and
  // two records.
  dataSet.rows.resize(2);
  dataSet.Refresh();
  generator->ReportTitle = QStringLiteral("Stock");
  generator->ContextHeaderText = QStringLiteral("context") + Cr;
  generator->SetGroupField(QStringLiteral("Group"));
  generator->SetOptions(false, true, false, false);
  generator->InitializeReport(true);
  generator->GetReport()->Prepare();
  const QString header = "Item" + Tab + "Qty" + Tab;
  // The text opens with the title between tabs and an empty line, then the context text, which
  // brings its own line end. Column headings follow without the group column, then the group line
  // with its number, heading and count in brackets, then the rows. The last cell of a line is
  // followed by a tab too.
  EXPECT_EQ(generator->GetClipboardString(),
            Tab + "Stock" + Tab + Cr + Cr + "context" + Cr + header + Cr + Cr +            //
                " 1/1" + Tab + "Group: \"north\"" + Tab + "[2]" + Tab + Cr +               //
                "item 1" + Tab + "1" + Tab + Cr + "item 2" + Tab + "2" + Tab + Cr + Cr);
  generator->ResetReport();
}

TEST_F(ReportGeneratorTest, ResetReportPutsTheCursorBack) {
  dataSet.First();
  // Three steps from the first record lead to record 4. Preparing the report reads through the
  // dataset, so the reset has to bring the cursor back there and enable the controls again.
  dataSet.MoveBy(3);
  generator->SetOptions(false, true, false, false);
  generator->InitializeReport(true);
  generator->GetReport()->Prepare();
  generator->ResetReport();
  EXPECT_EQ(dataSet.RecNo(), 4);
  EXPECT_FALSE(dataSet.ControlsDisabled());
}

TEST_F(ReportGeneratorTest, TheTitleFallsBackToTheChartAndTheGrid) {
  EXPECT_EQ(generator->GetReportTitle(), "StockGrid");
  TOVChart chart(&form, &form);
  chart.SetName(QStringLiteral("StockChart"));
  generator->SetChart(&chart);
  // A title made of one empty line counts as no title, so the chart's name is used. A title of
  // several lines gives only its first.
  chart.Title().Text = QStringList{QString()};
  EXPECT_EQ(generator->GetReportTitle(), "StockChart");
  chart.Title().Text = QStringList{"Stock levels", "second"};
  EXPECT_EQ(generator->GetReportTitle(), "Stock levels");
  // With the tree as the picture the chart no longer provides the title, although it is still set,
  // and the grid's name returns.
  generator->ImageType = ovrgiTree;
  EXPECT_EQ(generator->GetReportTitle(), "StockGrid");
}

// ---- the print dialog

class PrintDialogTest : public ReportGeneratorTest {
 protected:
  // Runs the dialog; drive gets it shown, its answer closes it.
  void Run(bool preview, const std::function<void(TOVReportGeneratorPrintDialog&)>& drive) {
    // The checks in drive run only if the dialog is really shown. This flag makes the test fail
    // when it never appeared.
    bool driven = false;
    const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      auto* window = dynamic_cast<TOVReportGeneratorPrintDialog*>(dialog.Window);
      // Another dialog that opens during the run is cancelled without running drive.
      if (!window) return int(mrCancel);
      EXPECT_EQ(dialog.Caption, "Print Report");
      driven = true;
      drive(*window);
      return int(mrCancel);
    });
    if (preview)
      generator->PrintPreview();
    else
      generator->Print();
    EXPECT_TRUE(driven);
  }
};

TEST_F(PrintDialogTest, ThePreviewAndThePrintLayouts) {
  Run(true, [](TOVReportGeneratorPrintDialog& dialog) {
    EXPECT_EQ(dialog.size(), QSize(675, 321));
    EXPECT_TRUE(dialog.ToolBar->isVisible());
    EXPECT_FALSE(dialog.StatusBar->isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The preview window is centred on the primary screen by its own size, with whole-number
    // halves.
    EXPECT_EQ(dialog.pos(), QPoint((screen.width() - 675) / 2, (screen.height() - 321) / 2));  // Left and Top
  });
  // The print layout is narrower and swaps the tool bar for the status bar. Its cancel button
  // stays hidden as long as nothing is printing.
  Run(false, [](TOVReportGeneratorPrintDialog& dialog) {
    EXPECT_EQ(dialog.size(), QSize(550, 321));
    EXPECT_FALSE(dialog.ToolBar->isVisible());
    EXPECT_TRUE(dialog.StatusBar->isVisible());
    EXPECT_TRUE(dialog.StatusPrintButton->isVisible());
    EXPECT_FALSE(dialog.PrintCancelButton->isVisible());
  });
}

TEST_F(PrintDialogTest, PanelNavigationShowsThePartAndStopsAtBothEnds) {
  UseTwelveColumns();
  QStringList events;
  generator->BeforeInitializeReport = [&](TObject*) { events << "BeforeInitializeReport"; };
  generator->BeforeReport = [&](TObject*) { events << "BeforeReport"; };
  generator->AfterInitializeReport = [&](TObject*) { events << "AfterInitializeReport"; };
  generator->AfterReport = [&](TObject*) { events << "AfterReport"; };
  Run(true, [&](TOVReportGeneratorPrintDialog& dialog) {
    EXPECT_EQ(dialog.CurrentPanelEdit->Text(), "1/2");
    EXPECT_TRUE(dialog.OnePanelCheckBox->isEnabled());
    // A click at either end leaves the panel number as it is, neither wrapping round nor leaving
    // the range.
    dialog.PreviousPanelButton->click();
    EXPECT_EQ(dialog.CurrentPanelEdit->Text(), "1/2");
    dialog.NextPanelButton->click();
    EXPECT_EQ(dialog.CurrentPanelEdit->Text(), "2/2");
    dialog.NextPanelButton->click();
    EXPECT_EQ(dialog.CurrentPanelEdit->Text(), "2/2");
    // The second panel holds columns 7 to 11, which makes five entries.
    EXPECT_EQ(generator->RowEntries().size(), 5u);
    EXPECT_TRUE(dialog.isEnabled());
    events << "shown";
  });
  // BeforeReport comes within the set-up, ahead of AfterInitializeReport. Between the set-up and
  // "shown" stand three pairs of AfterReport and BeforeReport, as many as there were clicks. The
  // last AfterReport follows when the dialog closes.
  EXPECT_EQ(events, (QStringList{"BeforeInitializeReport", "BeforeReport", "AfterInitializeReport", "AfterReport",
                                 "BeforeReport", "AfterReport", "BeforeReport", "AfterReport", "BeforeReport",
                                 "shown", "AfterReport"}));
}

TEST_F(PrintDialogTest, AFailingSetUpStillEndsTheRunCleanly) {
  TOVChart chart(&form, &form);
  chart.DataMarker().Visible = true;
  generator->SetChart(&chart);
  QStringList events;
  // The exception is thrown from an event in the middle of the set-up, after the run has begun.
  generator->BeforeReport = [&](TObject*) { throw Exception(QStringLiteral("no report")); };
  generator->AfterInitializeReport = [&](TObject*) { events << "AfterInitializeReport"; };
  generator->AfterReport = [&](TObject*) { events << "AfterReport"; };
  const TModalDialogHookScope hook([](const TModalDialog&) {
    ADD_FAILURE() << "no dialog expected";
    return int(mrCancel);
  });
  // The exception reaches the caller, but both closing events are still raised, in their usual
  // order. The dataset's controls are enabled, the data marker is visible and no dialog is left
  // behind.
  EXPECT_THROW(generator->PrintPreview(), Exception);
  EXPECT_EQ(events, (QStringList{"AfterInitializeReport", "AfterReport"}));
  EXPECT_FALSE(dataSet.ControlsDisabled());
  EXPECT_TRUE(chart.DataMarker().Visible);
  EXPECT_EQ(generator->PrintDialog(), nullptr);
}

TEST_F(PrintDialogTest, ZoomButtons) {
  Run(true, [](TOVReportGeneratorPrintDialog& dialog) {
    TQRPreview* preview = dialog.QRPreview;
    EXPECT_TRUE(dialog.ZoomFitSpeedButton->isChecked());
    // The fitted zoom depends on the window, so it is remembered for comparison and not given as a
    // number.
    const int fit = preview->Zoom();
    dialog.Zoom100SpeedButton->click();
    EXPECT_EQ(preview->Zoom(), 100);
    EXPECT_FALSE(dialog.ZoomFitSpeedButton->isChecked());
    dialog.ZoomInSpeedButton->click();
    EXPECT_EQ(preview->Zoom(), 110);
    EXPECT_FALSE(dialog.Zoom100SpeedButton->isChecked());
    // Each step is 10, so two clicks lead from 110 through 100 to 90.
    dialog.ZoomOutSpeedButton->click();
    dialog.ZoomOutSpeedButton->click();
    EXPECT_EQ(preview->Zoom(), 90);
    dialog.ZoomFitSpeedButton->click();
    EXPECT_EQ(preview->Zoom(), fit);
    // While fitting is on, the zoom follows the size of the window.
    dialog.resize(900, 500);
    EXPECT_GT(preview->Zoom(), fit);
  });
}

TEST_F(PrintDialogTest, ChartAndTextAreNeverBothOffAndOnePanelDisablesLeftPages) {
  TOVChart chart(&form, &form);
  generator->SetChart(&chart);
  Run(true, [](TOVReportGeneratorPrintDialog& dialog) {
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
    // The three grid columns fit on one panel, so there are no further pages to leave out.
    EXPECT_FALSE(dialog.OnePanelCheckBox->isEnabled());
    EXPECT_TRUE(dialog.PrintChartCheckBox->Checked());
    EXPECT_TRUE(dialog.PrintTextCheckBox->Checked());
    // Text may be switched off because the chart is still on. The change also enables the Apply
    // button.
    dialog.PrintTextCheckBox->click();
    EXPECT_FALSE(dialog.PrintTextCheckBox->Checked());
    EXPECT_TRUE(dialog.ApplyButton->isEnabled());
    // With the text off, the chart is the last thing to print, so this click leaves its box
    // checked.
    dialog.PrintChartCheckBox->click();
    EXPECT_TRUE(dialog.PrintChartCheckBox->Checked());
    EXPECT_TRUE(dialog.GradianCheckBox->isEnabled());
    // Once the text is back the chart can be switched off, and the background and legend boxes are
    // disabled with it.
    dialog.PrintTextCheckBox->click();
    dialog.PrintChartCheckBox->click();
    EXPECT_FALSE(dialog.PrintChartCheckBox->Checked());
    EXPECT_FALSE(dialog.GradianCheckBox->isEnabled());
    EXPECT_FALSE(dialog.LegendCheckBox->isEnabled());
  });
}

TEST_F(PrintDialogTest, WithoutAChartTheFourOptionsAreDisabled) {
  Run(true, [](TOVReportGeneratorPrintDialog& dialog) {
    for (TCheckBox* box : {dialog.PrintChartCheckBox, dialog.PrintTextCheckBox, dialog.GradianCheckBox,
                           dialog.LegendCheckBox})
      EXPECT_FALSE(box->isEnabled()) << box->Caption().toStdString();
    EXPECT_FALSE(dialog.PrintChartCheckBox->Checked());
    // No group field was set, so there is no grouping to switch.
    EXPECT_FALSE(dialog.GroupCheckBox->isEnabled());
  });
}

TEST_F(PrintDialogTest, ApplyTakesTheOptionsAndStartsAgainFromTheFirstPanel) {
  UseTwelveColumns();
  // With C1 as the group, eleven columns remain for the panels. They still make two, of seven and
  // four.
  generator->SetGroupField(QStringLiteral("C1"));
  Run(true, [&](TOVReportGeneratorPrintDialog& dialog) {
    EXPECT_TRUE(dialog.GroupCheckBox->Checked());
    EXPECT_TRUE(dialog.GroupCheckBox->isEnabled());
    dialog.NextPanelButton->click();
    EXPECT_EQ(dialog.CurrentPanelEdit->Text(), "2/2");
    dialog.GroupCheckBox->click();
    // Apply ends the grouping by clearing the field name and starts again at the first panel, so
    // the count reads 1/2 although 2/2 was showing.
    dialog.ApplyButton->click();
    EXPECT_FALSE(dialog.ApplyButton->isEnabled());
    EXPECT_EQ(generator->GetGroupFieldName(), "");
    EXPECT_EQ(dialog.CurrentPanelEdit->Text(), "1/2");
    EXPECT_EQ(generator->RowEntries().size(), 7u);
    // The preview must be attached to a printer again after the restart.
    EXPECT_NE(dialog.QRPreview->QRPrinter(), nullptr);
  });
}

TEST_F(PrintDialogTest, PrintingFromThePreviewTakesThePrintLayoutAndPrintsEveryPanel) {
  UseTwelveColumns();
  QTemporaryDir dir;
  // The output goes to a file in a temporary directory, so the test needs no printer.
  generator->GetReport()->PrinterSettings().OutputFileName = dir.filePath("report.pdf");
  QList<QSize> sizes;
  QList<int> panels;
  generator->BeforeReport = [&](TObject*) {
    // BeforeReport is also raised during the set-up, when there may be no dialog yet, so the
    // pointer is checked first.
    if (auto* dialog = generator->PrintDialog()) sizes << dialog->size(), panels << generator->CurrentPanel();
  };
  Run(true, [&](TOVReportGeneratorPrintDialog& dialog) {
    // Showing the preview has already started a report, so the lists are emptied to keep only what
    // the print button causes.
    sizes.clear();
    panels.clear();
    dialog.PrintSpeedButton->click();
  });
  EXPECT_EQ(panels, (QList<int>{0, 1}));
  // The dialog opened at the preview's 675 pixels but must have the print layout before any panel
  // is printed.
  for (const QSize& size : sizes) EXPECT_EQ(size, QSize(550, 321));
  QFile pdf(dir.filePath("report.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // The line break in the pattern keeps the page tree entry, /Type /Pages, out of the count.
  EXPECT_GE(pdf.readAll().count("/Type /Page\n"), 2);
}

TEST_F(PrintDialogTest, PrintOnlyLeftPagesPrintsTheFirstPanel) {
  UseTwelveColumns();
  QTemporaryDir dir;
  generator->GetReport()->PrinterSettings().OutputFileName = dir.filePath("report.pdf");
  QList<int> panels;
  generator->BeforeReport = [&](TObject*) { panels << generator->CurrentPanel(); };
  Run(false, [&](TOVReportGeneratorPrintDialog& dialog) {
    panels.clear();
    // With this box checked only panel 0 is printed, although twelve columns make two panels.
    dialog.OnePanelCheckBox->click();
    dialog.StatusPrintButton->click();
  });
  EXPECT_EQ(panels, QList<int>{0});
}

TEST_F(PrintDialogTest, CancelStopsThePanelsNotYetPrinted) {
  UseTwelveColumns();
  QTemporaryDir dir;
  generator->GetReport()->PrinterSettings().OutputFileName = dir.filePath("report.pdf");
  QList<int> panels;
  Run(false, [&](TOVReportGeneratorPrintDialog& dialog) {
    // The handler is set only once the dialog is shown, so the set-up run is not recorded. It
    // holds the dialog by reference and is valid only as long as the dialog exists.
    generator->BeforeReport = [&](TObject*) {
      panels << generator->CurrentPanel();
      // The cancel click comes from inside the first panel, at the start of a page. The button is
      // clicked only while it is visible, which it is not before printing.
      if (generator->CurrentPanel() == 0) generator->GetReport()->OnStartPage = [&](TQuickRep*) {
          if (dialog.PrintCancelButton->isVisible()) dialog.PrintCancelButton->click();
        };
    };
    dialog.StatusPrintButton->click();
  });
  // Cancelling does more than end the current panel: the second one never begins.
  EXPECT_EQ(panels, QList<int>{0});
}

// ---- the printer set-up

class PrinterSetupTest : public ::testing::Test {
 protected:
  // Runs the set-up with the print dialog's printer on page (and orientation);
  // messages shown are kept.
  int Setup(const QPageSize& page, QPageLayout::Orientation orientation, bool accept = true) {
    // The set-up can open two kinds of dialog. The print dialog gets the page put on its printer,
    // as a user would choose it. Anything else is taken as a message, its text kept and answered
    // with OK.
    const TModalDialogHookScope hook([&](const TModalDialog& dialog) {
      if (auto* print = qobject_cast<QPrintDialog*>(dialog.Window)) {
        print->printer()->setPageSize(page);
        print->printer()->setPageOrientation(orientation);
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
      }
      messages << dialog.Text;
      return int(mrOk);
    });
    report.PrinterSetup();
    // The outcome is read from the report's Tag: 0 after accepting, 1 after cancelling.
    return report.Tag();
  }

  TOVQuickRep report{nullptr};
  QStringList messages;
};

TEST_F(PrinterSetupTest, MatchesThePageToTheTableInEitherOrientation) {
  struct Case {
    QPageSize::PageSizeId page;
    QPageLayout::Orientation orientation;
    TQRPaperSize paper;
  };
  // Landscape swaps the two sides of a sheet, so A4 and Legal must be found in the table with
  // width and height exchanged.
  for (const Case c : {Case{QPageSize::A4, QPageLayout::Portrait, TQRPaperSize::A4},
                       Case{QPageSize::A4, QPageLayout::Landscape, TQRPaperSize::A4},
                       Case{QPageSize::Letter, QPageLayout::Portrait, TQRPaperSize::Letter},
                       Case{QPageSize::Legal, QPageLayout::Landscape, TQRPaperSize::Legal}}) {
    SCOPED_TRACE(QPageSize(c.page).name().toStdString());
    EXPECT_EQ(Setup(QPageSize(c.page), c.orientation), 0);
    EXPECT_EQ(report.Page().PaperSize(), c.paper);
    EXPECT_EQ(report.Page().Orientation(), c.orientation == QPageLayout::Landscape ? poLandscape : poPortrait);
  }
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterSetupTest, AnUnmatchedPageIsCustomInItsMillimetres) {
  EXPECT_EQ(Setup(QPageSize(QSizeF(100, 150), QPageSize::Millimeter), QPageLayout::Portrait), 0);
  // A sheet of 100 by 150 mm matches no paper in the table, so the page keeps the sizes themselves
  // and switches its unit to millimetres.
  EXPECT_EQ(report.Page().PaperSize(), TQRPaperSize::Custom);
  EXPECT_EQ(report.Page().Units(), TQRUnit::MM);
  EXPECT_DOUBLE_EQ(report.Page().Width(), 100);
  EXPECT_DOUBLE_EQ(report.Page().Length(), 150);
}

TEST_F(PrinterSetupTest, APageSmallerThanThePreferredPaperWarns) {
  report.PreferedPaperSize = TQRPaperSize::A4;
  report.PreferedOrientation = poLandscape;
  // Letter in landscape is 279.4 by 215.9 mm against 297 by 210 for A4. It is taller but narrower,
  // and one side that falls short is enough for the warning.
  Setup(QPageSize(QPageSize::Letter), QPageLayout::Landscape);
  EXPECT_EQ(messages, QStringList{"The page you selected is smaller than the report size. Some information might "
                                  "not be printed."});
  messages.clear();
  // A page of exactly the preferred size gives no warning.
  Setup(QPageSize(QPageSize::A4), QPageLayout::Landscape);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterSetupTest, CancelLeavesThePageAndSetsTagOne) {
  // The page starts at A5, so a change to the A3 chosen in the cancelled dialog would show.
  report.Page().SetPaperSize(TQRPaperSize::A5);
  EXPECT_EQ(Setup(QPageSize(QPageSize::A3), QPageLayout::Portrait, false), 1);
  EXPECT_EQ(report.Page().PaperSize(), TQRPaperSize::A5);
}

// ---- the chart and tree pictures

TEST_F(ReportGeneratorTest, APlainTwoDimensionalChartPrintsBlackLinesAndGetsItsSeriesBack) {
  TOVChart chart(&form, &form);
  chart.DataMarker().Visible = true;
  auto* first = new TLineSeries(&form);
  auto* second = new TLineSeries(&form);
  first->SetSeriesColor(clRed);
  second->SetSeriesColor(clBlue);
  for (TLineSeries* series : {first, second}) {
    series->AddXY(1, 2);
    series->AddXY(2, 3);
    series->SetParentChart(&chart);
  }
  generator->SetChart(&chart);
  struct Case {
    bool view3D;
    bool background;
    bool black;
  };
  // Lines turn black only when the chart is flat and printed without its background. A 3-D view or
  // a background is enough to keep the series colours.
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(c.view3D * 2 + c.background);
    chart.SetView3D(c.view3D);
    QList<TColor> printedColours;
    chart.OnAfterDraw = [&](TCustomChart* sender) {
      // The handler also runs for the chart that draws the printed picture. Drawings of the source
      // chart itself are skipped, so the list holds printed colours only.
      if (sender == &chart) return;
      for (int i = 0; i < sender->SeriesCount(); ++i) printedColours << sender->Series(i)->SeriesColor();
    };
    generator->SetOptions(true, false, c.background, false);
    generator->InitializeReport(true);
    generator->GetReport()->Prepare();
    generator->ResetReport();
    EXPECT_EQ(printedColours, c.black ? (QList<TColor>{clBlack, clBlack}) : (QList<TColor>{clRed, clBlue}));
    // After the run the source chart must have the same two series, in their old order and with
    // their own colours, even when they were printed in black.
    ASSERT_EQ(chart.SeriesCount(), 2);
    EXPECT_EQ(chart.Series(0), first);
    EXPECT_EQ(chart.Series(1), second);
    EXPECT_EQ(first->SeriesColor(), clRed);
    EXPECT_EQ(second->SeriesColor(), clBlue);
    // The handler set on the source chart must not stay behind on the print chart.
    EXPECT_FALSE(Form().QRChart->Chart()->OnAfterDraw);
  }
}

TEST_F(PrintDialogTest, TheDataMarkerIsHiddenDuringARunAndTheLegendFollowsTheOption) {
  TOVChart chart(&form, &form);
  chart.DataMarker().Visible = true;
  chart.Legend().Visible = true;
  generator->SetChart(&chart);
  generator->SetOptions(true, true, false, false);
  Run(true, [&](TOVReportGeneratorPrintDialog& dialog) {
    EXPECT_FALSE(chart.DataMarker().Visible);
    // The source chart shows its legend, but the printed one follows the option, which is off at
    // the start.
    EXPECT_FALSE(Form().QRChart->Chart()->Legend().Visible);
    dialog.LegendCheckBox->click();
    // Checking the box alone is not enough. Apply starts the run again, and the printed legend
    // then appears at the bottom.
    dialog.ApplyButton->click();
    EXPECT_TRUE(Form().QRChart->Chart()->Legend().Visible);
    EXPECT_EQ(Form().QRChart->Chart()->Legend().Alignment, laBottom);
  });
  EXPECT_TRUE(chart.DataMarker().Visible);
  // The choice made in the dialog stays with the generator after it has closed.
  EXPECT_TRUE(generator->LegendOption());
}

TEST_F(ReportGeneratorTest, ATreeOf400By300InABandOf800By150IsScaled) {
  TTree tree(&form, &form);
  tree.resize(400, 300);
  tree.View3DOptions().HorizOffset = 10;
  tree.View3DOptions().VertOffset = 10;
  TTreeNodeShape* root = tree.AddRoot(QStringLiteral("root"));
  root->AutoSize = false;
  root->X0 = 10, root->Y0 = 20, root->X1 = 110, root->Y1 = 81;
  TTreeNodeShape* child = root->AddChild(QStringLiteral("child"));
  child->X0 = 50, child->Y0 = 100, child->X1 = 150, child->Y1 = 160;
  tree.Connection(0)->Border.Color = clRed;
  generator->SetTree(&tree);
  generator->ImageType = ovrgiTree;
  Form().QRTree->Width = 800;
  Form().QRTree->Height = 150;
  // The tree is fitted to the band in each direction separately: 800 / 400 doubles the horizontal
  // values and 150 / 300 halves the vertical ones.
  generator->SpecialTreeAssign();
  TQuickReportTree* printed = Form().QRTree->Tree();
  ASSERT_EQ(printed->Roots().size(), 1u);
  const TTreeNodeShape* r = printed->Roots()[0];
  EXPECT_EQ(r->Text, "root");
  // The root's 10, 20, 110 and 81 become 20, 10, 220 and 40. Half of 81 is 40.5, which ends up as
  // 40.
  EXPECT_EQ(QList<int>({r->X0, r->Y0, r->X1, r->Y1}), QList<int>({20, 10, 220, 40}));
  ASSERT_EQ(r->Children().size(), 1u);
  const TTreeNodeShape* c = r->Children()[0];
  EXPECT_EQ(QList<int>({c->X0, c->Y0, c->X1, c->Y1}), QList<int>({100, 50, 300, 80}));
  // The scroll offsets are scaled like the shapes, from 10 and 10 to 20 and 5, so the visible part
  // stays the same.
  EXPECT_EQ(printed->View3DOptions().HorizOffset, 20);
  EXPECT_EQ(printed->View3DOptions().VertOffset, 5);
  ASSERT_EQ(printed->ConnectionCount(), 1);
  // The red connection of the source tree is printed in black.
  EXPECT_EQ(printed->Connection(0)->Border.Color, clBlack);

  // In a run the tree band takes the tree, the chart band stays out.
  generator->SetOptions(true, true, false, false);
  generator->InitializeReport(true);
  EXPECT_TRUE(Form().TreeBand->Visible);
  EXPECT_FALSE(Form().ChartBand->Visible);
  EXPECT_EQ(Form().TreeBand->ParentBand(), Form().DescriptionBand);
  // The run gives the tree the full printable width, in place of the 800 set by hand above.
  EXPECT_EQ(Form().QRTree->Width, 1248);
  // The printed tree holds just the two shapes, so the earlier assignment was replaced and not
  // added to.
  EXPECT_EQ(Form().QRTree->Tree()->ShapeCount(), 2);
  generator->ResetReport();
}

}  // namespace
