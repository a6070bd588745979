#pragma once
// Object-server dates held as text (parameter values of the date-time type):
// the decimal integer of UTC seconds since 1970-01-01; an empty text is no
// date.

#include <QtCore/QString>

#include "ovosorvane20_export.h"
#include "platform/vcl/SysUtils.h"

// An empty text gives the invalid date-time, a text that is no integer the
// date-time of the invalid UTC value (the invalid date-time as well).
OVOSORVANE20_EXPORT TDateTime UTCStringToDateTime(const QString& text);
// Empty for the invalid date-time and for a date the seconds cannot hold.
OVOSORVANE20_EXPORT QString DateTimeToUTCString(TDateTime value);
