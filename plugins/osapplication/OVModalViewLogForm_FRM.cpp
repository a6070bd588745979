/*
 * Shows a scenario's log in three linked views, the commits, the changes of the selected commit
 * and the full text of the selected change, and prints it. After construction SetDataModule has to
 * be called to open the log tables and fill the commits; from then on the grids'
 * currentCellChanged signals drive the rest. m_ids runs parallel to the rows of the commit grid
 * and turns a row into a record id, with which ShowOperations and PrintLog position the shared
 * commit table.
 */
#include "plugins/osapplication/OVModalViewLogForm_FRM.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/report/Report.h"
#include "plugins/osapplication/OVViewLogReport_FRM.h"
#include "platform/vcl/Forms.h"
#include "plugins/osapplication/OVScenarioDataModule_DM.h"

namespace {

const TFormResourceRegistration viewLogResource(TOVModalViewLogForm::StaticClass(), [](TComponent& form) {
  static_cast<TForm&>(form).setGeometry(200, 200, 500, 400);
});

// Makes an empty grid with one column per title. Whole rows are selected, one at a time, and cells
// can't be edited.
QTableWidget* Grid(QWidget* parent, const QStringList& titles) {
  auto* grid = new QTableWidget(0, int(titles.size()), parent);
  grid->setHorizontalHeaderLabels(titles);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return grid;
}

}  // namespace

TOVModalViewLogForm::TOVModalViewLogForm(const TOVContainedFormArgs& args) : TOVModalForm(args) {
  auto* layout = new QVBoxLayout(this);
  VerticalSplitter = new QSplitter(Qt::Horizontal, this);
  SubTransactionGrid = Grid(VerticalSplitter, {QStringLiteral("Date"), QStringLiteral("User")});
  SubTransactionGrid->setObjectName(QStringLiteral("SubTransactionGrid"));
  SubTransactionGrid->setColumnWidth(0, 109);
  SubTransactionGrid->setColumnWidth(1, 114);
  HorizontalSplitter = new QSplitter(Qt::Vertical, VerticalSplitter);
  OperationsGrid = Grid(HorizontalSplitter, {QStringLiteral("Changes")});
  OperationsGrid->setObjectName(QStringLiteral("OperationsGrid"));
  OperationsGrid->setColumnWidth(0, 1000);
  auto* panel = new QWidget(HorizontalSplitter);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(new QLabel(QStringLiteral("Selected Operation"), panel));
  OperationMemo = new QPlainTextEdit(panel);
  OperationMemo->setReadOnly(true);
  OperationMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  panelLayout->addWidget(OperationMemo);
  HorizontalSplitter->setSizes({220, 80});
  VerticalSplitter->setSizes({230, 270});
  layout->addWidget(VerticalSplitter, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  CloseButton = new QPushButton(QStringLiteral("Close"), this);
  PrintButton = new QPushButton(QStringLiteral("Print"), this);
  buttons->addWidget(CloseButton);
  buttons->addWidget(PrintButton);
  layout->addLayout(buttons);
  QObject::connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  // The print dialog runs inside PrintLog, while this form is still open; the form closes
  // afterwards whether or not anything was printed.
  QObject::connect(PrintButton, &QPushButton::clicked, this, [this] {
    PrintLog();
    SetModalResult(mrOk);
  });
  // Taken from the caption as it is now; a caption set later doesn't change the file name.
  PdfFileName = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                    .filePath(QStringLiteral("%1.pdf").arg(Caption()));
  QObject::connect(SubTransactionGrid, &QTableWidget::currentCellChanged, this, [this] { ShowOperations(); });
  // The row is -1 when the grid loses its current cell, as when ShowOperations empties it, and the
  // memo is then cleared.
  QObject::connect(OperationsGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
    OperationMemo->setPlainText(row >= 0 && OperationsGrid->item(row, 0) ? OperationsGrid->item(row, 0)->text() : QString());
  });
}

// Keeps the pointer, so the data module has to outlive the form's use of it. Closing the tables
// before opening them makes a repeated call start from freshly opened ones.
void TOVModalViewLogForm::SetDataModule(TOVScenarioDataModule* dataModule) {
  m_module = dataModule;
  TOVTable& commits = *dataModule->SubTransactionTable;
  dataModule->CloseLogTables();
  dataModule->OpenLogTables();
  // Emptied before the grid: removing rows can fire currentCellChanged, and ShowOperations then
  // finds no id for the row and returns early.
  m_ids.clear();
  SubTransactionGrid->setRowCount(0);
  for (commits.First(); !commits.Eof(); commits.Next()) {
    const int row = SubTransactionGrid->rowCount();
    SubTransactionGrid->insertRow(row);
    SubTransactionGrid->setItem(row, 0, new QTableWidgetItem(commits.FieldByName(QStringLiteral("StartDate"))->AsString()));
    SubTransactionGrid->setItem(row, 1, new QTableWidgetItem(commits.FieldByName(QStringLiteral("UserName"))->AsString()));
    // One id per inserted row, in the same order; sorting or filtering the grid alone would break
    // the match.
    m_ids.push_back(commits.GetRecordID());
  }
  if (!m_ids.empty()) SubTransactionGrid->setCurrentCell(0, 0);
  // With an empty log no cell becomes current and no signal comes, so this call is what clears the
  // other two views.
  ShowOperations();
}

// Empties both views first, so that each early return leaves them blank and not with the changes
// of the commit shown before.
void TOVModalViewLogForm::ShowOperations() {
  OperationsGrid->setRowCount(0);
  OperationMemo->clear();
  const int row = SubTransactionGrid->currentRow();
  if (!m_module || row < 0 || size_t(row) >= m_ids.size()) return;
  // Moves the commit table to the selected record. The loop below sets no filter of its own and
  // relies on OperationsTable following that record.
  if (!m_module->SubTransactionTable->FindRecordID(m_ids[size_t(row)])) return;
  TOVTable& operations = *m_module->OperationsTable;
  for (operations.First(); !operations.Eof(); operations.Next()) {
    const int r = OperationsGrid->rowCount();
    OperationsGrid->insertRow(r);
    OperationsGrid->setItem(r, 0, new QTableWidgetItem(operations.FieldByName(QStringLiteral("Args"))->AsString()));
  }
  // Making the first row current fires the signal that fills the memo.
  if (OperationsGrid->rowCount() > 0) OperationsGrid->setCurrentCell(0, 0);
}

// Reads through a read-only transaction of its own under the session's root transaction. Without a
// data module or a session it does nothing.
void TOVModalViewLogForm::PrintLog() {
  if (!m_module) return;
  const ComPtr<IOVSession> session = m_module->GetSession();
  if (!session) return;
  ComPtr<IOVTransaction> transaction(static_cast<IOVTransaction*>(new TOVTransactionInterface));
  transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
  transaction->Set_ReadOnly(true);
  // Declared before the report, so it runs after the report is destroyed, also when an exception
  // leaves the method; the report has its transaction connected for its whole life.
  const auto disconnect = qScopeGuard([&] { transaction->Disconnect(); });
  TOVViewLogReportForm report(transaction.get(), m_module->ScenarioTable->GetRecordID(), GetBrowserForm().get());
  TQRPrinterSettings& settings = report.Report->PrinterSettings();
  // The PDF in the documents folder is just the default: with PrinterIndex -1 and no file name it
  // is filled in, while index 0 or a file name already set is left alone.
  if (settings.PrinterIndex < 0 && settings.OutputFileName.isEmpty()) settings.OutputFileName = PdfFileName;
  const int row = SubTransactionGrid->currentRow();
  TOVTable& commits = *m_module->SubTransactionTable;
  // The current row can outlast the selection, so both are checked. If a row is selected and its
  // record is found, that commit's name and start date go into the report's Selection; otherwise
  // Selection gets no entry here.
  if (!SubTransactionGrid->selectedItems().isEmpty() && row >= 0 && size_t(row) < m_ids.size() &&
      commits.FindRecordID(m_ids[size_t(row)]))
    report.Selection.emplace_back(commits.FieldByName(QStringLiteral("Name"))->AsString(),
                                  commits.FieldByName(QStringLiteral("StartDate"))->AsDateTime());
  // Points to the local report, which works because the dialog is run and freed before this method
  // ends.
  TOVPrintContext context{&report, false};
  const ComPtr<IOVIntlService> intl = GetIntlService();
  auto* dialog = TOVForm::Create<TOVModalPrintDialog>(TOVContainedFormArgs{
      intl ? intl->GetResMsg(15637) : GetResMsg(15637), QueryTo<IOVContainerForm>(FormControler()->GetUnknown()), {}, 0, {}});
  dialog->SetContext(&context);
  // The dialog is gone after this call, so nothing may be read from it; the report itself is
  // printed on mrOk alone.
  if (ShowModalAndFree(dialog) == mrOk) report.PrintReport();
}
