/*
 * Lets chart tests build a small chart, drive it with synthetic mouse input and look at the drawn
 * pixels. Click goes through Drag and Drag through SendMouse, which delivers its event
 * synchronously, so a test can check the result as soon as the call returns. The series reports
 * selection changes to its own counter.
 */
#pragma once
// A line series that carries the series interface and counts its selection
// repaints; a flat chart without legend or title; pixel and mouse helpers.

#include <QtGui/QImage>
#include <memory>

#include "charts/OVChartSeriesIntf_UNT.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"

class TTestOrvaneSeries : public TLineSeries {
 public:
  explicit TTestOrvaneSeries(TComponent* owner = nullptr) : TLineSeries(owner) {
    // static_cast is unchecked, so CreateIntfObject must return a TOVChartSeriesImpl here.
    m_impl = static_cast<TOVChartSeriesImpl*>(CreateIntfObject(this));
    m_impl->OnSelectionChange = [this](TOVChartSeriesImpl*) {
      ++selectionRepaints;
      Repaint();
    };
  }
  IOVChartSeries* Intf() const { return m_impl; }
  int selectionRepaints = 0;

 private:
  TOVChartSeriesImpl* m_impl;  // kept alive by the series' companion reference
};

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

// Mouse input as the window system sends it.
inline void SendMouse(QWidget& widget, QEvent::Type type, Qt::MouseButton button, QPoint pos,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Qt reports in buttons the state after the event, so a release no longer holds the button that
  // the button argument still names.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, buttons, modifiers);
  QApplication::sendEvent(&widget, &event);
}

inline void Drag(QWidget& widget, Qt::MouseButton button, QPoint from, QPoint to,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(widget, QEvent::MouseButtonPress, button, from, modifiers);
  SendMouse(widget, QEvent::MouseMove, button, to, modifiers);
  SendMouse(widget, QEvent::MouseButtonRelease, button, to, modifiers);
}

inline void Click(QWidget& widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Drag(widget, Qt::LeftButton, pos, pos, modifiers);
}

inline std::unique_ptr<TCustomChart> MakeChart(int width = 600, int height = 400) {
  auto chart = std::make_unique<TCustomChart>(nullptr);
  chart->resize(width, height);
  chart->SetView3D(false);
  chart->Legend().Visible = false;
  chart->Title().Text.clear();
  return chart;
}

// Both ends are inclusive as in QRect, where a width of 10 from 0 ends at 9; an empty rectangle
// gives false. The match is exact and includes alpha, so blended edge pixels do not count.
inline bool HasPixel(const QImage& image, const QRect& rect, QRgb rgb) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.valid(x, y) && image.pixel(x, y) == rgb) return true;
  return false;
}
