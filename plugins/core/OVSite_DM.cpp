#include "plugins/core/OVSite_DM.h"

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

using TSiteTableMember = TOVTable* TOVSitePickerDataModule::*;

// A table of the module: its class, whether it is read-only with the primary
// index, its record cache (0: the default) and the fields it reads.
struct TSiteTableSpec {
  TSiteTableMember member;
  const char* name;
  const char* className;
  bool readOnlyByCode;
  int cacheSize;
  QStringList fields;
};

const std::vector<TSiteTableSpec>& SiteTableSpecs() {
  using M = TOVSitePickerDataModule;
  static const std::vector<TSiteTableSpec> specs = {
      {&M::SiteGroupTable, "SiteGroupTable", "BOSiteGroup", true, 500,
       {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {&M::SiteFirstLevelTable, "SiteFirstLevelTable", "BOSite", false, 500,
       {"id", "code", "siteGroupP", "siteGroupP.code", "siteGroupP.siteGroupParentP", "warehousePV.Count()"}},
      {&M::SiteTable, "SiteTable", "BOSite", false, 0, {"id", "code", "siteGroupP", "warehousePV.Count()"}},
      {&M::WarehouseTable, "WarehouseTable", "BOWarehouse", false, 0, {"id", "code", "siteP.code", "siteP.id", "siteP"}},
  };
  return specs;
}

const TFormResourceRegistration sitePickerModuleResource(TOVSitePickerDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVSitePickerDataModule&>(instance);
  for (const TSiteTableSpec& spec : SiteTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetUserDefinedFields(false);
    if (spec.readOnlyByCode) table->SetReadOnly(true);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    module.*spec.member = table;
  }
});

}  // namespace

void TOVSitePickerDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TSiteTableSpec& spec : SiteTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    if (spec.readOnlyByCode) table.SetIndexName(QStringLiteral("primaryPV"));
    for (const QString& field : spec.fields) table.AddFieldByName(field);
  }
  ApplyPickerFilter();
}

void TOVSitePickerDataModule::ApplyPickerFilter() {
  SiteFirstLevelTable->Filter().Clear();
  AddOVFilter(*SiteFirstLevelTable, QStringLiteral("siteGroupP"), ovapicoEqual, OleVariant::Null());
}
