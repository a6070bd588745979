#pragma once
// What the Resource, Capacity Resource and Calendars applets build alike:
// their named pages and the warning about the dates a period may take.

#include <cstdint>

class QString;
class TComponent;
class TOVContainerForm;
class TPageControl;
class TTabSheet;

// A page of control named name, captioned caption, owned by owner.
TTabSheet* AddNamedPage(TComponent* owner, TPageControl* control, const char* name, const char* caption);
// The warning that a period lies between 2 January 1970 and 17 January 2038,
// the message messageId of form's language service (or of the resources).
void ShowPeriodLimits(TOVContainerForm& form, int32_t messageId);
