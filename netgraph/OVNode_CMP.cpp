// The plain node and its display feature.

#include "netgraph/OVNode_CMP.h"

#include "netgraph/OVNetGraph_Kinds.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

// Shows a plain node in view pixels, answers hits in world units and edits the default size kept
// by its display feature. Painting and selection marks both take their rectangle from ViewRect,
// which needs a net graph, so both check for one first. The feature keeps one editor at a time;
// the editor writes spin edit changes straight to the feature, and Fill brings the feature's
// values back.
TOVNodeDisplayFeatureEditorForm::TOVNodeDisplayFeatureEditorForm(TComponent* owner, TOVNodeDisplayFeature& feature)
    : TForm(owner), m_feature(feature) {
  const auto row = [this](const QString& caption, int top) {
    auto* label = new TLabel(this, this);
    label->SetCaption(caption);
    label->SetBounds(8, top + 4, 40, 16);
    auto* edit = new TSpinEdit(this, this);
    edit->SetBounds(56, top, 121, 22);
    edit->SetMaxValue(100000);
    return edit;
  };
  m_width = row("Width", 8);
  m_height = row("Height", 38);
  // Filled before the handlers are set, so this first fill writes nothing back.
  Fill();
  m_width->OnChange = [this](TObject*) { m_feature.SetDefWidth(m_width->Value()); };
  m_height->OnChange = [this](TObject*) { m_feature.SetDefHeight(m_height->Value()); };
}

void TOVNodeDisplayFeatureEditorForm::Fill() {
  m_width->SetValue(m_feature.DefWidth());
  m_height->SetValue(m_feature.DefHeight());
}

void TOVNodeDisplayFeature::AdjustEditorControls() {
  if (m_editor) m_editor->Fill();
}

// The QPointer turns null once the form is gone, so a second call, or the destructor's, deletes
// nothing.
void TOVNodeDisplayFeature::HideDisplayFeatureEditor() { delete m_editor.data(); }

void TOVNodeDisplayFeature::ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) {
  HideDisplayFeatureEditor();
  m_editor = new TOVNodeDisplayFeatureEditorForm(owner, *this);
  EmbedFeatureEditor(*m_editor, parent);
}

void TOVNode::SetDisplayFeature(TOVDisplayFeature* feature) {
  TOVDisplayElement::SetDisplayFeature(feature);
  SetPopupMenu(feature ? feature->PopupMenu() : nullptr);
}

TRect TOVNode::ViewRect() const {
  const TPoint v = IntegerPoint(NetGraph()->WorldToView(Position()));
  // Converted apart from the position, so the pixel size does not vary as the node moves.
  const TPoint size =
      IntegerPoint({NetGraph()->WorldLengthToViewLength(Width), NetGraph()->WorldLengthToViewLength(Height)});
  return {v.X, v.Y, v.X + size.X, v.Y + size.Y};
}

void TOVNode::Paint(TCanvas& canvas) {
  if (!NetGraph()) return;
  const TRect r = ViewRect();
  // TColor holds blue in its high byte.
  canvas.Brush.Color = TColor(0xFF0000);
  canvas.FillRect(r);
  // FrameRect draws with the brush, not the pen.
  canvas.Brush.Color = clBlack;
  canvas.FrameRect(r);
}

void TOVNode::PaintSelectionMarks(TCanvas& canvas) {
  if (Selected() && NetGraph()) PaintCornerMarks(canvas, ViewRect());
}

bool TOVNode::PointInside(const TOVPoint& point) {
  // Left and top edges count, right and bottom do not: at X 10 with Width 20, 10 is inside and 30
  // outside.
  return Position().X <= point.X && point.X < Position().X + Width && Position().Y <= point.Y &&
         point.Y < Position().Y + Height;
}

TOVPoint TOVNode::GetAttachementPoint(TOVAttachementPointType) {
  return {Position().X + Width / 2, Position().Y + Height / 2};
}
