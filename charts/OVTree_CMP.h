#pragma once
// The system's tree diagram: the platform tree's drawing with scroll bars
// whose range spans exactly the drawn shapes plus margins (or the client
// area when that is larger), scrolling the view offsets; the form decides
// whether Delete and F2 reach the tree.

#include "platform/tree/Tree.h"

enum TOVTreeOption { ovtoAllowDeleteKey = 0x1, ovtoAllowEditKey = 0x2 };
using TOVTreeOptions = int;

// The room in pixels kept around the drawn shapes.
struct TOVTreeMargins {
  int Left = 3;
  int Right = 3;
  int Top = 2;
  int Bottom = 2;
};

class OVORVANE20_EXPORT TOVTree : public TTree {
  OV_CLASS(TOVTree, TTree)
 public:
  explicit TOVTree(TComponent* owner, QWidget* parent = nullptr);

  TOVTreeOptions Options = 0;
  TOVTreeMargins Margins;

  // The drawn shapes' bounds with the margins, in client coordinates, and
  // the scrolled range they give.
  QRect ContentBounds() const { return QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)); }
  int HorizOrigin() const { return m_originX; }
  int VertOrigin() const { return m_originY; }
  int HorizExtent() const { return m_extentX; }
  int VertExtent() const { return m_extentY; }
  // How often the bounds were computed (a nested draw computes them once).
  int BoundsUpdates() const { return m_boundsUpdates; }

  void UpdateBoundsRect();
  // Shows the bar with the content's span when the content leaves the client, else hides it.
  void CheckScroll(TTreeScrollBar* bar);
  int CalcActualScrollPos(bool horizontal) const;
  int GetScrollPosition(TTreeScrollBar* bar, TTreeScrollCode code) const;
  void Scroll(bool horizontal, TTreeScrollCode code) override;

  bool PaintingAllowed() const { return m_paintingAllowed; }
  void SetPaintingAllowed(bool allowed);
  // Painting stays off from a positive count back to 0.
  void SetUpdateCount(int count);
  int UpdateCount() const { return m_updateCount; }

  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  void DoDraw(QPainter& painter) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void View3DScrolled(bool horizontal);

  bool m_drawing = false;
  int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
  int m_originX = 0, m_originY = 0, m_extentX = 0, m_extentY = 0;
  bool m_paintingAllowed = true;
  int m_updateCount = 0;
  int m_boundsUpdates = 0;
};
