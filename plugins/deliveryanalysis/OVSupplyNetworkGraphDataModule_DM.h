#pragma once
// The supply network data module: the two services that compute the network
// of one order ("Upstream Supply Network Metrics", "Downstream Supply
// Network Metrics"), the tables its result is read through (nodes, links, the
// planning constraints of a node's order), a few look-ups and the in-memory
// rows of the graph-data and constraints grids. Its tables and services can
// follow a transaction a master hands over, and back; it never commits.

#include "data/OVDataSet_CMP_Services.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "osframework/OVDatamodule_DM.h"
#include "services/mapper/OVMapperService_TLB.h"

class TOVSupplyNetworkGraphDataModule : public TOVDataModule {
  OV_CLASS(TOVSupplyNetworkGraphDataModule, TOVDataModule)
 public:
  using TOVDataModule::TOVDataModule;
  ~TOVSupplyNetworkGraphDataModule() override;

  // The transaction handed over, else the original one's.
  ComPtr<IOVTransaction> GetServiceTransaction();
  bool UsesOriginalTransaction() const { return !m_alternativeTransaction; }
  // Every table and service on the transaction (the original one's interface: back on the original).
  void SetServiceTransaction(IOVTransaction* transaction);
  // Empty when the order cannot be read.
  QString GetOrderCode(int32_t orderId);
  // The SO step's demand transaction on a material constraint; -1 (0) for another constraint.
  int32_t GetDemandTransactionId(int32_t constraintId, int32_t soStepId);
  double GetDemandQuantity(int32_t constraintId, int32_t soStepId);

  TOVTransaction* OriginalServiceTransaction = nullptr;
  TOVDBService *UpStreamSupplyNetworkService = nullptr, *DownstreamSupplyNetworkService = nullptr;
  TOVTable *SupplyNetworkTable = nullptr, *NodeTable = nullptr, *LinkTable = nullptr,
           *PlanningConstraintTable = nullptr, *SOStepTable = nullptr, *SOStepTransactionTable = nullptr,
           *OrderTable = nullptr;
  TDataSource *SupplyNetworkDataSource = nullptr, *NodeDataSource = nullptr, *PlanningConstraintDataSource = nullptr,
              *SOStepDataSource = nullptr;
  TOVRAMTable *GanttRAMTable = nullptr, *ConstraintRAMTable = nullptr;
  TOVMemoryDataset *GanttDataset = nullptr, *ConstraintDataset = nullptr;
  ComPtr<IOVMapper> TypeStatusMapper;

 protected:
  void Construct() override;

 private:
  // The step's first demand transaction on the constraint's warehouse item, read by field; none for another constraint.
  OleVariant DemandTransactionField(int32_t constraintId, int32_t soStepId, const QString& field);
  ComPtr<IOVTransaction> m_alternativeTransaction;
};
