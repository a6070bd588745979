#pragma once
// The colour gradient of the network graph: its settings (TOVCustomGradient,
// streamed as the graph's Gradient) and the painter GradientFill, which fills
// a rectangle with bands or strokes of colours between a start and an end
// colour in one of seven directions.

#include <QtCore/QStringList>

#include "ovnetgraph20_export.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Classes.h"

class QWidget;

enum TGradientDirection {
  gdTopBottom,
  gdBottomTop,
  gdLeftRight,
  gdRightLeft,
  gdFromCenter,
  gdFromTopLeft,
  gdFromBottomLeft
};

// The directions' names in value order, as the stream writes them.
OVNETGRAPH20_EXPORT const QStringList& GradientDirectionNames();

class OVNETGRAPH20_EXPORT TOVCustomGradient : public TPersistent {
  OV_CLASS(TOVCustomGradient, TPersistent)
 public:
  // Top to bottom, white to yellow, not visible; a change repaints control.
  explicit TOVCustomGradient(QWidget* control);

  TGradientDirection Direction() const { return m_direction; }
  void SetDirection(TGradientDirection direction);
  TColor StartColor() const { return m_startColor; }
  void SetStartColor(TColor color);
  TColor EndColor() const { return m_endColor; }
  void SetEndColor(TColor color);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);

  // Copies another gradient's four values without repainting; any other
  // source raises the base class's error.
  void Assign(const TPersistent* source) override;

 private:
  void Changed();

  QWidget* m_control;
  TGradientDirection m_direction = gdTopBottom;
  TColor m_startColor = clWhite;
  TColor m_endColor = clYellow;
  bool m_visible = false;
};

// Paints rect of canvas from startColor to endColor. The band directions put
// the start colour along the bottom (vertical) or the right (horizontal)
// edge; gdFromCenter draws rings from the edge inwards, the corner
// directions angles from their corner. Nothing is painted outside rect.
OVNETGRAPH20_EXPORT void GradientFill(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor,
                                      TGradientDirection direction);
