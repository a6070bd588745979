/*
 * Keeps a label beside an attached control and draws its caption. Attachments pass through
 * SetFocusControl, which installs the event filter; the control's move and resize events then lead
 * to _ReAlign, as does a change of the label's own size in AdjustBounds. In the designer
 * CheckForControl looks for an overlapped control and attaches it the same way. Both paint routes
 * work out a position and hand a drawing callback to DrawLayersAndText, which calls it once per
 * layer.
 */
#include "controls/OVLabel_CMP.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <cmath>
#include <functional>
#include <numbers>

#include "controls/OVLocalizedMessageDialogs_UNT.h"

namespace {

// Where the reference point of a drawn text lies.
enum TTextAnchor { taTopLeft, taTopCenter, taBaseline, taBaselineCenter };

// text with its reference point at (x, y), turned counter-clockwise by
// degrees, clipped to clip.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text, double degrees, TTextAnchor anchor,
                const QRect& clip) {
  const QFontMetrics metrics(painter.font());
  // drawText places the left end of the baseline at the given point, so a centred anchor moves
  // left by half the advance and a top anchor moves down by the ascent. The shift is applied after
  // the rotation and therefore turns with the text.
  const int dx = anchor == taTopCenter || anchor == taBaselineCenter ? -metrics.horizontalAdvance(text) / 2 : 0;
  const int dy = anchor == taTopLeft || anchor == taTopCenter ? metrics.ascent() : 0;
  painter.save();
  painter.setClipRect(clip);
  painter.translate(x, y);
  // QPainter turns clockwise for positive angles, hence the sign.
  painter.rotate(-degrees);
  painter.drawText(QPoint(dx, dy), text);
  painter.restore();
}

// The raised, recessed or shadow layers under the text, then the text in the
// font colour (grey text when disabled); draw (dx, dy, colour) draws the
// text moved by dx, dy. shadowX is the shadow's horizontal offset and textX
// the text's own.
void DrawLayersAndText(const TRzLabel& label, int shadowX, int textX,
                       const std::function<void(int dx, int dy, TColor color)>& draw) {
  const TTextStyle style = label.TextStyle();
  if (style == tsRaised || style == tsRecessed) {
    const bool raised = style == tsRaised;
    const TColor upper = raised ? label.HighlightColor() : label.ShadowColor();
    const TColor lower = raised ? label.ShadowColor() : label.HighlightColor();
    // The light style leaves out the layer in the shadow colour: raised text keeps only the
    // highlight at (-1, -1), recessed text only the highlight at (1, 1).
    if (!(label.LightTextStyle() && raised)) draw(1, 1, lower);
    if (!(label.LightTextStyle() && !raised)) draw(-1, -1, upper);
  } else if (style == tsShadow) {
    draw(shadowX, label.ShadowDepth(), label.ShadowColor());
  }
  draw(textX, 0, label.isEnabled() ? label.FontColor() : clGrayText);
}

QString NameOf(QWidget* widget) {
  if (!widget) return {};
  if (TControl* control = TControl::FromWidget(widget)) return control->Name();
  return widget->objectName();
}

}  // namespace

// Realigns the label when its control moves or changes size.
class TOVLabel::TAttachFilter : public QObject {
 public:
  TAttachFilter(TOVLabel& label, QWidget* control) : m_label(label), m_control(control) {
    control->installEventFilter(this);
  }
  ~TAttachFilter() override {
    // The control may be destroyed before the filter; the QPointer is null then.
    if (m_control) m_control->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) m_label._ReAlign();
    return false;
  }

 private:
  TOVLabel& m_label;
  QPointer<QWidget> m_control;
};

TOVLabel::TOVLabel(TComponent* owner, QWidget* parent) : TRzLabel(owner, parent) {
  SetTextStyle(tsNormal);
  CheckForControl();
}

TOVLabel::~TOVLabel() = default;

void TOVLabel::SetAlignTo(TAlignTo value) {
  if (value == m_alignTo) return;
  m_alignTo = value;
  _ReAlign();
}

void TOVLabel::SetGap(int value) {
  if (value == m_gap) return;
  m_gap = value;
  _ReAlign();
}

void TOVLabel::SetAutoAttach(bool value) {
  if (value == m_autoAttach) return;
  m_autoAttach = value;
  CheckForControl();
}

QObject* TOVLabel::AttachToObject() const { return AttachTo() ? AttachTo()->Widget() : nullptr; }

void TOVLabel::SetAttachToObject(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  SetFocusControl(dynamic_cast<TWinControl*>(widget ? TControl::FromWidget(widget) : nullptr));
}

void TOVLabel::SetFocusControl(TWinControl* control) {
  QWidget* controlParent = control ? control->Widget()->parentWidget() : nullptr;
  // _ReAlign uses the control's Left and Top as the label's own coordinates, which holds only
  // inside one parent. A control without a parent passes this test.
  if (controlParent && controlParent != parentWidget()) {
    LocShowMessage(QStringLiteral("Must have the same parents \nAttachTo Parent is ") + NameOf(controlParent) +
                   QStringLiteral("\nTOVLabel Parent is ") + NameOf(parentWidget()));
    return;
  }
  if (control == FocusControl()) {
    _ReAlign();
    return;
  }
  // The old filter goes before the new control is stored, so the label never listens to two
  // controls; a null control ends here detached.
  m_filter.reset();
  TRzLabel::SetFocusControl(control);
  if (!control) return;
  m_filter = std::make_unique<TAttachFilter>(*this, control->Widget());
  _ReAlign();
}

void TOVLabel::_ReAlign() {
  TWinControl* c = FocusControl();
  if (!c) return;
  // SetBounds below can raise moveEvent, which must not make the designer's attach offer for a
  // move made by the label itself.
  m_realigning = true;
  const int w = Width(), h = Height();
  int left = c->Left(), top = c->Top();
  // For a 60 by 15 label with gap 2 and a control at (100, 50) sized 80 by 20, alLeft gives left
  // 38, alTop gives top 33, alBottom gives top 72 and alRight gives left 182; the other coordinate
  // is the control's.
  switch (m_alignTo) {
    case TAlignTo::alLeft: left = c->Left() - w - m_gap; break;
    case TAlignTo::alTop: top = c->Top() - h - m_gap; break;
    case TAlignTo::alBottom: top = c->Top() + c->Height() + m_gap; break;
    case TAlignTo::alRight: left = c->Left() + c->Width() + m_gap; break;
  }
  SetBounds(left, top, w, h);
  m_realigning = false;
}

void TOVLabel::AdjustBounds() {
  const TOVAutoSizeMode mode = WordWrap() ? ovasMultiLine : AutoSize() ? ovasSingleLine : ovasNone;
  if (mode == ovasNone || Loading()) return;
  int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
  if (mode == ovasMultiLine) flags |= Qt::TextWordWrap;
  if (ShowAccelChar()) flags |= Qt::TextShowMnemonic;
  // An empty caption still measures one line.
  const QString text = Caption().isEmpty() ? QStringLiteral(" ") : Caption();
  const QRect measured = QFontMetrics(font()).boundingRect(QRect(0, 0, Width(), Height()), flags, text);
  const int newWidth = mode == ovasSingleLine ? measured.x() + measured.width() : Width();
  SetBounds(Left(), Top(), newWidth, measured.y() + measured.height());
  // A label on the left or top side is placed by its own size, so a new size needs a new position.
  _ReAlign();
}

void TOVLabel::Notification(TComponent* component, TOperation operation) {
  // Tested before the base class handles the removal, while FocusControl() can still name the
  // component.
  if (operation == opRemove && component == FocusControl()) m_filter.reset();
  TRzLabel::Notification(component, operation);
}

void TOVLabel::moveEvent(QMoveEvent* event) {
  if (ComponentState().testFlag(csDesigning) && !m_realigning) CheckForControl();
  TRzLabel::moveEvent(event);
}

bool TOVLabel::event(QEvent* event) {
  const bool result = TRzLabel::event(event);
  if (event->type() == QEvent::ParentChange && parentWidget()) CheckForControl();
  return result;
}

void TOVLabel::CheckForControl() {
  if (!ComponentState().testFlag(csDesigning) || Loading() || !m_autoAttach) return;
  if (TComponent* owner = Owner()) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      auto* control = dynamic_cast<TWinControl*>(owner->Components(i));
      if (!control || control == this || control == FocusControl()) continue;
      QWidget* widget = control->Widget();
      if (widget->parentWidget() != parentWidget() || !widget->geometry().intersects(geometry())) continue;
      if (LocMessageDlg(QStringLiteral("Attach label to ") + control->Name(), mtConfirmation, {mbYes, mbNo}, 0) ==
          mrYes)
        SetFocusControl(control);
      // The loop ends at the first overlapping sibling whatever the answer, so one pass asks at
      // most once.
      break;
    }
  }
  _ReAlign();
}

// ---- painting

void TOVLabel::Paint(QPainter& painter) {
  if (!Transparent()) painter.fillRect(rect(), ColorToQColor(Color()));
  painter.setFont(font());
  if (Rotation() == roCurve)
    DrawArcText(painter);
  else
    Draw3DText(painter);
}

QPoint TOVLabel::CalcCenterPoint() const {
  const int w = Width(), h = Height();
  if (Rotation() == roFlat) return {w / 2, h / 2};
  switch (CenterPoint()) {
    case cpUpperLeft: return {0, 0};
    case cpUpperCenter: return {w / 2, 0};
    case cpUpperRight: return {w, 0};
    case cpLeftCenter: return {0, h / 2};
    case cpCenter: return {w / 2, h / 2};
    case cpRightCenter: return {w, h / 2};
    case cpLowerLeft: return {0, h};
    case cpLowerCenter: return {w / 2, h};
    case cpLowerRight: return {w, h};
  }
  return {w / 2, h / 2};
}

// The radii reach from the centre point to the far edge: along an axis where the point lies in the
// middle, only half the size is left. In a 200 by 80 label cpUpperCenter gives (100, 80) and
// cpUpperLeft (200, 80).
QPoint TOVLabel::CalcRadius() const {
  const int w = Width(), h = Height();
  switch (CenterPoint()) {
    case cpUpperCenter:
    case cpLowerCenter: return {w / 2, h};
    case cpLeftCenter:
    case cpRightCenter: return {w, h / 2};
    case cpCenter: return {w / 2, h / 2};
    default: return {w, h};
  }
}

void TOVLabel::Draw3DText(QPainter& painter) {
  const int flags = TextFlags();
  const QString caption = Caption();
  const bool flat = Rotation() == roFlat;
  const bool shadow = TextStyle() == tsShadow;
  const bool right = Alignment() == taRightJustify, centred = Alignment() == taCenter;
  const int depth = ShadowDepth();
  QPoint point = CalcCenterPoint();
  int x = point.x(), y = point.y();
  TTextAnchor anchor = taTopLeft;
  if (flat) {
    const QFontMetrics metrics(font());
    // theta points across the baseline, a quarter turn ahead of the text. Moving by r, a quarter
    // of the line height, brings roughly the middle of the letters to the centre: with height 16
    // and angle 90 the baseline lies 4 pixels right of the middle.
    const double theta = Angle() * std::numbers::pi / 180 + std::numbers::pi / 2;
    const int th = metrics.height();
    const double r = th / 4;
    const int tw = metrics.horizontalAdvance(caption);
    const int sd = shadow ? depth : 0;
    const int R = Width(), B = Height(), T = 0;
    switch (Angle()) {
      case 0:
      case 360:
        x = centred ? x : right ? R - tw - sd : sd;
        y -= th / 2;
        anchor = centred ? taTopCenter : taTopLeft;
        break;
      case 90:
        x -= int(std::lround(std::cos(theta) * r));
        y = centred ? B - (B - tw) / 2 : right ? T + tw + sd : B - sd;
        anchor = taBaseline;
        break;
      case 180:
        x = centred ? R - (R - tw) / 2 : right ? tw : R - sd;
        y -= th / 4;
        anchor = taBaseline;
        break;
      case 270:
        x -= int(std::lround(std::cos(theta) * r));
        y = centred ? (B - tw) / 2 : right ? B - tw - sd : sd;
        anchor = taBaseline;
        break;
      // Alignment has no effect at other angles: the middle of the text is placed at the centre.
      // Angle 45 with r 4 moves the reference point 3 right and 3 down.
      default:
        x -= int(std::lround(std::cos(theta) * r));
        y += int(std::lround(std::sin(theta) * r));
        anchor = taBaselineCenter;
        break;
    }
  }
  const QRect client = rect();
  const auto draw = [&](int dx, int dy, TColor color) {
    painter.setPen(ColorToQColor(color));
    if (flat)
      DrawTextAt(painter, x + dx, y + dy, caption, Angle(), anchor, client);
    else
      painter.drawText(client.translated(dx, dy), flags, caption);
  };
  // Here the layout rectangle puts the text against the right edge, so the shadow keeps that place
  // and the text moves left by the depth; a shadow moved right would be cut off.
  const bool shiftedShadow = shadow && right && !flat;
  DrawLayersAndText(*this, shiftedShadow ? 0 : depth, shiftedShadow ? -depth : 0, draw);
}

void TOVLabel::DrawArcText(QPainter& painter) {
  const QFontMetrics metrics(font());
  const QPoint centre = CalcCenterPoint(), radius = CalcRadius();
  // A label without width has no arc to step along.
  const double rx = std::max(radius.x(), 1);
  double theta = Angle() * std::numbers::pi / 180;
  const int h = metrics.height();
  const int step = metrics.horizontalAdvance(QLatin1Char('w')) + 2;
  const QRect client = rect();
  for (const QChar ch : Caption()) {
    const QString text(ch);
    // An angle of zero lies straight above the centre and positive angles go to the left. Taking
    // the line height off both radii leaves room for the letters inside the ellipse.
    const int x = centre.x() - int(std::lround(std::sin(theta) * (rx - h)));
    const int y = centre.y() - int(std::lround(std::cos(theta) * (radius.y() - h)));
    const double degrees = std::lround(theta * 1800 / std::numbers::pi) / 10.0;
    const auto draw = [&](int dx, int dy, TColor color) {
      painter.setPen(ColorToQColor(color));
      DrawTextAt(painter, x + dx, y + dy, text, degrees, taBaselineCenter, client);
    };
    DrawLayersAndText(*this, ShadowDepth(), 0, draw);
    // Each character takes the same step whatever its own width, and a falling theta runs the text
    // clockwise. With step 12 and rx 100 the next letter lies 0.12 radians, about 6.9 degrees,
    // further on.
    theta -= step / rx;
  }
}

namespace {
const bool labelRegistered = (RegisterClass(TComponentClass::Of<TOVLabel>()), true);
}
