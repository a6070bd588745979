// Private to the SQLite store (included by SqliteStorage.cpp only): the SQL
// functions its searches call and its dialect of their translation.
#pragma once

#include <sqlite3.h>

#include <QtCore/QRegularExpression>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "orvane/server/SearchSql.h"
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

// The ids as a JSON array.
QByteArray IdList(const std::vector<int32_t>& ids) {
  QByteArray json = "[";
  for (size_t i = 0; i < ids.size(); ++i) json += (i ? "," : "") + QByteArray::number(ids[i]);
  return json + ']';
}

// SQLite's SQL: values bound as ?N, patterns matched by ov_plain and
// ov_regexp, id lists as JSON.
class SqliteSearchSql : public SearchSql {
 public:
  using SearchSql::SearchSql;
  const std::vector<QVariant>& Binds() const { return m_binds; }

 protected:
  QByteArray QuotedTable(const ClassDef& cls) const override { return TableOf(cls); }
  QByteArray QuotedColumn(const FieldDef& field) const override { return Quote(field.name); }
  QByteArray Param(const QVariant& value) override {
    m_binds.push_back(value);
    return "?" + QByteArray::number(qsizetype(m_binds.size()));
  }
  std::optional<QByteArray> Match(const QByteArray& expr, const QString& pattern, bool equal) override {
    const QByteArray text = "COALESCE(" + expr + ", '')";
    const QByteArray outcome = equal ? " = 1" : " = 0";
    if (const auto plain = PlainText(pattern))
      return "ov_plain(" + text + ", " + Param(plain->text) + ", " +
             QByteArray::number((plain->start ? 1 : 0) | (plain->end ? 2 : 0)) + ")" + outcome;
    return "ov_regexp(" + Param(pattern) + ", " + text + ")" + outcome;
  }
  QByteArray IdIn(const std::vector<int32_t>& ids) override {
    return "t.id IN (SELECT value FROM json_each(" + Param(QString::fromLatin1(IdList(ids))) + "))";
  }

 private:
  std::vector<QVariant> m_binds;
};

}  // namespace

}  // namespace orvane
