#pragma once
// The third-party label the system's label derives from: a painted caption
// with its display properties (text style, light text style, highlight and
// shadow colours, shadow depth, angle, rotation, centre point), the
// platform label's alignment, auto size, word wrap, accelerator and
// transparency, and a focus control kept with a free notification. This
// base draws the caption flat; descendants draw the styles.

#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
enum TRotation { roNone, roFlat, roCurve };
enum TCenterPoint {
  cpUpperLeft,
  cpUpperCenter,
  cpUpperRight,
  cpLeftCenter,
  cpCenter,
  cpRightCenter,
  cpLowerLeft,
  cpLowerCenter,
  cpLowerRight
};

class OVORVANE20_EXPORT TRzLabel : public TControlOf<QWidget> {
  Q_OBJECT
  Q_PROPERTY(QString text READ Caption WRITE SetCaption)
  Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
  OV_CLASS(TRzLabel, TWinControl)
 public:
  // 65 x 13, auto-sized to its caption.
  explicit TRzLabel(TComponent* owner, QWidget* parent = nullptr);
  ~TRzLabel() override;

  QString Caption() const { return m_caption; }
  virtual void SetCaption(const QString& caption);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool wordWrap);
  // An "&" marks the next character as the accelerator.
  bool ShowAccelChar() const { return m_showAccelChar; }
  void SetShowAccelChar(bool show);
  // Without it the label fills itself with Color first.
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool transparent);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TColor FontColor() const { return m_fontColor; }
  void SetFontColor(TColor color);

  TTextStyle TextStyle() const { return m_textStyle; }
  void SetTextStyle(TTextStyle style);
  // Raised text without its shadow, recessed text without its highlight.
  bool LightTextStyle() const { return m_lightTextStyle; }
  void SetLightTextStyle(bool light);
  TColor HighlightColor() const { return m_highlightColor; }
  void SetHighlightColor(TColor color);
  TColor ShadowColor() const { return m_shadowColor; }
  void SetShadowColor(TColor color);
  int ShadowDepth() const { return m_shadowDepth; }
  void SetShadowDepth(int depth);
  // Degrees counter-clockwise, 0 to 360.
  int Angle() const { return m_angle; }
  void SetAngle(int angle);
  TRotation Rotation() const { return m_rotation; }
  void SetRotation(TRotation rotation);
  TCenterPoint CenterPoint() const { return m_centerPoint; }
  void SetCenterPoint(TCenterPoint point);

  // The control the label names; dropped when it is freed.
  TWinControl* FocusControl() const { return m_focusControl; }
  virtual void SetFocusControl(TWinControl* control);

  // The text format flags of the label's alignment, word wrap and accelerator.
  int TextFlags() const;

 protected:
  // Sizes the label to its caption when AutoSize is on.
  virtual void AdjustBounds();
  // The caption on the fill.
  virtual void Paint(QPainter& painter);
  // The font changed (setFont or the parent's font).
  virtual void FontChanged() { AdjustBounds(); }
  // Set while the label is read from a form.
  bool Loading() const { return ComponentState().testAnyFlags(csLoading | csReading); }

  void Notification(TComponent* component, TOperation operation) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:

  QString m_caption;
  TAlignment m_alignment = taLeftJustify;
  bool m_autoSize = true;
  bool m_wordWrap = false;
  bool m_showAccelChar = true;
  bool m_transparent = false;
  TColor m_color = clBtnFace;
  TColor m_fontColor = clWindowText;
  TTextStyle m_textStyle = tsRecessed;
  bool m_lightTextStyle = false;
  TColor m_highlightColor = clBtnHighlight;
  TColor m_shadowColor = clBtnShadow;
  int m_shadowDepth = 2;
  int m_angle = 0;
  TRotation m_rotation = roNone;
  TCenterPoint m_centerPoint = cpCenter;
  TWinControl* m_focusControl = nullptr;
};
