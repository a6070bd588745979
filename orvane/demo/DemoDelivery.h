#pragma once
// The demo's delivery step: the demand orders' planned dates follow the
// supply allocated to them, so that the lateness analysis and the supply
// networks agree with the pegging.

#include "orvane/demo/DemoWriter.h"

namespace orvane::demo {

// The dependent demand of supply orders that has no supply yet gets what the
// supply of its warehouse item due by then has left (supply orders first,
// earliest first, then stock), so that orders are pegged through their
// components. Then each customer order line, forecast and warehouse demand order with
// allocated supply is planned when its latest supply is there (its supply
// order's planned end, else the supply transaction's planned date), not
// before its due date; its lateness against its due date, a line's also
// against its requested and committed dates. Lines whose supply is late
// become late.
void MakeDeliveryDates(Writer& w);

}  // namespace orvane::demo
