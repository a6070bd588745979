#pragma once
// Printing a scenario's change log: the report over the scenario, its
// commits and their changes (TOVViewLogReportForm, never shown), the print
// dialog (all or the selected commit, preview) and the log previewer.

#include <QtCore/QDateTime>
#include <memory>

#include "data/OVDataSet_TLB_Session.h"
#include "framework/OVModalForm_FRM.h"

class QPushButton;
class QRadioButton;
class QToolButton;
class TDataSource;
class TOVTable;
class TQRPreview;
class TQRPrinter;
class TQuickRep;

class TOVViewLogReportForm : public TComponent {
  OV_CLASS(TOVViewLogReportForm, TComponent)
 public:
  TOVViewLogReportForm(IOVTransaction* transaction, int32_t scenarioID, IOVBrowserForm* browserForm);
  ~TOVViewLogReportForm() override;

  // Binds the tables and opens them on the scenario; nothing without a
  // transaction or a valid scenario id.
  void PrepareReport();
  TQRPrinter* Preview();
  void PrintReport();
  // The title: "Log of Changes for: <name>." ("Root" shown as the actual plan).
  QString Title();

  ComPtr<IOVTransaction> Transaction;
  int32_t ScenarioID;
  int32_t SelectionMode = 0;  // 0 all commits, 1 the selected one
  std::vector<std::pair<QString, double>> Selection;  // name and start date (days)
  ComPtr<IOVBrowserForm> BrowserForm;
  TOVTable* ScenarioTable = nullptr;
  TOVTable* SubTransactionTable = nullptr;
  TOVTable* OperationsTable = nullptr;
  TQuickRep* Report = nullptr;

 private:
  QString Text(int32_t id, const QString& argument = {});
  TDataSource* m_scenarioSource = nullptr;
  TDataSource* m_commitSource = nullptr;
};

struct TOVPrintContext {
  TOVViewLogReportForm* Report = nullptr;
  bool Selection = false;
};

class TOVModalPrintDialog : public TOVModalForm {
  OV_CLASS(TOVModalPrintDialog, TOVModalForm)
 public:
  explicit TOVModalPrintDialog(const TOVContainedFormArgs& args);
  void SetContext(TOVPrintContext* context);
  void ShowPreview(TQRPrinter* printer);

  QRadioButton* AllRadio = nullptr;
  QRadioButton* SelectionRadio = nullptr;
  QPushButton* SetupButton = nullptr;
  QPushButton* PreviewButton = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  TOVPrintContext* m_context = nullptr;
};

class TOVModalLogPreviewerForm : public TOVModalForm {
  OV_CLASS(TOVModalLogPreviewerForm, TOVModalForm)
 public:
  explicit TOVModalLogPreviewerForm(const TOVContainedFormArgs& args);
  void SetQRPrinter(TQRPrinter* printer);
  void ZoomToFit();
  void Zoom100();
  void ZoomIn() { StepZoom(10); }
  void ZoomOut() { StepZoom(-10); }
  void GotoPage(int page);

  enum TZoomMode { zmFit, zmFixed };
  TZoomMode ZoomMode = zmFixed;
  int ZoomPercent = 100;
  TQRPreview* Preview = nullptr;
  QToolButton* ZoomFitButton = nullptr;
  QToolButton* Zoom100Button = nullptr;
  QToolButton *ZoomInButton = nullptr, *ZoomOutButton = nullptr;
  QToolButton *FirstButton = nullptr, *PriorButton = nullptr, *NextButton = nullptr, *LastButton = nullptr;
  QPushButton* CloseButton = nullptr;

 private:
  void StepZoom(int step);
  void ApplyZoom();
};
