/*
 * Works out two background colours from the system window colour and caches them in two globals.
 * Either getter fills both when its own value is clNone, so later calls only read the cache. The
 * first computation made while an application object exists also connects the reset to the system
 * colour signal, which empties the cache after a palette change.
 */
#include "foundation/OVColorScheme_UNT.h"

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "foundation/ColorModels_UNT.h"
#include "platform/vcl/AppObjects.h"
#include "platform/vcl/Forms.h"

namespace {

// clNone means not computed yet, so it must not be used as a computed result.
TColor g_readOnlyColor = clNone;
TColor g_deniedColor = clNone;

// The colour at that HLS lightness (clamped to 0..1), palette-relative.
TColor AtLightness(TColor color, double lightness) {
  TColorMixer mixer(color);
  mixer.SetHLSLightness(lightness);
  mixer.SetMatchPalette(mpDCLogicalPalette);
  return mixer.Color();
}

TColor WithLightnessScaled(TColor color, double factor) {
  return AtLightness(color, TColorMixer(color).HLSLightness() * factor);
}

// Colours computed before a palette change are stale after it.
void FollowPaletteChanges() {
  static bool connected = false;
  // Without an application object nothing is connected and the flag stays false, so the next
  // computation tries again.
  if (connected || !QCoreApplication::instance()) return;
  connected = true;
  QObject::connect(&TSysColorNotifier::Instance(), &TSysColorNotifier::SysColorChange, &ResetApplicationColors);
}

void ComputeApplicationColors() {
  FollowPaletteChanges();
  // The main form's display; without a main form or its window it counts as deep.
  const TForm* mainForm = Application().MainForm();
  const int depth = mainForm && mainForm->windowHandle() ? DeviceBitsPerPixel(mainForm) : 0;
  if (depth > 0 && depth <= 8) {
    g_readOnlyColor = clBtnFace;
    g_deniedColor = clBtnShadow;
    return;
  }
  const TColorMixer window(clWindow);
  const double grey = window.GreyTone();
  const double lightness = window.HLSLightness();
  const bool light = grey > 0.5;
  if (window.HLSSaturation() > 0.1) {
    // A tinted window keeps its hue and only its lightness moves: 0.8 on a light window gives 0.72
    // and 0.32, while 0.3 on a dark one gives 0.36 and 0.51.
    g_readOnlyColor = WithLightnessScaled(clWindow, light ? 0.9 : 1.2);
    g_deniedColor = WithLightnessScaled(clWindow, light ? 0.4 : 1.7);
    return;
  }
  if (light) {
    const double d = lightness * 0.9;
    g_readOnlyColor = AtLightness(clBtnFace, d);
    g_deniedColor = AtLightness(clBtnFace, d * 0.5);
  } else {
    // The floor keeps a black window from yielding black again: lightness 0 gives 0.25 for
    // read-only and 0.45 for denied.
    const double d = std::max(lightness * 1.3, 0.25);
    g_readOnlyColor = AtLightness(clBtnFace, d);
    g_deniedColor = AtLightness(clBtnFace, d * 1.8);
  }
}

}  // namespace

TColor GetApplicationReadOnlyColor() {
  if (g_readOnlyColor == clNone) ComputeApplicationColors();
  return g_readOnlyColor;
}

TColor GetApplicationDeniedColor() {
  if (g_deniedColor == clNone) ComputeApplicationColors();
  return g_deniedColor;
}

void ResetApplicationColors() {
  g_readOnlyColor = clNone;
  g_deniedColor = clNone;
}
