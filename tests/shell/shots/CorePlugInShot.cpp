// Starts the program's main window on the default profile (in a registry of
// its own) and saves the PNG named on the command line: a document view
// holding the core plug-in's colour preferences page, opened by its verb
// GUID, in the form this version has. Run under xvfb-run.

#include <cstdio>

#include "plugins/core/OVCorePlugIn_CO.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "tests/shell/shots/ShotForms.h"
#include "tests/shell/shots/ShotSupport.h"

int main(int argc, char** argv) {
  TShotStart start(argc, argv);
  if (!start.Ready()) return argc < 3 ? 2 : 1;
  auto* browser = TOVForm::Create<TShotBrowserForm>(nullptr);
  browser->SetBounds(10, 10, 900, 600);
  browser->Show();
  int result = 1;
  WhenStartedUp(browser, [&] {
    ComPtr<IOVBrowserForm> intf = QueryTo<IOVBrowserForm>(browser->GetFormControlerInterface());
    const bool loaded = intf->FindPlugInByGUID(CorePlugInGUID) != nullptr;
    std::printf("core plug-in loaded: %s\n", loaded ? "yes" : "no");
    browser->CloseAllDocuments();
    Settle();
    ComPtr<IOVDocumentForm> document = browser->OpenDocument(QStringLiteral("Colours"), false, {});
    Settle();
    ComPtr<IOVViewForm> view = document->NewView(QStringLiteral("Colors"));
    Settle();
    const bool opened = !intf->ExecuteVerb(ColorPreferencesVerbGUID, view.get()).IsNull();
    Settle();
    const bool saved = SaveWindow(browser, start.Picture());
    std::printf("opened: %s, saved: %s\n", opened ? "yes" : "no", saved ? "yes" : "no");
    result = loaded && opened && saved ? 0 : 1;
    QCoreApplication::exit(0);  // quit() would ask the windows, which may refuse
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}
