#pragma once
// A unit marker: the number of units a resource works with from StartDate up
// to (not including) EndDate; an EndDate of 0 holds for ever.

#include <cstdint>

#include "platform/vcl/Classes.h"
#include "platform/vcl/SysUtils.h"

class OVORVANE20_EXPORT TOVNbUnitMarker : public TObject {
  OV_CLASS(TOVNbUnitMarker, TObject)
 public:
  TOVNbUnitMarker() = default;
  TOVNbUnitMarker(TDateTime startDate, TDateTime endDate, int32_t nbUnits)
      : m_startDate(startDate), m_endDate(endDate), m_nbUnits(nbUnits) {}

  TDateTime StartDate() const { return m_startDate; }
  void SetStartDate(TDateTime value);
  TDateTime EndDate() const { return m_endDate; }
  void SetEndDate(TDateTime value);
  int32_t NbUnits() const { return m_nbUnits; }
  void SetNbUnits(int32_t value);
  // Where the calendar draws a marker continuing from an earlier month; no event.
  TDateTime DisplayStartDate() const { return m_displayStartDate; }
  void SetDisplayStartDate(TDateTime value) { m_displayStartDate = value; }

  // Fired after a change of StartDate, EndDate or NbUnits.
  TNotifyEvent OnChange;
  void Change();

 private:
  TDateTime m_displayStartDate = 0;
  TDateTime m_startDate = 0;
  TDateTime m_endDate = 0;
  int32_t m_nbUnits = 0;
};
