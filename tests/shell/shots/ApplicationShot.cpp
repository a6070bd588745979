// Starts the program's main window on the default profile (in a registry of
// its own) and saves, beside the PNG named on the command line:
//   <name>.png            the main window as it starts, the Applets tool in the bar;
//   <name>-placeholder.png a document reopened with an applet whose verb is gone;
//   <name>-windows.png, <name>-history.png  the two tools not built yet;
//   <name>-page.png       a preference page opened into a view;
//   <name>-options.png, <name>-scripting.png  the two dialogs not built yet.
// Run under xvfb-run.

#include <cstdio>

#include "plugins/application/OVApplicationPlugIn_CO.h"
#include "shell/OVDocumentForm_FRM.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "tests/shell/shots/ShotForms.h"
#include "tests/shell/shots/ShotSupport.h"

namespace {

// The window that is not the main window nor a document, shown last.
QWidget* NewestWindow(QWidget* besides) {
  QWidget* found = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != besides && window->isVisible() && !dynamic_cast<TOVDocumentForm*>(window)) found = window;
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  TShotStart start(argc, argv);
  if (!start.Ready()) return argc < 3 ? 2 : 1;
  auto* browser = TOVForm::Create<TOVQuorvinBrowserForm>(nullptr);
  browser->SetBounds(10, 10, 900, 600);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    ComPtr<IOVBrowserForm> intf = QueryTo<IOVBrowserForm>(browser->GetFormControlerInterface());
    bool saved = SaveWindow(browser, start.Picture());

    // An applet of a plug-in the program does not load, saved with the document's layout.
    browser->CloseAllDocuments();
    Settle();
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Weekly plan"), false, {});
    Settle();
    ComPtr<IOVViewForm> view = document->NewView(QStringLiteral("Orders"));
    TOVForm::Create<TShotApplet>(TOVContainedFormArgs{QStringLiteral("Orders"), QueryTo<IOVContainerForm>(view.get()),
                                                      ShotAppletPlugIn(), 1, {}},
                                 QStringList{"PO-1001  Bearings   400"})
        ->Show();
    Settle();
    browser->CloseAllDocuments();
    Settle();
    document = browser->OpenDocument(QStringLiteral("Weekly plan"), false, {});
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-placeholder.png"))) && saved;

    auto asMainWindow = [&] { return static_cast<IDispatch*>(intf.get()); };
    intf->ExecuteVerb(WindowsToolVerbGUID, asMainWindow());
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-windows.png"))) && saved;
    intf->ExecuteVerb(NavigationHistoryToolVerbGUID, asMainWindow());
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-history.png"))) && saved;

    ComPtr<IOVViewForm> pageView = document->NewView(QStringLiteral("Display"));
    Settle();
    intf->ExecuteVerb(DisplayPreferencesVerbGUID, pageView.get());
    Settle();
    saved = SaveWindow(browser, start.PictureBeside(QStringLiteral("-page.png"))) && saved;

    {
      bool dialogSaved = false;
      TModalDialogHookScope hook([&](const TModalDialog& dialog) {
        if (dialog.Window) dialogSaved = SaveWindow(dialog.Window, start.PictureBeside(QStringLiteral("-options.png")));
        return int(mrOk);
      });
      intf->ExecuteVerb(OptionsVerbGUID, asMainWindow());
      saved = dialogSaved && saved;
    }
    intf->ExecuteVerb(ScriptingVerbGUID, asMainWindow());
    Settle();
    QWidget* scripting = NewestWindow(browser);
    saved = scripting && SaveWindow(scripting, start.PictureBeside(QStringLiteral("-scripting.png"))) && saved;
    std::printf("saved: %s\n", saved ? "all" : "not all");
    result = saved ? 0 : 1;
    QCoreApplication::exit(0);  // quit() would ask the windows, which may refuse
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}
