#pragma once
// The Signals applet's data module: the result rows of the focused signal
// and the tables that name a signal's object and give its unit of measure.

#include "osframework/OVDatamodule_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVTable;

// Class types of "U_TBOClassType" the applet tells objects apart by.
enum : int32_t {
  SignalClassBO = 1, SignalClassCustomerOrderLine = 8, SignalClassItem = 14, SignalClassWarehouseItem = 17,
  SignalClassOrder = 23, SignalClassResource = 31, SignalClassSupplyOrder = 48, SignalClassBuyerPlanner = 62,
  SignalClassGeoLocation = 74, SignalClassStorageResource = 76, SignalClassProductionResource = 116,
  SignalClassTransportResource = 145, SignalClassInstance = 183
};

// The server's class of a class type; the invalid class id without a mapper or a class.
int32_t SignalServerClass(IOVMapper* mapper, int32_t classType);
// The record is of the class type or one below it.
bool SignalObjectIsA(IOVMapper* mapper, IOVBaseTransaction* transaction, int32_t id, int32_t classType);
// A warehouse item's unit of measure, or that of an item's first warehouse
// item (itemWarehouseItems follows items); empty for any other object.
QString SignalObjectUnit(IOVMapper* mapper, IOVBaseTransaction* transaction, TOVTable& warehouseItems,
                         TOVTable& items, TOVTable& itemWarehouseItems, int32_t id);

class TOVSignalAdministratorDatamodule : public TOVDataModule {
  OV_CLASS(TOVSignalAdministratorDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVSignalAdministratorDatamodule() override;

  // The server's class of a class type; the invalid class id without one.
  int32_t ServerClass(int32_t classType);
  // The record is of the class type or one below it.
  bool IsA(int32_t id, int32_t classType);
  // A buyer/planner's or an order's code, any other object's unique code;
  // empty for an id that is no object's.
  QString ObjectText(int32_t id);
  // A warehouse item's unit of measure, or an item's first warehouse item's; empty otherwise.
  QString ObjectUnit(int32_t id);

  TOVTable* SigResultTable_ = nullptr;
  TOVTable* WarehouseItemTable_ = nullptr;
  TOVTable* ItemTable_ = nullptr;
  TOVTable* DetailWarehouseItemTable_ = nullptr;
  TOVTable* BuyerPlannerTable_ = nullptr;
  TOVTable* BOOrderTable_ = nullptr;
  TOVTable* BOTable_ = nullptr;
  TDataSource* ItemDataSource = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;

 protected:
  void Construct() override;
};
