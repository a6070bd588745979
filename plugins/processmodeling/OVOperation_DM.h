#pragma once
// The tables of the Operations applet: the operation shown (a standard or a
// specialized one) with its potential resources, the look-ups of resources
// and sites, the order step's status; the transaction of the two business
// rules that specialize an order step's operation and give it up; and the
// checks of what is typed into yields, durations and quantities.

#include "osframework/OVDatamodule_DM.h"
#include "platform/vcl/DBLinks.h"

class TOVDBService;
class TOVTransaction;

class TOperationDataModule : public TOVDataModule {
  OV_CLASS(TOperationDataModule, TOVDataModule)
 public:
  static constexpr int32_t SpecializedClass = 79, StandardClass = 80;

  using TOVDataModule::TOVDataModule;

  void OpenTables() override;
  void CloseTables() override;
  // Whether the step's planned supply order has status 4 (false for no step).
  bool StepOrderIsStatus4(int32_t stepID);
  // The operation table shown (standard or specialized); nullptr for none.
  TOVTable* Shown() const { return dynamic_cast<TOVTable*>(MOperationDataSource->DataSet()); }
  // Shows the table of the class: the operation and master sources follow,
  // the multiplier source shows the process step (standard) or the operation.
  void ShowTableOf(int32_t classID);

  // ---- checks of typed values
  void YieldSetText(TField* sender, const QString& text);
  void YieldGetText(TField* sender, QString& text, bool displayText);
  void DurationSetText(TField* sender, const QString& text);
  void DurationGetText(TField* sender, QString& text, bool displayText);
  void QuantityValidate(TField* sender);
  void PotentialResourceBeforeDelete(TDataSet* dataSet);
  void PotentialResourceBeforeInsert(TDataSet* dataSet);
  void CalcPotentialResource(TDataSet* dataSet);
  void CalcOperation(TDataSet* dataSet);

  // Set when an edit of the shown standard operation or of its potential resources is posted.
  bool StandardOperationChanged = false;

  TOVTable *PotentialResourceTable = nullptr, *StdOperationTable = nullptr, *SpecOperationTable = nullptr;
  TOVTable *RscLookupTable = nullptr, *RscIdLookupTable = nullptr, *SiteIdLookupTable = nullptr,
           *SiteLookupTable = nullptr, *OperationStepTable = nullptr, *LkpSourceStepTable = nullptr,
           *PotRscLookupTable = nullptr;
  TDataSource *MOperationDataSource = nullptr, *OperationDataSource = nullptr, *MultiplierDataSource = nullptr;
  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService *SpecializeOpService = nullptr, *RevertBackToStdOpService = nullptr;

  void Build();

 protected:
  void Construct() override;

 private:
  void Warn(int32_t messageID);
};
