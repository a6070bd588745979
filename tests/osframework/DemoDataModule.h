#pragma once
// A demo data module over the small demo database: warehouse items with a
// quantity, a cost in money, a safety stock with a text of its own, a lead
// time, a lot size and a field the class does not have; orders; two transactions of its own (one that cannot
// commit), and a table and a transaction already bound to the first one;
// an enumeration lookup. The components in this order:
//   0 Edits, 1 Lookups, 2 WarehouseItems, 3 Orders, 4 EditedItems (in
//   Edits), 5 Nested (a child of Edits), 6 ConstraintTypes, 7 Unbound (a
//   table of no class), then the fields.

#include <QtCore/QStringList>

#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"

class TOVDemoDataModule : public TOVDataModule {
  OV_CLASS(TOVDemoDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTransaction* Edits = nullptr;
  TOVTransaction* Lookups = nullptr;
  TOVTable* WarehouseItems = nullptr;
  TOVTable* Orders = nullptr;
  TOVTable* EditedItems = nullptr;
  TOVTransaction* Nested = nullptr;
  TOVEnumWithIDLookupDataSet* ConstraintTypes = nullptr;
  TOVTable* Unbound = nullptr;
  TFloatField* OnHand = nullptr;
  TCurrencyField* StandardCost = nullptr;
  TFloatField* SafetyStock = nullptr;
  TIntegerField* LeadTime = nullptr;
  TIntegerField* LotSize = nullptr;
  TIntegerField* Unknown = nullptr;  // a field the class does not know
  // What OnCreate saw: whether the warehouse items had a transaction yet.
  QStringList CreateLog;
};
