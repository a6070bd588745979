/*
 * Each setter stores its value before firing OnChange, even when the value is the same, so
 * handlers read the new state.
 */
#include "grids/OVNbUnitMarker_O.h"

void TOVNbUnitMarker::SetStartDate(TDateTime value) {
  m_startDate = value;
  Change();
}

void TOVNbUnitMarker::SetEndDate(TDateTime value) {
  m_endDate = value;
  Change();
}

void TOVNbUnitMarker::SetNbUnits(int32_t value) {
  m_nbUnits = value;
  Change();
}

void TOVNbUnitMarker::Change() {
  if (OnChange) OnChange(this);
}
