#pragma once
// A period: a span of local date-time, BeginDate up to (not including)
// EndDate, of a kind. Its duration is real elapsed time in whole seconds,
// also across a change of daylight-saving time.

#include <cstdint>

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"

enum TOVPeriodType : uint8_t { ovptNormal, ovptException };

class OVORVANE20_EXPORT TOVPeriod : public TObject {
  OV_CLASS(TOVPeriod, TObject)
 public:
  TOVPeriod() = default;
  TOVPeriod(TDateTime beginDate, TDateTime endDate, TOVPeriodType type = ovptNormal)
      : m_beginDate(beginDate), m_endDate(endDate), m_periodType(type) {}

  TDateTime BeginDate() const { return m_beginDate; }
  void SetBeginDate(TDateTime value);
  TDateTime EndDate() const { return m_endDate; }
  void SetEndDate(TDateTime value);
  TOVPeriodType PeriodType() const { return m_periodType; }
  // No event.
  void SetPeriodType(TOVPeriodType type) { m_periodType = type; }

  int32_t GetDuration() const;
  // EndDate becomes that many seconds after BeginDate.
  void SetDuration(int32_t seconds);
  TDateTime GetStartDate() const;
  // Another day, the time of day and the duration kept.
  void SetStartDate(TDateTime value);
  TDateTime GetStartTime() const;
  // Another time of day, the day and the duration kept.
  void SetStartTime(TDateTime value);
  int Day() const;
  int Month() const;
  int Year() const;

  // Fired after a change made through a setter; sender is the period.
  TNotifyEvent OnChange;
  void Change();

 private:
  TDateTime m_beginDate = 0;
  TDateTime m_endDate = 0;
  TOVPeriodType m_periodType = ovptNormal;
};

// The date part of a date-time (truncated towards zero) and its time part.
OVORVANE20_EXPORT TDateTime OVDatePart(TDateTime value);
OVORVANE20_EXPORT TDateTime OVTimePart(TDateTime value);
