// Shows a running star field for a second and saves a picture of its window
// as the PNG file named on the command line. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "foundation/OVLightSpeed.h"
#include "platform/vcl/Forms.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TForm form(nullptr);
  form.SetCaption("Star field");
  form.SetBounds(100, 100, 400, 300);
  auto* stars = new TOVLightSpeed(&form, &form);
  stars->SetAlign(alClient);
  stars->SetCenterX(200);
  stars->SetCenterY(150);
  stars->SetInterval(30);
  stars->SetActive(true);
  form.Show();
  int result = 1;
  QTimer::singleShot(1500, [&] {
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
