#pragma once
// What the Supply Network applet's files share: the chart's order classes in
// chart order with their titles, colours and points, the constraint colours,
// the class-type lookup and the texts of an order's history line.

#include <QtCore/QString>

#include "plugins/deliveryanalysis/OVSupplyNetworkGraphForm_FRM.h"

namespace supply_network_form {

using TForm_ = TOVSupplyNetworkGraphForm;

constexpr int32_t SHistoryOrderLine = 14109, SHistoryItem = 14110, SHistorySite = 14113;
const QString kClassTypes = QStringLiteral("U_TBOClassType");

// The eight order classes of the chart, in chart order.
struct TSeriesSpec {
  uint8_t classType;
  int32_t title;
  const char* colorKey;
  TSeriesPointerStyle pointer;
  enum { AtActual, FromActualStart, AtDue } dates;
};
const TSeriesSpec kSeries[] = {
    {SNCustomerOrderLine, 14139, "{F4C366A0-175E-11D3-8447-006097B00644}", psCircle, TSeriesSpec::AtActual},
    {SNManufacturingOrder, 14131, "{F4C366A2-175E-11D3-8447-006097B00644}", psRectangle, TSeriesSpec::FromActualStart},
    {SNDistributionOrder, 14135, "{F4C366A4-175E-11D3-8447-006097B00644}", psDiamond, TSeriesSpec::FromActualStart},
    {SNPurchaseOrder, 14133, "{F4C366A3-175E-11D3-8447-006097B00644}", psTriangle, TSeriesSpec::AtActual},
    {SNForecast, 14170, "{F4C366A1-175E-11D3-8447-006097B00644}", psCircle, TSeriesSpec::AtActual},
    {SNWarehouseSupplyOrder, 14137, "{F4C366A5-175E-11D3-8447-006097B00644}", psDownTriangle, TSeriesSpec::AtDue},
    {SNWarehouseDemandOrder, 14173, "{F4C366A6-175E-11D3-8447-006097B00644}", psDiamond, TSeriesSpec::AtDue},
    {SNSubstitutionOrder, 14129, "{37345421-44F6-11D3-BCC3-0008C710586E}", psDiamond, TSeriesSpec::AtActual}};
// Colours of the constraint types 4 (none), 1, 2 and 3.
const char* const kConstraintColors[] = {
    "{F4C366B0-175E-11D3-8447-006097B00644}", "{F4C366B1-175E-11D3-8447-006097B00644}",
    "{F4C366B2-175E-11D3-8447-006097B00644}", "{F4C366B3-175E-11D3-8447-006097B00644}"};

}  // namespace supply_network_form
