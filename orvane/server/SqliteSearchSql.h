// Private to the SQLite store (included by SqliteStorage.cpp only): the SQL
// of searches, the SQL functions it calls and the translation of predicates
// and paths.
#pragma once

#include <sqlite3.h>

#include <QtCore/QRegularExpression>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "orvane/server/Condition.h"
#include "orvane/server/Schema.h"
#include "orvane/server/SqliteStatements.h"

namespace orvane {

namespace {

// ov_regexp(pattern, text): 1 when the regular expression finds a match
// anywhere in the text. The compiled pattern is kept with the statement.
void RegexpFunction(sqlite3_context* context, int, sqlite3_value** args) {
  auto* regex = static_cast<QRegularExpression*>(sqlite3_get_auxdata(context, 0));
  std::unique_ptr<QRegularExpression> compiled;
  if (!regex) {
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    compiled = std::make_unique<QRegularExpression>(QString::fromUtf8(pattern ? pattern : ""));
    if (!compiled->isValid()) {
      sqlite3_result_error(context, "invalid regular expression", -1);
      return;
    }
    regex = compiled.get();
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
  const int bytes = sqlite3_value_bytes(args[1]);
  sqlite3_result_int(context, regex->match(QString::fromUtf8(text ? text : "", bytes)).hasMatch() ? 1 : 0);
  // SQLite may keep it for the next rows, or drop it at once.
  if (compiled)
    sqlite3_set_auxdata(context, 0, compiled.release(), [](void* p) { delete static_cast<QRegularExpression*>(p); });
}

// ov_plain(text, plain, anchors): 1 when the text holds the plain text, at
// its start (anchors bit 1), at its end (bit 2; or before a last line break
// there, as in a regular expression), as the whole (both) or anywhere. The
// texts compare as UTF-8 bytes.
void PlainFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const auto view = [](sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
  };
  const std::string_view text = view(args[0]), plain = view(args[1]);
  const int anchors = sqlite3_value_int(args[2]);
  const std::string_view beforeBreak = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
  bool found;
  switch (anchors & 3) {
    case 1: found = text.starts_with(plain); break;
    case 2: found = text.ends_with(plain) || beforeBreak.ends_with(plain); break;
    case 3: found = text == plain || beforeBreak == plain; break;
    default: found = text.find(plain) != std::string_view::npos; break;
  }
  sqlite3_result_int(context, found ? 1 : 0);
}

QByteArray IdList(const std::vector<int32_t>& ids) {
  QByteArray json = "[";
  for (size_t i = 0; i < ids.size(); ++i) json += (i ? "," : "") + QByteArray::number(ids[i]);
  return json + ']';
}

// Translates predicates and paths for one class table (alias t): references
// followed become left joins over the tables of the class referred to and its
// descendants, so a missing object or an unmatched downcast gives NULL.
class SqlTranslator {
 public:
  explicit SqlTranslator(const ClassDef& root) : m_root(root) {}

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
          if (&step == &path.steps.back()) return alias + '.' + Quote(step.field->name);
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
        if (const auto plain = PlainText(p.pattern))
          return "ov_plain(COALESCE(" + *expr + ", ''), " + Param(plain->text) + ", " +
                 QByteArray::number((plain->start ? 1 : 0) | (plain->end ? 2 : 0)) + ") = " +
                 (p.op == ovapicoEqual ? "1" : "0");
        return "ov_regexp(" + Param(p.pattern) + ", COALESCE(" + *expr + ", '')) = " +
               (p.op == ovapicoEqual ? "1" : "0");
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
        return "t.id IN (SELECT value FROM json_each(" + Param(QString::fromLatin1(IdList(ids))) + "))";
      }
    }
    return std::nullopt;
  }

  const QByteArray& Joins() const { return m_joins; }
  const std::vector<QVariant>& Binds() const { return m_binds; }

 private:
  // A regular expression that is a plain text, perhaps anchored by ^ and $.
  struct Plain {
    QString text;
    bool start, end;
  };
  static std::optional<Plain> PlainText(const QString& pattern) {
    QStringView text = pattern;
    const bool start = text.startsWith(u'^'), end = text.endsWith(u'$');
    text = text.mid(start ? 1 : 0, text.size() - (start ? 1 : 0) - (end ? 1 : 0));
    for (QChar c : text)
      if (QStringView(u"\\.^$|?*+()[]{}").contains(c)) return std::nullopt;
    return Plain{text.toString(), start, end};
  }

  static const char* Operator(int32_t op) {
    static const char* const texts[] = {"<", "<=", "=", "<>", ">=", ">"};
    return texts[op];
  }

  QByteArray Param(const QVariant& value) {
    m_binds.push_back(value);
    return "?" + QByteArray::number(qsizetype(m_binds.size()));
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
      source = TableOf(target);
    } else {
      QByteArray columns = "id";
      for (const FieldDef* f : target.fields)
        if (f->IsStored()) columns += ", " + Quote(f->name);
      for (const ClassDef* c : classes)
        source += (source.isEmpty() ? "(SELECT " : " UNION ALL SELECT ") + columns + " FROM " + TableOf(*c);
      source += ')';
    }
    m_joins += " LEFT JOIN " + source + " AS " + alias + " ON " + alias + ".id = " + from + '.' +
               Quote(reference.name);
    return m_aliases[key] = alias;
  }

  const ClassDef& m_root;
  QByteArray m_joins;
  std::map<QByteArray, QByteArray> m_aliases;
  std::vector<QVariant> m_binds;
};

}  // namespace

}  // namespace orvane
