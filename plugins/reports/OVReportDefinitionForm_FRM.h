#pragma once
// The base of every report's definition form: the report (legal landscape,
// a black title band and a page footer with the title, the date and the
// page), the options context the options applet publishes, and the contract
// of a report: PrepareData reads the options and fetches the data, the
// previewer prepares or prints the report through PrepareReport and
// PrintReport. A report that needs a server service starts it through the
// previewer and waits for it while the user interface stays responsive.

#include <QtCore/QPointer>
#include <functional>

#include "charts/OVQuickRep_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVFramework_TLB.h"
#include "platform/vcl/Forms.h"
#include "plugins/reports/OVReportPreviewerForm_FRM.h"

class TOVDBService;
class TQSleeper;
struct IOVMasterData;

// A report's title band and page footer, with what they hold.
struct TOVReportFrame {
  TQRCustomBand* TitleBand = nullptr;
  TQRLabel* TitleLabel = nullptr;
  TQRCustomBand* PageFooterBand = nullptr;
  TQRLabel* ReportTitleFooterLabel = nullptr;
  TQRLabel* DateLabel = nullptr;
  TQRSysData* DateData = nullptr;
  TQRLabel* PageLabel = nullptr;
  TQRSysData* PageData = nullptr;
};

class TOVReportDefinitionForm : public TForm {
  OV_CLASS(TOVReportDefinitionForm, TForm)
 public:
  explicit TOVReportDefinitionForm(TComponent* owner);
  ~TOVReportDefinitionForm() override;

  TOVQuickRep* Report;
  TOVReportFrame Frame;
  int32_t DisplayPrecision = 2;
  TOVDurUnit DisplayUnit = ovduAuto;
  // 0 pending, 1 data ready, 2 finished without data.
  int32_t ReportState = 0;
  // How long a report service may run before it is stopped (milliseconds).
  int WaitLimit = 10 * 60 * 1000;

  // The plug-in's browser, set when the form is made.
  void SetBrowser(IOVBrowserForm* browser) { m_browser = browser; }
  IOVBrowserForm* Browser() const { return m_browser.get(); }
  virtual void SetOptionsContext(IOVMasterData* context);
  IOVMasterData* OptionsContext() const { return m_optionsContext.get(); }
  // Reads the preferences and connects the form's data components to the
  // previewer's transactions; each report adds its own steps.
  virtual bool PrepareData();

  // The prepared pages, or nil after showing why there are none.
  TQRPrinter* PrepareReport(TOVReportPreviewerForm* previewer);
  // Prints, with or without data.
  void PrintReport(TOVReportPreviewerForm* previewer);
  // The form's font face on the report and everything printed on it.
  void ApplyFont();

  TOVReportPreviewerForm* Previewer() const { return m_previewer; }
  ComPtr<IOVIntlService> IntlService() const { return m_intl; }
  QString Msg(int32_t id) const;
  QString FmtMsg(int32_t id, const OleVariant& params) const;

  // The options context: how many entries the key has, and the index-th value and operator.
  int32_t KeyCount(const QString& key) const;
  OleVariant ValueForKey(const QString& key, int32_t index) const;
  int32_t OperatorForKey(const QString& key, int32_t index) const;

  // The service contract: ReportState := 0, starts service through the
  // previewer and waits on sleeper until it ends, the previewer goes or the
  // limit passes (the service is stopped). On a result code of 0 with a
  // valid record id, fill reads the result and answers whether there is
  // something to print. Whether ReportState is 1.
  bool RunReportService(TOVDBService* service, TQSleeper* sleeper, const std::function<bool(int32_t resultID)>& fill);
  bool Waiting() const { return m_waiting; }
  // The previewer goes while the form waits: the wait ends without data, the
  // service is stopped and the form frees itself once the wait returned.
  void AbandonWait();
  bool Abandoned() const { return m_abandoned; }

 protected:
  // Sets the title on the title band and the footer.
  void SetReportTitle(const QString& title);
  // A portrait page, the footer placed across it.
  void SetPortrait();
  // "Could not generate report", two line breaks and the reason, in an information box.
  void ShowFailure(const QString& reason);

 private:
  ComPtr<IOVBrowserForm> m_browser;
  ComPtr<IOVMasterData> m_optionsContext;
  QPointer<TOVReportPreviewerForm> m_previewer;
  ComPtr<IOVIntlService> m_intl;
  ComPtr<IOVPreferencesService> m_preferences;
  void PlaceFooter();
  TOVDBService* m_waitedService = nullptr;
  bool m_waiting = false;
  bool m_abandoned = false;
};

// Building a report's layout: a bold copy of a font, a transparent label on
// a band, a band of the report and a read-only table of a class.
QFont ReportBoldFont(QFont font);
TQRLabel* AddReportLabel(TComponent* owner, TQRCustomBand* band, const QString& name, const QString& caption, int left,
                         int top, const QFont& font);
TQRCustomBand* AddReportBand(TComponent* owner, TQuickRep* report, TQRBandType type, const QString& name, int height);
class TOVTable;
TOVTable* AddReadOnlyTable(TComponent& owner, const char* name, const char* className, const char* index = "");
// Sorts the table by the fields in turn, each ascending; none leaves it unsorted.
void SortTable(TOVTable& table, const QStringList& fields);

// Message ids the reports share.
inline constexpr int32_t SRptNoDataToPrint = 12903;
inline constexpr int32_t SRptCouldNotGenerate = 12904;
inline constexpr int32_t SRptProvideValue = 12902;
