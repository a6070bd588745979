#pragma once
// The reports plug-in among doubles of the main window over the small demo
// database: services with the plug-in's strings and the user preferences, a
// main window that executes verbs into the container given, and a test
// report over a data set of its own.

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtGui/QPicture>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include "foundation/OVDateFunc_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "framework/OVViewForm_FRM.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Resources.h"
#include "plugins/reports/OVReportDefinitionForm_FRM.h"
#include "plugins/reports/OVReportPreviewerForm_FRM.h"
#include "plugins/reports/OVReportsPlugIn_CO.h"
#include "tests/framework/OptionsFormsDoubles.h"
#include "tests/platform/vcl/TestDataSet.h"
#include "tests/plugins/PlugInViewFixture.h"

// Answers the print dialog for its lifetime: Answer gets the dialog (its
// printer may be set) and gives its result; other dialogs go to the hook before.
class TPrintDialogAnswer {
 public:
  explicit TPrintDialogAnswer(std::function<int(QPrintDialog&)> answer)
      : m_previous(SetModalDialogHook({})) {
    SetModalDialogHook([this, answer = std::move(answer)](const TModalDialog& dialog) {
      if (auto* print = qobject_cast<QPrintDialog*>(dialog.Window)) {
        ++Shown;
        OfferedFile = print->printer()->outputFileName();
        OffersFile = print->testOption(QAbstractPrintDialog::PrintToFile);
        // A picture of the dialog, for a look by hand.
        if (const QString shots = qEnvironmentVariable("OV_SHOT_DIR"); !shots.isEmpty() && Shown == 1) {
          print->show();
          QCoreApplication::processEvents();
          print->grab().save(shots + QStringLiteral("/print-dialog.png"));
          print->hide();
        }
        return answer(*print);
      }
      return m_previous ? m_previous(dialog) : int(mrCancel);
    });
  }
  ~TPrintDialogAnswer() { SetModalDialogHook(std::move(m_previous)); }
  TPrintDialogAnswer(const TPrintDialogAnswer&) = delete;
  TPrintDialogAnswer& operator=(const TPrintDialogAnswer&) = delete;
  // Chooses printing to the file path.
  static std::function<int(QPrintDialog&)> ToFile(const QString& path) {
    return [path](QPrintDialog& dialog) {
      dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog.printer()->setOutputFileName(path);
      return int(QDialog::Accepted);
    };
  }

  int Shown = 0;
  QString OfferedFile;
  bool OffersFile = false;

 private:
  TModalDialogHook m_previous;
};

// The pages of a PDF file written by Qt.
inline int PdfPageCount(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
  return int(QString::fromLatin1(pdf).count(page));
}

class TReportsServices : public TOptionsServicesDouble {
  OV_CLASS(TReportsServices, TOptionsServicesDouble)
 public:
  TReportsServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_REPORTS_STRINGS))); }
  // The international service's own formatting ("%s", "%0:s", "%d" ...).
  QString FmtMsg(int32_t id, const OleVariant& params) override { return FmtStr(Texts.value(id), params); }
  QString FmtStr(const QString& format, const OleVariant& params) override { return ::FmtStr(format, params, ovduAuto, 2); }
};

class TReportsBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TReportsBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  OleVariant ExecuteVerb(const QString& verbGUID, IDispatch* container) override {
    Executed << verbGUID;
    for (const auto& plugIn : PlugIns)
      if (ComPtr<IOVPlugInVerb> verb = plugIn->FindVerbByGUID(verbGUID)) {
        const OleVariant result = verb->Execute(OleVariant(QueryTo<IOVContainerForm>(container)));
        // As the shell does once a verb made its applet.
        if (ComPtr<IOVAppletForm> applet = QueryTo<IOVAppletForm>(result.ToUnknown().get())) applet->Set_Constructed(true);
        return result;
      }
    return {};
  }
  bool Get_StartupCompleted() override { return true; }
  QStringList Executed;
};

// Rows rows of one text each, one detail band of 100 pixels per row.
class TTestReportForm : public TOVReportDefinitionForm {
  OV_CLASS(TTestReportForm, TOVReportDefinitionForm)
 public:
  explicit TTestReportForm(TComponent* owner, int rows) : TOVReportDefinitionForm(owner) {
    SetReportTitle(QStringLiteral("Test Report"));
    data.columns = {{QStringLiteral("Name"), ftString}};
    for (int i = 1; i <= rows; ++i) data.AddRow({QStringLiteral("Row %1").arg(i)});
    Report->DataSet = &data;
    Detail = new TQRCustomBand(this, Report, rbDetail);
    Detail->Height = 100;
    Text = new TQRDBText(this);
    Text->SetParentBand(Detail);
    Text->DataSet = &data;
    Text->DataField = QStringLiteral("Name");
    Text->AutoSize = false;
    Text->Left = 100;
    Text->Width = 400;
    Text->Height = 20;
  }
  bool PrepareData() override {
    TOVReportDefinitionForm::PrepareData();
    ++Prepared;
    data.Close();
    if (!HasData) data.rows.clear();
    return HasData;
  }

  TTestDataSet data;
  TQRCustomBand* Detail;
  TQRDBText* Text;
  bool HasData = true;
  int Prepared = 0;
};

class ReportsFixture : public TPlugInViewFixture<TOVReportsPlugIn, TReportsServices, TReportsBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      // The questions of closing: nothing saved.
      return int(mrNo);
    });
  }
  void TearDown() override {
    TPlugInViewFixture::TearDown();
    m_hook.reset();
  }
  TOVReportPreviewerForm* OpenReport(const QString& verbGUID) {
    auto* previewer = dynamic_cast<TOVReportPreviewerForm*>(Execute(verbGUID));
    if (previewer) previewer->Constructed = true;
    QCoreApplication::processEvents();
    for (const auto& [kind, text] : services->Logged) ADD_FAILURE() << text.toStdString();
    return previewer;
  }
  static void Click(TOVReportPreviewerForm* previewer, int button, bool down = true) {
    previewer->ToolbarButtonClick(previewer->Buttons[button], down);
  }
  // The view's button of the cookie.
  TOVAppletSpeedButton* ButtonOf(int32_t cookie) const {
    for (QWidget* widget : view->findChildren<QWidget*>())
      if (auto* button = dynamic_cast<TOVAppletSpeedButton*>(widget); button && button->Cookie == cookie) return button;
    return nullptr;
  }
  // Visible, enabled and down, as "v", "e" and "d" or "-".
  std::string StateOf(TOVReportPreviewerForm* previewer, int button) const {
    const int32_t cookie = previewer->Buttons[button];
    std::string state;
    state += previewer->GetToolbarButtonVisibleState(cookie) ? 'v' : '-';
    state += previewer->GetToolbarButtonEnabledState(cookie) ? 'e' : '-';
    state += previewer->GetToolbarButtonDownState(cookie) ? 'd' : '-';
    return state;
  }
  QString CaptionOf(TOVReportPreviewerForm* previewer) const {
    TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(previewer->ContainedInterface().get());
    return bar ? bar->Caption() : QString();
  }
  static void Close(TOVContainedForm* form) {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  QStringList Dialogs;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};

// Prints the previewer's report as a PDF file in OV_SHOT_DIR (else in dir),
// chosen in the print dialog that a report without printer or file shows,
// checks its pages against the prepared ones and answers its path.
inline QString PrintToPdf(TOVReportPreviewerForm* previewer, const QString& dir, const QString& name) {
  const QString shots = qEnvironmentVariable("OV_SHOT_DIR");
  const QString path = (shots.isEmpty() ? dir : shots) + u'/' + name;
  QFile::remove(path);
  TOVQuickRep* report = previewer->DefinitionForm()->Report;
  report->PrinterSettings().PrinterIndex = -1;
  report->PrinterSettings().OutputFileName.clear();
  TPrintDialogAnswer answer(TPrintDialogAnswer::ToFile(path));
  previewer->ToolbarButtonClick(previewer->Buttons[TOVReportPreviewerForm::bPrint], true);
  EXPECT_EQ(answer.Shown, 1) << "no printer and no file: the print dialog asks";
  EXPECT_TRUE(answer.OffersFile);
  EXPECT_TRUE(answer.OfferedFile.endsWith(QStringLiteral(".pdf"))) << answer.OfferedFile.toStdString();
  EXPECT_EQ(report->PrinterSettings().OutputFileName, path);
  QFile pdf(path);
  if (pdf.open(QIODevice::ReadOnly) && report->QRPrinter()) {
    EXPECT_GE(report->QRPrinter()->PageCount(), 1);
    EXPECT_EQ(PdfPageCount(pdf.readAll()), report->QRPrinter()->PageCount()) << name.toStdString();
  } else {
    ADD_FAILURE() << "no PDF or no pages: " << path.toStdString();
  }
  return path;
}

// Texts of band whose next label to the right on the same line starts
// before the text ends as printed on a page ("text | next").
inline QStringList OverlappingLabels(const TQRCustomBand* band) {
  QPicture page;
  std::vector<TQRLabel*> labels;
  for (TQRPrintable* printable : band->Printables())
    if (auto* label = dynamic_cast<TQRLabel*>(printable); label && label->Visible) labels.push_back(label);
  QStringList overlaps;
  for (const TQRLabel* label : labels) {
    if (label->PrintText().isEmpty()) continue;
    const TQRLabel* next = nullptr;
    for (const TQRLabel* other : labels)
      if (other != label && other->Top == label->Top && other->Left > label->Left && (!next || other->Left < next->Left))
        next = other;
    if (next && label->Left + label->PrintedWidth(&page) > next->Left)
      overlaps << label->PrintText() + QStringLiteral(" | ") + next->PrintText();
  }
  return overlaps;
}

// Widens the faces of band's labels by a quarter, as a wider face than the
// one the report was laid out in would print (the user's font, the printer's).
inline void WidenFaces(TQRCustomBand* band) {
  for (TQRPrintable* printable : band->Printables())
    if (auto* label = dynamic_cast<TQRLabel*>(printable)) {
      QFont font = label->Font;
      font.setLetterSpacing(QFont::PercentageSpacing, 125);
      label->SetFont(font);
    }
}

// Texts of form's labels, check boxes and radio buttons that are narrower
// than their text or stick out of their group box.
inline QStringList CutTexts(QWidget* form) {
  QStringList cut;
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)))
      text = button->text();
    if (text.isEmpty() || widget->isHidden()) continue;
    if (widget->width() < widget->sizeHint().width()) cut << text;
    else if (auto* group = qobject_cast<QGroupBox*>(widget->parentWidget());
             group && widget->geometry().right() >= group->width())
      cut << text + QStringLiteral(" (outside its group)");
  }
  return cut;
}

// Gives form a larger font and lets its controls take it.
inline void EnlargeFont(QWidget* form, int pointSize) {
  QFont font = form->font();
  font.setPointSize(pointSize);
  form->setFont(font);
  QCoreApplication::processEvents();
}
