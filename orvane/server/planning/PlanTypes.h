#pragma once
// Codes of the plan the planning services share: transaction types, supply
// order statuses, and the tolerance of quantity comparisons.

#include <QtCore/QtGlobal>

namespace orvane::planning {

// Types of supply and demand transactions.
enum : qint64 {
  kManufacturingSupply = 1,
  kProductionDemand = 2,
  kPurchaseSupply = 3,
  kDistributionSupply = 4,
  kCustomerOrderDemand = 5,
  kDistributionDemand = 6,
  kForecastTransaction = 7,
  kOnHandTransaction = 8
};

// Statuses of supply orders.
enum : qint64 { kPlannedStatus = 1, kFirmPlannedStatus = 2, kConfirmedStatus = 3, kReleasedStatus = 4 };

// Quantities closer than this are equal.
constexpr double kQuantityTolerance = 1e-9;

}  // namespace orvane::planning
