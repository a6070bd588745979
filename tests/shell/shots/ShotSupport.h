#pragma once
// What the main-window shots share. They start on a registry of their own:
// the modules the build registers for the program (OV_SHOT_PROGRAM_MODULES)
// and the extra ones a shot names are registered there first, from the
// build's module folder (a module that does not load raises).

#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <functional>

#include "platform/registry/ComRegistration.h"
#include "shell/OVBrowserForm_FRM.h"
#include "tests/framework/ContainedFormDoubles.h"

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
// start-up, its quit would come before the main loop and not end it.
inline void WhenStartedUp(const TOVBrowserForm* browser, const std::function<void()>& body, int triesLeft = 20) {
  QTimer::singleShot(500, [=] {
    if (browser->StartupCompleted || triesLeft == 0) body();
    else WhenStartedUp(browser, body, triesLeft - 1);
  });
}
