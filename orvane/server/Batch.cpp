#include "orvane/server/Batch.h"

#include <QtCore/QVarLengthArray>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Schema.h"

namespace orvane {

void Batch::Add(int32_t id, std::span<const QVariant> values) {
  m_records.push_back({id, OA_OK});
  m_values.insert(m_values.end(), values.begin(), values.end());
}

void Batch::AddRefused(int32_t id, int32_t status) { m_records.push_back({id, status}); }

int32_t Batch::Save(ReadWriteTransaction& transaction, int32_t& failed) {
  failed = 0;
  int32_t first = OA_OK;
  QVarLengthArray<FieldValue, 8> changes;
  const QVariant* values = m_values.data();
  for (const Record& record : m_records) {
    int32_t status = record.status;
    const ClassDef* cls = nullptr;
    if (status == OA_OK) {
      changes.clear();
      for (const FieldDef* field : m_fields) changes.emplace_back(field, *values++);
      // Only objects of the batch's class, or of a class below it.
      cls = transaction.ClassOf(record.id);
      status = cls && cls->IsA(&m_class) ? transaction.Set(record.id, changes, cls) : int32_t(OA_RECORD_NOT_FOUND);
    }
    if (status == OA_OK) continue;
    // The transaction records the refusals by access itself.
    if (status != OA_ACCESS_DENIED) transaction.AddError(status, 1, record.id, cls ? cls->id : m_class.id);
    if (first == OA_OK) first = status;
    ++failed;
  }
  m_records.clear();
  m_values.clear();
  return first;
}

}  // namespace orvane
