/*
 * Pure functions that turn transaction codes, dates and quantities into what a chart needs:
 * series, shapes, hint texts, positions and ranges. They share no mutable state; the only common
 * data is the constant series table, reached through TransactionSeriesInfo. The type functions
 * yield the series IDs that index this table, and the shape codes made from a status are the ones
 * the status hint reads back. Dates are handled as day numbers whose fraction is the time of day.
 */
#include "plugins/transaction/OVTransactionGraph_UNT.h"

#include <algorithm>
#include <cmath>

namespace {

// The rows must stay in the order of the enum, because the lookup uses ID - 1 as the index and
// doesn't search.
const TOVTransactionSeriesInfo kSeries[TransactionSeriesCount] = {
    {tsCustomerOrder, "CustomerOrder(Demand)", "{F4C366A0-175E-11D3-8447-006097B00644}", false},
    {tsDependant, "Dependant(Demand)", "COVDependentColor", false},
    {tsToIncreaseInventoryPlan, "To Increase Inventory Plan(Demand)", "COVToIncreaseInvPlanColor", false},
    {tsForecast, "Forecast(Demand)", "{F4C366A1-175E-11D3-8447-006097B00644}", false},
    {tsManufacturing, "Manufacturing(Supply)", "{F4C366A2-175E-11D3-8447-006097B00644}", true},
    {tsDistribution, "Distribution(Supply)", "{F4C366A4-175E-11D3-8447-006097B00644}", true},
    {tsPurchase, "Purchase(Supply)", "{F4C366A3-175E-11D3-8447-006097B00644}", true},
    {tsSubstitution, "Substitution(Supply)", "{37345421-44F6-11D3-BCC3-0008C710586E}", true},
    {tsOther, "Other(Supply)", "COVOtherColor", true},
};

}  // namespace

const TOVTransactionSeriesInfo& TransactionSeriesInfo(int32_t seriesID) {
  // An ID out of range gets the nearest row instead of reading past the table: 0 gives the
  // customer orders, 12 gives Other.
  return kSeries[std::clamp(seriesID, 1, TransactionSeriesCount) - 1];
}

int32_t SupplySeriesOfType(int32_t type) {
  switch (type) {
    case 1: return tsManufacturing;
    case 3: return tsPurchase;
    case 4: return tsDistribution;
    case 9: return tsOther;
    case 13: return tsSubstitution;
    default: return 0;
  }
}

// Four types share the dependant series. A result of 0 only means not drawn: type 8 has no series,
// yet CountsInInventory still lets it lower the inventory line.
int32_t DemandSeriesOfType(int32_t type) {
  switch (type) {
    case 5: return tsCustomerOrder;
    case 2:
    case 6:
    case 10:
    case 14: return tsDependant;
    case 7: return tsForecast;
    default: return 0;
  }
}

// StatusHintOfShape reverses these codes, so change both together: status 2 gives shape 3, which
// reads "Firm Planned".
int32_t SupplyShapeOfStatus(int32_t status) {
  switch (status) {
    case 1: return 6;  // diagonal cross
    case 2: return 3;  // triangle
    case 3: return 2;  // circle
    case 4: return 4;  // down triangle
    default: return 0;
  }
}

QString StatusHintOfShape(int32_t shape) {
  switch (shape) {
    case 6: return QStringLiteral("Status: Planned");
    case 3: return QStringLiteral("Status: Firm Planned");
    case 2: return QStringLiteral("Status: Confirmed");
    case 4: return QStringLiteral("Status: Released");
    default: return {};
  }
}

QString OriginHint(int32_t origin) {
  static const char* const kOrigins[] = {"User",     "MRP DRP", "ATP",  "CTP", "Planning Engine", "Demand Order Allocation",
                                         "Phantom", "None",    "Forecast Consumption"};
  // Origins count from 1 and the array from 0, so 5 reads "Planning Engine". The upper limit has
  // to match the number of texts.
  if (origin < 1 || origin > 9) return {};
  return QStringLiteral("Origin: ") + QString::fromLatin1(kOrigins[origin - 1]);
}

QString AllocationTypeHint(int32_t type) {
  return type == 1 ? QStringLiteral("Type: Temporary") : QStringLiteral("Type: Firm");
}

double SameDayX(double day, int32_t k, int32_t n) {
  if (n <= 1) return day;
  // Two transactions sit at day and day + 0.3, five are 0.2 apart and end at day + 0.8. With k
  // below n the last one stays short of the next day.
  return day + k * std::min(1.0 / n, 0.3);
}

// Walks the days once with one cursor per side. From 100 on hand, a supply of 20 on the first day
// and a demand of 50 on the second give 120, then 70. An end before the start gives an empty line.
std::vector<std::pair<double, double>> InventoryLine(double onHand, TDateTime start, TDateTime end,
                                                     const std::vector<TOVInventoryMove>& supplies,
                                                     const std::vector<TOVInventoryMove>& demands) {
  std::vector<std::pair<double, double>> line;
  double inventory = onHand;
  size_t s = 0, d = 0;
  // Cutting off the time makes the last day count in full and lets the day comparisons below be
  // exact.
  const double first = std::trunc(double(start)), last = std::trunc(double(end));
  // Moves before the horizon are filtered out by the tables; skip any that remain.
  while (s < supplies.size() && std::trunc(double(supplies[s].Date)) < first) ++s;
  while (d < demands.size() && std::trunc(double(demands[d].Date)) < first) ++d;
  for (double day = first; day <= last; day += 1) {
    // The cursor also passes moves that don't count, otherwise they would hold up those behind
    // them. A move dated before its predecessor would stop it for good, hence the need for sorted
    // input.
    for (; s < supplies.size() && std::trunc(double(supplies[s].Date)) == day; ++s)
      if (CountsInInventory(true, supplies[s].Type)) inventory += supplies[s].Quantity;
    for (; d < demands.size() && std::trunc(double(demands[d].Date)) == day; ++d)
      if (CountsInInventory(false, demands[d].Type)) inventory -= demands[d].Quantity;
    line.emplace_back(day, inventory);
  }
  return line;
}

TOVLinkZoom LinkZoomOf(const std::vector<TOVZoomBlock>& blocks) {
  // The start value for the smallest X only works for day numbers below 500000. Without blocks it
  // remains, and the range runs from 499999 to 1, so callers need at least one block.
  double smallest = 500000, largest = 0, supply = 0, demand = 0;
  for (const TOVZoomBlock& block : blocks) {
    smallest = std::min(smallest, block.X);
    largest = std::max(largest, block.X);
    double& side = block.Supply ? supply : demand;
    side = std::max(side, block.Quantity);
  }
  // A supply of 40 at 100 and a demand of 5 at 103 give the range 99 to 104 with maxima 50 and 15.
  return {smallest - 1, largest + 1, supply + 10, demand + 10};
}

TOVStaticLineValues StaticLineValuesOf(TDateTime lastOnHandUpdate, double firmingTimeFenceSeconds, double onHand) {
  TOVStaticLineValues values;
  values.Now = double(lastOnHandUpdate);
  values.NowVisible = values.Now != 0;
  // The fence follows the update; without one there is no fence either.
  values.FirmingTimeFence = values.Now == 0 ? 0 : values.Now + firmingTimeFenceSeconds / 86400.0;
  values.FirmingTimeFenceVisible = values.FirmingTimeFence != 0;
  values.OnHandOnDemandAxis = onHand < 0;
  // The value is always a magnitude and the flag tells the axis: -7 becomes 7 on the demand axis.
  values.OnHand = std::abs(onHand);
  return values;
}
