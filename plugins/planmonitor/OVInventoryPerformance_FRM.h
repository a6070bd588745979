#pragma once
// The Inventory Performance monitor: days of demand coverage, periods under
// target inventory or with negative projected inventory, inventory value,
// the items under target inventory or with excess inventory (with list
// filters of their own), all items, and the supply orders delayed by
// material constraints, from "Inventory Performance Metrics" and "Lateness
// Causes Metrics". Besides the base filters it offers an item, optionally
// top-down. The inventory service runs once a page showing its figures was
// shown; the full item list only for the "All Items" page.

#include "plugins/planmonitor/OVLatenessCauses_FRM.h"

class TCheckBox;
class TOVReportDBGrid;
class TOVShrinkPanel;
class TOVUnitEdit;

class TOVInventoryPerformanceDataModule : public TOVLatenessCausesDataModule {
  OV_CLASS(TOVInventoryPerformanceDataModule, TOVLatenessCausesDataModule)
 public:
  using TOVLatenessCausesDataModule::TOVLatenessCausesDataModule;

  int32_t GetConstraintKind() override { return MaterialConstraints; }
  void OpenLookupTables() override;
  void RefreshIfNeeded() override;
  // Every percentage of this module: "N/A" for none while its table holds a
  // record, empty while it holds none.
  void InventoryPercentageGetText(TField* sender, QString& text, bool displayText);
  void InventoryPerformanceCalcFields(TDataSet* dataSet);

  TOVDBService* InventoryPerformanceService = nullptr;
  TOVTable* InventoryPerformanceTable = nullptr;
  TDataSource* InventoryPerformanceDataSource = nullptr;
  TOVTable* ItemUnderSafeStockTable = nullptr;
  TDataSource* ItemUnderSafeStockDataSource = nullptr;
  TOVTable* ItemWithExcessInvTable = nullptr;
  TDataSource* ItemWithExcessInvDataSource = nullptr;
  TOVTable* AllItemsInvTable = nullptr;
  TDataSource* AllItemsInvDataSource = nullptr;

  bool TopDown = false;
  bool AllItems = false;
  bool RunEnabled = false;

 protected:
  void Construct() override;

 private:
  void InventoryCompleted(int32_t code);
};

// The filter of an item list: a least demand coverage and a least value.
struct TOVItemListFilter {
  TOVShrinkPanel* Panel = nullptr;
  TCheckBox* CoverageCheckBox = nullptr;
  TOVUnitEdit* CoverageEdit = nullptr;
  TCheckBox* ValueCheckBox = nullptr;
  TOVUnitEdit* ValueEdit = nullptr;
  TSpeedButton* ApplyButton = nullptr;
  TSpeedButton* ClearButton = nullptr;
  TOVTable* Table = nullptr;
};

class TOVInventoryPerformanceForm : public TOVLatenessCausesForm {
  OV_CLASS(TOVInventoryPerformanceForm, TOVLatenessCausesForm)
 public:
  explicit TOVInventoryPerformanceForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

  // ---- virtual operations after FillDetailContext: the item grids' popups
  virtual void UnderTargetGridPopup();
  virtual void ExcessGridPopup();
  virtual void AllItemsGridPopup();

  TDataModuleClass GetDataModuleClass() override;
  TOVContainedFormClass GetOptionsFormClass() override;
  int32_t GetOptionsCaptionId() override { return 13814; }
  void AddDrillDownVerbs() override;
  void FillDetailContext() override;
  void RedisplayResults() override;
  void UpdateFilterControls() override;
  void ClearFilterSpeedButtonClick() override;
  void ApplyFilterSpeedButtonClick() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  void BeforeClose() override;
  TOVInventoryPerformanceDataModule* InventoryModule() const;

  // Sets RunEnabled when a page of the inventory figures is shown; true when it did.
  bool EnsureRunEnabled();
  // After the user chose another page.
  void PlanMonitorPageControlChange();
  void ItemRadioButtonClick();
  void ItemButtonEditButtonClick();
  void TopDownCheckBoxClick();
  // The list filters.
  void ListFilterBoxClick(TOVItemListFilter& filter);
  void ListFilterEditChange(TOVItemListFilter& filter);
  void ListFilterApply(TOVItemListFilter& filter);
  void ListFilterClear(TOVItemListFilter& filter);

  TRadioButton* ItemRadioButton = nullptr;
  TOVButtonEdit* ItemButtonEdit = nullptr;
  TCheckBox* TopDownCheckBox = nullptr;
  TTabSheet *DaysCoverageTabSheet = nullptr, *ProblemsTabSheet = nullptr, *ValueTabSheet = nullptr,
            *AllItemsTabSheet = nullptr;
  TPageControl* ProblemItemsPageControl = nullptr;
  TTabSheet *UnderTargetTabSheet = nullptr, *ExcessTabSheet = nullptr;
  TPanel* ProblemsAppletTool = nullptr;
  TOVReportDBGrid *UnderTargetDBGrid = nullptr, *ExcessDBGrid = nullptr, *AllItemsDBGrid = nullptr;
  TPopupMenu *UnderTargetPopupMenu = nullptr, *ExcessPopupMenu = nullptr, *AllItemsPopupMenu = nullptr;
  TOVItemListFilter ExcessFilter, AllItemsFilter;
  bool AllItemsStale = false;
  TTabSheet* LastPage = nullptr;
  int32_t InventoryValueButton = -1;
  int32_t InventoryProfileButton = -1;

 protected:
  void AfterConstruction() override;

 private:
  TOVReportDBGrid* ItemGrid(QWidget* parent, const char* name, TPopupMenu* menu, bool excessColumns, int projectWidth);
  void MakeListFilter(QWidget* parent, const char* name, TOVItemListFilter& filter);
  void ItemRowChanged();
  bool m_loading = false;
  bool m_closing = false;
};
