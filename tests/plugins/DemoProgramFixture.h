#pragma once
// The program's main window on a profile the build writes, logged on as the
// demo's planner (or another of its users) to a fresh copy of the small demo
// database, among the modules of the default profile (and any others named)
// registered from the build. Every modal dialog is answered, by default with
// OK after its text is kept.

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

#include "orvane/server/Server.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/data/DemoDatabase.h"
#include "tests/plugins/ProfileModules.h"
#include "tests/support/DatabaseStore.h"

class TDemoProgramBrowser : public TOVQuorvinBrowserForm {
  OV_CLASS(TDemoProgramBrowser, TOVQuorvinBrowserForm)
 public:
  using TOVQuorvinBrowserForm::TOVQuorvinBrowserForm;
  // The demo's user the window logs on as.
  static inline const char* UserName = orvane::demo::kPlanner;

 protected:
  QStringList CommandLineArguments() override {
    return {QStringLiteral("OVQuorvin"), QStringLiteral("/Autologon"), QStringLiteral("/HostName:"),
            QStringLiteral("/DatabaseName:demo"), QStringLiteral("/UserName:") + QString::fromLatin1(UserName),
            QStringLiteral("/UserPassword:")};
  }
  void TerminateApplication() override {}
};
inline const TFormResourceRegistration demoProgramBrowserResource(TDemoProgramBrowser::StaticClass(),
                                                                  [](TComponent&) {});

// Runs the posted work, for at least ms milliseconds.
inline void Settle(int ms = 0) {
  QElapsedTimer timer;
  timer.start();
  do {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  } while (timer.elapsed() < ms);
}

class DemoProgramTest : public ::testing::Test {
 protected:
  // Makes the demo, imports the registry file and shows the main window.
  void StartProgram(const QString& registryFile, std::initializer_list<const char*> otherModules = {}) {
    ASSERT_TRUE(m_registryDir.isValid() && m_programDir.isValid() && m_dataDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    qputenv("ORVANE_DATA_DIR", QFile::encodeName(m_dataDir.path()));
    // The users of the databases a test makes need no costly hashes (PasswordHashTest checks the programs' cost).
    orvane::SetPasswordHashCost(orvane::PasswordHashCost::Lowest);
    orvane::EmbeddedServer::Instance().Start();
    ASSERT_NO_FATAL_FAILURE(
        CopyStoredDatabase(QStringLiteral("program-demo"), m_dataDir.filePath(QStringLiteral("demo.odb")), [this] {
          QString error;
          ASSERT_EQ(MakeSmallDemo(QDir(m_dataDir.path()), kDemoPassword, &error), 0) << error.toStdString();
          orvane::EmbeddedServer::Instance().Start();  // closes the new database
        }));
    orvane::EmbeddedServer::Instance().Start();
    qputenv(UserPasswordVariable, kDemoPassword.toUtf8());

    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) { return Answer(dialog); });
    ASSERT_EQ(ImportRegistryFileOnce(registryFile), TOVRegistryImport::Imported);
    auto registerModule = [](const char* module) {
      using TDllRegisterServer = HRESULT (*)();
      const QString path = QStringLiteral(OV_MODULE_DIR "/lib%1.so").arg(QLatin1String(module));
      return reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(path, "DllRegisterServer"))();
    };
    for (const char* module : kProfileModules) ASSERT_EQ(registerModule(module), S_OK) << module;
    for (const char* module : otherModules) ASSERT_EQ(registerModule(module), S_OK) << module;
    TRegistry user;
    ASSERT_TRUE(user.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true));
    user.WriteString(QStringLiteral("Pref Initialized"), QStringLiteral("1"));
    user.WriteString(QStringLiteral("Did You Know At Start-Up"), QStringLiteral("0"));

    browser = TOVForm::Create<TDemoProgramBrowser>(nullptr);
    browser->Show();
    Settle();
  }
  void TearDown() override {
    if (browser) {
      browser->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (browser) browser->Free();
    }
    GBrowserForm.Reset();
    m_hook.reset();
    qunsetenv(UserPasswordVariable);
    for (const char* name : {"OV_PROGRAM_DIR", "OV_REGISTRY_DIR", "ORVANE_DATA_DIR"}) qunsetenv(name);
  }
  virtual int Answer(const TModalDialog& dialog) {
    Dialogs << dialog.Text;
    return int(mrOk);
  }

  QPointer<TDemoProgramBrowser> browser;
  QStringList Dialogs;

 private:
  inline static const QString kDemoPassword = QStringLiteral("Pl4nner-Demo");
  QTemporaryDir m_registryDir, m_programDir, m_dataDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
