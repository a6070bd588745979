#pragma once
// The business partner selector's data module: customers by their ship-to
// and sell-to roles, suppliers by their ship-from and buy-from roles (when
// the schema has suppliers), and the four role groups as one-record lookup
// sets keyed by the class id of their partners.

#include "foundation/OVLookupDataSet_UNT.h"
#include "osframework/OVDatamodule_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVTable;

class TOVBusinessPartnerPickerDataModule : public TOVDataModule {
  OV_CLASS(TOVBusinessPartnerPickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVBusinessPartnerPickerDataModule() override;

  TOVTable* CustShipToTable_ = nullptr;
  TOVTable* CustSellToTable_ = nullptr;
  TOVTable* SuppShipFromTable_ = nullptr;
  TOVTable* SuppBuyFromTable_ = nullptr;
  TOVLookupDataSet* CustShipToLkpDataSet_ = nullptr;
  TOVLookupDataSet* CustSellToLkpDataSet_ = nullptr;
  TOVLookupDataSet* SuppShipFromLkpDataSet_ = nullptr;
  TOVLookupDataSet* SuppBuyFromLkpDataSet_ = nullptr;

  // Whether the session knows the class BOSupplier.
  bool SupplierClassAvailable() const { return m_supplierClassAvailable; }
  // Each partner table narrowed to the types of its role.
  void ApplyTypeFilters();
  // The role conditions, and the code text when it is not blank.
  void ApplyFilter(const QString& text);
  // Opens the table, counts its records and closes it: whether there are any.
  static bool TableHasRecords(TOVTable& table);

 protected:
  void Construct() override;

 private:
  ComPtr<IOVMapper> m_mapper;
  bool m_supplierClassAvailable = false;
};
