#pragma once
// The demo's demand step: what the demand grids show beyond the orders and
// their transactions made before it.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// What the step takes of the plan the steps before it made.
struct DemandInput {
  bool large = false;
  struct Site {
    int32_t id = 0;
    QByteArray code;
    int32_t calendar = 0;
  };
  std::vector<Site> sites;
  std::vector<Site> depotSites;  // the two sites that share a warehouse code
  struct Item {
    int32_t id = 0;  // the generic item
    QByteArray code;
    const char* unit = "EA";
    int32_t warehouseItem = 0;  // one of its warehouse items
  };
  std::vector<Item> finished;  // finished goods
  std::vector<int32_t> sellTo, shipTo;  // customers
};

// Demand orders linked to their own demand transactions; customer order
// lines in every status with requested, committed and planned dates and
// their lateness; forecasts and warehouse demand orders with planned dates
// and lateness; reservations, some of them CTP reservations; the dependent
// demand of manufacturing, distribution and substitution orders on SO steps
// of their own; and a warehouse code used by two sites. A schema without
// reservation classes gets no reservations.
void MakeDemand(Writer& w, Random& r, const DemandInput& in);

}  // namespace orvane::demo
