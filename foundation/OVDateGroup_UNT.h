#pragma once
// Date groups: time series bucketed by day, week, month, year or century;
// each mode's display properties and the date arithmetic of groups. Weeks
// start on the user's first day of the week, which the shell writes to the
// registry at start-up.

#include <QtCore/QString>
#include <array>
#include <cstdint>

#include "ovorvane20_export.h"
#include "platform/vcl/SysUtils.h"

enum TOVGroupMode : uint8_t { ovgrOneDay, ovgrOneWeek, ovgrOneMonth, ovgrOneYear, ovgrOneCentury };

struct TOVGroupInfo {
  QString Name;        // display name of the mode
  int32_t Horizon;     // default number of groups shown
  int32_t PointSize;   // pixels of a line series' point marker
  double Increment;    // nominal days of one group
  QString DateFormat;  // FormatDateTime letters of a group's label
};

// The table over the modes, filled on first use: names from the string
// resources, the day and week formats from the short date format of then.
OVORVANE20_EXPORT const std::array<TOVGroupInfo, 5>& OVGroupInfo();

// The first day of the week, 0 = Sunday .. 6 = Saturday, read once from
// HKEY_CURRENT_USER "\software\temp" value
// "{71458671-3CE7-11D2-9BC4-00805F4955AC}" (1 = Sunday .. 7 = Saturday);
// Sunday when it is missing, no number or no day.
OVORVANE20_EXPORT int32_t GOVStartOfWeek();
// Forgets the value read, so the next call reads the registry again (tests).
OVORVANE20_EXPORT void ResetOVStartOfWeek();
// The date minus the days since the start of its week; the time of day stays.
OVORVANE20_EXPORT TDateTime GetFirstDayOfWeek(TDateTime date);

// A value outside the modes has an empty name and format and zero numbers.
OVORVANE20_EXPORT QString GetGroupName(TOVGroupMode mode);
OVORVANE20_EXPORT QString GetGroupDateFormat(TOVGroupMode mode);
OVORVANE20_EXPORT int32_t GetGroupHorizon(TOVGroupMode mode);
OVORVANE20_EXPORT int32_t GetGroupPointSize(TOVGroupMode mode);
OVORVANE20_EXPORT double GetGroupIncrement(TOVGroupMode mode);

// The start of the group that holds the date (a mode outside the modes
// leaves the date as it is); centuries end with the years divisible by 100.
OVORVANE20_EXPORT TDateTime GetGroupDate(TOVGroupMode mode, TDateTime date);
// The start of the group after the one that holds the date.
OVORVANE20_EXPORT TDateTime GetNextGroupDate(TOVGroupMode mode, TDateTime date);
// The first of day, week, month and year whose groups over the range do not
// exceed its horizon; century when none does.
OVORVANE20_EXPORT TOVGroupMode BestGroupMode(TDateTime startDate, TDateTime endDate);
// The days of the mode's horizon of groups, counted from the start of
// first's group (fromGroupStart) or from the last day of first's group; 0
// when they reach beyond second (beyond the last day of second's group).
OVORVANE20_EXPORT int32_t GetGroupDateHorizon(TOVGroupMode mode, TDateTime first, TDateTime second,
                                              bool fromGroupStart);
