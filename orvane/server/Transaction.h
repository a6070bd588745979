#pragma once
// What a session reads through: a transaction answers objects and index
// members. The root transaction reads the stored database; a read-write
// transaction overlays its own change set on its parent's answers.

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "orvane/server/Storage.h"

namespace orvane {

class Database;
struct FieldPath;

class Transaction {
 public:
  virtual ~Transaction() = default;
  virtual QString Name() const = 0;
  virtual int32_t Flags() const = 0;
  virtual std::optional<Row> Read(int32_t id) = 0;
  virtual std::vector<int32_t> Members(const FieldDef& index, int32_t masterId) = 0;

  // The value a path gives from an object: null when a reference on the way is
  // null or a downcast does not match.
  QVariant Value(const Row& row, const FieldPath& path);
};

class RootTransaction final : public Transaction {
 public:
  RootTransaction(std::shared_ptr<Database> database, QString name);
  QString Name() const override { return m_name; }
  int32_t Flags() const override { return 0; }
  std::optional<Row> Read(int32_t id) override;
  std::vector<int32_t> Members(const FieldDef& index, int32_t masterId) override;

 private:
  std::shared_ptr<Database> m_database;
  QString m_name;
};

}  // namespace orvane
