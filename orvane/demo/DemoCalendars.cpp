/*
 * Gathers the sites with their main calendar and warehouses in one map, makes the calendars from
 * it and writes the warehouse references in two batches at the end. The first loop over the sites
 * has to run before the second: it finds the weekdays that the second gives to sites without a
 * main calendar.
 */
#include "orvane/demo/DemoCalendars.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

namespace {

// The days (UTC midnight) on which the calendar has a period.
std::set<int64_t> DaysOf(Writer& w, int32_t calendar) {
  std::set<int64_t> days;
  w.ForEach("BOPeriod", {"calendarP", "startDate"}, [&](int32_t, const OAField* v) {
    // The remainder by kDay is the time of day; without it two periods of one day would count as
    // two days.
    if (v[0].value.asInt == calendar) days.insert(v[1].value.asInt64 - v[1].value.asInt64 % kDay);
  });
  return days;
}

int32_t MakeCalendar(Writer& w, int32_t site, const QByteArray& code, const char* description,
                     const std::set<int64_t>& days, int64_t from, int64_t hours) {
  const int32_t calendar =
      w.Create("BOCalendar", Values().Str("code", code).Str("description", description).Ref("siteP", site));
  // The end may pass midnight: from 22 for 8 hours ends at day + 30 hours, 06:00 of the next day.
  for (int64_t day : days)
    w.Create("BOPeriod",
             Values().Ref("calendarP", calendar).Date("startDate", day + from * kHour).Date("endDate", day + (from + hours) * kHour));
  return calendar;
}

}  // namespace

void MakeSecondCalendars(Writer& w) {
  struct Site {
    QByteArray code;
    int32_t main = -1;
    std::vector<int32_t> warehouses;
  };
  std::map<int32_t, Site> sites;  // by id, so in the order they were made
  w.ForEach("BOSite", {"code"}, [&](int32_t id, const OAField* v) { sites[id].code = QByteArray(static_cast<const char*>(v[0].value.asString)); });
  w.ForEach("BOCalendar", {"siteP", "siteDefaultP"}, [&](int32_t id, const OAField* v) {
    // The count check keeps operator[] from adding a site that was not read. With several default
    // calendars the last one read stays.
    if (v[1].value.asInt > 0 && sites.count(v[0].value.asInt)) sites[v[0].value.asInt].main = id;
  });
  w.ForEach("BOWarehouse", {"siteP"}, [&](int32_t id, const OAField* v) {
    if (sites.count(v[0].value.asInt)) sites[v[0].value.asInt].warehouses.push_back(id);
  });
  std::vector<std::pair<int32_t, OAField>> receiving, shipping;
  std::set<int64_t> weekdays;
  bool every = true;
  for (auto& [id, site] : sites) {
    if (site.main < 0) continue;
    const std::set<int64_t> days = DaysOf(w, site.main);
    if (weekdays.empty()) weekdays = days;
    // exchange returns the old value, so the first, third and fifth site with a main calendar
    // pass; sites skipped above do not change the turn.
    if (!std::exchange(every, !every)) continue;
    const int32_t night = MakeCalendar(w, id, site.code + "-NIGHT", "Night shift, Monday to Friday", days, 22, 8);
    if (site.warehouses.size() > 1) {
      receiving.emplace_back(site.warehouses[1], ReferenceField(night));
      shipping.emplace_back(site.warehouses[1], ReferenceField(night));
    }
  }
  for (auto& [id, site] : sites) {
    if (site.main >= 0 || site.warehouses.empty()) continue;
    const int32_t main = MakeCalendar(w, id, site.code + "-MAIN", "One shift, Monday to Friday", weekdays, 8, 8);
    for (int32_t warehouse : site.warehouses) receiving.emplace_back(warehouse, ReferenceField(main));
  }
  w.Set("BOWarehouse", "receivingCalendarP", receiving);
  w.Set("BOWarehouse", "shippingCalendarP", shipping);
}

}  // namespace orvane::demo
