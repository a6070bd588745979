#include "foundation/OVDateConversion_UNT.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <atomic>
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

std::atomic<int> zoneGeneration{0};

// A span of UTC seconds [from, to) over which the zone keeps one offset.
struct TOffsetSpan {
  int generation = -1;
  qint64 from = 0, to = 0;
  int offset = 0;
};

// The offset at the moment, and the span around it between the zone's
// transitions; a span whose ends do not bear it out is the moment alone.
TOffsetSpan SpanAt(const QTimeZone& zone, qint64 seconds, int generation) {
  const QDateTime at = AtUtc(seconds * 1000);
  TOffsetSpan span{generation, seconds, seconds + 1, zone.offsetFromUtc(at)};
  qint64 from = std::numeric_limits<qint64>::min(), to = std::numeric_limits<qint64>::max();
  if (zone.hasTransitions()) {
    const QTimeZone::OffsetData previous = zone.previousTransition(at.addSecs(1));
    const QTimeZone::OffsetData next = zone.nextTransition(at);
    if (previous.atUtc.isValid()) from = previous.atUtc.toSecsSinceEpoch();
    if (next.atUtc.isValid()) to = next.atUtc.toSecsSinceEpoch();
  }
  const auto holds = [&](qint64 moment) { return zone.offsetFromUtc(AtUtc(moment * 1000)) == span.offset; };
  if (from <= seconds && seconds < to && holds(std::max(from, qint64(INT32_MIN))) &&
      holds(std::min(to - 1, qint64(INT32_MAX)))) {
    span.from = from;
    span.to = to;
  }
  return span;
}

}  // namespace

void SetDateConversionTimeZone(const QTimeZone& zone) {
  Zone() = zone;
  ++zoneGeneration;
}

TDateTime ConvertUTCToDateTime(int32_t seconds) {
  if (seconds == 0) return 0.0;
  // The offset changes rarely: the last span is kept per thread, so that a
  // walk over many dates asks the zone only where it changes.
  thread_local TOffsetSpan span;
  const int generation = zoneGeneration.load(std::memory_order_relaxed);
  if (span.generation != generation || seconds < span.from || seconds >= span.to)
    span = SpanAt(Zone(), seconds, generation);
  const qint64 local = qint64(seconds) + span.offset;
  const qint64 day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  const double days = double(day + 25569);  // 1970-01-01 is day 25569 of TDateTime
  const double fraction = double((local - day * 86400) * 1000) / double(86400000);
  return days < 0 ? days - fraction : days + fraction;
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
