// PostgreSQL backend of the storage interface.

#include <libpq-fe.h>

#include "orvane/server/Storage.h"

namespace orvane {

std::unique_ptr<Storage> OpenPostgresStorage(const PostgresDatabase&, std::shared_ptr<const Schema>, bool,
                                             const QString&, const QString&) {
  throw StorageError("the PostgreSQL store is not built yet");
}

std::unique_ptr<Storage> OpenStoredPostgresStorage(const PostgresDatabase&,
                                                   const std::function<std::shared_ptr<const Schema>(const QString&)>&,
                                                   const StoredFileOpened&) {
  return nullptr;
}

QString PostgresStorageSchemaName(const PostgresDatabase&) { return {}; }

void RemovePostgresDatabase(const PostgresDatabase&) { throw StorageError("the PostgreSQL store is not built yet"); }

}  // namespace orvane
