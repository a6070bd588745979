#pragma once
// What the job automation files share: a trigger's repetition types, and a
// table made the detail of a master source by one of its indexes.

#include <QtCore/QString>

#include "data/OVDataSet_CMP.h"

namespace job_automation {

enum : int32_t { RepeatOnce = 1, RepeatPeriodic = 2, RepeatWeekly = 3, RepeatMonthly = 4 };

inline void Detail(TOVTable* table, TDataSource* master, const QString& index) {
  table->SetMasterSource(master);
  table->SetIndexName(index);
}

}  // namespace job_automation
