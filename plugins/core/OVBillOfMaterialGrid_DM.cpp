/*
 * Builds the tables, data sources and lookups for bill-of-material lines in two stages: the
 * registered resource function makes and links the components, then Construct adds fields and
 * handlers to them. The lines follow a process step through a master source, which the form may
 * switch to a warehouse item. A calculated site on the process step passes through
 * StandardBOMItemNewRecord into new lines. The class mapper is fetched once in Construct and
 * serves both that calculation and ProcessClassType.
 */
#include "plugins/core/OVBillOfMaterialGrid_DM.h"

#include "data/OVDataSet_CMP.h"
#include "pickers/OVEnumLookupDataSet_CMP.h"
#include "platform/vcl/DBFields.h"
#include "platform/vcl/DBLinks.h"
#include "platform/vcl/Forms.h"
#include "plugins/core/OVGridApplets_UNT.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

// Bits for the flags of the table function below, to be combined with |; 0 leaves the table's
// defaults in these respects.
enum : unsigned { kReadOnly = 1, kLong = 2, kAutoCommit = 4 };

const TFormResourceRegistration billOfMaterialModuleResource(TOVBillOfMaterialGridDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVBillOfMaterialGridDataModule&>(instance);
  auto table = [&module](const char* name, const char* className, int cache, unsigned flags) {
    auto* made = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetUserDefinedFields(false);
    // With a cache of 0 the table's own default stays, as for LookupDetailWarehouseTable_.
    if (cache) made->SetRecordCacheSize(cache);
    if (flags & kReadOnly) made->SetReadOnly(true);
    if (flags & kAutoCommit) made->SetAutoCommit(true);
    // A long fetch is one past the first record of an open table: opening counts once it is open.
    if (flags & kLong) {
      made->BeforeScroll = [&module](TDataSet* d) { module.StartLongOperation(d); };
      made->AfterOpen = made->AfterScroll = [&module](TDataSet* d) { module.EndLongOperation(d); };
    }
    return made;
  };
  auto source = [&module](const char* name, TOVTable* dataSet) {
    auto* made = MakeComponent<TDataSource>(module, QString::fromLatin1(name));
    made->SetDataSet(dataSet);
    return made;
  };
  module.ProcessStepTable_ = table("ProcessStepTable_", "BOProcessStep", 20, kReadOnly | kLong);
  module.ProcessStepDS = source("ProcessStepDS", module.ProcessStepTable_);
  module.WarehouseItemTable_ = table("WarehouseItemTable_", "BOWarehouseItem", 20, kReadOnly | kLong);
  module.WarehouseItemDS = source("WarehouseItemDS", module.WarehouseItemTable_);
  module.StandardBOMItemTable_ = table("StandardBOMItemTable_", "BOStandardBOMItem", 20, kAutoCommit);
  // Moving the process step moves the lines with it; the form replaces this source when it is
  // drilled down from a warehouse item.
  module.StandardBOMItemTable_->SetMasterSource(module.ProcessStepDS);
  // Posts count as long operations here besides scrolls, each Before event paired with its After;
  // kLong would set just the scroll pair and AfterOpen.
  module.StandardBOMItemTable_->BeforeScroll = module.StandardBOMItemTable_->BeforePost = [&module](TDataSet* d) {
    module.StartLongOperation(d);
  };
  module.StandardBOMItemTable_->AfterScroll = module.StandardBOMItemTable_->AfterPost = [&module](TDataSet* d) {
    module.EndLongOperation(d);
  };
  module.LookupMasterSiteTable_ = table("LookupMasterSiteTable_", "BOSite", 50, kReadOnly | kLong);
  module.LookupMasterSiteDS = source("LookupMasterSiteDS", module.LookupMasterSiteTable_);
  module.LookupDetailWarehouseTable_ = table("LookupDetailWarehouseTable_", "BOWarehouse", 0, kLong);
  module.LookupDetailWarehouseItemTable_ =
      table("LookupDetailWarehouseItemTable_", "BOWarehouseItem", 50, kReadOnly | kLong);
  module.LookupSourcingProcessTable_ = table("LookupSourcingProcessTable_", "BOSourcingProcess", 0, 0);
  module.SourcingProcessDS = source("SourcingProcessDS", module.LookupSourcingProcessTable_);
  module.LookupBOMItemTable_ = table("LookupBOMItemTable_", "BOStandardBOMItem", 0, 0);
  // Lists the lines below the sourcing process that SourcingProcessDS stands on; the form
  // positions that process before opening this table.
  module.LookupBOMItemTable_->SetMasterSource(module.SourcingProcessDS);
  auto lookup = [&module](const char* name, const char* field) {
    auto* made = MakeComponent<TOVEnumLookupDataSet>(module, QString::fromLatin1(name));
    made->SetDataSet(module.StandardBOMItemTable_);
    made->SetDataField(QString::fromLatin1(field));
    return made;
  };
  module.QualifierTypeLookup = lookup("QualifierTypeLookup", "qualifierType");
  module.QuantityQualifierLookup = lookup("QuantityQualifierLookup", "quantityQualifier");
});

void AddFields(TOVTable& table, std::initializer_list<const char*> paths) {
  for (const char* path : paths) table.AddFieldByName(QString::fromLatin1(path));
}

}  // namespace

// Expects the components of the resource function to exist: it uses the tables at once.
void TOVBillOfMaterialGridDataModule::Construct() {
  TOVDataModule::Construct();
  // From a process step the index standardBOMItemPV leads to its lines; LookupBOMItemTable_ starts
  // one level higher, at the sourcing process, and goes through processStepPV first.
  StandardBOMItemTable_->SetIndexName(QStringLiteral("standardBOMItemPV"));
  LookupBOMItemTable_->SetIndexName(QStringLiteral("processStepPV.standardBOMItemPV"));
  // Without a browser or a mapper service m_mapper stays null, and MapClassType is then called
  // with a null mapper.
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVMapperService> mappers = QueryTo<IOVMapperService>(browser.get()))
      m_mapper = mappers->GetMapper(QStringLiteral("TypeStatusMapper"));

  // A name in brackets narrows the path to a subclass. ProcessStepCalcFields looks up these site
  // paths and their .code partners by name, so both must stay in this list.
  AddFields(*ProcessStepTable_, {"id", "code", "sourcingProcessP.id", "sourcingProcessP.cls",
                                 "sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP",
                                 "sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP.code",
                                 "sourcingProcessP.[BOManufacturingProcess].siteP.code",
                                 "sourcingProcessP.[BOManufacturingProcess].siteP", "sourcingProcessP"});
  for (const char* hidden : {"id", "code"}) ProcessStepTable_->FieldByName(QString::fromLatin1(hidden))->SetVisible(false);
  auto* siteID = MakeComponent<TIntegerField>(*this, QStringLiteral("ProcessStepTable_CalcSiteID"));
  siteID->SetFieldName(QStringLiteral("CalcSiteID"));
  // Calculated, so not fetched: ProcessStepCalcFields supplies the value from whichever site path
  // fits the step's process.
  siteID->SetFieldKind(fkCalculated);
  siteID->SetDataSet(ProcessStepTable_);
  auto* siteCode = MakeComponent<TStringField>(*this, QStringLiteral("ProcessStepTable_CalcSiteCode"));
  siteCode->SetFieldName(QStringLiteral("CalcSiteCode"));
  siteCode->SetFieldKind(fkCalculated);
  siteCode->SetSize(100);
  siteCode->SetDataSet(ProcessStepTable_);
  ProcessStepTable_->OnCalcFields = [this](TDataSet* d) { ProcessStepCalcFields(d); };

  AddFields(*WarehouseItemTable_, {"id", "code", "siteP.code", "siteP.description"});
  AddFields(*StandardBOMItemTable_,
            {"id", "code", "quantity", "constantQuantity", "qualifierType", "quantityQualifier", "processStepP",
             "processStepP.code", "effectivityDate", "expiryDate", "cls", "warehouseItemP", "warehouseItemP.code",
             "warehouseItemP.description", "warehouseItemP.UOM", "warehouseItemP.siteP", "warehouseItemP.siteP.code",
             "warehouseItemP.siteP.description", "warehouseItemP.siteP.cls", "warehouseItemP.warehouseP",
             "warehouseItemP.warehouseP.code",
             "warehouseItemP.[BOWarehouseSKUItem].[BOProjectWarehouseSKUItem].projectP.code", "standardBOMItemPredP",
             "standardBOMItemPredP.code", "standardBOMItemSuccP", "standardBOMItemSuccP.code"});
  for (const char* required : {"code", "quantityQualifier", "processStepP", "warehouseItemP"})
    StandardBOMItemTable_->FieldByName(QString::fromLatin1(required))->SetRequired(true);
  const struct {
    const char* name;
    const char* key;
    TOVEnumLookupDataSet* from;
  } lookups[] = {{"lookup_qualifierType", "qualifierType", QualifierTypeLookup},
                 {"lookup_quantityQualifier", "quantityQualifier", QuantityQualifierLookup}};
  // For a qualifierType of 2, say, the field shows the String of the row whose ID is 2 in
  // QualifierTypeLookup. The component is named StandardBOMItemTable_lookup_qualifierType, the
  // field just lookup_qualifierType, which the form's grid columns use.
  for (const auto& spec : lookups) {
    auto* field = MakeComponent<TStringField>(*this, QStringLiteral("StandardBOMItemTable_") + QLatin1String(spec.name));
    field->SetFieldName(QString::fromLatin1(spec.name));
    field->SetFieldKind(fkLookup);
    field->SetSize(100);
    field->SetLookupDataSet(spec.from);
    field->SetKeyFields(QString::fromLatin1(spec.key));
    field->SetLookupKeyFields(QStringLiteral("ID"));
    field->SetLookupResultField(QStringLiteral("String"));
    field->SetDataSet(StandardBOMItemTable_);
  }
  StandardBOMItemTable_->OnNewRecord = [this](TDataSet* d) { StandardBOMItemNewRecord(d); };

  AddFields(*LookupMasterSiteTable_, {"code", "id", "description"});
  AddFields(*LookupDetailWarehouseTable_, {"code", "description", "siteP.description", "siteP.code", "siteP"});
  AddFields(*LookupDetailWarehouseItemTable_,
            {"id", "code", "description", "UOM", "siteP", "siteP.code", "warehouseP", "warehouseP.code"});
  AddFields(*LookupBOMItemTable_, {"id", "code", "warehouseItemP.uniqueCode"});
}

void TOVBillOfMaterialGridDataModule::OpenTables() {
  // Masters come before the tables that depend on them: the step and the item before the lines.
  // LookupBOMItemTable_ is not in the list; the form opens it when a replacement is picked.
  for (TOVTable* table : {ProcessStepTable_, WarehouseItemTable_, StandardBOMItemTable_, LookupMasterSiteTable_,
                          LookupDetailWarehouseTable_, LookupDetailWarehouseItemTable_, LookupSourcingProcessTable_})
    table->Open();
}

void TOVBillOfMaterialGridDataModule::CloseTables() {
  // Dependent tables go before their masters, the lines before the step and the item.
  for (TOVTable* table : {LookupSourcingProcessTable_, LookupDetailWarehouseItemTable_, LookupDetailWarehouseTable_,
                          LookupMasterSiteTable_, StandardBOMItemTable_, WarehouseItemTable_, ProcessStepTable_})
    table->Close();
}

int32_t TOVBillOfMaterialGridDataModule::ProcessClassType() {
  // IsEmpty is asked just of an open table; 0 also stands for a step whose process has no class.
  if (!ProcessStepTable_->Active() || ProcessStepTable_->IsEmpty()) return 0;
  TField* cls = ProcessStepTable_->FieldByName(QStringLiteral("sourcingProcessP.cls"));
  return cls->IsNull() ? 0 : MapClassType(m_mapper.get(), cls->AsInteger(), true);
}

// Derives the site from the class of the step's process: a manufacturing process has one itself, a
// distribution process has that of its receiving warehouse. Other classes, a purchasing process
// among them, get the invalid id and an empty code.
void TOVBillOfMaterialGridDataModule::ProcessStepCalcFields(TDataSet* dataSet) {
  TField* siteID = dataSet->FieldByName(QStringLiteral("CalcSiteID"));
  TField* siteCode = dataSet->FieldByName(QStringLiteral("CalcSiteCode"));
  TField* cls = dataSet->FieldByName(QStringLiteral("sourcingProcessP.cls"));
  const int32_t classType = cls->IsNull() ? 0 : MapClassType(m_mapper.get(), cls->AsInteger(), true);
  QString path;
  if (classType == ClassTypeManufacturingProcess)
    path = QStringLiteral("sourcingProcessP.[BOManufacturingProcess].siteP");
  else if (classType == ClassTypeDistributionProcess)
    path = QStringLiteral("sourcingProcessP.[BODistributionProcess].warehouseReceivingP.siteP");
  TField* site = path.isEmpty() ? nullptr : dataSet->FieldByName(path);
  if (site && !site->IsNull()) {
    siteID->SetAsInteger(site->AsInteger());
    // The code's path is the site's plus .code, for example
    // sourcingProcessP.[BOManufacturingProcess].siteP.code.
    siteCode->SetAsString(dataSet->FieldByName(path + QStringLiteral(".code"))->AsString());
  } else {
    siteID->SetAsInteger(COVAPIInvalidRecordID);
    siteCode->SetAsString(QString());
  }
}

// Gives a new line the step's calculated site as id and code together, so that the shown code and
// the stored reference agree.
void TOVBillOfMaterialGridDataModule::StandardBOMItemNewRecord(TDataSet* dataSet) {
  if (!ProcessStepTable_->Active() || ProcessStepTable_->IsEmpty()) return;
  const int32_t site = ProcessStepTable_->FieldByName(QStringLiteral("CalcSiteID"))->AsInteger();
  const QString code = ProcessStepTable_->FieldByName(QStringLiteral("CalcSiteCode"))->AsString();
  // A step without a fixed site, as with a purchasing process, leaves the line's site blank; the
  // form then opens the site column for input.
  if (site == COVAPIInvalidRecordID || code.isEmpty()) return;
  SetShownValue(*dataSet, QStringLiteral("warehouseItemP.siteP"), OleVariant(site));
  SetShownValue(*dataSet, QStringLiteral("warehouseItemP.siteP.code"), OleVariant(code));
}

void TOVBillOfMaterialGridDataModule::DestroyModule() {
  CloseTables();
  TOVDataModule::DestroyModule();
}
