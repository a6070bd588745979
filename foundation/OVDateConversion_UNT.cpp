#include "foundation/OVDateConversion_UNT.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QTimeZone& Zone() {
  static QTimeZone zone = [] {
    QTimeZone system = QTimeZone::systemTimeZone();
    return system.isValid() ? system : QTimeZone::utc();
  }();
  return zone;
}

QDateTime AtUtc(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()); }

// The zone's offset from UTC at a moment, in milliseconds.
qint64 OffsetAt(const QTimeZone& zone, qint64 utcMSecs) { return qint64(zone.offsetFromUtc(AtUtc(utcMSecs))) * 1000; }

}  // namespace

void SetDateConversionTimeZone(const QTimeZone& zone) { Zone() = zone; }

TDateTime ConvertUTCToDateTime(int32_t seconds) {
  if (seconds == 0) return 0.0;
  const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Zone());
  if (!local.isValid()) return 0.0;
  return QtToDateTime(local.date(), local.time());
}

int32_t ConvertDateTimeToUTC(TDateTime local) {
  if (local == 0.0) return 0;
  // Far outside the 32-bit seconds (about 1901 to 2038) and beyond any calendar.
  if (!std::isfinite(local) || std::fabs(local) > 3e6) return 0;
  QDate date;
  QTime time;
  DateTimeToQt(local, date, time);
  if (!date.isValid()) return 0;
  const QTimeZone& zone = Zone();
  // The local reading in milliseconds as if it were UTC; UTC = reading - offset.
  const qint64 reading = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
  // Standard time first, so that the hour repeated when daylight saving ends
  // reads as standard time; then the offsets in effect at the guesses.
  const qint64 standard = qint64(zone.standardTimeOffset(AtUtc(reading))) * 1000;
  const qint64 atFirstGuess = OffsetAt(zone, reading - standard);
  const qint64 atSecondGuess = OffsetAt(zone, reading - atFirstGuess);
  std::optional<qint64> utc;
  for (qint64 offset : {standard, atFirstGuess, atSecondGuess})
    if (OffsetAt(zone, reading - offset) == offset) {
      utc = reading - offset;
      break;
    }
  // No moment has this reading: it lies in the hour skipped when the offset grows.
  if (!utc) return 0;
  const qint64 seconds = *utc >= 0 ? *utc / 1000 : (*utc - 999) / 1000;
  if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max()) return 0;
  return int32_t(seconds);
}
