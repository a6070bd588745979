// The Supply Recommendations' data module.
//
// - `TOVRecommendationsDM` (a `TOVDataModule`) holds the three recommendation tables (`SOChangeRcmTbl_` over
//   `BOSOChangeRcm`, `BaseSONewRcmTbl_` over `BOBaseSONewRcm`, `OtherRcmTbl_` over `BORecommendation` narrowed on
//   every open to classes 126, 180 and 124 by an OR sub-tree joined with AND), the filter lookup tables, the
//   enumeration lookups of action, status and class texts (value list 700 for classes) and the switch between
//   standalone mode and the change recommendations of one supply order (`SupplyOrderTbl_` as master through
//   "SOChangeRcmPV"). Fields come from spec tables in column order; calculated and lookup fields (`excessQty`,
//   `Calc_CanEditStatus`, `lkp_status`, `calculated_Transaction`, `calculated_transactionCode`) take their places
//   among them. The spec tables sit in a named namespace, as the plug-in is built in unity batches.
// - Rows can neither be inserted nor deleted (silent abort). The status field shows the value list's text; the
//   texts of messages 12441 "Manually Apply" and 12442 "Reject" set 3 and 4, anything else changes nothing.
//   `TryOpeningDataSets`/`TryClosingDataSets` append "\r(in TryOpeningDataSets, DataSet.Name= '<name>')" to a
//   failure's message and raise it again; the tables after it are left alone. `Show_RecommendationsBySupplyOrder`
//   raises `EInvalidId` for the invalid id and for an id the supply order table does not reach (the library does
//   not move for such an id, so the module checks where it stands). The busy state of an opening comes from the
//   tables' remote-operation handlers that `TOVDataModule` binds.

#include "plugins/supplymanagement/OVRecommendations_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "framework/OVContainedForm_FRM.h"
#include "platform/vcl/SysUtils.h"

// Named: the plug-in is built as one unit with its other modules.
namespace recommendations_dm {

using TTableMember = TOVTable* TOVRecommendationsDM::*;

// Bits that can be combined. The calculated and lookup flags choose how AddFields makes a field;
// kRO and kReq take effect just for fields the table itself supplies, so adding them to a
// calculated one changes nothing.
enum TFieldFlag : unsigned { kRO = 1, kReq = 2, kCalcFloat = 4, kCalcBool = 8, kCalcString = 16, kStatusLookup = 32 };
// One field of a table: its path from the table's class, its column title and its flags. An empty
// label leaves the field's own title in place.
struct TFieldSpec {
  const char* path;
  const char* label;
  unsigned flags;
};

// Paths shared by the four field lists below. A change here changes the project columns of the
// three recommendation tables and of RecommendationTbl_ together.
const char* const kProjectP = "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP";
const char* const kProjectCode = "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code";

// clang-format off
const std::vector<TFieldSpec> kChangeFields = {
    {"action", "Action", kRO},
    {"rcmDate", "Recommended Date", 0},
    {"modifyDuration", "Modify Date by", kRO},
    {"rcmQty", "Recommended Qty", 0},
    {"excessQty", "Excess Qty", kCalcFloat},
    {"modifyQty", "Excess Qty", kRO},
    {"supplyOrderP", "Supply Order ID", 0},
    {"supplyOrderP.cls", "Supply Order Class", kRO},
    {"supplyOrderP.code", "Order Code", kRO},
    {"supplyOrderP.warehouseItemP", "", kRO | kReq},
    {"supplyOrderP.warehouseItemP.code", "Item", kRO | kReq},
    {"supplyOrderP.warehouseItemP.UOM", "UOM", kRO},
    {"supplyOrderP.warehouseItemP.warehouseP.code", "Warehouse", kRO | kReq},
    {"supplyOrderP.warehouseItemP.warehouseP.siteP.code", "Site", kRO | kReq},
    {"supplyOrderP.transactionP", "", kRO},
    {"supplyOrderP.transactionP.type", "", kRO | kReq},
    {"supplyOrderP.calculatedStatus", "", kRO},
    {"[BODateChangeRcm].initialDate", "Initial Date", 0},
    {"[BOQuantityChangeRcm].initialQty", "Initial Qty", 0},
    {kProjectP, "", kRO},
    {kProjectCode, "", kRO},
    {"status", "Status", kReq},
    {"supplyOrderP.[BOPlannedSupplyOrder].status", "", kRO},
    {"Calc_CanEditStatus", "", kCalcBool},
    {"cls", "", kRO},
    {"supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].supplierBuyFromP.code", "Buy-from Supplier", kRO},
    {"supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].supplierShipFromP.code", "Ship-from Supplier", kRO},
    {"supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].changedDeliveryDate", "ERP Changed Delivery Date", kRO},
    {"supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].confirmedDeliveryDate", "ERP Confirmed Delivery Date", kRO},
    {"supplyOrderP.[BOPlannedSupplyOrder].[BOPurchaseOrder].plannedDeliveryDate", "ERP Planned Delivery Date", kRO},
};
// lkp_status shows the text for the number held in status, so the two entries belong together: the
// lookup uses status as its key field.
const std::vector<TFieldSpec> kNewOrderFields = {
    {"action", "Action", kRO},
    {"rcmDate", "Recommended Date", 0},
    {"rcmQty", "Recommended Qty", 0},
    {"lkp_status", "Confirm?", kStatusLookup},
    {"status", "Status", kReq},
    {"plannedSupplyOrderP", "Planned Supply Order", 0},
    {"warehouseItemP.code", "Item", kRO},
    {"warehouseItemP.UOM", "UOM", kRO},
    {"warehouseItemP", "", kReq},
    {"warehouseItemP.warehouseP.code", "Warehouse", kRO},
    {"warehouseItemP.warehouseP.siteP.code", "Site", kRO},
    {kProjectP, "", kRO},
    {kProjectCode, "", kRO},
    {"plannedSupplyOrderP.code", "", kRO},
    {"plannedSupplyOrderP.cls", "Order code", kRO},
    {"plannedSupplyOrderP.transactionP", "", kRO},
    {"plannedSupplyOrderP.transactionP.cls", "", kRO},
    {"plannedSupplyOrderP.transactionP.type", "", kRO},
    {"plannedSupplyOrderP.[BOPurchaseOrder].supplierBuyFromP.code", "Buy-from Supplier", kRO},
    {"plannedSupplyOrderP.[BOPurchaseOrder].supplierShipFromP.code", "Ship-from Supplier", kRO},
    {"plannedSupplyOrderP.[BOPurchaseOrder].changedDeliveryDate", "ERP Changed Delivery Date", kRO},
    {"plannedSupplyOrderP.[BOPurchaseOrder].confirmedDeliveryDate", "ERP Confirmed Delivery Date", kRO},
    {"plannedSupplyOrderP.[BOPurchaseOrder].plannedDeliveryDate", "ERP Planned Delivery Date", kRO},
};
// The three bracketed transactionCode paths carry no label but are needed:
// OtherRcmTbl_calculated_transactionCodeGetText reads one of them, chosen by the row's action.
// Construct also looks up calculated_transactionCode by name to attach that handler, so a renamed
// entry has to be changed there as well.
const std::vector<TFieldSpec> kOtherFields = {
    {"action", "Action", kRO},
    {"rcmDate", "Recommended Date", 0},
    {"rcmQty", "Recommended Qty", 0},
    {"lkp_status", "Confirm?", kStatusLookup},
    {"status", "Status", kReq},
    {"cls", "", kRO},
    {"[BOSkipDemandRcm].transactionCode", "", 0},
    {"[BOSkipSupplyRcm].transactionCode", "", 0},
    {"[BOUseTargetInventoryRcm].transactionCode", "", 0},
    {"warehouseItemP", "", kReq},
    {"warehouseItemP.code", "Item", kRO},
    {"warehouseItemP.UOM", "UOM", kRO},
    {"warehouseItemP.warehouseP.code", "Warehouse", kRO},
    {"warehouseItemP.warehouseP.siteP.code", "Site", kRO},
    {"calculated_Transaction", "Transaction", kCalcString},
    {kProjectP, "", kRO},
    {kProjectCode, "", kRO},
    {"calculated_transactionCode", "", kCalcString},
};
// Fields of the table behind most of the enumeration lookups, which refer to action, cls and
// status by name.
const std::vector<TFieldSpec> kRecommendationFields = {
    {"action", "", kRO}, {"cls", "", kRO}, {"rcmDate", "", 0}, {"rcmQty", "", 0}, {"id", "", kRO},
    {kProjectP, "", kRO}, {kProjectCode, "", kRO}, {"status", "", kReq},
};

// Describes one table of the module: the pointer to the module's member that receives it, its
// component name, the class it reads and its fields. A cacheSize of 0 means the table's default
// cache size is left alone.
struct TTableSpec {
  TTableMember member;
  const char* name;
  const char* className;
  const char* indexName;
  int cacheSize;
  bool readOnly;
  std::vector<TFieldSpec> fields;
};

// The single list both the resource registration and Construct walk: the first makes a component
// per entry, the second gives it its index and fields. A table added here therefore gets both. The
// list is built on the first call and holds its own copies of the field lists.
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVRecommendationsDM;
  static const std::vector<TTableSpec> specs = {
      {&M::SOChangeRcmTbl_, "SOChangeRcmTbl_", "BOSOChangeRcm", "", 15, false, kChangeFields},
      {&M::BaseSONewRcmTbl_, "BaseSONewRcmTbl_", "BOBaseSONewRcm", "", 15, false, kNewOrderFields},
      {&M::OtherRcmTbl_, "OtherRcmTbl_", "BORecommendation", "", 15, false, kOtherFields},
      {&M::SupplyOrderTbl_, "SupplyOrderTbl_", "BOSupplyOrder", "", 0, true, {{"id", "", kRO | kReq}}},
      {&M::LkpSiteTbl_, "LkpSiteTbl_", "BOSite", "primaryPV", 10, true,
       {{"code", "Code", kReq}, {"description", "Description", 0}}},
      {&M::LkpItemTbl_, "LkpItemTbl_", "BOItem", "primaryPV", 10, true, {{"code", "Code", kReq}}},
      {&M::LkpBuyerPlannerTbl_, "LkpBuyerPlannerTbl_", "BOBuyerPlanner", "primaryPV", 10, true,
       {{"code", "Buyer/Planner", kReq}, {"description", "", 0}}},
      {&M::LkpWarehouseTbl_, "LkpWarehouseTbl_", "BOWarehouse", "", 10, true,
       {{"code", "Code", kReq}, {"siteP.code", "", kRO | kReq}, {"description", "", 0}}},
      {&M::LkpProjectTbl_, "LkpProjectTbl_", "BOProject", "", 10, true,
       {{"code", "", kReq}, {"id", "", kRO}, {"description", "", 0}}},
      {&M::LkpSupplierTbl_, "LkpSupplierTbl_", "BOSupplier", "", 10, true,
       {{"code", "", kReq}, {"description", "", 0}}},
      {&M::MasterBuyerPlannerTbl_, "MasterBuyerPlannerTbl_", "BOBuyerPlanner", "", 0, false, {}},
      {&M::RecommendationTbl_, "RecommendationTbl_", "BORecommendation", "", 0, false, kRecommendationFields},
  };
  return specs;
}
// clang-format on

const TFormResourceRegistration recommendationsModuleResource(TOVRecommendationsDM::StaticClass(),
                                                              [](TComponent& instance) {
  // Makes the module's components. The tables come first because the data sources and lookups
  // below are handed the table pointers; before the loop has run, those members have nothing to
  // point to. Indexes, fields and handlers follow later, in Construct.
  auto& module = static_cast<TOVRecommendationsDM&>(instance);
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(module, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(spec.readOnly);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    table->SetUserDefinedFields(false);
    // Stores the new table in the module's member named by the entry, for instance
    // SOChangeRcmTbl_.
    module.*spec.member = table;
  }
  module.SupplyOrderDS = MakeComponent<TDataSource>(module, QStringLiteral("SupplyOrderDS"));
  // This source becomes the master of SOChangeRcmTbl_ in SetDDCtx_RecommendationsBySupplyOrder and
  // is taken off again in SetMasterMode.
  module.SupplyOrderDS->SetDataSet(module.SupplyOrderTbl_);
  module.MasterBuyerPlannerDS = MakeComponent<TDataSource>(module, QStringLiteral("MasterBuyerPlannerDS"));
  module.MasterBuyerPlannerDS->SetDataSet(module.MasterBuyerPlannerTbl_);
  // Warehouses are made distinct by code, so a code found at several sites is offered once, and
  // the list is sorted by the same field.
  module.LkpWarehouseTbl_->DistinctFields().Add()->SetFieldName(QStringLiteral("code"));
  module.LkpWarehouseTbl_->SortFields().Add()->SetFieldName(QStringLiteral("code"));
  module.LkpProjectTbl_->DistinctFields().Add()->SetFieldName(QStringLiteral("uniqueCode"));

  // Makes a lookup over the values of one enumerated field. The table is set before the field
  // name, which refers to it.
  auto lookup = [&module](const char* name, TOVTable* table, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(module, QString::fromLatin1(name));
    made->SetDataSet(table);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  module.RcmActionsLookupDataSet = lookup("RcmActionsLookupDataSet", module.RecommendationTbl_, "action");
  module.ChangeRcmActionRscStrDataSet = lookup("ChangeRcmActionRscStrDataSet", module.RecommendationTbl_, "action");
  module.OrderTypesLookupDataSet = lookup("OrderTypesLookupDataSet", module.RecommendationTbl_, "cls");
  module.SupplyOrderClassRscStrDataSet = lookup("SupplyOrderClassRscStrDataSet", module.SOChangeRcmTbl_, "cls");
  // Two lookups over the same status field with separate uses: RcmStatusDSxxx is the lookup data
  // set of the lkp_status columns, while RcmStatusStringDS gives StatusGetText its texts.
  module.RcmStatusDSxxx = lookup("RcmStatusDSxxx", module.RecommendationTbl_, "status");
  module.RcmStatusStringDS = lookup("RcmStatusStringDS", module.RecommendationTbl_, "status");
  // Bound to no table or field, unlike the lookups above; Construct gives it the number of its
  // value list instead.
  module.ClassTypeLookupDataSet =
      MakeComponent<TOVEnumWithIDLookupDataSet>(module, QStringLiteral("ClassTypeLookupDataSet"));
});

// Makes a field that the table does not supply itself. The component name joins table and field,
// as in "OtherRcmTbl_" + "calculated_transactionCode". The field is attached to the table last,
// once its name and kind are set.
template <class F>
F* MakeField(TOVRecommendationsDM& module, TOVTable& table, const QString& name, TFieldKind kind) {
  auto* field = MakeComponent<F>(module, table.Name() + name);
  field->SetFieldName(name);
  field->SetFieldKind(kind);
  field->SetDataSet(&table);
  return field;
}

// Adds the fields in the order of the list. The flags are tested from kCalcFloat to kStatusLookup
// and the first match decides; an entry with none of them is taken from the table by its path. The
// module owns the fields made here through MakeField.
void AddFields(TOVRecommendationsDM& module, TOVTable& table, const std::vector<TFieldSpec>& specs) {
  for (const TFieldSpec& spec : specs) {
    const QString path = QString::fromLatin1(spec.path);
    TField* field = nullptr;
    if (spec.flags & kCalcFloat) {
      field = MakeField<TFloatField>(module, table, path, fkCalculated);
    } else if (spec.flags & kCalcBool) {
      field = MakeField<TBooleanField>(module, table, path, fkCalculated);
    } else if (spec.flags & kCalcString) {
      auto* text = MakeField<TStringField>(module, table, path, fkCalculated);
      text->SetSize(20);
      field = text;
    } else if (spec.flags & kStatusLookup) {
      auto* status = MakeField<TStringField>(module, table, path, fkLookup);
      status->SetSize(64);
      // The row's status number is matched against ID in the lookup data set, and the String found
      // there becomes the field's text. RcmStatusDSxxx has to exist by now, which the registration
      // sees to.
      status->SetLookupDataSet(module.RcmStatusDSxxx);
      status->SetKeyFields(QStringLiteral("status"));
      status->SetLookupKeyFields(QStringLiteral("ID"));
      status->SetLookupResultField(QStringLiteral("String"));
      field = status;
    } else {
      field = table.AddFieldByName(path);
      // A path that yields no field is passed over together with its label, and the remaining
      // entries are still added.
      if (!field) continue;
      if (spec.flags & kRO) field->SetReadOnly(true);
      // Set either way, so an entry without kReq also clears a requirement the field brought
      // along, whereas read-only is switched on but not off.
      field->SetRequired(spec.flags & kReq);
    }
    if (*spec.label) field->SetDisplayLabel(QString::fromLatin1(spec.label));
  }
}

// Appends the routine and the table's name to the failure's message.
[[noreturn]] void RaiseWithTable(const char* routine, TOVTable& table) {
  // Call this from inside a catch block: the bare throw picks up the exception being handled, and
  // without one it would end the program. Catching it by non-const reference lets the message be
  // changed in place, so the second throw passes on the same object with its original class.
  try {
    throw;
  } catch (Exception& error) {
    error.SetMessage(error.Message() + QStringLiteral("\r(in %1, DataSet.Name= '%2')")
                                           .arg(QLatin1StringView(routine), table.Name()));
    throw;
  }
}

// Eight upper-case hex digits, padded with zeros: 700 gives 000002BC. The cast to unsigned makes a
// negative id print as its bit pattern, so -1 gives FFFFFFFF.
QString HexId(int32_t id) { return QStringLiteral("%1").arg(quint32(id), 8, 16, QLatin1Char('0')).toUpper(); }

}  // namespace recommendations_dm


// Writes an Enter line when made and an Exit line when destroyed, so the Exit line also appears
// when a method leaves by an exception, as RcmTbl_BeforeInsert does. It keeps its own reference to
// the service, so both lines go to the same one; without a service it does nothing.
class TOVRecommendationsDM::TTraceScope {
 public:
  TTraceScope(TOVRecommendationsDM& module, const char* method)
      : m_trace(module.GetTraceService()),
        m_name(QStringLiteral("TOVRecommendationsDM.") + QLatin1StringView(method)) {
    if (m_trace) m_trace->Trace(4, QStringLiteral("Enter ") + m_name);
  }
  ~TTraceScope() {
    if (m_trace) m_trace->Trace(4, QStringLiteral("Exit ") + m_name);
  }

 private:
  ComPtr<IOVTraceService> m_trace;
  QString m_name;
};

// Finishes the components the registration made. The order matters: fields are added before the
// handlers, since the handlers of status and calculated_transactionCode are attached to fields
// found by name.
void TOVRecommendationsDM::Construct() {
  TOVDataModule::Construct();
  TTraceScope trace(*this, "CreateForDataApplet");
  ClassTypeLookupDataSet->SetEnumeratedBaseID(700);
  for (const recommendations_dm::TTableSpec& spec : recommendations_dm::TableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    table.SetIndexName(QString::fromLatin1(spec.indexName));
    recommendations_dm::AddFields(*this, table, spec.fields);
  }
  // The calculated field is given no value in this module; its text is worked out from the row's
  // other fields each time it is asked for.
  OtherRcmTbl_->FieldByName(QStringLiteral("calculated_transactionCode"))->OnGetText =
      [this](TField* f, QString& t, bool d) { OtherRcmTbl_calculated_transactionCodeGetText(f, t, d); };

  // The three recommendation tables share their handlers. A scroll starts a long operation, and
  // RcmTbl_AfterScroll ends it after refreshing the applet's context. Inserting and deleting are
  // refused, and status is shown and entered as text.
  for (TOVTable* table : {SOChangeRcmTbl_, BaseSONewRcmTbl_, OtherRcmTbl_}) {
    table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    table->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };
    table->AfterScroll = [this](TDataSet* d) { RcmTbl_AfterScroll(d); };
    table->BeforeInsert = [this](TDataSet* d) { RcmTbl_BeforeInsert(d); };
    table->BeforeDelete = [this](TDataSet* d) { RcmTbl_BeforeDelete(d); };
    TField* status = table->FieldByName(QStringLiteral("status"));
    status->OnGetText = [this](TField* f, QString& t, bool d) { StatusGetText(f, t, d); };
    status->OnSetText = [this](TField* f, const QString& t) { StatusSetText(f, t); };
  }
  OtherRcmTbl_->BeforeOpen = [this](TDataSet* d) { RcmTbl_BeforeOpen(d); };
  SOChangeRcmTbl_->OnCalcFields = [this](TDataSet* d) { SoChangeRcmTbl_CalcFields(d); };
  // These tables need the busy state but no context refresh, so their AfterScroll ends the long
  // operation directly.
  for (TOVTable* table : {SupplyOrderTbl_, LkpSiteTbl_, LkpItemTbl_, LkpBuyerPlannerTbl_, LkpWarehouseTbl_}) {
    table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    table->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };
    table->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
  }
}

// The inner block makes the trace scope write its Exit line and let go of the service before the
// base class tears the module down. A failure to close one table ends the closing of those after
// it but does not stop the base class call.
void TOVRecommendationsDM::DestroyModule() {
  {
    TTraceScope trace(*this, "Destroy");
    try {
      TryClosingDataSets({SOChangeRcmTbl_, BaseSONewRcmTbl_, OtherRcmTbl_, SupplyOrderTbl_, LkpItemTbl_,
                          LkpWarehouseTbl_, LkpSiteTbl_, LkpBuyerPlannerTbl_, LkpProjectTbl_});
    } catch (const Exception&) {
      // Freed all the same.
    }
  }
  TOVDataModule::DestroyModule();
}

// Opens the tables in the order given and passes over those already open, so callers need not
// check first. The order counts where one table is the master of another.
void TOVRecommendationsDM::TryOpeningDataSets(std::initializer_list<TOVTable*> tables) {
  for (TOVTable* table : tables) {
    if (table->Active()) continue;
    try {
      table->Open();
    } catch (const Exception&) {
      recommendations_dm::RaiseWithTable("TryOpeningDataSets", *table);
    }
  }
}

// The counterpart for closing, with closed tables passed over. Callers that change a table's index
// or master source close it through here first.
void TOVRecommendationsDM::TryClosingDataSets(std::initializer_list<TOVTable*> tables) {
  for (TOVTable* table : tables) {
    if (!table->Active()) continue;
    try {
      table->Close();
    } catch (const Exception&) {
      recommendations_dm::RaiseWithTable("TryClosingDataSets", *table);
    }
  }
}

// Opens the three tables with whatever filters, index and master source they have now; it does not
// choose a mode. Opening OtherRcmTbl_ runs RcmTbl_BeforeOpen, which adds its class filter.
void TOVRecommendationsDM::OpenMainDataSets() {
  TTraceScope trace(*this, "OpenMainDataSets");
  TryOpeningDataSets({SOChangeRcmTbl_, BaseSONewRcmTbl_, OtherRcmTbl_});
}

// Switches to the change recommendations of one supply order. The details are closed before their
// master, then rebound, and reopened below with the master first. The order itself is chosen
// afterwards with Show_RecommendationsBySupplyOrder.
void TOVRecommendationsDM::SetDDCtx_RecommendationsBySupplyOrder() {
  TTraceScope trace(*this, "SetDDCtx_RecommendationsBySupplyOrder");
  TryClosingDataSets({BaseSONewRcmTbl_, SOChangeRcmTbl_, SupplyOrderTbl_});
  SOChangeRcmTbl_->Filter().Clear();
  SOChangeRcmTbl_->SetMasterSource(SupplyOrderDS);
  SOChangeRcmTbl_->SetIndexName(QStringLiteral("SOChangeRcmPV"));
  // The supply order table is closed here: no new-order rows in this mode.
  BaseSONewRcmTbl_->Filter().Clear();
  AddOVFilter(*BaseSONewRcmTbl_, QStringLiteral("plannedSupplyOrderP"), ovapicoEqual,
              SupplyOrderTbl_->Active() ? SupplyOrderTbl_->GetRecordID() : COVAPIInvalidRecordID);
  // The other recommendations are not reopened in this method, so the table stays closed in this
  // mode until something like OpenMainDataSets opens it.
  OtherRcmTbl_->Close();
  TryOpeningDataSets({SupplyOrderTbl_, SOChangeRcmTbl_, BaseSONewRcmTbl_});
}

// Returns to standalone mode: despite the name, it takes the master source away from
// SOChangeRcmTbl_, along with the index that went with it. Filters on both tables are dropped, so
// a caller's own have to be set again. OtherRcmTbl_ is not touched; closed by the supply order
// mode, it is still closed afterwards.
void TOVRecommendationsDM::SetMasterMode() {
  TTraceScope trace(*this, "SetMasterMode");
  TryClosingDataSets({SOChangeRcmTbl_, BaseSONewRcmTbl_});
  SOChangeRcmTbl_->Filter().Clear();
  SOChangeRcmTbl_->SetMasterSource(nullptr);
  SOChangeRcmTbl_->SetIndexName(QString());
  BaseSONewRcmTbl_->Filter().Clear();
  TryOpeningDataSets({SOChangeRcmTbl_, BaseSONewRcmTbl_});
}

// Moves the supply order table to the id. The change recommendations follow through the master
// source, so SetDDCtx_RecommendationsBySupplyOrder has to have run before.
void TOVRecommendationsDM::Show_RecommendationsBySupplyOrder(int32_t supplyOrderID) {
  TTraceScope trace(*this, "Show_RecommendationsBySupplyOrder");
  // Tested before the table is touched, so its position is kept.
  if (supplyOrderID == COVAPIInvalidRecordID)
    throw EInvalidId(QStringLiteral("Not a valid record id: $%1.").arg(recommendations_dm::HexId(supplyOrderID)));
  try {
    // A failure of the move and the "Record not found" raised below end in the same handler, so
    // the caller has one exception class to catch. The new message keeps the class name and text
    // of the first failure and adds the id, as $000002BC for 700.
    SupplyOrderTbl_->SetRecordID(supplyOrderID);
    // The library stays where it was for an id it cannot reach.
    if (SupplyOrderTbl_->GetRecordID() != supplyOrderID)
      throw EDatabaseError(SupplyOrderTbl_->Name() + QStringLiteral(": Record not found"));
  } catch (const Exception& error) {
    throw EInvalidId(QStringLiteral("EInvalidId. Original exception:\r%1.Message= '%2'\rNot a valid record id: $%3.")
                         .arg(error.ClassName(), error.Message(), recommendations_dm::HexId(supplyOrderID)));
  }
}

// Passes the request on to the owner's callback and does nothing when none is set. It runs after
// each scroll of the three recommendation tables, so a slow callback is felt while moving through
// rows.
void TOVRecommendationsDM::RefreshDataAppletContext() {
  TTraceScope trace(*this, "RefreshDataAppletContext");
  if (OnRefreshDataAppletContext) OnRefreshDataAppletContext(this);
}

// The value is stored before the callback runs, so the callback can read it from the module. It is
// also called when the value is the same as before.
void TOVRecommendationsDM::SetDisplayPrecision(int32_t value) {
  DisplayPrecision = value;
  if (OnDisplayPrecisionChanged) OnDisplayPrecisionChanged(this);
}

// Raising from a Before event is what stops the insert; returning normally would let it go on.
void TOVRecommendationsDM::RcmTbl_BeforeInsert(TDataSet*) {
  TTraceScope trace(*this, "RcmTbl_BeforeInsert");
  throw EAbort();
}

void TOVRecommendationsDM::RcmTbl_BeforeDelete(TDataSet*) {
  TTraceScope trace(*this, "RcmTbl_BeforeDelete");
  throw EAbort();
}

// The context is refreshed first and the long operation ended last, so the busy state covers the
// refresh too.
void TOVRecommendationsDM::RcmTbl_AfterScroll(TDataSet* dataSet) {
  TTraceScope trace(*this, "RcmTbl_AfterScroll");
  RefreshDataAppletContext();
  EndLongOperation(dataSet);
}

void TOVRecommendationsDM::RcmTbl_BeforeOpen(TDataSet* dataSet) {
  TTraceScope trace(*this, "RcmTbl_BeforeOpen");
  // The busy state of the opening itself comes from the table's remote
  // operations, which the framework binds; a closed table has no position.
  if (dataSet != OtherRcmTbl_) return;
  // The class conditions go into a sub-tree of their own, so a filter F already there gives F AND
  // (a OR b OR c). Without the sub-tree the ORs would stand beside F and could let in rows that F
  // excludes.
  TOVFilter& filter = OtherRcmTbl_->Filter();
  filter.SproutSubTree();
  // Joins the sub-tree when the function is left, also by an exception from one of the calls in
  // the loop, so the filter is not left with an open sub-tree.
  struct TJoin {
    TOVFilter& filter;
    ~TJoin() { filter.JoinSubTree(ovlfoAnd); }
  } join{filter};
  bool first = true;
  for (const int32_t cls : {kSkipDemandRcmClass, kSkipSupplyRcmClass, kTargetInventoryRcmClass}) {
    // The first condition has no neighbour in the sub-tree to be joined with; the two after it are
    // alternatives and take OR.
    TOVFieldFilterNode* node = filter.Add(first ? ovlfoAnd : ovlfoOr);
    node->SetFieldName(QStringLiteral("cls"));
    node->Operator = ovapicoEqual;
    node->SetFieldValue(cls);
    first = false;
  }
}

// Fills the calculated columns of a change recommendation row. excessQty repeats modifyQty and
// stays null when that is null, so a missing quantity is not shown as 0.
void TOVRecommendationsDM::SoChangeRcmTbl_CalcFields(TDataSet* dataSet) {
  TTraceScope trace(*this, "SoChangeRcmTbl_CalcFields");
  TField* modify = dataSet->FieldByName(QStringLiteral("modifyQty"));
  TField* excess = dataSet->FieldByName(QStringLiteral("excessQty"));
  if (modify->IsNull())
    excess->Clear();
  else
    excess->SetAsFloat(modify->AsFloat());
  TField* status = dataSet->FieldByName(QStringLiteral("status"));
  TField* orderStatus = dataSet->FieldByName(QStringLiteral("supplyOrderP.[BOPlannedSupplyOrder].status"));
  // An order without a status, such as one the bracketed path does not apply to, counts as not
  // released.
  const bool released = !orderStatus->IsNull() && orderStatus->AsInteger() == 4;
  // The status can be edited while it is open, unless the module is in the actual plan and the
  // order's status is 4. An open row with order status 4 is thus editable with InActualPlan false
  // and locked with it true; a null status is locked in both cases.
  dataSet->FieldByName(QStringLiteral("Calc_CanEditStatus"))
      ->SetAsBoolean(!status->IsNull() && status->AsInteger() == kStatusOpen && (!InActualPlan || !released));
}

// The flag for display or editing is ignored, so an editor starts with the same text the grid
// shows. A null status gives an empty text without asking the lookup.
void TOVRecommendationsDM::StatusGetText(TField* sender, QString& text, bool) {
  text = sender->IsNull() ? QString() : RcmStatusStringDS->LookupKey(sender->AsInteger());
}

// The text is compared exactly, case included, with the messages in the user's language, so a pick
// list for this field has to offer those same message texts.
void TOVRecommendationsDM::StatusSetText(TField* sender, const QString& text) {
  if (text == Message(12441))
    sender->SetAsInteger(kStatusConfirmed);
  else if (text == Message(12442))
    sender->SetAsInteger(kStatusRejected);
}

// The action decides which of the three class-specific codes applies to the row. With any other
// action no path is chosen and the text is empty. The paths must match those in kOtherFields, as
// the fields are found by name.
void TOVRecommendationsDM::OtherRcmTbl_calculated_transactionCodeGetText(TField* sender, QString& text, bool) {
  TDataSet& table = *sender->DataSet();
  const char* path = nullptr;
  switch (table.FieldByName(QStringLiteral("action"))->AsInteger()) {
    case kActionSkipDemand:
      path = "[BOSkipDemandRcm].transactionCode";
      break;
    case kActionSkipSupply:
      path = "[BOSkipSupplyRcm].transactionCode";
      break;
    case kActionTargetInventory:
      path = "[BOUseTargetInventoryRcm].transactionCode";
      break;
  }
  text = path ? table.FieldByName(QString::fromLatin1(path))->AsString() : QString();
}

// Without the service the result is a null string; there is no fallback text here.
QString TOVRecommendationsDM::Message(int32_t id) {
  const ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}
