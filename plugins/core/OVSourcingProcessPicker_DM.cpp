/*
 * Sets up the read-only tables for picking sourcing processes, together with the sites, warehouses
 * and suppliers around them. One spec list drives two passes: the resource handler creates the
 * tables and stores them in the module's members, then Construct adds indexes and fields and puts
 * on the fixed filters. ApplyFilter later narrows the process tables by code; it clears their
 * filters, so it has to restore the fixed ones each time.
 */
#include "plugins/core/OVSourcingProcessPicker_DM.h"

#include "data/OVDataSet_CMP.h"
#include "platform/vcl/Forms.h"

namespace {

// The object-server class of purchasing processes.
constexpr int32_t kPurchasingProcessClass = 78;

// The member pointer lets both passes reach the table's field in the module without naming it.
struct TSourcingTableSpec {
  TOVTable* TOVSourceProcessPickerDataModule::*member;
  const char* name;
  const char* className;
  bool primaryIndex;
  int cacheSize;  // 0: the default
  QStringList fields;
};

// Built on the first call and then shared, so it does not depend on the order of static
// initialization.
const std::vector<TSourcingTableSpec>& SourcingTableSpecs() {
  using M = TOVSourceProcessPickerDataModule;
  static const std::vector<TSourcingTableSpec> specs = {
      {&M::SiteGroupTable, "SiteGroupTable", "BOSiteGroup", true, 50,
       {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {&M::SiteTable, "SiteTable", "BOSite", true, 50,
       {"id", "code", "siteGroupP", "manufacturingProcessPV.Count()", "warehousePV.Count()"}},
      {&M::SiteFirstLevelTable, "SiteFirstLevelTable", "BOSite", false, 50,
       {"id", "code", "siteGroupP", "manufacturingProcessPV.Count()", "warehousePV.Count()"}},
      {&M::WarehouseTable, "WarehouseTable", "BOWarehouse", false, 0,
       {"id", "code", "receivingDistributionProcessPV.Count()", "siteP"}},
      {&M::SupplierTable, "SupplierTable", "BOSupplier", false, 0, {"id", "code", "purchasingSourceBuyFromPV.Count()"}},
      {&M::ManufacturingProcessTable, "ManufacturingProcessTable", "BOManufacturingProcess", false, 50,
       {"id", "code", "siteP"}},
      {&M::DistributionProcessTable, "DistributionProcessTable", "BODistributionProcess", false, 0,
       {"id", "code", "warehouseReceivingP"}},
      {&M::PurchasingProcessTable, "PurchasingProcessTable", "BOPurchasingProcess", false, 0,
       {"code", "supplierBuyFromP", "id"}},
      {&M::SourcingProcessWarehouseItemTable, "SourcingProcessWarehouseItemTable", "BOSourcingProcessWarehouseItem",
       false, 0,
       {"warehouseItemP.siteP", "id", "sourcingProcessP", "sourcingProcessP.[BOPurchasingProcess].code",
        "sourcingProcessP.cls"}},
      {&M::SourcingProcessTable, "SourcingProcessTable", "BOSourcingProcess", false, 0,
       {"warehouseItemPV.Count()", "id", "cls", "code"}},
      {&M::FilteredSourcingProcessTable, "FilteredSourcingProcessTable", "BOSourcingProcess", false, 0,
       {"warehouseItemPV.Count()", "id", "[BOPurchasingProcess].code", "cls"}},
  };
  return specs;
}

const TFormResourceRegistration sourcingModuleResource(TOVSourceProcessPickerDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVSourceProcessPickerDataModule&>(instance);
  for (const TSourcingTableSpec& spec : SourcingTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(true);
    table->SetUserDefinedFields(false);
    // A size of 0 leaves the table's own default in place.
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    module.*spec.member = table;
  }
});

}  // namespace

// Dereferences each table member, so the resource handler must have created the tables before this
// runs.
void TOVSourceProcessPickerDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TSourcingTableSpec& spec : SourcingTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    if (spec.primaryIndex) table.SetIndexName(QStringLiteral("primaryPV"));
    for (const QString& field : spec.fields) table.AddFieldByName(field);
  }
  ApplyPickerFilter();
  ApplyPurchasingFilters();
}

void TOVSourceProcessPickerDataModule::ApplyPickerFilter() {
  // Clearing first keeps this the only condition, however often the method is called.
  SiteFirstLevelTable->Filter().Clear();
  AddOVFilter(*SiteFirstLevelTable, QStringLiteral("siteGroupP"), ovapicoEqual, OleVariant::Null());
}

// Adds conditions without clearing, so the filters must be empty on entry: they are new in
// Construct, and ApplyFilter clears them. Both tables are closed for the change and left open.
void TOVSourceProcessPickerDataModule::ApplyPurchasingFilters() {
  SourcingProcessWarehouseItemTable->Close();
  FilteredSourcingProcessTable->Close();
  AddOVFilter(*SourcingProcessWarehouseItemTable, QStringLiteral("sourcingProcessP.cls"), ovapicoEqual,
              OleVariant(kPurchasingProcessClass));
  AddOVFilter(*FilteredSourcingProcessTable, QStringLiteral("cls"), ovapicoEqual, OleVariant(kPurchasingProcessClass));
  // Keeps purchasing processes that no warehouse item uses: one with a count of 0 passes, one with
  // 3 does not. Used ones are reached through the warehouse item table instead.
  AddOVFilter(*FilteredSourcingProcessTable, QStringLiteral("warehouseItemPV.Count()"), ovapicoEqual,
              OleVariant(int32_t(0)));
  SourcingProcessWarehouseItemTable->Open();
  FilteredSourcingProcessTable->Open();
}

// Replaces the previous text rather than adding to it. An empty text leaves just the fixed
// conditions, which lifts the narrowing by code.
void TOVSourceProcessPickerDataModule::ApplyFilter(const QString& text) {
  for (TOVTable* table : ProcessTables()) {
    table->Close();
    table->Filter().Clear();
  }
  // Must follow the loop above, which also removed the purchasing conditions.
  ApplyPurchasingFilters();
  if (!text.isEmpty()) {
    for (TOVTable* table : ProcessTables()) {
      // Four of the six tables are filtered on their own code field; the two exceptions reach the
      // purchasing process code by a longer path.
      QString field = QStringLiteral("code");
      if (table == SourcingProcessWarehouseItemTable)
        field = QStringLiteral("sourcingProcessP.[BOPurchasingProcess].code");
      else if (table == FilteredSourcingProcessTable)
        field = QStringLiteral("[BOPurchasingProcess].code");
      AddOVFilter(*table, field, ovapicoEqual, text)->Anchored = true;
    }
  }
  // ApplyPurchasingFilters has already opened two tables, before the text condition was added;
  // reopening all six makes them read with their final filters.
  CloseTables();
  OpenTables();
}

// The tables that the text filter and the open and close methods act on. The site, site group,
// warehouse and supplier tables are left out and keep their state; a new process table must be
// listed here to be filtered.
std::vector<TOVTable*> TOVSourceProcessPickerDataModule::ProcessTables() const {
  return {ManufacturingProcessTable,         DistributionProcessTable,     PurchasingProcessTable,
          SourcingProcessWarehouseItemTable, FilteredSourcingProcessTable, SourcingProcessTable};
}

void TOVSourceProcessPickerDataModule::OpenTables() {
  for (TOVTable* table : ProcessTables()) table->Open();
}

void TOVSourceProcessPickerDataModule::CloseTables() {
  for (TOVTable* table : ProcessTables()) table->Close();
}
