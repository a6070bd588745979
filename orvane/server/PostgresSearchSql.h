// Private to the PostgreSQL store (included by PostgresStorage.cpp only): its
// dialect of the translation of searches, every value a parameter.
#pragma once

#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <optional>

#include "orvane/server/PostgresStatements.h"
#include "orvane/server/SearchSql.h"

namespace orvane {

namespace {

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

// PostgreSQL's SQL: a path's value as the SQLite store keeps it (booleans as 0
// and 1, dates as seconds since 1970), values bound as $N, regular expressions
// as PgRegexOf gives them, id lists as arrays.
class PgSearchSql : public SearchSql {
 public:
  PgSearchSql(const ClassDef& root, Params& params) : SearchSql(root), m_params(params) {}

 protected:
  QByteArray QuotedTable(const ClassDef& cls) const override { return TableName(cls); }
  QByteArray QuotedColumn(const FieldDef& field) const override { return ColumnName(field); }
  QByteArray Value(const QByteArray& column, const FieldDef& field) const override {
    switch (ColumnOf(field.type)) {
      case Column::Bool: return "(" + column + ")::int4";
      case Column::Timestamp: return "(EXTRACT(EPOCH FROM " + column + "))::int8";
      default: return column;
    }
  }
  QByteArray Param(const QVariant& value) override {
    m_params.Variant(value);
    return "$" + QByteArray::number(m_params.Count());
  }
  std::optional<QByteArray> Match(const QByteArray& expr, const QString& pattern, bool equal) override {
    const QByteArray text = "COALESCE((" + expr + ")::text, '')";
    if (const auto plain = PlainText(pattern)) {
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
    const auto regex = PgRegexOf(pattern);
    if (!regex) return std::nullopt;
    return "(" + text + " COLLATE \"C\") " + (equal ? "~ " : "!~ ") + Param(*regex);
  }
  QByteArray IdIn(const std::vector<int32_t>& ids) override {
    m_params.Int4Array(ids);
    return "t.id = ANY($" + QByteArray::number(m_params.Count()) + ")";
  }

 private:
  Params& m_params;
};

}  // namespace

}  // namespace orvane
