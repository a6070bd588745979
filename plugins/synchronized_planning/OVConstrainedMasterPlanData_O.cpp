/*
 * Appends zeroed day records to the list and adds ATP figures, letting -1 override any number.
 */
#include "plugins/synchronized_planning/OVConstrainedMasterPlanData_O.h"

TOVConstrainedMasterPlanRecord* TOVConstrainedMasterPlanData::AddRecord() {
  return m_records.emplace_back(std::make_unique<TOVConstrainedMasterPlanRecord>()).get();
}

double AddATP(double a, double b) { return a == -1 || b == -1 ? -1 : b + a; }
