// The report previewer in a view of the small demo's scenario: its toolbar
// and button states over a test report of five pages, zoom, pages,
// printer set-up, printing and closing; the report verbs with their options
// applets; and the contract of the definition forms with the user
// preferences and the server services.

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include "platform/vcl/Help.h"
#include "controls/OVAppletTool_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "foundation/QSleeper.h"
#include "platform/report/Report.h"
#include "platform/vcl/Containers.h"
#include "plugins/reports/OVDispatchListReportOptionForm_FRM.h"
#include "plugins/reports/OVReportOptionsForm_FRM.h"
#include "tests/plugins/ReportsTestSupport.h"

namespace {

// Runs the report previewer with a small test report, so that page counts, zoom steps and paper
// sizes can be checked with exact numbers. Control enters through Click with a toolbar index; the
// previewer has its definition form prepare the data, attaches the finished pages, and sets
// caption and button states from them. Failures arrive as texts in Dialogs, which is why that list
// is also compared where nothing should be said. The previewer frees its definition form, so tests
// that close it watch both through QPointer. The last tests use a report that waits for a server
// service while events keep running.
class ReportPreviewerTest : public ReportsFixture {
 protected:
  // The dispatch list's previewer with the test report of rows rows in place of its own.
  TOVReportPreviewerForm* OpenTestReport(int rows = 27) {
    // Opens the previewer through a real report verb, then exchanges its definition form. A null
    // result is passed on, and the calling test stops at its own assertion.
    TOVReportPreviewerForm* previewer = OpenReport(DispatchListReportVerbGUID);
    if (!previewer) return nullptr;
    report = new TTestReportForm(previewer, rows);
    report->SetBrowser(g_dataAppletBrowser.get());
    previewer->SetDefinitionForm(report);
    previewer->resize(900, 600);
    return previewer;
  }
  // Becomes null by itself when the previewer frees the report, so a test may still look at it
  // after closing the previewer.
  QPointer<TTestReportForm> report;
};

TEST_F(ReportPreviewerTest, ThirteenButtonsWithTheirHintsAndTwoToggleGroups) {
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  // In the order of the previewer's button indexes, with one entry for each index up to
  // bButtonCount; a new button needs its hint here at the same position.
  const char* const hints[] = {"Show Options", "Zoom to fit", "Zoom to 100%", "Zoom in", "Zoom out", "First page",
                               "Previous page", "Next page", "Last page", "Preview", "Clear report", "Print report",
                               "Printer setup"};
  std::set<int> groups;
  for (int i = 0; i < TOVReportPreviewerForm::bButtonCount; ++i) {
    SCOPED_TRACE(hints[i]);
    EXPECT_EQ(previewer->GetToolbarButtonHint(previewer->Buttons[i]), QLatin1String(hints[i]));
    TOVAppletSpeedButton* button = ButtonOf(previewer->Buttons[i]);
    ASSERT_TRUE(button);
    // Buttons from bZoomIn onward are plain push buttons in group 0. The ones before it can stay
    // down and need a group other than 0.
    if (i >= TOVReportPreviewerForm::bZoomIn) EXPECT_EQ(button->GroupIndex(), 0);
    else groups.insert(button->GroupIndex());
  }
  // Show Options has a group of its own, so pressing a zoom button does not release it. Zoom to
  // fit and zoom to 100% share a group, so one releases the other.
  EXPECT_NE(ButtonOf(previewer->Buttons[0])->GroupIndex(), ButtonOf(previewer->Buttons[1])->GroupIndex());
  EXPECT_EQ(ButtonOf(previewer->Buttons[1])->GroupIndex(), ButtonOf(previewer->Buttons[2])->GroupIndex());
  EXPECT_FALSE(groups.count(0));
  // A state has three places for visible, enabled and down, with a dash where one does not hold:
  // "ve-" is a visible, enabled button that is up.
  EXPECT_EQ(StateOf(previewer, TOVReportPreviewerForm::bShowOptions), "ved");
  // Show Options hides and shows the options panel.
  Click(previewer, TOVReportPreviewerForm::bShowOptions, false);
  EXPECT_FALSE(previewer->OptionsAppletTool->Visible());
  EXPECT_EQ(StateOf(previewer, TOVReportPreviewerForm::bShowOptions), "ve-");
  Click(previewer, TOVReportPreviewerForm::bShowOptions, true);
  EXPECT_TRUE(previewer->OptionsAppletTool->Visible());
}

TEST_F(ReportPreviewerTest, ButtonStatesFollowThePreparedReportItsPageAndTheZoom) {
  using P = TOVReportPreviewerForm;
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  // The order of the triples in the state strings below. A button moved here has to move in each
  // expected string as well.
  const int all[] = {P::bZoomFit, P::bZoom100, P::bZoomIn, P::bZoomOut, P::bFirst, P::bPrevious,
                     P::bNext,    P::bLast,    P::bPrint,  P::bPrinterSetup, P::bClear};
  // Puts all states into one string, so a failure shows the whole toolbar at once and not just the
  // first button that differs.
  auto states = [&] {
    std::string text;
    for (int button : all) text += StateOf(previewer, button) + ' ';
    return text;
  };
  //                 fit  100  in   out  first prev next last print setup clear
  EXPECT_EQ(states(), "v-- v-- v-- v-- v-- v-- v-- v-- v-- v-- v-- ") << "no report";
  EXPECT_EQ(CaptionOf(previewer).contains(u"Page"), false);

  Click(previewer, P::bPreview);
  // The page count and the caption come from the attached printer, so the test cannot go on
  // without one.
  ASSERT_TRUE(previewer->AttachedPrinter());
  ASSERT_EQ(previewer->AttachedPrinter()->PageCount(), 5);
  EXPECT_EQ(previewer->ZoomMode, 0);
  // On the first page the first and previous buttons are disabled; fit is down because a new
  // preview starts in zoom mode 0.
  EXPECT_EQ(states(), "ved ve- ve- ve- v-- v-- ve- ve- ve- ve- ve- ") << "page 1 of 5, fitted";
  EXPECT_TRUE(CaptionOf(previewer).endsWith(u": Page 1 of 5")) << CaptionOf(previewer).toStdString();

  Click(previewer, P::bNext);
  EXPECT_EQ(previewer->ReportPreviewer->PageNumber(), 2);
  EXPECT_EQ(states(), "ved ve- ve- ve- ve- ve- ve- ve- ve- ve- ve- ") << "page 2";
  EXPECT_TRUE(CaptionOf(previewer).endsWith(u": Page 2 of 5"));
  Click(previewer, P::bLast);
  // On the last page it is the other way round: next and last are disabled, first and previous
  // enabled.
  EXPECT_EQ(states(), "ved ve- ve- ve- ve- ve- v-- v-- ve- ve- ve- ") << "page 5";
  EXPECT_TRUE(CaptionOf(previewer).endsWith(u": Page 5 of 5"));
  Click(previewer, P::bPrevious);
  EXPECT_EQ(previewer->ReportPreviewer->PageNumber(), 4);
  Click(previewer, P::bFirst);
  EXPECT_EQ(previewer->ReportPreviewer->PageNumber(), 1);

  previewer->SetZoomPercent(20);
  // SetZoomPercent is called directly here and not through a toolbar click, so the buttons have to
  // be refreshed by hand before their states are read.
  previewer->UpdateButtons();
  // At 20 percent zoom out is disabled, at 200 percent zoom in. Neither fit nor 100% is down,
  // because the zoom is now a free percentage.
  EXPECT_EQ(states(), "ve- ve- ve- v-- v-- v-- ve- ve- ve- ve- ve- ") << "zoom 20";
  previewer->SetZoomPercent(200);
  previewer->UpdateButtons();
  EXPECT_EQ(states(), "ve- ve- v-- ve- v-- v-- ve- ve- ve- ve- ve- ") << "zoom 200";
  Click(previewer, P::bZoom100);
  EXPECT_EQ(states(), "ve- ved ve- ve- v-- v-- ve- ve- ve- ve- ve- ") << "zoom 100";
  EXPECT_EQ(previewer->ReportPreviewer->Zoom(), 100);

  Click(previewer, P::bClear);
  EXPECT_FALSE(previewer->AttachedPrinter());
  // Clearing leads back to the very states checked before the first preview, with buttons visible
  // but disabled.
  EXPECT_EQ(states(), "v-- v-- v-- v-- v-- v-- v-- v-- v-- v-- v-- ") << "cleared";
  EXPECT_FALSE(CaptionOf(previewer).contains(u"Page"));
  EXPECT_EQ(Dialogs, QStringList());
}

TEST_F(ReportPreviewerTest, ZoomStepsRoundToTensAndStartFromTheFitThePreviewChose) {
  using P = TOVReportPreviewerForm;
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  Click(previewer, P::bPreview);
  // A step adds or subtracts 10 and then cuts down to a multiple of ten: 95 in is 105, cut to 100;
  // 25 out is 15, cut to 10; 199 in is 209, cut to 200.
  const struct {
    int from;
    int button;
    int to;
  } steps[] = {{95, P::bZoomIn, 100}, {25, P::bZoomOut, 10}, {100, P::bZoomIn, 110}, {110, P::bZoomOut, 100},
               {199, P::bZoomIn, 200}};
  for (const auto& step : steps) {
    previewer->SetZoomPercent(step.from);
    Click(previewer, step.button);
    EXPECT_EQ(previewer->ZoomPercent, step.to) << step.from;
    // Mode 2 stands for a percentage reached by steps; mode 0, checked below, for the fitted page.
    EXPECT_EQ(previewer->ZoomMode, 2);
    EXPECT_EQ(previewer->ReportPreviewer->Zoom(), step.to);
  }
  Click(previewer, P::bZoomFit);
  const int fit = previewer->ReportPreviewer->Zoom();
  // Fitting stores the zoom the preview worked out, so the next step starts from what is on screen
  // and not from an older percentage.
  EXPECT_EQ(previewer->ZoomPercent, fit);
  EXPECT_EQ(previewer->ZoomMode, 0);
  Click(previewer, P::bZoomIn);
  // Integer division does the rounding: a fit of 63 would give 73 / 10 * 10 = 70.
  EXPECT_EQ(previewer->ZoomPercent, (fit + 10) / 10 * 10);
}

TEST_F(ReportPreviewerTest, PrinterSetUpToPortraitShrinksTheReportAcrossAndPreviewsAgain) {
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  Click(previewer, TOVReportPreviewerForm::bPreview);
  EXPECT_EQ(previewer->RecordedWidth, 1344);
  EXPECT_EQ(previewer->RecordedHeight, 816);
  EXPECT_EQ(report->Prepared, 1);
  // Takes the place of the printer dialog: it turns the page to portrait and returns true, as an
  // accepted dialog would.
  TOVReportPreviewerForm::PrinterSetupHook = [](TOVReportDefinitionForm* form) {
    form->Report->Page().SetOrientation(poPortrait);
    return true;
  };
  Click(previewer, TOVReportPreviewerForm::bPrinterSetup);
  // The hook is static and would outlive this test, so it is taken away before the checks.
  TOVReportPreviewerForm::PrinterSetupHook = nullptr;
  // 1344 px across becomes 816: 400 / (1344 / 816) = 242.9; down 816 becomes 1344.
  EXPECT_EQ(report->Text->Width, 243);
  EXPECT_EQ(report->Text->Left, 61);
  EXPECT_EQ(report->Detail->Height, 165);
  EXPECT_EQ(report->Frame.PageFooterBand->Height, 40);
  // With AutoSize on, the label would go back to the width of its text and lose the scaled one.
  EXPECT_FALSE(report->Frame.TitleLabel->AutoSize);
  // The recorded size is the reference for the next paper change, so it must have followed the new
  // orientation.
  EXPECT_EQ(previewer->RecordedWidth, 816);
  EXPECT_EQ(previewer->RecordedHeight, 1344);
  // The new paper size needs a new layout, so the previewer prepares the report a second time
  // without another click on Preview.
  EXPECT_EQ(report->Prepared, 2) << "previewed again";
  ASSERT_TRUE(previewer->AttachedPrinter());
  EXPECT_EQ(previewer->AttachedPrinter()->PageSize(), QSize(816, 1344));
}

TEST_F(ReportPreviewerTest, PrintWithoutPreviewPreparesItselfAndPrintsAnEmptyReport) {
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  report->HasData = false;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
  // No printer is chosen but a file name is set, so printing goes straight to the file without
  // asking.
  report->Report->PrinterSettings().PrinterIndex = -1;
  report->Report->PrinterSettings().OutputFileName = pdf;
  Click(previewer, TOVReportPreviewerForm::bPrint);
  // Printing prepared the data itself, exactly once, since no preview came before it.
  EXPECT_EQ(report->Prepared, 1);
  EXPECT_EQ(Dialogs, QStringList());
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("/Type /Page"));
  ASSERT_TRUE(report->Report->QRPrinter());
  // An empty report still prints, as a single page without rows; the preview below refuses the
  // same empty data with a message.
  EXPECT_EQ(report->Report->QRPrinter()->PageCount(), 1);

  // A preview of no data says so and leaves the preview empty.
  Click(previewer, TOVReportPreviewerForm::bPreview);
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\nNo data to print.")});
  EXPECT_FALSE(previewer->AttachedPrinter());
}

// Without a printer or file the print dialog asks, offering a PDF file; a
// cancel prints nothing, and a file that cannot be written is named with why.
TEST_F(ReportPreviewerTest, WithoutPrinterOrFileThePrintDialogAsksForAPdfFile) {
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("asked.pdf"));
  const QString missing = dir.filePath(QStringLiteral("no-such-folder/asked.pdf"));
  const struct {
    const char* name;
    std::function<int(QPrintDialog&)> answer;
    // Empty when the case must not produce a file; the PDF checks at the end of the loop are then
    // skipped.
    QString written;
    // How often the data is prepared. A cancel gives 0, because the dialog comes before the
    // preparation; the missing folder gives 1, because the write fails after it.
    int prepared;
    QStringList dialogs;
  } cases[] = {
      {"file", TPrintDialogAnswer::ToFile(good), good, 1, {}},
      {"cancel", [](QPrintDialog&) { return int(QDialog::Rejected); }, QString(), 0, {}},
      {"missing folder", TPrintDialogAnswer::ToFile(missing), QString(), 1,
       {QStringLiteral("Could not generate report\n\nCannot write the file \"%1\": the folder \"%2\" does not exist.")
            .arg(missing, dir.filePath(QStringLiteral("no-such-folder")))}},
  };
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One report serves all three cases, so the counter, the file name and the dialog list are put
    // back; a file name left from the case before would keep the dialog from asking.
    report->Prepared = 0;
    report->Report->ReportTitle = QStringLiteral("Test: Report");
    report->Report->PrinterSettings().PrinterIndex = -1;
    report->Report->PrinterSettings().OutputFileName.clear();
    Dialogs.clear();
    // Answers the print dialog as long as it lives and records whether it was shown and what it
    // offered. It has to exist before the click.
    TPrintDialogAnswer answer(c.answer);
    Click(previewer, TOVReportPreviewerForm::bPrint);
    EXPECT_EQ(answer.Shown, 1);
    EXPECT_TRUE(answer.OffersFile);
    // The offered name comes from the report title "Test: Report", with the colon, which Windows
    // file names may not hold, replaced by an underscore.
    EXPECT_EQ(QFileInfo(answer.OfferedFile).fileName(), QStringLiteral("Test_ Report.pdf"));
    EXPECT_EQ(Dialogs, c.dialogs);
    EXPECT_EQ(report->Prepared, c.prepared);
    if (!c.written.isEmpty()) {
      QFile file(c.written);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      ASSERT_TRUE(report->Report->QRPrinter());
      // At least two pages, so that the comparison with the page count in the PDF also covers page
      // breaks.
      EXPECT_GE(report->Report->QRPrinter()->PageCount(), 2);
      EXPECT_EQ(PdfPageCount(file.readAll()), report->Report->QRPrinter()->PageCount());
    }
  }
}

// The footer writes the print time as the grids write date-times, from the
// format settings in use.
TEST_F(ReportPreviewerTest, TheFooterDateIsWrittenAsTheGridsWriteDates) {
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  TFormatSettings settings = FormatSettings();
  for (const char* format : {"M/d/yyyy", "dd.MM.yyyy"}) {
    SCOPED_TRACE(format);
    settings.ShortDateFormat = QString::fromLatin1(format);
    // Puts the changed format in force until the end of this pass. Both the preview and the
    // expected text have to be made inside it.
    TFormatSettingsScope scope(settings);
    Click(previewer, TOVReportPreviewerForm::bPreview);
    // Takes the time from the report and not from the clock, so the comparison does not depend on
    // how long the preview took.
    const QDateTime time = report->Report->PrintDateTime();
    ASSERT_TRUE(time.isValid());
    // A TDateTime counts days from 30 December 1899, with the time of day as the fraction: noon on
    // 1 January 1900 is 2.5.
    const TDateTime value = double(QDate(1899, 12, 30).daysTo(time.date())) + time.time().msecsSinceStartOfDay() / 86400000.0;
    EXPECT_EQ(report->Frame.DateData->PrintText(), SysDateToStr(value));
  }
}

TEST_F(ReportPreviewerTest, ClosingOnAShownPageFreesTheDefinitionFormAndItsPages) {
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  Click(previewer, TOVReportPreviewerForm::bPreview);
  // Goes to page 2 first, so the previewer is closed while it shows a page other than the one it
  // started with.
  Click(previewer, TOVReportPreviewerForm::bNext);
  ASSERT_TRUE(previewer->AttachedPrinter());
  QPointer<TOVReportPreviewerForm> gone = previewer;
  Close(previewer);
  EXPECT_FALSE(gone);
  EXPECT_FALSE(report) << "the previewer frees its definition form";
}

TEST_F(ReportPreviewerTest, TheOptionsPanelKeepsItsWidthPerUser) {
  // Another applet keeps the view open while the previewer closes.
  ASSERT_TRUE(Execute(DispatchListOptionsVerbGUID));
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  // The width at a first opening. It differs from the 260 set next, so the last check cannot pass
  // on the default.
  EXPECT_EQ(previewer->OptionsAppletTool->Width(), 200);
  previewer->OptionsAppletTool->SetWidth(260);
  Close(previewer);
  previewer = OpenReport(DispatchListReportVerbGUID);
  ASSERT_TRUE(previewer);
  EXPECT_EQ(previewer->OptionsAppletTool->Width(), 260);
}

// ---- the report verbs

TEST_F(ReportPreviewerTest, EachReportVerbHoldsItsOptionsAppletUnderReportOptions) {
  // Holds references to the verb constants instead of copies; the comparisons further down compare
  // their texts.
  const struct {
    const QString& report;
    const QString& options;
    const char* optionsClass;
    int32_t helpContext;
  } reports[] = {
      {DispatchListReportVerbGUID, DispatchListOptionsVerbGUID, "TOVDispatchListReportOptionForm", 5001},
      {MasterPlanReportVerbGUID, MasterPlanOptionsVerbGUID, "TOVMasterPlanReportOptionForm", 5010},
      {RecommendationsReportVerbGUID, RecommendationsOptionsVerbGUID, "TOVRcmReportOptionsForm", 5015},
      {IndentedBOMReportVerbGUID, IndentedBOMOptionsVerbGUID, "TOVIndentedBOMOptionsForm", 5020},
      {WhereUsedReportVerbGUID, WhereUsedOptionsVerbGUID, "TOVWhereUsedItemOptionsForm", 5030},
      {ShortagesReportVerbGUID, ShortagesOptionsVerbGUID, "TOVShortageOptionForm", 5040},
      {ComparedExcessReportVerbGUID, ComparedExcessOptionsVerbGUID, "TOVComparedExcessInventoryOptionForm", 5050},
      {ComparedLatenessReportVerbGUID, ComparedLatenessOptionsVerbGUID, "TOVComparedLatenessOptionForm", 5060},
  };
  // Another applet keeps the view open while the previewers close.
  ASSERT_TRUE(Execute(WhereUsedOptionsVerbGUID));
  for (const auto& row : reports) {
    SCOPED_TRACE(row.optionsClass);
    // Forgets the verbs of the previous row, so entry 0 is the first verb this previewer executes.
    static_cast<TReportsBrowser*>(g_dataAppletBrowser.get())->Executed.clear();
    Dialogs.clear();
    TOVReportPreviewerForm* previewer = OpenReport(row.report);
    ASSERT_TRUE(previewer);
    // value(0) gives an empty string when nothing was executed, so that case ends in a failed
    // comparison and not in an access past the end.
    EXPECT_EQ(static_cast<TReportsBrowser*>(g_dataAppletBrowser.get())->Executed.value(0), row.options);
    EXPECT_EQ(previewer->ReportOptionsGroupBox->Caption(), QStringLiteral("Report Options"));
    // The options applet sits somewhere below the host panel, so its child widgets are searched by
    // type.
    TOVContainedForm* options = nullptr;
    for (QWidget* widget : previewer->ReportOptionHostPanel->Widget()->findChildren<QWidget*>())
      if (auto* form = dynamic_cast<TOVContainedForm*>(widget)) options = form;
    ASSERT_TRUE(options);
    EXPECT_EQ(options->ClassName(), QLatin1String(row.optionsClass));
    auto* reportOptions = dynamic_cast<TOVReportOptionsForm*>(options);
    ASSERT_TRUE(reportOptions);
    EXPECT_EQ(HelpContextOf(reportOptions), row.helpContext);
    EXPECT_TRUE(options->isVisible());
    ASSERT_TRUE(previewer->DefinitionForm());
    EXPECT_TRUE(previewer->DefinitionForm()->OptionsContext()) << "the options applet's master data";
    // Without an item these reports ask for one.
    if (row.report == MasterPlanReportVerbGUID || row.report == IndentedBOMReportVerbGUID ||
        row.report == WhereUsedReportVerbGUID) {
      // No item was chosen in the options, so the preview must stop with the missing parameter and
      // attach no pages.
      Click(previewer, TOVReportPreviewerForm::bPreview);
      EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\nProvide a value for parameter: Item")});
      EXPECT_FALSE(previewer->AttachedPrinter());
    }
    // Closes this previewer before the next report opens its own.
    Close(previewer);
  }
}

TEST_F(ReportPreviewerTest, AnOptionsVerbOpenedAloneGivesItsAppletOnly) {
  auto* browser = static_cast<TReportsBrowser*>(g_dataAppletBrowser.get());
  browser->Executed.clear();
  TOVContainedForm* form = Execute(DispatchListOptionsVerbGUID);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->ClassName(), QStringLiteral("TOVDispatchListReportOptionForm"));
  // Opened through a report, the options verb shows up in this list; opened directly, it must not
  // lead to any further verb.
  EXPECT_EQ(browser->Executed, QStringList()) << "nothing else executed";
  bool previewer = false;
  // Searches the whole view, because a previewer opened by mistake could sit anywhere in it.
  for (QWidget* widget : view->findChildren<QWidget*>())
    previewer = previewer || dynamic_cast<TOVReportPreviewerForm*>(widget);
  EXPECT_FALSE(previewer);
}

// ---- the contract

TEST_F(ReportPreviewerTest, ThePreferencesGiveTheDisplayPrecisionAndUnit) {
  TOVReportPreviewerForm* previewer = OpenTestReport();
  ASSERT_TRUE(previewer);
  // A precision that is no number, "x" or empty, gives 2; " 5 " with blanks still gives 5. Both
  // "b" and "d" mean days. Unit letters are case-sensitive, so "B" falls back to automatic just
  // like an empty or unknown unit.
  const struct {
    const char* precision;
    const char* unit;
    int32_t decimals;
    TOVDurUnit durUnit;
  } cases[] = {{"4", "b", 4, ovduDay},  {"0", "h", 0, ovduHour},  {"x", "w", 2, ovduWeek},
               {"", "", 2, ovduAuto},   {"3", "B", 3, ovduAuto},  {"1", "zz", 1, ovduAuto},
               {" 5 ", "d", 5, ovduDay}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.precision + std::string(" / ") + c.unit);
    // Keys 3 and 4 hold precision and unit. They are read while the report is previewed, so a
    // change takes effect at the next click.
    services->Preferences[3] = QString::fromLatin1(c.precision);
    services->Preferences[4] = QString::fromLatin1(c.unit);
    Click(previewer, TOVReportPreviewerForm::bPreview);
    EXPECT_EQ(report->DisplayPrecision, c.decimals);
    EXPECT_EQ(report->DisplayUnit, c.durUnit);
  }
}

// A report whose data is a server service's: the previewer starts it and the
// report waits for it.
class TServiceReportForm : public TTestReportForm {
  OV_CLASS(TServiceReportForm, TTestReportForm)
 public:
  // The service and the sleeper are owned by the form and go with it. The sleeper's interval sets
  // how often the wait looks again.
  explicit TServiceReportForm(TComponent* owner) : TTestReportForm(owner, 3) {
    Service = new TOVDBService(this);
    Sleeper = new TQSleeper(this);
    Sleeper->SetInterval(200);
  }
  bool PrepareData() override {
    // Calls the definition form's own method and passes over that of the test report, whose data
    // this class replaces with a service's.
    TOVReportDefinitionForm::PrepareData();
    Service->SetServiceName(ServiceName);
    // The service object is used again by later previews, so arguments of the run before are
    // removed before new ones are set.
    Service->GetService()->ClearArguments();
    if (ServiceName == QStringLiteral("Demo: Progress"))
      Service->GetService()->Get_Arguments(0)->Set_Value(Steps);
    // Starts the service and returns once it has ended, was stopped or the wait was broken off.
    // The callback collects the ids of the results, and ready tells the previewer whether there is
    // data.
    const bool ready = RunReportService(Service, Sleeper, [this](int32_t id) {
      ResultIDs << id;
      return true;
    });
    // Touches a member after the wait, so the form must still exist at this point even if its
    // previewer was closed meanwhile.
    ++Prepared;
    return ready;
  }
  TOVDBService* Service;
  TQSleeper* Sleeper;
  QString ServiceName = QStringLiteral("Demo: Progress");
  // Sets how long "Demo: Progress" runs; 200 steps take about two seconds. Other services are not
  // given this argument.
  int32_t Steps = 1;
  // Grows over all runs of the form and is not cleared between them.
  QList<int32_t> ResultIDs;
};

TEST_F(ReportPreviewerTest, AServiceThroughThePreviewerEndsWithDataOrWithout) {
  TOVReportPreviewerForm* previewer = OpenReport(DispatchListReportVerbGUID);
  ASSERT_TRUE(previewer);
  auto* form = new TServiceReportForm(previewer);
  form->SetBrowser(g_dataAppletBrowser.get());
  previewer->SetDefinitionForm(form);
  // The expected state is 1 when the report has data and 2 when it has none. A service that fails
  // and one that ends without a result are treated alike.
  const struct {
    const char* service;
    int32_t state;
  } cases[] = {{"Demo: Progress", 1}, {"Demo: Ends with errors", 2}, {"Demo: Ends without result", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    Dialogs.clear();
    form->ServiceName = QString::fromLatin1(c.service);
    Click(previewer, TOVReportPreviewerForm::bPreview);
    EXPECT_EQ(form->ReportState, c.state);
    EXPECT_EQ(bool(previewer->AttachedPrinter()), c.state == 1);
    // A run with data must stay silent, while one without must tell the user.
    EXPECT_EQ(Dialogs.isEmpty(), c.state == 1) << Dialogs.join(u'|').toStdString();
  }
  // "Demo: Progress" answers how many of no records exist: 0, a record id to the report.
  EXPECT_EQ(form->ResultIDs, QList<int32_t>{0});
}

TEST_F(ReportPreviewerTest, ClosingThePreviewerDuringTheWaitEndsItWithoutData) {
  TOVReportPreviewerForm* previewer = OpenReport(DispatchListReportVerbGUID);
  ASSERT_TRUE(previewer);
  QPointer<TServiceReportForm> form = new TServiceReportForm(previewer);
  form->SetBrowser(g_dataAppletBrowser.get());
  form->Steps = 200;  // two seconds
  previewer->SetDefinitionForm(form);
  QPointer<TOVReportPreviewerForm> shown = previewer;
  // Fires while Click below is still inside the wait, which keeps handling events. The captured
  // locals are still alive then, because Click has not returned.
  QTimer::singleShot(300, [&] {
    // Makes sure the form really is waiting; otherwise the test would check a plain close. A
    // failed assertion leaves just this lambda, and the previewer is then not deleted.
    ASSERT_TRUE(form && form->Waiting());
    delete shown.data();
  });
  Click(previewer, TOVReportPreviewerForm::bPreview);
  EXPECT_FALSE(shown);
  // The user closed the previewer, so the broken-off wait must not be reported as a missing
  // result.
  EXPECT_EQ(Dialogs, QStringList());
  // The form is freed by a deferred delete, which Qt carries out on return to an event loop. The
  // test has none here, so it has that event delivered itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(form) << "freed once its wait returned";
}

TEST_F(ReportPreviewerTest, AWaitPastItsLimitStopsTheService) {
  TOVReportPreviewerForm* previewer = OpenReport(DispatchListReportVerbGUID);
  ASSERT_TRUE(previewer);
  auto* form = new TServiceReportForm(previewer);
  form->SetBrowser(g_dataAppletBrowser.get());
  // At the rate of the test above, 500 steps take about five seconds, far more than the limit on
  // the next line allows, so the limit ends the wait.
  form->Steps = 500;
  form->WaitLimit = 300;
  previewer->SetDefinitionForm(form);
  Click(previewer, TOVReportPreviewerForm::bPreview);
  EXPECT_EQ(form->ReportState, 2);
  // Running out of time gives the same message as a report without data.
  EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Could not generate report\n\nNo data to print.")});
  // The stopped service must not hand over a result afterwards.
  EXPECT_TRUE(form->ResultIDs.isEmpty());
}

}  // namespace
