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

namespace {

TEST(QRPaperTable, HasTwentySixDistinctSizesBetweenDefaultAndCustom) {
  EXPECT_EQ(int(TQRPaperSize::Custom), QRLastTablePaperSize + 1);
  std::set<std::pair<long, long>> sizes;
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
  page.SetMargins(12.7, 12.7, 12.7, 12.7);
  page.SetUnits(TQRUnit::Pixels);
  EXPECT_DOUBLE_EQ(page.Width(), 1344);
  EXPECT_DOUBLE_EQ(page.Length(), 816);
  EXPECT_EQ(page.PrintableRect(), QRect(48, 48, 1248, 720));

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
      band->BeforePrint = [this, name = QString::fromLatin1(name)](TQRCustomBand*, bool&) {
        log << name + QString::number(report.PageNumber());
      };
    }
    report.BeforePrint = [this](TQuickRep*, bool&) { log << "begin"; };
    report.OnStartPage = [this](TQuickRep* r) { log << "start" + QString::number(r->PageNumber()); };
    report.OnEndPage = [this](TQuickRep* r) { log << "end" + QString::number(r->PageNumber()); };
    report.AfterPrint = [this](TQuickRep*) { log << "after"; };
    report.OnNeedData = [this](TObject*, bool& more) {
      more = row < rows;
      groupRow = 0;
    };
    sub->OnNeedData = [this](TObject*, bool& more) {
      more = row < rows && groupRow < groupSize;
      if (more) ++row, ++groupRow;
    };
  }

  TQuickRep report{nullptr};
  TQRCustomBand *title, *child, *header, *detail, *sub, *footer;
  QStringList log;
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
  groupSize = 14;
  report.Prepare();
  ASSERT_EQ(report.QRPrinter()->PageCount(), 2);
  EXPECT_EQ(log.count("title1"), 1);
  EXPECT_EQ(log.count("header1"), 1);
  EXPECT_EQ(log.count("header2"), 1);
  EXPECT_FALSE(log.contains("title2"));
  EXPECT_EQ(log.count("footer1") + log.count("footer2"), 2);
  EXPECT_EQ(log.filter("row").size(), 14);
  // The band that did not fit opens page 2 after its header; the next row follows.
  EXPECT_EQ(log.indexOf("end1") + 3, log.indexOf("row2"));
}

TEST_F(ReportRun, CancelEndsTheRunAfterTheCurrentPage) {
  rows = 40;
  groupSize = 40;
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
  label->AlignToBand = true;
  label->SetCaption(QStringLiteral("WWW"));
  report.Prepare();
  ASSERT_EQ(report.QRPrinter()->PageCount(), 1);
  const QSize size = report.QRPrinter()->PageSize();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  report.QRPrinter()->PaintPage(painter, 0, image.rect());
  painter.end();
  const QRect printable = report.Page().PrintableRect();
  auto darkIn = [&](int x0, int x1) {
    for (int y = printable.top(); y < printable.top() + 40; ++y)
      for (int x = x0; x < x1; ++x)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(printable.right() - 60, printable.right()));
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
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
            report.QRPrinter()->PageCount());

  report.PrinterSettings().OutputFileName = dir.filePath("missing/folder/out.pdf");
  records = 0;
  EXPECT_THROW(report.Print(), EPrinterError);
}

}  // namespace
