#include "platform/tree/Tree.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

TTreeNodeShape* TTreeNodeShape::AddChild(const QString& text) { return m_tree->AddChild(this, text); }

void TTreeNodeShape::Assign(const TTreeNodeShape& other) {
  Text = other.Text;
  X0 = other.X0;
  Y0 = other.Y0;
  X1 = other.X1;
  Y1 = other.Y1;
  Visible = other.Visible;
  AutoSize = other.AutoSize;
  AutoPosition = other.AutoPosition;
  Color = other.Color;
  FontColor = other.FontColor;
  Font = other.Font;
  Border = other.Border;
}

QRect TTreeNodeShape::Bounds() const {
  QRect rect = QRect(QPoint(X0, Y0), QPoint(X1, Y1)).normalized();
  if (AutoSize) {
    const QFontMetrics metrics(Font);
    rect.setSize(QSize(metrics.horizontalAdvance(Text) + 8, metrics.height() + 4));
  }
  if (m_parent && (AutoPosition.Left || AutoPosition.Top)) {
    const QRect parent = m_parent->Bounds();
    int top = parent.bottom() + 1 + m_tree->m_settings.VertSpacing;
    for (const TTreeNodeShape* sibling : m_parent->m_children) {
      if (sibling == this) break;
      if (sibling->Visible) top = sibling->Bounds().bottom() + 1 + m_tree->m_settings.VertSpacing;
    }
    if (AutoPosition.Left) rect.moveLeft(parent.left() + m_tree->m_settings.HorizSpacing);
    if (AutoPosition.Top) rect.moveTop(top);
  }
  return rect;
}

TTree::TTree(TComponent* owner, QWidget* parent) : TCustomControl(owner, parent) { resize(200, 150); }

TTree::~TTree() = default;

TTreeNodeShape* TTree::NewShape(TTreeNodeShape* parent, const QString& text) {
  m_shapes.push_back(std::unique_ptr<TTreeNodeShape>(new TTreeNodeShape(this, parent)));
  TTreeNodeShape* shape = m_shapes.back().get();
  shape->Text = text;
  update();
  return shape;
}

TTreeNodeShape* TTree::AddRoot(const QString& text) {
  TTreeNodeShape* shape = NewShape(nullptr, text);
  m_roots.push_back(shape);
  return shape;
}

TTreeNodeShape* TTree::AddChild(TTreeNodeShape* parent, const QString& text) {
  TTreeNodeShape* shape = NewShape(parent, text);
  parent->m_children.push_back(shape);
  m_connections.push_back(std::unique_ptr<TTreeConnection>(new TTreeConnection(parent, shape)));
  return shape;
}

void TTree::Clear() {
  m_connections.clear();
  m_roots.clear();
  m_shapes.clear();
  update();
}

void TTree::Draw(QPainter& painter, const QRect& rect) const {
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, ColorToQColor(m_settings.BackColor));
  painter.translate(rect.left() + m_view3D.HorizOffset, rect.top() + m_view3D.VertOffset);
  for (const auto& connection : m_connections) {
    if (!connection->Border.Visible || !connection->m_from->Visible || !connection->m_to->Visible) continue;
    const QRect from = connection->m_from->Bounds(), to = connection->m_to->Bounds();
    painter.setPen(QPen(ColorToQColor(connection->Border.Color), connection->Border.Width));
    // Down from the parent's left part, then across to the child.
    const int x = std::min(from.left() + 8, from.center().x());
    painter.drawLine(x, from.bottom() + 1, x, to.center().y());
    painter.drawLine(x, to.center().y(), to.left(), to.center().y());
  }
  for (const auto& shape : m_shapes) {
    if (!shape->Visible) continue;
    const QRect bounds = shape->Bounds();
    painter.fillRect(bounds, ColorToQColor(shape->Color));
    if (shape->Border.Visible) {
      painter.setPen(QPen(ColorToQColor(shape->Border.Color), shape->Border.Width));
      painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    }
    painter.setFont(shape->Font);
    painter.setPen(ColorToQColor(shape->FontColor));
    painter.drawText(bounds, Qt::AlignCenter, shape->Text);
  }
  painter.restore();
}

void TTree::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(painter, rect());
}
