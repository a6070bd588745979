/*
 * Builds the print dialog, keeps its controls in step with the generator's options and drives
 * preparing, previewing and printing. The constructor lays out the controls, prepares the report
 * once and wires the option boxes last; FormShow prepares it again when the window appears. Option
 * clicks only change the dialog's own flags, and Apply hands them to the generator and rebuilds
 * the report. The preview borrows the report's prepared printer, so it is detached before that
 * printer is freed. During printing the report calls back into QuickRepStartPage, which also lets
 * a click on Cancel through.
 */
#include "charts/OVReportGeneratorPrintDialog_DLG.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStyle>

#include "charts/OVReportGenerator_CMP.h"
#include "platform/vcl/Bars.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

namespace {

constexpr int DialogHeight = 321;

// Returns the control in its own type, so that creating, naming and storing it fit in one
// expression.
template <class T>
T* Named(T* control, const QString& name) {
  control->SetName(name);
  return control;
}

// Makes a flat tool button that shows the glyph when a resource name is given, and the text only
// when that name is empty. owner is the component owner and parent the bar it sits in. click runs
// on the user's click, not on setChecked.
TSpeedButton* NewSpeedButton(TComponent* owner, QWidget* parent, const QString& name, const QString& glyph,
                             const QString& text, const QString& hint, std::function<void()> click) {
  auto* button = Named(new TSpeedButton(owner, parent), name);
  if (!glyph.isEmpty())
    button->SetGlyph(LoadLibraryBitmap(glyph));
  else
    button->setText(text);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  QObject::connect(button, &QToolButton::clicked, [click = std::move(click)] { click(); });
  return button;
}

// Controls of the platform that lay out their aligned children are placed
// by the dialog's layouts instead.
template <class T>
T* Unaligned(T* control) {
  control->SetAlign(alNone);
  return control;
}

}  // namespace

// The generator must have run InitializeReport, as the constructor prepares its report, and it
// must outlive the dialog, whose destructor reaches back into that report.
TOVReportGeneratorPrintDialog::TOVReportGeneratorPrintDialog(TOVReportGenerator* generator)
    : TForm(generator), m_generator(generator) {
  SetCaption(QStringLiteral("Print Report"));

  auto* main = new QHBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 4);
  // The window keeps the size its mode gives it.
  main->setSizeConstraint(QLayout::SetNoConstraint);
  auto* options = new QVBoxLayout;
  main->addLayout(options);
  auto* heading = new TLabel(this, this);
  heading->SetCaption(QStringLiteral("Options"));
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  options->addWidget(heading);
  // A captioned control, named for the tests, in layout.
  auto add = [this](auto* control, const QString& name, const QString& caption, QBoxLayout* layout) {
    Named(control, name)->SetCaption(caption);
    layout->addWidget(control);
    return control;
  };
  GroupCheckBox = add(new TCheckBox(this, this), QStringLiteral("GroupCheckBox"), QStringLiteral("Group Data"), options);
  ReportGroupBox = add(new TGroupBox(this, this), QStringLiteral("ReportGroupBox"), QStringLiteral("Report"), options);
  auto* reportLayout = new QVBoxLayout(ReportGroupBox);
  PrintChartCheckBox = add(new TCheckBox(this, ReportGroupBox), QStringLiteral("PrintChartCheckBox"),
                           QStringLiteral("Chart"), reportLayout);
  PrintTextCheckBox = add(new TCheckBox(this, ReportGroupBox), QStringLiteral("PrintTextCheckBox"),
                          QStringLiteral("Text"), reportLayout);
  ChartGroupBox = add(new TGroupBox(this, this), QStringLiteral("ChartGroupBox"), QStringLiteral("Chart"), options);
  auto* chartLayout = new QVBoxLayout(ChartGroupBox);
  GradianCheckBox = add(new TCheckBox(this, ChartGroupBox), QStringLiteral("GradianCheckBox"),
                        QStringLiteral("Background"), chartLayout);
  LegendCheckBox = add(new TCheckBox(this, ChartGroupBox), QStringLiteral("LegendCheckBox"), QStringLiteral("Legend"),
                       chartLayout);
  OnePanelCheckBox = add(new TCheckBox(this, this), QStringLiteral("OnePanelCheckBox"),
                         QStringLiteral("Print only left page(s)"), options);
  OnePanelCheckBox->setToolTip(QStringLiteral("Prints only the left page(s) of the report."));
  ApplyButton = Named(new TBitBtn(this, this), QStringLiteral("ApplyButton"));
  ApplyButton->SetCaption(QStringLiteral("Apply"));
  ApplyButton->OnClick = [this](TObject*) { ApplyButtonClick(); };
  options->addWidget(ApplyButton);
  options->addStretch();

  auto* right = new QVBoxLayout;
  main->addLayout(right, 1);
  ToolBar = Unaligned(Named(new TToolBar(this, this), QStringLiteral("ToolBar")));
  auto* tools = new QHBoxLayout(ToolBar);
  tools->setContentsMargins(2, 2, 2, 2);
  tools->setSpacing(2);
  ZoomFitSpeedButton = NewSpeedButton(this, ToolBar, QStringLiteral("ZoomFitSpeedButton"),
                                      QStringLiteral("COVBMP_RPG_ZOOM_FIT"), {}, {}, [this] { ZoomFitSpeedButtonClick(); });
  Zoom100SpeedButton = NewSpeedButton(this, ToolBar, QStringLiteral("Zoom100SpeedButton"),
                                      QStringLiteral("COVBMP_RPG_ZOOM_100"), {}, {}, [this] { Zoom100SpeedButtonClick(); });
  for (TSpeedButton* toggle : {ZoomFitSpeedButton, Zoom100SpeedButton}) toggle->setCheckable(true);
  ZoomInSpeedButton = NewSpeedButton(this, ToolBar, QStringLiteral("ZoomInSpeedButton"),
                                     QStringLiteral("COVBMP_RPG_ZOOM_IN"), {}, {}, [this] { ZoomInSpeedButtonClick(); });
  ZoomOutSpeedButton = NewSpeedButton(this, ToolBar, QStringLiteral("ZoomOutSpeedButton"),
                                      QStringLiteral("COVBMP_RPG_ZOOM_OUT"), {}, {}, [this] { ZoomOutSpeedButtonClick(); });
  auto* partLabel = new TLabel(this, ToolBar);
  partLabel->SetCaption(QStringLiteral("Preview part: "));
  CurrentPanelEdit = Named(new TEdit(this, ToolBar), QStringLiteral("CurrentPanelEdit"));
  CurrentPanelEdit->SetText(QStringLiteral("1/1"));
  // Key presses in the panel edit are discarded.
  CurrentPanelEdit->SetReadOnly(true);
  CurrentPanelEdit->setFixedWidth(44);
  PreviousPanelButton =
      NewSpeedButton(this, ToolBar, QStringLiteral("PreviousPanelButton"), QStringLiteral("COVBMP_RPG_PREVIOUS_PANEL"),
                     {}, {}, [this] { PreviousPanelButtonClick(); });
  NextPanelButton = NewSpeedButton(this, ToolBar, QStringLiteral("NextPanelButton"),
                                   QStringLiteral("COVBMP_RPG_NEXT_PANEL"), {}, {}, [this] { NextPanelButtonClick(); });
  PrinterSetupSpeedButton =
      NewSpeedButton(this, ToolBar, QStringLiteral("PrinterSetupSpeedButton"), {}, QStringLiteral("Setup"),
                     QStringLiteral("Printer setup"), [this] { PrinterSetupSpeedButtonClick(); });
  PrintSpeedButton = NewSpeedButton(this, ToolBar, QStringLiteral("PrintSpeedButton"), {}, QStringLiteral("Print"),
                                    QStringLiteral("Print"), [this] { PrintButtonClick(); });
  CloseButton = Named(new TBitBtn(this, ToolBar), QStringLiteral("CloseButton"));
  CloseButton->SetCaption(QStringLiteral("Close"));
  CloseButton->SetGlyph(LoadLibraryBitmap(QStringLiteral("COVBMP_RPG_CLOSE")));
  CloseButton->OnClick = [this](TObject*) { CloseButtonClick(); };
  for (QWidget* widget : std::initializer_list<QWidget*>{ZoomFitSpeedButton, Zoom100SpeedButton, ZoomInSpeedButton,
                                                         ZoomOutSpeedButton, partLabel, CurrentPanelEdit,
                                                         PreviousPanelButton, NextPanelButton, PrinterSetupSpeedButton,
                                                         PrintSpeedButton})
    tools->addWidget(widget);
  tools->addStretch();
  tools->addWidget(CloseButton);
  ToolBar->setFixedHeight(32);
  right->addWidget(ToolBar);

  QRPreview = new TQRPreview(this);
  QRPreview->setObjectName(QStringLiteral("QRPreview"));
  QRPreview->OnResize = [this] { QRPreviewResize(); };
  right->addWidget(QRPreview, 1);
  auto* info = new QHBoxLayout;
  InfoImage = new TImage(this, this);
  InfoImage->SetPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16).toImage());
  InfoImage->setFixedSize(16, 16);
  InfoLabel = new TLabel(this, this);
  InfoLabel->SetCaption(QStringLiteral("This preview shows only the first page of the top part of the report."));
  InfoLabel->SetWordWrap(true);
  info->addWidget(InfoImage);
  info->addWidget(InfoLabel, 1);
  right->addLayout(info);

  StatusBar = Unaligned(Named(new TStatusBar(this, this), QStringLiteral("StatusBar")));
  auto* status = new QHBoxLayout(StatusBar);
  status->setContentsMargins(2, 2, 2, 2);
  ProgressBar = new TProgressBar(this, StatusBar);
  ProgressBar->SetMin(0);
  ProgressBar->SetMax(100);
  ProgressBar->setMinimumWidth(60);
  auto* statusLabel = new TLabel(this, StatusBar);
  statusLabel->SetCaption(QStringLiteral("Preview part: "));
  StatusEdit = Named(new TEdit(this, StatusBar), QStringLiteral("StatusEdit"));
  StatusEdit->SetReadOnly(true);
  StatusEdit->setFixedWidth(44);
  StatusPrinterSetupButton =
      NewSpeedButton(this, StatusBar, QStringLiteral("StatusPrinterSetupButton"), {}, QStringLiteral("Setup"),
                     QStringLiteral("Printer setup"), [this] { PrinterSetupSpeedButtonClick(); });
  StatusPrintButton = NewSpeedButton(this, StatusBar, QStringLiteral("StatusPrintButton"), {}, QStringLiteral("Print"),
                                     QStringLiteral("Print"), [this] { PrintButtonClick(); });
  PrintCancelButton = Named(new TBitBtn(this, StatusBar), QStringLiteral("PrintCancelButton"));
  PrintCancelButton->SetCaption(QStringLiteral("Cancel"));
  PrintCancelButton->SetGlyph(LoadLibraryBitmap(QStringLiteral("COVBMP_RPG_CLOSE")));
  PrintCancelButton->OnClick = [this](TObject*) { PrintCancelButtonClick(); };
  status->addWidget(ProgressBar, 1);
  status->addWidget(statusLabel);
  status->addWidget(StatusEdit);
  status->addWidget(StatusPrinterSetupButton);
  status->addWidget(StatusPrintButton);
  status->addWidget(PrintCancelButton);
  StatusBar->setFixedHeight(30);
  right->addWidget(StatusBar);

  ApplyButton->SetGlyph(LoadLibraryBitmap(QStringLiteral("COVBMP_RPG_APPLY")));

  // The report, prepared and shown.
  m_generator->SetCancelRequest(false);
  TOVQuickRep* report = m_generator->GetReport();
  report->Prepare();
  QRPreview->SetQRPrinter(report->QRPrinter());

  // Copies of the generator's options: the check boxes change these, and the generator gets them
  // at Apply.
  m_printChart = m_generator->PrintChartOption();
  m_printText = m_generator->PrintTextOption();
  m_background = m_generator->BackgroundOption();
  m_legend = m_generator->LegendOption();
  m_printing = false;
  CopyOptionsToChecks();

  StatusEdit->SetText({});
  ProgressBar->SetPosition(0);
  StatusPrinterSetupButton->setVisible(true);
  StatusPrintButton->setVisible(true);
  PrintCancelButton->setVisible(false);
  SetPreviewMode();

  // Kept apart from the generator, whose group field is emptied when Group Data is unticked and
  // applied; ticking it again puts this name back. With no group field at the start the box stays
  // disabled.
  m_groupField = m_generator->GetGroupFieldName();
  GroupCheckBox->SetChecked(!m_groupField.isEmpty());
  GroupCheckBox->setEnabled(!m_groupField.isEmpty());
  // setChecked doesn't raise clicked, so the zoom is set by hand as well.
  ZoomFitSpeedButton->setChecked(true);
  QRPreview->ZoomToFit();
  // Read after Prepare, because the report's bands add their text to the generator while they
  // print.
  m_reportText = m_generator->GetClipboardString();

  // Wired after the boxes got their first values, so that filling them in doesn't count as an
  // option change.
  for (TCheckBox* box : {GroupCheckBox, PrintChartCheckBox, PrintTextCheckBox, GradianCheckBox, LegendCheckBox,
                         OnePanelCheckBox})
    box->OnClick = [this, box](TObject*) { OptionClick(box); };
  OnShow = [this](TObject*) { FormShow(); };
}

// When a prepared printer is shown, raises the report's AfterPrint, which clears the group
// counters, and takes the printer from the preview before FreePrepared, so that the preview isn't
// left pointing at freed pages.
TOVReportGeneratorPrintDialog::~TOVReportGeneratorPrintDialog() {
  TOVQuickRep* report = m_generator->GetReport();
  if (QRPreview->QRPrinter()) {
    if (report->AfterPrint) report->AfterPrint(report);
    QRPreview->SetQRPrinter(nullptr);
    report->FreePrepared();
  }
}

void TOVReportGeneratorPrintDialog::CopyOptionsToChecks() {
  PrintChartCheckBox->SetChecked(m_printChart);
  PrintTextCheckBox->SetChecked(m_printText);
  GradianCheckBox->SetChecked(m_background);
  LegendCheckBox->SetChecked(m_legend);
  GradianCheckBox->setEnabled(m_printChart);
  LegendCheckBox->setEnabled(m_printChart);
}

// Shows the tool bar in a sizeable window for a preview, or the status bar in a fixed one for
// printing, and centres it by the primary screen's size. On a 1920 by 1080 screen a preview gets
// left (1920 - 675) / 2 = 622 and top (1080 - 321) / 2 = 379. DoPrintReport calls it again when a
// preview turns into a print run.
void TOVReportGeneratorPrintDialog::SetPreviewMode() {
  const bool preview = m_generator->PreviewMode();
  SetBorderStyle(preview ? bsSizeable : bsDialog);
  ToolBar->setVisible(preview);
  QRPreview->setVisible(true);
  StatusBar->setVisible(!preview);
  const int width = preview ? 675 : 550;
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  SetBounds((screen.width() - width) / 2, (screen.height() - DialogHeight) / 2, width, DialogHeight);
}

// Prepares the report as InitializeReport or ShowPanel left it and gives the result to the
// preview. Preparing goes back to the first record by itself, so it can be repeated for the same
// panel.
void TOVReportGeneratorPrintDialog::ShowPrepared() {
  m_generator->GetReport()->Prepare();
  QRPreview->SetQRPrinter(m_generator->GetReport()->QRPrinter());
}

// Runs when the generator already knows this dialog. The constructor's Prepare came before that,
// so its pages weren't reported to QuickRepStartPage; from here on they are.
void TOVReportGeneratorPrintDialog::FormShow() {
  if (!m_generator->Chart()) {
    m_printChart = false;
    PrintChartCheckBox->SetChecked(false);
    for (TCheckBox* box : {PrintChartCheckBox, PrintTextCheckBox, GradianCheckBox, LegendCheckBox})
      box->setEnabled(false);
  }
  ShowPrepared();
  QRPreview->ZoomToFit();
  DisplayPageInfo(false);
  ApplyButton->setEnabled(false);
}

// Records a change without touching the report and enables Apply. Grouping and the left-pages box
// have no flag here: Apply reads the first box directly and DoPrintReport the second.
void TOVReportGeneratorPrintDialog::OptionClick(TCheckBox* box) {
  ApplyButton->setEnabled(true);
  if (box == PrintChartCheckBox || box == PrintTextCheckBox) {
    TCheckBox* other = box == PrintChartCheckBox ? PrintTextCheckBox : PrintChartCheckBox;
    // One of the two stays on.
    if (!box->Checked() && !other->Checked()) {
      // With Chart already off, unticking Text lands here: Text is ticked again and both flags
      // keep their values.
      box->SetChecked(true);
      return;
    }
    m_printChart = PrintChartCheckBox->Checked();
    m_printText = PrintTextCheckBox->Checked();
    GradianCheckBox->setEnabled(m_printChart);
    LegendCheckBox->setEnabled(m_printChart);
  } else if (box == GradianCheckBox) {
    m_background = box->Checked();
  } else if (box == LegendCheckBox) {
    m_legend = box->Checked();
  }
}

// Rebuilds the report with the chosen options. ResetReport must come before InitializeReport,
// which saves the dataset's record and disables its controls anew. The split into panels is
// computed again, since a group column takes no room in the rows, and the view returns to the
// first panel.
void TOVReportGeneratorPrintDialog::ApplyButtonClick() {
  ApplyButton->setEnabled(false);
  m_generator->ResetReport();
  m_generator->SetGroupField(GroupCheckBox->Checked() ? m_groupField : QString());
  m_generator->SetOptions(m_printChart, m_printText, m_background, m_legend);
  // The preview lets go of the pages before they are freed. Until ShowPrepared sets a printer
  // again, QuickRepStartPage finds none and returns.
  QRPreview->SetQRPrinter(nullptr);
  m_generator->GetReport()->FreePrepared();
  m_generator->InitializeReport(true);
  ShowPrepared();
  DisplayPageInfo(false);
}

void TOVReportGeneratorPrintDialog::ZoomFitSpeedButtonClick() {
  Zoom100SpeedButton->setChecked(false);
  QRPreview->ZoomToFit();
}

void TOVReportGeneratorPrintDialog::Zoom100SpeedButtonClick() {
  ZoomFitSpeedButton->setChecked(false);
  QRPreview->SetZoom(100);
}

// A step by hand ends both zoom modes, or the next resize would undo it. From 50 it goes to 60.
void TOVReportGeneratorPrintDialog::ZoomInSpeedButtonClick() {
  ZoomFitSpeedButton->setChecked(false);
  Zoom100SpeedButton->setChecked(false);
  QRPreview->SetZoom(QRPreview->Zoom() + 10);
}

void TOVReportGeneratorPrintDialog::ZoomOutSpeedButtonClick() {
  ZoomFitSpeedButton->setChecked(false);
  Zoom100SpeedButton->setChecked(false);
  QRPreview->SetZoom(QRPreview->Zoom() - 10);
}

// The two toggles double as the zoom mode, which is applied again at the new size. After a zoom
// step neither is down and the zoom stays as it is.
void TOVReportGeneratorPrintDialog::QRPreviewResize() {
  if (ZoomFitSpeedButton->isChecked())
    QRPreview->ZoomToFit();
  else if (Zoom100SpeedButton->isChecked())
    QRPreview->SetZoom(100);
}

void TOVReportGeneratorPrintDialog::PreviousPanelButtonClick() {
  // The form takes no input while the panel is rebuilt; the guard enables it again on every way
  // out, exceptions included.
  setEnabled(false);
  const auto enable = qScopeGuard([this] { setEnabled(true); });
  m_generator->PriorPanel();
  ShowPrepared();
  QRPreview->ZoomToFit();
  DisplayPageInfo(false);
}

// NextPanel rebuilds the report for the next panel but prepares nothing; ShowPrepared must follow
// for the preview to change.
void TOVReportGeneratorPrintDialog::NextPanelButtonClick() {
  setEnabled(false);
  const auto enable = qScopeGuard([this] { setEnabled(true); });
  m_generator->NextPanel();
  ShowPrepared();
  QRPreview->ZoomToFit();
  DisplayPageInfo(false);
}

// Another paper size or orientation changes the printable width, so the columns are split into
// panels anew and the first panel is shown.
void TOVReportGeneratorPrintDialog::PrinterSetupSpeedButtonClick() {
  m_generator->GetReport()->PrinterSetup();
  m_generator->ResetReport();
  m_generator->InitializeReport(true);
  ShowPrepared();
  QRPreview->ZoomToFit();
  DisplayPageInfo(false);
}

// Shows the panel, not the page, in both edits: the second of three panels reads 2/3. The bar
// stands for pages and stays at 0 unless withProgress is set during printing; page 3 of 12 gives 3
// * 100 / 12 = 25. Without a prepared printer the bar and the status edit are cleared.
void TOVReportGeneratorPrintDialog::DisplayPageInfo(bool withProgress) {
  const TQRPrinter* prepared = QRPreview->QRPrinter();
  if (!prepared) {
    ProgressBar->SetPosition(0);
    StatusEdit->SetText({});
    return;
  }
  ProgressBar->SetPosition(withProgress && m_printing && prepared->PageCount() > 0
                               ? QRPreview->PageNumber() * 100 / prepared->PageCount()
                               : 0);
  const QString position = QStringLiteral("%1/%2").arg(m_generator->CurrentPanel() + 1).arg(m_generator->PanelCount());
  StatusEdit->SetText(position);
  CurrentPanelEdit->SetText(position);
  OnePanelCheckBox->setEnabled(m_generator->PanelCount() > 1);
}

// Called at page starts and also when the report asks for its next group, so from page 2 on the
// display is touched only when the page number changes.
void TOVReportGeneratorPrintDialog::QuickRepStartPage(TQuickRep* report) {
  if (!QRPreview->QRPrinter()) return;
  const int page = report->PageNumber();
  if (page == 1 || page != QRPreview->PageNumber()) {
    QRPreview->SetPageNumber(page);
    DisplayPageInfo(true);
  }
  // Lets Cancel act while the panels print.
  if (m_printing) QCoreApplication::processEvents();
}

// Prints from both modes. Nothing changes when ChoosePrintTarget returns false; once started, the
// run ends by closing the dialog, so m_printing isn't reset.
void TOVReportGeneratorPrintDialog::DoPrintReport() {
  if (!m_generator->GetReport()->ChoosePrintTarget()) return;
  m_printing = true;
  // Events are processed while printing, so the buttons that could start a second run are hidden
  // first.
  StatusPrinterSetupButton->setVisible(false);
  StatusPrintButton->setVisible(false);
  PrintCancelButton->setVisible(true);
  QRPreview->SetPageNumber(1);
  QRPreview->ZoomToFit();
  DisplayPageInfo(false);
  // The generator stops a report after its first page in preview mode, so the mode must be off
  // before the panels print.
  if (m_generator->PreviewMode()) {
    m_generator->SetPreviewMode(false);
    QRPreview->ZoomToFit();
    SetPreviewMode();
  }
  TOVQuickRep* report = m_generator->GetReport();
  // The panels print as one document.
  const std::unique_ptr<QPrinter> printer = report->CreatePrinter();
  QPainter painter;
  TQuickRep::BeginPrinting(painter, *printer);
  // Three panels give 0 to 2, or just 0 when only the left pages are wanted.
  const int last = OnePanelCheckBox->Checked() ? 0 : m_generator->PanelCount() - 1;
  for (int panel = 0; panel <= last; ++panel) {
    m_generator->ShowPanel(panel);
    report->PrintOn(painter, *printer, panel > 0);
    // A cancel stops the panels not printed yet.
    if (m_generator->CancelRequested()) break;
    ShowPrepared();
    QRPreview->ZoomToFit();
  }
  painter.end();
  PrintCancelButton->setEnabled(false);
  Close();
}

// Clicked from within the event processing of a running print: the flag makes the report stop
// giving groups, and DoPrintReport leaves its loop once PrintOn returns. Close alone wouldn't stop
// them.
void TOVReportGeneratorPrintDialog::PrintCancelButtonClick() {
  m_generator->SetCancelRequest(true);
  Close();
}

void TOVReportGeneratorPrintDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Close();
    return;
  }
  TForm::keyPressEvent(event);
}

void TOVReportGeneratorPrintDialog::GotoFirstSpeedButtonClick() {
  QRPreview->SetPageNumber(1);
  DisplayPageInfo(false);
}

void TOVReportGeneratorPrintDialog::GotoPreviousSpeedButtonClick() {
  QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
  DisplayPageInfo(false);
}

void TOVReportGeneratorPrintDialog::GotoNextSpeedButtonClick() {
  QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
  DisplayPageInfo(false);
}

void TOVReportGeneratorPrintDialog::GotoLastSpeedButtonClick() {
  // Without a prepared printer the page stays and DisplayPageInfo clears the status.
  if (const TQRPrinter* prepared = QRPreview->QRPrinter()) QRPreview->SetPageNumber(prepared->PageCount());
  DisplayPageInfo(false);
}

void TOVReportGeneratorPrintDialog::SendToClipboardSpeedButtonClick() { Clipboard().SetAsText(m_reportText); }
