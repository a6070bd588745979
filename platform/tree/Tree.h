#pragma once
// The tree-diagram engine: node shapes (text, corners, visibility, children,
// auto-size and auto-position) joined by connections, with settings and 3-D
// view offsets, painted on the control or onto any painter (a report band).

#include <QtGui/QFont>
#include <QtWidgets/QScrollBar>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class QPainter;
class TTree;

struct TTreePen {
  TColor Color = clBlack;
  int Width = 1;
  bool Visible = true;
};

struct TTreeAutoPosition {
  bool Left = true;
  bool Top = true;
};

// When a shape shows the box that expands and collapses it.
enum TTreeShowCross { tscAlways, tscAuto, tscNever };

class OVORVANE20_EXPORT TTreeNodeShape {
 public:
  TTree* Tree() const { return m_tree; }
  TTreeNodeShape* Parent() const { return m_parent; }
  const std::vector<TTreeNodeShape*>& Children() const { return m_children; }
  TTreeNodeShape* AddChild(const QString& text);

  QString Text;
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Visible = true;
  // A collapsed shape hides its children and their subtrees.
  bool Expanded = true;
  TTreeShowCross ShowCross = tscAuto;
  bool AutoSize = true;
  TTreeAutoPosition AutoPosition;
  TColor Color = clWhite;
  TColor FontColor = clBlack;
  QFont Font;
  TTreePen Border;
  // Copies the look, the text and the corners; not the place in the tree.
  void Assign(const TTreeNodeShape& other);
  // The corners as painted: auto-size fits the text, auto-position places
  // the shape below and right of its parent's.
  QRect Bounds() const;
  // Visible, and every parent visible and expanded.
  bool Shown() const;
  // The lowest bottom of the shape and its shown subtree (a sibling placed
  // after it goes below that).
  int SubtreeBottom() const;
  // The box shows always, or (automatic) when the shape has children.
  bool ShowsCross() const { return ShowCross == tscAlways || (ShowCross == tscAuto && !m_children.empty()); }
  // The centre of the expand box, on the line from the parent: left of the shape.
  QPoint CrossPosition() const;

 private:
  friend class TTree;
  explicit TTreeNodeShape(TTree* tree, TTreeNodeShape* parent) : m_tree(tree), m_parent(parent) {}
  TTree* m_tree;
  TTreeNodeShape* m_parent;
  std::vector<TTreeNodeShape*> m_children;
};

class OVORVANE20_EXPORT TTreeConnection {
 public:
  TTreeNodeShape* FromShape() const { return m_from; }
  TTreeNodeShape* ToShape() const { return m_to; }
  TTreePen Border;
  void Assign(const TTreeConnection& other) { Border = other.Border; }

 private:
  friend class TTree;
  TTreeConnection(TTreeNodeShape* from, TTreeNodeShape* to) : m_from(from), m_to(to) {}
  TTreeNodeShape* m_from;
  TTreeNodeShape* m_to;
};

struct TTreeSettings {
  TColor BackColor = clWhite;
  int HorizSpacing = 24;  // auto-position: room to the parent's left
  int VertSpacing = 8;    // and between shapes
};

// The view's offsets: a change through SetHorizOffset or SetVertOffset
// tells OnScrolled (true: horizontal).
struct OVORVANE20_EXPORT TTreeView3DOptions {
  int HorizOffset = 0;
  int VertOffset = 0;
  std::function<void(bool horizontal)> OnScrolled;
  void SetHorizOffset(int offset);
  void SetVertOffset(int offset);
};

// The requests of a tree's scroll bars.
enum TTreeScrollCode { tscLineUp, tscLineDown, tscPageUp, tscPageDown, tscThumbPosition, tscThumbTrack, tscTop,
                       tscBottom, tscEndScroll };
// How far a line and a page request scroll.
inline constexpr int TeeScrollSmallInc = 5, TeeScrollLargeInc = 100;

// A scroll bar of the tree. An automatic bar is set by the tree's drawing
// to span its shapes.
class OVORVANE20_EXPORT TTreeScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  bool Automatic = true;
};

class OVORVANE20_EXPORT TTree : public TCustomControl {
  OV_CLASS(TTree, TWinControl)
 public:
  explicit TTree(TComponent* owner, QWidget* parent = nullptr);
  ~TTree() override;

  // The shapes with no parent, in order.
  const std::vector<TTreeNodeShape*>& Roots() const { return m_roots; }
  // Every shape, in creation order.
  int ShapeCount() const { return int(m_shapes.size()); }
  TTreeNodeShape* Shape(int index) const { return m_shapes.at(size_t(index)).get(); }
  int ConnectionCount() const { return int(m_connections.size()); }
  TTreeConnection* Connection(int index) const { return m_connections.at(size_t(index)).get(); }

  TTreeNodeShape* AddRoot(const QString& text);
  // A child shape and the connection from its parent.
  TTreeNodeShape* AddChild(TTreeNodeShape* parent, const QString& text);
  void Clear();

  TTreeSettings& Settings() { return m_settings; }
  // Copies the settings (not the shapes).
  void AssignSettings(const TTree& other) { m_settings = other.m_settings; }
  TTreeView3DOptions& View3DOptions() { return m_view3D; }

  // The diagram into rect, shifted by the view offsets and clipped to rect.
  void Draw(QPainter& painter, const QRect& rect) const;

  TTreeScrollBar* HorzScrollBar() const { return m_horzBar; }
  TTreeScrollBar* VertScrollBar() const { return m_vertBar; }
  // The drawing area: the control less the visible scroll bars.
  QSize ClientSize() const;
  // A bar's request (its slider action, or the end of a drag): the base
  // moves the view offset to the bar's new position.
  virtual void Scroll(bool horizontal, TTreeScrollCode code);

  // The shape the keys act on: Delete deletes it with its subtree, F2
  // starts editing its text (OnEditShape); arrow keys scroll the view.
  TTreeNodeShape* Selected = nullptr;
  void DeleteShape(TTreeNodeShape* shape);
  std::function<void(TTreeNodeShape* shape)> OnEditShape;
  TNotifyEvent OnAfterDraw;
  TNotifyEvent OnScroll;

  void KeyDown(uint16_t& key, TShiftState shift) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The drawing of a paint: the diagram, then the automatic bars fitted to it.
  virtual void DoDraw(QPainter& painter);

 private:
  friend class TTreeNodeShape;
  TTreeNodeShape* NewShape(TTreeNodeShape* parent, const QString& text);

  std::vector<std::unique_ptr<TTreeNodeShape>> m_shapes;
  std::vector<TTreeNodeShape*> m_roots;
  std::vector<std::unique_ptr<TTreeConnection>> m_connections;
  TTreeSettings m_settings;
  TTreeView3DOptions m_view3D;
  TTreeScrollBar* m_horzBar = nullptr;
  TTreeScrollBar* m_vertBar = nullptr;
  void PlaceScrollBars();
};
