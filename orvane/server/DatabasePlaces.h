#pragma once
// Where the databases of a data folder live: a SQLite file each, unless the
// folder's settings file postgres.conf (or the process, orvane-server
// --postgres) names a PostgreSQL database for it. The file's lines:
//
//   NAME = conninfo      the database NAME lives on PostgreSQL there
//   * = conninfo         databases made from now on live there
//   *prefix = word       the schemas' names begin with word (default "orvane_")
//
// Blank lines and lines starting with "#" are skipped. A conninfo never holds
// a password: libpq takes it from its password file or PGPASSWORD.

#include <QtCore/QString>
#include <map>
#include <memory>
#include <optional>

#include "orvaneapi_export.h"
#include "orvane/server/Storage.h"

namespace orvane {

class Schema;

struct PostgresSettings {
  std::map<QString, QString> named;  // database name -> conninfo
  QString fallback;                  // for a database made that is not named
  QString prefix = QStringLiteral("orvane_");
};

// The name of the settings file in a data folder.
inline const QString kPostgresSettingsFile = QStringLiteral("postgres.conf");

// Why a connection string is refused, or "" when it is not: one libpq cannot
// read, or one that holds a password.
ORVANEAPI_EXPORT QString PostgresConninfoProblem(const QString& conninfo);
// The settings of a text of the file's format; none, with error set (its line
// number), for a line of no such form, a conninfo refused or a bad prefix.
ORVANEAPI_EXPORT std::optional<PostgresSettings> ParsePostgresSettings(const QByteArray& text, QString* error);
// One "NAME=conninfo" of orvane-server's --postgres (NAME "*" for the
// default); false with error set when it is not of that form.
ORVANEAPI_EXPORT bool AddPostgresSetting(PostgresSettings& settings, const QString& setting, QString* error);
// The PostgreSQL schema of the database name: prefix, then the name with
// every character but a-z and 0-9 written "_" and two hex digits; a name
// too long for an identifier ends in "__" and a hash of it instead.
ORVANEAPI_EXPORT QString PostgresSchemaFor(const QString& prefix, const QString& name);
// The schema a database is made under until it is whole.
ORVANEAPI_EXPORT QString PostgresUnfinishedSchema(const QString& schema);
// Gives the whole database in schema from its name to: false (nothing
// renamed, error set) when to exists or the rename fails. With replace, a
// database there is dropped in the same transaction.
ORVANEAPI_EXPORT bool PublishPostgresDatabase(const PostgresDatabase& from, const QString& to, bool replace,
                                              QString* error);
// Copies every object, N-N link, password and scenario of from into the new,
// empty store to, in one transaction of to.
ORVANEAPI_EXPORT void CopyStorage(Storage& from, Storage& to, const Schema& schema);

}  // namespace orvane
