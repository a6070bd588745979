// Makes the small demo database in a temporary folder and shows the setup
// matrix of its COLOUR class: first the class's own durations, then with the
// overrides of the resource that has some, which show in red. Saves the two
// pictures as the PNG files named on the command line. Run under xvfb-run.

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>

#include "tests/data/DemoSession.h"
#include "tests/pickers/SetupMatrixBinding.h"

namespace {

bool Grab(QWidget& window, const QString& file) {
  window.show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  return window.screen()->grabWindow(window.winId()).save(file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s class.png override.png\n", argv[0]);
    return 2;
  }
  TDemoSession demo;
  QString error;
  if (!demo.Open(orvane::demo::Size::Small, &error)) {
    std::fprintf(stderr, "no demo database: %s\n", qPrintable(error));
    return 1;
  }
  int result = 0;
  {
    TSetupMatrixBinding binding(demo.transaction.get());
    QWidget window;
    window.resize(520, 220);
    TOVSetupMatrixGrid grid(nullptr, &window);
    grid.setGeometry(8, 8, 504, 204);
    binding.Bind(grid);
    grid.SetDurUnit(ovduMin);
    if (!binding.Open(QStringLiteral("COLOUR"))) {
      std::fprintf(stderr, "no COLOUR class\n");
      return 1;
    }
    window.setWindowTitle(QStringLiteral("Setup matrix COLOUR"));
    grid.LoadMatrix();
    if (!Grab(window, QString::fromLocal8Bit(argv[1]))) result = 1;
    grid.UseOverride = true;
    grid.LoadMatrix();
    window.setWindowTitle(QStringLiteral("Setup matrix COLOUR of ") +
                          binding.resources->FieldByName(QStringLiteral("code"))->AsString());
    if (!Grab(window, QString::fromLocal8Bit(argv[2]))) result = 1;
  }
  return result;
}
