#pragma once
// The application-wide colour preferences: 40 records, indexed from 1, each a
// preference key (the preference's name), its category, the string id of its
// caption, its default colour ($BBGGRR) and whether the pages may change it.
// Header only, so that any plug-in that draws in these colours includes it.
// A stored value is "$" and at least six upper-case hexadecimal digits;
// StrToInt reads it back, as it reads plain decimal text.

#include <QtCore/QString>
#include <array>
#include <cstdint>

#include "platform/vcl/Graphics.h"

struct COVColorPref {
  int32_t Category;   // 1 priorities .. 8 channel gradients
  int32_t CaptionID;  // -1 undefined
  const char* Key;
  TColor DefaultColor;
  bool Fixed;
};

inline constexpr int32_t COVColorPrefCount = 40;

// Index 0 is not a record.
inline constexpr std::array<COVColorPref, COVColorPrefCount + 1> COVColorPrefs = {{
    {0, -1, "", 0, false},
    {1, 18862, "{F4C36691-175E-11D3-8447-006097B00644}", 0x000040, false},
    {1, 18863, "{F4C36692-175E-11D3-8447-006097B00644}", 0x000080, false},
    {1, 18864, "{F4C36693-175E-11D3-8447-006097B00644}", 0x0000C0, false},
    {1, 18865, "{F4C36694-175E-11D3-8447-006097B00644}", 0x0040FF, false},
    {1, 18866, "{F4C36695-175E-11D3-8447-006097B00644}", 0x0080FF, false},
    {1, 18867, "{F4C36696-175E-11D3-8447-006097B00644}", 0x00C0FF, false},
    {1, 18868, "{F4C36697-175E-11D3-8447-006097B00644}", 0x80FFFF, false},
    {1, 18869, "{F4C36698-175E-11D3-8447-006097B00644}", 0xC0FFFF, false},
    {1, 18870, "{F4C36699-175E-11D3-8447-006097B00644}", 0xFFFFFF, false},
    {2, 18848, "{F4C366A0-175E-11D3-8447-006097B00644}", 0x800080, false},
    {2, 18871, "{F4C366A1-175E-11D3-8447-006097B00644}", 0x0080FF, false},
    {2, 18849, "{F4C366A2-175E-11D3-8447-006097B00644}", 0x00FFFF, false},
    {2, 18851, "{F4C366A3-175E-11D3-8447-006097B00644}", 0xFF0000, false},
    {2, 18850, "{F4C366A4-175E-11D3-8447-006097B00644}", 0x00FF00, false},
    {2, 18852, "{F4C366A5-175E-11D3-8447-006097B00644}", 0x0000FF, false},
    {2, 18872, "{F4C366A6-175E-11D3-8447-006097B00644}", 0xFFFF00, false},
    {2, 18810, "{37345421-44F6-11D3-BCC3-0008C710586E}", 0xFFFFFF, false},
    {3, 18899, "{97F2ACAD-238B-11D5-9C01-0004AC9684E5}", 0x808080, false},
    {3, 18853, "{F4C366AA-175E-11D3-8447-006097B00644}", 0x800040, false},
    {3, 18854, "{F4C366AB-175E-11D3-8447-006097B00644}", 0x800080, false},
    {3, 18855, "{F4C366AC-175E-11D3-8447-006097B00644}", 0x8000FF, false},
    {3, 18890, "{1E6F6B63-4C32-11D4-9A8F-0004AC968517}", 0x0000FF, false},
    {4, 18847, "{F4C366B0-175E-11D3-8447-006097B00644}", 0x808080, false},
    {4, 18844, "{F4C366B1-175E-11D3-8447-006097B00644}", 0x00FFFF, false},
    {4, 18845, "{F4C366B2-175E-11D3-8447-006097B00644}", 0xFF0000, false},
    {4, 18846, "{F4C366B3-175E-11D3-8447-006097B00644}", 0x00FF00, false},
    {5, 18873, "{41724CFA-1756-11D3-8448-006097B00644}", 0x00FF00, false},
    {5, 18874, "{41724CFB-1756-11D3-8448-006097B00644}", 0xFFFFFF, true},
    {5, 18875, "{41724CFC-1756-11D3-8448-006097B00644}", 0x0000FF, false},
    {6, 18876, "{1EC5255A-179C-11D3-8448-006097B00644}", 0xFFFFFF, true},
    {6, 18877, "{1EC5255B-179C-11D3-8448-006097B00644}", 0x0080FF, false},
    {6, 18878, "{1EC5255C-179C-11D3-8448-006097B00644}", 0xFF0000, false},
    {7, 18879, "{1EC52560-179C-11D3-8448-006097B00644}", 0x008080, false},
    {7, 18880, "{1EC52561-179C-11D3-8448-006097B00644}", 0xFFFFFF, false},
    {8, 18881, "{4DE8A794-1F4B-11D3-97D0-0008C760B027}", 0xFFFFFF, false},
    {8, 18882, "{4DE8A795-1F4B-11D3-97D0-0008C760B027}", 0x8080FF, false},
    {8, 18883, "{4DE8A796-1F4B-11D3-97D0-0008C760B027}", 0xFFFFFF, false},
    {8, 18884, "{4DE8A797-1F4B-11D3-97D0-0008C760B027}", 0xFF8080, false},
    {8, 18885, "{4DE8A798-1F4B-11D3-97D0-0008C760B027}", 0xFFFFFF, false},
    {8, 18886, "{4DE8A799-1F4B-11D3-97D0-0008C760B027}", 0x80FFFF, false},
}};

// The index (1 to 40) of the record whose key is exactly key; -1 for none.
inline int32_t GetColorPrefIndex(const QString& key) {
  for (int32_t i = 1; i <= COVColorPrefCount; ++i)
    if (key == QLatin1String(COVColorPrefs[size_t(i)].Key)) return i;
  return -1;
}

// The text a page stores for a colour: "$00FF00".
inline QString ColorPrefText(TColor color) {
  return QStringLiteral("$") + QString::number(uint32_t(color), 16).toUpper().rightJustified(6, QLatin1Char('0'));
}
