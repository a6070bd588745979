/*
 * Builds and runs the data side of a supply network graph: tables over the network, its nodes,
 * links, planning constraints and steps, two metrics services, and two in-memory datasets for
 * Gantt and constraint rows. A registered callback creates the components from spec lists;
 * Construct then walks the same lists to add masters, indexes, fields and event handlers, so it
 * relies on the callback having filled the pointers. Tables and services are moved together
 * between the module's own transaction and a borrowed one by SetServiceTransaction. The look-up
 * methods at the end answer with fallback values when nothing is found.
 */
#include "plugins/deliveryanalysis/OVSupplyNetworkGraphDataModule_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "data/OVFilter_CMP.h"
#include "platform/vcl/DBFields.h"
#include "plugins/common/OVDataModuleParts_UNT.h"

namespace supply_network_module {

using TNetworkModule = TOVSupplyNetworkGraphDataModule;
// DemandTransactionField passes this through the type mapper first; it is the mapped result, not
// this number, that goes to the transaction's IsA test.
constexpr int32_t WarehouseItemClassType = 17;
// The path ends in a dot so that a field name can be appended directly: kPlanned + "status" gives
// "orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].status".
const QString kPlanned = QStringLiteral("orderP.[BOSupplyOrder].[BOPlannedSupplyOrder].");

// One row drives both the creation of a table and its later setup. The table and its master are
// pointers to members, so one static list serves every module instance. A null master means a
// stand-alone table, and an empty index string leaves the index name unset.
struct TNetworkTableSpec {
  TOVTable* TNetworkModule::*member;
  const char* name;
  const char* className;
  const char* index;
  TDataSource* TNetworkModule::*master;
  QStringList fields;
};

// clang-format off
const std::vector<TNetworkTableSpec>& NetworkTableSpecs() {
  // Masters come before their details here: SupplyNetworkTable before the node and link tables,
  // SOStepTable before SOStepTransactionTable. Construct configures tables in this order, so keep
  // it when adding rows.
  static const std::vector<TNetworkTableSpec> specs = {
      {&TNetworkModule::SupplyNetworkTable, "SupplyNetworkTable", "BOPAESupplyNetwork", "", nullptr,
       {"supplyOrderPV.Count()", "PAESupplyNetworkLinkPV.Count()", "PAESupplyNetworkNodePV.Count()"}},
      {&TNetworkModule::NodeTable, "NodeTable", "BOPAESupplyNetworkNode", "PAESupplyNetworkNodePV",
       &TNetworkModule::SupplyNetworkDataSource,
       {"id", "constraintType", "orderP", "orderP.cls", "orderP.code", "orderP.dueDate", "orderP.quantity",
        "orderP.lateness", kPlanned + "plannedStartDate", kPlanned + "plannedEndDate", kPlanned + "dueStartDate",
        "orderP.actualDate", "orderP.warehouseItemP.siteP.code", "orderP.warehouseItemP.itemP.code",
        "orderP.warehouseItemP.siteP", "orderP.warehouseItemP.warehouseP", "orderP.warehouseItemP.warehouseP.code",
        "orderP.warehouseItemP.warehouseP.uniqueCode", kPlanned + "status",
        "orderP.warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", kPlanned + "dueDate",
        "orderP.actualStartDate", kPlanned + "[BOPurchaseOrder].actualOrderDate", "orderP.warehouseItemP.description",
        "orderP.[BODemandOrder].[BOCustomerOrderLine].customerOrderP.code", "orderP.[BODemandOrder].plannedDate"}},
      {&TNetworkModule::LinkTable, "LinkTable", "BOPAESupplyNetworkLink", "PAESupplyNetworkLinkPV",
       &TNetworkModule::SupplyNetworkDataSource,
       {"orderPredP", "orderSuccP", "orderSuccP.transactionP", "orderPredP.transactionP", "allocQuantity"}},
      // Not yet a detail of the nodes: the data layer takes no index path through the order's steps
      // (the node's order is a BOOrder, the steps hang off its planned supply orders).
      {&TNetworkModule::PlanningConstraintTable, "PlanningConstraintTable", "BOPlanningConstraint", "", nullptr,
       {"constraintP", "constraintP.uniqueCode", "constraintP.cls", "requestedDate", "availableDate", "usedDate",
        "SOStepP.code", "SOStepP.plannedSupplyOrderP.code", "SOStepP", "constraintP.[BOWarehouseItem].leadTime",
        "constraintP.[BOWarehouseItem].standardCost"}},
      {&TNetworkModule::SOStepTable, "SOStepTable", "BOSOStep", "", nullptr, {"id"}},
      {&TNetworkModule::SOStepTransactionTable, "SOStepTransactionTable", "BOSOStepDemandTransaction",
       "SOStepDemandTransactionPV", &TNetworkModule::SOStepDataSource, {"id", "quantity"}},
      {&TNetworkModule::OrderTable, "OrderTable", "BOOrder", "", nullptr,
       {"code", "id", "warehouseItemP", "warehouseItemP.code", "warehouseItemP.siteP.code", "cls", "transactionP"}},
  };
  return specs;
}
// clang-format on

struct TNetworkRAMField {
  const char* name;
  TOVRAMFieldType type;
  // Applied to string fields alone; NetworkRAMTable ignores it for the other types, so changing
  // the 8 of a date field has no effect.
  int size;
  const char* label;  // nullptr: not a field of the dataset
};

// The last two entries have no label: they become columns of the RAM table but get no persistent
// field on the dataset. Construct looks up "actualOrderDate" by name, so that entry needs both its
// name and its label.
const std::vector<TNetworkRAMField> kGanttFields = {
    {"id", ovrftInteger, 4, "Id"},
    {"code", ovrftString, 128, "Code"},
    {"customerOrderCode", ovrftString, 128, "Order Code"},
    {"start", ovrftDateTime, 8, "Start"},
    {"end", ovrftDateTime, 8, "End"},
    {"duration", ovrftDuration, 4, "Duration"},
    {"lateness", ovrftDuration, 4, "Lateness"},
    {"quantity", ovrftFloat, 8, "Quantity"},
    {"itemCode", ovrftString, 128, "Item Code"},
    {"siteCode", ovrftString, 128, "Site Code"},
    {"constraintType", ovrftString, 50, "Constraint Type"},
    {"status", ovrftString, 50, "Status"},
    {"warehouseCode", ovrftString, 128, "Warehouse Code"},
    {"orderType", ovrftString, 50, "Order Type"},
    {"cls", ovrftInteger, 4, "Cls"},
    {"dueDate", ovrftDateTime, 8, "Due Date"},
    {"actualOrderDate", ovrftDateTime, 8, "Actual Order Date"},
    {"ItemDesciption", ovrftString, 250, "Item Desciption"},
    {"actualDate", ovrftDateTime, 8, nullptr},
    {"actualStartDate", ovrftDateTime, 8, nullptr}};

// Construct attaches duration formatting to "Lateness" and "MinimumLateness" by name, so renaming
// either here means changing it there too.
const std::vector<TNetworkRAMField> kConstraintFields = {
    {"ConstraintCode", ovrftString, 128, "Constraint Code"},
    {"RequestedDate", ovrftDateTime, 8, "Required Date"},
    {"AvailableDate", ovrftDateTime, 8, "Available Date"},
    {"UsedDate", ovrftDateTime, 8, "Used Date"},
    {"Lateness", ovrftDuration, 4, "Lateness"},
    {"MinimumLateness", ovrftDuration, 4, "Minimum Lateness"},
    {"SOCode", ovrftString, 128, "SO Code"},
    {"SOStepCode", ovrftString, 128, "SO Step Code"},
    {"ConstraintType", ovrftString, 50, "Constraint Type"},
    {"id", ovrftInteger, 4, "id"},
    {"SOStepP", ovrftInteger, 4, "SOStepP"},
    {"LeadTime", ovrftDuration, 4, "Standard Lead Time"},
    {"Quantity", ovrftFloat, 8, "Qty Needed"},
    {"StandardCost", ovrftCurrency, 8, "Standard Cost"}};

// Defines the columns of a RAM table from a field list, including entries without a label. The
// table starts with no rows.
TOVRAMTable* NetworkRAMTable(TNetworkModule& module, const char* name, const std::vector<TNetworkRAMField>& fields) {
  auto* table = MakeComponent<TOVRAMTable>(module, QString::fromLatin1(name));
  for (const TNetworkRAMField& field : fields) {
    TOVRAMFieldDef* def = table->FieldDefs()->Add();
    def->SetName(QString::fromLatin1(field.name));
    def->SetDataType(field.type);
    if (field.type == ovrftString) def->SetByteSize(field.size);
  }
  return table;
}

// The dataset is a view on the RAM table and is left closed here, because Construct still has to
// add its persistent fields before opening it.
TOVMemoryDataset* NetworkDataset(TNetworkModule& module, const char* name, TOVRAMTable* table) {
  auto* dataset = MakeComponent<TOVMemoryDataset>(module, QString::fromLatin1(name));
  dataset->SetRAMTable(table);
  return dataset;
}

using data_module_parts::Source;

// Creates the child components of a module instance and stores them in its members. Order matters
// inside: the transaction comes first because services and tables are bound to it, and the tables
// come before the data sources that wrap them.
const TFormResourceRegistration networkModuleResource(TNetworkModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TNetworkModule&>(instance);
  module.OriginalServiceTransaction = MakeComponent<TOVTransaction>(module, QStringLiteral("OriginalServiceTransaction"));
  module.OriginalServiceTransaction->SetRestartOnErrors(false);
  // Nothing is committed through this transaction; the destructor ends it with a rollback.
  module.OriginalServiceTransaction->SetCanCommit(false);
  auto service = [&module](const char* name, const char* serviceName) {
    auto* made = MakeComponent<TOVDBService>(module, QString::fromLatin1(name));
    made->SetServiceName(QString::fromLatin1(serviceName));
    // Services and network tables share one transaction, and SetServiceTransaction later switches
    // them as a group.
    made->SetTransaction_(module.OriginalServiceTransaction);
    return made;
  };
  module.UpStreamSupplyNetworkService = service("UpStreamSupplyNetworkService", "Upstream Supply Network Metrics");
  module.DownstreamSupplyNetworkService =
      service("DownstreamSupplyNetworkService", "Downstream Supply Network Metrics");
  for (const TNetworkTableSpec& spec : NetworkTableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    // The order look-up takes the applet's business-rule transaction from the module base.
    if (spec.member != &TNetworkModule::OrderTable) table->SetTransaction_(module.OriginalServiceTransaction);
    // Stores the new table in the member the row points at, for instance module.NodeTable for the
    // "NodeTable" row.
    module.*spec.member = table;
  }
  module.SupplyNetworkDataSource = Source(module, "SupplyNetworkDataSource", module.SupplyNetworkTable);
  module.NodeDataSource = Source(module, "NodeDataSource", module.NodeTable);
  module.PlanningConstraintDataSource = Source(module, "PlanningConstraintDataSource", module.PlanningConstraintTable);
  module.SOStepDataSource = Source(module, "SOStepDataSource", module.SOStepTable);
  for (TOVTable* table : {module.SupplyNetworkTable, module.NodeTable, module.LinkTable, module.PlanningConstraintTable,
                          module.SOStepTransactionTable})
    table->SetReadOnly(true);
  for (TOVTable* table : {module.NodeTable, module.LinkTable, module.PlanningConstraintTable})
    table->SetRecordCacheSize(25);
  module.GanttRAMTable = NetworkRAMTable(module, "GanttRAMTable", kGanttFields);
  module.GanttDataset = NetworkDataset(module, "GanttDataset", module.GanttRAMTable);
  module.ConstraintRAMTable = NetworkRAMTable(module, "ConstraintRAMTable", kConstraintFields);
  module.ConstraintDataset = NetworkDataset(module, "ConstraintDataset", module.ConstraintRAMTable);
});

// The dataset's fields with labels, as persistent fields (those without a label stay out).
void CreateLabelledFields(TNetworkModule& module, TOVMemoryDataset& dataSet, const std::vector<TNetworkRAMField>& fields) {
  // Brings the field definitions in line with the RAM table, so that Find below can see its
  // columns while the dataset is still closed.
  dataSet.FieldDefs().Update();
  for (const TNetworkRAMField& spec : fields) {
    if (!spec.label) continue;
    TFieldDef* def = dataSet.FieldDefs().Find(QString::fromLatin1(spec.name));
    TField* field = def->CreateField(&module);
    // The dataset name acts as a prefix because both datasets' fields are owned by the same module
    // and both have an "id": the results are "GanttDatasetid" and "ConstraintDatasetid", which do
    // not clash.
    field->SetName(dataSet.Name() + def->Name());
    field->SetDisplayLabel(QString::fromLatin1(spec.label));
  }
}

}  // namespace supply_network_module

using namespace supply_network_module;

// Finishes what the registration callback began. Masters are linked before indexes are named,
// labelled fields are created before handlers are attached to them, and the two memory datasets
// are opened last.
void TOVSupplyNetworkGraphDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TNetworkTableSpec& spec : NetworkTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    // A detail index is the master's (or its master field's class): the master first.
    if (spec.master) table.SetMasterSource(this->*spec.master);
    if (*spec.index) table.SetIndexName(QString::fromLatin1(spec.index));
    table.SetUserDefinedFields(false);
    for (const QString& path : spec.fields) table.AddFieldByName(path);
  }
  // Reading the result shows the busy state (the base's check reads the position: scrolls only).
  for (TOVTable* table : {SupplyNetworkTable, NodeTable, LinkTable, PlanningConstraintTable}) {
    table->BeforeScroll = [this](TDataSet* dataSet) { StartLongOperation(dataSet); };
    // Both events end the busy state, so it is cleared after an open as well as after a scroll.
    table->AfterOpen = table->AfterScroll = [this](TDataSet* dataSet) { EndLongOperation(dataSet); };
  }
  // Persistent fields must exist before the datasets open, and the FieldByName calls below find
  // them on a closed dataset for the same reason.
  CreateLabelledFields(*this, *GanttDataset, kGanttFields);
  CreateLabelledFields(*this, *ConstraintDataset, kConstraintFields);
  // Shows an empty cell for a missing date, whether it is stored as null or as the invalid-date
  // marker. Without the second test the marker would be displayed as a real date.
  GanttDataset->FieldByName(QStringLiteral("actualOrderDate"))->OnGetText = [](TField* field, QString& text, bool) {
    text = field->IsNull() || field->AsFloat() == double(COVAPIInvalidDateTime) ? QString() : field->AsString();
  };
  for (const char* name : {"Lateness", "MinimumLateness"})
    ConstraintDataset->FieldByName(QString::fromLatin1(name))->OnGetText = [this](TField* field, QString& text, bool) {
      text = field->IsNull() ? QString() : DurationToStrBest(field->AsFloat(), 2, ovduDay);
    };
  // With no alternative set, GetServiceTransaction answers with the module's own transaction.
  m_alternativeTransaction.Reset();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  // The mapper is optional. Without a browser form or mapper service it stays null, and the demand
  // look-ups then return their fallback values.
  TypeStatusMapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  GanttDataset->Open();
  ConstraintDataset->Open();
}

TOVSupplyNetworkGraphDataModule::~TOVSupplyNetworkGraphDataModule() {
  if (OriginalServiceTransaction) {
    // Returns to the module's own transaction first, so a borrowed one is let go and is not
    // touched by the rollback below. If the module is already on its own transaction this does
    // nothing.
    SetServiceTransaction(OriginalServiceTransaction->GetTransaction().get());
    // The switch above ends by calling OpenTables, so closing has to come after it, and before the
    // rollback of the transaction these tables read through.
    for (TOVTable* table : {SupplyNetworkTable, NodeTable, LinkTable, PlanningConstraintTable}) table->Close();
    OriginalServiceTransaction->Rollback(false);
  }
  TypeStatusMapper.Reset();
}

// The alternative wins while one is set; a null alternative stands for the module's own
// transaction.
ComPtr<IOVTransaction> TOVSupplyNetworkGraphDataModule::GetServiceTransaction() {
  return m_alternativeTransaction ? m_alternativeTransaction : OriginalServiceTransaction->GetTransaction();
}

// Moves all tables and both services to another transaction. Tables are closed before the change
// and reopened after it, so callers should expect to lose their record positions.
void TOVSupplyNetworkGraphDataModule::SetServiceTransaction(IOVTransaction* transaction) {
  // Setting the current transaction again is a no-op, which spares closing and reopening the
  // tables.
  if (transaction == GetServiceTransaction().get()) return;
  CloseTables();
  const bool original = transaction == OriginalServiceTransaction->GetTransaction().get();
  for (const TNetworkTableSpec& spec : NetworkTableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    // The link to the transaction component is cleared first, so a table does not keep it
    // alongside the plain transaction interface set in the other branch.
    table.SetTransaction_(nullptr);
    if (original) table.SetTransaction_(OriginalServiceTransaction);
    else table.SetTransaction(transaction);
  }
  for (TOVDBService* service : {UpStreamSupplyNetworkService, DownstreamSupplyNetworkService}) {
    service->SetTransaction_(nullptr);
    if (original) service->SetTransaction_(OriginalServiceTransaction);
    else service->SetTransaction(transaction);
  }
  // The own transaction is recorded as null rather than as itself, matching the test in
  // GetServiceTransaction. This is settled before the tables reopen, so code run by the reopening
  // already sees the new transaction.
  if (original) m_alternativeTransaction.Reset();
  else m_alternativeTransaction = ComPtr<IOVTransaction>(transaction);
  OpenTables();
}

// Opens the order table on first use and leaves it open for later calls. An unknown id and a
// data-layer exception both give an empty string, so callers cannot tell them apart.
QString TOVSupplyNetworkGraphDataModule::GetOrderCode(int32_t orderId) {
  try {
    if (!OrderTable->Active()) OrderTable->Open();
    return OrderTable->FindRecordID(orderId) ? OrderTable->FieldByName(QStringLiteral("code"))->AsString() : QString();
  } catch (const std::exception&) {
    return {};
  }
}

// Shared look-up behind the two getters below: finds the step, then reads one field from its
// demand transaction for the given warehouse item. The result is null when there is no mapper, the
// class cannot be mapped, the constraint is not a warehouse item, the step is not found, or no
// transaction matches.
OleVariant TOVSupplyNetworkGraphDataModule::DemandTransactionField(int32_t constraintId, int32_t soStepId,
                                                                    const QString& field) {
  if (!TypeStatusMapper) return OleVariant::Null();
  const OleVariant classId =
      TypeStatusMapper->Map(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(WarehouseItemClassType));
  if (classId.IsNull() || classId.IsEmpty() || !GetServiceTransaction()->IsA(classId.ToInteger(), constraintId))
    return OleVariant::Null();
  TOVTable& transactions = *SOStepTransactionTable;
  transactions.Close();
  // Starts from an empty filter, so the item condition of the previous call is not combined with
  // the new one.
  transactions.SetFilter(TOVFilter(&transactions));
  AddOVFilter(transactions, QStringLiteral("warehouseItemP"), ovapicoEqual, OleVariant(constraintId));
  SOStepTable->Open();
  OleVariant value = OleVariant::Null();
  // The transaction table is a detail of the step table, so the step must be the current record
  // before the detail is opened.
  if (SOStepTable->FindRecordID(soStepId)) {
    transactions.Open();
    // Takes the first matching row; further rows for the same step and item are not added up.
    if (!transactions.IsEmpty()) value = transactions.FieldByName(field)->AsVariant();
    transactions.Close();
  }
  SOStepTable->Close();
  return value;
}

// Turns a missing result into the invalid record id, which callers should test for before using
// the value.
int32_t TOVSupplyNetworkGraphDataModule::GetDemandTransactionId(int32_t constraintId, int32_t soStepId) {
  const OleVariant id = DemandTransactionField(constraintId, soStepId, QStringLiteral("id"));
  return id.IsNull() || id.IsEmpty() ? COVAPIInvalidRecordID : id.ToInteger();
}

// Gives 0.0 when no transaction is found, the same answer as for a transaction whose quantity
// really is zero.
double TOVSupplyNetworkGraphDataModule::GetDemandQuantity(int32_t constraintId, int32_t soStepId) {
  const OleVariant quantity = DemandTransactionField(constraintId, soStepId, QStringLiteral("quantity"));
  return quantity.IsNull() || quantity.IsEmpty() ? 0.0 : quantity.ToDouble();
}
