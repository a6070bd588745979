/*
 * Paints an owned chart or tree into the rectangle PrintRect derives from the band. The content is
 * resized first, then drawn between save and restore, and the frame goes on last, free of clip and
 * zoom.
 */
#include "platform/report/ReportHolders.h"

#include <QtGui/QPainter>

TQRChart::TQRChart(TComponent* owner) : TQRPrintable(owner), m_chart(std::make_unique<TQRDBChart>(nullptr)) {}

TQRChart::~TQRChart() = default;

void TQRChart::Print(QPainter& painter, const QRect& bandRect) {
  const QRect rect = PrintRect(bandRect);
  m_chart->resize(rect.size());
  painter.save();
  painter.setClipRect(rect);
  m_chart->Draw(painter, rect);
  painter.restore();
  Frame.Paint(painter, rect);
}

TQRTree::TQRTree(TComponent* owner) : TQRPrintable(owner), m_tree(std::make_unique<TQuickReportTree>(nullptr)) {}

TQRTree::~TQRTree() = default;

void TQRTree::Print(QPainter& painter, const QRect& bandRect) {
  const QRect rect = PrintRect(bandRect);
  m_tree->resize(rect.size());
  painter.save();
  if (Zoom != 100) {
    // Scaling between two translations keeps the top-left corner fixed.
    painter.translate(rect.topLeft());
    painter.scale(Zoom / 100.0, Zoom / 100.0);
    painter.translate(-rect.topLeft());
  }
  m_tree->Draw(painter, rect);
  painter.restore();
  Frame.Paint(painter, rect);
}
