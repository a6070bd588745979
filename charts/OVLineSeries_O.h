#pragma once
// TOVLineSeries: a line with point markers; infinite points get an arrow
// instead of their marker, a selected series is drawn 2 pixels thicker and
// the marker size follows the date group mode.

#include <QtGui/QPolygon>

#include "charts/OVChartSeriesIntf_UNT.h"

// The nine-point arrow around (x, y): head half-width head, shaft half-width
// shaft, head height height and tail notch notch; pointing up, or down when
// down is set.
OVORVANE20_EXPORT QPolygon InfiniteArrow(int x, int y, int head, int shaft, int height, int notch, bool down);
// Releases the series' interface reference; an Exception raised meanwhile
// is shown as "Destroy error: " and its message, others pass on.
OVORVANE20_EXPORT void ReleaseSeriesIntf(ComPtr<IOVChartSeries>& intf);
// The interface; without one raises Exception "Interface not assigned!".
OVORVANE20_EXPORT IOVChartSeries* CheckedSeriesIntf(const ComPtr<IOVChartSeries>& intf);

class OVORVANE20_EXPORT TOVLineSeriesIntfObject : public TOVChartSeriesImpl {
  OV_CLASS(TOVLineSeriesIntfObject, TOVChartSeriesImpl)
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  TPoint GetPointSize() override;
  void SetGroupDependentAttributes(TOVGroupMode mode) override;
};

class OVORVANE20_EXPORT TOVLineSeries : public TLineSeries {
  OV_CLASS(TOVLineSeries, TLineSeries)
 public:
  explicit TOVLineSeries(TComponent* owner);
  ~TOVLineSeries() override;

  IOVChartSeries* GetChartSeriesIntf() const { return m_intf.get(); }
  int AddXY(double x, double y, const QString& label = {}, TColor color = clTeeColor);
  int AddXYInfinite(double x, double y, bool infinite, const QString& label = {}, TColor color = clTeeColor);

  void DrawAllValues(QPainter& painter) override;
  void DrawPointer(QPainter& painter, int x, int y, TColor color, int index) override;

 protected:
  ComPtr<IOVChartSeries> m_intf;

 private:
  int m_savedPenWidth = -1;  // the width before the first selected drawing
};
