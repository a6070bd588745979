#pragma once
// The Master Plan applet in a view of a scenario document that answers the
// small demo's last on-hand update and the engines' last-run parameters,
// with a demo applet as the master that publishes what the applet shows.

#include <QtCore/QPointer>
#include <cmath>

#include "orvane/demo/DemoMasterPlan.h"
#include "pickers/OVMatrixGrid_CMP.h"
#include "platform/vcl/Clock.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanning_FRM.h"
#include "shell/OVOSDocumentForm_FRM.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/osframework/DemoDataApplets.h"
#include "tests/plugins/SynchronizedPlanningFixture.h"

// The demo plan's last on-hand update (day 0 of the master plan items).
inline TDateTime MasterPlanDay(double d) { return 25569.0 + double(orvane::demo::kHorizonStart) / 86400 + d; }

class TMasterPlanDocumentInner
    : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm, IOVBaseOSDocumentForm> {
  OV_CLASS(TMasterPlanDocumentInner, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return LastOnHandUpdate; }
  OleVariant GetParam(int32_t id) override { return id == 4794 ? OleVariant(double(MasterPlanDay(-2))) : OleVariant::Null(); }
  void SetParam(int32_t, const OleVariant&) override {}
  static inline double LastOnHandUpdate = 0;
};

class TMasterPlanDocument : public TDemoScenarioDocument {
  OV_CLASS(TMasterPlanDocument, TDemoScenarioDocument)
 public:
  using TDemoScenarioDocument::TDemoScenarioDocument;
  void CreateInnerObjects() override { new TMasterPlanDocumentInner(FormControler()); }
};
inline const TFormResourceRegistration masterPlanDocumentResource(TMasterPlanDocument::StaticClass(), [](TComponent&) {});

// The main window's services with the whole-day rounding of the real international service.
class TMasterPlanServices : public TSyncServices {
  OV_CLASS(TMasterPlanServices, TSyncServices)
 public:
  double RoundUpToWholeDays(double start, double end) override { return start + std::max(1.0, std::ceil(end - start)); }
};

class MasterPlanFixture : public SynchronizedPlanningFixture {
 protected:
  using Form = TOVConstrainedMasterPlanningForm;

  TFormServicesDouble* CreateServices() override { return syncServices = new TMasterPlanServices; }

  void SetUp() override {
    SynchronizedPlanningFixture::SetUp();
    if (HasFatalFailure()) return;
    TMasterPlanDocumentInner::LastOnHandUpdate = MasterPlanDay(0);
    TDemoScenarioDocument::NextSession = PlanSession();
    planDocument = TOVForm::Create<TMasterPlanDocument>(TOVDocumentFormArgs{
        QStringLiteral("PlanDocument"), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
    planView = Make<TDataAppletView>(QStringLiteral("PlanView"), Intf(planDocument).get());
    master = Make<TDemoSitesApplet>(QStringLiteral("Master"), Intf(planView).get());
  }
  // The document's session on the demo scenario.
  virtual ComPtr<IOVSession> PlanSession() {
    return ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
  }
  void TearDown() override {
    if (planDocument) Close(planDocument);
    SynchronizedPlanningFixture::TearDown();
  }

  // The applet, made as the verb makes it, attached to the master.
  Form* Open(const QString& creationFlags = QString()) {
    if (auto* doubles = dynamic_cast<TFormBrowserDouble*>(browser)) doubles->CreationFlags = creationFlags;
    applet = Make<Form>(QStringLiteral("MasterPlan"), Intf(planView).get());
    for (TForm* form : std::initializer_list<TForm*>{planDocument, planView, master, applet}) form->Show();
    QCoreApplication::processEvents();
    applet->GetDetailInterface()->SetMaster(OleVariant(master->GetMasterInterface()), true);
    return applet;
  }
  // The master publishes the entries; the applet hears them once stable and its runs answer.
  void Publish(const std::vector<std::pair<QString, OleVariant>>& entries) {
    ComPtr<IOVMasterData> data = master->GetMasterInterface();
    ASSERT_EQ(data->Clear(), S_OK);
    for (const auto& [key, value] : entries) ASSERT_EQ(data->Add(key, 0, value), S_OK);
    master->NotifyAllDetails();
    Settle();
  }
  // Lets time pass, on the applet's clock and for the server's threads, until no run of the applet is waiting.
  void Settle() {
    for (int i = 0; i < 6000; ++i) {
      clock.Step(200);
      QCoreApplication::processEvents();
      if (i > 4 && applet->PendingRuns == 0 && applet->PendingEdits == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the applet's service did not answer";
  }
  // The record id of the demo object of that class whose code starts with prefix.
  int32_t IdOf(const char* className, const QString& prefix) {
    TOVTable table(nullptr);
    table.SetTransaction(applet->GetBRTriggerTransaction().get());
    table.SetTableName(QString::fromLatin1(className));
    table.AddFieldByName(QStringLiteral("code"));
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("code"))->AsString().startsWith(prefix)) return table.GetRecordID();
    ADD_FAILURE() << "no " << className << " " << prefix.toStdString();
    return -1;
  }
  int32_t Pump() { return IdOf("BOWarehouseSKUItem", QString::fromLatin1(orvane::demo::kMasterPlanItem) + '@'); }
  int32_t Family() { return IdOf("BOWarehouseItemFamily", QString::fromLatin1(orvane::demo::kMasterPlanFamily) + '@'); }
  // The pump over days 0 to 6 in the given constraint mode, in day buckets.
  void ShowPump(TRadioButton* mode = nullptr) {
    applet->SetDates(MasterPlanDay(0), MasterPlanDay(6));
    if (mode) mode->SetChecked(true);
    Publish({{QStringLiteral("BOWarehouseSKUItem.Id"), OleVariant(Pump())}});
    Settle();
  }
  QString Cell(int col, int row) const { return applet->DetailStringGrid->Cells(col, row); }
  QStringList Row(int row) const {
    QStringList cells;
    for (int col = 1; col < applet->DetailStringGrid->ColCount(); ++col) cells << Cell(col, row);
    return cells;
  }

  TDrivenClockScope clock;
  QPointer<TMasterPlanDocument> planDocument;
  TDataAppletView* planView = nullptr;
  TDemoSitesApplet* master = nullptr;
  Form* applet = nullptr;
};
