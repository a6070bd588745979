/*
 * Runs a report's bands into recorded pages and plays those pages onto a preview, a printer or a
 * PDF file. Prepare opens a page, takes records from OnNeedData or the data set and sends the
 * bands through PrintBandChain, which breaks pages; PrintBand then lets a band's printables paint
 * and moves the shared position m_y down. The painter they share exists only between StartPage and
 * EndPage, so a band can print only in that span. The finished TQRPrinter takes the place of the
 * previous output, and both PrintOn and TQRPreview play it through PaintPage.
 */
#include "platform/report/Report.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <algorithm>
#include <cmath>

#include "platform/vcl/DB.h"

namespace {

// The table is indexed by the enumerator's value, so it must keep the order of TQRPaperSize with
// one entry for each of its 28 values. Default (0) and Custom (27) both give A4.
QPageSize::PageSizeId PageSizeIdOf(TQRPaperSize size) {
  static const QPageSize::PageSizeId ids[] = {
      QPageSize::A4,         QPageSize::Letter,     QPageSize::Legal,      QPageSize::Executive,
      QPageSize::Ledger,     QPageSize::Tabloid,    QPageSize::Folio,      QPageSize::Statement,
      QPageSize::A3,         QPageSize::A4,         QPageSize::A5,         QPageSize::A6,
      QPageSize::B4,         QPageSize::B5,         QPageSize::B6,         QPageSize::EnvelopeC5,
      QPageSize::Envelope10, QPageSize::EnvelopeDL, QPageSize::Envelope9,  QPageSize::Envelope11,
      QPageSize::Envelope12, QPageSize::Envelope14, QPageSize::EnvelopeC3, QPageSize::EnvelopeC4,
      QPageSize::EnvelopeC6, QPageSize::EnvelopeMonarch, QPageSize::Quarto, QPageSize::A4};
  return ids[int(size)];
}

// Rounds to the nearest pixel: 210 mm is 793.7 and gives 794, 297 mm gives 1123 and 10 mm gives
// 38.
int Px(double mm) { return int(std::lround(mm * QRPixelsPerMM)); }

}  // namespace

QPageSize QRPageSize(TQRPaperSize size) { return QPageSize(PageSizeIdOf(size)); }

QSizeF QRPaperSizeMM(TQRPaperSize size) { return QRPageSize(size).size(QPageSize::Millimeter); }

// ---- TQRPage

void TQRPage::SetWidth(double width) {
  const bool landscape = m_orientation == poLandscape;
  // m_customMM is in portrait order, so a landscape page keeps its width at index 1.
  m_customMM[landscape ? 1 : 0] = ToMM(width);
  // Must run before the paper becomes Custom, while LengthMM still answers from the old paper
  // size: setting a portrait A4 page to a width of 100 mm keeps its length of 297.
  m_customMM[landscape ? 0 : 1] = LengthMM();
  m_paperSize = TQRPaperSize::Custom;
}

void TQRPage::SetLength(double length) {
  const bool landscape = m_orientation == poLandscape;
  // As in SetWidth with the sides exchanged: on a landscape A4 page a length of 150 mm goes to
  // index 0 and the current width, 297, to index 1.
  m_customMM[landscape ? 0 : 1] = ToMM(length);
  m_customMM[landscape ? 1 : 0] = WidthMM();
  m_paperSize = TQRPaperSize::Custom;
}

// The values are converted with the units in force at this call and kept in millimetres, so a
// later SetUnits does not change the margins themselves.
void TQRPage::SetMargins(double left, double top, double right, double bottom) {
  m_margins[0] = ToMM(left);
  m_margins[1] = ToMM(top);
  m_margins[2] = ToMM(right);
  m_margins[3] = ToMM(bottom);
}

double TQRPage::WidthMM() const {
  const QSizeF portrait = m_paperSize == TQRPaperSize::Custom ? QSizeF(m_customMM[0], m_customMM[1])
                                                              : QRPaperSizeMM(m_paperSize);
  return m_orientation == poLandscape ? portrait.height() : portrait.width();
}

double TQRPage::LengthMM() const {
  const QSizeF portrait = m_paperSize == TQRPaperSize::Custom ? QSizeF(m_customMM[0], m_customMM[1])
                                                              : QRPaperSizeMM(m_paperSize);
  return m_orientation == poLandscape ? portrait.width() : portrait.height();
}

int TQRPage::WidthPixels() const { return Px(WidthMM()); }
int TQRPage::LengthPixels() const { return Px(LengthMM()); }

QRect TQRPage::PrintableRect() const {
  const int left = Px(m_margins[0]), top = Px(m_margins[1]);
  // Margins and page size are rounded one by one. A4 with margins of 10 mm gives a rectangle at
  // 38, 38 that is 794 - 76 = 718 wide and 1123 - 76 = 1047 high.
  return QRect(left, top, WidthPixels() - left - Px(m_margins[2]), LengthPixels() - top - Px(m_margins[3]));
}

// ---- frames and printables

void TQRFrame::Paint(QPainter& painter, const QRect& rect) const {
  if (!(DrawTop || DrawBottom || DrawLeft || DrawRight)) return;
  painter.save();
  painter.setPen(QPen(ColorToQColor(Color), Width));
  const QRect r = rect.adjusted(0, 0, -1, -1);
  if (DrawTop) painter.drawLine(r.topLeft(), r.topRight());
  if (DrawBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
  if (DrawLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
  if (DrawRight) painter.drawLine(r.topRight(), r.bottomRight());
  painter.restore();
}

TQRPrintable::TQRPrintable(TComponent* owner) : TComponent(owner) {}

// Takes the printable out of its band's list, which would otherwise keep a pointer to a destroyed
// object.
TQRPrintable::~TQRPrintable() { SetParentBand(nullptr); }

// Changes both ends of the link together. Printables paint in the order they were linked, later
// ones over earlier ones; the early return keeps a printable's place in that order and prevents a
// second entry.
void TQRPrintable::SetParentBand(TQRCustomBand* band) {
  if (m_band == band) return;
  if (m_band) std::erase(m_band->m_printables, this);
  m_band = band;
  if (m_band) m_band->m_printables.push_back(this);
}

QRect TQRPrintable::PrintRect(const QRect& bandRect) const {
  return QRect(bandRect.left() + Left, bandRect.top() + Top, Width, Height);
}

void TQRPrintable::Print(QPainter& painter, const QRect& bandRect) { Frame.Paint(painter, PrintRect(bandRect)); }

void TQRLabel::SetCaption(const QString& caption) {
  m_caption = caption;
  AdjustSize();
}

void TQRLabel::SetFont(const QFont& font) {
  Font = font;
  AdjustSize();
}

// With AutoSize, a Width or Height set by hand lasts only until the next call. PrintText is called
// just to measure, so a TQRDBText runs OnPrint here as well as for the drawing.
void TQRLabel::AdjustSize(QPaintDevice* device) {
  if (!AutoSize) return;
  const QFontMetrics metrics = device ? QFontMetrics(Font, device) : QFontMetrics(Font);
  Width = metrics.horizontalAdvance(PrintText());
  Height = metrics.height();
}

int TQRLabel::PrintedWidth(QPaintDevice* device) const {
  if (!AutoSize) return Width;
  return (device ? QFontMetrics(Font, device) : QFontMetrics(Font)).horizontalAdvance(PrintText());
}

void TQRLabel::PlaceAfter(std::vector<const TQRLabel*> labels, int gap, int minLeft) {
  m_after = std::move(labels);
  m_afterGap = gap;
  m_afterMin = minLeft;
}

void TQRLabel::Print(QPainter& painter, const QRect& bandRect) {
  AdjustSize(painter.device());
  if (!m_after.empty()) {
    int right = 0;
    // Left is worked out anew at each print, from labels whose own Left is already final because
    // they printed first. Labels at 10 and 20 with widths 50 and 70 give right = 90; a gap of 5
    // puts this one at 95, or at 120 when m_afterMin is 120.
    for (const TQRLabel* label : m_after) right = std::max(right, label->Left + label->PrintedWidth(painter.device()));
    Left = std::max(m_afterMin, right + m_afterGap);
  }
  QRect rect = PrintRect(bandRect);
  // Left and Width no longer count: on a band at 38 that is 718 wide, the text gets 714 pixels
  // starting at 40.
  if (AlignToBand) rect = QRect(bandRect.left() + 2, rect.top(), bandRect.width() - 4, rect.height());
  painter.save();
  if (!Transparent && !AlignToBand) painter.fillRect(rect, ColorToQColor(Color));
  painter.setFont(Font);
  painter.setPen(ColorToQColor(FontColor));
  int flags = Qt::AlignTop | (WordWrap ? Qt::TextWordWrap : 0);
  flags |= Alignment == taRightJustify ? Qt::AlignRight : Alignment == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
  QRect textRect = rect;
  // Stretched text may run down to the band's bottom but does not make the band higher; the frame
  // below still follows the unstretched rect.
  if (AutoStretch && WordWrap) textRect.setHeight(std::max(rect.height(), bandRect.bottom() - rect.top()));
  painter.setClipRect(AlignToBand ? textRect : textRect.adjusted(0, 0, 1, 1));
  painter.drawText(textRect, flags, PrintText());
  painter.restore();
  // Painted after restore, so the text's clip rectangle does not cut the frame.
  Frame.Paint(painter, rect);
}

QString TQRSysData::PrintText() const {
  const TQRCustomBand* band = ParentBand();
  const TQuickRep* report = band ? band->Report() : nullptr;
  switch (Data) {
    case qrsPageNumber:
      return Text + QString::number(report ? report->PageNumber() : 0);
    case qrsReportTitle:
      return Text + (report ? report->ReportTitle : QString());
    case qrsDateTime:
      break;
  }
  // A report that was never prepared has no valid print time, so the current time stands in.
  const QDateTime time = report && report->PrintDateTime().isValid() ? report->PrintDateTime()
                                                                      : QDateTime::currentDateTime();
  // Days since 30 December 1899, with the time of day as a fraction: noon on 1 January 1900 is
  // 2.5.
  const TDateTime value = double(QDate(1899, 12, 30).daysTo(time.date())) +
                          time.time().msecsSinceStartOfDay() / 86400000.0;
  return Text + (DateTimeText ? DateTimeText(value) : DateTimeToStr(value));
}

QString TQRDBText::PrintText() const {
  QString text;
  if (DataSet && DataSet->Active() && !DataField.isEmpty())
    if (const TField* field = DataSet->FindField(DataField)) text = field->DisplayText();
  // Called even when no field was found, so a handler can supply text of its own.
  if (OnPrint) OnPrint(const_cast<TQRDBText*>(this), text);
  return text;
}

// ---- bands

TQRCustomBand::TQRCustomBand(TComponent* owner, TQuickRep* report, TQRBandType type)
    : TComponent(owner), m_report(report), m_type(type) {
  // The report must not be null. The order of construction becomes the order of m_bands, which
  // decides the nesting of groups, the order of child bands and which band BandOf finds.
  m_report->m_bands.push_back(this);
}

TQRCustomBand::~TQRCustomBand() {
  // Walks a copy, because SetParentBand erases from m_printables during the loop.
  for (TQRPrintable* printable : std::vector<TQRPrintable*>(m_printables)) printable->SetParentBand(nullptr);
  if (m_report) m_report->BandDestroyed(this);
}

// ---- prepared output

void TQRPrinter::PaintPage(QPainter& painter, int index, const QRect& target) const {
  painter.save();
  painter.translate(target.topLeft());
  // Playing a picture scales it from its resolution to the device's already.
  const QPicture& page = Page(index);
  const QPaintDevice* device = painter.device();
  // The device's resolution factor is divided out so that only the ratio of target to page
  // remains. For a page 794 wide, a target 1588 wide and a device with twice the picture's
  // resolution, the scale is 1588 / 794 / 2 = 1, and playback itself doubles the size.
  const double dpiX = double(device->logicalDpiX()) / page.logicalDpiX();
  const double dpiY = double(device->logicalDpiY()) / page.logicalDpiY();
  painter.scale(double(target.width()) / m_pageSize.width() / dpiX,
                double(target.height()) / m_pageSize.height() / dpiY);
  painter.drawPicture(0, 0, page);
  painter.restore();
}

// ---- the report

TQuickRep::TQuickRep(TComponent* owner) : TComponent(owner) {}

TQuickRep::~TQuickRep() {
  // Bands that outlive the report must not call BandDestroyed on it from their destructors.
  for (TQRCustomBand* band : m_bands) band->m_report = nullptr;
}

// Clears each link the remaining bands hold to the destroyed one, since printing follows these
// pointers without any other check than for null.
void TQuickRep::BandDestroyed(TQRCustomBand* band) {
  std::erase(m_bands, band);
  for (TQRCustomBand* other : m_bands) {
    if (other->ParentBand() == band) other->SetParentBand(nullptr);
    if (other->LinkBand == band) other->LinkBand = nullptr;
    if (other->HeaderBand == band) other->HeaderBand = nullptr;
    if (other->FooterBand == band) other->FooterBand = nullptr;
    std::erase(other->SubDetails, band);
  }
}

// The first band of the type in the order added, or null; further title, detail, footer or summary
// bands are not printed through it.
TQRCustomBand* TQuickRep::BandOf(TQRBandType type) const {
  for (TQRCustomBand* band : m_bands)
    if (band->BandType() == type) return band;
  return nullptr;
}

std::vector<TQRCustomBand*> TQuickRep::ChildrenOf(const TQRCustomBand* band) const {
  std::vector<TQRCustomBand*> children;
  for (TQRCustomBand* other : m_bands)
    if (other->BandType() == rbChild && other->ParentBand() == band) children.push_back(other);
  return children;
}

// The space kept free at the bottom of each page: the footer and its direct children, the same
// bands EndPage prints. A disabled or hidden footer reserves nothing, even for its children.
int TQuickRep::FooterHeight() const {
  const TQRCustomBand* footer = BandOf(rbPageFooter);
  if (!footer || !footer->Enabled || !footer->Visible) return 0;
  int height = footer->Height;
  for (const TQRCustomBand* child : ChildrenOf(footer))
    if (child->Enabled && child->Visible) height += child->Height;
  return height;
}

void TQuickRep::StartPage() {
  // Adding a page can move the pictures already in m_pages, so the painter on the previous page
  // must have been ended by EndPage first.
  m_building->m_pages.emplace_back();
  m_picture = &m_building->m_pages.back();
  m_painter = std::make_unique<QPainter>(m_picture);
  // The picture's bounds are the whole page.
  m_painter->fillRect(QRect(QPoint(0, 0), m_building->m_pageSize), Qt::white);
  ++m_pageNumber;
  m_y = m_page.PrintableRect().top();
  // Runs before any band of the page prints, with the page number and m_y already set.
  if (OnStartPage) OnStartPage(this);
  if (m_pageNumber == 1 && Options.FirstPageHeader)
    if (TQRCustomBand* title = BandOf(rbTitle)) PrintBandChain(title);
  if (TQRCustomBand* header = BandOf(rbColumnHeader)) PrintBandChain(header);
}

void TQuickRep::EndPage() {
  if (TQRCustomBand* footer = BandOf(rbPageFooter); footer && footer->Enabled && footer->Visible) {
    bool print = true;
    if (footer->BeforePrint) footer->BeforePrint(footer, print);
    // QRect::bottom() is the last row inside, hence the + 1: for A4 with 10 mm margins it is 1084,
    // and a footer of 40 starts at 1085 - 40 = 1045. The footer goes to PrintBand directly, as
    // PrintBandChain would find no room here and end the page again.
    m_y = m_page.PrintableRect().bottom() + 1 - FooterHeight();
    if (print) PrintBand(footer);
    if (footer->AfterPrint) footer->AfterPrint(footer, print);
    // Its children print below it on every page.
    for (TQRCustomBand* child : ChildrenOf(footer)) {
      if (!child->Enabled || !child->Visible) continue;
      bool printChild = true;
      if (child->BeforePrint) child->BeforePrint(child, printChild);
      if (printChild) PrintBand(child);
      else m_y += child->Height;
      if (child->AfterPrint) child->AfterPrint(child, printChild);
    }
  }
  m_painter->end();
  m_painter.reset();
  m_picture = nullptr;
  if (OnEndPage) OnEndPage(this);
}

void TQuickRep::PrintBandChain(TQRCustomBand* band) {
  if (m_cancelled) return;
  if (band->Enabled && band->Visible) {
    bool print = true;
    // The handler runs before the fit is tested, so a Height it sets counts for the page break.
    if (band->BeforePrint) band->BeforePrint(band, print);
    if (print) {
      const int bottom = m_page.PrintableRect().bottom() + 1 - FooterHeight();
      const bool atTop = m_y == m_page.PrintableRect().top();
      // A band already at the top prints there even if it is too high, since a new page would gain
      // nothing. Title and column header never break, because StartPage prints them itself and
      // would be entered again.
      if (m_y + band->Height > bottom && !atTop && band->BandType() != rbTitle &&
          band->BandType() != rbColumnHeader) {
        EndPage();
        // OnEndPage may have cancelled the run. No page is open then, which is why Prepare tests
        // m_painter before its last EndPage.
        if (m_cancelled) return;
        StartPage();
      }
      PrintBand(band);
    }
    if (band->AfterPrint) band->AfterPrint(band, print);
  }
  // The children are tried even when the band itself is disabled, hidden or declined by
  // BeforePrint.
  for (TQRCustomBand* child : ChildrenOf(band)) PrintBandChain(child);
}

void TQuickRep::PrintBand(TQRCustomBand* band) {
  const QRect printable = m_page.PrintableRect();
  const QRect rect(printable.left(), m_y, printable.width(), band->Height);
  m_painter->fillRect(rect, ColorToQColor(band->Color));
  for (TQRPrintable* printable : band->Printables())
    if (printable->Enabled && printable->Visible) printable->Print(*m_painter, rect);
  band->Frame.Paint(*m_painter, rect);
  m_y += band->Height;
}

// m_openGroups is lowered before the footer prints. With 3 groups open and level 1, the footers of
// groups 2 and 1 print in that order and group 0 stays open.
void TQuickRep::EndGroups(size_t level) {
  while (m_openGroups > level && !m_cancelled) {
    --m_openGroups;
    if (TQRCustomBand* footer = m_groups[m_openGroups]->FooterBand) PrintBandChain(footer);
  }
}

void TQuickRep::PrintDetail(TQRCustomBand* detail) {
  std::vector<QString> keys;
  for (TQRCustomBand* group : m_groups) keys.push_back(group->Expression ? group->Expression() : QString());
  // Finds the outermost group whose key changed; it and all groups inside it end and start again.
  // From keys (A, 1) to (B, 1) both restart although the inner key is equal; from (A, 1) to (A, 2)
  // only the inner one does. For the first record no group is open, so every header prints.
  size_t level = 0;
  while (level < m_openGroups && keys[level] == m_groupKeys[level]) ++level;
  EndGroups(level);
  for (; level < m_groups.size() && !m_cancelled; ++level) {
    m_groupKeys[level] = keys[level];
    m_openGroups = level + 1;
    PrintBandChain(m_groups[level]);
  }
  if (m_cancelled) return;
  PrintBandChain(detail);
  if (detail->LinkBand) PrintSubDetail(detail->LinkBand);
}

void TQuickRep::PrintSubDetail(TQRCustomBand* sub) {
  // With OnNeedData set, the header, footer and nested sub-details of this band are not used. more
  // is reset to false each time, so the handler must set it for every record.
  if (sub->OnNeedData) {
    while (!m_cancelled) {
      bool more = false;
      sub->OnNeedData(sub, more);
      if (!more) break;
      PrintBandChain(sub);
    }
    return;
  }
  TDataSet* data = sub->DataSet;
  if (!data) return;
  if (!data->Active()) data->Open();
  const bool empty = data->IsEmpty();
  if (empty && !sub->PrintIfEmpty) return;
  if (sub->HeaderBand) PrintBandChain(sub->HeaderBand);
  if (empty) {
    PrintBandChain(sub);
  } else {
    // Starts from the first record on each call, so the data set is run through again for every
    // record of the band above it.
    for (data->First(); !data->Eof() && !m_cancelled; data->Next()) {
      PrintBandChain(sub);
      for (TQRCustomBand* nested : sub->SubDetails) PrintSubDetail(nested);
    }
  }
  if (sub->FooterBand && !m_cancelled) PrintBandChain(sub->FooterBand);
}

void TQuickRep::Prepare() {
  // Built aside, so that a preview keeps showing the pages before.
  m_building = std::make_unique<TQRPrinter>();
  m_building->m_pageSize = QSize(m_page.WidthPixels(), m_page.LengthPixels());
  m_printTime = QDateTime::currentDateTime();
  m_pageNumber = 0;
  m_cancelled = false;
  m_preparing = true;
  bool print = true;
  if (BeforePrint) BeforePrint(this, print);
  // When BeforePrint declines, the output is still replaced, by one without pages, and AfterPrint
  // still runs.
  if (print) {
    StartPage();
    TQRCustomBand* detail = BandOf(rbDetail);
    m_groups.clear();
    for (TQRCustomBand* band : m_bands)
      if (band->BandType() == rbGroupHeader) m_groups.push_back(band);
    m_groupKeys.assign(m_groups.size(), QString());
    m_openGroups = 0;
    if (OnNeedData) {
      while (!m_cancelled) {
        bool more = false;
        OnNeedData(this, more);
        if (!more || m_cancelled) break;
        if (detail) PrintDetail(detail);
      }
    } else if (DataSet) {
      if (!DataSet->Active()) DataSet->Open();
      for (DataSet->First(); !DataSet->Eof() && !m_cancelled; DataSet->Next())
        if (detail) PrintDetail(detail);
    }
    // Groups still open after the last record get their footers here, before the summary.
    if (!m_cancelled) EndGroups(0);
    if (TQRCustomBand* summary = BandOf(rbSummary); summary && !m_cancelled) PrintBandChain(summary);
    if (m_painter) EndPage();
  }
  m_preparing = false;
  // The prepared output keeps its address: a preview showing it stays valid.
  if (m_prepared)
    *m_prepared = std::move(*m_building);
  else
    m_prepared = std::move(m_building);
  m_building.reset();
  if (AfterPrint) AfterPrint(this);
}

std::unique_ptr<QPrinter> TQuickRep::CreatePrinter() const {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QStringList names = QPrinterInfo::availablePrinterNames();
  if (m_printerSettings.PrinterIndex >= 0 && m_printerSettings.PrinterIndex < names.size()) {
    printer->setPrinterName(names.at(m_printerSettings.PrinterIndex));
  } else {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(m_printerSettings.OutputFileName);
  }
  // The printer takes the size in portrait and the orientation apart, so a landscape custom page
  // is turned back: 200 by 100 mm as oriented is passed as 100 by 200.
  const QPageSize size = m_page.PaperSize() == TQRPaperSize::Custom
                             ? QPageSize(QSizeF(m_page.Orientation() == poLandscape ? m_page.LengthMM() : m_page.WidthMM(),
                                                m_page.Orientation() == poLandscape ? m_page.WidthMM() : m_page.LengthMM()),
                                         QPageSize::Millimeter)
                             : QRPageSize(m_page.PaperSize());
  printer->setPageSize(size);
  printer->setPageOrientation(m_page.Orientation() == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The prepared pages already contain the report's margins, so the printer must add none.
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  printer->setFullPage(true);
  printer->setCopyCount(std::max(1, m_printerSettings.Copies));
  return printer;
}

// A printer index past the installed printers gives false even when a file name is set.
bool TQuickRep::HasPrintTarget() const {
  const int index = m_printerSettings.PrinterIndex;
  if (index >= 0) return index < QPrinterInfo::availablePrinterNames().size();
  return !m_printerSettings.OutputFileName.trimmed().isEmpty();
}

QString TQuickRep::SuggestedPdfFileName() const {
  QString name = ReportTitle.trimmed();
  // Characters that file names cannot hold on Windows become underscores: "Sales 1/2" gives "Sales
  // 1_2.pdf".
  name.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
  if (name.isEmpty()) name = QStringLiteral("Report");
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

namespace {

// Why a file cannot be written, as far as the file system tells.
QString WriteFailureReason(const QString& path) {
  if (path.trimmed().isEmpty()) return QStringLiteral("no file name was given");
  const QFileInfo info(path);
  if (info.isDir()) return QStringLiteral("it is a folder");
  if (!info.dir().exists()) return QStringLiteral("the folder \"%1\" does not exist").arg(info.dir().path());
  // Read before the test opening below, which creates a missing file; only such a file is removed
  // again. Append mode leaves the content of an existing file untouched.
  const bool existed = info.exists();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return file.errorString();
  file.close();
  if (!existed) QFile::remove(path);
  return QStringLiteral("the PDF writer could not open it");
}

}  // namespace

void TQuickRep::BeginPrinting(QPainter& painter, QPrinter& printer) {
  if (painter.begin(&printer)) return;
  if (printer.outputFormat() == QPrinter::PdfFormat)
    throw EPrinterError(QStringLiteral("Cannot write the file \"%1\": %2.")
                            .arg(printer.outputFileName(), WriteFailureReason(printer.outputFileName())));
  throw EPrinterError(QStringLiteral("Cannot print on \"%1\".").arg(printer.printerName()));
}

void TQuickRep::Print() {
  const std::unique_ptr<QPrinter> printer = CreatePrinter();
  QPainter painter;
  // Opened before PrintOn prepares the report, so a target that cannot be opened raises its error
  // before any band or data set is used.
  BeginPrinting(painter, *printer);
  PrintOn(painter, *printer, false);
}

void TQuickRep::PrintOn(QPainter& painter, QPagedPaintDevice& device, bool newPageFirst) {
  Prepare();
  const int count = m_prepared->PageCount();
  // Both ends are cut to the page count: pages 2 to 9 of a 5-page report print 2 to 5. A first
  // page after the last prints nothing, and page >= 1 stops the loop when there are no pages.
  const int first = m_printerSettings.FirstPage > 0 ? std::min(m_printerSettings.FirstPage, count) : 1;
  const int last = m_printerSettings.LastPage > 0 ? std::min(m_printerSettings.LastPage, count) : count;
  const QRect target(0, 0, device.width(), device.height());
  for (int page = first; page <= last && page >= 1; ++page) {
    // A painter that has just begun already stands on a first page, so newPage comes only between
    // pages unless the caller has printed on that one.
    if (page > first || newPageFirst) device.newPage();
    m_prepared->PaintPage(painter, page - 1, target);
  }
}

// ---- preview

class TQRPreview::TPageWidget : public QWidget {
 public:
  explicit TPageWidget(TQRPreview* preview) : QWidget(preview), m_preview(preview) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    const TQRPrinter* printer = m_preview->m_printer;
    if (!printer || printer->PageCount() == 0) return;
    const QRect page = rect().adjusted(8, 8, -8, -8);
    painter.fillRect(page.translated(3, 3), Qt::darkGray);
    printer->PaintPage(painter, m_preview->m_pageNumber - 1, page);
    painter.setPen(Qt::black);
    painter.drawRect(page.adjusted(0, 0, -1, -1));
  }

 private:
  TQRPreview* m_preview;
};

TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), m_pageWidget(new TPageWidget(this)) {
  setWidget(m_pageWidget);
  setAlignment(Qt::AlignCenter);
  setBackgroundRole(QPalette::Dark);
  UpdatePage();
}

TQRPreview::~TQRPreview() = default;

// Only the pointer is kept, so the preview must be given another printer or null before
// FreePrepared destroys the output.
void TQRPreview::SetQRPrinter(TQRPrinter* printer) {
  m_printer = printer;
  m_pageNumber = 1;
  UpdatePage();
}

void TQRPreview::SetZoom(int zoom) {
  m_zoom = std::clamp(zoom, 10, 800);
  UpdatePage();
}

void TQRPreview::ZoomToFit() {
  if (!m_printer || m_printer->PageSize().isEmpty()) return;
  // The 16 pixels are the border of 8 on each side that UpdatePage adds. A viewport of 816 by 616
  // leaves 800 by 600, and for a page of 794 by 1123 the smaller ratio, 0.534, gives zoom 53. The
  // result may lie below the 10 that SetZoom allows.
  const QSize view = viewport()->size() - QSize(16, 16);
  const double zoom = std::min(double(view.width()) / m_printer->PageSize().width(),
                               double(view.height()) / m_printer->PageSize().height());
  m_zoom = std::max(1, int(zoom * 100));
  UpdatePage();
}

void TQRPreview::SetPageNumber(int page) {
  // The inner max keeps the upper bound at 1 for an output without pages, as std::clamp requires
  // it not to be below the lower one.
  m_pageNumber = m_printer ? std::clamp(page, 1, std::max(1, m_printer->PageCount())) : 1;
  m_pageWidget->update();
}

void TQRPreview::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (OnResize) OnResize();
}

void TQRPreview::UpdatePage() {
  const QSize page = m_printer ? m_printer->PageSize() : QSize(0, 0);
  // Zoom 50 makes a page of 794 by 1123 into 397 by 561, so the widget is 413 by 577 with its
  // border.
  m_pageWidget->resize(page.width() * m_zoom / 100 + 16, page.height() * m_zoom / 100 + 16);
  m_pageWidget->update();
}

// Adds the step, then drops the units digit: 53 with step 10 gives 63, then 60. The result is not
// limited here; SetZoom does that.
int QRZoomStep(int percent, int step) { return ((percent + step) / 10) * 10; }
