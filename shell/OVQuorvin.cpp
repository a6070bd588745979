// The program: the application object, the main window, the message loop.

#include <QtCore/QPointer>

#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Forms.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVShellConsts_UNT.h"

int main(int argc, char** argv) {
  TApplicationHost host(argc, argv);
  Application().SetTitle(QString());
  Application().SetTitle(ApplicationTitle);
  int exitCode = 0;
  try {
    // Closing frees the window; a start that ended early leaves it to free here.
    QPointer<TOVQuorvinBrowserForm> browser = TOVForm::Create<TOVQuorvinBrowserForm>(nullptr);
    Application().SetMainForm(browser);
    Application().Run();
    if (browser) browser->Free();
  } catch (...) {
    Application().HandleException(nullptr);
    exitCode = 1;
  }
  return exitCode;
}
