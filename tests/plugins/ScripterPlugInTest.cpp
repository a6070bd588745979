// The scripter plug-in over the real scripter service and a browser double:
// the objects by name, Test at any time, and the bus side of the scripters
// with an exporter that keeps what it exported.

#include <QtDBus/QDBusObjectPath>

#include "platform/com/Exceptions.h"
#include "plugins/scripter/OVScripterPlugIn_CO.h"
#include "services/scripter/OVScripterService_CO.h"
#include "tests/services/ScripterTestDoubles.h"

// Lets GoogleTest print a QVariant when an expectation fails. It is found by argument-dependent
// lookup in the global namespace, where QVariant lives, and would not be found from the unnamed
// namespace below.
inline std::ostream& operator<<(std::ostream& out, const QVariant& value) {
  return out << value.toStringList().join(u',').toStdString() << value.toString().toStdString();
}

namespace {

const QString SupplyPlanVerb = QStringLiteral("{0A6F4C31-0000-4000-8000-000000000001}");

// The main window that also answers the scripter service.
class TScripterHostBrowser : public TScriptBrowserDouble {
  OV_CLASS(TScripterHostBrowser, TScriptBrowserDouble)
 public:
  // Null until SetUp has initialised the service. It is an owning reference, so TearDown drops it
  // before the service cleans up.
  ComPtr<IUnknown> Scripter;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    // Without a service the question falls through to the double's own interfaces.
    if (iid == uuidof<IOVScripterService>() && Scripter) return Scripter->QueryInterface(iid, obj) == S_OK;
    return TScriptBrowserDouble::GetInterface(iid, obj);
  }
};

// A service manager with no services of its own: its use is to lead the scripter service to the
// browser double.
class TManagerWithHost : public TImplements<TInterfacedObject, IOVServiceManager> {
  OV_CLASS(TManagerWithHost, TInterfacedObject)
 public:
  TManagerWithHost() : Browser(new TScripterHostBrowser) {}
  void RegisterService(IOVService*) override {}
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {}
  int32_t Get_ServiceCount() override { return 0; }
  ComPtr<IOVService> Get_Services(int32_t) override { return {}; }
  ComPtr<TScripterHostBrowser> Browser;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (TImplements::GetInterface(iid, obj)) return true;
    // The main window is reached by asking the manager for IOVBrowserForm. The pointer handed out
    // belongs to the browser, not to the manager.
    return iid == uuidof<IOVBrowserForm>() && Browser->QueryInterface(iid, obj) == S_OK;
  }
};

// Paths "/t/oN" for objects, kept by identity with their bus side.
class TRecordingExporter : public TDBusObjectExporter {
 public:
  // Null gives "/", a known object its earlier path without calling describe again, and a new one
  // the next number: the first is "/t/o1".
  QString Export(const ComPtr<IUnknown>& object, const std::function<TDBusInterface()>& describe) override {
    if (!object) return QStringLiteral("/");
    for (auto& [identity, path] : m_paths)
      if (identity == object) return path;
    const QString path = QStringLiteral("/t/o%1").arg(m_paths.size() + 1);
    // Recorded before describe runs, so that an export of the same object from within it finds
    // this path instead of starting over.
    m_paths.emplace_back(object, path);
    Interfaces[path] = describe();
    return path;
  }
  // Calls a method of an exported object.
  QVariantList Call(const QString& path, const QString& method, const QVariantList& arguments = {}) {
    // Names are matched exactly, with case. An unknown method fails the test and gives an empty
    // answer, while an unknown path throws from at().
    for (const TDBusMethod& m : Interfaces.at(path).Methods)
      if (m.Name == method) return m.Body(arguments);
    ADD_FAILURE() << "no method " << method.toStdString() << " at " << path.toStdString();
    return {};
  }
  std::map<QString, TDBusInterface> Interfaces;

 private:
  // The references keep the objects alive as long as the exporter, so a later object cannot take
  // the address, and with it the path, of one that is gone.
  std::vector<std::pair<ComPtr<IUnknown>, QString>> m_paths;
};

// An answer with no values gives an empty path, which is different from the "/" of a null object.
QString PathOf(const QVariantList& answer) { return answer.value(0).value<QDBusObjectPath>().path(); }

class ScripterPlugInTest : public ScripterFixture {
 protected:
  void SetUp() override {
    ScripterFixture::SetUp();
    Host = new TManagerWithHost;
    Service = new TOVScripterService;
    ASSERT_TRUE(Service->ServiceInit(Host.get(), OleVariant::Null()));
    // Set only after ServiceInit has succeeded, so the browser never hands out a service that is
    // not initialised.
    Host->Browser->Scripter = Service->GetUnknown();
    Service->AllServiceLoaded();
    Host->Browser->AddPlugIn()->AddVerb(SupplyPlanVerb, QStringLiteral("Supply Plan"), 1);
    PlugIn = new TOVScripterPlugIn;
  }
  // Users go before what they use: the plug-in, then the browser's reference to the service, then
  // the service itself and last the host.
  void TearDown() override {
    PlugIn.Reset();
    Host->Browser->Scripter.Reset();
    Service->CleanUp();
    Service.Reset();
    Host.Reset();
    ScripterFixture::TearDown();
  }
  // Kept out of SetUp so that a test can use the plug-in before it knows the main window. The cast
  // goes through IOVBrowserForm to choose the IDispatch of that interface.
  void Init() {
    PlugIn->PlugInInit(OleVariant(static_cast<IDispatch*>(static_cast<IOVBrowserForm*>(Host->Browser.get()))));
  }

  ComPtr<TManagerWithHost> Host;
  ComPtr<TOVScripterService> Service;
  ComPtr<TOVScripterPlugIn> PlugIn;
};

}  // namespace

TEST_F(ScripterPlugInTest, TestSucceedsAtAnyTimeAndObjectsFailsWithoutTheMainWindow) {
  EXPECT_NO_THROW(PlugIn->Test());
  EXPECT_THROW(PlugIn->Get_Objects(QStringLiteral("Application")), EOleException);
  Init();
  EXPECT_NO_THROW(PlugIn->Test());
}

TEST_F(ScripterPlugInTest, ObjectsGivesTheScriptsOwnApplicationInAnyCaseAndNilForAnUnknownName) {
  Init();
  ComPtr<IOVScripterObject> application = PlugIn->Get_Objects(QStringLiteral("aPPLICATION"));
  ASSERT_TRUE(application);
  EXPECT_EQ(application->Get_ObjectName(), QStringLiteral("Application"));
  // The same object as the service's own, not a second one with the same name.
  EXPECT_EQ(IdentityOf(application.get()), IdentityOf(Service->Get_Objects(QStringLiteral("Application")).get()));
  EXPECT_FALSE(PlugIn->Get_Objects(QStringLiteral("Nothing")));
}

TEST_F(ScripterPlugInTest, OnTheBusEachScripterIsAnObjectWithItsMembersByName) {
  Init();
  TRecordingExporter exporter;
  // The tests below use the methods by position: 0 takes no arguments and answers nothing, 1 takes
  // a name and answers with an object path.
  TDBusInterface plugIn = ScripterPlugInBusInterface(ComPtr<IOVScripterPlugIn>(PlugIn.get()), exporter);
  ASSERT_EQ(plugIn.Methods.size(), 2u);
  EXPECT_TRUE(plugIn.Methods[0].Body({}).isEmpty());
  const QString app = PathOf(plugIn.Methods[1].Body({QStringLiteral("application")}));
  EXPECT_EQ(app, QStringLiteral("/t/o1"));
  // Another case of the name leads to the same object, so no second path is made.
  EXPECT_EQ(PathOf(plugIn.Methods[1].Body({QStringLiteral("APPLICATION")})), app);
  EXPECT_EQ(PathOf(plugIn.Methods[1].Body({QStringLiteral("nothing")})), QStringLiteral("/"));
  EXPECT_EQ(exporter.Interfaces.at(app).Name, QStringLiteral("org.fennmoor.Quorvin.IOVApplicationScripter"));

  EXPECT_EQ(exporter.Call(app, QStringLiteral("Name")), QVariantList{QStringLiteral("Quorvin")});
  const QVariantList opened = exporter.Call(app, QStringLiteral("OpenApplet"), {QStringLiteral("supply PLAN"), QString()});
  EXPECT_EQ(opened, QVariantList{QStringLiteral("{APPLET-1}")});
  EXPECT_EQ(Host->Browser->Opened, QStringList{SupplyPlanVerb + QStringLiteral(" browser chooses")});
  // Two values in one answer, a list and a single string. With one applet open both hold its verb,
  // not the "{APPLET-1}" that opening it returned.
  EXPECT_EQ(exporter.Call(app, QStringLiteral("AppletGUIDs")), (QVariantList{QStringList{SupplyPlanVerb}, SupplyPlanVerb}));

  const QString applet = PathOf(exporter.Call(app, QStringLiteral("Applets"), {QStringLiteral("{APPLET-1}")}));
  EXPECT_EQ(exporter.Interfaces.at(applet).Name, QStringLiteral("org.fennmoor.Quorvin.IOVAppletScripter"));
  exporter.Call(applet, QStringLiteral("SetCaption"), {QStringLiteral("Set by a script")});
  // The applet is looked up afresh, so the caption has to come from the window and not from the
  // first answer.
  const QString again = PathOf(exporter.Call(app, QStringLiteral("Applets"), {QStringLiteral("{APPLET-1}")}));
  EXPECT_EQ(exporter.Call(again, QStringLiteral("Caption")), QVariantList{QStringLiteral("Set by a script")});
  EXPECT_EQ(PathOf(exporter.Call(app, QStringLiteral("AppBrowser"))), app);
  // A window that is gone: empty answers.
  const QString gone = PathOf(exporter.Call(app, QStringLiteral("Applets"), {QStringLiteral("{GONE}")}));
  EXPECT_EQ(exporter.Call(gone, QStringLiteral("Caption")), QVariantList{QString()});
}
