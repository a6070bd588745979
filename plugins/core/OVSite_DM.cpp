// The site selector's data module.
//
// - `TOVSitePickerDataModule` holds four tables (site groups, sites of no group with the condition
//   `ApplyPickerFilter` puts, all sites, warehouses). `TOVSitePicker` builds the tree picker (loading through a
//   `TOVThreadedLoadNode`), the view list `SelectionComboBox` (texts 18892-18895, the view numbers 1-4 as item
//   data) and the four structures over its four data sources; the list runs `SetPickerStructure` on the user's
//   choice. `RefreshContext` publishes each selected node, "NodeLocateId" after each site (its group, -1 without
//   one) and "SelectedView"; `Notified` acts on the stable notification only. The view index is the persistent
//   property "SelectionComboBox_Index" (stored as "User_SelectionComboBox_Index"); a stored index the list no
//   longer has shows the first view. `SetSelectedView` and a steering "SelectedView" ignore positions outside the
//   list.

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
