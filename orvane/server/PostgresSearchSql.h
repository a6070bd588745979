// Private to the PostgreSQL store (included by PostgresStorage.cpp only): the
// translation of predicates and paths into PostgreSQL's SQL, every value a
// parameter.
#pragma once

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <map>
#include <optional>

#include "orvane/server/Condition.h"
#include "orvane/server/PostgresStatements.h"
#include "orvane/server/Schema.h"

namespace orvane {

namespace {

// A regular expression that is a plain text, perhaps anchored by ^ and $.
struct PlainPattern {
  QString text;
  bool start, end;
};
std::optional<PlainPattern> PlainTextOf(const QString& pattern) {
  QStringView text = pattern;
  const bool start = text.startsWith(u'^'), end = text.endsWith(u'$');
  text = text.mid(start ? 1 : 0, text.size() - (start ? 1 : 0) - (end ? 1 : 0));
  for (QChar c : text)
    if (QStringView(u"\\.^$|?*+()[]{}").contains(c)) return std::nullopt;
  return PlainPattern{text.toString(), start, end};
}

// The pattern as a PostgreSQL regular expression that matches the same texts
// as the server's (Perl-like) one; none when it uses what the two read
// differently. Kept: literals, escaped signs, \d \w \s and their negations,
// \n \t, classes in brackets, groups and (?: ), alternatives, quantifiers, ^.
// A dot matches no line break, and $ also matches before a last line break,
// as in the server's expressions.
std::optional<QString> PgRegexOf(const QString& pattern) {
  QString out;
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern[i];
    if (c == u'\\') {
      if (++i == n) return std::nullopt;
      const QChar e = pattern[i];
      if (QStringView(u".\\^$|?*+()[]{}/-").contains(e) || QStringView(u"dDwWsSnt").contains(e)) {
        out += u'\\';
        out += e;
        continue;
      }
      return std::nullopt;
    }
    if (c == u'[') {
      out += c;
      qsizetype j = i + 1;
      if (j < n && pattern[j] == u'^') out += pattern[j++];
      if (j < n && pattern[j] == u']') out += pattern[j++];
      for (; j < n && pattern[j] != u']'; ++j) {
        const QChar b = pattern[j];
        if (b == u'[') return std::nullopt;  // [:class:] and the like
        if (b == u'\\') {
          if (++j == n || !QStringView(u"]\\-^dwsnt").contains(pattern[j])) return std::nullopt;
          out += b;
        }
        out += pattern[j];
      }
      if (j == n) return std::nullopt;
      out += u']';
      i = j;
      continue;
    }
    if (c == u'(' && i + 1 < n && pattern[i + 1] == u'?') {
      if (i + 2 < n && pattern[i + 2] == u':') {
        out += QStringLiteral("(?:");
        i += 2;
        continue;
      }
      return std::nullopt;
    }
    if (c == u'{') {
      // A bound {n}, {n,} or {n,m}, of at most 255 (the most PostgreSQL takes).
      static const QRegularExpression bound(QStringLiteral("\\{(\\d{1,3})(,(\\d{0,3}))?\\}"));
      const auto m = bound.match(pattern, i, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
      if (!m.hasMatch() || m.captured(1).toInt() > 255 || m.captured(3).toInt() > 255) return std::nullopt;
      out += m.captured(0);
      i += m.capturedLength(0) - 1;
      continue;
    }
    if (c == u'.') {
      out += QStringLiteral("[^\\n]");
      continue;
    }
    if (c == u'$') {
      out += QStringLiteral("(?=\\n?$)");
      continue;
    }
    out += c;
  }
  return out;
}

// Translates predicates and paths for one class table (alias t): references
// followed become left joins over the tables of the class referred to and its
// descendants, so a missing object or an unmatched downcast gives NULL. A
// path's value is as the SQLite store keeps it: booleans as 0 and 1, dates as
// seconds since 1970.
class PgSqlTranslator {
 public:
  PgSqlTranslator(const ClassDef& root, Params& params) : m_root(root), m_params(params) {}

  std::optional<QByteArray> Path(const FieldPath& path) {
    QByteArray alias = "t";
    const FieldDef* reference = nullptr;  // followed, not joined yet
    const ClassDef* target = nullptr;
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
          if (&step == &path.steps.back()) {
            const QByteArray column = alias + '.' + ColumnName(*step.field);
            switch (ColumnOf(step.field->type)) {
              case Column::Bool: return "(" + column + ")::int4";
              case Column::Timestamp: return "(EXTRACT(EPOCH FROM " + column + "))::int8";
              default: return column;
            }
          }
          reference = step.field;
          target = step.field->related;
          break;
        case PathStep::Count: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<QByteArray> Where(const Predicate& p) {
    switch (p.kind) {
      case Predicate::Compare: {
        const auto expr = Path(p.path);
        if (!expr) return std::nullopt;
        const QVariant none = VisibleValue({}, p.path.type);
        if (p.op == ovapicoEqual && CompareValues(p.value, none) != 0) return *expr + " = " + Param(p.value);
        return "COALESCE(" + *expr + ", " + Param(none) + ") " + Operator(p.op) + ' ' + Param(p.value);
      }
      case Predicate::Match: {
        const auto expr = Path(p.path);
        if (!expr) return std::nullopt;
        const QByteArray text = "COALESCE((" + *expr + ")::text, '')";
        const bool equal = p.op == ovapicoEqual;
        if (const auto plain = PlainTextOf(p.pattern)) {
          const QByteArray v = Param(plain->text);
          QByteArray test;
          switch ((plain->start ? 1 : 0) | (plain->end ? 2 : 0)) {
            case 1: test = "starts_with(" + text + ", " + v + ")"; break;
            case 2:
              test = "(right(" + text + ", length(" + v + ")) = " + v + " OR (right(" + text +
                     ", 1) = chr(10) AND right(left(" + text + ", -1), length(" + v + ")) = " + v + "))";
              break;
            case 3: test = "(" + text + " = " + v + " OR " + text + " = " + v + " || chr(10))"; break;
            default: test = "strpos(" + text + ", " + v + ") > 0"; break;
          }
          return equal ? test : "NOT " + test;
        }
        const auto regex = PgRegexOf(p.pattern);
        if (!regex) return std::nullopt;
        return "(" + text + " COLLATE \"C\") " + (equal ? "~ " : "!~ ") + Param(*regex);
      }
      case Predicate::CompareFields: {
        const auto a = Path(p.path), b = Path(p.other);
        if (!a || !b) return std::nullopt;
        return "COALESCE(" + *a + ", " + Param(VisibleValue({}, p.path.type)) + ") " + Operator(p.op) +
               " COALESCE(" + *b + ", " + Param(VisibleValue({}, p.other.type)) + ")";
      }
      case Predicate::And:
      case Predicate::Or: {
        const auto l = Where(*p.left), r = Where(*p.right);
        if (!l || !r) return std::nullopt;
        return '(' + *l + (p.kind == Predicate::And ? " AND " : " OR ") + *r + ')';
      }
      case Predicate::Contains: return std::nullopt;
      case Predicate::IdIn: {
        std::vector<int32_t> ids(p.ids->begin(), p.ids->end());
        m_params.Int4Array(ids);
        return "t.id = ANY($" + QByteArray::number(m_params.Count()) + ")";
      }
    }
    return std::nullopt;
  }

  const QByteArray& Joins() const { return m_joins; }

 private:
  static const char* Operator(int32_t op) {
    static const char* const texts[] = {"<", "<=", "=", "<>", ">=", ">"};
    return texts[op];
  }

  QByteArray Param(const QVariant& value) {
    m_params.Variant(value);
    return "$" + QByteArray::number(m_params.Count());
  }

  // The alias of the objects of target (and its descendants) that from.reference holds.
  QByteArray Join(const QByteArray& from, const FieldDef& reference, const ClassDef& target) {
    const QByteArray key = from + '.' + reference.name.toUtf8() + '>' + target.name.toUtf8();
    auto it = m_aliases.find(key);
    if (it != m_aliases.end()) return it->second;
    const QByteArray alias = "j" + QByteArray::number(qsizetype(m_aliases.size()));
    QByteArray source;
    const auto classes = target.SelfAndDescendants();
    if (classes.size() == 1) {
      source = TableName(target);
    } else {
      QByteArray columns = "id";
      for (const FieldDef* f : target.fields)
        if (f->IsStored()) columns += ", " + ColumnName(*f);
      for (const ClassDef* c : classes)
        source += (source.isEmpty() ? "(SELECT " : " UNION ALL SELECT ") + columns + " FROM " + TableName(*c);
      source += ')';
    }
    m_joins += " LEFT JOIN " + source + " AS " + alias + " ON " + alias + ".id = " + from + '.' +
               ColumnName(reference);
    return m_aliases[key] = alias;
  }

  const ClassDef& m_root;
  Params& m_params;
  QByteArray m_joins;
  std::map<QByteArray, QByteArray> m_aliases;
};

}  // namespace

}  // namespace orvane
