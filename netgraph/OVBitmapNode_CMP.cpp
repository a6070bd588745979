// The bitmap node and its display feature.

#include "netgraph/OVBitmapNode_CMP.h"

#include <QtGui/QImageReader>

#include "controls/OVTreeView_CMP.h"
#include "netgraph/OVNetGraph_Kinds.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Checks.h"
#include "platform/vcl/ExtDlgs.h"
#include "platform/vcl/Resources.h"
#include "platform/vcl/StdCtrls.h"

// Builds the controls by hand. The feature is held by reference and must outlive the form; its
// destructor sees to that by deleting the editor first.
TOVBitmapNodeDisplayFeatureEditorForm::TOVBitmapNodeDisplayFeatureEditorForm(TComponent* owner,
                                                                             TOVBitmapNodeDisplayFeature& feature)
    : TForm(owner), m_feature(feature) {
  SetBounds(0, 0, 185, 120);
  auto* buttons = new TPanel(this, this);
  buttons->SetBevelOuter(bvNone);
  buttons->SetCaption(QString());
  buttons->SetHeight(50);
  buttons->SetAlign(alBottom);
  m_enabled = new TRadioButton(this, buttons);
  m_enabled->SetCaption("Enabled");
  m_enabled->SetBounds(4, 2, 80, 17);
  m_enabled->SetChecked(true);
  m_disabled = new TRadioButton(this, buttons);
  m_disabled->SetCaption("Disabled");
  m_disabled->SetBounds(92, 2, 80, 17);
  m_load = new TButton(this, buttons);
  m_load->SetCaption("Load");
  m_load->SetBounds(4, 22, 75, 25);
  m_clear = new TButton(this, buttons);
  m_clear->SetCaption("Clear");
  m_clear->SetBounds(92, 22, 75, 25);
  m_preview = new TOVImage(this, this);
  m_preview->SetCenter(true);
  m_preview->SetAlign(alClient);
  m_dialog = new TOpenPictureDialog(this);
  // Qt reads no metafiles: the pictures it can read are offered instead.
  m_dialog->Filter = QStringLiteral(
      "All (*.bmp;*.ico;*.png)|*.bmp;*.ico;*.png|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
      "PNG pictures (*.png)|*.png");
  // The handlers come after all controls are made, because ShowPicture reads m_disabled and writes
  // m_preview. The call below fills the preview for the first time.
  m_enabled->OnClick = [this](TObject*) { ShowPicture(); };
  m_disabled->OnClick = [this](TObject*) { ShowPicture(); };
  m_load->OnClick = [this](TObject*) { Load(); };
  m_clear->OnClick = [this](TObject*) { Clear(); };
  ShowPicture();
}

// Hands out the feature's own bitmap, not a copy, so Load and Clear write straight into the
// feature. Nodes that already took its pictures hold copies and keep the old ones until
// SetDisplayFeature runs again.
TBitmap& TOVBitmapNodeDisplayFeatureEditorForm::ChosenPicture() {
  return m_disabled->Checked() ? *m_feature.DisabledImage() : *m_feature.Image();
}

void TOVBitmapNodeDisplayFeatureEditorForm::ShowPicture() { m_preview->SetPicture(ChosenPicture().Image()); }

void TOVBitmapNodeDisplayFeatureEditorForm::Load() {
  if (!m_dialog->Execute()) return;
  QImageReader reader(m_dialog->FileName);
  // A failed read gives a null image. It is tested before the preview or the feature is touched,
  // so both keep their old picture when the exception leaves.
  const QImage picture = reader.read();
  if (picture.isNull())
    throw EInvalidGraphic(QStringLiteral("%1 is no picture that can be read: %2")
                              .arg(m_dialog->FileName, reader.errorString()));
  m_preview->SetPicture(picture);
  ChosenPicture().SetImage(picture);
}

void TOVBitmapNodeDisplayFeatureEditorForm::Clear() {
  ChosenPicture().SetImage(QImage());
  m_preview->SetPicture(QImage());
  m_preview->update();
}

// The QPointer turns null by itself if the form's owner has already destroyed it, and deleting
// null does nothing, so repeated calls are harmless.
void TOVBitmapNodeDisplayFeature::HideDisplayFeatureEditor() { delete m_editor.data(); }

void TOVBitmapNodeDisplayFeature::ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) {
  // Removes an editor still open, so a feature has one at most.
  HideDisplayFeatureEditor();
  m_editor = new TOVBitmapNodeDisplayFeatureEditorForm(owner, *this);
  EmbedFeatureEditor(*m_editor, parent);
}

void TOVBitmapNode::SetDisplayFeature(TOVDisplayFeature* feature) {
  TOVDisplayElement::SetDisplayFeature(feature);
  // The cast gives null for a null feature as well as for one of another kind, so both lead to the
  // exception.
  auto* bitmapFeature = dynamic_cast<TOVBitmapNodeDisplayFeature*>(feature);
  if (!bitmapFeature) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  m_image.Assign(bitmapFeature->Image());
  m_disabledImage.Assign(bitmapFeature->DisabledImage());
  SetPopupMenu(bitmapFeature->PopupMenu());
}

// Needs a graph. The position is scaled to the view but the picture is not: at view point (100,
// 50) a 32 by 16 picture gives 100, 50, 132, 66 at any zoom.
TRect TOVBitmapNode::ViewRect() const {
  const TPoint v = IntegerPoint(NetGraph()->WorldToView(Position()));
  return {v.X, v.Y, v.X + CurrentPicture().Width(), v.Y + CurrentPicture().Height()};
}

void TOVBitmapNode::Paint(TCanvas& canvas) {
  if (!NetGraph()) return;
  const TRect r = ViewRect();
  // Chosen here again because CurrentPicture returns a const bitmap and SetTransparent changes it.
  TBitmap& picture = m_enabled ? m_image : m_disabledImage;
  picture.SetTransparent(true);
  canvas.Draw(r.Left, r.Top, picture);
  if (!ShowCaption) return;
  // Centres the caption under the picture: between 100 and 132 a text 50 wide starts at 116 - 25 =
  // 91.
  const int textWidth = Caption.isEmpty() ? 0 : canvas.TextWidth(Caption);
  WriteCaption(canvas, (r.Left + r.Right) / 2 - textWidth / 2, r.Bottom + 3, Caption, FontColor, CaptionColor,
               TransparentCaption);
}

void TOVBitmapNode::PaintSelectionMarks(TCanvas& canvas) {
  if (Selected() && NetGraph()) PaintCornerMarks(canvas, ViewRect());
}

// The point is in world units, so the pixel size is divided by the zoom: at zoom 2 a picture 32
// wide covers 16 units. The left and top edges count as inside, the right and bottom ones do not.
bool TOVBitmapNode::PointInside(const TOVPoint& point) {
  if (!NetGraph()) return false;
  const double zoom = NetGraph()->Zoom();
  return Position().X <= point.X && point.X < Position().X + GetWidth() / zoom && Position().Y <= point.Y &&
         point.Y < Position().Y + GetHeight() / zoom;
}

// The picture's centre in world units, whatever the type asked for. Without a graph the zoom
// counts as 1.
TOVPoint TOVBitmapNode::GetAttachementPoint(TOVAttachementPointType) {
  const double zoom = NetGraph() ? NetGraph()->Zoom() : 1.0;
  return {Position().X + GetWidth() / 2 / zoom, Position().Y + GetHeight() / 2 / zoom};
}
