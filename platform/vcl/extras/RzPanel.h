#pragma once
// The third-party panel the system's bars and panels derive from: a frame
// with an outer border drawn on chosen sides (which narrows the area its
// aligned children share) and a centred caption.

#include <QtWidgets/QFrame>

#include "platform/vcl/Controls.h"
#include "platform/vcl/EnumSet.h"

enum TFrameStyleEx { fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp };
enum TSide { sdLeft, sdTop, sdRight, sdBottom };
using TSides = TEnumSet<TSide, 4>;

class OVORVANE20_EXPORT TRzCustomPanel : public TControlOf<QFrame> {
  OV_CLASS(TRzCustomPanel, TWinControl)
 public:
  // A raised outer border on every side; 185 x 41.
  explicit TRzCustomPanel(TComponent* owner, QWidget* parent = nullptr);
  ~TRzCustomPanel() override;

  TFrameStyleEx BorderOuter() const { return m_borderOuter; }
  void SetBorderOuter(TFrameStyleEx style);
  TSides BorderSides() const { return m_borderSides; }
  void SetBorderSides(TSides sides);
  // Pixels the outer border takes on each side it is drawn on.
  int BorderWidth() const;

  QString Caption() const { return m_caption; }
  void SetCaption(const QString& caption);
  // A caption that equals the name follows it, unless the panel says otherwise.
  void SetName(const QString& name) override;

 protected:
  void SetCaptionFollowsName(bool follows) { m_captionFollowsName = follows; }
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateMargins();

  TFrameStyleEx m_borderOuter = fsRaised;
  TSides m_borderSides{sdLeft, sdTop, sdRight, sdBottom};
  QString m_caption;
  bool m_captionFollowsName = true;
};

// The plain panel.
class OVORVANE20_EXPORT TRzPanel : public TRzCustomPanel {
  OV_CLASS(TRzPanel, TRzCustomPanel)
 public:
  using TRzCustomPanel::TRzCustomPanel;
};
