#pragma once
// The master plan report: the demand, supply and inventory figures of the
// constrained master plan of an item or item family, summed from the
// server's daily rows into buckets of a day, week, month or year.

#include <vector>

#include "foundation/OVDateGroup_UNT.h"
#include "plugins/reports/OVReportDefinitionForm_FRM.h"
#include "plugins/synchronized_planning/OVConstrainedMasterPlanData_O.h"

class TDataSource;
class TOVDBService;
class TOVEnumWithIDLookupDataSet;
class TOVTable;
class TOVTransaction;
class TQSleeper;

// Sums the service's rows (in date order; a StartDate of 0 is a row without
// date) into buckets: a row on or past the next group date of the current
// bucket opens a bucket one group later, so empty periods get none. Demand
// and supply add up, inventory and target come from a bucket's last row, and
// once an ATP of -1 is met both ATP figures stay -1.
void BuildMasterPlanBuckets(const std::vector<TOVConstrainedMasterPlanRecord>& rows, TOVGroupMode mode,
                            TOVConstrainedMasterPlanData& buckets);

class TOVMasterPlanReportDefinitionForm : public TOVReportDefinitionForm {
  OV_CLASS(TOVMasterPlanReportDefinitionForm, TOVReportDefinitionForm)
 public:
  explicit TOVMasterPlanReportDefinitionForm(TComponent* owner);

  // The columns of a detail line, in printing order.
  enum TColumn {
    cDate, cOriginalForecast, cRemainingForecast, cCustomerOrders, cOtherDemand, cTotalDemand, cManufacturing,
    cPurchases, cDistribution, cOtherSupply, cTotalSupply, cInventory, cTarget, cATP, cCumulativeATP, ColumnCount
  };
  // The header's values, in the order of HeaderValues.
  enum THeaderValue {
    hLastRequirementsRun, hLastPlanningRun, hLastOnHandUpdate, hLevel, hDateRange, hGroupedBy, hValuesShown,
    hConstraint, hFamily, hItem, hWarehouse, hDescription, hUOM, hProject, hTimeFence, hOnHand, HeaderValueCount
  };

  TOVTransaction* ServiceTransaction = nullptr;
  TOVDBService* CMPService = nullptr;
  TQSleeper* QSleeper = nullptr;
  TOVTable* CMPTable = nullptr;
  TDataSource* CMPDataSource = nullptr;
  TOVTable* CMPDataTable = nullptr;
  TOVTable* ItemTable = nullptr;
  TOVTable* WarehouseItemTable = nullptr;
  TOVEnumWithIDLookupDataSet* GroupModeLookupDataSet = nullptr;
  TQRCustomBand* HeaderBand = nullptr;
  TQRCustomBand* ColumnHeaderBand = nullptr;
  TQRCustomBand* DetailBand = nullptr;
  TQRLabel* HeaderValues[HeaderValueCount] = {};
  TQRLabel* DetailLabels[ColumnCount] = {};

  int32_t RecordCursor = 0;
  int32_t Level = 0;
  int32_t ItemRecordID = -1;
  bool ShowCurrency = false;
  int32_t ConstraintMode = 0;
  TDateTime StartDate = 0;
  TDateTime EndDate = 0;
  bool AggregatedFamily = false;
  TOVGroupMode BucketSize = ovgrOneDay;
  TOVConstrainedMasterPlanData Buckets;

  // Reads and checks the options, fills the header and runs the service.
  bool PrepareData() override;
  // The texts of the bucket at index, by column.
  QStringList DetailTexts(int32_t index) const;

 private:
  void FillHeader();
  bool ReadResult(int32_t resultID);
  QString ValueText(double value) const;
  QString MsgOr(int32_t id, const char* fallback) const;
  bool m_fieldsAdded = false;
};
