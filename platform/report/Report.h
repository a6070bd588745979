#pragma once
// The banded report engine on QPainter: a page (paper size, orientation,
// margins, units, zoom) and printer settings; title, child, column-header,
// detail with a linked sub-detail, and page-footer bands; labels, date-time
// and page-number fields and band holders that paint anything; Prepare runs
// the report into pages (pictures in report pixels, 96 to the inch), which
// the preview shows and Print plays onto a printer or a PDF file.

#include <QtCore/QDateTime>
#include <QtGui/QFont>
#include <QtGui/QPageSize>
#include <QtGui/QPicture>
#include <QtWidgets/QScrollArea>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/SysUtils.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Types.h"

class QPagedPaintDevice;
class QPrinter;
class TQuickRep;
class TQRCustomBand;

// A printer or PDF file that cannot be opened.
OV_DECLARE_EXCEPTION(OVORVANE20_EXPORT, EPrinterError, Exception)

// The paper table: 26 sizes between Default (the printer's) and Custom.
enum class TQRPaperSize {
  Default, Letter, Legal, Executive, Ledger, Tabloid, Folio, Statement, A3, A4, A5, A6, B4, B5, B6,
  C5E, Comm10E, DLE, Envelope9, Envelope11, Envelope12, Envelope14, EnvelopeC3, EnvelopeC4, EnvelopeC6,
  EnvelopeMonarch, Quarto, Custom
};
constexpr int QRFirstTablePaperSize = 1;
constexpr int QRLastTablePaperSize = 26;

// The size's portrait width and height in millimetres; Default and Custom
// give A4's.
OVORVANE20_EXPORT QSizeF QRPaperSizeMM(TQRPaperSize size);
OVORVANE20_EXPORT QPageSize QRPageSize(TQRPaperSize size);

enum TPrinterOrientation { poPortrait, poLandscape };
enum class TQRUnit { MM, Pixels };

// Report pixels per millimetre (96 to the inch).
constexpr double QRPixelsPerMM = 96.0 / 25.4;

class OVORVANE20_EXPORT TQRPage {
 public:
  TQRPaperSize PaperSize() const { return m_paperSize; }
  void SetPaperSize(TQRPaperSize size) { m_paperSize = size; }
  TPrinterOrientation Orientation() const { return m_orientation; }
  void SetOrientation(TPrinterOrientation orientation) { m_orientation = orientation; }
  TQRUnit Units() const { return m_units; }
  void SetUnits(TQRUnit units) { m_units = units; }
  int Columns = 1;

  // In the page's units, across and down the page as it is oriented.
  double Width() const { return FromMM(WidthMM()); }
  double Length() const { return FromMM(LengthMM()); }
  // A custom page's size (the paper becomes Custom).
  void SetWidth(double width);
  void SetLength(double length);
  double LeftMargin() const { return FromMM(m_margins[0]); }
  double TopMargin() const { return FromMM(m_margins[1]); }
  double RightMargin() const { return FromMM(m_margins[2]); }
  double BottomMargin() const { return FromMM(m_margins[3]); }
  void SetMargins(double left, double top, double right, double bottom);

  double WidthMM() const;
  double LengthMM() const;
  // The printable rectangle in report pixels.
  QRect PrintableRect() const;
  int WidthPixels() const;
  int LengthPixels() const;

 private:
  double FromMM(double mm) const { return m_units == TQRUnit::MM ? mm : mm * QRPixelsPerMM; }
  double ToMM(double value) const { return m_units == TQRUnit::MM ? value : value / QRPixelsPerMM; }

  TQRPaperSize m_paperSize = TQRPaperSize::A4;
  TPrinterOrientation m_orientation = poPortrait;
  TQRUnit m_units = TQRUnit::MM;
  double m_customMM[2] = {210, 297};  // portrait width, height
  double m_margins[4] = {10, 10, 10, 10};
};

struct TQRPrinterSettings {
  // An index into the system's printers; -1 prints to OutputFileName as PDF
  // (the default where no printer is installed).
  int PrinterIndex = -1;
  QString OutputFileName;
  int Copies = 1;
  // 0 and 0: every page.
  int FirstPage = 0;
  int LastPage = 0;
  TPrinterOrientation Orientation = poPortrait;
  TQRPaperSize PaperSize = TQRPaperSize::Default;
};

struct TQRFrame {
  bool DrawTop = false, DrawBottom = false, DrawLeft = false, DrawRight = false;
  TColor Color = clBlack;
  int Width = 1;
  void SetAll(bool on) { DrawTop = DrawBottom = DrawLeft = DrawRight = on; }
  void Paint(QPainter& painter, const QRect& rect) const;
};

// Something printed on a band, placed in band pixels.
class OVORVANE20_EXPORT TQRPrintable : public TComponent {
  OV_CLASS(TQRPrintable, TComponent)
 public:
  explicit TQRPrintable(TComponent* owner);
  ~TQRPrintable() override;

  TQRCustomBand* ParentBand() const { return m_band; }
  void SetParentBand(TQRCustomBand* band);
  int Left = 0, Top = 0, Width = 65, Height = 17;
  bool Enabled = true;
  bool Visible = true;
  TQRFrame Frame;
  // Paints itself on the band whose rectangle is bandRect.
  virtual void Print(QPainter& painter, const QRect& bandRect);

 protected:
  // The rectangle on the page.
  QRect PrintRect(const QRect& bandRect) const;

 private:
  TQRCustomBand* m_band = nullptr;
};

class OVORVANE20_EXPORT TQRLabel : public TQRPrintable {
  OV_CLASS(TQRLabel, TQRPrintable)
 public:
  explicit TQRLabel(TComponent* owner) : TQRPrintable(owner) {}

  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  TAlignment Alignment = taLeftJustify;
  // Aligned across the whole band rather than within its own width.
  bool AlignToBand = false;
  bool AutoSize = true;
  bool AutoStretch = false;
  bool WordWrap = false;
  bool Transparent = false;
  TColor Color = clWhite;
  QFont Font;
  TColor FontColor = clBlack;
  void SetFont(const QFont& font);
  // The text to print (a system-data field computes it).
  virtual QString PrintText() const { return m_caption; }
  void Print(QPainter& painter, const QRect& bandRect) override;
  // Prints gap pixels after the widest of labels (on the same band, printed
  // before this one and owned with it), measured with the font on the page
  // it prints on, and not left of minLeft.
  void PlaceAfter(std::vector<const TQRLabel*> labels, int gap, int minLeft = 0);
  // The width printed on device: with AutoSize the text's there.
  int PrintedWidth(QPaintDevice* device) const;

 protected:
  // With AutoSize the size follows the text, measured on device when given
  // (the page being printed), else on the screen.
  void AdjustSize(QPaintDevice* device = nullptr);

 private:
  QString m_caption;
  std::vector<const TQRLabel*> m_after;
  int m_afterGap = 0;
  int m_afterMin = 0;
};

enum TQRSysDataType { qrsDateTime, qrsPageNumber, qrsReportTitle };

class OVORVANE20_EXPORT TQRSysData : public TQRLabel {
  OV_CLASS(TQRSysData, TQRLabel)
 public:
  explicit TQRSysData(TComponent* owner) : TQRLabel(owner) {}
  TQRSysDataType Data = qrsDateTime;
  QString Text;  // put in front of the value
  // The text of the print time (qrsDateTime); without it the platform's "c"
  // format of the current format settings.
  std::function<QString(TDateTime)> DateTimeText;
  QString PrintText() const override;
};

enum TQRBandType {
  rbTitle, rbColumnHeader, rbDetail, rbSubDetail, rbPageFooter, rbChild, rbGroupHeader, rbGroupFooter,
  rbSummary  // once, after the last record
};

class TDataSet;

// A field's display text of a data set's current record.
class OVORVANE20_EXPORT TQRDBText : public TQRLabel {
  OV_CLASS(TQRDBText, TQRLabel)
 public:
  explicit TQRDBText(TComponent* owner) : TQRLabel(owner) {}
  TDataSet* DataSet = nullptr;
  QString DataField;
  // Changes the text about to print.
  std::function<void(TQRDBText* sender, QString& text)> OnPrint;
  // Empty without the data set or the field, or while the data set is closed.
  QString PrintText() const override;
};

using TQRBandBeforePrintEvent = std::function<void(TQRCustomBand* sender, bool& printBand)>;
using TQRBandAfterPrintEvent = std::function<void(TQRCustomBand* sender, bool printed)>;
using TQRNeedDataEvent = std::function<void(TObject* sender, bool& moreData)>;

class OVORVANE20_EXPORT TQRCustomBand : public TComponent {
  OV_CLASS(TQRCustomBand, TComponent)
 public:
  TQRCustomBand(TComponent* owner, TQuickRep* report, TQRBandType type);
  ~TQRCustomBand() override;

  TQuickRep* Report() const { return m_report; }
  TQRBandType BandType() const { return m_type; }
  int Height = 40;
  TColor Color = clWhite;
  TQRFrame Frame;
  bool Enabled = true;
  bool Visible = true;
  // A child band prints right after its parent band; none unlinks it.
  TQRCustomBand* ParentBand() const { return m_parentBand; }
  void SetParentBand(TQRCustomBand* band) { m_parentBand = band; }
  // A detail band's sub-detail, printed record by record after it.
  TQRCustomBand* LinkBand = nullptr;

  const std::vector<TQRPrintable*>& Printables() const { return m_printables; }

  TQRBandBeforePrintEvent BeforePrint;
  TQRBandAfterPrintEvent AfterPrint;
  // A sub-detail's records: more data while true.
  TQRNeedDataEvent OnNeedData;
  // A sub-detail's records without OnNeedData: the records of its data set,
  // opened as it stands; an empty one prints the band once with
  // PrintIfEmpty. HeaderBand and FooterBand print before and after them.
  TDataSet* DataSet = nullptr;
  bool PrintIfEmpty = false;
  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* FooterBand = nullptr;
  // A sub-detail's own sub-details, printed in turn after each of its records.
  std::vector<TQRCustomBand*> SubDetails;
  // A group header: the key of the current record; the group starts again
  // when it changes. Groups nest in the order they were added. FooterBand
  // prints when the group ends.
  std::function<QString()> Expression;

 private:
  friend class TQRPrintable;
  friend class TQuickRep;
  TQuickRep* m_report;
  TQRBandType m_type;
  TQRCustomBand* m_parentBand = nullptr;
  std::vector<TQRPrintable*> m_printables;
};

// The prepared output: the pages of the last Prepare.
class OVORVANE20_EXPORT TQRPrinter {
 public:
  int PageCount() const { return int(m_pages.size()); }
  const QPicture& Page(int index) const { return m_pages.at(size_t(index)); }
  QSize PageSize() const { return m_pageSize; }
  // Plays page (0-based) scaled to the device's page.
  void PaintPage(QPainter& painter, int index, const QRect& target) const;

 private:
  friend class TQuickRep;
  std::vector<QPicture> m_pages;
  QSize m_pageSize;
};

using TQRReportEvent = std::function<void(TQuickRep* sender)>;
using TQRBeforePrintEvent = std::function<void(TQuickRep* sender, bool& printReport)>;

struct TQROptions {
  bool FirstPageHeader = true;
  bool LastPageFooter = true;
};

class OVORVANE20_EXPORT TQuickRep : public TComponent {
  OV_CLASS(TQuickRep, TComponent)
 public:
  explicit TQuickRep(TComponent* owner);
  ~TQuickRep() override;

  TQRPage& Page() { return m_page; }
  TQRPrinterSettings& PrinterSettings() { return m_printerSettings; }
  QString ReportTitle;
  int Zoom = 100;
  TQROptions Options;
  bool PrintIfEmpty = false;
  bool ShowProgress = false;
  QFont Font;

  // Bands in the order they were added; a band belongs to its owner.
  const std::vector<TQRCustomBand*>& Bands() const { return m_bands; }

  // Runs the report into pages: the prepared output, which keeps its
  // address from one Prepare to the next until FreePrepared.
  void Prepare();
  // Prepares and prints to the printer settings' printer or PDF file;
  // raises EPrinterError when that cannot be opened.
  void Print();
  // Prepares and plays the pages within the printer settings' range onto the
  // painter's device, starting on a new page when newPageFirst is set (one
  // document for several runs).
  void PrintOn(QPainter& painter, QPagedPaintDevice& device, bool newPageFirst);
  TQRPrinter* QRPrinter() const { return m_prepared.get(); }
  // Frees the prepared output.
  void FreePrepared() { m_prepared.reset(); }
  bool Preparing() const { return m_preparing; }
  // Ends the run under way after the current band.
  void Cancel() { m_cancelled = true; }
  bool Cancelled() const { return m_cancelled; }
  // The page being prepared, from 1.
  int PageNumber() const { return m_pageNumber; }
  QDateTime PrintDateTime() const { return m_printTime; }
  // A printer set to the page and printer settings.
  std::unique_ptr<QPrinter> CreatePrinter() const;
  // Whether the printer settings name one of the system's printers or a PDF file.
  bool HasPrintTarget() const;
  // The PDF file offered when printing to a file: the report's title (or
  // "Report") with ".pdf" in the user's documents folder.
  QString SuggestedPdfFileName() const;
  // Begins painting on the printer; raises EPrinterError when it cannot.
  static void BeginPrinting(QPainter& painter, QPrinter& printer);

  TQRBeforePrintEvent BeforePrint;
  TQRNeedDataEvent OnNeedData;
  // Without OnNeedData: one detail per record of the data set, from its
  // first; with neither the detail band never prints.
  TDataSet* DataSet = nullptr;
  TQRReportEvent OnStartPage;
  TQRReportEvent OnEndPage;
  TQRReportEvent AfterPrint;

 private:
  friend class TQRCustomBand;
  void BandDestroyed(TQRCustomBand* band);
  TQRCustomBand* BandOf(TQRBandType type) const;
  std::vector<TQRCustomBand*> ChildrenOf(const TQRCustomBand* band) const;
  void StartPage();
  void EndPage();
  // The band and its children; a band that does not fit starts a new page.
  void PrintBandChain(TQRCustomBand* band);
  void PrintBand(TQRCustomBand* band);
  int FooterHeight() const;
  // The detail, its sub-details and the group bands around it, once per record.
  void PrintDetail(TQRCustomBand* detail);
  void PrintSubDetail(TQRCustomBand* sub);
  // Ends the groups from level on (footers innermost first).
  void EndGroups(size_t level);
  std::vector<TQRCustomBand*> m_groups;
  std::vector<QString> m_groupKeys;
  size_t m_openGroups = 0;

  TQRPage m_page;
  TQRPrinterSettings m_printerSettings;
  std::vector<TQRCustomBand*> m_bands;
  std::unique_ptr<TQRPrinter> m_prepared;
  std::unique_ptr<TQRPrinter> m_building;
  bool m_preparing = false;
  bool m_cancelled = false;
  int m_pageNumber = 0;
  QDateTime m_printTime;
  std::unique_ptr<QPainter> m_painter;
  QPicture* m_picture = nullptr;
  int m_y = 0;
};

// The preview: the prepared pages at a zoom, one page at a time, in a
// scroll area whose bars track.
// A preview's zoom step: to the next multiple of 10 in the step's direction.
OVORVANE20_EXPORT int QRZoomStep(int percent, int step);

class OVORVANE20_EXPORT TQRPreview : public QScrollArea {
  Q_OBJECT
 public:
  explicit TQRPreview(QWidget* parent = nullptr);
  ~TQRPreview() override;

  TQRPrinter* QRPrinter() const { return m_printer; }
  void SetQRPrinter(TQRPrinter* printer);
  int Zoom() const { return m_zoom; }
  void SetZoom(int zoom);
  // The zoom at which a whole page fits the view.
  void ZoomToFit();
  // From 1; kept within the pages.
  int PageNumber() const { return m_pageNumber; }
  void SetPageNumber(int page);
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class TPageWidget;
  void UpdatePage();
  TQRPrinter* m_printer = nullptr;
  TPageWidget* m_pageWidget;
  int m_zoom = 100;
  int m_pageNumber = 1;
};
