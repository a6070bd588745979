// Shows a data component's default safecall report and saves a picture of
// its window as the PNG file named on the command line, then closes it. Run
// under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>

#include "data/OVDataSet_CMP_Proxy.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  int result = 1;
  QTimer::singleShot(1000, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) {
      std::fprintf(stderr, "no dialog on screen\n");
      app.exit(1);
      return;
    }
    const QPixmap shot = dialog->screen()->grabWindow(dialog->winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    dialog->close();
  });
  TOVSession session;
  session.SetName(QStringLiteral("PlanSession"));
  session.HandleSafeCallException(QStringLiteral("EOVDatabaseError"), QStringLiteral("The server went away"), 0x1A2B,
                                  QStringLiteral("TOVSessionInterface"), false);
  return result;
}
