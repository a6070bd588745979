/*
 * Sets up a main window that tests can drive without an object server, with recording doubles in
 * place of its services and preferences. A test lists its plug-ins in the registry first and then
 * calls Start, which makes the window, hangs the doubles on its controller and only then shows it.
 * What the window does afterwards is read from the doubles' lists, the Terminated count and the
 * menu helpers. Arguments and DeniedVerbs are static, so the window and its documents see the same
 * values, and SetUp has to reset them for each test.
 */
#pragma once
// What the plug-in and verb tests share: the main window with the test
// plug-ins listed, and recording services as inner objects of its controller.

#include <QtCore/QPointer>
#include <functional>
#include <vector>

#include "framework/OVFrameworkServices_TLB.h"
#include "framework/OVPreferencesService_UNT.h"
#include "platform/com/HandleTable.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Menus.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVShellDialogs_FRM.h"
#include "tests/modules/TestPlugIns/TestPlugIns.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/shell/WithoutObjectServer.h"

class TPlugInTestBrowserForm : public TWithoutObjectServer<> {
  OV_CLASS(TPlugInTestBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TWithoutObjectServer::TWithoutObjectServer;
  static inline QStringList Arguments{QStringLiteral("OVQuorvin")};
  // Verbs the user may not open in any document (their default rights unchanged).
  static inline QStringList DeniedVerbs;
  // Counts the requests to end the program; the override only adds one, so the test process keeps
  // running.
  int Terminated = 0;

  // The right is changed only for a listed verb; for the others it keeps the value the caller
  // passed in.
  void CheckVerbAccess(const QString& verbGUID, IUnknown*, QString&, IOVPlugIn*, int32_t& right) override {
    if (DeniedVerbs.contains(verbGUID)) right = VerbNoAccess;
  }

 protected:
  QStringList CommandLineArguments() override { return Arguments; }
  void TerminateApplication() override { ++Terminated; }
  // Defined further down, because it needs the document class, which in turn reads this class's
  // Arguments.
  TOVDocumentFormClass GetDocumentFormClass() override;
};

// The program's document reading the test window's arguments; a document
// named "Broken" cannot be made, one named "Half made" fails once registered.
class TPlugInTestDocumentForm : public TOVDocumentForm {
  OV_CLASS(TPlugInTestDocumentForm, TOVDocumentForm)
 public:
  using TOVDocumentForm::TOVDocumentForm;

 protected:
  QStringList CommandLineArguments() override { return TPlugInTestBrowserForm::Arguments; }
  // The two names fail at different points: "Broken" throws before the base class has done any of
  // its work, "Half made" after all of it, so a caller has more to undo in the second case.
  void AfterConstruction() override {
    if (ContainedFormName == QLatin1String("Broken")) throw Exception(QStringLiteral("No such plan."));
    TOVDocumentForm::AfterConstruction();
    if (ContainedFormName == QLatin1String("Half made")) throw Exception(QStringLiteral("Plan half made."));
  }
};

inline TOVDocumentFormClass TPlugInTestBrowserForm::GetDocumentFormClass() {
  return &CreateDocumentForm<TPlugInTestDocumentForm>;
}

// The services the loader and the verbs use, as inner objects of the
// window's controller: they record what they are given. The resource
// manager holds nothing (views ask it for their glyphs).
class TShellServicesDouble : public TImplements<TOVFormInnerObject, IOVEventLogService, IOVTraceService,
                                                IOVBroadcastService, IOVResourceManagerService> {
  OV_CLASS(TShellServicesDouble, TOVFormInnerObject)
 public:
  using TImplements::TImplements;
  void LogEvent(int32_t type, const QString& text) override { Logged << QStringLiteral("%1 %2").arg(type).arg(text); }
  void Trace(int32_t type, const QString& text) override {
    // The line is recorded before OnTrace runs, so a callback already finds its own text at the
    // end of Traced. Type 2 with the text "x" is kept as "2 x".
    Traced << QStringLiteral("%1 %2").arg(type).arg(text);
    if (OnTrace) OnTrace(text);
  }
  void ConnectToChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override {
    Subscribers.push_back({channel, subscriber});
  }
  void DisconnectFromChannel(const QString& channel, IOVBroadcastSubscriber* subscriber) override {
    // Both the channel and the pointer must match. A subscriber on two channels stays on the other
    // one, and a pair connected twice is removed altogether by one call.
    std::erase(Subscribers, std::pair<QString, IOVBroadcastSubscriber*>(channel, subscriber));
  }
  void SendToChannel(const QString& channel, IUnknown*, const OleVariant& params, bool) override {
    // Executed verbs are kept apart as plain text, so a test can compare them with a string list;
    // what goes to other channels keeps its channel and its parameters.
    if (channel == ExecutedVerbChannel) Executed << params.ToString();
    else Sent.push_back({channel, params});
  }
  int32_t GetBitmap(const QString&) override { return 0; }
  int32_t GetModuleBitmap(const QString&, int32_t) override { return 0; }
  int32_t Get_BitmapCount() override { return 0; }
  QString GetString(int32_t) override { return {}; }
  QString GetModuleString(int32_t, int32_t) override { return {}; }
  int32_t Get_StringCount() override { return 0; }
  int32_t GetBitmapItem(int32_t, QString&) override { return 0; }
  QString GetStringItem(int32_t, int32_t&) override { return {}; }
  int32_t GetBitmapWithDefault(const QString&, int32_t, const QString&) override { return 0; }
  int32_t Get_ModuleCount() override { return int32_t(Modules.size()); }
  // An index outside the list throws std::out_of_range instead of answering a made-up module.
  int32_t Get_Modules(int32_t index) override { return Modules.at(size_t(index)); }

  QStringList Logged, Traced, Executed;
  std::vector<std::pair<QString, OleVariant>> Sent;
  // The modules the resource manager searches (none unless a test gives some).
  std::vector<int32_t> Modules;
  // Who is connected to which channel; nothing is delivered to them.
  std::vector<std::pair<QString, IOVBroadcastSubscriber*>> Subscribers;
  std::function<void(const QString& text)> OnTrace;
};

// The form behind any of its interfaces; nil when it has gone.
template <class T>
T* FormOf(IUnknown* form) {
  // The way back from an interface to the C++ object goes through the controller's handle, looked
  // up in the global handle table. The result is also nil when the form is there but is not a T,
  // because of the dynamic_cast.
  ComPtr<IOVContainerForm> container = QueryTo<IOVContainerForm>(form);
  auto* controller = container ? THandleTable::Global().FindAs<TOVFormControler>(
                                     uint32_t(container->Get_FormControler()), HandleKindFormControler)
                               : nullptr;
  return controller ? dynamic_cast<T*>(controller->ControledForm()) : nullptr;
}

class PlugInsFixture : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Static values outlive a test, so what the previous one set is undone here.
    TPlugInTestBrowserForm::Arguments = {QStringLiteral("OVQuorvin")};
    TPlugInTestBrowserForm::DeniedVerbs.clear();
    using TDllRegisterServer = HRESULT (*)();
    // The module's own entry point registers the test classes; without this their ProgIDs could
    // not be found.
    auto registerServer = reinterpret_cast<TDllRegisterServer>(
        LoadComModuleEntry(QString::fromUtf8(OV_TEST_PLUGINS_MODULE), "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);
    // The service manager raises an error when this key does not exist, so the key is written
    // without any service in it.
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\Services"), {});
  }
  void TearDown() override {
    // The pointer is null when the test never called Start or the window has already gone. The
    // global reference is dropped after the window and before the base class tears down its part.
    if (browser) browser->Free();
    GBrowserForm.Reset();
    ShellFixture::TearDown();
  }
  // Lists the plug-ins as "PlugIn_1" ... in order.
  void ListPlugIns(const QStringList& values) {
    QList<QPair<QString, QString>> entries;
    // An empty value still uses up its number: with {"a", "", "b"} the last entry is PlugIn_3.
    for (int i = 0; i < values.size(); ++i) entries.append({QStringLiteral("PlugIn_%1").arg(i + 1), values[i]});
    WriteClientValues(HKEY_LOCAL_MACHINE, QStringLiteral("\\PlugIns"), entries);
  }
  // Eight entries of different kinds: the first carries ",Mandatory", the third is commented out
  // with "#" and the fourth is empty, so "Early" is PlugIn_5.
  void ListStandardPlugIns() {
    ListPlugIns({TestPlugInProgID("PlanningA") + QStringLiteral(",Mandatory"), TestPlugInProgID("PlanningB"),
                 QStringLiteral("#") + TestPlugInProgID("Failing"), QString(), TestPlugInProgID("Early"),
                 TestPlugInProgID("Later"), TestPlugInProgID("Ghost"), TestPlugInProgID("Quiet")});
  }
  void Start() {
    browser = TOVForm::Create<TPlugInTestBrowserForm>(nullptr);
    services = new TShellServicesDouble(browser->FormControler());
    preferences = new TPreferencesDouble(browser->FormControler());
    // Has to be in place before Show, as it concerns what happens at start-up.
    preferences->Values[COVPrefDidYouKnowAtStartUp] = QStringLiteral("0");
    browser->Show();
    // Work that was posted while the window was being shown runs here, so a test sees the window
    // after its start.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  TMenuItem* Item(const QString& name) { return dynamic_cast<TMenuItem*>(browser->FindComponent(name)); }
  // Looks only at the direct children, hidden ones included, and takes the first whose caption is
  // exactly equal; nil when there is none.
  static TMenuItem* Child(TMenuItem* menu, const QString& caption) {
    for (int i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->Caption() == caption) return menu->Items(i);
    return nullptr;
  }
  // The captions of the visible items.
  static QStringList Captions(TMenuItem* menu) {
    QStringList captions;
    for (int i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->Visible()) captions << menu->Items(i)->Caption();
    return captions;
  }
  IOVBrowserForm* Intf() { return GBrowserForm.get(); }
  QStringList Messages() {
    QStringList texts;
    // Keeps everything after the first separator: "Title | a | b" gives "a | b", and a text
    // without a separator gives an empty string.
    for (const QString& dialog : Dialogs) texts << dialog.section(QStringLiteral(" | "), 1);
    return texts;
  }

  // Only this pointer clears itself when the window is destroyed. The two below keep their old
  // value, so they must not be used once the window has gone.
  QPointer<TPlugInTestBrowserForm> browser;
  TShellServicesDouble* services = nullptr;
  TPreferencesDouble* preferences = nullptr;
};
