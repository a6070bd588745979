/*
 * Prints or previews the change log of one scenario, and holds the dialogs around it. Three
 * read-only tables are chained by master sources: the scenario, its child transactions and the
 * operations of each, and the report prints a detail band per transaction with its operations
 * below. Tables and layout are built in the constructor, while PrepareReport binds the
 * transaction, sets the filters and opens the tables before each preview or print. The print
 * dialog writes the choice between all and selection into the report and can open the previewer,
 * which pages and zooms through the prepared pages.
 */
#include "plugins/osapplication/OVViewLogReport_FRM.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "platform/report/Report.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr int32_t SLogActualPlan = 15621, SLogTitleText = 15652, SLogPreviewCaption = 15636;
// Percentages that bound stepwise zooming. The zoom found by fitting is not limited by them.
constexpr int kMinZoom = 20, kMaxZoom = 200;

const TFormResourceRegistration printResource(TOVModalPrintDialog::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).resize(300, 150);
});
const TFormResourceRegistration previewerResource(TOVModalLogPreviewerForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).setGeometry(200, 200, 500, 500);
});

// The table comes without transaction or fields; PrepareReport adds both before it is first
// opened.
TOVTable* LogTable(TComponent* owner, const char* name, const char* cls) {
  auto* table = MakeComponent<TOVTable>(*owner, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(cls));
  table->SetUserDefinedFields(false);
  table->SetReadOnly(true);
  return table;
}

// The fields each table reads, added once it has its transaction.
const std::pair<const char*, QStringList> kLogFields[] = {
    {"ScenarioTable", {"UserName", "StartDate", "ParentP", "Name", "IsVersion", "Description", "id", "ParentP.Name"}},
    {"SubTransactionTable", {"id", "Name", "StartDate", "UserName", "operationPV.Count()"}},
    {"OperationsTable", {"Name", "id", "Args"}}};

}  // namespace

// Lays out the report without opening a table, so whatever depends on data, such as the title, is
// left to print time.
TOVViewLogReportForm::TOVViewLogReportForm(IOVTransaction* transaction, int32_t scenarioID, IOVBrowserForm* browserForm)
    : TComponent(nullptr), Transaction(transaction), ScenarioID(scenarioID), BrowserForm(browserForm) {
  ScenarioTable = LogTable(this, "ScenarioTable", "_DBTransaction");
  SubTransactionTable = LogTable(this, "SubTransactionTable", "_DBTransaction");
  OperationsTable = LogTable(this, "OperationsTable", "_DBTrnOperation");
  m_scenarioSource = MakeComponent<TDataSource>(*this, QStringLiteral("ScenarioSource"));
  m_scenarioSource->SetDataSet(ScenarioTable);
  m_commitSource = MakeComponent<TDataSource>(*this, QStringLiteral("SubTransactionSource"));
  m_commitSource->SetDataSet(SubTransactionTable);

  // Landscape legal: the title, a band per commit, its changes, the footer.
  Report = new TQuickRep(this);
  Report->Page().SetPaperSize(TQRPaperSize::Legal);
  Report->Page().SetOrientation(poLandscape);
  // The report steps through the transactions. The sub-detail band below steps through
  // OperationsTable, which follows the current transaction through its master source.
  Report->DataSet = SubTransactionTable;
  // Read after paper size and orientation are set, since both change it. The title, the change
  // text and the page number are placed by it.
  const int width = Report->Page().PrintableRect().width();
  auto* title = new TQRCustomBand(this, Report, rbTitle);
  title->Height = 40;
  auto* titleLabel = new TQRLabel(this);
  titleLabel->SetParentBand(title);
  QFont bold;
  bold.setBold(true);
  bold.setPointSize(14);
  titleLabel->SetFont(bold);
  titleLabel->Alignment = taCenter;
  titleLabel->AlignToBand = true;
  titleLabel->WordWrap = true;
  titleLabel->Width = width;
  // The scenario's name can only be read once PrepareReport has opened the table, so the caption
  // is set when printing starts and not here.
  Report->BeforePrint = [this, titleLabel](TQuickRep*, bool&) { titleLabel->SetCaption(Title()); };
  QFont small;
  small.setPointSize(8);
  QFont smallBold = small;
  smallBold.setBold(true);
  auto* detail = new TQRCustomBand(this, Report, rbDetail);
  detail->Height = 20;
  const auto label = [&](TQRCustomBand* band, const char* text, int left) {
    auto* l = new TQRLabel(this);
    l->SetParentBand(band);
    l->SetFont(smallBold);
    l->SetCaption(QLatin1String(text));
    l->Left = left;
  };
  const auto field = [&](TQRCustomBand* band, TDataSet* set, const char* name, int left, int w) {
    auto* t = new TQRDBText(this);
    t->SetParentBand(band);
    t->SetFont(small);
    t->DataSet = set;
    t->DataField = QLatin1String(name);
    t->Left = left;
    t->Width = w;
    return t;
  };
  label(detail, "Modified by:", 0);
  field(detail, SubTransactionTable, "UserName", 80, 200);
  label(detail, "Modification Date:", 300);
  field(detail, SubTransactionTable, "StartDate", 420, 200);
  auto* sub = new TQRCustomBand(this, Report, rbSubDetail);
  sub->Height = 16;
  sub->DataSet = OperationsTable;
  // A transaction may have only Begin and Commit operations, which the filter removes, leaving
  // this band without records.
  sub->PrintIfEmpty = true;
  detail->LinkBand = sub;
  // The text is indented by 20 and made 20 narrower, so it ends at the right edge: at a width of
  // 1000 it spans 20 to 1000. Its length varies, so it may stretch.
  field(sub, OperationsTable, "Args", 20, width - 20)->AutoStretch = true;
  auto* footer = new TQRCustomBand(this, Report, rbPageFooter);
  footer->Height = 1;
  auto* footerChild = new TQRCustomBand(this, Report, rbChild);
  footerChild->SetParentBand(footer);
  footerChild->Height = 20;
  field(footerChild, ScenarioTable, "Name", 0, 300);
  auto* when = new TQRSysData(this);
  when->SetParentBand(footerChild);
  when->SetFont(small);
  when->Data = qrsDateTime;
  when->DateTimeText = [](TDateTime value) { return SysDateToStr(value); };
  when->Alignment = taCenter;
  when->AlignToBand = true;
  auto* page = new TQRSysData(this);
  page->SetParentBand(footerChild);
  page->SetFont(small);
  page->Data = qrsPageNumber;
  page->Text = QStringLiteral("Page: ");
  page->Left = width - 80;
}

TOVViewLogReportForm::~TOVViewLogReportForm() = default;

// A null argument means that the message takes none; an empty but non-null string is still
// inserted. The browser's service is preferred, and without it the %s in the resource text is
// replaced here, so that "Log of %s" with "Plan A" would become "Log of Plan A".
QString TOVViewLogReportForm::Text(int32_t id, const QString& argument) {
  const ComPtr<IOVIntlService> intl = BrowserForm ? QueryTo<IOVIntlService>(BrowserForm.get()) : nullptr;
  if (intl) return argument.isNull() ? intl->GetResMsg(id) : intl->FmtMsg(id, VarArrayOf({OleVariant(argument)}));
  const QString text = GetResMsg(id);
  return argument.isNull() ? text : QString(text).replace(QStringLiteral("%s"), argument);
}

QString TOVViewLogReportForm::Title() {
  QString name = ScenarioTable->Active() ? ScenarioTable->FieldByName(QStringLiteral("Name"))->AsString() : QString();
  // The top scenario is stored under a fixed name, which is replaced by a readable text from the
  // resources. The comparison is exact and case-sensitive.
  if (name == u"Root") name = Text(SLogActualPlan);
  return Text(SLogTitleText, name);
}

// Runs before each preview and print, and can be repeated: the first run sets up the tables, and
// later ones only reopen them with the current selection. Without a transaction or a valid
// scenario ID it returns with the tables untouched.
void TOVViewLogReportForm::PrepareReport() {
  if (!Transaction || ScenarioID == COVAPIInvalidRecordID) return;
  // A transaction on ScenarioTable marks the set-up as done. Without this test every run would add
  // the fields and the operation filters again.
  if (!ScenarioTable->Transaction()) {
    for (TOVTable* table : {ScenarioTable, SubTransactionTable, OperationsTable}) {
      table->SetTransaction(Transaction.get());
      for (const auto& [name, fields] : kLogFields)
        if (table->Name() == QLatin1String(name))
          for (const QString& field : fields) table->AddFieldByName(field);
    }
    // Links each level to the one above: transactions as children of the current scenario,
    // operations as those of the current transaction.
    SubTransactionTable->SetMasterSource(m_scenarioSource);
    SubTransactionTable->SetIndexName(QStringLiteral("childrenPV"));
    OperationsTable->SetMasterSource(m_commitSource);
    OperationsTable->SetIndexName(QStringLiteral("operationPV"));
    // Begin and Commit only frame a transaction and are no changes to report. These conditions
    // never vary, so they are set once, unlike those on SubTransactionTable.
    AddOVFilter(*OperationsTable, QStringLiteral("Name"), ovapicoNotEqual, OleVariant(QStringLiteral("Commit")));
    AddOVFilter(*OperationsTable, QStringLiteral("Name"), ovapicoNotEqual, OleVariant(QStringLiteral("Begin")));
  }
  // The dependent tables are closed before the scenario is moved and the filter rebuilt, then
  // opened again from master to detail, so that each opens on a master already in place.
  OperationsTable->Close();
  SubTransactionTable->Close();
  ScenarioTable->Open();
  ScenarioTable->FindRecordID(ScenarioID);
  // The selection may change between runs. Without clearing, the conditions of an earlier
  // selection would still apply when everything is printed next.
  SubTransactionTable->Filter().Clear();
  // Drops transactions without operations. The count is taken on the transaction and not on the
  // filtered OperationsTable, so one holding just Begin and Commit counts 2 and stays.
  AddOVFilter(*SubTransactionTable, QStringLiteral("operationPV.Count()"), ovapicoGreater, OleVariant(int32_t(0)));
  // With nothing selected the report covers all transactions even in selection mode, and front()
  // is not called on an empty container. A selected transaction is identified by its name together
  // with its start date.
  if (SelectionMode == 1 && !Selection.empty()) {
    AddOVFilter(*SubTransactionTable, QStringLiteral("Name"), ovapicoEqual, OleVariant(Selection.front().first));
    AddOVFilter(*SubTransactionTable, QStringLiteral("StartDate"), ovapicoEqual,
                OleVariant::FromDate(Selection.front().second));
  }
  SubTransactionTable->Open();
  OperationsTable->Open();
}

// The returned printer is the report's own, so this object must stay alive as long as a previewer
// shows it.
TQRPrinter* TOVViewLogReportForm::Preview() {
  PrepareReport();
  Report->Prepare();
  return Report->QRPrinter();
}

// Prepares again instead of relying on an earlier preview, so a selection mode changed since then
// takes effect.
void TOVViewLogReportForm::PrintReport() {
  PrepareReport();
  Report->Print();
}

TOVModalPrintDialog::TOVModalPrintDialog(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Print"), this);
  auto* groupLayout = new QVBoxLayout(group);
  AllRadio = new QRadioButton(QStringLiteral("All"), group);
  SelectionRadio = new QRadioButton(QStringLiteral("Selection"), group);
  AllRadio->setChecked(true);
  groupLayout->addWidget(AllRadio);
  groupLayout->addWidget(SelectionRadio);
  layout->addWidget(group);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* caption) {
    auto* b = new QPushButton(QLatin1String(caption), this);
    buttons->addWidget(b);
    return b;
  };
  SetupButton = button("Setup");
  PreviewButton = button("Preview");
  OkButton = button("OK");
  CancelButton = button("Cancel");
  layout->addLayout(buttons);
  // The report prints to a PDF file or a printer of its settings; no set-up dialog here.
  SetupButton->setEnabled(false);
  // Turns the radio buttons into the report's mode: 1 for the selection, 0 for all. The context
  // may still be null, as it is set after construction.
  const auto mode = [this] {
    if (m_context && m_context->Report) m_context->Report->SelectionMode = SelectionRadio->isChecked() ? 1 : 0;
  };
  // One connection is enough: the two buttons exclude each other within the group, so choosing
  // either one toggles this one.
  QObject::connect(AllRadio, &QRadioButton::toggled, this, mode);
  QObject::connect(PreviewButton, &QPushButton::clicked, this, [this] {
    if (m_context && m_context->Report) ShowPreview(m_context->Report->Preview());
  });
  // Only records the choice and closes; no printing starts here. The preview button, in contrast,
  // leaves the dialog open.
  QObject::connect(OkButton, &QPushButton::clicked, this, [this] {
    if (m_context) m_context->Selection = SelectionRadio->isChecked();
    SetModalResult(mrOk);
  });
  QObject::connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

// Keeps the pointer without owning it, so the context must outlive its use by the dialog. The mode
// is passed on at once because toggled fires only on a change, and the preset choice would
// otherwise not reach the report.
void TOVModalPrintDialog::SetContext(TOVPrintContext* context) {
  m_context = context;
  if (context && context->Report) context->Report->SelectionMode = SelectionRadio->isChecked() ? 1 : 0;
}

// The printer is handed over before the modal loop starts, so the pages are there when the window
// opens. ShowModalAndFree disposes of the previewer, which is not to be used afterwards.
void TOVModalPrintDialog::ShowPreview(TQRPrinter* printer) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  auto* previewer = TOVForm::Create<TOVModalLogPreviewerForm>(TOVContainedFormArgs{
      intl ? intl->GetResMsg(SLogPreviewCaption) : GetResMsg(SLogPreviewCaption),
      QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  previewer->SetQRPrinter(printer);
  ShowModalAndFree(previewer);
}

TOVModalLogPreviewerForm::TOVModalLogPreviewerForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  const auto tool = [&](const char* text, bool checkable) {
    auto* b = new QToolButton(bar);
    b->setText(QLatin1String(text));
    b->setCheckable(checkable);
    bar->addWidget(b);
    return b;
  };
  ZoomFitButton = tool("Fit", true);
  Zoom100Button = tool("100", true);
  ZoomInButton = tool("Zoom In", false);
  ZoomOutButton = tool("Zoom Out", false);
  bar->addSeparator();
  FirstButton = tool("First", false);
  PriorButton = tool("Prior", false);
  NextButton = tool("Next", false);
  LastButton = tool("Last", false);
  layout->addWidget(bar);
  Preview = new TQRPreview(this);
  layout->addWidget(Preview, 1);
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  layout->addWidget(CloseButton, 0, Qt::AlignRight);
  // Starts from the preview's own zoom, so that the first zoom step and the state of the 100
  // button agree with what is shown.
  ZoomPercent = Preview->Zoom();
  Zoom100Button->setChecked(ZoomPercent == 100);
  QObject::connect(ZoomFitButton, &QToolButton::clicked, this, [this] { ZoomToFit(); });
  QObject::connect(Zoom100Button, &QToolButton::clicked, this, [this] { Zoom100(); });
  QObject::connect(ZoomInButton, &QToolButton::clicked, this, [this] { ZoomIn(); });
  QObject::connect(ZoomOutButton, &QToolButton::clicked, this, [this] { ZoomOut(); });
  QObject::connect(FirstButton, &QToolButton::clicked, this, [this] { GotoPage(1); });
  // No check for the first or last page is needed here, because GotoPage limits the number.
  QObject::connect(PriorButton, &QToolButton::clicked, this, [this] { GotoPage(Preview->PageNumber() - 1); });
  QObject::connect(NextButton, &QToolButton::clicked, this, [this] { GotoPage(Preview->PageNumber() + 1); });
  QObject::connect(LastButton, &QToolButton::clicked, this, [this] {
    // PageCount is read before GotoPage can make its own null check, so the printer is tested here
    // as well.
    if (Preview->QRPrinter()) GotoPage(Preview->QRPrinter()->PageCount());
  });
  QObject::connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
}

// The printer must be set first, because ApplyZoom does nothing without one. A newly set printer
// starts at page 1 with the zoom mode already chosen.
void TOVModalLogPreviewerForm::SetQRPrinter(TQRPrinter* printer) {
  Preview->SetQRPrinter(printer);
  Preview->SetPageNumber(1);
  ApplyZoom();
}

// Checks the button explicitly because a click on a checkable button toggles it: a second click on
// Fit would otherwise show it as off while fitting is still active.
void TOVModalLogPreviewerForm::ZoomToFit() {
  ZoomMode = zmFit;
  ZoomFitButton->setChecked(true);
  Zoom100Button->setChecked(false);
  ApplyZoom();
}

void TOVModalLogPreviewerForm::Zoom100() {
  ZoomMode = zmFixed;
  ZoomPercent = 100;
  ZoomFitButton->setChecked(false);
  Zoom100Button->setChecked(true);
  ApplyZoom();
}

// Steps from the zoom in effect, also after fitting, since ApplyZoom stores the fitted value. If
// fitting gave 63, the step starts from 63 and the mode becomes fixed. A step result of 250 is cut
// to 200, and one of 10 is raised to 20.
void TOVModalLogPreviewerForm::StepZoom(int step) {
  ZoomMode = zmFixed;
  ZoomPercent = std::clamp(QRZoomStep(ZoomPercent, step), kMinZoom, kMaxZoom);
  ZoomFitButton->setChecked(false);
  Zoom100Button->setChecked(ZoomPercent == 100);
  ApplyZoom();
}

// The one place where mode and percentage reach the preview. In fit mode the value flows the other
// way: the preview works it out and ZoomPercent takes it over.
void TOVModalLogPreviewerForm::ApplyZoom() {
  if (!Preview->QRPrinter()) return;
  if (ZoomMode == zmFit) {
    Preview->ZoomToFit();
    ZoomPercent = Preview->Zoom();
  } else {
    Preview->SetZoom(ZoomPercent);
  }
}

void TOVModalLogPreviewerForm::GotoPage(int page) {
  const TQRPrinter* printer = Preview->QRPrinter();
  // With no pages the limits below would be 1 and 0, and std::clamp requires the lower one not to
  // exceed the upper.
  if (!printer || printer->PageCount() == 0) return;
  // Pages count from 1. With 5 pages, a request for 0 shows page 1 and a request for 6 shows page
  // 5.
  Preview->SetPageNumber(std::clamp(page, 1, printer->PageCount()));
}
