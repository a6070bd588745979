#include "orvane/server/Transaction.h"

#include "orvane/server/Schema.h"
#include "orvane/server/Server.h"

namespace orvane {

QVariant Transaction::Value(const Row& start, const FieldPath& path) {
  std::optional<Row> row = start;
  for (const PathStep& step : path.steps) {
    switch (step.kind) {
      case PathStep::Id: return qint64(row->id);
      case PathStep::Count: return qint64(Members(*step.field, row->id).size());
      case PathStep::Downcast:
        if (!row->cls->IsA(step.cls)) return {};
        break;
      case PathStep::Field: {
        const QVariant value = row->values.at(row->cls->FieldIndex(step.field));
        if (&step == &path.steps.back()) return value;
        if (value.isNull() || !(row = Read(int32_t(value.toLongLong())))) return {};
        break;
      }
    }
  }
  return {};
}

RootTransaction::RootTransaction(std::shared_ptr<Database> database, QString name)
    : m_database(std::move(database)), m_name(std::move(name)) {}

std::optional<Row> RootTransaction::Read(int32_t id) { return m_database->Store().Read(id); }

std::vector<int32_t> RootTransaction::Members(const FieldDef& index, int32_t masterId) {
  return m_database->Store().Members(index, masterId);
}

}  // namespace orvane
