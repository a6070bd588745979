#pragma once
// The "Causes of Lateness" page that the delivery, resource and inventory
// monitors share: how many supply orders constraints delay, by how much, and
// the ten constraints (items or resources) that delay the most of them,
// from the server service "Lateness Causes Metrics". Each monitor says which
// kind of constraints it looks at.

#include "plugins/planmonitor/OVPlanMonitorPlugInForm_FRM.h"

class TComboBox;
class TGroupBox;
class TOVDBEdit;
class TOVDBGrid;
class TOVEnumLookupDataSet;
class TOVTableSorter;
class TSplitter;

// Constraint kinds of the service.
enum : int32_t { MaterialConstraints = 0, ResourceConstraints = 1, AllConstraints = 2 };
// The date filter key whose constraints are listed under every choice.
inline constexpr int32_t DueInSeveralPeriods = 3;

class TOVLatenessCausesDataModule : public TOVPlanMonitorPlugInDataModule {
  OV_CLASS(TOVLatenessCausesDataModule, TOVPlanMonitorPlugInDataModule)
 public:
  using TOVPlanMonitorPlugInDataModule::TOVPlanMonitorPlugInDataModule;

  // The kind of constraints the monitor analyses (0, 1 or 2).
  virtual int32_t GetConstraintKind() = 0;

  void RefreshIfNeeded() override;
  // Lists the constraints of the date filter key (and those of key 3).
  void SetDateFilter(int32_t key);
  // A lateness in seconds; empty for no value.
  void GetFieldAsLateness(TField* sender, QString& text, bool displayText);
  // The filter argument: none, or none for a buyer/planner unless the kind is material.
  OleVariant FilterArgument();

  TOVDBService* LatenessCausesService = nullptr;
  TOVTable* LatenessCausesTable = nullptr;
  TDataSource* LatenessCausesDataSource = nullptr;
  TOVTable* ConstraintDataTable = nullptr;
  TDataSource* ConstraintDataDataSource = nullptr;
  TOVEnumLookupDataSet* DateTimeFilterLookupDataSet = nullptr;

 protected:
  void Construct() override;

 private:
  void LatenessCausesBeforeRefresh();
  void LatenessCausesAfterRefresh();
  void LatenessCausesCompleted(int32_t code);
  void LatenessCausesCalcFields(TDataSet* dataSet);
};

class TOVLatenessCausesForm : public TOVPlanMonitorPlugInForm {
  OV_CLASS(TOVLatenessCausesForm, TOVPlanMonitorPlugInForm)
 public:
  explicit TOVLatenessCausesForm(const TOVContainedFormArgs& args);

  static void RequiredClasses(TOVRequiredClassesList& list);
  static void RequiredServices(TOVRequiredServicesList& list);

  // ---- virtual operations after the base's
  virtual void ConstraintsGridPopup();
  // Fills the master data that details and drill-down applets read; clears it here.
  virtual void FillDetailContext();

  void DateTypeFilterComboBoxChange();
  void RedisplayResults() override;
  void EnforcePreferences() override;
  void LoadClassContext() override;
  void SaveClassContext() override;
  TOVLatenessCausesDataModule* LatenessModule() const;

  TTabSheet* CausesOfLatenessTabSheet = nullptr;
  TSplitter* CausesOfLatenessSplitter = nullptr;
  TPanel* DelayedSupplyOrdersPanel = nullptr;
  TGroupBox* DelayedSupplyOrdersGroupBox = nullptr;
  TOVDBEdit *CountDBEdit = nullptr, *PercentageDBEdit = nullptr, *AverageLatenessDBEdit = nullptr,
            *MaximumLatenessDBEdit = nullptr;
  TLabel* TopTenLabel = nullptr;
  TComboBox* DateTypeFilterComboBox = nullptr;
  TOVDBGrid* ConstraintsDBGrid = nullptr;
  TOVTableSorter* ConstraintsTableSorter = nullptr;
  TPopupMenu* ConstraintsPopupMenu = nullptr;
  // The keys of the combo box's entries, in order.
  QList<int32_t> DateFilterKeys;

 protected:
  void AfterConstruction() override;
};
