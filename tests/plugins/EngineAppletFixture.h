#pragma once
// The engine applets in a view of a planning document over the small demo:
// the document reports an integration date the test sets, the browser makes
// the parameter pages the applets execute, the main window formats messages
// as the program does, and the clock is driven by the test.

#include <QtTest/QTest>

#include "data/OVDataSet_CMP_Services.h"
#include "foundation/OVDateConversion_UNT.h"
#include "foundation/OVResMsgsUtils_UNT.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/synchronized_planning/OVPlanningEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVReqEngineParameters_FRM.h"
#include "plugins/synchronized_planning/OVSynchronizedPlanningPlugIn_CO.h"
#include "shell/OVQuorvinDocumentForm_FRM.h"
#include "tests/plugins/SynchronizedPlanningFixture.h"

// The planning document: its integration date is the test's.
class TEngineDocument : public TDemoScenarioDocument {
  OV_CLASS(TEngineDocument, TDemoScenarioDocument)
 public:
  using TDemoScenarioDocument::TDemoScenarioDocument;
  void CreateInnerObjects() override;
  static inline double IntegrationDate = COVAPIInvalidDateTime;
};
class TEngineDocumentInnerObject : public TImplements<TOVOSDocumentFormInnerObject, IOVQuorvinDocumentForm> {
  OV_CLASS(TEngineDocumentInnerObject, TOVOSDocumentFormInnerObject)
 public:
  using TImplements::TImplements;
  double Get_LastOnHandUpdate() override { return TEngineDocument::IntegrationDate; }
};
inline void TEngineDocument::CreateInnerObjects() { new TEngineDocumentInnerObject(FormControler()); }
inline const TFormResourceRegistration engineDocumentResource(TEngineDocument::StaticClass(), [](TComponent&) {});

// Messages formatted as the international service does.
class TEngineServices : public TSyncServices {
  OV_CLASS(TEngineServices, TSyncServices)
 public:
  QString FmtMsg(int32_t id, const OleVariant& params) override { return ::FmtStr(Texts.value(id), params, ovduAuto, 2); }
  QString FmtStr(const QString& format, const OleVariant& params) override {
    return ::FmtStr(format, params, ovduAuto, 2);
  }
};

class EngineAppletFixture : public SynchronizedPlanningFixture {
 protected:
  TFormServicesDouble* CreateServices() override {
    auto* made = new TEngineServices;
    syncServices = made;
    return made;
  }
  void SetUp() override {
    SynchronizedPlanningFixture::SetUp();
    if (HasFatalFailure()) return;
    TEngineDocument::IntegrationDate = ConvertUTCToDateTime(int32_t(orvane::demo::kHorizonStart));
    TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    engineDocument = TOVForm::Create<TEngineDocument>(TOVDocumentFormArgs{
        QStringLiteral("Engines"), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
    engineView = Make<TDataAppletView>(QStringLiteral("EngineView"), Intf(engineDocument).get());
    browser->View = Intf(engineView);
    browser->ViewForm = engineView;
    browser->OnExecuteVerb = [this](const QString& guid, IDispatch* container) -> OleVariant {
      ComPtr<IOVContainerForm> in = QueryTo<IOVContainerForm>(container);
      TOVContainedForm* made = nullptr;
      if (guid == ReqEngineParametersVerbGUID)
        made = reqPage = Make<TOVReqEngineParametersForm>(QStringLiteral("ReqPage"), in.get());
      else if (guid == PlanningEngineParametersVerbGUID)
        made = planningPage = Make<TOVPlanningEngineParametersForm>(QStringLiteral("PlanningPage"), in.get());
      Executed << guid;
      return made ? OleVariant(made->FormControler()->GetUnknown()) : OleVariant();
    };
  }
  void TearDown() override {
    if (engineDocument) {
      engineDocument->BusyCount = 0;
      engineDocument->ContainedInterface()->Close();
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    SynchronizedPlanningFixture::TearDown();
    TEngineDocument::IntegrationDate = COVAPIInvalidDateTime;
  }

  // Steps the driven clock by its poll until done holds or a minute of real time passes.
  bool RunUntil(TDrivenClockScope& clock, const std::function<bool()>& done, uint64_t step = 500) {
    return WaitFor([&] {
      clock.Step(step);
      return done();
    });
  }
  // The scenario's planned orders of the status planned (the engine replaces those, not firm ones), by record id.
  std::vector<int32_t> PlannedOrders(TOVDataAppletForm* applet) {
    TOVTable table(applet);
    table.SetTableName(QStringLiteral("BOPlannedSupplyOrder"));
    table.SetTransaction(applet->GetTopBRTriggerTransaction().get());
    table.AddFieldByName(QStringLiteral("status"));
    table.Open();
    std::vector<int32_t> ids;
    for (table.First(); !table.Eof(); table.Next())
      if (table.FieldByName(QStringLiteral("status"))->AsInteger() == 1) ids.push_back(table.GetRecordID());
    table.Close();
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  QStringList Traces() const {
    QStringList texts;
    for (const auto& [type, text] : syncServices->Traced) texts << text;
    return texts;
  }

  QPointer<TEngineDocument> engineDocument;
  TDataAppletView* engineView = nullptr;
  QPointer<TOVReqEngineParametersForm> reqPage;
  QPointer<TOVPlanningEngineParametersForm> planningPage;
  QStringList Executed;
};
