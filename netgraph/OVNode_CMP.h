#pragma once
// The plain node: a blue rectangle in a black frame, and its display feature.

#include <QtCore/QPointer>

#include "netgraph/OVNetGraph_CMP.h"
#include "platform/vcl/Forms.h"

class TOVNodeDisplayFeature;
class TSpinEdit;

// The borderless editor of a plain node feature's default size; every change
// of a spin edit is written back.
class OVNETGRAPH20_EXPORT TOVNodeDisplayFeatureEditorForm : public TForm {
  OV_CLASS(TOVNodeDisplayFeatureEditorForm, TForm)
 public:
  TOVNodeDisplayFeatureEditorForm(TComponent* owner, TOVNodeDisplayFeature& feature);

  void Fill();
  TSpinEdit* WidthEdit() const { return m_width; }
  TSpinEdit* HeightEdit() const { return m_height; }

 private:
  TOVNodeDisplayFeature& m_feature;
  TSpinEdit* m_width;
  TSpinEdit* m_height;
};

class OVNETGRAPH20_EXPORT TOVNodeDisplayFeature : public TOVDisplayFeature {
  OV_CLASS(TOVNodeDisplayFeature, TOVDisplayFeature)
 public:
  using TOVDisplayFeature::TOVDisplayFeature;

  // Stored with the form; plain nodes keep their own size.
  int DefWidth() const { return m_defWidth; }
  void SetDefWidth(int width) { m_defWidth = width; }
  int DefHeight() const { return m_defHeight; }
  void SetDefHeight(int height) { m_defHeight = height; }

  ~TOVNodeDisplayFeature() override { HideDisplayFeatureEditor(); }
  void AdjustEditorControls() override;
  void HideDisplayFeatureEditor() override;
  // The editor fills parent, filled at once.
  void ShowDisplayFeatureEditor(TComponent* owner, TWinControl* parent) override;
  TOVNodeDisplayFeatureEditorForm* Editor() const { return m_editor; }

 private:
  QPointer<TOVNodeDisplayFeatureEditorForm> m_editor;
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
