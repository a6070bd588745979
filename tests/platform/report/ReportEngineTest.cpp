// The report engine: the paper table, pages in report pixels, the order of
// the bands and events in a run, page breaks, cancel, and PDF output.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <cmath>

#include "platform/report/Report.h"
#include "platform/vcl/DB.h"
#include "tests/platform/vcl/TestDataSet.h"

namespace {

// Builds small reports in code, runs them with Prepare or Print, and checks page counts, painted
// pixels, PDF bytes and a log. Handlers on the bands and on the report fill the log, so its
// entries stand in the order in which the engine called them. Rows come from an OnNeedData handler
// or from a data set that the test fills. The counters behind OnNeedData belong to the test, so a
// second run goes on from where the first left them unless the test resets them. Expected row
// counts follow from the page height at 96 pixels to the inch.
TEST(QRPaperTable, HasTwentySixDistinctSizesBetweenDefaultAndCustom) {
  EXPECT_EQ(int(TQRPaperSize::Custom), QRLastTablePaperSize + 1);
  std::set<std::pair<long, long>> sizes;
  // Sizes are compared as whole millimetres and the set drops repeats, so 26 means 26 different
  // rounded pairs. Width and height keep their order, so a size and its quarter turn would count
  // as two.
  for (int i = QRFirstTablePaperSize; i <= QRLastTablePaperSize; ++i) {
    const QSizeF mm = QRPaperSizeMM(TQRPaperSize(i));
    sizes.insert({std::lround(mm.width()), std::lround(mm.height())});
  }
  EXPECT_EQ(sizes.size(), 26u);
  const QSizeF a4 = QRPaperSizeMM(TQRPaperSize::A4), letter = QRPaperSizeMM(TQRPaperSize::Letter);
  EXPECT_EQ(std::lround(a4.width()), 210);
  EXPECT_EQ(std::lround(a4.height()), 297);
  EXPECT_EQ(std::lround(letter.width()), 216);
  EXPECT_EQ(std::lround(letter.height()), 279);
}

TEST(QRPage, LegalLandscapeInPixelsAndACustomPage) {
  TQRPage page;
  page.SetPaperSize(TQRPaperSize::Legal);
  page.SetOrientation(poLandscape);
  // 12.7 mm is half an inch, 48 pixels at 96 to the inch. Legal is 8.5 by 14 inches, so landscape
  // gives 14 * 96 = 1344 wide and 8.5 * 96 = 816 high; taking 48 off both sides leaves 1248 by
  // 720.
  page.SetMargins(12.7, 12.7, 12.7, 12.7);
  page.SetUnits(TQRUnit::Pixels);
  EXPECT_DOUBLE_EQ(page.Width(), 1344);
  EXPECT_DOUBLE_EQ(page.Length(), 816);
  EXPECT_EQ(page.PrintableRect(), QRect(48, 48, 1248, 720));

  // The same page object goes on in millimetres. Setting a width or length of its own turns Legal
  // into Custom, the values read back unswapped although the page is still landscape, and the
  // margin survives the change of units.
  page.SetUnits(TQRUnit::MM);
  page.SetWidth(100);
  page.SetLength(150);
  EXPECT_EQ(page.PaperSize(), TQRPaperSize::Custom);
  EXPECT_DOUBLE_EQ(page.Width(), 100);
  EXPECT_DOUBLE_EQ(page.Length(), 150);
  EXPECT_DOUBLE_EQ(page.LeftMargin(), 12.7);
}

// A report of rows rows: a title with a child, a column header, one detail
// per group (groups of groupSize rows) with a sub-detail per row, a footer;
// every step is written to the log.
class ReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    report.Page().SetPaperSize(TQRPaperSize::A6);
    report.Page().SetMargins(5, 5, 5, 5);
    title = new TQRCustomBand(&report, &report, rbTitle);
    child = new TQRCustomBand(&report, &report, rbChild);
    child->SetParentBand(title);
    header = new TQRCustomBand(&report, &report, rbColumnHeader);
    detail = new TQRCustomBand(&report, &report, rbDetail);
    sub = new TQRCustomBand(&report, &report, rbSubDetail);
    detail->LinkBand = sub;
    footer = new TQRCustomBand(&report, &report, rbPageFooter);
    const std::pair<TQRCustomBand*, const char*> names[] = {{title, "title"},   {child, "child"},
                                                             {header, "header"}, {detail, "detail"},
                                                             {sub, "row"},       {footer, "footer"}};
    for (const auto& [band, name] : names) {
      band->Height = 30;
      // The name is copied into the handler because the loop variable is gone by the time a band
      // prints. The number added is the page being printed, not a row number, so two rows on page
      // 1 both log "row1".
      band->BeforePrint = [this, name = QString::fromLatin1(name)](TQRCustomBand*, bool&) {
        log << name + QString::number(report.PageNumber());
      };
    }
    report.BeforePrint = [this](TQuickRep*, bool&) { log << "begin"; };
    report.OnStartPage = [this](TQuickRep* r) { log << "start" + QString::number(r->PageNumber()); };
    report.OnEndPage = [this](TQuickRep* r) { log << "end" + QString::number(r->PageNumber()); };
    report.AfterPrint = [this](TQuickRep*) { log << "after"; };
    // Asked before a detail. It does not advance row; it only starts a new group, and the
    // sub-detail below consumes the rows. groupSize must therefore be above zero, or this would go
    // on answering yes.
    report.OnNeedData = [this](TObject*, bool& more) {
      more = row < rows;
      groupRow = 0;
    };
    // Counts a row only when it grants one, so a refusal leaves both counters as they were. With
    // rows = 2 and groupSize = 2 the answers are yes, yes, no, and then the report's own handler
    // sees 2 < 2 and ends the run.
    sub->OnNeedData = [this](TObject*, bool& more) {
      more = row < rows && groupRow < groupSize;
      if (more) ++row, ++groupRow;
    };
  }

  TQuickRep report{nullptr};
  TQRCustomBand *title, *child, *header, *detail, *sub, *footer;
  QStringList log;
  // Nothing sets row back between runs, so a second Prepare in the same test finds only the rows
  // that the first one left.
  int rows = 2, groupSize = 2, row = 0, groupRow = 0;
};

TEST_F(ReportRun, PrintsTheBandsInOrderOnOnePage) {
  report.Prepare();
  ASSERT_EQ(report.QRPrinter()->PageCount(), 1);
  EXPECT_EQ(log.join(' '), "begin start1 title1 child1 header1 detail1 row1 row1 footer1 end1 after");
}

TEST_F(ReportRun, BreaksPagesWithTheTitleOnceAndTheHeaderOnEachPage) {
  // A6 is 148 mm, 559 px; 521 px without the margins: title, child, header,
  // footer and 13 bands of 30 px fit the first page.
  rows = 14;
  // One group holds all the rows, so there is a single detail band. The 13 bands on page 1 are
  // that detail and 12 rows, which leaves two rows for page 2.
  groupSize = 14;
  report.Prepare();
  ASSERT_EQ(report.QRPrinter()->PageCount(), 2);
  EXPECT_EQ(log.count("title1"), 1);
  EXPECT_EQ(log.count("header1"), 1);
  EXPECT_EQ(log.count("header2"), 1);
  EXPECT_FALSE(log.contains("title2"));
  EXPECT_EQ(log.count("footer1") + log.count("footer2"), 2);
  // The filter matches part of an entry and so takes row1 and row2 together. Exactly 14 shows that
  // the row moved to page 2 was announced once, not once on each page.
  EXPECT_EQ(log.filter("row").size(), 14);
  // The band that did not fit opens page 2 after its header; the next row follows.
  EXPECT_EQ(log.indexOf("end1") + 3, log.indexOf("row2"));
}

TEST_F(ReportRun, CancelEndsTheRunAfterTheCurrentPage) {
  rows = 40;
  groupSize = 40;
  // Replaces the fixture's handler, so no "end" entries are logged here. Without the cancel the 41
  // bands would need three pages: 13 on the first, then 15 and 13 below a header and above a
  // footer. AfterPrint still runs after a cancel.
  report.OnEndPage = [this](TQuickRep* r) { r->Cancel(); };
  report.Prepare();
  EXPECT_EQ(report.QRPrinter()->PageCount(), 1);
  EXPECT_TRUE(log.contains("after"));
  // The prepared output keeps its address from one run to the next.
  const TQRPrinter* before = report.QRPrinter();
  report.Prepare();
  EXPECT_EQ(report.QRPrinter(), before);
}

TEST_F(ReportRun, DisabledBandsAreSkippedButTheirChildrenPrint) {
  title->Enabled = false;
  report.Prepare();
  EXPECT_FALSE(log.contains("title1"));
  EXPECT_TRUE(log.contains("child1"));
}

TEST(QRLabel, PrintsItsTextAlignedInTheBand) {
  TQuickRep report(nullptr);
  report.Page().SetPaperSize(TQRPaperSize::A6);
  auto* band = new TQRCustomBand(&report, &report, rbTitle);
  band->Height = 40;
  auto* label = new TQRLabel(&report);
  label->SetParentBand(band);
  QFont font = label->Font;
  font.setPixelSize(20);
  label->SetFont(font);
  label->Alignment = taRightJustify;
  // Aligns the text to the band instead of to the label's own box, which is why the test sets no
  // position for the label.
  label->AlignToBand = true;
  label->SetCaption(QStringLiteral("WWW"));
  report.Prepare();
  ASSERT_EQ(report.QRPrinter()->PageCount(), 1);
  const QSize size = report.QRPrinter()->PageSize();
  // The image is exactly one page in size, so the page is painted without scaling and the
  // printable rectangle can be used directly as pixel coordinates.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  report.QRPrinter()->PaintPage(painter, 0, image.rect());
  painter.end();
  const QRect printable = report.Page().PrintableRect();
  // Looks for ink in the 40 pixel rows of the title band, which is the first thing on the page.
  // The threshold of 128 passes over the pale edge pixels of smoothed text; x1 itself is not
  // examined.
  auto darkIn = [&](int x0, int x1) {
    for (int y = printable.top(); y < printable.top() + 40; ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(printable.right() - 60, printable.right()));
  // The empty left half shows that the text was moved to the right and does not merely reach that
  // far.
  EXPECT_FALSE(darkIn(printable.left(), printable.center().x()));
}

TEST(QuickRepPrint, WritesEveryPageToThePdfFileAndFailsClearlyOnABadPath) {
  QTemporaryDir dir;
  TQuickRep report(nullptr);
  auto* detail = new TQRCustomBand(&report, &report, rbDetail);
  detail->Height = 200;
  int records = 0;
  report.OnNeedData = [&](TObject*, bool& more) { more = records++ < 12; };
  report.PrinterSettings().OutputFileName = dir.filePath("out.pdf");
  report.Print();
  ASSERT_GT(report.QRPrinter()->PageCount(), 1);
  QFile file(dir.filePath("out.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  // The character after "Page" is part of each pattern so that the "/Type /Pages" node of the page
  // tree is not counted as a page.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
            report.QRPrinter()->PageCount());

  report.PrinterSettings().OutputFileName = dir.filePath("missing/folder/out.pdf");
  // After the first run the counter stands at 13, twelve yes answers and one no. Without the reset
  // the second run would have no records to print.
  records = 0;
  EXPECT_THROW(report.Print(), EPrinterError);
}

}  // namespace

// A report over a data set of (site, resource, step) rows: a detail per row
// inside a site group and a resource group, each with a footer.
class GroupedReport : public ::testing::Test {
 protected:
  void SetUp() override {
    data.columns = {{"Site", ftString}, {"Resource", ftString}, {"Step", ftString}};
    for (const char* row : {"S1 R1 a", "S1 R1 b", "S1 R2 c", "S2 R1 d", "S2 R1 e"}) {
      const QStringList parts = QString::fromLatin1(row).split(u' ');
      data.AddRow({parts[0], parts[1], parts[2]});
    }
    report.Page().SetPaperSize(TQRPaperSize::A4);
    report.DataSet = &data;
    site = Band(rbGroupHeader, "site");
    siteFooter = Band(rbGroupFooter, "/site");
    site->FooterBand = siteFooter;
    // Evaluated against the current record. A value that differs from the one before closes the
    // group with its footer and opens the next.
    site->Expression = [this] { return data.FieldByName("Site")->AsString(); };
    resource = Band(rbGroupHeader, "res");
    resourceFooter = Band(rbGroupFooter, "/res");
    resource->FooterBand = resourceFooter;
    // Within the site: R1 of S2 is a new group although its own key repeats.
    resource->Expression = [this] { return data.FieldByName("Resource")->AsString(); };
    detail = Band(rbDetail, "row");
    text = new TQRDBText(&report);
    text->SetParentBand(detail);
    text->DataSet = &data;
    text->DataField = "Step";
  }
  TQRCustomBand* Band(TQRBandType type, const char* name) {
    auto* band = new TQRCustomBand(&report, &report, type);
    band->Height = 20;
    // Runs at print time, so it sees the record being printed, and text need not exist yet when
    // the detail band is made. The name is captured as a bare pointer and must be a string
    // literal.
    band->BeforePrint = [this, name](TQRCustomBand*, bool&) {
      QString entry = QString::fromLatin1(name);
      if (entry == u"row") entry = text->PrintText();
      else if (entry == u"site") entry += ':' + data.FieldByName("Site")->AsString();
      else if (entry == u"res") entry += ':' + data.FieldByName("Resource")->AsString();
      log << entry;
    };
    return band;
  }

  // Declared before the report and so destroyed after it: the report and its text field hold
  // pointers to this data set.
  TTestDataSet data;
  TQuickRep report{nullptr};
  TQRCustomBand *site, *siteFooter, *resource, *resourceFooter, *detail;
  TQRDBText* text;
  QStringList log;
};

TEST_F(GroupedReport, TheDataSetDrivesTheDetailAndAnOuterChangeRestartsTheInnerGroup) {
  // From b to c only the resource changes, so only /res prints. From c to d the site changes, and
  // the inner footer comes before the outer one: /res, then /site.
  report.Prepare();
  EXPECT_EQ(log.join(' '),
            "site:S1 res:R1 a b /res res:R2 c /res /site site:S2 res:R1 d e /res /site");
  EXPECT_TRUE(data.Active()) << "opened by the run";
}

TEST_F(GroupedReport, TheSummaryPrintsOnceAfterTheLastGroupFooterEvenWithoutRecords) {
  Band(rbSummary, "sum");
  report.Prepare();
  EXPECT_EQ(log.join(' '),
            "site:S1 res:R1 a b /res res:R2 c /res /site site:S2 res:R1 d e /res /site sum");
  log.clear();
  // The earlier run left the data set open, so it is closed before its rows are taken away.
  data.Close();
  data.rows.clear();
  report.Prepare();
  EXPECT_EQ(log.join(' '), "sum");
}

TEST_F(GroupedReport, AnEmptyDataSetPrintsNoGroupAndASubDetailPrintsWhenEmptyOnlyIfAsked) {
  TTestDataSet lines;
  lines.columns = {{"Line", ftString}};
  auto* sub = new TQRCustomBand(&report, &report, rbSubDetail);
  detail->LinkBand = sub;
  sub->DataSet = &lines;
  auto* subHeader = new TQRCustomBand(&report, &report, rbChild);
  sub->HeaderBand = subHeader;
  int subs = 0, headers = 0;
  sub->BeforePrint = [&](TQRCustomBand*, bool&) { ++subs; };
  subHeader->BeforePrint = [&](TQRCustomBand*, bool&) { ++headers; };
  report.Prepare();
  EXPECT_EQ(subs, 0);
  EXPECT_EQ(headers, 0);

  // An empty sub-detail now prints once per detail together with its header band, so five outer
  // rows give five of both.
  sub->PrintIfEmpty = true;
  report.Prepare();
  EXPECT_EQ(subs, 5) << "once under each of the five rows";
  EXPECT_EQ(headers, 5);

  lines.Close();
  lines.AddRow({QStringLiteral("x")});
  lines.AddRow({QStringLiteral("y")});
  // Two lines under five rows make 10 sub-details, so the lines start again from the first for
  // each row. The header stays at one per row, and PrintIfEmpty adds nothing when there are
  // records.
  subs = headers = 0;
  report.Prepare();
  EXPECT_EQ(subs, 10);
  EXPECT_EQ(headers, 5);

  // With no outer rows the sub-detail is not reached, PrintIfEmpty or not. The output still has
  // one page, a blank one.
  data.rows.clear();
  log.clear();
  report.Prepare();
  EXPECT_EQ(log, QStringList());
  EXPECT_EQ(report.QRPrinter()->PageCount(), 1);
}

TEST_F(GroupedReport, ASubDetailsOwnSubDetailsPrintAfterEachOfItsRecords) {
  TTestDataSet lines, notes;
  lines.columns = {{"Line", ftString}};
  notes.columns = {{"Note", ftString}};
  for (const char* line : {"x", "y"}) lines.AddRow({QString::fromLatin1(line)});
  notes.AddRow({QStringLiteral("n")});
  auto* sub = new TQRCustomBand(&report, &report, rbSubDetail);
  detail->LinkBand = sub;
  sub->DataSet = &lines;
  auto* nested = new TQRCustomBand(&report, &report, rbSubDetail);
  nested->DataSet = &notes;
  auto* empty = new TQRCustomBand(&report, &report, rbSubDetail);
  TTestDataSet none;
  none.columns = {{"None", ftString}};
  empty->DataSet = &none;
  // Both bands run after each record of sub. The one over the empty set adds nothing to the log,
  // because PrintIfEmpty is not set.
  sub->SubDetails = {nested, empty};
  sub->BeforePrint = [&](TQRCustomBand*, bool&) { log << lines.FieldByName("Line")->AsString(); };
  nested->BeforePrint = [&](TQRCustomBand*, bool&) { log << QStringLiteral("note"); };
  empty->BeforePrint = [&](TQRCustomBand*, bool&) { log << QStringLiteral("none"); };
  data.rows.resize(1);
  report.Prepare();
  EXPECT_EQ(log.join(' '), "site:S1 res:R1 a x note y note /res /site");
  // The list held a plain pointer to this band. The next run works only because the deleted band
  // has been taken out of SubDetails.
  delete nested;
  log.clear();
  report.Prepare();
  EXPECT_EQ(log.join(' '), "site:S1 res:R1 a x y /res /site") << "a freed band leaves the list";
}

TEST_F(GroupedReport, ADataTextShowsTheDisplayTextAsItsPrintHandlerLeavesIt) {
  data.Open();
  data.First();
  EXPECT_EQ(text->PrintText(), "a");
  // The handler gets the text by reference and is called even when there is nothing to show, which
  // is why a missing field gives "<>" and not an empty string.
  text->OnPrint = [](TQRDBText*, QString& shown) { shown = '<' + shown + '>'; };
  EXPECT_EQ(text->PrintText(), "<a>");
  text->DataField = "Missing";
  EXPECT_EQ(text->PrintText(), "<>");
  data.Close();
  text->DataField = "Step";
  EXPECT_EQ(text->PrintText(), "<>") << "a closed data set shows nothing";
}

TEST(QRPageFooter, ItsChildBandsPrintBelowItOnEveryPageAndCountInTheRoomLeft) {
  TQuickRep report(nullptr);
  report.Page().SetPaperSize(TQRPaperSize::A6);
  report.Page().SetMargins(5, 5, 5, 5);
  report.Page().SetUnits(TQRUnit::Pixels);
  auto* detail = new TQRCustomBand(&report, &report, rbDetail);
  detail->Height = 30;
  auto* footer = new TQRCustomBand(&report, &report, rbPageFooter);
  footer->Height = 30;
  auto* child = new TQRCustomBand(&report, &report, rbChild);
  child->SetParentBand(footer);
  child->Height = 30;
  QStringList log;
  footer->BeforePrint = [&](TQRCustomBand*, bool&) { log << QStringLiteral("footer%1").arg(report.PageNumber()); };
  child->BeforePrint = [&](TQRCustomBand*, bool&) { log << QStringLiteral("child%1").arg(report.PageNumber()); };
  int rows = 0, printedOnPage1 = 0;
  detail->AfterPrint = [&](TQRCustomBand*, bool) {
    if (report.PageNumber() == 1) ++printedOnPage1;
  };
  // Grants 20 rows: 15 go on page 1 and 5 on page 2. If the footer's child were left out of the
  // room needed, (521 - 30) / 30 would let 16 rows onto page 1.
  report.OnNeedData = [&](TObject*, bool& more) { more = rows++ < 20; };
  report.Prepare();
  ASSERT_EQ(report.QRPrinter()->PageCount(), 2);
  EXPECT_EQ(log.join(' '), "footer1 child1 footer2 child2");
  // 521 px without the margins, 60 of them the footer and its child: 15 rows of 30.
  EXPECT_EQ(printedOnPage1, 15);
}
