#pragma once
// The link: a line between two nodes with an arrow at its middle, and its
// display feature.

#include "netgraph/OVNetGraph_CMP.h"

class OVNETGRAPH20_EXPORT TOVLinkDisplayFeature : public TOVDisplayFeature {
  OV_CLASS(TOVLinkDisplayFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;

  // Stored with the form; owners colour each link themselves.
  TColor DefColor() const { return m_defColor; }
  void SetDefColor(TColor color) { m_defColor = color; }

  void AdjustEditorControls() override {}
  void HideDisplayFeatureEditor() override {}
  void ShowDisplayFeatureEditor(TComponent*, TWinControl*) override {}

 private:
  TColor m_defColor = clBlack;
};

class OVNETGRAPH20_EXPORT TOVLink : public TOVLinkElement {
  OV_CLASS(TOVLink, TOVLinkElement)
 public:
  using TOVLinkElement::TOVLinkElement;

  // Takes the feature's popup menu.
  void SetDisplayFeature(TOVDisplayFeature* feature) override;
  // A link not yet started raises "paint when ovlcsStart" in both.
  void Paint(TCanvas& canvas) override;
  void PaintSelectionMarks(TCanvas& canvas) override;
  // Within 5 view pixels of the finished segment, ends included.
  bool PointInside(const TOVPoint& point) override;

 private:
  // The view points of the start and the end.
  void EndsInView(TOVPoint& start, TOVPoint& end) const;
};
