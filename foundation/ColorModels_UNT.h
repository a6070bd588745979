#pragma once
// Colour arithmetic: TColorMixer holds one colour and reads and changes it
// through the RGB, CMY, HSV and HLS models; free conversions between them.
// Channels are reals on the scale byte / 256 (byte 255 is 0.99609375); hue
// is in degrees 0..360, every other component 0..1.

#include <array>

#include "ovorvane20_export.h"
#include "platform/com/TObject.h"
#include "platform/vcl/Graphics.h"

// How a colour's high byte matches the palette.
enum TMatchPalette { mpSystem, mpCurrentlyRealized, mpDCLogicalPalette, mpScreenElement, mpInvalid };
// TValidMatchPalette, the kinds that can be set: mpSystem .. mpDCLogicalPalette.

// System colours are resolved to their current RGB value first.
OVORVANE20_EXPORT void RGB24bitsToReal(TColor color, double& r, double& g, double& b);
// Channel bytes are truncated from value * 256 and kept within 0..255.
OVORVANE20_EXPORT int32_t RGBRealTo24bits(double r, double g, double b);
OVORVANE20_EXPORT void RGBToHSV(double r, double g, double b, double& h, double& s, double& v);
OVORVANE20_EXPORT void HSVToRGB(double h, double s, double v, double& r, double& g, double& b);
// The double-hexcone model: blue is hue 0, red 120, green 240.
OVORVANE20_EXPORT void RGBToHLS(double r, double g, double b, double& h, double& l, double& s);
OVORVANE20_EXPORT void HLSToRGB(double h, double l, double s, double& r, double& g, double& b);

class OVORVANE20_EXPORT TColorMixer : public TObject {
  OV_CLASS(TColorMixer, TObject)
 public:
  explicit TColorMixer(TColor color);

  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TMatchPalette MatchPalette() const;
  // Raises Exception for mpScreenElement and mpInvalid; the colour stays.
  void SetMatchPalette(TMatchPalette value);

  // Single-component writes clamp the value; the new colour keeps bits 24 to
  // 27 of the previous one, so a system colour becomes plain RGB.
  double Red() const { return m_red; }
  double Green() const { return m_green; }
  double Blue() const { return m_blue; }
  void SetRed(double value);
  void SetGreen(double value);
  void SetBlue(double value);
  double Cyan() const { return 1 - m_red; }
  double Magenta() const { return 1 - m_green; }
  double Yellow() const { return 1 - m_blue; }
  void SetCyan(double value);
  void SetMagenta(double value);
  void SetYellow(double value);
  double HSVHue() const { return HSV()[0]; }
  double HSVSaturation() const { return HSV()[1]; }
  double HSVValue() const { return HSV()[2]; }
  void SetHSVHue(double value);
  void SetHSVSaturation(double value);
  void SetHSVValue(double value);
  double HLSHue() const { return HLS()[0]; }
  double HLSLightness() const { return HLS()[1]; }
  double HLSSaturation() const { return HLS()[2]; }
  void SetHLSHue(double value);
  void SetHLSLightness(double value);
  void SetHLSSaturation(double value);
  double GreyTone() const { return 0.212671 * m_red + 0.71516 * m_green + 0.072169 * m_blue; }

  // Batch writes bound the values above by 1 only and reset the colour to
  // plain RGB (mpSystem).
  void SetRGB(double r, double g, double b);
  void SetCMY(double c, double m, double y);
  void SetHSV(double h, double s, double v);
  void SetHLS(double h, double l, double s);

 private:
  // Computed from the channels each time; no hue is remembered.
  std::array<double, 3> HSV() const;  // hue, saturation, value
  std::array<double, 3> HLS() const;  // hue, lightness, saturation
  enum class Model { HSV, HLS };
  void SetComponent(Model model, int index, double value);
  void ChannelsChanged();  // the colour from the channels, kind kept
  void BatchChanged();     // the colour from the channels, plain RGB

  TColor m_color;
  double m_red = 0;
  double m_green = 0;
  double m_blue = 0;
};
