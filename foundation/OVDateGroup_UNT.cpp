/*
 * Assigns dates to day, week, month, year or century groups, and works out the next group, the
 * mode that suits a range and the days a mode's horizon spans. GetGroupDate is the base:
 * GetNextGroupDate steps from its result, and GetGroupDateHorizon repeats those steps. The table
 * of modes is built on first use and kept. Week groups also depend on the start of the week, which
 * is cached from the registry until ResetOVStartOfWeek.
 */
#include "foundation/OVDateGroup_UNT.h"

#include <QtCore/QDate>
#include <cmath>

#include "platform/registry/Registry.h"
#include "platform/vcl/Resources.h"

namespace {

// Cannot clash with a real setting, since ReadStartOfWeek returns 0 to 6.
constexpr int32_t kNotRead = -1;
int32_t g_startOfWeek = kNotRead;

bool IsGroupMode(TOVGroupMode mode) { return mode <= ovgrOneCentury; }

// Rows are indexed by TOVGroupMode and must keep its order. The short date format is copied when
// the table is built, so a later change of the settings does not reach it.
std::array<TOVGroupInfo, 5> MakeGroupInfo() {
  // The mode names live in this library's string table.
  const HMODULE module = LibraryModule();
  const auto name = [module](int32_t id) { return LoadResourceString(module, id); };
  const QString shortDate = FormatSettings().ShortDateFormat;
  return {{
      {name(14672), 14, 4, 1, shortDate},
      {name(14673), 13, 5, 7, shortDate},
      {name(14674), 12, 6, 30, QStringLiteral("mmm yyyy")},
      {name(14675), 200, 7, 365, QStringLiteral("yyyy")},
      {name(14676), 99, 8, 36500, QStringLiteral("yyyy")},
  }};
}

int32_t ReadStartOfWeek() {
  try {
    TRegistry registry;
    if (!registry.OpenKey(QStringLiteral("\\software\\temp"), true)) return 0;
    int32_t day = 0;
    if (!TryStrToInt(registry.ReadString(QStringLiteral("{71458671-3CE7-11D2-9BC4-00805F4955AC}")), day)) return 0;
    // Stored as 1 to 7 and used as 0 to 6, the same base as DayOfWeek(date) - 1 in
    // GetFirstDayOfWeek.
    return day >= 1 && day <= 7 ? day - 1 : 0;
  } catch (const Exception&) {
    return 0;  // a value of another type, or no registry
  }
}

TDateTime Midnight(const QDate& date) { return QtToDateTime(date, QTime(0, 0)); }

QDate CalendarDate(TDateTime value) {
  QDate date;
  QTime time;
  DateTimeToQt(value, date, time);
  return date;
}

}  // namespace

const std::array<TOVGroupInfo, 5>& OVGroupInfo() {
  static const std::array<TOVGroupInfo, 5> info = MakeGroupInfo();
  return info;
}

int32_t GOVStartOfWeek() {
  if (g_startOfWeek == kNotRead) g_startOfWeek = ReadStartOfWeek();
  return g_startOfWeek;
}

void ResetOVStartOfWeek() { g_startOfWeek = kNotRead; }

TDateTime GetFirstDayOfWeek(TDateTime date) {
  int32_t weekday = DayOfWeek(date) - 1;
  const int32_t start = GOVStartOfWeek();
  // Keeps the distance from going negative: with start 1 and weekday 0, weekday becomes 7 and the
  // date moves back 6 days.
  if (start > weekday) weekday += 7;
  return date - (weekday - start);
}

QString GetGroupName(TOVGroupMode mode) { return IsGroupMode(mode) ? OVGroupInfo()[mode].Name : QString(); }
QString GetGroupDateFormat(TOVGroupMode mode) { return IsGroupMode(mode) ? OVGroupInfo()[mode].DateFormat : QString(); }
int32_t GetGroupHorizon(TOVGroupMode mode) { return IsGroupMode(mode) ? OVGroupInfo()[mode].Horizon : 0; }
int32_t GetGroupPointSize(TOVGroupMode mode) { return IsGroupMode(mode) ? OVGroupInfo()[mode].PointSize : 0; }
double GetGroupIncrement(TOVGroupMode mode) { return IsGroupMode(mode) ? OVGroupInfo()[mode].Increment : 0; }

TDateTime GetGroupDate(TOVGroupMode mode, TDateTime date) {
  switch (mode) {
    case ovgrOneDay: return std::trunc(date);
    case ovgrOneWeek: return GetFirstDayOfWeek(std::trunc(date));
    case ovgrOneMonth: {
      const QDate day = CalendarDate(date);
      return Midnight(QDate(day.year(), day.month(), 1));
    }
    case ovgrOneYear: return Midnight(QDate(CalendarDate(date).year(), 1, 1));
    // Rounds the year up to a full hundred: 2001 to 2100 give 2100 and 2000 stays 2000, so the
    // result can lie after the date.
    case ovgrOneCentury: return Midnight(QDate((CalendarDate(date).year() + 99) / 100 * 100, 1, 1));
  }
  return date;
}

TDateTime GetNextGroupDate(TOVGroupMode mode, TDateTime date) {
  // Each step leaves the current group and reaches into the next one only.
  double step = 1;
  switch (mode) {
    case ovgrOneDay: step = 1; break;
    case ovgrOneWeek: step = 7; break;
    case ovgrOneMonth: step = 32; break;
    case ovgrOneYear: step = 367; break;
    case ovgrOneCentury: step = 36700; break;
  }
  // Stepping from the group's own date matters: 31 January plus 32 days would land in March and
  // skip February, while 1 January plus 32 is 2 February.
  return GetGroupDate(mode, GetGroupDate(mode, date) + step);
}

TOVGroupMode BestGroupMode(TDateTime startDate, TDateTime endDate) {
  const double days = std::trunc(endDate - startDate);
  // Tries the finest mode first; a range that ends before it starts gives a negative count and so
  // picks days.
  for (TOVGroupMode mode : {ovgrOneDay, ovgrOneWeek, ovgrOneMonth, ovgrOneYear})
    if (std::trunc(days / GetGroupIncrement(mode)) <= GetGroupHorizon(mode)) return mode;
  return ovgrOneCentury;
}

int32_t GetGroupDateHorizon(TOVGroupMode mode, TDateTime first, TDateTime second, bool fromGroupStart) {
  // Every step of GetNextGroupDate enters another group, so each one counts.
  const TDateTime start = fromGroupStart ? GetGroupDate(mode, first) : GetNextGroupDate(mode, first) - 1;
  TDateTime reached = start;
  for (int32_t i = 0; i < GetGroupHorizon(mode); ++i) reached = GetNextGroupDate(mode, reached);
  const TDateTime end = reached - 1;
  const TDateTime limit = fromGroupStart ? second : GetNextGroupDate(mode, second) - 1;
  // The full horizon does not fit before the limit. When it fits, both ends count: n day steps
  // from day 100 end on day 99 + n and give n.
  if (end > limit) return 0;
  return int32_t(std::lround(end - start + 1));
}
