#pragma once
// The Reservations grid of the Demand Plan: reservations (and the finite
// flags of CTP reservations) filtered by the Demand Plan's codes or shown for
// one warehouse item; selected reservations are deleted in one commit.

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"

class TOVEnumLookupDataSet;
class TOVTableSorter;
class TPanel;
class TPopupMenu;

class TOVReservationGridForm : public TOVDemandPlanGridForm {
  OV_CLASS(TOVReservationGridForm, TOVDemandPlanGridForm)
 public:
  explicit TOVReservationGridForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  void UserPreferencesChange() override;
  void TransactionReadOnlyChanged() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void OpenGridTables() override;
  void CloseGridTables() override;
  void ShowBucketedDemandForWarehouseItem(IOVMasterData* master) override;

  void ResetFilterValues();
  void BuildFilter();
  void PublishGridContext();
  // A read-only applet hides the navigator and deletes nothing.
  void ApplyReadOnly(bool readOnly);

  TPanel *ReservationBackPnl = nullptr, *ReservationHeaderPnl = nullptr;
  TOVDBNavigator* ReservationDBNvgtr = nullptr;
  TOVReportDBGrid* ReservationDBGrd = nullptr;
  TOVTable *ReservationTbl_ = nullptr, *MasterTbl_ = nullptr, *BuyerPlannerTbl_ = nullptr;
  TDataSource *ReservationDtSrc = nullptr, *MasterDtSrc = nullptr, *BuyerPlannerDtSrc = nullptr;
  TOVEnumLookupDataSet *OVConsumptionTypeLookupDataSet = nullptr, *OVClassTypeLookupDataSet = nullptr;
  TOVTableSorter* ReservationTblSrtr = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;
  bool Notifying = false;
  TOVDemandFilterValues Filter;
};
