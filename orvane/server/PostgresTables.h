// Private to the PostgreSQL store (included by PostgresStorage.cpp only): the
// tables of a database. A class table has the object's id, version and a typed
// column per stored field (inherited ones included); references and the fields
// of the schema's indexes are indexed, and so are both ends of the link tables.
// The commit log keeps, per commit, the ids written with their class (0:
// removed) and version.
#pragma once

#include "orvane/server/PostgresStatements.h"
#include "orvane/server/Schema.h"

namespace orvane {

namespace {

QByteArray ClassTablesSql(const ClassDef& cls) {
  const QByteArray table = TableName(cls);
  QByteArray sql = "CREATE TABLE " + table + "(id int4 PRIMARY KEY, " + kVersion + " int8 NOT NULL";
  for (const FieldDef* f : StoredFields(cls)) sql += ", " + ColumnName(*f) + ' ' + SqlTypeOf(ColumnOf(f->type));
  sql += ");";
  // References are searched by their referrers; fields of the schema's indexes by their values.
  std::vector<std::vector<const FieldDef*>> indexed;
  for (const FieldDef* f : StoredFields(cls))
    if (f->type == OA_TYPE_REFERENCE) indexed.push_back({f});
  for (const ClassDef* c = &cls; c; c = c->parent)
    for (const IndexDef& index : c->ownIndexes) {
      std::vector<const FieldDef*> fields;
      for (const QString& name : index.fields) {
        const FieldDef* f = cls.Field(name);
        if (!f || !f->IsStored()) {
          fields.clear();
          break;
        }
        fields.push_back(f);
      }
      if (!fields.empty() && std::find(indexed.begin(), indexed.end(), fields) == indexed.end())
        indexed.push_back(fields);
    }
  for (size_t i = 0; i < indexed.size(); ++i) {
    QByteArray columns;
    for (const FieldDef* f : indexed[i]) columns += (columns.isEmpty() ? "" : ", ") + ColumnName(*f);
    sql += "CREATE INDEX " + PgName(QStringLiteral("x_%1_%2").arg(cls.name).arg(i)) + " ON " + table + "(" +
           columns + ");";
  }
  for (const auto& f : cls.ownFields)
    if (f->IsLinkIndex()) {
      const QByteArray links = LinkTableName(*f);
      sql += "CREATE TABLE " + links + "(master int4 NOT NULL, member int4 NOT NULL, PRIMARY KEY(master, member));";
      sql += "CREATE INDEX " + PgName(QStringLiteral("m_%1_%2").arg(cls.name, f->name)) + " ON " + links +
             "(member);";
    }
  return sql;
}

// The statements that make the tables of a database in the schema (quoted) schemaName.
QByteArray TablesSql(const Schema& schema, const QByteArray& schemaName) {
  QByteArray ddl = "CREATE SCHEMA " + schemaName + "; SET LOCAL search_path TO " + schemaName + ";";
  ddl += "CREATE TABLE \"_database\"(key text COLLATE \"C\" PRIMARY KEY, value text);";
  ddl += "CREATE TABLE \"_credentials\"(name text COLLATE \"C\" NOT NULL, hash text NOT NULL);";
  ddl += "CREATE UNIQUE INDEX \"_credentials_name\" ON \"_credentials\"(lower(name));";
  ddl += "CREATE TABLE \"_scenarios\"(made bigserial, name text COLLATE \"C\" PRIMARY KEY, description text "
         "NOT NULL, flags int4 NOT NULL, read_only bool NOT NULL, owner_id int4 NOT NULL, owner_name text NOT "
         "NULL, language text NOT NULL, owner_read_only bool NOT NULL);";
  ddl += "CREATE TABLE \"_scenario_objects\"(scenario text COLLATE \"C\" NOT NULL, id int4 NOT NULL, class_id "
         "int4 NOT NULL, version int8 NOT NULL, base_version int8 NOT NULL, written int8 NOT NULL, destroyed "
         "bool NOT NULL, whole bool NOT NULL, vals bytea, PRIMARY KEY(scenario, id));";
  ddl += "CREATE TABLE \"_scenario_links\"(made bigserial PRIMARY KEY, scenario text COLLATE \"C\" NOT NULL, "
         "class_id int4 NOT NULL, index_name text NOT NULL, master int4 NOT NULL, member int4 NOT NULL, added "
         "bool NOT NULL, master_class_id int4 NOT NULL);";
  ddl += "CREATE INDEX \"_scenario_links_scenario\" ON \"_scenario_links\"(scenario);";
  ddl += "CREATE TABLE \"_commits\"(id bytea PRIMARY KEY, at int8 NOT NULL);";
  ddl += "CREATE TABLE \"_commit_log\"(seq bigserial PRIMARY KEY, at timestamptz NOT NULL DEFAULT "
         "clock_timestamp(), ids int4[] NOT NULL, classes int4[] NOT NULL, versions int8[] NOT NULL);";
  ddl += "CREATE TABLE \"_log_trim\"(trimmed int8 NOT NULL); INSERT INTO \"_log_trim\" VALUES(0);";
  for (const auto& cls : schema.Classes()) ddl += ClassTablesSql(*cls);
  return ddl;
}

}  // namespace

}  // namespace orvane
