#pragma once
// The data modules of the two CTP pages: the service, its answer (one BOIBCTP
// object and its BOIBCTPSelected proposal rows) in a transaction of the
// module's own that is never committed, and an in-memory copy of the rows,
// which the page lists and which outlives a later answer the page does not
// list. The fixed-quantity and fixed-date twins differ only in their names,
// the service they run and the quantity text of the answer rows.

#include "data/OVDataSet_CMP_Services.h"
#include "osframework/OVDatamodule_DM.h"

class TOVMemoryDataset;
class TOVRAMTable;

// What tells the twins apart.
struct TOVCTPModuleKind {
  const char* ServiceComponent;
  const char* ServiceName;
  const char* AnswerTable;
  const char* AnswerSource;
  bool AnswerReadOnly;
  // Answer rows without a quantity read "0.00", others two decimals.
  bool QuantityText;
};

class TOVCTPDataModule : public TOVDataModule {
  OV_CLASS(TOVCTPDataModule, TOVDataModule)
 public:
  TOVCTPDataModule(TComponent* owner, const TOVCTPModuleKind& kind);

  // Replaces the copy with the rows CTPSelectedTable holds now, in ascending id.
  void FillSelectedMemoryDataset();
  void CTPSelectedTablequantityGetText(TField* sender, QString& text, bool displayText);
  // Opens the answer-row table, its fields declared on first use.
  void OpenSelectedTable();

  const TOVCTPModuleKind& Kind;
  TOVTransaction* ServiceTransaction = nullptr;
  // FixedQuantityCTPService or FixedDateCTPService, and their answer tables.
  TOVDBService* CTPService = nullptr;
  TOVTable* AnswerTable = nullptr;
  TDataSource* AnswerSource = nullptr;
  TOVTable* CTPSelectedTable = nullptr;
  TOVRAMTable* CTPSelectedRAMTable = nullptr;
  TOVMemoryDataset* CTPSelectedMemoryDataset = nullptr;

 protected:
  void Construct() override;
  void DestroyModule() override;
};

extern const TOVCTPModuleKind FixedQuantityCTPModuleKind;
extern const TOVCTPModuleKind FixedDateCTPModuleKind;

class TOVFixedQuantityCTPDataModule : public TOVCTPDataModule {
  OV_CLASS(TOVFixedQuantityCTPDataModule, TOVCTPDataModule)
 public:
  explicit TOVFixedQuantityCTPDataModule(TComponent* owner) : TOVCTPDataModule(owner, FixedQuantityCTPModuleKind) {}
};

class TOVFixedDateCTPDataModule : public TOVCTPDataModule {
  OV_CLASS(TOVFixedDateCTPDataModule, TOVCTPDataModule)
 public:
  explicit TOVFixedDateCTPDataModule(TComponent* owner) : TOVCTPDataModule(owner, FixedDateCTPModuleKind) {}
};
