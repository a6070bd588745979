#pragma once
// The Sourcing Processes applet's data module: the sourcing process shown,
// its process steps with their predecessors and successors (for the grid
// and for the graph), the items and planning item groups that use it, the
// bucket series of order grouping and the order quantity methods offered;
// with the texts of the order-size fields, where 1.7E308 means that the
// item's own setting applies, and the neighbours of the current step.

#include <QtCore/QList>

#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"

class TOVMemoryDataset;
class TOVRAMTable;
class TOVSPProcessStepList;

// The order size that leaves the item's own setting in force.
inline constexpr double ItemSpecificQuantity = 1.7E308;

class TOVSourcingProcessDatamodule : public TOVDataModule {
  OV_CLASS(TOVSourcingProcessDatamodule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;

  TOVTable* SourcingProcessTable_ = nullptr;
  TOVTable* ProcessStepTable_ = nullptr;
  TOVTable* ProcessStepPredTable_ = nullptr;
  TOVTable* ProcessStepSuccTable_ = nullptr;
  TOVTable* WarehouseItemTable_ = nullptr;
  TOVTable* PlanningWIGTable_ = nullptr;
  TOVTable* LkpProcessStepTable_ = nullptr;
  TOVTable* LkpProcessStepGraphTable_ = nullptr;
  TOVTable* LkpProcessStepPredGraphTable_ = nullptr;
  TOVTable* LkpProcessStepSuccGraphTable_ = nullptr;
  TOVTable* LkpBucketTypeTable_ = nullptr;

  TDataSource* SourcingProcessDS = nullptr;
  TDataSource* ProcessStepDS = nullptr;
  TDataSource* LkpProcessStepGraphDS = nullptr;
  TDataSource* OrderQtyMethodDS = nullptr;

  TOVEnumWithIDLookupDataSet* ClassTypeDataSet = nullptr;
  TOVEnumLookupDataSet* LkpProcessStepTypeDataSet = nullptr;
  TOVEnumWithIDLookupDataSet* OrderQtyMethodDataSet = nullptr;
  TOVRAMTable* OrderQtyMethodRAMTable = nullptr;
  TOVMemoryDataset* OrderQtyMethodMemoryDS = nullptr;

  QList<int32_t> PredecessorIds;
  QList<int32_t> SuccessorIds;
  int32_t CurrentStepId = COVAPIInvalidRecordID;

  void OpenTables() override;
  void CloseTables() override;
  bool IsPredecessor(int32_t id) const { return PredecessorIds.contains(id); }
  bool IsSuccessor(int32_t id) const { return SuccessorIds.contains(id); }
  // The step's sourcing process; the invalid record id when there is no such step.
  int32_t SourcingProcessOfStep(int32_t stepId);
  // The steps of the current sourcing process with their neighbours.
  void LoadProcessSteps(TOVSPProcessStepList& list);
  // The ids of the table's records, in its order; none when it is closed.
  static void CreateIDList(QList<int32_t>& list, TOVTable& table);

  // ---- handlers
  void SourcingProcessTable_CalcFields(TDataSet* dataSet);
  void ProcessStepTable_CalcFields(TDataSet* dataSet);
  void WarehouseItemTable_CalcFields(TDataSet* dataSet);
  void PlanningWIGTable_CalcFields(TDataSet* dataSet);
  void ProcessStepDSDataChange(TField* field);
  void OrderSizeGetText(TField* sender, QString& text, bool displayText);
  void OrderSizeSetText(TField* sender, const QString& text);
  void OrderGroupingHorizonGetText(TField* sender, QString& text, bool displayText);
  void OrderGroupingHorizonSetText(TField* sender, const QString& text);
  void OrderGroupingBucketTypeCodeSetText(TField* sender, const QString& text);

 protected:
  void Construct() override;
  void DestroyModule() override;

 private:
  QString Message(int32_t id);
};
