#pragma once

// The helpers, keys and texts several report forms share.

#include <QtCore/QString>
#include <cstdint>

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/DB.h"

namespace report_common {

// The texts' ids.
constexpr int32_t SNotAvailable = 10015, SBefore = 12901, SItem = 12925, SStartDate = 12926, SNone = 12930,
                  SNoData = 12932, SStartBeforeEnd = 12939, SInvalidDate = 12973;
constexpr int32_t LastRequirementsRunParam = 4794;
// Seconds in a day.
constexpr int32_t Day = 86400;

inline const QString ProjectCode = QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
// The names the option forms keep their settings under.
inline const QString SelectedViewName = QStringLiteral("SelectedView");
inline const QString HorizonDuration = QStringLiteral("HorizonDuration");
inline const QString HorizonLengthName = QStringLiteral("HorizonLength");

// The context keys of the item classes, one a level, an item report reads its item from.
inline const char* const ItemKeys[] = {"BOSKUItem.Id", "BOWarehouseSKUItem.Id", "BOItemFamily.Id",
                                       "BOWarehouseItemFamily.Id", "BOProjectWarehouseSKUItem.Id", "BOBuyerPlanner.Id"};

// A field's text, empty when the data set has no such field or it is null.
inline QString Text(const TDataSet& data, const QString& field) {
  TField* f = data.FindField(field);
  return !f || f->IsNull() ? QString() : f->AsString();
}

// Whether the table is open and holds records.
inline bool Has(const TOVTable& table) { return table.Active() && !table.IsEmpty(); }

}  // namespace report_common
