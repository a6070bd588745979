/*
 * Builds a data module of read-only tables for planners, items, warehouses, sites and projects,
 * plus two lookups on fields of a recommendation table. The resource registration makes the
 * objects, Construct then adds their fields and the distinct and sort settings, and OpenTables and
 * CloseTables switch five of the tables together. The order matters, since Construct uses the
 * table pointers without a check.
 */
#include "plugins/reports/OVRcmReportDatamodule_DM.h"

#include "data/OVDataSet_CMP.h"
#include "data/OVFieldNames_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DB.h"
#include "platform/vcl/Forms.h"

namespace {

const TFormResourceRegistration rcmModuleResource(TOVRcmReportDatamodule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVRcmReportDatamodule&>(instance);
  auto table = [&m](const char* name, const char* className, bool longOperation) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetUserDefinedFields(false);
    made->SetReadOnly(true);
    made->SetRecordCacheSize(20);
    // The busy cursor while a long list is fetched (the module tells when a fetch is long).
    if (longOperation) {
      // The handlers refer to the module itself and not to a local, so they stay valid after this
      // function returns, for as long as the module lives.
      made->BeforeScroll = [&m](TDataSet* data) { m.StartLongOperation(data); };
      made->AfterOpen = made->AfterScroll = [&m](TDataSet* data) { m.EndLongOperation(data); };
    }
    return made;
  };
  m.BuyerPlannerTable = table("BuyerPlannerTable", "BOBuyerPlanner", true);
  m.WarehouseItemTable = table("WarehouseItemTable", "BOWarehouseItem", true);
  m.WarehouseTable = table("WarehouseTable", "BOWarehouse", true);
  m.SiteTable = table("SiteTable", "BOSite", false);
  m.ProjectTable = table("ProjectTable", "BOProject", false);
  // Only the class of its fields: the texts of actions and classes.
  m.RecommendationTable = table("RecommendationTable", "BORecommendation", false);
  // Reads RecommendationTable at the moment of the call, so that table has to be made before the
  // first lookup.
  auto lookup = [&m](const char* name, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(m, QString::fromLatin1(name));
    made->SetDataSet(m.RecommendationTable);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  m.RcmActionsLookupDataSet = lookup("RcmActionsLookupDataSet", "action");
  m.RcmClassLookupDataSet = lookup("RcmClassLookupDataSet", "cls");
});

}  // namespace

void TOVRcmReportDatamodule::Construct() {
  TOVDataModule::Construct();
  // An empty label leaves the field's own label in place, and a name that yields no field is
  // passed over silently.
  auto fields = [](TOVTable* table, std::initializer_list<std::pair<const char*, const char*>> names) {
    for (const auto& [name, label] : names) {
      TField* field = table->AddFieldByName(QString::fromLatin1(name));
      if (field && *label) field->SetDisplayLabel(QString::fromLatin1(label));
    }
  };
  fields(BuyerPlannerTable, {{"code", "Code"}, {"description", "Description"}, {"id", ""}});
  fields(WarehouseItemTable, {{"id", ""}, {"code", "Item"}, {"description", ""}, {"siteP.code", "Site"},
                              {"warehouseP.code", "Warehouse"}});
  fields(WarehouseTable, {{"code", ""}, {"siteP.code", ""}});
  // The distinct and sort settings name only the warehouse code, although the site code is added
  // as a field too.
  WarehouseTable->DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  WarehouseTable->SortFields().Add()->SetFieldName(QStringLiteral("code"));
  fields(SiteTable, {{"code", "Site"}, {"description", ""}});
  fields(ProjectTable, {{"code", ""}, {"description", ""}});
  ProjectTable->DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  // The lookup data sets name these same two fields, so a change here has to be made there as
  // well.
  fields(RecommendationTable, {{"action", ""}, {"cls", ""}});
}

// A table added to this list belongs in the one of CloseTables too, or it would stay open.
// RecommendationTable is in neither list.
void TOVRcmReportDatamodule::OpenTables() {
  for (TOVTable* table : {BuyerPlannerTable, ProjectTable, WarehouseItemTable, WarehouseTable, SiteTable}) table->Open();
}

void TOVRcmReportDatamodule::CloseTables() {
  for (TOVTable* table : {BuyerPlannerTable, ProjectTable, WarehouseItemTable, WarehouseTable, SiteTable}) table->Close();
}
