#pragma once
// The demo's job automation, made by "planner" (so the events are the
// planner's): service events of the demo services, a shell event (never run),
// an integration event (its arguments 1 to 3 set, 0 empty), a two-step group chained on success, a daily, a weekly (Monday, Thursday)
// and a monthly (1st, 31st) trigger from the horizon's start, and a stopped
// event. The large demo adds 500 events and 1 000 triggers.

#include <map>

#include <QtCore/QString>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::demo {

void MakeDemoJobs(OAHandle plannerSession, bool large, std::map<QString, long>& counts);

}  // namespace orvane::demo
