/*
 * Builds and wires the data sets for editing a site and its operation costs. The registered
 * builder creates the components, Construct then adds the fields and event handlers, and
 * OpenTables opens the data. The cost table is a detail of the site table, and the enum lists read
 * their field from that same table. Differences in schema are tolerated: fields that cannot be
 * added are skipped, and HasOperationCosts keeps the cost table unwired and unopened where its
 * class does not exist.
 */
#include "plugins/multisite/OVSiteDetails_DM.h"

#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/DBFields.h"

namespace site_details_dm {

const TFormResourceRegistration siteDetailsModuleResource(TSiteDetailsDataModule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TSiteDetailsDataModule&>(instance);
  m.SiteTable = MakeComponent<TOVTable>(m, QStringLiteral("SiteTable"));
  m.SiteTable->SetTableName(QStringLiteral("BOSite"));
  m.SiteTable->SetUserDefinedFields(true);
  m.OperationCostTable = MakeComponent<TOVTable>(m, QStringLiteral("OperationCostTable"));
  m.OperationCostTable->SetTableName(QStringLiteral("BOOperationCost"));
  m.OperationCostTable->SetUserDefinedFields(false);
  m.OperationCostTable->SetRecordCacheSize(10);
  m.OperationCostTable->SetAutoCommit(true);
  // The data set pointer is read at the moment of the call, so each table or lookup has to be
  // created before the source that shows it.
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.SiteDataSource = source("SiteDataSource", m.SiteTable);
  auto lookup = [&m](const char* name, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(m, QString::fromLatin1(name));
    made->SetDataSet(m.SiteTable);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  m.TimeZoneLookup = lookup("TimeZoneLookup", "timeZone");
  m.SourcingSelectionMethodLookup = lookup("SourcingSelectionMethodLookup", "PVOSourcingSelectionMethod");
  m.RcmAllocTypeLookup = lookup("RcmAllocTypeLookup", "PVORcmAllocType");
  m.SafetyStockUseLookup = lookup("SafetyStockUseLookup", "PVOSafetyStockUse");
  m.TimeZoneDataSource = source("TimeZoneDataSource", m.TimeZoneLookup);
  m.SourcingSelectionMethodDataSource = source("SourcingSelectionMethodDataSource", m.SourcingSelectionMethodLookup);
  m.RcmAllocTypeDataSource = source("RcmAllocTypeDataSource", m.RcmAllocTypeLookup);
  m.SafetyStockUseDataSource = source("SafetyStockUseDataSource", m.SafetyStockUseLookup);
});

// The fields the table's class has ("path!" read-only, "path*" required); a schema may lack some.
void AddFields(TOVTable& table, const QStringList& specs) {
  // The path is a copy because its markers are cut off before the lookup. They are read from the
  // end, in either order: "id!" becomes the read-only field "id", and "code*" the required field
  // "code".
  for (QString path : specs) {
    bool readOnly = false, required = false;
    while (path.endsWith(u'!') || path.endsWith(u'*')) {
      (path.endsWith(u'!') ? readOnly : required) = true;
      path.chop(1);
    }
    TField* field = nullptr;
    try {
      field = table.AddFieldByName(path);
    } catch (const Exception&) {
      // A field that cannot be added is passed over and the rest of the list still goes in, so
      // later code must expect FindField to return null.
      continue;
    }
    if (!field) continue;
    field->SetReadOnly(readOnly);
    field->SetRequired(required);
  }
}

}  // namespace site_details_dm

using namespace site_details_dm;

const QStringList& TSiteDetailsDataModule::OverrideFields() {
  static const QStringList fields = {
      QStringLiteral("PVOPercentLimitIncreaseWTF"),       QStringLiteral("PVOPercentLimitIncreaseOTF"),
      QStringLiteral("PVOPercentLimitUseTargetInventoryWTF"), QStringLiteral("PVOPercentLimitUseTargetInventoryOTF"),
      QStringLiteral("PVOPostponeTolerance"),             QStringLiteral("PVOExpediteTolerance"),
      QStringLiteral("PVOGenerateRcm"),                   QStringLiteral("PVODependentDemandConsumeForecast"),
      QStringLiteral("PVOUserControlled"),                QStringLiteral("PVOForecastTimeFence"),
      QStringLiteral("PVOFirmingTimeFence"),              QStringLiteral("PVOConfirmingTimeFence"),
      QStringLiteral("PVOSourcingSelectionMethod"),       QStringLiteral("PVOSafetyStockUse"),
      QStringLiteral("PVORcmAllocType"),                  QStringLiteral("PVONextPurchaseOrderNumber"),
      QStringLiteral("PVONextDistributionOrderNumber"),   QStringLiteral("PVONextManufacturingOrderNumber"),
      QStringLiteral("PVONextSubstitutionOrderNumber")};
  return fields;
}

void TSiteDetailsDataModule::Construct() {
  TOVDataModule::Construct();
  QStringList site = {QStringLiteral("id!"),
                      QStringLiteral("code*"),
                      QStringLiteral("description"),
                      QStringLiteral("timeZone"),
                      QStringLiteral("siteGroupP"),
                      QStringLiteral("siteGroupP.id"),
                      QStringLiteral("siteGroupP.siteGroupParentP"),
                      QStringLiteral("siteGroupP.code"),
                      QStringLiteral("defaultCalendarP"),
                      QStringLiteral("defaultCalendarP.id"),
                      QStringLiteral("defaultCalendarP.code"),
                      QStringLiteral("defaultCalendarP.description"),
                      QStringLiteral("cls!")};
  // Each override brings a companion field, for example PVOGenerateRcm and PVOGenerateRcmClsType.
  // The 19 names thus add 38 entries to the 13 above, 51 in all.
  for (const QString& field : OverrideFields()) site << field << field + QStringLiteral("ClsType");
  AddFields(*SiteTable, site);
  // The busy state of an opening and a post comes from the table's remote operations.
  SiteTable->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
  SiteTable->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
  SiteTable->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };

  ComPtr<IOVSession> session = GetSession();
  // Without a session the flag is false too, and the cost table then gets no master, fields or
  // handlers.
  HasOperationCosts = session && session->GetClassID(QStringLiteral("BOOperationCost")) != COVAPIInvalidClassID;
  if (!HasOperationCosts) return;
  TOVTable& costs = *OperationCostTable;
  // The link to the site source limits the cost rows to the current site.
  costs.SetMasterSource(SiteDataSource);
  costs.SetIndexName(QStringLiteral("operationCostPV"));
  AddFields(costs, {QStringLiteral("id!"), QStringLiteral("startDate"), QStringLiteral("siteP*"),
                    QStringLiteral("dailyCost")});
  if (TField* cost = costs.FindField(QStringLiteral("dailyCost")))
    cost->OnSetText = [this](TField* f, const QString& t) { OperationCostTabledailyCostSetText(f, t); };
  if (TField* start = costs.FindField(QStringLiteral("startDate")))
    start->OnGetText = [this](TField* f, QString& t, bool d) { OperationCostTablestartDateGetText(f, t, d); };
  costs.OnNewRecord = [this](TDataSet* d) { OperationCostTableNewRecord(d); };
}

void TSiteDetailsDataModule::OpenTables() {
  // The site table opens first because the costs and the enum lists depend on it. Data sets that
  // are already active are skipped, so a repeated call is harmless, and a list whose field is not
  // valid stays closed.
  if (!SiteTable->Active()) SiteTable->Open();
  if (HasOperationCosts && !OperationCostTable->Active()) OperationCostTable->Open();
  for (TOVEnumLookupDataSet* list :
       {TimeZoneLookup, SourcingSelectionMethodLookup, RcmAllocTypeLookup, SafetyStockUseLookup})
    if (!list->Active() && list->GetIsDataFieldValid()) list->Open();
}

void TSiteDetailsDataModule::CloseTables() {
  // The detail closes before its master.
  OperationCostTable->Close();
  SiteTable->Close();
}

void TSiteDetailsDataModule::Warn(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the international service the dialog still appears, but with an empty text.
  LocMessageDlg(intl ? intl->GetResMsg(id) : QString(), mtWarning, {mbOK}, 0);
}

void TSiteDetailsDataModule::OperationCostTabledailyCostSetText(TField* sender, const QString& text) {
  double value = 0;
  // Rejected text returns before the field is written, so the old cost stays. The finite test is
  // needed because NaN would pass the negative check below, as every comparison with it is false.
  if (!TryStrToFloat(text.trimmed(), value) || !std::isfinite(value)) {
    Warn(SInvalidCost);
    return;
  }
  try {
    // The throw leads straight to the warning and skips the assignment: "-3" is refused, while 0
    // is accepted.
    if (value < 0) throw ENegativeValueException();
    sender->SetAsFloat(value);
  } catch (const ENegativeValueException&) {
    Warn(SNegativeCost);
  }
}

void TSiteDetailsDataModule::OperationCostTableNewRecord(TDataSet* dataSet) {
  // With no current site there is no id to give, and the new cost row keeps siteP unset although
  // that field is marked required.
  if (!SiteTable->Active() || SiteTable->IsEmpty()) return;
  dataSet->FieldByName(QStringLiteral("siteP"))->SetAsInteger(SiteTable->GetRecordID());
}

void TSiteDetailsDataModule::OperationCostTablestartDateGetText(TField* sender, QString& text, bool) {
  // A null date shows as empty text instead of being formatted as a date. The unnamed flag is
  // ignored, so display and editing get the same text.
  text = sender->IsNull() ? QString() : SysDateToDateStr(sender->AsDateTime());
}
