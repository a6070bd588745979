#pragma once
// The resource selector's data module: the read-only tables of site groups,
// sites, resource groups, warehouses, transport modes and the production,
// storage and transport resources; the "From" and "To" lookup sets (one
// record per warehouse); the tree structures of the twelve views; the reset
// before every node load, the resource-code filter and the re-pointing of a
// level's table before the tree loads it.

#include <QtCore/QString>
#include <vector>

#include "foundation/OVLookupDataSet_UNT.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVTreeViewPickerStructure_CMP.h"

class TOVNodeInfo;
class TOVTable;

// One view: its caption in the page's list and its tree structure.
struct TOVResourcePickerView {
  QString Caption;
  TOVTreeViewPickerStructure* Structure = nullptr;
};

class TOVResourcePickerDataModule : public TOVDataModule {
  OV_CLASS(TOVResourcePickerDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  static constexpr int kViewsPerPage = 4;

  // ---- Tables, read-only, without user-defined fields.
  TOVTable* SiteGroupTable = nullptr;
  TOVTable* SiteTable = nullptr;
  TOVTable* ResourceGroupTable = nullptr;
  TOVTable* ProductionRscTable = nullptr;
  // The sites of no site group.
  TOVTable* SiteFirstLevelTable = nullptr;
  TOVTable* WarehouseTable = nullptr;
  TOVTable* StorageTable = nullptr;
  TOVTable* StorageDistinctSiteTable = nullptr;
  TOVTable* TransportFromTable = nullptr;
  TOVTable* TransportToTable = nullptr;
  TOVTable* TransportModeTable = nullptr;
  TOVTable* TransportTable = nullptr;
  TOVTable* LkpSiteTable = nullptr;
  TOVTable* LkpSiteGroupTable = nullptr;
  TOVTable* LkpWarehouseTable = nullptr;
  // One record per warehouse ("ID" its id, "String" the level's caption).
  TOVLookupDataSet* TransportFromLkpDataSet = nullptr;
  TOVLookupDataSet* TransportToLkpDataSet = nullptr;

  // ---- Tree structures, by page: production, storage, transportation.
  TOVTreeViewPickerStructure* TreeViewStructure_SG_S_R = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_S_R = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_RG_S_R = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_RG_R = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_SG_S_W_ST = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_S_W_ST = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_RG_S_W_ST = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_RG_ST = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_SG_S_W_T = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_S_W_T = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_TM_T = nullptr;
  TOVTreeViewPickerStructure* TreeViewStructure_RG_T = nullptr;

  // The twelve views in view-number order, four per page.
  const std::vector<TOVResourcePickerView>& Views() const { return m_views; }

  // Empties both lookup sets, then gives each a record per warehouse with
  // the captions of the "From" and "To" levels.
  void FillWarehouseLookups(const QString& fromText, const QString& toText);

  // The tables the trees read, in order.
  void OpenTables() override;
  void CloseTables() override;
  // Every table closed and left without filter, index, master and distinct
  // fields; the sites of no group get their condition again.
  void Reset();
  // The production, storage and "From"/"To" transport tables closed and
  // narrowed to codes matching text (a pattern: "*" any run, "?" one
  // character, either case); empty text: every code.
  void ApplyCodeFilter(const QString& text);
  // The tree's FilterDataset for a child level of structure: under a
  // resource group, the site levels of "Resource Group/Site/..." list each
  // site of the group's resources once.
  void FilterDataset(const TOVTreeViewPickerStructure* structure, TDataSet* dataSet, const TOVNodeInfo* parent,
                     const OleVariant& masterKeys);
  // Whether the site group has sites or groups below it; whether the site has warehouses.
  bool SiteGroupHasChildren(int32_t siteGroupID);
  bool SiteHasWarehouses(int32_t siteID);

 protected:
  void Construct() override;

 private:
  std::vector<TOVTable*> TreeTables() const;

  std::vector<TOVResourcePickerView> m_views;
};
