#pragma once
// The application plug-in's dialogs among the doubles of ApplicationTestSupport.h,
// with a private program folder and registry, the real scripter service on
// the program's Scripts folder when a test starts it, and a modal-dialog hook
// that records message texts and lets a test fill the dialogs it opens.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <functional>

#include "framework/OVExtDefs_UNT.h"
#include "framework/OVService_CO.h"
#include "services/scripter/OVScripterService_CO.h"
#include "tests/plugins/ApplicationTestSupport.h"

// The main window, which also answers the scripter service once it is started.
class TScriptingBrowser : public TApplicationBrowser {
  OV_CLASS(TScriptingBrowser, TApplicationBrowser)
 public:
  using TApplicationBrowser::TApplicationBrowser;
  ComPtr<IUnknown> Scripter;

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (iid == uuidof<IOVScripterService>() && Scripter) return Scripter->QueryInterface(iid, obj) == S_OK;
    return TApplicationBrowser::GetInterface(iid, obj);
  }
};

class TScriptingManager : public TImplements<TInterfacedObject, IOVServiceManager> {
  OV_CLASS(TScriptingManager, TInterfacedObject)
 public:
  void RegisterService(IOVService*) override {}
  void UserPreferencesChange() override {}
  void AllServiceLoaded() override {}
  int32_t Get_ServiceCount() override { return 0; }
  ComPtr<IOVService> Get_Services(int32_t) override { return {}; }

 protected:
  bool GetInterface(const TGUID& iid, void** obj) override {
    if (TImplements::GetInterface(iid, obj)) return true;
    return iid == uuidof<IOVBrowserForm>() && g_applicationBrowser &&
           g_applicationBrowser->QueryInterface(iid, obj) == S_OK;
  }
};

class ApplicationDialogsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    qputenv("OV_REGISTRY_DIR", m_dir.path().toLocal8Bit());
    qputenv("OV_PROGRAM_DIR", m_dir.path().toLocal8Bit());
    services = new TApplicationServices;
    m_servicesHold = services->GetUnknown();
    browser = new TScriptingBrowser(services->GetUnknown());
    g_applicationBrowser = ComPtr<IOVBrowserForm>(static_cast<IOVBrowserForm*>(browser));
    host = TOVForm::Create<TApplicationHostForm>(nullptr);
    host->Show();
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      if (dialog.Window && dynamic_cast<TForm*>(dialog.Window) && OnDialog) {
        const int answer = OnDialog(dynamic_cast<TForm*>(dialog.Window));
        if (answer >= 0) return answer;
      }
      Dialogs << dialog.Text;
      return Answer;
    });
    application = new TOVApplicationPlugIn;
    m_applicationHold = ComPtr<IOVPlugIn>(application->Intf());
    browser->PlugIns.push_back(m_applicationHold);
    m_applicationHold->PlugInInit(VarArrayOf({OleVariant(g_applicationBrowser)}));
  }
  void TearDown() override {
    for (QPointer<TOVContainedForm>& form : m_made)
      if (form) form->ContainedInterface()->Close();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (Scripter) {
      browser->Scripter.Reset();
      Scripter->CleanUp();
      Scripter.Reset();
    }
    m_manager.Reset();
    browser->PlugIns.clear();
    m_hook.reset();
    host->Free();
    m_applicationHold.Reset();
    g_applicationBrowser.Reset();
    GBrowserForm.Reset();
    qunsetenv("OV_REGISTRY_DIR");
    qunsetenv("OV_PROGRAM_DIR");
  }

  // The real scripter service on the program's Scripts folder, after the
  // files a test wrote there.
  void StartScripter() {
    m_manager = new TScriptingManager;
    Scripter = new TOVScripterService;
    ASSERT_TRUE(Scripter->ServiceInit(m_manager.get(), OleVariant::Null()));
    browser->Scripter = Scripter->GetUnknown();
    Scripter->AllServiceLoaded();
  }
  QString Scripts() const { return m_dir.path() + QStringLiteral("/Scripts"); }
  void WriteScript(const QString& name, const QByteArray& text) {
    QDir().mkpath(Scripts());
    QFile f(Scripts() + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }
  QByteArray ReadScript(const QString& name) const {
    QFile f(Scripts() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  OleVariant Host() const {
    ComPtr<IOVContainerForm> container;
    host->FormControler()->QueryInterface(uuidof<IOVContainerForm>(), container.OutPtr());
    return OleVariant(container);
  }
  // The form the verb made into the host, closed at the end of the test.
  template <class T>
  T* Execute(const QString& verbGUID) {
    auto* form = dynamic_cast<T*>(FormOf(m_applicationHold->FindVerbByGUID(verbGUID)->Execute(Host())));
    m_made.emplace_back(form);
    return form;
  }
  void Closed(TOVContainedForm* form) { form->ContainedInterface()->Close(); }

  TApplicationServices* services = nullptr;
  TScriptingBrowser* browser = nullptr;
  TApplicationHostForm* host = nullptr;
  TOVApplicationPlugIn* application = nullptr;
  ComPtr<TOVScripterService> Scripter;
  QStringList Dialogs;  // texts of the message boxes shown
  int Answer = mrYes;
  // Answers a dialog window itself (fills and clicks it); -1 leaves it to the record.
  std::function<int(TForm*)> OnDialog;

 private:
  QTemporaryDir m_dir;
  ComPtr<IUnknown> m_servicesHold;
  ComPtr<IOVPlugIn> m_applicationHold;
  ComPtr<TScriptingManager> m_manager;
  std::unique_ptr<TModalDialogHookScope> m_hook;
  std::vector<QPointer<TOVContainedForm>> m_made;
};
