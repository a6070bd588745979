/*
 * Converts colours between 24-bit values, real RGB channels, HSV and HLS, and keeps one colour in
 * TColorMixer both as a TColor and as three reals. SetColor fills the reals from the bytes; the
 * other writes, apart from SetMatchPalette, change the reals and then rebuild the TColor, through
 * ChannelsChanged for a single component and BatchChanged for a whole triple. HSV and HLS values
 * are computed from the reals at each read, so the reals carry the precision that the truncated
 * bytes lose.
 */
#include "foundation/ColorModels_UNT.h"

#include <algorithm>
#include <cmath>

#include "platform/com/Exceptions.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The model's decimal constants, not full-precision values.
constexpr double kPi = 3.14159265359;
constexpr double kTwoPi = 6.28318530718;
constexpr double kHalfRoot3 = 0.866025403785;
constexpr double kRoot3 = 1.73205080757;

double Clamp01(double value) { return std::clamp(value, 0.0, 1.0); }

// Whole degrees modulo 360 plus the fraction. A negative hue is taken round
// the circle into 0..360.
double ReduceHue(double h) {
  // -30.5 splits into -31 and 0.5 and comes back as 329.5; 360 comes back as 0, which keeps the
  // sector index in HSVToRGB within 0..5.
  const double n = std::floor(h);
  double reduced = std::fmod(n, 360.0) + (h - n);
  if (reduced < 0) reduced += 360.0;
  return reduced;
}

}  // namespace

void RGB24bitsToReal(TColor color, double& r, double& g, double& b) {
  const TColor rgb = ColorToRGB(color);
  // Dividing by 256 and truncating value * 256 in RGBRealTo24bits undo each other exactly: byte
  // 200 becomes 0.78125 and then 200 again.
  r = GetRValue(rgb) / 256.0;
  g = GetGValue(rgb) / 256.0;
  b = GetBValue(rgb) / 256.0;
}

int32_t RGBRealTo24bits(double r, double g, double b) {
  // A negative channel would borrow from its neighbours; it is byte 0.
  const auto byte = [](double value) { return int32_t(std::clamp(std::trunc(value * 256), 0.0, 255.0)); };
  return byte(r) + byte(g) * 256 + byte(b) * 65536;
}

void RGBToHSV(double r, double g, double b, double& h, double& s, double& v) {
  r = std::min(r, 1.0);
  g = std::min(g, 1.0);
  b = std::min(b, 1.0);
  v = std::max({r, g, b});
  const double m = std::min({r, g, b});
  s = v != 0 ? (v - m) / v : 0;
  // Greys and black leave here with hue 0. Past this point v - m is not zero, and the next step
  // divides by it.
  if (s == 0) {
    h = 0;
    return;
  }
  // Each value is a channel's distance from the maximum, 0 to 1. For r 1, g 0.5, b 0, gc is 0.5
  // and the hue is (1 - 0.5) * 60 = 30.
  const double rc = (v - r) / (v - m), gc = (v - g) / (v - m), bc = (v - b) / (v - m);
  if (r == v)
    h = g == m ? 5 + bc : 1 - gc;
  else if (g == v)
    h = b == m ? 1 + rc : 3 - bc;
  else
    h = r == m ? 3 + gc : 5 - rc;
  h *= 60;
  if (h == 360) h = 0;
}

void HSVToRGB(double h, double s, double v, double& r, double& g, double& b) {
  h = ReduceHue(h);
  s = std::min(s, 1.0);
  v = std::min(v, 1.0);
  const double sector = h / 60;
  // h 90, s 1, v 0.5 gives sector 1, f 0.5 and q 0.25, so r is 0.25, g 0.5 and b 0.
  const int i = int(std::floor(sector));
  const double f = sector - i;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    default: break;  // outputs left as they were
  }
}

void RGBToHLS(double r, double g, double b, double& h, double& l, double& s) {
  r = std::min(r, 1.0);
  g = std::min(g, 1.0);
  b = std::min(b, 1.0);
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  // x and y place the colour on a plane with blue along the x axis and red and green 120 degrees
  // to either side; the hue is the angle of that point.
  const double x = b - r / 2 - g / 2;
  const double y = kHalfRoot3 * r - kHalfRoot3 * g;
  l = (mx + mn) / 2;
  if (mx == mn) {
    s = 0;
    h = 0;
    return;
  }
  s = l > 0.5 ? (mx - mn) / (2 - mx - mn) : (mx - mn) / (mx + mn);
  double a;
  if (std::fabs(x) >= 0.00001) {
    a = std::atan(y / x);
    // atan covers only -90..90 degrees, so the left half needs half a turn more: pure red has x
    // -0.5 and y 0.866, atan gives -60 and the hue is 120.
    if (x <= 0) a += kPi;
  } else {
    a = y > 0 ? 0.5 * kPi : -0.5 * kPi;
  }
  const double turned = a + kTwoPi;
  h = (turned - kTwoPi * std::trunc(turned / kTwoPi)) * 180 / kPi;
}

void HLSToRGB(double h, double l, double s, double& r, double& g, double& b) {
  h = ReduceHue(h);
  l = std::min(l, 1.0);
  s = std::min(s, 1.0);
  if (std::fabs(s) < 0.001) {
    r = g = b = l;
    return;
  }
  const double mx = l > 0.5 ? l + (s - s * l) : l + s * l;
  const double mn = l > 0.5 ? l - s + s * l : l - s * l;
  // The hue decides which channel is largest and which is smallest; -1 marks the third, which is
  // solved below from the tangent relation of RGBToHLS. h 150, l 0.5, s 1 gives r 1, b 0 and then
  // g 0.5.
  r = g = b = -1;  // unset
  if (h >= 300 || h < 60) b = mx;
  else if (h < 180) r = mx;
  else g = mx;
  if (h < 120) g = mn;
  else if (h < 240) b = mn;
  else r = mn;
  const double t = std::tan(h * kPi / 180);
  if (r == -1)
    r = std::fabs(t + kRoot3) < 0.001 ? b : (t * (b - g / 2) + kHalfRoot3 * g) / (t / 2 + kHalfRoot3);
  else if (g == -1)
    g = std::fabs(t - kRoot3) < 0.001 ? b : (t * (r / 2 - b) + kHalfRoot3 * r) / (kHalfRoot3 - t / 2);
  else if (b == -1)
    b = std::fabs(t) < 0.001 ? r : (t * (r / 2 + g / 2) + kHalfRoot3 * r - kHalfRoot3 * g) / t;
}

TColorMixer::TColorMixer(TColor color) { SetColor(color); }

void TColorMixer::SetColor(TColor color) {
  m_color = color;
  RGB24bitsToReal(color, m_red, m_green, m_blue);
}

TMatchPalette TColorMixer::MatchPalette() const {
  switch (uint32_t(m_color) >> 24) {
    case 0x00: return mpSystem;
    case 0x01: return mpCurrentlyRealized;
    case 0x02: return mpDCLogicalPalette;
    case 0x80: return mpScreenElement;
    default: return mpInvalid;
  }
}

void TColorMixer::SetMatchPalette(TMatchPalette value) {
  if (value != mpSystem && value != mpCurrentlyRealized && value != mpDCLogicalPalette)
    throw Exception(Format(QStringLiteral("Cannot assign %x to TColorMixer.MatchPalette"), {int32_t(value)}));
  // The first three enum values equal the high bytes that MatchPalette reads, 0 to 2, so the value
  // can be shifted in directly. The channels are not touched.
  m_color = TColor((uint32_t(m_color) & 0x00FFFFFFu) | (uint32_t(value) << 24));
}

void TColorMixer::ChannelsChanged() {
  m_color = TColor(uint32_t(RGBRealTo24bits(m_red, m_green, m_blue)) | (uint32_t(m_color) & 0x0F000000u));
}

void TColorMixer::BatchChanged() { m_color = RGBRealTo24bits(m_red, m_green, m_blue); }

void TColorMixer::SetRed(double value) {
  m_red = Clamp01(value);
  ChannelsChanged();
}
void TColorMixer::SetGreen(double value) {
  m_green = Clamp01(value);
  ChannelsChanged();
}
void TColorMixer::SetBlue(double value) {
  m_blue = Clamp01(value);
  ChannelsChanged();
}
void TColorMixer::SetCyan(double value) { SetRed(1 - value); }
void TColorMixer::SetMagenta(double value) { SetGreen(1 - value); }
void TColorMixer::SetYellow(double value) { SetBlue(1 - value); }

std::array<double, 3> TColorMixer::HSV() const {
  std::array<double, 3> c;
  RGBToHSV(m_red, m_green, m_blue, c[0], c[1], c[2]);
  return c;
}

std::array<double, 3> TColorMixer::HLS() const {
  std::array<double, 3> c;
  RGBToHLS(m_red, m_green, m_blue, c[0], c[1], c[2]);
  return c;
}

// index: 0 hue, 1 the model's second component, 2 its third.
void TColorMixer::SetComponent(Model model, int index, double value) {
  value = index == 0 ? std::clamp(value, 0.0, 360.0) : Clamp01(value);
  // The other two components are read back from the channels, so a mid grey enters with hue 0:
  // raising its saturation gives red under HSV and blue under HLS, and setting its hue changes
  // nothing.
  std::array<double, 3> c = model == Model::HSV ? HSV() : HLS();
  c[size_t(index)] = value;
  if (model == Model::HSV)
    HSVToRGB(c[0], c[1], c[2], m_red, m_green, m_blue);
  else
    HLSToRGB(c[0], c[1], c[2], m_red, m_green, m_blue);
  ChannelsChanged();
}

void TColorMixer::SetHSVHue(double value) { SetComponent(Model::HSV, 0, value); }
void TColorMixer::SetHSVSaturation(double value) { SetComponent(Model::HSV, 1, value); }
void TColorMixer::SetHSVValue(double value) { SetComponent(Model::HSV, 2, value); }
void TColorMixer::SetHLSHue(double value) { SetComponent(Model::HLS, 0, value); }
void TColorMixer::SetHLSLightness(double value) { SetComponent(Model::HLS, 1, value); }
void TColorMixer::SetHLSSaturation(double value) { SetComponent(Model::HLS, 2, value); }

void TColorMixer::SetRGB(double r, double g, double b) {
  m_red = std::min(r, 1.0);
  m_green = std::min(g, 1.0);
  m_blue = std::min(b, 1.0);
  BatchChanged();
}

void TColorMixer::SetCMY(double c, double m, double y) { SetRGB(1 - c, 1 - m, 1 - y); }

void TColorMixer::SetHSV(double h, double s, double v) {
  HSVToRGB(h, s, v, m_red, m_green, m_blue);
  BatchChanged();
}

void TColorMixer::SetHLS(double h, double l, double s) {
  HLSToRGB(h, l, s, m_red, m_green, m_blue);
  BatchChanged();
}
