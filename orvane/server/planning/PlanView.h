#pragma once
// What the planning services read and write through: the objects of the
// caller's transaction by class and field name, as that transaction sees them.
// Every member runs under the server's lock.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "orvane/server/Storage.h"
#include "orvaneapi_export.h"

namespace orvane {
class Transaction;
class ReadWriteTransaction;
class Schema;
struct ClassDef;
}  // namespace orvane

namespace orvane::planning {

constexpr qint64 kDay = 86400;

// A write the transaction refused: its status, and what was written.
class ORVANEAPI_EXPORT WriteRefused : public std::runtime_error {
 public:
  WriteRefused(int32_t status, const QString& what)
      : std::runtime_error(what.toStdString()), status(status) {}
  int32_t status;
};

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

class ORVANEAPI_EXPORT PlanView {
 public:
  explicit PlanView(Transaction& transaction);

  Transaction& Trn() { return m_t; }
  // Throws for a class the schema does not have.
  const ClassDef& Class(const char* name) const;
  // The object when it exists and is of the class (or below it).
  std::optional<Row> Read(int32_t id, const ClassDef* of = nullptr);
  bool IsA(int32_t id, const char* className);
  // Ids in order of the objects of the class whose reference or value field equals value.
  std::vector<int32_t> Find(const char* className, const char* field, qint64 value);
  std::vector<int32_t> Extent(const char* className);
  // Every object of the class (or below it), in id order.
  std::vector<Row> ReadExtent(const char* className);
  // The same with those fields of the class only (the others read null where no change set holds the object;
  // read them through Get, Int, Dbl and Ref: a row's values may end at its last field read).
  std::vector<Row> ReadExtent(const char* className, std::initializer_list<const char*> fields);
  // The same with fields of the class or of classes below it (each row the ones its class has).
  std::vector<Row> ReadExtentBelow(const char* className, std::initializer_list<const char*> fields);

  // A field's value by name; null when the class has no such field.
  static QVariant Get(const Row& row, const char* field);
  static qint64 Int(const Row& row, const char* field, qint64 none = 0);
  static double Dbl(const Row& row, const char* field);
  static int32_t Ref(const Row& row, const char* field) { return int32_t(Int(row, field, -1)); }

  // Writes throw WriteRefused; null values are left out.
  ReadWriteTransaction& Writable();
  int32_t Create(const char* className, Values values);
  // An id for an object CreateLinked makes.
  int32_t ReserveId();
  // Two objects that name each other, made with ids from ReserveId: each
  // checked as Create checks it, a reference to either id taken as one to an
  // object of its class; neither is made unless both pass.
  void CreateLinked(const char* firstClass, int32_t firstId, Values first, const char* secondClass, int32_t secondId,
                    Values second);
  void Set(int32_t id, Values values);
  void Destroy(int32_t id);
  // The objects (and what they own) together, refused when anything else refers to one of them.
  void DestroyAll(const std::vector<int32_t>& ids);

  // The scenario's last on-hand update (parameter 4602); none when it is not set.
  std::optional<qint64> LastOnHandUpdate();
  // A scenario parameter as a number ("true" 1, "false" 0); none when it is not set or not a number.
  std::optional<double> Parameter(int number);
  // Writes a scenario parameter's value into its rows (none: nothing).
  void SetParameter(int number, const QString& value);

 private:
  // The fields of the values not null; with adds, each one's answer for a create as well (CreateChecks).
  // The answer is the view's own buffer, valid until the next call.
  const std::vector<std::pair<const struct FieldDef*, QVariant>>& Fields(const ClassDef& cls, Values values,
                                                                         std::vector<int32_t>* adds = nullptr);
  std::vector<std::pair<const struct FieldDef*, QVariant>> m_written;
  std::vector<int32_t> m_adds;

  Transaction& m_t;
  const Schema& m_schema;
  // Names as the callers spell them (literals), looked up once per view.
  mutable std::unordered_map<const char*, const ClassDef*> m_classes;
  // Per class, the fields by the callers' name pointers (a few each, looked
  // through in turn), with the session's answer for writing each in a create
  // (asked once per view; kUnasked before).
  static constexpr int32_t kUnasked = INT32_MIN;
  struct NamedField {
    const char* name;
    const struct FieldDef* field;
    int32_t add;
  };
  using NamedFields = std::vector<NamedField>;
  std::unordered_map<const ClassDef*, NamedFields> m_fields;
  const ClassDef* m_lastClass = nullptr;
  NamedFields* m_lastFields = nullptr;
  // The checks of a create, the fields' answers given (Fields' adds).
  int32_t CreateChecks(ReadWriteTransaction& w, const ClassDef& cls,
                       const std::vector<std::pair<const struct FieldDef*, QVariant>>& fields,
                       const std::vector<int32_t>& adds);
  std::unordered_map<const ClassDef*, bool> m_mayCreate;
  // Per class: made without the checks (virtual, or the job classes), asked once per view.
  std::unordered_map<const ClassDef*, bool> m_plainClasses;
  bool PlainClass(const ClassDef& cls);
  // The ids CreateLinked is about to make, with their classes.
  std::vector<std::pair<int32_t, const ClassDef*>> m_promised;
};

// The start of the day (UTC) the moment lies in.
inline qint64 DayStart(qint64 seconds) { return seconds - ((seconds % kDay) + kDay) % kDay; }

}  // namespace orvane::planning
