#pragma once
// TOVBarZoomSeries: bars whose width follows the visible axis range, so that
// zooming in widens them; infinite bars get an arrow, selected ones a hatch.

#include "charts/OVChartSeriesIntf_UNT.h"

class OVORVANE20_EXPORT TOVBarZoomSeriesIntfObject : public TOVChartSeriesImpl {
  OV_CLASS(TOVBarZoomSeriesIntfObject, TOVChartSeriesImpl)
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  TPoint GetPointSize() override;
};

class OVORVANE20_EXPORT TOVBarZoomSeries : public TBarSeries {
  OV_CLASS(TOVBarZoomSeries, TBarSeries)
 public:
  explicit TOVBarZoomSeries(TComponent* owner);
  ~TOVBarZoomSeries() override;

  IOVChartSeries* GetChartSeriesIntf() const;
  int AddXY(double x, double y, const QString& label = {}, TColor color = clTeeColor);
  int AddXYInfinite(double x, double y, bool infinite, const QString& label = {}, TColor color = clTeeColor);

  // Sets the custom bar width from the axis range (run before the margins).
  void CalcCustomBarWidth();
  void CalcHorizMargins(int& left, int& right) override;
  void DrawValue(QPainter& painter, int index) override;
  void DrawSelectedPointer(QPainter& painter, int index);

 protected:
  ComPtr<IOVChartSeries> m_intf;

 private:
  TChartValueList* m_infinite;  // stays 0; the interface's list has the flags
};
