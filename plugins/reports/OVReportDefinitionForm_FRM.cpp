/*
 * Builds the frame a report shares and drives one run of it, from reading the options to prepared
 * pages or a print job. PrepareReport and PrintReport store the previewer and the browser's
 * services, then call PrepareData, whose overrides may wait in RunReportService for a server
 * service. During that wait the previewer can call AbandonWait, so m_abandoned is checked after
 * data preparation and before a failure is shown. ReportState carries the result from the
 * service's callback to the waiting loop. The free functions at the end build bands, labels and
 * tables.
 */
#include "plugins/reports/OVReportDefinitionForm_FRM.h"

#include <QtCore/QElapsedTimer>

#include "foundation/OVDateFunc_UNT.h"
#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/QSleeper.h"
#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/Dialogs.h"
#include "plugins/reports/OVReportPreviewerForm_FRM.h"

namespace {

const QString ReportFontName = QStringLiteral("Arial");

// Sizes are in pixels, matching the page units set in the constructor.
QFont ReportFont(int pixels, bool bold = false) {
  QFont font(ReportFontName);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The owner is the form and the band is only the parent. ApplyFont finds labels among the form's
// components, so a label with another owner would keep its old font face.
template <class T>
T* Printed(TComponent* owner, TQRCustomBand* band, const QString& name) {
  auto* printable = new T(owner);
  printable->SetName(name);
  printable->SetParentBand(band);
  return printable;
}

}  // namespace

TOVReportDefinitionForm::TOVReportDefinitionForm(TComponent* owner) : TForm(owner) {
  setFont(ReportFont(13));
  Report = new TOVQuickRep(this);
  Report->SetName(QStringLiteral("Report"));
  TQRPage& page = Report->Page();
  page.SetPaperSize(TQRPaperSize::Legal);
  page.SetOrientation(poLandscape);
  page.SetMargins(12.7, 12.7, 12.7, 12.7);
  // Pixel units must be set before PlaceFooter runs, because its offsets are subtracted from the
  // printable width as pixels.
  page.SetUnits(TQRUnit::Pixels);
  page.Columns = 1;
  Report->PreferedPaperSize = TQRPaperSize::Legal;
  Report->PreferedOrientation = poLandscape;
  Report->PrinterSettings().Orientation = poLandscape;
  Report->PrinterSettings().PaperSize = TQRPaperSize::Legal;
  Report->Zoom = 100;
  // Lets PrintReport produce a page without records. PrepareReport doesn't get that far when
  // PrepareData answers false.
  Report->PrintIfEmpty = true;
  Report->Options.FirstPageHeader = true;
  Report->Options.LastPageFooter = true;
  Report->Font = ReportFont(13);

  Frame.TitleBand = new TQRCustomBand(this, Report, rbTitle);
  Frame.TitleBand->SetName(QStringLiteral("TitleBand"));
  Frame.TitleBand->Color = clBlack;
  Frame.TitleBand->Height = 32;
  Frame.TitleLabel = Printed<TQRLabel>(this, Frame.TitleBand, QStringLiteral("TitleLabel"));
  Frame.TitleLabel->SetFont(ReportFont(19, true));
  Frame.TitleLabel->FontColor = clWhite;
  Frame.TitleLabel->Transparent = true;
  Frame.TitleLabel->AlignToBand = true;
  Frame.TitleLabel->Alignment = taCenter;
  Frame.TitleLabel->Top = 5;

  Frame.PageFooterBand = new TQRCustomBand(this, Report, rbPageFooter);
  Frame.PageFooterBand->SetName(QStringLiteral("PageFooterBand"));
  Frame.PageFooterBand->Height = 24;
  Frame.PageFooterBand->Frame.DrawTop = true;
  // Ten points at 96 pixels an inch, in whole numbers: 960 / 72 gives 13 pixels.
  const QFont small = ReportFont(10 * 96 / 72);
  // Gives the footer's printables one font and one top. The left of 0 is final only for the report
  // title; PlaceFooter moves the other four.
  auto footer = [&](auto* printable, int left) {
    printable->SetFont(small);
    printable->Left = left;
    printable->Top = 6;
    return printable;
  };
  Frame.ReportTitleFooterLabel =
      footer(Printed<TQRLabel>(this, Frame.PageFooterBand, QStringLiteral("ReportTitleFooterLabel")), 0);
  Frame.DateLabel = footer(Printed<TQRLabel>(this, Frame.PageFooterBand, QStringLiteral("DateLabel")), 0);
  Frame.DateLabel->SetCaption(QStringLiteral("Date:"));
  Frame.DateData = footer(Printed<TQRSysData>(this, Frame.PageFooterBand, QStringLiteral("DateData")), 0);
  Frame.DateData->Data = qrsDateTime;
  Frame.DateData->DateTimeText = [](TDateTime value) { return SysDateToStr(value); };
  Frame.PageLabel = footer(Printed<TQRLabel>(this, Frame.PageFooterBand, QStringLiteral("PageLabel")), 0);
  Frame.PageLabel->SetCaption(QStringLiteral("Page:"));
  Frame.PageData = footer(Printed<TQRSysData>(this, Frame.PageFooterBand, QStringLiteral("PageData")), 0);
  Frame.PageData->Data = qrsPageNumber;
  PlaceFooter();
}

// The orientation is held in three places, the page, the report's preference and the printer
// settings, and all are changed together. The footer is placed again last, since it depends on the
// new printable width.
void TOVReportDefinitionForm::SetPortrait() {
  Report->Page().SetOrientation(poPortrait);
  Report->PreferedOrientation = poPortrait;
  Report->PrinterSettings().Orientation = poPortrait;
  PlaceFooter();
}

// The date stays near the middle and the page number at the right edge. With a printable width of
// 900, the date's label and value go to 370 and 410, the page's to 810 and 850.
void TOVReportDefinitionForm::PlaceFooter() {
  const int width = Report->Page().PrintableRect().width();
  Frame.DateLabel->Left = width / 2 - 80;
  Frame.DateData->Left = width / 2 - 40;
  Frame.PageLabel->Left = width - 90;
  Frame.PageData->Left = width - 50;
}

// The report is a component of this form and outlives this destructor's body, so its handlers are
// cleared first and can't call into a form that is partly destroyed.
TOVReportDefinitionForm::~TOVReportDefinitionForm() {
  Report->BeforePrint = nullptr;
  Report->OnNeedData = nullptr;
  m_optionsContext.Reset();
}

void TOVReportDefinitionForm::SetReportTitle(const QString& title) {
  Frame.TitleLabel->SetCaption(title);
  Frame.ReportTitleFooterLabel->SetCaption(title);
  Report->ReportTitle = title;
}

void TOVReportDefinitionForm::SetOptionsContext(IOVMasterData* context) { m_optionsContext = context; }

// Empty when the browser offers no such service, or before the first PrepareReport or PrintReport
// has queried it.
QString TOVReportDefinitionForm::Msg(int32_t id) const { return m_intl ? m_intl->GetResMsg(id) : QString(); }

QString TOVReportDefinitionForm::FmtMsg(int32_t id, const OleVariant& params) const {
  return m_intl ? m_intl->FmtMsg(id, params) : QString();
}

// Without a context the count is 0, so a loop over a key's entries doesn't run. A failing call
// raises through OleCheck.
int32_t TOVReportDefinitionForm::KeyCount(const QString& key) const {
  int32_t count = 0;
  if (m_optionsContext) OleCheck(m_optionsContext->Get_KeyCount(key, count));
  return count;
}

// Without a context the value is an unassigned variant. The index must be one the context accepts,
// otherwise OleCheck raises.
OleVariant TOVReportDefinitionForm::ValueForKey(const QString& key, int32_t index) const {
  OleVariant value;
  if (m_optionsContext) OleCheck(m_optionsContext->Get_ValueForKey(key, index, value));
  return value;
}

int32_t TOVReportDefinitionForm::OperatorForKey(const QString& key, int32_t index) const {
  int32_t op = 0;
  if (m_optionsContext) OleCheck(m_optionsContext->Get_OperatorForKey(key, index, op));
  return op;
}

// Both settings return to their defaults first, so a preference that can't be read now doesn't
// leave the value of an earlier run. This base step answers true; an override can answer false for
// no data.
bool TOVReportDefinitionForm::PrepareData() {
  DisplayPrecision = 2;
  DisplayUnit = ovduAuto;
  if (m_preferences) {
    QString precision, unit;
    bool ok = false;
    if (m_preferences->GetPreference(OleVariant(int32_t(3)), precision) >= 0) {
      const int value = precision.trimmed().toInt(&ok);
      // Text that isn't a whole number keeps the default: " 3 " gives 3, "x" leaves 2.
      if (ok) DisplayPrecision = value;
    }
    if (m_preferences->GetPreference(OleVariant(int32_t(4)), unit) >= 0) {
      if (unit == QStringLiteral("b")) {
        DisplayUnit = ovduDay;
      } else {
        // A unit text that can't be converted falls back to the automatic unit instead of ending
        // the report.
        try {
          DisplayUnit = GetStrToDurUnit(unit);
        } catch (const Exception&) {
          DisplayUnit = ovduAuto;
        }
      }
    }
  }
  if (m_previewer) {
    ComPtr<IOVTransaction> brTrigger = m_previewer->GetTopBRTriggerTransaction();
    ComPtr<IOVTransaction> changeLog = m_previewer->GetTopChangeLogTransaction();
    // Done on each run, since the previewer's top transactions are asked for anew. Without a
    // previewer the components keep the connections they have.
    TOVDataModule::ConnectTransactions(this, brTrigger.get(), changeLog.get());
  }
  return true;
}

void TOVReportDefinitionForm::ShowFailure(const QString& reason) {
  LocMessageDlg(Msg(SRptCouldNotGenerate) + QStringLiteral("\r\r") + reason, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

TQRPrinter* TOVReportDefinitionForm::PrepareReport(TOVReportPreviewerForm* previewer) {
  m_previewer = previewer;
  m_intl = QueryTo<IOVIntlService>(m_browser.get());
  m_preferences = QueryTo<IOVPreferencesService>(m_browser.get());
  try {
    const bool data = PrepareData();
    // Must come before the data check: an abandoned run also ends without data, but it has to end
    // silently.
    if (m_abandoned) return nullptr;
    // Thrown so that the handler below shows it like any other failure.
    if (!data) throw Exception(Msg(SRptNoDataToPrint));
    // Pages of an earlier run are dropped before new ones are prepared.
    Report->FreePrepared();
    Report->Prepare();
    return Report->QRPrinter();
  } catch (const Exception& e) {
    if (!m_abandoned) ShowFailure(e.Message());
  } catch (const std::exception& e) {
    if (!m_abandoned) ShowFailure(QString::fromLocal8Bit(e.what()));
  }
  return nullptr;
}

void TOVReportDefinitionForm::PrintReport(TOVReportPreviewerForm* previewer) {
  m_previewer = previewer;
  m_intl = QueryTo<IOVIntlService>(m_browser.get());
  m_preferences = QueryTo<IOVPreferencesService>(m_browser.get());
  try {
    // Asked before the data is fetched, so cancelling costs no query or service run.
    if (!Report->ChoosePrintTarget()) return;
    PrepareData();  // an empty report prints too
    if (m_abandoned) return;
    Report->Print();
  } catch (const Exception& e) {
    if (!m_abandoned) ShowFailure(e.Message());
  } catch (const std::exception& e) {
    if (!m_abandoned) ShowFailure(QString::fromLocal8Bit(e.what()));
  }
}

// Only the family is replaced. Each label keeps its own size and weight, so the bold title stays
// bold.
void TOVReportDefinitionForm::ApplyFont() {
  const QFont own = font();
  auto face = [&own](QFont font) {
    font.setFamily(own.family());
    return font;
  };
  Report->Font = face(Report->Font);
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* label = dynamic_cast<TQRLabel*>(Components(i))) label->SetFont(face(label->Font));
  update();
}

// The callback and the loop below meet in ReportState. The previewer starts the service, the
// sleeper lets the callback run, and the loop ends once the state leaves 0. Without a previewer
// nothing is started, and the state stays 0 with false as the answer.
bool TOVReportDefinitionForm::RunReportService(TOVDBService* service, TQSleeper* sleeper,
                                               const std::function<bool(int32_t)>& fill) {
  ReportState = 0;
  if (!m_previewer) return false;
  // The form can be destroyed while the loop sleeps, so the callback and the loop test this
  // pointer before they touch a member.
  QPointer<TOVReportDefinitionForm> self(this);
  m_waitedService = service;
  m_waiting = true;
  m_previewer->StartReportService(service->GetService().get(), [self, fill](IOVDBService* running, int32_t, int32_t result, bool) {
    if (!self || self->m_abandoned) return;
    // Finished without data is assumed first, so each early return below still ends the wait. Only
    // a fill that answers true turns the 2 into 1.
    self->ReportState = 2;
    if (result != 0 || !running) return;
    const ComPtr<IOVFieldValue> value = running->Get_ReturnValue();
    if (!value || value->Get_IsNull()) return;
    const int32_t id = value->Get_Value().ToInteger();
    if (id == COVAPIInvalidRecordID) return;
    if (fill(id)) self->ReportState = 1;
  });
  QElapsedTimer waited;
  waited.start();
  // self is tested first because the other conditions read members of the form.
  while (self && ReportState == 0 && !m_abandoned) {
    // With the default limit of 600000 milliseconds the service is stopped after ten minutes and
    // the run counts as one without data.
    if (waited.elapsed() >= WaitLimit) {
      service->Stop();
      ReportState = 2;
      break;
    }
    sleeper->Sleep();
  }
  // The form is gone here, so not even the waiting flags may be reset.
  if (!self) return false;
  m_waiting = false;
  m_waitedService = nullptr;
  if (m_abandoned) {
    ReportState = 2;
    // Deletion is deferred because the callers up the stack, such as PrepareReport, still read
    // m_abandoned after this returns.
    deleteLater();
    return false;
  }
  return ReportState == 1;
}

// The flag is set before the service is stopped, so a callback that arrives during or after the
// stop does nothing. The form isn't freed here; RunReportService does that once its loop has
// ended, so a form that isn't waiting remains its owner's to free.
void TOVReportDefinitionForm::AbandonWait() {
  m_abandoned = true;
  if (m_waitedService) {
    try {
      m_waitedService->Stop();
    } catch (const Exception&) {
      // the service may already be gone with its transaction
    }
  }
  m_previewer = nullptr;
}

QFont ReportBoldFont(QFont font) {
  font.setBold(true);
  return font;
}

// Pass the form as owner if ApplyFont is to reach the label.
TQRLabel* AddReportLabel(TComponent* owner, TQRCustomBand* band, const QString& name, const QString& caption, int left,
                         int top, const QFont& font) {
  auto* label = new TQRLabel(owner);
  label->SetName(name);
  label->SetParentBand(band);
  label->Left = left;
  label->Top = top;
  label->SetFont(font);
  label->SetCaption(caption);
  label->Transparent = true;
  return label;
}

TQRCustomBand* AddReportBand(TComponent* owner, TQuickRep* report, TQRBandType type, const QString& name, int height) {
  auto* band = new TQRCustomBand(owner, report, type);
  band->SetName(name);
  band->Height = height;
  return band;
}

// An empty index name leaves the table's index unset. The table isn't opened here.
TOVTable* AddReadOnlyTable(TComponent& owner, const char* name, const char* className, const char* index) {
  auto* table = MakeComponent<TOVTable>(owner, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  if (*index) table->SetIndexName(QString::fromLatin1(index));
  table->SetReadOnly(true);
  table->SetUserDefinedFields(false);
  return table;
}

// The order of the list is the order of precedence: a later field only decides between records
// equal in the earlier ones.
void SortTable(TOVTable& table, const QStringList& fields) {
  TOVSortFields sort(&table);
  for (const QString& field : fields) sort.Add()->SetFieldName(field);
  table.SetSortFields(sort);
}
