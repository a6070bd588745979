// The Capacity Resource Detail applet's data module.
//
// - `TOVCapacityResourceDataModule` (`OVCapacityResourceDatamodule_DM`) holds the tables, the linked-unit and
//   linked-category id lists, the linked, default costing and default storage marks and the new-record keys;
//   `OpenCapacityTables`/`CloseCapacityTables` handle the dependent tables together. Opening a table reports no
//   record change, so the applet refills the lists and re-evaluates the selections after it opened them.

#include "plugins/supplymanagement/OVCapacityResourceDatamodule_DM.h"

#include "data/OVAPI_UNT.h"
#include "platform/vcl/DBFields.h"

namespace capacity_resource_dm {

using TTableMember = TOVTable* TOVCapacityResourceDataModule::*;
using TSourceMember = TDataSource* TOVCapacityResourceDataModule::*;

// One row per table, used in two passes: the registration below creates the component from name
// and className and stores it through member, then Construct follows the same pointer to attach
// master, index and fields. A new table therefore needs its member in the class and a row here. A
// row with a master also needs that data source made in the registration, because Construct reads
// it through the member pointer.
struct TTableSpec {
  TTableMember member;
  const char* name;
  const char* className;
  TSourceMember master;  // nullptr: none
  const char* index;
  QStringList fields;  // "path", "path!" read-only, "path*" required
};

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVCapacityResourceDataModule;
  // Built at the first call and shared by both passes. CapacityProfileTable_ and
  // CapacityProfileGridTable_ read the same class through the same index but keep separate
  // cursors: the form filters and repositions the first to find a cost, while the current row of
  // the second selects the capacity shown. Merging them would let a click on a unit move the
  // bucket page.
  static const std::vector<TTableSpec> specs = {
      {&M::StorageTable_, "StorageTable_", "BOStorageResource", nullptr, "",
       {"id!", "description", "code*", "cls!", "planningBuffer", "constraintType", "defaultWarehouseP",
        "defaultWarehouseP.code", "toWarehouseP.code", "toWarehouseP*", "resourceGroupP", "toWarehouseP.uniqueCode",
        "resourceGroupP.code", "bucketTypeP", "capacityUOMCostingDefaultP", "bucketTypeP.code",
        "constraintTimeFence"}},
      {&M::TransportTable_, "TransportTable_", "BOTransportResource", nullptr, "",
       {"code*", "description", "fromWarehouseP*", "planningBuffer", "constraintType", "id!", "toWarehouseP*",
        "resourceGroupP", "fromWarehouseP.code!", "fromWarehouseP.uniqueCode!", "toWarehouseP.id!",
        "toWarehouseP.description!", "toWarehouseP.uniqueCode!", "resourceGroupP.code", "capacityUOMCostingDefaultP",
        "bucketTypeP", "bucketTypeP.code", "constraintTimeFence", "transportModeP*", "transportModeP.code!"}},
      {&M::CapacityUOMTable_, "CapacityUOMTable_", "BOCapacityUOM", &M::MResourceDataSource, "capacityUOMPV",
       {"code*", "description", "id!"}},
      {&M::CapacityCategoryTable_, "CapacityCategoryTable_", "BOCapacityCategory", &M::MResourceDataSource,
       "capacityCategoryPV", {"code*", "id!", "description"}},
      {&M::CapacityProfileTable_, "CapacityProfileTable_", "BOCapacityProfile", &M::MResourceDataSource,
       "capacityProfilePV", {"cost", "capacityResourceP*", "capacityCategoryP*", "capacityUOMP*", "id!"}},
      {&M::CapacityProfileGridTable_, "CapacityProfileGridTable_", "BOCapacityProfile", &M::MResourceDataSource,
       "capacityProfilePV", {"cost", "id!", "capacityResourceP*", "capacityCategoryP*"}},
      {&M::CapacityUOMGridTable_, "CapacityUOMGridTable_", "BOCapacityUOM", nullptr, "", {"code*", "id!", "description"}},
      {&M::CapacityCategoryGridTable_, "CapacityCategoryGridTable_", "BOCapacityCategory", nullptr, "",
       {"code*", "id!", "description"}},
      {&M::LkpCapacityUOMTable_, "LkpCapacityUOMTable_", "BOCapacityUOM", nullptr, "", {"id!", "code*", "description"}},
      {&M::LkpCapacityCategoryTable_, "LkpCapacityCategoryTable_", "BOCapacityCategory", nullptr, "",
       {"id!", "code*", "description"}},
      {&M::LkpCapacityResourceTable_, "LkpCapacityResourceTable_", "BOCapacityResource", nullptr, "",
       {"code*", "id!", "capacityUOMCostingDefaultP"}},
      {&M::BucketTypeTable_, "BucketTypeTable_", "BOBucketType", nullptr, "", {"id!", "code*"}},
      {&M::BucketPeriodTable_, "BucketPeriodTable_", "BOBucketPeriod", &M::MBucketTypeDataSource, "bucketPeriodPV",
       {"id!", "startDate"}},
      {&M::CapacityTable_, "CapacityTable_", "BOCapacity", &M::MBucketPeriodDataSource, "capacityPV",
       {"bucketPeriodP*", "capacityProfileP*", "id!", "maxCapacity", "minCapacity"}},
      {&M::LkpBucketTypeTable_, "LkpBucketTypeTable_", "BOBucketType", nullptr, "", {"description", "id!", "code*"}},
      {&M::WarehouseItemTable_, "WarehouseItemTable_", "BOWarehouseItem", &M::MWarehouseItemDataSource,
       "warehouseItemPV", {"code*", "id!", "description", "cls!"}},
      {&M::CapacityUOMConversionTable_, "CapacityUOMConversionTable_", "BOCapacityUOMConversion",
       &M::MCapacityUOMConversionDataSource, "capacityUOMConversionPV",
       {"multiplier*", "capacityUOMP.code!", "capacityUOMP.description!", "capacityUOMP*", "warehouseItemP*", "id!"}},
      {&M::LkpWarehouseItemTable_, "LkpWarehouseItemTable_", "BOWarehouseItem", nullptr, "",
       {"id!", "storageResourceP"}},
      {&M::LkpWarehouseTable_, "LkpWarehouseTable_", "BOWarehouse", nullptr, "",
       {"id!", "defaultStorageP", "defaultStorageP.code!"}},
      {&M::LkpStorageTable_, "LkpStorageTable_", "BOStorageResource", &M::MLkpWarehouseTableDataSource,
       "storageResourcePV", {"defaultWarehouseP", "toWarehouseP*", "code*", "id!"}},
  };
  return specs;
}
// clang-format on

const TFormResourceRegistration moduleResource(TOVCapacityResourceDataModule::StaticClass(), [](TComponent& instance) {
  // Tables come first, because each data source below is given its table as it is made.
  auto& m = static_cast<TOVCapacityResourceDataModule&>(instance);
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(m, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    m.*spec.member = table;
  }
  // User-defined fields are switched on for the two resource tables, either of which can stand
  // behind the form's user-defined fields page.
  m.StorageTable_->SetUserDefinedFields(true);
  m.TransportTable_->SetUserDefinedFields(true);
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  // This source starts on the storage table and is pointed at the transport table when such a
  // resource is shown; units, categories and both profile tables follow it.
  // MWarehouseItemDataSource is a separate source that stays on StorageTable_, so stored items do
  // not follow a transport resource. The series leads to its periods and a period to its
  // capacities, through the next two sources.
  m.MResourceDataSource = source("MResourceDataSource", m.StorageTable_);
  m.MBucketTypeDataSource = source("MBucketTypeDataSource", m.BucketTypeTable_);
  m.MBucketPeriodDataSource = source("MBucketPeriodDataSource", m.BucketPeriodTable_);
  m.MWarehouseItemDataSource = source("MWarehouseItemDataSource", m.StorageTable_);
  m.MCapacityUOMConversionDataSource = source("MCapacityUOMConversionDataSource", m.WarehouseItemTable_);
  m.MLkpWarehouseTableDataSource = source("MLkpWarehouseTableDataSource", m.LkpWarehouseTable_);
  m.ConstraintTypeRscStringDataSet =
      MakeComponent<TOVEnumLookupDataSet>(m, QStringLiteral("ConstraintTypeRscStringDataSet"));
  // The enumeration is described by the storage table's constraintType, yet Construct uses this
  // one data set for the lookup field of both resource tables.
  m.ConstraintTypeRscStringDataSet->SetDataSet(m.StorageTable_);
  m.ConstraintTypeRscStringDataSet->SetDataField(QStringLiteral("constraintType"));
});

// Turns the path marks into field flags: "id!" adds field id as read-only, "code*" adds code as
// required, and "description" adds a field that is neither. The loop variable is a copy, so
// chopping the marks leaves the shared static list intact.
void AddFields(TOVTable& table, const QStringList& specs) {
  for (QString path : specs) {
    bool readOnly = false, required = false;
    // A loop rather than a single test, so that a path may carry both marks, in either order.
    while (path.endsWith(u'!') || path.endsWith(u'*')) {
      (path.endsWith(u'!') ? readOnly : required) = true;
      path.chop(1);
    }
    TField* field = table.AddFieldByName(path);
    if (readOnly) field->SetReadOnly(true);
    field->SetRequired(required);
  }
}

// Makes a field the table's class does not supply itself. The component name and the field name
// differ: "fromWarehouseP.code" on StorageTable_ gives a component
// StorageTable_fromWarehousePcode, while the field keeps its dotted name, by which FieldByName and
// bound controls look it up. The field joins the table last, when its name and kind are set.
template <class F>
F* MakeField(TOVCapacityResourceDataModule& module, TOVTable& table, const char* name, TFieldKind kind) {
  // (A component's name is an identifier: a path's dots are left out.)
  auto* field = MakeComponent<F>(module, table.Name() + QString::fromLatin1(name).remove(u'.'));
  field->SetFieldName(QLatin1String(name));
  field->SetFieldKind(kind);
  field->SetDataSet(&table);
  return field;
}

// The record id of the current row, or COVAPIInvalidRecordID for a closed or empty table, so
// callers need not test the state first.
int32_t CurrentID(TOVTable* table) {
  return table->Active() && !table->IsEmpty() ? table->GetRecordID() : COVAPIInvalidRecordID;
}

// A pointer's value as an integer; empty counts as COVAPIInvalidRecordID.
int32_t PointerOf(TField* field) { return field->IsNull() ? COVAPIInvalidRecordID : field->AsInteger(); }

}  // namespace capacity_resource_dm

using namespace capacity_resource_dm;

// The base call comes first: the loop dereferences the table members, so the components must exist
// by then. Fields follow the master links, and the handlers come last, when the calculated fields
// they fill have been added.
void TOVCapacityResourceDataModule::Construct() {
  TOVDataModule::Construct();
  for (const TTableSpec& spec : TableSpecs()) {
    TOVTable& table = *(this->*spec.member);
    // A table with a master shows the records whose pointer, named by the index, leads to the
    // master's current record. CapacityTable_, for instance, holds the capacities of the current
    // bucket period.
    if (spec.master) {
      table.SetMasterSource(this->*spec.master);
      table.SetIndexName(QString::fromLatin1(spec.index));
    }
    AddFields(table, spec.fields);
  }
  // Placeholders of the transport table's fields, so that controls bound by name work on either table.
  MakeField<TStringField>(*this, *StorageTable_, "fromWarehouseP.code", fkCalculated)->SetSize(100);
  MakeField<TIntegerField>(*this, *StorageTable_, "fromWarehouseP", fkCalculated);
  MakeField<TStringField>(*this, *StorageTable_, "fromWarehouseP.uniqueCode", fkCalculated)->SetSize(250);
  MakeField<TStringField>(*this, *StorageTable_, "transportModeP.code", fkCalculated)->SetSize(100);
  MakeField<TBooleanField>(*this, *StorageTable_, "CalcIsDefaultStorage", fkCalculated);
  for (TOVTable* resources : {StorageTable_, TransportTable_}) {
    // Turns the stored number into text: constraintType is looked up in the ID column of the
    // enumeration and the String column is shown.
    auto* constraint = MakeField<TStringField>(*this, *resources, "lookUpConstraintType", fkLookup);
    constraint->SetSize(150);
    constraint->SetLookupDataSet(ConstraintTypeRscStringDataSet);
    constraint->SetKeyFields(QStringLiteral("constraintType"));
    constraint->SetLookupKeyFields(QStringLiteral("ID"));
    constraint->SetLookupResultField(QStringLiteral("String"));
    // The code is reached through a pointer, but its text must be clearable from the edit, so the
    // field is made writable. With OnSetText assigned, typed text goes to the handler instead of
    // into the field, and the handler drops whatever is not empty.
    TField* series = resources->FieldByName(QStringLiteral("bucketTypeP.code"));
    series->SetReadOnly(false);
    series->OnSetText = [this](TField* sender, const QString& text) { BucketTypePcodeSetText(sender, text); };
  }
  for (TOVTable* linked : {CapacityUOMTable_, CapacityCategoryTable_})
    MakeField<TBooleanField>(*this, *linked, "CalcIsLinked", fkCalculated);
  MakeField<TBooleanField>(*this, *CapacityUOMGridTable_, "CalcIsDefault", fkCalculated);
  MakeField<TBooleanField>(*this, *CapacityUOMGridTable_, "CalcIsLinked", fkCalculated);
  MakeField<TBooleanField>(*this, *CapacityCategoryGridTable_, "CalcIsLinked", fkCalculated);
  CapacityProfileTable_->FieldByName(QStringLiteral("cost"))->SetDisplayLabel(QStringLiteral("Cost"));
  CapacityProfileGridTable_->FieldByName(QStringLiteral("cost"))->SetDisplayLabel(QStringLiteral("Cost"));

  StorageTable_->OnCalcFields = [this](TDataSet* d) { StorageTable_CalcFields(d); };
  CapacityUOMGridTable_->OnCalcFields = [this](TDataSet* d) { CapacityUOMGridTable_CalcFields(d); };
  CapacityCategoryGridTable_->OnCalcFields = [this](TDataSet* d) { CapacityCategoryGridTable_CalcFields(d); };
  CapacityTable_->OnNewRecord = [this](TDataSet* d) { CapacityTable_NewRecord(d); };
  CapacityUOMConversionTable_->OnNewRecord = [this](TDataSet* d) { CapacityUOMConversionTable_NewRecord(d); };
  MResourceDataSource->OnDataChange = [this](TObject*, TField* field) { MResourceDataSourceDataChange(field); };
}

// The order matters in one place: LkpCapacityResourceTable_ opens before CapacityUOMGridTable_,
// whose default costing mark is looked up in it. CapacityResourceID and the linked lists should be
// set beforehand for the same reason. The bucket series and period tables are left out, because
// they depend on the resource having a series; the form opens or closes them itself.
void TOVCapacityResourceDataModule::OpenCapacityTables() {
  for (TOVTable* table : {WarehouseItemTable_, CapacityUOMConversionTable_, LkpCapacityResourceTable_, CapacityUOMTable_,
                          CapacityCategoryTable_, CapacityProfileTable_, CapacityProfileGridTable_,
                          LkpCapacityCategoryTable_, LkpCapacityUOMTable_, CapacityUOMGridTable_,
                          CapacityCategoryGridTable_, LkpBucketTypeTable_, CapacityTable_, LkpWarehouseTable_})
    table->Open();
}

// Closes the set that OpenCapacityTables opens, starting with the capacities. The linked id lists
// are not touched; they keep their values until the next refill.
void TOVCapacityResourceDataModule::CloseCapacityTables() {
  for (TOVTable* table : {CapacityTable_, WarehouseItemTable_, CapacityUOMConversionTable_, CapacityUOMTable_,
                          CapacityProfileTable_, CapacityProfileGridTable_, CapacityCategoryTable_,
                          LkpCapacityCategoryTable_, LkpCapacityUOMTable_, LkpCapacityResourceTable_,
                          CapacityUOMGridTable_, CapacityCategoryGridTable_, LkpBucketTypeTable_, LkpWarehouseTable_})
    table->Close();
}

// Compares the unit with the costing default of the shown resource, so default 57 gives true for
// 57 and false for 58. It answers false while the lookup is closed, when no resource is shown or
// found, and when no default is set. Each successful lookup moves LkpCapacityResourceTable_ to the
// shown resource, so do not count on that cursor staying elsewhere.
bool TOVCapacityResourceDataModule::IsDefaultCostingUOM(int32_t id) {
  TOVTable& resource = *LkpCapacityResourceTable_;
  if (!resource.Active() || CapacityResourceID == COVAPIInvalidRecordID || !resource.FindRecordID(CapacityResourceID))
    return false;
  TField* costing = resource.FieldByName(QStringLiteral("capacityUOMCostingDefaultP"));
  return !costing->IsNull() && costing->AsInteger() == id;
}

// A storage resource is its warehouse's default when both pointers name the same warehouse: 20 and
// 20 give true. An empty defaultWarehouseP counts as COVAPIInvalidRecordID and so differs from a
// filled toWarehouseP.
void TOVCapacityResourceDataModule::StorageTable_CalcFields(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("CalcIsDefaultStorage"))
      ->SetAsBoolean(PointerOf(dataSet->FieldByName(QStringLiteral("defaultWarehouseP"))) ==
                     PointerOf(dataSet->FieldByName(QStringLiteral("toWarehouseP"))));
}

// Runs for each record the grid table reads, so the linked mark comes from the cached id list
// instead of a search in the linked table. Marks already calculated do not follow a later change
// by themselves; the form closes and opens the table to renew them.
void TOVCapacityResourceDataModule::CapacityUOMGridTable_CalcFields(TDataSet* dataSet) {
  const int32_t id = static_cast<TOVTable*>(dataSet)->GetRecordID();
  dataSet->FieldByName(QStringLiteral("CalcIsLinked"))->SetAsBoolean(IsCapacityUOMLinked(id));
  dataSet->FieldByName(QStringLiteral("CalcIsDefault"))->SetAsBoolean(IsDefaultCostingUOM(id));
}

void TOVCapacityResourceDataModule::CapacityCategoryGridTable_CalcFields(TDataSet* dataSet) {
  const int32_t id = static_cast<TOVTable*>(dataSet)->GetRecordID();
  dataSet->FieldByName(QStringLiteral("CalcIsLinked"))->SetAsBoolean(IsCapacityCategoryLinked(id));
}

// A new capacity belongs to the profile and the period that are current in the grids at that
// moment, so both cursors have to stand on the wanted pair before Insert.
void TOVCapacityResourceDataModule::CapacityTable_NewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("capacityProfileP"))->SetAsInteger(CurrentID(CapacityProfileGridTable_));
  dataSet->FieldByName(QStringLiteral("bucketPeriodP"))->SetAsInteger(CurrentID(BucketPeriodTable_));
  // (The client library holds a double 0 as its empty value.)
  dataSet->FieldByName(QStringLiteral("minCapacity"))->SetAsFloat(0);
  dataSet->FieldByName(QStringLiteral("maxCapacity"))->SetAsFloat(0);
}

// A conversion added with the navigator is tied to the warehouse item selected in the grid above
// it.
void TOVCapacityResourceDataModule::CapacityUOMConversionTable_NewRecord(TDataSet* dataSet) {
  dataSet->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(CurrentID(WarehouseItemTable_));
}

// A field is passed when a single value changed, which cannot alter what is linked. Without one
// the record changed and both lists are rebuilt. The form also calls this directly with nullptr
// after it has found a record.
void TOVCapacityResourceDataModule::MResourceDataSourceDataChange(TField* field) {
  if (field) return;
  // Walks the linked table, which its master limits to the current resource, and notes the ids.
  // The table is left open with its cursor past the last record; a resource without links gives an
  // empty list.
  auto refill = [](QList<int32_t>& ids, TOVTable* table) {
    ids.clear();
    table->Open();
    for (table->First(); !table->Eof(); table->Next()) ids << table->GetRecordID();
  };
  refill(m_linkedUOMs, CapacityUOMTable_);
  refill(m_linkedCategories, CapacityCategoryTable_);
}

void TOVCapacityResourceDataModule::BucketTypePcodeSetText(TField* sender, const QString& text) {
  // The series is chosen with the applet's selector; only clearing is typed.
  if (!text.isEmpty()) return;
  // Code and pointer are cleared together: the code is what the edit shows, the pointer is what
  // ties the resource to the series. The bucket tables are then closed, as no series is left to
  // show.
  sender->Clear();
  sender->DataSet()->FieldByName(QStringLiteral("bucketTypeP"))->Clear();
  for (TOVTable* table : {BucketTypeTable_, BucketPeriodTable_, CapacityTable_}) table->Close();
}
