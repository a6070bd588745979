#pragma once
// The proxies over one database (server, schema, database, a session and an
// applet transaction) and table datasets in that transaction. The small
// demo database and a database of a test schema, each made once and copied
// into each test's data folder.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <memory>
#include <vector>

#include "data/OVDataSet_CMP.h"
#include "data/OVDataSet_CO_Session.h"
#include "orvane/server/Schema.h"
#include "tests/data/DataFixture.h"
#include "tests/support/DatabaseStore.h"

class TableFixture : public DataFixture {
 protected:
  void TearDown() override {
    tables.clear();
    transaction.Reset();
    session.Reset();
    database.Reset();
    schema.Reset();
    server.Reset();
    DataFixture::TearDown();
  }

  // Logs on to the database through new proxies.
  void Connect(const QString& schemaName, const QString& version, const QString& databaseName, const QString& user,
               const QString& password) {
    server = new TOVServerInterface;
    schema = new TOVSchemaInterface;
    schema->Set_Name(schemaName);
    schema->Set_Version(version);
    schema->Set_Server(server.get());
    database = new TOVDatabaseInterface;
    database->Set_Name(databaseName);
    database->Set_Schema(schema.get());
    session = new TOVSessionInterface;
    session->Set_UserName(user);
    session->Set_Password(password);
    session->Set_Database(database.get());
    transaction = new TOVTransactionInterface;
    transaction->Set_ParentTransaction(session->Get_RootTransaction().get());
  }

  // A closed table of the class in the transaction, freed with the fixture.
  TOVTable& Table(const QString& className, const QString& name = QString()) {
    auto& table = tables.emplace_back(std::make_unique<TOVTable>());
    table->SetName(name);
    table->SetTransaction(transaction.get());
    table->SetTableName(className);
    return *table;
  }

  // A database made by make once (hashing passwords takes long) and copied
  // into this test's data folder; key names what make makes (the database's
  // name unless given).
  void CopyStored(const QString& databaseName, const std::function<void()>& make, const QString& key = QString()) {
    const QString here = DataDir() + u'/' + databaseName + QStringLiteral(".odb");
    ASSERT_NO_FATAL_FAILURE(CopyStoredDatabase(key.isEmpty() ? databaseName : key, here, [&] {
      make();
      if (!::testing::Test::HasFatalFailure()) orvane::EmbeddedServer::Instance().Start();  // closes the new database
    }));
    orvane::EmbeddedServer::Instance().Start();
  }

  ComPtr<TOVServerInterface> server;
  ComPtr<TOVSchemaInterface> schema;
  ComPtr<TOVDatabaseInterface> database;
  ComPtr<TOVSessionInterface> session;
  ComPtr<TOVTransactionInterface> transaction;
  std::vector<std::unique_ptr<TOVTable>> tables;
};

// The schema "OrvaneTest": the built-in classes and "TestRecord", a class
// with a field of every type.
inline const QString kTestSchemaName = QStringLiteral("OrvaneTest");
inline const char* const kTestRecordClass = R"({"name": "TestRecord", "id": 950, "parent": "BO",
  "indexes": {"primaryPV": ["code"]}, "fields": [
  {"name": "code", "type": "string", "size": 100, "required": true},
  {"name": "description", "type": "string", "size": 250},
  {"name": "timeZone", "type": "integer"},
  {"name": "lateness", "type": "duration"},
  {"name": "quantity", "type": "double"},
  {"name": "price", "type": "currency"},
  {"name": "dueDate", "type": "dateTime"},
  {"name": "level", "type": "unsigned"},
  {"name": "kind", "type": "enumerated", "enum": 201},
  {"name": "siteGroupP", "type": "reference", "class": "BOSiteGroup"},
  {"name": "warehousePV", "type": "index", "class": "BOWarehouse"},
  {"name": "isByProduct", "type": "boolean"},
  {"name": "IsVersion", "type": "boolean"},
  {"name": "IsCommitted", "type": "boolean"},
  {"name": "data", "type": "binary"}]})";

// "records": two records of the test class, the first with four bytes of data.
inline const char* const kTestRecordData = R"(SYSUser id=1 name="admin" isAdmin=true
BOSiteGroup id=20 code="EU"
TestRecord id=30 code="first" siteGroupP=20 data="AAEC/w=="
TestRecord id=31 code="second"
)";

class RecordFixture : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    static const bool added = [] {
      QFile builtin(QStringLiteral(":/orvane/schema/Orvane.json"));
      if (!builtin.open(QIODevice::ReadOnly)) return false;
      QJsonObject json = QJsonDocument::fromJson(builtin.readAll()).object();
      json[QStringLiteral("name")] = kTestSchemaName;
      QJsonArray classes = json.value(u"classes").toArray();
      classes.append(QJsonDocument::fromJson(kTestRecordClass).object());
      json[QStringLiteral("classes")] = classes;
      return orvane::EmbeddedServer::Instance().AddSchema(
          orvane::Schema::FromJson(QJsonDocument(json).toJson(QJsonDocument::Compact)));
    }();
    ASSERT_TRUE(added);
    ASSERT_NO_FATAL_FAILURE(CopyStored(QStringLiteral("records"), [this] {
      QFile file(m_dir.filePath(QStringLiteral("records.txt")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(kTestRecordData);
      file.close();
      QString error;
      ASSERT_EQ(orvane::EmbeddedServer::Instance().CreateDatabaseFromText(
                    kTestSchemaName, QStringLiteral("2_008"), QStringLiteral("records"), file.fileName(),
                    {{QStringLiteral("admin"), QStringLiteral("S3cret!")}}, &error),
                0)
          << error.toStdString();
    }));
    Connect(kTestSchemaName, QStringLiteral("2_008"), QStringLiteral("records"), QStringLiteral("admin"),
            QStringLiteral("S3cret!"));
  }
};
