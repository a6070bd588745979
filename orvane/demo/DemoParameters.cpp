/*
 * Keeps a fixed table of parameter rows, renders it as text with one line per row, and finds the
 * one parameter whose value a scenario replaces. Rendering reads nothing but the table, while the
 * lookup scans the parameter records of a session through a cursor, so it succeeds only once those
 * records are there. The two meet in the number constants of the header.
 */
#include "orvane/demo/DemoParameters.h"

#include <iterator>

#include "orvane/demo/DemoData.h"

namespace orvane::demo {

namespace {

struct Parameter {
  int number, group, type;
  const char* code;
  const char* defaultValue;
  const char* minValue;
  const char* maxValue;
  int help;
  int typeBase;  // 0: none
};

// The date bounds: the horizon's start and a year later.
const QByteArray kFrom = QByteArray::number(qlonglong(kHorizonStart));
// Both arrays stand before kParameters because row 4273 keeps their constData() pointers:
// initialization follows the order in this file, and the arrays must stay unchanged while the
// table is in use.
const QByteArray kUntil = QByteArray::number(qlonglong(kHorizonStart + 365 * 86400));

// The help contexts of help/contexts.txt: 310 and 311 have topics there.
const Parameter kParameters[] = {
    {kPlanningHorizonParameter, 1, 3, "SYS_PLANNINGHORIZON", "15724800", "", "", 310, 0},
    {4271, 1, 5, "SYS_WeekNumbering", "1", "", "", 312, 491},
    {4272, 1, 5, "SYS_UseHolidayCalendar", "0", "", "", 313, 1},
    {4273, 2, 1, "PE_EarliestStartDate", kFrom.constData(), kFrom.constData(), kUntil.constData(), 314, 0},
    {4274, 2, 5, "PE_MaximumIterations", "10", "1", "100", 315, 0},
    {kScenarioOverrideParameter, 3, 6, "REQ_DueDateTolerance", "-3600", "", "", 311, 0},
    {4276, 3, 2, "REQ_SafetyFactor", "1.25", "0.5", "4", 316, 0},
    {4277, 3, 4, "REQ_PlannerNote", "", "", "", 317, 0},
};

}  // namespace

QByteArray AdministrationParameters(long* count) {
  QByteArray data;
  for (const Parameter& p : kParameters) {
    data += "BOParameter number=" + QByteArray::number(p.number) + " group=" + QByteArray::number(p.group) +
            " type=" + QByteArray::number(p.type) + " code=\"" + p.code + "\" defaultValue=\"" + p.defaultValue +
            "\" helpMsgBaseNumber=" + QByteArray::number(p.help);
    // An empty string, not null, means no bound, since the first character is read here. Row 4274
    // gets minValue="1" maxValue="100", row 4271 neither.
    if (*p.minValue) data += QByteArray(" minValue=\"") + p.minValue + "\"";
    if (*p.maxValue) data += QByteArray(" maxValue=\"") + p.maxValue + "\"";
    if (p.typeBase) data += " typeBaseNumber=" + QByteArray::number(p.typeBase);
    data += "\n";
  }
  *count = long(std::size(kParameters));
  return data;
}

bool FindScenarioParameterOverride(OAHandle session, int32_t* id, OAField* value) {
  const OAString names[] = {"number"};
  const OAHandle cursor = OACreateCursor(OAGetRootTrn(session), "BOParameter", names, 1, "", 0);
  if (cursor == OA_NULL_HANDLE) return false;
  OARecordValues record{};
  bool found = false;
  // Testing found before fetching keeps the matching record in place; the other order would
  // overwrite it with the next one.
  while (!found && OAGetNextRecord(cursor, &record) == OA_OK)
    found = record.values[0].value.asInt == kScenarioOverrideParameter;
  OAReleaseCursor(cursor);
  if (!found) return false;
  *id = record.recordId;
  // The text is a literal, so the pointer stays valid after the return. On false, neither output
  // has been written.
  value->type = OA_TYPE_STRING;
  value->value.asString = "-7200";
  value->length = 0;
  return true;
}

}  // namespace orvane::demo
