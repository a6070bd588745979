/*
 * Builds the demo data module: transactions, tables, a lookup and fields, linked to each other as
 * they are made. Edits comes before EditedItems and Nested, which are bound to it, and
 * WarehouseItems before its fields. WarehouseItems, Orders and Unbound get no transaction here, so
 * a binding made afterwards can be told from one made by the builder. The order of creation is
 * also the order of the components, so a new one put in between shifts the positions of those
 * after it.
 */
#include "tests/osframework/DemoDataModule.h"

#include "platform/vcl/Forms.h"

namespace {

// The component name is the table's name plus the field name, as in "WarehouseItemsleadTime", so
// the table must be named first and fields of two tables don't clash.
template <class F>
F* AddField(TOVDemoDataModule& module, TOVTable* table, const QString& name) {
  auto* field = MakeComponent<F>(module, table->Name() + name);
  field->SetFieldName(name);
  field->SetDataSet(table);
  return field;
}

const TFormResourceRegistration demoModuleResource(TOVDemoDataModule::StaticClass(), [](TComponent& instance) {
  auto& module = static_cast<TOVDemoDataModule&>(instance);
  module.Edits = MakeComponent<TOVTransaction>(module, QStringLiteral("Edits"));
  module.Lookups = MakeComponent<TOVTransaction>(module, QStringLiteral("Lookups"));
  module.Lookups->SetCanCommit(false);
  module.WarehouseItems = MakeComponent<TOVTable>(module, QStringLiteral("WarehouseItems"));
  module.WarehouseItems->SetTableName(QStringLiteral("BOWarehouseItem"));
  module.Orders = MakeComponent<TOVTable>(module, QStringLiteral("Orders"));
  module.Orders->SetTableName(QStringLiteral("BOOrder"));
  module.EditedItems = MakeComponent<TOVTable>(module, QStringLiteral("EditedItems"));
  module.EditedItems->SetTransaction_(module.Edits);
  module.EditedItems->SetTableName(QStringLiteral("BOWarehouseItem"));
  module.Nested = MakeComponent<TOVTransaction>(module, QStringLiteral("Nested"));
  module.Nested->SetParentTransaction_(module.Edits);
  module.ConstraintTypes = MakeComponent<TOVEnumWithIDLookupDataSet>(module, QStringLiteral("ConstraintTypes"));
  module.Unbound = MakeComponent<TOVTable>(module, QStringLiteral("Unbound"));
  module.OnHand = AddField<TFloatField>(module, module.WarehouseItems, QStringLiteral("onHandQty"));
  module.StandardCost = AddField<TCurrencyField>(module, module.WarehouseItems, QStringLiteral("standardCost"));
  module.SafetyStock = AddField<TFloatField>(module, module.WarehouseItems, QStringLiteral("safetyStock"));
  // The handler ignores the field's value and gives the same text for display and for editing.
  module.SafetyStock->OnGetText = [](TField*, QString& text, bool) { text = QStringLiteral("own text"); };
  module.LeadTime = AddField<TIntegerField>(module, module.WarehouseItems, QStringLiteral("leadTime"));
  module.LeadTime->SetTag(1);  // one decimal
  module.LotSize = AddField<TIntegerField>(module, module.WarehouseItems, QStringLiteral("lotSize"));
  module.Unknown = AddField<TIntegerField>(module, module.WarehouseItems, QStringLiteral("noSuchField"));
  // The transaction is looked up when the event fires, not while building, so "bound" means that
  // WarehouseItems got one after the calls above. The module holds the handler itself, so the
  // captured reference doesn't outlive it.
  module.OnCreate = [&module](TObject*) {
    module.CreateLog << (module.WarehouseItems->Transaction() ? QStringLiteral("bound") : QStringLiteral("not bound"));
  };
});

}  // namespace
