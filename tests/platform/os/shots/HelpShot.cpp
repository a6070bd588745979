// Shows the program's help viewer with the welcome topic and saves a picture
// of its window as the PNG file named on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "platform/os/HHComp.h"
#include "platform/os/HelpViewer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  THtmlHelpGateway gateway(nullptr);
  gateway.SetChmFile(QStringLiteral("documentation/QuorvinHlp.chm"));  // the program's help set
  gateway.DisplayTopic(QStringLiteral("Welcome.htm"));
  THelpViewer* viewer = HelpViewerWindow();
  if (!viewer) {
    std::fprintf(stderr, "no help viewer\n");
    return 1;
  }
  viewer->move(60, 60);
  int result = 1;
  QTimer::singleShot(800, [&] {
    const QPixmap shot = viewer->screen()->grabWindow(viewer->winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
