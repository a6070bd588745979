// The resource selector's data module.
//
// - `TOVResourcePickerDataModule`: fifteen read-only tables from a table of specs and the two lookup sets
//   `TransportFromLkpDataSet`/`TransportToLkpDataSet` (one record per warehouse, "ID" its id, "String" the texts
//   18889 "From" and 18888 "To", filled by `FillWarehouseLookups`). Its twelve structures are built with
//   `TOVPickerLevelBuilder` (`plugins/core/OVPickerLevelBuilder.h`, shared with the item selector's module: one
//   `<table>LevelSource` per table); `Views()` lists them in view-number order, four per page. The site levels of
//   "Resource Group/Site/Resource" and "Resource Group/Site/Warehouse/Storage" show a resource of each site and are
//   keyed by the site ("siteP", "toWarehouseP.siteP"), so a selected site publishes its site id.
// - `Reset` (before every node load and view change) closes every table and drops its filter, index, master and
//   distinct fields, then puts "siteGroupP is Null" back on `SiteFirstLevelTable`; `ApplyCodeFilter` narrows the
//   production, storage and "From"/"To" transport tables by an anchored code pattern (`TransportTable`, read by the
//   transport-mode and resource-group views, is not narrowed); `FilterDataset` lists each site of a group's
//   resources once under the group (condition on "resourceGroupP", distinct "siteP.code" or "toWarehouseP.siteP").
//   `OpenTables`/`CloseTables` act on the eight tables the trees read.

#include "plugins/core/OVResourcePicker_DM.h"

#include "data/OVDataSet_CMP.h"
#include "pickers/OVTreeViewPicker_CMP.h"
#include "platform/vcl/Forms.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

// Tokens of the "From" and "To" nodes, which carry the id of their warehouse as record id. With
// the plain warehouse token, warehouse 7 and its two nodes would all have the same address [token,
// 7].
const QString kFromToken = QStringLiteral("BOWarehouse.Id.From");
const QString kToToken = QStringLiteral("BOWarehouse.Id.To");
const QString kTransportModeToken = QStringLiteral("BOTransportMode.Id");

using TResourceTableMember = TOVTable* TOVResourcePickerDataModule::*;

// A table of the module: its class, index, whether it fetches 50 records at
// a time, and the fields it reads.
struct TResourceTableSpec {
  // Pointer to the module's member, so that the resource callback can store the created table and
  // `Construct` can find it again from the same row.
  TResourceTableMember member;
  // Component name; the level builder also derives the name of the table's data source from it.
  const char* name;
  const char* className;
  const char* indexName;
  bool fetch50;
  // Fields added in `Construct`. Paths such as "parentSiteP.code" follow a reference, and those
  // ending in "Count()" give the number of linked records.
  QStringList fields;
};

const std::vector<TResourceTableSpec>& ResourceTableSpecs() {
  using M = TOVResourcePickerDataModule;
  // Built on the first call and shared by the resource callback and `Construct`. The rows have to
  // cover what the levels below use: display, key and detail fields sit in the level's own table,
  // a child-check field in the table of the level above. Level "1.1" of
  // `TreeViewStructure_RG_S_R`, for example, shows "parentSiteP.code" from `ProductionRscTable`
  // but checks "productionResourcePV.Count()" in `ResourceGroupTable`.
  static const std::vector<TResourceTableSpec> specs = {
      {&M::SiteGroupTable, "SiteGroupTable", "BOSiteGroup", "primaryPV", true,
       {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {&M::SiteTable, "SiteTable", "BOSite", "primaryPV", true,
       {"id", "code", "siteGroupP", "warehousePV.Count()", "productionResourcePV.Count()"}},
      {&M::ResourceGroupTable, "ResourceGroupTable", "BOResourceGroup", "primaryPV", true,
       {"id", "code", "resourceGroupParentP", "resourceGroupChildPV.Count()", "resourcePV.Count()",
        "storageResourcePV.Count()", "transportResourcePV.Count()", "productionResourcePV.Count()"}},
      {&M::ProductionRscTable, "ProductionRscTable", "BOProductionResource", "", true,
       {"code", "id", "resourceGroupP", "parentSiteP", "parentSiteP.code", "uniqueCode",
        "parentSiteP.warehousePV.Count()", "siteP.productionResourcePV.Count()", "siteP", "siteP.code"}},
      {&M::SiteFirstLevelTable, "SiteFirstLevelTable", "BOSite", "", true,
       {"id", "code", "siteGroupP", "warehousePV.Count()", "productionResourcePV.Count()"}},
      {&M::WarehouseTable, "WarehouseTable", "BOWarehouse", "", false,
       {"id", "siteP", "code", "toCapacityResourcePV.Count()", "cls", "storageResourcePV.Count()",
        "fromTransportResourcePV.Count()", "transportResourcePV.Count()"}},
      {&M::StorageTable, "StorageTable", "BOStorageResource", "", false,
       {"code", "id", "resourceGroupP", "toWarehouseP", "uniqueCode", "toWarehouseP.siteP"}},
      {&M::StorageDistinctSiteTable, "StorageDistinctSiteTable", "BOStorageResource", "", false,
       {"code", "id", "toWarehouseP", "resourceGroupP", "toWarehouseP.siteP", "toWarehouseP.siteP.code", "parentSiteP",
        "toWarehouseP.siteP.warehousePV.Count()"}},
      {&M::TransportFromTable, "TransportFromTable", "BOTransportResource", "", false,
       {"id", "code", "resourceGroupP", "fromWarehouseP"}},
      {&M::TransportToTable, "TransportToTable", "BOTransportResource", "", false,
       {"id", "code", "toWarehouseP", "resourceGroupP", "fromWarehouseP"}},
      {&M::TransportModeTable, "TransportModeTable", "BOTransportMode", "", false,
       {"id", "code", "transportResourcePV.Count()"}},
      {&M::TransportTable, "TransportTable", "BOTransportResource", "", false,
       {"id", "transportModeP", "code", "resourceGroupP"}},
      {&M::LkpSiteTable, "LkpSiteTable", "BOSite", "primaryPV", true, {"code", "id", "warehousePV.Count()"}},
      {&M::LkpSiteGroupTable, "LkpSiteGroupTable", "BOSiteGroup", "primaryPV", true, {"code", "id", "sitePV.Count()", "siteGroupChildPV.Count()"}},
      {&M::LkpWarehouseTable, "LkpWarehouseTable", "BOWarehouse", "", false, {"id"}},
  };
  return specs;
}

// The recursive resource-group level "1".
void AddResourceGroupLevel(TOVPickerLevelBuilder& build, TOVResourcePickerDataModule& m) {
  // The pair links the table to itself: a group's "id" is matched with "resourceGroupParentP" of
  // its subgroups. One recursive level therefore covers groups nested to any depth, and levels
  // with parent "1" hang under a group at any of those depths.
  build.Level("1", "0", m.ResourceGroupTable, "code", kResourceGroupToken,
              {{"id", "resourceGroupParentP", "resourceGroupChildPV.Count()"}})
      ->Recursive = true;
}

// Levels 1, 2 and 1.1: site groups (recursive) with their sites, and the sites of no group.
void AddSiteGroupLevels(TOVPickerLevelBuilder& build, TOVResourcePickerDataModule& m) {
  build.Level("1", "0", m.SiteGroupTable, "code", kSiteGroupToken, {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
      ->Recursive = true;
  // Sites without a group need a table of their own. The builder makes one data source per table,
  // so the "siteGroupP is Null" filter placed on `SiteTable` would also empty level "1.1". Callers
  // hang the next level under both "2" and "1.1".
  build.Level("2", "0", m.SiteFirstLevelTable, "code", kSiteToken, {});
  build.Level("1.1", "1", m.SiteTable, "code", kSiteToken, {{"id", "siteGroupP", "sitePV.Count()"}});
}

// Under the warehouse level at warehouse, its "From" and "To" nodes with the
// transport resources leaving and arriving.
void AddFromToLevels(TOVPickerLevelBuilder& build, TOVResourcePickerDataModule& m, const QString& warehouse) {
  const QByteArray w = warehouse.toLatin1();
  const QByteArray from = w + ".1", to = w + ".2", fromT = from + ".1", toT = to + ".1";
  // The lookup set has one record per warehouse, with the warehouse's id as "ID", so matching "id"
  // with "ID" puts exactly one "From" node under each warehouse.
  build.Level(from.constData(), w.constData(), m.TransportFromLkpDataSet, "String", kFromToken,
              {{"id", "ID", "fromTransportResourcePV.Count()"}}, "ID");
  // The master here is the lookup record, whose "ID" is the warehouse id; matching it with
  // "fromWarehouseP" selects the resources leaving that warehouse.
  build.Level(fromT.constData(), from.constData(), m.TransportFromTable, "code", kTransportToken,
              {{"ID", "fromWarehouseP", "ID"}});
  build.Level(to.constData(), w.constData(), m.TransportToLkpDataSet, "String", kToToken,
              {{"id", "ID", "toCapacityResourcePV.Count()"}}, "ID");
  build.Level(toT.constData(), to.constData(), m.TransportToTable, "code", kTransportToken,
              {{"ID", "toWarehouseP", "ID"}});
}

void BuildResourceStructures(TOVResourcePickerDataModule& m) {
  // `Level` adds to the structure made by the latest `Structure` call, so each block must start
  // with its own. The tables and both lookup sets must already exist, since the builder reads
  // their names for the data sources.
  TOVPickerLevelBuilder build(m);
  // Each pair reads: field of the level above, matching field of this level, count in the level
  // above that tells whether children exist. These three are shared by several views.
  const TOVPickerPairSpec resourcesOfSite{"id", "parentSiteP", "productionResourcePV.Count()"};
  const TOVPickerPairSpec warehousesOfSite{"id", "siteP", "warehousePV.Count()"};
  const TOVPickerPairSpec storageOfWarehouse{"id", "toWarehouseP", "toCapacityResourcePV.Count()"};

  m.TreeViewStructure_SG_S_R = build.Structure(QStringLiteral("TreeViewStructure_SG_S_R"));
  AddSiteGroupLevels(build, m);
  // Sites occur at two places, without a group at "2" and inside one at "1.1", so whatever lies
  // under a site is declared twice with the same pair.
  build.Level("2.1", "2", m.ProductionRscTable, "code", kProductionToken, {resourcesOfSite});
  build.Level("1.1.1", "1.1", m.ProductionRscTable, "code", kProductionToken, {resourcesOfSite});

  m.TreeViewStructure_S_R = build.Structure(QStringLiteral("TreeViewStructure_S_R"));
  build.Level("1", "0", m.SiteTable, "code", kSiteToken, {});
  build.Level("1.1", "1", m.ProductionRscTable, "code", kProductionToken, {resourcesOfSite});

  // The site level shows a resource of each site; its key is the site.
  m.TreeViewStructure_RG_S_R = build.Structure(QStringLiteral("TreeViewStructure_RG_S_R"));
  AddResourceGroupLevel(build, m);
  // The rows are resources, not sites, so a site would appear once per resource. If resources 11
  // and 12 of group 5 both belong to site 3, `FilterDataset` makes the table distinct so that one
  // node remains, and the key "siteP" gives it the id 3.
  build.Level("1.1", "1", m.ProductionRscTable, "parentSiteP.code", kSiteToken,
              {{"id", "resourceGroupP", "productionResourcePV.Count()"}}, "siteP");
  // Two conditions: the group pair keeps out the site's resources of other groups, the site pair
  // those of the group's other sites. This level reads the same table as the site level above, so
  // the distinct field set for that level must be gone when it loads.
  build.Level("1.1.1", "1.1", m.ProductionRscTable, "code", kProductionToken,
              {{"id", "resourceGroupP", "productionResourcePV.Count()"},
               {"siteP", "siteP", "siteP.productionResourcePV.Count()"}});

  m.TreeViewStructure_RG_R = build.Structure(QStringLiteral("TreeViewStructure_RG_R"));
  AddResourceGroupLevel(build, m);
  build.Level("1.1", "1", m.ProductionRscTable, "code", kProductionToken, {{"id", "resourceGroupP", "resourcePV.Count()"}});

  m.TreeViewStructure_SG_S_W_ST = build.Structure(QStringLiteral("TreeViewStructure_SG_S_W_ST"));
  AddSiteGroupLevels(build, m);
  build.Level("2.1", "2", m.WarehouseTable, "code", kWarehouseToken, {warehousesOfSite});
  build.Level("1.1.1", "1.1", m.WarehouseTable, "code", kWarehouseToken, {warehousesOfSite});
  build.Level("2.1.1", "2.1", m.StorageTable, "code", kStorageToken, {storageOfWarehouse});
  build.Level("1.1.1.1", "1.1.1", m.StorageTable, "code", kStorageToken, {storageOfWarehouse});

  m.TreeViewStructure_S_W_ST = build.Structure(QStringLiteral("TreeViewStructure_S_W_ST"));
  build.Level("1", "0", m.SiteTable, "code", kSiteToken, {});
  build.Level("1.1", "1", m.WarehouseTable, "code", kWarehouseToken, {warehousesOfSite});
  build.Level("1.1.1", "1.1", m.StorageTable, "code", kStorageToken, {storageOfWarehouse});

  // The site level shows a store of each site; its key is the site.
  m.TreeViewStructure_RG_S_W_ST = build.Structure(QStringLiteral("TreeViewStructure_RG_S_W_ST"));
  AddResourceGroupLevel(build, m);
  // The site level has its own storage table, so the group filter and distinct field set on it
  // don't touch `StorageTable`, which supplies the stores at the lowest level.
  build.Level("1.1", "1", m.StorageDistinctSiteTable, "toWarehouseP.siteP.code", kSiteToken,
              {{"id", "resourceGroupP", "storageResourcePV.Count()"}}, "toWarehouseP.siteP");
  build.Level("1.1.1", "1.1", m.WarehouseTable, "code", kWarehouseToken,
              {{"parentSiteP", "siteP", "toWarehouseP.siteP.warehousePV.Count()"}});
  // The three pairs tie a store to the group, the site and the warehouse above it. With the
  // warehouse pair alone, a warehouse opened under one group would also list the stores of other
  // groups.
  build.Level("1.1.1.1", "1.1.1", m.StorageTable, "code", kStorageToken,
              {{"id", "resourceGroupP", ""},
               {"toWarehouseP.siteP", "toWarehouseP.siteP", ""},
               {"id", "toWarehouseP", "storageResourcePV.Count()"}});

  m.TreeViewStructure_RG_ST = build.Structure(QStringLiteral("TreeViewStructure_RG_ST"));
  AddResourceGroupLevel(build, m);
  build.Level("1.1", "1", m.StorageTable, "uniqueCode", kStorageToken, {{"id", "resourceGroupP", "storageResourcePV.Count()"}});

  m.TreeViewStructure_SG_S_W_T = build.Structure(QStringLiteral("TreeViewStructure_SG_S_W_T"));
  AddSiteGroupLevels(build, m);
  build.Level("2.1", "2", m.WarehouseTable, "code", kWarehouseToken, {warehousesOfSite});
  // Called once for each place where warehouses occur, "2.1" for sites without a group and "1.1.1"
  // for sites inside one; the warehouse level itself is added just before.
  AddFromToLevels(build, m, QStringLiteral("2.1"));
  build.Level("1.1.1", "1.1", m.WarehouseTable, "code", kWarehouseToken, {warehousesOfSite});
  AddFromToLevels(build, m, QStringLiteral("1.1.1"));

  m.TreeViewStructure_S_W_T = build.Structure(QStringLiteral("TreeViewStructure_S_W_T"));
  build.Level("1", "0", m.SiteTable, "code", kSiteToken, {});
  build.Level("1.1", "1", m.WarehouseTable, "code", kWarehouseToken, {warehousesOfSite});
  AddFromToLevels(build, m, QStringLiteral("1.1"));

  m.TreeViewStructure_TM_T = build.Structure(QStringLiteral("TreeViewStructure_TM_T"));
  build.Level("1", "0", m.TransportModeTable, "code", kTransportModeToken, {});
  // Reads `TransportTable` rather than the two tables of the "From" and "To" nodes, so their code
  // filter has no effect on this view.
  build.Level("1.1", "1", m.TransportTable, "code", kTransportToken,
              {{"id", "transportModeP", "transportResourcePV.Count()"}});

  m.TreeViewStructure_RG_T = build.Structure(QStringLiteral("TreeViewStructure_RG_T"));
  AddResourceGroupLevel(build, m);
  build.Level("1.1", "1", m.TransportTable, "code", kTransportToken, {{"id", "resourceGroupP", "transportResourcePV.Count()"}});
}

// Runs on a module instance and creates its components. `Construct` dereferences the table members
// set here, so this callback has to come first; it leaves fields, indexes and filters to
// `Construct`.
const TFormResourceRegistration resourcePickerModuleResource(TOVResourcePickerDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVResourcePickerDataModule&>(instance);
  for (const TResourceTableSpec& spec : ResourceTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(true);
    table->SetUserDefinedFields(false);
    if (spec.fetch50) table->SetRecordCacheSize(50);
    // Stores the table in the member named by the row, for example `SiteTable` for the row
    // "SiteTable".
    module.*spec.member = table;
  }
  module.TransportFromLkpDataSet = MakeComponent<TOVLookupDataSet>(module, QStringLiteral("TransportFromLkpDataSet"));
  module.TransportToLkpDataSet = MakeComponent<TOVLookupDataSet>(module, QStringLiteral("TransportToLkpDataSet"));
  // Comes last because the levels take pointers to the tables and lookup sets made above.
  BuildResourceStructures(module);
});

// The value of the first master key ([token, value] pairs).
OleVariant FirstMasterValue(const OleVariant& masterKeys) {
  // No array or an empty one gives Null, which `FilterDataset` then uses as the group to compare
  // with, selecting records without a group.
  if (!masterKeys.IsArray() || masterKeys.ArrayHighBound() < masterKeys.ArrayLowBound()) return OleVariant::Null();
  const OleVariant entry = masterKeys.GetElement(masterKeys.ArrayLowBound());
  // For [["BOResourceGroup.Id", 5]] this returns 5. Counting from the lower bound makes it work
  // whatever index the array starts at; further pairs are ignored.
  return entry.IsArray() ? entry.GetElement(entry.ArrayLowBound() + 1) : OleVariant::Null();
}

// Whether the record id of table has a count above 0 in field; a closed table is closed again.
bool CountAbove0(TOVTable& table, int32_t id, const QString& field) {
  // Remembers the state so that a table the caller had open stays open, though `FindRecordID` may
  // have moved its current record.
  const bool wasOpen = table.Active();
  if (!wasOpen) table.Open();
  // The field is read only if the record was found; an unknown id gives false, the same answer as
  // a count of 0.
  const bool found = table.FindRecordID(id) && table.FieldByName(field)->AsInteger() > 0;
  if (!wasOpen) table.Close();
  return found;
}

}  // namespace

void TOVResourcePickerDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TResourceTableSpec& spec : ResourceTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    // Holds until the first `Reset`, which clears the index name of every table.
    table.SetIndexName(QString::fromLatin1(spec.indexName));
    for (const QString& field : spec.fields) table.AddFieldByName(field);
  }
  // Limits level "2" of the site-group views to sites without a group; `Reset` has to repeat it
  // because it clears all filters.
  AddNullCondition(*SiteFirstLevelTable, QStringLiteral("siteGroupP"));
  // The position in this list is the view number, so inserting or moving an entry renumbers the
  // views after it. Each structure was already built by the resource callback.
  m_views = {
      {QStringLiteral("Site Group/Site/Resource"), TreeViewStructure_SG_S_R},
      {QStringLiteral("Site/Resource"), TreeViewStructure_S_R},
      {QStringLiteral("Resource Group/Site/Resource"), TreeViewStructure_RG_S_R},
      {QStringLiteral("Resource Group/Resource"), TreeViewStructure_RG_R},
      {QStringLiteral("Site Group/Site/Warehouse/Storage"), TreeViewStructure_SG_S_W_ST},
      {QStringLiteral("Site/Warehouse/Storage"), TreeViewStructure_S_W_ST},
      {QStringLiteral("Resource Group/Site/Warehouse/Storage"), TreeViewStructure_RG_S_W_ST},
      {QStringLiteral("Resource Group/Storage"), TreeViewStructure_RG_ST},
      {QStringLiteral("Site Group/Site/Warehouse/Transport"), TreeViewStructure_SG_S_W_T},
      {QStringLiteral("Site/Warehouse/Transport"), TreeViewStructure_S_W_T},
      {QStringLiteral("Transport Mode/Transport"), TreeViewStructure_TM_T},
      {QStringLiteral("Resource Group/Transport"), TreeViewStructure_RG_T},
  };
}

void TOVResourcePickerDataModule::FillWarehouseLookups(const QString& fromText, const QString& toText) {
  for (TOVLookupDataSet* set : {TransportFromLkpDataSet, TransportToLkpDataSet}) {
    // Both sets are closed and emptied first, so a second call replaces the records instead of
    // adding every warehouse again.
    set->Close();
    set->ClearLookupValues();
    set->LookupValues();
  }
  // Walks a table that no tree level reads, so the position of `WarehouseTable` isn't disturbed.
  // Warehouse 7 yields the record 7 with `fromText` in one set and 7 with `toText` in the other. A
  // warehouse created later has no "From" or "To" node until this method runs again.
  LkpWarehouseTable->Open();
  for (LkpWarehouseTable->First(); !LkpWarehouseTable->Eof(); LkpWarehouseTable->Next()) {
    const int32_t id = LkpWarehouseTable->FieldByName(QStringLiteral("id"))->AsInteger();
    TransportFromLkpDataSet->AddLookupValue(id, fromText);
    TransportToLkpDataSet->AddLookupValue(id, toText);
  }
  LkpWarehouseTable->Close();
  TransportFromLkpDataSet->Open();
  TransportToLkpDataSet->Open();
}

std::vector<TOVTable*> TOVResourcePickerDataModule::TreeTables() const {
  // Not every table of the levels is here: `StorageDistinctSiteTable`, for one, is opened by
  // `FilterDataset` when the sites of a group are loaded.
  return {SiteGroupTable, SiteTable, ResourceGroupTable, ProductionRscTable,
          StorageTable,   TransportFromTable, TransportToTable, WarehouseTable};
}

void TOVResourcePickerDataModule::OpenTables() {
  for (TOVTable* table : TreeTables()) table->Open();
}

void TOVResourcePickerDataModule::CloseTables() {
  for (TOVTable* table : TreeTables()) table->Close();
}

void TOVResourcePickerDataModule::Reset() {
  for (int i = 0; i < ComponentCount(); ++i) {
    // Going through the components reaches every table, including any row later added to the
    // specs. The cast passes over data sources, structures and the two lookup sets, so the "From"
    // and "To" records survive a reset.
    auto* table = dynamic_cast<TOVTable*>(Components(i));
    if (!table) continue;
    // Closed before its filter, index, master and distinct fields change. The tables stay closed
    // afterwards; opening them is left to the caller.
    table->Close();
    table->Filter().Clear();
    table->SetIndexName(QString());
    table->SetMasterSource(nullptr);
    table->DistinctFields().Clear();
  }
  // Needed again because the loop cleared it. Without it, site 3 of group 5 would appear both
  // under its group and at the top level beside the groups.
  AddNullCondition(*SiteFirstLevelTable, QStringLiteral("siteGroupP"));
}

void TOVResourcePickerDataModule::ApplyCodeFilter(const QString& text) {
  // Closes all eight tree tables, not just the four filtered below, and leaves them closed, so the
  // caller has to open them again.
  CloseTables();
  for (TOVTable* table : {ProductionRscTable, StorageTable, TransportToTable, TransportFromTable}) {
    table->Close();
    // Drops every condition on the table, not just an earlier code filter, so repeated calls don't
    // pile up. `Reset` clears this filter in turn, so the pattern must be applied after a reset,
    // not before. An empty text just removes the filter.
    table->Filter().Clear();
    if (!text.isEmpty()) AddOVFilter(*table, QStringLiteral("code"), ovapicoEqual, text)->Anchored = true;
  }
}

void TOVResourcePickerDataModule::FilterDataset(const TOVTreeViewPickerStructure* structure, TDataSet* dataSet,
                                                const TOVNodeInfo* parent, const OleVariant& masterKeys) {
  // Top-level nodes have no parent, and without master keys there is no group to filter by; the
  // data set is then left untouched.
  if (!masterKeys.IsArray() || !parent || !parent->PickerLevel) return;
  TOVTable* table = nullptr;
  QString distinct;
  // Both structure and data set must match, because `ProductionRscTable` also serves other views
  // where each resource has to be listed.
  if (structure == TreeViewStructure_RG_S_R && dataSet == ProductionRscTable) {
    table = ProductionRscTable;
    distinct = QStringLiteral("siteP.code");
  } else if (structure == TreeViewStructure_RG_S_W_ST && dataSet == StorageDistinctSiteTable) {
    table = StorageDistinctSiteTable;
    distinct = QStringLiteral("toWarehouseP.siteP");
  }
  if (!table) return;
  table->Close();
  // Under a group the rows are to stand for sites, so the group condition and the distinct field
  // are set. Group 5 with resources 11 and 12 at site 3 then gives one row. Under a site node of
  // the same view the resources themselves are wanted, so the table is just reopened. That relies
  // on `Reset` having run before the load: a distinct field left from the group would still reduce
  // the resources to one per site.
  if (parent->PickerLevel->Token == kResourceGroupToken) {
    AddOVFilter(*table, QStringLiteral("resourceGroupP"), ovapicoEqual, FirstMasterValue(masterKeys));
    table->DistinctFields().Add()->SetFieldName(distinct);
  }
  table->Open();
}

bool TOVResourcePickerDataModule::SiteGroupHasChildren(int32_t siteGroupID) {
  // True for a group with sites or with subgroups; the second lookup runs only if the group has no
  // sites. Both use a lookup table outside the tree levels, so a tree being loaded keeps its
  // position.
  return CountAbove0(*LkpSiteGroupTable, siteGroupID, QStringLiteral("sitePV.Count()")) ||
         CountAbove0(*LkpSiteGroupTable, siteGroupID, QStringLiteral("siteGroupChildPV.Count()"));
}

bool TOVResourcePickerDataModule::SiteHasWarehouses(int32_t siteID) {
  // An unknown site id gives false, like a site without warehouses.
  return CountAbove0(*LkpSiteTable, siteID, QStringLiteral("warehousePV.Count()"));
}
