#pragma once
// The demo's process step networks, a step of the demo databases: a
// manufacturing process of five steps in a diamond with its supplying step,
// and two processes that group their orders by a bucket series and by
// demand, with where-used items and a planning item group. The packing
// step's operation runs on resources of two sites and is the operation of an
// order step of a released order and of one planned before; the process
// grouped by demand has a transport step and one of a type naming no kind of
// resource.

#include <vector>

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

struct ProcessStepDemoInput {
  int32_t site = OA_INVALID_RECORD_ID;
  QByteArray siteCode;
  std::vector<int32_t> resources;  // of the site
  std::vector<int32_t> otherResources;  // of a second site
  std::vector<int32_t> items;      // warehouse items of the site: where used, and a component
  int32_t group = OA_INVALID_RECORD_ID;  // a planning item group
};

void MakeProcessStepNetworks(Writer& w, const ProcessStepDemoInput& in);

}  // namespace orvane::demo
