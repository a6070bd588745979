#pragma once
// The colour rule of the system's edit controls: Color is the designed
// colour, kept by the control; what the widget paints (PaintColor) is the
// designed colour while the control is writable and the application's
// read-only colour otherwise, or the denied colour where the user may not see
// the value. A system colour change computes the scheme afresh and paints
// again.

#include "foundation/OVColorScheme_UNT.h"
#include "platform/vcl/ColorControl.h"

// Base is a control with the platform's colour (TColorControlOf).
template <class Base>
class TOVReadOnlyColorOf : public Base {
 public:
  using Base::Base;

  // The designed colour; painted at once unless the control is read-only.
  TColor Color() const { return m_designedColor; }
  void SetColor(TColor color) {
    m_designedColor = color;
    if (!ShowsReadOnly()) SetPaintColor(color);
  }
  TColor GetPaintColor() const { return Base::Color(); }
  // Writes the colour into the widget again even when it is the same value,
  // so that a system colour takes its current shade.
  void SetPaintColor(TColor color) {
    if (color == Base::Color())
      Base::ApplyColors();
    else
      Base::SetColor(color);
  }

 protected:
  // Whether the control is read-only for its colour.
  virtual bool ShowsReadOnly() const = 0;
  // Whether the value is hidden from the user (read-only controls only).
  virtual bool ShowsDenied() const { return false; }
  void AdjustColor() {
    SetPaintColor(!ShowsReadOnly() ? m_designedColor
                  : ShowsDenied()  ? GetApplicationDeniedColor()
                                   : GetApplicationReadOnlyColor());
  }
  void SysColorChange() override {
    ResetApplicationColors();
    AdjustColor();
    Base::SysColorChange();
  }

 private:
  TColor m_designedColor = clWindow;
};
