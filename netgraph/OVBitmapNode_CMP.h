#pragma once
// The bitmap node: a picture with a caption, and its display feature.

#include <QtCore/QPointer>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/Forms.h"

class TButton;
class TOpenPictureDialog;
class TOVBitmapNodeDisplayFeature;
class TOVImage;
class TRadioButton;

// The borderless editor of a bitmap feature's two pictures: a preview, the
// choice of the enabled or the disabled picture, and "Load" and "Clear".
class OVNETGRAPH20_EXPORT TOVBitmapNodeDisplayFeatureEditorForm : public TForm {
  OV_CLASS(TOVBitmapNodeDisplayFeatureEditorForm, TForm)
 public:
  // Shows the feature's Image.
  TOVBitmapNodeDisplayFeatureEditorForm(TComponent* owner, TOVBitmapNodeDisplayFeature& feature);

  // The chosen picture of the feature into the preview.
  void ShowPicture();
  // A file chosen in the dialog into the preview and the chosen picture; a
  // file that is no picture raises EInvalidGraphic and changes nothing.
  void Load();
  // Empties the preview and the chosen picture.
  void Clear();

  TOVImage* Preview() const { return m_preview; }
  TRadioButton* EnabledButton() const { return m_enabled; }
  TRadioButton* DisabledButton() const { return m_disabled; }
  TButton* LoadButton() const { return m_load; }
  TButton* ClearButton() const { return m_clear; }
  TOpenPictureDialog* OpenDialog() const { return m_dialog; }

 private:
  // The feature's picture the radio buttons choose.
  TBitmap& ChosenPicture();

  TOVBitmapNodeDisplayFeature& m_feature;
  TOVImage* m_preview;
  TRadioButton* m_enabled;
  TRadioButton* m_disabled;
  TButton* m_load;
  TButton* m_clear;
  TOpenPictureDialog* m_dialog;
};

class OVNETGRAPH20_EXPORT TOVBitmapNodeDisplayFeature : public TOVDisplayFeature {
  OV_CLASS(TOVBitmapNodeDisplayFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;
  ~TOVBitmapNodeDisplayFeature() override { HideDisplayFeatureEditor(); }

  TBitmap* Image() { return &m_image; }
  // Copies picture's content.
  void SetImage(const TBitmap* picture) { m_image.Assign(picture); }
  TBitmap* DisabledImage() { return &m_disabledImage; }
  void SetDisabledImage(const TBitmap* picture) { m_disabledImage.Assign(picture); }

  // The editor is filled when shown; refilling does nothing.
  void AdjustEditorControls() override {}
  void HideDisplayFeatureEditor() override;
  void ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) override;
  TOVBitmapNodeDisplayFeatureEditorForm* Editor() const { return m_editor; }

 private:
  QPointer<TOVBitmapNodeDisplayFeatureEditorForm> m_editor;
  TBitmap m_image;
  TBitmap m_disabledImage;
};

class OVNETGRAPH20_EXPORT TOVBitmapNode : public TOVNodeElement {
  OV_CLASS(TOVBitmapNode, TOVNodeElement)
 public:
  using TOVNodeElement::TOVNodeElement;

  TColor CaptionColor = clWhite;
  QString Caption;
  bool ShowCaption = true;
  TColor FontColor = clBlack;
  bool TransparentCaption = false;

  TBitmap* Image() { return &m_image; }
  TBitmap* DisabledImage() { return &m_disabledImage; }
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // The current picture's size in pixels, at any zoom.
  double GetWidth() const { return CurrentPicture().Width(); }
  double GetHeight() const { return CurrentPicture().Height(); }

  // Copies the feature's pictures and takes its popup menu; a feature of
  // another kind raises EInvalidCast.
  void SetDisplayFeature(TOVDisplayFeature* feature) override;
  void Paint(TCanvas& canvas) override;
  void PaintSelectionMarks(TCanvas& canvas) override;
  bool PointInside(const TOVPoint& point) override;
  TOVPoint GetAttachementPoint(TOVAttachementPointType type) override;

 private:
  // Image while enabled, DisabledImage otherwise.
  const TBitmap& CurrentPicture() const { return m_enabled ? m_image : m_disabledImage; }
  TRect ViewRect() const;

  TBitmap m_image;
  TBitmap m_disabledImage;
  bool m_enabled = true;
};
