/*
 * Sets up the plug-in in layers: the services double first, then the browser double on top of it,
 * then the plug-in, which gets the browser through its init call. OpenApplet connects a session,
 * opens a document and a view on it, executes the Signals verb with the view as container and
 * finds the form behind the identity returned. Questions are answered with yes and errors are
 * collected, so no message box blocks a test. TearDown goes the other way, forms first and
 * sessions last.
 */
#pragma once
// The signal administration plug-in among doubles of the main window over
// the small demo: its verbs executed into a view of a document on the
// actual plan, in a session of the planner (who owns the demo's signals) or
// of the viewer.

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include "framework/OVExtDefs_UNT.h"
#include "orvane/demo/DemoData.h"
#include "platform/vcl/Resources.h"
#include "plugins/common/OVQuorvinMappers_CO.h"
#include "plugins/signaladministration/OVSignalAdministrationPlugIn_CO.h"
#include "plugins/signaladministration/OVSignalAdministrator_FRM.h"
#include "plugins/signaladministration/OVSignalCreationForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"
#include "tests/data/DemoFixture.h"
#include "tests/framework/PlugInDoubles.h"
#include "tests/osframework/AppletSurroundings.h"

class TSignalServices : public TImplements<TPlugInServicesDouble, IOVPreferencesService, IOVMapperService> {
  OV_CLASS(TSignalServices, TPlugInServicesDouble)
 public:
  // Loads the plug-in's own string table, so that tests can look up its messages by number.
  TSignalServices() { Texts.insert(ReadStringTable(QStringLiteral(OV_SIGNAL_ADMINISTRATION_STRINGS))); }
  HRESULT GetPreference(const OleVariant& id, QString& value) override { return value = Values.value(id.ToString()), S_OK; }
  HRESULT SetPreference(const OleVariant& id, const QString& value) override {
    return Values[id.ToString()] = value, S_OK;
  }
  HRESULT GetPreferenceDef(const OleVariant& id, const QString& defaultValue, QString& value) override {
    return value = Values.value(id.ToString(), defaultValue), S_OK;
  }
  HRESULT ResetToDefaults() override { return S_OK; }
  HRESULT DisablePreference(const QString&) override { return S_OK; }
  HRESULT Get_DisabledCount(int32_t& value) override { return value = 0, S_OK; }
  HRESULT Get_DisabledPreferences(int32_t, QString& value) override { return value.clear(), S_OK; }
  HRESULT IsPreferenceDisabled(const QString&, bool& value) override { return value = false, S_OK; }
  bool RegisterMapper(const QString&, const QString&) override { return false; }
  // Serves a new mapper for the one name known here and an empty pointer for any other.
  ComPtr<IOVMapper> GetMapper(const QString& name) override {
    if (name != QStringLiteral("TypeStatusMapper")) return {};
    return ComPtr<IOVMapper>(static_cast<IOVMapper*>(new TOVQuorvinTypeStatusMapper));
  }
  QHash<QString, QString> Values;
};

class TSignalBrowser : public TPlugInBrowserDouble {
  OV_CLASS(TSignalBrowser, TPlugInBrowserDouble)
 public:
  using TPlugInBrowserDouble::TPlugInBrowserDouble;
  OleVariant ExecuteVerbWithInfos(const QString& verbGUID, IDispatch* container, const OleVariant& infos) override {
    // Logs the verb before looking for it, so a verb that no plug-in offers is still recorded and
    // then gives an empty variant.
    Executed << verbGUID;
    ComPtr<IOVPlugIn> plugIn = FindPlugInByVerbGUID(verbGUID);
    return plugIn ? plugIn->FindVerbByGUID(verbGUID)->ExecuteWithInfos(OleVariant(ComPtr<IDispatch>(container)), infos)
                  : OleVariant();
  }
  QStringList Executed;
};

class SignalAdministrationFixture : public DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_registryDir.isValid());
    // Points the registry store at a directory of this test alone, so settings do not pass between
    // tests. It has to be set before the services and forms are made, and TearDown unsets it.
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    services = new TSignalServices;
    // The services and browser members are plain pointers. This reference keeps the services
    // alive, and g_dataAppletBrowser does the same for the browser.
    m_servicesHold = services->GetUnknown();
    browser = new TSignalBrowser(services->GetUnknown());
    g_dataAppletBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    plugIn = ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(new TOVSignalAdministrationPlugIn));
    browser->PlugIns.push_back(plugIn);
    plugIn->PlugInInit(VarArrayOf({OleVariant(g_dataAppletBrowser)}));
    host = TOVForm::Create<TDataAppletHostForm>(nullptr);
    host->Show();
  }
  void TearDown() override {
    CloseDocument();
    if (host) host->Free();
    plugIn.Reset();
    g_dataAppletBrowser.Reset();
    GBrowserForm.Reset();
    // The sessions are disconnected only after the document and view that use them are closed and
    // the plug-in is released.
    for (auto& other : m_others) other->Disconnect();
    m_others.clear();
    qunsetenv("OV_REGISTRY_DIR");
    DemoFixture::TearDown();
  }

  // A connected session of the user on the actual plan.
  ComPtr<TOVSessionInterface> UserSession(const char* user) {
    ComPtr<TOVSessionInterface> made = new TOVSessionInterface;
    made->Set_UserName(QString::fromLatin1(user));
    made->Set_Password(kDemoAdminPassword);
    made->Set_Database(database.get());
    made->Connect();
    // Remembers each session made, so that TearDown can disconnect it even if the test drops its
    // own reference.
    m_others.push_back(made);
    return made;
  }
  // The document and its view on the user's session.
  void OpenDocument(const char* user = orvane::demo::kPlanner) {
    documentSession = UserSession(user);
    // The creation arguments carry no session, so the document takes it from this static. It has
    // to be set before Create, and CloseDocument clears it so that a later document does not
    // inherit it.
    TDemoScenarioDocument::NextSession = ComPtr<IOVSession>(static_cast<IOVSession*>(documentSession.get()));
    document = TOVForm::Create<TDemoScenarioDocument>(
        TOVDocumentFormArgs{QStringLiteral("Actual"), false, Container(host), QString()});
    view = TOVForm::Create<TDataAppletView>(TOVContainedFormArgs{QStringLiteral("View"), Container(document), {}, 0, {}});
    document->Show();
    view->Show();
  }
  void CloseDocument() {
    // Closes the view before the document that contains it. Either pointer may be null, when
    // nothing was opened or when the form is gone already.
    for (TOVContainedForm* form : std::initializer_list<TOVContainedForm*>{view, document})
      if (ComPtr<IOVContainedForm> contained = form ? form->ContainedInterface() : nullptr) contained->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    TDemoScenarioDocument::NextSession.Reset();
  }
  static ComPtr<IOVContainerForm> Container(TOVContainerForm* form) {
    return QueryTo<IOVContainerForm>(form->FormControler()->GetUnknown());
  }
  // The Signals applet in the view, shown and filled.
  TOVSignalAdministrator* OpenApplet(const char* user = orvane::demo::kPlanner) {
    OpenDocument(user);
    const OleVariant identity = plugIn->FindVerbByGUID(SignalsVerbGUID)->Execute(OleVariant(Container(view)));
    // A null identity means that the verb opened nothing. The messages logged by the services are
    // then reported as failures, which tells the reader why, and the caller gets a null pointer to
    // assert on.
    auto* applet = identity.IsNull() ? nullptr : dynamic_cast<TOVSignalAdministrator*>(FormOf(identity));
    if (!applet) {
      for (const auto& logged : services->Logged) ADD_FAILURE() << logged.second.toStdString();
      return nullptr;
    }
    applet->SetBounds(0, 0, 900, 520);
    applet->Show();
    // Answering yes lets deletions go ahead unattended, while the list of questions shows how
    // often the user would have been asked.
    applet->Ask = [this](const QString& question) {
      Questions << question;
      return true;
    };
    applet->ShowError = [this](const QString& text) { Errors << text; };
    applet->ShowUnknownSignal = [this](const QString& text) { Errors << text; };
    QCoreApplication::processEvents();
    return applet;
  }
  static QTreeWidgetItem* ItemNamed(TOVSignalAdministrator* applet, const QString& caption) {
    for (int i = 0; i < applet->SignalListView->ItemCount(); ++i)
      if (applet->SignalListView->Items(i)->text(TOVSignalAdministrator::NameColumn) == caption)
        return applet->SignalListView->Items(i);
    return nullptr;
  }
  static bool Enabled(TOVSignalAdministrator* applet, int32_t button) {
    return applet->GetToolbarButtonEnabledState(button) != OleFalse;
  }

  TSignalServices* services = nullptr;
  TSignalBrowser* browser = nullptr;
  ComPtr<IOVPlugIn> plugIn;
  TDataAppletHostForm* host = nullptr;
  ComPtr<TOVSessionInterface> documentSession;
  // Guarded pointers, which turn null when Qt destroys the forms, so CloseDocument can run again
  // in TearDown after a test has closed them itself.
  QPointer<TDemoScenarioDocument> document;
  QPointer<TDataAppletView> view;
  QStringList Questions, Errors;

 private:
  QTemporaryDir m_registryDir;
  ComPtr<IUnknown> m_servicesHold;
  std::vector<ComPtr<TOVSessionInterface>> m_others;
};
