// The shape node and its display feature.

#include "netgraph/OVShapeNode_CMP.h"

#include <cmath>

#include "netgraph/OVNetGraph_Kinds.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/ListCtrls.h"
#include "platform/vcl/StdCtrls.h"

// Draws a circle or rectangle with a caption under it, and edits the colour and shape such nodes
// start from. SetDisplayFeature copies the feature's values into the node, which paints from its
// own copies. Paint also measures the caption; selection marks and hit tests reuse that size,
// having no measurement of their own, so they follow the last paint. The names here fill the
// editor's combo, and their order must match TOVShapeType because the item index is cast to it.
const std::array<QString, 2> TOVShapeTypeStr = {QStringLiteral("ovstCircle"), QStringLiteral("ovstSquare")};

TOVShapeNodeDisplayFeatureEditorForm::TOVShapeNodeDisplayFeatureEditorForm(TComponent* owner,
                                                                           TOVShapeNodeDisplayFeature& feature)
    : TForm(owner), m_feature(feature) {
  auto* colorLabel = new TLabel(this, this);
  colorLabel->SetCaption("Color :");
  colorLabel->SetBounds(8, 12, 40, 16);
  m_swatch = new TPanel(this, this);
  m_swatch->SetBounds(56, 8, 25, 25);
  m_swatch->OnClick = [this](TObject*) { PickColor(); };
  auto* shapeLabel = new TLabel(this, this);
  shapeLabel->SetCaption("Shape:");
  shapeLabel->SetBounds(8, 46, 40, 16);
  m_combo = new TComboBox(this, this);
  m_combo->SetStyle(csDropDownList);
  m_combo->SetBounds(56, 42, 121, 22);
  m_combo->OnChange = [this](TObject*) {
    // Without a selection the index is -1, which is no TOVShapeType.
    if (m_combo->ItemIndex() >= 0) m_feature.SetShape(TOVShapeType(m_combo->ItemIndex()));
  };
  m_dialog = new TColorDialog(this);
}

void TOVShapeNodeDisplayFeatureEditorForm::Fill() {
  // Read before the list is rebuilt, since the combo's OnChange can write the feature's shape.
  const TOVShapeType shape = m_feature.Shape();
  m_combo->Items().Clear();
  for (const QString& name : TOVShapeTypeStr) m_combo->Items().Add(name);
  m_swatch->SetColor(m_feature.Color());
  m_combo->SetItemIndex(int(shape));
}

void TOVShapeNodeDisplayFeatureEditorForm::PickColor() {
  m_dialog->Color = m_swatch->Color();
  // A cancelled dialog leaves both the feature and the swatch as they were.
  if (!m_dialog->Execute()) return;
  m_feature.SetColor(m_dialog->Color);
  m_swatch->SetColor(m_dialog->Color);
}

void TOVShapeNodeDisplayFeature::AdjustEditorControls() {
  if (m_editor) m_editor->Fill();
}

void TOVShapeNodeDisplayFeature::HideDisplayFeatureEditor() { delete m_editor.data(); }

void TOVShapeNodeDisplayFeature::ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) {
  HideDisplayFeatureEditor();
  m_editor = new TOVShapeNodeDisplayFeatureEditorForm(owner, *this);
  EmbedFeatureEditor(*m_editor, parent);
}

void TOVShapeNode::SetDisplayFeature(TOVDisplayFeature* feature) {
  TOVDisplayElement::SetDisplayFeature(feature);
  auto* shapeFeature = dynamic_cast<TOVShapeNodeDisplayFeature*>(feature);
  // Null fails the cast as well, so this node, unlike the plain one, cannot be given an empty
  // feature.
  if (!shapeFeature) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  SetPopupMenu(shapeFeature->PopupMenu());
  // Copies: a later change to the feature does not reach these by itself.
  Shape = shapeFeature->Shape();
  Color = shapeFeature->Color();
  m_height = shapeFeature->Height();
  m_width = shapeFeature->Width();
}

TRect TOVShapeNode::ViewRect() const {
  const TPoint v = IntegerPoint(NetGraph()->WorldToView(Position()));
  const TPoint size = IntegerPoint({NetGraph()->WorldLengthToViewLength(m_width),
                                    NetGraph()->WorldLengthToViewLength(m_height)});
  return {v.X, v.Y, v.X + size.X, v.Y + size.Y};
}

// Centres the text under the shape in whole pixels: a view from 100 to 125 and a text 40 wide give
// 112 - 20 = 92.
int TOVShapeNode::CaptionLeft(const TRect& view) const { return (view.Left + view.Right) / 2 - m_textWidth / 2; }

void TOVShapeNode::DrawShape(TCanvas& canvas, const TPoint& topLeft, const TPoint& size) {
  canvas.Brush.Color = m_enabled ? Color : DisabledColor;
  const int pen = canvas.Pen.Width;
  // A thicker pen shrinks the shape: size 25 stays 25 with pen 1 and becomes 23 with pen 3.
  int w = size.X - pen + 1, h = size.Y - pen + 1;
  // Pen 0 would give 26; this brings it back to 25, the same as pen 1.
  if (pen == 0) --w, --h;
  if (Shape == ovstCircle) {
    // The shorter side is the diameter, centred along the longer one: 40 x 25 gives a circle of
    // 25, moved 7 to the right.
    const int m = std::min(w, h);
    const int left = topLeft.X + (w - m) / 2, top = topLeft.Y + (h - m) / 2;
    canvas.Ellipse(left, top, left + m, top + m);
  } else {
    canvas.Rectangle(topLeft.X, topLeft.Y, topLeft.X + w, topLeft.Y + h);
  }
}

void TOVShapeNode::Paint(TCanvas& canvas) {
  if (!NetGraph()) return;
  const TRect r = ViewRect();
  DrawShape(canvas, {r.Left, r.Top}, {r.Width(), r.Height()});
  if (!ShowCaption) return;
  // Set before measuring, as the text size depends on the canvas's font.
  canvas.Font = NetGraph()->font();
  if (!Caption.isEmpty()) {
    m_textWidth = canvas.TextWidth(Caption);
    m_textHeight = canvas.TextHeight(Caption);
  }
  WriteCaption(canvas, CaptionLeft(r), r.Bottom + 3, Caption, FontColor, CaptionColor, TransparentCaption);
}

TRect TOVShapeNode::GetCaptionRect() const {
  const TRect r = ViewRect();
  const int left = CaptionLeft(r);
  // Two pixels wider and one higher than the text: left 92, bottom 125 and a 40 x 13 text give
  // (92, 128) to (134, 142). Callers check the net graph first, which ViewRect needs.
  return {left, r.Bottom + 3, left + m_textWidth + 2, r.Bottom + m_textHeight + 4};
}

void TOVShapeNode::PaintSelectionMarks(TCanvas& canvas) {
  if (!ShowCaption || !NetGraph()) return;
  const TRect caption = GetCaptionRect();
  // Kept because the fill below needs its own brush colour; WriteCaption puts back only what it
  // finds.
  const TColor brushColor = canvas.Brush.Color;
  canvas.Brush.Color = clHighlight;
  canvas.FillRect(caption);
  canvas.Brush.Color = brushColor;
  // One pixel in, so the highlight shows around the text's left, top and right.
  WriteCaption(canvas, caption.Left + 1, caption.Top + 1, Caption, clHighlightText, clHighlight, false);
}

bool TOVShapeNode::PointInside(const TOVPoint& point) {
  // Shape is not looked at, so the corners outside a circle count as hits too.
  if (Position().X <= point.X && point.X < Position().X + m_width && Position().Y <= point.Y &&
      point.Y < Position().Y + m_height)
    return true;
  if (!ShowCaption || !NetGraph()) return false;
  // The caption's size is in pixels whatever the scale, so the point goes to the view rather than
  // the caption to the world.
  const TOVPoint v = NetGraph()->WorldToView(point);
  const TRect caption = GetCaptionRect();
  return caption.Left <= v.X && v.X < caption.Right && caption.Top <= v.Y && v.Y < caption.Bottom;
}

TOVPoint TOVShapeNode::GetAttachementPoint(TOVAttachementPointType) {
  // Dividing by 2.0 keeps the half of an odd size: at X 10, width 25 gives 22.5.
  return {Position().X + m_width / 2.0, Position().Y + m_height / 2.0};
}
