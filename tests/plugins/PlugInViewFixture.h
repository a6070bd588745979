/*
 * Builds the surroundings in which one plug-in can run its verbs, and takes them down again after
 * each test. SetUp goes from the outside in: services, browser, earlier plug-ins, the tested
 * plug-in, then host, document and view, each needing the one before it. Execute hands the view to
 * a verb as its container and turns the returned identity back into a form. The browser is shared
 * through the global g_dataAppletBrowser, so TearDown closes the forms first and clears the
 * globals afterwards.
 */
#pragma once

// A plug-in initialised among test doubles, whose verbs are executed into a
// view of a scenario document of the small demo database.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include "framework/OVExtDefs_UNT.h"
#include "framework/OVViewForm_FRM.h"
#include "tests/data/DemoFixture.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/osframework/AppletSurroundings.h"

template <class PlugIn, class Services = TPlugInServicesDouble, class Browser = TPlugInBrowserDouble>
class TPlugInViewFixture : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before building on it.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new Services;
    // The counted reference keeps the services alive for the whole test, while the tests use the
    // plain pointer to reach members of the double.
    m_servicesHold = services->GetUnknown();
    auto* browser = new Browser(services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    // Earlier plug-ins are listed and initialised before the tested one, so it finds them in the
    // browser when its own PlugInInit runs.
    for (const ComPtr<IOVPlugIn>& earlier : EarlierPlugIns()) {
      browser->PlugIns.push_back(earlier);
      earlier->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    }
    plugIn = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new PlugIn));
    browser->PlugIns.push_back(plugIn);
    plugIn->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    const QString scenario = QString::fromLatin1(orvane::demo::kScenario);
    // The session is handed over through a static member, which must be set before the document is
    // created on the next line.
    TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), scenario);
    document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{scenario, false, Container(host), scenario});
    view = TOVForm::Create<TDataAppletView>(
        TOVContainedFormArgs{QStringLiteral("View"), Container(document), {}, 0, {}});
    for (TForm* form : std::initializer_list<TForm*>{host, document, view}) form->Show();
  }
  void TearDown() override {
    // The host is null when SetUp stopped early. Otherwise the view closes before the document
    // that contains it, and the host goes last, after pending events are delivered.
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
  // Plug-ins loaded before the tested one, as those whose verbs it overrides.
  virtual std::vector<ComPtr<IOVPlugIn>> EarlierPlugIns() { return {}; }
  static ComPtr<IOVContainerForm> Container(TOVContainerForm* form) {
    return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown());
  }
  // The caption bar's text of an applet in the view.
  QString CaptionOf(TOVContainedForm* form) {
    // An applet without a caption bar in this view gives an empty text.
    TOVAppletCaptionBar* bar = view->FindAppletCaptionBar(form->ContainedInterface().get());
    return bar ? bar->Caption() : QString();
  }
  // The form the verb made in the view, or none.
  TOVContainedForm* Execute(const QString& verbGUID) {
    // The GUID must belong to a verb of the tested plug-in, because the verb found is used at
    // once. A null identity means that no form was made.
    const OleVariant identity = plugIn->FindVerbByGUID(verbGUID)->Execute(OleVariant(Container(view)));
    return identity.IsNull() ? nullptr : FormOf(identity);
  }

  Services* services = nullptr;
  ComPtr<IOVPlugIn> plugIn;
  TDataAppletHostForm* host = nullptr;
  // These pointers turn null when Qt destroys the forms, so TearDown can skip a view or document
  // that a test has closed already.
  QPointer<TDemoScenarioDocument> document;
  QPointer<TDataAppletView> view;

 private:
  // The directory and its contents are removed when the fixture object is destroyed, which is
  // after TearDown.
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
};
