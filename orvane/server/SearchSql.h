// Private to the stores: the translation of a search's predicates and paths
// into SQL, which each store's dialect completes.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <map>
#include <optional>
#include <vector>

#include "orvane/api/OrvaneAPI.h"
#include "orvane/server/Condition.h"
#include "orvane/server/Schema.h"

namespace orvane {

// Translates predicates and paths for one class table (alias t): references
// followed become left joins over the tables of the class referred to and its
// descendants, so a missing object or an unmatched downcast gives NULL. None
// where the store cannot search so (the caller then matches in memory).
class SearchSql {
 public:
  explicit SearchSql(const ClassDef& root) : m_root(root) {}
  virtual ~SearchSql() = default;

  std::optional<QByteArray> Path(const FieldPath& path);
  std::optional<QByteArray> Where(const Predicate& p);
  // The left joins the paths so far need.
  const QByteArray& Joins() const { return m_joins; }

  // A regular expression that is a plain text, perhaps anchored by ^ and $.
  struct Plain {
    QString text;
    bool start, end;
  };
  static std::optional<Plain> PlainText(const QString& pattern);

 protected:
  // The dialect: quoted names, a field's value as the search compares it, a
  // bound value's placeholder, a pattern's match, a list of ids.
  virtual QByteArray QuotedTable(const ClassDef& cls) const = 0;
  virtual QByteArray QuotedColumn(const FieldDef& field) const = 0;
  virtual QByteArray Value(const QByteArray& column, const FieldDef&) const { return column; }
  virtual QByteArray Param(const QVariant& value) = 0;
  virtual std::optional<QByteArray> Match(const QByteArray& expr, const QString& pattern, bool equal) = 0;
  virtual QByteArray IdIn(const std::vector<int32_t>& ids) = 0;

 private:
  // The alias of the objects of target (and its descendants) that from.reference holds.
  QByteArray Join(const QByteArray& from, const FieldDef& reference, const ClassDef& target);

  const ClassDef& m_root;
  QByteArray m_joins;
  std::map<QByteArray, QByteArray> m_aliases;
};

}  // namespace orvane
