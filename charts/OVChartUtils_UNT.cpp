/*
 * Holds the small calculations the charts share: currency and number formats, the point of a date,
 * the label dates of a grouped axis and the marking of infinite points. No function keeps state
 * between calls. Those that need infinite marks go through IsOrvaneSeries first and leave alone a
 * series without the interface.
 */
#include "charts/OVChartUtils_UNT.h"

#include <cmath>

#include "foundation/ColorModels_UNT.h"
#include "platform/chart/ChartAxis.h"
#include "platform/vcl/SysUtils.h"

bool IsOrvaneSeries(TChartSeries* series, ComPtr<IOVChartSeries>& intf) {
  intf.Reset();
  if (!series) return false;
  try {
    if (IUnknown* companion = series->Companion()) companion->QueryInterface(uuidof<IOVChartSeries>(), intf.OutPtr());
  } catch (...) {
    intf.Reset();
  }
  return bool(intf);
}

TColor GetSelectedColor(TColor color) {
  TColorMixer mixer(color);
  mixer.SetHLSLightness(mixer.GreyTone() > 0.5 ? 0.25 : 0.75);
  return mixer.Color();
}

QString GetAxisFormatForValues(int decimals) {
  QString format = QStringLiteral("#,##0");
  if (decimals > 0) format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
  return format;
}

// The two parts are joined by a semicolon, positive first. With currency string $, two decimals,
// CurrencyFormat 2 and NegCurrFormat 14 the result is "$ #,##0.00;($ #,##0.00)".
QString GetCurrencyAxisFormat() {
  const TFormatSettings& settings = FormatSettings();
  const QString s = settings.CurrencyString;
  const QString n = GetAxisFormatForValues(settings.CurrencyDecimals);
  QString positive;
  switch (settings.CurrencyFormat) {
    case 0: positive = s + n; break;
    case 1: positive = n + s; break;
    case 2: positive = s + u' ' + n; break;
    case 3: positive = n + u' ' + s; break;
    default: positive = n; break;
  }
  QString negative;
  switch (settings.NegCurrFormat) {
    case 0: negative = u'(' + s + n + u')'; break;
    case 1: negative = u'-' + s + n; break;
    case 2: negative = s + u'-' + n; break;
    case 3: negative = s + n + u'-'; break;
    case 4: negative = u'(' + n + s + u')'; break;
    case 5: negative = u'-' + n + s; break;
    case 6: negative = n + u'-' + s; break;
    case 7: negative = n + s + u'-'; break;
    case 8: negative = u'-' + n + u' ' + s; break;
    case 9: negative = u'-' + s + u' ' + n; break;
    case 10: negative = n + u' ' + s + u'-'; break;
    case 11: negative = s + u' ' + n + u'-'; break;
    case 12: negative = s + QStringLiteral(" -") + n; break;
    case 13: negative = n + QStringLiteral("- ") + s; break;
    case 14: negative = u'(' + s + u' ' + n + u')'; break;
    case 15: negative = u'(' + n + u' ' + s + u')'; break;
    default: negative = u'-' + n; break;
  }
  return positive + u';' + negative;
}

// Intervals include their start and not their end. With X values 10, 20 and 30, date 5 gives 0, 20
// gives 1 and 35 gives 2.
int GetPointIndexByDate(TChartSeries* series, double date) {
  const TChartValueList& xs = series->XValues();
  const int n = xs.Count();
  if (n > 0 && date < xs.Value(0)) return 0;
  for (int i = 1; i < n; ++i)
    if (xs.Value(i - 1) <= date && date < xs.Value(i)) return i - 1;
  if (n > 0 && date >= xs.Value(n - 1)) return n - 1;
  return -1;
}

int DoubleSortCompare(const double& a, const double& b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool GetNextBucketDate(TOVGroupMode mode, TChartAxis* axis, int labelIndex, double& value, bool startOfGroup) {
  const double d = GetGroupIncrement(mode);
  const double r = axis->Maximum() - axis->Minimum();
  // Axis length that one group takes up: 600 for a range of 300 days is 2 a day, so an increment
  // of 30 gives 60.
  const double p = r > 0 ? double(axis->CalcSizeValue(r)) / r * d : 0;
  const int w = axis->MaxLabelsWidth();
  // Later labels divide by p below, so a group without length ends here with value unchanged; the
  // first label does not need p.
  if (p <= 0 && labelIndex != 0) return true;
  double v = 0;
  if (startOfGroup) {
    if (labelIndex == 0) {
      v = GetGroupDate(mode, value);
      if (v < value) v = GetGroupDate(mode, value + d);
    } else {
      v = GetNextGroupDate(mode, value);
      // Groups skipped so that labels do not overlap: width 150 at 60 a group is ceil(2.5) - 1 = 2
      // beyond the next one.
      const int k = int(std::ceil(w / p)) - 1;
      for (int i = 0; i < k; ++i) v = GetNextGroupDate(mode, v);
    }
  } else {
    if (labelIndex == 0) {
      v = GetNextGroupDate(mode, value) - 1;
      if (v < value) v = GetNextGroupDate(mode, value + d) - 1;
    } else {
      v = GetNextGroupDate(mode, GetNextGroupDate(mode, value)) - 1;
      const int k = int(std::ceil((w + 6) / p)) - 1;
      if (k > 0) {
        // v is a group end here, so the loop's first step only reaches the next group's start; k
        // steps and the final one less a day move k groups on.
        for (int i = 0; i < k; ++i) v = GetNextGroupDate(mode, v);
        v = GetNextGroupDate(mode, v) - 1;
      }
    }
  }
  value = v;
  return false;
}

void AdjustInfiniteValue(TChartSeries* series, double value) {
  ComPtr<IOVChartSeries> intf;
  if (!IsOrvaneSeries(series, intf)) return;
  for (int i = 0; i < series->Count(); ++i)
    if (intf->GetIsInfinite(i)) series->YValues().SetValue(i, value);
}

bool IsInfiniteValue(TChartSeries* series, int index) {
  ComPtr<IOVChartSeries> intf;
  return IsOrvaneSeries(series, intf) && index >= 0 && index < series->Count() && intf->GetIsInfinite(index);
}
