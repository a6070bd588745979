/*
 * Builds the tables behind one inventory plan policy and switches them on and off together. The
 * registered callback creates the components, Construct then adds their fields and links, and
 * OpenTables and CloseTables run through the list that Tables returns. The parameter table follows
 * the policy table through a data source, so moving the policy cursor changes the parameters
 * listed. TablesOpen tells the form when the tables may be read.
 */
#include "plugins/materialmanagement/OVInventoryPlan_DM.h"

#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"

namespace inventory_plan_dm {

// The components must exist before Construct runs, because it dereferences the table pointers
// assigned here.
const TFormResourceRegistration inventoryPlanModuleResource(TOVInventoryPlanDataModule::StaticClass(),
                                                            [](TComponent& instance) {
  auto& m = static_cast<TOVInventoryPlanDataModule&>(instance);
  auto table = [&m](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetUserDefinedFields(false);
    return made;
  };
  m.InventoryPlanPolicyTable_ = table("InventoryPlanPolicyTable_", "BOInventoryPlanPolicy");
  m.ParamTable_ = table("ParamTable_", "BOInventoryPlanPolicyParameter");
  m.MinQtyTable_ = table("MinQtyTable_", "BOMinQuantityInventoryPlan");
  m.SafetyStockTable_ = table("SafetyStockTable_", "BOSafetyStockInventoryPlan");
  m.DemandCoverageTable_ = table("DemandCoverageTable_", "BODemandCoverageInventoryPlan");
  m.LkpWarehouseItemTable_ = table("LkpWarehouseItemTable_", "BOWarehouseItem");
  m.LkpWarehouseItemTable_->SetOptions(ovtoSyncRequiredFields | ovtoFloatFieldsCannotBeNull);
  m.LkpBucketTypeTable_ = table("LkpBucketTypeTable_", "BOBucketType");
  m.InventoryPlanPolicyDS = MakeComponent<TDataSource>(m, QStringLiteral("InventoryPlanPolicyDS"));
  m.InventoryPlanPolicyDS->SetDataSet(m.InventoryPlanPolicyTable_);
  m.ClassTypeLookup = MakeComponent<TOVEnumLookupDataSet>(m, QStringLiteral("ClassType"));
  // The enumeration's texts are taken from the cls field of the warehouse item table, and
  // Construct uses them to name the kind of a parameter.
  m.ClassTypeLookup->SetDataSet(m.LkpWarehouseItemTable_);
  m.ClassTypeLookup->SetDataField(QStringLiteral("cls"));
});

// A field of the table's class by name; read-only or required as asked.
TField* Add(TOVTable& table, const char* name, bool readOnly = false, bool required = false) {
  TField* field = table.AddFieldByName(QString::fromLatin1(name));
  if (readOnly) field->SetReadOnly(true);
  if (required) field->SetRequired(true);
  return field;
}

}  // namespace inventory_plan_dm

using namespace inventory_plan_dm;

void TOVInventoryPlanDataModule::Construct() {
  TOVDataModule::Construct();
  Add(*InventoryPlanPolicyTable_, "code", false, true);
  Add(*InventoryPlanPolicyTable_, "description");
  Add(*InventoryPlanPolicyTable_, "id", true);

  TOVTable& params = *ParamTable_;
  // Master source and index together limit the parameters to those of the current policy.
  params.SetMasterSource(InventoryPlanPolicyDS);
  params.SetIndexName(QStringLiteral("inventoryPlanPolicyParameterPV"));
  Add(params, "id");
  Add(params, "effectivityDate");
  Add(params, "cls");
  // The lookup field stores nothing itself: the row's cls is matched with ID in the enumeration,
  // and the String found there is shown.
  auto* type = MakeComponent<TStringField>(*this, params.Name() + QStringLiteral("lookup_ClassType"));
  type->SetFieldName(QStringLiteral("lookup_ClassType"));
  type->SetFieldKind(fkLookup);
  type->SetSize(240);
  type->SetLookupDataSet(ClassTypeLookup);
  type->SetKeyFields(QStringLiteral("cls"));
  type->SetLookupKeyFields(QStringLiteral("ID"));
  type->SetLookupResultField(QStringLiteral("String"));
  type->SetDataSet(&params);

  Add(*MinQtyTable_, "id", true);
  Add(*MinQtyTable_, "effectivityDate");
  Add(*MinQtyTable_, "minQty");
  // The policy pointer is required in the three kind tables, so an inserted parameter needs it set
  // before it is posted.
  Add(*MinQtyTable_, "inventoryPlanPolicyP", false, true);
  Add(*MinQtyTable_, "cls", true);
  Add(*SafetyStockTable_, "id", true);
  Add(*SafetyStockTable_, "effectivityDate");
  Add(*SafetyStockTable_, "cls", true);
  Add(*SafetyStockTable_, "safetyStockMultiplier");
  Add(*SafetyStockTable_, "inventoryPlanPolicyP", false, true);
  Add(*DemandCoverageTable_, "id", true);
  Add(*DemandCoverageTable_, "effectivityDate");
  Add(*DemandCoverageTable_, "duration");
  Add(*DemandCoverageTable_, "bucketTypeP", false, true);
  // This is a path through the bucket pointer, which lets a control show the bucket's code instead
  // of its id.
  Add(*DemandCoverageTable_, "bucketTypeP.code");
  Add(*DemandCoverageTable_, "cls", true);
  Add(*DemandCoverageTable_, "inventoryPlanPolicyP", false, true);
  Add(*LkpWarehouseItemTable_, "id", true);
  Add(*LkpWarehouseItemTable_, "safetyStock");
  Add(*LkpBucketTypeTable_, "id", true);
  Add(*LkpBucketTypeTable_, "code", false, true);
  Add(*LkpBucketTypeTable_, "description");
}

void TOVInventoryPlanDataModule::OpenTables() {
  // The flag stays false during the loop, so the form's data change handler ignores events from a
  // half-open set. If an Open throws, the flag is not set.
  for (TOVTable* table : Tables()) table->Open();
  TablesOpen = true;
}

void TOVInventoryPlanDataModule::CloseTables() {
  // Clearing the flag first makes the form's handler ignore the changes that closing the tables
  // sets off.
  TablesOpen = false;
  for (TOVTable* table : Tables()) table->Close();
}
