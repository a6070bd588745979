/*
 * Supplies the partner selector with read-only customer and supplier tables, filtered by role, and
 * with the group records above them. The registered initialiser creates the components; Construct
 * then adds the fields, gives the groups their mapped class ids and sets the role filters.
 * ApplyTypeFilters shares the mapper fetched there and must not run before it is set. Supplier
 * fields and filters depend on a flag read once from the session, and each later filter call
 * rebuilds the conditions from the start.
 */
#include "plugins/core/OVBusinessPartnerPicker_DM.h"

#include "data/OVDataSet_CMP.h"
#include "platform/com/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "services/mapper/OVMapperService_TLB.h"

namespace {

const TFormResourceRegistration partnerModuleResource(TOVBusinessPartnerPickerDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVBusinessPartnerPickerDataModule&>(instance);
  const auto table = [&module](const char* name, const char* className) {
    auto* made = MakeComponent<TOVTable>(module, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    made->SetReadOnly(true);
    made->SetUserDefinedFields(false);
    return made;
  };
  module.CustShipToTable_ = table("CustShipToTable_", "BOCustomer");
  module.CustSellToTable_ = table("CustSellToTable_", "BOCustomer");
  module.SuppShipFromTable_ = table("SuppShipFromTable_", "BOSupplier");
  module.SuppBuyFromTable_ = table("SuppBuyFromTable_", "BOSupplier");
  // The keys 0 to 3 passed below last only until Construct, which replaces them with class ids
  // that need the mapper.
  const auto group = [&module](const char* name, int32_t key, const char* text) {
    auto* set = MakeComponent<TOVLookupDataSet>(module, QString::fromLatin1(name));
    set->AddLookupValue(key, QString::fromLatin1(text));
    return set;
  };
  module.CustShipToLkpDataSet_ = group("CustShipToLkpDataSet_", 0, "Customer (Ship-to)");
  module.CustSellToLkpDataSet_ = group("CustSellToLkpDataSet_", 1, "Customer (Sell-to)");
  module.SuppShipFromLkpDataSet_ = group("SuppShipFromLkpDataSet_", 2, "Supplier (Ship-from)");
  module.SuppBuyFromLkpDataSet_ = group("SuppBuyFromLkpDataSet_", 3, "Supplier (Buy-from)");
});

// The set's one value given key.
void SetGroupKey(TOVLookupDataSet& set, int32_t key) {
  // The text must be read before the values are cleared, as it is carried over to the new value.
  // The set must already hold a value, since item 0 is taken without a check.
  const QString text = set.GetLookupValues()->Items(0)->Text();
  set.Close();
  set.ClearLookupValues();
  set.AddLookupValue(key, text);
  set.Open();
}

}  // namespace

TOVBusinessPartnerPickerDataModule::~TOVBusinessPartnerPickerDataModule() { m_mapper.Reset(); }

void TOVBusinessPartnerPickerDataModule::Construct() {
  TOVDataModule::Construct();
  ComPtr<IOVBrowserForm> browser = GetBrowserForm();
  ComPtr<IOVMapperService> mappers = browser ? QueryTo<IOVMapperService>(browser.get()) : nullptr;
  m_mapper = mappers ? mappers->GetMapper(QStringLiteral("TypeStatusMapper")) : nullptr;
  if (!m_mapper)
    throw EOleSysError(QStringLiteral("The business partner selector finds no mapper \"TypeStatusMapper\""),
                       E_NOINTERFACE);
  ComPtr<IOVSession> session = GetSession();
  // Without a session the class counts as absent, and the supplier tables then get no fields or
  // filters.
  m_supplierClassAvailable =
      session && session->GetClassID(QStringLiteral("BOSupplier")) != int32_t(COVAPIInvalidClassID);
  for (TOVTable* table : {CustShipToTable_, CustSellToTable_}) {
    TField* code = table->AddFieldByName(QStringLiteral("code"));
    code->SetRequired(true);
    table->AddFieldByName(QStringLiteral("id"));
    table->AddFieldByName(QStringLiteral("cls"));
    table->AddFieldByName(QStringLiteral("type"))->SetRequired(true);
  }
  if (m_supplierClassAvailable) {
    for (TOVTable* table : {SuppShipFromTable_, SuppBuyFromTable_})
      for (const char* name : {"id", "code", "cls", "type"}) table->AddFieldByName(QString::fromLatin1(name));
    SuppShipFromTable_->FieldByName(QStringLiteral("type"))->SetVisible(false);
    SuppBuyFromTable_->FieldByName(QStringLiteral("type"))->SetVisible(false);
  }
  const OleVariant classType(QStringLiteral("U_TBOClassType"));
  const int32_t customerClass = m_mapper->Map(classType, OleVariant(int32_t(7))).ToInteger();
  const int32_t supplierClass = m_mapper->Map(classType, OleVariant(int32_t(47))).ToInteger();
  // The key becomes the group's ID, which the form's partner levels match against cls.
  SetGroupKey(*CustShipToLkpDataSet_, customerClass);
  SetGroupKey(*CustSellToLkpDataSet_, customerClass);
  SetGroupKey(*SuppShipFromLkpDataSet_, supplierClass);
  SetGroupKey(*SuppBuyFromLkpDataSet_, supplierClass);
  ApplyTypeFilters();
}

void TOVBusinessPartnerPickerDataModule::ApplyTypeFilters() {
  const auto typed = [this](TOVTable& table, const char* domain, int32_t first, int32_t second) {
    table.Close();
    table.Filter().Clear();
    const OleVariant mapped(QString::fromLatin1(domain));
    for (int32_t type : {first, second}) {
      // The first condition is joined with And and the second with Or, so that either type is
      // accepted. This relies on the two types being different.
      TOVFieldFilterNode* node = table.Filter().Add(type == first ? ovlfoAnd : ovlfoOr);
      node->SetFieldName(QStringLiteral("type"));
      node->Operator = ovapicoEqual;
      node->SetFieldValue(m_mapper->Map(mapped, OleVariant(type)));
    }
  };
  // Ship-to takes types 2 and 3, sell-to takes 1 and 3, so a type 3 customer is listed under both
  // groups. The numbers are mapped before they are compared.
  typed(*CustShipToTable_, "U_TBOCustomerType", 2, 3);
  typed(*CustSellToTable_, "U_TBOCustomerType", 1, 3);
  if (!m_supplierClassAvailable) return;
  typed(*SuppShipFromTable_, "U_TBOSupplierType", 2, 3);
  typed(*SuppBuyFromTable_, "U_TBOSupplierType", 1, 3);
}

void TOVBusinessPartnerPickerDataModule::ApplyFilter(const QString& text) {
  // Starting again from the role conditions drops the code condition of the previous call, so a
  // blank text ends with the roles alone.
  ApplyTypeFilters();
  if (text.trimmed().isEmpty()) return;
  std::vector<TOVTable*> tables = {CustSellToTable_, CustShipToTable_};
  if (m_supplierClassAvailable) tables.insert(tables.end(), {SuppShipFromTable_, SuppBuyFromTable_});
  for (TOVTable* table : tables) AddOVFilter(*table, QStringLiteral("Code"), ovapicoEqual, text)->Anchored = true;
}

bool TOVBusinessPartnerPickerDataModule::TableHasRecords(TOVTable& table) {
  // The count respects the filter in force, so a group can lose its children once a filter is
  // applied.
  table.Open();
  const int count = table.RecordCount();
  table.Close();
  return count > 0;
}
