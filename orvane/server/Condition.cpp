/*
 * Binds a condition tree to a class of the schema and tests rows against the result.
 * Predicate::Bind resolves field names to paths, checks that types and operators fit and builds a
 * matching Predicate tree, or answers null with OA_INVALID_CONDITION in status. Predicate::Matches
 * then walks that tree for a row without checking again, so it relies on what Bind refused. Both
 * sides treat an unset field through VisibleValue, which puts a default of the field's type in
 * place of null, and then order values with CompareValues. RowField, IsOwnPath and OwnFieldsOnly
 * tell which paths and predicates the row alone can answer.
 */
#include "orvane/server/Condition.h"

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Transaction.h"

namespace orvane {

namespace {

// Kinds of value that can be compared with each other; None marks what no comparison takes.
enum Category { None, Integer, Real, Text, Bytes };

Category CategoryOf(int32_t type) {
  switch (type) {
    case OA_TYPE_DOUBLE:
    case OA_TYPE_CURRENCY: return Real;
    case OA_TYPE_STRING: return Text;
    case OA_TYPE_BINARY: return Bytes;
    case OA_TYPE_INDEX:
    case OA_TYPE_NULL: return None;
    // Record ids, references and durations come here too and count as integers; numbers outside
    // the known types give None.
    default: return type > 0 && type <= OA_TYPE_CURRENCY ? Integer : None;
  }
}

Category CategoryOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Double: return Real;
    case QMetaType::QString: return Text;
    case QMetaType::QByteArray: return Bytes;
    case QMetaType::LongLong:
    case QMetaType::Int: return Integer;
    default: return None;
  }
}

bool Numeric(Category c) { return c == Integer || c == Real; }

// None does not compare even with itself, which is how Bind refuses types it can't order. An
// integer and a real do compare.
bool Comparable(Category a, Category b) { return a != None && (a == b || (Numeric(a) && Numeric(b))); }

// The texts stand in the numeric order of the operators 0 to 5, the range Bind accepts.
const char* OperatorText(int32_t op) {
  static const char* const texts[] = {"<", "<=", "=", "<>", ">=", ">"};
  return op >= 0 && op <= 5 ? texts[op] : "?";
}

// order is the sign CompareValues gives for field against value: -1 with "<>" holds, with ">=" it
// does not.
bool Holds(int32_t op, int order) {
  switch (op) {
    case ovapicoLess: return order < 0;
    case ovapicoLessOrEqual: return order <= 0;
    case ovapicoEqual: return order == 0;
    case ovapicoNotEqual: return order != 0;
    case ovapicoGreaterOrEqual: return order >= 0;
    default: return order > 0;
  }
}

// Quotes within the text are doubled: O'Neil becomes 'O''Neil'.
QString Quoted(const QString& text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

QString ValueText(const QVariant& value) {
  if (value.typeId() == QMetaType::QString || value.isNull()) return Quoted(value.toString());
  if (value.typeId() == QMetaType::QByteArray) return QStringLiteral("<%1 bytes>").arg(value.toByteArray().size());
  return value.toString();
}

std::unique_ptr<Predicate> Invalid(int32_t& status) {
  status = OA_INVALID_CONDITION;
  return nullptr;
}

}  // namespace

// Also works on a condition that was never bound: a missing side of AND or OR leaves an empty
// text, and CONTAINS without an inner condition prints "any".
QString Condition::Text() const {
  switch (kind) {
    case Compare: return QStringLiteral("%1 %2 %3").arg(field, OperatorText(op), ValueText(value));
    case Match:
      return QStringLiteral("%1 %2 %3").arg(field, op == ovapicoNotEqual ? u"does not match" : u"matches",
                                            Quoted(value.toString()));
    case CompareFields: return QStringLiteral("%1 %2 %3").arg(field, OperatorText(op), value.toString());
    case And:
    case Or:
      return QStringLiteral("(%1 %2 %3)")
          .arg(left ? left->Text() : QString(), kind == And ? u"AND" : u"OR", right ? right->Text() : QString());
    case Contains:
      return QStringLiteral("%1 %2 (%3)")
          .arg(field, negate ? u"DOES NOT CONTAIN" : u"CONTAINS", left ? left->Text() : QStringLiteral("any"));
  }
  return {};
}

// An unset real therefore reads as 0.0 and satisfies "< 1", while an unset reference reads as the
// invalid record id rather than 0.
QVariant VisibleValue(const QVariant& stored, int32_t type) {
  switch (CategoryOf(type)) {
    case Real: return stored.isNull() ? 0.0 : stored.toDouble();
    case Text: return stored.isNull() ? QStringLiteral("") : stored.toString();
    case Bytes: return stored.isNull() ? QByteArray() : stored.toByteArray();
    case Integer:
      if (!stored.isNull()) return stored.toLongLong();
      if (type == OA_TYPE_RECORD_ID || type == OA_TYPE_REFERENCE) return qint64(OA_INVALID_RECORD_ID);
      if (type == OA_TYPE_DURATION) return qint64(OA_INVALID_DURATION);
      return qint64(0);
    case None: break;
  }
  return stored;
}

int CompareValues(const QVariant& a, const QVariant& b) {
  const Category ca = CategoryOf(a), cb = CategoryOf(b);
  // Integers are compared as such, since a double can't tell 9007199254740993 from
  // 9007199254740992.
  if (ca == Integer && cb == Integer) {
    const qint64 x = a.toLongLong(), y = b.toLongLong();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (Numeric(ca) && Numeric(cb)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (ca == Bytes && cb == Bytes) {
    const int order = a.toByteArray().compare(b.toByteArray());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  // Whatever is left is compared as text, by code unit and with case: "B" comes before "a".
  const int order = a.toString().compare(b.toString());
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Gives the order CompareValues would, but reads both values in place when they hold exactly the
// C++ type of the field's category. Any other pairing, such as an int beside a qint64, takes the
// general way.
int CompareVisible(const QVariant& a, const QVariant& b, int32_t type) {
  auto straight = [&]<class T>(T) -> std::optional<int> {
    const QMetaType held = QMetaType::fromType<T>();
    if (a.metaType() != held || b.metaType() != held) return std::nullopt;
    const T x = *static_cast<const T*>(a.constData()), y = *static_cast<const T*>(b.constData());
    return x < y ? -1 : x > y ? 1 : 0;
  };
  std::optional<int> order;
  if (CategoryOf(type) == Real) order = straight(0.0);
  if (CategoryOf(type) == Integer) order = straight(qint64(0));
  return order ? *order : CompareValues(a, b);
}

// True when the path ends in the object itself. A field is allowed only as the last step, since a
// field before it would be a reference leading to another object; downcasts may stand anywhere.
bool IsOwnPath(const FieldPath& path) {
  for (const PathStep& step : path.steps) {
    if (step.kind == PathStep::Count) return false;
    if (step.kind == PathStep::Field && (&step != &path.steps.back() || step.field->IsReverseReference())) return false;
  }
  return true;
}

// Three answers: the field's index in the rows of cls; -1 when cls has the field but fails a
// downcast on the path; nothing when the path is not plain downcasts and one stored field, or cls
// lacks that field.
std::optional<int> RowField(const ClassDef& cls, const FieldPath& path) {
  auto step = path.steps.begin();
  bool holds = true;
  for (; step != path.steps.end() && step->kind == PathStep::Downcast; ++step) holds = holds && cls.IsA(step->cls);
  if (step == path.steps.end() || step + 1 != path.steps.end() || step->kind != PathStep::Field ||
      step->field->IsReverseReference())
    return std::nullopt;
  const int index = cls.FieldIndex(step->field);
  if (index < 0) return std::nullopt;
  return holds ? index : -1;
}

// status is written only on failure, so the caller must look at the returned pointer or set status
// beforehand.
std::unique_ptr<Predicate> Predicate::Bind(const Schema& schema, const ClassDef& cls, const Condition& condition,
                                           int32_t& status) {
  auto p = std::make_unique<Predicate>();
  p->op = condition.op;
  auto resolve = [&](const QString& name, FieldPath& path) {
    auto resolved = schema.ResolvePath(&cls, name);
    // Refuses a path that ends in an index, which only Contains can take.
    if (!resolved || CategoryOf(resolved->type) == None) return false;
    path = std::move(*resolved);
    return true;
  };
  switch (condition.kind) {
    case Condition::Compare: {
      p->kind = Compare;
      if (!resolve(condition.field, p->path) || condition.op < 0 || condition.op > 5) return Invalid(status);
      const Category field = CategoryOf(p->path.type);
      if (condition.valueType == OA_TYPE_NULL) {
        // Comparing with NULL means comparing with the type's default: "= NULL" on an integer
        // field holds for an unset value and for a stored 0 alike.
        p->value = VisibleValue({}, p->path.type);
      } else if (Comparable(field, CategoryOf(condition.value))) {
        p->value = condition.value;
      } else {
        return Invalid(status);
      }
      break;
    }
    case Condition::Match:
      p->kind = Match;
      p->pattern = condition.value.toString();
      // Compiled once here, then used for each row.
      p->regex = QRegularExpression(p->pattern);
      if (CategoryOf(condition.value) != Text || !resolve(condition.field, p->path) ||
          CategoryOf(p->path.type) != Text || !p->regex.isValid() ||
          (condition.op != ovapicoEqual && condition.op != ovapicoNotEqual))
        return Invalid(status);
      break;
    case Condition::CompareFields:
      p->kind = CompareFields;
      if (!resolve(condition.field, p->path) || !resolve(condition.value.toString(), p->other) ||
          !Comparable(CategoryOf(p->path.type), CategoryOf(p->other.type)) || condition.op < 0 || condition.op > 5)
        return Invalid(status);
      break;
    case Condition::And:
    case Condition::Or:
      p->kind = condition.kind == Condition::And ? And : Or;
      if (!condition.left || !condition.right) return Invalid(status);
      p->left = Bind(schema, cls, *condition.left, status);
      // The right side is bound only if the left one was, so status keeps the first failure.
      p->right = p->left ? Bind(schema, cls, *condition.right, status) : nullptr;
      if (!p->right) return nullptr;
      break;
    case Condition::Contains: {
      p->kind = Contains;
      p->negate = condition.negate;
      // The index may lie behind references: its owner is read through the
      // path with the index's own step replaced by the id.
      auto resolved = schema.ResolvePath(&cls, condition.field);
      if (!resolved || resolved->type != OA_TYPE_INDEX) return Invalid(status);
      p->index = resolved->last;
      p->path = std::move(*resolved);
      p->path.steps.back() = {PathStep::Id};
      p->path.type = OA_TYPE_RECORD_ID;
      p->path.last = nullptr;
      // The inner condition speaks of the index's members, so it is bound to their class and not
      // to cls.
      if (condition.left && !(p->left = Bind(schema, *p->index->related, *condition.left, status))) return nullptr;
      break;
    }
  }
  return p;
}

// A null side stands for no restriction, so the other is returned as it is; two null sides give
// null.
std::unique_ptr<Predicate> Predicate::MakeAnd(std::unique_ptr<Predicate> l, std::unique_ptr<Predicate> r) {
  if (!l) return r;
  if (!r) return l;
  auto p = std::make_unique<Predicate>();
  p->kind = And;
  p->left = std::move(l);
  p->right = std::move(r);
  return p;
}

bool Predicate::OwnFieldsOnly() const {
  switch (kind) {
    case Compare:
    case Match: return IsOwnPath(path);
    case CompareFields: return IsOwnPath(path) && IsOwnPath(other);
    case And:
    case Or: return left->OwnFieldsOnly() && right->OwnFieldsOnly();
    case Contains: return false;
    case IdIn: return true;
  }
  return false;
}

bool Predicate::Matches(Transaction& transaction, const Row& row) const {
  auto visible = [&](const FieldPath& p) { return VisibleValue(transaction.Value(row, p), p.type); };
  switch (kind) {
    case Compare: return Holds(op, CompareValues(visible(path), value));
    // The pattern may match anywhere in the text: "ab" matches "cab". With the not-equal operator
    // the row passes when nothing matched.
    case Match: return regex.match(visible(path).toString()).hasMatch() == (op == ovapicoEqual);
    case CompareFields: return Holds(op, CompareValues(visible(path), visible(other)));
    case And: return left->Matches(transaction, row) && right->Matches(transaction, row);
    case Or: return left->Matches(transaction, row) || right->Matches(transaction, row);
    case Contains: {
      bool found = false;
      // Read without VisibleValue, so that a path broken by an unset reference stays null. It then
      // has no members: CONTAINS fails and DOES NOT CONTAIN holds.
      const QVariant owner = transaction.Value(row, path);
      const auto members =
          owner.isNull() ? std::vector<int32_t>{} : transaction.Members(*index, int32_t(owner.toLongLong()));
      for (int32_t member : members) {
        const auto memberRow = transaction.Read(member);
        // A member the transaction can't read does not count; the first one that fits ends the
        // search.
        if (memberRow && (!left || left->Matches(transaction, *memberRow))) {
          found = true;
          break;
        }
      }
      return found != negate;
    }
    case IdIn: return ids->count(row.id) > 0;
  }
  return false;
}

}  // namespace orvane
