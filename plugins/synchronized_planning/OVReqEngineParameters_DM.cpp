/*
 * Sets up the object tables for planners, projects, sites, item groups and warehouse items, and
 * copies a stored selection of items into an in-memory dataset. The registered resource function
 * creates the components, Construct links them and declares their fields, and after that
 * LoadSelection can be called with the id of a selection. The two selection tables form a master
 * and detail pair and are opened just for the copy, whereas the in-memory dataset is opened in
 * Construct and closed in the destructor.
 */
#include "plugins/synchronized_planning/OVReqEngineParameters_DM.h"

#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DB.h"

namespace {

using DM = TOVReqEngineParametersDataModule;

// className is the object class whose records the table shows. The transaction is left to the
// caller: the selection tables are given one, the others keep what the component starts with.
TOVTable* Table(DM& module, const char* name, const char* className) {
  auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
  table->SetTableName(QString::fromLatin1(className));
  table->SetUserDefinedFields(false);
  return table;
}

// Gives both the columns of the RAM table and their display labels in Construct. LoadSelection
// writes to the same names as literals, so a renamed column must be changed there too.
const char* const RAMFields[] = {"Code", "Description", "Site", "Warehouse"};

const TFormResourceRegistration parametersModuleResource(DM::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<DM&>(instance);
  module.BuyerPlannerTable_ = Table(module, "BuyerPlannerTable_", "BOBuyerPlanner");
  module.ProjectTable_ = Table(module, "ProjectTable_", "BOProject");
  module.SiteTable_ = Table(module, "SiteTable_", "BOSite");
  module.PlanningWIGTable_ = Table(module, "PlanningWIGTable_", "BOPlanningWarehouseItemGroup");
  module.ServiceTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("ServiceTransaction"));
  module.SelectionService = MakeComponent<TOVDBService>(module, QStringLiteral("SelectionService"));
  module.SelectionService->SetServiceName(QStringLiteral("REQ: Selection Service"));
  // The service and both selection tables are given this same transaction, so the tables read in
  // the one the service works in.
  module.SelectionService->SetTransaction_(module.ServiceTransaction);
  module.SelectionServiceTable_ = Table(module, "SelectionServiceTable_", "BOREQSelectionService");
  module.SelectionServiceTable_->SetTransaction_(module.ServiceTransaction);
  module.SelectionServiceSource = MakeComponent<TDataSource>(module, QStringLiteral("SelectionServiceSource"));
  module.SelectionWarehouseItemTable_ = Table(module, "SelectionWarehouseItemTable_", "BOREQSelectionWarehouseItem");
  module.SelectionWarehouseItemTable_->SetIndexName(QStringLiteral("REQSelectionWarehouseItemPV"));
  module.SelectionWarehouseItemTable_->SetTransaction_(module.ServiceTransaction);
  module.LookupItemTable_ = Table(module, "LookupItemTable_", "BOWarehouseItem");
  module.LookupItemTable_->SetReadOnly(true);
  module.LookupItemTable_->SetRecordCacheSize(20);
  auto* ram = MakeComponent<TOVRAMTable>(module, QStringLiteral("ItemSelectionRAMTable_"));
  for (const char* name : RAMFields) {
    TOVRAMFieldDef* def = ram->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(name));
    def->SetDataType(ovrftString);
    def->SetByteSize(250);
  }
  module.ItemSelectionRAMTable_ = ram;
  module.ItemSelectionRAMDataSet_ = MakeComponent<TOVMemoryDataset>(module, QStringLiteral("ItemSelectionRAMDataSet_"));
  module.ItemSelectionRAMDataSet_->SetRAMTable(ram);
  // Rows are ordered by Code, whatever the order in which LoadSelection inserts them.
  module.ItemSelectionRAMDataSet_->SetSortedField(QStringLiteral("Code"));
});

}  // namespace

void TOVReqEngineParametersDataModule::Construct() {
  TOVDataModule::Construct();
  SelectionServiceSource->SetDataSet(SelectionServiceTable_);
  // The detail table follows the record on which the master stands. This is what limits the items
  // copied in LoadSelection to those of one selection.
  SelectionWarehouseItemTable_->SetMasterSource(SelectionServiceSource);
  SelectionServiceTable_->AddFieldByName(QStringLiteral("id"));
  // Dotted paths follow references: warehouseItemP.siteP.code is the code of the site of the item
  // the row refers to. LoadSelection looks fields up by these paths, so one dropped here fails
  // there.
  for (const char* path : {"id", "warehouseItemP.code", "warehouseItemP", "REQSelectionServiceP",
                           "warehouseItemP.description", "warehouseItemP.siteP.code", "warehouseItemP.warehouseP.code"})
    SelectionWarehouseItemTable_->AddFieldByName(QString::fromLatin1(path));
  SelectionWarehouseItemTable_->FieldByName(QStringLiteral("REQSelectionServiceP"))->SetRequired(true);
  for (const char* path : {"code", "id", "description", "uniqueCode"}) LookupItemTable_->AddFieldByName(QString::fromLatin1(path));
  LookupItemTable_->FieldByName(QStringLiteral("code"))->SetRequired(true);
  LookupItemTable_->FieldByName(QStringLiteral("uniqueCode"))->SetReadOnly(true);
  for (TOVTable* table : {BuyerPlannerTable_, ProjectTable_, SiteTable_, PlanningWIGTable_})
    for (const char* path : {"id", "code"}) table->AddFieldByName(QString::fromLatin1(path));
  ItemSelectionRAMDataSet_->Open();
  // FindField gives null for a missing column where FieldByName would raise, so such a column is
  // passed over.
  for (const char* name : RAMFields)
    if (TField* field = ItemSelectionRAMDataSet_->FindField(QString::fromLatin1(name))) field->SetDisplayLabel(QString::fromLatin1(name));
}

TOVReqEngineParametersDataModule::~TOVReqEngineParametersDataModule() {
  // The detail table comes before its master, as in LoadSelection, and the null test covers
  // components that were not created.
  for (TOVTable* table : {BuyerPlannerTable_, ProjectTable_, SiteTable_, PlanningWIGTable_, SelectionWarehouseItemTable_,
                          SelectionServiceTable_, LookupItemTable_})
    if (table) table->Close();
  if (ItemSelectionRAMDataSet_) ItemSelectionRAMDataSet_->Close();
}

void TOVReqEngineParametersDataModule::LoadSelection(int32_t id) {
  TOVMemoryDataset& rows = *ItemSelectionRAMDataSet_;
  rows.DisableControls();
  struct TEnable {
    TOVMemoryDataset& rows;
    // Runs on every way out of LoadSelection, an exception included; a missed EnableControls would
    // leave the bound controls without updates.
    ~TEnable() { rows.EnableControls(); }
  } enable{rows};
  SelectionServiceTable_->Open();
  // The master is moved to the wanted selection before the detail table opens, so the detail
  // starts with that selection's items.
  SelectionServiceTable_->FindRecordID(id);
  SelectionWarehouseItemTable_->Open();
  rows.Open();
  // The old rows go first, or the items of the previous selection would stay among the new ones. A
  // selection without items leaves the dataset empty.
  rows.First();
  while (!rows.IsEmpty()) rows.Delete();
  TOVTable& items = *SelectionWarehouseItemTable_;
  const auto text = [&](const char* path) { return items.FieldByName(QString::fromLatin1(path))->AsString(); };
  for (items.First(); !items.Eof(); items.Next()) {
    rows.Insert();
    rows.FieldByName(QStringLiteral("Code"))->SetAsString(text("warehouseItemP.code"));
    rows.FieldByName(QStringLiteral("Description"))->SetAsString(text("warehouseItemP.description"));
    rows.FieldByName(QStringLiteral("Site"))->SetAsString(text("warehouseItemP.siteP.code"));
    rows.FieldByName(QStringLiteral("Warehouse"))->SetAsString(text("warehouseItemP.warehouseP.code"));
    rows.Post();
  }
  // The inserts leave the cursor on the row posted last, so it is put back on the lowest Code.
  rows.First();
  SelectionWarehouseItemTable_->Close();
  SelectionServiceTable_->Close();
}
