#pragma once
// The master plan figures of one day or bucket and the list that owns them.
// An ATP or cumulative ATP of -1 stands for an unconstrained item.

#include <memory>
#include <vector>

class TOVConstrainedMasterPlanRecord {
 public:
  double OriginalForecast = 0, UnconsumedForecast = 0, CustomerOrderLines = 0, DistributedDemand = 0,
         ConsumedDemand = 0, ProducedSupply = 0, PurchasedSupply = 0, DistributedSupply = 0, ATP = 0, Inventory = 0,
         StartDate = 0, DecreasedDemand = 0, IncreasedSupply = 0, CumulativeATP = 0, SupplyForSubstitution = 0,
         DemandForSubstitution = 0, MinLevelQty = 0;

  double GetTotalDemand() const {
    return UnconsumedForecast + CustomerOrderLines + DistributedDemand + ConsumedDemand + DemandForSubstitution +
           DecreasedDemand;
  }
  double GetTotalSupply() const {
    return ProducedSupply + PurchasedSupply + DistributedSupply + IncreasedSupply + SupplyForSubstitution;
  }
  double GetDecreasedDemand() const { return DecreasedDemand; }
  // Demand from distribution, manufacturing and substitution orders.
  double GetOtherDemand() const { return DistributedDemand + ConsumedDemand + DemandForSubstitution; }
};

class TOVConstrainedMasterPlanData {
 public:
  // Appends a record of zeros.
  TOVConstrainedMasterPlanRecord* AddRecord();
  TOVConstrainedMasterPlanRecord* GetItem(int index) const { return m_records.at(size_t(index)).get(); }
  int GetCount() const { return int(m_records.size()); }
  void Clear() { m_records.clear(); }

 private:
  std::vector<std::unique_ptr<TOVConstrainedMasterPlanRecord>> m_records;
};

// B + A, or -1 when either is -1.
double AddATP(double a, double b);
