#pragma once
// Containers and dividers: the group box (a framed area with its caption on
// the frame; the aligned children share the area inside it), the scroll box
// (its child controls scroll when they reach past its client area) and the
// splitter (an aligned bar the user drags to size the control aligned before
// it, keeping both sides at least MinSize).

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QScrollArea>

#include "platform/vcl/Controls.h"

class OVORVANE20_EXPORT TGroupBox : public TControlOf<QGroupBox> {
  OV_CLASS(TGroupBox, TWinControl)
 public:
  // 185 x 105.
  explicit TGroupBox(TComponent* owner, QWidget* parent = nullptr);
  ~TGroupBox() override;

  QString Caption() const { return title(); }
  void SetCaption(const QString& caption);
  // The area inside the frame, below the caption.
  TRect ClientRect() const override;
};

class OVORVANE20_EXPORT TScrollBox : public TControlOf<QScrollArea> {
  OV_CLASS(TScrollBox, TWinControl)
 public:
  // 185 x 41, a sunken frame.
  explicit TScrollBox(TComponent* owner, QWidget* parent = nullptr);
  ~TScrollBox() override;

  // The scrolled area: controls parented to the box land here (those made
  // with the box as parent once they are whole, at the next pass of the event
  // loop), and it grows to hold them all.
  TWinControl* Client() const { return m_client; }
  // Scrolls so that control (a child of the client) is in view.
  void ScrollInView(TControl* control);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(QObject* child);
  void UpdateRange();

  TCustomControl* m_client = nullptr;
};

class OVORVANE20_EXPORT TSplitter : public TControlOf<QWidget> {
  OV_CLASS(TSplitter, TWinControl)
 public:
  // Aligned left, 3 pixels wide.
  explicit TSplitter(TComponent* owner, QWidget* parent = nullptr);
  ~TSplitter() override;

  // The least size of the sized control and of the space left beside it; 30.
  int MinSize() const { return m_minSize; }
  void SetMinSize(int size) { m_minSize = std::max(1, size); }
  // The control the splitter sizes: the visible sibling of its align that
  // touches it on the side it came from; nullptr when none.
  TControl* ResizeControl() const;

  // After a drag that moved the splitter.
  TNotifyEvent OnMoved;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  // The size of control along the drag, and the most it may take.
  int SizeOf(const TControl* control) const;
  int MaxSize(const TControl* control) const;

  int m_minSize = 30;
  TControl* m_sizing = nullptr;
  int m_startPos = 0;
  int m_startSize = 0;
  bool m_moved = false;
};
