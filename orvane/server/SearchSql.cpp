/*
 * Translates search predicates and resolved field paths into SQL conditions over a root table
 * aliased t. Following a reference adds a join to shared state, so a condition is valid only
 * together with the joins collected while building it. Where no SQL is produced, an empty result
 * passes up through the enclosing conditions.
 */
#include "orvane/server/SearchSql.h"

namespace orvane {

namespace {

// The operator code is the position in this list, so op must be 0 to 5 and the order must match
// the codes.
const char* ComparisonOperator(int32_t op) {
  static const char* const texts[] = {"<", "<=", "=", "<>", ">=", ">"};
  return texts[op];
}

}  // namespace

std::optional<QByteArray> SearchSql::Path(const FieldPath& path) {
  QByteArray alias = "t";
  const FieldDef* reference = nullptr;  // followed, not joined yet
  const ClassDef* target = nullptr;
  // A reference is joined only when a later step needs it, which lets a downcast in between narrow
  // the table first. A reference that ends the path is read as a plain column.
  auto join = [&] {
    if (reference) alias = Join(alias, *reference, *target);
    reference = nullptr;
  };
  for (const PathStep& step : path.steps) {
    switch (step.kind) {
      case PathStep::Downcast:
        if (reference)
          target = step.cls;
        else if (!m_root.IsA(step.cls))
          return QByteArray("NULL");
        break;
      case PathStep::Id: join(); return alias + ".id";
      case PathStep::Field:
        join();
        if (&step == &path.steps.back()) return Value(alias + '.' + QuotedColumn(*step.field), *step.field);
        reference = step.field;
        target = step.field->related;
        break;
      case PathStep::Count: return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> SearchSql::Where(const Predicate& p) {
  switch (p.kind) {
    case Predicate::Compare: {
      const auto expr = Path(p.path);
      if (!expr) return std::nullopt;
      const QVariant none = VisibleValue({}, p.path.type);
      // NULL never equals a value, so the bare column is enough here. Other comparisons must treat
      // NULL as the type's empty value and need the COALESCE.
      if (p.op == ovapicoEqual && CompareValues(p.value, none) != 0) return *expr + " = " + Param(p.value);
      return "COALESCE(" + *expr + ", " + Param(none) + ") " + ComparisonOperator(p.op) + ' ' + Param(p.value);
    }
    case Predicate::Match: {
      const auto expr = Path(p.path);
      if (!expr) return std::nullopt;
      return Match(*expr, p.pattern, p.op == ovapicoEqual);
    }
    case Predicate::CompareFields: {
      const auto a = Path(p.path), b = Path(p.other);
      if (!a || !b) return std::nullopt;
      return "COALESCE(" + *a + ", " + Param(VisibleValue({}, p.path.type)) + ") " + ComparisonOperator(p.op) +
             " COALESCE(" + *b + ", " + Param(VisibleValue({}, p.other.type)) + ")";
    }
    case Predicate::And:
    case Predicate::Or: {
      const auto l = Where(*p.left), r = Where(*p.right);
      if (!l || !r) return std::nullopt;
      // The brackets keep a nested OR together inside an outer AND.
      return '(' + *l + (p.kind == Predicate::And ? " AND " : " OR ") + *r + ')';
    }
    case Predicate::Contains: return std::nullopt;
    case Predicate::IdIn: return IdIn(std::vector<int32_t>(p.ids->begin(), p.ids->end()));
  }
  return std::nullopt;
}

// Accepts patterns that are literal apart from the anchors: "^ab$" gives "ab" with both ends
// fixed, "a.b" gives nothing.
std::optional<SearchSql::Plain> SearchSql::PlainText(const QString& pattern) {
  QStringView text = pattern;
  const bool start = text.startsWith(u'^'), end = text.endsWith(u'$');
  text = text.mid(start ? 1 : 0, text.size() - (start ? 1 : 0) - (end ? 1 : 0));
  for (QChar c : text)
    if (QStringView(u"\\.^$|?*+()[]{}").contains(c)) return std::nullopt;
  return Plain{text.toString(), start, end};
}

QByteArray SearchSql::Join(const QByteArray& from, const FieldDef& reference, const ClassDef& target) {
  // Paths sharing a prefix share its join; a different downcast gets its own.
  const QByteArray key = from + '.' + reference.name.toUtf8() + '>' + target.name.toUtf8();
  auto it = m_aliases.find(key);
  if (it != m_aliases.end()) return it->second;
  const QByteArray alias = "j" + QByteArray::number(qsizetype(m_aliases.size()));
  QByteArray source;
  const auto classes = target.SelfAndDescendants();
  if (classes.size() == 1) {
    source = QuotedTable(target);
  } else {
    // Naming the target's columns gives each SELECT of the union the same shape, though
    // descendants have more.
    QByteArray columns = "id";
    for (const FieldDef* f : target.fields)
      if (f->IsStored()) columns += ", " + QuotedColumn(*f);
    for (const ClassDef* c : classes)
      source += (source.isEmpty() ? "(SELECT " : " UNION ALL SELECT ") + columns + " FROM " + QuotedTable(*c);
    source += ')';
  }
  // LEFT JOIN keeps rows whose reference finds no record; their joined columns are NULL.
  m_joins += " LEFT JOIN " + source + " AS " + alias + " ON " + alias + ".id = " + from + '.' +
             QuotedColumn(reference);
  return m_aliases[key] = alias;
}

}  // namespace orvane
