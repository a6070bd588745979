#pragma once
// TOVReportGenerator prints the rows of a data grid as a report: the grid's
// columns split into page-wide panels printed one at a time and stretched
// to the printable width, the rows grouped by one field with a heading per
// group, a block of description lines under the title, and a picture of a
// chart or a tree above the rows. Alongside it builds the report as
// tab-separated text. The report itself lives on TQRReportGeneratorForm, a
// form that is never shown; the print dialog previews and prints it.

#include <QtGui/QFont>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "charts/OVQuickRep_CMP.h"
#include "platform/report/ReportHolders.h"
#include "platform/vcl/Forms.h"

class TCustomDBGrid;
class TDataSet;
class TDataSource;
class TOVChart;
class TOVReportGenerator;
class TOVReportGeneratorPrintDialog;

enum TOVReportGeneratorImage { ovrgiChart, ovrgiTree };

using TOVGetDescriptionEvent = std::function<void(TObject* sender, int& columnCount)>;

struct TOVQRDescriptionInfo {
  QString Caption;
  QString Value;
  std::unique_ptr<TQRLabel> CaptionLabel;
  std::unique_ptr<TQRLabel> ValueLabel;
};

struct TOVQRSubDetailInfo {
  QString FieldName;
  QString Caption;
  std::unique_ptr<TQRLabel> Label;
};

struct TOVQRSubDetailInfoForClipboard {
  QString FieldName;
  QString Caption;
};

// The report: its bands in printing order and the handlers that feed it.
class OVORVANE20_EXPORT TQRReportGeneratorForm : public TForm {
  OV_CLASS(TQRReportGeneratorForm, TForm)
 public:
  explicit TQRReportGeneratorForm(TOVReportGenerator* generator);
  ~TQRReportGeneratorForm() override;

  TOVQuickRep* QuickRep;
  TQRCustomBand* TitleBand;
  TQRLabel* TitleLabel;
  TQRCustomBand* DescriptionBand;
  TQRCustomBand* ChartBand;
  TQRChart* QRChart;
  TQRCustomBand* ChartSpacingBand;
  TQRCustomBand* TreeBand;
  TQRTree* QRTree;
  TQRCustomBand* TreeSpacingBand;
  TQRCustomBand* ColumnHeaderBand;
  TQRCustomBand* DetailBand;
  TQRLabel* DetailCountLabel;
  TQRLabel* DetailLabel;
  TQRLabel* SubDetailCountLabel;
  TQRCustomBand* SubDetailBand;
  TQRCustomBand* SubDetailChildBand;
  TQRCustomBand* FooterBand;
  TQRSysData* FootTitle;
  TQRSysData* FootDate;
  TQRSysData* FootPage;

  void QuickRepBeforePrint(TQuickRep* sender, bool& printReport);
  void QuickRepNeedData(TObject* sender, bool& moreData);
  void QuickRepStartPage(TQuickRep* sender);
  void QuickRepEndPage(TQuickRep* sender);
  void QuickRepAfterPrint(TQuickRep* sender);
  void DetailBandBeforePrint(TQRCustomBand* sender, bool& printBand);
  void SubDetailBandNeedData(TObject* sender, bool& moreData);
  void ChartBandBeforePrint(TQRCustomBand* sender, bool& printBand);
  void ChartBandAfterPrint(TQRCustomBand* sender, bool printed);

  QString GetDetailTitle() const;
  int GetDetailCount(bool keepPosition);
  int GetSubDetailCount(bool advance);

  int GroupsStarted = 0;
  int GroupCount = 0;
  int CurrentRow = 1;
  int RowsInGroup = 0;
  bool Stop = false;

 private:
  TQRCustomBand* NewBand(TQRBandType type, const QString& name, TColor color, int height);
  TOVReportGenerator* m_generator;
  // The colours of the screen chart's line series printed black.
  std::map<TChartSeries*, TColor> m_blackened;
};

class OVORVANE20_EXPORT TOVReportGenerator : public TComponent {
  OV_CLASS(TOVReportGenerator, TComponent)
 public:
  explicit TOVReportGenerator(TComponent* owner);
  ~TOVReportGenerator() override;

  TOVReportGeneratorImage ImageType = ovrgiChart;
  TOVChart* Chart() const { return m_chart; }
  void SetChart(TOVChart* chart);
  TTree* Tree() const { return m_tree; }
  void SetTree(TTree* tree);
  TCustomDBGrid* Grid() const { return m_grid; }
  void SetGrid(TCustomDBGrid* grid);
  void SetGroupField(const QString& name);
  QString GetGroupFieldName() const { return m_groupField; }
  QString ReportTitle;
  bool DisplayImage() const { return m_printChart; }
  void SetDisplayImage(bool display) { m_printChart = display; }

  TNotifyEvent BeforeInitializeReport;
  TNotifyEvent AfterInitializeReport;
  TNotifyEvent BeforeReport;
  TNotifyEvent AfterReport;
  TOVGetDescriptionEvent OnGetDescription;

  // The report options (the print dialog's check boxes).
  bool PrintChartOption() const { return m_printChart; }
  bool PrintTextOption() const { return m_printText; }
  bool BackgroundOption() const { return m_background; }
  bool LegendOption() const { return m_legend; }
  void SetOptions(bool printChart, bool printText, bool background, bool legend);
  bool PreviewMode() const { return m_preview; }
  void SetPreviewMode(bool preview) { m_preview = preview; }
  bool CancelRequested() const { return m_cancel; }
  void SetCancelRequest(bool cancel) { m_cancel = cancel; }
  const std::optional<QFont>& ReportFont() const { return m_font; }
  void SetReportFont(const QFont& font) { m_font = font; }
  QString ContextHeaderText;

  void Print();
  void PrintPreview();
  void PrintChart();
  void PrintText();
  // One modal report run in the print dialog.
  void ShowPrintDialog();
  void InitializeReport(bool recalculate);
  void ResetReport();
  void PrecalculatePanels();
  void ShowPanel(int index);
  void NextPanel();
  void PriorPanel();
  int CurrentPanel() const { return m_currentPanel; }
  int PanelCount() const { return int(m_panels.size()); }
  // The panel's first and last column index (last below first: empty).
  std::pair<int, int> Panel(int index) const { return m_panels.at(size_t(index)); }

  void AddDescription(const QString& caption, const QString& value);
  void ClearDescription();
  void ResetDescription() { ClearDescription(); }
  void InitializeDescription();
  int GetCaptionColWidth(int column, int rows) const;
  const std::vector<std::unique_ptr<TOVQRDescriptionInfo>>& Descriptions() const { return m_descriptions; }
  const std::vector<std::unique_ptr<TOVQRSubDetailInfo>>& HeaderEntries() const { return m_headerEntries; }
  const std::vector<std::unique_ptr<TOVQRSubDetailInfo>>& RowEntries() const { return m_rowEntries; }

  QString GetReportTitle() const;
  TDataSource* GetDataSource() const;
  TDataSet* GetDataSet() const;
  TOVChart* GetChart() const { return m_chart; }
  TOVQuickRep* GetReport() const { return m_form->QuickRep; }
  TQRReportGeneratorForm* ReportForm() const { return m_form.get(); }
  TOVReportGeneratorPrintDialog* PrintDialog() const { return m_dialog; }
  bool CanDisplayImage() const;
  // The report as text: TAB between cells, CR after lines.
  QString GetClipboardString() const { return m_reportText; }
  void SetLabel(TQRCustomBand* band, TQRLabel* label, const QString& text) const;

  void SpecialChartAssign(TQRDBChart* printed);
  void SpecialChartEventsAssign(TQRDBChart* printed, bool on);
  void SpecialTreeAssign();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TQRReportGeneratorForm;
  // The printable width and height in report pixels.
  QSize PrintableSize() const;
  bool IsGroupColumn(int index) const;
  void LayoutPanelColumns(int printableWidth);
  void AppendReportText(const QString& text) { m_reportText += text; }
  const QString& ColumnHeaderLine() const { return m_columnHeaderLine; }

  int m_currentPanel = 0;
  std::vector<std::pair<int, int>> m_panels;
  TOVChart* m_chart = nullptr;
  TTree* m_tree = nullptr;
  TCustomDBGrid* m_grid = nullptr;
  QString m_groupField;
  TDataSource* m_dataSource = nullptr;
  TDataSet* m_dataSet = nullptr;
  int m_savedRecNo = 0;
  std::vector<std::unique_ptr<TOVQRDescriptionInfo>> m_descriptions;
  std::vector<std::unique_ptr<TOVQRSubDetailInfo>> m_headerEntries;
  std::vector<std::unique_ptr<TOVQRSubDetailInfo>> m_rowEntries;
  std::vector<TOVQRSubDetailInfoForClipboard> m_textColumns;
  TOVReportGeneratorPrintDialog* m_dialog = nullptr;
  std::unique_ptr<TQRReportGeneratorForm> m_form;
  bool m_printChart = true;
  bool m_printText = false;
  bool m_background = false;
  bool m_legend = false;
  bool m_preview = false;
  bool m_cancel = false;
  std::optional<QFont> m_font;
  QString m_reportText;
  QString m_columnHeaderLine;
};
