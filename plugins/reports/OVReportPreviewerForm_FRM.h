#pragma once
// The report previewer: the applet of every report verb. Its left-hand
// "Report Options" panel hosts the report's options applet, the rest of it
// shows the prepared pages; the toolbar zooms, turns pages, previews,
// clears, prints and sets the printer up. The report itself is the
// definition form it owns.

#include "osframework/OVDataAppletForm_FRM.h"

class TGroupBox;
class TIniOut;
class TOVAppletTool;
class TOVReportDefinitionForm;
class TPanel;
class TQRPreview;
class TQRPrinter;

class TOVReportPreviewerForm : public TOVDataAppletForm {
  OV_CLASS(TOVReportPreviewerForm, TOVDataAppletForm)
 public:
  explicit TOVReportPreviewerForm(const TOVContainedFormArgs& args);
  ~TOVReportPreviewerForm() override;

  TPanel* PreviewPanel = nullptr;
  TQRPreview* ReportPreviewer = nullptr;
  TOVAppletTool* OptionsAppletTool = nullptr;
  TGroupBox* ReportOptionsGroupBox = nullptr;
  TPanel* ReportOptionHostPanel = nullptr;
  TIniOut* PreviewerIniOut = nullptr;

  // The toolbar's buttons, in the order they were added.
  enum TButton {
    bShowOptions, bZoomFit, bZoom100, bZoomIn, bZoomOut, bFirst, bPrevious, bNext, bLast, bPreview, bClear,
    bPrint, bPrinterSetup, bButtonCount
  };
  int32_t Buttons[bButtonCount] = {};
  // 0 zoom to fit, 2 a percentage.
  int32_t ZoomMode = 0;
  int32_t ZoomPercent = 100;
  // The report's size in pixels after the last preview.
  int RecordedWidth = 0;
  int RecordedHeight = 0;

  // Starts a definition form's service with tag 1.
  void StartReportService(IOVDBService* service, const TOVDBServiceCallback& callback);
  void SetDefinitionForm(TOVReportDefinitionForm* form);
  TOVReportDefinitionForm* DefinitionForm() const { return m_definition; }
  // The pages attached to the preview; nil when none.
  TQRPrinter* AttachedPrinter() const;

  void SetZoomMode(int32_t mode);
  void SetZoomPercent(int32_t percent);
  void ApplyZoom();
  void RescaleReport(int oldWidth, int oldHeight);
  void UpdateButtons();

  // Stands in for the printer set-up dialog when set: changes the report's
  // page and answers whether the set-up was confirmed.
  static std::function<bool(TOVReportDefinitionForm* form)> PrinterSetupHook;

  TWinControl* GetContainedFormWinControlByGUID(const QString& guid) override;
  TIniOut* HasPersistentProperties() override;
  void UserPreferencesChange() override;
  void ToolbarButtonClick(int32_t cookie, bool down) override;
  void CreateToolbar();

 protected:
  void AfterConstruction() override;

 private:
  void Preview();
  void PrinterSetup();
  void Print();
  int CurrentPage() const;

  TOVReportDefinitionForm* m_definition = nullptr;
};
