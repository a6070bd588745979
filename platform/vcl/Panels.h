#pragma once
// The panel and image controls of the component library: TCustomPanel (a
// coloured area with bevels and a caption, whose client area lies inside the
// bevels), TPanel, and TImage (shows a picture, with the platform's Color and
// Font.Color); all of them click.

#include <QtGui/QImage>

#include "platform/vcl/ColorControl.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class QPainter;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Draws a bevel of width lines on rect (top and left in topColor, bottom and
// right in bottomColor) and moves rect inwards past it.
OVORVANE20_EXPORT void Frame3D(QPainter& painter, TRect& rect, TColor topColor, TColor bottomColor, int width);

// Shared by the clickable controls: a left press released over the control.
class OVORVANE20_EXPORT TClickTracker {
 public:
  void Press(QMouseEvent* event);
  // True when the release completes a click.
  bool Release(QMouseEvent* event, const QWidget& widget);

 private:
  bool m_pressed = false;
};

class OVORVANE20_EXPORT TCustomPanel : public TCustomControl {
  OV_CLASS(TCustomPanel, TWinControl)
 public:
  explicit TCustomPanel(TComponent* owner, QWidget* parent = nullptr);

  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  TBevelCut BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TBevelCut bevel);
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int width);
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int width);
  // A caption too wide for one line goes on over several, broken at blanks
  // or, in a long word, anywhere.
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool wrap) {
    m_wordWrap = wrap;
    update();
  }

  TNotifyEvent OnClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  virtual void Click();
  // The resize handling: fires OnResize.
  virtual void Resize();

 protected:
  // Fills the control and draws bevels and caption; descendants draw their own.
  virtual void Paint(QPainter& painter);
  // The caption, centred in r.
  void PaintCaption(QPainter& painter, const TRect& r);
  // The widths the frame takes from each side: left, top, right, bottom.
  virtual TRect FrameWidths() const;
  // Puts the frame widths into the contents margins (so into ClientRect).
  void UpdateFrame();

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TColor m_color = clBtnFace;
  QString m_caption;
  bool m_wordWrap = false;
  TBevelCut m_bevelOuter = bvRaised;
  TBevelCut m_bevelInner = bvNone;
  int m_bevelWidth = 1;
  int m_borderWidth = 0;
  TClickTracker m_click;
};

class OVORVANE20_EXPORT TPanel : public TCustomPanel {
  OV_CLASS(TPanel, TCustomPanel)
 public:
  using TCustomPanel::TCustomPanel;
};

class OVORVANE20_EXPORT TImage : public TColorControlOf<QWidget> {
  OV_CLASS(TImage, TWinControl)
 public:
  // 105 x 105.
  explicit TImage(TComponent* owner, QWidget* parent = nullptr);
  ~TImage() override;

  const QImage& Picture() const { return m_picture; }
  // Keeps a copy; with AutoSize the control takes the picture's size.
  void SetPicture(const QImage& picture);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool autoSize);
  bool Center() const { return m_center; }
  void SetCenter(bool center);
  // Drawn over the whole control, whatever the picture's size.
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool stretch);
  // Without transparency the control fills its background first; with it the
  // picture's bottom-left colour is left out too.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent);

  TNotifyEvent OnClick;

 protected:
  // The control paints its background itself, so Transparent holds with a Color.
  void ApplyColors() override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void AdjustSize();

  QImage m_picture;
  bool m_autoSize = false;
  bool m_center = false;
  bool m_stretch = false;
  bool m_transparent = false;
  TClickTracker m_click;
};
