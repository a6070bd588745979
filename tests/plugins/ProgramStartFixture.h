/*
 * Brings the main window up for a test on its own temporary registry and program directories.
 * SetUp names the directories in the environment, hooks the modal dialogs, imports the profile,
 * registers its modules and writes two preferences, all before it creates the form, and then runs
 * the posted events once. A test finds the texts of the hooked dialogs in Dialogs and reaches
 * interfaces of the running form through Service. TearDown frees the form while the hook and the
 * environment still stand.
 */
#pragma once
// The program started on its default profile among the modules the profile
// lists, registered from the build; no object server, no dialogs shown.

#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "framework/OVExtDefs_UNT.h"
#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/plugins/ProfileModules.h"
#include "tests/shell/WithoutObjectServer.h"

class TStartTestBrowserForm : public TWithoutObjectServer<> {
  OV_CLASS(TStartTestBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TWithoutObjectServer::TWithoutObjectServer;

 protected:
  QStringList CommandLineArguments() override { return {QStringLiteral("OVQuorvin")}; }
  void TerminateApplication() override {}
};

inline const TFormResourceRegistration startTestBrowserResource(TStartTestBrowserForm::StaticClass(), [](TComponent&) {});

// Loads the module's library from the build directory and calls its DllRegisterServer entry; a
// name X is looked up as libX.so. Anything but S_OK counts as a failure, S_FALSE too.
inline bool RegisterModule(const char* name) {
  using TDllRegisterServer = HRESULT (*)();
  const QString path = QStringLiteral(OV_MODULE_DIR "/lib%1.so").arg(QLatin1String(name));
  return reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(path, "DllRegisterServer"))() == S_OK;
}

// Every caption of the items below menu, at any depth.
inline void CollectCaptions(TMenuItem* menu, QStringList& captions) {
  for (int i = 0; i < menu->Count(); ++i) {
    captions << menu->Items(i)->Caption();
    CollectCaptions(menu->Items(i), captions);
  }
}

class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_registryDir.isValid() && m_programDir.isValid());
    qputenv("OV_REGISTRY_DIR", m_registryDir.path().toLocal8Bit());
    qputenv("OV_PROGRAM_DIR", m_programDir.path().toLocal8Bit());
    // Installed before the form is created, so that a dialog of the start is answered with OK and
    // leaves its text for the test.
    m_hook = std::make_unique<TModalDialogHookScope>([this](const TModalDialog& dialog) {
      Dialogs << dialog.Text;
      return int(mrOk);
    });
    ASSERT_EQ(ImportRegistryFileOnce(QStringLiteral(OV_PROGRAM_REGISTRY_FILE)), TOVRegistryImport::Imported);
    for (const char* module : kProfileModules) ASSERT_TRUE(RegisterModule(module)) << module;
    TRegistry user;
    ASSERT_TRUE(user.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true));
    user.WriteString(QStringLiteral("Pref Initialized"), QStringLiteral("1"));
    user.WriteString(QStringLiteral("Did You Know At Start-Up"), QStringLiteral("0"));

    browser = TOVForm::Create<TStartTestBrowserForm>(nullptr);
    browser->Show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The QPointer is null when the form has already gone, which keeps it from being freed twice.
    if (browser) browser->Free();
    GBrowserForm.Reset();
    m_hook.reset();
    qunsetenv("OV_PROGRAM_DIR");
    qunsetenv("OV_REGISTRY_DIR");
  }
  template <class I>
  ComPtr<I> Service() {
    return QueryTo<I>(GBrowserForm.get());
  }

  QPointer<TStartTestBrowserForm> browser;
  QStringList Dialogs;

 private:
  QTemporaryDir m_registryDir, m_programDir;
  std::unique_ptr<TModalDialogHookScope> m_hook;
};
