#pragma once
// The timer component: it runs while it is enabled, has an interval above 0
// and an OnTimer handler, on a QTimer while the clock follows real time and
// on the driven clock while a test drives it (platform/vcl/Clock.h). The
// shape: a light child control drawing a rectangle, a square or a circle
// with its pen and brush.

#include <QtGui/QBrush>
#include <QtGui/QPen>
#include <memory>

#include "platform/vcl/Classes.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class QTimer;

// A pen of a graphic control: OnChange runs after every change.
class OVORVANE20_EXPORT TPen : public TPersistent {
  OV_CLASS(TPen, TPersistent)
 public:
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  // 0 draws lines one pixel wide.
  int Width() const { return m_width; }
  void SetWidth(int width);
  TPenStyle Style() const { return m_style; }
  void SetStyle(TPenStyle style);
  // Takes the colour, width and style of another pen (one change).
  void Assign(const TPen& pen);
  QPen QtPen() const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  TColor m_color = clBlack;
  int m_width = 1;
  TPenStyle m_style = psSolid;
};

// A brush of a graphic control: OnChange runs after every change.
class OVORVANE20_EXPORT TBrush : public TPersistent {
  OV_CLASS(TBrush, TPersistent)
 public:
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle style);
  void Assign(const TBrush& brush);
  QBrush QtBrush() const;

  TNotifyEvent OnChange;

 private:
  void Changed();
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
};

// The figures of a shape; the square and the circle are the largest that fit, centred.
enum TShapeType { stRectangle, stSquare, stCircle };

// A figure drawn with its pen and brush; a change of either, or of the figure, repaints it.
class OVORVANE20_EXPORT TShape : public TGraphicControl {
  OV_CLASS(TShape, TGraphicControl)
 public:
  // 65 x 65, a black pen and a white brush.
  explicit TShape(TComponent* owner, QWidget* parent = nullptr);
  ~TShape() override;

  TPen& Pen() { return m_pen; }
  const TPen& Pen() const { return m_pen; }
  // Copies the pen given.
  void SetPen(const TPen& pen) { m_pen.Assign(pen); }
  TBrush& Brush() { return m_brush; }
  const TBrush& Brush() const { return m_brush; }
  void SetBrush(const TBrush& brush) { m_brush.Assign(brush); }
  TShapeType Shape() const { return m_shape; }
  void SetShape(TShapeType shape);
  // Repaints; the pen's and brush's OnChange.
  void StyleChanged(TObject* sender);

 protected:
  // The figure inside the control, its outline the pen's width.
  void Paint() override;
  // Selects the pen and the brush into the canvas's painter; false without one.
  bool SelectPenAndBrush();

 private:
  TPen m_pen;
  TBrush m_brush;
  TShapeType m_shape = stRectangle;
};

class OVORVANE20_EXPORT TTimer : public TComponent, private TClockWaiter {
  OV_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Milliseconds; 1000 unless set.
  uint32_t Interval() const { return m_interval; }
  void SetInterval(uint32_t interval);
  const TNotifyEvent& OnTimer() const { return m_onTimer; }
  void SetOnTimer(TNotifyEvent handler);
  // Whether the timer fires now.
  bool Active() const;

 protected:
  virtual void Timer();

 private:
  void UpdateTimer();
  void ClockDue() override;
  void ClockSwitched() override { UpdateTimer(); }

  std::unique_ptr<QTimer> m_timer;
  bool m_enabled = true;
  uint32_t m_interval = 1000;
  TNotifyEvent m_onTimer;
  bool m_armed = false;  // waits on the driven clock
};
