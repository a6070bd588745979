#pragma once
// TOVQuickRep, the system's report: a printer set-up that maps the chosen
// printer's page to a paper size of the table (Custom in the printer's own
// millimetres when none matches) and warns when that page is smaller than
// the paper the report is made for. Tag holds the set-up's outcome: 0
// confirmed, 1 cancelled.

#include "platform/report/Report.h"

class QPrinter;

class OVORVANE20_EXPORT TOVQuickRep : public TQuickRep {
  OV_CLASS(TOVQuickRep, TQuickRep)
 public:
  explicit TOVQuickRep(TComponent* owner) : TQuickRep(owner) {}

  // Custom switches the size warning off.
  TQRPaperSize PreferedPaperSize = TQRPaperSize::Custom;
  TPrinterOrientation PreferedOrientation = poLandscape;

  // The platform's print dialog, shown through RunModalDialog; it always
  // offers printing to a PDF file (SuggestedPdfFileName when none is set),
  // the choice where no printer is installed.
  void PrinterSetup();
  // Before printing: when the settings name neither a printer nor a file,
  // the print dialog asks for one. False when the user cancelled.
  bool ChoosePrintTarget();
  // The set-up's steps after the dialog: the page and settings from printer.
  void TakePrinterPage(const QPrinter& printer);
};
