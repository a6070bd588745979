/*
 * Converts date-times to and from decimal text of UTC seconds, with zero seconds as the shared
 * mark for no valid date.
 */
#include "data/OVBaseOSUtils_UNT.h"

#include "data/OVAPI_UNT.h"
#include "foundation/OVDateConversion_UNT.h"

namespace {
constexpr int32_t InvalidUTC = 0;
}  // namespace

TDateTime UTCStringToDateTime(const QString& text) {
  if (text.isEmpty()) return COVAPIInvalidDateTime;
  bool ok = false;
  const int32_t seconds = text.toInt(&ok);
  return ConvertUTCToDateTime(ok ? seconds : InvalidUTC);
}

QString DateTimeToUTCString(TDateTime value) {
  if (value == COVAPIInvalidDateTime) return {};
  const int32_t seconds = ConvertDateTimeToUTC(value);
  // A conversion that yields 0 gives an empty text, never "0".
  return seconds == InvalidUTC ? QString() : QString::number(seconds);
}
