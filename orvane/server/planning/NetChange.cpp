// Net change: the items a commit flags for the next run.
//
// - Net change: a commit (into the store or a parent) sets `netChange` on the warehouse items of the orders and
//   transactions it makes, changes or drops, of the bill-of-material lines and sourcing processes it touches (the
//   process's item), and on the items whose planning fields (`nettable`, `safetyStock`, `lotSize`, `leadTime`,
//   `PVOFirmingTimeFence`, `defaultSourcingProcessP`, `siteP`) or which it makes; an item whose flag the commit
//   writes keeps that value. The engine clears the flag of each item it plans.

#include "orvane/server/planning/NetChange.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

namespace {

// The fields of a warehouse item the requirements engine plans by.
constexpr const char* kPlanningFields[] = {"nettable", "safetyStock", "lotSize", "leadTime", "PVOFirmingTimeFence",
                                           "defaultSourcingProcessP", "siteP", "orderQuantityMethod",
                                           "minOrderQuantity", "maxOrderQuantity", "orderQuantityIncrement",
                                           "orderGroupingHorizon", "orderGroupingBucketTypeP"};

bool Written(const ChangeSet::Object& object, const FieldDef* field) {
  const int index = object.cls->FieldIndex(field);
  return index >= 0 && (object.whole || (object.written >> std::min(index, 63)) & 1);
}

// Objects by their class, each list in id order.
using ByClass = std::map<const ClassDef*, std::vector<int32_t>>;

// A number or reference field of each object as the store holds it (none
// where null or the class has no such field): that column only, one scan a
// class. For objects no change set between the transaction and the store touched.
std::map<int32_t, std::optional<qint64>> StoredField(Storage& store, const ByClass& objects, QStringView name) {
  std::map<int32_t, std::optional<qint64>> values;
  for (const auto& [cls, ids] : objects) {
    for (int32_t id : ids) values[id];
    const int index = cls->FieldIndex(cls->Field(name));
    if (index < 0) continue;
    std::vector<bool> fields(cls->fields.size());
    fields[size_t(index)] = true;
    store.Scan(*cls, ids, &fields, [&](const StoredRow& row) {
      const StoredValue value = row.Value(index);
      if (value.kind == StoredValue::Integer) values[row.Id()] = value.integer;
    });
  }
  return values;
}

}  // namespace

void MarkNetChanges(ReadWriteTransaction& t) {
  const Schema& schema = *t.Data().Meta();
  const ClassDef* item = schema.Class(QStringLiteral("BOWarehouseItem"));
  const FieldDef* flag = item ? item->Field(QStringLiteral("netChange")) : nullptr;
  const ClassDef* order = schema.Class(QStringLiteral("BOOrder"));
  const ClassDef* transaction = schema.Class(QStringLiteral("BOTransaction"));
  const ClassDef* bomLine = schema.Class(QStringLiteral("BOStandardBOMItem"));
  const ClassDef* process = schema.Class(QStringLiteral("BOSourcingProcess"));
  if (!flag || !order || !transaction || !bomLine || !process) return;
  std::vector<const FieldDef*> planning;
  for (const char* name : kPlanningFields)
    if (const FieldDef* f = item->Field(QString::fromLatin1(name))) planning.push_back(f);

  PlanView now(t), before(t.Parent());
  Transaction& parent = t.Parent();
  std::set<int32_t> touched;
  ByClass keptItem;  // changed objects whose item reference as it was is the store's
  // The item of a row's reference, and of a bill-of-material line's process.
  auto add = [&](PlanView& view, const std::optional<Row>& row) {
    if (!row) return;
    if (row->cls->IsA(bomLine)) {
      const std::optional<Row> step = view.Read(PlanView::Ref(*row, "processStepP"));
      const std::optional<Row> p = step ? view.Read(PlanView::Ref(*step, "sourcingProcessP")) : std::nullopt;
      if (p) touched.insert(PlanView::Ref(*p, "warehouseItemP"));
    } else {
      touched.insert(PlanView::Ref(*row, "warehouseItemP"));
    }
  };
  // What a class is here, found once per run of objects of one class.
  const ClassDef* seen = nullptr;
  bool isItem = false, isBomLine = false, other = false;
  t.Changes().objects.ForEach([&](int32_t id, const ChangeSet::Object& o) {
    const ClassDef& cls = *o.cls;
    if (&cls != seen) {
      seen = &cls;
      isItem = cls.IsA(item);
      isBomLine = cls.IsA(bomLine);
      other = isBomLine || cls.IsA(order) || cls.IsA(transaction) || cls.IsA(process);
    }
    if (isItem) {
      if (o.Created() || std::any_of(planning.begin(), planning.end(), [&](const FieldDef* f) { return Written(o, f); }))
        touched.insert(id);
      return;
    }
    if (!other) return;
    // A changed object's item reference, unless it is a bill-of-material
    // line's (its item lies further away, and is read again).
    const bool changed = !o.Created() && !o.destroyed && !isBomLine;
    const FieldDef* reference = changed ? cls.Field(QStringLiteral("warehouseItemP")) : nullptr;
    if (changed && !parent.Changed(id)) {
      // As it was, the store's; as it is, the one the change holds, if any.
      keptItem[&cls].push_back(id);
      const int index = cls.FieldIndex(reference);
      if (const auto held = index >= 0 ? o.values.Find(index) : std::nullopt; held && held->kind == StoredValue::Integer)
        touched.insert(int32_t(held->integer));
      return;
    }
    if (!o.destroyed) add(now, now.Read(id));
    // A change that keeps its item reference had the same item before.
    if (!o.Created() && !(changed && !Written(o, reference))) add(before, before.Read(id));
  });
  for (auto& [cls, ids] : keptItem) std::sort(ids.begin(), ids.end());
  Storage& store = t.Data().Store();
  for (const auto& [id, itemId] : StoredField(store, keptItem, u"warehouseItemP")) touched.insert(int32_t(itemId.value_or(-1)));

  const auto mark = [&](int32_t id) {
    const FieldValue value{flag, QVariant(qint64(1))};
    t.SetByServer(id, FieldValues(&value, 1));
  };
  ByClass storedItems;  // items no change set touched: their flags are read from the store
  for (int32_t id : touched) {
    const ChangeSet::Object* o = t.Changes().objects.Find(id);
    if (o && (o->destroyed || (!o->Created() && Written(*o, flag)))) continue;  // the value written stands
    if (!o && id > 0 && !parent.Changed(id)) {
      if (const ClassDef* cls = t.ClassOf(id); cls && cls->IsA(item)) storedItems[cls].push_back(id);
      continue;
    }
    const std::optional<Row> row = now.Read(id, item);
    if (row && PlanView::Int(*row, "netChange") == 0) mark(id);
  }
  for (const auto& [id, netChange] : StoredField(store, storedItems, u"netChange"))
    if (netChange.value_or(0) == 0) mark(id);
}

}  // namespace orvane::planning
