#pragma once
// Conditions and sort specs as the client library makes them, and
// their bound form. A Condition names fields by text and knows no class; a
// Predicate is a condition bound to a class: its names resolved through the
// schema (only names the schema knows get through), its values in the form a
// client reads a stored value (a missing value reads as its type's reserved
// value, so comparing with that value finds the records without one), its
// regular expressions compiled. Predicates are evaluated here in C++ on rows
// of a transaction; a storage backend may translate them instead.

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "orvane/server/Schema.h"

namespace orvane {

class Transaction;
struct Row;

struct Condition {
  enum Kind { Compare, Match, CompareFields, And, Or, Contains };
  Kind kind = Compare;
  QString field;        // Compare, Match, CompareFields: a field path; Contains: the index field
  int32_t op = 2;       // TOVAPIConditionOperator
  int32_t valueType = 0;
  QVariant value;       // Compare: the value as given; Match: the pattern; CompareFields: the other path
  bool negate = false;  // Contains: does not contain
  std::shared_ptr<const Condition> left, right;  // And, Or; Contains: left is the sub-condition, if any

  QString Text() const;
};

// Sort fields (name, TOVAPISortOrder), distinct fields and a filter.
struct SortSpec {
  std::shared_ptr<const Condition> filter;
  std::vector<std::pair<QString, int32_t>> sortFields;
  QStringList distinctFields;
};

// A client-visible value: stored null read as the type's reserved value.
QVariant VisibleValue(const QVariant& stored, int32_t type);
// Three-way comparison of two visible values of compatible types.
int CompareValues(const QVariant& a, const QVariant& b);
// The same for two visible values of a field of that type, numbers compared straight.
int CompareVisible(const QVariant& a, const QVariant& b, int32_t type);

struct ORVANEAPI_EXPORT Predicate {
  enum Kind { Compare, Match, CompareFields, And, Or, Contains, IdIn };
  Kind kind = Compare;
  FieldPath path, other;   // other: CompareFields
  int32_t op = 2;
  QVariant value;          // Compare: a visible value of the path's type
  QRegularExpression regex;
  QString pattern;
  const FieldDef* index = nullptr;  // Contains
  bool negate = false;
  std::unique_ptr<Predicate> left, right;
  std::shared_ptr<const std::unordered_set<int32_t>> ids;  // IdIn

  // Binds a condition to a class: null with status -6 when a name does not
  // resolve, a value does not suit its field or a pattern does not compile.
  static std::unique_ptr<Predicate> Bind(const Schema& schema, const ClassDef& cls, const Condition& condition,
                                         int32_t& status);
  static std::unique_ptr<Predicate> MakeAnd(std::unique_ptr<Predicate> l, std::unique_ptr<Predicate> r);
  // Whether only the row itself is read: no reference followed, no index looked at.
  bool OwnFieldsOnly() const;
  bool Matches(Transaction& transaction, const Row& row) const;
};

// Whether a path reads the row itself only: a field of it, its id, a downcast of it.
bool IsOwnPath(const FieldPath& path);
// The field of cls that a path reads from the object itself: its index, or
// -1 when a downcast on the way does not hold (the value is null); nullopt
// when the path reads more than one field of the object.
std::optional<int> RowField(const ClassDef& cls, const FieldPath& path);

}  // namespace orvane
