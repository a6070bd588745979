/*
 * Turns a base colour and a stored lightness and saturation into one result held in the mixer.
 * Most setters store their values and go through Update, which remixes and raises the change event
 * unless the owner is loading. Remix starts again from the base each time, so adjustments do not
 * pile up.
 */
#include "foundation/LSColor_UNT.h"

#include <algorithm>

#include "foundation/ColorModels_UNT.h"
#include "platform/vcl/Controls.h"

TLSColor::TLSColor(TComponent* owner) : m_mixer(std::make_unique<TColorMixer>(clWhite)), m_owner(owner) {
  m_mixer->SetMatchPalette(mpDCLogicalPalette);
}

// Defined here because the header only forward-declares TColorMixer, and unique_ptr needs the
// complete type to delete it.
TLSColor::~TLSColor() = default;

bool TLSColor::Loading() const { return m_owner && m_owner->ComponentState().testFlag(csLoading); }

TColor TLSColor::Color() const { return m_mixer->Color(); }

void TLSColor::Update() {
  if (Loading()) return;
  Remix();
  Changed();
}

void TLSColor::SetBaseRGB(TColor value) {
  m_base = value;
  Update();
}

void TLSColor::SetLightness(double value) {
  m_lightness = value;
  Update();
}

void TLSColor::SetSaturation(double value) {
  m_saturation = value;
  Update();
}

void TLSColor::SetProps(TColor baseRGB, bool relative, double lightness, double saturation) {
  m_base = baseRGB;
  m_relative = relative;
  m_lightness = lightness;
  m_saturation = saturation;
  Update();
}

void TLSColor::SetRelative(bool value) {
  m_relative = value;
  if (Loading()) return;
  // Both values must be read before SetColor below replaces the result with the base. With a
  // result lightness of 0.8 and a base of 0.5 the offset becomes 0.3, and Remix builds 0.8 again.
  m_lightness = m_mixer->HLSLightness();
  m_saturation = m_mixer->HLSSaturation();
  if (!value) return;
  m_mixer->SetColor(m_base);
  m_lightness -= m_mixer->HLSLightness();
  m_saturation -= m_mixer->HLSSaturation();
  Remix();
}

void TLSColor::SetColor(TColor value) {
  m_base = value;
  if (m_relative) m_lightness = m_saturation = 0;
  Remix();
  Changed();
}

void TLSColor::Assign(const TPersistent* source) {
  if (const auto* color = dynamic_cast<const TLSColor*>(source)) {
    SetProps(color->m_base, color->m_relative, color->m_lightness, color->m_saturation);
    return;
  }
  TPersistent::Assign(source);
  Changed();
}

void TLSColor::Changed() {
  if (m_onChange) m_onChange(this);
}

int TLSColor::OwnerPaletteSize() const {
  if (!m_owner || Loading()) return -1;
  if (const auto* window = dynamic_cast<const TWinControl*>(m_owner)) return DevicePaletteSize(window->Widget());
  if (const auto* control = dynamic_cast<const TControl*>(m_owner))
    if (const TWinControl* parent = control->Parent()) return DevicePaletteSize(parent->Widget());
  // Remix takes -1 as a display without a small palette and applies the adjustments.
  return -1;
}

void TLSColor::Remix() {
  m_mixer->SetColor(m_base);
  const int paletteSize = OwnerPaletteSize();
  if (paletteSize != 256 && paletteSize != 16) {
    if (m_relative) {
      // A zero offset is not written, because a component write turns a system colour into plain
      // RGB. A sum past 1 is clamped by the mixer.
      if (m_lightness != 0) m_mixer->SetHLSLightness(m_mixer->HLSLightness() + m_lightness);
      if (m_saturation != 0) m_mixer->SetHLSSaturation(m_mixer->HLSSaturation() + m_saturation);
    } else {
      m_mixer->SetHLSLightness(m_lightness);
      m_mixer->SetHLSSaturation(m_saturation);
    }
  }
  // The low bytes of a system colour are an index, not RGB, so its high byte must stay.
  if (m_mixer->MatchPalette() != mpScreenElement) m_mixer->SetMatchPalette(mpDCLogicalPalette);
}

TColor GetLighterColor(TColor color, int percent) {
  percent = std::clamp(percent, 0, 100);
  TColorMixer mixer(color);
  mixer.SetHLSLightness(std::min(mixer.HLSLightness() + percent / 100.0, 1.0));
  return mixer.Color();
}

TColor GetLighterColorWithDC(const QWidget* window, TColor color, int percent) {
  if (DevicePaletteSize(window) == 256) return color;
  return GetLighterColor(color, percent);
}

double RealToLSPropType(double value) { return value; }
double LSPropTypeToReal(double value) { return value; }
double ToLSPropTypeNoScaling(double value) { return value; }
