#pragma once
// The change log of a scenario: its commits (date and user) on the left,
// the changes of the selected one on the right, the selected change below.

#include "framework/OVModalForm_FRM.h"

class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class TOVScenarioDataModule;

class TOVModalViewLogForm : public TOVModalForm {
  OV_CLASS(TOVModalViewLogForm, TOVModalForm)
 public:
  explicit TOVModalViewLogForm(const TOVContainedFormArgs& args);
  // Reads the module's open log tables.
  void SetDataModule(TOVScenarioDataModule* dataModule);
  // The operations of the selected commit.
  void ShowOperations();
  // The print dialog on a report of the scenario; prints at its OK.
  void PrintLog();

  QTableWidget* SubTransactionGrid = nullptr;
  QTableWidget* OperationsGrid = nullptr;
  QPlainTextEdit* OperationMemo = nullptr;
  QPushButton* CloseButton = nullptr;
  QPushButton* PrintButton = nullptr;
  // Where a report without a printer of its own goes.
  QString PdfFileName;
  QSplitter* VerticalSplitter = nullptr;
  QSplitter* HorizontalSplitter = nullptr;

 private:
  TOVScenarioDataModule* m_module = nullptr;
  std::vector<int32_t> m_ids;  // of the commits, by row
};
