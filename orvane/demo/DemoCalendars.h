#pragma once
// What the calendars applet shows, a last step of the demo databases: a night
// calendar beside the main one on every other site (its periods the main
// calendar's days from 22:00 to 06:00), the second warehouse of those sites
// receiving and shipping on it, and a calendar for the site without a group,
// on which its warehouses receive.

namespace orvane::demo {

class Writer;

void MakeSecondCalendars(Writer& w);

}  // namespace orvane::demo
