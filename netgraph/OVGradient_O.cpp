/*
 * Paints a rectangle with a run of colours and keeps the settings for such a gradient.
 * GradientFill puts the rectangle's corners in order, then passes a colour calculator and a
 * clipping painter to one of three fillers: bands, rings or strokes from a corner. The filler asks
 * for a colour by step number, sets it as the brush and fills thin rectangles with it. The
 * settings object stands apart: its setters store a value and ask the control to repaint, and
 * GradientFill gets its colours and direction as arguments instead of reading them there.
 */
#include "netgraph/OVGradient_O.h"

#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>

#include "platform/vcl/Filer.h"

namespace {

// The colour of step k out of n between the start channels and their deltas.
class TGradientSteps {
 public:
  TGradientSteps(TColor start, TColor end) {
    // System colours must become real RGB values before their channels are taken apart.
    start = ColorToRGB(start);
    end = ColorToRGB(end);
    m_r = GetRValue(start);
    m_g = GetGValue(start);
    m_b = GetBValue(start);
    // The deltas are signed, so a channel may fall as well as rise.
    m_dr = GetRValue(end) - m_r;
    m_dg = GetGValue(end) - m_g;
    m_db = GetBValue(end) - m_b;
  }
  // Step 0 is the start colour and step n the end colour. With k from 0 to n the channels stay
  // between the two, so the casts to a byte lose nothing: from 255 to 55, step 1 of 4 is 255 - 50
  // = 205. The divisor n must not be 0.
  TColor Step(int k, int n) const {
    return RGB(uint8_t(m_r + MulDiv(k, m_dr, n)), uint8_t(m_g + MulDiv(k, m_dg, n)),
               uint8_t(m_b + MulDiv(k, m_db, n)));
  }

 private:
  int m_r, m_g, m_b, m_dr, m_dg, m_db;
};

// Fills rectangles in one colour after another, kept inside the area.
class TGradientPainter {
 public:
  TGradientPainter(TCanvas& canvas, const TRect& area) : m_canvas(canvas), m_area(area) {}
  void SetColor(TColor color) { m_canvas.Brush.Color = color; }
  // Clips to the area and skips what is left empty, so the fillers may pass strokes that overrun
  // the edge or have a negative size.
  void Fill(int left, int top, int width, int height) {
    const TRect r{std::max(left, m_area.Left), std::max(top, m_area.Top), std::min(left + width, m_area.Right),
                  std::min(top + height, m_area.Bottom)};
    if (r.Width() > 0 && r.Height() > 0) m_canvas.FillRect(r);
  }

 private:
  TCanvas& m_canvas;
  TRect m_area;
};

// Uses one band per pixel up to 256 bands, then widens them: an extent of 100 gives 100 bands of
// one pixel, 512 gives 256 bands of two. An empty extent paints nothing.
void FillBands(TGradientPainter& painter, const TGradientSteps& steps, const TRect& r, bool vertical) {
  const int extent = vertical ? r.Height() : r.Width();
  const int n = std::min(extent, 256);
  for (int k = 0; k < n; ++k) {
    // Dividing by n - 1 gives the last band exactly the end colour.
    painter.SetColor(steps.Step(k, n - 1));
    // Both edges come from the same formula, so a band's far edge is the next one's near edge and
    // rounding leaves no gap or overlap.
    const int nearEdge = MulDiv(k, extent, n);
    const int farEdge = MulDiv(k + 1, extent, n);
    if (vertical) painter.Fill(r.Left, r.Bottom - farEdge, r.Width(), farEdge - nearEdge);
    else painter.Fill(r.Right - farEdge, r.Top, farEdge - nearEdge, r.Height());
  }
}

// Draws four strokes, two pixels thick, for each ring. The insets i and j grow separately until
// each reaches its half size: at 100 by 40, i stops at 20 while j runs on, and the last ring has
// colour step 20 + 48 = 68 of 70.
void FillRings(TGradientPainter& painter, const TGradientSteps& steps, const TRect& r) {
  const int w = r.Width(), h = r.Height();
  const int hw = w / 2, hh = h / 2, d = hw + hh;
  int i = 0, j = 0;
  do {
    painter.SetColor(steps.Step(i + j, d));
    painter.Fill(r.Left + j, r.Top + i, 2, h - 2 * i);
    painter.Fill(r.Right - j - 1, r.Top + i, 2, h - 2 * i);
    painter.Fill(r.Left + j, r.Top + i, w - 2 * j, 2);
    painter.Fill(r.Left + j, r.Bottom - i - 2, w - 2 * j, 2);
    if (i < hh) i += 2;
    if (j < hw) j += 2;
  } while (i < hh || j < hw);
}

// Each pass draws a row and a column that meet at a corner moving away from the start corner. The
// colour follows i, which stops at the width: at 30 by 40 the diagonal is 50, and rows 30 to 39
// share step 30 of 50.
void FillFromCorner(TGradientPainter& painter, const TGradientSteps& steps, const TRect& r, bool fromTop) {
  const int w = r.Width(), h = r.Height();
  const int d = int(std::nearbyint(std::sqrt(double(w) * w + double(h) * h)));
  // The edge row is the rectangle's own last row, so the strokes cover it
  // from its top row to its bottom row.
  const int edge = fromTop ? r.Top : r.Bottom - 1;
  int y = edge, i = 0, k = 0;
  do {
    painter.SetColor(steps.Step(i, d));
    painter.Fill(r.Left, y, i + 1, 1);
    // The column runs between y and the edge row, both included, in either direction: with the
    // edge at 99 and y at 96 it starts at 96 and is 4 high.
    painter.Fill(r.Left + i, std::min(y, edge), 1, std::abs(y - edge) + 1);
    if (k < h) {
      ++k;
      y += fromTop ? 1 : -1;
    }
    if (i < w) ++i;
  } while (k < h || i < w);
}

}  // namespace

// The names must stay in step with the enum, since a direction is published as its integer value
// together with this list.
const QStringList& GradientDirectionNames() {
  static const QStringList names{"gdTopBottom",  "gdBottomTop",   "gdLeftRight",     "gdRightLeft",
                                 "gdFromCenter", "gdFromTopLeft", "gdFromBottomLeft"};
  return names;
}

TOVCustomGradient::TOVCustomGradient(QWidget* control) : m_control(control) {
  // The static makes the registration run once, when the first gradient is constructed. The last
  // argument of each property repeats the member's initial value in the header, so the two must
  // change together.
  [[maybe_unused]] static const bool published = [] {
    TPublishedProperty direction = Property<TOVCustomGradient>(
        "Direction", [](const TOVCustomGradient& g) { return int32_t(g.Direction()); },
        [](TOVCustomGradient& g, const OleVariant& v) { g.SetDirection(TGradientDirection(v.ToInteger())); },
        int32_t(gdTopBottom));
    direction.EnumNames = GradientDirectionNames();
    RegisterPublishedProperties(
        StaticClass(),
        {direction,
         Property<TOVCustomGradient>(
             "EndColor", [](const TOVCustomGradient& g) { return int32_t(g.EndColor()); },
             [](TOVCustomGradient& g, const OleVariant& v) { g.SetEndColor(v.ToInteger()); }, int32_t(clYellow)),
         Property<TOVCustomGradient>(
             "StartColor", [](const TOVCustomGradient& g) { return int32_t(g.StartColor()); },
             [](TOVCustomGradient& g, const OleVariant& v) { g.SetStartColor(v.ToInteger()); }, int32_t(clWhite)),
         Property<TOVCustomGradient>(
             "Visible", [](const TOVCustomGradient& g) { return g.Visible(); },
             [](TOVCustomGradient& g, const OleVariant& v) { g.SetVisible(v.ToBool()); }, false)});
    return true;
  }();
}

// Qt's update() queues a repaint, so several changes in a row can end in one. A gradient without a
// control just stores its values.
void TOVCustomGradient::Changed() {
  if (m_control) m_control->update();
}

void TOVCustomGradient::SetDirection(TGradientDirection direction) {
  if (direction == m_direction) return;
  m_direction = direction;
  Changed();
}

void TOVCustomGradient::SetStartColor(TColor color) {
  if (color == m_startColor) return;
  m_startColor = color;
  Changed();
}

void TOVCustomGradient::SetEndColor(TColor color) {
  if (color == m_endColor) return;
  m_endColor = color;
  Changed();
}

void TOVCustomGradient::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  Changed();
}

void TOVCustomGradient::Assign(const TPersistent* source) {
  // Null, or an object of another class, fails the cast and goes to the base class. The control is
  // not copied: each gradient keeps its own.
  auto* gradient = dynamic_cast<const TOVCustomGradient*>(source);
  if (!gradient) {
    TPersistent::Assign(source);
    return;
  }
  m_visible = gradient->m_visible;
  m_direction = gradient->m_direction;
  m_startColor = gradient->m_startColor;
  m_endColor = gradient->m_endColor;
}

void GradientFill(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor,
                  TGradientDirection direction) {
  // The fillers take width and height as loop limits, so swapped corners are put right first: Left
  // 50 and Right 10 become 10 and 50.
  const TRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
                std::max(rect.Top, rect.Bottom)};
  const TGradientSteps steps(startColor, endColor);
  const TColor savedBrush = canvas.Brush.Color;
  TGradientPainter painter(canvas, r);
  switch (direction) {
    case gdTopBottom:
    case gdBottomTop: FillBands(painter, steps, r, true); break;
    case gdLeftRight:
    case gdRightLeft: FillBands(painter, steps, r, false); break;
    case gdFromCenter: FillRings(painter, steps, r); break;
    case gdFromTopLeft: FillFromCorner(painter, steps, r, true); break;
    case gdFromBottomLeft: FillFromCorner(painter, steps, r, false); break;
  }
  canvas.Brush.Color = savedBrush;
}
