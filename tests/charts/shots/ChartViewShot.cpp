// Shows the chart view's demo analysis form (weekly loads of three resources,
// a grid over the buckets above the chart) with a point clicked, and saves a
// picture of its window as the PNG file named on the command line; a second
// argument "month" buckets by month. Run under xvfb-run.

#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <cstdio>

#include "tests/charts/ChartViewDemoForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [month]\n", argv[0]);
    return 2;
  }
  const bool month = argc > 2 && QString::fromLocal8Bit(argv[2]) == "month";
  TChartViewDemoForm demo(month ? ovgrOneMonth : ovgrOneWeek);
  demo.form.Show();
  demo.view.SetActive(true);
  int result = 1;
  QTimer::singleShot(400, [&] {
    demo.chart->AddSelection(demo.chart->Series(1), 2);
  });
  QTimer::singleShot(900, [&] {
    const QPixmap shot = demo.form.screen()->grabWindow(demo.form.winId());
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    app.quit();
  });
  app.exec();
  return result;
}
