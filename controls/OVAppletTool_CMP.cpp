// The applet tool's grip.
//
// - The applet tool's grip shows the line during a drag as a child of the tool's parent painting the parent's
//   picture inverted (`DragLine`); the tool changes size when the button is let go.

#include "controls/OVAppletTool_CMP.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "platform/vcl/Filer.h"
#include "platform/vcl/TypInfo.h"

namespace {

// Both the grip's thickness and the threshold below which EndDrag replaces a dragged size.
constexpr int GripSize = 4;

// Whether the tool shows, as a property manager keeps it.
const bool kAppletToolPropertiesPublished = [] {
  // Runs once during static initialisation; the constant exists only to trigger it. The getter
  // reads isHidden(), the tool's own flag, so a tool inside a parent that is not shown yet still
  // counts as visible.
  RegisterPublishedProperties(
      TOVAppletTool::StaticClass(),
      {Property<TOVAppletTool>(
          "Visible", [](const TOVAppletTool& tool) { return !tool.isHidden(); },
          [](TOVAppletTool& tool, const OleVariant& value) { tool.SetVisible(value.ToBool()); }, true)});
  return true;
}();

// The line shown while a grip is dragged: the tool parent's picture inverted,
// so it reads on any background, and gone without a trace when it closes.
class TDragLine : public QWidget {
 public:
  // The parent is grabbed before this widget is shown, so the picture never contains the line
  // itself. It stays as it was at the press for the whole drag.
  explicit TDragLine(QWidget* parent) : QWidget(parent), m_inverted(parent->grab().toImage()) {
    m_inverted.invertPixels();
    setObjectName(QStringLiteral("DragLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const qreal ratio = m_inverted.devicePixelRatio();
    // The source rectangle is in image pixels, the widget's geometry in logical ones. At a ratio
    // of 2, a 4x300 line at (100, 0) reads 8x600 pixels from (200, 0).
    painter.drawImage(QRectF(rect()), m_inverted,
                      QRectF(QPointF(geometry().topLeft()) * ratio, QSizeF(size()) * ratio));
  }

 private:
  QImage m_inverted;
};

}  // namespace

// ---- TSplitterPanel

TSplitterPanel::TSplitterPanel(TOVAppletTool* tool) : TPanel(tool, tool), m_tool(tool) {}

TSplitterPanel::~TSplitterPanel() { delete m_line; }

bool TSplitterPanel::Designing() const { return m_tool->ComponentState() & csDesigning; }

void TSplitterPanel::DrawLine() {
  QWidget* parent = m_tool->parentWidget();
  if (!parent) return;
  if (!m_line) m_line = new TDragLine(parent);
  const bool horizontal = Align() == alLeft || Align() == alRight;
  // The offset moves the line along the drag axis only; the grip itself stays put until the
  // release. The geometry is relative to the tool, so it is then mapped to the parent: with the
  // tool at x 50, the grip at 196 and an offset of 30, the line stands at 276.
  QRect line = geometry().translated(horizontal ? m_offset : 0, horizontal ? 0 : m_offset);
  line.moveTopLeft(m_tool->mapTo(parent, line.topLeft()));
  m_line->setGeometry(line);
  m_line->show();
  m_line->raise();
}

void TSplitterPanel::mousePressEvent(QMouseEvent* event) {
  TPanel::mousePressEvent(event);
  if (Designing() || event->button() != Qt::LeftButton || m_dragging) return;
  m_start = event->position().toPoint();
  m_offset = 0;
  // Saved here because the first move paints the grip black; EndDrag puts it back.
  m_colorBeforeDrag = Color();
  DrawLine();
  m_dragging = true;
}

void TSplitterPanel::mouseMoveEvent(QMouseEvent* event) {
  TPanel::mouseMoveEvent(event);
  if (Designing() || !m_dragging || !(event->buttons() & Qt::LeftButton)) return;
  SetColor(clBlack);
  const QPoint distance = event->position().toPoint() - m_start;
  m_offset = Align() == alLeft || Align() == alRight ? distance.x() : distance.y();
  DrawLine();
}

void TSplitterPanel::mouseReleaseEvent(QMouseEvent* event) {
  TPanel::mouseReleaseEvent(event);
  if (Designing() || event->button() != Qt::LeftButton || !m_dragging) return;
  EndDrag(event->position().toPoint());
}

void TSplitterPanel::EndDrag(const QPoint& at) {
  m_dragging = false;
  // Deleting the line makes the next drag's DrawLine build a new one, with a fresh picture of the
  // parent.
  delete m_line;
  m_line = nullptr;
  const int dx = at.x() - m_start.x(), dy = at.y() - m_start.y();
  QWidget* parent = m_tool->parentWidget();
  TRect client;
  if (TWinControl* container = m_tool->Parent())
    client = container->ClientRect();
  else if (parent)
    client = {0, 0, parent->width(), parent->height()};
  TOVAppletTool& tool = *m_tool;
  switch (tool.Align()) {
    case alLeft: {
      // The grip is on the right edge, so moving right widens: 200 with dx 30 gives 230. In a
      // client 400 wide, a result of 450 becomes 396.
      int width = tool.Width() + dx;
      if (width < GripSize)
        width = 14;
      else if (width > client.Width())
        width = client.Width() - 4;
      tool.SetWidth(width);
      tool.SetUserWidth(width);
      break;
    }
    case alRight: {
      int width = tool.Width() - dx;
      if (width < GripSize)
        width = GripSize;
      else if (width > client.Width())
        width = client.Width() - 4;
      // The grip is on the left edge, so a negative dx widens and the left side moves with it:
      // left 600, width 200 and dx -30 give 570 and 230, leaving the right edge at 800.
      tool.SetBounds(tool.Left() + dx, tool.Top(), width, tool.Height());
      tool.SetUserWidth(width);
      break;
    }
    case alTop: {
      const int height = std::max(GripSize, tool.Height() + dy);
      tool.SetHeight(height);
      tool.SetUserHeight(height);
      break;
    }
    case alBottom: {
      int height = tool.Height() - dy;
      if (height < GripSize)
        height = GripSize;
      else if (height > client.Height())
        height = client.Height() - 10;
      tool.SetBounds(tool.Left(), tool.Top() + dy, tool.Width(), height);
      tool.SetUserHeight(height);
      break;
    }
    default:
      break;
  }
  // Comes after the resize, because InitializeSlitter gives the grip the tool's own colour
  // whenever SetBounds runs.
  SetColor(m_colorBeforeDrag);
  tool.Resize();
}

// ---- TOVAppletTool

TOVAppletTool::TOVAppletTool(TComponent* owner, QWidget* parent)
    : TRzCustomPanel(owner, parent), m_splitter(new TSplitterPanel(this)), m_userWidth(Width()), m_userHeight(Height()) {
  SetBorderInner(fsNone);
  SetBorderOuter(fsLowered);
  SetAlign(alLeft);
  // Without a parent the grip is left alone here; event() places it once the tool gets one.
  if (parentWidget()) InitializeSlitter();
}

void TOVAppletTool::SetSizeable(bool value) {
  m_sizeable = value;
  if (m_splitter) m_splitter->SetVisible(value && Visible());
}

// Puts the grip on the edge facing away from the docked side, the one that moves when the size
// changes. It depends on the current size, so SetBounds repeats it: a left-aligned tool 230 wide
// has its grip at x 226.
void TOVAppletTool::InitializeSlitter() {
  TSplitterPanel& grip = *m_splitter;
  switch (Align()) {
    case alTop:
      grip.SetAlign(alBottom);
      grip.SetBounds(grip.Left(), Height() - GripSize, grip.Width(), GripSize);
      grip.setCursor(Qt::SplitVCursor);
      break;
    case alBottom:
      grip.SetAlign(alTop);
      grip.SetBounds(grip.Left(), 0, grip.Width(), GripSize);
      grip.setCursor(Qt::SplitVCursor);
      break;
    case alLeft:
      grip.SetAlign(alRight);
      grip.SetBounds(Width() - GripSize, grip.Top(), GripSize, grip.Height());
      grip.setCursor(Qt::SplitHCursor);
      break;
    case alRight:
      grip.SetAlign(alLeft);
      grip.SetBounds(0, grip.Top(), GripSize, grip.Height());
      grip.setCursor(Qt::SplitHCursor);
      break;
    default:
      break;  // the grip keeps its place
  }
  grip.SetColor(Color());
  grip.SetBorderWidth(0);
  grip.SetBevelOuter(bvNone);
  grip.SetVisible(m_sizeable);
}

void TOVAppletTool::SetBounds(int left, int top, int width, int height) {
  TRzCustomPanel::SetBounds(left, top, width, height);
  if (parentWidget()) InitializeSlitter();
}

void TOVAppletTool::Loaded() {
  TRzCustomPanel::Loaded();
  m_splitter->SetVisible(m_sizeable);
}

bool TOVAppletTool::event(QEvent* event) {
  const bool result = TRzCustomPanel::event(event);
  // The base class has handled the event by now, so parentWidget() is already the new parent; it
  // is null when the tool was detached.
  if (event->type() == QEvent::ParentChange && parentWidget()) InitializeSlitter();
  return result;
}

TOVAppletTool* MakeAppletTool(TComponent* owner, QWidget* parent, const QString& name, TAlign align, int size,
                              bool visible) {
  auto* tool = MakeControl<TOVAppletTool>(owner, parent, name);
  // Alignment comes first because it decides which dimension size means: width for left and right,
  // height for anything else.
  tool->SetAlign(align);
  if (align == alLeft || align == alRight)
    tool->SetWidth(size);
  else
    tool->SetHeight(size);
  tool->SetSizeable(true);
  tool->SetVisible(visible);
  tool->SetCaption(QString());
  return tool;
}
