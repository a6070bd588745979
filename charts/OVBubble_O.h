#pragma once
// TOVBubbleSeries: bubbles with a radius ratio, a radius filter and an
// importance threshold that hide small or less important bubbles, an axis
// range that covers the bubbles and a hit test from the topmost bubble down.

#include <functional>

#include "charts/OVChartSeriesIntf_UNT.h"

class OVORVANE20_EXPORT TOVBubbleSeriesIntfObject : public TOVChartSeriesImpl {
  OV_CLASS(TOVBubbleSeriesIntfObject, TOVChartSeriesImpl)
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  using TOVChartSeriesImpl::AddXYInfinite;
  // A bubble at (x, y) with radius z; w and the flag are not used.
  int AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                    TColor color) override;
  TPoint GetPointSize() override;
};

using TSeriesClickPointerEvent = std::function<void(TChartSeries* series, int index, int x, int y)>;

class OVORVANE20_EXPORT TOVBubbleSeries : public TBubbleSeries {
  OV_CLASS(TOVBubbleSeries, TBubbleSeries)
 public:
  explicit TOVBubbleSeries(TComponent* owner);
  ~TOVBubbleSeries() override;

  IOVChartSeries* GetChartSeriesIntf() const;
  double RadiusRatio() const override { return m_radiusRatio; }
  void SetRadiusRatio(double ratio) { m_radiusRatio = ratio; }
  double RadiusFilter() const { return m_radiusFilter; }
  void SetRadiusFilter(double filter) { m_radiusFilter = filter; }
  int ZOrderValue() const { return m_zOrderValue; }
  void SetZOrderValue(int value) { m_zOrderValue = value; }

  double GetRadiusValue(int index) const { return RadiusValues().Value(index); }
  // Whether bubble i passes the radius filter and the importance threshold.
  bool IsVisible(int index) const;
  double MaxRadiusValue() const;
  double MinYValue() const override;
  double MaxYValue() const override;

  void DrawValue(QPainter& painter, int index) override;
  int Clicked(int x, int y) const override;
  // Only bubbles that IsVisible are hit.
  bool ClickedPointer(int index, int x0, int y0, int x, int y) const override;

  TSeriesClickPointerEvent OnClickPointer;

 protected:
  ComPtr<IOVChartSeries> m_intf;

 private:
  double m_radiusRatio = 1.0;
  double m_radiusFilter = 0;
  int m_zOrderValue = 0;
};
