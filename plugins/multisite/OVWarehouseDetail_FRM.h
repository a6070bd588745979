#pragma once
// The Warehouse Detail applet: one warehouse of the master's context, its
// description and its shipping and receiving calendars chosen among the
// calendars of its site; code, site, nettable flag and default storage shown.

#include "osframework/OVDataAppletForm_FRM.h"

class TDataSource;
class TLabel;
class TOVDBButtonEdit;
class TOVDBCheckBox;
class TOVDBEdit;
class TOVDBLookupDialog;
class TOVTable;
class TField;

class TOVWarehouseDetail : public TOVDataAppletForm {
  OV_CLASS(TOVWarehouseDetail, TOVDataAppletForm)
 public:
  explicit TOVWarehouseDetail(const TOVContainedFormArgs& args);
  ~TOVWarehouseDetail() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void Notified(IOVMasterData* master, bool stability) override;
  void TransactionReadOnlyChanged() override;
  void SetControls();
  // The calendar box clicked: the lookup of the site's calendars.
  void CalendarButtonEditButtonClick(TOVDBButtonEdit* sender);
  // An empty text clears the calendar; any other is ignored.
  void CalendarCodeSetText(TField* pointer, TField* code, const QString& text);

  bool CalendarsAvailable = false;
  TOVTable *WarehouseTable = nullptr, *LkpCalendarTable = nullptr;
  TDataSource* WarehouseDataSource = nullptr;
  TOVDBCheckBox* NettableCheckBox = nullptr;
  TOVDBEdit *CodeEdit = nullptr, *DescriptionEdit = nullptr, *SiteEdit = nullptr, *DefaultStorageEdit = nullptr,
            *DefaultStorageDescriptionEdit = nullptr;
  TLabel *DefaultStorageLabel = nullptr, *DefaultStorageDescriptionLabel = nullptr, *ShippingCalendarLabel = nullptr,
         *ReceivingCalendarLabel = nullptr;
  TOVDBButtonEdit *ShippingCalendarEdit = nullptr, *ReceivingCalendarEdit = nullptr;
  TOVDBLookupDialog* CalendarLookupDialog = nullptr;

 protected:
  void AfterConstruction() override;

 private:
  void RestrictCalendars();
  bool m_loaded = false;
};
