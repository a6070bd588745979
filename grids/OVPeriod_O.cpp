/*
 * Holds a period as local begin and end values and measures its length through UTC seconds. Moving
 * the day or the time of day rewrites the begin and then recomputes the end through SetDuration,
 * which also fires the event.
 */
#include "grids/OVPeriod_O.h"

#include <cmath>

#include "foundation/OVDateConversion_UNT.h"

TDateTime OVDatePart(TDateTime value) { return std::trunc(value); }
// Keeps the sign: -1.25 splits into -1 and -0.25.
TDateTime OVTimePart(TDateTime value) { return value - std::trunc(value); }

void TOVPeriod::SetBeginDate(TDateTime value) {
  m_beginDate = value;
  Change();
}

void TOVPeriod::SetEndDate(TDateTime value) {
  m_endDate = value;
  Change();
}

int32_t TOVPeriod::GetDuration() const { return ConvertDateTimeToUTC(m_endDate) - ConvertDateTimeToUTC(m_beginDate); }

void TOVPeriod::SetDuration(int32_t seconds) {
  m_endDate = ConvertUTCToDateTime(ConvertDateTimeToUTC(m_beginDate) + seconds);
  Change();
}

TDateTime TOVPeriod::GetStartDate() const { return OVDatePart(m_beginDate); }

void TOVPeriod::SetStartDate(TDateTime value) {
  // Read before the begin moves, since it is derived from both ends. Writing the field directly
  // leaves one event, fired by SetDuration once both ends agree.
  const int32_t duration = GetDuration();
  // A begin of 100.75 moved to 105.2 becomes 105.75.
  m_beginDate = OVDatePart(value) + OVTimePart(m_beginDate);
  SetDuration(duration);
}

TDateTime TOVPeriod::GetStartTime() const { return OVTimePart(m_beginDate); }

void TOVPeriod::SetStartTime(TDateTime value) {
  const int32_t duration = GetDuration();
  m_beginDate = OVDatePart(m_beginDate) + OVTimePart(value);
  SetDuration(duration);
}

int TOVPeriod::Day() const {
  uint16_t y, m, d;
  DecodeDate(m_beginDate, y, m, d);
  return d;
}

int TOVPeriod::Month() const {
  uint16_t y, m, d;
  DecodeDate(m_beginDate, y, m, d);
  return m;
}

int TOVPeriod::Year() const {
  uint16_t y, m, d;
  DecodeDate(m_beginDate, y, m, d);
  return y;
}

void TOVPeriod::Change() {
  if (OnChange) OnChange(this);
}
