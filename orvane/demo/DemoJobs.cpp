// The demo's job automation.
//
// - The demo databases keep the planner's "COUNT" ("Demo: Count objects" of "BOItem"), "PROGRESS" ("Demo:
//   Progress", 500 steps), "ERRORS" ("Demo: Ends with errors"), "ARCHIVE" (stopped), "INTEGRATION" ("Halvresk
//   Integration Service": arguments 1 to 3 "1", "0", "1", argument 0 an empty row), the shell event "SHELL" and the
//   group "NIGHTLY" (COUNT, then ERRORS on its success); the triggers "DAILY" (02:00, the group), "WEEKLY" (Monday
//   and Thursday 06:00: COUNT, ARCHIVE) and "MONTHLY" (the 1st and 31st, 03:00: PROGRESS), all from 2027-01-04. The
//   large one adds 500 events and 1 000 triggers.

#include "orvane/demo/DemoJobs.h"

#include "orvane/demo/DemoData.h"
#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

namespace {


int32_t ServiceEvent(Writer& w, const char* code, const char* service, std::vector<QByteArray> parameters) {
  const int32_t id = w.Create("BOServiceEvent", Values().Str("code", code).Str("ServiceName", service));
  for (size_t i = 0; i < parameters.size(); ++i)
    w.Create("BOEventParameter", Values().Ref("serviceEventP", id).Int("number", int32_t(i)).Str("value", parameters[i]));
  return id;
}

int32_t Trigger(Writer& w, const QByteArray& code, int32_t type, int64_t start, int64_t frequency,
                std::initializer_list<int32_t> days, std::initializer_list<int32_t> events) {
  Values v;
  v.Str("code", code).Enum("repetitionType", type).Date("startDate", start);
  if (frequency) v.Dur("frequency", frequency);
  const int32_t id = w.Create("BOEventTrigger", v);
  for (int32_t day : days) w.Create("BOSelectedDay", Values().Ref("eventTriggerP", id).Int("day", day));
  for (int32_t event : events) w.Link(id, "eventPV", event);
  return id;
}

}  // namespace

void MakeDemoJobs(OAHandle plannerSession, bool large, std::map<QString, long>& counts) {
  Writer w(plannerSession);
  const int32_t count = ServiceEvent(w, "COUNT", "Demo: Count objects", {"BOItem"});
  const int32_t progress = ServiceEvent(w, "PROGRESS", "Demo: Progress", {"500"});
  const int32_t errors = ServiceEvent(w, "ERRORS", "Demo: Ends with errors", {});
  const int32_t archive = ServiceEvent(w, "ARCHIVE", "Demo: Count objects", {"BOEventRun"});
  w.Create("BOShellEvent", Values().Str("code", "SHELL").Str("commandString", "echo never run here"));
  // The integration's arguments 1 to 3, and an empty transfer type.
  ServiceEvent(w, "INTEGRATION", "Halvresk Integration Service", {"", "1", "0", "1"});
  const int32_t group = w.Create("BOEventGroup", Values().Str("code", "NIGHTLY").Str("description", "Count, then report errors"));
  const int32_t first = w.Create("BOEventStep", Values().Str("code", "S10").Ref("eventP", count).Ref("eventGroupP", group));
  const int32_t second = w.Create("BOEventStep", Values().Str("code", "S20").Ref("eventP", errors).Ref("eventGroupP", group));
  w.Create("BOEventLink", Values().Enum("type", 1).Ref("eventStepPredP", first).Ref("eventStepSuccP", second));
  Trigger(w, "DAILY", 2, kHorizonStart + 2 * kHour, kDay, {}, {group});
  Trigger(w, "WEEKLY", 3, kHorizonStart + 6 * kHour, 0, {2, 5}, {count, archive});
  Trigger(w, "MONTHLY", 4, kHorizonStart + 3 * kHour, 0, {1, 31}, {progress});
  if (large) {
    std::vector<int32_t> events;
    for (int i = 1; i <= 500; ++i)
      events.push_back(ServiceEvent(w, Code("EVT", i, 4).constData(), "Demo: Count objects", {"BOItem"}));
    for (int i = 1; i <= 1000; ++i) {
      const int32_t event = events[size_t(i - 1) % events.size()];
      const int64_t start = kHorizonStart + (i % 24) * kHour;
      switch (i % 3) {
        case 0: Trigger(w, Code("TRG", i, 4), 2, start, kDay * (1 + i % 7), {}, {event}); break;
        case 1: Trigger(w, Code("TRG", i, 4), 3, start, 0, {1 + i % 7, 1 + (i + 3) % 7}, {event}); break;
        default: Trigger(w, Code("TRG", i, 4), 4, start, 0, {1 + i % 28, 29 + i % 3}, {event}); break;
      }
    }
  }
  w.Commit();
  // The server schedules what was committed; then one event is stopped.
  OAField stop{};
  stop.type = OA_TYPE_BOOLEAN;
  stop.value.asInt = 1;
  w.Set("BOServiceEvent", "realTimeStop", {{archive, stop}});
  w.Commit();
  for (const auto& [cls, n] : w.Counts()) counts[cls] += n;
}

}  // namespace orvane::demo
