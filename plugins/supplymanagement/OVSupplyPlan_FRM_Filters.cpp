// The Supply Plan's filters.
//
// - Filters (`OVSupplyPlan_FRM_Filters.cpp`): `Criteria()` reads the controls into a `TOVSupplyPlanCriteria`;
//   `SupplyPlanCriteriaErrors` builds the one warning of unordered ranges (messages 12433-12436, 12443, 12444;
//   empty when all are ordered); `SetSupplyPlanFilter` rebuilds one order table's filter from a table of field
//   paths per page: exact equality with the trimmed text, the status OR-subtree only when not every status is
//   checked, one equality for equal bounds, lateness in seconds with "<> null" for the greater bound alone, the
//   buyer/planner master link (`MasterBuyerPlannerDataSource` through the page's index) only with a chosen record.
//   The item filter compares `warehouseItemP.itemP.code` with the item edit, which holds an item's code as its
//   lookup (`BOItem`) lists it. Apply builds all six, then the data module opens the active page's table; Clear
//   resets the controls only.

// The supply plan's filter criteria turned into the filters of its six order tables.
#include "data/OVDataSet_CMP.h"
#include "data/OVFilter_CMP.h"
#include "plugins/supplymanagement/OVSupplyPlan_FRM.h"

const TOVSOStatusSet AllSOStatuses = {1, 2, 3, 4};

namespace {

// The field paths of one order table; an empty path adds no condition.
struct TOVOrderTablePaths {
  const char* Site;
  const char* FromSite;
  const char* FromWarehouse;
  const char* Order;
  const char* BuyerPlannerIndex;
  const char* Status;
  const char* DueDate;
  const char* PlannedDate;
  const char* Lateness;
  bool Suppliers;
  bool ByProductsOnly;
};

const char* const WarehousePath = "warehouseItemP.warehouseP.code";
// The item edit holds an item code (its lookup lists the items), which the
// order's warehouse item carries through its item.
const char* const ItemPath = "warehouseItemP.itemP.code";
const char* const PlanningItemGroupPath = "warehouseItemP.planningWarehouseItemGroupP.code";
const char* const ProjectPath = "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code";
const char* const SitePath = "warehouseItemP.warehouseP.siteP.code";

const TOVOrderTablePaths PagePaths[spPageCount] = {
    {SitePath, "", "", "code", "warehouseItemPV.orderPV", "status", "dueDate", "plannedEndDate", "lateness", true,
     false},
    {SitePath, "", "", "code", "warehouseItemPV.orderPV", "status", "dueDate", "plannedEndDate", "lateness", false,
     false},
    {SitePath, "warehouseItemDistributionOriginP.siteP.code", "warehouseItemDistributionOriginP.warehouseP.code",
     "code", "warehouseItemPV.OrderPV", "status", "dueDate", "plannedEndDate", "lateness", false, false},
    {SitePath, "", "", "code", "warehouseItemPV.orderPV", "", "dueDate", "", "", false, false},
    {"orderP.warehouseItemP.warehouseP.siteP.code", "", "", "orderP.[BOSupplyOrder].code",
     "warehouseItemPV.transactionPV", "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status", "",
     "plannedDate", "", false, true},
    {SitePath, "", "", "code", "warehouseItemPV.orderPV", "status", "dueDate", "plannedEndDate", "lateness", false,
     false},
};

constexpr double SecondsPerDay = 24.0 * 60 * 60;

void AddCondition(TOVFilter& filter, const char* path, TOVAPIConditionOperator op, const OleVariant& value,
                  TOVLogicalFilterOperator logical = ovlfoAnd) {
  TOVFieldFilterNode* node = filter.Add(logical);
  node->SetFieldName(QString::fromLatin1(path));
  node->Operator = op;
  node->SetFieldValue(value);
}

void AddNullCondition(TOVFilter& filter, const char* path, TOVAPIConditionOperator op) {
  TOVFieldFilterNode* node = filter.Add(ovlfoAnd);
  node->SetFieldName(QString::fromLatin1(path));
  node->Operator = op;
  node->ClearFieldValue();
}

// Equality with the trimmed text; nothing for an empty text.
void AddText(TOVFilter& filter, const char* path, const QString& text) {
  const QString trimmed = text.trimmed();
  if (!*path || trimmed.isEmpty()) return;
  TOVFieldFilterNode* node = filter.Add(ovlfoAnd);
  node->SetFieldName(QString::fromLatin1(path));
  node->Operator = ovapicoEqual;
  node->ExactMatch = true;
  node->SetFieldValue(OleVariant(trimmed));
}

// One equality when both bounds are checked and equal; else a bound per checked box.
void AddRange(TOVFilter& filter, const char* path, bool fromChecked, const OleVariant& from, bool toChecked,
              const OleVariant& to, bool notNullWithFromAlone = false) {
  if (!*path) return;
  if (fromChecked && toChecked && from == to) {
    AddCondition(filter, path, ovapicoEqual, from);
    return;
  }
  if (fromChecked) {
    AddCondition(filter, path, ovapicoGreaterOrEqual, from);
    if (notNullWithFromAlone && !toChecked) AddNullCondition(filter, path, ovapicoNotEqual);
  }
  if (toChecked) AddCondition(filter, path, ovapicoLessOrEqual, to);
}

OleVariant Seconds(double days) { return OleVariant(int32_t(qRound(days * SecondsPerDay))); }

}  // namespace

void SetSupplyPlanFilter(TOVTable& table, TOVSupplyPlanPage page, const TOVSupplyPlanCriteria& c,
                         TDataSource* buyerPlannerSource) {
  const TOVOrderTablePaths& paths = PagePaths[page];
  table.Close();
  TOVFilter& filter = table.Filter();
  filter.Clear();
  if (paths.ByProductsOnly) {
    TOVFieldFilterNode* node = filter.Add(ovlfoAnd);
    node->SetFieldName(QStringLiteral("isByProduct"));
    node->Operator = ovapicoEqual;
    node->SetFieldValue(OleVariant(true));
  }
  AddText(filter, paths.Site, c.Site);
  AddText(filter, WarehousePath, c.Warehouse);
  AddText(filter, paths.FromSite, c.FromSite);
  AddText(filter, paths.FromWarehouse, c.FromWarehouse);
  AddText(filter, ItemPath, c.Item);
  AddText(filter, PlanningItemGroupPath, c.PlanningItemGroup);
  AddText(filter, ProjectPath, c.Project);
  AddText(filter, paths.Order, c.Order);

  if (buyerPlannerSource && c.BuyerPlannerID != COVAPIInvalidRecordID && !c.BuyerPlanner.trimmed().isEmpty()) {
    table.SetMasterSource(buyerPlannerSource);
    table.SetIndexName(QString::fromLatin1(paths.BuyerPlannerIndex));
  } else {
    table.SetMasterSource(nullptr);
    table.SetIndexName(QString());
  }

  if (*paths.Status && c.Statuses != AllSOStatuses) {
    filter.SproutSubTree();
    for (uint8_t status : c.Statuses)
      AddCondition(filter, paths.Status, ovapicoEqual, OleVariant(int32_t(status)), ovlfoOr);
    filter.JoinSubTree(ovlfoAnd);
  }
  if (paths.Suppliers) {
    AddText(filter, "supplierBuyFromP.code", c.BuyFrom);
    AddText(filter, "supplierShipFromP.code", c.ShipFrom);
  }
  AddRange(filter, paths.DueDate, c.DueFromChecked, OleVariant::FromDate(c.DueFrom), c.DueToChecked,
           OleVariant::FromDate(c.DueTo));
  AddRange(filter, paths.PlannedDate, c.PlannedFromChecked, OleVariant::FromDate(c.PlannedFrom), c.PlannedToChecked,
           OleVariant::FromDate(c.PlannedTo));
  AddRange(filter, paths.Lateness, c.GreaterChecked, Seconds(c.Greater), c.LowerChecked, Seconds(c.Lower), true);
}

QString SupplyPlanCriteriaErrors(const TOVSupplyPlanCriteria& c, const std::function<QString(int)>& text) {
  QString errors;
  const QString cr = QStringLiteral("\r");
  auto add = [&](int titleID, int reasonID) {
    if (!errors.isEmpty()) errors += cr + cr;
    errors += text(titleID) + cr + text(reasonID);
  };
  if (c.DueFromChecked && c.DueToChecked && c.DueTo < c.DueFrom) add(12433, 12434);
  if (c.PlannedFromChecked && c.PlannedToChecked && c.PlannedTo < c.PlannedFrom) add(12435, 12434);
  if (c.GreaterChecked && c.LowerChecked && c.Lower < c.Greater) add(12443, 12444);
  if (!errors.isEmpty()) errors += cr + cr + text(12436);
  return errors;
}
