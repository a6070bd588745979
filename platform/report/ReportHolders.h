#pragma once
// Band holders: a chart and a tree of the report's own, painted into the
// holder's rectangle when its band prints.

#include <memory>

#include "platform/chart/Chart.h"
#include "platform/report/Report.h"
#include "platform/tree/Tree.h"

// The chart a report prints; never shown on screen.
class OVORVANE20_EXPORT TQRDBChart : public TCustomChart {
  OV_CLASS(TQRDBChart, TCustomChart)
 public:
  explicit TQRDBChart(TComponent* owner) : TCustomChart(owner) {}
};

class OVORVANE20_EXPORT TQRChart : public TQRPrintable {
  OV_CLASS(TQRChart, TQRPrintable)
 public:
  explicit TQRChart(TComponent* owner);
  ~TQRChart() override;
  TQRDBChart* Chart() const { return m_chart.get(); }
  void Print(QPainter& painter, const QRect& bandRect) override;

 private:
  std::unique_ptr<TQRDBChart> m_chart;
};

// The tree a report prints; never shown on screen.
class OVORVANE20_EXPORT TQuickReportTree : public TTree {
  OV_CLASS(TQuickReportTree, TTree)
 public:
  explicit TQuickReportTree(TComponent* owner) : TTree(owner) {}
};

class OVORVANE20_EXPORT TQRTree : public TQRPrintable {
  OV_CLASS(TQRTree, TQRPrintable)
 public:
  explicit TQRTree(TComponent* owner);
  ~TQRTree() override;
  TQuickReportTree* Tree() const { return m_tree.get(); }
  int Zoom = 100;
  void Print(QPainter& painter, const QRect& bandRect) override;

 private:
  std::unique_ptr<TQuickReportTree> m_tree;
};
