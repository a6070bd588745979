// Shows a business chart with three line series on a date axis, its walls
// and gradient, a selected series, the data marker, a time fence and a
// threshold line, the popup menu open, a point's hint and a legend beside
// the chart, and saves a picture of the screen as the PNG file named on the
// command line. Run under xvfb-run -s "-screen 0 1280x1024x24".

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <cmath>
#include <cstdio>

#include "charts/OVChartLegend_CMP.h"
#include "charts/OVChartUtils_UNT.h"
#include "charts/OVChart_CMP.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SysUtils.h"

namespace {

// A line series with the interface that draws its selection thicker in the
// selection colour, as the system's line series do.
class TShotSeries : public TLineSeries {
 public:
  TShotSeries() : TLineSeries(nullptr) { m_intf = CreateIntfObject(this); }
  IOVChartSeries* Intf() const { return m_intf; }
  void DrawAllValues(QPainter& painter) override {
    const TColor color = SeriesColor();
    if (m_intf->GetSelected()) {
      SetLinePenWidth(5);
      SetSeriesColor(GetSelectedColor(color));
      TLineSeries::DrawAllValues(painter);
      SetSeriesColor(color);
    }
    SetLinePenWidth(m_intf->GetSelected() ? 2 : 1);
    TLineSeries::DrawAllValues(painter);
  }

 private:
  IOVChartSeries* m_intf;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
    return 2;
  }
  TOVChart chart(nullptr);
  chart.resize(900, 560);
  chart.move(20, 20);
  chart.Title().Text = QStringList{QStringLiteral("Projected inventory")};
  chart.Gradient() = {true, clWhite, RGB(64, 128, 128), gdBottomTop};
  chart.SetView3D(true);
  chart.SetChart3DPercent(15);
  chart.BottomAxis()->SetDateTime(true);
  chart.BottomAxis()->SetDateTimeFormat(QStringLiteral("mmm d"));
  chart.BottomAxis()->Title().Caption = QStringLiteral("Day");
  chart.LeftAxis()->Title().Caption = QStringLiteral("Units");
  chart.DataMarker().Visible = true;
  chart.SelectionMode = ovslSameSeries;

  const TColor colors[] = {clNavy, RGB(200, 40, 40), RGB(0, 130, 0)};
  const QString titles[] = {QStringLiteral("Site 1"), QStringLiteral("Site 2"), QStringLiteral("Site 3")};
  std::vector<std::unique_ptr<TShotSeries>> series;
  const double start = EncodeDate(2026, 3, 1);
  for (int s = 0; s < 3; ++s) {
    auto line = std::make_unique<TShotSeries>();
    line->SetTitle(titles[s]);
    line->SetSeriesColor(colors[s]);
    line->Pointer().Visible = true;
    line->Pointer().HorizSize = line->Pointer().VertSize = 2;
    for (int d = 0; d < 60; ++d)
      line->AddXY(start + d, 200 + 60 * s + 50 * std::sin((d + 9 * s) / 7.0) + (d * (s + 1)) % 13);
    line->SetParentChart(&chart);
    series.push_back(std::move(line));
  }
  chart.AddSelection(series[1].get());
  chart.SetDataMarker(series[2].get(), 40);

  TOVStaticLine* fence = chart.StaticLines().Add();
  fence->Name = QStringLiteral("FrozenTimeFence");
  fence->SetCaption(QStringLiteral("Frozen time fence"));
  fence->SetAxis(ovslaBottomAxis);
  fence->SetValue(start + 14);
  fence->SetPen({true, RGB(230, 120, 0), 2, Qt::SolidLine});
  TOVStaticLine* threshold = chart.StaticLines().Add();
  threshold->Name = QStringLiteral("Threshold");
  threshold->SetCaption(QStringLiteral("Threshold"));
  threshold->SetAxis(ovslaLeftAxis);
  threshold->SetValue(300);
  threshold->SetPen({true, RGB(220, 0, 160), 1, Qt::DashLine});

  TOVChartLegend legend(nullptr);
  legend.setWindowFlag(Qt::FramelessWindowHint);
  legend.resize(200, 120);
  legend.move(930, 20);
  legend.SetOrientation(ovloVertical);
  legend.SetChart(&chart);
  legend.show();

  TPopupMenu menu(nullptr);
  auto* own = new TMenuItem(&menu);
  own->SetCaption(QStringLiteral("Show Grid"));
  menu.Items()->Add(own);
  chart.SetPopupMenu(&menu);
  chart.EnabledMenu().CopyData = true;
  chart.FillDefaultMenuItems();
  chart.show();

  int result = 1;
  QTimer::singleShot(500, [&] {
    const QPoint at = chart.mapToGlobal(QPoint(600, 200));
    menu.Popup(at.x(), at.y());
  });
  QTimer::singleShot(1000, [&] {
    // The hint of a point of the selected series, as the pointer resting there shows it.
    const int index = 25;
    const QPoint point = chart.Calculate3DPosition(series[1]->CalcXPosValue(series[1]->XValues().Value(index)),
                                                   series[1]->CalcYPosValue(series[1]->YValues().Value(index)),
                                                   series[1]->ZOrder() * chart.SeriesDepth());
    QCursor::setPos(chart.mapToGlobal(point));
    chart.SetShowHint(true);
    chart.CheckHint(point.x(), point.y());
    chart.ProcessHint();
  });
  QTimer::singleShot(1500, [&] {
    const QPixmap shot = chart.screen()->grabWindow(0, 0, 0, 1160, 620);
    result = shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
    if (menu.Menu()) menu.Menu()->close();
    app.quit();
  });
  app.exec();
  return result;
}
