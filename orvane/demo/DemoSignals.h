#pragma once
// The demo's signals, kept for the user "planner": a raised watch on the
// inventory profile item's quantity (below 30 within a week: both of its
// warehouse items dip under it), a paused watch on the lateness of its
// customer order lines and a watch on the planning engine's runs. The server
// reads the active ones when the database first opens.

#include <map>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// Appends the SIGInstance objects to the data clients may not write, and counts them.
void MakeDemoSignals(Writer& w, QByteArray& readOnlyData, std::map<QString, long>& counts);

}  // namespace orvane::demo
