#pragma once
// The item selector's data module: the read-only tables of sites,
// warehouses, families, SKU items, buyers/planners, item groups and
// projects; the data sources that re-point a level at its parent's record;
// the tree structures of the selector's views; the view mode; the item
// filters (item-code pattern and project) and the re-pointing of a level's
// table before the tree loads it.
//
// The form drives it: ApplyFilter when the user applies the filter,
// ResetBeforeNodeLoad from the tree's BeforeNodeLoad, FilterDataset from
// the tree's FilterDataset (it answers the tree's CheckIdMapping), and
// SetViewMode at a view change.

#include <QtCore/QString>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"
#include "platform/vcl/DBLinks.h"

// One view of the selector: its name (the key of AddView, RemoveView and the
// steering context), the string id of its caption, its tree structure (none
// for "All Items", the grid page), its view mode (kKeepViewMode: the view
// leaves the mode as it is) and whether the tree checks id mapping once the
// view is shown.
struct TOVItemPickerView {
  QString Name;
  int CaptionID = 0;
  TOVTreeViewPickerStructure* Structure = nullptr;
  int ViewMode = 0;
  bool CheckIdMapping = true;
};

class TOVItemPickerDataModule : public TOVDataModule {
  OV_CLASS(TOVItemPickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  static constexpr int kGridViewMode = 9;
  static constexpr int kKeepViewMode = -1;

  // ---- Tables, read-only, without user-defined fields.
  TOVTable* SiteGroupTable = nullptr;
  // The sites of no site group.
  TOVTable* SiteFirstLevelTable = nullptr;
  TOVTable* SiteTable_ = nullptr;
  TOVTable* OVWarehouse = nullptr;
  TOVTable* ItemFamilyTable_ = nullptr;
  TOVTable* MasterItemFamilyTable = nullptr;
  TOVTable* WarehouseItemFamilyTable_ = nullptr;
  TOVTable* SKUItemTable_ = nullptr;
  TOVTable* WarehouseSKUItemTable_ = nullptr;
  // The warehouse SKU items without family: the condition is put back before every open.
  TOVTable* OVSKUItemWOFamilyTable = nullptr;
  // The SKU items of MasterItemFamilyTable's family, one per code.
  TOVTable* DistinctSKUItemTable = nullptr;
  TOVTable* WarehouseItemTable_ = nullptr;
  // The table of the grid page ("All Items").
  TOVTable* WarehouseItemGridTable = nullptr;
  TOVTable* BuyerPlannerTable = nullptr;
  TOVTable* BPSKUItemInFamilyTable = nullptr;
  TOVTable* BPSKUItemWithoutFamilyTable = nullptr;
  TOVTable* ChannelWarehouseItemTable_ = nullptr;
  TOVTable* PlanningWIGTable_ = nullptr;
  TOVTable* ProjectTable_ = nullptr;

  // ---- The masters a level is re-pointed at.
  TDataSource* SiteSource = nullptr;
  TDataSource* WarehouseSource = nullptr;
  TDataSource* WarehouseItemFamilySource = nullptr;
  TDataSource* SKUItemSource = nullptr;
  TDataSource* BuyerPlannerSource = nullptr;
  TDataSource* ChannelWarehouseItemSource = nullptr;
  TDataSource* PlanningWIGSource = nullptr;
  // DistinctSKUItemTable's master.
  TDataSource* MasterItemFamilySource = nullptr;

  // ---- Tree structures; their levels read the tables through sources of their own.
  TOVTreeViewPickerStructure* WarehouseFamilyItemStructure = nullptr;
  TOVTreeViewPickerStructure* WarehouseItemStructure = nullptr;
  TOVTreeViewPickerStructure* FamilyItemWarehouseStructure = nullptr;
  TOVTreeViewPickerStructure* FamilyWarehouseStructure = nullptr;
  TOVTreeViewPickerStructure* ItemWarehouseStructure = nullptr;
  TOVTreeViewPickerStructure* BuyerPlannerItemStructure = nullptr;
  TOVTreeViewPickerStructure* BuyerPlannerFamilyItemStructure = nullptr;
  TOVTreeViewPickerStructure* ChannelWIGItemStructure = nullptr;
  TOVTreeViewPickerStructure* PlanningWIGItemStructure = nullptr;
  // "Site Group/Site/Warehouse/Item Group/Item": no levels, the tree shows nothing.
  TOVTreeViewPickerStructure* ItemGroupItemStructure = nullptr;

  // ---- Views
  // Every view with its caption id, structure and mode, "All Items" and
  // "Site Group/Site/Warehouse/Item Group/Item" included.
  const std::vector<TOVItemPickerView>& Views() const { return m_views; }
  // The view of the name (exact); nullptr when none.
  const TOVItemPickerView* FindView(const QString& name) const;

  int ViewMode() const { return m_viewMode; }
  // kKeepViewMode changes nothing; the grid view mode opens the grid table.
  void SetViewMode(int mode);

  // ---- Item filters. itemText: a pattern of item codes ("*" any run, "?"
  // one character, either case), empty for every code; projectCode: the
  // project whose items are shown, empty for the items of no project.
  //
  // The data-module step of applying the filter: closes the tables the
  // filter concerns and empties their filters, adds the item filters and,
  // on the grid page, opens the grid table again.
  void ApplyFilter(const QString& itemText, const QString& projectCode);
  // Appends the item filters to the tables they concern (their filters are
  // not cleared first).
  void AddItemFilters(const QString& itemText, const QString& projectCode);
  // Before the tree loads a node: the tables a level may have re-pointed are
  // closed and left without filter, master or index, then get the item
  // filters again.
  void ResetBeforeNodeLoad(const QString& itemText, const QString& projectCode);

  // ---- Levels
  // The tree's FilterDataset for a level about to be loaded in the view of
  // structure: for a child level (masterKeys an array of [master token,
  // master value] per master-detail entry of the level, parent the parent
  // node's info), closes dataSet, re-points the tables by the view and the
  // parent node, opens dataSet again and sets checkIdMapping to whether the
  // tree must check that each record belongs to the parent (off where the
  // level's table holds the parent's records only). Root levels (keys not an
  // array) are left as they are, checkIdMapping too.
  void FilterDataset(const TOVTreeViewPickerStructure* structure, TDataSet* dataSet, const TOVNodeInfo* parent,
                     const OleVariant& masterKeys, bool& checkIdMapping);
  // Whether a node of the level shows an expand button whatever its counts
  // say (the distinct SKU items of "Family/Item/Warehouse").
  bool AlwaysHasChildren(const TOVTreeViewPickerStructure* structure, const TOVPickerLevel* level) const;

 protected:
  void Construct() override;
  void DestroyModule() override;

 private:
  void BuildViews();
  // The table opened, standing on the record; a detail first leaves its master.
  static void OpenAt(TOVTable& table, const OleVariant& recordID);
  // The table closed, then given the master and index.
  static void Repoint(TDataSet* dataSet, TDataSource* master, const QString& indexName);
  void ExtendWithoutFamilyFilter(const OleVariant& groupID);
  // The buyer/planner and planning group views: under a group its families
  // and its items outside them, under a family the family's items.
  void FilterGroupLevel(TDataSet* dataSet, const QString& parentToken, const QString& groupToken,
                        const OleVariant& masterKeys, TOVTable& groupTable, TDataSource* groupSource);

  int m_viewMode = 0;
  std::vector<TOVItemPickerView> m_views;
};
