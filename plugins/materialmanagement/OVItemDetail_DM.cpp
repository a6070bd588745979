/*
 * Builds the item applet's tables, data sources and value lists from one list of specifications,
 * and then wires them in Construct: fields first, then calculated and lookup fields, master-detail
 * relations and events. OpenDataSets opens the tables whose classes the session knows, masters
 * before their details, and CloseTablesReporting closes them with the master last. Moving the
 * master's cursor moves the tables that hang on it through the data sources. The calculated fields
 * derive quantities, level and policy from the current row, and m_allSites decides which
 * quantities they read. Field handlers turn emptied text into cleared links.
 */
#include "plugins/materialmanagement/OVItemDetail_DM.h"

#include "controls/OVLocalizedMessageDialogs_UNT.h"
#include "data/OVAPI_UNT.h"
#include "data/OVFieldNames_CMP.h"
#include "foundation/OVDateFunc_UNT.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/SysUtils.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace item_detail_dm {

using TTableMember = TOVTable* TOVItemDetailDataModule::*;

// Ids that Message turns into text for the level of an item, the origin of its policy and the
// reach of a sourcing process.
constexpr int32_t SWarehouseSKUItem = 16111, SWarehouseItemFamily = 16112, SUndefined = 16113,
                  SPlanningItemGroupLevel = 16130, SGeneric = 16131, SItemLevel = 16132,
                  SProjectWarehouseSKUItem = 16133;

// The mapper's domain for class types: Map goes from an ordinal to the stored value, ReverseMap
// back to the ordinal.
const QString kClassTypeDomain = QStringLiteral("U_TBOClassType");
// Put before a field's name, these prefixes make a path through a link, such as
// [BOWarehouseSKUItem].SKUItemP.onHandQty. MasterFields adds fields under such names and
// MasterTable_CalcFields builds the same names to find them, so both must use the same constants.
const QString kSKUPrefix = QStringLiteral("[BOWarehouseSKUItem].SKUItemP.");
const QString kFamilyPrefix = QStringLiteral("[BOWarehouseItemFamily].itemFamilyP.");
const QString kProjectPrefix = QStringLiteral("[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].");

enum TFlag : unsigned { kRO = 1, kReq = 2 };
struct TTableSpec {
  // Tells which data member of the module receives the table. The registration code writes through
  // it and Construct reads through it.
  TTableMember member;
  const char* name;
  const char* className;
  unsigned flags;  // kRO: a read-only table
  // Zero leaves the table's own cache size alone.
  int cacheSize;
  bool udf;
  QStringList fields;  // "path", "path!" read-only, "path*" required
};

// The parameters whose level is kept in a companion field (name + "ClsType").
const QStringList& OverrideFields() {
  // The order counts: ProjectFields takes the first six names, so a name that does not belong to
  // projects must come after those.
  static const QStringList names = {
      "PVOPercentLimitIncreaseOTF", "PVOPercentLimitIncreaseWTF", "PVOPercentLimitUseTargetInventoryOTF",
      "PVOPercentLimitUseTargetInventoryWTF", "PVOPostponeTolerance", "PVOExpediteTolerance",
      "PVOSourcingSelectionMethod", "PVOSafetyStockUse", "PVORcmAllocType", "PVOConfirmingTimeFence",
      "PVOFirmingTimeFence", "PVOForecastTimeFence", "PVOKTVIntegration", "PVOUserControlled",
      "PVODependentDemandConsumeForecast", "PVOGenerateRcm"};
  return names;
}

// Gathers the item's own fields and the paths to its project, its linked quantities and its
// planning group. AddFields passes over a path that the schema lacks, so code that reads one of
// these has to allow for a missing field.
QStringList MasterFields() {
  QStringList fields = {
      "id*", "cls", "code*", "description", "uniqueCode", "UOM", "ERPItemType", "warehouseP.uniqueCode",
      "warehouseDefaultP.code", "warehouseDefaultP.cls", "[BOWarehouseSKUItem].warehouseItemFamilyP.code",
      "[BOWarehouseSKUItem].warehouseItemFamilyP.description",
      "[BOWarehouseSKUItem].warehouseItemFamilyP.warehouseP.uniqueCode", "projectTemplate", "standardCost",
      "salesPrice", "leadTime", "constraintType", "constraintTimeFence", "defaultSupplyMethod*", "saveATP",
      "maxLevel", "safetyStock", "useUpEffectivityDate", "onHandQty", "totalDemandQty", "totalSupplyQty",
      "TotalReleasedSupplyQty!", "firmAllocatedOnHandQty", "orderQuantityMethod", "minOrderQuantity",
      "maxOrderQuantity", "orderQuantityIncrement", "orderGroupingHorizon", "orderGroupingBucketTypeP",
      "orderGroupingBucketTypeP.code", "defaultSourcingProcessP", "bucketTypeP", "bucketTypeP.code",
      "sourcingProfilePV.Count()", "planningWarehouseItemGroupP", "inventoryPlanPolicyP",
      "inventoryPlanPolicyP.code"};
  for (const char* field : {"projectP", "projectP.code", "projectP.configurationDate", "projectP.description",
                            "derivedFromWarehouseItemP", "derivedFromWarehouseItemP.code"})
    fields << kProjectPrefix + QLatin1String(field);
  // Adds eight paths, four quantities under each of the two prefixes. The trailing mark stays at
  // the end of the joined path, where AddFields looks for it.
  for (const QString& prefix : {kSKUPrefix, kFamilyPrefix})
    for (const char* field : {"onHandQty", "totalDemandQty", "totalSupplyQty", "TotalReleasedSupplyQty!"})
      fields << prefix + QLatin1String(field);
  for (const char* field : {"id", "cls", "defaultSourcingProcessP", "inventoryPlanPolicyP", "code", "description",
                            "inventoryPlanPolicyP.code"})
    fields << QStringLiteral("planningWarehouseItemGroupP.") + QLatin1String(field);
  // Each name brings its companion along, for example PVOExpediteTolerance and
  // PVOExpediteToleranceClsType.
  for (const QString& name : OverrideFields()) fields << name << name + QStringLiteral("ClsType");
  return fields;
}

QStringList ProjectFields() {
  QStringList fields = {"id", "code", "description", "cls"};
  // Indexes 0 to 5 are the four percentage limits and the two tolerances.
  for (int k = 0; k < 6; ++k) fields << OverrideFields()[k] << OverrideFields()[k] + QStringLiteral("ClsType");
  return fields;
}

// clang-format off
const std::vector<TTableSpec>& TableSpecs() {
  using M = TOVItemDetailDataModule;
  // Made on the first call and then kept. The registration code and Construct both walk this list,
  // so a new table needs an entry here, and also a place in OpenDataSets and CloseTablesReporting
  // if it is to be opened and closed with the others.
  static const std::vector<TTableSpec> specs = {
      {&M::MasterTable_, "MasterTable_", "BOWarehouseItem", 0, 0, true, MasterFields()},
      {&M::SetupValueTable_, "SetupValueTable_", "BOSetupValue", 0, 20, false,
       {"code!*", "setupClassP.code!*", "setupClassP!*", "id!*"}},
      {&M::AllSetupValueTable_, "AllSetupValueTable_", "BOSetupValue", kRO, 20, false, {"id", "setupClassP"}},
      {&M::SourcingProcessTable_, "SourcingProcessTable_", "BOSourcingProcess", 0, 20, false,
       {"id", "code*", "cls", "[BODistributionProcess].isGeneric", "effectivityDate", "expiryDate"}},
      {&M::SourcingProfileTable_, "SourcingProfileTable_", "BOSourcingProfile", 0, 0, false,
       {"id!", "bucketPeriodP*", "bucketPeriodP.startDate", "bucketPeriodP.bucketTypeP!",
        "bucketPeriodP.bucketTypeP.code!", "bucketPeriodP.duration!", "bucketPeriodP.endDate!", "targetQuantity",
        "maxQuantity", "warehouseItemP*", "sourcingProcessP*"}},
      {&M::DeleteSourcingProfileTable_, "DeleteSourcingProfileTable_", "BOSourcingProfile", 0, 0, false,
       {"id!", "warehouseItemP*", "sourcingProcessP*", "bucketPeriodP*"}},
      {&M::BuyerPlannerTable_, "BuyerPlannerTable_", "BOBuyerPlanner", 0, 0, false,
       {"id!", "code*", "description"}},
      {&M::LkpBucketTypeTable_, "LkpBucketTypeTable_", "BOBucketType", 0, 0, false, {"code", "description", "id"}},
      {&M::LkpBucketPeriodTable_, "LkpBucketPeriodTable_", "BOBucketPeriod", 0, 0, false,
       {"duration!", "endDate!", "startDate", "bucketTypeP*"}},
      {&M::ProjectTable_, "ProjectTable_", "BOProject", 0, 0, false, ProjectFields()},
      {&M::LkpWarehouseItemTable_, "LkpWarehouseItemTable_", "BOWarehouseItem", 0, 0, false, {"id", "code"}},
      {&M::AvailSourcingProcessTable_, "AvailSourcingProcessTable_", "BOSourcingProcess", 0, 20, false,
       {"[BODistributionProcess].isGeneric", "cls", "code", "id", "warehouseItemP"}},
      // The items linked directly to the process are its link records' items.
      {&M::DetailWarehouseItemTable_, "DetailWarehouseItemTable_", "BOSourcingProcessWarehouseItem", 0, 0, false,
       {"warehouseItemP", "warehouseItemP.cls", "warehouseItemP.code"}},
      {&M::DetailPWIGTable_, "DetailPWIGTable_", "BOWarehouseItem", 0, 0, false, {"cls", "id", "code"}},
      {&M::UDFWarehouseItemFamilyDataset, "UDFWarehouseItemFamilyDataset", "BOWarehouseItemFamily", 0, 0, true, {"id"}},
      {&M::UDFWarehouseSKUItemDataset, "UDFWarehouseSKUItemDataset", "BOWarehouseSKUItem", 0, 0, true, {"id"}},
  };
  return specs;
}
// clang-format on

const TFormResourceRegistration itemDetailModuleResource(TOVItemDetailDataModule::StaticClass(),
                                                         [](TComponent& instance) {
  // Makes the components that Construct goes on to use, so it has to run on an instance first. It
  // adds no fields and opens nothing.
  auto& m = static_cast<TOVItemDetailDataModule&>(instance);
  for (const TTableSpec& spec : TableSpecs()) {
    auto* table = MakeComponent<TOVTable>(m, QString::fromLatin1(spec.name));
    table->SetTableName(QString::fromLatin1(spec.className));
    table->SetReadOnly(spec.flags & kRO);
    if (spec.cacheSize > 0) table->SetRecordCacheSize(spec.cacheSize);
    table->SetUserDefinedFields(spec.udf);
    // From here on the table can be reached by its member name, which the data sources and lookups
    // below rely on.
    m.*spec.member = table;
  }
  // The master is the one table that gets these options.
  m.MasterTable_->SetOptions(ovtoSyncRequiredFields | ovtoFloatFieldsCannotBeNull);
  auto source = [&m](const char* name, TDataSet* dataSet) {
    auto* made = MakeComponent<TDataSource>(m, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  m.MasterDataSource = source("MasterDataSource", m.MasterTable_);
  m.LkpWarehouseItemDataSource = source("LkpWarehouseItemDataSource", m.LkpWarehouseItemTable_);
  m.SetupValueDataSource = source("SetupValueDataSource", m.SetupValueTable_);
  m.SourcingProcessDataSource = source("SourcingProcessDataSource", m.SourcingProcessTable_);
  m.AvailSourcingProcessDataSource = source("AvailSourcingProcessDataSource", m.AvailSourcingProcessTable_);
  // Makes a value list for one field of a table. Its ID and String columns serve the lookup fields
  // that Construct adds.
  auto lookup = [&m](const char* name, TOVTable* table, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(m, QString::fromLatin1(name));
    made->SetDataSet(table);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  m.ConstraintType = lookup("ConstraintType", m.MasterTable_, "constraintType");
  m.KTVIntegrationType = lookup("KTVIntegrationType", m.MasterTable_, "PVOKTVIntegration");
  m.SourcingSelectionMethod = lookup("SourcingSelectionMethod", m.MasterTable_, "PVOSourcingSelectionMethod");
  m.SupplyType = lookup("SupplyType", m.MasterTable_, "defaultSupplyMethod");
  m.RcmAllocationType = lookup("RcmAllocationType", m.MasterTable_, "PVORcmAllocType");
  m.OrderQtyMethod = lookup("OrderQtyMethod", m.MasterTable_, "orderQuantityMethod");
  m.SafetyStockUse = lookup("SafetyStockUse", m.MasterTable_, "PVOSafetyStockUse");
  m.SourcingProcessClassType = lookup("SourcingProcessClassType", m.SourcingProcessTable_, "cls");
  m.ConstraintTypeDS = source("ConstraintTypeDS", m.ConstraintType);
  m.KTVIntegrationTypeDS = source("KTVIntegrationTypeDS", m.KTVIntegrationType);
  m.SourcingMethodDS = source("SourcingMethodDS", m.SourcingSelectionMethod);
  m.SupplyTypeDS = source("SupplyTypeDS", m.SupplyType);
  m.RcmAllocationTypeDS = source("RcmAllocationTypeDS", m.RcmAllocationType);
  m.OrderQtyMethodDS = source("OrderQtyMethodDS", m.OrderQtyMethod);
  m.SafetyStockUseDS = source("SafetyStockUseDS", m.SafetyStockUse);
});

// The component is named after the table and the field together, so two tables can have a field of
// the same name: on MasterTable_ the level field becomes MasterTable_calculated_level. SetDataSet
// comes last because it enters the field in the table's list, by which time name and kind must be
// set.
template <class F>
F* MakeField(TOVItemDetailDataModule& module, TOVTable& table, const QString& name, TFieldKind kind) {
  auto* field = MakeComponent<F>(module, table.Name() + name);
  field->SetFieldName(name);
  field->SetFieldKind(kind);
  field->SetDataSet(&table);
  return field;
}

// The fields the table's class has (a schema may lack some).
void AddFields(TOVTable& table, const QStringList& specs) {
  for (QString path : specs) {
    bool readOnly = false, required = false;
    // Takes the marks off the end in whatever order they stand: "setupClassP!*" loses * and
    // becomes required, then loses ! and becomes read-only, and setupClassP is left as the path.
    while (path.endsWith(u'!') || path.endsWith(u'*')) {
      (path.endsWith(u'!') ? readOnly : required) = true;
      path.chop(1);
    }
    TField* field = nullptr;
    try {
      field = table.AddFieldByName(path);
    } catch (const Exception&) {
      continue;  // a field of another version of the schema
    }
    if (!field) continue;
    // Read-only is switched on but not off, so a field the table itself made read-only stays so.
    // Required is set either way, so a path without * is not required.
    if (readOnly) field->SetReadOnly(true);
    field->SetRequired(required);
  }
}

}  // namespace item_detail_dm

// Writes a pair of trace lines around a method, such as "+TOVItemDetailDataModule.OpenDataSets :
// Enter" and "-TOVItemDetailDataModule.OpenDataSets : Exit". The second comes from the destructor,
// so it is written on an early return or an exception too. Without a trace service nothing is
// written.
class TOVItemDetailDataModule::TTraceScope {
 public:
  TTraceScope(TOVItemDetailDataModule& module, const char* method)
      : m_trace(module.GetTraceService()),
        m_name(QStringLiteral("TOVItemDetailDataModule.") + QLatin1StringView(method)) {
    if (m_trace) m_trace->Trace(4, QStringLiteral("+") + m_name + QStringLiteral(" : Enter"));
  }
  ~TTraceScope() {
    if (m_trace) m_trace->Trace(4, QStringLiteral("-") + m_name + QStringLiteral(" : Exit"));
  }

 private:
  ComPtr<IOVTraceService> m_trace;
  QString m_name;
};

void TOVItemDetailDataModule::Construct() {
  using namespace item_detail_dm;
  // The base module is constructed before anything here asks for its services.
  TOVDataModule::Construct();
  TTraceScope trace(*this, "CreateDataModule");
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  // Stays null if the browser or the mapper service is absent; Map and ReverseMap then pass
  // numbers through unchanged.
  m_mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  ComPtr<IOVSession> session = GetSession();
  // A class type counts as present if it maps to a valid class id and the session has a name for
  // that id. It uses the mapper, so m_mapper has to be set before. Without a session the three
  // flags are false and OpenDataSets leaves their tables closed.
  auto classExists = [&](int32_t type) {
    if (!session) return false;
    const int32_t id = Map(kClassTypeDomain, type);
    return id != COVAPIInvalidClassID && !session->GetClassName(id).isEmpty();
  };
  m_hasSourcing = classExists(kSourcingProcessType);
  m_hasSetupValues = classExists(kSetupValueType);
  m_hasBuyerPlanners = classExists(kBuyerPlannerType);

  // Has to precede the lookups and event hooks below, which search for fields added here and pass
  // over those that are absent.
  for (const TTableSpec& spec : TableSpecs()) AddFields(*(this->*spec.member), spec.fields);
  // Calculated and lookup fields of the master.
  TOVTable& master = *MasterTable_;
  // MasterTable_CalcFields writes these by name with FieldByName, which raises an exception for an
  // unknown field, so the names in both places must agree.
  for (const char* name : {"calculated_onHandQty", "calculated_totalDemandQty", "calculated_totalSupplyQty",
                           "calculated_totalReleasedSupplyQty", "calculated_totalOtherSupplyQty",
                           "calculated_proj_inv_balance"})
    MakeField<TFloatField>(*this, master, QString::fromLatin1(name), fkCalculated);
  MakeField<TStringField>(*this, master, QStringLiteral("calculated_level"), fkCalculated)->SetSize(240);
  MakeField<TBooleanField>(*this, master, QStringLiteral("calculated_IsProjectWarehouseSKUItem"), fkCalculated);
  MakeField<TIntegerField>(*this, master, QStringLiteral("calculated_InventoryPlanPolicyID"), fkCalculated);
  MakeField<TStringField>(*this, master, QStringLiteral("calculated_InventoryPlanPolicyCode"), fkCalculated)
      ->SetSize(100);
  MakeField<TStringField>(*this, master, QStringLiteral("calculated_InventoryPlanPolicyOrigin"), fkCalculated)
      ->SetSize(60);
  struct TLookup {
    const char* name;
    const char* key;
    TOVEnumLookupDataSet* list;
    int size;
  };
  for (const TLookup& l : {TLookup{"lookup_constraintType", "constraintType", ConstraintType, 40},
                           TLookup{"lookup_KTVIntegration", "PVOKTVIntegration", KTVIntegrationType, 100},
                           TLookup{"lookup_SourcingSelectionMethod", "PVOSourcingSelectionMethod",
                                   SourcingSelectionMethod, 100},
                           TLookup{"lookup_RcmAllocType", "PVORcmAllocType", RcmAllocationType, 100},
                           TLookup{"lookup_PVOSafetyStockUse", "PVOSafetyStockUse", SafetyStockUse, 240}}) {
    // The schema may lack the key field, and a lookup without its key could not be resolved, so it
    // is left out.
    if (!master.FindField(QString::fromLatin1(l.key))) continue;
    auto* field = MakeField<TStringField>(*this, master, QString::fromLatin1(l.name), fkLookup);
    field->SetSize(l.size);
    field->SetLookupDataSet(l.list);
    field->SetKeyFields(QString::fromLatin1(l.key));
    // The value of the key field is searched in the list's ID column, and the field shows the
    // String of the row found.
    field->SetLookupKeyFields(QStringLiteral("ID"));
    field->SetLookupResultField(QStringLiteral("String"));
  }
  // SourcingProcessTable_CalcFields fills this field, and the grid's double click recognises its
  // column by the same name.
  MakeField<TBooleanField>(*this, *SourcingProcessTable_, QStringLiteral("CalcIsDefaultSourcingProcess"),
                           fkCalculated);
  {
    auto* field = MakeField<TStringField>(*this, *SourcingProcessTable_, QStringLiteral("LkpClassType"), fkLookup);
    field->SetSize(100);
    field->SetLookupDataSet(SourcingProcessClassType);
    field->SetKeyFields(QStringLiteral("cls"));
    field->SetLookupKeyFields(QStringLiteral("ID"));
    field->SetLookupResultField(QStringLiteral("String"));
  }

  // Indexes and masters.
  auto detail = [](TOVTable* table, TDataSource* master, const char* index) {
    // The master source supplies the current record and the index names the relation by which rows
    // belong to it, so the detail changes its rows when the master moves.
    table->SetMasterSource(master);
    table->SetIndexName(QString::fromLatin1(index));
  };
  detail(SetupValueTable_, MasterDataSource, "setupValuePV");
  detail(SourcingProcessTable_, MasterDataSource, "availableSourcingProcessPV");
  // Two tables show sourcing profiles: this one follows the current process, the next follows the
  // item and so reaches the profiles of all its processes. The editing form deletes through the
  // second.
  detail(SourcingProfileTable_, SourcingProcessDataSource, "sourceProfilePV");
  detail(DeleteSourcingProfileTable_, MasterDataSource, "sourcingProfilePV");
  detail(BuyerPlannerTable_, MasterDataSource, "warehouseItemGroupPV");
  // Starts a chain apart from the master's: the item in LkpWarehouseItemTable_ selects the
  // processes, and the current process selects the rows of both detail tables.
  detail(AvailSourcingProcessTable_, LkpWarehouseItemDataSource, "availableSourcingProcessPV");
  detail(DetailWarehouseItemTable_, AvailSourcingProcessDataSource, "warehouseItemPV");
  // The dotted index crosses two relations, from the process to its planning item groups and from
  // those to their items.
  detail(DetailPWIGTable_, AvailSourcingProcessDataSource, "planningWarehouseItemGroupPV.warehouseItemPV");

  // Events.
  master.OnCalcFields = [this](TDataSet* d) { MasterTable_CalcFields(d); };
  master.BeforePost = [this](TDataSet* d) { MasterTable_BeforePost(d); };
  SourcingProcessTable_->OnCalcFields = [this](TDataSet* d) { SourcingProcessTable_CalcFields(d); };
  // Both profile tables fill in the links of a new record in the same way.
  for (TOVTable* table : {SourcingProfileTable_, DeleteSourcingProfileTable_})
    table->OnNewRecord = [this](TDataSet* d) { SourcingProfileTable_NewRecord(d); };
  // The busy state of an opening comes from the table's remote operations; a closed table has no position.
  for (TOVTable* table : {MasterTable_, AllSetupValueTable_, SourcingProfileTable_, DeleteSourcingProfileTable_,
                          BuyerPlannerTable_, LkpBucketTypeTable_, LkpBucketPeriodTable_, AvailSourcingProcessTable_}) {
    table->BeforeScroll = [this](TDataSet* d) { StartLongOperation(d); };
    table->AfterScroll = [this](TDataSet* d) { EndLongOperation(d); };
    table->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };
  }
  SetupValueTable_->AfterOpen = [this](TDataSet* d) { EndLongOperation(d); };
  // The handler takes the place of the field's own text conversion, so text typed into the code is
  // stored only as far as the handler does it.
  if (TField* code = master.FindField(QStringLiteral("bucketTypeP.code")))
    code->OnSetText = [this](TField* f, const QString& t) { MasterTable_bucketTypePcodeSetText(f, t); };
  if (TField* code = master.FindField(QStringLiteral("orderGroupingBucketTypeP.code")))
    code->OnSetText = [this](TField* f, const QString& t) { MasterTable_orderGroupingBucketTypePcodeSetText(f, t); };
  if (TField* start = SourcingProfileTable_->FindField(QStringLiteral("bucketPeriodP.startDate")))
    start->OnSetText = [this](TField* f, const QString& t) { SourcingProfileTable_bucketPeriodPstartDateSetText(f, t); };
  if (TField* duration = SourcingProfileTable_->FindField(QStringLiteral("bucketPeriodP.duration")))
    duration->OnGetText = [this](TField* f, QString& t, bool d) {
      SourcingProfileTable_bucketPeriodPdurationGetText(f, t, d);
    };
}

void TOVItemDetailDataModule::DestroyModule() {
  {
    // The block ends before the base class is torn down, so the exit line is written and the trace
    // service released while the module still exists.
    TTraceScope trace(*this, "Destroy");
    // No message box while the module goes (its session may be gone already).
    CloseTablesReporting(false);
    m_mapper.Reset();
  }
  TOVDataModule::DestroyModule();
}

int32_t TOVItemDetailDataModule::ReverseMap(const QString& domain, const OleVariant& value) {
  // A null or empty value gives -1. MasterTable_CalcFields then matches neither of its two SKU
  // types and takes the family branch.
  if (value.IsNull() || value.IsEmpty()) return -1;
  // Without a mapper the stored value is itself taken as the ordinal.
  return m_mapper ? m_mapper->ReverseMap(OleVariant(domain), value).ToInteger() : value.ToInteger();
}

int32_t TOVItemDetailDataModule::Map(const QString& domain, int32_t ordinal) {
  return m_mapper ? m_mapper->Map(OleVariant(domain), OleVariant(ordinal)).ToInteger() : ordinal;
}

QString TOVItemDetailDataModule::Message(int32_t id) {
  ComPtr<IOVIntlService> intl = GetIntlService();
  // Without the service the text is empty, so labels go blank and no error is raised.
  return intl ? intl->GetResMsg(id) : QString();
}

void TOVItemDetailDataModule::OpenDataSets() {
  TTraceScope trace(*this, "OpenDataSets");
  // The order follows the relations: a table comes after the one it hangs on, as the profiles come
  // after the processes and the detail tables after AvailSourcingProcessTable_. A new table has to
  // be put in with the same care.
  std::vector<TOVTable*> tables = {MasterTable_, LkpBucketTypeTable_, LkpBucketPeriodTable_,
                                   UDFWarehouseItemFamilyDataset, UDFWarehouseSKUItemDataset};
  if (m_hasSourcing)
    tables.insert(tables.end(), {SourcingProcessTable_, SourcingProfileTable_, DeleteSourcingProfileTable_,
                                 LkpWarehouseItemTable_, AvailSourcingProcessTable_, DetailWarehouseItemTable_,
                                 DetailPWIGTable_});
  if (m_hasBuyerPlanners) tables.push_back(BuyerPlannerTable_);
  if (m_hasSetupValues) tables.insert(tables.end(), {SetupValueTable_, AllSetupValueTable_});
  // An exception ends the whole run: tables after the failing one and the value lists stay closed,
  // while those opened before stay open. Open tables are passed over, so a later call carries on
  // with the rest.
  try {
    for (TOVTable* table : tables)
      if (!table->Active()) table->Open();
    // The value lists of the combo boxes open with their table.
    for (TOVEnumLookupDataSet* list : {ConstraintType, KTVIntegrationType, SourcingSelectionMethod, SupplyType,
                                       RcmAllocationType, OrderQtyMethod, SafetyStockUse, SourcingProcessClassType})
      if (!list->Active() && list->GetIsDataFieldValid()) list->Open();
  } catch (const Exception& error) {
    LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  }
}

void TOVItemDetailDataModule::CloseDataSets() { CloseTablesReporting(true); }

void TOVItemDetailDataModule::CloseTablesReporting(bool report) {
  TTraceScope trace(*this, "CloseDataSets");
  // Runs roughly in the reverse of the opening order, with the master last, so no detail is left
  // open on a closed master. Null members are skipped. A failure ends the run and is shown only if
  // report is true.
  try {
    for (TOVTable* table :
         {ProjectTable_, AllSetupValueTable_, SetupValueTable_, BuyerPlannerTable_, DetailPWIGTable_,
          DetailWarehouseItemTable_, AvailSourcingProcessTable_, LkpWarehouseItemTable_, DeleteSourcingProfileTable_,
          SourcingProfileTable_, SourcingProcessTable_, UDFWarehouseSKUItemDataset, UDFWarehouseItemFamilyDataset,
          LkpBucketPeriodTable_, LkpBucketTypeTable_, MasterTable_})
      if (table && table->Active()) table->Close();
  } catch (const Exception& error) {
    if (report) LocMessageDlg(error.Message(), mtInformation, {mbOK}, 0);
  }
}

void TOVItemDetailDataModule::Set_AllSites(bool allSites) {
  // Setting the present value again costs no refresh.
  if (allSites == m_allSites) return;
  m_allSites = allSites;
  // The flag is read in MasterTable_CalcFields, so the shown quantities change only when the rows
  // are calculated again; the refresh brings that about.
  if (MasterTable_->Active()) MasterTable_->Refresh();
}

void TOVItemDetailDataModule::MasterTable_CalcFields(TDataSet* dataSet) {
  using namespace item_detail_dm;
  TTraceScope trace(*this, "MasterTable_CalcFields");
  dataSet->DisableControls();
  // Pairs EnableControls with the call above on each way out, as the VCL counts these calls and
  // one missing would leave the controls frozen.
  struct TEnable {
    TDataSet* d;
    ~TEnable() { d->EnableControls(); }
  } enable{dataSet};
  // A missing field and a null one both count as 0, so the sums below need no tests of their own.
  auto value = [dataSet](const QString& name) {
    TField* field = dataSet->FindField(name);
    return field && !field->IsNull() ? field->AsFloat() : 0.0;
  };
  auto set = [dataSet](const char* name, double v) { dataSet->FieldByName(QString::fromLatin1(name))->SetAsFloat(v); };
  const int32_t classType = ReverseMap(kClassTypeDomain, dataSet->FieldByName(QStringLiteral("cls"))->Value());
  // Without all sites the item's own quantities are read. With it the name gets a prefix: for an
  // SKU item onHandQty becomes [BOWarehouseSKUItem].SKUItemP.onHandQty, and for other types the
  // family path is used.
  const QString prefix = !m_allSites ? QString() : classType == kSKUItemType ? kSKUPrefix : kFamilyPrefix;
  const double onHand = value(prefix + QStringLiteral("onHandQty"));
  const double supply = value(prefix + QStringLiteral("totalSupplyQty"));
  const double demand = value(prefix + QStringLiteral("totalDemandQty"));
  // With a supply of 100, of which 60 is released, and a demand of 130, the other supply is 40 and
  // the balance -30; a negative balance is shown as it is.
  const double released = value(prefix + QStringLiteral("TotalReleasedSupplyQty"));
  set("calculated_onHandQty", onHand);
  set("calculated_totalDemandQty", demand);
  set("calculated_totalSupplyQty", supply);
  set("calculated_totalReleasedSupplyQty", released);
  set("calculated_totalOtherSupplyQty", supply - released);
  set("calculated_proj_inv_balance", supply - demand);
  // Whatever is neither of the two SKU types gets the family's text, an unmapped class of -1
  // included.
  const int32_t level = classType == kSKUItemType           ? SWarehouseSKUItem
                        : classType == kProjectSKUItemType ? SProjectWarehouseSKUItem
                                                           : SWarehouseItemFamily;
  dataSet->FieldByName(QStringLiteral("calculated_level"))->SetAsString(Message(level));
  dataSet->FieldByName(QStringLiteral("calculated_IsProjectWarehouseSKUItem"))
      ->SetAsBoolean(classType == kProjectSKUItemType);
  TField* own = dataSet->FindField(QStringLiteral("inventoryPlanPolicyP"));
  TField* group = dataSet->FindField(QStringLiteral("planningWarehouseItemGroupP.inventoryPlanPolicyP"));
  // With neither link set the id stays COVAPIInvalidRecordID, and code and origin stay empty.
  int32_t id = COVAPIInvalidRecordID;
  QString code, origin;
  // The item's own policy goes before that of its planning group: with 12 on the item and 30 on
  // the group the result is 12 at item level; without the 12 it is 30 at group level.
  if (own && !own->IsNull()) {
    id = own->AsInteger();
    code = dataSet->FieldByName(QStringLiteral("inventoryPlanPolicyP.code"))->AsString();
    origin = Message(SItemLevel);
  } else if (group && !group->IsNull()) {
    id = group->AsInteger();
    code = dataSet->FieldByName(QStringLiteral("planningWarehouseItemGroupP.inventoryPlanPolicyP.code"))->AsString();
    origin = Message(SPlanningItemGroupLevel);
  }
  dataSet->FieldByName(QStringLiteral("calculated_InventoryPlanPolicyID"))->SetAsInteger(id);
  dataSet->FieldByName(QStringLiteral("calculated_InventoryPlanPolicyCode"))->SetAsString(code);
  dataSet->FieldByName(QStringLiteral("calculated_InventoryPlanPolicyOrigin"))->SetAsString(origin);
}

void TOVItemDetailDataModule::SourcingProcessTable_CalcFields(TDataSet* dataSet) {
  // Calculation can also run for the blank record of an empty table, which has no id to compare.
  if (dataSet->IsEmpty() && dataSet->FieldByName(QStringLiteral("id"))->IsNull()) return;
  // With the master closed or no default set, no process is marked as the default.
  TField* preferred = MasterTable_->Active() ? MasterTable_->FindField(QStringLiteral("defaultSourcingProcessP")) : nullptr;
  TField* id = dataSet->FieldByName(QStringLiteral("id"));
  // Both sides are tested for null first, because in the VCL a null integer field reads as 0 and
  // two nulls would pass as equal.
  dataSet->FieldByName(QStringLiteral("CalcIsDefaultSourcingProcess"))
      ->SetAsBoolean(preferred && !preferred->IsNull() && !id->IsNull() && preferred->AsInteger() == id->AsInteger());
}

QString TOVItemDetailDataModule::GetSourcingProcessApplyTo() {
  using namespace item_detail_dm;
  TTraceScope trace(*this, "GetSourcingProcessApplyTo");
  // This text is the answer whenever a table is closed or empty, or when the process reaches the
  // item in none of the ways tested below.
  QString text = Message(SUndefined);
  if (!MasterTable_->Active() || !AvailSourcingProcessTable_->Active() || AvailSourcingProcessTable_->IsEmpty())
    return text;
  TOVTable& process = *AvailSourcingProcessTable_;
  TField* generic = process.FindField(QStringLiteral("[BODistributionProcess].isGeneric"));
  // A generic distribution process is settled first, whatever items it is linked to. The class is
  // compared as stored, without the mapper.
  if (process.FieldByName(QStringLiteral("cls"))->AsInteger() == kDistributionProcessClass && generic &&
      !generic->IsNull() && generic->AsBoolean())
    return Message(SGeneric);
  if (!DetailWarehouseItemTable_->Active() || !DetailPWIGTable_->Active()) return text;
  // Two ways lead to item level: the process belongs to the item itself, or one of its link
  // records names the item. The planning groups are asked only after both fail, so a direct link
  // wins if both exist.
  const int32_t item = MasterTable_->GetRecordID();
  TField* owner = process.FindField(QStringLiteral("warehouseItemP"));
  if ((owner && !owner->IsNull() && owner->AsInteger() == item) ||
      DetailWarehouseItemTable_->Locate(QStringLiteral("warehouseItemP"), item, {}))
    return Message(SItemLevel);
  // A successful search moves the cursor of the detail table, as Locate does above, so callers
  // should not count on its row.
  if (DetailPWIGTable_->FindRecordID(item)) return Message(SPlanningItemGroupLevel);
  return text;
}

void TOVItemDetailDataModule::MasterTable_BeforePost(TDataSet* dataSet) {
  // An emptied horizon is stored as 0, so a posted item has no null there if the field exists.
  if (TField* horizon = dataSet->FindField(QStringLiteral("orderGroupingHorizon")); horizon && horizon->IsNull())
    horizon->SetAsInteger(0);
}

void TOVItemDetailDataModule::MasterTable_bucketTypePcodeSetText(TField* sender, const QString& text) {
  // Text that is not empty is ignored, because a series is chosen in its dialog; emptying the code
  // is the one change made here.
  if (!text.isEmpty()) return;
  // A series that still has profiles cannot be emptied, since their periods belong to it. The open
  // profile table gives the answer; if it is closed, the count read with the master does, and a
  // missing count field is taken as no profiles.
  const bool hasProfiles = DeleteSourcingProfileTable_->Active() ? !DeleteSourcingProfileTable_->IsEmpty() : [&] {
    TField* count = sender->DataSet()->FindField(QStringLiteral("sourcingProfilePV.Count()"));
    return count && count->AsInteger() > 0;
  }();
  if (hasProfiles) return;
  // The link and the shown code are cleared together, so that neither outlives the other.
  sender->DataSet()->FieldByName(QStringLiteral("bucketTypeP"))->Clear();
  sender->Clear();
}

void TOVItemDetailDataModule::MasterTable_orderGroupingBucketTypePcodeSetText(TField* sender, const QString& text) {
  // As with the sourcing series, emptying is the one accepted input, but here no profiles stand in
  // the way.
  if (!text.isEmpty()) return;
  sender->DataSet()->FieldByName(QStringLiteral("orderGroupingBucketTypeP"))->Clear();
  sender->Clear();
}

void TOVItemDetailDataModule::SourcingProfileTable_bucketPeriodPstartDateSetText(TField* sender, const QString& text) {
  if (!text.isEmpty()) return;
  TDataSet& profile = *sender->DataSet();
  // The quantities go along with the period's dates because they were entered for that period.
  // Fields the schema lacks are passed over.
  for (const char* name : {"bucketPeriodP.startDate", "bucketPeriodP.endDate", "bucketPeriodP.duration", "maxQuantity",
                           "targetQuantity"})
    if (TField* field = profile.FindField(QString::fromLatin1(name))) field->Clear();
}

void TOVItemDetailDataModule::SourcingProfileTable_bucketPeriodPdurationGetText(TField* sender, QString& text, bool) {
  // A null duration is shown as empty text, which keeps it apart from a duration of zero.
  text = sender->IsNull() ? QString() : DurationToStr(sender->AsFloat(), 2, ovduAuto);
}

void TOVItemDetailDataModule::SourcingProfileTable_NewRecord(TDataSet* dataSet) {
  // Item and process are both required in the profile tables, so they are filled in as soon as a
  // record is made. Without a current process its link stays unset.
  dataSet->FieldByName(QStringLiteral("warehouseItemP"))->SetAsInteger(MasterTable_->GetRecordID());
  if (SourcingProcessTable_->Active() && !SourcingProcessTable_->IsEmpty())
    dataSet->FieldByName(QStringLiteral("sourcingProcessP"))->SetAsInteger(SourcingProcessTable_->GetRecordID());
}
