/*
 * Builds the module in two stages: the resource registration creates the components and sets the
 * module's pointers, then Construct adds fields, labels and handlers to them, so the registration
 * has to come first. Both stages walk one list of table specs. Points sit in one RAM table seen
 * through two datasets, whose calculation handlers turn stored seconds and amounts into days and a
 * bubble radius. The radius depends on the mode members and on the extremes ComputeExtremes
 * gathers, so it is current only if those were computed after the last change of points or modes.
 */
#include "plugins/deliveryanalysis/OVOrderLatenessDataModule_DM.h"

#include <cmath>

#include "data/OVAPI_UNT.h"
#include "platform/vcl/DBFields.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace {

using TModule = TOVOrderLatenessDataModule;

// One server table, described through member pointers so that a single static list can serve each
// module instance.
struct TTableSpec {
  TOVTable* TModule::*member;
  const char* name;
  const char* className;
  // An empty string means that no index name is set.
  const char* index;
  TOVTransaction* TModule::*transaction;
  QStringList fields;
};

// The order row paths both answers read.
const QStringList kOrderRowFields = {
    "id", "shipmentValue", "revenue", "margin", "priority", "orderP", "orderP.cls", "orderP.code", "orderP.lateness",
    "orderP.warehouseItemP", "orderP.warehouseItemP.code", "orderP.warehouseItemP.uniqueCode",
    "orderP.warehouseItemP.siteP.code", "orderP.warehouseItemP.warehouseP.code",
    "orderP.warehouseItemP.warehouseP.uniqueCode",
    "orderP.warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code",
    "orderP.[BODemandOrder].previousPlannedDate",
    "orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP.code",
    "orderP.[BODemandOrder].[BOCustomerOrderLine].committedDateLateness",
    "orderP.[BODemandOrder].[BOCustomerOrderLine].requestedDateLateness", "previousPlannedDate", "plannedDate"};

// The common paths plus the codes of planner, site group, item family, customer order and
// supplier, for the rows under OrderLatenessTable.
QStringList ListModeRowFields() {
  return kOrderRowFields + QStringList{"buyerPlannerP.uniqueCode",
                                       "orderP.warehouseItemP.siteP.siteGroupP",
                                       "orderP.warehouseItemP.siteP.siteGroupP.code",
                                       "orderP.warehouseItemP.[BOWarehouseSKUItem].warehouseItemFamilyP.code",
                                       "orderP.warehouseItemP.[BOWarehouseSKUItem].warehouseItemFamilyP.uniqueCode",
                                       "orderP.warehouseItemP.[BOWarehouseSKUItem].warehouseItemFamilyP.itemP.code",
                                       "orderP.warehouseItemP.itemP.code",
                                       "orderP.warehouseItemP.planningWarehouseItemGroupP.code",
                                       "orderP.[BODemandOrder].[BOCustomerOrderLine].customerOrderP.code",
                                       "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].[BOPurchaseOrder].supplierBuyFromP.code"};
}

// The common paths plus the warehouse, item and customer references, for the rows under
// DownStreamDemandTable.
QStringList DetailModeRowFields() {
  return kOrderRowFields + QStringList{"orderP.warehouseItemP.warehouseP", "orderP.warehouseItemP.itemP",
                                       "orderP.warehouseItemP.itemP.code", "orderP.warehouseItemP.itemP.uniqueCode",
                                       "orderP.[BODemandOrder].[BOCustomerOrderLine].shipToCustomerP"};
}

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TModule;
  // Built on the first call and read by both the registration and Construct, so a new table needs
  // an entry here and a member in the class. Two entries read BOPAEOrderData, through different
  // indexes, as details of different masters. The last two use EditTransaction because priorities
  // are written through them.
  static const std::vector<TTableSpec> specs = {
      {&M::OrderLatenessTable, "OrderLatenessTable", "BOPAEOrderLateness", "primaryPV", &M::ServiceTransaction, {"id"}},
      {&M::OrderLatenessDataTable, "OrderLatenessDataTable", "BOPAEOrderData", "PAEOrderDataPV", &M::ServiceTransaction,
       ListModeRowFields()},
      {&M::DownStreamDemandTable, "DownStreamDemandTable", "BOPAEDownstreamDemand", "primaryPV", &M::ServiceTransaction,
       {"id"}},
      {&M::DownstreamDemandDataTable, "DownstreamDemandDataTable", "BOPAEOrderData", "PAEOrderDataDOPV",
       &M::ServiceTransaction, DetailModeRowFields()},
      {&M::SiteTable, "SiteTable", "BOSite", "", &M::ServiceTransaction, {"code"}},
      {&M::SiteGroupTable, "SiteGroupTable", "BOSiteGroup", "", &M::ServiceTransaction, {"code", "siteGroupParentP"}},
      {&M::WarehouseTable, "WarehouseTable", "BOWarehouse", "", &M::ServiceTransaction,
       {"code", "siteP", "siteP.code", "uniqueCode"}},
      {&M::WarehouseItemTable, "WarehouseItemTable", "BOWarehouseItem", "", &M::ServiceTransaction,
       {"code", "siteP", "itemP", "siteP.code", "itemP.code", "warehouseP", "warehouseP.code", "warehouseP.uniqueCode"}},
      {&M::ItemTable, "ItemTable", "BOItem", "", &M::ServiceTransaction, {"code"}},
      {&M::CustomerTable, "CustomerTable", "BOCustomer", "", &M::ServiceTransaction, {"code"}},
      {&M::SupplierTable, "SupplierTable", "BOSupplier", "", &M::ServiceTransaction, {"code"}},
      {&M::BuyerPlannerTable, "BuyerPlannerTable", "BOBuyerPlanner", "", &M::ServiceTransaction, {"uniqueCode"}},
      {&M::PlanningWarehouseItemGroupTable, "PlanningWarehouseItemGroupTable", "BOPlanningWarehouseItemGroup", "",
       &M::ServiceTransaction, {"code", "uniqueCode"}},
      {&M::COLineTable, "COLineTable", "BOCustomerOrderLine", "", &M::EditTransaction, {"id", "priority"}},
      {&M::PlanningSOTable, "PlanningSOTable", "BOPlannedSupplyOrder", "", &M::EditTransaction, {"id", "userPriority"}},
  };
  return specs;
}
// clang-format on

struct TRAMField {
  const char* name;
  TOVRAMFieldType type;
  // Passed on for string fields only; RAMTable ignores it for the other types.
  int size;
};

// Code below finds these fields by name, so a renamed field must be renamed there too. The three
// LatenessOn fields hold seconds, which LatenessInDays divides by 86400, while LatenessIncrease is
// already in days.
const std::vector<TRAMField> kPointFields = {
    {"OrderID", ovrftInteger, 4},          {"OrderType", ovrftInteger, 4},         {"OrderCode", ovrftString, 128},
    {"PlannedDate", ovrftDateTime, 8},     {"Shipment", ovrftCurrency, 8},         {"Revenue", ovrftCurrency, 8},
    {"profit", ovrftCurrency, 8},          {"LatenessOnDue", ovrftInteger, 4},     {"LatenessOnCommitted", ovrftInteger, 4},
    {"LatenessOnRequested", ovrftInteger, 4}, {"LatenessIncrease", ovrftFloat, 8}, {"CustomerCode", ovrftString, 128},
    {"SiteCode", ovrftString, 128},        {"WarehouseCode", ovrftString, 128},    {"ItemCode", ovrftString, 128},
    {"ProjectCode", ovrftString, 128},     {"PriorityLegendID", ovrftInteger, 4},  {"CustomerLegendID", ovrftInteger, 4},
    {"SiteLegendID", ovrftInteger, 4},     {"ItemsLegendID", ovrftInteger, 4},     {"OrderTypeLegendID", ovrftInteger, 4},
    {"LatenessLegendID", ovrftInteger, 4}, {"CustomerOrder", ovrftString, 128},    {"hide", ovrftBoolean, 1},
    {"WarehouseItemID", ovrftInteger, 4}};

// Each name here must be a stored field of the points, since Construct looks it up right after
// creating those; fields not listed keep their default label.
const std::vector<std::pair<const char*, const char*>> kPointLabels = {
    {"OrderID", "ID"},           {"OrderType", "Type"},          {"OrderCode", "Order Line Code"},
    {"PlannedDate", "Planned Date"}, {"Shipment", "Value"},      {"Revenue", "Revenues"},
    {"profit", "Profit"},        {"LatenessIncrease", "Lateness Variation"}, {"CustomerCode", "Customer"},
    {"SiteCode", "Site"},        {"WarehouseCode", "Warehouse"}, {"ItemCode", "Item"},
    {"ProjectCode", "Project"},  {"CustomerOrder", "Order Code"}, {"hide", "Hide"}};

TOVRAMTable* RAMTable(TModule& module, const char* name, const std::vector<TRAMField>& fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TRAMField& field : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(field.type);
    if (field.type == ovrftString) def->SetByteSize(field.size);
  }
  return table;
}

// A dataset is a view on a table it is given, so several datasets can show the same rows.
TOVMemoryDataset* Dataset(TModule& module, const char* name, TOVRAMTable* table) {
  auto* dataset = MakeComponent<TOVMemoryDataset>(module, QString::fromLatin1(name));
  dataset->SetRAMTable(table);
  return dataset;
}

// Order matters here: transactions come before the services and tables that take them, tables
// before their data sources, and sources before the detail tables that follow them.
const TFormResourceRegistration moduleResource(TModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TModule&>(instance);
  module.ServiceTransaction = data_module_parts::NeverCommitting(module, "ServiceTransaction");
  module.EditTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("EditTransaction"));
  auto service = [&module](const char* name, const char* serviceName, TOVTransaction* transaction) {
    return data_module_parts::Service(module, name, serviceName, transaction);
  };
  module.OrderLatenessService = service("OrderLatenessService", "Order Lateness Metrics", module.ServiceTransaction);
  module.DownstreamDemandService =
      service("DownstreamDemandService", "Downstream Demand Metrics", module.ServiceTransaction);
  module.ExpeditingService = service("ExpeditingService", "Expediting", module.EditTransaction);
  // Assigns each table to its member through the spec's pointer; indexes and fields are left to
  // Construct.
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetTransaction_(module.*spec.transaction);
    module.*spec.member = table;
  }
  auto source = [&module](const char* name, TOVTable* table) {
    auto* made = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
    made->SetDataSet(table);
    return made;
  };
  module.OrderLatenessDataSource = source("OrderLatenessDataSource", module.OrderLatenessTable);
  module.DownStreamDemandDataSource = source("DownStreamDemandDataSource", module.DownStreamDemandTable);
  // Makes each row table the detail of its result table, so the rows shown are those of the result
  // record the master stands on.
  module.OrderLatenessDataTable->SetMasterSource(module.OrderLatenessDataSource);
  module.DownstreamDemandDataTable->SetMasterSource(module.DownStreamDemandDataSource);
  for (TOVTable* rows : {module.OrderLatenessDataTable, module.DownstreamDemandDataTable}) {
    rows->SetRecordCacheSize(50);
    rows->SetReadOnly(true);
  }
  for (TOVTable* result : {module.OrderLatenessTable, module.DownStreamDemandTable}) result->SetReadOnly(true);
  for (TOVTable* priorities : {module.COLineTable, module.PlanningSOTable}) priorities->SetAutoCommit(true);

  module.PointsTable = RAMTable(module, "PointsTable", kPointFields);
  // Both datasets share PointsTable: a point loaded once appears in each, while each keeps its own
  // fields and its own cursor.
  module.PointsDataset = Dataset(module, "PointsDataset", module.PointsTable);
  module.SortedPointsDataset = Dataset(module, "SortedPointsDataset", module.PointsTable);
  const std::vector<TRAMField> legend = {{"ID", ovrftInteger, 4}, {"Code", ovrftString, 128}};
  // Runs parallel to names below: the loop pairs them by position, so a new legend needs an entry
  // at the same place in both arrays.
  const std::pair<TOVRAMTable* TModule::*, TOVMemoryDataset* TModule::*> legends[] = {
      {&TModule::PriorityRAMTable, &TModule::PriorityDataset}, {&TModule::OrderTypeRAMTable, &TModule::OrderTypeDataset},
      {&TModule::CustomerRAMTable, &TModule::CustomerDataset}, {&TModule::SiteRAMTable, &TModule::SiteDataset},
      {&TModule::ItemsRAMTable, &TModule::ItemsDataset},       {&TModule::LatenessRAMTable, &TModule::LatenessDataset}};
  const char* const names[] = {"Priority", "OrderType", "Customer", "Site", "Items", "Lateness"};
  for (size_t i = 0; i < std::size(legends); ++i) {
    // The base gives both component names: "Site" becomes "SiteRAMTable" and "SiteDataset".
    const QByteArray base = names[i];
    module.*legends[i].first = RAMTable(module, (base + "RAMTable").constData(), legend);
    module.*legends[i].second = Dataset(module, (base + "Dataset").constData(), module.*legends[i].first);
  }
  module.PriorityLookupDataSet = MakeComponent<TOVLookupDataSet>(module, QStringLiteral("PriorityLookupDataSet"));
});

template <class F>
F* MakeField(TModule& module, TDataSet& dataSet, const QString& name, TFieldKind kind) {
  // The component name joins dataset and field, such as "PointsDatasetRadius" and
  // "SortedPointsDatasetRadius", so the two Radius fields do not clash within the module.
  auto* field = MakeComponent<F>(module, dataSet.Name() + name);
  field->SetFieldName(name);
  field->SetFieldKind(kind);
  field->SetDataSet(&dataSet);
  return field;
}

// The stored fields of the dataset's table as persistent fields, so that calculated ones can join them.
void CreateStoredFields(TModule& module, TOVMemoryDataset& dataSet, const QStringList& only = {}) {
  // Brings the definitions up to date with the RAM table before they are walked.
  dataSet.FieldDefs().Update();
  for (int i = 0; i < dataSet.FieldDefs().Count(); ++i) {
    TFieldDef* def = dataSet.FieldDefs().Items(i);
    // An empty list means all fields.
    if (!only.isEmpty() && !only.contains(def->Name())) continue;
    TField* field = def->CreateField(&module);
    field->SetName(dataSet.Name() + def->Name());
  }
}

// Reads a null field as 0, so a point without a value still takes part in the extremes and gets a
// radius.
double Number(TDataSet* dataSet, const char* name) {
  TField* field = dataSet->FieldByName(QString::fromLatin1(name));
  return field->IsNull() ? 0.0 : field->AsFloat();
}

}  // namespace

void TOVOrderLatenessDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TTableSpec& spec : TableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    if (*spec.index) table.SetIndexName(QString::fromLatin1(spec.index));
    table.SetUserDefinedFields(false);
    for (const QString& path : spec.fields) table.AddFieldByName(path);
  }

  // The stored fields must exist before the labels, the read-only setting and the handlers below
  // look them up.
  CreateStoredFields(*this, *PointsDataset);
  for (const auto& [name, label] : kPointLabels)
    PointsDataset->FieldByName(QString::fromLatin1(name))->SetDisplayLabel(QString::fromLatin1(label));
  SetPointsReadOnly(true);
  MakeField<TFloatField>(*this, *PointsDataset, QStringLiteral("lateness"), fkCalculated)
      ->SetDisplayLabel(QStringLiteral("Lateness"));
  MakeField<TFloatField>(*this, *PointsDataset, QStringLiteral("Radius"), fkCalculated);
  // Shows the text whose ID in PriorityLookupDataSet equals the point's PriorityLegendID;
  // InitPriorityLookup supplies those texts.
  auto* priority = MakeField<TStringField>(*this, *PointsDataset, QStringLiteral("priority"), fkLookup);
  priority->SetSize(128);
  priority->SetDisplayLabel(QStringLiteral("Priority"));
  priority->SetLookupDataSet(PriorityLookupDataSet);
  priority->SetKeyFields(QStringLiteral("PriorityLegendID"));
  priority->SetLookupKeyFields(QStringLiteral("ID"));
  priority->SetLookupResultField(QStringLiteral("String"));
  PointsDataset->OnCalcFields = [this](TDataSet* d) { PointsDatasetCalcFields(d); };

  // Takes just the order id and the three amounts a radius can be based on; there is no hide field
  // here, so the handler for this dataset must not ask for one.
  CreateStoredFields(*this, *SortedPointsDataset, {"OrderID", "Shipment", "Revenue", "profit"});
  MakeField<TFloatField>(*this, *SortedPointsDataset, QStringLiteral("Radius"), fkCalculated);
  SortedPointsDataset->OnCalcFields = [this](TDataSet* d) { SortedPointsDatasetCalcFields(d); };

  // Both fields are in days and are turned into seconds for DurationToStr: 1.5 days is passed as
  // 129600. Precision and DurationUnit are read at each display, so a change shows when the text
  // is next fetched.
  for (const char* name : {"lateness", "LatenessIncrease"})
    PointsDataset->FieldByName(QString::fromLatin1(name))->OnGetText = [this](TField* field, QString& text, bool) {
      text = field->IsNull() ? QString() : DurationToStr(field->AsFloat() * 86400.0, Precision, DurationUnit);
    };
  // The field stores the order's class id; the text is looked up for display and the stored value
  // stays a number.
  PointsDataset->FieldByName(QStringLiteral("OrderType"))->OnGetText = [this](TField* field, QString& text, bool) {
    text = field->IsNull() ? QString() : OrderTypeText(field->AsInteger());
  };
}

// Goes by field kind, so the calculated and lookup fields are left as they are even when this is
// called after Construct has added them.
void TOVOrderLatenessDataModule::SetPointsReadOnly(bool readOnly) {
  for (int i = 0; i < PointsDataset->FieldCount(); ++i)
    if (TField* field = PointsDataset->Fields()[i];
        field->FieldKind() == fkData && field->FieldName() != QStringLiteral("WarehouseItemID"))
      field->SetReadOnly(readOnly);
}

// Gives an empty string when there is no international service, so callers need no check of their
// own.
QString TOVOrderLatenessDataModule::Text(int32_t id) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Keys 1 to 9 map to consecutive texts: key 1 gets 14197 and key 9 gets 14205, so those ids must
// stay in a row. Clearing first lets it be called again without doubling the entries.
void TOVOrderLatenessDataModule::InitPriorityLookup() {
  PriorityLookupDataSet->ClearLookupValues();
  for (int32_t key = 1; key <= 9; ++key) PriorityLookupDataSet->AddLookupValue(key, Text(SMaximumPriority + key - 1));
  // A dataset that is already open is refreshed so that it shows the new texts.
  if (!PriorityLookupDataSet->Active()) PriorityLookupDataSet->Open();
  else PriorityLookupDataSet->Refresh();
}

// Asks the mapper for the class type behind a class id. TypeStatusMapper must be set before any
// point is calculated or its order type displayed, because both end up here and throw without it.
int32_t TOVOrderLatenessDataModule::ClassTypeOf(int32_t classId) {
  if (!TypeStatusMapper) throw Exception(QStringLiteral("No type status mapper"));
  const OleVariant mapped = TypeStatusMapper->ReverseMap(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(classId));
  return mapped.IsNull() || mapped.IsEmpty() ? -1 : mapped.ToInteger();
}

QString TOVOrderLatenessDataModule::OrderTypeText(int32_t classId) {
  switch (ClassTypeOf(classId)) {
    case CustomerOrderLineClassType: return Text(SCustomerOrder);
    case DistributionOrderClassType: return Text(SDistributionOrder);
    case ForecastClassType: return Text(SForecast);
    case ManufacturingOrderClassType: return Text(SManufacturingOrder);
    case PurchaseOrderClassType: return Text(SPurchaseOrder);
    default: return {};
  }
}

// Takes the order type from the current record of PointsDataset, not from an argument, so the
// three values must belong to that same record. Forecasts, and all orders when OrderMode is not 0,
// go by the due value; otherwise ReferenceMode chooses. With both modes 0, a customer order line
// with a committed lateness of 172800 seconds gives 2 days.
double TOVOrderLatenessDataModule::LatenessInDays(double due, double committed, double requested) {
  const int32_t classType = ClassTypeOf(PointsDataset->FieldByName(QStringLiteral("OrderType"))->AsInteger());
  if (classType == ForecastClassType || OrderMode != 0) return due / 86400.0;
  if (ReferenceMode == 0) return committed / 86400.0;
  if (ReferenceMode == 1) return requested / 86400.0;
  return due / 86400.0;
}

namespace {

// Shared by ComputeExtremes and the calculation handler, so the extremes and the lateness shown
// rest on the same rule.
double PointLateness(TModule& module) {
  TDataSet* points = module.PointsDataset;
  return module.LatenessInDays(Number(points, "LatenessOnDue"), Number(points, "LatenessOnCommitted"),
                               Number(points, "LatenessOnRequested"));
}

}  // namespace

// Walks PointsDataset itself, so the cursor is left at the end and a caller that needs its
// position must restore it. With no counted point all eight extremes stay 0.
void TOVOrderLatenessDataModule::ComputeExtremes() {
  MinLateness = MaxLateness = MinShipment = MaxShipment = MinRevenue = MaxRevenue = MinProfit = MaxProfit = 0;
  TOVMemoryDataset& points = *PointsDataset;
  bool counted = false, first = true;
  for (points.First(); !points.Eof(); points.Next()) {
    const double lateness = PointLateness(*this);
    // Type 0 counts points below the threshold and type 2 those above it; a threshold of 0 counts
    // all. With type 2 and threshold 3, a point 4 days late counts, while those at 3 or 2 do not.
    if (ProblemType == 0) counted = OnTimeThreshold == 0 || lateness < OnTimeThreshold;
    else if (ProblemType == 2) counted = OnTimeThreshold == 0 || lateness > OnTimeThreshold;
    if (!counted) continue;
    const double values[] = {lateness, Number(&points, "Shipment"), Number(&points, "Revenue"), Number(&points, "profit")};
    double* const mins[] = {&MinLateness, &MinShipment, &MinRevenue, &MinProfit};
    double* const maxs[] = {&MaxLateness, &MaxShipment, &MaxRevenue, &MaxProfit};
    for (size_t i = 0; i < std::size(values); ++i) {
      // The first counted point seeds every extreme, so the initial 0 does not leak in: latenesses
      // of -5 and -2 give a maximum of -2.
      if (first || values[i] < *mins[i]) *mins[i] = values[i];
      if (first || values[i] > *maxs[i]) *maxs[i] = values[i];
    }
    first = false;
  }
}

// Scales a bubble between a tenth and the whole of the lateness span, by the value's share of the
// maximum. With amounts from 100 to 400 and latenesses from 2 to 12 days, a value of 200 has share
// 0.5 and radius (0.1 + 0.45) * 10 = 5.5. A value of 0 or less gets 1, the tenth. When all amounts
// are equal, the share is 1.
double TOVOrderLatenessDataModule::RadiusOf(double value, double minValue, double maxValue) const {
  const double share = maxValue - minValue == 0 ? 1.0 : value > 0 ? value / maxValue : 0.0;
  // When all points are equally late the span would be 0 and the bubbles would vanish, so the
  // lateness itself stands in: 4 days gives a span of 4. It can be negative, hence the fabs below.
  const double span = MaxLateness - MinLateness == 0 ? MaxLateness : MaxLateness - MinLateness;
  return std::fabs((0.1 + 0.9 * share) * span);
}

// Fills both calculated fields for the record being calculated. OrderValueMode picks the amount,
// and the extremes passed must be those of the same amount.
void TOVOrderLatenessDataModule::PointsDatasetCalcFields(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("lateness"))->SetAsFloat(PointLateness(*this));
  double radius = 0;
  switch (OrderValueMode) {
    case 0: radius = RadiusOf(Number(dataSet, "Shipment"), MinShipment, MaxShipment); break;
    case 1: radius = RadiusOf(Number(dataSet, "Revenue"), MinRevenue, MaxRevenue); break;
    case 2: radius = RadiusOf(Number(dataSet, "profit"), MinProfit, MaxProfit); break;
    // Equal extremes make the share 1, so all bubbles get the full span as radius.
    default: radius = RadiusOf(0, 0, 0); break;
  }
  // RadiusOf never returns a negative number, which leaves the sign free to mark a hidden point
  // while its size is kept.
  if (dataSet->FieldByName(QStringLiteral("hide"))->AsBoolean()) radius = -radius;
  dataSet->FieldByName(QStringLiteral("Radius"))->SetAsFloat(radius);
}

// Uses the same scale as the points, so for modes 0 to 2 an order's radius here equals the size of
// its bubble there. It carries no hidden mark, and modes other than 1 and 2 go by shipment value.
void TOVOrderLatenessDataModule::SortedPointsDatasetCalcFields(TDataSet* dataSet) {
  double radius = 0;
  switch (OrderValueMode) {
    case 1: radius = RadiusOf(Number(dataSet, "Revenue"), MinRevenue, MaxRevenue); break;
    case 2: radius = RadiusOf(Number(dataSet, "profit"), MinProfit, MaxProfit); break;
    default: radius = RadiusOf(Number(dataSet, "Shipment"), MinShipment, MaxShipment); break;
  }
  dataSet->FieldByName(QStringLiteral("Radius"))->SetAsFloat(radius);
}
