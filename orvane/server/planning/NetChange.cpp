#include "orvane/server/planning/NetChange.h"

#include <set>

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"
#include "orvane/server/Transaction.h"
#include "orvane/server/planning/PlanView.h"

namespace orvane::planning {

namespace {

// The fields of a warehouse item the requirements engine plans by.
constexpr const char* kPlanningFields[] = {"nettable", "safetyStock", "lotSize", "leadTime", "PVOFirmingTimeFence",
                                           "defaultSourcingProcessP", "siteP"};

bool Written(const ChangeSet::Object& object, const FieldDef* field) {
  const int index = object.cls->FieldIndex(field);
  return index >= 0 && (object.whole || (object.written >> std::min(index, 63)) & 1);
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
  std::set<int32_t> touched;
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
  t.Changes().objects.ForEach([&](int32_t id, const ChangeSet::Object& o) {
    const ClassDef& cls = *o.cls;
    if (cls.IsA(item)) {
      if (o.Created() || std::any_of(planning.begin(), planning.end(), [&](const FieldDef* f) { return Written(o, f); }))
        touched.insert(id);
      return;
    }
    if (!cls.IsA(order) && !cls.IsA(transaction) && !cls.IsA(bomLine) && !cls.IsA(process)) return;
    if (!o.destroyed) add(now, now.Read(id));
    // A change that keeps its item reference had the same item before (a
    // bill-of-material line's item lies further away, and is read again).
    const bool sameItem = !o.Created() && !o.destroyed && !cls.IsA(bomLine) &&
                          !Written(o, cls.Field(QStringLiteral("warehouseItemP")));
    if (!o.Created() && !sameItem) add(before, before.Read(id));
  });
  for (int32_t id : touched) {
    const ChangeSet::Object* o = t.Changes().objects.Find(id);
    if (o && (o->destroyed || (!o->Created() && Written(*o, flag)))) continue;  // the value written stands
    const std::optional<Row> row = now.Read(id, item);
    if (!row || PlanView::Int(*row, "netChange") != 0) continue;
    const FieldValue value{flag, QVariant(qint64(1))};
    t.SetByServer(id, FieldValues(&value, 1));
  }
}

}  // namespace orvane::planning
