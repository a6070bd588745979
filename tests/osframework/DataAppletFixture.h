/*
 * Builds the chain a data applet needs to live in: form services, browser, plug-in, host form,
 * scenario document and view, each handed to the next in SetUp. Tests then add applets with Make
 * or its shortcuts, which also note them for TearDown. TearDown closes the forms in reverse order
 * before it frees the host, then clears the static session, the global browser and the environment
 * variable, as these outlive a test.
 */
#pragma once
// Data applets in a view of a scenario document: the administrator's session
// on the scenario of the small demo database.

#include <QtCore/QTemporaryDir>
#include <type_traits>

#include "framework/OVDataInnerObject_O.h"
#include "osframework/OVTransactionInnerObject_O.h"
#include "platform/vcl/Resources.h"
#include "tests/data/DemoFixture.h"
#include "tests/osframework/AppletSurroundings.h"

class DataAppletFixture : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    // Set before any form or service is made, so that whatever reads the variable finds the
    // temporary directory.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = CreateServices();
    // Each text names its own id: 10105 gives "[10105]".
    for (int32_t id = 10105; id <= 10108; ++id) services->Texts[id] = QStringLiteral("[%1]").arg(id);
    m_servicesHold = services->GetUnknown();
    browser = new TMDBrowser(services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    plugIn = new TMDPlugIn;
    m_plugInHold = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn));
    plugIn->AddVerb(QStringLiteral("{5B0C7E10-4444-4A2B-9C3D-0000000000D1}"));
    browser->PlugIn = plugIn;
    plugIn->Resources = services;
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    // The session is left in a static for the document to pick up, so this has to come before the
    // document is created.
    TDemoScenarioDocument::NextSession = ScenarioSession(session.get(), QString::fromLatin1(orvane::demo::kScenario));
    document = TOVForm::Create<TDemoScenarioDocument>(TOVDocumentFormArgs{
        QString::fromLatin1(orvane::demo::kScenario), false, Intf(host), QString::fromLatin1(orvane::demo::kScenario)});
    m_made.emplace_back(document);
    view = Make<TDataAppletView>(QStringLiteral("View"), Intf(document).get());
    browser->View = Intf(view);
    browser->ViewForm = view;
  }
  void TearDown() override {
    // Null when SetUp stopped early; then there are no forms to close, but the globals below are
    // still cleared.
    if (host) {
      // Applets were made after the view and the view after the document, so going backwards
      // closes contents before their container. Forms that a test has already closed are null here
      // and skipped.
      for (auto form = m_made.rbegin(); form != m_made.rend(); ++form)
        if (*form) {
          (*form)->BusyCount = 0;
          (*form)->ContainedInterface()->Close();
        }
      // Lets what the closes have posted run while the host still exists.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      host->Free();
    }
    TDemoScenarioDocument::NextSession.Reset();
    g_dataAppletBrowser.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // The services the main window answers; a fixture may add its own.
  virtual TFormServicesDouble* CreateServices() { return new TFormServicesDouble; }

  template <class I = IOVContainerForm>
  static ComPtr<I> Intf(TOVContainerForm* form) {
    return QueryTo<I>(form->FormControler()->GetUnknown());
  }
  static ComPtr<IUnknown> Identity(TOVContainerForm* form) { return form->FormControler()->GetUnknown(); }
  static ComPtr<IOVParentData> ParentData(TOVContainerForm* form) { return Intf<IOVParentData>(form); }
  static ComPtr<IOVChildData> ChildData(TOVContainerForm* form) { return Intf<IOVChildData>(form); }
  // The applet's list of the applets it is linked to, through its Get_Connections id.
  static TOVConnections* ConnectionsOf(TOVContainerForm* form) {
    // The cast is unchecked: call this only for forms whose IOVParentData is a
    // TOVTransactionInnerObject.
    auto* links = static_cast<TOVTransactionInnerObject*>(ParentData(form).get());
    return TOVDataInnerObject::FindConnections(links->Get_Connections());
  }
  static QString ModuleString(int32_t id) {
    return LoadResourceString(FindClassHInstance(TOVDataAppletForm::StaticClass()), id);
  }

  // Creates a form of type T in the container and remembers it for TearDown, so the caller must
  // not free it. The compile-time check lets the same code serve views, which have no applet base.
  template <class T>
  T* Make(const QString& name, IOVContainerForm* container) {
    T* form = TOVForm::Create<T>(TOVContainedFormArgs{name, ComPtr<IOVContainerForm>(container),
                                                      ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(plugIn)), 1, {}});
    m_made.emplace_back(form);
    // Made as the shell makes a verb's applet: constructed once created.
    if constexpr (std::is_base_of_v<TOVAppletForm, T>) form->Constructed = true;
    return form;
  }
  // A sites applet in the view, or on the drill-down page of in.
  TDemoSitesApplet* Sites(const QString& name, TOVContainerForm* in = nullptr) {
    return Make<TDemoSitesApplet>(name, Intf(in ? in : view).get());
  }
  TDemoSiteStockApplet* SiteStock(const QString& name, TOVContainerForm* in = nullptr) {
    return Make<TDemoSiteStockApplet>(name, Intf(in ? in : view).get());
  }
  // The host, document, view and applet, as the program shows them.
  void ShowAll(TOVContainedForm* applet) {
    // Goes from the outermost form inwards, so each form is shown in a container that is already
    // shown.
    for (TForm* form : std::initializer_list<TForm*>{host, document, view, applet}) form->Show();
    QCoreApplication::processEvents();
  }
  // Runs the posted events too, so a form that agreed to close is gone on return and its pointer
  // must not be used again. A form may also refuse and live on.
  void Close(TOVContainedForm* form) {
    form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // Plain pointers for the tests' use. The services and the plug-in are kept alive by the holds
  // below, the browser by the global that TearDown resets.
  TFormServicesDouble* services = nullptr;
  TMDBrowser* browser = nullptr;
  TMDPlugIn* plugIn = nullptr;
  TDataAppletHostForm* host = nullptr;
  TDemoScenarioDocument* document = nullptr;
  TDataAppletView* view = nullptr;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVPlugIn> m_plugInHold;
  // Kept in the order of creation, which TearDown relies on.
  std::vector<QPointer<TOVContainedForm>> m_made;
};
