// Starts the program's main window on the default profile (in a registry of
// its own), and saves a picture of it as the PNG file named on the command
// line once start-up has completed. Run under xvfb-run.

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <cstdio>

#include "platform/vcl/AppObjects.h"
#include "shell/OVQuorvinBrowserForm_FRM.h"
#include "shell/OVRegSemaphores_UNT.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OVQuorvin.reg picture.png\n", argv[0]);
    return 2;
  }
  QTemporaryDir registry;
  qputenv("OV_REGISTRY_DIR", registry.path().toLocal8Bit());
  TApplicationHost host(argc, argv);
  if (ImportRegistryFileOnce(QString::fromLocal8Bit(argv[1])) != TOVRegistryImport::Imported) return 1;
  auto* browser = TOVForm::Create<TOVQuorvinBrowserForm>(nullptr);
  browser->Show();
  int result = 1;
  QTimer::singleShot(1500, [&] {
    const QPixmap shot = browser->screen()->grabWindow(browser->winId());
    result = shot.save(QString::fromLocal8Bit(argv[2]), "PNG") && browser->StartupCompleted ? 0 : 1;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  browser->Free();
  return result;
}
