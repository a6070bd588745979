#pragma once
// The Calendars applet's data module: the calendar shown with its periods,
// the resources that work by it and the warehouses that receive or ship by
// it, the tables of the applet's site and calendar tree, and the lookups of
// its code filter. A calendar posted or deleted is committed at once; the
// applet's check box, calendar and context follow the calendar and resource
// shown.

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"

class TOVCalendarForm;

class TOVCalendarDM : public TOVDataModule {
  OV_CLASS(TOVCalendarDM, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable *CalendarTbl = nullptr, *PeriodTbl = nullptr, *ResourceTbl = nullptr, *ReceivingWarehouseTbl = nullptr,
           *ShippingWarehouseTbl = nullptr;
  TOVTable *PkrSiteGroupTbl = nullptr, *PkrFirstLevelSiteTbl = nullptr, *PkrSiteTbl = nullptr, *PkrCalendarTbl = nullptr;
  TOVTable *SiteLookupTbl = nullptr, *CalendarLookupTbl = nullptr, *LkpSiteIdToCodeTbl = nullptr;
  TDataSource* CalendarDtSrc = nullptr;

  void OpenTables() override;
  void CloseTables() override;
  void RefreshTables() override;

  // ---- handlers
  void CalendarTblAfterScroll(TDataSet* dataSet);
  void CalendarTblBeforePost(TDataSet* dataSet);
  void CalendarTblAfterPost(TDataSet* dataSet);
  void CalendarTblAfterDelete(TDataSet* dataSet);
  void CalendarTblCalcFields(TDataSet* dataSet);
  void ResourceTblAfterScroll(TDataSet* dataSet);
  void PeriodTblNewRecord(TDataSet* dataSet);

 protected:
  void Construct() override;
  void AfterConstruction() override;
  void DestroyModule() override;

 private:
  // The owner when it is the Calendars applet.
  TOVCalendarForm* Applet() const;
  void Reopen(TOVTable* table);
};
