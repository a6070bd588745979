#pragma once
// The application's read-only and denied colours, derived from the system
// colours (clWindow, clBtnFace, clBtnShadow) on first demand and kept until
// ResetApplicationColors; a palette change resets them too. One cache for
// the whole process: every module shares this library's copy.

#include "ovorvane20_export.h"
#include "platform/vcl/Graphics.h"

// The background of a read-only field.
OVORVANE20_EXPORT TColor GetApplicationReadOnlyColor();
// The background of a field or panel the user may not see or change.
OVORVANE20_EXPORT TColor GetApplicationDeniedColor();
// The next getter call computes both colours again.
OVORVANE20_EXPORT void ResetApplicationColors();
