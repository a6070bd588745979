// The Supply Plan's data module: the order tables, the owner it serves, released orders.
//
// - `TOVSupplyPlanDM` (a `TOVDataModule`) holds the six order tables of the grids (purchase, manufacturing,
//   distribution and substitution orders editable with AutoCommit and user-defined fields; warehouse orders and
//   by-product transactions read-only, the latter always filtered on `isByProduct`), the lookup tables of the
//   filters and in-grid pickers (masters through data sources of their own), the two status lookups (the actual
//   plan's list of three, the enumeration with base id 150), the class-type texts (resources 700 + class id) and
//   the list of eligible destinations of a distribution order (a `TOVRAMTable` under a `TOVMemoryDataset` sorted on
//   `Code`). Tables and fields come from two tables of specs (class, index, cache size, flags, "path=Label" fields;
//   the shared fields of the four editable tables with a label per table).
// - The applet implements `TOVSupplyPlanOwner` (active order page, repaint of the order grids, lateness-edit
//   decimals, creation flags, actual plan or not); every step that needs it is skipped when the owner is no such
//   applet, apart from the before-delete check, which raises `EInvalidCast`.
// - Released orders of the actual plan: an edit of any editable field is cancelled with message 12446; a post of an
//   edit whose status is Released asks 12480, a delete asks 12479 (No: silent abort), neither for a user whose
//   access to `status` is 3; inserts are never asked. A manufacturing order of a `BOWarehouseItemFamily` set to
//   Confirmed or Released gets 12483 and its status at edit start back (the check hangs on the status field's
//   change, where a choice in the lookup arrives; a new order's start status is stored after its defaults,
//   AfterInsert). Every post is bracketed by the applet's busy state, a failed one too. The lateness edits get the
//   decimals clamped to 0-255.

#include "plugins/supplymanagement/OVSupplyPlan_DM.h"

#include <QtCore/QCoreApplication>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "framework/OVContainedForm_FRM.h"
#include "platform/vcl/SysUtils.h"

namespace {

// The GetFieldAccess result that StatusAccessible takes as closed; each other value counts as
// access.
constexpr int32_t kNoAccess = 3;
// Status values as stored in the orders. The actual plan's lookup built below has entries for 2
// and 3 but not for 4, so StatusLkpGetText takes the text of Released from the other lookup.
constexpr int32_t kFirmPlanned = 2;
constexpr int32_t kConfirmed = 3;
constexpr int32_t kReleased = 4;

const QString kStatus = QStringLiteral("status");
// Shared by the field list of LkpDetailWarehouseItemTbl_ and by FillWarehouseItemList, which looks
// the field up under the same path, so the two stay in step.
const QString kProjectCode = QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code");

using TTableMember = TOVTable* TOVSupplyPlanDM::*;

// Bits, so that one spec can combine them, as WarehouseSupplyOrderTbl_ does.
enum TTableFlag : unsigned {
  kReadOnly = 1,
  kUDF = 2,
};

// A table of the module: its class, index, cache size (0: the default),
// flags and the fields it reads ("path" or "path=Label").
struct TTableSpec {
  // The module member that receives the created table; Construct and DestroyModule reach the table
  // through it again.
  TTableMember member;
  const char* name;
  const char* className;
  const char* indexName;
  int cacheSize;
  unsigned flags;
  QStringList fields;
};

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVSupplyPlanDM;
  // Static, so the specs are built on the first call and shared by later module instances. That
  // works because they hold pointers to members, not to the tables of one module.
  static const QString projectItem = QStringLiteral("warehouseItemP.") + kProjectCode + QStringLiteral("=Project");
  static const std::vector<TTableSpec> specs = {
      {&M::WarehouseSupplyOrderTbl_, "WarehouseSupplyOrderTbl_", "BOWarehouseSupplyOrder", "", 20, kReadOnly | kUDF,
       {"id", "code=Order Code", "warehouseItemP.warehouseP.siteP.code=Site", "warehouseItemP",
        "warehouseItemP.code=Item", "warehouseItemP.warehouseP.code=Warehouse", "dueDate=Due Date",
        "quantity=Quantity", "comment=Comment", "supplyingTransactionP", projectItem,
        "warehouseItemP.description=Item Description", "requestedDate=Recommended Due Date",
        "warehouseItemP.planningWarehouseItemGroupP.code=Planning WIG"}},
      {&M::ByProductTransactionsTbl_, "ByProductTransactionsTbl_", "BOSOStepSupplyTransaction", "", 20, kReadOnly,
       {"orderP.warehouseItemP.warehouseP.siteP.code=Site", "warehouseItemP", "warehouseItemP.code=Item",
        "warehouseItemP.UOM=UOM", "warehouseItemP.warehouseP.code=Warehouse", "quantity=Quantity", "orderP",
        "orderP.warehouseItemP.code=Producing Item", "orderP.[BOSupplyOrder].code=Producing Order Code",
        "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status=MO Status",
        "SOStepP.code=MO Step Code", "plannedDate=Planned End Date", "isByProduct", "code", "actualDate", "dueDate",
        "warehouseItemP.itemP", "SOStepP.plannedSupplyOrderP", "SOStepP.plannedSupplyOrderP.supplyingTransactionP",
        "SOStepP.plannedSupplyOrderP.[BOManufacturingOrder].warehouseItemP",
        "SOStepP.plannedSupplyOrderP.[BOManufacturingOrder].warehouseItemP.itemP", projectItem,
        "warehouseItemP.description=Item Description",
        "warehouseItemP.planningWarehouseItemGroupP.code=Planning WIG"}},
      {&M::MasterTbl_, "MasterTbl_", "", "", 0, kReadOnly, {}},
      {&M::LkpSiteTbl_, "LkpSiteTbl_", "BOSite", "primaryPV", 20, kReadOnly,
       {"code=Site", "description=Description"}},
      {&M::LkpItemTbl_, "LkpItemTbl_", "BOItem", "primaryPV", 20, kReadOnly, {"code=Item"}},
      {&M::LkpProjectTbl_, "LkpProjectTbl_", "BOProject", "", 0, 0, {"code", "description"}},
      {&M::LkpSupplyOrderTbl_, "LkpSupplyOrderTbl_", "BOSupplyOrder", "", 20, kReadOnly,
       {"cls", "code=Code", "warehouseItemP.itemP.code"}},
      {&M::LkpWarehouseFilterTbl_, "LkpWarehouseFilterTbl_", "BOWarehouse", "", 20, kReadOnly,
       {"code", "siteP.code", "description"}},
      {&M::LkpBuyerPlannerTbl_, "LkpBuyerPlannerTbl_", "BOBuyerPlanner", "primaryPV", 10, kReadOnly,
       {"code=Buyer/Planner", "uniqueCode", "description"}},
      {&M::MasterBuyerPlannerTable, "MasterBuyerPlannerTable", "BOBuyerPlanner", "", 0, 0,
       {"code", "description", "id"}},
      {&M::LkpPWIGTable, "LkpPWIGTable", "BOPlanningWarehouseItemGroup", "", 0, 0, {"code", "description"}},
      {&M::LkpSupplierTbl_, "LkpSupplierTbl_", "BOSupplier", "", 0, 0, {"code", "description"}},
      {&M::LkpBuyFromSupplierTbl_, "LkpBuyFromSupplierTbl_", "BOSupplier", "primaryPV", 20, kReadOnly,
       {"code=Code", "description=Name", "type"}},
      {&M::LkpShipFromSupplierTbl_, "LkpShipFromSupplierTbl_", "BOSupplier", "primaryPV", 20, kReadOnly,
       {"code", "description", "type"}},
      {&M::LkpMasterSiteTbl_, "LkpMasterSiteTbl_", "BOSite", "primaryPV", 20, kReadOnly, {"id", "code", "description"}},
      {&M::LkpDetailWarehouseTbl_, "LkpDetailWarehouseTbl_", "BOWarehouse", "warehousePV", 20, 0,
       {"code", "siteP", "siteP.code", "id", "description"}},
      {&M::LkpDetailWarehouseItemTbl_, "LkpDetailWarehouseItemTbl_", "BOWarehouseItem", "warehouseItemPV", 20,
       kReadOnly,
       {"code", "description", "UOM", "siteP", "siteP.code", "sourcingProcessPV.Count()", "warehouseP",
        "warehouseP.code", "defaultSourcingProcessP", "defaultSourcingProcessP.code", "id", kProjectCode}},
      {&M::LkpDetailWarehouseSKUItemTbl_, "LkpDetailWarehouseSKUItemTbl_", "BOWarehouseSKUItem", "warehouseItemPV",
       20, kReadOnly,
       {"code", "description", "leadTime", "standardCost", "UOM", "siteP", "siteP.code", "warehouseP",
        "warehouseP.code", "[BOProjectWarehouseSKUItem].projectP.code"}},
      {&M::LkpMasterItemTbl_, "LkpMasterItemTbl_", "BOItem", "primaryPV", 0, kReadOnly, {"id"}},
      {&M::LkpDistOriginSiteTbl_, "LkpDistOriginSiteTbl_", "BOWarehouseItem", "warehouseItemPV", 20,
       kReadOnly, {"siteP", "siteP.code", "siteP.description"}},
      {&M::LkpDistOriginWarehouseTbl_, "LkpDistOriginWarehouseTbl_", "BOWarehouseItem", "warehouseItemPV", 20,
       kReadOnly, {"warehouseP", "warehouseP.code", "siteP", "siteP.code", "warehouseP.description"}},
      {&M::LkpMasterWarehouseItemTbl_, "LkpMasterWarehouseItemTbl_", "BOWarehouseItem", "", 0, kReadOnly, {"id"}},
      {&M::LkpManufacturingProcessTbl_, "LkpManufacturingProcessTbl_", "BOManufacturingProcess", "sourcingProcessPV",
       20, kReadOnly, {"code", "description"}},
      {&M::LkpSubstitutionProcessTbl_, "LkpSubstitutionProcessTbl_", "BOManufacturingProcess", "sourcingProcessPV",
       20, kReadOnly, {"code", "description"}},
      {&M::WarehouseItemLinksTbl_, "WarehouseItemLinksTbl_", "BOWarehouseItem", "", 0, kReadOnly,
       {"itemP", "warehouseP", "siteP"}},
      {&M::LkpItemTable_, "LkpItemTable_", "BOItem", "", 0, 0, {"id"}},
      {&M::LkpDtlWarehouseItemTable_, "LkpDtlWarehouseItemTable_", "BOWarehouseItem", "warehouseItemPV", 0, 0,
       {"code", "id", "warehouseP", "siteP"}},
  };
  return specs;
}
// clang-format on

// The fields of the four editable order tables: path, type flags and the
// label in each table (purchase, manufacturing, distribution,
// substitution; nullptr: not in that table, "": without label).
enum TOrderFieldFlag : unsigned { kRequired = 1, kFieldRO = 2 };
struct TOrderFieldSpec {
  const char* path;
  unsigned flags;
  // A position is the order index used in Construct and must follow EditableOrderTables: the label
  // of quantity is "Qty to Receive" at 0 and "Qty to Process" at 1.
  std::array<const char*, 4> labels;
};

// clang-format off
const std::vector<TOrderFieldSpec>& OrderFieldSpecs() {
  // A null label leaves the field out of that table, so code that looks a field up by name must
  // ask the right table: transferTime exists for distribution orders only.
  static const std::vector<TOrderFieldSpec> specs = {
      {"id", kRequired | kFieldRO,
       {"Purchase Order", "Manufacturing Order", "Distribution Order", "Substitution Order"}},
      {"code", kRequired, {"Order Code", "Order Code", "Order Code", "Order Code"}},
      {"status", kRequired, {"Status", "Status", "Status", "Status"}},
      {"totalQty", kFieldRO, {"Total Qty", "Total Qty", "Total Qty", "Total Qty"}},
      {"quantity", kRequired, {"Qty to Receive", "Qty to Process", "Qty to Receive", "Qty To Process"}},
      {"qtyInProcess", kFieldRO, {nullptr, "Qty in Process", "Qty in Transit", "Qty in Process"}},
      {"qtySupplied", kFieldRO, {"Received Qty", "Processed Qty", "Qty Received", "Processed Qty"}},
      {"qtyToShip", kFieldRO, {nullptr, nullptr, "Qty to Ship", nullptr}},
      {"dueStartDate", 0, {nullptr, "Due Start Date", "Due Start Date", "Due Start Date"}},
      {"dueDate", kRequired, {"Due Date", "Due End Date", "Due End Date", "Due End Date"}},
      {"actualDate", kFieldRO, {"Actual Date", "Actual Date", "Actual Date", "Actual Date"}},
      {"actualStartDate", kFieldRO, {nullptr, "", "", ""}},
      {"plannedStartDate", 0, {"", "Planned Start Date", "Planned Start Date", "Planned Start Date"}},
      {"plannedEndDate", 0, {"Planned End Date", "Planned End Date", "Planned End Date", "Planned End Date"}},
      {"requestedDate", 0,
       {"Recommended Due Date", "Recommended Due Date", "Recommended Due Date", "Recommended Due Date"}},
      {"targetDate", 0, {"Target Date", "Target Date", "Target Date", "Target Date"}},
      {"lateness", kFieldRO, {"Lateness", "Lateness", "Lateness", "Lateness"}},
      {"userPriority", kRequired, {"User Priority", "User Priority", "User Priority", "User Priority"}},
      {"planningPriority", kRequired,
       {"Inherited Priority", "Inherited priority", "Inherited Priority", "Inherited Priority"}},
      {"supplyingTransactionP", kFieldRO,
       {"Supplying Transaction", "Supplying Transaction", "Supplying Transaction", "Supplying Transaction"}},
      {"SOChangeRcmPV.Count()", kFieldRO, {"Recommendations", "Recommendations", "Recommendations", "Recommendations"}},
      {"warehouseItemP", kRequired, {"Item", "Item", "Item", "Item"}},
      {"warehouseItemP.code", kFieldRO, {"Item", "Item", "Item", "Item"}},
      {"warehouseItemP.description", kFieldRO,
       {"Item Description", "Item Description", "Item Description", "Item Description"}},
      {"warehouseItemP.UOM", kFieldRO, {"UOM", "UOM", "UOM", "UOM"}},
      {"warehouseItemP.warehouseP", kFieldRO, {"Warehouse ID", "Warehouse", "To Warehouse", "Warehouse"}},
      {"warehouseItemP.warehouseP.code", kFieldRO, {"Warehouse", "Warehouse", "To Warehouse", "Warehouse"}},
      {"warehouseItemP.warehouseP.siteP", 0, {"Site ID", "Site", "To Site ID", "Site"}},
      {"warehouseItemP.warehouseP.siteP.code", kFieldRO, {"Site", "Site", "To Site", "Site"}},
      {"warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", kFieldRO,
       {"Project", "Project", "Project", "Project"}},
      {"warehouseItemP.planningWarehouseItemGroupP.code", kFieldRO,
       {"Planning WIG", "Planning WIG", "Planning WIG", "Planning WIG"}},
      // One table only.
      {"purchasePrice", 0, {"Purchase Price", nullptr, nullptr, nullptr}},
      {"warehouseItemP.leadTime", kFieldRO, {"", nullptr, nullptr, nullptr}},
      {"supplierBuyFromP", kRequired, {"Buy-from", nullptr, nullptr, nullptr}},
      {"supplierBuyFromP.code", 0, {"Buy-from Supplier", nullptr, nullptr, nullptr}},
      {"supplierShipFromP", 0, {"Ship-from", nullptr, nullptr, nullptr}},
      {"supplierShipFromP.code", 0, {"Ship-from Supplier", nullptr, nullptr, nullptr}},
      {"dueOrderDate", kFieldRO, {"Ordering Date (Due)", nullptr, nullptr, nullptr}},
      {"plannedOrderDate", kFieldRO, {"Ordering Date (Planned)", nullptr, nullptr, nullptr}},
      {"changedDeliveryDate", kFieldRO, {"ERP Changed Delivery Date", nullptr, nullptr, nullptr}},
      {"confirmedDeliveryDate", kFieldRO, {"ERP Confirmed Delivery Date", nullptr, nullptr, nullptr}},
      {"plannedDeliveryDate", kFieldRO, {"ERP Planned Delivery Date", nullptr, nullptr, nullptr}},
      {"sourcingProcessP", 0, {nullptr, "", nullptr, ""}},
      {"sourcingProcessP.code", kFieldRO, {nullptr, "Sourcing Process", nullptr, "Sourcing Process"}},
      {"warehouseItemP.ERPItemType", kFieldRO, {nullptr, "ERP Item Type", nullptr, nullptr}},
      {"transferTime", 0, {nullptr, nullptr, "Transfer Time", nullptr}},
      {"warehouseItemP.itemP", kFieldRO, {nullptr, nullptr, "Generic Item ID", nullptr}},
      {"warehouseItemDistributionOriginP", kRequired, {nullptr, nullptr, "From Warehouse", nullptr}},
      {"warehouseItemDistributionOriginP.siteP", kFieldRO, {nullptr, nullptr, "", nullptr}},
      {"warehouseItemDistributionOriginP.siteP.code", 0, {nullptr, nullptr, "From Site", nullptr}},
      {"warehouseItemDistributionOriginP.warehouseP", kFieldRO, {nullptr, nullptr, "From Warehouse ID", nullptr}},
      {"warehouseItemDistributionOriginP.warehouseP.code", 0, {nullptr, nullptr, "From Warehouse", nullptr}},
      {"warehouseItemSubstitutForP.uniqueCode", kFieldRO, {nullptr, nullptr, nullptr, "Substitute From"}},
  };
  return specs;
}
// clang-format on

struct TOrderTableSpec {
  TTableMember member;
  const char* name;
  const char* className;
};
// Tells the resource builder below which tables to create. The order index used in the rest of the
// module comes from EditableOrderTables, not from this array.
const std::array<TOrderTableSpec, 4> kEditableOrderTables = {{
    {&TOVSupplyPlanDM::PurchaseOrderTbl_, "PurchaseOrderTbl_", "BOPurchaseOrder"},
    {&TOVSupplyPlanDM::ManufacturingOrderTbl_, "ManufacturingOrderTbl_", "BOManufacturingOrder"},
    {&TOVSupplyPlanDM::DistributionOrderTbl_, "DistributionOrderTbl_", "BODistributionOrder"},
    {&TOVSupplyPlanDM::SubstitutionOrderTbl_, "SubstitutionOrderTbl_", "BOSubstitutionOrder"},
}};

// "path=Label" split.
std::pair<QString, QString> PathAndLabel(const QString& field) {
  // The first equals sign separates: "dueDate=Due Date" gives dueDate and Due Date, while "id"
  // gives id and an empty label, for which Construct sets no display label.
  const int at = field.indexOf(u'=');
  return at < 0 ? std::pair{field, QString()} : std::pair{field.left(at), field.mid(at + 1)};
}

// Adds a lookup field to table that shows the text belonging to the number in keyField. The
// component name must begin with the table's name, because the field name is cut from it.
TStringField* MakeStatusLookup(TOVSupplyPlanDM& module, TOVTable& table, const QString& name, const QString& keyField,
                               const QString& label, TDataSet* lookup) {
  auto* field = MakeComponent<TStringField>(module, name);
  // For the table PurchaseOrderTbl_, the name PurchaseOrderTbl_StatusLkp leaves the field name
  // StatusLkp.
  field->SetFieldName(name.mid(table.Name().size()));
  field->SetFieldKind(fkLookup);
  field->SetSize(100);
  field->SetLookupDataSet(lookup);
  field->SetKeyFields(keyField);
  // ID and String are columns of the lookup data set. LookupFieldSetText goes the other way
  // through the same two settings, from the text to the key.
  field->SetLookupKeyFields(QStringLiteral("ID"));
  field->SetLookupResultField(QStringLiteral("String"));
  field->SetDisplayLabel(label);
  // The field joins the table last, once its kind, key and lookup settings are complete.
  field->SetDataSet(&table);
  return field;
}

// One condition field op value, the filter emptied first.
void SetOnlyCondition(TOVTable& table, const QString& field, TOVAPIConditionOperator op, const OleVariant& value) {
  table.Filter().Clear();
  TOVFieldFilterNode* node = table.Filter().Add();
  node->SetFieldName(field);
  node->Operator = op;
  node->SetFieldValue(value);
}

// Closes the table on every way out.
struct TCloseOnExit {
  TOVTable& table;
  ~TCloseOnExit() { table.Close(); }
};

// Creates the module's components and links them to each other. Construct adds fields and handlers
// afterwards and relies on the members assigned here.
const TFormResourceRegistration supplyPlanModuleResource(TOVSupplyPlanDM::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVSupplyPlanDM&>(instance);
  for (const TOrderTableSpec& spec : kEditableOrderTables) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetRecordCacheSize(20);
    table->SetUserDefinedFields(true);
    table->SetAutoCommit(true);
    module.*spec.member = table;
  }
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(spec.flags & kReadOnly);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    if (spec.flags & kUDF) table->SetUserDefinedFields(true);
    module.*spec.member = table;
  }
  // A detail table is linked to its master through a data source, so the master tables get one
  // each.
  auto source = [&module](const char* name, TOVTable* table) {
    auto* made = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
    made->SetDataSet(table);
    return made;
  };
  module.MasterDtSrc = source("MasterDtSrc", module.MasterTbl_);
  module.MasterBuyerPlannerDataSource = source("MasterBuyerPlannerDataSource", module.MasterBuyerPlannerTable);
  module.LkpMasterSiteDtSrc = source("LkpMasterSiteDtSrc", module.LkpMasterSiteTbl_);
  module.LkpDetailWarehouseDtSrc = source("LkpDetailWarehouseDtSrc", module.LkpDetailWarehouseTbl_);
  module.LkpMasterItemDtSrc = source("LkpMasterItemDtSrc", module.LkpMasterItemTbl_);
  module.LkpMasterWarehouseItemDtSrc = source("LkpMasterWarehouseItemDtSrc", module.LkpMasterWarehouseItemTbl_);
  module.LkpItemDtSrc = source("LkpItemDtSrc", module.LkpItemTable_);

  // These links form a chain: the current site limits the warehouses, and the current warehouse
  // limits the two warehouse item tables.
  module.LkpDetailWarehouseTbl_->SetMasterSource(module.LkpMasterSiteDtSrc);
  module.LkpDetailWarehouseItemTbl_->SetMasterSource(module.LkpDetailWarehouseDtSrc);
  module.LkpDetailWarehouseSKUItemTbl_->SetMasterSource(module.LkpDetailWarehouseDtSrc);
  // Both origin tables follow the item table, so they hold the warehouse items of the current item
  // and, through those, its sites and warehouses.
  module.LkpDistOriginSiteTbl_->SetMasterSource(module.LkpMasterItemDtSrc);
  module.LkpDistOriginWarehouseTbl_->SetMasterSource(module.LkpMasterItemDtSrc);
  module.LkpManufacturingProcessTbl_->SetMasterSource(module.LkpMasterWarehouseItemDtSrc);
  module.LkpSubstitutionProcessTbl_->SetMasterSource(module.LkpMasterWarehouseItemDtSrc);
  // ItemIsStockedAt depends on this link: once LkpItemTable_ stands on an item, this table holds
  // only the warehouse items of that item.
  module.LkpDtlWarehouseItemTable_->SetMasterSource(module.LkpItemDtSrc);
  // A code used by warehouses of several sites is listed once.
  module.LkpWarehouseFilterTbl_->DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  module.LkpWarehouseFilterTbl_->SortFields().Add()->SetFieldName(QStringLiteral("code"));
  module.LkpDetailWarehouseTbl_->SortFields().Add()->SetFieldName(QStringLiteral("code"));
  // The rows are warehouse items, so a site that stocks the item in two warehouses would otherwise
  // be listed twice.
  module.LkpDistOriginSiteTbl_->DistinctFields().Add()->SetFieldName(QStringLiteral("siteP"));

  // The keys must equal the status values of the orders, since the lookup fields match on them and
  // LookupFieldSetText writes them back.
  auto* actual = MakeComponent<TOVLookupDataSet>(module, QStringLiteral("ActualPlan_SupplyOrderStatusLookupDtSt"));
  actual->AddLookupValue(1, QStringLiteral("Planned"));
  actual->AddLookupValue(2, QStringLiteral("Firm Planned"));
  actual->AddLookupValue(3, QStringLiteral("Confirmed"));
  module.ActualPlan_SupplyOrderStatusLookupDtSt = actual;
  auto* scenario =
      MakeComponent<TOVEnumWithIDLookupDataSet>(module, QStringLiteral("Scenario_SupplyOrderStatusLookupDtSt"));
  // Key order lists the statuses by number rather than by text.
  scenario->SetSortOrder(ovlsoKey);
  module.Scenario_SupplyOrderStatusLookupDtSt = scenario;
  module.ClassTypeRscStrDtSt = MakeComponent<TOVRscStringDataSet>(module, QStringLiteral("ClassTypeRscStrDtSt"));
  module.ClassTypeRscStrDtSt->SetBaseRscID(700);

  auto* ram = MakeComponent<TOVRAMTable>(module, QStringLiteral("LkpWarehouseItemRAMTable_"));
  // ID is the one integer column; the others are strings limited to 250 bytes.
  // FillWarehouseItemList writes the columns by these names, so both places have to change
  // together.
  for (const char* name : {"Code", "Description", "Site", "Warehouse", "ID", "Project"}) {
    TOVRAMFieldDef* def = ram->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(name));
    if (qstrcmp(name, "ID") == 0) {
      def->SetDataType(ovrftInteger);
    } else {
      def->SetDataType(ovrftString);
      def->SetByteSize(250);
    }
  }
  module.LkpWarehouseItemRAMTable_ = ram;
  auto* list = MakeComponent<TOVMemoryDataset>(module, QStringLiteral("LkpWarehouseItemRAMDataSet_"));
  list->SetRAMTable(ram);
  list->SetSortedField(QStringLiteral("Code"));
  module.LkpWarehouseItemRAMDataSet_ = list;
});

}  // namespace

// The order of the steps matters: fields are added before code looks them up by name, the special
// read-only flags are set before the loop that attaches the validators reads them, and the edit
// masks come after the last field.
void TOVSupplyPlanDM::Construct() {
  TOVDataModule::Construct();
  const std::array<TOVTable*, kEditableOrders> editable = EditableOrderTables();
  for (int order = 0; order < kEditableOrders; ++order) {
    TOVTable& table = *editable[order];
    for (const TOrderFieldSpec& spec : OrderFieldSpecs()) {
      const char* label = spec.labels[order];
      if (!label) continue;
      TField* field = table.AddFieldByName(QString::fromLatin1(spec.path));
      field->SetRequired(spec.flags & kRequired);
      // The flag only switches read-only on; a field without it keeps the state it was created
      // with.
      if (spec.flags & kFieldRO) field->SetReadOnly(true);
      if (*label) field->SetDisplayLabel(QString::fromLatin1(label));
    }
  }
  // The flags in the specs apply to all four tables alike, so a restriction for some of them is
  // added here. It also keeps these fields out of the validator loop below.
  PurchaseOrderTbl_->FieldByName(QStringLiteral("planningPriority"))->SetReadOnly(true);
  for (TOVTable* table : {ManufacturingOrderTbl_, DistributionOrderTbl_, SubstitutionOrderTbl_})
    table->FieldByName(QStringLiteral("requestedDate"))->SetReadOnly(true);

  for (const TTableSpec& spec : TableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    table.SetIndexName(QString::fromLatin1(spec.indexName));
    for (const QString& entry : spec.fields) {
      const auto [path, label] = PathAndLabel(entry);
      TField* field = table.AddFieldByName(path);
      if (field && !label.isEmpty()) field->SetDisplayLabel(label);
    }
  }
  // Without this condition the table would list other step supply transactions beside the
  // by-products. ResetOrderFilters clears the filter and has to add the condition again.
  AddOVFilter(*ByProductTransactionsTbl_, QStringLiteral("isByProduct"), ovapicoEqual, true);

  // Lookups, calculated flags and texts.
  const std::array<TStringField**, kEditableOrders> statusLookups = {
      &PurchaseOrderTbl_StatusLkp, &ManufacturingOrderTbl_StatusLkp, &DistributionOrderTbl_StatusLkp,
      &SubstitutionOrderTbl_StatusLkp};
  // All four lookups use the actual plan's list of three; StatusLkpGetText supplies the text of a
  // status missing there.
  for (int order = 0; order < kEditableOrders; ++order)
    *statusLookups[order] =
        MakeStatusLookup(*this, *editable[order], editable[order]->Name() + QStringLiteral("StatusLkp"), kStatus,
                         QStringLiteral("Status"), ActualPlan_SupplyOrderStatusLookupDtSt);
  TField* moStatus = ByProductTransactionsTbl_->FieldByName(
      QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOManufacturingOrder].status"));
  // This lookup uses the enumeration, because the producing order can have a status outside the
  // list of three.
  ByProductTransactionsTbl_MOStatusLkp =
      MakeStatusLookup(*this, *ByProductTransactionsTbl_, QStringLiteral("ByProductTransactionsTbl_MOStatusLkp"),
                       moStatus->FieldName(), QStringLiteral("MO Status"), Scenario_SupplyOrderStatusLookupDtSt);
  for (TStringField* lookup :
       {PurchaseOrderTbl_StatusLkp, ManufacturingOrderTbl_StatusLkp, DistributionOrderTbl_StatusLkp,
        SubstitutionOrderTbl_StatusLkp, ByProductTransactionsTbl_MOStatusLkp}) {
    // One pair of handlers serves all five lookups, since each finds its number field through the
    // sender's KeyFields.
    lookup->OnGetText = [this](TField* f, QString& t, bool d) { StatusLkpGetText(f, t, d); };
    lookup->OnSetText = [this](TField* f, const QString& t) { LookupFieldSetText(f, t); };
  }
  // A status chosen in the lookup arrives as a change of the status itself.
  ManufacturingOrderTbl_->FieldByName(kStatus)->OnChange = [this](TField* f) {
    ManufacturingOrderTbl_StatusLkpChange(f);
  };
  // Changes only the displayed text; the stored id stays a plain integer.
  ManufacturingOrderTbl_->FieldByName(QStringLiteral("id"))->OnGetText = [this](TField* f, QString& t, bool d) {
    ManufacturingOrderTbl_idGetText(f, t, d);
  };
  DistributionOrderTbl_transferDelay = DistributionOrderTbl_->FieldByName(QStringLiteral("transferTime"));
  DistributionOrderTbl_transferDelay->OnGetText = [this](TField* f, QString& t, bool d) {
    TransferTimeGetText(f, t, d);
  };
  DistributionOrderTbl_transferDelay->OnSetText = [this](TField* f, const QString& t) { TransferTimeSetText(f, t); };
  ByProductTransactionsTbl_->FieldByName(QStringLiteral("quantity"))->OnGetText =
      [this](TField* f, QString& t, bool d) { ByProductQuantityGetText(f, t, d); };
  // Not stored anywhere: LkpDetailWarehouseItemTbl_CalcFields computes both flags for a row, and
  // FillWarehouseItemList uses them to choose rows.
  for (const char* name : {"CalcIsInFromWarehouse", "CalcIsInFromSite"}) {
    auto* flag =
        MakeComponent<TBooleanField>(*this, QStringLiteral("LkpDetailWarehouseItemTbl_") + QLatin1String(name));
    flag->SetFieldName(QString::fromLatin1(name));
    flag->SetFieldKind(fkCalculated);
    flag->SetDataSet(LkpDetailWarehouseItemTbl_);
  }
  LkpDetailWarehouseItemTbl_->OnCalcFields = [this](TDataSet* d) { LkpDetailWarehouseItemTbl_CalcFields(d); };

  // Events of the editable order tables.
  for (int order = 0; order < kEditableOrders; ++order) {
    TOVTable& table = *editable[order];
    // Records the status before the user can change it. FieldValidate judges the edit by this
    // value, and a refused status change of a manufacturing order returns to it.
    table.BeforeEdit = [this, order](TDataSet*) { StoreStatusBeforeEdit(TEditableOrder(order)); };
    // A new order's status to go back to is the one it was made with, not that of an order edited before.
    table.AfterInsert = [this, order](TDataSet*) { StoreStatusBeforeEdit(TEditableOrder(order)); };
    table.BeforePost = [this](TDataSet* d) { OVTableBeforePost(d); };
    table.AfterPost = [this](TDataSet* d) { OVTableAfterPost(d); };
    table.OnPostError = [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { Tbl_PostError(d, e, a); };
    table.BeforeDelete = [this](TDataSet* d) { Tbl_BeforeDelete(d); };
    for (int f = 0; f < table.FieldCount(); ++f) {
      TField* field = table.Fields()[f];
      // Only writable data fields without a validator of their own get the check. A lookup field
      // needs none: its text handler writes into the status field, which has the check itself.
      if (!field->ReadOnly() && !field->OnValidate && field->FieldKind() == fkData)
        field->OnValidate = [this, order](TField* sender) { FieldValidate(TEditableOrder(order), sender); };
    }
    table.SetReadOnly(GetReadOnly());
  }
  for (TOVTable* table : {PurchaseOrderTbl_, ManufacturingOrderTbl_, DistributionOrderTbl_})
    table->OnNewRecord = [this](TDataSet* d) { SupplyOrderTbl_NewRecord(d); };

  // Walks all components of the module, so it has to run after the last field was added. Date
  // fields of both order and lookup tables get the same mask.
  const QString mask = GetSysDateTimeMask();
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* dataSet = dynamic_cast<TDataSet*>(Components(i)))
      for (int f = 0; f < dataSet->FieldCount(); ++f)
        if (auto* field = dynamic_cast<TDateTimeField*>(dataSet->Fields()[f])) field->SetEditMask(mask);

  // Type 2 is left out of the buy-from list and type 1 out of the ship-from list; a supplier of
  // another type, such as 0, appears in both.
  SetOnlyCondition(*LkpBuyFromSupplierTbl_, QStringLiteral("type"), ovapicoNotEqual, 2);
  SetOnlyCondition(*LkpShipFromSupplierTbl_, QStringLiteral("type"), ovapicoNotEqual, 1);
}

// Closes the tables while the members still point to them and only then lets the base class
// finish. The null tests, here and in CloseOrderTables, cover members that were never assigned.
void TOVSupplyPlanDM::DestroyModule() {
  CloseOrderTables();
  for (const TTableSpec& spec : TableSpecs())
    if (TOVTable* table = this->*spec.member) table->Close();
  TOVDataModule::DestroyModule();
}

// ---- The applet

TOVSupplyPlanOwner* TOVSupplyPlanDM::Applet() {
  // Looked up anew on each call rather than kept. The result is null without a contained form, and
  // also when the form does not implement TOVSupplyPlanOwner.
  TOVContainedForm* form = GetContainedForm();
  return form ? dynamic_cast<TOVSupplyPlanOwner*>(form) : nullptr;
}

// Without an owner the plan counts as not actual, so the checks on released orders that depend on
// it do nothing.
bool TOVSupplyPlanDM::IsActualPlan() {
  TOVSupplyPlanOwner* applet = Applet();
  return applet && applet->IsActualPlan();
}

// Decides whether the user is asked about released orders. Without a session the answer is false,
// and no question appears.
bool TOVSupplyPlanDM::StatusAccessible(TOVTable& table) {
  const ComPtr<IOVSession> session = GetSession();
  return session && session->GetFieldAccess(table.GetClassID(), kStatus) != kNoAccess;
}

// Defines the order index: 0 purchase, 1 manufacturing, 2 distribution, 3 substitution. The labels
// in OrderFieldSpecs, the status lookups in Construct, TEditableOrder and m_statusBeforeEdit
// depend on this sequence.
std::array<TOVTable*, TOVSupplyPlanDM::kEditableOrders> TOVSupplyPlanDM::EditableOrderTables() const {
  return {PurchaseOrderTbl_, ManufacturingOrderTbl_, DistributionOrderTbl_, SubstitutionOrderTbl_};
}

// Other gives null, and OpenActiveOrderTable then opens nothing.
TOVTable* TOVSupplyPlanDM::OrderTableOf(TOVSupplyOrderPage page) const {
  switch (page) {
    case TOVSupplyOrderPage::Purchase:
      return PurchaseOrderTbl_;
    case TOVSupplyOrderPage::Manufacturing:
      return ManufacturingOrderTbl_;
    case TOVSupplyOrderPage::Distribution:
      return DistributionOrderTbl_;
    case TOVSupplyOrderPage::Warehouse:
      return WarehouseSupplyOrderTbl_;
    case TOVSupplyOrderPage::ByProducts:
      return ByProductTransactionsTbl_;
    case TOVSupplyOrderPage::Substitution:
      return SubstitutionOrderTbl_;
    case TOVSupplyOrderPage::Other:
      break;
  }
  return nullptr;
}

// ---- Operations

void TOVSupplyPlanDM::CloseOrderTables() {
  for (TOVTable* table : {PurchaseOrderTbl_, ManufacturingOrderTbl_, DistributionOrderTbl_, WarehouseSupplyOrderTbl_,
                          ByProductTransactionsTbl_, SubstitutionOrderTbl_})
    if (table) table->Close();
}

// Opens only the table of the page in view, so the orders of the other pages are not read yet.
// Tables that are already open stay open.
void TOVSupplyPlanDM::OpenActiveOrderTable() {
  TOVSupplyPlanOwner* applet = Applet();
  if (!applet) return;
  if (TOVTable* table = OrderTableOf(applet->ActiveOrderPage())) table->Open();
}

// Does nothing when the applet's creation flags are exactly kRestoringPairFlags; the tables then
// stay closed until another call opens them.
void TOVSupplyPlanDM::OpenOrderTableAtCreation() {
  TOVSupplyPlanOwner* applet = Applet();
  if (!applet || applet->CreationFlags() == kRestoringPairFlags) return;
  try {
    OpenActiveOrderTable();
  } catch (Exception& error) {
    // The exception is caught by reference and passed on with a bare throw, so the caller receives
    // the same object, with its type intact and the sentence added.
    error.SetMessage(error.Message() + QStringLiteral(" Can't open all data sets!"));
    throw;
  }
}

// Drops the filters of the six order tables and reopens the ones that were open. With purchase
// orders and by-products open, both are closed, all filters are cleared, and then the by-products
// and the purchase orders open again; the other four stay closed.
void TOVSupplyPlanDM::ResetOrderFilters() {
  const std::array<TOVTable*, 6> tables = {PurchaseOrderTbl_,        ManufacturingOrderTbl_,    DistributionOrderTbl_,
                                           WarehouseSupplyOrderTbl_, ByProductTransactionsTbl_, SubstitutionOrderTbl_};
  // The state has to be noted before Close, because Active would report false afterwards.
  std::array<bool, 6> wasOpen{};
  for (size_t i = 0; i < tables.size(); ++i) {
    wasOpen[i] = tables[i]->Active();
    tables[i]->Close();
    tables[i]->Filter().Clear();
  }
  // This condition belongs to the table itself rather than to a filter the user chose, so it must
  // be back before the table reopens.
  AddOVFilter(*ByProductTransactionsTbl_, QStringLiteral("isByProduct"), ovapicoEqual, true);
  // Counts from 5 down to 0: the test sees the old value and the body the reduced one, so the
  // unsigned index does not wrap inside the loop.
  for (size_t i = tables.size(); i-- > 0;)
    if (wasOpen[i]) tables[i]->Open();
}

// Asks the enumeration instead of the actual plan's list, so that Released has a text too.
QString TOVSupplyPlanDM::GetStatusText(int32_t status) {
  return Scenario_SupplyOrderStatusLookupDtSt->LookupKey(status);
}

// Without a language service the text is empty, and the dialogs and exceptions built on it still
// appear.
QString TOVSupplyPlanDM::Message(int32_t id) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Records an exception that the caller swallows. Without a trace service nothing is written.
void TOVSupplyPlanDM::TraceFailure(const QString& operation, const std::exception& error) {
  if (const ComPtr<IOVTraceService> trace = GetTraceService())
    trace->Trace(
        1, QStringLiteral("TOVSupplyPlanDM.") + operation + QStringLiteral(" : ") + QString::fromUtf8(error.what()));
}

// Goes from a warehouse item to its item through the links table. An unknown record, a null item
// and a failure all give COVAPIInvalidRecordID. A failure is traced instead of thrown, so the
// calculated fields that call this need to test only for that id.
int32_t TOVSupplyPlanDM::GetItemOfWarehouseItem(int32_t warehouseItemID) {
  if (warehouseItemID == COVAPIInvalidRecordID) return COVAPIInvalidRecordID;
  TOVTable& links = *WarehouseItemLinksTbl_;
  try {
    // Declared inside the try block, so the table is already closed when the catch block runs, as
    // well as after each return.
    TCloseOnExit closing{links};
    links.Close();
    // The table is shared with FindWarehouseItem; a condition left in its filter could hide the
    // wanted record.
    links.Filter().Clear();
    links.Open();
    if (links.IsEmpty() || !links.FindRecordID(warehouseItemID)) return COVAPIInvalidRecordID;
    TField* item = links.FieldByName(QStringLiteral("itemP"));
    return item->IsNull() ? COVAPIInvalidRecordID : item->AsInteger();
  } catch (const std::exception& error) {
    TraceFailure(QStringLiteral("GetItemOfWarehouseItem"), error);
    return COVAPIInvalidRecordID;
  }
}

// The opposite direction of GetItemOfWarehouseItem: from an item and a warehouse to the warehouse
// item that joins them. If several match, the first one counts.
int32_t TOVSupplyPlanDM::FindWarehouseItem(int32_t itemID, int32_t warehouseID) {
  if (itemID == COVAPIInvalidRecordID || warehouseID == COVAPIInvalidRecordID) return COVAPIInvalidRecordID;
  TOVTable& links = *WarehouseItemLinksTbl_;
  // Also removes the two conditions set below, which TCloseOnExit would leave behind. The table is
  // closed before its filter changes.
  struct TResetOnExit {
    TOVTable& table;
    ~TResetOnExit() {
      table.Close();
      table.Filter().Clear();
    }
  };
  try {
    TResetOnExit resetting{links};
    links.Close();
    links.Filter().Clear();
    AddOVFilter(links, QStringLiteral("itemP"), ovapicoEqual, itemID);
    AddOVFilter(links, QStringLiteral("warehouseP"), ovapicoEqual, warehouseID);
    links.Open();
    if (links.IsEmpty()) return COVAPIInvalidRecordID;
    links.First();
    return links.GetRecordID();
  } catch (const std::exception& error) {
    TraceFailure(QStringLiteral("FindWarehouseItem"), error);
    return COVAPIInvalidRecordID;
  }
}

// Positions the item table, which limits the linked warehouse items to that item, and then
// searches them for the place. Both tables stay open afterwards, so later calls need not open them
// again.
bool TOVSupplyPlanDM::ItemIsStockedAt(int32_t itemID, const QString& placeField, int32_t placeID) {
  LkpItemTable_->Open();
  LkpDtlWarehouseItemTable_->Open();
  // An unknown item has to stop here, since the linked table would not show the rows of that item
  // and the search could match another one.
  if (!LkpItemTable_->FindRecordID(itemID)) return false;
  return LkpDtlWarehouseItemTable_->Locate(placeField, placeID, {});
}

bool TOVSupplyPlanDM::ItemIsStockedInWarehouse(int32_t itemID, int32_t warehouseID) {
  return ItemIsStockedAt(itemID, QStringLiteral("warehouseP"), warehouseID);
}

bool TOVSupplyPlanDM::ItemIsStockedInSite(int32_t itemID, int32_t siteID) {
  return ItemIsStockedAt(itemID, QStringLiteral("siteP"), siteID);
}

// The module keeps the number as given for its own texts, even without an applet. Only the
// applet's edits get the limited value: 300 becomes 255 and -1 becomes 0.
void TOVSupplyPlanDM::SetDecimals(int32_t decimals) {
  m_decimals = decimals;
  if (TOVSupplyPlanOwner* applet = Applet()) {
    applet->SetLatenessDecimals(std::clamp(decimals, 0, 255));
    applet->RepaintOrderGrids();
  }
}

// Stored transfer times do not change with the unit, only their text, so repainting the grids is
// enough.
void TOVSupplyPlanDM::SetDurationUnit(TOVDurUnit unit) {
  m_durationUnit = unit;
  if (TOVSupplyPlanOwner* applet = Applet()) applet->RepaintOrderGrids();
}

// Rebuilds the in-memory list of destinations from the rows LkpDetailWarehouseItemTbl_ holds at
// this moment. It does not open that table or move its master, so the caller must have done both.
void TOVSupplyPlanDM::FillWarehouseItemList() {
  StartBusy();
  // The destructor ends the busy state even if reading or copying a row throws.
  struct TEndBusy {
    TOVSupplyPlanDM& module;
    ~TEndBusy() { module.EndBusy(); }
  } ending{*this};
  TOVMemoryDataset& list = *LkpWarehouseItemRAMDataSet_;
  list.Open();
  list.First();
  while (!list.IsEmpty()) list.Delete();
  TOVTable& items = *LkpDetailWarehouseItemTbl_;
  for (items.First(); !items.Eof(); items.Next()) {
    // One flag is enough to keep a row; only an item found neither in the origin warehouse nor in
    // the origin site is left out.
    if (!items.FieldByName(QStringLiteral("CalcIsInFromWarehouse"))->AsBoolean() &&
        !items.FieldByName(QStringLiteral("CalcIsInFromSite"))->AsBoolean())
      continue;
    list.Append();
    // Keeps the record id of the warehouse item, so that a row chosen from the list can be traced
    // back to it.
    list.FieldByName(QStringLiteral("ID"))->SetAsInteger(items.GetRecordID());
    list.FieldByName(QStringLiteral("Code"))->SetAsString(items.FieldByName(QStringLiteral("code"))->AsString());
    list.FieldByName(QStringLiteral("Description"))
        ->SetAsString(items.FieldByName(QStringLiteral("description"))->AsString());
    list.FieldByName(QStringLiteral("Site"))->SetAsString(items.FieldByName(QStringLiteral("siteP.code"))->AsString());
    list.FieldByName(QStringLiteral("Warehouse"))
        ->SetAsString(items.FieldByName(QStringLiteral("warehouseP.code"))->AsString());
    list.FieldByName(QStringLiteral("Project"))->SetAsString(items.FieldByName(kProjectCode)->AsString());
    list.Post();
  }
  list.First();
}

// EAbort is the silent exception of the VCL: it stops the operation that raised the event without
// showing an error.
void TOVSupplyPlanDM::AbortEvent(TDataSet*) { throw EAbort(); }

// Turns the text of a lookup field into its key and writes that into the number field of the same
// record. In the actual plan's list "Confirmed" is found under key 3, so status becomes 3 and its
// own validation and change handlers run. A text without a match leaves the record unchanged.
void TOVSupplyPlanDM::LookupFieldSetText(TField* sender, const QString& text) {
  TDataSet* lookup = sender->LookupDataSet();
  if (!lookup) return;
  if (!lookup->Active()) lookup->Open();
  if (!lookup->Locate(sender->LookupResultField(), text, {})) return;
  sender->DataSet()
      ->FieldByName(sender->KeyFields())
      ->SetAsInteger(lookup->FieldByName(sender->LookupKeyFields())->AsInteger());
}

// ---- Handlers

void TOVSupplyPlanDM::StoreStatusBeforeEdit(TEditableOrder order) {
  // A null status is kept as 0, which equals none of the status constants, so such an order does
  // not count as released.
  TField* status = EditableOrderTables()[order]->FieldByName(kStatus);
  m_statusBeforeEdit[order] = status->IsNull() ? 0 : uint8_t(status->AsInteger());
}

// Stops changes to an order that was Released when its edit began. The stored status counts, not
// the current one: an order going from 3 to 4 can still be changed in the same edit, and the
// question follows when it is posted.
void TOVSupplyPlanDM::FieldValidate(TEditableOrder order, TField* sender) {
  if (!IsActualPlan() || m_statusBeforeEdit[order] != kReleased) return;
  TDataSet* table = sender->DataSet();
  // A new record is in the insert state and passes, as does a change made outside an edit.
  if (table->State() != dsEdit) return;
  // Cancel discards the whole edit before the exception, so the record does not stay open with
  // values that may not be saved.
  table->Cancel();
  throw Exception(Message(12446));
}

// Unlike FieldValidate this looks at the current status, so it catches an order the user has just
// set to Released.
void TOVSupplyPlanDM::OVTableBeforePost(TDataSet* dataSet) {
  auto* table = dynamic_cast<TOVTable*>(dataSet);
  if (table && table->State() == dsEdit && IsActualPlan() && StatusAccessible(*table) &&
      table->FieldByName(kStatus)->AsInteger() == kReleased &&
      LocMessageDlg(Message(12480), mtWarning, {mbYes, mbNo}, 0) == mrNo) {
    // Leaves edit mode before aborting; otherwise the record would keep the refused values and a
    // later post would ask again.
    table->Cancel();
    throw EAbort();
  }
  // Comes after the question, so a refused post starts no busy state. One that goes ahead is ended
  // by OVTableAfterPost or, if it fails, by Tbl_PostError.
  StartBusy();
}

void TOVSupplyPlanDM::OVTableAfterPost(TDataSet*) { EndBusy(); }

// Only ends the busy state; the error and the action are left as they came, so the usual handling
// of the failure follows.
void TOVSupplyPlanDM::Tbl_PostError(TDataSet*, EDatabaseError&, TDataAction&) { EndBusy(); }

void TOVSupplyPlanDM::Tbl_BeforeDelete(TDataSet* dataSet) {
  auto* table = dynamic_cast<TOVTable*>(dataSet);
  // Tested before the status, so without the applet a delete fails whatever the order's status is.
  if (!Applet()) throw EInvalidCast(QStringLiteral("Invalid class typecast"));
  if (table && IsActualPlan() && StatusAccessible(*table) && table->FieldByName(kStatus)->AsInteger() == kReleased &&
      LocMessageDlg(Message(12479), mtWarning, {mbYes, mbNo}, 0) == mrNo)
    throw EAbort();
}

// A new order starts as Firm Planned and due today. The defaults are set before AfterInsert, so
// StoreStatusBeforeEdit records 2 for it rather than an empty status.
void TOVSupplyPlanDM::SupplyOrderTbl_NewRecord(TDataSet* dataSet) {
  if (!dynamic_cast<TOVTable*>(dataSet)) return;
  dataSet->FieldByName(kStatus)->SetAsInteger(kFirmPlanned);
  dataSet->FieldByName(QStringLiteral("dueDate"))->SetAsDateTime(Date());
}

// Refuses Confirmed and Released for a manufacturing order whose warehouse item is an item family:
// it shows a message and puts the former status back. Other statuses and other items pass
// unchanged.
void TOVSupplyPlanDM::ManufacturingOrderTbl_StatusLkpChange(TField*) {
  // Putting the status back below changes the field once more and calls this handler again; the
  // flag ends that inner call at once.
  if (m_changingStatus) return;
  TOVTable& orders = *ManufacturingOrderTbl_;
  TField* status = orders.FieldByName(kStatus);
  const int32_t newStatus = status->AsInteger();
  if (newStatus != kConfirmed && newStatus != kReleased) return;
  TField* item = orders.FieldByName(QStringLiteral("warehouseItemP"));
  const ComPtr<IOVSession> session = GetSession();
  const ComPtr<IOVTransaction> transaction = BRTriggerTransaction();
  // Without an item, a session or a transaction the class of the item cannot be tested, and the
  // chosen status stays.
  if (item->IsNull() || !session || !transaction) return;
  if (!transaction->IsA(session->GetClassID(QStringLiteral("BOWarehouseItemFamily")), item->AsInteger())) return;
  LocMessageDlg(Message(12483), mtWarning, {mbOK}, 0);
  m_changingStatus = true;
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clearing{m_changingStatus};
  // An edit that began at 2 and chose 3 returns to 2. A new order returns to its default, which
  // AfterInsert recorded.
  status->SetAsInteger(m_statusBeforeEdit[kManufacturing]);
}

// Confirmed and Released take their text from the enumeration, because the lookup list of three
// has no entry for 4. Other values show what the lookup field found, and a null status is treated
// as 0.
void TOVSupplyPlanDM::StatusLkpGetText(TField* sender, QString& text, bool) {
  TField* status = sender->DataSet()->FieldByName(sender->KeyFields());
  const int32_t value = status->IsNull() ? 0 : status->AsInteger();
  text = value == kConfirmed || value == kReleased ? GetStatusText(value) : sender->AsString();
}

void TOVSupplyPlanDM::ManufacturingOrderTbl_idGetText(TField* sender, QString& text, bool) {
  // Eight hexadecimal digits after a dollar sign: 255 shows as $000000FF. The unsigned cast makes
  // a negative id show as its 32-bit pattern, so -1 gives $FFFFFFFF.
  text = QStringLiteral("$%1").arg(uint32_t(sender->AsInteger()), 8, 16, QLatin1Char('0')).toUpper();
}

// A null field and COVAPIInvalidDuration both show as blank, so the marker value never appears as
// a number. Other durations follow the unit and decimals last set on the module.
void TOVSupplyPlanDM::TransferTimeGetText(TField* sender, QString& text, bool) {
  if (sender->IsNull() || sender->AsInteger() == COVAPIInvalidDuration) {
    text.clear();
    return;
  }
  text = DurationToStr(sender->AsFloat(), m_decimals, m_durationUnit);
}

// Blank text stores COVAPIInvalidDuration, which TransferTimeGetText shows as blank again, so
// clearing the cell removes the time.
void TOVSupplyPlanDM::TransferTimeSetText(TField* sender, const QString& text) {
  sender->SetAsInteger(text.trimmed().isEmpty() ? COVAPIInvalidDuration : int32_t(StrToDuration(text, ovduDay)));
}

// Uses the decimals kept by SetDecimals, whose repaint of the grids brings the new format into
// view.
void TOVSupplyPlanDM::ByProductQuantityGetText(TField* sender, QString& text, bool) {
  text = sender->IsNull() ? QString() : FloatToString(sender->AsFloat(), m_decimals, true);
}

// Finds out whether the item of a row is stocked at the origin of the current distribution order.
// In the origin warehouse, both flags are set; elsewhere in the origin site, only the site flag;
// in neither, none. Both stay false while the distribution table is closed or the check is
// switched off.
void TOVSupplyPlanDM::LkpDetailWarehouseItemTbl_CalcFields(TDataSet* dataSet) {
  bool inWarehouse = false;
  bool inSite = false;
  if (DistributionOrderTbl_->Active() && m_checkDistributionOrigin) {
    // The row is a warehouse item, so its item has to be found first. The cast relies on this
    // handler being attached to a TOVTable, as Construct does.
    const int32_t item = GetItemOfWarehouseItem(static_cast<TOVTable*>(dataSet)->GetRecordID());
    if (item != COVAPIInvalidRecordID) {
      TField* originWarehouse =
          DistributionOrderTbl_->FieldByName(QStringLiteral("warehouseItemDistributionOriginP.warehouseP"));
      if (!originWarehouse->IsNull()) inWarehouse = ItemIsStockedInWarehouse(item, originWarehouse->AsInteger());
      // A match in the warehouse counts for the site as well, which saves the second search.
      inSite = inWarehouse;
      if (!inWarehouse) {
        TField* originSite =
            DistributionOrderTbl_->FieldByName(QStringLiteral("warehouseItemDistributionOriginP.siteP"));
        // An order without an origin site sets the flag, so before an origin is chosen the items
        // are not filtered out.
        inSite = originSite->IsNull() || ItemIsStockedInSite(item, originSite->AsInteger());
      }
    }
  }
  // Both flags are written on each path, so a row does not keep results from an earlier order.
  dataSet->FieldByName(QStringLiteral("CalcIsInFromWarehouse"))->SetAsBoolean(inWarehouse);
  dataSet->FieldByName(QStringLiteral("CalcIsInFromSite"))->SetAsBoolean(inSite);
}
