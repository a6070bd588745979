#pragma once
// Colours: 0x00bbggrr RGB, 0x02bbggrr palette-relative RGB, 0x800000nn system colour nn.

#include <cstdint>

using TColor = int32_t;
