/*
 * Finds a demand grid form's table or grid from a plain TOVContainedForm pointer, by trying the
 * same five form classes in both functions; a further form class needs a branch in each.
 */
#pragma once
// The table, grid and navigator of any demand grid applet.

#include "plugins/demandmanagement/OVCOLineGrid_FRM.h"
#include "plugins/demandmanagement/OVDependentDemandGrid_FRM.h"
#include "plugins/demandmanagement/OVForecastGrid_FRM.h"
#include "plugins/demandmanagement/OVReservationGrid_FRM.h"
#include "plugins/demandmanagement/OVWarehouseOrderGrid_FRM.h"

inline TOVTable* GridTable(TOVContainedForm* form) {
  // A cast also matches classes derived from the one named, so a more derived form must be tried
  // before its base.
  if (auto* forecasts = dynamic_cast<TOVForecastGridForm*>(form)) return forecasts->ForecastTbl_;
  if (auto* lines = dynamic_cast<TOVCOLineGridForm*>(form)) return lines->COLineTbl_;
  if (auto* reservations = dynamic_cast<TOVReservationGridForm*>(form)) return reservations->ReservationTbl_;
  if (auto* dependent = dynamic_cast<TOVDependentDemandGridForm*>(form)) return dependent->Table;
  if (auto* orders = dynamic_cast<TOVWarehouseOrderGridForm*>(form)) return orders->WarehouseDemandOrderTbl_;
  // Reached for a null form too, since dynamic_cast of null gives null.
  return nullptr;
}

inline TOVReportDBGrid* GridOf(TOVContainedForm* form) {
  if (auto* forecasts = dynamic_cast<TOVForecastGridForm*>(form)) return forecasts->ForecastDBGrd;
  if (auto* lines = dynamic_cast<TOVCOLineGridForm*>(form)) return lines->COLineDBGrd;
  if (auto* reservations = dynamic_cast<TOVReservationGridForm*>(form)) return reservations->ReservationDBGrd;
  if (auto* dependent = dynamic_cast<TOVDependentDemandGridForm*>(form)) return dependent->Grid;
  if (auto* orders = dynamic_cast<TOVWarehouseOrderGridForm*>(form)) return orders->WarehouseOrdersDBGrd;
  // Null means no listed class matched, so check before dereferencing.
  return nullptr;
}
