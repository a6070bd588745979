#pragma once
// TLSColor: a colour property made of a base colour and an HLS lightness and
// saturation, either absolute or offsets from the base's own; the result is
// kept in a colour mixer and comes out palette-relative (0x02 high byte)
// unless it is an unadjusted system colour. On a 16- or 256-colour display
// of the owner's window the base is used unadjusted.

#include <memory>

#include "ovorvane20_export.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

class QWidget;
class TColorMixer;

class OVORVANE20_EXPORT TLSColor : public TPersistent {
  OV_CLASS(TLSColor, TPersistent)
 public:
  // owner, not owned, decides by its loading state and window how to remix.
  explicit TLSColor(TComponent* owner = nullptr);
  ~TLSColor() override;

  void Assign(const TPersistent* source) override;

  TColor BaseRGB() const { return m_base; }
  void SetBaseRGB(TColor value);
  double Lightness() const { return m_lightness; }
  void SetLightness(double value);
  bool Relative() const { return m_relative; }
  // Keeps the shown colour: lightness and saturation become the result's own
  // (absolute) or their offsets from the base's (relative). Not Changed.
  void SetRelative(bool value);
  double Saturation() const { return m_saturation; }
  void SetSaturation(double value);
  void SetProps(TColor baseRGB, bool relative, double lightness, double saturation);

  // The result of the last remix.
  TColor Color() const;
  // The base; in relative mode the offsets are cleared. Remixes even while
  // the owner is loading.
  void SetColor(TColor value);

  const TNotifyEvent& OnChange() const { return m_onChange; }
  void SetOnChange(TNotifyEvent handler) { m_onChange = std::move(handler); }

 protected:
  // Calls the change event with this colour as sender.
  virtual void Changed();

 private:
  bool Loading() const;
  // Unless the owner is loading: Remix, then Changed.
  void Update();
  void Remix();
  // The palette size of the owner's window (or its parent's); -1 for none.
  int OwnerPaletteSize() const;

  TColor m_base = clWhite;
  std::unique_ptr<TColorMixer> m_mixer;
  bool m_relative = true;
  double m_lightness = 0;
  double m_saturation = 0;
  TComponent* m_owner;
  TNotifyEvent m_onChange;
};

// The colour with its HLS lightness raised by percent (0..100) points; a
// system colour comes back as plain RGB.
OVORVANE20_EXPORT TColor GetLighterColor(TColor color, int percent);
// The same, except on a 256-colour display of the window, where the colour
// comes back unchanged.
OVORVANE20_EXPORT TColor GetLighterColorWithDC(const QWidget* window, TColor color, int percent);

// Stored lightness and saturation values are plain fractions.
OVORVANE20_EXPORT double RealToLSPropType(double value);
OVORVANE20_EXPORT double LSPropTypeToReal(double value);
OVORVANE20_EXPORT double ToLSPropTypeNoScaling(double value);
