// Paints a business chart with one line series of many points on a date axis
// onto a 1000 x 600 picture, then zooms into a tenth and pans it, and prints
// the milliseconds per repaint, per zoom step and per pan step (each step
// includes its repaint). Target: at most 16 ms per repaint of 100 000 points.
// Then paints a chart of 200 series whose legend is rebuilt at each drawing
// and prints the milliseconds per repaint.
// Usage: bench_chart_paint [points]   (default 100 000)

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChart_CMP.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr int kRepaints = 20;
constexpr int kSteps = 20;

double MsPer(QElapsedTimer& timer, int count) { return timer.nsecsElapsed() / 1e6 / count; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int points = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;

  TOVChart chart(nullptr);
  chart.resize(1000, 600);
  chart.BottomAxis()->SetDateTime(true);
  TLineSeries series(nullptr);
  series.SetParentChart(&chart);
  const double start = EncodeDate(2024, 1, 1);
  for (int i = 0; i < points; ++i) series.AddXY(start + i / 24.0, 100 + 50 * std::sin(i / 500.0) + (i % 7));
  QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
  auto repaint = [&] {
    QPainter painter(&image);
    chart.Draw(painter, image.rect());
  };
  repaint();  // warm up

  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kRepaints; ++i) repaint();
  const double paintMs = MsPer(timer, kRepaints);

  // Zoom into the middle tenth and back, step after step.
  const QRect r = chart.ChartRect();
  timer.restart();
  for (int i = 0; i < kSteps; ++i) {
    chart.ZoomRect(QRect(r.left() + r.width() * 45 / 100, r.top(), r.width() / 10, r.height()));
    repaint();
    chart.ResetZoom();
    repaint();
  }
  const double zoomMs = MsPer(timer, 2 * kSteps);

  chart.ZoomRect(QRect(r.left() + r.width() * 45 / 100, r.top(), r.width() / 10, r.height()));
  repaint();
  timer.restart();
  for (int i = 0; i < kSteps; ++i) {
    chart.ScrollBy(i < kSteps / 2 ? -10 : 10, 0);
    repaint();
  }
  const double panMs = MsPer(timer, kSteps);

  // A legend of 200 series, rebuilt by every drawing of its chart.
  constexpr int kLegendSeries = 200;
  TOVChart legendChart(nullptr);
  legendChart.resize(1000, 600);
  std::vector<std::unique_ptr<TLineSeries>> legendSeries;
  for (int s = 0; s < kLegendSeries; ++s) {
    auto line = std::make_unique<TLineSeries>(nullptr);
    line->SetTitle(QStringLiteral("#%1#Series %2").arg(kLegendSeries - s, 4, 10, QLatin1Char('0')).arg(s));
    line->SetSeriesColor(legendChart.CreateUniqueColor(s, true));
    for (int i = 0; i < 10; ++i) line->AddXY(i, s + i % 3);
    line->SetParentChart(&legendChart);
    legendSeries.push_back(std::move(line));
  }
  TOVChartLegend legend(nullptr);
  legend.resize(1000, 150);
  legend.SetOrientation(ovloBoth);
  legend.SetSorted(true);
  legend.SetChart(&legendChart);
  auto legendRepaint = [&] {
    QPainter painter(&image);
    legendChart.Draw(painter, image.rect());
  };
  legendRepaint();
  timer.restart();
  for (int i = 0; i < kRepaints; ++i) legendRepaint();
  const double legendMs = MsPer(timer, kRepaints);

  std::printf("bench_chart_paint: %d points, %.2f ms per repaint, %.2f ms per zoom step, %.2f ms per pan step%s\n",
              points, paintMs, zoomMs, panMs, paintMs <= 16 ? "" : " (above the 16 ms target)");
  std::printf("bench_chart_paint: legend of %d series, %.2f ms per repaint with the legend rebuilt\n", kLegendSeries,
              legendMs);
  return 0;
}
