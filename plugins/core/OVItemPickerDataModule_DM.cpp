// The item selector's data module.
//
// - `TOVItemPickerDataModule` (a `TOVDataModule`): nineteen read-only tables from one table of specs (class, index,
//   fetch size, field paths), fields made with `AddFieldByName` once the module's transactions are bound, so a path
//   the schema lacks fails the construction. The constructor step puts "siteGroupP is Null" on
//   `SiteFirstLevelTable`; `OVSKUItemWOFamilyTable` puts "WarehouseItemFamilyP is Null" back before each open.
//   Eight data sources serve as masters when a level is re-pointed (`DistinctSKUItemTable` follows
//   `MasterItemFamilySource` through "warehouseItemFamilyPV.warehouseSKUItemPV"); the levels of the ten tree
//   structures read their tables through sources of their own (`<table>LevelSource`). `Views()` is the views table
//   (name, caption id, structure, view mode, CheckIdMapping); "Site Group/Site/Warehouse/Item Group/Item" has
//   `ItemGroupItemStructure`, a structure without levels, and `kKeepViewMode`.
// - The form calls `ApplyFilter` (its step of applying the filter), `ResetBeforeNodeLoad` from the tree's
//   BeforeNodeLoad, `FilterDataset` from the tree's FilterDataset (setting the tree's CheckIdMapping for child
//   levels), `AlwaysHasChildren` from GetHasChildren and `SetViewMode` (the grid mode opens the grid table). Item
//   patterns and project codes are anchored patterns ("ab*" matches codes that start with "ab", either case).
//   Opening a table at a parent's record id first drops the table's master (`OVWarehouse` may still follow another
//   site); the channel view's item level does not check id mapping (its table holds the group's items only).

#include "plugins/core/OVItemPickerDataModule_DM.h"

#include "controls/OVCustomTreeView_CMP.h"
#include "platform/vcl/Forms.h"
#include "plugins/core/OVPickerApplets_UNT.h"
#include "plugins/core/OVPickerLevelBuilder.h"

namespace {

// Tokens name what a node stands for, not the class of the table behind it: the
// DistinctSKUItemTable level reads BOWarehouseSKUItem records but carries kSKUItemToken.
// FilterDataset picks the master table by comparing the parent level's token with these, so a
// level given another token also gets another master, or none.
const QString kItemFamilyToken = QStringLiteral("BOItemFamily.Id");
const QString kWarehouseItemFamilyToken = QStringLiteral("BOWarehouseItemFamily.Id");
const QString kSKUItemToken = QStringLiteral("BOSKUItem.Id");
const QString kWarehouseSKUItemToken = QStringLiteral("BOWarehouseSKUItem.Id");
const QString kBuyerPlannerToken = QStringLiteral("BOBuyerPlanner.Id");
const QString kPlanningGroupToken = QStringLiteral("BOPlanningWarehouseItemGroup.Id");
const QString kChannelGroupToken = QStringLiteral("BOChannelWarehouseItemGroup.Id");

// The same project reached from two classes: the kSKU paths start at a BOWarehouseSKUItem record,
// the kItem paths at a BOWarehouseItem record and take one step more. The code path serves pattern
// conditions, the projectP path the test for no project at all.
const QString kSKUProjectCode = QStringLiteral("[BOProjectWarehouseSKUItem].projectP.code");
const QString kSKUProject = QStringLiteral("[BOProjectWarehouseSKUItem].projectP");
const QString kItemProjectCode = QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");
const QString kItemProject = QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP");
const QString kWithoutFamilyField = QStringLiteral("WarehouseItemFamilyP");

using TItemTableMember = TOVTable* TOVItemPickerDataModule::*;

// A table of the module: its class, index, fetch size (0: the table's
// default) and the fields it reads.
struct TItemTableSpec {
  // A pointer to member, so that one shared list can serve every module instance: the resource
  // step below stores the new table through it and Construct reads the table back through it.
  TItemTableMember member;
  const char* name;
  const char* className;
  const char* indexName;
  int fetchSize;
  QStringList fields;
};

// The list is walked twice, first to create the tables and then in Construct to set index and
// fields. A new table belongs here; one created elsewhere would get neither.
const std::vector<TItemTableSpec>& ItemTableSpecs() {
  using M = TOVItemPickerDataModule;
  static const std::vector<TItemTableSpec> specs = {
      {&M::SiteGroupTable, "SiteGroupTable", "BOSiteGroup", "primaryPV", 50,
       {"id", "code", "siteGroupParentP", "siteGroupChildPV.Count()", "sitePV.Count()"}},
      {&M::SiteFirstLevelTable, "SiteFirstLevelTable", "BOSite", "", 50,
       {"id", "code", "siteGroupP", "warehousePV.Count()", "projectPV.Count()"}},
      {&M::SiteTable_, "SiteTable_", "BOSite", "", 50,
       {"id", "code", "siteGroupP", "warehousePV.Count()", "projectPV.Count()"}},
      {&M::OVWarehouse, "OVWarehouse", "BOWarehouse", "", 50,
       {"id", "uniqueCode", "code", "siteP", "warehouseItemPV.Count()"}},
      {&M::ItemFamilyTable_, "ItemFamilyTable_", "BOItemFamily", "primaryPV", 50,
       {"id", "code", "warehouseItemFamilyPV.Count()", "uniqueCode"}},
      {&M::MasterItemFamilyTable, "MasterItemFamilyTable", "BOItemFamily", "primaryPV", 50,
       {"id", "code", "warehouseItemFamilyPV.Count()"}},
      {&M::WarehouseItemFamilyTable_, "WarehouseItemFamilyTable_", "BOWarehouseItemFamily", "", 50,
       {"id", "code", "ItemFamilyP", "uniqueCode", "siteP", "warehouseP", "warehouseSKUItemPV.Count()"}},
      {&M::SKUItemTable_, "SKUItemTable_", "BOSKUItem", "primaryPV", 50, {"id", "code", "WarehouseSKUItemPV.Count()"}},
      {&M::WarehouseSKUItemTable_, "WarehouseSKUItemTable_", "BOWarehouseSKUItem", "", 50,
       {"id", "code", "WarehouseItemFamilyP", "SKUItemP", "uniqueCode", "siteP", "warehouseP",
        "warehouseItemFamilyP.itemFamilyP", kSKUProjectCode, kSKUProject}},
      {&M::OVSKUItemWOFamilyTable, "OVSKUItemWOFamilyTable", "BOWarehouseSKUItem", "", 50,
       {"id", "code", "WarehouseItemFamilyP", "SKUItemP", "siteP", "warehouseP", "uniqueCode", kSKUProjectCode,
        kSKUProject}},
      {&M::DistinctSKUItemTable, "DistinctSKUItemTable", "BOWarehouseSKUItem", "warehouseItemFamilyPV.warehouseSKUItemPV",
       50, {"id", "code", "WarehouseItemFamilyP", "SKUItemP", "WarehouseItemFamilyP.ItemFamilyP", "siteP"}},
      {&M::WarehouseItemTable_, "WarehouseItemTable_", "BOWarehouseItem", "", 50,
       {"id", "code", "siteP", "defaultSourcingProcessP", "uniqueCode", "planningWarehouseItemGroupP", kItemProjectCode,
        kItemProject}},
      {&M::WarehouseItemGridTable, "WarehouseItemGridTable", "BOWarehouseItem", "", 50,
       {"code", "description", "uniqueCode", "id"}},
      {&M::BuyerPlannerTable, "BuyerPlannerTable", "BOBuyerPlanner", "", 50, {"id", "code", "warehouseItemPV.Count()"}},
      {&M::BPSKUItemInFamilyTable, "BPSKUItemInFamilyTable", "BOWarehouseSKUItem", "", 50,
       {"warehouseItemFamilyP", "code", "id", kSKUProjectCode, kSKUProject}},
      {&M::BPSKUItemWithoutFamilyTable, "BPSKUItemWithoutFamilyTable", "BOWarehouseSKUItem", "", 50,
       {"warehouseItemFamilyP", "uniqueCode", "id", kSKUProjectCode, kSKUProject}},
      {&M::ChannelWarehouseItemTable_, "ChannelWarehouseItemTable_", "BOChannelWarehouseItemGroup", "", 50,
       {"id", "code", "warehouseItemPV.Count()"}},
      {&M::PlanningWIGTable_, "PlanningWIGTable_", "BOPlanningWarehouseItemGroup", "", 0,
       {"id", "code", "warehouseItemPV.Count()"}},
      {&M::ProjectTable_, "ProjectTable_", "BOProject", "", 50,
       {"projectWarehouseSKUItemPV.Count()", "id", "code", "siteP", "description"}},
  };
  return specs;
}

using TLevelBuilder = TOVPickerLevelBuilder;

// Levels 1, 1.1, 1.1.1, 2 and 2.1 of the site group views: site groups
// (recursive), their sites and warehouses, and the sites of no group with
// their warehouses.
void AddSiteLevels(TLevelBuilder& build, TOVItemPickerDataModule& m) {
  // In a link triple the first name is the parent's key, the second the field of this level's
  // table that refers to it, and the third a count among the parent table's fields. Here the level
  // is its own parent: a group's children are groups whose siteGroupParentP is its id.
  build.Level("1", "0", m.SiteGroupTable, "code", kSiteGroupToken, {{"id", "siteGroupParentP", "siteGroupChildPV.Count()"}})
      ->Recursive = true;
  // Sites without a group have a table of their own because its null condition would empty level
  // 1.1, which lists the sites inside a group. Both levels carry kSiteToken, so FilterDataset
  // treats their warehouses alike.
  build.Level("2", "0", m.SiteFirstLevelTable, "code", kSiteToken, {});
  build.Level("2.1", "2", m.OVWarehouse, "code", kWarehouseToken, {{"id", "siteP", "warehousePV.Count()"}});
  build.Level("1.1", "1", m.SiteTable_, "code", kSiteToken, {{"id", "siteGroupP", "sitePV.Count()"}});
  build.Level("1.1.1", "1.1", m.OVWarehouse, "code", kWarehouseToken, {{"id", "siteP", "warehousePV.Count()"}});
}

// The buyer/planner and planning group views: the group's families with
// their items, and its items outside them.
void AddGroupLevels(TLevelBuilder& build, TOVItemPickerDataModule& m, TOVTable* groups, const QString& groupToken) {
  build.Level("1", "0", groups, "code", groupToken, {});
  // The field that refers to the parent is left empty in the group's links: FilterGroupLevel
  // narrows these tables by making them follow the group table, not by comparing a field with the
  // group's id.
  build.Level("1.1", "1", m.WarehouseItemFamilyTable_, "uniqueCode", kWarehouseItemFamilyToken,
              {{"id", "", "WarehouseItemPV.Count()"}});
  build.Level("1.2", "1", m.BPSKUItemWithoutFamilyTable, "uniqueCode", kWarehouseSKUItemToken,
              {{"id", "", "warehouseItemPV.Count()"}});
  // The order of the two links matters. FilterGroupLevel takes the group from entry 0 of the
  // master keys and the family from entry 1, so swapping them would open the family table at a
  // group's id.
  build.Level("1.1.1", "1.1", m.BPSKUItemInFamilyTable, "code", kWarehouseSKUItemToken,
              {{"id", "", "warehouseItemPV.Count()"}, {"id", "warehouseItemFamilyP", "warehouseSKUItemPV.Count()"}});
}

void BuildItemStructures(TOVItemPickerDataModule& m) {
  // Level takes no structure argument; its levels go to the structure that Structure made last.
  // Each Structure call therefore has to come directly before its own levels.
  TLevelBuilder build(m);

  // A warehouse has two sibling child levels, its families and its items outside any family. The
  // branch is written twice, under 2.1 for sites without a group and under 1.1.1 for sites in one,
  // and a change to one usually concerns the other.
  m.WarehouseFamilyItemStructure = build.Structure(QStringLiteral("WarehouseFamilyItemStructure"));
  AddSiteLevels(build, m);
  build.Level("2.1.1", "2.1", m.WarehouseItemFamilyTable_, "uniqueCode", kWarehouseItemFamilyToken,
              {{"id", "warehouseP", "WarehouseItemPV.Count()"}});
  build.Level("2.1.2", "2.1", m.OVSKUItemWOFamilyTable, "code", kWarehouseSKUItemToken,
              {{"id", "warehouseP", "WarehouseItemPV.Count()"}});
  build.Level("2.1.1.1", "2.1.1", m.WarehouseSKUItemTable_, "code", kWarehouseSKUItemToken,
              {{"id", "WarehouseItemFamilyP", "warehouseSKUItemPV.Count()"}});
  build.Level("1.1.1.1", "1.1.1", m.WarehouseItemFamilyTable_, "code", kWarehouseItemFamilyToken,
              {{"id", "warehouseP", "WarehouseItemPV.Count()"}});
  build.Level("1.1.1.2", "1.1.1", m.OVSKUItemWOFamilyTable, "code", kWarehouseSKUItemToken,
              {{"id", "warehouseP", "WarehouseItemPV.Count()"}});
  build.Level("1.1.1.1.1", "1.1.1.1", m.WarehouseSKUItemTable_, "code", kWarehouseSKUItemToken,
              {{"id", "WarehouseItemFamilyP", "warehouseSKUItemPV.Count()"}});

  // Without a family level, WarehouseSKUItemTable_ hangs directly under the warehouse. It carries
  // no null condition on the family, so items with and without a family are listed together.
  m.WarehouseItemStructure = build.Structure(QStringLiteral("WarehouseItemStructure"));
  AddSiteLevels(build, m);
  build.Level("2.1.1", "2.1", m.WarehouseSKUItemTable_, "code", kWarehouseSKUItemToken,
              {{"id", "warehouseP", "WarehouseItemPV.Count()"}});
  build.Level("1.1.1.1", "1.1.1", m.WarehouseSKUItemTable_, "code", kWarehouseSKUItemToken,
              {{"id", "warehouseP", "WarehouseItemPV.Count()"}});

  m.FamilyItemWarehouseStructure = build.Structure(QStringLiteral("FamilyItemWarehouseStructure"));
  build.Level("1", "0", m.ItemFamilyTable_, "code", kItemFamilyToken, {});
  // The last argument makes SKUItemP the node's key in place of the record's own id. An item kept
  // in two warehouses has two BOWarehouseSKUItem records with one code; the distinct table shows
  // one node for them, and its key must be the shared SKU item so that level 1.1.1 can find both
  // records.
  build.Level("1.1", "1", m.DistinctSKUItemTable, "code", kSKUItemToken,
              {{"id", "WarehouseItemFamilyP.ItemFamilyP", "WarehouseItemFamilyPV.Count()"}}, "SKUItemP");
  // The count is empty because the distinct table has no field that counts an item's warehouses;
  // AlwaysHasChildren answers for that level instead.
  build.Level("1.1.1", "1.1", m.WarehouseSKUItemTable_, "uniqueCode", kWarehouseSKUItemToken,
              {{"SKUItemP", "SKUItemP", ""}});

  // FilterDataset has no branch for this structure, so its child level depends on the id mapping
  // through ItemFamilyP, with checkIdMapping left true.
  m.FamilyWarehouseStructure = build.Structure(QStringLiteral("FamilyWarehouseStructure"));
  build.Level("1", "0", m.ItemFamilyTable_, "code", kItemFamilyToken, {});
  build.Level("1.1", "1", m.WarehouseItemFamilyTable_, "uniqueCode", kWarehouseItemFamilyToken,
              {{"id", "ItemFamilyP", "WarehouseItemFamilyPV.Count()"}});

  m.ItemWarehouseStructure = build.Structure(QStringLiteral("ItemWarehouseStructure"));
  build.Level("1", "0", m.SKUItemTable_, "code", kSKUItemToken, {});
  build.Level("1.1", "1", m.WarehouseSKUItemTable_, "uniqueCode", kWarehouseSKUItemToken,
              {{"id", "SKUItemP", "WarehouseSKUItemPV.Count()"}});

  m.BuyerPlannerItemStructure = build.Structure(QStringLiteral("BuyerPlannerItemStructure"));
  build.Level("1", "0", m.BuyerPlannerTable, "code", kBuyerPlannerToken, {});
  // As in the group views, the empty field means that the item table has to follow
  // BuyerPlannerTable; FilterDataset sets that link for each buyer.
  build.Level("1.1", "1", m.WarehouseSKUItemTable_, "uniqueCode", kWarehouseSKUItemToken,
              {{"id", "", "WarehouseItemPV.Count()"}});

  m.BuyerPlannerFamilyItemStructure = build.Structure(QStringLiteral("BuyerPlannerFamilyItemStructure"));
  AddGroupLevels(build, m, m.BuyerPlannerTable, kBuyerPlannerToken);

  m.ChannelWIGItemStructure = build.Structure(QStringLiteral("ChannelWIGItemStructure"));
  build.Level("1", "0", m.ChannelWarehouseItemTable_, "code", kChannelGroupToken, {});
  // The "id" to "id" link does not relate an item to its group. The relation comes from the master
  // link set in FilterDataset, which also switches the id check off for this level.
  build.Level("1.1", "1", m.WarehouseItemTable_, "uniqueCode", kWarehouseSKUItemToken,
              {{"id", "id", "warehouseItemPV.Count()"}});

  m.PlanningWIGItemStructure = build.Structure(QStringLiteral("PlanningWIGItemStructure"));
  AddGroupLevels(build, m, m.PlanningWIGTable_, kPlanningGroupToken);

  m.ItemGroupItemStructure = build.Structure(QStringLiteral("ItemGroupItemStructure"));
}

// This step has to run before Construct, which dereferences the table members set here. Inside it
// the order counts too: tables first, then the sources that refer to them, then the structures
// whose levels take the table pointers.
const TFormResourceRegistration itemPickerModuleResource(TOVItemPickerDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVItemPickerDataModule&>(instance);
  for (const TItemTableSpec& spec : ItemTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(true);
    if (spec.fetchSize > 0) table->SetRecordCacheSize(spec.fetchSize);
    module.*spec.member = table;
  }
  // Makes a data source connected to the given table. These sources are kept apart from the
  // levels' own, so that a table can act as master whichever level is reading it.
  auto source = [&module](const char* name, TOVTable* table) {
    auto* made = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
    made->SetDataSet(table);
    return made;
  };
  module.SiteSource = source("SiteSource", module.SiteTable_);
  module.WarehouseSource = source("WarehouseSource", module.OVWarehouse);
  module.WarehouseItemFamilySource = source("WarehouseItemFamilySource", module.WarehouseItemFamilyTable_);
  module.SKUItemSource = source("SKUItemSource", module.SKUItemTable_);
  module.BuyerPlannerSource = source("BuyerPlannerSource", module.BuyerPlannerTable);
  module.ChannelWarehouseItemSource = source("ChannelWarehouseItemSource", module.ChannelWarehouseItemTable_);
  module.PlanningWIGSource = source("PlanningWIGSource", module.PlanningWIGTable_);
  module.MasterItemFamilySource = source("MasterItemFamilySource", module.MasterItemFamilyTable);

  // The master is MasterItemFamilyTable and not ItemFamilyTable_, which level 1 displays:
  // FilterDataset moves the master to the parent family, and the displayed table must not move
  // with it. This link is set once and stays; neither ResetBeforeNodeLoad nor FilterDataset
  // replaces it.
  TOVTable& distinct = *module.DistinctSKUItemTable;
  distinct.SetMasterSource(module.MasterItemFamilySource);
  // One record per code remains, in code order. Distinctness rests on the code and not on
  // SKUItemP, although SKUItemP is the key of the node.
  distinct.DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  distinct.SortFields().Add()->SetFieldName(QStringLiteral("code"));
  BuildItemStructures(module);
});

// Whether the filter holds the condition "field is Null" (field named in either case).
bool HoldsNullCondition(const TOVFilterNode* node, const QString& field) {
  // Searches both branches of a logical node, whatever operator joins them. A null node, as in an
  // empty filter, fails both casts and gives false.
  if (auto* logical = dynamic_cast<const TOVLogicalFilterNode*>(node))
    return HoldsNullCondition(logical->Left(), field) || HoldsNullCondition(logical->Right(), field);
  // The operator is tested as well as the null value, so a null condition with another operator,
  // such as one asking for a value to be present, does not count as a match.
  auto* condition = dynamic_cast<const TOVFieldFilterNode*>(node);
  return condition && condition->IsNull() && condition->Operator == ovapicoEqual &&
         condition->FieldName().compare(field, Qt::CaseInsensitive) == 0;
}

// A text condition that matches the whole value, a pattern in either case.
void AddTextCondition(TOVTable& table, const QString& field, const QString& pattern) {
  AddOVFilter(table, field, ovapicoEqual, pattern)->Anchored = true;
}

// The value of entry index of the master keys ([token, value] pairs).
OleVariant MasterKeyValue(const OleVariant& masterKeys, int index) {
  // With keys [["BOWarehouse.Id", 17]], index 0 gives 17 and index 1 gives Null, as does a value
  // that is no array or an entry that is no pair. Only the upper bound is tested, so index must
  // not be negative.
  if (!masterKeys.IsArray() || index > masterKeys.ArrayHighBound()) return OleVariant::Null();
  const OleVariant entry = masterKeys.GetElement(index);
  return entry.IsArray() ? entry.GetElement(1) : OleVariant::Null();
}

}  // namespace

// The base runs first because adding fields needs what it sets up. The index is set before the
// fields, and an empty index name in the specs means that the table starts without one.
void TOVItemPickerDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TItemTableSpec& spec : ItemTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    table.SetIndexName(QString::fromLatin1(spec.indexName));
    for (const QString& field : spec.fields) table.AddFieldByName(field);
  }
  // Neither ApplyFilter nor ResetBeforeNodeLoad touches this table's filter, so adding the
  // condition once is enough for the life of the module.
  AddNullCondition(*SiteFirstLevelTable, QStringLiteral("siteGroupP"));
  // This table's filter is cleared by both ApplyFilter and ResetBeforeNodeLoad, so a condition
  // added once would be lost. Checking first keeps reopening without a clear from piling up copies
  // of it.
  OVSKUItemWOFamilyTable->BeforeOpen = [this](TDataSet*) {
    if (!HoldsNullCondition(OVSKUItemWOFamilyTable->Filter().Root(), kWithoutFamilyField))
      AddNullCondition(*OVSKUItemWOFamilyTable, kWithoutFamilyField);
  };
  // The view rows copy the structure pointers, so the structures must exist by now.
  BuildViews();
}

// The grid table can still be open here, since SetViewMode and ApplyFilter open it and leave it
// open. It is closed before the base takes the module down.
void TOVItemPickerDataModule::DestroyModule() {
  WarehouseItemGridTable->Close();
  TOVDataModule::DestroyModule();
}

// The name is the key for FindView and the view mode is a number of its own, not the row's
// position: "Channel Item Group/Item" is the eighth row, at position 7, but has mode 8. Rows can
// move without changing modes. "All Items" has no structure because it shows the grid.
void TOVItemPickerDataModule::BuildViews() {
  m_views = {
      {QStringLiteral("Site Group/Site/Warehouse/Family/Item"), 18814, WarehouseFamilyItemStructure, 0, true},
      {QStringLiteral("Site Group/Site/Warehouse/Item"), 18815, WarehouseItemStructure, 1, true},
      {QStringLiteral("Family/Item/Warehouse"), 18816, FamilyItemWarehouseStructure, 2, true},
      {QStringLiteral("Family/Warehouse"), 18817, FamilyWarehouseStructure, 3, true},
      {QStringLiteral("Item/Warehouse"), 18818, ItemWarehouseStructure, 4, true},
      {QStringLiteral("Buyer/Planner/Item"), 18820, BuyerPlannerItemStructure, 5, false},
      {QStringLiteral("Buyer/Planner/Family/Item"), 18819, BuyerPlannerFamilyItemStructure, 6, false},
      {QStringLiteral("Channel Item Group/Item"), 18856, ChannelWIGItemStructure, 8, false},
      {QStringLiteral("All Items"), 18821, nullptr, kGridViewMode, true},
      {QStringLiteral("Planning Item Group/Item"), 18857, PlanningWIGItemStructure, 10, false},
      {QStringLiteral("Site Group/Site/Warehouse/Item Group/Item"), 18837, ItemGroupItemStructure, kKeepViewMode, true},
  };
}

// The match is exact and case-sensitive, and an unknown name gives null. The pointer leads into
// m_views, so it lasts only until BuildViews fills the list again.
const TOVItemPickerView* TOVItemPickerDataModule::FindView(const QString& name) const {
  for (const TOVItemPickerView& view : m_views)
    if (view.Name == name) return &view;
  return nullptr;
}

// kKeepViewMode is a request to change nothing and is never stored, so m_viewMode keeps the last
// real mode, on which ApplyFilter later decides whether to reopen the grid table. Switching to
// another mode does not close that table.
void TOVItemPickerDataModule::SetViewMode(int mode) {
  if (mode == kKeepViewMode) return;
  m_viewMode = mode;
  if (mode == kGridViewMode) WarehouseItemGridTable->Open();
}

// ---- Item filters

void TOVItemPickerDataModule::ApplyFilter(const QString& itemText, const QString& projectCode) {
  // Filters are cleared before AddItemFilters because that method appends and would otherwise
  // narrow by the old and the new text together. Master links and indexes stay, unlike in
  // ResetBeforeNodeLoad. SiteTable_ and ItemFamilyTable_ are cleared but get no new condition.
  for (TOVTable* table : {SiteTable_, WarehouseItemFamilyTable_, ItemFamilyTable_, WarehouseItemTable_, SKUItemTable_,
                          WarehouseSKUItemTable_, OVSKUItemWOFamilyTable, WarehouseItemGridTable, BPSKUItemInFamilyTable,
                          BPSKUItemWithoutFamilyTable}) {
    table->Close();
    table->Filter().Clear();
  }
  AddItemFilters(itemText, projectCode);
  // Of the tables closed above only the grid table is reopened, and only while the grid is shown.
  // The tree's tables open again when FilterDataset or the tree loads nodes.
  if (m_viewMode == kGridViewMode) WarehouseItemGridTable->Open();
}

void TOVItemPickerDataModule::AddItemFilters(const QString& itemText, const QString& projectCode) {
  // An empty text adds no code condition. A given text is matched against family codes too,
  // through WarehouseItemFamilyTable_, and not only against item codes.
  if (!itemText.isEmpty())
    for (TOVTable* table : {WarehouseSKUItemTable_, SKUItemTable_, WarehouseItemTable_, OVSKUItemWOFamilyTable,
                            WarehouseItemGridTable, BPSKUItemInFamilyTable, WarehouseItemFamilyTable_,
                            BPSKUItemWithoutFamilyTable})
      AddTextCondition(*table, QStringLiteral("code"), itemText);
  // An empty project code does not mean any project but no project. Text "ab*" with an empty code
  // leaves WarehouseSKUItemTable_ with two conditions, code like "ab*" and projectP null; with
  // code "P1" the second becomes a pattern on projectP.code.
  const auto project = [&projectCode](TOVTable* table, const QString& codeField, const QString& projectField) {
    if (projectCode.isEmpty()) AddNullCondition(*table, projectField);
    else AddTextCondition(*table, codeField, projectCode);
  };
  for (TOVTable* table : {WarehouseSKUItemTable_, OVSKUItemWOFamilyTable, BPSKUItemInFamilyTable, BPSKUItemWithoutFamilyTable})
    project(table, kSKUProjectCode, kSKUProject);
  // These two tables read BOWarehouseItem and so need the longer paths. SKUItemTable_ and
  // WarehouseItemFamilyTable_ take no project condition.
  for (TOVTable* table : {WarehouseItemTable_, WarehouseItemGridTable}) project(table, kItemProjectCode, kItemProject);
}

// The same tables serve several levels and structures, so whatever the previous node left behind
// has to go before FilterDataset sets up the next. For example, the SKUItemP condition of the last
// item in ItemWarehouseStructure would otherwise be combined with that of the next item, and no
// record could meet both.
void TOVItemPickerDataModule::ResetBeforeNodeLoad(const QString& itemText, const QString& projectCode) {
  for (TOVTable* table : {WarehouseItemTable_, WarehouseSKUItemTable_, WarehouseItemFamilyTable_,
                          BPSKUItemWithoutFamilyTable, BPSKUItemInFamilyTable, OVSKUItemWOFamilyTable, SKUItemTable_}) {
    table->Close();
    table->Filter().Clear();
    table->SetMasterSource(nullptr);
    table->SetIndexName(QString());
  }
  AddItemFilters(itemText, projectCode);
}

// ---- Levels

void TOVItemPickerDataModule::OpenAt(TOVTable& table, const OleVariant& recordID) {
  // A table that follows a master holds only that master's records, and the wanted id may not be
  // among them. The table's filter is left as it is.
  if (table.MasterSource()) {
    table.Close();
    table.SetMasterSource(nullptr);
    table.SetIndexName(QString());
  }
  // The table must be open before it can be moved to a record. Its position is what matters to the
  // caller: a table that follows it lists the records belonging to this one.
  table.Open();
  table.SetRecordID(recordID.ToInteger());
}

// The cast is unchecked, so dataSet must be a TOVTable. The index name is a collection of the
// master's record, such as "warehouseSKUItemPV" of a family. The table is left closed, and the
// caller opens it once its filter is complete.
void TOVItemPickerDataModule::Repoint(TDataSet* dataSet, TDataSource* master, const QString& indexName) {
  auto* table = static_cast<TOVTable*>(dataSet);
  table->Close();
  table->SetMasterSource(master);
  table->SetIndexName(indexName);
}

// An item whose family is in the same group already appears under that family, so it must not be
// listed beside it. For group 12, an item whose family F is also in 12 is left out here, while one
// whose family is in other groups only, or that has none, is kept.
void TOVItemPickerDataModule::ExtendWithoutFamilyFilter(const OleVariant& groupID) {
  // existing AND (no family OR the family's groups do not hold the group)
  TOVFilter& filter = BPSKUItemWithoutFamilyTable->Filter();
  // The sub tree keeps the Or to the two family conditions. Added straight to the filter, the Or
  // would also join the item text and project conditions, and items that fail those would come
  // through.
  filter.SproutSubTree();
  AddNullCondition(*BPSKUItemWithoutFamilyTable, QStringLiteral("warehouseItemFamilyP"));
  TOVIndexFilterNode* outsideGroup = filter.AddIndex(ovlfoOr);
  outsideGroup->SetIndexName(QStringLiteral("warehouseItemFamilyP.warehouseItemGroupPV"));
  outsideGroup->Operator = ovifoDoesNotContain;
  auto* isGroup = new TOVFieldFilterNode(&filter, nullptr);
  isGroup->SetFieldName(QStringLiteral("id"));
  isGroup->Operator = ovapicoEqual;
  isGroup->SetFieldValue(groupID);
  outsideGroup->SetSubFilter(isGroup);
  filter.JoinSubTree(ovlfoAnd);
}

void TOVItemPickerDataModule::FilterGroupLevel(TDataSet* dataSet, const QString& parentToken,
                                               const QString& groupToken, const OleVariant& masterKeys,
                                               TOVTable& groupTable, TDataSource* groupSource) {
  // Both levels below a group use the index "warehouseItemPV"; whether families or items come out
  // depends on the class of dataSet. The extra filter is for the item level without families
  // alone, and relies on ResetBeforeNodeLoad having removed that of the previous group.
  if (parentToken == groupToken) {
    // The group's families, or its items outside them: each level re-points its own table.
    const OleVariant groupID = MasterKeyValue(masterKeys, 0);
    OpenAt(groupTable, groupID);
    Repoint(dataSet, groupSource, QStringLiteral("warehouseItemPV"));
    if (dataSet == BPSKUItemWithoutFamilyTable) ExtendWithoutFamilyFilter(groupID);
  } else if (parentToken == kWarehouseItemFamilyToken) {
    // The second entry holds the family, the first its group.
    OpenAt(*WarehouseItemFamilyTable_, MasterKeyValue(masterKeys, 1));
    Repoint(dataSet, WarehouseItemFamilySource, QStringLiteral("warehouseSKUItemPV"));
  }
}

void TOVItemPickerDataModule::FilterDataset(const TOVTreeViewPickerStructure* structure, TDataSet* dataSet,
                                            const TOVNodeInfo* parent, const OleVariant& masterKeys,
                                            bool& checkIdMapping) {
  // Top level nodes have no parent and need no narrowing, so their table and the caller's
  // checkIdMapping are left untouched.
  if (!masterKeys.IsArray() || !dataSet || !parent || !parent->PickerLevel) return;
  dataSet->Close();
  // True is the default for branches that do not tie the table to the parent record; those that
  // make it follow a master set it to false.
  checkIdMapping = true;
  const QString parentToken = parent->PickerLevel->Token;
  const OleVariant parentID = MasterKeyValue(masterKeys, 0);
  if (structure == WarehouseFamilyItemStructure || structure == WarehouseItemStructure) {
    // The token is held by reference, which is fine for the constants at file scope; a temporary
    // string here would be gone before the loop compares it.
    struct TParentMaster {
      const QString& token;
      TOVTable* table;
      TDataSource* source;
      const char* index;
    };
    // The tokens differ, so at most one row applies. For a warehouse with id 17, OVWarehouse is
    // moved to 17 and dataSet follows it through "warehouseItemPV". A site group matches no row:
    // its sites stay tied by siteGroupP, with the id check on.
    for (const TParentMaster& master : {TParentMaster{kSiteToken, SiteTable_, SiteSource, "warehousePV"},
                                        TParentMaster{kWarehouseToken, OVWarehouse, WarehouseSource, "warehouseItemPV"},
                                        TParentMaster{kWarehouseItemFamilyToken, WarehouseItemFamilyTable_,
                                                      WarehouseItemFamilySource, "warehouseSKUItemPV"}})
      if (parentToken == master.token) {
        OpenAt(*master.table, parentID);
        Repoint(dataSet, master.source, QString::fromLatin1(master.index));
        checkIdMapping = false;
      }
  } else if (structure == FamilyItemWarehouseStructure) {
    // Under a family only the master moves, as the distinct table already follows it. One level
    // down, parentID is a SKUItemP value, which is why SKUItemTable_ can be opened at it.
    if (parent->Node && parent->Node->Level() == 0) {
      OpenAt(*MasterItemFamilyTable, parentID);
    } else if (dataSet == WarehouseSKUItemTable_) {
      OpenAt(*SKUItemTable_, parentID);
      Repoint(dataSet, SKUItemSource, QStringLiteral("warehouseSKUItemPV"));
    }
  } else if (structure == BuyerPlannerFamilyItemStructure) {
    checkIdMapping = false;
    FilterGroupLevel(dataSet, parentToken, kBuyerPlannerToken, masterKeys, *BuyerPlannerTable, BuyerPlannerSource);
  } else if (structure == PlanningWIGItemStructure) {
    checkIdMapping = false;
    FilterGroupLevel(dataSet, parentToken, kPlanningGroupToken, masterKeys, *PlanningWIGTable_, PlanningWIGSource);
  } else if (structure == BuyerPlannerItemStructure) {
    checkIdMapping = false;
    OpenAt(*BuyerPlannerTable, parentID);
    Repoint(WarehouseSKUItemTable_, BuyerPlannerSource, QStringLiteral("warehouseItemPV"));
  } else if (structure == ItemWarehouseStructure) {
    // The parent is applied as a condition beside the item filters and not as a master, so the id
    // check stays on.
    if (dataSet == WarehouseSKUItemTable_)
      AddOVFilter(*WarehouseSKUItemTable_, QStringLiteral("SKUItemP"), ovapicoEqual, parentID);
  } else if (structure == ChannelWIGItemStructure) {
    if (dataSet == WarehouseItemTable_) {
      // The level's table then holds the group's items only; their ids are no group ids.
      checkIdMapping = false;
      OpenAt(*ChannelWarehouseItemTable_, parentID);
      Repoint(WarehouseItemTable_, ChannelWarehouseItemSource, QStringLiteral("warehouseItemPV"));
    }
  }
  // Opening comes last, after master, index and filter are settled. For OVSKUItemWOFamilyTable
  // this is also the moment when BeforeOpen restores its family condition.
  dataSet->Open();
}

bool TOVItemPickerDataModule::AlwaysHasChildren(const TOVTreeViewPickerStructure* structure,
                                                const TOVPickerLevel* level) const {
  // Each node of this level stems from at least one BOWarehouseSKUItem record, the kind its
  // children are, so it can be shown as expandable without a count. A null level gives false.
  return structure == FamilyItemWarehouseStructure && level && level->DataSet() == DistinctSKUItemTable;
}
