#pragma once
// The demo's administration parameters: one of each parameter type (a
// date, a real number, durations signed and not, a text, an integer with
// bounds and two enumerated ones), each with a help context, in groups of
// the parameter-group enumeration; and the override the demo scenario
// gives one of them while the actual plan keeps its default.

#include <QtCore/QByteArray>

#include "orvane/api/OrvaneAPI.h"

namespace orvane::demo {

// Their numbers.
inline constexpr int kPlanningHorizonParameter = 4270;   // SYS_PLANNINGHORIZON, a duration
inline constexpr int kScenarioOverrideParameter = 4275;  // overridden in the demo scenario

// The rows in the text data format (added with the data clients may not
// write), and how many they are.
QByteArray AdministrationParameters(long* count);

// The override's field and value, for the record of the parameter found in
// the session's actual plan; false when it is not there.
bool FindScenarioParameterOverride(OAHandle session, int32_t* id, OAField* value);

}  // namespace orvane::demo
