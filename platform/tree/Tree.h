#pragma once
// The tree-diagram engine: node shapes (text, corners, visibility, children,
// auto-size and auto-position) joined by connections, with settings and 3-D
// view offsets, painted on the control or onto any painter (a report band).

#include <QtGui/QFont>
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

class OVORVANE20_EXPORT TTreeNodeShape {
 public:
  TTree* Tree() const { return m_tree; }
  TTreeNodeShape* Parent() const { return m_parent; }
  const std::vector<TTreeNodeShape*>& Children() const { return m_children; }
  TTreeNodeShape* AddChild(const QString& text);

  QString Text;
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  bool Visible = true;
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

struct TTreeView3DOptions {
  int HorizOffset = 0;
  int VertOffset = 0;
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

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TTreeNodeShape;
  TTreeNodeShape* NewShape(TTreeNodeShape* parent, const QString& text);

  std::vector<std::unique_ptr<TTreeNodeShape>> m_shapes;
  std::vector<TTreeNodeShape*> m_roots;
  std::vector<std::unique_ptr<TTreeConnection>> m_connections;
  TTreeSettings m_settings;
  TTreeView3DOptions m_view3D;
};
