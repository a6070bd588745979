// Field names, sort fields and the master link.
//
// - `OVFieldNames_CMP`: `TOVFieldName(s)`, `TOVSortField(s)` (owned by the table), the master link
//   `TOVMasterDataLink` (not while the master sets a key), `TOVStringField`, `OVIsVirtualFieldName`, `AddOVFilter`,
//   and `Register`, which makes the data components known to `RegisterClass` in the palette's order (the string
//   field last).

#include "data/OVFieldNames_CMP.h"

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CMP_Services.h"
#include "data/OVTableBase.h"
#include "platform/vcl/Filer.h"

namespace {

// Publishes the stored properties of the name and sort items, passes a master dataset's events on
// to the detail table, tests names for compound paths and adds single filter conditions. The
// master link leaves the table's data alone: it checks that a table is there and open, then raises
// one of its two handlers, and just the browse-mode check goes straight to the table. The
// properties are published while static objects are set up, whereas the component classes become
// known when Register is called.
const bool kFieldNamesPublished = [] {
  RegisterPublishedProperties(
      TOVFieldName::StaticClass(),
      {Property<TOVFieldName>(
          "FieldName", [](const TOVFieldName& item) { return item.FieldName(); },
          [](TOVFieldName& item, const OleVariant& value) { item.SetFieldName(value.ToString()); }, QString())});
  TPublishedProperty sortOrder = Property<TOVSortField>(
      "SortOrder", [](const TOVSortField& item) { return int32_t(item.SortOrder); },
      [](TOVSortField& item, const OleVariant& value) { item.SortOrder = TOVAPISortOrder(value.ToInteger()); });
  sortOrder.EnumNames = {QStringLiteral("ovapisoAscending"), QStringLiteral("ovapisoDescending")};
  RegisterPublishedProperties(TOVSortField::StaticClass(), {sortOrder});
  return true;
}();

}  // namespace

// ---- Field names and sort fields

void TOVFieldName::Assign(const TPersistent* source) {
  if (auto* item = dynamic_cast<const TOVFieldName*>(source))
    m_fieldName = item->FieldName();
  else
    TCollectionItem::Assign(source);
}

// The base copies the name. A source that is a plain field name has no order, so SortOrder then
// keeps the value it had.
void TOVSortField::Assign(const TPersistent* source) {
  TOVFieldName::Assign(source);
  if (auto* item = dynamic_cast<const TOVSortField*>(source)) SortOrder = item->SortOrder;
}

QString TOVSortField::DisplayName() const {
  return SortOrder == ovapisoDescending ? FieldName() + QStringLiteral(" (desc)") : FieldName();
}

TPersistent* TOVFieldNames::Owner() const { return m_table ? &m_table->TableComponent() : nullptr; }

// ---- Master link

bool TOVMasterDataLink::TableUsable() const {
  return m_table && m_table->TableActive() && !(m_table->TableComponent().ComponentState() & csDestroying);
}

// A master that closes raises OnMasterDisabled, one that is open raises OnMasterChanged. A table
// that is closed or being destroyed hears neither.
void TOVMasterDataLink::ActiveChanged() {
  TFieldDataLink::ActiveChanged();
  if (!TableUsable()) return;
  Notify(Active() ? OnMasterChanged : OnMasterDisabled);
}

// The field is not looked at, so a change to one field of the master and a move to another record
// raise the same event.
void TOVMasterDataLink::RecordChanged(TField* field) {
  if (DataSource() && DataSource()->State() != dsSetKey && m_table && m_table->TableActive()) Notify(OnMasterChanged);
}

void TOVMasterDataLink::CheckBrowseMode() {
  if (m_table && m_table->TableActive()) m_table->TableCheckBrowseMode();
}

// ---- Routines

bool OVIsVirtualFieldName(const QString& name) {
  // Leading downcasts are cut off first, because the dot after "]" belongs to the cast and follows
  // no reference. "[SYSDomainGroup].classP.name" leaves "classP.name", which is compound;
  // "[SYSDomainGroup].code" leaves "code", which is not.
  QStringView rest(name);
  static const QString downcastEnd = QString(COVAPIDowncastStopSeparator) + COVAPICompoundFieldSeparator;
  while (!rest.isEmpty() && rest.front() == COVAPIDowncastStartSeparator) {
    const qsizetype end = rest.indexOf(downcastEnd);
    if (end < 0) return false;
    rest = rest.mid(end + downcastEnd.size());
  }
  return rest.contains(COVAPICompoundFieldSeparator);
}

TOVFieldFilterNode* AddOVFilter(TOVTableBase& table, const QString& fieldName, TOVAPIConditionOperator op,
                                const OleVariant& value) {
  TOVFieldFilterNode* node = table.Filter().Add(ovlfoAnd);
  // The name has to come before the value: it fixes the field type, and SetFieldValue converts by
  // that type. The returned node stays owned by the filter, but its flags can still be set before
  // the condition is built.
  node->SetFieldName(fieldName);
  node->Operator = op;
  node->SetFieldValue(value);
  return node;
}

void Register() {
  // The palette's order: TOVServer, TOVSchema, TOVDatabase, TOVSession,
  // TOVRootTransaction, TOVScenario, TOVTransaction, TOVSignal, TOVDBService,
  // TOVTable, then the string field.
  RegisterClass(TComponentClass::Of<TOVServer>());
  RegisterClass(TComponentClass::Of<TOVSchema>());
  RegisterClass(TComponentClass::Of<TOVDatabase>());
  RegisterClass(TComponentClass::Of<TOVSession>());
  RegisterClass(TComponentClass::Of<TOVRootTransaction>());
  RegisterClass(TComponentClass::Of<TOVScenario>());
  RegisterClass(TComponentClass::Of<TOVTransaction>());
  RegisterClass(TComponentClass::Of<TOVSignal>());
  RegisterClass(TComponentClass::Of<TOVDBService>());
  RegisterClass(TComponentClass::Of<TOVTable>());
  RegisterClass(TComponentClass::Of<TOVStringField>());
}
