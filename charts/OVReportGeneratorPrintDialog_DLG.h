#pragma once
// The report generator's print dialog: the report's options, a preview of
// the first page of the current panel with zoom and panel navigation
// (preview mode), and printing every panel with progress (print mode).

#include "platform/vcl/Forms.h"

class TBitBtn;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TOVReportGenerator;
class TProgressBar;
class TQRPreview;
class TQuickRep;
class TSpeedButton;
class TStatusBar;
class TToolBar;

class OVORVANE20_EXPORT TOVReportGeneratorPrintDialog : public TForm {
  OV_CLASS(TOVReportGeneratorPrintDialog, TForm)
 public:
  // Prepares the generator's report and shows its first page.
  explicit TOVReportGeneratorPrintDialog(TOVReportGenerator* generator);
  ~TOVReportGeneratorPrintDialog() override;

  TOVReportGenerator* GetReportGenerator() const { return m_generator; }
  void SetPreviewMode();
  void DisplayPageInfo(bool withProgress);
  // The report starts a page or asks for a record.
  void QuickRepStartPage(TQuickRep* report);
  void DoPrintReport();
  void DoCancel() { Close(); }

  void FormShow();
  void ApplyButtonClick();
  void OptionClick(TCheckBox* box);
  void ZoomFitSpeedButtonClick();
  void Zoom100SpeedButtonClick();
  void ZoomInSpeedButtonClick();
  void ZoomOutSpeedButtonClick();
  void QRPreviewResize();
  void PreviousPanelButtonClick();
  void NextPanelButtonClick();
  void PrinterSetupSpeedButtonClick();
  void PrintButtonClick() { DoPrintReport(); }
  void PrintCancelButtonClick();
  void CloseButtonClick() { Close(); }
  // Preview pages, bound to no control.
  void GotoFirstSpeedButtonClick();
  void GotoPreviousSpeedButtonClick();
  void GotoNextSpeedButtonClick();
  void GotoLastSpeedButtonClick();
  void SendToClipboardSpeedButtonClick();

  TCheckBox* GroupCheckBox;
  TGroupBox* ReportGroupBox;
  TCheckBox* PrintChartCheckBox;
  TCheckBox* PrintTextCheckBox;
  TGroupBox* ChartGroupBox;
  TCheckBox* GradianCheckBox;
  TCheckBox* LegendCheckBox;
  TCheckBox* OnePanelCheckBox;
  TBitBtn* ApplyButton;
  TToolBar* ToolBar;
  TSpeedButton* ZoomFitSpeedButton;
  TSpeedButton* Zoom100SpeedButton;
  TSpeedButton* ZoomInSpeedButton;
  TSpeedButton* ZoomOutSpeedButton;
  TEdit* CurrentPanelEdit;
  TSpeedButton* PreviousPanelButton;
  TSpeedButton* NextPanelButton;
  TSpeedButton* PrinterSetupSpeedButton;
  TSpeedButton* PrintSpeedButton;
  TBitBtn* CloseButton;
  TQRPreview* QRPreview;
  TImage* InfoImage;
  TLabel* InfoLabel;
  TStatusBar* StatusBar;
  TProgressBar* ProgressBar;
  TEdit* StatusEdit;
  TSpeedButton* StatusPrinterSetupButton;
  TSpeedButton* StatusPrintButton;
  TBitBtn* PrintCancelButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPrepared();
  void CopyOptionsToChecks();

  TOVReportGenerator* m_generator;
  bool m_printChart = true;
  bool m_printText = true;
  bool m_background = true;
  bool m_legend = true;
  bool m_printing = false;
  QString m_groupField;
  QString m_reportText;
};
