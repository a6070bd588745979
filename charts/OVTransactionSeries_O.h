#pragma once
// TOVTransactionSeries: the gantt machinery on its side. Each point is a
// supply or demand transaction drawn as a thin bar at its date from its foot
// (Y) to its quantity ("End"), with a small mark on top that shows the kind
// of transaction. TOVTransactionLinkSeries draws allocations between
// transactions from bar foot to bar foot.

#include <cstdint>

#include "charts/OVGanttSeries_O.h"

class OVORVANE20_EXPORT TOVTransactionData : public TOVGanttData {
  OV_CLASS(TOVTransactionData, TOVGanttData)
 public:
  // Selects the mark on the bar: 1 to 4 and 6; others draw none.
  uint8_t TransactionType = 0;
};

class OVORVANE20_EXPORT TOVTransactionSeriesIntfObject : public TOVChartSeriesImpl {
  OV_CLASS(TOVTransactionSeriesIntfObject, TOVChartSeriesImpl)
 public:
  using TOVChartSeriesImpl::TOVChartSeriesImpl;
  using TOVChartSeriesImpl::AddXYInfinite;
  // A transaction at date x of type y with id z and quantity w, a
  // rectangle; the flag is not used.
  int AddXYInfinite(double x, double y, double z, double w, bool infinite, const QString& label,
                    TColor color) override;
  TPoint GetPointSize() override;
};

class OVORVANE20_EXPORT TOVTransactionSeries : public TOVGanttSeries {
  OV_CLASS(TOVTransactionSeries, TOVGanttSeries)
 public:
  explicit TOVTransactionSeries(TComponent* owner);

  // The bars grow downwards from their foot.
  bool Downward = false;

  TOVGanttData* CreateGanttDataObject() override;
  // start: the transaction type; end: the bar's top (the quantity); y: the
  // date. The foot is 0.
  int AddGanttWithColor(double start, double end, double y, const QString& label, int id, TOVGanttShape shape,
                        TColor color) override;
  TOVTransactionData* GetTransactionData(int index) const;
  void DrawValue(QPainter& painter, int index) override;
  bool ClickedPointer(int index, int x0, int y0, int x, int y) const override;

 protected:
  // The date, and from the foot to the top whichever way the bar goes.
  void BlockExtent(int index, double& minX, double& maxX, double& minY, double& maxY) const override;

 private:
  void DrawTypeMark(QPainter& painter, int type, int x, int top) const;
};

class OVORVANE20_EXPORT TOVTransactionLinkSeries : public TOVLinkSeries {
  OV_CLASS(TOVTransactionLinkSeries, TOVLinkSeries)
 public:
  using TOVLinkSeries::TOVLinkSeries;
  void DrawValue(QPainter& painter, int index) override;
  bool ClickedPointer(int index, int x0, int y0, int x, int y) const override;

 private:
  // The feet of link i's two bars.
  void Feet(int index, QPoint& source, QPoint& target) const;
};
