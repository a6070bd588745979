#pragma once
// The plain node: a blue rectangle in a black frame, and its display feature.

#include "netgraph/OVNetGraph_CMP.h"

class OVNETGRAPH20_EXPORT TOVNodeDisplayFeature : public TOVDisplayFeature {
  OV_CLASS(TOVNodeDisplayFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;

  // Stored with the form; plain nodes keep their own size.
  int DefWidth() const { return m_defWidth; }
  void SetDefWidth(int width) { m_defWidth = width; }
  int DefHeight() const { return m_defHeight; }
  void SetDefHeight(int height) { m_defHeight = height; }

  void AdjustEditorControls() override {}
  void HideDisplayFeatureEditor() override {}
  void ShowDisplayFeatureEditor(TComponent*, TWinControl*) override {}

 private:
  int m_defWidth = 0;
  int m_defHeight = 0;
};

class OVNETGRAPH20_EXPORT TOVNode : public TOVNodeElement {
  OV_CLASS(TOVNode, TOVNodeElement)
 public:
  using TOVNodeElement::TOVNodeElement;

  // World units.
  double Width = 20;
  double Height = 20;

  // Takes the feature's popup menu.
  void SetDisplayFeature(TOVDisplayFeature* feature) override;
  void Paint(TCanvas& canvas) override;
  // Black 6 x 6 squares on the corners while selected.
  void PaintSelectionMarks(TCanvas& canvas) override;
  bool PointInside(const TOVPoint& point) override;
  // The centre.
  TOVPoint GetAttachementPoint(TOVAttachementPointType type) override;

 private:
  TRect ViewRect() const;
};

// Black 6 x 6 squares centred on the corners of rect.
void PaintCornerMarks(TCanvas& canvas, const TRect& rect);
