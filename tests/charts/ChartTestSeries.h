#pragma once
// A line series that carries the series interface as the system's series do
// (their classes come with the line, bar, bubble and pie series); it counts
// the selection repaints and can claim a point size.

#include "charts/OVChartSeriesIntf_UNT.h"
#include "platform/chart/ChartSeries.h"

class TTestPointSizeImpl : public TOVChartSeriesImpl {
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  TPoint pointSize;
  TPoint GetPointSize() override { return pointSize; }
};

class TTestOrvaneSeries : public TLineSeries {
 public:
  explicit TTestOrvaneSeries(TComponent* owner = nullptr) : TLineSeries(owner) {
    m_impl = static_cast<TTestPointSizeImpl*>(CreateIntfObject<TTestPointSizeImpl>(this));
    m_impl->OnSelectionChange = [this](TOVChartSeriesImpl*) {
      ++selectionRepaints;
      Repaint();
    };
  }
  IOVChartSeries* Intf() const { return m_impl; }
  void SetPointSize(TPoint size) { m_impl->pointSize = size; }
  int selectionRepaints = 0;

 private:
  TTestPointSizeImpl* m_impl;  // kept alive by the series' companion reference
};
