#pragma once
// A small read-only window on one customer order: its code, sell-to
// customer, site, whether its shipment is synchronized, and its totals. It
// follows the order of its master's current line ("BOCustomerOrder.Id").

#include "osframework/OVDataModalForm_FRM.h"

class TDataSource;
class TOVDBCheckBox;
class TOVDBEdit;
class TOVModalButtonBar;
class TOVOneLineGroupBox;
class TOVRequiredClassesList;
class TOVTable;
class TScrollBox;

class TOVCustomerOrderModalForm : public TOVDataModalForm {
  OV_CLASS(TOVCustomerOrderModalForm, TOVDataModalForm)
 public:
  explicit TOVCustomerOrderModalForm(const TOVContainedFormArgs& args);
  ~TOVCustomerOrderModalForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void LoadClassContext() override;
  void SaveClassContext() override;
  // Settled: the order of the one "BOCustomerOrder.Id"; none, two or an unknown id empty the window.
  void Notified(IOVMasterData* master, bool stability) override;
  void ModalButtonBarModalButtonClick(TObject* sender, int button);

  TScrollBox* FormScrollBox = nullptr;
  TOVDBEdit *CodeDBEdit = nullptr, *SellToCustomerDBEdit = nullptr, *SiteDBEdit = nullptr;
  TOVDBCheckBox* SyncShipmentDBCheckBox = nullptr;
  TOVOneLineGroupBox* FinancialGroupBox = nullptr;
  TOVDBEdit *COLineCountDBEdit = nullptr, *TotalValueDBEdit = nullptr, *TotalRevenueDBEdit = nullptr,
            *TotalProfitDBEdit = nullptr;
  TOVModalButtonBar* ModalButtonBar = nullptr;
  TOVTable* CustomerOrderTable_ = nullptr;
  TDataSource* CustomerOrderDataSource = nullptr;
};
