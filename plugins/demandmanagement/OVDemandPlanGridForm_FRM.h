#pragma once
// The base of the Demand Plan's demand grids: the grid's page index, the
// column chooser and its persistence, select all and multi-row delete with
// progress and cancel, the legacy-system question before a delete on the
// actual plan, one busy level for dataset events, and helpers for filters
// and master links. Every grid derives from it and opens its own tables.

#include <array>

#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "platform/vcl/DBCtrls.h"

class TDataSource;
class TOVColumnChooserDialog;
class TOVDBNavigator;
class TOVReportDBGrid;

// The container notification before the Demand Plan's refresh: the grids of the hidden pages close their tables.
inline const QString DemandPlanCloseGridTablesNotification = QStringLiteral("{15B08195-8BCC-11D3-BAF6-0008C760B027}");

// The first value of key in master; false when the key is absent.
bool ContextValue(IOVMasterData* master, const QString& key, OleVariant& value);
inline bool ContextHas(IOVMasterData* master, const QString& key) {
  OleVariant value;
  return ContextValue(master, key, value);
}

// The filter values every demand grid reads from the Demand Plan's context.
struct TOVDemandFilterValues {
  QString SiteCode, WarehouseCode, ItemCode, BuyerPlannerCode, ProjectCode, PlanningItemGroupCode;
  bool DueDateFromChecked = false, DueDateToChecked = false;
  OleVariant DueDateFrom = OleVariant(COVAPIInvalidDateTime), DueDateTo = OleVariant(COVAPIInvalidDateTime);
  bool LateGreaterChecked = false, LateLessChecked = false;
  int32_t LateGreater = 0, LateLess = 0;
  // The keys present in master replace their values; the others keep theirs.
  void Read(IOVMasterData* master);
};

class TOVDemandPlanGridForm : public TOVDataAppletForm {
  OV_CLASS(TOVDemandPlanGridForm, TOVDataAppletForm)
 public:
  explicit TOVDemandPlanGridForm(const TOVContainedFormArgs& args);

  virtual void OpenGridTables() = 0;
  virtual void CloseGridTables() = 0;
  virtual void ShowBucketedDemandForWarehouseItem(IOVMasterData* master) {}
  virtual void ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) {}
  virtual void ShowDependentDemandForSOStep(IOVMasterData* master) {}
  virtual void ShowDependentDemandForSupplyOrder(IOVMasterData* master) {}
  virtual void ShowDemandByDemandTransactionId(IOVMasterData* master) {}

  void LoadClassContext() override;
  void SaveClassContext() override;
  void StartLongOperation(TObject* sender) override;
  void EndLongOperation(TObject* sender) override;
  void NotificationFromContainer(const QString& id, OleVariant& params, bool& passOn) override;
  // Settled: the column chooser when "ShowColumnChooserDialog" names this grid.
  void Notified(IOVMasterData* master, bool stability) override;

  void AddGridToColumnChooser(TOVReportDBGrid* grid, const QString& tabCaption);
  // Selects every record of grid, with progress; a cancel clears the selection.
  void SelectAllRecords(QWidget* panel, TOVReportDBGrid* grid);
  static bool AllRecordsSelected(TOVReportDBGrid* grid, TDataSet* dataSet);
  // Deletes the selected rows (delete-all when every row is); false when delete-all failed.
  bool DeleteSelectedRecords(TOVReportDBGrid* grid, int32_t& count);
  // The delete of the selected rows in one commit; rolled back when it fails.
  void BatchDeleteSelectedOrders(TOVReportDBGrid* grid);
  void SorterBeforeSort(TObject*) { StartBusy(); }
  void SorterAfterSort(TObject*) { EndBusy(); }
  static void AddAndCondition(TOVTable* dataSet, const QString& fieldName, const OleVariant& value,
                              TOVAPIConditionOperator op);
  static void AddOrCondition(TOVTable* dataSet, const QString& fieldName, const OleVariant& value,
                             TOVAPIConditionOperator op);
  static void SetMasterLink(TOVTable* table, const QString& indexName, TDataSource* source);
  // Equal when both bounds are checked and the same, else >= from and <= to for the checked ones.
  static void AddRangeConditions(TOVTable* table, const QString& fieldName, bool fromChecked, bool toChecked,
                                 const OleVariant& from, const OleVariant& to);
  // The range above; the lower bound alone also leaves out rows without a value.
  static void AddLatenessConditions(TOVTable* table, const QString& fieldName, bool greaterChecked, bool lessChecked,
                                    int32_t greater, int32_t less);
  // With a code, table follows the buyer/planner of that code (no row when none
  // has it); without, only a buyer/planner link goes, a drill-down link stays.
  static void ApplyBuyerPlannerLink(TOVTable* table, TOVTable* buyerPlanners, TDataSource* buyerPlannerSource,
                                    const QString& code,
                                    const QString& indexName = QStringLiteral("warehouseItemPV.orderPV"));
  // The drill-down modes on table under its drill-down master; a failure
  // (an id that does not exist) closes the tables and leaves an empty grid.
  void LinkDrillDownMaster(TOVTable* table, TOVTable* masterTable, TDataSource* masterSource, const QString& className,
                           const QString& indexName);
  // The bucket [StartDate, EndDate) on dateField; by default the order grids' field of "ConstraintMode".
  void ShowBucketedDemand(IOVMasterData* master, TOVTable* table, TOVTable* masterTable,
                          const QString& dateField = QString());
  void ShowAllocatedDemand(IOVMasterData* master, TOVTable* masterTable);
  void ShowDemandOfTransaction(IOVMasterData* master, TOVTable* table, TOVTable* masterTable,
                               const QString& fieldName = QStringLiteral("demandOrderTransactionP"));
  // Inserts and deletes refused silently and the navigator down to Post and
  // Cancel (refuse), or the saved handlers and all four buttons back.
  void RefuseInsertAndDelete(TOVTable* table, TOVDBNavigator* navigator, bool refuse);

  void OVDBNavigatorBeforeAction(TOVDBNavigator* navigator, TNavigateBtn button);
  void OVDBNavigatorClick(TOVDBNavigator* navigator, TNavigateBtn button);
  // The legacy-system question, on the actual plan only; No aborts the delete.
  void Tbl_BeforeDelete(TDataSet* dataSet);
  bool IsActualPlan();

  TOVColumnChooserDialog* ColumnChooserDlg = nullptr;
  int GridIndex = -1;
  int LongOperationCount = 0;
  bool DeleteAborted = false;
  std::array<TDataSetNotifyEvent, 4> SavedTableEvents;  // before/after scroll, before/after delete
  bool TableEventsSaved = false;
  // The selected rows the last delete left because they could not be deleted.
  int32_t LastKeptCount = 0;
  TDataSetNotifyEvent SavedBeforeDelete, SavedBeforeInsert;

 protected:
  QString Text(int32_t id);
};
