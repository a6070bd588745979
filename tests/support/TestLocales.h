#pragma once
// The two locales the formatting tests run under: dot decimals and month-day
// dates (en_US), comma decimals and day-month dates (de_DE).

#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include "platform/vcl/SysUtils.h"

inline const TFormatSettings& English() {
  static const TFormatSettings s = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  return s;
}
inline const TFormatSettings& German() {
  static const TFormatSettings s = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  return s;
}

// Runs the body under both locales, naming the locale on failure.
template <class F>
void UnderBothLocales(F&& body) {
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "de_DE" : "en_US");
    TFormatSettingsScope scope(german ? German() : English());
    body(german);
  }
}
