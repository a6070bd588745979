/*
 * Holds the tables around one sourcing process and turns their raw values into the texts and flags
 * shown for it. The rows of TableSpecs drive both stages of the setup: the resource registration
 * creates the components, and Construct then adds fields, links details to masters and sets the
 * events. SourcingProcessTable_ is the root: steps, items and item groups follow its current row,
 * and predecessors and successors follow the current step. A second set of lookup tables repeats
 * the step relations, so LoadProcessSteps can walk the whole graph without moving the step row in
 * use.
 */
#include "plugins/processmodeling/OVSourcingProcess_DM.h"

#include <cmath>

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "foundation/OVDateFunc_UNT.h"
#include "grids/OVMemoryDataset_CMP.h"
#include "grids/OVRAMTable_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "plugins/processmodeling/OVSourcingProcess_O.h"

namespace sourcing_process_dm {

using TTableMember = TOVTable* TOVSourcingProcessDatamodule::*;

// Message ids of the three order quantity methods. The first also stands in for an item-specific
// order size and for a horizon that is null.
constexpr int32_t SItemSpecific = 12639, SBasedOnBucketSeries = 12649, SBasedOnDemand = 12651;
// Below this no order size holds the item-specific value.
constexpr double kItemSpecificLimit = 1.69983E308;

// One row describes one table from its creation to its fields. A further table needs a row here
// and, if it is to follow a master or open with the others, its place in Construct, OpenTables and
// CloseTables.
struct TTableSpec {
  // Pointer to the module's member that receives the table, which lets both setup stages loop over
  // the rows.
  TTableMember member;
  const char* name;
  const char* className;
  bool readOnly;
  // 0 leaves the table's own record cache size as it is.
  int cacheSize;
  QStringList fields;  // "path", "path!" read-only, "path*" required
};

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVSourcingProcessDatamodule;
  // A function static, built at the first call, so it is ready for the registration and for
  // Construct whichever asks first.
  static const std::vector<TTableSpec> specs = {
      {&M::SourcingProcessTable_, "SourcingProcessTable_", "BOSourcingProcess", false, 0,
       {"code*", "cost", "description", "effectivityDate", "expiryDate", "effectivityQty", "expiryQty", "id!",
        "minOrderQuantity", "maxOrderQuantity", "orderQuantityIncrement", "orderGroupingHorizon",
        "orderQuantityMethod", "processStepSupplyingP", "supplyTime", "weight", "cls!",
        "warehouseItemDefaultPV.Count()!", "warehouseItemPV.Count()!", "sourceProfilePV.Count()!",
        "processStepPV.Count()!", "orderGroupingBucketTypeP", "orderGroupingBucketTypeP.id!",
        "orderGroupingBucketTypeP.cls!", "orderGroupingBucketTypeP.description!", "orderGroupingBucketTypeP.code",
        "[BOManufacturingProcess].siteP.code!", "[BOManufacturingProcess].siteP.description!",
        "[BOPurchasingProcess].supplierBuyFromP.code!", "[BOPurchasingProcess].supplierShipFromP.code!",
        "[BODistributionProcess].warehouseReceivingP.uniqueCode!",
        "[BODistributionProcess].warehouseSupplyingP.uniqueCode!"}},
      {&M::ProcessStepTable_, "ProcessStepTable_", "BOProcessStep", false, 20,
       {"id", "code*", "multiplier", "processStepSuccPV.Count()", "processStepPredPV.Count()",
        "standardOperationPV.Count()", "standardBOMItemPV.Count()", "sourcingProcessP*", "sourcingProcessSupplyingP",
        "sourcingProcessSupplyingP.processStepSupplyingP", "type*"}},
      {&M::ProcessStepPredTable_, "ProcessStepPredTable_", "BOProcessStep", true, 20, {"id"}},
      {&M::ProcessStepSuccTable_, "ProcessStepSuccTable_", "BOProcessStep", true, 20, {"id"}},
      {&M::WarehouseItemTable_, "WarehouseItemTable_", "BOWarehouseItem", true, 20,
       {"id!*", "code*", "description", "warehouseP.code!", "warehouseP.uniqueCode!", "defaultSourcingProcessP",
        "[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code!"}},
      {&M::PlanningWIGTable_, "PlanningWIGTable_", "BOPlanningWarehouseItemGroup", false, 0,
       {"code*", "description", "id!", "defaultSourcingProcessP"}},
      {&M::LkpProcessStepTable_, "LkpProcessStepTable_", "BOProcessStep", false, 0, {"id", "sourcingProcessP*"}},
      {&M::LkpProcessStepGraphTable_, "LkpProcessStepGraphTable_", "BOProcessStep", false, 0,
       {"id", "code", "type", "processStepPredPV.Count()", "processStepSuccPV.Count()"}},
      {&M::LkpProcessStepPredGraphTable_, "LkpProcessStepPredGraphTable_", "BOProcessStep", false, 0,
       {"id", "code", "type"}},
      {&M::LkpProcessStepSuccGraphTable_, "LkpProcessStepSuccGraphTable_", "BOProcessStep", false, 0,
       {"id", "code", "type"}},
      {&M::LkpBucketTypeTable_, "LkpBucketTypeTable_", "BOBucketType", false, 0, {"id", "code", "description"}},
  };
  return specs;
}
// clang-format on

const TFormResourceRegistration moduleResource(TOVSourcingProcessDatamodule::StaticClass(), [](TComponent& instance) {
  // Creates the components and stores them in the module's members. Construct relies on these
  // pointers, so this has to run before it.
  auto& m = static_cast<TOVSourcingProcessDatamodule&>(instance);
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(m, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(spec.readOnly);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    // Writes through the row's member pointer; the first row, for example, fills
    // SourcingProcessTable_.
    m.*spec.member = table;
  }
  m.SourcingProcessTable_->SetOptions(ovtoSyncRequiredFields | ovtoEnumeratedFieldsCannotBeNull);
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.SourcingProcessDS = source("SourcingProcessDS", m.SourcingProcessTable_);
  m.ProcessStepDS = source("ProcessStepDS", m.ProcessStepTable_);
  m.LkpProcessStepGraphDS = source("LkpProcessStepGraphDS", m.LkpProcessStepGraphTable_);
  m.ClassTypeDataSet = MakeComponent<TOVEnumWithIDLookupDataSet>(m, QStringLiteral("ClassTypeDataSet"));
  m.OrderQtyMethodDataSet = MakeComponent<TOVEnumWithIDLookupDataSet>(m, QStringLiteral("OrderQtyMethodDataSet"));
  m.LkpProcessStepTypeDataSet = MakeComponent<TOVEnumLookupDataSet>(m, QStringLiteral("LkpProcessStepTypeDataSet"));
  // The set takes its entries from the "type" field of the step table. Construct uses it as the
  // lookup behind Lkp_Type.
  m.LkpProcessStepTypeDataSet->SetDataSet(m.ProcessStepTable_);
  m.LkpProcessStepTypeDataSet->SetDataField(QStringLiteral("type"));
  // Only the two columns are defined here; Construct fills in the rows and finds the columns by
  // these names, ID and String.
  auto* ram = MakeComponent<TOVRAMTable>(m, QStringLiteral("OrderQtyMethodRAMTable"));
  TOVRAMFieldDef* id = ram->FieldDefs()->Add();
  id->SetName(QStringLiteral("ID"));
  id->SetDataType(ovrftInteger);
  TOVRAMFieldDef* text = ram->FieldDefs()->Add();
  text->SetName(QStringLiteral("String"));
  text->SetDataType(ovrftString);
  text->SetByteSize(250);
  m.OrderQtyMethodRAMTable = ram;
  m.OrderQtyMethodMemoryDS = MakeComponent<TOVMemoryDataset>(m, QStringLiteral("OrderQtyMethodMemoryDS"));
  // The chain runs from the RAM table through the memory data set to the data source, and the RAM
  // table must be attached before Construct opens the set.
  m.OrderQtyMethodMemoryDS->SetRAMTable(ram);
  m.OrderQtyMethodDS = source("OrderQtyMethodDS", m.OrderQtyMethodMemoryDS);
});

template <class F>
F* MakeField(TOVSourcingProcessDatamodule& module, TOVTable& table, const QString& name, TFieldKind kind) {
  // Table and field name together keep the component names apart: Lkp_Type of ProcessStepTable_
  // becomes ProcessStepTable_Lkp_Type.
  auto* field = MakeComponent<F>(module, table.Name() + name);
  field->SetFieldName(name);
  field->SetFieldKind(kind);
  // The field joins its table last, once its name and kind are set.
  field->SetDataSet(&table);
  return field;
}

// The fields the table's class has (a schema may lack some).
void AddFields(TOVTable& table, const QStringList& specs) {
  // The path is taken as a copy because the marks are cut off it below.
  for (QString path : specs) {
    bool readOnly = false, required = false;
    // The marks may come in either order. "id!*" loses the star, then the exclamation mark, and
    // adds "id" as both read-only and required.
    while (path.endsWith(u'!') || path.endsWith(u'*')) {
      (path.endsWith(u'!') ? readOnly : required) = true;
      path.chop(1);
    }
    TField* field = nullptr;
    try {
      field = table.AddFieldByName(path);
    } catch (const Exception&) {
      // A path the class does not know is skipped and the rest are still added. That is why
      // Construct looks optional fields up with FindField and tests for null.
      continue;
    }
    if (!field) continue;
    if (readOnly) field->SetReadOnly(true);
    // Required is set both ways, so a path without a star is made optional even if the table
    // thought otherwise; read-only is only ever switched on.
    field->SetRequired(required);
  }
}

// A missing field, a null and the invalid id match nothing, so two absent references do not count
// as equal.
bool SameId(TField* a, int32_t id) { return a && !a->IsNull() && id != COVAPIInvalidRecordID && a->AsInteger() == id; }

// The field's value as a number; 0 when null.
double NumberOf(TField* field) { return field->IsNull() ? 0.0 : field->AsFloat(); }

}  // namespace sourcing_process_dm

using namespace sourcing_process_dm;

// The order is fixed: stored fields first, then calculated and lookup fields, then masters, then
// the events that look the fields up again.
void TOVSourcingProcessDatamodule::Construct() {
  TOVDataModule::Construct();
  for (const TTableSpec& spec : TableSpecs()) AddFields(*(this->*spec.member), spec.fields);

  OrderQtyMethodDataSet->SetEnumeratedBaseID(40);
  ClassTypeDataSet->SetEnumeratedBaseID(700);

  // Calculated and lookup fields.
  MakeField<TStringField>(*this, *SourcingProcessTable_, QStringLiteral("Calc_SourcingProcessType"), fkCalculated)
      ->SetSize(250);
  {
    // The lookup takes the step's "type", finds the row with that ID in the type set and shows its
    // String.
    auto* type = MakeField<TStringField>(*this, *ProcessStepTable_, QStringLiteral("Lkp_Type"), fkLookup);
    type->SetSize(240);
    type->SetLookupDataSet(LkpProcessStepTypeDataSet);
    type->SetKeyFields(QStringLiteral("type"));
    type->SetLookupKeyFields(QStringLiteral("ID"));
    type->SetLookupResultField(QStringLiteral("String"));
  }
  // The calculated flags get their values in the CalcFields handlers set further down.
  MakeField<TBooleanField>(*this, *ProcessStepTable_, QStringLiteral("Calc_isSupplyingProcessStep"), fkCalculated);
  MakeField<TBooleanField>(*this, *WarehouseItemTable_, QStringLiteral("calculated_isDefaultItemSource"), fkCalculated);
  MakeField<TBooleanField>(*this, *PlanningWIGTable_, QStringLiteral("Calc_IsDefaultPWIG"), fkCalculated);

  // Masters.
  auto detail = [](TOVTable* table, TDataSource* master, const char* index) {
    // The index names a relation of the master's class, so the table holds the records reached
    // from the master's current row and follows when that row changes.
    table->SetMasterSource(master);
    table->SetIndexName(QString::fromLatin1(index));
  };
  detail(ProcessStepTable_, SourcingProcessDS, "processStepPV");
  // Predecessors and successors hang on the step, not on the process, and so form the third level
  // of the chain.
  detail(ProcessStepPredTable_, ProcessStepDS, "processStepPredPV");
  detail(ProcessStepSuccTable_, ProcessStepDS, "processStepSuccPV");
  // The items that use the process are those of its link records.
  detail(WarehouseItemTable_, SourcingProcessDS, "warehouseItemPV.warehouseItemP");
  detail(PlanningWIGTable_, SourcingProcessDS, "planningWarehouseItemGroupPV");
  // The same three levels once more for the graph, with a cursor of their own.
  detail(LkpProcessStepGraphTable_, SourcingProcessDS, "processStepPV");
  detail(LkpProcessStepPredGraphTable_, LkpProcessStepGraphDS, "processStepPredPV");
  detail(LkpProcessStepSuccGraphTable_, LkpProcessStepGraphDS, "processStepSuccPV");

  // Events.
  for (TOVTable* table : {SourcingProcessTable_, ProcessStepTable_, ProcessStepPredTable_, ProcessStepSuccTable_,
                          PlanningWIGTable_, LkpProcessStepTable_, LkpProcessStepGraphTable_,
                          LkpProcessStepPredGraphTable_, LkpProcessStepSuccGraphTable_, LkpBucketTypeTable_}) {
    // (A closed table has no position to measure a fetch by: the opening ends a long operation only.)
    table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    table->AfterOpen = table->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
  }
  SourcingProcessTable_->OnCalcFields = [this](TDataSet* d) { SourcingProcessTable_CalcFields(d); };
  ProcessStepTable_->OnCalcFields = [this](TDataSet* d) { ProcessStepTable_CalcFields(d); };
  WarehouseItemTable_->OnCalcFields = [this](TDataSet* d) { WarehouseItemTable_CalcFields(d); };
  PlanningWIGTable_->OnCalcFields = [this](TDataSet* d) { PlanningWIGTable_CalcFields(d); };
  // Steps are made elsewhere.
  ProcessStepTable_->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  // Keeps the cached neighbour ids in step with the current process step.
  ProcessStepDS->OnDataChange = [this](TObject*, TField* field) { ProcessStepDSDataChange(field); };
  LkpProcessStepGraphDS->OnDataChange = [](TObject*, TField*) {};
  for (const char* name : {"minOrderQuantity", "maxOrderQuantity", "orderQuantityIncrement"})
    if (TField* field = SourcingProcessTable_->FindField(QString::fromLatin1(name))) {
      // The pair translates between the stored number and the item-specific text. The field may be
      // missing in the schema, hence the test around it.
      field->OnGetText = [this](TField* f, QString& t, bool d) { OrderSizeGetText(f, t, d); };
      field->OnSetText = [this](TField* f, const QString& t) { OrderSizeSetText(f, t); };
    }
  if (TField* horizon = SourcingProcessTable_->FindField(QStringLiteral("orderGroupingHorizon"))) {
    // The horizon marks "item-specific" by null rather than by a large number, so it needs
    // handlers of its own.
    horizon->OnGetText = [this](TField* f, QString& t, bool d) { OrderGroupingHorizonGetText(f, t, d); };
    horizon->OnSetText = [this](TField* f, const QString& t) { OrderGroupingHorizonSetText(f, t); };
  }
  if (TField* code = SourcingProcessTable_->FindField(QStringLiteral("orderGroupingBucketTypeP.code")))
    code->OnSetText = [this](TField* f, const QString& t) { OrderGroupingBucketTypeCodeSetText(f, t); };

  // The methods this client offers: not 1.
  TOVMemoryDataset& methods = *OrderQtyMethodMemoryDS;
  // The rows are built anew each time: the set is opened and emptied before the three methods go
  // in, so none can appear twice.
  methods.Open();
  methods.First();
  while (!methods.IsEmpty()) methods.Delete();
  for (auto [value, text] : {std::pair{0, SItemSpecific}, std::pair{2, SBasedOnBucketSeries},
                             std::pair{3, SBasedOnDemand}}) {
    // The last pass, for example, makes the row with ID 3 and the text of message 12651. If there
    // is no message service the row is still added, with an empty text.
    methods.Insert();
    methods.FieldByName(QStringLiteral("ID"))->SetAsInteger(value);
    methods.FieldByName(QStringLiteral("String"))->SetAsString(Message(text));
    methods.Post();
  }
}

// The memory set is closed while the module's components still exist; the base class takes them
// down afterwards.
void TOVSourcingProcessDatamodule::DestroyModule() {
  OrderQtyMethodMemoryDS->Close();
  TOVDataModule::DestroyModule();
}

// Gives an empty text when there is no message service, so callers need no check of their own.
QString TOVSourcingProcessDatamodule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  return intl ? intl->GetResMsg(id) : QString();
}

// Opens masters ahead of their details and skips tables that are open already, so it may be called
// repeatedly. LkpProcessStepTable_ is not in the list because SourcingProcessOfStep opens and
// closes it itself.
void TOVSourcingProcessDatamodule::OpenTables() {
  for (TOVTable* table : {SourcingProcessTable_, ProcessStepTable_, WarehouseItemTable_, PlanningWIGTable_,
                          ProcessStepPredTable_, ProcessStepSuccTable_, LkpProcessStepGraphTable_,
                          LkpProcessStepPredGraphTable_, LkpProcessStepSuccGraphTable_, LkpBucketTypeTable_})
    if (!table->Active()) table->Open();
}

void TOVSourcingProcessDatamodule::CloseTables() {
  // In the main chain the details close before their masters, so they do not refill while the
  // master goes away.
  for (TOVTable* table : {ProcessStepSuccTable_, ProcessStepPredTable_, WarehouseItemTable_, PlanningWIGTable_,
                          ProcessStepTable_, SourcingProcessTable_, LkpProcessStepGraphTable_,
                          LkpProcessStepPredGraphTable_, LkpProcessStepSuccGraphTable_, LkpBucketTypeTable_})
    if (table->Active()) table->Close();
  // The cached ids describe a step row that is gone now. They are cleared after the closing, so a
  // data change fired by it cannot leave old ids behind.
  PredecessorIds.clear();
  SuccessorIds.clear();
  CurrentStepId = COVAPIInvalidRecordID;
}

// Finds the process that owns a step through a table used for this alone, which leaves the current
// step row where it is. An unknown step or one without an owner gives the invalid id.
int32_t TOVSourcingProcessDatamodule::SourcingProcessOfStep(int32_t stepId) {
  TOVTable& steps = *LkpProcessStepTable_;
  steps.Open();
  int32_t process = COVAPIInvalidRecordID;
  // The record's id is compared again after the find, so a search that ended on another record is
  // not taken for a hit.
  if (stepId != COVAPIInvalidRecordID && steps.FindRecordID(stepId) && steps.GetRecordID() == stepId) {
    TField* owner = steps.FieldByName(QStringLiteral("sourcingProcessP"));
    if (!owner->IsNull()) process = owner->AsInteger();
  }
  steps.Close();
  return process;
}

// Copies the whole step graph of the current process into the list. The old content goes first, so
// with no process the list ends up empty.
void TOVSourcingProcessDatamodule::LoadProcessSteps(TOVSPProcessStepList& list) {
  list.Clear();
  if (!SourcingProcessTable_->Active() || SourcingProcessTable_->IsEmpty()) return;
  for (TOVTable* table : {LkpProcessStepGraphTable_, LkpProcessStepPredGraphTable_, LkpProcessStepSuccGraphTable_})
    if (!table->Active()) table->Open();
  // Reads the three columns that all graph tables share. The type is narrowed to one byte, as the
  // list takes it.
  auto row = [](TOVTable& table) {
    return std::tuple{table.FieldByName(QStringLiteral("id"))->AsInteger(),
                      table.FieldByName(QStringLiteral("code"))->AsString(),
                      uint8_t(table.FieldByName(QStringLiteral("type"))->AsInteger())};
  };
  // (Controls stay enabled: the neighbour tables follow each step row.)
  TOVTable& steps = *LkpProcessStepGraphTable_;
  // Each Next moves the master of the two neighbour tables, which then hold the neighbours of the
  // new step. For steps A and B with A before B, A gets B as successor and B gets A as
  // predecessor, so the link is recorded at both ends.
  for (steps.First(); !steps.Eof(); steps.Next()) {
    const auto [id, code, type] = row(steps);
    // Add returns the new step's index, and Items turns it into the step that receives the
    // neighbours.
    TOVSPProcessStep* step = list.Items(list.Add(id, code, type));
    TOVTable& pred = *LkpProcessStepPredGraphTable_;
    for (pred.First(); !pred.Eof(); pred.Next()) {
      const auto [pid, pcode, ptype] = row(pred);
      step->AddPredecessor(pid, pcode, ptype);
    }
    TOVTable& succ = *LkpProcessStepSuccGraphTable_;
    for (succ.First(); !succ.Eof(); succ.Next()) {
      const auto [sid, scode, stype] = row(succ);
      step->AddSuccessor(sid, scode, stype);
    }
  }
}

// Walks the table from first to last and leaves it at its end, so it suits tables whose position
// nobody relies on. A closed table gives an empty list.
void TOVSourcingProcessDatamodule::CreateIDList(QList<int32_t>& list, TOVTable& table) {
  list.clear();
  if (!table.Active()) return;
  for (table.First(); !table.Eof(); table.Next()) list << table.FieldByName(QStringLiteral("id"))->AsInteger();
}

// ---- calculated fields

void TOVSourcingProcessDatamodule::SourcingProcessTable_CalcFields(TDataSet* dataSet) {
  TField* cls = dataSet->FieldByName(QStringLiteral("cls"));
  QString text;
  if (!cls->IsNull()) {
    // The set of class texts is opened when the first row needs it.
    if (!ClassTypeDataSet->Active()) ClassTypeDataSet->Open();
    text = ClassTypeDataSet->LookupKey(cls->AsInteger());
  }
  // Written in both cases, so a record without a class gets an empty text and not the one of an
  // earlier row.
  dataSet->FieldByName(QStringLiteral("Calc_SourcingProcessType"))->SetAsString(text);
}

void TOVSourcingProcessDatamodule::ProcessStepTable_CalcFields(TDataSet* dataSet) {
  if (dataSet->IsEmpty()) return;
  TField* id = dataSet->FieldByName(QStringLiteral("id"));
  // The path leads through the supplying process to the step which that process names as its
  // supplier. Step 12 is marked if this gives 12; another id, a null or a missing field leaves it
  // unmarked.
  TField* supplying = dataSet->FindField(QStringLiteral("sourcingProcessSupplyingP.processStepSupplyingP"));
  dataSet->FieldByName(QStringLiteral("Calc_isSupplyingProcessStep"))
      ->SetAsBoolean(!id->IsNull() && SameId(supplying, id->AsInteger()));
}

void TOVSourcingProcessDatamodule::WarehouseItemTable_CalcFields(TDataSet* dataSet) {
  if (dataSet != WarehouseItemTable_) return;
  // With the process table closed the id is invalid, and SameId then answers false for each row.
  const int32_t process = SourcingProcessTable_->Active() ? SourcingProcessTable_->GetRecordID() : COVAPIInvalidRecordID;
  dataSet->FieldByName(QStringLiteral("calculated_isDefaultItemSource"))
      ->SetAsBoolean(SameId(dataSet->FieldByName(QStringLiteral("defaultSourcingProcessP")), process));
}

void TOVSourcingProcessDatamodule::PlanningWIGTable_CalcFields(TDataSet* dataSet) {
  // The same rule as for the items: with process 40 current, a group whose default process is 40
  // is marked and one with 41 or none is not.
  const int32_t process = SourcingProcessTable_->Active() ? SourcingProcessTable_->GetRecordID() : COVAPIInvalidRecordID;
  dataSet->FieldByName(QStringLiteral("Calc_IsDefaultPWIG"))
      ->SetAsBoolean(SameId(dataSet->FieldByName(QStringLiteral("defaultSourcingProcessP")), process));
}

// A data source passes no field when the record as a whole has changed. An edit in a single field
// leaves the neighbours alone, so the lists are not read again.
void TOVSourcingProcessDatamodule::ProcessStepDSDataChange(TField* field) {
  if (field) return;
  // Both tables are details of the current step, so at this point they hold the neighbours of the
  // very row whose id is stored below.
  CreateIDList(PredecessorIds, *ProcessStepPredTable_);
  CreateIDList(SuccessorIds, *ProcessStepSuccTable_);
  CurrentStepId = ProcessStepTable_->Active() && !ProcessStepTable_->IsEmpty() ? ProcessStepTable_->GetRecordID()
                                                                                : COVAPIInvalidRecordID;
}

// ---- texts

void TOVSourcingProcessDatamodule::OrderSizeGetText(TField* sender, QString& text, bool displayText) {
  // Values from ItemSpecificQuantity upwards show the item-specific text instead of a huge number;
  // a null is shown as 0.
  try {
    if (!sender->IsNull() && sender->AsFloat() >= ItemSpecificQuantity) text = Message(SItemSpecific);
    else text = FloatToString(NumberOf(sender), 2, displayText);
  } catch (const Exception&) {
    // A value that cannot be turned into text shows as empty, so the error does not reach the
    // control that asks for it.
    text.clear();
  }
}

// The reverse of OrderSizeGetText: emptying the field stores ItemSpecificQuantity, which then
// shows as the item-specific text. If that text itself comes back, it is no number and the stored
// value stays.
void TOVSourcingProcessDatamodule::OrderSizeSetText(TField* sender, const QString& text) {
  double value = 0;
  if (text.trimmed().isEmpty()) sender->SetAsFloat(ItemSpecificQuantity);
  else if (TryStrToFloat(text, value)) sender->SetAsFloat(value);
  else sender->SetAsFloat(NumberOf(sender));  // what did not convert leaves the value as it was
}

// Both directions pass ovduDay, so a text read back is taken in the unit it was shown in.
void TOVSourcingProcessDatamodule::OrderGroupingHorizonGetText(TField* sender, QString& text, bool) {
  text = sender->IsNull() ? Message(SItemSpecific) : DurationToStr(sender->AsFloat(), 2, ovduDay);
}

void TOVSourcingProcessDatamodule::OrderGroupingHorizonSetText(TField* sender, const QString& text) {
  if (text.trimmed().isEmpty()) {
    // Null is the stored form of an item-specific horizon, which is why an empty text clears the
    // field instead of writing 0.
    sender->Clear();
    return;
  }
  try {
    // Rounded to the nearest whole number, halves away from zero: a parsed 90.5 is stored as 91.
    sender->SetAsInteger(int32_t(std::llround(StrToDuration(text, ovduDay))));
  } catch (const Exception& error) {
    LocShowMessage(error.Message());
    // After the message the earlier number is written back, so a mistyped text does not change the
    // horizon.
    sender->SetAsInteger(int32_t(NumberOf(sender)));
  }
}

void TOVSourcingProcessDatamodule::OrderGroupingBucketTypeCodeSetText(TField* sender, const QString& text) {
  if (!text.isEmpty()) return;  // the series is chosen with the bucket selector
  // The code is reached through this reference, so the reference is what has to be cleared;
  // clearing the code alone would leave the process tied to the bucket type.
  sender->DataSet()->FieldByName(QStringLiteral("orderGroupingBucketTypeP"))->Clear();
  sender->Clear();
}
