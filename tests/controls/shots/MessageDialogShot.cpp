// Shows a confirmation dialog and saves a picture of its window as the PNG
// file named on the command line, then closes it. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "controls/OVLocalizedMessageDialogs_UNT.h"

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
  LocMessageDlg("The plan has changed since it was opened.\nSave the changes before closing?", mtConfirmation,
                {mbYes, mbNo, mbCancel}, 0);
  return result;
}
