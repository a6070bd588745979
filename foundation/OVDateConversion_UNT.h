#pragma once
// Object-server dates: whole seconds since 1970-01-01 00:00:00 UTC in a signed
// 32-bit integer, 0 being the empty date; the client works with local
// TDateTime values, 0.0 being empty. The time zone is read once per process.

#include <cstdint>

#include "ovorvane20_export.h"
#include "platform/vcl/SysUtils.h"

class QTimeZone;

// The local date-time of the seconds; 0 gives 0.0.
OVORVANE20_EXPORT TDateTime ConvertUTCToDateTime(int32_t seconds);
// The seconds of a local date-time, fractions of a second dropped; 0.0 gives
// 0. A time in the hour skipped when daylight saving starts is read as the
// time that far after the change (02:30 is 03:30 on a one-hour change), so
// a typed date is never lost; a time repeated when daylight saving ends
// reads as standard time. A date outside the 32-bit range gives 0.
OVORVANE20_EXPORT int32_t ConvertDateTimeToUTC(TDateTime local);

// Replaces the time zone read at start-up (tests).
OVORVANE20_EXPORT void SetDateConversionTimeZone(const QTimeZone& zone);
