/*
 * Builds read-only tables over signal results and business objects and answers questions about a
 * record: its class, its display text and its unit of measure. The resource registration creates
 * the components, Construct adds the fields and opens the tables, and the destructor closes them.
 * Class questions go through the type mapper to get the server's class and then to the
 * transaction, so without a mapper no object matches a class and texts and units come back empty.
 * The free functions take mapper, transaction and tables as arguments and hold no state.
 */
#include "plugins/signaladministration/OVSignalAdministratorDatamodule_DM.h"

#include "data/OVAPI_UNT.h"
#include "data/OVDataSet_CMP.h"
#include "platform/vcl/DBFields.h"

namespace signal_administrator_module {

const TFormResourceRegistration moduleResource(TOVSignalAdministratorDatamodule::StaticClass(), [](TComponent& instance) {
  auto& m = static_cast<TOVSignalAdministratorDatamodule&>(instance);
  // A null index leaves the table's index name unset. Tables made here are read-only.
  auto table = [&m](const char* name, const char* className, const char* index) {
    auto* made = MakeComponent<TOVTable>(m, QString::fromLatin1(name));
    made->SetTableName(QString::fromLatin1(className));
    if (index) made->SetIndexName(QString::fromLatin1(index));
    made->SetReadOnly(true);
    return made;
  };
  m.SigResultTable_ = table("SigResultTable_", "SIGResult", nullptr);
  m.SigResultTable_->SetRecordCacheSize(50);
  m.WarehouseItemTable_ = table("WarehouseItemTable_", "BOWarehouseItem", nullptr);
  m.ItemTable_ = table("ItemTable_", "BOItem", "primaryPV");
  m.ItemDataSource = MakeComponent<TDataSource>(m, QStringLiteral("ItemDataSource"));
  m.ItemDataSource->SetDataSet(m.ItemTable_);
  m.DetailWarehouseItemTable_ = table("DetailWarehouseItemTable_", "BOWarehouseItem", "warehouseItemPV");
  // Ties this table to the current row of ItemTable_, which is why SignalObjectUnit positions the
  // items before it reads here.
  m.DetailWarehouseItemTable_->SetMasterSource(m.ItemDataSource);
  m.BuyerPlannerTable_ = table("BuyerPlannerTable_", "BOBuyerPlanner", "primaryPV");
  m.BOOrderTable_ = table("BOOrderTable_", "BOOrder", nullptr);
  m.BOTable_ = table("BOTable_", "BO", nullptr);
});

// The display fields of the result rows, with their labels.
const struct {
  const char* path;
  // Null leaves the field's own label in place.
  const char* label;
} kResultFields[] = {
    {"boP", nullptr},
    {"SIGInstanceP", nullptr},
    {"cls", nullptr},
    {"id", nullptr},
    {"boP.cls", nullptr},
    {"boP.uniqueCode", "Unique Code"},
    {"boP.[BOConstraint].[BOWarehouseItem].code", "Code"},
    {"boP.[BOConstraint].[BOWarehouseItem].description", "Description"},
    {"boP.[BOConstraint].[BOResource].code", "Code"},
    {"boP.[BOConstraint].[BOResource].description", "Description"},
    {"boP.[BOOrder].code", "Code"},
    {"boP.[BOOrder].dueDate", "Due Date"},
    {"boP.[BOOrder].quantity", "Quantity"},
    {"boP.[BOGeoLocation].code", "Code"},
    {"boP.[BOGeoLocation].description", "Description"},
    {"boP.[BOConstraint].[BOWarehouseItem].siteP.code", "Site"},
    {"boP.[BOConstraint].[BOWarehouseItem].warehouseP.code", "Warehouse"},
    {"boP.[BOConstraint].[BOResource].parentSiteP.code", "Site"},
    {"boP.[BOOrder].lateness", "Lateness"},
    {"boP.[BOOrder].warehouseItemP.code", "Item"},
    {"boP.[BOOrder].warehouseItemP.siteP.code", "Site"},
    {"boP.[BOOrder].warehouseItemP.warehouseP.code", "Warehouse"},
};

}  // namespace signal_administrator_module

using namespace signal_administrator_module;

TOVSignalAdministratorDatamodule::~TOVSignalAdministratorDatamodule() { CloseTables(); }

// The fields are added before OpenTables runs, and the mapper is fetched before anything can ask
// for a class. Without a browser form or mapper service the mapper stays null.
void TOVSignalAdministratorDatamodule::Construct() {
  TOVDataModule::Construct();
  for (const auto& f : kResultFields) {
    TField* field = SigResultTable_->AddFieldByName(QString::fromLatin1(f.path));
    if (field && f.label) field->SetDisplayLabel(QString::fromLatin1(f.label));
  }
  // Lateness in days, none for the invalid duration.
  SigResultTable_->FieldByName(QStringLiteral("boP.[BOOrder].lateness"))->OnGetText =
      [this](TField* sender, QString& text, bool) {
        // A null lateness is turned into the invalid duration, so both cases end in an empty cell.
        const double seconds = sender->IsNull() ? COVAPIInvalidDuration : sender->AsFloat();
        text = seconds == COVAPIInvalidDuration ? QString() : DurationToStr(seconds, Precision(), ovduDay);
      };
  WarehouseItemTable_->AddFieldByName(QStringLiteral("UOM"));
  DetailWarehouseItemTable_->AddFieldByName(QStringLiteral("UOM"));
  BuyerPlannerTable_->AddFieldByName(QStringLiteral("code"));
  BOOrderTable_->AddFieldByName(QStringLiteral("code"));
  BOTable_->AddFieldByName(QStringLiteral("uniqueCode"));
  if (ComPtr<IOVBrowserForm> browser = GetBrowserForm())
    if (ComPtr<IOVMapperService> mappers = browser.Query<IOVMapperService>())
      TypeStatusMapper = mappers->GetMapper(QStringLiteral("TypeStatusMapper"));
  OpenTables();
}

int32_t SignalServerClass(IOVMapper* mapper, int32_t classType) {
  if (!mapper) return COVAPIInvalidClassID;
  // The mapper translates a pair, the enumeration's name and its value, into a server class id. A
  // null or empty answer counts as no class.
  const OleVariant cls = mapper->Map(OleVariant(QStringLiteral("U_TBOClassType")), OleVariant(classType));
  return cls.IsNull() || cls.IsEmpty() ? COVAPIInvalidClassID : cls.ToInteger();
}

bool SignalObjectIsA(IOVMapper* mapper, IOVBaseTransaction* transaction, int32_t id, int32_t classType) {
  const int32_t cls = SignalServerClass(mapper, classType);
  // The cheap checks come first, so the transaction is asked only with a valid record, a known
  // class and a transaction at hand.
  return id != COVAPIInvalidRecordID && cls != COVAPIInvalidClassID && transaction && transaction->IsA(cls, id);
}

QString SignalObjectUnit(IOVMapper* mapper, IOVBaseTransaction* transaction, TOVTable& warehouseItems,
                         TOVTable& items, TOVTable& itemWarehouseItems, int32_t id) {
  const QString uom = QStringLiteral("UOM");
  if (SignalObjectIsA(mapper, transaction, id, SignalClassWarehouseItem))
    return warehouseItems.Active() && warehouseItems.FindRecordID(id) ? warehouseItems.FieldByName(uom)->AsString()
                                                                      : QString();
  // FindRecordID moves the item table to the record, and the detail table is tested for rows only
  // after that move, because its content depends on it.
  if (SignalObjectIsA(mapper, transaction, id, SignalClassItem) && items.Active() && items.FindRecordID(id) &&
      itemWarehouseItems.Active() && !itemWarehouseItems.IsEmpty()) {
    itemWarehouseItems.First();
    return itemWarehouseItems.FieldByName(uom)->AsString();
  }
  return {};
}

int32_t TOVSignalAdministratorDatamodule::ServerClass(int32_t classType) {
  return SignalServerClass(TypeStatusMapper.get(), classType);
}

bool TOVSignalAdministratorDatamodule::IsA(int32_t id, int32_t classType) {
  return SignalObjectIsA(TypeStatusMapper.get(), ChangeLogTransaction().get(), id, classType);
}

QString TOVSignalAdministratorDatamodule::ObjectText(int32_t id) {
  // A closed table or a record that is not found gives an empty text.
  const auto read = [id](TOVTable* table, const char* field) {
    return table->Active() && table->FindRecordID(id) ? table->FieldByName(QString::fromLatin1(field))->AsString()
                                                      : QString();
  };
  // The general BO test comes last: an order that also passes it still shows its code instead of
  // its unique code.
  if (IsA(id, SignalClassBuyerPlanner)) return read(BuyerPlannerTable_, "code");
  if (IsA(id, SignalClassOrder)) return read(BOOrderTable_, "code");
  if (IsA(id, SignalClassBO)) return read(BOTable_, "uniqueCode");
  return {};
}

QString TOVSignalAdministratorDatamodule::ObjectUnit(int32_t id) {
  return SignalObjectUnit(TypeStatusMapper.get(), ChangeLogTransaction().get(), *WarehouseItemTable_, *ItemTable_,
                          *DetailWarehouseItemTable_, id);
}
