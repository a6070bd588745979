// Batches: many objects' values written in one call.
//
// `OABatchPrepare` takes a read-write transaction, a class and field names, "id" among them once;
// `OABatchNewObject` (flag 1, the only one) copies one object's values, its record id in the "id" place;
// `OABatchSaveRecords` writes them all in one call, each as `OASetValues` would, into objects of the class or of a
// class below it. An object that is not there or of another class (1007), a value of the wrong type (-2, found
// already when added), a class or field that may not be changed (1040) or a string too long (-4) leaves that object
// unwritten and is recorded as an error of the transaction with its record id; the others are written. The save
// answers 0 or the first such status, with the number not written; the batch is empty afterwards. Nothing reaches
// the store before the transaction commits.
//
// `orvane::Batch` writes through `ReadWriteTransaction::Set`, recording an error per object not written.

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
