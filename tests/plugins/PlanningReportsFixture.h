#pragma once
// The master plan and bill of material reports over the small demo in a
// document that answers the demo's last on-hand update and the requirements
// engine's last run, and whose session may hide the standard cost.

#include <QtCore/QEvent>
#include <cmath>
#include <functional>

#include "data/OVDataSet_CMP.h"
#include "orvane/demo/DemoData.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/plugins/ReportsTestSupport.h"

// Day d of the demo plan: its last on-hand update is day 0.
inline TDateTime PlanDay(double d) { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400 + d; }

class TPlanReportDocumentInner
    : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm, IOVBaseOSDocumentForm> {
  OV_CLASS(TPlanReportDocumentInner, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return NoOnHandUpdate ? COVAPIInvalidDateTime : double(PlanDay(0)); }
  static inline bool NoOnHandUpdate = false;
  // The requirements engine ran two days before; the planning engine never.
  OleVariant GetParam(int32_t id) override { return id == 4794 ? OleVariant(double(PlanDay(-2))) : OleVariant::Null(); }
  void SetParam(int32_t, const OleVariant&) override {}
};

class TPlanReportDocument : public TDemoScenarioDocument {
  OV_CLASS(TPlanReportDocument, TDemoScenarioDocument)
 public:
  using TDemoScenarioDocument::TDemoScenarioDocument;
  void CreateInnerObjects() override { new TPlanReportDocumentInner(FormControler()); }
};
inline const TFormResourceRegistration planReportDocumentResource(TPlanReportDocument::StaticClass(), [](TComponent&) {});

// A scenario session that hides the warehouse items' standard cost on demand.
class TCostHidingSession : public TOVSessionInterface {
 public:
  int32_t GetFieldAccess(int32_t classID, const QString& fieldName) override {
    if (HideCost && classID == 17 && fieldName == QStringLiteral("standardCost")) return 3;
    return TOVSessionInterface::GetFieldAccess(classID, fieldName);
  }
  static inline bool HideCost = false;
};

// The international service's whole-day rounding.
class TPlanReportServices : public TReportsServices {
  OV_CLASS(TPlanReportServices, TReportsServices)
 public:
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
};

class PlanningReportsFixture : public TPlugInViewFixture<TOVReportsPlugIn, TPlanReportServices, TReportsBrowser> {
 protected:
  void SetUp() override {
    TPlugInViewFixture::SetUp();
    if (HasFatalFailure()) return;
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrNo);
    });
    const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
    ComPtr<TCostHidingSession> hiding = new TCostHidingSession;
    hiding->Assign_(session.get());
    hiding->Set_RootTransactionName(scenario);
    hiding->Connect();
    TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(hiding.get()));
    planDocument = TOVForm::Create<TPlanReportDocument>(TOVDocumentFormArgs{QStringLiteral("PlanDocument"), false,
                                                                           Container(host), scenario});
    planView = TOVForm::Create<TDataAppletView>(
        TOVContainedFormArgs{QStringLiteral("PlanView"), Container(planDocument), {}, 0, {}});
    for (TForm* form : std::initializer_list<TForm*>{planDocument, planView}) form->Show();
  }
  void TearDown() override {
    TCostHidingSession::HideCost = false;
    TPlanReportDocumentInner::NoOnHandUpdate = false;
    for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{planView, planDocument})
      if (ComPtr<IOVContainedForm> contained = form ? form->ContainedInterface() : nullptr) contained->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    m_hook.reset();
    TPlugInViewFixture::TearDown();
  }
  // The report verb's previewer in the plan view, with its definition form and options applet.
  template <class Definition, class Options>
  TOVReportPreviewerForm* OpenReport(const QString& verbGUID, Definition*& definition, Options*& options) {
    const OleVariant identity = plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(Container(planView)));
    auto* previewer = identity.IsNull() ? nullptr : dynamic_cast<TOVReportPreviewerForm*>(FormOf(identity));
    if (!previewer) return nullptr;
    previewer->Constructed = true;
    QCoreApplication::processEvents();
    definition = dynamic_cast<Definition*>(previewer->DefinitionForm());
    for (QWidget* widget : previewer->ReportOptionHostPanel->Widget()->findChildren<QWidget*>())
      if (auto* form = dynamic_cast<Options*>(widget)) options = form;
    return previewer;
  }
  void Preview(TOVReportPreviewerForm* previewer) {
    Dialogs.clear();
    previewer->ToolbarButtonClick(previewer->Buttons[TOVReportPreviewerForm::bPreview], true);
  }
  // The record id and code of the first object of the class whose code starts with prefix, read in the previewer's plan.
  static std::pair<int32_t, QString> RecordOf(TOVReportPreviewerForm* previewer, const QString& className,
                                              const QString& prefix) {
    TOVTable table;
    table.SetTransaction(previewer->GetTopBRTriggerTransaction().get());
    table.SetTableName(className);
    table.SetReadOnly(true);
    table.AddFieldByName(QStringLiteral("id"));
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
      if (const QString code = table.FieldByName(QStringLiteral("code"))->AsString(); code.startsWith(prefix))
        return {table.FieldByName(QStringLiteral("id"))->AsInteger(), code};
    return {COVAPIInvalidRecordID, QString()};
  }
  // The paint events the widget takes while the action runs (posted events flushed first).
  static int PaintsDuring(QWidget* widget, const std::function<void()>& action) {
    struct TCounter : QObject {
      int count = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
      }
    } counter;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    widget->installEventFilter(&counter);
    action();
    widget->removeEventFilter(&counter);
    return counter.count;
  }
  // Replaces the options' entries.
  static void SetEntries(IOVMasterData* master, const std::vector<std::pair<QString, OleVariant>>& entries) {
    OleCheck(master->Clear());
    for (const auto& [key, value] : entries) OleCheck(master->Add(key, 0, value));
  }
  // The entries as "key=value" texts.
  static QStringList Entries(IOVMasterData* master) {
    int32_t count = 0;
    OleCheck(master->Get_Count(count));
    QStringList entries;
    for (int32_t i = 0; i < count; ++i) {
      QString key;
      OleVariant value;
      OleCheck(master->Get_Key(i, key));
      OleCheck(master->Get_Value(i, value));
      entries << key + u'=' + value.ToString();
    }
    return entries;
  }

  QPointer<TPlanReportDocument> planDocument;
  QPointer<TDataAppletView> planView;
  QStringList Dialogs;

 private:
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
