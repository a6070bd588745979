#pragma once
// A batch: the same fields written to many objects of one class, each object
// named by its record id, saved into a transaction in one call. A record
// that cannot be written is reported on its own (an error of the transaction
// with its record id); the others are written.

#include <QtCore/QVariant>
#include <span>
#include <vector>

#include "orvane/server/Transaction.h"

namespace orvane {

struct ClassDef;
struct FieldDef;

class Batch {
 public:
  Batch(const ClassDef& cls, std::vector<const FieldDef*> fields) : m_class(cls), m_fields(std::move(fields)) {}
  const ClassDef& Class() const { return m_class; }
  // The fields written, in the order of each record's values.
  const std::vector<const FieldDef*>& Fields() const { return m_fields; }

  // values: one per field.
  void Add(int32_t id, std::span<const QVariant> values);
  // A record already refused with status: the save reports it.
  void AddRefused(int32_t id, int32_t status);

  // Writes every record into the transaction, which records an error for
  // each one it did not take: 0 when all were written, else the status of
  // the first that was not. The batch is empty afterwards.
  int32_t Save(ReadWriteTransaction& transaction, int32_t& failed);

 private:
  struct Record {
    int32_t id;
    int32_t status;  // not 0: refused before saving
  };
  const ClassDef& m_class;
  std::vector<const FieldDef*> m_fields;
  std::vector<Record> m_records;
  std::vector<QVariant> m_values;  // the fields' values of each record not refused, in turn
};

}  // namespace orvane
