#pragma once
// What the core selectors share: the tokens of the classes in their trees,
// the reading of a master's node addresses and the "field is Null" filter.

#include <algorithm>
#include <vector>

#include <QtCore/QString>

#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "framework/OVFramework_TLB.h"
#include "platform/com/Exceptions.h"

inline const QString kSiteGroupToken = QStringLiteral("BOSiteGroup.Id");
inline const QString kSiteToken = QStringLiteral("BOSite.Id");
inline const QString kWarehouseToken = QStringLiteral("BOWarehouse.Id");
inline const QString kResourceGroupToken = QStringLiteral("BOResourceGroup.Id");
inline const QString kProductionToken = QStringLiteral("BOProductionResource.Id");
inline const QString kStorageToken = QStringLiteral("BOStorageResource.Id");
inline const QString kTransportToken = QStringLiteral("BOTransportResource.Id");
inline const QString kSupplierToken = QStringLiteral("BOSupplier.Id");

// The master's values for key.
inline std::vector<OleVariant> ValuesOf(IOVMasterData* master, const QString& key) {
  int32_t count = 0;
  OleCheck(master->Get_KeyCount(key, count));
  std::vector<OleVariant> values(size_t(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) OleCheck(master->Get_ValueForKey(key, i, values[size_t(i)]));
  return values;
}

// A node address [token, record id]; false for a value of another form.
inline bool NodeAddress(const OleVariant& value, QString& token, int32_t& recordID) {
  if (!value.IsArray() || value.ArrayHighBound() - value.ArrayLowBound() < 1) return false;
  token = value.GetElement(value.ArrayLowBound()).ToString();
  recordID = value.GetElement(value.ArrayLowBound() + 1).ToInteger();
  return true;
}

inline void AddNullCondition(TOVTable& table, const QString& field) {
  AddOVFilter(table, field, ovapicoEqual, OleVariant::Null());
}
