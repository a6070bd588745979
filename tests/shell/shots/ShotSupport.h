#pragma once
// What the main-window shots share. They start on a registry of their own:
// the modules the build registers for the program (OV_SHOT_PROGRAM_MODULES)
// and the extra ones a shot names are registered there first, from the
// build's module folder (a module that does not load raises).

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <cstdio>
#include <functional>

#include "platform/registry/ComRegistration.h"
#include "platform/registry/Registry.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Dialogs.h"
#include "shell/OVBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"
#include "shell/OVShellConsts_UNT.h"
#include "tests/framework/ContainedFormDoubles.h"
#include "tests/shell/WithoutObjectServer.h"

// The product's main window as the shots show it, on no object server.
class TShotBrowserForm : public TWithoutObjectServer<> {
  OV_CLASS(TShotBrowserForm, TOVQuorvinBrowserForm)
 public:
  using TWithoutObjectServer::TWithoutObjectServer;
};
inline const TFormResourceRegistration shotBrowserResource(TShotBrowserForm::StaticClass(), [](TComponent&) {});

// The plug-in the shots' applets come from: an applet inside a view names
// its verb when the document saves its layout. Its one verb is number 1.
inline ComPtr<IOVPlugIn> ShotAppletPlugIn() {
  static const ComPtr<IOVPlugIn> plugIn = [] {
    auto* made = new TPlugInDouble;
    made->AddVerb(QStringLiteral("{5D0C7A10-4E21-4B8E-9C3A-00000000A0F1}"));
    return ComPtr<IOVPlugIn>(static_cast<IOVPlugIn*>(made));
  }();
  return plugIn;
}

inline bool RegisterShotModules(const QStringList& extra = {}) {
  using TDllRegisterServer = HRESULT (*)();
  for (const QString& name : QString::fromLatin1(OV_SHOT_PROGRAM_MODULES).split(QLatin1Char(',')) + extra) {
    const QString path = QStringLiteral(OV_SHOT_MODULE_DIR "/lib%1.so").arg(name);
    if (reinterpret_cast<TDllRegisterServer>(LoadComModuleEntry(path, "DllRegisterServer"))() != S_OK) return false;
  }
  return true;
}

// Runs body from the event loop once the main window has completed its
// start-up, or after about ten seconds: run from a loop nested in the
// start-up, its exit would come before the main loop and not end it.
inline void WhenStartedUp(const TOVBrowserForm* browser, const std::function<void()>& body, int triesLeft = 20) {
  QTimer::singleShot(500, [=] {
    if (browser->StartupCompleted || triesLeft == 0) body();
    else WhenStartedUp(browser, body, triesLeft - 1);
  });
}

// The start every shot makes: a registry of its own, the application, each
// message on the way printed and answered (so that the picture still comes),
// the program's registry file (argument 1) imported and the modules
// registered. Ready() is false, with the reason printed, when any of it failed.
class TShotStart {
 public:
  TShotStart(int& argc, char** argv, const QStringList& extraModules = {})
      : m_host(argc, argv),
        m_answer([](const TModalDialog& dialog) {
          std::fprintf(stderr, "dialog: %s | %s\n", qPrintable(dialog.Caption), qPrintable(dialog.Text));
          return int(mrOk);
        }) {
    if (argc < 3) {
      std::fprintf(stderr, "usage: %s OVQuorvin.reg picture.png\n", argv[0]);
      return;
    }
    m_picture = QString::fromLocal8Bit(argv[2]);
    m_ready = ImportRegistryFileOnce(QString::fromLocal8Bit(argv[1])) == TOVRegistryImport::Imported &&
              RegisterShotModules(extraModules) && NoStartUpMessages();
  }
  bool Ready() const { return m_ready; }
  // The picture named on the command line, and one beside it: <name>suffix.
  const QString& Picture() const { return m_picture; }
  QString PictureBeside(const QString& suffix) const {
    const QFileInfo file(m_picture);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + suffix;
  }

 private:
  // Preferences set up already and no start-up tips, so nothing covers the window.
  static bool NoStartUpMessages() {
    TRegistry user;
    if (!user.OpenKey(ClientRegistryKey + QStringLiteral("\\Preferences"), true)) return false;
    user.WriteString(QStringLiteral("Pref Initialized"), QStringLiteral("1"));
    user.WriteString(QStringLiteral("Did You Know At Start-Up"), QStringLiteral("0"));
    return true;
  }
  QTemporaryDir m_registry;
  const bool m_registryUsed = qputenv("OV_REGISTRY_DIR", m_registry.path().toLocal8Bit());  // before the host
  TApplicationHost m_host;
  TModalDialogHookScope m_answer;
  QString m_picture;
  bool m_ready = false;
};

// Lets the posted work of the windows run.
inline void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// A picture of the window, or of the whole screen (with menus open).
inline bool SaveWindow(QWidget* window, const QString& fileName) {
  window->show();
  QCoreApplication::processEvents();
  return window->screen()->grabWindow(window->winId()).save(fileName, "PNG");
}
inline bool SaveScreen(const QString& fileName) {
  QCoreApplication::processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(0).save(fileName, "PNG");
}
