/*
 * Sets up the tables behind the calendar applet from one specification list and keeps the applet
 * in step with them. The registered resource callback creates the tables and the calendar data
 * source; Construct then links the detail tables to that source, adds fields and hooks the events,
 * and AfterConstruction opens the tables. Moving the calendar table's cursor therefore moves
 * periods, resources and warehouses too, and the scroll handlers refresh the applet. Posting or
 * deleting a calendar commits the transaction and reopens the tree's calendar table.
 */
#include "plugins/supplymanagement/OVCalendarDM_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "grids/OVCalendar_CMP.h"
#include "platform/vcl/DBFields.h"
#include "plugins/supplymanagement/OVCalendarForm_FRM.h"

namespace calendar_dm {

using TCalendarTableMember = TOVTable* TOVCalendarDM::*;

// One row describes one table of the module. The member pointer lets the creating callback and
// Construct loop over the same list, so a new table needs a row here and a member in the class.
struct TCalendarTableSpec {
  TCalendarTableMember member;
  const char* name;
  const char* className;
  const char* index;   // with the calendar data source as master when masterOfCalendar
  bool masterOfCalendar;
  // Zero leaves the table's own record cache size untouched, as for the two warehouse tables.
  int32_t cache;
  QStringList fields;  // "path", "path!" read-only, "path*" required
};

// clang-format off
const std::vector<TCalendarTableSpec>& CalendarTableSpecs() {
  using M = TOVCalendarDM;
  // Built once, on the first call. Field paths may follow references, as in siteP.code, or count a
  // collection, as in sitePV.Count().
  static const std::vector<TCalendarTableSpec> specs = {
      {&M::CalendarTbl, "CalendarTbl", "BOCalendar", "", false, 50,
       {"id!", "code*", "description", "siteP*", "siteP.code!", "siteDefaultP"}},
      {&M::PeriodTbl, "PeriodTbl", "BOPeriod", "periodPV", true, 50, {"endDate*", "startDate*", "id!", "calendarP*"}},
      {&M::ResourceTbl, "ResourceTbl", "BOResource", "resourcePV", true, 50, {"code", "description", "parentSiteP.code"}},
      {&M::ReceivingWarehouseTbl, "ReceivingWarehouseTbl", "BOWarehouse", "receivingWarehousePV", true, 0,
       {"code", "description", "siteP.code"}},
      {&M::ShippingWarehouseTbl, "ShippingWarehouseTbl", "BOWarehouse", "shippingWarehousePV", true, 0,
       {"code", "description", "siteP.code"}},
      {&M::PkrSiteGroupTbl, "PkrSiteGroupTbl", "BOSiteGroup", "primaryPV", false, 10,
       {"id!", "code", "description", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {&M::PkrFirstLevelSiteTbl, "PkrFirstLevelSiteTbl", "BOSite", "primaryPV", false, 10,
       {"id!", "code", "calendarPV.Count()", "siteGroupP"}},
      {&M::PkrSiteTbl, "PkrSiteTbl", "BOSite", "primaryPV", false, 10, {"id!", "code", "calendarPV.Count()", "siteGroupP"}},
      {&M::PkrCalendarTbl, "PkrCalendarTbl", "BOCalendar", "", false, 50, {"id!", "code", "description", "siteP"}},
      {&M::SiteLookupTbl, "SiteLookupTbl", "BOSite", "", false, 10, {"code", "description"}},
      {&M::CalendarLookupTbl, "CalendarLookupTbl", "BOCalendar", "", false, 50, {"code", "description"}},
      {&M::LkpSiteIdToCodeTbl, "LkpSiteIdToCodeTbl", "BOSite", "primaryPV", false, 50, {"code", "id!"}},
  };
  return specs;
}
// clang-format on

const TFormResourceRegistration moduleResource(TOVCalendarDM::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVCalendarDM&>(instance);
  // Construct dereferences the members filled here, so this has to run before it.
  for (const TCalendarTableSpec& spec : CalendarTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(m, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    if (spec.cache) table->SetRecordCacheSize(spec.cache);
    m.*spec.member = table;
  }
  // Made after the loop because it takes CalendarTbl, and before Construct, which hands it to the
  // detail tables as their master source.
  m.CalendarDtSrc = MakeComponent<TDataSource>(m, QStringLiteral("CalendarDtSrc"));
  m.CalendarDtSrc->SetDataSet(m.CalendarTbl);
});

void AddCalendarFields(TOVTable& table, const QStringList& specs) {
  for (QString path : specs) {
    bool readOnly = false, required = false;
    // Strips the marks from the end in whichever order they come: "siteP*" becomes siteP and
    // required, "id!" becomes id and read-only. The conditional picks which of the two flags the
    // assignment sets.
    while (path.endsWith(u'!') || path.endsWith(u'*')) {
      (path.endsWith(u'!') ? readOnly : required) = true;
      path.chop(1);
    }
    TField* field = table.AddFieldByName(path);
    if (readOnly) field->SetReadOnly(true);
    field->SetRequired(required);
  }
}

void Commit(TDataSet* dataSet) {
  // The cast is unchecked, so the dataset must be a TOVTable. Without a transaction nothing
  // happens; a commit that reports failure becomes an exception, which reaches the code that
  // posted or deleted.
  ComPtr<IOVTransaction> transaction = static_cast<TOVTable*>(dataSet)->Transaction();
  if (transaction && !transaction->Commit(true, false))
    throw Exception(QStringLiteral("The calendar could not be committed."));
}

}  // namespace calendar_dm

using namespace calendar_dm;

// Gives null when the owner is some other component; the handlers then skip the commit and the
// updates of the applet.
TOVCalendarForm* TOVCalendarDM::Applet() const { return dynamic_cast<TOVCalendarForm*>(Owner()); }

void TOVCalendarDM::Construct() {
  TOVDataModule::Construct();
  for (const TCalendarTableSpec& spec : CalendarTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    // The master source and the index go together: periodPV, for example, restricts PeriodTbl to
    // the periods of the calendar that CalendarTbl stands on.
    if (spec.masterOfCalendar) table.SetMasterSource(CalendarDtSrc);
    if (*spec.index) table.SetIndexName(QString::fromLatin1(spec.index));
    AddCalendarFields(table, spec.fields);
  }
  CalendarTbl->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Calendar Code"));
  PeriodTbl->FieldByName(QStringLiteral("endDate"))->SetDisplayLabel(QStringLiteral("End Date"));
  PeriodTbl->FieldByName(QStringLiteral("startDate"))->SetDisplayLabel(QStringLiteral("Start Date"));
  ResourceTbl->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Resource Code"));
  PkrSiteTbl->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Site Code"));
  SiteLookupTbl->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Site Code"));
  CalendarLookupTbl->FieldByName(QStringLiteral("code"))->SetDisplayLabel(QStringLiteral("Calendar Code"));
  // This field exists in the client alone. CalendarTblCalcFields fills it, and the applet's check
  // box reads it.
  auto* isDefault = MakeComponent<TBooleanField>(*this, QStringLiteral("CalendarTblcalculated_isSiteDefaultCalendar"));
  isDefault->SetFieldName(QStringLiteral("calculated_isSiteDefaultCalendar"));
  isDefault->SetFieldKind(fkCalculated);
  isDefault->SetDataSet(CalendarTbl);
  for (TOVTable* readOnly : {ResourceTbl, ReceivingWarehouseTbl, ShippingWarehouseTbl, PkrFirstLevelSiteTbl, PkrSiteTbl,
                             SiteLookupTbl, CalendarLookupTbl, LkpSiteIdToCodeTbl})
    readOnly->SetReadOnly(true);
  // Calendars of different sites can share a code; with code as both distinct and sort field the
  // lookup offers such a code once, in order.
  CalendarLookupTbl->DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  CalendarLookupTbl->SortFields().Add()->SetFieldName(QStringLiteral("code"));
  // Keeps the sites that belong to no group. They form the tree's second top level, while
  // PkrSiteTbl serves the sites below a group.
  AddOVFilter(*PkrFirstLevelSiteTbl, QStringLiteral("siteGroupP"), ovapicoEqual, OleVariant::Null());
  // (The module's long operation starts on a fetch past the first record, so at scrolling only.)
  for (TOVTable* longer : {PkrFirstLevelSiteTbl, SiteLookupTbl, CalendarLookupTbl, LkpSiteIdToCodeTbl}) {
    longer->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    longer->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };
    longer->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
  }
  CalendarTbl->AfterScroll = [this](TDataSet* d) { CalendarTblAfterScroll(d); };
  CalendarTbl->BeforePost = [this](TDataSet* d) { CalendarTblBeforePost(d); };
  CalendarTbl->AfterPost = [this](TDataSet* d) { CalendarTblAfterPost(d); };
  CalendarTbl->AfterDelete = [this](TDataSet* d) { CalendarTblAfterDelete(d); };
  CalendarTbl->OnCalcFields = [this](TDataSet* d) { CalendarTblCalcFields(d); };
  ResourceTbl->AfterScroll = [this](TDataSet* d) { ResourceTblAfterScroll(d); };
  PeriodTbl->OnNewRecord = [this](TDataSet* d) { PeriodTblNewRecord(d); };
}

void TOVCalendarDM::AfterConstruction() {
  TOVDataModule::AfterConstruction();
  try {
    const bool readOnly = GetReadOnly();
    // CalendarTbl and PeriodTbl follow the module's read-only state, whereas Construct made the
    // resource, warehouse and lookup tables read-only for good.
    CalendarTbl->SetReadOnly(readOnly);
    PeriodTbl->SetReadOnly(readOnly);
    for (TOVTable* table : {LkpSiteIdToCodeTbl, SiteLookupTbl, CalendarLookupTbl, PkrSiteGroupTbl,
                            PkrFirstLevelSiteTbl, PkrSiteTbl, PkrCalendarTbl})
      table->Open();
    OpenTables();
  } catch (Exception& error) {
    // The text is appended to the caught exception and the same object is thrown on, so its type
    // is kept for the caller.
    error.SetMessage(error.Message() + QStringLiteral(" Can't connect!"));
    throw;
  }
}

void TOVCalendarDM::DestroyModule() {
  // The applet goes first: the tables no longer call into it.
  for (TOVTable* table : {CalendarTbl, ResourceTbl}) table->AfterScroll = nullptr;
  // CalendarTblAfterPost and CalendarTblAfterDelete would look up the applet and commit, so they
  // are unhooked before the tables close.
  CalendarTbl->AfterPost = nullptr;
  CalendarTbl->AfterDelete = nullptr;
  CloseTables();
  for (TOVTable* table : {PkrCalendarTbl, PkrSiteTbl, PkrFirstLevelSiteTbl, PkrSiteGroupTbl, SiteLookupTbl,
                          CalendarLookupTbl, LkpSiteIdToCodeTbl})
    table->Close();
  TOVDataModule::DestroyModule();
}

void TOVCalendarDM::OpenTables() {
  // The calendar opens before the tables that follow it as master. Tables already open are
  // skipped, so a second call does no harm.
  for (TOVTable* table : {CalendarTbl, ResourceTbl, PeriodTbl, ReceivingWarehouseTbl, ShippingWarehouseTbl})
    if (!table->Active()) table->Open();
}

void TOVCalendarDM::CloseTables() {
  // Reverse of opening: the dependent tables close while their master is still open.
  for (TOVTable* table : {ReceivingWarehouseTbl, ShippingWarehouseTbl, PeriodTbl, ResourceTbl, CalendarTbl})
    if (table->Active()) table->Close();
}

void TOVCalendarDM::RefreshTables() {
  // Two full passes are needed: everything closes first, with the details before CalendarTbl, and
  // then opens again with CalendarTbl ahead of its details. The cursors are not restored here.
  for (TOVTable* table : {PkrCalendarTbl, PkrSiteTbl, PkrFirstLevelSiteTbl, PkrSiteGroupTbl, ReceivingWarehouseTbl,
                          ShippingWarehouseTbl, ResourceTbl, PeriodTbl, CalendarTbl, LkpSiteIdToCodeTbl, SiteLookupTbl,
                          CalendarLookupTbl})
    if (table->Active()) table->Close();
  for (TOVTable* table : {LkpSiteIdToCodeTbl, SiteLookupTbl, CalendarLookupTbl, PkrSiteGroupTbl, PkrFirstLevelSiteTbl,
                          PkrSiteTbl, PkrCalendarTbl, CalendarTbl, PeriodTbl, ResourceTbl, ReceivingWarehouseTbl,
                          ShippingWarehouseTbl})
    if (!table->Active()) table->Open();
}

void TOVCalendarDM::Reopen(TOVTable* table) {
  table->Close();
  table->Open();
}

// ---- handlers

void TOVCalendarDM::CalendarTblBeforePost(TDataSet*) { StartBusy(); }

void TOVCalendarDM::CalendarTblAfterPost(TDataSet* dataSet) {
  try {
    if (Applet()) {
      // The position is read before the commit and set again afterwards, so the user stays on the
      // calendar just posted. A record number of zero or less is not restored.
      const int recNo = CalendarTbl->RecNo();
      Commit(dataSet);
      if (recNo > 0) CalendarTbl->SetRecNo(recNo);
    }
    // The tree reads calendars through a table of its own, which shows the posted record after it
    // is reopened.
    Reopen(PkrCalendarTbl);
  } catch (...) {
    // Balances the StartBusy of CalendarTblBeforePost when the commit or the reopening fails; the
    // normal path does so below.
    EndBusy();
    throw;
  }
  EndBusy();
}

void TOVCalendarDM::CalendarTblAfterDelete(TDataSet* dataSet) {
  if (Applet()) Commit(dataSet);
  Reopen(PkrCalendarTbl);
}

void TOVCalendarDM::CalendarTblAfterScroll(TDataSet* dataSet) {
  EndLongOperation(dataSet);
  if (TOVCalendarForm* applet = Applet()) {
    // While the tables open, the calendar scrolls before PeriodTbl is active. There are no periods
    // to load yet, so just the context is refreshed.
    if (PeriodTbl->Active()) {
      applet->UpdateSiteDefaultCheckBox();
      applet->Calendar->LoadCalendar();
    }
    applet->RefreshContext();
  }
}

void TOVCalendarDM::ResourceTblAfterScroll(TDataSet*) {
  if (TOVCalendarForm* applet = Applet()) applet->RefreshContext();
}

void TOVCalendarDM::PeriodTblNewRecord(TDataSet* dataSet) {
  // calendarP is a required field; filling it from the current calendar ties the new period to it
  // before anything else is entered.
  dataSet->FieldByName(QStringLiteral("calendarP"))->SetAsInteger(CalendarTbl->GetRecordID());
}

void TOVCalendarDM::CalendarTblCalcFields(TDataSet* dataSet) {
  // The flag follows from the reference alone: a siteDefaultP that points to a site gives true, an
  // empty one gives false.
  dataSet->FieldByName(QStringLiteral("calculated_isSiteDefaultCalendar"))
      ->SetAsBoolean(!dataSet->FieldByName(QStringLiteral("siteDefaultP"))->IsNull());
}
