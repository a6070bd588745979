#pragma once
// The bitmap node: a picture with a caption, and its display feature.

#include "netgraph/OVNetGraph_CMP.h"

class OVNETGRAPH20_EXPORT TOVBitmapNodeDisplayFeature : public TOVDisplayFeature {
  OV_CLASS(TOVBitmapNodeDisplayFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;

  TBitmap* Image() { return &m_image; }
  // Copies picture's content.
  void SetImage(const TBitmap* picture) { m_image.Assign(picture); }
  TBitmap* DisabledImage() { return &m_disabledImage; }
  void SetDisabledImage(const TBitmap* picture) { m_disabledImage.Assign(picture); }

  void AdjustEditorControls() override {}
  void HideDisplayFeatureEditor() override {}
  void ShowDisplayFeatureEditor(TComponent*, TWinControl*) override {}

 private:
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
