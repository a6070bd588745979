/*
 * Lets the user choose a printer and carries the choice into the report's page and printer
 * settings. ChoosePrintTarget opens the dialog only when no target is set, PrinterSetup runs it
 * and records the outcome in Tag, and TakePrinterPage translates the accepted printer's paper into
 * the report's page. A cancelled dialog leaves page and settings untouched.
 */
#include "charts/OVQuickRep_CMP.h"

#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/Dialogs.h"

namespace {

constexpr int32_t MsgPageSmallerThanReport = 14684;

// Whole millimetres make table sizes comparable with measured paper: 215.9 becomes 216.
QSize RoundedMM(TQRPaperSize size) {
  const QSizeF mm = QRPaperSizeMM(size);
  return QSize(int(std::lround(mm.width())), int(std::lround(mm.height())));
}

}  // namespace

void TOVQuickRep::PrinterSetup() {
  const std::unique_ptr<QPrinter> printer = CreatePrinter();
  if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().trimmed().isEmpty())
    printer->setOutputFileName(SuggestedPdfFileName());
  QPrintDialog dialog(printer.get());
  const TQRPrinter* prepared = QRPrinter();
  // With prepared pages the range is limited to those that exist; otherwise the page count is
  // still unknown and a wide range is allowed.
  if (prepared && prepared->PageCount() > 0) {
    dialog.setMinMax(1, prepared->PageCount());
    dialog.setFromTo(1, prepared->PageCount());
  } else {
    dialog.setMinMax(0, 9999);
  }
  // setOptions replaces the whole set, so printing a selection or the current page is not offered.
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile);
  const int result = RunModalDialog({dialog.windowTitle(), QString(), &dialog}, [&dialog] { return dialog.exec(); });
  if (result != QDialog::Accepted) {
    SetTag(1);
    return;
  }
  TakePrinterPage(*printer);
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::AllPages:
    case QAbstractPrintDialog::Selection:
    case QAbstractPrintDialog::CurrentPage:
      // First and last page 0 stand for the whole report.
      PrinterSettings().FirstPage = 0;
      PrinterSettings().LastPage = 0;
      break;
    case QAbstractPrintDialog::PageRange:
      PrinterSettings().FirstPage = dialog.fromPage();
      PrinterSettings().LastPage = dialog.toPage();
      break;
  }
  SetTag(0);
}

bool TOVQuickRep::ChoosePrintTarget() {
  if (HasPrintTarget()) return true;
  PrinterSetup();
  // Accepting the dialog isn't enough: the target is checked again, and Tag is read only after
  // PrinterSetup has just set it.
  return Tag() == 0 && HasPrintTarget();
}

void TOVQuickRep::TakePrinterPage(const QPrinter& printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  // Pixels over dots per inch give inches, times 25.4 millimetres: 4961 pixels at 600 dpi come to
  // 210.02, rounded to 210.
  const int widthMM = int(std::lround(paper.width() / double(printer.logicalDpiX()) * 25.4));
  const int heightMM = int(std::lround(paper.height() / double(printer.logicalDpiY()) * 25.4));

  TQRPrinterSettings& settings = PrinterSettings();
  settings.Copies = printer.copyCount();
  const QStringList names = QPrinterInfo::availablePrinterNames();
  // PDF output has no printer index and uses -1, which indexOf also returns for a name not in the
  // list.
  settings.PrinterIndex = printer.outputFormat() == QPrinter::PdfFormat ? -1 : int(names.indexOf(printer.printerName()));
  if (printer.outputFormat() == QPrinter::PdfFormat) settings.OutputFileName = printer.outputFileName();
  const TPrinterOrientation orientation =
      printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  settings.Orientation = orientation;
  Page().SetOrientation(orientation);

  bool matched = false;
  // The first table size that fits ends the loop, and both sides must agree to the millimetre.
  // Landscape compares crosswise: paper of 297 by 210 matches a table entry of 210 by 297.
  for (int i = QRFirstTablePaperSize; i <= QRLastTablePaperSize && !matched; ++i) {
    const auto size = TQRPaperSize(i);
    const QSize mm = RoundedMM(size);
    matched = orientation == poPortrait ? mm.width() == widthMM && mm.height() == heightMM
                                        : mm.height() == widthMM && mm.width() == heightMM;
    if (matched) Page().SetPaperSize(size);
  }
  if (!matched) {
    // The unit comes first because the two numbers that follow are millimetres.
    Page().SetUnits(TQRUnit::MM);
    Page().SetWidth(widthMM);
    Page().SetLength(heightMM);
  }
  settings.PaperSize = Page().PaperSize();

  if (PreferedPaperSize != TQRPaperSize::Custom) {
    QSize preferred = RoundedMM(PreferedPaperSize);
    // A preferred 210 by 297 becomes 297 by 210 in landscape, the way the page is measured.
    if (PreferedOrientation == poLandscape) preferred.transpose();
    // The page may still be in another unit after a table match, and the comparison below needs
    // millimetres. The message only warns; the chosen page stays.
    Page().SetUnits(TQRUnit::MM);
    if (std::lround(Page().Width()) < preferred.width() || std::lround(Page().Length()) < preferred.height())
      LocShowMessage(GetResMsg(MsgPageSmallerThanReport));
  }
}
