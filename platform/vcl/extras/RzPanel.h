#pragma once
// The third-party panel the system's panels derive from: a panel whose frame
// is an outer border, a border width in the border colour and an inner border,
// each of a frame style and drawn on the chosen sides; the client area lies
// inside the frame. A caption that equals the name follows it.

#include <QtCore/QFlags>

#include "platform/vcl/Panels.h"

enum TFrameStyle {
  fsNone,
  fsFlat,
  fsGroove,
  fsBump,
  fsLowered,
  fsButtonLowered,
  fsRaised,
  fsButtonRaised,
  fsStatus,
  fsPopup
};

enum TSide : uint32_t { sdLeft = 0x1, sdTop = 0x2, sdRight = 0x4, sdBottom = 0x8 };
Q_DECLARE_FLAGS(TSides, TSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSides)
constexpr TSides sdAllSides = TSides(sdLeft | sdTop | sdRight | sdBottom);

// One line of a bevel on the given sides (top and left in topColor, the
// others in bottomColor); rect moves in on those sides.
OVORVANE20_EXPORT void DrawFrameSides(QPainter& painter, TRect& rect, TColor topColor, TColor bottomColor, TSides sides);

class OVORVANE20_EXPORT TRzCustomPanel : public TCustomPanel {
  OV_CLASS(TRzCustomPanel, TCustomPanel)
 public:
  // A raised outer border on every side; 185 x 41.
  explicit TRzCustomPanel(TComponent* owner, QWidget* parent = nullptr);

  TFrameStyle BorderOuter() const { return m_borderOuter; }
  void SetBorderOuter(TFrameStyle style);
  TFrameStyle BorderInner() const { return m_borderInner; }
  void SetBorderInner(TFrameStyle style);
  TSides BorderSides() const { return m_borderSides; }
  void SetBorderSides(TSides sides);
  TColor BorderColor() const { return m_borderColor; }
  void SetBorderColor(TColor color);
  // Sides the owner draws as lines around the frame; none unless set.
  TSides FrameSides() const { return m_frameSides; }
  void SetFrameSides(TSides sides);

  // A caption that equals the name follows it, unless the panel says otherwise.
  void SetName(const QString& name) override;

 protected:
  void SetCaptionFollowsName(bool follows) { m_captionFollowsName = follows; }
  void Paint(QPainter& painter) override;
  TRect FrameWidths() const override;
  // Draws the outer border, the border width and the inner border on rect,
  // moving it inwards past each.
  void PaintBorders(QPainter& painter, TRect& rect);

 private:
  int StyleWidth(TFrameStyle style) const;
  TSides StyleSides(TFrameStyle style) const;
  void PaintBorder(QPainter& painter, TRect& rect, TFrameStyle style);

  TFrameStyle m_borderOuter = fsRaised;
  TFrameStyle m_borderInner = fsNone;
  TSides m_borderSides = sdAllSides;
  TColor m_borderColor = clBtnFace;
  TSides m_frameSides;
  bool m_captionFollowsName = true;
};

class OVORVANE20_EXPORT TRzPanel : public TRzCustomPanel {
  OV_CLASS(TRzPanel, TRzCustomPanel)
 public:
  using TRzCustomPanel::TRzCustomPanel;
};
