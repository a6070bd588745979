#pragma once
// The read-only grids of dependent demand: the demand that a supply order
// places through its steps, one row per demand transaction of a step. The
// production, distribution and substitution grids differ only by the data
// of their kind (transaction type, columns, page, master class).

#include "plugins/demandmanagement/OVDemandPlanGridForm_FRM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVEnumWithIDLookupDataSet;
class TOVTableSorter;
class TPopupMenu;
struct TOVDemandGridColumn;
struct TOVDemandGridField;

// What sets one dependent-demand grid apart.
struct TOVDependentDemandKind {
  const char* Caption;
  int GridIndex;
  int32_t ChooserCaption;   // message
  int32_t TransactionType;  // ordinal of "U_TBOTransactionType"
  const char* MasterClass;  // of MasterTbl_ at design time
  bool OpensMaster;         // OpenGridTables opens MasterTbl_, CloseGridTables closes it
  bool StatusLookup;
  const char *GridName, *TableName, *SourceName, *SorterName;
  const TOVDemandGridField* Fields;  // beyond the common ones
  size_t FieldCount;
  const TOVDemandGridColumn* Columns;
  size_t ColumnCount;
};

class TOVDependentDemandGridForm : public TOVDemandPlanGridForm {
  OV_CLASS(TOVDependentDemandGridForm, TOVDemandPlanGridForm)
 public:
  TOVDependentDemandGridForm(const TOVContainedFormArgs& args, const TOVDependentDemandKind& kind);
  ~TOVDependentDemandGridForm() override;

  static void RequiredClasses(TOVRequiredClassesList& list);
  void AfterConstruction() override;
  void UserPreferencesChange() override;
  void Notified(IOVMasterData* master, bool stability) override;
  void OpenGridTables() override;
  void CloseGridTables() override;
  void ShowBucketedDemandForWarehouseItem(IOVMasterData* master) override;
  void ShowDemandAllocatedForSupplyTransaction(IOVMasterData* master) override;
  void ShowDependentDemandForSOStep(IOVMasterData* master) override;
  void ShowDependentDemandForSupplyOrder(IOVMasterData* master) override;
  void ShowDemandByDemandTransactionId(IOVMasterData* master) override;

  void AddTransactionTypeCondition();
  void ResetFilterValues();
  void BuildFilter();
  bool AllStatusesSelected() const;
  void PublishMasterData();

  const TOVDependentDemandKind& Kind;
  TOVReportDBGrid* Grid = nullptr;
  TOVTable *Table = nullptr, *MasterTbl_ = nullptr, *BuyerPlannerTbl_ = nullptr;
  TDataSource *Source = nullptr, *MasterDtSrc = nullptr, *BuyerPlannerDtSrc = nullptr;
  TOVTableSorter* Sorter = nullptr;
  TOVEnumWithIDLookupDataSet* SupplyOrderStatusRscStrngDtSt = nullptr;
  TPopupMenu* AutoNavPopupMenu = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;
  bool Notifying = false;
  // The filter values.
  TOVDemandFilterValues Filter;
  QString SupplyOrderCode;
  OleVariant StatusSelection;  // array of Boolean, entry i for status i + 1; Null for all

 private:
  // The table's fields, once.
  void MakeFields();
  // The first drill-down mode the context names.
  void ShowDrillDownMode(IOVMasterData* master);
  // The steps a drill-down mode runs on the demand table alone.
  void ShowDemandOfField(IOVMasterData* master, const QString& key, const QString& fieldName);
};

// The three kinds, as their own classes for their verbs.
class TOVProductionDepGridForm : public TOVDependentDemandGridForm {
  OV_CLASS(TOVProductionDepGridForm, TOVDependentDemandGridForm)
 public:
  explicit TOVProductionDepGridForm(const TOVContainedFormArgs& args);
  static void RequiredClasses(TOVRequiredClassesList& list);
};
class TOVDistributionDepGridForm : public TOVDependentDemandGridForm {
  OV_CLASS(TOVDistributionDepGridForm, TOVDependentDemandGridForm)
 public:
  explicit TOVDistributionDepGridForm(const TOVContainedFormArgs& args);
  static void RequiredClasses(TOVRequiredClassesList& list);
};
class TOVSubstitutionDepGridForm : public TOVDependentDemandGridForm {
  OV_CLASS(TOVSubstitutionDepGridForm, TOVDependentDemandGridForm)
 public:
  explicit TOVSubstitutionDepGridForm(const TOVContainedFormArgs& args);
  static void RequiredClasses(TOVRequiredClassesList& list);
};
