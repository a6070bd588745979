#pragma once
// The data modules of the two allocation applets. Each is centred on one
// transaction (a demand for Allocation From, a supply for Allocation For)
// and lists the allocations that could tie it to the other side: the server
// generates every candidate into a transaction that is never committed, and
// a changed quantity is never posted through the tables but sent to the
// replace service, whose answer is committed before the candidates are made
// again. The twins differ only in the data of their kind.

#include <functional>
#include <vector>

#include "data/OVDataSet_CMP_Services.h"
#include "osframework/OVDataAppletForm_FRM.h"
#include "osframework/OVDatamodule_DM.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBLinks.h"
#include "services/mapper/OVMapperService_TLB.h"

// One allocation table: its name and the on-hand condition on the other
// side's type (0 none, 1 only on hand, -1 all but on hand).
struct TOVAllocationTableKind {
  const char* Name;
  int OnHand;
};

struct TOVAllocationModuleKind {
  bool CentreIsDemand;
  const char* CentreTable;
  const char* CentreSource;
  const char* ReplaceTransaction;
  const char* PartnerLookupTable;
  const char* PartnerLookupClass;
  std::vector<TOVAllocationTableKind> AllocationTables;
  // The allocation's pointers to the centre and to the other side.
  const char* OwnPointer() const { return CentreIsDemand ? "demandTransactionP" : "supplyTransactionP"; }
  const char* OtherPointer() const { return CentreIsDemand ? "supplyTransactionP" : "demandTransactionP"; }
};

extern const TOVAllocationModuleKind AllocationFromModuleKind;
extern const TOVAllocationModuleKind AllocationForModuleKind;

// Starts a service as the applet's StartDBService does.
using TOVStartDBServiceEvent =
    std::function<void(IOVDBService* service, int32_t jobID, const TOVDBServiceCallback& callback)>;

class TOVAllocationDataModule : public TOVDataModule {
  OV_CLASS(TOVAllocationDataModule, TOVDataModule)
 public:
  TOVAllocationDataModule(TComponent* owner, const TOVAllocationModuleKind& kind);

  // In the kind's order: centre, allocations, partner and warehouse lookups.
  void OpenTables() override;
  void CloseTables() override;
  QString GetClassTypeText(int32_t key);
  QString GetAllocationTypeText(int32_t key);
  QString GetAllocationOriginText(int32_t key);
  // Another precision redraws the open tables.
  void SetPrecision(int32_t precision);
  int32_t DisplayPrecision() const { return m_precision; }
  // Throws the candidates away and has the server make them again for the transaction.
  void CallGenerateCandidateAllocationService(int32_t transactionId);

  // ---- handlers
  // Sends the posted row's quantity to the replace service and aborts the post.
  void AllocationTable_BeforePost(TDataSet* dataSet);
  void AllocationTable_NewRecord(TDataSet* dataSet);
  void AllocQuantityServiceUpdate(int32_t status);
  void GenerateCandidateAllocationServiceUpdate(int32_t status);
  void CentreTable_CalculatedValues_GetText(TField* sender, QString& text, bool displayText);
  void AllocationTable_CalculatedValues_GetText(TField* sender, QString& text, bool displayText);

  int32_t Map(const QString& domain, int32_t value);
  int32_t ReverseMap(const QString& domain, const OleVariant& value);

  const TOVAllocationModuleKind& Kind;
  TOVTransaction* MasterTransaction = nullptr;
  TOVTransaction* ReplaceTransaction = nullptr;    // the replace service's
  TOVTransaction* CandidateTransaction = nullptr;  // never committed
  TOVTable* CentreTable_ = nullptr;
  TDataSource* CentreDataSource = nullptr;
  std::vector<TOVTable*> AllocationTables;
  TOVTable* PartnerLookupTable_ = nullptr;  // suppliers or customers
  TOVTable* WarehouseSiteSourceLookupTable_ = nullptr;
  TOVDBService* AllocQuantityService = nullptr;
  TOVDBService* GenerateCandidateAllocationService = nullptr;
  TOVEnumWithIDLookupDataSet* ClassTypeLookupDataSet = nullptr;
  TOVEnumWithIDLookupDataSet* AllocationOriginLookupDataset = nullptr;
  TOVEnumWithIDLookupDataSet* AllocationTypeLookupDataset = nullptr;
  TOVStartDBServiceEvent OnStartDBService;

  // The call in progress and the last answer of the replace service.
  int32_t SupplyTransactionId = COVAPIInvalidRecordID;
  int32_t DemandTransactionId = COVAPIInvalidRecordID;
  double Quantity = 0;
  int SavedRowNumber = 0;
  int32_t ReturnedAllocationId = 0;

 protected:
  void Construct() override;
  void DestroyModule() override;

 private:
  class TTraceScope;
  void AddFields();
  void Report(const std::exception& e);
  QString Message(int32_t id);
  // Moves the posted table onto the answer, or back to its former row.
  void PlacePostedTable();
  int32_t CentreId() const { return Kind.CentreIsDemand ? DemandTransactionId : SupplyTransactionId; }
  ComPtr<IOVMapper> m_mapper;
  int32_t m_precision = 2;
  int32_t m_centreId = COVAPIInvalidRecordID;  // of the last generation
  TOVTable* m_postedTable = nullptr;
  bool m_placePending = false;
};

class TOVAllocationFromDataModule : public TOVAllocationDataModule {
  OV_CLASS(TOVAllocationFromDataModule, TOVAllocationDataModule)
 public:
  explicit TOVAllocationFromDataModule(TComponent* owner)
      : TOVAllocationDataModule(owner, AllocationFromModuleKind) {}
  TOVTable* OnHandAllocationTable() const { return AllocationTables[0]; }
  TOVTable* SupplyAllocationTable() const { return AllocationTables[1]; }
};

class TOVAllocationForDataModule : public TOVAllocationDataModule {
  OV_CLASS(TOVAllocationForDataModule, TOVAllocationDataModule)
 public:
  explicit TOVAllocationForDataModule(TComponent* owner) : TOVAllocationDataModule(owner, AllocationForModuleKind) {}
  TOVTable* DemandAllocationTable() const { return AllocationTables[0]; }
};
