#pragma once
// The shape node: a circle or a rectangle in a colour with a caption under
// it, and its display feature.

#include <QtCore/QPointer>
#include <array>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/Forms.h"

class TColorDialog;
class TComboBox;
class TOVShapeNodeDisplayFeature;

enum TOVShapeType { ovstCircle, ovstSquare };
// The display names of TOVShapeType, in type order.
OVNETGRAPH20_EXPORT extern const std::array<QString, 2> TOVShapeTypeStr;

// The borderless editor of a shape feature's colour and shape.
class OVNETGRAPH20_EXPORT TOVShapeNodeDisplayFeatureEditorForm : public TForm {
  OV_CLASS(TOVShapeNodeDisplayFeatureEditorForm, TForm)
 public:
  TOVShapeNodeDisplayFeatureEditorForm(TComponent* owner, TOVShapeNodeDisplayFeature& feature);

  // The swatch and the combo from the feature.
  void Fill();
  // Opens the colour dialog on the swatch's colour.
  void PickColor();

  TPanel* ColorSwatch() const { return m_swatch; }
  TComboBox* ShapeCombo() const { return m_combo; }
  TColorDialog* ColorDialog() const { return m_dialog; }

 private:
  TOVShapeNodeDisplayFeature& m_feature;
  TPanel* m_swatch;
  TComboBox* m_combo;
  TColorDialog* m_dialog;
};

class OVNETGRAPH20_EXPORT TOVShapeNodeDisplayFeature : public TOVDisplayFeature {
  OV_CLASS(TOVShapeNodeDisplayFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;

  TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  int Height() const { return m_height; }
  void SetHeight(int height) { m_height = height; }
  TOVShapeType Shape() const { return m_shape; }
  void SetShape(TOVShapeType shape) { m_shape = shape; }
  int Width() const { return m_width; }
  void SetWidth(int width) { m_width = width; }

  ~TOVShapeNodeDisplayFeature() override { HideDisplayFeatureEditor(); }
  // Refills the editor when one is shown.
  void AdjustEditorControls() override;
  void HideDisplayFeatureEditor() override;
  // The editor fills parent; it is filled by AdjustEditorControls.
  void ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) override;
  TOVShapeNodeDisplayFeatureEditorForm* Editor() const { return m_editor; }

 private:
  QPointer<TOVShapeNodeDisplayFeatureEditorForm> m_editor;
  TColor m_color = clBlack;
  int m_height = 25;
  TOVShapeType m_shape = ovstCircle;
  int m_width = 25;
};

class OVNETGRAPH20_EXPORT TOVShapeNode : public TOVNodeElement {
  OV_CLASS(TOVShapeNode, TOVNodeElement)
 public:
  using TOVNodeElement::TOVNodeElement;

  TColor CaptionColor = clWhite;
  QString Caption;
  bool ShowCaption = true;
  TColor DisabledColor = clSilver;
  TColor FontColor = clBlack;
  TOVShapeType Shape = ovstCircle;
  TColor Color = clBlack;
  bool TransparentCaption = false;

  int GetWidth() const { return m_width; }
  void SetWidth(int width) { m_width = width; }
  int GetHeight() const { return m_height; }
  void SetHeight(int height) { m_height = height; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }

  // Takes the feature's popup menu, shape, colour and size; a feature of
  // another kind raises EInvalidCast.
  void SetDisplayFeature(TOVDisplayFeature* feature) override;
  void Paint(TCanvas& canvas) override;
  void PaintSelectionMarks(TCanvas& canvas) override;
  // Inside the shape's world rectangle or, when shown, the caption.
  bool PointInside(const TOVPoint& point) override;
  // The centre.
  TOVPoint GetAttachementPoint(TOVAttachementPointType type) override;

  // The filled shape inside the view rectangle at topLeft with size.
  void DrawShape(TCanvas& canvas, const TPoint& topLeft, const TPoint& size);
  // In view pixels, from the caption size measured at the last paint.
  TRect GetCaptionRect() const;

 private:
  TRect ViewRect() const;
  int CaptionLeft(const TRect& view) const;

  int m_width = 0;
  int m_height = 0;
  bool m_enabled = true;
  int m_textWidth = 0;
  int m_textHeight = 0;
};
