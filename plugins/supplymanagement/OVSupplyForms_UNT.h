#pragma once
// What the Resource, Capacity Resource and Calendars applets build alike:
// the warning about the dates a period may take (their named pages are
// applet_parts' MakeTabSheet).

#include <cstdint>

class TOVContainerForm;

// The warning that a period lies between 2 January 1970 and 17 January 2038,
// the message messageId of form's language service (or of the resources).
void ShowPeriodLimits(TOVContainerForm& form, int32_t messageId);
