/*
 * Runs the toolbar and page view around one report definition form. ToolbarButtonClick compares
 * the clicked cookie with Buttons, calls the matching action and ends in UpdateButtons, which
 * derives the button states from the attached printer, the page and the zoom. Preview has the
 * definition form prepare its pages and attaches them to ReportPreviewer; PrinterSetup rescales
 * the report to its new page and previews again. Preparing or printing can outlive this form, so
 * those paths hold a QPointer to it and test that before touching members.
 */
#include "plugins/reports/OVReportPreviewerForm_FRM.h"

#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "controls/OVAppletTool_CMP.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "platform/vcl/Containers.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StringLists.h"
#include "platform/vcl/extras/IniOut.h"
#include "plugins/reports/OVReportDefinitionForm_FRM.h"

namespace {

// Sets only the starting size, 780 by 520; the controls themselves are made in the constructor.
const TFormResourceRegistration previewerResource(TOVReportPreviewerForm::StaticClass(), [](TComponent& instance) {
  auto& form = static_cast<TOVReportPreviewerForm&>(instance);
  form.SetBounds(form.Left(), form.Top(), 780, 520);
});
const TOVDataAppletClassRegistration<TOVReportPreviewerForm> previewerOperations;

// Each button: its toolbar group (0 none), hint, bitmap and tag.
struct TButtonSpec {
  int group;
  int32_t hint;
  const char* bitmap;
  int32_t tag;
};
// Indexed by TButton, so the rows must stay in the order of that enum. Neighbouring rows with the
// same non-zero group share one toolbar group.
const TButtonSpec ButtonSpecs[TOVReportPreviewerForm::bButtonCount] = {
    {1, 12905, "COVBMP_CMN_LIST_VIEW", 101},  {2, 12906, "COVBMP_RPT_ZOOM_FIT", 102},
    {2, 12907, "COVBMP_RPT_ZOOM_100", 102},   {0, 12908, "COVBMP_RPT_ZOOM_IN", 102},
    {0, 12909, "COVBMP_RPT_ZOOM_OUT", 102},   {0, 12910, "COVBMP_RPT_FIRST", 103},
    {0, 12911, "COVBMP_RPT_PREVIOUS", 103},   {0, 12912, "COVBMP_RPT_NEXT", 103},
    {0, 12913, "COVBMP_RPT_LAST", 103},       {0, 12914, "COVBMP_RPT_PREVIEW", 104},
    {0, 12915, "COVBMP_RPT_CLEAR", 104},      {0, 12916, "COVBMP_RPT_PRINT", 104},
    {0, 12917, "COVBMP_RPT_PRINT_SETUP", 104}};

constexpr int32_t SPageOfPages = 12958;

}  // namespace

std::function<bool(TOVReportDefinitionForm*)> TOVReportPreviewerForm::PrinterSetupHook;

TOVReportPreviewerForm::TOVReportPreviewerForm(const TOVContainedFormArgs& args) : TOVDataAppletForm(args) {
  OptionsAppletTool = MakeControl<TOVAppletTool>(this, this, QStringLiteral("OptionsAppletTool"));
  OptionsAppletTool->SetAlign(alLeft);
  OptionsAppletTool->SetSizeable(true);
  OptionsAppletTool->SetWidth(200);
  // Dragging the panel's edge changes the room for the options applet, so the container is told to
  // resize the forms it holds.
  OptionsAppletTool->OnResize = [this](TObject*) {
    if (ComPtr<IOVContainerForm> self = QueryTo<IOVContainerForm>(FormControler()->GetUnknown()))
      self->ResizeAllContainedForms();
  };
  ReportOptionsGroupBox = MakeControl<TGroupBox>(this, OptionsAppletTool, QStringLiteral("ReportOptionsGroupBox"));
  ReportOptionsGroupBox->SetCaption(QStringLiteral("Report Options"));
  ReportOptionsGroupBox->SetAlign(alClient);
  ReportOptionHostPanel = MakeControl<TPanel>(this, ReportOptionsGroupBox, QStringLiteral("ReportOptionHostPanel"));
  ReportOptionHostPanel->SetAlign(alClient);
  ReportOptionHostPanel->SetBevelOuter(bvNone);
  ReportOptionHostPanel->SetCaption(QString());

  PreviewPanel = MakeControl<TPanel>(this, this, QStringLiteral("PreviewPanel"));
  PreviewPanel->SetAlign(alClient);
  PreviewPanel->SetBevelOuter(bvNone);
  PreviewPanel->SetCaption(QString());
  auto* layout = new QVBoxLayout(PreviewPanel->Widget());
  layout->setContentsMargins(0, 0, 0, 0);
  ReportPreviewer = new TQRPreview(PreviewPanel->Widget());
  ReportPreviewer->setObjectName(QStringLiteral("ReportPreviewer"));
  // In fit mode a new size means a new percentage. ApplyZoom does nothing while no pages are
  // attached, so early resizes are harmless.
  ReportPreviewer->OnResize = [this] { ApplyZoom(); };
  layout->addWidget(ReportPreviewer);

  PreviewerIniOut = new TIniOut(this);
  PreviewerIniOut->SetName(QStringLiteral("PreviewerIniOut"));
  PreviewerIniOut->SetRegistryRoot(HKEY_CURRENT_USER);
  // Names the panel's Width with 200, the same value the constructor sets; HasPersistentProperties
  // hands this object out.
  PreviewerIniOut->Items().Add(QStringLiteral("OptionsAppletTool;Width;200;;;0;0"));
}

// The pages are detached from the preview before FreePrepared releases them, so the view never
// points at freed pages. m_definition is cleared before the form goes.
TOVReportPreviewerForm::~TOVReportPreviewerForm() {
  if (ReportPreviewer) ReportPreviewer->SetQRPrinter(nullptr);
  if (TOVReportDefinitionForm* form = m_definition) {
    m_definition = nullptr;
    form->Report->FreePrepared();
    if (form->Waiting()) {
      // Its wait is on the stack: it ends there and frees the form.
      RemoveComponent(form);
      // Both ties to this form, component owner and widget parent, are cut first; otherwise
      // destroying the previewer would also destroy a form whose wait is still running.
      form->setParent(nullptr);
      form->AbandonWait();
    } else {
      delete form;
    }
  }
}

// The toolbar must exist before UpdateButtons, which addresses the buttons by the cookies
// CreateToolbar stores.
void TOVReportPreviewerForm::AfterConstruction() {
  TOVDataAppletForm::AfterConstruction();
  SetReadOnlyApplet(true);
  CreateToolbar();
  ZoomMode = 0;
  ZoomPercent = 100;
  UpdateButtons();
}

// A change of group closes the open group and opens the next: button 0 gets group 1, buttons 1 and
// 2 share group 2, and the rest stand outside any group. Without an international service the
// hints are empty.
void TOVReportPreviewerForm::CreateToolbar() {
  ComPtr<IOVIntlService> intl = GetIntlService();
  int group = 0;
  for (int i = 0; i < bButtonCount; ++i) {
    const TButtonSpec& spec = ButtonSpecs[i];
    if (spec.group != group) {
      if (group) EndToolbarButtonGroup();
      if (spec.group) StartToolbarButtonGroup(true);
      group = spec.group;
    }
    Buttons[i] = AddToolbarButton(OleVariant(QString::fromLatin1(spec.bitmap)),
                                  intl ? intl->GetResMsg(spec.hint) : QString(), spec.tag);
  }
  // Closes a group that runs up to the last button; with the present table the last group is
  // already closed here.
  if (group) EndToolbarButtonGroup();
  SetToolbarButton(Buttons[bShowOptions], true, true, true);
}

void TOVReportPreviewerForm::StartReportService(IOVDBService* service, const TOVDBServiceCallback& callback) {
  StartDBService(service, 1, callback);
}

void TOVReportPreviewerForm::SetDefinitionForm(TOVReportDefinitionForm* form) { m_definition = form; }

// Every contained form goes into the options panel, whatever its GUID.
TWinControl* TOVReportPreviewerForm::GetContainedFormWinControlByGUID(const QString&) { return ReportOptionHostPanel; }

TIniOut* TOVReportPreviewerForm::HasPersistentProperties() { return PreviewerIniOut; }

// The definition form does not follow this form's font by itself, so it is handed over once the
// base class has dealt with the change.
void TOVReportPreviewerForm::UserPreferencesChange() {
  TOVDataAppletForm::UserPreferencesChange();
  if (m_definition) {
    m_definition->setFont(font());
    m_definition->ApplyFont();
  }
}

TQRPrinter* TOVReportPreviewerForm::AttachedPrinter() const {
  return ReportPreviewer ? ReportPreviewer->QRPrinter() : nullptr;
}

int TOVReportPreviewerForm::CurrentPage() const { return ReportPreviewer->PageNumber(); }

// With page 1 of 3, First and Previous are disabled while Next and Last are enabled; a single page
// disables all four. The caption shows page and count, and is emptied when no pages are attached.
void TOVReportPreviewerForm::UpdateButtons() {
  SetToolbarButton(Buttons[bShowOptions], true, true, OptionsAppletTool->Visible());
  TQRPrinter* printer = AttachedPrinter();
  if (!printer) {
    SetToolbarButton(Buttons[bZoomFit], true, false, false);
    // bPreview is left out on purpose of state: it is not changed anywhere in this method, so a
    // preview can be started with no pages attached.
    for (int i : {bZoom100, bZoomIn, bZoomOut, bFirst, bPrevious, bNext, bLast, bPrint, bPrinterSetup, bClear})
      SetToolbarButton(Buttons[i], true, false, false);
    AddToCompoundAppletCaption(QString());
    return;
  }
  const int page = CurrentPage();
  const int count = printer->PageCount();
  SetToolbarButton(Buttons[bZoomFit], true, true, ZoomMode == 0);
  // A fit that happens to come out at 100 percent presses only the fit button, because ZoomMode is
  // then 0.
  SetToolbarButton(Buttons[bZoom100], true, true, ZoomPercent == 100 && ZoomMode != 0);
  SetToolbarButton(Buttons[bZoomIn], true, ZoomPercent < 200, false);
  SetToolbarButton(Buttons[bZoomOut], true, ZoomPercent > 20, false);
  SetToolbarButton(Buttons[bFirst], true, page != 1, false);
  SetToolbarButton(Buttons[bPrevious], true, page != 1, false);
  SetToolbarButton(Buttons[bNext], true, page != count, false);
  SetToolbarButton(Buttons[bLast], true, page != count, false);
  for (int i : {bPrint, bPrinterSetup, bClear}) SetToolbarButton(Buttons[i], true, true, false);
  ComPtr<IOVIntlService> intl = GetIntlService();
  AddToCompoundAppletCaption(intl ? intl->FmtMsg(SPageOfPages, VarArrayOf({OleVariant(page), OleVariant(count)}))
                                  : QString());
}

// Without pages the mode and percentage are merely kept; Preview calls this again once it has
// attached some.
void TOVReportPreviewerForm::ApplyZoom() {
  if (!AttachedPrinter()) return;
  if (ZoomMode != 0) {
    ReportPreviewer->SetZoom(ZoomPercent);
  } else {
    ReportPreviewer->ZoomToFit();
    // Reads the fitted percentage back, so that the next zoom in or out steps from what is on
    // screen.
    ZoomPercent = ReportPreviewer->Zoom();
  }
}

void TOVReportPreviewerForm::SetZoomMode(int32_t mode) {
  ZoomMode = mode;
  ApplyZoom();
}

void TOVReportPreviewerForm::SetZoomPercent(int32_t percent) {
  ZoomMode = 2;
  ZoomPercent = percent;
  ApplyZoom();
}

// Scales bands and controls from the old page size to the present one. Going from 800 to 1000
// pixels wide gives horizontal 0.8, so a Left of 80 becomes 80 / 0.8 = 100. If any size is zero or
// less nothing is moved, but the present size is still recorded for the next call.
void TOVReportPreviewerForm::RescaleReport(int oldWidth, int oldHeight) {
  if (!m_definition) return;
  TOVQuickRep* report = m_definition->Report;
  report->Page().SetUnits(TQRUnit::Pixels);
  const int width = int(std::lround(report->Page().Width()));
  const int height = int(std::lround(report->Page().Length()));
  if (oldWidth > 0 && oldHeight > 0 && width > 0 && height > 0) {
    const double horizontal = double(oldWidth) / width;
    const double vertical = double(oldHeight) / height;
    for (TQRCustomBand* band : report->Bands()) {
      band->Height = int(std::lround(band->Height / vertical));
      for (TQRPrintable* control : band->Printables()) {
        // An automatically sized label would replace the scaled width with that of its text.
        if (auto* label = dynamic_cast<TQRLabel*>(control)) label->AutoSize = false;
        control->Left = int(std::lround(control->Left / horizontal));
        control->Width = int(std::lround(control->Width / horizontal));
        control->Top = int(std::lround(control->Top / vertical));
        control->Height = int(std::lround(control->Height / vertical));
      }
    }
  }
  RecordedWidth = width;
  RecordedHeight = height;
}

// Pages are detached before the report prepares new ones, so a failed preparation leaves the
// preview empty rather than showing old pages.
void TOVReportPreviewerForm::Preview() {
  QPointer<TOVReportPreviewerForm> self(this);
  StartBusy();
  // Ends the busy state on each way out, exceptions included, unless the form has gone. It refers
  // to self, which must therefore be declared first and so be destroyed last.
  struct TEndBusy {
    QPointer<TOVReportPreviewerForm>& form;
    ~TEndBusy() {
      if (form) form->EndBusy();
    }
  } endBusy{self};
  ReportPreviewer->SetQRPrinter(nullptr);
  if (ComPtr<IOVTransaction> changeLog = GetTopChangeLogTransaction()) changeLog->Refresh();
  if (!m_definition) return;
  TQRPrinter* printer = m_definition->PrepareReport(this);
  // The form may have been destroyed during PrepareReport; from here on no member may be touched
  // in that case.
  if (!self) return;
  ReportPreviewer->SetQRPrinter(printer);
  ApplyZoom();
  // Records the page size these pages were laid out for; PrinterSetup passes it to RescaleReport
  // as the old size.
  if (m_definition) {
    m_definition->Report->Page().SetUnits(TQRUnit::Pixels);
    RecordedWidth = int(std::lround(m_definition->Report->Page().Width()));
    RecordedHeight = int(std::lround(m_definition->Report->Page().Length()));
  }
}

// The answer of the hook is not used: if the page is unchanged, old and new size are equal, the
// ratios are 1 and the layout stays as it was.
void TOVReportPreviewerForm::PrinterSetup() {
  if (!m_definition) return;
  if (PrinterSetupHook) PrinterSetupHook(m_definition);
  else m_definition->Report->PrinterSetup();
  RescaleReport(RecordedWidth, RecordedHeight);
  ReportPreviewer->update();
  // Going through the click handler gives this preview the same error message and button update as
  // a click on the button.
  ToolbarButtonClick(Buttons[bPreview], true);
}

// Guarded like Preview: the form may be gone when PrintReport returns, and then EndBusy is
// skipped.
void TOVReportPreviewerForm::Print() {
  QPointer<TOVReportPreviewerForm> self(this);
  StartBusy();
  struct TEndBusy {
    QPointer<TOVReportPreviewerForm>& form;
    ~TEndBusy() {
      if (form) form->EndBusy();
    }
  } endBusy{self};
  if (ComPtr<IOVTransaction> changeLog = GetTopChangeLogTransaction()) changeLog->Refresh();
  if (m_definition) m_definition->PrintReport(this);
}

// The cookies are those returned by AddToolbarButton, so they are compared one by one and not used
// as an index. An Exception from an action is shown as a message, and the buttons are updated
// after success and failure alike.
void TOVReportPreviewerForm::ToolbarButtonClick(int32_t cookie, bool down) {
  TOVDataAppletForm::ToolbarButtonClick(cookie, down);
  QPointer<TOVReportPreviewerForm> self(this);
  try {
    if (cookie == Buttons[bShowOptions]) {
      OptionsAppletTool->SetVisible(down);
    } else if (cookie == Buttons[bZoomFit]) {
      SetZoomMode(0);
    } else if (cookie == Buttons[bZoom100]) {
      SetZoomPercent(100);
    } else if (cookie == Buttons[bZoomIn] || cookie == Buttons[bZoomOut]) {
      const int32_t step = cookie == Buttons[bZoomIn] ? 10 : -10;
      // Steps by 10 from the percentage in use, which after a fit is the fitted one, and leaves
      // fit mode through SetZoomPercent.
      SetZoomPercent(QRZoomStep(ZoomPercent, step));
      SetToolbarButton(Buttons[bZoomFit], true, true, false);
      SetToolbarButton(Buttons[bZoom100], true, true, false);
    } else if (cookie == Buttons[bFirst]) {
      ReportPreviewer->SetPageNumber(1);
    } else if (cookie == Buttons[bNext]) {
      ReportPreviewer->SetPageNumber(CurrentPage() + 1);
    } else if (cookie == Buttons[bPrevious]) {
      ReportPreviewer->SetPageNumber(CurrentPage() - 1);
    } else if (cookie == Buttons[bLast]) {
      if (TQRPrinter* printer = AttachedPrinter()) ReportPreviewer->SetPageNumber(printer->PageCount());
    } else if (cookie == Buttons[bPreview]) {
      Preview();
    } else if (cookie == Buttons[bClear]) {
      // Only detaches the pages; the definition form stays, so Preview can prepare them again.
      ReportPreviewer->SetQRPrinter(nullptr);
    } else if (cookie == Buttons[bPrinterSetup]) {
      PrinterSetup();
    } else if (cookie == Buttons[bPrint]) {
      Print();
    }
  } catch (const Exception& e) {
    if (self) LocMessageDlg(e.Message(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
  // An action may have ended with this form destroyed, hence the test before using it.
  if (self) UpdateButtons();
}
