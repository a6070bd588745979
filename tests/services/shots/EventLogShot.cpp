// Logs an error with the event-log service module (registered in a registry
// of its own, initialised with a service manager double whose main window
// contains the window) and saves a picture of "System Messages" as the PNG
// file named on the command line. Run under xvfb-run.

#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>

#include "platform/registry/ComRegistration.h"
#include "platform/vcl/AppObjects.h"
#include "tests/services/EventLogHostDoubles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  QTemporaryDir registry;
  qputenv("OV_REGISTRY_DIR", registry.path().toLocal8Bit());
  TApplicationHost host(argc, argv);
  using TDllRegisterServer = HRESULT (*)();
  auto registerServer = reinterpret_cast<TDllRegisterServer>(
      LoadComModuleEntry(QString::fromUtf8(OV_EVENT_LOG_MODULE), "DllRegisterServer"));
  if (registerServer() != S_OK) return 1;
  ComPtr<IOVEventLogService> log =
      CreateOleObject(QStringLiteral("OVEventLogService.OVEventLogService20")).Query<IOVEventLogService>();
  if (!log) return 1;
  ComPtr<TServiceManagerDouble> manager(new TServiceManagerDouble);
  TMainWindowHost mainWindow(*manager);
  if (!log.Query<IOVService>()->ServiceInit(manager.get(), OleVariant::Null())) return 1;
  log->LogEvent(4, QStringLiteral("Start-up completed."));
  log->LogEvent(3, QStringLiteral("Broadcast service: Error sending to subscriber!\nThe grid lost its data set\n"
                                  "Channel: {BF407151-EE1C-11D2-8FD8-0008C70A56B5}"));
  log->LogEvent(1, QStringLiteral("Framework safecall trap: \nTOVPlanApplet raised EAccessViolation at $0040A1B2: \n"
                                  "'Access violation at address 0040A1B2' \r\n\r\n"));
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == QStringLiteral("System Messages")) {
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      return window->screen()->grabWindow(window->winId()).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    }
  std::fprintf(stderr, "no System Messages window\n");
  return 1;
}
