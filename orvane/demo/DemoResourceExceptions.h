#pragma once
// The demo's unit-count exceptions and current setup values of production
// resources, a step of the demo databases.

namespace orvane::demo {

class Writer;

// Each production resource with an applied setup class gets an exception to
// its number of units from day 10 to day 17 of the horizon, one without end
// from day 40, and a start value of its first applied class's first value. One
// resource is left (or made) without any applied setup class.
void MakeResourceExceptions(Writer& w);

}  // namespace orvane::demo
