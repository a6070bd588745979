// The supply management verbs whose applets come later: each opens, in a
// view of a scenario document on the small demo database, a data applet of
// the verb's class that says it is not available.

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include "framework/OVExtDefs_UNT.h"
#include "platform/vcl/StdCtrls.h"
#include "plugins/supplymanagement/OVSupplyManagementLaterForms_FRM.h"
#include "plugins/supplymanagement/OVSupplyManagementPlugIn_CO.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"
#include "tests/data/DemoFixture.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/osframework/AppletSurroundings.h"

class SupplyManagementLaterFormsTest : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TPlugInServicesDouble;
    m_servicesHold = services->GetUnknown();
    auto* browser = new TPlugInBrowserDouble(services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    plugIn = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVSupplyManagementPlugIn));
    browser->PlugIns.push_back(plugIn);
    plugIn->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
    TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), scenario);
    document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Container(host), scenario});
    view = TOVForm::Create<TDataAppletView>(
        TOVContainedFormArgs{QStringLiteral("View"), Container(document), {}, 0, {}});
    for (TForm* form : std::initializer_list<TForm*>{host, document, view}) form->Show();
  }
  void TearDown() override {
    if (host) {
      for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{view, document})
        if (ComPtr<IOVContainedForm> contained = form ? form->ContainedInterface() : nullptr) contained->Close();
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      host->Free();
    }
    TDemoScenarioDocument::NextSession.Reset();
    plugIn.Reset();
    g_dataAppletBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }
  static ComPtr<IOVContainerForm> Container(TOVContainerForm* form) {
    return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown());
  }
  TOVContainedForm* Execute(const QString& verbGUID) {
    const OleVariant identity = plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(Container(view)));
    return identity.IsNull() ? nullptr : FormOf(identity);
  }

  TPlugInServicesDouble* services = nullptr;
  ComPtr<IOVPlugIn> plugIn;
  TDataAppletHostForm* host = nullptr;
  QPointer<TDemoScenarioDocument> document;
  QPointer<TDataAppletView> view;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};

TEST_F(SupplyManagementLaterFormsTest, EachVerbOpensANewDataAppletOfItsClassThatSaysItIsNotAvailable) {
  const std::pair<const QString&, const char*> verbs[] = {
      {CalendarsVerbGUID, "TOVCalendarForm"},
      {ResourcesVerbGUID, "TOVResourceFormWithPicker"},
      {ResourceDetailVerbGUID, "TOVResourceForm"},
      {ResourceGroupDetailVerbGUID, "TOVResourceGroupForm"},
      {SupplyRecommendationsVerbGUID, "TOVRecommendationsForm"},
      {CapacityResourceDetailVerbGUID, "TOVCapacityResourceForm"},
  };
  for (const auto& [guid, formClass] : verbs) {
    SCOPED_TRACE(formClass);
    QPointer<TOVContainedForm> first = Execute(guid);
    QPointer<TOVContainedForm> second = Execute(guid);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->ClassName(), QLatin1String(formClass));
    EXPECT_TRUE(dynamic_cast<TOVDataAppletForm*>(first.data()));
    auto* notice = dynamic_cast<TLabel*>(first->FindComponent(u"NotBuiltLabel"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Caption(), SupplyManagementNotBuiltText);
    EXPECT_TRUE(notice->isVisible());
    for (TOVContainedForm* form : {first.data(), second.data()}) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
  }
  EXPECT_EQ(services->Logged, (std::vector<std::pair<int32_t, QString>>{}));
}

TEST_F(SupplyManagementLaterFormsTest, TheSupplyPlanVerbOpensTheSupplyPlanApplet) {
  QPointer<TOVContainedForm> form = Execute(SupplyPlanVerbGUID);
  ASSERT_TRUE(form);
  auto* plan = dynamic_cast<TOVSupplyPlanForm*>(form.data());
  ASSERT_TRUE(plan);
  EXPECT_FALSE(plan->FindComponent(u"NotBuiltLabel"));
  EXPECT_TRUE(plan->OrderTable(spPurchase)->Active());
  form->ContainedInterface()->Close();
  QCoreApplication::sendPostedEvents();
}
